/*
 * Takes the program from its entry routine to a usable main window. Main calls CreateAllObjects to
 * try out the components and files, shows the splash window, lets InitApplication read the
 * settings and open the databases, and then places and shows the main window. InitApplication
 * holds most of its work as a list of labelled steps; attemptStep turns an error in one into a
 * value, and the loop decides whether to repeat, skip, go back or give up. Results are left in
 * globals that the main window and EndApplication use later. registerComponents registers the
 * classes that CreateAllObjects creates by name.
 */
#include "main/shell/Startup.h"

#include "main/data/Records.h"
#include "main/data/ScenarioData.h"
#include "main/data/SpreadCaptions.h"
#include "main/hydro/Hydro.h"
#include "main/mainwindow/frmMain.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/Settings.h"
#include "main/shell/Shutdown.h"
#include "main/shell/Text.h"
#include "main/shell/TraceLog.h"
#include "main/shell/Utilities.h"
#include "main/shell/frmProgress.h"
#include "main/shell/frmSplash.h"

#include "com/ClassRegistry.h"
#include "dao/Dao.h"
#include "forms/LastingSlot.h"
#include "forms/Application.h"
#include "forms/Chart.h"
#include "forms/Events.h"
#include "forms/Help.h"
#include "forms/Printers.h"
#include "forms/ProgramEnd.h"
#include "forms/Prompts.h"
#include "forms/StatusBar.h"
#include "language/KVTlng.h"
#include "map/contracts/MLibVersion.h"
#include "map/document/MapLib.h"
#include "map/grid/GridLib.h"
#include "map/mapfile/MapIO.h"
#include "map/objects/ValueObject.h"
#include "map/tools/Paths.h"
#include "vb/Collection.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/FileSystem.h"
#include "vb/Steps.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QCheckBox>
#include <QPushButton>
#include <QToolBar>
#include <QFileInfo>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

using forms::MsgBox;
using shell::TranslateStr;

namespace {

// Holds the one splash window: empty until splashWindow() makes it, and empty again after
// releaseStartupWindows().
std::unique_ptr<frmSplash>& splashHolder()
{
    return forms::lastingSlot<std::unique_ptr<frmSplash>>();
}
std::unique_ptr<frmProgress>& progressHolder()
{
    return forms::lastingSlot<std::unique_ptr<frmProgress>>();
}
// InitApplication writes this label through the returned reference, and initStepLabel() hands it
// out, so an error handler elsewhere can tell which step was running.
QString& currentStep()
{
    static QString label;
    return label;
}
// Qt runs post routines while the application object is being destroyed, and widgets must not
// outlive that object. The flag keeps the routine from being registered again for the second
// window.
bool postRoutineAdded = false;
void addPostRoutine()
{
    if (!postRoutineAdded) {
        qAddPostRoutine(shell::releaseStartupWindows);
        postRoutineAdded = true;
    }
}

QString versionText()
{
    const auto& app = forms::App();
    return shell::versionText(app.Major(), app.Minor(), app.Revision());
}

// An error raised in one step of the start-up; anything that is not a run-time
// error becomes one, the end of the program passes through.
template <class F>
std::optional<vb::Error> attemptStep(F&& step)
{
    // The handlers go from special to general. ControlTransfer has to be caught first, or the end
    // of the program might be taken for a failed step. An empty result means success, and an
    // exception outside these types leaves the function.
    try {
        step();
        return std::nullopt;
    } catch (const vb::ControlTransfer&) {
        throw;
    } catch (const vb::Error& e) {
        return e;
    } catch (const std::exception&) {
        return vb::toError(std::current_exception());
    }
}

// CreateAllObjects takes these three numbers to mean a missing component: it shows its message and
// ends the program without offering a retry.
constexpr int32_t errNotInstalled[] = {339, 429, 713};

} // namespace

