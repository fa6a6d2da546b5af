// The task discharge of a branch and the discharges at its two ends.
#include "main/data/ScenarioData.h"
#include "main/hydro/Hydro.h"
#include "main/hydro/HydroCommon.h"

#include "vb/Conversion.h"

using namespace hydro;
using vb::Variant;

namespace {

// The extra discharge of the branch's current task; a branch without tasks
// first gets them (split, IVB task or the task lists read again).
double taskExtraDischarge(int16_t b)
{
    // The task index is read at the moment of the call, because the loading steps below may change
    // it: IVBmainTaskNew, for example, sets it to 0.
    auto current = [b] { return static_cast<double>(gudtTasks(b).DeltaQ(gudtRivers(b).TaskIndex)); };
    if (gudtTasks(b).TaskInitialised) return current();
    // Branches 0 and 1 get their task from the split. The IVB branches get theirs from the matrix,
    // which reads the chosen tasks of branches 2 and 4.
    if (b < 2 || isIVBBranch(b)) {
        if (b < 2)
            SplitTask(b);
        else
            IVBmainTaskNew();
        // The flag is tested again because IVBmainTaskNew can return without setting a task, as it
        // does when glngFirstRiverID is above 4.
        if (gudtTasks(b).TaskInitialised) return current();
        message(tr(QStringLiteral("De taak voor rivier '%1' is nog steeds niet ge\u00efnitialiseerd in QTaskUpward()!"),
                   {gudtRivers(b).Name}),
                forms::vbOKOnly | forms::vbCritical);
        return 0.0;
    }
    GetTaskInfo(gstrRefID);
    if (gudtTasks(b).TaskInitialised) return current();
    // A branch without a name gives 0 without a message.
    if (!gudtRivers(b).Name.isEmpty())
        message(tr(QStringLiteral("De taak voor rivier '%1' is niet ge\u00efnitialiseerd in QTaskUpward()!"),
                   {gudtRivers(b).Name}),
                forms::vbOKOnly | forms::vbCritical);
    return 0.0;
}

} // namespace

// Adds the extra discharge of the chosen task to NormFlow. A combination branch gives -9999 and a
// runtime error gives 0, both after a message.
double QTaskUpward(int16_t b)
{
    if (b > kFirstCombinationID) {
        warnCombination(QStringLiteral("QTaskUpward"));
        return -9999.0;
    }
    try {
        const double q = static_cast<double>(gudtRivers(b).NormFlow);
        return q + taskExtraDischarge(b);
    } catch (const vb::Error& e) {
        message(tr(QStringLiteral("Fout %1 (%2) bij het opzoeken van de bovenstroomse doelstelling op tak %3."),
                   {Variant(e.number()), e.description(), Variant(static_cast<int32_t>(b)).toString()}),
                forms::vbOKOnly | forms::vbCritical);
        return 0.0;
    }
}

// A branch has one task discharge for both ends; only the value for a combination branch differs,
// -1 here.
double QTaskDownward(int16_t b)
{
    if (b > kFirstCombinationID) {
        warnCombination(QStringLiteral("QTaskDownward"));
        return -1.0;
    }
    return QTaskUpward(b);
}

// Walks upstream from the start of b until a branch with a retention project is found, and scales
// that project's peak to b.
double QUpward(int16_t b)
{
    if (b > kFirstCombinationID) {
        warnCombination(QStringLiteral("QUpward"));
        return -9999.0;
    }
    try {
        int16_t u = b;
        const float k = gudtRivers(b).BeginKm;
        for (int steps = 0;; ++steps) {
            const int32_t p = GetUpstreamProject(u, k);
            if (p >= 0) {
                if (u == b) {
                    const double q = QPiek(p, false);
                    message(tr(QStringLiteral("Inconsistentie in QUpward(): tak is gelijk!")),
                            forms::vbOKOnly | forms::vbCritical);
                    return q;
                }
                // The peak is shared in the ratio of the task discharges: 6000 on b, 16000 on u
                // and a peak of 15000 give 0.375 * 15000 = 5625. A zero task on u raises error 11,
                // which the handler below turns into 0.
                return vb::Div(QTaskUpward(b), QTaskDownward(u)) * QPiek(p, false);
            }
            const QString up = gudtRivers(u).RIDup;
            // A comma, or a chain that never reaches a top, cannot be walked.
            if (up.contains(QLatin1Char(',')) || steps > walkLimit()) {
                message(tr(QStringLiteral("Ongeldige takken bovenstrooms: '%1' in aanroep QUpward()"), {up}),
                        forms::vbOKOnly | forms::vbCritical);
                return 0.0;
            }
            u = riverIdFromText(up);
            // A negative id means the top was passed without finding a project, so a task
            // discharge is used: branch 8 its own, branches from 10 up that of 10, the others that
            // of 0.
            if (u < 0) return QTaskUpward(b == 8 ? 8 : (b >= 10 ? 10 : 0));
        }
    } catch (const vb::Error& e) {
        message(tr(QStringLiteral("Fout %1 (%2) bij het opzoeken van het bovenstroomse debiet op tak %3."),
                   {Variant(e.number()), e.description(), Variant(static_cast<int32_t>(b)).toString()}),
                forms::vbOKOnly | forms::vbCritical);
        return 0.0;
    }
}

// Without a project above the end of b the task discharge applies. There is no handler here, so
// runtime errors reach the caller.
double QDownward(int16_t b)
{
    if (b > kFirstCombinationID) {
        warnCombination(QStringLiteral("QDownward"));
        return -1.0;
    }
    const int32_t p = GetUpstreamProject(b, gudtRivers(b).EndKm);
    return p < 0 ? QTaskDownward(b) : QPiek(p, false);
}
