/*
 * Sets up a gdi device context for drawing one layer, creates the pens, brushes and fonts for it,
 * and draws point symbols. DisplayToDevice copies the display into a TDevice; SetDrawMapping then
 * narrows that record to one layer and leaves the mode in the sign of Device.Aspect: negative for
 * drawing in device pixels, otherwise in the layer's integer coordinates. The pen and font
 * functions convert sizes with that sign, the scales, Window and ViewPort, so the mapping must be
 * set before them. A positive line width or text size is in map units, a negative one in pixels of
 * a 96 per inch device.
 */
#include "map/document/MapDraw.h"

#include "gdi/Gdi.h"
#include "map/document/Display.h"
#include "map/document/Snapshots.h"
#include "vb/Conversion.h"

#include <algorithm>
#include <cmath>

namespace {
// Rounds towards minus infinity, so -0.5 gives -1 where a plain cast gives 0. The finite check
// comes first because casting NaN or infinity to an integer is undefined.
int32_t intDown(double v) { return vb::toInt32Checked(static_cast<int64_t>(std::floor(vb::checkFinite(v)))); }
} // namespace

// A 600 per inch printer gives 6.25; a device that reports no resolution counts as 96 per inch.
double DevicePixelScale(int32_t hDC)
{
    const int32_t perInch = gdi::GetDeviceCaps(hDC, gdi::LOGPIXELSY);
    return perInch > 0 ? perInch / 96.0 : 1.0;
}

// Widths grow only on devices finer than 96 per inch, and there from at least 1: width 0 at 192
// per inch becomes 2, while at 96 it stays 0.
double DevicePenWidth(int32_t hDC, double Width)
{
    const double scale = hDC != 0 ? DevicePixelScale(hDC) : 1.0;
    return scale > 1 ? std::max(Width, 1.0) * scale : Width;
}

int32_t DevicePenPixels(int32_t hDC, double Width) { return std::max(1, vb::CLngFinite(DevicePenWidth(hDC, Width))); }

void DisplayToDevice(const CDisplay& Display, TDevice& Device)
{
    Device.Aspect = static_cast<float>(Display.Aspect());
    Device.hDC = Display.hDC();
    Device.hDCNonPersistent = Display.hDcNonPersistent();
    const auto f = Display.Frame();
    Device.Frame = {f->xMin(), f->yMin(), f->xMax(), f->yMax()};
    // The viewport starts as the whole frame; SetDrawMapping narrows it to the layer's part.
    Device.ViewPort = Device.Frame;
    const auto w = Display.Window();
    Device.Window = {w->xMin(), w->yMin(), w->xMax(), w->yMax()};
    const auto z = Display.ZoomExtent();
    Device.ZoomExtent = {z->xMin(), z->yMin(), z->xMax(), z->yMax()};
}

