// The contouring engine reached by name from the grid library's folder.
#include "GridTestSupport.h"

#include "map/grid/ContourLink.h"
#include "map/grid/GridLib.h"

using namespace ovngrid;

TEST(ContourLink, TheEngineIsFoundBesideTheLibraryAndTracesAGrid)
{
    QString error;
    const ContourFunctions* engine = ContourEngine(&error);
    ASSERT_NE(engine, nullptr) << error.toStdString();
    EXPECT_EQ(ContourEngine(), engine); // bound once
    // The engine's calls take no handle, so its grid is shared state; deleting first clears
    // whatever an earlier user left.
    engine->ContourDelete();
    ASSERT_EQ(engine->ContourCreate(), 0);
    const double x[] = {0, 10, 20}, y[] = {100, 90, 80};
    // One peak of 2 in the middle, at (10, 90), with zeros around it, so each level gives a single
    // ring.
    const double z[] = {0, 0, 0, 0, 2, 0, 0, 0, 0};
    const int32_t valid[] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    ASSERT_EQ(engine->ContourSetGridEx(3, 3, x, y, z, valid), 0);
    // Given from high to low, yet isoline 0 is checked below as the one of level 0.5.
    const double levels[] = {1.5, 0.5};
    ASSERT_EQ(engine->ContourCalculateIsolines(2, levels), 2);
    ASSERT_EQ(engine->ContourIsolinesCount(), 2);
    ASSERT_EQ(engine->ContourLinesCount(0), 1);
    // Level 0.5 crosses the four grid edges that meet at the peak; the fifth point fits a closed
    // ring.
    ASSERT_EQ(engine->ContourPointsCount(0, 0), 5);
    double px = 0, py = 0;
    ASSERT_EQ(engine->ContourGetPoint(0, 0, 0, &px, &py), 0);
    EXPECT_EQ(px, 10);
    EXPECT_EQ(py, 97.5); // a quarter of the way from 100 to 90 at level 0.5
    double lo = 0, hi = 0;
    EXPECT_EQ(engine->ContourGridGetMinMax(&lo, &hi), 0);
    EXPECT_EQ(hi, 2);
    EXPECT_EQ(engine->ContourDelete(), 0);
    // After the delete the count is -1, which differs from a grid with no isolines.
    EXPECT_EQ(engine->ContourIsolinesCount(), -1);
}

TEST(ContourLink, TheGridLibraryDescribesItself)
{
    EXPECT_EQ(ovnGrid::App().Property(QStringLiteral("Title")).toString(), QStringLiteral("ovnGrid"));
    const QString folder = ovnGrid::App().Property(QStringLiteral("Path")).toString();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/libovnGrid.so"))) << folder.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/libovnCntr.so")));
}
