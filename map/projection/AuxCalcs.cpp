/*
 * Works out the spheroid constants, evaluates latitude series and converts point arrays between
 * units for the projection formulas. The constants come first, because each series takes e2 (and a
 * where it yields a length) as an argument. The series routines check that the result array is
 * long enough and then go element by element, reading each input before writing its result, so one
 * array may serve as both. ToRadians, FromRadians, ToMetres and FromMetres pick a conversion from
 * the setting's unit and change the points in place.
 */
#include "map/projection/AuxCalcs.h"

#include "map/projection/Checked.h"
#include "map/projection/MapProjectionSetting.h"
#include "map/projection/ProjConstants.h"

#include <cmath>

namespace ovnproj {

namespace {

void requireCover(const DoubleArray& in, const DoubleArray& out)
{
    if (out.size() < in.size()) vb::raise(vb::err::SubscriptOutOfRange);
}

} // namespace

void GetSpheroidParameters(const CMapProjectionSetting& setting, double& a, double& inverseFlattening, double& b,
                           double& e2, double& e, double& ep2)
{
    const CSpheroidPtr& s = setting.Spheroid();
    if (!s) vb::raise(vb::err::ObjectVariableNotSet);
    a = s->SemiMajorAxis();
    // No spheroid has a semi-major axis of 0 or below.
    if (!(a > 0.0)) fp::fault(vb::err::InvalidProcedureCall);
    inverseFlattening = s->InverseFlattening();
    // An inverse flattening of 0 stops at this division. With 300, f is 0.0033333, and e2 = 2/300
    // - f * f = 0.0066556. A value of 1 makes e2 equal to 1, so the division for ep2 fails, and a
    // value below 0.5 makes e2 negative, which the square root rejects.
    const double f = fp::div(1.0, inverseFlattening);
    b = fp::chk((1.0 - f) * a);
    e2 = 2.0 / inverseFlattening - f * f;
    e = fp::sqrt(e2);
    ep2 = fp::div(e2, 1.0 - e2);
}

// Sums A0·φ - A2·sin 2φ + A4·sin 4φ - A6·sin 6φ. The higher sines are rewritten as sin 2φ times
// powers of cos 2φ, so each latitude needs one sine and one cosine. A coefficient therefore
// appears in more than one place: A6 is in both the constant and the square term, and the two must
// change together.
bool MeridianArc(const DoubleArray& latitudes, DoubleArray& result, double a, double e2)
{
    requireCover(latitudes, result);
    const double e4 = std::pow(e2, 2), e6 = std::pow(e2, 3);
    const double A0 = 1.0 - e2 / 4.0 - 3.0 * e4 / 64.0 - 5.0 * e6 / 256.0;
    const double A2 = 3.0 * e2 / 8.0 + 3.0 * e4 / 32.0 + 45.0 * e6 / 1024.0;
    const double A4 = 15.0 * e4 / 256.0 + 45.0 * e6 / 1024.0;
    const double A6 = 35.0 * e6 / 3072.0;
    for (std::size_t i = 0; i < latitudes.size(); ++i) {
        const double phi = latitudes[i];
        const double s = std::sin(2.0 * phi), c = std::cos(2.0 * phi);
        result[i] = fp::chk(a * (A0 * phi + s * ((A6 - A2) + c * (2.0 * A4 - 4.0 * A6 * c))));
    }
    return true;
}

void PrimeVerticalRadius(DoubleArray& result, double a, double e2, const DoubleArray& latitudes)
{
    requireCover(latitudes, result);
    for (std::size_t i = 0; i < latitudes.size(); ++i) {
        const double s = std::sin(latitudes[i]);
        result[i] = fp::div(a, fp::sqrt(1.0 - e2 * s * s));
    }
}

// Uses the same folding as MeridianArc, one term longer: the signs of C2, C4, C6 and C8 alternate,
// starting with minus. At the equator and the poles sin 2φ is zero up to rounding, so those
// latitudes map to themselves.
bool ConformalLatitude(const DoubleArray& latitudes, DoubleArray& result, double e2)
{
    requireCover(latitudes, result);
    const double e4 = std::pow(e2, 2), e6 = std::pow(e2, 3), e8 = std::pow(e2, 4);
    const double C2 = e2 / 2.0 + 5.0 * e4 / 24.0 + 3.0 * e6 / 32.0 + 281.0 * e8 / 5760.0;
    const double C4 = 5.0 * e4 / 48.0 + 7.0 * e6 / 80.0 + 697.0 * e8 / 11520.0;
    const double C6 = 13.0 * e6 / 480.0 + 461.0 * e8 / 13440.0;
    const double C8 = 1237.0 * e8 / 161280.0;
    for (std::size_t i = 0; i < latitudes.size(); ++i) {
        const double phi = latitudes[i];
        const double s = std::sin(2.0 * phi), c = std::cos(2.0 * phi);
        result[i] = fp::chk(phi + s * (((8.0 * C8 * c - 4.0 * C6) * c + (2.0 * C4 - 4.0 * C8)) * c + (C6 - C2)));
    }
    return true;
}

// Here all four sine terms are added, hence the signs of C6 and C2 opposite to those in
// ConformalLatitude. The coefficients are a separate set, not the forward ones reused.
bool LatitudeFromConformal(const DoubleArray& conformal, DoubleArray& result, double e2)
{
    requireCover(conformal, result);
    const double e4 = std::pow(e2, 2), e6 = std::pow(e2, 3), e8 = std::pow(e2, 4);
    const double C2 = e2 / 2.0 + 5.0 * e4 / 24.0 + e6 / 12.0 + 13.0 * e8 / 360.0;
    const double C4 = 7.0 * e4 / 48.0 + 29.0 * e6 / 240.0 + 811.0 * e8 / 11520.0;
    const double C6 = 7.0 * e6 / 120.0 + 81.0 * e8 / 1120.0;
    const double C8 = 4279.0 * e8 / 161280.0;
    for (std::size_t i = 0; i < conformal.size(); ++i) {
        const double chi = conformal[i];
        const double s = std::sin(2.0 * chi), c = std::cos(2.0 * chi);
        result[i] = fp::chk(chi + s * (((8.0 * C8 * c + 4.0 * C6) * c + (2.0 * C4 - 4.0 * C8)) * c + (C2 - C6)));
    }
    return true;
}

double UnitFactor(int32_t unitType)
{
    switch (unitType) {
    case mplKilometer: return 1000.0;
    case mplMile: return 1609.344;
    case mplInch: return 0.0254;
    case mplFeet: return 0.3048;
    case mplYard: return 0.9144;
    case mplNauticalMile: return 1852.0;
    default: return 1.0;
    }
}

bool ToRadians(const CMapProjectionSetting& setting, PointArray& points)
{
    switch (setting.UnitType()) {
    case mplDegree: return DmsToRadians(points);
    case mplDigitalDegree: return DegreesToRadians(points);
    default: return true;
    }
}

bool FromRadians(const CMapProjectionSetting& setting, PointArray& points)
{
    switch (setting.UnitType()) {
    case mplDegree: return RadiansToDms(points);
    case mplDigitalDegree: return RadiansToDegrees(points);
    default: return true;
    }
}

// Angle units pass through the loop with a factor of 1 and still return true, so true does not
// mean that a coordinate changed.
bool ToMetres(const CMapProjectionSetting& setting, PointArray& points)
{
    if (setting.UnitType() == mplMeter) return false;
    const double f = UnitFactor(setting.UnitType());
    for (TPointDouble& p : points) {
        p.X = fp::chk(p.X * f);
        p.Y = fp::chk(p.Y * f);
    }
    return true;
}

bool FromMetres(const CMapProjectionSetting& setting, PointArray& points)
{
    if (setting.UnitType() == mplMeter) return false;
    const double f = UnitFactor(setting.UnitType());
    for (TPointDouble& p : points) {
        p.X = fp::div(p.X, f);
        p.Y = fp::div(p.Y, f);
    }
    return true;
}

bool DegreesToRadians(PointArray& points)
{
    for (TPointDouble& p : points) {
        p.X = fp::chk(p.X * DegToRad);
        p.Y = fp::chk(p.Y * DegToRad);
    }
    return true;
}

bool RadiansToDegrees(PointArray& points)
{
    for (TPointDouble& p : points) {
        p.X = fp::chk(p.X * RadToDeg);
        p.Y = fp::chk(p.Y * RadToDeg);
    }
    return true;
}

namespace {

// Allowance under a whole number of minutes that still counts as that whole
// number: the decimal digits of dd.mm are rarely exact in binary (52.3 - 52
// is 0.29999999999999716), but the values RadiansToDms writes must read back
// to their own angle.
constexpr double kMinuteAllowance = 1e-7;

double dmsToDegrees(double v)
{
    const double D = std::floor(fp::chk(v));
    const double m = (v - D) * 100.0;
    double M = std::floor(m);
    // For 52.3, m is 29.999999999999716 and its floor 29; the gap to 30 is below the allowance, so
    // M becomes 30 and the angle 52.5. Without this step the rest would be read as almost 100
    // seconds. Seconds below 60 keep the fraction of m under 0.6, so properly written values are
    // never moved up by mistake.
    if (M + 1.0 - m < kMinuteAllowance) M += 1.0;
    double s = (m - M) * 100.0;
    // After M has been moved up, m - M is slightly negative; the seconds are then zero.
    if (s < 0.0) s = 0.0;
    return D + M / 60.0 + s / 3600.0;
}

double degreesToDms(double v)
{
    const double D = std::floor(fp::chk(v));
    const double t = (v - D) * 3600.0;
    const double M = std::floor(t / 60.0);
    const double S = t - 60.0 * M;
    return D + M / 100.0 + S / 10000.0;
}

} // namespace

bool DmsToRadians(PointArray& points)
{
    for (TPointDouble& p : points) {
        p.X = dmsToDegrees(p.X) * DegToRad;
        p.Y = dmsToDegrees(p.Y) * DegToRad;
    }
    return true;
}

bool RadiansToDms(PointArray& points)
{
    RadiansToDegrees(points);
    for (TPointDouble& p : points) {
        p.X = degreesToDms(p.X);
        p.Y = degreesToDms(p.Y);
    }
    return true;
}

} // namespace ovnproj
