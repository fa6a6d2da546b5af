// The predefined spheroids and projections, the collections and the
// settings' refill rules.
#include "ProjTestUtil.h"

#include "map/projection/Defaults.h"
#include "map/projection/Projection.h"
#include "map/projection/Spheroid.h"

using namespace projtest;

namespace {

// One expected spheroid: the number that selects it, its name, semi-major axis, inverse flattening
// and translations. Rotations and scale have no column because expectRow wants 0 for them in every
// row.
struct SpheroidRow {
    int32_t member;
    const char* name;
    double a, invF, tx, ty, tz;
};

// Collection order.
const SpheroidRow kSpheroids[] = {
    {mplAiry1830, "Airy 1830", 6377563.396, 299.324964, 0, 0, 0},
    {mplBessel1841, "Bessel 1841 (Dutch Datum)", 6377397.155, 299.1528128, 593, 26, 478},
    {mplClarke1866, "Clarke 1866", 6378206.4, 294.978698, 0, 0, 0},
    {mplClarke1880modified, "Clarke 1880 modified", 6378249.145, 293.4663, 0, 0, 0},
    {mplClarke1880, "Clarke 1880", 6378249.145, 293.465, 0, 0, 0},
    {mplED50, "ED50", 6378388, 297, -86.5, -96.5, -118.5},
    {mplED87, "ED87", 6378388, 297, -83, -96, -113},
    {mplEverest1830, "Everest 1830", 6377276.345, 300.8017, 0, 0, 0},
    {mplHayford1919, "Hayford 1919", 6378388, 297, 0, 0, 0},
    {mplInternational1930, "International 1930", 6378388, 297, 0, 0, 0},
    {mplKrassovski1940, "Krassovski 1940", 6378245, 298.3, 0, 0, 0},
    {mplGRS67, "GRS67", 6378160, 298.247167427, 0, 0, 0},
    {mplIAG1975, "IAG 1975", 6378140, 298.257222, 0, 0, 0},
    {mplGRS80, "GRS80", 6378137, 298.257222101, 0, 0, 0},
    {mplWGS84, "WGS84", 6378137, 298.257223563, 0, 0, 0},
    {mplModifiedAiry, "Modified Airy", 6377340.189, 299.3249646, 0, 0, 0},
    {mplAustralianNational, "Australian National", 6378160, 298.25, 0, 0, 0},
    {mplFischer1960Mercury, "Fischer 1960 (Mercury)", 6378166, 298.3, 0, 0, 0},
    {mplFischer1968, "Fischer 1968", 6378150, 298.3, 0, 0, 0},
    {mplModifiedFischer1960, "Modified Fischer 1960", 6378155, 298.3, 0, 0, 0},
    {mplHelmert1906, "Helmert 1906", 6378200, 298.3, 0, 0, 0},
    {mplHough1960, "Hough 1960", 6378270, 297, 0, 0, 0},
    {mplIndonesian1974, "Indonesian 1974", 6378160, 298.247, 0, 0, 0},
    {mplSouthAmerican1969, "South American 1969", 6378160, 298.25, 0, 0, 0},
    {mplWGS60, "WGS60", 6378165, 298.3, 0, 0, 0},
    {mplWGS66, "WGS66", 6378145, 298.25, 0, 0, 0},
    {mplWGS72, "WGS72", 6378135, 298.26, 0, 8, 10},
    {mplSphere, "Sphere", 6382644.571, 1, 0, 0, 0},
};

// Compares doubles exactly, with no tolerance, so a constant in the table must be the same double
// as the one the library stores. The row name is added to numeric failures to show which spheroid
// differs.
void expectRow(const CSpheroid& s, const SpheroidRow& r)
{
    EXPECT_EQ(s.SphereName(), QString::fromLatin1(r.name));
    EXPECT_EQ(s.SemiMajorAxis(), r.a) << r.name;
    EXPECT_EQ(s.InverseFlattening(), r.invF) << r.name;
    EXPECT_EQ(s.TranslationX(), r.tx) << r.name;
    EXPECT_EQ(s.TranslationY(), r.ty) << r.name;
    EXPECT_EQ(s.TranslationZ(), r.tz) << r.name;
    EXPECT_EQ(s.RotationX(), 0) << r.name;
    EXPECT_EQ(s.RotationY(), 0) << r.name;
    EXPECT_EQ(s.RotationZ(), 0) << r.name;
    EXPECT_EQ(s.ScaleFactor(), 0) << r.name;
}

} // namespace

