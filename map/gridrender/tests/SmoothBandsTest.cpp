// Smoothed class bands: the class of a value, interpolation next to special
// values, crossings at the interpolated columns and rows, no-data blocks
// ending at the cell edge, the extrapolated border half-cells, narrow
// windows, and a small reference picture.
#include "cmake/testmain/TestPictures.h"
#include "map/gridrender/SmoothBands.h"
#include "map/gridrender/tests/RenderTestSupport.h"

#include <gtest/gtest.h>

using namespace ovngrid;
using rendertest::Canvas;
using rendertest::valuesOf;

namespace {

const int32_t kBandColours[] = {gdi::RGB(230, 30, 30), gdi::RGB(30, 200, 30), gdi::RGB(30, 30, 230),
                                gdi::RGB(230, 230, 30)};

vb::Array<double> bandLimits(std::initializer_list<double> values)
{
    vb::Array<double> L(0, int(values.size()) - 1);
    int i = 0;
    for (double v : values) L(i++) = v;
    return L;
}

// Four classes with limits 0, 10, 20, 30, 40 and the colours above; no
// special value enabled.
TDataProperties fourBands()
{
    TDataProperties s;
    s.ClassificationType = mplCfUserDefined;
    s.NrOfClasses = 4;
    s.Limits = bandLimits({0, 10, 20, 30, 40});
    s.Colors = vb::Array<int32_t>(1, 4);
    for (int i = 1; i <= 4; ++i) s.Colors(i) = kBandColours[i - 1];
    s.MinValue = 0;
    s.MaxValue = 40;
    s.StepValue = 10;
    return s;
}

// A grid of cols x rows cells of 10 map units, its top-left corner at
// (0, 10 rows), shown whole at 2 pixels per unit.
TGridGeometry bandGrid(int cols, int rows)
{
    TGridGeometry g;
    g.Cols = cols;
    g.Rows = rows;
    g.X0 = 0;
    g.y0 = 10.0 * rows;
    g.ColWidth = 10;
    g.RowWidth = 10;
    g.PixelsPerX = g.PixelsPerY = 2;
    g.ZoomWindowXMin = 0;
    g.ZoomWindowXMax = 10.0 * cols;
    g.ZoomWindowYMin = 0;
    g.ZoomWindowYMax = 10.0 * rows;
    return g;
}

// The class colour index (0-based) of a pixel, or -1 for another colour.
int bandAt(const Canvas& canvas, int x, int y)
{
    for (int i = 0; i < 4; ++i)
        if (canvas.at(x, y) == kBandColours[i]) return i;
    return -1;
}

} // namespace

TEST(SmoothBands, ClassOfValue)
{
    TDataProperties s = fourBands();
    struct Case {
        const char* what;
        int type;
        vb::Array<double> limits;
        int n;
        double value;
        bool descending;
        int start;
        int expected;
    };
    const Case cases[] = {
        {"ascending: a limit belongs to the class it ends", mplCfUserDefined, bandLimits({10, 20, 30}), 2, 20, false, 0, 1},
        {"ascending: above it", mplCfUserDefined, bandLimits({10, 20, 30}), 2, 20.5, false, 0, 2},
        {"ascending: below the lowest limit", mplCfUserDefined, bandLimits({10, 20, 30}), 2, 5, false, 0, 0},
        {"ascending: above the last limit", mplCfUserDefined, bandLimits({10, 20, 30}), 2, 35, false, 0, 2},
        {"ascending: searched down from a start", mplCfUserDefined, bandLimits({10, 20, 30}), 2, 12, false, 2, 1},
        {"descending: a limit starts its class", mplCfUserDefined, bandLimits({30, 20, 10}), 2, 20, true, 0, 1},
        {"descending: below it", mplCfUserDefined, bandLimits({30, 20, 10}), 2, 19.5, true, 0, 2},
        {"equal step: computed", mplCfEqualStep, bandLimits({0, 10, 20, 30, 40}), 4, 20, false, 0, 2},
        {"equal step: just above", mplCfEqualStep, bandLimits({0, 10, 20, 30, 40}), 4, 20.5, false, 0, 3},
        {"equal step: at the minimum", mplCfEqualStep, bandLimits({0, 10, 20, 30, 40}), 4, 0, false, 0, 0},
        {"equal step: above the range", mplCfEqualStep, bandLimits({0, 10, 20, 30, 40}), 4, 55, false, 0, 5},
        {"equal interval descending", mplCfEqualInterval, bandLimits({40, 30, 20, 10, 0}), 4, 20, true, 0, 2},
        {"equal interval descending: at the maximum", mplCfEqualInterval, bandLimits({40, 30, 20, 10, 0}), 4, 40, true, 0, 0},
    };
    for (const Case& c : cases) {
        s.ClassificationType = c.type;
        EXPECT_EQ(ClassOfValue(c.value, c.limits, c.n, s, c.start, c.descending), c.expected) << c.what;
    }
    // Special values: no data, missing, and zero unless its class's limit is
    // the zero range's bound.
    s.ClassificationType = mplCfUserDefined;
    s.NoDataValue = {0, true, false, -999, -999, {}, false};
    s.MissingValue = {0, true, false, -1, -1, {}, false};
    s.ZeroValue = {0, true, false, 0, 0, {}, false};
    const vb::Array<double> L = bandLimits({-10, 10, 20});
    EXPECT_EQ(ClassOfValue(-999, L, 2, s, 0, false), -1);
    EXPECT_EQ(ClassOfValue(-1, L, 2, s, 0, false), -3);
    EXPECT_EQ(ClassOfValue(0, L, 2, s, 0, false), -2);
    const vb::Array<double> zeroLimit = bandLimits({-10, 0, 20});
    EXPECT_EQ(ClassOfValue(0, zeroLimit, 2, s, 0, false), 1);
}

