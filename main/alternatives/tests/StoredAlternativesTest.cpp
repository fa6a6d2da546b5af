// Alternatives saved, overwritten, opened and deleted in the alternatives
// database, each checked with the sqlite3 program on the file.
#include "AlternativesFixture.h"

#include "main/alternatives/AlternativeStore.h"
#include "main/data/frmReference.h"
#include "main/mainwindow/CommandLink.h"

#include "forms/FlexGrid.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class RecordingScoreCommands : public mainwindow::CommandLink {
public:
    void setAltScoreListOkay(bool okay) override { listOkay.push_back(okay); }
    std::vector<bool> listOkay;
};

} // namespace

class StoredAlternatives : public AlternativesOnDemo {
protected:
    void SetUp() override
    {
        AlternativesOnDemo::SetUp();
        if (!haveTool("sqlite3")) GTEST_SKIP() << "sqlite3 is not installed";
        mainwindow::setCommandLink(commands);
    }
    void TearDown() override
    {
        mainwindow::setCommandLink(nullptr);
        AlternativesOnDemo::TearDown();
    }
    QString rowsOf(int32_t id) const
    {
        return sqlite(altDb(), QStringLiteral("SELECT ProjectCode FROM ProjectsInAlternative WHERE AltID=%1 ORDER BY rowid;"
                                              "SELECT count(*), sum(Target) FROM Targets WHERE AltID=%1;"
                                              "SELECT Target FROM Targets WHERE AltID=%1 AND RiverID=2;")
                                   .arg(id));
    }
    // The codes of the active projects in project order, one a line.
    static QString activeCodes()
    {
        QStringList codes;
        for (int32_t p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p)
            if (gudtProjects(p).State == kStateActive) codes << gudtProjects(p).Code;
        return codes.join('\n');
    }
    std::shared_ptr<RecordingScoreCommands> commands = std::make_shared<RecordingScoreCommands>();
};

