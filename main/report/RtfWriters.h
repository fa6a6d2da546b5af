#pragma once
// The paragraph writers of the report document. A report is one RTF text
// that grows by appending; each writer appends one paragraph, beginning
// with "\par " (the break comes before the new text). Titles, labels and
// cells are translated; values and suffixes are appended as the caller
// passes them.
//
// Texts that the writers pad into columns (cells, labels) are data as far as
// RTF goes: backslashes and braces are escaped and characters above 127
// encoded. Headings and paragraphs are program texts: their markup (a
// translation may carry "{\b ...}") is kept, only their characters above 127
// are encoded. A caller that puts a data text into a heading, a suffix or a
// value escapes it with forms::rtfEscape first.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

#include "vb/Variant.h"

namespace report {

// One column table: widths (characters), right-alignment flags and cells,
// all of the same length.
struct TableColumns {
    std::vector<int> widths;
    std::vector<bool> rightAligned;
};

// The columns widened where a translated header text is longer than its
// column (a cell longer than its column is cut): every heading reads whole
// in every language, and the rows written with the columns stay aligned
// under it. Columns wide enough keep their width.
TableColumns FitHeaders(TableColumns columns, std::initializer_list<QStringList> headerRows);

void AddTableRow(QString& document, const TableColumns& columns, const QStringList& texts, int indent);
// The same row with its cells underlined (the indent stays outside).
void AddTableHeader(QString& document, const TableColumns& columns, const QStringList& texts, int indent);
void AddLabelValue(QString& document, int labelWidth, const QString& label, const QString& value, int indent,
                   bool italic);
// 13-point bold heading; the suffix is appended untranslated.
void AddHeading(QString& document, const QString& title, const QString& suffix = QString());
// 11-point bold heading.
void AddSubHeading(QString& document, const QString& title, const QString& suffix = QString());
void AddParagraph(QString& document, const QString& text, bool italic = false);
// 8.5-point paragraph; an empty text gives a small gap.
void AddSmallText(QString& document, const QString& text, bool italic = false);

// The tally of score symbols: "++" +2, "+" +1, "o"/"0"/"O" 0, "-" -1,
// "--" -2, each counting once; any other text changes nothing. An empty
// total becomes a number on the first symbol.
void AddScoreSymbol(vb::Variant& total, int32_t& count, const QString& symbol);
// The symbol of the mean in 9 characters ("       ++" ... "       --");
// empty below one symbol.
QString MeanScoreSymbol(float total, int32_t count);

// The character position just before the first character of a line of a
// laid-out text (-1 for line 0): a binary search over the line numbers of
// characters from `start`, then a walk back to the line's start. The search
// always ends, also when `start` lies beyond the line. A failing line query
// goes to the common reporter (Abort returns -1).
int32_t GetCharFromLine(const QString& text, const std::function<int32_t(int32_t)>& lineOfChar, int32_t line,
                        int32_t start);

} // namespace report
