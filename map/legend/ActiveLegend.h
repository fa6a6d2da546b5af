#pragma once
// ActiveLegend: the legend control a host window fills at run time through
// its item collection. A caption with the header text and two buttons
// (properties, close) sits above a scrollable column of item boxes, one per
// legend item: a check box, a symbol, a title and a subtitle that can act
// as hyperlinks, an expander and, when expanded, one row per class. The
// user ticks, expands, follows links and drags items to another place; the
// control reports all of it through its events and never acts on the
// host's objects itself.
//
// Everything is measured in pixels. The control tells design time from run
// time by its host's ambient UserMode: at design time it shows only its
// caption, has no item collection until one is asked for, and refuses to
// take an item collection (383) or a bulk update (387).
//
// Events with answers by reference (Cancel, ToItemIndex, the mouse
// arguments) are answered synchronously. Every handler of the control runs
// guarded.
#include "map/legend/LegendItems.h"

#include "forms/ControlArray.h"
#include "forms/UserControl.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>

class QScrollBar;

namespace forms {
class Timer;
}

namespace ovnlgnd {

class LegendBox;
class LegendScrollArea;
class MouseRelay;

// A caption button: index 0 properties, 1 close.
struct TCaptionButton {
    QString Name;
    bool Enabled = false;
    bool Visible = false;
    Rect rect{};
    bool Pressed = false;
    QImage Picture;
    QImage DisabledPicture;
};

class ActiveLegend : public forms::UserControl {
    Q_OBJECT
    Q_PROPERTY(int Appearance READ Appearance WRITE setAppearance)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(QObject* Header READ headerObject)
    Q_PROPERTY(int ItemColor READ ItemColor WRITE setItemColor)
    Q_PROPERTY(int BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(int ItemOrder READ ItemOrder WRITE setItemOrder)
    Q_PROPERTY(bool CloseButton READ CloseButton WRITE setCloseButton)
    Q_PROPERTY(bool PropertiesButton READ PropertiesButton WRITE setPropertiesButton)

public:
    explicit ActiveLegend(QWidget* parent = nullptr);
    ~ActiveLegend() override;

    // ---- the control's members ---------------------------------------------
    // Shows the about box modally.
    void About();
    // The background of the caption and of every item box (a colour or a
    // system colour reference); the caption is repainted at once, the item
    // boxes when they are next painted.
    int32_t ItemColor() const;
    void setItemColor(int32_t color);
    // The background of the control and of its scroll area.
    int32_t BackColor() const { return backColor_; }
    void setBackColor(int32_t color);
    // The control accepts input; at run time it is laid out and repainted.
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool enabled);
    // The header shown in the caption; the set takes the object itself
    // (shared with whoever else holds it) and does not repaint.
    const std::shared_ptr<CHyperlink>& Header() const { return header_.get(); }
    void setHeader(std::shared_ptr<CHyperlink> header);
    // alItemOrderNormal stacks the highest index at the top, alItemOrderReversed
    // index 1 at the top; at run time the control is laid out again.
    int32_t ItemOrder() const { return itemOrder_; }
    void setItemOrder(int32_t order);
    // alBorderNone or alBorderFixedSingle; kept as a 16-bit value.
    int32_t BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int32_t style);
    // Repaints every area from its stored image.
    void Refresh();
    // The control's background picture.
    const QImage& Picture() const { return picture_; }
    void setPicture(const QImage& picture);
    // The item collection; the get makes an empty one when there is none.
    // The set fails at design time with 383.
    std::shared_ptr<CLegendItems> Items();
    void setItems(std::shared_ptr<CLegendItems> items);
    // alAppearanceFlat or alAppearance3D; kept as a 16-bit value.
    int32_t Appearance() const { return appearance_; }
    void setAppearance(int32_t appearance);
    // The height the content needs: top + height + 4 of the box with the
    // highest index when it is shown, else of the caption.
    int32_t MaxHeight();
    // While true, new items get no box shown and painted. The let fails at
    // design time with 387; setting it false lays out and repaints.
    bool BulkUpdate() const { return bulkUpdate_; }
    void setBulkUpdate(bool on);
    // Returns no object, whatever it is given.
    std::shared_ptr<CLegendItem> MakeItem(const com::ObjectPtr& object);
    // An independent copy of the font.
    forms::StdFontPtr FontClone(const forms::StdFontPtr& font) const;
    bool CloseButton() const { return closeButton_; }
    void setCloseButton(bool on);
    bool PropertiesButton() const { return propertiesButton_; }
    void setPropertiesButton(bool on);
    // The window of the control.
    QWidget* hWnd() { return this; }
    // The property pages a designer shows for the control, in order.
    static QStringList PropertyPages();