namespace shell {

void registerComponents()
{
    FerwoldLng::registerServer();
    ovnMLIB::registerClasses();
    ovnMObj::registerClasses();
    ovnMap::registerClasses();
    ovnMap::registerLayerKinds();
    ovnGrid::registerClasses();
    ovnGrid::registerGridLayerKind();
    // What the map library passes over belongs in the program's trace log
    // (and on stderr while that is not open yet).
    ovnMap::setTraceHandler([](const QString& line) {
        if (LogFileIsOpen())
            LogLine(line);
        else
            qWarning("%s", qPrintable(line));
    });
}

// The window is made on the first call and the same object is returned afterwards. A call after
// releaseStartupWindows() would make a new one, so code that only wants to look uses
// splashExists().
frmSplash& splashWindow()
{
    addPostRoutine();
    if (!splashHolder()) splashHolder() = std::make_unique<frmSplash>();
    return *splashHolder();
}

bool splashExists() { return static_cast<bool>(splashHolder()); }

frmProgress& progressWindow()
{
    addPostRoutine();
    if (!progressHolder()) progressHolder() = std::make_unique<frmProgress>();
    return *progressHolder();
}

// Works on the holder and not through splashWindow(), so a status text never creates the window. A
// text that arrives while the window is missing or unloaded is dropped.
void setSplashStatus(const QString& text)
{
    if (splashExists() && splashHolder()->IsLoaded()) splashHolder()->SetStatus(text);
}

// Runs as the post routine registered by addPostRoutine(). References obtained earlier from
// splashWindow() or progressWindow() are invalid afterwards.
void releaseStartupWindows()
{
    splashHolder().reset();
    progressHolder().reset();
}

QString defaultAlternativesDatabase()
{
    // An unset and an empty variable are treated alike. With the home folder /home/user the result
    // is then /home/user/.local/share/Vlietkompas/AlternatievenZRV.mdb.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Vlietkompas/AlternatievenZRV.mdb");
}

QString referenceDatabasePath()
{
    // cleanPath works out the ".." in the text alone: a program in /opt/zrv/bin gives
    // /opt/zrv/Database/ZRV_tarnel.mdb. It does not test whether the file exists.
    return QDir::cleanPath(forms::App().Path() + QStringLiteral("/../Database/ZRV_tarnel.mdb"));
}

QString initStepLabel() { return currentStep(); }

// Proposes a name that does not exist yet, so accepting it makes a new file and leaves the old one
// alone. The default path comes first; when that is taken, numbering starts at 2 in the folder of
// the unusable file: AlternatievenZRV-2.mdb, then -3, until a name is free.
QString unusedAlternativesDatabase(const QString& unusable)
{
    const QString preferred = defaultAlternativesDatabase();
    if (!QFileInfo::exists(preferred)) return preferred;
    const QString folder = QFileInfo(unusable.isEmpty() ? preferred : unusable).absolutePath();
    for (int n = 2;; ++n) {
        const QString name = folder + QStringLiteral("/AlternatievenZRV-%1.mdb").arg(n);
        if (!QFileInfo::exists(name)) return name;
    }
}

// For routines that need the alternatives database, since the user may have gone on without one in
// InitApplication. On false the user has already been told, so the caller can simply stop.
bool RequireAlternativesDatabase()
{
    if (gdbAlternatives) return true;
    MsgBox(TranslateStr(QStringLiteral("Er is geen alternatieven-database geopend; bij de volgende start van het programma kunt u er een kiezen.")),
           forms::vbExclamation, programTitle());
    return false;
}

} // namespace shell

// ---- installation self-test ---------------------------------------------------------

