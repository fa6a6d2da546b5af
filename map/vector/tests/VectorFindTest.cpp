// Hit tests on own vector files of both generations.
#include "map/vector/VectorFind.h"
#include "map/vector/tests/VectorFixturePath.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the positions the list form finds. The arrays start empty on every call because a miss
// leaves the caller's arrays as they were, so reused ones would show old hits.
std::vector<int32_t> allHits(const QString& file, double x, double y, double tol)
{
    std::vector<int32_t> idx, types;
    std::vector<QString> ids, names;
    std::vector<TRectDouble> extents;
    FindMPLVectorExt(file, x, y, tol, idx, ids, names, types, extents);
    return idx;
}

// Gives the position of the uppermost hit, counted from 1, with 0 for no hit. The other outputs
// are dropped here and checked in WhatAHitGives.
int32_t topHit(const QString& file, double x, double y, double tol)
{
    QString id, name;
    int32_t type = -1;
    TRectDouble extent;
    return FindMPLVector(file, x, y, tol, id, name, type, extent);
}

TEST(VectorFindTest, HitsByTypeInBothGenerations)
{
    // In each row with hits, top is the last entry of all, since later vectors lie over earlier
    // ones. The point is at (150, 100), so y 103 is exactly 3 away and still hits at tolerance 3,
    // while 103.01 misses.
    struct Case {
        const char* what;
        double x, y, tol;
        int32_t top;
        std::vector<int32_t> all;
    } cases[] = {
        {"overlapping squares: the later one on top", 50, 50, 0.5, 2, {1, 2}},
        {"only the first square", 20, 20, 0.5, 1, {1}},
        {"inside the ring", 130, 45, 0.5, 3, {3}},
        {"in the ring's hole", 155, 45, 0.5, 0, {}},
        {"point at exactly the tolerance", 150, 103, 3, 4, {4}},
        {"point just beyond the tolerance", 150, 103.01, 3, 0, {}},
        {"on a line", 30, 150.5, 1, 5, {5}},
        {"on the join between the line's sections", 50, 160, 1, 5, {5}},
        {"off the line", 30, 152, 1, 0, {}},
        {"nothing there", 100, 10, 1, 0, {}},
        {"outside the widened extent", -2, 50, 1, 0, {}},
    };
    for (const char* file : {"hits3.mpl", "hits4.mpl"}) {
        for (const auto& c : cases) {
            EXPECT_EQ(topHit(fixture(file), c.x, c.y, c.tol), c.top) << file << ": " << c.what;
            EXPECT_EQ(allHits(fixture(file), c.x, c.y, c.tol), c.all) << file << ": " << c.what;
        }
    }
}

TEST(VectorFindTest, ArcBand)
{
    // Radius 10 round (100, 150), tolerance 1: strictly inside the band.
    EXPECT_EQ(topHit(fixture("hits4.mpl"), 110.5, 150, 1), 6);
    // Distance 11 is radius plus tolerance exactly and misses, unlike a point vector, which is
    // still hit at exactly its tolerance.
    EXPECT_EQ(topHit(fixture("hits4.mpl"), 111, 150, 1), 0);
    // Distance 9.8 from the centre, so 0.2 inside the radius.
    EXPECT_EQ(topHit(fixture("hits4.mpl"), 100, 140.2, 1), 6); // the undrawn half counts too
}

TEST(VectorFindTest, WhatAHitGives)
{
    // The same variables serve all the single-hit calls, so they still hold the values of vector 2
    // when the miss has to clear them.
    QString id, name;
    int32_t type = 0;
    TRectDouble extent;
    ASSERT_EQ(FindMPLVector(fixture("hits3.mpl"), 50, 50, 0.5, id, name, type, extent), 2);
    EXPECT_EQ(id, "B       "); // the older generation's eight characters as stored
    EXPECT_EQ(name, "Tweede");
    EXPECT_EQ(type, 3);
    EXPECT_DOUBLE_EQ(extent.xMin, 40);
    EXPECT_DOUBLE_EQ(extent.yMax, 90);
    ASSERT_EQ(FindMPLVector(fixture("hits4.mpl"), 50, 50, 0.5, id, name, type, extent), 2);
    EXPECT_EQ(id, "B");
    // A miss clears the outputs; the list form keeps the caller's arrays.
    EXPECT_EQ(FindMPLVector(fixture("hits4.mpl"), 100, 10, 0.5, id, name, type, extent), 0);
    EXPECT_EQ(id, "");
    EXPECT_EQ(type, 0);
    std::vector<int32_t> idx{7}, types;
    std::vector<QString> ids, names;
    std::vector<TRectDouble> extents;
    EXPECT_EQ(FindMPLVectorExt(fixture("hits4.mpl"), 100, 10, 0.5, idx, ids, names, types, extents), 0);
    EXPECT_EQ(idx, std::vector<int32_t>{7});
}

// 32766 steps for 100 units make 327.66 steps a unit, so the cap of 16383 steps stands for a
// tolerance of 50 units.
TEST(VectorFindTest, OlderGenerationCapsItsTolerance)
{
    // Tolerance 100 is 32766 grid steps; the older generation caps it at
    // 16383, so only the polygon round the point is hit there.
    EXPECT_EQ(allHits(fixture("sample3.mpl"), 20, 15, 100), std::vector<int32_t>({1}));
    // Vector 2 is absent even at this width, so a wide tolerance alone does not make a hit.
    EXPECT_EQ(allHits(fixture("sample4.mpl"), 20, 15, 100), std::vector<int32_t>({1, 3, 4, 5}));
}

TEST(VectorFindTest, DamagedOrForeignFilesGiveNoHit)
{
    QTemporaryDir dir;
    QFile in(fixture("hits4.mpl"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    // The positions are ones that hit in the whole file, (30, 150.5) the line and (110.5, 150) the
    // arc, so a result of 0 can only come from the damage.
    const struct {
        const char* what;
        QByteArray bytes;
        double x, y;
    } cases[] = {
        {"cut in the index", bytes.left(200), 30, 150.5},
        // The arc's coordinates are cut: it is passed over.
        {"cut in the coordinates", bytes.left(bytes.size() - 20), 110.5, 150},
        {"another tag than the two exact ones", QByteArray("MPL3.5") + bytes.mid(6), 30, 150.5},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath("d.mpl");
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        // Closing writes out the buffered bytes before topHit opens the same path.
        out.close();
        EXPECT_EQ(topHit(path, c.x, c.y, 1), 0) << c.what;
    }
    EXPECT_EQ(topHit(dir.filePath("missing.mpl"), 50, 50, 1), 0);
}

} // namespace
