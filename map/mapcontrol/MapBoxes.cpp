#include "map/mapcontrol/MapBoxes.h"

#include "map/classify/SystemColors.h"
#include "map/document/BoxPlace.h"
#include "map/document/Display.h"
#include "map/document/LayerLegend.h"
#include "map/document/Legend.h"
#include "map/document/Map.h"
#include "map/document/MapDraw.h"
#include "map/document/MapLib.h"

#include "vb/Error.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace mapcontrol {

namespace {

// Sizes in pixels of a screen of 96 per inch.
constexpr double kMargin = 6, kPadding = 4, kSpacing = 4, kLeastLine = 8;

// A value in pixels, kept in a range that no arithmetic below can overflow.
int32_t pixels(double v) { return std::isnan(v) ? 0 : int32_t(std::lround(std::clamp(v, -1.0e6, 1.0e6))); }

int32_t colourOf(int32_t value) { return ovnclsfy::resolveColor(value) & 0xFFFFFF; }

// A font of the box's face and size at the device's resolution; with the
// box's styles, or upright and regular.
int32_t boxFont(int32_t hDC, const CFont* font, bool styled)
{
    const double points = font && font->Size() > 0 ? font->Size() : 8;
    const int32_t height = -std::max(1, pixels(points * gdi::GetDeviceCaps(hDC, gdi::LOGPIXELSY) / 72));
    const QString face = font && !font->Name().trimmed().isEmpty() ? font->Name().trimmed() : QStringLiteral("Arial");
    const bool bold = styled && font && font->Bold(), italic = styled && font && font->Italic();
    const bool underline = styled && font && font->Underline(), strike = styled && font && font->StrikeThru();
    return gdi::CreateFont(height, 0, 0, 0, bold ? gdi::FW_BOLD : gdi::FW_NORMAL, italic, underline, strike,
                           gdi::DEFAULT_CHARSET, 0, 0, gdi::ANTIALIASED_QUALITY, 0, face);
}

// A font made for one box, selected while it lives, deleted afterwards.
class SelectedFont {
public:
    SelectedFont(int32_t hDC, const CFont* font, bool styled)
        : hdc_(hDC), font_(boxFont(hDC, font, styled)), previous_(gdi::SelectObject(hDC, font_))
    {
    }
    ~SelectedFont()
    {
        gdi::SelectObject(hdc_, previous_);
        gdi::DeleteObject(font_);
    }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

private:
    int32_t hdc_, font_, previous_;
};

gdi::SIZE textSize(int32_t hDC, const QString& text)
{
    gdi::SIZE s;
    gdi::GetTextExtentPoint(hDC, text, &s);
    return s;
}

// The background and the border of a box.
void drawFrame(int32_t hDC, const CLegend& box, const gdi::RECT& r)
{
    if (box.BackStyle() == 0) {
        const int32_t brush = gdi::CreateSolidBrush(colourOf(box.BackColor()));
        gdi::FillRect(hDC, r, brush);
        gdi::DeleteObject(brush);
    }
    if (box.BorderStyle() != 0) {
        const int32_t pen = gdi::CreatePen(gdi::PS_INSIDEFRAME, DevicePenPixels(hDC), colourOf(box.ForeColor()));
        const int32_t oldPen = gdi::SelectObject(hDC, pen);
        const int32_t oldBrush = gdi::SelectObject(hDC, gdi::GetStockObject(gdi::HOLLOW_BRUSH));
        gdi::Rectangle(hDC, r.left, r.top, r.right, r.bottom);
        gdi::SelectObject(hDC, oldBrush);
        gdi::SelectObject(hDC, oldPen);
        gdi::DeleteObject(pen);
    }
}

// What the boxes are drawn on: the frame and the map extent it shows.
struct BoxFrame {
    gdi::RECT frame;
    ovnMap::BoxView view;
    double k = 1; // device pixels per screen pixel
};

// Keeps a box of that size inside the frame where it fits, so a box placed
// outside the part of the map shown stays at hand at the nearest edge.
int32_t keptInside(int32_t at, int32_t size, int32_t low, int32_t high)
{
    return std::max(low, std::min(at, high - size));
}

// Where a box of that size goes: at the map point it was placed at, or, not
// placed, at its home.
gdi::RECT placeBox(int index, const CLegend& box, const BoxFrame& on, int32_t width, int32_t height)
{
    const gdi::RECT& frame = on.frame;
    int32_t left, top;
    if (ovnMap::BoxPlaced(box)) {
        const TPointDouble corner = ovnMap::BoxCorner(box, on.view);
        left = keptInside(pixels(corner.X), width, frame.left, frame.right);
        top = keptInside(pixels(corner.Y), height, frame.top, frame.bottom);
    } else {
        const int32_t margin = pixels(kMargin * on.k);
        left = index == 2 ? frame.left + (frame.right - frame.left - width) / 2 : frame.left + margin;
        top = index == 3 ? frame.bottom - margin - height : frame.top + margin;
    }
    return {left, top, left + width, top + height};
}

// A layer's block in the legend and its measured size.
struct LegendBlock {
    std::shared_ptr<ILayer> layer;
    int32_t width = 0, height = 0;
};

// The layer's own legend block, as a host asks each layer for it: a grid
// layer lists the classes of its values, vector and image layers answer
// through the map's legend routines. A nested map document gives its title
// line only: its own block draws each of its layers at one and the same
// place.
ILayerLegend* ownLegend(ILayer& layer)
{
    if (layer.LayerType() == mplLTCollection) return nullptr;
    return dynamic_cast<ILayerLegend*>(&layer);
}

// A layer whose legend block cannot be measured or drawn is left out of the
// legend, on the screen, in the bitmap and on paper alike; its error
// becomes the map's pending error, as a layer's that fails to draw, at
// every drawing. It is written to the log with the layer's name once: the
// legend is drawn at every repaint, and the same line each time would bury
// the log. Another error of that layer is written again.
void legendFailed(const std::shared_ptr<ILayer>& layer, const vb::Error& e)
{
    ovnMap::setPendingError(e);
    ovnMap::traceLayerOnce(layer, QStringLiteral("legend"),
                           QStringLiteral("%1: the legend block of layer \"%2\" is left out: error %3: %4")
                               .arg(ovnMap::Title(), layer->Name())
                               .arg(e.number())
                               .arg(e.description()));
}

void measureBlock(ILayer& layer, int32_t hDC, int32_t& width, int32_t& height)
{
    if (ILayerLegend* own = ownLegend(layer)) own->GetLegendExtent(hDC, width, height, mplLOText);
    else GetLayerLegendExtent(layer, hDC, width, height, mplLOText);
}

void drawBlock(ILayer& layer, int32_t hDC, int32_t x, int32_t y, int32_t sample, int32_t line, int32_t spacing)
{
    if (ILayerLegend* own = ownLegend(layer)) own->DrawLegend(hDC, x, y, sample, line, float(spacing), mplLOText);
    else DrawLayerLegend(layer, hDC, x, y, sample, line, float(spacing), mplLOText);
}

// The blocks of the visible layers in the legend, the top layer first.
std::vector<LegendBlock> legendBlocks(CMap& map, int32_t hDC)
{
    std::vector<LegendBlock> blocks;
    const auto layers = map.Layers();
    for (int32_t i = layers ? layers->Count() : 0; i >= 1; --i) {
        LegendBlock b{layers->Item(i)};
        if (!b.layer->Visible() || !b.layer->InLegend()) continue;
        try {
            measureBlock(*b.layer, hDC, b.width, b.height);
        } catch (const vb::Error& e) {
            legendFailed(b.layer, e);
            continue;
        }
        if (b.height > 0) blocks.push_back(b);
    }
    return blocks;
}

gdi::RECT drawLegend(CMap& map, const CLegend& box, int32_t hDC, const BoxFrame& on)
{
    const double k = on.k;
    const QString caption = box.Caption().trimmed();
    const int32_t padding = pixels(kPadding * k), spacing = pixels(kSpacing * k);
    gdi::SIZE heading;
    if (!caption.isEmpty()) {
        SelectedFont font(hDC, box.Font().get(), true);
        heading = textSize(hDC, caption);
    }
    SelectedFont font(hDC, box.Font().get(), false);
    const int32_t line = std::max(textSize(hDC, QStringLiteral("Ag")).cy, pixels(kLeastLine * k));
    const int32_t sample = line + padding;
    const std::vector<LegendBlock> blocks = legendBlocks(map, hDC);
    if (caption.isEmpty() && blocks.empty()) return {};
    int32_t width = heading.cx, height = caption.isEmpty() ? 0 : heading.cy;
    for (const LegendBlock& b : blocks) {
        // The sample boxes, then the text, as the blocks draw them.
        width = std::max(width, spacing + 2 * sample + b.width);
        if (height > 0) height += spacing;
        height += b.height;
    }
    const gdi::RECT r = placeBox(1, box, on, width + 2 * padding, height + 2 * padding);
    drawFrame(hDC, box, r);
    int32_t y = r.top + padding;
    if (!caption.isEmpty()) {
        SelectedFont styled(hDC, box.Font().get(), true);
        gdi::TextOut(hDC, r.left + padding, y, caption);
        y += heading.cy + spacing;
    }
    for (const LegendBlock& b : blocks) {
        try {
            drawBlock(*b.layer, hDC, r.left + padding, y, sample, line, spacing);
        } catch (const vb::Error& e) {
            legendFailed(b.layer, e);
        }
        y += b.height + spacing;
    }
    return r;
}

gdi::RECT drawTextBox(int index, const CLegend& box, int32_t hDC, const BoxFrame& on)
{
    const double k = on.k;
    const QString caption = box.Caption().trimmed();
    if (caption.isEmpty()) return {};
    SelectedFont font(hDC, box.Font().get(), true);
    const gdi::SIZE s = textSize(hDC, caption);
    const int32_t padding = pixels(kPadding * k);
    const gdi::RECT r = placeBox(index, box, on, s.cx + 2 * padding, s.cy + 2 * padding);
    drawFrame(hDC, box, r);
    gdi::TextOut(hDC, r.left + padding, r.top + padding, caption);
    return r;
}

} // namespace

