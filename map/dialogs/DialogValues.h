#pragma once
// How the dialogs move values between their boxes and the object they edit:
// numbers shown and read in the user's locale, and a value written only when
// it differs from the object's.
#include "vb/Conversion.h"
#include "vb/Variant.h"

#include <QString>

#include <cstdint>

namespace ovnmdlg {

// A whole number as plain digits, a double in the general number format of
// the user's locale (at most 15 significant digits).
inline QString wholeText(int32_t value) { return QString::number(value); }
inline QString doubleText(double value) { return vb::CStr(value); }

// A box's text as a number in the user's locale, as the user types it (group
// signs where the locale puts them): a double, or a 32-bit whole number
// rounded half to even (13 for no number, 6 beyond the range). A box is
// checked with textIsNumber before it is read.
inline bool textIsNumber(const QString& text) { return vb::IsNumericTyped(text); }
inline double textAsDouble(const QString& text) { return vb::CDblTyped(text); }
inline int32_t textAsLong(const QString& text) { return vb::CLngTyped(text); }

// The boxes that refuse a typed number (not translated): "Valid number
// required." titled "Invalid number", and "Number not within range."
// titled "Invalid range".
void invalidNumber();
void invalidRange();

// Reads the object's value and the window's, and writes the window's when
// the two differ; a write sets `dirty`.
template <class Get, class Set, class Value>
void writeIfChanged(bool& dirty, Get&& get, Set&& set, Value&& value)
{
    const auto v = value();
    if (!(get() == v)) {
        set(v);
        dirty = true;
    }
}

} // namespace ovnmdlg
