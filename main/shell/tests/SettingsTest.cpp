#include "ShellFixture.h"

#include "forms/Screen.h"
#include "vb/Error.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QCoreApplication>
#include <QWidget>

#include <vector>

namespace {

constexpr int32_t rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

class SettingsTest : public ShellFixture {};

// A main window link that records what the shell sets in the file menu.
class RecordingLink : public shell::MainWindowLink {
public:
    void showRecentSeparator() override { ++separatorShown; }
    void hideRecentSeparator() override { ++separatorHidden; }
    void hideRecentItem(int slot) override { hidden.push_back(slot); }
    void setRecentItem(int slot, const QString& caption, const QString& tag) override
    {
        items.push_back({slot, caption, tag});
    }
    struct Item {
        int slot;
        QString caption, tag;
    };
    int separatorShown = 0, separatorHidden = 0;
    std::vector<Item> items;
    std::vector<int> hidden;
};

TEST_F(SettingsTest, AccessRoutinesFallBackToDefaults)
{
    const QString key = gstrRegKey;
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, key, "Missing", "dflt"), "dflt");
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, key, "Missing", -7), -7);

    ASSERT_TRUE(RegSetString(HKEY_CURRENT_USER, key, "Text", "abc"));
    ASSERT_TRUE(RegSetDWord(HKEY_CURRENT_USER, key, "Number", -1));
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, key, "Text", ""), "abc");
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, key, "Number", 0), -1);
    // A value of the other type reads as missing.
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, key, "Number", "dflt"), "dflt");
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, key, "Text", 5), 5);
    // A text holding a zero character ends there; one without reads back whole.
    ASSERT_TRUE(RegSetString(HKEY_CURRENT_USER, key, "Zero", QString("ab") + QChar(0) + "cd"));
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, key, "Zero", ""), "ab");

    RegDeleteValue(HKEY_CURRENT_USER, key, "Text");
    RegDeleteValue(HKEY_CURRENT_USER, key, "NeverThere"); // ignored
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, key, "Text", "gone"), "gone");
}

TEST_F(SettingsTest, FailedWriteReportsFalse)
{
    // A hive file that is not REGEDIT4 is never overwritten.
    damageHive();
    EXPECT_FALSE(RegSetString(HKEY_CURRENT_USER, gstrRegKey, "X", "y"));
    EXPECT_FALSE(RegSetDWord(HKEY_CURRENT_USER, gstrRegKey, "X", 1));
}

TEST_F(SettingsTest, ColourSlotsReadWithDefaultsAndCopies)
{
    // Nothing stored: the defaults for a missing value.
    shell::ReadColourSettings(false);
    EXPECT_EQ(glngColours[0], rgb(0, 0, 255));
    EXPECT_EQ(glngColours[2], rgb(255, 0, 255));
    EXPECT_EQ(glngColours[3], rgb(255, 255, 0));
    EXPECT_EQ(glngColours[4], glngColours[2]);
    EXPECT_EQ(glngColours[6], glngColours[2]);
    EXPECT_EQ(glngColours[5], glngColours[3]);
    EXPECT_EQ(glngColours[7], glngColours[3]);
    EXPECT_EQ(glngColours[8], 0);
    EXPECT_EQ(glngColours[13], 0);
    EXPECT_EQ(glngColours[14], 0);
    EXPECT_EQ(glngColours[15], 11065083);
    EXPECT_EQ(glngColours[19], 0);
    EXPECT_EQ(glngColours[20], shell::splashBackgroundColour());

    // Stored values win; a stored 0 takes the default except for ColRowI.
    RegSetDWord(HKEY_CURRENT_USER, sub("Colours"), "ColDiAL", rgb(1, 2, 3));
    RegSetDWord(HKEY_CURRENT_USER, sub("Colours"), "ColAlt", 0);
    RegSetDWord(HKEY_CURRENT_USER, sub("Colours"), "ColRowI", 0);
    RegSetString(HKEY_CURRENT_USER, sub("Colours"), "ColTask", "wrong type");
    shell::ReadColourSettings(false);
    EXPECT_EQ(glngColours[2], rgb(1, 2, 3));
    EXPECT_EQ(glngColours[4], rgb(1, 2, 3));
    EXPECT_EQ(glngColours[6], rgb(1, 2, 3));
    EXPECT_EQ(glngColours[0], rgb(0, 0, 255));
    EXPECT_EQ(glngColours[1], rgb(255, 0, 0));
    EXPECT_EQ(glngColours[14], 0);
}

