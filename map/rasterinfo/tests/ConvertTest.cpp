// Grid conversion: block resampling (mean and most frequent value, minimum
// valid cells, windows, byte order, pixel-interleaved input), the naming
// table of the driver, text sources moved or resampled, ASCII output, tile
// lists, and destinations kept when a conversion fails; windows and means
// checked against gdal_translate and gdalwarp.
#include "com/ClassRegistry.h"
#include "map/rasterinfo/BilData.h"
#include "map/rasterinfo/BilHeader.h"
#include "map/rasterinfo/Convert.h"
#include "map/rasterinfo/tests/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstring>

using namespace ovninfo;
using namespace rastertest;

namespace {

#ifdef VK_GDALWARP
const char* const kGdalWarp = VK_GDALWARP;
#else
const char* const kGdalWarp = nullptr;
#endif

const TRectLong kWhole{0, 0, 0, 0};

// A BIL of nCols x nRows values of the given type written from doubles.
template <class T>
QString writeBil(const QString& dir, const QString& base, int nCols, int nRows, const std::vector<double>& values,
                 double noData, const QByteArray& extra = {})
{
    const int bits = int(sizeof(T)) * 8;
    writeBytes(dir + QLatin1Char('/') + base + QStringLiteral(".hdr"),
               "NROWS " + QByteArray::number(nRows) + "\r\nNCOLS " + QByteArray::number(nCols) + "\r\nNBITS "
                   + QByteArray::number(bits) + "\r\nNODATA " + QByteArray::number(noData)
                   + "\r\nULXMAP 1005\r\nULYMAP 2995\r\nXDIM 10\r\nYDIM 10\r\n" + extra);
    QByteArray data;
    for (double v : values) {
        const T x = T(v);
        data += QByteArray(reinterpret_cast<const char*>(&x), sizeof x);
    }
    const QString name = dir + QLatin1Char('/') + base + QStringLiteral(".bil");
    writeBytes(name, data);
    return name;
}

// Band 1 of a converted file, read back through its header, as doubles.
std::vector<double> cellsOf(const QString& bil, TTopoHeaderExt* header = nullptr)
{
    TTopoHeaderExt h;
    QString hdr = bil;
    hdr.replace(hdr.lastIndexOf(QLatin1Char('.')), 4, QStringLiteral(".hdr"));
    EXPECT_TRUE(ReadBilHeader(hdr, h, QStringLiteral("bil"))) << hdr.toStdString();
    h.FileName = bil;
    const std::vector<double> out = bandCells(h);
    if (header)
        *header = h;
    return out;
}

QStringList tempCopies(const QString& sourceBase)
{
    return QDir::temp().entryList({QStringLiteral("*_") + sourceBase + QStringLiteral(".*")}, QDir::Files);
}

} // namespace

