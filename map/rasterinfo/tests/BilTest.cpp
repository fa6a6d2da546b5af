// Band-interleaved header files and cell access: the keyword table and its
// defaults, the byte-exact writer, cell offsets of every layout, byte order,
// typed reads, list reads and writes, damaged files; checked against
// gdal_translate (EHdr) and gdallocationinfo where they are installed.
#include "map/rasterinfo/BilData.h"
#include "map/rasterinfo/BilHeader.h"
#include "map/rasterinfo/tests/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>

using namespace ovninfo;
using namespace rastertest;

namespace {

// Writes the text as h.hdr in the given folder, replacing the one from the call before, and parses
// it with "bil" as the data extension. No h.bil is written here, so band and block counts are
// measured against the header's own size. Without ok a failed read is reported as a test failure
// here; with ok the caller gets the result and judges it, which is how headers that must fail go
// through the same helper.
TTopoHeaderExt readHeaderText(const QString& dir, const QByteArray& text, bool* ok = nullptr)
{
    const QString name = dir + QStringLiteral("/h.hdr");
    writeBytes(name, text);
    TTopoHeaderExt h;
    const bool read = ReadBilHeader(name, h, QStringLiteral("bil"));
    if (ok)
        *ok = read;
    else
        EXPECT_TRUE(read) << text.constData();
    return h;
}

} // namespace

// Only the row and column counts are given, so everything else is a default or derived from them.
// The map position names the centre of the upper-left cell: with position (0, 0) and cells of 1,
// the left edge is 0 - 0.5 = -0.5 and the bottom edge is 0 - 9 - 0.5 = -9.5 for ten rows.
TEST(BilHeader, DefaultsOfAMinimalHeader)
{
    QTemporaryDir dir;
    const TTopoHeaderExt h = readHeaderText(dir.path(), "NROWS 10\r\nNCOLS 20\r\n");
    EXPECT_EQ(h.ByteOrder, QLatin1String("I"));
    EXPECT_EQ(h.Layout, QLatin1String("BIL"));
    EXPECT_EQ(h.nBands, 1);
    EXPECT_EQ(h.nBlocks, 1);
    EXPECT_EQ(h.nBits, 8);
    EXPECT_EQ(h.BandRowBytes, 20);
    EXPECT_EQ(h.TotalRowBytes, 20);
    EXPECT_EQ(h.BandGapBytes, 0);
    EXPECT_EQ(h.SkipBytes, 0);
    // The default depends on the cell size: 0 holds for 8-bit cells, while the keyword table
    // expects -9999 for 4, 16 and 32 bits.
    EXPECT_EQ(h.NoData, 0);
    EXPECT_EQ(h.Xdim, 1);
    EXPECT_EQ(h.Ydim, 1);
    EXPECT_EQ(h.Extent.xMin, -0.5);
    EXPECT_EQ(h.Extent.yMin, -9.5);
    EXPECT_EQ(h.Extent.xMax, 19.5);
    EXPECT_EQ(h.Extent.yMax, 0.5);
    // Bands are numbered from 1, so an upper bound of 1 means one band and its entry is at index
    // 1.
    EXPECT_EQ(h.BandProperties.UBound(), 1);
    EXPECT_EQ(h.BandProperties[1].Name, QLatin1String("Band 1"));
}

TEST(BilHeader, KeywordTable)
{
    // One header text and the fields expected from it. bandRow is the bytes of one band's row,
    // totalRow the bytes from one row to the next, and ulx and uly are the centre of the
    // upper-left cell.
    struct Case {
        const char* text;
        const char* byteOrder;
        const char* layout;
        int bits, bandRow, totalRow;
        double noData, xdim, ydim, ulx, uly;
    };
    // Corner and centre origins both end as the centre of the upper-left cell. In the first case
    // that is 1000 + 5 = 1005 and 2000 + 3 * 10 - 5 = 2025; in the second, with centres, 200 + 2 *
    // 2 = 204. The LSBFIRST and MSBFIRST spellings bring 32 bits when NBITS is absent, plain M
    // does not. Rows round up to whole bytes: three 4-bit cells take 2. CELLSIZE replaces a lone
    // XDIM but gives way to XDIM and YDIM together. An explicit BANDROWBYTES of 8 leaves the total
    // at 3 * 2 * 2 = 12.
    const Case cases[] = {
        // Float grid in the ASCII-grid style: corner origin, cell size.
        {"ncols 4\nnrows 3\nxllcorner 1000\nyllcorner 2000\ncellsize 10\nNODATA_value -9999\nbyteorder LSBFIRST\n",
         "I", "BIL", 32, 16, 16, -9999, 10, 10, 1005, 2025},
        {"NCOLS 4\nNROWS 3\nBYTEORDER MSBFIRST\nXLLCENTER 100\nYLLCENTER 200\nCELLSIZE 2\n", "M", "BIL", 32, 16, 16,
         -9999, 2, 2, 100, 204},
        {"LAYOUT bip\nNBANDS 3\nNCOLS 5\nNROWS 1\nNBITS 16\n", "I", "bip", 16, 10, 30, -9999, 1, 1, 0, 0},
        {"LAYOUT BSQ\nNBANDS 3\nNCOLS 5\nNROWS 1\nNBITS 16\n", "I", "BSQ", 16, 10, 10, -9999, 1, 1, 0, 0},
        {"NBITS 4\nNCOLS 3\nNROWS 1\n", "I", "BIL", 4, 2, 2, -9999, 1, 1, 0, 0},
        {"BYTEORDER M\nNCOLS 2\nNROWS 2\n", "M", "BIL", 8, 2, 2, 0, 1, 1, 0, 0},
        {"NCOLS 2\nNROWS 2\nXDIM 2\nCELLSIZE 5\n", "I", "BIL", 8, 2, 2, 0, 5, 5, 0, 0},
        {"NCOLS 2\nNROWS 2\nXDIM 2\nYDIM 3\nCELLSIZE 5\nULXMAP 7\nULYMAP 9\n", "I", "BIL", 8, 2, 2, 0, 2, 3, 7, 9},
        // Explicit row sizes; keywords without regard to case; first wins.
        {"nbands 2\nncols 3\nnrows 1\nnbits 16\nbandrowbytes 8\nNODATA 5\nnodata 6\n", "I", "BIL", 16, 8, 12, 5, 1,
         1, 0, 0},
        {"NCOLS 2\nNROWS 2\nNODATA none\n", "I", "BIL", 8, 2, 2, 0, 1, 1, 0, 0},
        {"NCOLS 2\nNROWS 2\nNODATA\n", "I", "BIL", 8, 2, 2, 0, 1, 1, 0, 0},
        {"NCOLS 2,NROWS 2,NBITS 64,NODATA -1.5e3\r\n", "I", "BIL", 64, 16, 16, -1500, 1, 1, 0, 0},
        // A tab between keyword and value, as GDAL reads it too.
        {"BYTEORDER\tM\nLAYOUT\tBIL\nNCOLS\t3\nNROWS\t2\nNBITS\t16\nULXMAP\t5\nULYMAP \t15\nXDIM\t10\nYDIM\t10\n", "M",
         "BIL", 16, 6, 6, -9999, 10, 10, 5, 15},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        // Each case overwrites the same header file, so the text is streamed with every check to
        // show which case failed.
        const TTopoHeaderExt h = readHeaderText(dir.path(), c.text);
        EXPECT_EQ(h.ByteOrder, QLatin1String(c.byteOrder)) << c.text;
        EXPECT_EQ(h.Layout, QLatin1String(c.layout)) << c.text;
        EXPECT_EQ(h.nBits, c.bits) << c.text;
        EXPECT_EQ(h.BandRowBytes, c.bandRow) << c.text;
        EXPECT_EQ(h.TotalRowBytes, c.totalRow) << c.text;
        EXPECT_EQ(h.NoData, c.noData) << c.text;
        EXPECT_EQ(h.Xdim, c.xdim) << c.text;
        EXPECT_EQ(h.Ydim, c.ydim) << c.text;
        EXPECT_EQ(h.ULXmap, c.ulx) << c.text;
        EXPECT_EQ(h.ULYmap, c.uly) << c.text;
    }
    // The edges lie half a cell outside the centres: 1005 - 5 = 1000 and 2025 + 5 = 2030, then 4
    // cells of 10 to the right and 3 down. They give back the corner the header named.
    const TTopoHeaderExt f = readHeaderText(dir.path(), cases[0].text);
    EXPECT_EQ(f.Extent.xMin, 1000);
    EXPECT_EQ(f.Extent.yMin, 2000);
    EXPECT_EQ(f.Extent.xMax, 1040);
    EXPECT_EQ(f.Extent.yMax, 2030);
}

