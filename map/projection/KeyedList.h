#pragma once
// The keyed collection behind the library's collections: items in insertion
// order at positions 1 to Count, each optionally under a text key that is
// unique without regard to case. A repeated key raises 457, an unknown key 5,
// a position outside 1 to Count 9, no object 91; a failing call changes
// nothing.
#include "vb/Error.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ovnproj {

template <class T>
class KeyedList {
public:
    using Ptr = std::shared_ptr<T>;

    void add(Ptr item, const QString& key = {})
    {
        // Every reader of an item dereferences it, so an empty reference is
        // refused here instead of failing later.
        if (!item) vb::raise(vb::err::ObjectVariableNotSet);
        if (!key.isEmpty() && find(key) >= 0) vb::raise(vb::err::KeyAlreadyAssociated);
        items_.push_back({key, std::move(item)});
    }
    Ptr item(int32_t position) const { return items_[index(position)].second; }
    Ptr item(const QString& key) const { return items_[indexOfKey(key)].second; }
    // The key of the item at a position (empty when it has none).
    const QString& key(int32_t position) const { return items_[index(position)].first; }
    int32_t count() const { return static_cast<int32_t>(items_.size()); }
    void remove(int32_t position) { items_.erase(items_.begin() + index(position)); }
    void remove(const QString& key) { items_.erase(items_.begin() + indexOfKey(key)); }

    // The items in collection order (what an enumeration visits).
    std::vector<Ptr> items() const
    {
        std::vector<Ptr> out;
        out.reserve(items_.size());
        for (const auto& e : items_) out.push_back(e.second);
        return out;
    }

private:
    std::size_t index(int32_t position) const
    {
        if (position < 1 || position > count()) vb::raise(vb::err::SubscriptOutOfRange);
        return static_cast<std::size_t>(position - 1);
    }
    long find(const QString& key) const
    {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (!items_[i].first.isEmpty() && items_[i].first.compare(key, Qt::CaseInsensitive) == 0)
                return static_cast<long>(i);
        return -1;
    }
    std::size_t indexOfKey(const QString& key) const
    {
        const long i = find(key);
        if (i < 0) vb::raise(vb::err::InvalidProcedureCall);
        return static_cast<std::size_t>(i);
    }

    std::vector<std::pair<QString, Ptr>> items_;
};

} // namespace ovnproj
