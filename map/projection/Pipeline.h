#pragma once
// The point-array conversion between two projection settings: input unit to
// radians or metres, inverse projection of the source, change of spheroid,
// forward projection of the target, metres or radians to the output unit.
#include "map/projection/AuxCalcs.h"

namespace ovnproj {

// Converts PntsOriginal (in the Original setting) into PntsDisplay (in the
// Display setting), which the caller has dimensioned like PntsOriginal. A
// Display projection whose identifier is "linear" (any case) maps the raw
// values by the linear transform and nothing else. Unknown projection
// identifiers and coordinate kinds raise 5; every other failure raises as
// it occurs.
void ConvertPointArray(const CMapProjectionSetting& Original, const CMapProjectionSetting& Display,
                       const TRectDouble& Extent, const std::vector<int32_t>& SectionsOriginal,
                       std::vector<int32_t>& SectionsDisplay, const PointArray& PntsOriginal,
                       PointArray& PntsDisplay, int32_t Flag);

// Plane metres of the Original setting to geographic radians; false (nothing
// written) for an identifier no formula serves.
bool InverseProject(const CMapProjectionSetting& Original, const CMapProjectionSetting& Display,
                    const PointArray& Points, PointArray& Result);
// Geographic radians to plane metres of the Display setting; false (nothing
// written) for an identifier no formula serves.
bool ForwardProject(const CMapProjectionSetting& Original, const CMapProjectionSetting& Display,
                    const PointArray& Points, PointArray& Result);

// Change of spheroid between geographic points in radians.
void ChangeSpheroid(const CMapProjectionSetting& Original, const CMapProjectionSetting& Display,
                    const PointArray& Points, PointArray& Result);
void GeographicToGeocentric(const CMapProjectionSetting& Setting, const PointArray& Points, DoubleArray& X,
                            DoubleArray& Y, DoubleArray& Z);
// From the Original datum through the common reference datum to the Display
// datum, linearised position-vector form, in place.
void ShiftDatum(const CMapProjectionSetting& Original, const CMapProjectionSetting& Display, DoubleArray& X,
                DoubleArray& Y, DoubleArray& Z);
void GeocentricToGeographic(const CMapProjectionSetting& Setting, const DoubleArray& X, const DoubleArray& Y,
                            const DoubleArray& Z, const PointArray& SourcePoints, PointArray& Result);
void SphereToSpheroid(const CMapProjectionSetting& Original, const CMapProjectionSetting& Display,
                      const PointArray& Points, PointArray& Result);
void SpheroidToSphere(const CMapProjectionSetting& Original, const CMapProjectionSetting& Display,
                      const PointArray& Points, PointArray& Result);

} // namespace ovnproj
