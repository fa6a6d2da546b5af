/*
 * Converts points between longitude and latitude in radians (X is longitude, Y latitude) and plane
 * coordinates, for transverse Mercator, stereographic, RD and Lambert conformal conic, and applies
 * a linear transform. Forward routines and the linear transform take their parameters from the
 * destination setting, inverse routines from the source setting. Each routine reads the
 * parameters, derives constants for the origin, then handles the points one by one. Input is
 * copied to work arrays, or each point is read before it is written, so input and output may be
 * the same vector. The output must already have room for the input points.
 */
#include "map/projection/CalcProjection.h"

#include "map/projection/Checked.h"
#include "map/projection/MapProjectionSetting.h"
#include "map/projection/ProjConstants.h"

#include <cmath>

namespace ovnproj {

namespace {

using std::atan;
using std::cos;
using std::sin;
using std::tan;

// Positions count from 1. Their meaning depends on the method: position 3 is the scale factor for
// transverse Mercator and stereographic, but the first standard parallel for the Lambert cone and
// a coefficient for the linear transform.
double param(const CMapProjectionSetting& s, int16_t position)
{
    const CProjectionPtr& p = s.Projection();
    if (!p) vb::raise(vb::err::ObjectVariableNotSet);
    return p->Parameters()->Item(position)->Value();
}

// The scale factor of the methods that have one (third parameter): a factor
// of 0 or below would map every point onto the false origin, so it is an
// invalid argument.
double scaleFactor(const CMapProjectionSetting& s)
{
    const double k0 = param(s, 3);
    // Written as a negated comparison so that NaN is refused too.
    if (!(k0 > 0.0)) fp::fault(vb::err::InvalidProcedureCall);
    return k0;
}

const QString& projectionId(const CMapProjectionSetting& s)
{
    const CProjectionPtr& p = s.Projection();
    if (!p) vb::raise(vb::err::ObjectVariableNotSet);
    return p->ID();
}

// Writes one output point; an index the output does not hold raises 9.
inline void put(PointArray& out, std::size_t i, double x, double y)
{
    // The check is made for each point, so when the output is too short, the points before the
    // failing index have already been written.
    if (i >= out.size()) [[unlikely]]
        vb::raise(vb::err::SubscriptOutOfRange);
    out[i].X = fp::chk(x);
    out[i].Y = fp::chk(y);
}

// NaN fails both comparisons and passes through unchanged.
inline void clamp(double& v, double lo, double hi)
{
    if (v < lo)
        v = lo;
    else if (v > hi)
        v = hi;
}

struct Spheroid {
    double a = 0, invF = 0, b = 0, e2 = 0, e = 0, ep2 = 0;
    explicit Spheroid(const CMapProjectionSetting& s) { GetSpheroidParameters(s, a, invF, b, e2, e, ep2); }
};

// Runs the array routine on one value, so the origin's arc comes from the same series as the arcs
// of the points and the difference is exactly zero at the origin latitude. The braces make a
// one-element array holding phi, whereas the parentheses in m(1) give a length.
double meridianArc(double phi, double a, double e2)
{
    DoubleArray lat{phi}, m(1);
    MeridianArc(lat, m, a, e2);
    return m[0];
}

// The single-value form of ConformalLatitude, used for the origin, so that origin and points go
// through the same series.
double conformal(double phi, double e2)
{
    DoubleArray lat{phi}, chi(1);
    ConformalLatitude(lat, chi, e2);
    return chi[0];
}

double tmCentralMeridian(const CMapProjectionSetting& s, double p1)
{
    // The zone rule applies only to the identifier written exactly "UTM";
    // a zone outside 1..60 names no meridian.
    if (projectionId(s) != QLatin1String("UTM")) return p1 * DegToRad;
    if (!(p1 >= 1.0 && p1 <= 60.0)) fp::fault(vb::err::InvalidProcedureCall);
    // Zones are 6 degrees wide and this gives their middle: zone 1 gives -177, zone 31 gives 3 and
    // zone 60 gives 177 degrees.
    return (p1 * 6.0 - 183.0) * DegToRad;
}

// The five parameters of the transverse Mercator routines.
struct TmParams {
    double lam0, phi0, k0, FE, FN;
    explicit TmParams(const CMapProjectionSetting& s)
    {
        const double p1 = param(s, 1);
        phi0 = param(s, 2) * DegToRad;
        k0 = scaleFactor(s);
        FE = param(s, 4);
        FN = param(s, 5);
        // The first parameter is a zone number for UTM and a longitude in degrees otherwise, so it
        // is kept raw until here. Being last, the zone check runs only after the scale factor has
        // been accepted.
        lam0 = tmCentralMeridian(s, p1);
    }
};

// Work copies of geographic input points.
struct LonLat {
    // DoubleArray does not initialise its elements, so the constructor has to fill both arrays
    // completely. Because they are copies, a routine can write its output over the vector it was
    // given as input.
    DoubleArray lon, lat;
    explicit LonLat(const PointArray& in)
        : lon(in.size())
        , lat(in.size())
    {
        for (std::size_t i = 0; i < in.size(); ++i) {
            lat[i] = in[i].Y;
            lon[i] = in[i].X;
        }
    }
};

// Work copies of plane input points less the false easting and northing.
struct Offsets {
    // The false easting and northing are removed here once; the inverse routines must not subtract
    // them again.
    DoubleArray x, y;
    Offsets(const PointArray& in, double FE, double FN)
        : x(in.size())
        , y(in.size())
    {
        for (std::size_t i = 0; i < in.size(); ++i) {
            y[i] = in[i].Y - FN;
            x[i] = in[i].X - FE;
        }
    }
};

} // namespace

// ---- Transverse Mercator and UTM ------------------------------------------

void TransverseMercatorEllipsoidForward(const CMapProjectionSetting&, const CMapProjectionSetting& dst,
                                        const PointArray& in, PointArray& out)
{
    const std::size_t n = in.size();
    const LonLat w(in);
    const DoubleArray &lat = w.lat, &lon = w.lon;
    DoubleArray M(n);
    const TmParams p(dst);
    const double lam0 = p.lam0, phi0 = p.phi0, k0 = p.k0, FE = p.FE, FN = p.FN;
    const Spheroid sp(dst);
    const double a = sp.a, e2 = sp.e2, ep2 = sp.ep2;
    const double M0 = meridianArc(phi0, a, e2);
    // Meridian distances of the latitudes as given, before the limits.
    MeridianArc(lat, M, a, e2);
    const double latLimit = 90.0 * DegToRad, lonLimit = 75.0 * DegToRad;
    for (std::size_t i = 0; i < n; ++i) {
        double phi = lat[i], lam = lon[i];
        clamp(phi, -latLimit, latLimit);
        clamp(lam, lam0 - lonLimit, lam0 + lonLimit);
        // The tangent in the series has no usable value at a pole, and all meridians meet there,
        // so the easting is just FE and the northing comes from the meridian distance alone.
        // Latitudes beyond a pole arrive here as well, moved by the limit above.
        if (phi == Pi / 2.0 || phi == -Pi / 2.0) {
            put(out, i, FE, (M[i] - M0) * k0 + FN);
            continue;
        }
        const double sinp = sin(phi), cosp = cos(phi), tanp = tan(phi);
        const double N = fp::div(a, fp::sqrt(1.0 - e2 * (sinp * sinp)));
        const double T = tanp * tanp;
        const double C = ep2 * (cosp * cosp);
        // The series run in powers of A, the longitude difference shortened by the cosine of the
        // latitude: 2 degrees at latitude 60 give about 0.01745. On the central meridian A is 0,
        // which leaves x = FE and y = (M - M0) * k0 + FN.
        const double A = (lam - lam0) * cosp;
        const double x = (A + (std::pow(A, 3) / 6.0) * (1.0 - T + C)
                          + (std::pow(A, 5) / 120.0) * (5.0 - 18.0 * T + T * T + 72.0 * C - 58.0 * ep2))
                * (k0 * N) + FE;
        const double y = ((M[i] - M0)
                          + N * tanp
                              * (A * A / 2.0 + (std::pow(A, 4) / 24.0) * (5.0 - T + 9.0 * C + 4.0 * C * C)
                                 + (std::pow(A, 6) / 720.0) * (61.0 - 58.0 * T + T * T + 600.0 * C - 330.0 * ep2)))
                * k0 + FN;
        put(out, i, x, y);
    }
}

void TransverseMercatorEllipsoidInverse(const CMapProjectionSetting& src, const CMapProjectionSetting&,
                                        const PointArray& in, PointArray& out)
{
    const TmParams p(src);
    const double lam0 = p.lam0, phi0 = p.phi0, k0 = p.k0;
    const std::size_t n = in.size();
    const Offsets w(in, p.FE, p.FN);
    const DoubleArray &xs = w.x, &ys = w.y;
    const Spheroid sp(src);
    const double a = sp.a, e2 = sp.e2, ep2 = sp.ep2;
    const double r = fp::pow(1.0 - e2, 0.5);
    // e1 is the small quantity in which the footpoint latitude series is expanded; J1 to J4 are
    // the coefficients of sin 2µ, sin 4µ, sin 6µ and sin 8µ.
    const double e1 = fp::div(1.0 - r, r + 1.0);
    const double J1 = 3.0 * e1 / 2.0 - 27.0 * std::pow(e1, 3) / 32.0;
    const double J2 = 21.0 * e1 * e1 / 16.0 - 55.0 * std::pow(e1, 4) / 32.0;
    const double J3 = 151.0 * std::pow(e1, 3) / 96.0;
    const double J4 = 1097.0 * std::pow(e1, 4) / 512.0;
    // Folds the four sines into sin 2µ times a cubic in cos 2µ, which the loop evaluates from the
    // inside out. J3 and J4 each enter two of the Q values, so a change to one J has to reach
    // both.
    const double Q1 = J1 - J3, Q2 = 2.0 * J2 - 4.0 * J4, Q3 = 4.0 * J3, Q4 = 8.0 * J4;
    // The bracket is the same as A0 in MeridianArc. Dividing an arc by G gives the angle whose
    // sine series yields the latitude, so the two expressions have to stay equal for the inverse
    // to undo the forward routine.
    const double G = a * (1.0 - e2 / 4.0 - 3.0 * std::pow(e2, 2) / 64.0 - 5.0 * std::pow(e2, 3) / 256.0);
    const double M0 = meridianArc(phi0, a, e2);
    for (std::size_t i = 0; i < n; ++i) {
        const double M = fp::div(ys[i], k0) + M0;
        const double mu = fp::div(M, G);
        const double s2 = sin(2.0 * mu), c2 = cos(2.0 * mu);
        // The footpoint latitude, that is, the latitude on the central meridian with the same
        // northing as the point. The terms in D below correct it for the distance from that
        // meridian; with an easting offset of 0, D is 0 and phi1 is the answer.
        const double phi1 = mu + s2 * (Q1 + c2 * (Q2 + c2 * (Q3 + c2 * Q4)));
        const double sinp = sin(phi1), cosp = cos(phi1), tanp = tan(phi1);
        const double C1 = ep2 * (cosp * cosp);
        const double T1 = tanp * tanp;
        // Inside the loop this w hides the Offsets object of the same name; xs and ys still refer
        // to the outer one.
        const double w = 1.0 - e2 * (sinp * sinp);
        const double N1 = fp::div(a, fp::pow(w, 0.5));
        const double R1 = fp::div(a * (1.0 - e2), fp::pow(w, 1.5));
        const double D = fp::div(xs[i], k0 * N1);
        // In this routine y holds the latitude and x the longitude, both in radians.
        const double y = phi1
            - fp::div(N1 * tanp, R1)
                * (D * D / 2.0 - (std::pow(D, 4) / 24.0) * (5.0 + 3.0 * T1 + 10.0 * C1 - 4.0 * C1 * C1 - 9.0 * ep2)
                   + (std::pow(D, 6) / 720.0)
                       * (61.0 + 90.0 * T1 + 298.0 * C1 + 45.0 * T1 * T1 - 252.0 * ep2 - 3.0 * C1 * C1));
        const double x = fp::div(D - (std::pow(D, 3) / 6.0) * (1.0 + 2.0 * T1 + C1)
                                     + (std::pow(D, 5) / 120.0)
                                         * (5.0 - 2.0 * C1 + 28.0 * T1 - 3.0 * C1 * C1 + 8.0 * ep2 + 24.0 * T1 * T1),
                                 cosp)
            + lam0;
        put(out, i, x, y);
    }
}

void TransverseMercatorSphereForward(const CMapProjectionSetting&, const CMapProjectionSetting& dst,
                                     const PointArray& in, PointArray& out)
{
    const std::size_t n = in.size();
    const LonLat w(in);
    const DoubleArray &lat = w.lat, &lon = w.lon;
    const TmParams p(dst);
    const double lam0 = p.lam0, phi0 = p.phi0, k0 = p.k0, FE = p.FE, FN = p.FN;
    const double R = SphereRadius;
    // These limits keep the formulas finite. With the longitude difference at most 80 degrees, B
    // stays within about ±0.985, so the logarithm's argument is positive, and the cosine dividing
    // tan(phi) stays at 0.17 or more, so the arctangent gives the right quadrant.
    const double latLimit = 85.0 * DegToRad, lonLimit = 80.0 * DegToRad;
    for (std::size_t i = 0; i < n; ++i) {
        double phi = lat[i], lam = lon[i];
        clamp(phi, -latLimit, latLimit);
        clamp(lam, lam0 - lonLimit, lam0 + lonLimit);
        const double B = cos(phi) * sin(lam - lam0);
        // Half the logarithm of (1 + B) / (1 - B) is the inverse hyperbolic tangent of B. On the
        // equator, 30 degrees from the central meridian, B is 0.5 and the easting offset is 0.5493
        // * R * k0.
        const double x = (R * 0.5 * k0) * fp::log(fp::div(1.0 + B, 1.0 - B)) + FE;
        const double y = (atan(fp::div(tan(phi), cos(lam - lam0))) - phi0) * (k0 * R) + FN;
        put(out, i, x, y);
    }
}

void TransverseMercatorSphereInverse(const CMapProjectionSetting& src, const CMapProjectionSetting&,
                                     const PointArray& in, PointArray& out)
{
    const TmParams p(src);
    const double lam0 = p.lam0, phi0 = p.phi0, k0 = p.k0;
    const std::size_t n = in.size();
    const Offsets w(in, p.FE, p.FN);
    const DoubleArray &xs = w.x, &ys = w.y;
    const double R = SphereRadius;
    for (std::size_t i = 0; i < n; ++i) {
        const double D = fp::div(ys[i], k0 * R) + phi0;
        const double x = fp::div(xs[i], k0 * R);
        const double ep = fp::exp(x), em = fp::exp(-x);
        const double sinhx = (ep - em) / 2.0, coshx = (ep + em) / 2.0;
        const double s = fp::div(sin(D), coshx);
        // The arcsine of s written as an arctangent; the same form is used in the stereographic
        // inverses.
        const double lat = atan(fp::div(s, fp::sqrt(1.0 - s * s)));
        const double lon = atan(fp::div(sinhx, cos(D))) + lam0;
        put(out, i, lon, lat);
    }
}

// ---- Stereographic on the ellipsoid ---------------------------------------

namespace {

// Longitude from the polar aspects' plane offsets; u is the northing offset
// as seen from the pole (−dy in the north, dy in the south).
double polarLongitude(double dx, double u)
{
    // The arctangent covers only a half-turn, so points with u below 0 are shifted by π towards
    // the side of dx. For dx = 1, u = -1 it gives -45 + 180 = 135 degrees; for dx = -1, u = -1 it
    // gives 45 - 180 = -135. A dx of 0 takes this first branch and yields -π.
    if (dx <= 0.0 && u < 0.0) return atan(dx / u) - Pi;
    if (dx >= 0.0 && u < 0.0) return atan(dx / u) + Pi;
    // Has to come before the last division. The pole itself, with both offsets 0, also ends here
    // and gets +π/2, one of the many longitudes that describe it.
    if (u == 0.0) return dx >= 0.0 ? Pi / 2.0 : -Pi / 2.0;
    return atan(dx / u);
}

// Longitude offset of the oblique stereographic inverses, the arctangent of
// num / den. The forward routines put every longitude beyond a quarter-turn
// from the origin on the meridian a quarter-turn away, where den is zero up
// to rounding; the side of such a point comes from its easting offset (num
// has the sign of dx), not from the sign that rounding left in den.
double obliqueLongitude(double num, double den)
{
    // The tolerance is relative to num because both arguments grow with the distance from the
    // origin: with num = 1000, a den up to 1e-9 counts as zero. A num of 0 is left to the division
    // below, so a point straight north or south of the origin keeps a longitude offset of 0.
    if (num != 0.0 && std::abs(den) <= 1e-12 * std::abs(num)) return num < 0.0 ? -Pi / 2.0 : Pi / 2.0;
    return atan(fp::div(num, den));
}

} // namespace

void StereographicEllipsoidForward(const CMapProjectionSetting&, const CMapProjectionSetting& dst,
                                   const PointArray& in, PointArray& out)
{
    const std::size_t n = in.size();
    const LonLat w(in);
    const DoubleArray &lat = w.lat, &lon = w.lon;
    DoubleArray chi(n);
    const double lam0 = param(dst, 1) * DegToRad, phi0 = param(dst, 2) * DegToRad, k0 = scaleFactor(dst);
    const double FE = param(dst, 4), FN = param(dst, 5);
    const Spheroid sp(dst);
    const double a = sp.a, e2 = sp.e2, e = sp.e;
    const double chi0 = conformal(phi0, e2);
    ConformalLatitude(lat, chi, e2);
    const double m0 = fp::div(cos(phi0), fp::pow(1.0 - e2 * (sin(phi0) * sin(phi0)), 0.5));
    // A constant of the spheroid used only by the polar aspects; it becomes 1 when e is 0. The
    // inverse computes the same expression and must match it.
    const double K = fp::pow(fp::pow(1.0 - e, 1.0 - e) * fp::pow(1.0 + e, 1.0 + e), 0.5);
    const double lamMin = lam0 - 90.0 * DegToRad, lamMax = 90.0 * DegToRad + lam0;

    auto polarRho = [&](double phi) {
        const double s = sin(phi);
        // t is 0 at the north pole and 1 at the equator and grows without bound towards the south
        // pole. That is why the polar branches hold latitudes of the other hemisphere at the
        // equator.
        const double t = fp::sqrt(fp::pow(fp::div(s * e + 1.0, 1.0 - s * e), e) * fp::div(1.0 - s, s + 1.0));
        return fp::div(2.0 * a * k0 * t, K);
    };

    // The aspect is chosen by exact comparison, so an origin that is merely close to the equator
    // or a pole uses the oblique formulas in the last branch. On the equator chi0 is 0 and m0 is
    // 1, and the oblique formulas reduce to the ones here.
    if (phi0 == 0.0) {
        for (std::size_t i = 0; i < n; ++i) {
            double lam = lon[i];
            if (lam < lamMin) lam = lamMin;
            if (lam > lamMax) lam = lamMax;
            const double dl = lam - lam0, c = chi[i];
            // For latitudes within ±90 degrees, the longitude limit keeps the product of cosines
            // from going negative beyond rounding, so the divisor stays at about 1 or more.
            const double A = fp::div(2.0 * a * k0, cos(dl) * cos(c) + 1.0);
            put(out, i, cos(c) * A * sin(dl) + FE, sin(c) * A + FN);
        }
    } else if (phi0 == Pi / 2.0) {
        for (std::size_t i = 0; i < n; ++i) {
            double phi = lat[i];
            if (phi < 0.0) phi = 0.0;
            const double rho = polarRho(phi), dl = lon[i] - lam0;
            // Polar aspects accept the full circle of longitudes. On the meridian lam0 a point
            // lies below the north pole (FN - rho), while in the southern branch it lies above the
            // pole.
            put(out, i, sin(dl) * rho + FE, FN - rho * cos(dl));
        }
    } else if (phi0 == Pi / (-2.0)) {
        for (std::size_t i = 0; i < n; ++i) {
            double phi = lat[i];
            if (phi > 0.0) phi = 0.0;
            // The southern aspect is the northern one mirrored: polarRho expects the distance to
            // grow away from the north pole, so the latitude changes sign first.
            phi = -phi;
            const double rho = polarRho(phi), dl = lon[i] - lam0;
            put(out, i, sin(dl) * rho + FE, rho * cos(dl) + FN);
        }
    } else {
        const double sc0 = sin(chi0), cc0 = cos(chi0);
        for (std::size_t i = 0; i < n; ++i) {
            double lam = lon[i];
            if (lam < lamMin) lam = lamMin;
            if (lam > lamMax) lam = lamMax;
            const double dl = lam - lam0, c = chi[i];
            // A carries m0 and cc0 so that the scale at the origin is k0 on the spheroid. The sum
            // in brackets is 1 plus the cosine of the angular distance from the origin on the
            // conformal sphere.
            const double A = fp::div(2.0 * a * k0 * m0, (cos(dl) * cos(c) * cc0 + sin(c) * sc0 + 1.0) * cc0);
            put(out, i, cos(c) * A * sin(dl) + FE, (sin(c) * cc0 - cos(dl) * cos(c) * sc0) * A + FN);
        }
    }
}

void StereographicEllipsoidInverse(const CMapProjectionSetting& src, const CMapProjectionSetting&,
                                   const PointArray& in, PointArray& out)
{
    const std::size_t n = in.size();
    const double lam0 = param(src, 1) * DegToRad, phi0 = param(src, 2) * DegToRad, k0 = scaleFactor(src);
    const Offsets w(in, param(src, 4), param(src, 5));
    const DoubleArray &dxs = w.x, &dys = w.y;
    const Spheroid sp(src);
    const double a = sp.a, e2 = sp.e2, e = sp.e;
    DoubleArray chi(n), phi(n);
    const bool north = phi0 == Pi / 2.0, south = phi0 == -Pi / 2.0;
    if (north || south) {
        const double K = fp::pow(fp::pow(1.0 - e, 1.0 - e) * fp::pow(1.0 + e, 1.0 + e), 0.5);
        for (std::size_t i = 0; i < n; ++i) {
            const double dx = dxs[i], dy = dys[i];
            const double rho = fp::sqrt(dx * dx + dy * dy);
            const double t = fp::div(K * rho, 2.0 * a * k0);
            // Undoes polarRho up to the conformal latitude. When K * rho equals 2 * a * k0, t is 1
            // and chi is 90 - 2 * 45 = 0, the equator. In the southern aspect this is the mirrored
            // latitude, and its sign is restored in the last loop.
            chi[i] = Pi / 2.0 - 2.0 * atan(t);
            double lam = lam0 + polarLongitude(dx, north ? -dy : dy);
            if (south) {
                if (lam > Pi)
                    lam -= 2.0 * Pi;
                else if (lam < -Pi)
                    lam += 2.0 * Pi;
            }
            // Only the longitude is stored here, and the latitudes follow in a separate pass. This
            // check is also what keeps that last, unchecked loop within the output.
            if (i >= out.size()) vb::raise(vb::err::SubscriptOutOfRange);
            out[i].X = fp::chk(lam);
        }
    } else {
        const double chi0 = conformal(phi0, e2);
        const double m0 = fp::div(cos(phi0), fp::pow(1.0 - e2 * (sin(phi0) * sin(phi0)), 0.5));
        const double sc0 = sin(chi0), cc0 = cos(chi0);
        for (std::size_t i = 0; i < n; ++i) {
            const double dx = dxs[i], dy = dys[i];
            const double rho = fp::pow(dx * dx + dy * dy, 0.5);
            double lam;
            // The origin is handled separately because the formulas below divide by rho.
            if (rho == 0.0) {
                chi[i] = chi0;
                lam = lam0;
            } else {
                // c is the angular distance from the origin on the conformal sphere, and s below
                // is the sine of the conformal latitude.
                const double c = 2.0 * atan(fp::div(cc0 * rho, 2.0 * a * k0 * m0));
                const double s = cos(c) * sc0 + fp::div(sin(c) * dy * cc0, rho);
                chi[i] = atan(fp::div(s, fp::sqrt(1.0 - s * s)));
                lam = obliqueLongitude(sin(c) * dx, cc0 * rho * cos(c) - sc0 * dy * sin(c)) + lam0;
            }
            if (i >= out.size()) vb::raise(vb::err::SubscriptOutOfRange);
            out[i].X = fp::chk(lam);
        }
    }
    // Needs each chi to be set by the loops above, since the array starts uninitialised. The
    // conversion to geodetic latitude is done once for the whole array, whichever aspect was used.
    LatitudeFromConformal(chi, phi, e2);
    for (std::size_t i = 0; i < n; ++i) out[i].Y = south ? -phi[i] : phi[i];
}

// ---- Stereographic on the sphere ------------------------------------------

namespace {

double sphereStereoLam0(const CMapProjectionSetting& s)
{
    double lam0 = param(s, 1) * DegToRad;
    // The RDNAP routines multiply longitudes by ConformalSphereN before projecting, so the central
    // meridian needs the same factor. The difference used in the formulas is then ConformalSphereN
    // * (lam - lam0).
    if (projectionId(s) == QLatin1String("RDNAP")) lam0 *= ConformalSphereN;
    return lam0;
}

// Below this the oblique denominator is taken as zero: only the antipode of
// the origin has no image.
constexpr double kAntipodeEpsilon = 1e-12;

} // namespace

void StereographicSphereForward(const CMapProjectionSetting&, const CMapProjectionSetting& dst,
                                const PointArray& in, PointArray& out)
{
    const double lam0 = sphereStereoLam0(dst), phi0 = param(dst, 2) * DegToRad, k0 = scaleFactor(dst);
    const double FE = param(dst, 4), FN = param(dst, 5);
    const double R = SphereRadius;
    const std::size_t n = in.size();
    // The copy is essential here: RDNAPForward passes the same vector as input and output.
    const LonLat w(in);
    const DoubleArray &lat = w.lat, &lon = w.lon;
    const double lamMin = lam0 - 90.0 * DegToRad, lamMax = lam0 + 90.0 * DegToRad;
    if (phi0 == Pi / 2.0) {
        for (std::size_t i = 0; i < n; ++i) {
            double phi = lat[i];
            if (phi < 0.0) phi = 0.0;
            // rho is 0 at the pole and 2 * R * k0 at the equator, its largest value since southern
            // latitudes are held there.
            const double rho = 2.0 * R * k0 * tan(Pi / 4.0 - phi / 2.0), dl = lon[i] - lam0;
            put(out, i, FE + rho * sin(dl), FN - rho * cos(dl));
        }
    } else if (phi0 == Pi / (-2.0)) {
        for (std::size_t i = 0; i < n; ++i) {
            double phi = lat[i];
            if (phi > 0.0) phi = 0.0;
            const double rho = 2.0 * R * k0 * tan(Pi / 4.0 + phi / 2.0), dl = lon[i] - lam0;
            put(out, i, FE + rho * sin(dl), FN + rho * cos(dl));
        }
    } else if (phi0 == 0.0) {
        for (std::size_t i = 0; i < n; ++i) {
            const double phi = lat[i];
            double lam = lon[i];
            clamp(lam, lamMin, lamMax);
            const double dl = lam - lam0;
            const double k = fp::div(2.0 * k0, 1.0 + cos(phi) * cos(dl));
            put(out, i, FE + R * k * cos(phi) * sin(dl), FN + R * k * sin(phi));
        }
    } else {
        const double s0 = sin(phi0), c0 = cos(phi0);
        for (std::size_t i = 0; i < n; ++i) {
            const double phi = lat[i];
            double lam = lon[i];
            clamp(lam, lamMin, lamMax);
            const double dl = lam - lam0;
            const double sp = sin(phi), cp = cos(phi), sd = sin(dl), cd = cos(dl);
            // One plus the cosine of the angular distance from the origin: 2 at the origin, 1 a
            // quarter-turn away and 0 at the antipode.
            const double denom = 1.0 + s0 * sp + c0 * cp * cd;
            if (denom <= kAntipodeEpsilon) {
                // The point gets the no-value mark in both coordinates and the loop goes on, so
                // one such point does not stop the rest of the array.
                put(out, i, NoValueCoordinate, NoValueCoordinate);
                continue;
            }
            const double k = 2.0 * k0 / denom;
            put(out, i, FE + R * k * cp * sd, FN + R * k * (c0 * sp - s0 * cp * cd));
        }
    }
}

void StereographicSphereInverse(const CMapProjectionSetting& src, const CMapProjectionSetting&,
                                const PointArray& in, PointArray& out)
{
    const double lam0 = sphereStereoLam0(src), phi0 = param(src, 2) * DegToRad, k0 = scaleFactor(src);
    const double FE = param(src, 4), FN = param(src, 5);
    const double R = SphereRadius;
    const std::size_t n = in.size();
    const Offsets w(in, FE, FN);
    const DoubleArray &dxs = w.x, &dys = w.y;
    const double s0 = sin(phi0), c0 = cos(phi0);
    const double halfPi = 4.0 * atan(1.0) / 2.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = dxs[i], dy = dys[i];
        const double rho = fp::sqrt(dx * dx + dy * dy);
        // With rho 0 the point is the origin, and the division by rho in the sine below would
        // fail.
        if (rho == 0.0) {
            put(out, i, lam0, phi0);
            continue;
        }
        const double c = 2.0 * atan(fp::div(rho, 2.0 * R * k0));
        const double s = cos(c) * s0 + fp::div(dy * sin(c) * c0, rho);
        const double phi = atan(fp::div(s, fp::sqrt(1.0 - s * s)));
        double lam;
        // The polar aspects take the quadrant from both offsets, since their
        // forward routine does not limit the longitude.
        if (phi0 == halfPi)
            lam = lam0 + std::atan2(dx, -dy);
        else if (phi0 == -halfPi)
            lam = lam0 + std::atan2(dx, dy);
        else
            lam = lam0 + obliqueLongitude(dx * sin(c), rho * c0 * cos(c) - dy * s0 * sin(c));
        put(out, i, lam, phi);
    }
}