TEST(Resample, BlockRulesWindowsAndPlans)
{
    QTemporaryDir dir;
    const QString out = dir.path() + QStringLiteral("/o.bil");
    struct Case {
        const char* what;
        std::vector<double> cells; // 4 x 2 float grid, NoData -1
        int block, minValid, option;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"mean, 2 valid needed", {1, 2, 5, 5, -1, -1, 5, 5}, 2, 2, infDefault, {1.5, 5}},
        {"mean, 3 valid needed", {1, 2, 5, 5, -1, -1, 5, 5}, 2, 3, infDefault, {-1, 5}},
        {"block 1 ignores the minimum", {1, 2, 5, 5, -1, -1, 5, 5}, 1, 9, infDefault, {1, 2, 5, 5, -1, -1, 5, 5}},
    };
    for (const Case& c : cases) {
        const QString src = writeBil<float>(dir.path(), QStringLiteral("m"), 4, 2, c.cells, -1);
        ASSERT_TRUE(ConvertGridFile(src, out, 64, kWhole, c.block, c.minValid, true, c.option)) << c.what;
        EXPECT_EQ(cellsOf(out), c.expected) << c.what;
    }
    // Most frequent value of 8-bit blocks (NoData 0); ties go to the
    // smallest value (1, 2 and 3 three times each); a 7-column grid gives 2
    // blocks of 3.
    const QString bytes = writeBil<uint8_t>(dir.path(), QStringLiteral("b"), 7, 3,
                                            {3, 3, 5, 1, 1, 2, 9, 5, 0, 7, 1, 2, 2, 9, 7, 7, 9, 3, 3, 3, 9}, 0);
    ASSERT_TRUE(ConvertGridFile(bytes, out, 8, kWhole, 3, 1, true, infOccurence));
    TTopoHeaderExt h;
    EXPECT_EQ(cellsOf(out, &h), (std::vector<double>{7, 1}));
    EXPECT_EQ(h.nCols, 2);
    EXPECT_EQ(h.Xdim, 30);
    EXPECT_EQ(h.ULXmap, 1015);
    EXPECT_EQ(h.Extent.yMin, 2970);
    EXPECT_EQ(readBytes(dir.path() + QStringLiteral("/o.stx")).toStdString(), "1 1 7\r\n");
    // Refused plans: the rule on 16-bit input, windows from the last column.
    const QString shorts = writeBil<int16_t>(dir.path(), QStringLiteral("s"), 4, 3, std::vector<double>(12, 7), -9999);
    EXPECT_FALSE(ConvertGridFile(shorts, out, 16, kWhole, 2, 1, true, infOccurence));
    EXPECT_FALSE(ConvertGridFile(shorts, out, 16, TRectLong{4, 1, 9, 3}, 1, 1, true, 0));
    EXPECT_FALSE(ConvertGridFile(shorts, out, 16, kWhole, 5, 1, true, 0)); // no whole block
    // A window cut at the grid's edge: columns 2..4 of rows 2..3.
    ASSERT_TRUE(ConvertGridFile(shorts, out, 16, TRectLong{2, 2, 99, 3}, 1, 1, true, 0));
    EXPECT_EQ(cellsOf(out, &h).size(), 6u);
    EXPECT_EQ(h.Extent.xMin, 1010);
    EXPECT_EQ(h.Extent.yMax, 2990);
    // 8-bit output of -9999 fails; 16-bit keeps it.
    const QString nd = writeBil<int16_t>(dir.path(), QStringLiteral("n"), 2, 1, {-9999, 4}, -9999);
    EXPECT_FALSE(ConvertGridFile(nd, out, 8, kWhole));
    ASSERT_TRUE(ConvertGridFile(nd, out, 16, kWhole));
    EXPECT_EQ(cellsOf(out), (std::vector<double>{-9999, 4}));
}

TEST(Resample, ByteOrderPixelInterleavedAndTruncatedInput)
{
    QTemporaryDir dir;
    const QString out = dir.path() + QStringLiteral("/o.bil");
    writeBytes(dir.path() + QStringLiteral("/m.hdr"), "BYTEORDER M\r\nNROWS 1\r\nNCOLS 2\r\nNBITS 16\r\n");
    writeBytes(dir.path() + QStringLiteral("/m.bil"), QByteArray("\x01\x02\x00\x05", 4));
    ASSERT_TRUE(ConvertGridFile(dir.path() + QStringLiteral("/m.bil"), out, 16, kWhole));
    EXPECT_EQ(cellsOf(out), (std::vector<double>{258, 5}));
    // Band 1 of a 2-band pixel-interleaved file: every other value.
    writeBytes(dir.path() + QStringLiteral("/p.hdr"), "LAYOUT BIP\r\nNBANDS 2\r\nNROWS 2\r\nNCOLS 2\r\nNBITS 8\r\n");
    writeBytes(dir.path() + QStringLiteral("/p.bil"), QByteArray("\x01\x63\x02\x63\x03\x63\x04\x63", 8));
    ASSERT_TRUE(ConvertGridFile(dir.path() + QStringLiteral("/p.bil"), out, 8, kWhole));
    EXPECT_EQ(cellsOf(out), (std::vector<double>{1, 2, 3, 4}));
    // A data file shorter than its header says fails instead of repeating
    // stale rows, and the earlier output stays.
    const QByteArray before = readBytes(out);
    writeBytes(dir.path() + QStringLiteral("/p.bil"), QByteArray("\x01\x63\x02", 3));
    EXPECT_FALSE(ConvertGridFile(dir.path() + QStringLiteral("/p.bil"), out, 8, kWhole));
    EXPECT_EQ(readBytes(out), before);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList());
    // A header that claims far more than its file holds is refused before
    // anything is sized by it.
    writeBytes(dir.path() + QStringLiteral("/big.hdr"), "NROWS 20\r\nNCOLS 500000000\r\nNBITS 32\r\n");
    writeBytes(dir.path() + QStringLiteral("/big.bil"), QByteArray(16, '\0'));
    EXPECT_FALSE(ConvertGridFile(dir.path() + QStringLiteral("/big.bil"), out, 32, kWhole, 4));
    EXPECT_EQ(readBytes(out), before);
}