TEST(BilHeader, DamagedHeadersFail)
{
    // Each text breaks one rule in an otherwise usable header. For the row sizes, 2,000,000,000
    // columns of 8 bytes are too many for one band already; 200,000,000 columns make 1,600,000,000
    // bytes, which fit, and only the 30 bands push the total over. In the last text each count
    // fits 32 bits, but 65536 * 65536 is 2^32, which is 0 in 32-bit arithmetic, so a check on a
    // wrapped product would let it through.
    const char* damaged[] = {
        "NROWS twelve\nNCOLS 2\n",
        "NROWS 2\nNCOLS 2\nNBLOCKS 0\n",
        "NROWS 2\nNCOLS 2\nNBANDS -3\n",
        "NROWS -2\nNCOLS 2\n",
        "NROWS 2\nNCOLS -2\n",
        // Row sizes that do not fit 32 bits.
        "NROWS 2\nNCOLS 2000000000\nNBITS 64\n",
        "NROWS 2\nNCOLS 200000000\nNBITS 64\nNBANDS 30\n",
        "NROWS 2\nNCOLS 99999999999\n",
        // A keyword with no token after it (an unclosed quote swallows the end).
        "NROWS 2\nNCOLS 2\nNODATA \"",
        // More bands or blocks than the data file (here: the header) has
        // bytes; the band and block lists would be sized from them.
        "NROWS 2\nNCOLS 2\nNBLOCKS 2147483647\n",
        "LAYOUT BSQ\nNROWS 2\nNCOLS 2\nNBANDS 2147483647\n",
        "LAYOUT BIP\nNROWS 2\nNCOLS 2\nNBANDS 65536\nNBLOCKS 65536\n",
    };
    QTemporaryDir dir;
    for (const char* text : damaged) {
        // Starts as true so that the check below passes only if the reader really reported a
        // failure.
        bool ok = true;
        readHeaderText(dir.path(), text, &ok);
        EXPECT_FALSE(ok) << text;
    }
    TTopoHeaderExt h;
    // An empty name and a file that does not exist are ordinary failures, returned as false and
    // not thrown. The writer differs: it throws when it cannot create its file.
    EXPECT_FALSE(ReadBilHeader(QString(), h, QString()));
    EXPECT_FALSE(ReadBilHeader(dir.path() + QStringLiteral("/missing.hdr"), h, QStringLiteral("bil")));
}

TEST(BilHeader, BandsAndBlocksAreCheckedAgainstTheDataFile)
{
    // 500 one-byte blocks: more than the header's own bytes, as many as the
    // data file's.
    QTemporaryDir dir;
    // One row of one 8-bit column makes a block of a single byte, so the block count and the
    // number of data bytes needed are the same figure.
    const QString hdr = dir.path() + QStringLiteral("/t.hdr");
    writeBytes(hdr, "NROWS 1\r\nNCOLS 1\r\nNBLOCKS 500\r\n");
    TTopoHeaderExt h;
    // With no t.bil beside it, the limit is the header's own size, 31 bytes, far fewer than the
    // 500 blocks it declares.
    EXPECT_FALSE(ReadBilHeader(hdr, h, QStringLiteral("bil"))) << "no data file";
    writeBytes(dir.path() + QStringLiteral("/t.bil"), QByteArray(500, '\1'));
    ASSERT_TRUE(ReadBilHeader(hdr, h, QStringLiteral("bil")));
    EXPECT_EQ(h.nBlocks, 500);
    EXPECT_EQ(h.BlockProperties.UBound(), 500);
    // A header named by itself finds its data beside it.
    EXPECT_TRUE(ReadBilHeader(hdr, h, QStringLiteral("hdr")));
    EXPECT_TRUE(ReadBilHeader(hdr, h, QString()));
    // Another data extension names another (missing) file.
    EXPECT_FALSE(ReadBilHeader(hdr, h, QStringLiteral("dem")));
    // One byte short of the 500 needed, which pins the limit: a data file of exactly 500 bytes
    // passes, one of 499 does not.
    writeBytes(dir.path() + QStringLiteral("/t.bil"), QByteArray(499, '\1'));
    EXPECT_FALSE(ReadBilHeader(hdr, h, QStringLiteral("bil")));
}

// A world file beside the header supplies the georeference when the header has none. Its six lines
// are the x cell size, two rotation terms, the y cell size, negative for rows running south, and
// the centre of the upper-left cell. For a bil file its extension is blw, the first and last
// letter with a w.
TEST(BilHeader, WorldFileGivesSizesAndOrigin)
{
    QTemporaryDir dir;
    writeBytes(dir.path() + QStringLiteral("/g.blw"), "25\r\n0\r\n0\r\n-25\r\n1012.5\r\n2087.5\r\n");
    writeBytes(dir.path() + QStringLiteral("/g.hdr"), "NROWS 4\r\nNCOLS 3\r\n");
    TTopoHeaderExt h;
    ASSERT_TRUE(ReadBilHeader(dir.path() + QStringLiteral("/g.hdr"), h, QStringLiteral("bil")));
    EXPECT_EQ(h.Xdim, 25);
    // The sign of the world file's y size is dropped; Ydim is a positive height and the extent
    // counts down from the top.
    EXPECT_EQ(h.Ydim, 25);
    EXPECT_EQ(h.ULXmap, 1012.5);
    EXPECT_EQ(h.ULYmap, 2087.5);
    // From centre to edge is half a cell: 1012.5 - 12.5 = 1000 and 2087.5 + 12.5 = 2100. Four rows
    // of 25 then reach down to 2000, and three columns of 25 reach right to 1075.
    EXPECT_EQ(h.Extent.xMin, 1000);
    EXPECT_EQ(h.Extent.yMax, 2100);
    EXPECT_EQ(h.Extent.yMin, 2000);
    EXPECT_EQ(h.Extent.xMax, 1075);
}

