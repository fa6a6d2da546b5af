// Queries on own vector files through the vector layer.
#include "map/vector/VectorLayer.h"
#include "map/vector/VectorQueries.h"
#include "vb/Error.h"
#include "map/vector/tests/VectorFixturePath.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sets only the kind and the file name. LoadHeader is not called, so the queries have to work from
// the file alone.
std::shared_ptr<CVectorLayer> layerOf(const char* name, mplLayerType kind = mplLTVectorMPL)
{
    auto layer = std::make_shared<CVectorLayer>();
    layer->setLayerType(kind);
    layer->setFilename(fixture(name));
    return layer;
}

TEST(VectorQueriesTest, IdsAndNames)
{
    // The point PT1 has no name, and its empty entry keeps the names in step with the IDs.
    const std::vector<QString> ids{"P1", "P2", "L1", "PT1"}, names{"Polder", "Ring", "Dijk", ""};
    for (const char* name : {"sample3.mpl", "sample4.mpl"}) {
        std::vector<QString> got;
        EXPECT_TRUE(layerOf(name)->GetVectorIDs(got)) << name;
        // The file has five vectors; only the first four are compared.
        got.resize(4);
        EXPECT_EQ(got, ids) << name; // the older generation's padded IDs come back trimmed
        EXPECT_TRUE(layerOf(name)->GetVectorNames(got)) << name;
        got.resize(4);
        EXPECT_EQ(got, names) << name;
    }
    std::vector<QString> got{"kept"};
    // The file is a good one, but a shape layer refuses the query because of its kind.
    EXPECT_FALSE(layerOf("sample4.mpl", mplLTVectorSHP)->GetVectorIDs(got));
    EXPECT_FALSE(ReadMPLVectorIDs(fixture("missing.mpl"), got));
    // Neither failure touched the caller's list.
    EXPECT_EQ(got, std::vector<QString>{"kept"});
}

TEST(VectorQueriesTest, PointsOfOneVector)
{
    for (const char* name : {"hits3.mpl", "hits4.mpl"}) {
        const auto layer = layerOf(name);
        int32_t type = 0, sections = 0;
        TRectDouble extent;
        std::vector<int32_t> counts;
        std::vector<TPointDouble> pts;
        ASSERT_TRUE(layer->GetVectorPoints(3, type, extent, sections, counts, pts)) << name;
        EXPECT_EQ(type, 3);
        EXPECT_EQ(sections, 2);
        EXPECT_EQ(counts, std::vector<int32_t>({5, 5}));
        // The points of all sections lie in one array, 5 + 5 here. The second section therefore
        // starts at offset 5, the count of the first.
        ASSERT_EQ(pts.size(), 10u);
        EXPECT_DOUBLE_EQ(pts[5].X, 140);
        EXPECT_DOUBLE_EQ(pts[5].Y, 30);
        EXPECT_DOUBLE_EQ(extent.xMax, 190);
        // A point: its index corner, a rectangle of no size, sections untouched.
        counts = {42};
        ASSERT_TRUE(layer->GetVectorPoints(4, type, extent, sections, counts, pts));
        EXPECT_EQ(type, 1);
        ASSERT_EQ(pts.size(), 1u);
        EXPECT_DOUBLE_EQ(pts[0].X, 150);
        EXPECT_DOUBLE_EQ(pts[0].Y, 100);
        EXPECT_DOUBLE_EQ(extent.xMin, extent.xMax);
        EXPECT_EQ(counts, std::vector<int32_t>{42});
        // Positions outside the index raise 9 to the caller.
        for (int32_t bad : {0, 99}) {
            try {
                layer->GetVectorPoints(bad, type, extent, sections, counts, pts);
                // Reached only when the bad position raised nothing.
                ADD_FAILURE() << bad;
            } catch (const vb::Error& e) {
                EXPECT_EQ(e.number(), vb::err::SubscriptOutOfRange);
            }
        }
    }
}

TEST(VectorQueriesTest, ExtentsOfChosenVectors)
{
    std::vector<TRectDouble> extents;
    // The answers follow the order of the request. Position 0 gets a zero extent instead of being
    // skipped, so the extent of vector 6 still comes third.
    EXPECT_TRUE(layerOf("hits4.mpl")->GetVectorExtent({2, 0, 6}, extents));
    ASSERT_EQ(extents.size(), 3u);
    EXPECT_DOUBLE_EQ(extents[0].xMin, 40);
    EXPECT_DOUBLE_EQ(extents[1].xMax, 0); // no such vector
    // Vector 6 is the arc with centre y 150 and radius 10, hence 160.
    EXPECT_DOUBLE_EQ(extents[2].yMax, 160);
    // An empty request succeeds and clears the three extents left from the call before.
    EXPECT_TRUE(layerOf("hits4.mpl")->GetVectorExtent({}, extents));
    EXPECT_TRUE(extents.empty());
    EXPECT_FALSE(ReadMPLVectorExtents(fixture("missing.mpl"), {1}, extents));
}

TEST(VectorQueriesTest, DamagedTextsAreReportedNotRead)
{
    QTemporaryDir dir;
    QFile in(fixture("sample4.mpl"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    bytes.truncate(bytes.size() - 200); // into the name strings and beyond
    const QString path = dir.filePath("cut.mpl");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    std::vector<QString> got;
    EXPECT_FALSE(ReadMPLVectorNames(path, got));
    // The cut may or may not spare the IDs; only both reads succeeding would be wrong.
    EXPECT_FALSE(ReadMPLVectorIDs(path, got) && ReadMPLVectorNames(path, got));
}

} // namespace
