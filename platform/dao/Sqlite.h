#pragma once
// Internal to the dao layer: a prepared statement with bound values and the
// mapping of SQLite's result codes to the engine's error numbers.
#include "dao/Dao.h"

struct sqlite3_stmt;

namespace dao {

[[noreturn]] void raiseSqlite(int rc, const QString& message, const QString& source);

class Statement {
public:
    Statement(sqlite3* db, const QString& sql, const QString& source);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(const Params& params);
    // True while a row is ready.
    bool step();

    int columnCount() const;
    QString columnName(int i) const;
    QString declType(int i) const;
    // The table a result column comes from (empty for an expression).
    QString tableName(int i) const;
    QString text(int i) const;
    int64_t integer(int i) const;
    // The value of a column as the runtime's variant, typed by the column's
    // declared type where SQLite stores a plainer one (Booleans as 0/-1).
    vb::Variant value(int i, const QString& declType) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    QString source_;
};

} // namespace dao
