#include "profile/Profile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

} // namespace
