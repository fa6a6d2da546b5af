// The menus' and toolbar's dispatch, group switching, the options the menu
// items hold, and the media launchers.
#include "AlternativesFixture.h"

#include "main/dialogs/frmEffect.h"
#include "main/mainwindow/CommandLink.h"
#include "main/media/MediaLaunchers.h"
#include "main/testsupport/WindowChecks.h"

#include "forms/CommonDialogs.h"
#include "forms/Help.h"
#include "map/tools/Paths.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Stands in for the main window's command link. Calls are noted as text in order of arrival, so
// one vector comparison checks which command ran, with what argument and in what order.
class RecordingCommands : public mainwindow::CommandLink {
public:
    void ShowAltScore(int32_t type) override { calls.push_back("score " + std::to_string(type)); }
    bool EditGroup(int16_t group) override
    {
        // std::to_string widens the 16-bit group number to int, so group 3 is noted as "group 3"
        // and not as a character.
        calls.push_back("group " + std::to_string(group));
        return false;
    }
    void ShowAbout() override { calls.push_back("about"); }
    std::vector<std::string> calls;
};

// Reads the log from disk at the moment of the call. If the file cannot be opened the result is a
// null string, and a later contains() check then fails instead of crashing.
QString logText()
{
    QFile f(gstrLogFile);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

} // namespace

// Puts the recorder in place of the command link for each test. The handlers are then called
// directly and judged by the prompts, the log and the recorded calls.
class Menus : public AlternativesOnDemo {
protected:
    void SetUp() override
    {
        AlternativesOnDemo::SetUp();
        mainwindow::setCommandLink(commands);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: the recorder is unhooked before the base fixture takes
        // down what it built, so the link does not carry over into the next test.
        mainwindow::setCommandLink(nullptr);
        AlternativesOnDemo::TearDown();
    }
    // Looks the button up by key and passes it to the click handler itself, so the key dispatch is
    // tested without sending a mouse event.
    void click(const char* key) { main->tbrCommands_ButtonClick(main->tbrCommands->Buttons(QString::fromLatin1(key))); }
    std::shared_ptr<RecordingCommands> commands = std::make_shared<RecordingCommands>();
};

TEST_F(Menus, IndicesAndKeysWithoutACommandAreAnswered)
{
    // A button whose key the dispatch does not know. The reference is kept because both the
    // handler and the expected message, which quotes the button's index, need it.
    forms::ToolbarButton& extra = main->tbrCommands->addButton("bogus");
    struct Case {
        std::function<void()> act;
        QString text;
        int32_t buttons;
    };
    const Case cases[] = {
        {[&] { main->mnuFile_Click(25); }, "File menu 25: ''", forms::vbOKOnly},
        {[&] { main->mnuOptions_Click(99); }, "Onbekend opties menu. Keus: 99", forms::vbCritical},
        {[&] { main->mnuHelp_Click(5); }, "Onbekend menu item 5", forms::vbCritical},
        {[&] { main->tbrCommands_ButtonClick(extra); }, QStringLiteral("Button menu %1: bogus").arg(extra.Index()), forms::vbOKOnly},
    };
    for (const Case& c : cases) {
        // The answer is queued before the action, since the prompt comes up inside the handler;
        // last() then reads the prompt that this case raised.
        prompts.answer(forms::vbOK);
        c.act();
        EXPECT_EQ(prompts.last().text, c.text);
        EXPECT_EQ(prompts.last().buttons, c.buttons) << c.text.toStdString();
    }
    // The click is logged even though the key leads to no command.
    EXPECT_TRUE(logText().contains("Toolbar / bogus"));
}

