#include "map/contour/ContourEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <optional>

namespace ovncntr {

namespace {

constexpr int32_t kSegment = 32;         // interior nodes per run of a framed row
constexpr uint8_t kRowEdge = 1;          // mark bit of a node's row edge (k, k + 1)
constexpr uint8_t kColEdge = 2;          // mark bit of its column edge (k, k + W)
constexpr size_t kInitialPoints = 4096;  // the point buffers grow beyond this as needed
constexpr uint16_t kNoRank = 0xFFFF;     // the rank of a node without value

struct Edge {
    int32_t node = 0;
    uint8_t type = 0;
};

enum Direction { East = 0, South = 1, West = 2, North = 3 };

// Lets v take area's kept array (none without an area).
template <class V>
void takeKept(ContourWorkArea* area, V& v, V ContourWorkArea::*which)
{
    if (area) area->take(v, which);
}

// Leaves v empty, its memory kept by area when it has one, else freed.
template <class V>
void giveKept(ContourWorkArea* area, V& v, V ContourWorkArea::*which)
{
    if (area) area->give(v, which);
    v = V();
}

} // namespace

template <class V>
void ContourWorkArea::take(V& v, V ContourWorkArea::*which)
{
    std::lock_guard<std::mutex> hold(lock_);
    V& kept = this->*which;
    if (kept.capacity() > v.capacity()) std::swap(v, kept);
}

template <class V>
void ContourWorkArea::give(V& v, V ContourWorkArea::*which)
{
    std::lock_guard<std::mutex> hold(lock_);
    V& kept = this->*which;
    if (v.capacity() > kept.capacity() && v.capacity() * sizeof(typename V::value_type) <= kMaxKeptBytes) {
        v.clear();
        std::swap(v, kept);
    }
}

void ContourWorkArea::release()
{
    std::lock_guard<std::mutex> hold(lock_);
    values_ = {};
    valid_ = {};
    marks_ = {};
    ranks_ = {};
    segments_ = {};
}

// Traces the levels of one calculation; owns its work buffers.
class LevelTracer {
public:
    LevelTracer(const ContourGrid& grid, const TraceOptions& options, const double* levels, int32_t nLevels)
        : g_(grid), options_(options), v_(grid.values_.data()), ok_(grid.valid_.data()), W_(grid.W_),
          area_(grid.workArea_.get())
    {
        takeKept(area_, marks_, &ContourWorkArea::marks_);
        marks_.assign(size_t(grid.N_), 0);
        if (W_ > 0) invW_ = 1.0 / W_;
        rankNodes(levels, nLevels);
        const size_t reserve = std::min<size_t>(size_t(grid.N_), kInitialPoints);
        px_.reserve(reserve);
        py_.reserve(reserve);
    }

    ~LevelTracer()
    {
        giveKept(area_, marks_, &ContourWorkArea::marks_);
        giveKept(area_, ranks_, &ContourWorkArea::ranks_);
    }
    LevelTracer(const LevelTracer&) = delete;
    LevelTracer& operator=(const LevelTracer&) = delete;

    void trace(double level, std::vector<ContourPolyline>& out)
    {
        L_ = level;
        out_ = &out;
        // Levels below this one: a node lies below it when no more levels
        // than these lie at or below the node.
        rankBelow_ = uint16_t(std::lower_bound(sorted_.begin(), sorted_.end(), level) - sorted_.begin());
        active_.clear();
        for (size_t s = 0; s < g_.segments_.size(); ++s) {
            const auto& seg = g_.segments_[s];
            if (seg.any && seg.min < level && level <= seg.max) active_.push_back(int32_t(s));
        }
        markEdges();
        // Open lines: a node may start several, so it is tried again after
        // each line until it starts none.
        forActiveNodes([&](int32_t P) {
            while (marks_[size_t(P)]) {
                const uint8_t kind = startKind(P);
                if (!kind) break;
                traceOpen(P, kind);
                if (!options_.retryStartNode) break;
            }
        });
        forActiveNodes([&](int32_t P) {
            if (marks_[size_t(P)]) traceClosed(P);
        });
        // Every traced edge is cleared on the way; clear the runs anyway so
        // the next level starts from nothing.
        for (int32_t s : active_) {
            const auto& seg = g_.segments_[size_t(s)];
            std::memset(marks_.data() + seg.first, 0, size_t(seg.end - seg.first));
        }
    }

private:
    template <class F>
    void forActiveNodes(F&& f)
    {
        for (int32_t s : active_) {
            const auto& seg = g_.segments_[size_t(s)];
            for (int32_t P = seg.first; P < seg.end; ++P) f(P);
        }
    }

