/*
 * Numbers the choices a projection setting stores: coordinate kind, projection method, unit and
 * spheroid. The setting keeps them as plain int32_t, so the numeric values are part of the
 * interface and must not shift.
 */
#pragma once
// The projection library's own enums. Fields typed with them hold any 32-bit
// value, named or not.
#include <cstdint>

namespace ovnproj {

enum mplProjectionType : int32_t {
    mplProjectedCoord = 0,
    mplGeographicCoord = 1,
};

// These values are not positions in CProjections: mplUTM is 3 here, but UTM is second in that
// collection.
enum mplProjection : int32_t {
    mplTransverseMercator = 0,
    mplLambertConformalConic = 1,
    mplStereographic = 2,
    mplUTM = 3,
    mplLinear = 4,
    mplRDNAP = 5,
};

enum mplUnit : int32_t {
    mplMeter = 0,
    mplKilometer = 1,
    mplMile = 2,
    mplInch = 3,
    mplFeet = 4,
    mplYard = 5,
    mplNauticalMile = 6,
    mplDegree = 7,
    mplDigitalDegree = 8,
    mplRadian = 9,
};

enum mplSpheroid : int32_t {
    mplAiry1830 = 0,
    mplBessel1841 = 1,
    mplClarke1866 = 2,
    mplClarke1880modified = 3,
    mplClarke1880 = 4,
    mplEverest1830 = 5,
    mplHayford1919 = 6,
    mplInternational1930 = 7,
    mplED50 = 8,
    mplED87 = 9,
    mplKrassovski1940 = 10,
    mplGRS67 = 11,
    mplIAG1975 = 12,
    mplGRS80 = 13,
    mplWGS84 = 14,
    mplModifiedAiry = 15,
    mplAustralianNational = 16,
    mplFischer1960Mercury = 17,
    mplFischer1968 = 18,
    mplModifiedFischer1960 = 19,
    mplHelmert1906 = 20,
    mplHough1960 = 21,
    mplIndonesian1974 = 22,
    mplSouthAmerican1969 = 23,
    mplWGS60 = 24,
    mplWGS66 = 25,
    mplWGS72 = 26,
    mplSphere = 27,
    // Stands apart from the unbroken run 0 to 27, so a range check on that run misses it.
    mplCustom = 999,
};

} // namespace ovnproj
