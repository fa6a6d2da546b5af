#include "map/document/Collection.h"
#include "map/document/MapLib.h"
#include "vb/Error.h"
#include "vb/tests/VbTestSupport.h"

#include <gtest/gtest.h>

TEST(Collection, KeysAreTrimmedAndLowerCased)
{
    CCollection c;
    c.Add(10, "ABC");
    EXPECT_EQ(c.Index("abc "), 1);
    EXPECT_EQ(c.Key(1), "abc");
    EXPECT_EQ(c.Item(QString(" Abc")).toInt(), 10);
    EXPECT_TRUE(c.Exists(QString("aBc")));
    EXPECT_EQ(c.Index("abd"), -1);
    // Only spaces are trimmed.
    c.Add(11, "\tx");
    EXPECT_EQ(c.Index("x"), -1);
}

TEST(Collection, AddReplaceAndErrors)
{
    CCollection c;
    c.Add(1, "a");
    c.Add(2, "b");
    EXPECT_EQ(errorNumberOf([&] { c.Add(3, "A"); }), 457);
    EXPECT_EQ(c.Item(QString("a")).toInt(), 1);
    c.Add(9, "a", {}, {}, true);
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Item(1).toInt(), 9);
    EXPECT_EQ(errorNumberOf([&] { c.Add(4, "c", 1, 1); }), 5);
    EXPECT_EQ(errorNumberOf([&] { c.Add(4, "c", QString("zz")); }), 5);
    EXPECT_EQ(errorNumberOf([&] { c.Add(4, "c", 7); }), 9);
    EXPECT_EQ(errorNumberOf([&] { c.Item(QString("zz")); }), 5);
    EXPECT_EQ(errorNumberOf([&] { c.Item(0); }), 9);
    EXPECT_EQ(errorNumberOf([&] { c.Key(3); }), 9);
    EXPECT_EQ(c.Count(), 2);
}

TEST(Collection, BeforeAndAfterBothInsertAtThePosition)
{
    CCollection c;
    c.Add("x", "x");
    c.Add("y", "y");
    c.Add("b", "b", 1);
    EXPECT_EQ(c.Key(1), "b");
    c.Add("a", "a", {}, 1);
    EXPECT_EQ(c.Keys().toStringList(), QStringList({"a", "b", "x", "y"}));
    c.Add("m", "m", QString("y"));
    EXPECT_EQ(c.Keys().toStringList(), QStringList({"a", "b", "x", "m", "y"}));
    for (int i = 1; i <= c.Count(); ++i) EXPECT_EQ(c.Index(c.Key(i)), i);
}

TEST(Collection, GrowthStepsKeepEveryKeyAndPosition)
{
    CCollection c;
    EXPECT_EQ(c.Capacity(), 504);
    EXPECT_EQ(c.TableSize(), 1009);
    for (int i = 1; i <= 505; ++i) c.Add(i, QString("k%1").arg(i));
    EXPECT_EQ(c.Capacity(), 1001);
    EXPECT_EQ(c.TableSize(), 2003);
    for (int i = 1; i <= 505; ++i) ASSERT_EQ(c.Index(QString("K%1").arg(i)), i);
    for (int i = 506; i <= 2600; ++i) c.Add(i, QString("k%1").arg(i));
    EXPECT_EQ(c.Capacity(), 5003);
    EXPECT_EQ(c.TableSize(), 10007);
    c.Clear();
    EXPECT_EQ(c.Capacity(), 504);
    EXPECT_EQ(c.Count(), 0);
    for (int i = 1; i <= 505; ++i) c.Add(i, QString("n%1").arg(i));
    EXPECT_EQ(c.Capacity(), 1001);
}

TEST(Collection, BeyondTheLastStepGrowsByTheLastStep)
{
    CCollection c;
    for (int i = 1; i <= 100002; ++i) c.Add(i, QString::number(i));
    EXPECT_EQ(c.Capacity(), 200002);
    EXPECT_EQ(c.Index("100002"), 100002);
    EXPECT_EQ(c.Index("1"), 1);
}

