// The chart's set-up for a branch (InitGraph) and the helpers every chart
// routine uses: points and gaps, kilometre labels, whole-metre axis ranges.
#include "main/chart/ChartCommon.h"

#include "main/data/Records.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/Text.h"
#include "main/shell/TraceLog.h"
#include "main/shell/Utilities.h"

#include "forms/Application.h"
#include "forms/Prompts.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <cmath>

namespace chart {

QString traceNumber(double value)
{
    const QString text = vb::Str(value).trimmed();
    // The number is trimmed first, so the blanks are exactly those added here: 5 gives " 5 " and
    // -5 gives "-5 ".
    return (value < 0 ? QString() : QStringLiteral(" ")) + text + QStringLiteral(" ");
}

void trace(const QString& line)
{
    shell::LogLine(line);
}

forms::Chart* chartOrNull()
{
    return chartLink().objChart();
}

// Raises ObjectVariableNotSet when there is no chart. InitGraph therefore tests chartOrNull()
// first and leaves silently.
forms::Chart& objChart()
{
    forms::Chart* c = chartOrNull();
    if (!c) vb::raise(vb::err::ObjectVariableNotSet, QStringLiteral("objChart"));
    return *c;
}

int32_t slot(int index)
{
    return glngColours.at(static_cast<std::size_t>(index));
}

// IDs up to 1000 stand for one branch and come back as they are. Higher ones are combinations,
// looked up under "K" plus the ID in a comma-separated record whose field 1 is the name and whose
// members start at field 2, so "x,Name,3,4" gives {3, 4}. InitGraph takes front() and back() of
// the result, so a record must list at least one member.
std::vector<int16_t> BranchMembers(int16_t riverID)
{
    if (riverID <= 1000) return {riverID};
    QStringList fields;
    SplitQuoted(gcolCombinations.Item(QStringLiteral("K") + QString::number(riverID)), QStringLiteral(","), false,
                fields);
    std::vector<int16_t> members;
    for (int i = 2; i < fields.size(); ++i) members.push_back(vb::CInt(vb::Val(fields.at(i))));
    return members;
}

namespace {

QString combinationName(int16_t riverID)
{
    QStringList fields;
    SplitQuoted(gcolCombinations.Item(QStringLiteral("K") + QString::number(riverID)), QStringLiteral(","), false,
                fields);
    return fields.size() > 1 ? fields.at(1) : QString();
}

// The level of task t at row r of branch b as the chart plots it.
double targetLevel(int16_t b, int t, int r)
{
    const RiverDataRecord& rd = gudtRiverData(b);
    double v = gudtTaskData(b).Task(t).Values(r);
    // With graph option 8 off, the task value is an offset from the row's Level: 10.0 and -0.3
    // plot as 9.7. With it on, the value is plotted without Level.
    if (!graphOption(8)) v = rd.Level(r) + v;
    // The flags work independently and their corrections add up: 9.7 with two set flags of 0.2 and
    // 0.1 becomes 9.4.
    for (int k = 0; k < 3; ++k)
        if (gblnOptionFlags[static_cast<std::size_t>(k)]) v -= rd.Korvelin[static_cast<std::size_t>(k)](r);
    return v;
}

// Target series all look alike, a dotted line in slot 1 without visible pointers or legend entry,
// so the title is what tells them apart.
void styleTargetSeries(forms::ChartSeries& s, const QString& title)
{
    s.setTitle(title);
    s.setColor(slot(1));
    s.setPointerStyle(forms::chartMarkerDiamond);
    s.setPointerHorizontalSize(2);
    s.setPointerVerticalSize(2);
    s.setPointerPenColor(slot(1));
    s.setPointerVisible(false);
    s.setLinePenStyle(forms::chartPenDot);
    s.setMarksVisible(false);
    s.setShowInLegend(false);
}

} // namespace

// Returns a copy in a fixed order. An entry is -1 after resetChartState() until a series index is
// stored in its global.
std::array<int32_t, 7> ProjectRowSeries()
{
    return {glngSeriesKnelpunt, glngSeriesUiterwaardplan, glngSeriesKade,   glngSeriesDijkverlegging,
            glngSeriesNevengeul, glngSeriesRetentie,      glngSeriesOverig};
}

void resetChartState()
{
    glngAltSeries = 0;
    glngAxisSeries = 1;
    glngSeriesKnelpunt = glngSeriesUiterwaardplan = glngSeriesKade = glngSeriesDijkverlegging = -1;
    glngSeriesNevengeul = glngSeriesRetentie = glngSeriesOverig = glngSeriesCities = -1;
    glngSeriesDikeOverL = glngSeriesDikeOverR = -1;
    gcolProjectPoints.clear();
    mnuGraphOptionsChecked = {true, false, true, false, false, false, false, false, true};
}

} // namespace chart

