// The drawing primitives, device mapping and label placement.
#include "Canvas.h"
#include "map/document/Display.h"
#include "map/document/Labels.h"
#include "map/document/MapDraw.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A device converting manually on a 200 x 200 viewport, and a label style
// in Arial 10.
TDevice labelDevice(int32_t hdc)
{
    TDevice dev;
    dev.hDC = hdc;
    dev.Aspect = -1;
    dev.ViewPort = {0, 0, 199, 199};
    return dev;
}

TLayerStyle labelStyle(mplLabelStyle position)
{
    TLayerStyle style;
    style.Label.Style = position;
    style.Label.Font.Name = "Arial";
    style.Label.Font.Size = 10;
    style.Label.Font.Transparent = true;
    return style;
}

// A device for a zoom extent 0..100 on a frame of 400 x 400 pixels and a
// file covering the whole extent on a grid of `steps` steps.
TDevice deviceFor(int32_t hdc, TMPLHeader& h, int32_t steps)
{
    TDevice dev;
    dev.Aspect = 1;
    dev.hDC = hdc;
    dev.Frame = {0, 0, 399, 399};
    dev.ViewPort = dev.Frame;
    dev.ZoomExtent = {0, 0, 100, 100};
    h.Extent = {0, 0, 100, 100};
    h.IntExtent = {0, 0, steps, steps};
    return dev;
}

} // namespace

TEST(DrawMapping, WorldOrManualConversion)
{
    Canvas c;
    TMPLHeader h;
    TDevice dev = deviceFor(c.dc, h, 1000);
    double sx = 0, sy = 0;
    ASSERT_TRUE(SetDrawMapping(dev, true, h, sx, sy));
    EXPECT_GT(dev.Aspect, 0); // 400 pixels <= 1000 steps: the device maps
    EXPECT_DOUBLE_EQ(sx, 0.4);
    EXPECT_EQ(dev.ViewPort.xMax, 399);
    EXPECT_EQ(dev.Window.xMax, 1000);
    EXPECT_FLOAT_EQ(dev.XScale, 10);
    EXPECT_EQ(gdi::GetMapMode(c.dc), gdi::MM_ANISOTROPIC);
    gdi::POINT p{1000, 1000};
    gdi::LPtoDP(c.dc, &p, 1);
    EXPECT_EQ(p.x, 400);
    EXPECT_EQ(p.y, 0);

    dev = deviceFor(c.dc, h, 100); // 400 > 100: the caller converts
    ASSERT_TRUE(SetDrawMapping(dev, true, h, sx, sy));
    EXPECT_LT(dev.Aspect, 0);
    EXPECT_FLOAT_EQ(dev.XScale, 4); // pixels per world unit
    EXPECT_EQ(gdi::GetMapMode(c.dc), gdi::MM_TEXT);

    // Only touching the view along one edge: nothing in view.
    dev = deviceFor(c.dc, h, 1000);
    h.Extent = {100, 0, 200, 100};
    EXPECT_FALSE(SetDrawMapping(dev, true, h, sx, sy));

    // A visible part two pixels wide always converts manually; none is false.
    dev = deviceFor(c.dc, h, 1000);
    h.Extent = {99.5, 0, 200, 100};
    ASSERT_TRUE(SetDrawMapping(dev, true, h, sx, sy));
    EXPECT_LT(dev.Aspect, 0);
    dev = deviceFor(c.dc, h, 1000);
    h.Extent = {99.9, 0, 200, 100};
    EXPECT_FALSE(SetDrawMapping(dev, true, h, sx, sy));

    // An Aspect of 0 cannot turn negative: the device maps.
    dev = deviceFor(c.dc, h, 100);
    dev.Aspect = 0;
    ASSERT_TRUE(SetDrawMapping(dev, false, h, sx, sy));
    EXPECT_EQ(gdi::GetMapMode(c.dc), gdi::MM_ANISOTROPIC);
}

