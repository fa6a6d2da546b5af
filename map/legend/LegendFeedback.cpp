// Transient feedback of the legend: the hover highlight of links and of the
// expander, drawn on a box's window (a refresh wipes it), and the drag
// feedback that lifts a box out of the stack, moves the others out of its
// way and shows by the boxes' frames where it would land.
#include "map/legend/ActiveLegend.h"

#include "map/legend/Drawing.h"
#include "map/legend/LegendBox.h"

#include "forms/Timer.h"

#include <map>

namespace ovnlgnd {

void ActiveLegend::frameBox(LegendBox* box, int32_t sides)
{
    DrawControlEdge(box->hDC(), Rect{0, 0, box->width(), box->height()}, sides);
}

// The frames go into the persistent images and so outlast a repaint. Refresh() then drops any
// window drawing that would hide them and schedules the paint.
void ActiveLegend::frameBoxes(const std::vector<std::pair<int, int32_t>>& sides)
{
    for (const auto& [index, s] : sides) frameBox(picItem(index), s);
    for (const auto& entry : sides) picItem(entry.first)->Refresh();
}

// Returns the font it made, still selected in the context, or 0 when none could be made and the
// text was drawn in the font already there. The caller must restore the context first and delete
// the font after that.
gdi::HGDIOBJ ActiveLegend::DrawHoverLink(gdi::HDC hdc, const CHyperlink& link)
{
    gdi::SetTextColor(hdc, plainColor(link.HoverColor()));
    const gdi::HGDIOBJ font = CreateFontFromObject(hdc, link.Font().get(), true);
    if (font) gdi::SelectObject(hdc, font);
    // Text and rectangle are local copies because DrawTextEx may write to both: the cut text must
    // not reach the link, nor a changed rectangle hoverRect_.
    QString text = link.Text();
    Rect r = hoverRect_;
    DrawTextEx(hdc, text, r, DT_LEFT | DT_TOP | DT_WORD_ELLIPSIS | DT_MODIFYSTRING);
    return font;
}

// Works in two steps: the highlight left on another item's box or on the caption is wiped first,
// then the last mouse position is tested against the item's areas and a new highlight is drawn
// where there is something to click. With `force` the highlight is drawn again even when the state
// says it is already there.
void ActiveLegend::UpdateHover(int16_t index, bool force)
{
    if (hoverItem_ >= 1 && hoverItem_ != index) {
        if (picItem.exists(hoverItem_)) {
            picItem(hoverItem_)->Refresh();
            picItem(hoverItem_)->setMousePointer(LegendBox::vbDefault);
        }
    } else if (hoverState_ == 7) {
        // State 7 lies outside the areas 1 to 6 that HitTest() can answer, and here it selects the
        // caption instead of an item box.
        picCaption->Refresh();
        picCaption->setMousePointer(LegendBox::vbDefault);
    }
    hoverItem_ = index;
    // By now the old highlight is wiped and the new index noted, so a call with an index outside 1
    // to Count(), such as 0, serves to end the highlight on an item.
    if (!items_ || items_->Count() == 0 || index < 1 || index > items_->Count()) return;
    LegendBox* box = picItem(index);
    const auto item = items_->Item(index);
    gdi::HGDIOBJ font = 0;
    // Draws on the box's window (taken after any refresh), with its state
    // put back afterwards.
    auto onWindow = [&](const std::function<void(gdi::HDC)>& draw) {
        const gdi::HDC dc = box->windowDC();
        // The window context outlives this call and may be handed out again, so the colour and
        // font that `draw` selects must not stay in it.
        gdi::SaveDC(dc);
        draw(dc);
        gdi::RestoreDC(dc, -1);
    };
    const int32_t kind = item->HitTest(lastX_, lastY_);
    switch (kind) {
    case areaTitle:
    case areaSubTitle: {
        const auto& link = need(kind == areaTitle ? item->Title() : item->SubTitle());
        if (!link.IsHyperLink() || (hoverState_ == kind && !force)) break;
        // The refresh has to come before onWindow: it drops the window drawing, and in the other
        // order it would erase the new highlight.
        if (hoverState_ != 0) box->Refresh();
        hoverState_ = kind;
        hoverRect_ = item->GetArea(kind);
        onWindow([&](gdi::HDC dc) { font = DrawHoverLink(dc, link); });
        box->setMousePointer(LegendBox::vbCustom);
        tmrHover->setEnabled(true);
        break;
    }
    case areaExpander:
        if (!item->Expandable() || (hoverState_ == areaExpander && !force)) break;
        if (hoverState_ != 0) box->Refresh();
        hoverState_ = areaExpander;
        hoverRect_ = item->GetArea(areaExpander);
        box->setMousePointer(LegendBox::vbDefault);
        onWindow([&](gdi::HDC dc) { DrawEdge(dc, hoverRect_, BDR_RAISEDINNER, BF_RECT); });
        tmrHover->setEnabled(true);
        break;
    case areaClasses: {
        if (hoverState_ != areaClasses) box->Refresh();
        const ClassHit hit = classHit(*item, lastX_, lastY_);
        // Part 2 is the class's label, whose rectangle is fetched below with GetArea(2); the other
        // parts get no highlight.
        if (hit.part != 2) break;
        const auto cls = item->Classes()->Item(hit.index);
        const auto& label = need(cls->Label());
        if (!label.IsHyperLink()) break;
        // Several labels share the state areaClasses, so hoverClass_ tells them apart: going from
        // the label of class 2 to that of class 3 wipes the first underline before the second is
        // drawn.
        if (hoverClass_ != hit.index || force) box->Refresh();
        hoverState_ = areaClasses;
        hoverRect_ = cls->GetArea(2);
        hoverClass_ = hit.index;
        onWindow([&](gdi::HDC dc) { font = DrawHoverLink(dc, label); });
        box->setMousePointer(LegendBox::vbCustom);
        tmrHover->setEnabled(true);
        break;
    }
    default: hoverState_ = 0; break;
    }
    // Possible only now, as RestoreDC has taken the font out of the context; GDI fonts must not be
    // deleted while selected.
    if (font) gdi::DeleteObject(font);
}

void ActiveLegend::BeginDrag(int16_t index, int32_t grabY)
{
    bool cancel = false;
    // A handler can refuse the drag through `cancel`. Nothing has been changed yet, so leaving
    // here needs no undoing.
    BeforeReorder(index, cancel);
    if (cancel) return;
    LegendBox* box = picItem(index);
    box->setMousePointer(LegendBox::vbSizeNS);
    // Puts the box on top of its siblings, so that it passes over them while it is dragged.
    box->raise();
    DrawItem(index, true);
    frameBox(box, BF_RECT);
    box->Refresh();

    const std::vector<int> order = screenOrder();
    const int topmost = order.front(), bottommost = order.back();
    const bool normal = itemOrder_ != alItemOrderReversed;
    // In normal order higher indexes lie higher on the screen: for item 3, item 4 is above and
    // item 2 below. Reversed order swaps them.
    const int above = normal ? index + 1 : index - 1, below = normal ? index - 1 : index + 1;
    if (picItem.exists(above)) {
        // The neighbour closes its edge towards the lifted box, which no longer does so for it; a
        // box at the end of the stack is framed all round.
        frameBox(picItem(above), above == topmost ? BF_RECT : BF_LEFT | BF_RIGHT | BF_BOTTOM);
        picItem(above)->Refresh();
    }
    if (picItem.exists(below)) {
        frameBox(picItem(below), below == bottommost ? BF_RECT : BF_LEFT | BF_TOP | BF_RIGHT);
        picItem(below)->Refresh();
    }
    const LegendBox* last = picItem(bottommost);
    // Measured before any box moves: a lowest box at y 80 with height 40 gives 120.
    dragMaxBottom_ = last->y() + last->height();
    dragItem_ = index;
    dragTarget_ = index;
    dragGrabY_ = grabY;
    dragging_ = true;
}

namespace {

// The frames of a drag step: every box left and right, the stack's ends
// closed, the dragged box framed all round, the target and its neighbour
// on the side of the gap closing the gap's edges.
std::vector<std::pair<int, int32_t>> dragFrames(const std::vector<int>& order, int dragged, int target, bool downwards)
{
    std::map<int, int32_t> sides;
    for (int index : order) sides[index] = BF_LEFT | BF_RIGHT;
    // The dragged box floats, so the first remaining box closes the top of the stack, and the loop
    // below does the same for the bottom.
    for (int index : order)
        if (index != dragged) {
            sides[index] |= BF_TOP;
            break;
        }
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (*it != dragged) {
            sides[*it] |= BF_BOTTOM;
            break;
        }
    sides[dragged] = BF_RECT;
    // With order 3, 2, 1 and box 3 dragged down to target 2, box 2 gains its bottom edge and box 1
    // its top edge, so the gap between them is closed on both sides.
    sides[target] |= downwards ? BF_BOTTOM : BF_TOP;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == target) {
            if (downwards && i + 1 < order.size()) sides[order[i + 1]] |= BF_TOP;
            if (!downwards && i > 0) sides[order[i - 1]] |= BF_BOTTOM;
        }
    return {sides.begin(), sides.end()};
}

} // namespace

