#pragma once
// The automatic vertical scale factor of hill shading: the central
// differences of neighbouring cell values in a window, their cumulative
// histogram, and the least-squares slope of that histogram per unit of
// difference. Widely spread differences (rough terrain) give a small
// factor, narrowly spread ones a large factor.
#include "map/rasterinfo/BilData.h"

#include <cstdint>
#include <vector>

class CDataValue;

namespace ovngrid {

// The factor of the value array's window FirstCol..LastCol by
// FirstRow..LastRow (indexes of the array). A value v is no data when
// NoDataValue's Min <= v <= Max (its Enabled flag is not looked at); no-data
// cells contribute nothing, and a no-data neighbour drops that axis for the
// cell. Classes is the histogram's size (0: 100), the fit runs over
// FirstFitClass..LastFitClass (LastFitClass 0: Classes - 1).
//
// False, with ScaleFactor untouched, for fewer than two classes, an array
// whose upper bounds are below 3, a window outside the array, a window
// without an inner cell that has a usable pair of neighbours (so one row or
// one column), and differences that are all equal (their spread is 0).
bool GetAutoScaleFactor(const ovninfo::AreaData& Values, int32_t FirstCol, int32_t LastCol, int32_t FirstRow,
                        int32_t LastRow, const CDataValue& NoDataValue, double& ScaleFactor, int32_t Classes = 0,
                        int32_t FirstFitClass = 0, int32_t LastFitClass = 0);

// The least-squares slope of the cumulative Histogram over the classes
// FirstFitClass..LastFitClass, scaled so that the last fitted class counts
// 1, per unit of the difference range Smallest..Largest. False, with
// ScaleFactor untouched, when FirstFitClass >= LastFitClass, the classes lie
// outside the histogram, the last fitted class is empty, or the range is 0.
bool FitCumulativeSlope(const std::vector<double>& Histogram, int32_t FirstFitClass, int32_t LastFitClass,
                        double Smallest, double Largest, double& ScaleFactor);

} // namespace ovngrid
