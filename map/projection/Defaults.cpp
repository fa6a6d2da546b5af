/*
 * Fills a projection or spheroid object that the caller already holds with one of the predefined
 * sets of values. DefaultProjection and DefaultSpheroid choose the set by enum number, and the two
 * build overloads write it through the object's setters. Since the object is changed in place,
 * everyone who shares it sees the new values. The order of the parameter rows matters: the
 * projection formulas read parameters by position, so a row cannot be moved or inserted without
 * changing those formulas too.
 */
#include "map/projection/Defaults.h"

#include "map/projection/ProjConstants.h"
#include "map/projection/Projection.h"
#include "map/projection/Spheroid.h"

namespace ovnproj {

namespace {

constexpr double Fresh = 1.0e300; // marks "leave the fresh range"

struct ParamRow {
    const char* name;
    double value;
    const char* unit;
    double min = Fresh;
    double max = Fresh;
};

// Sets the parameter count first, because the loop then fetches each parameter by its position,
// starting at 1, and fills it instead of adding a new one.
void build(CProjection& p, const char* name, const char* id, std::initializer_list<ParamRow> rows)
{
    p.SetProjectionName(QString::fromLatin1(name));
    p.SetID(QString::fromLatin1(id));
    p.SetNumberOfParameters(static_cast<int32_t>(rows.size()));
    int32_t pos = 1;
    for (const ParamRow& r : rows) {
        const CParameterPtr par = p.Parameters()->Item(pos++);
        par->setName(QString::fromLatin1(r.name));
        par->setValue(r.value);
        par->setUnit(QString::fromLatin1(r.unit));
        // The exact comparison works because the marker is copied from the default member
        // initializer and not computed. The widest limit in the tables is 1e20, far below it.
        if (r.min != Fresh) par->setMin(r.min);
        if (r.max != Fresh) par->setMax(r.max);
    }
}

struct SpheroidRow {
    const char* name;
    double a;
    double invF;
    double tx, ty, tz;
};

// Makes the spheroid editable before the first value and applies the requested flag after the
// last, so that one which an earlier run left non-editable can be filled again. Rotations and
// scale factor are written as 0 for every row, which drops values edited in before.
void build(CSpheroid& s, const SpheroidRow& r, bool editable)
{
    s.setEditable(true);
    s.setSemiMajorAxis(r.a);
    s.setInverseFlattening(r.invF);
    s.setSphereName(QString::fromLatin1(r.name));
    s.setTranslationX(r.tx);
    s.setTranslationY(r.ty);
    s.setTranslationZ(r.tz);
    s.setRotationX(0);
    s.setRotationY(0);
    s.setRotationZ(0);
    s.setScaleFactor(0);
    s.setEditable(editable);
}

// Rows in mplSpheroid order 0 to 27.
const SpheroidRow kSpheroids[28] = {
    {"Airy 1830", 6377563.396, 299.324964, 0, 0, 0},
    {"Bessel 1841 (Dutch Datum)", 6377397.155, 299.1528128, 593, 26, 478},
    {"Clarke 1866", 6378206.4, 294.978698, 0, 0, 0},
    {"Clarke 1880 modified", 6378249.145, 293.4663, 0, 0, 0},
    {"Clarke 1880", 6378249.145, 293.465, 0, 0, 0},
    {"Everest 1830", 6377276.345, 300.8017, 0, 0, 0},
    {"Hayford 1919", 6378388, 297, 0, 0, 0},
    {"International 1930", 6378388, 297, 0, 0, 0},
    {"ED50", 6378388, 297, -86.5, -96.5, -118.5},
    {"ED87", 6378388, 297, -83, -96, -113},
    {"Krassovski 1940", 6378245, 298.3, 0, 0, 0},
    {"GRS67", 6378160, 298.247167427, 0, 0, 0},
    {"IAG 1975", 6378140, 298.257222, 0, 0, 0},
    {"GRS80", 6378137, 298.257222101, 0, 0, 0},
    {"WGS84", 6378137, 298.257223563, 0, 0, 0},
    {"Modified Airy", 6377340.189, 299.3249646, 0, 0, 0},
    {"Australian National", 6378160, 298.25, 0, 0, 0},
    {"Fischer 1960 (Mercury)", 6378166, 298.3, 0, 0, 0},
    {"Fischer 1968", 6378150, 298.3, 0, 0, 0},
    {"Modified Fischer 1960", 6378155, 298.3, 0, 0, 0},
    {"Helmert 1906", 6378200, 298.3, 0, 0, 0},
    {"Hough 1960", 6378270, 297, 0, 0, 0},
    {"Indonesian 1974", 6378160, 298.247, 0, 0, 0},
    {"South American 1969", 6378160, 298.25, 0, 0, 0},
    {"WGS60", 6378165, 298.3, 0, 0, 0},
    {"WGS66", 6378145, 298.25, 0, 0, 0},
    {"WGS72", 6378135, 298.26, 0, 8, 10},
    {"Sphere", SphereRadius, 1, 0, 0, 0},
};

} // namespace

void DefaultTransverseMercator(CProjection& p)
{
    build(p, "Transverse Mercator", "TransverseMercator",
          {{"Central Meridian", 3, "DDeg", -180, 180},
           {"Reference Latitude", 0, "DDeg", -90, 90},
           {"Scale Factor", 0.9996, "-", 0.5, 1.5},
           {"False Easting", 500000, "m", 0, 1e9},
           {"False Northing", 0, "m", 0, 1e9}});
}

// Parameter 1 is a zone, not a longitude: zone 31 gives the central meridian 6 · 31 − 183 = 3
// degrees, the same as the Transverse Mercator default. The last four rows carry no limits, so
// build sets none for them.
void DefaultUTM(CProjection& p)
{
    build(p, "UTM", "UTM",
          {{"Zone (1-60)", 31, "-", 1, 60},
           {"Reference Latitude", 0, "DDeg"},
           {"Scale Factor", 0.9996, "-"},
           {"False Easting", 500000, "m"},
           {"False Northing", 0, "m"}});
}

// Two different standard parallels, 33 and 45 degrees, select the form with two parallels. The
// minimum latitude stands at position 7, after the false origin, and its default equals the lower
// limit of the reference latitude, −57.5.
void DefaultLambertConformalConic(CProjection& p)
{
    build(p, "Lambert Conformal Conic", "LambertConformalConic",
          {{"Central Meridian", -96, "DDeg", -180, 180},
           {"Reference Latitude", 23, "DDeg", -57.5, 90},
           {"Standard Parallel 1", 33, "DDeg", -90, 90},
           {"Standard Parallel 2", 45, "DDeg", -90, 90},
           {"False Easting", 0, "m", 0, 1e9},
           {"False Northing", 0, "m", 0, 1e9},
           {"Minimum Latitude", -57.5, "DDeg", -85, 85}});
}

void DefaultStereographic(CProjection& p)
{
    build(p, "Stereographic", "Stereographic",
          {{"Central Meridian", -100, "DDeg", -180, 180},
           {"Reference Latitude", 40, "DDeg", -90, 90},
           {"Central Scale Factor", 1, "-", 0.5, 1.5},
           {"False Easting", 0, "m", 0, 1e9},
           {"False Northing", 0, "m", 0, 1e9}});
}

// The false easting and northing are the plane coordinates of the origin, so Amersfoort itself
// maps to (155000, 463000).
void DefaultRDNAP(CProjection& p)
{
    build(p, "RD-NAP (Amersfoort)", "RDNAP",
          {{"Longitude Amersfoort", 5.387638889, "DDeg"},
           {"Latitude Amersfoort", 52.121097249, "DDeg"},
           {"Central Scale Factor", 0.9999079, "-"},
           {"False Easting", 155000, "m"},
           {"False Northing", 463000, "m"}});
}

// The defaults form the identity: X' = 0 + 1·X + 0·Y and Y' = 0 + 0·X + 1·Y, so (100, 200) stays
// (100, 200). Each translation stands before its own two multipliers, which puts Yo at position 4.
void DefaultLinear(CProjection& p)
{
    build(p, "Linear", "Linear",
          {{"Translation Xo", 0, "m", -1e20, 1e20},
           {"Multiply constant Cxx", 1, "-", -1e9, 1e9},
           {"Multiply constant Cxy", 0, "-", -1e9, 1e9},
           {"Translation Yo", 0, "m", -1e20, 1e20},
           {"Multiply constant Cyx", 0, "-", -1e9, 1e9},
           {"Multiply constant Cyy", 1, "-", -1e9, 1e9}});
}

bool DefaultProjection(CProjection& p, int32_t method)
{
    switch (method) {
    case mplTransverseMercator: DefaultTransverseMercator(p); return true;
    case mplLambertConformalConic: DefaultLambertConformalConic(p); return true;
    case mplStereographic: DefaultStereographic(p); return true;
    case mplUTM: DefaultUTM(p); return true;
    case mplLinear: DefaultLinear(p); return true;
    case mplRDNAP: DefaultRDNAP(p); return true;
    default: return false;
    }
}

bool DefaultSpheroid(CSpheroid& s, int32_t spheroid)
{
    // Custom is tested before the range check, which would refuse its number 999. It is the only
    // spheroid left editable.
    if (spheroid == mplCustom) {
        build(s, SpheroidRow{"Custom", SphereRadius, 1, 0, 0, 0}, true);
        return true;
    }
    if (spheroid < 0 || spheroid > mplSphere) return false;
    // The enum value is the index, so the rows must stay in enum order. PredefinedSpheroidOrder is
    // a different order: ED50 has index 5 there and 8 here.
    build(s, kSpheroids[spheroid], false);
    return true;
}

} // namespace ovnproj
