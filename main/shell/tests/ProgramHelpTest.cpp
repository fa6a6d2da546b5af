// The program's own help: its pages in both languages, the context table
// the windows and menus use, F1 in the window in front, and the message when
// the help is missing.
#include "main/testsupport/MainProgramTest.h"

#include "main/data/frmReference.h"
#include "main/data/frmSelectAlt.h"
#include "main/dialogs/frmAbout.h"
#include "main/dialogs/frmColumnSettings.h"
#include "main/dialogs/frmEffect.h"
#include "main/score/frmAltScore.h"
#include "main/shell/HelpContexts.h"
#include "main/shell/Utilities.h"
#include "main/shell/frmSetScale.h"

#include "forms/Application.h"
#include "forms/Help.h"
#include "forms/PrintSetup.h"
#include "language/KVTlng.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

const QString kStagedBin = QStringLiteral(VK_STAGE_DIR "/bin");

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The help folders as the build stages them beside the program.
const QStringList& helpFolders()
{
    static const QStringList folders = {kStagedBin + QStringLiteral("/Vlietkompas.help"),
                                        kStagedBin + QStringLiteral("/Vlietkompas_en.help")};
    return folders;
}

// The ids of a page ("id=" attributes) and its links ("href=" to pages of the
// help, with their anchors).
QSet<QString> idsOf(const QString& html)
{
    QSet<QString> ids;
    static const QRegularExpression id(QStringLiteral(R"re(\bid="([^"]+)")re"));
    for (const auto& m : id.globalMatch(html)) ids.insert(m.captured(1));
    return ids;
}

QStringList linksOf(const QString& html)
{
    QStringList out;
    static const QRegularExpression href(QStringLiteral(R"re(\bhref="([^"]+)")re"));
    for (const auto& m : href.globalMatch(html)) out << m.captured(1);
    return out;
}

// A page "file[#anchor]" exists in the folder, with its anchor.
bool pageExists(const QString& folder, const QString& page, QString* why)
{
    const QString file = page.section(QLatin1Char('#'), 0, 0);
    const QString anchor = page.contains(QLatin1Char('#')) ? page.section(QLatin1Char('#'), 1) : QString();
    if (!QFile::exists(folder + QLatin1Char('/') + file)) {
        *why = QStringLiteral("no page ") + file;
        return false;
    }
    if (!anchor.isEmpty() && !idsOf(readText(folder + QLatin1Char('/') + file)).contains(anchor)) {
        *why = QStringLiteral("no anchor ") + page;
        return false;
    }
    return true;
}

// Every context number the program sets: the main window's menus and
// controls (start-up), the target buttons, the start-up messages and the
// windows.
QList<int32_t> programContexts()
{
    QList<int32_t> ids = {3040, 3070, 8000, 8004, 8009, 8031, 8039, 8040, 8041, 8043, 8044, 8053, 8100, 8101, 8109,
                          9000, 9010, 9030, 9040, 9050, 9060, 9080};
    for (int i = 8010; i <= 8014; ++i) ids << i;
    for (int i = 8016; i <= 8019; ++i) ids << i;
    for (int i = 8021; i <= 8027; ++i) ids << i;
    for (int i : {8060, 8061, 8062, 8064, 8065, 8066}) ids << i;
    for (int i = 8090; i <= 8095; ++i) ids << i;
    for (const auto& [name, context] : shell::windowHelpContexts()) ids << context;
    return ids;
}

class ProgramHelp : public MainProgramTest {
protected:
    void TearDown() override
    {
        forms::App().setHelpFile(QString());
        MainProgramTest::TearDown();
    }
};

} // namespace

TEST(ProgramHelpPages, BothLanguagesHaveEveryPageEveryContextAndWorkingLinks)
{
    for (const QString& folder : helpFolders()) ASSERT_TRUE(QDir(folder).exists()) << folder.toStdString();
    const QStringList nl = QDir(helpFolders()[0]).entryList(QDir::Files, QDir::Name);
    const QStringList en = QDir(helpFolders()[1]).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(nl, en) << "the same pages in both languages";
    for (const char* required : {"index.html", "search.html", "contexts.txt", "style.css"}) EXPECT_TRUE(nl.contains(QLatin1String(required))) << required;

    for (const QString& folder : helpFolders()) {
        SCOPED_TRACE(folder.toStdString());
        // Every context the program sets opens a page of its own that exists.
        const auto table = forms::HelpContextTable::load(folder);
        QStringList missing;
        QString why;
        for (int32_t id : programContexts()) {
            const QString page = table.page(id);
            if (page.isEmpty())
                missing << QStringLiteral("%1: not in contexts.txt").arg(id);
            else if (!pageExists(folder, page, &why))
                missing << QStringLiteral("%1: %2").arg(id).arg(why);
        }
        EXPECT_EQ(missing.join('\n').toStdString(), "");

        // Every link of every page leads to a page and anchor of the help,
        // every page has the way back to the contents and the search, and
        // the contents lead to every page.
        QStringList broken;
        for (const QString& file : QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files)) {
            const QString html = readText(folder + '/' + file);
            const QStringList links = linksOf(html);
            for (const QString& link : links) {
                if (link == QLatin1String("style.css")) continue;
                const QString target = link.startsWith('#') ? file + link : link;
                if (!pageExists(folder, target, &why)) broken << file + QStringLiteral(" -> ") + link + QStringLiteral(": ") + why;
            }
            EXPECT_TRUE(links.contains("index.html") && links.contains("search.html")) << file.toStdString();
            EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">")) << file.toStdString();
        }
        EXPECT_EQ(broken.join('\n').toStdString(), "");
        const QStringList contents = linksOf(readText(folder + "/index.html"));
        for (const QString& file : QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files))
            EXPECT_TRUE(contents.contains(file)) << file.toStdString() << " is not in the contents";
    }
    // One context table for both: the pages and anchors are named alike.
    EXPECT_EQ(readText(helpFolders()[0] + "/contexts.txt"), readText(helpFolders()[1] + "/contexts.txt"));
}

TEST_F(ProgramHelp, F1OpensThePageOfTheWindowInFront)
{
    forms::HelpRecorder help;
    forms::App().setHelpFile(kStagedBin + QStringLiteral("/Vlietkompas.hlp"));
    struct Case {
        const char* page;
        std::function<std::unique_ptr<forms::Form>()> make;
    };
    const Case cases[] = {
        {"dialogs.html#about", [] { return std::make_unique<frmAbout>(); }},
        {"dialogs.html#reference", [] { return std::make_unique<frmReference>(); }},
        {"alternatives.html#choose", [] { return std::make_unique<frmSelectAlt>(); }},
        {"chart.html#scale", [] { return std::make_unique<frmSetScale>(); }},
        {"scoretables.html#builder", [] { return std::make_unique<frmAltScore>(); }},
        {"spreadsheet.html#columns", [] { return std::make_unique<frmColumnSettings>(); }},
        {"reports.html#scope", [] { return std::make_unique<frmEffect>(); }},
        {"dialogs.html#printer", [] { return std::make_unique<forms::PrinterSetupDialog>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        prompts.acceptDefaults();
        auto w = c.make();
        try {
            w->Show(forms::vbModeless);
        } catch (const vb::Error&) {
            // A window that wants data it does not find here is still loaded.
        }
        QCoreApplication::processEvents();
        QWidget* target = w->focusWidget() ? w->focusWidget() : w.get();
        const std::size_t before = help.requests().size();
        QTest::keyClick(target, Qt::Key_F1);
        ASSERT_EQ(help.requests().size(), before + 1);
        const forms::HelpRequest& r = help.requests().back();
        EXPECT_EQ(r.command, forms::HelpCommand::Context);
        EXPECT_TRUE(r.url.toString().endsWith(QStringLiteral("/Vlietkompas.help/") + c.page)) << r.url.toString().toStdString();
        w->Hide();
    }
}

TEST_F(ProgramHelp, TheHelpFollowsTheLanguageAndAMissingFolderIsSaidPlainly)
{
    // The language file names the English help.
    forms::App().setPath(kStagedBin);
    for (int language : {2, 1}) {
        gobjLanguage = std::make_shared<KVTlng>();
        gobjLanguage->setCollectUnknownStrings(false);
        gobjLanguage->setFile(QStringLiteral(VK_SOURCE_ROOT "/data/Vlietkompas.lng"));
        gobjLanguage->setIndex(language);
        gobjLanguage->Load();
        const QString expected = language == 2 ? QStringLiteral("/Vlietkompas_en.hlp") : QStringLiteral("/Vlietkompas.hlp");
        EXPECT_EQ(shell::programHelpFile(), kStagedBin + expected);
        EXPECT_TRUE(QDir(forms::helpFolder(shell::programHelpFile())).exists());
    }
    gobjLanguage.reset();

    // Without its folder, asking for help says where it should be.
    QTemporaryDir empty;
    forms::App().setHelpFile(empty.path() + QStringLiteral("/Vlietkompas.hlp"));
    forms::HelpRecorder help;
    prompts.answer(forms::vbOK);
    ShowHelpContents(nullptr);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("De help van Vlietkompas is niet gevonden: de map '")))
        << prompts.last().text.toStdString();
    EXPECT_TRUE(prompts.last().text.contains(empty.path() + QStringLiteral("/Vlietkompas.help"))) << prompts.last().text.toStdString();
}