using namespace chart;

// Rebuilds the whole chart for a branch or combination: bottom axis and header, target series per
// task index, the other axes, then the alternative and axis series. Each step runs under the
// reporter, and Abort returns at once, leaving the chart as far as it was built.
void InitGraph(int16_t RiverID)
{
    const QString R = QStringLiteral("InitGraph");
    trace(QStringLiteral("InitGraph(") + traceNumber(RiverID) + QStringLiteral(")"));
    if (!chartOrNull()) return;
    forms::Chart& c = objChart();

    // These live outside the steps because each step is a lambda of its own and the later ones
    // need the results.
    std::vector<int16_t> members;
    float startKm = 0.0f, endKm = 0.0f;
    int M = -1;
    QString name;
    bool notInitialised = false;
    VK_CHART_STEP(R, {
        members = BranchMembers(RiverID);
        if (RiverID > 1000) {
            name = combinationName(RiverID);
            startKm = gudtRivers(members.front()).BeginKm;
            // The range runs from the first member's start to the last member's end, so the order
            // of members in the record matters.
            endKm = gudtRivers(members.back()).EndKm;
            // M becomes the highest task index of any member: members ending at 2 and 4 give M =
            // 4, hence five target series.
            for (int16_t b : members) M = std::max<int>(M, gudtTasks(b).LastTaskIndex);
        } else {
            name = gudtRivers(RiverID).Name;
            startKm = gudtRivers(RiverID).BeginKm;
            endKm = gudtRivers(RiverID).EndKm;
            notInitialised = !gudtTasks(RiverID).TaskInitialised;
            // Without an initialised task M stays -1, so no target series is made, yet the rest of
            // the chart is still set up after the message.
            M = notInitialised ? -1 : gudtTasks(RiverID).LastTaskIndex;
        }
    });
    if (notInitialised)
        forms::MsgBox(LangFormat(TranslateStr(QStringLiteral("Taak voor tak %1 is niet geïnitialiseerd.")), {name}),
                      forms::vbExclamation, forms::App().Title());
    gcolProjectPoints.clear();
    // Maps a task index to its series index; -1 means that the series has not been created yet.
    std::vector<int32_t> seriesOf(static_cast<std::size_t>(std::max(0, M + 1)), -1);

    // The minimum drops to 0 before the maximum is set, so that the new end cannot fall below the
    // previous branch's start, as when going from 900-960 to 0-100.
    VK_CHART_STEP(R, {
        c.UndoZoom();
        c.BottomAxis().setMinimum(0);
        c.BottomAxis().setMaximum(endKm);
        c.BottomAxis().setMinimum(startKm);
        c.BottomAxis().setInverted(true);
        c.BottomAxis().setLabelsValues(true);
        c.BottomAxis().setVisible(true);
        c.HeaderClear();
        c.HeaderAdd(TranslateStr(QStringLiteral("Tak")) + QStringLiteral(" ") + name);
    });
    // Must come before any AddSeries: the indices kept in seriesOf, glngAltSeries and
    // glngAxisSeries are those handed out after this.
    VK_CHART_STEP(R, c.RemoveAllSeries());

    float maxLevel = 0.0f, minLevel = 9999.9f;
    for (int16_t b : members) {
        const int lastTask = gudtTasks(b).LastTaskIndex;
        const int lastRow = gudtRiverData(b).LastIndex;
        if (lastTask < 0) {
            maxLevel = 1.0f;
            minLevel = 0.0f;
        }
        const int walk = (RiverID <= 1000 && notInitialised) ? -1 : lastTask;
        // Declared outside the task loop because the filling loop below reuses the levels of the
        // last task walked; it is still empty when none was.
        std::vector<double> levels;
        // Creates a series on first use only. The first member to reach index t sets its title,
        // and later members append their points to the same series.
        auto ensureSeries = [&](int t, const QString& title) {
            if (seriesOf[static_cast<std::size_t>(t)] >= 0) return;
            const int32_t s = c.AddSeries(forms::chartLine);
            seriesOf[static_cast<std::size_t>(t)] = s;
            styleTargetSeries(c.Series(s), title);
        };
        for (int t = 0; t <= walk; ++t) {
            VK_CHART_STEP(R, {
                if (t <= M) ensureSeries(t, gudtTasks(b).Name(t));
                levels.assign(static_cast<std::size_t>(lastRow + 1), 0.0);
                for (int r = 0; r <= lastRow; ++r) levels[static_cast<std::size_t>(r)] = targetLevel(b, t, r);
            });
            // seriesOf has just M + 1 entries, so a higher index must not reach the lookup below.
            if (t > M) continue;
            for (int r = 0; r <= lastRow; ++r) {
                // Points are plotted in double while the axis range is tracked in float, the type
                // RoundAxisRange() takes.
                VK_CHART_STEP(R, {
                    const double level = levels[static_cast<std::size_t>(r)];
                    const RiverDataRecord& rd = gudtRiverData(b);
                    AddPointToGraph(seriesOf[static_cast<std::size_t>(t)], rd.RivKm(r), level,
                                    KmLabel(rd.KmCode(r), rd.RivKm(r)), slot(1), false);
                    const float rounded = static_cast<float>(level);
                    if (rounded < minLevel) minLevel = rounded;
                    if (rounded > maxLevel) maxLevel = rounded;
                });
            }
        }
        // Task indices other members have and this one lacks: the member's
        // last levels, or gaps when it has no task at all, so that every
        // target series keeps one point per row.
        for (int t = std::max(walk, -1) + 1; t <= M; ++t) {
            // If this member ends at task 1 and M is 3, series 2 and 3 repeat the levels of task
            // 1. A series first created here gets the name of this member's task 0, or an empty
            // title without tasks.
            VK_CHART_STEP(R, {
                ensureSeries(t, lastTask >= 0 ? gudtTasks(b).Name(0) : QString());
                const RiverDataRecord& rd = gudtRiverData(b);
                for (int r = 0; r <= lastRow; ++r) {
                    const QString label = KmLabel(rd.KmCode(r), rd.RivKm(r));
                    if (levels.empty())
                        AddNullToGraph(seriesOf[static_cast<std::size_t>(t)], rd.RivKm(r), 0.0, label, slot(1), false);
                    else
                        AddPointToGraph(seriesOf[static_cast<std::size_t>(t)], rd.RivKm(r),
                                        levels[static_cast<std::size_t>(r)], label, slot(1), false);
                }
            });
        }
    }
    RoundAxisRange(minLevel, maxLevel);

    // The minimum first goes far down so that the maximum of 1 is above it whatever range was set
    // before; the axis ends as 0 to 1.
    VK_CHART_STEP(R, {
        c.RightAxis().setMinimum(-999.9);
        c.RightAxis().setMaximum(1);
        c.RightAxis().setMinimum(0);
    });
    // Opens the axis wide before narrowing it, so that neither new bound crosses an old one.
    VK_CHART_STEP(R, {
        forms::ChartAxis& left = c.LeftAxis();
        left.setAutomatic(false);
        left.setMinimum(-9999.9);
        left.setMaximum(9999.9);
        if (gblnFixedLeftAxis) {
            left.setMinimum(gsngLeftAxisMin);
            left.setMaximum(gsngLeftAxisMax);
        } else {
            left.setMaximum(maxLevel);
            left.setMinimum(minLevel);
        }
        left.setVisible(graphOption(2));
    });
    // The limits are exclusive: 19 km gets a step of 1, 20 km a step of 5 and 40 km a step of 10.
    VK_CHART_STEP(R, {
        const float length = endKm - startKm;
        c.BottomAxis().setIncrement(length < 20.0f ? 1.0 : length < 40.0f ? 5.0 : 10.0);
    });
    VK_CHART_STEP(R, c.setPanelColor(chartLink().buttonFaceColour()));

    // Adds one point at height 0 per row, walking members and rows in the same order as the target
    // series, so that a point index means the same row in both.
    VK_CHART_STEP(R, {
        glngAltSeries = c.AddSeries(forms::chartLine);
        forms::ChartSeries& s = c.Series(glngAltSeries);
        s.setActive(true);
        s.setTitle(TranslateStr(QStringLiteral("Inrichtingsalternatief")));
        s.setColor(slot(0));
        s.setPointerStyle(forms::chartMarkerDiamond);
        s.setPointerHorizontalSize(2);
        s.setPointerVerticalSize(2);
        s.setPointerPenColor(slot(0));
        s.setPointerVisible(true);
        s.setMarksVisible(false);
        for (int16_t b : members) {
            const RiverDataRecord& rd = gudtRiverData(b);
            for (int r = 0; r <= rd.LastIndex; ++r)
                AddPointToGraph(glngAltSeries, rd.RivKm(r), 0.0, KmLabel(rd.KmCode(r), rd.RivKm(r)), slot(0), false);
        }
    });
    // A horizontal line at 0 across the chart. It reads its ends from the bottom axis, which must
    // have its range by now.
    VK_CHART_STEP(R, {
        glngAxisSeries = c.AddSeries(forms::chartLine);
        forms::ChartSeries& s = c.Series(glngAxisSeries);
        s.setActive(true);
        s.setTitle(TranslateStr(QStringLiteral("As")));
        s.setColor(0);
        s.setPointerStyle(forms::chartMarkerDiamond);
        s.setPointerHorizontalSize(1);
        s.setPointerVerticalSize(1);
        s.setPointerPenColor(slot(0));
        s.setPointerVisible(false);
        s.setMarksVisible(false);
        s.setShowInLegend(false);
        AddPointToGraph(glngAxisSeries, c.BottomAxis().Minimum(), 0.0, QString(), 0, false);
        AddPointToGraph(glngAxisSeries, c.BottomAxis().Maximum(), 0.0, QString(), 0, false);
    });
    VK_CHART_STEP(R, {
        SetTaskLegend();
        c.Repaint();
    });
}

