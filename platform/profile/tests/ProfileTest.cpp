#include "profile/Profile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

class ProfileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name = QStringLiteral("a.ini")) const { return dir.filePath(name); }

    void writeBytes(const QByteArray& bytes, const QString& name = QStringLiteral("a.ini"))
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readBytes(const QString& name = QStringLiteral("a.ini")) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ProfileTest, ReadsWithoutCaseWithDefaultsAndQuoteStripping)
{
    writeBytes("; comment\r\n[Main]\r\n  Name = Waal  \r\nEmpty=\r\nQuoted=\"  0.00 \"\r\nSingle='x'\r\n"
               "Half=\"abc\r\nMixed=\"a'\r\nInner=a \"b\" c\r\n[other]\nName=Lek\n");
    const QString f = path();
    struct Case { const char* section; const char* key; QString expected; };
    const Case cases[] = {
        {"Main", "Name", "Waal"},          // blanks around key and value dropped
        {"MAIN", "name", "Waal"},          // no case
        {" main ", " NAME ", "Waal"},      // blanks around the names
        {"Main", "Empty", ""},             // present but empty
        {"Main", "Quoted", "  0.00 "},     // one pair of quotes stripped, inner blanks kept
        {"Main", "Single", "x"},
        {"Main", "Half", "\"abc"},         // no closing quote: kept
        {"Main", "Mixed", "\"a'"},
        {"Main", "Inner", "a \"b\" c"},
        {"Other", "Name", "Lek"},          // LF line ends
        {"Main", "Missing", "dflt"},
        {"Nowhere", "Name", "dflt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(profile::getString(c.section, c.key, "dflt", f), c.expected) << c.section << "/" << c.key;
    // The buffer-style reader gives the default for an empty value.
    EXPECT_EQ(profile::readValue("Main", "Empty", "dflt", f), "dflt");
    EXPECT_EQ(profile::readValue("Main", "Name", "dflt", f), "Waal");
    EXPECT_EQ(profile::getString("Main", "Name", "dflt", path("missing.ini")), "dflt");
}

TEST_F(ProfileTest, WriteCreatesFileSectionAndKeyWithCrLf)
{
    const QString f = path();
    ASSERT_TRUE(profile::setString("S1", "A", "1", f));
    ASSERT_TRUE(profile::setString("S1", "B", "", f));   // empty value keeps the key
    ASSERT_TRUE(profile::setString("S2", "C", "3", f));
    ASSERT_TRUE(profile::setString("s1", "a", "10", f)); // replaces, keeps the file's spelling
    EXPECT_EQ(readBytes(), QByteArray("[S1]\r\nA=10\r\nB=\r\n[S2]\r\nC=3\r\n"));
    EXPECT_EQ(profile::getString("S1", "B", "d", f), "");
}

TEST_F(ProfileTest, LineBreaksInWrittenTextCannotAddKeysOrSections)
{
    const QString f = path();
    ASSERT_TRUE(profile::setString("S", "Label", "a\r\n[Other]\r\nRanges=0", f));
    ASSERT_TRUE(profile::setString("S", "Next", "1", f));
    EXPECT_EQ(readBytes(), QByteArray("[S]\r\nLabel=a  [Other]  Ranges=0\r\nNext=1\r\n"));
    EXPECT_EQ(profile::sectionNames(f), QStringList({"S"}));
    EXPECT_EQ(profile::getString("S", "Next", "d", f), "1");
}

TEST_F(ProfileTest, WriteKeepsOrderCommentsAndBlankLines)
{
    writeBytes("top=1\n[A]\nx=1\n; keep me\n\n[B]\ny=2\n");
    const QString f = path();
    ASSERT_TRUE(profile::setString("A", "z", "3", f));
    ASSERT_TRUE(profile::setString("B", "y", "22", f));
    EXPECT_EQ(readBytes(), QByteArray("top=1\r\n[A]\r\nx=1\r\n; keep me\r\nz=3\r\n\r\n[B]\r\ny=22\r\n"));
    // A key before any section belongs to none.
    EXPECT_EQ(profile::getString("", "top", "d", f), "d");
}

TEST_F(ProfileTest, NullKeyDeletesEverySectionOfThatNameNullValueDeletesKey)
{
    writeBytes("[A]\r\nx=1\r\n[B]\r\ny=2\r\n[a]\r\nx=3\r\n");
    const QString f = path();
    ASSERT_TRUE(profile::writeString(QString("B"), QString("y"), std::nullopt, f));
    EXPECT_EQ(profile::getString("B", "y", "gone", f), "gone");
    EXPECT_EQ(profile::sectionNames(f), QStringList({"A", "B"}));
    ASSERT_TRUE(profile::deleteSection("A", f));
    EXPECT_EQ(readBytes(), QByteArray("[B]\r\n"));
    // Flush is accepted; nothing changes.
    profile::flush(f);
    EXPECT_TRUE(profile::writeString(std::nullopt, std::nullopt, std::nullopt, f));
    EXPECT_EQ(readBytes(), QByteArray("[B]\r\n"));
    // Deleting from a file that does not exist creates nothing.
    EXPECT_FALSE(profile::deleteSection("A", path("none.ini")));
    EXPECT_FALSE(QFile::exists(path("none.ini")));
}

TEST_F(ProfileTest, FirstOfDuplicateKeysAndSectionsCounts)
{
    writeBytes("[A]\nk=1\nk=2\n[A]\nk=3\nj=4\n");
    EXPECT_EQ(profile::getString("A", "k", "", path()), "1");
    EXPECT_EQ(profile::getString("A", "j", "none", path()), "none");
    EXPECT_EQ(profile::keyNames("A", path()), QStringList({"k", "k"}));
}

TEST_F(ProfileTest, Windows1252RoundTripAndLongValues)
{
    const QString f = path();
    const QString text = QString::fromUtf8("€ ë ³ – “x”");
    ASSERT_TRUE(profile::setString("Tekst", "Waarde", text, f));
    EXPECT_EQ(readBytes(), QByteArray("[Tekst]\r\nWaarde=\x80 \xEB \xB3 \x96 \x93x\x94\r\n"));
    EXPECT_EQ(profile::getString("Tekst", "Waarde", "", f), text);
    // Values are not cut at the old 254-character buffer.
    const QString longValue(1000, u'x');
    ASSERT_TRUE(profile::setString("Tekst", "Lang", longValue, f));
    EXPECT_EQ(profile::getString("Tekst", "Lang", "", f), longValue);
}

TEST_F(ProfileTest, WriteIntoMissingFolderFails)
{
    EXPECT_FALSE(profile::setString("A", "b", "c", dir.filePath("no/such/folder/x.ini")));
    EXPECT_FALSE(profile::setString("A", "b", "c", QString()));
}

TEST(IniDocument, HeaderWithoutClosingBracketAndValueWithEquals)
{
    const auto doc = profile::IniDocument::fromBytes("[Open\r\nk=a=b\r\n");
    EXPECT_EQ(doc.value("open", "k").value_or("-"), "a=b");
    EXPECT_FALSE(doc.value("open", "a").has_value());
}

// Writing a section key by key, as a legend of many classes is saved: each
// write finds its key without going over the keys written before, so the
// work grows with the number of keys, not with its square. The work counts
// every line read in search of a section or key and every two names
// compared, so it grows with the square whatever the writer goes over
// again. A writer that scanned the section for each key, or that built its
// index of the section anew at every write (10 s for a legend of 10,000
// classes, while it compared two names a write), reads all keys written
// before at each write: an index built anew comes to 11.6 million steps for
// these 3000 keys, where the bound is 60,000 and the writer takes about
// 10,000.
TEST(IniDocument, WritingManyKeysOfASectionGoesOverEachLineOnce)
{
    constexpr int n = 3000;
    profile::IniDocument doc = profile::IniDocument::fromBytes("[Other]\r\nA=1\r\n\r\n[Z-Data]\r\nVersion=3\r\n");
    const quint64 before = profile::lookupWork();
    for (int i = 0; i < n; ++i) doc.setValue("Z-Data", QStringLiteral("Range%1").arg(i), QString::number(i));
    for (int i = 0; i < n; i += 7) doc.setValue("z-data", QStringLiteral("RANGE%1").arg(i), "x"); // rewrites
    const quint64 used = profile::lookupWork() - before;
    EXPECT_LT(used, quint64(20 * n)) << "lines read and names compared for " << n << " keys";
    ASSERT_EQ(doc.keyNames("Z-Data").size(), n + 1);
    EXPECT_EQ(doc.value("Z-Data", "Range7").value_or("-"), "x");
    EXPECT_EQ(doc.value("Z-Data", "Range8").value_or("-"), "8");
    EXPECT_EQ(doc.lines().at(5), "Range0=x") << "a rewritten key keeps its spelling and place";
}

// What a run of writes leaves, however the writes find their keys: the
// file's order, the first key of a name, the key's own spelling, blank lines
// before the next section, and keys or sections that the text written makes.
TEST(IniDocument, WritesKeepTheFileAsItWas)
{
    struct Write { const char* section; const char* key; const char* value; };
    struct Case {
        const char* name;
        QByteArray start;
        std::vector<Write> writes;
        QByteArray expected;
    };
    const Case cases[] = {
        {"replace without case, add before the blank lines",
         "[A]\r\nKey=1\r\nkey=2\r\n\r\n\r\n[B]\r\nx=1\r\n",
         {{"a", "KEY", "9"}, {"A", "New", "n"}, {"A", "new", "m"}, {"A", "Next", ""}},
         "[A]\r\nKey=9\r\nkey=2\r\nNew=m\r\nNext=\r\n\r\n\r\n[B]\r\nx=1\r\n"},
        {"two sections in turn",
         "[A]\r\n[B]\r\n",
         {{"A", "a1", "1"}, {"B", "b1", "1"}, {"A", "a2", "2"}, {"B", "B1", "3"}, {"C", "c", "4"}, {"A", "A2", "5"}},
         "[A]\r\na1=1\r\na2=5\r\n[B]\r\nb1=3\r\n[C]\r\nc=4\r\n"},
        {"a key named with an equals sign is found by its first part",
         "[A]\r\n",
         {{"A", "k=x", "1"}, {"A", "k=x", "2"}, {"A", "k", "3"}},
         "[A]\r\nk=3\r\nk=x=2\r\n"},
        {"a key that opens a section ends the one it was written to",
         "[A]\r\n",
         {{"A", "[B", "1"}, {"A", "after", "2"}, {"B=1", "inB", "3"}},
         "[A]\r\nafter=2\r\n[B=1\r\ninB=3\r\n"},
        {"a section named with a bracket is written anew each time",
         "",
         {{"a]b", "k", "1"}, {"a]b", "k", "2"}},
         "[a]b]\r\nk=1\r\n[a]b]\r\nk=2\r\n"},
        {"a second section of the same name is not written to",
         "[A]\r\nk=1\r\n[A]\r\nj=1\r\n",
         {{"A", "j", "2"}, {"A", "k", "3"}},
         "[A]\r\nk=3\r\nj=2\r\n[A]\r\nj=1\r\n"},
    };
    for (const Case& c : cases) {
        profile::IniDocument doc = profile::IniDocument::fromBytes(c.start);
        for (const Write& w : c.writes) doc.setValue(w.section, w.key, w.value);
        EXPECT_EQ(doc.toBytes(), c.expected) << c.name;
    }
}

// Removing keys and sections between writes: the writes after them still
// find the lines where they are.
TEST(IniDocument, WritesAfterRemovalsFindTheirLines)
{
    profile::IniDocument doc = profile::IniDocument::fromBytes("[A]\r\na=1\r\nb=2\r\n[B]\r\nc=3\r\n");
    doc.setValue("A", "d", "4");
    EXPECT_TRUE(doc.removeKey("A", "a"));
    doc.setValue("A", "b", "5");
    doc.setValue("A", "e", "6");
    EXPECT_TRUE(doc.removeSection("A"));
    doc.setValue("A", "b", "7");
    doc.setValue("B", "c", "8");
    doc.setValue("A", "f", "9");
    EXPECT_EQ(doc.toBytes(), QByteArray("[B]\r\nc=8\r\n[A]\r\nb=7\r\nf=9\r\n"));
}

} // namespace
