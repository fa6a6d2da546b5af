// The chart's series after a branch change on the demo data: layout and
// indices, target and alternative levels with the room options and the
// HR'96 switch, the dike over-heights, the measure rows and the cities.
#include "ChartFixture.h"

#include "cmake/testmain/TestPictures.h"

#include "main/shell/SmallRoutines.h"

#include "vb/Locale.h"

#include <QImage>

#include <cmath>

// KmLabel rounds to the nearest half kilometre and writes one decimal with the separator of the
// locale in force, so each distance is checked under both locales. RoundAxisRange widens a range
// to whole numbers.
TEST(ChartHelpers, KmLabelAndRoundAxisRange)
{
    struct KmCase {
        double km;
        const char* c;
        const char* nl;
    };
    // A tie on a quarter kilometre goes to the even number of halves: 867.25 doubles to 1734.5,
    // goes to 1734 and gives 867.0, while 867.75 doubles to 1735.5, goes to 1736 and gives 868.0.
    // The distance 16383.75 rounds to 32768 halves, one more than a 16-bit integer can hold, so
    // the rounding needs a wider type.
    const KmCase kms[] = {{867.3, "867.5", "867,5"}, {867.2, "867.0", "867,0"}, {867.25, "867.0", "867,0"},
                          {867.75, "868.0", "868,0"}, {12.3, "12.5", "12,5"},   {0.0, "0.0", "0,0"},
                          {16383.75, "16384.0", "16384,0"}, {-1.3, "-1.5", "-1,5"}};
    for (const KmCase& k : kms) {
        {
            // The inner block ends the C locale before the Dutch one is set for the same case.
            vb::LocaleScope scope(QStringLiteral("C"));
            EXPECT_EQ(KmLabel("W", k.km), QStringLiteral("W") + k.c) << k.km;
            EXPECT_EQ(KmLabel("", k.km), QString::fromLatin1(k.c)) << k.km;
        }
        vb::LocaleScope scope(QStringLiteral("nl_NL"));
        EXPECT_EQ(KmLabel("", k.km), QString::fromLatin1(k.nl)) << k.km;
    }
    struct RangeCase {
        float min, max, wantMin, wantMax;
    };
    // The upper bound is the next whole number strictly above the maximum, so 2 becomes 3 and -0.1
    // becomes 0. The lower bound is the minimum rounded down but never above -1, so -1.2 becomes
    // -2, while both 0 and 0.3 become -1.
    const RangeCase ranges[] = {{-0.2f, -0.1f, -1, 0}, {0.3f, 1.2f, -1, 2}, {-2, 2, -2, 3},
                                {-0.4f, 0.7f, -1, 1},   {-1.2f, 2.0f, -2, 3}, {0, 1, -1, 2}, {-1, 0, -1, 1}};
    for (const RangeCase& r : ranges) {
        // RoundAxisRange changes its arguments in place, so it works on copies and the case keeps
        // its input for the failure text.
        float lo = r.min, hi = r.max;
        RoundAxisRange(lo, hi);
        EXPECT_EQ(lo, r.wantMin) << r.min << " " << r.max;
        EXPECT_EQ(hi, r.wantMax) << r.min << " " << r.max;
    }
}

