// The main window's geometry as pure arithmetic on twips, so that the layout
// table can be checked without a screen.
#include "main/mainwindow/frmMain.h"

#include "main/chart/RiverChart.h"
#include "main/data/Records.h"

#include <algorithm>
#include <cmath>

namespace mainwindow {

// The 500 twips are the fixed gaps above, between and below the rows of computeLayout(). Keep the
// two in step, or the chart's bottom edge leaves the status bar.
int32_t freeHeight(const LayoutInput& in)
{
    return in.clientHeight - in.statusHeight - 500 - in.comboHeight - in.toolbarHeight;
}

// Works from top to bottom: spreadsheet, split bar, branch row at R, then chart and target frame
// at G. With a free height of 8000 and a split of 0.4, the spreadsheet gets 3200 and the chart
// 4800.
Layout computeLayout(const LayoutInput& in)
{
    const int32_t T = in.toolbarHeight, S = in.statusHeight, C = in.comboHeight, F = in.referenceWidth;
    const int32_t B = in.reportHeight, Wl = in.riverLabelWidth, Wb = in.riverButtonWidth;
    (void)S;
    const double H = freeHeight(in);
    // The chart takes the rest, so that its bottom edge meets the status bar.
    const auto Hs = static_cast<int32_t>(std::lround(double(in.split) * H));
    const auto Hc = static_cast<int32_t>(H) - Hs;
    const int32_t W = in.clientWidth - 400;
    const int32_t Wc = W - F;
    const int32_t half = (Wc - 800) / 2;
    const int32_t halfF = (F - 200) / 2;

    Layout l;
    l.lblSplit = {200, T + C + 400 + Hs, W, 50};
    l.vsFlexArray = {200, T + 200, W, Hs};
    l.txtOneMoment = {200, T + 200, W, Hs};
    const int32_t R = T + Hs + 300;
    l.lblRiver = {200, R, -1, -1};
    const int32_t comboWidth = half - Wl - Wb - 200;
    l.cboRiver = {200 + Wl, R, comboWidth, -1};
    l.cmdRiver = {200 + Wl + comboWidth, R, Wb, C};
    l.chkOnlySelected = {half + 600, R, half, -1};
    l.cmdResetSelection = {Wc + 200, R, F, -1};
    const int32_t G = R + 200 + C;
    l.objChart = {200, G, Wc, Hc};
    const int32_t Hf = Hc - 400 - B;
    l.fraReference = {Wc + 200, G, F, Hf};
    l.picReference = {200, 200, F - 400, Hf - 400};
    l.txtAlternative = {Wc + 200, G, F, Hc - 400 - B};
    const int32_t K = G + Hf + 160;
    l.cmdReport = {Wc + 200, K, halfF + 80, B};
    l.cmdScoreCard = {Wc + 200 + halfF + 80, K, halfF + 80, B};
    return l;
}

// Inverts the place of lblSplit: top + y is the pointer's height in the client area, and taking
// off the toolbar, combo and 400 leaves the spreadsheet's height. The clamp keeps both halves
// usable; without free height the old split stays.
float splitFromDrag(const LayoutInput& in, float top, float y)
{
    const double H = freeHeight(in);
    if (H <= 0) return in.split;
    const double share = (double(top) + double(y) - 400 - in.toolbarHeight - in.comboHeight) / H;
    return static_cast<float>(std::clamp(share, 0.19, 0.65));
}

// Divides what remains after the clock panels and a reserve of 1000 over panels 1 to 5. The shares
// add up to 1. An empty result means there is no room, and the caller then keeps its former
// widths.
std::vector<int32_t> statusPanelWidths(int32_t clientWidth, int32_t panel7, int32_t panel8)
{
    const int32_t r5 = clientWidth - 1000 - panel7 - panel8;
    if (r5 <= 0) return {};
    const double shares[] = {0.27, 0.18, 0.19, 0.18, 0.18};
    std::vector<int32_t> widths;
    for (double s : shares) widths.push_back(static_cast<int32_t>(s * r5));
    return widths;
}

// Widens panels 2 to 5 to their texts, then recovers the shortage in a fixed order: panel 1 to its
// minimum, the time, the date, panel 1 to nothing, and at last panels 2 to 5 in proportion.
StatusBarWidths fitStatusBar(const StatusBarInput& in)
{
    StatusBarWidths out{in.shares, in.time, in.date};
    if (out.panels.empty()) return out;
    for (size_t i = 1; i < out.panels.size() && i < in.needed.size(); ++i) out.panels[i] = std::max(out.panels[i], in.needed[i]);
    const auto used = [&] {
        int64_t sum = int64_t(out.time) + out.date + in.spring;
        for (int32_t w : out.panels) sum += w;
        return sum;
    };
    // Gives up to `amount` of a width down to `floor`; returns what is still missing.
    const auto give = [](int32_t& width, int32_t floor, int64_t missing) {
        const int64_t spare = std::max<int64_t>(0, int64_t(width) - floor);
        const int64_t taken = std::min(spare, missing);
        width -= int32_t(taken);
        return missing - taken;
    };
    int64_t missing = used() - in.room;
    if (missing > 0) missing = give(out.panels[0], std::min(in.firstMinimum, out.panels[0]), missing);
    if (missing > 0) missing = give(out.time, std::min(in.timeNeeded, out.time), missing);
    if (missing > 0) missing = give(out.date, std::min(in.dateNeeded, out.date), missing);
    if (missing > 0) missing = give(out.panels[0], 0, missing);
    if (missing > 0) {
        int64_t rest = 0;
        for (size_t i = 1; i < out.panels.size(); ++i) rest += out.panels[i];
        // With 6000 in these panels and 1500 missing, 4500 is kept, so a panel of 2000 becomes
        // 1500.
        const int64_t keep = std::max<int64_t>(0, rest - missing);
        for (size_t i = 1; i < out.panels.size(); ++i)
            out.panels[i] = rest > 0 ? int32_t(int64_t(out.panels[i]) * keep / rest) : 0;
    }
    return out;
}

// Grows to the right first, then to the left, but not past leftmost. Left 5000, width 3000, needed
// 4000 and right edge 8600 give left 4600 and width 4000.
Rect fitCheckBox(Rect box, int32_t needed, int32_t leftmost, int32_t rightEdge)
{
    if (needed <= box.width) return box;
    const int32_t right = std::max(box.left + box.width, rightEdge);
    box.left = std::max(leftmost, std::min(box.left, right - needed));
    box.width = right - box.left;
    return box;
}

std::vector<int16_t> memberList(int16_t riverID) { return chart::BranchMembers(riverID); }

bool showsTaskText(int32_t riverID)
{
    switch (riverID) {
    case 5: case 6: case 7: case 8: case 13: case 14: return true;
    default: return false;
    }
}

} // namespace mainwindow