TEST(BilHeader, WriterIsByteExactAndReadsBack)
{
    TTopoHeaderExt h;
    // The spaces and the lower case are deliberate input: the writer trims and capitalises both
    // text fields, so the file holds "I" and "BIL".
    h.ByteOrder = QStringLiteral(" i ");
    h.Layout = QStringLiteral("bil");
    h.nRows = 3;
    h.nCols = 4;
    h.nBands = 1;
    h.nBlocks = 2;
    h.nBits = 32;
    h.BandRowBytes = 16;
    h.TotalRowBytes = 16;
    h.NoData = -9999;
    // These four numbers exercise the number format: a plain fraction, a negative value below one,
    // which loses its leading zero and becomes -.25, and a large value that switches to the
    // exponent form 1E+16.
    h.ULXmap = 100000.25;
    h.ULYmap = -0.25;
    h.Xdim = 0.5;
    h.Ydim = 1e16;
    QTemporaryDir dir;
    const QString name = dir.path() + QStringLiteral("/w.hdr");
    ASSERT_TRUE(WriteBilHeader(name, h));
    // The whole file is compared, so the order of the keywords, their spelling, the CRLF line ends
    // and the closing PIXELTYPE line are all fixed. A change to any of them in the writer has to
    // be made here as well.
    EXPECT_EQ(readBytes(name), QByteArray("ByteOrder I\r\nLayout BIL\r\nnRows 3\r\nnCols 4\r\nnBands 1\r\n"
                                          "nBlocks 2\r\nnBits 32\r\nBandRowBytes 16\r\nTotalRowBytes 16\r\n"
                                          "BandGapBytes 0\r\nNoData -9999\r\nULXmap 100000.25\r\nULYmap -.25\r\n"
                                          "Xdim .5\r\nYdim 1E+16\r\nPIXELTYPE FLOAT\r\n"));
    TTopoHeaderExt back;
    // Reading the file back proves that the reader accepts the writer's short forms, .5 and 1E+16
    // among them, and loses no digits.
    ASSERT_TRUE(ReadBilHeader(name, back, QStringLiteral("bil")));
    EXPECT_EQ(back.ByteOrder, QLatin1String("I"));
    EXPECT_EQ(back.nRows, 3);
    EXPECT_EQ(back.nCols, 4);
    EXPECT_EQ(back.nBlocks, 2);
    EXPECT_EQ(back.nBits, 32);
    EXPECT_EQ(back.NoData, -9999);
    EXPECT_EQ(back.ULXmap, 100000.25);
    EXPECT_EQ(back.ULYmap, -0.25);
    EXPECT_EQ(back.Xdim, 0.5);
    EXPECT_EQ(back.Ydim, 1e16);

    // A folder that does not exist raises vb::Error, so callers of the writer must be ready for an
    // exception and cannot rely on the return value alone.
    EXPECT_THROW(WriteBilHeader(dir.path() + QStringLiteral("/no/such/folder/x.hdr"), h), vb::Error);
}

TEST(BilHeader, HeadersWrittenByGdal)
{
    if (!haveTool(kGdalTranslate))
        GTEST_SKIP() << "gdal_translate is not installed";
    QTemporaryDir dir;
    const QString src = writeSourceGrid(dir.path(), 7, 5);
    struct Case {
        const char* type;
        int bits;
    };
    // The cell type is chosen by name for gdal_translate and by bit count for the checks. The bit
    // count also names the files, so the three outputs stay apart in one folder.
    for (const Case c : {Case{"Byte", 8}, Case{"Int16", 16}, Case{"Float32", 32}}) {
        const QString bil = dir.path() + QStringLiteral("/t%1.bil").arg(c.bits);
        ASSERT_TRUE(runTool(kGdalTranslate, {QStringLiteral("-q"), QStringLiteral("-of"), QStringLiteral("EHdr"),
                                             QStringLiteral("-ot"), QString::fromLatin1(c.type), src, bil}));
        TTopoHeaderExt h;
        ASSERT_TRUE(ReadBilHeader(dir.path() + QStringLiteral("/t%1.hdr").arg(c.bits), h, QStringLiteral("bil")));
        EXPECT_EQ(h.nBits, c.bits);
        EXPECT_EQ(h.nCols, 7);
        EXPECT_EQ(h.nRows, 5);
        // Rows are packed with no padding: seven columns take 7, 14 and 28 bytes for the three
        // types.
        EXPECT_EQ(h.BandRowBytes, 7 * c.bits / 8);
        // The source grid: lower-left corner (1000, 2000), cells of 10.
        EXPECT_DOUBLE_EQ(h.Extent.xMin, 1000);
        EXPECT_DOUBLE_EQ(h.Extent.yMin, 2000);
        EXPECT_DOUBLE_EQ(h.Extent.xMax, 1070);
        EXPECT_DOUBLE_EQ(h.Extent.yMax, 2050);
        // GDAL's origin is the outer corner of the upper-left pixel, so it is compared with the
        // extent and not with the cell centre. Its y pixel size is negative for a north-up grid,
        // hence the minus sign. The comparison runs only when a transform was obtained.
        if (const auto gt = gdalGeoTransform(bil)) {
            EXPECT_DOUBLE_EQ(gt->originX, h.Extent.xMin);
            EXPECT_DOUBLE_EQ(gt->originY, h.Extent.yMax);
            EXPECT_DOUBLE_EQ(gt->pixelX, h.Xdim);
            EXPECT_DOUBLE_EQ(-gt->pixelY, h.Ydim);
        }
    }
}

