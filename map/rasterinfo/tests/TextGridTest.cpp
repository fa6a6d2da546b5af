// Text grids and their binary copies: the number reader, ASCII grid copies
// and the ASCII writer, point lists, KDH and TXT grids, map result files as
// grids; checked against GDAL's AAIGrid and XYZ drivers where they apply.
#include "map/rasterinfo/AsciiGrid.h"
#include "map/rasterinfo/BilData.h"
#include "map/rasterinfo/BilHeader.h"
#include "map/rasterinfo/Helpers.h"
#include "map/rasterinfo/MappedGrid.h"
#include "map/rasterinfo/PointGrid.h"
#include "map/rasterinfo/TopoInfo.h"
#include "map/rasterinfo/tests/RasterTestSupport.h"
#include "vb/Locale.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <random>

using namespace ovninfo;
using namespace rastertest;

namespace {

// A grid of 3 columns and 2 rows whose lower left corner is at 0,0. With cells of 10 it covers x 0
// to 30 and y 0 to 20, so a body after it needs 6 numbers, top row first.
const char* const kHeader16 = "ncols 3\r\nnrows 2\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\nnodata_value -9999\r\n";

// Gives bare names without the folder, so callers put the folder in front again before they open
// or remove a file.
QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

// Builds a header of 23 lines, the part that stands before the values in both the binary and the
// text form. The bounds and steps are fixed and fit 3 by 2 cells; other sizes change NX and NY
// alone.
QByteArray kdhHeader(int nx, int ny, const char* lineEnd)
{
    QByteArray h = QByteArray("Identificatie test") + lineEnd;
    const QByteArray keys[] = {"NX " + QByteArray::number(nx), "NY " + QByteArray::number(ny), "X-ONDER 100",
                               "Y-ONDER 200", "X-BOVEN 130", "Y-BOVEN 220", "X-STAP 10", "Y-STAP 10",
                               "NODATA_VALUE -999"};
    // The identification line counts as the first. The 9 keys bring the count to 10, and 13 filler
    // lines complete the 23.
    int lines = 1;
    for (const QByteArray& k : keys) {
        h += k + lineEnd;
        ++lines;
    }
    for (; lines < 23; ++lines)
        h += "opmerking" + QByteArray(lineEnd);
    return h;
}

} // namespace

TEST(TextGrid, NumbersReadExactly)
{
    // Every form the fast path and the general path take must give the
    // correctly rounded double, as strtod does.
    std::mt19937_64 random(7);
    // Values of both signs up to a million. The fixed seed lets a failure be repeated with the
    // same standard library.
    std::uniform_real_distribution<double> any(-1e6, 1e6);
    QByteArray body;
    std::vector<QByteArray> texts;
    const int n = 3000;
    for (int i = 0; i < n; ++i) {
        const double v = any(random);
        // The six forms take turns: 17 digits, 3 decimals, exponent, whole number, 20 decimals of
        // a value below 0.001, and 15 digits. Form 1 also gets a plus sign when positive, and form
        // 3 a point with no digits after it.
        const int form = i % 6;
        QByteArray t = form == 0   ? QByteArray::number(v, 'g', 17)
                       : form == 1 ? QByteArray::number(v, 'f', 3)
                       : form == 2 ? QByteArray::number(v, 'e', 10)
                       : form == 3 ? QByteArray::number(qint64(v))
                       : form == 4 ? QByteArray::number(v / 1e9, 'f', 20)
                                   : QByteArray::number(v, 'g', 15);
        if (form == 1 && v > 0)
            t.prepend('+');
        if (form == 3)
            t += ".";
        texts.push_back(t);
        // Number 0 is followed by a comma, number 5 by a tab, number 1 by a blank; at 35 the comma
        // wins over the tab. As 6 shares no factor with 5 or 7, each form meets each separator in
        // the course of the run.
        body += t + (i % 7 == 0 ? "," : i % 5 == 0 ? "\t" : " ");
    }
    QTemporaryDir dir;
    const QString name = dir.path() + QStringLiteral("/n.asc");
    writeBytes(name, "ncols " + QByteArray::number(n) + "\r\nnrows 1\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\n"
                                                          "nodata_value -9999\r\n" + body + "\r\n");
    TTopoHeaderExt h;
    ASSERT_TRUE(ReadAsciiHeader(name, h));
    GridValues values;
    double hi = 0, lo = 0;
    ASSERT_TRUE(ReadAsciiGridData(h, values, hi, lo));
    // The comparison is exact, without tolerance: a reader that is off by the last bit fails here.
    // The failing text is printed so that the form can be seen.
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(values.cells[std::size_t(i)], std::strtod(texts[std::size_t(i)].constData(), nullptr))
            << texts[std::size_t(i)].constData();
}

