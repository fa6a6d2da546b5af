// Branches and combination branches, river data per kilometre point and the
// trajectories.
#include "main/data/DataCommon.h"
#include "main/data/DataHooks.h"
#include "main/data/ScenarioData.h"
#include "main/shell/Globals.h"
#include "main/shell/Shutdown.h"
#include "main/shell/Utilities.h"

#include "dao/Dao.h"
#include "forms/ProgramEnd.h"
#include "forms/Prompts.h"
#include "vb/Conversion.h"

using namespace data;
using vb::Variant;

namespace {

// Unloads the main window before the program is ended. The closing endProgram call keeps the
// promise of [[noreturn]], on which readPolicy relies to finish without a return value.
[[noreturn]] void unloadAndEnd()
{
    hooks().unloadMainWindow();
    EndApplication(false);
    forms::endProgram(0);   // EndApplication(false) does not return
}

// The handler of the branch and trajectory readers: a locked table may be
// retried, a missing column ends the program, any other error is the user's
// choice.
OnError readPolicy(const vb::Error& e)
{
    using namespace forms;
    // Starting from vbAbort means that an answer other than Retry or Ignore leads to the end of
    // the program.
    int32_t answer = vbAbort;
    if (e.number() == dao::err::TableLocked) {
        // The second button, Cancel, is the default, so just pressing Enter ends the program
        // instead of trying the locked table again.
        answer = message(tr(QStringLiteral("De tabel is in gebruik (%1). Maak uw keuze."), {e.description()}),
                         vbRetryCancel | vbExclamation | vbDefaultButton2);
    } else if (e.number() == dao::err::ItemNotFound) {
        message(tr(QStringLiteral("Een veld in de database kan niet gevonden worden. Waarschijnlijk gebruikt u een oude "
                                  "versie van de database. Vervang de database (%1) en start opnieuw."),
                   {gdbReference ? gdbReference->Name() : QString()}),
                vbOKOnly | vbCritical);
        // vbOK is neither Retry nor Ignore, so after this message the code runs on to
        // unloadAndEnd.
        answer = vbOK;
    } else {
        answer = message(tr(QStringLiteral("Fout nummer %1 (%2) is opgetreden bij het lezen van de rivier gegevens uit "
                                           "de database. Maak uw keuze."),
                            {vb::CStr(Variant(e.number())), e.description()}),
                         vbAbortRetryIgnore | vbCritical | vbDefaultButton2);
    }
    if (answer == vbRetry) return OnError::Retry;
    if (answer == vbIgnore) return OnError::Ignore;
    // OnError::Leave is never returned from here. That is why GetRiverInfo and GetTrajects, which
    // use this policy, have no handler for LeaveRoutine.
    unloadAndEnd();
}

} // namespace