// Positions are worked out by hand for column 2, row 2, band 3, block 2, all counted from 1. A
// block is 2 rows of 24 bytes, 48 in all, whichever layout is used; only the order inside it
// changes.
TEST(BilData, CellOffsetsOfEveryLayout)
{
    TTopoHeaderExt h;
    h.nBands = 3;
    h.nCols = 4;
    h.nRows = 2;
    h.nBits = 16;
    h.nBlocks = 2;
    h.BandRowBytes = 8;
    h.TotalRowBytes = 24;
    h.Layout = QStringLiteral("BIL");
    // 48 for the first block, 24 for the first row, 2 * 8 for two band rows and 2 for one cell
    // make 90.
    EXPECT_EQ(cellPosition(h, 2, 2, 3, 2), 90);
    h.Layout = QStringLiteral(" bip ");
    // Interleaved by pixel, one column to the right is 3 * 2 = 6 bytes and two bands on is 2 * 2 =
    // 4, so 48 + 24 + 6 + 4 = 82. The layout name is accepted in lower case and with spaces around
    // it.
    EXPECT_EQ(cellPosition(h, 2, 2, 3, 2), 82);
    h.Layout = QStringLiteral("BSQ");
    // In BSQ a row is followed by the next row of the same band, so the total row is one band's 8
    // bytes. A band then takes 16: 48 + 2 * 16 + 8 + 2 = 90. Leaving 24 here would spread the
    // bands three times too far.
    h.TotalRowBytes = 8;
    EXPECT_EQ(cellPosition(h, 2, 2, 3, 2), 90);
    h.BandGapBytes = 4;
    // The gap comes after each whole band: row 1 of band 2 lies behind 16 bytes of band 1 and 4 of
    // gap.
    EXPECT_EQ(CellOffset(h, 1, 2, 1), 20);
    // Map result records: four bytes of time before every block.
    TTopoHeaderExt m;
    m.Layout = QStringLiteral("BMA");
    m.nBands = 2;
    m.nRows = 3;
    m.nCols = 1;
    m.nBits = 32;
    m.BandRowBytes = 4;
    m.TotalRowBytes = 8;
    m.SkipBytes = 212;
    // From one block to the next are 3 rows of 8 bytes plus the 4 of time, 28.
    EXPECT_EQ(CellOffset(m, 1, 1, 2) - CellOffset(m, 1, 1, 1), 28);
    // 212 skipped, 28 to the second block and 20 to row 3 of band 2 make 260. The time is counted
    // only in the step between blocks, so the skipped bytes must already reach the first block's
    // values.
    EXPECT_EQ(cellPosition(m, 1, 3, 2, 2), 260);
    // Offsets beyond 64 bits are an overflow, not a wrapped position.
    h.SkipBytes = 0;
    // The row size, the rows per block and the block number are each close to 2^31, so their
    // product is near 2^93, while a signed 64-bit offset ends at 2^63.
    h.TotalRowBytes = INT32_MAX;
    h.nRows = INT32_MAX;
    h.Layout = QStringLiteral("BIL");
    EXPECT_THROW(CellOffset(h, 1, 1, INT32_MAX), vb::Error);
}

