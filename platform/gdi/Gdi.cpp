/*
 * Carries out GDI-style calls on top of Qt. Contexts and drawing objects live in two tables under
 * integer handles from one counter; a drawing call looks up its context, maps logical coordinates
 * to device pixels by the context's State, and then writes into a QImage's pixels or goes through
 * a QPainter. Image contexts add raster operations and paint batches, while a context on another
 * device keeps one painter open until it is deleted. The tables are shared by all contexts and
 * have no lock. A context holds bare pointers to its surface, which must therefore outlive it.
 */
#include "gdi/Gdi.h"
#include "gdi/CallCounter.h"

#include "vb/Codec.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>
#include <variant>

namespace gdi {

// A COLORREF has red in its lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
QColor toQColor(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
COLORREF fromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

namespace {

// ---- objects ---------------------------------------------------------------

struct PenObj {
    int32_t style = PS_SOLID;
    int32_t width = 0;
    COLORREF color = 0;
};
// `color` serves the solid and hatch kinds, `hatch` is a row number in kHatch, and `pattern` holds
// an image for the pattern kind alone.
struct BrushObj {
    enum Kind { Solid, Hatch, Null, Pattern } kind = Solid;
    COLORREF color = 0;
    int32_t hatch = 0;
    QImage pattern;
};
struct FontObj {
    LOGFONT lf;
};
struct BitmapObj {
    QImage image;
};
struct RegionObj {
    QRect rect; // device pixels
};
using Obj = std::variant<PenObj, BrushObj, FontObj, BitmapObj, RegionObj>;

// What SaveDC copies and RestoreDC puts back. It holds handles, not objects, so a handle in a
// saved copy may have been deleted by the time it returns; penOf, brushOf and fontOf then fall
// back to stock objects.
struct State {
    HGDIOBJ pen = 0, brush = 0, font = 0, bitmap = 0;
    int32_t mapMode = MM_TEXT;
    // A logical x becomes (x - wOrg.x) * vExt.cx / wExt.cx + vOrg.x, and y likewise. The extents
    // count only in MM_ANISOTROPIC, the origins in both modes.
    POINT wOrg, vOrg;
    SIZE wExt{1, 1}, vExt{1, 1};
    int32_t graphicsMode = GM_COMPATIBLE;
    int32_t bkMode = OPAQUE;
    COLORREF bkColor = 0xFFFFFF;
    COLORREF textColor = 0;
    uint32_t textAlign = 0;
    int32_t rop = R2_COPYPEN;
    int32_t fillMode = ALTERNATE;
    int32_t stretchMode = BLACKONWHITE;
    POINT brushOrg;
    // `clip` has a meaning only while hasClip is set. It is in device pixels, so later changes of
    // the mapping do not move it.
    bool hasClip = false;
    QRect clip;
    // The current position in logical units, read and moved by LineTo and by TextOut with
    // TA_UPDATECP.
    POINT cur;
};

// Either `image` is set, or `device` together with `painter`; the drawing code branches on
// `image`. The image is not owned: it is the caller's, or it sits inside a BitmapObj of the object
// table, whose elements keep their address when the table grows.
struct DC {
    QImage* image = nullptr;             // drawing surface of image and memory DCs
    QPaintDevice* device = nullptr;       // other devices
    std::unique_ptr<QPainter> painter;    // kept open for other devices
    int batchDepth = 0;                   // open paint batches on an image device
    std::unique_ptr<QPainter> batch;      // the batch's painter, opened on first use
    std::optional<QRect> batchClip;       // the clip set on it (none: unclipped)
    bool memory = false;
    HGDIOBJ ownBitmap = 0;                // the default bitmap of a memory DC
    int32_t imageDpiX = 96, imageDpiY = 96; // what an image device reports
    State st;
    std::vector<State> saved;
};

// Stock handles run from 0x100 to 0x111 and created ones count up from 0x1000, so the ranges stay
// apart and 0 is free to mean failure or none. A deleted handle is not given out again: a stale
// one is simply not found.
constexpr int32_t kStockBase = 0x100;
constexpr int32_t kStockCount = 18;
int32_t g_next = 0x1000;
std::unordered_map<int32_t, Obj>& objects()
{
    // Built on first use, so that a handle made during the static initialisation of another file
    // already finds the table.
    static std::unordered_map<int32_t, Obj> m;
    return m;
}
std::unordered_map<int32_t, std::unique_ptr<DC>>& dcs()
{
    static std::unordered_map<int32_t, std::unique_ptr<DC>> m;
    return m;
}

bool isStock(HGDIOBJ h) { return h >= kStockBase && h < kStockBase + kStockCount; }

// Fills the table once. get() and addObject() call it first, and DeleteObject leaves stock objects
// in place, so the fallbacks of penOf, brushOf and fontOf can dereference what they look up.
void ensureStock()
{
    static bool done = false;
    if (done) return;
    done = true;
    auto& o = objects();
    auto solid = [](COLORREF c) { BrushObj b; b.color = c; return b; };
    o[kStockBase + WHITE_BRUSH] = solid(0xFFFFFF);
    o[kStockBase + LTGRAY_BRUSH] = solid(0xC0C0C0);
    o[kStockBase + GRAY_BRUSH] = solid(0x808080);
    o[kStockBase + DKGRAY_BRUSH] = solid(0x404040);
    o[kStockBase + BLACK_BRUSH] = solid(0);
    BrushObj hollow;
    hollow.kind = BrushObj::Null;
    o[kStockBase + NULL_BRUSH] = hollow;
    o[kStockBase + WHITE_PEN] = PenObj{PS_SOLID, 0, 0xFFFFFF};
    o[kStockBase + BLACK_PEN] = PenObj{PS_SOLID, 0, 0};
    o[kStockBase + NULL_PEN] = PenObj{PS_NULL, 0, 0};
    FontObj sys;
    // Negative heights are the pixel size of the font itself; fontFor reads a positive one as a
    // cell height.
    sys.lf.lfHeight = -13;
    sys.lf.lfFaceName = QStringLiteral("Arial");
    o[kStockBase + SYSTEM_FONT] = sys;
    FontObj gui;
    gui.lf.lfHeight = -11;
    gui.lf.lfFaceName = QStringLiteral("Arial");
    o[kStockBase + DEFAULT_GUI_FONT] = gui;
}

HGDIOBJ addObject(Obj obj)
{
    ensureStock();
    const int32_t h = g_next++;
    objects().emplace(h, std::move(obj));
    return h;
}

// Null for an unknown handle and equally for an object of another kind, so one test covers both.
// The pointer stays good until that object is erased.
template <class T>
T* get(HGDIOBJ h)
{
    ensureStock();
    auto it = objects().find(h);
    if (it == objects().end()) return nullptr;
    return std::get_if<T>(&it->second);
}

DC* dcOf(HDC h)
{
    auto it = dcs().find(h);
    return it == dcs().end() ? nullptr : it->second.get();
}

// The handle may no longer resolve, for instance after RestoreDC brought back a pen deleted since
// the save. The stock pen then keeps the returned reference valid; brushOf and fontOf work the
// same way.
const PenObj& penOf(const State& s)
{
    if (auto* p = get<PenObj>(s.pen)) return *p;
    return *get<PenObj>(kStockBase + BLACK_PEN);
}
const BrushObj& brushOf(const State& s)
{
    if (auto* b = get<BrushObj>(s.brush)) return *b;
    return *get<BrushObj>(kStockBase + WHITE_BRUSH);
}
const LOGFONT& fontOf(const State& s)
{
    if (auto* f = get<FontObj>(s.font)) return f->lf;
    return get<FontObj>(kStockBase + SYSTEM_FONT)->lf;
}

State defaultState()
{
    ensureStock();
    State s;
    s.pen = kStockBase + BLACK_PEN;
    s.brush = kStockBase + WHITE_BRUSH;
    s.font = kStockBase + SYSTEM_FONT;
    return s;
}

// Overwrites dc->st, so a state set up before this call is lost; CreateCompatibleDC therefore
// enters its bitmap afterwards.
HDC addDC(std::unique_ptr<DC> dc)
{
    dc->st = defaultState();
    const int32_t h = g_next++;
    dcs().emplace(h, std::move(dc));
    return h;
}

// ---- mapping ----------------------------------------------------------------

double scaleX(const State& s)
{
    // With a window extent of 1440 and a viewport extent of 96 the factor is 1/15, and a logical
    // 720 becomes 48 pixels. Extents of opposite sign give a negative factor, which turns the axis
    // round.
    return s.mapMode == MM_ANISOTROPIC && s.wExt.cx ? double(s.vExt.cx) / s.wExt.cx : 1.0;
}
double scaleY(const State& s)
{
    return s.mapMode == MM_ANISOTROPIC && s.wExt.cy ? double(s.vExt.cy) / s.wExt.cy : 1.0;
}
QPointF toDevF(const State& s, double x, double y)
{
    return {(x - s.wOrg.x) * scaleX(s) + s.vOrg.x, (y - s.wOrg.y) * scaleY(s) + s.vOrg.y};
}
// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2. Moving a figure by whole
// pixels thus moves its rounded points by just as many and keeps its shape.
int roundPix(double v) { return static_cast<int>(std::floor(v + 0.5)); }
QPoint toDev(const State& s, double x, double y)
{
    if (s.mapMode != MM_ANISOTROPIC) return {roundPix(x - s.wOrg.x + s.vOrg.x), roundPix(y - s.wOrg.y + s.vOrg.y)};
    const QPointF p = toDevF(s, x, y);
    return {roundPix(p.x()), roundPix(p.y())};
}

// Logical points to device pixels, appended to `out`; an identity mapping
// (the usual one of image devices) copies them.
template <class Out>
void appendDevicePoints(const State& s, const POINT* points, int count, Out& out)
{
    // The factors are taken once for the whole figure; the points come out as toDev would give
    // them one by one.
    const double sx = scaleX(s), sy = scaleY(s);
    if (sx == 1.0 && sy == 1.0 && s.wOrg.x == 0 && s.wOrg.y == 0 && s.vOrg.x == 0 && s.vOrg.y == 0) {
        for (int i = 0; i < count; ++i) out.push_back(QPoint(points[i].x, points[i].y));
        return;
    }
    for (int i = 0; i < count; ++i)
        out.push_back(QPoint(roundPix((points[i].x - s.wOrg.x) * sx + s.vOrg.x),
                             roundPix((points[i].y - s.wOrg.y) * sy + s.vOrg.y)));
}

QRect deviceBounds(const DC& dc)
{
    if (dc.image) return dc.image->rect();
    if (dc.device) return QRect(0, 0, dc.device->width(), dc.device->height());
    return {};
}
// Lies within the surface whatever the clip region says, so code that indexes pixels by it needs
// no other bounds test.
QRect clipRect(const DC& dc)
{
    QRect r = deviceBounds(dc);
    if (dc.st.hasClip) r &= dc.st.clip;
    return r;
}

// ---- raster operations -------------------------------------------------------

// The two-operand raster operations as their four-entry truth table.
uint32_t rop2(int32_t rop, uint32_t d, uint32_t p)
{
    // rop - 1 is the truth table itself, one bit for each combination of pen and destination bits.
    // With rop 7, t is 6 (binary 0110) and the result is p xor d; with 13, t is 12 (1100) and the
    // result is p.
    const uint32_t t = static_cast<uint32_t>(rop - 1) & 0xF;
    uint32_t r = 0;
    if (t & 8) r |= p & d;
    if (t & 4) r |= p & ~d;
    if (t & 2) r |= ~p & d;
    if (t & 1) r |= ~p & ~d;
    // The complements also flip the alpha byte, so it is set back to opaque here.
    return (r & 0xFFFFFF) | 0xFF000000u;
}

// Exchanges red and blue: COLORREF 0x0000FF, red, becomes 0xFFFF0000.
uint32_t qrgbOf(COLORREF c) { return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// Ends the batch painter of a DC (a batch reopens it on its next figure).
void closeBatchPainter(DC& dc)
{
    if (dc.batch) dc.batch.reset();
}

// The pixels of an image DC for direct writes. When the image shares its
// data with a copy, writing detaches it into a new buffer, which an open
// batch painter would not follow: the painter is closed first.
uint32_t* writablePixels(DC& dc)
{
    if (dc.batch && !dc.image->isDetached()) closeBatchPainter(dc);
    return reinterpret_cast<uint32_t*>(dc.image->bits());
}

// Runs `draw` on a painter over the DC's image, clipped to the DC's clip
// region: the open batch's painter, brought back to the state of a fresh
// painter, or one of its own. A figure that sets the pen, brush, brush
// origin and background itself (setupShape) says so with drawSetsState: a
// batch then leaves them as the figure before set them, since every change
// of them costs the painter more than a small figure.
template <class F>
void withImagePainter(DC& dc, F&& draw, bool drawSetsState = false)
{
    const State& s = dc.st;
    if (dc.batchDepth > 0) {
        if (!dc.batch || !dc.batch->isActive()) {
            dc.batch = std::make_unique<QPainter>(dc.image);
            // A new painter has no clip. Were the remembered one kept, an equal clip would look
            // unchanged below and would not be set.
            dc.batchClip.reset();
        }
        QPainter& p = *dc.batch;
        // TextOut leaves its translation and rotation on the batch's painter, and the next figure
        // must not inherit them.
        if (p.transform().type() != QTransform::TxNone) p.resetTransform();
        if (!drawSetsState) {
            p.setPen(QPen());
            p.setBrush(Qt::NoBrush);
            p.setBrushOrigin(0, 0);
            p.setBackgroundMode(Qt::TransparentMode);
            p.setBackground(Qt::white);
        }
        // Setting a clip costs more than a figure: only when it changes.
        const std::optional<QRect> clip = s.hasClip ? std::optional<QRect>(s.clip) : std::nullopt;
        if (clip != dc.batchClip) {
            if (clip) p.setClipRect(*clip);
            else p.setClipping(false);
            dc.batchClip = clip;
        }
        draw(p);
        return;
    }
    // Outside a batch the painter lives for this one figure, so no painter is open when pixels are
    // next written directly.
    QPainter p(dc.image);
    if (s.hasClip) p.setClipRect(s.clip);
    draw(p);
}

// Pixel writes in device pixels through a row pointer fetched once per
// figure (the clip rectangle already lies inside the image).
struct PixelWriter {
    uint32_t* bits;
    qsizetype stride; // in pixels
    int left, top, right, bottom;
    int32_t rop;
    // writablePixels may close the batch painter and detach the image into a new buffer, so the
    // pointer is fetched for each figure and not kept beyond it.
    PixelWriter(DC& dc, const QRect& clip)
        : bits(writablePixels(dc)), stride(dc.image->bytesPerLine() / 4), left(clip.left()), top(clip.top()),
          right(clip.right()), bottom(clip.bottom()), rop(dc.st.rop)
    {
    }
    void plot(int x, int y, uint32_t rgb) const
    {
        if (x < left || x > right || y < top || y > bottom) return;
        uint32_t& px = bits[y * stride + x];
        px = rop == R2_COPYPEN ? rgb : rop2(rop, px, rgb);
    }
};

// Paints through a QPainter in device pixels. On image devices a raster
// operation other than copy paints the figure into a transparent layer first
// and then combines every covered pixel with the destination.
template <class F>
void paintOp(DC& dc, QRectF figure, F&& draw, bool drawSetsState = false)
{
    const State& s = dc.st;
    if (dc.image) {
        if (s.rop == R2_NOP) return;
        if (s.rop == R2_COPYPEN) {
            withImagePainter(
                dc,
                [&](QPainter& p) {
                    if (p.testRenderHint(QPainter::Antialiasing)) p.setRenderHint(QPainter::Antialiasing, false);
                    draw(p);
                },
                drawSetsState);
            return;
        }
        // `figure` matters only from here on, which is why PolyPolygon may pass an empty one when
        // copying. It must cover all that `draw` paints, since the rest falls outside the layer;
        // the two extra pixels allow for rounding at the edges.
        const QRect area = figure.toAlignedRect().adjusted(-2, -2, 2, 2) & clipRect(dc);
        if (area.isEmpty()) return;
        QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(0);
        {
            QPainter p(&layer);
            // Smoothing would give edge pixels a partial alpha and darkened premultiplied colours,
            // and the loop below would combine them as if they were full colour.
            p.setRenderHint(QPainter::Antialiasing, false);
            // `draw` goes on using device coordinates; the shift puts the corner of the area at
            // the layer's (0, 0).
            p.translate(-area.topLeft());
            draw(p);
        }
        uint32_t* bits = writablePixels(dc);
        const qsizetype stride = dc.image->bytesPerLine() / 4;
        for (int y = 0; y < area.height(); ++y) {
            const auto* src = reinterpret_cast<const uint32_t*>(layer.constScanLine(y));
            uint32_t* dst = bits + (y + area.top()) * stride + area.left();
            // Alpha 0 means that the figure did not touch the pixel, as between the lines of a
            // hatch with a transparent background; the destination stays as it is there.
            for (int x = 0; x < area.width(); ++x)
                if (qAlpha(src[x])) dst[x] = rop2(s.rop, dst[x], src[x]);
        }
        return;
    }
    if (dc.painter) {
        QPainter& p = *dc.painter;
        // One painter serves all figures of the device, so its state is saved and restored around
        // each to keep pens, clips and transforms from reaching the next.
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        if (s.hasClip) p.setClipRect(s.clip);
        else p.setClipping(false);
        draw(p);
        p.restore();
    }
}

// ---- pens and brushes ---------------------------------------------------------

int penDeviceWidth(const State& s, const PenObj& pen)
{
    // Widths 0 and 1 are one pixel at any scale. Wider pens follow the horizontal factor alone and
    // do not fall below a pixel: a width of 30 at 96/1440 gives 2.
    if (pen.width <= 1) return 1;
    return std::max(1, roundPix(pen.width * std::fabs(scaleX(s))));
}

// Dash patterns of one-pixel pens (on, off, ...), in pixels.
const std::vector<int>& dashPattern(int32_t style)
{
    // Even places are strokes and odd places gaps: PS_DASHDOT draws 9, skips 6, draws 3, skips 6,
    // and repeats after 24 pixels. An empty list means an unbroken line.
    static const std::vector<int> solid;
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return solid;
    }
}

// On a printer a dashed or dotted pen keeps its pattern at any width, in
// lengths of its width: a pen as wide as a screen pixel shows the screen's
// dashes at their size on paper (on images it draws solid, as the old
// interface did).
QPen qpenFor(const State& s, const PenObj& pen, bool printer)
{
    if (pen.style == PS_NULL) return QPen(Qt::NoPen);
    const int w = penDeviceWidth(s, pen);
    QPen q(toQColor(pen.color));
    const auto& dashes = dashPattern(pen.style);
    QList<qreal> pattern;
    for (int v : dashes) pattern << v;
    if (w <= 1) {
        // Width 0 with the cosmetic flag stays one pixel wide under any transform of the painter.
        q.setWidth(0);
        q.setCosmetic(true);
        if (!pattern.isEmpty()) q.setDashPattern(pattern);
    } else if (printer && !pattern.isEmpty()) {
        q.setWidth(w);
        // QPen measures dashes in pen widths, so the pattern needs no scaling: a dot of 3 with a
        // pen 6 wide is 18 pixels long.
        q.setDashPattern(pattern);
        // Round caps would reach half a pen width into the gap at both ends of each dash.
        q.setCapStyle(Qt::FlatCap);
        q.setJoinStyle(Qt::RoundJoin);
    } else {
        q.setWidth(w);
        q.setCapStyle(Qt::RoundCap);
        q.setJoinStyle(Qt::RoundJoin);
    }
    return q;
}

// An image of another resolution than a screen's stands for a printed page
// and draws its pens as the printer would.
QPen qpenFor(const DC& dc)
{
    const bool page = dc.image == nullptr || dc.imageDpiX != 96 || dc.imageDpiY != 96;
    return qpenFor(dc.st, penOf(dc.st), page);
}

// The 8 x 8 hatch patterns, one byte per row, bit 0x80 the leftmost pixel.
const uint8_t kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00}, // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // forward diagonal (down to the right)
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // backward diagonal (up to the right)
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08}, // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // diagonal cross
};

