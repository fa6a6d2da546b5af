// The task split at the two Rhine bifurcations and its partition step.
#include "main/data/DataHooks.h"
#include "main/data/ScenarioData.h"
#include "main/hydro/Hydro.h"
#include "main/hydro/HydroCommon.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Utilities.h"

#include "vb/Conversion.h"

#include <optional>

using namespace hydro;

namespace {

const QString kZRV = QStringLiteral("ZRV");

// Both helpers depend on TaskIndex of the branch. After CalcTaskSplit has set it to 0 for a
// computed branch, they read the computed entry.
float activeHeight(int16_t b) { return gudtTaskData(b).Task(gudtRivers(b).TaskIndex).Values(0); }
float activeDeltaQ(int16_t b) { return gudtTasks(b).DeltaQ(gudtRivers(b).TaskIndex); }

// Copies the values of entry 0 and nothing else of the record. RealSchotten(0) reads entry 1 of
// branch 1, so that entry must be filled before it runs.
void copyEntry0To1(int16_t b)
{
    TaskDataRecord& d = gudtTaskData(b);
    d.Task(1).Values = d.Task(0).Values;
}

QString trueFalse(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// Guards the exclusion recursion against a downstream chain that returns to
// itself.
int exclusionDepth = 0;

// The partitions' rows and chart symbols follow the states the computation
// has just set: it sets them itself, without the switching routines that
// draw a switch, so a row would otherwise keep the state it had when the
// branch was drawn (after an alternative is read, the split runs after the
// drawing). The clickable map is recoloured when it may show another state:
// a state changed here, or it differs from the one last shown here (states
// that a score run set and put back directly).
void showPartitionStates(const std::array<int32_t, 3>& index, const std::array<int32_t, 3>& before)
{
    // Kept between calls to remember what was last shown. PartitionStates yields 1 and 2, so the
    // starting value -1 makes the first call count as a change.
    static std::array<int32_t, 3> shown{-1, -1, -1};
    bool mapStale = false;
    for (size_t i = 0; i < index.size(); ++i) {
        const int32_t state = gudtProjects(index[i]).State;
        data::hooks().UpdateVisualStateSpreadSheet(index[i]);
        data::hooks().UpdateVisualStateChart(index[i]);
        if (state != before[i] || state != shown[i]) mapStale = true;
        shown[i] = state;
    }
    // The map is refreshed once, after the loop, instead of once for each partition, and not at
    // all while it is closed.
    if (mapStale && gblnClickMapOpen) data::hooks().UpdateVisualStateClickmap();
}

} // namespace

// Gives the states in the order PK_NL, PK_IJ, WL_IJ from the first levels of branches 1 to 4. At
// most one of them becomes 2. With 10.0, 9.5, 8.0 and 8.2, l2 is below l1 and l3 below l4, so the
// result is 2, 1, 1. Equal l1 and l2 take the second line, equal l3 and l4 count as l3 being high
// enough.
std::array<int32_t, 3> PartitionStates(float l1, float l2, float l3, float l4)
{
    if (l2 < l1) return l3 >= l4 ? std::array<int32_t, 3>{1, 2, 1} : std::array<int32_t, 3>{2, 1, 1};
    return l3 >= l4 ? std::array<int32_t, 3>{1, 1, 2} : std::array<int32_t, 3>{1, 1, 1};
}

// Recomputes the split for branch 0 or 1; other ids have no effect. Branch 1 goes before branch 0
// because it is one of the branches below it: the split at 0 uses the height, the discharge and
// the exclusions that the split at 1 leaves behind.
void SplitTask(int16_t x)
{
    if (x < glngFirstRiverID) return;
    // For this reference the tasks are not derived from the downstream branches, so CalcTaskSplit
    // is skipped. Nothing has computed the downstream results in that case, hence the true passed
    // to RealSchotten.
    if (gstrRefID == kZRV) {
        copyEntry0To1(0);
        copyEntry0To1(1);
        if (x == 0) {
            RealSchotten(1, true);
            RealSchotten(0, true);
        } else if (x == 1) {
            RealSchotten(1, true);
        }
        return;
    }
    if (x == 0) {
        CalcTaskSplit(1);
        CalcTaskSplit(0);
    } else if (x == 1) {
        CalcTaskSplit(1);
    }
}

// Derives the task of branch b from the active tasks of its two downstream branches, stores it as
// entry 0 and then lets RealSchotten work out entry 1 and the exclusions.
void CalcTaskSplit(int16_t b)
{
    if (b > kFirstCombinationID) {
        warnCombination(QStringLiteral("CalcTaskSplit"));
        return;
    }
    std::vector<int16_t> list;
    // SplitFields returns the last index and not the count, so two branches give 1; the trace adds
    // one for that reason. The list must be known to hold two entries before it is indexed below.
    const int16_t n = SplitFields(gudtRivers(b).RIDdown, QStringLiteral(","), list);
    traceLine(QString());
    traceLine(QStringLiteral("'Schotten' berekening voor '") + gudtRivers(b).Name + QStringLiteral("'"));
    trace({QStringLiteral("Het aantal benedenstroomse takken is "), vb::Semicolon, static_cast<int32_t>(n + 1)});
    if (n != 1)
        fatal(tr(QStringLiteral("CalcTaskSplit is aangeroepen met een ongeldig aantal vertakkingen (%1) voor de rivier "
                                "'%2'."),
                 {static_cast<int32_t>(n), gudtRivers(b).Name}));
    const int16_t right = list[0];
    const int16_t left = list[1];

    // RealSchotten is called at the end with computeFirst false, so the downstream results that it
    // reads have to be made here.
    ComputeRiverDataResults(gudtRivers(left).TaskIndex, left);
    ComputeRiverDataResults(gudtRivers(right).TaskIndex, right);
    const float hLeft = activeHeight(left);
    const float hRight = activeHeight(right);
    traceLine(QString());
    traceLine(QStringLiteral("De gevonden takken zijn: "));
    traceLine(QStringLiteral("   links : '") + gudtRivers(left).Name + QStringLiteral("' met actieve taakhoogte ") +
              fmt(hLeft, QStringLiteral("0.000")));
    traceLine(QStringLiteral("   rechts: '") + gudtRivers(right).Name + QStringLiteral("' met actieve taakhoogte ") +
              fmt(hRight, QStringLiteral("0.000")));
    float totalDeltaQ = activeDeltaQ(right) + activeDeltaQ(left);
    traceLine(QString());
    for (int16_t side : {left, right})
        trace({QStringLiteral("DeltaQ berekend uit de tak '") + gudtRivers(side).Name + QStringLiteral("': "), vb::Semicolon,
               activeDeltaQ(side), vb::Semicolon, QStringLiteral(" (taaknummer "), vb::Semicolon,
               static_cast<int32_t>(gudtRivers(side).TaskIndex), vb::Semicolon, QStringLiteral(")")});

    // The higher task height governs. On equal heights the right branch does, and RealSchotten
    // relies on the same rule for ties when it compares tR with tL.
    const bool leftGoverns = hRight < hLeft;
    const int16_t governing = leftGoverns ? left : right;
    const float height = leftGoverns ? hLeft : hRight;

    const QString name = QStringLiteral("berekende doelstelling uit takken '") + gudtRivers(left).Name +
                         QStringLiteral("' en '") + gudtRivers(right).Name + QStringLiteral("'.");
    gudtRivers(b).DataRead = true;
    // The computed task replaces the choice of tasks for this branch by a single entry. The index
    // must be 0 before RealSchotten runs, since that computes the results for the active entry.
    // Entry 1 of the task data is filled there too, but stays outside this list.
    gudtRivers(b).TaskIndex = 0;
    TaskListRecord& list0 = gudtTasks(b);
    list0.LastTaskIndex = 0;
    list0.TaskInitialised = true;
    list0.Description(0) = name;
    list0.Name(0) = name;
    gudtTaskData(b).Task(0).Code = QStringLiteral("Computed");

    gudtTaskData(b).Task(0).Values = GetTaskForDistribution(b, governing, left, right, height, totalDeltaQ);
    // This must follow the call above, which may have lowered totalDeltaQ to the maximum.
    gudtTasks(b).DeltaQ(0) = totalDeltaQ;

    RealSchotten(b, false);
}

// Decides with the resulting levels, not the task heights, which downstream branch governs u. From
// that it sets which branches count for u, fills entry 1 of the task and recomputes the results of
// u. For the ZRV reference it also sets the three partition projects.
void RealSchotten(int16_t u, bool computeFirst)
{
    if (u > kFirstCombinationID) {
        warnCombination(QStringLiteral("RealSchotten"));
        return;
    }
    if (u != 0 && u != 1) {
        message(tr(QStringLiteral("Waarschuwing: RealSchotten aangeroepen met RiverID %1!"), {static_cast<int32_t>(u)}),
                forms::vbExclamation);
        return;
    }
    const QString routine = QStringLiteral("RealSchotten");
    // Each step runs under the common reporter: Retry repeats it, Ignore
    // goes on with the next one, Abort leaves the routine.
    bool go = true;
    auto step = [&](const std::function<void()>& f) {
        if (go) go = shell::runReported(routine, f);
    };

    std::vector<int16_t> list;
    // Starting at -1 means that a split which failed and was ignored is still stopped by the check
    // on n below, before the empty list is indexed.
    int16_t n = -1;
    int16_t left = -1, right = -1;
    float hL = 0, hR = 0, tL = 0, tR = 0, gL = 0, gR = 0;
    float totalDeltaQ = 0;

    step([&] {
        traceLine(QString());
        traceLine(QStringLiteral("'Echte schotten' berekening voor '") + gudtRivers(u).Name + QStringLiteral("'"));
    });
    step([&] { n = SplitFields(gudtRivers(u).RIDdown, QStringLiteral(","), list); });
    if (!go) return;
    if (n != 1)
        fatal(tr(QStringLiteral("RealSchotten is aangeroepen met een ongeldig aantal vertakkingen (%1) voor de rivier "
                                "'%2'."),
                 {static_cast<int32_t>(n), gudtRivers(u).Name}));
    right = list[0];
    left = list[1];
    if (computeFirst) {
        step([&] { ComputeRiverDataResults(gudtRivers(left).TaskIndex, left); });
        step([&] { ComputeRiverDataResults(gudtRivers(right).TaskIndex, right); });
    }
    step([&] {
        // Two pairs are kept side by side: hL and hR are the computed levels, tL and tR the
        // heights of the active tasks. Whether they point to the same governing side decides below
        // if a new task is needed.
        hL = gudtRiverData(left).ResultingTask(0);
        hR = gudtRiverData(right).ResultingTask(0);
        tL = activeHeight(left);
        tR = activeHeight(right);
    });
    if (!go) return;
    // Two pairs of branches are supported: 4 with 3, and 2 with 1. Branch 1 has a split of its
    // own, so its height comes from entry 1, which RealSchotten(1) must have filled earlier.
    // Another pair ends the program.
    if (left == 4 && right == 3) {
        gL = tL;
        gR = tR;
    } else if (left == 2 && right == 1) {
        gL = tL;
        step([&] { gR = gudtTaskData(1).Task(1).Values(0); });
    } else {
        forms::MsgBox(QStringLiteral("Dit kan niet (RealSchotten)"), forms::vbOKOnly, shell::programTitle());
        endProgram();
    }
    step([&] {
        traceLine(QString());
        traceLine(QStringLiteral("De gevonden takken zijn: "));
        traceLine(QStringLiteral("   links : '") + gudtRivers(left).Name + QStringLiteral("' met waterhoogte ") +
                  fmt(hL, QStringLiteral("0.000")));
        traceLine(QStringLiteral("   rechts: '") + gudtRivers(right).Name + QStringLiteral("' met waterhoogte ") +
                  fmt(hR, QStringLiteral("0.000")));
    });
    if (gstrRefID == kZRV) {
        // Stays empty when one of the projects does not exist, and the drawing step is then left
        // out.
        std::optional<std::array<int32_t, 3>> partitions;
        std::array<int32_t, 3> before{};
        step([&] {
            const int32_t pNL = GetProjectIndex(QStringLiteral("SCHOT_PK_NL"));
            const int32_t pIJ = GetProjectIndex(QStringLiteral("SCHOT_PK_IJ"));
            const int32_t pWL = GetProjectIndex(QStringLiteral("SCHOT_WL_IJ"));
            if (pNL < 0 || pIJ < 0 || pWL < 0) {
                message(tr(QStringLiteral("Interne fout: project SCHOT_PK_NL en/of SCHOT_PK_IJ en/of SCHOT_WL_IJ bestaat "
                                          "niet.")),
                        forms::vbOKOnly | forms::vbCritical);
                traceLine(QStringLiteral("Stand 'schot'-projecten:"));
                return;
            }
            const auto states =
                PartitionStates(gudtRiverData(1).ResultingTask(0), gudtRiverData(2).ResultingTask(0),
                                gudtRiverData(3).ResultingTask(0), gudtRiverData(4).ResultingTask(0));
            partitions = std::array<int32_t, 3>{pNL, pIJ, pWL};
            // The old states are saved before the assignments below, because showPartitionStates
            // compares them with the new ones.
            for (size_t i = 0; i < before.size(); ++i) before[i] = gudtProjects((*partitions)[i]).State;
            gudtProjects(pNL).State = states[0];
            gudtProjects(pIJ).State = states[1];
            gudtProjects(pWL).State = states[2];
            traceLine(QStringLiteral("Stand 'schot'-projecten:"));
            trace({QStringLiteral(" PK_NL "), vb::Comma, trueFalse(states[0] == kStateActive)});
            trace({QStringLiteral(" PK_IJ "), vb::Comma, trueFalse(states[1] == kStateActive)});
            trace({QStringLiteral(" WL_IJ "), vb::Comma, trueFalse(states[2] == kStateActive)});
        });
        // Drawing is a step of its own, so a Retry after a drawing error repeats the drawing and
        // does not save the states again as old ones.
        if (partitions) step([&] { showPartitionStates(*partitions, before); });
    }
    step([&] { totalDeltaQ = activeDeltaQ(left) + activeDeltaQ(right); });
    step([&] {
        vb::Array<bool>& use = gudtRiverData(u).BranchIncluded;
        // Clears the exclusions of an earlier run. Without this a branch that governs now could
        // still be left out because it did not govern before.
        for (int i = glngFirstRiverID; i <= lastRiverID(); ++i) use(i) = true;
    });
    step([&] {
        const bool leftGoverns = hR < hL;
        TaskDataRecord& d = gudtTaskData(u);
        if (leftGoverns) {
            ExcludeBranchAndDown(u, right);
            InheritExclusion(u, left);
            // Entry 0 was built for the side with the higher task height. If the levels point to
            // the other side, entry 1 is computed again. With hL 10.4, hR 10.1, tL 10.0 and tR
            // 10.2 the right side governed entry 0 but the left governs now, so gL is used. If
            // both agree, entry 0 is copied.
            if (gstrRefID != kZRV && tR >= tL)
                d.Task(1).Values = GetTaskForDistribution(u, left, left, right, gL, totalDeltaQ);
            else
                d.Task(1).Values = d.Task(0).Values;
        } else {
            // Mirror of the case above, which also takes equal levels. The test tR < tL is the
            // exact opposite of tR >= tL, so a tie in task height counts as right governing, as in
            // CalcTaskSplit.
            ExcludeBranchAndDown(u, left);
            InheritExclusion(u, right);
            if (gstrRefID != kZRV && tR < tL)
                d.Task(1).Values = GetTaskForDistribution(u, right, left, right, gR, totalDeltaQ);
            else
                d.Task(1).Values = d.Task(0).Values;
        }
    });
    // Comes last because the exclusions and entry 1 must be in place before the results of u are
    // computed.
    step([&] { ComputeRiverDataResults(gudtRivers(u).TaskIndex, u); });
}

// Marks branch b and everything downstream of it as not counting for branch a. The recursion
// changes b and keeps a, so all flags end up in the record of a.
void ExcludeBranchAndDown(int16_t a, int16_t b)
{
    if (a > kFirstCombinationID) {
        warnCombination(QStringLiteral("ExcludeBranchAndDown"));
        return;
    }
    gudtRiverData(a).BranchIncluded(b) = false;
    trace({QStringLiteral("Exc: ") + gudtRivers(a).Name + QStringLiteral(" gebruikt proj op ") + gudtRivers(b).Name,
           vb::Comma, trueFalse(false)});
    traceLine(QStringLiteral("   Op tak '") + gudtRivers(a).Name + QStringLiteral("' worden projecten op tak '") +
              gudtRivers(b).Name + QStringLiteral("' niet meegeteld."));
    if (exclusionDepth > walkLimit())
        vb::raise(28, QStringLiteral("ExcludeBranchAndDown"),
                  QStringLiteral("De benedenstroomse takken van tak %1 vormen een kringloop").arg(b));
    // The counter is shared by all calls, so it must go down on the normal path and on the error
    // path alike. If an error left it raised, later calls would reach the limit without a loop in
    // the branches.
    ++exclusionDepth;
    try {
        for (int16_t down : GetDownstreamBranches(b))
            if (down > 0) ExcludeBranchAndDown(a, down);
    } catch (...) {
        --exclusionDepth;
        throw;
    }
    --exclusionDepth;
}

// Passes the exclusions of the governing branch b on to a. If branch 1 governs branch 0 and has
// excluded branch 4, branch 0 excludes 4 and what lies below it too. The flags of b must be up to
// date, which is another reason to handle branch 1 before branch 0.
void InheritExclusion(int16_t a, int16_t b)
{
    if (a > kFirstCombinationID) {
        warnCombination(QStringLiteral("InheritExclusion"));
        return;
    }
    for (int16_t down : GetDownstreamBranches(b)) {
        trace({QStringLiteral("Inh: ") + gudtRivers(a).Name + QStringLiteral(" gebruikt proj op ") + gudtRivers(b).Name,
               vb::Comma, trueFalse(gudtRiverData(a).BranchIncluded(b))});
        if (down > 0 && !gudtRiverData(b).BranchIncluded(down)) ExcludeBranchAndDown(a, down);
    }
}
