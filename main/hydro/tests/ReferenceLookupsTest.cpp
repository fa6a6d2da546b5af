// The reference rows a switch looks up, kept in memory: every lookup answers
// as the query it replaced (checked against that query on tables with NULL
// keys, text in number columns, ties and references in other letter cases),
// the tables are read once per open database, and another database is read
// afresh.
#include "HydroFixture.h"

#include "main/hydro/ReferenceLookups.h"

using namespace hydro;

namespace {

// Gives each test a small reference database of its own in place of the fixture's. Lookups run
// against gdbReference, and first() runs the matching SQL on the same connection, so both sides of
// a comparison see the same rows.
class ReferenceLookupsTest : public HydroFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only leaves that function, so it has to be tested for
        // here before dir and gdbReference are used.
        HydroFixture::SetUp();
        if (HasFatalFailure()) return;
        open(QStringLiteral("lookups.mdb"), true);
        gdbReference->ExecuteScript(QStringLiteral(
            "CREATE TABLE \"TaakStellingen\"(\"Code\" TEXT COLLATE NOCASE, \"RiverID\" INTEGER, \"RefID\" TEXT COLLATE "
            "NOCASE, \"DeltaQ\" FLOAT, \"DeltaH\" DOUBLE, \"Partial task\" BOOLEAN DEFAULT 0);"
            "INSERT INTO \"TaakStellingen\" VALUES "
            "('A', 1, 'R', 100, NULL, 0), ('B', 1, 'r', 100, 0.5, -1), ('C', 1, 'R', 250.5, 0, -1), "
            "('D', 1, 'R', NULL, 0.25, 0), ('E', 1, 'R', 'veel', 'x', -1), ('F', 2, 'R', 0, 0, -1), "
            "('G', 1, 'S', 0, 0.5, -1), ('H', 1, 'R', 100, 0, -1), ('I', 1, NULL, 50, 0.1, 0);"
            "CREATE TABLE \"TaakstellingenData\"(\"Code\" TEXT COLLATE NOCASE, \"KmCode\" TEXT COLLATE NOCASE, "
            "\"RivKm\" DOUBLE, \"Value\" FLOAT);"
            "INSERT INTO \"TaakstellingenData\" VALUES ('a', 'R', 2, 0.4), ('A', 'R', 1, 0.3), ('A', 'L', 0, 0.7), "
            "('A', 'r', NULL, 0.9), ('B', 'R', 1, 0.05);"
            "CREATE TABLE \"IVBtakenMatrix2\"(\"Q_Waal\" FLOAT, \"Q_nederrijn\" FLOAT, \"IVB task\" TEXT COLLATE NOCASE, "
            "\"RefID\" TEXT COLLATE NOCASE, \"DetentionUse\" BOOLEAN);"
            "INSERT INTO \"IVBtakenMatrix2\" VALUES (0, 0, 'm00', 'R', -1), (635, 211.3, 'm11', 'R', -1), "
            "(635, 0, 'm10', 'r', 0), (0, 211.3, 'm01', 'R', -1), (1270, 422.6, 'm22', 'R', -1), "
            "(635, 211.3, 'm11b', 'R', -1), (NULL, 0, 'mn', 'R', -1), (635, 211.3, 'other', 'S', -1);"
            "CREATE TABLE \"Projects\"(\"Code\" TEXT COLLATE NOCASE, \"RiverID\" SMALLINT, \"begin\" FLOAT, \"End\" FLOAT, "
            "\"Type\" SMALLINT);"
            "INSERT INTO \"Projects\" VALUES ('P1', 1, 10, 12, 15), ('P2', 1, 14, 15.5, 15), ('P3', 1, 14, 15, 15), "
            "('P4', 1, 20, 22, 3), ('P5', 1, NULL, 13, 15), ('P6', 2, 1, 2, 15);"));
    }

    // Assigns a new Database object to gdbReference even when the name is the same. Opening the
    // same file again thus counts as another database, which the second test relies on.
    void open(const QString& name, bool create)
    {
        dao::OpenOptions options;
        options.create = create;
        gdbReference = dao::Database::OpenDatabase(dir.filePath(name), options);
    }

    // The first row of a query, or an empty text.
    QString first(const QString& sql, const dao::Params& params, const char* field)
    {
        // Only the first row counts, so the ORDER BY of the query decides the answer. No row gives
        // an empty text, the same as codeOf() gives for an empty optional, so "not found" on both
        // sides compares equal.
        auto rs = gdbReference->OpenRecordset(sql, dao::dbOpenSnapshot, params);
        return rs->IsEOF() ? QString() : rs->Value(QString::fromLatin1(field)).toString();
    }
};

