// The sample painter, drawn into a picture box and compared with the same
// figures drawn straight at the places the painter's formulas give.
#include "ControlsTestSupport.h"

#include "map/controls/PictureBox.h"
#include "map/controls/SamplePainter.h"

#include "gdi/Gdi.h"
#include "map/objects/FontLabelSymbol.h"
#include "map/objects/LineFillBorder.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

using namespace ovnmctrl;

namespace {

constexpr int kW = 240, kH = 70;

// A label font that draws the same on every machine.
std::shared_ptr<CFont> sampleFont(double size = 12)
{
    auto font = std::make_shared<CFont>();
    font->setName(QStringLiteral("Liberation Sans"));
    font->setSize(size);
    font->setColor(0x000080);
    font->setTransparent(true);
    return font;
}

std::shared_ptr<CBorder> sampleBorder(mplBorderStyle style, mplFillStyle fillStyle = mplFSSolid)
{
    auto border = std::make_shared<CBorder>();
    border->setStyle(style);
    border->Fill()->setColor(0x00FFFF);
    border->Fill()->setStyle(fillStyle);
    border->Line()->setColor(0xFF0000);
    border->Line()->setWidth(1);
    return border;
}

// The box the painter draws in, white.
struct Box {
    PictureBox box;
    Box()
    {
        box.resize(kW, kH);
        box.setBackColor(0xFFFFFF);
    }
};

// The expectation: an image of the box's size with a DC, a font as the
// painter makes it (height from the point size at 96 dpi).
struct Expected {
    QImage image{kW, kH, QImage::Format_RGB32};
    gdi::HDC dc;
    gdi::HGDIOBJ font = 0;
    Expected(const CFont& f, int points, bool withFont = true)
    {
        image.fill(Qt::white);
        dc = gdi::CreateImageDC(image);
        if (withFont) {
            font = gdi::CreateFont(-gdi::MulDiv(points, 96, 72), 0, 0, 0, f.Bold() ? 700 : 0, f.Italic(), f.Underline(),
                                   f.StrikeThru(), 1, 0, 0, 2, 0, f.Name());
            gdi::SelectObject(dc, font);
        }
    }
    ~Expected()
    {
        gdi::DeleteDC(dc);
        if (font) gdi::DeleteObject(font);
    }
    gdi::SIZE extent(const QString& text)
    {
        gdi::SIZE s;
        gdi::GetTextExtentPoint(dc, text, &s);
        return s;
    }
};

// Draws the shape and the outlined text as the painter's shape path does.
void drawShape(Expected& e, const CBorder& border, const CFont& font, int x, int y, bool hollow)
{
    gdi::SetBkMode(e.dc, gdi::TRANSPARENT);
    gdi::SetTextAlign(e.dc, gdi::TA_LEFT | gdi::TA_TOP);
    const gdi::HGDIOBJ pen = gdi::CreatePen(border.Line()->Style(), 1, border.Line()->Color());
    const gdi::HGDIOBJ brush = hollow ? gdi::GetStockObject(gdi::NULL_BRUSH) : gdi::CreateSolidBrush(border.Fill()->Color());
    gdi::SelectObject(e.dc, pen);
    gdi::SelectObject(e.dc, brush);
    gdi::SetTextColor(e.dc, border.Fill()->Color());
    DrawLabelShape(e.dc, kSampleText, border.Style(), x, y);
    gdi::SetTextColor(e.dc, font.Color());
    gdi::TextOut(e.dc, x, y, kSampleText);
}

} // namespace

TEST(SamplePainter, PlainSampleSitsOnItsBaseLineFivePixelsFromTheLeft)
{
    Box b;
    auto font = sampleFont();
    DrawSample(b.box, *font, false, 0, 0, nullptr);
    Expected e(*font, 12);
    gdi::SetBkMode(e.dc, gdi::TRANSPARENT);
    gdi::SetTextColor(e.dc, font->Color());
    gdi::SetTextAlign(e.dc, gdi::TA_LEFT | gdi::TA_BASELINE);
    gdi::TextOut(e.dc, 5, vb::CLng((0 + kH) * 0.8 + 0), kSampleText);
    EXPECT_EQ(b.box.image(), e.image);
}

