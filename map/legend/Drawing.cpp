/*
 * Draws the legend's symbols, edges, check boxes, scroll arrows and text on a device context that
 * the caller hands in. DrawSymbol measures the rectangle with SymbolFrame, selects a pen and brush
 * made from the symbol's line and fill, and leaves the figure to drawShape, whose helpers raise an
 * error when a drawing call fails. Edges are built from one-unit strips in system colours, while
 * check boxes and arrows are painted by the application's QStyle straight on the context's image.
 * Text is measured and written with whatever font the context holds, so the caller has to select
 * the font first. Nothing is remembered between calls.
 */
#include "map/legend/Drawing.h"

#include "map/legend/Resources.h"
#include "map/legend/Styles.h"

#include "forms/AddressOpener.h"
#include "forms/StdFont.h"
#include "gdi/Transparent.h"
#include "map/classify/SystemColors.h"
#include "vb/Codec.h"
#include "vb/Conversion.h"
#include "vb/Steps.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <cstdlib>
#include <limits>
#include <vector>

namespace ovnlgnd {

namespace {

using gdi::HDC;
using gdi::HGDIOBJ;
using gdi::POINT;

// A coordinate of the symbol painter: an overflow of 32 bits is an error.
int32_t coord(int64_t value)
{
    // The sums are made in 64 bits and narrowed only here, so a rectangle near the 32-bit limits
    // raises Overflow instead of wrapping to a point on the other side.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        vb::raise(vb::err::Overflow);
    return static_cast<int32_t>(value);
}

// The styles drawn as they are, not around the centre with a width no
// larger than the height.
bool drawnAsGiven(int32_t style)
{
    // The default takes in the numbered styles 110 to 117 and unknown values too, so a wide
    // rectangle is narrowed for them as for a circle.
    switch (style) {
    case alSymbolNone:
    case alSymbolRectangle:
    case alSymbolLine:
    case alSymbolTrueType:
    case alSymbolThematicUnique:
    case alSymbolThematicRange:
    case alSymbolPicture:
    case alSymbolGrid:
    case alSymbolImage: return true;
    default: return false;
    }
}

// Turns a failed drawing call into an error, which lets the shape code run without checking
// results; DrawSymbol catches it and returns false.
void require(bool ok)
{
    if (!ok) vb::raise(vb::err::InvalidProcedureCall);
}

// The measures of a symbol rectangle and its points.
struct SymbolFrame {
    // The constructor computes cx and cy from the four edges, so the edges must stay declared
    // before them: members are initialised in the order of declaration.
    int64_t left, top, right, bottom, cx, cy;
    int64_t w2, h2, w4, h4, w15, h15;

