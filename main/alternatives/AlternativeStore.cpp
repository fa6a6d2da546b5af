/*
 * Reads, saves, deletes and looks up alternatives that are spread over three tables and tied
 * together by AltID. A save first finds out which option columns the table has, then writes the
 * main row, because the project and target rows need its id, and replaces those rows as a whole.
 * Saving and deleting go through inTransaction, while reading and looking up run without it. The
 * functions keep no state between calls; all they share is the database passed in and the constant
 * SQL pieces.
 */
#include "main/alternatives/AlternativeStore.h"

#include "dao/Dao.h"
#include "vb/Conversion.h"

namespace alternatives {

namespace {

using dao::quoteIdentifier;

// Null has no text form, so it is caught before CStr; Empty is treated the same way.
QString textOrEmpty(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v); }

// Runs `body` in a transaction: committed when it ends, rolled back (and
// the error raised again) when it fails.
template <typename F>
auto inTransaction(dao::Database& db, F&& body)
{
    // Stands before the try: when the begin itself fails, there is no transaction of this call to
    // roll back.
    db.BeginTrans();
    try {
        // A body without a result needs its own branch, since a void value cannot be held in a
        // variable while the commit runs.
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            db.CommitTrans();
        } else {
            auto result = body();
            db.CommitTrans();
            return result;
        }
    } catch (...) {
        // The transaction may already have ended when the error arrives, for instance during the
        // commit, so the rollback depends on its state. The bare throw passes on the original
        // error with its type.
        if (db.InTransaction()) db.Rollback();
        throw;
    }
}

// Starts with a blank so that it can be appended directly to a statement. Its single mark takes
// the id, which must therefore be the last value bound.
const QString kWhereAlt = QStringLiteral(" WHERE \"AltID\" = ?");

} // namespace

std::array<bool, 4> optionFieldsPresent(dao::Database& db)
{
    std::array<bool, 4> present{};
    // Field names are compared without letter case, as SQL treats column names. The result follows
    // the order of kOptionFields, so present[3] stands for DikeOver.
    const dao::TableDef def = db.GetTableDef(QStringLiteral("Alternatieven"));
    for (size_t i = 0; i < kOptionFields.size(); ++i)
        for (const dao::FieldDef& f : def.Fields)
            if (f.Name.compare(kOptionFields[i], Qt::CaseInsensitive) == 0) present[i] = true;
    return present;
}

std::optional<StoredAlternative> readStoredAlternative(dao::Database& db, int32_t id)
{
    const dao::Params key{vb::Variant(id)};
    // Selects all columns because the option fields cannot be named beforehand: an older table may
    // lack some. HasField decides for each of them below.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM \"Alternatieven\"") + kWhereAlt, dao::dbOpenSnapshot, key);
    if (rs->IsEOF()) return std::nullopt;

    StoredAlternative a;
    a.name = textOrEmpty(rs->Value(QStringLiteral("Alternatief")));
    a.description = textOrEmpty(rs->Value(QStringLiteral("Description")));
    const vb::Variant river = rs->Value(QStringLiteral("RiverID"));
    if (!river.isNull()) a.riverID = vb::CLng(river);
    for (size_t i = 0; i < kOptionFields.size(); ++i) {
        a.fieldPresent[i] = rs->HasField(kOptionFields[i]);
        if (!a.fieldPresent[i]) continue;
        const vb::Variant v = rs->Value(kOptionFields[i]);
        // A Null field still counts as present. For a room option, fieldPresent true with no value
        // means Null, and fieldPresent false means that the column is missing.
        if (v.isNull()) continue;
        if (i < 3)
            a.room[i] = vb::CBool(v);
        else
            a.dikeOver = vb::CBool(v);
    }
    rs->Close();

    // storeAlternative inserts the codes in list order, so ordering by rowid gives that order
    // back.
    auto projects = db.OpenRecordset(QStringLiteral("SELECT \"ProjectCode\" FROM \"ProjectsInAlternative\"") + kWhereAlt
                                         + QStringLiteral(" ORDER BY rowid"),
                                     dao::dbOpenSnapshot, key);
    for (; !projects->IsEOF(); projects->MoveNext()) a.projectCodes.push_back(textOrEmpty(projects->Value(0)));
    projects->Close();

    auto targets = db.OpenRecordset(QStringLiteral("SELECT \"RiverID\", \"Target\" FROM \"Targets\"") + kWhereAlt
                                        + QStringLiteral(" ORDER BY rowid"),
                                    dao::dbOpenSnapshot, key);
    for (; !targets->IsEOF(); targets->MoveNext())
        a.targets.push_back({vb::CLng(targets->Value(0)), vb::CInt(targets->Value(1))});
    targets->Close();
    return a;
}

