// Commands of the menus, toolbar and report buttons, and the main window's
// handling of alternatives: new, open, save, save as and delete in the
// alternatives database, export and import of exchange files, the
// water-level and dike exports, and the media launchers.
//
// An alternative that is opened or imported is read whole and checked
// before anything of the current one changes; a failed read keeps the
// current alternative. Saves and deletes are single transactions.
#include "main/mainwindow/frmMain.h"
#include "main/media/frmClickMap.h"

#include "main/alternatives/AlternativeStore.h"
#include "main/alternatives/ExchangeFiles.h"
#include "main/chart/RiverChart.h"
#include "main/data/DataCommon.h"
#include "main/data/DataHooks.h"
#include "main/data/Records.h"
#include "main/data/ScenarioData.h"
#include "main/data/frmSelectAlt.h"
#include "main/dialogs/frmAbout.h"
#include "main/dialogs/frmEditGroup.h"
#include "main/dialogs/frmEffect.h"
#include "main/mainwindow/CommandLink.h"
#include "main/mainwindow/MainGlobals.h"
#include "main/media/MediaLaunchers.h"
#include "main/report/ShowReport.h"
#include "main/score/frmAltScore.h"
#include "main/shell/Globals.h"
#include "main/shell/Settings.h"
#include "main/shell/Shutdown.h"
#include "main/shell/Startup.h"
#include "main/shell/Text.h"
#include "main/shell/TraceLog.h"
#include "main/shell/Utilities.h"

#include "dao/Dao.h"
#include "forms/Application.h"
#include "forms/CommonDialogs.h"
#include "forms/Prompts.h"
#include "vb/DateTime.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStyle>

#include <functional>
#include <map>

using namespace alternatives;

// ---- links to windows of other parts ------------------------------------------------

namespace mainwindow {

namespace {
std::shared_ptr<CommandLink>& installedCommandLink()
{
    static std::shared_ptr<CommandLink> link;
    return link;
}
} // namespace

void CommandLink::ShowAltScore(int32_t reportType)
{
    if (shell::RequireAlternativesDatabase()) score::ShowScoreBuilder(reportType);
}

void CommandLink::setAltScoreListOkay(bool okay) { AltScoreWindow().setListOkay(okay); }
bool CommandLink::EditGroup(int16_t group)
{
    return shell::RequireAlternativesDatabase() && ShowGroupEditor(group);
}
void CommandLink::ShowAbout() { ::ShowAbout(); }

CommandLink& commandLink()
{
    static CommandLink none;
    return installedCommandLink() ? *installedCommandLink() : none;
}

void setCommandLink(std::shared_ptr<CommandLink> link) { installedCommandLink() = std::move(link); }

} // namespace mainwindow