TEST(ProjSpheroids, CollectionHoldsThePredefinedSpheroidsInOrderLocked)
{
    CSpheroids all;
    // A wrong count ends the test here, before the loop pairs collection items with table rows
    // that may not match.
    ASSERT_EQ(all.Count(), 28);
    for (int32_t i = 0; i < 28; ++i) {
        // Table rows count from 0 and collection items from 1: kSpheroids[14], the WGS84 row, is
        // compared with Item(15).
        const auto s = all.Item(i + 1);
        expectRow(*s, kSpheroids[i]);
        EXPECT_FALSE(s->Editable());
        // A refused setter must raise 383 and also leave the value alone, hence the second read of
        // the axis on the next line.
        EXPECT_EQ(errorOf([&] { s->setSemiMajorAxis(1); }), 383);
        EXPECT_EQ(s->SemiMajorAxis(), kSpheroids[i].a);
        // Shared pointers compare by address, so this proves that the lower-case key leads to the
        // very object found by position, not to an equal copy.
        EXPECT_EQ(all.Item(QString::fromLatin1(kSpheroids[i].name).toLower()), s) << "keys ignore case";
    }
    // A failed lookup has two error numbers: an unknown key raises 5, a position outside 1..Count
    // raises 9. "Custom" is unknown here although DefaultSpheroid can build it.
    EXPECT_EQ(errorOf([&] { all.Item(QStringLiteral("Custom")); }), 5);
    EXPECT_EQ(errorOf([&] { all.Item(29); }), 9);
    EXPECT_EQ(errorOf([&] { all.Item(0); }), 9);
}

// Reaches the same values by member number instead of by position, so the builder and the
// collection are both held to one table.
TEST(ProjSpheroids, EveryBuilderAgreesWithTheTableAndCustomStaysEditable)
{
    for (const SpheroidRow& r : kSpheroids) {
        CSpheroid s;
        ASSERT_TRUE(DefaultSpheroid(s, r.member));
        expectRow(s, r);
        EXPECT_FALSE(s.Editable());
    }
    CSpheroid custom;
    ASSERT_TRUE(DefaultSpheroid(custom, mplCustom));
    // The custom spheroid starts as a sphere-sized one with inverse flattening 1, and it is the
    // one that comes out unlocked.
    expectRow(custom, {mplCustom, "Custom", SphereRadius, 1, 0, 0, 0});
    EXPECT_TRUE(custom.Editable());
    // A number without a predefined spheroid returns false and must not fill the object partly;
    // the name still being empty shows that nothing was written.
    CSpheroid untouched;
    EXPECT_FALSE(DefaultSpheroid(untouched, 28));
    EXPECT_FALSE(DefaultSpheroid(untouched, -1));
    EXPECT_EQ(untouched.SphereName(), QString());
}

TEST(ProjSpheroids, CollectionAddRemoveAndSharedObjects)
{
    CSpheroids all;
    auto wgs = all.Item(QStringLiteral("WGS84"));
    EXPECT_EQ(all.Item(QStringLiteral("WGS84")), wgs);
    // Item hands out the stored object itself. Unlocking and editing it through this pointer
    // therefore changes what Item(15) reports afterwards.
    wgs->setEditable(true);
    wgs->setSemiMajorAxis(1);
    EXPECT_EQ(all.Item(15)->SemiMajorAxis(), 1);

    auto extra = std::make_shared<CSpheroid>();
    // The key differs from the existing "GRS80" in case alone and still counts as a duplicate. The
    // refused Add must leave the count at 28.
    EXPECT_EQ(errorOf([&] { all.Add(extra, QStringLiteral("grs80")); }), 457);
    EXPECT_EQ(all.Count(), 28);
    // Without a key the same object is accepted and goes to the end, where position 29 finds it.
    all.Add(extra);
    EXPECT_EQ(all.Count(), 29);
    EXPECT_EQ(all.Item(29), extra);

    // The count goes from 29 to 28 with the first removal. The second finds no such key, raises 5
    // and changes nothing.
    all.Remove(QStringLiteral("Sphere"));
    EXPECT_EQ(errorOf([&] { all.Remove(QStringLiteral("Sphere")); }), 5);
    EXPECT_EQ(all.Count(), 28);
    EXPECT_EQ(all.NewEnum().front()->SphereName(), QStringLiteral("Airy 1830"));
}

