/*
 * Exercises the dao layer from the outside, against real SQLite files in temporary folders. The
 * fixture builds a small table with three rows afresh for each of its tests, so a test may change
 * or delete rows without affecting the next. Expected failures run inside errorNumber, which turns
 * a raised error into its number for comparison with the dao::err constants. The tests cover
 * opening, moving, editing, table definitions, transactions, locking and scripts. Many expected
 * counts follow directly from the fixture's rows, so changing those rows means revisiting the
 * numbers.
 */
#include "dao/Dao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using dao::Database;
using dao::DatabasePtr;
using vb::Variant;

namespace {

// Returns 0 when f raises nothing, so a missing error shows up as a mismatch with the expected
// number. Other exception types pass through and fail the test.
int errorNumber(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

class DaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so nothing runs against a
        // path in a folder that was never made.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("test.db"));
        db = Database::OpenDatabase(path, {.create = true});
        // The names include reserved words, a space, a plus sign and a hyphen, so they work only
        // as quoted identifiers. NOCASE on ID lets later tests find \"ZRV\" by \"zrv\".
        db->Execute(QStringLiteral(
            "CREATE TABLE \"References\"(\"ID\" TEXT COLLATE NOCASE, \"Order\" INTEGER, \"Flag\" BOOLEAN, "
            "\"Small\" SMALLINT, \"Value\" FLOAT, \"IVB task\" TEXT, \"dike_cost_100+\" REAL, \"X-coordinate\" DOUBLE)"));
        // Rowids follow this order: ZRV is 1, HNT 2 and abc 3. Two rows share Order 2, which the
        // sorting, editing and transaction tests rely on. The last three columns are not filled
        // and stay NULL.
        const char* rows[][2] = {{"ZRV", "2"}, {"HNT", "1"}, {"abc", "2"}};
        for (const auto& r : rows)
            db->Execute(QStringLiteral("INSERT INTO \"References\"(\"ID\", \"Order\", \"Flag\", \"Small\", \"Value\") "
                                       "VALUES (?, ?, ?, ?, ?)"),
                        {Variant(QString::fromLatin1(r[0])), Variant(QString::fromLatin1(r[1]).toInt()), Variant(true),
                         Variant(int16_t(7)), Variant(0.5f)});
    }

    // Members are destroyed in reverse order, so db is released before dir removes the folder with
    // the file in it.
    QTemporaryDir dir;
    QString path;
    DatabasePtr db;
};

} // namespace

TEST(DaoOpen, MissingFileOrFolderRaisesAndCreatesNothing)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("new.mdb"));
    // With the folder present and only the file absent the number is FileNotFound. An absent
    // folder, a path that is itself a folder and an empty path give InvalidPath.
    EXPECT_EQ(errorNumber([&] { Database::OpenDatabase(missing); }), dao::err::FileNotFound);
    EXPECT_EQ(errorNumber([&] { Database::OpenDatabase(missing, {.readOnly = true}); }), dao::err::FileNotFound);
    // Checked after both attempts, since an ordinary SQLite open would have left a new file
    // behind.
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(errorNumber([&] { Database::OpenDatabase(dir.filePath(QStringLiteral("nofolder/x.mdb"))); }),
              dao::err::InvalidPath);
    EXPECT_EQ(errorNumber([&] { Database::OpenDatabase(dir.path()); }), dao::err::InvalidPath);
    EXPECT_EQ(errorNumber([&] { Database::OpenDatabase(QString()); }), dao::err::InvalidPath);
}