namespace {

// Shared body of the two functions below. It returns the new point's index, but also 0 without a
// chart or when the step fails, so 0 alone does not prove that a point was added.
int32_t addPoint(const QString& routine, int32_t Series, double X, double Y, const QString& Label, int32_t Colour,
                 bool Enlarge, bool isNull)
{
    int32_t index = 0;
    forms::Chart* c = chartOrNull();
    if (!c) return 0;
    // This resizes the pointers of the whole series, not just of the new point. If the step is
    // aborted, no point is added.
    if (Enlarge) {
        if (!shell::runReported(routine, [&] {
                c->Series(Series).setPointerHorizontalSize(6);
                c->Series(Series).setPointerVerticalSize(6);
            }))
            return 0;
    }
    shell::runReported(routine, [&] {
        // A null point keeps its position and label but takes no colour, so Colour has no effect
        // on it.
        index = isNull ? c->Series(Series).AddNullXY(X, Y, Label) : c->Series(Series).AddXY(X, Y, Label, Colour);
    });
    return index;
}

} // namespace

int32_t AddPointToGraph(int32_t Series, double X, double Y, const QString& Label, int32_t Colour, bool Enlarge)
{
    return addPoint(QStringLiteral("AddPointToGraph"), Series, X, Y, Label, Colour, Enlarge, false);
}

