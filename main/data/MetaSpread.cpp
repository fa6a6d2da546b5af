// The spreadsheet and report metadata (table MetaSpread), its header levels,
// the field look-up by project code and the formula evaluator.
#include "main/data/DataCommon.h"
#include "main/data/DataHooks.h"
#include "main/data/ScenarioData.h"
#include "main/shell/Globals.h"
#include "main/shell/Shutdown.h"
#include "main/shell/Text.h"
#include "main/shell/TraceLog.h"

#include "dao/Dao.h"
#include "forms/ProgramEnd.h"
#include "forms/Prompts.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

#include <algorithm>
#include <vector>

using namespace data;
using vb::Variant;

namespace {

// Loads the MetaSpread table into gudtSpreadData, derives the column and header arrays from it,
// and computes project values from the formulas in its rows. GetSpreadData reads the rows, has
// SplitCategory cut each Cat into levels, keeps the highest number per level in gintHeader and
// then calls subFillHeaders, which turns those maxima into the list of existing keys.
// EvaluateFormula needs the loaded rows and the MetaValues of one project; it and operandValue
// call each other until the operands are resolved. Errors while loading end the program through
// endAfter, whereas LookUpdata leaves the choice to the user.
[[noreturn]] void endAfter(const QString& text)
{
    message(text, forms::vbOKOnly | forms::vbCritical);
    EndApplication(false);
    forms::endProgram(0);
}

// An array without dimensions has no upper bound to ask for, so -1 stands in and a loop up to it
// does not run.
int upperOr(const auto& array)
{
    return array.isDimensioned() ? array.UBound() : -1;
}

// A Null column becomes an empty string, so later tests need only isEmpty.
QString stringField(const dao::RecordsetPtr& rs, const char* column)
{
    return NullToDefault(rs->Value(QString::fromLatin1(column)), QStringLiteral("STR")).toString();
}

// A Null column becomes 0 before the conversion to 16 bits.
int16_t integerField(const dao::RecordsetPtr& rs, const char* column)
{
    return vb::CInt(NullToDefault(rs->Value(QString::fromLatin1(column)), QStringLiteral("INT")));
}

} // namespace

// Replaces only Null; other values, an empty string included, pass through unchanged. The type
// name is matched after trimming and without regard to case, and a name not listed here gives an
// Empty variant instead of Null.
vb::Variant NullToDefault(const vb::Variant& value, const QString& typeName)
{
    if (!value.isNull()) return value;
    const QString t = vb::Trim(typeName).toUpper();
    if (t == QLatin1String("INT") || t == QLatin1String("LNG") || t == QLatin1String("VAR")) return Variant(int16_t(0));
    if (t == QLatin1String("DBL")) return Variant(-999.99);
    if (t == QLatin1String("STR")) return Variant(QString());
    return Variant();
}

// Cuts a category at its dots into gstrCatPart(1..count) and trims the text in place. Blanks after
// a dot are skipped: "1. 2.3" gives "1", "2" and "3" with count 3. Empty text still yields one
// empty part, so count is at least 1. Entries above count are left over from earlier calls and
// must not be read.
void SplitCategory(QString& text, int16_t& count)
{
    text = vb::Trim(text);
    int start = 0;
    int n = 0;
    bool afterDot = false;
    const auto store = [&](const QString& part) {
        ++n;
        // Checked before the store, so a 65th part raises an error instead of being written.
        if (n > 64) vb::raise(vb::err::SubscriptOutOfRange);
        gstrCatPart[static_cast<size_t>(n)] = part;
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('.') && !afterDot) {
            afterDot = true;
            store(text.mid(start, i - start));
        } else if (afterDot && c != QLatin1Char(' ')) {
            start = i;
            afterDot = false;
        }
    }
    // The last part has no dot behind it to trigger the store in the loop. Without a dot at all
    // this is the whole text.
    store(text.mid(start));
    count = static_cast<int16_t>(n);
}

namespace {

// FindFirst searches from the start of the recordset, so keys can be tested in whatever order on
// the same rs.
bool CatExists(const QString& key, const dao::RecordsetPtr& rs)
{
    rs->FindFirst(QStringLiteral("Cat"), Variant(key));
    return !rs->IsEOF() && !rs->NoMatch();
}

} // namespace