TEST(DaoOpen, CreateOnRequestAndRejectForeignFiles)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("alt.mdb"));
    auto db = Database::OpenDatabase(p, {.create = true});
    EXPECT_TRUE(QFileInfo::exists(p));
    EXPECT_EQ(db->Name(), p);
    db->Close();

    const QString junk = dir.filePath(QStringLiteral("junk.mdb"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // These bytes do not begin with SQLite's file header. SQLite checks the header when it first
    // reads the file, not on opening it, so OpenDatabase has to look at the contents for the error
    // to arise here.
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_EQ(errorNumber([&] { Database::OpenDatabase(junk); }), dao::err::UnrecognizedFormat);
}

TEST_F(DaoTest, ReadOnlyDatabaseRefusesEveryChange)
{
    // The fixture's own connection is closed first because the next one asks for exclusive use of
    // the file.
    db->Close();
    auto ro = Database::OpenDatabase(path, {.readOnly = true, .exclusive = true});
    EXPECT_EQ(errorNumber([&] { ro->Execute(QStringLiteral("DELETE FROM \"References\"")); }), dao::err::ReadOnly);
    // Asking for a dynaset on a read-only database still succeeds. The refusal comes at Edit(),
    // and Updatable() lets a caller find out beforehand.
    auto rs = ro->OpenRecordset(QStringLiteral("References"), dao::dbOpenDynaset);
    EXPECT_FALSE(rs->Updatable());
    EXPECT_EQ(errorNumber([&] { rs->Edit(); }), dao::err::ReadOnly);
    EXPECT_EQ(errorNumber([&] { ro->AppendTableDef({QStringLiteral("T"), {{QStringLiteral("A")}}, {}}); }),
              dao::err::ReadOnly);
    // The recordset was opened after the refused DELETE, so a count of 3 also shows that no row
    // was lost.
    EXPECT_EQ(rs->RecordCount(), 3);
}

TEST_F(DaoTest, SnapshotMovesCountsAndNoCurrentRecord)
{
    // The sort gives HNT (Order 1), then ZRV and abc (both Order 2, rowids 1 and 3). The steps
    // below walk through exactly that sequence.
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM \"References\" ORDER BY \"Order\", rowid"),
                                dao::dbOpenSnapshot);
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_FALSE(rs->IsEOF());
    EXPECT_EQ(rs->Value(QStringLiteral("id")).toString(), QStringLiteral("HNT"));
    rs->MoveNext();
    EXPECT_EQ(rs->Value(QStringLiteral("ID")).toString(), QStringLiteral("ZRV"));   // ties keep the stored order
    rs->MoveLast();
    EXPECT_EQ(rs->Value(0).toString(), QStringLiteral("abc"));
    // Stepping off the last row is allowed and sets EOF. Only a further MoveNext from there
    // raises, so a plain loop until IsEOF() ends without an error.
    rs->MoveNext();
    EXPECT_TRUE(rs->IsEOF());
    EXPECT_EQ(errorNumber([&] { rs->Value(QStringLiteral("ID")); }), dao::err::NoCurrentRecord);
    EXPECT_EQ(errorNumber([&] { rs->MoveNext(); }), dao::err::NoCurrentRecord);
    rs->MoveFirst();
    // The pair is checked as one: it passes whichever of the two moves raises.
    EXPECT_EQ(errorNumber([&] { rs->MovePrevious(); rs->MovePrevious(); }), dao::err::NoCurrentRecord);
    EXPECT_EQ(errorNumber([&] { rs->Value(QStringLiteral("NoSuchField")); }), dao::err::ItemNotFound);
    EXPECT_EQ(errorNumber([&] { rs->Fields(99); }), dao::err::ItemNotFound);
    // The database is writable here, so this refusal comes from the snapshot type itself.
    EXPECT_EQ(errorNumber([&] { rs->Edit(); }), dao::err::ReadOnly);

    // An empty result is at BOF and EOF together, and even MoveFirst raises. Code that may get no
    // rows has to test IsEOF() before it moves.
    auto empty = db->OpenRecordset(QStringLiteral("SELECT * FROM \"References\" WHERE \"ID\" = ?"),
                                   dao::dbOpenSnapshot, {Variant(QStringLiteral("none"))});
    EXPECT_TRUE(empty->IsEOF());
    EXPECT_TRUE(empty->IsBOF());
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_EQ(errorNumber([&] { empty->MoveLast(); }), dao::err::NoCurrentRecord);
    EXPECT_EQ(errorNumber([&] { empty->MoveFirst(); }), dao::err::NoCurrentRecord);
}

