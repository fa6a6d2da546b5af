// The map projection object and the conversion roads between two settings.
#include "ProjTestUtil.h"

#include "map/projection/CalcProjection.h"
#include "map/projection/Defaults.h"
#include "map/projection/MapProjection.h"
#include "map/projection/Pipeline.h"

#include "com/ClassRegistry.h"

#include <cmath>

using namespace projtest;

namespace {

// Converts points between two settings through a map projection.
PointArray convert(const std::shared_ptr<CMapProjectionSetting>& from, const std::shared_ptr<CMapProjectionSetting>& to,
                   const PointArray& points, int32_t* result = nullptr)
{
    // A fresh projection object for each call keeps one conversion from influencing the next. The
    // single section starting at 0 is required: an empty section list fails with error 9 even when
    // there are points.
    CMapProjection mp;
    mp.setOriginal(from);
    mp.setDisplay(to);
    std::vector<int32_t> sections{0}, sectionsOut;
    PointArray out;
    const int32_t r = mp.ConvertPoints(sections, sectionsOut, points, out);
    // The result is -1 when points were converted and 0 when the settings count as equal. In the
    // second case the returned points are zeros, not copies of the input. A failure throws, so
    // neither the result nor the points reach the caller.
    if (result) *result = r;
    return out;
}

// Indexing with [0] relies on the output having as many points as the input. A pair of equal
// settings gives (0, 0) here, so callers must pass settings that differ.
TPointDouble convert1(const std::shared_ptr<CMapProjectionSetting>& from,
                      const std::shared_ptr<CMapProjectionSetting>& to, double x, double y)
{
    return convert(from, to, {{x, y}})[0];
}

// Number 0 stands for "nothing was thrown", which lets a table of cases compare numbers directly.
// Only vb::Error is caught; another exception type would end the test.
vb::Error conversionError(const std::shared_ptr<CMapProjectionSetting>& from,
                          const std::shared_ptr<CMapProjectionSetting>& to, const PointArray& points)
{
    try {
        convert(from, to, points);
    } catch (const vb::Error& e) {
        return e;
    }
    return vb::Error(0);
}

} // namespace

TEST(ProjMapProjection, EqualSettingsConvertNothingAndZeroTheDisplayArrays)
{
    CMapProjection mp;
    // The output arrays start with wrong sizes and stale values on purpose. With both settings at
    // their defaults the call returns 0, resizes the points from three to two and the sections
    // from one to three, and fills both with zeros. Vector type, extent and flag keep what the
    // caller put in.
    std::vector<int32_t> sections{1, 2, 3}, sectionsOut{9};
    PointArray pts{{1, 2}, {3, 4}}, out{{7, 7}, {7, 7}, {7, 7}};
    int32_t vectorType = 3, flag = 7;
    TRectDouble extent{1, 2, 3, 4};
    EXPECT_EQ(mp.ConvertPointsExt(vectorType, extent, sections, sectionsOut, pts, out, flag), 0);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].X, 0);
    EXPECT_EQ(sectionsOut, std::vector<int32_t>({0, 0, 0}));
    EXPECT_EQ(vectorType, 3);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(extent.xMax, 3);

    // Differences that do not count.
    auto a = projected(mplUTM, mplWGS84), b = projected(mplUTM, mplWGS84);
    b->setReferenceSpheroid(mplCustom);
    // Making the spheroid custom may change its values, so the WGS84 ones are written back first.
    // The two settings then differ only in the things this block shows to be ignored: the spheroid
    // identifier, editability, rotation, scale factor and the unit of a parameter.
    DefaultSpheroid(*b->Spheroid(), mplWGS84);
    b->Spheroid()->setEditable(true);
    b->Spheroid()->setRotationX(3);
    b->Spheroid()->setScaleFactor(2);
    b->Projection()->Parameters()->Item(2)->setUnit("rad");
    int32_t r = 1;
    convert(a, b, {{1, 2}}, &r);
    EXPECT_EQ(r, 0);
    auto g1 = geographic(), g2 = geographic();
    // For geographic settings the projection method plays no part in the comparison.
    g2->setProjectionMethod(mplLambertConformalConic);
    convert(g1, g2, {{1, 2}}, &r);
    EXPECT_EQ(r, 0);

    // Differences that do: unit text, spheroid values, parameter values.
    auto km = projected(mplUTM, mplWGS84, mplKilometer);
    // The result is exact: 637294 m / 1000 = 637.294 km. A zero here would mean that the unit
    // difference had been overlooked.
    EXPECT_EQ(convert1(a, km, 637294.0, 1.0).X, 637.294);
    // One changed parameter value is enough to turn the result from 0 into -1, although everything
    // altered on b earlier is still in place.
    b->Projection()->Parameters()->Item(2)->setValue(1);
    convert(a, b, {{637294.0, 5762926.0}}, &r);
    EXPECT_EQ(r, -1);
}

