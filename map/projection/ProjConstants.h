#pragma once
// Constants every routine of the projection library reads. They never change
// after start-up, so plain constants serve every thread alike.
namespace ovnproj {

// 4·arctan 1 to the last bit (a test holds it to that).
inline constexpr double Pi = 3.141592653589793;
inline constexpr double DegToRad = Pi / 180.0;
inline constexpr double RadToDeg = 180.0 / Pi;
// Radius of the sphere on which every spherical formula works (metres); also
// the semi-major axis of the predefined "Sphere" and "Custom" spheroids.
inline constexpr double SphereRadius = 6382644.571;
// Written by the spherical oblique stereographic routine for a point that
// has no image (the antipode of the origin).
inline constexpr double NoValueCoordinate = 1E+99;

} // namespace ovnproj
