#pragma once
// CCollection: the map library's own keyed collection. An ordered list of
// values, each under a unique text key (trimmed of spaces and lower-cased),
// found by key in constant time through an open-addressing hash table, by
// position from 1, with positional or sorted insertion, removal, a sorted
// mode, free-key generation and enumeration. Not visible to hosts.
//
// An Index, Before or After that holds a string is a key; anything else is a
// position (rounded half to even). An invalid QVariant means "not given".
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <vector>

class CCollection {
public:
    CCollection();

    // Shows "yet to be implemented" and changes nothing.
    void SetMemory(const QVariant&, const QVariant&, const QVariant&);
    // Removes everything and returns to the first capacity step; Sorted stays.
    void Clear();
    int32_t Count() const { return ItemCount_; }
    // 457 for a present key unless Replace; 5 for Before and After together
    // or a missing key as Before/After; 9 for a position outside 1..Count.
    void Add(const QVariant& Item, const QString& Key, const QVariant& Before = {}, const QVariant& After = {},
             bool Replace = false);
    // 5 for a missing key, 9 for a bad position.
    QVariant Item(const QVariant& Index) const;
    void Remove(const QVariant& Index, bool IgnoreMissing = false);
    // The values in collection order (a snapshot, rebuilt after changes).
    const std::vector<QVariant>& NewEnum();
    bool Exists(const QVariant& Index) const;
    // Position of the key, or -1.
    int32_t Index(const QString& Key) const;
    // The stored (trimmed, lower-case) key at a position; 9 outside.
    QString Key(int32_t Index) const;
    bool Sorted() const { return IsSorted_; }
    // Switching it on sorts the items (case-insensitively, by locale).
    void setSorted(bool v);
    // The first key prefix + n not in use, n from Start by Step (downward
    // when Downward); "" (or 5 when RaiseIfNone) when the run ends without
    // one. Start receives the n found.
    QVariant FreeKey(int32_t& Start, int32_t Last, int32_t Step, const QString& Prefix, bool Downward,
                     bool RaiseIfNone);
    // All keys in order (a QStringList), or an empty variant when there are none.
    QVariant Keys() const;

    // Internal figures, for tests of the growth steps.
    int32_t Capacity() const { return Capacity_; }
    int32_t TableSize() const { return TableSize_; }

    // The hash of a normalized key.
    static int32_t HashKey(const QString& key);

private:
    struct TCollectionItem {
        int32_t Hash = 0;
        int32_t Slot = 0;
        QString Key;
        QVariant Value;
    };

    static QString normalize(const QString& key);
    // > 0: the table entry holding the key; < 0: minus the free entry where
    // it would go. key and hash are normalized and computed when hash is 0.
    int32_t LookupKey(QString& key, int32_t& hash, bool RaiseIfMissing) const;
    void Resize(int32_t NewCapacity);
    int32_t FindSortedPosition(const QString& key) const;
    void SortItems();
    void ValidateIndex(int32_t index) const;
    int32_t positionOf(const QVariant& v) const; // key or position, validated
    void relinkFrom(int32_t first);

    static constexpr int32_t Steps_[8] = {504, 1001, 2501, 5003, 10005, 25010, 50001, 100001};
    static constexpr int32_t MaxStep_ = 7;
    static constexpr float TableFactor_ = 2.0f;
    int32_t StepIndex_ = 0;
    std::vector<TCollectionItem> Items_;
    int32_t Capacity_ = 0;
    std::vector<int32_t> Table_;
    int32_t TableSize_ = 0;
    int32_t ItemCount_ = 0;
    bool IsSorted_ = false;
    bool snapshotValid_ = false;
    std::vector<QVariant> EnumSnapshot_;
};
