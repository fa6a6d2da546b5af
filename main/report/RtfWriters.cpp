/*
 * Appends the report's paragraphs, tables and headings to one RTF string, and scores and searches
 * text for it. Table rows and headers share one cell routine, so the same columns give both the
 * same widths and alignment. Character groups opened by a writer are closed by that same writer,
 * which keeps its font and style from running into the next paragraph. The score tally and the
 * mean symbol work as a pair: the first builds the total and count that the second divides.
 */
#include "main/report/RtfWriters.h"

#include "main/shell/ErrorReporter.h"
#include "main/shell/SmallRoutines.h"
#include "main/shell/Text.h"

#include "forms/Prompts.h"
#include "forms/RichTextWriter.h"
#include "vb/Error.h"

#include <algorithm>
#include <cmath>

namespace report {

using forms::rtfEncode;
using forms::rtfEscape;
using shell::TranslateStr;

namespace {

// The cells of a row, each translated and filled to its column's width.
QStringList cells(const TableColumns& columns, const QStringList& texts)
{
    // Checked before any indexing, so a row with too few texts raises an error instead of reading
    // past the end. Texts beyond the last column are ignored.
    const std::size_t n = columns.widths.size();
    if (columns.rightAligned.size() < n || static_cast<std::size_t>(texts.size()) < n)
        vb::raise(vb::err::SubscriptOutOfRange);
    QStringList out;
    for (std::size_t i = 0; i < n; ++i) {
        const QString text = TranslateStr(texts[static_cast<qsizetype>(i)]);
        const auto width = static_cast<int16_t>(columns.widths[i]);
        // Padding comes before escaping, because the backslashes that escaping adds do not show on
        // paper and would otherwise use up column width. PadRight puts the blanks before the text,
        // PadLeft after it.
        out << rtfEscape(columns.rightAligned[i] ? PadRight(width, text) : PadLeft(width, text));
    }
    return out;
}

QString blanks(int n) { return QString(n > 0 ? n : 0, QLatin1Char(' ')); }

void addHeading(QString& document, const char* start, const QString& title, const QString& suffix)
{
    // The start string must open a group with a brace, which the last character closes.
    document += QLatin1String(start) + rtfEncode(TranslateStr(title)) + rtfEncode(suffix) + QLatin1Char('}');
}

} // namespace

TableColumns FitHeaders(TableColumns columns, std::initializer_list<QStringList> headerRows)
{
    // A column of width 8 whose translated header has 11 characters becomes 11 wide. Several
    // header rows can be given, and the longest text wins; a row shorter than the columns leaves
    // the rest alone.
    for (const QStringList& row : headerRows)
        for (std::size_t i = 0; i < columns.widths.size() && i < static_cast<std::size_t>(row.size()); ++i)
            columns.widths[i] = std::max(columns.widths[i],
                                         static_cast<int>(TranslateStr(row[static_cast<qsizetype>(i)]).size()));
    return columns;
}

void AddTableRow(QString& document, const TableColumns& columns, const QStringList& texts, int indent)
{
    document += QStringLiteral("\\par ") + blanks(indent);
    for (const QString& cell : cells(columns, texts)) document += cell + QStringLiteral("  ");
}

void AddTableHeader(QString& document, const TableColumns& columns, const QStringList& texts, int indent)
{
    // Joining puts the two-blank gap only between cells, so the underline runs through the gaps
    // but stops at the last cell.
    document += QStringLiteral("\\par ") + blanks(indent) + QStringLiteral("{\\ul ")
        + cells(columns, texts).join(QStringLiteral("  ")) + QLatin1Char('}');
}

void AddLabelValue(QString& document, int labelWidth, const QString& label, const QString& value, int indent,
                   bool italic)
{
    // The label is trimmed before translation so that stray blanks do not spoil the lookup, then
    // padded so that the colons of successive lines align.
    const QString padded = rtfEscape(PadLeft(static_cast<int16_t>(labelWidth), TranslateStr(label.trimmed())));
    if (italic)
        document += QStringLiteral("\\par {\\i ") + blanks(indent) + padded + QStringLiteral("} : ");
    else
        document += QStringLiteral("\\par ") + blanks(indent) + padded + QStringLiteral(" : ");
    document += rtfEncode(value);
}

void AddHeading(QString& document, const QString& title, const QString& suffix)
{
    addHeading(document, "\\par {\\f0\\fs26\\b ", title, suffix);
}

void AddSubHeading(QString& document, const QString& title, const QString& suffix)
{
    addHeading(document, "\\par {\\f0\\fs22\\b ", title, suffix);
}

void AddParagraph(QString& document, const QString& text, bool italic)
{
    if (italic)
        document += QStringLiteral("\\par {\\i ") + rtfEncode(TranslateStr(text)) + QLatin1Char('}');
    else
        document += QStringLiteral("\\par ") + rtfEncode(TranslateStr(text));
}

void AddSmallText(QString& document, const QString& text, bool italic)
{
    document += (italic ? QStringLiteral("\\par {\\f0\\fs17\\i ") : QStringLiteral("\\par {\\f0\\fs17 "))
        + rtfEncode(TranslateStr(text)) + QLatin1Char('}');
}

void AddScoreSymbol(vb::Variant& total, int32_t& count, const QString& symbol)
{
    double step = 0.0;
    if (symbol == QLatin1String("++"))
        step = 2.0;
    else if (symbol == QLatin1String("+"))
        step = 1.0;
    else if (symbol == QLatin1String("o") || symbol == QLatin1String("0") || symbol == QLatin1String("O"))
        step = 0.0;
    else if (symbol == QLatin1String("-"))
        step = -1.0;
    else if (symbol == QLatin1String("--"))
        step = -2.0;
    else
        return;
    // Unknown texts have returned by now, so total and count change together. A neutral symbol
    // adds nothing to the total but still pulls the mean towards zero.
    ++count;
    const double base = total.isEmpty() ? 0.0 : total.toDouble();
    total = vb::Variant(base + step);
}

QString MeanScoreSymbol(float total, int32_t count)
{
    if (count < 1) return QString();
    const float mean = total / static_cast<float>(count);
    // A mean exactly on a boundary takes the higher symbol: 3 over 2 is 1.5 and gives "++", while
    // -3 over 2 is -1.5 and gives "-".
    const char* symbol = mean < -1.5f ? "--" : mean < -0.5f ? "-" : mean < 0.5f ? "0" : mean < 1.5f ? "+" : "++";
    return QString::fromLatin1(symbol).rightJustified(9, QLatin1Char(' '));
}

int32_t GetCharFromLine(const QString& text, const std::function<int32_t(int32_t)>& lineOfChar, int32_t line,
                        int32_t start)
{
    const int32_t length = static_cast<int32_t>(text.size());
    int32_t low = start;
    int32_t high = length;
    int32_t mid = 0;
    int32_t found = 0; // no line read yet counts as line 0
    // Each step runs under the common reporter: Retry repeats it, Ignore
    // goes on, Abort leaves with -1.
    auto query = [&](int32_t position, bool& ok) {
        // A query that fails and is ignored leaves found at its previous value, and the search
        // continues with that.
        ok = shell::runReported(QStringLiteral("GetCharFromLine"), [&] { found = lineOfChar(position); });
    };
    for (;;) {
        // The sum is taken in 64 bits so that two large positions cannot overflow.
        mid = static_cast<int32_t>((static_cast<int64_t>(low) + high) / 2);
        if (mid >= length) break;
        bool ok = true;
        query(mid, ok);
        if (!ok) return -1;
        if (found == line) break;
        if (found < line)
            low = mid + 1;
        else
            high = mid;
        // A start beyond the wanted line would make low pass high: stop
        // with the position reached instead of searching for ever.
        if (low >= high) {
            // No character of the wanted line was met, so found differs from line and the walk
            // back below is skipped.
            mid = low;
            break;
        }
    }
    // The position after the last character has no line to query, so it is returned as it stands.
    if (mid >= length) return mid;
    // The search may stop anywhere within the line, so this steps back until the line number
    // changes or the text begins, where mid becomes -1.
    while (found == line) {
        --mid;
        if (mid < 0) break;
        bool ok = true;
        query(mid, ok);
        if (!ok) return -1;
    }
    return mid;
}

} // namespace report
