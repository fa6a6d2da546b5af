/*
 * Splits lines into values or tokens and replaces text within a line. The four parsing methods
 * share no state: each walks forward by position over the caller's string or, for replacement,
 * over its own copy. ParseString returns one value by number, while SmartParse and ParseTokenArray
 * fill a list from element 1. Only SmartParse reports failure, by a message box and a negative
 * result; the others end early or return what they have.
 */
#include "map/tools/ovnParse.h"

#include "com/ClassRegistry.h"
#include "map/tools/Tools.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <algorithm>

namespace tools {

namespace {
const com::Registrar parseRegistrar(com::classEntry<ovnParse>(ovnParse::CLSID, QStringLiteral("ovnTools.ovnParse")));

constexpr int kMaxValues = 10000;

// 0-based index of find in s at or after from, or -1.
qsizetype find(const QString& s, const QString& what, qsizetype from)
{
    // The start can lie beyond the end when an encapsulator of several characters is matched
    // partly in the sentinel that SmartParse appends.
    return from > s.size() ? -1 : s.indexOf(what, from);
}
} // namespace

QString ovnParse::ParseString(const QString& line, const QString& delim, int32_t index) const
{
    if (line.isEmpty() || line == delim) return QString();
    if (delim.isEmpty()) return line;
    const qsizetype len = line.size();
    auto next = [&](qsizetype from) {
        // A missing delimiter counts as one at the end of the line, so the last value needs no
        // case of its own.
        const qsizetype p = find(line, delim, from);
        return p < 0 ? len : p;
    };
    qsizetype start = 0;
    int64_t counter = 0;
    QString remembered;
    // With "a,,b" and index 2, "a" is remembered, the empty value at position 2 is skipped and "b"
    // is returned as the second value.
    for (;;) {
        qsizetype pos = next(start);
        // Adjacent delimiters: skip the empty value between them.
        while (pos == start && pos < len) {
            start = pos + delim.size();
            pos = next(start);
        }
        if (start >= len) return remembered;
        const QString value = line.mid(start, pos - start);
        // The 64-bit subtraction cannot overflow for the smallest index. An index below 1 never
        // matches, so the walk ends with the last value.
        if (counter == int64_t(index) - 1) return value;
        remembered = value;
        ++counter;
        start = pos + delim.size();
        if (start >= len) return remembered;
    }
}

int16_t ovnParse::SmartParse(const QString& line, QStringList& values, const QString& delim,
                             const QString& encaps) const
{
    values.clear();
    auto fail = [&](int32_t number) -> int16_t {
        showMessage(QStringLiteral("Error in parsing line") + u':' + delim + QStringLiteral(" ; ") + line);
        return static_cast<int16_t>(-number);
    };
    if (delim.isEmpty() || encaps.isEmpty()) return fail(vb::err::InvalidProcedureCall);

    values.append(QString());
    // The appended copies are sentinels: both searches succeed for every p below len, so d and e
    // are never -1.
    const QString withDelim = line + delim;
    const QString withEncaps = line + encaps;
    const qsizetype len = line.size();
    qsizetype p = 0;
    int count = 0;
    while (p < len) {
        qsizetype d = withDelim.indexOf(delim, p);
        const qsizetype e = withEncaps.indexOf(encaps, p);
        QString value;
        // An encapsulator before the next delimiter starts the value, and text in front of it is
        // dropped: ab"c d" e gives "c d" and "e".
        if (e < d) {
            const qsizetype s = e + encaps.size();
            qsizetype c = find(line, encaps, s);
            // Without a closing encapsulator the value runs to the end of the line.
            if (c < 0) c = len;
            value = line.mid(s, c - s);
            // The closing encapsulator ends the value: the next delimiter is
            // looked for from there, so a delimiter inside the value never
            // ends it.
            d = withDelim.indexOf(delim, std::min(c, len));
        } else {
            value = line.mid(p, d - p);
        }
        if (!value.isEmpty()) {
            // Tested before appending, so exactly kMaxValues values fit. On this failure the list
            // keeps the values already stored.
            if (count == kMaxValues) return fail(vb::err::SubscriptOutOfRange);
            ++count;
            values.append(value);
        }
        p = d + delim.size();
    }
    return static_cast<int16_t>(count);
}

QString ovnParse::SandR(const QString& text, const QString& what, const QString& with) const
{
    if (what.isEmpty()) return text;
    QString out = text;
    qsizetype i = 0;
    while (i + what.size() <= out.size()) {
        if (QStringView(out).mid(i, what.size()) == what) {
            out.replace(i, what.size(), with);
            // Stepping over the replacement keeps "a" replaced by "aa" from matching its own
            // result for ever.
            i += with.size();
        } else {
            ++i;
        }
    }
    return out;
}

int16_t ovnParse::ParseTokenArray(const QString& input, int16_t scanUntil, QStringList& tokens,
                                  int16_t& found) const
{
    found = 0;
    // One walk over the text by position: nothing after the current token is
    // copied, so a long line costs time in proportion to its length.
    const qsizetype n = input.size();
    qsizetype lastNonBlank = n - 1;
    while (lastNonBlank >= 0 && input[lastNonBlank] == u' ') --lastNonBlank;
    qsizetype pos = 0;
    for (;;) {
        while (pos < n && input[pos] == u' ') ++pos;
        // Blanks after the comma are not skipped again, so ", a" gives an empty token and then
        // "a".
        if (pos < n && input[pos] == u',') ++pos;
        QChar terminator = u' ';
        if (pos < n && (input[pos] == u'\'' || input[pos] == u'"')) {
            terminator = input[pos];
            ++pos;
        }
        qsizetype stop = input.indexOf(terminator, pos);
        if (stop < 0) {
            if (terminator != u' ') break; // a quoted token without its closing quote
            stop = n;
        }
        if (found == INT16_MAX) break;
        ++found;
        while (tokens.size() <= found) tokens.append(QString());
        // The list is not cleared first, so elements beyond found keep the caller's old contents.
        tokens[found] = vb::Trim(input.mid(pos, stop - pos));
        if (found == scanUntil) break;
        // The test uses the start of the token just stored, so "a b" runs one more round and ends
        // with an empty third token.
        if (pos > lastNonBlank) break; // nothing but blanks left
        pos = std::min(stop + 1, n);
    }
    return 0;
}

} // namespace tools