// ---- RD --------------------------------------------------------------------

void RDNAPForward(const CMapProjectionSetting& src, const CMapProjectionSetting& dst, const PointArray& in,
                  PointArray& out)
{
    const double e = Spheroid(dst).e;
    const double n = ConformalSphereN, m = ConformalSphereM;
    const std::size_t count = in.size();
    for (std::size_t i = 0; i < count; ++i) {
        const double phi = in[i].Y, lam = in[i].X;
        const double s = sin(phi);
        // The isometric latitude on the ellipsoid: the spherical value less a correction for e. At
        // the equator s is 0, so q is 0 and w is just m.
        const double q = 0.5 * fp::log(fp::div(1.0 + s, 1.0 - s)) - (e / 2.0) * fp::log(fp::div(1.0 + e * s, 1.0 - e * s));
        const double w = n * q + m;
        // Stores a longitude and latitude on the sphere, not plane coordinates yet; the
        // stereographic step then overwrites them. Both inputs were read above, so this also works
        // when in and out are one vector.
        put(out, i, n * lam, 2.0 * atan(fp::exp(w)) - Pi / 2.0);
    }
    StereographicSphereForward(src, dst, out, out);
}

void RDNAPInverse(const CMapProjectionSetting& src, const CMapProjectionSetting& dst, const PointArray& in,
                  PointArray& out)
{
    // Has to run first: it fills out with the sphere's longitude and latitude, which the loop
    // below converts in place to the ellipsoid.
    StereographicSphereInverse(src, dst, in, out);
    const double e = Spheroid(src).e;
    const double n = ConformalSphereN, m = ConformalSphereM;
    const std::size_t count = in.size();
    for (std::size_t i = 0; i < count; ++i) {
        const double Phi = out[i].Y;
        const double q = (fp::log(tan(Phi / 2.0 + Pi / 4.0)) - m) / n;
        double phi = 2.0 * atan(fp::exp(q)) - Pi / 2.0;
        // The latitude appears on both sides of the equation, so it is refined from the spherical
        // value. Each pass shrinks the error by a factor of about e2 or better; with e2 near
        // 0.0067, four passes leave about 2e-9 of the starting error.
        for (int k = 0; k < 4; ++k) {
            const double es = e * sin(phi);
            phi = 2.0 * atan(fp::exp(q + (e / 2.0) * fp::log(fp::div(1.0 + es, 1.0 - es)))) - Pi / 2.0;
        }
        put(out, i, out[i].X / n, phi);
    }
}

