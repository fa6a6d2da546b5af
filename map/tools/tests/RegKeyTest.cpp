/*
 * Runs RegKey against a key created for the test under HKEY_CURRENT_USER and checks the values
 * returned, the errors raised and the code left in RegErrorCode. It is one sequence: no key open,
 * a failed open, an open key, then closing. The checks lean on the state left by earlier lines, so
 * their order matters.
 */
#include "map/tools/RegKey.h"

#include "registry/Registry.h"
#include "vb/Error.h"

#include <QUuid>
#include <gtest/gtest.h>

#include "vb/tests/QtPrint.h"

using namespace tools;

namespace {

struct Raised {
    int32_t number = 0;
    QString description;
};

// Turns a thrown vb::Error into a value. If f throws nothing the number is 0, so a call that
// should have failed shows up as a mismatch.
Raised raisedBy(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::Error& e) {
        return {e.number(), e.description()};
    }
    return {};
}

TEST(RegKey, ReadsKeysValuesAndReportsTheOldCodes)
{
    reg::reload();
    // The random part keeps runs apart and limits the deleteTree call at the end to this test's
    // own keys.
    const QString base = "Software\\VkTest\\" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_TRUE(reg::setString(reg::Root::CurrentUser, base, "Name", "Waal"));
    ASSERT_TRUE(reg::setString(reg::Root::CurrentUser, base, "Empty", ""));
    ASSERT_TRUE(reg::setDWord(reg::Root::CurrentUser, base, "Count", 0xFFFFFFFEu));
    ASSERT_TRUE(reg::setBinary(reg::Root::CurrentUser, base, "Blob", QByteArray("\x01\x02", 2)));
    ASSERT_TRUE(reg::createKey(reg::Root::CurrentUser, base + "\\Sub1"));
    ASSERT_TRUE(reg::createKey(reg::Root::CurrentUser, base + "\\Empty"));

    RegKey k;
    // Without an open key.
    EXPECT_EQ(raisedBy([&] { k.RegKeyValuesCount(); }).number, int32_t(0x80040002u));
    EXPECT_EQ(k.RegErrorCode(), -1);
    EXPECT_EQ(raisedBy([&] { k.RegKeySubKeysCount(); }).number, 13);
    EXPECT_EQ(raisedBy([&] { k.RegKeyValue("Name"); }).description, "No registry key open.");

    // A missing key.
    const Raised open = raisedBy([&] { k.RegKeyOpen(HKEY_CURRENT_USER, base + "\\Missing"); });
    EXPECT_EQ(open.number, int32_t(0x80040001u));
    EXPECT_EQ(open.description, "Error (2) opening registry key.");
    EXPECT_EQ(k.RegErrorCode(), 2);
    const QString text = k.RegErrorString();
    // The text is padded with zero characters to a fixed 255, so callers must cut it before
    // showing it.
    EXPECT_EQ(text.size(), 255);
    EXPECT_TRUE(text.startsWith("The system cannot find the file specified.\r\n\0"));
    EXPECT_EQ(raisedBy([&] { k.RegKeyOpen(HKEY_CLASSES_ROOT, "x"); }).number, int32_t(0x80040001u));

    k.RegKeyOpen(HKEY_CURRENT_USER, base, KEY_READ);
    EXPECT_EQ(k.RegErrorCode(), 0);
    // Opening a second time without closing is refused, and the failure does not disturb the open
    // key.
    EXPECT_EQ(raisedBy([&] { k.RegKeyOpen(HKEY_CURRENT_USER, base); }).number, 13);
    EXPECT_EQ(k.RegKeyValuesCount(), 4); // the first key stays open
    EXPECT_EQ(k.RegKeySubKeysCount(), 2);
    // Values are numbered from 0 in the order they were stored above, while subkeys come sorted:
    // "Empty" precedes "Sub1", which was created first.
    EXPECT_EQ(k.RegKeyValueName(0), "Name");
    EXPECT_EQ(k.RegKeyValueType(0), rdtString);
    EXPECT_EQ(k.RegKeyValueType(2), rdtLong);
    EXPECT_EQ(k.RegKeyValueType(3), rdtUnsupported);
    EXPECT_EQ(k.RegKeySubKey(0), "Empty");
    EXPECT_EQ(k.RegKeySubKey(1), "Sub1");

    const vb::Variant name = k.RegKeyValue("name");
    EXPECT_EQ(name.toString(), "Waal");
    const vb::Variant empty = k.RegKeyValue("Empty");
    EXPECT_EQ(empty.type(), vb::VarType::String);
    EXPECT_EQ(empty.toString(), "");
    const vb::Variant count = k.RegKeyValue("Count");
    EXPECT_EQ(count.type(), vb::VarType::Long);
    // 0xFFFFFFFE read as a signed 32-bit number is -2.
    EXPECT_EQ(count.toLong(), -2);

    const Raised missing = raisedBy([&] { k.RegKeyValue("None"); });
    EXPECT_EQ(missing.number, int32_t(0x80040005u));
    EXPECT_EQ(missing.description, "Error (2) querying registry value.");
    EXPECT_EQ(raisedBy([&] { k.RegKeyValue("Blob"); }).number, int32_t(0x80040007u));
    // The value exists but its type is unsupported, so the code is -1 and not one from the system.
    EXPECT_EQ(k.RegErrorCode(), -1);
    // Four values have the numbers 0 to 3, so 4 is the first past the end.
    const Raised past = raisedBy([&] { k.RegKeyValueName(4); });
    EXPECT_EQ(past.number, int32_t(0x80040008u));
    EXPECT_EQ(past.description, "Error (259) querying value name.");
    EXPECT_EQ(k.RegErrorCode(), 259);
    EXPECT_EQ(raisedBy([&] { k.RegKeySubKey(2); }).description, "Error (259) querying subkey name.");
    EXPECT_EQ(raisedBy([&] { k.RegKeyValueType(9); }).number, int32_t(0x80040009u));
    // A count starts afresh whatever the last code was.
    EXPECT_EQ(k.RegKeyValuesCount(), 4);
    // The message has 37 characters plus CR and LF, and replacing 39 zeros with it keeps the
    // length at 255.
    EXPECT_EQ(k.RegErrorString(), QString(255, QChar(u'\0')).replace(0, 39, "The operation completed successfully.\r\n"));

    k.RegKeyClose();
    k.RegKeyOpen(HKEY_CURRENT_USER, base + "\\empty");
    EXPECT_EQ(k.RegKeyValuesCount(), 0);
    k.setRegErrorCode(-1);
    EXPECT_EQ(k.RegErrorString(), QString(255, QChar(u'\0')));
    k.RegKeyClose();
    // Closing with no key open is allowed and raises nothing.
    k.RegKeyClose();
    reg::deleteTree(reg::Root::CurrentUser, base);
}

} // namespace
