// LAN/GIS headers: hand-made headers and files written by GDAL's LAN driver.
#include "map/rasterinfo/LanFile.h"
#include "map/rasterinfo/TopoInfo.h"
#include "map/rasterinfo/tests/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtEndian>

using namespace ovninfo;
using namespace rastertest;

namespace {

// Builds a 128-byte header in memory, with the fields this test sets at fixed offsets and zeros
// elsewhere.
QByteArray lanHeader(int16_t pixelType, int16_t bands, int32_t cols, int32_t rows, float x, float y, float w, float h)
{
    QByteArray b(128, '\0');
    b.replace(0, 6, "XYZ123");
    // The parameter's type decides how many bytes are written: two for the int16_t fields, four
    // for the int32_t and float ones. Changing a type would overwrite neighbouring bytes.
    qToLittleEndian(pixelType, b.data() + 6);
    qToLittleEndian(bands, b.data() + 8);
    qToLittleEndian(cols, b.data() + 16);
    qToLittleEndian(rows, b.data() + 20);
    qToLittleEndian(x, b.data() + 112);
    qToLittleEndian(y, b.data() + 116);
    qToLittleEndian(w, b.data() + 120);
    qToLittleEndian(h, b.data() + 124);
    return b;
}

} // namespace

TEST(LanFile, HeaderCases)
{
    struct Case {
        int16_t pixelType, bands;
        int32_t cols;
        int bits, bandRow, totalRow;
        double noData;
    };
    // Row sizes follow from the bits per cell. Type 2 has 16 bits: 100 columns take 200 bytes per
    // band, 600 for three bands. Type 1 has 4 bits: 5 columns are 20 bits, rounded up to 3 bytes.
    const Case cases[] = {
        {2, 3, 100, 16, 200, 600, -9999},
        {0, 1, 7, 8, 7, 7, 0},
        {7, 1, 7, 8, 7, 7, 0},
        {1, 1, 5, 4, 3, 3, 0},
    };
    QTemporaryDir dir;
    const QString name = dir.path() + QStringLiteral("/x.lan");
    for (const Case& c : cases) {
        writeBytes(name, lanHeader(c.pixelType, c.bands, c.cols, 10, 1000, 5000, 30, 30));
        TTopoHeaderExt h;
        ASSERT_TRUE(ReadLanHeader(name, h, QStringLiteral("lan")));
        EXPECT_EQ(h.nBits, c.bits);
        EXPECT_EQ(h.nBands, c.bands);
        EXPECT_EQ(h.BandRowBytes, c.bandRow);
        EXPECT_EQ(h.TotalRowBytes, c.totalRow);
        EXPECT_EQ(h.NoData, c.noData);
        EXPECT_EQ(h.SkipBytes, 128);
        EXPECT_EQ(h.Layout, QLatin1String("BIL"));
    }
    writeBytes(name, lanHeader(0, 1, 20, 10, 1000, 5000, 30, 30));
    TTopoHeaderExt h;
    ASSERT_TRUE(ReadLanHeader(name, h, QStringLiteral("lan")));
    // The header's position is the centre of the upper-left cell, the extent is the outer edge.
    // With cells of 30, xMin is 1000 - 15 = 985 and xMax 985 + 20 * 30 = 1585; yMax is 5015 and
    // yMin 5015 - 10 * 30 = 4715.
    EXPECT_EQ(h.Extent.xMin, 985);
    EXPECT_EQ(h.Extent.yMin, 4715);
    EXPECT_EQ(h.Extent.xMax, 1585);
    EXPECT_EQ(h.Extent.yMax, 5015);

    // Damaged headers: short, no bands, negative sizes, row sizes too big.
    const QByteArray damaged[] = {
        lanHeader(0, 1, 20, 10, 0, 0, 1, 1).left(100),
        lanHeader(0, 0, 20, 10, 0, 0, 1, 1),
        lanHeader(0, 1, -20, 10, 0, 0, 1, 1),
        lanHeader(0, 1, 20, -10, 0, 0, 1, 1),
        lanHeader(2, 30000, 2000000000, 1, 0, 0, 1, 1),
    };
    // The last header asks for 2000000000 columns of 2 bytes in 30000 bands, a row size far beyond
    // 32 bits, and has to be refused instead of wrapping round.
    for (const QByteArray& bytes : damaged) {
        writeBytes(name, bytes);
        EXPECT_FALSE(ReadLanHeader(name, h, QStringLiteral("lan")));
    }
    EXPECT_FALSE(ReadLanHeader(QString(), h, QString()));
}

TEST(LanFile, AgreesWithGdalLan)
{
    if (!haveTool(kGdalTranslate) || !haveTool(kGdalLocationInfo) || !haveTool(kGdalInfo))
        GTEST_SKIP() << "GDAL tools are not installed";
    QTemporaryDir dir;
    const QString src = writeSourceGrid(dir.path(), 6, 4);
    const QString lan = dir.path() + QStringLiteral("/g.lan");
    // Int16 drops the 0.25 that the source values carry, so the cells are compared below with what
    // GDAL reads from the same LAN file, not with the source formula.
    ASSERT_TRUE(runTool(kGdalTranslate, {QStringLiteral("-q"), QStringLiteral("-of"), QStringLiteral("LAN"),
                                         QStringLiteral("-ot"), QStringLiteral("Int16"), src, lan}));
    CTopoInfo info;
    info.setPath(lan);
    ASSERT_EQ(info.tileCount(), 1);
    const TTopoHeaderExt& h = info.tile(1);
    EXPECT_EQ(h.nBits, 16);
    const auto gt = gdalGeoTransform(lan);
    ASSERT_TRUE(gt);
    // GDAL's origin is the outer upper-left corner, which is xMin and yMax of the extent.
    EXPECT_DOUBLE_EQ(gt->originX, h.Extent.xMin);
    EXPECT_DOUBLE_EQ(gt->originY, h.Extent.yMax);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 6; c += 5) {
            // GDAL counts pixels and lines from 0, GetCellData from 1. The step of 5 visits
            // columns 1 and 6, the first and the last.
            const auto gdal = gdalValue(lan, c - 1, r - 1);
            ASSERT_TRUE(gdal);
            EXPECT_EQ(info.GetCellData(c, r, 1).toDouble(), *gdal) << c << "," << r;
        }
}
