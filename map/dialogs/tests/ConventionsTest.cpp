// What every window of the library shares: help keys turned into context
// numbers, the help routine with and without a help file, the point test,
// and F1.
#include "DialogsTestSupport.h"

#include "map/dialogs/frmManageColors.h"

#include "forms/Application.h"
#include "forms/Help.h"
#include "forms/Prompts.h"
#include "vb/Locale.h"

#include <QListWidget>
#include <QTest>

using namespace ovnmdlg;
using namespace dialogs_test;

namespace {

// Each value takes the conversion another way: a whole number, a word, a fraction, and a number
// above the 32-bit limit of 2147483647.
const std::vector<TestLanguage::Record> kHelpKeys = {
    {"_HelpMapColors", "1250", "1250"},
    {"_HelpMapTrueType", "KarakterKiezen", "CharacterChooser"},
    {"_HelpLayerIsolines", "2,5", "2.5"},
    {"_HelpMapGeoreference", "99999999999", "99999999999"},
};

// Writes a help folder "<name>.help" with a contents page and a context.
QString writeHelp(const QTemporaryDir& dir, const QString& name)
{
    QDir(dir.path()).mkpath(name + QStringLiteral(".help"));
    const QString folder = dir.filePath(name + QStringLiteral(".help"));
    for (const char* page : {"index.html", "kleuren.html"}) {
        QFile f(folder + QLatin1Char('/') + QLatin1String(page));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
    }
    QFile table(folder + QStringLiteral("/contexts.txt"));
    EXPECT_TRUE(table.open(QIODevice::WriteOnly));
    // Only context 1250 is in the table; index.html is left out because it serves as the contents
    // page.
    table.write("1250 kleuren.html\n");
    // The .hlp file itself is never created. The tests pass its name, and the help is found in the
    // .help folder of the same base name beside it.
    return dir.filePath(name + QStringLiteral(".hlp"));
}

// The library help file outlives a single test, so the destructor empties it, also when an
// assertion ends the test early. It does not bring back an earlier name.
struct HelpFileScope {
    explicit HelpFileScope(const QString& file) { setLibraryHelpFile(file); }
    ~HelpFileScope() { setLibraryHelpFile({}); }
};

} // namespace

TEST(Conventions, HelpKeysBecomeContextNumbers)
{
    TestLanguage file;
    const auto language = file.load(kHelpKeys, 2);
    struct Case {
        const char* key;
        int32_t context;
    };
    const Case cases[] = {
        {"_HelpMapColors", 1250},
        {"_HelpMapTrueType", 0},      // a topic name, no number
        {"_HelpLayerIsolines", 2},    // 2.5 rounds half to even
        {"_HelpMapGeoreference", 0},  // beyond 32 bits
        {"_HelpMapMsgBox", 0},        // no translation: the key itself
    };
    for (const Case& c : cases) EXPECT_EQ(helpContextOf(language.get(), QString::fromLatin1(c.key)), c.context) << c.key;

    // Only an active language gives a number.
    const auto inactive = file.load(kHelpKeys, 0);
    EXPECT_EQ(helpContextOf(inactive.get(), QStringLiteral("_HelpMapColors")), 0);
    EXPECT_EQ(helpContextOf(nullptr, QStringLiteral("_HelpMapColors")), 0);
}

// The language is set before Load because the context number is worked out while loading.
TEST(Conventions, AWindowTakesItsHelpContextWhenItLoads)
{
    TestLanguage file;
    const auto english = file.load(kHelpKeys, 2);
    frmManageColors w;
    w.setLanguage(english);
    w.Load();
    EXPECT_EQ(w.HelpContext(), 1250);
    w.Unload();
    // Without a language the window translates nothing and has no context.
    frmManageColors plain;
    plain.Load();
    EXPECT_EQ(plain.HelpContext(), 0);
    EXPECT_EQ(plain.Caption(), QStringLiteral("Color Scheme"));
}

TEST(Conventions, HelpWithoutAHelpFileSaysThereIsNone)
{
    forms::PromptRecorder prompts;
    forms::HelpRecorder help;
    // The answer is queued before the call, since the message box asks for it while ShowHelp is
    // still running.
    prompts.answer(forms::vbOK);
    ShowHelp(nullptr, QStringLiteral("/elders/kaart.hlp"), 1250);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Unable to display Help. There is no Help associated with this project."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Help"));
    EXPECT_EQ(prompts.last().buttons, forms::vbInformation | forms::vbOKOnly);
    EXPECT_TRUE(help.requests().empty());
}

TEST(Conventions, HelpOpensTheContextsPage)
{
    QTemporaryDir dir;
    const QString file = writeHelp(dir, QStringLiteral("Kaartvensters"));
    const HelpFileScope scope(file);
    forms::HelpRecorder help;
    ShowHelp(nullptr, file, 1250);
    ShowHelp(nullptr, file, 0);
    // An assertion and not an expectation: the lines below index into the list.
    ASSERT_EQ(help.requests().size(), 2u);
    EXPECT_TRUE(help.requests()[0].url.toLocalFile().endsWith(QStringLiteral("/kleuren.html")));
    EXPECT_TRUE(help.requests()[1].url.toLocalFile().endsWith(QStringLiteral("/index.html"))) << "no context: the contents";

    // A relative name is the program folder's.
    forms::App().setPath(dir.path());
    ShowHelp(nullptr, QStringLiteral("Kaartvensters.hlp"), 1250);
    // The program folder is reset before the assertion, so a failure there cannot leave it set for
    // later tests.
    forms::App().setPath({});
    ASSERT_EQ(help.requests().size(), 3u);
    EXPECT_TRUE(help.requests()[2].url.toLocalFile().endsWith(QStringLiteral("/kleuren.html")));
}

// One window gets F1 twice, before and after a help file is set. The second press has to work
// without loading the window again, so the file must be looked up when the key is pressed.
TEST(Conventions, F1OpensTheLibraryHelpAtTheWindowsContext)
{
    QTemporaryDir dir;
    TestLanguage file;
    const auto english = file.load(kHelpKeys, 2);
    forms::HelpRecorder help;
    frmManageColors w;
    w.setLanguage(english);
    w.Load();
    giveFocus(w.lstScheme);
    QTest::keyClick(w.lstScheme, Qt::Key_F1);
    EXPECT_TRUE(help.requests().empty()) << "without a library help file F1 does nothing";

    const HelpFileScope scope(writeHelp(dir, QStringLiteral("Kaartvensters")));
    QTest::keyClick(w.lstScheme, Qt::Key_F1);
    ASSERT_EQ(help.requests().size(), 1u);
    EXPECT_EQ(help.requests()[0].contextId, 1250);
    w.Hide();
}

// The rectangle runs from (10, 20) to (30, 40). Unlike the Windows PtInRect, the right and bottom
// edges belong to it: (30, 40) is inside, while one pixel further on either side is outside.
TEST(Conventions, PointInRectCountsTheEdges)
{
    struct Case {
        int16_t x, y;
        bool inside;
    };
    const Case cases[] = {{10, 20, true}, {30, 40, true}, {10, 40, true}, {20, 30, true},
                          {9, 30, false}, {31, 30, false}, {20, 19, false}, {20, 41, false}};
    for (const Case& c : cases) EXPECT_EQ(PointInRect(c.x, c.y, 10, 20, 30, 40), c.inside) << c.x << "," << c.y;
}