// Builds the possible keys from the level maxima in gintHeader and keeps those that occur as a
// Cat. The result is in numeric order whatever the row order of the table: 1, 1.1, 1.1.1, 1.2, 2.
// A Cat shared by several rows gives one header, because a key is tested once.
void subFillHeaders()
{
    traceLine(QString());
    traceLine(QStringLiteral("subFillHeaders: fill the array with report headers"));
    try {
        auto rs = gdbReference->OpenRecordset(QStringLiteral("SELECT \"Cat\" FROM \"MetaSpread\" ORDER BY rowid"),
                                              dao::dbOpenSnapshot);
        const int L = gintHeader.UBound();
        if (L < 1 || L > 4) endAfter(tr(QStringLiteral("Te complexe rapport-koppen.")));
        // Levels below the deepest one count as 0, which also avoids reading gintHeader beyond its
        // upper bound.
        const auto h = [&](int k) -> int32_t { return k <= L ? gintHeader(k) : 0; };
        // The number of candidate keys, in 16-bit arithmetic as before.
        int32_t product = 1;
        int32_t total = 0;
        for (int k = 1; k <= L; ++k) {
            // The number of keys at depth k, which total adds up: maxima 3, 5 and 1 give 3 + 15 +
            // 15 = 33. A result above 32767 raises an error, and the handler below ends the
            // program.
            product = vb::toInt16Checked(static_cast<int64_t>(product) * h(k));
            total = vb::toInt16Checked(static_cast<int64_t>(total) + product);
        }
        gstrHeader.ReDim(1, total);
        int count = 0;
        // count moves only on a hit, so the headers found fill gstrHeader from 1 without gaps.
        const auto test = [&](const QString& key) {
            if (CatExists(key, rs)) gstrHeader(++count) = key;
        };
        for (int a = 1; a <= h(1); ++a) {
            const QString ka = QString::number(a);
            test(ka);
            // Child keys are tested even when the parent key itself is not in the table.
            for (int b = 1; L >= 2 && b <= h(2); ++b) {
                const QString kb = ka + QLatin1Char('.') + QString::number(b);
                test(kb);
                for (int c = 1; L >= 3 && c <= h(3); ++c) {
                    const QString kc = kb + QLatin1Char('.') + QString::number(c);
                    test(kc);
                    for (int d = 1; L == 4 && d <= h(4); ++d) test(kc + QLatin1Char('.') + QString::number(d));
                }
            }
        }
        // No key at all: the array cannot be sized to 1..0.
        if (count == 0) vb::raise(vb::err::SubscriptOutOfRange);
        // The array was sized for all candidates; after this cut its upper bound equals the number
        // of headers.
        gstrHeader.ReDimPreserve(count);
        for (int i = 1; i <= count; ++i)
            trace({QStringLiteral("       Report Header("), vb::Semicolon, Variant(i), vb::Semicolon,
                   QStringLiteral(")= ") + gstrHeader(i)});
        traceLine(QStringLiteral("End routine subFillHeaders"));
        traceLine(QString());
    } catch (const vb::Error& e) {
        if (e.number() == vb::err::SubscriptOutOfRange)
            endAfter(tr(QStringLiteral("FillHeaders: bovengrens van array gstrHeader is te laag; is nu: %1."),
                        {Variant(upperOr(gstrHeader))}));
        endAfter(tr(QStringLiteral("Fout %1 (%2) in routine %3."),
                    {Variant(e.number()), e.description(), QStringLiteral("FillHeaders")}));
    }
}

