// The projection formulas and the geodetic series against worked values,
// with their limits, aspects and error behaviour.
#include "ProjTestUtil.h"

#include "map/projection/AuxCalcs.h"
#include "map/projection/CalcProjection.h"

#include <cmath>

using namespace projtest;

namespace {

// Calls a routine with one setting as both source and target, so the same helper serves forward
// and inverse routines. The output is sized beforehand because the routines do not grow it: an
// array that is too short raises error 9.
PointArray run(FormulaRoutine f, const CMapProjectionSetting& s, const PointArray& in)
{
    PointArray out(in.size());
    f(s, s, in, out);
    return out;
}

// Takes degrees and returns projected coordinates; deg() makes the radians that the routines work
// in.
TPointDouble fwd1(FormulaRoutine f, const CMapProjectionSetting& s, double lonDeg, double latDeg)
{
    return run(f, s, {deg(lonDeg, latDeg)})[0];
}

// The counterpart of fwd1: projected coordinates in, longitude and latitude in degrees out.
TPointDouble invDeg(FormulaRoutine f, const CMapProjectionSetting& s, double x, double y)
{
    const TPointDouble r = run(f, s, {{x, y}})[0];
    return {r.X * RadToDeg, r.Y * RadToDeg};
}

// The do-while makes the two checks a single statement. The argument p is evaluated twice, so a
// call passed as p runs twice.
#define EXPECT_POINT_NEAR(p, x, y, tol)                                                                                \
    do {                                                                                                               \
        EXPECT_NEAR((p).X, (x), (tol));                                                                                \
        EXPECT_NEAR((p).Y, (y), (tol));                                                                                \
    } while (0)

// The parameters are, in order, central meridian, origin latitude, scale factor, false easting and
// false northing.
std::shared_ptr<CMapProjectionSetting> tmSetting(int32_t spheroid, std::initializer_list<double> params,
                                          int32_t method = mplTransverseMercator)
{
    auto s = projected(method, spheroid);
    setParams(*s, params);
    return s;
}

} // namespace

// ---- series and spheroid quantities -----------------------------------------

TEST(ProjAux, SpheroidQuantitiesAndTheirFaults)
{
    // Compared exactly, since later tests rely on whole-degree angles such as 90 * DegToRad giving
    // the same double as Pi / 2.
    EXPECT_EQ(Pi, 4 * std::atan(1.0));
    EXPECT_EQ(DegToRad, Pi / 180);
    auto s = geographic(mplWGS84);
    double a, f, b, e2, e, ep2;
    GetSpheroidParameters(*s, a, f, b, e2, e, ep2);
    // The expected values follow from b = a(1 - f), e2 = 2f - f * f and ep2 = e2 / (1 - e2), with
    // f = 1 / 298.257223563.
    EXPECT_NEAR(b, 6356752.314245, 1e-6);
    EXPECT_NEAR(e2, 0.00669437999014, 1e-14);
    EXPECT_NEAR(ep2, 0.00673949674227, 1e-14);
    EXPECT_DOUBLE_EQ(e, std::sqrt(e2));

    // The setters of a locked spheroid raise, so the setting is switched to the custom one before
    // its flattening is changed.
    s->setReferenceSpheroid(mplCustom);
    const struct {
        double invF;
        int32_t error;
    } faults[] = {{0, 11}, {1, 11}, {0.4, 5}, {-3, 5}};
    // With f = 1 / invF, 0 divides by zero at once, and 1 gives f = 1 and e2 = 1, so that 1 - e2
    // is a zero divisor; both are error 11. For 0.4, f = 2.5 and e2 = 5 - 6.25 = -1.25, and for
    // -3, e2 is about -0.78; the root of a negative number is error 5.
    for (const auto& c : faults) {
        s->Spheroid()->setInverseFlattening(c.invF);
        EXPECT_EQ(errorOf([&] { GetSpheroidParameters(*s, a, f, b, e2, e, ep2); }), c.error) << c.invF;
    }
}

TEST(ProjAux, MeridianArcConformalSeriesAndRadius)
{
    auto s = geographic(mplWGS84);
    double a, f, b, e2, e, ep2;
    GetSpheroidParameters(*s, a, f, b, e2, e, ep2);
    DoubleArray lat{0, 52 * DegToRad}, m(2);
    EXPECT_TRUE(MeridianArc(lat, m, a, e2));
    // The arc is measured from the equator, so latitude 0 must give exactly 0, with no residue
    // from the series.
    EXPECT_EQ(m[0], 0);
    EXPECT_NEAR(m[1], 5763343.55, 0.01);

    DoubleArray phi{45 * DegToRad}, chi(1), back(1);
    ConformalLatitude(phi, chi, e2);
    // At 45 degrees the conformal latitude is about 0.192 degrees below the geodetic one. The way
    // back is a separate series, so the round trip has a tolerance and not an exact match.
    EXPECT_NEAR(chi[0] * RadToDeg, 44.8076840561, 1e-8);
    LatitudeFromConformal(chi, back, e2);
    EXPECT_NEAR(back[0] * RadToDeg, 45, 1e-10);
    ConformalLatitude(phi, phi, e2); // the same array in and out
    // Exact equality shows that working in place changes nothing: each element has to be read
    // before its result is written over it.
    EXPECT_EQ(phi[0], chi[0]);

    DoubleArray n(1);
    PrimeVerticalRadius(n, a, e2, DoubleArray{0.0});
    // The radius is a / sqrt(1 - e2 * sin(lat)^2), which is a at the equator. The last check uses
    // e2 = 2 at the pole, where the root would be of 1 - 2 = -1, hence error 5.
    EXPECT_DOUBLE_EQ(n[0], a);
    DoubleArray shortArr;
    EXPECT_EQ(errorOf([&] { MeridianArc(lat, shortArr, a, e2); }), 9);
    EXPECT_EQ(errorOf([&] { PrimeVerticalRadius(n, a, 2.0, DoubleArray{Pi / 2}); }), 5);
}

