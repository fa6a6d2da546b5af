// Format and FormatNumber: the runtime's user-defined and named formats.
#include "vb/Conversion.h"
#include "vb/DecimalDigits.h"
#include "vb/Locale.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vb {
namespace {

// ---- mask scanning ---------------------------------------------------------

// Splits a mask into its ';' sections, keeping quoted text and escapes.
QStringList sections(const QString& mask)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        // The quote mark is still appended below, because tokenizeNumber needs it later to tell
        // quoted text from placeholders.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        // An escape is copied as a pair, so an escaped ';' or '"' neither ends the section nor
        // flips the quote state. Inside quotes a backslash is plain text.
        if (!quoted && c == QLatin1Char('\\') && i + 1 < mask.size()) {
            cur.append(c);
            cur.append(mask[++i]);
            continue;
        }
        if (!quoted && c == QLatin1Char(';')) {
            out.append(cur);
            cur.clear();
            continue;
        }
        cur.append(c);
    }
    // The last section has no ';' after it. Because it is added unconditionally, even an empty
    // mask gives one (empty) section, so formatNumberMask can read secs[0] without a size test.
    out.append(cur);
    return out;
}

// One element of a number mask.
struct Tok {
    // Group is neutral here: whether a comma asks for separators or divides by 1000 depends on its
    // neighbours, and formatSection settles that.
    enum Kind { Zero, Hash, Point, Group, Percent, Exp, Literal } kind;
    QString text; // literal text, or "E+"/"E-"/"e+"/"e-" for Exp
};

// Reads one section left to right without judging context. "#,##0.0" gives Hash, Group, Hash,
// Hash, Zero, Point, Zero.
QList<Tok> tokenizeNumber(const QString& s)
{
    QList<Tok> out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('"')) {
            // An unclosed quote takes the rest of the section. i is left on the closing quote and
            // the loop's own ++i steps past it.
            const qsizetype end = s.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? s.size() : end;
            out.append(Tok{Tok::Literal, s.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            // A lone backslash at the end of the section yields no token.
            if (i + 1 < s.size())
                out.append(Tok{Tok::Literal, QString(s[++i])});
        } else if (c == QLatin1Char('0')) {
            out.append(Tok{Tok::Zero, {}});
        } else if (c == QLatin1Char('#')) {
            out.append(Tok{Tok::Hash, {}});
        } else if (c == QLatin1Char('.')) {
            out.append(Tok{Tok::Point, {}});
        } else if (c == QLatin1Char(',')) {
            out.append(Tok{Tok::Group, {}});
        } else if (c == QLatin1Char('%')) {
            out.append(Tok{Tok::Percent, {}});
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < s.size()
                   && (s[i + 1] == QLatin1Char('+') || s[i + 1] == QLatin1Char('-'))) {
            // An E is an exponent only with a sign right behind it; otherwise it falls through to
            // the literal branch. The sign stays in the text because formatSection decides from it
            // whether a plus is printed.
            out.append(Tok{Tok::Exp, s.mid(i, 2)});
            ++i;
        } else {
            out.append(Tok{Tok::Literal, QString(c)});
        }
    }
    return out;
}

// One '0' or '#' outside quotes and escapes is enough, in whichever section it stands. A '.', ','
// or '%' alone does not make a number mask.
bool isNumberMask(const QString& s)
{
    bool quoted = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('\\'))
            ++i;
        else if (!quoted && (c == QLatin1Char('0') || c == QLatin1Char('#')))
            return true;
    }
    return false;
}

// One field letter outside quotes and escapes is enough, in either case; '/' and ':' alone do not
// count. Ordinary words often hold such a letter, so Format tries the named formats and number
// masks before this test.
bool isDateMask(const QString& s)
{
    bool quoted = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i].toLower();
        if (s[i] == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('\\'))
            ++i;
        else if (!quoted && QStringLiteral("dmyhnsqwc").contains(c))
            return true;
    }
    return false;
}

// ---- decimal rounding ------------------------------------------------------

