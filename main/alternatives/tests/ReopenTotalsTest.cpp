// An unchanged alternative reopens as it was stored: the same measures,
// partitions and cost totals after a save and open and after an exchange
// file round trip; a new alternative starts unchanged.
#include "AlternativesFixture.h"

#include "main/chart/RiverChart.h"
#include "main/dialogs/frmAltInfo.h"
#include "main/mainwindow/CommandLink.h"
#include "main/report/ReportScope.h"
#include "main/report/ReportValues.h"
#include "main/report/ShowReport.h"
#include "main/score/ScoreData.h"
#include "main/spreadsheet/Sheet.h"

#include "forms/Chart.h"
#include "forms/CommonDialogs.h"
#include "forms/FlexGrid.h"
#include "forms/RichTextBox.h"

#include <QCheckBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct Totals {
    double total = 0;
    double zrv = 0;
    QString panel;
    std::vector<int32_t> states; // every project, the partitions included
    bool operator==(const Totals&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Totals& t)
{
    os << "total " << t.total << ", ZRV " << t.zrv << ", panel '" << t.panel.toStdString() << "', states";
    for (int32_t s : t.states) os << ' ' << s;
    return os;
}

} // namespace

class ReopenTotals : public AlternativesOnDemo {
protected:
    Totals totals() const
    {
        Totals t{gdblTotalCost, gdblZRVCost, main->panelText(4), {}};
        for (int32_t p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p) t.states.push_back(gudtProjects(p).State);
        return t;
    }
    // As the spreadsheet switches a measure: the rules, then the
    // recomputation of the branch on screen; then the Boven-Rijn on screen,
    // whose split sets the partitions for the new levels.
    void switchOnWaal(const char* code)
    {
        main->selectRiverEntry(main->cboRiver->findData(2));
        ChangeProjectState(project(code));
        main->RecalcAlt(gintCurrentRiver);
        main->selectRiverEntry(main->cboRiver->findData(0));
    }
    static bool partitionActive()
    {
        for (const char* code : {"SCHOT_PK_NL", "SCHOT_PK_IJ", "SCHOT_WL_IJ"})
            if (gudtProjects(project(code)).State == kStateActive) return true;
        return false;
    }
};

TEST_F(ReopenTotals, SaveAndOpenKeepTheCostTotals)
{
    switchOnWaal("WL_NG_02");
    ASSERT_TRUE(partitionActive()) << "the demo's split sets a partition, whose cost does not count";
    const Totals before = totals();
    main->SaveAlternative(true, QStringLiteral("Leeg"), QString(), -1);
    const int32_t id = glngAltID;
    ASSERT_GE(id, 0);
    EXPECT_TRUE(sqlite(altDb(), QStringLiteral("SELECT ProjectCode FROM ProjectsInAlternative WHERE AltID=%1").arg(id))
                    .contains(QStringLiteral("SCHOT_")))
        << "the stored alternative lists the active partition, as the file layout has it";

    main->OpenAlternative(id);
    EXPECT_EQ(totals(), before);
    EXPECT_FALSE(gblnAltChanged);
    EXPECT_EQ(prompts.count(), 0u) << "a new alternative leaves nothing to ask about";
}

TEST_F(ReopenTotals, AnExchangeFileRoundTripKeepsTheCostTotals)
{
    switchOnWaal("WL_NG_02");
    const Totals before = totals();
    const QString path = dir.path() + "/leeg.rvr";
    main->WriteAlternativeToFile(path);

    forms::DialogRecorder dialogs;
    dialogs.answerFile(path);
    prompts.answer(forms::vbYes); // drop the unsaved changes
    main->ImportAlternative(true);
    EXPECT_EQ(totals(), before);
    EXPECT_FALSE(gblnAltChanged);

    // Added to an alternative that holds the same measure, nothing changes.
    dialogs.answerFile(path);
    main->ImportAlternative(false);
    EXPECT_EQ(totals(), before);
}

TEST_F(ReopenTotals, ANewAlternativeIsUnchanged)
{
    // The demo has a group that is on by default: reading the data for a
    // new alternative switches it on, which is no change of the alternative.
    gblnAltChanged = false; // as the program starts
    main->NewAlternative();
    EXPECT_FALSE(gblnAltChanged);
    main->NewAlternative(); // asks nothing
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_FALSE(gblnAltChanged);
}

