#pragma once
// The database object model the program uses, on SQLite: an open database,
// recordsets with moves and a record count, fields by name, add, edit,
// update, delete and find, table and index definitions, execute and
// transactions. Failures raise vb::Error with the numbers the callers test
// (dao::err below).
//
// Rules every caller relies on:
// - Opening never creates a file unless OpenOptions::create is set; a
//   missing file raises 3024, a missing folder 3044.
// - Values are always bound as parameters ("?" in the SQL text); table and
//   column names go through quoteIdentifier.
// - A snapshot holds every row at once, so RecordCount is complete from
//   the start. MoveFirst/MoveLast on an empty recordset and any field access
//   without a current row raise 3021.
// - Fields are found by name without regard to case; an unknown name raises
//   3265. A table that does not exist raises TableNotFound (3078) when the
//   statement is prepared.
// - SQLite returns rows without ORDER BY in rowid order; callers that sort
//   add rowid as the last sort key so that ties keep the stored order.
#include "vb/Error.h"
#include "vb/Variant.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace dao {

namespace err {
inline constexpr int32_t ReservedError = 3000;          // any other engine failure
inline constexpr int32_t TableExists = 3010;
inline constexpr int32_t UpdateWithoutEdit = 3020;
inline constexpr int32_t NoCurrentRecord = 3021;
inline constexpr int32_t DuplicateKey = 3022;
inline constexpr int32_t FileNotFound = 3024;
inline constexpr int32_t ReadOnly = 3027;
inline constexpr int32_t InvalidPassword = 3031;
inline constexpr int32_t NoTransaction = 3034;
inline constexpr int32_t InvalidPath = 3044;
inline constexpr int32_t TooFewParameters = 3061;       // a column the query names does not exist
inline constexpr int32_t SyntaxError = 3075;
inline constexpr int32_t TableNotFound = 3078;          // the input table or query does not exist
inline constexpr int32_t RecordDeleted = 3167;
inline constexpr int32_t TableLocked = 3261;
inline constexpr int32_t ItemNotFound = 3265;
inline constexpr int32_t ValidationRule = 3316;
inline constexpr int32_t UnrecognizedFormat = 3343;
} // namespace err

enum RecordsetType { dbOpenTable = 1, dbOpenDynaset = 2, dbOpenSnapshot = 4, dbOpenForwardOnly = 8 };

enum DataType {
    dbBoolean = 1, dbByte = 2, dbInteger = 3, dbLong = 4, dbCurrency = 5,
    dbSingle = 6, dbDouble = 7, dbDate = 8, dbText = 10, dbMemo = 12
};

// A table or column name as a quoted SQL identifier ("Order", "IVB task").
QString quoteIdentifier(const QString& name);

// A pattern with the old wildcards ("*" any text, "?" one character) as a
// LIKE pattern with "\" as escape character (use: LIKE ? ESCAPE '\').
QString likePattern(const QString& jetPattern);

using Params = std::vector<vb::Variant>;

struct FieldDef {
    QString Name;
    DataType Type = dbText;
    int Size = 0;                 // maximum length of a text field, 0 = none
};

struct IndexDef {
    QString Name;
    QStringList Fields;
    bool Primary = false;
    bool Unique = false;
};

struct TableDef {
    QString Name;
    std::vector<FieldDef> Fields;
    std::vector<IndexDef> Indexes;

    // 0-based position of a field; raises 3265 when the table has none.
    int OrdinalPosition(const QString& field) const;
};

class Recordset;
using RecordsetPtr = std::shared_ptr<Recordset>;

struct OpenOptions {
    bool readOnly = false;
    bool exclusive = false;
    bool create = false;          // create the file when it is missing
};

