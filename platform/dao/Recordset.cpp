#include "dao/Dao.h"
#include "dao/Sqlite.h"

#include <sqlite3.h>

namespace dao {

namespace {
const QString kSourceRecordset = QStringLiteral("DAO.Recordset");

[[noreturn]] void noCurrentRecord()
{
    vb::raise(err::NoCurrentRecord, kSourceRecordset, QStringLiteral("No current record."));
}

[[noreturn]] void itemNotFound()
{
    vb::raise(err::ItemNotFound, QStringLiteral("DAO.Fields"), QStringLiteral("Item not found in this collection."));
}

[[noreturn]] void readOnly()
{
    vb::raise(err::ReadOnly, kSourceRecordset, QStringLiteral("Cannot update. Database or object is read-only."));
}

// The text after a leading "SELECT" (and blanks), when the query starts so.
int selectListStart(const QString& sql)
{
    int i = 0;
    while (i < sql.size() && sql.at(i).isSpace()) ++i;
    if (sql.mid(i, 6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0) return -1;
    if (i + 6 < sql.size() && !sql.at(i + 6).isSpace()) return -1;
    return i + 6;
}

bool looksLikeTableName(const QString& sql)
{
    const QString t = sql.trimmed();
    return !t.isEmpty() && selectListStart(t) < 0 && !t.contains(QLatin1Char(' ')) ? true
           : (t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')) && t.count(QLatin1Char('"')) == 2);
}

bool valuesEqual(const vb::Variant& a, const vb::Variant& b)
{
    if (a.isNull() || b.isNull() || a.isEmpty() || b.isEmpty())
        return (a.isNull() && b.isNull()) || (a.isEmpty() && b.isEmpty());
    if (a.isString() || b.isString())
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    return a.toDouble() == b.toDouble();
}
} // namespace

// ---- Database::OpenRecordset -------------------------------------------

RecordsetPtr Database::OpenRecordset(const QString& sql, RecordsetType type, const Params& params)
{
    RecordsetPtr rs(new Recordset(shared_from_this(), type));
    QString query = sql;
    if (looksLikeTableName(sql)) {
        QString name = sql.trimmed();
        if (name.startsWith(QLatin1Char('"'))) name = name.mid(1, name.size() - 2);
        if (!TableExists(name))
            vb::raise(err::TableNotFound, QStringLiteral("DAO.Database"),
                      QStringLiteral("The Microsoft Jet database engine cannot find the input table or query '%1'.").arg(name));
        query = QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quoteIdentifier(name));
    }
    const bool wantsEdit = type != dbOpenSnapshot && type != dbOpenForwardOnly && !options_.readOnly;

    // Which table the rows come from: an editable recordset needs one table.
    QString table;
    if (wantsEdit) {
        Statement probe(handle(), query, QStringLiteral("DAO.Database"));
        for (int i = 0; i < probe.columnCount(); ++i) {
            const QString t = probe.tableName(i);
            if (t.isEmpty() || (!table.isEmpty() && t.compare(table, Qt::CaseInsensitive) != 0)) {
                table.clear();
                break;
            }
            table = t;
        }
    }
    const int listStart = selectListStart(query);
    // DISTINCT rows stand for no single stored row: such a result is read-only.
    if (listStart >= 0 && query.mid(listStart).trimmed().startsWith(QLatin1String("DISTINCT"), Qt::CaseInsensitive))
        table.clear();
    if (!table.isEmpty() && listStart >= 0) {
        // Fetch the rowid with every row so that edits find their row again.
        query = query.left(listStart) + QStringLiteral(" %1.rowid AS \"__dao_rowid\",").arg(quoteIdentifier(table))
                + query.mid(listStart);
        rs->table_ = table;
    }
    Statement st(handle(), query, QStringLiteral("DAO.Database"));
    st.bind(params);
    const int first = rs->table_.isEmpty() ? 0 : 1;
    for (int i = first; i < st.columnCount(); ++i) {
        rs->columns_ << st.columnName(i);
        rs->declTypes_.push_back(st.declType(i));
    }
    while (st.step()) {
        Recordset::Row row;
        if (first) row.rowid = st.integer(0);
        row.values.reserve(rs->columns_.size());
        for (int i = first; i < st.columnCount(); ++i) row.values.push_back(st.value(i, rs->declTypes_[i - first]));
        rs->rows_.push_back(std::move(row));
    }
    rs->pos_ = 0;
    return rs;
}

// ---- Recordset ---------------------------------------------------------

Recordset::Recordset(DatabasePtr db, RecordsetType type) : db_(std::move(db)), type_(type) {}

Recordset::~Recordset() = default;

bool Recordset::Updatable() const { return !table_.isEmpty(); }

void Recordset::Close()
{
    closed_ = true;
    rows_.clear();
    mode_ = EditMode::None;
}

void Recordset::skipDeletedForward()
{
    while (pos_ >= 0 && pos_ < static_cast<int>(rows_.size()) && rows_[pos_].deleted) ++pos_;
}

void Recordset::skipDeletedBackward()
{
    while (pos_ >= 0 && pos_ < static_cast<int>(rows_.size()) && rows_[pos_].deleted) --pos_;
}

int Recordset::RecordCount() const
{
    int n = 0;
    for (const Row& r : rows_)
        if (!r.deleted) ++n;
    return n;
}

bool Recordset::IsEOF() const
{
    return RecordCount() == 0 || pos_ >= static_cast<int>(rows_.size());
}

bool Recordset::IsBOF() const
{
    return RecordCount() == 0 || pos_ < 0;
}

void Recordset::MoveFirst()
{
    if (RecordCount() == 0) noCurrentRecord();
    mode_ = EditMode::None;
    pos_ = 0;
    skipDeletedForward();
}

void Recordset::MoveLast()
{
    if (RecordCount() == 0) noCurrentRecord();
    mode_ = EditMode::None;
    pos_ = static_cast<int>(rows_.size()) - 1;
    skipDeletedBackward();
}

void Recordset::MoveNext()
{
    if (pos_ >= static_cast<int>(rows_.size())) noCurrentRecord();
    mode_ = EditMode::None;
    ++pos_;
    skipDeletedForward();
}

void Recordset::MovePrevious()
{
    if (pos_ < 0) noCurrentRecord();
    mode_ = EditMode::None;
    --pos_;
    skipDeletedBackward();
}

int Recordset::columnIndex(const QString& name) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int Recordset::requireColumn(const QString& name) const
{
    const int i = columnIndex(name);
    if (i < 0) itemNotFound();
    return i;
}

bool Recordset::HasField(const QString& name) const { return columnIndex(name) >= 0; }

const Recordset::Row& Recordset::currentRow() const
{
    if (closed_ || pos_ < 0 || pos_ >= static_cast<int>(rows_.size())) noCurrentRecord();
    if (rows_[pos_].deleted)
        vb::raise(err::RecordDeleted, kSourceRecordset, QStringLiteral("Record is deleted."));
    return rows_[pos_];
}

Field Recordset::Fields(const QString& name) { return Field(this, requireColumn(name)); }

Field Recordset::Fields(int index)
{
    if (index < 0 || index >= columns_.size()) itemNotFound();
    return Field(this, index);
}

vb::Variant Recordset::Value(const QString& name) const
{
    const int i = requireColumn(name);
    return Value(i);
}

vb::Variant Recordset::Value(int index) const
{
    if (index < 0 || index >= columns_.size()) itemNotFound();
    if (mode_ != EditMode::None) return buffer_[index];
    return currentRow().values[index];
}

void Recordset::setValue(const QString& name, const vb::Variant& value)
{
    Fields(name).setValue(value);
}

std::vector<vb::Variant>& Recordset::editBuffer()
{
    if (mode_ == EditMode::None)
        vb::raise(err::UpdateWithoutEdit, kSourceRecordset, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    return buffer_;
}

void Recordset::find(const QString& field, const vb::Variant& value, int from)
{
    const int col = requireColumn(field);
    noMatch_ = true;
    for (int i = std::max(from, 0); i < static_cast<int>(rows_.size()); ++i) {
        if (rows_[i].deleted) continue;
        if (valuesEqual(rows_[i].values[col], value)) {
            pos_ = i;
            noMatch_ = false;
            mode_ = EditMode::None;
            return;
        }
    }
}

void Recordset::FindFirst(const QString& field, const vb::Variant& value) { find(field, value, 0); }

void Recordset::FindNext(const QString& field, const vb::Variant& value) { find(field, value, pos_ + 1); }

void Recordset::AddNew()
{
    if (!Updatable()) readOnly();
    buffer_.assign(columns_.size(), vb::Variant(vb::Null{}));
    mode_ = EditMode::Add;
}

void Recordset::Edit()
{
    if (!Updatable()) readOnly();
    buffer_ = currentRow().values;
    mode_ = EditMode::Edit;
}

void Recordset::CancelUpdate()
{
    editBuffer();
    mode_ = EditMode::None;
}

void Recordset::Update()
{
    auto& buf = editBuffer();
    const QString table = quoteIdentifier(table_);
    sqlite3* db = db_->handle();
    if (mode_ == EditMode::Add) {
        QStringList cols, marks;
        Params params;
        for (int i = 0; i < columns_.size(); ++i) {
            if (buf[i].isNull() || buf[i].isEmpty()) continue;   // columns left alone keep their defaults
            cols << quoteIdentifier(columns_.at(i));
            marks << QStringLiteral("?");
            params.push_back(buf[i]);
        }
        const QString sql = cols.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        {
            Statement st(db, sql, kSourceRecordset);
            st.bind(params);
            st.step();
        }
        Row row;
        row.rowid = sqlite3_last_insert_rowid(db);
        // Read the stored row back, so that counters and defaults show.
        QStringList sel;
        for (const QString& c : columns_) sel << quoteIdentifier(c);
        Statement back(db, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1").arg(sel.join(QLatin1Char(',')), table), kSourceRecordset);
        back.bind({vb::Variant(row.rowid)});
        if (back.step())
            for (int i = 0; i < columns_.size(); ++i) row.values.push_back(back.value(i, declTypes_[i]));
        else
            row.values = buf;
        rows_.push_back(std::move(row));
        lastModified_ = static_cast<int>(rows_.size()) - 1;
    } else {
        Row& row = rows_[pos_];
        QStringList sets;
        Params params;
        for (int i = 0; i < columns_.size(); ++i) {
            sets << quoteIdentifier(columns_.at(i)) + QStringLiteral(" = ?");
            params.push_back(buf[i]);
        }
        params.push_back(vb::Variant(row.rowid));
        Statement st(db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table, sets.join(QStringLiteral(", "))), kSourceRecordset);
        st.bind(params);
        st.step();
        row.values = buf;
        lastModified_ = pos_;
    }
    mode_ = EditMode::None;
}

void Recordset::Delete()
{
    if (!Updatable()) readOnly();
    mode_ = EditMode::None;
    Row& row = const_cast<Row&>(currentRow());
    Statement st(db_->handle(), QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(quoteIdentifier(table_)), kSourceRecordset);
    st.bind({vb::Variant(row.rowid)});
    st.step();
    row.deleted = true;
}

int Recordset::Bookmark() const
{
    currentRow();
    return pos_;
}

void Recordset::setBookmark(int bookmark)
{
    if (bookmark < 0 || bookmark >= static_cast<int>(rows_.size()) || rows_[bookmark].deleted)
        vb::raise(err::NoCurrentRecord, kSourceRecordset, QStringLiteral("Not a valid bookmark."));
    mode_ = EditMode::None;
    pos_ = bookmark;
}

// ---- Field -------------------------------------------------------------

QString Field::Name() const { return owner_->columns_.at(index_); }

vb::Variant Field::Value() const { return owner_->Value(index_); }

bool Field::IsNull() const { return Value().isNull(); }

void Field::setValue(const vb::Variant& value)
{
    auto& buf = owner_->editBuffer();
    buf[index_] = value;
}

} // namespace dao