namespace {

int32_t askAbortRetryIgnore(const QString& text)
{
    return forms::MsgBox(text, forms::vbAbortRetryIgnore | forms::vbCritical | forms::vbDefaultButton2, shell::programTitle());
}

// How a command's step ended under its handler.
enum class Outcome { Done, Ignored, Left };

// Runs one step of a command under its error handler: `message` makes the
// text of the Abort/Retry/Ignore box from the error. Retry runs the step
// again; Ignore gives up the step (the command goes on without it); Abort
// leaves the command and, when `abortCloses`, closes the main window (which
// leads into the program's shutdown).
Outcome runCommandStep(const std::function<QString(const vb::Error&)>& message, bool abortCloses,
                       const std::function<void()>& step)
{
    for (;;) {
        try {
            step();
            return Outcome::Done;
        } catch (const vb::Error& e) {
            const int32_t answer = askAbortRetryIgnore(message(e));
            if (answer == forms::vbRetry) continue;
            if (answer == forms::vbIgnore) return Outcome::Ignored;
            if (abortCloses) data::hooks().unloadMainWindow();
            return Outcome::Left;
        }
    }
}

// The message of a numbered error in a text with %1 (number) and %2 (description).
std::function<QString(const vb::Error&)> numbered(const QString& format)
{
    return [format](const vb::Error& e) { return shell::LangFormat(T(format), {e.number(), e.description()}); };
}

// The handlers of the alternatives database: a locked table has its own text.
std::function<QString(const vb::Error&)> databaseMessage(const QString& locked, const QString& other)
{
    return [locked, other](const vb::Error& e) {
        if (e.number() == dao::err::TableLocked) return shell::LangFormat(T(locked), {e.description()});
        return shell::LangFormat(T(other), {e.number(), e.description()});
    };
}

const QString kSaveError = QStringLiteral("Fout nummer %1 (%2) is opgetreden bij het bewaren van de inrichtingsalternatief gegevens in de database. Maak uw keuze.");
const QString kNewQuestion = QStringLiteral("Het huidige inrichtingsalternatief is veranderd. Weet u zeker dat u een nieuwe inrichtingsalternatief wilt starten?");
const QString kOpenQuestion = QStringLiteral("Het huidige inrichtingsalternatief is veranderd. Weet u zeker dat u een ander inrichtingsalternatief wilt openen?");

// Unsaved changes are only given up when the user says so, asked in the
// words of what he is about to do.
bool mayDropChanges(const QString& question = kNewQuestion)
{
    if (!gblnAltChanged) return true;
    return forms::MsgBox(T(question), forms::vbYesNo | forms::vbExclamation, shell::programTitle()) == forms::vbYes;
}

bool hasRivers() { return gudtRivers.isDimensioned() && gudtRivers.size() > 0; }
int32_t lastSingleRiver() { return hasRivers() ? gudtRivers(glngFirstRiverID).LastRiverID : glngFirstRiverID - 1; }

QStringList activeProjectCodes()
{
    QStringList codes;
    if (!noElements(gudtProjects))
        for (int32_t p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p)
            if (gudtProjects(p).State == kStateActive) codes << gudtProjects(p).Code;
    return codes;
}

std::vector<BranchTarget> branchTargets()
{
    std::vector<BranchTarget> targets;
    for (int32_t r = glngFirstRiverID; r <= lastSingleRiver(); ++r) targets.push_back({r, gudtRivers(r).TaskIndex});
    return targets;
}

// Every project inactive and released, the totals cleared.
void clearProjectStates()
{
    gdblTotalCost = 0.0;
    gdblZRVCost = 0.0;
    if (!noElements(gudtProjects))
        for (int32_t p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p) {
            gudtProjects(p).State = kStateInactive;
            gudtProjects(p).BlockCount = 0;
        }
}

// Switches the projects of a list on; a code no project has gets a message.
// Under the reference "ZRV" the partition computation sets the partition
// projects itself, without their costs; a stored alternative lists the one
// that was active, and switching it on here would add its cost to the
// totals the alternative had when it was stored. The computation that
// follows the open sets it again.
void activateCodes(const QStringList& codes)
{
    for (const QString& code : codes) {
        const int32_t p = noElements(gudtProjects) ? -1 : GetProjectIndex(code);
        if (p >= 0 && isPartitionProject(code) && gstrRefID == QLatin1String("ZRV"))
            shell::LogLine(QStringLiteral("   partition project '%1' left to the partition computation").arg(code));
        else if (p >= 0)
            MakeProjectActive(p);
        else
            forms::MsgBox(shell::LangFormat(T(QStringLiteral("Het alternatief bevat een project '%1' dat niet meer voorkomt in de huidige versie van de database of waarvan de code is veranderd. Kies zelf uit de huidige lijst projecten een vervangend project!")),
                                            {code}),
                          forms::vbExclamation, shell::programTitle());
    }
}

// Replaces a user's file in one step: written to a temporary file beside
// it and renamed over it, so a failure leaves the old file.
void replaceFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        vb::raise(vb::err::PathFileAccessError, QStringLiteral("frmMain"), QStringLiteral("%1: %2").arg(path, file.errorString()));
}

} // namespace

// ---- alternatives in the database -------------------------------------------------

void frmMain::NewAlternative()
{
    shell::LogLine(QStringLiteral("Routine NewAlternative()"));
    if (!mayDropChanges()) return;
    SetVisible(false);
    SetGlobals();
    ReadGlobalHydraulicData();
    ReadGlobalProjectRelatedData();
    for (int i = 0; i < cboRiver->count(); ++i)
        if (cboRiver->itemData(i).toInt() == gintCurrentRiver) {
            selectRiverEntry(i);
            break;
        }
    glngAltID = -1;
    // Groups that are on by default were switched on while the data were
    // read: that is the new alternative, not a change of it.
    gblnAltChanged = false;
    SetFormGlobals();
    SetCaption();
    SyncMenus();
    SetVisible(true);
}