TEST(SamplePainter, CentredSampleOnTheFillColourWhenTheFontIsOpaque)
{
    Box b;
    auto font = sampleFont();
    font->setTransparent(false);
    auto border = sampleBorder(mplBSNone);
    DrawSample(b.box, *font, false, 0, 0, border.get());
    Expected e(*font, 12);
    gdi::SetBkMode(e.dc, gdi::OPAQUE);
    gdi::SetBkColor(e.dc, 0x00FFFF);
    gdi::SetTextColor(e.dc, font->Color());
    gdi::SetTextAlign(e.dc, gdi::TA_CENTER | gdi::TA_TOP);
    gdi::TextOut(e.dc, kW / 2, vb::CLng(kH / 2.0 - 10), kSampleText);
    EXPECT_EQ(b.box.image(), e.image);
    // The text's top 10 pixels above the middle, on yellow.
    EXPECT_EQ(b.box.image().pixelColor(kW / 2, kH / 2 - 10), QColor(255, 255, 0));
}

TEST(SamplePainter, ShapesEncloseTheTextWithTheirMargins)
{
    struct Case {
        mplBorderStyle style;
        mplFillStyle fill;
        int shift; // the ellipse moves the text 15 pixels right
    };
    const Case cases[] = {{mplBSRectangle, mplFSSolid, 0}, {mplBSRoundedRect, mplFSSolid, 0},
                          {mplBSEllips, mplFSSolid, 15},   {mplBSRectangle, mplFSTransparant, 0},
                          {static_cast<mplBorderStyle>(4), mplFSSolid, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "border " << c.style << " fill " << c.fill);
        Box b;
        auto font = sampleFont();
        auto border = sampleBorder(c.style, c.fill);
        DrawSample(b.box, *font, false, 0, 0, border.get());
        Expected e(*font, 12);
        const int x = vb::CLng(kW / 2.0 - 50) + c.shift, y = vb::CLng(kH / 2.0 - 10);
        drawShape(e, *border, *font, x, y, c.fill == mplFSTransparant);
        EXPECT_EQ(b.box.image(), e.image);
    }

    // The rectangle's edges by the formulas: a tenth of the text height
    // above and below, twice that left and right.
    Box b;
    auto font = sampleFont();
    auto border = sampleBorder(mplBSRectangle);
    DrawSample(b.box, *font, false, 0, 0, border.get());
    Expected e(*font, 12);
    const gdi::SIZE s = e.extent(kSampleText);
    const int m = vb::CLng(s.cy * 0.1), n = 2 * m;
    const int x = vb::CLng(kW / 2.0 - 50), y = vb::CLng(kH / 2.0 - 10);
    const QImage& img = b.box.image();
    EXPECT_EQ(img.pixelColor(x - n, y), QColor(0, 0, 255)) << "left edge in the line colour";
    EXPECT_EQ(img.pixelColor(x - n - 1, y), QColor(255, 255, 255));
    EXPECT_EQ(img.pixelColor(x, y - m), QColor(0, 0, 255)) << "top edge";
    EXPECT_EQ(img.pixelColor(x + s.cx + n - 1, y + s.cy + m - 1), QColor(0, 0, 255)) << "bottom right, exclusive";
    EXPECT_EQ(img.pixelColor(x + s.cx + n, y + s.cy + m), QColor(255, 255, 255));
}