TEST(DrawPrimitives, PenWidthsAndBrushes)
{
    Canvas c;
    TDevice dev;
    dev.hDC = c.dc;
    dev.Aspect = -1;
    dev.XScale = dev.YScale = 1;
    TLayerStyle style;
    style.Line.Width = -3;
    style.Line.Color = 0xFF;
    style.Fill.Style = mplFSTransparant;
    int32_t pen = 0, brush = 0;
    const int live = gdi::liveHandleCount();
    CreateLayerPenBrush(dev, style, pen, brush);
    EXPECT_EQ(brush, gdi::GetStockObject(gdi::NULL_BRUSH));
    gdi::SelectObject(c.dc, pen);
    gdi::MoveToEx(c.dc, 10, 50);
    gdi::LineTo(c.dc, 100, 50);
    EXPECT_TRUE(c.inked(50, 49) && c.inked(50, 51));
    EXPECT_FALSE(c.inked(50, 53));
    gdi::SelectObject(c.dc, gdi::GetStockObject(gdi::BLACK_PEN));
    DeleteLayerPenBrush(style, pen, brush);
    EXPECT_EQ(gdi::liveHandleCount(), live); // the hollow brush is not deleted, the pen is

    style.Line.Width = 2.5; // world units at scale 1: 2 pixels (halves to even)
    style.Fill.Style = mplFSCross;
    CreateLayerPenBrush(dev, style, pen, brush);
    gdi::LOGFONT unused;
    EXPECT_FALSE(gdi::GetObjectFont(pen, unused));
    EXPECT_NE(brush, 0);
    DeleteLayerPenBrush(style, pen, brush);
    EXPECT_EQ(gdi::liveHandleCount(), live);
}

TEST(DrawPrimitives, LabelFonts)
{
    Canvas c;
    TDevice dev;
    dev.hDC = c.dc;
    dev.Aspect = -1;
    TFont font;
    font.Name = "Arial";
    font.Size = 8;
    int32_t handle = 0;
    CreateLabelFont(dev, font, 1, 1, 0, handle);
    ASSERT_NE(handle, 0);
    gdi::LOGFONT lf;
    ASSERT_TRUE(gdi::GetObjectFont(handle, lf));
    EXPECT_EQ(lf.lfHeight, -11); // 8 points at 96 dpi
    EXPECT_EQ(gdi::GetCurrentObjectFont(c.dc), handle);
    gdi::SelectObject(c.dc, gdi::GetStockObject(gdi::SYSTEM_FONT));
    gdi::DeleteObject(handle);

    // No name: nothing made, nothing changed.
    TFont unnamed;
    unnamed.Color = 0xFF;
    handle = 0;
    gdi::SetTextColor(c.dc, 0x00FF00);
    CreateLabelFont(dev, unnamed, 1, 1, 0, handle);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(gdi::GetTextColor(c.dc), 0x00FF00);

    TFont longName;
    longName.Name = QString(33, 'x');
    EXPECT_THROW(CreateLabelFont(dev, longName, 1, 1, 0, handle), vb::Error);

    // A size in world units: a cell height from the device's scales.
    dev.XScale = dev.YScale = 2;
    CreateLabelFont(dev, font, 1, 1, 5, handle);
    gdi::GetObjectFont(handle, lf);
    EXPECT_EQ(lf.lfHeight, 10);
    gdi::SelectObject(c.dc, gdi::GetStockObject(gdi::SYSTEM_FONT));
    gdi::DeleteObject(handle);
}

// A pen a screen pixel wide (the legends' outlines, a grid's lines, the
// boxes' borders) is as many device pixels as the device's resolution
// makes of one screen pixel, and never less than one.
TEST(DrawPrimitives, PenWidthsInScreenPixels)
{
    struct Case { int perInch; double width; double device; int32_t pen; };
    const Case cases[] = {
        {96, 1, 1, 1},  {96, 0.5, 0.5, 1}, {96, 3, 3, 3},
        {288, 1, 3, 3}, {288, 0.5, 3, 3},  {288, 2, 6, 6}, // below one counts as one
        {1200, 1, 12.5, 12},                               // whole pixels, halves to even
        {72, 1, 1, 1},  {72, 0, 0, 1},
    };
    for (const Case& c : cases) {
        QImage page(10, 10, QImage::Format_RGB32);
        const int32_t dc = gdi::CreateImageDC(page, c.perInch, c.perInch);
        EXPECT_DOUBLE_EQ(DevicePenWidth(dc, c.width), c.device) << c.perInch << " " << c.width;
        EXPECT_EQ(DevicePenPixels(dc, c.width), c.pen) << c.perInch << " " << c.width;
        gdi::DeleteDC(dc);
    }
    EXPECT_DOUBLE_EQ(DevicePenWidth(0, 0.5), 0.5) << "without a device the width as given";
    EXPECT_EQ(DevicePenPixels(0), 1);
}

