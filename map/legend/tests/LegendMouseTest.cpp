// The legend under the mouse: clicks and double clicks by the part of an
// item that was hit, the caption buttons, drag reordering, scrolling and
// the hover highlight with its timer.
#include "LegendHost.h"

#include "forms/PointerPosition.h"
#include "forms/Timer.h"

#include <gtest/gtest.h>

using namespace ovnlgnd;
using namespace legend_test;

namespace {

// Every event of the control, as text.
struct LegendLog {
    QStringList lines;
    bool cancelCheck = false;
    bool cancelReorder = false;
    bool cancelOptions = false;
    explicit LegendLog(ActiveLegend& lg)
    {
        auto one = [this](const char* name) {
            return [this, name](int16_t i) { lines << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(i); };
        };
        auto two = [this](const char* name) {
            return [this, name](int16_t i, int16_t c) {
                lines << QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(i).arg(c);
            };
        };
        lg.CaptionClick.connect([this] { lines << "CaptionClick"; });
        lg.CaptionDblClick.connect([this] { lines << "CaptionDblClick"; });
        lg.Options.connect([this](bool& cancel) {
            lines << "Options";
            cancel = cancelOptions;
        });
        lg.CloseWindow.connect([this] { lines << "CloseWindow"; });
        lg.TitleClick.connect(one("TitleClick"));
        lg.TitleDblClick.connect(one("TitleDblClick"));
        lg.SubTitleClick.connect(one("SubTitleClick"));
        lg.SubTitleDblClick.connect(one("SubTitleDblClick"));
        lg.Click.connect(one("Click"));
        lg.DblClick.connect(one("DblClick"));
        lg.SymbolClick.connect(one("SymbolClick"));
        lg.SymbolDblClick.connect(one("SymbolDblClick"));
        lg.ClassLabelClick.connect(two("ClassLabelClick"));
        lg.ClassLabelDblClick.connect(two("ClassLabelDblClick"));
        lg.ClassSymbolClick.connect(two("ClassSymbolClick"));
        lg.ClassSymbolDblClick.connect(two("ClassSymbolDblClick"));
        lg.BeforeLayerSetCheck.connect([this](int16_t i, bool checked, bool& cancel) {
            lines << QStringLiteral("BeforeLayerSetCheck %1 %2").arg(i).arg(checked);
            cancel = cancelCheck;
        });
        lg.AfterLayerSetCheck.connect([this](int16_t i, bool checked) {
            lines << QStringLiteral("AfterLayerSetCheck %1 %2").arg(i).arg(checked);
        });
        lg.BeforeReorder.connect([this](int16_t i, bool& cancel) {
            lines << QStringLiteral("BeforeReorder %1").arg(i);
            cancel = cancelReorder;
        });
        lg.AfterReorder.connect([this](int16_t from, int16_t& to) { lines << QStringLiteral("AfterReorder %1 %2").arg(from).arg(to); });
        lg.CancelReorder.connect([this] { lines << "CancelReorder"; });
        lg.MouseDown.connect([this](int16_t i, int16_t& b, int16_t&, float& x, float& y) {
            lines << QStringLiteral("MouseDown %1 %2 %3 %4").arg(i).arg(b).arg(x).arg(y);
        });
        lg.MouseUp.connect([this](int16_t i, int16_t& b, int16_t&, float& x, float& y) {
            lines << QStringLiteral("MouseUp %1 %2 %3 %4").arg(i).arg(b).arg(x).arg(y);
        });
    }
    // The lines without the mouse events and, unless asked for, without the
    // drag that a press on a draggable part starts and its release cancels.
    QStringList take(bool withMouse = false, bool withDrags = false)
    {
        QStringList out;
        for (const QString& l : lines)
            if ((withMouse || !l.startsWith("Mouse"))
                && (withDrags || !(l.startsWith("BeforeReorder") || l == "CancelReorder")))
                out << l;
        lines.clear();
        return out;
    }
};

// A legend with three items, the middle one with classes, shown expanded.
struct FilledLegend : LegendHost {
    std::shared_ptr<CLegendItem> a, b, c;
    FilledLegend()
    {
        a = items().Add("Wegen");
        b = items().Add("Water");
        c = items().Add("Dijken");
        b->SubTitle()->setText("Rivieren en kanalen");
        b->Classes()->Add("Rijn");
        b->Classes()->Add("Maas");
        b->setExpanded(true);
        legend->ArrangeControls();
    }
};

} // namespace