TEST(ProjAux, DegreesMinutesSecondsBothWays)
{
    // The packed form is D.MMSS: 52.3015 is 52 degrees 30 minutes 15 seconds. A negative value is
    // split at the next lower whole degree, with the minutes counted upwards from there: -52.7 is
    // -53 + 0.30, so -53 degrees plus 30 minutes, or -52.5, and -0.55 is -1 + 0.45, or -0.25.
    const struct {
        double dms, degrees;
    } read[] = {{52.3, 52.5}, {52.3015, 52.5 + 15.0 / 3600}, {-52.7, -52.5}, {-0.55, -0.25}, {10.15, 10.25}, {0, 0}};
    for (const auto& c : read) {
        PointArray p{{c.dms, c.dms}};
        EXPECT_TRUE(DmsToRadians(p));
        EXPECT_NEAR(p[0].X * RadToDeg, c.degrees, 1e-12) << c.dms;
        EXPECT_NEAR(p[0].Y * RadToDeg, c.degrees, 1e-12) << c.dms;
    }
    // Writing uses the same rule for negatives: -0.25 is -1 degree plus 45 minutes and becomes -1
    // + 0.45 = -0.55. The last row is 5 degrees 23 minutes 15.5 seconds, which shows that
    // fractions of a second follow in the later decimals.
    const struct {
        double degrees, dms;
    } write[] = {{52.5, 52.3}, {10.25, 10.15}, {-0.25, -0.55}, {5.3876388889, 5.2315500000}};
    for (const auto& c : write) {
        PointArray p{{c.degrees * DegToRad, c.degrees * DegToRad}};
        EXPECT_TRUE(RadiansToDms(p));
        EXPECT_NEAR(p[0].X, c.dms, 1e-9) << c.degrees;
    }
    // Every value written reads back to its own angle, negative ones included.
    for (double d = -179.9; d < 180; d += 7.3371) {
        // Each angle is paired with its negative, so both signs pass through both coordinates.
        PointArray p{{d * DegToRad, -d * DegToRad}};
        RadiansToDms(p);
        DmsToRadians(p);
        EXPECT_NEAR(p[0].X * RadToDeg, d, 1e-9);
        EXPECT_NEAR(p[0].Y * RadToDeg, -d, 1e-9);
    }
}

TEST(ProjAux, LengthAndAngleUnits)
{
    // Lengths give metres per unit. Angle units and numbers that are no known unit, such as 42 and
    // -1, give 1 and so leave a value unscaled.
    const struct {
        int32_t unit;
        double factor;
    } factors[] = {{mplMeter, 1},       {mplKilometer, 1000}, {mplMile, 1609.344},      {mplInch, 0.0254},
                   {mplFeet, 0.3048},   {mplYard, 0.9144},    {mplNauticalMile, 1852}, {mplDegree, 1},
                   {mplDigitalDegree, 1}, {mplRadian, 1},     {42, 1},                 {-1, 1}};
    for (const auto& c : factors) EXPECT_EQ(UnitFactor(c.unit), c.factor) << c.unit;

    auto km = projected(mplUTM, mplWGS84, mplKilometer);
    PointArray p{{12.5, -3}};
    // The result tells whether the points were scaled: true for kilometres, where 12.5 becomes
    // 12500 and back, and false for metres, where the array is left alone.
    EXPECT_TRUE(ToMetres(*km, p));
    EXPECT_EQ(p[0].X, 12500);
    EXPECT_TRUE(FromMetres(*km, p));
    EXPECT_EQ(p[0].X, 12.5);
    auto m = projected(mplUTM, mplWGS84, mplMeter);
    EXPECT_FALSE(ToMetres(*m, p));
    EXPECT_FALSE(FromMetres(*m, p));
    EXPECT_EQ(p[0].X, 12.5);

    auto rad = geographic(mplWGS84, mplRadian);
    PointArray q{{1.5, 0.5}};
    // Unlike ToMetres, this returns true even when the values are already radians and stay as they
    // are.
    EXPECT_TRUE(ToRadians(*rad, q));
    EXPECT_EQ(q[0].X, 1.5);
}

// ---- transverse Mercator and UTM ---------------------------------------------

