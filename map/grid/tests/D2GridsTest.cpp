// The grid layer collection: keys without regard to case, insertion before
// and after, the duplicate key, Rebox and the drawing of its members.
#include "GridTestSupport.h"

#include "map/grid/D2Grid.h"
#include "map/grid/D2Grids.h"

using namespace ovngrid;

namespace {

std::shared_ptr<CD2Grid> gridWithID(const QString& id, double xMin = 0, double yMin = 0, double xMax = 0,
                                    double yMax = 0)
{
    auto g = std::make_shared<CD2Grid>();
    g->setID(id);
    g->FullExtent()->setxMin(xMin);
    g->FullExtent()->setyMin(yMin);
    g->FullExtent()->setxMax(xMax);
    g->FullExtent()->setyMax(yMax);
    return g;
}

QString order(const CD2Grids& grids)
{
    QString out;
    for (const auto& g : grids.NewEnum()) out += g->ID();
    return out;
}

TEST(GridCollection, KeysPositionsBeforeAndAfter)
{
    CD2Grids grids;
    const auto a = gridWithID("A"), b = gridWithID("B"), c = gridWithID("C"), d = gridWithID("D");
    grids.Add(a, QStringLiteral("ka"));
    grids.Add(b);
    // With a key and both Before and After: Before wins.
    grids.Add(c, QStringLiteral("kc"), vb::Variant(int32_t(1)), vb::Variant(int32_t(1)));
    EXPECT_EQ(order(grids), QStringLiteral("CAB"));
    grids.Add(d, {}, {}, vb::Variant(QStringLiteral("KA")));
    EXPECT_EQ(order(grids), QStringLiteral("CADB"));
    EXPECT_EQ(grids.Item(vb::Variant(QStringLiteral("KC"))), c);
    EXPECT_EQ(grids.Item(vb::Variant(int32_t(3))), d);

    // The same layer twice without a key is held twice.
    grids.Add(b);
    EXPECT_EQ(grids.Count(), 5);

    // A key that differs only in letter case is in use: nothing is added.
    EXPECT_EQ(gridtest::errorOf([&] { grids.Add(gridWithID("E"), QStringLiteral("KA")); }), 457);
    EXPECT_EQ(grids.Count(), 5);
    EXPECT_EQ(gridtest::errorOf([&] { grids.Item(vb::Variant(int32_t(9))); }), 9);
    EXPECT_EQ(gridtest::errorOf([&] { grids.Item(vb::Variant(QStringLiteral("none"))); }), 5);
    EXPECT_EQ(gridtest::errorOf([&] { grids.Remove(vb::Variant(int32_t(0))); }), 9);
    EXPECT_EQ(grids.Count(), 5);

    grids.Remove(vb::Variant(QStringLiteral("kc")));
    grids.Remove(vb::Variant(int32_t(1)));
    EXPECT_EQ(order(grids), QStringLiteral("DBB"));
}

TEST(GridCollection, ReboxTakesTheUnionOneCoordinateAtATime)
{
    CD2Grids grids;
    const auto full = grids.FullExtent();
    EXPECT_EQ(grids.FullExtent(), full); // the same object afterwards
    EXPECT_EQ(full->xMax(), 0);
    int changes = 0;
    full->Changed.connect([&](const QString&) { ++changes; });
    grids.Rebox();
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(std::vector<double>({full->xMin(), full->yMin(), full->xMax(), full->yMax()}),
              std::vector<double>({0, 0, 0, 0}));

    grids.Add(gridWithID("A", 0, 0, 10, 10));
    grids.Rebox();
    EXPECT_EQ(std::vector<double>({full->xMin(), full->yMin(), full->xMax(), full->yMax()}),
              std::vector<double>({0, 0, 10, 10}));
    grids.Add(gridWithID("B", 5, -5, 20, 8));
    changes = 0;
    grids.Rebox();
    EXPECT_EQ(std::vector<double>({full->xMin(), full->yMin(), full->xMax(), full->yMax()}),
              std::vector<double>({0, -5, 20, 10}));
    // Four from member 1, then only the yMin and xMax that member 2 moves.
    EXPECT_EQ(changes, 6);
}

TEST(GridCollection, DrawingHandsEveryMemberTheCollectionsView)
{
    CD2Grids grids;
    EXPECT_TRUE(grids.Draw(0, 0)); // empty: nothing to draw
    const auto a = gridWithID("A"), b = gridWithID("B");
    grids.Add(a);
    grids.Add(b);
    grids.setPixelsPerX(2);
    grids.setPixelsPerY(3);
    grids.ZoomWindow()->setxMin(1);
    grids.ZoomWindow()->setxMax(5);
    grids.ZoomWindow()->setyMin(2);
    grids.ZoomWindow()->setyMax(6);
    // Members without cells have nothing to draw.
    EXPECT_TRUE(grids.Draw(0, 0));
    for (const auto& g : {a, b}) {
        EXPECT_EQ(g->ZoomPixelsPerX(), 2);
        EXPECT_EQ(g->PixelsPerY(), 3);
        EXPECT_EQ(std::vector<double>({g->ZoomWindowXMin(), g->ZoomWindowXMax(), g->ZoomWindowYMin(),
                                       g->ZoomWindowYMax()}),
                  std::vector<double>({1, 5, 2, 6}));
    }
    grids.setTag(QStringLiteral("t"));
    EXPECT_EQ(grids.Tag(), QStringLiteral("t"));
    EXPECT_TRUE(grids.Version());
}

// A member whose drawing fails does not stop the others: every member is
// drawn with the collection's view, and the answer is false. An error of a
// member ends the drawing there and reaches the caller.
TEST(GridCollection, AMemberThatFailsLeavesTheOthersDrawn)
{
    CD2Grids grids;
    for (const char* id : {"A", "B", "C"}) grids.Add(gridWithID(QString::fromLatin1(id)));
    grids.setPixelsPerX(4);
    grids.setPixelsPerY(4);
    grids.ZoomWindow()->setxMax(50);
    grids.ZoomWindow()->setyMax(40);
    QStringList drawn;
    grids.setMemberDrawer([&](int32_t hDC, int32_t, CD2Grid& g) {
        EXPECT_EQ(hDC, 7);
        EXPECT_EQ(g.ZoomPixelsPerX(), 4) << "the view is handed over before the member is drawn";
        EXPECT_EQ(g.ZoomWindowXMax(), 50);
        drawn << g.ID();
        return g.ID() != QLatin1String("B");
    });
    EXPECT_FALSE(grids.Draw(7, 0));
    EXPECT_EQ(drawn, QStringList({"A", "B", "C"}));

    drawn.clear();
    grids.setMemberDrawer([&](int32_t, int32_t, CD2Grid& g) {
        drawn << g.ID();
        if (g.ID() == QLatin1String("B")) vb::raise(vb::err::DivisionByZero);
        return true;
    });
    EXPECT_EQ(gridtest::errorOf([&] { grids.Draw(7, 0); }), 11);
    EXPECT_EQ(drawn, QStringList({"A", "B"}));

    // Without a stand-in, the grid rendering draws them again.
    grids.setMemberDrawer({});
    EXPECT_TRUE(grids.Draw(0, 0)) << "members without cells have nothing to draw";
}

} // namespace