    // For a centred style in the rectangle (0, 0)-(40, 20) the centre is (20, 10) and the width is
    // cut from 40 to 20. That gives w2 = h2 = 10, w4 = h4 = 5 and w15 = h15 = 3, and the figure
    // covers x from 10 to 30.
    SymbolFrame(const Rect& r, int32_t style)
        : left(r.left), top(r.top), right(r.right), bottom(r.bottom), cx((left + right) / 2), cy((top + bottom) / 2)
    {
        // The absolute values keep the measures positive for a rectangle whose edges are given in
        // reverse order.
        const int64_t h = std::llabs(top - bottom);
        int64_t w = std::llabs(right - left);
        // Only the width is limited; a rectangle taller than it is wide keeps its full height and
        // gives a stretched figure.
        if (!drawnAsGiven(style) && w > h) w = h;
        w2 = vb::CLng(static_cast<double>(w) * 0.5);
        h2 = vb::CLng(static_cast<double>(h) * 0.5);
        w4 = vb::CLng(static_cast<double>(w) * 0.25);
        h4 = vb::CLng(static_cast<double>(h) * 0.25);
        w15 = vb::CLng(static_cast<double>(w) * 0.15);
        h15 = vb::CLng(static_cast<double>(h) * 0.15);
    }
    static POINT pt(int64_t x, int64_t y) { return POINT{coord(x), coord(y)}; }
};

// Outlines with the selected pen and fills with the selected brush, closing the figure from the
// last point to the first. The order of the points therefore decides the shape.
void polygon(HDC hdc, const std::vector<POINT>& points)
{
    require(gdi::Polygon(hdc, points.data(), static_cast<int>(points.size())));
}

// Strokes with the pen only and does not close the figure. The numbered styles use it for the
// parts that must stay unfilled.
void polyline(HDC hdc, const std::vector<POINT>& points)
{
    require(gdi::Polyline(hdc, points.data(), static_cast<int>(points.size())));
}

void ellipse(HDC hdc, int64_t l, int64_t t, int64_t r, int64_t b)
{
    require(gdi::Ellipse(hdc, coord(l), coord(t), coord(r), coord(b)));
}

void rectangle(HDC hdc, int64_t l, int64_t t, int64_t r, int64_t b)
{
    require(gdi::Rectangle(hdc, coord(l), coord(t), coord(r), coord(b)));
}

// The character style: the symbol font's face at the rectangle's height,
// written in the fill colour.
void drawCharacter(HDC hdc, const SymbolFrame& f, const CSymbol& symbol)
{
    const auto& font = symbol.Font();
    if (!font) vb::raise(vb::err::ObjectVariableNotSet);
    // The character is a single code page 1252 byte, so values outside 0 to 255 are refused before
    // the cast to char could cut them down.
    if (symbol.Character() < 0 || symbol.Character() > 255) vb::raise(vb::err::InvalidProcedureCall);
    // The height is passed on negated, which asks GDI for a character height rather than a cell
    // height.
    const int32_t height = coord(std::llabs(f.top - f.bottom));
    const HGDIOBJ made = gdi::CreateFont(-height, 0, 0, 0, font->Bold() ? gdi::FW_BOLD : gdi::FW_NORMAL,
                                         font->Italic(), font->Underline(), font->Strikethrough(),
                                         gdi::DEFAULT_CHARSET, 0, 0, gdi::PROOF_QUALITY, 0, font->Name());
    require(made != 0);
    const HGDIOBJ old = gdi::SelectObject(hdc, made);
    const gdi::COLORREF oldColor = gdi::SetTextColor(hdc, symbol.Fill()->Color());
    // The text starts three tenths of the way across the rectangle: with left 10 and right 30 it
    // begins at x = 16.
    const int64_t x = f.left + vb::CLng(0.3 * static_cast<double>(f.right - f.left));
    const bool written = gdi::TextOut(hdc, coord(x), coord(f.top),
                                      QString(vb::fromCp1252(static_cast<char>(symbol.Character()))));
    // The old colour and font go back before the result is checked, so a failed TextOut does not
    // leave them changed. The made font must be out of the context before it is deleted.
    gdi::SetTextColor(hdc, oldColor);
    gdi::SelectObject(hdc, old);
    gdi::DeleteObject(made);
    require(written);
}

// The grid styles: a pattern of the library's tiles with a thin pen of
// their line colour, whatever the symbol's line and fill say.
void drawTiles(HDC hdc, const SymbolFrame& f, bool blue)
{
    const HGDIOBJ bitmap = gdi::CreateBitmapFromImage(legendBitmap(blue ? "DARKBLUE" : "DARKGREY"));
    const HGDIOBJ brush = gdi::CreatePatternBrush(bitmap);
    const HGDIOBJ pen = gdi::CreatePen(gdi::PS_SOLID, 0, blue ? gdi::RGB(0, 0, 128) : gdi::RGB(128, 128, 128));
    const HGDIOBJ oldPen = gdi::SelectObject(hdc, pen);
    const HGDIOBJ oldBrush = gdi::SelectObject(hdc, brush);
    gdi::SetBrushOrgEx(hdc, coord(f.left), coord(f.top));
    const bool drawn = gdi::Rectangle(hdc, coord(f.left), coord(f.top), coord(f.right), coord(f.bottom));
    gdi::SelectObject(hdc, oldPen);
    gdi::SelectObject(hdc, oldBrush);
    gdi::DeleteObject(pen);
    gdi::DeleteObject(brush);
    gdi::DeleteObject(bitmap);
    // Checked last, after the old pen and brush are back and the three made objects are released,
    // so that a failure raised here leaves none of them behind.
    require(bitmap != 0 && brush != 0 && pen != 0 && drawn);
}

// The shaft and arrowhead of the styles 112 and 113 (right) and 116 and
// 117 (down).
void shaftRight(HDC hdc, const SymbolFrame& f)
{
    using S = SymbolFrame;
    // With the centre at (10, 10) and a size of 20, the shaft runs from (10, 10) up to (10, 3) and
    // right to (20, 3). The head has its tip at (20, 3) and its base from (16, 0) to (16, 6).
    polyline(hdc, {S::pt(f.cx, f.cy), S::pt(f.cx, f.cy - f.h2 + f.h15), S::pt(f.cx + f.w2, f.cy - f.h2 + f.h15)});
    polygon(hdc, {S::pt(f.cx + f.w2, f.cy - f.h2 + f.h15), S::pt(f.cx + 2 * f.w15, f.cy - f.h2),
                  S::pt(f.cx + 2 * f.w15, f.cy - f.h2 + 2 * f.h15)});
}

void shaftDown(HDC hdc, const SymbolFrame& f)
{
    using S = SymbolFrame;
    // For the same square the line runs from (10, 10) up to (10, 0) and right to (20, 0). The head
    // points down with its tip on the centre and its base from (13, 6) to (7, 6).
    polyline(hdc, {S::pt(f.cx, f.cy), S::pt(f.cx, f.cy - f.h2), S::pt(f.cx + f.w2, f.cy - f.h2)});
    polygon(hdc, {S::pt(f.cx, f.cy), S::pt(f.cx + f.w15, f.cy - f.h2 + 2 * f.h15),
                  S::pt(f.cx - f.w15, f.cy - f.h2 + 2 * f.h15)});
}

void lowerHalf(HDC hdc, const SymbolFrame& f)
{
    using S = SymbolFrame;
    polygon(hdc, {S::pt(f.cx - f.w2, f.cy), S::pt(f.cx + f.w2, f.cy), S::pt(f.cx + f.w2, f.cy + f.h2),
                  S::pt(f.cx - f.w2, f.cy + f.h2)});
}

// Expects the pen and brush to be selected already. The four styles that return at once count as
// drawn, so DrawSymbol returns true for them with nothing on the device.
void drawShape(HDC hdc, const SymbolFrame& f, const CSymbol& symbol)
{
    using S = SymbolFrame;
    const int64_t cx = f.cx, cy = f.cy, w2 = f.w2, h2 = f.h2, w4 = f.w4, h4 = f.h4, w15 = f.w15, h15 = f.h15;
    switch (symbol.Style()) {
    case alSymbolNone:
    case alSymbolThematicUnique:
    case alSymbolThematicRange:
    case alSymbolPicture: return;
    case alSymbolRectangle: rectangle(hdc, f.left, f.top, f.right, f.bottom); return;
    case alSymbolLine:
        // The line lies one unit above the middle, from the left to the right edge; the pen alone
        // sets its look.
        require(gdi::MoveToEx(hdc, coord(f.left), coord(cy - 1)));
        require(gdi::LineTo(hdc, coord(f.right), coord(cy - 1)));
        return;
    case alSymbolTrueType: drawCharacter(hdc, f, symbol); return;
    case alSymbolSmallCircle: ellipse(hdc, cx - w4, cy - h4, cx + w4, cy + h4); return;
    case alSymbolTriangleUp: polygon(hdc, {S::pt(cx, cy - h2), S::pt(cx - w2, cy + h2), S::pt(cx + w2, cy + h2)}); return;
    case alSymbolStar:
        // Four tips at the half measures alternate with four inner corners at the 15 percent
        // measures, clockwise from the top.
        polygon(hdc, {S::pt(cx, cy - h2), S::pt(cx + w15, cy - h15), S::pt(cx + w2, cy), S::pt(cx + w15, cy + h15),
                      S::pt(cx, cy + h2), S::pt(cx - w15, cy + h15), S::pt(cx - w2, cy), S::pt(cx - w15, cy - h15)});
        return;
    // Full width but only half the height, since h4 is taken on each side of the centre.
    case alSymbolFlatRectangle: rectangle(hdc, cx - w2, cy - h4, cx + w2, cy + h4); return;
    case alSymbolDiamond:
        polygon(hdc, {S::pt(cx, cy - h2), S::pt(cx + w2, cy), S::pt(cx, cy + h2), S::pt(cx - w2, cy)});
        return;
    case alSymbolSixCorner:
        polygon(hdc, {S::pt(cx + w4, cy - h2), S::pt(cx + w2, cy), S::pt(cx + w4, cy + h2), S::pt(cx - w4, cy + h2),
                      S::pt(cx - w2, cy), S::pt(cx - w4, cy - h2)});
        return;
    case alSymbolDiabolo:
        // The points go top left, top right, bottom left, bottom right, so two sides cross in the
        // centre and leave two triangles. Listing them around the edge would give a plain
        // rectangle.
        polygon(hdc, {S::pt(cx - w2, cy - h2), S::pt(cx + w2, cy - h2), S::pt(cx - w2, cy + h2), S::pt(cx + w2, cy + h2)});
        return;
    case alSymbolCrossSection:
        polygon(hdc, {S::pt(cx - w2, cy - h2), S::pt(cx - w4, cy + h2), S::pt(cx + w4, cy + h2), S::pt(cx + w2, cy - h2)});
        return;
    case alSymbolSquare: rectangle(hdc, cx - w2, cy - h2, cx + w2, cy + h2); return;
    case alSymbolSmallSquare: rectangle(hdc, cx - w4, cy - h4, cx + w4, cy + h4); return;
    case alSymbolGrid: drawTiles(hdc, f, true); return;
    case alSymbolImage: drawTiles(hdc, f, false); return;
    case 110:
        // The fifth point pulls the left side in to the centre, leaving an unfilled triangle
        // there; the polyline then draws the missing left edge. Style 114 is the same figure with
        // the notch on the right.
        polygon(hdc, {S::pt(cx - w2, cy - h2), S::pt(cx + w2, cy - h2), S::pt(cx + w2, cy + h2), S::pt(cx - w2, cy + h2),
                      S::pt(cx, cy)});
        polyline(hdc, {S::pt(cx - w2, cy - h2), S::pt(cx - w2, cy + h2)});
        return;
    case 111:
        // The left half is filled and the right half only outlined; style 115 swaps the halves.
        polygon(hdc, {S::pt(cx - w2, cy - h2), S::pt(cx, cy - h2), S::pt(cx, cy + h2), S::pt(cx - w2, cy + h2)});
        polyline(hdc, {S::pt(cx, cy - h2), S::pt(cx + w2, cy - h2), S::pt(cx + w2, cy + h2), S::pt(cx, cy + h2)});
        return;
    case 112:
        lowerHalf(hdc, f);
        shaftRight(hdc, f);
        return;
    case 113:
        // An open box around the lower half, without fill and without a top line, where style 112
        // has the filled lower half.
        polyline(hdc, {S::pt(cx + w2, cy), S::pt(cx + w2, cy + h2), S::pt(cx - w2, cy + h2), S::pt(cx - w2, cy)});
        shaftRight(hdc, f);
        return;
    case 114:
        polygon(hdc, {S::pt(cx - w2, cy - h2), S::pt(cx + w2, cy - h2), S::pt(cx, cy), S::pt(cx + w2, cy + h2),
                      S::pt(cx - w2, cy + h2)});
        polyline(hdc, {S::pt(cx + w2, cy - h2), S::pt(cx + w2, cy + h2)});
        return;
    case 115:
        polygon(hdc, {S::pt(cx, cy - h2), S::pt(cx + w2, cy - h2), S::pt(cx + w2, cy + h2), S::pt(cx, cy + h2)});
        polyline(hdc, {S::pt(cx, cy + h2), S::pt(cx - w2, cy + h2), S::pt(cx - w2, cy - h2), S::pt(cx, cy - h2)});
        return;
    case 116:
        lowerHalf(hdc, f);
        shaftDown(hdc, f);
        return;
    case 117:
        // As in style 113, but the sides rise h15 above the centre.
        polyline(hdc, {S::pt(cx + w2, cy - h15), S::pt(cx + w2, cy + h2), S::pt(cx - w2, cy + h2), S::pt(cx - w2, cy - h15)});
        shaftDown(hdc, f);
        return;
    default:
        // Circle, and every value without a drawing of its own.
        ellipse(hdc, cx - w2, cy - h2, cx + w2, cy + h2);
        return;
    }
}

} // namespace

// Returns false for a missing symbol or when an error stops the drawing; parts drawn before the
// error stay on the device. The context's own pen and brush are put back through SaveDC and
// RestoreDC.
bool DrawSymbol(HDC hdc, const Rect& rect, const CSymbol* symbol)
{
    if (!symbol) return false;
    const int32_t saved = gdi::SaveDC(hdc);
    HGDIOBJ pen = 0, brush = 0;
    bool stockBrush = false;
    bool drawn = true;
    try {
        const SymbolFrame frame(rect, symbol->Style());
        const auto& line = symbol->Line();
        const auto& fill = symbol->Fill();
        if (!line || !fill) vb::raise(vb::err::ObjectVariableNotSet);
        pen = gdi::CreatePen(line->Style(), line->Width(), line->Color());
        require(pen != 0 && gdi::SelectObject(hdc, pen) != 0);
        switch (fill->Style()) {
        case alFillSolid: brush = gdi::CreateSolidBrush(fill->Color()); break;
        case alFillTransparant:
            brush = gdi::GetStockObject(gdi::NULL_BRUSH);
            // A stock object belongs to the system, so the flag keeps it from being deleted below.
            stockBrush = true;
            break;
        // Any other fill style is taken as a GDI hatch number plus 2: style 5 asks for hatch 3.
        default: brush = gdi::CreateHatchBrush(fill->Style() - 2, fill->Color()); break;
        }
        require(brush != 0 && gdi::SelectObject(hdc, brush) != 0);
        drawShape(hdc, frame, *symbol);
    } catch (const vb::ControlTransfer&) {
        throw;
    } catch (const std::exception&) {
        drawn = false;
    }
    // Restoring first takes the pen and brush out of the context; GDI does not delete a pen or
    // brush that is still selected.
    gdi::RestoreDC(hdc, saved);
    gdi::DeleteObject(pen);
    if (!stockBrush) gdi::DeleteObject(brush);
    return drawn;
}

// Returns 0 for a missing font or an empty name. Otherwise the caller owns the new font and has to
// delete it once it is no longer selected.
HGDIOBJ CreateFontFromObject(HDC hdc, const forms::StdFont* font, bool forceUnderline)
{
    if (!font || font->Name().isEmpty()) return 0;
    gdi::LOGFONT lf;
    // The size is rounded to whole points before it is scaled: 8.25 points become 8, and at 96
    // dots per inch 8 * 96 / 72 rounds to 11, stored as -11 for a character height.
    const int32_t points = vb::CLng(font->Size());
    lf.lfHeight = -std::abs(gdi::MulDiv(points, gdi::GetDeviceCaps(hdc, gdi::LOGPIXELSY), 72));
    lf.lfWeight = font->Bold() ? gdi::FW_BOLD : gdi::FW_NORMAL;
    lf.lfItalic = font->Italic() ? 1 : 0;
    lf.lfStrikeOut = font->Strikethrough() ? 1 : 0;
    lf.lfUnderline = forceUnderline || font->Underline() ? 1 : 0;
    lf.lfCharSet = gdi::DEFAULT_CHARSET;
    lf.lfQuality = gdi::PROOF_QUALITY;
    lf.lfFaceName = trimBlanks(font->Name());
    // The face name field holds 31 characters and its end.
    if (lf.lfFaceName.size() > 31) vb::raise(vb::err::SubscriptOutOfRange);
    return gdi::CreateFontIndirect(lf);
}

namespace {

// The values are the Windows system colour indexes that sysColor looks up, so they must not be
// renumbered.
enum SysColorIndex : int32_t { kFace = 15, kShadow = 16, kHighlight = 20, kDarkShadow = 21, kLight = 22 };

void fillLine(HDC hdc, int32_t l, int32_t t, int32_t r, int32_t b, int32_t sysIndex)
{
    // Right and bottom are exclusive. An empty or reversed strip, as an edge in a tiny rectangle
    // can give, is dropped here.
    if (r <= l || b <= t) return;
    const HGDIOBJ brush = gdi::CreateSolidBrush(ovnclsfy::sysColor(sysIndex));
    gdi::FillRect(hdc, Rect{l, t, r, b}, brush);
    gdi::DeleteObject(brush);
}

// One layer of an edge, `inset` pixels inside the rectangle.
void edgeLayer(HDC hdc, const Rect& r, int32_t inset, int32_t sides, int32_t lightTopLeft, int32_t darkBottomRight)
{
    // With the rectangle (0, 0)-(10, 10) and an inset of 1 the layer spans 1 to 9, and its right
    // strip covers x = 8. Right and bottom come last, so they win the corners they share with top
    // and left.
    const int32_t l = r.left + inset, t = r.top + inset, rr = r.right - inset, b = r.bottom - inset;
    if (sides & BF_LEFT) fillLine(hdc, l, t, l + 1, b, lightTopLeft);
    if (sides & BF_TOP) fillLine(hdc, l, t, rr, t + 1, lightTopLeft);
    if (sides & BF_RIGHT) fillLine(hdc, rr - 1, t, rr, b, darkBottomRight);
    if (sides & BF_BOTTOM) fillLine(hdc, l, b - 1, rr, b, darkBottomRight);
}

} // namespace

// Paints up to two rings, the outer at the rectangle's border and the inner one unit further in,
// or at the border when there is no outer ring. BF_FLAT overrides raised and sunken, and sunken
// wins when both bits of a ring are set.
void DrawEdge(HDC hdc, const Rect& rect, int32_t edge, int32_t sides)
{
    const bool flat = sides & BF_FLAT;
    const bool outer = edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER);
    const bool inner = edge & (BDR_RAISEDINNER | BDR_SUNKENINNER);
    if (outer) {
        if (flat) edgeLayer(hdc, rect, 0, sides, kShadow, kShadow);
        else if (edge & BDR_SUNKENOUTER) edgeLayer(hdc, rect, 0, sides, kShadow, kHighlight);
        else edgeLayer(hdc, rect, 0, sides, kLight, kDarkShadow);
    }
    if (inner) {
        const int32_t inset = outer ? 1 : 0;
        if (flat) edgeLayer(hdc, rect, inset, sides, kShadow, kShadow);
        else if (edge & BDR_SUNKENINNER) edgeLayer(hdc, rect, inset, sides, kDarkShadow, kLight);
        else edgeLayer(hdc, rect, inset, sides, kHighlight, kShadow);
    }
}