TEST_F(StoredAlternatives, SaveAsNewOverwriteAndSaveUnderAnExistingName)
{
    MakeProjectActive(project("WL_NG_01"));
    MakeProjectActive(project("IJ_NG_01"));
    gudtRivers(2).TaskIndex = 1;
    gblnOptionFlags = {true, false, true};
    main->mnuOptions(2)->setChecked(true);
    gblnAltChanged = true;

    // A name with quotes and a leading blank is stored trimmed; the window
    // keeps it as typed. An empty description is stored as one blank.
    const QString typed = QStringLiteral(" Plan \"A\" 'x'");
    main->SaveAlternative(true, typed, QString(), -1);
    EXPECT_EQ(prompts.count(), 0u);
    ASSERT_GE(glngAltID, 0);
    const int32_t a = glngAltID;
    EXPECT_EQ(gstrAltName, typed);
    EXPECT_FALSE(gblnAltChanged);
    EXPECT_EQ(sqlite(altDb(), QStringLiteral("SELECT AltID, Alternatief, '[' || Description || ']', RiverID, Korvelin, Korvelin2, "
                                             "Korvelin3, DikeOver FROM Alternatieven")),
              QStringLiteral("%1|Plan \"A\" 'x'|[ ]|%2|-1|0|-1|-1").arg(a).arg(gintCurrentRiver));
    const int branches = gudtRivers(glngFirstRiverID).LastRiverID - glngFirstRiverID + 1;
    // One row per active project in project order, one target row per single branch.
    EXPECT_EQ(rowsOf(a), activeCodes() + QStringLiteral("\n%1|1\n1").arg(branches));
    EXPECT_TRUE(activeCodes().contains("IJ_NG_01") && activeCodes().contains("WL_NG_01"));
    EXPECT_EQ(commands->listOkay, std::vector<bool>{false}) << "the score builder rebuilds its list";
    EXPECT_EQ(gstrMRUNames[0], typed);

    // Overwrite after the question; the stored name and description stay.
    gblnWarnGroupMember = false;
    MakeProjectInactive(project("IJ_NG_01"));
    gudtRivers(2).TaskIndex = 0;
    gblnAltChanged = true;
    prompts.answer(forms::vbYes);
    main->SaveAlternative(false, QString(), QString(), -1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Weet u zeker dat u alternatief '%1' opnieuw wilt bewaren?").arg(typed));
    EXPECT_EQ(glngAltID, a);
    EXPECT_EQ(sqlite(altDb(), "SELECT count(*) FROM Alternatieven"), "1");
    const QString overwritten = activeCodes() + QStringLiteral("\n%1|0\n0").arg(branches);
    EXPECT_EQ(rowsOf(a), overwritten);
    EXPECT_FALSE(overwritten.contains("IJ_NG_01"));

    // "No" stores nothing.
    MakeProjectActive(project("IJ_NG_01"));
    prompts.answer(forms::vbNo);
    main->SaveAlternative(false, QString(), QString(), -1);
    EXPECT_EQ(rowsOf(a), overwritten);

    // A second alternative, then a save under the first one's name (typed
    // with a leading blank): the question names the alternative that is
    // overwritten, whose name and description stay.
    main->SaveAlternative(true, "B", "beschrijving B", -1);
    const int32_t b = glngAltID;
    ASSERT_NE(b, a);
    MakeProjectActive(project("NR_UV_01"));
    whenSelectAltShows([](frmSelectAlt& w) {
        w.cboAlt->setEditText(" Plan \"A\" 'x'");
        w.txtMemo->setPlainText("niet bewaard");
        w.cmdOK_Click();
    });
    prompts.answer(forms::vbYes);
    main->SaveAlternativeAs();
    EXPECT_EQ(prompts.last().text, "Weet u zeker dat u alternatief ' Plan \"A\" 'x'' opnieuw wilt bewaren?");
    EXPECT_EQ(glngAltID, a) << "the overwritten alternative becomes the current one";
    EXPECT_EQ(sqlite(altDb(), "SELECT AltID, Alternatief, Description FROM Alternatieven ORDER BY AltID"),
              QStringLiteral("%1|Plan \"A\" 'x'| \n%2|B|beschrijving B").arg(a).arg(b));
    EXPECT_TRUE(rowsOf(a).contains("NR_UV_01"));
    EXPECT_FALSE(rowsOf(b).contains("NR_UV_01")) << "the other alternative is untouched";

    // Save as under a new name adds a row.
    whenSelectAltShows([](frmSelectAlt& w) {
        w.cboAlt->setEditText("C");
        w.cmdOK_Click();
    });
    main->SaveAlternativeAs();
    EXPECT_EQ(sqlite(altDb(), "SELECT Alternatief FROM Alternatieven ORDER BY AltID"), "Plan \"A\" 'x'\nB\nC");
    EXPECT_EQ(sqlite(altDb(), "PRAGMA integrity_check"), "ok");
}

// One Enter in "Sla inrichtingsalternatief op als..." saves under the name
// the window proposes, as the user sees it selected: an imported
// alternative (not in the database) as a new one, an opened one over itself
// after the question. Before, the first Enter put the first stored name of
// the list into the box, and the second overwrote that other alternative.
TEST_F(StoredAlternatives, OneEnterSavesAsUnderTheNameShown)
{
    MakeProjectActive(project("WL_NG_01"));
    main->SaveAlternative(true, "Dijkverlegging Lent", "eerste", -1);
    const int32_t first = glngAltID;
    MakeProjectActive(project("NR_UV_01"));
    main->SaveAlternative(true, "Beta", "tweede", -1);
    const int32_t second = glngAltID;
    const QString firstRows = rowsOf(first);

    const auto pressEnter = [](frmSelectAlt& w) {
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w)) ADD_FAILURE() << "the window never became active";
        w.cboAlt->setFocus();
        w.cboAlt->lineEdit()->selectAll();
        QTest::keyClick(w.cboAlt, Qt::Key_Return);
        // A second Enter, should the first have left the window open, would
        // save: make that visible instead.
        if (w.isVisible()) {
            ADD_FAILURE() << "one Enter left the window open with \"" << w.cboAlt->currentText().toStdString() << '"';
            w.cmdCancel_Click();
        }
    };

    // Imported: the name is new to the database.
    glngAltID = -1;
    gstrAltName = QStringLiteral("Plan A");
    MakeProjectActive(project("IJ_NG_01"));
    gblnAltChanged = true;
    prompts.clear();
    whenSelectAltShows(pressEnter);
    main->SaveAlternativeAs();
    EXPECT_EQ(prompts.count(), 0u) << "no question: nothing is overwritten";
    EXPECT_EQ(sqlite(altDb(), "SELECT Alternatief FROM Alternatieven ORDER BY AltID"), "Dijkverlegging Lent\nBeta\nPlan A");
    EXPECT_EQ(rowsOf(first), firstRows) << "the first stored alternative is untouched";
    EXPECT_EQ(gstrAltName, "Plan A");
    const int32_t planA = glngAltID;
    EXPECT_NE(planA, first);

    // Opened from the database: the proposed name is a stored one.
    glngAltID = second;
    gstrAltName = QStringLiteral("Beta");
    gblnAltChanged = true;
    prompts.clear();
    whenSelectAltShows(pressEnter);
    prompts.answer(forms::vbYes);
    main->SaveAlternativeAs();
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, "Weet u zeker dat u alternatief 'Beta' opnieuw wilt bewaren?");
    EXPECT_EQ(glngAltID, second);
    EXPECT_TRUE(rowsOf(second).contains("IJ_NG_01"));
    EXPECT_EQ(rowsOf(first), firstRows);
    EXPECT_EQ(sqlite(altDb(), "SELECT count(*) FROM Alternatieven"), "3");
}

