/*
 * Exercises a list that maps text keys to integers, and a version object that fills its texts from
 * a bag of named properties. The list tests each start from a fresh COrder and read the outcome
 * from return values and an output argument, since a failed call there raises no error. The
 * version tests pass a property bag to Register and read the fields back. Register copies in a
 * fixed order without rollback, so a failure part way leaves earlier fields new and later ones
 * old.
 */
#include "map/objects/Order.h"
#include "map/objects/ValueObject.h"
#include "map/objects/Version.h"
#include "ValueTestSupport.h"

#include <QDir>

namespace {

TEST(Order, EmptyListReportsFailuresThroughResults)
{
    COrder list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetItemByIndex(1), -1);
    EXPECT_EQ(list.GetItemByIndex(0), -1);
    EXPECT_FALSE(list.RemoveItemByIndex(1));
    // The 42 is a marker: a failed look-up must leave the output argument as the caller set it.
    int32_t idx = 42;
    EXPECT_FALSE(list.ItemInList(QStringLiteral("a"), idx));
    EXPECT_EQ(idx, 42);
}

TEST(Order, KeysIgnoreLetterCase)
{
    COrder list;
    EXPECT_TRUE(list.AddToList(7, QStringLiteral("DIJK")));
    // A duplicate is refused, not overwritten: "dijk" matches "DIJK", so the 9 is dropped and the
    // look-ups below still give 7.
    EXPECT_FALSE(list.AddToList(9, QStringLiteral("dijk")));
    EXPECT_EQ(list.Count(), 1);
    for (const char* key : {"DIJK", "dijk", "Dijk"}) {
        int32_t idx = 0;
        EXPECT_TRUE(list.ItemInList(QString::fromLatin1(key), idx)) << key;
        EXPECT_EQ(idx, 7);
    }
}

TEST(Order, RemovingMovesLaterEntriesUp)
{
    COrder list;
    list.AddToList(3, QStringLiteral("a"));
    list.AddToList(4, QStringLiteral("b"));
    list.AddToList(5, QStringLiteral("c"));
    // Positions count from 1. Removing position 2 from 3, 4, 5 leaves 3, 5, so position 2 now
    // holds 5 and position 3 no longer exists.
    EXPECT_TRUE(list.RemoveItemByIndex(2));
    EXPECT_EQ(list.GetItemByIndex(2), 5);
    EXPECT_EQ(list.Count(), 2);
    int32_t idx = 0;
    EXPECT_FALSE(list.ItemInList(QStringLiteral("b"), idx));
    EXPECT_FALSE(list.RemoveItemByIndex(3));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // Adding "a" again succeeds only if Clear dropped the keys along with the values; a leftover
    // key would make this a duplicate.
    EXPECT_TRUE(list.AddToList(1, QStringLiteral("a")));
}

TEST(Order, ItemOfListLooksUpAndFiles)
{
    struct Step {
        int32_t index;
        const char* key;
        bool found;
        int32_t newIndex;
        int32_t count;
    };
    // The steps share one list, so their order matters: the first files "x" and later ones find
    // it. A positive index files an unknown key, while zero or a negative index looks up and hands
    // the index itself back when the key is missing.
    const Step steps[] = {
        {12, "x", false, 12, 1}, // new key: filed with 12
        {15, "X", true, 12, 1},  // known key: its value, nothing filed
        {0, "y", false, 0, 1},   // look-up only
        {-3, "x", true, 12, 1},  // look-up of a known key
        {-3, "z", false, -3, 1},
    };
    COrder list;
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.key) + " " + std::to_string(s.index));
        // No step expects 999, so a call that fails to write the output is caught. Unlike
        // ItemInList, ItemOfList sets it even when the key is not found.
        int32_t idx = 999;
        EXPECT_EQ(list.ItemOfList(s.index, QString::fromLatin1(s.key), idx), s.found);
        EXPECT_EQ(idx, s.newIndex);
        EXPECT_EQ(list.Count(), s.count);
    }
}

// The three version parts are integers here, while the getters of CVersionNumber return text, so
// Register also has to convert, for example 20 to "20".
ApplicationInfo otherApp()
{
    return ApplicationInfo{
        {QStringLiteral("Comments"), QStringLiteral("c")},
        {QStringLiteral("CompanyName"), QStringLiteral("Ferwold Labs")},
        {QStringLiteral("EXEName"), QStringLiteral("ovnMap")},
        {QStringLiteral("FileDescription"), QStringLiteral("fd")},
        {QStringLiteral("LegalCopyright"), QStringLiteral("(c)")},
        {QStringLiteral("LegalTrademarks"), QStringLiteral("tm")},
        {QStringLiteral("Path"), QStringLiteral("/opt/vk/lib")},
        {QStringLiteral("ProductName"), QStringLiteral("Map")},
        {QStringLiteral("Title"), QStringLiteral("ovnMap")},
        {QStringLiteral("Major"), 3},
        {QStringLiteral("Minor"), 1},
        {QStringLiteral("Revision"), 20},
    };
}