TEST(ProjTransverseMercator, WorkedExampleUtmAndRoundTrips)
{
    auto clarke = tmSetting(mplClarke1866, {-75, 0, 0.9996, 0, 0});
    // The point lies 1.5 degrees east of the central meridian. With no false easting, X is the
    // plain distance from that meridian.
    const TPointDouble p = fwd1(TransverseMercatorEllipsoidForward, *clarke, -73.5, 40.5);
    EXPECT_POINT_NEAR(p, 127106.4674, 4484124.4346, 1e-3);
    const TPointDouble back = invDeg(TransverseMercatorEllipsoidInverse, *clarke, p.X, p.Y);
    EXPECT_POINT_NEAR(back, -73.5, 40.5, 1e-9);

    auto utm = projected(mplUTM, mplWGS84);
    // The default zone 31 gives the meridian 31 * 6 - 183 = 3, the same as the transverse Mercator
    // default. The results are compared exactly, so both identifiers must reach the same numbers
    // through the same formulas.
    auto tmDefaults = projected(mplTransverseMercator, mplWGS84);
    const TPointDouble u = fwd1(TransverseMercatorEllipsoidForward, *utm, 5, 52);
    EXPECT_POINT_NEAR(u, 637294.3659, 5762926.8134, 1e-3);
    const TPointDouble t = fwd1(TransverseMercatorEllipsoidForward, *tmDefaults, 5, 52);
    EXPECT_EQ(t.X, u.X);
    EXPECT_EQ(t.Y, u.Y);
    EXPECT_POINT_NEAR(invDeg(TransverseMercatorEllipsoidInverse, *utm, u.X, u.Y), 5, 52, 5e-9);

    // The origin maps to the false origin exactly and back to the meridian exactly.
    auto shifted = tmSetting(mplWGS84, {3, 0, 0.9996, 500000, 100});
    const TPointDouble o = fwd1(TransverseMercatorEllipsoidForward, *shifted, 3, 0);
    EXPECT_EQ(o.X, 500000);
    EXPECT_EQ(o.Y, 100);
    EXPECT_EQ(run(TransverseMercatorEllipsoidInverse, *shifted, {{500000, 100}})[0].X, 3 * DegToRad);

    // The series drift away from the central meridian.
    const struct {
        // Two degrees out, the forward and inverse series still cancel to a millimetre; ten
        // degrees out, up to two metres are allowed.
        double dlon, tolMetres;
    } drift[] = {{2, 1e-3}, {10, 2.0}};
    for (const auto& c : drift) {
        const TPointDouble f = fwd1(TransverseMercatorEllipsoidForward, *tmDefaults, 3 + c.dlon, 52);
        const TPointDouble b = invDeg(TransverseMercatorEllipsoidInverse, *tmDefaults, f.X, f.Y);
        // The angular errors are turned into metres on the ground. Longitude also needs the cosine
        // of the latitude, because a degree of longitude shrinks towards the pole.
        EXPECT_NEAR((b.Y - 52) * DegToRad * 6378137, 0, c.tolMetres) << c.dlon;
        EXPECT_NEAR((b.X - 3 - c.dlon) * DegToRad * 6378137 * std::cos(52 * DegToRad), 0, c.tolMetres) << c.dlon;
    }
}

TEST(ProjTransverseMercator, PolesLimitsAndZoneRule)
{
    auto s = projected(mplTransverseMercator, mplWGS84);
    // The meridians meet at the pole, so a point 37 degrees off the central meridian still has
    // exactly the false easting. Y is the quarter meridian, about 10001965.73 m, times 0.9996.
    const TPointDouble pole = fwd1(TransverseMercatorEllipsoidForward, *s, 40, 90);
    EXPECT_EQ(pole.X, 500000);
    EXPECT_NEAR(pole.Y, 9997964.9432, 1e-3);
    // A latitude beyond the pole is not cut back to 90: X stays on the meridian while Y goes on
    // growing.
    const TPointDouble beyond = fwd1(TransverseMercatorEllipsoidForward, *s, 40, 95);
    EXPECT_EQ(beyond.X, 500000);
    EXPECT_GT(beyond.Y, pole.Y);
    EXPECT_EQ(90 * DegToRad, Pi / 2);

    // The central meridian is 3, so longitude 78 is 75 degrees out, the limit of the ellipsoid
    // formulas. Longitude 103 is 100 out and is held at 75. Longitude 303 is 300 out and lands on
    // the same eastern limit, although it is 60 degrees west: the difference is not brought into
    // the range of a half-turn first.
    const TPointDouble at75 = fwd1(TransverseMercatorEllipsoidForward, *s, 78, 40);
    for (double lon : {103.0, 303.0}) {
        const TPointDouble c = fwd1(TransverseMercatorEllipsoidForward, *s, lon, 40);
        EXPECT_NEAR(c.X, at75.X, 1e-6) << lon;
        EXPECT_NEAR(c.Y, at75.Y, 1e-6) << lon;
    }
    // The default false northing is 0, also south of the equator, so southern points have negative
    // Y.
    const TPointDouble southern = fwd1(TransverseMercatorEllipsoidForward, *s, 4, -33);
    EXPECT_LT(southern.Y, 0);
    EXPECT_NEAR(invDeg(TransverseMercatorEllipsoidInverse, *s, southern.X, southern.Y).Y, -33, 1e-8);

    // For UTM the meridian is 6 * zone - 183, which gives -177 for zone 1 and 177 for zone 60. The
    // zone is not rounded: 31.5 gives 6. For transverse Mercator the same parameter is the
    // meridian itself.
    const struct {
        const char* id;
        double zone, meridian;
    } zones[] = {{"UTM", 1, -177}, {"UTM", 60, 177}, {"UTM", 31.5, 6}, {"TransverseMercator", 31, 31}};
    for (const auto& z : zones) {
        auto u = projected(QString::fromLatin1(z.id) == "UTM" ? mplUTM : mplTransverseMercator, mplWGS84);
        // Items count from 1, and the first holds the zone or the central meridian. A point on the
        // resulting meridian must come out at the false easting, in the ellipsoid and in the
        // sphere routine alike.
        u->Projection()->Parameters()->Item(1)->setValue(z.zone);
        EXPECT_NEAR(fwd1(TransverseMercatorEllipsoidForward, *u, z.meridian, 50).X, 500000, 1e-6) << z.zone;
        EXPECT_NEAR(fwd1(TransverseMercatorSphereForward, *u, z.meridian, 50).X, 500000, 1e-6) << z.zone;
    }
    // An identifier "utm" in other letter cases takes the zone as a meridian.
    auto lower = projected(mplUTM, mplWGS84);
    lower->Projection()->SetID(QStringLiteral("utm"));
    EXPECT_NEAR(fwd1(TransverseMercatorEllipsoidForward, *lower, 31, 50).X, 500000, 1e-6);
}