TEST_F(ChartFixture, SingleBranchLayout)
{
    showBranch(2);
    const int32_t T = gudtTasks(2).LastTaskIndex + 1;
    // The legend check at the end needs a second target; with only one, series 1 would already be
    // the alternative.
    ASSERT_GT(T, 1);
    EXPECT_EQ(glngAltSeries, T);
    EXPECT_EQ(glngAxisSeries, T + 1);
    EXPECT_EQ(glngSeriesKnelpunt, T + 2);
    EXPECT_EQ(glngSeriesOverig, T + 8);
    EXPECT_EQ(glngSeriesCities, T + 9);
    EXPECT_EQ(glngSeriesDikeOverL, T + 10);
    EXPECT_EQ(glngSeriesDikeOverR, T + 11);
    EXPECT_EQ(c().SeriesCount(), T + 12);
    EXPECT_EQ(c().HeaderLine(0), "Tak Waal");
    EXPECT_EQ(c().BottomAxis().Minimum(), 867.0);
    EXPECT_EQ(c().BottomAxis().Maximum(), 952.0);
    EXPECT_TRUE(c().BottomAxis().Inverted());
    EXPECT_EQ(c().BottomAxis().Increment(), 10.0);
    EXPECT_EQ(c().PanelColor(), 0x00E0E0E0);
    for (int32_t s = 0; s < T; ++s) {
        EXPECT_EQ(series(s).Title(), gudtTasks(2).Name(s));
        EXPECT_EQ(series(s).Count(), rows(2));
        EXPECT_EQ(series(s).Color(), 0x0000FF);
    }
    EXPECT_EQ(series(glngAltSeries).Title(), "Inrichtingsalternatief");
    EXPECT_EQ(series(glngAltSeries).Count(), rows(2));
    EXPECT_EQ(series(glngAltSeries).PointLabel(0), KmLabel(gudtRiverData(2).KmCode(0), gudtRiverData(2).RivKm(0)));
    EXPECT_EQ(series(glngAxisSeries).Count(), 2);
    EXPECT_FALSE(series(glngAxisSeries).ShowInLegend());
    EXPECT_EQ(series(glngSeriesKnelpunt).Title(), "Knelpunt");
    EXPECT_EQ(series(glngSeriesRetentie).PointerHorizontalSize(), 6);
    EXPECT_FALSE(series(glngSeriesCities).ShowInLegend());
    EXPECT_EQ(series(glngSeriesDikeOverL).Title(), "Dijkoverhoogte beschikbaar L");
    EXPECT_EQ(series(glngSeriesDikeOverR).LinePenStyle(), forms::chartPenDot);
    // The spreadsheet is filled for the new branch before any other call that the link records.
    EXPECT_EQ(link->calls.front(), "FillSpreadsheet 2");
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();

    // The legend: the active target and the first other one.
    for (int a : {0, T - 1}) {
        // With target 0 active the first other one is series 1; with the last target active it is
        // series 0. Both ends are tried because the rule switches there.
        gudtRivers(2).TaskIndex = static_cast<int16_t>(a);
        SetTaskLegend();
        int listed = 0;
        for (int32_t s = 0; s < T; ++s) listed += series(s).ShowInLegend() ? 1 : 0;
        EXPECT_EQ(listed, 2);
        EXPECT_TRUE(series(a).ShowInLegend());
        EXPECT_TRUE(series(a == 0 ? 1 : 0).ShowInLegend());
    }
}

TEST_F(ChartFixture, CombinationBranchLayout)
{
    showBranch(1001);
    // The combination needs as many target series as its member with the most targets. Starting at
    // -1 keeps the sum right for members without targets, which would put the alternative at 0.
    int M = -1;
    for (int16_t b : {2, 3, 4}) M = std::max<int>(M, gudtTasks(b).LastTaskIndex);
    EXPECT_EQ(glngAltSeries, M + 1);
    EXPECT_EQ(c().HeaderLine(0), "Tak Rijntakken");
    EXPECT_EQ(c().BottomAxis().Minimum(), 867.0);
    EXPECT_EQ(c().BottomAxis().Maximum(), 946.0);
    // Each target series holds a point for every row of all members, also where a member has fewer
    // targets than the combination has series; otherwise point numbers would no longer match rows
    // across the series.
    for (int32_t s = 0; s <= glngAltSeries; ++s) EXPECT_EQ(series(s).Count(), rows(1001)) << s;
    EXPECT_EQ(series(glngSeriesDikeOverL).Count(), rows(1001));
    // The second member's points follow the first member's last one.
    const int first = gudtRiverData(2).LastIndex + 1;
    // The member's row 0 lands at the point number that equals the row count of branch 2: if its
    // last index is 9, branch 3 starts at point 10.
    EXPECT_EQ(series(glngAltSeries).XValue(first), gudtRiverData(3).RivKm(0));
    EXPECT_NEAR(series(glngAltSeries).YValue(first), gudtRiverData(3).ResultingTask(0), 1e-5);
    // Cities of the members only; measures of the members.
    for (int32_t i = 0; i < series(glngSeriesCities).Count(); ++i) {
        const QString name = series(glngSeriesCities).PointLabel(i);
        bool member = false;
        // A city name may occur in more than one record, so one record on a member branch is
        // enough. A label that matches no record leaves the flag false and fails.
        for (int k = gudtCities.LBound(); k <= gudtCities.UBound(); ++k)
            if (gudtCities(k).Name == name) member = member || (gudtCities(k).RiverID >= 2 && gudtCities(k).RiverID <= 4);
        EXPECT_TRUE(member) << name.toStdString();
    }
    int symbols = 0;
    for (int32_t s : chart::ProjectRowSeries()) symbols += series(s).Count();
    int expected = 0;
    // Projects of type 99 are expected to have no symbol. The others on the member branches must
    // each have one symbol in a measure series and one entry in gcolProjectPoints, so both totals
    // are held against the same count.
    for (int p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p)
        if (gudtProjects(p).Type != 99 && gudtProjects(p).RiverID >= 2 && gudtProjects(p).RiverID <= 4) ++expected;
    EXPECT_EQ(symbols, expected);
    EXPECT_EQ(static_cast<int>(gcolProjectPoints.size()), expected);
}

