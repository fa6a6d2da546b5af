/*
 * Shows a legend as a caption box and a scroll area with a stack of item boxes, and keeps that
 * stack in step with a shared item collection. The collection's events add, hide or unload boxes
 * and mostly end in relayout, which sizes the client area inside the border and then arranges what
 * lies in it. Box 1 is made with the control and outlives removals and clearing, because later
 * boxes copy their colour and height from it. Settings come from a property bag or from start
 * values, and the caption buttons are built again after either, since they take their visibility
 * from those settings.
 */
#include "map/legend/ActiveLegend.h"

#include "map/legend/Identifiers.h"
#include "map/legend/LegendBox.h"
#include "map/legend/LegendPages.h"
#include "map/legend/Resources.h"

#include "forms/Timer.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <limits>

namespace ovnlgnd {

namespace {

// Values kept as 16-bit integers: out-of-range values are clamped.
int32_t asInt16(int32_t value)
{
    // 40000 becomes 32767 and -40000 becomes -32768, where a plain narrowing would wrap round to a
    // value of the other sign.
    return std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
}

} // namespace

// ---- the scroll area ------------------------------------------------------------

LegendScrollArea::LegendScrollArea(ActiveLegend* owner, QWidget* parent) : QWidget(parent), owner_(owner)
{
    setObjectName(QStringLiteral("picScroll"));
    viewport_ = new QWidget(this);
    viewport_->setObjectName(QStringLiteral("picScroll"));
    bar_ = new QScrollBar(Qt::Vertical, this);
    bar_->setObjectName(QStringLiteral("picScrollBar"));
    bar_->hide();
    bar_->setEnabled(false);
    bar_->setRange(0, 0);
    // This runs inside the owner's constructor, before its picScroll is assigned, so wireSurface
    // must not reach the scroll area through that member. The area and its viewport are wired
    // separately because the viewport covers the area beside the bar.
    for (QWidget* surface : {static_cast<QWidget*>(this), viewport_}) owner_->wireSurface(new MouseRelay(surface));
}

// Goes by the flag and not by the bar's own visibility, which Qt reports as false as long as a
// parent is hidden. With a width of 200 and a bar hint of 15 the viewport gets 185; an area
// narrower than the bar gives 0, not a negative width.
int LegendScrollArea::innerWidth() const
{
    return barShown_ ? std::max(0, width() - bar_->sizeHint().width()) : width();
}

void LegendScrollArea::setBarShown(bool shown)
{
    barShown_ = shown;
    bar_->setVisible(shown);
    // Showing or hiding the bar does not resize this widget, so Qt sends no resize event and the
    // split has to be worked out here. The null event is allowed because the handler ignores its
    // argument.
    resizeEvent(nullptr);
}

void LegendScrollArea::setBackColor(int32_t color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, gdi::toQColor(plainColor(color)));
    setPalette(p);
    // A plain child widget does not paint its palette's Window colour unless this is switched on.
    setAutoFillBackground(true);
}

void LegendScrollArea::resizeEvent(QResizeEvent*)
{
    const int inner = innerWidth();
    viewport_->setGeometry(0, 0, inner, height());
    bar_->setGeometry(inner, 0, width() - inner, height());
}

// ---- the control ----------------------------------------------------------------

