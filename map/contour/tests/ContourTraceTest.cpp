// Tracing isolines: the worked examples, ordering of levels, rings, lines
// ending at nodes without value, orientation, and the grid whose open line
// used to be closed across the grid.
#include "ContourTestSupport.h"

#include <algorithm>
#include <cmath>

using namespace contourtest;

namespace {

struct TraceCase {
    const char* name;
    std::vector<std::string> rows;
    double level;
    std::vector<Line> lines; // expected, in order
};

const double kNaN = std::nan("");

} // namespace

TEST(ContourTrace, WorkedExamplesGiveTheLinesInOrder)
{
    const TraceCase cases[] = {
        // Neither cell beside a crossed edge has another crossed edge.
        {"one row", {"0 2 0 2"}, 1.0, {{{0.5, 0}}, {{1.5, 0}}, {{2.5, 0}}}},
        // Saddle whose mean lies at the level: first row edge with first
        // column edge, then the second pair.
        {"saddle 1 0 / 0 1", {"1 0", "0 1"}, 0.5, {{{0.5, 0}, {0, 0.5}}, {{0.5, 1}, {1, 0.5}}}},
        // The other saddle: the first line cuts off the corner of value 0.
        {"saddle 0 1 / 1 0", {"0 1", "1 0"}, 0.5, {{{0, 0.5}, {0.5, 0}}, {{1, 0.5}, {0.5, 1}}}},
        // A node without value ends the line on either side of it.
        {"invalid node", {"0 2", "0 -", "0 2"}, 1.0, {{{0.5, 0}}, {{0.5, 2}}}},
        // Traced downwards, then reversed so the higher values lie on its right.
        {"no invalid node", {"0 2", "0 2", "0 2"}, 1.0, {{{0.5, 2}, {0.5, 1}, {0.5, 0}}}},
        // A node exactly at the level counts as above it.
        {"node at level", {"0 1 2"}, 1.0, {{{1, 0}}}},
        {"level above the maximum", {"0 1", "1 0"}, 5.0, {}},
        {"level below the minimum", {"0 1", "1 0"}, -5.0, {}},
    };
    for (const TraceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = traceGrid(gridFromRows(c.rows), {c.level});
        ASSERT_EQ(result.Levels.size(), 1u);
        const auto& lines = result.Levels[0].Lines;
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(pointsOf(lines[i]), c.lines[i]) << "line " << i;
    }
}

TEST(ContourTrace, ClosedRingRepeatsItsFirstPointAndOpenLinesDoNot)
{
    const auto ring = traceGrid(gridFromRows({"0 0 0", "0 2 0", "0 0 0"}), {1.0});
    ASSERT_EQ(ring.Levels[0].Lines.size(), 1u);
    const Line points = pointsOf(ring.Levels[0].Lines[0]);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points.front(), points.back());
    const Line distinct(points.begin(), points.end() - 1);
    for (const Point& p : {Point{1, 0.5}, Point{0.5, 1}, Point{1.5, 1}, Point{1, 1.5}})
        EXPECT_EQ(std::count(distinct.begin(), distinct.end(), p), 1);

    const auto open = traceGrid(gridFromRows({"0 0 2", "0 0 2", "0 0 2"}), {1.0});
    ASSERT_EQ(open.Levels[0].Lines.size(), 1u);
    const Line line = pointsOf(open.Levels[0].Lines[0]);
    EXPECT_EQ(line.size(), 3u);
    EXPECT_NE(line.front(), line.back());
}

TEST(ContourTrace, LevelsComeOutAscendingWithEqualLevelsKept)
{
    const TextGrid g = gridFromRows({"0 1 2 3 4", "0 1 2 3 4"});
    const auto result = traceGrid(g, {3.5, 0.5, 2.5, 2.5, 9.0});
    std::vector<double> levels;
    for (const auto& l : result.Levels) levels.push_back(l.Level);
    EXPECT_EQ(levels, (std::vector<double>{0.5, 2.5, 2.5, 3.5, 9.0}));
    EXPECT_EQ(result.Levels[1].Lines.size(), 1u);
    EXPECT_EQ(result.Levels[2].Lines.size(), 1u);
    EXPECT_TRUE(result.Levels[4].Lines.empty());
}

TEST(ContourTrace, HigherValuesLieOnTheRightOfALine)
{
    // Columns to the right and rows downwards: values grow downwards here,
    // so the line runs to the right; mirrored, it runs to the left.
    const auto down = traceGrid(gridFromRows({"0 0 0", "1 1 1"}), {0.5});
    const Line a = pointsOf(down.Levels[0].Lines.at(0));
    EXPECT_LT(a.front().first, a.back().first);
    const auto up = traceGrid(gridFromRows({"1 1 1", "0 0 0"}), {0.5});
    const Line b = pointsOf(up.Levels[0].Lines.at(0));
    EXPECT_GT(b.front().first, b.back().first);
    // A ring started on a column edge keeps the high values on its right
    // as well: around a peak it runs clockwise on the screen.
    const auto peak = traceGrid(gridFromRows({"0 0 0 0", "0 2 2 0", "0 0 0 0"}), {1.0});
    const Line ring = pointsOf(peak.Levels[0].Lines.at(0));
    double twiceArea = 0;
    for (size_t i = 1; i < ring.size(); ++i)
        twiceArea += ring[i - 1].first * ring[i].second - ring[i].first * ring[i - 1].second;
    EXPECT_GT(twiceArea, 0); // clockwise with rows downwards
}

