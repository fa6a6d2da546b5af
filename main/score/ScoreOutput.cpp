#include "main/score/ScoreOutput.h"

#include "main/report/PrintRTF.h"
#include "main/shell/SmallRoutines.h"
#include "main/shell/Text.h"
#include "main/shell/Utilities.h"

#include "forms/FlexGrid.h"
#include "vb/Codec.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace score {

using shell::TranslateStr;

namespace {

QString oneLine(QString s) { return s.replace(QStringLiteral("\r\n"), QStringLiteral(" ")); }

// The width of a column of figures on paper.
constexpr int kColumnWidth = 10;

// A column's heading on paper: its words (a line break in the cell counts
// as a blank) on lines of at most the column's width, broken between words
// where they fit, as many lines as it takes; a word longer than the column
// is broken inside it, so that no heading widens its column.
QStringList headingLines(const QString& heading, int width)
{
    QStringList lines;
    QString line;
    for (const QString& word : oneLine(heading).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        for (qsizetype at = 0; at < word.size(); at += width) {
            const QString part = word.mid(at, width);
            if (!line.isEmpty() && line.size() + 1 + part.size() > width) {
                lines << line;
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + part;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

// A column is 10 characters wide, wider only where one of its figures is
// longer: no figure is cut.
int columnWidth(const forms::FlexGrid& grid, int32_t column)
{
    int width = kColumnWidth;
    for (int32_t r = 1; r < grid.Rows(); ++r) width = std::max(width, static_cast<int>(grid.TextMatrix(r, column).size()));
    return width;
}

} // namespace

QString CsvSeparator()
{
    const QString s = GetListSeparator(LOCALE_SLIST);
    return s.isEmpty() || s == QString(QChar(0)) ? QStringLiteral(";") : s;
}

QByteArray ScoreTableCsv(const forms::FlexGrid& grid, const QString& separator)
{
    QString text;
    for (int32_t r = 0; r < grid.Rows(); ++r) {
        for (int32_t c = 0; c < grid.Cols(); ++c) {
            if (c > 0) text += separator;
            QString cell = oneLine(grid.TextMatrix(r, c));
            if (cell.contains(separator) || cell.contains(QLatin1Char('"')) || cell.contains(QLatin1Char('\r'))
                || cell.contains(QLatin1Char('\n')))
                cell = QLatin1Char('"') + cell.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            text += cell;
        }
        text += QStringLiteral("\r\n");
    }
    return vb::toCp1252(text);
}

std::vector<PrintLine> ScoreTablePrintLines(const forms::FlexGrid& grid, const QString& scopeTitle,
                                            const QString& printedAt, int pageWidth)
{
    std::vector<PrintLine> out;
    const QString details = TranslateStr(QStringLiteral("details"));
    int L = 0;
    for (int32_t r = 0; r < grid.Rows(); ++r) L = std::max(L, static_cast<int>(grid.TextMatrix(r, 0).size()));
    const auto width = static_cast<int16_t>(L);

    const QString title = grid.Cols() >= 5 ? TranslateStr(QStringLiteral("Scoretabel voor een aantal alternatieven"))
                                           : TranslateStr(QStringLiteral("Scoretabel voor een alternatief"));
    out.push_back({title, 12, true});
    out.push_back({scopeTitle, 12, true});
    out.push_back({QString(), 12, true});
    out.push_back({TranslateStr(QStringLiteral("Afgedrukt op")) + QLatin1Char(' ') + printedAt});
    out.push_back({QString()});

    std::vector<int> widths(static_cast<std::size_t>(std::max(grid.Cols(), 1)), 0);
    std::vector<QStringList> headings(widths.size());
    for (int32_t c = 1; c < grid.Cols(); ++c) {
        const auto i = static_cast<std::size_t>(c);
        widths[i] = columnWidth(grid, c);
        headings[i] = headingLines(grid.TextMatrix(0, c), widths[i]);
    }

    // The columns of figures in bands as wide as the page: each band after
    // the first on a page of its own, which starts with the row labels and
    // the units again. A band holds one column at least.
    const int32_t firstFigures = std::min<int32_t>(2, grid.Cols());
    int fixedWidth = L;
    for (int32_t c = 1; c < firstFigures; ++c) fixedWidth += 1 + widths[static_cast<std::size_t>(c)];
    std::vector<std::pair<int32_t, int32_t>> bands; // [first, last] column of each
    for (int32_t c = firstFigures; c < grid.Cols();) {
        int32_t last = c;
        int used = fixedWidth + 1 + widths[static_cast<std::size_t>(c)];
        while (last + 1 < grid.Cols()
               && (pageWidth <= 0 || used + 1 + widths[static_cast<std::size_t>(last + 1)] <= pageWidth)) {
            ++last;
            used += 1 + widths[static_cast<std::size_t>(last)];
        }
        bands.emplace_back(c, last);
        c = last + 1;
    }
    if (bands.empty()) bands.emplace_back(firstFigures, firstFigures - 1); // labels and units alone

    for (std::size_t b = 0; b < bands.size(); ++b) {
        std::vector<int32_t> columns;
        for (int32_t c = 1; c < firstFigures; ++c) columns.push_back(c);
        for (int32_t c = bands[b].first; c <= bands[b].second; ++c) columns.push_back(c);
        // The headings take at least three lines, the last one underlined.
        int headingCount = 3;
        for (int32_t c : columns) headingCount = std::max(headingCount, static_cast<int>(headings[static_cast<std::size_t>(c)].size()));
        for (int line = 0; line < headingCount; ++line) {
            QString text = line == 0 ? PadLeft(width, grid.TextMatrix(0, 0)) : QString(L, QLatin1Char(' '));
            for (int32_t c : columns) {
                const auto i = static_cast<std::size_t>(c);
                text += QLatin1Char(' ') + PadRight(static_cast<int16_t>(widths[i]), headings[i].value(line));
            }
            PrintLine p{text, 9, true, false, line == headingCount - 1};
            p.newPage = b > 0 && line == 0;
            out.push_back(p);
        }
        for (int32_t r = 1; r < grid.Rows(); ++r) {
            QString text = PadLeft(width, grid.TextMatrix(r, 0));
            for (int32_t c : columns)
                text += QLatin1Char(' ') + PadRight(static_cast<int16_t>(widths[static_cast<std::size_t>(c)]), grid.TextMatrix(r, c));
            PrintLine p{text};
            if (grid.Cols() > 1 && grid.TextMatrix(r, 1).isEmpty()) {
                const bool detail = grid.TextMatrix(r, 0).left(details.size()) == details;
                p.italic = detail;
                p.bold = !detail;
            }
            out.push_back(p);
        }
    }
    out.push_back({QStringLiteral(" ")});
    out.push_back({TranslateStr(QStringLiteral("Legenda:")), 9, true});
    for (int32_t c = 3; c < grid.Cols(); ++c)
        out.push_back({TranslateStr(QStringLiteral("Alternatief")) + QString::number(c - 2) + QStringLiteral(": ")
                       + oneLine(grid.TextMatrix(0, c))});
    return out;
}

namespace {

QFont printFont(const PrintLine& line)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(line.points);
    font.setBold(line.bold);
    font.setItalic(line.italic);
    font.setUnderline(line.underline);
    return font;
}

} // namespace

bool PrintScoreTable(const forms::FlexGrid& grid, const QString& scopeTitle, const QString& printedAt)
{
    // The report's printer source: the program's printer, or the test's.
    report::PrinterFactory factory = report::setPrinterFactory({});
    report::setPrinterFactory(factory);
    std::unique_ptr<QPrinter> printer = factory(true);
    if (!printer) return false;
    printer->setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(printer.get())) vb::raise(vb::err::PrinterError, QStringLiteral("PrintScoreTable"));
    const QRect page = painter.viewport();
    // The characters of the table's font that the printable width holds.
    PrintLine body;
    const double advance = QFontMetricsF(printFont(body), printer.get()).horizontalAdvance(QLatin1Char('0'));
    const int pageWidth = advance > 0 ? std::max(1, static_cast<int>(page.width() / advance)) : 0;
    int y = 0;
    for (const PrintLine& line : ScoreTablePrintLines(grid, scopeTitle, printedAt, pageWidth)) {
        const QFont font = printFont(line);
        painter.setFont(font);
        const QFontMetrics fm(font, printer.get());
        if (y > 0 && (line.newPage || y + fm.height() > page.height())) {
            printer->newPage();
            y = 0;
        }
        painter.drawText(0, y + fm.ascent(), line.text);
        y += fm.lineSpacing();
    }
    painter.end();
    return true;
}

} // namespace score
