// Hill shading: the default settings' factors and worked cells, borders,
// the sun's direction, padding, no-data and missing cells, narrow windows,
// and the single and double workers side by side, the single workers' bounds
// rounded to single precision.
#include "map/gridrender/HillShade.h"
#include "map/gridrender/Shade.h"
#include "map/gridrender/tests/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

using namespace ovngrid;
using rendertest::valuesOf;

namespace {

// The shade levels of a whole array's window with the given settings.
struct ShadeRun {
    QByteArray image;
    int32_t flat = -1;
    int32_t rowBytes = 0;
    int32_t c0 = 0, r0 = 0;
    int at(int c, int r) const { return uint8_t(image[(r - r0) * rowBytes + (c - c0)]); }
};

ShadeRun shadeOf(const ovninfo::AreaData& values, int c0, int c1, int r0, int r1, const CShade& shade,
                 const CDataProperties& props, bool pad = false, int32_t colourClasses = 128)
{
    ShadeRun run;
    ComputeHillShade(values, run.image, c0, c1, r0, r1, colourClasses, shade, props, pad, run.flat);
    run.rowBytes = pad ? (c1 - c0 + 1 + 3) / 4 * 4 : c1 - c0 + 1;
    run.c0 = c0;
    run.r0 = r0;
    return run;
}

// Settings with the defaults, n = 128 levels whatever the colours.
std::shared_ptr<CShade> defaultShade()
{
    auto s = std::make_shared<CShade>();
    s->setCombineOption(shShadeAndColors);
    return s;
}

std::shared_ptr<CDataProperties> plainClasses()
{
    auto p = std::make_shared<CDataProperties>();
    p->NoDataValue()->setEnabled(false);
    return p;
}

} // namespace

TEST(HillShade, DefaultFactorsAndFlatSurfaces)
{
    const TShadeFactors f = ShadeFactors(128, 30, 315, 0.001);
    EXPECT_NEAR(f.Mid, 45.2548, 1e-4);
    EXPECT_NEAR(f.Kx, 0.0716594, 1e-7);
    EXPECT_NEAR(f.Ky, 0.0716594, 1e-7);
    EXPECT_EQ(f.Lowest, 1.0);
    EXPECT_EQ(f.Highest, 128.0);
    EXPECT_DOUBLE_EQ(DegreesToRadians(180), 3.14159265358979);

    // A flat window of 5 x 3 cells: 45 everywhere, flat index 45 with the
    // automatic and the default reference altitude alike.
    const auto flat = valuesOf<float>(1, 5, 1, 3, [](int, int) { return 12.5; });
    auto shade = defaultShade();
    auto props = plainClasses();
    for (bool automatic : {false, true}) {
        shade->setMidShadeIndexAutomatic(automatic);
        const ShadeRun run = shadeOf(flat, 1, 5, 1, 3, *shade, *props);
        EXPECT_EQ(run.flat, 45);
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 5; ++c) EXPECT_EQ(run.at(c, r), 45) << c << "," << r;
    }
    // Altitude 90: no slope counts; altitude 0: a flat cell is level 1.
    shade->setAltitude(90);
    const auto slope = valuesOf<double>(1, 4, 1, 3, [](int c, int r) { return 300.0 * c - 70.0 * r; });
    ShadeRun run = shadeOf(slope, 1, 4, 1, 3, *shade, *props);
    EXPECT_EQ(run.at(2, 2), int(std::nearbyint(128 / std::sqrt(2.0))));
    shade->setAltitude(0);
    run = shadeOf(flat, 1, 5, 1, 3, *shade, *props);
    EXPECT_EQ(run.at(3, 2), 1);
}