// Background pixels get alpha 0 when `opaque` is false; the layer in paintOp and ExtFloodFill both
// take that as a pixel to leave alone.
QImage hatchImage(int hatch, COLORREF color, bool opaque, COLORREF bk)
{
    QImage img(8, 8, QImage::Format_ARGB32_Premultiplied);
    const uint32_t fg = qrgbOf(color), bg = opaque ? qrgbOf(bk) : 0u;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            img.setPixel(x, y, (kHatch[hatch][y] & (0x80 >> x)) ? fg : bg);
    return img;
}

QBrush qbrushFor(const State& s, const BrushObj& b)
{
    switch (b.kind) {
    case BrushObj::Null: return QBrush(Qt::NoBrush);
    case BrushObj::Solid: return QBrush(toQColor(b.color));
    // The hatch is rendered when it is used, not when the brush is created, because its background
    // depends on the context's mode and colour at that moment.
    case BrushObj::Hatch: return QBrush(hatchImage(b.hatch, b.color, s.bkMode == OPAQUE, s.bkColor));
    case BrushObj::Pattern: return QBrush(b.pattern);
    }
    return QBrush(Qt::NoBrush);
}

// Sets what a figure's outline and fill use (without the outline: no pen);
// only what differs from the painter's state, so that a batch of figures
// alike changes nothing.
void setupShape(const DC& dc, QPainter& p, bool outline = true)
{
    const State& s = dc.st;
    const QPen pen = outline ? qpenFor(dc) : QPen(Qt::NoPen);
    if (p.pen() != pen) p.setPen(pen);
    const QBrush brush = qbrushFor(s, brushOf(s));
    if (p.brush() != brush) p.setBrush(brush);
    const QPointF origin(s.brushOrg.x, s.brushOrg.y);
    if (p.brushOrigin() != origin) p.setBrushOrigin(origin);
    const Qt::BGMode mode = s.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode;
    if (p.backgroundMode() != mode) p.setBackgroundMode(mode);
    const QColor background = toQColor(s.bkColor);
    if (p.background().style() != Qt::SolidPattern || p.background().color() != background) p.setBackground(background);
}

