/*
 * Exercises the main window at three depths: layout arithmetic with no window, a full window
 * started on the demo data, and starts on language files written by the fixture. The arithmetic
 * tests give plain numbers in twips to functions such as computeLayout and fitStatusBar and
 * compare exact results. The window tests act through selectRiverEntry, menu triggers and
 * synthetic mouse and key events, then read back the chart series, the status panels, the trace
 * log and the program's global state. That state is shared with the routines under test, so a test
 * sets globals and queues prompt answers before the call that uses them. MainWindowOnDemo and
 * LanguageFiles both build on StagedStart and hold the window in a shared pointer, which they
 * release before the staged start is torn down.
 */
#include "main/chart/RiverChart.h"
#include "main/data/ScenarioData.h"
#include "main/shell/Globals.h"
#include "main/dialogs/frmEffect.h"
#include "main/shell/SmallRoutines.h"
#include "main/report/PrintRTF.h"
#include "main/report/ReportWindows.h"
#include "main/mainwindow/MainGlobals.h"
#include "main/mainwindow/frmMain.h"
#include "main/testsupport/StagedStart.h"
#include "main/testsupport/WindowChecks.h"

#include "forms/Application.h"
#include "forms/Chart.h"
#include "forms/Printers.h"
#include "forms/ClippedText.h"
#include "forms/CommonDialogs.h"
#include "forms/Screen.h"
#include "forms/StatusBar.h"
#include "forms/FlexGrid.h"
#include "vb/Locale.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QFile>
#include <QGraphicsEffect>
#include <QPageSize>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <utility>

#include <gtest/gtest.h>

using mainwindow::computeLayout;
using mainwindow::LayoutInput;
using mainwindow::Rect;

// The stand-in main window becomes the one link every part of the program
// talks to, and uninstalling it leaves links that do nothing.
TEST(frmMainLink, InstalledWindowIsEveryRoutinesLink)
{
    // The test's own shared pointer keeps the window alive after installMainWindow(nullptr), so
    // the second group of comparisons still uses a valid address. Each static_cast picks one base
    // of frmMain: the bases of one object can lie at different addresses, and a link has to be
    // compared with the address of its own base.
    auto window = std::make_shared<frmMain>();
    installMainWindow(window);
    EXPECT_EQ(&shell::mainWindowLink(), static_cast<shell::MainWindowLink*>(window.get()));
    EXPECT_EQ(&data::hooks(), static_cast<data::DataHooks*>(window.get()));
    EXPECT_EQ(&hydro::hooks(), static_cast<hydro::HydroHooks*>(window.get()));

    installMainWindow(nullptr);
    EXPECT_NE(&shell::mainWindowLink(), static_cast<shell::MainWindowLink*>(window.get()));
    EXPECT_NE(&data::hooks(), static_cast<data::DataHooks*>(window.get()));
    EXPECT_NE(&hydro::hooks(), static_cast<hydro::HydroHooks*>(window.get()));
}

// ---- layout ----------------------------------------------------------------------------

TEST(MainLayout, PlacesEveryControlByTheTable)
{
    // Round inputs, all in twips, let each expected rectangle be worked out by hand. The three
    // vertical positions that matter are the top of the spreadsheet, 400 + 200 = 600, the row of
    // the branch list, 600 + 4194 + 100 = 4894, and the top of the chart, 4894 + 315 + 200 = 5409.
    LayoutInput in;
    in.clientWidth = 16000;
    in.clientHeight = 12000;
    in.toolbarHeight = 400;
    in.statusHeight = 300;
    in.comboHeight = 315;
    in.referenceWidth = 2800;
    in.reportHeight = 375;
    in.riverLabelWidth = 700;
    in.riverButtonWidth = 900;
    in.split = 0.4f;
    // H = 12000 - 300 - 500 - 315 - 400 = 10485; Hs = 4194, Hc = 6291;
    // W = 15600, Wc = 12800, half = 6000, halfF = 1300; R = 4894, G = 5409.
    ASSERT_EQ(mainwindow::freeHeight(in), 10485);
    const auto l = computeLayout(in);
    EXPECT_EQ(l.vsFlexArray, (Rect{200, 600, 15600, 4194}));
    // The waiting text takes exactly the spreadsheet's place, because SetVisible exchanges the
    // two.
    EXPECT_EQ(l.txtOneMoment, l.vsFlexArray);
    // The split bar starts at 5309, which is 100 above the chart's top and below the row of the
    // branch list that ends at 5209. Its height of 50 leaves a gap on both sides.
    EXPECT_EQ(l.lblSplit, (Rect{200, 400 + 315 + 400 + 4194, 15600, 50}));
    EXPECT_EQ(l.lblRiver, (Rect{200, 4894, -1, -1}));
    // Label, list and button share one half of the chart's width: the label ends at 200 + 700 =
    // 900, the list takes 4200 from there, and the button begins at 5100 where the list stops. A
    // change to one width has to be carried through to the next left edge.
    EXPECT_EQ(l.cboRiver, (Rect{900, 4894, 6000 - 700 - 900 - 200, -1}));
    EXPECT_EQ(l.cmdRiver, (Rect{900 + 4200, 4894, 900, 315}));
    EXPECT_EQ(l.chkOnlySelected, (Rect{6600, 4894, 6000, -1}));
    EXPECT_EQ(l.cmdResetSelection, (Rect{13000, 4894, 2800, -1}));
    EXPECT_EQ(l.objChart, (Rect{200, 5409, 12800, 6291}));
    EXPECT_EQ(l.objChart.top + l.objChart.height, in.clientHeight - in.statusHeight) << "the chart meets the status bar";
    // The reference frame gives up the height of the report buttons and 400 of spacing: 6291 - 400
    // - 375 = 5516. The two buttons below it start 160 under its lower edge, at 11085.
    EXPECT_EQ(l.fraReference, (Rect{13000, 5409, 2800, 6291 - 400 - 375}));
    // The position of the picture area is relative to the frame and not to the window, hence 200,
    // 200 with a margin of 200 on each side: 2800 - 400 = 2400 wide.
    EXPECT_EQ(l.picReference, (Rect{200, 200, 2400, 5516 - 400}));
    EXPECT_EQ(l.txtAlternative, l.fraReference);
    // Both report buttons are 1380 wide, and the second starts where the first ends: 13000 + 1380
    // = 14380. Together they take 2760 of the 2800 of the reference column.
    EXPECT_EQ(l.cmdReport, (Rect{13000, 5409 + 5516 + 160, 1380, 375}));
    EXPECT_EQ(l.cmdScoreCard, (Rect{14380, 5409 + 5516 + 160, 1380, 375}));
}

TEST(MainLayout, SplitSharesAndDragClamps)
{
    // The split is not set here, so the heights below also pin the default share: 2000 of 5000 is
    // 0.4, and the chart receives the remaining 3000.
    LayoutInput in;
    in.clientHeight = 5000 + 300 + 500 + 315 + 400; // free height 5000
    in.clientWidth = 12000;
    in.toolbarHeight = 400;
    in.statusHeight = 300;
    in.comboHeight = 315;
    const auto l = computeLayout(in);
    EXPECT_EQ(l.vsFlexArray.height, 2000);
    EXPECT_EQ(l.objChart.height, 3000);

    struct Case {
        float top, y, share;
    };
    // share = (top + y - 400 - T - C) / H
    const Case cases[] = {
        {600, 0, 0.19f},                        // near the top of the spreadsheet
        {600, 3015, 0.5f},                      // (600 + 3015 - 1115) / 5000
        {5000, 5000, 0.65f},                    // the bottom of the chart
    };
    // The fixed part to subtract is 400 + 400 + 315 = 1115. The first case gives (600 - 1115) /
    // 5000, below zero, and is raised to 0.19; the last gives (10000 - 1115) / 5000 = 1.777 and is
    // lowered to 0.65. The middle case lies inside the limits and passes unchanged.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(mainwindow::splitFromDrag(in, c.top, c.y), c.share) << c.top << " " << c.y;
}