// Reads the table in rowid order into rows 1 to n and leaves row 0 blank. The row number matters
// outside this routine too, because the MetaValues of a project use the same index.
void GetSpreadData()
{
    traceLine(QString());
    traceLine(QStringLiteral("GetSpreadData. Database spread report table: MetaSpread"));
    try {
        auto rs = gdbReference->OpenRecordset(QStringLiteral("SELECT * FROM \"MetaSpread\" ORDER BY rowid"),
                                              dao::dbOpenSnapshot);
        int16_t n = 0;
        gudtSpreadData.ReDim(0, 0);
        int16_t maxColumn = 0;
        int16_t maxLevel = 0;
        for (; !rs->IsEOF(); rs->MoveNext()) {
            // Checked 16-bit count: a row after number 32767 raises an error instead of wrapping
            // to a negative index.
            n = vb::toInt16Checked(static_cast<int64_t>(n) + 1);
            gudtSpreadData.ReDimPreserve(n);
            // Taken after the resize and renewed for each row, since resizing can move the
            // elements and invalidate an older reference.
            SpreadDataRecord& r = gudtSpreadData(n);
            r.Ref_Field = stringField(rs, "Ref_Field");
            r.Ref_Table = stringField(rs, "Ref_Table");
            r.ColNr = integerField(rs, "ColNr");
            maxColumn = std::max<int16_t>(maxColumn, static_cast<int16_t>(r.ColNr));
            r.ParentCol = integerField(rs, "ParentCol");
            r.ColWidth = integerField(rs, "ColWidth");
            r.Format = stringField(rs, "Format");
            r.TabHdr = stringField(rs, "TabHdr");
            r.Descript = stringField(rs, "Descript");
            r.Unit = stringField(rs, "Unit");
            r.Cat = stringField(rs, "Cat");
            int16_t count = 0;
            SplitCategory(r.Cat, count);
            // gintHeader grows only when a deeper category turns up, and ReDimPreserve then keeps
            // the maxima found so far.
            if (count > maxLevel) {
                maxLevel = count;
                if (gintHeader.isDimensioned())
                    gintHeader.ReDimPreserve(count);
                else
                    gintHeader.ReDim(0, count);
            }
            // Keep the highest number per level: "1.2", "1.5.1" and "3" give 3, 5 and 1. An empty
            // part holds no number to convert and is skipped.
            for (int k = 1; k <= count; ++k) {
                const QString part = vb::Trim(gstrCatPart[static_cast<size_t>(k)]);
                if (part.isEmpty()) continue;
                const int16_t number = vb::CInt(Variant(part));
                if (number > gintHeader(k)) gintHeader(k) = number;
            }
            // Stored as read, so a Null stays Null here, unlike in the text and integer fields
            // above.
            r.SIGNAL_VALUE = rs->Value(QStringLiteral("SIGNAL_VALUE"));
            r.Calc_Spread = stringField(rs, "Calc_Spread");
            r.Calc_Report = stringField(rs, "Calc_Report");
            r.MinSig = rs->Value(QStringLiteral("MinSig"));
            r.MaxSig = rs->Value(QStringLiteral("MaxSig"));
        }

        // Widened to 32 bits before the addition, so that a column number near 32767 does not
        // overflow.
        const int32_t last = static_cast<int32_t>(maxColumn) + 11;
        gintDisplayColumn.ReDim(0, last);
        glngLogicalColumn.ReDim(0, last);
        glngColumnWidth.ReDim(0, last);
        // Each position starts out mapped to itself. The arrays get their size and this default
        // before the two hooks are called.
        for (int32_t i = 0; i <= last; ++i) gintDisplayColumn(i) = glngLogicalColumn(i) = i;
        hooks().SetDefaultColumnWidths();
        hooks().ReadColumnSettings();

        // Needs the final gintHeader, so it has to follow the loop over all rows.
        subFillHeaders();

        traceLine(QStringLiteral("GetSpreadData:"));
        trace({QStringLiteral("      Number of records in tabel MetaSpread= "), vb::Semicolon, Variant(n)});
        trace({QStringLiteral("      Number of columns in spreadsheet     = "), vb::Semicolon, Variant(maxColumn)});
        for (int i = 1; i <= n; ++i) {
            const SpreadDataRecord& r = gudtSpreadData(i);
            if (vb::IsOpen(LOGFILE))
                vb::Write(LOGFILE, {r.Ref_Field, r.Ref_Table, Variant(r.ColNr), Variant(r.ParentCol), Variant(r.ColWidth),
                                    r.Format, r.TabHdr, r.Descript, r.Unit, r.Cat, r.Calc_Spread, r.Calc_Report, r.MinSig,
                                    r.MaxSig});
        }
        for (int k = 1; k <= upperOr(gintHeader); ++k)
            trace({QStringLiteral("gintHeader("), vb::Semicolon, Variant(k), vb::Semicolon, QStringLiteral(")="),
                   vb::Semicolon, Variant(gintHeader(k))});
        traceLine(QStringLiteral("subGetSpreadData: Einde lezen spreadsheet data"));
        traceLine(QString());

        // Marker rows: the status panel of the reference and the two cost rows.
        const QString panelKey = QStringLiteral("PANEL_") + gstrRefID.toUpper();
        // The match ignores case and accepts the key at any place in the formula. If several rows
        // match, the last one wins; if none does, the row variable keeps its earlier value.
        for (int i = 0; i <= upperOr(gudtSpreadData); ++i) {
            const QString s = gudtSpreadData(i).Calc_Spread.toUpper();
            if (s.contains(panelKey)) gintPanelRow = static_cast<int16_t>(i);
            if (s.contains(QLatin1String("RUNCOST"))) gintRunCostRow = static_cast<int16_t>(i);
            if (s.contains(QLatin1String("ZRVCOST"))) gintZRVCostRow = static_cast<int16_t>(i);
        }
    } catch (const vb::Error& e) {
        if (e.number() == vb::err::SubscriptOutOfRange)
            endAfter(tr(QStringLiteral("GetSpreadData: bovengrens van array SpreadData is te laag; is nu: %1."),
                        {Variant(upperOr(gudtSpreadData))}));
        endAfter(tr(QStringLiteral("Fout %1 (%2) in routine %3."),
                    {Variant(e.number()), e.description(), QStringLiteral("GetSpreadData")}));
    }
}