class Database : public std::enable_shared_from_this<Database> {
public:
    static std::shared_ptr<Database> OpenDatabase(const QString& path, OpenOptions options = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The path the database was opened with.
    const QString& Name() const { return name_; }
    bool ReadOnly() const { return options_.readOnly; }
    void Close();

    // A query (or a bare table name) as a recordset. A snapshot is a fixed
    // copy of the rows; a dynaset or table recordset over one table can be
    // edited and writes each Update through at once.
    RecordsetPtr OpenRecordset(const QString& sql, RecordsetType type = dbOpenDynaset,
                               const Params& params = {});

    // Runs a statement that returns no rows; the number of rows it changed.
    int64_t Execute(const QString& sql, const Params& params = {});

    // Runs a script of several statements (a schema, a set of fixture rows).
    // Only for trusted text that the program or its tests carry themselves.
    void ExecuteScript(const QString& sql);

    // Table definitions.
    QStringList TableNames() const;
    bool TableExists(const QString& name) const;
    TableDef GetTableDef(const QString& name) const;      // 3265 when missing
    void AppendTableDef(const TableDef& def);              // 3010 when it exists
    void DeleteTableDef(const QString& name);              // 3265 when missing

    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool InTransaction() const { return inTransaction_; }

    // The underlying connection, for the layer's own recordsets.
    sqlite3* handle() const;

private:
    Database(QString name, OpenOptions options);
    QString name_;
    OpenOptions options_;
    sqlite3* db_ = nullptr;
    bool inTransaction_ = false;
};

using DatabasePtr = std::shared_ptr<Database>;

class Field {
public:
    Field(Recordset* owner, int index) : owner_(owner), index_(index) {}
    QString Name() const;
    int OrdinalPosition() const { return index_; }
    vb::Variant Value() const;
    void setValue(const vb::Variant& value);
    bool IsNull() const;

private:
    Recordset* owner_;
    int index_;
};

class Recordset {
public:
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;
    ~Recordset();

    RecordsetType Type() const { return type_; }
    bool Updatable() const;

    // Moves. MoveFirst/MoveLast raise 3021 on an empty recordset; MoveNext at
    // EOF and MovePrevious at BOF raise 3021.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    bool IsEOF() const;                                // the runtime's EOF (a C macro name)
    bool IsBOF() const;
    // Number of rows (deleted rows not counted).
    int RecordCount() const;

    // Fields of the current row.
    int FieldCount() const { return static_cast<int>(columns_.size()); }
    Field Fields(const QString& name);                 // 3265 when absent
    Field Fields(int index);                           // 3265 when out of range
    vb::Variant Value(const QString& name) const;      // shorthand for Fields(name).Value()
    vb::Variant Value(int index) const;
    void setValue(const QString& name, const vb::Variant& value);
    bool HasField(const QString& name) const;
    QStringList FieldNames() const { return columns_; }

    // Finds the first (or next) row whose field equals the value (text
    // compared without case, numbers by value). NoMatch tells the outcome;
    // without a match the current row does not change.
    void FindFirst(const QString& field, const vb::Variant& value);
    void FindNext(const QString& field, const vb::Variant& value);
    bool NoMatch() const { return noMatch_; }

    // Editing (dynaset and table recordsets only; 3027 otherwise).
    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    // Position of the row last added or changed; Bookmark moves to it.
    std::optional<int> LastModified() const { return lastModified_; }
    int Bookmark() const;
    void setBookmark(int bookmark);

    void Close();

private:
    friend class Database;
    friend class Field;
    struct Row {
        int64_t rowid = 0;
        std::vector<vb::Variant> values;
        bool deleted = false;
    };
    enum class EditMode { None, Edit, Add };

    Recordset(DatabasePtr db, RecordsetType type);
    int columnIndex(const QString& name) const;        // -1 when absent
    int requireColumn(const QString& name) const;
    const Row& currentRow() const;
    std::vector<vb::Variant>& editBuffer();
    void find(const QString& field, const vb::Variant& value, int from);
    void skipDeletedForward();
    void skipDeletedBackward();

    DatabasePtr db_;
    RecordsetType type_;
    QString table_;                                    // source table of an updatable recordset
    QStringList columns_;
    std::vector<QString> declTypes_;
    std::vector<Row> rows_;
    int pos_ = 0;                                      // -1 = BOF, rows_.size() = EOF
    bool noMatch_ = true;
    EditMode mode_ = EditMode::None;
    std::vector<vb::Variant> buffer_;
    std::optional<int> lastModified_;
    bool closed_ = false;
};

} // namespace dao
