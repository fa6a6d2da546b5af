// The legend's items and their collection: adding, removing, moving and
// clearing with their events and indices, keys, errors, and the redraw
// requests that every change inside an item ends in.
#include "LegendTestSupport.h"

#include "map/legend/LegendItems.h"

#include "com/ClassRegistry.h"

#include <gtest/gtest.h>

using namespace ovnlgnd;
using namespace legend_test;

namespace {

// Lists the titles by position in the collection, which after inserts and moves can differ from
// the order of ItemIndex.
QStringList titles(const CLegendItems& items)
{
    QStringList out;
    for (const auto& item : items) out << item->Title()->Text();
    return out;
}

// The events of a collection, as text.
struct EventLog {
    QStringList lines;
    // The handlers keep a pointer to this log and are not disconnected, so the log must stay where
    // it is, uncopied, for as long as the collection raises events.
    explicit EventLog(CLegendItems& items)
    {
        items.Added.connect([this](int16_t i, const QString& k) { lines << QStringLiteral("Added %1 %2").arg(i).arg(k); });
        // The event carries what the caller passed to Remove, a key or a position, so the text
        // reads "Removed b" or "Removed 1".
        items.Removed.connect([this](const vb::Variant& k) { lines << "Removed " + k.toString(); });
        items.Cleared.connect([this] { lines << "Cleared"; });
        items.MovedTo.connect([this](int32_t f, int32_t t) { lines << QStringLiteral("MovedTo %1 %2").arg(f).arg(t); });
        items.MovedToTop.connect([this](int32_t i) { lines << QStringLiteral("MovedToTop %1").arg(i); });
        items.MovedToBottom.connect([this](int32_t i) { lines << QStringLiteral("MovedToBottom %1").arg(i); });
        items.NeedRedraw.connect([this](int16_t i) { lines << QStringLiteral("NeedRedraw %1").arg(i); });
    }
    // Empties the log, so each expectation covers only the events since the previous call.
    QStringList take()
    {
        QStringList out = lines;
        lines.clear();
        return out;
    }
};

// Titles A, B and C get the indices 1, 2 and 3, and the keys, when wanted, are the same letters in
// lower case. Tests derive the expected index from the title.
std::shared_ptr<CLegendItems> abc(bool keyed = false)
{
    auto items = std::make_shared<CLegendItems>();
    for (const char* t : {"A", "B", "C"}) items->Add(QString::fromLatin1(t), keyed ? QString::fromLatin1(t).toLower() : QString());
    return items;
}

} // namespace

TEST(LegendItems, AddGivesTheCountAsIndexWhereverTheItemGoes)
{
    auto items = std::make_shared<CLegendItems>();
    EventLog log(*items);
    items->Add("A");
    items->Add("B", "b");
    items->Add("C");
    // The third argument is the place to insert before, so D goes to the front; its index is still
    // 4, the count after adding.
    auto d = items->Add("D", "d", 1);
    EXPECT_EQ(titles(*items), (QStringList{"D", "A", "B", "C"}));
    EXPECT_EQ(d->ItemIndex(), 4);
    EXPECT_EQ(d->Key(), "d");
    // No redraw while adding, even though the title is set after insertion.
    EXPECT_EQ(log.take(), (QStringList{"Added 1 ", "Added 2 b", "Added 3 ", "Added 4 d"}));
    // The fourth argument is the place to insert after, given here as a key: E follows B.
    auto e = items->Add("E", {}, {}, QStringLiteral("b"));
    EXPECT_EQ(titles(*items), (QStringList{"D", "A", "B", "E", "C"}));
    EXPECT_EQ(e->ItemIndex(), 5);
    // Before wins over After.
    items->Add("F", {}, 2, 1);
    EXPECT_EQ(items->Item(2)->Title()->Text(), "F");
    // Added as "b" and found as "B": keys are compared without regard to case.
    EXPECT_EQ(items->Item(QStringLiteral("B"))->Title()->Text(), "B");
    // D now stands at position 1 and keeps the index 4 from when it was added.
    EXPECT_EQ(items->Item(vb::Variant(QStringLiteral("D")))->ItemIndex(), 4);
}

