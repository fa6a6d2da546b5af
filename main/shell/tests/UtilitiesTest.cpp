/*
 * Pins down the shell's helper routines: number fields, text splitting, signal conditions,
 * temporary files, paths, collections, printer entries and table lookup. Many tests walk through a
 * table of cases, and where a routine fills an argument, a stale value is often put in first so
 * that a leftover would show. A vb::LocaleScope switches the locale for as long as the object
 * lives, which lets one test cover both decimal signs. The two tests of failing temporary files
 * change TMPDIR for the whole process, and put it back before any check or skip that could leave
 * the test early.
 */
#include "ShellFixture.h"

#include "main/shell/PrinterUtil.h"
#include "main/shell/SmallRoutines.h"
#include "main/shell/Utilities.h"

#include "dao/Dao.h"
#include "vb/Error.h"
#include "vb/TempFiles.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace {

class UtilitiesTest : public ShellFixture {
protected:
    // Dutch writes a decimal comma and separates lists with a semicolon; the locale checks rest on
    // these two differences.
    static QLocale dutch() { return QLocale(QLocale::Dutch, QLocale::Netherlands); }
};

TEST_F(UtilitiesTest, FormatNumber7PutsTheDecimalSignInTheEighthCharacter)
{
    // The part before the decimal sign is filled with blanks to seven characters and the decimals
    // follow: 1.5 as "0.00" is six blanks and 1.50, ten characters in all. A mask without decimals
    // gives a field of seven, so 12 gets five blanks.
    struct Case {
        double value;
        const char* format;
        bool dutch;
        const char* expected;
    } cases[] = {
        {1.5, "0.00", false, "      1.50"},
        {123.456, "0.00", false, "    123.46"},
        {-1.5, "0.00", false, "     -1.50"},
        {1234567.5, "0.0", false, "1234567.5"},
        {-123456.5, "0.0", false, "-123456.5"},
        // A sign beyond the eighth character: no blanks, the field grows.
        {12345678.5, "0.0", false, "12345678.5"},
        {12, "0", false, "     12"},
        {-7, "0", false, "     -7"},
        {12345678, "0", false, "12345678"},
        {1.5, "0.00", true, "      1,50"},
        {-123.456, "0.000", true, "   -123,456"},
        {0.25, "0.00", true, "      0,25"},
        {1234.5, "#,##0.0", false, "  1,234.5"},
    };
    for (const auto& c : cases) {
        // Made for the Dutch cases only and destroyed at the end of each turn, so the next case
        // starts in the default locale again.
        std::unique_ptr<vb::LocaleScope> nl;
        if (c.dutch) nl = std::make_unique<vb::LocaleScope>(dutch());
        EXPECT_EQ(FormatNumber7(c.value, c.format), c.expected) << c.value << " " << c.format << (c.dutch ? " nl" : " C");
    }
}

TEST_F(UtilitiesTest, FormatNumber7GivesRightAlignedFieldsPerMask)
{
    // Up to seven characters before the sign: a field of 9 for "0.0", 10 for
    // "0.00" and 11 for "0.000", whatever the number of digits.
    for (const bool nl : {false, true}) {
        std::unique_ptr<vb::LocaleScope> scope;
        if (nl) scope = std::make_unique<vb::LocaleScope>(dutch());
        // The largest values just fill the seven places: 1234567 with seven digits, -654321 with
        // six and the minus sign. One more digit would make the field grow and break the fixed
        // sizes below.
        for (const double v : {0.0, 5.25, -12.5, 868.5, 123456.0, -654321.0, 1234567.0}) {
            EXPECT_EQ(FormatNumber7(v, "0.0").size(), 9) << v;
            EXPECT_EQ(FormatNumber7(v, "0.00").size(), 10) << v;
            EXPECT_EQ(FormatNumber7(v, "0.000").size(), 11) << v;
            EXPECT_FALSE(FormatNumber7(v, "0.000").endsWith(QLatin1Char(' '))) << v;
        }
    }
}

