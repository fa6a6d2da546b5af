// The automatic hill-shade scale factor.
#include "map/gridrender/Lambert.h"

#include "map/objects/DataValue.h"

#include <algorithm>
#include <cmath>

namespace ovngrid {

namespace {

// The differences of one window: the smallest and largest, and each
// difference handed to a visitor, in a fixed order.
template <class T, class Visit>
void visitAutoScaleDifferences(const ovninfo::AreaArray<T>& a, int32_t firstCol, int32_t lastCol, int32_t firstRow,
                               int32_t lastRow, double noDataMin, double noDataMax, Visit&& visit)
{
    // The no-data value is a range with both ends included.
    const auto noData = [&](int32_t c, int32_t r) {
        const double v = double(a.at(c, r));
        return noDataMin <= v && v <= noDataMax;
    };
    // The window's border cells are left out as centres, so all four neighbours can be read
    // without leaving the window.
    for (int32_t r = firstRow + 1; r <= lastRow - 1; ++r)
        for (int32_t c = firstCol + 1; c <= lastCol - 1; ++c) {
            if (noData(c, r)) continue;
            // Each direction is judged by itself: a gap to the left drops the column difference
            // but not the row difference, so a cell gives none, one or two. The differences span
            // two cells and are not divided by the distance.
            if (!noData(c + 1, r) && !noData(c - 1, r)) visit(double(a.at(c + 1, r)) - double(a.at(c - 1, r)));
            if (!noData(c, r + 1) && !noData(c, r - 1)) visit(double(a.at(c, r + 1)) - double(a.at(c, r - 1)));
        }
}

} // namespace

// Goes over the window twice, first for the range of the differences and then to count them into
// classes, and leaves the fit to FitCumulativeSlope. ScaleFactor keeps its old value whenever the
// result is false.
bool GetAutoScaleFactor(const ovninfo::AreaData& Values, int32_t FirstCol, int32_t LastCol, int32_t FirstRow,
                        int32_t LastRow, const CDataValue& NoDataValue, double& ScaleFactor, int32_t Classes,
                        int32_t FirstFitClass, int32_t LastFitClass)
{
    // Zero stands for the default: 100 classes, and a fit up to the last class, 99. The order
    // matters, as the second default uses the first.
    if (Classes == 0) Classes = 100;
    if (LastFitClass == 0) LastFitClass = Classes - 1;
    if (Classes < 2) return false;
    const double ndMin = NoDataValue.Min(), ndMax = NoDataValue.Max();
    return std::visit(
        [&](const auto& a) {
            if (a.lastCol < 3 || a.lastRow < 3) return false;
            // Only cells inside the window are read, and the window must lie
            // in the array.
            if (FirstCol < a.firstCol || LastCol > a.lastCol || FirstRow < a.firstRow || LastRow > a.lastRow)
                return false;
            bool any = false;
            double smallest = 0, largest = 0;
            visitAutoScaleDifferences(a, FirstCol, LastCol, FirstRow, LastRow, ndMin, ndMax, [&](double d) {
                if (!any) {
                    smallest = largest = d;
                    any = true;
                } else if (d > largest) {
                    largest = d;
                } else if (d < smallest) {
                    smallest = d;
                }
            });
            // No difference at all, or all equal (a flat window, a constant
            // slope): no spread to scale by.
            if (!any || !(largest > smallest)) return false;
            // Maps the smallest difference to class 0 and the largest to the last. For -10 to 10
            // in 100 classes the scale is 99 / 20 = 4.95, and a difference of 0 falls into
            // floor(49.5) = 49. The clamp catches rounding at the ends.
            const double scale = double(Classes - 1) / (largest - smallest);
            std::vector<double> histogram(size_t(Classes), 0.0);
            visitAutoScaleDifferences(a, FirstCol, LastCol, FirstRow, LastRow, ndMin, ndMax, [&](double d) {
                const double k = std::floor((d - smallest) * scale);
                histogram[size_t(std::clamp(k, 0.0, double(Classes - 1)))] += 1;
            });
            // Turns the counts into running totals: 2, 3, 5 becomes 2, 5, 10.
            for (size_t i = 1; i < histogram.size(); ++i) histogram[i] += histogram[i - 1];
            return FitCumulativeSlope(histogram, FirstFitClass, LastFitClass, smallest, largest, ScaleFactor);
        },
        Values);
}

// Fits a least-squares line through the running totals of the chosen classes. Totals 2, 5, 10 over
// classes 0 to 2 give sxx = 2 and sxy = 8, so the slope is 8 / (2 * 10) = 0.4; with a range of 4
// the factor is 0.4 * 3 / 4 = 0.3.
bool FitCumulativeSlope(const std::vector<double>& Histogram, int32_t FirstFitClass, int32_t LastFitClass,
                        double Smallest, double Largest, double& ScaleFactor)
{
    const int32_t a = FirstFitClass, b = LastFitClass;
    if (a >= b || a < 0 || size_t(b) >= Histogram.size()) return false;
    const double last = Histogram[size_t(b)];
    // Both values are divisors below; a total of zero means that nothing was counted up to the
    // last fitted class.
    if (!(last != 0) || !(Largest > Smallest)) return false;
    const double k = double(b) - a + 1;
    const double mean = (double(a) + b) / 2;
    double sxx = 0, sxy = 0;
    for (int32_t i = a; i <= b; ++i) {
        const double dx = i - mean;
        sxx += dx * dx;
        // The mean of the totals need not be subtracted, because the dx add up to zero.
        sxy += dx * Histogram[size_t(i)];
    }
    const double slope = sxy / (sxx * last);
    ScaleFactor = slope * k / (Largest - Smallest);
    return true;
}

} // namespace ovngrid
