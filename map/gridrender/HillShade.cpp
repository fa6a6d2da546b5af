// Hill shading of a window of cell values.
#include "map/gridrender/HillShade.h"

#include "map/gridrender/Lambert.h"
#include "map/gridrender/Shade.h"
#include "map/objects/DataProperties.h"
#include "map/objects/DataValue.h"
#include "vb/Error.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ovngrid {

namespace {

// A special value's range as one worker compares it.
struct HillShadeRange {
    bool on = false;
    double min = 0, max = 0;
    bool holds(double v) const { return on && min <= v && v <= max; }
};

HillShadeRange hillShadeRange(const CDataValue* value, bool single)
{
    HillShadeRange r;
    if (!value) return r;
    r.on = true;
    r.min = single ? double(float(value->Min())) : value->Min();
    r.max = single ? double(float(value->Max())) : value->Max();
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
// array's own element type.
template <class T, class S>
void hillShadeCells(const ovninfo::AreaArray<S>& a, uint8_t* image, const TShadeWindow& w, const TShadeFactors& f,
                    const HillShadeRange& noData, const HillShadeRange& missing)
{
    const int32_t c0 = w.FirstCol, c1 = w.LastCol, r0 = w.FirstRow, r1 = w.LastRow;
    if (c1 < c0 || r1 < r0) return;
    const int32_t cols = c1 - c0 + 1, rows = r1 - r0 + 1;
    const size_t width = size_t(a.width());
    const auto rowOf = [&](int32_t r) { return a.cells.data() + size_t(r - a.firstRow) * width - size_t(a.firstCol); };
    const auto value = [&](const S* row, int32_t c) { return double(T(row[c])); };
    // No-data cells of the window (unusable as neighbours).
    std::vector<uint8_t> noDataMask;
    if (noData.on) {
        noDataMask.assign(size_t(cols) * size_t(rows), 0);
        for (int32_t r = r0; r <= r1; ++r) {
            const S* row = rowOf(r);
            uint8_t* m = noDataMask.data() + size_t(r - r0) * size_t(cols) - size_t(c0);
            for (int32_t c = c0; c <= c1; ++c) m[c] = noData.holds(value(row, c)) ? 1 : 0;
        }
    }
    const auto unusable = [&](int32_t c, int32_t r) {
        return !noDataMask.empty() && noDataMask[size_t(r - r0) * size_t(cols) + size_t(c - c0)] != 0;
    };
    for (int32_t r = r0; r <= r1; ++r) {
        const S* row = rowOf(r);
        const S* above = r > r0 ? rowOf(r - 1) : nullptr;
        const S* below = r < r1 ? rowOf(r + 1) : nullptr;
        uint8_t* out = image + size_t(r - r0) * size_t(w.RowBytes) - size_t(c0);
        const bool innerRow = above && below;
        for (int32_t c = c0; c <= c1; ++c) {
            const double v = value(row, c);
            if (noData.holds(v) || missing.holds(v)) continue;
            const bool hasNext = c < c1 && !unusable(c + 1, r), hasPrev = c > c0 && !unusable(c - 1, r);
            const bool hasBelow = below && !unusable(c, r + 1), hasAbove = above && !unusable(c, r - 1);
            double dx, dy;
            if (innerRow && c > c0 && c < c1 && hasNext && hasPrev && hasBelow && hasAbove) {
                dx = value(row, c + 1) - value(row, c - 1);
                dy = value(below, c) - value(above, c);
            } else {
                if (hasNext) dx = value(row, c + 1) - v;
                else if (hasPrev) dx = v - value(row, c - 1);
                else continue;
                if (hasBelow) dy = value(below, c) - v;
                else if (hasAbove) dy = v - value(above, c);
                else continue;
            }
            out[c] = hillShadeLevel(dx * f.Kx + f.Mid + dy * f.Ky, f);
        }
    }
}

template <class T>
void runHillShadeWorker(const ovninfo::AreaData& values, QByteArray& image, const TShadeWindow& w,
                        const TShadeFactors& f, const CDataValue* noData, const CDataValue* missing)
{
    const bool single = std::is_same_v<T, float>;
    const HillShadeRange nd = hillShadeRange(noData, single), ms = hillShadeRange(missing, single);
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