TEST_F(DaoTest, ErrorsForMissingTablesColumnsAndBadSql)
{
    // Both ways of naming a source, SQL text and a bare table name, must end in the same error
    // number.
    EXPECT_EQ(errorNumber([&] { db->OpenRecordset(QStringLiteral("SELECT * FROM \"Nope\""), dao::dbOpenSnapshot); }),
              dao::err::TableNotFound);
    EXPECT_EQ(errorNumber([&] { db->OpenRecordset(QStringLiteral("Nope"), dao::dbOpenDynaset); }),
              dao::err::TableNotFound);
    // SQLite can be set to read an unmatched double-quoted name as a string literal, which would
    // return rows here. The test holds only while that fallback is off for the connection.
    EXPECT_EQ(errorNumber([&] {
                  db->OpenRecordset(QStringLiteral("SELECT \"Missing\" FROM \"References\""), dao::dbOpenSnapshot);
              }),
              dao::err::TooFewParameters);
    EXPECT_EQ(errorNumber([&] { db->Execute(QStringLiteral("SELEC nonsense")); }), dao::err::SyntaxError);
}

TEST_F(DaoTest, ValuesComeBackWithTheirDeclaredTypes)
{
    auto rs = db->OpenRecordset(QStringLiteral("References"), dao::dbOpenSnapshot);
    // SetUp bound true, which is stored as -1 in a BOOLEAN column. The declared type is what turns
    // that integer back into a Boolean, and Small and Value are narrowed likewise.
    EXPECT_EQ(rs->Value(QStringLiteral("Flag")).type(), vb::VarType::Boolean);
    EXPECT_TRUE(rs->Value(QStringLiteral("Flag")).toBoolean());
    EXPECT_EQ(rs->Value(QStringLiteral("Small")).type(), vb::VarType::Integer);
    EXPECT_EQ(rs->Value(QStringLiteral("Value")).type(), vb::VarType::Single);
    EXPECT_EQ(rs->Value(QStringLiteral("Order")).type(), vb::VarType::Long);
    EXPECT_TRUE(rs->Value(QStringLiteral("IVB task")).isNull());
    EXPECT_TRUE(rs->Fields(QStringLiteral("X-COORDINATE")).IsNull());
    // Positions count from 0: ID is 0, Order 1, and so on up to this seventh column at 6.
    EXPECT_EQ(rs->Fields(QStringLiteral("dike_cost_100+")).OrdinalPosition(), 6);
    // The lookup ignores case, but Name() gives the spelling used in the table definition.
    EXPECT_EQ(rs->Fields(QStringLiteral("order")).Name(), QStringLiteral("Order"));
}