// ---- one-pixel lines ------------------------------------------------------------

// Draws the device segment a-b without its last pixel, continuing the dash
// pattern at `phase` (pixels drawn so far along the figure).
// The one-pixel pen of a figure: colours and dash pattern, taken once.
struct ThinPen {
    uint32_t fg, bg;
    bool opaque;
    // Refers to one of dashPattern's static tables, so it outlives the pen object.
    const std::vector<int>& dashes;
    // The length of one round of the pattern; 0 marks an unbroken line, which also keeps on() from
    // dividing by zero.
    int period = 0;
    explicit ThinPen(const DC& dc)
        : fg(qrgbOf(penOf(dc.st).color)), bg(qrgbOf(dc.st.bkColor)), opaque(dc.st.bkMode == OPAQUE),
          dashes(dashPattern(penOf(dc.st).style))
    {
        for (int v : dashes) period += v;
    }
    bool on(long phase) const
    {
        if (!period) return true;
        // For the pattern 18 on, 6 off the period is 24. Phase 50 gives position 2, inside the
        // stroke; phase 44 gives 20, which is 2 into the gap.
        int pos = static_cast<int>(phase % period);
        for (size_t i = 0; i < dashes.size(); ++i) {
            if (pos < dashes[i]) return (i % 2) == 0;
            pos -= dashes[i];
        }
        return false;
    }
};

void drawThinSegment(const ThinPen& pen, const PixelWriter& out, QPoint a, QPoint b, long& phase)
{
    // Bresenham's line in whole numbers: dx is positive or 0, dy negative or 0, and when both
    // tests below hold in one round the step is diagonal. From (0, 0) to (3, 1) it plots (0, 0),
    // (1, 0) and (2, 1).
    int x = a.x(), y = a.y();
    const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
    const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
    int err = dx + dy;
    // Ends before b is plotted. The next segment starts on that pixel, so a joint is drawn once,
    // which matters when the raster operation combines with what is there. A segment of no length
    // draws nothing.
    while (x != b.x() || y != b.y()) {
        if (pen.on(phase)) out.plot(x, y, pen.fg);
        else if (pen.opaque) out.plot(x, y, pen.bg);
        // Counts gaps and clipped pixels too, so the pattern does not depend on where the clip
        // lies and runs on from one segment into the next.
        ++phase;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// A null pen passes this test as well, so callers check the style themselves.
bool thinPen(const DC& dc)
{
    return dc.image && penDeviceWidth(dc.st, penOf(dc.st)) <= 1;
}

// Draws a polyline in device pixels: one-pixel pens pixel by pixel (each
// segment without its end point), wider pens through the painter.
void drawDevicePolyline(DC& dc, const std::vector<QPoint>& pts)
{
    if (pts.size() < 2 || penOf(dc.st).style == PS_NULL) return;
    if (thinPen(dc)) {
        if (dc.st.rop == R2_NOP) return;
        long phase = 0;
        const PixelWriter out(dc, clipRect(dc));
        const ThinPen pen(dc);
        for (size_t i = 1; i < pts.size(); ++i) drawThinSegment(pen, out, pts[i - 1], pts[i], phase);
        return;
    }
    QPolygon poly;
    for (const auto& p : pts) poly << p;
    const int w = penDeviceWidth(dc.st, penOf(dc.st));
    paintOp(dc, QRectF(poly.boundingRect()).adjusted(-w, -w, w, w), [&](QPainter& p) {
        p.setPen(qpenFor(dc));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(poly);
    });
}

// A full pen width on every side, more than the half that lies outside the path, which leaves room
// for round caps and joins.
QRectF penMargin(const DC& dc, QRectF r)
{
    const int w = penDeviceWidth(dc.st, penOf(dc.st));
    return r.adjusted(-w, -w, w, w);
}

// The device rectangle of a box given by two corners, with the right and
// bottom edge left out; inside-frame pens shrink it by half their width.
QRect boxRect(const DC& dc, int32_t l, int32_t t, int32_t r, int32_t b)
{
    // Corners may come in any order. From 10 to 20 the box has left 10 and width 10, so it covers
    // the columns 10 to 19.
    QPoint p1 = toDev(dc.st, l, t), p2 = toDev(dc.st, r, b);
    // The old interface leaves out the far corner's column and row.
    QRect box(QPoint(std::min(p1.x(), p2.x()), std::min(p1.y(), p2.y())),
              QSize(std::abs(p2.x() - p1.x()), std::abs(p2.y() - p1.y())));
    const PenObj& pen = penOf(dc.st);
    if (pen.style == PS_INSIDEFRAME) {
        const int w = penDeviceWidth(dc.st, pen);
        // A pen 5 wide moves the left and top edges in by 2 and the right and bottom ones by 3, so
        // an odd width is fully taken off as well.
        if (w > 1) box.adjust(w / 2, w / 2, -(w - w / 2), -(w - w / 2));
    }
    return box;
}

// The rectangle QPainter outlines and fills: with a pen the outline runs
// over the first and last pixel column and row, without one the fill
// covers one pixel less (as the old interface did).
QRect qtShapeRect(const QRect& box) { return QRect(box.left(), box.top(), box.width() - 1, box.height() - 1); }

int32_t oldValue(int32_t& field, int32_t v)
{
    const int32_t old = field;
    field = v;
    return old;
}

} // namespace

// ==== device contexts ====================================================

HDC CreateImageDC(QImage& image) { return CreateImageDC(image, 96, 96); }

HDC CreateImageDC(QImage& image, int32_t pixelsPerInchX, int32_t pixelsPerInchY)
{
    if (image.isNull() || pixelsPerInchX < 1 || pixelsPerInchY < 1) return 0;
    // The code writes pixels as 32-bit words in qrgbOf's layout. Any other format is converted in
    // the caller's own image, so pointers into its old pixels are no longer good.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    auto dc = std::make_unique<DC>();
    dc->image = &image;
    dc->imageDpiX = pixelsPerInchX;
    dc->imageDpiY = pixelsPerInchY;
    return addDC(std::move(dc));
}

HDC CreatePaintDeviceDC(QPaintDevice& device)
{
    auto dc = std::make_unique<DC>();
    dc->device = &device;
    dc->painter = std::make_unique<QPainter>();
    // Qt refuses a second painter on a device that is already being painted on; no handle is made
    // then. On success the painter stays open until DeleteDC ends it.
    if (!dc->painter->begin(&device)) return 0;
    return addDC(std::move(dc));
}

// The argument plays no part. Each memory context starts with a white 1 x 1 bitmap of its own, so
// it has a surface even before the caller selects one.
HDC CreateCompatibleDC(HDC)
{
    auto dc = std::make_unique<DC>();
    dc->memory = true;
    BitmapObj bmp;
    bmp.image = QImage(1, 1, QImage::Format_RGB32);
    bmp.image.fill(Qt::white);
    dc->ownBitmap = addObject(std::move(bmp));
    dc->image = &std::get<BitmapObj>(objects()[dc->ownBitmap]).image;
    // The context is moved into the table by the next call, so its bitmap's handle is copied out
    // first.
    const HGDIOBJ own = dc->ownBitmap;
    const HDC h = addDC(std::move(dc));
    dcOf(h)->st.bitmap = own;
    return h;
}

bool DeleteDC(HDC hdc)
{
    auto it = dcs().find(hdc);
    if (it == dcs().end()) return false;
    // Painters end while their surface still exists. The default bitmap is erased last, after the
    // context whose `image` may point into it.
    if (it->second->painter && it->second->painter->isActive()) it->second->painter->end();
    closeBatchPainter(*it->second);
    const HGDIOBJ own = it->second->ownBitmap;
    dcs().erase(it);
    if (own) objects().erase(own);
    return true;
}

QImage* dcImage(HDC hdc)
{
    DC* dc = dcOf(hdc);
    return dc ? dc->image : nullptr;
}

bool isValidDC(HDC hdc) { return dcOf(hdc) != nullptr; }

// Opens no painter yet; withImagePainter does that at the first figure that needs one. Contexts on
// other devices keep their painter open anyway and get false.
bool BeginPaintBatch(HDC hdc)
{
    DC* dc = dcOf(hdc);
    if (!dc || !dc->image) return false;
    ++dc->batchDepth;
    return true;
}

bool EndPaintBatch(HDC hdc)
{
    DC* dc = dcOf(hdc);
    if (!dc || dc->batchDepth < 1) return false;
    // Batches nest, and the painter closes with the outermost one. Until then the image has an
    // open painter on it.
    if (--dc->batchDepth == 0) closeBatchPainter(*dc);
    return true;
}

// The number returned is the depth after the push: 1 for the first save. RestoreDC takes that
// number, and 0 means failure.
int32_t SaveDC(HDC hdc)
{
    DC* dc = dcOf(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->st);
    return static_cast<int32_t>(dc->saved.size());
}

bool RestoreDC(HDC hdc, int32_t n)
{
    DC* dc = dcOf(hdc);
    if (!dc || n == 0) return false;
    const int depth = static_cast<int>(dc->saved.size());
    // With three saves, -1 gives 3, the newest, and -3 gives 1; a positive n is the save number
    // itself.
    const int target = n < 0 ? depth + n + 1 : n; // the save number to return to
    if (target < 1 || target > depth) return false;
    State st = dc->saved[static_cast<size_t>(target - 1)];
    // The state returned to leaves the stack together with all those saved after it.
    dc->saved.resize(static_cast<size_t>(target - 1));
    // A memory DC's bitmap follows the restored selection.
    if (dc->memory) {
        if (auto* b = get<BitmapObj>(st.bitmap)) dc->image = &b->image;
        else {
            // The bitmap was deleted after the save. The context's own bitmap takes its place, so
            // that `image` does not point at a freed one.
            st.bitmap = dc->ownBitmap;
            dc->image = &get<BitmapObj>(dc->ownBitmap)->image;
        }
    }
    dc->st = st;
    return true;
}

int32_t GetDeviceCaps(HDC hdc, int32_t index)
{
    DC* dc = dcOf(hdc);
    if (!dc) return 0;
    const bool image = dc->image != nullptr;
    const QRect b = deviceBounds(*dc);
    const int dpiX = image ? dc->imageDpiX : dc->device->logicalDpiX();
    const int dpiY = image ? dc->imageDpiY : dc->device->logicalDpiY();
    switch (index) {
    case TECHNOLOGY: return image ? DT_RASDISPLAY : DT_RASPRINTER;
    case HORZRES: case PHYSICALWIDTH: return b.width();
    case VERTRES: case PHYSICALHEIGHT: return b.height();
    // Millimetres in whole numbers: 960 pixels at 96 per inch give 960 * 254 / 960 = 254.
    case HORZSIZE: return MulDiv(b.width(), 254, dpiX * 10);
    case VERTSIZE: return MulDiv(b.height(), 254, dpiY * 10);
    case LOGPIXELSX: return dpiX;
    case LOGPIXELSY: return dpiY;
    case BITSPIXEL: return image ? 32 : 24;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return 0x0001 | 0x0008 | 0x0080 | 0x0800 | 0x2000; // blits, bitmaps, DIBs, stretching
    case PHYSICALOFFSETX: case PHYSICALOFFSETY: return 0;
    default: return 0;
    }
}

// ==== objects ==============================================================

HGDIOBJ CreatePen(int32_t style, int32_t width, COLORREF color)
{
    // An unknown style becomes solid instead of failing, and a negative width becomes 0, which
    // draws one pixel wide.
    if (style < PS_SOLID || style > PS_INSIDEFRAME) style = PS_SOLID;
    return addObject(PenObj{style, std::max(0, width), color & 0xFFFFFF});
}

HGDIOBJ CreateSolidBrush(COLORREF color)
{
    BrushObj b;
    b.color = color & 0xFFFFFF;
    return addObject(std::move(b));
}

HGDIOBJ CreateHatchBrush(int32_t hatch, COLORREF color)
{
    // hatchImage uses the value as a row index into kHatch, so it is held to the table's range
    // here.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return 0;
    BrushObj b;
    b.kind = BrushObj::Hatch;
    b.hatch = hatch;
    b.color = color & 0xFFFFFF;
    return addObject(std::move(b));
}

HGDIOBJ CreatePatternBrush(HGDIOBJ bitmap)
{
    auto* bmp = get<BitmapObj>(bitmap);
    if (!bmp || bmp->image.isNull()) return 0;
    BrushObj b;
    b.kind = BrushObj::Pattern;
    // The brush keeps an image of its own, so drawing on the bitmap or deleting it later does not
    // change the brush.
    b.pattern = bmp->image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return addObject(std::move(b));
}

HGDIOBJ CreateFontIndirect(const LOGFONT& lf)
{
    FontObj f;
    f.lf = lf;
    return addObject(std::move(f));
}

HGDIOBJ CreateFont(int32_t height, int32_t width, int32_t escapement, int32_t orientation, int32_t weight,
                   uint32_t italic, uint32_t underline, uint32_t strikeOut, uint32_t charSet, uint32_t outPrecision,
                   uint32_t clipPrecision, uint32_t quality, uint32_t pitchAndFamily, const QString& faceName)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfUnderline = underline ? 1 : 0;
    lf.lfStrikeOut = strikeOut ? 1 : 0;
    lf.lfCharSet = static_cast<uint8_t>(charSet);
    lf.lfOutPrecision = static_cast<uint8_t>(outPrecision);
    lf.lfClipPrecision = static_cast<uint8_t>(clipPrecision);
    lf.lfQuality = static_cast<uint8_t>(quality);
    lf.lfPitchAndFamily = static_cast<uint8_t>(pitchAndFamily);
    lf.lfFaceName = faceName;
    return CreateFontIndirect(lf);
}