TEST(LegendItems, AddRefusesBlankTitlesAndRepeatedKeysAndAddsNothing)
{
    auto items = std::make_shared<CLegendItems>();
    EventLog log(*items);
    auto a = items->Add("A", "k");
    // Blanks alone count as an empty title here, whereas the label text of a class accepts them.
    const Raised blank = raisedBy([&] { items->Add("   "); });
    // The number does not fit a positive 32-bit signed value, so it is compared as the negative
    // one with the same bits, -2147221503.
    EXPECT_EQ(blank.number, static_cast<int32_t>(0x80040001u));
    EXPECT_EQ(blank.source, "OrvanaActiveLegend2");
    EXPECT_EQ(blank.description, "OrvanaActiveLegend2::Add item\r\nTitle can't be an empty string.");
    EXPECT_EQ(errorOf([&] { items->Add("B", "K"); }), vb::err::KeyAlreadyAssociated);
    EXPECT_EQ(items->Count(), 1);
    // Drops the event of the successful first add, so that only the redraw is left to check.
    log.take();
    // A failed add leaves the adding state: a later change still redraws.
    a->Title()->setText("A2");
    EXPECT_EQ(log.take(), QStringList{"NeedRedraw 1"});
    // The two ways of asking fail differently: a position outside the collection is a subscript
    // error, an absent key an invalid call.
    EXPECT_EQ(errorOf([&] { items->Item(5); }), vb::err::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { items->Item(QStringLiteral("x")); }), vb::err::InvalidProcedureCall);
}

TEST(LegendItems, MovesAnswerFalseForWhatTheyCannotDoAndKeepEveryIndex)
{
    struct Case {
        const char* what;
        std::function<bool(CLegendItems&)> move;
        bool answer;
        QStringList order;
        QString event;
    };
    // In MoveTo 1 3, A is taken out, B and C close up, and A ends at position 3. The ends are not
    // treated alike: moving the first item to the top answers false without an event, moving the
    // last to the bottom answers true and raises one although the order stays.
    const Case cases[] = {
        {"MoveTo 1 3", [](CLegendItems& i) { return i.MoveTo(1, 3); }, true, {"B", "C", "A"}, "MovedTo 1 3"},
        {"MoveTo 3 1", [](CLegendItems& i) { return i.MoveTo(3, 1); }, true, {"C", "A", "B"}, "MovedTo 3 1"},
        {"MoveTo 1 2", [](CLegendItems& i) { return i.MoveTo(1, 2); }, true, {"B", "A", "C"}, "MovedTo 1 2"},
        {"MoveTo 2 2", [](CLegendItems& i) { return i.MoveTo(2, 2); }, false, {"A", "B", "C"}, {}},
        {"MoveTo 0 1", [](CLegendItems& i) { return i.MoveTo(0, 1); }, false, {"A", "B", "C"}, {}},
        {"MoveTo 1 4", [](CLegendItems& i) { return i.MoveTo(1, 4); }, false, {"A", "B", "C"}, {}},
        {"MoveToTop 1", [](CLegendItems& i) { return i.MoveToTop(1); }, false, {"A", "B", "C"}, {}},
        {"MoveToTop 3", [](CLegendItems& i) { return i.MoveToTop(3); }, true, {"C", "A", "B"}, "MovedToTop 3"},
        {"MoveToBottom 1", [](CLegendItems& i) { return i.MoveToBottom(1); }, true, {"B", "C", "A"}, "MovedToBottom 1"},
        {"MoveToBottom 3", [](CLegendItems& i) { return i.MoveToBottom(3); }, true, {"A", "B", "C"}, "MovedToBottom 3"},
        {"MoveToBottom 0", [](CLegendItems& i) { return i.MoveToBottom(0); }, false, {"A", "B", "C"}, {}},
    };
    // Each case runs without and with keys, because an item that changes place has to keep its
    // key, and one without a key has to be movable as well.
    for (const bool keyed : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (keyed ? " keyed" : ""));
            auto items = abc(keyed);
            EventLog log(*items);
            EXPECT_EQ(c.move(*items), c.answer);
            EXPECT_EQ(titles(*items), c.order);
            EXPECT_EQ(log.take(), c.event.isEmpty() ? QStringList() : QStringList{c.event});
            // Keys travel with their items; indices never change.
            for (const auto& item : *items) {
                // The index follows from the title: 'A' - 'A' + 1 is 1, and C gives 3, wherever
                // the item now stands.
                EXPECT_EQ(item->ItemIndex(), item->Title()->Text().at(0).unicode() - 'A' + 1);
                if (keyed) {
                    EXPECT_EQ(items->Item(item->Key()), item);
                }
            }
        }
}