TEST(Version, NewObjectsDescribeTheLibraryItself)
{
    CVersion v;
    CVersionNumber n;
    ASSERT_TRUE(v.VersionNumber());
    EXPECT_EQ(v.VersionNumber()->Major(), n.Major());
    EXPECT_EQ(v.VersionNumber()->Minor(), n.Minor());
    EXPECT_EQ(v.VersionNumber()->Revision(), n.Revision());
    EXPECT_EQ(n.Major(), ovnMObj::App().Property(QStringLiteral("Major")).toString());
    EXPECT_EQ(v.Title(), ovnMObj::App().Property(QStringLiteral("Title")).toString());
    // Path is the folder that holds the value-object library.
    ASSERT_FALSE(v.Path().isEmpty());
    EXPECT_FALSE(QDir(v.Path()).entryList({QStringLiteral("*ovnMObj*")}, QDir::Files).isEmpty())
        << v.Path().toStdString();
    EXPECT_TRUE(v.Tag().isEmpty());
}

TEST(Version, RegisterCopiesByNameAndKeepsTheTag)
{
    auto v = std::make_shared<CVersion>();
    v->setTag(QStringLiteral("mijn"));
    // Both versions hold the same number object. Register writes into that object instead of
    // replacing it, which is why w shows revision 20 although only v was registered.
    auto shared = std::make_shared<CVersionNumber>();
    auto w = std::make_shared<CVersion>();
    v->setVersionNumber(shared);
    w->setVersionNumber(shared);
    v->Register(otherApp());
    EXPECT_EQ(v->Comment(), QStringLiteral("c"));
    EXPECT_EQ(v->CompanyName(), QStringLiteral("Ferwold Labs"));
    EXPECT_EQ(v->EXEName(), QStringLiteral("ovnMap"));
    EXPECT_EQ(v->FileDescription(), QStringLiteral("fd"));
    EXPECT_EQ(v->LegalCopyright(), QStringLiteral("(c)"));
    EXPECT_EQ(v->LegalTrademarks(), QStringLiteral("tm"));
    EXPECT_EQ(v->Path(), QStringLiteral("/opt/vk/lib"));
    EXPECT_EQ(v->ProductName(), QStringLiteral("Map"));
    EXPECT_EQ(v->Title(), QStringLiteral("ovnMap"));
    EXPECT_EQ(v->Tag(), QStringLiteral("mijn"));
    EXPECT_EQ(shared->Major(), QStringLiteral("3"));
    EXPECT_EQ(shared->Minor(), QStringLiteral("1"));
    EXPECT_EQ(shared->Revision(), QStringLiteral("20"));
    EXPECT_EQ(w->VersionNumber()->Revision(), QStringLiteral("20"));
}

TEST(Version, AMissingMemberStopsRegisterWith438AtThatName)
{
    // Without "Path" the first six texts are stored, the rest are not.
    ApplicationInfo partial;
    for (const char* name : {"Comments", "CompanyName", "EXEName", "FileDescription", "LegalCopyright", "LegalTrademarks"})
        partial.set(QString::fromLatin1(name), QStringLiteral("new"));
    // ProductName is present but comes after Path in the copy order. That it keeps its old text
    // shows that Register stops at the gap and does not skip over it.
    partial.set(QStringLiteral("ProductName"), QStringLiteral("new"));
    CVersion v;
    const QString oldPath = v.Path();
    const QString oldProduct = v.ProductName();
    EXPECT_EQ(errorOf([&] { v.Register(partial); }), vb::err::ObjectDoesntSupportProperty);
    EXPECT_EQ(v.LegalTrademarks(), QStringLiteral("new"));
    EXPECT_EQ(v.Path(), oldPath);
    EXPECT_EQ(v.ProductName(), oldProduct);

    // No version number: the nine texts are stored, then "Major" fails.
    CVersion bare;
    // The source does have "Major" here, so the error differs from the one above: what is missing
    // is the object to store it in.
    bare.setVersionNumber(nullptr);
    EXPECT_EQ(errorOf([&] { bare.Register(otherApp()); }), vb::err::ObjectVariableNotSet);
    EXPECT_EQ(bare.Title(), QStringLiteral("ovnMap"));
}

} // namespace