TEST_F(SettingsTest, ColourNamesAndWriteOrder)
{
    const char* expected[] = {"ColAlt", "ColTask", "ColDiAL", "ColDiAR", "ColDiAL", "ColDiAR", "ColDiAL",
                              "ColDiAR", "", "ColSprI", "ColSprA", "ColSprS", "ColSprE", "",
                              "ColRowI", "ColRowA", "ColRowS", "ColRowE", "ColSign", "", "ColBack"};
    for (int slot = 0; slot < kColourSlots; ++slot) EXPECT_EQ(shell::colourValueName(slot), expected[slot]) << slot;

    shell::ReadColourSettings(true);
    for (int slot = 0; slot < kColourSlots; ++slot) glngColours[slot] = 1000 + slot;
    shell::WriteColourSettings();
    // Slots 2, 4, 6 share one name; it keeps the colour of the series the
    // user chose it for (2 and 3), not that of the stability slots.
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, sub("Colours"), "ColDiAL", 0), 1002);
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, sub("Colours"), "ColDiAR", 0), 1003);
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, sub("Colours"), "ColBack", 0), 1020);
    EXPECT_EQ(reg::valueNames(reg::Root::CurrentUser, sub("Colours")),
              QStringList({"ColAlt", "ColTask", "ColDiAL", "ColDiAR", "ColSprI", "ColSprA", "ColSprS", "ColSprE",
                           "ColRowI", "ColRowA", "ColRowS", "ColRowE", "ColSign", "ColBack"}));
}

TEST_F(SettingsTest, ResetColoursKeepTheDikeSeriesApartFromTheTargetsAfterARestart)
{
    shell::ReadColourSettings(true);
    EXPECT_EQ(glngColours[2], rgb(0, 255, 255));
    EXPECT_EQ(glngColours[4], rgb(0, 255, 0));
    EXPECT_EQ(glngColours[6], rgb(255, 0, 0));
    EXPECT_EQ(glngColours[15], 11065083);
    shell::WriteColourSettings();
    shell::ReadColourSettings(false);
    // Both over-height series keep the reset cyan; red is the targets' colour.
    for (int slot = 2; slot <= 7; ++slot) EXPECT_EQ(glngColours[slot], rgb(0, 255, 255)) << slot;
    EXPECT_EQ(glngColours[1], rgb(255, 0, 0));
}

