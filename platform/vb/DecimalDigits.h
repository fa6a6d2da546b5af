#pragma once
// Internal to the runtime layer: the decimal digits of a double, shared by the
// number-to-text conversions and Format.
#include <QByteArray>

namespace vb::detail {

// The value's first `significant` decimal digits (correctly rounded) without
// sign or point, and the decimal exponent of the first digit. The value must
// be finite and non-zero.
void decimalDigits(double value, int significant, bool& negative, QByteArray& digits, int& exponent);

// Keeps the first `keep` digits of `digits` (padding with zeros), rounding
// half away from zero on the next one. A carry past the first digit puts a
// '1' in front and returns true.
bool keepRounded(const QByteArray& digits, int keep, QByteArray& kept);

} // namespace vb::detail