TEST(HillShade, WorkedCellsWithTheDefaultSettings)
{
    // The inner cell (2, 2) of 3 x 3 windows: next minus previous column
    // dx, next minus previous row dy.
    struct Case {
        double dx, dy;
        int expected;
    };
    const Case cases[] = {{1000, 0, 117}, {-1000, 0, 1}, {100, 100, 60}, {2000, 0, 128}, {0, 0, 45}};
    auto shade = defaultShade();
    auto props = plainClasses();
    for (const Case& k : cases) {
        const auto v = valuesOf<double>(1, 3, 1, 3, [&](int c, int r) {
            if (r == 2 && c == 3) return k.dx;
            if (c == 2 && r == 3) return k.dy;
            return 0.0;
        });
        EXPECT_EQ(shadeOf(v, 1, 3, 1, 3, *shade, *props).at(2, 2), k.expected) << k.dx << "," << k.dy;
    }
    // Border cells: one-sided differences. Rows 0, 500, 1000: the first
    // column is 500 below its next, the last 500 above its previous: 81.
    const auto ramp = valuesOf<int16_t>(1, 3, 1, 4, [](int c, int) { return 500.0 * (c - 1); });
    const ShadeRun run = shadeOf(ramp, 1, 3, 1, 4, *shade, *props);
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(run.at(1, r), 81) << r;
        EXPECT_EQ(run.at(3, r), 81) << r;
    }
    EXPECT_EQ(run.at(2, 2), 117);
    // A cell of the first row takes the next column over one cell: 81.
    EXPECT_EQ(run.at(2, 1), 81);
}

TEST(HillShade, TheSunsDirection)
{
    // A surface rising towards the next column is lighter than flat with
    // the sun in the west (270) and darker with the sun in the east (90); a
    // surface rising towards the next row is lighter with the sun in the
    // north (0), the rows growing southwards.
    auto shade = defaultShade();
    auto props = plainClasses();
    const auto east = valuesOf<double>(1, 4, 1, 3, [](int c, int) { return 100.0 * c; });
    const auto south = valuesOf<double>(1, 4, 1, 3, [](int, int r) { return 100.0 * r; });
    struct Case {
        int azimuth;
        const ovninfo::AreaData* values;
        bool lighter;
    };
    const Case cases[] = {{270, &east, true}, {90, &east, false}, {0, &south, true}, {180, &south, false}};
    for (const Case& k : cases) {
        shade->setAzimuth(k.azimuth);
        const ShadeRun run = shadeOf(*k.values, 1, 4, 1, 3, *shade, *props);
        if (k.lighter) EXPECT_GT(run.at(2, 2), 45) << k.azimuth;
        else EXPECT_LT(run.at(2, 2), 45) << k.azimuth;
    }
}

TEST(HillShade, PaddingSmallAndNarrowWindows)
{
    auto shade = defaultShade();
    auto props = plainClasses();
    // Five columns padded to rows of 8 bytes, the last 3 left 0.
    const auto v = valuesOf<double>(1, 5, 1, 2, [](int c, int r) { return 10.0 * c + r; });
    ShadeRun run = shadeOf(v, 1, 5, 1, 2, *shade, *props, true);
    ASSERT_EQ(run.image.size(), 16);
    for (int r = 0; r < 2; ++r)
        for (int i = 5; i < 8; ++i) EXPECT_EQ(run.image[r * 8 + i], 0);
    for (int c = 1; c <= 5; ++c) EXPECT_GT(run.at(c, 1), 0);
    // A window of 2 x 2 cells shades all four with one-sided differences.
    run = shadeOf(v, 2, 3, 1, 2, *shade, *props);
    for (int c = 2; c <= 3; ++c)
        for (int r = 1; r <= 2; ++r) EXPECT_GT(run.at(c, r), 0);
    // One column or one row has no neighbour along an axis: all cells 0.
    run = shadeOf(v, 3, 3, 1, 2, *shade, *props);
    EXPECT_EQ(run.image, QByteArray(2, '\0'));
    run = shadeOf(v, 1, 5, 2, 2, *shade, *props, true);
    EXPECT_EQ(run.image, QByteArray(8, '\0'));
    // A window outside the array is refused.
    QByteArray image;
    int32_t flat = 0;
    EXPECT_THROW(ComputeHillShade(v, image, 1, 6, 1, 2, 128, *shade, *props, false, flat), vb::Error);
}