void frmMain::OpenAlternative(int32_t altID)
{
    if (!shell::RequireAlternativesDatabase()) return;
    if (altID < 0) {
        frmSelectAlt& dialog = SelectAltWindow();
        dialog.setReference(gstrRefID);
        dialog.setReadOnly(true);
        dialog.setDatabase(gdbAlternatives);
        if (!dialog.Canceled()) dialog.Show(forms::vbModal);
        if (!dialog.Canceled()) altID = dialog.AltID();
        if (altID < 0) return;
    }
    if (!mayDropChanges(kOpenQuestion)) return;

    const auto message = [altID](const vb::Error& e) {
        return shell::LangFormat(T(QStringLiteral("Fout %1 (%2) in routine %3.")),
                                 {e.number(), e.description(), QStringLiteral("OpenAlternative(%1)").arg(altID)});
    };
    SetVisible(false);
    std::optional<StoredAlternative> stored;
    bool read = false;
    {
        forms::BusyPointer busy;
        read = runCommandStep(message, false, [&] { stored = readStoredAlternative(*gdbAlternatives, altID); }) == Outcome::Done;
    }
    if (read && !stored) {
        forms::MsgBox(shell::LangFormat(T(QStringLiteral("Kan inrichtingsalternatief %1 niet vinden. Waarschijnlijk is dit inrichtingsalternatief in de tussentijd gewist!")),
                                        {altID}),
                      forms::vbCritical, shell::programTitle());
        // Deleted elsewhere (another run of the program): the recently-used
        // list no longer offers it.
        RemoveFromMRUList(altID);
    }
    if (!stored) {
        SetVisible(true);
        return;
    }

    // A branch neither this reference nor its combinations know: the
    // alternative is not opened, whatever the answer, and the current one
    // stays.
    const int32_t branch = stored->riverID.value_or(0);
    if (stored->riverID) {
        const bool single = hasRivers() && branch >= gudtRivers.LBound() && branch <= gudtRivers.UBound();
        if (!single && !gcolCombinations.Exists(QStringLiteral("K%1").arg(branch))) {
            forms::MsgBox(T(QStringLiteral("Dit alternatief bevat een onbekende riviertak. Verdergaan?")), forms::vbOKCancel | forms::vbCritical,
                          shell::programTitle());
            SetVisible(true);
            return;
        }
    }
    const QString missing[3] = {
        QStringLiteral("Uw alternatieven database is waarschijnlijk nog van een Vlietkompas versie 1.01 en bevat geen informatie over de Korvelin ruimte en dijkoverhoogte!"),
        QStringLiteral("Uw alternatieven database is waarschijnlijk nog van een Vlietkompas versie 1.03 en bevat geen informatie over de tweede speelruimte!"),
        QStringLiteral("Uw alternatieven database is waarschijnlijk nog van een Vlietkompas versie 1.03 en bevat geen informatie over de derde speelruimte!"),
    };
    for (int i = 0; i < 3; ++i)
        if (!stored->fieldPresent[size_t(i)]) forms::MsgBox(T(missing[i]), forms::vbInformation, shell::programTitle());

    // From here on the read alternative becomes the current one.
    gstrAltName = stored->name;
    gstrAltDescription = stored->description;
    for (size_t i = 0; i < 3; ++i)
        if (stored->room[i]) gblnOptionFlags[i] = *stored->room[i];
    clearProjectStates();
    activateCodes(stored->projectCodes);
    for (int32_t r = glngFirstRiverID; r <= lastSingleRiver(); ++r) gudtRivers(r).TaskIndex = 0;
    for (const BranchTarget& t : stored->targets) {
        if (t.riverID < glngFirstRiverID || t.riverID > lastSingleRiver()) {
            shell::LogLine(QStringLiteral("OpenAlternative: target row of branch %1 skipped (not a branch of this reference)").arg(t.riverID));
            continue;
        }
        RiverRecord& river = gudtRivers(t.riverID);
        river.TaskIndex = t.target < river.TaskCount ? t.target : int16_t(0);
    }
    glngAltID = altID;
    ApplyLoadedAlternative(stored->dikeOver, static_cast<int16_t>(branch));
}

void frmMain::SaveAlternative(bool asNew, const QString& name, const QString& description, int32_t altID)
{
    if (name.isEmpty() && glngAltID < 0) {
        SaveAlternativeAs();
        return;
    }
    if (!shell::RequireAlternativesDatabase()) return;
    const QString trimmed = name.trimmed();
    if (asNew && trimmed.isEmpty()) {
        forms::MsgBox(T(QStringLiteral("U heeft geen naam opgegeven voor het inrichtingsalternatief. Dit is niet toegestaan.")),
                      forms::vbCritical, shell::programTitle());
        return;
    }
    AlternativeRows rows;
    rows.name = trimmed;
    rows.description = description.isEmpty() ? QStringLiteral(" ") : description;
    rows.riverID = gintCurrentRiver;
    rows.room = gblnOptionFlags;
    rows.dikeOver = useDikeOverheight();
    rows.activeCodes = activeProjectCodes();
    rows.targets = branchTargets();

    std::optional<int32_t> target;
    if (!asNew) {
        // The question names the alternative that is overwritten. Nee is its
        // default, as the delete question's: Enter, Enter in the save-as
        // window overwrote another stored alternative.
        const QString overwritten = name.isEmpty() ? gstrAltName : name;
        if (forms::MsgBox(shell::LangFormat(T(QStringLiteral("Weet u zeker dat u alternatief '%1' opnieuw wilt bewaren?")), {overwritten}),
                          forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2, shell::programTitle())
            != forms::vbYes)
            return;
        target = altID >= 0 ? altID : glngAltID;
    }
    const auto message = databaseMessage(QStringLiteral("Een tabel is in gebruik (%1). Maak uw keuze."), kSaveError);
    bool fieldsRead = false;
    std::array<bool, 4> present{};
    if (runCommandStep(message, true, [&] { present = optionFieldsPresent(*gdbAlternatives); }) == Outcome::Done) fieldsRead = true;
    if (!fieldsRead) return;
    if (!present[0])
        forms::MsgBox(T(QStringLiteral("Uw alternatieven database is waarschijnlijk nog van een Vlietkompas versie 1.01 en bevat geen informatie over de Korvelin ruimte en dijkoverhoogte! Overweeg om de database door de nieuwe versie te vervangen.")),
                      forms::vbInformation, shell::programTitle());

    int32_t stored = -1;
    // Ignore gives up the save: nothing of it is in the database.
    if (runCommandStep(message, true, [&] { stored = storeAlternative(*gdbAlternatives, target, rows); }) != Outcome::Done) return;

    if (asNew) {
        glngAltID = stored;
        gstrAltName = name;
        gstrAltDescription = rows.description;
        SetCaption();
        AddToMRUList(gstrAltName, glngAltID);
    } else {
        if (!name.isEmpty()) gstrAltName = name;
        glngAltID = stored;
        // The alternative saved over is the one in the window now, and the
        // one the user means to come back to, as after any save.
        AddToMRUList(gstrAltName, glngAltID);
    }
    gblnAltChanged = false;
    mainwindow::commandLink().setAltScoreListOkay(false);
    SetCaption();
}

