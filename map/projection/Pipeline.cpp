/*
 * Converts arrays of points from one projection setting to another. ConvertPointArray cuts the
 * input into blocks, and convertBlock chooses the steps for each from the two coordinate kinds and
 * from whether the spheroid names match. Between steps, geographic points are in radians and plane
 * points in metres, so units are converted first and last. The projection formulas are looked up
 * by identifier, and a change of spheroid goes through geocentric X, Y, Z unless one side is the
 * sphere. Nothing is remembered between calls, and both settings are only read.
 */
#include "map/projection/Pipeline.h"

#include "map/projection/CalcProjection.h"
#include "map/projection/Checked.h"
#include "map/projection/MapProjectionSetting.h"
#include "map/projection/ProjConstants.h"

#include <algorithm>
#include <cmath>

namespace ovnproj {

namespace {

// The reference points into the object the setting holds, so it must not outlive that object. A
// null projection raises error 91 here, before a formula can dereference it.
const CProjection& projectionOf(const CMapProjectionSetting& s)
{
    if (!s.Projection()) vb::raise(vb::err::ObjectVariableNotSet);
    return *s.Projection();
}

const CSpheroid& spheroidOf(const CMapProjectionSetting& s)
{
    if (!s.Spheroid()) vb::raise(vb::err::ObjectVariableNotSet);
    return *s.Spheroid();
}

// The bound is tested point by point, so a short target receives all the points that fit before
// error 9 is raised. A longer target keeps its tail.
void copyInto(const PointArray& from, PointArray& to)
{
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (i >= to.size()) vb::raise(vb::err::SubscriptOutOfRange);
        to[i] = from[i];
    }
}

// Compares without regard to case, so "Sphere" and "SPHERE" both select the spherical formulas in
// InverseProject and ForwardProject.
bool isSphere(const CMapProjectionSetting& s)
{
    return spheroidOf(s).SphereName().toUpper() == QLatin1String("SPHERE");
}

// One direction of a method. Both routines share a signature, so the caller can pick one by the
// shape of the spheroid and call either in the same way.
struct Routines {
    FormulaRoutine sphere;
    FormulaRoutine ellipsoid;
};

// The formulas by upper-cased identifier; null for an identifier no formula
// serves.
const Routines* routinesFor(const QString& upperId, bool forward)
{
    // The tables are static because the function returns pointers to them, which must stay valid
    // after it returns. RDNAP has the same routine in both places, so the spheroid test makes no
    // difference to it.
    static const Routines fwdStereo{StereographicSphereForward, StereographicEllipsoidForward};
    static const Routines invStereo{StereographicSphereInverse, StereographicEllipsoidInverse};
    static const Routines fwdRd{RDNAPForward, RDNAPForward};
    static const Routines invRd{RDNAPInverse, RDNAPInverse};
    static const Routines fwdTm{TransverseMercatorSphereForward, TransverseMercatorEllipsoidForward};
    static const Routines invTm{TransverseMercatorSphereInverse, TransverseMercatorEllipsoidInverse};
    static const Routines fwdLcc{LambertConformalConicSphereForward, LambertConformalConicEllipsoidForward};
    static const Routines invLcc{LambertConformalConicSphereInverse, LambertConformalConicEllipsoidInverse};
    if (upperId == QLatin1String("STEREOGRAPHIC")) return forward ? &fwdStereo : &invStereo;
    if (upperId == QLatin1String("RDNAP")) return forward ? &fwdRd : &invRd;
    // UTM has no formulas of its own here; it runs through the Transverse Mercator routines.
    if (upperId == QLatin1String("TRANSVERSEMERCATOR") || upperId == QLatin1String("UTM"))
        return forward ? &fwdTm : &invTm;
    if (upperId == QLatin1String("LAMBERTCONFORMALCONIC")) return forward ? &fwdLcc : &invLcc;
    // "LINEAR" ends here too. As a display identifier convertBlock handles it before any lookup,
    // but as a projected source that needs an inverse step it leads to error 5.
    return nullptr;
}

// Raises error 5 with the identifier spelled as stored, not in the upper-cased form used for the
// lookup.
[[noreturn]] void unknownProjection(const CMapProjectionSetting& s)
{
    vb::raise(vb::err::InvalidProcedureCall, {},
              QStringLiteral("Unknown projection \"%1\"").arg(projectionOf(s).ID()));
}

// The error names Display because ForwardProject looks up the display identifier; inverseOrFail
// names Original for the same reason.
void forwardOrFail(const CMapProjectionSetting& Original, const CMapProjectionSetting& Display,
                   const PointArray& Points, PointArray& Result)
{
    if (!ForwardProject(Original, Display, Points, Result)) unknownProjection(Display);
}

void inverseOrFail(const CMapProjectionSetting& Original, const CMapProjectionSetting& Display,
                   const PointArray& Points, PointArray& Result)
{
    if (!InverseProject(Original, Display, Points, Result)) unknownProjection(Original);
}

// Projected to projected on one spheroid needs no projection step when both
// sides are the same method with the same parameter values.
bool sameProjection(const CMapProjectionSetting& Original, const CMapProjectionSetting& Display)
{
    const CProjection& po = projectionOf(Original);
    const CProjection& pd = projectionOf(Display);
    // The count is a stored number, not the size of the collection, so positions 1 to n must exist
    // on both sides. A count of zero returns false, which sends the points through the inverse and
    // forward formulas. Values are compared exactly and by position, without looking at parameter
    // names or units.
    const int32_t n = po.NumberOfParameters();
    if (n < 1 || n != pd.NumberOfParameters() || po.ID().toUpper() != pd.ID().toUpper()) return false;
    for (int32_t k = 1; k <= n; ++k)
        if (pd.Parameters()->Item(k)->Value() != po.Parameters()->Item(k)->Value()) return false;
    return true;
}

} // namespace