    bool below(int32_t k) const { return v_[k] < L_; }
    bool crossed(Edge e) const { return (marks_[size_t(e.node)] & e.type) != 0; }
    void clear(Edge e) { marks_[size_t(e.node)] &= uint8_t(~e.type); }

    // The edge between two neighbouring nodes.
    Edge between(int32_t a, int32_t b) const
    {
        const int32_t lo = std::min(a, b);
        return {lo, std::abs(a - b) == 1 ? kRowEdge : kColEdge};
    }

    double cellMean(int32_t k) const { return (v_[k] + v_[k + 1] + v_[k + W_] + v_[k + W_ + 1]) / 4.0; }

    // The node and the cell mean on the same side of the level.
    bool sameSide(int32_t node, double mean) const { return (v_[node] < L_ && mean < L_) || (v_[node] >= L_ && mean > L_); }

    void markEdges()
    {
        if (ranks_.empty()) {
            for (int32_t s : active_) {
                const auto& seg = g_.segments_[size_t(s)];
                for (int32_t k = seg.first; k < seg.end; ++k) {
                    if (!ok_[k]) continue;
                    const bool b = below(k);
                    uint8_t m = 0;
                    if (ok_[k + 1] && below(k + 1) != b) m |= kRowEdge;
                    if (ok_[k + W_] && below(k + W_) != b) m |= kColEdge;
                    marks_[size_t(k)] = m;
                }
            }
            return;
        }
        const uint16_t* const rank = ranks_.data();
        const uint16_t c = rankBelow_;
        for (int32_t s : active_) {
            const auto& seg = g_.segments_[size_t(s)];
            for (int32_t k = seg.first; k < seg.end; ++k) {
                const uint16_t a = rank[k];
                if (a == kNoRank) continue;
                const bool b = a <= c;
                const uint16_t east = rank[k + 1], south = rank[k + W_];
                const uint8_t m = uint8_t(((east != kNoRank) & ((east <= c) != b)) * kRowEdge
                                          | ((south != kNoRank) & ((south <= c) != b)) * kColEdge);
                marks_[size_t(k)] = m;
            }
        }
    }

    // The rank of every valid node: how many of the levels lie at or below
    // its value. Marking the edges of a level then reads two bytes a node
    // instead of its value and its validity, which for a grid of millions of
    // nodes is what the marking waits on. Without levels to rank by (too
    // many, or one that is no number) the values are compared.
    void rankNodes(const double* levels, int32_t nLevels)
    {
        sorted_.assign(levels, levels + std::max(nLevels, 0));
        if (sorted_.empty() || sorted_.size() >= kNoRank
            || std::any_of(sorted_.begin(), sorted_.end(), [](double l) { return std::isnan(l); })) {
            sorted_.clear();
            return;
        }
        std::sort(sorted_.begin(), sorted_.end());
        takeKept(area_, ranks_, &ContourWorkArea::ranks_);
        ranks_.resize(size_t(g_.N_));
        const size_t n = sorted_.size();
        const double* const L = sorted_.data();
        size_t r = 0; // neighbouring nodes have near values: step from the last rank
        for (int32_t k = 0; k < g_.N_; ++k) {
            if (!ok_[k]) {
                ranks_[size_t(k)] = kNoRank;
                continue;
            }
            const double z = v_[k];
            while (r < n && L[r] <= z) ++r;
            while (r > 0 && L[r - 1] > z) --r;
            ranks_[size_t(k)] = uint16_t(r);
        }
    }