// Returns the field from the first row with this code, Null when there is no such row, and Empty
// when the read failed and the user chose Abort or Ignore. Abort gives up only this look-up:
// LeaveRoutine is caught here, so the caller carries on.
vb::Variant LookUpdata(const QString& code, const QString& table, const QString& field)
{
    Variant result;
    const ErrorPolicy policy = [](const vb::Error& e) {
        const QString title = shell::programTitle();
        if (e.number() == 0) {
            forms::MsgBox(QStringLiteral("Strange, error 0 in LookUpdata."),
                          forms::vbCritical | forms::vbMsgBoxSetForeground, title);
            return OnError::Leave;
        }
        switch (forms::MsgBox(QStringLiteral("Error %1 (%2) in LookUpdata.").arg(e.number()).arg(e.description()),
                              forms::vbAbortRetryIgnore | forms::vbCritical | forms::vbDefaultButton3 |
                                  forms::vbMsgBoxSetForeground,
                              title)) {
        case forms::vbRetry: return OnError::Retry;
        case forms::vbIgnore: return OnError::Ignore;
        default: return OnError::Leave;
        }
    };
    try {
        // The names come from the metadata; the code is always bound.
        runStep(policy, [&] {
            // Identifiers cannot be bound as SQL parameters, hence the quoting of both names.
            // NOCASE matches the code regardless of the case of ASCII letters.
            auto rs = gdbReference->OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE \"Code\" = ? COLLATE NOCASE")
                                                      .arg(dao::quoteIdentifier(field), dao::quoteIdentifier(table)),
                                                  dao::dbOpenSnapshot, {Variant(code)});
            result = rs->IsEOF() ? Variant(vb::Null{}) : rs->Value(0);
        });
    } catch (const LeaveRoutine&) {
    }
    return result;
}

// ---- formula evaluator ------------------------------------------------------