bool InverseProject(const CMapProjectionSetting& Original, const CMapProjectionSetting& Display,
                    const PointArray& Points, PointArray& Result)
{
    // Both the method and the choice between sphere and ellipsoid come from Original, since the
    // plane points lie in its projection. ForwardProject mirrors this with Display.
    const Routines* r = routinesFor(projectionOf(Original).ID().toUpper(), false);
    if (!r) return false;
    (isSphere(Original) ? r->sphere : r->ellipsoid)(Original, Display, Points, Result);
    return true;
}

bool ForwardProject(const CMapProjectionSetting& Original, const CMapProjectionSetting& Display,
                    const PointArray& Points, PointArray& Result)
{
    const Routines* r = routinesFor(projectionOf(Display).ID().toUpper(), true);
    if (!r) return false;
    (isSphere(Display) ? r->sphere : r->ellipsoid)(Original, Display, Points, Result);
    return true;
}

// Places each point on the surface of the spheroid, with no height. N is the prime vertical
// radius, and Z uses N * (1 - e2) because the ellipsoid is flattened along its axis. Latitude 0
// and longitude 0 give X = N, Y = 0, Z = 0.
void GeographicToGeocentric(const CMapProjectionSetting& Setting, const PointArray& Points, DoubleArray& X,
                            DoubleArray& Y, DoubleArray& Z)
{
    double a, invF, b, e2, e, ep2;
    GetSpheroidParameters(Setting, a, invF, b, e2, e, ep2);
    const std::size_t n = Points.size();
    // Sizes are checked before the first write, so a short array fails with all three outputs
    // untouched.
    if (X.size() < n || Y.size() < n || Z.size() < n) vb::raise(vb::err::SubscriptOutOfRange);
    DoubleArray lat(n), N(n);
    for (std::size_t i = 0; i < n; ++i) lat[i] = Points[i].Y;
    PrimeVerticalRadius(N, a, e2, lat);
    for (std::size_t i = 0; i < n; ++i) {
        const double phi = lat[i], lam = Points[i].X;
        const double cp = std::cos(phi);
        X[i] = cp * N[i] * std::cos(lam);
        Y[i] = cp * N[i] * std::sin(lam);
        Z[i] = (N[i] - e2 * N[i]) * std::sin(phi);
    }
}

namespace {

// Applies one small-angle datum shift in place; Y and Z must be at least as long as X. Rotations
// are in radians and s is the scale's difference from 1. For example, rz = 1e-6 and y = 1,000,000
// add 1 metre to X.
void shiftPass(DoubleArray& X, DoubleArray& Y, DoubleArray& Z, double tx, double ty, double tz, double rx, double ry,
               double rz, double s)
{
    for (std::size_t i = 0; i < X.size(); ++i) {
        // All three old values are needed by all three results, so they are read before the first
        // one is overwritten.
        const double x = X[i], y = Y[i], z = Z[i];
        X[i] = fp::chk(x + tx + s * x + rz * y - ry * z);
        Y[i] = fp::chk(y + ty - rz * x + s * y + rx * z);
        Z[i] = fp::chk(z + tz + ry * x - rx * y + s * z);
    }
}

} // namespace