void DrawControlEdge(HDC hdc, const Rect& client, int32_t sides)
{
    // Neither call has an outer bit, so both paint the same border ring: first a flat shadow frame
    // on four sides, then the raised look over the chosen sides. The order matters, and the mask
    // keeps a BF_FLAT in `sides` from flattening the second pass.
    DrawEdge(hdc, client, BDR_RAISEDINNER | BDR_SUNKENINNER, BF_RECT | BF_FLAT);
    DrawEdge(hdc, client, BDR_RAISEDINNER, sides & BF_RECT);
}

namespace {

// Runs a QStyle drawing on the context's image, in device pixels.
template <class Paint>
void styled(HDC hdc, const Rect& rect, Paint paint)
{
    // Without an image behind the context, or without a QApplication to supply the style, nothing
    // is drawn and no error is raised.
    QImage* image = gdi::dcImage(hdc);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!image || !app) return;
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    // The painter works on the image and knows nothing of the context's mapping, so the corners
    // are converted first.
    gdi::LPtoDP(hdc, corners, 2);
    // QRect takes its second corner as inclusive, hence the minus 1: device edges 0 and 13 give a
    // width of 13.
    const QRect device(QPoint(corners[0].x, corners[0].y), QPoint(corners[1].x - 1, corners[1].y - 1));
    QPainter painter(image);
    paint(painter, device, *QApplication::style());
}

} // namespace

