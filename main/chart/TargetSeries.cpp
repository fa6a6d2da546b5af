// The target and alternative series after the set-up: new target levels
// when an option changes them, the alternative's levels after every
// recomputation, another active target, and the legend's target entries.
#include "main/chart/ChartCommon.h"

#include "main/data/Records.h"
#include "main/hydro/Hydro.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/Text.h"

#include "forms/Application.h"
#include "forms/Prompts.h"
#include "vb/Conversion.h"
#include "vb/Steps.h"

using namespace chart;

// Rewrites only the y values; the points must already stand in the order InitGraph laid them.
// Series t holds target t, and the members of a combination branch follow one another inside the
// same series. A drawn value is the stored target, less the switched-on Korvelin terms, plus the
// row's Level when menu item 8 is unchecked.
void RePlotTasks(int16_t RiverID)
{
    const QString R = QStringLiteral("RePlotTasks");
    trace(QStringLiteral("RePlotTasks(") + traceNumber(RiverID) + QStringLiteral(")"));
    if (!chartOrNull()) return;
    forms::Chart& c = objChart();
    std::vector<int16_t> members;
    VK_CHART_STEP(R, members = BranchMembers(RiverID));
    // Point number of the current member's first row. LastIndex is inclusive: a member with
    // LastIndex 4 fills points 0 to 4, and the next one starts at 5.
    int start = 0;
    for (int16_t b : members) {
        const RiverDataRecord& rd = gudtRiverData(b);
        const int last = start + rd.LastIndex;
        for (int t = 0; t <= gudtTasks(b).LastTaskIndex; ++t) {
            VK_CHART_STEP(R, {
                for (int p = start; p <= last; ++p) {
                    const int r = p - start;
                    float v = gudtTaskData(b).Task(t).Values(r);
                    // The three option flags work independently, so with two of them set both
                    // terms are subtracted.
                    for (int k = 0; k < 3; ++k)
                        if (gblnOptionFlags[static_cast<std::size_t>(k)]) v -= rd.Korvelin[static_cast<std::size_t>(k)](r);
                    // With item 8 unchecked the axis shows absolute levels: a target of -0.2 on a
                    // Level of 10.5 is drawn at 10.3.
                    if (!graphOption(8)) v += rd.Level(r);
                    c.Series(t).setYValue(p, v);
                }
            });
        }
        start = last + 1;
    }
}

// Copies ResultingTask into the alternative's points and then sets the left axis. It computes no
// results itself, so the recomputation has to run first; otherwise the old levels are drawn again.
void UpdateAlternativeSeries(int16_t RiverID)
{
    forms::Chart* c = chartOrNull();
    if (!c) return;
    // The automatic range starts at -1 to 0 and can only grow. Levels between -0.4 and 0.3
    // therefore give -1 to 0.3 before rounding.
    float minimum = -1.0f, maximum = 0.0f;
    int start = 0;
    forms::ChartSeries& alt = c->Series(glngAltSeries);
    for (int16_t b : BranchMembers(RiverID)) {
        const RiverDataRecord& rd = gudtRiverData(b);
        const int last = start + rd.LastIndex;
        for (int p = start; p <= last; ++p) {
            const int r = p - start;
            double level = rd.ResultingTask(r);
            if (!graphOption(8)) level += rd.Level(r);
            alt.setYValue(p, level);
            // The chart point keeps the double; the range is gathered in single precision because
            // RoundAxisRange takes float references.
            const float rounded = static_cast<float>(level);
            if (rounded < minimum) minimum = rounded;
            if (rounded > maximum) maximum = rounded;
        }
        start = last + 1;
    }
    forms::ChartAxis& left = c->LeftAxis();
    if (gblnFixedLeftAxis) {
        // Opening the axis wide first keeps the minimum below the maximum at every step. Going
        // from -3..4 straight to 10..12 would put the new minimum 10 above the old maximum 4.
        left.setMinimum(-9999.9);
        left.setMaximum(9999.9);
        left.setMinimum(gsngLeftAxisMin);
        left.setMaximum(gsngLeftAxisMax);
    } else {
        // Changes both bounds in place, so it has to come before they are handed to the axis.
        RoundAxisRange(minimum, maximum);
        left.setMinimum(-9999.9);
        left.setMaximum(9999.9);
        left.setMinimum(minimum);
        left.setMaximum(maximum);
    }
}

