// Smoothed class bands.
#include "map/gridrender/SmoothBands.h"

#include "map/contracts/Enums.h"
#include "map/gridrender/NumericDC.h"
#include "vb/Array.h"
#include "vb/Error.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ovngrid {

namespace {

// Paints a grid as coloured bands whose borders follow values interpolated between cell centres.
// DrawSmoothedBands derives the cell edges, pixel scales and class limits and hands them to
// paintSmoothedBands, which walks the pixel rows with a pair of neighbouring grid rows. In a pixel
// row, InterpolateValue gives the values at the column centres, ClassOfValue turns them into
// classes, and a change of class ends a run in a CNumericDC. Negative classes stand for special
// values: -1 no data, -2 zero, -3 missing. They share the palette with the ordinary classes, so
// ClassOfValue and the palette set-up must agree on these numbers.
bool bandSpecial(const TDataValue& v, double x) { return v.Enabled && v.Min <= x && x <= v.Max; }

// Int of a double as a 32-bit number (towards minus infinity, kept in
// range); false for a value that is no number.
bool bandInt(double x, int32_t& out)
{
    // Only NaN differs from itself. Infinities pass and are clamped below, before the cast, which
    // is undefined for values outside the 32-bit range.
    if (!(x == x)) return false;
    const double f = std::floor(x);
    out = static_cast<int32_t>(std::clamp(f, -2147483648.0, 2147483647.0));
    return true;
}

// The pixel frame and scales of one band painting.
struct BandFrame {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0; // the zoom window
    int32_t pxMin = 0, pyMin = 0, pxMax = 0, pyMax = 0;
    // Pixels per map unit, recomputed from the whole pixel counts.
    double sx = 0, sy = 0;
    bool column(double x, int32_t& px) const
    {
        // The small addend keeps a product that rounding left just under a whole number, such as
        // 2.9999999999, in pixel 3 instead of 2.
        if (!bandInt((x - xMin) * sx + 0.000001, px)) return false;
        px += pxMin;
        return true;
    }
    bool row(double y, int32_t& py) const
    {
        // Map y grows upwards and pixel rows grow downwards, hence yMax - y.
        if (!bandInt((yMax - y) * sy + 0.000001, py)) return false;
        py += pyMin;
        return true;
    }
};

// Reads the values of one grid row for columns c0..c1 into v (index c -
// c0); an element outside the data keeps what v held.
void bandRowValues(const ovninfo::AreaData& data, int32_t row, int32_t c0, int32_t c1, int32_t colOffset,
                   int32_t rowOffset, std::vector<double>& v)
{
    std::visit(
        [&](const auto& a) {
            // Grid rows and columns count from 1; subtracting the offsets gives the indexes of the
            // data array.
            const int32_t r = row - rowOffset;
            if (r < a.firstRow || r > a.lastRow) return;
            for (int32_t c = c0; c <= c1; ++c) {
                const int32_t k = c - colOffset;
                if (k >= a.firstCol && k <= a.lastCol) v[size_t(c - c0)] = double(a.at(k, r));
            }
        },
        data);
}

void paintSmoothedBands(int32_t hDC, const BandFrame& P, const ovninfo::AreaData& data, int32_t cols, int32_t rows,
                        const std::vector<double>& XE, const std::vector<double>& YE, const vb::Array<double>& L,
                        const vb::Array<int32_t>& colours, int32_t n, const TDataProperties& s, int32_t colOffset,
                        int32_t rowOffset)
{
    // Included columns and rows: those whose centres lie inside the window,
    // widened by one on each side where the grid has one.
    std::vector<double> CX(size_t(cols) + 2, 0.0), CY(size_t(rows) + 1, 0.0);
    // The ranges start out empty (first above last). If the centres of columns 4 to 6 of 10 lie in
    // the window, they become 3 to 7, so that the outer pixels also have a centre to interpolate
    // from.
    int32_t c0 = cols + 1, c1 = 0, r0 = rows + 1, r1 = 0;
    for (int32_t i = 1; i <= cols; ++i) {
        CX[size_t(i)] = (XE[size_t(i - 1)] + XE[size_t(i)]) / 2;
        if (P.xMin < CX[size_t(i)] && CX[size_t(i)] < P.xMax) {
            c0 = std::min(c0, std::max(i - 1, 1));
            c1 = std::max(c1, std::min(i + 1, cols));
        }
    }
    for (int32_t j = 1; j <= rows; ++j) {
        CY[size_t(j)] = (YE[size_t(j - 1)] + YE[size_t(j)]) / 2;
        if (P.yMin < CY[size_t(j)] && CY[size_t(j)] < P.yMax) {
            r0 = std::min(r0, std::max(j - 1, 1));
            r1 = std::max(r1, std::min(j + 1, rows));
        }
    }
    // Still empty when no centre lies strictly inside the window; nothing is painted then.
    if (r0 > r1 || c0 > c1) return;

    CNumericDC dc;
    bool descending = s.ClassificationFlipped;
    // User-defined limits carry their own direction, read from the first two; the count checks
    // come first so that L(2) exists.
    if (s.ClassificationType == mplCfUserDefined) descending = s.NrOfClasses > 1 && n >= 2 && L(1) > L(2);
    // A special class gets its palette entry only when enabled, which is also the condition for
    // ClassOfValue to return its number.
    if (s.MissingValue.Enabled) dc.SetClassColor(-3, s.MissingValue.Color, s.MissingValue.Transparent);
    if (s.ZeroValue.Enabled) dc.SetClassColor(-2, s.ZeroValue.Color, s.ZeroValue.Transparent);
    if (s.NoDataValue.Enabled) dc.SetClassColor(-1, s.NoDataValue.Color, s.NoDataValue.Transparent);
    for (int32_t k = 1; k <= n; ++k) {
        int32_t colour = 0;
        bool clear = false;
        // A class whose upper limit falls in the missing or zero range takes that range's colour,
        // with missing tested first.
        if (s.MissingValue.Enabled && s.MissingValue.Min <= L(k) && L(k) <= s.MissingValue.Max) {
            colour = s.MissingValue.Color;
            clear = s.MissingValue.Transparent;
        } else if (s.ZeroValue.Enabled && s.ZeroValue.Min <= L(k) && L(k) <= s.ZeroValue.Max) {
            colour = s.ZeroValue.Color;
            clear = s.ZeroValue.Transparent;
        } else if (k >= colours.LBound() && k <= colours.UBound()) {
            colour = colours(k);
        }
        dc.SetClassColor(k, colour, clear);
        // Classes 0 and n + 1 hold values outside the limits and borrow the colour of the nearest
        // real class.
        if (k == 1) dc.SetClassColor(0, colour, clear);
        if (k == n) dc.SetClassColor(n + 1, colour, clear);
    }

    // The grid's pixel frame: its edges clamped into the window.
    const auto clampX = [&](double x) { return std::max(std::min(x, P.xMax), P.xMin); };
    const auto clampY = [&](double y) { return std::max(std::min(y, P.yMax), P.yMin); };
    int32_t pxFirst = 0, pxLast = 0, pyFirst = 0, pyLast = 0;
    // A coordinate that is NaN passes through the clamps and fails here, before the device is
    // captured.
    if (!P.column(clampX(XE[0]), pxFirst) || !P.column(clampX(XE[size_t(cols)]), pxLast)
        || !P.row(clampY(YE[0]), pyFirst) || !P.row(clampY(YE[size_t(rows)]), pyLast))
        return;
    // The two spare slots of CX hold the map positions of the frame's first and last pixel column,
    // the ends of each painted row.
    CX[0] = P.xMin + (pxFirst - P.pxMin) / P.sx;
    CX[size_t(cols) + 1] = P.xMin + (pxLast - P.pxMin) / P.sx;

    // Edge fractions of the first and the last segment.
    const auto frac = [](double a, double b, double c) { return (a - b) / (c - b); };
    // Positions within a segment, 0 at its first centre and 1 at its second. For two columns with
    // edges 0, 10, 20 and centres 5, 15, a frame from 0 to 20 gives fLeft -0.5, fRight 1.5 and 0.5
    // for both cell edges.
    const double fLeft = c0 < c1 ? frac(CX[0], CX[size_t(c0)], CX[size_t(c0) + 1]) : 0;
    const double fLeftEdge = c0 < c1 ? frac(XE[size_t(c0)], CX[size_t(c0)], CX[size_t(c0) + 1]) : 0;
    const double fRight = c0 < c1 ? frac(CX[size_t(cols) + 1], CX[size_t(c1) - 1], CX[size_t(c1)]) : 0;
    const double fRightEdge = c0 < c1 ? frac(XE[size_t(c1) - 1], CX[size_t(c1) - 1], CX[size_t(c1)]) : 0;

    // The row pair: rows r - 1 and r (one row: the row with itself).
    int32_t r = r0 < r1 ? r0 + 1 : r0;
    const bool rowsAscending = r0 < r1 && CY[size_t(r0)] < CY[size_t(r0) + 1];
    double yA = CY[size_t(r0)], yB = CY[size_t(r)], yEdge = YE[size_t(r0)];
    std::vector<double> vA(size_t(c1 - c0 + 1), 0.0), vB(vA.size(), 0.0);
    bandRowValues(data, r0, c0, c1, colOffset, rowOffset, vA);
    // With a single row both ends of the pair are the same, so interpolation returns the row's own
    // values.
    vB = vA;
    if (r != r0) bandRowValues(data, r, c0, c1, colOffset, rowOffset, vB);

    // A step that cannot be carried out (a class without a colour) is
    // passed over; the painting goes on.
    const auto paint = [&](double x, int32_t cls) {
        int32_t px = 0;
        // The crossing position can be NaN; the run then stays open and the next paint call covers
        // its pixels.
        if (!P.column(x, px)) return;
        try {
            dc.PaintRunTo(px, cls);
        } catch (const vb::Error&) {
        }
    };
    const auto paintTo = [&](int32_t px, int32_t cls) {
        try {
            dc.PaintRunTo(px, cls);
        } catch (const vb::Error&) {
        }
    };

    // Comes after the early returns, so a pass that gives up leaves the device untouched.
    dc.Capture(hDC);
    const int32_t step = pyLast < pyFirst ? -1 : 1;
    // The loop ends on equality at the bottom, so pyLast is included and a frame of one pixel row
    // is painted once.
    for (int32_t py = pyFirst;; py += step) {
        const double y = P.yMax - (py - P.pyMin) / P.sy;
        // A loop and not a single step, because several grid rows can fall between two pixel rows.
        // At r1 the pair stays, and pixels past the last centre are extrapolated.
        while ((rowsAscending ? y > yB : y < yB) && r < r1) {
            yA = yB;
            yB = CY[size_t(r) + 1];
            // Must be read before r is incremented: YE[r] is the edge between rows r and r + 1,
            // the new pair.
            yEdge = YE[size_t(r)];
            std::swap(vA, vB);
            bandRowValues(data, r + 1, c0, c1, colOffset, rowOffset, vB);
            ++r;
        }
        const double fy = yB != yA ? (y - yA) / (yB - yA) : 0;
        const double fyEdge = yB != yA ? (yEdge - yA) / (yB - yA) : 0;
        double vNew = InterpolateValue(vA[0], vB[0], fy, fyEdge, s);
        double xNew = CX[size_t(c0)];
        dc.MoveTo(pxFirst, py);
        // cls is the class reached so far and the starting point of the next search; runClass is
        // the colour of the pixels waiting to be painted from the pen onwards.
        int32_t cls = 0, runClass = 0;
        if (c0 == c1) {
            // One column: the row in the column's own class.
            runClass = ClassOfValue(vNew, L, n, s, 0, descending);
        }
        for (int32_t i = c0; i <= c1 - 1; ++i) {
            const double vPrev = vNew, xPrev = xNew;
            vNew = InterpolateValue(vA[size_t(i + 1 - c0)], vB[size_t(i + 1 - c0)], fy, fyEdge, s);
            xNew = CX[size_t(i) + 1];
            const double xEdge = XE[size_t(i)];
            double vEnd = vNew;
            if (i == c0) {
                // The row starts at the frame's edge, not at a centre, so its first class comes
                // from the value there.
                cls = ClassOfValue(InterpolateValue(vPrev, vNew, fLeft, fLeftEdge, s), L, n, s, 0, descending);
                runClass = cls;
            }
            // The last segment likewise ends at the frame's edge.
            if (i == c1 - 1) vEnd = InterpolateValue(vPrev, vNew, fRight, fRightEdge, s);
            const int32_t newCls = ClassOfValue(vEnd, L, n, s, cls, descending);
            // No painting here: the open run simply extends over the next segment.
            if (newCls == cls) continue;
            // A special value has no limit to cross, so the colour changes at the cell edge
            // between the two centres.
            if (cls < 0 || newCls < 0) {
                paint(xEdge, runClass);
                runClass = cls = newCls;
                continue;
            }
            // Steps through every class in between so that each gets its band. With L(2) = 20,
            // L(3) = 30 and values 15 and 35 at x = 5 and 15, class 2 is painted up to 7.5, class
            // 3 up to 12.5, and class 4 stays open.
            while (cls != newCls) {
                double limit;
                if (newCls > cls) {
                    limit = cls >= 0 && cls <= n ? L(cls) : vEnd;
                    ++cls;
                } else {
                    limit = cls - 1 >= 0 && cls - 1 <= n ? L(cls - 1) : vEnd;
                    --cls;
                }
                // Uses the values at the centres, not vEnd, so crossings between a centre and the
                // frame's edge lie on the same straight line.
                const double xCross = xPrev + (xNew - xPrev) * (limit - vPrev) / (vNew - vPrev);
                paint(xCross, runClass);
                runClass = cls;
            }
        }
        // Closes the run still open after the last crossing.
        paintTo(pxLast, runClass);
        if (py == pyLast) break;
    }
    dc.WriteBack(hDC);
}

} // namespace

