/*
 * Pins down how Variant values add, compare, convert and cross over to QVariant, and how
 * Collection finds items by position or by key. Expected failures go through EXPECT_VB_ERROR,
 * which runs the expression, catches vb::Error and compares its number, with 0 standing for no
 * error. Each test builds its own values, so the tests do not depend on one another; in the
 * collection tests, though, later steps rely on what earlier ones added or removed.
 */
#include "vb/Collection.h"
#include "vb/Locale.h"
#include "vb/Variant.h"

#include "VbTestSupport.h"

using namespace vb;

// The result type widens when the value no longer fits: Integer 32767 + 1 becomes Long 32768, Long
// 2147483647 + 1 becomes Double, and Byte 200 + 100 becomes Integer 300. A Single stays Single
// next to an Integer but gives Double next to a Long. True counts as -1, so True + True is -2, and
// Mod takes the sign of the left operand, so -7 Mod 3 is -1.
TEST(Variant, ArithmeticPromotion)
{
    struct Case {
        Variant result;
        VarType type;
        double value;
    } cases[] = {
        {Variant(int16_t{2}) + Variant(int16_t{3}), VarType::Integer, 5},
        {Variant(int16_t{32767}) + Variant(int16_t{1}), VarType::Long, 32768},
        {Variant(int32_t{2147483647}) + Variant(int16_t{1}), VarType::Double, 2147483648.0},
        {Variant(uint8_t{200}) + Variant(uint8_t{100}), VarType::Integer, 300},
        {Variant(int16_t{2}) * Variant(1.5f), VarType::Single, 3},
        {Variant(int32_t{2}) * Variant(1.5f), VarType::Double, 3},
        {Variant(1.5) - Variant(int16_t{1}), VarType::Double, 0.5},
        {Variant() + Variant(), VarType::Integer, 0},
        {Variant(true) + Variant(true), VarType::Integer, -2},
        {Variant(QStringLiteral("2")) + Variant(int16_t{3}), VarType::Double, 5},
        {Variant(int16_t{7}) / Variant(int16_t{2}), VarType::Double, 3.5},
        {Variant(3.0f) / Variant(int16_t{2}), VarType::Single, 1.5},
        {IntDiv(Variant(int16_t{7}), Variant(int16_t{2})), VarType::Integer, 3},
        {Mod(Variant(int16_t{-7}), Variant(int16_t{3})), VarType::Integer, -1},
        {Mod(Variant(7.5), Variant(int16_t{2})), VarType::Long, 0}, // 7.5 rounds to 8
        {-Variant(int16_t{-32768}), VarType::Long, 32768},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result.type(), c.type) << c.value;
        // Exact comparison works because the expected values, such as 0.5 and 2147483648, have
        // exact binary forms.
        EXPECT_EQ(c.result.toDouble(), c.value);
    }
}

TEST(Variant, TextJoinNullAndErrors)
{
    EXPECT_EQ((Variant(QStringLiteral("a")) + Variant(QStringLiteral("b"))).toString(), "ab");
    EXPECT_EQ((Variant() + Variant(QStringLiteral("b"))).toString(), "b");
    // Null spreads through +, while Concat below treats a single Null as empty text and gives Null
    // only when both sides are Null.
    EXPECT_TRUE((Variant(Null{}) + Variant(1)).isNull());
    EXPECT_TRUE((Variant(Null{}) + Variant(QStringLiteral("x"))).isNull());
    EXPECT_EQ(Concat(Variant(QStringLiteral("a")), Variant(Null{})).toString(), "a");
    EXPECT_TRUE(Concat(Variant(Null{}), Variant(Null{})).isNull());
    {
        LocaleScope nl(QStringLiteral("nl_NL"));
        EXPECT_EQ(Concat(Variant(QStringLiteral("x=")), Variant(1.5)).toString(), "x=1,5");
    }
    EXPECT_VB_ERROR(err::TypeMismatch, Variant(QStringLiteral("a")) + Variant(1));
    EXPECT_VB_ERROR(err::DivisionByZero, Variant(1) / Variant(0));
    // Zero over zero raises Overflow, unlike 1 / 0 above.
    EXPECT_VB_ERROR(err::Overflow, Variant(0) / Variant(0));
    // IntDiv rounds its operands to whole numbers first, so 0.4 becomes 0.
    EXPECT_VB_ERROR(err::DivisionByZero, IntDiv(Variant(1), Variant(0.4)));
    EXPECT_VB_ERROR(err::InvalidUseOfNull, Variant(Null{}).toDouble());
    EXPECT_VB_ERROR(err::Overflow, Variant(1e308) * Variant(10.0));
}

TEST(Variant, Comparison)
{
    EXPECT_TRUE(Variant(int16_t{2}) == Variant(2.0));
    EXPECT_TRUE(Variant(1) < Variant(QStringLiteral("0")));   // a number is below a text
    EXPECT_TRUE(Variant(QStringLiteral("B")) < Variant(QStringLiteral("a"))); // binary compare
    EXPECT_TRUE(Variant() == Variant(0));
    EXPECT_TRUE(Variant() == Variant(QStringLiteral("")));
    // The comparisons with Null are false here, even Null == Null, so isNull() is needed to detect
    // it.
    EXPECT_FALSE(Variant(Null{}) == Variant(Null{}));
    EXPECT_FALSE(Variant(Null{}) < Variant(1));
    EXPECT_FALSE(Variant(Null{}) > Variant(1));
    EXPECT_TRUE(Variant(true) == Variant(-1));
}