ActiveLegend::ActiveLegend(QWidget* parent) : forms::UserControl(parent)
{
    setObjectName(QStringLiteral("ActiveLegend"));
    // The client comes first because the caption, the scroll area and picHlp are its children; the
    // margin left around it is where paintEvent draws the border.
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("UserControl"));
    wireSurface(new MouseRelay(client));

    picCaption = new LegendBox(QStringLiteral("picCaption"), client);
    picCaption->setGeometry(0, 0, 100, 22);
    picCaption->setMouseIcon(legendCursor("CURHOTSPOT"));
    picScroll = new LegendScrollArea(this, client);
    picScroll->setBackColor(backColor_);
    // Box 1 must exist before the first item arrives: itemsAdded makes boxes from index 2 up and
    // reads this one's colour and height.
    auto* first = new LegendBox(QStringLiteral("picItem"), picScroll->viewport(), 1);
    first->setGeometry(0, 0, 100, 25);
    first->setMouseIcon(legendCursor("CURHOTSPOT"));
    first->hide();
    picItem.add(1, first);
    picHlp = new LegendBox(QStringLiteral("picHlp"), client);
    picHlp->hide();
    tmrHover = new forms::Timer(this);
    tmrHover->setEnabled(false);
    tmrHover->setInterval(50);
    tmrHover->TimerEvent.connect([this] { hoverTimer(); });

    // Qt sends actionTriggered after it has moved the slider position but before the value
    // follows, so a position set in this handler is the one that valueChanged then reports.
    forms::on(picScroll->bar(), &QScrollBar::actionTriggered, this, QStringLiteral("picScroll_Scroll"), [this](int action) {
        QScrollBar* bar = picScroll->bar();
        // Stays 8 for an action that none of the cases names; scrollTarget is asked for a position
        // then too.
        int32_t request = 8;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: request = 0; break;
        case QAbstractSlider::SliderSingleStepAdd: request = 1; break;
        case QAbstractSlider::SliderPageStepSub: request = 2; break;
        case QAbstractSlider::SliderPageStepAdd: request = 3; break;
        case QAbstractSlider::SliderToMinimum: request = 6; break;
        case QAbstractSlider::SliderToMaximum: request = 7; break;
        case QAbstractSlider::SliderMove: request = 5; break;
        default: break;
        }
        // Qt has moved the thumb by its own steps; the control's steps
        // decide where it goes. A dragged thumb goes where it is dragged.
        if (action != QAbstractSlider::SliderMove) bar->setSliderPosition(scrollTarget(request, 0));
    });
    // Changes of the value made while scrolling_ is set do not start another ApplyScroll.
    forms::on(picScroll->bar(), &QScrollBar::valueChanged, this, QStringLiteral("picScroll_Change"), [this] {
        if (!scrolling_) ApplyScroll();
    });
    // itemsAdded wires the boxes it makes itself, so box 1 has to be wired here.
    wireMouse(first);
    wireMouse(picCaption);
    buildCaptionButtons();
}

// The collection is shared and may outlive the control. Its handlers hold a bare pointer to the
// control, so they must be gone before the members are destroyed.
ActiveLegend::~ActiveLegend()
{
    tmrHover->setEnabled(false);
    disconnectItems();
}

// The places in the array are fixed: setPropertiesButton changes entry 0 and setCloseButton entry
// 1. Visibility is copied from the two flags, so a caller that loads the flags must do so before
// calling this.
void ActiveLegend::buildCaptionButtons()
{
    TCaptionButton& properties = captionButtons_[0];
    properties.Name = QStringLiteral("Properties");
    properties.Enabled = true;
    properties.Visible = propertiesButton_;
    properties.Picture = legendBitmap("PROPERTIES_A");
    properties.DisabledPicture = legendBitmap("PROPERTIES_B");
    TCaptionButton& close = captionButtons_[1];
    close.Name = QStringLiteral("Close");
    close.Enabled = true;
    close.Visible = closeButton_;
    close.Picture = legendBitmap("CLOSE_A");
    close.DisabledPicture = legendBitmap("CLOSE_B");
}

void ActiveLegend::setUpScrolling()
{
    picScroll->setBarShown(true);
}

// ---- hosting ----------------------------------------------------------------------

void ActiveLegend::UserControl_InitProperties()
{
    passOver([&] { setFont(Ambient().Font); });
    passOver([&] { setHeader(std::make_shared<CHyperlink>()); });
    // The collection is made here at run time only. A control read from a bag gets none at that
    // point; Items() makes it on first use.
    if (runTime()) passOver([&] {
            items_ = std::make_shared<CLegendItems>();
            connectItems();
        });
    // The fields are set directly because the setters would report each as a changed property, and
    // setBulkUpdate raises an error outside run time.
    bulkUpdate_ = false;
    closeButton_ = true;
    propertiesButton_ = true;
    itemOrder_ = alItemOrderNormal;
    passOver([&] { buildCaptionButtons(); });
    passOver([&] { picCaption->setMouseIcon(legendCursor("CURHOTSPOT")); });
    // A control started as new at run time scrolls as one read from its host.
    if (runTime()) passOver([&] { setUpScrolling(); });
}