HGDIOBJ CreateCompatibleBitmap(HDC, int32_t width, int32_t height)
{
    // The product is taken in 64 bits so that it cannot wrap. The limit of 2^28 pixels is one
    // gigabyte at four bytes each.
    if (width <= 0 || height <= 0 || int64_t(width) * height > (int64_t(1) << 28)) return 0;
    BitmapObj b;
    b.image = QImage(width, height, QImage::Format_RGB32);
    if (b.image.isNull()) return 0;
    b.image.fill(Qt::white);
    return addObject(std::move(b));
}

HGDIOBJ CreateBitmapFromImage(const QImage& image)
{
    if (image.isNull()) return 0;
    BitmapObj b;
    // Bitmaps are held as RGB32 whatever the source was, because a selected bitmap is written to
    // directly as 32-bit pixels.
    b.image = image.convertToFormat(QImage::Format_RGB32);
    return addObject(std::move(b));
}

// The pointer leads into the object table and ends with the bitmap.
QImage* bitmapImage(HGDIOBJ bitmap)
{
    auto* b = get<BitmapObj>(bitmap);
    return b ? &b->image : nullptr;
}

// The corners may come in any order and are taken as device pixels; selecting the region does not
// put them through the mapping.
HGDIOBJ CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    RegionObj r;
    r.rect = QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                   QSize(std::abs(right - left), std::abs(bottom - top)));
    return addObject(r);
}

HGDIOBJ GetStockObject(int32_t index)
{
    ensureStock();
    const HGDIOBJ h = kStockBase + index;
    return objects().count(h) ? h : 0;
}

// The object's own kind decides which slot it fills, and the handle that was there comes back for
// the caller to restore. A region is different: it becomes the clip and returns whether that is
// empty, so there is no former handle to put back.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    DC* dc = dcOf(hdc);
    if (!dc) return 0;
    countSelection();
    ensureStock();
    auto it = objects().find(object);
    if (it == objects().end()) return 0;
    State& s = dc->st;
    if (std::holds_alternative<PenObj>(it->second)) return oldValue(s.pen, object);
    if (std::holds_alternative<BrushObj>(it->second)) return oldValue(s.brush, object);
    if (std::holds_alternative<FontObj>(it->second)) return oldValue(s.font, object);
    if (auto* r = std::get_if<RegionObj>(&it->second)) {
        s.hasClip = true;
        s.clip = r->rect;
        return s.clip.isEmpty() ? NULLREGION : SIMPLEREGION;
    }
    if (auto* b = std::get_if<BitmapObj>(&it->second)) {
        // An image context stays with the image it was created on; only a memory context changes
        // its surface.
        if (!dc->memory) return 0;
        // An open batch painter still draws on the former bitmap. Closing it lets the next figure
        // open one on the new bitmap.
        closeBatchPainter(*dc);
        dc->image = &b->image;
        return oldValue(s.bitmap, object);
    }
    return 0;
}

bool DeleteObject(HGDIOBJ object)
{
    // Zero and stock handles report success but nothing is erased, so callers need not tell them
    // apart from their own.
    if (object == 0 || isStock(object)) return true;
    auto it = objects().find(object);
    if (it == objects().end()) return false;
    // An object in any context's current state is refused. Saved states are not searched; the
    // fallbacks in penOf, brushOf, fontOf and RestoreDC cover those. A region can go at once,
    // because selecting it copied its rectangle.
    for (const auto& [h, dc] : dcs()) {
        const State& s = dc->st;
        if (s.pen == object || s.brush == object || s.font == object || s.bitmap == object) return false;
        // A memory context's default bitmap must stay even while another is selected, since
        // RestoreDC may return to it; DeleteDC erases it.
        if (dc->ownBitmap == object) return false;
    }
    objects().erase(it);
    return true;
}

bool GetObjectBitmap(HGDIOBJ bitmap, BITMAP& out)
{
    auto* b = get<BitmapObj>(bitmap);
    if (!b) return false;
    out.bmWidth = b->image.width();
    out.bmHeight = b->image.height();
    out.bmBitsPixel = b->image.depth();
    return true;
}

bool GetObjectFont(HGDIOBJ font, LOGFONT& out)
{
    auto* f = get<FontObj>(font);
    if (!f) return false;
    out = f->lf;
    return true;
}

// Counts contexts and objects without the stock ones. A memory context adds two, itself and its
// default bitmap.
int liveHandleCount()
{
    ensureStock();
    int n = static_cast<int>(dcs().size());
    for (const auto& [h, o] : objects())
        if (!isStock(h)) ++n;
    return n;
}

// ==== state ================================================================

int32_t SetMapMode(HDC hdc, int32_t mode)
{
    DC* dc = dcOf(hdc);
    if (!dc || (mode != MM_TEXT && mode != MM_ANISOTROPIC)) return 0;
    // The extents keep their values through a change of mode: MM_TEXT ignores them, and they count
    // again on return to MM_ANISOTROPIC.
    return oldValue(dc->st.mapMode, mode);
}

int32_t GetMapMode(HDC hdc)
{
    DC* dc = dcOf(hdc);
    return dc ? dc->st.mapMode : 0;
}

