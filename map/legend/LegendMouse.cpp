// The legend's mouse handling: hover feedback over the header link and the
// caption buttons with the hover timer, the caption buttons themselves,
// clicks and double clicks dispatched by the part of an item that was hit,
// the mouse side of drag reordering, and the events every area raises.
#include "map/legend/ActiveLegend.h"

#include "map/legend/Drawing.h"
#include "map/legend/LegendBox.h"

#include "forms/Events.h"
#include "forms/PointerPosition.h"
#include "forms/Timer.h"

namespace ovnlgnd {

// The event takes the button, shift state and position by reference, but these are this call's own
// copies, so what a handler writes to them goes no further.
void ActiveLegend::raiseMouse(const vb::Event<int16_t, int16_t&, int16_t&, float&, float&>& event, int16_t index,
                              int16_t button, int16_t shift, float x, float y)
{
    event(index, button, shift, x, y);
}

void ActiveLegend::wireSurface(MouseRelay* relay)
{
    relay->MouseDown.connect([this](int16_t b, int16_t s, float x, float y) { raiseMouse(MouseDown, 0, b, s, x, y); });
    relay->MouseMove.connect([this](int16_t b, int16_t s, float x, float y) { raiseMouse(MouseMove, 0, b, s, x, y); });
    relay->MouseUp.connect([this](int16_t b, int16_t s, float x, float y) { raiseMouse(MouseUp, 0, b, s, x, y); });
    relay->Click.connect([this] { Click(0); });
    relay->DblClick.connect([this] { DblClick(0); });
}

void ActiveLegend::wireMouse(LegendBox* box)
{
    MouseRelay* m = box->mouse;
    if (box == picCaption) {
        m->MouseDown.connect([this](int16_t b, int16_t s, float x, float y) { captionMouseDown(b, s, x, y); });
        m->MouseMove.connect([this](int16_t b, int16_t s, float x, float y) { captionMouseMove(b, s, x, y); });
        m->MouseUp.connect([this](int16_t b, int16_t s, float x, float y) { captionMouseUp(b, s, x, y); });
        m->Click.connect([this] { captionClick(false); });
        m->DblClick.connect([this] { captionClick(true); });
        return;
    }
    // The handlers keep the index read here, not the box: they look the box up by index at each
    // event.
    const int index = box->Index();
    m->MouseDown.connect([this, index](int16_t b, int16_t s, float x, float y) { itemMouseDown(index, b, s, x, y); });
    m->MouseMove.connect([this, index](int16_t b, int16_t s, float x, float y) { itemMouseMove(index, b, s, x, y); });
    m->MouseUp.connect([this, index](int16_t b, int16_t s, float x, float y) { itemMouseUp(index, b, s, x, y); });
    m->Click.connect([this, index] { itemClick(index); });
    m->DblClick.connect([this, index] { itemDblClick(index); });
}

// ---- the caption ------------------------------------------------------------------

void ActiveLegend::captionMouseDown(int16_t button, int16_t shift, float x, float y)
{
    const int32_t px = roundPixels(x), py = roundPixels(y);
    TCaptionButton& properties = captionButtons_[0];
    TCaptionButton& close = captionButtons_[1];
    if (closeButton_ && PointInRect(px, py, close.rect)) {
        close.Pressed = true;
        // The pressed look is painted and DoEvents run before the event is raised, so that it can
        // reach the screen ahead of a handler that takes long. A press on a shown caption button
        // raises no MouseDown.
        DrawHeader();
        forms::DoEvents();
        CloseWindow();
        close.Pressed = false;
        DrawHeader();
    } else if (propertiesButton_ && PointInRect(px, py, properties.rect)) {
        properties.Pressed = true;
        DrawHeader();
        forms::DoEvents();
        bool cancel = false;
        Options(cancel);
        // A cancelled choice keeps the button pressed until the mouse
        // button is released over the caption.
        if (!cancel) {
            properties.Pressed = false;
            relayout();
        }
    } else {
        raiseMouse(MouseDown, 0, button, shift, picCaption->x() + x, picCaption->y() + y);
    }
}

void ActiveLegend::captionMouseUp(int16_t button, int16_t shift, float x, float y)
{
    if (captionButtons_[0].Pressed || captionButtons_[1].Pressed) {
        captionButtons_[0].Pressed = false;
        captionButtons_[1].Pressed = false;
        DrawHeader();
    }
    raiseMouse(MouseUp, 0, button, shift, picCaption->x() + x, picCaption->y() + y);
}

void ActiveLegend::captionClick(bool doubleClick)
{
    if (doubleClick) CaptionDblClick();
    else CaptionClick();
    // Marked after the event, so a handler still finds the earlier visited state.
    if (header_) header_->setIsVisited(true);
}

void ActiveLegend::endCaptionHover()
{
    // The hover look was drawn straight on the window, not through the caption's own hDC, so
    // Refresh wipes it.
    picCaption->Refresh();
    picCaption->setMousePointer(LegendBox::vbDefault);
    hoverState_ = 0;
    tmrHover->setEnabled(false);
}

void ActiveLegend::captionMouseMove(int16_t button, int16_t shift, float x, float y)
{
    const int32_t px = roundPixels(x), py = roundPixels(y);
    // The pointer came from an item box, so that box's hover look goes first. The box is looked up
    // only if its index still exists, as it may have been removed meanwhile.
    if (hoverState_ != 0 && hoverItem_ >= 1) {
        if (picItem.exists(hoverItem_)) {
            picItem(hoverItem_)->Refresh();
            picItem(hoverItem_)->setMousePointer(LegendBox::vbDefault);
        }
        hoverItem_ = 0;
    }
    const TCaptionButton& properties = captionButtons_[0];
    const TCaptionButton& close = captionButtons_[1];
    // Highlights one caption button (state 9 properties, 8 close).
    auto highlight = [&](const TCaptionButton& b, int32_t state, int32_t other) {
        // Moves within the same button end here, so its edge is drawn once. Coming straight from
        // the other button, that one's edge is wiped first; a pressed button keeps the sunken edge
        // DrawHeader gave it.
        if (hoverState_ == state) return;
        hoverRect_ = b.rect;
        if (hoverState_ == other) picCaption->Refresh();
        if (!b.Pressed) {
            const gdi::HDC dc = picCaption->windowDC();
            gdi::SaveDC(dc);
            DrawEdge(dc, b.rect, BDR_RAISEDINNER, BF_RECT);
            gdi::RestoreDC(dc, -1);
        }
        hoverState_ = state;
        tmrHover->setEnabled(true);
    };
    if (PointInRect(px, py, headerRect_)) {
        if (header_ && header_->IsHyperLink()) {
            picCaption->setMousePointer(LegendBox::vbCustom);
            hoverRect_ = headerRect_;
            const gdi::HDC dc = picCaption->windowDC();
            gdi::SaveDC(dc);
            // The font DrawHoverLink returns is this method's to delete, and only after RestoreDC
            // has deselected it.
            const gdi::HGDIOBJ font = DrawHoverLink(dc, *header_.get());
            gdi::RestoreDC(dc, -1);
            if (font) gdi::DeleteObject(font);
            hoverState_ = 7;
            tmrHover->setEnabled(true);
        }
    } else if (propertiesButton_ && PointInRect(px, py, properties.rect)) {
        highlight(properties, 9, 8);
    } else if (closeButton_ && PointInRect(px, py, close.rect)) {
        highlight(close, 8, 9);
    } else {
        endCaptionHover();
    }
    raiseMouse(MouseMove, 0, button, shift, picCaption->x() + x, picCaption->y() + y);
}

void ActiveLegend::hoverTimer()
{
    // The pointer can leave a box without a further move event reaching it, so the timer compares
    // the real position with hoverRect_. That rectangle is in the coordinates of whichever box is
    // highlighted: the caption for states 7 to 9, else the box of hoverItem_.
    const QPoint global = forms::PointerPosition();
    if (hoverState_ >= 7 && hoverState_ <= 9) {
        const QPoint p = picCaption->mapFromGlobal(global);
        if (!PointInRect(p.x(), p.y(), hoverRect_)) endCaptionHover();
        return;
    }
    if (hoverItem_ == 0 || !picItem.exists(hoverItem_)) {
        tmrHover->setEnabled(false);
        return;
    }
    LegendBox* box = picItem(hoverItem_);
    const QPoint p = box->mapFromGlobal(global);
    if (PointInRect(p.x(), p.y(), hoverRect_)) return;
    box->Refresh();
    box->setMousePointer(LegendBox::vbDefault);
    // Only the state is cleared; hoverItem_ keeps its index, so captionMouseMove has to test both.
    hoverState_ = 0;
    tmrHover->setEnabled(false);
}

// ---- the item boxes ---------------------------------------------------------------

void ActiveLegend::itemMouseMove(int index, int16_t button, int16_t shift, float x, float y)
{
    LegendBox* box = picItem(index);
    if (dragging_ && button == 1) {
        LegendBox* dragged = picItem(dragItem_);
        // y counts from the top of the box that got the event, so box->y() + y is the pointer's
        // place in the list, and taking off the grab offset gives the new top: 40 + 15 - 5 = 50.
        // With dragMaxBottom_ at 200, the top of a box 60 high stops at 140. The bottom limit is
        // applied last and wins if both apply.
        int32_t top = roundPixels(box->y() + double(y) - dragGrabY_);
        if (top < dragMinTop_) top = dragMinTop_;
        if (top + dragged->height() > dragMaxBottom_) top = dragMaxBottom_ - dragged->height();
        const int32_t old = dragged->y();
        dragged->move(dragged->x(), top);
        // Both run after the box has moved, and neither does for a purely sideways move. No
        // MouseMove event is raised during a drag.
        if (top > old) DragMovedDown();
        else if (top < old) DragMovedUp();
        return;
    }
    // Clicks arrive without a position, so itemClick and itemDblClick test the point kept here.
    lastX_ = roundPixels(x);
    lastY_ = roundPixels(y);
    UpdateHover(static_cast<int16_t>(index), false);
    raiseMouse(MouseMove, static_cast<int16_t>(index), button, shift, box->x() + x, box->y() + y);
}

void ActiveLegend::itemMouseDown(int index, int16_t button, int16_t shift, float x, float y)
{
    LegendBox* box = picItem(index);
    // A new press drops the mark of an earlier drag, which would otherwise swallow this press's
    // click if the earlier release brought none.
    dragJustEnded_ = false;
    raiseMouse(MouseDown, static_cast<int16_t>(index), button, shift, box->x() + x, box->y() + y);
    // Tested after the event, as a MouseDown handler may have emptied the collection.
    if (!items_ || items_->Count() == 0) return;
    const auto item = items_->Item(index);
    const int32_t px = roundPixels(x), py = roundPixels(y);
    const bool mayDrag = button == 1 && picItem.Count() >= 2;
    const bool canDrag = mayDrag && item->Movable();
    // A press on a link title or subtitle starts no drag, so it stays a plain click; a title that
    // is no link can be grabbed. In the class area only the space beside the symbols and labels
    // can.
    switch (item->HitTest(px, py)) {
    case areaNone:
    case areaSymbol:
        if (canDrag) BeginDrag(static_cast<int16_t>(index), py);
        break;
    case areaTitle:
        if (canDrag && !need(item->Title()).IsHyperLink()) BeginDrag(static_cast<int16_t>(index), py);
        break;
    case areaSubTitle:
        if (canDrag && !need(item->SubTitle()).IsHyperLink()) BeginDrag(static_cast<int16_t>(index), py);
        break;
    case areaExpander:
        if (item->Expandable()) {
            const Rect r = item->GetArea(areaExpander);
            const gdi::HDC dc = box->windowDC();
            DrawScrollArrow(dc, r, item->Expanded(), true, false);
            DrawEdge(dc, r, BDR_RAISEDINNER | BDR_SUNKENINNER, BF_FLAT | BF_RECT);
            DrawEdge(dc, r, BDR_SUNKENINNER, BF_RECT);
        }
        break;
    case areaClasses:
        if (mayDrag && classHit(*item, lastX_, lastY_).part == 0 && item->Movable())
            BeginDrag(static_cast<int16_t>(index), py);
        break;
    default: break;
    }
}

void ActiveLegend::itemMouseUp(int index, int16_t button, int16_t shift, float x, float y)
{
    LegendBox* box = picItem(index);
    if (!dragging_) {
        raiseMouse(MouseUp, static_cast<int16_t>(index), button, shift, box->x() + x, box->y() + y);
        return;
    }
    box->setMousePointer(LegendBox::vbDefault);
    // The items move first, then AfterReorder runs. A target of 0, a drop on the starting place or
    // a MoveTo that answers false leads to CancelReorder. Dropping item 3 on place 1 calls
    // MoveTo(3, 1) and, if that succeeds, AfterReorder(3, 1). The end of a drag raises no MouseUp.
    const bool moved = dragTarget_ != 0 && dragTarget_ != dragItem_ && items_ && items_->MoveTo(dragItem_, dragTarget_);
    if (moved) AfterReorder(dragItem_, dragTarget_);
    else CancelReorder();
    // Cleared only after AfterReorder or CancelReorder has run, and before ArrangeControls, which
    // then lays the boxes out with no drag in progress.
    dragging_ = false;
    dragTarget_ = 0;
    dragItem_ = 0;
    // After a reorder the box holds another item: the release is no click
    // on it.
    dragJustEnded_ = moved;
    ArrangeControls();
}

void ActiveLegend::itemClick(int index)
{
    if (dragJustEnded_) {
        dragJustEnded_ = false;
        return;
    }
    if (!items_ || index > items_->Count()) return;
    const auto i = static_cast<int16_t>(index);
    // This shared pointer keeps the item alive through the events below, even if a handler removes
    // it from the collection.
    const auto item = items_->Item(index);
    switch (item->HitTest(lastX_, lastY_)) {
    case areaCheckBox: {
        if (!item->Selectable()) break;
        bool cancel = false;
        // The handler gets the old state and can stop the change through cancel.
        // AfterLayerSetCheck gets the new state, once DrawItem has run.
        BeforeLayerSetCheck(i, item->Checked(), cancel);
        if (cancel) break;
        item->setChecked(!item->Checked());
        DrawItem(index, true);
        AfterLayerSetCheck(i, item->Checked());
        break;
    }
    case areaSymbol: SymbolClick(i); break;
    case areaTitle:
        TitleClick(i);
        need(item->Title()).setIsVisited(true);
        break;
    case areaSubTitle:
        SubTitleClick(i);
        need(item->SubTitle()).setIsVisited(true);
        break;
    case areaExpander: {
        if (!item->Expandable()) break;
        item->setExpanded(!item->Expanded());
        // relayout comes before the edge is drawn, since a later repaint would wipe it; the box
        // and the expander's rectangle are fetched afterwards, as they may have changed.
        relayout();
        LegendBox* box = picItem(index);
        const gdi::HDC dc = box->windowDC();
        DrawEdge(dc, item->GetArea(areaExpander), BDR_RAISEDINNER, BF_RECT);
        break;
    }
    case areaClasses: {
        const ClassHit hit = classHit(*item, lastX_, lastY_);
        if (hit.part == 1) {
            ClassSymbolClick(i, hit.index);
        } else if (hit.part == 2) {
            ClassLabelClick(i, hit.index);
            need(item->Classes()->Item(hit.index)->Label()).setIsVisited(true);
        } else {
            Click(i);
        }
        break;
    }
    default: Click(i); break;
    }
}

void ActiveLegend::itemDblClick(int index)
{
    if (!items_ || index > items_->Count()) return;
    const auto i = static_cast<int16_t>(index);
    const auto item = items_->Item(index);
    switch (item->HitTest(lastX_, lastY_)) {
    case areaSymbol: SymbolDblClick(i); break;
    case areaTitle:
        TitleDblClick(i);
        need(item->Title()).setIsVisited(true);
        break;
    case areaSubTitle:
        SubTitleDblClick(i);
        need(item->SubTitle()).setIsVisited(true);
        break;
    case areaClasses: {
        const ClassHit hit = classHit(*item, lastX_, lastY_);
        if (hit.part == 1) ClassSymbolDblClick(i, hit.index);
        else if (hit.part == 2) ClassLabelDblClick(i, hit.index);
        break;
    }
    // Check box and expander have no case of their own: a double click on them raises DblClick and
    // toggles nothing here.
    default: DblClick(i); break;
    }
}

} // namespace ovnlgnd