void frmMain::SaveAlternativeAs()
{
    if (!shell::RequireAlternativesDatabase()) return;
    frmSelectAlt& dialog = SelectAltWindow();
    dialog.setReference(QStringLiteral("*"));
    dialog.setReadOnly(false);
    dialog.setDatabase(gdbAlternatives);
    dialog.setAltID(glngAltID);
    dialog.cboAlt->setEditText(gstrAltName);
    dialog.txtMemo->setPlainText(gstrAltDescription);
    dialog.txtRiver->setText(cboRiver->currentText());
    dialog.Show(forms::vbModal);
    if (dialog.Canceled()) return;
    const QString name = dialog.cboAlt->currentText();
    const QString description = dialog.txtMemo->toPlainText();
    std::optional<int32_t> existing;
    const auto message = databaseMessage(QStringLiteral("Een tabel is in gebruik (%1). Maak uw keuze."), kSaveError);
    if (runCommandStep(message, true, [&] { existing = findAlternativeByName(*gdbAlternatives, name); }) != Outcome::Done) return;
    if (existing)
        SaveAlternative(false, name, description, *existing);
    else
        SaveAlternative(true, name, description, -1);
}

void frmMain::DeleteAlternative()
{
    if (!shell::RequireAlternativesDatabase()) return;
    frmSelectAlt& dialog = SelectAltWindow();
    dialog.setReference(QStringLiteral("*"));
    dialog.setReadOnly(true);
    dialog.setDatabase(gdbAlternatives);
    dialog.setCaption(T(QStringLiteral("Selecteer te verwijderen inrichtingsalternatief")));
    if (!dialog.Canceled()) dialog.Show(forms::vbModal);
    if (dialog.Canceled()) return;
    const int32_t k = dialog.AltID();
    if (k == glngAltID) {
        forms::MsgBox(QStringLiteral("U mag het in gebruik zijnde inrichtingsalternatief niet verwijderen!"), forms::vbExclamation,
                      shell::programTitle());
        return;
    }
    if (k < 0) return;
    // The window opens with the first alternative selected, so OK, or a
    // stray Del and Enter, would otherwise delete one nobody chose: the
    // user confirms the name, and Enter keeps it.
    const QString name = dialog.cboAlt->itemText(dialog.cboAlt->findData(k));
    if (forms::MsgBox(shell::LangFormat(T(QStringLiteral("Weet u zeker dat u alternatief '%1' wilt verwijderen?")), {name}),
                      forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2, shell::programTitle())
        != forms::vbYes)
        return;
    const auto message = databaseMessage(
        QStringLiteral("De tabel is in gebruik (%1). Maak uw keuze."),
        QStringLiteral("Fout nummer %1 (%2) is opgetreden bij het verwijderen van de inrichtingsalternatief gegevens uit de database. Maak uw keuze."));
    if (runCommandStep(message, false, [&] { deleteStoredAlternative(*gdbAlternatives, k); }) == Outcome::Done) {
        mainwindow::commandLink().setAltScoreListOkay(false);
        // A deleted alternative leaves the recently-used list, which would
        // otherwise offer what can no longer be opened.
        RemoveFromMRUList(k);
    }
}

// ---- exchange files ---------------------------------------------------------------------

void frmMain::WriteAlternativeToFile(const QString& path)
{
    ExchangeFile f;
    f.branchName = cboRiver->currentText();
    f.lastRiverID = lastSingleRiver();
    f.targets = branchTargets();
    f.room = gblnOptionFlags;
    f.dikeOver = useDikeOverheight();
    f.codes = activeProjectCodes();
    // Every text is checked before the file is made.
    replaceFile(path, writeExchangeFile(f));
}

std::optional<QString> frmMain::askFile(const QString& title, const QString& filter, const QString& ext, bool save)
{
    forms::FileDialogRequest r;
    r.title = T(title);
    r.filter = T(filter);
    r.defaultExt = ext;
    r.initDir = forms::proposedFolderFor(QStringLiteral("alternatives"));
    if (save) r.fileName = gstrAltName;
    r.mustExist = !save;
    r.overwritePrompt = save;
    auto name = save ? forms::ShowSave(r) : forms::ShowOpen(r);
    if (name) forms::rememberChosenFile(QStringLiteral("alternatives"), *name);
    return name;
}

