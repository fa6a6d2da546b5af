// The start of the program end to end, headless, on a copy of the staged
// demo data in a fresh user profile (private registry and data folder).
#include "main/testsupport/StagedStart.h"

#include "main/data/frmReference.h"
#include "main/mainwindow/frmMain.h"
#include "main/shell/Settings.h"
#include "main/shell/Startup.h"
#include "main/shell/TraceLog.h"
#include "main/shell/frmSplash.h"

#include "com/ClassRegistry.h"
#include "forms/Printers.h"
#include "forms/ProgramEnd.h"
#include "forms/StatusBar.h"
#include "language/KVTlng.h"
#include "map/contracts/MLibVersion.h"
#include "map/objects/Geometry.h"
#include "map/objects/ValueObject.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>

#include <optional>

namespace {

// Reports an empty list and an empty default name, as on a computer without printers.
class NoPrinters : public forms::PrinterProvider {
public:
    QStringList printerNames() const override { return {}; }
    QString defaultPrinterName() const override { return {}; }
};

// Gives an empty string when the file cannot be opened; searches in it then return -1. Latin-1
// turns each byte into one character, so positions in the text equal positions in the file.
QString readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll());
}

} // namespace

class Startup : public StagedStart {};

TEST_F(Startup, FirstStartProposesCreatesAndRemembersTheAlternativesDatabase)
{
    // The proposed database path is accepted as it stands, which is why the file and the registry
    // value below must equal alternatives().
    prompts.acceptDefaults();
    ASSERT_TRUE(InitApplication(QString()));
    ASSERT_GE(prompts.count(), 1u);
    // The first record, not the last, because later steps may ask more.
    const auto& ask = prompts.records().front();
    EXPECT_EQ(ask.kind, forms::PromptRecorder::Record::Input);
    EXPECT_EQ(ask.text, "Geef a.u.b. de naam van de alternatieven-database:");
    EXPECT_EQ(ask.defaultText, alternatives());
    EXPECT_TRUE(QFile::exists(alternatives()));
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, gstrRegKey, "UserDatabase", ""), alternatives());

    // Everything is read and the main window was loaded by the readers.
    EXPECT_TRUE(gblnMainLoaded);
    EXPECT_TRUE(gdbReference && gdbAlternatives);
    EXPECT_FALSE(gstrRefID.isEmpty());
    EXPECT_GT(MainWindow()->cboRiver->count(), 0);
    EXPECT_FALSE(gstrPrinterDevice.isEmpty()) << "the PDF printer is always there";
    EXPECT_FALSE(shell::splashWindow().stbStatus->Panels(1).Text().isEmpty()) << "the readers wrote their status";

    // The steps ran in their order: the trace log shows the global data read
    // after the log was opened, the form globals after the captions.
    vb::Close();
    const QString log = readAll(gstrLogFile);
    // Gives the position of the first occurrence, or -1. Only the first text needs its own check:
    // it lies at 0 or later and each next one must lie beyond it, so a missing text fails its
    // comparison.
    const auto at = [&](const char* text) { return log.indexOf(QString::fromLatin1(text)); };
    ASSERT_GE(at("Logfile created at"), 0);
    EXPECT_LT(at("Logfile created at"), at("SetGlobals()"));
    EXPECT_LT(at("SetGlobals()"), at("subSpreadCaptions"));
    EXPECT_LT(at("subSpreadCaptions"), at("SetFormGlobals()"));
    EXPECT_EQ(ends.count(), 0);
}

TEST_F(Startup, ACancelledQuestionEndsWithoutSavingAnything)
{
    // Two answers in order: the cancelled input, then OK on the closing message.
    prompts.cancelInput().answer(forms::vbOK);
    EXPECT_THROW(InitApplication(QString()), forms::ProgramEnded);
    EXPECT_EQ(prompts.last().text, "Applicatie wordt afgesloten");
    // Getting the fallback "none" back shows that no value was stored.
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, gstrRegKey, "UserDatabase", "none"), "none");
    EXPECT_FALSE(QFile::exists(alternatives()));
}

