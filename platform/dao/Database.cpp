#include "dao/Dao.h"
#include "dao/Sqlite.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace dao {

namespace {
const QString kSource = QStringLiteral("DAO.Database");

QString fieldTypeSql(const FieldDef& f)
{
    // Declared types that SQLite's affinity rules map sensibly and that the
    // recordset reads back as the matching runtime type.
    switch (f.Type) {
    case dbBoolean: return QStringLiteral("BOOLEAN");
    case dbByte: return QStringLiteral("TINYINT");
    case dbInteger: return QStringLiteral("SMALLINT");
    case dbLong: return QStringLiteral("INTEGER");
    case dbCurrency: return QStringLiteral("CURRENCY");
    case dbSingle: return QStringLiteral("FLOAT");
    case dbDouble: return QStringLiteral("DOUBLE");
    case dbDate: return QStringLiteral("DATETIME");
    case dbText: return QStringLiteral("TEXT");
    case dbMemo: return QStringLiteral("MEMO");
    }
    return QStringLiteral("TEXT");
}

DataType fieldTypeFromSql(const QString& decl)
{
    const QString d = decl.toUpper();
    if (d.contains(QLatin1String("BOOL"))) return dbBoolean;
    if (d.contains(QLatin1String("TINYINT")) || d == QLatin1String("BYTE")) return dbByte;
    if (d.contains(QLatin1String("SMALLINT"))) return dbInteger;
    if (d.contains(QLatin1String("INT")) || d == QLatin1String("LONG")) return dbLong;
    if (d.contains(QLatin1String("CURRENCY"))) return dbCurrency;
    if (d.contains(QLatin1String("FLOAT")) || d.contains(QLatin1String("SINGLE"))) return dbSingle;
    if (d.contains(QLatin1String("DOUB")) || d.contains(QLatin1String("REAL"))) return dbDouble;
    if (d.contains(QLatin1String("DATE"))) return dbDate;
    if (d.contains(QLatin1String("MEMO"))) return dbMemo;
    return dbText;
}
} // namespace

QString quoteIdentifier(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString likePattern(const QString& jetPattern)
{
    QString out;
    out.reserve(jetPattern.size());
    for (const QChar c : jetPattern) {
        if (c == QLatin1Char('*')) out += QLatin1Char('%');
        else if (c == QLatin1Char('?')) out += QLatin1Char('_');
        else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
            out += c;
        } else out += c;
    }
    return out;
}

