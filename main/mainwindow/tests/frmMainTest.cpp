#include "main/mainwindow/ChartLink.h"
#include "main/mainwindow/MainGlobals.h"
#include "main/mainwindow/frmMain.h"
#include "main/testsupport/StagedStart.h"

#include "forms/Screen.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QFile>
#include <QGraphicsEffect>
#include <QRadioButton>

#include <gtest/gtest.h>

using mainwindow::computeLayout;
using mainwindow::LayoutInput;
using mainwindow::Rect;

// The stand-in main window becomes the one link every part of the program
// talks to, and uninstalling it leaves links that do nothing.
TEST(frmMainLink, InstalledWindowIsEveryRoutinesLink)
{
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
    EXPECT_EQ(l.txtOneMoment, l.vsFlexArray);
    EXPECT_EQ(l.lblSplit, (Rect{200, 400 + 315 + 400 + 4194, 15600, 50}));
    EXPECT_EQ(l.lblRiver, (Rect{200, 4894, -1, -1}));
    EXPECT_EQ(l.cboRiver, (Rect{900, 4894, 6000 - 700 - 900 - 200, -1}));
    EXPECT_EQ(l.cmdRiver, (Rect{900 + 4200, 4894, 900, 315}));
    EXPECT_EQ(l.chkOnlySelected, (Rect{6600, 4894, 6000, -1}));
    EXPECT_EQ(l.cmdResetSelection, (Rect{13000, 4894, 2800, -1}));
    EXPECT_EQ(l.objChart, (Rect{200, 5409, 12800, 6291}));
    EXPECT_EQ(l.objChart.top + l.objChart.height, in.clientHeight - in.statusHeight) << "the chart meets the status bar";
    EXPECT_EQ(l.fraReference, (Rect{13000, 5409, 2800, 6291 - 400 - 375}));
    EXPECT_EQ(l.picReference, (Rect{200, 200, 2400, 5516 - 400}));
    EXPECT_EQ(l.txtAlternative, l.fraReference);
    EXPECT_EQ(l.cmdReport, (Rect{13000, 5409 + 5516 + 160, 1380, 375}));
    EXPECT_EQ(l.cmdScoreCard, (Rect{14380, 5409 + 5516 + 160, 1380, 375}));
}

TEST(MainLayout, SplitSharesAndDragClamps)
{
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
    for (const auto& c : cases) EXPECT_FLOAT_EQ(mainwindow::splitFromDrag(in, c.top, c.y), c.share) << c.top << " " << c.y;
}

TEST(MainLayout, StatusPanelProportionsOnlyWhenThereIsRoom)
{
    EXPECT_TRUE(mainwindow::statusPanelWidths(4000, 1323, 2117).empty());
    const auto w = mainwindow::statusPanelWidths(10000 + 1000 + 1323 + 2117, 1323, 2117);
    EXPECT_EQ(w, (std::vector<int32_t>{2700, 1800, 1900, 1800, 1800}));
}

// ---- the window on the demo data --------------------------------------------------------

namespace {

class RecordingChart : public mainwindow::ChartLink {
public:
    void InitGraph(int16_t r) override { calls.push_back("InitGraph " + std::to_string(r)); }
    void InitProjects(int16_t r) override { calls.push_back("InitProjects " + std::to_string(r)); }
    void PlotCities(int16_t r) override { calls.push_back("PlotCities " + std::to_string(r)); }
    void InitDikeOverheight(int16_t r) override { calls.push_back("InitDikeOverheight " + std::to_string(r)); }
    void HighlightTaskSeries(int32_t i) override { calls.push_back("Highlight " + std::to_string(i)); }
    void RePlotTasks(int16_t r) override { calls.push_back("RePlotTasks " + std::to_string(r)); }
    void UpdateAlternativeSeries(int16_t r) override { calls.push_back("UpdateAlternativeSeries " + std::to_string(r)); }
    void SetItemsLanguage() override { calls.push_back("SetItemsLanguage"); }
    std::vector<std::string> calls;
};

} // namespace

class MainWindowOnDemo : public StagedStart {
protected:
    void SetUp() override
    {
        StagedStart::SetUp();
        CreateAllObjects();
        prompts.acceptDefaults();
        ASSERT_TRUE(InitApplication(QString()));
        prompts.clear();
        main = MainWindow();
        chart = std::make_shared<RecordingChart>();
        mainwindow::setChartLink(chart);
    }
    void TearDown() override
    {
        mainwindow::setChartLink(nullptr);
        main.reset();
        StagedStart::TearDown();
    }
    int entryOf(int32_t riverID) const { return main->cboRiver->findData(riverID); }

    std::shared_ptr<frmMain> main;
    std::shared_ptr<RecordingChart> chart;
};

TEST_F(MainWindowOnDemo, RiverChangeCallsInOrderForSingleAndCombinationBranches)
{
    const std::vector<std::string> single = {"InitGraph 2", "InitProjects 2", "PlotCities 2", "InitDikeOverheight 2",
                                             "Highlight 0", "RePlotTasks 2", "UpdateAlternativeSeries 2", "SetItemsLanguage"};
    main->selectRiverEntry(entryOf(2));
    EXPECT_EQ(gintCurrentRiver, 2);
    EXPECT_EQ(chart->calls, single);
    EXPECT_EQ(main->hideCount(), 0) << "the change made the window busy and free again";

    chart->calls.clear();
    gudtRivers(3).TaskIndex = 1;
    main->selectRiverEntry(entryOf(1001));
    EXPECT_EQ(gintCurrentRiver, 1001);
    const std::vector<std::string> combination = {"InitGraph 1001", "InitProjects 1001", "PlotCities 1001",
                                                  "InitDikeOverheight 1001", "Highlight 1", "RePlotTasks 1001",
                                                  "UpdateAlternativeSeries 1001", "SetItemsLanguage"};
    EXPECT_EQ(chart->calls, combination) << "the members are computed, the series updated once for the combination";
    EXPECT_EQ(main->panelText(3), "    ") << "a combination branch has no remaining area";
}