// ---- Linear ---------------------------------------------------------------

void LinearTransform(const CMapProjectionSetting&, const CMapProjectionSetting& dst, const PointArray& in,
                     PointArray& out)
{
    // Parameters 1 to 3 form the row for X and 4 to 6 the row for Y, each with its offset first.
    // With Xo = 10, Cxx = 2 and Cxy = 1, the point (3, 4) gets X = 10 + 6 + 4 = 20.
    const double Xo = param(dst, 1), Cxx = param(dst, 2), Cxy = param(dst, 3);
    const double Yo = param(dst, 4), Cyx = param(dst, 5), Cyy = param(dst, 6);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double X = in[i].X, Y = in[i].Y;
        put(out, i, (Cxx * X + Xo) + Cxy * Y, (Cyx * X + Yo) + Cyy * Y);
    }
}

// ---- Lambert conformal conic ----------------------------------------------

namespace {

// n is the ratio of the angle on the map to the longitude difference, F the factor in the radius
// of a parallel, and rho0 the radius of the parallel through the origin. F and rho0 take the sign
// of n, so they are negative for a cone towards the south pole.
struct Cone {
    double n = 0, F = 0, rho0 = 0;
};

double lccM(double phi, double e2)
{
    const double s = sin(phi);
    return fp::div(cos(phi), fp::pow(1.0 - e2 * (s * s), 0.5));
}

// Falls from 1 at the equator to 0 at the north pole. sphereT runs the other way and is its
// reciprocal when e is 0, which is why the ellipsoid formulas multiply by the power of t and the
// sphere formulas divide by it.
double lccT(double phi, double e)
{
    const double s = sin(phi);
    return fp::pow(fp::pow(fp::div(1.0 + e * s, 1.0 - e * s), e) * fp::div(1.0 - s, 1.0 + s), 0.5);
}

double sphereT(double phi)
{
    return tan(phi / 2.0 + Pi / 4.0);
}

Cone ellipsoidCone(double phi0, double phi1, double phi2, double a, double e2, double e)
{
    Cone k;
    const double m1 = lccM(phi1, e2), t1 = lccT(phi1, e);
    // Equal parallels would make the quotient below 0 / 0, so its limit, the sine of the parallel,
    // is used: 0.5 for 30 degrees.
    if (phi1 == phi2) {
        k.n = sin(phi1);
    } else {
        const double m2 = lccM(phi2, e2), t2 = lccT(phi2, e);
        k.n = fp::div(fp::log(m1) - fp::log(m2), fp::log(t1) - fp::log(t2));
    }
    // Parallels at equal distances on either side of the equator give n = 0, which has no cone,
    // and this division then raises an error.
    k.F = fp::div(m1, fp::pow(t1, k.n) * k.n);
    const double t0 = lccT(phi0, e);
    k.rho0 = fp::chk(fp::pow(t0, k.n) * (k.F * a));
    return k;
}

Cone sphereCone(double phi0, double phi1, double phi2)
{
    Cone k;
    const double t0 = sphereT(phi0), t1 = sphereT(phi1), t2 = sphereT(phi2);
    if (phi1 == phi2)
        k.n = sin(phi1);
    else
        k.n = fp::div(fp::log(fp::div(cos(phi1), cos(phi2))), fp::log(fp::div(t2, t1)));
    k.F = fp::div(cos(phi1) * fp::pow(t1, k.n), k.n);
    k.rho0 = fp::div(k.F * SphereRadius, fp::pow(t0, k.n));
    return k;
}

struct LccParams {
    double lam0, phi0, phi1, phi2, FE, FN;
};

LccParams lccParams(const CMapProjectionSetting& s)
{
    return {param(s, 1) * DegToRad, param(s, 2) * DegToRad, param(s, 3) * DegToRad,
            param(s, 4) * DegToRad, param(s, 5),            param(s, 6)};
}

void lccForward(const CMapProjectionSetting& dst, const PointArray& in, PointArray& out, bool sphere)
{
    const std::size_t n = in.size();
    const LonLat w(in);
    const DoubleArray &lat = w.lat, &lon = w.lon;
    const LccParams p = lccParams(dst);
    // The seventh parameter, the lowest latitude to project, is read only in the forward
    // direction; the inverses need just the first six.
    const double phiMin = param(dst, 7) * DegToRad;
    double a = SphereRadius, e2 = 0, e = 0;
    Cone k;
    if (sphere) {
        k = sphereCone(p.phi0, p.phi1, p.phi2);
    } else {
        const Spheroid sp(dst);
        a = sp.a;
        e2 = sp.e2;
        e = sp.e;
        k = ellipsoidCone(p.phi0, p.phi1, p.phi2, a, e2, e);
    }
    for (std::size_t i = 0; i < n; ++i) {
        double phi = lat[i], lam = lon[i];
        if (phi < phiMin)
            phi = phiMin;
        else if (phi > MaxProjectedLatitude)
            phi = MaxProjectedLatitude;
        // Latitudes and longitudes outside the limits are moved to the edge, not rejected, so
        // several input points can share one output point.
        clamp(lam, p.lam0 - Pi / 2.0, p.lam0 + Pi / 2.0);
        const double rho = sphere ? fp::div(k.F * SphereRadius, fp::pow(sphereT(phi), k.n))
                                  : fp::pow(lccT(phi, e), k.n) * (k.F * a);
        // With n = 0.5, a point 10 degrees from the central meridian is turned by 5 degrees around
        // the apex. On that meridian theta is 0 and the northing offset is rho0 - rho, which is 0
        // at the origin latitude.
        const double theta = (lam - p.lam0) * k.n;
        put(out, i, sin(theta) * rho + p.FE, (k.rho0 - cos(theta) * rho) + p.FN);
    }
}

} // namespace