// Returns false, before any gdi call, when no part of the layer would show; Device.Aspect may have
// changed by then. Example across: frame 0..799, zoom 0..1000, layer 250..500 with integers
// 0..10000 give px 0.8, left 200, width 200, ViewPort 200..399, gx 40, gWidth 10000 and ScaleX
// 0.02.
bool SetDrawMapping(TDevice& Device, bool WorldMapping, const TMPLHeader& Header, double& ScaleX, double& ScaleY)
{
    Device.Aspect = WorldMapping ? std::fabs(Device.Aspect) : -std::fabs(Device.Aspect);
    const TRectDouble& Z = Device.ZoomExtent;
    const TRectLong& F = Device.Frame;
    const TRectDouble& E = Header.Extent;
    const TRectLong& I = Header.IntExtent;
    const TRectDouble C{std::max(E.xMin, Z.xMin), std::max(E.yMin, Z.yMin), std::min(E.xMax, Z.xMax),
                        std::min(E.yMax, Z.yMax)};
    // Also ensures that the zoom and layer spans divided by below are above zero, since both
    // contain C.
    if (!(C.xMin < C.xMax && C.yMin < C.yMax)) return false;
    const double px = vb::Div(double(F.xMax) - F.xMin + 1, Z.xMax - Z.xMin);
    // The small addition keeps a product such as 199.9999999 from being floored one pixel short.
    // Frame limits are inclusive, hence the + 1 in px and the - 1 in ViewPort.
    const int32_t left = vb::toInt32Checked(int64_t(intDown((C.xMin - Z.xMin) * px + 0.000001)) + F.xMin);
    const int32_t width = intDown((C.xMax - C.xMin) * px + 0.000001);
    const double py = vb::Div(double(F.yMax) - F.yMin + 1, Z.yMax - Z.yMin);
    const int32_t top = vb::toInt32Checked(int64_t(intDown((Z.yMax - C.yMax) * py + 0.000001)) + F.yMin);
    const int32_t height = intDown((C.yMax - C.yMin) * py + 0.000001);
    if (width <= 2 || height <= 2) Device.Aspect = -std::fabs(Device.Aspect);
    if (width == 0 || height == 0) return false;
    const double gx = vb::Div(double(I.xMax) - I.xMin, E.xMax - E.xMin);
    const int32_t gLeft = vb::CLngFinite((C.xMin - E.xMin) * gx + I.xMin);
    const int32_t gWidth = vb::CLngFinite((C.xMax - C.xMin) * gx);
    const double gy = vb::Div(double(I.yMax) - I.yMin, E.yMax - E.yMin);
    const int32_t gBottom = vb::CLngFinite((C.yMin - E.yMin) * gy + I.yMin);
    const int32_t gHeight = vb::CLngFinite((C.yMax - C.yMin) * gy);
    // With more pixels than integer steps the integer grid would show as jumps, so drawing goes to
    // pixels.
    if (width > gWidth || height > gHeight) Device.Aspect = -std::fabs(Device.Aspect);
    Device.XScale = static_cast<float>(gx);
    Device.YScale = static_cast<float>(gy);
    Device.ViewPort = {left, top, vb::toInt32Checked(int64_t(left) + width - 1), vb::toInt32Checked(int64_t(top) + height - 1)};
    Device.Window = {gLeft, gBottom, vb::toInt32Checked(int64_t(gLeft) + gWidth), vb::toInt32Checked(int64_t(gBottom) + gHeight)};
    ScaleX = gWidth != 0 ? double(width) / gWidth : 0;
    ScaleY = gHeight != 0 ? double(height) / gHeight : 0;
    const int32_t hdc = Device.hDC;
    if (Device.Aspect < 0) {
        // In pixel mode the scales become pixels per world unit, replacing the integer steps per
        // world unit set above.
        Device.XScale = static_cast<float>(width / (C.xMax - C.xMin));
        Device.YScale = static_cast<float>(height / (C.yMax - C.yMin));
        gdi::SetMapMode(hdc, gdi::MM_TEXT);
        gdi::SetBkMode(hdc, gdi::TRANSPARENT);
        return true;
    }
    gdi::SetMapMode(hdc, gdi::MM_ANISOTROPIC);
    gdi::SetBkMode(hdc, gdi::TRANSPARENT);
    gdi::SetWindowExtEx(hdc, gWidth, gHeight);
    gdi::SetWindowOrgEx(hdc, gLeft, gBottom);
    // The negative height makes y grow upwards as in the map, so the origin is the bottom edge,
    // top + height.
    gdi::SetViewportExtEx(hdc, width, -height);
    gdi::SetViewportOrgEx(hdc, left, top + height);
    return true;
}

void GetLayerStyles(const com::ObjectPtr& Layer, TLayerStyle& Style)
{
    auto src = std::dynamic_pointer_cast<LayerStyleSource>(Layer);
    if (!src) vb::raise(vb::err::ObjectDoesntSupportProperty);
    StoreFill(*ovnMObj::requirePart(src->Fill()), Style.Fill);
    StoreLine(*ovnMObj::requirePart(src->Line()), Style.Line);
    StoreSymbol(*ovnMObj::requirePart(src->Symbol()), Style.Symbol);
    StoreLabel(*ovnMObj::requirePart(src->Label()), Style.Label);
    // Symbol characters take the fill colour; this must follow StoreSymbol, which fills
    // Style.Symbol.
    Style.Symbol.Font.Color = src->Fill()->Color();
}