TEST(HillShade, NoDataAndMissingCells)
{
    auto shade = defaultShade();
    auto props = std::make_shared<CDataProperties>();
    props->NoDataValue()->setEnabled(true);
    props->NoDataValue()->setMin(0);
    props->NoDataValue()->setMax(0);
    // Column 2 holds no data in rows 1..4 except row 3; the grid is 5 x 4.
    const auto v = valuesOf<double>(1, 5, 1, 4, [](int c, int r) {
        if (c == 2 && r != 3) return 0.0;
        return 500.0 * c + 50.0 * r;
    });
    const ShadeRun run = shadeOf(v, 1, 5, 1, 4, *shade, *props);
    // No-data cells keep 0.
    EXPECT_EQ(run.at(2, 1), 0);
    EXPECT_EQ(run.at(2, 4), 0);
    // Both column neighbours of (1, 1) and (3, 2)? (1, 1) has only the next
    // column, which is no data, and no previous one: 0.
    EXPECT_EQ(run.at(1, 1), 0);
    // (3, 2): previous column no data, so dx = next - v over one cell (500),
    // dy central is not allowed either: one-sided next row (50).
    const TShadeFactors f = ShadeFactors(128, 30, 315, 0.001);
    EXPECT_EQ(run.at(3, 2), int(std::nearbyint(500 * f.Kx + f.Mid + 50 * f.Ky)));
    // (4, 2): all four neighbours usable, central differences over two cells.
    EXPECT_EQ(run.at(4, 2), int(std::nearbyint(1000 * f.Kx + f.Mid + 100 * f.Ky)));
    // The cell (2, 3) between no-data cells above and below: one-sided rows
    // are impossible, so it keeps 0.
    EXPECT_EQ(run.at(2, 3), 0);

    // A missing value counts only with no data enabled, and only on the
    // cell itself.
    props->MissingValue()->setEnabled(true);
    props->MissingValue()->setMin(1550);
    props->MissingValue()->setMax(1550); // cell (3, 1)
    const ShadeRun withMissing = shadeOf(v, 1, 5, 1, 4, *shade, *props);
    EXPECT_EQ(withMissing.at(3, 1), 0);
    EXPECT_EQ(withMissing.at(4, 1), run.at(4, 1)); // its neighbour still uses it
    props->NoDataValue()->setEnabled(false);
    const ShadeRun missingAlone = shadeOf(v, 1, 5, 1, 4, *shade, *props);
    EXPECT_NE(missingAlone.at(3, 1), 0);
}

TEST(HillShade, SingleAndDoubleWorkersAgree)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> height(-50, 250);
    std::vector<float> cells(9 * 6);
    for (float& h : cells) h = height(random);
    const auto single = valuesOf<float>(1, 9, 1, 6, [&](int c, int r) { return cells[size_t((r - 1) * 9 + c - 1)]; });
    const TShadeFactors f = ShadeFactors(128, 40, 300, 0.02);
    const TShadeWindow w{1, 9, 1, 6, 12};
    QByteArray a(12 * 6, '\0'), b(12 * 6, '\0');
    ShadeGrid(single, a, w, f);
    ShadeGridSingle(single, b, w, f);
    EXPECT_EQ(a, b);
    // The single workers compare no data in single precision: a bound
    // given as the double -9999.9 matches a cell stored as a single.
    const auto stored = valuesOf<float>(1, 3, 1, 3, [](int c, int r) { return c == 2 && r == 2 ? -9999.9 : 10.0 * c; });
    CDataValue noData;
    noData.setMin(-9999.9);
    noData.setMax(-9999.9);
    const TShadeWindow small{1, 3, 1, 3, 3};
    QByteArray s(9, '\0'), d(9, '\0');
    ShadeGridNoDataSingle(stored, s, small, f, noData);
    ShadeGridNoData(stored, d, small, f, noData);
    EXPECT_EQ(s[4], 0);
    EXPECT_NE(d[4], 0);
}

