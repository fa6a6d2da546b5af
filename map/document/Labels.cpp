/*
 * Draws map labels and keeps their boxes from crossing one another. DrawLabel handles upright text
 * and DrawLineLabel text turned by an angle; both measure the text, work out a box and offer it to
 * PlaceLabelBox, which refuses it or adds its four edges to one shared table. A refused label
 * draws nothing. SelectLabelState has to run before DrawLabel, whose positions rely on the text
 * alignment it sets and whose borders use the pen and brush it selects. Placed edges keep blocking
 * later labels until ClearLabelEdges is called.
 */
#include "map/document/Labels.h"

#include "gdi/Gdi.h"
#include "map/document/MapDraw.h"
#include "vb/Conversion.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ovnMap {
namespace {
// One table serves all devices. It is created at first use with a fixed number of entries, and
// PlaceLabelBox fills it from entry 1.
std::vector<LabelEdge>& edges()
{
    static std::vector<LabelEdge> table(kLabelEdgeEntries);
    return table;
}
// Entries 1 up to this count are valid. Clearing resets only the count; old entries stay until
// they are overwritten.
int32_t g_edgeCount = 0;
} // namespace

int32_t LabelEdgeCount() { return g_edgeCount; }
const LabelEdge& LabelEdgeAt(int32_t i) { return edges().at(static_cast<size_t>(i)); }
void ClearLabelEdges() { g_edgeCount = 0; }

} // namespace ovnMap

namespace {

// The padded text and its size with the font selected; th is negated when
// the caller converts (pixels grow downward), so that + th goes up the page.
QString measure(const TDevice& Device, const QString& Text, double& tw, double& th)
{
    // The blanks are both measured and drawn, so they keep the text clear of the box's sides.
    const QString padded = QStringLiteral(" ") + Text + QStringLiteral(" ");
    gdi::SIZE sz;
    gdi::GetTextExtentPoint(Device.hDC, padded, &sz);
    tw = sz.cx;
    th = Device.Aspect < 0 ? -sz.cy : sz.cy;
    return padded;
}

void convertAnchor(const TDevice& Device, double ScaleX, double ScaleY, bool ConvertPoint, int32_t& X, int32_t& Y)
{
    if (Device.Aspect < 0 && ConvertPoint) {
        X = vb::CLngFinite((X - double(Device.Window.xMin)) * ScaleX + Device.ViewPort.xMin);
        // Y is counted upward from the viewport's bottom row: with Window.yMin 100, ScaleY 0.5 and
        // ViewPort.yMax 400, Y = 200 becomes 350.
        Y = vb::CLngFinite(Device.ViewPort.yMax - (Y - double(Device.Window.yMin)) * ScaleY);
    }
}

} // namespace

bool SegmentsIntersect(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    const double d = (dy - cy) * (bx - ax) - (by - ay) * (dx - cx);
    // Parallel segments count as not meeting, even on one line. A box equal to a placed one is
    // still refused, because its neighbouring edges meet at the corners.
    if (d == 0) return false;
    const double ua = ((ay - cy) * (dx - cx) - (dy - cy) * (ax - cx)) / d;
    const double ub = ((bx - ax) * (ay - cy) - (by - ay) * (ax - cx)) / d;
    // ua and ub are the positions of the crossing along a-b and c-d, from 0 to 1 with the ends
    // included. (0,0)-(10,0) and (5,-5)-(5,5) give 0.5 for both.
    return ua >= 0 && ua <= 1 && ub >= 0 && ub <= 1;
}

// The corners must come in order around the box, since each is joined to the next and the last to
// the first.
bool PlaceLabelBox(TDevice&, double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    const double px[4] = {x1, x2, x3, x4}, py[4] = {y1, y2, y3, y4};
    auto& table = ovnMap::edges();
    const int32_t count = ovnMap::LabelEdgeCount();
    // A placed edge whose extent lies clear of the box's cannot cross the
    // box, so the exact test is left for the edges near it: a map full of
    // labels tests each new box against tens of thousands of edges. The
    // margin, far above rounding, keeps every pair the exact test could find
    // touching. (With a coordinate not a number no comparison holds, and
    // every edge gets the exact test.)
    const auto [minX, maxX] = std::minmax({x1, x2, x3, x4});
    const auto [minY, maxY] = std::minmax({y1, y2, y3, y4});
    const double margin =
        1e-9 * (1 + std::max({std::fabs(minX), std::fabs(maxX), std::fabs(minY), std::fabs(maxY)}));
    for (int32_t i = 1; i <= count; ++i) {
        const auto& e = table[static_cast<size_t>(i)];
        if (std::min(e.x1, e.x2) > maxX + margin || std::max(e.x1, e.x2) < minX - margin ||
            std::min(e.y1, e.y2) > maxY + margin || std::max(e.y1, e.y2) < minY - margin)
            continue;
        for (int k = 0; k < 4; ++k) {
            const int n = (k + 1) % 4;
            if (SegmentsIntersect(px[k], py[k], px[n], py[n], e.x1, e.y1, e.x2, e.y2)) return false;
        }
    }
    // From here on a box is accepted without being recorded, so it blocks nothing later. The count
    // grows in fours: the last box stored finds 65528 and fills entries 65529 to 65532, which the
    // table must be able to hold.
    if (count >= 65531) return true;
    for (int k = 0; k < 4; ++k) {
        const int n = (k + 1) % 4;
        table[static_cast<size_t>(count + 1 + k)] = {px[k], py[k], px[n], py[n]};
    }
    ovnMap::g_edgeCount = count + 4;
    return true;
}

