// Hill shading of a window of cell values.
#include "map/gridrender/HillShade.h"

#include "map/gridrender/Lambert.h"
#include "map/gridrender/Shade.h"
#include "map/objects/DataProperties.h"
#include "map/objects/DataValue.h"
#include "vb/Error.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

namespace ovngrid {

namespace {

// A special value's range as one worker compares it, in the type the worker
// reads the cells as: the single workers round the bounds to single
// precision and compare singles, so that a bound given as the double 0.1
// matches a cell stored as the single 0.1. The bounds stay in that type:
// GCC 12 at -O2 and above drops a double rounded to single and widened
// back when it handles two of them side by side (Min and Max), so that
// the comparison saw the unrounded bound. The configure-time check in
// cmake/CompilerChecks.cmake detects that compiler fault and turns off the
// vectoriser that causes it, for the rest of the code.
template <class T>
struct HillShadeRange {
    bool on = false;
    T min = 0, max = 0;
    bool holds(T v) const { return on && min <= v && v <= max; }
};

// A bound or a double cell in the worker's type; a double beyond the range
// of a single becomes an infinite single (a no-data range "below -1e300"
// still holds every cell) instead of an undefined conversion.
template <class T>
T hillShadeBound(double v)
{
    if constexpr (std::is_same_v<T, float>) {
        if (v > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
        if (v < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    }
    return static_cast<T>(v);
}

template <class T>
HillShadeRange<T> hillShadeRange(const CDataValue* value)
{
    HillShadeRange<T> r;
    if (!value) return r;
    r.on = true;
    r.min = hillShadeBound<T>(value->Min());
    r.max = hillShadeBound<T>(value->Max());
    return r;
}

// The level of a shaded value: rounded half to even and clamped; a value
// that is no number (a cell holding NaN) gives no shade.
inline uint8_t hillShadeLevel(double s, const TShadeFactors& f)
{
    if (!(s == s)) return 0;
    double l = std::nearbyint(s);
    if (l < f.Lowest) l = f.Lowest;
    if (l > f.Highest) l = f.Highest;
    return static_cast<uint8_t>(l);
}

// T is the type the worker reads an element as (float or double), S the
// array's own element type. Rows are addressed from the window's first
// column (k = c - c0), so no pointer ever points before an array.
template <class T, class S>
void hillShadeCells(const ovninfo::AreaArray<S>& a, uint8_t* image, const TShadeWindow& w, const TShadeFactors& f,
                    const HillShadeRange<T>& noData, const HillShadeRange<T>& missing)
{
    const int32_t c0 = w.FirstCol, c1 = w.LastCol, r0 = w.FirstRow, r1 = w.LastRow;
    if (c1 < c0 || r1 < r0) return;
    const size_t cols = size_t(c1 - c0) + 1, rows = size_t(r1 - r0) + 1;
    const size_t width = size_t(a.width());
    // The window's first cell of row r.
    const auto rowOf = [&](int32_t r) {
        return a.cells.data() + size_t(r - a.firstRow) * width + size_t(c0 - a.firstCol);
    };
    const auto cell = [](const S* row, size_t k) {
        if constexpr (std::is_same_v<S, double>) return hillShadeBound<T>(row[k]);
        else return static_cast<T>(row[k]);
    };
    // No-data cells of the window (unusable as neighbours).
    std::vector<uint8_t> noDataMask;
    if (noData.on) {
        noDataMask.assign(cols * rows, 0);
        for (size_t j = 0; j < rows; ++j) {
            const S* row = rowOf(r0 + int32_t(j));
            uint8_t* m = noDataMask.data() + j * cols;
            for (size_t k = 0; k < cols; ++k) m[k] = noData.holds(cell(row, k)) ? 1 : 0;
        }
    }
    const auto unusable = [&](size_t k, size_t j) { return !noDataMask.empty() && noDataMask[j * cols + k] != 0; };
    for (size_t j = 0; j < rows; ++j) {
        const S* row = rowOf(r0 + int32_t(j));
        const S* above = j > 0 ? rowOf(r0 + int32_t(j) - 1) : nullptr;
        const S* below = j + 1 < rows ? rowOf(r0 + int32_t(j) + 1) : nullptr;
        uint8_t* out = image + j * size_t(w.RowBytes);
        const bool innerRow = above && below;
        for (size_t k = 0; k < cols; ++k) {
            const T t = cell(row, k);
            if (noData.holds(t) || missing.holds(t)) continue;
            const double v = t;
            const bool hasNext = k + 1 < cols && !unusable(k + 1, j), hasPrev = k > 0 && !unusable(k - 1, j);
            const bool hasBelow = below && !unusable(k, j + 1), hasAbove = above && !unusable(k, j - 1);
            const auto at = [&](const S* r, size_t i) { return double(cell(r, i)); };
            double dx, dy;
            if (innerRow && k > 0 && k + 1 < cols && hasNext && hasPrev && hasBelow && hasAbove) {
                dx = at(row, k + 1) - at(row, k - 1);
                dy = at(below, k) - at(above, k);
            } else {
                if (hasNext) dx = at(row, k + 1) - v;
                else if (hasPrev) dx = v - at(row, k - 1);
                else continue;
                if (hasBelow) dy = at(below, k) - v;
                else if (hasAbove) dy = v - at(above, k);
                else continue;
            }
            out[k] = hillShadeLevel(dx * f.Kx + f.Mid + dy * f.Ky, f);
        }
    }
}

template <class T>
void runHillShadeWorker(const ovninfo::AreaData& values, QByteArray& image, const TShadeWindow& w,
                        const TShadeFactors& f, const CDataValue* noData, const CDataValue* missing)
{
    const HillShadeRange<T> nd = hillShadeRange<T>(noData), ms = hillShadeRange<T>(missing);
    std::visit(
        [&](const auto& a) {
            if (w.LastCol >= w.FirstCol && w.LastRow >= w.FirstRow
                && (w.FirstCol < a.firstCol || w.LastCol > a.lastCol || w.FirstRow < a.firstRow
                    || w.LastRow > a.lastRow))
                vb::raise(vb::err::SubscriptOutOfRange);
            const int64_t needed = (int64_t(w.LastRow) - w.FirstRow + 1) * w.RowBytes;
            if (w.RowBytes < w.LastCol - w.FirstCol + 1 || image.size() < needed)
                vb::raise(vb::err::SubscriptOutOfRange);
            hillShadeCells<T>(a, reinterpret_cast<uint8_t*>(image.data()), w, f, nd, ms);
        },
        values);
}

} // namespace

double DegreesToRadians(double x) { return x * 3.14159265358979 / 180; }

TShadeFactors ShadeFactors(int32_t Levels, double Altitude, double Azimuth, double VerticalFactor)
{
    const double n = Levels;
    const double A = DegreesToRadians(Azimuth + 90), E = DegreesToRadians(Altitude);
    const double cx = std::sqrt(2.0) * VerticalFactor * std::cos(A) * std::cos(E);
    const double cy = std::sqrt(2.0) * VerticalFactor * std::sin(A) * std::cos(E);
    TShadeFactors f;
    f.Lowest = 1.0;
    f.Highest = n;
    f.Mid = std::sqrt(2.0) * n * std::sin(E) * 0.5;
    f.Kx = (n - f.Mid) * cx;
    f.Ky = (n - f.Mid) * cy;
    return f;
}

void ComputeHillShade(const ovninfo::AreaData& Values, QByteArray& Image, int32_t FirstCol, int32_t LastCol,
                      int32_t FirstRow, int32_t LastRow, int32_t ColourClassCount, const CShade& Settings,
                      const CDataProperties& Properties, bool PadRows, int32_t& FlatIndex)
{
    double z = Settings.ScaleFactor() * Settings.ScaleMultiplier();
    const std::shared_ptr<CDataValue> noData = Properties.NoDataValue(), missing = Properties.MissingValue();
    if (Settings.ScaleAutomatic() && noData) {
        double f = 0;
        if (GetAutoScaleFactor(Values, FirstCol, LastCol, FirstRow, LastRow, *noData, f))
            z = 2 * f * Settings.ScaleMultiplier();
    }
    // A byte image holds at most 255 levels.
    const int32_t n =
        std::min(Settings.CombineOption() > shColorsOnly ? Settings.NrOfClasses() : ColourClassCount, 255);
    const TShadeFactors f = ShadeFactors(n, Settings.Altitude(), Settings.Azimuth(), z);
    const double flat = Settings.MidShadeIndexAutomatic()
                            ? f.Mid
                            : std::sqrt(2.0) * n * std::sin(DegreesToRadians(Settings.AltitudeDefault())) * 0.5;
    FlatIndex = static_cast<int32_t>(std::nearbyint(flat));

    TShadeWindow w{FirstCol, LastCol, FirstRow, LastRow, 0};
    const int64_t cols = std::max<int64_t>(int64_t(LastCol) - FirstCol + 1, 0);
    const int64_t rows = std::max<int64_t>(int64_t(LastRow) - FirstRow + 1, 0);
    const int64_t rowBytes = PadRows ? (cols + 3) / 4 * 4 : cols;
    if (rowBytes * rows > int64_t(1) << 31) vb::raise(vb::err::OutOfMemory);
    w.RowBytes = int32_t(rowBytes);
    Image = QByteArray(qsizetype(rowBytes * rows), '\0');
    // Without levels there is nothing to shade: every cell keeps 0.
    if (n < 1 || cols == 0 || rows == 0) return;

    const bool single = std::holds_alternative<ovninfo::AreaArray<float>>(Values);
    const bool useNoData = noData && noData->Enabled();
    const bool useMissing = useNoData && missing && missing->Enabled();
    if (useMissing) {
        if (single) ShadeGridNoDataMissingSingle(Values, Image, w, f, *noData, *missing);
        else ShadeGridNoDataMissing(Values, Image, w, f, *noData, *missing);
    } else if (useNoData) {
        if (single) ShadeGridNoDataSingle(Values, Image, w, f, *noData);
        else ShadeGridNoData(Values, Image, w, f, *noData);
    } else {
        if (single) ShadeGridSingle(Values, Image, w, f);
        else ShadeGrid(Values, Image, w, f);
    }
}

void ShadeGrid(const ovninfo::AreaData& Values, QByteArray& Image, const TShadeWindow& Window, const TShadeFactors& F)
{
    runHillShadeWorker<double>(Values, Image, Window, F, nullptr, nullptr);
}

void ShadeGridSingle(const ovninfo::AreaData& Values, QByteArray& Image, const TShadeWindow& Window,
                     const TShadeFactors& F)
{
    runHillShadeWorker<float>(Values, Image, Window, F, nullptr, nullptr);
}

void ShadeGridNoData(const ovninfo::AreaData& Values, QByteArray& Image, const TShadeWindow& Window,
                     const TShadeFactors& F, const CDataValue& NoData)
{
    runHillShadeWorker<double>(Values, Image, Window, F, &NoData, nullptr);
}

void ShadeGridNoDataSingle(const ovninfo::AreaData& Values, QByteArray& Image, const TShadeWindow& Window,
                           const TShadeFactors& F, const CDataValue& NoData)
{
    runHillShadeWorker<float>(Values, Image, Window, F, &NoData, nullptr);
}

void ShadeGridNoDataMissing(const ovninfo::AreaData& Values, QByteArray& Image, const TShadeWindow& Window,
                            const TShadeFactors& F, const CDataValue& NoData, const CDataValue& Missing)
{
    runHillShadeWorker<double>(Values, Image, Window, F, &NoData, &Missing);
}

void ShadeGridNoDataMissingSingle(const ovninfo::AreaData& Values, QByteArray& Image, const TShadeWindow& Window,
                                  const TShadeFactors& F, const CDataValue& NoData, const CDataValue& Missing)
{
    runHillShadeWorker<float>(Values, Image, Window, F, &NoData, &Missing);
}

} // namespace ovngrid