// A newly made spheroid is locked and zeroed, so every setter is refused until setEditable(true)
// is called.
TEST(ProjSpheroid, LockRefusesEveryValueWithItsOldValueKept)
{
    CSpheroid s;
    EXPECT_FALSE(s.Editable());
    EXPECT_EQ(s.SemiMajorAxis(), 0);
    // Each lambda captures the spheroid by reference, so all ten setters are tried on the same
    // locked object. A new value setter belongs in this list too.
    const std::function<void()> setters[] = {
        [&] { s.setScaleFactor(1); },       [&] { s.setRotationX(1); },      [&] { s.setRotationY(1); },
        [&] { s.setRotationZ(1); },         [&] { s.setInverseFlattening(1); }, [&] { s.setSemiMajorAxis(1); },
        [&] { s.setSphereName("x"); },      [&] { s.setTranslationX(1); },   [&] { s.setTranslationY(1); },
        [&] { s.setTranslationZ(1); },
    };
    for (const auto& set : setters) EXPECT_EQ(errorOf(set), 383);
    EXPECT_EQ(s.SphereName(), QString());
    EXPECT_EQ(s.ScaleFactor(), 0);

    // The same rules through the contract.
    std::shared_ptr<ISpheroid> c = std::make_shared<CSpheroid>();
    // Calls through the interface must obey the same lock as calls on the class; the two routes
    // could otherwise drift apart.
    EXPECT_EQ(errorOf([&] { c->setSphereName("x"); }), 383);
    c->setEditable(true);
    c->setSphereName("x");
    // Locking and unlocking again must switch only the permission: the name set in between is
    // still there.
    c->setEditable(false);
    c->setEditable(true);
    EXPECT_EQ(c->SphereName(), QStringLiteral("x"));
    auto before = c->Clone();
    // Assigning a clone has no effect, even on an unlocked spheroid: the name stays "x" although
    // the object passed in has none.
    c->setClone(std::make_shared<CSpheroid>());
    EXPECT_EQ(c->SphereName(), QStringLiteral("x"));
    EXPECT_NE(before, c);
}

// Covers both lock states: a copy of a predefined spheroid is locked like its source, a copy of a
// custom one can be edited at once.
TEST(ProjSpheroid, CloneCopiesValuesAndLock)
{
    CSpheroids all;
    auto bessel = all.Item(2);
    auto copy = bessel->Clone();
    EXPECT_NE(copy, bessel);
    expectRow(*copy, kSpheroids[1]);
    EXPECT_FALSE(copy->Editable());

    CSpheroid custom;
    DefaultSpheroid(custom, mplCustom);
    // Rotation and scale are 0 in every predefined spheroid, so a clone that forgot them would go
    // unnoticed without these values.
    custom.setRotationX(1.5);
    custom.setScaleFactor(-2);
    auto c2 = custom.Clone();
    EXPECT_TRUE(c2->Editable());
    EXPECT_EQ(c2->RotationX(), 1.5);
    EXPECT_EQ(c2->ScaleFactor(), -2);
    // Editing the copy must not reach the source, which keeps its starting axis.
    c2->setSemiMajorAxis(5);
    EXPECT_EQ(custom.SemiMajorAxis(), SphereRadius);
}

