// The value objects: the relay of changes with the parts' names in front,
// the class collection's margin and label rules, and the hyperlink in a
// property bag.
#include "LegendTestSupport.h"

#include "map/legend/LegendItems.h"

#include "forms/UserControl.h"

#include <gtest/gtest.h>

using namespace ovnlgnd;
using namespace legend_test;

// Exercises the legend's style objects in isolation: a change to a nested part must reach its
// owners through the Changed signals, with the path growing at each level, and refused values must
// raise numbered errors without altering state. Most tests collect signals in a string list, so
// the order of connecting and the moment the list is cleared decide what is expected. The last
// test writes a hyperlink to a property bag and reads it into a second object, with an ambient
// font standing in for a font not stored.
TEST(LegendStyles, DefaultsOfNewObjects)
{
    CLineStyle line;
    EXPECT_EQ(line.Color(), 0);
    EXPECT_EQ(line.Width(), 0);
    EXPECT_EQ(line.Style(), alLineSolid);
    CFillStyle fill;
    EXPECT_EQ(fill.Color(), alClrYellow);
    EXPECT_EQ(fill.Style(), alFillSolid);
    CHyperlink link;
    // The literal is too large for a signed 32-bit integer, so it is cast to the negative value
    // that Color returns.
    EXPECT_EQ(link.Color(), static_cast<int32_t>(0x80000012u));
    EXPECT_EQ(link.HoverColor(), 0xFF0000);
    EXPECT_EQ(link.VisitedColor(), 0x800080);
    EXPECT_FALSE(link.IsHyperLink() || link.IsVisited());
    EXPECT_TRUE(link.Text().isEmpty());
    ASSERT_NE(link.Font(), nullptr);
    CSymbol symbol;
    EXPECT_EQ(symbol.Style(), alSymbolRectangle);
    EXPECT_EQ(symbol.Size(), 0);
    EXPECT_EQ(symbol.Picture(), nullptr);
    auto classes = std::make_shared<CClasses>();
    EXPECT_EQ(classes->VMargin(), 1);
}

TEST(LegendStyles, AFillColourOfAClassSymbolTravelsUpWithEveryPartsName)
{
    auto items = std::make_shared<CLegendItems>();
    auto item = items->Add("Wegen");
    auto cls = item->Classes()->Add("snelweg");
    QStringList log;
    auto fill = cls->Symbol()->Fill();
    fill->Changed.connect([&](const QString& n) { log << "fill " + n; });
    cls->Symbol()->Changed.connect([&](const QString& n) { log << "symbol " + n; });
    item->Classes()->Changed.connect([&](const QString& n) { log << "classes " + n; });
    // The signal carries the item's position counted from 1, so the single item added here gives
    // "redraw 1".
    items->NeedRedraw.connect([&](int16_t i) { log << QStringLiteral("redraw %1").arg(i); });
    cls->Changed.connect([&](const QString& n) { log << "class " + n; });
    fill->setColor(0x0000FF);
    // Each object's own listeners (connected when it was made) run before
    // the test's, so the innermost event is logged first: the fill raised
    // "Color", its symbol "Fill.Color", the class told its collection
    // "Symbol.Fill.Color" (one redraw of the item) before raising it itself.
    EXPECT_EQ(log, (QStringList{"redraw 1", "classes Symbol.Fill.Color", "class Symbol.Fill.Color",
                                "symbol Fill.Color", "fill Color"}));
    log.clear();
    // The same value again still counts as a change.
    fill->setColor(0x0000FF);
    // One entry from each of the five listeners: the setter does not compare with the old colour.
    EXPECT_EQ(log.size(), 5);
    log.clear();
    // No listener sits on the label or its font, so this change logs three entries. The line width
    // below logs four, because the symbol has a listener; the fill's stays silent, being on a
    // sibling part.
    cls->Label()->Font()->setItalic(true);
    cls->Symbol()->Line()->setWidth(2);
    EXPECT_EQ(log, (QStringList{"redraw 1", "classes Label.Font.Italic", "class Label.Font.Italic", "redraw 1",
                                "classes Symbol.Line.Width", "class Symbol.Line.Width", "symbol Line.Width"}));
}

TEST(LegendStyles, ReplacedPartsAreNotListenedToAnyMore)
{
    CSymbol symbol;
    QStringList log;
    symbol.Changed.connect([&](const QString& n) { log << n; });
    // Holding the old line keeps it alive after the replacement, so its change below is really
    // raised and the empty log proves the symbol has disconnected from it.
    auto old = symbol.Line();
    symbol.setLine(std::make_shared<CLineStyle>());
    old->setColor(1);
    EXPECT_TRUE(log.isEmpty());
    symbol.Line()->setColor(2);
    symbol.setFont(std::make_shared<forms::StdFont>());
    symbol.Font()->setSize(12);
    // Neither replacing a part nor setting the picture raises Changed: the log holds just the two
    // changes made inside the new parts.
    symbol.setPicture(std::make_shared<QImage>(4, 4, QImage::Format_RGB32));
    EXPECT_EQ(log, (QStringList{"Line.Color", "Font.Size"}));
}

