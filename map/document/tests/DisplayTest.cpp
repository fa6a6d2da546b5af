/*
 * Checks how a display converts between world coordinates and pixels, and how SetDisplay fits a
 * zoom extent to its frame. The conversion tests fill extent and frame directly through
 * displayWith, so no fit runs. The others go through SetDisplay, which takes the frame as left,
 * top, width and height and grows the extent around its centre in the direction that falls short.
 * SetDisplay also empties the table of placed label edges, which lives outside the display.
 */
#include "map/document/Display.h"
#include "map/document/Labels.h"
#include "map/document/MapLib.h"
#include "vb/Error.h"

#include <gtest/gtest.h>

namespace {
// Sets the edges one by one instead of calling SetDisplay, so the values stay exactly as given and
// Valid() stays false.
std::shared_ptr<CDisplay> displayWith(double x0, double y0, double x1, double y1, int fx0, int fy0, int fx1, int fy1)
{
    auto d = std::make_shared<CDisplay>();
    d->ZoomExtent()->setxMin(x0);
    d->ZoomExtent()->setyMin(y0);
    d->ZoomExtent()->setxMax(x1);
    d->ZoomExtent()->setyMax(y1);
    d->Frame()->setxMin(fx0);
    d->Frame()->setyMin(fy0);
    d->Frame()->setxMax(fx1);
    d->Frame()->setyMax(fy1);
    return d;
}
} // namespace

TEST(Display, Conversions)
{
    // Frame edges are inclusive: 0..99 is 100 pixels, so 100 world units give 1 unit per pixel.
    auto d = displayWith(0, 0, 100, 100, 0, 0, 99, 99);
    EXPECT_EQ(d->XToPixel(0), 0);
    EXPECT_EQ(d->XToPixel(100), 100);
    EXPECT_EQ(d->XToPixel(-0.5), -1);
    EXPECT_EQ(d->YToPixel(100), 0);
    EXPECT_EQ(d->YToPixel(0), 100);
    EXPECT_DOUBLE_EQ(d->PixeltoX(50), 50);
    EXPECT_DOUBLE_EQ(d->PixeltoY(0), 100);
    EXPECT_DOUBLE_EQ(d->XperPixel(), 1);
    EXPECT_DOUBLE_EQ(d->YperPixel(), 1);
    EXPECT_FALSE(d->Valid());
}

TEST(Display, ZeroWidthFrameAndExtent)
{
    auto d = displayWith(0, 0, 100, 100, 10, 0, 9, 99); // W = 0
    EXPECT_DOUBLE_EQ(d->XperPixel(), 1);
    EXPECT_EQ(d->XToPixel(55), 10);
    auto e = displayWith(5, 0, 5, 100, 0, 0, 99, 99);
    try {
        // An extent of width 0 makes the conversion divide by zero, which surfaces as error 11.
        e->XToPixel(1);
        FAIL();
    } catch (const vb::Error& err) {
        EXPECT_EQ(err.number(), 11);
    }
}

TEST(Display, SetDisplayFitsTheExtentToTheFrame)
{
    CDisplay d;
    d.setAspect(1);
    QStringList changes;
    d.ZoomExtent()->Changed.connect([&](const QString& p) { changes << p; });
    // The fit uses the frame's spans, 399 by 99: a height of 100 needs a width of 100 * 399 / 99 =
    // 403.03, so 101.515 is added on both sides of 0..200.
    EXPECT_TRUE(d.SetDisplay(0, 0, 200, 100, 0, 0, 400, 100));
    EXPECT_TRUE(d.Valid());
    EXPECT_EQ(d.Frame()->xMax(), 399);
    EXPECT_EQ(d.Frame()->yMax(), 99);
    EXPECT_NEAR(d.ZoomExtent()->xMin(), -101.5152, 1e-3);
    EXPECT_NEAR(d.ZoomExtent()->xMax(), 301.5152, 1e-3);
    EXPECT_DOUBLE_EQ(d.ZoomExtent()->yMin(), 0);
    EXPECT_DOUBLE_EQ(d.ZoomExtent()->yMax(), 100);
    // The four given edges are written first; the fit then writes only the x edges again.
    EXPECT_EQ(changes, QStringList({"xMin", "xMax", "yMin", "yMax", "xMin", "xMax"}));

    d.setIgnoreAspect(true);
    EXPECT_TRUE(d.SetDisplay(0, 0, 200, 100, 0, 0, 400, 100));
    EXPECT_DOUBLE_EQ(d.ZoomExtent()->xMin(), 0);
    EXPECT_DOUBLE_EQ(d.ZoomExtent()->xMax(), 200);
}

TEST(Display, TooWideExtentGrowsInHeight)
{
    CDisplay d;
    d.setAspect(1);
    // The spans are 100 by 100, so the height must grow to 1000 around the centre 5: -495..505.
    EXPECT_TRUE(d.SetDisplay(0, 0, 1000, 10, 0, 0, 101, 101));
    EXPECT_DOUBLE_EQ(d.ZoomExtent()->xMin(), 0);
    EXPECT_DOUBLE_EQ(d.ZoomExtent()->xMax(), 1000);
    EXPECT_DOUBLE_EQ(d.ZoomExtent()->yMin(), -495);
    EXPECT_DOUBLE_EQ(d.ZoomExtent()->yMax(), 505);
}

TEST(Display, DegenerateFrameOrExtent)
{
    CDisplay d;
    // A width of 1 puts xMax on xMin, a span of 0; a width of 2 is the smallest accepted.
    EXPECT_FALSE(d.SetDisplay(0, 0, 10, 10, 0, 0, 1, 50));
    EXPECT_FALSE(d.Valid());
    EXPECT_TRUE(d.SetDisplay(0, 0, 10, 10, 0, 0, 2, 50));
    EXPECT_FALSE(d.SetDisplay(0, 0, 10, 0, 0, 0, 50, 50));
    EXPECT_FALSE(d.Valid());
    // A reversed x range becomes a normal one around the same centre.
    EXPECT_TRUE(d.SetDisplay(10, 0, 0, 10, 0, 0, 11, 11));
    EXPECT_LT(d.ZoomExtent()->xMin(), d.ZoomExtent()->xMax());
    EXPECT_DOUBLE_EQ(d.ZoomExtent()->xMin() + d.ZoomExtent()->xMax(), 10);
}

TEST(Display, AFailingFitIsAnInvalidZoomWindow)
{
    CDisplay d;
    d.setAspect(1);
    EXPECT_TRUE(d.SetDisplay(0, 0, 10, 10, 0, 0, 50, 50)); // first valid
    d.setAspect(0); // target 0: the extent is "too wide" and the fit divides by 0
    try {
        d.SetDisplay(0, 0, 10, 10, 0, 0, 60, 50);
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), static_cast<int32_t>(0x80040209u));
        EXPECT_EQ(e.source(), "Orvana Map 2");
        EXPECT_TRUE(e.description().startsWith("Orvana Map 2::Invalid Zoom window\r\n"));
    }
    EXPECT_TRUE(d.Valid()); // keeps its previous value
}

TEST(Display, SetDisplayEmptiesThePlacedLabels)
{
    TDevice dev;
    PlaceLabelBox(dev, 0, 0, 10, 0, 10, 10, 0, 10);
    EXPECT_EQ(ovnMap::LabelEdgeCount(), 4);
    CDisplay d;
    d.SetDisplay(0, 0, 1, 1, 0, 0, 10, 10);
    EXPECT_EQ(ovnMap::LabelEdgeCount(), 0);
}