TEST(Variant, ConversionsAndQtBridge)
{
    LocaleScope c(QLocale::c());
    EXPECT_EQ(Variant(QStringLiteral("true")).toBoolean(), true);
    EXPECT_EQ(Variant(QStringLiteral("0")).toBoolean(), false);
    EXPECT_VB_ERROR(err::TypeMismatch, Variant(QStringLiteral("ja")).toBoolean());
    EXPECT_VB_ERROR(err::Overflow, Variant(300).toByte());
    EXPECT_EQ(Variant(int64_t{5}).type(), VarType::Long);
    // 1 << 40 is 1099511627776, too large for a 32-bit Long, and a Double holds it exactly.
    EXPECT_EQ(Variant(int64_t{1} << 40).type(), VarType::Double);
    EXPECT_EQ(Variant(QStringLiteral("2026-03-07 14:05:09")).toDate().serial,
              DateSerial(2026, 3, 7) + TimeSerial(14, 5, 9));
    EXPECT_VB_ERROR(err::TypeMismatch, Variant(QStringLiteral("no date")).toDate());

    EXPECT_TRUE(Variant::fromQVariant(QVariant()).isEmpty());
    // A QVariant with a type but no value becomes Null; one without a type, as above, becomes
    // Empty.
    EXPECT_TRUE(Variant::fromQVariant(QVariant(QMetaType::fromType<int>())).isNull());
    EXPECT_EQ(Variant::fromQVariant(QVariant(12)).type(), VarType::Long);
    // Serial 0 is 1899-12-30, so the next day is 1.0.
    EXPECT_EQ(Variant::fromQVariant(QVariant(QDate(1899, 12, 31))).toDouble(), 1.0);
    EXPECT_EQ(Variant(2.5).toQVariant().toDouble(), 2.5);
    EXPECT_TRUE(Variant(Null{}).toQVariant().isNull());
    EXPECT_EQ(Variant(int16_t{3}).typeName(), "Integer");
}

TEST(Collection, KeysWithoutCaseAndPositions)
{
    Collection<int> c;
    c.Add(10, QStringLiteral("Alpha"));
    c.Add(20);
    c.Add(30, QStringLiteral("gamma"));
    c.AddBefore(5, QStringLiteral("first"), 1);
    // The last argument names the neighbour by position or by key, and ALPHA finds the key Alpha.
    c.AddAfter(25, QStringLiteral("between"), QStringLiteral("ALPHA"));
    // first(5), Alpha(10), between(25), (20), gamma(30)
    ASSERT_EQ(c.Count(), 5);
    EXPECT_EQ(c.Item(1), 5);
    EXPECT_EQ(c.Item(QStringLiteral("alpha")), 10);
    EXPECT_EQ(c.Item(3), 25);
    EXPECT_EQ(c.Item(QStringLiteral("GAMMA")), 30);
    EXPECT_EQ(c.IndexOf(QStringLiteral("Gamma")), 5);
    c.Remove(QStringLiteral("first"));
    EXPECT_EQ(c.Item(QStringLiteral("gamma")), 30);
    // Removing the first item moves gamma from position 5 to 4, and its key must follow.
    EXPECT_EQ(c.IndexOf(QStringLiteral("gamma")), 4);
    c.Remove(1);
    EXPECT_FALSE(c.Exists(QStringLiteral("alpha")));
    int sum = 0;
    for (int v : c)
        sum += v;
    // 25 + 20 + 30, as Remove(1) took out the 10 along with its key.
    EXPECT_EQ(sum, 75);
    // "Remove 1" in a loop empties it.
    while (c.Count() > 0)
        c.Remove(1);
    EXPECT_TRUE(c.isEmpty());
}

TEST(Collection, ErrorsLeaveItUnchanged)
{
    VariantCollection c;
    c.Add(Variant(QStringLiteral("een")), QStringLiteral("Key"));
    c.Add(Variant(2));
    EXPECT_VB_ERROR(err::KeyAlreadyAssociated, c.Add(Variant(3), QStringLiteral("KEY")));
    EXPECT_VB_ERROR(err::KeyAlreadyAssociated, c.AddBefore(Variant(3), QStringLiteral("key"), 1));
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Item(QStringLiteral("key")).toString(), "een");
    EXPECT_VB_ERROR(err::InvalidProcedureCall, c.Item(QStringLiteral("missing")));
    EXPECT_VB_ERROR(err::InvalidProcedureCall, c.Remove(QStringLiteral("missing")));
    EXPECT_VB_ERROR(err::InvalidProcedureCall, c.Item(QString()));
    // Two items make 1 and 2 the valid positions.
    for (int bad : {0, 3, -1})
        EXPECT_VB_ERROR(err::SubscriptOutOfRange, c.Item(bad));
    EXPECT_VB_ERROR(err::SubscriptOutOfRange, c.Remove(3));
    // AddBefore needs an existing item at the position, so count + 1 does not append.
    EXPECT_VB_ERROR(err::SubscriptOutOfRange, c.AddBefore(Variant(1), QString(), 3));
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.ItemOf(Variant(QStringLiteral("KEY"))).toString(), "een");
    // ItemOf takes a text as a key and a number as a position; 2.0 means the second item.
    EXPECT_EQ(c.ItemOf(Variant(2.0)).toLong(), 2);
    EXPECT_EQ(c.find(QStringLiteral("nope")), nullptr);
}