// Converts one small grid to each value type into an empty folder, then checks the returned
// header, the cells, the statistics file and, on failure, that the folder is still empty.
TEST(TextGrid, AsciiCopiesByValueType)
{
    QTemporaryDir dir;
    const QString asc = dir.path() + QStringLiteral("/dem.asc");
    writeBytes(asc, QByteArray(kHeader16) + "1.5 -9999 300\r\n2.5 4 -7\r\n");
    TTopoHeaderExt h;
    ASSERT_TRUE(ReadAsciiHeader(asc, h));
    const QString out = dir.path() + QStringLiteral("/out");
    QDir().mkpath(out);
    struct Case {
        int type;
        bool ok;
        std::vector<double> cells;
    };
    // The 16-bit row shows how halves are rounded: 1.5 and 2.5 both become 2, the even neighbour.
    // The wider types keep the fractions. Type 9 is no value type and must be refused.
    const Case cases[] = {
        {binBil8, false, {}}, // -9999 and -7 do not fit a byte
        {binBil16, true, {2, -9999, 300, 2, 4, -7}},
        {binBil32, true, {1.5, -9999, 300, 2.5, 4, -7}},
        {binBil64, true, {1.5, -9999, 300, 2.5, 4, -7}},
        {9, false, {}},
    };
    for (const Case& c : cases) {
        TTopoHeaderExt copy;
        double maximum = 0, minimum = 0;
        bool found = true;
        ASSERT_EQ(ConvertAsciiToBil(h, c.type, maximum, minimum, found, out, copy), c.ok) << c.type;
        if (!c.ok) {
            EXPECT_TRUE(filesIn(out).isEmpty()) << filesIn(out).join(QLatin1Char(' ')).toStdString();
            continue;
        }
        EXPECT_TRUE(found);
        // NoData takes no part in the statistics, otherwise the minimum would be -9999. The limits
        // are the same for all three types that succeed.
        EXPECT_EQ(minimum, -7);
        EXPECT_EQ(maximum, 300);
        EXPECT_EQ(copy.Layout, QLatin1String("BIL"));
        EXPECT_EQ(copy.nBits, 8 * bytesOf(c.type));
        // The header of the copy gives the centre of the upper left cell, while the text gives the
        // lower left corner: x is 0 + 10 / 2 = 5, y is 0 + 2 * 10 - 10 / 2 = 15.
        EXPECT_EQ(copy.ULXmap, 5);
        EXPECT_EQ(copy.ULYmap, 15);
        EXPECT_TRUE(copy.FileName.endsWith(QLatin1String("_dem.bil"))) << copy.FileName.toStdString();
        EXPECT_EQ(bandCells(copy), c.cells);
        // Only the end of the copy's name is fixed by the test, so the name of the .stx file
        // beside it is derived from the returned FileName.
        QString d, f, base, e;
        SplitPath(copy.FileName, d, f, base, e);
        EXPECT_EQ(readBytes(out + QLatin1Char('/') + base + QStringLiteral(".stx")), "1 -7 300\r\n");
        if (c.type == binBil16) {
            // GDAL reads the 16-bit copy through its header as written.
            if (const auto v = gdalValue(copy.FileName, 2, 0)) {
                EXPECT_EQ(*v, 300);
            }
        }
        // The next case must start from an empty folder, as a refused type is checked by finding
        // no files at all.
        for (const QString& file : filesIn(out))
            QFile::remove(out + QLatin1Char('/') + file);
    }
    // A grid of NoData alone: found stays false, NoData in the .stx.
    writeBytes(asc, QByteArray(kHeader16) + "-9999 -9999 -9999 -9999 -9999 -9999\r\n");
    ASSERT_TRUE(ReadAsciiHeader(asc, h));
    TTopoHeaderExt copy;
    // The start values differ from the expected results: found starts as true so that the false
    // below can only come from the call.
    double maximum = 3, minimum = 3;
    bool found = true;
    ASSERT_TRUE(ConvertAsciiToBil(h, binBil16, maximum, minimum, found, out, copy));
    EXPECT_FALSE(found);
    const QStringList stx = QDir(out).entryList({QStringLiteral("*.stx")});
    ASSERT_EQ(stx.size(), 1);
    EXPECT_EQ(readBytes(out + QLatin1Char('/') + stx[0]), "1 -9999 -9999\r\n");
    // Too few numbers: nothing is left behind.
    for (const QString& file : filesIn(out))
        QFile::remove(out + QLatin1Char('/') + file);
    // Four numbers for six cells. The shortage shows only while the body is read, since the header
    // itself is still accepted.
    writeBytes(asc, QByteArray(kHeader16) + "1 2 3 4\r\n");
    ASSERT_TRUE(ReadAsciiHeader(asc, h));
    EXPECT_FALSE(ConvertAsciiToBil(h, binBil64, maximum, minimum, found, out, copy));
    EXPECT_TRUE(filesIn(out).isEmpty());
}

