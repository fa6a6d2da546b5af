#include "vb/Variant.h"

#include "vb/Conversion.h"
#include "vb/Locale.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <limits>

namespace vb {

VarType Variant::type() const
{
    // The case numbers follow the order of the alternatives in v_, so a change to that order has
    // to be made here too.
    switch (v_.index()) {
    case 0: return VarType::Empty;
    case 1: return VarType::Null;
    case 2: return VarType::Boolean;
    case 3: return VarType::Byte;
    case 4: return VarType::Integer;
    case 5: return VarType::Long;
    case 6: return VarType::Single;
    case 7: return VarType::Double;
    case 8: return VarType::Date;
    default: return VarType::String;
    }
}

QString Variant::typeName() const
{
    switch (type()) {
    case VarType::Empty: return QStringLiteral("Empty");
    case VarType::Null: return QStringLiteral("Null");
    case VarType::Boolean: return QStringLiteral("Boolean");
    case VarType::Byte: return QStringLiteral("Byte");
    case VarType::Integer: return QStringLiteral("Integer");
    case VarType::Long: return QStringLiteral("Long");
    case VarType::Single: return QStringLiteral("Single");
    case VarType::Double: return QStringLiteral("Double");
    case VarType::Date: return QStringLiteral("Date");
    case VarType::String: return QStringLiteral("String");
    }
    return QString();
}

// Tests the stored type only. Empty and texts such as "12" are not numbers here, although
// IsNumeric accepts Empty and can accept a text.
bool Variant::isNumber() const
{
    switch (type()) {
    case VarType::Boolean:
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
        return true;
    default:
        return false;
    }
}

QString Variant::toString() const
{
    switch (type()) {
    // An empty but non-null QString.
    case VarType::Empty: return QString(QLatin1String(""));
    case VarType::Null: raise(err::InvalidUseOfNull);
    case VarType::Boolean: return std::get<bool>(v_) ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Byte: return QString::number(std::get<uint8_t>(v_));
    case VarType::Integer: return QString::number(std::get<int16_t>(v_));
    case VarType::Long: return QString::number(std::get<int32_t>(v_));
    case VarType::Single: return CStr(std::get<float>(v_));
    case VarType::Double: return CStr(std::get<double>(v_));
    case VarType::Date: return dateText(std::get<DateValue>(v_).serial);
    case VarType::String: return std::get<QString>(v_);
    }
    return QString();
}

double Variant::toDouble() const
{
    switch (type()) {
    case VarType::Empty: return 0.0;
    case VarType::Null: raise(err::InvalidUseOfNull);
    // True is -1, not 1, and arithmetic sees it that way: True + True is -2.
    case VarType::Boolean: return std::get<bool>(v_) ? -1.0 : 0.0;
    case VarType::Byte: return std::get<uint8_t>(v_);
    case VarType::Integer: return std::get<int16_t>(v_);
    case VarType::Long: return std::get<int32_t>(v_);
    case VarType::Single: return std::get<float>(v_);
    case VarType::Double: return std::get<double>(v_);
    case VarType::Date: return std::get<DateValue>(v_).serial;
    case VarType::String: {
        double d;
        if (!parseNumber(std::get<QString>(v_), d))
            raise(err::TypeMismatch);
        return d;
    }
    }
    return 0.0;
}

float Variant::toSingle() const
{
    if (type() == VarType::Single)
        return std::get<float>(v_);
    const double d = toDouble();
    // Checked before the cast, because converting a double beyond float's range is undefined in
    // C++. A value already stored as Single has returned above.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        raise(err::Overflow);
    return static_cast<float>(d);
}

int32_t Variant::toLong() const
{
    switch (type()) {
    case VarType::Integer: return std::get<int16_t>(v_);
    case VarType::Long: return std::get<int32_t>(v_);
    default: return CLng(toDouble());
    }
}

int16_t Variant::toInteger() const
{
    if (type() == VarType::Integer)
        return std::get<int16_t>(v_);
    return CInt(toDouble());
}

uint8_t Variant::toByte() const
{
    const double r = roundHalfEven(toDouble());
    // The range applies to the rounded value, so 255.4 passes as 255. Written as a negated test it
    // also rejects NaN, for which both comparisons are false.
    if (!(r >= 0.0 && r <= 255.0))
        raise(err::Overflow);
    return static_cast<uint8_t>(r);
}

bool Variant::toBoolean() const
{
    switch (type()) {
    case VarType::Boolean: return std::get<bool>(v_);
    case VarType::String: {
        const QString s = std::get<QString>(v_).trimmed();
        // The two words are matched in English whatever the locale and in any case; other texts
        // have to parse as a number, where anything but 0 is true.
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        double d;
        if (!parseNumber(s, d))
            raise(err::TypeMismatch);
        return d != 0.0;
    }
    default: return toDouble() != 0.0;
    }
}

DateValue Variant::toDate() const
{
    switch (type()) {
    case VarType::Date: return std::get<DateValue>(v_);
    case VarType::String: {
        const QString s = std::get<QString>(v_).trimmed();
        const QLocale l = locale();
        // Texts are tried from the most to the least specific form: date with time, date alone,
        // time alone, then a plain number. A pattern has to fit the whole text, so a date without
        // a time fails all four patterns here and reaches the next loop.
        const QString patterns[] = {
            shortDatePattern() + QLatin1Char(' ') + longTimePattern(),
            shortDatePattern() + QLatin1Char(' ') + shortTimePattern(),
            QStringLiteral("yyyy-MM-dd hh:mm:ss"),
            QStringLiteral("yyyy-MM-dd hh:mm"),
        };
        for (const QString& p : patterns) {
            const QDateTime dt = l.toDateTime(s, p);
            if (dt.isValid())
                return DateValue(toSerial(dt));
        }
        for (const QString& p : {shortDatePattern(), l.dateFormat(QLocale::ShortFormat), QStringLiteral("yyyy-MM-dd")}) {
            const QDate d = l.toDate(s, p);
            if (d.isValid())
                return DateValue(toSerial(d));
        }
        for (const QString& p : {longTimePattern(), shortTimePattern(), QStringLiteral("hh:mm:ss")}) {
            const QTime t = l.toTime(s, p);
            if (t.isValid())
                return DateValue(toSerial(t));
        }
        // Last resort: the text is a plain number and is taken as the date's serial value.
        double d;
        if (parseNumber(s, d))
            return DateValue(d);
        raise(err::TypeMismatch);
    }
    default: {
        const double d = toDouble();
        if (std::fabs(d) > 2958465.999999)
            raise(err::Overflow);
        return DateValue(d);
    }
    }
}

QVariant Variant::toQVariant() const
{
    switch (type()) {
    case VarType::Empty: return QVariant();
    // A valid QVariant holding a null pointer, which fromQVariant can tell from the invalid one
    // used for Empty.
    case VarType::Null: return QVariant(QMetaType::fromType<std::nullptr_t>());
    case VarType::Boolean: return QVariant(std::get<bool>(v_));
    // Byte and Integer are widened to int as Long is, so a round trip through fromQVariant brings
    // all three back as Long.
    case VarType::Byte: return QVariant(static_cast<int>(std::get<uint8_t>(v_)));
    case VarType::Integer: return QVariant(static_cast<int>(std::get<int16_t>(v_)));
    case VarType::Long: return QVariant(static_cast<int>(std::get<int32_t>(v_)));
    case VarType::Single: return QVariant(std::get<float>(v_));
    case VarType::Double: return QVariant(std::get<double>(v_));
    case VarType::Date: return QVariant(toDateTime(std::get<DateValue>(v_).serial, false));
    case VarType::String: return QVariant(std::get<QString>(v_));
    }
    return QVariant();
}

Variant Variant::fromQVariant(const QVariant& v)
{
    // An invalid QVariant also answers true to isNull, so this test has to come first or Empty
    // would turn into Null.
    if (!v.isValid())
        return Variant();
    if (v.isNull())
        return Null{};
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::UChar: return static_cast<uint8_t>(v.toUInt());
    case QMetaType::Short: return static_cast<int16_t>(v.toInt());
    case QMetaType::Int: return static_cast<int32_t>(v.toInt());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return v.toLongLong();
    case QMetaType::Float: return v.toFloat();
    case QMetaType::Double: return v.toDouble();
    case QMetaType::QDate: return DateValue(toSerial(v.toDate()));
    case QMetaType::QTime: return DateValue(toSerial(v.toTime()));
    case QMetaType::QDateTime: return DateValue(toSerial(v.toDateTime()));
    default: return v.toString();
    }
}

