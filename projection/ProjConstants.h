#pragma once
// Constants every routine of the projection library reads. They never change
// after start-up, so plain constants serve every thread alike.
#include <cmath>

namespace ovnproj {

inline const double Pi = 4.0 * std::atan(1.0);
inline const double DegToRad = Pi / 180.0;
inline const double RadToDeg = 180.0 / Pi;
// Radius of the sphere on which every spherical formula works (metres); also
// the semi-major axis of the predefined "Sphere" and "Custom" spheroids.
inline constexpr double SphereRadius = 6382644.571;
// Written by the spherical oblique stereographic routine for a point that
// has no image (the antipode of the origin).
inline constexpr double NoValueCoordinate = 1E+99;

} // namespace ovnproj
