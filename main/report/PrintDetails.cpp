/*
 * Writes the detail part of a report twice in parallel: as RTF appended to a document string, and
 * as semicolon-separated lines printed to an open text file. For each chapter code in gstrHeader
 * it goes through the rows of gudtSpreadData, takes the value at the same index in gvarReportData,
 * and looks up name, unit and number format in MetaSpread. The level of the category code decides
 * whether a row becomes a heading, a plain value line or an indented detail line. The global
 * arrays must therefore be filled, with matching indices, before Printdetails is called. Giving up
 * is signalled by throwing ReportAbandoned.
 */
#include "main/report/PrintDetails.h"

#include "main/report/ReportTrace.h"
#include "main/report/RtfWriters.h"
#include "main/data/ScenarioData.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/Text.h"

#include "dao/Dao.h"
#include "forms/Prompts.h"
#include "forms/RichTextWriter.h"
#include "vb/Conversion.h"
#include "vb/Steps.h"

#include <optional>

namespace report {

using forms::rtfEscape;
using shell::LangFormat;
using shell::TranslateStr;

namespace {

// Serves only as text in the message about a missing chapter; the query that is run is the one
// with the bound parameter in chapter().
const QString kChapterSql = QStringLiteral(
    "SELECT MetaSpread.CAT AS ID, MetaSpread.DESCRIPT AS Name, MetaSpread.UNIT AS Unit, MetaSpread.FORMAT AS Format "
    "FROM MetaSpread WHERE (MetaSpread.CAT=\"%1\");");

struct Chapter {
    QString name, unit, format;
};

// The first MetaSpread row of a chapter code (the code is bound, never
// pasted into the query).
std::optional<Chapter> chapter(const QString& code)
{
    // Several rows may share one CAT; the order by rowid fixes which of them counts as the first.
    auto rs = gdbReference->OpenRecordset(
        QStringLiteral("SELECT \"CAT\" AS \"ID\", \"DESCRIPT\" AS \"Name\", \"UNIT\" AS \"Unit\", \"FORMAT\" AS "
                       "\"Format\" FROM \"MetaSpread\" WHERE \"CAT\" = ? ORDER BY rowid"),
        dao::dbOpenSnapshot, {vb::Variant(code)});
    if (rs->IsEOF()) return std::nullopt;
    Chapter c;
    // Null columns are replaced by a default before use. Name and unit are translated, but the
    // format is not, because it is a pattern for vb::Format.
    c.name = TranslateStr(NullToDefault(rs->Value(QStringLiteral("Name")), QStringLiteral("STR")).toString());
    c.unit = TranslateStr(NullToDefault(rs->Value(QStringLiteral("Unit")), QStringLiteral("STR")).toString())
        + QLatin1Char(' ');
    c.format = NullToDefault(rs->Value(QStringLiteral("Format")), QStringLiteral("STR")).toString();
    return c;
}

void critical(const QString& text) { forms::MsgBox(text, forms::vbCritical, shell::programTitle()); }

// FormatNumber11 for a value of any kind: numbers keep their own type
// (a Single total is not widened before formatting), texts (score symbols,
// empty texts) pass unformatted; then the decimal sign is aligned as
// FormatNumber7 does it (blanks in front, the sign in the eighth
// character) and the text filled to 11 characters.
QString formatValue11(const vb::Variant& value, const QString& format)
{
    QString s = value.isString() ? value.toString() : vb::Format(value, format);
    // indexOf counts from 0 and gives -1 when nothing is found, so d is the sign's position
    // counted from 1, with 0 for no sign.
    int d = static_cast<int>(s.indexOf(QLatin1Char('.'))) + 1;
    if (d == 0) d = static_cast<int>(s.indexOf(QLatin1Char(','))) + 1;
    // Without a decimal sign the text is right-aligned to seven characters, so that its last digit
    // stands just before the sign's column: "125" gets four blanks in front.
    if (d == 0) {
        if (s.size() < 7) s.prepend(QString(7 - s.size(), QLatin1Char(' ')));
    } else if (d < 8) {
        // For "12.50" d is 3, so five blanks go in front and the point becomes the eighth
        // character; the ten characters are then filled with one blank to 11.
        s.prepend(QString(8 - d, QLatin1Char(' ')));
    }
    // Longer texts are returned uncut, so 11 is a minimum width.
    return s.size() < 11 ? s + QString(11 - s.size(), QLatin1Char(' ')) : s;
}

// A side of a marker comparison as a number: numbers as they are, texts
// read with the point as decimal sign up to the first character that does
// not fit (numbers never pass through the user's locale).
double markerNumber(const vb::Variant& v) { return v.isNumber() ? v.toDouble() : vb::Val(v.toString()); }

// Marks a value outside its limits: " <#" below MinSig, " >#" above MaxSig. The comparisons are
// strict, so a value equal to a limit gets no mark, and a null limit is not tested. With MinSig 5,
// a value of 3 gives " <#".
QString markers(const SpreadDataRecord& row, const vb::Variant& value)
{
    QString m;
    if (value.isNull()) return m;
    if (!row.MinSig.isNull() && markerNumber(row.MinSig) > markerNumber(value)) m += QStringLiteral(" <#");
    if (!row.MaxSig.isNull() && markerNumber(value) > markerNumber(row.MaxSig)) m += QStringLiteral(" >#");
    return m;
}

// The categories whose values are replaced by "onbepaald" when the report is for a traject.
bool isDikeCategory(const QString& tab)
{
    return tab == QLatin1String("DIKECOSTS") || tab == QLatin1String("UNSAFE_LENGTH")
        || tab == QLatin1String("DIKECOSTS2") || tab == QLatin1String("UNSTABLE_LENGTH");
}

} // namespace

// The text file must already be open under the number textFile. The retention lines are appended
// to the document as they stand, so they must already be RTF.
void Printdetails(QString& document, const QStringList& retentionLines, bool traject, int textFile,
                  bool detailsRequested)
{
    auto textLine = [&](const QString& line) { vb::Print(textFile, {line}); };

    traceEmpty();
    trace({QStringLiteral("Printdetails: Format and print the details into report")});
    const int32_t levels = gintHeader.isDimensioned() ? gintHeader.UBound() : 0;
    trace({QStringLiteral("   Number of header levels="), levels});
    trace({QStringLiteral("   Maximum chapter number ="), levels >= 1 ? vb::Variant(gintHeader(1)) : vb::Variant(0)});
    // Holds the code of the last heading written, either a first part such as "3" or a prefix such
    // as "3.2", so that a heading appears once for a run of rows below it.
    QString remembered = QStringLiteral("0");
    const int32_t n = gudtSpreadData.isDimensioned() ? gudtSpreadData.UBound() : 0;
    const int32_t values = gvarReportData.isDimensioned() ? gvarReportData.UBound() : 0;
    // Stops at the shorter of the two arrays, since their lengths may differ.
    for (int32_t i = 1; i <= values && i <= n; ++i)
        trace({QStringLiteral("   gvarReportData(") + QString::number(i) + QStringLiteral(") [")
                   + gudtSpreadData(i).Descript + QStringLiteral("]="),
               gvarReportData(i)});

    auto row = [&](int32_t i, const QString& chapterCode) {
        const SpreadDataRecord& r = gudtSpreadData(i);
        QString code = chapterCode.trimmed();
        int16_t k = 0;
        SplitCategory(code, k);
        // The parts are copied from the global array straight after the split, so later use does
        // not depend on what the array holds by then.
        const QString part1 = gstrCatPart[1];
        const QString part2 = gstrCatPart[2];
        const std::optional<Chapter> own = chapter(code);
        // A row whose code has no MetaSpread entry is left out of both outputs without a message.
        if (!own) return;
        const vb::Variant value = gvarReportData(i);
        const QString tab = r.TabHdr.trimmed();

        auto valueLine = [&](int width, int indent, bool italic) {
            const QString m = markers(r, value);
            QString text;
            if (traject && isDikeCategory(tab)) {
                text = TranslateStr(QStringLiteral("onbepaald"));
                textLine(own->name + QLatin1Char(';'));
            } else {
                const QString formatted = formatValue11(value, own->format);
                text = rtfEscape(formatted + own->unit) + m;
                // The text file gets the padded number without unit or markers; those appear only
                // in the document.
                textLine(own->name + QLatin1Char(';') + formatted);
            }
            AddLabelValue(document, width, own->name, text, indent, italic);
        };

        // LABEL rows are headings at any level and never show a value.
        if (r.Calc_Report.trimmed() == QLatin1String("LABEL") || k == 1) {
            document += QStringLiteral("\\par ");
            AddSubHeading(document, rtfEscape(own->name));
            textLine(own->name + QLatin1Char(';'));
            // A chapter's own heading row counts as its first-level heading,
            // so its second-level rows do not write the same heading again.
            if (k == 1) remembered = part1;
        } else if (k == 2 || k == 4) {
            // Only the leading part is compared: after details under "3.2", a second-level row of
            // chapter "3" still counts as being under heading "3". Rows of level 4 skip this test
            // and get a value line without a new heading.
            if (k == 2 && remembered.left(part1.size()) != part1) {
                const std::optional<Chapter> top = chapter(part1);
                if (!top) {
                    critical(LangFormat(TranslateStr(QStringLiteral("PrintDetails: geen gegevens in database. SQL "
                                                                    "query is '%1'.")),
                                        {kChapterSql.arg(part1)}));
                    throw ReportAbandoned();
                }
                document += QStringLiteral("\\par ");
                AddSubHeading(document, rtfEscape(top->name));
                textLine(top->name + QLatin1Char(';'));
                remembered = part1;
            }
            valueLine(65, 0, false);
        } else if (k == 3 && detailsRequested) {
            // Third-level rows are grouped under their two-part prefix, so the detail heading is
            // written again only when that prefix changes.
            const QString prefix = part1 + QLatin1Char('.') + part2;
            if (remembered != prefix) {
                QString heading;
                if (const std::optional<Chapter> detail = chapter(prefix)) {
                    heading = TranslateStr(QStringLiteral("details")) + QLatin1Char(' ') + detail->name;
                } else {
                    critical(LangFormat(
                        TranslateStr(QStringLiteral("Kan rapport categorie '%1' niet vinden in tabel MetaSpread.")),
                        {prefix}));
                    // Unlike a missing first-level chapter, a missing detail heading does not end
                    // the report; after the message a question mark takes its place.
                    heading = QStringLiteral("?");
                }
                AddParagraph(document, rtfEscape(heading), true);
                textLine(heading + QLatin1Char(';'));
                remembered = prefix;
            }
            valueLine(62, 3, true);
        }
    };

    const int32_t chapters = gstrHeader.isDimensioned() ? gstrHeader.UBound() : 0;
    // Output follows the order of gstrHeader, then the row order within a chapter; rows whose
    // category is not listed there are not written.
    for (int32_t h = gstrHeader.isDimensioned() ? gstrHeader.LBound() : 1; h <= chapters; ++h) {
        const QString chapterCode = gstrHeader(h).trimmed();
        for (int32_t i = 1; i <= n; ++i) {
            const SpreadDataRecord& r = gudtSpreadData(i);
            const QString calc = r.Calc_Report.trimmed();
            if (calc.isEmpty() || calc.left(4) == QLatin1String("FIN_") || r.Cat.trimmed() != chapterCode)
                continue;
            // A fault in the metadata gives up the report, never the program:
            // Retry repeats the row, Ignore goes on, Abort leaves the report.
            const vb::StepResult result = vb::runStep([&] { row(i, chapterCode); }, [&](const vb::Error& e, int) {
                // An index out of range is not put to the user as a choice: two messages give the
                // current upper bounds, then the report is abandoned.
                if (e.number() == vb::err::SubscriptOutOfRange) {
                    critical(LangFormat(TranslateStr(QStringLiteral(
                                            "PrintDetails: bovengrens van array gstrHeader is te laag; is nu: %1.")),
                                        {chapters}));
                    critical(LangFormat(TranslateStr(QStringLiteral("PrintDetails: bovengrens van array "
                                                                    "gudtSpreadData is te laag; is nu: %1.")),
                                        {n}));
                    return vb::StepAnswer::Abort;
                }
                switch (ReportError(e, QStringLiteral("PrintDetails"))) {
                case forms::vbRetry: return vb::StepAnswer::Retry;
                case forms::vbIgnore: return vb::StepAnswer::Ignore;
                default: return vb::StepAnswer::Abort;
                }
            });
            if (result == vb::StepResult::Aborted) throw ReportAbandoned();
            // The table follows directly after its RETENTION row and goes to the document only,
            // not to the text file.
            if (detailsRequested && r.TabHdr.trimmed() == QLatin1String("RETENTION") && !retentionLines.isEmpty()) {
                AddParagraph(document, QStringLiteral("Delta Q per bekken:"));
                document += forms::rtfEncode(QStringLiteral(" [m³/s] \\par    {\\ul Code                  max.       eff.}"));
                for (const QString& line : retentionLines) document += line;
            }
        }
    }
    trace({QStringLiteral("End Printdetails.")});
    traceEmpty();
}

} // namespace report