TEST_F(UtilitiesTest, FormatNumber11AndFormatWithPoint)
{
    // FormatNumber7's right-aligned field, then blanks after it up to 11.
    EXPECT_EQ(FormatNumber11(1.5, "0.00"), "      1.50 ");
    // Seven characters from FormatNumber7, then four blanks to reach eleven.
    EXPECT_EQ(FormatNumber11(12, "0"), "     12    ");
    EXPECT_EQ(FormatNumber11(1.5, "0.000"), "      1.500");
    // Eleven is a least width and nothing is cut off: four decimals make this field twelve
    // characters long.
    EXPECT_EQ(FormatNumber11(-1.5, "0.0000"), "     -1.5000");
    EXPECT_EQ(FormatNumber11(123456789.25, "0.00"), "123456789.25");
    vb::LocaleScope nl(dutch());
    EXPECT_EQ(FormatNumber11(2.5, "0.0"), "      2,5  ");
    // The Dutch scope is still in force here, so the point shows that this routine does not follow
    // the locale.
    EXPECT_EQ(FormatWithPoint(1.5f, "0.00"), "1.50");
    EXPECT_EQ(FormatWithPoint(-0.125f, "0.000"), "-0.125");
}

TEST_F(UtilitiesTest, SplitQuoted)
{
    // Without trim, the gap between a closing quote and the next separator yields an empty field;
    // with trim it does not. Blanks around the whole text go in both cases, but trim also takes
    // the blanks in front of a later field: " a ,  b " gives "b" instead of "  b". The blank after
    // "a" stays either way. An empty separator works as a blank. A text without the separator
    // comes back whole, quotes included, as ab"cd" shows, while ab"cd",e is also split at its
    // quotes.
    struct Case {
        const char* text;
        const char* separator;
        bool trim;
        QStringList expected;
    } cases[] = {
        {"word \"two words\" last", " ", true, {"word", "two words", "last"}},
        {"word \"two words\" last", " ", false, {"word", "two words", "", "last"}},
        {"", " ", true, {}},
        {"    ", ",", false, {}},
        {"a,\"b c", ",", true, {"a", "b c"}},
        {"\"x\",y", ",", false, {"x", "", "y"}},
        {"ab\"cd\"", ",", false, {"ab\"cd\""}},
        {"ab\"cd\",e", ",", false, {"ab", "cd", "", "e"}},
        {"a b", "", false, {"a", "b"}},
        {" a ,  b ", ",", true, {"a ", "b"}},
        {" a ,  b ", ",", false, {"a ", "  b"}},
        {"a;;b", ";", false, {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        // The list must be replaced, not added to, even when the text yields no fields.
        QStringList fields{"stale"};
        const int16_t n = SplitQuoted(c.text, c.separator, c.trim, fields);
        EXPECT_EQ(fields, c.expected) << c.text << " trim=" << c.trim;
        // The result is the last index, not the count: three fields give 2 and an empty text gives
        // -1.
        EXPECT_EQ(n, c.expected.size() - 1) << c.text;
    }
}

TEST_F(UtilitiesTest, SplitFieldsRoundsHalfToEvenAndOverflows)
{
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4, -1.5 becomes -2 and 0.5
    // becomes 0. Of "12abc" the leading number counts, and a field without one is 0.
    struct Case {
        const char* text;
        const char* separator;
        std::vector<int16_t> expected;
    } cases[] = {
        {"1, 2,3", ",", {1, 2, 3}},
        {"2.5,3.5", ",", {2, 4}},
        {"-1.5, 0.5 ,x", ",", {-2, 0, 0}},
        {"12abc;7", ";", {12, 7}},
        {"", ",", {}},
        {"  ", ",", {}},
        {"4 5", "", {4, 5}},
        {"32767,-32768", ",", {32767, -32768}},
    };
    for (const auto& c : cases) {
        std::vector<int16_t> v{99};
        EXPECT_EQ(SplitFields(c.text, c.separator, v), static_cast<int16_t>(c.expected.size()) - 1) << c.text;
        EXPECT_EQ(v, c.expected) << c.text;
    }
    std::vector<int16_t> v;
    try {
        // 32768 is one more than a 16-bit number can hold; 32767 in the table above still passes.
        SplitFields("1,32768", ",", v);
        ADD_FAILURE() << "no overflow";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::err::Overflow);
    }
    std::vector<int32_t> w;
    // The same call with a 32-bit list takes 40005, which the 16-bit form could not hold. The
    // limit moves up but remains, as the eleven-digit number below shows.
    EXPECT_EQ(SplitFields("0,40005,1500", ",", w), 2);
    EXPECT_EQ(w, (std::vector<int32_t>{0, 40005, 1500}));
    EXPECT_THROW(SplitFields("99999999999", ",", w), vb::Error);
}

TEST_F(UtilitiesTest, PaddingAndLabels)
{
    // The names tell where the text ends up: PadLeft keeps it at the left, with blanks or the cut
    // at the end, so three places of "abcd" give "abc". PadRight does the reverse and keeps the
    // last characters, "bcd".
    EXPECT_EQ(PadLeft(5, "abcd"), "abcd ");
    EXPECT_EQ(PadLeft(3, "abcd"), "abc");
    EXPECT_EQ(PadLeft(0, "abcd"), "");
    EXPECT_EQ(PadRight(5, "abcd"), " abcd");
    EXPECT_EQ(PadRight(3, "abcd"), "bcd");
    EXPECT_EQ(PadRight(0, "abcd"), "");
    // Blanks in front are dropped before the length is measured, and none is left at the end: the
    // nineteen letters up to the inner blank remain.
    EXPECT_EQ(ShortLabel("   abcdefghijklmnopqrs tuvwxyz  "), "abcdefghijklmnopqrs");
    EXPECT_EQ(ShortLabel("  short  "), "short");
    // The label is filled to 20 characters, 4 letters and 16 blanks, so that the values line up; "
    // (12)" adds five and makes 25.
    const QString label = LabelWithValue("abcd", "12");
    EXPECT_EQ(label, "abcd" + QString(16, ' ') + " (12)");
    EXPECT_EQ(label.size(), 25);
}

TEST_F(UtilitiesTest, TestSignalValue)
{
    using vb::Variant;
    // A condition is an operator followed by a number. The blank matters with a one-character
    // operator: "< 5" is understood, but "<5" answers false even for 3, while " <5" with a blank
    // in front works. Null on either side and an empty condition answer false instead of raising
    // an error. Text that is no number is not refused: "abc" meets ">=0".
    struct Case {
        Variant value;
        Variant condition;
        bool expected;
        const char* what;
    } cases[] = {
        {4.9, "< 5", true, "less"},
        {5, "< 5", false, "not less"},
        {4.9, " <5", true, "blank before"},
        {0, ">=0", true, "at least"},
        {5, ">=  5", true, "blanks after the operator"},
        {5, "<=5.0", true, "at most"},
        {6, "> 5", true, "more"},
        {-1, "<>0", true, "differs"},
        {2, "!=2", false, "equal for !="},
        {2, "= 2", true, "equal"},
        {3, "<5", false, "operator and digit"},
        {"abc", ">=0", true, "text value"},
        {Variant(vb::Null{}), "<5", false, "Null value"},
        {1, Variant(vb::Null{}), false, "Null condition"},
        {1, "", false, "empty condition"},
        {Variant(), "= 0", true, "Empty counts as 0"},
        {true, "= -1", true, "True counts as -1"},
        {"7", "> 5", true, "numeric text"},
        {Variant(vb::DateValue{2.0}), "< 5", true, "a date is not numeric"},
    };
    for (const auto& c : cases) EXPECT_EQ(TestSignalValue(c.value, c.condition), c.expected) << c.what;
    vb::LocaleScope nl(dutch());
    // Text counts as a number by the rules of the current locale, here with a decimal comma.
    EXPECT_TRUE(TestSignalValue(Variant("1,5"), Variant("> 1")));
}

TEST_F(UtilitiesTest, TempFilenameCreatesAnEmptyFile)
{
    // Three characters of the prefix are used, so VLMT gives a name that starts with VLM and goes
    // on with something other than T.
    const QString a = TempFilename("VLMT");
    const QString b = TempFilename("VMR");
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    const QFileInfo fi(a);
    EXPECT_TRUE(fi.fileName().startsWith("VLM"));
    EXPECT_FALSE(fi.fileName().startsWith("VLMT"));
    EXPECT_TRUE(fi.fileName().endsWith(".tmp"));
    EXPECT_TRUE(fi.exists());
    EXPECT_EQ(fi.size(), 0);
    EXPECT_EQ(QFileInfo(fi.absolutePath() + "/") .absoluteFilePath(), QFileInfo(vb::tempPath()).absoluteFilePath());
    // TempFilename makes the file as well as the name, so whoever calls it has to remove the file.
    QFile::remove(a);
    QFile::remove(b);
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(UtilitiesTest, TempFilenameFailureShowsMessage)
{
    // A temporary folder in which no file can be made.
    const QString locked = dir.path() + "/locked";
    ASSERT_TRUE(QDir().mkpath(locked));
    // The folder can be read and entered but not written to, so it is found and the failure comes
    // when the file is made.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", locked.toLocal8Bit());
    // Whether tempPath follows TMPDIR depends on the platform, and a privileged user can write in
    // spite of the permissions. Both are tried out first, and the test is skipped if the failure
    // cannot be staged.
    const bool redirected = vb::tempPath().startsWith(locked);
    QFile probe(locked + "/probe");
    const bool writable = probe.open(QIODevice::WriteOnly);
    QString name;
    if (redirected && !writable) {
        prompts.answer(forms::vbOK);
        name = TempFilename("VLMT");
    }
    // Put back before the skip, which leaves the function at once. The folder becomes writable
    // again for the same reason, so that it can be cleaned up.
    qputenv("TMPDIR", saved);
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!redirected || writable) GTEST_SKIP() << "cannot make an unwritable temporary folder here";
    EXPECT_TRUE(name.isEmpty());
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, "Unable to create temporary file in directory \"" + locked + "/\"");
    EXPECT_EQ(forms::buttonSet(prompts.last().buttons), forms::vbOKOnly);
}