bool IsNull(const Variant& v) { return v.isNull(); }
bool IsEmpty(const Variant& v) { return v.isEmpty(); }

// Empty and Boolean count as numeric, a Date does not, and a text is left to the overload for
// strings.
bool IsNumeric(const Variant& v)
{
    switch (v.type()) {
    case VarType::Null:
    case VarType::Date:
        return false;
    case VarType::String:
        return IsNumeric(v.toString());
    default:
        return true;
    }
}

bool IsDate(const Variant& v)
{
    if (v.isDate())
        return true;
    if (!v.isString())
        return false;
    try {
        double d;
        // toDate accepts a plain number as a serial value, so number texts are ruled out first:
        // "12" is not a date here.
        if (parseNumber(v.toString(), d))
            return false;
        // Called only to see whether it raises; the converted date is dropped.
        v.toDate();
        return true;
    } catch (const Error&) {
        return false;
    }
}

VarType VarTypeOf(const Variant& v) { return v.type(); }

// ---- arithmetic ----------------------------------------------------------

namespace {

// Rank of a number type in the promotion order; Empty and Boolean count as
// Integer.
int rank(VarType t)
{
    switch (t) {
    case VarType::Byte: return 0;
    case VarType::Empty:
    case VarType::Boolean:
    case VarType::Integer: return 1;
    case VarType::Long: return 2;
    case VarType::Single: return 3;
    case VarType::Date:
    case VarType::String:
    case VarType::Double: return 4;
    default: return 4;
    }
}

// A whole-number result in the narrowest type the operands' type allows,
// moving up when it does not fit (Byte -> Integer -> Long -> Double).
Variant wholeResult(double r, int minRank)
{
    // minRank is the lowest type the result may take, so Long operands give a Long even for 5. Two
    // Bytes start at 0: 200 + 100 = 300 is too big for a Byte and becomes an Integer, and 5 - 10 =
    // -5 does as well. Integers 30000 + 10000 give the Long 40000, and a result beyond Long stays
    // a Double.
    if (minRank <= 0 && r >= 0 && r <= 255)
        return static_cast<uint8_t>(r);
    if (minRank <= 1 && r >= -32768 && r <= 32767)
        return static_cast<int16_t>(r);
    if (r >= -2147483648.0 && r <= 2147483647.0)
        return static_cast<int32_t>(r);
    return r;
}

enum class Op { Add, Sub, Mul };

Variant arith(const Variant& a, const Variant& b, Op op)
{
    if (a.isNull() || b.isNull())
        return Null{};
    const VarType ta = a.type();
    const VarType tb = b.type();
    // Working in double loses nothing for whole numbers: a result that fits a Long is far below
    // 2^53 and therefore exact, and a larger one is returned as a Double anyway.
    const double x = a.toDouble();
    const double y = b.toDouble();
    double r = 0;
    switch (op) {
    case Op::Add: r = x + y; break;
    case Op::Sub: r = x - y; break;
    case Op::Mul: r = x * y; break;
    }
    if (ta == VarType::Date || tb == VarType::Date) {
        // Date +/- number is a date; date - date and products are numbers.
        const bool dateResult = op == Op::Add || (op == Op::Sub && ta == VarType::Date && tb != VarType::Date);
        checkFinite(r);
        if (dateResult)
            return DateValue(r);
        return r;
    }
    const int ra = rank(ta);
    const int rb = rank(tb);
    const int top = std::max(ra, rb);
    if (top <= 2)
        return wholeResult(r, top);
    // Single with Byte, Integer or Single stays Single. Single with Long becomes Double, since a
    // float has 24 bits of precision and cannot hold every Long, 16777217 for example.
    if (top == 3 && std::min(ra, rb) != 2) {
        const float f = static_cast<float>(r);
        // The narrowed value is the one checked, because a product such as 1E30 * 1E30 is finite
        // as a double but not as a float.
        return checkFinite(f);
    }
    return checkFinite(r);
}

// True when at least one side is a String and the other is a String or Empty; two Empty values do
// not count and are added as numbers.
bool bothTexts(const Variant& a, const Variant& b)
{
    return (a.isString() || a.isEmpty()) && (b.isString() || b.isEmpty()) && (a.isString() || b.isString());
}

} // namespace

