// The raster facade: path and the tile table, header dispatch, client
// extents, and cell, point, list and series reads and writes; point reads
// checked against gdallocationinfo.
#include "com/ClassRegistry.h"
#include "map/rasterinfo/TopoInfo.h"
#include "map/rasterinfo/tests/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace ovninfo;
using namespace rastertest;

namespace {

vb::Array<int32_t> longs(std::initializer_list<int32_t> v, int lower = 1)
{
    vb::Array<int32_t> a(lower, lower + int(v.size()) - 1);
    int i = lower;
    for (int32_t x : v)
        a[i++] = x;
    return a;
}

vb::Array<double> doubles(std::initializer_list<double> v, int lower = 1)
{
    vb::Array<double> a(lower, lower + int(v.size()) - 1);
    int i = lower;
    for (double x : v)
        a[i++] = x;
    return a;
}

} // namespace

TEST(TopoInfo, NewObject)
{
    auto object = com::ClassRegistry::instance().create(QStringLiteral("ovnInfo.CTopoInfo"));
    auto info = com::queryInterface<CTopoInfo>(object);
    ASSERT_TRUE(info);
    EXPECT_TRUE(com::supports(*info, CTopoInfo::IID_v2));
    EXPECT_TRUE(info->path().isEmpty());
    EXPECT_FALSE(info->TilesActive());
    EXPECT_FALSE(info->UseBinaryForAscii());
    EXPECT_EQ(info->binaryFileType(), binBil32);
    EXPECT_FALSE(info->AlignToLongBoundary());
    EXPECT_FALSE(info->ReturnValidMinMax());
    EXPECT_EQ(info->AreaWindow()->CurrentBand(), 1);
    EXPECT_EQ(info->AreaWindow()->CurrentBlock(), 1);
    EXPECT_EQ(info->AreaWindow()->parent(), info.get());
}

TEST(TopoInfo, PathOpensFilesAndFolders)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    makeGrid(d, QStringLiteral("a"), 3, 2, 0, 100);
    makeGrid(d, QStringLiteral("b"), 2, 2, 30, 100, 1, "dem");
    writeBytes(d + QStringLiteral("/c.HDR"), "NROWS 2\r\nNCOLS 2\r\nNBLOCKS 0\r\n"); // damaged: skipped

    CTopoInfo info;
    info.setPath(QStringLiteral("  ") + d + QStringLiteral("/a.bil "));
    EXPECT_EQ(info.path(), d);
    ASSERT_TRUE(info.TilesActive());
    ASSERT_EQ(info.tileCount(), 1);
    EXPECT_EQ(info.tile(1).FileName, d + QStringLiteral("/a.bil"));
    EXPECT_EQ(info.tile(1).nCols, 3);

    // Another file of the same folder is opened (not the previous grid kept).
    info.setPath(d + QStringLiteral("/b.dem"));
    ASSERT_EQ(info.tileCount(), 1);
    EXPECT_EQ(info.tile(1).FileName, d + QStringLiteral("/b.dem"));

    // The folder: every header that reads; the data file is .bil, else .dem.
    info.setPath(d + QLatin1Char('/'));
    EXPECT_EQ(info.path(), d);
    ASSERT_EQ(info.tileCount(), 2);
    EXPECT_EQ(info.tile(1).FileName, d + QStringLiteral("/a.bil"));
    EXPECT_EQ(info.tile(2).FileName, d + QStringLiteral("/b.dem"));

    // A missing file empties path and the tiles.
    info.setPath(d + QStringLiteral("/none.bil"));
    EXPECT_TRUE(info.path().isEmpty());
    EXPECT_FALSE(info.TilesActive());
    EXPECT_EQ(info.tileCount(), 0);

    // A folder name without its separator is taken as a file and fails.
    info.setPath(d);
    EXPECT_TRUE(info.path().isEmpty());

    // A file whose header is damaged keeps the folder, without tiles.
    writeBytes(d + QStringLiteral("/c.bil"), QByteArray(8, '\0'));
    info.setPath(d + QStringLiteral("/c.bil"));
    EXPECT_EQ(info.path(), d);
    EXPECT_FALSE(info.TilesActive());

    // A relative name is taken against the current folder.
    const QString old = QDir::currentPath();
    QDir::setCurrent(d);
    CTopoInfo relative;
    relative.setPath(QStringLiteral("a.bil"));
    QDir::setCurrent(old);
    ASSERT_EQ(relative.tileCount(), 1);
    EXPECT_EQ(QFileInfo(relative.tile(1).FileName).canonicalFilePath(),
              QFileInfo(d + QStringLiteral("/a.bil")).canonicalFilePath());
}