TEST_F(DaoTest, BoundValuesNeverChangeTheStatement)
{
    // The text holds both quote characters, a closing bracket and a second statement. It must come
    // back unchanged as data, and the table it names must still be there.
    const QString nasty = QStringLiteral("O'Brien\"); DROP TABLE \"References\"; --");
    db->Execute(QStringLiteral("INSERT INTO \"References\"(\"ID\") VALUES (?)"), {Variant(nasty)});
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM \"References\" WHERE \"ID\" = ?"), dao::dbOpenSnapshot,
                                {Variant(nasty)});
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Value(QStringLiteral("ID")).toString(), nasty);
    EXPECT_TRUE(db->TableExists(QStringLiteral("references")));
    // Text keys compare without case where the column says so.
    auto zrv = db->OpenRecordset(QStringLiteral("SELECT * FROM \"References\" WHERE \"ID\" = ?"), dao::dbOpenSnapshot,
                                 {Variant(QStringLiteral("zrv"))});
    EXPECT_EQ(zrv->RecordCount(), 1);
    // An inner double quote is doubled and the whole is wrapped in quotes, so a\"b becomes
    // \"a\"\"b\".
    EXPECT_EQ(dao::quoteIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

TEST_F(DaoTest, LikePatternsTranslateTheOldWildcards)
{
    struct Case { const char* pattern; int count; };
    // With a_x added there are four rows. \"?RV\" finds ZRV, and \"h*\" finds HNT because LIKE
    // ignores the case of ASCII letters. \"a_c\" must find nothing: if the underscore still acted
    // as SQLite's one-character wildcard, it would match abc.
    const Case cases[] = {{"*", 4}, {"?RV", 1}, {"h*", 1}, {"100%", 0}, {"a_c", 0}};
    db->Execute(QStringLiteral("INSERT INTO \"References\"(\"ID\") VALUES ('a_x')"));
    for (const auto& c : cases) {
        // SQLite's LIKE has no escape character by default, so a query using likePattern() must
        // name the backslash itself. The C++ literal \"\\\\\" reaches SQLite as a single
        // backslash.
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM \"References\" WHERE \"ID\" LIKE ? ESCAPE '\\'"),
                                    dao::dbOpenSnapshot, {Variant(dao::likePattern(QString::fromLatin1(c.pattern)))});
        EXPECT_EQ(rs->RecordCount(), c.count) << c.pattern;
    }
}

TEST_F(DaoTest, DynasetAddEditDeleteAndFind)
{
    // The filter selects ZRV and abc. HNT has Order 1 and stays outside this recordset, which the
    // last check depends on.
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM \"References\" WHERE \"Order\" = ?"),
                                dao::dbOpenDynaset, {Variant(2)});
    ASSERT_TRUE(rs->Updatable());
    EXPECT_EQ(rs->RecordCount(), 2);
    // Update() needs a preceding Edit() or AddNew(); with neither there is nothing pending to
    // write.
    EXPECT_EQ(errorNumber([&] { rs->Update(); }), dao::err::UpdateWithoutEdit);

    rs->FindFirst(QStringLiteral("ID"), Variant(QStringLiteral("ABC")));
    ASSERT_FALSE(rs->NoMatch());
    rs->Edit();
    rs->setValue(QStringLiteral("ID"), Variant(QStringLiteral("DEF")));
    rs->Update();
    // A search without a hit sets NoMatch and leaves the current row where it was, so the DEF row
    // can still be read.
    rs->FindFirst(QStringLiteral("ID"), Variant(QStringLiteral("xyz")));
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(rs->Value(QStringLiteral("ID")).toString(), QStringLiteral("DEF"));   // position kept

    rs->AddNew();
    rs->setValue(QStringLiteral("ID"), Variant(QStringLiteral("NEW")));
    // Order 5 does not meet the filter, yet the count below rises from 2 to 3. The recordset keeps
    // rows added through it and does not apply the WHERE clause again.
    rs->setValue(QStringLiteral("Order"), Variant(5));
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), 3);
    ASSERT_TRUE(rs->LastModified().has_value());
    // The bookmark from LastModified() is the way to reach the new row without searching for it.
    rs->setBookmark(*rs->LastModified());
    EXPECT_EQ(rs->Value(QStringLiteral("Order")).toLong(), 5);

    // Delete every row: the loop the group repair uses.
    rs->MoveFirst();
    while (!rs->IsEOF()) {
        // Delete() leaves the position on the removed row, where reading raises RecordDeleted.
        // MoveNext() must therefore follow each Delete(), or the loop would never advance.
        rs->Delete();
        EXPECT_EQ(errorNumber([&] { rs->Value(0); }), dao::err::RecordDeleted);
        rs->MoveNext();
    }
    EXPECT_EQ(rs->RecordCount(), 0);
    auto check = db->OpenRecordset(QStringLiteral("SELECT \"ID\" FROM \"References\" ORDER BY rowid"), dao::dbOpenSnapshot);
    // ZRV, DEF and NEW are gone from the table itself. HNT survives because the dynaset never held
    // it.
    ASSERT_EQ(check->RecordCount(), 1);
    EXPECT_EQ(check->Value(0).toString(), QStringLiteral("HNT"));
}