TEST(ProjMapProjection, OneArrayForBothSidesConvertsInPlace)
{
    CMapProjection mp;
    mp.Display()->setProjectionType(mplProjectedCoord);
    mp.Display()->setProjectionMethod(mplUTM);
    mp.Display()->setUnitType(mplMeter);
    const PointArray given{{5, 52}, {3, 51}};
    std::vector<int32_t> sections{0}, sectionsOut;
    PointArray apart;
    mp.ConvertPoints(sections, sectionsOut, given, apart);
    PointArray same = given;
    // Source and destination are the same array, so the conversion must not clear or resize the
    // output before it has read the input. The values have to equal those of the separate run
    // exactly, not just closely.
    EXPECT_EQ(mp.ConvertPoints(sections, sectionsOut, same, same), -1);
    ASSERT_EQ(same.size(), given.size());
    for (std::size_t i = 0; i < same.size(); ++i) {
        EXPECT_EQ(same[i].X, apart[i].X);
        EXPECT_EQ(same[i].Y, apart[i].Y);
    }
    // Longitude 5 lies 2 degrees east of the central meridian of UTM zone 31, about 137 km at
    // latitude 52, hence 500000 + 137294. This guards against both runs agreeing on a wrong value.
    EXPECT_NEAR(same[0].X, 637294.3659, 1e-3);
}

TEST(ProjMapProjection, ErrorsComeBackWithTheConversionSource)
{
    auto g = geographic(mplWGS84);
    auto custom = geographic(mplCustom);
    custom->Spheroid()->setInverseFlattening(0);
    // The numbers follow the Visual Basic runtime: 9 is subscript out of range and 11 is division
    // by zero. Latitude 90 is a valid latitude that the RD formulas cannot handle, so it gives 11,
    // while a latitude beyond 90 is refused with 5.
    const struct {
        std::shared_ptr<CMapProjectionSetting> from, to;
        PointArray points;
        int32_t number;
    } cases[] = {
        {g, custom, {{5, 52}}, 11},                     // spheroid without constants
        {g, projected(mplUTM, mplWGS84), {}, 9},        // no points
        {geographic(mplBessel1841), projected(mplRDNAP, mplBessel1841), {{5, 90}}, 11},
    };
    for (const auto& c : cases) {
        const vb::Error e = conversionError(c.from, c.to, c.points);
        EXPECT_EQ(e.number(), c.number);
        EXPECT_EQ(e.source(), QStringLiteral("CMapProjection::ConverPoints"));
        EXPECT_FALSE(e.description().isEmpty());
    }
    CMapProjection mp;
    // The point array is filled here, so the 9 comes from the empty section list alone.
    std::vector<int32_t> none, out;
    PointArray pts{{1, 1}}, res;
    EXPECT_EQ(errorOf([&] { mp.ConvertPoints(none, out, pts, res); }), 9);
}