TEST(ContourTrace, NonFiniteValuesAreNodesWithoutValue)
{
    TextGrid g = gridFromRows({"0 2", "0 2", "0 2"});
    g.Z[3] = kNaN;
    const auto result = traceGrid(g, {1.0});
    ASSERT_EQ(result.Levels[0].Lines.size(), 2u);
    for (const auto& line : result.Levels[0].Lines)
        for (size_t i = 0; i < line.X.size(); ++i) EXPECT_TRUE(std::isfinite(line.X[i]) && std::isfinite(line.Y[i]));
}

// An open line whose two ends are both passed over while the line traced
// from the same node still holds their neighbouring edges: scanned once per
// node, the piece is left to the closed-line phase, which "closes" it with a
// step across three rows. Found by a search over random 8 x 8 grids with
// nodes without value (about 1 in 90,000); the scan now tries the node again.
TEST(ContourTrace, OpenLinePassedOverIsStillTracedAsOpen)
{
    const TextGrid g = gridFromRows({"8 4 5 6 2 - 1 3", "2 7 0 5 0 5 7 -", "- 7 1 4 2 0 7 2",
                                     "2 5 3 3 8 3 7 6", "7 0 1 5 0 7 - 8", "6 4 - - 6 6 9 7",
                                     "5 5 - 8 6 6 3 9", "2 0 - - 6 3 8 8"});
    ovncntr::TraceOptions once;
    once.retryStartNode = false;
    const auto scannedOnce = traceGrid(g, {4.5}, once);
    EXPECT_GT(longestStep(scannedOnce), 2.9);

    const auto result = traceGrid(g, {4.5});
    EXPECT_LE(longestStep(result), std::sqrt(2.0));
    ASSERT_EQ(result.Levels[0].Lines.size(), 10u);
    const Line open = pointsOf(result.Levels[0].Lines[1]);
    ASSERT_EQ(open.size(), 7u);
    EXPECT_EQ(open.front(), (Point{0.875, 0}));
    EXPECT_DOUBLE_EQ(open.back().first, 5.0 / 6.0);
    EXPECT_EQ(open.back().second, 3.0);
}

TEST(ContourTrace, GridSetUpComputesTheRangeOfValidNodes)
{
    ovncntr::ContourGrid grid;
    const TextGrid g = gridFromRows({"5 - 3", "9 4 -"});
    ASSERT_EQ(grid.Set(g.cols, g.rows, g.X.data(), g.Y.data(), g.Z.data(), g.valid.data()), 0);
    EXPECT_EQ(grid.minimum(), 3);
    EXPECT_EQ(grid.maximum(), 9);
    EXPECT_EQ(grid.width(), 5);
    EXPECT_EQ(grid.height(), 4);
    // Without any valid node both keep their values.
    const TextGrid none = gridFromRows({"- -"});
    ASSERT_EQ(grid.Set(none.cols, none.rows, none.X.data(), none.Y.data(), none.Z.data(), none.valid.data()), 0);
    EXPECT_EQ(grid.minimum(), 3);
    EXPECT_EQ(grid.maximum(), 9);
    // A grid of zero columns has no valid node and lines at no level.
    ASSERT_EQ(grid.Set(0, 2, nullptr, g.Y.data(), nullptr, nullptr), 0);
    ovncntr::ContourResult r;
    const double level = 1;
    EXPECT_EQ(grid.Calculate(&level, 1, r), 1);
    EXPECT_TRUE(r.Levels.at(0).Lines.empty());
    // Refused arguments leave the grid empty.
    EXPECT_EQ(grid.Set(-1, 3, g.X.data(), g.Y.data(), g.Z.data(), nullptr), -1);
    EXPECT_EQ(grid.Set(2, 2, g.X.data(), nullptr, g.Z.data(), nullptr), -1);
    EXPECT_EQ(grid.nodeCount(), 0);
    EXPECT_EQ(grid.Set(70000, 70000, g.X.data(), g.Y.data(), g.Z.data(), nullptr), -1);
}

TEST(ContourTrace, LevelsInAnyOrderWithRepeatsAndNonNumbersGiveTheSameLines)
{
    // A grid with plateaus at the levels, so nodes lie exactly at a level.
    const TextGrid g = gridFromRows({"0 1 2 3 2", "1 2 3 2 1", "2 3 2 1 0", "- 2 1 0 1", "2 1 0 1 2"});
    const auto linesAt = [](const ovncntr::ContourResult& r, double level) {
        std::vector<Line> lines;
        for (const auto& l : r.Levels)
            if (l.Level == level)
                for (const auto& line : l.Lines) lines.push_back(pointsOf(line));
        return lines;
    };
    const std::vector<double> levels = {0.5, 1, 1.5, 2, 2.5};
    std::vector<std::vector<Line>> alone;
    for (double L : levels) alone.push_back(linesAt(traceGrid(g, {L}), L));
    const double inf = HUGE_VAL, nan = std::nan("");
    const std::vector<std::vector<double>> sets = {
        {2.5, 0.5, 2, 1, 1.5},            // out of order
        {1, 2, 1, 0.5, 2.5, 1.5, 2},      // repeats
        {-inf, 2, 1.5, inf, 1, 2.5, 0.5}, // beyond every value
        // A level that is no number: the nodes are not ranked by the
        // levels then, their values are compared.
        {2, nan, 1, 0.5, 1.5, 2.5},
    };
    for (const auto& set : sets) {
        const auto together = traceGrid(g, set);
        for (size_t i = 0; i < levels.size(); ++i) {
            const auto got = linesAt(together, levels[i]);
            // A repeated level has its lines once per repeat.
            const size_t repeats = size_t(std::count(set.begin(), set.end(), levels[i]));
            ASSERT_EQ(got.size(), alone[i].size() * repeats) << "level " << levels[i];
            for (size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k], alone[i][k % alone[i].size()]);
        }
    }
}