int32_t storeAlternative(dao::Database& db, std::optional<int32_t> id, const AlternativeRows& rows)
{
    const std::array<bool, 4> present = optionFieldsPresent(db);
    const std::array<bool, 4> values = {rows.room[0], rows.room[1], rows.room[2], rows.dikeOver};
    QStringList optionColumns;
    dao::Params optionValues;
    // Columns and values grow side by side, so that each mark meets its own value. With only
    // Korvelin and DikeOver present, the lists hold two columns and the values room[0] and
    // dikeOver; an insert then has 3 + 2 = 5 marks.
    for (size_t i = 0; i < kOptionFields.size(); ++i) {
        if (!present[i]) continue;
        optionColumns << quoteIdentifier(kOptionFields[i]);
        optionValues.emplace_back(values[i]);
    }

    return inTransaction(db, [&] {
        int32_t altID = 0;
        if (!id) {
            QStringList columns = {QStringLiteral("\"Alternatief\""), QStringLiteral("\"Description\""), QStringLiteral("\"RiverID\"")};
            columns += optionColumns;
            dao::Params params{vb::Variant(rows.name), vb::Variant(rows.description), vb::Variant(rows.riverID)};
            params.insert(params.end(), optionValues.begin(), optionValues.end());
            QStringList marks;
            for (size_t i = 0; i < params.size(); ++i) marks << QStringLiteral("?");
            db.Execute(QStringLiteral("INSERT INTO \"Alternatieven\"(%1) VALUES(%2)").arg(columns.join(u", "), marks.join(u", ")), params);
            // Must be asked before the project and target rows are inserted, because each insert
            // on this connection changes the answer. It relies on AltID being the table's rowid.
            auto last = db.OpenRecordset(QStringLiteral("SELECT last_insert_rowid()"), dao::dbOpenSnapshot);
            altID = vb::CLng(last->Value(0));
            last->Close();
        } else {
            altID = *id;
            QStringList sets = {QStringLiteral("\"RiverID\" = ?")};
            for (const QString& c : optionColumns) sets << c + QStringLiteral(" = ?");
            dao::Params params{vb::Variant(rows.riverID)};
            params.insert(params.end(), optionValues.begin(), optionValues.end());
            // Comes last because the mark in kWhereAlt follows those of the SET list. With
            // Korvelin and DikeOver present the values are riverID, room[0], dikeOver, altID.
            params.emplace_back(altID);
            // No row changed means that the alternative is gone. Raising here, inside the
            // transaction, keeps project and target rows from being written for an id without a
            // main row.
            if (db.Execute(QStringLiteral("UPDATE \"Alternatieven\" SET %1").arg(sets.join(u", ")) + kWhereAlt, params) == 0)
                vb::raise(dao::err::NoCurrentRecord, QStringLiteral("SaveAlternative"),
                          QStringLiteral("Alternative %1 is no longer in the database").arg(altID));
        }

        const dao::Params key{vb::Variant(altID)};
        // Runs for a new alternative too, which clears any rows left under the same id.
        db.Execute(QStringLiteral("DELETE FROM \"ProjectsInAlternative\"") + kWhereAlt, key);
        for (const QString& code : rows.activeCodes)
            db.Execute(QStringLiteral("INSERT INTO \"ProjectsInAlternative\"(\"AltID\", \"ProjectCode\") VALUES(?, ?)"),
                       {vb::Variant(altID), vb::Variant(code)});
        db.Execute(QStringLiteral("DELETE FROM \"Targets\"") + kWhereAlt, key);
        for (const BranchTarget& t : rows.targets)
            db.Execute(QStringLiteral("INSERT INTO \"Targets\"(\"AltID\", \"RiverID\", \"Target\") VALUES(?, ?, ?)"),
                       {vb::Variant(altID), vb::Variant(t.riverID), vb::Variant(t.target)});
        return altID;
    });
}

// Dependent rows go before the main row, an order that also holds where foreign keys are enforced.
// An id without rows is no error; nothing is deleted then.
void deleteStoredAlternative(dao::Database& db, int32_t id)
{
    const dao::Params key{vb::Variant(id)};
    inTransaction(db, [&] {
        db.Execute(QStringLiteral("DELETE FROM \"Targets\"") + kWhereAlt, key);
        db.Execute(QStringLiteral("DELETE FROM \"ProjectsInAlternative\"") + kWhereAlt, key);
        db.Execute(QStringLiteral("DELETE FROM \"Alternatieven\"") + kWhereAlt, key);
    });
}

// Only the name searched for is trimmed, not the stored one. When several alternatives share the
// name, the one with the lowest rowid is returned.
std::optional<int32_t> findAlternativeByName(dao::Database& db, const QString& name)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT \"AltID\" FROM \"Alternatieven\" WHERE \"Alternatief\" = ? ORDER BY rowid"),
                               dao::dbOpenSnapshot, {vb::Variant(name.trimmed())});
    if (rs->IsEOF()) return std::nullopt;
    const int32_t id = vb::CLng(rs->Value(0));
    rs->Close();
    return id;
}

} // namespace alternatives