TEST_F(Startup, ResetSwitchAsksAgainAndResetsTheStoredSettings)
{
    // With a stored database the start asks nothing by itself, so the question below comes from
    // the switch.
    prepareAlternatives();
    RegSetString(HKEY_CURRENT_USER, RegSubKey("MRU Names"), "0", "Oud");
    RegSetDWord(HKEY_CURRENT_USER, RegSubKey("MRU IDs"), "0", 7);
    RegSetDWord(HKEY_CURRENT_USER, RegSubKey("Colours"), "ColAlt", 0x123456);
    prompts.acceptDefaults();
    ASSERT_TRUE(InitApplication("programma xx/resetyy")) << "the switch counts in lower case, inside a word";
    ASSERT_GE(prompts.count(), 1u);
    EXPECT_EQ(prompts.records().front().defaultText, alternatives()) << "the stored name is proposed";
    // The fallback is 0, so -1 must have been written by the reset.
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, RegSubKey("Columns"), "Nr", 0), -1);
    // Here the fallback comes back, so the name was removed, while its id 7 under the other key
    // survives.
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, RegSubKey("MRU Names"), "0", "gone"), "gone");
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, RegSubKey("MRU IDs"), "0", -1), 7) << "the ids stay";
    EXPECT_EQ(glngColours[0], 0xFF0000) << "reset colours";
}

TEST_F(Startup, StoredDatabaseIsNeverAskedForAndLogSwitchKeepsTheLog)
{
    prepareAlternatives();
    ASSERT_TRUE(InitApplication("-log"));
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_EQ(gstrLogFile, dir.path() + "/bin/Vlietkompas.dbg");

    // A reloading run keeps the log and its name and asks nothing.
    const QString log = gstrLogFile;
    // No switch this time: the log name must come from the first run, not from the command line.
    ASSERT_TRUE(InitApplication(QString()));
    EXPECT_EQ(gstrLogFile, log);
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_TRUE(gdbReference && gdbAlternatives);
}

TEST_F(Startup, MissingReferenceDatabaseEndsWithItsPath)
{
    prepareAlternatives();
    QFile::remove(dir.path() + "/Database/ZRV_tarnel.mdb");
    prompts.answer(forms::vbOK);
    EXPECT_THROW(InitApplication(QString()), forms::ProgramEnded);
    // The expected path is normalised with cleanPath, since the message shows it in that form.
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("De database \"%1\" kan niet gevonden worden.").arg(QDir::cleanPath(dir.path() + "/Database/ZRV_tarnel.mdb")));
    EXPECT_EQ(prompts.last().context, 3070);
}

TEST_F(Startup, WithoutPrinterTheStartGoesOnWithoutReports)
{
    prepareAlternatives();
    // The provider is shared by the whole process, so the previous one is kept and put back as
    // soon as Main() returns.
    auto previous = forms::setPrinterProvider(std::make_shared<NoPrinters>());
    prompts.answer(forms::vbOK);
    Main();
    forms::setPrinterProvider(previous);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().context, 3040);
    EXPECT_TRUE(gstrPrinterDevice.isEmpty());
    auto main = MainWindow();
    // Without a printer these menu entries and the report button are disabled, but the start
    // itself goes on.
    for (int i = 12; i <= 17; ++i) EXPECT_FALSE(main->mnuFile(i)->isEnabled()) << i;
    EXPECT_FALSE(main->cmdReport->isEnabled());
    EXPECT_TRUE(main->isVisible());
    // The list counts from 0 and river ids from glngFirstRiverID: with a first id of 1, river 3
    // stands at index 2.
    EXPECT_EQ(main->cboRiver->currentIndex(), gintCurrentRiver - glngFirstRiverID);
    EXPECT_EQ(main->hideCount(), 0);
    EXPECT_EQ(ends.count(), 0);
}

TEST_F(Startup, AnInvalidDatabasePathTurnsOnTheResetOnce)
{
    prepareAlternatives();
    // The folder does not exist, so the database can be neither opened nor created there.
    RegSetString(HKEY_CURRENT_USER, gstrRegKey, "UserDatabase", dir.path() + "/missing/folder/Alt.mdb");
    const QString fresh = dir.path() + "/xdg/elders.mdb";
    // The first question gets the usable path; whatever follows is accepted as proposed.
    prompts.answerInput(fresh).acceptDefaults();
    ASSERT_TRUE(InitApplication(QString()));
    EXPECT_EQ(prompts.records().front().defaultText, dir.path() + "/missing/folder/Alt.mdb");
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, RegSubKey("Columns"), "Nr", 0), -1) << "the rest of the run is a reset";

    // A second invalid path in the same run ends the sequence with the database message.
    shell::resetGlobals();
    // Together with the global reset and the closing of files around it, this brings the state
    // back to that before a start, so InitApplication can run again.
    data::resetTables();
    vb::Close();
    RegSetString(HKEY_CURRENT_USER, gstrRegKey, "UserDatabase", dir.path() + "/missing/Alt.mdb");
    prompts.clear();
    // On Linux no file can be created under /proc, so the answer fails just like the stored path.
    // InitApplication then returns false instead of throwing.
    prompts.answerInput("/proc/no/such/Alt.mdb").answer(forms::vbOK);
    EXPECT_FALSE(InitApplication(QString()));
    EXPECT_TRUE(prompts.last().text.startsWith("Fout bij het openen van een database")) << prompts.last().text.toStdString();
}