TEST_F(ChartFixture, BranchWithoutTasksAndNotInitialised)
{
    // An initialised branch with a last index of -1 has no targets. That is a valid state: the
    // alternative moves up to series 0 and no message appears.
    gudtTasks(7).LastTaskIndex = -1;
    gudtTasks(7).TaskInitialised = true;
    gintCurrentRiver = 7;
    InitGraph(7);
    EXPECT_EQ(glngAltSeries, 0);
    EXPECT_EQ(glngAxisSeries, 1);
    EXPECT_EQ(c().LeftAxis().Minimum(), -1);
    EXPECT_EQ(c().LeftAxis().Maximum(), 2);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
    prompts.clear();

    // The branch does have targets, so the alternative at series 0 below can only come from the
    // cleared flag. Unlike the empty branch above, this case gives one message and an axis that
    // ends at 1 instead of 2.
    ASSERT_GE(gudtTasks(2).LastTaskIndex, 0);
    gudtTasks(2).TaskInitialised = false;
    gintCurrentRiver = 2;
    InitGraph(2);
    EXPECT_EQ(glngAltSeries, 0);
    ASSERT_EQ(messages().size(), 1) << messages().join("|").toStdString();
    EXPECT_EQ(messages().front(), "Taak voor tak Waal is niet geïnitialiseerd.");
    EXPECT_EQ(c().LeftAxis().Minimum(), -1);
    EXPECT_EQ(c().LeftAxis().Maximum(), 1);
}

TEST_F(ChartFixture, TargetAndAlternativeLevelsFollowRoomAndHR96)
{
    showBranch(2);
    const RiverDataRecord& rd = gudtRiverData(2);
    // The levels with the options in their starting state are kept as a baseline; the later checks
    // compare with them and not with the stored values.
    std::vector<double> target, alt;
    for (int r = 0; r <= rd.LastIndex; ++r) {
        target.push_back(series(0).YValue(r));
        alt.push_back(series(glngAltSeries).YValue(r));
        EXPECT_NEAR(target.back(), gudtTaskData(2).Task(0).Values(r), 1e-5);
    }
    // Setting the flag does not redraw anything by itself, hence the call to RePlotTasks. The
    // option lowers a target by the room of its row and must leave the alternative exactly as it
    // was.
    gblnOptionFlags[0] = true;
    RePlotTasks(2);
    for (int r = 0; r <= rd.LastIndex; ++r) {
        EXPECT_NEAR(series(0).YValue(r), target[r] - rd.Korvelin[0](r), 1e-4) << r;
        EXPECT_EQ(series(glngAltSeries).YValue(r), alt[r]);
    }
    // The room option is cleared without a redraw. The levels expected after the click contain no
    // room, so the click has to compute the targets afresh and not just shift the plotted points.
    gblnOptionFlags[0] = false;
    // Relative to HR'96 off: every level moves up by the row's reference level.
    mnuGraphOptions_Click(8);
    EXPECT_FALSE(chart::graphOption(8));
    for (int r = 0; r <= rd.LastIndex; ++r) {
        EXPECT_NEAR(series(0).YValue(r), target[r] + rd.Level(r), 1e-3) << r;
        EXPECT_NEAR(series(glngAltSeries).YValue(r), alt[r] + rd.Level(r), 1e-3) << r;
    }
    // The axis then covers the absolute levels in whole metres.
    EXPECT_GE(c().LeftAxis().Maximum(), rd.Level(0));
    // A second click switches the option back on and must restore the baseline.
    mnuGraphOptions_Click(8);
    EXPECT_NEAR(series(glngAltSeries).YValue(0), alt[0], 1e-6);

    // The fixed scale holds whatever the levels.
    gblnFixedLeftAxis = true;
    gsngLeftAxisMin = -0.5f;
    gsngLeftAxisMax = 2.5f;
    UpdateAlternativeSeries(2);
    EXPECT_EQ(c().LeftAxis().Minimum(), -0.5);
    EXPECT_EQ(c().LeftAxis().Maximum(), 2.5);
}

