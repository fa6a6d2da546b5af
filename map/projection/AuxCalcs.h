#pragma once
// Geodetic series, spheroid quantities and the in-place angle and length
// unit conversions shared by the conversion pipeline and the formulas.
// Latitude arrays are radians; a routine that fills a result array writes
// it at the indices of its input, and a result array too short for them
// raises 9.
#include "map/contracts/Records.h"
#include "vb/UninitializedAllocator.h"

#include <cstdint>
#include <vector>

namespace ovnproj {

class CMapProjectionSetting;

using PointArray = std::vector<TPointDouble>;

// The work arrays of the formulas are written before they are read.
using DoubleArray = std::vector<double, vb::UninitializedAllocator<double>>;

// a, inverse flattening, b, e², e and e'² of the setting's spheroid. An
// inverse flattening of 0 or 1 raises 11, one below 0.5 raises 5.
void GetSpheroidParameters(const CMapProjectionSetting& setting, double& a, double& inverseFlattening, double& b,
                           double& e2, double& e, double& ep2);

// Meridian arc from the equator, metres.
bool MeridianArc(const DoubleArray& latitudes, DoubleArray& result, double a, double e2);
// Radius of curvature in the prime vertical.
void PrimeVerticalRadius(DoubleArray& result, double a, double e2, const DoubleArray& latitudes);
// Conformal latitude of a geodetic latitude (series to e⁸).
bool ConformalLatitude(const DoubleArray& latitudes, DoubleArray& result, double e2);
// Geodetic latitude of a conformal latitude (series to e⁸).
bool LatitudeFromConformal(const DoubleArray& conformal, DoubleArray& result, double e2);

// Length of one unit in metres (1 for the angle units and unknown values).
double UnitFactor(int32_t unitType);

bool ToRadians(const CMapProjectionSetting& setting, PointArray& points);
bool FromRadians(const CMapProjectionSetting& setting, PointArray& points);
// False (and nothing changed) for metres.
bool ToMetres(const CMapProjectionSetting& setting, PointArray& points);
bool FromMetres(const CMapProjectionSetting& setting, PointArray& points);

bool DegreesToRadians(PointArray& points);
bool RadiansToDegrees(PointArray& points);
// dd.mmss: whole degrees (rounded down, also for negative angles), then two
// digits of minutes and the seconds with their fraction.
bool DmsToRadians(PointArray& points);
bool RadiansToDms(PointArray& points);

} // namespace ovnproj