// "Opslaan Als" under the name of another stored alternative asks before it
// is overwritten, with Nee the default button, as the delete question has:
// Enter at the question keeps that alternative as it was stored. Ja
// overwrites it, and the alternative saved over goes on the recent list as
// after any save. Before, Ja was the default, so that the Enter of the name
// and one more Enter overwrote another alternative, and the recent list
// went on naming the one before.
TEST_F(StoredAlternatives, SaveAsOverAnotherAlternativeKeepsItOnEnterAndOverwritesItOnJa)
{
    MakeProjectActive(project("WL_NG_01"));
    main->SaveAlternative(true, "Plan A", "eerste", -1);
    const int32_t planA = glngAltID;
    gblnWarnGroupMember = false;
    MakeProjectInactive(project("WL_NG_01"));
    MakeProjectActive(project("IJ_NG_01"));
    main->SaveAlternative(true, "Plan B", "tweede", -1);
    const int32_t planB = glngAltID;
    const QString everything = QStringLiteral("SELECT AltID, Alternatief, Description, RiverID FROM Alternatieven ORDER BY AltID;"
                                              "SELECT AltID, ProjectCode FROM ProjectsInAlternative ORDER BY AltID, rowid;"
                                              "SELECT AltID, RiverID, Target FROM Targets ORDER BY AltID, rowid");
    const QString question = "Weet u zeker dat u alternatief 'Plan A' opnieuw wilt bewaren?";
    // The name of the other alternative typed into the window, and Enter.
    const auto typePlanA = [](frmSelectAlt& w) {
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w)) ADD_FAILURE() << "the window never became active";
        w.cboAlt->setFocus();
        w.cboAlt->lineEdit()->clear();
        QTest::keyClicks(w.cboAlt->lineEdit(), "Plan A");
        QTest::keyClick(w.cboAlt, Qt::Key_Return);
        if (w.isVisible()) {
            ADD_FAILURE() << "Enter left the window open";
            w.cmdCancel_Click();
        }
    };

    struct Case {
        const char* what;
        int32_t answer; // 0: Enter, the default button
        bool overwrites;
    };
    const Case cases[] = {{"Enter", 0, false}, {"Nee", forms::vbNo, false}, {"Ja", forms::vbYes, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Plan B in the window, changed: NR_UV_01 switched on.
        gblnAltChanged = false;
        main->OpenAlternative(planB);
        ASSERT_EQ(glngAltID, planB);
        MakeProjectActive(project("NR_UV_01"));
        gblnAltChanged = true;
        const QString before = sqlite(altDb(), everything);
        const auto recent = gstrMRUNames;
        ASSERT_EQ(recent[0], "Plan B");

        prompts.clear();
        if (c.answer)
            prompts.answer(c.answer);
        else
            prompts.acceptDefaults();
        whenSelectAltShows(typePlanA);
        main->SaveAlternativeAs();
        prompts.acceptDefaults(false);
        ASSERT_EQ(prompts.count(), 1u);
        EXPECT_EQ(prompts.last().text, question);
        EXPECT_EQ(forms::buttonSet(prompts.last().buttons), forms::vbYesNo);
        EXPECT_EQ(forms::defaultButtonOf(prompts.last().buttons), 2) << "Nee is the default";

        if (!c.overwrites) {
            EXPECT_EQ(sqlite(altDb(), everything), before) << "Plan A stays as it was stored";
            EXPECT_EQ(glngAltID, planB);
            EXPECT_TRUE(gblnAltChanged) << "the change is still to be saved";
            EXPECT_EQ(gstrMRUNames, recent);
            continue;
        }
        EXPECT_TRUE(rowsOf(planA).contains("NR_UV_01"));
        EXPECT_TRUE(rowsOf(planA).contains("IJ_NG_01"));
        EXPECT_FALSE(rowsOf(planA).contains("WL_NG_01"));
        EXPECT_FALSE(rowsOf(planB).contains("NR_UV_01")) << "Plan B is untouched";
        EXPECT_EQ(sqlite(altDb(), "SELECT Alternatief, Description FROM Alternatieven ORDER BY AltID"), "Plan A|eerste\nPlan B|tweede");
        EXPECT_EQ(glngAltID, planA) << "the alternative saved over is the one in the window";
        EXPECT_FALSE(gblnAltChanged);
        EXPECT_EQ(gstrMRUNames[0], "Plan A") << "on top of the recent list";
        EXPECT_EQ(glngMRUIDs[0], planA);
        EXPECT_EQ(gstrMRUNames[1], "Plan B");
        EXPECT_EQ(main->mnuFile(21)->text(), "&1 Plan A");
    }
}

TEST_F(StoredAlternatives, AnEmptyNameIsRefusedBeforeTheDatabaseIsTouched)
{
    gblnAltChanged = true;
    prompts.answer(forms::vbOK);
    main->SaveAlternative(true, "   ", "x", -1);
    EXPECT_EQ(prompts.last().text, "U heeft geen naam opgegeven voor het inrichtingsalternatief. Dit is niet toegestaan.");
    EXPECT_EQ(sqlite(altDb(), "SELECT count(*) FROM Alternatieven; SELECT count(*) FROM Targets"), "0\n0");
    EXPECT_EQ(glngAltID, -1);
    EXPECT_TRUE(gblnAltChanged);
}

TEST_F(StoredAlternatives, AFailureInTheMiddleOfASaveLeavesTheDatabaseAsItWas)
{
    MakeProjectActive(project("WL_NG_01"));
    main->SaveAlternative(true, "Basis", "", -1);
    const int32_t id = glngAltID;
    const QString before = sqlite(altDb(), "SELECT * FROM Alternatieven; SELECT * FROM ProjectsInAlternative; SELECT * FROM Targets");

    // The target rows are written last: make them fail.
    gdbAlternatives->Execute("CREATE TRIGGER refuse BEFORE INSERT ON Targets BEGIN SELECT RAISE(ABORT, 'refused'); END");
    MakeProjectActive(project("NR_UV_01"));
    gblnAltChanged = true;
    prompts.answer(forms::vbIgnore);
    main->SaveAlternative(true, "Nieuw", "", -1);
    EXPECT_TRUE(prompts.last().text.startsWith("Fout nummer ")) << prompts.last().text.toStdString();
    EXPECT_TRUE(prompts.last().text.endsWith("is opgetreden bij het bewaren van de inrichtingsalternatief gegevens in de database. Maak uw keuze."));
    EXPECT_EQ(glngAltID, id);
    EXPECT_TRUE(gblnAltChanged) << "nothing was saved";

    prompts.answer(forms::vbYes).answer(forms::vbIgnore);
    main->SaveAlternative(false, QString(), QString(), -1);
    EXPECT_EQ(sqlite(altDb(), "SELECT * FROM Alternatieven; SELECT * FROM ProjectsInAlternative; SELECT * FROM Targets"), before);

    // Retry runs the whole save again.
    prompts.answer(forms::vbYes).answer(forms::vbRetry);
    gdbAlternatives->Execute("DROP TRIGGER refuse");
    main->SaveAlternative(false, QString(), QString(), -1);
    EXPECT_TRUE(sqlite(altDb(), QStringLiteral("SELECT ProjectCode FROM ProjectsInAlternative WHERE AltID=%1").arg(id)).contains("NR_UV_01"));
    EXPECT_FALSE(gblnAltChanged);
}