void DrawLabel(TDevice& Device, TLayerStyle& Style, double ScaleX, double ScaleY, const QString& Text, int32_t X,
               int32_t Y, bool ConvertPoint)
{
    if (Text.isEmpty()) return;
    double tw, th;
    const QString padded = measure(Device, Text, tw, th);
    convertAnchor(Device, ScaleX, ScaleY, ConvertPoint, X, Y);
    const double S = Style.Symbol.Size, XS = Device.XScale, A = Device.Aspect;
    // A symbol size of pixels is one of screen pixels.
    const double k = DevicePixelScale(Device.hDC);
    int32_t tx, ty, L, R, yHead, yFoot;
    switch (Style.Label.Style) {
    case mplLBIDaside:
    case mplLBNameAside: {
        // A positive size is scaled by XScale, while a negative one is a number of pixels: -8 with
        // k = 1 moves the text 4 to the right.
        const double o2 = S > 0 ? XS * S * 0.5 : std::fabs(S) * 0.5 * k;
        tx = vb::CLngFinite(X + o2);
        ty = vb::CLngFinite(Y - th / 2);
        L = tx;
        R = vb::CLngFinite(tx + tw);
        yHead = vb::CLngFinite(Y + th / 2);
        // The text is aligned at its bottom, so ty is its foot and the box goes a tenth of the
        // height further. With th = -20 and Y = 100, ty is 110 and the box spans rows 90 to 112.
        yFoot = vb::CLngFinite(Y - 0.6 * th);
        break;
    }
    case mplLBIDcenter:
    case mplLBNameCenter:
        tx = X;
        ty = vb::CLngFinite(Y - th / 2);
        // Centred text extends half its width to each side of tx, whereas the aside styles start
        // at tx.
        L = vb::CLngFinite(X - tw / 2);
        R = vb::CLngFinite(X + tw / 2);
        yHead = vb::CLngFinite(Y + th / 2);
        yFoot = vb::CLngFinite(Y - 0.6 * th);
        break;
    default: { // above
        // Both branches yield a negative offset when Aspect is negative, which is up the page: XS
        // = 2, S = 10 and A = -1 give -10.
        const double o1 = S > 0 ? vb::Div(XS * S * 0.5, A) : S * 0.5 * k;
        tx = X;
        ty = vb::CLngFinite(Y + o1);
        L = vb::CLngFinite(X - tw / 2);
        R = vb::CLngFinite(X + tw / 2);
        yHead = vb::CLngFinite(ty + th);
        yFoot = vb::CLngFinite(ty - th / 10);
        break;
    }
    }
    // The place is claimed before anything is drawn, so a refused label leaves no border behind.
    if (!PlaceLabelBox(Device, R, yHead, R, yFoot, L, yFoot, L, yHead)) return;
    const int32_t hdc = Device.hDC;
    // The cast lets the switch take the value 4, for which there is no named style.
    switch (static_cast<int32_t>(Style.Label.Border.Style)) {
    case mplBSRectangle: gdi::Rectangle(hdc, R, yHead, L, yFoot); break;
    case mplBSRoundedRect: {
        const int32_t e = vb::CLngFinite(std::fabs(th / 3));
        gdi::RoundRect(hdc, R, yHead, L, yFoot, e, e);
        break;
    }
    case mplBSEllips:
        // The ellipse reaches a quarter of the text size beyond the box on each side, 10 and 5
        // pixels for text of 40 by 20. The placement test used the plain box.
        gdi::Ellipse(hdc, vb::CLngFinite(R + tw / 4), vb::CLngFinite(yHead + th / 4), vb::CLngFinite(L - tw / 4), vb::CLngFinite(yFoot - th / 4));
        break;
    case 4: { // halo, a style without a name, a screen pixel wide
        // Four shifted copies in the fill colour surround the text. The shift is at least 1, as
        // copies at 0 would be hidden under the text itself.
        const int32_t d = std::max(1, vb::CLngFinite(k));
        gdi::SetTextColor(hdc, Style.Label.Border.Fill.Color);
        gdi::TextOut(hdc, tx - d, ty, padded);
        gdi::TextOut(hdc, tx + d, ty, padded);
        gdi::TextOut(hdc, tx, ty - d, padded);
        gdi::TextOut(hdc, tx, ty + d, padded);
        gdi::SetTextColor(hdc, Style.Label.Font.Color);
        break;
    }
    default: break;
    }
    // The text comes last so that neither border nor halo covers it.
    gdi::TextOut(hdc, tx, ty, padded);
}