namespace {

// One expected parameter. The limits are what the parameter reports, not a range that its setter
// enforces.
struct ParamRow {
    const char* name;
    double value;
    const char* unit;
    double min, max;
};

// The limit that a fresh CParameter reports, with either sign. Rows that use it, such as those of
// UTM, expect limits equal to these defaults.
constexpr double F = 999999.99;

// One expected projection with its parameters in positional order. The id is compared with ID()
// and also serves as the key in the projections collection.
struct ProjectionRow {
    int32_t method;
    const char* name;
    const char* id;
    std::vector<ParamRow> params;
};

// The table is built at the first call and kept for the whole run, so callers may hold references
// and iterators into it.
const std::vector<ProjectionRow>& projectionRows()
{
    static const std::vector<ProjectionRow> rows = {
        {mplTransverseMercator, "Transverse Mercator", "TransverseMercator",
         {{"Central Meridian", 3, "DDeg", -180, 180},
          {"Reference Latitude", 0, "DDeg", -90, 90},
          {"Scale Factor", 0.9996, "-", 0.5, 1.5},
          {"False Easting", 500000, "m", 0, 1e9},
          {"False Northing", 0, "m", 0, 1e9}}},
        {mplUTM, "UTM", "UTM",
         {{"Zone (1-60)", 31, "-", 1, 60},
          {"Reference Latitude", 0, "DDeg", -F, F},
          {"Scale Factor", 0.9996, "-", -F, F},
          {"False Easting", 500000, "m", -F, F},
          {"False Northing", 0, "m", -F, F}}},
        {mplLambertConformalConic, "Lambert Conformal Conic", "LambertConformalConic",
         {{"Central Meridian", -96, "DDeg", -180, 180},
          {"Reference Latitude", 23, "DDeg", -57.5, 90},
          {"Standard Parallel 1", 33, "DDeg", -90, 90},
          {"Standard Parallel 2", 45, "DDeg", -90, 90},
          {"False Easting", 0, "m", 0, 1e9},
          {"False Northing", 0, "m", 0, 1e9},
          {"Minimum Latitude", -57.5, "DDeg", -85, 85}}},
        {mplStereographic, "Stereographic", "Stereographic",
         {{"Central Meridian", -100, "DDeg", -180, 180},
          {"Reference Latitude", 40, "DDeg", -90, 90},
          {"Central Scale Factor", 1, "-", 0.5, 1.5},
          {"False Easting", 0, "m", 0, 1e9},
          {"False Northing", 0, "m", 0, 1e9}}},
        {mplRDNAP, "RD-NAP (Amersfoort)", "RDNAP",
         {{"Longitude Amersfoort", 5.387638889, "DDeg", -F, F},
          {"Latitude Amersfoort", 52.121097249, "DDeg", -F, F},
          {"Central Scale Factor", 0.9999079, "-", -F, F},
          {"False Easting", 155000, "m", -F, F},
          {"False Northing", 463000, "m", -F, F}}},
        {mplLinear, "Linear", "Linear",
         {{"Translation Xo", 0, "m", -1e20, 1e20},
          {"Multiply constant Cxx", 1, "-", -1e9, 1e9},
          {"Multiply constant Cxy", 0, "-", -1e9, 1e9},
          {"Translation Yo", 0, "m", -1e20, 1e20},
          {"Multiply constant Cyx", 0, "-", -1e9, 1e9},
          {"Multiply constant Cyy", 1, "-", -1e9, 1e9}}},
    };
    return rows;
}

void expectProjection(const CProjection& p, const ProjectionRow& r)
{
    EXPECT_EQ(p.ProjectionName(), QString::fromLatin1(r.name));
    EXPECT_EQ(p.ID(), QString::fromLatin1(r.id));
    // A failed ASSERT returns from this helper only; the calling test goes on. It stands before
    // the loop because both lists are indexed by this count, and a mismatch would read past the
    // end of one of them.
    ASSERT_EQ(p.NumberOfParameters(), static_cast<int32_t>(r.params.size()));
    ASSERT_EQ(p.Parameters()->Count(), p.NumberOfParameters());
    for (int32_t i = 0; i < p.NumberOfParameters(); ++i) {
        const auto par = p.Parameters()->Item(i + 1);
        const ParamRow& w = r.params[static_cast<std::size_t>(i)];
        EXPECT_EQ(par->Name(), QString::fromLatin1(w.name)) << r.id << i;
        EXPECT_EQ(par->Value(), w.value) << r.id << i;
        EXPECT_EQ(par->Unit(), QString::fromLatin1(w.unit)) << r.id << i;
        EXPECT_EQ(par->Min(), w.min) << r.id << i;
        EXPECT_EQ(par->Max(), w.max) << r.id << i;
    }
}

} // namespace