QString codeOf(const std::optional<TaskRow>& row) { return row ? row->Code.toString() : QString(); }

} // namespace

TEST_F(ReferenceLookupsTest, AnswersAsTheQueriesDid)
{
    for (const bool height : {false, true})
        for (const bool high : {false, true})
            for (const double key : {-1.0, 0.0, 0.1, 0.25, 0.3, 0.5, 99.0, 100.0, 250.5, 300.0})
                for (const char* ref : {"R", "r", "S", "X"}) {
                    // Each key is tried on both columns, so many fall outside the values stored
                    // there and also check the ends of the range.
                    const QString column = height ? QStringLiteral("DeltaH") : QStringLiteral("DeltaQ");
                    const QString sql = QStringLiteral("SELECT * FROM \"TaakStellingen\" WHERE \"RiverID\" = ? AND \"%1\" %2 ? "
                                                       "AND \"%1\" IS NOT NULL AND \"RefID\" = ? ORDER BY \"%1\" %3, rowid")
                                            .arg(column, high ? ">=" : "<=", high ? "ASC" : "DESC");
                    // With DeltaQ >= 100 and reference R, the rows A, B and H tie and rowid picks
                    // A. With DeltaQ >= 300 the query gives E, because SQLite sorts text above
                    // every number. With DeltaQ <= -1 neither side may find a row.
                    EXPECT_EQ(codeOf(findTaskByKey(1, height, key, high, QString::fromLatin1(ref))),
                              first(sql, {vb::Variant(1), vb::Variant(key), vb::Variant(QString::fromLatin1(ref))}, "Code"))
                        << column.toStdString() << (high ? " >= " : " <= ") << key << " " << ref;
                }
    for (const int branch : {1, 2, 3})
        for (const char* ref : {"R", "S"}) {
            // On branch 1 with reference R both C and H are partial tasks with DeltaH 0; the first
            // stored, C, is expected.
            EXPECT_EQ(codeOf(findBaseTask(branch, QString::fromLatin1(ref))),
                      first(QStringLiteral("SELECT * FROM \"TaakStellingen\" WHERE \"RiverID\" = ? AND \"Partial task\" <> 0 "
                                           "AND \"DeltaH\" = 0 AND \"DeltaH\" IS NOT NULL AND \"RefID\" = ? ORDER BY rowid"),
                            {vb::Variant(branch), vb::Variant(QString::fromLatin1(ref))}, "Code"));
            // This lookup takes no reference: branch 1 gives G, a row of reference S, in both
            // passes of the inner loop.
            EXPECT_EQ(codeOf(findDischargeZeroTask(branch)),
                      first(QStringLiteral("SELECT * FROM \"TaakStellingen\" WHERE \"RiverID\" = ? AND \"DeltaQ\" = 0 AND "
                                           "\"DeltaQ\" IS NOT NULL ORDER BY rowid"),
                            {vb::Variant(branch)}, "Code"));
        }
    // The key as the column reads it: Single for DeltaQ.
    const auto c = findTaskByKey(1, false, 250.0, true, QStringLiteral("R"));
    // Must be fatal, since the next lines dereference the optional. 250.5 is exact in single
    // precision, so the plain comparison with a double holds.
    ASSERT_TRUE(c);
    EXPECT_EQ(c->DeltaQ.type(), vb::VarType::Single);
    EXPECT_EQ(c->DeltaQ.toDouble(), 250.5);

    // Data rows: by KmCode descending (no case), km ascending (NULL first).
    std::vector<double> values;
    for (const vb::Variant& v : taskDataValues(QStringLiteral("a"))) values.push_back(v.toDouble());
    // The expected numbers are float literals because the Value column comes back as Single: 0.9f
    // widened to double is not 0.9. The rows of code A match the key "a", and the R rows come as
    // NULL, 1, 2 before the L row.
    EXPECT_EQ(values, (std::vector<double>{0.9f, 0.3f, 0.4f, 0.7f}));
    EXPECT_TRUE(taskDataValues(QStringLiteral("Z")).empty());

    const struct {
        Compare op;
        const char* sql;
    } ops[] = {{Compare::Less, "<"}, {Compare::LessOrEqual, "<="}, {Compare::Equal, "="},
               {Compare::GreaterOrEqual, ">="}, {Compare::Greater, ">"}};
    // All 25 pairs of operators are run, because the two discharges are compared independently of
    // each other.
    for (const auto& w : ops)
        for (const auto& n : ops)
            for (const bool detention : {false, true})
                for (const MatrixOrder order : {MatrixOrder::Stored, MatrixOrder::Ascending, MatrixOrder::Descending})
                    for (const auto& [qw, qn] : {std::pair{635.0, 211.3}, std::pair{0.0, 0.0}, std::pair{700.0, 300.0}}) {
                        // The rowid ends every sort, ascending even in the descending order. For
                        // 635 and 211.3 with = on both, m11 therefore comes before m11b in all
                        // three orders.
                        const QString sort = order == MatrixOrder::Stored      ? QStringLiteral("rowid")
                                             : order == MatrixOrder::Ascending ? QStringLiteral("\"Q_Waal\" ASC, \"Q_nederrijn\" ASC, rowid")
                                                                               : QStringLiteral("\"Q_Waal\" DESC, \"Q_nederrijn\" DESC, rowid");
                        const QString sql = QStringLiteral("SELECT * FROM \"IVBtakenMatrix2\" WHERE \"Q_Waal\" %1 ? AND \"Q_nederrijn\" %2 ? "
                                                           "AND \"RefID\" = ?%3 ORDER BY %4")
                                                .arg(QLatin1String(w.sql), QLatin1String(n.sql),
                                                     detention ? QStringLiteral(" AND \"DetentionUse\" <> 0") : QString(), sort);
                        // The lower case reference must match the rows stored under R and leave
                        // out the row of S. With = 635 and < 211.3 only m10 fits, and asking for
                        // detention drops it, so nothing is found.
                        const auto row = findMatrixRow(w.op, qw, n.op, qn, QStringLiteral("r"), detention, order);
                        EXPECT_EQ(row ? row->Task.toString() : QString(),
                                  first(sql, {vb::Variant(qw), vb::Variant(qn), vb::Variant(QStringLiteral("r"))}, "IVB task"))
                            << w.sql << " " << qw << ", " << n.sql << " " << qn << " " << detention << " " << int(order);
                    }

    for (const int branch : {1, 2})
        for (const double km : {11.0, 12.5, 14.0, 15.25, 16.0, 30.0}) {
            // The area must end before the given km, and of those the one with the highest begin
            // wins. At km 15.25 that is P3, as P2 ends at 15.5; at 16 both fit and P2 is stored
            // first. At 14 P1 wins over P5, whose NULL begin sorts last. P4 never counts, being of
            // another type.
            const auto code = findUpstreamRetention(branch, km);
            EXPECT_EQ(code ? code->toString() : QString(),
                      first(QStringLiteral("SELECT \"Code\" FROM \"Projects\" WHERE \"RiverID\" = ? AND \"Type\" = 15 AND \"End\" < ? "
                                           "ORDER BY \"Begin\" DESC, rowid"),
                            {vb::Variant(branch), vb::Variant(km)}, "Code"))
                << branch << " " << km;
        }
}