// The value's decimal digits with 15 significant digits, rounded half away
// from zero to `frac` decimals. Returns the whole part (no leading zeros, ""
// for zero) and exactly `frac` decimals.
void fixedDigits(double value, int precision, int frac, QByteArray& whole, QByteArray& decimals)
{
    // Both results are set up for zero first, so the early returns below already leave an empty
    // whole part and `frac` zeros.
    whole.clear();
    decimals = QByteArray(frac, '0');
    value = std::fabs(value);
    if (value == 0.0)
        return;
    bool negative = false;
    QByteArray d;
    int e = 0;
    detail::decimalDigits(value, precision, negative, d, e);
    // d stands for 0.d * 10^(e+1); keep e+1+frac of its digits
    const int keep = e + 1 + frac;
    // Here the first digit lies at least two places beyond the last decimal kept, so it cannot
    // round up to anything: 0.0004 with 2 decimals has e = -4 and keep = -1.
    if (keep < 0)
        return;
    QByteArray kept;
    detail::keepRounded(d, keep, kept);
    // Measured from what came back, not from keep, because a carry adds a digit: 9.995 with 2
    // decimals keeps 3 digits, which round to "1000" and split into "10" and "00".
    const qsizetype wholeLen = kept.size() - frac;
    if (wholeLen > 0) {
        whole = kept.left(wholeLen);
        decimals = kept.mid(wholeLen);
    } else {
        // Below 1 the zeros between the point and the first digit must be put back: 0.05 with 2
        // decimals has e = -2 and keep = 1, so kept is "5", wholeLen is -1 and the result is "05".
        decimals = QByteArray(-wholeLen, '0') + kept;
    }
    while (whole.startsWith('0'))
        whole.remove(0, 1);
}

// Significant digits for the exponent form: `count` digits, rounded half away
// from zero, and the decimal exponent of the first.
void scientificDigits(double value, int precision, int count, QByteArray& digits, int& exponent)
{
    value = std::fabs(value);
    exponent = 0;
    if (value == 0.0) {
        // Zero has no first significant digit, so it is defined here as all zeros with exponent 0.
        digits = QByteArray(count, '0');
        return;
    }
    bool negative = false;
    QByteArray d;
    detail::decimalDigits(value, precision, negative, d, exponent);
    // A true result means the rounding carried into a new leading digit. 9.96 to 2 digits comes
    // back as "100"; dropping the last zero and raising the exponent from 0 to 1 keeps the length
    // at `count`.
    if (detail::keepRounded(d, count, digits)) {
        digits.chop(1);
        ++exponent;
    }
}

// Counts from the right: a separator follows a digit when the number of digits still to come is a
// multiple of three, so "1234567" becomes "1,234,567". The input must be bare digits, since a sign
// or point would shift the count.
QString groupDigits(const QString& digits, const QString& sep)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        out.append(digits[i]);
        const qsizetype left = n - 1 - i;
        if (left > 0 && left % 3 == 0)
            out.append(sep);
    }
    return out;
}

// ---- number masks ------------------------------------------------------------

