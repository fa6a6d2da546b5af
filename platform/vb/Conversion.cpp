#include "vb/Conversion.h"

#include "vb/DecimalDigits.h"
#include "vb/Locale.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vb {
namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// "&H..." / "&O..." / "&..." (octal): the runtime's radix literals. `digits`
// is the text after the prefix; returns false when there is no digit.
bool parseRadix(const QString& digits, int radix, double& result)
{
    unsigned long long v = 0;
    int n = 0;
    for (QChar c : digits) {
        const int d = c.isDigit() ? c.digitValue()
                                  : (radix == 16 && c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F')
                                         ? c.toUpper().unicode() - 'A' + 10
                                         : -1);
        if (d < 0 || d >= radix)
            break;
        v = v * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
        if (v > 0xFFFFFFFFull)
            raise(err::Overflow);
        ++n;
    }
    if (n == 0) {
        result = 0;
        return false;
    }
    if (v <= 0xFFFF)
        result = static_cast<int16_t>(static_cast<uint16_t>(v));
    else
        result = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
}

} // namespace

namespace detail {

void decimalDigits(double value, int significant, bool& negative, QByteArray& digits, int& exponent)
{
    // std::to_chars never looks at the C library's locale (printf does: a
    // Dutch desktop would give "8,580E+02" and the comma would pass for a
    // digit).
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significant - 1);
    const char* p = buf;
    const char* const end = written.ec == std::errc() ? written.ptr : buf;
    negative = p < end && *p == '-';
    if (negative)
        ++p;
    digits.clear();
    while (p < end && *p != 'e') {
        if (*p >= '0' && *p <= '9')
            digits.append(*p);
        ++p;
    }
    exponent = 0;
    if (p < end && *p == 'e') {
        ++p;
        const bool minus = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+'))
            ++p;
        std::from_chars(p, end, exponent);
        if (minus)
            exponent = -exponent;
    }
}

bool parseDecimal(const QByteArray& text, double& result)
{
    // std::from_chars follows no locale and takes no leading '+'.
    const char* begin = text.constData();
    const char* const end = begin + text.size();
    bool minus = false;
    if (begin < end && (*begin == '+' || *begin == '-')) {
        minus = *begin == '-';
        ++begin;
    }
    double v = 0;
    const auto read = std::from_chars(begin, end, v, std::chars_format::general);
    if (read.ec == std::errc::result_out_of_range) {
        // Too large is an overflow; too small is zero.
        int lead = 0; // decimal exponent of the first significant digit, roughly
        bool seenPoint = false, seenDigit = false;
        const char* q = begin;
        for (; q < end && *q != 'e' && *q != 'E'; ++q) {
            if (*q == '.') {
                seenPoint = true;
            } else if (!seenDigit && *q == '0') {
                if (seenPoint) --lead;
            } else {
                if (!seenDigit && seenPoint) --lead;
                seenDigit = true;
                if (!seenPoint) ++lead;
            }
        }
        int e = 0;
        if (q < end) {
            ++q;
            const bool eMinus = q < end && *q == '-';
            if (q < end && (*q == '-' || *q == '+'))
                ++q;
            // An exponent too long for an int is far beyond either limit.
            if (std::from_chars(q, end, e).ec != std::errc())
                e = std::numeric_limits<int>::max() / 2;
            if (eMinus)
                e = -e;
        }
        if (static_cast<long long>(lead) + e > 0)
            return false;
        result = minus ? -0.0 : 0.0;
        return true;
    }
    if (read.ec != std::errc() || read.ptr != end || !std::isfinite(v))
        return false;
    result = minus ? -v : v;
    return true;
}

bool keepRounded(const QByteArray& digits, int keep, QByteArray& kept)
{
    kept = digits.left(keep);
    while (kept.size() < keep)
        kept.append('0');
    if (keep >= digits.size() || digits[keep] < '5')
        return false;
    int i = keep - 1;
    while (i >= 0 && kept[i] == '9')
        kept[i--] = '0';
    if (i >= 0) {
        kept[i] = static_cast<char>(kept[i] + 1);
        return false;
    }
    kept.prepend('1');
    return true;
}

} // namespace detail

// ---- fixed-point-decimal forms -------------------------------------------