void frmMain::ExportAlternative()
{
    const auto name = askFile(QStringLiteral("Exporteer inrichtingsalternatief"),
                              QStringLiteral("Geëxporteerde inrichtingsalternatieven (*.rvr)|*.rvr|Alle bestanden (*.*)|*.*"),
                              QStringLiteral("rvr"), true);
    if (!name || name->isEmpty()) return;
    runCommandStep(numbered(QStringLiteral("Fout nummer %1 (%2) is opgetreden bij het exporteren van het inrichtingsalternatief. Maak uw keuze.")),
                   true, [&] { WriteAlternativeToFile(*name); });
}

void frmMain::ImportAlternative(bool asNew)
{
    const auto name = askFile(QStringLiteral("Importeer inrichtingsalternatief"),
                              QStringLiteral("Geëxporteerde alternatieven (*.rvr)|*.rvr|Alle bestanden (*.*)|*.*"),
                              QStringLiteral("rvr"), false);
    if (!name || name->isEmpty() || (asNew && !mayDropChanges())) {
        SyncMenus();
        return;
    }
    SetVisible(false);

    // The whole file is read and checked first; a refused file changes nothing.
    std::optional<ExchangeFile> file;
    const auto message = numbered(QStringLiteral("Fout nummer %1 (%2) is opgetreden bij het importeren van het inrichtingsalternatief. Maak uw keuze."));
    runCommandStep(message, true, [&] {
        QFile in(*name);
        if (!in.open(QIODevice::ReadOnly))
            vb::raise(vb::err::FileNotFound, QStringLiteral("ImportAlternative"), QStringLiteral("%1: %2").arg(*name, in.errorString()));
        try {
            file = readExchangeFile(in.readAll(), glngFirstRiverID, lastSingleRiver());
        } catch (const BranchCountMismatch&) {
            forms::MsgBox(T(QStringLiteral("Fout bij import: aantal riviertakken komt niet overeen!")), forms::vbCritical, shell::programTitle());
        } catch (const vb::Error& e) {
            // The message names the file it is about, as when it cannot be opened.
            vb::raise(e.number(), e.source(), QStringLiteral("%1: %2").arg(*name, e.description()));
        }
    });
    if (!file) {
        SetVisible(true);
        SyncMenus();
        return;
    }
    if (file->version == ExchangeVersion::V101)
        forms::MsgBox(shell::LangFormat(T(QStringLiteral("Het bestand '%1'is waarschijnlijk nog van een Vlietkompas versie 1.01 en bevat geen informatie over de Korvelin ruimte en dijkoverhoogte!")),
                                        {*name}),
                      forms::vbInformation, shell::programTitle());

    if (asNew) {
        for (int32_t r = glngFirstRiverID; r <= lastSingleRiver(); ++r) gudtRivers(r).TaskIndex = -1;
        clearProjectStates();
        gblnAltChanged = false;
    }
    gstrAltName = alternativeNameFromFile(*name);
    glngAltID = -1;
    gstrAltDescription.clear();

    int32_t found = -1;
    for (const BranchTarget& t : file->targets) {
        RiverRecord& river = gudtRivers(t.riverID);
        if (river.TaskIndex < 0) river.TaskIndex = t.target < river.TaskCount ? t.target : int16_t(0);
    }
    for (int32_t b = glngFirstRiverID; b <= lastSingleRiver(); ++b)
        if (gudtRivers(b).Name == file->branchName) found = b;
    switch (file->version) {
    case ExchangeVersion::V101:
        gblnOptionFlags[1] = gblnOptionFlags[2] = false;
        break;
    case ExchangeVersion::V103:
        gblnOptionFlags = {file->room[0], false, false};
        break;
    case ExchangeVersion::V105: gblnOptionFlags = file->room; break;
    }
    activateCodes(file->codes);
    if (found < 0)
        for (int i = 1; i <= gcolCombinations.Count(); ++i) {
            QStringList parts;
            SplitQuoted(gcolCombinations.Item(i), QStringLiteral(","), true, parts);
            if (parts.size() > 1 && parts[1] == file->branchName) found = parts[0].mid(1).toInt();
        }
    ApplyLoadedAlternative(file->dikeOver, static_cast<int16_t>(found));
    // An addition joins the file's measures to the alternative on screen,
    // with whatever was changed in it: that whole is stored nowhere yet, so
    // closing or starting anew asks before it is dropped.
    if (!asNew) gblnAltChanged = true;
    SyncMenus();
}