void CreateAllObjects()
{
    // notInstalled() puts this label in its message. It is captured by reference, and run() sets
    // it before each step, so the message names the component being tried.
    QString label;
    std::shared_ptr<vb::Collection<QString>> collection;
    std::shared_ptr<dao::Database> probe;

    auto notInstalled = [&] {
        MsgBox(QStringLiteral("Kan geen Active-X object '") + label
                   + QStringLiteral("' creëren. De applicatie is niet goed geïnstalleerd."),
               forms::vbCritical, shell::programTitle());
        EndApplication(false);
    };
    // Runs one step: a missing component ends the start, the engine's "file
    // not found" is the expected answer of the database probe, other errors
    // go to the common reporter.
    auto run = [&](const QString& stepLabel, const std::function<void()>& step) {
        label = stepLabel;
        // Repeats the same step only when the user chooses Retry. Ignore returns true just like
        // success, so the steps that follow can meet an object that was never made.
        for (;;) {
            const auto error = attemptStep(step);
            if (!error) return true;
            const int32_t n = error->number();
            if (std::find(std::begin(errNotInstalled), std::end(errNotInstalled), n) != std::end(errNotInstalled)) {
                notInstalled();
                return false;
            }
            if (n == dao::err::FileNotFound) return true;
            const int32_t answer = ReportError(*error, QStringLiteral("CreateAllObjects"));
            if (answer == forms::vbRetry) continue;
            if (answer == forms::vbIgnore) return true;
            EndApplication(false);
            return false;
        }
    };

    if (!run(QStringLiteral("VBA.Collection"), [&] {
            collection = std::make_shared<vb::Collection<QString>>();
            collection->Add(QStringLiteral("test"), QStringLiteral("A1"));
        }))
        return;
    // Unlike the other objects tried here, this one is kept: LoadLanguage uses gobjLanguage to
    // read the language file.
    if (!run(QStringLiteral("FerwoldLanguage"), [&] { gobjLanguage = com::createObjectAs<KVTlng>(KVTlng::ProgId); })) return;
    // The engine is probed without creating anything: a missing "new.mdb"
    // is the expected answer.
    if (!run(QStringLiteral("DAO.Database"), [&] {
            probe = dao::Database::OpenDatabase(forms::App().Path() + QStringLiteral("/new.mdb"));
        }))
        return;
    if (!run(QStringLiteral("Orvana Map Library"), [] { com::createObject(QStringLiteral("ovnMLIB.cMLibVersion")); })) return;
    if (!run(QStringLiteral("Orvana Map Zoomrange"), [] { com::createObject(QStringLiteral("ovnMObj.CZoomRange")); })) return;
    // The progress window is only tried here: left loaded, it kept the texts
    // of the language the program starts with (Dutch) after the user's own
    // language was chosen, until it was first unloaded. Each showing loads
    // it in the language then chosen.
    if (!run(QStringLiteral("Progress bar VBU"), [] {
            shell::progressWindow().Load();
            shell::progressWindow().Unload();
        }))
        return;
    label = QStringLiteral("..\\map\\Vivorived.map");
    // The relative path is resolved against the program's folder, not the current directory. Only
    // the presence of the map is tested; it is not opened here.
    if (!FileExists(tools::resolvePath(QStringLiteral("..\\map\\Vivorived.map"), forms::App().Path()))) {
        MsgBox(QStringLiteral("Kan kaart bestand '..\\Map\\Vivorived.map' niet vinden. De applicatie is niet goed geïnstalleerd."),
               forms::vbCritical, shell::programTitle());
        EndApplication(false);
        return;
    }
    // Load and Unload work on the object in the splash holder, so Main and InitApplication later
    // get the same window back and can load it again.
    if (!run(QStringLiteral("frmSplash"), [] { shell::splashWindow().Load(); })) return;
    if (!run(QStringLiteral("frmSplash.stbStatus"), [] {
            auto& splash = shell::splashWindow();
            splash.stbStatus->Panels(1).setText(QStringLiteral("test"));
            splash.Unload();
            // Unloaded, the window keeps none of its texts.
            splash.stbStatus->Panels(1).setText(QString());
        }))
        return;
    label = QStringLiteral("?");
    collection.reset();
    probe.reset();
}

// ---- the initialisation sequence ------------------------------------------------------------

void LoadLanguage(bool load)
{
    // With load the language file is read first; without it only the help file name and Qt's own
    // language are brought up to date. When the reading fails, the routine returns before either
    // of those.
    const QString routine = QStringLiteral("LoadLanguage");
    QString name = forms::App().Path() + QStringLiteral("/Vlietkompas.lng");
    if (load) {
        if (!shell::runReported(routine, [&] {
                if (!FileExists(name)) name.clear();
                if (!gobjLanguage) return;
                if (!name.isEmpty()) {
                    gobjLanguage->setCollectUnknownStrings(true);
                    gobjLanguage->setFile(name);
                    // InitApplication calls ReadLanguageSetting before this routine, because the
                    // index comes from gintLanguage. With 0 or less no index is set. File and
                    // index are both given before Load.
                    if (gintLanguage > 0) gobjLanguage->setIndex(gintLanguage);
                    gobjLanguage->Load();
                } else {
                    gobjLanguage->setFile(QString());
                }
            }))
            return;
    }
    // The name of the help file is itself a translated text, so this has to follow the loading of
    // the language.
    shell::runReported(routine, [] {
        forms::App().setHelpFile(forms::App().Path() + QStringLiteral("/") + TranslateStr(QStringLiteral("Vlietkompas.hlp")));
    });
    shell::SyncQtLanguage();
}