TEST_F(Menus, ToolbarButtonsHaveIconsAndDispatchByKey)
{
    const char* keys[] = {"new", "open", "save", "import", "export", "preview", "print", "score", "map", "help", "exit"};
    // One image for each of the eleven keys above; a new button needs its icon and its key here
    // together.
    EXPECT_EQ(main->imlCommands.Count(), 11);
    for (const char* key : keys) {
        forms::ToolbarButton& b = main->tbrCommands->Buttons(QString::fromLatin1(key));
        EXPECT_FALSE(b.action()->icon().isNull()) << key;
        EXPECT_FALSE(b.ToolTipText().isEmpty()) << key;
    }

    forms::DialogRecorder dialogs;
    // Two cancels are queued, one for the import dialog and one for the export dialog, so both
    // commands stop at the file choice and no file is needed.
    dialogs.cancel().cancel();
    click("import");
    click("export");
    // Fatal on purpose: the next two lines index the records, which must not happen when a dialog
    // did not come up.
    ASSERT_EQ(dialogs.records().size(), 2u);
    EXPECT_EQ(dialogs.records()[0].file.title, "Importeer inrichtingsalternatief");
    EXPECT_EQ(dialogs.records()[1].file.title, "Exporteer inrichtingsalternatief");

    click("score");
    EXPECT_EQ(commands->calls, std::vector<std::string>{"score 1"});

    // Save on an alternative that was never stored opens the save-as window.
    whenSelectAltShows([](frmSelectAlt& w) {
        EXPECT_FALSE(w.ReadOnly());
        // Cancelling from inside the callback closes the window, which lets the save click below
        // return.
        w.cmdCancel_Click();
    });
    click("save");
    EXPECT_TRUE(SelectAltWindow().Canceled());

    // With the change flag cleared, the new command has no unsaved changes to ask about, and no
    // answer needs to be queued for it.
    gblnAltChanged = false;
    click("new");
    // The log is read once, after the last click, because it accumulates: each line looked for
    // below comes from one of the clicks above.
    const QString log = logText();
    for (const char* line : {"Toolbar / import", "Menu Bestand / Importeer als nieuw alternatief gekozen", "Toolbar / export",
                             "Menu Bestand / Exporteer alternatief gekozen", "Toolbar / score", "Toolbar / save", "Toolbar / new",
                             "Menu Bestand / Nieuw alternatief gekozen", "Routine NewAlternative()"})
        EXPECT_TRUE(log.contains(QString::fromLatin1(line))) << line;

    main->mnuHelp_Click(9);
    // The items that edit a group start at 54, after the separator at 53, so item 56 stands for
    // group 56 - 53 = 3.
    main->mnuOptions_Click(56);
    EXPECT_EQ(commands->calls, (std::vector<std::string>{"score 1", "about", "group 3"}));
}

// Each group has two items, on at 2 * g + 4 and off at 2 * g + 5. Group 1 therefore has items 6
// and 7, and the item 2 * 8 + 4 = 20 used further down switches group 8 on.
TEST_F(Menus, SwitchingAGroupOnGivesTheConflictMessageOnce)
{
    ASSERT_TRUE(gudtGroups[1].ProjectCodes);
    ASSERT_EQ(gudtGroups[1].ProjectCodes->Count(), 2);
    MakeProjectActive(project("WL_DV_01")); // shuts WL_NG_02 out
    // Brings the items' enabled state up to date with the project just made active, before it is
    // read below.
    main->SyncMenus();
    EXPECT_TRUE(main->mnuOptions(6)->isEnabled());
    EXPECT_FALSE(main->mnuOptions(7)->isEnabled()) << "nothing of the group is active";

    prompts.answer(forms::vbOK);
    main->mnuOptions_Click(6);
    // A count of one shows that the group switch gives a single message for the whole group and
    // not one for each member.
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, "Niet alle projecten uit de groep konden actief gemaakt worden. Waarschijnlijk zijn projecten actief die "
                                   "één of meer projecten uit de groep uitsluiten.");
    EXPECT_EQ(gudtProjects(project("WL_NG_01")).State, kStateActive);
    // The blocked member stays out while the other is switched on. The group is then partly
    // active, which is why both its items must be enabled next.
    EXPECT_EQ(gudtProjects(project("WL_NG_02")).State, kStateBlocked);
    EXPECT_TRUE(main->mnuOptions(6)->isEnabled()) << "mixed: both items";
    EXPECT_TRUE(main->mnuOptions(7)->isEnabled());

    // Off: no warning per member, and the warning is back afterwards.
    prompts.clear();
    main->mnuOptions_Click(7);
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_EQ(gudtProjects(project("WL_NG_01")).State, kStateInactive);
    // The flag that lets a member's own switch warn must be true again after a group switch; left
    // false, later single switches would go without their warning.
    EXPECT_TRUE(gblnWarnGroupMember);
    EXPECT_FALSE(main->mnuOptions(7)->isEnabled());

    // A group whose members are all free switches on without a message.
    main->mnuOptions_Click(2 * 8 + 4);
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_FALSE(main->mnuOptions(2 * 8 + 4)->isEnabled()) << "all active";

    // Without groups every group item and both separators are hidden.
    for (auto& g : gudtGroups) g.ProjectCodes.reset();
    main->SetMenuVisibility();
    // Items 5 and 53 are the separators. Items 6 to 25 are the on and off pairs of ten groups (2 *
    // 10 + 5 = 25), and 54 to 63 are the ten edit items.
    for (int i : {5, 53})
        EXPECT_FALSE(main->mnuOptions(i)->isVisible()) << i;
    for (int i = 6; i <= 25; ++i) EXPECT_FALSE(main->mnuOptions(i)->isVisible()) << i;
    for (int i = 54; i <= 63; ++i) EXPECT_FALSE(main->mnuOptions(i)->isVisible()) << i;
}