TEST(Collection, RemovalInsideAProbeChainKeepsTheOthersFindable)
{
    // Keys that share a home entry: same hash modulo the table size.
    CCollection c;
    QStringList chain;
    const int32_t home = ((CCollection::HashKey("a0") % 1009) + 1009) % 1009;
    for (int i = 0; chain.size() < 6 && i < 200000; ++i) {
        const QString k = QString("a%1").arg(i);
        if (((CCollection::HashKey(k) % 1009) + 1009) % 1009 == home) chain << k;
    }
    ASSERT_EQ(chain.size(), 6);
    for (const auto& k : chain) c.Add(k, k);
    c.Add("other", "other");
    c.Remove(chain[2]);
    c.Remove(QVariant(1)); // chain[0], by position
    EXPECT_EQ(c.Count(), 5);
    for (const QString& k : {chain[1], chain[3], chain[4], chain[5], QString("other")})
        EXPECT_TRUE(c.Exists(k)) << k.toStdString();
    EXPECT_FALSE(c.Exists(chain[2]));
    EXPECT_EQ(c.Index(chain[5]), 4);
    c.Remove(99, true);
    c.Remove(QString("none"), true);
    EXPECT_EQ(errorNumberOf([&] { c.Remove(99); }), 9);
    EXPECT_EQ(errorNumberOf([&] { c.Remove(QString("none")); }), 5);
}

TEST(Collection, ExistsAndKeys)
{
    CCollection c;
    EXPECT_FALSE(c.Keys().isValid());
    c.Add(1, "a");
    EXPECT_FALSE(c.Exists(0));
    EXPECT_FALSE(c.Exists(2));
    EXPECT_TRUE(c.Exists(1));
    EXPECT_FALSE(c.Exists(QVariant()));
    EXPECT_FALSE(c.Exists(QString("b")));
}

TEST(Collection, SortedMode)
{
    CCollection c;
    for (const char* k : {"delta", "Alpha", "charlie", "bravo"}) c.Add(k, k);
    c.setSorted(true);
    EXPECT_EQ(c.Keys().toStringList(), QStringList({"alpha", "bravo", "charlie", "delta"}));
    c.Add("c2", "cobra");
    EXPECT_EQ(c.Index("cobra"), 4);
    c.Add("x", "aaa", 3); // Before is ignored in sorted mode
    EXPECT_EQ(c.Index("aaa"), 1);
    EXPECT_EQ(c.NewEnum().front().toString(), "x");
    c.setSorted(false);
    c.Add("z", "zulu", 1);
    EXPECT_EQ(c.Index("zulu"), 1);
}

TEST(Collection, FreeKey)
{
    CCollection c;
    c.Add(1, "tile1");
    c.Add(2, "tile2");
    int32_t start = 1;
    EXPECT_EQ(c.FreeKey(start, 3, 1, " Tile", false, false).toString(), "tile3");
    EXPECT_EQ(start, 3);
    c.Add(3, "tile3");
    start = 1;
    EXPECT_EQ(c.FreeKey(start, 3, 1, "tile", false, false).toString(), "");
    EXPECT_EQ(errorNumberOf([&] { start = 1; c.FreeKey(start, 3, 1, "tile", false, true); }), 5);
    start = 5;
    EXPECT_EQ(c.FreeKey(start, 3, 1, "tile", false, false).toString(), "tile5");
    // Downward, and an unbounded run that finds a free key.
    start = 3;
    EXPECT_EQ(c.FreeKey(start, 0, 1, "tile", true, false).toString(), "tile0");
    start = 1;
    EXPECT_EQ(c.FreeKey(start, 0, 1, "tile", false, false).toString(), "tile4");
    // A step of 0 on a taken key ends instead of looping.
    start = 2;
    EXPECT_EQ(c.FreeKey(start, 9, 0, "tile", false, false).toString(), "");
    start = -2;
    EXPECT_EQ(c.FreeKey(start, 0, -1, "", false, false).toString(), "-2");
}

TEST(Collection, OneHighCodeUnitKeyStaysInTheTable)
{
    CCollection c;
    const QString k(QChar(0x9000));
    EXPECT_LT(CCollection::HashKey(k), 0);
    c.Add(1, k);
    EXPECT_EQ(c.Index(k), 1);
    c.Remove(k);
    EXPECT_EQ(c.Count(), 0);
}

TEST(Collection, SetMemoryOnlyShowsItsMessage)
{
    QStringList shown;
    auto old = ovnMap::setMessageHandler([&](const QString& t, const QString& title) { shown << t << title; });
    CCollection c;
    c.Add(1, "a");
    c.SetMemory(1, 2, 3);
    ovnMap::setMessageHandler(old);
    EXPECT_EQ(shown, QStringList({"yet to be implemented", "Orvana Map 2"}));
    EXPECT_EQ(c.Count(), 1);
}

TEST(Collection, EnumerationFollowsChanges)
{
    CCollection c;
    c.Add("one", "1");
    EXPECT_EQ(c.NewEnum().size(), 1u);
    c.Add("two", "2");
    ASSERT_EQ(c.NewEnum().size(), 2u);
    EXPECT_EQ(c.NewEnum()[1].toString(), "two");
}
