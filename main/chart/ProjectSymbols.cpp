// The measures as symbols in seven rows along the lower part of the chart,
// coloured by state, the table from a measure to its symbol, the hover text,
// and the row of cities near the top.
#include "main/chart/ChartCommon.h"

#include "main/data/Records.h"
#include "main/data/ScenarioData.h"
#include "main/hydro/Hydro.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/SmallRoutines.h"
#include "main/shell/Text.h"

#include "vb/Conversion.h"

namespace {

// Each measure becomes a point in one of seven fixed rows, chosen by its type. InitProjects()
// creates the rows, fills them, then records in gcolProjectPoints where each code ended up, and
// only after that colours the measures that are not inactive. UpdateVisualStateChart() turns a
// state into a colour and reaches the symbol through that table. The hover text works the other
// way round, from a screen position through the row's height band to a symbol's label. The cities
// form a separate series on the same vertical axis.
struct ProjectRow {
    int32_t* series;
    const char* title;
    int32_t shape;
    int32_t size; // 0: the control's default
    double height;
};

const std::array<ProjectRow, 7>& projectRows()
{
    // The order matters, as rowOfType() returns a position in this table. Each height is the
    // middle of a 0.05 band used by the mouse search: position 4 at 0.225 lies in 0.20 to 0.25, so
    // a height cannot be changed without the bands. The pointers lead to the globals, so a stored
    // index is seen at once.
    static const std::array<ProjectRow, 7> rows{{
        {&glngSeriesKnelpunt, "Knelpunt", forms::chartMarkerCircle, 0, 0.025},
        {&glngSeriesUiterwaardplan, "Uiterwaardplan", forms::chartMarkerTriangleDown, 0, 0.075},
        {&glngSeriesKade, "Kade", forms::chartMarkerRectangle, 0, 0.125},
        {&glngSeriesDijkverlegging, "Dijkverlegging", forms::chartMarkerTriangleUp, 0, 0.175},
        {&glngSeriesNevengeul, "Nevengeul/onttrekking", forms::chartMarkerDiamond, 6, 0.225},
        {&glngSeriesRetentie, "Groene rivier/Retentie", forms::chartMarkerCircle, 6, 0.275},
        {&glngSeriesOverig, "Overig", forms::chartMarkerDiamond, 0, 0.325},
    }};
    return rows;
}

bool isMember(int32_t id, const std::vector<int16_t>& members)
{
    return std::find(members.begin(), members.end(), id) != members.end();
}

// The row (0 .. 6) of a project type.
int rowOfType(int16_t type)
{
    // Types outside the symbol table and symbols outside 1..6 all land in the last row: symbol 3
    // gives row 2, symbols 0, 7 and 9 give row 6.
    int symbol = 7;
    if (type >= gbytTypeSymbols.LBound() && type <= gbytTypeSymbols.UBound()) symbol = gbytTypeSymbols(type);
    return symbol >= 1 && symbol <= 6 ? symbol - 1 : 6;
}

QString twoDigits(int value, int width)
{
    // The number is padded with zeros to the width asked for, so 12 at width 4 becomes "0012"; a
    // longer number keeps all its digits.
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

} // namespace

using namespace chart;

// Without a chart the symbols are skipped, but the spreadsheet, the retention factors and the
// detention step still run.
void InitProjects(int16_t RiverID)
{
    const QString R = QStringLiteral("InitProjects");
    trace(QStringLiteral("InitProjects(") + traceNumber(RiverID) + QStringLiteral(")"));
    forms::Chart* c = chartOrNull();
    if (c) {
        for (const ProjectRow& row : projectRows()) {
            VK_CHART_STEP(R, {
                *row.series = c->AddSeries(forms::chartPoint);
                forms::ChartSeries& s = c->Series(*row.series);
                s.setTitle(TranslateStr(QString::fromUtf8(row.title)));
                s.setColor(slot(9));
                s.setPointerStyle(row.shape);
                if (row.size > 0) {
                    s.setPointerHorizontalSize(row.size);
                    s.setPointerVerticalSize(row.size);
                }
                s.setMarksVisible(false);
                s.setVerticalAxis(1);
                s.setShowInLegend(true);
                s.setActive(graphOption(0));
            });
        }
        std::vector<int16_t> members;
        VK_CHART_STEP(R, members = BranchMembers(RiverID));
        for (int p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p) {
            VK_CHART_STEP(R, {
                const ProjectRecord& pr = gudtProjects(p);
                if (pr.Type != 99 && (isMember(pr.RiverID, members) || pr.RiverID == RiverID)) {
                    // A measure is shown when it belongs to a member or to the combination branch
                    // itself; type 99 is left out.
                    const ProjectRow& row = projectRows()[static_cast<std::size_t>(rowOfType(pr.Type))];
                    // Every symbol starts in slot 9, the colour of an inactive measure, so only
                    // the other states need colouring afterwards. The label has to begin with the
                    // code, because the code is read back from it below.
                    AddPointToGraph(*row.series, pr.Locsymbol2, row.height, LabelWithValue(pr.Code, pr.Name), slot(9),
                                    false);
                }
            });
        }
    }
    VK_CHART_STEP(R, chartLink().FillSpreadsheet(RiverID));
    if (c) {
        // Where each measure's symbol is, read back from the rows.
        for (const ProjectRow& row : projectRows()) {
            const forms::ChartSeries& s = c->Series(*row.series);
            for (int32_t i = 0; i < s.Count(); ++i) {
                const QString code = ShortLabel(s.PointLabel(i));
                // emplace() keeps an existing entry, so with two symbols for one code only the
                // first can be recoloured later, and the second is merely traced. An entry left
                // from an earlier branch would win in the same way, so the table must not hold
                // these codes on entry.
                if (!gcolProjectPoints.emplace(code, ProjectPoint{*row.series, i}).second)
                    trace(QStringLiteral("InitProjects: tweede symbool voor project ") + code + QStringLiteral(" op ") +
                          QStringLiteral("S/I") + twoDigits(*row.series, 3) + twoDigits(i, 4) +
                          QStringLiteral(" genegeerd"));
            }
        }
    }
    VK_CHART_STEP(R, {
        for (int p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p)
            if (gudtProjects(p).Type == 15) gudtProjects(p).RetentionFactor = static_cast<float>(fReduc(p));
    });
    VK_CHART_STEP(R, ComputeIVBDetention2());
    // This goes over the measures of all branches; those without a symbol here are not in the
    // table, and ColourPoints() passes over them. It has to come after the table is filled, or no
    // symbol would change colour.
    for (int p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p) {
        VK_CHART_STEP(R, {
            if (gudtProjects(p).State != kStateInactive) UpdateVisualStateChart(p);
        });
    }
    VK_CHART_STEP(R, chartLink().SetOnReference());
}

void PlotCities(int16_t RiverID)
{
    forms::Chart* c = chartOrNull();
    if (!c) return;
    glngSeriesCities = c->AddSeries(forms::chartPoint);
    forms::ChartSeries& s = c->Series(glngSeriesCities);
    s.setTitle(TranslateStr(QStringLiteral("Steden")));
    s.setColor(slot(9));
    s.setPointerStyle(forms::chartMarkerDiamond);
    s.setMarksVisible(true);
    s.setMarksStyle(forms::chartMarksLabel);
    s.setMarksArrowVisible(true);
    s.setMarksArrowLength(-25);
    s.setVerticalAxis(1);
    s.setShowInLegend(false);
    s.setActive(true);
    const std::vector<int16_t> members = BranchMembers(RiverID);
    for (int i = gudtCities.LBound(); i <= gudtCities.UBound(); ++i) {
        const CityRecord& city = gudtCities(i);
        // Unlike the measures, a city is matched only against the members, not against the
        // combination branch's own number.
        if (isMember(city.RiverID, members))
            AddPointToGraph(glngSeriesCities, city.Km, 0.95, city.Name, 0x00FFFF, false);
    }
}

void UpdateVisualStateChart(int32_t project)
{
    const ProjectRecord& p = gudtProjects(project);
    int32_t colour = 0;
    switch (p.State) {
    case kStateInactive: colour = slot(9); break;
    case kStateActive: {
        colour = slot(10);
        // Groups count from 1. The search goes on past groups without a separate colour, so a
        // measure in two groups gets slot 11 even if only the second one asks for it.
        for (int g = 1; g <= kGroupCount; ++g) {
            const GroupRecord& group = gudtGroups[static_cast<std::size_t>(g)];
            if (group.ProjectCodes && KeyExistsInCollection(p.Code, *group.ProjectCodes) && group.SeparateColour) {
                colour = slot(11);
                break;
            }
        }
        break;
    }
    case kStateBlocked: colour = slot(12); break;
    default: colour = 0; break;
    }
    // The old colour of -1 makes ColourPoint() paint whatever the point's present colour is,
    // whereas the colour menu passes the former colour and so changes only points that still have
    // it.
    ColourPoints(p.Code, colour, -1);
}

void FindProjectPoint(int32_t Series, float Lower, float Upper, int32_t X, int32_t Y, QString& Text, bool& Found)
{
    // Text is left untouched when nothing is found, so callers have to look at Found first.
    Found = false;
    forms::Chart* c = chartOrNull();
    if (!c) return;
    const forms::ChartSeries& s = c->Series(Series);
    const float v = static_cast<float>(s.YScreenToValue(Y));
    // The limits themselves are excluded, so a value of exactly the limit between two rows belongs
    // to neither.
    if (v <= Lower || v >= Upper) return;
    const double kmLeft = s.XScreenToValue(X - 3);
    const double kmRight = s.XScreenToValue(X + 3);
    for (int32_t i = 0; i < s.Count(); ++i) {
        const double km = s.XValue(i);
        // This is the same three-pixel test as for a press and must stay equal to it, or the text
        // would name a different measure from the one a press switches.
        if (kmLeft >= km && kmRight <= km) {
            const QString label = s.PointLabel(i);
            const int32_t project = GetProjectIndex(ShortLabel(label));
            // A code without a project has a negative index and counts as ungrouped, so its own
            // label is shown. For a grouped measure the group is named instead.
            const QString group = project >= 0 ? gudtProjects(project).GroupCode : QString();
            Text = group.isEmpty() ? QStringLiteral("  ") + label + QStringLiteral("  ")
                                   : QStringLiteral("  ") + TranslateStr(QStringLiteral("Groep : ")) + group +
                                         QStringLiteral("  ");
            Found = true;
            return;
        }
    }
}

QString ProjectTextAtPoint(int32_t X, int32_t Y)
{
    if (!chartOrNull()) return {};
    const std::array<int32_t, 7> rows = ProjectRowSeries();
    for (std::size_t n = 0; n < rows.size(); ++n) {
        // Rows are taken as filled from the front: the first negative index ends the search with
        // an empty text.
        if (rows[n] < 0) return {};
        QString text;
        bool found = false;
        FindProjectPoint(rows[n], 0.05f * static_cast<float>(n), 0.05f * static_cast<float>(n + 1), X, Y, text, found);
        if (found) return text;
    }
    return {};
}
