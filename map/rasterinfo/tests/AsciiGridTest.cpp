// ASCII grid headers and whole-grid reads, checked against GDAL's AAIGrid
// driver (gdalinfo for the placement, gdallocationinfo for the cells).
#include "map/rasterinfo/AsciiGrid.h"
#include "map/rasterinfo/TopoInfo.h"
#include "map/rasterinfo/tests/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

using namespace ovninfo;
using namespace rastertest;

TEST(AsciiGrid, HeaderCases)
{
    struct Case {
        const char* text;
        bool ok;
        int cols, rows;
        double xMin, yMin, ulx, uly, noData;
    };
    const Case cases[] = {
        {"ncols 4\r\nnrows 3\r\nxllcenter 100\r\nyllcorner 200\r\ncellsize 10\r\nnodata_value -1\r\n", true, 4, 3, 95,
         200, 100, 225, -1},
        {"cellsize 10\r\nXLLCORNER 100\r\nNROWS 3\r\nNCols 4\r\nYLLCENTER 200\r\nNODATA_VALUE -1\r\n", true, 4, 3, 100,
         195, 105, 220, -1},
        // Comments before the header; LF line ends (as GDAL writes them).
        {"/ one\n  / two\nncols 2\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\nnodata_value -9\n1 2\n", true, 2, 1, 0,
         0, 0.5, 0.5, -9},
        // Halves to even; a tab separates key and value as a blank does.
        {"ncols 10.5\r\nnrows 11.5\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\nnodata_value 0\r\n", true, 10, 12, 0,
         0, 0.5, 11.5, 0},
        {"ncols\t100\r\nnrows 1\r\nxllcorner 0\r\nyllcorner\t \t0\r\ncellsize 1\r\nnodata_value\t0\r\n", true, 100, 1,
         0, 0, 0.5, 0.5, 0},
        // Five header lines: the header ends at the first row of cells, and
        // without a NODATA_value line the missing value is the format's
        // -9999 (the record's 77 would make such cells missing).
        {"ncols 2\r\nnrows 1\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\n1 2\r\n", true, 2, 1, 0, 0, 0.5, 0.5, -9999},
        {"ncols 2\r\nnrows 1\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\n77 2\r\n", true, 2, 1, 0, 0, 0.5, 0.5,
         -9999},
        // Cells that begin with "nan" are cells, not a key.
        {"ncols 2\r\nnrows 1\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\nnan 2\r\n", true, 2, 1, 0, 0, 0.5, 0.5, -9999},
        // A line with another key is part of the header and changes nothing.
        {"ncols 2\r\nnrows 1\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\nbyteorder lsbfirst\r\nnodata_value -1\r\n1 2\r\n",
         true, 2, 1, 0, 0, 0.5, 0.5, -1},
        // A header without the size, the origin or the cell size is refused.
        {"ncols 2\r\nnrows 1\r\nxllcorner 0\r\n", false, 0, 0, 0, 0, 0, 0, 0},
        {"ncols 2\r\nnrows 1\r\nxllcorner 0\r\nyllcorner 0\r\nnodata_value -1\r\n1 2\r\n", false, 0, 0, 0, 0, 0, 0, 0},
        {"nrows 1\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\nnodata_value -1\r\n1 2\r\n", false, 0, 0, 0, 0, 0, 0, 0},
        {"just\r\nsome text\r\n", false, 0, 0, 0, 0, 0, 0, 0},
        // A key at the end of its line takes the line's empty last token.
        {"ncols\r\nnrows 1\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\nnodata_value 0\r\n", true, 0, 1, 0, 0, 0.5,
         0.5, 0},
        // An empty line ends the header: here before its first line.
        {"\r\nncols 2\r\nnrows 1\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\nnodata_value 0\r\n", false, 0, 0, 0,
         0, 0, 0, 0},
        {"ncols -2\r\nnrows 1\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\nnodata_value 0\r\n", false, 0, 0, 0, 0, 0,
         0, 0},
    };
    QTemporaryDir dir;
    const QString name = dir.path() + QStringLiteral("/g.asc");
    for (const Case& c : cases) {
        writeBytes(name, c.text);
        TTopoHeaderExt h;
        h.NoData = 77;
        ASSERT_EQ(ReadAsciiHeader(name, h), c.ok) << c.text;
        if (!c.ok)
            continue;
        EXPECT_EQ(h.nCols, c.cols) << c.text;
        EXPECT_EQ(h.nRows, c.rows) << c.text;
        EXPECT_EQ(h.Extent.xMin, c.xMin) << c.text;
        EXPECT_EQ(h.Extent.yMin, c.yMin) << c.text;
        EXPECT_EQ(h.ULXmap, c.ulx) << c.text;
        EXPECT_EQ(h.ULYmap, c.uly) << c.text;
        EXPECT_EQ(h.NoData, c.noData) << c.text;
        EXPECT_EQ(h.Layout, QLatin1String("ASC"));
        EXPECT_EQ(h.nBits, 64);
        EXPECT_EQ(h.FileName, name);
        EXPECT_EQ(h.BandProperties[1].Name, QLatin1String("Band 1"));
    }
    // Binary files and overlong first lines are refused.
    writeBytes(name, QByteArray("ncols 2\n\0\0\0", 11));
    TTopoHeaderExt h;
    EXPECT_FALSE(ReadAsciiHeader(name, h));
    writeBytes(name, QByteArray(12000, 'x') + "\r\n");
    EXPECT_FALSE(ReadAsciiHeader(name, h));
    EXPECT_FALSE(ReadAsciiHeader(QString(), h));
}