TEST_F(DaoTest, AddNewReadsCountersBack)
{
    db->Execute(QStringLiteral("CREATE TABLE \"Alternatieven\"(\"AltID\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                               "\"Alternatief\" TEXT)"));
    auto rs = db->OpenRecordset(QStringLiteral("Alternatieven"), dao::dbOpenTable);
    for (const char* name : {"a", "b"}) {
        rs->AddNew();
        // AltID is left unset so that SQLite assigns it: 1 for \"a\" and 2 for \"b\". The value is
        // then read through the same recordset, without opening it again.
        rs->setValue(QStringLiteral("Alternatief"), Variant(QString::fromLatin1(name)));
        rs->Update();
    }
    rs->setBookmark(*rs->LastModified());
    EXPECT_EQ(rs->Value(QStringLiteral("AltID")).toLong(), 2);
    // A cancelled AddNew() leaves no trace, so the count remains 2.
    rs->AddNew();
    rs->CancelUpdate();
    EXPECT_EQ(rs->RecordCount(), 2);

    // Rows that stand for no single stored row cannot be edited.
    for (const char* sql : {"SELECT DISTINCT \"Alternatief\" FROM \"Alternatieven\"",
                            "SELECT count(*) FROM \"Alternatieven\""}) {
        auto ro = db->OpenRecordset(QString::fromLatin1(sql), dao::dbOpenDynaset);
        EXPECT_FALSE(ro->Updatable()) << sql;
        EXPECT_EQ(errorNumber([&] { ro->AddNew(); }), dao::err::ReadOnly) << sql;
    }
}

TEST_F(DaoTest, TableDefinitionsAndOrdinalPositions)
{
    dao::TableDef def;
    def.Name = QStringLiteral("OnOffGroups");
    def.Fields = {{QStringLiteral("ID"), dao::dbLong},
                  {QStringLiteral("GroupName"), dao::dbText, 30},
                  {QStringLiteral("ProjectList"), dao::dbMemo},
                  {QStringLiteral("DefaultOn"), dao::dbBoolean}};
    // The name PrimaryKey carries no meaning of its own. Neither flag is set here, and the
    // definition read back must show the index as neither unique nor primary.
    def.Indexes = {{QStringLiteral("PrimaryKey"), {QStringLiteral("ID")}}};
    db->AppendTableDef(def);
    EXPECT_EQ(errorNumber([&] { db->AppendTableDef(def); }), dao::err::TableExists);

    // The name is matched without case and comes back as it was first given, just as field names
    // do.
    const dao::TableDef back = db->GetTableDef(QStringLiteral("onoffgroups"));
    EXPECT_EQ(back.Name, QStringLiteral("OnOffGroups"));
    ASSERT_EQ(back.Fields.size(), 4u);
    EXPECT_EQ(back.OrdinalPosition(QStringLiteral("defaulton")), 3);
    EXPECT_EQ(back.Fields[3].Type, dao::dbBoolean);
    EXPECT_EQ(errorNumber([&] { back.OrdinalPosition(QStringLiteral("SeparateColour")); }), dao::err::ItemNotFound);
    ASSERT_EQ(back.Indexes.size(), 1u);
    EXPECT_EQ(back.Indexes[0].Name, QStringLiteral("PrimaryKey"));
    EXPECT_FALSE(back.Indexes[0].Unique);
    EXPECT_FALSE(back.Indexes[0].Primary);

    // The text size holds, and two rows with one ID are allowed (no unique index).
    db->Execute(QStringLiteral("INSERT INTO \"OnOffGroups\"(\"ID\", \"GroupName\") VALUES (1, ?)"),
                {Variant(QString(30, QLatin1Char('x')))});
    db->Execute(QStringLiteral("INSERT INTO \"OnOffGroups\"(\"ID\") VALUES (1)"));
    EXPECT_EQ(errorNumber([&] {
                  db->Execute(QStringLiteral("INSERT INTO \"OnOffGroups\"(\"ID\", \"GroupName\") VALUES (2, ?)"),
                              {Variant(QString(31, QLatin1Char('x')))});
              }),
              dao::err::ValidationRule);

    EXPECT_TRUE(db->TableNames().contains(QStringLiteral("OnOffGroups")));
    db->DeleteTableDef(QStringLiteral("OnOffGroups"));
    EXPECT_FALSE(db->TableExists(QStringLiteral("OnOffGroups")));
    // Looking up a definition that is gone raises ItemNotFound, unlike a query on an absent table,
    // which raises TableNotFound.
    EXPECT_EQ(errorNumber([&] { db->DeleteTableDef(QStringLiteral("OnOffGroups")); }), dao::err::ItemNotFound);
    EXPECT_EQ(errorNumber([&] { db->GetTableDef(QStringLiteral("OnOffGroups")); }), dao::err::ItemNotFound);
}

