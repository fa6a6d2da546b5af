#pragma once
// The river-profile chart of the main window: along the river kilometres of
// the branch on screen the targets, the water levels of the alternative, the
// dike over-heights of both banks, the measures as symbols in seven rows and
// the cities. Built from nothing at every branch change (InitGraph,
// InitProjects, PlotCities, InitDikeOverheight); afterwards only y values,
// colours, styles and legend flags change.
//
// The routines are the main window's chart members; the main window reaches
// them through its own members of the same names and gives the chart what it
// needs of the window through the ChartLink (ChartLink.h).
#include "main/chart/ChartLink.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace forms {
class Chart;
}

// ---- series layout (valid from one InitGraph to the next) ------------------

// The alternative's series; the target series are exactly those below it.
inline int32_t glngAltSeries = 0;
// The zero line.
inline int32_t glngAxisSeries = 1;
// The seven measure rows (consecutive indexes) and the cities.
inline int32_t glngSeriesKnelpunt = -1;
inline int32_t glngSeriesUiterwaardplan = -1;
inline int32_t glngSeriesKade = -1;
inline int32_t glngSeriesDijkverlegging = -1;
inline int32_t glngSeriesNevengeul = -1;
inline int32_t glngSeriesRetentie = -1;
inline int32_t glngSeriesOverig = -1;
inline int32_t glngSeriesCities = -1;
// The dike over-height series of the left and the right bank.
inline int32_t glngSeriesDikeOverL = -1;
inline int32_t glngSeriesDikeOverR = -1;

// Where a measure's symbol is: its series and point, by measure code. A code
// met twice on one branch keeps its first symbol (a trace line notes it).
struct ProjectPoint {
    int32_t series = -1;
    int32_t point = -1;
};
inline std::map<QString, ProjectPoint> gcolProjectPoints;

namespace chart {

// Check marks of the chart-options menu (mnuGraphOptions), by item index:
// 0 "Laat &Projecten zien", 2 "Linker &As in grafiek", 8 "Linker as relatief
// t.o.v. HR'96" start checked. They live as long as the main window.
inline std::array<bool, 9> mnuGraphOptionsChecked{true, false, true, false, false, false, false, false, true};
inline bool graphOption(int index) { return mnuGraphOptionsChecked[static_cast<std::size_t>(index)]; }

// The main window's chart (objChart) through the link; error 91 without one.
forms::Chart& objChart();

// The branches a branch id stands for: itself, or the members of a
// combination branch (elements 2 and up of its entry, in stored order).
std::vector<int16_t> BranchMembers(int16_t riverID);
// The rows whose dike over-height is available on one bank, as point
// numbers of that bank's series.
std::vector<int32_t> availableDikePoints(int16_t riverID, bool left);
// The seven measure-row series in row order.
std::array<int32_t, 7> ProjectRowSeries();
// Puts the layout variables back to their start values (tests).
void resetChartState();

} // namespace chart

// ---- set-up and series helpers ---------------------------------------------

void InitGraph(int16_t RiverID);
int32_t AddPointToGraph(int32_t Series, double X, double Y, const QString& Label, int32_t Colour, bool Enlarge);
int32_t AddNullToGraph(int32_t Series, double X, double Y, const QString& Label, int32_t Colour, bool Enlarge);
QString KmLabel(const QString& Code, double Km);
void RoundAxisRange(float& Min, float& Max);

// ---- targets and the alternative -------------------------------------------

void RePlotTasks(int16_t RiverID);
void UpdateAlternativeSeries(int16_t RiverID);
void TaskChange(int16_t RiverID, int16_t TaskIndex);
void SetTaskLegend();

namespace chart {
// The two target series the legend lists: the active target's and the first
// other target before or after it; -1 where there is none.
struct LegendTargets {
    int32_t active = -1;
    int32_t other = -1;
};
LegendTargets legendTargets();
} // namespace chart

// ---- dike over-heights ------------------------------------------------------

void InitDikeOverheight(int16_t RiverID);
void RePlotDikeOverheight(int16_t RiverID);
void RePlotMaasOverheight(int16_t RiverID);

// ---- measure symbols and cities ---------------------------------------------

void InitProjects(int16_t RiverID);
void PlotCities(int16_t RiverID);
void UpdateVisualStateChart(int32_t project);
// Hit test of one measure row at a chart point; writes Text only on a hit.
void FindProjectPoint(int32_t Series, float Lower, float Upper, int32_t X, int32_t Y, QString& Text, bool& Found);
// The hover text of the measure under a chart point; empty when none.
QString ProjectTextAtPoint(int32_t X, int32_t Y);

// ---- interaction --------------------------------------------------------------

void objChart_OnMouseDown(int32_t Button, int32_t Shift, int32_t X, int32_t Y);
void objChart_OnMouseMove(int32_t Shift, int32_t X, int32_t Y);
void objChart_DragOver(int32_t X, int32_t Y);
void ChangeProjectFromSeriesPoint(int32_t Series, int32_t X, int32_t Y, float Low, float High, bool& Found);
// Connects the chart's mouse events to the handlers above.
void connectChartEvents(forms::Chart& chart);

// ---- colours ------------------------------------------------------------------

void mnuColours_Click(int16_t Index);
void ColourPoints(const QString& Code, int32_t NewColour, int32_t OldColour);
void ColourPoint(int32_t Series, int32_t Point, int32_t NewColour, int32_t OldColour);
// The colour of a slot; error 9 outside 0 .. 20.
int32_t UserColour(int32_t Index);

// ---- printing and saving ----------------------------------------------------

void PrintGraph();
// Saves the chart as a picture; the dialog opens in the folder last used
// for it (forms::proposedFolder).
void SaveGraph();

// ---- options --------------------------------------------------------------------

void mnuGraphOptions_Click(int16_t Index);