TEST_F(ReopenTotals, TheOnlySelectedFilterShowsTheRowsDrawnAsSelected)
{
    // The Rhine branches together: the rows of all three partitions show.
    main->selectRiverEntry(main->cboRiver->findData(1001));
    const std::vector<int32_t> before = totals().states;
    ChangeProjectState(project("WL_NG_02"));
    main->RecalcAlt(gintCurrentRiver);
    // The export computes every branch: the split at the bifurcations sets
    // a partition for the new Waal levels, without redrawing its row.
    main->WriteLevelsToFile(dir.path() + "/levels.brs");
    int changed = 0;
    for (const char* code : {"SCHOT_PK_NL", "SCHOT_PK_IJ", "SCHOT_WL_IJ"})
        if (gudtProjects(project(code)).State != before[size_t(project(code))]) ++changed;
    ASSERT_GE(changed, 1) << "the export moved a partition";
    forms::FlexGrid& g = *main->vsFlexArray;
    const int32_t codeCol = gintDisplayColumn(2);
    const int32_t stateCol = gintDisplayColumn(0);
    main->chkOnlySelected->click();
    int shown = 0;
    for (int32_t r = 6; r < g.Rows(); ++r) {
        const QString code = g.TextMatrix(r, codeCol);
        const bool drawnSelected = g.TextMatrix(r, stateCol).toInt() == kStateActive;
        EXPECT_EQ(g.RowHeight(r) > 0, drawnSelected) << code.toStdString();
        if (g.RowHeight(r) > 0) ++shown;
    }
    EXPECT_GE(shown, 1);
    main->chkOnlySelected->click();
}

// The partition computation sets the partitions' states itself (no switch
// draws them); after an alternative is read, each partition's row, chart
// symbol and place under "only selected" follow the state it leaves.
class PartitionDrawing : public ReopenTotals {
protected:
    // As a user builds it: a Waal side channel, two IJssel measures, a look
    // at the Boven-Rijn (whose split sets the partitions) and back to the
    // IJssel, where the IJssel partition is drawn.
    void build()
    {
        main->selectRiverEntry(main->cboRiver->findData(2));
        ChangeProjectState(project("WL_NG_02"));
        main->RecalcAlt(gintCurrentRiver);
        main->selectRiverEntry(main->cboRiver->findData(3));
        for (const char* code : {"IJ_NG_01", "IJ_ZB_01"}) {
            ChangeProjectState(project(code));
            main->RecalcAlt(gintCurrentRiver);
        }
        main->selectRiverEntry(main->cboRiver->findData(0));
        main->selectRiverEntry(main->cboRiver->findData(3));
    }
    int32_t rowOf(const QString& code) const
    {
        forms::FlexGrid& g = *main->vsFlexArray;
        for (int32_t r = 6; r < g.Rows(); ++r)
            if (g.TextMatrix(r, gintDisplayColumn(2)) == code) return r;
        return -1;
    }
    // Every partition on the branch on screen drawn as its state: the state
    // cell, the row's colour, the chart symbol, and its row shown by the
    // "only selected" filter exactly when it is active. Returns how many
    // were on screen.
    int expectPartitionsDrawnAsTheirState(const char* when)
    {
        SCOPED_TRACE(when);
        forms::FlexGrid& g = *main->vsFlexArray;
        const int32_t last = g.Cols() - 1;
        int listed = 0;
        for (const char* c : {"SCHOT_PK_NL", "SCHOT_PK_IJ", "SCHOT_WL_IJ"}) {
            const QString code = QString::fromLatin1(c);
            const int32_t state = gudtProjects(project(c)).State;
            const int32_t r = rowOf(code);
            if (r < 0) continue;
            ++listed;
            EXPECT_EQ(g.TextMatrix(r, gintDisplayColumn(0)), QString::number(state)) << c;
            g.setRow(r);
            g.setCol(last);
            EXPECT_EQ(g.CellBackColor(), state == kStateActive ? glngColours[15] : glngColours[14]) << c;
            const auto point = gcolProjectPoints.find(code);
            if (point == gcolProjectPoints.end()) {
                ADD_FAILURE() << c << " has no chart symbol";
                continue;
            }
            EXPECT_EQ(chart::objChart().Series(point->second.series).PointColor(point->second.point),
                      state == kStateActive ? glngColours[10] : glngColours[9])
                << c;
            main->chkOnlySelected->click();
            EXPECT_EQ(g.RowHeight(r) > 0, state == kStateActive) << c << " under \"only selected\"";
            main->chkOnlySelected->click();
            EXPECT_GT(g.RowHeight(r), 0) << c;
        }
        return listed;
    }
};