void frmMain::WriteLevelsToFile(const QString& path)
{
    const auto message = [](const vb::Error& e) {
        return shell::LangFormat(T(QStringLiteral("Fout nummer %1 (%2) is opgetreden bij het schrijven van waterstanden. Maak uw keuze.")),
                                 {e.number(), e.description()});
    };
    LevelsFile levels;
    levels.altName = gstrAltName;
    levels.version = shell::versionText(forms::App().Major(), forms::App().Minor(), forms::App().Revision());
    levels.databaseDate = vb::toDateTime(gdatDatabase);
    levels.exportTime = vb::toDateTime(vb::Now());
    if (runCommandStep(message, true, [] { SplitTask(0); }) == Outcome::Left) return;
    for (int32_t b = glngFirstRiverID; b <= lastSingleRiver(); ++b) {
        LevelBlock block;
        const Outcome outcome = runCommandStep(message, true, [&] {
            block = {};
            const RiverRecord& river = gudtRivers(b);
            block.name = river.Name;
            block.taskIndex = river.TaskIndex;
            const int16_t t = river.TaskIndex;
            // A branch without a chosen target has no target and nothing to
            // compute: its rows give the kilometres only.
            const bool target = t >= 0 && !noElements(gudtTaskData) && b <= gudtTaskData.UBound()
                                && t <= gudtTaskData(b).LastTaskIndex && t <= gudtTasks(b).LastTaskIndex;
            if (target) {
                block.targetDescription = gudtTasks(b).Description(t);
                ComputeRiverDataResults(t, static_cast<int16_t>(b));
            }
            if (noElements(gudtRiverData) || b > gudtRiverData.UBound()) return;
            const RiverDataRecord& data = gudtRiverData(b);
            for (int k = 0; k <= data.LastIndex; ++k) {
                LevelRow row;
                row.km = data.RivKm(k);
                if (target) {
                    row.result = data.ResultingTask(k);
                    float value = gudtTaskData(b).Task(t).Values(k);
                    for (size_t m = 0; m < 3; ++m)
                        if (gblnOptionFlags[m]) value -= data.Korvelin[m](k);
                    row.target = value;
                }
                block.rows.push_back(row);
            }
        });
        if (outcome == Outcome::Left) return;
        levels.blocks.push_back(std::move(block));
    }
    runCommandStep(message, true, [&] { replaceFile(path, writeLevelsFile(levels)); });
}

void frmMain::ExportWaterLevels()
{
    const auto name = askFile(QStringLiteral("Exporteer waterstanden"),
                              QStringLiteral("Geëxporteerde waterstanden (*.brs)|*.brs|Alle bestanden (*.*)|*.*"),
                              QStringLiteral("brs"), true);
    if (!name || name->isEmpty()) return;
    runCommandStep(numbered(QStringLiteral("Fout nummer %1 (%2) is opgetreden bij het exporteren van waterstanden. Maak uw keuze.")), true,
                   [&] { WriteLevelsToFile(*name); });
}

void frmMain::ExportDikeInfo()
{
    const auto name = askFile(QStringLiteral("Exporteer dijkinformatie"),
                              QStringLiteral("Geëxporteerde dijkinformatie (*.dww)|*.dww|Alle bestanden (*.*)|*.*"),
                              QStringLiteral("dww"), true);
    if (!name || name->isEmpty()) return;
    runCommandStep(numbered(QStringLiteral("Fout nummer %1 (%2) is opgetreden bij het exporteren van dijkinformatie. Maak uw keuze.")),
                   true, [&] { WriteDikeInfo(*name); });
}

// ---- media ------------------------------------------------------------------------------

void frmMain::ShowAerialPhoto(const QString& code) { media::ShowAerialPhoto(code); }
void frmMain::ShowVisualisation(const QString& code) { media::ShowVisualisation(code); }
void frmMain::ShowLandscapes(const QString& code) { media::ShowLandscapes(code); }

// ---- report ----------------------------------------------------------------------------

void frmMain::ShowReport(int16_t kind, bool viewer, int32_t id) { report::ShowReport(kind, viewer, id); }

void frmMain::cmdReport_Click()
{
    EffectWindow().setAction(1);
    EffectWindow().Show(forms::vbModal);
}

void frmMain::cmdScoreCard_Click()
{
    EffectWindow().setAction(2);
    EffectWindow().Show(forms::vbModal);
}

// ---- menus ------------------------------------------------------------------------------

// The file menu's handler: every error of its commands is answered here;
// Abort leaves, Retry runs the command again, Ignore goes on.
void frmMain::mnuFile_Click(int index)
{
    const auto message = [](const vb::Error& e) {
        return shell::LangFormat(T(QStringLiteral("Fout %1 (%2) in routine %3.")), {e.number(), e.description(), QStringLiteral("mnuFile_Click()")});
    };
    runCommandStep(message, false, [&] { fileMenuCommand(index); });
}

void frmMain::FileCommand(int index)
{
    static const std::map<int, const char*> traces = {
        {6, "Menu Bestand / Exporteer alternatief gekozen"},
        {7, "Menu Bestand / Importeer als nieuw alternatief gekozen"},
        {8, "Menu Bestand / Importeer als toevoeging gekozen"},
        {9, "Menu Bestand / Exporteer waterstanden gekozen"},
        {10, "Menu Bestand / Exporteer dijkinformatie"},
    };
    if (auto t = traces.find(index); t != traces.end()) shell::LogLine(QString::fromUtf8(t->second));
    switch (index) {
    case 6: ExportAlternative(); break;
    case 7: ImportAlternative(true); break;
    case 8: ImportAlternative(false); break;
    case 9: ExportWaterLevels(); break;
    case 10: ExportDikeInfo(); break;
    case 12: PrinterSetup(); break;
    case 13: EffectWindow().Show(forms::vbModal); break;
    case 14:
    case 15:
    case 16: break;
    case 17: PrintGraph(); break;
    case 18: SaveGraph(); break;
    default:
        forms::MsgBox(QStringLiteral("File menu %1: '%2'").arg(index).arg(mnuFile.exists(index) ? mnuFile(index)->text() : QString()),
                      forms::vbOKOnly);
    }
}