void DrawCheckBox(HDC hdc, const Rect& rect, bool checked, bool dimmed)
{
    styled(hdc, rect, [&](QPainter& p, const QRect& device, QStyle& style) {
        QStyleOptionButton option;
        option.rect = device;
        option.palette = QApplication::palette();
        // A checked and dimmed box is shown in the style's partly checked state, not as a plain
        // tick; an unchecked dimmed box is simply off and disabled.
        option.state = checked ? (dimmed ? QStyle::State_NoChange : QStyle::State_On) : QStyle::State_Off;
        if (!dimmed) option.state |= QStyle::State_Enabled;
        style.drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &p);
    });
}

void DrawScrollArrow(HDC hdc, const Rect& rect, bool up, bool pushed, bool inactive)
{
    // The face colour covers the old button first, so an arrow left from another state does not
    // show beside the shifted one.
    fillLine(hdc, rect.left, rect.top, rect.right, rect.bottom, kFace);
    if (pushed) DrawEdge(hdc, rect, BDR_SUNKENOUTER, BF_RECT);
    const int32_t shift = pushed ? 1 : 0;
    styled(hdc, Rect{rect.left + shift, rect.top + shift, rect.right + shift, rect.bottom + shift},
           [&](QPainter& p, const QRect& device, QStyle& style) {
               QStyleOption option;
               // The arrow keeps two device pixels clear on each side: a 16 by 16 button leaves 12
               // by 12 for it.
               option.rect = device.adjusted(2, 2, -2, -2);
               option.palette = QApplication::palette();
               option.state = inactive ? QStyle::State_None : QStyle::State_Enabled;
               // A greyed arrow: the style draws in the palette's disabled colours.
               if (inactive) option.palette.setCurrentColorGroup(QPalette::Disabled);
               style.drawPrimitive(up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &option, &p);
           });
}