TEST(Convert, DriverNamingTable)
{
    QTemporaryDir dir;
    auto object = com::ClassRegistry::instance().create(QStringLiteral("ovnInfo.CD2File"));
    auto d2 = com::queryInterface<CD2File>(object);
    ASSERT_TRUE(d2);
    const QString src = writeBil<int16_t>(dir.path(), QStringLiteral("g"), 3, 2, {1, 2, 3, 4, 5, 6}, -9999);
    const QString base = dir.path() + QLatin1Char('/');
    EXPECT_EQ(d2->ConvertFiles(src, base + QStringLiteral("x.bil"), 12, kWhole), 0);
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("x.bil")));
    writeBytes(base + QStringLiteral("pic.tif"), "II*");
    EXPECT_EQ(d2->ConvertFiles(base + QStringLiteral("pic.tif"), base + QStringLiteral("out/"), 16, kWhole), 0);
    // A BIL source into its own folder or onto its own name does nothing.
    EXPECT_EQ(d2->ConvertFiles(src, base, 16, kWhole), 0);
    EXPECT_EQ(d2->ConvertFiles(src, src, 16, kWhole), 0);
    EXPECT_EQ(d2->ConvertFiles(src, base + QStringLiteral("g"), 16, kWhole), 0);
    // Nor does a DEM source onto its own header.
    writeBil<int16_t>(dir.path(), QStringLiteral("d"), 1, 1, {1}, -9999);
    QFile::rename(base + QStringLiteral("d.bil"), base + QStringLiteral("d.dem"));
    const QByteArray demHeader = readBytes(base + QStringLiteral("d.hdr"));
    EXPECT_EQ(d2->ConvertFiles(base + QStringLiteral("d.dem"), base + QStringLiteral("d.bil"), 8, kWhole), 0);
    EXPECT_EQ(readBytes(base + QStringLiteral("d.hdr")), demHeader);
    // Another name in the same folder, a folder elsewhere (made when
    // missing), another extension that is no grid is refused.
    EXPECT_EQ(d2->ConvertFiles(src, base + QStringLiteral("h.xyz"), 16, kWhole), 0);
    EXPECT_EQ(d2->ConvertFiles(src, base + QStringLiteral("h"), 16, kWhole), 1);
    EXPECT_EQ(cellsOf(base + QStringLiteral("h.bil")), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    if (const auto v = gdalValue(base + QStringLiteral("h.bil"), 2, 1)) {
        EXPECT_EQ(*v, 6); // GDAL reads the output through the header as written
    }
    EXPECT_EQ(d2->ConvertFiles(src, base + QStringLiteral("new/sub/"), 32, kWhole), 1);
    EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("new/sub/g.bil")));
    EXPECT_EQ(readBytes(base + QStringLiteral("new/sub/g.stx")), "1 1 6\r\n");

    // Statistics off: an existing .stx beside the output goes.
    writeBytes(base + QStringLiteral("h.stx"), "1 0 0\r\n");
    EXPECT_EQ(d2->ConvertFiles(src, base + QStringLiteral("h.bil"), 16, kWhole, 1, 1, false), 1);
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("h.stx")));

    // An ASCII destination: only the ASCII grid remains.
    EXPECT_EQ(d2->ConvertFiles(src, base + QStringLiteral("a/t.ASC"), 16, kWhole), 1);
    EXPECT_EQ(QDir(base + QStringLiteral("a")).entryList(QDir::Files), QStringList{QStringLiteral("t.ASC")});
    EXPECT_TRUE(readBytes(base + QStringLiteral("a/t.ASC")).endsWith("\r\n 4 5 6\r\n"));
    if (const auto v = gdalValue(base + QStringLiteral("a/t.ASC"), 2, 1)) {
        EXPECT_EQ(*v, 6);
    }
    // An ASCII grid of the source's own base name beside it: it writes no
    // header, so the source and its header stay as they were.
    const QByteArray sourceHeader = readBytes(base + QStringLiteral("g.hdr"));
    const QByteArray sourceData = readBytes(src);
    EXPECT_TRUE(ConvertGridFile(src, base + QStringLiteral("g.asc"), 32, kWhole));
    EXPECT_TRUE(readBytes(base + QStringLiteral("g.asc")).endsWith("\r\n 4 5 6\r\n"));
    QFile::remove(base + QStringLiteral("g.asc"));
    EXPECT_EQ(d2->ConvertFiles(src, base + QStringLiteral("g.asc"), 32, kWhole), 1);
    EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("g.asc")));
    EXPECT_EQ(readBytes(base + QStringLiteral("g.hdr")), sourceHeader);
    EXPECT_EQ(readBytes(src), sourceData);
}

