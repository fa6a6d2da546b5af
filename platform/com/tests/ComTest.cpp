#include "com/ClassRegistry.h"
#include "vb/Event.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

constexpr com::Guid kDefault = com::guid("{747D7F9F-A11E-11D4-932D-00600895A623}");
constexpr com::Guid kOlder = com::guid("{0DC84C05-A43B-11D4-9334-00600895A623}");
constexpr com::Guid kContract = com::guid("{0DC84BED-A43B-11D4-9334-00600895A623}");
constexpr com::Guid kClass = com::guid("{11111111-2222-3333-4444-555555555555}");

struct IThing : virtual com::Object {
    virtual int value() const = 0;
};

struct Thing : IThing {
    int value() const override { return 7; }
    std::vector<com::Guid> interfaceIds() const override { return {kDefault, kOlder, kContract}; }
};

TEST(Guid, ParsesAndPrintsInUpperCase)
{
    const auto g = com::Guid::parse("{0dc84bd5-a43b-11d4-9334-00600895a623}");
    EXPECT_EQ(g.toString(), "{0DC84BD5-A43B-11D4-9334-00600895A623}");
    EXPECT_EQ(g, com::Guid::parse("0DC84BD5-A43B-11D4-9334-00600895A623"));
    EXPECT_EQ(g.data1, 0x0DC84BD5u);
    EXPECT_EQ(g.data4[7], 0x23);
}

TEST(Guid, MalformedTextGivesNullIdentifier)
{
    for (const char* bad : {"", "{}", "0DC84BD5A43B11D4933400600895A623", "{0DC84BD5-A43B-11D4-9334-00600895A62G}"})
        EXPECT_TRUE(com::Guid::parse(bad).isNull()) << bad;
}

TEST(QueryInterface, AnswersDefaultOlderAndContractIdentifiers)
{
    com::ObjectPtr obj = std::make_shared<Thing>();
    for (const auto& iid : {kDefault, kOlder, kContract, com::IID_IUnknown})
        EXPECT_EQ(com::queryInterface(obj, iid), obj) << iid.toString().toStdString();
    EXPECT_EQ(com::queryInterface(obj, kClass), nullptr);
    auto typed = com::queryInterface<IThing>(obj);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->value(), 7);
}

TEST(ClassRegistry, CreatesByIdentifierAndNameAndReportsUnknownClasses)
{
    com::Registrar reg(com::classEntry<Thing>(kClass, "Test.Thing"));
    EXPECT_TRUE(com::ClassRegistry::instance().isRegistered(kClass));
    EXPECT_TRUE(com::queryInterface<IThing>(com::createObject(kClass)));
    EXPECT_TRUE(com::createObjectAs<IThing>(QStringLiteral("test.THING")));
    try {
        com::createObject(QStringLiteral("Test.Missing"));
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 429);
    }
    com::ClassRegistry::instance().remove(kClass);
    EXPECT_THROW(com::createObject(kClass), vb::Error);

    // A factory that registers further classes while it runs (under ASan a
    // moved entry list would show here).
    static constexpr com::Guid kOther = com::guid("{6B29FC40-CA47-1067-B31D-00DD010662DB}");
    com::ClassRegistry::instance().add(com::ClassEntry{kClass, QStringLiteral("Test.Loader"), [] {
        for (int i = 0; i < 64; ++i)
            com::ClassRegistry::instance().add(com::classEntry<Thing>(kOther, QStringLiteral("Test.Other")));
        return com::ObjectPtr(std::make_shared<Thing>());
    }});
    EXPECT_TRUE(com::createObject(QStringLiteral("Test.Loader")));
    EXPECT_TRUE(com::createObject(kOther));
    com::ClassRegistry::instance().remove(kClass);
    com::ClassRegistry::instance().remove(kOther);
}

TEST(Event, RaisesInOrderPassesReferencesAndPropagatesHandlerErrors)
{
    vb::Event<const QString&, bool&> ev;
    QStringList seen;
    ev.connect([&](const QString& s, bool& cancel) { seen << "a" + s; cancel = true; });
    auto id = ev.connect([&](const QString& s, bool&) { seen << "b" + s; });
    bool cancel = false;
    ev.raise("x", cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(seen, QStringList({"ax", "bx"}));
    ev.disconnect(id);
    ev.raise("y", cancel);
    EXPECT_EQ(seen.size(), 3);

    vb::Event<QString> byValue;
    QStringList got;
    byValue.connect([&](QString s) { got << s; });
    byValue.connect([&](QString s) { got << s; });
    byValue.raise("v");
    EXPECT_EQ(got, QStringList({"v", "v"})) << "a by-value argument reaches every handler intact";

    vb::Event<> failing;
    failing.connect([] { vb::raise(5); });
    EXPECT_THROW(failing.raise(), vb::Error);

    auto copy = byValue; // a copy has no subscribers
    EXPECT_EQ(copy.count(), 0u);
}

TEST(Error, StandardTextsAndCustomDescription)
{
    const vb::Error e(457);
    EXPECT_EQ(e.description(), "This key is already associated with an element of this collection");
    const vb::Error f(vb::vbObjectError + 1, "RegKey", "No open registry key.");
    EXPECT_EQ(f.number(), static_cast<int32_t>(0x80040001u));
    EXPECT_EQ(f.source(), "RegKey");
    EXPECT_EQ(f.description(), "No open registry key.");
}

} // namespace
