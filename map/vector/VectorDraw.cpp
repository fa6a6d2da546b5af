#include "map/vector/VectorDraw.h"

#include "gdi/Gdi.h"
#include "map/document/Labels.h"
#include "map/document/MapDraw.h"
#include "map/document/MapLib.h"
#include "map/vector/VectorGeometry.h"
#include "map/vector/VectorLabels.h"
#include "vb/Codec.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <algorithm>
#include <cmath>

using namespace ovnMap;

namespace {

bool labelsById(int32_t style) { return style >= mplLBIDabove && style <= mplLBIDcenter; }

// The device objects one drawing call makes; the device is restored and
// they are deleted however the call ends.
struct DrawState {
    TDevice& Device;
    TLayerStyle& Style;
    int32_t hdc;
    int32_t pen = 0, brush = 0, font = 0, symbolFont = 0, borderPen = 0, borderBrush = 0;
    DrawState(TDevice& d, TLayerStyle& s) : Device(d), Style(s), hdc(d.hDC) { gdi::SaveDC(hdc); }
    ~DrawState()
    {
        gdi::RestoreDC(hdc, -1);
        if (pen || brush) DeleteLayerPenBrush(Style, pen, brush);
        for (int32_t h : {font, symbolFont, borderPen, borderBrush})
            if (h) gdi::DeleteObject(h);
    }
    DrawState(const DrawState&) = delete;
    DrawState& operator=(const DrawState&) = delete;
};

void drawPoint(int32_t hdc, const TVectorSymbol& Symbol, int32_t x, int32_t y)
{
    if (Symbol.Style == mplSTInvisible) return;
    const int32_t size = Symbol.Size, a = std::abs(size);
    if (a < 2) {
        // A highlight drawn with exclusive-or must vanish when drawn again,
        // so the single pixel follows that raster operation too.
        if (gdi::GetROP2(hdc) == gdi::R2_XORPEN) {
            const int32_t old = gdi::GetPixel(hdc, x, y);
            if (old != gdi::CLR_INVALID) gdi::SetPixel(hdc, x, y, old ^ (Symbol.Color & 0xFFFFFF));
            return;
        }
        gdi::SetPixel(hdc, x, y, Symbol.Color);
        return;
    }
    const int32_t x1 = x + vb::CLngFinite(a / 2.0), x0 = x1 - a;
    const int32_t y1 = y + vb::CLngFinite(size / 2.0), y0 = y1 - size;
    const int32_t l = std::min(x0, x1), r = std::max(x0, x1), t = std::min(y0, y1), b = std::max(y0, y1);
    switch (Symbol.Style) {
    case mplSTSquare: gdi::Rectangle(hdc, l, t, r, b); break;
    case mplSTCircle: gdi::Ellipse(hdc, l, t, r, b); break;
    case mplSTTrueType: gdi::TextOut(hdc, x, y0 + vb::CLngFinite(size / 8.0), Symbol.Text); break;
    default: DrawSymbol(hdc, Symbol.Style, x, y, a, a); break;
    }
}

} // namespace

void ConvertGridPoints(const TDevice& Device, double ScaleX, double ScaleY, std::vector<int32_t>& Sections,
                       const std::vector<POINTAPI>& Points, std::vector<POINTAPI>& Out)
{
    vb::checkFinite(ScaleX);
    vb::checkFinite(ScaleY);
    Out.clear();
    Out.reserve(Points.size());
    const double wx = Device.Window.xMin, wy = Device.Window.yMax;
    const double vx = Device.ViewPort.xMin, vy = Device.ViewPort.yMin;
    // Rounds down and clamps to the 16-bit device range.
    auto down = [](double v) { return std::floor(v); };
    auto device = [](double v) { return int32_t(std::clamp(v, -32766.0, 32766.0)); };
    size_t k = 0;
    for (auto& count : Sections) {
        int32_t kept = 0;
        for (int32_t j = 0; j < count && k < Points.size(); ++j, ++k) {
            const POINTAPI pc{device(down((Points[k].X - wx) * ScaleX + 0.000001) + vx),
                              device(down((wy - Points[k].Y) * ScaleY + 0.000001) + vy)};
            if (kept >= 2 && pc.X == Out.back().X && pc.Y == Out.back().Y) continue;
            Out.push_back(pc);
            ++kept;
        }
        count = kept;
    }
}