void LambertConformalConicEllipsoidForward(const CMapProjectionSetting&, const CMapProjectionSetting& dst,
                                           const PointArray& in, PointArray& out)
{
    lccForward(dst, in, out, false);
}

void LambertConformalConicSphereForward(const CMapProjectionSetting&, const CMapProjectionSetting& dst,
                                        const PointArray& in, PointArray& out)
{
    lccForward(dst, in, out, true);
}

void LambertConformalConicEllipsoidInverse(const CMapProjectionSetting& src, const CMapProjectionSetting&,
                                           const PointArray& in, PointArray& out)
{
    const LccParams p = lccParams(src);
    const std::size_t n = in.size();
    Offsets w(in, p.FE, p.FN);
    DoubleArray &xs = w.x, &ys = w.y;
    const Spheroid sp(src);
    Cone k = ellipsoidCone(p.phi0, p.phi1, p.phi2, sp.a, sp.e2, sp.e);
    const bool negative = k.n < 0.0;
    // A negative n makes F and rho0 negative as well. The origin radius and both offsets change
    // sign together, so dy below stays consistent; flipping only some of them would misplace the
    // point.
    if (negative) {
        k.rho0 = -k.rho0;
        for (std::size_t i = 0; i < n; ++i) {
            xs[i] = -xs[i];
            ys[i] = -ys[i];
        }
    }
    DoubleArray chi(n), phi(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double x = xs[i], dy = k.rho0 - ys[i];
        // Checked before either way of writing X, so the final loop that stores the latitudes
        // needs no check of its own.
        if (i >= out.size()) vb::raise(vb::err::SubscriptOutOfRange);
        if (x == 0.0 && dy == 0.0) {
            // The apex of the cone: the pole on the cone's side.
            chi[i] = negative ? -Pi / 2.0 : Pi / 2.0;
            out[i].X = p.lam0;
            continue;
        }
        const double theta = atan(fp::div(x, dy));
        double rho = fp::pow(fp::pow(x, 2) + fp::pow(dy, 2), 0.5);
        // Gives rho the sign of F, so that rho / (a * F) is positive and can be raised to the
        // power 1 / n.
        if (negative) rho = -rho;
        const double t = fp::pow(fp::div(fp::div(rho, sp.a), k.F), fp::div(1.0, k.n));
        // t equals tan(π/4 - χ/2), so this yields the conformal latitude, not the geodetic one;
        // LatitudeFromConformal completes the step after the loop.
        chi[i] = Pi / 2.0 - 2.0 * atan(t);
        out[i].X = fp::chk(fp::div(theta, k.n) + p.lam0);
    }
    LatitudeFromConformal(chi, phi, sp.e2);
    for (std::size_t i = 0; i < n; ++i) out[i].Y = phi[i];
}