// The defaults must stay equal to those in UserControl_WriteProperties, so that an entry absent
// from the bag reads back as the value it stands for.
void ActiveLegend::UserControl_ReadProperties(const forms::PropertyBag& bag)
{
    appearance_ = asInt16(bag.ReadProperty(QStringLiteral("Appearance"), 1).toInt());
    backColor_ = bag.ReadProperty(QStringLiteral("BackColor"), kButtonFace).toInt();
    picScroll->setBackColor(backColor_);
    picCaption->setBackColor(bag.ReadProperty(QStringLiteral("ItemColor"), kButtonFace).toInt());
    // Calls the base version because the control's own setEnabled would lay everything out at run
    // time, before the border, header and buttons have been read.
    QWidget::setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
    borderStyle_ = asInt16(bag.ReadProperty(QStringLiteral("BorderStyle"), 0).toInt());
    bulkUpdate_ = bag.ReadProperty(QStringLiteral("BulkUpdate"), false).toBool();
    closeButton_ = bag.ReadProperty(QStringLiteral("CloseButton"), true).toBool();
    propertiesButton_ = bag.ReadProperty(QStringLiteral("PropertiesButton"), true).toBool();
    itemOrder_ = bag.ReadProperty(QStringLiteral("ItemOrder"), 0).toInt();
    setPicture(bag.ReadProperty(QStringLiteral("Picture"), QImage()).value<QImage>());
    applyBorder();

    // The header is filled before it is attached, so loading its fields does not reach
    // headerChanged; setHeader then reports it as a whole.
    auto header = std::make_shared<CHyperlink>();
    header->ReadFromBag(bag, QStringLiteral("Header"), Ambient().Font);
    setHeader(header);
    buildCaptionButtons();
    if (runTime()) setUpScrolling();
}

void ActiveLegend::UserControl_WriteProperties(forms::PropertyBag& bag)
{
    bag.WriteProperty(QStringLiteral("Appearance"), appearance_, 1);
    bag.WriteProperty(QStringLiteral("BackColor"), backColor_, kButtonFace);
    bag.WriteProperty(QStringLiteral("ItemColor"), picCaption->BackColor(), kButtonFace);
    bag.WriteProperty(QStringLiteral("Enabled"), isEnabled(), true);
    bag.WriteProperty(QStringLiteral("BorderStyle"), borderStyle_, 0);
    bag.WriteProperty(QStringLiteral("Picture"), picture_, QImage());
    bag.WriteProperty(QStringLiteral("BulkUpdate"), bulkUpdate_, false);
    bag.WriteProperty(QStringLiteral("CloseButton"), closeButton_, true);
    bag.WriteProperty(QStringLiteral("PropertiesButton"), propertiesButton_, true);
    bag.WriteProperty(QStringLiteral("ItemOrder"), itemOrder_, 0);
    if (header_) header_->WriteToBag(bag, QStringLiteral("Header"), Ambient().Font);
}

void ActiveLegend::UserControl_Resize()
{
    // The border goes first because it sets the size of the client area that holds the boxes.
    applyBorder();
    ArrangeControls();
}

void ActiveLegend::relayout() { UserControl_Resize(); }

// The border is 0, 1 or 2 pixels wide, and appearance counts only with the fixed single style. In
// 3D a control of 200 by 100 gets a client of 196 by 96 at (2, 2).
void ActiveLegend::applyBorder()
{
    int b = 0;
    if (borderStyle_ == alBorderFixedSingle) b = appearance_ == alAppearance3D ? 2 : 1;
    client->setGeometry(rect().adjusted(b, b, -b, -b));
    update();
}

void ActiveLegend::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), gdi::toQColor(plainColor(backColor_)));
    if (!picture_.isNull()) p.drawImage(client->pos(), picture_);
    if (borderStyle_ != alBorderFixedSingle) return;
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (appearance_ != alAppearance3D) {
        p.setPen(Qt::black);
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
        // height, so 199 by 99 outlines a control of 200 by 100.
        p.drawRect(r);
        return;
    }
    const QPalette& pal = palette();
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(pal.color(QPalette::Shadow));
    p.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
    p.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
}