TEST(ProjTransverseMercator, SphereFormulasLimitsAndFaults)
{
    auto s = tmSetting(mplSphere, {-75, 0, 1, 0, 0});
    // The same point as in the Clarke example, but with scale factor 1 and spherical formulas,
    // which have a closed form. The round trip can therefore be held to 1e-10 degrees.
    const TPointDouble p = fwd1(TransverseMercatorSphereForward, *s, -73.5, 40.5);
    EXPECT_POINT_NEAR(p, 127064.0106, 4512705.9279, 1e-3);
    EXPECT_POINT_NEAR(invDeg(TransverseMercatorSphereInverse, *s, p.X, p.Y), -73.5, 40.5, 1e-10);

    // R is the library's sphere whatever the spheroid holds.
    s->setReferenceSpheroid(mplCustom);
    s->Spheroid()->setSemiMajorAxis(1000);
    const TPointDouble q = fwd1(TransverseMercatorSphereForward, *s, -73.5, 40.5);
    EXPECT_EQ(q.X, p.X);

    // The sphere routine holds latitudes at 85 degrees, so 89 gives the same Y. In longitude,
    // offsets of 100 and 80 degrees from -75 give the same X, so both are at or beyond its limit.
    const TPointDouble at85 = fwd1(TransverseMercatorSphereForward, *s, -75, 85);
    EXPECT_EQ(fwd1(TransverseMercatorSphereForward, *s, -75, 89).Y, at85.Y);
    EXPECT_EQ(fwd1(TransverseMercatorSphereForward, *s, 25, 30).X, fwd1(TransverseMercatorSphereForward, *s, 5, 30).X);

    // An origin latitude of 90 makes the inverse fail with error 11 at the false origin. An
    // easting of 5e9 is about 783 radii, and the hyperbolic functions of 783 exceed the range of a
    // double, hence error 6 for overflow.
    auto polar = tmSetting(mplSphere, {0, 90, 1, 0, 0});
    EXPECT_EQ(errorOf([&] { run(TransverseMercatorSphereInverse, *polar, {{0, 0}}); }), 11);
    EXPECT_EQ(errorOf([&] { run(TransverseMercatorSphereInverse, *s, {{5e9, 0}}); }), 6);
}

// ---- stereographic ---------------------------------------------------------------

TEST(ProjStereographic, EllipsoidAspectsAgainstWorkedValues)
{
    auto s = projected(mplStereographic, mplWGS84);
    // The defaults place the origin at longitude -100 and latitude 40 with scale factor 1, so this
    // point is 10 degrees east and 5 degrees north of it.
    const TPointDouble p = fwd1(StereographicEllipsoidForward, *s, -90, 45);
    EXPECT_POINT_NEAR(p, 789468.0802, 602385.3321, 1e-3);
    EXPECT_POINT_NEAR(invDeg(StereographicEllipsoidInverse, *s, p.X, p.Y), -90, 45, 1e-9);

    auto north = projected(mplStereographic, mplWGS84);
    setParams(*north, {0, 90, 1, 0, 0});
    // In the north polar aspect the central meridian runs downwards from the pole, so a point 10
    // degrees east of it has a small positive X and a large negative Y.
    EXPECT_POINT_NEAR(fwd1(StereographicEllipsoidForward, *north, 10, 70), 391737.3209, -2221652.7463, 1e-3);

    // The origin maps to the false origin in every aspect; the round trip holds.
    for (double lat0 : {0.0, 90.0, -90.0, 40.0, 89.999999}) {
        // The origins cover the equatorial, both polar and the oblique aspect. The value 89.999999
        // is almost but not quite a pole, where the choice between the polar and the oblique
        // formulas matters.
        auto a = projected(mplStereographic, mplWGS84);
        setParams(*a, {10, lat0, 0.9999, 1000, 2000});
        const TPointDouble o = fwd1(StereographicEllipsoidForward, *a, 10, lat0);
        EXPECT_NEAR(o.X, 1000, 1e-6) << lat0;
        EXPECT_NEAR(o.Y, 2000, 1e-6) << lat0;
        // Picks a latitude on the origin's side of the equator, because a polar aspect holds
        // points at the equator: 90 gives 55, 40 gives 5, and 0 gives max(-35, 5) = 5. The
        // longitudes are at most 70 degrees from the origin's 10, within the quarter-turn limit,
        // so the points can return unchanged.
        const double lat = lat0 >= 0 ? std::max(lat0 - 35, 5.0) : -60;
        for (double lon : {-60.0, 10.0, 75.0}) {
            const TPointDouble f = fwd1(StereographicEllipsoidForward, *a, lon, lat);
            const TPointDouble b = invDeg(StereographicEllipsoidInverse, *a, f.X, f.Y);
            // Compared in radians: 1e-11 is less than a tenth of a millimetre on the ground.
            EXPECT_NEAR(b.X * DegToRad, lon * DegToRad, 1e-11) << lat0 << " " << lon;
            EXPECT_NEAR(b.Y * DegToRad, lat * DegToRad, 1e-11) << lat0 << " " << lon;
        }
    }
}

