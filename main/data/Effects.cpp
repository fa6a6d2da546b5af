// The effects of a project along the branches, and the branch lists of an
// area or trajectory.
#include "main/data/DataCommon.h"
#include "main/data/ScenarioData.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/Shutdown.h"

#include "dao/Dao.h"
#include "forms/ProgramEnd.h"
#include "forms/Prompts.h"
#include "vb/Conversion.h"

#include <cmath>

using namespace data;
using vb::Variant;

// Reads the results of one project into an array per branch, indexed like the rows of
// gudtRiverData. The branch data must therefore be loaded first, and each result must find its
// kilometre there. Any error that is caught here is shown and then ends the application.
void GetProjectData(int32_t project, const QString& code)
{
    trace({QStringLiteral("GetProjectData("), vb::Semicolon, Variant(project), vb::Semicolon, QStringLiteral(", "),
           vb::Semicolon, code, vb::Semicolon, QStringLiteral(")")});
    // Remembers the array being filled, so that the handler can name its upper bound after a
    // subscript error. It stays null when the error comes before the first array.
    const vb::Array<float>* values = nullptr;
    try {
        ProjectEffectRecord& effect = gudtProjectEffects(project);
        const int16_t last = lastRiverID();
        effect.Branches.ReDim(glngFirstRiverID, last);
        for (int32_t b = glngFirstRiverID; b <= last; ++b) {
            const RiverDataRecord& river = gudtRiverData(b);
            // A branch without rows keeps an array without dimensions, so its values may not be
            // indexed.
            if (river.LastIndex < 0) continue;
            vb::Array<float>& v = effect.Branches(b).Values;
            values = &v;
            v.ReDim(0, river.LastIndex);
            // The sort order has to be that of the branch rows, because the search for each record
            // only looks further on from the previous match.
            auto rs = gdbReference->OpenRecordset(
                QStringLiteral("SELECT * FROM \"Results\" WHERE \"Code\" = ? AND \"RiverID\" = ? AND \"RefID\" = ? "
                               "ORDER BY \"KmCode\" DESC, \"RivKm\" ASC, rowid"),
                dao::dbOpenSnapshot, {Variant(code), Variant(b), Variant(gstrRefID)});
            // Starting at -1 lets the first search begin at row 0. After a match in row 4 the next
            // search begins at row 5, so a second result for the same kilometre is not found again
            // and is treated as a missing kilometre.
            int16_t previous = -1;
            for (; !rs->IsEOF(); rs->MoveNext()) {
                const float km = vb::CSng(rs->Value(QStringLiteral("RivKm")));
                const float value = vb::CSng(rs->Value(QStringLiteral("Value")));
                const QString kmCode = rs->Value(QStringLiteral("KmCode")).toString();
                const int16_t k = GetIndexForKm(code, static_cast<int16_t>(b), kmCode, km,
                                                static_cast<int16_t>(previous + 1));
                v(k) = value;
                previous = k;
            }
        }
        // Set only after the last branch, so effects that were read halfway are never marked as
        // loaded.
        effect.Loaded = true;
    } catch (const vb::Error& e) {
        // A subscript error here means that the arrays do not fit the data, so it gets its own
        // text: the current bound if the array has one, otherwise that it was not initialised.
        if (e.number() == vb::err::SubscriptOutOfRange) {
            if (values && values->isDimensioned())
                message(tr(QStringLiteral("GetProjectData: bovengrens van array RiverData is te laag; is nu: %1."),
                           {Variant(values->UBound())}),
                        forms::vbOKOnly | forms::vbCritical);
            else
                message(tr(QStringLiteral("GetProjectData: array RiverData is niet geïnitialiseerd.")),
                        forms::vbOKOnly | forms::vbCritical);
        } else {
            message(tr(QStringLiteral("Fout %1 (%2) in routine %3."),
                       {Variant(e.number()), e.description(), QStringLiteral("GetProjectData")}),
                    forms::vbOKOnly | forms::vbCritical);
        }
        EndApplication(false);
    }
}

// Searches the branch rows from start onwards for a kilometre code and distance. If start lies
// past the last row the loop does not run and the kilometre counts as missing.
int16_t GetIndexForKm(const QString& code, int16_t riverID, const QString& kmCode, float km, int16_t start)
{
    if (riverID > kFirstCombinationID) {
        message(tr(QStringLiteral("Waarschuwing: %1 aangeroepen met RiverID>1000 !"), {QStringLiteral("GetIndexForKm")}),
                forms::vbExclamation);
        // This is not a row number, so a caller must not index with it.
        return -1;
    }
    const RiverDataRecord& river = gudtRiverData(riverID);
    // Code and distance must both match. The distance is compared with a margin because a value
    // read as float is rarely exact: 867.3 becomes about 867.29999, which would fail a test for
    // equality.
    for (int k = start; k <= river.LastIndex; ++k)
        if (river.KmCode(k) == kmCode && std::fabs(river.RivKm(k) - static_cast<double>(km)) < 0.01)
            return static_cast<int16_t>(k);
    message(tr(QStringLiteral("GetIndexFromKm: Kilometer %1%2 in project '%3' kon niet gevonden worden in kilometer "
                              "array voor rivier %4."),
               {kmCode, vb::Format(Variant(km), QStringLiteral("0.00")), code, gudtRivers(riverID).Name}),
            forms::vbOKOnly | forms::vbCritical);
    EndApplication(false);
    // Nothing is returned for a missing kilometre; the program ends here.
    forms::endProgram(0);
}