void ShiftDatum(const CMapProjectionSetting& Original, const CMapProjectionSetting& Display, DoubleArray& X,
                DoubleArray& Y, DoubleArray& Z)
{
    // Rotations and scale are stored in millionths. A ScaleFactor of 1 becomes 1e-6 and moves a
    // coordinate of 6,000,000 by 6 metres.
    constexpr double micro = 1e-6;
    const CSpheroid& o = spheroidOf(Original);
    shiftPass(X, Y, Z, o.TranslationX(), o.TranslationY(), o.TranslationZ(), -micro * o.RotationX(),
              -micro * o.RotationY(), -micro * o.RotationZ(), micro * o.ScaleFactor());
    // The second pass undoes the display datum's shift by negating its parameters, which is a
    // close inverse but not an exact one. With a ScaleFactor of 1 on both sides and nothing else,
    // 6,000,000 becomes 6,000,006 and then 5,999,999.999994.
    const CSpheroid& d = spheroidOf(Display);
    shiftPass(X, Y, Z, -d.TranslationX(), -d.TranslationY(), -d.TranslationZ(), micro * d.RotationX(),
              micro * d.RotationY(), micro * d.RotationZ(), -micro * d.ScaleFactor());
}

// Finds the latitude in closed form, without iteration, from the axis distance p and the auxiliary
// angle theta. SourcePoints must be as long as X; its longitudes are consulted for points with y =
// 0 and x < 0.
void GeocentricToGeographic(const CMapProjectionSetting& Setting, const DoubleArray& X, const DoubleArray& Y,
                            const DoubleArray& Z, const PointArray& SourcePoints, PointArray& Result)
{
    double a, invF, b, e2, e, ep2;
    GetSpheroidParameters(Setting, a, invF, b, e2, e, ep2);
    for (std::size_t i = 0; i < X.size(); ++i) {
        const double x = X[i], y = Y[i], z = Z[i];
        const double p = std::sqrt(x * x + y * y);
        const double theta = std::atan(fp::div(z * a, p * b));
        const double st = std::sin(theta), ct = std::cos(theta);
        const double lat =
            std::atan(fp::div(z + ep2 * b * (st * st * st), p - e2 * a * (ct * ct * ct)));
        if (i >= SourcePoints.size()) vb::raise(vb::err::SubscriptOutOfRange);
        const double lam0 = SourcePoints[i].X;
        double lon;
        // An arctangent covers just -Pi/2 to Pi/2, so points with negative x are moved by half a
        // turn into their own quadrant. For x = -1, y = 1 the arctangent is -Pi/4 and the
        // longitude 3Pi/4; for x = -1, y = -1 it is Pi/4 and the longitude -3Pi/4. The plain
        // divisions sit in branches where x is below zero, so their divisor cannot be zero.
        if (x == 0.0 && y > 0.0)
            lon = Pi / 2.0;
        else if (x == 0.0 && y < 0.0)
            lon = -Pi / 2.0;
        else if (y == 0.0 && x < 0.0 && lam0 >= -Pi)
            lon = -Pi;
        else if (y == 0.0 && x < 0.0 && lam0 <= Pi)
            lon = Pi;
        else if (x < 0.0 && y > 0.0)
            lon = std::atan(y / x) + Pi;
        else if (x < 0.0 && y < 0.0)
            lon = std::atan(y / x) - Pi;
        else
            lon = std::atan(fp::div(y, x));
        if (i >= Result.size()) vb::raise(vb::err::SubscriptOutOfRange);
        Result[i].X = fp::chk(lon);
        Result[i].Y = fp::chk(lat);
    }
}

namespace {

// The sphere bridges keep the longitude and move the latitude by one of the
// conformal-latitude series of the ellipsoidal side.
void bridgeLatitudes(const CMapProjectionSetting& ellipsoidSide, const PointArray& Points, PointArray& Result,
                     bool (*series)(const DoubleArray&, DoubleArray&, double))
{
    // Just the ellipsoidal side supplies parameters. The radius of the sphere plays no part,
    // because angles alone change.
    double a, invF, b, e2, e, ep2;
    GetSpheroidParameters(ellipsoidSide, a, invF, b, e2, e, ep2);
    const std::size_t n = Points.size();
    DoubleArray from(n), to(n);
    for (std::size_t i = 0; i < n; ++i) from[i] = Points[i].Y;
    series(from, to, e2);
    for (std::size_t i = 0; i < n; ++i) {
        if (i >= Result.size()) vb::raise(vb::err::SubscriptOutOfRange);
        Result[i].X = Points[i].X;
        Result[i].Y = to[i];
    }
}

} // namespace