TEST_F(ChartFixture, TaskChangeRestylesAndRecomputes)
{
    showBranch(2);
    // The calls made while showing the branch are dropped, so that the RecalcAlt found below must
    // come from TaskChange.
    link->calls.clear();
    TaskChange(2, 1);
    EXPECT_EQ(gudtRivers(2).TaskIndex, 1);
    // Only the active target is drawn solid and with point markers; the loop stops before the
    // alternative, whose style is not part of this rule.
    for (int32_t s = 0; s < glngAltSeries; ++s) {
        EXPECT_EQ(series(s).LinePenStyle(), s == 1 ? forms::chartPenSolid : forms::chartPenDot) << s;
        EXPECT_EQ(series(s).PointerVisible(), s == 1) << s;
    }
    EXPECT_TRUE(link->calls.contains("RecalcAlt 2"));
    EXPECT_NEAR(series(glngAltSeries).YValue(3), gudtRiverData(2).ResultingTask(3), 1e-6);

    prompts.clear();
    // A combination has no target choice of its own, so its id is answered with one warning.
    TaskChange(1001, 0);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().front(), "Waarschuwing: TaskChange aangeroepen met RiverID>1000 !");
}

TEST_F(ChartFixture, DikeSeriesGapsAndColours)
{
    // Distinct colours for the banks and the stabilities.
    for (int i = 2; i <= 7; ++i) glngColours[static_cast<std::size_t>(i)] = 0x000010 * i;
    showBranch(1001);
    const std::vector<int32_t> availL = chart::availableDikePoints(1001, true);
    // The point number p runs on over all members while the row r starts again at 0 for each of
    // them.
    int32_t p = 0;
    int gaps = 0;
    for (int16_t b : chart::BranchMembers(1001)) {
        const RiverDataRecord& rd = gudtRiverData(b);
        for (int r = 0; r <= rd.LastIndex; ++r, ++p) {
            // An over-height of exactly 0 counts as not available and gives a null point, which
            // has no colour or value to check.
            const bool available = rd.DikeOverL(r) > 0.0;
            EXPECT_EQ(series(glngSeriesDikeOverL).IsNull(p), !available) << p;
            if (!available) {
                ++gaps;
                continue;
            }
            const QString st = rd.DikeStabilityL(r);
            const int32_t want = st == "S" ? 0x40 : st == "I" ? 0x60 : 0x20;
            EXPECT_EQ(series(glngSeriesDikeOverL).PointColor(p), want) << p;
            EXPECT_NEAR(series(glngSeriesDikeOverL).YValue(p), rd.DikeOverL(r), 1e-9);
        }
    }
    EXPECT_GT(gaps, 0) << "the demo data should hold a row without over-height";
    EXPECT_EQ(static_cast<int>(availL.size()), rows(1001) - gaps);
    EXPECT_EQ(series(glngSeriesDikeOverL).Color(), 0x60);
    EXPECT_EQ(series(glngSeriesDikeOverR).Color(), 0x50);

    // Without the option available rows sit at 0; gaps stay gaps.
    hydro::setHooks(nullptr);
    // The list availL was taken before the hooks were removed, so it still names the points that
    // must now drop to 0 without turning into gaps.
    RePlotDikeOverheight(1001);
    for (int32_t q : availL) EXPECT_EQ(series(glngSeriesDikeOverL).YValue(q), 0.0);
    p = 0;
    for (int16_t b : chart::BranchMembers(1001))
        for (int r = 0; r <= gudtRiverData(b).LastIndex; ++r, ++p)
            EXPECT_EQ(series(glngSeriesDikeOverL).IsNull(p), gudtRiverData(b).DikeOverL(r) <= 0.0);
}