TEST_F(Startup, SelfTestPassesWithoutCreatingTheProbeDatabase)
{
    // Runs the self-test alone, without InitApplication; it must leave no new.mdb behind and the
    // language object in place.
    CreateAllObjects();
    EXPECT_EQ(ends.count(), 0);
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_FALSE(QFile::exists(dir.path() + "/bin/new.mdb"));
    EXPECT_TRUE(gobjLanguage);
}

TEST_F(Startup, SelfTestEndsOnAMissingMapDocumentOrComponent)
{
    QFile::remove(dir.path() + "/map/Vivorived.map");
    prompts.answer(forms::vbOK);
    EXPECT_THROW(CreateAllObjects(), forms::ProgramEnded);
    EXPECT_EQ(prompts.last().text, "Kan kaart bestand '..\\Map\\Vivorived.map' niet vinden. De applicatie is niet goed geïnstalleerd.");
    // The order of the test matters: splashWindow() is asked only when a splash window exists.
    EXPECT_FALSE(shell::splashExists() && shell::splashWindow().isVisible());

    // The map document is still missing here, yet the component message is expected, so components
    // are checked before the map. The registry is shared by the process, hence the registration
    // again right after the call; EXPECT_THROW lets the test reach it even on failure.
    com::ClassRegistry::instance().remove(CZoomRange::CLSID);
    prompts.answer(forms::vbOK);
    EXPECT_THROW(CreateAllObjects(), forms::ProgramEnded);
    ovnMObj::registerClasses();
    EXPECT_EQ(prompts.last().text,
              "Kan geen Active-X object 'Orvana Map Zoomrange' creëren. De applicatie is niet goed geïnstalleerd.");
}

// The main window is first shown with the placement stored for it: a window
// manager maps a window with the place, size and state it has as it is
// shown, so one given afterwards made the window jump from where a first
// start puts it (and a window maximised afterwards kept the first start's
// place as the one it returns to).
TEST_F(Startup, TheMainWindowIsShownWithItsStoredPlacement)
{
    struct Case {
        const char* stored;
        bool maximised;
    };
    // The two texts differ only in the first field, the window state: 0 for normal, 2 for
    // maximised.
    const Case cases[] = {{"0,1500,1200,6000,4500", false}, {"2,1500,1200,6000,4500", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        prepareAlternatives();
        RegSetString(HKEY_CURRENT_USER, RegSubKey("Windows"), "frmMain", c.stored);
        RegSetString(HKEY_CURRENT_USER, RegSubKey("Windows"), "Disclaimer", "False");
        // Fetched before Main() so that the filter is in place when the window is first shown.
        auto main = MainWindow();
        // Notes the geometry and state of the window at its first Show event. It finds the window
        // through parent(), so it must be made a child of it before the filter is installed.
        struct FirstShow : QObject {
            std::optional<QRect> client;
            Qt::WindowStates state;
            bool eventFilter(QObject*, QEvent* e) override
            {
                // An empty client means nothing was seen yet; later Show events do not overwrite
                // the first.
                if (e->type() == QEvent::Show && !client) {
                    const auto* w = static_cast<QWidget*>(parent());
                    // For a maximised window the normal geometry counts, the place it returns to.
                    client = w->isMaximized() ? w->normalGeometry() : w->geometry();
                    state = w->windowState();
                }
                // False passes the event on, so watching does not change how the window behaves.
                return false;
            }
        } first;
        first.setParent(main.get());
        main->installEventFilter(&first);
        main->mnuOptions(42)->setChecked(true);
        prompts.acceptDefaults();
        Main();
        main->removeEventFilter(&first);
        // A Qt parent deletes its children, but first is a local object, so it is detached again.
        first.setParent(nullptr);
        // Stops here if no Show event came, because the checks below dereference the value.
        ASSERT_TRUE(first.client.has_value()) << "the main window was shown";
        // Where the placement puts it on this screen (its least size, the
        // screen's size), not where it stood before.
        EXPECT_EQ(*first.client, main->isMaximized() ? main->normalGeometry() : main->geometry());
        // The third stored field is the top in twips: 1200 at 15 twips to the pixel is 80.
        EXPECT_EQ(first.client->top(), 80);
        EXPECT_EQ(bool(first.state & Qt::WindowMaximized), c.maximised);
        EXPECT_EQ(main->isMaximized(), c.maximised);
        // Hidden and back to the normal state, so the next case sees a new Show event and does not
        // inherit the maximised state.
        main->hide();
        main->setWindowState(Qt::WindowNoState);
    }
}