// ---- properties ---------------------------------------------------------------------

void ActiveLegend::About()
{
    frmAbout about(this);
    about.fillForLegend();
    about.Show(forms::vbModal, this);
    about.Unload();
}

// The caption box holds the only copy of this colour; the control has no field for it, and the
// property bag is written from here too.
int32_t ActiveLegend::ItemColor() const { return picCaption->BackColor(); }

void ActiveLegend::setItemColor(int32_t color)
{
    picCaption->setBackColor(color);
    DrawHeader();
    PropertyChanged(QStringLiteral("ItemColor"));
}

void ActiveLegend::setBackColor(int32_t color)
{
    backColor_ = color;
    picScroll->setBackColor(color);
    update();
    PropertyChanged(QStringLiteral("BackColor"));
}

void ActiveLegend::setEnabled(bool enabled)
{
    forms::UserControl::setEnabled(enabled);
    if (runTime()) relayout();
}

void ActiveLegend::setHeader(std::shared_ptr<CHyperlink> header)
{
    // The callback ignores which field of the header changed: any change it is told of redraws the
    // caption and is reported as a change of Header.
    header_.set(std::move(header), [this](const QString&) { headerChanged(); });
    PropertyChanged(QStringLiteral("Header"));
}

void ActiveLegend::headerChanged()
{
    DrawHeader();
    PropertyChanged(QStringLiteral("Header"));
}

void ActiveLegend::setItemOrder(int32_t order)
{
    itemOrder_ = order;
    PropertyChanged(QStringLiteral("ItemOrder"));
    if (runTime()) relayout();
}

void ActiveLegend::setBorderStyle(int32_t style)
{
    borderStyle_ = asInt16(style);
    applyBorder();
    PropertyChanged(QStringLiteral("BorderStyle"));
}

void ActiveLegend::Refresh()
{
    picCaption->Refresh();
    picScroll->update();
    for (int index : picItem.indices()) picItem(index)->Refresh();
    update();
}

void ActiveLegend::setPicture(const QImage& picture)
{
    picture_ = picture;
    update();
    PropertyChanged(QStringLiteral("Picture"));
}

// After setItems with a null pointer, the next call here makes and connects a new empty
// collection.
std::shared_ptr<CLegendItems> ActiveLegend::Items()
{
    if (!items_) {
        items_ = std::make_shared<CLegendItems>();
        connectItems();
    }
    return items_;
}

void ActiveLegend::setItems(std::shared_ptr<CLegendItems> items)
{
    if (!runTime()) vb::raise(errPropertyReadOnly);
    // Must come before the assignment, because the stored connections belong to the old collection
    // and are released through items_.
    disconnectItems();
    items_ = std::move(items);
    connectItems();
    PropertyChanged(QStringLiteral("Items"));
}

void ActiveLegend::setAppearance(int32_t appearance)
{
    appearance_ = asInt16(appearance);
    applyBorder();
    PropertyChanged(QStringLiteral("Appearance"));
}

// While this is on, added items get hidden boxes and no layout; switching it off does that layout
// once for the lot. Removing, clearing and moving items still lay out at once.
void ActiveLegend::setBulkUpdate(bool on)
{
    if (!runTime()) vb::raise(errSetNotPermitted);
    bulkUpdate_ = on;
    if (!on) relayout();
    Refresh();
    PropertyChanged(QStringLiteral("BulkUpdate"));
}

QStringList ActiveLegend::PropertyPages()
{
    return {QStringLiteral("General"), QStringLiteral("StandardColor"), QStringLiteral("StandardPicture"),
            QStringLiteral("StandardFont")};
}

std::shared_ptr<CLegendItem> ActiveLegend::MakeItem(const com::ObjectPtr&) { return nullptr; }

forms::StdFontPtr ActiveLegend::FontClone(const forms::StdFontPtr& font) const
{
    if (!font) vb::raise(vb::err::ObjectVariableNotSet);
    return font->Clone();
}