TEST_F(StoredAlternatives, DeleteRemovesEveryRowButNeverTheOpenAlternative)
{
    main->SaveAlternative(true, "Eerste", "", -1);
    const int32_t first = glngAltID;
    MakeProjectActive(project("WL_NG_01"));
    main->SaveAlternative(true, "Tweede", "", -1);
    const int32_t second = glngAltID;
    commands->listOkay.clear();

    // Cancelling deletes nothing.
    whenSelectAltShows([](frmSelectAlt& w) { w.cmdCancel_Click(); });
    main->DeleteAlternative();
    EXPECT_EQ(sqlite(altDb(), "SELECT count(*) FROM Alternatieven"), "2");

    // The open one is refused.
    whenSelectAltShows([second](frmSelectAlt& w) {
        w.setAltID(second);
        w.cmdOK_Click();
    });
    prompts.clear();
    prompts.answer(forms::vbOK);
    main->DeleteAlternative();
    ASSERT_EQ(prompts.count(), 1u) << "refused without the question";
    EXPECT_EQ(prompts.last().text, "U mag het in gebruik zijnde inrichtingsalternatief niet verwijderen!");
    EXPECT_EQ(SelectAltWindow().windowTitle(), "Selecteer te verwijderen inrichtingsalternatief");
    EXPECT_EQ(sqlite(altDb(), "SELECT count(*) FROM Alternatieven"), "2");

    whenSelectAltShows([first](frmSelectAlt& w) {
        w.setAltID(first);
        w.cmdOK_Click();
    });
    prompts.answer(forms::vbYes);
    main->DeleteAlternative();
    EXPECT_EQ(prompts.last().text, "Weet u zeker dat u alternatief 'Eerste' wilt verwijderen?");
    EXPECT_EQ(sqlite(altDb(), QStringLiteral("SELECT count(*) FROM Alternatieven WHERE AltID=%1;"
                                             "SELECT count(*) FROM ProjectsInAlternative WHERE AltID=%1;"
                                             "SELECT count(*) FROM Targets WHERE AltID=%1;"
                                             "SELECT count(*) FROM Targets")
                                  .arg(first)),
              QStringLiteral("0\n0\n0\n%1").arg(gudtRivers(glngFirstRiverID).LastRiverID - glngFirstRiverID + 1));
    EXPECT_EQ(commands->listOkay, std::vector<bool>{false});
    // The deleted alternative leaves the recently-used list; the other one
    // moves up.
    EXPECT_EQ(gstrMRUNames, (std::array<QString, 4>{"Tweede", "", "", ""}));
    EXPECT_EQ(glngMRUIDs, (std::array<int32_t, 4>{second, -1, -1, -1}));
    EXPECT_EQ(main->mnuFile(21)->text(), "&1 Tweede");
    EXPECT_TRUE(main->mnuFile(21)->isVisible());
    EXPECT_FALSE(main->mnuFile(22)->isVisible());
    EXPECT_TRUE(main->mnuFile(20)->isVisible());
}