    int count(const Edge (&edges)[3]) const { return int(crossed(edges[0])) + int(crossed(edges[1])) + int(crossed(edges[2])); }

    // The start kind of an open line at P (0 when none): a crossed edge of P
    // beside a cell in which no other edge is crossed.
    uint8_t startKind(int32_t P) const
    {
        const int32_t W = W_;
        if (crossed({P, kColEdge})) {
            const Edge cellP[3] = {{P, kRowEdge}, {P + W, kRowEdge}, {P + 1, kColEdge}};
            const Edge cellWest[3] = {{P - 1, kRowEdge}, {P + W - 1, kRowEdge}, {P - 1, kColEdge}};
            if (count(cellP) == 0 || count(cellWest) == 0) return kColEdge;
        }
        if (crossed({P, kRowEdge})) {
            const Edge cellP[3] = {{P, kColEdge}, {P + 1, kColEdge}, {P + W, kRowEdge}};
            const Edge cellNorth[3] = {{P - W, kRowEdge}, {P - W, kColEdge}, {P - W + 1, kColEdge}};
            if (count(cellP) == 0 || count(cellNorth) == 0) return kRowEdge;
        }
        return 0;
    }

    // The next edge from a cell beside the current one: its only other
    // crossed edge, or at a saddle the one the cell mean chooses.
    std::optional<Edge> pick(const Edge (&others)[3], int32_t cell, int32_t node, Edge same, Edge otherwise) const
    {
        const int n = count(others);
        if (n == 1) {
            for (const Edge& e : others)
                if (crossed(e)) return e;
        }
        if (n == 3) return sameSide(node, cellMean(cell)) ? same : otherwise;
        return std::nullopt;
    }

    // The cell after the current edge (cell P) first, then the one before it.
    std::optional<Edge> stepOpen(Edge cur) const
    {
        const int32_t P = cur.node, W = W_;
        if (cur.type == kRowEdge) {
            const Edge cellP[3] = {{P, kColEdge}, {P + 1, kColEdge}, {P + W, kRowEdge}};
            if (auto e = pick(cellP, P, P, {P + 1, kColEdge}, {P, kColEdge})) return e;
            const Edge cellNorth[3] = {{P - W, kRowEdge}, {P - W, kColEdge}, {P - W + 1, kColEdge}};
            return pick(cellNorth, P - W, P, {P - W + 1, kColEdge}, {P - W, kColEdge});
        }
        const Edge cellP[3] = {{P, kRowEdge}, {P + W, kRowEdge}, {P + 1, kColEdge}};
        if (auto e = pick(cellP, P, P, {P + W, kRowEdge}, {P, kRowEdge})) return e;
        const Edge cellWest[3] = {{P - 1, kRowEdge}, {P + W - 1, kRowEdge}, {P - 1, kColEdge}};
        return pick(cellWest, P - 1, P, {P + W - 1, kRowEdge}, {P - 1, kRowEdge});
    }