void ActiveLegend::setCloseButton(bool on)
{
    closeButton_ = on;
    PropertyChanged(QStringLiteral("CloseButton"));
    // Both the flag and the button entry have to change: the flag is what gets saved and what
    // buildCaptionButtons copies, the entry is the button's present state.
    captionButtons_[1].Visible = on;
    if (runTime()) DrawHeader();
}

void ActiveLegend::setPropertiesButton(bool on)
{
    propertiesButton_ = on;
    PropertyChanged(QStringLiteral("PropertiesButton"));
    captionButtons_[0].Visible = on;
    if (runTime()) DrawHeader();
}

// ---- the item collection's events ------------------------------------------------------

void ActiveLegend::connectItems()
{
    if (!items_) return;
    // The order of these seven connections is a contract with disconnectItems, which finds them by
    // place: entry 3, for example, is MovedTo. A new event needs a line in both methods and a new
    // count there.
    auto& c = itemsConnections_;
    c.push_back(items_->Added.connect([this](int16_t index, const QString&) { itemsAdded(index); }));
    c.push_back(items_->Removed.connect([this](const vb::Variant&) { itemsRemoved(); }));
    c.push_back(items_->Cleared.connect([this] { itemsCleared(); }));
    c.push_back(items_->MovedTo.connect([this](int32_t, int32_t) { relayout(); }));
    c.push_back(items_->MovedToTop.connect([this](int32_t) { relayout(); }));
    c.push_back(items_->MovedToBottom.connect([this](int32_t) { relayout(); }));
    c.push_back(items_->RedrawAt.connect([this](int32_t position) {
        if (position >= 1) DrawItem(position, true);
    }));
}

void ActiveLegend::disconnectItems()
{
    // With no collection connected the list is empty and the indexing below is skipped.
    if (items_ && itemsConnections_.size() == 7) {
        items_->Added.disconnect(itemsConnections_[0]);
        items_->Removed.disconnect(itemsConnections_[1]);
        items_->Cleared.disconnect(itemsConnections_[2]);
        items_->MovedTo.disconnect(itemsConnections_[3]);
        items_->MovedToTop.disconnect(itemsConnections_[4]);
        items_->MovedToBottom.disconnect(itemsConnections_[5]);
        items_->RedrawAt.disconnect(itemsConnections_[6]);
    }
    itemsConnections_.clear();
}

// Boxes belong to places in the stack, not to particular items. For index 2, with box 1 at the top
// and 25 high, the new box starts at y 25. The box before it must already be loaded, so indices
// have to arrive without gaps.
void ActiveLegend::itemsAdded(int16_t index)
{
    if (index > 1) {
        auto* box = new LegendBox(QStringLiteral("picItem"), picScroll->viewport(), index);
        LegendBox* above = picItem(index - 1);
        box->setBackColor(picItem(1)->BackColor());
        box->setGeometry(above->x(), above->y() + above->height(), above->width(), picItem(1)->height());
        box->hide();
        picItem.Load(index, box);
        box->setMouseIcon(legendCursor("CURHOTSPOT"));
        wireMouse(box);
    }
    if (bulkUpdate_) return;
    picItem(index)->show();
    // The new box's place in the stack depends on the item order and on
    // where the item was put, and the scroll range grows: the whole control
    // is laid out and painted again.
    relayout();
}

void ActiveLegend::itemsRemoved()
{
    // Whichever item went, the last box is dropped, since the boxes stand for places. Removing the
    // second of three items unloads box 3 and keeps boxes 1 and 2 for the two that remain.
    const int last = picItem.UBound();
    if (last >= 2) {
        picItem(last)->hide();
        picItem.Unload(last);
    } else {
        // Box 1 is hidden but kept, ready for the next first item and as the pattern for later
        // boxes.
        picItem(1)->hide();
    }
    relayout();
}

void ActiveLegend::itemsCleared()
{
    // Hides box 1 as well, which the loop below leaves loaded.
    for (int index : picItem.indices()) picItem(index)->hide();
    for (int index : picItem.indices())
        if (index > 1) picItem.Unload(index);
    // Nothing is left to scroll.
    relayout();
}

} // namespace ovnlgnd