TEST(ProjMapProjection, InputNoMethodCanUseIsAnInvalidArgument)
{
    auto wgs = geographic(mplWGS84);
    auto bessel = geographic(mplBessel1841);
    auto rd = projected(mplRDNAP, mplBessel1841);
    // Each call builds its own setting, so a bad zone or scale factor in one case cannot leak into
    // another. The values are positional: the zone comes first and the scale factor third.
    auto utm = [](double zone, double k0) {
        auto s = projected(mplUTM, mplWGS84);
        setParams(*s, {zone, 0, k0, 500000, 0});
        return s;
    };
    auto stereo = projected(mplStereographic, mplWGS84);
    // Item counts from 1, so this is the scale factor, the third value in the lists given to
    // setParams.
    stereo->Projection()->Parameters()->Item(3)->setValue(0);
    auto flat = geographic(mplCustom);
    // A usable inverse flattening leaves the semi-major axis as the only bad value. With an
    // inverse flattening of 0 the conversion would fail with 11, as for a spheroid without
    // constants.
    flat->Spheroid()->setInverseFlattening(298.257223563);
    flat->Spheroid()->setSemiMajorAxis(0);
    // The latitude limit is tried on the way to a grid, between datums and for a mere change of
    // unit, because each takes a different road. The case with a valid first point shows that
    // later points are checked too. Scale factor and zone are tried in the inverse direction as
    // well.
    const struct {
        const char* what;
        std::shared_ptr<CMapProjectionSetting> from, to;
        PointArray points;
    } cases[] = {
        {"latitude 95 to RD", wgs, rd, {{5, 95}}},
        {"latitude -95 to RD", wgs, rd, {{5, -95}}},
        {"latitude 95 between datums", bessel, wgs, {{5, 95}}},
        {"latitude 95 on one datum", wgs, geographic(mplWGS84, mplRadian), {{5, 95}}},
        {"latitude 95 after a valid point", wgs, utm(31, 0.9996), {{5, 52}, {5, 95}}},
        {"scale factor 0", wgs, utm(31, 0), {{5, 52}}},
        {"scale factor below 0", wgs, utm(31, -1), {{5, 52}}},
        {"scale factor 0, inverse", utm(31, 0), wgs, {{600000, 5700000}}},
        {"stereographic scale factor 0", wgs, stereo, {{5, 52}}},
        {"semi-major axis 0", wgs, flat, {{5, 52}}},
        {"UTM zone 0", wgs, utm(0, 0.9996), {{5, 52}}},
        {"UTM zone 61", wgs, utm(61, 0.9996), {{5, 52}}},
        {"UTM zone -5, inverse", utm(-5, 0.9996), wgs, {{600000, 5700000}}},
    };
    for (const auto& c : cases) {
        const vb::Error e = conversionError(c.from, c.to, c.points);
        EXPECT_EQ(e.number(), 5) << c.what;
    }
    // The edges stay valid.
    for (const auto& to : {utm(1, 0.9996), utm(60, 0.9996)})
        EXPECT_EQ(errorOf([&] { convert(wgs, to, {{5, 89.5}, {5, -89.5}}); }), 0);
    // The latitude limits are inclusive: 90 and -90 pass on a geographic road, where no projection
    // formula has to cope with the pole.
    EXPECT_EQ(errorOf([&] { convert(wgs, geographic(mplWGS84, mplRadian), {{5, 90}, {5, -90}}); }), 0);
    EXPECT_EQ(errorOf([&] { convert(wgs, rd, {{5, 85}}); }), 0);
}

TEST(ProjMapProjection, UnknownIdentifiersAndKindsAreErrorsNotZeros)
{
    auto g = geographic();
    auto odd = projected(mplUTM, mplWGS84);
    // The setting is built for UTM and only then given another identifier. That the conversion
    // fails shows that the identifier text takes part in choosing the formulas.
    odd->Projection()->SetID(QStringLiteral("Mercator"));
    // Both directions are tried, since the forward and the inverse projection each have to
    // recognise the identifier.
    for (const auto& [from, to] : {std::pair{g, odd}, std::pair{odd, g}}) {
        const vb::Error e = conversionError(from, to, {{5, 52}});
        EXPECT_EQ(e.number(), 5);
        EXPECT_EQ(e.source(), QStringLiteral("CMapProjection::ConverPoints"));
        EXPECT_TRUE(e.description().contains(QStringLiteral("Mercator")));
    }
    auto kind = geographic();
    kind->setProjectionType(2);
    EXPECT_EQ(conversionError(g, kind, {{5, 52}}).number(), 5);
    // Called directly, ForwardProject reports an unknown identifier by returning false instead of
    // throwing. The output already has one slot for the one point, and the temporary holding it
    // lives until the call is over.
    EXPECT_FALSE(ForwardProject(*g, *odd, {{0, 0}}, *std::make_unique<PointArray>(1)));
}

