#pragma once
// Helpers of the contouring tests: grids from text, tracing through the
// engine or the exports, and the exports' global state reset around a test.
#include "map/contour/Contour.h"
#include "map/contour/ContourEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace contourtest {

using Point = std::pair<double, double>;
using Line = std::vector<Point>;

// A grid with unit spacing (X = column, Y = row); "-" marks a node without value.
struct TextGrid {
    int32_t cols = 0, rows = 0;
    std::vector<double> X, Y, Z;
    std::vector<int32_t> valid;
};

inline TextGrid gridFromRows(const std::vector<std::string>& rows)
{
    TextGrid g;
    g.rows = int32_t(rows.size());
    for (const std::string& row : rows) {
        size_t at = 0;
        int32_t cols = 0;
        while (at < row.size()) {
            while (at < row.size() && row[at] == ' ') ++at;
            if (at >= row.size()) break;
            size_t end = row.find(' ', at);
            if (end == std::string::npos) end = row.size();
            const std::string word = row.substr(at, end - at);
            g.Z.push_back(word == "-" ? 0.0 : std::stod(word));
            g.valid.push_back(word == "-" ? 0 : 1);
            ++cols;
            at = end;
        }
        g.cols = cols;
    }
    for (int32_t j = 0; j < g.cols; ++j) g.X.push_back(j);
    for (int32_t i = 0; i < g.rows; ++i) g.Y.push_back(i);
    return g;
}

inline ovncntr::ContourResult traceGrid(const TextGrid& g, const std::vector<double>& levels,
                                        const ovncntr::TraceOptions& options = {})
{
    ovncntr::ContourGrid grid;
    EXPECT_EQ(grid.Set(g.cols, g.rows, g.X.data(), g.Y.data(), g.Z.data(), g.valid.data()), 0);
    ovncntr::ContourResult result;
    EXPECT_EQ(grid.Calculate(levels.data(), int32_t(levels.size()), result, options), int32_t(levels.size()));
    return result;
}

inline Line pointsOf(const ovncntr::ContourPolyline& p)
{
    Line out;
    for (size_t i = 0; i < p.X.size(); ++i) out.emplace_back(p.X[i], p.Y[i]);
    return out;
}

// The longest step between consecutive points of any line: a traced line
// only joins points on the edges of one cell, so with unit spacing nothing
// is longer than a cell's diagonal.
inline double longestStep(const ovncntr::ContourResult& r)
{
    double longest = 0;
    for (const auto& level : r.Levels)
        for (const auto& line : level.Lines)
            for (size_t i = 1; i < line.X.size(); ++i)
                longest = std::max(longest, std::hypot(line.X[i] - line.X[i - 1], line.Y[i] - line.Y[i - 1]));
    return longest;
}

// The exports keep one process-wide instance list: every test starts and
// ends without instances.
class ExportsTest : public ::testing::Test {
protected:
    void SetUp() override { ContourDelete(); }
    void TearDown() override { ContourDelete(); }
};

} // namespace contourtest