TEST(AsciiGrid, WholeGridReadsAndDamage)
{
    QTemporaryDir dir;
    const QString name = dir.path() + QStringLiteral("/g.asc");
    writeBytes(name, "ncols 3\r\nnrows 2\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\nnodata_value -9999\r\n"
                     "1.5,-9999 +3\r\n 4e1\t-.5\r\n6\r\n");
    TTopoHeaderExt h;
    ASSERT_TRUE(ReadAsciiHeader(name, h));
    GridValues values;
    double maximum = -1, minimum = -1;
    ASSERT_TRUE(ReadAsciiGridData(h, values, maximum, minimum));
    EXPECT_EQ(values.at(1, 1), 1.5);
    EXPECT_EQ(values.at(2, 1), -9999);
    EXPECT_EQ(values.at(3, 1), 3);
    EXPECT_EQ(values.at(1, 2), 40);
    EXPECT_EQ(values.at(2, 2), -0.5);
    EXPECT_EQ(values.at(3, 2), 6);
    EXPECT_EQ(minimum, -0.5);
    EXPECT_EQ(maximum, 40);

    // Too few numbers, text in the data, and a header that promises far more
    // cells than the file can hold all fail.
    const char* damaged[] = {
        "ncols 3\r\nnrows 2\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\nnodata_value -9\r\n1 2 3 4 5\r\n",
        "ncols 3\r\nnrows 2\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\nnodata_value -9\r\n1 2 x 4 5 6\r\n",
        "ncols 2000000000\r\nnrows 2000000000\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\nnodata_value -9\r\n1\r\n",
    };
    for (const char* text : damaged) {
        writeBytes(name, text);
        ASSERT_TRUE(ReadAsciiHeader(name, h)) << text;
        EXPECT_FALSE(ReadAsciiGridData(h, values, maximum, minimum)) << text;
    }
    // All cells NoData: minimum and maximum keep their values.
    writeBytes(name, "ncols 2\r\nnrows 1\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\nnodata_value -9\r\n-9 -9\r\n");
    ASSERT_TRUE(ReadAsciiHeader(name, h));
    maximum = 5;
    minimum = 4;
    ASSERT_TRUE(ReadAsciiGridData(h, values, maximum, minimum));
    EXPECT_EQ(maximum, 5);
    EXPECT_EQ(minimum, 4);
}