bool SetWindowExtEx(HDC hdc, int32_t x, int32_t y, SIZE* old)
{
    DC* dc = dcOf(hdc);
    // The window extent is the divisor in scaleX and scaleY, so zero is refused.
    if (!dc || x == 0 || y == 0) return false;
    if (old) *old = dc->st.wExt;
    // In MM_TEXT the call succeeds and changes nothing, so the mode has to be set before the
    // extents.
    if (dc->st.mapMode == MM_ANISOTROPIC) dc->st.wExt = {x, y};
    return true;
}

bool SetWindowOrgEx(HDC hdc, int32_t x, int32_t y, POINT* old)
{
    DC* dc = dcOf(hdc);
    if (!dc) return false;
    if (old) *old = dc->st.wOrg;
    dc->st.wOrg = {x, y};
    return true;
}

bool SetViewportExtEx(HDC hdc, int32_t x, int32_t y, SIZE* old)
{
    DC* dc = dcOf(hdc);
    // A zero here would make the scale 0, by which DPtoLP and the text measuring divide.
    if (!dc || x == 0 || y == 0) return false;
    if (old) *old = dc->st.vExt;
    if (dc->st.mapMode == MM_ANISOTROPIC) dc->st.vExt = {x, y};
    return true;
}

bool SetViewportOrgEx(HDC hdc, int32_t x, int32_t y, POINT* old)
{
    DC* dc = dcOf(hdc);
    if (!dc) return false;
    if (old) *old = dc->st.vOrg;
    dc->st.vOrg = {x, y};
    return true;
}

bool GetViewportOrgEx(HDC hdc, POINT* out)
{
    DC* dc = dcOf(hdc);
    if (!dc || !out) return false;
    *out = dc->st.vOrg;
    return true;
}

bool LPtoDP(HDC hdc, POINT* points, int count)
{
    DC* dc = dcOf(hdc);
    if (!dc) return false;
    for (int i = 0; i < count; ++i) {
        const QPoint p = toDev(dc->st, points[i].x, points[i].y);
        points[i] = {p.x(), p.y()};
    }
    return true;
}

bool DPtoLP(HDC hdc, POINT* points, int count)
{
    DC* dc = dcOf(hdc);
    if (!dc) return false;
    const State& s = dc->st;
    for (int i = 0; i < count; ++i) {
        // The inverse of toDevF, rounded to whole units, so a point need not survive the way there
        // and back: at 96/1440 logical 16 falls on pixel 1, and pixel 1 comes back as 15.
        points[i] = {roundPix((points[i].x - s.vOrg.x) / scaleX(s) + s.wOrg.x),
                     roundPix((points[i].y - s.vOrg.y) / scaleY(s) + s.wOrg.y)};
    }
    return true;
}

int32_t SetGraphicsMode(HDC hdc, int32_t mode)
{
    DC* dc = dcOf(hdc);
    if (!dc || (mode != GM_COMPATIBLE && mode != GM_ADVANCED)) return 0;
    return oldValue(dc->st.graphicsMode, mode);
}

int32_t SetBkMode(HDC hdc, int32_t mode)
{
    DC* dc = dcOf(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return oldValue(dc->st.bkMode, mode);
}

int32_t GetBkMode(HDC hdc)
{
    DC* dc = dcOf(hdc);
    return dc ? dc->st.bkMode : 0;
}

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    DC* dc = dcOf(hdc);
    if (!dc) return CLR_INVALID;
    return oldValue(dc->st.bkColor, color & 0xFFFFFF);
}

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    DC* dc = dcOf(hdc);
    if (!dc) return CLR_INVALID;
    return oldValue(dc->st.textColor, color & 0xFFFFFF);
}

COLORREF GetTextColor(HDC hdc)
{
    DC* dc = dcOf(hdc);
    return dc ? dc->st.textColor : CLR_INVALID;
}

uint32_t SetTextAlign(HDC hdc, uint32_t align)
{
    DC* dc = dcOf(hdc);
    // 0 is a valid former alignment, so failure needs a value of its own.
    if (!dc) return static_cast<uint32_t>(GDI_ERROR);
    const uint32_t old = dc->st.textAlign;
    dc->st.textAlign = align;
    return old;
}

int32_t SetROP2(HDC hdc, int32_t rop)
{
    DC* dc = dcOf(hdc);
    // The sixteen codes are the sixteen possible truth tables that rop2 decodes from rop - 1.
    if (!dc || rop < 1 || rop > 16) return 0;
    return oldValue(dc->st.rop, rop);
}

int32_t GetROP2(HDC hdc)
{
    DC* dc = dcOf(hdc);
    return dc ? dc->st.rop : 0;
}

int32_t SetPolyFillMode(HDC hdc, int32_t mode)
{
    DC* dc = dcOf(hdc);
    if (!dc || (mode != ALTERNATE && mode != WINDING)) return 0;
    return oldValue(dc->st.fillMode, mode);
}

int32_t SetStretchBltMode(HDC hdc, int32_t mode)
{
    DC* dc = dcOf(hdc);
    if (!dc || mode < 1 || mode > 4) return 0;
    return oldValue(dc->st.stretchMode, mode);
}

bool SetBrushOrgEx(HDC hdc, int32_t x, int32_t y, POINT* old)
{
    DC* dc = dcOf(hdc);
    if (!dc) return false;
    if (old) *old = dc->st.brushOrg;
    dc->st.brushOrg = {x, y};
    return true;
}

int32_t SelectClipRgn(HDC hdc, HGDIOBJ region)
{
    DC* dc = dcOf(hdc);
    if (!dc) return RGN_ERROR;
    // Handle 0 lifts the clip. The old rectangle stays in `clip` but is not read while hasClip is
    // false.
    if (region == 0) {
        dc->st.hasClip = false;
        return SIMPLEREGION;
    }
    auto* r = get<RegionObj>(region);
    if (!r) return RGN_ERROR;
    dc->st.hasClip = true;
    // Copied, so the region may be deleted right after. It replaces the former clip and is not
    // intersected with it.
    dc->st.clip = r->rect;
    return r->rect.isEmpty() ? NULLREGION : SIMPLEREGION;
}

int32_t GetClipBox(HDC hdc, RECT* out)
{
    DC* dc = dcOf(hdc);
    if (!dc || !out) return RGN_ERROR;
    // The box is in device pixels, not logical units, and its right and bottom lie one past the
    // last pixel.
    const QRect r = clipRect(*dc);
    *out = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return r.isEmpty() ? NULLREGION : SIMPLEREGION;
}

HGDIOBJ GetCurrentObjectFont(HDC hdc)
{
    DC* dc = dcOf(hdc);
    return dc ? dc->st.font : 0;
}

// ==== drawing ==============================================================

bool MoveToEx(HDC hdc, int32_t x, int32_t y, POINT* old)
{
    DC* dc = dcOf(hdc);
    if (!dc) return false;
    if (old) *old = dc->st.cur;
    dc->st.cur = {x, y};
    return true;
}

bool LineTo(HDC hdc, int32_t x, int32_t y)
{
    DC* dc = dcOf(hdc);
    if (!dc) return false;
    // The start is mapped again from logical units, so a change of mapping since MoveToEx moves it
    // too. With a one-pixel pen the end pixel is left for the next LineTo to begin on; each call
    // starts the dash pattern afresh.
    drawDevicePolyline(*dc, {toDev(dc->st, dc->st.cur.x, dc->st.cur.y), toDev(dc->st, x, y)});
    dc->st.cur = {x, y};
    return true;
}

bool Polyline(HDC hdc, const POINT* points, int count)
{
    DC* dc = dcOf(hdc);
    if (!dc || count < 2 || !points) return false;
    countPolyline();
    // Keeps its capacity between calls to spare an allocation per line. Its contents last only
    // until the next Polyline on the same thread.
    static thread_local std::vector<QPoint> pts;
    pts.clear();
    pts.reserve(static_cast<size_t>(count));
    appendDevicePoints(dc->st, points, count, pts);
    drawDevicePolyline(*dc, pts);
    return true;
}

bool PolyPolyline(HDC hdc, const POINT* points, const int32_t* counts, int polylines)
{
    if (!dcOf(hdc) || !points || !counts) return false;
    int at = 0;
    for (int i = 0; i < polylines; ++i) {
        // Polylines before the short one are already drawn when this returns false.
        if (counts[i] < 2) return false;
        Polyline(hdc, points + at, counts[i]);
        at += counts[i];
    }
    return true;
}

namespace {

// The closed rings' borders with a one-pixel pen, pixel by pixel as lines
// are drawn (each segment without its end point, the pattern running on
// along the ring), over a fill drawn without an outline. Only where the
// pixels are copied: with another raster operation a pixel of both the
// fill and the border would be combined twice.
bool thinBorders(const DC& dc)
{
    return dc.image && dc.st.rop == R2_COPYPEN && thinPen(dc) && penOf(dc.st).style != PS_NULL;
}

// The ring must repeat its first point at the end: every segment leaves out its end pixel, and the
// closing segment is what brings the line back to the start.
void drawThinRing(DC& dc, const QPolygon& closedRing)
{
    long phase = 0;
    const PixelWriter out(dc, clipRect(dc));
    const ThinPen pen(dc);
    for (qsizetype i = 1; i < closedRing.size(); ++i) drawThinSegment(pen, out, closedRing[i - 1], closedRing[i], phase);
}

} // namespace