int TableDef::OrdinalPosition(const QString& field) const
{
    for (size_t i = 0; i < Fields.size(); ++i)
        if (Fields[i].Name.compare(field, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    vb::raise(err::ItemNotFound, QStringLiteral("DAO.Fields"),
              QStringLiteral("Item not found in this collection."));
}

Database::Database(QString name, OpenOptions options) : name_(std::move(name)), options_(options) {}

Database::~Database() { Close(); }

sqlite3* Database::handle() const
{
    if (!db_) vb::raise(err::ReservedError, kSource, QStringLiteral("The database is closed."));
    return db_;
}

std::shared_ptr<Database> Database::OpenDatabase(const QString& path, OpenOptions options)
{
    const QFileInfo info(path);
    if (path.isEmpty() || info.isDir())
        vb::raise(err::InvalidPath, kSource, QStringLiteral("'%1' is not a valid path.").arg(path));
    if (!info.exists()) {
        if (!info.absoluteDir().exists())
            vb::raise(err::InvalidPath, kSource, QStringLiteral("'%1' is not a valid path.").arg(path));
        if (!options.create)
            vb::raise(err::FileNotFound, kSource, QStringLiteral("Could not find file '%1'.").arg(path));
    }
    std::shared_ptr<Database> db(new Database(path, options));
    int flags = 0;
    flags |= options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (options.create && !options.readOnly) flags |= SQLITE_OPEN_CREATE;
    const QByteArray file = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(file.constData(), &db->db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db->db_ ? QString::fromUtf8(sqlite3_errmsg(db->db_)) : QString();
        sqlite3_close(db->db_);
        db->db_ = nullptr;
        if (rc == SQLITE_CANTOPEN)
            vb::raise(err::FileNotFound, kSource, QStringLiteral("Could not find file '%1'.").arg(path));
        raiseSqlite(rc, msg, kSource);
    }
    sqlite3_busy_timeout(db->db_, 200);
    sqlite3_extended_result_codes(db->db_, 1);
    // A double-quoted name is always an identifier: a misspelt column must
    // fail instead of turning into a text literal.
    sqlite3_db_config(db->db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db->db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // A file that is no database fails at its first read; make that happen now.
    try {
        Statement check(db->db_, QStringLiteral("SELECT count(*) FROM sqlite_master"), kSource);
        check.step();
        if (options.exclusive && !options.readOnly)
            Statement(db->db_, QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"), kSource).step();
        if (!options.readOnly)
            Statement(db->db_, QStringLiteral("PRAGMA foreign_keys=OFF"), kSource).step();
    } catch (...) {
        sqlite3_close(db->db_);
        db->db_ = nullptr;
        throw;
    }
    return db;
}

void Database::Close()
{
    if (!db_) return;
    if (inTransaction_) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        inTransaction_ = false;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

int64_t Database::Execute(const QString& sql, const Params& params)
{
    if (options_.readOnly)
        vb::raise(err::ReadOnly, kSource, QStringLiteral("Cannot update. Database or object is read-only."));
    Statement st(handle(), sql, kSource);
    st.bind(params);
    while (st.step()) {}
    return sqlite3_changes64(db_);
}

void Database::ExecuteScript(const QString& sql)
{
    if (options_.readOnly)
        vb::raise(err::ReadOnly, kSource, QStringLiteral("Cannot update. Database or object is read-only."));
    char* message = nullptr;
    const int rc = sqlite3_exec(handle(), sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : QString();
        const int code = sqlite3_extended_errcode(db_);
        sqlite3_free(message);
        if (!sqlite3_get_autocommit(db_) && !inTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        raiseSqlite(code, text, kSource);
    }
}

QStringList Database::TableNames() const
{
    Statement st(handle(), QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type IN ('table','view') "
        "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"), kSource);
    QStringList names;
    while (st.step()) names << st.text(0);
    return names;
}

bool Database::TableExists(const QString& name) const
{
    Statement st(handle(), QStringLiteral(
        "SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE"), kSource);
    st.bind({vb::Variant(name)});
    return st.step();
}

TableDef Database::GetTableDef(const QString& name) const
{
    if (!TableExists(name))
        vb::raise(err::ItemNotFound, QStringLiteral("DAO.TableDefs"),
                  QStringLiteral("Item not found in this collection."));
    TableDef def;
    {
        Statement st(handle(), QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE"), kSource);
        st.bind({vb::Variant(name)});
        st.step();
        def.Name = st.text(0);
    }
    {
        Statement st(handle(), QStringLiteral("SELECT name, type FROM pragma_table_info(?1) ORDER BY cid"), kSource);
        st.bind({vb::Variant(def.Name)});
        while (st.step()) {
            FieldDef f;
            f.Name = st.text(0);
            f.Type = fieldTypeFromSql(st.text(1));
            def.Fields.push_back(f);
        }
    }
    {
        Statement st(handle(), QStringLiteral(
            "SELECT name, \"unique\", origin FROM pragma_index_list(?1) ORDER BY seq DESC"), kSource);
        st.bind({vb::Variant(def.Name)});
        while (st.step()) {
            IndexDef idx;
            idx.Name = st.text(0);
            idx.Unique = st.integer(1) != 0;
            idx.Primary = st.text(2) == QLatin1String("pk");
            Statement cols(handle(), QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"), kSource);
            cols.bind({vb::Variant(idx.Name)});
            while (cols.step()) idx.Fields << cols.text(0);
            def.Indexes.push_back(idx);
        }
    }
    return def;
}

void Database::AppendTableDef(const TableDef& def)
{
    if (options_.readOnly)
        vb::raise(err::ReadOnly, kSource, QStringLiteral("Cannot update. Database or object is read-only."));
    if (TableExists(def.Name))
        vb::raise(err::TableExists, kSource, QStringLiteral("Table '%1' already exists.").arg(def.Name));
    if (def.Fields.empty())
        vb::raise(err::ReservedError, kSource, QStringLiteral("A table needs at least one field."));
    QStringList cols;
    QStringList pk;
    for (const IndexDef& idx : def.Indexes)
        if (idx.Primary) pk = idx.Fields;
    for (const FieldDef& f : def.Fields) {
        QString c = quoteIdentifier(f.Name) + QLatin1Char(' ') + fieldTypeSql(f);
        if (f.Type == dbText && f.Size > 0)
            c += QStringLiteral(" CHECK (length(%1) <= %2)").arg(quoteIdentifier(f.Name)).arg(f.Size);
        cols << c;
    }
    if (!pk.isEmpty()) {
        QStringList q;
        for (const QString& p : pk) q << quoteIdentifier(p);
        cols << QStringLiteral("PRIMARY KEY (%1)").arg(q.join(QLatin1Char(',')));
    }
    const bool ownTransaction = !inTransaction_;
    if (ownTransaction) BeginTrans();
    try {
        Execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdentifier(def.Name), cols.join(QStringLiteral(", "))));
        for (const IndexDef& idx : def.Indexes) {
            if (idx.Primary) continue;
            QStringList q;
            for (const QString& p : idx.Fields) q << quoteIdentifier(p);
            Execute(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                        .arg(idx.Unique ? QStringLiteral("UNIQUE ") : QString(), quoteIdentifier(idx.Name),
                             quoteIdentifier(def.Name), q.join(QLatin1Char(','))));
        }
        if (ownTransaction) CommitTrans();
    } catch (...) {
        if (ownTransaction) Rollback();
        throw;
    }
}

void Database::DeleteTableDef(const QString& name)
{
    if (!TableExists(name))
        vb::raise(err::ItemNotFound, QStringLiteral("DAO.TableDefs"),
                  QStringLiteral("Item not found in this collection."));
    Execute(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(name)));
}

void Database::BeginTrans()
{
    if (inTransaction_)
        vb::raise(err::ReservedError, kSource, QStringLiteral("Transactions cannot be nested."));
    Statement(handle(), QStringLiteral("BEGIN"), kSource).step();
    inTransaction_ = true;
}

void Database::CommitTrans()
{
    if (!inTransaction_)
        vb::raise(err::NoTransaction, kSource,
                  QStringLiteral("You tried to commit or rollback a transaction without first beginning a transaction."));
    Statement(handle(), QStringLiteral("COMMIT"), kSource).step();
    inTransaction_ = false;
}

void Database::Rollback()
{
    if (!inTransaction_)
        vb::raise(err::NoTransaction, kSource,
                  QStringLiteral("You tried to commit or rollback a transaction without first beginning a transaction."));
    inTransaction_ = false;
    Statement(handle(), QStringLiteral("ROLLBACK"), kSource).step();
}

} // namespace dao
