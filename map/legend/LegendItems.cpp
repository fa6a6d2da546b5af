/*
 * Implements a legend item and the ordered, keyed collection that holds items by shared pointer. A
 * changed item property or a change reported by one of its parts goes through requestRedraw() to
 * the parent collection, which raises its redraw events unless an Add is still running. The item
 * knows its parent only weakly, so one that outlives the collection simply asks nobody. Reordering
 * takes an item out and inserts it again, and the move event follows only when that worked.
 */
#include "map/legend/LegendItems.h"

#include "map/legend/Identifiers.h"

#include <limits>

namespace ovnlgnd {

// ---- CLegendItem ----------------------------------------------------------------

CLegendItem::CLegendItem()
{
    // The setters are used instead of plain assignment so that each part is tied to
    // requestRedraw() from the start. There is no parent yet, so nothing is raised during
    // construction.
    setSymbol(std::make_shared<CSymbol>());
    setClasses(std::make_shared<CClasses>());
    setSubTitle(std::make_shared<CHyperlink>());
    setTitle(std::make_shared<CHyperlink>());
}

CLegendItem::~CLegendItem() = default;

std::vector<com::Guid> CLegendItem::interfaceIds() const { return {CLegendItemIds.iid}; }

void CLegendItem::requestRedraw()
{
    if (auto parent = parent_.lock()) parent->RequestRedraw(*this);
}

void CLegendItem::Refresh() { requestRedraw(); }

void CLegendItem::setSymbol(std::shared_ptr<CSymbol> symbol)
{
    symbol_.set(std::move(symbol), [this](const QString&) { requestRedraw(); });
}

void CLegendItem::setClasses(std::shared_ptr<CClasses> classes)
{
    classes_.set(std::move(classes), [this](const QString&) { requestRedraw(); });
}

void CLegendItem::setTitle(std::shared_ptr<CHyperlink> title)
{
    title_.set(std::move(title), [this](const QString&) { requestRedraw(); });
}

void CLegendItem::setSubTitle(std::shared_ptr<CHyperlink> subTitle)
{
    subTitle_.set(std::move(subTitle), [this](const QString&) { requestRedraw(); });
}

void CLegendItem::setKey(const QString& key)
{
    if (!key_.isEmpty()) raiseLegendError(alErrorKeySetOnce, QStringLiteral("Key can be set only once."));
    // The collection is told first: if rekey raises, key_ is still empty and a key can be set
    // later.
    if (auto parent = parent_.lock()) parent->rekey(*this, key);
    key_ = key;
}

void CLegendItem::setSelectable(bool on)
{
    selectable_ = on;
    requestRedraw();
}

void CLegendItem::setChecked(bool on)
{
    checked_ = on;
    requestRedraw();
}

void CLegendItem::setExpanded(bool on)
{
    expanded_ = on;
    requestRedraw();
}

bool CLegendItem::Expandable() const { return classes_ && classes_->Count() >= 1; }

void CLegendItem::SetArea(int32_t area, const Rect& rect)
{
    // Areas count from 1, so area 1 is kept in slot 0; a number outside 1 to 6 is ignored without
    // an error.
    if (area >= 1 && area <= 6) areas_[static_cast<std::size_t>(area - 1)] = rect;
}

Rect CLegendItem::GetArea(int32_t area) const
{
    return area >= 1 && area <= 6 ? areas_[static_cast<std::size_t>(area - 1)] : Rect{};
}

int32_t CLegendItem::HitTest(int32_t x, int32_t y) const
{
    // Where areas overlap, the lowest number wins.
    for (int32_t area = 1; area <= 6; ++area)
        if (PointInRect(x, y, areas_[static_cast<std::size_t>(area - 1)])) return area;
    return areaNone;
}

ClassHit classHit(const CLegendItem& item, int32_t x, int32_t y)
{
    const auto& classes = item.Classes();
    // The first class that reports a part wins. Without a class collection the loop ends at once
    // and the default ClassHit is returned.
    for (int32_t i = 1; classes && i <= classes->Count(); ++i)
        if (const int32_t part = classes->Item(i)->HitTest(x, y)) return {static_cast<int16_t>(i), part};
    return {};
}

// ---- CLegendItems ---------------------------------------------------------------

std::vector<com::Guid> CLegendItems::interfaceIds() const { return {CLegendItemsIds.iid}; }

namespace {

// Clears the adding flag however Add ends.
struct AddingScope {
    bool& flag;
    explicit AddingScope(bool& f) : flag(f) { flag = true; }
    ~AddingScope() { flag = false; }
};

} // namespace

std::shared_ptr<CLegendItem> CLegendItems::Add(const QString& title, const QString& sKey, const vb::Variant& before,
                                               const vb::Variant& after)
{
    AddingScope adding(adding_);
    // Indexes are handed out as int16_t, so with 32767 items the next one is refused before
    // anything is inserted.
    if (Count() >= std::numeric_limits<int16_t>::max()) vb::raise(vb::err::Overflow);
    const auto index = static_cast<int16_t>(Count() + 1);
    if (trimBlanks(title).isEmpty())
        raiseLegendError(alErrorNoTitle, QStringLiteral("Add item"), QStringLiteral("Title can't be an empty string."));
    auto item = std::make_shared<CLegendItem>();
    if (!before.isEmpty()) {
        // A string names the neighbour by key, any other value by position. When both `before` and
        // `after` are given, `before` decides.
        if (before.isString()) collection_.AddBefore(item, sKey, before.toString());
        else collection_.AddBefore(item, sKey, static_cast<int>(before.toLong()));
    } else if (!after.isEmpty()) {
        if (after.isString()) collection_.AddAfter(item, sKey, after.toString());
        else collection_.AddAfter(item, sKey, static_cast<int>(after.toLong()));
    } else {
        collection_.Add(item, sKey);
    }
    // The parent must be set before the key, since setKey() reaches the collection through it. The
    // adding flag is still up here and during Added, so redraw requests made meanwhile are
    // dropped.
    item->SetParent(weak_from_this());
    item->setItemIndex(index);
    item->setKey(sKey);
    item->Title()->setText(title);
    Added(index, sKey);
    return item;
}

std::shared_ptr<CLegendItem> CLegendItems::Item(const vb::Variant& indexOrKey) const
{
    return itemOf(collection_, indexOrKey);
}

void CLegendItems::Remove(const vb::Variant& indexOrKey)
{
    removeFrom(collection_, indexOrKey);
    Removed(indexOrKey);
}

void CLegendItems::Clear()
{
    collection_ = {};
    Cleared();
}

void CLegendItems::insertAt(std::shared_ptr<CLegendItem> item, const QString& key, int32_t position)
{
    // A position past the end appends, as there is no item there to insert before.
    if (position <= Count()) collection_.AddBefore(std::move(item), key, position);
    else collection_.Add(std::move(item), key);
}

bool CLegendItems::relocate(int32_t from, int32_t position)
{
    auto item = collection_.Item(from);
    // The key held by the collection is noted apart from the item's own, so that a failed
    // insertion can restore the entry as it was.
    const QString heldKey = collection_.KeyAt(from);
    collection_.Remove(from);
    try {
        insertAt(item, item->Key(), position);
    } catch (const vb::Error&) {
        // A key that cannot be used again: the item goes back where it was.
        insertAt(item, heldKey, from);
        return false;
    }
    return true;
}

// With items A to E, MoveTo(2, 4) takes out B, leaving A C D E, and inserts it before position 4,
// giving A C D B E. MoveTo(4, 2) gives A D B C E. Indexes out of range or equal change nothing and
// give False.
bool CLegendItems::MoveTo(int32_t fromIndex, int32_t toIndex)
{
    if (fromIndex < 1 || fromIndex > Count() || toIndex < 1 || toIndex > Count() || toIndex == fromIndex)
        return false;
    // Counted without the item: before ToIndex when moving up, after the one
    // before it (or at the end) when moving down; either way it ends at ToIndex.
    if (!relocate(fromIndex, toIndex)) return false;
    MovedTo(fromIndex, toIndex);
    return true;
}

bool CLegendItems::MoveToTop(int32_t index)
{
    if (index < 2 || index > Count() || !relocate(index, 1)) return false;
    MovedToTop(index);
    return true;
}

bool CLegendItems::MoveToBottom(int32_t index)
{
    // Count() is read before the item is taken out, so it is one past the end by the time of the
    // insertion, and the item is appended.
    if (index < 1 || index > Count() || !relocate(index, Count())) return false;
    MovedToBottom(index);
    return true;
}

void CLegendItems::RequestRedraw(const CLegendItem& item)
{
    if (adding_) return;
    // NeedRedraw carries the number stored in the item, RedrawAt its present place in the
    // collection; the two can differ once items were inserted before others.
    NeedRedraw(static_cast<int16_t>(item.ItemIndex()));
    RedrawAt(PositionOf(item));
}

} // namespace ovnlgnd