TEST_F(Menus, OptionItemsHoldTheirSettings)
{
    // The starting value is remembered rather than assumed, so the test holds whichever way the
    // option stands at first.
    const bool room = gblnOptionFlags[0];
    main->mnuOptions_Click(3);
    EXPECT_EQ(gblnOptionFlags[0], !room);
    EXPECT_EQ(main->mnuOptions(3)->isChecked(), !room);

    // Item 3 is flipped by its handler, but the handler of item 71 stores the check mark as it
    // finds it. The test must therefore set the mark before each call.
    main->mnuOptions(71)->setChecked(false); // as a click leaves it
    main->mnuOptions_Click(71);
    // The default "?" tells a value that was never written apart from a stored "False".
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, RegSubKey("Windows"), "Disclaimer", "?"), "False");
    main->mnuOptions(71)->setChecked(true);
    main->mnuOptions_Click(71);
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, RegSubKey("Windows"), "Disclaimer", "?"), "True");
}

TEST_F(Menus, BranchReportFollowsTheBranchAndThePrinter)
{
    gstrPrinterDevice = "PDF";
    // Hidden menu items answer disabled; shown, they tell their state.
    main->mnuFile(15)->setVisible(true);
    main->mnuFile(16)->setVisible(true);
    // findData turns a river id into its place in the combo box. Id 1001 is the choice that shows
    // the Rhine branches together, for which there is no report of a single branch.
    main->selectRiverEntry(main->cboRiver->findData(1001));
    main->EnableBranchReport();
    EXPECT_FALSE(main->mnuFile(15)->isEnabled());
    EXPECT_FALSE(EffectWindow().optReport[0]->isEnabled());
    main->selectRiverEntry(main->cboRiver->findData(2));
    main->EnableBranchReport();
    EXPECT_TRUE(main->mnuFile(16)->isEnabled());
    EXPECT_TRUE(EffectWindow().optReport[0]->isEnabled());
    EXPECT_TRUE(logText().contains("EnableBranchReport()"));

    // Branch 2 is still selected here, so the items go disabled because of the empty printer name
    // alone.
    gstrPrinterDevice.clear();
    main->EnableBranchReport();
    EXPECT_FALSE(main->mnuFile(15)->isEnabled());
    EXPECT_FALSE(main->cmdReport->isEnabled());
}