// One small data file is rewritten and read under changing headers. The same bytes change type and
// value with nBits and ByteOrder alone, and the Variant's type follows the bit count: Byte,
// Integer, Single or Double for 8, 16, 32 and 64.
TEST(BilData, ByteOrderAndTypedReads)
{
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/b.bil");
    writeBytes(data, QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    TTopoHeaderExt h;
    h.FileName = data;
    h.nCols = 4;
    h.nRows = 1;
    h.nBands = h.nBlocks = 1;
    h.nBits = 16;
    h.BandRowBytes = h.TotalRowBytes = 8;
    h.NoData = -9999;
    vb::Variant v;
    h.ByteOrder = QStringLiteral("m");
    ASSERT_TRUE(ReadCellValue(v, h, 1, 1, 1, 1));
    EXPECT_EQ(v.type(), vb::VarType::Integer);
    // The first two bytes are 1 and 2. High byte first they make 1 * 256 + 2 = 258, low byte first
    // 2 * 256 + 1 = 513. Lower-case "m" counts as big-endian too.
    EXPECT_EQ(v.toLong(), 258);
    h.ByteOrder = QStringLiteral("I");
    ASSERT_TRUE(ReadCellValue(v, h, 1, 1, 1, 1));
    EXPECT_EQ(v.toLong(), 513);

    h.nBits = 8;
    ASSERT_TRUE(ReadCellValue(v, h, 4, 1, 1, 1));
    EXPECT_EQ(v.type(), vb::VarType::Byte);
    EXPECT_EQ(v.toLong(), 4);

    const float f = 2.5f;
    const double d = -1.25;
    // The float fills bytes 0 to 3 and the double bytes 4 to 11, in the host's own order, so they
    // agree with ByteOrder "I" on a little-endian host. The double is reached by skipping 4 bytes;
    // only the first cell is read, so the row sizes left from the 16-bit case do not matter.
    QByteArray bytes(reinterpret_cast<const char*>(&f), 4);
    bytes += QByteArray(reinterpret_cast<const char*>(&d), 8);
    writeBytes(data, bytes);
    h.nBits = 32;
    ASSERT_TRUE(ReadCellValue(v, h, 1, 1, 1, 1));
    EXPECT_EQ(v.type(), vb::VarType::Single);
    EXPECT_EQ(v.toDouble(), 2.5);
    h.nBits = 64;
    h.SkipBytes = 4;
    ASSERT_TRUE(ReadCellValue(v, h, 1, 1, 1, 1));
    EXPECT_EQ(v.type(), vb::VarType::Double);
    EXPECT_EQ(v.toDouble(), -1.25);

    // Big-endian floats and doubles.
    float fb = 0;
    double db = 0;
    // The lengths are given explicitly because the literals contain zero bytes, at which a plain C
    // string would end.
    const QByteArray be = QByteArray("\x40\x20\x00\x00", 4) + QByteArray("\xC0\x04\x00\x00\x00\x00\x00\x00", 8);
    writeBytes(data, be);
    h.ByteOrder = QStringLiteral("M");
    h.SkipBytes = 0;
    h.nBits = 32;
    ASSERT_TRUE(ReadCellValue(v, h, 1, 1, 1, 1));
    fb = static_cast<float>(v.toDouble());
    EXPECT_EQ(fb, 2.5f);
    h.nBits = 64;
    h.SkipBytes = 4;
    ASSERT_TRUE(ReadCellValue(v, h, 1, 1, 1, 1));
    db = v.toDouble();
    EXPECT_EQ(db, -2.5);

    // 4-bit data and cells beyond the end fail and give NoData.
    h.nBits = 4;
    EXPECT_FALSE(ReadCellValue(v, h, 1, 1, 1, 1));
    // On failure the Variant holds NoData as a Double, whatever cell type the header describes.
    EXPECT_EQ(v.type(), vb::VarType::Double);
    EXPECT_EQ(v.toDouble(), -9999);
    h.nBits = 64;
    // The second 64-bit cell starts at 4 + 8 = 12, exactly the length of the file, so not one of
    // its bytes exists.
    EXPECT_FALSE(ReadCellValue(v, h, 2, 1, 1, 1));
    EXPECT_EQ(v.toDouble(), -9999);
    h.FileName = dir.path() + QStringLiteral("/missing.bil");
    EXPECT_FALSE(ReadCellValue(v, h, 1, 1, 1, 1));
}

TEST(BilData, SeriesListsAndWrites)
{
    QTemporaryDir dir;
    // 3 columns, 2 rows, 2 bands, 3 blocks of 16-bit values, value =
    // block * 1000 + band * 100 + row * 10 + column.
    TTopoHeaderExt h;
    h.FileName = dir.path() + QStringLiteral("/s.bil");
    h.Layout = QStringLiteral("BIL");
    h.ByteOrder = QStringLiteral("I");
    h.nCols = 3;
    h.nRows = 2;
    h.nBands = 2;
    h.nBlocks = 3;
    h.nBits = 16;
    h.BandRowBytes = 6;
    h.TotalRowBytes = 12;
    h.NoData = -9999;
    QByteArray bytes;
    // The loops nest as a BIL file is stored: block, then row, then band, then column. With values
    // that spell out their own position, a read from the wrong place shows at once where it came
    // from.
    for (int k = 1; k <= 3; ++k)
        for (int r = 1; r <= 2; ++r)
            for (int b = 1; b <= 2; ++b)
                for (int c = 1; c <= 3; ++c) {
                    const int16_t v = int16_t(k * 1000 + b * 100 + r * 10 + c);
                    bytes += QByteArray(reinterpret_cast<const char*>(&v), 2);
                }
    writeBytes(h.FileName, bytes);

    vb::Array<vb::Variant> series;
    int32_t count = -1;
    // Bands 0 and 3 lie outside the two bands of the header. The series read turns them away
    // before touching count, which keeps its starting -1.
    EXPECT_FALSE(ReadCellSeries(series, count, h, 1, 1, 0));
    EXPECT_FALSE(ReadCellSeries(series, count, h, 1, 1, 3));
    EXPECT_EQ(count, -1);
    // Column 3, row 2, band 2 gives 200 + 20 + 3 = 223 on top of each block's thousands. The
    // result has one entry per block, numbered from 1.
    ASSERT_TRUE(ReadCellSeries(series, count, h, 3, 2, 2));
    EXPECT_EQ(count, 3);
    ASSERT_EQ(series.LBound(), 1);
    ASSERT_EQ(series.UBound(), 3);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(series[k].toLong(), k * 1000 + 223);

    vb::Array<int32_t> cols(0, 3), rows(0, 3);
    vb::Array<bool> marks(0, 3);
    vb::Array<double> values(0, 3);
    const int32_t c[] = {1, 2, 3, 1}, r[] = {1, 2, 1, 2};
    for (int i = 0; i <= 3; ++i) {
        cols[i] = c[i];
        rows[i] = r[i];
        // Entry 2 is left unmarked, so its cell is not read and the list gets NoData in its place.
        marks[i] = i != 2;
    }
    // Band 2 of block 3: the first entry, column 1 and row 1, is 3000 + 200 + 10 + 1 = 3211. The
    // four lists share their indexes, here 0 to 3, so entry i of each describes the same cell.
    ASSERT_TRUE(ReadCellValues(values, h, cols, rows, marks, 2, 3, 0, 0));
    EXPECT_EQ(values[0], 3211);
    EXPECT_EQ(values[1], 3222);
    EXPECT_EQ(values[2], -9999);
    EXPECT_EQ(values[3], 3221);

    // Writes round half to even; an out-of-range value stops the write after
    // the entries before it.
    values[0] = 2.5;
    values[1] = -7.5;
    // A signed 16-bit cell ends at 32767, so the last marked entry is refused.
    values[3] = 40000;
    EXPECT_FALSE(WriteCellValues(values, h, cols, rows, marks, 1, 1, 0, 0));
    vb::Variant v;
    ASSERT_TRUE(ReadCellValue(v, h, 1, 1, 1, 1));
    EXPECT_EQ(v.toLong(), 2);
    ASSERT_TRUE(ReadCellValue(v, h, 2, 2, 1, 1));
    EXPECT_EQ(v.toLong(), -8);
    ASSERT_TRUE(ReadCellValue(v, h, 1, 2, 1, 1));
    // The refused entry's cell still holds its original 1000 + 100 + 20 + 1 = 1121. Entries before
    // it stay written: a failed list write is not undone.
    EXPECT_EQ(v.toLong(), 1111 + 10);
    EXPECT_EQ(QFileInfo(h.FileName).size(), bytes.size());

    // 8-bit: 300 overflows.
    h.nBits = 8;
    values[0] = 300;
    EXPECT_FALSE(WriteCellValues(values, h, cols, rows, marks, 1, 1, 0, 0));
    // A cell beyond the end of the file is refused; the file does not grow.
    h.nBits = 16;
    cols[0] = 1;
    // Row 50 of block 1 starts at 49 * 12 = 588, while the file has 3 blocks of 2 rows of 12
    // bytes, 72 in all.
    rows[0] = 50;
    values[0] = 1;
    EXPECT_FALSE(WriteCellValues(values, h, cols, rows, marks, 1, 1, 0, 0));
    EXPECT_EQ(QFileInfo(h.FileName).size(), bytes.size());
}

TEST(BilData, TruncatedFileNeverReadsPastTheEnd)
{
    QTemporaryDir dir;
    TTopoHeaderExt h;
    h.FileName = dir.path() + QStringLiteral("/t.bil");
    h.nCols = 4;
    h.nRows = 4;
    h.nBands = h.nBlocks = 2;
    h.nBits = 32;
    h.BandRowBytes = 16;
    h.TotalRowBytes = 32;
    h.NoData = -1;
    // A row of both bands takes 32 bytes, so 70 bytes hold two rows and 6 bytes of the third. The
    // second block would start at 4 * 32 = 128 and is missing altogether.
    writeBytes(h.FileName, QByteArray(70, '\0')); // two rows and a bit
    vb::Variant v;
    // Reads that meet the end say so when asked; others leave the mark.
    bool pastEnd = false;
    // The last cell of row 2 occupies bytes 60 to 63 and is still there. The one asked for next,
    // column 4 of row 3, would start at 64 + 12 = 76.
    EXPECT_TRUE(ReadCellValue(v, h, 4, 2, 2, 1, nullptr, &pastEnd));
    EXPECT_FALSE(pastEnd);
    EXPECT_FALSE(ReadCellValue(v, h, 4, 3, 1, 1, nullptr, &pastEnd));
    EXPECT_TRUE(pastEnd);
    EXPECT_EQ(v.toDouble(), -1);
    vb::Array<vb::Variant> series;
    int32_t count = 0;
    // Block 1 has the cell but block 2 does not, and one missing block fails the whole series.
    // count already holds the header's 2 blocks, while the array stays without dimensions, so it
    // must not be indexed after a failure.
    EXPECT_FALSE(ReadCellSeries(series, count, h, 1, 1, 1));
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(series.isDimensioned());
    // Negative columns give negative offsets: refused, not past the end.
    pastEnd = false;
    EXPECT_FALSE(ReadCellValue(v, h, -100, 1, 1, 1, nullptr, &pastEnd));
    EXPECT_FALSE(pastEnd);
    // A list read ends at the first cell past the end.
    vb::Array<int32_t> cols(1, 2), rows(1, 2);
    vb::Array<bool> marks(1, 2);
    vb::Array<double> values(1, 2);
    cols[1] = 1;
    cols[2] = 4;
    rows[1] = 2;
    rows[2] = 3;
    marks[1] = marks[2] = true;
    EXPECT_FALSE(ReadCellValues(values, h, cols, rows, marks, 1, 1, 0, 0, nullptr, &pastEnd));
    EXPECT_TRUE(pastEnd);
    // Moving the second cell from row 3 to row 1 brings it back to byte 12, inside the file, and
    // the same lists now read in full.
    rows[2] = 1;
    pastEnd = false;
    EXPECT_TRUE(ReadCellValues(values, h, cols, rows, marks, 1, 1, 0, 0, nullptr, &pastEnd));
    EXPECT_FALSE(pastEnd);
}

TEST(BilData, ValuesAgreeWithGdallocationinfo)
{
    if (!haveTool(kGdalTranslate) || !haveTool(kGdalLocationInfo))
        GTEST_SKIP() << "GDAL tools are not installed";
    QTemporaryDir dir;
    const QString src = writeSourceGrid(dir.path(), 7, 5);
    for (const char* type : {"Byte", "Int16", "Float32"}) {
        const QString bil = dir.path() + QStringLiteral("/g_%1.bil").arg(QLatin1String(type));
        ASSERT_TRUE(runTool(kGdalTranslate, {QStringLiteral("-q"), QStringLiteral("-of"), QStringLiteral("EHdr"),
                                             QStringLiteral("-ot"), QString::fromLatin1(type), src, bil}));
        TTopoHeaderExt h;
        ASSERT_TRUE(ReadBilHeader(dir.path() + QStringLiteral("/g_%1.hdr").arg(QLatin1String(type)), h,
                                  QStringLiteral("bil")));
        // Cell reads open the file named in the header structure, so it is pointed at the data
        // file and not at the header.
        h.FileName = bil;
        // Two corners of the top row, an inner cell and the last cell of the 7 by 5 grid: an error
        // in row length or cell size moves at least one of them.
        for (const auto& [col, row] : {std::pair{1, 1}, {7, 1}, {3, 4}, {7, 5}}) {
            vb::Variant v;
            ASSERT_TRUE(ReadCellValue(v, h, col, row, 1, 1));
            // Columns and rows count from 1 here and from 0 in gdallocationinfo.
            const auto gdal = gdalValue(bil, col - 1, row - 1);
            ASSERT_TRUE(gdal) << type;
            EXPECT_DOUBLE_EQ(v.toDouble(), *gdal) << type << " " << col << "," << row;
        }
    }
}

TEST(BilData, BigEndianAndBipAgreeWithGdalThroughVrt)
{
    if (!haveTool(kGdalLocationInfo))
        GTEST_SKIP() << "gdallocationinfo is not installed";
    QTemporaryDir dir;
    // 3 columns, 2 rows, 2 bands, BIP, big-endian 16-bit.
    TTopoHeaderExt h;
    h.FileName = dir.path() + QStringLiteral("/p.bip");
    h.Layout = QStringLiteral("BIP");
    h.ByteOrder = QStringLiteral("M");
    h.nCols = 3;
    h.nRows = 2;
    h.nBands = 2;
    h.nBlocks = 1;
    h.nBits = 16;
    h.BandRowBytes = 6;
    h.TotalRowBytes = 12;
    h.SkipBytes = 10;
    // Ten leading bytes that belong to no cell. A read that ignored SkipBytes would pick them up
    // or land in the wrong cell.
    QByteArray bytes(10, '\x7f');
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c)
            for (int b = 1; b <= 2; ++b) {
                // All values are negative, so the sign has to survive the byte swap. The first is
                // -321, in 16 bits 0xFEBF, written as FE and then BF; writing the bytes by shifts
                // makes the file the same on every host.
                const int v = -(b * 300 + r * 20 + c);
                bytes += char((v >> 8) & 0xff);
                bytes += char(v & 0xff);
            }
    writeBytes(h.FileName, bytes);
    const QString vrt = dir.path() + QStringLiteral("/p.vrt");
    // The VRT describes the same raw file to GDAL without a BIL header: 4 bytes from pixel to
    // pixel for two 16-bit bands, 12 from line to line. Each band's start comes from CellOffset,
    // 10 and 12 here, so that function's result is put to GDAL as well.
    QByteArray xml = "<VRTDataset rasterXSize=\"3\" rasterYSize=\"2\">\n";
    for (int b = 1; b <= 2; ++b)
        xml += QStringLiteral("<VRTRasterBand dataType=\"Int16\" band=\"%1\" subClass=\"VRTRawRasterBand\">"
                              "<SourceFilename relativeToVRT=\"1\">p.bip</SourceFilename>"
                              "<ImageOffset>%2</ImageOffset><PixelOffset>4</PixelOffset><LineOffset>12</LineOffset>"
                              "<ByteOrder>MSB</ByteOrder></VRTRasterBand>\n")
                   .arg(b)
                   .arg(CellOffset(h, 1, b, 1))
                   .toLatin1();
    xml += "</VRTDataset>\n";
    writeBytes(vrt, xml);
    for (int b = 1; b <= 2; ++b)
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 3; ++c) {
                vb::Variant v;
                ASSERT_TRUE(ReadCellValue(v, h, c, r, b, 1));
                EXPECT_EQ(v.toLong(), -(b * 300 + r * 20 + c));
                const auto gdal = gdalValue(vrt, c - 1, r - 1, b);
                ASSERT_TRUE(gdal);
                EXPECT_EQ(v.toDouble(), *gdal);
            }
}