TEST(ProjMapProjection, CloneKeepsEditedParametersAndSharesNothing)
{
    CMapProjection mp;
    mp.Original()->setProjectionType(mplProjectedCoord);
    mp.Original()->setProjectionMethod(mplStereographic);
    // These values are read back further down by position, counted from 1: Item(2) is 52 and
    // Item(4) is 1000.
    setParams(*mp.Original(), {5, 52, 0.9999, 1000, 2000});
    mp.Display()->setReferenceSpheroid(mplCustom);
    mp.Display()->Spheroid()->setSemiMajorAxis(6378000);
    mp.Display()->Spheroid()->setInverseFlattening(298);

    const auto c = mp.Clone();
    ASSERT_TRUE(c);
    // Different pointers at every level tested, setting, projection and spheroid, show a deep
    // copy. A shared inner object would let an edit of the clone change the original, and the
    // value checks below would not notice.
    EXPECT_NE(c->Original(), mp.Original());
    EXPECT_NE(c->Original()->Projection(), mp.Original()->Projection());
    EXPECT_NE(c->Display()->Spheroid(), mp.Display()->Spheroid());
    EXPECT_EQ(c->Original()->ProjectionMethod(), mplStereographic);
    EXPECT_EQ(c->Original()->Projection()->Parameters()->Item(2)->Value(), 52);
    EXPECT_EQ(c->Original()->Projection()->Parameters()->Item(4)->Value(), 1000);
    EXPECT_EQ(c->Display()->Spheroid()->SemiMajorAxis(), 6378000);
    EXPECT_TRUE(c->Display()->Spheroid()->Editable());
    EXPECT_TRUE(CMapProjection::SettingsEqual(*c->Original(), *mp.Original()));
    EXPECT_TRUE(CMapProjection::SettingsEqual(*c->Display(), *mp.Display()));

    // Equal values are not enough; the clone must also convert alike. Both run the same arithmetic
    // on the same numbers, so the comparison is exact.
    std::vector<int32_t> s{0}, so;
    PointArray p{{1500, 2500}}, a, b;
    mp.ConvertPoints(s, so, p, a);
    c->ConvertPoints(s, so, p, b);
    EXPECT_EQ(a[0].X, b[0].X);
    EXPECT_EQ(a[0].Y, b[0].Y);

    // Through the contract.
    std::shared_ptr<IMapProjection> im = c;
    EXPECT_TRUE(std::dynamic_pointer_cast<CMapProjection>(im->Clone()));
    EXPECT_EQ(im->Display(), c->Display());
    // A null setting is refused with 91, the Visual Basic number for an object variable that is
    // not set.
    EXPECT_EQ(errorOf([&] { im->setDisplay(nullptr); }), 91);
    const auto setting = std::make_shared<CMapProjectionSetting>();
    im->setOriginal(setting);
    // The setter keeps the very object it is given and makes no copy, so later edits to that
    // setting are seen by the projection.
    EXPECT_EQ(c->Original(), setting);
    // Assigning a clone has no effect on the settings held, even when the value is null.
    im->setClone(nullptr);
    EXPECT_EQ(c->Original(), setting);
}

TEST(ProjMapProjection, CreatedByNameThroughTheClassRegistry)
{
    EXPECT_TRUE(com::createObjectAs<IMapProjection>(QStringLiteral("ovnProj.CMapProjection")));
    EXPECT_TRUE(com::createObjectAs<IMapProjectionSetting>(QStringLiteral("ovnProj.CMapProjectionSetting")));
    EXPECT_TRUE(com::createObjectAs<ISpheroid>(QStringLiteral("ovnProj.CSpheroid")));
    // The count is fixed, so adding or removing a predefined spheroid means changing it here too.
    EXPECT_EQ(com::createObjectAs<CSpheroids>(QStringLiteral("ovnProj.CSpheroids"))->Count(), 28);
    const com::ObjectPtr obj = std::make_shared<CMapProjection>();
    EXPECT_EQ(com::queryInterface(obj, IMapProjection::IID), obj);
}

// ---- roads of the conversion ---------------------------------------------------------

