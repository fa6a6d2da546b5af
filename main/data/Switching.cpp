// The rules by which a single project is switched on and off: exclusion of
// projects that cannot be carried out together, the group warning, the cost
// totals and the refresh of every view of a project's state.
#include "main/data/DataCommon.h"
#include "main/data/DataHooks.h"
#include "main/data/ScenarioData.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/Shutdown.h"
#include "main/shell/SmallRoutines.h"
#include "main/shell/Text.h"

#include "forms/Application.h"
#include "forms/ProgramEnd.h"
#include "forms/Prompts.h"
#include "vb/Conversion.h"

using namespace data;
using vb::Variant;

namespace {

vb::Collection<int32_t>& conflictsOf(ProjectRecord& p)
{
    if (!p.Conflicts) p.Conflicts = std::make_shared<vb::Collection<int32_t>>();
    return *p.Conflicts;
}

void traceRoutine(const char* routine, int32_t project)
{
    trace({QStringLiteral("Routine %1(").arg(QString::fromLatin1(routine)), vb::Semicolon, Variant(project), vb::Semicolon,
           QStringLiteral(")")});
}

void traceCode(const ProjectRecord& p) { traceLine(QStringLiteral("   Project code '") + p.Code + QLatin1Char('\'')); }

void exclusionMessage(const QString& text)
{
    forms::MsgBox(text, forms::vbExclamation,
                  tr(QStringLiteral("%1: elkaar uitsluitende projecten"), {shell::programTitle()}));
}

// Names the active projects of p's exclusion list (the first only, or all);
// returns how many were named.
int nameActiveExclusions(ProjectRecord& p, bool firstOnly)
{
    int named = 0;
    auto& list = conflictsOf(p);
    for (int k = 1; k <= list.Count(); ++k) {
        const ProjectRecord& other = gudtProjects(list.Item(k));
        if (other.State != kStateActive) continue;
        ++named;
        exclusionMessage(tr(QStringLiteral("U kunt dit project (%1) op dit moment niet actief maken, omdat het niet "
                                           "gelijktijdig met project %2 kan worden uitgevoerd."),
                            {p.Code, other.Code}));
        if (firstOnly) break;
    }
    return named;
}

// Runs the statements of one routine under the common reporter: Retry runs
// the failing statement again, Ignore goes on with the next one, Abort leaves
// the routine (these routines end the program on Abort). A switch is thus
// never repeated or cut short as a whole when one of its statements fails.
class Statements {
public:
    explicit Statements(const char* routine) : routine_(QString::fromLatin1(routine)) {}
    // Runs one statement unless the routine is being left; false once it is.
    bool operator()(const std::function<void()>& statement)
    {
        if (going_) going_ = shell::runReported(routine_, statement);
        return going_;
    }
    bool going() const { return going_; }

private:
    QString routine_;
    bool going_ = true;
};

// The project's spreadsheet row, then its chart block.
void refresh(Statements& run, int32_t project)
{
    run([&] { hooks().UpdateVisualStateSpreadSheet(project); });
    run([&] { hooks().UpdateVisualStateChart(project); });
}

// The start of a switch: the project and its code line. Null when the
// routine is left or the project is not in the state the switch starts from.
ProjectRecord* projectInState(Statements& run, int32_t project, int32_t from)
{
    ProjectRecord* p = nullptr;
    run([&] { p = &gudtProjects(project); });
    if (!p) return nullptr;
    run([&] { traceCode(*p); });
    return run.going() && p->State == from ? p : nullptr;
}

// The end of a switch: the map, the changed mark and the closing trace line.
void finishSwitch(Statements& run, const char* routine)
{
    run([] {
        if (gblnClickMapOpen) hooks().UpdateVisualStateClickmap();
    });
    if (!run.going()) return;
    gblnAltChanged = true;
    traceLine(QStringLiteral("End of routine %1()").arg(QString::fromLatin1(routine)));
}

// Adds (sign 1) or subtracts (sign -1) the project's value in one cost column.
void bookCost(const ProjectRecord& p, int16_t column, double& total, double sign)
{
    if (column >= 1 && !p.MetaValues(column).isNull()) total += sign * vb::CDbl(p.MetaValues(column));
}

// A switch books the project's costs unless the partition computation owns
// its state: a partition project switched by hand under "ZRV" is set back by
// the recomputation that follows, which books nothing, so booking here would
// leave its cost in the totals (and add it again at every click).
bool switchBooksCost(const ProjectRecord& p)
{
    return PartitionCostsCounted() || !isPartitionProject(p.Code);
}

// A state the rules cannot have reached: report it and end in order.
[[noreturn]] void impossible(const char* routine)
{
    forms::MsgBox(QStringLiteral("Onmogelijke situatie in %1()!").arg(QString::fromLatin1(routine)), forms::vbCritical,
                  shell::programTitle());
    EndApplication(false);
    forms::endProgram(0);
}

} // namespace

