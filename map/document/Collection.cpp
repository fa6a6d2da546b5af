/*
 * Keeps items in a dense array counted from 1 and finds them by key through a hash table with
 * linear probing. A nonzero table entry holds an item's position, and that item's Slot holds the
 * number of the entry, so the two must be updated together whenever items move. Lookups by key go
 * through LookupKey, whose negative result names the free entry where the key would go. Changes to
 * the items clear snapshotValid_, which makes NewEnum rebuild its copy on the next call.
 */
#include "map/document/Collection.h"

#include "map/document/MapLib.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <algorithm>
#include <cmath>

namespace {
bool isKey(const QVariant& v) { return v.typeId() == QMetaType::QString; }
} // namespace

CCollection::CCollection() { Clear(); }

void CCollection::SetMemory(const QVariant&, const QVariant&, const QVariant&)
{
    ovnMap::showMessage(QStringLiteral("yet to be implemented"));
}

void CCollection::Clear()
{
    StepIndex_ = 0;
    Capacity_ = Steps_[0];
    // Element 0 stays unused here and in the table, so position 0 can mark a free table entry.
    Items_.assign(static_cast<size_t>(Capacity_) + 1, TCollectionItem{});
    // Setting the lowest bit makes the size odd: capacity 504 gives 1008, then 1009 entries. With
    // about twice as many entries as items, free ones always remain to end a probe.
    TableSize_ = static_cast<int32_t>(std::lround(TableFactor_ * Capacity_)) | 1;
    Table_.assign(static_cast<size_t>(TableSize_) + 1, 0);
    ItemCount_ = 0;
    snapshotValid_ = false;
    EnumSnapshot_.clear();
}

int32_t CCollection::HashKey(const QString& key)
{
    // Keys that differ only after 256 code units share a hash; LookupKey still tells them apart by
    // comparing the whole key.
    const int n = std::min<int>(static_cast<int>(key.size()), 256);
    // Code units from 0x8000 up count as negative, so a one-character key can have a negative
    // hash.
    auto unit = [&](int i) { return static_cast<int32_t>(static_cast<int16_t>(key.at(i).unicode())); };
    // For "ab" this starts at 97 * 11 + 17 = 1084, and the loop then gives 98 * 11 + 1084 * 13 =
    // 15170.
    int32_t h = (n > 0 ? unit(0) : 0) * 11 + 17;
    for (int i = 1; i < n; ++i) {
        const int32_t c = unit(i);
        // Reduces h before the multiplication by 13 below could overflow 32 bits; 164830612 * 13
        // plus the largest character term still fits.
        if (h > 164830612) h = (c * 11 + (h % 1000003)) * 97;
        h = (c * 11 + h * 13) & 0x3FFFFFFF;
    }
    return h;
}

QString CCollection::normalize(const QString& key)
{
    int b = 0, e = static_cast<int>(key.size());
    while (b < e && key.at(b) == QLatin1Char(' ')) ++b;
    while (e > b && key.at(e - 1) == QLatin1Char(' ')) --e;
    // Only the space character is trimmed, so tabs stay, and a key of nothing but spaces becomes
    // the empty key.
    return key.mid(b, e - b).toLower();
}

int32_t CCollection::LookupKey(QString& key, int32_t& hash, bool RaiseIfMissing) const
{
    // A caller that passes the returned key and hash to a second lookup skips this work; a hash
    // that really is 0 is simply computed again.
    if (hash == 0) {
        key = normalize(key);
        hash = HashKey(key);
    }
    // The home entry, kept inside the table for negative hashes too.
    int32_t s = ((hash % TableSize_) + TableSize_) % TableSize_ + 1;
    // The table always has an empty entry, so the probe ends; the bound only
    // guards against a broken invariant.
    for (int32_t probes = 0; probes <= TableSize_; ++probes) {
        const int32_t k = Table_[static_cast<size_t>(s)];
        if (k == 0) {
            if (RaiseIfMissing) vb::raise(vb::err::InvalidProcedureCall);
            // Entries are numbered from 1, so the sign alone tells free from found and 0 is never
            // returned.
            return -s;
        }
        const TCollectionItem& it = Items_[static_cast<size_t>(k)];
        if (it.Hash == hash && it.Key == key) return s;
        if (++s > TableSize_) s = 1;
    }
    vb::raise(vb::err::InternalError);
}