TEST(ProjPipeline, GeographicRoadsUnitsDatumShiftAndSphereBridge)
{
    // Degrees-minutes-seconds to decimal degrees on one spheroid.
    auto dms = geographic(mplWGS84, mplDegree);
    auto dd = geographic(mplWGS84, mplDigitalDegree);
    // The digits after the point are minutes and seconds, counted up from the whole number below
    // the value. 52.3 is 52 + 30/60 = 52.5. A negative value works the same way: -52.7 is -53 +
    // 0.3, which gives -53 + 30/60 = -52.5.
    const PointArray r = convert(dms, dd, {{52.3, -52.7}});
    EXPECT_NEAR(r[0].X, 52.5, 1e-12);
    EXPECT_NEAR(r[0].Y, -52.5, 1e-12);
    const PointArray back = convert(dd, dms, r);
    EXPECT_NEAR(back[0].X, 52.3, 1e-9);

    // Radians and length units count as radians for geographic settings.
    auto rad = geographic(mplWGS84, mplRadian);
    EXPECT_NEAR(convert1(rad, dd, 1, 0).X, RadToDeg, 1e-12);
    auto feet = geographic(mplWGS84, mplFeet);
    // One foot is read as one radian, about 57.3 degrees, because a length has no meaning for an
    // angle.
    EXPECT_NEAR(convert1(feet, dd, 1, 0).X, RadToDeg, 1e-12);

    // WGS84 to Bessel: a translation in geocentric space.
    auto bessel = geographic(mplBessel1841);
    const TPointDouble b = convert1(dd, bessel, 5, 52);
    EXPECT_NEAR(b.X, 5.000375465, 1e-9);
    EXPECT_NEAR(b.Y, 52.000974726, 1e-9);
    const TPointDouble w = convert1(bessel, dd, b.X, b.Y);
    // In decimal degrees 1e-8 is about a millimetre on the ground, which is the loss allowed for
    // going there and back.
    EXPECT_NEAR(w.X, 5, 1e-8);
    EXPECT_NEAR(w.Y, 52, 1e-8);

    // Sphere to ellipsoid through the conformal latitude.
    auto sphere = geographic(mplSphere);
    const TPointDouble s = convert1(sphere, dd, 7, 45);
    // Only the latitude changes between sphere and ellipsoid. The longitude is passed through
    // untouched, so it can be compared exactly.
    EXPECT_EQ(s.X, 7);
    EXPECT_NEAR(s.Y, 45.1923152, 1e-6);
    EXPECT_NEAR(convert1(dd, sphere, s.X, s.Y).Y, 45, 1e-9);

    // Same name, other values: no change of spheroid.
    auto renamed = geographic(mplCustom);
    renamed->Spheroid()->setSphereName(QStringLiteral("WGS84"));
    // An inverse flattening of 300 against 298.257 makes the settings unequal, so the conversion
    // does run; otherwise the latitude would come back as 0. The change of spheroid goes by name,
    // however, so 52 stays 52.
    renamed->Spheroid()->setInverseFlattening(300);
    EXPECT_NEAR(convert1(dd, renamed, 5, 52).Y, 52, 1e-12);
}

