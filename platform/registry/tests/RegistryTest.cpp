/*
 * Exercises the registry store through its public functions, against hive files in a temporary
 * folder that is new for each test. The fixture points VK_REGISTRY_DIR at that folder and then
 * calls reload(), because the store looks at the variable again only after that. Tests check a
 * change from two sides: through the typed reads and through the raw bytes of the file. A reload()
 * between write and read forces the answer to come from disk instead of from memory.
 */
#include "registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reg;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        old = qgetenv("VK_REGISTRY_DIR");
        qputenv("VK_REGISTRY_DIR", dir.path().toLocal8Bit());
        reload();
    }
    void TearDown() override
    {
        // The variable goes back before reload(), so the next access finds the former folder and
        // not the temporary one, which is removed with the fixture.
        qputenv("VK_REGISTRY_DIR", old);
        reload();
    }
    // Reads past the store, straight from disk. A file that cannot be opened gives an empty array,
    // so a missing and an empty file look alike here.
    QByteArray fileBytes(Root r) const
    {
        QFile f(hiveFile(r));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Replaces the whole file and makes the store forget its copy. It returns void because
    // ASSERT_TRUE needs that; a failed assertion leaves only this helper, not the calling test.
    void writeFile(Root r, const QByteArray& bytes)
    {
        QFile f(hiveFile(r));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        reload();
    }

    QTemporaryDir dir;
    QByteArray old;
    const QString key = QStringLiteral("Software\\Ferwold Labs\\Vlietkompas\\ZRV");
};

TEST_F(RegistryTest, RedirectedFolderHoldsTheHives)
{
    EXPECT_EQ(storageDir(), dir.path());
    EXPECT_EQ(hiveFile(Root::CurrentUser), dir.path() + "/HKEY_CURRENT_USER.reg");
    EXPECT_EQ(hiveFile(Root::LocalMachine), dir.path() + "/HKEY_LOCAL_MACHINE.reg");
    ASSERT_TRUE(setDWord(Root::CurrentUser, key, "Language", 2));
    EXPECT_TRUE(QFile::exists(hiveFile(Root::CurrentUser)));
    // Writing to one hive must not create the file of the other.
    EXPECT_FALSE(QFile::exists(hiveFile(Root::LocalMachine)));
    // The two roots are separate trees.
    EXPECT_FALSE(getDWord(Root::LocalMachine, key, "Language"));
}

TEST_F(RegistryTest, TypedValuesReadBackAndWrongTypeReadsAsMissing)
{
    ASSERT_TRUE(setString(Root::CurrentUser, key, "UserDatabase", "C:\\Data\\Alt \"1\".mdb"));
    // The largest 32-bit value, which a detour through a signed number would spoil.
    ASSERT_TRUE(setDWord(Root::CurrentUser, key, "Language", 0xFFFFFFFFu));
    // The length is given because the data starts with a zero byte, where a plain literal would be
    // taken to end.
    ASSERT_TRUE(setBinary(Root::CurrentUser, key, "Blob", QByteArray("\x00\x01\xFF", 3)));

    EXPECT_EQ(getString(Root::CurrentUser, key, "UserDatabase"), QString("C:\\Data\\Alt \"1\".mdb"));
    EXPECT_EQ(getDWord(Root::CurrentUser, key, "Language"), 0xFFFFFFFFu);
    EXPECT_EQ(getBinary(Root::CurrentUser, key, "Blob"), QByteArray("\x00\x01\xFF", 3));

    EXPECT_FALSE(getString(Root::CurrentUser, key, "Language"));
    EXPECT_FALSE(getDWord(Root::CurrentUser, key, "UserDatabase"));
    EXPECT_FALSE(getBinary(Root::CurrentUser, key, "Language"));
    EXPECT_FALSE(getString(Root::CurrentUser, key, "Missing"));
    EXPECT_FALSE(getString(Root::CurrentUser, key + "\\NoSuchKey", "UserDatabase"));

    // Names are compared without case; a write of another type replaces the value.
    EXPECT_EQ(getDWord(Root::CurrentUser, key.toUpper(), "language"), 0xFFFFFFFFu);
    ASSERT_TRUE(setString(Root::CurrentUser, key, "LANGUAGE", "1"));
    EXPECT_FALSE(getDWord(Root::CurrentUser, key, "Language"));
    // The write as "LANGUAGE" replaced the value in place: it keeps its second position and the
    // spelling it was created with.
    EXPECT_EQ(valueNames(Root::CurrentUser, key), QStringList({"UserDatabase", "Language", "Blob"}));
}

