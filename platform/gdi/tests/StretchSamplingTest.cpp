// Stretching by the nearest pixel: the leading-edge rule of the bitmap
// stretches (the default) beside the centre rule, indexed images through
// their colour table, mirrored destinations and the raster operations.
#include "gdi/Gdi.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace gdi;

namespace {

// An image of `width` x 1 indexed pixels 0, 1, 2, ... with the colour of
// index i = RGB(10 i, 0, 0).
QImage indexedRamp(int width, int height = 1)
{
    QImage img(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i) table.append(qRgb(10 * i % 256, 0, 0));
    img.setColorTable(table);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) img.scanLine(y)[x] = uchar(x + width * y);
    return img;
}

struct StretchCanvas {
    QImage image;
    HDC dc = 0;
    StretchCanvas(int w, int h) : image(w, h, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        dc = CreateImageDC(image);
    }
    ~StretchCanvas() { DeleteDC(dc); }
    // The source index a pixel was coloured from (red / 10).
    int indexAt(int x, int y) const { return qRed(image.pixel(x, y)) / 10; }
};

} // namespace

TEST(StretchSampling, LeadingEdgeAndCentreRules)
{
    // Three source pixels over four destination pixels: the leading edge
    // takes 0, 0, 1, 2 (x * 3 / 4), the centre 0, 1, 1, 2 ((2x + 1) * 3 / 8).
    // Four over three: the leading edge 0, 1, 2, the centre 0, 2, 3.
    struct Case {
        int source, dest;
        StretchSampling rule;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {3, 4, StretchSampling::LeadingEdge, {0, 0, 1, 2}},
        {3, 4, StretchSampling::Centre, {0, 1, 1, 2}},
        {4, 3, StretchSampling::LeadingEdge, {0, 1, 2}},
        {4, 3, StretchSampling::Centre, {0, 2, 3}},
        {2, 5, StretchSampling::Centre, {0, 0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        StretchCanvas canvas(c.dest, 1);
        const QImage src = indexedRamp(c.source);
        ASSERT_TRUE(StretchImage(canvas.dc, 0, 0, c.dest, 1, src, 0, 0, c.source, 1, SRCCOPY, c.rule));
        for (int x = 0; x < c.dest; ++x)
            EXPECT_EQ(canvas.indexAt(x, 0), c.expected[size_t(x)]) << c.source << " -> " << c.dest << " at " << x;
    }
}

TEST(StretchSampling, CentreRuleAppliesToRowsAndMirrors)
{
    // 2 x 3 source pixels (indexes 0..5) onto 2 x 4: rows 0, 1, 1, 2 by the
    // centre rule; a negative destination height mirrors them.
    const QImage src = indexedRamp(2, 3);
    StretchCanvas canvas(2, 4);
    StretchImage(canvas.dc, 0, 0, 2, 4, src, 0, 0, 2, 3, SRCCOPY, StretchSampling::Centre);
    const int rows[] = {0, 1, 1, 2};
    for (int y = 0; y < 4; ++y) EXPECT_EQ(canvas.indexAt(0, y), 2 * rows[y]) << y;
    StretchImage(canvas.dc, 0, 4, 2, -4, src, 0, 0, 2, 3, SRCCOPY, StretchSampling::Centre);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(canvas.indexAt(1, y), 2 * rows[3 - y] + 1) << y;
}

TEST(StretchSampling, IndexedImagesTakeTheirTableAndRasterOperations)
{
    QImage src(2, 1, QImage::Format_Indexed8);
    src.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0), qRgba(0, 255, 0, 0)});
    src.scanLine(0)[0] = 1;
    src.scanLine(0)[1] = 2;
    StretchCanvas canvas(4, 1);
    canvas.image.fill(qRgb(200, 100, 50));
    // AND with black clears, AND with white would keep; OR of green sets green.
    StretchImage(canvas.dc, 0, 0, 4, 1, src, 0, 0, 2, 1, SRCAND, StretchSampling::Centre);
    EXPECT_EQ(canvas.image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.image.pixel(3, 0), qRgb(0, 100, 0));
    StretchImage(canvas.dc, 0, 0, 4, 1, src, 0, 0, 2, 1, SRCPAINT, StretchSampling::Centre);
    EXPECT_EQ(canvas.image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.image.pixel(3, 0), qRgb(0, 255, 0));
    // The leading-edge rule stays what a converted image gave.
    StretchCanvas a(5, 1), b(5, 1);
    const QImage ramp = indexedRamp(3);
    StretchImage(a.dc, 0, 0, 5, 1, ramp, 0, 0, 3, 1, SRCCOPY);
    StretchImage(b.dc, 0, 0, 5, 1, ramp.convertToFormat(QImage::Format_RGB32), 0, 0, 3, 1, SRCCOPY);
    EXPECT_EQ(a.image, b.image);
}

TEST(StretchSampling, OtherDevicesKeepWhatTransparentEntriesCover)
{
    // A device without pixels of its own draws through Qt: a transparent
    // colour-table entry leaves the page as it was.
    QImage page(4, 1, QImage::Format_ARGB32);
    page.fill(qRgb(0, 0, 255));
    {
        HDC dc = CreatePaintDeviceDC(page);
        QImage src(2, 1, QImage::Format_Indexed8);
        src.setColorTable({qRgba(0, 0, 0, 0), qRgb(255, 0, 0)});
        src.scanLine(0)[0] = 0;
        src.scanLine(0)[1] = 1;
        StretchImage(dc, 0, 0, 4, 1, src, 0, 0, 2, 1, SRCCOPY, StretchSampling::Centre);
        DeleteDC(dc);
    }
    EXPECT_EQ(page.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(page.pixel(3, 0), qRgb(255, 0, 0));
}