// Verwijder asks before it deletes, naming the alternative, with No as the
// default: the window opens with the first alternative selected, so OK, or
// a stray Del in the spreadsheet and two Enters, deleted one nobody chose.
TEST_F(StoredAlternatives, DeleteAsksNamingTheAlternativeAndEnterKeepsIt)
{
    main->SaveAlternative(true, "Dijkverleggingsalternatief Lent", "", -1);
    MakeProjectActive(project("WL_NG_01"));
    main->SaveAlternative(true, "Plan A", "", -1);
    const int32_t planA = glngAltID;
    MakeProjectActive(project("NR_UV_01"));
    main->SaveAlternative(true, "Plan B", "", -1);
    const int32_t planB = glngAltID;
    // Another alternative is the one in use, so that each of these may go.
    prompts.answer(forms::vbYes);
    main->NewAlternative();
    ASSERT_EQ(glngAltID, -1);
    const QString everything = QStringLiteral("SELECT AltID, Alternatief, Description, RiverID FROM Alternatieven ORDER BY AltID;"
                                              "SELECT AltID, ProjectCode FROM ProjectsInAlternative ORDER BY AltID, rowid;"
                                              "SELECT AltID, RiverID, Target FROM Targets ORDER BY AltID, rowid");
    const QString stored = sqlite(altDb(), everything);
    const QString question = QStringLiteral("Weet u zeker dat u alternatief '%1' wilt verwijderen?");

    // Del in the spreadsheet, Enter in the window (OK on the first
    // alternative), Enter on the question (its default button).
    main->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    main->vsFlexArray->setFocus();
    whenSelectAltShows([](frmSelectAlt& w) {
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w)) ADD_FAILURE() << "the window never became active";
        QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_Return);
        if (w.isVisible()) {
            ADD_FAILURE() << "Enter left the window open";
            w.cmdCancel_Click();
        }
    });
    prompts.clear();
    prompts.acceptDefaults();
    QTest::keyClick(main->vsFlexArray, Qt::Key_Delete);
    prompts.acceptDefaults(false);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, question.arg("Dijkverleggingsalternatief Lent"));
    EXPECT_EQ(forms::buttonSet(prompts.last().buttons), forms::vbYesNo);
    EXPECT_EQ(forms::iconOf(prompts.last().buttons), forms::vbQuestion);
    EXPECT_EQ(forms::defaultButtonOf(prompts.last().buttons), 2) << "No is the default";
    EXPECT_EQ(sqlite(altDb(), everything), stored) << "nothing is deleted";

    // OK and No on any alternative deletes nothing; OK and Yes deletes the
    // one named, and only that one.
    struct Case {
        const char* name;
        int32_t id;
        int32_t answer;
    };
    const Case cases[] = {{"Plan B", planB, forms::vbNo}, {"Plan B", planB, forms::vbYes}, {"Plan A", planA, forms::vbNo}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.answer == forms::vbYes ? ", yes" : ", no"));
        const QString rest = QStringLiteral("SELECT AltID, Alternatief, Description, RiverID FROM Alternatieven WHERE AltID<>%1 ORDER BY AltID;"
                                            "SELECT AltID, ProjectCode FROM ProjectsInAlternative WHERE AltID<>%1 ORDER BY AltID, rowid;"
                                            "SELECT AltID, RiverID, Target FROM Targets WHERE AltID<>%1 ORDER BY AltID, rowid")
                                 .arg(c.id);
        const QString before = sqlite(altDb(), everything);
        const QString restBefore = sqlite(altDb(), rest);
        whenSelectAltShows([id = c.id](frmSelectAlt& w) {
            w.setAltID(id);
            w.cmdOK_Click();
        });
        prompts.clear();
        prompts.answer(c.answer);
        main->DeleteAlternative();
        ASSERT_EQ(prompts.count(), 1u);
        EXPECT_EQ(prompts.last().text, question.arg(c.name));
        EXPECT_EQ(sqlite(altDb(), rest), restBefore) << "the others are untouched";
        if (c.answer == forms::vbNo) {
            EXPECT_EQ(sqlite(altDb(), everything), before);
        } else {
            EXPECT_EQ(sqlite(altDb(), QStringLiteral("SELECT count(*) FROM Alternatieven WHERE AltID=%1;"
                                                     "SELECT count(*) FROM ProjectsInAlternative WHERE AltID=%1;"
                                                     "SELECT count(*) FROM Targets WHERE AltID=%1")
                                          .arg(c.id)),
                      "0\n0\n0");
        }
    }
    EXPECT_EQ(sqlite(altDb(), "SELECT Alternatief FROM Alternatieven ORDER BY AltID"), "Dijkverleggingsalternatief Lent\nPlan A");

    // In English the question is translated.
    main->mnuLanguage_Click(2);
    whenSelectAltShows([planA](frmSelectAlt& w) {
        w.setAltID(planA);
        w.cmdOK_Click();
    });
    prompts.clear();
    prompts.answer(forms::vbNo);
    main->DeleteAlternative();
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, "Are you sure you want to delete alternative 'Plan A'?");
    EXPECT_EQ(sqlite(altDb(), "SELECT count(*) FROM Alternatieven"), "2");
}