namespace {

// Rows whose formula is being evaluated, to stop a formula that reaches its
// own row again.
std::vector<int>& rowsInProgress()
{
    // Used as a stack shared by nested evaluations: operandValue pushes a row before computing it
    // and pops it on success and on error alike.
    static std::vector<int> rows;
    return rows;
}

// Gives the value of the first row whose Cat equals the key exactly. A row with a formula of its
// own is computed and stored first, so the order of the rows does not matter. Null counts as 0.0,
// while a key without a row gives Empty. A bare number in a formula is also such a key, not a
// constant.
Variant operandValue(const QString& key, int32_t project)
{
    ProjectRecord& p = gudtProjects(project);
    for (int k = 1; k <= upperOr(gudtSpreadData); ++k) {
        const SpreadDataRecord& row = gudtSpreadData(k);
        if (row.Cat != key) continue;
        if (!row.Calc_Spread.isEmpty()) {
            auto& active = rowsInProgress();
            // The row evaluated by the outside caller is not on the list. A formula naming its own
            // row is therefore stopped on the second visit: the first one pushes the row, the
            // second finds it.
            if (std::find(active.begin(), active.end(), k) != active.end())
                vb::raise(28, QStringLiteral("EvaluateFormula"),
                          QStringLiteral("Out of stack space (formula of row %1 refers to itself)").arg(row.Cat));
            active.push_back(k);
            try {
                p.MetaValues(k) = EvaluateFormula(row.Calc_Spread, project, p.MetaValues(k));
            } catch (...) {
                // Without this pop a failed row would stay listed, and later look-ups of it, for
                // other projects too, would be reported as circular.
                active.pop_back();
                throw;
            }
            active.pop_back();
        }
        const Variant v = p.MetaValues(k);
        return v.isNull() ? Variant(0.0) : v;
    }
    return Variant();
}

// Drops the first and last character and evaluates the rest. The inner text needs an operator;
// without one the Null passed as current value comes back.
Variant bracketed(const QString& text, int32_t project)
{
    if (text.size() < 2) vb::raise(vb::err::InvalidProcedureCall, QStringLiteral("EvaluateFormula"));
    return EvaluateFormula(text.mid(1, text.size() - 2), project, Variant(vb::Null{}));
}

// Null and Empty count as zero, so dividing by a missing operand gives "Inf" as well.
bool isZero(const Variant& v)
{
    if (v.isNull() || v.isEmpty()) return true;
    return vb::compare(v, Variant(0)) == 0;
}

} // namespace

// Splits the text at one operator, resolves the left side, then the right, and combines them. With
// 30 in row 2.1 and 90 in row 2.2, "2.1/(2.1+2.2)" splits at the slash and gives 30 / 120 = 0.25.
// The current value is used only when there is no operator, so evaluating a formula again with the
// same operands gives the same result.
vb::Variant EvaluateFormula(const QString& formula, int32_t project, const vb::Variant& current)
{
    // Text after the first blank takes no part in the calculation.
    const int blank = formula.indexOf(QLatin1Char(' '));
    const QString expr = blank < 0 ? formula : formula.left(blank);
    int at = -1;
    QChar op;
    // The order of this list decides the split, not the position in the text: "(2.1+2.2)/2.3" is
    // cut at the slash although the plus comes first.
    for (const QChar candidate : {QLatin1Char('/'), QLatin1Char('*'), QLatin1Char('+'), QLatin1Char('-')}) {
        at = expr.indexOf(candidate);
        if (at >= 0) {
            op = candidate;
            break;
        }
    }
    // Text without an operator, such as FACTORED, leaves the value of the row as it is.
    if (at < 0) return current;
    const QString leftText = expr.left(at);
    const QString rightText = expr.mid(at + 1);

    const Variant left = leftText.startsWith(QLatin1Char('(')) ? bracketed(leftText, project)
                                                               : operandValue(leftText, project);
    Variant right;
    // A longer sum is resolved through its right side: "3.1+3.2+3.3" becomes 3.1 plus the result
    // of "3.2+3.3".
    if (rightText.startsWith(QLatin1Char('(')))
        right = bracketed(rightText, project);
    else if (rightText.contains(QLatin1Char('-')) || rightText.contains(QLatin1Char('+')))
        right = EvaluateFormula(rightText, project, Variant(vb::Null{}));
    else
        right = operandValue(rightText, project);

    if (op == QLatin1Char('+')) return left + right;
    if (op == QLatin1Char('*')) return left * right;
    if (op == QLatin1Char('-')) return left - right;
    // A zero divisor yields text instead of an error, so callers cannot count on a numeric result.
    if (isZero(right)) return Variant(QStringLiteral("Inf"));
    return left / right;
}
