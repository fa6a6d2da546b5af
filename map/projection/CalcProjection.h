#pragma once
// The projection formulas. Every routine takes (source setting, target
// setting, input points, output points): a forward routine (geographic
// radians to plane metres, false easting and northing included) reads its
// parameters and spheroid from the target setting, an inverse routine from
// the source setting. Parameters are read by position. The whole input is
// read before the first output element is written, so input and output may
// be the same array; element i of the output receives the conversion of
// element i of the input, and an output too short for an index raises 9 when
// the routine reaches it. A floating-point fault raises 11, 6 or 5 at the
// point where it occurs; points written before it keep their new values.
#include "map/projection/AuxCalcs.h"
#include "map/projection/ProjConstants.h"

namespace ovnproj {

using FormulaRoutine = void (*)(const CMapProjectionSetting&, const CMapProjectionSetting&, const PointArray&,
                                PointArray&);

// Transverse Mercator and UTM (for the identifier "UTM", written exactly so,
// parameter 1 is a zone number: central meridian 6·zone − 183 degrees).
void TransverseMercatorEllipsoidForward(const CMapProjectionSetting& src, const CMapProjectionSetting& dst,
                                        const PointArray& in, PointArray& out);
void TransverseMercatorEllipsoidInverse(const CMapProjectionSetting& src, const CMapProjectionSetting& dst,
                                        const PointArray& in, PointArray& out);
void TransverseMercatorSphereForward(const CMapProjectionSetting& src, const CMapProjectionSetting& dst,
                                     const PointArray& in, PointArray& out);
void TransverseMercatorSphereInverse(const CMapProjectionSetting& src, const CMapProjectionSetting& dst,
                                     const PointArray& in, PointArray& out);

// Conformal stereographic on the ellipsoid: polar, equatorial and oblique.
void StereographicEllipsoidForward(const CMapProjectionSetting& src, const CMapProjectionSetting& dst,
                                   const PointArray& in, PointArray& out);
void StereographicEllipsoidInverse(const CMapProjectionSetting& src, const CMapProjectionSetting& dst,
                                   const PointArray& in, PointArray& out);

// Stereographic on the sphere of radius SphereRadius; for the identifier
// "RDNAP" the longitude of the origin is put on the RD conformal sphere.
void StereographicSphereForward(const CMapProjectionSetting& src, const CMapProjectionSetting& dst,
                                const PointArray& in, PointArray& out);
void StereographicSphereInverse(const CMapProjectionSetting& src, const CMapProjectionSetting& dst,
                                const PointArray& in, PointArray& out);

// The Dutch RD grid: Gauss conformal projection onto the sphere, then the
// oblique stereographic projection about Amersfoort.
inline constexpr double ConformalSphereN = 1.00047585668;
inline constexpr double ConformalSphereM = 0.003773953832;
void RDNAPForward(const CMapProjectionSetting& src, const CMapProjectionSetting& dst, const PointArray& in,
                  PointArray& out);
void RDNAPInverse(const CMapProjectionSetting& src, const CMapProjectionSetting& dst, const PointArray& in,
                  PointArray& out);

// X' = Xo + Cxx·X + Cxy·Y, Y' = Yo + Cyx·X + Cyy·Y with the target's six
// parameters, on the raw values.
void LinearTransform(const CMapProjectionSetting& src, const CMapProjectionSetting& dst, const PointArray& in,
                     PointArray& out);

// Lambert conformal conic with one or two standard parallels.
void LambertConformalConicEllipsoidForward(const CMapProjectionSetting& src, const CMapProjectionSetting& dst,
                                           const PointArray& in, PointArray& out);
void LambertConformalConicEllipsoidInverse(const CMapProjectionSetting& src, const CMapProjectionSetting& dst,
                                           const PointArray& in, PointArray& out);
void LambertConformalConicSphereForward(const CMapProjectionSetting& src, const CMapProjectionSetting& dst,
                                        const PointArray& in, PointArray& out);
void LambertConformalConicSphereInverse(const CMapProjectionSetting& src, const CMapProjectionSetting& dst,
                                        const PointArray& in, PointArray& out);

// Highest latitude the Lambert forward routines project.
inline constexpr double MaxProjectedLatitude = 85.0 * DegToRad;

} // namespace ovnproj