// Gives the globals of the current alternative their starting values. InitApplication calls it at
// the head of the step that reads the general data, so a retry of that step begins from the same
// state.
void SetGlobals()
{
    shell::LogLine(QStringLiteral("SetGlobals()"));
    gblnAltChanged = false;
    gdblTotalCost = 0.0;
    gdblZRVCost = 0.0;
    gstrAltName.clear();
    gstrAltDescription.clear();
    gblnOptionFlags = {false, false, false};
    glngAltID = -1;
    gdatLastIVBWarning.fill(vb::DateSerial(1900, 1, 1));
    gsngSplit = 0.4f;
    gintPanelRow = -1;
}

// Copies option flags into the menu, so it has to run after SetGlobals. The indexes differ: flag 0
// belongs to item 3 and flag 2 to item 4, which is hidden but still gets its check mark.
void SetFormGlobals()
{
    shell::LogLine(QStringLiteral("SetFormGlobals()"));
    auto main = MainWindow();
    main->mnuOptions(3)->setChecked(gblnOptionFlags[0]);
    main->mnuOptions(4)->setChecked(gblnOptionFlags[2]);
    main->mnuOptions(4)->setVisible(false);
    main->EnableBranchReport();
}

void SetHelpContextIDs()
{
    auto main = MainWindow();
    // Indexes the menu does not have are passed over, so the tables below may list items that are
    // absent without raising an error.
    auto ids = [](forms::ControlArray<QAction>& menu, std::initializer_list<std::pair<int, int32_t>> items) {
        for (const auto& [index, id] : items)
            if (menu.exists(index)) forms::setHelpContextID(menu(index), id);
    };
    ids(main->mnuMain, {{0, 8000}, {4, 8004}, {9, 8009}});
    for (int i = 0; i <= 4; ++i) ids(main->mnuFile, {{i, 8010 + i}});
    for (int i = 6; i <= 9; ++i) ids(main->mnuFile, {{i, 8010 + i}});
    // From item 12 on the offset is one lower than above: item 12 gets 8021 and item 18 gets 8027.
    for (int i = 12; i <= 18; ++i) ids(main->mnuFile, {{i, 8009 + i}});
    // These four items share one help topic.
    for (int i = 21; i <= 24; ++i) ids(main->mnuFile, {{i, 8031}});
    ids(main->mnuFile, {{29, 8039}});
    ids(main->mnuOptions, {{0, 8040}, {2, 8041}, {3, 8043}, {4, 8044}});
    ids(main->mnuGraphOptions, {{0, 8053}});
    for (int i = 0; i <= 2; ++i) ids(main->mnuColours, {{i, 8060 + i}});
    for (int i = 4; i <= 6; ++i) ids(main->mnuColours, {{i, 8060 + i}});
    for (int i = 0; i <= 4; ++i) ids(main->mnuPopup, {{i, 8090 + i}});
    ids(main->mnuPopup, {{5, 8094}, {6, 8095}});
    ids(main->mnuHelp, {{0, 8100}, {1, 8101}, {9, 8109}});
    forms::setHelpContextID(main.get(), 9000);
    forms::setHelpContextID(main->tbrCommands, 9010);
    forms::setHelpContextID(main->vsFlexArray, 9030);
    forms::setHelpContextID(main->cboRiver, 9040);
    forms::setHelpContextID(main->chkOnlySelected, 9050);
    forms::setHelpContextID(main->cmdReport, 9080);
}

