/*
 * Checks the shared enums, the records, the do-nothing contract implementations, the library's
 * version class and the application object. The contract tests walk a tuple of null types, so a
 * type added to that tuple is covered without a new test. Two small helpers carry the repeated
 * work: one turns a raised error into its number, the other asks an object for an interface and
 * compares the result with the object itself.
 */
#include "com/ClassRegistry.h"
#include "map/contracts/MLibVersion.h"
#include "map/contracts/NullContracts.h"
#include "vb/Error.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Gives 0 when f ends without an error. Exceptions of other types pass through and fail the
// running test.
template <class F>
int32_t errorOf(F&& f)
{
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

// Equality, not just a non-null result, is required: the query must lead back to the same object.
// Pass a non-null object, as a null result would otherwise compare equal.
bool answers(const com::ObjectPtr& o, const com::Guid& iid) { return com::queryInterface(o, iid) == o; }

TEST(Enums, ValuesCombineAndKeepTheUserDefinedRamp)
{
    // 1 + 4 + 16 + 512 + 2048 = 2581. The enums are unscoped, so the flags combine as plain
    // integers without a cast.
    EXPECT_EQ(mplDAllowSave | mplDAllowVisible | mplDAllowChangeColors | mplDAllowEditColors | mplDAllowEditLabels, 2581);
    EXPECT_EQ(mplDAllowDataShade, 16384);
    EXPECT_EQ(mplCRUserDefined, -999);
    EXPECT_EQ(mplCRRainBow, 26);
    EXPECT_EQ(mplSTTrueType, 71);
    // Both are 69; the symbol styles and the label styles must keep the same numbers for the
    // placements.
    EXPECT_EQ(_mplSTNameCenter, mplLBNameCenter);
    EXPECT_EQ(mplLSInsideSolid, 6);
    EXPECT_EQ(mplFSDiagonalCross, 7);
    EXPECT_EQ(shShadeAndDevice, 2);
    // An enum-typed value holds any 32-bit number, named or not.
    const mplLineStyle unnamed = static_cast<mplLineStyle>(12345);
    EXPECT_EQ(static_cast<int32_t>(unnamed), 12345);
    // Fails at compile time if the underlying type is no longer 32 bits wide.
    static_assert(sizeof(mplColorRange) == 4 && sizeof(mplDataOptions) == 4);
}

TEST(Records, CopiesShareNothingAndEmptyArraysAreValid)
{
    TDataProperties a;
    EXPECT_FALSE(a.Colors.isDimensioned() || a.Labels.isDimensioned() || a.Limits.isDimensioned());
    a.Labels.ReDim(1, 2);
    a.Labels[1] = QStringLiteral("laag");
    a.Limits.ReDim(0, 2);
    a.Limits[2] = 20;
    a.MissingValue.Tag = QStringLiteral("missing");
    // The copy is taken after the arrays are filled and then written to, so storage shared between
    // the two would show up as a changed value in a.
    TDataProperties b = a;
    b.Labels[1] = QStringLiteral("anders");
    b.Limits[2] = 99;
    b.MissingValue.Tag = QStringLiteral("x");
    EXPECT_EQ(a.Labels[1], QStringLiteral("laag"));
    EXPECT_EQ(a.Limits[2], 20);
    // The lower bound has to travel with the copy; a copy rebased to 0 would shift the class
    // labels by one.
    EXPECT_EQ(b.Labels.LBound(), 1);
    EXPECT_EQ(a.MissingValue.Tag, QStringLiteral("missing"));

    TTopoHeaderExt h;
    h.BandProperties.ReDim(1, 1);
    // Values go in by position: ID, Name, Index, Type, Value, Tag. This case covers records held
    // inside an array, one level deeper than the strings above.
    h.BandProperties[1] = TTopoBBproperties{QStringLiteral("b1"), QStringLiteral("band"), 1, 0, 0, QVariant(5)};
    TTopoHeaderExt h2 = h;
    h2.BandProperties[1].Name = QStringLiteral("other");
    EXPECT_EQ(h.BandProperties[1].Name, QStringLiteral("band"));

    const TDevice dev;
    EXPECT_EQ(dev.hDC, 0);
    EXPECT_EQ(dev.hDCNonPersistent, 0);
}

TEST(Records, RectanglesHoldBothMinimaFirst)
{
    // Four different numbers filled in by position pin the field order. With xMax declared second,
    // it would receive 2 and the test would fail.
    const TRectDouble r{1, 2, 3, 4};
    EXPECT_EQ(r.xMin, 1);
    EXPECT_EQ(r.yMin, 2);
    EXPECT_EQ(r.xMax, 3);
    EXPECT_EQ(r.yMax, 4);
}

TEST(NullContracts, EveryContractAnswersItsIdentifiersAndTheyAreDistinct)
{
    // Interface and class identifiers share one set, so a clash between the two kinds is caught as
    // well as a repeat within one kind.
    std::set<com::Guid> seen;
    // apply unpacks the tuple into a parameter pack and the comma fold calls the inner lambda once
    // per null type, in tuple order. The tuple's own elements serve only to carry their types.
    std::apply(
        [&](auto... nulls) {
            (
                [&](auto n) {
                    using C = typename decltype(n)::Contract;
                    // n is taken by value, so decltype(n) is the plain null type and can be
                    // constructed afresh under shared ownership.
                    auto obj = std::make_shared<decltype(n)>();
                    EXPECT_TRUE(answers(obj, C::IID)) << C::IID.toString().toStdString();
                    EXPECT_TRUE(answers(obj, com::IID_IUnknown));
                    EXPECT_TRUE(com::queryInterface<C>(obj));
                    EXPECT_TRUE(seen.insert(C::IID).second) << "repeated " << C::IID.toString().toStdString();
                    EXPECT_TRUE(seen.insert(C::CLSID).second) << "repeated " << C::CLSID.toString().toStdString();
                    // The contract classes are not creatable.
                    EXPECT_FALSE(com::ClassRegistry::instance().isRegistered(C::CLSID));
                }(nulls),
                ...);
        },
        NullContractTypes{});
    // Each contract adds two identifiers, so ten contracts would need a set of 20. Older
    // identifiers are not entered here.
    EXPECT_EQ(seen.size(), 2 * std::tuple_size_v<NullContractTypes>);
}

TEST(NullContracts, OlderIdentifiersComeFirstAndReachTheSameObject)
{
    // The comparison is of whole vectors, so order and length count: the older identifier first,
    // the current one second, nothing else.
    EXPECT_EQ(IDataProperties::ids(), (std::vector<com::Guid>{IDataProperties::IID_v0, IDataProperties::IID}));
    EXPECT_EQ(IDataShade2::ids(), (std::vector<com::Guid>{IDataShade2::IID_v0, IDataShade2::IID}));
    EXPECT_EQ(IDataProperties::IID_v0, com::guid("{0DC84C05-A43B-11D4-9334-00600895A623}"));
    EXPECT_EQ(IDataShade2::IID_v0, com::guid("{9F691E7B-198D-4E44-8EFC-10750F4D8C3B}"));
    com::ObjectPtr dp = std::make_shared<IDataPropertiesNull>();
    EXPECT_TRUE(answers(dp, IDataProperties::IID_v0));
    EXPECT_TRUE(answers(dp, IDataProperties::IID));
    com::ObjectPtr ds = std::make_shared<IDataShade2Null>();
    EXPECT_TRUE(answers(ds, IDataShade2::IID_v0));
    // Answering for the second shade contract does not imply answering for the first one.
    EXPECT_FALSE(answers(ds, IDataShade::IID));
}

TEST(NullContracts, ReadsGiveEmptyValuesAndAssignmentsKeepNothing)
{
    auto ext = std::make_shared<IExtentNull>();
    IExtent& e = *ext;
    e.setxMin(3);
    e.setxMax(13);
    // Had the assignments been kept, xMin would be 3 and the width 13 - 3 = 10.
    EXPECT_EQ(e.xMin(), 0);
    EXPECT_EQ(e.Width(), 0);
    EXPECT_EQ(e.Clone(), nullptr);

    auto font = std::make_shared<IFontNull>();
    IFont& f = *font;
    f.setName(QStringLiteral("Arial"));
    f.setBold(true);
    EXPECT_TRUE(f.Name().isEmpty());
    EXPECT_FALSE(f.Bold());

    auto sym = std::make_shared<ISymbolNull>();
    ISymbol& s = *sym;
    // Seven non-zero numbers make a kept picture differ from the default in each field that the
    // comparison looks at.
    s.setPicture(TPicture{1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(s.Picture(), TPicture{});
    s.setFont(font);
    EXPECT_EQ(s.Font(), nullptr);

    auto layer = std::make_shared<ILayerNull>();
    ILayer& l = *layer;
    TDevice dev;
    TRectDouble zoom{0, 0, 1, 1};
    EXPECT_FALSE(l.Draw(dev, false, true));
    EXPECT_FALSE(l.InView(zoom));
    EXPECT_EQ(l.Item(), nullptr);

    auto layers = std::make_shared<ILayersNull>();
    EXPECT_EQ(layers->Add(QStringLiteral("a.mvl")), nullptr); // key left out
    auto coll = std::make_shared<ICollectionNull>();
    EXPECT_FALSE(coll->Add(layer));
    EXPECT_FALSE(coll->KeyInUse(QVariant(QStringLiteral("k"))));

    auto dataSet = std::make_shared<IDataSetNull>();
    dataSet->ResetClassification();
    dataSet->ResetClassification(true);
    EXPECT_EQ(dataSet->Flags(), 0);

    auto props = std::make_shared<IDataPropertiesNull>();
    props->setLimits(QVariant::fromValue(QList<double>{0, 1, 2}));
    // The read gives an invalid variant, not an empty list, so callers can't count on list
    // contents here.
    EXPECT_FALSE(props->Limits().isValid());
    EXPECT_TRUE(props->GetDefaultLabel(1).isEmpty());

    auto shade = std::make_shared<IDataShade2Null>();
    // Starting from 7 instead of 0 shows that a false result leaves the caller's variable
    // untouched.
    double factor = 7;
    EXPECT_FALSE(shade->GetScaleFactor(factor));
    EXPECT_EQ(factor, 7);

    auto legend = std::make_shared<ILayerLegendNull>();
    int32_t w = 1, h = 2;
    EXPECT_EQ(legend->GetLegendExtent(0, w, h, 0), 0);

    auto version = std::make_shared<IVersionNull>();
    const ApplicationInfo app{{QStringLiteral("Title"), QStringLiteral("x")}};
    EXPECT_FALSE(version->Register(app));
    EXPECT_TRUE(version->Title().isEmpty());
}

TEST(MLibVersion, ReportsItsBuildNumbersThroughTheRegistry)
{
    ovnMLIB::registerClasses();
    ovnMLIB::registerClasses(); // idempotent
    auto byName = com::createObjectAs<cMLibVersion>(QStringLiteral("ovnMLIB.cMLibVersion"));
    auto byId = com::createObjectAs<cMLibVersion>(cMLibVersion::CLSID);
    ASSERT_TRUE(byName && byId);
    // Each creation makes a new object; the name and the identifier do not lead to one shared
    // instance.
    EXPECT_NE(byName, byId);
    for (const auto& v : {byName, byId}) {
        EXPECT_EQ(v->Major(), 2);
        EXPECT_EQ(v->Minor(), 5);
        EXPECT_EQ(v->Revision(), 66);
    }
    com::ObjectPtr obj = byName;
    EXPECT_TRUE(answers(obj, cMLibVersion::IID));
    // Having similar version members is not enough: the class lists just its own identifier.
    EXPECT_FALSE(answers(obj, IVersion::IID));
    // The registry finds program names without regard to case.
    EXPECT_EQ(com::ClassRegistry::instance().clsidFromProgId(QStringLiteral("OVNMLIB.CMLIBVERSION")), cMLibVersion::CLSID);
}

TEST(ApplicationInfo, NamesWithoutCaseAndError438ForAMissingMember)
{
    ApplicationInfo app{{QStringLiteral("EXEName"), QStringLiteral("prog")}, {QStringLiteral("Major"), 3}};
    EXPECT_EQ(app.Property(QStringLiteral("exename")).toString(), QStringLiteral("prog"));
    // Must replace the entry spelled "Major". If it were appended instead, the search from the
    // front would still find 3.
    app.set(QStringLiteral("MAJOR"), 4);
    EXPECT_EQ(app.Property(QStringLiteral("Major")).toInt(), 4);
    EXPECT_EQ(errorOf([&] { app.Property(QStringLiteral("Comments")); }), vb::err::ObjectDoesntSupportProperty);
    EXPECT_EQ(ovnMLIB::App().Property(QStringLiteral("Revision")).toInt(), 66);
}

TEST(ApplicationInfo, PathIsTheFolderOfTheLibraryItself)
{
    const QString path = ovnMLIB::App().Property(QStringLiteral("Path")).toString();
    ASSERT_FALSE(path.isEmpty());
    const QDir folder(path);
    EXPECT_TRUE(folder.exists());
    // Expects a file with the library's name in the reported folder, so the library must be built
    // under that name and lie where it was loaded from.
    EXPECT_FALSE(folder.entryList({QStringLiteral("*ovnMLIB*")}, QDir::Files).isEmpty()) << path.toStdString();
    // A null address is turned away before the linker is asked.
    EXPECT_TRUE(libraryFolderOf(nullptr).isEmpty());
}

} // namespace