// Rebuilds all branch tables for one reference: first the ordinary branches and combinations, then
// the branch list of the main window, the emptied river data, the dike costs and the current
// branch. The points themselves are not read here; GetRiverData fetches them per branch when
// asked. It must therefore run before GetRiverData, which needs both arrays dimensioned.
void GetRiverInfo(const QString& strRefID)
{
    traceLine(QStringLiteral("GetRiverInfo(") + strRefID + QLatin1Char(')'));
    const ErrorPolicy policy = readPolicy;
    auto step = [&](const std::function<void()>& f) { return runStep(policy, f); };

    dao::RecordsetPtr flows;
    step([&] {
        flows = gdbReference->OpenRecordset(
            QStringLiteral("SELECT * FROM \"NormFlows\" WHERE \"RefID\" = ? ORDER BY \"RiverID\", rowid"),
            dao::dbOpenSnapshot, {Variant(strRefID)});
    });
    // This check comes before any table is changed. A recordset that was never opened, because the
    // user ignored the error, is treated like one without rows.
    if (!flows || flows->RecordCount() == 0) {
        message(tr(QStringLiteral("De database bevat geen debiet gegevens voor referentie '%1'. Vervang de database (%2) "
                                  "en start opnieuw."),
                   {strRefID, gdbReference->Name()}),
                forms::vbOKOnly | forms::vbCritical);
        EndApplication(false);
        return;
    }

    while (gcolCombinations.Count() > 0) gcolCombinations.Remove(1);

    dao::RecordsetPtr rivers;
    step([&] {
        rivers = gdbReference->OpenRecordset(QStringLiteral("SELECT * FROM \"Rivers\" ORDER BY \"RiverID\", rowid"),
                                             dao::dbOpenSnapshot);
    });
    if (!rivers) return;
    // The rows are sorted by RiverID, so the first one holds the lowest id, which becomes the
    // lower bound of the branch-indexed arrays.
    step([&] { glngFirstRiverID = vb::CLng(rivers->Value(QStringLiteral("RiverID"))); });

    // First pass: the highest ordinary id fixes the bounds of every
    // branch-indexed array.
    int16_t last = static_cast<int16_t>(glngFirstRiverID);
    // No maximum is computed: the sort order makes the last id below 1000 the highest. Ids 1, 2,
    // 5, 1001 give last = 5. MoveFirst is inside the step, so a retry scans from the start again.
    step([&] {
        for (rivers->MoveFirst(); !rivers->IsEOF(); rivers->MoveNext()) {
            const int32_t id = vb::CLng(rivers->Value(QStringLiteral("RiverID")));
            if (id < kFirstCombinationID) last = static_cast<int16_t>(id);
        }
    });
    // The array spans the whole id range, gaps included. With ids 1, 2 and 5, elements 3 and 4
    // exist as well, with an empty Name.
    step([&] { gudtRivers.ReDim(glngFirstRiverID, last); });
    // Every element names the same last id, also those without a row.
    for (int32_t id = glngFirstRiverID; id <= last; ++id) gudtRivers(id).LastRiverID = last;

    // Second pass.
    step([&] { rivers->MoveFirst(); });
    while (!rivers->IsEOF()) {
        int32_t id = 0;
        step([&] { id = vb::CLng(rivers->Value(QStringLiteral("RiverID"))); });
        if (id < kFirstCombinationID) {
            // This reference stays valid through the row because gudtRivers is not dimensioned
            // again until the next call.
            RiverRecord& r = gudtRivers(id);
            r.LastRiverID = last;
            step([&] { r.Name = rivers->Value(QStringLiteral("Name")).toString(); });
            step([&] { r.BeginKm = rivers->Value(QStringLiteral("BeginKm")).toSingle(); });
            step([&] { r.EndKm = rivers->Value(QStringLiteral("EndKm")).toSingle(); });
            step([&] { r.RIDup = rivers->Value(QStringLiteral("RIDup")).toString(); });
            step([&] { r.RIDdown = rivers->Value(QStringLiteral("RIDdown")).toString(); });
            step([&] {
                // A branch without a row for the reference gets no other
                // branch's discharge.
                flows->FindFirst(QStringLiteral("RiverID"), Variant(id));
                // FindFirst reports a missing row through NoMatch, which has to be tested before
                // NormFlow is read.
                if (flows->NoMatch()) {
                    r.NormFlow = 0.0f;
                    trace({QStringLiteral("   GetRiverInfo: geen NormFlows voor tak"), vb::Semicolon, Variant(id)});
                } else {
                    r.NormFlow = flows->Value(QStringLiteral("NormFlow")).toSingle();
                }
            });
            step([&] { r.AreaCode = rivers->Value(QStringLiteral("AreaCode")).toString(); });
            // Clearing DataRead makes GetRiverData read the branch again. It belongs with the
            // ReDim of gudtRiverData further down: a flag left true would point to points that are
            // gone.
            r.DataRead = false;
            r.TaskCount = -1;
            r.TaskIndex = 0;
            r.ResultArea = 0.0;
        } else {
            // Example: id 1001 with name "Boven" and GroupNrs "3,4" is stored as "K1001,Boven,3,4"
            // under key "K1001". Null columns become empty text, so the name is still the second
            // field.
            step([&] {
                const QString key = QStringLiteral("K") + QString::number(id);
                const Variant name = rivers->Value(QStringLiteral("Name"));
                const Variant members = rivers->Value(QStringLiteral("GroupNrs"));
                gcolCombinations.Add(key + QLatin1Char(',') + (name.isNull() ? QString() : name.toString()) +
                                         QLatin1Char(',') + (members.isNull() ? QString() : members.toString()),
                                     key);
            });
        }
        step([&] { rivers->MoveNext(); });
    }

    // The branch list: named ordinary branches, then the combinations.
    hooks().clearRiverList();
    // Ids without a row have no name and are kept out of the list here.
    for (int32_t id = glngFirstRiverID; id <= last; ++id)
        if (!gudtRivers(id).Name.isEmpty()) hooks().addRiverListItem(gudtRivers(id).Name, id);
    for (int i = 1; i <= gcolCombinations.Count(); ++i) {
        const QString item = gcolCombinations.Item(i);
        traceLine(QStringLiteral("   >>>") + item + QStringLiteral("<<<"));
        QStringList fields;
        SplitQuoted(item, QStringLiteral(","), true, fields);
        // Field 0 is the key, so dropping its first character turns "K1001" into 1001, the id
        // stored with the list item. Field 1 is the name; value() yields an empty text when a
        // field is absent.
        hooks().addRiverListItem(fields.value(1), static_cast<int32_t>(vb::Val(fields.value(0).mid(1))));
    }

    // Drops the points of all branches. The lower bound is 0 here, whatever the first branch id
    // is, and the id is still used directly as the index.
    gudtRiverData.ReDim(0, last);

    // The steps nest: an error in one field is settled by its own step, while an error in opening
    // or moving reaches the outer one. A retry there opens the table again and fills the array
    // from row 0.
    step([&] {
        auto dikes = gdbReference->OpenRecordset(QStringLiteral("SELECT * FROM \"DikeInfo\" ORDER BY \"RiverID\", rowid"),
                                                 dao::dbOpenSnapshot);
        // Going to the last row first makes RecordCount cover the whole table. With 12 rows the
        // bounds become 0 to 11.
        dikes->MoveLast();
        gudtDikeCosts.ReDim(0, dikes->RecordCount() - 1);
        dikes->MoveFirst();
        for (int i = 0; !dikes->IsEOF(); ++i, dikes->MoveNext()) {
            DikeCostRecord& d = gudtDikeCosts(i);
            step([&] { d.RiverID = vb::CInt(dikes->Value(QStringLiteral("RiverID"))); });
            step([&] { d.Side = dikes->Value(QStringLiteral("Side")).toString().toUpper(); });
            step([&] { d.BeginKm = dikes->Value(QStringLiteral("BeginKm")).toSingle(); });
            step([&] { d.EndKm = dikes->Value(QStringLiteral("EndKm")).toSingle(); });
            step([&] { d.Cost0to20 = dikes->Value(QStringLiteral("dike_cost_0-20")).toSingle(); });
            step([&] { d.Cost20to60 = dikes->Value(QStringLiteral("dike_cost_20-60")).toSingle(); });
            step([&] { d.Cost60to100 = dikes->Value(QStringLiteral("dike_cost_60-100")).toSingle(); });
            step([&] { d.Cost100plus = dikes->Value(QStringLiteral("dike_cost_100+")).toSingle(); });
        }
    });

    // Selects the first branch, but never one below 2: a first id of 1 gives 2, a first id of 4
    // gives 4.
    gintCurrentRiver = static_cast<int16_t>(glngFirstRiverID >= 2 ? glngFirstRiverID : 2);
}