TEST_F(SettingsTest, AxisReadingAndFixUp)
{
    struct Case {
        const char* name;
        const char* fixed;
        const char* lo;
        const char* hi;
        bool dutch;
        bool expFixed;
        float expLo, expHi;
    } cases[] = {
        {"defaults", nullptr, nullptr, nullptr, false, false, -0.5f, 1.5f},
        {"defaults under nl_NL", nullptr, nullptr, nullptr, true, false, -0.5f, 1.5f},
        {"max below min", "True", "2", "1", false, true, 2.0f, 4.0f},
        {"equal", "true", "1", "1", false, true, 1.0f, 3.0f},
        {"user format", "False", "-1,25", "3,50", true, false, -1.25f, 3.5f},
        {"point fallback", "False", "abc", "2.5", false, false, 0.0f, 2.5f},
        {"Boolean garbage", "maybe", "0", "1", false, false, 0.0f, 1.0f},
        // A text with one decimal sign that cannot be a thousands group is
        // a decimal number under every locale: what a run under another
        // desktop language wrote keeps its value.
        {"Dutch text under C", "True", "-0,50", "1,50", false, true, -0.5f, 1.5f},
        {"point text under nl_NL", "True", "-0.50", "1.50", true, true, -0.5f, 1.5f},
        {"whole and bare decimals", "True", "-2", ",5", true, true, -2.0f, 0.5f},
        {"long decimals", "True", "1234.5", "2345,125", true, true, 1234.5f, 2345.125f},
        // A thousands group, or both signs, is read in the user's format.
        {"a group under nl_NL", "True", "1.500", "2.000,25", true, true, 1500.0f, 2000.25f},
        {"a group under C", "True", "1,500", "2,000.25", false, true, 1500.0f, 2000.25f},
        // One other text that is no number sends both back to the decimal
        // point; a decimal number stays what it is.
        {"mismatch rereads both (max)", "False", "1,5", "abc", true, false, 1.5f, 3.5f},
        {"mismatch rereads both (min)", "False", "abc", "2,5", true, false, 0.0f, 2.5f},
        {"mismatch rereads both (group)", "False", "1.500", "abc", true, false, 1.5f, 3.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reg::deleteTree(reg::Root::CurrentUser, sub("Graph"));
        if (c.fixed) RegSetString(HKEY_CURRENT_USER, sub("Graph"), "FixedLeftAxis", c.fixed);
        if (c.lo) RegSetString(HKEY_CURRENT_USER, sub("Graph"), "LeftAxisMin", c.lo);
        if (c.hi) RegSetString(HKEY_CURRENT_USER, sub("Graph"), "LeftAxisMax", c.hi);
        std::unique_ptr<vb::LocaleScope> nl;
        if (c.dutch) nl = std::make_unique<vb::LocaleScope>(QLocale(QLocale::Dutch, QLocale::Netherlands));
        shell::ReadGraphSettings(false);
        EXPECT_EQ(gblnFixedLeftAxis, c.expFixed);
        EXPECT_FLOAT_EQ(gsngLeftAxisMin, c.expLo);
        EXPECT_FLOAT_EQ(gsngLeftAxisMax, c.expHi);
    }
    shell::ReadGraphSettings(true);
    EXPECT_FALSE(gblnFixedLeftAxis);
    EXPECT_FLOAT_EQ(gsngLeftAxisMin, -1.0f);
    EXPECT_FLOAT_EQ(gsngLeftAxisMax, 1.0f);
}

TEST_F(SettingsTest, AxisWrittenWithADecimalPointUnderEveryLocale)
{
    shell::ReadGraphSettings(true);
    gblnFixedLeftAxis = true;
    gsngLeftAxisMin = -0.5f;
    gsngLeftAxisMax = 12.25f;
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::Dutch, QLocale::Netherlands), QLocale(QLocale::German, QLocale::Switzerland)}) {
        SCOPED_TRACE(locale.name().toStdString());
        vb::LocaleScope scope(locale);
        shell::WriteGraphSettings();
        EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, sub("Graph"), "FixedLeftAxis", ""), "True");
        EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, sub("Graph"), "LeftAxisMin", ""), "-0.50");
        EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, sub("Graph"), "LeftAxisMax", ""), "12.25");
    }
    // Read back under each locale in turn, and written again.
    for (const QLocale& locale : {QLocale(QLocale::Dutch, QLocale::Netherlands), QLocale::c(), QLocale(QLocale::Dutch, QLocale::Netherlands)}) {
        vb::LocaleScope scope(locale);
        shell::ReadGraphSettings(false);
        EXPECT_FLOAT_EQ(gsngLeftAxisMin, -0.5f) << locale.name().toStdString();
        EXPECT_FLOAT_EQ(gsngLeftAxisMax, 12.25f) << locale.name().toStdString();
        shell::WriteGraphSettings();
    }
}

TEST_F(SettingsTest, LanguageAtLeastOne)
{
    struct Case {
        std::optional<int32_t> stored;
        int16_t expected;
    } cases[] = {{std::nullopt, 1}, {0, 1}, {-5, 1}, {2, 2}, {70000, 1}};
    for (const auto& c : cases) {
        if (c.stored)
            RegSetDWord(HKEY_CURRENT_USER, gstrRegKey, "Language", *c.stored);
        else
            RegDeleteValue(HKEY_CURRENT_USER, gstrRegKey, "Language");
        shell::ReadLanguageSetting();
        EXPECT_EQ(gintLanguage, c.expected);
    }
    shell::WriteLanguageSetting();
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, gstrRegKey, "Language", 0), 1);
}

TEST_F(SettingsTest, CostMultiplierStartsAtOneAndIsWrittenAsStr)
{
    RegSetString(HKEY_CURRENT_USER, sub("CostMultiplier"), "Value", " 1.5");
    shell::ReadCostMultiplierSetting();
    EXPECT_EQ(gdblCostFactor, 1.0);
    gdblCostFactor = 1.25;
    EXPECT_TRUE(shell::WriteCostMultiplierSetting());
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, sub("CostMultiplier"), "Value", ""), " 1.25");
    gdblCostFactor = -2;
    EXPECT_TRUE(shell::WriteCostMultiplierSetting());
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, sub("CostMultiplier"), "Value", ""), "-2");
}

