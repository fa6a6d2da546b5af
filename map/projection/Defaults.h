#pragma once
// Builders of the predefined projections and spheroids. Each fills the
// object it is given (never replaces it); running one twice gives the same
// result and drops values edited in between.
#include "map/projection/ProjEnums.h"

#include <cstdint>

namespace ovnproj {

class CProjection;
class CSpheroid;

void DefaultTransverseMercator(CProjection& p);
void DefaultUTM(CProjection& p);
void DefaultLambertConformalConic(CProjection& p);
void DefaultStereographic(CProjection& p);
void DefaultRDNAP(CProjection& p);
void DefaultLinear(CProjection& p);

// Runs the builder of an mplProjection value; false (nothing done) for a
// value outside 0 to 5.
bool DefaultProjection(CProjection& p, int32_t method);

// Runs the builder of an mplSpheroid value (0 to 27 and 999); false (nothing
// done) for any other value.
bool DefaultSpheroid(CSpheroid& s, int32_t spheroid);

// The collection order of the predefined spheroids (Custom is not in it).
inline constexpr mplSpheroid PredefinedSpheroidOrder[28] = {
    mplAiry1830, mplBessel1841, mplClarke1866, mplClarke1880modified, mplClarke1880,
    mplED50, mplED87, mplEverest1830, mplHayford1919, mplInternational1930,
    mplKrassovski1940, mplGRS67, mplIAG1975, mplGRS80, mplWGS84, mplModifiedAiry,
    mplAustralianNational, mplFischer1960Mercury, mplFischer1968, mplModifiedFischer1960,
    mplHelmert1906, mplHough1960, mplIndonesian1974, mplSouthAmerican1969,
    mplWGS60, mplWGS66, mplWGS72, mplSphere,
};

} // namespace ovnproj
