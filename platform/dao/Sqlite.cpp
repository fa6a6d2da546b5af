/*
 * Wraps a single SQLite prepared statement and converts between SQLite's storage classes and the
 * runtime's variants. A caller constructs the statement, binds values by position, then calls
 * step() until it returns false, reading columns only while a row is ready. Failures in preparing,
 * binding or stepping go through raiseSqlite, which picks an engine error number and raises it, so
 * those calls have no error return to check. The column readers take an index from 0 and report no
 * errors themselves.
 */
#include "dao/Sqlite.h"

#include <sqlite3.h>

#include <limits>

namespace dao {

void raiseSqlite(int rc, const QString& message, const QString& source)
{
    // The low byte is the primary code and the higher bits hold SQLite's extended detail.
    // SQLITE_CONSTRAINT_UNIQUE, for instance, is 2067, and 2067 & 0xff gives 19, which is
    // SQLITE_CONSTRAINT.
    const int primary = rc & 0xff;
    int32_t number = err::ReservedError;
    QString text = message;
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        number = err::TableLocked;
        text = QStringLiteral("The table is locked by another user or process (%1).").arg(message);
        break;
    case SQLITE_READONLY:
        number = err::ReadOnly;
        break;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        number = err::UnrecognizedFormat;
        break;
    case SQLITE_CANTOPEN:
        number = err::FileNotFound;
        break;
    case SQLITE_CONSTRAINT:
        // The full rc is compared because only the extended code tells a duplicate key from other
        // constraints. A plain SQLITE_CONSTRAINT, a NOT NULL or a CHECK failure becomes
        // ValidationRule.
        number = (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) ? err::DuplicateKey
                                                                                         : err::ValidationRule;
        break;
    case SQLITE_ERROR:
        // SQLite reports these cases under one result code, so the message text decides. A syntax
        // error names the offending token first, hence contains rather than startsWith. With no
        // match the number stays ReservedError.
        if (message.startsWith(QLatin1String("no such table")))
            number = err::TableNotFound;
        else if (message.startsWith(QLatin1String("no such column")))
            number = err::TooFewParameters;
        else if (message.contains(QLatin1String("syntax error")))
            number = err::SyntaxError;
        else if (message.contains(QLatin1String("already exists")))
            number = err::TableExists;
        break;
    default:
        break;
    }
    vb::raise(number, source, text);
}

Statement::Statement(sqlite3* db, const QString& sql, const QString& source) : db_(db), source_(source)
{
    const QByteArray utf8 = sql.toUtf8();
    // Only the first statement in the text is compiled, since no tail pointer is passed. Blank or
    // comment-only SQL succeeds with stmt_ still null, which is why bind(), step() and
    // columnCount() test for it.
    const int rc = sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &stmt_, nullptr);
    // The destructor does not run when a constructor throws, so the cleanup happens here. The
    // message is copied first because a later SQLite call may replace it.
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        raiseSqlite(rc, msg, source_);
    }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::bind(const Params& params)
{
    if (!stmt_) return;
    // Passing fewer values is allowed: SQLite reads an unbound parameter as NULL.
    if (static_cast<int>(params.size()) > sqlite3_bind_parameter_count(stmt_))
        vb::raise(err::ReservedError, source_, QStringLiteral("More values than parameters in the query."));
    // SQLite numbers parameters from 1, so the counter goes up before the first bind.
    int i = 0;
    for (const vb::Variant& p : params) {
        ++i;
        int rc = SQLITE_OK;
        std::visit([&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, vb::Empty> || std::is_same_v<T, vb::Null>)
                rc = sqlite3_bind_null(stmt_, i);
            else if constexpr (std::is_same_v<T, bool>)
                rc = sqlite3_bind_int64(stmt_, i, v ? -1 : 0);
            else if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t>)
                rc = sqlite3_bind_int64(stmt_, i, v);
            else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
                rc = sqlite3_bind_double(stmt_, i, static_cast<double>(v));
            else if constexpr (std::is_same_v<T, vb::DateValue>)
                rc = sqlite3_bind_double(stmt_, i, v.serial);
            else {
                // SQLITE_TRANSIENT makes SQLite copy the bytes. They would otherwise be gone by
                // the time step() reads them, as t dies at the end of this branch.
                const QByteArray t = v.toUtf8();
                rc = sqlite3_bind_text(stmt_, i, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            }
        }, p.raw());
        if (rc != SQLITE_OK) raiseSqlite(rc, QString::fromUtf8(sqlite3_errmsg(db_)), source_);
    }
}

bool Statement::step()
{
    if (!stmt_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The extended code is fetched because raiseSqlite needs it to recognise a duplicate key.
    raiseSqlite(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)), source_);
}

int Statement::columnCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

QString Statement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(stmt_, i)); }

QString Statement::declType(int i) const
{
    // SQLite gives null for an expression such as count(*). With no declared type to go by,
    // value() falls back on the storage class alone.
    const char* t = sqlite3_column_decltype(stmt_, i);
    return t ? QString::fromUtf8(t) : QString();
}

QString Statement::tableName(int i) const
{
    // This is the real table behind the column, not an alias from the query. SQLite offers the
    // call only when built with SQLITE_ENABLE_COLUMN_METADATA.
    const char* t = sqlite3_column_table_name(stmt_, i);
    return t ? QString::fromUtf8(t) : QString();
}

QString Statement::text(int i) const
{
    // The text call must precede the byte count: it may convert the value to UTF-8, and the count
    // has to describe the converted form.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, i)) : QString();
}

int64_t Statement::integer(int i) const { return sqlite3_column_int64(stmt_, i); }

vb::Variant Statement::value(int i, const QString& declType) const
{
    const QString decl = declType.toUpper();
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_NULL:
        return vb::Variant(vb::Null{});
    // Fractional types are tested here too, because a column with numeric affinity, such as SINGLE
    // or DATE, stores a whole value like 2.0 as the integer 2.
    case SQLITE_INTEGER: {
        const int64_t v = sqlite3_column_int64(stmt_, i);
        if (decl.contains(QLatin1String("BOOL"))) return vb::Variant(v != 0);
        // The range checks matter because SQLite does not enforce the declared size. 40000 in a
        // SMALLINT column fails this test and drops through to the last return as a Long.
        if (decl.contains(QLatin1String("SMALLINT")) && v >= INT16_MIN && v <= INT16_MAX)
            return vb::Variant(static_cast<int16_t>(v));
        if ((decl.contains(QLatin1String("TINYINT")) || decl == QLatin1String("BYTE")) && v >= 0 && v <= 255)
            return vb::Variant(static_cast<uint8_t>(v));
        if (decl.contains(QLatin1String("FLOAT")) || decl.contains(QLatin1String("SINGLE")))
            return vb::Variant(static_cast<float>(v));
        if (decl.contains(QLatin1String("DOUB")) || decl.contains(QLatin1String("REAL")))
            return vb::Variant(static_cast<double>(v));
        if (decl.contains(QLatin1String("DATE"))) return vb::Variant(vb::DateValue(static_cast<double>(v)));
        return vb::Variant(v);   // Long when it fits, else Double
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(stmt_, i);
        if (decl.contains(QLatin1String("FLOAT")) || decl.contains(QLatin1String("SINGLE")))
            return vb::Variant(static_cast<float>(v));
        if (decl.contains(QLatin1String("DATE"))) return vb::Variant(vb::DateValue(v));
        if (decl.contains(QLatin1String("BOOL"))) return vb::Variant(v != 0.0);
        return vb::Variant(v);
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB:
    default:
        return vb::Variant(text(i));
    }
}

} // namespace dao