TEST_F(SettingsTest, NothingUnreadIsWrittenBack)
{
    RegSetDWord(HKEY_CURRENT_USER, gstrRegKey, "Language", 3);
    RegSetDWord(HKEY_CURRENT_USER, sub("Colours"), "ColAlt", 42);
    RegSetString(HKEY_CURRENT_USER, sub("Graph"), "LeftAxisMin", "7");
    RegSetString(HKEY_CURRENT_USER, sub("MRU Names"), "0", "Alt A");
    RegSetString(HKEY_CURRENT_USER, sub("CostMultiplier"), "Value", " 2");
    const QByteArray before = readFile(reg::hiveFile(reg::Root::CurrentUser));
    shell::WriteCostMultiplierSetting();
    shell::WriteMRUList();
    shell::WriteColourSettings();
    shell::WriteGraphSettings();
    shell::WriteLanguageSetting();
    EXPECT_EQ(readFile(reg::hiveFile(reg::Root::CurrentUser)), before);
}

TEST_F(SettingsTest, AResetRunWritesLanguageAndCostFactorBack)
{
    RegSetDWord(HKEY_CURRENT_USER, gstrRegKey, "Language", 3);
    RegSetString(HKEY_CURRENT_USER, sub("CostMultiplier"), "Value", " 2");
    gintLanguage = 2; // chosen in the menu during the run
    gdblCostFactor = 7;
    shell::ReadLanguageSetting(true);
    shell::ReadCostMultiplierSetting(true);
    EXPECT_EQ(gintLanguage, 2);
    EXPECT_EQ(gdblCostFactor, 1.0);
    shell::WriteLanguageSetting();
    EXPECT_TRUE(shell::WriteCostMultiplierSetting());
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, gstrRegKey, "Language", 0), 2);
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, sub("CostMultiplier"), "Value", ""), " 1");
}

TEST_F(SettingsTest, MRUListMovesAndDrops)
{
    auto link = std::make_shared<RecordingLink>();
    shell::setMainWindowLink(link);
    AddToMRUList("", 5); // nothing
    EXPECT_TRUE(gstrMRUNames[0].isEmpty());
    EXPECT_TRUE(link->items.empty());

    AddToMRUList("D", 4);
    AddToMRUList("C", 3);
    AddToMRUList("B", 2);
    AddToMRUList("A", 1);
    EXPECT_EQ((std::array<QString, 4>{"A", "B", "C", "D"}), gstrMRUNames);
    EXPECT_EQ((std::array<int32_t, 4>{1, 2, 3, 4}), glngMRUIDs);

    // An id in slot 2 moves to the top; slot 3 keeps its entry.
    AddToMRUList("C2", 3);
    EXPECT_EQ((std::array<QString, 4>{"C2", "A", "B", "D"}), gstrMRUNames);
    EXPECT_EQ((std::array<int32_t, 4>{3, 1, 2, 4}), glngMRUIDs);

    // A new id drops slot 3.
    link->items.clear();
    AddToMRUList("E", 9);
    EXPECT_EQ((std::array<QString, 4>{"E", "C2", "A", "B"}), gstrMRUNames);
    EXPECT_EQ((std::array<int32_t, 4>{9, 3, 1, 2}), glngMRUIDs);
    ASSERT_EQ(link->items.size(), 4u);
    EXPECT_EQ(link->items[0].caption, "&1 E");
    EXPECT_EQ(link->items[0].tag, "9");
    EXPECT_EQ(link->items[3].caption, "&4 B");
    EXPECT_GT(link->separatorShown, 0);
}

// An item shows the name as the user typed it: an "&" of the name is no
// key of the item, and a very long name is cut in the middle so the menu
// stays within the screen. The list itself keeps the whole name.
TEST_F(SettingsTest, MRUItemsShowTheNameWithinTheMenu)
{
    auto link = std::make_shared<RecordingLink>();
    shell::setMainWindowLink(link);
    const QString longName = QStringLiteral("Begin ") + QString(330, QLatin1Char('x')) + QStringLiteral(" einde");
    struct Case {
        QString name;
        QString caption;
    } cases[] = {
        {QStringLiteral("Waal & Maas"), QStringLiteral("&1 Waal && Maas")},
        {QStringLiteral("Plan \"één\""), QStringLiteral("&1 Plan \"één\"")},
        {QString(60, QLatin1Char('y')), QStringLiteral("&1 ") + QString(60, QLatin1Char('y'))},
        {longName, QStringLiteral("&1 Begin ") + QString(23, QLatin1Char('x')) + QChar(0x2026) + QString(23, QLatin1Char('x'))
                       + QStringLiteral(" einde")},
    };
    int32_t id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.left(20).toStdString());
        link->items.clear();
        AddToMRUList(c.name, ++id);
        ASSERT_FALSE(link->items.empty());
        EXPECT_EQ(link->items[0].caption, c.caption);
        EXPECT_EQ(link->items[0].tag, QString::number(id));
        EXPECT_EQ(gstrMRUNames[0], c.name);
    }
}

