// The chart-options menu: the measure rows and the left axis on and off,
// zooming out to the whole branch, the fixed scale of the left axis and the
// left axis relative to HR'96.
#include "main/chart/ChartCommon.h"

#include "main/data/Records.h"
#include "main/shell/Globals.h"
#include "main/shell/Text.h"

#include "forms/Application.h"
#include "forms/Prompts.h"

using namespace chart;

namespace {

// One handler serves the whole options menu, choosing by item index and keeping the on/off items
// in mnuGraphOptionsChecked. Showing the measure rows or the left axis only changes visibility,
// while item 8 also has the tasks, the alternative and the dike lines plotted again. Setting the
// scale goes through this helper, with either the fixed bounds or bounds found from a series. Most
// items still update their state when there is no chart.
void setLeftAxisRange(forms::Chart& c, double min, double max, bool maxFirst)
{
    forms::ChartAxis& left = c.LeftAxis();
    // The range is opened wide first so that the bounds do not cross on the way: going from 0..5
    // to 10..15, a minimum of 10 would otherwise lie above the old maximum.
    left.setMinimum(-9999.9);
    left.setMaximum(9999.9);
    if (maxFirst) {
        left.setMaximum(max);
        left.setMinimum(min);
    } else {
        left.setMinimum(min);
        left.setMaximum(max);
    }
}

} // namespace

void mnuGraphOptions_Click(int16_t Index)
{
    const int32_t saved = forms::MousePointer();
    forms::setMousePointer(forms::vbHourglass);
    // The destructor puts the earlier pointer back on every way out, exceptions included.
    struct PointerBack {
        int32_t pointer;
        ~PointerBack() { forms::setMousePointer(pointer); }
    } back{saved};
    forms::Chart* c = chartOrNull();
    auto& checked = mnuGraphOptionsChecked;
    switch (Index) {
    case 0:
        checked[0] = !checked[0];
        if (c)
            for (int32_t s : ProjectRowSeries())
                if (s >= 0) c->Series(s).setActive(checked[0]);
        break;
    case 2:
        checked[2] = !checked[2];
        if (c) c->LeftAxis().setVisible(checked[2]);
        break;
    case 4: {
        if (!c) break;
        const std::vector<int16_t> members = BranchMembers(gintCurrentRiver);
        // Lowering the minimum first keeps the new maximum above it: zoomed in to 950..960, an end
        // of 900 would fall below the old minimum. The member list must not be empty, as its first
        // and last entries give the bounds.
        c->BottomAxis().setMinimum(-999.9);
        c->BottomAxis().setMaximum(gudtRivers(members.back()).EndKm);
        c->BottomAxis().setMinimum(gudtRivers(members.front()).BeginKm);
        c->UndoZoom();
        break;
    }
    case 6: {
        // The dialog runs under the ordinary pointer, and the hourglass returns for the work after
        // it.
        forms::setMousePointer(saved);
        chartLink().showSetScale();
        forms::setMousePointer(forms::vbHourglass);
        if (!c) break;
        if (gblnFixedLeftAxis) {
            setLeftAxisRange(*c, gsngLeftAxisMin, gsngLeftAxisMax, false);
        } else {
            // Both bounds start at -1, so the range handed on for rounding includes -1: values
            // from -0.3 to 0.4 give -1 and 0.4.
            float lowest = -1.0f, highest = -1.0f;
            if (glngAltSeries >= 1) {
                const forms::ChartSeries& s = c->Series(glngAltSeries - 1);
                for (int32_t i = 0; i < s.Count(); ++i) {
                    const float v = static_cast<float>(s.YValue(i));
                    if (v < lowest) lowest = v;
                    if (v > highest) highest = v;
                }
            }
            RoundAxisRange(lowest, highest);
            setLeftAxisRange(*c, lowest, highest, true);
        }
        c->Repaint();
        break;
    }
    case 8:
        // The message has to come before the flag is cleared, as it is meant only for a user who
        // had a fixed scale.
        if (gblnFixedLeftAxis)
            forms::MsgBox(TranslateStr(QStringLiteral("Linker as zal weer automatisch geschaald worden!")),
                          forms::vbInformation | forms::vbOKOnly, forms::App().Title());
        gblnFixedLeftAxis = false;
        checked[8] = !checked[8];
        chartLink().SetItemsLanguage();
        RePlotTasks(gintCurrentRiver);
        UpdateAlternativeSeries(gintCurrentRiver);
        RePlotDikeOverheight(gintCurrentRiver);
        break;
    default: break;
    }
}
