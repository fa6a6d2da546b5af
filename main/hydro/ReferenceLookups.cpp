/*
 * Answers lookups on the reference database from tables held in memory. tasks(), matrix() and
 * projects() pass a slot of one static Tables to loaded(), which fills it at first use and reduces
 * the compared columns to SqlKey. The find functions filter these rows with matches() and
 * sameText() and return the first or the best one, while taskDataValues() stores one query's
 * answer per code. Each lookup goes through tables(), which empties the cache when gdbReference
 * has changed, so results are copied out to the caller.
 */
#include "main/hydro/ReferenceLookups.h"

#include "main/shell/Globals.h"

#include "dao/Dao.h"
#include "vb/Error.h"

#include <QHash>

#include <algorithm>
#include <memory>

namespace hydro {

namespace {

// A stored value as the engine orders and compares it.
struct SqlKey {
    // The order of the enumerators is the sort order: order() compares them with <, so moving one
    // changes which row a lookup returns.
    enum Class { Null, Number, Text } cls = Null;
    double number = 0;
};

// Booleans count as numbers. Whatever is neither NULL, empty nor numeric becomes Text, and its
// content is dropped because a text is only ever compared here by its class.
SqlKey keyOf(const vb::Variant& v)
{
    if (v.isNull() || v.isEmpty()) return {};
    if (v.isNumber() || v.isBoolean()) return {SqlKey::Number, v.toDouble()};
    return {SqlKey::Text, 0};
}

// The comparison of a stored value with a bound number: NULL matches
// nothing, text is greater than every number.
bool matches(const SqlKey& k, Compare op, double value)
{
    if (k.cls == SqlKey::Null) return false;
    // A text in a number column thus passes "at least 500" but not "at most 500". In an ascending
    // search it wins only when no number passes, as order() puts it last.
    if (k.cls == SqlKey::Text) return op == Compare::Greater || op == Compare::GreaterOrEqual;
    switch (op) {
    case Compare::Less: return k.number < value;
    case Compare::LessOrEqual: return k.number <= value;
    case Compare::Equal: return k.number == value;
    case Compare::GreaterOrEqual: return k.number >= value;
    case Compare::Greater: return k.number > value;
    }
    return false;
}

// -1, 0 or 1 in the engine's ascending order (NULL, numbers, text; texts of
// a number column are left in stored order).
int order(const SqlKey& a, const SqlKey& b)
{
    if (a.cls != b.cls) return a.cls < b.cls ? -1 : 1;
    // Two NULLs or two texts tie, which leaves the choice to the next sort column or to the stored
    // order.
    if (a.cls != SqlKey::Number || a.number == b.number) return 0;
    return a.number < b.number ? -1 : 1;
}

// The columns' NOCASE collation folds ASCII letters only.
QString foldedAscii(const QString& s)
{
    // "Ab" and "aB" both become "ab", while "É" and "é" stay different, as they do in the
    // database.
    QString out = s;
    for (QChar& c : out)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z') c = QChar(c.unicode() + ('a' - 'A'));
    return out;
}

// Folds the stored side only, so the caller must pass a text that has already been through
// foldedAscii(). A NULL does not match even an empty search text.
bool sameText(const vb::Variant& stored, const QString& folded)
{
    return !stored.isNull() && !stored.isEmpty() && foldedAscii(stored.toString()) == folded;
}

// row holds the values as the columns read them, for the caller; the SqlKeys hold the raw stored
// numbers, for comparing. A stored 0.1 read as a Single would no longer equal the double 0.1.
struct StoredTask {
    TaskRow row;
    SqlKey river, deltaQ, deltaH;
    vb::Variant refID;
    bool partial = false;
};

struct StoredMatrixRow {
    MatrixRow row;
    SqlKey qWaal, qNRijn;
    vb::Variant refID;
    bool detention = false;
};

struct StoredProject {
    vb::Variant code;
    SqlKey river, type, end, begin;
};

// Everything read from one reference database.
struct Tables {
    // A weak pointer does not keep a closed database alive. Once it has expired lock() gives null,
    // so a new database at the same address is not taken for the old one.
    std::weak_ptr<dao::Database> database;
    // An optional without a value means not read yet; an empty vector means read and found empty,
    // which is not queried again.
    std::optional<std::vector<StoredTask>> tasks;
    std::optional<std::vector<StoredMatrixRow>> matrix;
    std::optional<std::vector<StoredProject>> projects;
    QHash<QString, std::vector<vb::Variant>> taskData; // by folded code
};

Tables& tables()
{
    static Tables t;
    // Another database (or the same file opened anew) starts afresh.
    const std::shared_ptr<dao::Database> current = gdbReference;
    // With no database open the cache is emptied at each call, so rows of a closed one are not
    // handed out. The reset invalidates references obtained earlier from loaded().
    if (!current || t.database.lock() != current) {
        t = Tables{};
        t.database = current;
    }
    return t;
}

dao::Database& reference()
{
    if (!gdbReference) vb::raise(vb::err::ObjectVariableNotSet);
    return *gdbReference;
}

// "<> 0" as the engine evaluates it: NULL is false, text differs from 0.
bool nonZero(const vb::Variant& v)
{
    const SqlKey k = keyOf(v);
    return k.cls == SqlKey::Text || (k.cls == SqlKey::Number && k.number != 0);
}

// The rows of a table, read by the first lookup that needs them; one
// query, in stored order. "+column" reads a stored number as it is, not as
// the column's Single.
template <class Row>
const std::vector<Row>& loaded(std::optional<std::vector<Row>>& slot, const char* sql, Row (*read)(dao::Recordset&))
{
    if (!slot) {
        auto rs = reference().OpenRecordset(QString::fromLatin1(sql), dao::dbOpenSnapshot);
        // Rows are gathered in a local vector and moved to the slot after the last one. An error
        // on the way leaves the slot without a value instead of half filled.
        std::vector<Row> rows;
        for (; !rs->IsEOF(); rs->MoveNext()) rows.push_back(read(*rs));
        rs->Close();
        slot = std::move(rows);
    }
    return *slot;
}

vb::Variant field(dao::Recordset& rs, const char* name) { return rs.Value(QString::fromLatin1(name)); }

const std::vector<StoredTask>& tasks()
{
    return loaded<StoredTask>(
        tables().tasks,
        "SELECT \"Code\", \"RefID\", +\"RiverID\" AS \"vk_river\", \"DeltaQ\", +\"DeltaQ\" AS \"vk_dq\", \"DeltaH\", "
        "+\"DeltaH\" AS \"vk_dh\", +\"Partial task\" AS \"vk_partial\" FROM \"TaakStellingen\" ORDER BY rowid",
        [](dao::Recordset& rs) {
            StoredTask s;
            // The order must follow the members of TaskRow: all three are Variants, so a swap
            // would still compile.
            s.row = {field(rs, "Code"), field(rs, "DeltaQ"), field(rs, "DeltaH")};
            s.refID = field(rs, "RefID");
            s.river = keyOf(field(rs, "vk_river"));
            s.deltaQ = keyOf(field(rs, "vk_dq"));
            s.deltaH = keyOf(field(rs, "vk_dh"));
            s.partial = nonZero(field(rs, "vk_partial"));
            return s;
        });
}

const std::vector<StoredMatrixRow>& matrix()
{
    return loaded<StoredMatrixRow>(
        tables().matrix,
        "SELECT \"IVB task\", \"RefID\", \"Q_Waal\", +\"Q_Waal\" AS \"vk_w\", \"Q_nederrijn\", +\"Q_nederrijn\" AS "
        "\"vk_n\", +\"DetentionUse\" AS \"vk_detention\" FROM \"IVBtakenMatrix2\" ORDER BY rowid",
        [](dao::Recordset& rs) {
            StoredMatrixRow s;
            s.row = {field(rs, "IVB task"), field(rs, "Q_Waal"), field(rs, "Q_nederrijn")};
            s.refID = field(rs, "RefID");
            s.qWaal = keyOf(field(rs, "vk_w"));
            s.qNRijn = keyOf(field(rs, "vk_n"));
            s.detention = nonZero(field(rs, "vk_detention"));
            return s;
        });
}

const std::vector<StoredProject>& projects()
{
    return loaded<StoredProject>(
        tables().projects,
        "SELECT \"Code\", +\"RiverID\" AS \"vk_river\", +\"Type\" AS \"vk_type\", +\"End\" AS \"vk_end\", "
        "+\"Begin\" AS \"vk_begin\" FROM \"Projects\" ORDER BY rowid",
        [](dao::Recordset& rs) {
            // Positional as well: river, type, end and begin share one type, and exchanging two of
            // them would go unnoticed by the compiler.
            return StoredProject{field(rs, "Code"), keyOf(field(rs, "vk_river")), keyOf(field(rs, "vk_type")),
                                 keyOf(field(rs, "vk_end")), keyOf(field(rs, "vk_begin"))};
        });
}

// The first row (in stored order) among those that pass, or the first by
// the ordering (stored order breaking ties).
template <class Row, class Pass, class Before>
const Row* firstOf(const std::vector<Row>& rows, Pass pass, Before before)
{
    // One pass without sorting. before() has to be a strict comparison, so that a tied later row
    // does not replace the earlier one. The pointer refers into the cached vector and is null when
    // no row passes.
    const Row* best = nullptr;
    for (const Row& r : rows)
        if (pass(r) && (!best || before(r, *best))) best = &r;
    return best;
}

} // namespace

std::optional<TaskRow> findTaskByKey(int32_t branch, bool height, double key, bool high, const QString& refID)
{
    const QString ref = foldedAscii(refID);
    // With keys 100, 200, 300 and 500 and a search key of 250, high keeps 300 and 500 and returns
    // 300; otherwise 100 and 200 pass and 200 is returned. Either way it is the nearest key on
    // that side.
    const auto keyOfRow = [height](const StoredTask& s) -> const SqlKey& { return height ? s.deltaH : s.deltaQ; };
    const StoredTask* r = firstOf(
        tasks(),
        [&](const StoredTask& s) {
            return matches(s.river, Compare::Equal, branch) &&
                   matches(keyOfRow(s), high ? Compare::GreaterOrEqual : Compare::LessOrEqual, key) &&
                   sameText(s.refID, ref);
        },
        [&](const StoredTask& a, const StoredTask& b) {
            const int o = order(keyOfRow(a), keyOfRow(b));
            return high ? o < 0 : o > 0;
        });
    if (!r) return std::nullopt;
    return r->row;
}

std::optional<TaskRow> findBaseTask(int32_t branch, const QString& refID)
{
    const QString ref = foldedAscii(refID);
    // The rows already lie in stored order, so the first hit is the answer. A NULL DeltaH does not
    // count as 0.
    for (const StoredTask& s : tasks())
        if (matches(s.river, Compare::Equal, branch) && s.partial && matches(s.deltaH, Compare::Equal, 0) &&
            sameText(s.refID, ref))
            return s.row;
    return std::nullopt;
}

std::optional<TaskRow> findDischargeZeroTask(int32_t branch)
{
    for (const StoredTask& s : tasks())
        if (matches(s.river, Compare::Equal, branch) && matches(s.deltaQ, Compare::Equal, 0)) return s.row;
    return std::nullopt;
}

std::vector<vb::Variant> taskDataValues(const QString& code)
{
    Tables& t = tables();
    // Codes that differ only in ASCII case share one entry, which is right because the column
    // compares them as equal too.
    const QString key = foldedAscii(code);
    const auto found = t.taskData.constFind(key);
    // An entry may be an empty list: a code without data rows is remembered as well and not
    // queried again.
    if (found != t.taskData.cend()) return *found;
    auto rs = reference().OpenRecordset(
        QStringLiteral("SELECT \"Value\" FROM \"TaakstellingenData\" WHERE \"Code\" = ? "
                       "ORDER BY \"KmCode\" DESC, \"RivKm\" ASC, rowid"),
        dao::dbOpenSnapshot, {vb::Variant(code)});
    std::vector<vb::Variant> values;
    for (; !rs->IsEOF(); rs->MoveNext()) values.push_back(rs->Value(QStringLiteral("Value")));
    rs->Close();
    // Stored only after the whole recordset has been read, so a failed read leaves no entry and
    // the next call queries again.
    t.taskData.insert(key, values);
    return values;
}

std::optional<MatrixRow> findMatrixRow(Compare waal, double qWaal, Compare nederrijn, double qNRijn,
                                       const QString& refID, bool detentionOnly, MatrixOrder sort)
{
    const QString ref = foldedAscii(refID);
    const StoredMatrixRow* r = firstOf(
        matrix(),
        [&](const StoredMatrixRow& s) {
            return matches(s.qWaal, waal, qWaal) && matches(s.qNRijn, nederrijn, qNRijn) && sameText(s.refID, ref) &&
                   (!detentionOnly || s.detention);
        },
        [&](const StoredMatrixRow& a, const StoredMatrixRow& b) {
            // Never "before" means that the first passing row stays.
            if (sort == MatrixOrder::Stored) return false;
            // Q_nederrijn decides only between equal Q_Waal. Of the rows (100, 50) and (100, 20)
            // Ascending returns the second and Descending the first, as the sign turns both
            // columns around.
            int o = order(a.qWaal, b.qWaal);
            if (o == 0) o = order(a.qNRijn, b.qNRijn);
            return sort == MatrixOrder::Ascending ? o < 0 : o > 0;
        });
    if (!r) return std::nullopt;
    return r->row;
}

std::optional<vb::Variant> findUpstreamRetention(int32_t branch, double km)
{
    // The end must lie strictly below km, so an area that ends exactly there is not found. Of two
    // areas beginning at 850 and 870 the latter wins; one with a NULL begin is taken only when no
    // passing row has a begin.
    const StoredProject* r = firstOf(
        projects(),
        [&](const StoredProject& s) {
            return matches(s.river, Compare::Equal, branch) && matches(s.type, Compare::Equal, 15) &&
                   matches(s.end, Compare::Less, km);
        },
        [](const StoredProject& a, const StoredProject& b) { return order(a.begin, b.begin) > 0; });
    if (!r) return std::nullopt;
    return r->code;
}

} // namespace hydro