// The report buttons set the scope dialog's action; the file menu's report
// item and the toolbar's preview keep the action of its last use.
TEST_F(Menus, ReportButtonsAndPreviewShowTheScopeDialog)
{
    std::vector<int32_t> actions;
    // Must be called before the dialog is opened. The zero timer fires once the dialog's own event
    // loop runs, notes the action and cancels, so that the opening call returns; without it the
    // test would hang in the dialog.
    auto closeWhenShown = [&] {
        QTimer::singleShot(0, [&] {
            actions.push_back(EffectWindow().Action());
            EffectWindow().cmdCancel_Click();
        });
    };
    closeWhenShown();
    main->cmdScoreCard_Click();
    closeWhenShown();
    main->mnuFile_Click(13);
    closeWhenShown();
    main->cmdReport_Click();
    closeWhenShown();
    click("preview");
    // The score card button sets action 2 and the menu item keeps it; the report button then sets
    // 1 and the preview keeps that, which gives 2, 2, 1, 1.
    EXPECT_EQ(actions, (std::vector<int32_t>{2, 2, 1, 1}));
}

// The main window as a user sees it, and two of its menus, kept as
// pictures.
TEST_F(Menus, MainWindowPicture)
{
    main->Show();
    main->resize(1100, 760);
    main->selectRiverEntry(main->cboRiver->findData(2));
    // Lets the pending layout and paint events run first, as the toolbar's height and the picture
    // depend on them.
    QCoreApplication::processEvents();
    EXPECT_GT(main->tbrCommands->height(), 24) << "icons of 24 pixels";
    testsupport::keepPicture(main.get(), QStringLiteral("frmMain-1100x760"));
    for (int i : {0, 4}) {
        QMenu* menu = main->mnuMain(i)->menu();
        // popup() returns at once, unlike exec(), so the events are processed by hand before the
        // picture is taken and the menu is hidden again.
        menu->popup(main->mapToGlobal(QPoint(0, 20)));
        QCoreApplication::processEvents();
        testsupport::keepPicture(menu, QStringLiteral("frmMain-menu-") + menu->title().remove(QLatin1Char('&')));
        menu->hide();
    }
}

// ---- media launchers ---------------------------------------------------------------------

namespace {

// Notes the calls in one list, so that the order of loading, drawing, fitting and showing is
// checked along with the values. Setting loads to false plays pictures that cannot be read.
class RecordingAerial : public media::AerialPhotoWindow {
public:
    void setCaption(const QString& c) override { calls << "caption " + c; }
    void setStatusText(const QString& t) override { calls << "status [" + t + "]"; }
    void setMinX(float v) override { calls << QStringLiteral("MinX %1").arg(v); }
    void setMaxY(float v) override { calls << QStringLiteral("MaxY %1").arg(v); }
    bool LoadPictures() override
    {
        calls << "load";
        return loads;
    }
    void DrawArrow(double angle, double x, double y, const QString& label) override
    {
        calls << QStringLiteral("arrow %1 %2 %3 %4").arg(angle).arg(x).arg(y).arg(label);
    }
    void DrawContour(const QString& file, int32_t colour) override
    {
        // Keeps the bare file name, since the folder differs per run, and writes the colour as six
        // hex digits with leading zeros: 0xdc becomes 0000dc.
        calls << QStringLiteral("contour %1 %2").arg(QFileInfo(file).fileName()).arg(colour, 6, 16, QLatin1Char('0'));
    }
    void DrawBNA(const QString& file, int32_t colour, int16_t label, int16_t fill, int16_t width) override
    {
        calls << QStringLiteral("bna %1 %2 %3 %4 %5").arg(QFileInfo(file).fileName()).arg(colour, 6, 16, QLatin1Char('0')).arg(label).arg(fill).arg(width);
    }
    void Fit() override { calls << "fit"; }
    void show() override { calls << "show"; }
    bool loads = true;
    QStringList calls;
};

class RecordingVisualisation : public media::VisualisationWindow {
public:
    void setCaption(const QString& c) override { calls << "caption " + c; }
    void setProjectName(const QString& n) override { calls << "name " + n; }
    bool LoadPictures(const QString& before, const QString& after) override
    {
        calls << "load " + QFileInfo(before).fileName() + " " + QFileInfo(after).fileName();
        return true;
    }
    void show() override { calls << "show"; }
    // Tells the launcher which of the two pictures is on screen; the test sets it to get the
    // description for before or after the works.
    bool afterVisible() const override { return after; }
    void setDescription(const QString& t) override { calls << "description " + t; }
    void setExplanation(const QString& t) override { calls << "explanation " + t; }
    bool after = false;
    QStringList calls;
};

class RecordingLandscapes : public media::LandscapeWindow {
public:
    bool LoadPictures(const QString& code) override
    {
        calls << "load " + code;
        return true;
    }
    void show() override { calls << "show"; }
    QStringList calls;
};

// Hands out the same three recorders on each request, so the test can look into the very objects
// that the launchers wrote to.
class RecordingMedia : public media::MediaWindows {
public:
    media::AerialPhotoWindow& aerialPhoto() override { return aerial; }
    media::VisualisationWindow& visualisation() override { return vis; }
    media::LandscapeWindow& landscapes() override { return land; }
    RecordingAerial aerial;
    RecordingVisualisation vis;
    RecordingLandscapes land;
};

} // namespace

