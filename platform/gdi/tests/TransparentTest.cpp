// The copy that leaves the key colour out, checked pixel by pixel.
#include "gdi/Transparent.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

using namespace gdi;

namespace {

constexpr COLORREF kKey = 0xC0C0C0;

// A picture from a character grid: '.' white, 'k' the key colour, 'r' red,
// 'b' blue, 'g' green.
QImage pictureOf(const std::vector<std::string>& rows)
{
    QImage image(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            COLORREF c = 0xFFFFFF;
            switch (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) {
            case 'k': c = kKey; break;
            case 'r': c = RGB(255, 0, 0); break;
            case 'b': c = RGB(0, 0, 255); break;
            case 'g': c = RGB(0, 128, 0); break;
            default: break;
            }
            image.setPixel(x, y, toQColor(c).rgb());
        }
    return image;
}

std::vector<std::string> gridOf(const QImage& image)
{
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            switch (fromQColor(QColor::fromRgb(image.pixel(x, y)))) {
            case kKey: row += 'k'; break;
            case RGB(255, 0, 0): row += 'r'; break;
            case RGB(0, 0, 255): row += 'b'; break;
            case RGB(0, 128, 0): row += 'g'; break;
            case 0xFFFFFF: row += '.'; break;
            default: row += '?'; break;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(Transparent, KeyPixelsLeaveTheDestinationAsItWas)
{
    QImage dest = pictureOf({"gggggggg", "g......g", "g......g", "g......g", "g......g", "g......g", "g......g",
                             "gggggggg"});
    QImage button = pictureOf({"krrk", "rbbr", "rbbr", "krrk"});
    const HDC d = CreateImageDC(dest);
    const HDC s = CreateImageDC(button);
    ASSERT_TRUE(TransparentBlt(d, 0, 2, 4, 4, s, 0, 0, 4, 4, kKey));
    EXPECT_EQ(gridOf(dest), (std::vector<std::string>{"gggggggg", "g......g", "grr....g", "rbbr...g", "rbbr...g",
                                                      "grr....g", "g......g", "gggggggg"}));
    // Stretched to twice the size from the source's lower right quarter,
    // with the destination clipped by its own region.
    const HGDIOBJ clip = CreateRectRgn(0, 0, 8, 7);
    SelectObject(d, clip);
    DeleteObject(clip);
    ASSERT_TRUE(TransparentBlt(d, 4, 4, 4, 4, s, 2, 2, 2, 2, kKey));
    EXPECT_EQ(gridOf(dest), (std::vector<std::string>{"gggggggg", "g......g", "grr....g", "rbbr...g", "rbbrbbrr",
                                                      "grr.bbrr", "g...rr.g", "gggggggg"}));
    EXPECT_FALSE(TransparentBlt(d, 0, 0, -1, 4, s, 0, 0, 4, 4, kKey));
    EXPECT_FALSE(TransparentBlt(d, 0, 0, 4, 4, 0, 0, 0, 4, 4, kKey));
    DeleteDC(s);
    DeleteDC(d);
}

TEST(Transparent, ADeviceWithoutPixelsGetsTheSourceWithoutTheKey)
{
    // A painter device (as a printer is): nothing can be read back, the
    // opaque pixels are drawn over what it holds.
    QImage page = pictureOf({"gggggggg", "g......g", "g......g", "g......g", "g......g", "g......g", "g......g",
                             "gggggggg"});
    QImage button = pictureOf({"krrk", "rbbr", "rbbr", "krrk"});
    const HDC s = CreateImageDC(button);
    {
        const HDC d = CreatePaintDeviceDC(page);
        ASSERT_EQ(dcImage(d), nullptr);
        ASSERT_TRUE(TransparentBlt(d, 0, 2, 4, 4, s, 0, 0, 4, 4, kKey));
        ASSERT_TRUE(TransparentBlt(d, 4, 4, 4, 4, s, 2, 2, 2, 2, kKey));
        DeleteDC(d);
    }
    EXPECT_EQ(gridOf(page), (std::vector<std::string>{"gggggggg", "g......g", "grr....g", "rbbr...g", "rbbrbbrr",
                                                      "grr.bbrr", "g...rr.g", "ggggrrgg"}));
    DeleteDC(s);
}

namespace {

// A device without pixels (as a printer is) that notes every image drawn
// on it with the rectangle it was drawn into.
class ImageLogEngine : public QPaintEngine {
public:
    // Scaling the images itself, as the PDF writer does.
    ImageLogEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    struct Drawn {
        QRectF target;
        QImage image;
        bool exact = false; // asked to keep the image without loss
    };
    std::vector<Drawn> drawn;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF&) override { drawn.push_back({r, pm.toImage()}); }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) override
    {
        drawn.push_back({r, image.copy(sr.toRect()), painter()->testRenderHint(QPainter::LosslessImageRendering)});
    }
    Type type() const override { return QPaintEngine::User; }
};

class ImageLogDevice : public QPaintDevice {
public:
    // A page of A4 across at 1200 dots per inch.
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 13699;
        case PdmHeight: return 9583;
        case PdmWidthMM: return 290;
        case PdmHeightMM: return 203;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 1200;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }
    mutable ImageLogEngine engine;
};

} // namespace

TEST(Transparent, ADeviceWithoutPixelsGetsTheSourceAtItsOwnSizeAtMost)
{
    // An image made for a page, 4 x 4, laid onto 4000 x 4000 pixels of it:
    // the device gets the 4 x 4 pixels (with the key's left out), to keep
    // exactly (a PDF file would keep them as JPEG otherwise, whose colours
    // bleed over thin lines), and stretches them itself; it used to get a
    // copy enlarged to the page's pixels. Onto fewer pixels than the source
    // has, it gets that many.
    QImage button = pictureOf({"krrk", "rbbr", "rbbr", "krrk"});
    const HDC s = CreateImageDC(button);
    struct Case {
        int width, height;
        QSize drawn;
    };
    for (const Case& c : {Case{4000, 4000, {4, 4}}, Case{4000, 2, {4, 2}}, Case{2, 2, {2, 2}}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ImageLogDevice page;
        const HDC d = CreatePaintDeviceDC(page);
        ASSERT_NE(d, 0);
        ASSERT_TRUE(TransparentBlt(d, 100, 200, c.width, c.height, s, 0, 0, 4, 4, kKey));
        DeleteDC(d);
        ASSERT_EQ(page.engine.drawn.size(), 1u);
        const auto& drawn = page.engine.drawn.front();
        EXPECT_EQ(drawn.image.size(), c.drawn);
        EXPECT_EQ(drawn.target, QRectF(100, 200, c.width, c.height));
        EXPECT_TRUE(drawn.exact);
        if (c.drawn == QSize(4, 4)) {
            EXPECT_EQ(qAlpha(drawn.image.pixel(0, 0)), 0); // the key
            EXPECT_EQ(drawn.image.pixel(1, 0), qRgb(255, 0, 0));
            EXPECT_EQ(drawn.image.pixel(1, 1), qRgb(0, 0, 255));
            EXPECT_EQ(qAlpha(drawn.image.pixel(3, 3)), 0);
        }
    }
    DeleteDC(s);
}