namespace {

// The common part of the two branch-list readers.
BranchList readBranchList(const QString& routine, const QString& selectionLabel, const QString& selection,
                          const QString& endLine, const std::function<dao::RecordsetPtr()>& open)
{
    BranchList list;
    dao::RecordsetPtr rs;
    // A query that fails, or one without records, gives back a list without dimensions, and the
    // trace lines further down are then not written.
    if (!shell::runReported(routine, [&] { rs = open(); }) || !rs) return list;
    if (rs->IsEOF()) return list;
    bool go = shell::runReported(routine, [&] {
        // The record count is complete only once the last record has been visited, so the set is
        // run to its end and back before the list is sized.
        rs->MoveLast();
        rs->MoveFirst();
        list.ReDim(1, rs->RecordCount());
    });
    for (int i = 1; go && !rs->IsEOF(); ++i) {
        // A failed read clears go and ends the loop; the list keeps its full size, with the
        // entries from there on not filled in.
        go = shell::runReported(routine, [&] { list(i) = vb::CInt(rs->Value(QStringLiteral("RiverID"))); });
        rs->MoveNext();
    }
    traceLine(routine + QLatin1Char(':'));
    trace({QStringLiteral("      Number of records in array intBranchID = "), vb::Semicolon,
           Variant(list.isDimensioned() ? list.UBound() : 0)});
    traceLine(selectionLabel + selection);
    traceLine(QStringLiteral("      Index  RiverID"));
    // The list has no bounds if sizing it failed, so they are asked for only after this test.
    if (list.isDimensioned())
        for (int i = 1; i <= list.UBound(); ++i)
            trace({vb::Tab(8), Variant(i), vb::Tab(14), Variant(list(i))});
    traceLine(endLine);
    traceLine(QString());
    return list;
}

} // namespace

BranchList RiversInArea(const QString& areaCode)
{
    traceLine(QString());
    traceLine(QStringLiteral("GetRiverID: Get river ID's for area: ") + areaCode);
    // The query is passed as a function and runs inside readBranchList, so an error in it is
    // reported under this routine's name.
    return readBranchList(QStringLiteral("RiversInArea"), QStringLiteral("      Areacode                            = "),
                          areaCode, QStringLiteral("RiversInArea: End reading areacode data"), [&] {
                              // The pattern keeps its old wildcards ("*" is every branch).
                              return gdbReference->OpenRecordset(
                                  QStringLiteral("SELECT * FROM \"Rivers\" WHERE \"AreaCode\" LIKE ? ESCAPE '\\' "
                                                 "ORDER BY rowid"),
                                  dao::dbOpenSnapshot, {Variant(dao::likePattern(areaCode))});
                          });
}

BranchList RiversInTraject(const QString& trajectID)
{
    traceLine(QStringLiteral("RiversInTraject: Get river ID's for traject: ") + trajectID);
    // The conversion of the identifier is part of the passed function too, so a text that is not a
    // number is reported like a failed query and yields a list without dimensions.
    return readBranchList(QStringLiteral("RiversInTraject"), QStringLiteral("      TrajectID                           = "),
                          trajectID, QStringLiteral("RiversInTraject: End reading data"), [&] {
                              // The identifier is a number; anything else is refused, not pasted.
                              const double id = vb::CDbl(Variant(trajectID));
                              // Several projects of a trajectory can lie on one branch; DISTINCT
                              // lists that branch once.
                              return gdbReference->OpenRecordset(
                                  QStringLiteral("SELECT DISTINCT \"RiverID\" FROM \"Projects\" WHERE \"TrajectID\" = ? "
                                                 "ORDER BY \"RiverID\""),
                                  dao::dbOpenSnapshot, {Variant(id)});
                          });
}

bool RiverIsInArea(int16_t riverID, const BranchList& list)
{
    // The readers above return a list without dimensions when nothing was found, which here means
    // that no branch belongs to the area.
    if (!list.isDimensioned()) return false;
    for (int i = 1; i <= list.UBound(); ++i)
        if (list(i) == riverID) return true;
    return false;
}
