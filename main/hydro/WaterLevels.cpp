// The water levels an alternative leaves along one branch.
#include "main/data/DataHooks.h"
#include "main/data/ScenarioData.h"
#include "main/hydro/Hydro.h"
#include "main/hydro/HydroCommon.h"
#include "main/shell/ErrorReporter.h"

#include "vb/Conversion.h"

using namespace hydro;

// Works in place on ResultingTask of branch r: copies the task values, subtracts the room of the
// options switched on, then the effects of the active projects, and finally sums the positive
// remainder into ResultArea. The steps build on one another, so their order matters.
void ComputeRiverDataResults(int16_t t, int16_t r)
{
    if (r > kFirstCombinationID) {
        warnCombination(QStringLiteral("ComputeRiverDataResults"));
        return;
    }
    data::hooks().SetStatus(tr(QStringLiteral("Berekenen waterstanden")));

    // The project being handled: 0 before the project loop, one past the
    // last project after it (the index message depends on it).
    int32_t p = 0;
    // Captures p by reference, so the handler sees the project being handled when the error
    // occurs. A subscript error ends the program after a message; for other errors the user's
    // answer decides.
    const data::ErrorPolicy policy = [&p](const vb::Error& e) {
        if (e.number() == vb::err::SubscriptOutOfRange) {
            const bool inBounds = gudtProjects.isDimensioned() && p >= gudtProjects.LBound() && p <= gudtProjects.UBound();
            if (inBounds && gudtProjects(p).RiverID > kFirstCombinationID)
                message(tr(QStringLiteral("Fout in procedure ComputeRiverDataResults. De meest waarschijnlijke oorzaak is "
                                          "het toekennen van projecten aan 'verzameltakken' in de database.")),
                        forms::vbOKOnly | forms::vbCritical);
            else
                message(tr(QStringLiteral("Fout in procedure ComputeRiverDataResults. De meest waarschijnlijke oorzaak is "
                                          "het ontbreken van gegevens voor referentie '%1'."),
                           {gstrRefID}),
                        forms::vbOKOnly | forms::vbCritical);
            endProgram();
        }
        switch (ReportError(e, QStringLiteral("ComputeRiverDataResults"))) {
        case forms::vbRetry: return data::OnError::Retry;
        case forms::vbIgnore: return data::OnError::Ignore;
        default: return data::OnError::Leave;
        }
    };

    try {
        // If the user ignores a failure to read LastIndex, n stays -1 and the loops over k below
        // do nothing.
        int16_t n = -1;
        int16_t s = t;
        data::runStep(policy, [&] { n = gudtRiverData(r).LastIndex; });
        // Branches 0 and 1 accept only t = 0 and then read task 1: a call with (0, 1) copies
        // Task(1), while (0, 2) copies Task(0).
        if (r == 0 || r == 1) {
            if (t != 0) fatal(tr(QStringLiteral("ComputeRiverDataResults aangeroepen met ongeldige taak!")));
            s = 1;
        }
        RiverDataRecord* river = nullptr;
        data::runStep(policy, [&] { river = &gudtRiverData(r); });
        // The pointer is still null when the previous step failed and was ignored; there is then
        // no record to write to.
        if (!river) return;
        vb::Array<float>& result = river->ResultingTask;

        data::runStep(policy, [&] {
            const vb::Array<float>& values = gudtTaskData(r).Task(s).Values;
            for (int k = 0; k <= n; ++k) result(k) = values(k);
        });
        // Flag j belongs to Korvelin[j]. The options add up: with flags 0 and 2 set, both rooms
        // are subtracted.
        for (int j = 0; j <= 2; ++j) {
            if (!gblnOptionFlags[static_cast<std::size_t>(j)]) continue;
            data::runStep(policy, [&] {
                const vb::Array<float>& room = river->Korvelin[static_cast<std::size_t>(j)];
                for (int k = 0; k <= n; ++k) result(k) = result(k) - room(k);
            });
        }

        // An undimensioned project array gives -1, so the loop is skipped without asking for a
        // bound.
        const int32_t last = gudtProjects.isDimensioned() ? gudtProjects.UBound() : -1;
        const bool ivb = isIVBBranch(r);
        // Uses the outer p on purpose: a new loop variable would leave the error handler looking
        // at project 0.
        for (p = 0; p <= last; ++p) {
            data::runStep(policy, [&] {
                const ProjectRecord& project = gudtProjects(p);
                // Returns from the lambda only, so the loop goes on with the next project.
                if (project.State != kStateActive) return;
                // Effects are loaded on first use, ahead of the two checks below, so an active
                // project gets loaded even if it leaves this branch alone.
                if (!gudtProjectEffects(p).Loaded) GetProjectData(p, project.Code);
                if (n < 0) return;
                const int16_t b = project.RiverID;
                if (!river->BranchIncluded(b)) return;
                const vb::Array<float>& effect = gudtProjectEffects(p).Branches(r).Values;
                // Outside the IVB branches a type 15 effect is scaled by two factors. With 0.5 and
                // 0.4, an effect of 0.10 lowers the level by 0.02; on an IVB branch it counts in
                // full.
                if (project.Type == 15 && !ivb) {
                    const double f = static_cast<double>(project.RetentionFactor) *
                                     static_cast<double>(river->DistributionFactor(b));
                    for (int k = 0; k <= n; ++k)
                        result(k) = static_cast<float>(vb::checkFinite(
                            static_cast<double>(result(k)) - f * static_cast<double>(effect(k))));
                } else {
                    for (int k = 0; k <= n; ++k) result(k) = result(k) - effect(k);
                }
            });
        }

        data::runStep(policy, [&] {
            double area = 0.0;
            // Points at or below zero add nothing and do not offset others: 0.2, -0.1 and 0.3 give
            // 100 + 150 = 250.
            for (int k = 0; k <= n; ++k)
                if (result(k) > 0.0f) area += static_cast<double>(result(k)) * 500.0;
            gudtRivers(r).ResultArea = area;
        });
    } catch (const data::LeaveRoutine&) {
    }
}