// Headers of five lines (no NODATA_value) and headers with tabs between key
// and value are read to their last cell, as GDAL reads them: before, the
// first row of cells was taken for the sixth header line and the grid ended
// early, and a tab made every key unknown.
TEST(AsciiGrid, HeadersOfFiveLinesOrWithTabsGiveEveryCellAsGdalReadsThem)
{
    QByteArray cells;
    std::vector<std::pair<int, int>> at;
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 4; ++c) {
            cells += QByteArray::number(r * 10 + c) + ".5 ";
            at.push_back({c - 1, r - 1});
        }
        cells += "\r\n";
    }
    struct Case {
        const char* name;
        QByteArray header;
        double noData;
        bool gdalReads; // GDAL knows no comment lines
    };
    const Case cases[] = {
        {"six lines", "ncols 4\r\nnrows 3\r\nxllcorner 100\r\nyllcorner 200\r\ncellsize 10\r\nNODATA_value -1\r\n", -1,
         true},
        {"five lines", "ncols 4\r\nnrows 3\r\nxllcorner 100\r\nyllcorner 200\r\ncellsize 10\r\n", -9999, true},
        {"tabs", "ncols\t4\r\nnrows\t3\r\nxllcorner\t100\r\nyllcorner\t200\r\ncellsize\t10\r\nNODATA_value\t-1\r\n", -1,
         true},
        {"tabs, five lines", "NCOLS\t\t4\r\nNROWS\t3\r\nXLLCORNER\t100\r\nYLLCORNER\t200\r\nCELLSIZE\t10\r\n", -9999,
         true},
        {"five lines after a comment", "/ diepte\r\nncols 4\r\nnrows 3\r\nxllcorner 100\r\nyllcorner 200\r\ncellsize 10\r\n",
         -9999, false},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = dir.path() + QStringLiteral("/g.asc");
        writeBytes(name, c.header + cells);
        TTopoHeaderExt h;
        ASSERT_TRUE(ReadAsciiHeader(name, h));
        EXPECT_EQ(h.nCols, 4);
        EXPECT_EQ(h.nRows, 3);
        EXPECT_EQ(h.Extent.xMin, 100);
        EXPECT_EQ(h.Extent.yMax, 230);
        EXPECT_EQ(h.Xdim, 10);
        EXPECT_EQ(h.NoData, c.noData);
        EXPECT_FALSE(AsciiGridEndsEarly(h)) << "the grid is whole";
        GridValues values;
        double maximum = 0, minimum = 0;
        ASSERT_TRUE(ReadAsciiGridData(h, values, maximum, minimum));
        for (int r = 1; r <= 3; ++r)
            for (int col = 1; col <= 4; ++col)
                EXPECT_EQ(values.at(col, r), r * 10 + col + 0.5) << col << "," << r;
        EXPECT_EQ(minimum, 11.5);
        EXPECT_EQ(maximum, 34.5);

        if (!c.gdalReads || !haveTool(kGdalInfo) || !haveTool(kGdalLocationInfo))
            continue;
        const auto gt = gdalGeoTransform(name);
        ASSERT_TRUE(gt);
        EXPECT_EQ(gt->originX, h.Extent.xMin);
        EXPECT_EQ(gt->originY, h.Extent.yMax);
        const auto gdal = gdalValues(name, at);
        ASSERT_TRUE(gdal) << "gdallocationinfo reads the grid";
        for (std::size_t i = 0; i < at.size(); ++i)
            EXPECT_EQ(values.at(at[i].first + 1, at[i].second + 1), (*gdal)[i]) << at[i].first << "," << at[i].second;
    }
}

