// A damaged alternatives database at start-up: the file stays as it is,
// Retry tries it again, Ignore lets the user name another or a new one or
// go on without; the program never ends for it.
#include "main/testsupport/FileBytes.h"
#include "main/testsupport/StagedStart.h"

#include "main/data/ScenarioData.h"
#include "main/mainwindow/frmMain.h"
#include "main/shell/Settings.h"
#include "main/shell/Startup.h"

#include "dao/Dao.h"

#include <QComboBox>
#include <QFile>
#include <QRandomGenerator>

namespace {

// The tests compare these two messages in full, with %1 filled in by the path, so a change of
// wording in the program must be repeated here.
const char* const kUnusable = "De alternatieven-database '%1' is onbruikbaar; het bestand blijft zoals het is. Geef hierna "
                              "de naam van een andere of een nieuwe alternatieven-database, of kies Annuleren om zonder "
                              "alternatieven-database verder te gaan.";
const char* const kNoDatabase =
    "Er is geen alternatieven-database geopend; bij de volgende start van het programma kunt u er een kiezen.";

} // namespace

// Each test damages the file first, queues the answers to the prompts it expects, and only then
// starts the program. The kept copy of the damaged bytes shows afterwards that the start wrote
// nothing to the file.
class DamagedAlternatives : public StagedStart {
protected:
    // A stored alternatives database with a few alternatives, then damaged.
    void damage(const std::function<QByteArray(const QByteArray&)>& how)
    {
        prepareAlternatives();
        {
            // The inner block closes the database before its file is read back as bytes.
            auto db = dao::Database::OpenDatabase(alternatives());
            // Adds 400 rows of 200 characters, some 80,000 in all, so that a cut at 12288 bytes
            // surely loses content.
            db->ExecuteScript(QStringLiteral("CREATE TABLE filler(x TEXT);"
                                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                                             " INSERT INTO filler SELECT printf('%0200d', i) FROM n;"));
        }
        damaged = how(testsupport::readFile(alternatives()));
        ASSERT_TRUE(testsupport::writeFile(alternatives(), damaged));
    }
    // The result points at the recorder's own records and is good only until those change; use it
    // before prompts.clear().
    std::vector<const forms::PromptRecorder::Record*> boxesAbout(const QString& part) const
    {
        std::vector<const forms::PromptRecorder::Record*> out;
        for (const auto& r : prompts.records())
            if (r.text.contains(part)) out.push_back(&r);
        return out;
    }
    QByteArray damaged;
};