bool PartitionCostsCounted()
{
    return gstrRefID != QLatin1String("ZRV");
}

void RebookPartitionCosts(const QString& previousRefID)
{
    const bool before = previousRefID != QLatin1String("ZRV");
    const bool now = PartitionCostsCounted();
    if (before == now || !gudtProjects.isDimensioned() || gudtProjects.size() == 0) return;
    const double sign = now ? 1.0 : -1.0;
    for (int32_t i = gudtProjects.LBound(); i <= gudtProjects.UBound(); ++i) {
        const ProjectRecord& p = gudtProjects(i);
        if (p.State != kStateActive || !isPartitionProject(p.Code)) continue;
        bookCost(p, gintTotalCostColumn, gdblTotalCost, sign);
        bookCost(p, gintZRVCostColumn, gdblZRVCost, sign);
    }
}

void ChangeProjectState(int32_t project)
{
    traceRoutine("ChangeProjectState", project);
    if (project < 0) return;
    Statements run("ChangeProjectState");
    ProjectRecord* p = nullptr;
    run([&] { p = &gudtProjects(project); });
    if (!p) return;
    run([&] { traceCode(*p); });
    if (!run.going()) return;
    {
        forms::BusyPointer busy;
        switch (p->State) {
        case kStateInactive:
            run([&] { MakeProjectActive(project); });
            run([&] { hooks().UpdateRetentionFactors(project); });
            break;
        case kStateActive:
            run([&] { MakeProjectInactive(project); });
            run([&] { hooks().UpdateRetentionFactors(project); });
            break;
        case kStateBlocked:
            run([&] {
                if (nameActiveExclusions(*p, false) == 0)
                    exclusionMessage(
                        tr(QStringLiteral("U kunt dit project (%1) op dit moment niet actief maken."), {p->Code}));
            });
            break;
        default:
            message(tr(QStringLiteral("Interne fout: de status van project '%1' kan niet bepaald worden."), {p->Code}),
                    forms::vbExclamation);
            EndApplication(false);
        }
        if (!run([] { hooks().SyncMenus(); })) return;
    }
    traceLine(QStringLiteral("End of routine ChangeProjectState()"));
}

void MakeProjectActive(int32_t project)
{
    traceRoutine("MakeProjectActive", project);
    Statements run("MakeProjectActive");
    ProjectRecord* p = projectInState(run, project, kStateInactive);
    if (!p) return;
    // Exclusion lists need not be symmetric: a project that this one
    // excludes may be active already. Then this one stays off.
    bool refused = false;
    run([&] { refused = nameActiveExclusions(*p, true) > 0; });
    if (!run.going() || refused) return;
    run([&] { p->State = kStateActive; });
    if (switchBooksCost(*p)) {
        run([&] { bookCost(*p, gintTotalCostColumn, gdblTotalCost, 1.0); });
        run([&] { bookCost(*p, gintZRVCostColumn, gdblZRVCost, 1.0); });
    }
    refresh(run, project);
    const auto& list = conflictsOf(*p);
    for (int k = 1; run.going() && k <= list.Count(); ++k) {
        const int32_t j = list.Item(k);
        bool blocked = false;
        run([&] {
            ProjectRecord& other = gudtProjects(j);
            if (other.State != kStateInactive && other.State != kStateBlocked) impossible("MakeProjectActive");
            other.BlockCount = vb::toInt16Checked(static_cast<int64_t>(other.BlockCount) + 1);
            other.State = kStateBlocked;
            blocked = true;
        });
        if (blocked) refresh(run, j);
    }
    finishSwitch(run, "MakeProjectActive");
}

