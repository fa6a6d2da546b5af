/*
 * Checks positions and keys before touching the collection, so bad input becomes a return value
 * instead of an error.
 */
#include "map/objects/Order.h"

bool COrder::RemoveItemByIndex(int32_t Index)
{
    if (Index < 1 || Index > list_.Count()) return false;
    list_.Remove(Index);
    return true;
}

int32_t COrder::GetItemByIndex(int32_t Index) const
{
    // A stored -1 looks the same as a missing entry, since AddToList accepts any number.
    if (Index < 1 || Index > list_.Count()) return -1;
    return list_.Item(Index);
}

bool COrder::ItemInList(const QString& ItemKey, int32_t& newIndex) const
{
    const int32_t* value = list_.find(ItemKey);
    if (!value) return false;
    newIndex = *value;
    return true;
}

bool COrder::AddToList(int32_t Index, const QString& ItemKey)
{
    if (ItemKey.isEmpty() || list_.Exists(ItemKey)) return false;
    list_.Add(Index, ItemKey);
    return true;
}

bool COrder::ItemOfList(int32_t Index, const QString& ItemKey, int32_t& newIndex)
{
    if (Index >= 1) {
        // Filing "a" with 5 returns false and newIndex 5; filing "a" again with 9 returns true and
        // still gives 5.
        if (AddToList(Index, ItemKey)) {
            newIndex = Index;
            return false;
        }
        if (ItemInList(ItemKey, newIndex)) return true;
        newIndex = Index; // an empty key: not filed, nothing to report
        return false;
    }
    if (ItemInList(ItemKey, newIndex)) return true;
    newIndex = Index;
    return false;
}
