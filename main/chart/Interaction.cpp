// The chart's mouse: a press on a measure symbol switches the measure (a
// grouped one through the group dialog), the pointer names the measure under
// it in the status bar, and the split bar may be dragged over the chart.
#include "main/chart/ChartCommon.h"

#include "main/data/Records.h"
#include "main/data/ScenarioData.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/SmallRoutines.h"
#include "main/shell/Text.h"

#include "forms/Placement.h"
#include "forms/Screen.h"

#include <cmath>

using namespace chart;

// A press is tested against the measure rows one after the other until
// ChangeProjectFromSeriesPoint() reports a hit. That method finds the symbol, switches the measure
// directly or through the group dialog, and then has the alternative recalculated and the
// spreadsheet refreshed. Pointer moves only look up a text and pass it to two panels, and a drag
// only passes positions on to the chart link. connectChartEvents() ties the three handlers to a
// chart, which has to happen before any of them can run.
void objChart_OnMouseDown(int32_t Button, int32_t Shift, int32_t X, int32_t Y)
{
    (void)Button;
    (void)Shift;
    trace(QStringLiteral("objChart_OnMouseDown()"));
    const std::array<int32_t, 7> rows = ProjectRowSeries();
    bool found = false;
    // Row n owns the band from 0.05n to 0.05(n + 1) on its axis, so n = 2 covers 0.10 to 0.15. The
    // first negative series index ends the search, so the rows after it are not tested either.
    for (std::size_t n = 0; n < rows.size() && !found && rows[n] >= 0; ++n)
        ChangeProjectFromSeriesPoint(rows[n], X, Y, 0.05f * static_cast<float>(n), 0.05f * static_cast<float>(n + 1),
                                     found);
    trace(QStringLiteral("End objChart_OnMouseDown()"));
}

