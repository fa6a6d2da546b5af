// Pictures of a river valley drawn by every renderer, kept under
// "pictures/" to look at: class colours, relief shading over them, smoothed
// bands, bands with shading, and labelled isolines on the bands.
#include "cmake/testmain/TestPictures.h"
#include "map/gridrender/GridImage.h"
#include "map/gridrender/IsolineDraw.h"
#include "map/gridrender/Isoline.h"
#include "map/gridrender/Shade.h"
#include "map/gridrender/SmoothBands.h"
#include "map/gridrender/tests/RenderTestSupport.h"

#include "map/objects/LineFillBorder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ovngrid;
using rendertest::Canvas;

namespace {

// Heights of a valley: a floodplain around 8 m with a meandering channel
// down to 1 m, a dike on each side, and hills rising to 40 m on the east.
double valleyHeight(double x, double y)
{
    const double centre = 0.5 + 0.12 * std::sin(y * 7.0);
    const double d = std::fabs(x - centre);
    double h = 8.3 + 0.9 * std::sin(x * 13 + y * 4) * std::cos(y * 9 - x * 3);
    if (d < 0.04) h = 1 + 7 * d / 0.04;
    const double dike = std::fabs(d - 0.22);
    if (dike < 0.015) h += 6 * (1 - dike / 0.015);
    if (x > 0.72) h += 32 * std::pow((x - 0.72) / 0.28, 1.4) * (0.8 + 0.2 * std::sin(y * 11));
    return h;
}

struct ValleyView {
    int cols, rows, pixelsPerCell;
    ovninfo::AreaData data;
    TGridGeometry grid;
    TGridDrawInfo info;
    TImageArea area;
};

// The valley over cols x rows cells of 25 m, its origin at the top left,
// shown whole at pixelsPerCell.
ValleyView valley(int cols, int rows, int pixelsPerCell)
{
    ValleyView v{cols, rows, pixelsPerCell, {}, {}, {}, {}};
    v.data = rendertest::valuesOf<float>(1, cols, 1, rows, [&](int c, int r) {
        return valleyHeight((c - 0.5) / cols, (r - 0.5) / rows);
    });
    const double cell = 25, ppu = pixelsPerCell / cell;
    v.grid = {cols, rows, 150000, 420000 + rows * cell, cell, cell, ppu, ppu, 150000, 150000 + cols * cell,
              420000, 420000 + rows * cell};
    v.info.X0 = v.info.FirstCellX = v.grid.X0;
    v.info.y0 = v.info.FirstCellY = v.grid.y0;
    v.info.Cols = cols;
    v.info.Rows = rows;
    v.info.FirstVisibleCol = v.info.FirstVisibleRow = 1;
    v.info.LastVisibleCol = cols;
    v.info.LastVisibleRow = rows;
    v.info.ColWidth = v.info.RowWidth = cell;
    v.info.PixelsPerX = v.info.PixelsPerY = ppu;
    v.info.ZoomWindowXMin = v.grid.ZoomWindowXMin;
    v.info.ZoomWindowXMax = v.grid.ZoomWindowXMax;
    v.info.ZoomWindowYMin = v.grid.ZoomWindowYMin;
    v.info.ZoomWindowYMax = v.grid.ZoomWindowYMax;
    v.area = {0, 0, cols * pixelsPerCell, rows * pixelsPerCell, 0, 0};
    return v;
}

// Ten height classes from water blue over greens to brown.
std::shared_ptr<CDataProperties> heightClasses()
{
    auto p = std::make_shared<CDataProperties>();
    rendertest::classify(*p, {0, 3, 6, 7, 8, 9, 10, 14, 20, 30, 45},
                         {gdi::RGB(40, 90, 200), gdi::RGB(90, 150, 230), gdi::RGB(170, 215, 160),
                          gdi::RGB(140, 200, 120), gdi::RGB(110, 180, 90), gdi::RGB(80, 160, 70),
                          gdi::RGB(190, 200, 90), gdi::RGB(210, 180, 90), gdi::RGB(180, 130, 70),
                          gdi::RGB(140, 100, 60)});
    p->NoDataValue()->setEnabled(false);
    return p;
}

void drawClasses(Canvas& canvas, ValleyView& v, CDataProperties& p, const TGridImageInputs& in = {})
{
    DrawGridImage(canvas.dc, v.data, in, rendertest::snapshotOf(p), v.area, p, 1, v.cols, 1, v.rows);
}

} // namespace

TEST(RendererPictures, ClassColoursAndReliefShading)
{
    ValleyView v = valley(240, 160, 4);
    auto p = heightClasses();
    Canvas classes(960, 640);
    drawClasses(classes, v, *p);
    testsupport::keepPicture(classes.image, QStringLiteral("valley-classes"));

    // The relief over the colours already drawn.
    Canvas shaded(960, 640);
    drawClasses(shaded, v, *p);
    CShade shade;
    shade.setEnabled(true);
    shade.setCombineOption(shShadeAndDevice);
    shade.setScaleFactor(0.15);
    TGridImageInputs in;
    in.Shade = &shade;
    drawClasses(shaded, v, *p, in);
    testsupport::keepPicture(shaded.image, QStringLiteral("valley-shaded"));
    // The hills' western slopes face the sun (north-west) and are lighter
    // than their colour, the eastern dike slopes darker.
    int lighter = 0, darker = 0;
    for (int y = 0; y < 640; y += 7)
        for (int x = 0; x < 960; x += 7) {
            const int a = qGray(classes.image.pixel(x, y)), b = qGray(shaded.image.pixel(x, y));
            lighter += b > a;
            darker += b < a;
        }
    EXPECT_GT(lighter, 100);
    EXPECT_GT(darker, 100);
}

TEST(RendererPictures, BandsShadingAndIsolines)
{
    ValleyView v = valley(48, 32, 20);
    auto p = heightClasses();
    Canvas bands(960, 640);
    ASSERT_TRUE(DrawSmoothedBands(bands.dc, &v.data, v.grid, rendertest::snapshotOf(*p), 0, 0));
    testsupport::keepPicture(bands.image, QStringLiteral("valley-bands"));

    // Smoothed shading over the bands: shade levels through the band
    // painter, combined with the device.
    CShade shade;
    shade.setEnabled(true);
    shade.setCombineOption(shShadeAndDevice);
    shade.setScaleFactor(0.05);
    TGridImageInputs in;
    in.Shade = &shade;
    in.Smoothing = true;
    in.Grid = v.grid;
    drawClasses(bands, v, *p, in);
    testsupport::keepPicture(bands.image, QStringLiteral("valley-bands-shaded"));

    // Isolines with labels over fresh bands, through the real engine.
    setContourEngineSource(nullptr);
    if (!ContourEngine()) GTEST_SKIP() << "the contouring engine is not beside the grid library";
    Canvas lines(960, 640);
    DrawSmoothedBands(lines.dc, &v.data, v.grid, rendertest::snapshotOf(*p), 0, 0);
    CIsoline isolines;
    isolines.setLineUseRangeWidth(true);
    isolines.setLineMaxRangeWidth(3);
    isolines.Line()->setColor(gdi::RGB(60, 40, 20));
    isolines.setLabelDistance(0.3);
    EXPECT_TRUE(DrawIsolines(isolines, lines.dc, v.data, *p, v.info, 1, v.cols, 1, v.rows));
    testsupport::keepPicture(lines.image, QStringLiteral("valley-isolines"));
    int dark = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 960; ++x) dark += qGray(lines.image.pixel(x, y)) < 70;
    EXPECT_GT(dark, 2000);
}