class MediaLaunchers : public AlternativesOnDemo {
protected:
    void SetUp() override
    {
        AlternativesOnDemo::SetUp();
        media::setMediaWindows(windows);
        QDir(dir.path()).mkpath("Contours");
        // Empty files are enough, because the recorders note a file's name and never read it; the
        // launcher cares whether the file exists.
        for (const char* f : {"rivaswaal.gen", "rivasijssel.gen", "bbpunt.bna"}) touch(dir.path() + "/Contours/" + f);
    }
    void TearDown() override
    {
        media::setMediaWindows(nullptr);
        AlternativesOnDemo::TearDown();
    }
    static void touch(const QString& path)
    {
        QFile f(path);
        // A fatal assertion leaves only this helper, not the test that called it. Opening for
        // writing also empties a file that already exists.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    std::shared_ptr<RecordingMedia> windows = std::make_shared<RecordingMedia>();
};

TEST_F(MediaLaunchers, AerialPhotoGetsTheOverlaysOfItsBranchAndItsPhotos)
{
    // The overlays expected below depend on the branch: river 2 leads to the Waal axis and to the
    // dike file bandijk_w.gen.
    ASSERT_EQ(gudtProjects(project("WL_NG_01")).RiverID, 2);
    // The project's contour and the branch's dike line are missing at first.
    const QString contour = tools::resolvePath(gudtProjects(project("WL_NG_01")).Contour, dir.path() + "/bin");
    EXPECT_EQ(contour, dir.path() + "/Contours/WL_NG_01.gen");
    QFile::remove(contour);
    QFile::remove(dir.path() + "/Contours/bandijk_w.gen");
    prompts.answer(forms::vbOK);
    // Set beforehand so that the launcher's own clearing of the flag can be seen after a
    // successful show.
    gblnMediaBusy = true;
    media::ShowAerialPhoto("WL_NG_01");
    EXPECT_EQ(prompts.last().text, QStringLiteral("Kan project contour '%1' niet vinden!").arg(contour));
    // The full sequence matters: captions and the map's corner come before loading, the overlays
    // after it, and fitting and showing last. Neither the project contour nor the dike line
    // appears, as both files were removed.
    const QStringList expected = {
        "caption Luchtfoto van WL_NG_01",
        "status [   WL_NG_01 Nevengeul Millingen   ]",
        "MinX 194",
        "MaxY 432",
        "load",
        "arrow 45 199.8 428.9 Instroom",
        "arrow 270 197.9 429.6 Uitstroom",
        "contour rivaswaal.gen 0000dc",
        "bna bbpunt.bna c6ffff 2 0 1",
        "fit",
        "show",
    };
    EXPECT_EQ(windows->aerial.calls, expected) << "the missing dike line is skipped silently";
    EXPECT_FALSE(gblnMediaBusy);

    // With the dike line and the project's own contour present.
    touch(dir.path() + "/Contours/bandijk_w.gen");
    touch(contour);
    windows->aerial.calls.clear();
    media::ShowAerialPhoto("WL_NG_01");
    EXPECT_TRUE(windows->aerial.calls.contains("contour bandijk_w.gen 00a2ff"));
    EXPECT_TRUE(windows->aerial.calls.contains("contour WL_NG_01.gen ffff00"));

    // Pictures that do not load: nothing is shown, the busy flag stays.
    windows->aerial.loads = false;
    windows->aerial.calls.clear();
    gblnMediaBusy = true;
    media::ShowAerialPhoto("WL_NG_01");
    // That "load" is the last call proves that no overlay was drawn and the window was not shown
    // after the failure.
    EXPECT_EQ(windows->aerial.calls.last(), "load");
    EXPECT_TRUE(gblnMediaBusy);

    // A project without contour and an unknown code do nothing.
    windows->aerial.calls.clear();
    gudtProjects(project("WL_UV_02")).Contour.clear();
    media::ShowAerialPhoto("WL_UV_02");
    media::ShowAerialPhoto("GEEN_CODE");
    EXPECT_TRUE(windows->aerial.calls.isEmpty());
}

// Runs without the demo fixture, as the choice of overlays depends on the branch number alone.
TEST(MediaOverlays, ChosenByBranch)
{
    const std::pair<int, const char*> cases[] = {{0, "rivaswaal"}, {2, "rivaswaal"}, {1, "rivasijssel"}, {3, "rivasijssel"},
                                                 {9, "rivasijssel"}, {4, "rivasnrijn"}, {5, "rivasnrijn"}, {6, ""}, {1001, ""}};
    for (const auto& [branch, axis] : cases) {
        const media::BranchOverlays o = media::branchOverlays(branch);
        // An empty name in the table means that the branch has no overlays, so for 6 and 1001 both
        // the axis and the dikes must be empty; for the others both must be filled.
        EXPECT_EQ(o.axis.isEmpty(), !*axis) << branch;
        EXPECT_EQ(o.dikes.isEmpty(), !*axis) << branch;
        if (*axis) {
            EXPECT_TRUE(o.axis.contains(QString::fromLatin1(axis))) << branch;
        }
    }
}

TEST_F(MediaLaunchers, VisualisationAndLandscapes)
{
    ASSERT_TRUE(gudtProjects(project("WL_NG_01")).HasVisualisation);
    // The same project is shown twice, and just the description may differ between the two rounds.
    for (bool after : {false, true}) {
        windows->vis.after = after;
        windows->vis.calls.clear();
        media::ShowVisualisation("WL_NG_01");
        const QStringList expected = {
            "caption Visualisatie van WL_NG_01",
            "name Nevengeul Millingen",
            "load WL_NG_01_voor.jpg WL_NG_01_na.jpg",
            "show",
            after ? "description Projectgebied 'Nevengeul Millingen' na ingreep"
                  : QString::fromUtf8("description Projectgebied 'Nevengeul Millingen' vóór ingreep"),
            "explanation Kijkrichting: stroomafwaarts\r\nOever: " + gudtProjects(project("WL_NG_01")).Side,
        };
        EXPECT_EQ(windows->vis.calls, expected);
    }
    windows->vis.calls.clear();
    media::ShowVisualisation("WL_NG_02"); // only a before picture
    // A project lacking one of the two pictures is turned down before the window is touched, so
    // not even a caption is set.
    EXPECT_TRUE(windows->vis.calls.isEmpty());

    for (int32_t p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p) {
        windows->land.calls.clear();
        media::ShowLandscapes(gudtProjects(p).Code);
        // Goes through the whole project list and checks both directions: a project with a
        // landscape must cause calls, and one without must cause none.
        EXPECT_EQ(windows->land.calls.isEmpty(), !gudtProjects(p).HasLandscape) << gudtProjects(p).Code.toStdString();
    }
}