// Formats |value| with one section; the caller adds a sign.
QString formatSection(double value, int precision, const QString& section, const QLocale& l)
{
    // The tokens fall into three stretches: before `first`, the number part, and after `last`.
    // Only the middle one takes digits; the outer two give their literals and percent signs in
    // place.
    const QList<Tok> toks = tokenizeNumber(section);
    // The number part runs from the first to the last digit placeholder
    // (with the point, groups and exponent inside it).
    qsizetype first = -1, last = -1;
    // The point counts as well, so the number part of ".00" starts at the point and not at the
    // first '0'.
    for (qsizetype i = 0; i < toks.size(); ++i)
        if (toks[i].kind == Tok::Zero || toks[i].kind == Tok::Hash || toks[i].kind == Tok::Point) {
            if (first < 0)
                first = i;
            last = i;
        }
    // Group markers right after the last placeholder scale too.
    while (last + 1 < toks.size() && toks[last + 1].kind == Tok::Group)
        ++last;
    // Without a placeholder the section is fixed text, and the value does not appear in it.
    if (first < 0) {
        QString out;
        for (const Tok& t : toks)
            out += t.kind == Tok::Literal ? t.text : t.kind == Tok::Percent ? QStringLiteral("%") : QString();
        return out;
    }
    // The percent sign scales by 100; a value that no longer fits is an
    // overflow, as the runtime raised it.
    for (const Tok& t : toks)
        if (t.kind == Tok::Percent)
            value = checkFinite(value * 100.0);

    // Integer part tokens, fraction tokens, exponent.
    QList<Tok> intToks, fracToks, expToks;
    QString expSign;
    bool afterPoint = false, inExp = false, grouping = false;
    int scale = 0;
    // Points and commas are not stored; they only set afterPoint, grouping and scale. Once the
    // exponent mark is met, all later tokens go to expToks.
    for (qsizetype i = first; i <= last; ++i) {
        const Tok& t = toks[i];
        if (inExp) {
            expToks.append(t);
            continue;
        }
        switch (t.kind) {
        case Tok::Point:
            afterPoint = true;
            break;
        case Tok::Exp:
            inExp = true;
            expSign = t.text;
            break;
        case Tok::Group: {
            // A comma before the point (or the end) with no digit after it
            // scales by 1000; elsewhere in the whole part it asks for groups.
            bool digitFollows = false;
            // The search stops at the point. In "#,##0,.0" the first comma finds a digit and asks
            // for groups, while the second meets the point first and scales, so 1234567 becomes
            // 1234.567 and shows as "1,234.6".
            for (qsizetype j = i + 1; j < toks.size(); ++j) {
                if (toks[j].kind == Tok::Zero || toks[j].kind == Tok::Hash) {
                    digitFollows = true;
                    break;
                }
                if (toks[j].kind == Tok::Point || toks[j].kind == Tok::Exp)
                    break;
            }
            // After the point a comma neither groups nor scales, and it is not printed either.
            if (afterPoint)
                break;
            if (digitFollows)
                grouping = true;
            else
                ++scale;
            break;
        }
        default:
            (afterPoint ? fracToks : intToks).append(t);
        }
    }
    // Scaling has to come before the digits are taken, so that rounding applies to the number
    // actually shown.
    for (int k = 0; k < scale; ++k)
        value /= 1000.0;
    const QString dec = l.decimalPoint();
    const QString grp = l.groupSeparator();
    int fracPlaces = 0;
    for (const Tok& t : fracToks)
        if (t.kind != Tok::Literal)
            ++fracPlaces;
    int intPlaces = 0;
    for (const Tok& t : intToks)
        if (t.kind != Tok::Literal)
            ++intPlaces;

    QByteArray whole, decimals;
    QString expText;
    if (inExp) {
        // The whole-part places say how many digits stand before the point, and the exponent is
        // lowered to match. 12345 with "##0.0E+0" has lead 3 and takes 4 digits, "1235"; e goes
        // from 4 to 2, which gives "123.5E+2".
        const int lead = std::max(intPlaces, 1);
        QByteArray digits;
        int e = 0;
        scientificDigits(value, precision, lead + fracPlaces, digits, e);
        e -= lead - 1;
        // For zero the subtraction above would leave -(lead - 1), a negative exponent whenever
        // lead is more than 1.
        if (value == 0.0)
            e = 0;
        whole = digits.left(lead);
        decimals = digits.mid(lead);
        while (whole.startsWith('0') && whole.size() > 0 && value != 0.0)
            whole.remove(0, 1);
        int expPlaces = 0;
        for (const Tok& t : expToks)
            if (t.kind == Tok::Zero || t.kind == Tok::Hash)
                ++expPlaces;
        QString en = QString::number(std::abs(e));
        // The exponent's placeholders set a minimum width only; a longer exponent is shown whole.
        while (en.size() < expPlaces)
            en.prepend(QLatin1Char('0'));
        expText = QString(expSign[0]);
        // A negative exponent shows its minus under both E+ and E-. Only E+ prints a plus for the
        // others.
        if (e < 0)
            expText += QLatin1Char('-');
        else if (expSign[1] == QLatin1Char('+'))
            expText += QLatin1Char('+');
        expText += en;
        for (const Tok& t : expToks)
            if (t.kind == Tok::Literal)
                expText += t.text;
    } else {
        fixedDigits(value, precision, fracPlaces, whole, decimals);
    }

    // Whole part: fill the placeholders from the right.
    QString wholeText;
    {
        QString digits = QString::fromLatin1(whole);
        const bool literalsInside = std::any_of(intToks.begin(), intToks.end(),
                                                [](const Tok& t) { return t.kind == Tok::Literal; });
        // With no literal between the digits, the placeholders matter only as a minimum width, and
        // separators can be put into the finished string.
        if (!literalsInside) {
            int zeros = 0;
            // Despite its name, `zeros` counts the tokens before the first '0'. "#,##0" has 4
            // places and 3 of them come before it, so minDigits is 1 and zero shows as "0"; "#"
            // alone gives 0, and zero leaves the whole part empty.
            for (const Tok& t : intToks) {
                if (t.kind == Tok::Zero)
                    break;
                ++zeros;
            }
            // Placeholders from the first '0' on are always shown.
            const int minDigits = intPlaces - zeros;
            while (digits.size() < minDigits)
                digits.prepend(QLatin1Char('0'));
            wholeText = grouping ? groupDigits(digits, grp) : digits;
        } else {
            // Literals inside the number must keep their place among the digits, so tokens are
            // walked from right to left and di counts the digits not yet placed. 5551234 with
            // "000-0000" gives "555-1234".
            qsizetype di = digits.size();
            QString out;
            for (qsizetype i = intToks.size() - 1; i >= 0; --i) {
                const Tok& t = intToks[i];
                if (t.kind == Tok::Literal) {
                    out.prepend(t.text);
                    continue;
                }
                const bool firstPlaceholder = std::none_of(intToks.begin(), intToks.begin() + i, [](const Tok& x) {
                    return x.kind != Tok::Literal;
                });
                // The leftmost placeholder takes all digits that are left, so a number longer than
                // its mask loses nothing: 12345 with "00-00" gives "123-45".
                if (firstPlaceholder && di > 0) {
                    out.prepend(digits.left(di));
                    di = 0;
                } else if (di > 0) {
                    out.prepend(digits[--di]);
                } else if (t.kind == Tok::Zero) {
                    out.prepend(QLatin1Char('0'));
                }
            }
            wholeText = out;
        }
    }

    // Fraction: '#' places drop trailing zeros; the point stays.
    QString fracText;
    {
        int keep = fracPlaces;
        int zerosRequired = 0;
        int idx = 0;
        // zerosRequired ends as the position of the last '0' place, counting places and not
        // literals. In "0.0##" it is 1, so 1.5 drops two of its decimals "500" and shows as "1.5".
        for (const Tok& t : fracToks) {
            if (t.kind == Tok::Zero)
                zerosRequired = idx + 1;
            if (t.kind != Tok::Literal)
                ++idx;
        }
        // decimals holds one digit for each fraction place, and keep stays above zero inside the
        // loop, so the index is in range.
        while (keep > zerosRequired && decimals[keep - 1] == '0')
            --keep;
        int di = 0;
        // Literals between the fraction places are written even where the digits around them were
        // dropped, and they use up no digit.
        for (const Tok& t : fracToks) {
            if (t.kind == Tok::Literal)
                fracText += t.text;
            else if (di < keep)
                fracText += QLatin1Char(decimals[di++]);
        }
    }

    QString out;
    for (qsizetype i = 0; i < first; ++i)
        out += toks[i].kind == Tok::Literal ? toks[i].text : toks[i].kind == Tok::Percent ? QStringLiteral("%") : QString();
    out += wholeText;
    if (afterPoint)
        out += dec + fracText;
    out += expText;
    for (qsizetype i = last + 1; i < toks.size(); ++i)
        out += toks[i].kind == Tok::Literal ? toks[i].text
               : toks[i].kind == Tok::Percent ? QStringLiteral("%")
               : toks[i].kind == Tok::Zero   ? QStringLiteral("0")
               : QString();
    return out;
}