bool DrawLineLabel(TDevice& Device, TLayerStyle& Style, double ScaleX, double ScaleY, const QString& Text, int32_t X,
                   int32_t Y, double Angle, bool ConvertPoint)
{
    TFont font = Style.Label.Font;
    // The copy keeps the caller's style unturned. An Angle of 30 gives -300.
    font.AngleBaseLine = font.AngleCharacter = -10 * Angle;
    int32_t handle = 0;
    const int32_t previous = CreateRotatedFont(Device, font, ScaleX, ScaleY, 0, handle);
    bool result = false;
    // Whatever happens below, the previous font comes back and ours goes.
    struct Restore {
        int32_t hdc, previous, handle;
        ~Restore()
        {
            // A font should not be deleted while the device context still has it selected, so the
            // previous one goes back first.
            if (previous) gdi::SelectObject(hdc, previous);
            gdi::DeleteObject(handle);
        }
    } restore{Device.hDC, previous, handle};
    if (Text.isEmpty()) return false;
    double tw, th;
    const QString padded = measure(Device, Text, tw, th);
    convertAnchor(Device, ScaleX, ScaleY, ConvertPoint, X, Y);
    const double r = Angle * 3.14159265358979 / 180;
    const double s = std::sin(r), c = std::cos(r);
    if (Style.Label.Style == mplLBIDcenter || Style.Label.Style == mplLBNameCenter) {
        // Moves the anchor half the text height at right angles to the baseline, so that the
        // text's middle lies on the line. With th = -20, angle 0 adds 10 to Y and angle 90 takes
        // 10 from X.
        X = vb::CLngFinite(th * s / 2 + X);
        Y = vb::CLngFinite(Y - th * c / 2);
    }
    if (X < Device.ViewPort.xMin || X > Device.ViewPort.xMax || Y < Device.ViewPort.yMin || Y > Device.ViewPort.yMax)
        return false;
    // Half a text height is added at each end. For tw = 80, th = -20 and angle 0, w is 100, the
    // baseline corners lie 50 either side of X and the upper ones 20 rows above.
    const double w = std::fabs(th) + tw;
    const int32_t dx = vb::CLngFinite(w * c / 2), dy = vb::CLngFinite(Device.Aspect * w * s / 2);
    const int32_t ex = vb::CLngFinite(std::fabs(th) * s), ey = vb::CLngFinite(std::fabs(th) * c);
    const double p1x = X - dx, p1y = Y + dy, p2x = X + dx, p2y = Y - dy;
    const double p3x = p1x + ex, p3y = p1y - ey, p4x = p2x + ex, p4y = p2y - ey;
    // The order 1, 3, 4, 2 goes round the box; 1, 2, 3, 4 would run along its diagonals.
    if (PlaceLabelBox(Device, p1x, p1y, p3x, p3y, p4x, p4y, p2x, p2y)) gdi::TextOut(Device.hDC, X, Y, padded);
    // True says that the anchor lay in the viewport, even if the box was refused and nothing was
    // drawn.
    result = true;
    return result;
}

void SelectLabelState(TDevice& Device, TLabel& Label, int32_t& BorderPen, int32_t& BorderBrush)
{
    const int32_t hdc = Device.hDC;
    const int32_t ls = Label.Style;
    gdi::SetTextAlign(hdc, (ls == mplLBIDaside || ls == mplLBNameAside) ? gdi::TA_BOTTOM | gdi::TA_LEFT
                                                                        : gdi::TA_BOTTOM | gdi::TA_CENTER);
    // The new handles go back to the caller through BorderPen and BorderBrush; without a border
    // both keep the values passed in.
    if (CreateBorderPenBrush(Device, Label.Border, BorderPen, BorderBrush)) {
        gdi::SelectObject(hdc, BorderPen);
        gdi::SelectObject(hdc, BorderBrush);
    }
    if (!Label.Font.Transparent) {
        // Without a border the text paints its own background in the fill colour. With one, the
        // border shape has already filled the area, so the text must not paint over it.
        if (Label.Border.Style == mplBSNone) {
            gdi::SetBkColor(hdc, Label.Border.Fill.Color);
            gdi::SetBkMode(hdc, gdi::OPAQUE);
        } else {
            gdi::SetBkMode(hdc, gdi::TRANSPARENT);
        }
    }
}

bool CreateBorderPenBrush(TDevice& Device, TBorder& Border, int32_t& Pen, int32_t& Brush)
{
    if (Border.Style == mplBSNone) return false;
    // The width is one of screen pixels.
    Pen = gdi::CreatePen(Border.Line.Style, DevicePenPixels(Device.hDC, Border.Line.Width), Border.Line.Color);
    Brush = CreateFillBrush(Border.Fill.Style, Border.Fill.Color);
    return true;
}
