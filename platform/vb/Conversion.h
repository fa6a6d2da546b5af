#pragma once
// Number conversion and formatting with the runtime's rules.
//
// Two families:
// - Val and Str use the fixed '.' decimal point, whatever the locale.
// - CStr, CDbl, CSng, IsNumeric and Format follow the user's locale
//   (vb::locale(), see Locale.h); the ...Typed forms read what the user
//   typed in it, with the group separators where the locale writes them.
//
// CInt/CLng/CByte round half to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2) and
// raise 6 (Overflow) outside their range; a text argument is first converted
// with CDbl (13 when it is no number).
#include "vb/Variant.h"

#include <QString>
#include <cstdint>

namespace vb {

// ---- fixed-point-decimal forms -------------------------------------------

// Val: the number at the start of the text. Blanks, tabs and line feeds are
// dropped everywhere ("1 2 3" -> 123); a sign, digits, one '.', an exponent
// with E or D; "&H" hexadecimal and "&O" (or "&") octal prefixes (four digits
// or fewer are a 16-bit Integer, so "&HFFFF" is -1). No number -> 0.
double Val(const QString& text);

// Str: a number as text with '.' as decimal point, a leading blank for a
// number that is not negative and no leading zero before the point
// (Str(0.5) = " .5", Str(-3) = "-3"). Single values get 7 significant digits,
// Double values 15.
QString Str(double value);
QString Str(float value);
QString Str(int32_t value);
QString Str(const Variant& value);

// General number text: up to 15 significant digits in the shortest form, '.'
// as decimal point, a zero before the point (0.5, -0.25, 1E+15), no blanks.
QString generalNumberText(double value);
// Compact number text: the same without the zero before the point of
// magnitudes below 1 (.5, -.25), as Str writes it but without its blank.
QString compactNumberText(double value);

// ---- locale-aware conversions --------------------------------------------

// CStr: text of a value in the user's locale (see Variant::toString).
QString CStr(const Variant& value);
QString CStr(double value);
QString CStr(float value);
QString CStr(int32_t value);

// Shortest text of a number with the given significant digits (15 for
// Double, 7 for Single), the runtime's form: no trailing zeros, exponent
// form "1E+15", "1.5E-05" when the exponent is 15 (7) or more or below -4.
// The decimal point is decimalPoint.
QString numberText(double value, int significantDigits, QChar decimalPoint);

// Parses a number in the user's locale as CDbl did: blanks around it, a sign,
// group separators, the locale's decimal separator, an exponent, "&H"/"&O"
// prefixes. Returns false when the text is no number. A group separator
// after a digit is dropped wherever it stands before the decimal separator,
// so under a Dutch locale "1.7" is 17: stored text (database values, grid
// files, keys) keeps being read so.
bool parseNumber(const QString& text, double& result);

// ---- numbers the user types ------------------------------------------------
// A number typed into a window, in the user's format, with its group
// separators where the locale writes them: one to three digits (not starting
// with 0) before the first, exactly three after each, none after the decimal
// separator or in the exponent. A decimal typed with the other language's
// sign ("1.7" or "-0.3" under a Dutch locale, "1,7" under an English one) is
// then no number, where parseNumber reads 17 or -3; "1.234,5" is 1234.5 in
// both. Windows read what the user typed through these and refuse what is
// no number as they refuse a word.
bool parseTypedNumber(const QString& text, double& result);
bool IsNumericTyped(const QString& text);
double CDblTyped(const QString& text);  // 13 when the text is no number
float CSngTyped(const QString& text);   // 13; 6 when it does not fit a Single
int32_t CLngTyped(const QString& text); // 13; 6 outside the Long range, rounded half to even

double CDbl(const Variant& value);
float CSng(const Variant& value);   // 6 when the value does not fit a Single
int16_t CInt(double value);
int16_t CInt(const Variant& value);
int32_t CLng(double value);
int32_t CLng(const Variant& value);
uint8_t CByte(const Variant& value);
bool CBool(const Variant& value);

// IsNumeric on a text (also in Variant.h for a Variant).
bool IsNumeric(const QString& text);

// Round half to even to a whole number (no range check).
double roundHalfEven(double value);
// Round(value, digits): half to even on the decimal digits, as the runtime's
// Round did.
double Round(double value, int digits = 0);

// Int: the largest whole number <= value; Fix: the whole part (toward zero).
double Int(double value);
double Fix(double value);
Variant Int(const Variant& value); // Null stays Null
Variant Fix(const Variant& value);

// Hex/Oct: upper-case digits; a negative value in two's complement of its
// type's width: 16 bits for an Integer (Hex(int16_t(-1)) = "FFFF"), 32 bits
// for a Long (Hex(-1) = "FFFFFFFF"). A Variant of another number type is
// rounded to a Long first; Null gives a null text.
QString Hex(int32_t value);
QString Hex(int16_t value);
QString Hex(const Variant& value);
QString Oct(int32_t value);
QString Oct(int16_t value);

// ---- checked arithmetic --------------------------------------------------
// Where the runtime raised an error rather than producing inf or NaN.

// a / b: 11 on a division by zero, 6 on 0/0 and on an infinite result.
double Div(double a, double b);
float Div(float a, float b);
// Sqr: 5 for a negative argument.
double Sqr(double value);
// Log: 5 for an argument <= 0.
double Log(double value);
// Exp: 6 on overflow.
double Exp(double value);
// Raises 6 when the value is infinite or NaN; returns it otherwise.
double checkFinite(double value);
float checkFinite(float value);
// CLng of a value that must be finite: 6 for infinity or NaN, as drawing code
// rounds computed device positions.
inline int32_t CLngFinite(double value) { return CLng(checkFinite(value)); }
// Narrowing of a whole number: 6 outside the target range.
int16_t toInt16Checked(int64_t value); // 6 outside -32768..32767
int32_t toInt32Checked(int64_t value); // 6 outside the 32-bit range

// ---- Format ----------------------------------------------------------------

// Format(value, mask) in the user's locale.
// Number masks: digit placeholders '0' and '#', '.' (the locale's decimal
// separator), ',' between digits (the locale's group separator) or before the
// point (scales by 1000), '%', exponents "E+0", "E-0", "e+0", literal text in
// quotes or after '\', up to four sections separated by ';' (positive,
// negative, zero, Null). Rounding is half away from zero on the decimal digits
// the value shows with 15 significant digits, 7 for a Single
// (Format(2.5, "0") = "3", Format(2.675f, "0.00") = "2.68").
// Named number formats: "General Number", "Currency", "Fixed", "Standard",
// "Percent", "Scientific", "Yes/No", "True/False", "On/Off".
// Date masks: d, dd, ddd, dddd, m, mm, mmm, mmmm (M and MM too), yy, yyyy, h,
// hh, n, nn, s, ss, AM/PM, am/pm, A/P; '/' and ':' stand for the locale's
// date and time separators; other characters are literal. "m" and
// "mm" directly after an hour field or before a second field mean minutes.
// Named date formats: "General Date", "Long Date", "Medium Date",
// "Short Date", "Long Time", "Medium Time", "Short Time".
// An empty mask gives CStr. Null gives "" (or the fourth section).
// A text value that is a number is formatted as a number; another text with a
// number mask comes back unchanged.
QString Format(const Variant& value, const QString& mask = QString());

// FormatNumber(value, digits): the runtime's FormatNumber with group
// separators and the given number of decimals (-1: the locale's default of 2).
QString FormatNumber(const Variant& value, int digitsAfterDecimal = -1, bool groupDigits = true);

} // namespace vb