// Display is the ellipsoidal side, so its e2 drives the step from conformal back to geographic
// latitude. SpheroidToSphere is the reverse and takes e2 from Original.
void SphereToSpheroid(const CMapProjectionSetting&, const CMapProjectionSetting& Display, const PointArray& Points,
                      PointArray& Result)
{
    bridgeLatitudes(Display, Points, Result, LatitudeFromConformal);
}

void SpheroidToSphere(const CMapProjectionSetting& Original, const CMapProjectionSetting&, const PointArray& Points,
                      PointArray& Result)
{
    bridgeLatitudes(Original, Points, Result, ConformalLatitude);
}

// When either side is the sphere, neither datum's translations, rotations or scale are applied;
// the datum shift belongs to the last branch.
void ChangeSpheroid(const CMapProjectionSetting& Original, const CMapProjectionSetting& Display,
                    const PointArray& Points, PointArray& Result)
{
    // Here the sphere is recognised by its exact name only.
    if (spheroidOf(Original).SphereName() == QLatin1String("Sphere")) {
        SphereToSpheroid(Original, Display, Points, Result);
    } else if (spheroidOf(Display).SphereName() == QLatin1String("Sphere")) {
        SpheroidToSphere(Original, Display, Points, Result);
    } else {
        const std::size_t n = Points.size();
        DoubleArray X(n), Y(n), Z(n);
        GeographicToGeocentric(Original, Points, X, Y, Z);
        ShiftDatum(Original, Display, X, Y, Z);
        GeocentricToGeographic(Display, X, Y, Z, Points, Result);
    }
}

namespace {

// Geographic input in radians: a latitude beyond a pole is no place on the
// spheroid, so it is an invalid argument rather than a plausible result.
void requireLatitudes(const PointArray& points)
{
    // The slack of one part in 10^12 lets a pole through when 90 degrees rounds slightly above Pi
    // / 2, while 90.001 degrees fails. The test is negated so that a NaN latitude, for which every
    // comparison is false, is refused as well.
    constexpr double limit = Pi / 2.0 * (1.0 + 1e-12);
    for (const auto& p : points)
        if (!(std::fabs(p.Y) <= limit)) fp::fault(vb::err::InvalidProcedureCall);
}

// One block of points through every step of the conversion.
void convertBlock(const CMapProjectionSetting& Original, const CMapProjectionSetting& Display,
                  const PointArray& PntsOriginal, PointArray& PntsDisplay)
{
    // The unit conversions work in place, so they run on a copy and leave the input as it was.
    PointArray P = PntsOriginal;
    // This test precedes the check of coordinate kinds, so a linear display accepts any kind and
    // skips the unit steps below.
    if (projectionOf(Display).ID().toLower() == QLatin1String("linear")) {
        LinearTransform(Original, Display, P, PntsDisplay);
        return;
    }
    const int32_t ot = Original.ProjectionType(), dt = Display.ProjectionType();
    auto known = [](int32_t t) { return t == mplProjectedCoord || t == mplGeographicCoord; };
    if (!known(ot) || !known(dt))
        vb::raise(vb::err::InvalidProcedureCall, {}, QStringLiteral("Unknown coordinate type"));
    const bool geoIn = ot == mplGeographicCoord, geoOut = dt == mplGeographicCoord;
    // Spheroids count as the same when their names match exactly, case included. Radii and shift
    // values are not compared, so equal names skip ChangeSpheroid.
    const bool sameSpheroid = spheroidOf(Original).SphereName() == spheroidOf(Display).SphereName();
    const std::size_t n = P.size();

    if (geoIn && geoOut) {
        if (sameSpheroid) {
            // The latitude limit is in radians, so the check has to follow the unit conversion.
            ToRadians(Original, P);
            requireLatitudes(P);
            copyInto(P, PntsDisplay);
        } else {
            ToRadians(Original, P);
            requireLatitudes(P);
            ChangeSpheroid(Original, Display, P, PntsDisplay);
        }
        FromRadians(Display, PntsDisplay);
    } else if (geoIn) {
        ToRadians(Original, P);
        requireLatitudes(P);
        if (sameSpheroid) {
            forwardOrFail(Original, Display, P, PntsDisplay);
        } else {
            // The forward formulas work on the display spheroid, so the points must be moved onto
            // it before they are projected.
            PointArray G(n);
            ChangeSpheroid(Original, Display, P, G);
            forwardOrFail(Original, Display, G, PntsDisplay);
        }
        FromMetres(Display, PntsDisplay);
    } else if (geoOut) {
        ToMetres(Original, P);
        if (sameSpheroid) {
            inverseOrFail(Original, Display, P, PntsDisplay);
        } else {
            PointArray G(n);
            // The inverse formulas give positions on the original spheroid, so the change of
            // spheroid can only follow them.
            inverseOrFail(Original, Display, P, G);
            ChangeSpheroid(Original, Display, G, PntsDisplay);
        }
        FromRadians(Display, PntsDisplay);
    } else if (sameSpheroid && sameProjection(Original, Display)) {
        // With the same plane on both sides, a change of unit is enough: 1500 in metres becomes
        // 1.5 in kilometres. Skipping the inverse and forward formulas also avoids their rounding.
        ToMetres(Original, P);
        FromMetres(Display, P);
        copyInto(P, PntsDisplay);
    } else {
        ToMetres(Original, P);
        PointArray G(n);
        inverseOrFail(Original, Display, P, G);
        if (sameSpheroid) {
            forwardOrFail(Original, Display, G, PntsDisplay);
        } else {
            // The longest route: G holds radians on the original spheroid and G2 the same places
            // on the display spheroid.
            PointArray G2(n);
            ChangeSpheroid(Original, Display, G, G2);
            forwardOrFail(Original, Display, G2, PntsDisplay);
        }
        FromMetres(Display, PntsDisplay);
    }
}

} // namespace