// Finds the class by arithmetic for equal classes and by searching the limits otherwise. Where
// neither applies, the start class, forced into 0..n, is returned. No data is tested before
// missing and wins where their ranges overlap.
int32_t ClassOfValue(double Value, const vb::Array<double>& L, int32_t n, const TDataProperties& Settings,
                     int32_t StartClass, bool Descending)
{
    int32_t i = StartClass < 0 ? 0 : std::min(StartClass, std::max(n, 0));
    if (bandSpecial(Settings.NoDataValue, Value)) return -1;
    if (bandSpecial(Settings.MissingValue, Value)) return -3;
    int32_t result = i;
    if (Settings.ClassificationType == mplCfEqualInterval || Settings.ClassificationType == mplCfEqualStep) {
        const int32_t classes = Settings.NrOfClasses;
        int32_t q = 0;
        if (!Descending) {
            // Counting down from MaxValue puts an upper limit into the class it closes: with 0 to
            // 100 in 10 steps of 10, value 30 gives 10 - 7 = 3 and value 30.5 gives 10 - 6 = 4.
            // The 64-bit subtraction cannot overflow.
            if (Value <= Settings.MinValue) result = 0;
            else if (bandInt((Settings.MaxValue - Value) / Settings.StepValue, q)) result = int32_t(std::clamp<int64_t>(int64_t(classes) - q, INT32_MIN, INT32_MAX));
        } else {
            // Mirrored for falling classes: in the same range 70 gives 10 - 7 = 3, so class 3
            // holds 70 up to but not including 80.
            if (Value >= Settings.MaxValue) result = 0;
            else if (bandInt((Value - Settings.MinValue) / Settings.StepValue, q)) result = int32_t(std::clamp<int64_t>(int64_t(classes) - q, INT32_MIN, INT32_MAX));
        }
        if (result < 1) result = 0;
        if (result > classes) result = classes + 1;
    } else if (n >= 0 && L.LBound() <= 0 && L.UBound() >= n) {
        // Walks from the start class, which is short when neighbouring values are close. With
        // sorted limits only one of the two loops moves, and the result stays within 0..n.
        if (!Descending) {
            while (i < n && Value > L(i)) ++i;
            while (i > 0 && Value <= L(i - 1)) --i;
        } else {
            while (i < n && Value < L(i)) ++i;
            while (i > 0 && Value >= L(i - 1)) --i;
        }
        result = i;
    }
    if (bandSpecial(Settings.ZeroValue, Value) && result >= L.LBound() && result <= L.UBound()) {
        const double limit = L(result);
        // A class whose limit is itself a bound of the zero range keeps its ordinary number, so
        // its borders are still interpolated.
        if (limit != Settings.ZeroValue.Min && limit != Settings.ZeroValue.Max) result = -2;
    }
    return result;
}

