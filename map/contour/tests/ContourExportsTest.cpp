// The exports as a state machine: instances, work areas, results, result codes
// and checked indices.
#include "ContourTestSupport.h"
#include "HeapInUse.h"

#include <cmath>
#include <vector>

using namespace contourtest;

namespace {

// A 3 x 3 grid with a peak of 2 in the middle, cells of 10.
struct Peak {
    double X[3] = {0, 10, 20};
    double Y[3] = {0, 10, 20};
    double Z[9] = {0, 0, 0, 0, 2, 0, 0, 0, 0};
    int32_t Valid[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
};

using ContourExports = ExportsTest;

} // namespace

TEST_F(ContourExports, EveryCallButCreateAndDeleteFailsWithoutAnInstance)
{
    Peak p;
    double x = 0, y = 0;
    const double level = 1;
    EXPECT_EQ(ContourIsolinesCount(), -1);
    EXPECT_EQ(ContourLinesCount(0), -1);
    EXPECT_EQ(ContourPointsCount(0, 0), -1);
    EXPECT_EQ(ContourGetPoint(0, 0, 0, &x, &y), -1);
    EXPECT_EQ(ContourGetIsolinePoints(0, 0, &x, &y), -1);
    EXPECT_EQ(ContourSetGrid(3, 3, p.X, p.Y, p.Z), -1);
    EXPECT_EQ(ContourSetGridEx(3, 3, p.X, p.Y, p.Z, p.Valid), -1);
    EXPECT_EQ(ContourCalculateIsolines(1, &level), -1);
    EXPECT_EQ(ContourGridGetMinMax(&x, &y), -1);
    EXPECT_EQ(ContourDelete(), 0);
}

TEST_F(ContourExports, CreateOnceUntilDeleted)
{
    EXPECT_EQ(ContourCreate(), 0);
    EXPECT_EQ(ContourCreate(), -1);
    EXPECT_EQ(ContourIsolinesCount(), 0);
    EXPECT_EQ(ContourLinesCount(0), 0);
    EXPECT_EQ(ContourPointsCount(0, 0), 0);
    double x = 0, y = 0;
    EXPECT_EQ(ContourGetPoint(0, 0, 0, &x, &y), -1);
    EXPECT_EQ(ContourDelete(), 0);
    EXPECT_EQ(ContourLinesCount(0), -1);
    EXPECT_EQ(ContourCreate(), 0);
}

TEST_F(ContourExports, CalculationWithoutAGridGivesEmptyIsolines)
{
    ASSERT_EQ(ContourCreate(), 0);
    const double levels[] = {1, 2, 3};
    EXPECT_EQ(ContourCalculateIsolines(3, levels), 3);
    EXPECT_EQ(ContourIsolinesCount(), 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(ContourLinesCount(i), 0);
    EXPECT_EQ(ContourCalculateIsolines(0, nullptr), 0);
    EXPECT_EQ(ContourIsolinesCount(), 0);
}

TEST_F(ContourExports, PointsOfTheRingAndChecksOnEveryIndex)
{
    Peak p;
    ASSERT_EQ(ContourCreate(), 0);
    ASSERT_EQ(ContourSetGridEx(3, 3, p.X, p.Y, p.Z, p.Valid), 0);
    const double level = 1;
    ASSERT_EQ(ContourCalculateIsolines(1, &level), 1);
    ASSERT_EQ(ContourIsolinesCount(), 1);
    ASSERT_EQ(ContourLinesCount(0), 1);
    const int32_t n = ContourPointsCount(0, 0);
    ASSERT_EQ(n, 5);
    std::vector<double> xs(static_cast<size_t>(n)), ys(static_cast<size_t>(n));
    ASSERT_EQ(ContourGetIsolinePoints(0, 0, xs.data(), ys.data()), 0);
    for (int32_t i = 0; i < n; ++i) {
        double x = -1, y = -1;
        ASSERT_EQ(ContourGetPoint(0, 0, i, &x, &y), 0);
        EXPECT_EQ(x, xs[size_t(i)]);
        EXPECT_EQ(y, ys[size_t(i)]);
    }
    EXPECT_EQ(xs.front(), xs.back());
    EXPECT_EQ(xs[0], 10);
    EXPECT_EQ(ys[0], 5);

    // Indices outside the result: counts give 0, point reads -1.
    double x = 0, y = 0;
    EXPECT_EQ(ContourLinesCount(1), 0);
    EXPECT_EQ(ContourLinesCount(-1), 0);
    EXPECT_EQ(ContourPointsCount(0, 1), 0);
    EXPECT_EQ(ContourPointsCount(1, 0), 0);
    EXPECT_EQ(ContourGetPoint(0, 0, n, &x, &y), -1);
    EXPECT_EQ(ContourGetPoint(0, 0, -1, &x, &y), -1);
    EXPECT_EQ(ContourGetPoint(0, 1, 0, &x, &y), -1);
    EXPECT_EQ(ContourGetPoint(1, 0, 0, &x, &y), -1);
    EXPECT_EQ(ContourGetPoint(0, 0, 0, nullptr, &y), -1);
    EXPECT_EQ(ContourGetIsolinePoints(0, 2, xs.data(), ys.data()), -1);
    EXPECT_EQ(ContourGetIsolinePoints(0, 0, nullptr, ys.data()), -1);

    double lo = 0, hi = 0;
    EXPECT_EQ(ContourGridGetMinMax(&lo, &hi), 0);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 2);
    EXPECT_EQ(ContourGridGetMinMax(nullptr, &hi), -1);
}

TEST_F(ContourExports, NewGridKeepsTheResultAndACalculationReplacesIt)
{
    Peak p;
    ASSERT_EQ(ContourCreate(), 0);
    ASSERT_EQ(ContourSetGrid(3, 3, p.X, p.Y, p.Z), 0);
    const double first[] = {0.5, 1.5};
    ASSERT_EQ(ContourCalculateIsolines(2, first), 2);
    // Setting another grid leaves the isolines readable.
    const double flat[9] = {};
    ASSERT_EQ(ContourSetGrid(3, 3, p.X, p.Y, flat), 0);
    EXPECT_EQ(ContourIsolinesCount(), 2);
    EXPECT_EQ(ContourLinesCount(1), 1);
    const double second[] = {0.5};
    ASSERT_EQ(ContourCalculateIsolines(1, second), 1);
    EXPECT_EQ(ContourIsolinesCount(), 1);
    EXPECT_EQ(ContourLinesCount(0), 0);
}

TEST_F(ContourExports, RefusedArgumentsAreResultCodes)
{
    Peak p;
    ASSERT_EQ(ContourCreate(), 0);
    EXPECT_EQ(ContourSetGridEx(-3, 3, p.X, p.Y, p.Z, p.Valid), -1);
    EXPECT_EQ(ContourSetGridEx(3, 3, p.X, p.Y, nullptr, p.Valid), -1);
    EXPECT_EQ(ContourSetGrid(100000, 100000, p.X, p.Y, p.Z), -1);
    const double level = 1;
    EXPECT_EQ(ContourCalculateIsolines(-1, &level), -1);
    EXPECT_EQ(ContourCalculateIsolines(2, nullptr), -1);
    // The grid is still there (empty): a calculation works.
    EXPECT_EQ(ContourCalculateIsolines(1, &level), 1);
}

// A work area keeps the large arrays from one instance to the next (the
// isoline drawing makes a new instance at every repaint): what a larger grid
// left in them must not reach a smaller one, nor a repeat of the same grid.
TEST_F(ContourExports, AGridAfterALargerOneGivesItsOwnLines)
{
    const int32_t area = ContourWorkAreaCreate();
    ASSERT_GT(area, 0);
    const auto linesOf = [area](int32_t cols, int32_t rows, const std::vector<double>& z) {
        std::vector<double> x, y;
        for (int32_t j = 0; j < cols; ++j) x.push_back(10.0 * j);
        for (int32_t i = 0; i < rows; ++i) y.push_back(10.0 * i);
        EXPECT_EQ(ContourCreate(), 0);
        EXPECT_EQ(ContourUseWorkArea(area), 0);
        EXPECT_EQ(ContourSetGridEx(cols, rows, x.data(), y.data(), z.data(), nullptr), 0);
        const double levels[] = {0.5, 1.5};
        EXPECT_EQ(ContourCalculateIsolines(2, levels), 2);
        std::vector<std::vector<double>> lines;
        for (int32_t i = 0; i < ContourIsolinesCount(); ++i)
            for (int32_t l = 0; l < ContourLinesCount(i); ++l) {
                const int32_t n = ContourPointsCount(i, l);
                std::vector<double> xs(static_cast<size_t>(n)), ys(static_cast<size_t>(n));
                EXPECT_EQ(ContourGetIsolinePoints(i, l, xs.data(), ys.data()), 0);
                xs.insert(xs.end(), ys.begin(), ys.end());
                lines.push_back(xs);
            }
        EXPECT_EQ(ContourDelete(), 0);
        return lines;
    };
    // A large grid of rings of every level, then the peak alone, then the
    // peak again.
    const int32_t big = 300;
    std::vector<double> bigZ(size_t(big) * big);
    for (int32_t i = 0; i < big; ++i)
        for (int32_t j = 0; j < big; ++j) bigZ[size_t(i) * big + j] = (i / 3 + j / 3) % 3;
    const std::vector<double> peak = {0, 0, 0, 0, 2, 0, 0, 0, 0};
    const auto alone = linesOf(3, 3, peak);
    ASSERT_EQ(alone.size(), 2u);
    EXPECT_GT(linesOf(big, big, bigZ).size(), 100u);
    EXPECT_EQ(linesOf(3, 3, peak), alone);
    EXPECT_EQ(linesOf(3, 3, peak), alone);
    EXPECT_EQ(ContourWorkAreaDelete(area), 0);
}

// What a grid of a million nodes needs stays with the library only while
// an owner keeps a work area: an instance without one gives everything
// back when it goes, and a work area gives back what it keeps when its
// owner deletes it.
TEST_F(ContourExports, MemoryIsKeptOnlyWhileAnOwnerKeepsAWorkArea)
{
    constexpr int32_t n = 1000;
    std::vector<double> x(n), y(n), z(size_t(n) * n);
    for (int32_t i = 0; i < n; ++i) x[size_t(i)] = y[size_t(i)] = i;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) z[size_t(i) * n + size_t(j)] = std::sin(i / 50.0) + std::cos(j / 70.0);
    const double levels[] = {-0.5, 0.0, 0.5, 1.0};
    const auto contour = [&](int32_t workArea) {
        EXPECT_EQ(ContourCreate(), 0);
        if (workArea) {
            EXPECT_EQ(ContourUseWorkArea(workArea), 0);
        }
        EXPECT_EQ(ContourSetGridEx(n, n, x.data(), y.data(), z.data(), nullptr), 0);
        EXPECT_EQ(ContourCalculateIsolines(4, levels), 4);
        EXPECT_GT(ContourLinesCount(0), 0);
        EXPECT_EQ(ContourDelete(), 0);
    };
    // Values alone take 8 MB; a tenth of that is left for the allocator's
    // own bookkeeping.
    constexpr size_t kSlack = 800'000;
    const size_t before = heaptest::heapInUse();
    contour(0);
    EXPECT_LT(heaptest::heapInUse(), before + kSlack) << "kept without an owner";
    contour(0);
    EXPECT_LT(heaptest::heapInUse(), before + kSlack) << "kept without an owner";