// Picks the section by sign: first for positive, second for negative, third for zero. A missing or
// empty section falls back to the first.
QString formatNumberMask(double value, const QString& mask, const QLocale& l, int precision = 15)
{
    const QStringList secs = sections(mask);
    if (value == 0.0 && secs.size() >= 3 && !secs[2].isEmpty())
        return formatSection(0.0, precision, secs[2], l);
    // The second section receives the value without its sign and no minus is added, so the section
    // must show the sign itself: -1.5 with "0.0;(0.0)" gives "(1.5)", but with "0.0" alone it
    // gives "-1.5".
    if (value < 0 && secs.size() >= 2 && !secs[1].isEmpty())
        return formatSection(-value, precision, secs[1], l);
    const QString s = formatSection(std::fabs(value), precision, secs[0], l);
    return value < 0 ? QLatin1Char('-') + s : s;
}

// ---- date masks --------------------------------------------------------------

// The separators a mask's '/' and ':' stand for: the first character of the
// locale's short date and time patterns that is not a field letter.
QChar separatorIn(const QString& pattern, QChar fallback)
{
    // In a Qt pattern the apostrophe only delimits quoted text, so it is passed over like the
    // letters. "dd-MM-yyyy" gives '-'.
    for (QChar c : pattern)
        if (!c.isLetter() && c != QLatin1Char('\''))
            return c;
    return fallback;
}