void ChangeProjectFromSeriesPoint(int32_t Series, int32_t X, int32_t Y, float Low, float High, bool& Found)
{
    const QString R = QStringLiteral("ChangeProjectFromSeriesPoint");
    // Found turns true only on the last line. Leaving early, for want of a chart or a hit or
    // because the dialog returned false, lets the caller go on to the next row.
    Found = false;
    forms::Chart* c = chartOrNull();
    if (!c) return;
    ChartLink& link = chartLink();
    int32_t hit = -1;
    VK_CHART_STEP(R, {
        const forms::ChartSeries& s = c->Series(Series);
        const float v = static_cast<float>(s.YScreenToValue(Y));
        if (v > Low && v < High) {
            // The pointer may be three pixels off to either side. The test expects kilometres to
            // fall from left to right: with 100.5 at X - 3 and 99.9 at X + 3, a symbol at 100.2 is
            // hit. Where symbols overlap, the lowest index wins.
            const double kmRight = s.XScreenToValue(X + 3), kmLeft = s.XScreenToValue(X - 3);
            for (int32_t i = 0; i < s.Count() && hit < 0; ++i)
                if (kmRight <= s.XValue(i) && s.XValue(i) <= kmLeft) hit = i;
        }
    });
    if (hit < 0) return;
    VK_CHART_STEP(R, c->CancelMouse());
    QString code, group, popupProject;
    VK_CHART_STEP(R, {
        code = ShortLabel(c->Series(Series).PointLabel(hit));
        group = gcolProjectGroups.Exists(code) ? gcolProjectGroups.Item(code) : QString();
    });
    if (group.isEmpty()) {
        popupProject = code;
    } else {
        // The lists run in parallel, one entry per measure of the group, so position i means the
        // same measure in each of them and in the dialog's answer.
        QStringList codes, names;
        std::vector<int32_t> indices;
        std::vector<bool> active, chosen;
        for (int p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p) {
            const ProjectRecord& pr = gudtProjects(p);
            if (pr.GroupCode != group) continue;
            codes << pr.Code;
            indices.push_back(p);
            names << pr.Name;
            active.push_back(pr.State == kStateActive);
        }
        // The dialog near the pointer, moved with its whole frame onto the
        // available area of the screen (without panels and docks).
        const double tppX = forms::Screen().TwipsPerPixelX(), tppY = forms::Screen().TwipsPerPixelY();
        const QPoint chartAt = link.chartTopLeftTwips(), windowAt = link.windowTopLeftTwips();
        // Pointer pixels become twips before the chart's and the window's offsets are added: X =
        // 200 at 15 twips per pixel is 3000, and offsets of 300 and 1500 make it 4800.
        int32_t left = static_cast<int32_t>(std::nearbyint(chartAt.x() + X * tppX + windowAt.x()));
        int32_t top = static_cast<int32_t>(std::nearbyint(chartAt.y() + Y * tppY + windowAt.y()));
        trace(QStringLiteral("X: ") + traceNumber(X) + traceNumber(tppX) + traceNumber(chartAt.x()) +
              traceNumber(windowAt.x()) + traceNumber(left));
        trace(QStringLiteral("Y: ") + traceNumber(Y) + traceNumber(tppY) + traceNumber(chartAt.y()) +
              traceNumber(windowAt.y()) + traceNumber(top));
        const QSize size = link.groupDialogSizeTwips();
        const QRect kept = forms::keptOnScreen(QRect(forms::twipsToPixelsX(left), forms::twipsToPixelsY(top),
                                                     forms::twipsToPixelsX(size.width()), forms::twipsToPixelsY(size.height())),
                                               {}, false);
        left = forms::pixelsToTwipsX(kept.x());
        top = forms::pixelsToTwipsY(kept.y());
        if (!link.selectFromGroup(codes, indices, names, active, QPoint(left, top), chosen)) return;
        // Only measures whose choice differs from their earlier state are switched, those going
        // off before those coming on. With active {1,0,1} and chosen {0,1,1}, this loop switches
        // the first, the next loop the second, and the third is left alone.
        for (std::size_t i = 0; i < indices.size() && i < chosen.size(); ++i)
            if (active[i] && !chosen[i]) VK_CHART_STEP(R, ChangeProjectState(indices[i]));
        for (std::size_t i = 0; i < indices.size() && i < chosen.size(); ++i)
            if (!active[i] && chosen[i]) VK_CHART_STEP(R, ChangeProjectState(indices[i]));
        popupProject = codes.isEmpty() ? QString() : codes.front();
    }
    VK_CHART_STEP(R, {
        QStringList captions;
        for (const char* f : {"Foto(s) van '%1'", "Luchtfoto van %1", "Visualisaties van %1", "Landschapsbeelden van %1"})
            captions << LangFormat(TranslateStr(QString::fromUtf8(f)), {popupProject});
        link.preparePopup(popupProject, captions);
    });
    // A grouped measure was already switched after the dialog, so only a single one is switched
    // here. The recalculation has to follow both routes.
    if (group.isEmpty()) VK_CHART_STEP(R, ChangeProjectState(GetProjectIndex(code)));
    VK_CHART_STEP(R, link.RecalcAlt(gintCurrentRiver));
    VK_CHART_STEP(R, link.refreshSpreadsheet());
    Found = true;
}

void objChart_OnMouseMove(int32_t Shift, int32_t X, int32_t Y)
{
    (void)Shift;
    // The text is empty when no symbol lies under the pointer, and it is passed on all the same.
    const QString text = ProjectTextAtPoint(X, Y);
    chartLink().setStatusPanel(1, text);
    chartLink().UpdateProjectValuePanel(text);
}

void objChart_DragOver(int32_t X, int32_t Y)
{
    (void)X;
    forms::Chart* c = chartOrNull();
    chartLink().SetSplitFromDrag(c ? c->y() : 0, Y);
}

void connectChartEvents(forms::Chart& chart)
{
    chart.OnMouseDown.connect(objChart_OnMouseDown);
    chart.OnMouseMove.connect(objChart_OnMouseMove);
    chart.DragOver.connect(objChart_DragOver);
}