int32_t AddNullToGraph(int32_t Series, double X, double Y, const QString& Label, int32_t Colour, bool Enlarge)
{
    return addPoint(QStringLiteral("AddNullToGraph"), Series, X, Y, Label, Colour, Enlarge, true);
}

// Joins the code and the rounded kilometre: 867.3 doubles to 1734.6, rounds to 1735 and reads
// 867.5, while 867.25 doubles to 1734.5 and goes to the even 1734, giving 867.0.
QString KmLabel(const QString& Code, double Km)
{
    // Half kilometres, halves to even; computed in double so that no
    // kilometre overflows.
    const double doubled = std::nearbyint(Km * 2.0);
    if (!std::isfinite(doubled)) vb::raise(vb::err::Overflow, QStringLiteral("KmLabel"));
    return Code + vb::Format(vb::Variant(doubled / 2.0), QStringLiteral("0.0"));
}

// Widens the range in place to whole metres. The minimum ends at -1 or lower: 3.7 becomes -1 and
// -2.3 becomes -3. The maximum always moves above the highest level, so 12.4 and 12.0 both become
// 13.
void RoundAxisRange(float& Min, float& Max)
{
    Min = std::floor(Min);
    if (Min > -1.0f) Min = -1.0f;
    Max = std::floor(Max) + 1.0f;
}