// Loads the kilometre points of one ordinary branch for the reference in gstrRefID, at most once
// until GetRiverInfo clears DataRead. Callers can therefore ask for a branch freely before using
// its data. Unlike the other readers it offers no retry or ignore: an error ends the program.
void GetRiverData(int16_t riverID)
{
    trace({QStringLiteral("GetRiverData("), vb::Semicolon, Variant(riverID), vb::Semicolon, QStringLiteral(")")});
    if (riverID > kFirstCombinationID) {
        message(tr(QStringLiteral("Waarschuwing: %1 aangeroepen met RiverID>1000 !"), {QStringLiteral("GetRiverData")}),
                forms::vbExclamation);
        return;
    }
    // Declared outside the try block so that the handler can still report the array bound; it
    // stays null until the branch's record has been picked.
    RiverDataRecord* data = nullptr;
    try {
        const int16_t last = lastRiverID();
        if (gudtRivers(riverID).DataRead) return;
        // The sort fixes what a point index means: KmCode descending, then RivKm ascending within
        // one code. Everything indexed 0 to LastIndex follows this order, so changing it moves
        // every point.
        auto rs = gdbReference->OpenRecordset(
            QStringLiteral("SELECT * FROM \"RiverData\" WHERE \"RiverID\" = ? AND \"RefID\" = ? "
                           "ORDER BY \"KmCode\" DESC, \"RivKm\" ASC, rowid"),
            dao::dbOpenSnapshot, {Variant(riverID), Variant(gstrRefID)});
        data = &gudtRiverData(riverID);
        RiverDataRecord& d = *data;
        // Starts from a fresh record. The two arrays by branch are dimensioned before the row
        // count is tested, so that a branch without points has them too.
        d = RiverDataRecord{};
        d.DistributionFactor.ReDim(glngFirstRiverID, last);
        d.BranchIncluded.ReDim(glngFirstRiverID, last);
        if (rs->RecordCount() == 0) {
            // An empty branch: no points, and its factors stay as dimensioned.
            d.LastIndex = -1;
            // An empty branch also counts as read; otherwise every call would query the database
            // again.
            gudtRivers(riverID).DataRead = true;
            return;
        }
        rs->MoveLast();
        // LastIndex is a 16-bit number, so the conversion is a checked one. With 250 rows it
        // becomes 249.
        d.LastIndex = vb::toInt16Checked(rs->RecordCount() - 1);
        rs->MoveFirst();
        const int n = d.LastIndex;
        d.KmCode.ReDim(0, n);
        d.RivKm.ReDim(0, n);
        d.AreaCode.ReDim(0, n);
        for (auto& row : d.Korvelin) row.ReDim(0, n);
        d.DikeOverL.ReDim(0, n);
        d.DikeOverR.ReDim(0, n);
        d.DikeLenL.ReDim(0, n);
        d.DikeLenR.ReDim(0, n);
        d.DikeStabilityL.ReDim(0, n);
        d.DikeStabilityR.ReDim(0, n);
        d.DikeCostStabilizingL.ReDim(0, n);
        d.DikeCostStabilizingR.ReDim(0, n);
        d.Level.ReDim(0, n);
        d.ResultingTask.ReDim(0, n);
        const QString& branchArea = gudtRivers(riverID).AreaCode;
        static const char* const korvelin[3] = {"Korvelin", "Korvelin2", "Korvelin3"};
        for (int i = 0; !rs->IsEOF(); ++i) {
            d.RivKm(i) = vb::CDbl(rs->Value(QStringLiteral("RivKm")));
            d.KmCode(i) = rs->Value(QStringLiteral("KmCode")).toString();
            trace({Variant(riverID), vb::Comma, Variant(i), vb::Comma, d.KmCode(i), vb::Comma, Variant(d.RivKm(i))});
            // Each Korvelin column may fail on its own: a missing column or an unusable value
            // leaves that element as dimensioned, and reading goes on with the next column.
            for (int k = 0; k < 3; ++k)
                ignoringErrors([&] { d.Korvelin[k](i) = vb::CSng(rs->Value(QString::fromLatin1(korvelin[k]))); });
            // Replaces only a Null value. A column that does not exist still raises an error and
            // ends up in the handler below.
            const auto textOr = [&](const char* column, const QString& fallback) {
                const Variant v = rs->Value(QString::fromLatin1(column));
                return v.isNull() ? fallback : v.toString();
            };
            const auto numberOr0 = [&](const char* column) {
                const Variant v = rs->Value(QString::fromLatin1(column));
                return v.isNull() ? 0.0 : vb::CDbl(v);
            };
            // A point without an area code of its own takes that of its branch.
            d.AreaCode(i) = textOr("AreaCode", branchArea);
            d.DikeStabilityL(i) = textOr("DikeStabilityL", QStringLiteral("O"));
            d.DikeStabilityR(i) = textOr("DikeStabilityR", QStringLiteral("O"));
            d.DikeCostStabilizingL(i) = numberOr0("DikeCostStabilizingL");
            d.DikeCostStabilizingR(i) = numberOr0("DikeCostStabilizingR");
            // These columns have no replacement for Null, unlike the ones above; a value that
            // cannot be converted goes to the handler and ends the program.
            d.DikeOverL(i) = vb::CDbl(rs->Value(QStringLiteral("DikeOverL")));
            d.DikeOverR(i) = vb::CDbl(rs->Value(QStringLiteral("DikeOverR")));
            d.DikeLenL(i) = vb::CDbl(rs->Value(QStringLiteral("DikeLenL")));
            d.DikeLenR(i) = vb::CDbl(rs->Value(QStringLiteral("DikeLenR")));
            d.Level(i) = vb::CSng(rs->Value(QStringLiteral("Level")));
            rs->MoveNext();
        }
        // Every branch starts included with a factor of 1. The loop runs over branch ids and not
        // over points, matching the bounds set at the top.
        for (int32_t b = glngFirstRiverID; b <= last; ++b) {
            d.DistributionFactor(b) = 1.0f;
            d.BranchIncluded(b) = true;
        }
        // Set last, so the flag is true only when all points and factors are in place.
        gudtRivers(riverID).DataRead = true;
    } catch (const vb::Error& e) {
        // Unreadable river data would fail again at every retry: report it
        // once and end the program in order.
        if (e.number() == vb::err::SubscriptOutOfRange) {
            // Stays -1 when the error came before the arrays were dimensioned, for instance from a
            // branch id outside gudtRivers.
            int upper = -1;
            if (data && data->RivKm.isDimensioned()) upper = data->RivKm.UBound();
            message(tr(QStringLiteral("GetRiverData: bovengrens van array RiverData is te laag; is nu: %1,"), {Variant(upper)}),
                    forms::vbOKOnly | forms::vbCritical);
        } else {
            message(tr(QStringLiteral("Fout %1 (%2) in routine %3."),
                       {Variant(e.number()), e.description(), QStringLiteral("GetRiverData")}),
                    forms::vbOKOnly | forms::vbCritical);
        }
        EndApplication(false);
    }
}

