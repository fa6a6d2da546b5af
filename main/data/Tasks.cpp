// Task lists and task values per branch, and the reader of all hydraulic data.
#include "main/data/DataCommon.h"
#include "main/data/DataHooks.h"
#include "main/data/ScenarioData.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/Shutdown.h"

#include "dao/Dao.h"
#include "forms/Application.h"
#include "forms/Prompts.h"
#include "vb/Conversion.h"

#include <cmath>

using namespace data;
using vb::Variant;

namespace {

// The handler of the task routines: the common error text with Abort, Retry
// and Ignore; `ignoreLeaves` makes Ignore leave the routine as Abort does.
ErrorPolicy taskPolicy(const QString& routine, bool ignoreLeaves)
{
    // The routine name is captured by value because the policy is kept and used after this
    // function has returned, when the caller's temporary string is gone.
    return [routine, ignoreLeaves](const vb::Error& e) {
        const int32_t answer =
            message(tr(QStringLiteral("Fout %1 (%2) in routine %3."), {Variant(e.number()), e.description(), routine}),
                    forms::vbAbortRetryIgnore | forms::vbCritical);
        if (answer == forms::vbRetry) return OnError::Retry;
        if (answer == forms::vbIgnore && !ignoreLeaves) return OnError::Ignore;
        // Reached on Abort, and on Ignore when ignoreLeaves is set. The callers catch the
        // resulting LeaveRoutine and return quietly, as the user has already seen the message.
        return OnError::Leave;
    };
}

} // namespace

// Fills gudtTasks with the complete (not partial) tasks of each branch for one reference. The
// branch list must have been read before, since it gives the range of IDs. There is no error
// handling here, so a database error goes to the caller. Tasks are ordered by rising DeltaQ, with
// rowid deciding between equal values, so a task's index follows from that order and the other
// task routines use the same index.
void GetTaskInfo(const QString& strRefID)
{
    traceLine(QStringLiteral("GetTaskInfo(") + strRefID + QLatin1Char(')'));
    const int16_t last = lastRiverID();
    gudtTasks.ReDim(glngFirstRiverID, last);
    for (int32_t i = glngFirstRiverID; i <= last; ++i) {
        TaskListRecord& t = gudtTasks(i);
        t.TaskInitialised = false;
        auto rs = gdbReference->OpenRecordset(
            QStringLiteral("SELECT * FROM \"TaakStellingen\" WHERE \"RiverID\" = ? AND \"RefID\" = ? "
                           "AND NOT \"Partial task\" ORDER BY \"DeltaQ\" ASC, rowid"),
            dao::dbOpenSnapshot, {Variant(i), Variant(strRefID)});
        const int n = rs->RecordCount();
        if (n < 1) {
            // A branch without tasks still gets one element holding the placeholder, so index 0
            // can be read. TaskInitialised and LastTaskIndex tell that it is not a real task.
            t.Code.ReDim(0, 0);
            t.Name.ReDim(0, 0);
            t.Description.ReDim(0, 0);
            t.DeltaQ.ReDim(0, 0);
            t.TaskArea.ReDim(0, 0);
            t.Code(0) = t.Name(0) = t.Description(0) = kTaskPlaceholder;
        } else {
            t.Code.ReDim(0, n - 1);
            t.Name.ReDim(0, n - 1);
            t.Description.ReDim(0, n - 1);
            t.DeltaQ.ReDim(0, n - 1);
            t.TaskArea.ReDim(0, n - 1);
            for (int j = 0; !rs->IsEOF(); ++j, rs->MoveNext()) {
                t.Code(j) = rs->Value(QStringLiteral("Code")).toString();
                t.Name(j) = rs->Value(QStringLiteral("Name")).toString();
                t.Description(j) = rs->Value(QStringLiteral("Description")).toString();
                t.DeltaQ(j) = rs->Value(QStringLiteral("DeltaQ")).toSingle();
                t.TaskArea(j) = rs->Value(QStringLiteral("TaskArea")).toDouble();
            }
            t.TaskInitialised = true;
        }
        // Three tasks give 2 and none gives -1; the routines below test for a negative value to
        // recognise a branch without tasks.
        t.LastTaskIndex = static_cast<int16_t>(n - 1);
    }
}

