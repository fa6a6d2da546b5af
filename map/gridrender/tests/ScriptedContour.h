#pragma once
// A contouring engine for tests: it records the grid, values and levels it
// is given and answers the isolines set in its state, so that what is drawn
// over them can be checked without the real engine.
#include "map/grid/ContourLink.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace rendertest {

// A scripted engine: records what it is given and answers the lines set
// in `lines` (per isoline, per line, the points in map units).
struct ScriptedContour {
    int32_t createAnswer = 0;
    int creates = 0, deletes = 0;
    int32_t cols = 0, rows = 0;
    std::vector<double> x, y, z, levels;
    std::vector<int32_t> valid;
    std::vector<std::vector<std::vector<std::pair<double, double>>>> lines;
    // Work areas: how many were made and deleted, the last one a grid used.
    int workAreasMade = 0, workAreasDeleted = 0;
    int32_t workAreaUsed = 0;
};
inline ScriptedContour& scripted()
{
    static ScriptedContour s;
    return s;
}

inline const ovngrid::ContourFunctions* scriptedEngine()
{
    static const ovngrid::ContourFunctions f = [] {
        ovngrid::ContourFunctions e{};
        e.ContourCreate = [] {
            ++scripted().creates;
            return scripted().createAnswer;
        };
        e.ContourSetGridEx = [](int32_t c, int32_t r, const double* x, const double* y, const double* z,
                                const int32_t* v) {
            ScriptedContour& s = scripted();
            s.cols = c;
            s.rows = r;
            s.x.assign(x, x + c);
            s.y.assign(y, y + r);
            s.z.assign(z, z + size_t(c) * size_t(r));
            s.valid.assign(v, v + size_t(c) * size_t(r));
            return 0;
        };
        e.ContourDelete = [] {
            ++scripted().deletes;
            return 0;
        };
        e.ContourCalculateIsolines = [](int32_t n, const double* l) {
            scripted().levels.assign(l, l + n);
            return n;
        };
        e.ContourIsolinesCount = [] { return int32_t(scripted().lines.size()); };
        e.ContourLinesCount = [](int32_t i) { return int32_t(scripted().lines[size_t(i)].size()); };
        e.ContourPointsCount = [](int32_t i, int32_t j) { return int32_t(scripted().lines[size_t(i)][size_t(j)].size()); };
        e.ContourGetPoint = [](int32_t i, int32_t j, int32_t k, double* x, double* y) {
            const auto& p = scripted().lines[size_t(i)][size_t(j)][size_t(k)];
            *x = p.first;
            *y = p.second;
            return 0;
        };
        e.ContourWorkAreaCreate = [] { return ++scripted().workAreasMade; };
        e.ContourUseWorkArea = [](int32_t id) {
            scripted().workAreaUsed = id;
            return 0;
        };
        e.ContourWorkAreaDelete = [](int32_t) {
            ++scripted().workAreasDeleted;
            return 0;
        };
        return e;
    }();
    return &f;
}

} // namespace rendertest