// One settings object goes through all methods in turn, so each refill must also clear what the
// last one left. From Lambert to Stereographic, for example, the list has to shrink from seven
// parameters to five.
TEST(ProjProjections, EachMethodFillsTheSettingsProjection)
{
    CMapProjectionSetting s;
    for (const ProjectionRow& r : projectionRows()) {
        SCOPED_TRACE(r.id);
        s.setProjectionMethod(r.method);
        EXPECT_EQ(s.ProjectionMethod(), r.method);
        expectProjection(*s.Projection(), r);
    }
}

TEST(ProjProjections, CollectionOrderKeysAndErrors)
{
    CProjections all;
    const int32_t order[] = {0, 1, 2, 3, 4, 5}; // TM, UTM, LCC, Stereographic, RD, Linear
    const int32_t methods[] = {mplTransverseMercator, mplUTM, mplLambertConformalConic, mplStereographic,
                               mplRDNAP, mplLinear};
    ASSERT_EQ(all.Count(), 6);
    for (int32_t i : order) {
        // Rows are looked up by method number, so the order of the table does not matter here; the
        // methods array alone states the expected collection order.
        const auto& row = *std::find_if(projectionRows().begin(), projectionRows().end(),
                                        [&](const ProjectionRow& r) { return r.method == methods[i]; });
        expectProjection(*all.Item(i + 1), row);
        // Key and position must lead to the same object, not to two equal ones.
        EXPECT_EQ(all.Item(QString::fromLatin1(row.id)), all.Item(i + 1));
    }
    EXPECT_EQ(all.Item(QStringLiteral("transversemercator")), all.Item(1));
    EXPECT_EQ(errorOf([&] { all.Item(QStringLiteral("Mercator")); }), 5);
    // With six items, 7 is the first position past the end. The refusal leaves all six in place,
    // which the final count of 7 after one Add confirms.
    EXPECT_EQ(errorOf([&] { all.Remove(7); }), 9);
    EXPECT_EQ(errorOf([&] { all.Add(std::make_shared<CProjection>(), QStringLiteral("utm")); }), 457);
    auto p = std::make_shared<CProjection>();
    // Add returns the object it was given, and it needs no key.
    EXPECT_EQ(all.Add(p), p);
    EXPECT_EQ(all.Count(), 7);
}

TEST(ProjProjection, ParameterFreshValuesCloneAndNoChecks)
{
    CParameter par;
    EXPECT_EQ(par.Min(), -999999.99);
    EXPECT_EQ(par.Max(), 999999.99);
    EXPECT_EQ(par.Value(), 0);
    EXPECT_EQ(par.Name(), QString());
    EXPECT_EQ(par.Unit(), QString());
    par.setMax(180);
    // The value 500 lies above the maximum of 180 set just before and is still accepted: limits
    // are information for the caller, and keeping to them is the caller's task.
    par.setValue(500);
    EXPECT_EQ(par.Value(), 500);
    par.setName("n");
    par.setUnit("u");
    par.setMin(-1);
    // By now every field differs from its fresh value, so a field left out of the clone would
    // show.
    auto c = par.Clone();
    EXPECT_EQ(c->Name(), QStringLiteral("n"));
    EXPECT_EQ(c->Unit(), QStringLiteral("u"));
    EXPECT_EQ(c->Min(), -1);
    EXPECT_EQ(c->Max(), 180);
    EXPECT_EQ(c->Value(), 500);
}