TEST(Convert, TextSourcesMovedOrResampled)
{
    QTemporaryDir dir;
    const QString base = dir.path() + QLatin1Char('/');
    const QString asc = base + QStringLiteral("src.asc");
    writeBytes(asc, "ncols 4\r\nnrows 2\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\nnodata_value -9999\r\n"
                    "1 2 3 4\r\n5 6 7 -9999\r\n");
    // Block 1 without a window: the copy is moved; its .stx comes along
    // even without statistics; the destination extension becomes .bil.
    EXPECT_EQ(ConvertFileOrList(asc, base + QStringLiteral("out/y.asc"), 16, kWhole, 1, 1, false), 1);
    EXPECT_EQ(cellsOf(base + QStringLiteral("out/y.bil")), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, -9999}));
    EXPECT_EQ(readBytes(base + QStringLiteral("out/y.stx")), "1 1 7\r\n");
    EXPECT_EQ(tempCopies(QStringLiteral("src")), QStringList());
    // Blocks of 2 by their mean (2 valid cells needed).
    EXPECT_EQ(ConvertFileOrList(asc, base + QStringLiteral("out/"), 32, kWhole, 2, 2), 1);
    EXPECT_EQ(cellsOf(base + QStringLiteral("out/src.bil")), (std::vector<double>{3.5, double(float(14.0 / 3))}));
    EXPECT_EQ(tempCopies(QStringLiteral("src")), QStringList());
    // A failing conversion (NoData does not fit a byte) keeps the old result.
    const QByteArray before = readBytes(base + QStringLiteral("out/src.bil"));
    EXPECT_EQ(ConvertFileOrList(asc, base + QStringLiteral("out/"), 8, kWhole, 2, 2), 0);
    EXPECT_EQ(readBytes(base + QStringLiteral("out/src.bil")), before);
    EXPECT_EQ(tempCopies(QStringLiteral("src")), QStringList());
    EXPECT_EQ(QDir(base + QStringLiteral("out")).entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList());
}