    void traceOpen(int32_t P, uint8_t kind)
    {
        const int32_t W = W_;
        const int32_t Q = kind == kColEdge ? P + W : P + 1;
        // Orientation probe: with 0 or 2 other crossed edges in the probe
        // cell the line runs against the rule and is reversed at the end.
        int probed;
        if (kind == kColEdge) {
            const Edge cellP[3] = {{P, kRowEdge}, {P + W, kRowEdge}, {P + 1, kColEdge}};
            const Edge cellWest[3] = {{P - 1, kRowEdge}, {P + W - 1, kRowEdge}, {P - 1, kColEdge}};
            probed = v_[Q] > L_ ? count(cellP) : count(cellWest);
        } else {
            const Edge cellNorth[3] = {{P - W, kRowEdge}, {P - W, kColEdge}, {P - W + 1, kColEdge}};
            const Edge cellP[3] = {{P + W, kRowEdge}, {P, kColEdge}, {P + 1, kColEdge}};
            probed = v_[Q] >= L_ ? count(cellNorth) : count(cellP);
        }
        const bool reverse = probed == 0 || probed == 2;
        startLine();
        addPoint(P, Q);
        Edge cur{P, kind};
        clear(cur);
        while (auto next = stepOpen(cur)) {
            addPoint(next->type == kRowEdge ? next->node + 1 : next->node + W, next->node);
            clear(*next);
            cur = *next;
        }
        finishLine(reverse, false);
    }

    int32_t forward(int d) const
    {
        switch (d) {
        case East: return 1;
        case South: return W_;
        case West: return -1;
        default: return -W_;
        }
    }

    void traceClosed(int32_t P)
    {
        int d;
        int32_t nearLeft, nearRight;
        bool reverse = false;
        startLine();
        if (marks_[size_t(P)] & kColEdge) {
            d = East;
            nearLeft = P;
            nearRight = P + W_;
            addPoint(P, P + W_);
            reverse = v_[P + W_] <= L_;
        } else {
            d = South;
            nearLeft = P + 1;
            nearRight = P;
            addPoint(P + 1, P);
        }
        for (;;) {
            clear(between(nearLeft, nearRight));
            const int32_t f = forward(d);
            const int32_t farLeft = nearLeft + f, farRight = nearRight + f;
            const bool left = crossed(between(nearLeft, farLeft));
            const bool straight = crossed(between(farLeft, farRight));
            const bool right = crossed(between(farRight, nearRight));
            const int n = int(left) + int(straight) + int(right);
            if (n == 0 || n == 2) break;
            bool turnLeft = false, turnRight = false;
            if (n == 1) {
                turnLeft = left;
                turnRight = right;
            } else {
                const int32_t cell = std::min({nearLeft, nearRight, farLeft, farRight});
                turnRight = sameSide(nearLeft, cellMean(cell));
                turnLeft = !turnRight;
            }
            if (turnLeft) {
                d = (d + 3) % 4;
                nearRight = farLeft;
                addPoint(nearLeft, farLeft);
            } else if (turnRight) {
                d = (d + 1) % 4;
                nearLeft = farRight;
                addPoint(farRight, nearRight);
            } else {
                nearLeft = farLeft;
                nearRight = farRight;
                addPoint(farLeft, farRight);
            }
        }
        finishLine(reverse, true);
    }

    void startLine()
    {
        px_.clear();
        py_.clear();
    }

    // A point on the edge between base node B and other node O, by linear
    // interpolation of the level.
    void addPoint(int32_t B, int32_t O)
    {
        const double vB = v_[B], vO = v_[O];
        double t = vB == vO ? 0.0 : (vB - L_) / (vB - vO);
        t = std::clamp(t, -1.0, 1.0);
        // The two nodes are neighbours: one division finds both (a point is
        // added at every step of every line).
        int32_t rB = int32_t(double(B) * invW_);
        rB -= int32_t(rB * W_ > B);
        rB += int32_t((rB + 1) * W_ <= B);
        const int32_t cB = B - rB * W_;
        int32_t rO = rB, cO = cB;
        const int32_t d = O - B;
        if (d == 1 || d == -1) cO += d;
        else if (d == W_ || d == -W_) rO += d / W_;
        else rO = O / W_, cO = O % W_;
        const double xB = g_.colX_[size_t(cB)], xO = g_.colX_[size_t(cO)];
        const double yB = g_.rowY_[size_t(rB)], yO = g_.rowY_[size_t(rO)];
        px_.push_back(xB - t * (xB - xO));
        py_.push_back(yB - t * (yB - yO));
    }

