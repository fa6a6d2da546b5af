// The legend control: its caption, the layout and painting numbers of its
// item boxes, the boxes following the collection's events, design time,
// bulk updates and what it keeps in its host's property bag.
#include "LegendHost.h"

#include "vb/Conversion.h"

#include <gtest/gtest.h>

using namespace ovnlgnd;
using namespace legend_test;

namespace {

// The result is never below 13, the height of the check box that shares the row (4 to 17). The
// symbol's expected height is 1.1 times this value, so a probe of 13 gives 14.3, rounded to 14.
int32_t probeHeight(const CHyperlink& link)
{
    return std::max(13, textSizeIn(*link.Font(), QStringLiteral("AaBbCc")).cy);
}

// The darkest grey level in a rectangle of an image.
int darkestIn(const QImage& image, const Rect& r)
{
    // White is the starting value, so a rectangle without pixels yields 255. The right and bottom
    // edges are exclusive, and the rectangle has to lie inside the image.
    int darkest = 255;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

} // namespace

TEST(LegendControl, TheCaptionTakesItsHeightFromTheHeaderAndPlacesItsButtons)
{
    LegendHost host;
    ActiveLegend& lg = *host.legend;
    // The inner width equals the outer 220 here because the default control has no border. The
    // button rectangles are measured back from this right edge: 199 to 218 for button 1 and 178 to
    // 198 for button 0, with one pixel between them.
    const int W = host.width();
    EXPECT_EQ(W, 220);
    EXPECT_EQ(lg.CaptionButton(1).rect, (Rect{W - 21, 2, W - 2, 20}));
    EXPECT_EQ(lg.CaptionButton(0).rect, (Rect{W - 42, 2, W - 22, 20}));
    EXPECT_TRUE(lg.CaptionButton(0).Visible && lg.CaptionButton(1).Visible);
    // An empty header text is shown and kept as "Legend".
    EXPECT_EQ(lg.Header()->Text(), "Legend");
    const int32_t small = textSizeIn(*lg.Header()->Font(), QStringLiteral("Legend")).cy;
    // This guards the case under test: with text height plus 5 below 22, the caption stays at its
    // minimum of 22. The text is then centred on pixel 11, so a text 14 high starts at 11 - 7 = 4.
    // An odd height gives a half, which is why the expected top goes through CLng.
    ASSERT_LT(small + 5, 22);
    EXPECT_EQ(lg.picCaption->height(), 22);
    const int32_t top = vb::CLng(11 - small / 2.0);
    EXPECT_EQ(lg.HeaderRect(), (Rect{4, top, 4 + textSizeIn(*lg.Header()->Font(), QStringLiteral("Legend")).cx, top + small}));
    EXPECT_EQ(lg.picScroll->y(), 22);

    // A large header: th + 5 high, the text at the top.
    lg.Header()->Font()->setSize(22);
    const int32_t large = textSizeIn(*lg.Header()->Font(), QStringLiteral("Legend")).cy;
    ASSERT_GT(large + 5, 22);
    // The caption grows as soon as the font changes, with no layout call. The position of the
    // scroll area below it is checked after ArrangeControls, which moves it under the taller
    // caption.
    EXPECT_EQ(lg.picCaption->height(), large + 5);
    EXPECT_EQ(lg.HeaderRect().top, 2);
    lg.ArrangeControls();
    EXPECT_EQ(lg.picScroll->y(), large + 5);

    // Changing the header marks it changed; an empty text comes back.
    forms::PropertyBag scratch;
    lg.saveTo(scratch);
    lg.Header()->setText(QString());
    EXPECT_EQ(lg.Header()->Text(), "Legend");
    EXPECT_TRUE(lg.changedProperties().contains("Header"));
}

TEST(LegendControl, ANarrowControlStillGetsItsButtonRectangles)
{
    // With a width of 30 the buttons are not clamped or dropped: the left edge of button 0 is 30 -
    // 42 = -12, outside the control.
    LegendHost host(true, QSize(30, 100));
    EXPECT_EQ(host.legend->CaptionButton(0).rect, (Rect{-12, 2, 8, 20}));
    EXPECT_EQ(host.legend->CaptionButton(1).rect, (Rect{9, 2, 28, 20}));
}

TEST(LegendControl, ItemAreasAndHeights)
{
    LegendHost host;
    auto& items = host.items();
    auto a = items.Add("Wegen");
    a->SubTitle()->setText("Rijkswegen");
    // The expander is placed from the right edge of the box, which is narrower than the control
    // because the scroll bar takes its share. Using the host's width here would shift the expected
    // rectangles.
    const int32_t w = host.box(1)->width();
    const int32_t h = probeHeight(*a->Title());
    const gdi::SIZE title = textSizeIn(*a->Title()->Font(), QStringLiteral("Wegen"));
    const gdi::SIZE sub = textSizeIn(*a->SubTitle()->Font(), QStringLiteral("Rijkswegen"));
    // The columns run from the left with gaps of 4: margin to 4, check box to 17, symbol from 21
    // to 40, texts from 44. The subtitle starts exactly at the title's bottom edge, without a gap.
    EXPECT_EQ(a->GetArea(areaCheckBox), (Rect{4, 4, 17, 17}));
    EXPECT_EQ(a->GetArea(areaSymbol), (Rect{21, 4, 40, 4 + vb::CLng(1.1 * h)}));
    EXPECT_EQ(a->GetArea(areaExpander), (Rect{w - 17, 4, w - 4, 17}));
    EXPECT_EQ(a->GetArea(areaTitle), (Rect{44, 4, 44 + title.cx, 4 + title.cy}));
    EXPECT_EQ(a->GetArea(areaSubTitle), (Rect{44, 4 + title.cy, 44 + sub.cx, 4 + title.cy + sub.cy}));
    const int32_t textBottom = 4 + title.cy + sub.cy;
    EXPECT_EQ(host.box(1)->height(), textBottom + 4);

    // Expanded: 2 pixels, each class's probe height and margin, 4 pixels.
    auto c1 = a->Classes()->Add("Snelweg");
    auto c2 = a->Classes()->Add("Provinciale weg");
    a->setExpanded(true);
    // The box height is built from the probe text in each label's font, while the row rectangles
    // below use the label's own text. With two rows of 13 the box ends 2 + 14 + 14 + 4 = 34 pixels
    // below the texts, and the classes area ends 28 below them, 6 above the bottom of the box.
    const int32_t p1 = textSizeIn(*c1->Label()->Font(), QStringLiteral("AaBbCc")).cy;
    const int32_t p2 = textSizeIn(*c2->Label()->Font(), QStringLiteral("AaBbCc")).cy;
    EXPECT_EQ(host.box(1)->height(), textBottom + 2 + p1 + 1 + p2 + 1 + 4);
    EXPECT_EQ(a->GetArea(areaClasses), (Rect{21, textBottom, w - 17, textBottom + 2 + p1 + 1 + p2 + 1 - 2}));
    // The rows start right below the texts.
    const int32_t l1 = textSizeIn(*c1->Label()->Font(), QStringLiteral("Snelweg")).cy;
    EXPECT_EQ(c1->GetArea(2), (Rect{44, textBottom, 44 + textSizeIn(*c1->Label()->Font(), QStringLiteral("Snelweg")).cx,
                                     textBottom + l1}));
    EXPECT_EQ(c1->GetArea(1), (Rect{21, textBottom, 40, textBottom + l1}));
    // The second row follows the first row's height plus the default margin of 1.
    EXPECT_EQ(c2->GetArea(1).top, textBottom + l1 + 1);
    // Rows joined: no margin, each symbol one pixel taller.
    a->Classes()->setVMargin(-1);
    EXPECT_EQ(c1->GetArea(1), (Rect{21, textBottom, 40, textBottom + l1 + 1}));
    EXPECT_EQ(c2->GetArea(1).top, textBottom + l1);
    a->Classes()->setVMargin(3);
    EXPECT_EQ(c2->GetArea(1).top, textBottom + l1 + 3);

    // Not selectable: no check box, the symbol where it was.
    a->setSelectable(false);
    // An empty rectangle leaves no pixel to hit, so clicks at the old check box position are not
    // taken as toggles. The other columns do not move left to fill the space.
    EXPECT_EQ(a->GetArea(areaCheckBox), Rect{});
    EXPECT_EQ(a->GetArea(areaSymbol).left, 21);
}

TEST(LegendControl, EmptyTextsShowTheirDefaults)
{
    LegendHost host;
    auto& items = host.items();
    // Seven items are added so that the number in the default title can be told apart: it is the
    // item's index, giving "Layer 7".
    for (int i = 1; i <= 7; ++i) items.Add(QStringLiteral("Laag %1").arg(i));
    auto seventh = items.Item(7);
    seventh->Title()->setText(QString());
    EXPECT_EQ(seventh->GetArea(areaTitle).right,
              44 + textSizeIn(*seventh->Title()->Font(), QStringLiteral("Layer 7")).cx);
    seventh->Classes()->Add("a");
    seventh->Classes()->Add("b")->Label()->setText(QString());
    seventh->setExpanded(true);
    // Unlike a title, a class label has no default text. Its area has no width but keeps a height,
    // so the row still takes up space.
    const Rect unlabelled = seventh->Classes()->Item(2)->GetArea(2);
    EXPECT_EQ(unlabelled.left, unlabelled.right);
    EXPECT_GT(unlabelled.bottom, unlabelled.top);
    // A too-long title is cut but its area is the whole title rectangle.
    auto first = items.Item(1);
    first->Title()->setText(QStringLiteral("Een erg lange titel die niet in het vak past want het is smal"));
    // The title column stops at the expander's left edge, so a long title cannot run under the
    // expander.
    EXPECT_EQ(first->GetArea(areaTitle).right, first->GetArea(areaExpander).left);
}

TEST(LegendControl, BoxesStackInEitherOrder)
{
    LegendHost host;
    auto& items = host.items();
    for (const char* t : {"A", "B", "C"}) items.Add(t);
    // The subtitle makes the middle box taller than the others, so that a y position summed from
    // the wrong boxes gives a different number.
    items.Item(2)->SubTitle()->setText("tweede regel");
    host.legend->ArrangeControls();
    const int h1 = host.box(1)->height(), h2 = host.box(2)->height(), h3 = host.box(3)->height();
    EXPECT_GT(h2, h1);
    // In normal order the last item is on top. Changing the order below restacks the boxes at
    // once, without a call to ArrangeControls.
    EXPECT_EQ(host.legend->screenOrder(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(host.box(3)->y(), 0);
    EXPECT_EQ(host.box(2)->y(), h3);
    EXPECT_EQ(host.box(1)->y(), h3 + h2);
    host.legend->setItemOrder(alItemOrderReversed);
    EXPECT_EQ(host.legend->screenOrder(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(host.box(1)->y(), 0);
    EXPECT_EQ(host.box(2)->y(), h1);
    EXPECT_EQ(host.box(3)->y(), h1 + h2);
    // Boxes fill the width beside the scroll bar.
    EXPECT_EQ(host.box(1)->width(), host.legend->picScroll->innerWidth());
    EXPECT_LT(host.box(1)->width(), host.width());
}

TEST(LegendControl, TheScrollBarIsEnabledOnlyWhenTheBoxesDoNotFit)
{
    LegendHost host(true, QSize(220, 120));
    auto& items = host.items();
    QScrollBar* bar = host.legend->verticalScrollBar();
    items.Add("A");
    EXPECT_FALSE(bar->isEnabled());
    for (int i = 0; i < 9; ++i) items.Add(QStringLiteral("Laag %1").arg(i));
    host.legend->ArrangeControls();
    int total = 0;
    for (int i = 1; i <= 10; ++i) total += host.box(i)->height();
    // The range of the bar is the part that does not fit: boxes 210 high in an area of 98 give a
    // maximum of 112.
    const int visible = host.legend->picScroll->height();
    ASSERT_GT(total, visible);
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), total - visible);
    // Exactly as high as the scroll area: nothing to scroll.
    host.legend->resize(220, host.legend->picCaption->height() + total);
    host.legend->ArrangeControls();
    EXPECT_EQ(host.legend->picScroll->height(), total);
    EXPECT_FALSE(bar->isEnabled());
}

TEST(LegendControl, BulkUpdatesShowNothingUntilTheyEnd)
{
    LegendHost host;
    host.legend->setBulkUpdate(true);
    auto& items = host.items();
    for (const char* t : {"A", "B", "C"}) items.Add(t);
    // The boxes are already created for the new items during a bulk update, but they stay hidden
    // and nothing is laid out, so the item areas are still empty.
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(host.box(i)->isHidden()) << i;
    EXPECT_EQ(items.Item(1)->GetArea(areaTitle), Rect{});
    // Ending the bulk update does the postponed layout itself. Box 2 then lies right below box 3,
    // which is on top in normal order.
    host.legend->setBulkUpdate(false);
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(host.box(i)->isHidden()) << i;
    EXPECT_EQ(host.box(2)->y(), host.box(3)->height());
    EXPECT_NE(items.Item(1)->GetArea(areaTitle), Rect{});
    EXPECT_TRUE(host.legend->changedProperties().contains("BulkUpdate"));
}

TEST(LegendControl, BoxesComeAndGoWithTheItems)
{
    LegendHost host;
    auto& items = host.items();
    items.Add("A");
    EXPECT_FALSE(host.box(1)->isHidden());
    EXPECT_EQ(host.legend->MaxHeight(), host.box(1)->y() + host.box(1)->height() + 4);
    items.Remove(1);
    EXPECT_TRUE(host.box(1)->isHidden());
    EXPECT_EQ(host.legend->MaxHeight(), host.legend->picCaption->height() + 4);
    for (const char* t : {"A", "B", "C"}) items.Add(t);
    EXPECT_EQ(host.legend->picItem.UBound(), 3);
    items.Remove(2);
    // Box indices stay contiguous: removing the middle item drops one box from the end, and the
    // later items move down an index, so C is now shown by box 2.
    EXPECT_EQ(host.legend->picItem.UBound(), 2);
    // The boxes now show A and C.
    EXPECT_EQ(items.Item(2)->GetArea(areaTitle).right,
              44 + textSizeIn(*items.Item(2)->Title()->Font(), QStringLiteral("C")).cx);
    items.Clear();
    // Box 1 outlives the items. Clearing removes the other boxes and hides this one, so code that
    // walks the boxes still finds index 1 when the collection is empty.
    EXPECT_EQ(host.legend->picItem.indices(), std::vector<int>{1});
    EXPECT_TRUE(host.box(1)->isHidden());
    EXPECT_FALSE(host.legend->verticalScrollBar()->isEnabled());
    // An item put before the others is shown in its place at once.
    items.Add("X");
    items.Add("Y", {}, 1);
    EXPECT_EQ(items.Item(1)->Title()->Text(), "Y");
    EXPECT_EQ(items.Item(1)->GetArea(areaTitle).right,
              44 + textSizeIn(*items.Item(1)->Title()->Font(), QStringLiteral("Y")).cx);
}

TEST(LegendControl, ARedrawPaintsTheBoxWhereTheItemIsNow)
{
    LegendHost host;
    auto& items = host.items();
    for (const char* t : {"A", "B", "C"}) items.Add(t);
    // The order is now B, C, A, so item A belongs to box 3.
    ASSERT_TRUE(items.MoveTo(1, 3));
    // A deep copy is needed, since the comparison below must not follow later painting into the
    // box.
    const QImage boxOne = host.box(1)->image().copy();
    std::vector<int16_t> hostSees;
    items.NeedRedraw.connect([&](int16_t i) { hostSees.push_back(i); });
    auto a = items.Item(3);
    a->Title()->setText("A met een langere titel");
    // The event still carries 1, the number A had before the move. The control therefore cannot
    // use that number as the box index: it has to paint box 3, where A is now, and leave box 1
    // untouched.
    EXPECT_EQ(hostSees, std::vector<int16_t>{1});
    EXPECT_EQ(host.box(1)->image(), boxOne);
    EXPECT_EQ(a->GetArea(areaTitle).right,
              44 + textSizeIn(*a->Title()->Font(), QStringLiteral("A met een langere titel")).cx);
}

TEST(LegendControl, TheItemColourPaintsTheCaptionAtOnceAndTheBoxesLater)
{
    LegendHost host;
    host.items().Add("A");
    // This column lies left of the buttons, which start at width - 42, and right of the short
    // header text, so the pixel read is plain background.
    const int x = host.width() - 60;
    host.legend->setItemColor(0x00C0FF);
    EXPECT_EQ(pixelAt(host.legend->picCaption->image(), x, 11), 0x00C0FF);
    // Two pixels above the bottom is inside the 4 pixel margin under the texts, so this too is
    // background.
    const int y = host.box(1)->height() - 2;
    EXPECT_NE(pixelAt(host.box(1)->image(), 100, y), 0x00C0FF);
    host.legend->ArrangeControls();
    EXPECT_EQ(pixelAt(host.box(1)->image(), 100, y), 0x00C0FF);
    EXPECT_TRUE(host.legend->changedProperties().contains("ItemColor"));
}

TEST(LegendControl, ADisabledControlWritesGreyAndShowsDisabledButtons)
{
    LegendHost host;
    auto a = host.items().Add("Wegen");
    // The copy keeps the enabled look, because disabling the control repaints the caption.
    const QImage enabledCaption = host.legend->picCaption->image().copy();
    // Enabled text is nearly black, below 60, while disabled text has no pixel darker than 100.
    // The gap between the limits leaves room for font smoothing.
    EXPECT_LT(darkestIn(enabledCaption, host.legend->HeaderRect()), 60);
    host.legend->setEnabled(false);
    const QImage caption = host.legend->picCaption->image();
    EXPECT_GE(darkestIn(caption, host.legend->HeaderRect()), 100);
    EXPECT_GE(darkestIn(host.box(1)->image(), a->GetArea(areaTitle)), 100);
    const Rect close = host.legend->CaptionButton(1).rect;
    EXPECT_NE(caption.copy(close.left, close.top, 18, 18), enabledCaption.copy(close.left, close.top, 18, 18));
}

TEST(LegendControl, DesignTimeShowsOnlyTheCaptionAndRefusesRunTimeSettings)
{
    LegendHost host(false);
    ActiveLegend& lg = *host.legend;
    EXPECT_FALSE(lg.verticalScrollBar()->isVisible());
    // No collection until one is asked for.
    auto items = lg.Items();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(lg.Items(), items);
    // Both setters raise an error instead of ignoring the call, each with its own number, and the
    // refused bulk update leaves the flag false.
    EXPECT_EQ(errorOf([&] { lg.setItems(std::make_shared<CLegendItems>()); }), 383);
    EXPECT_EQ(errorOf([&] { lg.setBulkUpdate(true); }), 387);
    EXPECT_FALSE(lg.BulkUpdate());
    items->Add("A");
    // Even with an item in the collection and an explicit layout, the box stays hidden at design
    // time.
    lg.ArrangeControls();
    EXPECT_TRUE(host.box(1)->isHidden());
    EXPECT_EQ(lg.Header()->Text(), "Legend");
}

TEST(LegendControl, ItKeepsWhatDiffersFromItsDefaultsInTheBag)
{
    // The bag is declared outside the block so that it outlives the first control, which is
    // destroyed before the second one starts from the saved values.
    forms::PropertyBag bag;
    {
        LegendHost host;
        host.legend->saveTo(bag);
        // The header's text was written back as "Legend" when it was shown.
        EXPECT_EQ(bag.names(), QStringList{"HeaderText"});
        host.legend->setCloseButton(false);
        host.legend->setPropertiesButton(false);
        host.legend->setAppearance(alAppearanceFlat);
        host.legend->setBorderStyle(alBorderFixedSingle);
        host.legend->setItemOrder(alItemOrderReversed);
        host.legend->setBackColor(0x808080);
        host.legend->Header()->setIsHyperLink(true);
        host.legend->saveTo(bag);
        // The comparison depends on order, and the names do not come in the order of the setters
        // above: BackColor was set last but one, yet stands third. HeaderText, already in the bag
        // from the first save, is listed once.
        EXPECT_EQ(bag.names(), (QStringList{"HeaderText", "Appearance", "BackColor", "BorderStyle", "CloseButton",
                                            "PropertiesButton", "ItemOrder", "HeaderIsHyperLink"}));
    }
    LegendHost again(true, QSize(220, 300), &bag);
    ActiveLegend& lg = *again.legend;
    EXPECT_EQ(lg.Appearance(), alAppearanceFlat);
    EXPECT_EQ(lg.BorderStyle(), alBorderFixedSingle);
    EXPECT_EQ(lg.ItemOrder(), alItemOrderReversed);
    EXPECT_EQ(lg.BackColor(), 0x808080);
    EXPECT_TRUE(lg.Header()->IsHyperLink());
    EXPECT_FALSE(lg.CaptionButton(1).Visible);
    EXPECT_FALSE(lg.CaptionButton(0).Visible);
    // The border takes its pixel: the inner area is one pixel in on each side.
    EXPECT_EQ(lg.client->geometry(), QRect(1, 1, 218, 298));
    // No collection on this path until the host asks for it.
    auto items = lg.Items();
    items->Add("A");
    // The control follows a collection that it creates on request: the added item shows its box
    // without a layout call.
    EXPECT_FALSE(again.box(1)->isHidden());
    // A press where the close button would be is an ordinary mouse down.
    int closes = 0, downs = 0;
    lg.CloseWindow.connect([&] { ++closes; });
    lg.MouseDown.connect([&](int16_t, int16_t&, int16_t&, float&, float&) { ++downs; });
    // A hidden button keeps its rectangle, so the hit test has to look at Visible as well.
    // Otherwise this press would raise CloseWindow and no MouseDown, as it does for a visible
    // button.
    const Rect close = lg.CaptionButton(1).rect;
    QTest::mousePress(lg.picCaption, Qt::LeftButton, {}, QPoint(close.left + 5, close.top + 5));
    QTest::mouseRelease(lg.picCaption, Qt::LeftButton, {}, QPoint(close.left + 5, close.top + 5));
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(downs, 1);
}

TEST(LegendControl, SmallMembers)
{
    LegendHost host;
    ActiveLegend& lg = *host.legend;
    EXPECT_EQ(lg.MakeItem(std::make_shared<CLegendItem>()), nullptr);
    auto font = std::make_shared<forms::StdFont>();
    font->setBold(true);
    // The clone starts equal to the original but is a separate object, so making it italic must
    // not reach the font it came from.
    auto clone = lg.FontClone(font);
    ASSERT_NE(clone, font);
    EXPECT_TRUE(clone->sameAs(*font));
    clone->setItalic(true);
    EXPECT_FALSE(font->Italic());
    // A header shared with another owner: its changes repaint this caption.
    auto shared = std::make_shared<CHyperlink>();
    // Setting a header also makes the control listen to it. The text is changed through the shared
    // pointer, and the header rectangle is measured again from its left edge at 4.
    lg.setHeader(shared);
    shared->setText("Kaartlagen");
    EXPECT_EQ(lg.HeaderRect().right, 4 + textSizeIn(*shared->Font(), QStringLiteral("Kaartlagen")).cx);
    EXPECT_EQ(lg.hWnd(), &lg);
}