// Refills the two trajectory collections, emptying both first so that a second call does not meet
// the keys of the first. They share their keys: gcolTrajectIDs lists the ids and gcolTrajects
// gives the name for an id.
void GetTrajects()
{
    const ErrorPolicy policy = readPolicy;
    traceLine(QStringLiteral("GetTrajects()"));
    while (gcolTrajects.Count() > 0) gcolTrajects.Remove(1);
    while (gcolTrajectIDs.Count() > 0) gcolTrajectIDs.Remove(1);
    dao::RecordsetPtr rs;
    runStep(policy, [&] {
        rs = gdbReference->OpenRecordset(QStringLiteral("SELECT * FROM \"Trajecten\" ORDER BY \"TrajectID\", rowid"),
                                         dao::dbOpenSnapshot);
    });
    // Without a recordset, after an ignored error, both collections stay empty.
    if (!rs) return;
    QString key;
    QString name;
    while (!rs->IsEOF()) {
        // Pads the number to five digits: 42 becomes "00042". Lookups must use the same format,
        // because "42" is a different key.
        runStep(policy, [&] { key = vb::Format(rs->Value(QStringLiteral("TrajectID")), QStringLiteral("00000")); });
        runStep(policy, [&] { name = rs->Value(QStringLiteral("Traject")).toString(); });
        // The key is stored as its own item as well, so the ids can be walked by position and then
        // used to look up the name.
        runStep(policy, [&] { gcolTrajectIDs.Add(key, key); });
        runStep(policy, [&] { gcolTrajects.Add(name, key); });
        runStep(policy, [&] { rs->MoveNext(); });
    }
}
