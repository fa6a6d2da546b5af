/*
 * Checks how a request for help becomes a page address. The path of a help file leads to a folder
 * beside it, a table in that folder maps context numbers to pages, and contents, search and
 * context calls each end in a recorded request with its URL. Tests that look at requests create a
 * HelpRecorder before the call and then read what it kept, usually the newest entry. The F1 test
 * starts one step earlier, from a key press on a control, and takes the help file from the
 * application object.
 */
#include "forms/Application.h"
#include "forms/Help.h"
#include "forms/Prompts.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// A failed ASSERT_TRUE returns from this helper only, so the calling test goes on without the
// file. The QFile closes at the end of the scope, so the text is on disk before the caller asks
// for help.
void write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A help folder beside "Vlietkompas.hlp" with contents, two pages and a table.
struct HelpFixture {
    // Must stay the first member: the two paths below are initialised from it in order of
    // declaration. Its destructor removes the folder with the pages. The .hlp file itself is not
    // created; its path is enough to find the folder.
    QTemporaryDir dir;
    QString helpFile = dir.filePath("Vlietkompas.hlp");
    QString folder = dir.filePath("Vlietkompas.help");
    HelpFixture()
    {
        QDir().mkpath(folder);
        write(folder + "/index.html", "<html>inhoud</html>");
        write(folder + "/menus.html", "<html>menu's</html>");
        write(folder + "/printer.html", "<html>printer</html>");
        // Line ends and spacing vary on purpose. A carriage return left on the 8000 row would end
        // up in the fragment "hoofdmenu" and break the URL comparison. The last two rows lack a
        // number or a page.
        write(folder + "/contexts.txt",
              "; context numbers of the main window\r\n"
              "8000 menus.html#hoofdmenu\r\n"
              "3040   printer.html\n"
              "9000 ontbreekt.html\n"
              "9010 ../buiten.html\n"
              "9020 /etc/passwd\n"
              "niet-een-getal menus.html\n"
              "9030\n");
    }
    QUrl page(const QString& name) const { return QUrl::fromLocalFile(folder + "/" + name); }
};

} // namespace

TEST(Help, ContextTableIsReadFromData)
{
    // Two of the five lines count. The comment, the line whose first word is no number and the one
    // with a third word ("8102 d e") are dropped; the tab and the spaces around the 8101 entry are
    // not part of its page.
    const auto table = HelpContextTable::parse(QStringLiteral("; c\n8100 a.html\n  8101\tb.html#x  \nbad c.html\n8102 d e\n"));
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.page(8100), QStringLiteral("a.html"));
    EXPECT_EQ(table.page(8101), QStringLiteral("b.html#x"));
    EXPECT_EQ(table.page(1), QString());
    EXPECT_EQ(HelpContextTable::load(QStringLiteral("/nonexistent")).size(), 0u);
}

TEST(Help, ContextNumbersOpenTheirPages)
{
    HelpFixture help;
    EXPECT_EQ(helpFolder(help.helpFile), help.folder);
    QUrl menus = help.page("menus.html");
    // The anchor is set apart because QUrl::fromLocalFile takes "#" as a character of the file
    // name, not as the start of a fragment.
    menus.setFragment("hoofdmenu");
    struct Case { int32_t context; QUrl url; };
    const Case cases[] = {
        {8000, menus},
        {3040, help.page("printer.html")},
        {1234, help.page("index.html")}, // not in the table: the contents
        {9000, help.page("index.html")}, // page missing
        {9010, help.page("index.html")}, // outside the help folder
        {9020, help.page("index.html")},
    };
    HelpRecorder recorder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.context);
        EXPECT_TRUE(HelpContext(help.helpFile, c.context));
        ASSERT_FALSE(recorder.requests().empty());
        EXPECT_EQ(recorder.requests().back().command, HelpCommand::Context);
        // The request keeps the number asked for even where the page falls back: 1234 is recorded
        // as 1234 with the URL of index.html.
        EXPECT_EQ(recorder.requests().back().contextId, c.context);
        EXPECT_EQ(recorder.requests().back().helpFile, help.helpFile);
        EXPECT_EQ(recorder.requests().back().url, c.url);
    }
}