double Val(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s.append(c);
    if (s.startsWith(QLatin1Char('&'))) {
        double r = 0;
        if (s.size() > 1 && s[1].toUpper() == QLatin1Char('H'))
            parseRadix(s.mid(2), 16, r);
        else if (s.size() > 1 && s[1].toUpper() == QLatin1Char('O'))
            parseRadix(s.mid(2), 8, r);
        else
            parseRadix(s.mid(1), 8, r);
        return r;
    }
    QByteArray num;
    int i = 0;
    const int n = static_cast<int>(s.size());
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        num.append(static_cast<char>(s[i++].unicode()));
    bool anyDigit = false;
    while (i < n && isDigit(s[i])) {
        num.append(static_cast<char>(s[i++].unicode()));
        anyDigit = true;
    }
    if (i < n && s[i] == QLatin1Char('.')) {
        num.append('.');
        ++i;
        while (i < n && isDigit(s[i])) {
            num.append(static_cast<char>(s[i++].unicode()));
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return 0.0;
    if (i < n && (s[i].toUpper() == QLatin1Char('E') || s[i].toUpper() == QLatin1Char('D'))) {
        int j = i + 1;
        QByteArray e("E");
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            e.append(static_cast<char>(s[j++].unicode()));
        bool expDigit = false;
        while (j < n && isDigit(s[j])) {
            e.append(static_cast<char>(s[j++].unicode()));
            expDigit = true;
        }
        if (expDigit)
            num.append(e);
    }
    double v = 0;
    if (!detail::parseDecimal(num, v))
        raise(err::Overflow);
    return v;
}

QString numberText(double value, int significantDigits, QChar decimalPoint)
{
    if (!std::isfinite(value))
        raise(err::Overflow);
    if (value == 0.0)
        return QStringLiteral("0");
    bool negative = false;
    QByteArray d;
    int e = 0;
    detail::decimalDigits(value, significantDigits, negative, d, e);
    while (d.size() > 1 && d.endsWith('0'))
        d.chop(1);
    QString out;
    if (negative)
        out.append(QLatin1Char('-'));
    if (e < -4 || e >= significantDigits) {
        out.append(QLatin1Char(d[0]));
        if (d.size() > 1) {
            out.append(decimalPoint);
            out.append(QString::fromLatin1(d.mid(1)));
        }
        out.append(QStringLiteral("E%1%2").arg(e < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                       .arg(std::abs(e), 2, 10, QLatin1Char('0')));
        return out;
    }
    if (e >= 0) {
        QByteArray intPart = d.left(e + 1);
        while (intPart.size() < e + 1)
            intPart.append('0');
        out.append(QString::fromLatin1(intPart));
        if (d.size() > e + 1) {
            out.append(decimalPoint);
            out.append(QString::fromLatin1(d.mid(e + 1)));
        }
    } else {
        out.append(QLatin1Char('0'));
        out.append(decimalPoint);
        out.append(QString(-e - 1, QLatin1Char('0')));
        out.append(QString::fromLatin1(d));
    }
    return out;
}

namespace {
QString strForm(QString t, bool negative)
{
    // No zero before the point, and a blank where a minus would go.
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0.")))
        t.remove(1, 1);
    return negative ? t : QLatin1Char(' ') + t;
}
} // namespace

QString Str(double value) { return strForm(numberText(value, 15, QLatin1Char('.')), value < 0); }
QString Str(float value) { return strForm(numberText(value, 7, QLatin1Char('.')), value < 0); }
QString Str(int32_t value) { return strForm(QString::number(value), value < 0); }

QString generalNumberText(double value) { return numberText(value, 15, QLatin1Char('.')); }

QString compactNumberText(double value) { return strForm(generalNumberText(value), true); }

QString Str(const Variant& value)
{
    switch (value.type()) {
    case VarType::Null:
        raise(err::InvalidUseOfNull);
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
        return Str(value.toLong());
    case VarType::Single:
        return Str(value.toSingle());
    case VarType::Double:
        return Str(value.toDouble());
    case VarType::String:
        return Str(value.toDouble());
    case VarType::Empty:
        return Str(int32_t{0});
    default:
        return value.toString();
    }
}

// ---- locale-aware conversions --------------------------------------------

QString CStr(const Variant& value) { return value.toString(); }
QString CStr(double value) { return numberText(value, 15, locale().decimalPoint().at(0)); }
QString CStr(float value) { return numberText(value, 7, locale().decimalPoint().at(0)); }
QString CStr(int32_t value) { return QString::number(value); }

namespace {

// A number in the locale's format. Loosely, as the runtime read it, a group
// separator right after a digit is dropped wherever it stands before the
// decimal separator ("1.7" is 17 under a Dutch locale). With groupsOfThree
// the separators must group the whole part as the locale writes it: one to
// three digits (not starting with 0) before the first, exactly three after
// each, none elsewhere.
bool parseLocaleNumber(const QString& text, double& result, bool groupsOfThree)
{
    result = 0;
    QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    if (s.startsWith(QLatin1Char('&'))) {
        try {
            if (s.size() > 1 && s[1].toUpper() == QLatin1Char('H'))
                return s.size() > 2 && parseRadix(s.mid(2), 16, result)
                       && s.mid(2).contains(QRegularExpression(QStringLiteral("^[0-9A-Fa-f]+$")));
            if (s.size() > 1 && s[1].toUpper() == QLatin1Char('O'))
                s = s.mid(2);
            else
                s = s.mid(1);
            return parseRadix(s, 8, result) && s.contains(QRegularExpression(QStringLiteral("^[0-7]+$")));
        } catch (const Error&) {
            return false;
        }
    }
    const QLocale l = locale();
    const QString dec = l.decimalPoint();
    const QString grp = l.groupSeparator();
    QByteArray ascii;
    ascii.reserve(s.size());
    bool seenDecimal = false;
    bool inExponent = false;
    int separators = 0;    // group separators in the whole part so far
    int groupDigits = 0;   // digits since the last of them (or the start)
    bool leadingZero = false;
    bool grouped = true;   // so far as groupsOfThree asks
    // The whole part ends at the decimal separator, the exponent or the end:
    // its last group then holds three digits.
    auto endWholePart = [&] {
        if (separators > 0 && groupDigits != 3)
            grouped = false;
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const bool wholePart = !seenDecimal && !inExponent;
        if (!seenDecimal && !dec.isEmpty() && QStringView(s).mid(i).startsWith(dec)) {
            if (wholePart)
                endWholePart();
            ascii.append('.');
            seenDecimal = true;
            i += dec.size() - 1;
        } else if (!grp.isEmpty() && QStringView(s).mid(i).startsWith(grp)
                   && (groupsOfThree || (!seenDecimal && !ascii.isEmpty() && ascii.back() >= '0' && ascii.back() <= '9'))) {
            // A group separator between digits is dropped.
            if (!wholePart || groupDigits == 0 || (separators == 0 ? groupDigits > 3 || leadingZero : groupDigits != 3))
                grouped = false;
            ++separators;
            groupDigits = 0;
            i += grp.size() - 1;
        } else if (c.unicode() < 128) {
            const char a = static_cast<char>(c.unicode());
            if (wholePart && a >= '0' && a <= '9') {
                if (separators == 0 && groupDigits == 0 && a == '0')
                    leadingZero = true;
                ++groupDigits;
            } else if (!inExponent && (a == 'e' || a == 'E' || a == 'd' || a == 'D')) {
                if (wholePart)
                    endWholePart();
                inExponent = true;
            }
            ascii.append(a);
        } else {
            return false;
        }
    }
    if (!seenDecimal && !inExponent)
        endWholePart();
    if (groupsOfThree && !grouped)
        return false;
    static const QRegularExpression re(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eEdD][+-]?[0-9]+)?$"));
    if (!re.match(QString::fromLatin1(ascii)).hasMatch())
        return false;
    for (char& ch : ascii)
        if (ch == 'd' || ch == 'D')
            ch = 'E';
    double v = 0;
    if (!detail::parseDecimal(ascii, v))
        return false;
    result = v;
    return true;
}

} // namespace

bool parseNumber(const QString& text, double& result) { return parseLocaleNumber(text, result, false); }

bool parseTypedNumber(const QString& text, double& result) { return parseLocaleNumber(text, result, true); }

bool IsNumericTyped(const QString& text)
{
    double d;
    return parseTypedNumber(text, d);
}

double CDblTyped(const QString& text)
{
    double d = 0;
    if (!parseTypedNumber(text, d))
        raise(err::TypeMismatch);
    return d;
}

float CSngTyped(const QString& text) { return Variant(CDblTyped(text)).toSingle(); }

int32_t CLngTyped(const QString& text) { return CLng(CDblTyped(text)); }

double CDbl(const Variant& value) { return value.toDouble(); }
float CSng(const Variant& value) { return value.toSingle(); }

double roundHalfEven(double value)
{
    // The process keeps the default rounding mode, to nearest with ties to
    // even: exactly the runtime's rule, in one instruction (drawing code
    // rounds per cell).
    return std::isfinite(value) ? std::nearbyint(value) : value;
}

int16_t CInt(double value)
{
    const double r = roundHalfEven(value);
    if (!(r >= -32768.0 && r <= 32767.0))
        raise(err::Overflow);
    return static_cast<int16_t>(r);
}

int16_t CInt(const Variant& value) { return value.toInteger(); }

int32_t CLng(double value)
{
    const double r = roundHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        raise(err::Overflow);
    return static_cast<int32_t>(r);
}

int32_t CLng(const Variant& value) { return value.toLong(); }
uint8_t CByte(const Variant& value) { return value.toByte(); }
bool CBool(const Variant& value) { return value.toBoolean(); }

bool IsNumeric(const QString& text)
{
    double d;
    return parseNumber(text, d);
}

double Round(double value, int digits)
{
    if (digits < 0)
        raise(err::InvalidProcedureCall);
    if (digits == 0)
        return roundHalfEven(value);
    if (digits > 22)
        return value;
    const double scale = std::pow(10.0, digits);
    const double scaled = value * scale;
    if (!std::isfinite(scaled))
        return value;
    return roundHalfEven(scaled) / scale;
}

double Int(double value) { return std::floor(value); }
double Fix(double value) { return std::trunc(value); }

namespace {
template <class F>
Variant wholePart(const Variant& value, F f)
{
    switch (value.type()) {
    case VarType::Null:
        return Null{};
    case VarType::Empty:
        return int16_t{0};
    case VarType::Boolean:
        return value.toInteger();
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
        return value;
    case VarType::Single:
        return static_cast<float>(f(static_cast<double>(value.toSingle())));
    case VarType::Date:
        return DateValue(f(value.toDouble()));
    default:
        return f(value.toDouble());
    }
}
} // namespace

Variant Int(const Variant& value) { return wholePart(value, [](double d) { return std::floor(d); }); }
Variant Fix(const Variant& value) { return wholePart(value, [](double d) { return std::trunc(d); }); }

QString Hex(int32_t value) { return QString::number(static_cast<uint32_t>(value), 16).toUpper(); }
QString Hex(int16_t value) { return QString::number(static_cast<uint16_t>(value), 16).toUpper(); }
QString Oct(int32_t value) { return QString::number(static_cast<uint32_t>(value), 8); }
QString Oct(int16_t value) { return QString::number(static_cast<uint16_t>(value), 8); }

QString Hex(const Variant& value)
{
    switch (value.type()) {
    case VarType::Null:
        return QString();
    case VarType::Empty:
        return QStringLiteral("0");
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Boolean:
        return Hex(value.toInteger());
    default:
        return Hex(value.toLong());
    }
}

// ---- checked arithmetic --------------------------------------------------

double checkFinite(double value)
{
    if (!std::isfinite(value))
        raise(err::Overflow);
    return value;
}

float checkFinite(float value)
{
    if (!std::isfinite(value))
        raise(err::Overflow);
    return value;
}

double Div(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        raise(err::Overflow);
    if (b == 0.0)
        raise(a == 0.0 ? err::Overflow : err::DivisionByZero);
    return checkFinite(a / b);
}

float Div(float a, float b)
{
    if (std::isnan(a) || std::isnan(b))
        raise(err::Overflow);
    if (b == 0.0f)
        raise(a == 0.0f ? err::Overflow : err::DivisionByZero);
    return checkFinite(a / b);
}

double Sqr(double value)
{
    if (std::isnan(value) || value < 0)
        raise(err::InvalidProcedureCall);
    return std::sqrt(value);
}

double Log(double value)
{
    if (std::isnan(value) || value <= 0)
        raise(err::InvalidProcedureCall);
    return std::log(value);
}

double Exp(double value) { return checkFinite(std::exp(value)); }

int16_t toInt16Checked(int64_t value)
{
    if (value < -32768 || value > 32767)
        raise(err::Overflow);
    return static_cast<int16_t>(value);
}

int32_t toInt32Checked(int64_t value)
{
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        raise(err::Overflow);
    return static_cast<int32_t>(value);
}

} // namespace vb
