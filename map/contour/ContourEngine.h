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
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace ovncntr {

// An allocator whose vectors grow without filling the new elements: the
// engine writes every node of its arrays itself, and filling tens of
// megabytes first would cost as much as the copy.
template <class T>
struct NoInitAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = NoInitAllocator<U>;
    };
    NoInitAllocator() = default;
    template <class U>
    NoInitAllocator(const NoInitAllocator<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... a)
    {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};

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

    std::vector<double, NoInitAllocator<double>> values_;
    std::vector<uint8_t, NoInitAllocator<uint8_t>> valid_; // 0 invalid (frame included), 1 valid
    std::vector<double> colX_;     // W entries
    std::vector<double> rowY_;     // H entries
    int32_t W_ = 0, H_ = 0, N_ = 0;
    double Min_ = 0, Max_ = 0;

    std::vector<Segment> segments_;
};

} // namespace ovncntr