// This and timeSeparator read the current locale() through the pattern functions, not a locale
// passed in. Format takes the `l` it hands to formatDateMask from the same source.
QChar dateSeparator() { return separatorIn(shortDatePattern(), QLatin1Char('/')); }
QChar timeSeparator() { return separatorIn(shortTimePattern(), QLatin1Char(':')); }

// Works in two passes: the mask is first cut into tokens, then the tokens are written out. The
// second pass needs the whole list because an 'm' is a month or a minute depending on the fields
// on both sides of it.
QString formatDateMask(double serial, const QString& mask, const QLocale& l)
{
    const QDateTime dt = toDateTime(serial);
    const QDate d = dt.date();
    const QTime t = dt.time();
    bool ampm = false;
    {
        // This has to be known before any field is written, since the hour usually stands ahead of
        // its AM/PM marker.
        const QString lower = mask.toLower();
        ampm = lower.contains(QLatin1String("am/pm")) || lower.contains(QLatin1String("a/p"))
               || lower.contains(QLatin1String("ampm"));
    }
    // Tokens: runs of the same letter.
    struct DTok {
        QChar letter; // lower-case letter, or 0 for a literal
        int count;
        QString text;
    };
    // Markers, separators and quoted text are resolved to their final text at once and stored with
    // a null letter; only letter runs wait for the second pass.
    QList<DTok> toks;
    for (qsizetype i = 0; i < mask.size();) {
        const QChar c = mask[i];
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"')) {
            const qsizetype end = mask.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? mask.size() : end;
            toks.append({QChar(), 0, mask.mid(i + 1, stop - i - 1)});
            i = stop + 1;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < mask.size())
                toks.append({QChar(), 0, QString(mask[i + 1])});
            i += 2;
        } else if (QStringView(mask).mid(i).startsWith(QLatin1String("am/pm"), Qt::CaseInsensitive)) {
            // The marker is matched as a unit before the letter runs; otherwise its 'm' would be
            // read as a month and its '/' as the date separator. The case of its first letter sets
            // the case of the result.
            const bool upper = c.isUpper();
            const QString s = t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            toks.append({QChar(), 0, upper ? s : s.toLower()});
            i += 5;
        } else if (QStringView(mask).mid(i).startsWith(QLatin1String("a/p"), Qt::CaseInsensitive)) {
            const bool upper = c.isUpper();
            const QString s = t.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
            toks.append({QChar(), 0, upper ? s : s.toLower()});
            i += 3;
        } else if (QStringView(mask).mid(i).startsWith(QLatin1String("ampm"), Qt::CaseInsensitive)) {
            // Unlike the two markers above, this one takes the locale's own words and ignores the
            // case used in the mask.
            toks.append({QChar(), 0, t.hour() < 12 ? l.amText() : l.pmText()});
            i += 4;
        } else if (QStringLiteral("dmyhnswqc").contains(lc)) {
            // A run ignores case, so "Dd" is one token with count 2. The length of the run chooses
            // the form of the field below.
            qsizetype j = i;
            while (j < mask.size() && mask[j].toLower() == lc)
                ++j;
            toks.append({lc, static_cast<int>(j - i), {}});
            i = j;
        } else if (c == QLatin1Char('/')) {
            toks.append({QChar(), 0, QString(dateSeparator())});
            ++i;
        } else if (c == QLatin1Char(':')) {
            toks.append({QChar(), 0, QString(timeSeparator())});
            ++i;
        } else {
            toks.append({QChar(), 0, QString(c)});
            ++i;
        }
    }
    QString out;
    for (qsizetype k = 0; k < toks.size(); ++k) {
        const DTok& tk = toks[k];
        if (tk.letter.isNull()) {
            out += tk.text;
            continue;
        }
        const auto pad2 = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        switch (tk.letter.unicode()) {
        case 'd':
            if (tk.count == 1) out += QString::number(d.day());
            else if (tk.count == 2) out += pad2(d.day());
            else if (tk.count == 3) out += l.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (tk.count == 4) out += l.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (tk.count == 5) out += l.toString(d, shortDatePattern());
            else out += l.toString(d, longDatePattern());
            break;
        case 'm': {
            bool minute = false;
            if (tk.count <= 2) {
                // One or two m's mean minutes when the nearest field before them is an hour or the
                // nearest one after them is a second; literals in between are skipped. So "hh:mm"
                // and "mm:ss" show minutes and "dd/mm" shows the month. Three or more are always a
                // month name.
                for (qsizetype j = k - 1; j >= 0; --j)
                    if (!toks[j].letter.isNull()) {
                        minute = toks[j].letter == QLatin1Char('h');
                        break;
                    }
                for (qsizetype j = k + 1; j < toks.size() && !minute; ++j)
                    if (!toks[j].letter.isNull()) {
                        minute = toks[j].letter == QLatin1Char('s');
                        break;
                    }
            }
            if (minute)
                out += tk.count == 1 ? QString::number(t.minute()) : pad2(t.minute());
            else if (tk.count == 1) out += QString::number(d.month());
            else if (tk.count == 2) out += pad2(d.month());
            else if (tk.count == 3) out += l.monthName(d.month(), QLocale::ShortFormat);
            else out += l.monthName(d.month(), QLocale::LongFormat);
            break;
        }
        case 'y':
            // A single y is the day of the year, not a short year.
            if (tk.count == 1) out += QString::number(d.dayOfYear());
            else if (tk.count <= 3) out += pad2(d.year() % 100);
            else out += QString::number(d.year());
            break;
        case 'h': {
            int h = t.hour();
            // On the 12-hour clock 0 becomes 12 and 13 becomes 1. Without a marker in the mask the
            // hour stays 0 to 23.
            if (ampm) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += tk.count == 1 ? QString::number(h) : pad2(h);
            break;
        }
        case 'n':
            out += tk.count == 1 ? QString::number(t.minute()) : pad2(t.minute());
            break;
        case 's':
            out += tk.count == 1 ? QString::number(t.second()) : pad2(t.second());
            break;
        case 'w':
            // Qt numbers Monday 1 to Sunday 7, while this field starts the week on Sunday: 7 % 7 +
            // 1 gives 1 for Sunday, and Monday becomes 2.
            if (tk.count == 1)
                out += QString::number(d.dayOfWeek() % 7 + 1);
            else
                out += QString::number(d.weekNumber());
            break;
        case 'q':
            // Integer division groups the months by three: April gives (4 - 1) / 3 + 1 = 2.
            out += QString::number((d.month() - 1) / 3 + 1);
            break;
        case 'c':
            out += dateText(serial);
            break;
        default:
            break;
        }
    }
    return out;
}