// The target is the box whose lower half holds the bottom edge of the dragged one. A box at y 40
// with height 40 is hit for edges strictly between 60 and 80. Without a hit the layout and
// dragTarget_ stay as they are.
void ActiveLegend::DragMovedDown()
{
    const std::vector<int> order = screenOrder();
    const LegendBox* dragged = picItem(dragItem_);
    const double edge = dragged->y() + dragged->height();
    int target = 0;
    for (int index : order) {
        if (index == dragItem_) continue;
        const LegendBox* b = picItem(index);
        if (b->y() + b->height() / 2.0 < edge && b->y() + b->height() > edge) {
            target = index;
            break;
        }
    }
    if (target == 0) return;
    // Packs the boxes from the top down to the target, leaving out the dragged one, which opens
    // the gap below the target. With order 3, 2, 1, heights of 40 and box 3 dragged onto 2, box 2
    // moves to 0, box 1 stays at 80 and the gap is 40 to 80.
    int32_t y = 0;
    for (int index : order) {
        if (index != dragItem_) {
            LegendBox* b = picItem(index);
            b->move(b->x(), y);
            y += b->height();
        }
        if (index == target) break;
    }
    frameBoxes(dragFrames(order, dragItem_, target, true));
    dragTarget_ = static_cast<int16_t>(target);
}

// Mirrors DragMovedDown: the top edge of the dragged box must lie in the upper half of the target,
// and the search runs from the bottom of the stack upwards.
void ActiveLegend::DragMovedUp()
{
    const std::vector<int> order = screenOrder();
    const LegendBox* dragged = picItem(dragItem_);
    const double edge = dragged->y();
    int target = 0;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (*it == dragItem_) continue;
        const LegendBox* b = picItem(*it);
        if (b->y() < edge && b->y() + b->height() / 2.0 > edge) {
            target = *it;
            break;
        }
    }
    if (target == 0) return;
    int32_t y = 0;
    // The total includes the dragged box, so packing the others upwards from it leaves a gap of
    // exactly that box's height above the target.
    for (int index : order) y += picItem(index)->height();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (*it != dragItem_) {
            LegendBox* b = picItem(*it);
            y -= b->height();
            b->move(b->x(), y);
        }
        if (*it == target) break;
    }
    frameBoxes(dragFrames(order, dragItem_, target, false));
    dragTarget_ = static_cast<int16_t>(target);
}

} // namespace ovnlgnd