    void finishLine(bool reverse, bool close)
    {
        if (reverse) {
            std::reverse(px_.begin(), px_.end());
            std::reverse(py_.begin(), py_.end());
        }
        if (close && !px_.empty() && (px_.front() != px_.back() || py_.front() != py_.back())) {
            px_.push_back(px_.front());
            py_.push_back(py_.front());
        }
        ContourPolyline line;
        line.X.assign(px_.begin(), px_.end());
        line.Y.assign(py_.begin(), py_.end());
        out_->push_back(std::move(line));
    }

    const ContourGrid& g_;
    TraceOptions options_;
    const double* v_;
    const uint8_t* ok_;
    int32_t W_;
    ContourWorkArea* area_; // held by the grid for the whole calculation
    std::vector<uint8_t> marks_;
    std::vector<double> sorted_;   // the levels in ascending order, when nodes are ranked
    std::vector<uint16_t> ranks_;  // per node, or empty when values are compared
    uint16_t rankBelow_ = 0;
    double invW_ = 1;
    std::vector<int32_t> active_;
    std::vector<double> px_, py_;
    double L_ = 0;
    std::vector<ContourPolyline>* out_ = nullptr;
};

ContourGrid::~ContourGrid()
{
    ContourWorkArea* const area = workArea_.get();
    giveKept(area, values_, &ContourWorkArea::values_);
    giveKept(area, valid_, &ContourWorkArea::valid_);
    giveKept(area, segments_, &ContourWorkArea::segments_);
}

void ContourGrid::setWorkArea(std::shared_ptr<ContourWorkArea> area)
{
    workArea_ = std::move(area);
}

void ContourGrid::clear()
{
    values_.clear();
    valid_.clear();
    colX_ = {};
    rowY_ = {};
    segments_.clear();
    W_ = H_ = N_ = 0;
}

int32_t ContourGrid::Set(int32_t nCols, int32_t nRows, const double* X, const double* Y, const double* Z,
                         const int32_t* Valid)
{
    clear();
    if (nCols < 0 || nRows < 0) return -1;
    if ((nCols > 0 && !X) || (nRows > 0 && !Y) || (nCols > 0 && nRows > 0 && !Z)) return -1;
    const int64_t W = int64_t(nCols) + 2, H = int64_t(nRows) + 2, N = W * H;
    if (N > std::numeric_limits<int32_t>::max()) return -1;
    try {
        takeKept(workArea_.get(), values_, &ContourWorkArea::values_);
        takeKept(workArea_.get(), valid_, &ContourWorkArea::valid_);
        takeKept(workArea_.get(), segments_, &ContourWorkArea::segments_);
        // Every node is written below, the frame included, so the arrays
        // are not filled first.
        values_.resize(size_t(N));
        valid_.resize(size_t(N));
        colX_.assign(size_t(W), 0.0);
        rowY_.assign(size_t(H), 0.0);
        W_ = int32_t(W);
        H_ = int32_t(H);
        N_ = int32_t(N);
        std::copy(X, X + nCols, colX_.begin() + 1);
        std::copy(Y, Y + nRows, rowY_.begin() + 1);
        std::fill_n(values_.begin(), W, 0.0);
        std::fill_n(valid_.begin(), W, uint8_t(0));
        std::fill_n(values_.begin() + (H - 1) * W, W, 0.0);
        std::fill_n(valid_.begin() + (H - 1) * W, W, uint8_t(0));
        const int32_t runs = nCols > 0 ? (nCols + kSegment - 1) / kSegment : 0;
        segments_.resize(size_t(nRows) * size_t(runs));
        // One pass copies the values, finds their range (in node order, so
        // the first valid node starts it) and the range of each run's nodes
        // in its own row, the node east of its end included.
        bool first = true;
        for (int64_t i = 0; i < nRows; ++i) {
            const double* from = Z + i * nCols;
            const int32_t* flags = Valid ? Valid + i * nCols : nullptr;
            const int64_t rowStart = (i + 1) * W;
            values_[size_t(rowStart)] = 0.0;
            valid_[size_t(rowStart)] = 0;
            values_[size_t(rowStart + W - 1)] = 0.0;
            valid_[size_t(rowStart + W - 1)] = 0;
            for (int32_t run = 0; run < runs; ++run) {
                Segment& seg = segments_[size_t(i) * size_t(runs) + size_t(run)];
                const int64_t j0 = int64_t(run) * kSegment, j1 = std::min<int64_t>(j0 + kSegment, nCols);
                seg.first = int32_t(rowStart + 1 + j0);
                seg.end = int32_t(rowStart + 1 + j1);
                seg.any = false;
                double lo = 0, hi = 0;
                for (int64_t j = j0; j < j1; ++j) {
                    const double z = from[j];
                    const bool ok = (!flags || flags[j] != 0) && std::isfinite(z);
                    values_[size_t(rowStart + 1 + j)] = z;
                    valid_[size_t(rowStart + 1 + j)] = ok ? 1 : 0;
                    if (!ok) continue;
                    if (first) {
                        Min_ = Max_ = z;
                        first = false;
                    } else if (z < Min_) {
                        Min_ = z;
                    } else if (z > Max_) {
                        Max_ = z;
                    }
                    if (!seg.any) {
                        lo = hi = z;
                        seg.any = true;
                    } else {
                        lo = std::min(lo, z);
                        hi = std::max(hi, z);
                    }
                }
                seg.min = lo;
                seg.max = hi;
            }
            // Each run's end node is the first of the next run.
            for (int32_t run = 0; run + 1 < runs; ++run) {
                Segment& seg = segments_[size_t(i) * size_t(runs) + size_t(run)];
                widenSegment(seg, seg.end);
            }
        }
        // A run's edges also join the nodes of the row below it: its range
        // takes that row's own (not yet widened by the row below it).
        for (int64_t i = 0; i + 1 < nRows; ++i)
            for (int32_t run = 0; run < runs; ++run) {
                Segment& seg = segments_[size_t(i) * size_t(runs) + size_t(run)];
                const Segment& below = segments_[size_t(i + 1) * size_t(runs) + size_t(run)];
                if (!below.any) continue;
                widenSegment(seg, below.min, below.max);
            }
    } catch (const std::bad_alloc&) {
        clear();
        values_.shrink_to_fit();
        valid_.shrink_to_fit();
        segments_.shrink_to_fit();
        return -1;
    }
    return 0;
}

void ContourGrid::widenSegment(Segment& seg, int32_t k) const
{
    if (valid_[size_t(k)]) widenSegment(seg, values_[size_t(k)], values_[size_t(k)]);
}

void ContourGrid::widenSegment(Segment& seg, double lo, double hi)
{
    if (!seg.any) {
        seg.min = lo;
        seg.max = hi;
        seg.any = true;
    } else {
        seg.min = std::min(seg.min, lo);
        seg.max = std::max(seg.max, hi);
    }
}

int32_t ContourGrid::Calculate(const double* Levels, int32_t nLevels, ContourResult& result,
                               const TraceOptions& options) const
{
    try {
        LevelTracer tracer(*this, options, Levels, nLevels);
        for (int32_t i = 0; i < nLevels; ++i) {
            const double L = Levels[i];
            const auto at = std::find_if(result.Levels.begin(), result.Levels.end(),
                                         [L](const ContourLevel& l) { return l.Level >= L; });
            const auto level = result.Levels.insert(at, ContourLevel{L, {}});
            tracer.trace(L, level->Lines);
        }
    } catch (const std::bad_alloc&) {
        result.Levels.clear();
        return -2;
    }
    return nLevels;
}

} // namespace ovncntr