// Sizes the styles give in pixels are pixels of a screen of 96 per inch: on
// a page of three times that resolution they come out three times as many
// device pixels (a line of 2 pixels 6, a label of 10 pixels 30 high, a label
// border of width 0, the default, as one of width 1), so that the printed
// map shows them at the screen's size.
TEST(DrawPrimitives, SizesInPixelsAreScreenPixelsOnEveryDevice)
{
    for (const int perInch : {96, 288}) {
        const int k = perInch / 96;
        QImage page(200, 200, QImage::Format_RGB32);
        page.fill(Qt::white);
        const int32_t dc = gdi::CreateImageDC(page, perInch, perInch);
        EXPECT_DOUBLE_EQ(DevicePixelScale(dc), k);
        TDevice dev;
        dev.hDC = dc;
        dev.Aspect = -1;
        dev.XScale = dev.YScale = 1;
        // Lines of -2 (pixels) and label borders of 1 and 0.
        TLayerStyle style;
        style.Line.Width = -2;
        int32_t pen = 0, brush = 0;
        CreateLayerPenBrush(dev, style, pen, brush);
        TBorder border;
        border.Style = mplBSRectangle;
        border.Line.Width = 1;
        int32_t borderPen = 0, borderBrush = 0;
        ASSERT_TRUE(CreateBorderPenBrush(dev, border, borderPen, borderBrush));
        border.Line.Width = 0;
        int32_t thinPen = 0, thinBrush = 0;
        ASSERT_TRUE(CreateBorderPenBrush(dev, border, thinPen, thinBrush));
        const auto rowsOf = [&](int32_t drawingPen, int y) {
            const int32_t old = gdi::SelectObject(dc, drawingPen);
            gdi::MoveToEx(dc, 10, y);
            gdi::LineTo(dc, 190, y);
            gdi::SelectObject(dc, old);
            int rows = 0;
            for (int r = y - 20; r <= y + 20; ++r) rows += (page.pixel(100, r) & 0xFFFFFF) != 0xFFFFFF;
            return rows;
        };
        EXPECT_EQ(rowsOf(pen, 40), 2 * k) << perInch;
        EXPECT_EQ(rowsOf(borderPen, 120), k) << perInch;
        EXPECT_EQ(rowsOf(thinPen, 160), k) << perInch << ": a border of width 0";
        DeleteLayerPenBrush(style, pen, brush);
        for (const int32_t handle : {borderPen, borderBrush, thinPen, thinBrush}) gdi::DeleteObject(handle);
        // Label fonts of -10 (pixels), straight and along a line.
        TFont font;
        font.Name = "Arial";
        font.Size = 8;
        int32_t handle = 0;
        CreateLabelFont(dev, font, 1, 1, -10, handle);
        gdi::LOGFONT lf;
        ASSERT_TRUE(gdi::GetObjectFont(handle, lf));
        EXPECT_EQ(lf.lfHeight, -10 * k) << perInch;
        gdi::SelectObject(dc, gdi::GetStockObject(gdi::SYSTEM_FONT));
        gdi::DeleteObject(handle);
        const int32_t previous = CreateRotatedFont(dev, font, 1, 1, -10, handle);
        ASSERT_TRUE(gdi::GetObjectFont(handle, lf));
        EXPECT_EQ(lf.lfHeight, -10 * k) << perInch;
        gdi::SelectObject(dc, previous);
        gdi::DeleteObject(handle);
        // A label beside a symbol of -6 (pixels) starts half the symbol away.
        TLayerStyle aside = labelStyle(mplLBNameAside);
        aside.Symbol.Size = -6;
        dev.ViewPort = {0, 0, 199, 199};
        CreateLabelFont(dev, aside.Label.Font, 1, 1, 0, handle);
        gdi::SetTextAlign(dc, gdi::TA_LEFT | gdi::TA_BOTTOM);
        ovnMap::ClearLabelEdges();
        page.fill(Qt::white);
        DrawLabel(dev, aside, 1, 1, "I", 50, 170, false);
        int first = 200;
        for (int y = 140; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if ((page.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) first = std::min(first, x);
        gdi::SIZE space;
        gdi::GetTextExtentPoint(dc, " ", &space);
        EXPECT_NEAR(first - 50 - space.cx, 3 * k, 2 * k) << perInch;
        gdi::SelectObject(dc, gdi::GetStockObject(gdi::SYSTEM_FONT));
        gdi::DeleteObject(handle);
        ovnMap::ClearLabelEdges();
        gdi::DeleteDC(dc);
    }
}

TEST(DrawPrimitives, Symbols)
{
    struct Case {
        int style;
        std::vector<QPoint> in, out;
    };
    const std::vector<Case> cases{
        // Without a pen the fill leaves out one more column and row.
        {mplSTSquare, {{95, 95}, {103, 103}}, {{104, 104}, {94, 100}}},
        {mplSTCircle, {{100, 100}, {100, 96}}, {{95, 95}}},
        // Triangle 10 x 10 at (100, 100): (100, 107), (95, 97), (105, 97).
        {mplSTTriangleUp, {{100, 104}, {97, 98}, {103, 98}}, {{100, 109}, {100, 95}, {94, 98}}},
        {mplSTStar, {{100, 96}, {96, 100}, {100, 100}}, {{96, 96}, {104, 104}}},
    };
    for (const auto& k : cases) {
        Canvas c;
        gdi::SelectObject(c.dc, gdi::GetStockObject(gdi::BLACK_BRUSH));
        gdi::SelectObject(c.dc, gdi::GetStockObject(gdi::NULL_PEN));
        EXPECT_TRUE(DrawSymbol(c.dc, k.style, 100, 100, 10, 10));
        for (const auto& p : k.in) EXPECT_TRUE(c.inked(p.x(), p.y())) << k.style << " " << p.x() << "," << p.y();
        for (const auto& p : k.out) EXPECT_FALSE(c.inked(p.x(), p.y())) << k.style << " " << p.x() << "," << p.y();
    }
    Canvas c;
    for (int style : {4, 5, 70}) EXPECT_TRUE(DrawSymbol(c.dc, style, 100, 100, 10, 10));
    EXPECT_FALSE(c.inked(100, 100));
    EXPECT_FALSE(DrawSymbol(c.dc, mplSTSquare, INT32_MAX, 0, 10, 10)); // overflow
}

TEST(Labels, SegmentIntersections)
{
    struct Case {
        double a[8];
        bool crosses;
    };
    const Case cases[] = {
        {{0, 0, 2, 0, 1, 0, 3, 0}, false},  // collinear, overlapping
        {{0, 0, 2, 2, 2, 2, 4, 0}, true},   // common end point
        {{0, 0, 2, 2, 0, 2, 2, 0}, true},   // crossing
        {{0, 0, 1, 1, 2, 0, 3, 1}, false},  // parallel
        {{0, 0, 1, 0, 2, -1, 2, 1}, false}, // would cross beyond the end
        {{0, 0, 0, 0, 0, 0, 1, 1}, false},  // a segment of length 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(SegmentsIntersect(c.a[0], c.a[1], c.a[2], c.a[3], c.a[4], c.a[5], c.a[6], c.a[7]), c.crosses);
}

TEST(Labels, BoxPlacement)
{
    TDevice dev;
    ovnMap::ClearLabelEdges();
    EXPECT_TRUE(PlaceLabelBox(dev, 0, 0, 100, 0, 100, 50, 0, 50));
    EXPECT_EQ(ovnMap::LabelEdgeCount(), 4);
    EXPECT_FALSE(PlaceLabelBox(dev, 0, 0, 100, 0, 100, 50, 0, 50)); // the same box
    EXPECT_FALSE(PlaceLabelBox(dev, 50, 25, 150, 25, 150, 75, 50, 75));
    EXPECT_TRUE(PlaceLabelBox(dev, 10, 10, 20, 10, 20, 20, 10, 20)); // inside a placed box
    EXPECT_TRUE(PlaceLabelBox(dev, -10, -10, 200, -10, 200, 200, -10, 200)); // around all
    EXPECT_EQ(ovnMap::LabelEdgeCount(), 12);
    const auto& e = ovnMap::LabelEdgeAt(5);
    EXPECT_EQ(e.x1, 10);
    EXPECT_EQ(e.x2, 20);

    // The table stops storing at 65532 edges; boxes are still tested.
    ovnMap::ClearLabelEdges();
    for (int i = 0; i < 16383; ++i) {
        const double x = (i % 200) * 3.0, y = (i / 200) * 3.0;
        ASSERT_TRUE(PlaceLabelBox(dev, x, y, x + 1, y, x + 1, y + 1, x, y + 1));
    }
    EXPECT_EQ(ovnMap::LabelEdgeCount(), 65532);
    EXPECT_TRUE(PlaceLabelBox(dev, 5000, 5000, 5001, 5000, 5001, 5001, 5000, 5001));
    EXPECT_EQ(ovnMap::LabelEdgeCount(), 65532);
    EXPECT_FALSE(PlaceLabelBox(dev, 0.5, 0.5, 1.5, 0.5, 1.5, 1.5, 0.5, 1.5));
    ovnMap::ClearLabelEdges();
}

// Boxes on a small grid of whole and half pixels, straight and turned, so
// that many touch at a corner or along an edge: each is placed exactly when
// none of its sides meets an edge placed before it.
TEST(Labels, ABoxIsRefusedExactlyWhenItMeetsAPlacedEdge)
{
    TDevice dev;
    ovnMap::ClearLabelEdges();
    std::mt19937 random(75);
    std::uniform_int_distribution<int> coordinate(0, 80), size(1, 12), turned(0, 3);
    int placed = 0, refused = 0;
    for (int i = 0; i < 3000; ++i) {
        const double x = coordinate(random) / 2.0, y = coordinate(random) / 2.0;
        const double w = size(random) / 2.0, h = size(random) / 2.0;
        double px[4] = {x, x + w, x + w, x}, py[4] = {y, y, y + h, y + h};
        if (turned(random) == 0) { // a diamond, its sides at 45 degrees
            px[0] = x, py[0] = y - h;
            px[1] = x + w, py[1] = y;
            px[2] = x, py[2] = y + h;
            px[3] = x - w, py[3] = y;
        }
        bool meets = false;
        for (int32_t e = 1; e <= ovnMap::LabelEdgeCount() && !meets; ++e) {
            const auto& edge = ovnMap::LabelEdgeAt(e);
            for (int k = 0; k < 4 && !meets; ++k) {
                const int n = (k + 1) % 4;
                meets = SegmentsIntersect(px[k], py[k], px[n], py[n], edge.x1, edge.y1, edge.x2, edge.y2);
            }
        }
        ASSERT_EQ(PlaceLabelBox(dev, px[0], py[0], px[1], py[1], px[2], py[2], px[3], py[3]), !meets) << i;
        (meets ? refused : placed) += 1;
    }
    EXPECT_GT(placed, 100);
    EXPECT_GT(refused, 100);
    ovnMap::ClearLabelEdges();
}

TEST(Labels, PointLabels)
{
    Canvas c;
    TDevice dev = labelDevice(c.dc);
    TLayerStyle style = labelStyle(mplLBNameCenter);
    int32_t font = 0;
    CreateLabelFont(dev, style.Label.Font, 1, 1, 0, font);
    gdi::SetTextAlign(c.dc, gdi::TA_CENTER | gdi::TA_BOTTOM);
    ovnMap::ClearLabelEdges();
    DrawLabel(dev, style, 1, 1, "", 100, 100, false);
    EXPECT_EQ(ovnMap::LabelEdgeCount(), 0);
    DrawLabel(dev, style, 1, 1, "Lek", 100, 100, false);
    EXPECT_EQ(ovnMap::LabelEdgeCount(), 4);
    const QImage once = c.image.copy();
    EXPECT_NE(once, Canvas().image); // something drawn on the white canvas
    DrawLabel(dev, style, 1, 1, "Lek", 100, 100, false); // the same place: not drawn
    EXPECT_EQ(ovnMap::LabelEdgeCount(), 4);
    // The text is centred on the point.
    int minY = 200, maxY = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (c.inked(x, y)) {
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    EXPECT_LE(std::abs((minY + maxY) / 2 - 100), 4);

    // A halo draws the text in the border's fill colour around it first.
    style.Label.Border.Style = mplBorderStyle(4);
    style.Label.Border.Fill.Color = 0x0000FF;
    style.Label.Style = mplLBNameAside;
    DrawLabel(dev, style, 1, 1, "Waal", 20, 40, false);
    bool red = false;
    for (int y = 20; y < 60 && !red; ++y)
        for (int x = 15; x < 100 && !red; ++x) {
            const QRgb px = c.image.pixel(x, y);
            red = qRed(px) > 180 && qGreen(px) < 90 && qBlue(px) < 90;
        }
    EXPECT_TRUE(red);
    gdi::SelectObject(c.dc, gdi::GetStockObject(gdi::SYSTEM_FONT));
    gdi::DeleteObject(font);
}

TEST(Labels, LineLabels)
{
    Canvas c;
    TDevice dev = labelDevice(c.dc);
    TLayerStyle style = labelStyle(mplLBIDcenter);
    const int32_t before = gdi::GetCurrentObjectFont(c.dc);
    const int live = gdi::liveHandleCount();
    ovnMap::ClearLabelEdges();
    EXPECT_FALSE(DrawLineLabel(dev, style, 1, 1, "", 100, 100, 0, false));
    EXPECT_EQ(gdi::GetCurrentObjectFont(c.dc), before);
    EXPECT_FALSE(DrawLineLabel(dev, style, 1, 1, "Maas", 300, 100, 0, false)); // outside the viewport
    EXPECT_TRUE(DrawLineLabel(dev, style, 1, 1, "Maas", 100, 100, 0, false));
    ASSERT_EQ(ovnMap::LabelEdgeCount(), 4);
    // Angle 0, centre style: half a text height across, a box (tw + |th|) wide.
    gdi::SIZE sz;
    gdi::SelectObject(c.dc, gdi::CreateFont(-13, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 4, 0, "Arial"));
    gdi::GetTextExtentPoint(c.dc, " Maas ", &sz);
    const auto& e = ovnMap::LabelEdgeAt(1);
    EXPECT_NEAR(std::abs(ovnMap::LabelEdgeAt(3).x1 - e.x1), sz.cx + sz.cy, 2);
    EXPECT_TRUE(DrawLineLabel(dev, style, 1, 1, "Maas", 100, 100, 0, false)); // no room: true, not stored
    EXPECT_EQ(ovnMap::LabelEdgeCount(), 4);
    gdi::DeleteObject(gdi::SelectObject(c.dc, before));
    EXPECT_EQ(gdi::liveHandleCount(), live);
    // A rotated label runs along its segment.
    Canvas r;
    dev.hDC = r.dc;
    ovnMap::ClearLabelEdges();
    style.Label.Style = mplLBIDabove;
    gdi::SetTextAlign(r.dc, gdi::TA_CENTER | gdi::TA_BOTTOM);
    EXPECT_TRUE(DrawLineLabel(dev, style, 1, 1, "IJssel en Lek", 100, 100, 90, false));
    int minX = 200, maxX = 0, minY = 200, maxY = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (r.inked(x, y)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    EXPECT_GT(maxY - minY, 2 * (maxX - minX));
}
