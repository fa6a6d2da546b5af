#pragma once
// Internal to the runtime layer: the decimal digits of a double, shared by the
// number-to-text conversions and Format.
#include <QByteArray>

namespace vb::detail {

// The value's first `significant` decimal digits (correctly rounded) without
// sign or point, and the decimal exponent of the first digit. The value must
// be finite and non-zero.
void decimalDigits(double value, int significant, bool& negative, QByteArray& digits, int& exponent);

// Reads a decimal number with '.' as its point ("-12.5", "1E+300", ".5",
// "3."), whatever the C library's locale. False when the text is not one
// whole number or its value is too large for a double; a value too small
// becomes zero.
bool parseDecimal(const QByteArray& text, double& result);

// Keeps the first `keep` digits of `digits` (padding with zeros), rounding
// half away from zero on the next one. A carry past the first digit puts a
// '1' in front and returns true.
bool keepRounded(const QByteArray& digits, int keep, QByteArray& kept);

} // namespace vb::detail