TEST(MainLayout, StatusPanelProportionsOnlyWhenThereIsRoom)
{
    // The clock panels need 1323 + 2117 = 3440 and another 1000 is held back, so a bar of 4000 has
    // nothing left to share. The empty result means that no shares exist, which callers must tell
    // apart from widths of zero.
    EXPECT_TRUE(mainwindow::statusPanelWidths(4000, 1323, 2117).empty());
    // After the two clock panels and the 1000 held back, exactly 10000 remains, so the expected
    // widths read directly as shares of 27, 18, 19, 18 and 18 percent, which add up to 100.
    const auto w = mainwindow::statusPanelWidths(10000 + 1000 + 1323 + 2117, 1323, 2117);
    EXPECT_EQ(w, (std::vector<int32_t>{2700, 1800, 1900, 1800, 1800}));
}

// ---- the window on the demo data --------------------------------------------------------

class MainWindowOnDemo : public StagedStart {
protected:
    // The order matters: the base class stages the start, the objects have to exist before
    // InitApplication uses them, and the default answers must be in place before it can ask
    // anything. Clearing the prompts afterwards lets a test that expects a count of zero see its
    // own prompts without those of the start.
    void SetUp() override
    {
        StagedStart::SetUp();
        CreateAllObjects();
        prompts.acceptDefaults();
        ASSERT_TRUE(InitApplication(QString()));
        prompts.clear();
        main = MainWindow();
    }
    // The fixture gives up its share of the window first, so that its pointer does not keep the
    // window alive while StagedStart takes the program down.
    void TearDown() override
    {
        main.reset();
        StagedStart::TearDown();
    }
    // Translates a branch number into its position in the list, since the two differ: branch 1001
    // is not entry 1001. For a number that is not in the list findData gives -1.
    int entryOf(int32_t riverID) const { return main->cboRiver->findData(riverID); }
    // The trace lines written from now on that start with one of the words.
    qint64 logMark() const { return QFile(gstrLogFile).size(); }
    // Reads the log afresh from the byte position that logMark returned, so lines written earlier,
    // during the start for example, do not count. Order and repeats are kept, which lets a caller
    // check both the sequence and the number of calls. A log that cannot be opened gives an empty
    // list.
    QStringList tracedSince(qint64 mark, const QStringList& words) const
    {
        QFile f(gstrLogFile);
        if (!f.open(QIODevice::ReadOnly)) return {};
        f.seek(mark);
        QStringList out;
        for (const QString& line : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n")))
            for (const QString& w : words)
                if (line.startsWith(w)) out << line;
        return out;
    }
    forms::Chart& chart() { return *main->objChart; }
    // The spreadsheet's row of a measure, scrolled to the top (-1: none).
    int32_t showRowOf(const QString& code)
    {
        // The search starts at row 6, below the heading rows, and compares the text in the display
        // column of the measure codes. gintDisplayColumn translates the column number, so callers
        // use it as well instead of a fixed grid column.
        forms::FlexGrid& grid = *main->vsFlexArray;
        for (int32_t r = 6; r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, gintDisplayColumn(2)) == code) {
                // Scrolling and then handling the pending events puts the row in view before the
                // caller asks cellY for its position. Without this a synthetic click could be
                // aimed at a place where the row is not yet drawn.
                grid.setTopRow(r);
                QCoreApplication::processEvents();
                return r;
            }
        return -1;
    }

    // Shared ownership lets a test uninstall the window and still compare its addresses
    // afterwards.
    std::shared_ptr<frmMain> main;
};

TEST_F(MainWindowOnDemo, InstalledWindowIsTheChartsAndTheReportsLink)
{
    EXPECT_EQ(&chart::chartLink(), main->chartLink().get());
    EXPECT_EQ(chart::chartLink().objChart(), main->objChart);
    EXPECT_EQ(&report::reportWindows(), main->reportWindows().get());
    // The report side reads the menu item's visibility at the time of the call. Switching it off
    // and on again shows that the answer follows the menu and is not a copy made at installation.
    main->mnuOptions(3)->setVisible(false);
    EXPECT_FALSE(report::reportWindows().morphologyOptionVisible());
    main->mnuOptions(3)->setVisible(true);
    EXPECT_TRUE(report::reportWindows().morphologyOptionVisible());
    // After uninstalling, the default chart link answers with no chart at all, so code that uses
    // objChart() through the link has to cope with null.
    installMainWindow(nullptr);
    EXPECT_NE(&chart::chartLink(), main->chartLink().get());
    EXPECT_EQ(chart::chartLink().objChart(), nullptr);
    EXPECT_NE(&report::reportWindows(), main->reportWindows().get());
}

TEST_F(MainWindowOnDemo, RiverChangeBuildsTheChartInOrderForSingleAndCombinationBranches)
{
    // The opening bracket belongs to each word, so a trace line of a routine whose longer name
    // merely starts the same way is not picked up.
    const QStringList words = {"InitGraph(", "InitProjects(", "RePlotTasks(", "RecalcAlt("};
    qint64 mark = logMark();
    // One selection has to run the whole chain in this order: the set-up routines make the series
    // first, and the recalculation then fills in the levels. The exact list also fails when a
    // routine runs twice.
    main->selectRiverEntry(entryOf(2));
    EXPECT_EQ(gintCurrentRiver, 2);
    EXPECT_EQ(tracedSince(mark, words),
              (QStringList{"InitGraph( 2 )", "InitProjects( 2 )", "RePlotTasks( 2 )", "RecalcAlt( 2 )"}));
    EXPECT_EQ(main->hideCount(), 0) << "the change made the window busy and free again";
    // The series of the branch: its targets, the alternative, the zero line,
    // the measure rows, the cities and both dike over-heights.
    const int32_t targets = gudtTasks(2).LastTaskIndex + 1;
    // The target series come first in the chart, from index 0 to LastTaskIndex, so the
    // alternative's index equals the number of targets. With three targets, for instance, the
    // targets are series 0 to 2 and the alternative is series 3.
    EXPECT_EQ(glngAltSeries, targets);
    EXPECT_EQ(chart().SeriesCount(), glngAltSeries + 12);
    EXPECT_EQ(chart().Series(0).LinePenStyle(), 0) << "the chosen target is drawn solid";
    EXPECT_EQ(chart().Series(1).LinePenStyle(), 2);
    const auto& alt = chart().Series(glngAltSeries);
    // The count is asserted before the values are read: the series has one point for each row of
    // river data, and LastIndex is the highest index, hence the + 1.
    ASSERT_EQ(alt.Count(), gudtRiverData(2).LastIndex + 1);
    bool levels = false;
    // A single value other than zero is enough. If the set-up ran after the recalculation it would
    // leave the series at zero, and this loop would find nothing.
    for (int32_t i = 0; i < alt.Count(); ++i) levels = levels || alt.YValue(i) != 0.0;
    EXPECT_TRUE(levels) << "the recalculation wrote the alternative's levels after the set-up";
    EXPECT_EQ(alt.Title(), "Inrichtingsalternatief");
    EXPECT_EQ(chart().Series(0).Title(), "Actieve doelstelling");
    EXPECT_EQ(chart().HeaderLine(0), "Tak " + gudtRivers(2).Name);
    EXPECT_EQ(chart().LeftAxis().Title(), "MHW overschrijding [m]");
    EXPECT_TRUE(EffectWindow().optReport[0]->isEnabled()) << "a single branch has a branch report";

    // A combination has no target choice of its own but takes the highest one among its members.
    // Raising branch 3 to target 1 therefore has to make series 1 the solid line below.
    gudtRivers(3).TaskIndex = 1;
    mark = logMark();
    main->selectRiverEntry(entryOf(1001));
    EXPECT_EQ(gintCurrentRiver, 1001);
    EXPECT_EQ(tracedSince(mark, words), (QStringList{"InitGraph( 1001 )", "InitProjects( 1001 )", "RePlotTasks( 1001 )",
                                                     "RecalcAlt( 1001 )"}))
        << "the members are computed, the series updated once for the combination";
    EXPECT_EQ(chart().Series(1).LinePenStyle(), 0) << "the highest chosen target among the members";
    // For a combination the alternative's series joins the rows of its members, so the expected
    // number of points is the sum of LastIndex + 1 over the branches that BranchMembers returns.
    int32_t rows = 0;
    for (int16_t b : chart::BranchMembers(1001)) rows += gudtRiverData(b).LastIndex + 1;
    EXPECT_EQ(chart().Series(glngAltSeries).Count(), rows);
    EXPECT_EQ(main->panelText(3), "    ") << "a combination branch has no remaining area";
    EXPECT_FALSE(EffectWindow().optReport[0]->isEnabled()) << "a combination branch has no branch report";
}

