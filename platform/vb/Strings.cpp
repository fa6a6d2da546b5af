/*
 * Maps 1-based string positions onto Qt's 0-based ones and settles the edge cases before Qt sees
 * them, because Qt reads negative positions and empty search texts in its own way. Arguments
 * outside a function's range go to raise, while a search that finds nothing gives 0. Like stands
 * apart: a recursive matcher walks views of the text and the pattern, so it copies no characters
 * while it backtracks.
 */
#include "vb/Strings.h"

#include "vb/Codec.h"
#include "vb/Error.h"

namespace vb {

QString LTrim(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

QString Trim(const QString& s) { return LTrim(RTrim(s)); }

QString Left(const QString& s, int n)
{
    if (n < 0)
        raise(err::InvalidProcedureCall);
    return s.left(n);
}

QString Right(const QString& s, int n)
{
    if (n < 0)
        raise(err::InvalidProcedureCall);
    return n >= s.size() ? s : s.right(n);
}

QString Mid(const QString& s, int start, int length)
{
    if (start < 1)
        raise(err::InvalidProcedureCall);
    // A start just past the end is no error: Mid("abc", 4) is "". The result is an empty but
    // non-null QString.
    if (start > s.size())
        return QString(QLatin1String(""));
    // Mid("abcdef", 3, 2) takes 2 characters from index 2, "cd".
    return length < 0 ? s.mid(start - 1) : s.mid(start - 1, length);
}

void MidAssign(QString& s, int start, const QString& replacement, int length)
{
    // Unlike Mid, a start past the end raises here, so an empty s raises for every start.
    if (start < 1 || start > s.size())
        raise(err::InvalidProcedureCall);
    qsizetype n = replacement.size();
    if (length >= 0)
        n = std::min<qsizetype>(n, length);
    // Clips to what is left of s, whose length never changes: with s = "abcdef", start = 5 and
    // "XYZ", n is min(3, 6 - 4) = 2 and s becomes "abcdXY".
    n = std::min<qsizetype>(n, s.size() - (start - 1));
    for (qsizetype i = 0; i < n; ++i)
        s[start - 1 + i] = replacement[i];
}

int InStr(int start, const QString& s, const QString& find, bool caseInsensitive)
{
    if (start < 1)
        raise(err::InvalidProcedureCall);
    if (s.isEmpty())
        return 0;
    // Tested before start is compared with the length, so an empty find gives start even when that
    // lies past the end.
    if (find.isEmpty())
        return start;
    if (start > s.size())
        return 0;
    const qsizetype i = s.indexOf(find, start - 1, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    // A miss is -1 in Qt, so adding 1 gives 0 for it and the 1-based position for a hit.
    return static_cast<int>(i + 1);
}

int InStr(const QString& s, const QString& find, bool caseInsensitive) { return InStr(1, s, find, caseInsensitive); }

int InStrRev(const QString& s, const QString& find, int start, bool caseInsensitive)
{
    // -1 is the only negative start allowed, as it stands for the end of s.
    if (start == 0 || start < -1)
        raise(err::InvalidProcedureCall);
    if (s.isEmpty())
        return 0;
    if (start == -1)
        start = static_cast<int>(s.size());
    if (find.isEmpty())
        return start > s.size() ? 0 : start;
    if (start > s.size())
        return 0;
    // The whole match has to end at or before start, so the search begins find.size() characters
    // earlier: start 5 with a two-character find gives index 3, a match covering positions 4 and
    // 5.
    const qsizetype from = static_cast<qsizetype>(start) - find.size();
    // find is longer than the part up to start. A negative index must not reach lastIndexOf, which
    // would count it from the end of s.
    if (from < 0)
        return 0;
    const qsizetype i = s.lastIndexOf(find, from, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return static_cast<int>(i + 1);
}

int Len(const QString& s) { return static_cast<int>(s.size()); }
QString UCase(const QString& s) { return s.toUpper(); }
QString LCase(const QString& s) { return s.toLower(); }

QString Space(int n)
{
    if (n < 0)
        raise(err::InvalidProcedureCall);
    return QString(n, QLatin1Char(' '));
}

QString StringOf(int n, QChar c)
{
    if (n < 0)
        raise(err::InvalidProcedureCall);
    return QString(n, c);
}

QString Replace(const QString& s, const QString& find, const QString& with, bool caseInsensitive)
{
    // Qt would insert the replacement around each character for an empty search text.
    if (find.isEmpty())
        return s;
    QString out = s;
    return out.replace(find, with, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

int StrComp(const QString& a, const QString& b, bool caseInsensitive)
{
    const int c = QString::compare(a, b, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    // QString::compare promises only the sign of its result, so it is reduced to -1, 0 or 1.
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

QStringList Split(const QString& s, const QString& delimiter)
{
    // Qt's split would give one empty piece for an empty text.
    if (s.isEmpty())
        return {};
    if (delimiter.isEmpty())
        return {s};
    return s.split(delimiter, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QString Join(const QStringList& parts, const QString& delimiter) { return parts.join(delimiter); }

QString Chr(int code)
{
    if (code < 0 || code > 255)
        raise(err::InvalidProcedureCall);
    return QString(fromCp1252(static_cast<char>(code)));
}

int Asc(const QString& s)
{
    if (s.isEmpty())
        raise(err::InvalidProcedureCall);
    // Only the first character counts. Going through unsigned char keeps codes 128 to 255 from
    // turning negative where char is signed.
    return static_cast<unsigned char>(toCp1252(s[0]));
}

QString ChrW(int code)
{
    // Negative codes are the signed 16-bit view of a code unit: -1 masks to 0xFFFF. AscW reads it
    // back as 65535, not as -1.
    if (code < -32768 || code > 65535)
        raise(err::InvalidProcedureCall);
    return QString(QChar(static_cast<char16_t>(code & 0xFFFF)));
}

int AscW(const QString& s)
{
    if (s.isEmpty())
        raise(err::InvalidProcedureCall);
    return s[0].unicode();
}

namespace {
// Match, no match here, or no match at any later start either (the text ran
// out): the last answer lets a '*' stop trying, which keeps patterns with
// several stars from taking exponential time.
enum LikeResult { NoMatch = 0, Match = 1, NoMatchLater = -1 };

// Compares s with p from the front and cuts both views as it goes. Only '*' recurses; the other
// pattern elements use up exactly one character of the text.
LikeResult likeAt(QStringView s, QStringView p, bool ci)
{
    auto same = [ci](QChar a, QChar b) { return ci ? a.toCaseFolded() == b.toCaseFolded() : a == b; };
    while (!p.isEmpty()) {
        const QChar c = p[0];
        if (c == QLatin1Char('*')) {
            while (!p.isEmpty() && p[0] == QLatin1Char('*'))
                p = p.mid(1);
            if (p.isEmpty())
                return Match;
            // Lets the star swallow 0, 1, 2 and more characters, up to the whole text. Both Match
            // and NoMatchLater end the search, since a longer swallow only leaves less text for
            // the same pattern.
            for (qsizetype i = 0; i <= s.size(); ++i)
                if (const LikeResult r = likeAt(s.mid(i), p, ci); r != NoMatch)
                    return r;
            return NoMatchLater;
        }
        // The pattern still wants a character and the text has none. Any later start would have
        // even fewer, hence NoMatchLater.
        if (s.isEmpty())
            return NoMatchLater;
        if (c == QLatin1Char('?')) {
        } else if (c == QLatin1Char('#')) {
            if (!s[0].isDigit())
                return NoMatch;
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = p.indexOf(QLatin1Char(']'));
            if (close < 0)
                raise(err::InvalidPatternString);
            QStringView set = p.mid(1, close - 1);
            bool negate = false;
            if (!set.isEmpty() && set[0] == QLatin1Char('!')) {
                negate = true;
                set = set.mid(1);
            }
            bool hit = false;
            for (qsizetype i = 0; i < set.size(); ++i) {
                // A '-' forms a range only with a character on both sides, so in "[a-]" and "[-a]"
                // it stands for itself. The jump of 2 plus the loop's own step passes all three
                // characters.
                if (i + 2 < set.size() && set[i + 1] == QLatin1Char('-')) {
                    QChar lo = set[i], hi = set[i + 2], x = s[0];
                    if (ci) {
                        lo = lo.toCaseFolded();
                        hi = hi.toCaseFolded();
                        x = x.toCaseFolded();
                    }
                    if (x >= lo && x <= hi)
                        hit = true;
                    i += 2;
                } else if (same(set[i], s[0])) {
                    hit = true;
                }
            }
            // Fails when a plain list has no hit or a negated one has a hit: 'b' against "[!a-c]"
            // gives hit = negate = true.
            if (hit == negate)
                return NoMatch;
            p = p.mid(close + 1);
            s = s.mid(1);
            continue;
        } else if (!same(c, s[0])) {
            return NoMatch;
        }
        p = p.mid(1);
        s = s.mid(1);
    }
    // The pattern is used up, so text left over means no match: Like has to cover the whole
    // string.
    return s.isEmpty() ? Match : NoMatch;
}
} // namespace

bool Like(const QString& s, const QString& pattern, bool caseInsensitive)
{
    return likeAt(s, pattern, caseInsensitive) == Match;
}

} // namespace vb
