#pragma once
// COrder: a keyed list of 32-bit numbers (positions of the caller's own
// items) in the order they were added, keys compared without regard to case.
// Every operation reports failure through its result; none raises.
#include "com/Object.h"
#include "vb/Collection.h"

#include <QString>
#include <cstdint>

class COrder : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{747D7FC2-A11E-11D4-932D-00600895A623}");
    static constexpr com::Guid IID = com::guid("{28B2A95B-4B64-449E-84CB-11DA35EC577E}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    // Removes the entry at position Index (from 1); false when there is none.
    bool RemoveItemByIndex(int32_t Index);
    // The value at position Index; -1 when there is none.
    int32_t GetItemByIndex(int32_t Index) const;
    // True with the key's value in newIndex when the key is filed; otherwise
    // false and newIndex keeps what it held.
    bool ItemInList(const QString& ItemKey, int32_t& newIndex) const;
    // Appends Index under the key; false when the key is already filed (or
    // empty: an entry must be reachable by its key).
    bool AddToList(int32_t Index, const QString& ItemKey);
    int32_t Count() const { return list_.Count(); }
    void Clear() { list_.Clear(); }
    // True exactly when the key was already filed; newIndex receives the
    // key's value, or the value it would have had. Index >= 1 files the key
    // when it is new; Index <= 0 only looks it up.
    bool ItemOfList(int32_t Index, const QString& ItemKey, int32_t& newIndex);

private:
    vb::Collection<int32_t> list_;
};