TEST_F(UtilitiesTest, TempFilenameWithoutTemporaryFolderShowsMessage)
{
    // TMPDIR naming a folder that does not exist: no file anywhere (not at
    // the file-system root), the message, an empty name.
    const QString missing = dir.path() + "/nonexistent";
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", missing.toLocal8Bit());
    prompts.answer(forms::vbOK);
    const QString name = TempFilename("VLMT");
    qputenv("TMPDIR", saved);
    EXPECT_TRUE(name.isEmpty()) << name.toStdString();
    // The missing folder must not be created along the way.
    EXPECT_FALSE(QFileInfo::exists(missing));
    ASSERT_EQ(prompts.count(), 1u);
    // A folder that cannot be found has its own message, different from the one for a folder that
    // cannot be written to.
    EXPECT_EQ(prompts.last().text, "Unable to locate temporary directory with Win32 API GetTempPath");
    EXPECT_EQ(forms::buttonSet(prompts.last().buttons), forms::vbOKOnly);
}

TEST_F(UtilitiesTest, PathsAndFiles)
{
    EXPECT_EQ(GetDirectoryPart("C:\\a\\b.txt"), "C:\\a\\");
    EXPECT_EQ(GetDirectoryPart("/x/y.txt"), "/x/");
    // A bare name counts as lying in the current folder; the result ends in a separator here too,
    // so a name can be joined on directly.
    EXPECT_EQ(GetDirectoryPart("b.txt"), QDir::currentPath() + "/");
    EXPECT_EQ(GetFileNamePart("C:\\a\\b.txt"), "b.txt");
    // Without a backslash, the colon of the drive ends the folder part.
    EXPECT_EQ(GetFileNamePart("C:b.txt"), "b.txt");
    EXPECT_EQ(GetFileNamePart("b.txt"), "b.txt");
    EXPECT_EQ(GetFileNamePart("/x/y"), "y");

    QFile f(dir.path() + "/file.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Folders count as existing too, so a true answer does not mean that the path can be opened as
    // a file.
    EXPECT_TRUE(FileExists(dir.path()));
    EXPECT_TRUE(FileExists(dir.path() + "/file.txt"));
    EXPECT_FALSE(FileExists(dir.path() + "/nothing.txt"));
    EXPECT_FALSE(FileExists(dir.path() + "/no/such/folder/file.txt"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists("   "));
    // A null character inside the name gives false, not a match on the part before it.
    EXPECT_FALSE(FileExists(dir.path() + QString("/bad") + QChar(0) + "name"));
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(UtilitiesTest, SmallHelpers)
{
    EXPECT_EQ(MaxLong(3, -4), 3);
    EXPECT_EQ(MaxLong(-4, 3), 3);
    EXPECT_EQ(GetListSeparator(LOCALE_SLIST), ",");
    // An unknown kind gives a text of one null character, which is not an empty text.
    EXPECT_EQ(GetListSeparator(9999), QString(QChar(0)));
    {
        vb::LocaleScope nl(dutch());
        EXPECT_EQ(GetListSeparator(LOCALE_SLIST), ";");
    }
    std::vector<int> none, four{1, 2, 3, 4};
    EXPECT_FALSE(IsDimensioned(none));
    EXPECT_TRUE(IsDimensioned(four));
    // With -1 for an empty list, a loop from 0 up to the bound does not run.
    EXPECT_EQ(ArrayUpperBound(none), -1);
    EXPECT_EQ(ArrayUpperBound(four), 3);
    // Arrays with their own bounds answer their real upper bound.
    vb::Array<int> never, branches(5, 9), empty(0, -1);
    // An array without bounds and one with bounds 0 to -1 both answer -1 as upper bound;
    // IsDimensioned is what tells them apart.
    EXPECT_FALSE(IsDimensioned(never));
    EXPECT_TRUE(IsDimensioned(branches));
    EXPECT_TRUE(IsDimensioned(empty));
    EXPECT_EQ(ArrayUpperBound(never), -1);
    EXPECT_EQ(ArrayUpperBound(branches), 9);
    // The single argument is the upper bound, not the number of items.
    EXPECT_EQ(ArrayUpperBound(vb::Array<int>(3)), 3);
    EXPECT_EQ(ArrayUpperBound(empty), -1);

    vb::Collection<vb::Variant> c;
    c.Add(vb::Variant("x"), "Alpha");
    c.Add(vb::Variant(5), "Five");
    c.Add(vb::Variant(vb::Null{}), "Nothing");
    EXPECT_TRUE(KeyExistsInCollection("alpha", c));
    EXPECT_TRUE(KeyExistsInCollection("FIVE", c));
    EXPECT_FALSE(KeyExistsInCollection("beta", c));
    EXPECT_FALSE(KeyExistsInCollection("", c));
    // The key is there, but its item is Null, and that reads as not existing.
    EXPECT_FALSE(KeyExistsInCollection("nothing", c));

    // Texts read as text; an object item does not.
    vb::Collection<QString> codes;
    codes.Add("P1", "P1");
    EXPECT_TRUE(KeyExistsInCollection("p1", codes));
    EXPECT_FALSE(KeyExistsInCollection("P2", codes));
    vb::Collection<std::shared_ptr<int>> objects;
    objects.Add(std::make_shared<int>(1), "obj");
    EXPECT_FALSE(KeyExistsInCollection("obj", objects));
}

TEST_F(UtilitiesTest, PrinterEntries)
{
    // The port is taken from between two commas: "winspool,Ne00:" lacks the second one and gives a
    // driver but no port. Without any comma both stay empty.
    struct Case {
        const char* entry;
        const char* driver;
        const char* port;
    } cases[] = {
        {"winspool,Ne00:,15,45", "winspool", "Ne00:"},
        {"winspool,Ne00:", "winspool", ""},
        {"", "", ""},
        {"nocomma", "", ""},
        {",LPT1:,1", "", "LPT1:"},
    };
    for (const auto& c : cases) {
        // Both arguments must be overwritten, also when the entry holds nothing for them.
        QString driver = "x", port = "y";
        ParsePrinterPortsEntry(c.entry, driver, port);
        EXPECT_EQ(driver, c.driver) << c.entry;
        EXPECT_EQ(port, c.port) << c.entry;
    }
    EXPECT_EQ(DefaultPrinterDeviceEntry("P", "winspool", "Ne00:"), "P,winspool,Ne00:");
    // The text ends at the first null byte, although seven bytes are passed.
    EXPECT_EQ(AnsiPointerToText(QByteArray("abc\0def", 7)), "abc");
    // 600 bytes without a closing null byte give an empty text, not a cut one.
    EXPECT_EQ(AnsiPointerToText(QByteArray(600, 'a')), "");
    // Byte 0x80 is the euro sign in code page 1252; Latin-1 would give a control character.
    EXPECT_EQ(AnsiPointerToText(QByteArray("\x80\0", 2)), QString::fromUtf8("\u20ac"));
    EXPECT_NO_THROW(MakeDefaultPrinter("P"));
}

TEST_F(UtilitiesTest, TableExists)
{
    dao::OpenOptions options;
    options.create = true;
    auto db = dao::Database::OpenDatabase(dir.path() + "/t.db", options);
    db->Execute("CREATE TABLE OnOffGroups (GroupID INTEGER)");
    EXPECT_TRUE(TableExists(*db, "OnOffGroups"));
    EXPECT_TRUE(TableExists(*db, "onoffgroups"));
    EXPECT_FALSE(TableExists(*db, "Nope"));
    db->Close();
    // A closed database answers false instead of raising an error.
    EXPECT_FALSE(TableExists(*db, "OnOffGroups"));
}

} // namespace