TEST(ProjStereographic, EllipsoidLimitsPolarInverseAndFaults)
{
    auto north = projected(mplStereographic, mplWGS84);
    setParams(*north, {0, 90, 1, 0, 0});
    // In the north polar aspect, latitudes south of the equator are treated as 0.
    EXPECT_EQ(fwd1(StereographicEllipsoidForward, *north, 20, -10).Y, fwd1(StereographicEllipsoidForward, *north, 20, 0).Y);
    const TPointDouble centre = invDeg(StereographicEllipsoidInverse, *north, 0, 0);
    EXPECT_NEAR(centre.Y, 90, 1e-9);
    // At the pole any longitude would do. With y = 0 the result is a quarter-turn from the central
    // meridian on the side given by the sign of x, and x = 0 counts as positive: 0 + 90 here, and
    // -90 for x = -1000.
    EXPECT_NEAR(centre.X, 90, 1e-12);
    EXPECT_NEAR(invDeg(StereographicEllipsoidInverse, *north, -1000, 0).X, -90, 1e-12);

    auto south = projected(mplStereographic, mplWGS84);
    setParams(*south, {170, -90, 1, 0, 0});
    // The south polar aspect has the mirrored limit: latitude 10 is treated as 0.
    EXPECT_EQ(fwd1(StereographicEllipsoidForward, *south, 20, 10).X, fwd1(StereographicEllipsoidForward, *south, 20, 0).X);
    const TPointDouble sc = invDeg(StereographicEllipsoidInverse, *south, 0, 0);
    EXPECT_NEAR(sc.Y, -90, 1e-9);
    EXPECT_NEAR(sc.X, -100, 1e-9); // 260 degrees brought into range

    auto oblique = projected(mplStereographic, mplWGS84);
    setParams(*oblique, {170, 40, 1, 0, 0});
    // Longitude 80 is exactly 90 degrees west of the origin at 170. Longitude -175 differs from it
    // by -345 and is held at -90 as well, although it is really 15 degrees east: the difference is
    // limited without being wrapped.
    const TPointDouble at80 = fwd1(StereographicEllipsoidForward, *oblique, 80, 30);
    const TPointDouble west = fwd1(StereographicEllipsoidForward, *oblique, -175, 30);
    EXPECT_EQ(west.X, at80.X);
    EXPECT_EQ(west.Y, at80.Y);

    // Doubling k0 doubles the offsets.
    auto k2 = projected(mplStereographic, mplWGS84);
    setParams(*k2, {-100, 40, 2, 0, 0});
    const TPointDouble d = fwd1(StereographicEllipsoidForward, *k2, -90, 45);
    // The default setting has the same origin with scale factor 1. Both settings have no false
    // easting, so X alone is the offset that must double.
    const TPointDouble s1 = fwd1(StereographicEllipsoidForward, *projected(mplStereographic, mplWGS84), -90, 45);
    EXPECT_NEAR(d.X, 2 * s1.X, 1e-6);

    auto custom = projected(mplStereographic, mplCustom);
    // A custom spheroid that was given no values has an inverse flattening of 0, so its flattening
    // cannot be computed.
    EXPECT_EQ(errorOf([&] { run(StereographicEllipsoidForward, *custom, {deg(0, 0)}); }), 11);
}

TEST(ProjStereographic, SphereFormulasOriginAndRdFactor)
{
    auto s = projected(mplStereographic, mplSphere);
    const TPointDouble p = fwd1(StereographicSphereForward, *s, -90, 45);
    EXPECT_POINT_NEAR(p, 788455.2687, 603991.7773, 1e-3);
    EXPECT_POINT_NEAR(invDeg(StereographicSphereInverse, *s, p.X, p.Y), -90, 45, 1e-10);
    // At the false origin the distance from the origin is 0 and the general formula would divide
    // by it. The inverse must return the origin's own longitude and latitude, so the comparison is
    // exact.
    const TPointDouble o = run(StereographicSphereInverse, *s, {{0, 0}})[0];
    EXPECT_EQ(o.X, -100 * DegToRad);
    EXPECT_EQ(o.Y, 40 * DegToRad);
    const TPointDouble f = fwd1(StereographicSphereForward, *s, -100, 40);
    EXPECT_NEAR(f.X, 0, 1e-9);
    EXPECT_NEAR(f.Y, 0, 1e-9);

    auto rd = projected(mplRDNAP, mplSphere);
    const TPointDouble rdo = run(StereographicSphereInverse, *rd, {{155000, 463000}})[0];
    // With the RD identifier the origin's longitude comes back multiplied by ConformalSphereN, as
    // a longitude on the conformal sphere. The identifier is compared with its letter case, so
    // "rdnap" below loses the factor and returns the plain longitude.
    EXPECT_EQ(rdo.X, 5.387638889 * DegToRad * ConformalSphereN);
    rd->Projection()->SetID(QStringLiteral("rdnap"));
    EXPECT_EQ(run(StereographicSphereInverse, *rd, {{155000, 463000}})[0].X, 5.387638889 * DegToRad);

    // The equatorial aspect takes its longitude from the general formula.
    auto eq = projected(mplStereographic, mplSphere);
    setParams(*eq, {0, 0, 1, 0, 0});
    const TPointDouble e = fwd1(StereographicSphereForward, *eq, 30, 20);
    EXPECT_POINT_NEAR(invDeg(StereographicSphereInverse, *eq, e.X, e.Y), 30, 20, 1e-10);
    // The equatorial aspect also holds longitudes at a quarter-turn, so 120 converts as 90.
    EXPECT_EQ(fwd1(StereographicSphereForward, *eq, 120, 20).X, fwd1(StereographicSphereForward, *eq, 90, 20).X);
}

TEST(ProjStereographic, PointsLimitedToAQuarterTurnComeBackOnTheirOwnSide)
{
    // The oblique and equatorial forward routines put a longitude beyond a
    // quarter-turn from the origin on the meridian a quarter-turn away; the
    // inverse brings such a point back there, on the side it came from.
    const struct {
        // Each body pairs its own forward and inverse routine, so the ellipsoid and the sphere
        // have to follow the same rule.
        int32_t spheroid;
        FormulaRoutine forward, inverse;
    } bodies[] = {{mplWGS84, StereographicEllipsoidForward, StereographicEllipsoidInverse},
                  {mplSphere, StereographicSphereForward, StereographicSphereInverse}};
    for (const auto& body : bodies) {
        for (double lat0 : {-40.0, 0.0, 10.0, 40.0, 52.0, 80.0}) {
            auto s = projected(mplStereographic, body.spheroid);
            setParams(*s, {-100, lat0, 1, 0, 0});
            for (double side : {1.0, -1.0}) {
                for (double lat : {-60.0, -20.0, 0.0, 30.0, 70.0}) {
                    // The offset is 120 degrees to either side and is held at 90. On the east,
                    // longitude 20 comes back as -10; on the west, -220 comes back as -190, which
                    // is not brought into the range of a half-turn.
                    const TPointDouble p = fwd1(body.forward, *s, -100 + side * 120, lat);
                    const TPointDouble back = invDeg(body.inverse, *s, p.X, p.Y);
                    EXPECT_NEAR(back.X, -100 + side * 90, 1e-9) << body.spheroid << " " << lat0 << " " << lat;
                    EXPECT_NEAR(back.Y, lat, 1e-8) << body.spheroid << " " << lat0 << " " << lat;
                }
            }
        }
    }
}