void CCollection::Resize(int32_t NewCapacity)
{
    ++StepIndex_;
    Capacity_ = NewCapacity;
    Items_.resize(static_cast<size_t>(Capacity_) + 1);
    TableSize_ = static_cast<int32_t>(std::lround(TableFactor_ * static_cast<float>(Capacity_))) | 1;
    Table_.assign(static_cast<size_t>(TableSize_) + 1, 0);
    // An item's home entry depends on the table size, so every item is seated again from its
    // stored hash. Keys are unique, so each lookup ends at a free entry and r is negative.
    for (int32_t i = 1; i <= ItemCount_; ++i) {
        TCollectionItem& it = Items_[static_cast<size_t>(i)];
        QString k = it.Key;
        int32_t h = it.Hash;
        const int32_t r = LookupKey(k, h, false);
        it.Slot = -r;
        Table_[static_cast<size_t>(-r)] = i;
    }
}

void CCollection::ValidateIndex(int32_t index) const
{
    if (index < 1 || index > ItemCount_) vb::raise(vb::err::SubscriptOutOfRange);
}

int32_t CCollection::positionOf(const QVariant& v) const
{
    if (isKey(v)) {
        QString k = v.toString();
        int32_t h = 0;
        const int32_t r = LookupKey(k, h, true);
        return Table_[static_cast<size_t>(r)];
    }
    const int32_t p = vb::CLng(v.toDouble());
    ValidateIndex(p);
    return p;
}

// Writes the current positions into the table after items have shifted. It relies on each Slot
// being right already and does no hashing.
void CCollection::relinkFrom(int32_t first)
{
    for (int32_t i = first; i <= ItemCount_; ++i) Table_[static_cast<size_t>(Items_[static_cast<size_t>(i)].Slot)] = i;
}

int32_t CCollection::FindSortedPosition(const QString& key) const
{
    int32_t lo = 1, hi = ItemCount_;
    while (lo <= hi) {
        const int32_t mid = (lo + hi) / 2;
        const int c = QString::compare(Items_[static_cast<size_t>(mid)].Key, key, Qt::CaseSensitive);
        if (c < 0) lo = mid + 1;
        else if (c > 0) hi = mid - 1;
        else return mid;
    }
    return lo;
}

void CCollection::Add(const QVariant& Item, const QString& Key, const QVariant& Before, const QVariant& After,
                      bool Replace)
{
    QString k = Key;
    int32_t h = 0;
    int32_t r = LookupKey(k, h, false);
    int32_t p;
    if (r > 0) {
        if (!Replace) vb::raise(vb::err::KeyAlreadyAssociated);
        // Replacing keeps the item's position, and Before and After are ignored.
        p = Table_[static_cast<size_t>(r)];
    } else {
        if (ItemCount_ == Capacity_) {
            // Capacity goes from 504 to 1001 and on through Steps_; beyond the last step each
            // growth adds another 100001.
            Resize(StepIndex_ < MaxStep_ ? Steps_[StepIndex_ + 1] : Capacity_ + Steps_[MaxStep_]);
            // The table was rebuilt, so the free entry found earlier no longer applies.
            r = LookupKey(k, h, false);
        }
        const int32_t f = -r;
        // In sorted mode the key decides the position, whatever Before or After say.
        if (IsSorted_) {
            p = FindSortedPosition(k);
        } else if (Before.isValid() || After.isValid()) {
            if (Before.isValid() && After.isValid()) vb::raise(vb::err::InvalidProcedureCall);
            const QVariant& where = Before.isValid() ? Before : After;
            if (isKey(where)) {
                QString wk = where.toString();
                int32_t wh = 0;
                const int32_t wr = LookupKey(wk, wh, false);
                if (wr < 0) vb::raise(vb::err::InvalidProcedureCall);
                p = Table_[static_cast<size_t>(wr)];
            } else {
                p = vb::CLng(where.toDouble());
                ValidateIndex(p);
            }
        } else {
            p = ItemCount_ + 1;
        }
        // No item has changed up to here, so an error from Before or After leaves the contents as
        // they were, though the capacity may have grown.
        ++ItemCount_;
        Table_[static_cast<size_t>(f)] = p;
        if (p < ItemCount_) {
            // With three items and p = 2, the count is now 4 and positions 2 and 3 move to 3 and
            // 4, the last one first because the ranges overlap.
            std::move_backward(Items_.begin() + p, Items_.begin() + ItemCount_, Items_.begin() + ItemCount_ + 1);
            Items_[static_cast<size_t>(p)] = TCollectionItem{};
            relinkFrom(p + 1);
        }
        TCollectionItem& it = Items_[static_cast<size_t>(p)];
        it.Hash = h;
        it.Slot = f;
        it.Key = k;
    }
    Items_[static_cast<size_t>(p)].Value = Item;
    snapshotValid_ = false;
}