TEST_F(PartitionDrawing, AfterOpenImportAndSwitchesARowFollowsThePartitionState)
{
    build();
    ASSERT_EQ(gudtProjects(project("SCHOT_PK_IJ")).State, kStateActive)
        << "the demo's split lets the IJssel partition govern for this alternative";
    ASSERT_EQ(expectPartitionsDrawnAsTheirState("built"), 1);
    const std::vector<int32_t> built = totals().states;
    main->SaveAlternative(true, QStringLiteral("IJssel en Waal"), QString(), -1);
    const int32_t id = glngAltID;
    const QString path = dir.path() + "/ijssel.rvr";
    main->WriteAlternativeToFile(path);

    main->NewAlternative();
    main->OpenAlternative(id);
    EXPECT_EQ(gintCurrentRiver, 3);
    EXPECT_EQ(totals().states, built) << "the alternative reads back as it was built";
    EXPECT_EQ(expectPartitionsDrawnAsTheirState("opened"), 1);

    // A switch on the branch on screen leaves the drawing true.
    prompts.answer(forms::vbOK); // the measure belongs to the group "IJssel"
    ChangeProjectState(project("IJ_NG_01"));
    main->RecalcAlt(gintCurrentRiver);
    EXPECT_EQ(expectPartitionsDrawnAsTheirState("switched"), 1);

    forms::DialogRecorder dialogs;
    dialogs.answerFile(path);
    prompts.answer(forms::vbYes); // drop the unsaved changes
    main->ImportAlternative(true);
    EXPECT_EQ(totals().states, built) << "the file reads back as it was built";
    EXPECT_EQ(expectPartitionsDrawnAsTheirState("imported"), 1);

    // The Rhine branches together show all three partitions; a target
    // chosen for the Waal moves the split, and the rows follow.
    main->selectRiverEntry(main->cboRiver->findData(1001));
    EXPECT_EQ(expectPartitionsDrawnAsTheirState("Rhine branches"), 3);
    const std::vector<int32_t> before = totals().states;
    TaskChange(2, 1);
    EXPECT_NE(totals().states, before) << "the demo's Waal target moves a partition";
    EXPECT_EQ(expectPartitionsDrawnAsTheirState("Waal target"), 3);
}

// The partitions drawn are those the computation chose for what is on
// screen: at the start, after a switch on a branch below the bifurcations
// and after an open. A report of that state, which runs the partition
// computation once more, counts the same partitions and changes no row.
TEST_F(PartitionDrawing, TheDrawingShowsThePartitionsTheReportCounts)
{
    // The whole region's report in its viewer, as the report button makes
    // it; the viewer's text is read while it is on screen, then it closes.
    auto wholeRegionReport = [&] {
        QString text;
        QTimer::singleShot(0, [&] {
            text = AltInfoWindow().rtxInfo->Text();
            AltInfoWindow().cmdClose_Click();
        });
        report::ShowReport(report::ALL, true, -1);
        return text;
    };
    auto active = [] {
        QStringList out;
        for (const char* c : {"SCHOT_PK_NL", "SCHOT_PK_IJ", "SCHOT_WL_IJ"})
            if (gudtProjects(project(c)).State == kStateActive) out << QString::fromLatin1(c);
        return out.join(QLatin1Char(' '));
    };
    auto expectDrawnAsCounted = [&](const char* when, const char* partition) {
        SCOPED_TRACE(when);
        EXPECT_EQ(active(), QString::fromLatin1(partition)) << "the partition the demo's levels choose";
        EXPECT_EQ(expectPartitionsDrawnAsTheirState(when), 1) << "the Waal's partition is on screen";
        const std::vector<int32_t> drawn = totals().states;
        const QString text = wholeRegionReport();
        EXPECT_TRUE(text.contains(QString::fromLatin1(partition))) << "the report lists the partition drawn";
        EXPECT_EQ(totals().states, drawn) << "the report chose other partitions than those drawn";
        EXPECT_EQ(expectPartitionsDrawnAsTheirState(when), 1);
    };

    // The program's start shows the Waal, whose own partition is active.
    ASSERT_EQ(gintCurrentRiver, 2);
    expectDrawnAsCounted("start", "SCHOT_WL_IJ");

    // A Waal side channel moves the split to the IJssel partition.
    ChangeProjectState(project("WL_NG_02"));
    main->RecalcAlt(gintCurrentRiver);
    expectDrawnAsCounted("switched", "SCHOT_PK_IJ");

    main->SaveAlternative(true, QStringLiteral("Nevengeul Waal"), QString(), -1);
    const int32_t id = glngAltID;
    main->NewAlternative();
    expectDrawnAsCounted("new", "SCHOT_WL_IJ");
    main->OpenAlternative(id);
    ASSERT_EQ(gintCurrentRiver, 2);
    expectDrawnAsCounted("opened", "SCHOT_PK_IJ");
    EXPECT_EQ(prompts.count(), 0u);
}