TEST(LegendItems, RemoveAndClearRaiseTheirEventsAndLetGoOfTheItems)
{
    auto items = abc(true);
    EventLog log(*items);
    // A weak pointer, so that the test itself does not keep B alive; the shared pointer returned
    // by Item ends with this statement.
    std::weak_ptr<CLegendItem> b = items->Item(2);
    items->Remove(QStringLiteral("b"));
    EXPECT_TRUE(b.expired());
    // A strong reference this time, so A outlives its removal and can be changed further down.
    auto held = items->Item(1);
    items->Remove(1);
    EXPECT_EQ(titles(*items), QStringList{"C"});
    // Only C is left, so position 3 is outside; the failed call adds no Removed event to the log
    // checked below.
    EXPECT_EQ(errorOf([&] { items->Remove(3); }), vb::err::SubscriptOutOfRange);
    items->Clear();
    EXPECT_EQ(items->Count(), 0);
    EXPECT_EQ(log.take(), (QStringList{"Removed b", "Removed 1", "Cleared"}));
    // An item held elsewhere keeps its index and still asks its old
    // collection for a redraw.
    held->setChecked(true);
    EXPECT_EQ(log.take(), QStringList{"NeedRedraw 1"});
    // The next item again gets the count as its index.
    EXPECT_EQ(items->Add("D")->ItemIndex(), 1);
}

TEST(LegendItems, TheThirtyTwoThousandSeventySeventhItemOverflows)
{
    auto items = std::make_shared<CLegendItems>();
    // The Added event passes the index as int16_t, whose largest value is 32767, so this loop uses
    // up the last index there is.
    for (int i = 0; i < 32767; ++i) items->Add("x");
    EXPECT_EQ(errorOf([&] { items->Add("y"); }), vb::err::Overflow);
    // The item that overflowed is not left in the collection.
    EXPECT_EQ(items->Count(), 32767);
}

TEST(LegendItems, KeysAreSetOnceAndFoundWhenSetLater)
{
    auto items = abc();
    auto b = items->Item(2);
    b->setKey("late");
    // Found by the key it got after it was added.
    EXPECT_EQ(items->Item(QStringLiteral("LATE")), b);
    // Setting a key a second time fails even when it is the same key.
    const Raised again = raisedBy([&] { b->setKey("late"); });
    EXPECT_EQ(again.number, static_cast<int32_t>(0x80040003u));
    EXPECT_EQ(again.description, "OrvanaActiveLegend2::Key can be set only once.");
    // A key another item holds is refused; the item keeps no key.
    auto c = items->Item(3);
    // The key already belongs to B. The refusal must leave C without a key, or the later attempt
    // to give it one would fail as a second setting.
    EXPECT_EQ(errorOf([&] { c->setKey("late"); }), vb::err::KeyAlreadyAssociated);
    EXPECT_EQ(c->Key(), "");
    // An empty key is accepted and leaves the item unkeyed, so the real key can still follow.
    c->setKey("");
    c->setKey("c");
    // Moves C to the front; the keys that were set after adding must survive this, for the moved
    // item and for the others.
    EXPECT_TRUE(items->MoveTo(3, 1));
    EXPECT_EQ(items->Item(QStringLiteral("c")), c);
    EXPECT_EQ(items->Item(QStringLiteral("late")), b);
}

TEST(LegendItems, EveryChangeInsideAnItemIsOneRedrawOfIt)
{
    auto items = abc();
    auto b = items->Item(2);
    EventLog log(*items);
    std::vector<int32_t> positions;
    // RedrawAt reports the item's present position, NeedRedraw the index it was added with; the
    // two differ once an item has moved.
    items->RedrawAt.connect([&](int32_t p) { positions.push_back(p); });
    // Selecting an item and changing whether it can be moved ask for no redraw.
    b->setSelected(true);
    b->setMovable(false);
    EXPECT_TRUE(log.take().isEmpty());
    b->setChecked(true);
    b->setExpanded(true);
    b->setSelectable(false);
    b->Refresh();
    b->Title()->setText("B2");
    b->SubTitle()->Font()->setBold(true);
    b->Symbol()->Fill()->setColor(255);
    b->Classes()->Add("one");
    // The change climbs from the label to its class, from there through the collection of classes
    // to the item, and ends as a redraw request of the legend's items.
    b->Classes()->Item(1)->Label()->setIsVisited(true);
    // Adding a class raises nothing.
    EXPECT_EQ(log.take(), QStringList(8, "NeedRedraw 2"));
    // After a move the host still gets the index the item was added with;
    // the control is told where the item is now.
    positions.clear();
    items->MoveToTop(2);
    // Drops the MovedToTop event.
    log.take();
    b->setChecked(false);
    EXPECT_EQ(log.take(), QStringList{"NeedRedraw 2"});
    // The positions were cleared before the move, so the single entry also shows that the move
    // itself raised no RedrawAt; B is now at 1.
    EXPECT_EQ(positions, std::vector<int32_t>{1});
    // Replaced parts: the old one no longer reaches the item, the new one does.
    auto old = b->Title();
    // Replacing the title raises nothing by itself, which the empty log two lines further on
    // covers together with the change to the old title.
    b->setTitle(std::make_shared<CHyperlink>());
    old->setText("gone");
    EXPECT_TRUE(log.take().isEmpty());
    b->Title()->setText("new");
    EXPECT_EQ(log.take(), QStringList{"NeedRedraw 2"});
}