// The transparent style yields a stock brush, which the caller does not own; the others create a
// brush to be deleted.
int32_t CreateFillBrush(int32_t FillStyle, int32_t Color)
{
    if (FillStyle == mplFSSolid) return gdi::CreateSolidBrush(Color);
    if (FillStyle == mplFSTransparant) return gdi::GetStockObject(gdi::NULL_BRUSH);
    return gdi::CreateHatchBrush(FillStyle - 2, Color);
}

void CreateLayerPenBrush(TDevice& Device, TLayerStyle& Style, int32_t& Pen, int32_t& Brush)
{
    const double w = Style.Line.Width;
    double width;
    // Map units use the mean of both scales. A width of -2 at 96 per inch, with 10000 window units
    // over 200 pixels, becomes 2 * 50 = 100 units, or simply 2 in pixel mode.
    if (w >= 0) width = (double(Device.XScale) + Device.YScale) * w / 2;
    else if (Device.Aspect >= 0)
        width = std::fabs(w) * DevicePixelScale(Device.hDC)
                * vb::Div(double(Device.Window.xMax) - Device.Window.xMin,
                          double(Device.ViewPort.xMax) + 1 - Device.ViewPort.xMin);
    else width = std::fabs(w) * DevicePixelScale(Device.hDC);
    Pen = gdi::CreatePen(Style.Line.Style, vb::CLngFinite(width), Style.Line.Color);
    Brush = CreateFillBrush(Style.Fill.Style, Style.Fill.Color);
}

// Style.Fill.Style must be unchanged since CreateLayerPenBrush, as it tells whether the brush is a
// stock one. Select both objects out of the device context first.
void DeleteLayerPenBrush(TLayerStyle& Style, int32_t& Pen, int32_t& Brush)
{
    gdi::DeleteObject(Pen);
    if (Style.Fill.Style != mplFSTransparant) gdi::DeleteObject(Brush);
}

namespace {
// Height and face name are left to the callers. The angles pass unscaled, so they are in gdi's
// tenths of a degree.
gdi::LOGFONT logFontOf(const TFont& Font)
{
    gdi::LOGFONT lf;
    lf.lfWeight = Font.Bold ? gdi::FW_BOLD : gdi::FW_NORMAL;
    lf.lfItalic = Font.Italic ? 1 : 0;
    lf.lfUnderline = Font.Underline ? 1 : 0;
    lf.lfStrikeOut = Font.StrikeThru ? 1 : 0;
    lf.lfEscapement = vb::CLngFinite(Font.AngleBaseLine);
    lf.lfOrientation = vb::CLngFinite(Font.AngleCharacter);
    lf.lfCharSet = gdi::DEFAULT_CHARSET;
    lf.lfQuality = gdi::ANTIALIASED_QUALITY;
    return lf;
}

void setTextColours(int32_t hdc, const TFont& Font)
{
    gdi::SetTextColor(hdc, Font.Color);
    gdi::SetBkMode(hdc, Font.Transparent ? gdi::TRANSPARENT : gdi::OPAQUE);
}
} // namespace

// With an empty font name nothing is created and the handle passed in is selected again, if not 0.
// Otherwise FontHandle receives a new font that the caller must delete.
void CreateLabelFont(TDevice& Device, TFont& Font, double ScaleX, double ScaleY, double Size, int32_t& FontHandle)
{
    if (!Font.Name.isEmpty()) {
        gdi::LOGFONT lf = logFontOf(Font);
        lf.lfFaceName = Font.Name.trimmed();
        if (lf.lfFaceName.size() > 32) vb::raise(vb::err::SubscriptOutOfRange);
        // Advanced mode lets the character angle differ from the baseline angle.
        gdi::SetGraphicsMode(Device.hDC, gdi::GM_ADVANCED);
        if (Size == 0) {
            const int32_t h = gdi::MulDiv(vb::CLngFinite(Font.Size), gdi::GetDeviceCaps(Device.hDC, gdi::LOGPIXELSY), 72);
            // A negative height asks gdi for character height instead of cell height: 12 points at
            // 96 per inch give -16.
            lf.lfHeight = -std::abs(h);
        } else if (Size < 0) {
            lf.lfHeight = vb::CLngFinite(Size * DevicePixelScale(Device.hDC));
        } else {
            float k = Device.XScale + Device.YScale;
            if (k == 0) k = static_cast<float>(ScaleX + ScaleY);
            lf.lfHeight = vb::CLngFinite(std::fabs(double(k) * Size / 2));
        }
        FontHandle = gdi::CreateFontIndirect(lf);
        setTextColours(Device.hDC, Font);
    }
    if (FontHandle != 0) gdi::SelectObject(Device.hDC, FontHandle);
}

