// The reader of the project-related data: areas, retention areas, projects
// with their metadata values, photos, exclusions, on/off groups, places and
// project types.
#include "main/data/DataCommon.h"
#include "main/data/DataHooks.h"
#include "main/data/ScenarioData.h"
#include "main/shell/Globals.h"
#include "main/shell/Shutdown.h"

#include "dao/Dao.h"
#include "forms/Application.h"
#include "forms/Prompts.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

#include <cmath>

using namespace data;
using vb::Variant;

namespace {

// Fills the global project arrays and collections from the reference database, with
// ReadGlobalProjectRelatedData fixing the order. Retention areas come before the projects, whose
// metadata values use them; the checks, conflicts and groups come after, because they look
// projects up by code. The rows in gudtSpreadData must already be loaded, as they decide which
// metadata values a project gets. Database reads run through step, so one bad field can be retried
// or ignored without losing the rest, while Abort travels up as LeaveRoutine and stops the whole
// reader.
const QString kRoutine = QStringLiteral("ReadGlobalProjectRelatedData()");

// One handler for the whole reader: a missing column means an outdated
// database and ends the program; any other error is the user's choice.
OnError readerPolicy(const vb::Error& e)
{
    if (e.number() == dao::err::ItemNotFound) {
        message(tr(QStringLiteral("Een veld in de tabel 'projects' bestaat niet. Waarschijnlijk gebruikt u een oude versie "
                                  "van de database. Herïnstalleer de Vlietkompas of vervang de database!")),
                forms::vbCritical);
        EndApplication(false);
        return OnError::Leave;
    }
    switch (message(tr(QStringLiteral("Fout %1 (%2) in routine %3."), {Variant(e.number()), e.description(), kRoutine}),
                    forms::vbAbortRetryIgnore | forms::vbCritical)) {
    case forms::vbRetry: return OnError::Retry;
    case forms::vbIgnore: return OnError::Ignore;
    default:
        EndApplication(false);
        return OnError::Leave;
    }
}

// Ignoring an error skips the remainder of f, so how much is put into one step decides how much is
// lost with it.
bool step(const std::function<void()>& f) { return runStep(readerPolicy, f); }

// Gives a null recordset when opening failed and the user chose Ignore, so callers must test it
// before use.
dao::RecordsetPtr open(const QString& sql, const dao::Params& params = {})
{
    dao::RecordsetPtr rs;
    step([&] { rs = gdbReference->OpenRecordset(sql, dao::dbOpenSnapshot, params); });
    return rs;
}

// Collections count from 1, so removing item 1 until none is left empties them.
template <class T>
void emptyCollection(vb::Collection<T>& c)
{
    while (c.Count() > 0) c.Remove(1);
}

// Fills two collections with the same keys and order: one holds the descriptions, the other the
// codes.
void readAreas()
{
    hooks().SetStatus(tr(QStringLiteral("Inlezen gegevens van gebieden")));
    auto rs = open(QStringLiteral("SELECT * FROM \"Areas\" ORDER BY \"AreaCode\", rowid"));
    for (; rs && !rs->IsEOF(); rs->MoveNext()) {
        // Both adds share one step, so a failure in the first also skips the second and the
        // collections stay parallel.
        step([&] {
            const QString description = rs->Value(QStringLiteral("AreaDescription")).toString();
            const QString code = rs->Value(QStringLiteral("AreaCode")).toString();
            gcolAreas.Add(description, code);
            gcolAreaCodes.Add(code, code);
        });
    }
}

// Reads only the retention areas of the current reference, gstrRefID. gcolRetention maps a code to
// its row in gudtRetention, so the two must be filled together.
void readRetention()
{
    hooks().SetStatus(tr(QStringLiteral("Inlezen retentiegebieden")));
    auto rs = open(QStringLiteral("SELECT * FROM \"Retention\" WHERE \"RefID\" = ? ORDER BY \"Code\", rowid"),
                   {Variant(gstrRefID)});
    if (!rs) return;
    redimRows(gudtRetention, rs->RecordCount());
    for (int i = 0; !rs->IsEOF(); ++i, rs->MoveNext()) {
        RetentionRecord& r = gudtRetention(i);
        // A step for each field: ignoring an error in one of them leaves the others of the same
        // row intact.
        step([&] { r.Code = rs->Value(QStringLiteral("Code")).toString(); });
        step([&] { r.A = vb::CDbl(rs->Value(QStringLiteral("A"))); });
        step([&] { r.B = vb::CDbl(rs->Value(QStringLiteral("B"))); });
        step([&] { r.C = vb::CDbl(rs->Value(QStringLiteral("C"))); });
        step([&] { r.Volume = rs->Value(QStringLiteral("Volume")).toString(); });
        // A Null dQa counts as 0.
        step([&] {
            const Variant v = rs->Value(QStringLiteral("dQa"));
            r.dQa = v.isNull() ? 0.0 : vb::CDbl(v);
        });
        step([&] { gcolRetention.Add(static_cast<int16_t>(i), r.Code); });
    }
}

// The highest financing number N of the "FIN_<n>" rows; 0 without any.
int financingCount()
{
    int n = 0;
    for (int j = 0; j <= gudtSpreadData.UBound(); ++j) {
        const QString& report = gudtSpreadData(j).Calc_Report;
        if (!report.startsWith(QLatin1String("FIN_"))) continue;
        const double v = vb::Val(report.mid(4));
        if (v > n) n = vb::CInt(v);
    }
    return n;
}

// Fills the metadata values of project i in four passes: raw values, cost factor, formulas,
// financing check. The order counts, since each pass works on the results of the ones before. r
// must already hold Code and Type, and rs must still stand on the row of this project.
void readMetaValues(ProjectRecord& r, int32_t i, const dao::RecordsetPtr& rs, int financing)
{
    const int last = gudtSpreadData.UBound();
    for (int j = 0; j <= last; ++j) {
        const SpreadDataRecord& s = gudtSpreadData(j);
        step([&] {
            // A field of the Projects table comes straight from the open row, which saves a query;
            // fields of other tables are looked up by project code.
            if (!s.Ref_Field.isEmpty() && s.Ref_Table == QLatin1String("Projects")) {
                r.MetaValues(j) = rs->Value(s.Ref_Field);
            } else if (!s.Ref_Field.isEmpty()) {
                r.MetaValues(j) = LookUpdata(r.Code, s.Ref_Table, vb::Trim(s.Ref_Field));
            } else if (r.Type == 15 || r.Type == 17) {
                // Rows without a source field can still get the retention volume, for these two
                // project types. A negative index means the project has no retention row, and the
                // value is left alone.
                const int32_t k = GetRetentionIndex(i);
                if (k >= 0 && s.TabHdr == QLatin1String("RET_VOLUME_EXCL"))
                    r.MetaValues(j) = Variant(gudtRetention(k).Volume);
                else if (k >= 0 && s.TabHdr == QLatin1String("RET_VOLUME_INCL"))
                    r.MetaValues(j) = Variant(vb::CDbl(Variant(gudtRetention(k).Volume)) * 0.5);
            }
        });
    }
    // A separate pass, so that the factor is applied exactly once and before the formulas use the
    // amounts. With a factor of 1.2 an amount of 100 enters them as 120.
    for (int j = 0; j <= last; ++j)
        if (gudtSpreadData(j).Calc_Spread == QLatin1String("FACTORED"))
            step([&] { r.MetaValues(j) = r.MetaValues(j) * Variant(gdblCostFactor); });
    // Operands with a formula of their own are computed on demand by EvaluateFormula, so a row may
    // refer to one further down. Rows marked FACTORED have no operator and keep their value.
    for (int j = 0; j <= last; ++j) {
        const QString formula = gudtSpreadData(j).Calc_Spread;
        if (!formula.isEmpty()) step([&] { r.MetaValues(j) = EvaluateFormula(formula, i, r.MetaValues(j)); });
    }
    if (financing <= 0) return;
    // The shares are fractions that should add up to 1. Shares of 0.5 and 0.3 total 0.8, so the
    // user is warned and the missing 0.2 goes to FIN_1. With a total above 1 the correction is
    // negative.
    step([&] {
        float total = 0.0f;
        for (int j = 0; j <= last; ++j)
            if (gudtSpreadData(j).Calc_Report.startsWith(QLatin1String("FIN_")) && !r.MetaValues(j).isNull())
                total += vb::CSng(r.MetaValues(j));
        // The tolerance absorbs the rounding of single-precision additions.
        if (std::fabs(total - 1.0f) <= 0.001f) return;
        message(tr(QStringLiteral("Totaal financiering voor project '%1' week af van 100%."), {r.Code}),
                forms::vbExclamation);
        const float missing = 1.0f - total;
        for (int j = 0; j <= last; ++j) {
            // Compared in full, unlike the prefix test above, so that FIN_10 is not taken for
            // FIN_1. The break limits the correction to the first such row.
            if (gudtSpreadData(j).Calc_Report != QLatin1String("FIN_1")) continue;
            const Variant v = r.MetaValues(j);
            // Null plus a number stays Null, so an absent share is replaced instead of added to.
            r.MetaValues(j) = v.isNull() ? Variant(missing) : Variant(missing) + v;
            break;
        }
    });
}

// Returns false when there is nothing to go on with: the table could not be opened or holds no
// projects. Otherwise the index in gudtProjects follows the code order of the query, and
// gudtProjectEffects uses the same index.
bool readProjects()
{
    hooks().SetStatus(tr(QStringLiteral("Inlezen gegevens van projecten")));
    auto rs = open(QStringLiteral("SELECT * FROM \"Projects\" ORDER BY \"Code\", rowid"));
    if (!rs) return false;
    const int count = rs->RecordCount();
    if (count < 1) {
        message(tr(QStringLiteral("Er zijn geen projecten in de database!")), forms::vbCritical);
        EndApplication(false);
        return false;
    }
    gudtProjects.ReDim(0, count - 1);
    gudtProjectEffects.ReDim(0, count - 1);
    const QString progress = tr(QStringLiteral("Inlezen project "));
    const int financing = financingCount();
    const int lastRow = gudtSpreadData.UBound();
    for (int32_t i = 0; !rs->IsEOF(); ++i, rs->MoveNext()) {
        ProjectRecord& r = gudtProjects(i);
        r.MetaValues.ReDim(0, lastRow);
        gvarReportData.ReDim(0, lastRow);
        const auto value = [&](const char* column) { return rs->Value(QString::fromLatin1(column)); };
        // Read first, because the status text, the messages, the group key and the metadata
        // look-ups below all use it.
        step([&] { r.Code = value("Code").toString(); });
        hooks().SetStatus(progress + r.Code);
        step([&] { r.RiverID = vb::CInt(value("RiverID")); });
        step([&] { r.BeginKm = vb::CSng(value("begin")); });
        step([&] { r.EndKm = vb::CSng(value("End")); });
        // A project without a KmCode gets "R".
        step([&] {
            const Variant v = value("KmCode");
            r.KmCode = v.isNull() ? QStringLiteral("R") : v.toString();
        });
        step([&] { r.Side = value("Side").toString(); });
        step([&] {
            const Variant v = value("Locsymbol2");
            if (v.isNull()) {
                // Without a position of its own the symbol is placed halfway: begin 10 and End 14
                // give 12. The user is told, as the database should supply the value.
                r.Locsymbol2 = static_cast<float>((vb::CDbl(value("begin")) + vb::CDbl(value("End"))) * 0.5);
                message(tr(QStringLiteral("Geen km voor symbool van project '%1'."), {r.Code}), forms::vbExclamation);
            } else {
                r.Locsymbol2 = vb::CSng(v);
            }
        });
        step([&] { r.Type = vb::CInt(value("Type")); });
        step([&] { r.Name = value("Name").toString(); });
        step([&] { r.NrPhotos = ReadIntegerField(rs->Fields(QStringLiteral("NrPhotos"))); });
        step([&] { r.Xmin = ReadIntegerField(rs->Fields(QStringLiteral("Xmin"))); });
        step([&] { r.Xmax = ReadIntegerField(rs->Fields(QStringLiteral("Xmax"))); });
        step([&] { r.Ymin = ReadIntegerField(rs->Fields(QStringLiteral("Ymin"))); });
        step([&] { r.Ymax = ReadIntegerField(rs->Fields(QStringLiteral("Ymax"))); });
        step([&] { r.Contour = ReadTextField(rs->Fields(QStringLiteral("Contour"))); });
        // The two pictures only count as a pair; if either is Null, both names are cleared.
        step([&] {
            const Variant before = value("VisVoor");
            const Variant after = value("VisNa");
            r.HasVisualisation = !before.isNull() && !after.isNull();
            r.VisVoor = r.HasVisualisation ? before.toString() : QString();
            r.VisNa = r.HasVisualisation ? after.toString() : QString();
        });
        r.HasContour = HasContour(i);
        step([&] {
            const Variant v = value("HasLandscape");
            r.HasLandscape = !v.isNull() && vb::CBool(v);
        });
        // DefaultIn is read only for a project that belongs to a group. gcolProjectGroups stores
        // the group under the project code, not the other way round.
        step([&] {
            const Variant group = value("GroupCode");
            if (group.isNull()) {
                r.GroupCode.clear();
                r.DefaultIn.clear();
                return;
            }
            r.GroupCode = group.toString();
            gcolProjectGroups.Add(r.GroupCode, r.Code);
            r.DefaultIn = ReadTextField(rs->Fields(QStringLiteral("DefaultIn")));
        });
        step([&] { r.AreaCode = ReadTextField(rs->Fields(QStringLiteral("AreaCode"))); });
        // The collection is keyed by five-digit text, so TrajectID 42 is looked up as "00042".
        // gcolTrajects has to be filled before the projects are read.
        step([&] {
            const Variant id = value("TrajectID");
            r.Traject = id.isNull() ? QString() : gcolTrajects.Item(vb::Format(id, QStringLiteral("00000")));
        });
        r.BlockCount = 0;
        // Projects start inactive; groups that are on by default switch their members on later, in
        // ReadOnOffGroup.
        r.State = kStateInactive;
        // Every project gets its own collection, empty or not, so readConflicts can add to it
        // without a null test.
        r.Conflicts = std::make_shared<vb::Collection<int32_t>>();
        // Placed after the fields above, because it needs Code and Type, and before MoveNext,
        // because it reads from the current row.
        readMetaValues(r, i, rs, financing);
        // Effects are fetched at once only for type 15; the other projects are just marked as not
        // loaded.
        step([&] {
            if (r.Type == 15)
                GetProjectData(i, r.Code);
            else
                gudtProjectEffects(i).Loaded = false;
        });
    }
    return true;
}

// Runs after readProjects, since it looks for retention areas whose code has no project. The user
// decides for each one whether to go on.
void checkRetention()
{
    for (int i = 0; i <= gudtRetention.UBound(); ++i) {
        const QString code = gudtRetention(i).Code;
        if (GetProjectIndex(code) >= 0) continue;
        if (message(tr(QStringLiteral("De database tabel 'Retention' bevat een onbekende project '%1'. Verdergaan?"), {code}),
                    forms::vbYesNo | forms::vbCritical) == forms::vbNo)
            EndApplication(false);
    }
}

// Records a conflict only with the project named in Code. For B to list A as well, the table needs
// a row in the other direction.
void readConflicts()
{
    hooks().SetStatus(tr(QStringLiteral("Inlezen conflicterende projecten")));
    for (int32_t i = 0; i <= gudtProjects.UBound(); ++i) {
        ProjectRecord& p = gudtProjects(i);
        auto rs = open(QStringLiteral("SELECT * FROM \"ShutOut\" WHERE \"Code\" = ? ORDER BY rowid"), {Variant(p.Code)});
        for (; rs && !rs->IsEOF(); rs->MoveNext()) {
            step([&] {
                const QString other = rs->Value(QStringLiteral("CanNotCoexistWith")).toString();
                const int32_t k = GetProjectIndex(other);
                // Skipped when either side is a partition project. The code must exist first, so
                // an unknown one is still reported below.
                if (k >= 0 && (isPartitionProject(other) || isPartitionProject(p.Code))) {
                    // The computation switches these projects itself.
                    traceLine(QStringLiteral("   ShutOut: partition project in '") + p.Code + QStringLiteral("' / '") +
                              other + QStringLiteral("' skipped"));
                } else if (k >= 0) {
                    // Stores the project index under the code of the other project, so indexes
                    // must not change after this point.
                    p.Conflicts->Add(k, other);
                } else {
                    message(tr(QStringLiteral("Er zit een fout in de database! Project '%1' bevat een conflicterend project "
                                              "'%2' dat niet in de database voorkomt!"),
                               {p.Code, other}),
                            forms::vbCritical | forms::vbMsgBoxSetForeground);
                }
            });
        }
    }
}

// The rows are sized from the record count first, and each field then has its own step, so an
// ignored error costs one field of one place.
void readCities()
{
    hooks().SetStatus(tr(QStringLiteral("Inlezen plaatsnamen")));
    auto rs = open(QStringLiteral("SELECT * FROM \"Cities\" ORDER BY \"Code\", rowid"));
    if (!rs) return;
    redimRows(gudtCities, rs->RecordCount());
    for (int i = 0; !rs->IsEOF(); ++i, rs->MoveNext()) {
        CityRecord& c = gudtCities(i);
        step([&] { c.Code = rs->Value(QStringLiteral("Code")).toString(); });
        step([&] { c.Name = rs->Value(QStringLiteral("Name")).toString(); });
        step([&] { c.RiverID = vb::CLng(rs->Value(QStringLiteral("RiverID"))); });
        step([&] { c.KmCode = rs->Value(QStringLiteral("KmCode")).toString(); });
        step([&] { c.Km = vb::CDbl(rs->Value(QStringLiteral("Km"))); });
        step([&] { c.Side = rs->Value(QStringLiteral("Side")).toString(); });
    }
}

// Reads only the types that occur in Projects. The join gives a row per project, which DISTINCT
// reduces to one per type.
void readProjectTypes()
{
    auto rs = open(QStringLiteral("SELECT DISTINCT \"ProjectTypes\".* FROM \"ProjectTypes\" INNER JOIN \"Projects\" "
                                  "ON \"ProjectTypes\".\"TypeID\" = \"Projects\".\"Type\" "
                                  "ORDER BY \"ProjectTypes\".\"TypeID\" DESC"));
    if (!rs) return;
    // No type in use: both arrays get the single element 0, so that their bounds can still be
    // asked for.
    if (rs->IsEOF()) {
        gstrTypeDescriptions.ReDim(0, 0);
        gbytTypeSymbols.ReDim(0, 0);
        return;
    }
    step([&] {
        // The descending order puts the highest TypeID first, and that gives the array size. With
        // types 17, 15 and 3 the arrays run from 1 to 17, and the numbers in between stay blank.
        const int top = vb::CInt(rs->Value(QStringLiteral("TypeID")));
        gstrTypeDescriptions.ReDim(1, top);
        gbytTypeSymbols.ReDim(1, top);
    });
    for (; !rs->IsEOF(); rs->MoveNext()) {
        step([&] {
            const int id = vb::CInt(rs->Value(QStringLiteral("TypeID")));
            gstrTypeDescriptions(id) = rs->Value(QStringLiteral("Description")).toString();
            gbytTypeSymbols(id) = vb::CByte(rs->Value(QStringLiteral("Symbol")));
        });
    }
}

} // namespace

