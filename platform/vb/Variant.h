#pragma once
// The runtime's Variant: Empty, Null, Boolean, Byte, Integer (16-bit), Long
// (32-bit), Single, Double, Date and String, with the conversions and
// operators the system uses.
//
// Rules kept from the runtime:
// - Empty counts as 0 in arithmetic and as "" in text; Null propagates
//   through arithmetic and '&'-joins keep it out ("a" & Null = "a").
// - Converting Null to a plain type raises 94 (Invalid use of Null); a text
//   that is no number raises 13 (Type mismatch) where a number is needed.
// - Numbers become text in the user's locale (CStr): Double with up to 15
//   significant digits, Single with up to 7, Boolean as "True"/"False", a
//   date in the locale's short date and long time form.
// - '+' of two texts joins them; '+' of a text and a number adds them (the
//   text converted in the user's locale).
// - Integer arithmetic that overflows moves to Long, Long to Double; division
//   '/' gives a Double (Single for Single/Integer/Byte operands); division by
//   zero raises 11, 0/0 raises 6.
// - Comparison: numbers numerically, texts by binary compare, a number is
//   less than a text; a comparison with Null is unordered (neither equal nor
//   less nor greater), as "If x = Null" never holds.
#include "vb/DateTime.h"
#include "vb/Error.h"

#include <QString>
#include <QVariant>
#include <compare>
#include <concepts>
#include <cstdint>
#include <variant>

namespace vb {

struct Empty {
    friend constexpr bool operator==(Empty, Empty) { return true; }
};
struct Null {
    friend constexpr bool operator==(Null, Null) { return true; }
};

// The runtime's type numbers (VarType).
enum class VarType : int {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Date = 7,
    String = 8,
    Boolean = 11,
    Byte = 17,
};

class Variant {
public:
    Variant() = default;
    Variant(Empty) {}
    Variant(Null) : v_(Null{}) {}
    Variant(bool b) : v_(b) {}
    Variant(uint8_t b) : v_(b) {}
    Variant(int16_t i) : v_(i) {}
    Variant(int32_t l) : v_(l) {}
    // Other integer types: Long when they fit, else Double.
    template <std::integral I>
        requires(!std::same_as<I, bool> && !std::same_as<I, uint8_t> && !std::same_as<I, int16_t>
                 && !std::same_as<I, int32_t> && !std::same_as<I, char>)
    Variant(I i)
    {
        if (static_cast<long double>(i) >= INT32_MIN && static_cast<long double>(i) <= INT32_MAX)
            v_ = static_cast<int32_t>(i);
        else
            v_ = static_cast<double>(i);
    }
    Variant(float f) : v_(f) {}
    Variant(double d) : v_(d) {}
    Variant(DateValue d) : v_(d) {}
    Variant(const QString& s) : v_(s) {}
    Variant(QString&& s) : v_(std::move(s)) {}
    Variant(const char* s) : v_(QString::fromUtf8(s)) {}
    Variant(QStringView s) : v_(s.toString()) {}

    VarType type() const;
    // The runtime's TypeName: "Empty", "Null", "Integer", "Long", "Single",
    // "Double", "Date", "String", "Boolean", "Byte".
    QString typeName() const;

    bool isEmpty() const { return std::holds_alternative<Empty>(v_); }
    bool isNull() const { return std::holds_alternative<Null>(v_); }
    bool isString() const { return std::holds_alternative<QString>(v_); }
    bool isDate() const { return std::holds_alternative<DateValue>(v_); }
    bool isBoolean() const { return std::holds_alternative<bool>(v_); }
    // A number type (Byte, Integer, Long, Single, Double) or Boolean.
    bool isNumber() const;

    // Conversions with the runtime's rules (see the header comment and
    // Conversion.h): raise 94 on Null, 13 on a text that is no number, 6 on
    // overflow.
    QString toString() const;   // CStr
    double toDouble() const;    // CDbl
    float toSingle() const;     // CSng
    int32_t toLong() const;     // CLng (half to even)
    int16_t toInteger() const;  // CInt (half to even)
    uint8_t toByte() const;     // CByte
    bool toBoolean() const;     // CBool (numbers: non-zero; "True"/"False" or a number as text)
    DateValue toDate() const;   // CDate (a number is a serial; a text in the locale's date form)

    // The value as stored (no conversion).
    const std::variant<Empty, Null, bool, uint8_t, int16_t, int32_t, float, double, DateValue, QString>&
    raw() const { return v_; }

    // Bridge to Qt: Empty and Null become an invalid/null QVariant.
    QVariant toQVariant() const;
    static Variant fromQVariant(const QVariant& v);

    // Exact identity of type and value (for tests and containers).
    bool sameAs(const Variant& other) const { return v_ == other.v_; }

private:
    std::variant<Empty, Null, bool, uint8_t, int16_t, int32_t, float, double, DateValue, QString> v_;
};

bool IsNull(const Variant& v);
bool IsEmpty(const Variant& v);
// IsNumeric: a number, Boolean or Empty; a text that CDbl accepts.
bool IsNumeric(const Variant& v);
bool IsDate(const Variant& v);
VarType VarTypeOf(const Variant& v);

// Arithmetic with the runtime's promotion rules.
Variant operator+(const Variant& a, const Variant& b);
Variant operator-(const Variant& a, const Variant& b);
Variant operator*(const Variant& a, const Variant& b);
Variant operator/(const Variant& a, const Variant& b);
Variant operator-(const Variant& a);
// Integer division '\' and Mod (operands rounded to Long first; 11 on zero).
Variant IntDiv(const Variant& a, const Variant& b);
Variant Mod(const Variant& a, const Variant& b);
// '&': text join; Null on both sides gives Null.
Variant Concat(const Variant& a, const Variant& b);

// Comparison as the runtime did (see the header comment). Null on either
// side gives unordered.
std::partial_ordering compare(const Variant& a, const Variant& b);
inline bool operator==(const Variant& a, const Variant& b) { return compare(a, b) == 0; }
inline std::partial_ordering operator<=>(const Variant& a, const Variant& b) { return compare(a, b); }

} // namespace vb
