#pragma once
// The score table on paper and in a CSV file, from the grid as it stands.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace forms {
class FlexGrid;
}

namespace score {

// The CSV text of the grid in Windows-1252 with CR LF line ends: every row,
// the cells joined by the separator, a CR LF inside a cell written as one
// blank. A cell is quoted (quotes doubled) only when it holds the
// separator, a quote or a line break, so that every row keeps its columns.
QByteArray ScoreTableCsv(const forms::FlexGrid& grid, const QString& separator);
// The locale's list separator, ";" when the locale names none.
QString CsvSeparator();

// One printed line of the score table.
struct PrintLine {
    QString text;
    int points = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
// The lines of the printout: title, scope, print date, the header lines
// (three, or as many as the longest heading takes, broken between words; a
// column is as wide as the longest word of its heading, 10 characters at
// least), a line per grid row and the legend of the alternatives.
std::vector<PrintLine> ScoreTablePrintLines(const forms::FlexGrid& grid, const QString& scopeTitle,
                                            const QString& printedAt);

// Prints the lines in Courier New on the program's printer, landscape.
// False when no printer was given (the user cancelled the file name).
bool PrintScoreLines(const std::vector<PrintLine>& lines);

} // namespace score