TEST(TextGrid, AsciiWriterReadByGdal)
{
    QTemporaryDir dir;
    writeBytes(dir.path() + QStringLiteral("/f.hdr"), "NROWS 2\r\nNCOLS 3\r\nNBITS 32\r\nNODATA -9999\r\n"
                                                      "ULXMAP 1005\r\nULYMAP 2015\r\nXDIM 10\r\nYDIM 10\r\n");
    // Chosen for the text form: a value below 1 of each sign, a whole number, one that needs an
    // exponent, NoData, and a fraction with many digits. Rows run from the top.
    const float cells[] = {0.5f, -0.25f, 3, 1e-7f, -9999, 12345.5f};
    writeBytes(dir.path() + QStringLiteral("/f.bil"), QByteArray(reinterpret_cast<const char*>(cells), sizeof cells));
    TTopoHeaderExt h;
    ASSERT_TRUE(ReadBilHeader(dir.path() + QStringLiteral("/f.hdr"), h, QStringLiteral("bil")));
    // The header was read from the .hdr file; the writer takes the cells from FileName, so that
    // must name the data file.
    h.FileName = dir.path() + QStringLiteral("/f.bil");
    const QString asc = dir.path() + QStringLiteral("/f.asc");
    ASSERT_TRUE(WriteAsciiGrid(asc, h));
    // The corners come from the cell centres: 1005 - 5 = 1000 and 2015 + 5 - 2 * 10 = 2000. The
    // text is compared byte for byte, so the blank before each row, the missing zero before the
    // point and the two-digit exponent are all part of the format.
    EXPECT_EQ(readBytes(asc).toStdString(), "ncols 3\r\nnrows 2\r\nxllcorner 1000\r\nyllcorner 2000\r\ncellsize 10\r\n"
                              "nodata_value -9999\r\n .5 -.25 3\r\n 1E-07 -9999 12345.5\r\n");
    TTopoHeaderExt back;
    ASSERT_TRUE(ReadAsciiHeader(asc, back));
    GridValues values;
    double hi = 0, lo = 0;
    ASSERT_TRUE(ReadAsciiGridData(back, values, hi, lo));
    // Here column and row count from 1, so this is the second cell of the top row. The calls to
    // gdalValue below count from 0, where 2, 1 is the last cell of the bottom row.
    EXPECT_EQ(values.at(2, 1), -0.25);
    EXPECT_EQ(hi, 12345.5);
    if (const auto v = gdalValue(asc, 0, 0)) {
        EXPECT_EQ(*v, 0.5);
    }
    if (const auto v = gdalValue(asc, 2, 1)) {
        EXPECT_EQ(*v, 12345.5);
    }
    // A grid it cannot read fails.
    h.FileName = dir.path() + QStringLiteral("/missing.bil");
    EXPECT_FALSE(WriteAsciiGrid(dir.path() + QStringLiteral("/m.asc"), h));
}