Variant operator+(const Variant& a, const Variant& b)
{
    // "1" + "2" joins to "12", whereas "1" + 2 goes to arith and gives the Double 3.
    if (bothTexts(a, b) && !a.isNull() && !b.isNull())
        return a.toString() + b.toString();
    return arith(a, b, Op::Add);
}

Variant operator-(const Variant& a, const Variant& b) { return arith(a, b, Op::Sub); }
Variant operator*(const Variant& a, const Variant& b) { return arith(a, b, Op::Mul); }

Variant operator/(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull())
        return Null{};
    const double x = a.toDouble();
    const double y = b.toDouble();
    const double r = Div(x, y);
    const VarType ta = a.type();
    const VarType tb = b.type();
    // The quotient is a Single only if one operand is a Single and neither is a Long, Double, Date
    // or String. All other quotients are Double, even 4 / 2.
    const bool single = (ta == VarType::Single || tb == VarType::Single) && rank(ta) != 2 && rank(tb) != 2
                        && rank(ta) <= 3 && rank(tb) <= 3;
    if (single)
        return checkFinite(static_cast<float>(r));
    return r;
}

Variant operator-(const Variant& a)
{
    switch (a.type()) {
    case VarType::Null: return Null{};
    // Handled apart because arith would turn 0 minus a date into a plain number.
    case VarType::Date: return DateValue(-a.toDouble());
    // Subtracting from an Integer 0 brings in the promotion rules: Byte 5 gives Integer -5,
    // Integer -32768 gives Long 32768, and True gives 1.
    default: return arith(Variant(int16_t{0}), a, Op::Sub);
    }
}