TEST_F(DamagedAlternatives, RetryTriesAgainAndIgnoreGoesOnWithoutADatabase)
{
    damage([](const QByteArray& good) {
        QByteArray bytes(good.size(), '\0');
        // A fixed seed gives the same noise in each run. The size stays that of the good file, so
        // only the content is wrong.
        QRandomGenerator random(29);
        for (char& b : bytes) b = static_cast<char>(random.bounded(256));
        return bytes;
    });
    // The queue follows the prompts in order: Retry on the first error, Ignore on the second, OK
    // on the message that the file is unusable, then Cancel at the question for a name. That makes
    // the four prompts counted below.
    prompts.answer(forms::vbRetry).answer(forms::vbIgnore).answer(forms::vbOK).cancelInput();
    ASSERT_TRUE(InitApplication(QString()));
    const auto errors = boxesAbout(QStringLiteral("in deel 'openen alternatieven-database' van InitApplication."));
    ASSERT_EQ(errors.size(), 2u) << "Retry opens the file again";
    // The low four bits hold the set of buttons; the icon is in higher bits and is masked off.
    EXPECT_EQ(errors[0]->buttons & 0xF, forms::vbAbortRetryIgnore);
    EXPECT_TRUE(errors[0]->text.startsWith(QStringLiteral("Fout 3343 ("))) << errors[0]->text.toStdString();
    ASSERT_EQ(prompts.count(), 4u);
    EXPECT_EQ(prompts.records()[2].text, QString::fromUtf8(kUnusable).arg(alternatives()));
    EXPECT_EQ(prompts.last().kind, forms::PromptRecorder::Record::Input);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Geef a.u.b. de naam van de alternatieven-database:"));
    EXPECT_EQ(prompts.last().defaultText, dir.path() + "/xdg/Vlietkompas/AlternatievenZRV-2.mdb");
    EXPECT_FALSE(gdbAlternatives);
    EXPECT_EQ(testsupport::readFile(alternatives()), damaged) << "the damaged file stays as it was";
    // No other name was given, so the setting still points at the damaged file.
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, gstrRegKey, "UserDatabase", ""), alternatives());
    EXPECT_EQ(ends.count(), 0);

    // The program runs on the groups of the reference database; every
    // command that needs stored alternatives says that there are none.
    auto main = MainWindow();
    main->selectRiverEntry(main->cboRiver->findData(gintCurrentRiver));
    prompts.clear();
    // Both opening with -1 and with a number are tried, besides saving and deleting.
    for (const auto& command : std::vector<std::function<void()>>{
             [&] { main->OpenAlternative(-1); }, [&] { main->OpenAlternative(3); }, [&] { main->SaveAlternativeAs(); },
             [&] { main->SaveAlternative(false, "x", "", 1); }, [&] { main->DeleteAlternative(); }}) {
        // The answer is queued before the command runs, because the message box asks for it during
        // the call.
        prompts.answer(forms::vbOK);
        command();
        EXPECT_EQ(prompts.last().text, QString::fromUtf8(kNoDatabase));
    }
    // Five commands and five boxes: none of them showed a second message after the first.
    EXPECT_EQ(prompts.count(), 5u);
    EXPECT_EQ(testsupport::readFile(alternatives()), damaged);
}

TEST_F(DamagedAlternatives, ACutFileCanBeReplacedByANewDatabase)
{
    // Unlike the noise above, the beginning of the file is intact here, so the damage may show
    // only when something further on is read.
    damage([](const QByteArray& good) { return good.left(12288); });
    ASSERT_GT(damaged.size(), 0);
    const QString fresh = dir.path() + "/xdg/Vlietkompas/Nieuw.mdb";
    // Whatever the damage shows at (opening or the groups), the answer is
    // Ignore, then the new name.
    prompts.answer(forms::vbIgnore).answer(forms::vbOK).answerInput(fresh).acceptDefaults();
    ASSERT_TRUE(InitApplication(QString()));
    ASSERT_TRUE(gdbAlternatives);
    EXPECT_EQ(gdbAlternatives->Name(), fresh);
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, gstrRegKey, "UserDatabase", ""), fresh) << "the next start opens the new one";
    EXPECT_EQ(testsupport::readFile(alternatives()), damaged);
    EXPECT_EQ(ends.count(), 0);

    // It works: an alternative is stored in it.
    auto main = MainWindow();
    main->selectRiverEntry(main->cboRiver->findData(gintCurrentRiver));
    prompts.clear();
    // Storing something proves that the new database has usable tables and was not merely created;
    // glngAltID then holds an ID of 0 or more.
    main->SaveAlternative(true, "In de nieuwe", "", -1);
    EXPECT_GE(glngAltID, 0);
}

TEST_F(DamagedAlternatives, AStartOnADamagedDatabaseShowsTheMainWindow)
{
    damage([](const QByteArray& good) { return good.left(12288); });
    prompts.answer(forms::vbIgnore).answer(forms::vbOK).cancelInput().acceptDefaults();
    // Runs the whole start and not just InitApplication, to show that the window also appears when
    // no database was chosen.
    Main();
    EXPECT_EQ(ends.count(), 0);
    EXPECT_TRUE(MainWindow()->isVisible());
    EXPECT_FALSE(gdbAlternatives);
    EXPECT_EQ(testsupport::readFile(alternatives()), damaged);
}