// Works in two parts. The language, the splash texts and the help file come first, with errors
// going straight to the caller; the rest is collected as steps and run by the loop at the end.
// True means the loop got past the last step, which includes steps the user chose to ignore. False
// makes Main show its message and end the program.
bool InitApplication(const QString& commandLine)
{
    const QString command = commandLine;
    const int32_t savedPointer = forms::MousePointer();
    forms::setMousePointer(forms::vbHourglass);
    gblnClickMapOpen = false;
    installMainWindow(MainWindow());

    bool reset = false;
    bool result = false;
    QString refPath;
    QString altName;
    auto& splash = shell::splashWindow();
    // This is a reference to the shared label, so initStepLabel() sees each assignment below at
    // once.
    QString& label = currentStep();

    // Before the log is open, errors go to the caller's handler.
    label = QStringLiteral("check registry");
    // The switch is found anywhere in the command line, in upper or lower case, with a slash or a
    // hyphen. The InvalidPath branch of the loop can also set reset later.
    reset = command.toUpper().contains(QLatin1String("/RESET")) || command.toUpper().contains(QLatin1String("-RESET"));

    label = QStringLiteral("language");
    // The language must be known before the splash window is loaded and translated, because the
    // texts set below go through TranslateStr.
    shell::ReadLanguageSetting(reset);
    LoadLanguage(true);
    splash.Load();
    splash.Translate();
    shell::TranslateForm(&splash);
    splash.lblVersion->setText(shell::LangFormat(TranslateStr(QStringLiteral("Versie %1")), {versionText()}));
    splash.lblCopyright->setText(TranslateStr(forms::App().LegalCopyright()));
    splash.lblCompany->setText(TranslateStr(QStringLiteral("door")) + QStringLiteral(" Ferwold Labs") + QStringLiteral(" ")
                               + forms::App().Comments());
    splash.Resizer();

    label = TranslateStr(QStringLiteral("zet help"));
    forms::App().setHelpFile(forms::App().Path() + QStringLiteral("/") + TranslateStr(QStringLiteral("Vlietkompas.hlp")));

    struct Step {
        QString label;
        std::function<void()> body;
    };
    std::vector<Step> steps;
    // The bodies capture local variables by reference. That holds because they are run before this
    // function returns, and it is how a later change of altName or reset reaches steps that are
    // already in the list. Labels are stored untranslated and translated when the step runs.
    auto add = [&](const char* text, std::function<void()> body) {
        steps.push_back({QString::fromUtf8(text), std::move(body)});
    };
    // The log comes first so that later steps can write to it, as SetGlobals and SetFormGlobals
    // do.
    add("logfile", [&] {
        shell::OpenLogFile(command);
        shell::WriteLogHeader();
    });
    add("zet database", [&] {
        refPath = shell::referenceDatabasePath();
        // Without the reference database there is nothing to retry or choose: the program ends
        // here and does not reach the error handling of the loop.
        if (!FileExists(refPath)) {
            MsgBox(shell::LangFormat(TranslateStr(QStringLiteral("De database \"%1\" kan niet gevonden worden.")), {refPath}),
                   forms::vbCritical, shell::programTitle(), forms::App().HelpFile(), 3070);
            EndApplication(false);
            return;
        }
        gdatDatabase = vb::FileDateTime(refPath);
        splash.lblVersion->setText(shell::LangFormat(TranslateStr(QStringLiteral("Versie %1 %2 Database van %3")),
                                                     {versionText(), QStringLiteral(" "), vb::Format(vb::Variant(vb::DateValue(gdatDatabase)), QStringLiteral("yyyy-MM-dd"))}));
        splash.repaint();
        forms::DoEvents();
    });
    // This is the index of the next step added: "logfile" is 0 and "zet database" is 1. The loop
    // jumps back to it after an invalid path, so a step inserted above it, or a change of order,
    // needs this number changed too.
    const size_t altStep = 2;
    add("lees registry (alternatieven-database)", [&] {
        altName = RegGetString(HKEY_CURRENT_USER, gstrRegKey, QStringLiteral("UserDatabase"), QString());
        // A stored name is used without asking. With reset the question comes even then, and the
        // stored name is the proposal.
        if (!altName.isEmpty() && !reset) return;
        const QString proposal = altName.isEmpty() ? shell::defaultAlternativesDatabase() : altName;
        altName = forms::InputBox(TranslateStr(QStringLiteral("Geef a.u.b. de naam van de alternatieven-database:")),
                                  shell::programTitle(), proposal);
        // Cancel and an empty answer are treated alike here. The program ends through endProgram
        // and not EndApplication, so no settings are written back.
        if (altName.isEmpty()) {
            MsgBox(TranslateStr(QStringLiteral("Applicatie wordt afgesloten")), forms::vbExclamation, shell::programTitle());
            forms::endProgram(0);
        }
        // The name is stored before the file is made. A failure to store raises an error that ends
        // up in the general Abort, Retry, Ignore message of the loop; Retry reads the registry and
        // may ask again.
        if (!RegSetString(HKEY_CURRENT_USER, gstrRegKey, QStringLiteral("UserDatabase"), altName))
            vb::raise(10000, QStringLiteral("InitApplication"),
                      QStringLiteral("Kan de registry key voor de alternatieven-database niet bewaren!"));
        // The database the user accepted is made here when it does not exist
        // yet; an existing file is never replaced.
        if (!QFileInfo::exists(altName)) {
            // The folder is created first, since the proposed default path may lie in one that
            // does not exist yet.
            QDir().mkpath(QFileInfo(altName).absolutePath());
            CreateAlternativesDatabase(altName);
        }
    });
    add("zet kleuren", [&] { shell::ReadColourSettings(reset); });
    add("zet kleuren", [&] {
        shell::ReadCostMultiplierSetting(reset);
        // The factor is 1.0 whatever the reading found; an error raised by the reading skips this
        // line.
        gdblCostFactor = 1.0;
    });
    add("zet kolombreedtes", [&] {
        if (reset) shell::ResetColumnSettings();
    });
    add("zet linkeras grafiek", [&] { shell::ReadGraphSettings(reset); });
    add("openen database", [&] {
        // refPath was filled by the step "zet database", so this one must stay behind it.
        gdbReference = dao::Database::OpenDatabase(refPath, dao::OpenOptions{true, true, false});
        GetReference();
        splash.setCompanyProduct(gstrStudy + QStringLiteral(" ") + TranslateStr(QStringLiteral("tarnel versie")));
        splash.repaint();
        forms::DoEvents();
    });
    // Taken from the list itself, so unlike altStep it stays right when steps are added before it.
    // The loop uses it to recognise a failed opening of the alternatives database.
    const size_t altOpenStep = steps.size();
    add("openen alternatieven-database", [&] {
        // The old database is let go first, so after a failed opening the global is empty and
        // RequireAlternativesDatabase can report that.
        gdbAlternatives.reset();
        try {
            // Never created here: a missing file is a path to ask for again.
            gdbAlternatives = dao::Database::OpenDatabase(altName);
        } catch (const vb::Error& e) {
            // Turning the missing file into InvalidPath sends the loop back to the question for a
            // path. Other errors go on unchanged to the general message.
            if (e.number() == dao::err::FileNotFound) vb::raise(dao::err::InvalidPath, e.source(), e.description());
            throw;
        }
        // This belongs to the same step, so an error here followed by Ignore also leads to the
        // question for another database.
        CheckAndCreateOnOff();
    });
    // EndApplication gives this printer back as the default. When no printer can be found, the
    // loop's branch for error 484 leaves the name empty.
    add("zet default printer voor applicatie", [&] { gstrPrinterDevice = forms::Printer().DeviceName(); });
    // SetGlobals goes first, since it would wipe what the reading routines after it put into the
    // same globals.
    add("lees algemene data", [&] {
        SetGlobals();
        GetSpreadData();
        ReadGlobalHydraulicData();
        ReadGlobalProjectRelatedData();
        subSpreadCaptions();
    });
    add("zet algemene data", [&] {
        SetFormGlobals();
        SetHelpContextIDs();
    });
    add("zet lijst laatst gebuikte alternatieven", [&] { shell::ReadMRUList(reset); });

    // The index moves on only where ++i stands. A plain continue, or reaching the end of the body
    // after Retry, runs the same step again.
    for (size_t i = 0; i < steps.size();) {
        label = TranslateStr(steps[i].label);
        const auto error = attemptStep(steps[i].body);
        if (!error) {
            ++i;
            continue;
        }
        forms::setMousePointer(savedPointer);
        const int32_t n = error->number();
        // An error numbered 0 ends the initialisation without a message here; Main still shows its
        // general one.
        if (n == 0) return false;
        // A missing printer does not stop the start. The empty name makes Main disable the report
        // functions and makes EndApplication leave the default printer alone.
        if (n == 484) {
            MsgBox(TranslateStr(QStringLiteral("Er kon geen (default) printer gevonden worden. De rapportage-functies zullen niet beschikbaar zijn.")),
                   forms::vbExclamation, shell::programTitle(), forms::App().HelpFile(), 3040);
            gstrPrinterDevice.clear();
            forms::setMousePointer(forms::vbHourglass);
            forms::DoEvents();
            ++i;
            continue;
        }
        if (n == dao::err::InvalidPath) {
            // A second invalid path ends the start, and so does the first one when the program was
            // started with the reset switch. This keeps the jump below from repeating endlessly.
            if (reset) {
                MsgBox(shell::LangFormat(TranslateStr(QStringLiteral("Fout bij het openen van een database (%1) in deel '%2' van InitApplication. Zorg dat de databases op de juiste plek staan.")),
                                         {error->description(), label}),
                       forms::vbCritical, shell::programTitle());
                return false;
            }
            forms::setMousePointer(forms::vbHourglass);
            // Setting reset makes the path step ask although a name is stored. The later steps see
            // it as well, so colours, columns, graph and the recently-used list also get their
            // reset values in this run.
            reset = true;
            i = altStep;
            continue;
        }
        if (n == 3031) {
            MsgBox(TranslateStr(QStringLiteral("Het door u opgegeven wachtwoord is ongeldig.")) + QStringLiteral("\r\n")
                       + TranslateStr(QStringLiteral("De Vlietkompas wordt beëindigd!")),
                   forms::vbCritical, shell::programTitle());
            forms::endProgram(0);
        }
        // In Visual Basic error 55 means that a file is already open. It is passed over without a
        // message and the next step runs.
        if (n == 55) {
            ++i;
            continue;
        }
        const int32_t answer = MsgBox(shell::LangFormat(TranslateStr(QStringLiteral("Fout %1 (%2) in deel '%3' van InitApplication.")),
                                                        {n, error->description(), label}),
                                      forms::vbAbortRetryIgnore | forms::vbCritical, shell::programTitle());
        if (answer == forms::vbAbort) return false;
        forms::setMousePointer(forms::vbHourglass);
        // Only Ignore on the opening step comes here. For other steps Ignore just moves on at the
        // end of the loop.
        if (answer == forms::vbIgnore && i == altOpenStep) {
            // An alternatives database that cannot be used (a damaged file)
            // is left as it is; the user names another one, or a new one
            // that is made here, or goes on without one.
            gdbAlternatives.reset();
            MsgBox(shell::LangFormat(TranslateStr(QStringLiteral("De alternatieven-database '%1' is onbruikbaar; het bestand blijft zoals het is. Geef hierna de naam van een andere of een nieuwe alternatieven-database, of kies Annuleren om zonder alternatieven-database verder te gaan.")),
                                     {altName}),
                   forms::vbExclamation, shell::programTitle());
            const std::optional<QString> other = forms::InputBoxOrCancel(
                TranslateStr(QStringLiteral("Geef a.u.b. de naam van de alternatieven-database:")), shell::programTitle(),
                shell::unusedAlternativesDatabase(altName));
            // Cancel and a blank answer both mean going on without a database. The index moves
            // past the opening step, gdbAlternatives stays empty and the log keeps the name that
            // failed.
            if (!other || other->trimmed().isEmpty()) {
                shell::LogLine(QStringLiteral("No alternatives database: '") + altName + QStringLiteral("' could not be opened"));
                ++i;
                continue;
            }
            const QString chosen = other->trimmed();
            // The creation gets its own attemptStep because it runs outside the step list; without
            // it an error would leave the whole loop. The value holds the error, so it is empty
            // when all went well.
            const auto made = attemptStep([&] {
                if (!QFileInfo::exists(chosen)) {
                    QDir().mkpath(QFileInfo(chosen).absolutePath());
                    CreateAlternativesDatabase(chosen);
                }
            });
            if (made) {
                MsgBox(shell::LangFormat(TranslateStr(QStringLiteral("Fout %1 (%2) in deel '%3' van InitApplication.")),
                                         {made->number(), made->description(), label}),
                       forms::vbCritical, shell::programTitle());
                // altName still holds the unusable file, so the opening fails again and the user
                // gets back to the same messages.
                continue; // the same choice again
            }
            // The opening step captured altName by reference, so running it again with the same
            // index opens the newly chosen file.
            altName = chosen;
            // Failing to store the name is only logged, because this run can go on with it. The
            // next start would then read the old name again.
            if (!RegSetString(HKEY_CURRENT_USER, gstrRegKey, QStringLiteral("UserDatabase"), altName))
                shell::LogLine(QStringLiteral("UserDatabase could not be stored: ") + altName);
            continue; // open the chosen one
        }
        if (answer == forms::vbIgnore) ++i;
    }

    MainWindow()->SyncMenus();
    result = true;
    forms::setMousePointer(savedPointer);
    return result;
}