void LambertConformalConicSphereInverse(const CMapProjectionSetting& src, const CMapProjectionSetting&,
                                        const PointArray& in, PointArray& out)
{
    const LccParams p = lccParams(src);
    const std::size_t n = in.size();
    Offsets w(in, p.FE, p.FN);
    DoubleArray &xs = w.x, &ys = w.y;
    Cone k = sphereCone(p.phi0, p.phi1, p.phi2);
    const bool negative = k.n < 0.0;
    if (negative) {
        k.rho0 = -k.rho0;
        for (std::size_t i = 0; i < n; ++i) {
            xs[i] = -xs[i];
            ys[i] = -ys[i];
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double x = xs[i], dy = k.rho0 - ys[i];
        double rho = fp::pow(fp::pow(x, 2) + fp::pow(dy, 2), 0.5);
        if (negative) rho = -rho;
        // The apex has to be caught before the divisions by dy and rho. The test also holds for
        // the -0 that the sign change can leave.
        if (rho == 0.0) {
            put(out, i, p.lam0, negative ? -Pi / 2.0 : Pi / 2.0);
            continue;
        }
        const double theta = atan(fp::div(x, dy));
        // On the sphere the cone equation solves directly for the latitude, with no series
        // afterwards. The quotient is the reverse of the ellipsoid one because sphereT grows
        // towards the north.
        const double phi = 2.0 * atan(fp::pow(fp::div(k.F * SphereRadius, rho), fp::div(1.0, k.n))) - Pi / 2.0;
        put(out, i, fp::div(theta, k.n) + p.lam0, phi);
    }
}

} // namespace ovnproj
