/*
 * Works out the score table: it switches on the projects of each selected stored alternative,
 * recomputes the water levels, adds up the project effects per metadata row and writes the results
 * to a grid. FillAlternatives makes the list, the caller marks entries as selected,
 * ReadProjectLists fetches their project codes, and GetScoreData evaluates them and calls
 * FillScoreTable. InitScoreTable comes after that, since it sets headers and widths on the columns
 * GetScoreData has added. The evaluation works in the same global project and river records as the
 * current alternative, so a guard saves the project states and puts them back. Alternatives and
 * their project codes count from 1, metadata rows in the score arrays from 0.
 */
#include "main/score/ScoreData.h"

#include "main/score/StoredAlternatives.h"
#include "main/data/DataCommon.h"
#include "main/data/ScenarioData.h"
#include "main/hydro/Hydro.h"
#include "main/report/ReportScope.h"
#include "main/report/ReportTrace.h"
#include "main/report/ReportValues.h"
#include "main/report/RtfWriters.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/SmallRoutines.h"
#include "main/shell/Startup.h"
#include "main/shell/Text.h"
#include "main/shell/Utilities.h"
#include "main/shell/frmProgress.h"

#include "dao/Dao.h"
#include "forms/Application.h"
#include "forms/FlexGrid.h"
#include "forms/ProgressBar.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace score {

using report::trace;
using report::traceEmpty;
using shell::LangFormat;
using shell::TranslateStr;

namespace {

const QString kRoutine = QStringLiteral("GetScoreData");

// Null stands for no value and Empty for a Variant that was not set; both count as missing. A text
// of length zero does not.
bool missing(const vb::Variant& v) { return v.isNull() || v.isEmpty(); }

bool isZeroOrMissing(const vb::Variant& v) { return missing(v) || (v.isNumber() && v.toDouble() == 0.0); }

// A row outside the project's own array gives Null, so a project with fewer values than there are
// metadata rows is passed over instead of raising a subscript error.
vb::Variant metaValue(const ProjectRecord& project, int32_t row)
{
    const auto& values = project.MetaValues;
    return values.isDimensioned() && row >= values.LBound() && row <= values.UBound() ? values(row)
                                                                                        : vb::Variant(vb::Null{});
}

// Without projects the result is -1, so loops from 0 up to it do not run.
int32_t highestProject() { return gudtProjects.isDimensioned() ? gudtProjects.UBound() : -1; }

// The message boxes of the score routines carry the program's title.
void message(const QString& text, int32_t icon) { forms::MsgBox(text, icon, shell::programTitle()); }

// One step of the run under the common reporter: Retry repeats it, Ignore
// goes on, Abort leaves the run.
bool step(const std::function<void()>& body) { return shell::runReported(kRoutine, body); }

// The water levels and everything they rest on, for the project states
// as they now are.
void recomputeSteps(const std::function<bool(const std::function<void()>&)>& run,
                    const std::function<void()>& midway = {})
{
    // A false from run ends the sequence, and the steps after it are left out. The caller must
    // then treat the levels as partly old, since nothing is rolled back here.
    if (!run([] {
            for (int32_t p = 0; p <= highestProject(); ++p)
                if (gudtProjects(p).Type == 15) gudtProjects(p).RetentionFactor = static_cast<float>(fReduc(p));
        }))
        return;
    if (!run([] { IVBmainTaskNew(); }) || !run([] { ComputeIVBDetention2(); })) return;
    // Reached only when the area task and the detention went through. The call itself does not
    // pass through run.
    if (midway) midway();
    if (!run([] { ResetDistributionFactor(); }) || !run([] { SplitTask(0); })) return;
    // Each branch is a step of its own, so Retry repeats one branch and not the whole series.
    for (int32_t b = glngFirstRiverID; b <= report::LastRiverID(); ++b)
        if (!run([b] { ComputeRiverDataResults(gudtRivers(b).TaskIndex, static_cast<int16_t>(b)); })) return;
}

// The current alternative as it stood before the run: its project states
// and its unsaved-changes flag. restore() puts them back and recomputes the
// water levels; it runs once, at the latest when the guard goes (an Abort,
// an error, a refused step), and never lets an error escape from there.
class CurrentAlternative {
public:
    // The object must exist before the first state is changed, because it copies the states and
    // the flag as it finds them.
    CurrentAlternative() : changed_(gblnAltChanged)
    {
        for (int32_t p = 0; p <= highestProject(); ++p) states_.push_back(gudtProjects(p).State);
    }
    ~CurrentAlternative()
    {
        // After an explicit restore there is nothing left to do. Otherwise the catch below
        // matters: an exception that leaves a destructor ends the program.
        if (done_) return;
        try {
            restore();
        } catch (...) {
            // Leaving anyway: the states are back; the levels follow the
            // next recomputation.
        }
    }
    // A copy would put the states back a second time, possibly after they had been changed again.
    CurrentAlternative(const CurrentAlternative&) = delete;
    CurrentAlternative& operator=(const CurrentAlternative&) = delete;

