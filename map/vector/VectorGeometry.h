#pragma once
// Geometry on a vector file's integer grid, shared by drawing, labels and
// hit tests.
#include "map/contracts/Records.h"

#include <cstdint>

// Rectangles that only touch overlap.
bool RectsOverlapLong(const TRectLong& a, const TRectLong& b);
// The smallest squared distance from P to the chain Points[0..n-1]; 0 for
// fewer than two points.
double LineDistanceSquared(const TPointLong& P, const POINTAPI* Points, int32_t n);
// Whether P lies inside the polygon of nSections closed sections (even-odd
// on both sides of P).
bool PointInMPLPolygon(const TPointLong& P, const POINTAPI* Points, const int32_t* Sections, int32_t nSections);
// Degrees clockwise from the positive x axis of a y-up plane, 0 <= a < 360.
double DirectionAngle(double x1, double y1, double x2, double y2);
