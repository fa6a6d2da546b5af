#pragma once
// The errors the list controls share (toolbar buttons, images, tabs, nodes,
// status bar panels) and their key comparison.
#include "vb/Error.h"

#include <QString>
#include <cstdint>

namespace forms {

inline constexpr int32_t errIndexOutOfBounds = 35600; // "Index out of bounds"
inline constexpr int32_t errElementNotFound = 35601;  // "Element not found"
inline constexpr int32_t errKeyNotUnique = 35602;     // "Key is not unique in collection"

// Keys compare without regard to case; an empty key matches nothing.
inline bool sameKey(const QString& a, const QString& b)
{
    return !b.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

[[noreturn]] inline void raiseIndexOutOfBounds(const QString& where)
{
    vb::raise(errIndexOutOfBounds, where, QStringLiteral("Index out of bounds"));
}
[[noreturn]] inline void raiseElementNotFound(const QString& where)
{
    vb::raise(errElementNotFound, where, QStringLiteral("Element not found"));
}
[[noreturn]] inline void raiseKeyNotUnique(const QString& where)
{
    vb::raise(errKeyNotUnique, where, QStringLiteral("Key is not unique in collection"));
}

} // namespace forms