TEST_F(RegistryTest, SurvivesAReloadFromTheFile)
{
    // Backslash and quote need escaping in the file, and the line feed must not break the entry in
    // a line-based format.
    const QString tricky = QStringLiteral("a\\b \"q\" \u00e9\u20ac\nline2");
    ASSERT_TRUE(setString(Root::CurrentUser, key, "", "default"));
    ASSERT_TRUE(setString(Root::CurrentUser, key, "Text", tricky));
    ASSERT_TRUE(setString(Root::CurrentUser, key, "Empty", ""));
    ASSERT_TRUE(setDWord(Root::CurrentUser, key + "\\Colours", "ColAlt", 16711680));
    QByteArray big(100, '\0');
    // The products wrap at 256: i = 19 gives 133, above 0x7F, and i = 37 gives 259, stored as 3.
    for (int i = 0; i < big.size(); ++i) big[i] = char(i * 7);
    ASSERT_TRUE(setBinary(Root::CurrentUser, key, "Big", big));
    ASSERT_TRUE(createKey(Root::CurrentUser, key + "\\EmptyKey"));

    reload();
    EXPECT_EQ(getString(Root::CurrentUser, key, ""), QString("default"));
    EXPECT_EQ(getString(Root::CurrentUser, key, "Text"), tricky);
    // An empty text is a value of its own; a missing one would give std::nullopt and fail the
    // comparison.
    EXPECT_EQ(getString(Root::CurrentUser, key, "Empty"), QString(""));
    EXPECT_EQ(getDWord(Root::CurrentUser, key + "\\Colours", "ColAlt"), 16711680u);
    EXPECT_EQ(getBinary(Root::CurrentUser, key, "Big"), big);
    EXPECT_TRUE(keyExists(Root::CurrentUser, key + "\\EmptyKey"));

    // A second save of the re-read tree gives the same bytes.
    const QByteArray first = fileBytes(Root::CurrentUser);
    // The file was saved from the tree built by the writes, the export comes from the parsed one,
    // so order and spelling must both survive parsing.
    EXPECT_EQ(exportText(Root::CurrentUser), first);
}

TEST_F(RegistryTest, WritesRegedit4Text)
{
    ASSERT_TRUE(setString(Root::CurrentUser, "Software\\A", "Name", "x\\y"));
    ASSERT_TRUE(setDWord(Root::CurrentUser, "Software\\A", "N", 255));
    ASSERT_TRUE(setBinary(Root::CurrentUser, "Software\\A\\B", "Bin", QByteArray("\x0a\xff", 2)));
    // Compares the whole file: the parent key gets a header though it has no values, lines end in
    // CRLF, a blank line closes each key, and 255 becomes eight lower-case digits.
    EXPECT_EQ(fileBytes(Root::CurrentUser),
              QByteArray("REGEDIT4\r\n\r\n"
                         "[HKEY_CURRENT_USER\\Software]\r\n\r\n"
                         "[HKEY_CURRENT_USER\\Software\\A]\r\n"
                         "\"Name\"=\"x\\\\y\"\r\n"
                         "\"N\"=dword:000000ff\r\n\r\n"
                         "[HKEY_CURRENT_USER\\Software\\A\\B]\r\n"
                         "\"Bin\"=hex:0a,ff\r\n\r\n"));
}

TEST_F(RegistryTest, ReadsFilesWrittenElsewhere)
{
    writeFile(Root::LocalMachine,
              "REGEDIT4\n\n; a comment\n"
              "[HKEY_LOCAL_MACHINE\\Software\\X]\n"
              "@=\"def\"\n"
              "\"Num\"=dword:0000000A\n"
              "\"Sz\"=hex(1):41,42,00\n"
              "\"Dw\"=hex(4):01,00,00,00\n"
              "\"Long\"=hex:01,02,\\\n  03,04\n"
              "\"Multi\"=hex(7):61,00,00\n");
    EXPECT_EQ(getString(Root::LocalMachine, "Software\\X", ""), QString("def"));
    EXPECT_EQ(getDWord(Root::LocalMachine, "Software\\X", "Num"), 10u);
    // hex(1) is a String given as bytes: 41 42 are "AB", and the closing zero is not part of the
    // text.
    EXPECT_EQ(getString(Root::LocalMachine, "Software\\X", "Sz"), QString("AB"));
    // The lowest byte comes first, so 01,00,00,00 is 1 and not 16777216.
    EXPECT_EQ(getDWord(Root::LocalMachine, "Software\\X", "Dw"), 1u);
    // The backslash at the line end joins the indented next line to the same value.
    EXPECT_EQ(getBinary(Root::LocalMachine, "Software\\X", "Long"), QByteArray("\x01\x02\x03\x04", 4));
    auto multi = queryValue(Root::LocalMachine, "Software\\X", "Multi");
    ASSERT_TRUE(multi);
    EXPECT_EQ(multi->type, Type::MultiString);
    // An unknown type is kept through a save.
    ASSERT_TRUE(setDWord(Root::LocalMachine, "Software\\X", "Other", 1));
    reload();
    multi = queryValue(Root::LocalMachine, "Software\\X", "Multi");
    ASSERT_TRUE(multi);
    EXPECT_EQ(multi->bytes, QByteArray("a\0\0", 3));
}

TEST_F(RegistryTest, ChangeBehindTheStoresBackIsSeen)
{
    ASSERT_TRUE(setDWord(Root::CurrentUser, "K", "V", 1));
    EXPECT_EQ(getDWord(Root::CurrentUser, "K", "V"), 1u);
    // Another program rewrites the file (a longer one, so the size differs).
    QFile f(hiveFile(Root::CurrentUser));
    // Written directly because writeFile() would call reload(), and the store has to notice the
    // change without it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n\"V\"=dword:00000002\r\n\"W\"=\"w\"\r\n");
    f.close();
    EXPECT_EQ(getDWord(Root::CurrentUser, "K", "V"), 2u);
    EXPECT_EQ(getString(Root::CurrentUser, "K", "W"), QString("w"));
}