namespace {
// '\' and Mod: both operands rounded to Long; the result an Integer when
// both were Integer-sized, else a Long.
template <class F>
Variant wholeDivision(const Variant& a, const Variant& b, F op)
{
    if (a.isNull() || b.isNull())
        return Null{};
    const int32_t x = a.toLong();
    const int32_t y = b.toLong();
    if (y == 0)
        raise(err::DivisionByZero);
    const int64_t r = op(static_cast<int64_t>(x), static_cast<int64_t>(y));
    return wholeResult(static_cast<double>(r), std::max(rank(a.type()), rank(b.type())) <= 1 ? 1 : 2);
}
} // namespace

Variant IntDiv(const Variant& a, const Variant& b)
{
    return wholeDivision(a, b, [](int64_t x, int64_t y) { return x / y; });
}

Variant Mod(const Variant& a, const Variant& b)
{
    // The remainder takes the sign of the left operand: -7 Mod 2 is -1 and 7 Mod -2 is 1.
    return wholeDivision(a, b, [](int64_t x, int64_t y) { return x % y; });
}

Variant Concat(const Variant& a, const Variant& b)
{
    // Only two Nulls give Null. A single one counts as an empty text, unlike in the arithmetic
    // operators.
    if (a.isNull() && b.isNull())
        return Null{};
    QString s;
    if (!a.isNull())
        s = a.toString();
    if (!b.isNull())
        s += b.toString();
    return s;
}

std::partial_ordering compare(const Variant& a, const Variant& b)
{
    // With an unordered result the tests for less, equal and greater are all false, so Null does
    // not even equal Null.
    if (a.isNull() || b.isNull())
        return std::partial_ordering::unordered;
    const bool sa = a.isString();
    const bool sb = b.isString();
    if (sa && sb) {
        const int c = QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
        return c < 0 ? std::partial_ordering::less : c > 0 ? std::partial_ordering::greater : std::partial_ordering::equivalent;
    }
    if (sa || sb) {
        // Empty against a text is "" against it; a number is below any text.
        const Variant& other = sa ? b : a;
        // Calls itself once with the Empty side replaced by an empty text, keeping left and right
        // in place; both sides are then texts and the branch above answers.
        if (other.isEmpty())
            return compare(sa ? a : Variant(QString()), sa ? Variant(QString()) : b);
        // No conversion is tried here: the text "5" is greater than the number 10.
        return sa ? std::partial_ordering::greater : std::partial_ordering::less;
    }
    // Dates compare by serial value and True (-1) sorts below False (0). Empty counts as 0, so it
    // equals both 0 and False.
    const double x = a.toDouble();
    const double y = b.toDouble();
    return x <=> y;
}

} // namespace vb