// Whatever a save stores is a change of the alternative: a target, a room
// option, the dike over-height option, or a reference that puts the
// targets back, changed on its own after an open makes New ask, as a
// switched measure does, and a save stores it. Before, only a switched
// measure counted, and Ctrl+N dropped the rest without a word. Neither the
// branch on screen, nor opening, nor a recomputation is a change.
TEST_F(StoredAlternatives, EverySettingASaveStoresMarksTheAlternativeChanged)
{
    const QString newQuestion =
        "Het huidige inrichtingsalternatief is veranderd. Weet u zeker dat u een nieuwe inrichtingsalternatief wilt starten?";
    main->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    main->selectRiverEntry(main->cboRiver->findData(2)); // the Waal: 635, 1270 and 1905 m3/s
    ASSERT_EQ(gstrRefID, "ZRV");
    ASSERT_EQ(main->optReference(1)->text(), "1270 [m3/s] extra");
    ASSERT_EQ(gudtRivers(2).TaskIndex, 0);
    main->SaveAlternative(true, "Doelstelling 635", "", -1);
    const int32_t id = glngAltID;
    const auto storedSettings = [&] {
        return sqlite(altDb(), QStringLiteral("SELECT Korvelin, Korvelin2, Korvelin3, DikeOver FROM Alternatieven WHERE AltID=%1;"
                                              "SELECT group_concat(Target) FROM (SELECT Target FROM Targets WHERE AltID=%1 ORDER BY RiverID)")
                                   .arg(id));
    };
    const auto ctrl = [&](Qt::Key key) { QTest::keyClick(main.get(), key, Qt::ControlModifier); };

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"the Waal's target 1270", [&] { main->optReference(1)->click(); }},
        {"the dike over-height option", [&] { main->mnuOptions(2)->trigger(); }},
        {"the Dolvaart room option", [&] { main->mnuOptions_Click(4); }},
        {"the reference HNT, which starts every target at the first",
         [&] {
             EXPECT_EQ(gudtRivers(2).TaskIndex, 1) << "the target stored by the first case";
             QTimer::singleShot(0, [] {
                 frmReference& w = ReferenceWindow();
                 w.lstReference->setCurrentRow(1);
                 w.cmdOK_Click();
             });
             main->mnuOptions(0)->trigger();
             ASSERT_EQ(gstrRefID, "HNT");
         }},
        {"the morphology room option", [&] { main->mnuOptions(3)->trigger(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        main->OpenAlternative(id);
        ASSERT_EQ(glngAltID, id);
        EXPECT_EQ(prompts.count(), 0u);
        EXPECT_FALSE(gblnAltChanged) << "opening is no change";
        const QString before = storedSettings();

        c.change();
        EXPECT_TRUE(gblnAltChanged);
        // Unmarked, Ctrl+N would start anew at once: the next case opens it again.
        if (!gblnAltChanged) continue;
        prompts.answer(forms::vbNo);
        ctrl(Qt::Key_N);
        ASSERT_EQ(prompts.count(), 1u) << "Ctrl+N asks";
        EXPECT_EQ(prompts.last().text, newQuestion);
        EXPECT_EQ(glngAltID, id);

        // What was changed is what a save stores.
        prompts.answer(forms::vbYes);
        ctrl(Qt::Key_S);
        EXPECT_EQ(prompts.last().text, "Weet u zeker dat u alternatief 'Doelstelling 635' opnieuw wilt bewaren?");
        EXPECT_NE(storedSettings(), before);
        EXPECT_FALSE(gblnAltChanged);
        prompts.clear();
        ctrl(Qt::Key_N);
        EXPECT_EQ(prompts.count(), 0u);
        EXPECT_EQ(glngAltID, -1);
    }

    // The branch on screen and the recomputations.
    prompts.clear();
    main->OpenAlternative(id);
    ASSERT_EQ(glngAltID, id);
    for (int i = 0; i < main->cboRiver->count(); ++i) {
        main->cboRiver->setCurrentIndex(i);
        EXPECT_FALSE(gblnAltChanged) << main->cboRiver->itemText(i).toStdString();
    }
    main->RecalcAlt(gintCurrentRiver);
    main->resize(main->width() + 40, main->height() + 40);
    QCoreApplication::processEvents();
    EXPECT_FALSE(gblnAltChanged);
    ctrl(Qt::Key_N);
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_EQ(glngAltID, -1);
}

// A setting is a change of the alternative when what a save stores of it
// differs afterwards: the targets and the room options are compared. A
// click on the target already chosen changes nothing, and the target keeps
// its mark (the click took it away, and the panel showed no target). A
// reference that starts every target at the first, as they were, while it
// takes the morphology room option away, changes what a save stores.
TEST_F(StoredAlternatives, ASettingIsAChangeWhenWhatASaveStoresOfItDiffers)
{
    main->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    main->selectRiverEntry(main->cboRiver->findData(2)); // the Waal
    const auto chooseReference = [&](int row, const char* id) {
        QTimer::singleShot(0, [row] {
            frmReference& w = ReferenceWindow();
            w.lstReference->setCurrentRow(row);
            w.cmdOK_Click();
        });
        main->mnuOptions(0)->trigger();
        ASSERT_EQ(gstrRefID.toStdString(), id);
    };
    const auto atFirstTargets = [&] {
        for (const int16_t t : targets())
            if (t != 0) return false;
        return true;
    };
    struct Case {
        const char* what;
        std::function<void()> before; // then the alternative is saved
        std::function<void()> change;
        bool changed;
    };
    const Case cases[] = {
        {"the Waal's target already chosen, clicked", [] {},
         [&] {
             const int16_t chosen = gudtRivers(2).TaskIndex;
             main->optReference(chosen)->click();
             EXPECT_TRUE(main->optReference(chosen)->isChecked()) << "the target keeps its mark";
             for (int i = 0; i < main->optReferenceCount(); ++i) {
                 if (i != chosen) {
                     EXPECT_FALSE(main->optReference(i)->isChecked()) << i;
                 }
             }
             EXPECT_EQ(gudtRivers(2).TaskIndex, chosen);
         },
         false},
        {"the reference ZRV after HNT with the morphology option",
         [&] {
             chooseReference(1, "HNT");
             main->mnuOptions(3)->trigger();
             ASSERT_TRUE(gblnOptionFlags[0]);
         },
         [&] { chooseReference(0, "ZRV"); }, true},
        {"the reference ZRV after HNT without the morphology option", [&] { chooseReference(1, "HNT"); },
         [&] { chooseReference(0, "ZRV"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        ASSERT_TRUE(atFirstTargets()) << "every target at the first: only the room options can differ";
        main->SaveAlternative(true, QString::fromLatin1(c.what), QString(), -1);
        const int32_t id = glngAltID;
        ASSERT_FALSE(gblnAltChanged);
        const QString stored = sqlite(altDb(), QStringLiteral("SELECT Korvelin, Korvelin2, Korvelin3 FROM Alternatieven WHERE AltID=%1").arg(id));

        c.change();
        EXPECT_TRUE(atFirstTargets());
        EXPECT_EQ(gblnAltChanged, c.changed);
        // What a save would store of the room options, against the row.
        const QString now = QStringLiteral("%1|%2|%3").arg(gblnOptionFlags[0] ? -1 : 0).arg(gblnOptionFlags[1] ? -1 : 0).arg(gblnOptionFlags[2] ? -1 : 0);
        EXPECT_EQ(now != stored, c.changed) << stored.toStdString() << " stored, " << now.toStdString() << " now";
        prompts.clear();
        prompts.answer(forms::vbYes);
        QTest::keyClick(main.get(), Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(prompts.count(), c.changed ? 1u : 0u) << "Ctrl+N asks only after a change";
        if (!c.changed) prompts.clear();
        EXPECT_EQ(glngAltID, -1);
        if (gstrRefID != QLatin1String("ZRV")) chooseReference(0, "ZRV");
        if (gblnOptionFlags[0]) main->mnuOptions(3)->trigger();
    }
}

TEST_F(StoredAlternatives, OpenBringsBackProjectsTargetsAndOptions)
{
    MakeProjectActive(project("WL_DV_01"));
    MakeProjectActive(project("NR_UV_01"));
    gudtRivers(2).TaskIndex = 1;
    gblnOptionFlags = {false, true, false};
    main->mnuOptions(2)->setChecked(true);
    main->SaveAlternative(true, "Opgeslagen", "met beschrijving", -1);
    const int32_t id = glngAltID;
    const auto savedStates = states();
    const auto savedTargets = targets();

    // A new alternative asks about unsaved changes first.
    MakeProjectActive(project("IJ_NG_01"));
    prompts.answer(forms::vbNo);
    main->NewAlternative();
    EXPECT_EQ(glngAltID, id);
    prompts.answer(forms::vbYes);
    main->NewAlternative();
    EXPECT_EQ(glngAltID, -1);
    EXPECT_EQ(gstrAltName, "");
    EXPECT_NE(states(), savedStates);
    MakeProjectActive(project("IJ_NG_01"));
    EXPECT_TRUE(gblnAltChanged);

    // Opening asks about unsaved changes; No keeps everything.
    prompts.answer(forms::vbNo);
    main->OpenAlternative(id);
    EXPECT_EQ(prompts.last().text,
              "Het huidige inrichtingsalternatief is veranderd. Weet u zeker dat u een ander inrichtingsalternatief wilt openen?");
    EXPECT_EQ(glngAltID, -1);

    prompts.answer(forms::vbYes);
    main->OpenAlternative(id);
    EXPECT_EQ(glngAltID, id);
    EXPECT_EQ(gstrAltName, "Opgeslagen");
    EXPECT_EQ(gstrAltDescription, "met beschrijving");
    EXPECT_EQ(states(), savedStates);
    EXPECT_EQ(targets(), savedTargets);
    EXPECT_TRUE(main->mnuOptions(2)->isChecked());
    EXPECT_EQ(gblnOptionFlags, (std::array<bool, 3>{false, true, false}));
    EXPECT_FALSE(gblnAltChanged);
    EXPECT_EQ(main->hideCount(), 0);

    // Through the dialog (a negative id).
    whenSelectAltShows([id](frmSelectAlt& w) {
        w.setAltID(id);
        w.cmdOK_Click();
    });
    main->OpenAlternative(-1);
    EXPECT_EQ(glngAltID, id);
}

TEST_F(StoredAlternatives, OpenPassesOverUnknownCodesTargetsAndRefusesAnUnknownBranch)
{
    main->SaveAlternative(true, "Basis", "", -1);
    const int32_t id = glngAltID;
    gdbAlternatives->Execute("INSERT INTO ProjectsInAlternative VALUES(?, 'XX_99')", {vb::Variant(id)});
    gdbAlternatives->Execute("INSERT INTO ProjectsInAlternative VALUES(?, 'WL_NG_01')", {vb::Variant(id)});
    gdbAlternatives->Execute("INSERT INTO Targets VALUES(?, 77, 1)", {vb::Variant(id)});
    gdbAlternatives->Execute("UPDATE Targets SET Target = 40 WHERE AltID = ? AND RiverID = 2", {vb::Variant(id)});
    prompts.answer(forms::vbOK);
    main->OpenAlternative(id);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith("Het alternatief bevat een project 'XX_99' dat niet meer voorkomt"));
    EXPECT_EQ(gudtProjects(project("WL_NG_01")).State, kStateActive);
    EXPECT_EQ(gudtRivers(2).TaskIndex, 0) << "a target beyond the branch's targets becomes 0";

    // An alternative of a branch this reference does not know is not
    // opened, whatever the answer, and the current one stays.
    gdbAlternatives->Execute("UPDATE Alternatieven SET RiverID = 555");
    const auto before = states();
    gstrAltName = "huidig";
    for (int answer : {forms::vbOK, forms::vbCancel}) {
        prompts.clear();
        prompts.answer(answer);
        main->OpenAlternative(id);
        EXPECT_EQ(prompts.last().text, "Dit alternatief bevat een onbekende riviertak. Verdergaan?");
        EXPECT_EQ(gstrAltName, "huidig");
        EXPECT_EQ(states(), before);
        EXPECT_EQ(main->hideCount(), 0);
    }
}

// Databases of older program versions lack option fields.
TEST_F(StoredAlternatives, OlderDatabaseLayoutsOpenAndSaveWithTheirMessages)
{
    struct Case {
        const char* version;
        const char* columns;
        std::vector<QString> openMessages;
        std::vector<QString> saveMessages;
    };
    const QString v101 = "Uw alternatieven database is waarschijnlijk nog van een Vlietkompas versie 1.01 en bevat geen informatie over de Korvelin ruimte en dijkoverhoogte!";
    const QString v103a = "Uw alternatieven database is waarschijnlijk nog van een Vlietkompas versie 1.03 en bevat geen informatie over de tweede speelruimte!";
    const QString v103b = "Uw alternatieven database is waarschijnlijk nog van een Vlietkompas versie 1.03 en bevat geen informatie over de derde speelruimte!";
    const Case cases[] = {
        {"1.01", "", {v101, v103a, v103b}, {v101 + " Overweeg om de database door de nieuwe versie te vervangen."}},
        {"1.03", ", Korvelin BOOLEAN, DikeOver BOOLEAN", {v103a, v103b}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const QString path = dir.path() + "/alt" + c.version + ".mdb";
        auto db = dao::Database::OpenDatabase(path, {.create = true});
        db->ExecuteScript(QStringLiteral("CREATE TABLE Alternatieven(AltID INTEGER PRIMARY KEY AUTOINCREMENT, Alternatief TEXT, "
                                         "Description MEMO, RiverID SMALLINT%1);"
                                         "CREATE TABLE ProjectsInAlternative(AltID INTEGER, ProjectCode TEXT);"
                                         "CREATE TABLE Targets(AltID INTEGER, RiverID SMALLINT, Target SMALLINT);"
                                         "INSERT INTO Alternatieven(Alternatief, Description, RiverID) VALUES('Oud', ' ', 2);"
                                         "INSERT INTO ProjectsInAlternative VALUES(1, 'WL_NG_01');")
                              .arg(QString::fromLatin1(c.columns)));
        gdbAlternatives = db;
        gblnOptionFlags = {true, true, true};
        main->mnuOptions(2)->setChecked(true);
        gblnAltChanged = false;
        prompts.clear();
        prompts.acceptDefaults();
        main->OpenAlternative(1);
        EXPECT_EQ(promptTexts(), c.openMessages);
        EXPECT_FALSE(main->mnuOptions(2)->isChecked()) << "no dike option stored";
        EXPECT_EQ(gblnOptionFlags[1], true) << "a missing room option keeps its value";
        EXPECT_EQ(gudtProjects(project("WL_NG_01")).State, kStateActive);

        prompts.clear();
        main->SaveAlternative(true, "Nieuw", "", -1);
        EXPECT_EQ(promptTexts(), c.saveMessages);
        prompts.acceptDefaults(false);
        EXPECT_EQ(sqlite(path, "SELECT Alternatief, RiverID FROM Alternatieven WHERE AltID=2; SELECT count(*) FROM Targets WHERE AltID=2"),
                  QStringLiteral("Nieuw|%1\n%2").arg(gintCurrentRiver).arg(gudtRivers(glngFirstRiverID).LastRiverID - glngFirstRiverID + 1));
        gdbAlternatives.reset();
    }
}

TEST_F(StoredAlternatives, RecentListMovesClearsAndOpensADeletedAlternative)
{
    main->SaveAlternative(true, "Een", "", -1);
    const int32_t one = glngAltID;
    main->SaveAlternative(true, "Twee", "", -1);
    AddToMRUList("Een", one);
    EXPECT_EQ(main->mnuFile(21)->text(), "&1 Een");
    EXPECT_EQ(main->mnuFile(22)->text(), "&2 Twee");
    EXPECT_EQ(main->mnuFile(21)->data().toString(), QString::number(one));

    // The alternative of a recent item was deleted meanwhile: a message, and
    // the current alternative stays.
    gdbAlternatives->Execute("DELETE FROM Alternatieven WHERE AltID = ?", {vb::Variant(one)});
    const QString name = gstrAltName;
    const int32_t id = glngAltID;
    prompts.answer(forms::vbOK);
    main->mnuFile_Click(21);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Kan inrichtingsalternatief %1 niet vinden. Waarschijnlijk is dit inrichtingsalternatief in de tussentijd gewist!").arg(one));
    EXPECT_EQ(gstrAltName, name);
    EXPECT_EQ(glngAltID, id);
    EXPECT_EQ(main->hideCount(), 0);
    // Deleted elsewhere, it leaves the list too.
    EXPECT_EQ(gstrMRUNames, (std::array<QString, 4>{"Twee", "", "", ""}));
    EXPECT_EQ(main->mnuFile(21)->text(), "&1 Twee");
    EXPECT_FALSE(main->mnuFile(22)->isVisible());

    shell::WriteMRUList();
    EXPECT_FALSE(RegGetString(HKEY_CURRENT_USER, RegSubKey("MRU Names"), "0", QString()).isEmpty());
    main->mnuOptions_Click(47);
    for (int i = 20; i <= 24; ++i) EXPECT_FALSE(main->mnuFile(i)->isVisible()) << i;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, RegSubKey("MRU Names"), QString::number(i), "<none>"), "<none>");
        EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, RegSubKey("MRU IDs"), QString::number(i), -7), -7);
        EXPECT_EQ(glngMRUIDs[size_t(i)], -1);
    }
    AddToMRUList("Een", one);
    EXPECT_TRUE(main->mnuFile(20)->isVisible());
    EXPECT_TRUE(main->mnuFile(21)->isVisible());
}
