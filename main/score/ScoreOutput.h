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
    bool newPage = false; // the line starts a page of its own
};
// The lines of the printout: title, scope, print date, then the table in
// bands of columns as wide as a page of pageWidth characters (0: one band),
// each band after the first on a new page: the header lines (three, or as
// many as the longest heading takes, broken between words and inside a
// word longer than its column), a line per grid row, the row labels and
// units in every band. A column of figures is 10 characters wide, wider
// only for a longer figure. Last, the legend of the alternatives, once.
std::vector<PrintLine> ScoreTablePrintLines(const forms::FlexGrid& grid, const QString& scopeTitle,
                                            const QString& printedAt, int pageWidth = 0);

// Prints the score table in Courier New on the program's printer,
// landscape, in as many bands of columns as the printable width needs.
// False when no printer was given (the user cancelled the file name).
bool PrintScoreTable(const forms::FlexGrid& grid, const QString& scopeTitle, const QString& printedAt);

} // namespace score