// Returns the font that was selected before, so that the caller can restore it before deleting
// FontHandle; 0 if creation failed.
int32_t CreateRotatedFont(TDevice& Device, TFont& Font, double, double ScaleY, double Size, int32_t& FontHandle)
{
    int32_t h;
    if (Size > 0) h = vb::CLngFinite(std::fabs(double(Device.YScale) * Size));
    else if (Size < 0) {
        const double pixels = std::fabs(Size) * DevicePixelScale(Device.hDC);
        h = Device.Aspect >= 0 ? vb::CLngFinite(pixels * vb::Div(double(Device.Window.xMax) - Device.Window.xMin,
                                                                 double(Device.ViewPort.xMax) + 1 - Device.ViewPort.xMin))
                               : vb::CLngFinite(pixels);
    }
    else {
        h = std::max(1, vb::CLngFinite(gdi::GetDeviceCaps(Device.hDC, gdi::LOGPIXELSY) * Font.Size / 72));
        // Turns pixels into logical units: 16 pixels at ScaleY 0.02 become 800.
        if (Device.Aspect > 0 && ScaleY != 0) h = vb::CLngFinite(h / ScaleY);
    }
    gdi::LOGFONT lf = logFontOf(Font);
    lf.lfHeight = -h;
    lf.lfFaceName = Font.Name;
    FontHandle = gdi::CreateFontIndirect(lf);
    int32_t previous = 0;
    if (FontHandle) previous = gdi::SelectObject(Device.hDC, FontHandle);
    setTextColours(Device.hDC, Font);
    return previous;
}

// Centres the symbol on X, Y with the pen and brush currently selected. An unknown style draws
// nothing and still returns true; a vb::Error in the arithmetic returns false.
bool DrawSymbol(int32_t hDC, int32_t SymbolStyle, int32_t X, int32_t Y, int32_t Width, int32_t Height)
{
    try {
        const int32_t hw = vb::CLngFinite(Width * 0.5), hh = vb::CLngFinite(Height * 0.5);
        // The 64-bit sum cannot wrap before its range is checked.
        auto add = [](int32_t a, int64_t b) { return vb::toInt32Checked(a + b); };
        switch (SymbolStyle) {
        case mplSTSquare: gdi::Rectangle(hDC, add(X, -hw), add(Y, -hh), add(X, hw), add(Y, hh)); break;
        case mplSTCircle: gdi::Ellipse(hDC, add(X, -hw), add(Y, -hh), add(X, hw), add(Y, hh)); break;
        case mplSTTriangleUp: {
            // Height 10 puts the tip at Y + 7 and the base at Y - 3, which points up where y grows
            // upwards; a negative Height turns it over.
            const int32_t a = vb::CLngFinite(Height * 0.7), b = vb::CLngFinite(Height * 0.3);
            const gdi::POINT pts[3] = {{X, add(Y, a)}, {add(X, -hw), add(Y, -b)}, {add(X, hw), add(Y, -b)}};
            gdi::Polygon(hDC, pts, 3);
            break;
        }
        case mplSTStar: {
            // Four tips at half the size alternate with inner corners at 0.15 of it: size 20 gives
            // 10 and 3.
            const int32_t c1 = vb::CLngFinite(Width * 0.15), d1 = vb::CLngFinite(Height * 0.15);
            const int32_t c2 = vb::CLngFinite(Width * 0.5), d2 = vb::CLngFinite(Height * 0.5);
            const gdi::POINT pts[8] = {{X, add(Y, -d2)}, {add(X, c1), add(Y, -d1)}, {add(X, c2), Y},
                                       {add(X, c1), add(Y, d1)}, {X, add(Y, d2)}, {add(X, -c1), add(Y, d1)},
                                       {add(X, -c2), Y}, {add(X, -c1), add(Y, -d1)}};
            gdi::Polygon(hDC, pts, 8);
            break;
        }
        default: break;
        }
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}