// The extent, both section lists and the flag are accepted but not read, so the display sections
// come back unchanged.
void ConvertPointArray(const CMapProjectionSetting& Original, const CMapProjectionSetting& Display,
                       const TRectDouble&, const std::vector<int32_t>&, std::vector<int32_t>&,
                       const PointArray& PntsOriginal, PointArray& PntsDisplay, int32_t)
{
    // Every point converts on its own, so the points go through the steps in
    // small blocks: the block's work arrays stay in the processor's cache,
    // and what a call allocates does not grow with the number of points.
    // Arrays in the megabytes would be mapped and unmapped by the allocator
    // on every call and fault in page by page each time; the small ones are
    // reused from its free lists. The two block buffers make one array
    // serve as both sides: each block's input is copied before its output
    // is written. What a failing block has written stays written; every
    // point after it is zero.
    constexpr std::size_t kBlock = 512;
    const std::size_t n = PntsOriginal.size();
    // Checked before the first block, so a short target is left untouched. Elements beyond n in a
    // longer target are not written.
    if (PntsDisplay.size() < n) vb::raise(vb::err::SubscriptOutOfRange);
    PointArray in, out;
    in.reserve(std::min(n, kBlock));
    out.reserve(std::min(n, kBlock));
    // With 1000 points the blocks are 0 to 511 and 512 to 999, the second holding 488 points. With
    // no points the loop does not run, so not even an unknown projection is reported.
    for (std::size_t start = 0; start < n; start += kBlock) {
        const auto first = static_cast<std::ptrdiff_t>(start);
        const std::size_t end = std::min(n, start + kBlock);
        in.assign(PntsOriginal.begin() + first, PntsOriginal.begin() + static_cast<std::ptrdiff_t>(end));
        // Clearing the buffer for each block keeps results of the previous block from showing up
        // as output when this one fails early.
        out.assign(end - start, TPointDouble{});
        try {
            convertBlock(Original, Display, in, out);
        } catch (...) {
            // Blocks finished earlier keep their results, and this one delivers what it reached.
            // If source and target are the same array, the fill also wipes the source points not
            // yet converted.
            std::copy(out.begin(), out.end(), PntsDisplay.begin() + first);
            std::fill(PntsDisplay.begin() + static_cast<std::ptrdiff_t>(end),
                      PntsDisplay.begin() + static_cast<std::ptrdiff_t>(n), TPointDouble{});
            throw;
        }
        std::copy(out.begin(), out.end(), PntsDisplay.begin() + first);
    }
}

} // namespace ovnproj
