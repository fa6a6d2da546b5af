// The device pixel buffer: its layout, the pen's bounds, runs, the class
// palette with negative indexes, and the one write back (also to a device
// without pixels of its own).
#include "map/gridrender/NumericDC.h"
#include "map/gridrender/tests/RenderTestSupport.h"

#include "vb/Error.h"

#include <gtest/gtest.h>

using namespace ovngrid;
using rendertest::Canvas;

TEST(NumericDC, BufferLayoutAndPenBounds)
{
    Canvas canvas(5, 6);
    canvas.image.setPixel(0, 0, qRgb(10, 20, 30));
    canvas.image.setPixel(4, 5, qRgb(40, 50, 60));
    CNumericDC dc;
    dc.Capture(canvas.dc);
    ASSERT_TRUE(dc.Captured());
    EXPECT_EQ(dc.RowStride(), 16);
    EXPECT_EQ(dc.Buffer().size(), 16u * 6);
    // Rows bottom-up, blue, green, red: pixel (0, 0) at (height - 1) x 16.
    EXPECT_EQ(dc.PixelOffset(), 5 * 16);
    EXPECT_EQ(dc.Buffer()[80], 30);
    EXPECT_EQ(dc.Buffer()[81], 20);
    EXPECT_EQ(dc.Buffer()[82], 10);
    EXPECT_EQ(dc.Buffer()[12], 60);
    struct Move {
        int x, y, penX, penY;
    };
    for (const Move m : {Move{-5, 3, 0, 3}, Move{2, 16, 2, 5}, Move{9, -1, 4, 0}, Move{3, 4, 3, 4}}) {
        dc.MoveTo(m.x, m.y);
        EXPECT_EQ(dc.PenX(), m.penX);
        EXPECT_EQ(dc.PenY(), m.penY);
        EXPECT_EQ(dc.PixelOffset(), int64_t(5 - m.penY) * 16 + 3 * m.penX);
    }
    // A second capture starts afresh.
    dc.Capture(canvas.dc);
    EXPECT_EQ(dc.PenX(), 0);
    EXPECT_EQ(dc.PenY(), 0);
}

TEST(NumericDC, PaletteGrowsBothWays)
{
    CNumericDC dc;
    dc.SetClassColor(5, gdi::RGB(1, 2, 3), false);
    EXPECT_EQ(dc.LowIndex(), 0);
    EXPECT_EQ(dc.HighIndex(), 5);
    for (int k = 0; k <= 4; ++k) {
        EXPECT_FALSE(dc.ClassPixel(k).Transparent);
        EXPECT_EQ(dc.ClassPixel(k).Red + dc.ClassPixel(k).Green + dc.ClassPixel(k).Blue, 0);
    }
    dc.SetClassColor(-3, gdi::RGB(9, 8, 7), true);
    EXPECT_EQ(dc.LowIndex(), -3);
    EXPECT_TRUE(dc.ClassPixel(-3).Transparent);
    EXPECT_FALSE(dc.ClassPixel(-2).Transparent);
    EXPECT_FALSE(dc.ClassPixel(-1).Transparent);
    EXPECT_EQ(dc.ClassPixel(5).Red, 1);
    EXPECT_EQ(dc.ClassPixel(5).Green, 2);
    EXPECT_EQ(dc.ClassPixel(5).Blue, 3);
    EXPECT_THROW(dc.ClassPixel(6), vb::Error);
}

TEST(NumericDC, RunsAndWriteBack)
{
    Canvas canvas(6, 3);
    CNumericDC dc;
    dc.SetClassColor(1, gdi::RGB(255, 0, 0), false);
    dc.SetClassColor(2, gdi::RGB(0, 0, 255), false);
    dc.SetClassColor(-1, gdi::RGB(0, 255, 0), true);
    dc.Capture(canvas.dc);
    dc.MoveTo(1, 1);
    // Nothing right of the pen: nothing painted, the pen stays.
    EXPECT_EQ(dc.PaintRunTo(1, 1), 0);
    EXPECT_EQ(dc.PaintRunTo(0, 1), 0);
    EXPECT_EQ(dc.PenX(), 1);
    EXPECT_EQ(dc.PaintRunTo(3, 1), 2);
    EXPECT_EQ(dc.PenX(), 3);
    // A transparent class moves the pen only.
    EXPECT_EQ(dc.PaintRunTo(4, -1), 0);
    EXPECT_EQ(dc.PenX(), 4);
    // A class without an entry is an error; the pen stays.
    EXPECT_THROW(dc.PaintRunTo(5, 7), vb::Error);
    EXPECT_EQ(dc.PenX(), 4);
    // A run beyond the right edge ends at the last column.
    EXPECT_EQ(dc.PaintRunTo(50, 2), 2);
    EXPECT_EQ(dc.PenX(), 5);
    // The image is untouched until the write back.
    EXPECT_EQ(canvas.at(1, 1), gdi::RGB(255, 255, 255));
    dc.WriteBack(canvas.dc);
    EXPECT_FALSE(dc.Captured());
    const int32_t row[] = {gdi::RGB(255, 255, 255), gdi::RGB(255, 0, 0), gdi::RGB(255, 0, 0),
                           gdi::RGB(255, 255, 255), gdi::RGB(0, 0, 255), gdi::RGB(0, 0, 255)};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(canvas.at(x, 1), row[x]) << x;
    EXPECT_EQ(canvas.at(2, 0), gdi::RGB(255, 255, 255));
    // Painting without a capture is refused; a write back does nothing.
    dc.MoveTo(0, 0);
    EXPECT_THROW(dc.PaintRunTo(3, 1), vb::Error);
    dc.WriteBack(canvas.dc);
}

TEST(NumericDC, DeviceWithoutPixelsGetsOnlyThePaintedOnes)
{
    QImage page(8, 4, QImage::Format_ARGB32);
    page.fill(qRgb(0, 0, 128));
    const int32_t hdc = gdi::CreatePaintDeviceDC(page);
    CNumericDC dc;
    dc.SetClassColor(1, gdi::RGB(255, 255, 0), false);
    dc.Capture(hdc);
    EXPECT_EQ(dc.Width(), 8);
    EXPECT_EQ(dc.Height(), 4);
    dc.MoveTo(2, 2);
    dc.PaintRunTo(5, 1);
    dc.WriteBack(hdc);
    gdi::DeleteDC(hdc);
    EXPECT_EQ(page.pixel(1, 2), qRgb(0, 0, 128));
    EXPECT_EQ(page.pixel(2, 2), qRgb(255, 255, 0));
    EXPECT_EQ(page.pixel(4, 2), qRgb(255, 255, 0));
    EXPECT_EQ(page.pixel(5, 2), qRgb(0, 0, 128));
    EXPECT_EQ(page.pixel(3, 1), qRgb(0, 0, 128));
}