// ---- the entry routine ----------------------------------------------------------------------------

void Main()
{
    const QString routine = QStringLiteral("Main");
    // Runs one piece of the start under the common error report and tells whether it succeeded.
    // Where Main ignores the result, a reported failure does not keep the following pieces from
    // running.
    auto step = [&](const std::function<void()>& f) { return shell::runReported(routine, f); };
    // While this is false, EndApplication leaves out hiding the main window and saving its
    // placement and columns, which matters when the start breaks off early.
    gblnMainLoaded = false;
    if (!step([] {
            InitThemedControls();
            QDir::setCurrent(forms::App().Path());
        }))
        return;
    CreateAllObjects();
    glngFirstRiverID = 99;
    auto& splash = shell::splashWindow();
    if (!step([&] {
            splash.Show();
            forms::DoEvents();
            splash.repaint();
            forms::DoEvents();
        }))
        return;

    // Stays false both when InitApplication returns false and when an error leaves it, so the two
    // cases share the ending below.
    bool ok = false;
    step([&] { ok = InitApplication(forms::App().Command()); });
    if (!ok) {
        MsgBox(TranslateStr(QStringLiteral("Fout bij initialiseren van de applicatie. De applicatie wordt beeindigd!")), forms::vbCritical,
               shell::programTitle());
        splash.Unload();
        // With false nothing is asked, so EndApplication is expected to end the program inside the
        // call; endProgram covers a return of false.
        if (!EndApplication(false)) forms::endProgram(0);
        return;
    }

    auto main = MainWindow();
    step([&] {
        shell::TranslateForm(main.get());
        shell::CheckTranslation(QStringLiteral("frmMain"));
    });
    step([&] { main->SetVisible(false); });
    step([&] {
        // An empty name is what the branch for error 484 in InitApplication leaves behind. File
        // items 12 to 17 and the report button are then disabled.
        if (gstrPrinterDevice.isEmpty()) {
            for (int i = 12; i <= 17; ++i) main->mnuFile(i)->setEnabled(false);
            main->cmdReport->setEnabled(false);
        }
    });
    // The entry is the distance from the first river's id: with a first id of 99 and current river
    // 101 it is entry 2.
    step([&] { main->selectRiverEntry(gintCurrentRiver - glngFirstRiverID); });
    // Cleared once more after the steps above, so that closing the program without further changes
    // does not bring up the question in EndApplication.
    gblnAltChanged = false;
    splash.setInitOver(true);
    step([&] {
        if (splash.ShowDisclaimer()) {
            // The splash window is already showing without being modal, so it is hidden before it
            // is shown again as a modal window. The main window appears only after the user has
            // closed it.
            splash.Hide();
            forms::setMousePointer(forms::vbDefault);
            splash.setInitOver(true);
            splash.SetStatus(TranslateStr(QStringLiteral("Klik op OK om het scherm te sluiten")));
            splash.Show(forms::vbModal);
        } else {
            splash.Unload();
        }
    });
    // The stored placement is given before the window is shown: a window
    // manager maps the window with the place, size and state it has then,
    // and one given afterwards showed it first where a fresh start puts it
    // and made it jump (or, maximised by then, kept the first-start place
    // as the one to return to).
    step([&] {
        if (main->keepWindowPositions()) RestoreWindowPosition(main.get(), RegSubKey(QStringLiteral("Windows")));
    });
    step([&] {
        main->Show();
        main->raise();
        main->activateWindow();
        // Pending events are handled first, so the chart and the window are repainted after the
        // showing has been processed.
        forms::DoEvents();
        main->objChart->Repaint();
        main->repaint();
    });
    step([&] { main->SetVisible(true); });
    step([&] {
        // The setting is stored as text. A missing value counts as "True", so the menu item is
        // checked on a first start. A text that CBool cannot read raises an error, which step()
        // reports.
        const QString disclaimer = RegGetString(HKEY_CURRENT_USER, RegSubKey(QStringLiteral("Windows")), QStringLiteral("Disclaimer"),
                                                QStringLiteral("True"));
        main->mnuOptions(71)->setChecked(vb::CBool(vb::Variant(disclaimer)));
    });
}