TEST(Convert, TileListsToAnotherFolder)
{
    QTemporaryDir dir;
    const QString base = dir.path() + QLatin1Char('/');
    QDir().mkpath(base + QStringLiteral("L"));
    for (const char* name : {"a", "b"})
        writeBytes(base + QStringLiteral("L/") + QLatin1String(name) + QStringLiteral(".asc"),
                   "ncols 2\r\nnrows 1\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\nnodata_value -9\r\n1 2\r\n");
    // "MPT", version 1, a 104-byte block, the count and the entries.
    QByteArray list = "MPT";
    const int32_t version = 1, count = 3;
    list += QByteArray(reinterpret_cast<const char*>(&version), 4) + QByteArray(104, ' ');
    list += QByteArray(reinterpret_cast<const char*>(&count), 4);
    for (const QByteArray& name : {QByteArray(".\\a.asc"), QByteArray(".\\b.asc"), QByteArray(".\\gone.asc")}) {
        const int16_t n = int16_t(name.size());
        list += QByteArray(reinterpret_cast<const char*>(&n), 2) + name + QByteArray(32, '\0');
    }
    const QString grt = base + QStringLiteral("L/tiles.grt");
    writeBytes(grt, list);
    const QString cwd = QDir::currentPath();
    EXPECT_EQ(ConvertFileOrList(grt, base + QStringLiteral("D/"), 16, TRectLong{0, 0, 1, 0}), 0);
    EXPECT_EQ(ConvertFileOrList(grt, base + QStringLiteral("D/"), 16, kWhole), 2);
    EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("D/a.bil")));
    EXPECT_EQ(cellsOf(base + QStringLiteral("D/b.bil")), (std::vector<double>{1, 2}));
    EXPECT_EQ(QDir::currentPath(), cwd);
    // Relative names are taken against the current folder.
    QDir::setCurrent(base);
    EXPECT_EQ(ConvertFileOrList(QStringLiteral("L/a.asc"), QStringLiteral("R/"), 16, kWhole), 1);
    QDir::setCurrent(cwd);
    EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("R/a.bil")));
    // Into the list's own folder: nothing.
    EXPECT_EQ(ConvertFileOrList(grt, base + QStringLiteral("L/"), 16, kWhole), 0);
}