// A deleted alternative leaves the list: the slots below it move up, the
// items of emptied slots are hidden, the separator too once none is left.
TEST_F(SettingsTest, MRUListDropsADeletedAlternative)
{
    auto link = std::make_shared<RecordingLink>();
    shell::setMainWindowLink(link);
    for (int id : {4, 3, 2, 1}) AddToMRUList(QStringLiteral("Alt %1").arg(id), id);
    struct Case {
        int32_t id;
        std::array<int32_t, 4> ids;
        std::vector<int> hidden;
        int separatorHidden;
    } cases[] = {
        {2, {1, 3, 4, -1}, {3}, 0},
        {7, {1, 3, 4, -1}, {}, 0}, // not listed: nothing changes
        {-1, {1, 3, 4, -1}, {}, 0}, // an empty slot's id is no entry
        {4, {1, 3, -1, -1}, {2, 3}, 0},
        {1, {3, -1, -1, -1}, {1, 2, 3}, 0},
        {3, {-1, -1, -1, -1}, {0, 1, 2, 3}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        *link = RecordingLink();
        RemoveFromMRUList(c.id);
        EXPECT_EQ(glngMRUIDs, c.ids);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(gstrMRUNames[size_t(i)], c.ids[size_t(i)] < 0 ? QString() : QStringLiteral("Alt %1").arg(c.ids[size_t(i)]));
        EXPECT_EQ(link->hidden, c.hidden);
        EXPECT_EQ(link->separatorHidden, c.separatorHidden);
        // The filled slots are shown again with their new numbers.
        for (const auto& item : link->items)
            EXPECT_EQ(item.caption, QStringLiteral("&%1 Alt %2").arg(item.slot + 1).arg(c.ids[size_t(item.slot)]));
    }
}

TEST_F(SettingsTest, MRUListRoundTripAndReset)
{
    shell::ReadMRUList(false); // nothing stored
    AddToMRUList("Second", 20);
    AddToMRUList("First", 10);
    shell::WriteMRUList();
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, sub("MRU Names"), "0", ""), "First");
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, sub("MRU IDs"), "1", 0), 20);
    EXPECT_FALSE(reg::queryValue(reg::Root::CurrentUser, sub("MRU Names"), "2"));
    EXPECT_FALSE(reg::queryValue(reg::Root::CurrentUser, sub("MRU IDs"), "2"));

    shell::resetGlobals();
    shell::ReadMRUList(false);
    EXPECT_EQ(gstrMRUNames[0], "First");
    EXPECT_EQ(gstrMRUNames[1], "Second");
    EXPECT_EQ(glngMRUIDs[1], 20);
    EXPECT_EQ(glngMRUIDs[2], -1);

    // Reset deletes the names only.
    shell::resetGlobals();
    shell::ReadMRUList(true);
    EXPECT_TRUE(reg::valueNames(reg::Root::CurrentUser, sub("MRU Names")).isEmpty());
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, sub("MRU IDs"), "0", 0), 10);
    EXPECT_TRUE(gstrMRUNames[0].isEmpty());

    shell::ResetColumnSettings();
    EXPECT_EQ(RegGetDWord(HKEY_CURRENT_USER, sub("Columns"), "Nr", 0), -1);
}

