// The on/off groups: their table in the alternatives database (created or
// repaired at start-up) and the reader of one group.
#include "main/data/DataCommon.h"
#include "main/data/ScenarioData.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/Shutdown.h"
#include "main/shell/Utilities.h"

#include "dao/Dao.h"
#include "forms/Prompts.h"
#include "vb/Conversion.h"

#include <QFileInfo>

using namespace data;
using vb::Variant;

namespace {

// Keeps the on/off group table of the alternatives database in step with the reference database
// and loads single groups into gudtGroups. CheckAndCreateOnOff builds the table where needed and
// replaces its rows when the row counts differ. ReadOnOffGroup reads one row, turns its project
// codes into members and may activate those projects. It prefers the alternatives database, so the
// table must be in order there before a group is read. CreateAlternativesDatabase makes a new file
// without the group table, which CheckAndCreateOnOff can then add.
const QString kTable = QStringLiteral("OnOffGroups");
// The columns copied from the reference rows. They repeat the field names in groupTableDef, so a
// column added only there would stay unfilled.
const char* const kColumns[] = {"ID", "GroupName", "ProjectList", "DefaultOn", "SeparateEffects", "SeparateColour"};

// ID is indexed without being unique, so two rows can carry the same group number; ReadOnOffGroup
// then takes the one with the lowest rowid.
dao::TableDef groupTableDef()
{
    dao::TableDef def;
    def.Name = kTable;
    def.Fields = {{QStringLiteral("ID"), dao::dbLong},
                  {QStringLiteral("GroupName"), dao::dbText, 30},
                  {QStringLiteral("ProjectList"), dao::dbMemo},
                  {QStringLiteral("DefaultOn"), dao::dbBoolean},
                  {QStringLiteral("SeparateEffects"), dao::dbBoolean},
                  {QStringLiteral("SeparateColour"), dao::dbBoolean}};
    // An ordinary index: neither primary nor unique.
    def.Indexes = {{QStringLiteral("PrimaryKey"), {QStringLiteral("ID")}, false, false}};
    return def;
}

} // namespace

// Exact match, case included. ReadOnOffGroup and readConflicts both skip these codes, so adding
// one here removes that project from the groups and from the conflict lists.
bool isPartitionProject(const QString& code)
{
    return code == QLatin1String("SCHOT_PK_NL") || code == QLatin1String("SCHOT_PK_IJ") ||
           code == QLatin1String("SCHOT_WL_IJ");
}