bool TransBitBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t xSrc, int32_t ySrc,
                 gdi::COLORREF transparent)
{
    // Our devices copy transparently themselves; no masks are needed.
    return gdi::TransparentBlt(dest, x, y, width, height, src, xSrc, ySrc, width, height, transparent);
}

void OpenDocument(QWidget* owner, const QString& address, int16_t showCommand)
{
    (void)showCommand;
    forms::OpenAddress(address, owner);
}

gdi::SIZE textExtent(HDC hdc, const QString& text)
{
    gdi::SIZE size;
    gdi::GetTextExtentPoint(hdc, text, &size);
    return size;
}

namespace {

const QString kEllipsis = QStringLiteral("...");

// The text cut after the last whole word that fits with the ellipsis; inside
// the first word when none does.
QString wordEllipsis(HDC hdc, const QString& text, int32_t width)
{
    // Tries each blank from the right, so the longest fitting run of whole words wins. The end > 0
    // test also keeps end - 1 from becoming -1, which lastIndexOf would take as the last
    // character.
    for (qsizetype end = text.lastIndexOf(QLatin1Char(' ')); end > 0; end = text.lastIndexOf(QLatin1Char(' '), end - 1)) {
        QString candidate = text.left(end);
        while (candidate.endsWith(QLatin1Char(' '))) candidate.chop(1);
        if (candidate.isEmpty()) break;
        if (textExtent(hdc, candidate + kEllipsis).cx <= width) return candidate + kEllipsis;
    }
    // With one unit per character, "Main road north" in a width of 12 gives "Main road...". In a
    // width of 6 not even "Main..." fits, and this loop ends at "Mai...".
    for (qsizetype n = text.size() - 1; n > 0; --n)
        if (textExtent(hdc, text.left(n) + kEllipsis).cx <= width) return text.left(n) + kEllipsis;
    // The bare ellipsis is returned even when it is wider than the space; DrawTextEx clips it.
    return kEllipsis;
}

} // namespace