namespace {

// A BIL (or BIP) of 16-bit values: value = band * 1000 + row * 100 + column.
TTopoHeaderExt areaFixture(const QString& dir, int nCols, int nRows, int nBands, bool bip, int keepBytes = -1)
{
    // A negative keepBytes writes the whole file; otherwise only that many leading bytes are kept,
    // while the header still declares the full size. That is how the tests make truncated files.
    TTopoHeaderExt h;
    h.FileName = dir + (bip ? QStringLiteral("/area.bip") : QStringLiteral("/area.bil"));
    h.Layout = bip ? QStringLiteral("BIP") : QStringLiteral("BIL");
    h.ByteOrder = QStringLiteral("I");
    h.nCols = nCols;
    h.nRows = nRows;
    h.nBands = nBands;
    h.nBlocks = 1;
    h.nBits = 16;
    h.BandRowBytes = nCols * 2;
    h.TotalRowBytes = nCols * 2 * nBands;
    h.NoData = -9999;
    QByteArray bytes(h.TotalRowBytes * nRows, '\0');
    for (int r = 1; r <= nRows; ++r)
        for (int b = 1; b <= nBands; ++b)
            for (int c = 1; c <= nCols; ++c) {
                // High row numbers exceed 16 bits and wrap: band 2, row 400, column 10 is 42010
                // and is stored as -23526. Tests that compare such rows must apply the same cast
                // to the value they expect.
                const int16_t v = int16_t(b * 1000 + r * 100 + c);
                // Placing each cell through cellPosition lets one loop fill both layouts. The
                // value is copied in host order, which matches ByteOrder "I" on a little-endian
                // machine.
                std::memcpy(bytes.data() + cellPosition(h, c, r, b, 1), &v, 2);
            }
    writeBytes(h.FileName, keepBytes < 0 ? bytes : bytes.left(keepBytes));
    return h;
}

// The header of a BIL of one band and block, its rows packed.
TTopoHeaderExt packedBil(const QString& file, const char* byteOrder, int32_t cols, int32_t rows, int32_t bits,
                         double noData)
{
    TTopoHeaderExt h;
    h.FileName = file;
    h.Layout = QStringLiteral("BIL");
    h.ByteOrder = QString::fromLatin1(byteOrder);
    h.nCols = cols;
    h.nRows = rows;
    h.nBands = h.nBlocks = 1;
    h.nBits = bits;
    // Whole bytes per cell are assumed: fewer than 8 bits would give a row size of 0.
    h.BandRowBytes = h.TotalRowBytes = cols * (bits / 8);
    h.NoData = noData;
    return h;
}

// Asks for columns c0 to c1 and rows r0 to r1, both ends included. The rectangle takes the last
// row second and the first row fourth. Source and target are the same, so every cell keeps its own
// column and row number in the result; tests that use steps set another target.
AreaRequest window(int c0, int c1, int r0, int r1)
{
    AreaRequest q;
    q.source = TRectLong{c0, r1, c1, r0};
    q.target = q.source;
    return q;
}

} // namespace

