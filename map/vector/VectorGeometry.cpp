/*
 * Plane geometry on integer grid coordinates, worked in double so that differences and products of
 * large coordinates do not overflow. The functions keep no state and call none of each other.
 */
#include "map/vector/VectorGeometry.h"

#include "vb/Conversion.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool RectsOverlapLong(const TRectLong& a, const TRectLong& b)
{
    return !(a.xMin > b.xMax || a.xMax < b.xMin || a.yMin > b.yMax || a.yMax < b.yMin);
}

// Per segment the signs of two dot products tell where P's foot falls: before A, past B or
// between. With A (0,0), B (10,0) and P (4,3), dot1 is -40 and dot2 is 60, so t is -0.4, the
// remainder is (0,3) and d is 9.
double LineDistanceSquared(const TPointLong& P, const POINTAPI* Points, int32_t n)
{
    if (n < 2) return 0;
    double best = std::numeric_limits<double>::max();
    for (int32_t k = 1; k < n; ++k) {
        const POINTAPI& A = Points[k - 1];
        const POINTAPI& B = Points[k];
        const double ex = double(A.X) - B.X, ey = double(A.Y) - B.Y;
        const double ax = double(P.X) - A.X, ay = double(P.Y) - A.Y;
        const double bx = double(P.X) - B.X, by = double(P.Y) - B.Y;
        const double dot1 = ex * ax + ey * ay, dot2 = ex * bx + ey * by;
        double d;
        // This also catches A equal to B, which would otherwise divide by zero below.
        if (dot1 == 0) d = ax * ax + ay * ay;
        else if (dot2 != 0 && ((dot1 > 0) != (dot2 > 0))) {
            const double t = dot1 / (ex * ex + ey * ey);
            const double qx = ax - t * ex, qy = ay - t * ey;
            d = qx * qx + qy * qy;
        } else if (dot1 > 0) d = ax * ax + ay * ay;
        else d = bx * bx + by * by;
        best = std::min(best, d);
    }
    return best;
}

// k runs on through the points of all sections, and no edge joins one section to the next. Each
// section must repeat its first point at its end, as no closing edge is added. At (5,5) in a
// square 0..10 with a hole 4..6 there are two crossings on either side, so the answer is false.
bool PointInMPLPolygon(const TPointLong& P, const POINTAPI* Points, const int32_t* Sections, int32_t nSections)
{
    if (nSections < 1) return false;
    int32_t left = 0, right = 0, k = 0;
    for (int32_t s = 0; s < nSections; ++s) {
        const int32_t n = Sections[s];
        if (n < 1) continue;
        // A point at P's own height counts as not above, so a vertex shared by two edges is not
        // counted twice.
        bool above = Points[k].Y > P.Y;
        for (int32_t j = 1; j < n; ++j) {
            ++k;
            const bool nowAbove = Points[k].Y > P.Y;
            if (nowAbove != above) {
                const double t = double(float(double(Points[k].Y) - P.Y)) / double(float(double(Points[k].Y) - Points[k - 1].Y));
                const double x = vb::roundHalfEven((double(Points[k - 1].X) - Points[k].X) * t + Points[k].X);
                if (x <= P.X) ++left;
                else ++right;
            }
            above = nowAbove;
        }
        ++k;
    }
    return (left % 2 == 1) && (right % 2 == 1);
}

// The slope's arctangent is sorted into quadrants: (0,0) to (1,1) gives 315, to (-1,1) gives 225.
// Equal points give 90.
double DirectionAngle(double x1, double y1, double x2, double y2)
{
    if (x2 == x1) return y2 > y1 ? 270 : 90;
    const double t = std::atan((y2 - y1) / (x2 - x1));
    const double degrees = t * 180 / 3.14159265358979;
    if (x2 > x1) return t <= 0 ? std::fabs(degrees) : 360 - degrees;
    return 180 - degrees;
}