TEST(TopoInfo, HeaderDispatchAndClientExtent)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    makeGrid(d, QStringLiteral("g"), 4, 2, 1000, 2000);
    CTopoInfo info;
    TTopoHeaderExt ext;
    ASSERT_TRUE(info.GetHeaderInfoExt(d + QStringLiteral("/g"), ext));
    EXPECT_EQ(ext.nCols, 4);
    TTopoHeader h;
    h.nCols = 77;
    h.Layout = QStringLiteral("untouched");
    EXPECT_FALSE(info.GetHeaderInfo(d + QStringLiteral("/missing.bil"), h));
    EXPECT_EQ(h.nCols, 77);
    EXPECT_EQ(h.Layout, QLatin1String("untouched"));
    ASSERT_TRUE(info.GetHeaderInfo(d + QStringLiteral("/g.bil"), h));
    EXPECT_EQ(h.nCols, 4);
    EXPECT_EQ(h.Extent.xMin, 1000);
    EXPECT_EQ(h.Extent.yMin, 1980);

    info.setPath(d + QStringLiteral("/g.bil"));
    const QString name = QStringLiteral("  ") + (d + QStringLiteral("/G.BIL")).toUpper() + QLatin1Char(' ');
    EXPECT_FALSE(info.SetClientExtent(name, 0, 0, 0, 10));
    EXPECT_FALSE(info.SetClientExtent(name, 0, 10, 5, 4));
    EXPECT_FALSE(info.SetClientExtent(QStringLiteral(" "), 0, 10, 0, 10));
    EXPECT_FALSE(info.SetClientExtent(d + QStringLiteral("/other.bil"), 0, 10, 0, 10));
    ASSERT_TRUE(info.SetClientExtent(name, 0, 8, 0, 2));
    EXPECT_EQ(info.tile(1).Xdim, 2);
    EXPECT_EQ(info.tile(1).Ydim, 1);
    EXPECT_EQ(info.tile(1).Extent.xMax, 8);
    // Reads by map position follow the new placement.
    EXPECT_EQ(info.GetPointData(7.9, 0.1).toLong(), 1000 + 20 + 4);
}

TEST(TopoInfo, CellAndPointReads)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    // Two tiles side by side: a (x 0..30) and b (x 30..50), y 80..100.
    makeGrid(d, QStringLiteral("a"), 3, 2, 0, 100, 2);
    makeGrid(d, QStringLiteral("b"), 2, 2, 30, 100, 2);
    CTopoInfo info;
    info.setPath(d + QLatin1Char('/'));
    ASSERT_EQ(info.tileCount(), 2);

    EXPECT_EQ(info.GetCellData(0, 1, 1).toDouble(), -32768);
    EXPECT_EQ(info.GetCellData(1, 3, 1).toDouble(), -32768);
    EXPECT_EQ(info.GetCellData(1, 1, 99).toDouble(), 0);
    const vb::Variant cell = info.GetCellData(3, 2, 1);
    EXPECT_EQ(cell.type(), vb::VarType::Integer);
    EXPECT_EQ(cell.toLong(), 1023);

    struct Point {
        double x, y, value;
    };
    const Point points[] = {
        {0, 100, 1011},     // western and northern edges belong to the tile
        {29.99, 80.01, 1023},
        {30, 100, 1011},    // the eastern edge of a is the western edge of b
        {49.99, 85, 1022},
        {50, 90, 0},        // east of every tile
        {10, 80, 0},        // the southern edge is outside
        {-0.01, 90, 0},
    };
    for (const Point& p : points)
        EXPECT_EQ(info.GetPointData(p.x, p.y).toDouble(), p.value) << p.x << "," << p.y;

    // The window's band and block: out of range goes back to 1 for point
    // reads and stays for cell reads.
    info.AreaWindow()->setCurrentBlock(2);
    EXPECT_EQ(info.GetPointData(5, 95).toLong(), 2011);
    info.AreaWindow()->setCurrentBand(5);
    EXPECT_EQ(info.GetCellData(1, 1, 1).toDouble(), -32768); // band 5 passed to the reader
    EXPECT_EQ(info.AreaWindow()->CurrentBand(), 5);
    EXPECT_EQ(info.GetPointData(5, 95).toLong(), 2011);
    EXPECT_EQ(info.AreaWindow()->CurrentBand(), 1);
    info.AreaWindow()->setCurrentBlock(1);

    // Series through the blocks.
    int32_t n = -1;
    vb::Array<vb::Variant> series;
    EXPECT_FALSE(info.GetCellBlockSeries(1, 1, 0, n, series));
    EXPECT_EQ(n, -1);
    EXPECT_FALSE(series.isDimensioned());
    ASSERT_TRUE(info.GetCellBlockSeries(2, 1, 1, n, series, true, 2));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(series[1].toLong(), 1012);
    EXPECT_EQ(series[2].toLong(), 2012);
    ASSERT_TRUE(info.GetPointBlockSeries(25, 81, 1, n, series));
    EXPECT_EQ(series[2].toLong(), 2023);
    EXPECT_FALSE(info.GetPointBlockSeries(60, 81, 1, n, series));
}