void DrawMPLVector(TDevice& Device, const TVectorSymbol& Symbol, double ScaleX, double ScaleY, int32_t VectorType,
                   const std::vector<int32_t>& Sections, const std::vector<POINTAPI>& Points, bool SeparateLineSections)
{
    const int32_t hdc = Device.hDC;
    // Buffers kept between vectors (drawing runs on one thread).
    static thread_local std::vector<int32_t> counts;
    static thread_local std::vector<POINTAPI> pts;
    counts = Sections;
    ConvertGridPoints(Device, ScaleX, ScaleY, counts, Points, pts);
    if (pts.empty()) return;
    static_assert(sizeof(POINTAPI) == sizeof(gdi::POINT));
    const auto* gp = reinterpret_cast<const gdi::POINT*>(pts.data());
    const int n = int(pts.size());
    switch (VectorType) {
    case 1: drawPoint(hdc, Symbol, pts[0].X, pts[0].Y); break;
    case 2:
        if (SeparateLineSections && counts.size() > 1) gdi::PolyPolyline(hdc, gp, counts.data(), int(counts.size()));
        else gdi::Polyline(hdc, gp, n);
        break;
    case 3:
        if (counts.size() > 1) gdi::PolyPolygon(hdc, gp, counts.data(), int(counts.size()));
        else gdi::Polygon(hdc, gp, n);
        break;
    case 4: {
        if (Points.size() < 4 || n < 4) break;
        const double ww = double(Device.Window.xMax) - Device.Window.xMin;
        const double wh = double(Device.Window.yMax) - Device.Window.yMin;
        const double ratio = std::max(std::fabs(double(Points[1].X) - Points[0].X) / ww,
                                      std::fabs(double(Points[1].Y) - Points[0].Y) / wh);
        const bool same = pts[2].X == pts[3].X && pts[2].Y == pts[3].Y;
        if (same || ratio >= 10 || ratio <= 0.001) {
            gdi::MoveToEx(hdc, pts[2].X, pts[2].Y);
            gdi::LineTo(hdc, pts[3].X, pts[3].Y);
        } else {
            gdi::Arc(hdc, pts[0].X, pts[0].Y, pts[1].X, pts[1].Y, pts[3].X, pts[3].Y, pts[2].X, pts[2].Y);
        }
        break;
    }
    default: break;
    }
}