TEST_F(MainWindowOnDemo, ChartFillsTheChartAreaAndAClickOnASymbolSwitchesTheMeasure)
{
    // The size is set before the window is shown and the events are handled before anything is
    // measured; until then the controls need not have their final places.
    main->resize(1280, 900);
    main->Show();
    main->selectRiverEntry(entryOf(2));
    QCoreApplication::processEvents();
    // The expected place is recomputed from the window's own input, so the comparison holds
    // whatever height the toolbar and the status bar take on the desktop. One pixel of tolerance
    // covers the rounding from twips.
    const auto l = mainwindow::computeLayout(main->layoutInput());
    const QRect area = main->objChart->geometry();
    const int px = 1;
    EXPECT_NEAR(area.left(), forms::twipsToPixelsX(l.objChart.left), px);
    EXPECT_NEAR(area.top(), forms::twipsToPixelsY(l.objChart.top), px);
    EXPECT_NEAR(area.width(), forms::twipsToPixelsX(l.objChart.width), px);
    EXPECT_NEAR(area.height(), forms::twipsToPixelsY(l.objChart.height), px);
    EXPECT_TRUE(main->objChart->isVisible());
    testsupport::keepPicture(main.get(), QStringLiteral("frmMain-1280x900-chart"));

    // A measure of the branch that belongs to no group, found by its symbol.
    int32_t series = -1, point = -1;
    // A negative entry in the list stands for no series and is skipped. The inner loop stops at
    // the first point whose short label is not a group name, and the check after it ends the outer
    // loop, so series and point belong together.
    for (int32_t s : chart::ProjectRowSeries()) {
        if (s < 0) continue;
        const auto& row = chart().Series(s);
        for (int32_t i = 0; i < row.Count() && point < 0; ++i)
            if (!gcolProjectGroups.Exists(ShortLabel(row.PointLabel(i)))) {
                series = s;
                point = i;
            }
        if (point >= 0) break;
    }
    ASSERT_GE(point, 0) << "the demo branch has a measure outside the groups";
    const auto& row = chart().Series(series);
    // The point's label is cut to its short form for this lookup as well, because that form is the
    // code under which the measure is known.
    const int32_t p = GetProjectIndex(ShortLabel(row.PointLabel(point)));
    ASSERT_GE(p, 0);
    const int16_t before = gudtProjects(p).State;
    // Turns the point's axis values into pixels inside the chart widget. This works only after the
    // chart has its final size, which is why the position is taken this late.
    const QPoint at(row.CalcXPosValue(row.XValue(point)), row.CalcYPosValue(row.YValue(point)));
    // Moving and clicking use the same spot, so the measure named in the status bar is the one
    // that the click switches.
    QTest::mouseMove(main->objChart, at);
    EXPECT_FALSE(main->panelText(1).isEmpty()) << "the pointer names the measure in the status bar";
    QTest::mouseClick(main->objChart, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_NE(gudtProjects(p).State, before) << "the click switched the measure";
}

TEST_F(MainWindowOnDemo, ChartOptionsMenuShowsTheChartsCheckMarks)
{
    main->selectRiverEntry(entryOf(2));
    for (int i : {0, 2, 8}) EXPECT_EQ(main->mnuGraphOptions(i)->isChecked(), chart::graphOption(i)) << i;
    // The following steps toggle, so the starting state is asserted first; from an unchecked item
    // each later expectation would be reversed.
    ASSERT_TRUE(main->mnuGraphOptions(2)->isChecked());
    main->mnuGraphOptions(2)->trigger();
    EXPECT_FALSE(chart::graphOption(2));
    EXPECT_FALSE(main->mnuGraphOptions(2)->isChecked());
    EXPECT_FALSE(chart().LeftAxis().Visible());
    main->mnuGraphOptions(2)->trigger();
    EXPECT_TRUE(main->mnuGraphOptions(2)->isChecked());
    EXPECT_TRUE(chart().LeftAxis().Visible());

    // Option 8 chooses between levels relative to the design level and absolute water levels. Both
    // the axis title and the name of the target in the legend have to change with it, and the
    // second trigger restores the first pair.
    main->mnuGraphOptions(8)->trigger();
    EXPECT_FALSE(main->mnuGraphOptions(8)->isChecked());
    EXPECT_EQ(chart().LeftAxis().Title(), "Waterstand [m +NAP]");
    EXPECT_EQ(chart().Series(0).Title(), "Actieve waterstand");
    main->mnuGraphOptions(8)->trigger();
    EXPECT_EQ(chart().LeftAxis().Title(), "MHW overschrijding [m]");
}

// The legend lists the active target and one other target; whichever
// target the buttons choose, and after whichever came before, the entries
// read "active" and "inactive" in the window's language, for both kinds of
// level axis.
TEST_F(MainWindowOnDemo, TheLegendNamesTheActiveAndTheOtherTargetAfterEveryTargetChange)
{
    // The first pair of names belongs to the relative axis, the second pair to the axis with
    // absolute levels.
    struct Language {
        int index;
        const char *active, *inactive, *activeLevel, *inactiveLevel;
    };
    const Language languages[] = {
        {1, "Actieve doelstelling", "Inactieve doelstelling", "Actieve waterstand", "Inactieve waterstand"},
        {2, "Active target", "Inactive target", "Active water level", "Inactive water level"},
    };
    // Each list is walked after a click on target 0. Together they go up, down and back to 0, so a
    // title left over from the previous target would show itself in at least one step.
    const std::vector<int> orders[] = {{1, 2}, {2, 1, 0}, {1, 0, 2}, {2, 0, 1, 2}};

    main->Show();
    main->selectRiverEntry(entryOf(2)); // the Waal, three targets
    ASSERT_EQ(glngAltSeries, 3);
    for (const Language& language : languages) {
        // The language is switched only when it differs, and the axis option below is triggered
        // only when it has the wrong state, since a trigger flips it. Every combination thus
        // starts from a known state, whatever the previous round left.
        if (gintLanguage != language.index) main->mnuLanguage_Click(language.index);
        for (const bool relative : {true, false}) {
            if (main->mnuGraphOptions(8)->isChecked() != relative) main->mnuGraphOptions(8)->trigger();
            ASSERT_EQ(chart::graphOption(8), relative);
            const QString active = QString::fromUtf8(relative ? language.active : language.activeLevel);
            const QString inactive = QString::fromUtf8(relative ? language.inactive : language.inactiveLevel);
            for (const auto& order : orders) {
                main->optReference(0)->click();
                QString steps = QStringLiteral("0");
                for (const int target : order) {
                    main->optReference(target)->click();
                    steps += QStringLiteral(" -> %1").arg(target);
                    ASSERT_EQ(gudtRivers(2).TaskIndex, target);
                    // The second legend entry is target 0, unless that one is active, in which
                    // case it is target 1. With three targets and target 2 active, the legend
                    // holds targets 0 and 2 and leaves out target 1.
                    const int other = target == 0 ? 1 : 0;
                    // Both lists are built in series order, not with the active target first. For
                    // target 1 the expected text is therefore "Inactive target, Active target",
                    // and for target 0 the reverse.
                    QStringList legend, expected;
                    for (int32_t s = 0; s < glngAltSeries; ++s) {
                        if (chart().Series(s).ShowInLegend()) legend << chart().Series(s).Title();
                        if (s == target) expected << active;
                        if (s == other) expected << inactive;
                    }
                    EXPECT_EQ(legend.join(", ").toStdString(), expected.join(", ").toStdString()) << "language " << language.index << ", relative " << relative
                                                << ", targets " << steps.toStdString();
                }
            }
        }
    }
    testsupport::keepPicture(main.get(), QStringLiteral("frmMain-legend-after-target-changes"));
}

TEST_F(MainWindowOnDemo, StatusBarPanelsAreSizedByTheWindowAndShowTheirTexts)
{
    main->resize(1280, 900);
    main->Show();
    main->selectRiverEntry(entryOf(2));
    QCoreApplication::processEvents();
    // The expected widths are derived from the real client width in twips, so the test does not
    // depend on the screen's resolution. Panels 7 and 8 keep the fixed 1323 and 2117 that are
    // passed here as the clock widths.
    const int32_t client = forms::pixelsToTwipsX(main->client->width());
    const auto widths = mainwindow::statusPanelWidths(client, 1323, 2117);
    ASSERT_EQ(widths.size(), 5u);
    // Panels count from 1 and the vector from 0, hence i - 1.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(main->panelWidth(i), widths[size_t(i - 1)]) << i;
    EXPECT_EQ(main->panelWidth(7), 1323);
    EXPECT_EQ(main->panelWidth(8), 2117);
    EXPECT_EQ(main->stbStatus->Panels(7).Style(), forms::sbrTime);
    EXPECT_EQ(main->stbStatus->Panels(8).Style(), forms::sbrDate);
    // Only the start of the text is compared, because the percentage after it depends on the demo
    // data.
    EXPECT_TRUE(main->panelText(3).startsWith("  Rest MHW opp. ")) << main->panelText(3).toStdString();
    const QStringList clipped = forms::clippedControls(main.get()).filter("stbStatus");
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join("\n").toStdString();
}

// As at the program's start, the texts are set before the window is shown:
// the window's layout gives the client area its size before the status bar
// has its own, so panels fitted then to the bar's first narrow width must
// follow the bar when it widens, with no new text to trigger it.
TEST_F(MainWindowOnDemo, StatusPanelsFollowTheBarWhenItWidensAfterTheirTextsAreSet)
{
    // The branch is selected before the window has a size or is shown. Moving this line below
    // Show() would remove the situation that the test is about.
    main->selectRiverEntry(entryOf(2));
    main->resize(1280, 900);
    main->Show();
    QCoreApplication::processEvents();
    forms::StatusBar& bar = *main->stbStatus;
    const QSize full = bar.size();
    // Panels 1 to 5 take their shares of the bar; the texts of 3 to 5 fit.
    int used = 0;
    // The widths are read from the labels on the bar and not from panelWidth, so they show what
    // was really laid out. Panels still fitted to the first narrow bar would together stay under
    // half of the full width.
    for (int i = 1; i <= 5; ++i) used += bar.Panels(i).label()->width();
    EXPECT_GT(used, full.width() / 2) << "panels 1 to 5 take " << used << " of a bar " << full.width() << " wide";
    for (int i = 3; i <= 5; ++i) {
        const QLabel* label = bar.Panels(i).label();
        EXPECT_TRUE(bar.rect().contains(label->geometry())) << i;
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(main->panelText(i).trimmed()))
            << i << ": " << main->panelText(i).toStdString();
    }
}

