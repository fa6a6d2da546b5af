/*
 * Checks reading and writing of INI values, numbered groups and window placements, mostly through
 * ovnINI on a small file written by each test. Message boxes are caught by a handler that collects
 * their texts, and a fake window records the calls it receives, so that the expected behaviour is
 * an exact list of moves and state changes. Written files are compared byte for byte. A final
 * test, without the fixture, compares IniSection with the profile document it is built from.
 */
#include "map/tools/IniSection.h"
#include "map/tools/Tools.h"
#include "map/tools/ovnINI.h"
#include "profile/Profile.h"
#include "vb/Error.h"
#include "vb/Locale.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "vb/tests/QtPrint.h"

using namespace tools;

namespace {

// Stands in for a real window and logs its setters in order. The screen of 1000 by 800 makes
// percentages easy to follow: 10 percent is 100 across and 80 down.
struct FakeWindow : PlacementWindow {
    float left = 10, top = 20, width = 300, height = 200;
    int16_t state = 0, border = 2;
    float screenW = 1000, screenH = 800;
    QStringList calls;
    float Left() const override { return left; }
    float Top() const override { return top; }
    float Width() const override { return width; }
    float Height() const override { return height; }
    int16_t WindowState() const override { return state; }
    void setWindowState(int16_t s) override
    {
        state = s;
        calls << QStringLiteral("state %1").arg(s);
    }
    int16_t BorderStyle() const override { return border; }
    // Position and size change only for the arguments given, as the interface allows trailing ones
    // to be left out.
    void Move(float l, std::optional<float> t, std::optional<float> w, std::optional<float> h) override
    {
        left = l;
        if (t) top = *t;
        if (w) width = *w;
        if (h) height = *h;
        // An omitted argument is logged as -1, so "move 100 80 -1 -1" means a change of position
        // without a change of size.
        calls << QStringLiteral("move %1 %2 %3 %4").arg(l).arg(t.value_or(-1)).arg(w.value_or(-1)).arg(h.value_or(-1));
    }
    float ScreenWidth() const override { return screenW; }
    float ScreenHeight() const override { return screenH; }
};

// Each test has its own folder and INI file. The file does not exist until a test writes it.
class IniTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ovnINI ini;
    QString file;
    QStringList messages;
    MessageHandler previous;
    void SetUp() override
    {
        file = dir.filePath("t.ini");
        // The handler captures this fixture, so TearDown must restore the previous one before the
        // fixture is destroyed.
        previous = setMessageHandler([this](const QString& t, int, const QString&) { messages << t; });
    }
    void TearDown() override { setMessageHandler(previous); }
    void write(const QByteArray& bytes)
    {
        // Opening for writing truncates, so each call replaces the whole file and no entries of an
        // earlier case remain.
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QByteArray bytes() const
    {
        // Opened without text mode, so the comparison also covers the \r\n line ends.
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

TEST_F(IniTest, ValuesDefaultsAndNumbers)
{
    write("[S]\r\nEmpty=\r\nNum=12.5abc\r\nText=abc\r\nHex=&H10\r\n");
    // An empty value counts like a missing one and gives the default.
    EXPECT_EQ(ini.GetIni("S", "Empty", "d", file), "d");
    // Section and key names match without regard to case.
    EXPECT_EQ(ini.GetIni("s", "text", "d", file), "abc");
    EXPECT_EQ(ini.GetIni("S", "Missing", "d", file), "d");
    EXPECT_DOUBLE_EQ(ini.GetInt("S", "Num", 0, file), 12.5);
    // The key exists but has no leading number, so the result is 0 and not the default of 3.
    EXPECT_DOUBLE_EQ(ini.GetInt("S", "Text", 3, file), 0);
    EXPECT_DOUBLE_EQ(ini.GetInt("S", "Missing", 7, file), 7);
    EXPECT_DOUBLE_EQ(ini.GetInt("S", "Missing", -7, file), -7);
    EXPECT_DOUBLE_EQ(ini.GetInt("S", "Hex", 0, file), 16);
    EXPECT_EQ(ini.WriteINI("S", "Empty2", "", file), 0);
    // The folder does not exist and nothing can be written, yet the result is still 0.
    EXPECT_EQ(ini.WriteINI("S", "K", "v", dir.filePath("missing/dir/x.ini")), 0);
    // Comparing the whole file shows that the new key goes to the end of its section and that the
    // other entries stay as they were.
    EXPECT_EQ(bytes(), QByteArray("[S]\r\nEmpty=\r\nNum=12.5abc\r\nText=abc\r\nHex=&H10\r\nEmpty2=\r\n"));
}

TEST_F(IniTest, GroupsAndKeyedGroups)
{
    // Label2 is left out on purpose, so that a gap among the items is covered; section K has no
    // counts at all.
    write("[G]\r\nNumberOfKeys=2\r\nNumberOfItems=3\r\nKey1=Colour\r\nKey2= Label \r\n"
          "Colour1=red\r\nColour2=green\r\nColour3=blue\r\nLabel1=a\r\nLabel3=c\r\n"
          "[K]\r\nColour1=x\r\nColour2=y\r\n[Big]\r\nNumberOfKeys=40000\r\nNumberOfItems=1\r\n");
    int16_t keys = 0, items = 0;
    StringTable t;
    ini.GetGroup(file, "G", keys, items, t);
    EXPECT_EQ(keys, 2);
    EXPECT_EQ(items, 3);
    // Two keys and three items make a table of 3 by 4, because both dimensions start at 0.
    ASSERT_EQ(t.columns(), 3u);
    ASSERT_EQ(t.rows(), 4u);
    EXPECT_EQ(t.column(1), std::vector<QString>({"Colour", "red", "green", "blue"}));
    // The name keeps its blanks in column 0 (the profile reader trims the value itself).
    EXPECT_EQ(t.column(2), std::vector<QString>({"Label", "a", "", "c"}));
    // Column 0 belongs to no key and stays empty.
    EXPECT_EQ(t.column(0), std::vector<QString>(4));

    // A filled table shows that a group without counts leaves the caller's data untouched.
    StringTable keep(1, 1);
    keep.set(0, 0, "keep");
    ini.GetGroup(file, "K", keys, items, keep);
    EXPECT_EQ(keep(0, 0), "keep");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "( 0 keys and  0 items in section K of file " + file);

    try {
        ini.GetGroup(file, "Big", keys, items, keep);
        FAIL();
    } catch (const vb::Error& e) {
        // 40000 does not fit an int16_t, which raises the overflow error 6.
        EXPECT_EQ(e.number(), 6);
    }

    // Without NumberOfItems one value per name is read.
    ini.GetGroupKeys(file, "K", {"", " Colour "}, items, t);
    EXPECT_EQ(items, 1);
    ASSERT_EQ(t.columns(), 2u);
    EXPECT_EQ(t.column(1), std::vector<QString>({"", "x"}));
    // The section now states three items, so each column has four rows, and the missing Label2
    // gives an empty one.
    ini.GetGroupKeys(file, "G", {"", "Colour", "Label"}, items, t);
    EXPECT_EQ(t.column(2), std::vector<QString>({"", "a", "", "c"}));
    try {
        ini.GetGroupKeys(file, "G", {}, items, t);
        FAIL();
    } catch (const vb::Error& e) {
        // An empty list lacks even the placeholder, which raises the subscript error 9.
        EXPECT_EQ(e.number(), 9);
    }
}

TEST_F(IniTest, GroupIsSizedByWhatTheFileHolds)
{
    // A tiny file claiming the largest counts: the table holds the one key
    // and its two items, and the counts handed back are the table's.
    write("[G]\r\nNumberOfKeys=32767\r\nNumberOfItems=32767\r\nKey1=A\r\nA1=x\r\nA2=y\r\n");
    int16_t keys = 0, items = 0;
    StringTable t;
    // Both claimed counts are 32767, but the highest numbers present are Key1 and A2, so the table
    // becomes 2 by 3.
    ini.GetGroup(file, "G", keys, items, t);
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(items, 2);
    ASSERT_EQ(t.columns(), 2u);
    EXPECT_EQ(t.column(1), std::vector<QString>({"A", "x", "y"}));

    // Counts the file holds fewer of; a gap among the keys stays a row; item
    // names that only look alike ("A01", "AB1") are not items.
    write("[G]\r\nNumberOfKeys=300\r\nNumberOfItems=300\r\nKey1=A\r\nKey3=b\r\nA01=n\r\nAB1=n\r\n"
          "A1=p\r\nB3=q\r\nA4=r\r\n[Other]\r\nKey9=Z\r\n");
    ini.GetGroup(file, "G", keys, items, t);
    // Key3 is the highest key in this section, and Key9 belongs to another one. The items run to
    // A4, so all keys get four item rows.
    EXPECT_EQ(keys, 3);
    EXPECT_EQ(items, 4);
    ASSERT_EQ(t.columns(), 4u);
    EXPECT_EQ(t.column(1), std::vector<QString>({"A", "p", "", "", "r"}));
    // Key2 is missing, so its column keeps five empty rows and Key3 stays in column 3.
    EXPECT_EQ(t.column(2), std::vector<QString>(5));
    // The key is named "b" and the item B3, so items are matched without regard to case.
    EXPECT_EQ(t.column(3), std::vector<QString>({"b", "", "", "q", ""}));
}

TEST_F(IniTest, WritingPlacements)
{
    // The C locale fixes the decimal point, which the expected bytes depend on.
    vb::LocaleScope c(QLocale::c());
    FakeWindow w;
    w.left = 125;
    ini.WritePrivateWindowinIni(&w, "Main", file);
    // Positions are stored as percentages of the screen: 125 of 1000 is 12.5, 20 of 800 is 2.5,
    // 300 of 1000 is 30 and 200 of 800 is 25.
    EXPECT_EQ(bytes(), QByteArray("[Main]\r\nLeft=12.5\r\nTop=2.5\r\nWidth=30\r\nHeight=25\r\nState=0\r\n"));
    w.state = 2;
    ini.WritePrivateWindowinIni(&w, "Max", file);
    // A maximised window is stored with a width of 100 percent instead of its own 30, while Left
    // remains 12.5.
    EXPECT_EQ(ini.GetIni("Max", "Width", "", file), "100");
    ini.WriteWindowInIni(&w, file);
    EXPECT_EQ(ini.GetIni("window", "Left", "", file), "12.5");
    EXPECT_EQ(ini.GetIni("window", "State", "", file), "2");
    // A minimised window writes nothing, so the placement stored earlier survives.
    w.state = 1;
    const QByteArray before = bytes();
    ini.WritePrivateWindowinIni(&w, "Min", file);
    ini.WriteWindowInIni(&w, file);
    EXPECT_EQ(bytes(), before);
    EXPECT_THROW(ini.WriteWindowInIni(nullptr, file), vb::Error);
}

TEST_F(IniTest, DecimalCommaPercentagesReadBackCut)
{
    // Numbers are written with the decimal comma of this locale.
    vb::LocaleScope nl(QLocale(QLocale::Dutch, QLocale::Netherlands));
    FakeWindow w;
    w.left = 125;
    ini.WritePrivateWindowinIni(&w, "Main", file);
    EXPECT_EQ(ini.GetIni("Main", "Left", "", file), "12,5");
    FakeWindow r;
    ini.ReadPrivateWindow(&r, "Main", file);
    // Reading stops at the comma, so 12 percent of 1000 gives 120 instead of 125.
    EXPECT_FLOAT_EQ(r.left, 120); // 12,5 reads as 12
}

TEST_F(IniTest, ReadingPlacements)
{
    // One INI entry with the window it is applied to and the exact calls expected; an empty list
    // means that the window must not be touched.
    struct Case {
        const char* entry;
        int16_t border, stateBefore;
        bool settings; // ReadWindowSettings (section window) or ReadPrivateWindow
        QStringList calls;
    };
    // Width and Height up to 105 are percentages, so 105 gives 1050 on a screen 1000 wide. Larger
    // values are absolute: 700 + 400 passes the right edge at 1000 and gives the whole screen. In
    // the border cases, style 1 is moved but not resized, the maximised window of style 3 and the
    // unknown style 7 get no call, and the maximised window of style 5 goes back to normal before
    // it is moved.
    const Case cases[] = {
        // Empty section: the whole screen in percentage mode; settings maximise (default state 2).
        {"", 2, 0, false, {"move 0 0 1000 800"}},
        {"", 2, 0, true, {"state 2"}},
        {"", 0, 0, true, {"state 2"}},
        {"Left=10\r\nTop=10\r\nWidth=50\r\nHeight=50\r\nState=0", 2, 0, true, {"move 100 80 500 400"}},
        {"Left=10\r\nTop=10\r\nWidth=105\r\nHeight=50\r\nState=0", 2, 0, false, {"move 100 80 1050 400"}},
        // Absolute entry beyond the screen: the whole screen.
        {"Left=700\r\nTop=0\r\nWidth=400\r\nHeight=300\r\nState=0", 2, 0, false, {"move 0 0 1000 800"}},
        {"Left=-50\r\nTop=10\r\nWidth=400\r\nHeight=300\r\nState=0", 2, 0, false, {"move -50 10 400 300"}},
        {"Width=0\r\nHeight=0", 2, 0, true, {}},
        {"Width=0\r\nHeight=50", 2, 0, true, {"state 1"}},
        {"Width=0\r\nHeight=50\r\nState=2", 2, 0, false, {"state 2"}},
        {"Width=50\r\nHeight=50\r\nState=1", 2, 0, false, {"state 1"}},
        {"Width=50\r\nHeight=50\r\nState=2", 2, 0, false, {"move 0 0 500 400"}},
        // Border styles of ReadWindowSettings.
        {"Left=10\r\nTop=10\r\nWidth=50\r\nHeight=50\r\nState=0", 1, 0, true, {"move 100 80 -1 -1"}},
        {"Left=10\r\nTop=10\r\nWidth=50\r\nHeight=50\r\nState=0", 3, 2, true, {}},
        {"Left=10\r\nTop=10\r\nWidth=50\r\nHeight=50\r\nState=2", 5, 2, true, {"state 0", "move 100 80 500 400"}},
        {"Left=10\r\nTop=10\r\nWidth=50\r\nHeight=50\r\nState=0", 7, 0, true, {}},
        // Values no window can take (beyond the int range, beyond a Single):
        // a bad placement, the window keeps its own.
        {"Left=1e10\r\nTop=10\r\nWidth=50\r\nHeight=50\r\nState=0", 2, 0, false, {}},
        {"Left=2e40\r\nTop=10\r\nWidth=50\r\nHeight=50\r\nState=0", 2, 0, true, {}},
        {"Left=-1e10\r\nTop=10\r\nWidth=400\r\nHeight=300\r\nState=0", 2, 0, false, {}},
        {"Left=10\r\nTop=10\r\nWidth=4e9\r\nHeight=-4e9\r\nState=0", 2, 0, false, {"move 0 0 1000 800"}}, // beyond the screen
        {"Left=10\r\nTop=-3e38\r\nWidth=50\r\nHeight=50\r\nState=0", 2, 0, false, {}},
        // A State beyond 32 bits: that step is skipped (state 0), the placement still applies.
        {"Left=10\r\nTop=10\r\nWidth=50\r\nHeight=50\r\nState=1e20", 2, 0, true, {"move 100 80 500 400"}},
    };
    for (const auto& c : cases) {
        write(QByteArray("[window]\r\n") + c.entry + "\r\n");
        // A new window for each case starts with an empty call list.
        FakeWindow w;
        w.border = c.border;
        // Set directly and not through setWindowState, so the starting state does not appear in
        // the recorded calls.
        w.state = c.stateBefore;
        QString f = file;
        if (c.settings) ini.ReadWindowSettings(&w, f);
        else ini.ReadPrivateWindow(&w, "window", f);
        // The entry and border style are printed on failure, because all cases share this one
        // line.
        EXPECT_EQ(w.calls, c.calls) << c.entry << " border " << c.border;
    }
    // Absolute entry Left 12000, Width 9000 on a screen 15360 wide.
    write("[window]\r\nLeft=12000\r\nTop=0\r\nWidth=9000\r\nHeight=5000\r\n");
    FakeWindow twips;
    twips.screenW = 15360;
    twips.screenH = 11520;
    ini.ReadPrivateWindow(&twips, "window", file);
    // 9000 is above 105 and so absolute, and 12000 + 9000 = 21000 exceeds 15360, which gives the
    // whole screen.
    EXPECT_EQ(twips.calls, QStringList({"move 0 0 15360 11520"}));
}

TEST_F(IniTest, ReadersFallBackToTheLibraryIniAndSettingsNeverRaise)
{
    // The name starts empty, and the reader is expected to store the default file in it.
    QString f;
    FakeWindow w;
    ini.ReadPrivateWindow(&w, "nowhere", f);
    EXPECT_EQ(f, ovnINI::defaultIniFile());
    EXPECT_TRUE(f.endsWith("/ovnTools.ini"));
    EXPECT_THROW(ini.ReadPrivateWindow(nullptr, "x", f), vb::Error);
    // There is no assertion here, since an exception leaving the call would fail the test by
    // itself.
    ini.ReadWindowSettings(nullptr, f);

    // Raises from inside the placement step, after the entries have been read, to show which
    // reader lets such an error out.
    struct Failing : FakeWindow {
        void Move(float, std::optional<float>, std::optional<float>, std::optional<float>) override
        {
            vb::raise(5);
        }
    } bad;
    write("[window]\r\nLeft=1\r\nTop=1\r\nWidth=50\r\nHeight=50\r\nState=0\r\n");
    // f still holds the library's default file from the first call and must be pointed at the test
    // file.
    f = file;
    EXPECT_NO_THROW(ini.ReadWindowSettings(&bad, f));
    // The same window and entries raise here, so only ReadWindowSettings swallows the error.
    EXPECT_THROW(ini.ReadPrivateWindow(&bad, "window", f), vb::Error);
}

} // namespace

namespace {

TEST(IniSection, AnswersAsTheProfileEngine)
{
    // Names keep characters other than blanks and tabs around them (a form
    // feed is part of the name); the first key and the first section of a
    // name count; a quoted value loses its quotes.
    const profile::IniDocument doc = profile::IniDocument::fromBytes(
        "x=0\r\n[G]\r\n\fKey=1\r\n b =\"2\"\r\nB=3\r\n\tc\t= 4 \r\nno equals\r\n[g]\r\nd=5\r\n");
    // The lookup takes the first [G]. The later [g] is the same name in another case and is
    // ignored, so d is not found; x stands before any section and is not found either.
    const tools::IniSection section(doc, "G");
    // The line without an equals sign is no key, and B repeats b, so neither is listed.
    EXPECT_EQ(section.keys(), QStringList({"\fKey", "b", "c"}));
    EXPECT_EQ(section.value("\fKey"), std::optional<QString>("1"));
    EXPECT_EQ(section.value("Key"), std::nullopt);
    // The name asked for is trimmed of blanks and tabs and compared without case; the first b
    // wins, with its quotes removed.
    EXPECT_EQ(section.value(" B\t"), std::optional<QString>("2"));
    EXPECT_EQ(section.value("c"), std::optional<QString>("4"));
    EXPECT_EQ(section.value("d"), std::nullopt);
    EXPECT_EQ(section.value("x"), std::nullopt);
    EXPECT_EQ(section.read("missing", "dflt"), "dflt");
    // Compares both lookups for every key the document lists, so that the two cannot drift apart
    // on this input.
    for (const QString& key : doc.keyNames("G")) EXPECT_EQ(section.value(key), doc.value("G", key)) << key.toStdString();
}

} // namespace