TEST(ProjStereographic, SphereParallelOppositeTheOriginAndPolarQuadrants)
{
    // Only the antipode of the origin has no image; the rest of the parallel
    // opposite the origin's converts.
    auto s = projected(mplStereographic, mplSphere);
    // This point is on the origin's meridian, 80 degrees of arc from the origin at latitude 40, so
    // its Y is finite: about -2 * R * tan(40), or -10.7 million metres, well within the 1e8 bound.
    const TPointDouble p = fwd1(StereographicSphereForward, *s, -100, -40);
    EXPECT_LT(std::abs(p.Y), 1e8);
    EXPECT_POINT_NEAR(invDeg(StereographicSphereInverse, *s, p.X, p.Y), -100, -40, 1e-9);

    // Polar inverse: longitudes more than 90 degrees from the meridian come
    // back on their own side, and points level with the pole convert.
    for (double lat0 : {90.0, -90.0}) {
        auto polar = projected(mplStereographic, mplSphere);
        setParams(*polar, {0, lat0, 1, 0, 0});
        const double lat = lat0 > 0 ? 60 : -60;
        // At -90 and 90 the projected point is level with the pole, so y is 0 and a quotient by y
        // has no value. The longitudes -150 and 135 need the quadrant taken from the signs of x
        // and y, since an arctangent alone covers just half a turn.
        for (double lon : {-150.0, -90.0, 0.0, 45.0, 90.0, 135.0}) {
            const TPointDouble f = fwd1(StereographicSphereForward, *polar, lon, lat);
            const TPointDouble b = invDeg(StereographicSphereInverse, *polar, f.X, f.Y);
            EXPECT_NEAR(b.X, lon, 1e-9) << lat0 << " " << lon;
            EXPECT_NEAR(b.Y, lat, 1e-9) << lat0 << " " << lon;
        }
    }
}

// ---- RD -----------------------------------------------------------------------

TEST(ProjRD, AmersfoortGridPointsAndInverse)
{
    auto rd = projected(mplRDNAP, mplBessel1841);
    // The origin of the grid, 52 degrees 9 minutes 22.178 seconds north and 5 degrees 23 minutes
    // 15.5 seconds east, must land on the false origin.
    const double lat0 = 52 + 9 / 60.0 + 22.178 / 3600, lon0 = 5 + 23 / 60.0 + 15.5 / 3600;
    EXPECT_POINT_NEAR(fwd1(RDNAPForward, *rd, lon0, lat0), 155000, 463000, 1e-3);
    const struct {
        double lon, lat, x, y;
    } grid[] = {{5, 52, 128383.4745, 445698.8043}, {6, 53, 196105.2830, 557057.7394}, {4, 51, 57605.9460, 335312.6622}};
    // The points lie on different sides of the origin, so that a sign error in either direction
    // would show. They are checked against fixed values as well as by round trip, because two
    // routines with the same error could still undo each other.
    for (const auto& g : grid) {
        const TPointDouble p = fwd1(RDNAPForward, *rd, g.lon, g.lat);
        EXPECT_POINT_NEAR(p, g.x, g.y, 1e-3);
        EXPECT_POINT_NEAR(invDeg(RDNAPInverse, *rd, p.X, p.Y), g.lon, g.lat, 1e-9);
    }
    const TPointDouble o = invDeg(RDNAPInverse, *rd, 155000, 463000);
    EXPECT_NEAR(o.X, 5.3876388889, 1e-9);
    EXPECT_NEAR(o.Y, 52.1561605556, 1e-9);

    // A latitude of 90 degrees fails with error 11 instead of giving a point. The RD routine also
    // has no fallback for a sphere: with mplSphere it fails with the same error even at an
    // ordinary latitude.
    EXPECT_EQ(errorOf([&] { run(RDNAPForward, *rd, {deg(5, 90)}); }), 11);
    auto sphere = projected(mplRDNAP, mplSphere);
    EXPECT_EQ(errorOf([&] { run(RDNAPForward, *sphere, {deg(5, 52)}); }), 11);
}

TEST(ProjRD, ArraysLongerThanSixteenBitIndicesConvert)
{
    auto rd = projected(mplRDNAP, mplBessel1841);
    // With 40000 points the indices run to 39999, past 32767, the largest signed 16-bit value. The
    // checks look at that index and at the last one, so a loop that stopped or wrapped there would
    // be noticed.
    PointArray in(40000, deg(5, 52));
    const PointArray out = run(RDNAPForward, *rd, in);
    EXPECT_NEAR(out.back().X, 128383.4745, 1e-3);
    const PointArray back = run(RDNAPInverse, *rd, out);
    EXPECT_NEAR(back[32767].Y * RadToDeg, 52, 1e-9);
    EXPECT_NEAR(back.back().X * RadToDeg, 5, 1e-9);
}

// ---- linear -----------------------------------------------------------------------