namespace {

bool drawFile(TDevice& Device, const MplFile& File, TLayerStyle& Style, const TMPLHeader& Header, bool LabelPass,
              bool mvl4, bool passOverErrors, const VectorStyleHook* hook = nullptr)
{
    if (LabelPass && Style.Label.Style == mplLBNone) return false;
    DrawState st(Device, Style);
    const int32_t hdc = st.hdc;
    // One painter for the whole pass instead of one per figure.
    gdi::PaintBatch batch(hdc);
    double sx = 0, sy = 0;
    const bool trueType = Style.Symbol.Style == mplSTTrueType;
    if (!SetDrawMapping(Device, false, Header, sx, sy)) return false;
    if (!mvl4) {
        for (int32_t v : {Device.Window.xMin, Device.Window.yMin, Device.Window.xMax, Device.Window.yMax})
            if (v < -32768 || v > 32767) vb::raise(vb::err::Overflow);
    }

    TVectorSymbol symbol;
    symbol.Style = Style.Symbol.Style;
    symbol.Color = Style.Line.Color;
    // A size of pixels is one of screen pixels.
    double size = Style.Symbol.Size > 0 ? Device.YScale * Style.Symbol.Size
                                        : std::fabs(Style.Symbol.Size) * DevicePixelScale(hdc);
    if (trueType && !LabelPass) {
        gdi::SetTextAlign(hdc, gdi::TA_CENTER | gdi::TA_BASELINE);
        CreateLabelFont(Device, Style.Symbol.Font, sx, sy, size, st.symbolFont);
        gdi::LOGFONT lf;
        const int32_t h = st.symbolFont && gdi::GetObjectFont(st.symbolFont, lf) ? std::abs(lf.lfHeight) : 0;
        size = h != 0 ? h : gdi::GetDeviceCaps(hdc, gdi::LOGPIXELSY) * Style.Label.Font.Size / 72;
        symbol.Text = QString(vb::fromCp1252(char(Style.Symbol.Character & 0xFF)));
    }
    symbol.Size = -vb::CLngFinite(size);

    if (!LabelPass) {
        CreateLayerPenBrush(Device, Style, st.pen, st.brush);
        gdi::SelectObject(hdc, st.pen);
        gdi::SelectObject(hdc, st.brush);
        gdi::SetBkMode(hdc, gdi::TRANSPARENT);
    } else {
        CreateLabelFont(Device, Style.Label.Font, sx, sy, Style.Label.ScaleLabel ? Style.Symbol.Size : 0, st.font);
        SelectLabelState(Device, Style.Label, st.borderPen, st.borderBrush);
    }

    // The whole index must lie in the file.
    const int32_t entrySize = mvl4 ? kMVL4IndexEntrySize : kMPL3IndexEntrySize;
    if (Header.Count < 0) vb::raise(vb::err::InputPastEndOfFile);
    File.at(Header.IndexOffset, int64_t(Header.Count) * entrySize);

    bool errorSeen = false;
    std::vector<int32_t> sections;
    std::vector<POINTAPI> points;
    for (int32_t i = 1; i <= Header.Count; ++i) {
        try {
            const MplIndexEntry e = File.indexEntry(Header, mvl4, i);
            if (!RectsOverlapLong(e.IntExtent, Device.Window)) continue;
            const int32_t type = vectorTypeOf(e, mvl4);
            if (hook && !(*hook)(i, type, symbol)) continue;
            QString text;
            if (LabelPass) {
                text = (labelsById(Style.Label.Style) ? vectorIDAt(File, Header, i) : vectorNameAt(File, Header, i))
                           .trimmed();
                if (text.isEmpty()) continue;
                if (type == 1) {
                    DrawLabel(Device, Style, sx, sy, text, e.IntExtent.xMin, e.IntExtent.yMin, true);
                    continue;
                }
                if (mvl4 && type != 2 && type != 3) continue; // arcs carry no label
            }
            if (type == 1) {
                sections.assign(1, 1);
                points.assign(1, POINTAPI{e.IntExtent.xMin, e.IntExtent.yMin});
            } else {
                readVectorData(File, Header, e, sections, points);
            }
            if (!LabelPass) DrawMPLVector(Device, symbol, sx, sy, type, sections, points, !mvl4);
            else if (type == 2) DrawMPLLineLabels(Device, Style, sx, sy, points, text, true);
            else DrawMPLPolygonLabel(Device, Style, sx, sy, points, text, true);
        } catch (const vb::Error& err) {
            if (!passOverErrors) throw;
            setPendingError(err);
            errorSeen = true;
        }
    }
    return errorSeen;
}

} // namespace

bool DrawMPL3(TDevice& Device, const MplFile& File, TLayerStyle& Style, const TMPLHeader& Header, bool LabelPass)
{
    try {
        return drawFile(Device, File, Style, Header, LabelPass, false, true);
    } catch (const vb::Error& e) {
        setPendingError(e);
        return true;
    }
}

bool DrawMVL4(TDevice& Device, const MplFile& File, TLayerStyle& Style, const TMPLHeader& Header, bool LabelPass)
{
    drawFile(Device, File, Style, Header, LabelPass, true, false);
    return false;
}

bool DrawMPLOpenFile(TDevice& Device, const MplFile& File, TLayerStyle& Style, const TMPLHeader& Header, bool LabelPass,
                     const VectorStyleHook* Hook)
{
    gdi::SetGraphicsMode(Device.hDC, gdi::GM_ADVANCED);
    const QString generation = Header.Tag.left(4);
    if (generation == QLatin1String("MPL3")) {
        try {
            return drawFile(Device, File, Style, Header, LabelPass, false, true, Hook);
        } catch (const vb::Error& e) {
            setPendingError(e);
            return true;
        }
    }
    if (generation == QLatin1String("MVL4")) {
        drawFile(Device, File, Style, Header, LabelPass, true, false, Hook);
        return false;
    }
    return false;
}