// Needs both databases open. Only the row counts are compared, so groups with changed contents are
// kept as long as their number equals that of the reference.
void CheckAndCreateOnOff()
{
    const QString routine = QStringLiteral("CheckAndCreateOnOff");
    traceLine(QStringLiteral("Routine CheckAndCreateOnOff()"));
    // A missing item (a column the reference table lacks) is passed over;
    // anything else is the user's choice, and Abort ends the program.
    const ErrorPolicy policy = [&](const vb::Error& e) {
        if (e.number() == dao::err::ItemNotFound) return OnError::Ignore;
        switch (ReportError(e, routine)) {
        case forms::vbRetry: return OnError::Retry;
        case forms::vbIgnore: return OnError::Ignore;
        default:
            EndApplication(false);
            return OnError::Leave;
        }
    };
    auto step = [&](const std::function<void()>& f) { return runStep(policy, f); };
    // Remembers that the user was already told about the new table, so that filling it does not
    // bring up a second message.
    bool created = false;
    try {
        bool rebuild = false;
        step([&] { rebuild = !gdbAlternatives->TableExists(kTable); });
        if (!rebuild) {
            // A table from before the colour flag existed is rebuilt.
            const bool found = ignoringErrors([&] {
                // The error raised for an absent column makes ignoringErrors return false. A
                // definition that cannot be read at all takes the same path, and both lead to a
                // rebuild.
                if (gdbAlternatives->GetTableDef(kTable).OrdinalPosition(QStringLiteral("SeparateColour")) < 0)
                    vb::raise(dao::err::ItemNotFound);
            });
            rebuild = !found;
        }
        if (rebuild) {
            created = true;
            message(tr(QStringLiteral("Uw alternatieven database bevatte nog geen groepen definitie. Deze wordt nu "
                                      "aangemaakt.")),
                    forms::vbInformation);
            // This may fail because there is no table yet, which does not matter. An outdated
            // table has to go before the new definition can be appended under the same name.
            ignoringErrors([&] { gdbAlternatives->DeleteTableDef(kTable); });
            step([&] { gdbAlternatives->AppendTableDef(groupTableDef()); });
        }

        dao::RecordsetPtr reference;
        dao::RecordsetPtr alternatives;
        step([&] {
            reference = gdbReference->OpenRecordset(QStringLiteral("SELECT * FROM \"OnOffGroups\" ORDER BY rowid"),
                                                    dao::dbOpenSnapshot);
        });
        step([&] { alternatives = gdbAlternatives->OpenRecordset(kTable, dao::dbOpenDynaset); });
        // A new table has 0 rows, so it is filled here once the reference has at least one. A
        // recordset is null when opening it failed and the error was ignored; nothing is replaced
        // then.
        if (reference && alternatives && reference->RecordCount() != alternatives->RecordCount()) {
            if (!created)
                message(tr(QStringLiteral("Uw alternatieven database bevatte een afwijkend aantal groepen definities. "
                                          "De definities worden vervangen.")),
                        forms::vbInformation);
            // Replace the rows as one change. Every statement goes to the
            // handler; a row that cannot be added is left out.
            bool inTransaction = false;
            // The flag is set only after BeginTrans has succeeded. If it failed and the user chose
            // Ignore, the rows are replaced without a transaction, and neither commit nor rollback
            // is attempted.
            step([&] {
                gdbAlternatives->BeginTrans();
                inTransaction = true;
            });
            try {
                if (alternatives->RecordCount() > 0) {
                    alternatives->MoveFirst();
                    while (!alternatives->IsEOF()) {
                        step([&] { alternatives->Delete(); });
                        // Moves on even when the Delete was ignored, so a row that cannot be
                        // deleted does not keep the loop going.
                        alternatives->MoveNext();
                    }
                }
                if (reference->RecordCount() > 0) reference->MoveFirst();
                while (!reference->IsEOF()) {
                    // Without a new record there is nothing to fill or update, so a failed AddNew
                    // goes straight to the next reference row.
                    if (step([&] { alternatives->AddNew(); })) {
                        for (const char* column : kColumns) {
                            const QString name = QString::fromLatin1(column);
                            // One step per column: a column the reference lacks costs that value
                            // only, not the row.
                            step([&] { alternatives->setValue(name, reference->Value(name)); });
                        }
                        step([&] { alternatives->Update(); });
                    }
                    reference->MoveNext();
                }
                if (inTransaction) step([&] { gdbAlternatives->CommitTrans(); });
            } catch (...) {
                // Leaving halfway, for instance by Abort, brings back the old rows. The exception
                // goes on to the outer handler, which ends the routine.
                if (inTransaction && gdbAlternatives->InTransaction()) gdbAlternatives->Rollback();
                throw;
            }
        }
    } catch (const LeaveRoutine&) {
        return;
    }
    traceLine(QStringLiteral("   OnOffGroups created in ") + gdbAlternatives->Name());
    traceLine(QStringLiteral("End of routine CheckAndCreateOnOff()"));
}