TEST_F(RegistryTest, DamagedFileIsNeverOverwritten)
{
    // Each text breaks a different rule; the last four start with a proper REGEDIT4 line, so the
    // fault is found further down.
    struct Case {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"not regedit", "Windows Registry Editor Version 5.00\r\n"},
        {"garbage line", "REGEDIT4\r\n[HKEY_CURRENT_USER\\K]\r\n\"V\"=dword:00000001\r\nrubbish\r\n"},
        {"bad dword", "REGEDIT4\r\n[HKEY_CURRENT_USER\\K]\r\n\"V\"=dword:00000001\r\n\"W\"=dword:xyz\r\n"},
        {"other root", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\K]\r\n"},
        {"unclosed text", "REGEDIT4\r\n[HKEY_CURRENT_USER\\K]\r\n\"V\"=dword:00000001\r\n\"W\"=\"abc\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(Root::CurrentUser, c.text);
        EXPECT_FALSE(setDWord(Root::CurrentUser, "K", "New", 5));
        EXPECT_FALSE(lastError().isEmpty());
        // In the three cases that hold V it is readable, yet deleting it is refused too, since
        // that would rewrite the file.
        EXPECT_FALSE(deleteValue(Root::CurrentUser, "K", "V"));
        EXPECT_EQ(fileBytes(Root::CurrentUser), c.text);
    }
    // The readable part of a damaged file still reads.
    writeFile(Root::CurrentUser, cases[1].text);
    // V stands before the rubbish line, so it is still read.
    EXPECT_EQ(getDWord(Root::CurrentUser, "K", "V"), 1u);
}

TEST_F(RegistryTest, KeysEnumerateAndDelete)
{
    ASSERT_TRUE(createKey(Root::CurrentUser, "\\S\\\\b\\"));
    ASSERT_TRUE(createKey(Root::CurrentUser, "S\\a"));
    ASSERT_TRUE(setDWord(Root::CurrentUser, "S\\C\\deep", "x", 1));
    // Created as b, a, C; a plain character-code sort would put C first.
    EXPECT_EQ(subKeys(Root::CurrentUser, "S"), QStringList({"a", "b", "C"}));
    EXPECT_TRUE(subKeys(Root::CurrentUser, "Nope").isEmpty());
    EXPECT_TRUE(valueNames(Root::CurrentUser, "Nope").isEmpty());

    EXPECT_FALSE(deleteKey(Root::CurrentUser, "S\\C")); // has a subkey
    // Its value x does not stand in the way; only subkeys block deleteKey().
    EXPECT_TRUE(deleteKey(Root::CurrentUser, "S\\c\\DEEP"));
    EXPECT_TRUE(deleteKey(Root::CurrentUser, "S\\C"));
    EXPECT_FALSE(deleteKey(Root::CurrentUser, "S\\C"));
    // An empty path names the root itself, which cannot be deleted.
    EXPECT_FALSE(deleteKey(Root::CurrentUser, ""));
    ASSERT_TRUE(setDWord(Root::CurrentUser, "S\\a\\x", "v", 1));
    EXPECT_TRUE(deleteTree(Root::CurrentUser, "S"));
    EXPECT_FALSE(keyExists(Root::CurrentUser, "S"));
    EXPECT_FALSE(keyExists(Root::CurrentUser, "S\\a\\x"));

    ASSERT_TRUE(setDWord(Root::CurrentUser, "K", "v", 1));
    EXPECT_TRUE(deleteValue(Root::CurrentUser, "K", "V"));
    EXPECT_FALSE(deleteValue(Root::CurrentUser, "K", "V"));
    EXPECT_FALSE(deleteValue(Root::CurrentUser, "NoKey", "V"));
    reload();
    // Removing the last value leaves the key in place, in the file as well.
    EXPECT_TRUE(keyExists(Root::CurrentUser, "K"));
    EXPECT_TRUE(valueNames(Root::CurrentUser, "K").isEmpty());
}

TEST_F(RegistryTest, UnwritableFolderReportsFailureAndKeepsMemoryUnchanged)
{
    // A plain file stands where a folder is needed, so the hive's folder cannot be created
    // whatever rights the user running the test has.
    const QString blocker = dir.path() + "/file";
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    qputenv("VK_REGISTRY_DIR", (blocker + "/sub").toLocal8Bit());
    reload();
    EXPECT_FALSE(setDWord(Root::CurrentUser, "K", "V", 1));
    EXPECT_FALSE(lastError().isEmpty());
    // After a failed save neither the value nor the key made for it may show up, or callers would
    // read settings that are not on disk.
    EXPECT_FALSE(getDWord(Root::CurrentUser, "K", "V"));
    EXPECT_FALSE(keyExists(Root::CurrentUser, "K"));
}

} // namespace