TEST(BilArea, WindowsBandsAndPadding)
{
    QTemporaryDir dir;
    for (const bool bip : {false, true}) {
        const TTopoHeaderExt h = areaFixture(dir.path(), 5, 4, 3, bip);
        AreaRequest q = window(2, 4, 2, 3);
        q.band = 2;
        q.align = true;
        AreaData data;
        bool found = false;
        double lo = 0, hi = 0;
        ASSERT_TRUE(ReadArea(data, h, q, true, found, lo, hi));
        // The array type follows the cell size, here int16_t for 16 bits. std::get throws if the
        // result holds another type, so a wrong choice fails the test.
        const auto& a = std::get<AreaArray<int16_t>>(data);
        // Three 16-bit columns (6 bytes) padded to 8 bytes: four columns.
        EXPECT_EQ(a.firstCol, 2);
        EXPECT_EQ(a.lastCol, 5);
        EXPECT_EQ(a.firstRow, 2);
        EXPECT_EQ(a.lastRow, 3);
        for (int r = 2; r <= 3; ++r) {
            for (int c = 2; c <= 4; ++c)
                EXPECT_EQ(a.at(c, r), 2000 + r * 100 + c) << bip;
            EXPECT_EQ(a.at(5, r), 0);
        }
        // The padding's zeros do not count.
        EXPECT_TRUE(found);
        // The range covers the window only: band 2 from row 2, column 2 to row 3, column 4.
        EXPECT_EQ(lo, 2202);
        EXPECT_EQ(hi, 2304);
    }
}

TEST(BilArea, StepsTargetsAndTruncation)
{
    QTemporaryDir dir;
    // 95 columns, destination 10: step 9, columns 1, 10, 19 ... 91.
    TTopoHeaderExt h = areaFixture(dir.path(), 95, 3, 1, false);
    AreaRequest q = window(1, 95, 1, 3);
    q.destinationCols = 10;
    q.colStep = 9;
    // Column 91 is 1 + 10 * 9, the eleventh sample, so the target needs 11 columns although the
    // destination is 10 wide.
    q.target = TRectLong{1, 3, 11, 1};
    AreaData data;
    bool found = true;
    // 7 and 8 are marks that no cell of this fixture equals. With found already true the read must
    // leave them as they are.
    double lo = 7, hi = 8;
    ASSERT_TRUE(ReadArea(data, h, q, true, found, lo, hi));
    EXPECT_EQ(lo, 7); // found on entry: no scan
    const auto& a = std::get<AreaArray<int16_t>>(data);
    ASSERT_EQ(a.width(), 11);
    for (int t = 1; t <= 11; ++t)
        EXPECT_EQ(a.at(t, 2), 1000 + 200 + 1 + (t - 1) * 9);

    // Rows stepped too: rows 1 and 3 become target rows 1 and 2.
    q.destinationRows = 2;
    q.rowStep = 2;
    q.target = TRectLong{1, 2, 11, 1};
    ASSERT_TRUE(ReadArea(data, h, q, false, found, lo, hi));
    // Target column 2 is source column 10 and target row 2 is source row 3, hence 1000 + 300 + 10.
    EXPECT_EQ(std::get<AreaArray<int16_t>>(data).at(2, 2), 1000 + 300 + 10);

    // A truncated file: the missing cells are NoData, not stale values.
    h = areaFixture(dir.path(), 4, 3, 1, false, 4 * 2 * 2 + 3);
    q = window(1, 4, 1, 3);
    found = false;
    ASSERT_TRUE(ReadArea(data, h, q, true, found, lo, hi));
    const auto& t = std::get<AreaArray<int16_t>>(data);
    EXPECT_EQ(t.at(4, 2), 1204);
    EXPECT_EQ(t.at(1, 3), 1301);
    EXPECT_EQ(t.at(2, 3), -9999);
    EXPECT_EQ(t.at(4, 3), -9999);
    EXPECT_EQ(hi, 1301);

    // Unreadable inputs.
    h.nBits = 4;
    EXPECT_FALSE(ReadArea(data, h, q, false, found, lo, hi));
    h.nBits = 16;
    h.FileName += QStringLiteral(".missing");
    EXPECT_FALSE(ReadArea(data, h, q, false, found, lo, hi));
}