// The name and ID refuse changes, while the parameter count and list accept them. The steps build
// on each other: the count of -2 set midway is still expected further down.
TEST(ProjProjection, ReadOnlyNamesNumberOfParametersAndParametersSet)
{
    CMapProjectionSetting s;
    s.setProjectionMethod(mplLambertConformalConic);
    const auto p = s.Projection();
    EXPECT_EQ(errorOf([&] { p->setID("x"); }), 383);
    EXPECT_EQ(errorOf([&] { p->setProjectionName("x"); }), 383);
    std::shared_ptr<IProjection> ip = p;
    EXPECT_EQ(errorOf([&] { ip->setID("x"); }), 383);
    EXPECT_EQ(ip->ID(), QStringLiteral("LambertConformalConic"));

    // Setting the count replaces the list with that many blank parameters. Afterwards the first
    // one has no name, where "Central Meridian" stood before.
    ip->setNumberOfParameters(3);
    EXPECT_EQ(p->NumberOfParameters(), 3);
    ASSERT_EQ(p->Parameters()->Count(), 3);
    EXPECT_EQ(p->Parameters()->Item(1)->Name(), QString());
    // A negative count is stored as given, but the list is simply empty. NumberOfParameters() and
    // Parameters()->Count() can thus differ, so loops should use the latter.
    ip->setNumberOfParameters(-2);
    EXPECT_EQ(p->NumberOfParameters(), -2);
    EXPECT_EQ(p->Parameters()->Count(), 0);

    auto two = std::make_shared<CParameters>();
    two->Add(std::make_shared<CParameter>());
    two->Add(std::make_shared<CParameter>(), QStringLiteral("k"));
    // A list that is handed in is shared, not copied, and the stored number is not brought into
    // line: it stays -2 beside two parameters.
    ip->setParameters(two);
    EXPECT_EQ(p->Parameters(), two);
    EXPECT_EQ(p->NumberOfParameters(), -2);
    // An object of another class raises 13, and the check comes before the assignment, so the
    // earlier list is still in place.
    EXPECT_EQ(errorOf([&] { ip->setParameters(std::make_shared<CSpheroid>()); }), 13);
    EXPECT_EQ(p->Parameters(), two);
    EXPECT_EQ(two->Item(QStringLiteral("K")), two->Item(2));
}

TEST(ProjProjection, CloneCopiesNameIdAndParameters)
{
    CMapProjectionSetting s;
    s.setProjectionMethod(mplStereographic);
    // Replaces the default reference latitude of 40, so the clone can be seen to copy current
    // values instead of filling in the method's defaults again.
    s.Projection()->Parameters()->Item(2)->setValue(52);
    const auto c = s.Projection()->Clone();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->ID(), QStringLiteral("Stereographic"));
    EXPECT_EQ(c->ProjectionName(), QStringLiteral("Stereographic"));
    EXPECT_EQ(c->NumberOfParameters(), 5);
    EXPECT_EQ(c->Parameters()->Item(2)->Value(), 52);
    // The copy is deep: it has its own parameter objects, and editing one side leaves the other
    // alone.
    EXPECT_NE(c->Parameters()->Item(2), s.Projection()->Parameters()->Item(2));
    std::shared_ptr<IProjection> ip = s.Projection();
    EXPECT_TRUE(ip->Clone());

    // A parameter a client added under a key is found by that key in the copy.
    s.Projection()->Parameters()->Add(std::make_shared<CParameter>(), QStringLiteral("Extra"));
    // The five standard parameters plus the added one make six. Finding "extra" at position 6
    // shows that the copy keeps both order and key.
    const auto keyed = s.Projection()->Clone();
    ASSERT_EQ(keyed->Parameters()->Count(), 6);
    EXPECT_EQ(keyed->Parameters()->Item(QStringLiteral("extra")), keyed->Parameters()->Item(6));
    EXPECT_EQ(errorOf([&] { keyed->Parameters()->Item(QString()); }), 5);
}

