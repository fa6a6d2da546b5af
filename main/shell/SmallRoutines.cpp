/*
 * Small stateless helpers for collection keys, label texts and signal conditions. LabelWithValue
 * builds on PadLeft; the others stand alone.
 */
#include "main/shell/SmallRoutines.h"

#include "vb/Conversion.h"
#include "vb/Strings.h"

#include <exception>

bool KeyExistsInCollection(const QString& key, const vb::Collection<vb::Variant>& collection)
{
    try {
        // Item raises an error for a missing key; the catch below turns that, and a failing CStr,
        // into false.
        const vb::Variant& item = collection.Item(key);
        // Null has no text form (the runtime raised "Invalid use of Null").
        if (item.isNull()) return false;
        (void)vb::CStr(item);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString ShortLabel(const QString& text)
{
    // The second trim matters when the cut falls just after a space: 19 letters, a space and more
    // text give the 19 letters.
    return vb::RTrim(vb::Left(vb::Trim(text), 20));
}

bool TestSignalValue(const vb::Variant& value, const vb::Variant& condition)
{
    if (value.isNull() || condition.isNull()) return false;
    // Anything that is not a number is always signalled (a date counts as not numeric).
    if (value.isDate() || !vb::IsNumeric(value)) return true;
    const QString cond = vb::CStr(condition);
    // The operator takes exactly two characters and the number starts at the third: "<=5" gives
    // "<=" and 5. "<5" gives the operator "<5", which matches nothing, so the result is false.
    const QString op = cond.left(2);
    const double number = vb::Val(cond.mid(2));
    const double v = vb::CDbl(value);
    if (op == QLatin1String("< ") || op == QLatin1String(" <")) return v < number;
    if (op == QLatin1String("<=")) return v <= number;
    if (op == QLatin1String("> ") || op == QLatin1String(" >")) return v > number;
    if (op == QLatin1String(">=")) return v >= number;
    if (op == QLatin1String("= ") || op == QLatin1String(" =")) return v == number;
    if (op == QLatin1String("!=") || op == QLatin1String("<>")) return v != number;
    return false;
}

QString LabelWithValue(const QString& first, const QString& second)
{
    return PadLeft(20, first) + QStringLiteral(" (") + second + QLatin1Char(')');
}

QString PadLeft(int16_t width, const QString& text)
{
    // A negative count would make left() return the whole text, so such widths end here with an
    // empty one.
    if (width <= 0) return {};
    QString s = text.left(width);
    if (s.size() < width) s += QString(width - s.size(), QLatin1Char(' '));
    return s;
}

QString PadRight(int16_t width, const QString& text)
{
    if (width <= 0) return {};
    QString s = text.right(width);
    if (s.size() < width) s.prepend(QString(width - s.size(), QLatin1Char(' ')));
    return s;
}
