// Where the renderers go beyond the rules as written: grids whose rows run
// upward, the right end of a two-column band row, shade values that are no
// number or beyond a byte, and devices without pixels of their own.
#include "map/grid/tests/GridTestSupport.h"
#include "map/gridrender/GridImage.h"
#include "map/gridrender/GridRenderInputs.h"
#include "map/gridrender/HillShade.h"
#include "map/gridrender/Shade.h"
#include "map/gridrender/SmoothBands.h"
#include "map/gridrender/tests/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ovngrid;
using rendertest::Canvas;
using rendertest::valuesOf;

namespace {

// Classes 1..4 with limits 0, 10, 20, 30, 40 in red, green, blue, yellow.
TDataProperties decisionBands()
{
    TDataProperties s;
    s.ClassificationType = mplCfUserDefined;
    s.NrOfClasses = 4;
    s.Limits = vb::Array<double>(0, 4);
    s.Colors = vb::Array<int32_t>(1, 4);
    const int32_t colours[] = {gdi::RGB(255, 0, 0), gdi::RGB(0, 255, 0), gdi::RGB(0, 0, 255), gdi::RGB(255, 255, 0)};
    for (int i = 0; i <= 4; ++i) s.Limits(i) = 10.0 * i;
    for (int i = 1; i <= 4; ++i) s.Colors(i) = colours[i - 1];
    return s;
}

} // namespace

TEST(RendererDecisions, GeometryOfAGridWhoseOriginIsItsBottomLeftCorner)
{
    auto top = gridtest::makeLayer(4, 3, dgCPLeftTop, 0, 30);
    auto bottom = gridtest::makeLayer(4, 3, dgCPLeftBottom, 0, 0);
    EXPECT_EQ(GridGeometryOf(*top).RowWidth, 10);
    EXPECT_EQ(GridGeometryOf(*bottom).RowWidth, -10);
    EXPECT_EQ(GridGeometryOf(*bottom).Rows, 3);

    // Bands of the bottom-left grid: row 1 (values 5) lies at the bottom.
    TGridGeometry g = GridGeometryOf(*bottom);
    g.PixelsPerX = g.PixelsPerY = 2;
    g.ZoomWindowXMin = 0;
    g.ZoomWindowXMax = 40;
    g.ZoomWindowYMin = 0;
    g.ZoomWindowYMax = 30;
    const auto data = valuesOf<double>(1, 4, 1, 3, [](int, int r) { return 10.0 * r - 5; });
    Canvas canvas(80, 60);
    ASSERT_TRUE(DrawSmoothedBands(canvas.dc, &data, g, decisionBands(), 0, 0));
    EXPECT_EQ(canvas.at(40, 55), gdi::RGB(255, 0, 0));
    EXPECT_EQ(canvas.at(40, 30), gdi::RGB(0, 255, 0));
    EXPECT_EQ(canvas.at(40, 5), gdi::RGB(0, 0, 255));
}

TEST(RendererDecisions, TheRightEndOfATwoColumnRowIsExtrapolated)
{
    // Centres 5 and 15 hold 5 and 9: the right end (x 20) extrapolates to
    // 11, so the limit 10 is crossed at x 17.5 (pixel 35).
    const auto data = valuesOf<double>(1, 2, 1, 1, [](int c, int) { return c == 1 ? 5.0 : 9.0; });
    TGridGeometry g{2, 1, 0, 10, 10, 10, 2, 2, 0, 20, 0, 10};
    Canvas canvas(40, 20);
    ASSERT_TRUE(DrawSmoothedBands(canvas.dc, &data, g, decisionBands(), 0, 0));
    EXPECT_EQ(canvas.at(34, 10), gdi::RGB(255, 0, 0));
    EXPECT_EQ(canvas.at(35, 10), gdi::RGB(0, 255, 0));
    EXPECT_EQ(canvas.at(39, 10), gdi::RGB(0, 255, 0));
}

TEST(RendererDecisions, ShadeOfGridsWhoseRowsRunUpward)
{
    // The block's top edge lies below its bottom edge: the combine mode
    // still shades the block.
    CShade shade;
    shade.setEnabled(true);
    shade.setCombineOption(shShadeAndDevice);
    shade.setAzimuth(270);
    auto p = std::make_shared<CDataProperties>();
    rendertest::classify(*p, {0, 10, 20}, {0xFF, 0xFF00});
    TGridImageInputs in;
    in.Shade = &shade;
    const auto slope = valuesOf<double>(1, 4, 1, 3, [](int c, int) { return 500.0 * c; });
    Canvas canvas(12, 10, qRgb(100, 100, 100));
    TImageArea area{0, 9, 12, 0};
    DrawGridImage(canvas.dc, slope, in, rendertest::snapshotOf(*p), area, *p, 1, 4, 1, 3);
    EXPECT_GT(qRed(canvas.image.pixel(5, 1)), 100);
    EXPECT_GT(qRed(canvas.image.pixel(5, 8)), 100);
}

TEST(RendererDecisions, ShadeValuesThatAreNoNumberOrBeyondAByte)
{
    CShade shade; // colours only: the levels are the colour classes
    CDataProperties props;
    props.NoDataValue()->setEnabled(false);
    const auto v = valuesOf<float>(1, 3, 1, 3, [](int c, int r) {
        return c == 2 && r == 2 ? std::numeric_limits<float>::quiet_NaN() : 1.0f;
    });
    QByteArray image;
    int32_t flat = 0;
    ComputeHillShade(v, image, 1, 3, 1, 3, 400, shade, props, false, flat);
    // 400 colour classes are 255 levels: flat round(255 sin 30 / sqrt 2) = 90.
    EXPECT_EQ(flat, 90);
    EXPECT_EQ(uint8_t(image[0]), 90);
    EXPECT_EQ(uint8_t(image[4]), 90); // its own value is not read
    EXPECT_EQ(uint8_t(image[3]), 0);  // a difference with it is no number
    ComputeHillShade(v, image, 1, 3, 1, 3, 0, shade, props, false, flat);
    EXPECT_EQ(image, QByteArray(9, '\0'));
}

TEST(RendererDecisions, DevicesWithoutPixelsOfTheirOwn)
{
    // On a page (a printer's kind of device) a transparent no-data cell
    // keeps the page; combined shading draws nothing there.
    QImage page(8, 4, QImage::Format_ARGB32);
    page.fill(qRgb(0, 0, 128));
    auto p = std::make_shared<CDataProperties>();
    rendertest::classify(*p, {0, 10, 20}, {gdi::RGB(255, 0, 0), gdi::RGB(0, 255, 0)});
    p->NoDataValue()->setMin(-1);
    p->NoDataValue()->setMax(-1);
    const auto data = valuesOf<double>(1, 2, 1, 1, [](int c, int) { return c == 1 ? -1.0 : 15.0; });
    {
        const int32_t hdc = gdi::CreatePaintDeviceDC(page);
        TImageArea area{0, 0, 8, 4};
        DrawGridImage(hdc, data, {}, rendertest::snapshotOf(*p), area, *p, 1, 2, 1, 1);
        CShade shade;
        shade.setEnabled(true);
        shade.setCombineOption(shShadeAndDevice);
        TGridImageInputs in;
        in.Shade = &shade;
        DrawGridImage(hdc, data, in, rendertest::snapshotOf(*p), area, *p, 1, 2, 1, 1);
        gdi::DeleteDC(hdc);
    }
    EXPECT_EQ(page.pixel(1, 1), qRgb(0, 0, 128));
    EXPECT_EQ(page.pixel(6, 1), qRgb(0, 255, 0));
}