// Writes the text as one line and returns the height of the full text, also when a shortened one
// is shown.
int32_t DrawTextEx(HDC hdc, QString& text, Rect& rect, uint32_t format)
{
    const gdi::SIZE extent = textExtent(hdc, text);
    // Only measures: the rectangle is resized from its top left corner, and neither the device nor
    // the text is touched.
    if (format & DT_CALCRECT) {
        rect.right = rect.left + extent.cx;
        rect.bottom = rect.top + extent.cy;
        return extent.cy;
    }
    QString shown = text;
    if ((format & DT_WORD_ELLIPSIS) && extent.cx > rect.right - rect.left)
        shown = wordEllipsis(hdc, text, rect.right - rect.left);
    int32_t y = rect.top;
    // With top 10, bottom 30 and a text height of 12 the text starts at 14. A text taller than the
    // rectangle starts above it and loses both ends to the clipping.
    if ((format & DT_VCENTER) && (format & DT_SINGLELINE)) y = rect.top + (rect.bottom - rect.top - extent.cy) / 2;
    const int32_t saved = gdi::SaveDC(hdc);
    // Clip regions are in device units while the rectangle is in logical ones, so the corners are
    // converted; the text itself is still placed in logical units.
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    gdi::LPtoDP(hdc, corners, 2);
    const HGDIOBJ clip = gdi::CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    gdi::SelectClipRgn(hdc, clip);
    gdi::DeleteObject(clip);
    gdi::TextOut(hdc, rect.left, y, shown);
    // Takes the clipping off again, so later drawing on the context is not cut to this rectangle.
    gdi::RestoreDC(hdc, saved);
    if (format & DT_MODIFYSTRING) text = shown;
    return extent.cy;
}

} // namespace ovnlgnd