bool PolyPolygon(HDC hdc, const POINT* points, const int32_t* counts, int polygons)
{
    DC* dc = dcOf(hdc);
    if (!dc || !points || !counts || polygons < 1) return false;
    const Qt::FillRule rule = dc->st.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    const bool thin = thinBorders(*dc);
    // With the border drawn separately and a hollow brush, there is nothing left for the painter
    // to do.
    const bool fill = !thin || brushOf(dc->st).kind != BrushObj::Null;
    if (polygons == 1) {
        // One ring: drawn as a polygon, without building a path, in a buffer
        // kept between calls (a map draws many small ones).
        if (counts[0] < 2) return false;
        static thread_local QPolygon poly;
        poly.clear();
        poly.reserve(counts[0] + 1);
        appendDevicePoints(dc->st, points, counts[0], poly);
        poly << poly.first();
        // Only a raster operation other than copy needs the figure's box.
        const bool copy = dc->image && dc->st.rop == R2_COPYPEN;
        if (fill)
            paintOp(
                *dc, copy ? QRectF() : penMargin(*dc, QRectF(poly.boundingRect())),
                [&](QPainter& p) {
                    setupShape(*dc, p, !thin);
                    p.drawPolygon(poly, rule);
                },
                true);
        // Comes after the fill so that the border lies on top of it.
        if (thin) drawThinRing(*dc, poly);
        return true;
    }
    // All rings go into one path, so the fill rule works across them: with ALTERNATE a ring inside
    // another leaves a hole.
    QPainterPath path;
    path.setFillRule(rule);
    std::vector<QPolygon> rings;
    int at = 0;
    for (int i = 0; i < polygons; ++i) {
        // Nothing has been drawn at this point, so one ring that is too short cancels the whole
        // figure.
        if (counts[i] < 2) return false;
        QPolygon ring;
        appendDevicePoints(dc->st, points + at, counts[i], ring);
        ring << ring.first();
        path.addPolygon(QPolygonF(ring));
        rings.push_back(std::move(ring));
        at += counts[i];
    }
    if (fill)
        paintOp(
            *dc, penMargin(*dc, path.boundingRect()),
            [&](QPainter& p) {
                setupShape(*dc, p, !thin);
                p.drawPath(path);
            },
            true);
    if (thin)
        for (const QPolygon& ring : rings) drawThinRing(*dc, ring);
    return true;
}

bool Polygon(HDC hdc, const POINT* points, int count)
{
    const int32_t counts[1] = {count};
    return count >= 2 && PolyPolygon(hdc, points, counts, 1);
}

namespace {

// Draws a figure inside the box of two corners with the selected pen and
// brush; `shape` gets the painter and the rectangle Qt outlines and fills.
template <class F>
bool drawBoxShape(HDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom, F&& shape)
{
    DC* dc = dcOf(hdc);
    if (!dc) return false;
    const QRect box = boxRect(*dc, left, top, right, bottom);
    // An empty box is a success with nothing drawn; false is kept for an invalid context.
    if (box.width() < 1 || box.height() < 1) return true;
    paintOp(
        *dc, penMargin(*dc, box),
        [&](QPainter& p) {
            setupShape(*dc, p);
            shape(p, qtShapeRect(box), dc->st);
        },
        true);
    return true;
}

// A rectangle of plain colours on an image (a solid or no brush, no pen or
// a one-pixel solid one, copied): written straight into the pixels QPainter
// would give it, without a painter's cost per figure, which dominates
// passes of many small cells. False for anything else.
bool plainRectangle(DC& dc, const QRect& box)
{
    const State& s = dc.st;
    if (!dc.image || s.rop != R2_COPYPEN) return false;
    const PenObj& pen = penOf(s);
    const BrushObj& brush = brushOf(s);
    const bool outline = pen.style != PS_NULL;
    // Besides wide and broken pens, an outlined box less than two pixels wide or high is left to
    // the painter.
    if (outline && ((pen.style != PS_SOLID && pen.style != PS_INSIDEFRAME) || penDeviceWidth(s, pen) > 1
                    || box.width() < 2 || box.height() < 2))
        return false;
    if (brush.kind != BrushObj::Solid && brush.kind != BrushObj::Null) return false;
    const QRect clip = clipRect(dc);
    uint32_t* const bits = writablePixels(dc);
    const qsizetype stride = dc.image->bytesPerLine() / 4;
    const auto fill = [&](const QRect& area, uint32_t colour) {
        // Cutting to the clip keeps the writes inside the image; where nothing is left, no pixel
        // is written.
        const QRect r = area & clip;
        for (int y = r.top(); y <= r.bottom(); ++y) std::fill_n(bits + y * stride + r.left(), r.width(), colour);
    };
    if (!outline) {
        // Without a pen the last column and row stay unpainted, so a box 10 wide fills 9 columns,
        // just as the painter's way does.
        if (brush.kind == BrushObj::Solid) fill(qtShapeRect(box), qrgbOf(brush.color));
        return true;
    }
    // The outline takes the outermost pixels of the box, so the fill starts one further in. A
    // hollow brush leaves the inside as it was.
    if (brush.kind == BrushObj::Solid) fill(box.adjusted(1, 1, -1, -1), qrgbOf(brush.color));
    const uint32_t edge = qrgbOf(pen.color);
    // The four sides share their corners, which are written twice; that has no effect because this
    // path only copies.
    fill(QRect(box.left(), box.top(), box.width(), 1), edge);
    fill(QRect(box.left(), box.bottom(), box.width(), 1), edge);
    fill(QRect(box.left(), box.top(), 1, box.height()), edge);
    fill(QRect(box.right(), box.top(), 1, box.height()), edge);
    return true;
}

} // namespace

bool Rectangle(HDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Counted before the handle is looked up, so calls on an invalid context and empty boxes count
    // too.
    countRectangle();
    if (DC* dc = dcOf(hdc)) {
        const QRect box = boxRect(*dc, left, top, right, bottom);
        if (box.width() < 1 || box.height() < 1) return true;
        if (plainRectangle(*dc, box)) return true;
    }
    return drawBoxShape(hdc, left, top, right, bottom, [](QPainter& p, const QRect& r, const State&) { p.drawRect(r); });
}

bool RoundRect(HDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width, int32_t height)
{
    return drawBoxShape(hdc, left, top, right, bottom, [&](QPainter& p, const QRect& r, const State& s) {
        // The call gives the full width and height of the corner ellipse, while Qt wants radii,
        // hence the halves.
        p.drawRoundedRect(r, std::fabs(width * scaleX(s)) / 2, std::fabs(height * scaleY(s)) / 2);
    });
}

bool Ellipse(HDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return drawBoxShape(hdc, left, top, right, bottom, [](QPainter& p, const QRect& r, const State&) { p.drawEllipse(r); });
}

bool Arc(HDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xs, int32_t ys, int32_t xe, int32_t ye)
{
    DC* dc = dcOf(hdc);
    if (!dc) return false;
    const QRect box = boxRect(*dc, left, top, right, bottom);
    if (box.width() < 1 || box.height() < 1 || penOf(dc->st).style == PS_NULL) return true;
    const QRectF r = qtShapeRect(box);
    const QPointF c = r.center();
    // The two points need not lie on the ellipse; only their directions from the centre are used.
    const QPointF s = toDevF(dc->st, xs, ys), e = toDevF(dc->st, xe, ye);
    // Angles counter-clockwise on the screen (rows grow downward).
    const double a0 = std::atan2(-(s.y() - c.y()), s.x() - c.x()) * 180.0 / M_PI;
    const double a1 = std::atan2(-(e.y() - c.y()), e.x() - c.x()) * 180.0 / M_PI;
    // The arc runs counter-clockwise from start to end, so the span has to be positive: from 90 to
    // 0 degrees the difference of -90 becomes 270. Equal directions give 360, the whole ellipse.
    double span = a1 - a0;
    while (span <= 0) span += 360.0;
    paintOp(*dc, penMargin(*dc, box), [&](QPainter& p) {
        p.setPen(qpenFor(*dc));
        p.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree, so a full turn is 5760.
        p.drawArc(r, roundPix(a0 * 16), roundPix(span * 16));
    });
    return true;
}

COLORREF SetPixel(HDC hdc, int32_t x, int32_t y, COLORREF color)
{
    DC* dc = dcOf(hdc);
    if (!dc) return CLR_INVALID;
    const QPoint p = toDev(dc->st, x, y);
    if (!clipRect(*dc).contains(p)) return CLR_INVALID;
    color &= 0xFFFFFF;
    if (dc->image) {
        // The colour is stored as it is, whatever raster operation is selected.
        writablePixels(*dc)[p.y() * (dc->image->bytesPerLine() / 4) + p.x()] = qrgbOf(color);
    } else if (dc->painter) {
        dc->painter->save();
        dc->painter->setPen(QPen(toQColor(color), 0));
        dc->painter->drawPoint(p);
        dc->painter->restore();
    }
    return color;
}

COLORREF GetPixel(HDC hdc, int32_t x, int32_t y)
{
    DC* dc = dcOf(hdc);
    // Pixels can be read back from an image only; contexts on other devices get CLR_INVALID.
    if (!dc || !dc->image) return CLR_INVALID;
    const QPoint p = toDev(dc->st, x, y);
    if (!clipRect(*dc).contains(p)) return CLR_INVALID;
    return fromQColor(QColor::fromRgb(dc->image->pixel(p)));
}

