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

// The cell right-aligned in a field of width characters; a longer one keeps
// its first width characters.
QString field(const QString& s, int width)
{
    return s.size() > width ? s.left(width) : PadRight(static_cast<int16_t>(width), s);
}

// A column's heading on paper: its words (a line break in the cell counts
// as a blank) on lines of at most the column's width, broken only between
// words, as many lines as it takes.
QStringList headingLines(const QString& heading, int width)
{
    QStringList lines;
    QString line;
    for (const QString& word : oneLine(heading).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

// A column is 10 characters wide, wider where a word of its heading is
// longer: no word of a heading is cut.
int columnWidth(const QString& heading)
{
    int width = 10;
    for (const QString& word : oneLine(heading).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        width = std::max(width, static_cast<int>(word.size()));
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
                                            const QString& printedAt)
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

    // The headings take at least three lines, the last one underlined.
    std::vector<int> widths(static_cast<std::size_t>(std::max(grid.Cols(), 1)), 0);
    std::vector<QStringList> headings(widths.size());
    int headingCount = 3;
    for (int32_t c = 1; c < grid.Cols(); ++c) {
        const auto i = static_cast<std::size_t>(c);
        widths[i] = columnWidth(grid.TextMatrix(0, c));
        headings[i] = headingLines(grid.TextMatrix(0, c), widths[i]);
        headingCount = std::max(headingCount, static_cast<int>(headings[i].size()));
    }
    for (int line = 0; line < headingCount; ++line) {
        QString text = line == 0 ? PadLeft(width, grid.TextMatrix(0, 0)) : QString(L, QLatin1Char(' '));
        for (int32_t c = 1; c < grid.Cols(); ++c) {
            const auto i = static_cast<std::size_t>(c);
            text += QLatin1Char(' ') + PadRight(static_cast<int16_t>(widths[i]), headings[i].value(line));
        }
        out.push_back({text, 9, true, false, line == headingCount - 1});
    }
    for (int32_t r = 1; r < grid.Rows(); ++r) {
        QString text = PadLeft(width, grid.TextMatrix(r, 0));
        for (int32_t c = 1; c < grid.Cols(); ++c)
            text += QLatin1Char(' ') + field(grid.TextMatrix(r, c), widths[static_cast<std::size_t>(c)]);
        PrintLine p{text};
        if (grid.Cols() > 1 && grid.TextMatrix(r, 1).isEmpty()) {
            const bool detail = grid.TextMatrix(r, 0).left(details.size()) == details;
            p.italic = detail;
            p.bold = !detail;
        }
        out.push_back(p);
    }
    out.push_back({QStringLiteral(" ")});
    out.push_back({TranslateStr(QStringLiteral("Legenda:")), 9, true});
    for (int32_t c = 3; c < grid.Cols(); ++c)
        out.push_back({TranslateStr(QStringLiteral("Alternatief")) + QString::number(c - 2) + QStringLiteral(": ")
                       + oneLine(grid.TextMatrix(0, c))});
    return out;
}

bool PrintScoreLines(const std::vector<PrintLine>& lines)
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
    int y = 0;
    for (const PrintLine& line : lines) {
        QFont font(QStringLiteral("Courier New"));
        font.setStyleHint(QFont::TypeWriter);
        font.setPointSize(line.points);
        font.setBold(line.bold);
        font.setItalic(line.italic);
        font.setUnderline(line.underline);
        painter.setFont(font);
        const QFontMetrics fm(font, printer.get());
        if (y + fm.height() > page.height() && y > 0) {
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
