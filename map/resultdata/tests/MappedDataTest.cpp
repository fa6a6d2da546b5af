// The mapped-data facade: the reader chosen by extension, key mapping by
// identifier, name and sequence, mapped and combined reads, errors 53 and 91.
#include "Fixtures.h"

#include "com/ClassRegistry.h"
#include "map/resultdata/MappedData.h"
#include "map/resultdata/TdlData.h"
#include "map/resultdata/ZeltoData.h"
#include "vb/Error.h"

using namespace ovndata;
using fixtures::errorOf;
using fixtures::FixtureTest;

namespace {

// Tests CMappedData, which picks a reader by file extension and passes reads on to it through a
// mapping of locations. A test opens a file first, then usually calls GetMappedKeys with a list of
// keys, and the reads that follow return rows for the matched locations. The object keeps the
// mapping until the next GetMappedKeys call, and when nothing matches the reads cover all
// locations again. Before a reader exists these calls raise error 91. The key lists are built as
// arrays that start at 1.
vb::Array<QString> keys(std::initializer_list<const char*> list)
{
    vb::Array<QString> a(1, int(list.size()));
    int i = 1;
    for (const char* k : list)
        a[i++] = QString::fromLatin1(k);
    return a;
}
} // namespace

// Base of the tests with a mapping. The values name their own step, location and parameter, so
// 2032 shows that a row really comes from file location 3.
class MappedDataTest : public FixtureTest {
protected:
    // P = 2, L = 3 (numbers 10, 20, 30, names Loc 1..3), 2 records;
    // value = 1000 t + 10 l + p.
    QString his(const QString& name = QStringLiteral("run.his"))
    {
        const QString p = path(name);
        fixtures::make(QStringLiteral("his"), p, QStringLiteral("{\"P\":2,\"L\":3,\"times\":[60,120]}"));
        return p;
    }
};

TEST(GenericDataContract, DoNothingClass)
{
    // The class is created by its registered name and then asked for the interface. It works as a
    // neutral base: opening fails, counts are 0 and a read leaves the array without dimensions.
    auto object = com::createObject(QStringLiteral("ovnData.IGenericData"));
    auto g = com::queryInterface<IGenericData>(object);
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->FileOpen(QStringLiteral("x.his")));
    EXPECT_EQ(g->LocationCount(), 0);
    SingleArray a;
    EXPECT_FALSE(g->GetData(a));
    EXPECT_FALSE(a.isDimensioned());
    EXPECT_TRUE(com::supports(*g, IGenericData::IID));
    EXPECT_TRUE(com::supports(CZeltoData(), IGenericData::IID));
    EXPECT_TRUE(com::supports(CTDLData(), IGenericData::IID));
}

TEST_F(MappedDataTest, ReaderChoiceAndErrors)
{
    CMappedData m;
    // No file has been opened yet, so there is no reader to ask and error 91 is raised. The map
    // style and the active count belong to the facade itself and already have values.
    EXPECT_EQ(errorOf([&] { m.SeriesCount(); }), 91);
    SingleArray a;
    EXPECT_EQ(errorOf([&] { m.GetDataSeries(1, a); }), 91);
    vb::Array<int32_t> mapped;
    EXPECT_EQ(errorOf([&] { m.GetMappedKeys(ddMapByID, keys({"1"}), mapped); }), 91);
    EXPECT_EQ(m.MapStyle(), ddMapByID);
    EXPECT_EQ(m.DataActiveLocationCount(), 0);

    EXPECT_EQ(errorOf([&] { m.FileOpen(path(QStringLiteral("missing.his"))); }), 53);
    // The file has to exist, because a missing one raises error 53. An unknown extension just
    // returns false and sets no reader.
    fixtures::writeText(path(QStringLiteral("notes.txt")), "x");
    EXPECT_FALSE(m.FileOpen(path(QStringLiteral("notes.txt"))));
    EXPECT_FALSE(m.reader());

    ASSERT_TRUE(m.FileOpen(his(QStringLiteral("run.v2.his")))); // the last extension counts
    EXPECT_TRUE(std::dynamic_pointer_cast<CZeltoData>(m.reader()));
    EXPECT_EQ(m.DataType(), ddhisdata);
    EXPECT_EQ(m.DataLocationCount(), 3);
    EXPECT_EQ(m.DataLocationName(2), QStringLiteral("Loc 2"));
    EXPECT_EQ(m.TimeStepLabel(2), QStringLiteral("01-01-1996 00:02:00"));

    const QString map = path(QStringLiteral("grid.MAP"));
    fixtures::make(QStringLiteral("his"), map, QStringLiteral("{\"P\":1,\"L\":4,\"map\":true,\"times\":[1]}"));
    // The extension is compared without regard to case.
    ASSERT_TRUE(m.FileOpen(map));
    EXPECT_EQ(m.DataType(), ddMapData);

    const QString tdl = path(QStringLiteral("bad.tdl"));
    fixtures::make(QStringLiteral("tdl"), tdl, QStringLiteral("{\"type\":\"REAx\",\"nl\":1,\"nt\":1,\"ns\":1}"));
    // The number is vbObjectError, 0x80040000, plus 0x202. The cast is needed because error
    // numbers are signed 32-bit values.
    EXPECT_EQ(errorOf([&] { m.FileOpen(tdl); }), int32_t(0x80040202));
    EXPECT_TRUE(std::dynamic_pointer_cast<CTDLData>(m.reader())); // stays in place after it raised
    EXPECT_FALSE(m.Valid());
}