TEST(Help, ContentsAndSearch)
{
    HelpFixture help;
    HelpRecorder recorder;
    EXPECT_TRUE(HelpContents(help.helpFile));
    EXPECT_EQ(recorder.requests().back().command, HelpCommand::Contents);
    EXPECT_EQ(recorder.requests().back().url, help.page("index.html"));

    EXPECT_TRUE(HelpSearch(help.helpFile));
    EXPECT_EQ(recorder.requests().back().command, HelpCommand::PartialKey);
    EXPECT_EQ(recorder.requests().back().url, help.page("index.html")) << "no search page: the contents";

    // Written only now, so that one fixture shows both outcomes: the search above found no such
    // page, and the next call has to notice the new file.
    write(help.folder + "/search.html", "<html>zoeken</html>");
    EXPECT_TRUE(HelpSearch(help.helpFile, QStringLiteral("dijk & kosten")));
    const QUrl url = recorder.requests().back().url;
    EXPECT_EQ(url.adjusted(QUrl::RemoveQuery), help.page("search.html"));
    // The "&" has to be percent-encoded in the URL. Left bare it would split the query, and q
    // would hold only "dijk ".
    EXPECT_EQ(QUrlQuery(url).queryItemValue("q", QUrl::FullyDecoded), QStringLiteral("dijk & kosten"));
}

TEST(Help, APageWithAnAnchorReachesTheBrowserThroughAForwardingPage)
{
    // The desktop's opener of files drops "#anchor" and "?query" from a
    // file address: the browser is given a page that forwards to both.
    HelpFixture help;
    QTemporaryDir cache;
    // Declared after the cache folder, so it is destroyed first: the variable is back before the
    // folder goes, also when an ASSERT leaves the test early. The flag tells an unset variable
    // from an empty one. It must be constructed before the qputenv below, or it would save the
    // test's own value.
    struct Restore {
        bool set = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
        QByteArray value = qgetenv("XDG_CACHE_HOME");
        ~Restore() { set ? qputenv("XDG_CACHE_HOME", value) : qunsetenv("XDG_CACHE_HOME"); }
    } restore;
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    QUrl menus = help.page("menus.html");
    menus.setFragment(QStringLiteral("hoofdmenu"));
    // The fixture has no search.html, so this also shows that a forwarding page is made without
    // its target existing.
    QUrl search = help.page("search.html");
    search.setQuery(QStringLiteral("q=dijk%20%26%20kosten"));
    for (const QUrl& target : {menus, search}) {
        SCOPED_TRACE(target.toString().toStdString());
        const QUrl given = browserUrl(target);
        ASSERT_TRUE(given.isLocalFile());
        EXPECT_FALSE(given.hasFragment());
        EXPECT_FALSE(given.hasQuery());
        EXPECT_TRUE(given.toLocalFile().startsWith(cache.path() + "/")) << given.toLocalFile().toStdString();
        QFile page(given.toLocalFile());
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QByteArray text = page.readAll();
        EXPECT_TRUE(text.contains("http-equiv=\"refresh\" content=\"0; url=" + target.toEncoded() + "\""))
            << text.toStdString();
        EXPECT_TRUE(text.contains("location.replace(\"" + target.toEncoded() + "\")"));
    }
    EXPECT_NE(browserUrl(menus), browserUrl(search)) << "a page per target";
    // A page without either is given as it is; so is an address on the web.
    EXPECT_EQ(browserUrl(help.page("index.html")), help.page("index.html"));
    EXPECT_EQ(browserUrl(QUrl(QStringLiteral("https://example.org/a#b"))), QUrl(QStringLiteral("https://example.org/a#b")));
}