// Makes another target the active one. The order of the steps matters: TaskIndex is stored before
// the steps that read it, such as the trace and SetTaskLegend, and before the recomputation that
// redraws the alternative.
void TaskChange(int16_t RiverID, int16_t TaskIndex)
{
    trace(QStringLiteral("TaskChange(") + traceNumber(RiverID) + QStringLiteral(",") + traceNumber(TaskIndex) +
          QStringLiteral(")"));
    const QString title = forms::App().Title();
    // Returns before the chart or the data change, because the steps below work on the record of
    // one single branch.
    if (RiverID > 1000) {
        forms::MsgBox(LangFormat(TranslateStr(QStringLiteral("Waarschuwing: %1 aangeroepen met RiverID>1000 !")),
                                 {QStringLiteral("TaskChange")}),
                      forms::vbExclamation, title);
        return;
    }
    // The routine's own handler: Abort leaves, Retry repeats the step,
    // Ignore goes on.
    const auto onError = [&](const vb::Error& e, int) {
        // The second button of this box is Retry, so that is the default. An answer other than
        // Abort or Retry counts as Ignore.
        const int32_t answer =
            forms::MsgBox(LangFormat(TranslateStr(QStringLiteral("Fout %1 (%2) in routine %3.")),
                                     {vb::Variant(e.number()), e.description(), QStringLiteral("TaskChange")}),
                          forms::vbCritical | forms::vbAbortRetryIgnore | forms::vbDefaultButton2, title);
        return answer == forms::vbAbort ? vb::StepAnswer::Abort
               : answer == forms::vbRetry ? vb::StepAnswer::Retry
                                          : vb::StepAnswer::Ignore;
    };
    // Each lambda is one unit for Retry: a repeated step begins again at its first statement, not
    // at the one that failed.
    const std::function<void()> steps[] = {
        [&] {
            forms::Chart* c = chartOrNull();
            if (!c) return;
            // Every target is first dotted and stripped of its point symbols, so the previously
            // active one need not be known. Without a chart only this step ends early; the data
            // steps below still run.
            for (int32_t s = 0; s < glngAltSeries; ++s) {
                c->Series(s).setLinePenStyle(forms::chartPenDot);
                c->Series(s).setPointerVisible(false);
            }
            c->Series(TaskIndex).setLinePenStyle(forms::chartPenSolid);
            c->Series(TaskIndex).setPointerVisible(true);
        },
        [&] { gudtRivers(RiverID).TaskIndex = TaskIndex; },
        [&] { CopyTaskFrom(RiverID); },
        [&] {
            trace(QStringLiteral("TaskChange"));
            trace(QStringLiteral("   Task for ") + gudtRivers(RiverID).Name + QStringLiteral(" now is ") +
                  traceNumber(TaskIndex));
            trace(QStringLiteral("   with Q bov ") + vb::Format(vb::Variant(QTaskUpward(RiverID)), QStringLiteral("0.0")));
        },
        [&] {
            if (glngFirstRiverID < 1) SplitTask(0);
        },
        [&] {
            for (int p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p)
                if (gudtProjects(p).Type == 15) gudtProjects(p).RetentionFactor = static_cast<float>(fReduc(p));
        },
        [&] { IVBmainTaskNew(); },
        [&] { ComputeIVBDetention2(); },
        [&] { ResetDistributionFactor(); },
        [&] { chartLink().RecalcAlt(RiverID); },
        [&] { SetTaskLegend(); },
        [&] { chartLink().SetItemsLanguage(); },
    };
    // Abort leaves the remaining steps undone, while values that earlier steps stored stay as they
    // are.
    for (const auto& step : steps)
        if (vb::runStep(step, onError) == vb::StepResult::Aborted) return;
}

// With four targets and target 2 active the result is 2 and 0; with target 0 active it is 0 and 1.
// A single active target leaves other at -1.
chart::LegendTargets chart::legendTargets()
{
    // A combination branch takes the active target of the last single branch.
    int b = gintCurrentRiver;
    if (b > gudtRivers.UBound()) b = gudtRivers.UBound();
    const int a = gudtRivers(b).TaskIndex;
    LegendTargets targets;
    // A TaskIndex outside the target series leaves active at -1; the loop below can then still
    // list series 0.
    if (a >= 0 && a < glngAltSeries) targets.active = a;
    for (int32_t s = 0; s < glngAltSeries && targets.other < 0; ++s)
        if (s != a) targets.other = s;
    return targets;
}

// The flag is written for each target series, so the entry of a formerly active target disappears
// as the new one appears. The alternative and the series above it lie outside the loop and keep
// their flags.
void SetTaskLegend()
{
    forms::Chart* c = chartOrNull();
    if (!c) return;
    const LegendTargets listed = legendTargets();
    for (int32_t s = 0; s < glngAltSeries; ++s) c->Series(s).setShowInLegend(s == listed.active || s == listed.other);
}