// Makes room in gudtTaskData for a value per task and per point of every branch. It takes the
// sizes from gudtTasks and gudtRiverData, so both must be filled for the current reference. The
// whole allocation is one step: Retry starts again from the first ReDim, and Ignore leaves the
// routine just as Abort does, so no branch is skipped while later ones go on.
void DimensionTaskArrays()
{
    const ErrorPolicy policy = taskPolicy(QStringLiteral("DimensionTaskArrays()"), true);
    try {
        runStep(policy, [] {
            const int16_t last = lastRiverID();
            gudtTaskData.ReDim(glngFirstRiverID, last);
            for (int32_t i = glngFirstRiverID; i <= last; ++i) {
                const int p = gudtRiverData(i).LastIndex;
                const TaskListRecord& list = gudtTasks(i);
                const int t = list.LastTaskIndex;
                TaskDataRecord& d = gudtTaskData(i);
                // Tasks on a branch without points cannot be given values.
                if (t >= 0 && p < 0) vb::raise(vb::err::SubscriptOutOfRange);
                // Only for branches 0 and 1 with exactly one task. The second slot is marked as to
                // be computed, but LastTaskIndex stays 0, so a loop up to that index does not
                // reach it.
                if (t == 0 && (i == 0 || i == 1)) {
                    // Room for the computed task beside the branch's own.
                    d.Task.ReDim(0, 1);
                    d.Task(1).Code = kToBeComputed;
                    d.Task(0).Values.ReDim(0, p);
                    d.Task(1).Values.ReDim(0, p);
                    d.LastTaskIndex = 0;
                    d.Task(0).Code = list.Code(0);
                } else if (t >= 0) {
                    d.LastTaskIndex = static_cast<int16_t>(t);
                    d.Task.ReDim(0, t);
                    for (int j = 0; j <= t; ++j) {
                        d.Task(j).Values.ReDim(0, p);
                        d.Task(j).Code = list.Code(j);
                    }
                } else {
                    // Without tasks both slots are marked as to be computed and LastTaskIndex is
                    // -1. Their values get bounds only when the branch has points; with p = -1
                    // they stay without.
                    d.Task.ReDim(0, 1);
                    d.LastTaskIndex = -1;
                    d.Task(0).Code = d.Task(1).Code = kToBeComputed;
                    if (p >= 0) {
                        d.Task(0).Values.ReDim(0, p);
                        d.Task(1).Values.ReDim(0, p);
                    }
                }
            }
        });
    } catch (const LeaveRoutine&) {
    }
}

// Reads the values of every task into gudtTaskData, pairing database rows with the branch's points
// by position: row k belongs to point k. This works only when the query returns the rows in the
// order of the points, which is why km code and km are compared for each row. With blnDimension
// false the existing arrays are filled again, so they must already have the right bounds.
void GetTaskData(bool blnDimension)
{
    trace({QStringLiteral("GetTaskData("), vb::Semicolon, blnDimension ? QStringLiteral("True") : QStringLiteral("False"),
           vb::Semicolon, QStringLiteral(")")});
    if (blnDimension) DimensionTaskArrays();
    const ErrorPolicy policy = taskPolicy(QStringLiteral("GetTaskData()"), false);
    try {
        const int16_t last = lastRiverID();
        for (int32_t i = glngFirstRiverID; i <= last; ++i) {
            int16_t counted = 0;
            const int p = gudtRiverData(i).LastIndex;
            const TaskListRecord& list = gudtTasks(i);
            if (list.LastTaskIndex < 0) {
                // Marks a branch without tasks, as distinct from 0, which means that there are
                // tasks but none could be counted.
                gudtRivers(i).TaskCount = -1;
                continue;
            }
            const RiverDataRecord& river = gudtRiverData(i);
            for (int j = 0; j <= list.LastTaskIndex; ++j) {
                const QString code = list.Code(j);
                dao::RecordsetPtr rs;
                runStep(policy, [&] {
                    rs = gdbReference->OpenRecordset(
                        QStringLiteral("SELECT * FROM \"TaakstellingenData\" WHERE \"Code\" = ? "
                                       "ORDER BY \"KmCode\" DESC, \"RivKm\" ASC, rowid"),
                        dao::dbOpenSnapshot, {Variant(code)});
                });
                // Still null when the query failed and the user chose Ignore; the task is then
                // passed over and not counted.
                if (!rs) continue;
                if (rs->RecordCount() == 0) {
                    message(tr(QStringLiteral("Geen resultaten aanwezig voor doelstelling %1 voor tak %2."),
                               {code, gudtRivers(i).Name}),
                            forms::vbOKOnly | forms::vbCritical);
                    continue;
                }
                int k = -1;
                // The test on k keeps the index within Values(0..p), and also ends the loop when a
                // failing MoveNext is ignored. The steps inside are separate, so Retry or Ignore
                // concerns just the one that failed.
                while (!rs->IsEOF() && k < p) {
                    ++k;
                    // A different km code is only reported; the value of the row is stored all the
                    // same.
                    runStep(policy, [&] {
                        const QString rowCode = rs->Value(QStringLiteral("KmCode")).toString();
                        if (river.KmCode(k) != rowCode)
                            message(tr(QStringLiteral("Doelstelling %1 heeft op punt %2 een niet overeenkomende km code "
                                                      "(%3 <> %4)"),
                                       {code, Variant(k), river.KmCode(k), rowCode}),
                                    forms::vbOKOnly | forms::vbCritical);
                    });
                    runStep(policy, [&] {
                        const double rowKm = vb::CDbl(rs->Value(QStringLiteral("RivKm")));
                        // The tolerance lets rounding differences pass: 12.345 against 12.34505 is
                        // accepted, 12.345 against 12.347 asks the user. No ends the program, and
                        // Yes goes on to store the value at this point.
                        if (std::fabs(river.RivKm(k) - rowKm) > 0.0001) {
                            const int32_t answer = message(
                                tr(QStringLiteral("Doelstelling %1 heeft op punt %2 een niet overeenkomende km (%3 <> %4). "
                                                  "Doorgaan?"),
                                   {code, Variant(k), vb::Format(Variant(river.RivKm(k)), QStringLiteral("0.000")),
                                    vb::Format(Variant(rowKm), QStringLiteral("0.000"))}),
                                forms::vbYesNo | forms::vbCritical);
                            if (answer == forms::vbNo) EndApplication(false);
                        }
                    });
                    runStep(policy, [&] {
                        gudtTaskData(i).Task(j).Values(k) = vb::CSng(rs->Value(QStringLiteral("Value")));
                    });
                    runStep(policy, [&] { rs->MoveNext(); });
                }
                // k is the index of the last point that got a row. With five points (p = 4) and
                // three rows it stops at 2 and the message follows; the task is counted
                // nevertheless.
                if (k != p)
                    message(tr(QStringLiteral("Het aantal datapunten voor taak %1 in tak %2 komt niet overeen met het "
                                              "aantal datapunten voor de betreffende rivier!"),
                               {code, gudtRivers(i).Name}),
                            forms::vbOKOnly | forms::vbCritical);
                ++counted;
            }
            gudtRivers(i).TaskCount = counted;
        }
    } catch (const LeaveRoutine&) {
    }
}