TEST_F(MainWindowOnDemo, SetVisibleNestsAndChoosesTheReferenceArea)
{
    main->Show();
    main->selectRiverEntry(entryOf(2));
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
    main->SetVisible(true);
    EXPECT_EQ(main->hideCount(), 0);
    EXPECT_TRUE(main->vsFlexArray->isVisible());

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
    tasks.DeltaQ.ReDim(0, 3);
    tasks.Name.ReDim(0, 3);
    for (int i = 0; i <= 3; ++i) {
        tasks.DeltaQ(i) = float(100 * i);
        tasks.Name(i) = QStringLiteral("taak %1").arg(i);
    }
    forms::setHeight(main->fraReference, 2400);
    main->ConfigureOptReference();
    ASSERT_EQ(main->optReference.Count(), 4);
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

    tasks.LastTaskIndex = -1;
    main->ConfigureOptReference();
    EXPECT_EQ(main->optReference.Count(), 1) << "the first button stays";
    EXPECT_TRUE(main->optReference(0)->isHidden());
}

TEST_F(MainWindowOnDemo, SetOnReferenceFollowsTheReference)
{
    auto& rows = gudtSpreadData;
    const int32_t u = rows.UBound();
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

    gstrRefID = "ZRV";
    main->SetOnReference();
    EXPECT_FALSE(main->mnuOptions(3)->isVisible());
    EXPECT_FALSE(gblnOptionFlags[0]);
    EXPECT_EQ(main->mnuOptions(0)->text(), "Kies 'lange termijn' (HNT) of 'korte termijn' (ZRV)");
    EXPECT_EQ(gintPanelColumn, 2) << "no PANEL_ZRV row keeps the previous one";

    gstrRefID = "X1";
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

TEST_F(MainWindowOnDemo, WindowKeepsItsMinimumSize)
{
    main->Show();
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
    main->RestoreTransparency();
    EXPECT_EQ(main->vsFlexArray->graphicsEffect(), nullptr);
}

TEST_F(MainWindowOnDemo, DraggingTheSplitBarMovesTheSplitWithinItsLimits)
{
    main->Show();
    const auto in = main->layoutInput();
    main->SetSplitFromDrag(0, 0);
    EXPECT_FLOAT_EQ(gsngSplit, 0.19f);
    EXPECT_NEAR(forms::Height(main->vsFlexArray), 0.19 * mainwindow::freeHeight(in), 30);
    main->SetSplitFromDrag(float(in.clientHeight), float(in.clientHeight));
    EXPECT_FLOAT_EQ(gsngSplit, 0.65f);
}

// ---- the language menu for other language files -----------------------------------------------

class LanguageFiles : public StagedStart {
protected:
    // Starts with a language file of the given names and active flags.
    void startWith(const QStringList& names, const QStringList& active, int16_t stored = 1)
    {
        QString text = "0,\"version\",2.0\r\n-99999," + QString::number(names.size() + 1) + ",\"Sleutel\"";
        for (const QString& n : names) text += ",\"" + n + "\"";
        text += "\r\n-99998," + QString::number(names.size() + 1) + ",\"FALSE\"";
        for (const QString& a : active) text += ",\"" + a + "\"";
        text += "\r\n1,\"Referentie\"";
        for (int i = 0; i < names.size(); ++i) text += ",\"\"";
        text += "\r\n";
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
    std::vector<int> visibleItems() const
    {
        std::vector<int> out;
        for (int i : main->mnuLanguage.indices())
            if (main->mnuLanguage(i)->isVisible()) out.push_back(i);
        return out;
    }
    std::shared_ptr<frmMain> main;
};

TEST_F(LanguageFiles, InactiveOrUnnamedLanguagesLeaveGaps)
{
    startWith({"Nederlands", "Deutsch", "", "English"}, {"TRUE", "FALSE", "TRUE", "TRUE"});
    EXPECT_TRUE(main->mnuMain(6)->isVisible());
    EXPECT_EQ(visibleItems(), (std::vector<int>{1, 4})) << "an inactive and an unnamed language get no item";
    EXPECT_EQ(main->mnuLanguage(4)->text(), "English") << "an item beyond the designed four is made";
    main.reset();
}

TEST_F(LanguageFiles, OneLanguageHidesTheMenu)
{
    startWith({"Nederlands"}, {"TRUE"});
    EXPECT_FALSE(main->mnuMain(6)->isVisible());
    main.reset();
}

TEST_F(LanguageFiles, AnInactiveStoredLanguageStartsWithTheFirstActiveOne)
{
    startWith({"Nederlands", "Deutsch", "English"}, {"FALSE", "TRUE", "TRUE"}, 1);
    EXPECT_EQ(gobjLanguage->Index(), 2);
    EXPECT_EQ(gintLanguage, 1) << "the stored number is kept";
    EXPECT_TRUE(main->mnuLanguage(2)->isChecked());
    EXPECT_FALSE(main->mnuLanguage(1)->isVisible());
    main->mnuLanguage_Click(3);
    EXPECT_EQ(gintLanguage, 3);
    EXPECT_TRUE(main->mnuLanguage(3)->isChecked());
    main.reset();
}