    // `midway` runs after the area task and the detention are recomputed
    // (the progress bar's last step).
    void restore(const std::function<void()>& midway = {})
    {
        // Set before the work starts, so that an error halfway does not make the destructor run
        // the restore again.
        done_ = true;
        // The second bound covers a project list that has grown since the states were saved:
        // projects without a saved state keep the one they have.
        for (int32_t p = 0; p <= highestProject() && static_cast<std::size_t>(p) < states_.size(); ++p)
            gudtProjects(p).State = states_[static_cast<std::size_t>(p)];
        gblnAltChanged = changed_;
        // States and flag are back before the first step, so an Abort during this recomputation
        // leaves only the levels unfinished.
        recomputeSteps([](const std::function<void()>& body) { return shell::runReported(kRoutine, body); }, midway);
    }

private:
    // Indexed by project number, as gudtProjects is.
    std::vector<int32_t> states_;
    bool changed_;
    bool done_ = false;
};

// The progress window from the first step of the run to its end.
class Progress {
public:
    // GetScoreData passes the number of list entries plus 2. With five entries the maximum is 7:
    // the values 1 to 5 go to the entries, selected or not, 6 to writing the table and 7 to
    // bringing the current alternative back.
    explicit Progress(int32_t max)
    {
        frmProgress& w = shell::progressWindow();
        w.Load();
        w.setCaption(TranslateStr(QStringLiteral("Scoretabel voortgang")));
        w.Show(forms::vbModeless);
        w.lblProgress->setText(TranslateStr(QStringLiteral("Bereken inrichtingsalternatieven...")));
        w.barProgress->setMin(0);
        w.barProgress->setMax(max);
    }
    // Unloading here closes the window on the early returns and on errors as well.
    ~Progress() { shell::progressWindow().Unload(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    void setValue(int32_t v) { shell::progressWindow().setValue(v); }
};

// Sums over both dike sides of the branches in scope. The fields go to the rows UNSAFE_LENGTH,
// DIKECOSTS, UNSTABLE_LENGTH and DIKECOSTS2, in the order declared.
struct DikeTotals {
    float unsafe = 0.0f, raising = 0.0f, unstable = 0.0f, stabilising = 0.0f;
};

// Adds project p to the scores of list entry k, for the rows 0 to m. It takes two passes because a
// row that excludes the project may stand after rows with its values: the first pass counts the
// project and settles the exclusion, the second adds the effects.
void contribute(ScoreBuilderData& data, int32_t k, int32_t p, int32_t m)
{
    ProjectRecord& project = gudtProjects(p);
    bool excluded = false;
    for (int g = 1; g <= kGroupCount; ++g) {
        const GroupRecord& group = gudtGroups[static_cast<std::size_t>(g)];
        // Membership alone does not exclude a project; the group must also have its effects kept
        // separate. One such group is enough.
        if (group.ProjectCodes && KeyExistsInCollection(project.Code, *group.ProjectCodes) && group.SeparateEffects) {
            excluded = true;
            break;
        }
    }
    // A project can be counted in two rows: type 3 in NR_PROJECTS_3 and OBSTRUCTIONS, type 15 in
    // NR_PROJECTS_15 and RETENTION.
    const QString countKey = QStringLiteral("NR_PROJECTS_") + QString::number(project.Type);
    auto addOne = [&](int32_t r) { data.mvarScore(k, r) = vb::Variant(data.mvarScore(k, r).toDouble() + 1.0); };
    for (int32_t r = 0; r <= m; ++r) {
        const SpreadDataRecord& row = gudtSpreadData(r);
        const QString tab = row.TabHdr.trimmed();
        // All three tests apply, one after the other.
        if (row.Calc_Report.trimmed() == QLatin1String("FIN_1") && isZeroOrMissing(metaValue(project, r))) {
            trace({QStringLiteral("     Project           = ") + project.Code
                   + QStringLiteral(" uitgesloten van effecten, financiering 0% ZRV")});
            // The loop goes on after this, so an excluded project is still counted as a project.
            // It only loses its effects.
            excluded = true;
        }
        if (tab == countKey) addOne(r);
        if (project.Type >= 1 && project.Type <= 9 && tab == QLatin1String("OBSTRUCTIONS")) addOne(r);
        if ((project.Type == 15 || project.Type == 17) && tab == QLatin1String("RETENTION")) addOne(r);
    }
    // Written for false as well, so that a mark left by an earlier alternative does not stay in
    // force.
    report::setProjectExcluded(p, excluded);
    if (excluded) return;
    for (int32_t r = 0; r <= m; ++r) {
        const SpreadDataRecord& row = gudtSpreadData(r);
        const vb::Variant v = metaValue(project, r);
        if (missing(v) || row.Cat.trimmed().isEmpty()) continue;
        const QString code = row.Calc_Report.toUpper();
        if (code == QLatin1String("SUM") || code == QLatin1String("MEAN")) {
            // A value that is no number counts as no value, as in the report.
            if (!v.isNumber() && !vb::IsNumeric(v.toString())) continue;
            // SUM and MEAN both collect a plain sum in the cell. MEAN also counts its values, and
            // evaluate divides later: 2 and 4 leave 6 with count 2, which becomes 3.
            data.mvarScore(k, r) = vb::Variant(data.mvarScore(k, r).toDouble() + v.toDouble());
            if (code == QLatin1String("MEAN")) ++data.mintScoreCount(k, r);
        } else if (code == QLatin1String("MEANPM")) {
            // Until evaluate turns it into a symbol, the cell holds the numeric total of the
            // symbols: ++ and + make 3 with count 2.
            report::AddScoreSymbol(data.mvarScore(k, r), data.mintScoreCount(k, r), v.toString());
        }
    }
}

// Evaluates list entry k; false when the user chose Abort.
bool evaluate(ScoreBuilderData& data, int32_t k, const report::ReportScope& scope, int32_t m)
{
    const AlternativeRecord& alt = data.gudtAlternatives(k);
    trace({QStringLiteral("   Current Alternative = ") + alt.Name});
    // The states left by the previous list entry, or by the current alternative, must not take
    // part in this one.
    if (!step([&] {
            for (int32_t p = 0; p <= highestProject(); ++p) gudtProjects(p).State = kStateInactive;
        }))
        return false;
    // Under "ZRV" the partition computation sets the partitions for the
    // stored projects, as when the alternative is opened: a stored partition
    // (the one active when it was saved, or none) is passed over, and the
    // partition the computation switches on counts once it has run, as in
    // the report of the alternative.
    const bool partitionsComputed = gstrRefID == QLatin1String("ZRV");
    // Element 0 of the list is unused, so an upper bound of 0 means no projects. The recomputation
    // and the dike lengths below still run for such an alternative.
    const int32_t codes = alt.ProjectCodes.isDimensioned() ? alt.ProjectCodes.UBound() : 0;
    for (int32_t j = 1; j <= codes; ++j) {
        const QString code = alt.ProjectCodes(j);
        if (partitionsComputed && isPartitionProject(code)) continue;
        for (int32_t p = 0; p <= highestProject(); ++p) {
            // The search does not stop at the first match, and a stored code that matches no
            // project is passed over without a message.
            if (gudtProjects(p).Code != code) continue;
            if (!step([&] {
                    trace({QStringLiteral("      Current project code = ") + gudtProjects(p).Code});
                    gudtProjects(p).State = kStateActive;
                    // A project outside the scope is still active and takes part in the
                    // recomputation of the water levels; just its own effects are left out of the
                    // score.
                    if (report::ProjectInScope(p, scope)) contribute(data, k, p, m);
                }))
                return false;
        }
    }

    bool aborted = false;
    recomputeSteps([&](const std::function<void()>& body) {
        // recomputeSteps returns nothing, so the Abort is remembered here. The false result makes
        // it stop at that step.
        if (!step(body)) aborted = true;
        return !aborted;
    });
    if (aborted) return false;
    if (partitionsComputed)
        for (int32_t p = 0; p <= highestProject(); ++p) {
            if (!isPartitionProject(gudtProjects(p).Code) || gudtProjects(p).State != kStateActive) continue;
            if (!step([&] {
                    trace({QStringLiteral("      Partition project code = ") + gudtProjects(p).Code});
                    if (report::ProjectInScope(p, scope)) contribute(data, k, p, m);
                }))
                return false;
        }

    // This has to wait until the last contribution is in, because it replaces sums by end results.
    // SUM rows and project counts match no branch and keep their number.
    if (!step([&] {
            for (int32_t r = 0; r <= m; ++r) {
                const QString code = gudtSpreadData(r).Calc_Report.toUpper();
                vb::Variant& cell = data.mvarScore(k, r);
                const int32_t count = data.mintScoreCount(k, r);
                // A mean without values becomes an empty text, so that it cannot be taken for a
                // mean of 0.
                if (code == QLatin1String("MEAN"))
                    cell = count > 0 ? vb::Variant(cell.toDouble() / count) : vb::Variant(QString());
                else if (code == QLatin1String("MEANPM"))
                    cell = vb::Variant(report::MeanScoreSymbol(static_cast<float>(cell.toDouble()), count));
                else if (code == QLatin1String("IGNORE"))
                    cell = vb::Variant(QString());
            }
        }))
        return false;

    DikeTotals t;
    // Adds both sides of one branch to the totals. UnsafeLength fills four figures per side
    // through its reference arguments, and the arrays start at zero for each call.
    auto dikes = [&](int32_t b, const QString& area) {
        const auto r = static_cast<int16_t>(b);
        float unsafe[2] = {}, raising[2] = {}, unstable[2] = {}, stabilising[2] = {};
        for (int16_t side = 0; side <= 1; ++side)
            UnsafeLength(r, side, unsafe[side], raising[side], unstable[side], stabilising[side], area);
        t.unsafe += unsafe[0] + unsafe[1];
        t.raising += raising[0] + raising[1];
        t.unstable += unstable[0] + unstable[1];
        t.stabilising += stabilising[0] + stabilising[1];
    };
    if (!step([&] {
            // A trajectory falls under default and computes no dike lengths, so its totals stay 0;
            // the next step writes empty texts for it.
            switch (scope.type) {
            case report::BRANCH: dikes(scope.id, QString()); break;
            case report::AREA:
            case report::ALL:
                // An area also walks the full range of branches, and its key is handed to
                // UnsafeLength to limit the result.
                for (int32_t b = glngFirstRiverID; b <= report::LastRiverID(); ++b)
                    dikes(b, scope.type == report::AREA ? scope.key : QString());
                break;
            default: break;
            }
        }))
        return false;
    return step([&] {
        const bool traject = scope.type == report::TRAJECT;
        for (int32_t r = 0; r <= m; ++r) {
            const QString tab = gudtSpreadData(r).TabHdr.trimmed();
            std::optional<float> total;
            if (tab == QLatin1String("UNSAFE_LENGTH")) total = t.unsafe;
            else if (tab == QLatin1String("UNSTABLE_LENGTH")) total = t.unstable;
            else if (tab == QLatin1String("DIKECOSTS")) total = t.raising;
            else if (tab == QLatin1String("DIKECOSTS2")) total = t.stabilising;
            // Replaces what the earlier steps left in these four rows. Rows with another heading
            // keep their score. For a trajectory the cell is emptied, since a 0 would read as a
            // measured length.
            if (total) data.mvarScore(k, r) = traject ? vb::Variant(QString()) : vb::Variant(*total);
        }
    });
}

// A cell as FormatNumber7 writes it: numbers in the row's format with the
// decimal sign in the eighth character; texts (score symbols, empty texts,
// none with a decimal sign) right-aligned in at least 7 characters.
QString formatCell(const vb::Variant& value, const QString& format)
{
    if (!value.isString()) return FormatNumber7(value.toDouble(), format);
    // Justifying pads but does not cut, so a mean symbol of nine characters passes unchanged and
    // an empty text becomes seven blanks.
    return value.toString().rightJustified(7);
}

// Name, unit and base value are held translated; the format is kept as stored, because it is a
// pattern for numbers.
struct MetaRow {
    QString name, unit, format, base;
};

// The first MetaSpread row of a chapter code (bound, never pasted).
std::optional<MetaRow> metaRow(const QString& code)
{
    // Ordering by rowid fixes which row is the first when a category occurs more than once.
    auto rs = gdbReference->OpenRecordset(
        QStringLiteral("SELECT \"CAT\" AS \"ID\", \"DESCRIPT\" AS \"Name\", \"UNIT\" AS \"Unit\", \"FORMAT\" AS "
                       "\"Format\", \"BaseValue\" AS \"BaseValue\" FROM \"MetaSpread\" WHERE \"CAT\" = ? ORDER BY rowid"),
        dao::dbOpenSnapshot, {vb::Variant(code)});
    if (rs->IsEOF()) return std::nullopt;
    const QString str = QStringLiteral("STR");
    MetaRow row;
    row.name = TranslateStr(NullToDefault(rs->Value(QStringLiteral("Name")), str).toString());
    row.unit = TranslateStr(NullToDefault(rs->Value(QStringLiteral("Unit")), str).toString());
    // Tested after the translation, so a unit that is empty in either form shows as a dash.
    if (row.unit.isEmpty()) row.unit = QStringLiteral("-");
    row.format = NullToDefault(rs->Value(QStringLiteral("Format")), str).toString();
    row.base = TranslateStr(NullToDefault(rs->Value(QStringLiteral("BaseValue")), str).toString());
    return row;
}

// A heading whose chapter has no MetaSpread row is a fault of the metadata.
MetaRow requiredRow(const QString& code)
{
    // Used for headings. The error raised here ends up in the catch block of FillScoreTable and
    // gives up the table, whereas a value row without metadata is simply skipped there.
    std::optional<MetaRow> row = metaRow(code);
    if (!row)
        vb::raise(3021, QStringLiteral("FillScoreTable"),
                  QStringLiteral("Geen rij in MetaSpread voor categorie '%1'").arg(code));
    return *row;
}

int32_t highlightColour()
{
    const QColor c = QApplication::palette().color(QPalette::Highlight);
    // The grid takes red in the lowest byte and blue in the third. Red 0, green 120 and blue 215
    // give 215 * 65536 + 120 * 256 = 14120960.
    return (c.blue() << 16) | (c.green() << 8) | c.red();
}

} // namespace

// The upper bound of the second dimension of the score arrays, which FillAlternatives and
// GetScoreData both take from here.
int32_t HighestMetaRow() { return gudtSpreadData.isDimensioned() ? gudtSpreadData.UBound() : 0; }

// Returns the number of stored alternatives, 0 when no database is open. Entries start unselected
// and without project codes.
int32_t FillAlternatives(ScoreBuilderData& data)
{
    const std::vector<StoredAlternative> stored =
        gdbAlternatives ? ReadStoredAlternatives(*gdbAlternatives) : std::vector<StoredAlternative>{};
    const auto n = static_cast<int32_t>(stored.size());
    data.gudtAlternatives.ReDim(0, n);
    for (int32_t k = 1; k <= n; ++k) {
        AlternativeRecord& a = data.gudtAlternatives(k);
        // The stored list counts from 0 and the table's list from 1, hence k - 1.
        a.AltID = stored[static_cast<std::size_t>(k - 1)].AltID;
        a.Name = stored[static_cast<std::size_t>(k - 1)].Name;
        a.Selected = false;
        // One unused element gives an upper bound of 0, which the other routines read as no
        // projects.
        a.ProjectCodes.ReDim(0, 0);
    }
    data.mvarScore.ReDim(n, HighestMetaRow());
    data.mintScoreCount.ReDim(n, HighestMetaRow());
    return n;
}

void ReadProjectLists(ScoreBuilderData& data, int32_t largestID)
{
    // Returns before anything is cleared, so lists read earlier stay as they are. Beyond this test
    // the value serves the trace alone.
    if (largestID < 1) return;
    // Clearing the whole list first means that an alternative which is no longer selected does not
    // keep the codes of an earlier run.
    for (int32_t k = 1; k <= data.count(); ++k) data.gudtAlternatives(k).ProjectCodes.ReDim(0, 0);
    for (int32_t k = 1; k <= data.count(); ++k) {
        AlternativeRecord& a = data.gudtAlternatives(k);
        if (!a.Selected) continue;
        const QStringList codes = ReadStoredProjectCodes(*gdbAlternatives, a.AltID);
        a.ProjectCodes.ReDim(0, static_cast<int32_t>(codes.size()));
        for (int32_t j = 1; j <= codes.size(); ++j) a.ProjectCodes(j) = codes[j - 1];
    }
    trace({QStringLiteral("GetProjectsInAlternative:")});
    trace({QStringLiteral("      Maximum ID of alternatives selected = "), largestID});
    for (int32_t k = 1; k <= data.count(); ++k) {
        // The trace lists unselected alternatives too; these have just been cleared and appear as
        // having no projects.
        const AlternativeRecord& a = data.gudtAlternatives(k);
        const bool none = a.ProjectCodes.UBound() < 1;
        trace({QStringLiteral("       Alt.ID & Name= "), a.AltID,
               QStringLiteral(", ") + a.Name + (none ? QStringLiteral(": Geen projecten gevonden.") : QString())});
        traceEmpty();
        for (int32_t j = 1; j <= a.ProjectCodes.UBound(); ++j)
            if (!a.ProjectCodes(j).isEmpty()) trace({a.ProjectCodes(j)});
    }
    trace({QStringLiteral("subGetAltData: Einde lezen projecten in alternatieven")});
    traceEmpty();
}

// Dropping to zero rows and columns discards the old cells. What remains is the header row and the
// three leading columns for aspect, unit and current situation; GetScoreData adds one column per
// selected alternative.
void ResetScoreGrid(forms::FlexGrid& grid)
{
    grid.setFixedRows(0);
    grid.setRows(0);
    grid.setCols(0);
    grid.setRows(1);
    grid.setCols(3);
}

// Returns true when the table was written in full. A refused report type or branch number, an
// Abort during the evaluation and a fault in FillScoreTable give false.
bool GetScoreData(ScoreBuilderData& data, forms::FlexGrid& grid, int32_t reportType, int32_t areaID, bool details)
{
    traceEmpty();
    trace({QStringLiteral("GetScoreData("), reportType, QStringLiteral(", "), areaID, QStringLiteral(")")});
    const int32_t n = data.count();
    bool result = false;
    {
        // Declared before the guard and so destroyed after it: on an early return the current
        // alternative is restored while the progress window is still open.
        Progress progress(n + 2);
        // Both refusals come before the grid is reset and before a project state changes, so the
        // table on screen stays as it was.
        if (reportType == report::BRANCH && areaID > report::kLastSingleBranchID) {
            message(LangFormat(TranslateStr(QStringLiteral("Waarschuwing: %1 aangeroepen met RiverID>1000 !")), {kRoutine}),
                    forms::vbExclamation);
            return false;
        }
        if (reportType < report::ALL || reportType > report::TRAJECT) {
            message(LangFormat(TranslateStr(QStringLiteral("Fout: ongeldig type rapport (%1) in %2!")),
                               {reportType, kRoutine}),
                    forms::vbExclamation);
            return false;
        }
        std::optional<report::ReportScope> scope;
        if (!step([&] { scope = report::ResolveScope(reportType, areaID); })) return false;
        const int32_t m = HighestMetaRow();

        // From here on the current alternative comes back on every way out.
        CurrentAlternative current;
        ResetScoreGrid(grid);
        data.mvarScore.ReDim(n, m);
        data.mintScoreCount.ReDim(n, m);
        for (int32_t k = 1; k <= n; ++k) {
            // Columns go to the selected entries in list order: with entries 2 and 5 selected they
            // are columns 3 and 4. FillScoreTable and InitScoreTable count in the same way.
            if (data.gudtAlternatives(k).Selected) grid.setCols(grid.Cols() + 1);
            // The cells start as the number 0 because the contributions add to them. A SUM row
            // without contributions therefore shows a formatted 0.
            for (int32_t r = 0; r <= m; ++r) data.mvarScore(k, r) = vb::Variant(0.0), data.mintScoreCount(k, r) = 0;
        }
        for (int32_t k = 1; k <= n; ++k) {
            progress.setValue(k);
            if (data.gudtAlternatives(k).Selected && !evaluate(data, k, *scope, m)) return false;
        }
        progress.setValue(n + 1);
        // The table's rows are written while the stored alternatives' states
        // are still in force, as they always were; a fault there gives up
        // the table, and the guard brings the current alternative back.
        result = FillScoreTable(data, grid, details);
        current.restore([&] { progress.setValue(n + 2); });
    }
    trace({QStringLiteral("End of GetScoreData")});
    traceEmpty();
    return result;
}

// Walks the chapter codes in the order of gstrHeader and, within each, the metadata rows of that
// category, so the headers decide the order of the table. Needs the columns that GetScoreData has
// added.
bool FillScoreTable(const ScoreBuilderData& data, forms::FlexGrid& grid, bool details)
{
    forms::BusyPointer busy;
    traceEmpty();
    trace({QStringLiteral("FillScoreTable: Fill data into score table")});
    const int32_t levels = gintHeader.isDimensioned() ? gintHeader.UBound() : 0;
    trace({QStringLiteral("      Number of header levels="), levels});
    trace({QStringLiteral("      Maximum chapter number ="), levels >= 1 ? vb::Variant(gintHeader(1)) : vb::Variant(0)});
    // Holds the code of the heading written last, so that consecutive rows share one heading.
    QString remembered = QStringLiteral("0");
    const int32_t n = HighestMetaRow();
    const int32_t chapters = gstrHeader.isDimensioned() ? gstrHeader.UBound() : 0;

    auto addRow = [&] {
        grid.setRows(grid.Rows() + 1);
        return grid.Rows() - 1;
    };
    // Writes metadata row i. The column advances for selected alternatives only, while k keeps
    // pointing at the entry's own scores.
    auto valueRow = [&](int32_t i, const MetaRow& meta, const QString& label) {
        const int32_t r = addRow();
        grid.setTextMatrix(r, 0, label);
        grid.setTextMatrix(r, 1, meta.unit);
        grid.setTextMatrix(r, 2, meta.base);
        int32_t col = 3;
        for (int32_t k = 1; k <= data.count(); ++k)
            if (data.gudtAlternatives(k).Selected) grid.setTextMatrix(r, col++, formatCell(data.mvarScore(k, i), meta.format));
    };
    auto styledHeading = [&](const QString& text, bool italic) {
        const int32_t r = addRow();
        grid.setTextMatrix(r, 0, text);
        // The font and colour calls act on the current cell, so row and column must be set first.
        grid.setRow(r);
        grid.setCol(0);
        if (italic) {
            grid.setCellFontItalic(true);
        } else {
            grid.setCellFontBold(true);
            grid.setCellForeColor(highlightColour());
        }
    };

    try {
        // Without headers the upper bound counts as 0 and the loop starts at 1, so nothing is
        // written.
        for (int32_t h = gstrHeader.isDimensioned() ? gstrHeader.LBound() : 1; h <= chapters; ++h) {
            const QString chapterCode = gstrHeader(h).trimmed();
            for (int32_t i = 1; i <= n; ++i) {
                const SpreadDataRecord& spread = gudtSpreadData(i);
                const QString calc = spread.Calc_Report.trimmed();
                // Rows without a calculation code and the FIN_ rows, which steer the financing, do
                // not appear in the table.
                if (calc.isEmpty() || calc.left(4) == QLatin1String("FIN_") || spread.Cat.trimmed() != chapterCode)
                    continue;
                QString code = chapterCode;
                int16_t k = 0;
                // Yields the number of levels in k and the parts in the global gstrCatPart, which
                // are copied to locals before further calls.
                SplitCategory(code, k);
                const QString part1 = gstrCatPart[1];
                const QString part2 = gstrCatPart[2];
                const std::optional<MetaRow> own = metaRow(code);
                // Skipped before a heading is considered, so a row without metadata does not bring
                // up a heading either.
                if (!own) continue;
                if (k == 2) {
                    // Comparing just the leading part keeps the chapter heading from returning
                    // after details: when 3.1 is remembered and a row of 3.2 follows, the first
                    // character is still 3.
                    if (remembered.left(part1.size()) != part1) {
                        styledHeading(requiredRow(part1).name, false);
                        remembered = part1;
                    }
                    valueRow(i, *own, own->name);
                } else if (k == 3) {
                    if (!details) continue;
                    const QString prefix = part1 + QLatin1Char('.') + part2;
                    // Here the full prefix counts, so 3.2.1 after 3.1.4 starts a new details
                    // heading.
                    if (remembered != prefix) {
                        styledHeading(TranslateStr(QStringLiteral("details")) + QLatin1Char(' ')
                                          + TranslateStr(requiredRow(prefix).name),
                                      true);
                        remembered = prefix;
                    }
                    valueRow(i, *own, QStringLiteral("     ") + own->name);
                } else if (k == 4) {
                    // Such a row is reported and left out, and the loop goes on with the next one.
                    message(QStringLiteral("Scoretabel met 4 niveau's nog niet klaar!"), forms::vbCritical);
                }
            }
        }
        // The header row is fixed only once there is a row below it.
        if (grid.Rows() > 1) grid.setFixedRows(1);
    } catch (const vb::Error& e) {
        // A fault in the metadata gives up the table; the program goes on.
        if (e.number() == vb::err::SubscriptOutOfRange) {
            // The error does not tell which array was too short, so the bounds of both are
            // reported.
            message(LangFormat(TranslateStr(QStringLiteral(
                                   "FillScoreTable: bovengrens van array gstrHeader is te laag; is nu: %1.")),
                               {chapters}),
                    forms::vbCritical);
            message(LangFormat(TranslateStr(QStringLiteral(
                                   "FillScoreTable: bovengrens van array gudtSpreadData is te laag; is nu: %1.")),
                               {n}),
                    forms::vbCritical);
        } else {
            message(LangFormat(TranslateStr(QStringLiteral("Fout %1 (%2) in routine %3.")),
                               {e.number(), e.description(), QStringLiteral("FillScoreTable")}),
                    forms::vbCritical);
        }
        trace({QStringLiteral("End FillScoretable.")});
        traceEmpty();
        // Rows written before the fault remain in the grid; the caller learns of it from the
        // result.
        return false;
    }
    trace({QStringLiteral("End FillScoretable.")});
    traceEmpty();
    return true;
}

QString CurrentSituationHeader()
{
    // The bars become line breaks after the translation, so a translated text has to carry them as
    // well to keep its three lines.
    return TranslateStr(QStringLiteral("Huidige Situatie|(ha absoluut|buitendijks BOR)"))
        .replace(QLatin1Char('|'), QStringLiteral("\r\n"));
}

void FitScoreTable(forms::FlexGrid& grid)
{
    // The widths come first because the number of lines a header wraps to, and with it the height,
    // depends on them.
    FitScoreColumns(grid);
    // The headers wrap between words (the current situation's has three
    // lines of its own): the row is as high as the tallest needs.
    int32_t height = grid.RowHeight(0);
    for (int32_t c = 0; c < grid.Cols(); ++c)
        if (grid.ColWidth(c) > 0) height = std::max(height, grid.TextHeightTwips(grid.TextMatrix(0, c), grid.ColWidth(c)));
    grid.setRowHeight(0, height);
}

// Widens columns where needed and does not narrow them. With a width of 1200, a longest word of
// 1500 twips gives 1500, and one of 900 leaves 1200.
void FitScoreColumns(forms::FlexGrid& grid)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (int32_t c = 0; c < grid.Cols(); ++c) {
        if (grid.ColWidth(c) <= 0) continue; // a hidden column stays hidden
        int32_t needed = 0;
        for (int32_t r = 1; r < grid.Rows(); ++r) needed = std::max(needed, grid.TextWidthTwips(grid.TextMatrix(r, c)));
        // A header with line breaks of its own (the current situation's
        // three lines) keeps its lines; a name wraps between its words.
        const QString header = grid.TextMatrix(0, c);
        if (header.contains(QLatin1Char('\n')))
            needed = std::max(needed, grid.TextWidthTwips(header));
        else
            for (const QString& word : header.split(blanks, Qt::SkipEmptyParts)) needed = std::max(needed, grid.TextWidthTwips(word));
        if (needed > grid.ColWidth(c)) grid.setColWidth(c, needed);
    }
}

// Sets up the header row and the columns and then fits them to the contents. The rows should be
// filled already, since FitScoreTable measures them. A vb::Error gives false and leaves the
// settings made so far.
bool InitScoreTable(const ScoreBuilderData& data, forms::FlexGrid& grid)
{
    try {
        grid.setRow(0);
        grid.setRowHeight(0, 600);
        grid.setColWidth(0, 4000);
        grid.setTextMatrix(0, 0, TranslateStr(QStringLiteral("Aspecten alternatief")));
        grid.setColWidth(1, 800);
        grid.setColAlignment(1, forms::flexAlignCenterCenter);
        grid.setTextMatrix(0, 1, TranslateStr(QStringLiteral("Eenheid")));
        // Width 0 hides the current situation. Both fitting routines pass over such a column, so
        // it stays hidden until a caller gives it a width.
        grid.setColWidth(2, 0);
        grid.setColAlignment(2, forms::flexAlignLeftCenter);
        grid.setTextMatrix(0, 2, CurrentSituationHeader());
        for (int32_t c = 3; c < grid.Cols(); ++c) {
            grid.setColWidth(c, 1200);
            grid.setColAlignment(c, forms::flexAlignRightCenter);
        }
        const QFontMetrics fm(grid.font());
        const double tppX = forms::Screen().TwipsPerPixelX();
        const double tppY = forms::Screen().TwipsPerPixelY();
        int32_t height = 600;
        int32_t col = 3;
        for (int32_t k = 1; k <= data.count(); ++k) {
            const AlternativeRecord& a = data.gudtAlternatives(k);
            if (!a.Selected) continue;
            grid.setCol(col);
            grid.setCellAlignment(forms::flexAlignCenterCenter);
            grid.setTextMatrix(0, col, a.Name);
            const double w = fm.horizontalAdvance(a.Name) * tppX;
            const double h = std::nearbyint(fm.height() * tppY);
            // Estimates the wrapped height in twips. A name 3000 wide in a font 240 high gives
            // (2.5 + 1) * 240 + 120 = 960. The tallest estimate counts, with 600 as the minimum,
            // and FitScoreTable can raise it further.
            height = std::max(height, static_cast<int32_t>(std::nearbyint((w / 1200.0 + 1.0) * h)) + 120);
            ++col;
        }
        grid.setRowHeight(0, height);
        FitScoreTable(grid);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

// The largest QTaskUpward over the branches. The start value 0 is also the result when there are
// no branches or no positive value.
double ScoreQmax()
{
    double q = 0.0;
    for (int32_t b = glngFirstRiverID; b <= report::LastRiverID(); ++b)
        q = std::max(q, QTaskUpward(static_cast<int16_t>(b)));
    return q;
}

ScoreTitle MakeScoreTitle(int32_t reportType, int32_t areaID, double qmax)
{
    // Rounded to a whole number for the title: 15999.6 reads as 16000.
    const QString q = vb::Format(vb::Variant(qmax), QStringLiteral("0"));
    ScoreTitle t;
    switch (reportType) {
    case report::ALL:
        t.text = LangFormat(TranslateStr(QStringLiteral("Score voor gehele gebied, Qmax = %1")), {q});
        t.showCurrent = true;
        break;
    case report::BRANCH:
        t.text = LangFormat(TranslateStr(QStringLiteral("Score voor tak '%1', Qmax = %2")), {gudtRivers(areaID).Name, q});
        break;
    case report::AREA: {
        const QString name = gcolAreas.Item(areaID);
        t.text = LangFormat(TranslateStr(QStringLiteral("Score voor '%1', Qmax = %2")), {name, q});
        // Compared with the name as it stands in the collection, untranslated. Renaming that area
        // in the data would turn the flag off.
        t.showCurrent = name == QLatin1String("Beheersgebied Dir. Velmark");
        break;
    }
    case report::TRAJECT:
        t.text = LangFormat(TranslateStr(QStringLiteral("Score voor traject '%1', Qmax = %2")),
                            {gcolTrajects.Item(areaID), q});
        break;
    // An unknown type gives a title left at its defaults, without an error.
    default: break;
    }
    return t;
}

} // namespace score
