#pragma once
// The legend's items and their collection. A CLegendItem is a check box
// state, a symbol, a title and a subtitle (links), classes that can be
// expanded below the title, selection and movability flags, host tags, and
// the rectangles the control's painter stores on it so that the mouse
// handling can tell what was hit. CLegendItems keeps the items in order
// (from 1, optional keys) and reports every change: added, removed,
// cleared, moved, and the redraw of one item whenever anything inside it
// changed.
//
// Hold a collection in std::shared_ptr (std::make_shared): its items reach
// it through a weak link, which reads as nothing once it has gone.
#include "map/legend/Styles.h"

#include <array>

namespace ovnlgnd {

class CLegendItems;

// Area codes of an item, as the painter stores them and the hit test
// reports them (tested in this order).
enum ItemArea : int32_t {
    areaNone = 0,
    areaCheckBox = 1,
    areaSymbol = 2,
    areaTitle = 3,
    areaSubTitle = 4,
    areaExpander = 5,
    areaClasses = 6,
};

class CLegendItem : public virtual com::Object, public HostTags {
public:
    CLegendItem();
    ~CLegendItem() override;
    std::vector<com::Guid> interfaceIds() const override;

    const std::shared_ptr<CSymbol>& Symbol() const { return symbol_.get(); }
    // Replaces the symbol and listens to it; no redraw request.
    void setSymbol(std::shared_ptr<CSymbol> symbol);
    // Asks the collection for a redraw of this item.
    void Refresh();
    QString Key() const { return key_; }
    // Stores the key while the current one is empty, else fails with
    // alErrorKeySetOnce (also for the same value). In a collection the item
    // is found by it from then on; a key another item holds fails with 457.
    void setKey(const QString& key);
    const std::shared_ptr<CClasses>& Classes() const { return classes_.get(); }
    void setClasses(std::shared_ptr<CClasses> classes);
    bool Movable() const { return movable_; }
    void setMovable(bool on) { movable_ = on; }
    bool Selected() const { return selected_; }
    void setSelected(bool on) { selected_ = on; }
    bool Selectable() const { return selectable_; }
    void setSelectable(bool on);
    const std::shared_ptr<CHyperlink>& Title() const { return title_.get(); }
    void setTitle(std::shared_ptr<CHyperlink> title);
    const std::shared_ptr<CHyperlink>& SubTitle() const { return subTitle_.get(); }
    void setSubTitle(std::shared_ptr<CHyperlink> subTitle);
    bool Checked() const { return checked_; }
    void setChecked(bool on);
    bool Expanded() const { return expanded_; }
    void setExpanded(bool on);
    // True when the item has one class or more.
    bool Expandable() const;

    // Used by the collection and the control.
    int32_t ItemIndex() const { return itemIndex_; }
    void setItemIndex(int32_t index) { itemIndex_ = index; }
    void SetParent(std::weak_ptr<CLegendItems> parent) { parent_ = std::move(parent); }
    std::shared_ptr<CLegendItems> Parent() const { return parent_.lock(); }
    // Areas 1 to 6 (ItemArea); other codes are ignored (set) or all zero (get).
    void SetArea(int32_t area, const Rect& rect);
    Rect GetArea(int32_t area) const;
    // The first area (in code order) whose rectangle holds the point, edges
    // inside; 0 for none.
    int32_t HitTest(int32_t x, int32_t y) const;

private:
    void requestRedraw();

    bool selectable_ = true;
    bool selected_ = false;
    bool expanded_ = false;
    bool movable_ = true;
    bool checked_ = false;
    int32_t itemIndex_ = 0;
    QString key_;
    std::weak_ptr<CLegendItems> parent_;
    std::array<Rect, 6> areas_{};
    Listened<CSymbol> symbol_;
    Listened<CClasses> classes_;
    Listened<CHyperlink> subTitle_;
    Listened<CHyperlink> title_;
};

// The first of an item's classes (in their order) that a point hits: its
// index and the part hit (1 symbol, 2 label); {0, 0} when none is hit.
struct ClassHit {
    int16_t index = 0;
    int32_t part = 0;
};
ClassHit classHit(const CLegendItem& item, int32_t x, int32_t y);

class CLegendItems : public virtual com::Object, public std::enable_shared_from_this<CLegendItems> {
public:
    std::vector<com::Guid> interfaceIds() const override;

    // Adds an item with that title (a blank title fails with
    // alErrorNoTitle) under the key when it is not empty (457 for a key in
    // use), before `before` (a position or key) when given, else after
    // `after` when given, else at the end. The item's index is the count
    // after adding (the 32768th item overflows, error 6), whatever its
    // place; it never changes afterwards. Raises Added(index, key).
    std::shared_ptr<CLegendItem> Add(const QString& title, const QString& sKey = {},
                                     const vb::Variant& before = {}, const vb::Variant& after = {});
    // By position from 1 (9 outside) or by key (5 when absent).
    std::shared_ptr<CLegendItem> Item(const vb::Variant& indexOrKey) const;
    int32_t Count() const { return collection_.Count(); }
    // Takes the item out (errors as Item) and raises Removed(vKey).
    void Remove(const vb::Variant& indexOrKey);
    auto begin() const { return collection_.begin(); }
    auto end() const { return collection_.end(); }
    // Moves an item so that it stands at ToIndex; false (and no event) for
    // positions outside 1..Count or equal ones. Raises MovedTo.
    bool MoveTo(int32_t fromIndex, int32_t toIndex);
    // Index 2..Count to the top; raises MovedToTop.
    bool MoveToTop(int32_t index);
    // Index 1..Count to the bottom (the last one stays); raises MovedToBottom.
    bool MoveToBottom(int32_t index);
    // Empties the collection; raises Cleared.
    void Clear();

    // The position (1-based) of the item now; 0 when it is not here.
    int32_t PositionOf(const CLegendItem& item) const { return positionIn(collection_, &item); }

    // Asked by an item for a redraw: NeedRedraw with the item's index (not
    // while Add runs), then RedrawAt with its position now.
    void RequestRedraw(const CLegendItem& item);
    void rekey(const CLegendItem& item, const QString& key) { rekeyIn(collection_, &item, key); }

    vb::Event<int16_t, const QString&> Added;
    vb::Event<const vb::Variant&> Removed;
    vb::Event<> Cleared;
    vb::Event<int32_t, int32_t> MovedTo;
    vb::Event<int32_t> MovedToTop;
    vb::Event<int32_t> MovedToBottom;
    vb::Event<int16_t> NeedRedraw;
    // For the control: the position of an item that needs painting again.
    vb::Event<int32_t> RedrawAt;

private:
    // Puts a taken-out item back at a position (1..Count + 1) under a key.
    void insertAt(std::shared_ptr<CLegendItem> item, const QString& key, int32_t position);
    // Takes the item at `from` out and puts it in at `position` (counted
    // without it) under its key; on failure it goes back and the answer is false.
    bool relocate(int32_t from, int32_t position);

    bool adding_ = false;
    vb::Collection<std::shared_ptr<CLegendItem>> collection_;
};

} // namespace ovnlgnd