bool ExtFloodFill(HDC hdc, int32_t x, int32_t y, COLORREF color, int32_t type)
{
    DC* dc = dcOf(hdc);
    if (!dc || !dc->image) return false;
    const QPoint start = toDev(dc->st, x, y);
    const QRect clip = clipRect(*dc);
    if (!clip.contains(start)) return false;
    const BrushObj& brush = brushOf(dc->st);
    if (brush.kind == BrushObj::Null) return true;
    QImage& img = *dc->image;
    uint32_t* const bits = writablePixels(*dc);
    const qsizetype stride = img.bytesPerLine() / 4;
    // Colours are compared without the alpha byte, which carries no colour.
    const uint32_t match = qrgbOf(color & 0xFFFFFF) & 0xFFFFFF;
    auto inside = [&](int px, int py) {
        // constScanLine does not detach the image, so `bits` goes on pointing at the same pixels
        // that are tested here.
        const uint32_t v = reinterpret_cast<const uint32_t*>(img.constScanLine(py))[px] & 0xFFFFFF;
        return type == FLOODFILLSURFACE ? v == match : v != match;
    };
    // A start pixel outside the area to fill is a failure, not an empty fill.
    if (!inside(start.x(), start.y())) return false;
    QImage pattern;
    if (brush.kind == BrushObj::Hatch) pattern = hatchImage(brush.hatch, brush.color, dc->st.bkMode == OPAQUE, dc->st.bkColor);
    else if (brush.kind == BrushObj::Pattern) pattern = brush.pattern;
    auto brushPixel = [&](int px, int py) -> std::optional<uint32_t> {
        if (pattern.isNull()) return qrgbOf(brush.color);
        // The remainder is negative to the left of the brush origin, so the width is added once:
        // with a width of 8 and a distance of -3 it is -3, and the column becomes 5.
        const int bx = ((px - dc->st.brushOrg.x) % pattern.width() + pattern.width()) % pattern.width();
        const int by = ((py - dc->st.brushOrg.y) % pattern.height() + pattern.height()) % pattern.height();
        const uint32_t v = pattern.pixel(bx, by);
        // A gap in a transparent hatch: the pixel keeps its colour, yet the fill still passes
        // through it.
        if (!qAlpha(v)) return std::nullopt;
        return v | 0xFF000000u;
    };
    // The colours alone cannot tell where the fill has been: gaps stay unpainted, and the brush
    // colour may itself pass the test. Without these marks such pixels would be visited again
    // without end.
    std::vector<uint8_t> seen(static_cast<size_t>(img.width()) * img.height(), 0);
    std::vector<QPoint> stack{start};
    // Fills by rows: each round takes a start point, widens it to the whole run in its row, paints
    // the run and then looks for runs touching it in the rows above and below.
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        int lx = p.x();
        const int py = p.y();
        const size_t row = static_cast<size_t>(py) * img.width();
        // Several start points can fall into one run; the first paints it and the others end here.
        if (seen[row + lx]) continue;
        while (lx > clip.left() && !seen[row + lx - 1] && inside(lx - 1, py)) --lx;
        int rx = p.x();
        while (rx < clip.right() && !seen[row + rx + 1] && inside(rx + 1, py)) ++rx;
        for (int px = lx; px <= rx; ++px) {
            seen[row + px] = 1;
            if (auto v = brushPixel(px, py)) bits[py * stride + px] = *v;
        }
        for (int ny : {py - 1, py + 1}) {
            if (ny < clip.top() || ny > clip.bottom()) continue;
            const size_t nrow = static_cast<size_t>(ny) * img.width();
            // Pushes one point per run, not per pixel: at lx, or where the pixel to the left is
            // outside or already seen. The run may reach further left than lx; widening finds that
            // part later.
            for (int px = lx; px <= rx; ++px)
                if (!seen[nrow + px] && inside(px, ny) && (px == lx || seen[nrow + px - 1] || !inside(px - 1, ny)))
                    stack.push_back({px, ny});
        }
    }
    return true;
}

bool DrawFocusRect(HDC hdc, const RECT& rect)
{
    DC* dc = dcOf(hdc);
    if (!dc || !dc->image) return false;
    const QPoint a = toDev(dc->st, rect.left, rect.top), b = toDev(dc->st, rect.right, rect.bottom);
    // The right and bottom edges are left out, as in boxRect: 10 to 20 gives the columns 10 to 19.
    const int left = std::min(a.x(), b.x()), right = std::max(a.x(), b.x()) - 1;
    const int top = std::min(a.y(), b.y()), bottom = std::max(a.y(), b.y()) - 1;
    if (right < left || bottom < top) return false;
    const QRect clip = clipRect(*dc);
    uint32_t* bits = writablePixels(*dc);
    const qsizetype stride = dc->image->bytesPerLine() / 4;
    auto invert = [&](int x, int y) {
        // Inverts every second pixel by the parity of x + y in device pixels. A second call with
        // the same rectangle hits the same pixels and so removes the frame.
        if (((x + y) & 1) != 0 || !clip.contains(x, y)) return;
        uint32_t& px = bits[y * stride + x];
        px = (~px & 0x00FFFFFFu) | 0xFF000000u;
    };
    for (int x = left; x <= right; ++x) {
        invert(x, top);
        // In a frame one pixel high both edges are the same row, and inverting it twice would undo
        // it. The columns below start one row in for the same reason, because the corners are
        // already done.
        if (bottom != top) invert(x, bottom);
    }
    for (int y = top + 1; y < bottom; ++y) {
        invert(left, y);
        if (right != left) invert(right, y);
    }
    return true;
}

bool FillRect(HDC hdc, const RECT& rect, HGDIOBJ brush)
{
    DC* dc = dcOf(hdc);
    auto* b = get<BrushObj>(brush);
    if (!dc || !b) return false;
    const QPoint p1 = toDev(dc->st, rect.left, rect.top), p2 = toDev(dc->st, rect.right, rect.bottom);
    // The box is filled in full: from 0 to 10 it covers the columns 0 to 9, one more than
    // Rectangle covers without a pen.
    const QRect box = QRect(QPoint(std::min(p1.x(), p2.x()), std::min(p1.y(), p2.y())),
                            QSize(std::abs(p2.x() - p1.x()), std::abs(p2.y() - p1.y())));
    if (box.isEmpty()) return true;
    // The fill is a plain copy whatever raster operation is selected. paintOp reads it from the
    // state, so it is exchanged for the call and put back afterwards.
    const int32_t rop = dc->st.rop;
    dc->st.rop = R2_COPYPEN;
    paintOp(*dc, box, [&](QPainter& p) {
        p.setBrushOrigin(dc->st.brushOrg.x, dc->st.brushOrg.y);
        p.fillRect(box, qbrushFor(dc->st, *b));
    });
    dc->st.rop = rop;
    return true;
}

// ==== text ===================================================================

QFont fontFor(const LOGFONT& lf)
{
    const QString face = lf.lfFaceName.trimmed().isEmpty() ? QStringLiteral("Arial") : lf.lfFaceName.trimmed();
    QFont f(face);
    f.setKerning(false);
    // Only two weights are told apart: 600 and above is bold, anything lower is normal.
    f.setWeight(lf.lfWeight >= 600 ? QFont::Bold : QFont::Normal);
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    f.setStyleStrategy(lf.lfQuality == NONANTIALIASED_QUALITY || lf.lfQuality == DRAFT_QUALITY ? QFont::NoAntialias
                                                                                                : QFont::PreferDefault);
    if (lf.lfHeight < 0) {
        f.setPixelSize(std::max(1, -lf.lfHeight));
    } else if (lf.lfHeight > 0) {
        // A cell height: the pixel size whose ascent plus descent gives it.
        QFont probe(f);
        // Measured at 100 pixels and scaled from there: if ascent and descent come to 115, a cell
        // height of 23 gives a pixel size of 20.
        probe.setPixelSize(100);
        const QFontMetricsF m(probe);
        const double cell = m.ascent() + m.descent();
        f.setPixelSize(std::max(1, cell > 0 ? roundPix(lf.lfHeight * 100.0 / cell) : lf.lfHeight));
    } else {
        f.setPixelSize(13);
    }
    return f;
}

namespace {

// The font of a DC in device pixels (heights scale with the mapping).
QFont deviceFont(const State& s)
{
    LOGFONT lf = fontOf(s);
    const double sy = std::fabs(scaleY(s));
    // The sign tells fontFor how to read the height, so only the amount is scaled. It stays at 1
    // or more, because 0 would select the default size.
    if (lf.lfHeight != 0) lf.lfHeight = (lf.lfHeight < 0 ? -1 : 1) * std::max(1, roundPix(std::abs(lf.lfHeight) * sy));
    return fontFor(lf);
}

// Drawing and measuring both send their text through this, so that the width reported belongs to
// the characters drawn.
QString cp1252Text(const QString& text) { return vb::fromCp1252(vb::toCp1252(text)); }

} // namespace

bool TextOut(HDC hdc, int32_t x, int32_t y, const QString& text)
{
    DC* dc = dcOf(hdc);
    if (!dc) return false;
    State& s = dc->st;
    const QString t = cp1252Text(text);
    const QFont font = deviceFont(s);
    const QFontMetrics fm(font);
    const int w = fm.horizontalAdvance(t), ascent = fm.ascent(), descent = fm.descent();
    const bool updateCp = s.textAlign & TA_UPDATECP;
    // With TA_UPDATECP the x and y of the call are ignored and the text starts at the current
    // position.
    const QPointF ref = updateCp ? toDevF(s, s.cur.x, s.cur.y) : toDevF(s, x, y);
    double dx = 0;
    // The horizontal alignment is a field of two bits, not separate flags: TA_CENTER is 6 and
    // contains TA_RIGHT, which is 2. Hence the mask before the comparison.
    switch (s.textAlign & 6) {
    case TA_RIGHT: dx = -w; break;
    case TA_CENTER: dx = -w / 2.0; break;
    default: break;
    }
    // How far the base line lies below the reference point: the ascent when the point marks the
    // top, 0 when it is on the base line, minus the descent when it marks the bottom. TA_BASELINE
    // is tested first because its value contains the bit of TA_BOTTOM.
    double baseline = ascent;
    if ((s.textAlign & 24) == TA_BASELINE) baseline = 0;
    else if (s.textAlign & TA_BOTTOM) baseline = -descent;
    const double angle = fontOf(s).lfEscapement / 10.0;
    auto draw = [&](QPainter& p) {
        p.translate(QPointF(roundPix(ref.x()), roundPix(ref.y())));
        // The escapement, in tenths of a degree, turns counter-clockwise while QPainter turns
        // clockwise, hence the sign. Turning about the reference point takes the background box
        // along with the text.
        if (angle != 0) p.rotate(-angle);
        if (s.bkMode == OPAQUE) p.fillRect(QRectF(roundPix(dx), baseline - ascent, w, ascent + descent), toQColor(s.bkColor));
        p.setFont(font);
        p.setPen(toQColor(s.textColor));
        p.drawText(QPointF(roundPix(dx), baseline), t);
    };
    if (dc->image) {
        // Goes past paintOp, so the raster operation is not applied to text.
        withImagePainter(*dc, draw);
    } else if (dc->painter) {
        dc->painter->save();
        if (s.hasClip) dc->painter->setClipRect(s.clip);
        else dc->painter->setClipping(false);
        draw(*dc->painter);
        dc->painter->restore();
    }
    if (updateCp) {
        // The current position moves along the direction of the text, converted back to logical
        // units. At 90 degrees the cosine is 0 and the sine 1, so y falls by the whole width: rows
        // grow downward and the text runs up.
        const double a = angle * M_PI / 180.0;
        s.cur.x += roundPix(w * std::cos(a) / scaleX(s));
        s.cur.y -= roundPix(w * std::sin(a) / scaleY(s));
    }
    return true;
}