TEST_F(SettingsTest, WindowPlacementRoundTrip)
{
    forms::Screen().setTwipsPerPixel(15, 15);
    QWidget w;
    w.setObjectName("frmAbout");
    w.setGeometry(40, 50, 300, 200);
    w.show();
    SaveWindowPosition(&w, sub("Windows"));
    const QString text = RegGetString(HKEY_CURRENT_USER, sub("Windows"), "frmAbout", "");
    const QStringList parts = text.split(',');
    ASSERT_EQ(parts.size(), 5) << text.toStdString();
    EXPECT_EQ(parts[0], "0");
    EXPECT_EQ(parts.mid(1), (QStringList{"600", "750", "4500", "3000"})) << "the client area in twips";

    // Positions beyond 16 bits (a wide second screen) are read; a window
    // that would lie beyond every screen comes back onto one, whole.
    RegSetString(HKEY_CURRENT_USER, sub("Windows"), "frmAbout", "0,40005,1500,4500,3000");
    RestoreWindowPosition(&w, sub("Windows"));
    EXPECT_EQ(w.size(), QSize(300, 200));
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(w.frameGeometry()))
        << w.frameGeometry().x() << "," << w.frameGeometry().y();

    // Minimised: state 1 and four zeros; restoring it does not move the window.
    w.showMinimized();
    if (forms::WindowState(&w) == forms::vbMinimized) {
        SaveWindowPosition(&w, sub("Windows"));
        EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, sub("Windows"), "frmAbout", ""), "1,0,0,0,0");
    }
    RegSetString(HKEY_CURRENT_USER, sub("Windows"), "frmAbout", "1,0,0,0,0");
    w.showNormal();
    const QRect before = w.geometry();
    RestoreWindowPosition(&w, sub("Windows"));
    EXPECT_EQ(forms::WindowState(&w), forms::vbMinimized);
    EXPECT_EQ(w.geometry().topLeft(), before.topLeft());

    // Missing: nothing happens; damaged: the caller gets the error.
    QWidget other;
    other.setObjectName("frmDisplay");
    EXPECT_NO_THROW(RestoreWindowPosition(&other, sub("Windows")));
    RegSetString(HKEY_CURRENT_USER, sub("Windows"), "frmDisplay", "0,1,2");
    EXPECT_THROW(RestoreWindowPosition(&other, sub("Windows")), vb::Error);
    RegSetString(HKEY_CURRENT_USER, sub("Windows"), "frmDisplay", "0,99999999999,2,3,4");
    EXPECT_THROW(RestoreWindowPosition(&other, sub("Windows")), vb::Error);
    forms::Screen().setTwipsPerPixel(0, 0);
}

TEST_F(SettingsTest, AStoredPlacementComesBackUnchangedWhateverTheFrame)
{
    // A window is placed before the window system has framed it (at its
    // load, or just after it is shown); it must come back with the numbers
    // it stored, not grow by its frame or move up by its title bar.
    forms::Screen().setTwipsPerPixel(15, 15);
    QString stored;
    for (int start = 1; start <= 5; ++start) {
        QDialog w;
        w.setObjectName("frmAltInfo");
        if (stored.isEmpty()) w.setGeometry(120, 90, 400, 300);
        RestoreWindowPosition(&w, sub("Windows"));
        w.show();
        QCoreApplication::processEvents();
        ASSERT_NE(w.frameGeometry(), w.geometry()) << "the window has a frame here";
        SaveWindowPosition(&w, sub("Windows"));
        const QString text = RegGetString(HKEY_CURRENT_USER, sub("Windows"), "frmAltInfo", "");
        if (start == 1) stored = text;
        EXPECT_EQ(text, stored) << "start " << start;
    }
    EXPECT_EQ(stored, "0,1800,1350,6000,4500");

    // A placement whose title bar lay above the screen comes back below
    // the screen's top edge, frame included.
    RegSetString(HKEY_CURRENT_USER, sub("Windows"), "frmAltInfo", "0,300,-600,6000,4500");
    QDialog w;
    w.setObjectName("frmAltInfo");
    w.show();
    QCoreApplication::processEvents();
    RestoreWindowPosition(&w, sub("Windows"));
    EXPECT_GE(w.frameGeometry().top(), QGuiApplication::primaryScreen()->availableGeometry().top());
    EXPECT_EQ(w.size(), QSize(400, 300));
    forms::Screen().setTwipsPerPixel(0, 0);
}

TEST_F(SettingsTest, FailedPlacementWriteShowsMessage)
{
    damageHive();
    QWidget w;
    w.setObjectName("frmLandscapes");
    prompts.answer(forms::vbOK);
    SaveWindowPosition(&w, sub("Windows"));
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, "Fout bij schrijven venster positie frmLandscapes");
    EXPECT_EQ(forms::iconOf(prompts.last().buttons), forms::vbCritical);
    EXPECT_EQ(prompts.last().title, "Vlietkompas");
}

} // namespace