TEST(BilArea, NarrowWindowsOfLongFilesReadInSpans)
{
    // Rows 400 bytes apart and a window of 5 cells of band 2: the rows are
    // read in spans of whole rows, two spans for 3,000 rows. Every cell
    // must be the one at its place, with and without row steps, and a file
    // cut in the middle of a span gives NoData from where it ends.
    QTemporaryDir dir;
    const int cols = 100, rows = 3000;
    // The cut falls 7 bytes into band 2 of row 2701, before the window's columns 10 to 14, so row
    // 2700 is the last one with data in the window.
    for (const int keep : {-1, 400 * 2700 + 200 + 7}) {
        const TTopoHeaderExt h = areaFixture(dir.path(), cols, rows, 2, false, keep);
        for (const int step : {1, 3}) {
            SCOPED_TRACE(QStringLiteral("kept %1, row step %2").arg(keep).arg(step).toStdString());
            AreaRequest q = window(10, 14, 1, rows);
            q.band = 2;
            // The number of rows sampled, both ends counted: with step 3, 2999 / 3 + 1 = 1000, the
            // last being row 2998.
            const int targetRows = (rows - 1) / step + 1;
            if (step > 1) {
                q.destinationRows = targetRows;
                q.rowStep = step;
                q.target = TRectLong{10, targetRows, 14, 1};
            }
            AreaData data;
            bool found = false;
            double lo = 0, hi = 0;
            ASSERT_TRUE(ReadArea(data, h, q, false, found, lo, hi));
            const auto& a = std::get<AreaArray<int16_t>>(data);
            // Mismatches are counted and checked once, since up to 15,000 cells are compared and a
            // message for each would bury the result.
            int wrong = 0;
            for (int t = 1; t <= targetRows; ++t) {
                const int r = step > 1 ? 1 + (t - 1) * step : t;
                for (int c = 10; c <= 14; ++c) {
                    const int64_t at = cellPosition(h, c, r, 2, 1);
                    // A cell is expected only if both its bytes lie within the kept part; one cut
                    // in half is NoData.
                    const int16_t expected = keep >= 0 && at + 2 > keep ? int16_t(-9999) : int16_t(2000 + r * 100 + c);
                    if (a.at(c, step > 1 ? t : r) != expected) ++wrong;
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(BilArea, BigEndianFloatsMatchCellReads)
{
    QTemporaryDir dir;
    const TTopoHeaderExt h = packedBil(dir.path() + QStringLiteral("/f.bil"), "M", 6, 2, 32, -9999);
    QByteArray bytes;
    for (int i = 0; i < 12; ++i) {
        // The values rise by 1.5 from -3 to 13.5. The lowest sits in column 1, outside the window,
        // so a minimum of -1.5 below shows that only the window was scanned.
        const float f = i * 1.5f - 3;
        uint32_t u = 0;
        std::memcpy(&u, &f, 4);
        // Bytes go out from the highest to the lowest, so the file is big-endian whatever the host
        // is.
        for (int k = 3; k >= 0; --k)
            bytes += char((u >> (8 * k)) & 0xff);
    }
    writeBytes(h.FileName, bytes);
    AreaData data;
    bool found = false;
    double lo = 0, hi = 0;
    ASSERT_TRUE(ReadArea(data, h, window(2, 6, 1, 2), true, found, lo, hi));
    const auto& a = std::get<AreaArray<float>>(data);
    for (int r = 1; r <= 2; ++r)
        for (int c = 2; c <= 6; ++c) {
            vb::Variant v;
            ASSERT_TRUE(ReadCellValue(v, h, c, r, 1, 1));
            EXPECT_EQ(double(a.at(c, r)), v.toDouble());
        }
    EXPECT_EQ(lo, -1.5);
    EXPECT_EQ(hi, 13.5);
}

TEST(BilArea, ColumnsFarApartAreReadOneByOne)
{
    // 20,000 columns sampled every 4,999th into 5 target columns: 10 KB
    // from one to the next (20 KB between the pixels of two bands), so each
    // is read on its own; every 7th into 9 columns is read as one span. The
    // cells must be the ones at their places, and a file cut in row 2
    // gives NoData from where it ends.
    QTemporaryDir dir;
    const int cols = 20000, rows = 3;
    for (const bool bip : {false, true})
        for (const int step : {4999, 7})
            for (const int keep : {-1, cols * 2 * 2 * 1 + 2 * 2 * 6000}) {
                SCOPED_TRACE(QStringLiteral("%1, step %2, kept %3").arg(bip ? "BIP" : "BIL").arg(step).arg(keep).toStdString());
                const TTopoHeaderExt h = areaFixture(dir.path(), cols, rows, 2, bip, keep);
                // With step 4999 the fifth column is 1 + 4 * 4999 = 19997, still inside the
                // 20,000; with step 7 nine columns reach only to 57.
                const int targetCols = step == 7 ? 9 : 5;
                AreaRequest q = window(1, cols, 1, rows);
                q.band = 2;
                q.destinationCols = targetCols;
                q.colStep = step;
                q.target = TRectLong{1, rows, targetCols, 1};
                AreaData data;
                bool found = false;
                double lo = 0, hi = 0;
                ASSERT_TRUE(ReadArea(data, h, q, true, found, lo, hi));
                const auto& a = std::get<AreaArray<int16_t>>(data);
                int highest = 0;
                for (int r = 1; r <= rows; ++r)
                    for (int t = 1; t <= targetCols; ++t) {
                        const int c = 1 + (t - 1) * step;
                        const int64_t at = cellPosition(h, c, r, 2, 1);
                        const int16_t expected = keep >= 0 && at + 2 > keep ? int16_t(-9999) : int16_t(2000 + r * 100 + c);
                        EXPECT_EQ(a.at(t, r), expected) << "row " << r << ", column " << c;
                        // NoData is negative and row 1 is present in every variant, so the highest
                        // expected value comes from a real cell and can be compared with the
                        // scanned maximum.
                        highest = std::max<int>(highest, expected);
                    }
                EXPECT_EQ(hi, highest);
            }
}

namespace {

// Resets the process's peak resident size (VmHWM) to its present size;
// false when the system does not allow it.
bool resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// A size line of /proc/self/status ("VmRSS", "VmHWM") in kilobytes; -1
// when it cannot be read.
long statusKilobytes(const QByteArray& key)
{
    // The file is read whole and split afterwards, because files under /proc report a size of 0. A
    // line such as "VmRSS:   1234 kB" gives 1234: the key and colon are cut off, the blanks
    // trimmed and the unit dropped.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

TEST(BilArea, AHugeHeaderOverAFewBytesCostsWhatTheTargetDoes)
{
    // A header of 2^31 - 1 rows by 2^30 columns of bytes over a data file
    // of one byte, drawn into 8 x 6 pixels and read as a window of 16
    // columns of one row: only the cells that reach the target are read
    // and held (it was a row buffer of the declared span, 1 GiB, filled
    // with NoData for every target row).
    QTemporaryDir dir;
    const TTopoHeaderExt h = packedBil(dir.path() + QStringLiteral("/huge.bil"), "I", 1073741824, 2147483647, 8, 255);
    writeBytes(h.FileName, QByteArray(1, '\x07'));
    // The reset must come before the reads and the starting figure right after it; otherwise a
    // peak left by an earlier test in this process would be charged to this one.
    if (!resetPeakResident())
        GTEST_SKIP() << "the peak resident size cannot be reset here";
    const long before = statusKilobytes("VmRSS");

    AreaRequest q = window(1, h.nCols, 1, h.nRows);
    q.destinationCols = 8;
    // One step is 2^30 / 8 = 134,217,728 columns, and one row step is 357,913,941 rows, so of the
    // 48 sampled cells only the first lies within the one-byte file.
    q.colStep = h.nCols / 8;
    q.destinationRows = 6;
    q.rowStep = h.nRows / 6;
    q.target = TRectLong{1, 6, 8, 1};
    AreaData data;
    bool found = false;
    double lo = 0, hi = 0;
    ASSERT_TRUE(ReadArea(data, h, q, true, found, lo, hi));
    const auto& a = std::get<AreaArray<uint8_t>>(data);
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 8; ++c)
            EXPECT_EQ(a.at(c, r), r == 1 && c == 1 ? 7 : 255);
    EXPECT_TRUE(found);
    // The other 47 cells are NoData, 255, and stay out of the range, or the maximum would be 255.
    EXPECT_EQ(hi, 7);

    ASSERT_TRUE(ReadArea(data, h, window(1, 16, 1, 1), false, found, lo, hi));
    // The result is fetched again because the second read has refilled data; the earlier reference
    // must not be used for the first picture any more.
    const auto& w = std::get<AreaArray<uint8_t>>(data);
    ASSERT_EQ(w.width(), 16);
    EXPECT_EQ(w.at(1, 1), 7);
    EXPECT_EQ(w.at(16, 1), 255);
    // The limit is 64 MiB, in kilobytes like the status lines. It leaves room for ordinary
    // allocations but not for a single buffer of the declared row, which would be 1 GiB once
    // filled.
    EXPECT_LT(statusKilobytes("VmHWM") - before, 64 * 1024) << "kilobytes resident at most during the reads";
}
