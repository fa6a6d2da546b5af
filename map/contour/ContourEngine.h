#pragma once
// The engine behind the contouring library's exports: one rectilinear grid
// with a one-node frame, and the tracing of isolines through it, level by
// level, by marking the crossed cell edges and following them: first the open
// lines (those that end at the edge of the valid area), then the closed ones.
//
// Terms, on indices of the framed grid (W = columns + 2, H = rows + 2, node
// k = r * W + c): the row edge of node k joins k and k + 1, the column edge
// joins k and k + W; cell k has the corners k, k + 1, k + W, k + W + 1. East
// is increasing column, south increasing row. A node exactly at a level
// counts as above it.
#include "vb/UninitializedAllocator.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace ovncntr {

struct ContourPolyline {
    std::vector<double> X, Y;
};

struct ContourLevel {
    double Level = 0;
    std::vector<ContourPolyline> Lines; // in the order they were traced
};

// Levels in ascending order; of equal levels the later one comes first.
struct ContourResult {
    std::vector<ContourLevel> Levels;
};

// How a calculation treats a node from which an open line was just traced.
struct TraceOptions {
    // Look for another open line at the same node before going on. Without
    // it a piece of an open line whose both ends were passed over is left to
    // the closed-line phase, which then closes it with a segment across the
    // grid; the option exists so the tests can show that.
    bool retryStartNode = true;
};

class ContourWorkArea;

class ContourGrid {
public:
    // A new grid has no nodes.
    ContourGrid() = default;
    ~ContourGrid();
    ContourGrid(const ContourGrid&) = delete;
    ContourGrid& operator=(const ContourGrid&) = delete;

    // Replaces the grid by nCols x nRows nodes: X the column coordinates, Y
    // the row coordinates, Z the values row by row, Valid (optional) 0 for a
    // node without value. Non-finite values are nodes without value. 0, or
    // -1 for a negative count, a missing array or when memory runs out (the
    // grid is then empty). Minimum and maximum follow the valid nodes; they
    // keep their previous values when there is none.
    int32_t Set(int32_t nCols, int32_t nRows, const double* X, const double* Y, const double* Z, const int32_t* Valid);

    // Traces the levels, in the order given, into result (which receives one
    // level record per level, inserted in ascending order). nLevels, or -2
    // when memory runs out (result then holds no levels).
    int32_t Calculate(const double* Levels, int32_t nLevels, ContourResult& result,
                      const TraceOptions& options = {}) const;

    // Takes the largest arrays from the work area from now on and gives them
    // to the work area it has when it goes; null (the default): arrays of
    // its own, freed when the grid goes.
    void setWorkArea(std::shared_ptr<ContourWorkArea> area);

    int32_t width() const { return W_; }
    int32_t height() const { return H_; }
    int32_t nodeCount() const { return N_; }
    double minimum() const { return Min_; }
    double maximum() const { return Max_; }

    // The interior nodes of each framed row in runs of kSegment nodes, with
    // the smallest and largest valid value among the nodes their edges join:
    // a level outside (min, max] crosses no edge of the run, so marking and
    // scanning skip it.
    struct Segment {
        int32_t first = 0, end = 0; // node range [first, end)
        double min = 0, max = 0;
        bool any = false;
    };

private:
    friend class LevelTracer;

    void clear();
    void widenSegment(Segment& seg, int32_t k) const;
    static void widenSegment(Segment& seg, double lo, double hi);

    std::vector<double, vb::UninitializedAllocator<double>> values_;
    std::vector<uint8_t, vb::UninitializedAllocator<uint8_t>> valid_; // 0 invalid (frame included), 1 valid
    std::vector<double> colX_;     // W entries
    std::vector<double> rowY_;     // H entries
    int32_t W_ = 0, H_ = 0, N_ = 0;
    double Min_ = 0, Max_ = 0;

    std::vector<Segment> segments_;
    std::shared_ptr<ContourWorkArea> workArea_;
};

// The largest arrays of a grid and of its calculations (values, validity,
// runs, marks, ranks), kept from one grid to the next by an owner that
// contours again and again: the isoline drawing makes a new grid at every
// repaint, and fresh memory for millions of nodes costs a page fault every
// 4 KiB, more than the tracing itself. Each array is kept while it is the
// largest of its kind so far and not beyond kMaxKeptBytes. What a work area
// keeps is freed with it; grids using it hold it, so it lives until the
// last of them goes.
class ContourWorkArea {
public:
    static constexpr size_t kMaxKeptBytes = size_t(256) << 20;

    // Frees the kept arrays.
    void release();

    // Lets v take the kept array when that holds more than v does.
    template <class V>
    void take(V& v, V ContourWorkArea::*which);
    // Leaves v empty; its memory is kept when it holds more than the kept
    // array and not too much.
    template <class V>
    void give(V& v, V ContourWorkArea::*which);

private:
    friend class ContourGrid;
    friend class LevelTracer;

    mutable std::mutex lock_;
    std::vector<double, vb::UninitializedAllocator<double>> values_;
    std::vector<uint8_t, vb::UninitializedAllocator<uint8_t>> valid_;
    std::vector<uint8_t> marks_;
    std::vector<uint16_t> ranks_;
    std::vector<ContourGrid::Segment> segments_;
};

} // namespace ovncntr