// A first row that begins with a missing cell written "nan" (as numpy's
// savetxt writes one) is a row of cells, not one more header line: every
// cell is read from it on, the grid is whole. (GDAL's AAIGrid driver takes
// such a line for a header line and finds the file short.)
TEST(AsciiGrid, AFirstRowBeginningWithNanIsARowOfCells)
{
    const QByteArray five = "ncols 3\r\nnrows 2\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\n";
    const QByteArray cases[] = {five, five + "NODATA_value -9999\r\n"};
    QTemporaryDir dir;
    const QString name = dir.path() + QStringLiteral("/g.asc");
    for (const QByteArray& header : cases) {
        SCOPED_TRACE(header.constData());
        writeBytes(name, header + "nan 2 3\r\n4 nan 6\r\n");
        TTopoHeaderExt h;
        ASSERT_TRUE(ReadAsciiHeader(name, h));
        EXPECT_EQ(h.nCols, 3);
        EXPECT_EQ(h.nRows, 2);
        EXPECT_FALSE(AsciiGridEndsEarly(h)) << "the grid is whole";
        GridValues values;
        double maximum = 0, minimum = 0;
        ASSERT_TRUE(ReadAsciiGridData(h, values, maximum, minimum));
        EXPECT_TRUE(std::isnan(values.at(1, 1)));
        EXPECT_EQ(values.at(2, 1), 2);
        EXPECT_EQ(values.at(3, 1), 3);
        EXPECT_EQ(values.at(1, 2), 4);
        EXPECT_TRUE(std::isnan(values.at(2, 2)));
        EXPECT_EQ(values.at(3, 2), 6);
    }
}

TEST(AsciiGrid, AgreesWithGdalAAIGrid)
{
    if (!haveTool(kGdalTranslate) || !haveTool(kGdalLocationInfo) || !haveTool(kGdalInfo))
        GTEST_SKIP() << "GDAL tools are not installed";
    QTemporaryDir dir;
    const QString src = writeSourceGrid(dir.path(), 8, 5);
    // GDAL writes the grid again (LF line ends, its own number forms).
    const QString asc = dir.path() + QStringLiteral("/gdal.asc");
    ASSERT_TRUE(runTool(kGdalTranslate, {QStringLiteral("-q"), QStringLiteral("-of"), QStringLiteral("AAIGrid"),
                                         QStringLiteral("-ot"), QStringLiteral("Float32"), src, asc}));
    TTopoHeaderExt h;
    ASSERT_TRUE(ReadAsciiHeader(asc, h));
    const auto gt = gdalGeoTransform(asc);
    ASSERT_TRUE(gt);
    EXPECT_DOUBLE_EQ(gt->originX, h.Extent.xMin);
    EXPECT_DOUBLE_EQ(gt->originY, h.Extent.yMax);
    EXPECT_DOUBLE_EQ(gt->pixelX, h.Xdim);
    GridValues values;
    double maximum = 0, minimum = 0;
    ASSERT_TRUE(ReadAsciiGridData(h, values, maximum, minimum));
    for (int r = 1; r <= 5; r += 2)
        for (int c = 1; c <= 8; c += 3) {
            const auto gdal = gdalValue(asc, c - 1, r - 1);
            ASSERT_TRUE(gdal);
            EXPECT_DOUBLE_EQ(values.at(c, r), *gdal) << c << "," << r;
        }
    EXPECT_DOUBLE_EQ(minimum, 1 * 20 + 3 + 0.25);
    EXPECT_DOUBLE_EQ(maximum, 5 * 20 + 24 + 0.25);

    // The facade opens ASCII tiles; their cells are not read as binary.
    CTopoInfo info;
    info.setPath(asc);
    ASSERT_EQ(info.tileCount(), 1);
    EXPECT_EQ(info.tile(1).FileName, asc);
    EXPECT_EQ(info.GetCellData(1, 1, 1).toDouble(), h.NoData);
    CTopoInfo folder;
    folder.setPath(dir.path() + QStringLiteral("/.asc"));
    EXPECT_EQ(folder.tileCount(), 2);
}
