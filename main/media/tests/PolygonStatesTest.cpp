// Project polygon states and visibility as pure functions over a table of
// projects (type, active, shut out, in an on/off group) and filters.
#include "main/media/ProjectPolygons.h"
#include "main/media/OverviewBox.h"
#include "main/data/Records.h"

#include "vb/Locale.h"

#include <gtest/gtest.h>

#include <map>

using namespace media;

namespace {

// Positions 0..5: 0 inactive, 1 active, 2 active in an on/off group,
// 3 inactive and shut out by an active one, 4 inactive of type 2, 5 active
// of type 2.
ProjectFacts facts(int32_t p)
{
    static const std::map<int32_t, ProjectFacts> table = {
        {0, {1, false, false, false}}, {1, {1, true, false, false}}, {2, {1, true, false, true}},
        {3, {1, false, true, false}},  {4, {2, false, false, false}}, {5, {2, true, false, false}},
    };
    return table.at(p);
}

struct Filters {
    vb::Array<bool> states{0, 4}, types{1, 2};
    Filters()
    {
        for (int i = 0; i <= 4; ++i) states(i) = true;
        for (int i = 1; i <= 2; ++i) types(i) = true;
    }
    DisplayFilters view() const { return {states, types}; }
};

TEST(PolygonIndexText, PositionsOfTheCodesWithMinusOneForUnknownCodes)
{
    const auto positionOf = [](const QString& code) { return code == "A1" ? 12 : code == "A2" ? 3 : -1; };
    EXPECT_EQ(PolygonIndexText("A1#A2", positionOf), "00012#00003");
    EXPECT_EQ(PolygonIndexText("a#b", positionOf), "-00001#-00001");
    EXPECT_EQ(PolygonIndexText("ZZ", positionOf), "-00001");
    EXPECT_EQ(PolygonIndexText("", positionOf), "");
    vb::LocaleScope dutch(QStringLiteral("nl_NL"));
    EXPECT_EQ(PolygonIndexText("A1#ZZ", positionOf), "00012#-00001") << "the same on a Dutch desktop";
}

TEST(PolygonStatus, StatesAndValuesOverATableOfPolygons)
{
    Filters f;
    struct Case {
        const char* what;
        QString indices;
        int32_t state;
        double value;
    } cases[] = {
        {"an empty name: unknown and never drawn", "", psUnknown, kNotDrawn},
        {"one of two codes active", "00000#00001", psActive, psActive},
        {"an active project of an on/off group wins", "00000#00001#00002", psActiveGroup, psActiveGroup},
        {"one shut out by an active one", "00003", psShutOut, psShutOut},
        {"shut out, but an active one too", "00003#00001", psActive, psActive},
        {"inactive only", "00000#00004", psInactive, psInactive},
        {"two codes without a project: white", "-00001#-00001", psUnknown, psUnknown},
        {"one code without a project: not drawn", "-00001", kNotDrawn, kNotDrawn},
    };
    for (const Case& c : cases) {
        const PolygonStatus s = PolygonStatusOf(c.indices, psUnknown, f.view(), facts);
        EXPECT_EQ(s.State, c.state) << c.what;
        EXPECT_EQ(s.Value, c.value) << c.what;
    }
}

TEST(PolygonStatus, FiltersHideByStateAndByTypes)
{
    Filters f;
    f.types(2) = false;
    // Every project of a hidden type: hidden; one unknown code beside one of a
    // hidden type keeps the polygon visible.
    EXPECT_EQ(PolygonStatusOf("00004#00005", psUnknown, f.view(), facts).Value, kNotDrawn);
    EXPECT_EQ(PolygonStatusOf("-00001#00004", psUnknown, f.view(), facts).Value, psInactive);
    EXPECT_EQ(PolygonStatusOf("00000#00004", psUnknown, f.view(), facts).Value, psInactive);

    // The state filter looks at the state before the update; the value of
    // SetInvisible at the state itself.
    f.types(2) = true;
    f.states(psActive) = false;
    EXPECT_EQ(PolygonStatusOf("00001", psInactive, f.view(), facts).Value, psActive) << "was inactive: still drawn";
    EXPECT_EQ(PolygonStatusOf("00001", psActive, f.view(), facts).Value, kNotDrawn);
    EXPECT_EQ(PolygonValueOf("00001", psActive, f.view(), facts), kNotDrawn);
    f.states(psActive) = true;
    EXPECT_EQ(PolygonValueOf("00001", psActive, f.view(), facts), psActive) << "shown again without a new start";
    EXPECT_EQ(PolygonValueOf("", psUnknown, f.view(), facts), kNotDrawn);
}

TEST(OverviewBox, MapsClipsAndChoosesTheFrameWidth)
{
    const TRectDouble overview{0, 0, 1000, 1000};
    // The overview control at (3000, 500), 1500 by 1500 twips (100 pixels).
    OverviewBox b = overviewBoxOf({250, 500, 500, 750}, overview, 3000, 500, 1500, 1500, 15, 15);
    EXPECT_FLOAT_EQ(b.x1, 3375);
    EXPECT_FLOAT_EQ(b.x2, 3750);
    EXPECT_FLOAT_EQ(b.y1, 875);
    EXPECT_FLOAT_EQ(b.y2, 1250);
    EXPECT_EQ(b.k, 1) << "25 pixels";
    EXPECT_FLOAT_EQ(b.outerLeft, 3360);
    EXPECT_FLOAT_EQ(b.outerBottom, 1265);

    // More than the overview: clipped to its edges.
    b = overviewBoxOf({-500, -500, 2000, 2000}, overview, 3000, 500, 1500, 1500, 15, 15);
    EXPECT_FLOAT_EQ(b.x1, 3000);
    EXPECT_FLOAT_EQ(b.y1, 500);
    EXPECT_FLOAT_EQ(b.x2, 4500);
    EXPECT_FLOAT_EQ(b.y2, 2000);

    // Boxes under 10 pixels wide get 4 pixels of frame, under 20 pixels 2.
    const std::pair<double, int32_t> widths[] = {{5, 4}, {9.5, 4}, {10, 2}, {19.5, 2}, {20, 1}};
    for (const auto& [size, k] : widths) // one world unit is one pixel here
        EXPECT_EQ(overviewBoxOf({0, 0, size, 1000}, overview, 0, 0, 15000, 15000, 15, 15).k, k) << size;
}

TEST(ProjectZoom, OneKilometreAroundTheBoundsAndOnlyForListedProjects)
{
    ProjectRecord p;
    p.Xmin = 150, p.Xmax = 152, p.Ymin = 430, p.Ymax = 431;
    ASSERT_TRUE(listedProject(p));
    const auto zoom = projectZoomExtent(p);
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->xMin, 149000);
    EXPECT_EQ(zoom->xMax, 153000);
    EXPECT_EQ(zoom->yMin, 429000);
    EXPECT_EQ(zoom->yMax, 432000);
    p.Ymin = 0;
    EXPECT_FALSE(listedProject(p));
    EXPECT_FALSE(projectZoomExtent(p));
}

} // namespace