void frmMain::PrinterSetup()
{
    // The printer and paper for later printing, without page-number or
    // selection choices; cancelling and any failure end the routine silently.
    try {
        forms::ShowPrinter(T(QStringLiteral("Printer setup")));
    } catch (const vb::Error&) {
    }
}

void frmMain::OptionsCommand(int index)
{
    switch (index) {
    // The dike over-height and room options are stored with the
    // alternative: switching one is a change of it.
    case 2:
        gblnAltChanged = true;
        RePlotDikeOverheight(gintCurrentRiver);
        break;
    case 3:
    case 4: {
        const size_t room = index == 3 ? 0 : 2;
        gblnOptionFlags[room] = !gblnOptionFlags[room];
        mnuOptions(index)->setChecked(gblnOptionFlags[room]);
        gblnAltChanged = true;
        forms::BusyPointer busy;
        RePlotMaasOverheight(gintCurrentRiver);
        RePlotTasks(gintCurrentRiver);
        RecalcAlt(gintCurrentRiver);
        break;
    }
    case 47: ClearRecentList(); break;
    case 71:
        if (!RegSetString(HKEY_CURRENT_USER, RegSubKey(QStringLiteral("Windows")), QStringLiteral("Disclaimer"),
                          mnuOptions(71)->isChecked() ? QStringLiteral("True") : QStringLiteral("False")))
            forms::MsgBox(T(QStringLiteral("Fout bij schrijven tonen of niet tonen disclaimer.")), forms::vbCritical, shell::programTitle());
        break;
    default:
        if (index >= 54 && index <= 63) {
            EditGroup(index - 53);
            break;
        }
        forms::MsgBox(QStringLiteral("Onbekend opties menu. Keus: %1").arg(index), forms::vbCritical);
    }
}

void frmMain::ClearRecentList()
{
    mnuFile(20)->setVisible(false);
    for (int i = 0; i < kMRUSlots; ++i) {
        gstrMRUNames[size_t(i)].clear();
        glngMRUIDs[size_t(i)] = -1;
        RegDeleteValue(HKEY_CURRENT_USER, RegSubKey(QStringLiteral("MRU Names")), QString::number(i));
        RegDeleteValue(HKEY_CURRENT_USER, RegSubKey(QStringLiteral("MRU IDs")), QString::number(i));
        mnuFile(21 + i)->setVisible(false);
    }
}

// An edited list is read in again, which switches on the measures of a group
// that is always on: the alternative is computed anew, as after the group's
// "aan" item. A measure taken out of the list stays as the user had it; it
// and every measure taken in are drawn anew, for a group whose measures
// have a colour of their own.
void frmMain::EditGroup(int group)
{
    const auto codesOf = [group] {
        QStringList codes;
        if (const auto& list = gudtGroups[size_t(group)].ProjectCodes)
            for (int i = 1; i <= list->Count(); ++i) codes << list->Item(i);
        return codes;
    };
    const QStringList before = codesOf();
    if (!mainwindow::commandLink().EditGroup(static_cast<int16_t>(group))) return;
    forms::BusyPointer busy;
    const QStringList after = codesOf();
    for (const QString& code : after)
        if (const int32_t p = GetProjectIndex(code); p >= 0) ::UpdateRetentionFactors(p);
    for (const QStringList* list : {&before, &after})
        for (const QString& code : *list)
            if (before.contains(code) != after.contains(code)) {
                const int32_t p = GetProjectIndex(code);
                if (p < 0) continue;
                UpdateVisualStateSpreadSheet(p);
                UpdateVisualStateChart(p);
            }
    RecalcAlt(gintCurrentRiver);
    SyncMenus();
}

void frmMain::ClickMapCommand()
{
    // Loaded on the first request, shown again (not reloaded) after that.
    ClickMapWindow().Show();
}

void frmMain::HelpCommand(int index)
{
    switch (index) {
    case 0: ShowHelpContents(this); break;
    case 1: ShowHelpSearch(this); break;
    case 9: mainwindow::commandLink().ShowAbout(); break;
    default: forms::MsgBox(QStringLiteral("Onbekend menu item %1").arg(index), forms::vbCritical, shell::programTitle());
    }
}

// ---- toolbar ----------------------------------------------------------------------------