TEST_F(MainWindowOnDemo, AtEightHundredBySixHundredEveryStatusTextAndTheFilterReadWhole)
{
    // The smallest screen the program is made for: the window takes its
    // minimum width, the panels their shares, and texts wider than a share
    // take room from the first panel.
    main->resize(800, 600);
    main->Show();
    main->selectRiverEntry(entryOf(2));
    QCoreApplication::processEvents();
    // An empty text cannot be clipped, so without this condition the check for clipped controls
    // could pass with nothing in the panel.
    ASSERT_FALSE(main->panelText(4).trimmed().isEmpty());
    testsupport::keepPicture(main.get(), QStringLiteral("frmMain-800x600"));
    const QStringList clipped = forms::clippedControls(main.get()).filter(QRegularExpression("stbStatus|chkOnlySelected"));
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join("\n").toStdString();
    // The two cost panels show their own words, not two alike tails.
    EXPECT_TRUE(main->panelText(4).contains("TotKostEx.")) << main->panelText(4).toStdString();
    EXPECT_TRUE(main->panelText(5).contains("ZRVKostEx.")) << main->panelText(5).toStdString();
}

TEST_F(MainWindowOnDemo, AtEightHundredBySixHundredTheStatusPanelsOfAMeasureReadWholeSideBySide)
{
    // On a Dutch desktop, with WL_DV_01 switched on and the pointer on its
    // row: every panel inside the bar and beside the next, the texts of
    // panels 2 to 5 whole (a narrow panel may drop the blanks around its
    // text), panel 1 at least the measure's code.
    vb::LocaleScope nl(QStringLiteral("nl_NL"));
    main->resize(800, 600);
    main->Show();
    main->selectRiverEntry(entryOf(2));
    // Changing the state alone does not bring the panels up to date; the recalculation afterwards
    // supplies the gain and the costs that the texts show.
    ChangeProjectState(GetProjectIndex(QStringLiteral("WL_DV_01")));
    main->RecalcAlt(gintCurrentRiver);
    forms::FlexGrid& grid = *main->vsFlexArray;
    const int32_t row = showRowOf(QStringLiteral("WL_DV_01"));
    ASSERT_GE(row, 6);
    // The position is relative to the grid's viewport, and the 10 and 8 pixels move the pointer
    // off the cell's border to a point inside it.
    QTest::mouseMove(grid.viewport(), {grid.cellX(gintDisplayColumn(7)) + 10, grid.cellY(row) + 8});
    QCoreApplication::processEvents();
    // The decimal comma comes from the Dutch locale that is set for the duration of this test.
    EXPECT_TRUE(main->panelText(2).contains(QStringLiteral("MHW-winst = 0,27 m"))) << main->panelText(2).toStdString();
    EXPECT_TRUE(main->panelText(3).contains(QStringLiteral("Rest MHW opp. "))) << main->panelText(3).toStdString();
    EXPECT_TRUE(main->panelText(4).contains(QStringLiteral("TotKostEx. "))) << main->panelText(4).toStdString();
    testsupport::keepPicture(main.get(), QStringLiteral("frmMain-800x600-WL_DV_01"));
    const QRect bar = main->stbStatus->rect();
    QRect previous;
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        const QLabel* label = main->stbStatus->Panels(i).label();
        const QRect r = label->geometry();
        EXPECT_TRUE(bar.contains(r)) << r.x() << "+" << r.width() << " in a bar " << bar.width() << " wide";
        if (i > 1) {
            // QRect::right() is the last column inside the rectangle, so touching panels pass the
            // strict comparison: one from 0 to 99 has right() 99, and its neighbour starts at 100.
            EXPECT_LT(previous.right(), r.left()) << "panel " << i << " overlaps the one before";
        }
        previous = r;
        if (i >= 2 && i <= 5) {
            EXPECT_EQ(label->text().trimmed().toStdString(), main->panelText(i).trimmed().toStdString()) << "cut";
        }
    }
    // The first panel gives up room for the others, so its text may be shortened. The blank after
    // the code makes sure that at least the whole code is left.
    EXPECT_TRUE(main->stbStatus->Panels(1).label()->text().trimmed().startsWith(QStringLiteral("WL_DV_01 ")))
        << main->stbStatus->Panels(1).label()->text().toStdString();
    const QStringList clipped = forms::clippedControls(main.get()).filter(QStringLiteral("stbStatus"));
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join("\n").toStdString();
}