TEST(ProjPipeline, ProjectedRoadsUnitsAndTheShortCut)
{
    auto wgs = geographic();
    auto rdm = projected(mplRDNAP, mplBessel1841);
    auto rdkm = projected(mplRDNAP, mplBessel1841, mplKilometer);
    auto rdft = projected(mplRDNAP, mplBessel1841, mplFeet);
    auto besselGeo = geographic(mplBessel1841);

    // WGS84 degrees to RD: the datum shift to Bessel, then the grid.
    const TPointDouble viaBessel = convert1(besselGeo, rdm, convert1(wgs, besselGeo, 5, 52).X,
                                           convert1(wgs, besselGeo, 5, 52).Y);
    // The one-step conversion must match the two separate steps, which shows that the datum shift
    // comes before the grid and is applied once.
    const TPointDouble direct = convert1(wgs, rdm, 5, 52);
    EXPECT_NEAR(direct.X, viaBessel.X, 1e-6);
    EXPECT_NEAR(direct.Y, viaBessel.Y, 1e-6);
    EXPECT_NEAR(convert1(besselGeo, rdm, 5, 52).X, 128383.4745, 1e-3);
    const TPointDouble km = convert1(wgs, rdkm, 5, 52);
    EXPECT_NEAR(km.X, direct.X / 1000, 1e-9);
    EXPECT_NEAR(convert1(wgs, rdft, 5, 52).Y, direct.Y / 0.3048, 1e-6);
    const TPointDouble home = convert1(rdkm, wgs, km.X, km.Y);
    EXPECT_NEAR(home.X, 5, 1e-8);
    EXPECT_NEAR(home.Y, 52, 1e-8);

    // Same method and parameters, other unit: only rescaled.
    EXPECT_NEAR(convert1(rdm, rdkm, 155000, 463000).X, 155, 1e-12);

    // Other method with equal parameter values: a real conversion.
    auto tmS = projected(mplTransverseMercator, mplWGS84);
    auto stS = projected(mplStereographic, mplWGS84);
    // With the same five values in both, only the method tells the settings apart. A short cut
    // that compared parameters alone would return the input unchanged.
    setParams(*tmS, {5, 52, 1, 1000, 2000});
    setParams(*stS, {5, 52, 1, 1000, 2000});
    // The point lies 3 degrees away from the origin in both directions. Near (5, 52) the two
    // projections almost agree, and the check for a difference of more than 1 m would prove
    // nothing.
    const TPointDouble tmPoint = convert1(wgs, tmS, 8, 55);
    const TPointDouble stPoint = convert1(wgs, stS, 8, 55);
    const TPointDouble across = convert1(tmS, stS, tmPoint.X, tmPoint.Y);
    EXPECT_NEAR(across.X, stPoint.X, 1e-3);
    EXPECT_NEAR(across.Y, stPoint.Y, 1e-3);
    EXPECT_GT(std::abs(across.X - tmPoint.X), 1.0);

    // Projected to projected on other spheroids: inverse, shift, forward.
    auto utm = projected(mplUTM, mplWGS84);
    // This grid position is where Bessel (5, 52) falls in RD, so the expected value can be built
    // from the geographic side: Bessel to WGS84, then UTM.
    const TPointDouble u = convert1(rdm, utm, 128383.4745, 445698.8043);
    const TPointDouble uDirect = convert1(wgs, utm, convert1(besselGeo, wgs, 5, 52).X, convert1(besselGeo, wgs, 5, 52).Y);
    EXPECT_NEAR(u.X, uDirect.X, 1e-3);
    EXPECT_NEAR(u.Y, uDirect.Y, 1e-3);

    // A projection without parameters runs the full road and fails there.
    auto bare = projected(mplUTM, mplWGS84);
    bare->Projection()->SetNumberOfParameters(0);
    // The two differ only in unit, which would normally mean a simple rescaling. An empty
    // parameter list does not qualify for that, and the full conversion fails with 9.
    auto bare2 = projected(mplUTM, mplWGS84, mplKilometer);
    bare2->Projection()->SetNumberOfParameters(0);
    EXPECT_EQ(conversionError(bare, bare2, {{1, 1}}).number(), 9);
}

TEST(ProjPipeline, LinearDisplayMapsRawValuesOnly)
{
    // The identifier is recognised in either case, and the kind of coordinates makes no
    // difference.
    for (const char* id : {"Linear", "LINEAR"}) {
        for (int32_t kind : {mplProjectedCoord, mplGeographicCoord}) {
            auto lin = setting(kind, mplLinear, mplBessel1841, mplKilometer);
            lin->Projection()->SetID(QString::fromLatin1(id));
            // X = 100 + 1 * 52.3 + 0 * 5.5 = 152.3 and Y = -50 + 0 * 52.3 + 1 * 5.5 = -44.5. The
            // input is not read as degrees and minutes, which would make 52.3 into 52.5, nor is
            // the result divided by 1000 for kilometres or shifted to Bessel.
            setParams(*lin, {100, 1, 0, -50, 0, 1});
            const TPointDouble p = convert1(geographic(mplWGS84, mplDegree), lin, 52.3, 5.5);
            EXPECT_EQ(p.X, 152.3) << id << kind;
            EXPECT_EQ(p.Y, -44.5) << id << kind;
        }
    }
}