TEST_F(ReferenceLookupsTest, TablesAreReadOncePerDatabase)
{
    // These first calls make the lookups read both tables; without them the deletions below would
    // be seen at once and prove nothing.
    EXPECT_EQ(codeOf(findTaskByKey(1, false, 200, true, QStringLiteral("R"))), QStringLiteral("C"));
    EXPECT_EQ(taskDataValues(QStringLiteral("B")).size(), 1u);
    // The rows change under the open database: the lookups keep what they read.
    gdbReference->Execute(QStringLiteral("DELETE FROM \"TaakStellingen\""));
    gdbReference->Execute(QStringLiteral("DELETE FROM \"TaakstellingenData\""));
    EXPECT_EQ(codeOf(findTaskByKey(1, false, 200, true, QStringLiteral("R"))), QStringLiteral("C"));
    EXPECT_EQ(taskDataValues(QStringLiteral("B")).size(), 1u);
    // The database opened anew is read afresh.
    open(QStringLiteral("lookups.mdb"), false);
    // The file and its name are unchanged, so what was read must belong to the open database
    // object and not to its path.
    EXPECT_FALSE(findTaskByKey(1, false, 200, true, QStringLiteral("R")));
    EXPECT_TRUE(taskDataValues(QStringLiteral("B")).empty());
    // A table that cannot be read raises at the lookup, and again at the next.
    gdbReference->Execute(QStringLiteral("DROP TABLE \"IVBtakenMatrix2\""));
    // Nothing has looked up the matrix since the database was reopened, so the first pass meets
    // the dropped table. The second pass shows that a failed read is not remembered as an empty
    // table, which would answer "no row" instead of raising.
    for (int i = 0; i < 2; ++i)
        EXPECT_THROW(findMatrixRow(Compare::Equal, 0, Compare::Equal, 0, QStringLiteral("R"), false, MatrixOrder::Stored),
                     vb::Error);
}