TEST_F(MainWindowOnDemo, ThePointersMeasureLeavesThePanelsWithThePointer)
{
    // Panels 1 and 2 name the measure under the pointer; a pointer that
    // leaves the spreadsheet (for the menu that switches its group off, say)
    // or the chart names none.
    main->resize(1280, 900);
    main->Show();
    main->selectRiverEntry(entryOf(2));
    forms::FlexGrid& grid = *main->vsFlexArray;
    const int32_t row = showRowOf(QStringLiteral("WL_NG_02"));
    ASSERT_GE(row, 6);
    const QPoint onRow(grid.cellX(gintDisplayColumn(7)) + 10, grid.cellY(row) + 8);
    QTest::mouseMove(grid.viewport(), onRow);
    // The measure WL_NG_02 belongs to a group, so the panel names the group and not the single
    // measure.
    EXPECT_EQ(main->panelText(1).trimmed().toStdString(), "Groep : WL_NG");
    EXPECT_TRUE(main->panelText(2).contains(QStringLiteral("MHW-winst"))) << main->panelText(2).toStdString();
    // Moving to a button outside the grid makes the pointer leave the spreadsheet in the ordinary
    // way, through Qt's own events.
    QTest::mouseMove(main->cmdResetSelection);
    EXPECT_EQ(main->panelText(1).toStdString(), "");
    EXPECT_EQ(main->panelText(2).toStdString(), "");

    // The chart's measure leaves with the pointer as well.
    QTest::mouseMove(grid.viewport(), onRow);
    // The panels are filled through the spreadsheet again, and the assertion makes sure that there
    // is something to clear before the leave event reaches the chart.
    ASSERT_FALSE(main->panelText(1).isEmpty());
    // The event goes straight to the chart, so its own handler is tested without having to place
    // the pointer on a symbol first.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(main->objChart, &leave);
    EXPECT_EQ(main->panelText(1).toStdString(), "");
    EXPECT_EQ(main->panelText(2).toStdString(), "");
}

TEST_F(MainWindowOnDemo, TheEyeOfAMeasureShowsItsVisualisation)
{
    // A click on the visualisation column of a row that shows the eye opens
    // the before and after pictures, without a box about a missing file.
    main->resize(1280, 900);
    main->Show();
    main->selectRiverEntry(entryOf(2));
    forms::FlexGrid& grid = *main->vsFlexArray;
    for (const char* code : {"WL_DV_01", "WL_NG_01"}) {
        SCOPED_TRACE(code);
        const int32_t row = showRowOf(QString::fromLatin1(code));
        ASSERT_GE(row, 6);
        // A cell that shows the eye holds a single blank as its text. This is checked before the
        // click, because a row without the eye has no pictures to open.
        ASSERT_EQ(grid.TextMatrix(row, gintDisplayColumn(5)), QStringLiteral(" ")) << "the row shows the eye";
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, {grid.cellX(gintDisplayColumn(5)) + 10, grid.cellY(row) + 8});
        QCoreApplication::processEvents();
        // The text of the last prompt is read only when there is one; the condition guards last()
        // against an empty record.
        EXPECT_EQ(prompts.count(), 0u) << (prompts.count() ? prompts.last().text.toStdString() : std::string());
        QWidget* window = nullptr;
        // The list of top-level widgets also contains hidden windows, so visibility is part of the
        // search. Together with the hide() at the end of the round, this keeps the window of the
        // first measure from counting for the second.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("frmVisualisation") && w->isVisible()) window = w;
        ASSERT_NE(window, nullptr) << "the visualisation window is not shown";
        for (const char* box : {"picBefore", "picAfter"}) {
            const auto* picture = window->findChild<QLabel*>(QString::fromLatin1(box));
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->pixmap().size(), QSize(640, 480)) << box;
        }
        window->hide();
    }
}

TEST_F(MainWindowOnDemo, TheFileDialogsOpenInTheFolderLastChosen)
{
    // The first dialog proposes the documents folder, with or without an
    // alternatives database (whose folder is the program's data, and
    // without one an empty name opened the program's own folder); after a
    // file was chosen elsewhere, every export and import dialog opens there
    // while that folder exists.
    const QString start = forms::proposedFolder(QString());
    // The two folders have to differ, or the checks below could not tell the proposed folder from
    // the program's own.
    ASSERT_NE(QDir(start).absolutePath(), QDir(forms::App().Path()).absolutePath());
    const QString exports = dir.path() + "/uitvoer";
    ASSERT_TRUE(QDir().mkpath(exports));
    forms::DialogRecorder dialogs;
    // Seven answers are queued for the seven dialogs below, in the order of the calls. Only the
    // second one names a file, so records 2 to 5 are the ones that should propose its folder.
    // Adding a dialog call means adding an answer and adjusting the indices.
    dialogs.cancel().answerFile(exports + "/standen.brs").cancel().cancel().cancel().cancel().cancel();
    {
        // Takes the database away for one call and puts it back at the end of the block. Because
        // the destructor restores it, the global is also set again when the block is left early.
        struct Closed {
            std::shared_ptr<dao::Database> database = std::exchange(gdbAlternatives, nullptr);
            ~Closed() { gdbAlternatives = database; }
        } closed;
        main->ExportDikeInfo();
    }
    main->ExportWaterLevels();
    EXPECT_TRUE(QFile::exists(exports + "/standen.brs"));
    main->ExportDikeInfo();
    main->ExportAlternative();
    main->ImportAlternative(true);
    main->ExportWaterLevels(); // cancelled: the folder stays
    // The remembered folder is deleted between two dialogs, so the last one has to notice that it
    // no longer exists.
    ASSERT_TRUE(QDir(exports).removeRecursively());
    main->ExportDikeInfo();
    const auto& r = dialogs.records();
    ASSERT_EQ(r.size(), 7u);
    // Both sides are compared as absolute paths, so a difference in notation does not count as a
    // difference in folder.
    const auto folder = [&](size_t i) { return QDir(r[i].file.initDir).absolutePath().toStdString(); };
    EXPECT_EQ(folder(0), QDir(start).absolutePath().toStdString()) << "no alternatives database";
    EXPECT_EQ(folder(1), QDir(start).absolutePath().toStdString()) << "the database's folder is not proposed";
    for (size_t i = 2; i <= 5; ++i) EXPECT_EQ(folder(i), exports.toStdString()) << r[i].file.title.toStdString();
    EXPECT_EQ(folder(6), QDir(start).absolutePath().toStdString()) << "a folder that is gone: the documents folder again";
}