// The status bar's total and the score table's count differently by design:
// the status bar adds the cost of every measure the user switched on, the
// score table (as the report) leaves out the members of a group whose
// effects are kept apart ("Nevengeulen Waal" holds WL_NG_02) and counts the
// partition the computation switched on. The score table's column of a
// stored alternative is the report of that alternative opened.
TEST_F(ReopenTotals, TheScoreTableCountsAStoredAlternativeAsItsReport)
{
    main->selectRiverEntry(main->cboRiver->findData(2));
    ChangeProjectState(project("WL_NG_02"));
    main->RecalcAlt(gintCurrentRiver);
    main->SaveAlternative(true, QStringLiteral("Ooij"), QString(), -1);
    const int32_t id = glngAltID;

    int32_t costRow = -1;
    for (int32_t r = 1; r <= gudtSpreadData.UBound(); ++r)
        if (gudtSpreadData(r).Calc_Spread.contains(QLatin1String("RUNCOST"))) costRow = r;
    ASSERT_GT(costRow, 0);
    auto cost = [&](const char* code) { return gudtProjects(project(code)).MetaValues(costRow).toDouble(); };
    EXPECT_NEAR(gdblTotalCost, cost("BR_OB_01") + cost("BE_OB_01") + cost("WL_NG_02"), 1e-9)
        << "the status bar: every measure switched on, the group on by default included";
    EXPECT_EQ(main->panelText(4), QStringLiteral("  TotKostEx. 31.3 M€  "));

    // The report of the alternative opened: every branch computed, then
    // the values collected.
    main->NewAlternative();
    main->OpenAlternative(id);
    SplitTask(0);
    for (int32_t b = glngFirstRiverID; b <= report::LastRiverID(); ++b)
        ComputeRiverDataResults(gudtRivers(b).TaskIndex, static_cast<int16_t>(b));
    report::CollectReportValues(report::ResolveScope(report::ALL, 0));
    const vb::Array<vb::Variant> reported = gvarReportData;
    double partitions = 0;
    for (const char* code : {"SCHOT_PK_NL", "SCHOT_PK_IJ", "SCHOT_WL_IJ"})
        if (gudtProjects(project(code)).State == kStateActive) partitions += cost(code);
    EXPECT_GT(partitions, 0.0) << "the demo's split switches a partition on for this alternative";
    EXPECT_NEAR(reported(costRow).toDouble(), gdblTotalCost - cost("WL_NG_02") + partitions, 1e-9)
        << "the report: the separate group's measure left out, the partition counted";

    // Its score table column, row by row.
    score::ScoreBuilderData data;
    score::FillAlternatives(data);
    int32_t k = -1;
    for (int32_t i = 1; i <= data.gudtAlternatives.UBound(); ++i)
        if (data.gudtAlternatives(i).AltID == id) k = i;
    ASSERT_GT(k, 0);
    data.gudtAlternatives(k).Selected = true;
    score::ReadProjectLists(data, id);
    forms::FlexGrid grid;
    ASSERT_TRUE(score::GetScoreData(data, grid, report::ALL, 0, false));
    for (int32_t r = 1; r <= gudtSpreadData.UBound(); ++r) {
        const vb::Variant& s = data.mvarScore(k, r);
        ASSERT_EQ(s.isString(), reported(r).isString()) << r;
        if (s.isString())
            EXPECT_EQ(s.toString(), reported(r).toString()) << gudtSpreadData(r).Descript.toStdString();
        else
            EXPECT_NEAR(s.toDouble(), reported(r).toDouble(), 1e-6) << gudtSpreadData(r).Descript.toStdString();
    }
}
