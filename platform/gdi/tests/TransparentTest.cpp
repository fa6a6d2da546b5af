// The copy that leaves the key colour out, checked pixel by pixel.
#include "gdi/Transparent.h"

#include <QImage>
#include <gtest/gtest.h>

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