TEST(TopoInfo, ListReadsAndWrites)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    makeGrid(d, QStringLiteral("a"), 3, 2, 0, 100);
    makeGrid(d, QStringLiteral("b"), 2, 2, 30, 100);
    CTopoInfo info;
    info.setPath(d + QLatin1Char('/'));

    vb::Array<double> values = doubles({-1});
    EXPECT_TRUE(info.GetCellsData(longs({1, 0, 3, 2}), longs({1, 1, 2, 9}), values));
    EXPECT_EQ(values.LBound(), 1);
    EXPECT_EQ(values[1], 1011);
    EXPECT_EQ(values[2], -32768);
    EXPECT_EQ(values[3], 1023);
    EXPECT_EQ(values[4], -32768);
    ASSERT_TRUE(info.GetCellsData(longs({1, 0, 3, 2}), longs({1, 1, 2, 2}), values, 1, 3, 4));
    EXPECT_EQ(values.LBound(), 3);
    EXPECT_EQ(values[4], 1022);
    values = doubles({7});
    EXPECT_FALSE(info.GetCellsData(longs({1, 2}), longs({1, 2}), values, 1, 2, 1));
    EXPECT_FALSE(info.GetCellsData(longs({1, 2}), longs({1}), values, 1, 1, 2));
    EXPECT_EQ(values[1], 7);

    // Writing: cells outside the grid are passed over; Values too short fails.
    EXPECT_FALSE(info.SetCellsData(longs({1, 2}), longs({1, 1}), doubles({5}), 2));
    ASSERT_TRUE(info.SetCellsData(longs({1, 2, 5}), longs({1, 1, 1}), doubles({-5.5, 4.5, 9}), 2));
    EXPECT_EQ(info.GetCellData(1, 1, 2).toLong(), -6);
    EXPECT_EQ(info.GetCellData(2, 1, 2).toLong(), 4);

    // Points: all read from the first point's tile.
    vb::Array<double> out;
    EXPECT_FALSE(info.GetPointsData(doubles({1, 2, 3, 4, 5}), doubles({1, 2, 3, 4, 5}, 0), out));
    EXPECT_FALSE(info.GetPointsData(doubles({99}), doubles({90}), out));
    ASSERT_TRUE(info.GetPointsData(doubles({5, 25, 35}, 0), doubles({95, 85, 95}, 0), out));
    EXPECT_EQ(out.LBound(), 0);
    EXPECT_EQ(out[0], 1011);
    EXPECT_EQ(out[1], 1023);
    EXPECT_EQ(out[2], -32768);
}

TEST(TopoInfo, PointsAgreeWithGdallocationinfo)
{
    if (!haveTool(kGdalTranslate) || !haveTool(kGdalLocationInfo))
        GTEST_SKIP() << "GDAL tools are not installed";
    QTemporaryDir dir;
    const QString src = writeSourceGrid(dir.path(), 9, 6);
    const QString bil = dir.path() + QStringLiteral("/f.bil");
    ASSERT_TRUE(runTool(kGdalTranslate, {QStringLiteral("-q"), QStringLiteral("-of"), QStringLiteral("EHdr"),
                                         QStringLiteral("-ot"), QStringLiteral("Float32"), src, bil}));
    CTopoInfo info;
    info.setPath(bil);
    ASSERT_EQ(info.tileCount(), 1);
    for (const auto& [x, y] : {std::pair{1000.0, 2060.0}, {1089.9, 2000.1}, {1044.5, 2031.25}, {1010.0, 2050.0}}) {
        const auto gdal = gdalValueAt(bil, x, y);
        ASSERT_TRUE(gdal);
        EXPECT_DOUBLE_EQ(info.GetPointData(x, y).toDouble(), *gdal) << x << "," << y;
    }
}