TEST(SmoothBands, InterpolationKeepsSpecialCellsWhole)
{
    TDataProperties s = fourBands();
    s.NoDataValue = {0, true, false, -9999, -9999, {}, false};
    EXPECT_DOUBLE_EQ(InterpolateValue(10, 20, 0.25, 0.5, s), 12.5);
    EXPECT_DOUBLE_EQ(InterpolateValue(7, 7, 0.9, 0.5, s), 7);
    EXPECT_DOUBLE_EQ(InterpolateValue(10, 20, 1.5, 0.5, s), 25); // extrapolated
    EXPECT_DOUBLE_EQ(InterpolateValue(10, -9999, 0.49, 0.5, s), 10);
    EXPECT_DOUBLE_EQ(InterpolateValue(10, -9999, 0.5, 0.5, s), -9999);
    EXPECT_DOUBLE_EQ(InterpolateValue(-9999, 10, 0.7, 0.5, s), 10);
}

TEST(SmoothBands, CrossingsAtTheInterpolatedColumns)
{
    // Four columns by three rows; the value is the map x (centres 5, 15, 25,
    // 35), so limits 10, 20, 30 cross at pixels 20, 40 and 60, and the half
    // cells at the borders carry the classes on (0 and 40 are extrapolated).
    // The array's columns -1..2 stand for the grid's columns 1..4.
    const auto data = valuesOf<double>(-1, 2, 1, 3, [](int c, int) { return 10.0 * (c + 2) - 5; });
    Canvas canvas(80, 60);
    ASSERT_TRUE(DrawSmoothedBands(canvas.dc, &data, bandGrid(4, 3), fourBands(), 2, 0));
    for (int y : {0, 29, 59})
        for (int x = 0; x < 80; ++x) EXPECT_EQ(bandAt(canvas, x, y), x / 20) << x << "," << y;
}

TEST(SmoothBands, CrossingsAtTheInterpolatedRows)
{
    // Values 5, 15, 25 down the rows (centres at pixel rows 10, 30, 50): the
    // limit 10 lies at pixel row 20, which belongs to class 1.
    const auto data = valuesOf<float>(1, 4, 1, 3, [](int, int r) { return 10.0 * r - 5; });
    Canvas canvas(80, 60);
    ASSERT_TRUE(DrawSmoothedBands(canvas.dc, &data, bandGrid(4, 3), fourBands(), 0, 0));
    for (int x : {0, 45, 79}) {
        EXPECT_EQ(bandAt(canvas, x, 20), 0) << x;
        EXPECT_EQ(bandAt(canvas, x, 21), 1) << x;
        EXPECT_EQ(bandAt(canvas, x, 40), 1) << x;
        EXPECT_EQ(bandAt(canvas, x, 41), 2) << x;
        EXPECT_EQ(bandAt(canvas, x, 0), 0) << x;
    }
}