TEST(MainLayoutArithmetic, StatusPanelsAndCheckBoxMakeRoomForTheirTexts)
{
    // Shares of a narrow window; panels 3 and 4 need more than their share.
    mainwindow::StatusBarInput in;
    // With panels 3 and 4 widened to their texts the five panels need 2000 + 1300 + 1900 + 1800 +
    // 1300 = 8300. Together with 1323, 2117 and the 353 of the spring that makes 12093, and the
    // shortage in each case below is counted from this total.
    in.shares = {2000, 1300, 1400, 1300, 1300};
    in.needed = {0, 900, 1900, 1800, 1200};
    in.firstMinimum = 1000;
    in.time = 1323;
    in.timeNeeded = 900;
    in.date = 2117;
    in.dateNeeded = 1100;
    in.spring = 353;
    struct Case {
        int32_t room;
        mainwindow::StatusBarWidths widths;
    };
    const Case cases[] = {
        // Room to spare: panels 3 and 4 as wide as their texts.
        {20000, {{2000, 1300, 1900, 1800, 1300}, 1323, 2117}},
        // Panel 1 gives what they take, not below its lead.
        {11393, {{1300, 1300, 1900, 1800, 1300}, 1323, 2117}},
        // Then the clock panels, down to their texts.
        {10093, {{1000, 1300, 1900, 1800, 1300}, 900, 1540}},
        // Then the rest of panel 1; only then panels 2 to 5, in proportion.
        {8500, {{0, 1268, 1853, 1756, 1268}, 900, 1100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        in.room = c.room;
        // At 10093 the shortage is 2000: panel 1 gives 1000 down to its minimum, the time panel
        // 423, and the date panel the last 577, leaving 1540. At 8500 it is 3593: panel 1 gives
        // all 2000, the clock panels 1440, and the remaining 153 comes from panels 2 to 5, so 1300
        // becomes 1300 * 6147 / 6300 = 1268.
        const auto fitted = mainwindow::fitStatusBar(in);
        EXPECT_EQ(fitted, c.widths);
        int64_t used = fitted.time + fitted.date + in.spring;
        for (int32_t w : fitted.panels) used += w;
        // The sum may stay below the room, because the proportional widths are rounded down: the
        // last case uses 8498 of 8500.
        EXPECT_LE(used, c.room) << "the panels overlap";
    }
    // An empty list of shares is what statusPanelWidths returns for a narrow window, and it has to
    // pass through without a width being invented.
    in.shares.clear();
    EXPECT_TRUE(mainwindow::fitStatusBar(in).panels.empty()) << "no room for shares: the panels stay";

    // The limits are 4000 on the left and 8800 on the right, and the box first grows, then moves.
    // A text of 4200 fits in 8800 - 4550 = 4250, so the left edge stays. A text of 4600 pulls the
    // left edge to 8800 - 4600 = 4200. For 9000 both limits hold and the box takes the full 4800.
    const mainwindow::Rect box{4550, 100, 3950, -1};
    EXPECT_EQ(mainwindow::fitCheckBox(box, 3000, 4000, 8800), box) << "a text that fits keeps the designed place";
    EXPECT_EQ(mainwindow::fitCheckBox(box, 4200, 4000, 8800), (mainwindow::Rect{4550, 100, 4250, -1}));
    EXPECT_EQ(mainwindow::fitCheckBox(box, 4600, 4000, 8800), (mainwindow::Rect{4200, 100, 4600, -1}));
    EXPECT_EQ(mainwindow::fitCheckBox(box, 9000, 4000, 8800), (mainwindow::Rect{4000, 100, 4800, -1}));
}

TEST_F(MainWindowOnDemo, RemainingAreaIsAShareOfTheTasksArea)
{
    // No measure switched on leaves the whole task: the task's area is in
    // the unit of the remaining area.
    for (int32_t p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p) gudtProjects(p).State = 1;
    main->selectRiverEntry(entryOf(2));
    EXPECT_EQ(main->panelText(3), "  Rest MHW opp. 100.0 %  ");

    gintCurrentRiver = 2;
    // A round area makes the share easy to follow: 1234.5 / 5000 = 0.2469, shown with one decimal
    // as 24.7.
    gudtTasks(2).TaskArea(gudtRivers(2).TaskIndex) = 5000;
    main->UpdateAreaPanel(1234.5);
    EXPECT_EQ(main->panelText(3), "  Rest MHW opp. 24.7 %  ");
}

TEST_F(MainWindowOnDemo, CtrlPPrintsTheWholeAreaReportWhenThereIsAPrinter)
{
    const QString pdf = dir.path() + "/report.pdf";
    // The replacement factory hands out a PDF printer on A4 and names the output file only when
    // the printer is asked for output. A printer requested for another purpose leaves no file
    // behind that could be mistaken for a report.
    const auto previous = report::setPrinterFactory([&](bool forOutput) {
        auto printer = forms::PrinterObject(forms::pdfPrinterName).createQPrinter();
        printer->setPageSize(QPageSize(QPageSize::A4));
        if (forOutput) printer->setOutputFileName(pdf);
        return printer;
    });
    main->Show();
    main->selectRiverEntry(entryOf(2));
    prompts.acceptDefaults();

    // An empty device name means that there is no printer. This case runs first, while the file
    // cannot exist yet, so a file found later must come from the second key press.
    gstrPrinterDevice.clear();
    QTest::keyClick(main.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(QFile::exists(pdf)) << "no printer, no report";

    gstrPrinterDevice = forms::pdfPrinterName;
    QTest::keyClick(main.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(pdf)) << "the whole-area report went to the printer";
    // The lambda refers to the local file name, so the earlier factory has to be back in place
    // before this function ends.
    report::setPrinterFactory(previous);
}

// A branch name typed into the branch list selects that branch, as in every
// drop-down list. Each entry the search passes rebuilds the window for it,
// and the rebuild hid the list: that ended the search, and the focus went to
// the spreadsheet, so that "N" chose the Neder-Rijn and the rest of the keys
// went elsewhere (a space to the spreadsheet switches a measure). The search
// goes on through the rebuilds, the focus stays in the list, and no measure
// changes.
TEST_F(MainWindowOnDemo, ABranchNameTypedIntoTheBranchListSelectsIt)
{
    // The interval is a setting of the whole application, so it is kept here and put back at the
    // end for the tests that follow.
    const int interval = QApplication::keyboardInputInterval();
    main->Show();
    main->resize(800, 600);
    main->activateWindow();
    // Keyboard focus can be relied on only in an active window, and the keys below are sent to
    // whichever widget has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    // The measures a user switches (the partitions at the bifurcations
    // follow the branch through the task split).
    const auto states = [] {
        std::vector<int32_t> all;
        for (int32_t p = 0; p <= gudtProjects.UBound(); ++p)
            if (gudtProjects(p).Type != 20) all.push_back(gudtProjects(p).State);
        return all;
    };
    const std::vector<int32_t> before = states();
    gblnAltChanged = false; // as after a save
    // A key as the window system delivers it: to the focus widget, with the
    // time it was typed (0: none).
    const auto key = [&](Qt::Key code, const QString& text, quint64 time) {
        // The focus widget is looked up again for each press and each release. If a rebuild moves
        // the focus away in the middle of a name, the next key goes to the wrong widget here too,
        // just as it would for a user.
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, code, Qt::NoModifier, text);
            event.setTimestamp(time);
            QWidget* to = QApplication::focusWidget();
            QApplication::sendEvent(to ? to : main.get(), &event);
        }
    };
    struct Case {
        const char* name;
        bool timed; // typed 30 ms apart at the desktop's interval, each key
                    // delivered once the window has followed the one before
    };
    const Case cases[] = {
        {"Nieuwe Merwede", false}, {"Beneden-Merwede", false}, {"Boven-Rijn", false},
        {"Nieuwe Merwede", true},  {"Beneden-Merwede", true},  {"IJssel", true},
    };
    quint64 time = 100000;
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(name.toStdString() + (c.timed ? ", timed" : ""));
        const int entry = main->cboRiver->findText(name);
        ASSERT_GE(entry, 0);
        // The interval is the pause in milliseconds up to which a key still belongs to the search
        // in progress. Timed keys come 30 apart, well within 400; for keys without a time the
        // interval is made so long that a slow rebuild cannot end the search.
        QApplication::setKeyboardInputInterval(c.timed ? 400 : 60000);
        // The focus in the list (from the spreadsheet, where the last
        // branch change put it), and the name typed.
        main->vsFlexArray->setFocus();
        main->cboRiver->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->cboRiver->hasFocus(); }));
        // A jump of 10000 puts the first timed key of a name far beyond the interval of 400, so it
        // does not count as a continuation of the previous name.
        time += 10000;
        for (const QChar ch : name) {
            // Key codes for letters are those of the capitals, so "n" is looked up as "N" while
            // the event still carries the small letter as its text. The space is named directly
            // instead of going through QKeySequence.
            const Qt::Key code = ch == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key(QKeySequence(QString(ch).toUpper())[0].key());
            key(code, QString(ch), c.timed ? time += 30 : 0);
        }
        EXPECT_EQ(main->cboRiver->currentText().toStdString(), name.toStdString());
        EXPECT_EQ(gintCurrentRiver, main->cboRiver->itemData(entry).toInt()) << "the window shows the branch selected";
        EXPECT_TRUE(main->cboRiver->hasFocus()) << "the focus stays in the list";
        EXPECT_FALSE(main->cboRiver->view()->isVisible()) << "the space in the name opened no list";
        EXPECT_EQ(main->hideCount(), 0);
        EXPECT_EQ(states(), before) << "no key went to the spreadsheet";
        EXPECT_FALSE(gblnAltChanged);

        // The arrow keys go on from there, in the list.
        if (entry + 2 < main->cboRiver->count()) {
            key(Qt::Key_Down, QString(), 0);
            key(Qt::Key_Down, QString(), 0);
            EXPECT_EQ(main->cboRiver->currentIndex(), entry + 2);
            EXPECT_EQ(gintCurrentRiver, main->cboRiver->itemData(entry + 2).toInt());
            EXPECT_TRUE(main->cboRiver->hasFocus());
        }
    }
    QApplication::setKeyboardInputInterval(interval);
}