TEST_F(ChartFixture, SymbolsByStateAndProjectPoints)
{
    showBranch(2);
    ASSERT_FALSE(gcolProjectPoints.empty());
    // Each entry leads from a project code to the series and point of its symbol, which must agree
    // with the project's state, label and height.
    for (const auto& [code, where] : gcolProjectPoints) {
        const int32_t p = GetProjectIndex(code);
        ASSERT_GE(p, 0) << code.toStdString();
        const int32_t state = gudtProjects(p).State;
        const int32_t colour = series(where.series).PointColor(where.point);
        if (state == kStateInactive) {
            EXPECT_EQ(colour, glngColours[9]);
        } else if (state == kStateBlocked) {
            EXPECT_EQ(colour, glngColours[12]);
        }
        EXPECT_EQ(ShortLabel(series(where.series).PointLabel(where.point)), code);
        // Each measure series has its own height, 0.05 apart: the first lies at 0.025, the second
        // at 0.075 and the seventh at 0.325.
        EXPECT_NEAR(series(where.series).YValue(where.point), 0.025 + 0.05 * (where.series - glngSeriesKnelpunt), 1e-9);
    }
    // Switching one on recolours its symbol, a code without symbol changes nothing.
    auto inGroup = [](const QString& code) {
        // A group may have no code list, so the pointer is tested before it is used.
        for (const GroupRecord& g : gudtGroups)
            if (g.ProjectCodes && g.ProjectCodes->Exists(code)) return true;
        return false;
    };
    auto it = gcolProjectPoints.begin();
    while (it != gcolProjectPoints.end() && inGroup(it->first)) ++it;
    // The search stops at the first project that is in no group; without one the iterator is at
    // the end and must not be read.
    ASSERT_NE(it, gcolProjectPoints.end());
    const QString code = it->first;
    const ProjectPoint where = it->second;
    const int32_t p = GetProjectIndex(code);
    if (gudtProjects(p).State == kStateInactive) {
        gudtProjects(p).State = kStateActive;
        UpdateVisualStateChart(p);
        EXPECT_EQ(series(where.series).PointColor(where.point), glngColours[10]);
        gudtProjects(p).State = 3;
        UpdateVisualStateChart(p);
        EXPECT_EQ(series(where.series).PointColor(where.point), 0);
    }
    ColourPoints("NO_SUCH_CODE", 0x123456, -1);

    // The cities are yellow, labelled below their symbols.
    ASSERT_GT(series(glngSeriesCities).Count(), 0);
    EXPECT_EQ(series(glngSeriesCities).PointColor(0), 0x00FFFF);
    EXPECT_EQ(series(glngSeriesCities).MarksArrowLength(), -25);
    EXPECT_EQ(series(glngSeriesCities).YValue(0), 0.95);
}

TEST_F(ChartFixture, DrawsTheBranch)
{
    showBranch(2);
    TaskChange(2, 1);
    // Drawing at the chart's own size makes the pixel positions computed by the series below match
    // those of the image.
    const QImage image = c().toImage(c().size());
    EXPECT_EQ(image.pixel(1, 1), qRgb(0xE0, 0xE0, 0xE0));
    // The alternative's line (blue) at one of its points.
    const forms::ChartSeries& alt = series(glngAltSeries);
    const QRgb at = image.pixel(alt.CalcXPosValue(alt.XValue(5)), alt.CalcYPosValue(alt.YValue(5)));
    EXPECT_GT(qBlue(at), 150);
    testsupport::keepPicture(image, QStringLiteral("river-chart-waal"));
}