    const int32_t area = ContourWorkAreaCreate();
    ASSERT_GT(area, 0);
    contour(area);
    const size_t kept = heaptest::heapInUse();
    EXPECT_GT(kept, before + size_t(n) * n * 8) << "the work area kept nothing";
    contour(area); // the same arrays again
    EXPECT_LT(heaptest::heapInUse(), kept + kSlack);
    EXPECT_EQ(ContourWorkAreaDelete(area), 0);
    EXPECT_LT(heaptest::heapInUse(), before + kSlack) << "kept after the owner deleted its work area";

    // The calls refuse what they cannot act on.
    EXPECT_EQ(ContourWorkAreaDelete(area), -1);
    EXPECT_EQ(ContourUseWorkArea(area), -1); // no instance
    ASSERT_EQ(ContourCreate(), 0);
    EXPECT_EQ(ContourUseWorkArea(area), -1); // deleted
    EXPECT_EQ(ContourUseWorkArea(0), 0);
    const int32_t next = ContourWorkAreaCreate();
    EXPECT_GT(next, area); // numbers are not reused
    EXPECT_EQ(ContourUseWorkArea(next), 0);
    // Deleted while an instance uses it: the instance still traces, and
    // gives its arrays back when it goes.
    EXPECT_EQ(ContourWorkAreaDelete(next), 0);
    Peak p;
    EXPECT_EQ(ContourSetGridEx(3, 3, p.X, p.Y, p.Z, p.Valid), 0);
    const double one = 1.0;
    EXPECT_EQ(ContourCalculateIsolines(1, &one), 1);
    EXPECT_EQ(ContourLinesCount(0), 1);
    EXPECT_EQ(ContourDelete(), 0);
}