void CCollection::Remove(const QVariant& Index, bool IgnoreMissing)
{
    int32_t s, p;
    if (isKey(Index)) {
        QString k = Index.toString();
        int32_t h = 0;
        const int32_t r = LookupKey(k, h, false);
        if (r < 0) {
            if (IgnoreMissing) return;
            vb::raise(vb::err::InvalidProcedureCall);
        }
        s = r;
        p = Table_[static_cast<size_t>(s)];
    } else {
        p = vb::CLng(Index.toDouble());
        if (p < 1 || p > ItemCount_) {
            if (IgnoreMissing) return;
            vb::raise(vb::err::SubscriptOutOfRange);
        }
        // Must be read before the item is cleared below, since the repair of the table starts from
        // this entry.
        s = Items_[static_cast<size_t>(p)].Slot;
    }
    Items_[static_cast<size_t>(p)] = TCollectionItem{};
    if (p < ItemCount_) {
        std::move(Items_.begin() + p + 1, Items_.begin() + ItemCount_ + 1, Items_.begin() + p);
        Items_[static_cast<size_t>(ItemCount_)] = TCollectionItem{};
    }
    --ItemCount_;
    // The table must hold the shifted positions before the repair below, which copies them from
    // entry to entry.
    relinkFrom(p);
    // Empty the entry and re-seat the rest of its probe chain.
    Table_[static_cast<size_t>(s)] = 0;
    // A probe stops at the first free entry, so a gap would hide keys behind it. If two keys with
    // home 5 sit in entries 5 and 6, removing the first moves the second from 6 to 5.
    int32_t j = s;
    for (int32_t steps = 0; steps < TableSize_; ++steps) {
        if (++j > TableSize_) j = 1;
        const int32_t k = Table_[static_cast<size_t>(j)];
        if (k == 0) break;
        // Freed before the lookup, which would otherwise find the key in place and return a
        // positive entry.
        Table_[static_cast<size_t>(j)] = 0;
        TCollectionItem& it = Items_[static_cast<size_t>(k)];
        QString key = it.Key;
        int32_t h = it.Hash;
        const int32_t r = LookupKey(key, h, false);
        Table_[static_cast<size_t>(-r)] = k;
        it.Slot = -r;
    }
    snapshotValid_ = false;
}

QVariant CCollection::Item(const QVariant& Index) const
{
    return Items_[static_cast<size_t>(positionOf(Index))].Value;
}

const std::vector<QVariant>& CCollection::NewEnum()
{
    // The result refers to the member itself: Add and Remove leave its contents alone until the
    // next call, while Clear empties it at once.
    if (!snapshotValid_) {
        EnumSnapshot_.clear();
        for (int32_t i = 1; i <= ItemCount_; ++i) EnumSnapshot_.push_back(Items_[static_cast<size_t>(i)].Value);
        snapshotValid_ = true;
    }
    return EnumSnapshot_;
}