TEST(HillShade, SingleWorkersHonourExactBoundsGivenInDoublePrecision)
{
    // Single cells 0.1 with no data Min = Max = 0.1 given as a double: the
    // bound rounded to single precision matches them. Only the last row
    // keeps a shade: (1, 3) and (3, 3) with one-sided differences, (2, 3)
    // whose row neighbour above is no data keeps 0, and every cell of the
    // first two rows is no data or lacks a usable neighbour along an axis.
    // (The optimised build once compared the unrounded bound.)
    const float cells[3][3] = {{0.1f, 0.1f, 0.3f}, {0.2f, 0.1f, 0.7f}, {0.4f, 0.6f, 0.9f}};
    const auto v = valuesOf<float>(1, 3, 1, 3, [&](int c, int r) { return cells[r - 1][c - 1]; });
    const TShadeFactors f = ShadeFactors(128, 30, 315, 1);
    const auto at = [&](int c, int r) { return double(cells[r - 1][c - 1]); };
    const auto level = [&](double dx, double dy) { return int(std::nearbyint(dx * f.Kx + f.Mid + dy * f.Ky)); };
    const int expected[9] = {0, 0, 0, 0, 0, 0, level(at(2, 3) - at(1, 3), at(1, 3) - at(1, 2)), 0,
                             level(at(3, 3) - at(2, 3), at(3, 3) - at(3, 2))};
    ASSERT_GT(expected[6], 1);
    ASSERT_GT(expected[8], 1);
    ASSERT_NE(expected[6], expected[8]);
    ASSERT_LT(expected[8], 128);

    auto shade = defaultShade();
    shade->setScaleFactor(1);
    auto props = std::make_shared<CDataProperties>();
    props->NoDataValue()->setEnabled(true);
    props->NoDataValue()->setMin(0.1);
    props->NoDataValue()->setMax(0.1);
    props->MissingValue()->setEnabled(false);
    // The missing value 0.7 given as a double leaves the single cell (3, 2)
    // 0 too; it is one already, so the worker with it gives the same image.
    CDataValue missing;
    missing.setMin(0.7);
    missing.setMax(0.7);
    const TShadeWindow w{1, 3, 1, 3, 3};
    struct Way {
        const char* name;
        std::function<QByteArray()> run;
    };
    const Way ways[] = {
        {"ComputeHillShade", [&] { return shadeOf(v, 1, 3, 1, 3, *shade, *props).image; }},
        {"ShadeGridNoDataSingle",
         [&] {
             QByteArray image(9, '\0');
             ShadeGridNoDataSingle(v, image, w, f, *props->NoDataValue());
             return image;
         }},
        {"ShadeGridNoDataMissingSingle",
         [&] {
             QByteArray image(9, '\0');
             ShadeGridNoDataMissingSingle(v, image, w, f, *props->NoDataValue(), missing);
             return image;
         }},
    };
    for (const Way& way : ways) {
        const QByteArray image = way.run();
        ASSERT_EQ(image.size(), 9) << way.name;
        for (int i = 0; i < 9; ++i) EXPECT_EQ(uint8_t(image[i]), expected[i]) << way.name << " cell " << i;
    }
    // A missing bound alone rounded: a single cell 0.7 keeps 0, its
    // neighbours still use it.
    const auto open = valuesOf<float>(1, 3, 1, 3, [](int c, int r) { return c == 2 && r == 2 ? 0.7 : 10.0 * c + r; });
    CDataValue none;
    none.setMin(-9999);
    none.setMax(-9999);
    QByteArray image(9, '\0');
    ShadeGridNoDataMissingSingle(open, image, w, f, none, missing);
    EXPECT_EQ(image[4], 0);
    EXPECT_NE(image[1], 0);
}