TEST(LegendItems, ExpandableAreasHitTestAndWeakTags)
{
    auto items = abc();
    auto item = items->Item(1);
    EXPECT_FALSE(item->Expandable());
    // An item becomes expandable by having a class.
    item->Classes()->Add("x");
    EXPECT_TRUE(item->Expandable());
    EXPECT_TRUE(item->Selectable());
    EXPECT_TRUE(item->Movable());

    item->SetArea(areaCheckBox, Rect{4, 4, 17, 17});
    item->SetArea(areaSymbol, Rect{10, 4, 40, 20});
    // 7 is no area code: the rectangle is ignored and reading it back gives zeros.
    item->SetArea(7, Rect{0, 0, 100, 100});
    EXPECT_EQ(item->GetArea(7), Rect{});
    // The point lies in both rectangles, which overlap from x = 10 to 17; the check box goes
    // before the symbol.
    EXPECT_EQ(item->HitTest(12, 10), areaCheckBox);
    EXPECT_EQ(item->HitTest(17, 17), areaCheckBox);
    // The right and bottom edges belong to the area, so its corner still hits and x = 41 does not.
    EXPECT_EQ(item->HitTest(40, 20), areaSymbol);
    EXPECT_EQ(item->HitTest(41, 20), areaNone);

    // A line style serves as an arbitrary object here; a tag can be whatever derives from
    // com::Object.
    auto host = std::make_shared<CLineStyle>();
    item->setTagStObject(host);
    EXPECT_EQ(item->TagStObject(), host);
    // Only the test's own pointer counts, so the weak tag does not hold the object.
    EXPECT_EQ(host.use_count(), 1);
    item->setTagObject(host);
    EXPECT_EQ(host.use_count(), 2);
    // The strong tag has to let go first; otherwise the object would survive the reset below.
    item->setTagObject(nullptr);
    host.reset();
    // The object has gone: the weak tag reads as nothing.
    EXPECT_EQ(item->TagStObject(), nullptr);
    item->setTagStObject(nullptr);
    EXPECT_EQ(item->TagStObject(), nullptr);

    // An item whose collection has ended makes no request.
    std::weak_ptr<CLegendItems> gone = items;
    items.reset();
    // The item is still held here, yet the collection ends: the link from item to collection is
    // weak and forms no cycle.
    EXPECT_TRUE(gone.expired());
    EXPECT_NO_THROW(item->setChecked(true));
    EXPECT_EQ(item->Parent(), nullptr);
}

TEST(LegendItems, ClassesAreCreatableByTheirNames)
{
    auto made = com::createObjectAs<CLegendItems>(QStringLiteral("OrvanaActiveLegend2.CLegendItems"));
    // Stops the test on a null pointer, because the object is dereferenced below.
    ASSERT_NE(made, nullptr);
    // Written in lower case, the name is still found, so class names are matched without regard to
    // case.
    EXPECT_NE(com::createObjectAs<CHyperlink>(QStringLiteral("orvanaactivelegend2.chyperlink")), nullptr);
    EXPECT_TRUE(com::supports(*made, com::guid("{E17CF95F-15BF-4D57-9FC5-A48F68245E9C}")));
}

TEST(LegendHelpers, PointsRectanglesAndHighWords)
{
    EXPECT_TRUE(PointInRect(10, 20, Rect{10, 20, 30, 40}));
    // The right and bottom edges count as inside, so one pixel further, at 31, is the first miss.
    EXPECT_TRUE(PointInRect(30, 40, Rect{10, 20, 30, 40}));
    EXPECT_FALSE(PointInRect(31, 40, Rect{10, 20, 30, 40}));
    // The arguments are left, top, width and height: 4 + 13 gives 17 for right and bottom.
    EXPECT_EQ(MakeRect(4, 4, 13, 13), (Rect{4, 4, 17, 17}));
    // 2147483600 + 100 passes the 32-bit limit of 2147483647, and this raises an error instead of
    // wrapping round.
    EXPECT_EQ(errorOf([] { MakeRect(2147483600, 0, 100, 1); }), vb::err::Overflow);
    EXPECT_EQ(HiWord(0x00050007), 5);
    // The upper 16 bits are read as a signed number, so 0xFFFF is -1 and not 65535.
    EXPECT_EQ(HiWord(static_cast<int32_t>(0xFFFF0005u)), -1);
    EXPECT_EQ(trimBlanks("  Wegen "), "Wegen");
    // Only blanks are trimmed; the tab between them stays.
    EXPECT_EQ(trimBlanks(" \t "), "\t");
}