    // ---- events ---------------------------------------------------------------
    vb::Event<> CaptionClick;
    vb::Event<> CaptionDblClick;
    vb::Event<bool&> Options;
    vb::Event<> CloseWindow;
    vb::Event<int16_t> TitleClick;
    vb::Event<int16_t> TitleDblClick;
    vb::Event<int16_t> SubTitleClick;
    vb::Event<int16_t> SubTitleDblClick;
    vb::Event<int16_t> DblClick;
    vb::Event<int16_t> Click;
    vb::Event<int16_t, int16_t> ClassLabelClick;
    vb::Event<int16_t, int16_t> ClassLabelDblClick;
    vb::Event<int16_t, int16_t> ClassSymbolClick;
    vb::Event<int16_t, int16_t> ClassSymbolDblClick;
    vb::Event<int16_t> SymbolDblClick;
    vb::Event<int16_t> SymbolClick;
    vb::Event<int16_t, int16_t&> AfterReorder;
    vb::Event<int16_t, bool&> BeforeReorder;
    vb::Event<> CancelReorder;
    vb::Event<int16_t, bool> AfterLayerSetCheck;
    vb::Event<int16_t, bool, bool&> BeforeLayerSetCheck;
    // ItemIndex, Button, Shift, x, y.
    vb::Event<int16_t, int16_t&, int16_t&, float&, float&> MouseDown;
    vb::Event<int16_t, int16_t&, int16_t&, float&, float&> MouseUp;
    vb::Event<int16_t, int16_t&, int16_t&, float&, float&> MouseMove;

    // ---- constituent controls (public, as on every window) ------------------------
    QWidget* client;               // the control's inner area (inside its border)
    LegendBox* picCaption;
    LegendScrollArea* picScroll;
    forms::ControlArray<LegendBox> picItem{QStringLiteral("picItem")};
    LegendBox* picHlp;
    forms::Timer* tmrHover;

    // ---- layout and painting --------------------------------------------------------
    // Places caption, scroll area and item boxes, paints them and sets the
    // scroll range; ends by applying the scroll bar's (clamped) position.
    void ArrangeControls();
    void DrawHeader();
    // Moves the item boxes to the scroll bar's position.
    void ApplyScroll();
    // Measures and paints item box `index` (the item at that position).
    void DrawItem(int32_t index, bool restoreHover);
    // A vertical scroll request: 0 line up, 1 line down, 2 page up, 3 page
    // down, 6 top, 7 bottom, 8 end of scrolling, 4 and 5 the thumb at
    // `thumb`.
    void VScroll(int32_t request, int32_t thumb = 0);
    // Where a scroll request takes the bar (not yet clamped to its range).
    int32_t scrollTarget(int32_t request, int32_t thumb) const;

