// Read comparison: the settings object, when a comparison is in force, the
// value and area kernels, and compared cell, series and area reads.
#include "com/ClassRegistry.h"
#include "map/rasterinfo/Compare.h"
#include "map/rasterinfo/TopoInfo.h"
#include "map/rasterinfo/tests/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace ovninfo;
using namespace rastertest;

namespace {

// An 8-bit BIL of 3 columns, 1 row, 2 bands: band 1 = 10 4 0, band 2 = 4 10 7.
QString twoBandBytes(const QString& dir)
{
    writeBytes(dir + QStringLiteral("/b.hdr"), "NROWS 1\r\nNCOLS 3\r\nNBANDS 2\r\nNBITS 8\r\nNODATA 0\r\n"
                                               "ULXMAP 0.5\r\nULYMAP 0.5\r\n");
    writeBytes(dir + QStringLiteral("/b.bil"), QByteArray("\x0a\x04\x00\x04\x0a\x07", 6));
    return dir + QStringLiteral("/b.bil");
}

} // namespace

TEST(Compare, ValueKernels)
{
    EXPECT_EQ(CompareByteValue(10, 4, 0, 0), 6);
    EXPECT_THROW(CompareByteValue(4, 10, 0, 0), vb::Error);
    EXPECT_EQ(CompareByteValue(0, 10, 0, 0), 0); // NoData stays NoData
    EXPECT_EQ(CompareIntegerValue(300, -200, -9999, 0), 500.0f);
    EXPECT_THROW(CompareIntegerValue(-32768, 1, -9999, 0), vb::Error);
    EXPECT_EQ(CompareIntegerValue(-9999, 1, -9999, 0), -9999.0f);
    EXPECT_EQ(CompareSingleValue(1.5f, -9999.f, -9999.f, 0), -9999.f);
    EXPECT_EQ(CompareSingleValue(1.5f, 0.25f, -9999.f, 77), 1.25f); // the option changes nothing
    EXPECT_EQ(CompareDoubleValue(0.1, 0.3, -1, 0), 0.1 - 0.3);
}

TEST(Compare, ActiveOnlyWithinTheFile)
{
    TTopoHeaderExt h;
    h.nBands = 2;
    h.nBlocks = 3;
    CCompare c;
    int32_t band = 0, block = 0;
    EXPECT_FALSE(CompareActive(h, &c, 1, 1, band, block));
    EXPECT_FALSE(CompareActive(h, nullptr, 1, 1, band, block));
    c.setEnabled(true);
    ASSERT_TRUE(CompareActive(h, &c, 2, 3, band, block)); // 0 and 0: the band and block read
    EXPECT_EQ(band, 2);
    EXPECT_EQ(block, 3);
    c.setBand(3);
    EXPECT_FALSE(CompareActive(h, &c, 1, 1, band, block));
    c.setBand(1);
    c.setBlock(4);
    EXPECT_FALSE(CompareActive(h, &c, 1, 1, band, block));
}

TEST(Compare, CellSeriesAndAreaReads)
{
    QTemporaryDir dir;
    const QString bil = twoBandBytes(dir.path());
    auto object = com::ClassRegistry::instance().create(QStringLiteral("ovnInfo.CTopoInfo"));
    auto info = com::queryInterface<CTopoInfo>(object);
    ASSERT_TRUE(info);
    info->setPath(bil);
    ASSERT_EQ(info->Compare()->parent(), info.get());
    info->Compare()->setEnabled(true);
    info->Compare()->setBand(2);

    // Band 1 minus band 2, as a 16-bit Integer; an overflow fails the read.
    const vb::Variant v = info->GetCellData(1, 1, 1);
    EXPECT_EQ(v.toDouble(), 6);
    EXPECT_EQ(v.toInteger(), 6);
    EXPECT_FALSE(v.isString());
    EXPECT_EQ(info->GetCellData(2, 1, 1).toDouble(), 0); // 4 - 10: NoData
    int32_t n = 0;
    vb::Array<vb::Variant> series;
    ASSERT_TRUE(info->GetCellBlockSeries(1, 1, 1, n, series));
    EXPECT_EQ(series[1].toDouble(), 6);

    // The area: 3 columns padded to 4 16-bit cells; the overflow cell and
    // the NoData cell hold NoData, the padding 0.
    info->setAlignToLongBoundary(true);
    CAreaWindow& w = *info->AreaWindow();
    w.setLeft(0);
    w.setTop(1);
    w.setRight(2.9);
    w.setBottom(0.1);
    AreaData area;
    vb::Variant hi, lo;
    ASSERT_TRUE(info->GetAreaData(area, hi, lo));
    const auto& a = std::get<AreaArray<int16_t>>(area);
    ASSERT_EQ(a.lastCol, 4);
    EXPECT_EQ(a.at(1, 1), 6);
    EXPECT_EQ(a.at(2, 1), 0);
    EXPECT_EQ(a.at(3, 1), 0);

    // Compared with itself every valid cell is 0; a band beyond the file
    // gives plain values.
    info->Compare()->setBand(0);
    EXPECT_EQ(info->GetCellData(2, 1, 1).toDouble(), 0);
    info->Compare()->setBand(3);
    EXPECT_EQ(info->GetCellData(2, 1, 1).toDouble(), 4);
}

TEST(Compare, FloatAreasInPlace)
{
    AreaArray<float> a, b;
    a.firstCol = b.firstCol = 1;
    a.lastCol = b.lastCol = 2;
    a.firstRow = b.firstRow = 1;
    a.lastRow = b.lastRow = 1;
    a.cells = {5.5f, -1.f};
    b.cells = {0.5f, 3.f};
    CompareSingleArea(a, b, TRectLong{1, 1, 2, 1}, -1.f, 0);
    EXPECT_EQ(a.cells[0], 5.f);
    EXPECT_EQ(a.cells[1], -1.f);
}

TEST(Compare, BlocksOfSixteenBitGridsAsFloats)
{
    QTemporaryDir dir;
    makeGrid(dir.path(), QStringLiteral("g"), 3, 2, 0, 20, 2); // value = block * 1000 + row * 10 + column
    CTopoInfo info;
    info.setPath(dir.path() + QStringLiteral("/g.bil"));
    info.AreaWindow()->setCurrentBlock(2);
    info.Compare()->setEnabled(true);
    info.Compare()->setBlock(1);
    CAreaWindow& w = *info.AreaWindow();
    w.setLeft(0);
    w.setTop(20);
    w.setRight(29);
    w.setBottom(1);
    AreaData area;
    vb::Variant hi, lo;
    info.setReturnValidMinMax(true);
    ASSERT_TRUE(info.GetAreaData(area, hi, lo));
    const auto& a = std::get<AreaArray<float>>(area);
    EXPECT_EQ(a.at(1, 1), 1000.f);
    EXPECT_EQ(a.at(3, 2), 1000.f);
    // The extremes are those of the values read, not of the differences.
    EXPECT_EQ(lo.toDouble(), 2011);
    EXPECT_EQ(hi.toDouble(), 2023);
    vb::Array<double> x(1, 2), y(1, 2), values;
    x[1] = 5;
    y[1] = 15;
    x[2] = 25;
    y[2] = 5;
    ASSERT_TRUE(info.GetPointsData(x, y, values));
    EXPECT_EQ(values[1], 1000);
    EXPECT_EQ(values[2], 1000);
    // A series compares every block with the compared band of that block.
    int32_t n = 0;
    vb::Array<vb::Variant> series;
    ASSERT_TRUE(info.GetCellBlockSeries(2, 2, 1, n, series));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(series[2].toDouble(), 0);
}