TEST(ProjLinear, CoefficientsMapTheRawValues)
{
    // X = p1 + p2 * x + p3 * y and Y = p4 + p5 * x + p6 * y, applied to the point (3, 4). The
    // third row swaps the axes; the last gives 1 + 6 + 12 = 19 and 4 + 15 + 24 = 43, and its six
    // different coefficients would reveal any mix-up.
    const struct {
        std::initializer_list<double> params;
        double x, y;
    } cases[] = {
        {{0, 1, 0, 0, 0, 1}, 3, 4},
        {{100, 1, 0, -50, 0, 1}, 103, -46},
        {{0, 0, 1, 0, 1, 0}, 4, 3},
        {{1, 2, 3, 4, 5, 6}, 1 + 2 * 3 + 3 * 4, 4 + 5 * 3 + 6 * 4},
    };
    for (const auto& c : cases) {
        auto s = projected(mplLinear, mplWGS84);
        setParams(*s, c.params);
        const TPointDouble p = run(LinearTransform, *s, {{3, 4}})[0];
        EXPECT_EQ(p.X, c.x);
        EXPECT_EQ(p.Y, c.y);
    }
    auto s = projected(mplLinear, mplWGS84);
    PointArray none, out;
    // Empty input with an empty output is accepted and is not an error.
    LinearTransform(*s, *s, none, out);
    EXPECT_TRUE(out.empty());
    // The formula needs six coefficients, so with five the read of the missing one raises error 9.
    // Further down, 1e300 * 1e10 is beyond the largest double, about 1.8e308, which raises error
    // 6.
    s->Projection()->SetNumberOfParameters(5);
    EXPECT_EQ(errorOf([&] { run(LinearTransform, *s, {{1, 1}}); }), 9);
    auto big = projected(mplLinear, mplWGS84);
    setParams(*big, {0, 1e300, 0, 0, 0, 1});
    EXPECT_EQ(errorOf([&] { run(LinearTransform, *big, {{1e10, 1}}); }), 6);
}

// ---- Lambert conformal conic ---------------------------------------------------

TEST(ProjLambert, WorkedValuesOriginAndRoundTrips)
{
    auto clarke = projected(mplLambertConformalConic, mplClarke1866);
    // The defaults are central meridian -96, origin latitude 23 and standard parallels 33 and 45.
    const TPointDouble p = fwd1(LambertConformalConicEllipsoidForward, *clarke, -75, 35);
    EXPECT_POINT_NEAR(p, 1894410.8984, 1564649.4785, 1e-3);
    EXPECT_POINT_NEAR(invDeg(LambertConformalConicEllipsoidInverse, *clarke, p.X, p.Y), -75, 35, 2e-10);
    auto sphere = projected(mplLambertConformalConic, mplSphere);
    const TPointDouble q = fwd1(LambertConformalConicSphereForward, *sphere, -75, 35);
    EXPECT_POINT_NEAR(q, 1893593.1617, 1571478.7662, 1e-3);
    EXPECT_POINT_NEAR(invDeg(LambertConformalConicSphereInverse, *sphere, q.X, q.Y), -75, 35, 1e-10);

    // The parameters are central meridian, origin latitude, the two standard parallels, false
    // easting, false northing and the lowest latitude converted. With equal standard parallels the
    // usual quotient for the cone constant is 0 / 0, so that row needs the sine of the parallel
    // instead. The southern cone lowers the last parameter to -85.
    const struct {
        std::initializer_list<double> params;
        double lon, lat;
    } cones[] = {
        {{-96, 23, 33, 45, 1000, 2000, -57.5}, -96, 23},  // the origin
        {{10, 50, 50, 50, 0, 0, -57.5}, 14, 48},          // one standard parallel
        {{20, -30, -20, -45, 0, 0, -85}, 25, -35},        // a southern cone
    };
    for (const auto& c : cones) {
        for (bool onSphere : {false, true}) {
            auto s = projected(mplLambertConformalConic, onSphere ? mplSphere : mplWGS84);
            setParams(*s, c.params);
            const FormulaRoutine f = onSphere ? LambertConformalConicSphereForward : LambertConformalConicEllipsoidForward;
            const FormulaRoutine i = onSphere ? LambertConformalConicSphereInverse : LambertConformalConicEllipsoidInverse;
            const TPointDouble xy = fwd1(f, *s, c.lon, c.lat);
            const TPointDouble b = invDeg(i, *s, xy.X, xy.Y);
            EXPECT_NEAR(b.X, c.lon, 1e-9) << c.lat << onSphere;
            EXPECT_NEAR(b.Y, c.lat, 1e-9) << c.lat << onSphere;
            // Latitude 23 occurs in the first row alone and picks out the origin, which must land
            // on the false origin.
            if (c.lat == 23) {
                EXPECT_NEAR(xy.X, 1000, 1e-6);
                EXPECT_NEAR(xy.Y, 2000, 1e-6);
            }
        }
    }
}