TEST(ProjCollections, AnEmptyReferenceIsRefusedAndNothingChanges)
{
    // Every reader of an item dereferences it: an empty one is refused at once.
    CParameters params;
    CProjections projections;
    CSpheroids spheroids;
    // The refused Add must not reserve its key: the same key "k" is accepted with a real parameter
    // at the end of the test.
    EXPECT_EQ(errorOf([&] { params.Add(nullptr, QStringLiteral("k")); }), 91);
    EXPECT_EQ(errorOf([&] { projections.Add(nullptr); }), 91);
    EXPECT_EQ(errorOf([&] { spheroids.Add(nullptr); }), 91);
    EXPECT_EQ(params.Count(), 0);
    // The predefined items are still complete: six projections and 28 spheroids.
    EXPECT_EQ(projections.Count(), 6);
    EXPECT_EQ(spheroids.Count(), 28);
    params.Add(std::make_shared<CParameter>(), QStringLiteral("k"));
    EXPECT_EQ(params.Count(), 1);
}

// Goes through a single settings object in sequence, so later expectations depend on the state
// left by earlier steps, such as the last unit text.
TEST(ProjSetting, ConstructionDefaultsAndRefillRules)
{
    CMapProjectionSetting s;
    EXPECT_EQ(s.ProjectionType(), mplGeographicCoord);
    EXPECT_EQ(s.UnitType(), mplDigitalDegree);
    EXPECT_EQ(s.Unit(), QStringLiteral("Digital Degree (dd.d)"));
    EXPECT_EQ(s.ReferenceSpheroid(), mplWGS84);
    EXPECT_EQ(s.Spheroid()->SphereName(), QStringLiteral("WGS84"));
    EXPECT_FALSE(s.Spheroid()->Editable());
    EXPECT_EQ(s.ProjectionMethod(), mplTransverseMercator);
    EXPECT_EQ(s.Projection()->ID(), QStringLiteral("TransverseMercator"));

    const char* units[] = {"Meter", "Kilometer", "Mile", "Inch", "Feet", "Yard", "Nautical Mile",
                           "Degree (dd.mmss)", "Digital Degree (dd.d)", "Radian"};
    // The unit number is the index into the texts, so units[8] is the "Digital Degree (dd.d)" that
    // a new object starts with.
    for (int32_t u = 0; u <= 9; ++u) {
        s.setUnitType(u);
        EXPECT_EQ(s.Unit(), QString::fromLatin1(units[u]));
    }
    // An unknown unit number is stored, but the text is not touched: it remains "Radian" from the
    // loop's last pass, with u = 9.
    s.setUnitType(12);
    EXPECT_EQ(s.UnitType(), 12);
    EXPECT_EQ(s.Unit(), QStringLiteral("Radian"));
    EXPECT_EQ(errorOf([&] { s.setUnit("Meter"); }), 383);
    EXPECT_EQ(s.Unit(), QStringLiteral("Radian"));

    // Refill in place: holders of the objects see the new values; edits are dropped.
    const auto proj = s.Projection();
    // These pointers are taken once and read after each change below. If a setter swapped the
    // object instead of refilling it, they would show old values.
    const auto sph = s.Spheroid();
    proj->Parameters()->Item(1)->setValue(42);
    // Choosing the method already in force still refills: the edited central meridian of 42 goes
    // back to 3.
    s.setProjectionMethod(mplTransverseMercator);
    EXPECT_EQ(proj->Parameters()->Item(1)->Value(), 3);
    // An unknown method number is kept as the setting's number while the projection stays as it
    // was, so the two no longer match.
    s.setProjectionMethod(9);
    EXPECT_EQ(s.ProjectionMethod(), 9);
    EXPECT_EQ(proj->ID(), QStringLiteral("TransverseMercator"));
    s.setReferenceSpheroid(mplCustom);
    EXPECT_EQ(sph->SphereName(), QStringLiteral("Custom"));
    EXPECT_TRUE(sph->Editable());
    // Allowed because the refill to the custom spheroid also unlocked the object, through the
    // pointer taken earlier.
    sph->setSemiMajorAxis(1);
    // A refill works on an unlocked, edited object and locks it again along with the new values.
    s.setReferenceSpheroid(mplBessel1841);
    EXPECT_EQ(sph->TranslationX(), 593);
    EXPECT_FALSE(sph->Editable());
    // As with methods and units, the unknown number is stored and the spheroid keeps the last
    // known values, here Bessel.
    s.setReferenceSpheroid(500);
    EXPECT_EQ(s.ReferenceSpheroid(), 500);
    EXPECT_EQ(sph->SphereName(), QStringLiteral("Bessel 1841 (Dutch Datum)"));
}