TEST(ProjPipeline, SphereNamesAndGeocentricLongitudes)
{
    // Lower-case "sphere": spherical formulas, but the change of spheroid
    // treats it as an ellipsoid with its own flattening (1: no constants).
    auto lower = projected(mplTransverseMercator, mplCustom);
    lower->Spheroid()->setSphereName(QStringLiteral("sphere"));
    auto sphereTm = projected(mplTransverseMercator, mplSphere);
    EXPECT_EQ(conversionError(geographic(), lower, {{5, 52}}).number(), 11);
    const TPointDouble onSphere = convert1(geographic(mplSphere), sphereTm, 5, 52);
    auto lowerGeo = geographic(mplCustom);
    lowerGeo->Spheroid()->setSphereName(QStringLiteral("sphere"));
    // Both settings carry the same spheroid name, so no change of spheroid takes place and the
    // missing constants do no harm. What remains is the spherical formula, which must give exactly
    // the value of the predefined sphere.
    const TPointDouble onLower = convert1(lowerGeo, lower, 5, 52);
    EXPECT_EQ(onLower.X, onSphere.X);

    auto g = geographic();
    // The points lie on the equator along the negative X axis and both Y axes. A half turn comes
    // back as -Pi even though the source says Pi, and an X of 0 gives a quarter turn with the sign
    // of Y.
    DoubleArray X{-6378137.0, 0.0, 0.0}, Y{0.0, 6378137.0, -6378137.0}, Z{0.0, 0.0, 0.0};
    PointArray src{{Pi, 0}, {0, 0}, {0, 0}}, out(3);
    GeocentricToGeographic(*g, X, Y, Z, src, out);
    EXPECT_EQ(out[0].X, -Pi);
    EXPECT_EQ(out[1].X, Pi / 2);
    EXPECT_EQ(out[2].X, -Pi / 2);
    // On the polar axis X and Y are both 0, so there is no longitude to derive, and the call fails
    // with 11.
    DoubleArray X0{0.0}, Y0{0.0}, Z0{6356752.0};
    PointArray src0{{0, 0}}, out0(1);
    EXPECT_EQ(errorOf([&] { GeocentricToGeographic(*g, X0, Y0, Z0, src0, out0); }), 11);
}

TEST(ProjPipeline, DatumShiftRotationsAndScale)
{
    // Rotations in microradians and scale in parts per million, linearised
    // position-vector form; the Display side is undone with negated values.
    auto from = geographic(mplCustom), to = geographic(mplWGS84);
    // Starting from the WGS84 values leaves rotation and scale as the only differences from the
    // target.
    DefaultSpheroid(*from->Spheroid(), mplWGS84);
    from->Spheroid()->setEditable(true);
    from->Spheroid()->setSphereName(QStringLiteral("Rotated"));
    from->Spheroid()->setRotationZ(10);
    from->Spheroid()->setScaleFactor(5);
    DoubleArray X{1000.0}, Y{2000.0}, Z{3000.0};
    ShiftDatum(*from, *to, X, Y, Z);
    // A rotation of 10 is 1e-5 rad and a scale of 5 is 5e-6. X becomes 1000 + 0.005 - 0.02 =
    // 999.985, Y becomes 2000 + 0.01 + 0.01 = 2000.02 and Z, which a rotation about its own axis
    // leaves alone, 3000.015.
    EXPECT_NEAR(X[0], 1000 + 5e-6 * 1000 - 1e-5 * 2000, 1e-9);
    EXPECT_NEAR(Y[0], 2000 + 1e-5 * 1000 + 5e-6 * 2000, 1e-9);
    EXPECT_NEAR(Z[0], 3000 + 5e-6 * 3000, 1e-9);
    DoubleArray X2{1000.0}, Y2{2000.0}, Z2{3000.0};
    // Negating the values is not the exact inverse of a linearised shift. A second-order rest of
    // about 3e-7 remains in X, which is why the tolerance is 1e-6 and not 1e-9.
    ShiftDatum(*from, *from, X2, Y2, Z2);
    EXPECT_NEAR(X2[0], 1000, 1e-6);
    EXPECT_NEAR(Y2[0], 2000, 1e-6);
}

