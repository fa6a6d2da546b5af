// Float grids we write, read by GDAL: every writer of 32- and 64-bit cells
// (conversions, block means, binary copies of ASCII grids, area saves) gives
// a header that GDAL takes for floating point, and `gdalinfo -stats` agrees
// with our own statistics of the file (its .stx, or our read of its cells).
#include "map/rasterinfo/AreaWindow.h"
#include "map/rasterinfo/BilHeader.h"
#include "map/rasterinfo/Convert.h"
#include "map/rasterinfo/StatisticsFile.h"
#include "map/rasterinfo/TopoInfo.h"
#include "map/rasterinfo/tests/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>

using namespace ovninfo;
using namespace rastertest;

namespace {

struct GdalBand {
    QString type;
    double minimum = 0, maximum = 0;
};

// Band 1 as `gdalinfo -stats -json` describes it.
std::optional<GdalBand> gdalBand(const QString& file)
{
    const auto out = runTool(kGdalInfo, {QStringLiteral("-stats"), QStringLiteral("-json"), file});
    if (!out) return std::nullopt;
    const QJsonArray bands = QJsonDocument::fromJson(out->toUtf8()).object().value(QStringLiteral("bands")).toArray();
    if (bands.isEmpty()) return std::nullopt;
    const QJsonObject b = bands.first().toObject();
    return GdalBand{b.value(QStringLiteral("type")).toString(), b.value(QStringLiteral("minimum")).toDouble(),
                    b.value(QStringLiteral("maximum")).toDouble()};
}

QString sibling(const QString& file, const char* extension)
{
    return file.left(file.lastIndexOf(QLatin1Char('.')) + 1) + QLatin1String(extension);
}

// The smallest and largest cell other than NoData, read by us.
std::pair<double, double> ourRange(const QString& file)
{
    TTopoHeaderExt h;
    EXPECT_TRUE(ReadBilHeader(sibling(file, "hdr"), h, file.mid(file.lastIndexOf(QLatin1Char('.')) + 1)));
    h.FileName = file;
    std::vector<double> cells = bandCells(h);
    cells.erase(std::remove(cells.begin(), cells.end(), h.NoData), cells.end());
    const auto [lo, hi] = std::minmax_element(cells.begin(), cells.end());
    return {*lo, *hi};
}

} // namespace

TEST(GdalStatistics, FloatGridsWeWriteReadAsFloats)
{
    if (!haveTool(kGdalInfo)) GTEST_SKIP() << "gdalinfo is not installed";
    QTemporaryDir dir;
    const QString d = dir.path();
    // A 6 x 4 float grid with fractions, negative values and NoData; an
    // ASCII grid; a 16-bit tile for the area save.
    QByteArray floats;
    for (int i = 0; i < 24; ++i) {
        const float v = i == 7 ? -9999.0f : float(i) * 1.375f - 11.25f;
        floats += QByteArray(reinterpret_cast<const char*>(&v), 4);
    }
    writeBytes(d + "/f.bil", floats);
    writeBytes(d + "/f.hdr", "NROWS 4\r\nNCOLS 6\r\nNBITS 32\r\nNODATA -9999\r\nULXMAP 5\r\nULYMAP 35\r\n"
                             "XDIM 10\r\nYDIM 10\r\n");
    const QString asc = writeSourceGrid(d, 5, 3);
    makeGrid(d, QStringLiteral("g"), 6, 4, 0, 40);

    const TRectLong whole{0, 0, 0, 0};
    struct Case {
        const char* what;
        QString file;
        const char* type;
        bool withStx;
        bool gdalMayRefuse = false; // GDAL 3.6's EHdr reader has no 64-bit cells
    };
    std::vector<Case> cases;
    ASSERT_TRUE(ConvertGridFile(d + "/f.bil", d + "/c32.bil", 32, whole));
    cases.push_back({"conversion to 32 bits", d + "/c32.bil", "Float32", true});
    ASSERT_TRUE(ConvertGridFile(d + "/f.bil", d + "/c64.bil", 64, whole));
    cases.push_back({"conversion to 64 bits", d + "/c64.bil", "Float64", true, true});
    ASSERT_TRUE(ConvertGridFile(d + "/f.bil", d + "/mean.bil", 32, whole, 2));
    cases.push_back({"block mean", d + "/mean.bil", "Float32", true});
    ASSERT_TRUE(ConvertGridFile(asc, d + "/copy.bil", 32, whole));
    cases.push_back({"binary copy of an ASCII grid", d + "/copy.bil", "Float32", true});
    CTopoInfo info;
    info.setPath(d + "/g.bil");
    CAreaWindow& w = *info.AreaWindow();
    w.setLeft(15), w.setTop(35), w.setRight(45), w.setBottom(15);
    ASSERT_TRUE(info.SaveAreaData(d + "/area.flt", 3));
    cases.push_back({"area save", d + "/area.flt", "Float32", false});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(readBytes(sibling(c.file, "hdr")).contains("PIXELTYPE FLOAT\r\n"));
        const auto [lo, hi] = ourRange(c.file);
        if (c.withStx) {
            TTopoStatistics s;
            ASSERT_TRUE(CStatisticsFile().GetStatisticsFile(sibling(c.file, "stx"), s));
            EXPECT_DOUBLE_EQ(s.Minimum, lo);
            EXPECT_DOUBLE_EQ(s.Maximum, hi);
        }
        const auto gdal = gdalBand(c.file);
        if (!gdal && c.gdalMayRefuse) continue;
        ASSERT_TRUE(gdal) << "gdalinfo failed";
        EXPECT_EQ(gdal->type, QLatin1String(c.type));
        // gdalinfo gives the statistics with three decimals.
        EXPECT_NEAR(gdal->minimum, lo, 1e-3);
        EXPECT_NEAR(gdal->maximum, hi, 1e-3);
    }
    // Integer cells stay integers.
    ASSERT_TRUE(ConvertGridFile(d + "/g.bil", d + "/i16.bil", 16, whole));
    EXPECT_FALSE(readBytes(d + "/i16.hdr").contains("PIXELTYPE"));
    const auto ints = gdalBand(d + "/i16.bil");
    ASSERT_TRUE(ints);
    EXPECT_EQ(ints->type, QLatin1String("Int16"));
}