TEST(LegendMouse, TheCheckBoxAsksBeforeItToggles)
{
    FilledLegend host;
    LegendLog log(*host.legend);
    const QPoint check = host.centreOf(1, areaCheckBox);
    host.clickOn(1, check);
    EXPECT_TRUE(host.a->Checked());
    EXPECT_EQ(log.take(), (QStringList{"BeforeLayerSetCheck 1 0", "AfterLayerSetCheck 1 1"}));
    log.cancelCheck = true;
    host.clickOn(1, check);
    EXPECT_TRUE(host.a->Checked());
    EXPECT_EQ(log.take(), QStringList{"BeforeLayerSetCheck 1 1"});
    // A double click toggles once and then is a double click.
    log.cancelCheck = false;
    host.doubleClickOn(1, check);
    EXPECT_FALSE(host.a->Checked());
    EXPECT_EQ(log.take(), (QStringList{"BeforeLayerSetCheck 1 1", "AfterLayerSetCheck 1 0", "DblClick 1"}));
    // An item that is not selectable has no check box to click.
    host.a->setSelectable(false);
    host.clickOn(1, check);
    EXPECT_EQ(log.take(), QStringList{"Click 1"});
}

TEST(LegendMouse, ClicksAndDoubleClicksGoToThePartThatWasHit)
{
    FilledLegend host;
    LegendLog log(*host.legend);
    auto rijn = host.b->Classes()->Item(1);
    auto maas = host.b->Classes()->Item(2);
    const auto classCentre = [&](const std::shared_ptr<CClass>& cls, int area) {
        const Rect r = cls->GetArea(area);
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    // A press on a draggable part starts a drag; released in place it is
    // cancelled, and the click follows.
    host.clickOn(2, host.centreOf(2, areaSymbol));
    EXPECT_EQ(log.take(false, true), (QStringList{"BeforeReorder 2", "CancelReorder", "SymbolClick 2"}));
    host.clickOn(2, host.centreOf(2, areaTitle));
    host.clickOn(2, host.centreOf(2, areaSubTitle));
    host.clickOn(2, classCentre(maas, 2));
    host.clickOn(2, classCentre(rijn, 1));
    // In the block of classes but on none of them.
    host.clickOn(2, QPoint(host.b->GetArea(areaClasses).right - 2, host.b->GetArea(areaClasses).top + 1));
    host.clickOn(2, QPoint(host.box(2)->width() / 2, host.box(2)->height() - 2));
    EXPECT_EQ(log.take(), (QStringList{"TitleClick 2", "SubTitleClick 2", "ClassLabelClick 2 2",
                                       "ClassSymbolClick 2 1", "Click 2", "Click 2"}));
    EXPECT_TRUE(host.b->Title()->IsVisited());
    EXPECT_TRUE(host.b->SubTitle()->IsVisited());
    EXPECT_TRUE(maas->Label()->IsVisited());
    EXPECT_FALSE(rijn->Label()->IsVisited());

    host.doubleClickOn(2, host.centreOf(2, areaSymbol));
    host.doubleClickOn(2, classCentre(rijn, 2));
    host.doubleClickOn(2, classCentre(maas, 1));
    EXPECT_EQ(log.take(), (QStringList{"SymbolClick 2", "SymbolDblClick 2", "ClassLabelClick 2 1",
                                       "ClassLabelDblClick 2 1", "ClassSymbolClick 2 2", "ClassSymbolDblClick 2 2"}));

    // The scroll area and the control surface raise the plain events for 0.
    const int below = host.box(1)->y() + host.box(1)->height() + 10;
    QTest::mouseClick(host.legend->picScroll->viewport(), Qt::LeftButton, {}, QPoint(50, below));
    EXPECT_EQ(log.take(true), (QStringList{QStringLiteral("MouseDown 0 1 50 %1").arg(below),
                                           QStringLiteral("MouseUp 0 1 50 %1").arg(below), "Click 0"}));
}

TEST(LegendMouse, MouseEventsOfABoxAreInTheScrollAreasPixels)
{
    FilledLegend host;
    LegendLog log(*host.legend);
    const QPoint p(30, 3);
    host.clickOn(1, p, Qt::RightButton);
    const int top = host.box(1)->y();
    EXPECT_EQ(log.take(true), (QStringList{QStringLiteral("MouseDown 1 2 30 %1").arg(top + 3),
                                           QStringLiteral("MouseUp 1 2 30 %1").arg(top + 3), "Click 1"}));
}

TEST(LegendMouse, TheExpanderOpensAndClosesTheClasses)
{
    FilledLegend host;
    LegendLog log(*host.legend);
    const int open = host.box(2)->height();
    host.clickOn(2, host.centreOf(2, areaExpander));
    EXPECT_FALSE(host.b->Expanded());
    EXPECT_LT(host.box(2)->height(), open);
    // The boxes were stacked again.
    EXPECT_EQ(host.box(1)->y(), host.box(3)->height() + host.box(2)->height());
    host.doubleClickOn(2, host.centreOf(2, areaExpander));
    EXPECT_TRUE(host.b->Expanded());
    EXPECT_EQ(log.take(), QStringList{"DblClick 2"});
    // An item without classes does not expand.
    host.clickOn(1, host.centreOf(1, areaExpander));
    EXPECT_FALSE(host.a->Expanded());
}

TEST(LegendMouse, TheCaptionButtonsAndTheHeader)
{
    FilledLegend host;
    ActiveLegend& lg = *host.legend;
    LegendLog log(lg);
    const Rect close = lg.CaptionButton(1).rect;
    const QPoint onClose(close.left + 8, close.top + 8);
    QTest::mouseClick(lg.picCaption, Qt::LeftButton, {}, onClose);
    // No mouse down on the button: the close request instead.
    EXPECT_EQ(log.take(true), (QStringList{"CloseWindow", QStringLiteral("MouseUp 0 1 %1 %2").arg(onClose.x()).arg(onClose.y()),
                                           "CaptionClick"}));
    EXPECT_TRUE(lg.Header()->IsVisited());
    EXPECT_FALSE(lg.CaptionButton(1).Pressed);

    // Options cancelled: the button stays pressed until the release.
    const Rect properties = lg.CaptionButton(0).rect;
    const QPoint onProperties(properties.left + 8, properties.top + 8);
    log.cancelOptions = true;
    QTest::mousePress(lg.picCaption, Qt::LeftButton, {}, onProperties);
    EXPECT_TRUE(lg.CaptionButton(0).Pressed);
    QTest::mouseRelease(lg.picCaption, Qt::LeftButton, {}, onProperties);
    EXPECT_FALSE(lg.CaptionButton(0).Pressed);
    log.cancelOptions = false;
    QTest::mousePress(lg.picCaption, Qt::LeftButton, {}, onProperties);
    EXPECT_FALSE(lg.CaptionButton(0).Pressed);
    QTest::mouseRelease(lg.picCaption, Qt::LeftButton, {}, onProperties);
    EXPECT_EQ(log.take(), (QStringList{"Options", "CaptionClick", "Options", "CaptionClick"}));

    QTest::mouseDClick(lg.picCaption, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(log.take(), QStringList{"CaptionDblClick"});
}

TEST(LegendMouse, ADragStartsOnlyWhereItMay)
{
    struct Case {
        const char* what;
        std::function<void(FilledLegend&)> prepare;
        int32_t area;
        Qt::MouseButton button;
        bool starts;
    };
    const Case cases[] = {
        {"symbol", [](FilledLegend&) {}, areaSymbol, Qt::LeftButton, true},
        {"right button", [](FilledLegend&) {}, areaSymbol, Qt::RightButton, false},
        {"title", [](FilledLegend&) {}, areaTitle, Qt::LeftButton, true},
        {"hyperlink title", [](FilledLegend& h) { h.a->Title()->setIsHyperLink(true); }, areaTitle, Qt::LeftButton, false},
        {"not movable", [](FilledLegend& h) { h.a->setMovable(false); }, areaSymbol, Qt::LeftButton, false},
        {"check box", [](FilledLegend&) {}, areaCheckBox, Qt::LeftButton, false},
        {"one item", [](FilledLegend& h) { h.items().Remove(3); h.items().Remove(2); }, areaSymbol, Qt::LeftButton, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilledLegend host;
        c.prepare(host);
        LegendLog log(*host.legend);
        const QPoint p = host.centreOf(1, c.area);
        host.moveOn(1, p);
        QTest::mousePress(host.box(1), c.button, {}, p);
        EXPECT_EQ(host.legend->Dragging(), c.starts);
        EXPECT_EQ(log.take(false, true).contains("BeforeReorder 1"), c.starts);
        QTest::mouseRelease(host.box(1), c.button, {}, p);
    }
    // A refused start changes nothing; its release is an ordinary one.
    FilledLegend host;
    LegendLog log(*host.legend);
    log.cancelReorder = true;
    const QPoint p = host.centreOf(1, areaSymbol);
    host.moveOn(1, p);
    QTest::mousePress(host.box(1), Qt::LeftButton, {}, p);
    EXPECT_FALSE(host.legend->Dragging());
    EXPECT_EQ(host.legend->DragItem(), 0);
    EXPECT_EQ(host.box(1)->MousePointer(), LegendBox::vbDefault);
    QTest::mouseRelease(host.box(1), Qt::LeftButton, {}, p);
    EXPECT_EQ(log.take(false, true), (QStringList{"BeforeReorder 1", "SymbolClick 1"}));
}

namespace {

// Drags box `from` by about `dy` pixels in steps of 3 and releases it. The
// dragged box follows the mouse, so each step is 3 pixels below (or above)
// where the box was grabbed.
void dragBox(LegendHost& host, int from, int dy)
{
    LegendBox* box = host.box(from);
    const QPoint grab(25, 6);
    host.moveOn(from, grab);
    QTest::mousePress(box, Qt::LeftButton, {}, grab);
    const int step = dy > 0 ? 3 : -3;
    for (int moved = 0; std::abs(moved) < std::abs(dy); moved += step)
        moveMouse(box, QPoint(grab.x(), grab.y() + step), Qt::LeftButton);
    QTest::mouseRelease(box, Qt::LeftButton, {}, grab);
}

QStringList titleOrder(LegendHost& host)
{
    QStringList out;
    for (const auto& item : host.items()) out << item->Title()->Text();
    return out;
}

} // namespace

TEST(LegendMouse, DraggingABoxPastTheMiddleOfItsNeighbourMovesTheItem)
{
    for (const int32_t order : {alItemOrderNormal, alItemOrderReversed}) {
        SCOPED_TRACE(order);
        LegendHost host;
        for (const char* t : {"A", "B", "C"}) host.items().Add(t);
        host.legend->setItemOrder(order);
        LegendLog log(*host.legend);
        const std::vector<int> screen = host.legend->screenOrder();
        const int top = screen.front(), middle = screen[1];
        const int h = host.box(top)->height();
        // Down by a third of a box: not past the middle of the next one.
        dragBox(host, top, h / 3);
        // The release over the box is then an ordinary click.
        EXPECT_EQ(log.take(false, true), (QStringList{QStringLiteral("BeforeReorder %1").arg(top), "CancelReorder",
                                                      QStringLiteral("SymbolClick %1").arg(top)}));
        EXPECT_EQ(titleOrder(host), (QStringList{"A", "B", "C"}));
        // Down past the middle of the next box: it moves to that box's place.
        dragBox(host, top, h * 3 / 4);
        // A release that moved the item is no click.
        EXPECT_EQ(log.take(false, true), (QStringList{QStringLiteral("BeforeReorder %1").arg(top),
                                           QStringLiteral("AfterReorder %1 %2").arg(top).arg(middle)}));
        EXPECT_FALSE(host.legend->Dragging());
        EXPECT_EQ(host.legend->DragTarget(), 0);
        // The boxes are stacked again in the collection's new order.
        EXPECT_EQ(host.box(top)->y(), 0);
        EXPECT_EQ(host.box(screen.back())->y(), 2 * h);
    }
}

TEST(LegendMouse, TheDragFeedbackFollowsTheMouseWithinTheStack)
{
    LegendHost host;
    for (const char* t : {"A", "B", "C"}) host.items().Add(t);
    ActiveLegend& lg = *host.legend;
    // Normal order: box 3 at the top, box 1 at the bottom.
    LegendBox* bottom = host.box(1);
    const int h = bottom->height();
    const QPoint grab(25, 5);
    host.moveOn(1, grab);
    QTest::mousePress(bottom, Qt::LeftButton, {}, grab);
    ASSERT_TRUE(lg.Dragging());
    EXPECT_EQ(lg.DragMaxBottom(), 3 * h);
    EXPECT_EQ(bottom->MousePointer(), LegendBox::vbSizeNS);
    // Below the stack it cannot go.
    moveMouse(bottom, QPoint(25, 5 + 40), Qt::LeftButton);
    EXPECT_EQ(bottom->y(), 2 * h);
    // Up over box 2's middle: box 2 closes up below the gap.
    moveMouse(bottom, QPoint(25, 5 - (h * 3 / 4)), Qt::LeftButton);
    EXPECT_EQ(lg.DragTarget(), 2);
    EXPECT_EQ(host.box(2)->y(), 2 * h);
    // Its top edge into the upper half of the topmost box: that box is the target.
    moveMouse(bottom, QPoint(25, 5 + 1 - bottom->y()), Qt::LeftButton);
    EXPECT_EQ(bottom->y(), 1);
    EXPECT_EQ(lg.DragTarget(), 3);
    EXPECT_EQ(host.box(3)->y(), h);
    // Above the stack's top it cannot go; no box is passed there.
    moveMouse(bottom, QPoint(25, -500), Qt::LeftButton);
    EXPECT_EQ(bottom->y(), 0);
    EXPECT_EQ(lg.DragTarget(), 3);
    QTest::mouseRelease(bottom, Qt::LeftButton, {}, QPoint(25, 5));
    EXPECT_EQ(titleOrder(host), (QStringList{"B", "C", "A"}));
}

TEST(LegendMouse, ScrollRequestsStepByAFifthAndATwentiethOfTheRange)
{
    LegendHost host(true, QSize(220, 100));
    for (int i = 0; i < 20; ++i) host.items().Add(QStringLiteral("Laag %1").arg(i));
    host.legend->ArrangeControls();
    QScrollBar* bar = host.legend->verticalScrollBar();
    ASSERT_TRUE(bar->isEnabled());
    const int max = bar->maximum();
    const int page = qRound(max / 5.0), line = std::max(1, qRound(max / 20.0));
    struct Case {
        int32_t request, thumb, from, to;
    };
    const Case cases[] = {
        {1, 0, 0, line},       {0, 0, line, 0},        {3, 0, 0, page},   {2, 0, page, 0},
        {3, 0, max, max},      {0, 0, 0, 0},           {7, 0, 0, max},    {6, 0, max, 0},
        {8, 0, 17, 17},        {5, 33, 0, 33},         {4, 12, 0, 12},    {5, 0, 40, 0},
        {9, 21, 0, 21},        {10, 21, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 from %2").arg(c.request).arg(c.from).toStdString());
        bar->setValue(c.from);
        host.legend->VScroll(c.request, c.thumb);
        EXPECT_EQ(bar->value(), std::min(c.to, max));
        // The boxes follow the bar.
        EXPECT_EQ(host.box(20)->y(), -bar->value());
    }
    // The bar's own actions take the control's steps.
    bar->setValue(0);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), page);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(bar->value(), page - line);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(bar->value(), max);
    EXPECT_EQ(host.box(20)->y(), -max);
    // A relayout keeps the position and the boxes where the bar says.
    host.legend->ArrangeControls();
    EXPECT_EQ(host.box(20)->y(), -bar->value());
    // Fewer items: the position is clamped to the new range.
    for (int i = 0; i < 15; ++i) host.items().Remove(1);
    EXPECT_EQ(host.box(5)->y(), -bar->value());
    EXPECT_LE(bar->value(), bar->maximum());
}

TEST(LegendMouse, TheHoverHighlightLastsWhileThePointerStaysOnIt)
{
    FilledLegend host;
    ActiveLegend& lg = *host.legend;
    forms::PointerRecorder pointer;
    host.b->Title()->setIsHyperLink(true);
    host.b->SubTitle()->setIsHyperLink(true);
    const QPoint onTitle = host.centreOf(2, areaTitle);
    host.moveOn(2, onTitle);
    EXPECT_EQ(lg.HoverState(), areaTitle);
    EXPECT_EQ(lg.HoverItem(), 2);
    EXPECT_TRUE(lg.tmrHover->Enabled());
    EXPECT_TRUE(host.box(2)->hasWindowDrawing());
    EXPECT_EQ(host.box(2)->MousePointer(), LegendBox::vbCustom);
    // The highlight is on the window only: the box's image is as painted.
    EXPECT_NE(host.box(2)->shownImage(), host.box(2)->image());
    // To the subtitle: one refresh, the subtitle underlined in its hover colour.
    host.moveOn(2, host.centreOf(2, areaSubTitle));
    EXPECT_EQ(lg.HoverState(), areaSubTitle);
    const Rect sub = host.b->GetArea(areaSubTitle);
    EXPECT_EQ(lg.HoverRect(), sub);
    bool blue = false;
    const QImage shown = host.box(2)->shownImage();
    for (int y = sub.top; y < sub.bottom; ++y)
        for (int x = sub.left; x < sub.right; ++x) blue = blue || pixelAt(shown, x, y) == 0xFF0000;
    EXPECT_TRUE(blue);
    // The timer ends the highlight once the pointer has left it.
    pointer.moveTo(host.box(2)->mapToGlobal(QPoint(sub.left + 1, sub.top + 1)));
    lg.tmrHover->TimerEvent();
    EXPECT_EQ(lg.HoverState(), areaSubTitle);
    pointer.moveTo(host.box(2)->mapToGlobal(QPoint(sub.right + 20, sub.bottom + 20)));
    lg.tmrHover->TimerEvent();
    EXPECT_EQ(lg.HoverState(), 0);
    EXPECT_FALSE(lg.tmrHover->Enabled());
    EXPECT_FALSE(host.box(2)->hasWindowDrawing());
    EXPECT_EQ(host.box(2)->MousePointer(), LegendBox::vbDefault);

    // A title that is no hyperlink leaves the state as it was.
    host.moveOn(2, host.centreOf(2, areaSubTitle));
    host.moveOn(1, host.centreOf(1, areaTitle));
    EXPECT_EQ(lg.HoverState(), areaSubTitle);
    // The expander of an item without classes gets no highlight; with classes it does.
    host.moveOn(1, host.centreOf(1, areaExpander));
    EXPECT_EQ(lg.HoverState(), areaSubTitle);
    host.moveOn(2, host.centreOf(2, areaExpander));
    EXPECT_EQ(lg.HoverState(), areaExpander);
    // A class label that is a hyperlink.
    auto maas = host.b->Classes()->Item(2);
    maas->Label()->setIsHyperLink(true);
    const Rect label = maas->GetArea(2);
    host.moveOn(2, QPoint((label.left + label.right) / 2, (label.top + label.bottom) / 2));
    EXPECT_EQ(lg.HoverState(), areaClasses);
    EXPECT_EQ(lg.HoverClass(), 2);
    // Elsewhere in the box: nothing highlighted.
    host.moveOn(2, host.centreOf(2, areaSymbol));
    EXPECT_EQ(lg.HoverState(), 0);
}

TEST(LegendMouse, TheCaptionHighlightsItsLinkAndButtons)
{
    FilledLegend host;
    ActiveLegend& lg = *host.legend;
    forms::PointerRecorder pointer;
    const Rect header = lg.HeaderRect();
    const QPoint onHeader((header.left + header.right) / 2, (header.top + header.bottom) / 2);
    // Not a hyperlink: no hover look.
    moveMouse(lg.picCaption, onHeader);
    EXPECT_EQ(lg.HoverState(), 0);
    EXPECT_EQ(lg.picCaption->MousePointer(), LegendBox::vbDefault);
    lg.Header()->setIsHyperLink(true);
    moveMouse(lg.picCaption, onHeader);
    EXPECT_EQ(lg.HoverState(), 7);
    EXPECT_EQ(lg.picCaption->MousePointer(), LegendBox::vbCustom);
    const Rect close = lg.CaptionButton(1).rect, properties = lg.CaptionButton(0).rect;
    moveMouse(lg.picCaption, QPoint(close.left + 5, close.top + 5));
    EXPECT_EQ(lg.HoverState(), 8);
    moveMouse(lg.picCaption, QPoint(properties.left + 5, properties.top + 5));
    EXPECT_EQ(lg.HoverState(), 9);
    // The pointer leaves the button: the next tick ends it.
    pointer.moveTo(lg.picCaption->mapToGlobal(QPoint(properties.left + 5, properties.top + 5)));
    lg.tmrHover->TimerEvent();
    EXPECT_EQ(lg.HoverState(), 9);
    pointer.moveTo(lg.picCaption->mapToGlobal(QPoint(properties.left + 5, 200)));
    lg.tmrHover->TimerEvent();
    EXPECT_EQ(lg.HoverState(), 0);
    EXPECT_FALSE(lg.tmrHover->Enabled());
    // An item's highlight ends when the mouse comes to the caption.
    host.b->Title()->setIsHyperLink(true);
    host.moveOn(2, host.centreOf(2, areaTitle));
    EXPECT_EQ(lg.HoverItem(), 2);
    moveMouse(lg.picCaption, QPoint(60, 20));
    EXPECT_EQ(lg.HoverItem(), 0);
    EXPECT_EQ(lg.HoverState(), 0);
    EXPECT_FALSE(host.box(2)->hasWindowDrawing());
}