// Loads group n, counted from 1, into gudtGroups. The projects must have been read before, because
// codes are resolved to project indexes. Without a row for n the record keeps its earlier
// contents.
void ReadOnOffGroup(int16_t n)
{
    if (n < 1 || n > kGroupCount) {
        message(tr(QStringLiteral("Ongeldig groepsnummer %1 !"), {Variant(n)}), forms::vbCritical);
        EndApplication(false);
        return;
    }
    // Without an alternatives database (the user went on without one) the
    // groups are those the reference database defines.
    const auto& groups = gdbAlternatives ? gdbAlternatives : gdbReference;
    if (!groups) vb::raise(vb::err::ObjectVariableNotSet, QStringLiteral("ReadOnOffGroup"));
    auto rs = groups->OpenRecordset(QStringLiteral("SELECT * FROM \"OnOffGroups\" WHERE \"ID\" = ? ORDER BY rowid"),
                                    dao::dbOpenSnapshot, {Variant(n)});
    if (rs->IsEOF()) return;
    QStringList codes;
    SplitQuoted(rs->Value(QStringLiteral("ProjectList")).toString(), QStringLiteral(","), true, codes);
    GroupRecord& g = gudtGroups[static_cast<size_t>(n)];
    g.GroupName = rs->Value(QStringLiteral("GroupName")).toString();
    g.DefaultOn = rs->Value(QStringLiteral("DefaultOn")).toBoolean();
    g.SeparateEffects = rs->Value(QStringLiteral("SeparateEffects")).toBoolean();
    // Set before the guarded read, so that false remains when the column is absent or Null.
    g.SeparateColour = false;
    ignoringErrors([&] {
        const Variant v = rs->Value(QStringLiteral("SeparateColour"));
        if (!v.isNull()) g.SeparateColour = v.toBoolean();
    });
    g.ProjectCodes = std::make_shared<vb::Collection<QString>>();
    bool hasMember = false;
    for (const QString& code : codes) {
        const int32_t index = GetProjectIndex(code);
        if (index >= 0 && isPartitionProject(code)) {
            // The computation sets these projects itself; a group must not.
            traceLine(QStringLiteral("   ReadOnOffGroup: partition project '") + code + QStringLiteral("' skipped"));
            continue;
        }
        if (index >= 0) {
            // Stored under its own code as key, so that a member can be found by code.
            g.ProjectCodes->Add(code, code);
            hasMember = true;
            // Reading a group that is on by default also changes the state of its projects.
            if (g.DefaultOn) MakeProjectActive(index);
        } else {
            // An unknown code is reported and left out; the remaining codes are still handled.
            message(tr(QStringLiteral("Projectgroep '%1' bevat een onbekend project '%2'"), {g.GroupName, code}),
                    forms::vbExclamation);
        }
    }
    // A group without accepted members holds a null pointer, not an empty collection, so
    // ProjectCodes must be tested before use.
    if (!hasMember) g.ProjectCodes.reset();
}

// Creates the file with its three tables and returns it open. An existing path raises an error
// before the database is opened, so earlier alternatives are not touched.
std::shared_ptr<dao::Database> CreateAlternativesDatabase(const QString& path)
{
    if (QFileInfo::exists(path))
        vb::raise(vb::err::FileAlreadyExists, QStringLiteral("CreateAlternativesDatabase"));
    auto db = dao::Database::OpenDatabase(path, {.create = true});
    // One transaction, so the tables are committed together. AUTOINCREMENT keeps SQLite from
    // reusing the AltID of a deleted alternative, so rows left behind in the other tables cannot
    // attach to a new one.
    db->ExecuteScript(QStringLiteral(
        "BEGIN;"
        "CREATE TABLE \"Alternatieven\"(\"AltID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Alternatief\" TEXT, "
        "\"Description\" MEMO, \"RiverID\" SMALLINT, \"Korvelin\" BOOLEAN, \"Korvelin2\" BOOLEAN, "
        "\"Korvelin3\" BOOLEAN, \"DikeOver\" BOOLEAN);"
        "CREATE TABLE \"ProjectsInAlternative\"(\"AltID\" INTEGER, \"ProjectCode\" TEXT COLLATE NOCASE);"
        "CREATE TABLE \"Targets\"(\"AltID\" INTEGER, \"RiverID\" SMALLINT, \"Target\" SMALLINT);"
        "COMMIT;"));
    return db;
}