TEST(ProjLambert, LimitsApexAndFaults)
{
    auto s = projected(mplLambertConformalConic, mplWGS84);
    // The default lowest latitude is -57.5, so -70 converts as -57.5. The upper limit is 85, and
    // 90 converts as 85; this keeps points away from the latitudes where the cone's radius grows
    // without bound or shrinks to 0.
    const TPointDouble atMin = fwd1(LambertConformalConicEllipsoidForward, *s, -96, -57.5);
    EXPECT_EQ(fwd1(LambertConformalConicEllipsoidForward, *s, -96, -70).Y, atMin.Y);
    const TPointDouble at85 = fwd1(LambertConformalConicEllipsoidForward, *s, -96, 85);
    EXPECT_EQ(fwd1(LambertConformalConicEllipsoidForward, *s, -96, 90).Y, at85.Y);
    EXPECT_NEAR(invDeg(LambertConformalConicEllipsoidInverse, *s, at85.X, at85.Y).Y, 85, 1e-9);
    // The central meridian is -96, so longitude -6 is 90 degrees out, the limit. Longitudes 24 and
    // 204 are 120 and 300 out and both go to that same eastern limit, since the difference is not
    // wrapped.
    const TPointDouble at90e = fwd1(LambertConformalConicEllipsoidForward, *s, -6, 40);
    EXPECT_EQ(fwd1(LambertConformalConicEllipsoidForward, *s, 24, 40).X, at90e.X);
    EXPECT_EQ(fwd1(LambertConformalConicEllipsoidForward, *s, 204, 40).X, at90e.X);

    // With the reference latitude at the pole the false origin is the apex of
    // the cone; it converts back to the pole on the central meridian.
    for (int32_t body : {mplWGS84, mplSphere}) {
        auto apex = projected(mplLambertConformalConic, body);
        setParams(*apex, {10, 90, 33, 45, 500, 600, -57.5});
        const FormulaRoutine inv = body == mplSphere ? LambertConformalConicSphereInverse
                                                     : LambertConformalConicEllipsoidInverse;
        const TPointDouble b = invDeg(inv, *apex, 500, 600);
        // At the apex the radius is 0 and the angle is undefined, so the central meridian has to
        // be supplied as the longitude.
        EXPECT_NEAR(b.X, 10, 1e-12) << body;
        EXPECT_NEAR(b.Y, 90, 1e-9) << body;
    }

    auto flat = projected(mplLambertConformalConic, mplWGS84);
    // Standard parallels at 30 and -30 are symmetric about the equator, which flattens the cone
    // into a cylinder with cone constant 0. The formulas divide by that constant, so the forward
    // and inverse routines fail with error 11, on the ellipsoid and on the sphere.
    setParams(*flat, {0, 0, 30, -30, 0, 0, -57.5});
    EXPECT_EQ(errorOf([&] { run(LambertConformalConicEllipsoidForward, *flat, {deg(0, 10)}); }), 11);
    EXPECT_EQ(errorOf([&] { run(LambertConformalConicEllipsoidInverse, *flat, {{0, 0}}); }), 11);
    flat->setReferenceSpheroid(mplSphere);
    EXPECT_EQ(errorOf([&] { run(LambertConformalConicSphereForward, *flat, {deg(0, 10)}); }), 11);
    EXPECT_EQ(errorOf([&] { run(LambertConformalConicSphereInverse, *flat, {{0, 0}}); }), 11);
}

// ---- common rules of the routines --------------------------------------------------

TEST(ProjFormulas, InPlaceShortOutputAndMissingParameters)
{
    // Pairs each forward routine with its inverse and a spheroid it accepts, so that the loop can
    // hold them to the same rules. A new pair of routines belongs in this table.
    const struct {
        int32_t method, spheroid;
        FormulaRoutine forward, inverse;
    } routines[] = {
        {mplTransverseMercator, mplWGS84, TransverseMercatorEllipsoidForward, TransverseMercatorEllipsoidInverse},
        {mplTransverseMercator, mplSphere, TransverseMercatorSphereForward, TransverseMercatorSphereInverse},
        {mplStereographic, mplWGS84, StereographicEllipsoidForward, StereographicEllipsoidInverse},
        {mplStereographic, mplSphere, StereographicSphereForward, StereographicSphereInverse},
        {mplRDNAP, mplBessel1841, RDNAPForward, RDNAPInverse},
        {mplLambertConformalConic, mplWGS84, LambertConformalConicEllipsoidForward,
         LambertConformalConicEllipsoidInverse},
        {mplLambertConformalConic, mplSphere, LambertConformalConicSphereForward, LambertConformalConicSphereInverse},
    };
    auto ref = projected(mplRDNAP, mplBessel1841);
    for (const auto& r : routines) {
        auto s = projected(r.method, r.spheroid);
        // The conic takes seven parameters with the standard parallels in third and fourth place,
        // while the others take five. Both sets put the origin at (5, 52), with the input points
        // one degree to either side of it.
        if (r.method != mplLambertConformalConic) setParams(*s, {5, 52, 1, 100, 200});
        if (r.method == mplLambertConformalConic) setParams(*s, {5, 52, 50, 54, 100, 200, -57.5});
        const PointArray in{deg(4, 51), deg(6, 53)};
        const PointArray expected = run(r.forward, *s, in);
        PointArray same = in;
        r.forward(*s, *s, same, same);
        // Converting in place must give exactly the result for separate arrays, so a routine may
        // not read a point after writing it. The second point is checked because it follows a
        // completed write.
        EXPECT_EQ(same[1].X, expected[1].X) << r.method;
        r.inverse(*s, *s, same, same);
        EXPECT_NEAR(same[1].Y, in[1].Y, 1e-9) << r.method;

        // There is room for one of the two points, so the routine raises error 9 at the second.
        PointArray shortOut(1);
        EXPECT_EQ(errorOf([&] { r.forward(*s, *s, in, shortOut); }), 9) << r.method;
        // Points before the failing index keep their new values (the RD road
        // fails in its first stage, before the grid coordinates).
        if (r.method != mplRDNAP) {
            EXPECT_EQ(shortOut[0].X, expected[0].X) << r.method;
        }
        EXPECT_EQ(errorOf([&] { r.inverse(*s, *s, expected, shortOut); }), 9) << r.method;

        // A forward routine reads only the target, an inverse one only the source.
        auto good = s->Clone();
        // The full setting is cloned before this cut. With two parameters left, reading the third,
        // which each of these methods needs, raises error 9.
        s->Projection()->SetNumberOfParameters(2);
        EXPECT_EQ(errorOf([&] { run(r.forward, *s, in); }), 9) << r.method;
        PointArray o(2);
        // The cut setting stands in the place the routine should not read: as the source for
        // forward and as the target for inverse. If a routine read the wrong one, it would raise
        // error 9 here. The second call also converts in place.
        r.forward(*s, *good, in, o);
        r.inverse(*good, *s, o, o);
        EXPECT_NEAR(o[0].X, in[0].X, 1e-9) << r.method;
    }
}