// Reads all hydraulic data of the current reference in order of dependence: the branches, their
// points, the trajects, the task lists and then the task values, which need both the points and
// the lists. The largest extra discharge comes last.
void ReadGlobalHydraulicData()
{
    traceLine(QStringLiteral("ReadGlobalHydraulicData()"));
    forms::BusyPointer busy;
    const QString routine = QStringLiteral("ReadGlobalHydraulicData()");
    // Each step: on Retry it runs again, on Ignore the next one follows, on
    // Abort the routine returns with what was read so far.
    bool go = true;
    auto run = [&](const std::function<void()>& f) {
        if (!go) return;
        bool aborted = false;
        // The left side runs first, so aborted is already set when it is tested. After Ignore go
        // stays true; only Abort turns it false, and every later call of run then returns at once.
        go = runStep(
                 [&](const vb::Error& e) {
                     switch (ReportError(e, routine)) {
                     case forms::vbRetry: return OnError::Retry;
                     case forms::vbIgnore: return OnError::Ignore;
                     // Abort is passed on as Ignore with the flag set, so that runStep returns
                     // here and no LeaveRoutine has to be caught in this routine.
                     default: aborted = true; return OnError::Ignore;
                     }
                 },
                 f) || !aborted;
    };
    if (gblnMainLoaded) run([] { hooks().SetCaption(); });
    run([] {
        hooks().SetStatus(tr(QStringLiteral("Inlezen gegevens van rivieren")));
        GetRiverInfo(gstrRefID);
    });
    if (go) {
        int16_t last = -1;
        run([&] { last = lastRiverID(); });
        // Each branch is a step of its own, so ignoring an error in one branch still lets the next
        // be read.
        for (int32_t id = glngFirstRiverID; go && id <= last; ++id) run([&] { GetRiverData(static_cast<int16_t>(id)); });
    }
    run([] {
        hooks().SetStatus(tr(QStringLiteral("Inlezen gegevens van trajecten")));
        GetTrajects();
    });
    run([] {
        hooks().SetStatus(tr(QStringLiteral("Inlezen gegevens van doelstellingen")));
        GetTaskInfo(gstrRefID);
    });
    // The arrays are dimensioned anew because the lists may have changed in size. An Abort
    // answered within its own steps leaves only GetTaskData; the query below still runs.
    run([] { GetTaskData(true); });
    run([] {
        auto rs = gdbReference->OpenRecordset(
            QStringLiteral("SELECT MAX(\"DeltaQ\") FROM \"TaakStellingen\" WHERE \"RefID\" = ? AND \"RiverID\" = ?"),
            dao::dbOpenSnapshot, {Variant(gstrRefID), Variant(glngFirstRiverID)});
        // MAX without grouping returns one row even when nothing matches, with a null in it, so it
        // is the null test that finds a missing maximum. Partial tasks count here, unlike in
        // GetTaskInfo, and only the first branch is looked at.
        if (!rs->IsEOF() && !rs->Value(0).isNull()) {
            gsngMaxDeltaQ = vb::CSng(rs->Value(0));
        } else {
            message(tr(QStringLiteral("Fout bij lezen uit database: kon geen maximum extra debiet voor '%1' vinden."),
                       {gudtRivers(glngFirstRiverID).Name}),
                    forms::vbOKOnly | forms::vbCritical);
            // The fallback, set after the message, so that gsngMaxDeltaQ does not keep the value
            // of an earlier reference.
            gsngMaxDeltaQ = 3000.0f;
        }
    });
    if (go) traceLine(QStringLiteral("Einde routine ReadGlobalHydraulicData()"));
}