TEST_F(MainWindowOnDemo, SetVisibleNestsAndChoosesTheReferenceArea)
{
    main->Show();
    main->selectRiverEntry(entryOf(2));
    // Hides are counted: two hides and one show leave one outstanding, so the waiting text stays
    // in place until the second show brings the count to zero.
    main->SetVisible(false);
    main->SetVisible(false);
    main->SetVisible(true);
    EXPECT_FALSE(main->vsFlexArray->isVisible()) << "one show after two hides keeps them hidden";
    EXPECT_TRUE(main->txtOneMoment->isVisible());
    main->SetVisible(true);
    EXPECT_TRUE(main->vsFlexArray->isVisible());
    EXPECT_FALSE(main->txtOneMoment->isVisible());
    EXPECT_TRUE(main->fraReference->isVisible()) << "branch 2 shows the target panel";
    EXPECT_FALSE(main->txtAlternative->isVisible());
    // A show without a matching hide leaves the count at zero. If it went negative, the next hide
    // would no longer hide anything.
    main->SetVisible(true);
    EXPECT_EQ(main->hideCount(), 0);
    EXPECT_TRUE(main->vsFlexArray->isVisible());

    // The branch is set directly, without rebuilding the window, so the pair of calls below has to
    // pick the reference area itself from the current branch.
    gintCurrentRiver = 5;
    main->SetVisible(false);
    main->SetVisible(true);
    EXPECT_TRUE(main->txtAlternative->isVisible()) << "branch 5 shows its task text";
    EXPECT_FALSE(main->fraReference->isVisible());
}

TEST_F(MainWindowOnDemo, TargetButtonsAreCreatedPlacedAndRemoved)
{
    gintCurrentRiver = 2;
    auto& tasks = gudtTasks(2);
    ASSERT_GE(tasks.LastTaskIndex, 0);
    tasks.LastTaskIndex = 3;
    // The arrays are resized together with LastTaskIndex, because the buttons take their text from
    // DeltaQ and their tooltip from Name, under the same index.
    tasks.DeltaQ.ReDim(0, 3);
    tasks.Name.ReDim(0, 3);
    for (int i = 0; i <= 3; ++i) {
        tasks.DeltaQ(i) = float(100 * i);
        tasks.Name(i) = QStringLiteral("taak %1").arg(i);
    }
    forms::setHeight(main->fraReference, 2400);
    main->ConfigureOptReference();
    ASSERT_EQ(main->optReference.Count(), 4);
    // In a frame of 2400 high the buttons start at 48 and follow each other every 480 twips: 48 +
    // 3 * 480 = 1488. One pixel of tolerance covers the rounding.
    const int32_t tops[] = {48, 528, 1008, 1488};
    for (int i = 0; i <= 3; ++i) {
        EXPECT_NEAR(forms::Top(main->optReference(i)), tops[i], forms::Screen().TwipsPerPixelY()) << i;
        EXPECT_EQ(main->optReference(i)->toolTip(), QStringLiteral("taak %1").arg(i));
    }
    EXPECT_EQ(main->optReference(1)->text(), "100 [m3/s] extra");

    tasks.LastTaskIndex = 0;
    main->ConfigureOptReference();
    QCoreApplication::processEvents();
    EXPECT_EQ(main->optReference.Count(), 1) << "surplus buttons are removed";

    // An index of -1 means that the branch has no targets. The first button is then hidden instead
    // of removed, so index 0 stays usable.
    tasks.LastTaskIndex = -1;
    main->ConfigureOptReference();
    EXPECT_EQ(main->optReference.Count(), 1) << "the first button stays";
    EXPECT_TRUE(main->optReference(0)->isHidden());
}

TEST_F(MainWindowOnDemo, SetOnReferenceFollowsTheReference)
{
    auto& rows = gudtSpreadData;
    const int32_t u = rows.UBound();
    // The second row differs in case and has text in front, so it counts as a match only if the
    // search ignores case and looks inside the text. The column starts at -1 to show that the call
    // itself fills it.
    rows(1).Calc_Spread = "PANEL_HNT";
    rows(2).Calc_Spread = "x panel_hnt";
    gintPanelColumn = -1;

    gstrRefID = "HNT";
    main->mnuOptions(3)->setChecked(true);
    main->SetOnReference();
    EXPECT_TRUE(main->mnuOptions(3)->isVisible());
    EXPECT_TRUE(gblnOptionFlags[0]);
    EXPECT_EQ(gintPanelColumn, 2) << "the last matching row wins";
    EXPECT_EQ(prompts.count(), 0u);

    // The menu item was left checked above. For this reference the option flag has to go off all
    // the same, along with the item's visibility.
    gstrRefID = "ZRV";
    main->SetOnReference();
    EXPECT_FALSE(main->mnuOptions(3)->isVisible());
    EXPECT_FALSE(gblnOptionFlags[0]);
    EXPECT_EQ(main->mnuOptions(0)->text(), "Kies 'lange termijn' (HNT) of 'korte termijn' (ZRV)");
    EXPECT_EQ(gintPanelColumn, 2) << "no PANEL_ZRV row keeps the previous one";

    gstrRefID = "X1";
    // The answer is queued before the call because the warning is expected to ask for one while
    // SetOnReference is running.
    prompts.answer(forms::vbOK);
    main->SetOnReference();
    EXPECT_EQ(prompts.last().text, "Ernstige waarschuwing: onbekende referentie 'X1'.");
    (void)u;
}

TEST_F(MainWindowOnDemo, LanguageMenuOffersTheFilesLanguagesAndSwitches)
{
    ASSERT_TRUE(gobjLanguage);
    EXPECT_TRUE(main->mnuMain(6)->isVisible()) << "the demo file has two languages";
    ASSERT_TRUE(main->mnuLanguage.exists(2));
    EXPECT_EQ(main->mnuLanguage(2)->text(), gobjLanguage->Name(2));
    EXPECT_TRUE(main->mnuLanguage(1)->isChecked());

    // A switch has to reach three places that the following lines compare: the global language
    // number, the check marks in the menu, and the index inside the language object.
    main->mnuLanguage_Click(2);
    EXPECT_EQ(gintLanguage, 2);
    EXPECT_TRUE(main->mnuLanguage(2)->isChecked());
    EXPECT_FALSE(main->mnuLanguage(1)->isChecked());
    EXPECT_EQ(gobjLanguage->Index(), 2);

    // Clicking the chosen language again changes nothing.
    main->mnuLanguage_Click(2);
    EXPECT_EQ(gintLanguage, 2);

    // Without a language file the menu stays hidden.
    gobjLanguage->setFile(QString());
    main->ChangeLanguage(true);
    EXPECT_FALSE(main->mnuMain(6)->isVisible());
}

