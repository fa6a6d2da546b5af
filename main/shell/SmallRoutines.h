#pragma once
// Free routines used all over the main program: a key test on keyed
// collections, label and padding routines, an array bound that does not
// fail, a table test and the spreadsheet's signal test. None keeps state or
// shows a message.
#include "vb/Array.h"
#include "vb/Collection.h"
#include "vb/Variant.h"

#include <QString>

#include <cstdint>
#include <type_traits>

namespace dao {
class Database;
}

// True when the collection has an item for the key that reads as text.
bool KeyExistsInCollection(const QString& key, const vb::Collection<vb::Variant>& collection);
// For collections of other items: texts and numbers read as text, so the key
// only has to be present; an object item never reads as text.
template <class T>
bool KeyExistsInCollection(const QString& key, const vb::Collection<T>& collection)
{
    if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, QString>)
        return collection.Exists(key);
    else
        return false;
}

// Trimmed, cut to 20 characters, trimmed at the end again.
QString ShortLabel(const QString& text);
// The signal test: a condition of a two-character operator ("< ", " <",
// "<=", "> ", " >", ">=", "= ", " =", "!=", "<>") and a number.
bool TestSignalValue(const vb::Variant& value, const vb::Variant& condition);
// PadLeft(20, first) + " (" + second + ")".
QString LabelWithValue(const QString& first, const QString& second);
// The upper bound of a 0-based array, -1 when it has no elements.
template <class Array>
int32_t ArrayUpperBound(const Array& array)
{
    return static_cast<int32_t>(array.size()) - 1;
}
// The upper bound of an array with its own bounds, -1 when it was never
// dimensioned.
template <class T>
int32_t ArrayUpperBound(const vb::Array<T>& array)
{
    return array.isDimensioned() ? array.UBound() : -1;
}
// The text left-aligned in a field of `width`, cut on the right.
QString PadLeft(int16_t width, const QString& text);
// The text right-aligned in a field of `width`, cut on the left.
QString PadRight(int16_t width, const QString& text);
// Whether the database has a table of that name (as the engine matches
// names); false on any failure.
bool TableExists(dao::Database& database, const QString& name);