TEST_F(DaoTest, TransactionsCommitAndRollBack)
{
    EXPECT_EQ(errorNumber([&] { db->CommitTrans(); }), dao::err::NoTransaction);
    db->BeginTrans();
    db->Execute(QStringLiteral("DELETE FROM \"References\""));
    db->Rollback();
    // A new recordset is opened after each transaction so that the count reflects the table as it
    // then stands.
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("References"), dao::dbOpenSnapshot)->RecordCount(), 3);
    db->BeginTrans();
    // Execute() returns the number of rows changed, here ZRV and abc, which leaves only HNT after
    // the commit.
    EXPECT_EQ(db->Execute(QStringLiteral("DELETE FROM \"References\" WHERE \"Order\" = ?"), {Variant(2)}), 2);
    db->CommitTrans();
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("References"), dao::dbOpenSnapshot)->RecordCount(), 1);
}

TEST_F(DaoTest, AWriterHoldingTheFileLocksOthersOut)
{
    auto other = Database::OpenDatabase(path);
    db->BeginTrans();
    // SQLite allows one writer per file at a time. This DELETE holds the write lock until the
    // transaction ends, so the second connection gets a busy result, which becomes TableLocked.
    db->Execute(QStringLiteral("DELETE FROM \"References\""));
    EXPECT_EQ(errorNumber([&] { other->Execute(QStringLiteral("DELETE FROM \"References\"")); }),
              dao::err::TableLocked);
    db->Rollback();
    // The rollback both frees the lock and restores the rows, so the other connection finds abc
    // and deletes one row.
    EXPECT_EQ(other->Execute(QStringLiteral("DELETE FROM \"References\" WHERE \"ID\" = 'abc'")), 1);
}

TEST(DaoScript, ScriptsRunWholeOrNotAtAll)
{
    QTemporaryDir dir;
    auto db = Database::OpenDatabase(dir.filePath(QStringLiteral("s.db")), {.create = true});
    db->ExecuteScript(QStringLiteral("CREATE TABLE t(a); INSERT INTO t VALUES (1); INSERT INTO t VALUES (2);"));
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("t"), dao::dbOpenSnapshot)->RecordCount(), 2);
    EXPECT_EQ(errorNumber([&] {
                  // The script opens its own transaction and fails before reaching COMMIT. A
                  // connection sees its own uncommitted rows, so the count of 2 below holds only
                  // if ExecuteScript() has rolled back the insert of 3.
                  db->ExecuteScript(QStringLiteral("BEGIN; INSERT INTO t VALUES (3); INSERT INTO nope VALUES (1); COMMIT;"));
              }),
              dao::err::TableNotFound);
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("t"), dao::dbOpenSnapshot)->RecordCount(), 2);
}