TEST(LegendStyles, ClassesKeepTheirMarginLabelsAndKeys)
{
    auto classes = std::make_shared<CClasses>();
    QStringList log;
    classes->Changed.connect([&](const QString& n) { log << n; });
    classes->setVMargin(-1);
    // The lowest margin accepted is -1. The refused -2 leaves the stored value alone and raises no
    // signal, so the log keeps its single entry.
    const Raised tooSmall = raisedBy([&] { classes->setVMargin(-2); });
    EXPECT_EQ(tooSmall.number, static_cast<int32_t>(0x80040004u));
    EXPECT_EQ(tooSmall.description, "OrvanaActiveLegend2::VMargin\r\nVertical margin should be greater than -1.");
    EXPECT_EQ(classes->VMargin(), -1);
    EXPECT_EQ(log, QStringList{"VMargin"});

    // A single space passes as a label and is stored untrimmed; an empty string is refused.
    auto blank = classes->Add(" ");
    EXPECT_EQ(blank->Label()->Text(), " ");
    const Raised empty = raisedBy([&] { classes->Add(""); });
    EXPECT_EQ(empty.number, static_cast<int32_t>(0x80040002u));
    EXPECT_EQ(empty.description, "OrvanaActiveLegend2::Add Class\r\nLabelText can't be an empty string.");
    auto keyed = classes->Add("B", "b");
    EXPECT_EQ(keyed->Key(), "b");
    // Keys are compared without regard to case, so "B" collides with the existing "b".
    EXPECT_EQ(errorOf([&] { classes->Add("C", "B"); }), vb::err::KeyAlreadyAssociated);
    // A class that already has a key refuses another, while one added without a key accepts it
    // later and can then be found by it.
    EXPECT_EQ(errorOf([&] { keyed->setKey("x"); }), static_cast<int32_t>(0x80040003u));
    blank->setKey("later");
    EXPECT_EQ(classes->Item(QStringLiteral("later")), blank);
    // The two refused additions left nothing behind: the blank class and "B" remain.
    EXPECT_EQ(classes->Count(), 2);

    // A label set copies only the text.
    auto other = std::make_shared<CHyperlink>();
    other->setText("Zand");
    other->setColor(0x00FF00);
    other->Font()->setBold(true);
    keyed->setLabel(other);
    EXPECT_EQ(keyed->Label()->Text(), "Zand");
    EXPECT_NE(keyed->Label()->Color(), 0x00FF00);
    EXPECT_FALSE(keyed->Label()->Font()->Bold());
    EXPECT_EQ(errorOf([&] { keyed->setLabel(nullptr); }), vb::err::ObjectVariableNotSet);

    keyed->SetArea(1, Rect{0, 0, 10, 10});
    keyed->SetArea(2, Rect{10, 0, 50, 10});
    // The rectangles give left, top, right and bottom edges. The shared edge x = 10 counts for
    // area 2, x = 9 for area 1, and x = 51 lies past the right edge of 50, which gives 0.
    EXPECT_EQ(keyed->HitTest(10, 5), 2);
    EXPECT_EQ(keyed->HitTest(9, 5), 1);
    EXPECT_EQ(keyed->HitTest(51, 5), 0);
    classes->Remove(QStringLiteral("b"));
    classes->Clear();
    EXPECT_EQ(classes->Count(), 0);
}

TEST(LegendStyles, AHyperlinkWritesOnlyWhatDiffersFromItsDefaultsUnderItsPrefix)
{
    const QFont ambient(QStringLiteral("Liberation Sans"), 8);
    CHyperlink plain;
    // A separate font object with the ambient face and size: fonts are compared by value, so it is
    // not written and the bag stays empty for the next hyperlink.
    plain.setFont(std::make_shared<forms::StdFont>(ambient));
    forms::PropertyBag bag;
    plain.WriteToBag(bag, "Header", ambient);
    EXPECT_EQ(bag.count(), 0);

    CHyperlink link;
    link.setText("Legenda");
    link.setIsHyperLink(true);
    link.setVisitedColor(0x123456);
    link.setFont(std::make_shared<forms::StdFont>(QFont(QStringLiteral("Liberation Serif"), 12)));
    link.WriteToBag(bag, "Header", ambient);
    EXPECT_EQ(bag.names(), (QStringList{"HeaderFont", "HeaderIsHyperLink", "HeaderText", "HeaderVisitedColor"}));

    CHyperlink back;
    QStringList changes;
    // Connected before the read, so the empty list shows that loading from a bag raises no
    // Changed.
    back.Changed.connect([&](const QString& n) { changes << n; });
    back.ReadFromBag(bag, "Header", ambient);
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(back.Text(), "Legenda");
    EXPECT_TRUE(back.IsHyperLink());
    // Values missing from the bag, such as this flag and the two colours below, come out as the
    // defaults.
    EXPECT_FALSE(back.IsVisited());
    EXPECT_EQ(back.Color(), static_cast<int32_t>(0x80000012u));
    EXPECT_EQ(back.HoverColor(), 0xFF0000);
    EXPECT_EQ(back.VisitedColor(), 0x123456);
    EXPECT_EQ(back.Font()->Name(), "Liberation Serif");
    EXPECT_EQ(back.Font()->Size(), 12.0);
    // The font read is listened to like any other.
    back.Font()->setUnderline(true);
    EXPECT_EQ(changes, QStringList{"Font.Underline"});

    CHyperlink defaults;
    // With an empty bag the font comes from the ambient font passed in.
    defaults.ReadFromBag(forms::PropertyBag(), "Header", ambient);
    EXPECT_EQ(defaults.Font()->Name(), "Liberation Sans");
    EXPECT_EQ(defaults.Color(), static_cast<int32_t>(0x80000012u));
}