TEST(SamplePainter, LabelShapesOfOneCharacterAndTheHalo)
{
    QImage plain(80, 60, QImage::Format_RGB32);
    plain.fill(Qt::white);
    QImage image = plain;
    const gdi::HDC dc = gdi::CreateImageDC(image);
    const gdi::HGDIOBJ font = gdi::CreateFont(-20, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 2, 0, QStringLiteral("Liberation Sans"));
    gdi::SelectObject(dc, font);
    gdi::SetTextAlign(dc, gdi::TA_LEFT | gdi::TA_TOP);
    // A single character with the halo: neither shape nor outline.
    DrawLabelShape(dc, QStringLiteral("X"), 4, 30, 20);
    EXPECT_EQ(image, plain);
    // A circle of the character's height around a narrow character.
    gdi::SIZE s;
    gdi::GetTextExtentPoint(dc, QStringLiteral("i"), &s);
    DrawLabelShape(dc, QStringLiteral("i"), 3, 30, 20);
    const int m = vb::CLng(s.cy * 0.1), d = vb::CLng(std::abs(s.cx - s.cy) / 2.0);
    int left = 80, right = -1;
    for (int x = 0; x < 80; ++x)
        for (int y = 0; y < 60; ++y)
            if (image.pixelColor(x, y) != Qt::white) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // The outline's extreme columns, within a pixel of the box's edges.
    EXPECT_NEAR(left, 30 - d - m, 1);
    EXPECT_NEAR(right, 30 - d + s.cy + m - 1, 1);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(font);
}

TEST(SamplePainter, SymbolsAtTwelvePointsInTheirColour)
{
    Box b;
    auto font = sampleFont(30);
    DrawSample(b.box, *font, true, 0x00C000, 65, nullptr);
    Expected e(*font, 12);
    gdi::SetBkMode(e.dc, gdi::TRANSPARENT);
    gdi::SetTextColor(e.dc, 0x00C000);
    gdi::SetTextAlign(e.dc, gdi::TA_LEFT | gdi::TA_BASELINE);
    gdi::TextOut(e.dc, 5, kH - 4, QStringLiteral("A"));
    EXPECT_EQ(b.box.image(), e.image);
}

TEST(SamplePainter, TheFontRecordAndAFontThatCannotBeMade)
{
    std::vector<gdi::LOGFONT> made;
    auto previous = setSampleFontMaker([&](const gdi::LOGFONT& lf) {
        made.push_back(lf);
        return gdi::CreateFontIndirect(lf);
    });
    Box b;
    const int handles = gdi::liveHandleCount();
    auto font = sampleFont(10.5); // rounded half to even: 10 points
    font->setBold(true);
    font->setItalic(true);
    font->setAngleBaseLine(450.4);
    font->setAngleCharacters(899.6);
    DrawSample(b.box, *font, false, 0, 0, nullptr);
    font->setBold(false);
    DrawSample(b.box, *font, false, 0, 0, nullptr);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].lfHeight, -13);
    EXPECT_EQ(made[0].lfWeight, 700);
    EXPECT_EQ(made[0].lfItalic, 1);
    EXPECT_EQ(made[0].lfEscapement, 450);
    EXPECT_EQ(made[0].lfOrientation, 900);
    EXPECT_EQ(made[0].lfCharSet, 1);
    EXPECT_EQ(made[0].lfQuality, 2);
    EXPECT_EQ(made[0].lfFaceName, "Liberation Sans");
    EXPECT_EQ(made[1].lfWeight, 0) << "not bold: the platform's default weight";
    EXPECT_EQ(gdi::liveHandleCount(), handles) << "nothing held between calls";

    // A font that cannot be made: "No sample available" in black, in the
    // device context's own font.
    setSampleFontMaker([](const gdi::LOGFONT&) { return gdi::HGDIOBJ(0); });
    Box failed;
    DrawSample(failed.box, *sampleFont(), false, 0, 0, nullptr);
    Expected e(*font, 12, false);
    gdi::SetBkMode(e.dc, gdi::TRANSPARENT);
    gdi::SetTextAlign(e.dc, gdi::TA_LEFT | gdi::TA_BASELINE);
    gdi::TextOut(e.dc, 5, vb::CLng(kH * 0.8), kNoSample);
    EXPECT_EQ(failed.box.image(), e.image);
    setSampleFontMaker(previous);
}