void MakeProjectInactive(int32_t project)
{
    traceRoutine("MakeProjectInactive", project);
    Statements run("MakeProjectInactive");
    ProjectRecord* p = projectInState(run, project, kStateActive);
    if (!p) return;
    run([&] {
        if (!gblnWarnGroupMember) return;
        for (int g = 1; g <= kGroupCount; ++g) {
            const auto& codes = gudtGroups[static_cast<size_t>(g)].ProjectCodes;
            if (codes && KeyExistsInCollection(p->Code, *codes)) {
                message(tr(QStringLiteral("Project %1 behoort tot de projecten in '%2'!"),
                           {p->Code, gudtGroups[static_cast<size_t>(g)].GroupName}),
                        forms::vbExclamation);
                break;
            }
        }
    });
    run([&] { p->State = kStateInactive; });
    if (switchBooksCost(*p)) {
        run([&] { bookCost(*p, gintTotalCostColumn, gdblTotalCost, -1.0); });
        run([&] { bookCost(*p, gintZRVCostColumn, gdblZRVCost, -1.0); });
    }
    refresh(run, project);
    const auto& list = conflictsOf(*p);
    for (int k = 1; run.going() && k <= list.Count(); ++k) {
        const int32_t j = list.Item(k);
        bool released = false;
        run([&] {
            ProjectRecord& other = gudtProjects(j);
            // A listed project that this one never blocked (a one-sided
            // exclusion) is left as it is.
            if (other.State != kStateBlocked) return;
            other.BlockCount = static_cast<int16_t>(other.BlockCount - 1);
            if (other.BlockCount <= 0) {
                other.BlockCount = 0;
                other.State = kStateInactive;
                released = true;
            }
        });
        if (released) refresh(run, j);
    }
    finishSwitch(run, "MakeProjectInactive");
}

bool WouldHaveConflict(int32_t project)
{
    try {
        auto& list = conflictsOf(gudtProjects(project));
        for (int k = 1; k <= list.Count(); ++k)
            if (gudtProjects(list.Item(k)).State == kStateActive) return true;
        return false;
    } catch (const vb::Error&) {
        message(tr(QStringLiteral("WouldHaveConflict: Er zit een fout in de database!")), forms::vbExclamation);
        return false;
    }
}

int16_t GetListState(const vb::Collection<QString>* codes)
{
    if (!codes) return 0;
    try {
        bool active = false;
        bool inactive = false;
        for (int k = 1; k <= codes->Count(); ++k) {
            const int32_t i = GetProjectIndex(codes->Item(k));
            if (i < 0) continue;
            if (gudtProjects(i).State == kStateActive)
                active = true;
            else
                inactive = true;
            if (active && inactive) return 0;
        }
        if (active) return 1;
        if (inactive) return 2;
        return 0;
    } catch (const vb::Error&) {
        return 0;
    }
}

int32_t GetProjectIndex(const QString& code)
{
    if (!gudtProjects.isDimensioned()) return -1;
    for (int32_t i = gudtProjects.LBound(); i <= gudtProjects.UBound(); ++i)
        if (gudtProjects(i).Code == code) return i;
    return -1;
}

int32_t GetRetentionIndex(int32_t project)
{
    try {
        const QString& code = gudtProjects(project).Code;
        return gcolRetention.Exists(code) ? gcolRetention.Item(code) : -1;
    } catch (const vb::Error&) {
        return -1;
    }
}

bool HasContour(int32_t project) { return !gudtProjects(project).Contour.isEmpty(); }

bool ProjectInSelection(int32_t project, int32_t kind, int16_t value)
{
    const ProjectRecord& p = gudtProjects(project);
    if (p.State != kStateActive) return false;
    if (p.Type == 99) return false;
    switch (kind) {
    case 2: return p.RiverID == value;
    case 3: return gcolAreaCodes.Item(value) == p.AreaCode;
    case 4: return gcolTrajects.Item(vb::Format(Variant(value), QStringLiteral("00000"))) == p.Traject;
    default: return true;
    }
}