double InterpolateValue(double A, double B, double F, double FEdge, const TDataProperties& Settings)
{
    // Also covers two equal special values, which stay exactly as they are.
    if (A == B) return A;
    const auto special = [&](double v) {
        return bandSpecial(Settings.NoDataValue, v) || bandSpecial(Settings.MissingValue, v);
    };
    if (!special(A) && !special(B)) return A + (B - A) * F;
    // Blending a special value would invent data: -9999 and 20 at F = 0.3 would give -6993.3. The
    // nearer cell's value is taken instead, switching at FEdge.
    return F >= FEdge ? B : A;
}

// False only when Data is null; a grid, window or palette with nothing to paint counts as success.
bool DrawSmoothedBands(int32_t hDC, const ovninfo::AreaData* Data, const TGridGeometry& Grid,
                       const TDataProperties& Settings, int32_t ColOffset, int32_t RowOffset)
{
    if (!Data) return false;
    const int32_t cols = Grid.Cols, rows = Grid.Rows;
    if (cols < 1 || rows < 1) return true;
    std::vector<double> XE(size_t(cols) + 1), YE(size_t(rows) + 1);
    XE[0] = Grid.X0;
    // XE[i] is the right edge of column i and the left edge of column i + 1; YE works alike but
    // falls by RowWidth.
    for (int32_t i = 1; i <= cols; ++i) XE[size_t(i)] = XE[size_t(i - 1)] + Grid.ColWidth;
    YE[0] = Grid.y0;
    for (int32_t j = 1; j <= rows; ++j) YE[size_t(j)] = YE[size_t(j - 1)] - Grid.RowWidth;
    BandFrame P;
    P.xMin = Grid.ZoomWindowXMin;
    P.xMax = Grid.ZoomWindowXMax;
    P.yMin = Grid.ZoomWindowYMin;
    P.yMax = Grid.ZoomWindowYMax;
    const double pw = std::nearbyint((P.xMax - P.xMin) * Grid.PixelsPerX);
    const double ph = std::nearbyint((P.yMax - P.yMin) * Grid.PixelsPerY);
    // A window without pixels leaves the scales undefined: nothing to paint.
    if (!(pw > 0) || !(ph > 0) || pw > INT32_MAX || ph > INT32_MAX) return true;
    P.pxMax = int32_t(pw);
    P.pyMax = int32_t(ph);
    // Scaling by the rounded count makes the window fill whole pixels: 100.3 units at 2 per unit
    // give 201 pixels and a scale of 201 / 100.3.
    P.sx = (P.pxMax - P.pxMin) / (P.xMax - P.xMin);
    P.sy = (P.pyMax - P.pyMin) / (P.yMax - P.yMin);
    const vb::Array<int32_t>& colours = Settings.Colors;
    const int32_t n = colours.UBound();
    if (n < 1) return true;
    // Limits may have other bounds; the copy always spans 0..n, so L(k - 1) and L(k) exist for
    // classes 1 to n.
    vb::Array<double> L(0, n);
    for (int32_t i = 0; i <= n; ++i)
        if (i >= Settings.Limits.LBound() && i <= Settings.Limits.UBound()) L(i) = Settings.Limits(i);
    paintSmoothedBands(hDC, P, *Data, cols, rows, XE, YE, L, colours, n, Settings, ColOffset, RowOffset);
    return true;
}

} // namespace ovngrid