TEST_F(MappedDataTest, KeyMappingStyles)
{
    CMappedData m;
    ASSERT_TRUE(m.FileOpen(his()));
    struct Case {
        ddMapStyle style;
        vb::Array<QString> source;
        std::vector<int32_t> mapped;
        int32_t active;
        float firstRowValue; // series 1, step 1 of row 1
    };
    // mapped gives for each key the row of its location, or 0 when it has no match. Matched
    // locations are numbered in file order: for "loc 3" and "LOC 1", location 1 becomes row 1 and
    // location 3 row 2, so mapped is 2, 1.
    const Case cases[] = {
        // Blanks around a key and another letter case still match; one
        // location matched twice is active once.
        {ddMapByID, keys({" 20 ", "20", "99"}), {1, 1, 0}, 1, 1021},
        {ddMapByName, keys({"loc 3", "LOC 1"}), {2, 1}, 2, 1011},
        {ddMapSequential, keys({"1", "3"}), {1, 2}, 2, 1011},
        // Keys in another order than the file: rows stay in file order.
        {ddMapByID, keys({"30", "10", "20"}), {3, 1, 2}, 3, 1011},
    };
    for (const Case& c : cases) {
        // The same object serves all cases, so each call also shows that the previous mapping is
        // replaced.
        vb::Array<int32_t> mapped;
        EXPECT_TRUE(m.GetMappedKeys(c.style, c.source, mapped));
        EXPECT_EQ(m.MapStyle(), c.style);
        EXPECT_EQ(m.DataActiveLocationCount(), c.active);
        ASSERT_EQ(mapped.size(), int(c.mapped.size()));
        for (int j = 1; j <= mapped.UBound(); ++j)
            EXPECT_EQ(mapped[j], c.mapped[std::size_t(j - 1)]) << j;
        SingleArray a;
        ASSERT_TRUE(m.GetDataSeries(1, a));
        EXPECT_EQ(a.UBound(1), c.active);
        EXPECT_EQ(a(1, 1), c.firstRowValue);
    }
    // Nothing matches: no rows are active and the reads are unmapped again.
    vb::Array<int32_t> mapped;
    EXPECT_FALSE(m.GetMappedKeys(ddMapByID, keys({"nothing"}), mapped));
    EXPECT_EQ(mapped[1], 0);
    SingleArray a;
    ASSERT_TRUE(m.GetDataSeries(1, a));
    EXPECT_EQ(a.UBound(1), 3);
    // An empty key list leaves MappedKeys as it was.
    vb::Array<int32_t> untouched(0, 0);
    EXPECT_FALSE(m.GetMappedKeys(ddMapByID, vb::Array<QString>(0, 0), untouched));
    EXPECT_EQ(untouched.UBound(), 0);
}

TEST_F(MappedDataTest, MappedHistoryAndWholeReads)
{
    CMappedData m;
    ASSERT_TRUE(m.FileOpen(his()));
    vb::Array<int32_t> mapped;
    ASSERT_TRUE(m.GetMappedKeys(ddMapByID, keys({"10", "30"}), mapped));
    SingleArray h;
    ASSERT_TRUE(m.GetDataHistory(2, 2, h)); // the second active location: file location 3
    EXPECT_EQ(h(2), 2032);
    // Location 4 lies beyond the two active rows and beyond the file's three locations.
    EXPECT_EQ(errorOf([&] { m.GetDataHistory(2, 4, h); }), 9);
    SingleArray all;
    ASSERT_TRUE(m.GetData(all));
    EXPECT_EQ(all.UBound(1), 2);
    // Row 2 is file location 3, so the first step of series 1 gives 1000 + 30 + 1.
    EXPECT_EQ(all(2, 1, 1), 1031);

    SingleArray d;
    ASSERT_TRUE(m.GetDataSeriesByFunction(1, 2, d, 0));
    // Second series minus first: 2032 - 2031 = 1. The history below names the series the other way
    // round and gets -1.
    EXPECT_EQ(d(2, 2), 1.0f);
    ASSERT_TRUE(m.GetDataHistoryByFunction(2, 1, 1, d, 0));
    EXPECT_EQ(d(1), -1.0f);
    ASSERT_TRUE(m.GetDataHistoryByFunction(2, 1, 1, d, -1));
    EXPECT_EQ(d(2), 0.0f);
}

TEST_F(MappedDataTest, UnmappedDifferenceIsTheDifference)
{
    const QString p = path(QStringLiteral("d.his"));
    fixtures::make(QStringLiteral("his"), p,
                   QStringLiteral("{\"P\":3,\"L\":2,\"times\":[1],\"values\":[[1,2,10, -999.999,5,7]]}"));
    CMappedData m;
    // GetMappedKeys is not called here, so the differences cover both locations in file order.
    ASSERT_TRUE(m.FileOpen(p));
    SingleArray d;
    // 10 - 1 = 9. The last argument 1 gives a difference just as 0 does; -1 gives zeros.
    ASSERT_TRUE(m.GetDataSeriesByFunction(1, 3, d, 1));
    EXPECT_EQ(d(1, 1), 9.0f);
    EXPECT_EQ(d(2, 1), -999.999f); // a missing input stays missing
    ASSERT_TRUE(m.GetDataSeriesByFunction(1, 3, d, -1));
    EXPECT_EQ(d(1, 1), 0.0f);
    ASSERT_TRUE(m.GetDataHistoryByFunction(1, 2, 1, d, 0));
    EXPECT_EQ(d(1), 1.0f);
    EXPECT_FALSE(m.GetDataSeriesByFunction(1, 9, d, 0));
}