bool GetTextExtentPoint(HDC hdc, const QString& text, SIZE* size)
{
    DC* dc = dcOf(hdc);
    if (!dc || !size) return false;
    const QFontMetrics fm(deviceFont(dc->st));
    const int w = fm.horizontalAdvance(cp1252Text(text));
    const int h = fm.ascent() + fm.descent();
    // Measured in device pixels and divided back: 48 pixels at 96/1440 are 720 units. The absolute
    // value keeps sizes positive on a reversed axis, and the escapement plays no part.
    size->cx = roundPix(w / std::fabs(scaleX(dc->st)));
    size->cy = roundPix(h / std::fabs(scaleY(dc->st)));
    return true;
}

bool GetTextMetrics(HDC hdc, TEXTMETRIC* tm)
{
    DC* dc = dcOf(hdc);
    if (!dc || !tm) return false;
    const QFontMetrics fm(deviceFont(dc->st));
    tm->tmAscent = fm.ascent();
    tm->tmDescent = fm.descent();
    tm->tmHeight = fm.ascent() + fm.descent();
    // What the cell has beyond the font's pixel size: a height of 15 for a font of 13 pixels gives
    // 2.
    tm->tmInternalLeading = std::max(0, tm->tmHeight - deviceFont(dc->st).pixelSize());
    tm->tmExternalLeading = fm.leading();
    tm->tmAveCharWidth = fm.averageCharWidth();
    tm->tmMaxCharWidth = fm.maxWidth();
    return true;
}

// ==== bitmaps ==================================================================

namespace {

uint32_t rop3(uint32_t rop, uint32_t d, uint32_t s)
{
    uint32_t r;
    switch (rop) {
    case SRCPAINT: r = d | s; break;
    case SRCAND: r = d & s; break;
    case SRCINVERT: r = d ^ s; break;
    case NOTSRCCOPY: r = ~s; break;
    case DSTINVERT: r = ~d; break;
    case BLACKNESS: r = 0; break;
    case WHITENESS: r = 0xFFFFFF; break;
    // SRCCOPY ends up here, as does any code not listed above.
    default: r = s; break;
    }
    return (r & 0xFFFFFF) | 0xFF000000u;
}

// Stretches src (rectangle sx, sy, sw, sh; a negative size mirrors) into
// the device rectangle of dest, nearest neighbour: each destination pixel
// takes the source pixel under its leading edge or under its centre.
bool blit(DC& dest, QRect target, bool flipX, bool flipY, const QImage& src, int sx, int sy, int sw, int sh, uint32_t rop,
          StretchSampling sampling = StretchSampling::LeadingEdge, ImageKeeping keeping = ImageKeeping::AsPhoto)
{
    if (target.isEmpty() || sw == 0 || sh == 0) return true;
    // A reversed target and a negative source size cancel each other, so the image is mirrored
    // when exactly one of them holds. The size is then made positive from the other end: sx 10
    // with sw -4 becomes sx 6 with sw 4.
    const bool mirrorX = flipX != (sw < 0), mirrorY = flipY != (sh < 0);
    if (sw < 0) {
        sx += sw;
        sw = -sw;
    }
    if (sh < 0) {
        sy += sh;
        sh = -sh;
    }
    if (!dest.image) {
        if (!dest.painter) return false;
        // The whole image as it is goes without a copy (a page's image can
        // take a hundred megabytes).
        const bool whole = sx == 0 && sy == 0 && sw == src.width() && sh == src.height();
        // Qt images share their pixels until one is written to, so taking the whole image copies
        // nothing, and the inversion below does not reach `src`.
        QImage part = whole ? src : src.copy(sx, sy, sw, sh);
        if (mirrorX || mirrorY) part = std::move(part).mirrored(mirrorX, mirrorY);
        if (rop == NOTSRCCOPY) part.invertPixels();
        dest.painter->save();
        if (keeping == ImageKeeping::Exactly) dest.painter->setRenderHint(QPainter::LosslessImageRendering);
        if (dest.st.hasClip) dest.painter->setClipRect(dest.st.clip);
        dest.painter->drawImage(target, part);
        dest.painter->restore();
        return true;
    }
    const QRect area = target & clipRect(dest);
    if (area.isEmpty()) return true;
    // An indexed source is read through its colour table, not converted as
    // a whole (only the pixels sampled are looked at).
    const bool indexed = src.format() == QImage::Format_Indexed8;
    QImage converted;
    const QImage* source = &src;
    // The loop below reads the source as 32-bit pixels, so other formats are converted first.
    if (!indexed && src.format() != QImage::Format_RGB32 && src.format() != QImage::Format_ARGB32) {
        converted = src.convertToFormat(QImage::Format_RGB32);
        source = &converted;
    }
    std::vector<uint32_t> table;
    if (indexed) {
        // Has 256 entries even if the image's colour table is shorter, so every pixel byte is a
        // valid index; colours that are not there read as black.
        table.assign(256, 0xFF000000u);
        const QList<QRgb> colours = src.colorTable();
        for (qsizetype i = 0; i < colours.size() && i < 256; ++i) table[size_t(i)] = colours[i];
    }
    // Two source pixels stretched to five give 0, 0, 0, 1, 1 by the leading edge and 0, 0, 1, 1, 1
    // by the centre. The products are taken in 64 bits so that large sizes do not overflow.
    const auto sourceIndex = [sampling](int64_t t, int64_t from, int64_t to) {
        return sampling == StretchSampling::Centre ? static_cast<int>((2 * t + 1) * from / (2 * to))
                                                   : static_cast<int>(t * from / to);
    };
    // The source column of every destination column of the area (-1: none).
    std::vector<int> columns(size_t(area.width()));
    for (int x = area.left(); x <= area.right(); ++x) {
        // Counted from the target's edge, not from that of the clipped area, so a clip cuts the
        // picture without shifting or rescaling it.
        int tx = x - target.left();
        if (mirrorX) tx = target.width() - 1 - tx;
        const int scol = sx + sourceIndex(tx, sw, target.width());
        columns[size_t(x - area.left())] = scol < 0 || scol >= source->width() ? -1 : scol;
    }
    uint32_t* const bits = writablePixels(dest);
    const qsizetype stride = dest.image->bytesPerLine() / 4;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int ty = y - target.top();
        if (mirrorY) ty = target.height() - 1 - ty;
        const int srow = sy + sourceIndex(ty, sh, target.height());
        // Rows outside the source leave the destination untouched, as do the columns marked -1.
        if (srow < 0 || srow >= source->height()) continue;
        uint32_t* dline = bits + y * stride + area.left();
        if (indexed) {
            const uchar* sline = source->constScanLine(srow);
            for (size_t i = 0; i < columns.size(); ++i) {
                if (columns[i] < 0) continue;
                const uint32_t s = table[sline[columns[i]]];
                // A plain copy skips rop3 and so has to set the opaque alpha byte itself.
                dline[i] = rop == SRCCOPY ? (s | 0xFF000000u) : rop3(rop, dline[i], s);
            }
        } else {
            const auto* sline = reinterpret_cast<const uint32_t*>(source->constScanLine(srow));
            for (size_t i = 0; i < columns.size(); ++i)
                if (columns[i] >= 0) dline[i] = rop3(rop, dline[i], sline[columns[i]]);
        }
    }
    return true;
}

// Maps both corners and takes the size from them instead of scaling the width, so neighbouring
// cells meet without gap or overlap. At a factor of 0.25 the cells 0 to 10 and 10 to 20 become the
// pixels 0 to 3 and 3 to 5, with widths of 3 and 2.
QRect deviceTarget(const State& s, int32_t x, int32_t y, int32_t w, int32_t h, bool& flipX, bool& flipY)
{
    const QPoint a = toDev(s, x, y), b = toDev(s, x + w, y + h);
    flipX = b.x() < a.x();
    flipY = b.y() < a.y();
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
}

} // namespace

bool StretchBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t xSrc, int32_t ySrc,
                int32_t wSrc, int32_t hSrc, uint32_t rop)
{
    DC* d = dcOf(dest);
    if (!d) return false;
    bool fx = false, fy = false;
    const QRect target = deviceTarget(d->st, x, y, width, height, fx, fy);
    // These three results do not depend on a source, so `src` is not looked up and may be 0; a
    // single pixel takes its place.
    if (rop == DSTINVERT || rop == BLACKNESS || rop == WHITENESS) {
        QImage dummy(1, 1, QImage::Format_RGB32);
        dummy.fill(0);
        return blit(*d, target, false, false, dummy, 0, 0, 1, 1, rop);
    }
    DC* s = dcOf(src);
    if (!s || !s->image) return false;
    // The source corners go through the source context's own mapping. A negative size stays
    // negative here, and blit turns it into a mirrored copy.
    const QPoint so = toDev(s->st, xSrc, ySrc);
    const QPoint se = toDev(s->st, xSrc + wSrc, ySrc + hSrc);
    return blit(*d, target, fx, fy, *s->image, so.x(), so.y(), se.x() - so.x(), se.y() - so.y(), rop);
}

bool BitBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t xSrc, int32_t ySrc, uint32_t rop)
{
    // The size is in logical units of both contexts, so this too stretches when their mappings
    // differ.
    return StretchBlt(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

bool StretchImage(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, const QImage& image, int32_t xSrc,
                  int32_t ySrc, int32_t wSrc, int32_t hSrc, uint32_t rop, StretchSampling sampling, ImageKeeping keeping)
{
    DC* d = dcOf(dest);
    if (!d || image.isNull()) return false;
    bool fx = false, fy = false;
    const QRect target = deviceTarget(d->st, x, y, width, height, fx, fy);
    // The source rectangle is in pixels of the image itself and passes through no mapping, unlike
    // in StretchBlt.
    return blit(*d, target, fx, fy, image, xSrc, ySrc, wSrc, hSrc, rop, sampling, keeping);
}

int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    // -1 stands for a zero divisor and for a result beyond 32 bits alike, so it cannot be told
    // from a true result of -1.
    if (c == 0) return -1;
    const int64_t p = int64_t(a) * b;
    // The quotient is cut toward zero, and the step below moves it away from zero when the
    // remainder is at least half the divisor: 7 * 1 / 2 gives 3 with remainder 1 and becomes 4,
    // and -7 becomes -4.
    const int64_t q = p / c, r = p % c;
    int64_t res = q;
    // Half away from zero.
    if (2 * std::llabs(r) >= std::llabs(int64_t(c))) res += ((p < 0) != (c < 0)) ? -1 : 1;
    if (res > INT32_MAX || res < INT32_MIN) return -1;
    return static_cast<int32_t>(res);
}

} // namespace gdi