bool CCollection::Exists(const QVariant& Index) const
{
    if (isKey(Index)) {
        QString k = Index.toString();
        int32_t h = 0;
        return LookupKey(k, h, false) > 0;
    }
    if (!Index.isValid() || Index.isNull()) return false;
    const double v = Index.toDouble();
    return v >= 1 && v <= ItemCount_;
}

int32_t CCollection::Index(const QString& Key) const
{
    QString k = Key;
    int32_t h = 0;
    const int32_t r = LookupKey(k, h, false);
    return r > 0 ? Table_[static_cast<size_t>(r)] : -1;
}

QString CCollection::Key(int32_t Index) const
{
    ValidateIndex(Index);
    return Items_[static_cast<size_t>(Index)].Key;
}

void CCollection::setSorted(bool v)
{
    // Setting the same value again does not sort again, and switching off keeps the order reached.
    if (v == IsSorted_) return;
    IsSorted_ = v;
    if (v) SortItems();
}

void CCollection::SortItems()
{
    auto greater = [](const QString& a, const QString& b) { return QString::localeAwareCompare(a.toLower(), b.toLower()) > 0; };
    // Shell sort with the gaps 1, 4, 13, 40 and so on. For 10 items h climbs to 13, and the passes
    // then use gaps 4 and 1.
    int32_t h = 1;
    while (h <= ItemCount_) h = 3 * h + 1;
    while (h > 1) {
        h /= 3;
        for (int32_t i = h + 1; i <= ItemCount_; ++i) {
            if (!greater(Items_[static_cast<size_t>(i - h)].Key, Items_[static_cast<size_t>(i)].Key)) continue;
            TCollectionItem held = std::move(Items_[static_cast<size_t>(i)]);
            int32_t j = i;
            while (j > h && greater(Items_[static_cast<size_t>(j - h)].Key, held.Key)) {
                Items_[static_cast<size_t>(j)] = std::move(Items_[static_cast<size_t>(j - h)]);
                j -= h;
            }
            Items_[static_cast<size_t>(j)] = std::move(held);
        }
    }
    // Items carry their Slot along when moved, so only the positions in the table need rewriting.
    relinkFrom(1);
    snapshotValid_ = false;
}

QVariant CCollection::FreeKey(int32_t& Start, int32_t Last, int32_t Step, const QString& Prefix, bool Downward,
                              bool RaiseIfNone)
{
    // With "Layer " as prefix, Start and Step 1, and "layer1" and "layer2" taken, the result is
    // "layer3" and Start becomes 3.
    const QString prefix = normalize(Prefix);
    // The sign of Step is dropped because Downward sets the direction; 64 bits also hold the
    // absolute value of INT32_MIN.
    const int64_t step = std::llabs(static_cast<int64_t>(Step));
    // A Last that already lies behind Start in the chosen direction sets no limit.
    const bool bounded = Downward ? Start >= Last : Start <= Last;
    // Each taken candidate is a different key, so at most Count + 1
    // candidates are tried; a step of 0 tries Start only.
    const int64_t maxTries = step == 0 ? 1 : int64_t(ItemCount_) + 1;
    int64_t n = Start;
    for (int64_t tries = 0; tries < maxTries; ++tries) {
        if (bounded && (Downward ? n < Last : n > Last)) break;
        if (n < INT32_MIN || n > INT32_MAX) break;
        QString k = prefix + QString::number(n);
        int32_t h = 0;
        if (LookupKey(k, h, false) < 0) {
            Start = static_cast<int32_t>(n);
            return k;
        }
        n += Downward ? -step : step;
    }
    if (RaiseIfNone) vb::raise(vb::err::InvalidProcedureCall);
    return QString();
}

QVariant CCollection::Keys() const
{
    if (ItemCount_ == 0) return QVariant();
    QStringList keys;
    for (int32_t i = 1; i <= ItemCount_; ++i) keys << Items_[static_cast<size_t>(i)].Key;
    return keys;
}