TEST(ProjSetting, SharedSpheroidProjectionSetAndContract)
{
    CMapProjectionSetting a, b;
    // Both settings now hold one spheroid. Since a change of reference spheroid refills it in
    // place, choosing Airy in the first shows up in the second.
    b.setSpheroid(a.Spheroid());
    a.setReferenceSpheroid(mplAiry1830);
    EXPECT_EQ(b.Spheroid()->SphereName(), QStringLiteral("Airy 1830"));

    b.setProjectionMethod(mplUTM);
    // Handing in a projection object does not alter the method number, which stays UTM although
    // the new object is blank.
    b.setProjection(std::make_shared<CProjection>());
    EXPECT_EQ(b.ProjectionMethod(), mplUTM);

    std::shared_ptr<IMapProjectionSetting> ib = std::make_shared<CMapProjectionSetting>();
    ib->setProjectionMethod(mplRDNAP);
    EXPECT_EQ(ib->ProjectionMethod(), mplRDNAP);
    EXPECT_EQ(ib->Projection()->ID(), QStringLiteral("RDNAP"));
    EXPECT_EQ(errorOf([&] { ib->setUnit("x"); }), 383);

    // A second implementation of the interface, with stubs that do nothing. It exists to show that
    // setSpheroid accepts its own class only, not every object that offers the interface.
    class Foreign : public ISpheroid {
    protected:
        std::shared_ptr<ISpheroid> ISpheroid_Clone() override { return nullptr; }
        void ISpheroid_setClone(const std::shared_ptr<ISpheroid>&) override {}
        void ISpheroid_setScaleFactor(double) override {}
        double ISpheroid_ScaleFactor() override { return 0; }
        void ISpheroid_setRotationZ(double) override {}
        double ISpheroid_RotationZ() override { return 0; }
        void ISpheroid_setRotationY(double) override {}
        double ISpheroid_RotationY() override { return 0; }
        void ISpheroid_setRotationX(double) override {}
        double ISpheroid_RotationX() override { return 0; }
        void ISpheroid_setInverseFlattening(double) override {}
        double ISpheroid_InverseFlattening() override { return 0; }
        void ISpheroid_setSemiMajorAxis(double) override {}
        double ISpheroid_SemiMajorAxis() override { return 0; }
        void ISpheroid_setSphereName(const QString&) override {}
        QString ISpheroid_SphereName() override { return {}; }
        void ISpheroid_setTranslationX(double) override {}
        double ISpheroid_TranslationX() override { return 0; }
        void ISpheroid_setTranslationY(double) override {}
        double ISpheroid_TranslationY() override { return 0; }
        void ISpheroid_setTranslationZ(double) override {}
        double ISpheroid_TranslationZ() override { return 0; }
        bool ISpheroid_Editable() override { return false; }
        void ISpheroid_setEditable(bool) override {}
    };
    // Kept to show that the refused assignment left the old spheroid in place.
    const auto before = ib->Spheroid();
    EXPECT_EQ(errorOf([&] { ib->setSpheroid(std::make_shared<Foreign>()); }), 13);
    EXPECT_EQ(ib->Spheroid(), before);
    // An empty pointer raises 91, whereas a foreign object raises 13, so a caller can tell the two
    // refusals apart.
    EXPECT_EQ(errorOf([&] { ib->setSpheroid(nullptr); }), 91);
    EXPECT_EQ(errorOf([&] { b.setProjection(nullptr); }), 91);
}