TEST(ProjPipeline, LongArraysConvertLikeSinglePoints)
{
    auto wgs = geographic();
    auto rd = projected(mplRDNAP, mplBessel1841);
    PointArray pts;
    for (int i = 0; i < 10000; ++i) pts.push_back({3.3 + 0.0004 * i, 50.7 + 0.0003 * i});
    const PointArray all = convert(wgs, rd, pts);
    ASSERT_EQ(all.size(), pts.size());
    // The indexes cover both ends and both sides of 4096, where work split into blocks of that
    // size would show a seam. Each value must equal its single conversion exactly.
    for (std::size_t i : {std::size_t{0}, std::size_t{4095}, std::size_t{4096}, std::size_t{9999}}) {
        const TPointDouble one = convert1(wgs, rd, pts[i].X, pts[i].Y);
        EXPECT_EQ(all[i].X, one.X) << i;
        EXPECT_EQ(all[i].Y, one.Y) << i;
    }

    // A failure late in the array keeps what was converted before it.
    auto bessel = geographic(mplBessel1841);
    PointArray withPole(9000, {5, 52});
    // The pole sits at index 8000 of 9000, so there are good points on both sides of the failing
    // one.
    withPole[8000] = {5, 90};
    CMapProjection mp;
    mp.setOriginal(bessel);
    mp.setDisplay(rd);
    std::vector<int32_t> s{0}, so;
    PointArray out;
    EXPECT_EQ(errorOf([&] { mp.ConvertPoints(s, so, withPole, out); }), 11);
    ASSERT_EQ(out.size(), withPole.size());
    EXPECT_NEAR(out[100].X, 128383.4745, 1e-3);
    // The output has its full length despite the error. Points after the failure are zero, even
    // though they could have been converted on their own.
    EXPECT_EQ(out[8999].X, 0);
    // The same in place: no copy of the points is made, and what the
    // failure leaves is cleared all the same.
    PointArray same = withPole;
    EXPECT_EQ(errorOf([&] { mp.ConvertPoints(s, so, same, same); }), 11);
    ASSERT_EQ(same.size(), withPole.size());
    EXPECT_EQ(same[100].X, out[100].X);
    EXPECT_EQ(same[7999].Y, out[7999].Y);
    // In place, index 7999 is the last converted point and 8000 the first cleared one. Without the
    // clearing, the tail would still hold degrees such as 5 next to grid coordinates in metres.
    EXPECT_EQ(same[8000].X, 0);
    EXPECT_EQ(same[8999].X, 0);
    // Settings alike: nothing is converted, the points are zero either way.
    CMapProjection alike;
    alike.setOriginal(bessel);
    // A clone is a different object, so the match is found by comparing values, not pointers.
    alike.setDisplay(bessel->Clone());
    PointArray inPlace = pts;
    // With equal settings an in-place call wipes the caller's points. Whoever converts in place
    // must keep a copy or compare the settings first, because the 0 arrives when the data is
    // already gone.
    EXPECT_EQ(alike.ConvertPoints(s, so, inPlace, inPlace), 0);
    EXPECT_EQ(inPlace.size(), pts.size());
    EXPECT_EQ(std::count_if(inPlace.begin(), inPlace.end(), [](const TPointDouble& p) { return p.X != 0 || p.Y != 0; }), 0);
}

TEST(ProjMapProjection, ComparisonReadsParametersByPosition)
{
    auto a = projected(mplUTM, mplWGS84), b = projected(mplUTM, mplWGS84);
    EXPECT_TRUE(CMapProjection::SettingsEqual(*a, *b));
    // The name of a parameter counts in the comparison, unlike its unit: the values are still the
    // same here, yet the settings are no longer equal.
    b->Projection()->Parameters()->Item(1)->setName(QStringLiteral("Zone"));
    EXPECT_FALSE(CMapProjection::SettingsEqual(*a, *b));
    auto c = projected(mplUTM, mplWGS84);
    // Both settings lose their fifth parameter and so remain alike. The call still fails with 9
    // instead of returning 0, so a missing parameter is an error and not a match.
    c->Projection()->Parameters()->Remove(5);
    auto d = projected(mplUTM, mplWGS84);
    d->Projection()->Parameters()->Remove(5);
    const vb::Error e = conversionError(c, d, {{500000, 0}});
    EXPECT_EQ(e.number(), 9);
    EXPECT_EQ(e.source(), QStringLiteral("CMapProjection::ConverPoints"));
    auto tmS = projected(mplTransverseMercator, mplWGS84);
    EXPECT_FALSE(CMapProjection::SettingsEqual(*a, *tmS));
}