    // ---- interaction state (read-only, for hosts' tests) --------------------------
    int32_t HoverState() const { return hoverState_; }
    int16_t HoverItem() const { return hoverItem_; }
    int16_t HoverClass() const { return hoverClass_; }
    Rect HoverRect() const { return hoverRect_; }
    Rect HeaderRect() const { return headerRect_; }
    const TCaptionButton& CaptionButton(int index) const { return captionButtons_.at(static_cast<std::size_t>(index)); }
    bool Dragging() const { return dragging_; }
    int16_t DragItem() const { return dragItem_; }
    int16_t DragTarget() const { return dragTarget_; }
    int32_t DragMaxBottom() const { return dragMaxBottom_; }
    // The item boxes from the top of the stack to its bottom.
    std::vector<int> screenOrder() const;
    QScrollBar* verticalScrollBar() const;

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const forms::PropertyBag& bag) override;
    void UserControl_WriteProperties(forms::PropertyBag& bag) override;
    void UserControl_Resize() override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class LegendScrollArea;
    QObject* headerObject() const { return header_.get().get(); }
    bool runTime() const { return Ambient().UserMode; }
    void relayout();
    void buildCaptionButtons();
    void setUpScrolling();
    void applyBorder();
    void connectItems();
    void disconnectItems();

    // Reactions to the collection and the header.
    void itemsAdded(int16_t index);
    void itemsRemoved();
    void itemsCleared();
    void headerChanged();

    // Mouse handling (LegendMouse.cpp).
    void wireMouse(LegendBox* box);
    // The scroll area and the control surface: the plain events for item 0.
    void wireSurface(MouseRelay* relay);
    void captionMouseDown(int16_t button, int16_t shift, float x, float y);
    void captionMouseMove(int16_t button, int16_t shift, float x, float y);
    void captionMouseUp(int16_t button, int16_t shift, float x, float y);
    void captionClick(bool doubleClick);
    void itemMouseDown(int index, int16_t button, int16_t shift, float x, float y);
    void itemMouseMove(int index, int16_t button, int16_t shift, float x, float y);
    void itemMouseUp(int index, int16_t button, int16_t shift, float x, float y);
    void itemClick(int index);
    void itemDblClick(int index);
    void hoverTimer();
    void raiseMouse(const vb::Event<int16_t, int16_t&, int16_t&, float&, float&>& event, int16_t index,
                    int16_t button, int16_t shift, float x, float y);
    void endCaptionHover();

    // Hover and drag feedback (LegendFeedback.cpp).
    void UpdateHover(int16_t index, bool force);
    gdi::HGDIOBJ DrawHoverLink(gdi::HDC hdc, const CHyperlink& link);
    void BeginDrag(int16_t index, int32_t grabY);
    void DragMovedDown();
    void DragMovedUp();
    void frameBoxes(const std::vector<std::pair<int, int32_t>>& sides);
    void frameBox(LegendBox* box, int32_t sides);

    // Properties.
    std::shared_ptr<CLegendItems> items_;
    std::vector<std::size_t> itemsConnections_;
    Listened<CHyperlink> header_;
    int32_t backColor_ = kButtonFace;
    int32_t itemOrder_ = alItemOrderNormal;
    int32_t borderStyle_ = alBorderNone;
    int32_t appearance_ = alAppearance3D;
    bool closeButton_ = false;
    bool propertiesButton_ = false;
    bool bulkUpdate_ = false;
    QImage picture_;
    std::array<TCaptionButton, 2> captionButtons_;

    // Painting and interaction state.
    Rect headerRect_{};
    bool inHeaderPaint_ = false;
    int32_t hoverState_ = 0;
    int16_t hoverItem_ = 0;
    int16_t hoverClass_ = 0;
    Rect hoverRect_{};
    int32_t lastX_ = 0;
    int32_t lastY_ = 0;
    bool dragging_ = false;
    bool dragJustEnded_ = false;
    int16_t dragTarget_ = 0;
    int16_t dragItem_ = 0;
    int32_t dragGrabY_ = 0;
    int32_t dragMinTop_ = 0;
    int32_t dragMaxBottom_ = 0;
    bool scrolling_ = false;
};

// The scroll area below the caption: the item boxes sit in its viewport,
// its vertical scroll bar beside them (at run time).
class LegendScrollArea : public QWidget {
public:
    LegendScrollArea(ActiveLegend* owner, QWidget* parent);
    QWidget* viewport() const { return viewport_; }
    QScrollBar* bar() const { return bar_; }
    // The width left beside the scroll bar.
    int innerWidth() const;
    void setBarShown(bool shown);
    void setBackColor(int32_t color);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ActiveLegend* owner_;
    QWidget* viewport_;
    QScrollBar* bar_;
    bool barShown_ = false;
};

} // namespace ovnlgnd
