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

// The cell right-aligned in 10 characters; a longer one keeps its first 10.
QString field10(const QString& s) { return s.size() > 10 ? s.left(10) : PadRight(10, s); }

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

    for (int line = 0; line < 3; ++line) {
        QString text = line == 0 ? PadLeft(width, grid.TextMatrix(0, 0)) : QString(L, QLatin1Char(' '));
        for (int32_t c = 1; c < grid.Cols(); ++c)
            text += QLatin1Char(' ') + PadRight(10, oneLine(grid.TextMatrix(0, c)).mid(line * 10, 10));
        out.push_back({text, 9, true, false, line == 2});
    }
    for (int32_t r = 1; r < grid.Rows(); ++r) {
        QString text = PadLeft(width, grid.TextMatrix(r, 0));
        for (int32_t c = 1; c < grid.Cols(); ++c) text += QLatin1Char(' ') + field10(grid.TextMatrix(r, c));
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