TEST(Convert, WindowsAndMeansAgreeWithGdal)
{
    if (!haveTool(kGdalTranslate) || !haveTool(kGdalLocationInfo))
        GTEST_SKIP() << "GDAL tools are not installed";
    QTemporaryDir dir;
    const QString src = writeSourceGrid(dir.path(), 9, 7);
    const QString base = dir.path() + QLatin1Char('/');
    // Columns 3..8 of rows 2..6 as 64-bit values, against -srcwin.
    ASSERT_EQ(ConvertFileOrList(src, base + QStringLiteral("w.bil"), 64, TRectLong{3, 2, 8, 6}), 1);
    ASSERT_TRUE(runTool(kGdalTranslate, {QStringLiteral("-q"), QStringLiteral("-srcwin"), QStringLiteral("2"),
                                         QStringLiteral("1"), QStringLiteral("6"), QStringLiteral("5"), src,
                                         base + QStringLiteral("w.tif")}));
    TTopoHeaderExt h;
    const std::vector<double> cells = cellsOf(base + QStringLiteral("w.bil"), &h);
    ASSERT_EQ(cells.size(), 30u);
    const auto gt = gdalGeoTransform(base + QStringLiteral("w.tif"));
    ASSERT_TRUE(gt);
    EXPECT_DOUBLE_EQ(h.Extent.xMin, gt->originX);
    EXPECT_DOUBLE_EQ(h.Extent.yMax, gt->originY);
    std::vector<std::pair<int, int>> at;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c)
            at.emplace_back(c, r);
    const auto window = gdalValues(base + QStringLiteral("w.tif"), at);
    ASSERT_TRUE(window);
    for (std::size_t i = 0; i < at.size(); ++i)
        EXPECT_DOUBLE_EQ(cells[i], (*window)[i]);
    // A LAN file GDAL wrote, converted to 16 bits.
    ASSERT_TRUE(runTool(kGdalTranslate, {QStringLiteral("-q"), QStringLiteral("-of"), QStringLiteral("LAN"),
                                         QStringLiteral("-ot"), QStringLiteral("Int16"), src,
                                         base + QStringLiteral("x.lan")}));
    ASSERT_EQ(ConvertFileOrList(base + QStringLiteral("x.lan"), base + QStringLiteral("lan/"), 16, kWhole), 1);
    const std::vector<double> lan = cellsOf(base + QStringLiteral("lan/x.bil"), &h);
    ASSERT_EQ(lan.size(), 63u);
    at.clear();
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 9; ++c)
            at.emplace_back(c, r);
    const auto lanValues = gdalValues(base + QStringLiteral("x.lan"), at);
    ASSERT_TRUE(lanValues);
    EXPECT_EQ(lan, *lanValues);
    // Blocks of 3 by their mean, against gdalwarp's average.
    if (!haveTool(kGdalWarp))
        GTEST_SKIP() << "gdalwarp is not installed";
    ASSERT_EQ(ConvertFileOrList(src, base + QStringLiteral("m.bil"), 64, kWhole, 3, 1), 1);
    const std::vector<double> means = cellsOf(base + QStringLiteral("m.bil"), &h);
    ASSERT_EQ(h.nCols, 3);
    ASSERT_EQ(h.nRows, 2);
    ASSERT_TRUE(runTool(kGdalWarp, {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("average"),
                                    QStringLiteral("-ot"), QStringLiteral("Float64"), QStringLiteral("-tr"),
                                    QStringLiteral("30"), QStringLiteral("30"), QStringLiteral("-te"),
                                    QString::number(h.Extent.xMin), QString::number(h.Extent.yMin),
                                    QString::number(h.Extent.xMax), QString::number(h.Extent.yMax), src,
                                    base + QStringLiteral("m.tif")}));
    at = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    const auto average = gdalValues(base + QStringLiteral("m.tif"), at);
    ASSERT_TRUE(average);
    for (std::size_t i = 0; i < at.size(); ++i)
        EXPECT_NEAR(means[i], (*average)[i], 1e-9);
}

TEST(Convert, MostFrequentValueAgreesWithGdalwarpMode)
{
    if (!haveTool(kGdalWarp) || !haveTool(kGdalLocationInfo))
        GTEST_SKIP() << "GDAL tools are not installed";
    QTemporaryDir dir;
    const QString base = dir.path() + QLatin1Char('/');
    // Two blocks of 3 x 3 with a clear majority each (5 and 9).
    const QString src = writeBil<uint8_t>(dir.path(), QStringLiteral("c"), 6, 3,
                                          {5, 5, 5, 9, 9, 1, 1, 2, 3, 9, 2, 2, 5, 7, 8, 3, 4, 9}, 0);
    ASSERT_EQ(ConvertFileOrList(src, base + QStringLiteral("out/"), 8, kWhole, 3, 1, true, infOccurence), 1);
    TTopoHeaderExt h;
    const std::vector<double> ours = cellsOf(base + QStringLiteral("out/c.bil"), &h);
    EXPECT_EQ(ours, (std::vector<double>{5, 9}));
    ASSERT_TRUE(runTool(kGdalWarp, {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("mode"),
                                    QStringLiteral("-tr"), QStringLiteral("30"), QStringLiteral("30"),
                                    QStringLiteral("-te"), QString::number(h.Extent.xMin),
                                    QString::number(h.Extent.yMin), QString::number(h.Extent.xMax),
                                    QString::number(h.Extent.yMax), src, base + QStringLiteral("mode.tif")}));
    const auto mode = gdalValues(base + QStringLiteral("mode.tif"), {{0, 0}, {1, 0}});
    ASSERT_TRUE(mode);
    EXPECT_EQ(ours, *mode);
}