TEST(SmoothBands, NoDataBlocksEndAtTheCellEdges)
{
    // Column 3 of five holds no data: it is painted as a block from the edge
    // of column 2 (pixel 40) to the edge of column 4 (pixel 60); its ordinary
    // neighbours interpolate among themselves only.
    TDataProperties s = fourBands();
    s.NoDataValue = {gdi::RGB(0, 0, 0), true, false, -9999, -9999, {}, false};
    const auto data = valuesOf<double>(1, 5, 1, 3, [](int c, int) { return c == 3 ? -9999.0 : 8.0 * c - 4; });
    Canvas canvas(100, 60);
    ASSERT_TRUE(DrawSmoothedBands(canvas.dc, &data, bandGrid(5, 3), s, 0, 0));
    for (int y : {5, 30, 55}) {
        EXPECT_NE(canvas.at(39, y), 0) << y;
        EXPECT_EQ(canvas.at(40, y), 0) << y;
        EXPECT_EQ(canvas.at(59, y), 0) << y;
        EXPECT_NE(canvas.at(60, y), 0) << y;
    }
    // A transparent no-data value leaves the device there.
    s.NoDataValue.Transparent = true;
    Canvas clear(100, 60, qRgb(1, 2, 3));
    DrawSmoothedBands(clear.dc, &data, bandGrid(5, 3), s, 0, 0);
    EXPECT_EQ(clear.at(50, 30), gdi::RGB(1, 2, 3));
    EXPECT_NE(clear.at(20, 30), gdi::RGB(1, 2, 3));
}

TEST(SmoothBands, NarrowWindowsAndNoData)
{
    // One column: each row in the column's own (interpolated) class.
    const auto column = valuesOf<double>(1, 1, 1, 3, [](int, int r) { return 10.0 * r - 5; });
    Canvas one(20, 60);
    ASSERT_TRUE(DrawSmoothedBands(one.dc, &column, bandGrid(1, 3), fourBands(), 0, 0));
    EXPECT_EQ(bandAt(one, 0, 10), 0);
    EXPECT_EQ(bandAt(one, 19, 30), 1);
    EXPECT_EQ(bandAt(one, 10, 50), 2);
    // One row: each column in its own class, the row flat.
    const auto row = valuesOf<double>(1, 4, 1, 1, [](int c, int) { return 10.0 * c - 5; });
    Canvas flat(80, 20);
    ASSERT_TRUE(DrawSmoothedBands(flat.dc, &row, bandGrid(4, 1), fourBands(), 0, 0));
    for (int y : {0, 19}) {
        EXPECT_EQ(bandAt(flat, 10, y), 0);
        EXPECT_EQ(bandAt(flat, 50, y), 2);
    }
    // No data: nothing drawn; a window without pixels paints nothing.
    Canvas untouched(10, 10);
    EXPECT_FALSE(DrawSmoothedBands(untouched.dc, nullptr, bandGrid(4, 3), fourBands(), 0, 0));
    TGridGeometry empty = bandGrid(4, 3);
    empty.ZoomWindowXMax = empty.ZoomWindowXMin;
    EXPECT_TRUE(DrawSmoothedBands(untouched.dc, &row, empty, fourBands(), 0, 0));
    for (int x = 0; x < 10; ++x) EXPECT_EQ(untouched.at(x, x), 0xFFFFFF);
}

TEST(SmoothBands, ReferencePicture)
{
    // A 7 x 5 grid of a curved slope with a no-data cell, drawn over a
    // window that cuts its edges.
    TDataProperties s = fourBands();
    s.NoDataValue = {gdi::RGB(40, 40, 40), true, false, -1, -1, {}, false};
    const auto data = valuesOf<double>(1, 7, 1, 5, [](int c, int r) {
        if (c == 5 && r == 2) return -1.0;
        return 5 + 4.5 * (c - 1) + 3.5 * (r - 1) - 0.4 * (c - 4) * (c - 4);
    });
    TGridGeometry g = bandGrid(7, 5);
    g.ZoomWindowXMin = 5;
    g.ZoomWindowXMax = 65;
    g.ZoomWindowYMin = 5;
    g.ZoomWindowYMax = 45;
    Canvas canvas(120, 80);
    ASSERT_TRUE(DrawSmoothedBands(canvas.dc, &data, g, s, 0, 0));
    testsupport::keepPicture(canvas.image, QStringLiteral("bands-slope"));
    // The no-data cell (5, 2): map x 40..50, y 30..40, pixels 70..89, 10..29.
    EXPECT_EQ(canvas.at(80, 20), gdi::RGB(40, 40, 40));
    EXPECT_EQ(canvas.at(70, 10), gdi::RGB(40, 40, 40));
    EXPECT_NE(canvas.at(69, 20), gdi::RGB(40, 40, 40));
    // The lowest corner (cell (1, 1), 1.4) is class 1, the highest (cell
    // (7, 5), 42.4) class 4; the centre of cell (4, 3) (25.5) class 3.
    EXPECT_EQ(bandAt(canvas, 0, 0), 0);
    EXPECT_EQ(bandAt(canvas, 119, 79), 3);
    EXPECT_EQ(bandAt(canvas, 60, 40), 2);
    // Every pixel is painted.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) ASSERT_NE(canvas.at(x, y), 0xFFFFFF) << x << "," << y;
}