MapBoxPlaces DrawMapBoxes(CMap& map, int32_t hDC, const gdi::RECT& frame, const TRectDouble* shown)
{
    MapBoxPlaces places{};
    const auto boxes = map.Legends();
    if (!boxes || !gdi::isValidDC(hDC)) return places;
    BoxFrame on{frame, {}, DevicePixelScale(hDC)};
    if (shown) {
        on.view.shown = *shown;
    } else if (const auto display = map.Display(); display && display->ZoomExtent()) {
        const auto& z = *display->ZoomExtent();
        on.view.shown = {z.xMin(), z.yMin(), z.xMax(), z.yMax()};
    }
    on.view.left = frame.left;
    on.view.top = frame.top;
    on.view.width = frame.right - frame.left;
    on.view.height = frame.bottom - frame.top;
    const int32_t saved = gdi::SaveDC(hDC);
    const int32_t clip = gdi::CreateRectRgn(frame.left, frame.top, frame.right, frame.bottom);
    gdi::SelectClipRgn(hDC, clip);
    gdi::DeleteObject(clip);
    gdi::SetMapMode(hDC, gdi::MM_TEXT);
    gdi::SetViewportOrgEx(hDC, 0, 0);
    gdi::SetBkMode(hDC, gdi::TRANSPARENT);
    gdi::SetTextAlign(hDC, gdi::TA_LEFT | gdi::TA_TOP);
    for (int index = 1; index <= 3 && index <= boxes->Count(); ++index) {
        const auto box = boxes->Item(index);
        if (!box || !box->Visible()) continue;
        gdi::SetTextColor(hDC, colourOf(box->ForeColor()));
        places[size_t(index - 1)] =
            index == 1 ? drawLegend(map, *box, hDC, on) : drawTextBox(index, *box, hDC, on);
    }
    if (saved > 0) gdi::RestoreDC(hDC, saved);
    return places;
}

} // namespace mapcontrol
