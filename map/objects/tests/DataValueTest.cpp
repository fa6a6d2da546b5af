/*
 * Covers the seven settings of a CDataValue, when Changed is raised, and copying through both the
 * class and its IDataValue contract. sample and expectSample belong together: sample gives every
 * property a value other than its default, so one that a copy forgets is noticed. A new property
 * needs a line in both.
 */
#include "map/objects/DataValue.h"
#include "map/contracts/NullContracts.h"
#include "ValueTestSupport.h"

namespace {

TEST(DataValue, ChangedFromOwnSettersOnly)
{
    // The closing false states that setters called through the contract raise no event.
    checkChangedTable<CDataValue>(
        {VALUE_ROW(CDataValue, IDataValue, Enabled, true), VALUE_ROW(CDataValue, IDataValue, Enabled, false),
         VALUE_ROW(CDataValue, IDataValue, Tag, QStringLiteral("geen data")),
         VALUE_ROW(CDataValue, IDataValue, Max, -999.0), VALUE_ROW(CDataValue, IDataValue, Min, -999.999),
         VALUE_ROW(CDataValue, IDataValue, Transparent, true), VALUE_ROW(CDataValue, IDataValue, Color, 0xFFFFFF),
         VALUE_ROW(CDataValue, IDataValue, InLegend, false)},
        false);
}

TEST(DataValue, DefaultsAndUnorderedRange)
{
    CDataValue v;
    EXPECT_TRUE(v.Enabled());
    EXPECT_TRUE(v.InLegend());
    EXPECT_FALSE(v.Transparent());
    EXPECT_EQ(v.Color(), 0);
    EXPECT_EQ(v.Min(), 0);
    EXPECT_EQ(v.Max(), 0);
    EXPECT_TRUE(v.Tag().isEmpty());
    // A minimum above the maximum is neither swapped nor refused.
    v.setMin(5);
    v.setMax(1);
    EXPECT_EQ(v.Min(), 5);
    EXPECT_EQ(v.Max(), 1);
}

std::shared_ptr<CDataValue> sample()
{
    auto v = std::make_shared<CDataValue>();
    v->setColor(0x808080);
    v->setEnabled(false);
    v->setInLegend(false);
    v->setMax(2);
    v->setMin(1);
    v->setTag(QStringLiteral("nul"));
    v->setTransparent(true);
    return v;
}

void expectSample(const CDataValue& v)
{
    EXPECT_EQ(v.Color(), 0x808080);
    EXPECT_FALSE(v.Enabled());
    EXPECT_FALSE(v.InLegend());
    EXPECT_EQ(v.Max(), 2);
    EXPECT_EQ(v.Min(), 1);
    EXPECT_EQ(v.Tag(), QStringLiteral("nul"));
    EXPECT_TRUE(v.Transparent());
}

TEST(DataValue, CloneAndCloneSetCopyAllSevenValues)
{
    auto src = sample();
    auto copy = src->Clone();
    expectSample(*copy);
    EXPECT_EQ(copy->Changed.count(), 0u);
    auto viaContract = std::dynamic_pointer_cast<CDataValue>(static_cast<IDataValue&>(*src).Clone());
    ASSERT_TRUE(viaContract);
    expectSample(*viaContract);

    for (bool throughContract : {false, true}) {
        SCOPED_TRACE(throughContract);
        auto target = std::make_shared<CDataValue>();
        int events = 0;
        target->Changed.connect([&](const QString&) { ++events; });
        if (throughContract)
            static_cast<IDataValue&>(*target).setClone(src);
        else
            target->setClone(src);
        expectSample(*target);
        EXPECT_EQ(events, 0);
        // Changing the source afterwards shows that target holds its own values. The tag is then
        // put back because the next round copies from the same source.
        src->setTag(QStringLiteral("later"));
        EXPECT_EQ(target->Tag(), QStringLiteral("nul"));
        src->setTag(QStringLiteral("nul"));
    }
}

TEST(DataValue, CloneSetRefusesForeignOrMissingObjectsBeforeStoring)
{
    auto target = std::make_shared<CDataValue>();
    IDataValue& c = *target;
    // The null implementation satisfies the interface but is not a CDataValue, which gives a type
    // mismatch; a null pointer has its own error. The defaults checked below show that nothing was
    // stored.
    EXPECT_EQ(errorOf([&] { c.setClone(std::make_shared<IDataValueNull>()); }), vb::err::TypeMismatch);
    EXPECT_EQ(errorOf([&] { c.setClone(nullptr); }), vb::err::ObjectVariableNotSet);
    EXPECT_EQ(errorOf([&] { target->setClone(nullptr); }), vb::err::ObjectVariableNotSet);
    EXPECT_TRUE(target->Enabled());
    EXPECT_TRUE(target->InLegend());
}

} // namespace
