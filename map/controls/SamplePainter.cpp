/*
 * Paints a preview of a font into a picture box, either a sample text or one symbol character,
 * with or without a border. DrawSample saves the device context, builds the font, chooses one of
 * three layouts, draws, and then restores the context before it deletes the objects it made.
 * DrawLabelShape adds the shape and outline behind a bordered text. The function that makes the
 * font can be replaced for the whole program.
 */
#include "map/controls/SamplePainter.h"

#include "map/controls/PictureBox.h"

#include "map/contracts/Contracts.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

#include <cmath>

namespace ovnmctrl {

namespace {

// A static inside a function exists from its first use, whatever the order in which other statics
// are initialised. An empty maker means GDI makes the font.
SampleFontMaker& fontMaker()
{
    static SampleFontMaker maker;
    return maker;
}

gdi::HGDIOBJ makeSampleFont(const gdi::LOGFONT& lf)
{
    return fontMaker() ? fontMaker()(lf) : gdi::CreateFontIndirect(lf);
}

// Whole numbers nearest to the value, halves to the even neighbour.
int32_t whole(double v) { return vb::CLngFinite(v); }

} // namespace

// Hands back the maker in force until now, so the caller can reinstate it later.
SampleFontMaker setSampleFontMaker(SampleFontMaker maker)
{
    auto previous = std::move(fontMaker());
    fontMaker() = std::move(maker);
    return previous;
}

// Uses the pen, brush and text colour already selected in hdc. The point x, y is the top left
// corner of the text, which the caller must write on top afterwards.
void DrawLabelShape(gdi::HDC hdc, const QString& text, int32_t borderStyle, int32_t x, int32_t y)
{
    gdi::SIZE size;
    gdi::GetTextExtentPoint(hdc, text, &size);
    const int32_t w = size.cx, h = size.cy;
    // Margins grow with the text: a height of 20 gives m = 2 and n = 4, so a rectangle reaches 4
    // pixels past the text at the sides and 2 above and below.
    const int32_t m = whole(h * 0.1), n = 2 * m;
    const bool single = text.size() == 1;
    switch (borderStyle) {
    case 1: gdi::Rectangle(hdc, x - n, y - m, x + w + n, y + h + m); break;
    case 2: {
        const int32_t r = whole(h * 0.4);
        gdi::RoundRect(hdc, x - n, y - m, x + w + n, y + h + m, r, r);
        break;
    }
    case 3:
        if (single) {
            // A circle of the character's height, centred on a character
            // narrower than it is high.
            const int32_t d = whole(std::abs(w - h) / 2.0);
            // For w = 10 and h = 20, d is 5 and m is 2: the circle runs from x - 7 to x + 17 and
            // from y - 2 to y + 22, 24 pixels each way.
            gdi::Ellipse(hdc, x - d - m, y - m, x - d + h + m, y + h + m);
        } else {
            gdi::Ellipse(hdc, x - 4 * n, y - 4 * m, x + w + 4 * n, y + h + 4 * m);
        }
        break;
    default: break;
    }
    if (single) return;
    // The outline: the text one pixel off in each direction.
    gdi::TextOut(hdc, x - 1, y, text);
    gdi::TextOut(hdc, x + 1, y, text);
    gdi::TextOut(hdc, x, y - 1, text);
    gdi::TextOut(hdc, x, y + 1, text);
}

void DrawSample(PictureBox& box, IFont& font, bool symbolMode, int32_t symbolColor, int32_t symbolCharacter,
                IBorder* border)
{
    box.setAutoRedraw(true);
    box.Cls();
    const gdi::HDC hdc = box.hDC();
    const int32_t left = 0, top = 0, right = box.width(), bottom = box.height();
    const int32_t saved = gdi::SaveDC(hdc);

    gdi::LOGFONT lf;
    const int32_t points = symbolMode ? 12 : whole(font.Size());
    // A negative height asks GDI for the character height without internal leading. At 96 dots per
    // inch, 12 points become -16.
    lf.lfHeight = -gdi::MulDiv(points, gdi::GetDeviceCaps(hdc, gdi::LOGPIXELSY), 72);
    lf.lfWidth = 0;
    // GDI takes both angles in tenths of a degree, and the font's values are passed on unscaled.
    lf.lfEscapement = whole(font.AngleBaseLine());
    lf.lfOrientation = whole(font.AngleCharacters());
    lf.lfWeight = font.Bold() ? 700 : 0;
    lf.lfItalic = font.Italic() ? 1 : 0;
    lf.lfUnderline = font.Underline() ? 1 : 0;
    lf.lfStrikeOut = font.StrikeThru() ? 1 : 0;
    lf.lfCharSet = gdi::DEFAULT_CHARSET;
    lf.lfOutPrecision = 0;
    lf.lfClipPrecision = 0;
    lf.lfQuality = gdi::PROOF_QUALITY;
    lf.lfPitchAndFamily = 0;
    lf.lfFaceName = font.Name();

    // GDI lets characters turn independently of their baseline only in advanced mode.
    if (font.AngleCharacters() != font.AngleBaseLine()) gdi::SetGraphicsMode(hdc, gdi::GM_ADVANCED);
    gdi::SetTextColor(hdc, symbolMode ? symbolColor : font.Color());
    std::shared_ptr<IFill> fill;
    std::shared_ptr<ILine> line;
    if (border) {
        fill = border->Fill();
        gdi::SetBkColor(hdc, fill->Color());
    }
    gdi::SetBkMode(hdc, font.Transparent() ? gdi::TRANSPARENT : gdi::OPAQUE);

    const gdi::HGDIOBJ hFont = makeSampleFont(lf);
    QString text;
    // Without a font the notice is drawn in black with whatever font the context already holds.
    if (!hFont) {
        gdi::SetTextColor(hdc, 0);
        text = kNoSample;
    } else {
        gdi::SelectObject(hdc, hFont);
        text = symbolMode ? vb::Chr(symbolCharacter) : kSampleText;
    }

    gdi::HGDIOBJ hPen = 0, hBrush = 0;
    const int32_t borderStyle = border ? border->Style() : 0;
    if (border && !symbolMode && borderStyle != 0) {
        // Centres an assumed area of 100 x 20 pixels without measuring the text: a box of 200 x 60
        // gives x = 50 and y = 20.
        int32_t x = whole((left + right) / 2.0 - 50);
        const int32_t y = whole((top + bottom) / 2.0 - 10);
        gdi::SetTextAlign(hdc, gdi::TA_LEFT | gdi::TA_TOP);
        // Overrides the font's own setting; opaque text would paint its background over the shape.
        gdi::SetBkMode(hdc, gdi::TRANSPARENT);
        line = border->Line();
        hPen = gdi::CreatePen(line->Style(), whole(line->Width()), line->Color());
        const int32_t fillStyle = fill->Style();
        // Style 0 is solid and 1 hollow; hatches start at 2, so style 5 selects GDI hatch 3.
        if (fillStyle == 0) hBrush = gdi::CreateSolidBrush(fill->Color());
        else if (fillStyle == 1) hBrush = gdi::GetStockObject(gdi::NULL_BRUSH);
        else hBrush = gdi::CreateHatchBrush(fillStyle - 2, fill->Color());
        gdi::SelectObject(hdc, hPen);
        gdi::SelectObject(hdc, hBrush);
        if (borderStyle == 3) x += 15;
        gdi::SetTextColor(hdc, fill->Color());
        DrawLabelShape(hdc, text, borderStyle, x, y);
        gdi::SetTextColor(hdc, font.Color());
        gdi::TextOut(hdc, x, y, text);
    } else if (border) {
        const int32_t x = whole((left + right) / 2.0);
        const int32_t y = symbolMode ? bottom - 4 : whole((top + bottom) / 2.0 + top - 10);
        gdi::SetTextAlign(hdc, gdi::TA_CENTER | gdi::TA_TOP);
        gdi::TextOut(hdc, x, y, text);
    } else {
        const int32_t x = left + 5;
        // This is the baseline: in a box 50 high, text stands at 40 and a symbol at 46.
        const int32_t y = symbolMode ? bottom - 4 : whole((top + bottom) * 0.8 + top);
        gdi::SetTextAlign(hdc, gdi::TA_LEFT | gdi::TA_BASELINE);
        gdi::TextOut(hdc, x, y, text);
    }

    box.Refresh();
    // Restoring first takes the new font, pen and brush out of the context, since GDI objects must
    // not be deleted while selected.
    gdi::RestoreDC(hdc, saved);
    if (hFont) gdi::DeleteObject(hFont);
    if (hPen) gdi::DeleteObject(hPen);
    // The stock hollow brush is never deleted.
    if (hBrush && fill && fill->Style() != 1) gdi::DeleteObject(hBrush);
}

} // namespace ovnmctrl