QString boolWords(bool b, const QString& mask)
{
    if (mask == QLatin1String("Yes/No"))
        return b ? QStringLiteral("Yes") : QStringLiteral("No");
    if (mask == QLatin1String("On/Off"))
        return b ? QStringLiteral("On") : QStringLiteral("Off");
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// The tests run from most to least specific: Null, empty mask, named formats, number mask, date
// mask, plain text. Text that cannot be read as the kind of value the format needs is returned as
// it stands.
QString Format(const Variant& value, const QString& mask)
{
    const QLocale l = locale();
    if (value.isNull()) {
        const QStringList secs = sections(mask);
        if (secs.size() >= 4 && isNumberMask(mask))
            return formatSection(0.0, 15, secs[3], l).remove(QLatin1Char('0'));
        return QString(QLatin1String(""));
    }
    if (mask.isEmpty())
        return value.toString();

    // Only the comparison with the names uses the trimmed text. A user-defined mask is passed on
    // untrimmed, so its outer blanks show up in the result.
    const QString named = mask.trimmed();
    // The names must be checked before the mask tests, because isDateMask would accept words such
    // as "Fixed" or "Standard" for their 'd'.
    const auto cmp = [&named](const char* s) { return named.compare(QLatin1String(s), Qt::CaseInsensitive) == 0; };

    // Named date formats.
    if (cmp("General Date") || cmp("Long Date") || cmp("Medium Date") || cmp("Short Date") || cmp("Long Time")
        || cmp("Medium Time") || cmp("Short Time")) {
        double serial = 0;
        if (value.isString()) {
            try {
                serial = value.toDate().serial;
            } catch (const Error&) {
                return value.toString();
            }
        } else {
            // Only text gets the fallback above. For other types an Error from toDate reaches the
            // caller.
            serial = value.toDate().serial;
        }
        const QDateTime dt = toDateTime(serial);
        if (cmp("General Date"))
            return dateText(serial);
        if (cmp("Long Date"))
            return l.toString(dt.date(), longDatePattern());
        // The '-' is a literal and stays the same in every locale, while the ':' in the two time
        // masks below turns into the locale's time separator.
        if (cmp("Medium Date"))
            return formatDateMask(serial, QStringLiteral("dd-mmm-yy"), l);
        if (cmp("Short Date"))
            return l.toString(dt.date(), shortDatePattern());
        if (cmp("Long Time"))
            return l.toString(dt.time(), longTimePattern());
        if (cmp("Medium Time"))
            return formatDateMask(serial, QStringLiteral("hh:nn AM/PM"), l);
        return formatDateMask(serial, QStringLiteral("hh:nn"), l);
    }

    // The value as a number, when it is one. A Single shows the 7 digits it
    // holds, so 2.675 stored as a Single still rounds up.
    const int precision = value.type() == VarType::Single ? 7 : 15;
    double number = 0;
    bool isNumber = false;
    if (value.isString()) {
        // Text that does not parse is the one case that leaves isNumber false. A date counts as a
        // number, so a number mask formats its numeric value.
        isNumber = parseNumber(value.toString(), number);
    } else if (!value.isDate()) {
        number = value.toDouble();
        isNumber = true;
    } else {
        number = value.toDouble();
        isNumber = true;
    }

    if (cmp("Yes/No") || cmp("True/False") || cmp("On/Off")) {
        if (!isNumber)
            return value.toString();
        return boolWords(number != 0.0, named);
    }
    if (cmp("General Number")) {
        if (!isNumber)
            return value.toString();
        return numberText(number, precision, l.decimalPoint().at(0));
    }
    if (cmp("Currency")) {
        if (!isNumber)
            return value.toString();
        return l.toCurrencyString(number, QString(), 2);
    }
    if (cmp("Fixed") || cmp("Standard") || cmp("Percent") || cmp("Scientific")) {
        if (!isNumber)
            return value.toString();
        // These names are shorthand for masks and share the mask code, including the percent
        // scaling: 0.1234 as "Percent" gives "12.34%".
        const QString m = cmp("Fixed") ? QStringLiteral("0.00")
                          : cmp("Standard") ? QStringLiteral("#,##0.00")
                          : cmp("Percent") ? QStringLiteral("0.00%")
                                           : QStringLiteral("0.00E+00");
        return formatNumberMask(number, m, l, precision);
    }

    // Tested before the date letters, so a mask holding both kinds is numeric and its letters are
    // plain text: 5 with "0 days" gives "5 days".
    if (isNumberMask(mask)) {
        if (!isNumber)
            return value.toString();
        return formatNumberMask(number, mask, l, precision);
    }
    if (isDateMask(mask)) {
        double serial = 0;
        // Here the fallback covers every type, not only text: a value that toDate rejects with an
        // Error comes back as its own text.
        try {
            serial = value.toDate().serial;
        } catch (const Error&) {
            return value.toString();
        }
        return formatDateMask(serial, mask, l);
    }
    // A mask of literal text only.
    if (isNumber)
        return formatNumberMask(number, mask, l, precision);
    return value.toString();
}

// Builds a mask and lets formatNumberMask do the work, so rounding and separators match Format:
// 1234.5 with 2 digits and groups uses "#,##0.00" and gives "1,234.50" in an English locale. The
// groupDigits parameter hides the helper of that name in this body.
QString FormatNumber(const Variant& value, int digitsAfterDecimal, bool groupDigits)
{
    if (value.isNull())
        return QString(QLatin1String(""));
    // Any negative count means the default of 2 decimals. A count of 0 leaves out the point as
    // well, since formatSection would print a point that stands in the mask.
    const int digits = digitsAfterDecimal < 0 ? 2 : digitsAfterDecimal;
    QString mask = groupDigits ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (digits > 0)
        mask += QLatin1Char('.') + QString(digits, QLatin1Char('0'));
    return formatNumberMask(value.toDouble(), mask, locale());
}

} // namespace vb