// The spreadsheet keeps the focus through a language switch, which hides it
// while the texts change: hiding it sent the focus on to the branch list,
// and the next arrow key chose another branch instead of another row.
TEST_F(MainWindowOnDemo, TheSpreadsheetKeepsTheFocusThroughALanguageSwitch)
{
    main->Show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    main->selectRiverEntry(entryOf(2));
    forms::FlexGrid& grid = *main->vsFlexArray;
    grid.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.hasFocus(); }));
    // Row 6 is the first row below the headings, so the Down key has a next row to move to.
    grid.setRow(6);
    // The window starts in language 1, so this order makes both rounds a real change; choosing the
    // current language again does nothing.
    for (const int language : {2, 1}) {
        SCOPED_TRACE(language);
        main->mnuLanguage_Click(language);
        ASSERT_EQ(gintLanguage, language);
        EXPECT_TRUE(grid.hasFocus());
        const int32_t row = grid.Row();
        // The key goes to the window and not to the grid, so Qt passes it to the widget that has
        // the focus. Sent to the grid directly, it would move the row even after the focus had
        // been lost.
        QTest::keyClick(main->windowHandle(), Qt::Key_Down);
        EXPECT_EQ(gintCurrentRiver, 2) << "the arrow key chose another branch";
        EXPECT_EQ(grid.Row(), row + 1);
    }
}

TEST_F(MainWindowOnDemo, WindowKeepsItsMinimumSize)
{
    main->Show();
    // Both sizes lie below the minimum of 9000 by 11900 twips. The resize handler has to bring the
    // window back to it, give or take one pixel of rounding.
    forms::setHeight(main.get(), 8000);
    forms::setWidth(main.get(), 11000);
    QCoreApplication::processEvents();
    main->Form_Resize();
    QCoreApplication::processEvents();
    EXPECT_GE(forms::Height(main.get()), 9000 - forms::Screen().TwipsPerPixelY());
    EXPECT_GE(forms::Width(main.get()), 11900 - forms::Screen().TwipsPerPixelX());
}

TEST_F(MainWindowOnDemo, TransparencyChangesNothingOnCancelOrABadLevel)
{
    // The four answers are an empty one as after a cancel, a number above 255, a text that is no
    // number, and a number below 0. None of them may leave an effect on the spreadsheet.
    for (const char* answer : {"", "300", "abc", "-1"}) {
        prompts.answerInput(QString::fromLatin1(answer));
        main->SetTransparency();
        EXPECT_EQ(main->vsFlexArray->graphicsEffect(), nullptr) << answer;
    }
    prompts.answerInput("128");
    main->SetTransparency();
    EXPECT_EQ(prompts.last().text, "Geef niveau (0-255):");
    EXPECT_EQ(prompts.last().title, "Doorzichtigheid");
    ASSERT_NE(main->vsFlexArray->graphicsEffect(), nullptr);
    // Restoring removes the effect entirely instead of setting it to full opacity, so the pointer
    // is null again as before.
    main->RestoreTransparency();
    EXPECT_EQ(main->vsFlexArray->graphicsEffect(), nullptr);
}

TEST_F(MainWindowOnDemo, DraggingTheSplitBarMovesTheSplitWithinItsLimits)
{
    main->Show();
    // Reading the input before dragging is allowed, because the free height follows from the
    // window, the toolbar, the status bar and the list, and not from the split.
    const auto in = main->layoutInput();
    main->SetSplitFromDrag(0, 0);
    EXPECT_FLOAT_EQ(gsngSplit, 0.19f);
    // The height is compared within 30 twips, because the control can only be a whole number of
    // pixels high.
    EXPECT_NEAR(forms::Height(main->vsFlexArray), 0.19 * mainwindow::freeHeight(in), 30);
    // The largest drag possible inside the window asks for more than the upper limit and ends at
    // 0.65.
    main->SetSplitFromDrag(float(in.clientHeight), float(in.clientHeight));
    EXPECT_FLOAT_EQ(gsngSplit, 0.65f);
}

// ---- the language menu for other language files -----------------------------------------------

class LanguageFiles : public StagedStart {
protected:
    // Starts with a language file of the given names and active flags.
    void startWith(const QStringList& names, const QStringList& active, int16_t stored = 1)
    {
        // Builds the file line by line. The count in the second field includes the key column, so
        // one language gives "-99999,2" followed by the key heading and one name. Row -99998 holds
        // the active flags in the same column order, which is why both lists need the same length.
        QString text = "0,\"version\",2.0\r\n-99999," + QString::number(names.size() + 1) + ",\"Sleutel\"";
        for (const QString& n : names) text += ",\"" + n + "\"";
        text += "\r\n-99998," + QString::number(names.size() + 1) + ",\"FALSE\"";
        for (const QString& a : active) text += ",\"" + a + "\"";
        text += "\r\n1,\"Referentie\"";
        for (int i = 0; i < names.size(); ++i) text += ",\"\"";
        text += "\r\n";
        // The file and the stored language number have to be in place before the objects are
        // created and InitApplication runs, because the start takes its languages and its first
        // choice from them.
        QFile file(dir.path() + "/bin/Vlietkompas.lng");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toLatin1());
        file.close();
        RegSetDWord(HKEY_CURRENT_USER, gstrRegKey, "Language", stored);
        CreateAllObjects();
        prompts.acceptDefaults();
        ASSERT_TRUE(InitApplication(QString()));
        main = MainWindow();
    }
    // Asks the control array for the indices that exist instead of counting up, because the menu
    // may have gaps and items beyond the designed ones.
    std::vector<int> visibleItems() const
    {
        std::vector<int> out;
        for (int i : main->mnuLanguage.indices())
            if (main->mnuLanguage(i)->isVisible()) out.push_back(i);
        return out;
    }
    // This fixture has no TearDown of its own, so each test releases the pointer as its last step,
    // before StagedStart cleans up.
    std::shared_ptr<frmMain> main;
};

TEST_F(LanguageFiles, InactiveOrUnnamedLanguagesLeaveGaps)
{
    // Language 2 is inactive and language 3 has no name, so 1 and 4 remain. The numbers are not
    // closed up: an item's index stays equal to the language's column in the file, which
    // mnuLanguage_Click relies on.
    startWith({"Nederlands", "Deutsch", "", "English"}, {"TRUE", "FALSE", "TRUE", "TRUE"});
    EXPECT_TRUE(main->mnuMain(6)->isVisible());
    EXPECT_EQ(visibleItems(), (std::vector<int>{1, 4})) << "an inactive and an unnamed language get no item";
    EXPECT_EQ(main->mnuLanguage(4)->text(), "English") << "an item beyond the designed four is made";
    main.reset();
}

TEST_F(LanguageFiles, OneLanguageHidesTheMenu)
{
    // With a single language there is nothing to choose, so the menu goes even though the file
    // itself is in order.
    startWith({"Nederlands"}, {"TRUE"});
    EXPECT_FALSE(main->mnuMain(6)->isVisible());
    main.reset();
}

TEST_F(LanguageFiles, AnInactiveStoredLanguageStartsWithTheFirstActiveOne)
{
    // The stored choice, 1, is inactive, so the language object moves on to 2 while gintLanguage
    // stays 1. The check mark follows the language in use and not the stored number.
    startWith({"Nederlands", "Deutsch", "English"}, {"FALSE", "TRUE", "TRUE"}, 1);
    EXPECT_EQ(gobjLanguage->Index(), 2);
    EXPECT_EQ(gintLanguage, 1) << "the stored number is kept";
    EXPECT_TRUE(main->mnuLanguage(2)->isChecked());
    EXPECT_FALSE(main->mnuLanguage(1)->isVisible());
    // A click on another active language brings both numbers together again at 3.
    main->mnuLanguage_Click(3);
    EXPECT_EQ(gintLanguage, 3);
    EXPECT_TRUE(main->mnuLanguage(3)->isChecked());
    main.reset();
}