// Derives columns, rows, spacing and extent from the points alone, since a point list has no
// header lines.
TEST(TextGrid, PointListHeaders)
{
    QTemporaryDir dir;
    const QString grd = dir.path() + QStringLiteral("/p.grd");
    struct Case {
        const char* text;
        bool ok;
        int nCols, nRows;
        double xdim, ydim, xMin, yMin, xMax, yMax;
    };
    // In the first case x takes 100, 110 and 130. A spacing of 10 needs 4 columns, one of them
    // without a point, and the extent lies half a cell outside: 95 to 135. Where only one x
    // occurs, as in the third case, the width falls back to 1, giving 99.5 to 100.5. An empty line
    // between points or another leading word makes the list fail.
    const Case cases[] = {
        {"GRID 100 520 1\r\ngrid 110 520 2\r\nGRID 130 500 3\r\n", true, 4, 2, 10, 20, 95, 490, 135, 530},
        // Tabs separate as blanks do.
        {"GRID\t100\t520\t1\r\ngrid\t110 520\t2\r\nGRID 130\t500 3\r\n", true, 4, 2, 10, 20, 95, 490, 135, 530},
        {"GRID 100 520 1\r\nGRID 100 500 3\r\n", true, 1, 2, 1, 20, 99.5, 490, 100.5, 530},
        // Texts are told apart as texts: 100 and 100.0 give spacing 0.
        {"GRID 100 5 1\r\nGRID 100.0 5 2\r\n", true, 1, 1, 1, 1, 99.5, 4.5, 100.5, 5.5},
        {"GRID 100 5 1\r\n\r\nGRID 110 5 2\r\n", false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"POINT 100 5 1\r\n", false, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        writeBytes(grd, c.text);
        TTopoHeaderExt h;
        ASSERT_EQ(ReadPointGridHeader(grd, h), c.ok) << c.text;
        if (!c.ok)
            continue;
        EXPECT_EQ(h.nCols, c.nCols) << c.text;
        EXPECT_EQ(h.nRows, c.nRows) << c.text;
        EXPECT_EQ(h.Xdim, c.xdim) << c.text;
        EXPECT_EQ(h.Ydim, c.ydim) << c.text;
        EXPECT_EQ(h.Extent.xMin, c.xMin) << c.text;
        EXPECT_EQ(h.Extent.yMin, c.yMin) << c.text;
        EXPECT_EQ(h.Extent.xMax, c.xMax) << c.text;
        EXPECT_EQ(h.Extent.yMax, c.yMax) << c.text;
        // The upper left centre falls on the outermost coordinates again: in the first case 95 + 5
        // = 100 and 530 - 10 = 520.
        EXPECT_EQ(h.ULXmap, h.Extent.xMin + h.Xdim / 2);
        EXPECT_EQ(h.ULYmap, h.Extent.yMax - h.Ydim / 2);
        EXPECT_EQ(h.Layout, QLatin1String("GRID"));
        // None of the texts states a NoData value, so this one comes from the reader.
        EXPECT_EQ(h.NoData, -999);
    }
    // The facade opens point lists by their extension.
    writeBytes(grd, cases[0].text);
    TTopoHeaderExt h;
    CTopoInfo info;
    EXPECT_TRUE(info.GetHeaderInfoExt(grd, h));
    EXPECT_EQ(h.nCols, 4);
}

TEST(TextGrid, PointListCopiesAgreeWithGdalXyz)
{
    if (!haveTool(kGdalTranslate) || !haveTool(kGdalLocationInfo))
        GTEST_SKIP() << "GDAL tools are not installed";
    QTemporaryDir dir;
    const QString src = writeSourceGrid(dir.path(), 5, 4);
    // The XYZ driver writes one line per cell with the x and y of its centre and the value.
    // Putting the word GRID in front turns each line into a point record.
    const auto xyz = runTool(kGdalTranslate, {QStringLiteral("-q"), QStringLiteral("-of"), QStringLiteral("XYZ"), src,
                                              QStringLiteral("/vsistdout/")});
    ASSERT_TRUE(xyz);
    QByteArray grd;
    // Trimming takes off a carriage return that may remain after the split, before the line end is
    // added.
    for (const QString& line : xyz->split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        grd += "GRID " + line.trimmed().toLatin1() + "\r\n";
    const QString name = dir.path() + QStringLiteral("/p.grd");
    writeBytes(name, grd);
    TTopoHeaderExt h;
    ASSERT_TRUE(ReadPointGridHeader(name, h));
    const auto gt = gdalGeoTransform(src);
    ASSERT_TRUE(gt);
    // GDAL's origin is the outer corner of the upper left cell, while the points are centres; they
    // agree only if the reader adds half a cell on each side.
    EXPECT_DOUBLE_EQ(h.Extent.xMin, gt->originX);
    EXPECT_DOUBLE_EQ(h.Extent.yMax, gt->originY);
    EXPECT_EQ(h.nCols, 5);
    EXPECT_EQ(h.nRows, 4);
    for (int type : {int(binBil64), int(binBil32)}) {
        TTopoHeaderExt copy;
        double maximum = 0, minimum = 0;
        bool found = false;
        ASSERT_TRUE(ConvertPointGridToBil(h, type, maximum, minimum, found, dir.path(), copy)) << type;
        const std::vector<double> cells = bandCells(copy);
        std::vector<std::pair<int, int>> at;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c)
                at.emplace_back(c, r);
        const auto gdal = gdalValues(src, at);
        ASSERT_TRUE(gdal);
        // Compared in single precision, because the 32-bit copy holds no more than that.
        for (std::size_t i = 0; i < at.size(); ++i)
            EXPECT_FLOAT_EQ(float(cells[i]), float((*gdal)[i])) << at[i].first << "," << at[i].second;
        // 23.25 is exact in single precision too, so one expectation serves both types.
        EXPECT_DOUBLE_EQ(minimum, 20 + 3 + 0.25);
    }
}

// The values of these grids start with the bottom row and those of a copy with the top row, so
// each conversion has to reverse the rows but keep the order within them.
TEST(TextGrid, KdhAndTxtCopiesTurnTheRows)
{
    QTemporaryDir dir;
    const double values[] = {1, 2, 3, 4, 5, 6};
    const QString kdh = dir.path() + QStringLiteral("/k.kdh");
    writeBytes(kdh, kdhHeader(3, 2, "\r\n") + QByteArray(reinterpret_cast<const char*>(values), sizeof values));
    TTopoHeaderExt h;
    int32_t start = 0;
    ASSERT_TRUE(ReadKdhHeader(kdh, h, start));
    // The data start is a position counted from 1: the first byte after the header.
    EXPECT_EQ(start, kdhHeader(3, 2, "\r\n").size() + 1);
    EXPECT_EQ(h.nCols, 3);
    EXPECT_EQ(h.nRows, 2);
    // The bounds are taken as cell centres here, with no half cell added: X-ONDER 100 gives 100
    // and Y-BOVEN 220 gives 220.
    EXPECT_EQ(h.ULXmap, 100);
    EXPECT_EQ(h.ULYmap, 220);
    EXPECT_EQ(h.NoData, -999);
    EXPECT_EQ(h.Layout, QLatin1String("KDH"));
    const QString out = dir.path() + QStringLiteral("/out");
    QDir().mkpath(out);
    TTopoHeaderExt copy;
    double maximum = 0, minimum = 0;
    bool found = false;
    // A start of 0 asks the conversion to work out the position itself and hand it back through
    // this argument.
    int32_t computed = 0;
    ASSERT_TRUE(ConvertKdhToBil(h, binBil64, maximum, minimum, found, out, copy, computed));
    EXPECT_EQ(computed, start); // the values are the last doubles of the file
    EXPECT_EQ(bandCells(copy), (std::vector<double>{4, 5, 6, 1, 2, 3}));
    EXPECT_EQ(maximum, 6);
    // Fewer values than the header promises: refused, nothing left.
    writeBytes(kdh, kdhHeader(3, 2, "\r\n") + QByteArray(reinterpret_cast<const char*>(values), 40));
    ASSERT_TRUE(ReadKdhHeader(kdh, h, start));
    EXPECT_FALSE(ConvertKdhToBil(h, binBil64, maximum, minimum, found, out, copy, start));
    // 300000 by 300000 is 90 thousand million cells, beyond a 32-bit count, in a file of a few
    // hundred bytes. It must be refused with a computed start, with a given start and under a .txt
    // name.
    writeBytes(kdh, kdhHeader(300000, 300000, "\r\n") + "1 2\r\n");
    ASSERT_TRUE(ReadKdhHeader(kdh, h, start));
    computed = 0;
    EXPECT_FALSE(ConvertKdhToBil(h, binBil64, maximum, minimum, found, out, copy, computed));
    EXPECT_FALSE(ConvertKdhToBil(h, binBil64, maximum, minimum, found, out, copy, start));
    h.FileName = dir.path() + QStringLiteral("/big.txt");
    QFile::copy(kdh, h.FileName);
    EXPECT_FALSE(ConvertKdhToBil(h, binBil64, maximum, minimum, found, out, copy, start));
    EXPECT_EQ(filesIn(out).size(), 3); // the first copy's files alone

    // TXT: the same grid as text rows, with CR LF, LF and no line end.
    const vb::LocaleScope locale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    const QByteArray bodies[] = {"1 2 3,5\r\n4 5 6\r\n", "1 2 3,5\n4 5 6\n"};
    for (const QByteArray& body : bodies) {
        const QString txt = dir.path() + QStringLiteral("/t.txt");
        writeBytes(txt, kdhHeader(3, 2, "\n") + body);
        TTopoHeaderExt t;
        int32_t at = 0;
        ASSERT_TRUE(ReadKdhHeader(txt, t, at));
        TTopoHeaderExt c;
        ASSERT_TRUE(ConvertKdhToBil(t, binBil32, maximum, minimum, found, out, c, at)) << body.constData();
        EXPECT_EQ(bandCells(c), (std::vector<double>{4, 5, 6, 1, 2, 3.5}));
    }
    const QString one = dir.path() + QStringLiteral("/one.txt");
    // The last row ends with the file, and its last number must still be read.
    writeBytes(one, kdhHeader(2, 1, "\r\n") + "7 8");
    TTopoHeaderExt t;
    int32_t at = 0;
    ASSERT_TRUE(ReadKdhHeader(one, t, at));
    ASSERT_TRUE(ConvertKdhToBil(t, binBil16, maximum, minimum, found, out, copy, at));
    EXPECT_EQ(bandCells(copy), (std::vector<double>{7, 8}));

    // Two blanks, a blank in front: the copy fails and leaves nothing.
    for (QString file : filesIn(out))
        QFile::remove(out + QLatin1Char('/') + file);
    // Both bodies hold the right six numbers in two rows; only the extra blank sets them apart
    // from a body that converts.
    for (const QByteArray& body : {QByteArray("1  2 3\r\n4 5 6\r\n"), QByteArray(" 1 2 3\r\n4 5 6\r\n")}) {
        writeBytes(one, kdhHeader(3, 2, "\r\n") + body);
        ASSERT_TRUE(ReadKdhHeader(one, t, at));
        EXPECT_FALSE(ConvertKdhToBil(t, binBil64, maximum, minimum, found, out, copy, at));
        EXPECT_TRUE(filesIn(out).isEmpty());
    }
    // The data start of a TXT grid from its length: 100 - 27 * 3 + 1.
    writeBytes(one, "identificatie" + QByteArray(87, 'x'));
    t.FileName = one;
    t.nCols = 2;
    t.nRows = 3;
    // The file is 13 + 87 = 100 bytes long and holds no numbers, so the result of the call is
    // ignored; only the start it hands back matters.
    at = 0;
    ConvertKdhToBil(t, binBil64, maximum, minimum, found, out, copy, at);
    EXPECT_EQ(at, 20);
    // First lines that do not begin with the word are refused.
    writeBytes(one, " identificatie\r\n");
    EXPECT_FALSE(ReadKdhHeader(one, t, at));
}

// Covers both ways of sorting: moving the values themselves, or leaving them and filling a list of
// positions.
TEST(TextGrid, SortKeepsTheSortedPart)
{
    vb::Array<double> a(1, 3);
    a[1] = 3;
    a[2] = 1;
    a[3] = 2;
    vb::Array<int32_t> order;
    vb::Array<double> b = a;
    ASSERT_TRUE(SortValues(b, 3, false, &order));
    EXPECT_EQ(b[1], 3); // with an order list the values stay
    // The smallest value, 1, stands at position 2, then 2 at position 3 and 3 at position 1.
    EXPECT_EQ(order[1], 2);
    EXPECT_EQ(order[2], 3);
    EXPECT_EQ(order[3], 1);
    ASSERT_TRUE(SortValues(a, 3, false));
    EXPECT_EQ(a[1], 1);
    EXPECT_EQ(a[3], 3);
    vb::Array<int32_t> five(1, 5);
    for (int i = 1; i <= 5; ++i)
        five[i] = 6 - i;
    // The array holds 5, 4, 3, 2, 1. Sorting 2 of them in descending order gives 5, 4 and cuts the
    // array to these two; the rest is lost. A count of 0 is refused.
    ASSERT_TRUE(SortValues(five, 2, true));
    EXPECT_EQ(five.UBound(), 2);
    EXPECT_EQ(five[1], 5);
    EXPECT_FALSE(SortValues(five, 0, false));
}

// Builds a result file in memory and reads it as a grid of one column: segments become rows,
// parameters bands and time records blocks.
TEST(TextGrid, MapResultFilesAsGrids)
{
    QTemporaryDir dir;
    // 2 parameters, 3 segments, 5 records; value = 1000 t + 10 l + p.
    QByteArray b;
    // The texts have fixed widths of 40 bytes. Padding does not shorten a longer text, which would
    // shift everything after it; the T0 line fills its 40 exactly.
    for (const char* t : {"Title one", "Title two", "Title three", "T0: 1996.01.01 00:00:00  (scu=       1s)"})
        b += QByteArray(t).leftJustified(40, ' ');
    const int32_t counts[] = {2, 3};
    b += QByteArray(reinterpret_cast<const char*>(counts), 8);
    b += QByteArray(" Depth").leftJustified(20, ' ') + QByteArray("Velocity").leftJustified(20, ' ');
    for (int t = 1; t <= 5; ++t) {
        // Seconds since T0, as the unit in the T0 line is 1 s; the records are an hour apart.
        const int32_t time = (t - 1) * 3600;
        b += QByteArray(reinterpret_cast<const char*>(&time), 4);
        for (int l = 1; l <= 3; ++l)
            for (int p = 1; p <= 2; ++p) {
                const float v = float(1000 * t + 10 * l + p);
                b += QByteArray(reinterpret_cast<const char*>(&v), 4);
            }
    }
    const QString map = dir.path() + QStringLiteral("/run.map");
    writeBytes(map, b);
    TTopoHeaderExt h;
    ASSERT_TRUE(ReadMappedGridHeader(map, h));
    EXPECT_EQ(h.nCols, 1);
    EXPECT_EQ(h.nRows, 3);
    EXPECT_EQ(h.nBands, 2);
    EXPECT_EQ(h.nBlocks, 5);
    // 4 * 40 bytes of text, 8 of counts, 2 * 20 of names and the 4-byte time of the first record:
    // 212 bytes before the first value.
    EXPECT_EQ(h.SkipBytes, 212);
    EXPECT_EQ(h.TotalRowBytes, 8);
    // The blank in front of the stored name is gone, and bands are counted from 1.
    EXPECT_EQ(h.BandProperties[1].Name, QLatin1String("Depth"));
    EXPECT_DOUBLE_EQ(h.BlockProperties[1].Value, 35065.0); // 1 January 1996
    // Column 1, row 3, band 2, block 2. A record takes 4 + 3 * 8 = 28 bytes, so the offset is 212
    // + 28 + 2 * 8 + 4 = 260, counted from 0.
    EXPECT_EQ(cellPosition(h, 1, 3, 2, 2), 260);
    vb::Variant v;
    ASSERT_TRUE(ReadCellValue(v, h, 1, 3, 2, 2));
    EXPECT_EQ(v.toDouble(), 2032);
    // Through the facade, placed by a client extent.
    CTopoInfo info;
    info.setPath(map);
    ASSERT_EQ(info.tileCount(), 1);
    // The file holds no coordinates, so the tile needs an extent before a point can be looked up.
    // Three rows over 0 to 30 are 10 high each, and y = 5 lies in the bottom one, row 3; with band
    // 2 and block 5 that gives 5032.
    ASSERT_TRUE(info.SetClientExtent(map, 0, 10, 0, 30));
    info.AreaWindow()->setCurrentBand(2);
    info.AreaWindow()->setCurrentBlock(5);
    EXPECT_EQ(info.GetPointData(5, 5).toDouble(), 5032);
    TTopoHeaderExt none;
    EXPECT_FALSE(ReadMappedGridHeader(dir.path() + QStringLiteral("/none.map"), none));
    // Five bytes end inside the first title, so the header cannot be complete.
    writeBytes(dir.path() + QStringLiteral("/bad.map"), "short");
    EXPECT_FALSE(ReadMappedGridHeader(dir.path() + QStringLiteral("/bad.map"), none));
}
