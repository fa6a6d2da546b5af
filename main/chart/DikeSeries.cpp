// The available dike over-heights of both banks: one line series per bank,
// a gap where a row has no positive over-height, point colours by the
// dike's stability.
#include "main/chart/ChartCommon.h"

#include "main/data/Records.h"
#include "main/hydro/Hydro.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/Text.h"

namespace {

// Both banks' lines are built from one walk over the rows of the branch's members, which gives
// each row a running point number, its heights and whether its over-height is available.
// InitDikeOverheight() creates the two series and then adds one entry per row to each, a point or
// a null. RePlotDikeOverheight() repeats the walk and overwrites heights by point number, so it
// needs series built earlier for the same branch. availableDikePoints() counts the rows in the
// same way for recolouring, and its numbering has to stay in step with the walk.
struct DikeRow {
    int32_t point;
    int16_t branch;
    int row;
    double x;
    QString label;
    double yL, yR;
    bool availableL, availableR;
};

// Walks the rows of the branch list; the point number runs on over the
// members.
template <class Visit>
bool walkDikeRows(const std::vector<int16_t>& members, Visit visit)
{
    const bool use = hydro::hooks().useDikeOverheight();
    int32_t start = 0;
    for (int16_t b : members) {
        const RiverDataRecord& rd = gudtRiverData(b);
        for (int r = 0; r <= rd.LastIndex; ++r) {
            // Availability depends only on the stored over-height being above zero, not on the
            // hook or the graph option, so a row stays a gap whichever heights are being drawn.
            DikeRow row{start + r, b, r, rd.RivKm(r), KmLabel(rd.KmCode(r), rd.RivKm(r)), 0.0, 0.0,
                        rd.DikeOverL(r) > 0.0, rd.DikeOverR(r) > 0.0};
            if (use) {
                row.yL = rd.DikeOverL(r);
                row.yR = rd.DikeOverR(r);
            }
            // With option 8 off the water level is added: level 10.0 and over-height 0.4 give
            // 10.4, or 10.0 when the hook leaves the over-height out. With the option on the same
            // row gives 0.4 or 0.0.
            if (!chart::graphOption(8)) {
                row.yL += rd.Level(r);
                row.yR += rd.Level(r);
            }
            if (!visit(row)) return false;
        }
        // LastIndex is inclusive, hence the extra one: after a member with LastIndex 9 the next
        // member's row 0 is point 10.
        start += rd.LastIndex + 1;
    }
    return true;
}

// The three numbers are colour slots, not colours. Any code other than exactly "S" or "I", the
// empty one included, takes the third slot.
int32_t stabilityColour(const QString& code, int stable, int unstable, int unknown)
{
    if (code == QLatin1String("S")) return chart::slot(stable);
    if (code == QLatin1String("I")) return chart::slot(unstable);
    return chart::slot(unknown);
}

} // namespace

using namespace chart;

void InitDikeOverheight(int16_t RiverID)
{
    const QString R = QStringLiteral("InitDikeOverheight");
    if (!chartOrNull()) return;
    forms::Chart& c = objChart();
    auto makeSeries = [&](int32_t& index, const char* title, int colourSlot, int penStyle) {
        return shell::runReported(R, [&] {
            // The index goes straight into the global passed by reference, because the row visitor
            // below and the later replots find the series through it.
            index = c.AddSeries(forms::chartLine);
            forms::ChartSeries& s = c.Series(index);
            s.setTitle(TranslateStr(QString::fromUtf8(title)));
            s.setColor(slot(colourSlot));
            s.setLinePenStyle(penStyle);
            s.setLinePenWidth(3);
            s.setPointerStyle(forms::chartMarkerRectangle);
            s.setPointerHorizontalSize(1);
            s.setPointerVerticalSize(1);
            s.setPointerPenColor(slot(colourSlot));
            s.setPointerVisible(false);
            s.setMarksVisible(false);
            s.setVerticalAxis(0);
            s.setShowInLegend(true);
            s.setActive(true);
        });
    };
    if (!makeSeries(glngSeriesDikeOverL, "Dijkoverhoogte beschikbaar L", 6, forms::chartPenSolid)) return;
    if (!makeSeries(glngSeriesDikeOverR, "Dijkoverhoogte beschikbaar R", 5, forms::chartPenDot)) return;
    std::vector<int16_t> members;
    VK_CHART_STEP(R, members = BranchMembers(RiverID));
    // The walk's result is ignored: when a row fails, the walk stops and the points added so far
    // stay in the chart.
    walkDikeRows(members, [&](const DikeRow& row) {
        const RiverDataRecord& rd = gudtRiverData(row.branch);
        // A row without over-height still adds a null entry. Leaving it out would shift the point
        // numbers of all later rows, and replotting would then move the wrong points.
        if (!shell::runReported(R, [&] {
                if (row.availableL)
                    AddPointToGraph(glngSeriesDikeOverL, row.x, row.yL, row.label,
                                    stabilityColour(rd.DikeStabilityL(row.row), 4, 6, 2), false);
                else
                    AddNullToGraph(glngSeriesDikeOverL, row.x, row.yL, row.label, slot(2), false);
            }))
            return false;
        return shell::runReported(R, [&] {
            if (row.availableR)
                AddPointToGraph(glngSeriesDikeOverR, row.x, row.yR, row.label,
                                stabilityColour(rd.DikeStabilityR(row.row), 5, 7, 3), false);
            else
                AddNullToGraph(glngSeriesDikeOverR, row.x, row.yR, row.label, slot(3), false);
        });
    });
}

void RePlotDikeOverheight(int16_t RiverID)
{
    if (!chartOrNull()) return;
    forms::Chart& c = objChart();
    // No handler of its own: errors reach the calling menu handler.
    walkDikeRows(BranchMembers(RiverID), [&](const DikeRow& row) {
        // Only available rows are rewritten, so the gaps stay gaps; x values, labels and point
        // colours are left as they were built.
        if (row.availableL) c.Series(glngSeriesDikeOverL).setYValue(row.point, row.yL);
        if (row.availableR) c.Series(glngSeriesDikeOverR).setYValue(row.point, row.yR);
        return true;
    });
}

void RePlotMaasOverheight(int16_t RiverID)
{
    (void)RiverID;
}

namespace chart {

// The rows whose over-height is available on one bank, as point numbers of
// the bank's series (the member rows one after the other).
std::vector<int32_t> availableDikePoints(int16_t riverID, bool left)
{
    std::vector<int32_t> points;
    int32_t start = 0;
    for (int16_t b : BranchMembers(riverID)) {
        const RiverDataRecord& rd = gudtRiverData(b);
        for (int r = 0; r <= rd.LastIndex; ++r)
            if ((left ? rd.DikeOverL(r) : rd.DikeOverR(r)) > 0.0) points.push_back(start + r);
        start += rd.LastIndex + 1;
    }
    return points;
}

} // namespace chart