TEST(Help, MissingHelpIsReportedAsNotShown)
{
    HelpRecorder recorder;
    QTemporaryDir dir;
    // No help folder exists beside this path. The call returns false but still records a request,
    // with an empty URL.
    EXPECT_FALSE(HelpContext(dir.filePath("Vlietkompas.hlp"), 8000));
    EXPECT_TRUE(recorder.requests().back().url.isEmpty());
    EXPECT_FALSE(HelpContents(QString()));
    EXPECT_EQ(helpFolder(QStringLiteral("  ")), QString());
    // A folder without contents page.
    QDir().mkpath(dir.filePath("Leeg.help"));
    EXPECT_FALSE(HelpContents(dir.filePath("Leeg.hlp")));
    // The three failed calls each left a request; asking helpFolder for a blank name left none.
    EXPECT_EQ(recorder.requests().size(), 3u);
}

TEST(Help, BackslashesInTheHelpFileSetting)
{
    HelpFixture help;
    HelpRecorder recorder;
    QString windowsForm = help.helpFile;
    windowsForm.replace('/', '\\');
    EXPECT_EQ(helpFolder(windowsForm), help.folder);
    EXPECT_TRUE(HelpContext(windowsForm, 3040));
    EXPECT_EQ(recorder.requests().back().url, help.page("printer.html"));
}

TEST(Help, AHelpButtonOfAMessageBoxIsAStyleFlag)
{
    // The message box carries the help file and context to its help button.
    PromptRecorder prompts;
    prompts.answer(vbOK);
    MsgBox(QStringLiteral("Er kon geen (default) printer gevonden worden."), vbExclamation, {},
           QStringLiteral("Vlietkompas.hlp"), 3040);
    EXPECT_EQ(prompts.last().helpFile, QStringLiteral("Vlietkompas.hlp"));
    EXPECT_EQ(prompts.last().context, 3040);
}

TEST(Help, F1OpensTheContextOfTheControlItsWindowOrTheContents)
{
    HelpFixture help;
    App().setHelpFile(help.helpFile);
    enableF1Help();
    enableF1Help(); // once only: one F1 gives one request

    QWidget frmMain;
    // Only the window and one control get numbers. The other control in the panel has none, nor
    // has the panel, so the search goes up the parents to 9000. The plain control's window has no
    // number either, which gives 0.
    setHelpContextID(&frmMain, 9000);
    auto* panel = new QWidget(&frmMain);
    auto* cboRiver = new QLineEdit(panel);
    auto* chkOnlySelected = new QLineEdit(panel);
    setHelpContextID(cboRiver, 9040);
    QWidget other;
    auto* plain = new QLineEdit(&other);
    QMenu mnuHelp;
    QAction* item = mnuHelp.addAction(QStringLiteral("Inhoud"));
    setHelpContextID(item, 8100);
    // The number belongs to the action, not to the menu widget, so the menu answers with that of
    // its active item.
    mnuHelp.setActiveAction(item);

    EXPECT_EQ(HelpContextID(cboRiver), 9040);
    EXPECT_EQ(helpContextFor(cboRiver), 9040);
    EXPECT_EQ(helpContextFor(chkOnlySelected), 9000) << "the window's number";
    EXPECT_EQ(helpContextFor(plain), 0);
    EXPECT_EQ(helpContextFor(&mnuHelp), 8100);

    HelpRecorder recorder;
    QTest::keyClick(cboRiver, Qt::Key_F1);
    QTest::keyClick(plain, Qt::Key_F1);
    // Three keys give two requests: F1 with 9040 found asks for that context, F1 with 0 asks for
    // the contents, and "A" is ordinary typing.
    QTest::keyClick(cboRiver, Qt::Key_A);
    ASSERT_EQ(recorder.requests().size(), 2u);
    EXPECT_EQ(recorder.requests()[0].command, HelpCommand::Context);
    EXPECT_EQ(recorder.requests()[0].contextId, 9040);
    EXPECT_EQ(recorder.requests()[0].helpFile, help.helpFile);
    EXPECT_EQ(recorder.requests()[1].command, HelpCommand::Contents);
    EXPECT_EQ(cboRiver->text(), QStringLiteral("a")) << "other keys reach the control";
    // The application object outlives the test; without the reset, its help file would still name
    // the fixture's deleted folder.
    App().reset();
}