// Reads everything in dependency order. On Abort it returns early with whatever has been filled so
// far, so callers cannot take the arrays to be complete.
void ReadGlobalProjectRelatedData()
{
    traceLine(QStringLiteral("ReadGlobalProjectRelatedData()"));
    traceLine(QStringLiteral("Routine ReadGlobalProjectRelatedData()"));
    forms::BusyPointer busy;
    hooks().SetCaption();
    // The items are added under fixed keys, so leftovers from an earlier run would clash with the
    // new ones.
    emptyCollection(gcolAreas);
    emptyCollection(gcolAreaCodes);
    emptyCollection(gcolRetention);
    emptyCollection(gcolProjectGroups);
    try {
        readAreas();
        // Must precede readProjects, which takes the volumes of retention projects from these
        // rows.
        readRetention();
        if (!readProjects()) return;
        traceLine(QStringLiteral("   Actieve projecten:"));
        for (int i = 0; i <= gudtProjects.UBound(); ++i)
            if (gudtProjects(i).State == kStateActive) traceLine(QStringLiteral("      ") + gudtProjects(i).Code);
        checkRetention();
        hooks().SetStatus(tr(QStringLiteral("Inlezen gegevens van foto's")));
        GetPhotoData();
        readConflicts();
        // A step for each group, so ignoring an error in one group still lets the next ones be
        // read. The projects must be in place, because members are resolved to indexes and may be
        // activated.
        for (int16_t g = 1; g <= kGroupCount; ++g) step([&] { ReadOnOffGroup(g); });
        hooks().SetMenuVisibility();
        readCities();
        readProjectTypes();
    } catch (const LeaveRoutine&) {
        return;
    }
    traceLine(QStringLiteral("Einde routine ReadGlobalProjectRelatedData()"));
}
