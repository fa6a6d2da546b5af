#pragma once
// The runtime's keyed collection: items numbered from 1 in order, each with
// an optional text key compared without regard to letter case.
//
// - Add with a key that is already present raises 457 and leaves the
//   collection unchanged.
// - Item/Remove/Exists by a key that is not present: Item and Remove raise 5,
//   Exists answers false.
// - Item/Remove by a position outside 1..Count raise 9.
// - An empty key means "no key" (such an item is reachable by position only).
//
// Keys are compared after Unicode case folding.
#include "vb/Error.h"
#include "vb/Variant.h"

#include <QHash>
#include <QString>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace vb {

template <class T>
class Collection {
public:
    using value_type = T;

    int Count() const { return static_cast<int>(items_.size()); }

    // Appends.
    void Add(T item, const QString& key = QString())
    {
        insertAt(items_.size(), std::move(item), key);
    }
    // Inserts before the item at position `before` (1..Count).
    void AddBefore(T item, const QString& key, int before)
    {
        checkIndex(before);
        insertAt(static_cast<std::size_t>(before - 1), std::move(item), key);
    }
    void AddBefore(T item, const QString& key, const QString& beforeKey)
    {
        const std::size_t at = positionOf(beforeKey);
        insertAt(at, std::move(item), key);
    }
    // Inserts after the item at position `after` (1..Count).
    void AddAfter(T item, const QString& key, int after)
    {
        checkIndex(after);
        insertAt(static_cast<std::size_t>(after), std::move(item), key);
    }
    void AddAfter(T item, const QString& key, const QString& afterKey)
    {
        const std::size_t at = positionOf(afterKey) + 1;
        insertAt(at, std::move(item), key);
    }

    // Item(index) 1-based: 9 outside 1..Count.
    T& Item(int index)
    {
        checkIndex(index);
        return items_[static_cast<std::size_t>(index - 1)].value;
    }
    const T& Item(int index) const
    {
        checkIndex(index);
        return items_[static_cast<std::size_t>(index - 1)].value;
    }
    // Item(key): 5 when the key is not present.
    T& Item(const QString& key) { return items_[positionOf(key)].value; }
    const T& Item(const QString& key) const { return items_[positionOf(key)].value; }
    // Item by a Variant as the runtime allowed: a text is a key, a number an
    // index (rounded as CLng).
    T& ItemOf(const Variant& indexOrKey)
    {
        if (indexOrKey.isString())
            return Item(indexOrKey.toString());
        return Item(static_cast<int>(indexOrKey.toLong()));
    }
    T& Item(const char* key) { return Item(QString::fromUtf8(key)); }
    const T& Item(const char* key) const { return Item(QString::fromUtf8(key)); }
    void Remove(const char* key) { Remove(QString::fromUtf8(key)); }
    T& operator[](int index) { return Item(index); }
    const T& operator[](int index) const { return Item(index); }
    T& operator[](const QString& key) { return Item(key); }
    const T& operator[](const QString& key) const { return Item(key); }

    void Remove(int index)
    {
        checkIndex(index);
        eraseAt(static_cast<std::size_t>(index - 1));
    }
    void Remove(const QString& key) { eraseAt(positionOf(key)); }

    bool Exists(const QString& key) const { return !key.isEmpty() && index_.contains(fold(key)); }
    // Position (1-based) of the key, or 0.
    int IndexOf(const QString& key) const
    {
        if (key.isEmpty())
            return 0;
        auto it = index_.constFind(fold(key));
        return it == index_.constEnd() ? 0 : static_cast<int>(*it) + 1;
    }
    // The key the item at `index` was added with ("" for none).
    const QString& KeyAt(int index) const
    {
        checkIndex(index);
        return items_[static_cast<std::size_t>(index - 1)].key;
    }
    // Looks up without raising.
    T* find(const QString& key)
    {
        const int i = IndexOf(key);
        return i ? &items_[static_cast<std::size_t>(i - 1)].value : nullptr;
    }
    const T* find(const QString& key) const
    {
        const int i = IndexOf(key);
        return i ? &items_[static_cast<std::size_t>(i - 1)].value : nullptr;
    }

    void Clear()
    {
        items_.clear();
        index_.clear();
    }
    bool isEmpty() const { return items_.empty(); }

    // Iteration over the values in order (for each).
    template <class It, class V>
    class Iter {
    public:
        using difference_type = std::ptrdiff_t;
        using value_type = std::remove_const_t<V>;
        Iter() = default;
        explicit Iter(It it) : it_(it) {}
        V& operator*() const { return it_->value; }
        V* operator->() const { return &it_->value; }
        Iter& operator++() { ++it_; return *this; }
        Iter operator++(int) { Iter t = *this; ++it_; return t; }
        bool operator==(const Iter& o) const { return it_ == o.it_; }

    private:
        It it_{};
    };

private:
    struct Entry {
        T value;
        QString key;
    };
    using Items = std::vector<Entry>;

public:
    using Iterator = Iter<typename Items::iterator, T>;
    using ConstIterator = Iter<typename Items::const_iterator, const T>;
    Iterator begin() { return Iterator(items_.begin()); }
    Iterator end() { return Iterator(items_.end()); }
    ConstIterator begin() const { return ConstIterator(items_.begin()); }
    ConstIterator end() const { return ConstIterator(items_.end()); }

private:
    static QString fold(const QString& key) { return key.toCaseFolded(); }

    void checkIndex(int index) const
    {
        if (index < 1 || index > Count())
            raise(err::SubscriptOutOfRange);
    }
    std::size_t positionOf(const QString& key) const
    {
        if (!key.isEmpty()) {
            auto it = index_.constFind(fold(key));
            if (it != index_.constEnd())
                return *it;
        }
        raise(err::InvalidProcedureCall);
    }
    void insertAt(std::size_t at, T&& item, const QString& key)
    {
        QString folded;
        if (!key.isEmpty()) {
            folded = fold(key);
            if (index_.contains(folded))
                raise(err::KeyAlreadyAssociated);
        }
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), Entry{std::move(item), key});
        if (at + 1 < items_.size())
            reindexFrom(at + 1);
        if (!folded.isEmpty())
            index_.insert(folded, at);
    }
    void eraseAt(std::size_t at)
    {
        if (!items_[at].key.isEmpty())
            index_.remove(fold(items_[at].key));
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
        reindexFrom(at);
    }
    void reindexFrom(std::size_t from)
    {
        for (std::size_t i = from; i < items_.size(); ++i)
            if (!items_[i].key.isEmpty())
                index_[fold(items_[i].key)] = i;
    }

    Items items_;
    QHash<QString, std::size_t> index_;
};

// A collection of Variants, the runtime's plain Collection.
using VariantCollection = Collection<Variant>;

} // namespace vb