void frmMain::buildToolbar()
{
    struct Design {
        const char* key;
        const char* theme;           // icon of the desktop theme
        QStyle::StandardPixmap style; // Qt's own when the theme has none
        const char* tip;
        bool separatorAfter;
    };
    static const Design design[] = {
        {"new", "document-new", QStyle::SP_FileIcon, "Start een nieuw alternatief", false},
        {"open", "document-open", QStyle::SP_DialogOpenButton, "Open een bestaand alternatief", false},
        {"save", "document-save", QStyle::SP_DialogSaveButton, "Sla het huidige alternatief op", true},
        {"import", "folder-download", QStyle::SP_ArrowDown, "Importeer het alternatief", false},
        {"export", "document-send", QStyle::SP_ArrowUp, "Exporteer het alternatief", true},
        {"preview", "document-print-preview", QStyle::SP_FileDialogContentsView, "Toon hoe de afdruk er uit zal zien", false},
        {"print", "document-print", QStyle::SP_DialogApplyButton, "Druk het huidige alternatief af (gehele gebied)", true},
        {"score", "x-office-spreadsheet", QStyle::SP_FileDialogDetailedView, "Toon de scoretabel", false},
        {"map", "emblem-web", QStyle::SP_DriveNetIcon, "Toon de klikbare kaart", true},
        {"help", "help-browser", QStyle::SP_DialogHelpButton, "Toon het helpbestand", false},
        {"exit", "application-exit", QStyle::SP_DialogCloseButton, "Sluit het programma af", false},
    };
    // The desktop's theme, else the standard theme of the Debian desktop
    // (searched in the XDG data folders, which the off-screen platform
    // leaves out), else Qt's own pictures.
    const QString probe = QStringLiteral("document-open");
    if (!QIcon::hasThemeIcon(probe)) {
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& p : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                          QStandardPaths::LocateDirectory))
            if (!paths.contains(p)) paths << p;
        QIcon::setThemeSearchPaths(paths);
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        if (!QIcon::hasThemeIcon(probe)) QIcon::setThemeName(QStringLiteral("Adwaita"));
    }
    tbrCommands = new forms::Toolbar(client);
    tbrCommands->setObjectName(QStringLiteral("tbrCommands"));
    tbrCommands->setIconSize(QSize(24, 24));
    imlCommands.Clear();
    for (const Design& d : design) {
        const QString key = QString::fromLatin1(d.key);
        imlCommands.Add(key, QIcon::fromTheme(QString::fromLatin1(d.theme), style()->standardIcon(d.style)));
    }
    tbrCommands->setImageList(&imlCommands);
    int image = 0;
    for (const Design& d : design) {
        const QString key = QString::fromLatin1(d.key);
        forms::ToolbarButton& b = tbrCommands->addButton(key, QString(), ++image, QString::fromUtf8(d.tip));
        b.action()->setText(QString::fromUtf8(d.tip));
        b.action()->setObjectName(QStringLiteral("tbrCommands_") + key);
        if (d.separatorAfter) tbrCommands->addButton(QString(), QString(), 0, QString(), forms::tbrSeparator);
    }
    tbrCommands->ButtonClick.connect([this](forms::ToolbarButton& b) { tbrCommands_ButtonClick(b); });
    connect(cmdReport, &QPushButton::clicked, this, [this] { forms::runGuarded(QStringLiteral("cmdReport_Click"), [&] { cmdReport_Click(); }); });
    connect(cmdScoreCard, &QPushButton::clicked, this,
            [this] { forms::runGuarded(QStringLiteral("cmdScoreCard_Click"), [&] { cmdScoreCard_Click(); }); });
}

QAction* frmMain::toolbarButton(const QString& key) const
{
    for (int i = 1; i <= tbrCommands->ButtonCount(); ++i)
        if (tbrCommands->Buttons(i).Key().compare(key, Qt::CaseInsensitive) == 0) return tbrCommands->Buttons(i).action();
    return nullptr;
}

void frmMain::tbrCommands_ButtonClick(forms::ToolbarButton& button)
{
    shell::LogLine(QStringLiteral("Toolbar / ") + button.Key());
    const QString k = button.Key().toUpper();
    if (k == QLatin1String("EXIT")) mnuFile_Click(29);
    else if (k == QLatin1String("EXPORT")) mnuFile_Click(6);
    else if (k == QLatin1String("HELP")) ShowHelpSearch(this);
    else if (k == QLatin1String("IMPORT")) mnuFile_Click(7);
    else if (k == QLatin1String("MAP")) ShowClickMap();
    else if (k == QLatin1String("NEW")) mnuFile_Click(0);
    else if (k == QLatin1String("OPEN")) mnuFile_Click(1);
    else if (k == QLatin1String("PREVIEW")) mnuFile_Click(13);
    else if (k == QLatin1String("PRINT")) ShowReport(1, false, -1);
    else if (k == QLatin1String("SAVE")) SaveAlternative(false, QString(), QString(), -1);
    else if (k == QLatin1String("SCORE")) mainwindow::commandLink().ShowAltScore(1);
    else forms::MsgBox(QStringLiteral("Button menu %1: %2").arg(button.Index()).arg(button.Key()), forms::vbOKOnly);
}
