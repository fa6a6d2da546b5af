// A real start of the built program under a virtual X server, as
// scripts/run starts it: the main window appears, a screenshot can be taken,
// and the program ends through its own close path and writes back its
// settings. A message that the score table's computation brings up over its
// progress window is answered by a key, and the program goes on. Skipped
// where the X tools or the built program are missing.
#include "main/testsupport/StagedCopy.h"
#include "main/testsupport/StagedPictures.h"

#include <QDateTime>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

using namespace testsupport;

// The program started, with the whole region's report in its viewer.
constexpr const char* kShowReport =
    "start_program && key_to 'Vlietkompas - ZRV - []' alt+b && wait_for_menus 1\n"
    "xdotool key r r Return && wait_for_window Rapportage && key_to Rapportage Return\n"
    "wait_for_window 'Vlietkompas - Alternatief informatie' && wait_idle\n";

// The built program in a copy of its folders, started under a virtual X
// server; skipped where the X tools or the built program are missing.
class RealStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const auto missing = StagedCopy::missing()) GTEST_SKIP() << *missing;
        ASSERT_TRUE(copy.prepare()) << copy.error.toStdString();
        root = copy.root;
    }
    // Runs the script after the shared shell functions.
    bool run(StagedCopy& on, const QString& steps, const QList<QPair<QString, QString>>& extra = {},
             const QString& screen = QStringLiteral("1280x1024"), int limitSeconds = StagedCopy::kScriptLimit)
    {
        return on.runScript(QString::fromLatin1(kStagedScript) + steps, extra, screen, limitSeconds);
    }
    QString root;
    StagedCopy copy;
};

// The scripts' rule for an idle program counts its processor time against
// the time a poll really took, on the shell's clock also where the desktop
// writes a decimal comma: on a loaded machine a poll that runs the X tools
// takes seconds, and an idle program, repainting its clock, was never seen
// idle over one.
TEST(StagedScriptIdle, TheProgramIsIdleByItsRateOfProcessorTimeNotByPoll)
{
    struct Case {
        int ticks, ms;
        bool quiet;
    };
    const Case cases[] = {
        {3, 250, true},   {4, 250, false},  // a quarter of a second
        {3, 100, true},                     // a quick poll: three ticks are still idle
        {10, 1000, true}, {13, 1000, false}, // a poll that took a second,
        {40, 4000, true}, {60, 4000, false}, // or four
    };
    QString script = QString::fromLatin1(kStagedScript);
    for (const Case& c : cases)
        script += QStringLiteral("quiet_since 100 %1 5000 %2 && echo quiet || echo busy\n").arg(100 + c.ticks).arg(5000 + c.ms);
    script += QStringLiteral("now_ms\n");
    for (const char* locale : {"C.UTF-8", "nl_NL.UTF-8"}) {
        SCOPED_TRACE(locale);
        QProcess bash;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
        bash.setProcessEnvironment(env);
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), script, QStringLiteral("start"), QStringLiteral("program"),
                                            QStringLiteral("work")});
        ASSERT_TRUE(bash.waitForFinished(30000));
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        const QStringList lines = QString::fromLocal8Bit(bash.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), int(std::size(cases)) + 1) << bash.readAllStandardError().toStdString();
        for (size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(lines[int(i)], cases[i].quiet ? "quiet" : "busy") << cases[i].ticks << " ticks in " << cases[i].ms << " ms";
        bool ok = false;
        const qint64 now = lines.last().toLongLong(&ok);
        EXPECT_TRUE(ok && now >= before - 1000 && now <= after + 1000) << lines.last().toStdString();
    }
}

TEST_F(RealStart, MainWindowAppearsAndEndsThroughItsClosePath)
{
    // On a Dutch desktop (the C library writes a decimal comma), nothing but
    // the main window is on screen once it is up and the program has done
    // its start: no message box, which carries the program's title alone.
    ASSERT_TRUE(run(copy, QStringLiteral(
        "start_program\n"
        "xwininfo -root -tree > \"$work/windows.txt\"\n"
        "for id in $(xdotool search --onlyvisible --name '^Vlietkompas$'); do xwininfo -id $id >> \"$work/messages.txt\"; done\n"
        "import -window root \"$work/shot.png\"\n"
        "stop_program\n"),
        StagedCopy::dutchDesktop()))
        << copy.error.toStdString() << copy.log();

    const QString windows = readAll(root + "/windows.txt");
    EXPECT_TRUE(windows.contains("\"Vlietkompas - ZRV - []\"")) << windows.left(2000).toStdString();
    EXPECT_EQ(readAll(root + "/messages.txt").toStdString(), "") << "a message box is open after the start";
    QImage shot(root + "/shot.png");
    ASSERT_FALSE(shot.isNull()) << "no screenshot";
    EXPECT_GT(distinctColours(shot), 5) << "the screen shows a window";
    EXPECT_EQ(readAll(root + "/exit.txt").trimmed(), "0") << copy.log();

    // Shutdown wrote the settings back.
    const QString hive = readAll(root + "/registry/HKEY_CURRENT_USER.reg");
    EXPECT_TRUE(hive.contains("\"Language\"")) << hive.toStdString();
    EXPECT_TRUE(hive.contains("\"ColAlt\""));
    EXPECT_TRUE(hive.contains("frmMain")) << "the placement is kept";
}

TEST_F(RealStart, TheMainWindowComesBackWhereItWasLeft)
{
    // Five starts and closes in one session, under a window manager that
    // frames the window (when there is one: the frame is what a stored
    // placement must not add to), each leaving the main window's frame once
    // it has settled and the stored placement.
    ASSERT_TRUE(run(copy, QStringLiteral(
        "start_window_manager\n"
        "for run in 1 2 3 4 5; do\n"
        "  start_program\n"
        "  settled_frame 'Vlietkompas - ZRV - []' >> \"$work/placements.txt\"\n"
        "  stop_program\n"
        "  grep -i '\"frmMain\"' \"$work/registry/HKEY_CURRENT_USER.reg\" >> \"$work/stored.txt\"\n"
        "done\n"),
        {}, QStringLiteral("1280x1024"), 2 * StagedCopy::kScriptLimit))
        << copy.error.toStdString() << copy.log();

    const QStringList placements = readAll(root + "/placements.txt").split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(placements.size(), 5) << readAll(root + "/placements.txt").toStdString() << "\nexits: "
                                    << readAll(root + "/exit.txt").toStdString() << "\n" << copy.log();
    for (const QString& p : placements) {
        EXPECT_FALSE(Frame::parse(p).rect.isNull()) << p.toStdString();
        EXPECT_EQ(p, placements.front()) << "the window moved or grew between two starts";
    }
    const QStringList stored = readAll(root + "/stored.txt").split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(stored.size(), 5);
    for (const QString& s : stored) EXPECT_EQ(s, stored.front());
    EXPECT_EQ(readAll(root + "/exit.txt").split('\n', Qt::SkipEmptyParts), QStringList(5, "0"));
}

TEST_F(RealStart, F1OpensTheHelpPageOfTheWindowInFrontInTheUsersLanguage)
{
    // The program in English; keys come from xdotool, and the desktop's
    // opener of documents (xdg-open) is a script that notes the pages it is
    // asked to show and where a page that forwards the browser sends it (the
    // real opener drops the "#anchor" of a file address).
    StagedCopy english;
    ASSERT_TRUE(english.prepare(2)) << english.error.toStdString();
    const QString root = english.root;
    QDir().mkpath(root + "/fakebin");
    {
        QFile opener(root + "/fakebin/xdg-open");
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\nto=\"$(dirname \"$0\")/..\"\necho \"$1\" >> \"$to/opened.txt\"\n"
                     "f=\"${1#file://}\"; [ -f \"$f\" ] && sed -n 's/.*http-equiv=\"refresh\" content=\"0; url=\\([^\"]*\\)\".*/\\1/p' \"$f\" >> \"$to/forwarded.txt\"\n");
    }
    QFile::setPermissions(root + "/fakebin/xdg-open", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Each F1 goes to the window in front; the next step waits until the
    // opener was asked.
    ASSERT_TRUE(run(english, QStringLiteral(
        "opened() { local end=$((SECONDS + window_limit));"
        " until [ \"$(wc -l < \"$work/opened.txt\" 2>/dev/null || echo 0)\" -ge \"$1\" ]; do"
        " [ $SECONDS -ge $end ] && { note \"no page $1 opened\"; return 1; }; sleep 0.2; done; }\n"
        "start_program\n"
        "key_to 'Vlietkompas - ZRV*' F1 && opened 1\n"
        "key_to 'Vlietkompas - ZRV*' ctrl+s && key_to 'Save alternative as...' F1 && opened 2\n"
        "key_to 'Save alternative as...' Escape && wait_gone 'Save alternative as...'\n"
        "stop_program\n"),
        {{"PATH", root + "/fakebin:" + qEnvironmentVariable("PATH")}}))
        << english.error.toStdString() << english.log();

    const QStringList opened = readAll(root + "/opened.txt").split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(opened.size(), 2) << readAll(root + "/opened.txt").toStdString() << english.log();
    // The main window's F1 opens the contents, the save-as window's its own
    // page at its anchor, through a page that forwards the browser there.
    EXPECT_TRUE(opened[0].endsWith("/bin/Vlietkompas_en.help/index.html")) << opened[0].toStdString();
    EXPECT_FALSE(opened[1].contains('#')) << opened[1].toStdString();
    const QStringList forwarded = readAll(root + "/forwarded.txt").split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(forwarded.size(), 1) << opened[1].toStdString();
    EXPECT_TRUE(forwarded[0].startsWith("file:///")) << forwarded[0].toStdString();
    EXPECT_TRUE(forwarded[0].endsWith("/bin/Vlietkompas_en.help/alternatives.html#choose")) << forwarded[0].toStdString();
}

// The map window (Ctrl+K) of the built program on the demo map document, and
// on a copy of it with the demo grid beside it added as a layer on top: the
// second draws the grid where the first shows the map beneath, and the rest
// of the map as the first. The grid layer exists only when the program
// itself registers the grid library (nothing else in it refers to that
// library, so a link alone leaves it out).
TEST_F(RealStart, TheMapWindowDrawsAGridLayerOfItsMapDocument)
{
    const QString document = root + "/map/Vivorived.map";
    ASSERT_TRUE(QFile::exists(root + "/map/Waterdiepte.asc")) << "the demo grid is not staged";
    {
        QFile plain(document);
        ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
        QFile withGrid(root + "/withgrid.map");
        ASSERT_TRUE(withGrid.open(QIODevice::WriteOnly));
        withGrid.write(plain.readAll() + "\r\n[Layer5]\r\nPath=.\\Waterdiepte.asc\r\nName=Waterdiepte\r\nVisible=-1\r\n"
                                         "Selectable=0\r\nInLegend=-1\r\nTransparency=0\r\n");
    }
    // One start on each document: the map window opened, its picture taken
    // once it is drawn.
    ASSERT_TRUE(run(copy, QStringLiteral(
        "map_picture() { start_program && open_map_window && settled_shot 'Vivorived [Vivorived.map]' \"$work/$1.png\"; stop_program; }\n"
        "map_picture plain\n"
        "cp \"$work/withgrid.map\" \"$work/map/Vivorived.map\"\n"
        "map_picture grid\n"),
        StagedCopy::dutchDesktop()))
        << copy.error.toStdString() << copy.log();

    const QImage plain(root + "/plain.png"), grid(root + "/grid.png");
    ASSERT_FALSE(plain.isNull()) << "no map window on the demo document\n" << copy.log();
    ASSERT_FALSE(grid.isNull()) << "no map window on the document with a grid layer\n" << copy.log();
    ASSERT_EQ(plain.size(), grid.size());
    const int64_t changed = differingPixels(plain, grid);
    const int64_t all = int64_t(plain.width()) * plain.height();
    // The grid covers the branches around the Pannerdensche Kop, a small
    // part of the opening view: thousands of pixels, not the whole map.
    EXPECT_GT(changed, 2000) << "the grid layer is not drawn";
    EXPECT_LT(changed, all / 4) << "the rest of the map is not drawn as before";
    EXPECT_EQ(readAll(root + "/exit.txt").split('\n', Qt::SkipEmptyParts), QStringList(2, "0")) << copy.log();
}

// Placements kept on a big screen, and placements edited by hand to lie off
// any screen, restored on smaller screens under a window manager: the whole
// frame of the main window and of the map window, title bar included, lies
// on the screen, so both can be moved and closed with the mouse.
TEST_F(RealStart, WindowsKeptOnABigScreenComeBackWholeOnASmallerOne)
{
    struct Case {
        QSize screen;
        QList<QPair<QString, QString>> placements;
    };
    // At 1600 x 1000 pixels: the main window nearly the whole screen, the
    // map window 1200 x 800 pixels.
    const QList<QPair<QString, QString>> big = {{"frmMain", "0,150,300,23400,14250"}, {"frmClickMap", "0,3000,1500,18000,12000"}};
    const QList<QPair<QString, QString>> offScreen = {{"frmMain", "0,-30000,-20000,12000,9000"}, {"frmClickMap", "0,60000,45000,9000,6000"}};
    const Case cases[] = {{{1024, 768}, big}, {{800, 600}, big}, {{800, 600}, offScreen}};
    int n = 0;
    for (const Case& c : cases) {
        const QString screen = QStringLiteral("%1x%2").arg(c.screen.width()).arg(c.screen.height());
        SCOPED_TRACE(screen.toStdString());
        ++n;
        StagedCopy copy;
        ASSERT_TRUE(copy.prepare()) << copy.error.toStdString();
        for (const auto& [name, placement] : c.placements) ASSERT_TRUE(copy.storeText(RegSubKey("Windows"), name, placement));
        // Each frame is read once the program has placed its window and
        // the frame stays where it is.
        ASSERT_TRUE(run(copy, QStringLiteral(
            "start_window_manager\n"
            "start_program && open_map_window\n"
            "settled_frame 'Vlietkompas - ZRV - []' >> \"$work/frames.txt\"\n"
            "settled_frame 'Vivorived [Vivorived.map]' >> \"$work/frames.txt\"\n"
            "import -window root \"$work/shot.png\"\n"
            "stop_program\n"),
            {}, screen))
            << copy.error.toStdString() << copy.log();
        const QStringList frames = readAll(copy.root + "/frames.txt").split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(frames.size(), 2) << copy.log();
        for (const QString& line : frames) {
            const Frame f = Frame::parse(line);
            EXPECT_TRUE(f.inside(c.screen)) << f << " on " << screen.toStdString() << "\n" << copy.log();
        }
        copy.keepPicture(QStringLiteral("shot.png"), QStringLiteral("main-and-map-windows-%1-%2").arg(n).arg(screen));
    }
}

// At 800 x 600 the visualisation window, whose designed minimum is 613
// pixels high, fits the screen with its frame: its buttons and its title
// bar can be reached. It is opened from the popup of WL_DV_01 (the third
// row of the Waal, where the main window shows it on that screen), its
// fifth item.
TEST_F(RealStart, TheVisualisationFitsAnEightHundredBySixHundredScreen)
{
    QDir stage(QStringLiteral(VK_STAGE_DIR));
    ASSERT_TRUE(copyTree(stage.filePath("Visualisaties"), root + "/Visualisaties"));
    // The right button pressed on the row opens the popup; it is released
    // once the popup is up (released at once, it closed the popup again)
    // and the fifth item is chosen by keyboard (the first four are enabled
    // for WL_DV_01: sorting both ways, its photos and its aerial photograph).
    ASSERT_TRUE(run(copy, QStringLiteral(
        "start_window_manager\n"
        "start_program\n"
        "xdotool mousemove --window \"$(window_id 'Vlietkompas - ZRV - []')\" 400 207 mousedown 3\n"
        "wait_for_menus 1; xdotool mouseup 3\n"
        "xdotool key Down Down Down Down Down Return\n"
        "settled_frame 'Visualisatie van WL_DV_01' >> \"$work/frames.txt\"\n"
        "import -window root \"$work/shot.png\"\n"
        "stop_program\n"),
        {}, QStringLiteral("800x600")))
        << copy.error.toStdString() << copy.log();
    copy.keepPicture(QStringLiteral("shot.png"), QStringLiteral("visualisation-800x600"));
    const Frame f = Frame::parse(readAll(root + "/frames.txt"));
    EXPECT_TRUE(f.inside({800, 600})) << f << "\n" << copy.log();
}

// The X server going away under the program (the desktop session ends, the
// display is cut) ends it without a crash, whatever it shows: Qt's X11
// plugin ends it with exit(), and a window that the C library's exit
// handlers destroyed after Qt's own globals crashed it (SIGSEGV).
TEST_F(RealStart, TheProgramEndsWithoutACrashWhenTheDisplayGoesAway)
{
    struct Case {
        const char* what;
        QString steps; // up to where the display goes
        bool firstStart;
    };
    const Case cases[] = {
        {"the first start's question for the alternatives database",
         QStringLiteral("\"$program\" 2>> \"$work/stderr.txt\" & pid=$!\n"
                        "wait_for_window Vlietkompas \"$start_limit\" && wait_idle \"$start_limit\"\n"),
         true},
        {"the main window and the map window", QStringLiteral("start_program && open_map_window\n"), false},
        {"the report chooser over the main window",
         QStringLiteral("start_program && key_to 'Vlietkompas - ZRV - []' alt+b && wait_for_menus 1\n"
                        "xdotool key r r Return && wait_for_window Rapportage && wait_idle\n"),
         false},
        {"a report in the viewer", QString::fromLatin1(kShowReport), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StagedCopy on;
        ASSERT_TRUE(on.prepare()) << on.error.toStdString();
        // A registry of its own is a user's first start.
        QList<QPair<QString, QString>> extra;
        if (c.firstStart) extra.append({"VK_REGISTRY_DIR", on.root + "/first"});
        // xvfb-run's X server is the script's sibling.
        ASSERT_TRUE(run(on, c.steps + QStringLiteral(
            "server=\n"
            "for p in /proc/[0-9]*; do\n"
            "  [ \"$(cat \"$p/comm\" 2>/dev/null)\" = Xvfb ] && [ \"$(awk '{print $4}' \"$p/stat\" 2>/dev/null)\" = \"$PPID\" ] && server=${p#/proc/}\n"
            "done\n"
            "[ -n \"$server\" ] || note 'no X server found'\n"
            "kill -TERM $server\n"
            "end=$((SECONDS + 120))\n"
            "while running && [ $SECONDS -lt $end ]; do sleep 0.2; done\n"
            "if running; then note 'the program did not end when the display went away'; kill -KILL $pid; fi\n"
            "wait $pid; echo $? > \"$work/exit.txt\"\n"),
            extra))
            << on.error.toStdString() << on.log();
        const int code = readAll(on.root + "/exit.txt").trimmed().toInt();
        EXPECT_TRUE(code > 0 && code < 128) << "exit status " << code << " (128 and up: a signal)\n" << on.log();
        const QString stderrText = readAll(on.root + "/stderr.txt");
        EXPECT_TRUE(stderrText.contains("X11 connection broke")) << on.log();
        EXPECT_FALSE(stderrText.contains("Sanitizer")) << on.log();
        // The trace log and a report's companion file are temporary files:
        // gone also when the program never reached its shutdown.
        EXPECT_EQ(on.temporaryFilesLeft().join(", ").toStdString(), "");
    }
}

// Ended from outside (the session ends) while a report is shown, the
// program takes its own close path; the report's companion file, deleted
// only once the viewer is closed, does not stay behind.
TEST_F(RealStart, EndedWhileAReportIsShownItLeavesNoTemporaryFile)
{
    ASSERT_TRUE(run(copy, QString::fromLatin1(kShowReport) + QStringLiteral("stop_program\n")))
        << copy.error.toStdString() << copy.log();
    EXPECT_EQ(readAll(root + "/exit.txt").trimmed(), "0") << copy.log();
    EXPECT_EQ(copy.temporaryFilesLeft().join(", ").toStdString(), "");
}

namespace {

// A stored alternative that switches on the Beerse Overlaat, whose volume
// lies beyond the Meuse flood wave: as the program itself stores it once the
// user has switched the area on (the measures always on, and the Meuse as
// its river).
void storeOverflowAlternative(const QString& database)
{
    auto db = dao::Database::OpenDatabase(database);
    db->Execute(QStringLiteral("INSERT INTO \"Alternatieven\" VALUES(1, 'Noodoverloop', ' ', 8, 0, 0, 0, 0)"));
    for (const char* code : {"BE_OB_01", "BR_OB_01", "RET_MA_02", "SCHOT_WL_IJ"})
        db->Execute(QStringLiteral("INSERT INTO \"ProjectsInAlternative\" VALUES(1, ?)"), {vb::Variant(QString::fromLatin1(code))});
    for (int river = 0; river <= 14; ++river)
        db->Execute(QStringLiteral("INSERT INTO \"Targets\" VALUES(1, ?, 0)"), {vb::Variant(river)});
}

} // namespace

// The score table of that alternative for the whole region, built through
// the main window's "Score tabel" under a window manager: its computation
// says that the volume is out of range while the progress window is up.
// Each message is answered by a key pressed on the message window itself,
// as a user answers it; the table follows, the main window's menu opens
// and closes, and Bestand > Afsluiten ends the program.
TEST_F(RealStart, AMessageUnderTheScoreTablesProgressIsAnsweredByAKeyAndTheProgramGoesOn)
{
    if (const auto missing = StagedCopy::missingWindowManager(QStringLiteral("openbox"))) GTEST_SKIP() << *missing;
    ASSERT_NO_THROW(storeOverflowAlternative(root + "/xdg/Vlietkompas/AlternatievenZRV.mdb"));

    // A message carries the program's title alone. While one is up, the
    // windows on the screen are noted; once it is answered, its window goes
    // before the next is looked for (the next has the same title).
    const bool ran = run(copy, QStringLiteral(
        "main='Vlietkompas - ZRV*'\n"
        "table='Vlietkompas - Score tabel'\n"
        "viewable() { xwininfo -id \"$1\" 2>/dev/null | grep -q 'Map State: IsViewable'; }\n"
        "answer_messages() {\n"
        "  local round id w end\n"
        "  for round in 1 2 3 4 5 6 7 8; do\n"
        "    wait_idle || return 1\n"
        "    id=$(window_id Vlietkompas)\n"
        "    [ -z \"$id\" ] && return 0\n"
        "    { for w in $(managed_windows); do printf '%s|' \"$(xdotool getwindowname \"$w\")\"; done; echo; } >> \"$work/messages.txt\"\n"
        "    [ $round = 1 ] && import -window root \"$work/message.png\"\n"
        "    key_to Vlietkompas Return || return 1\n"
        "    end=$((SECONDS + 30))\n"
        "    while viewable \"$id\"; do\n"
        "      [ $SECONDS -ge $end ] && { note 'the message did not take the key'; return 1; }\n"
        "      sleep 0.2\n"
        "    done\n"
        "  done\n"
        "  note 'still a message after eight answers'\n"
        "  return 1\n"
        "}\n"
        "ended() {\n"
        "  local end=$((SECONDS + window_limit))\n"
        "  while running; do\n"
        "    [ $SECONDS -ge $end ] && { note 'the program did not end through Afsluiten'; return 1; }\n"
        "    sleep 0.2\n"
        "  done\n"
        "}\n"
        "start_window_manager openbox || exit 3\n"
        "start_program\n"
        // The chooser's second entry, the whole region; in the list of
        // alternatives, which has the keyboard, the only one.
        "key_to \"$main\" alt+s && key_to 'Score tabel' Down Return &&\n"
        "  key_to 'Selecteer alternatieven' space Return &&\n"
        "  answer_messages &&\n"
        "  settled_shot \"$table\" \"$work/table.png\" && key_to \"$table\" Return && wait_gone \"$table\" &&\n"
        "  menu_keys \"$main\" alt+b && wait_for_menus 1 && xdotool key Escape && wait_menus_closed &&\n"
        "  menu_keys \"$main\" alt+b s && ended\n"
        "stop_program\n"),
        StagedCopy::dutchDesktop());
    copy.keepPicture(QStringLiteral("message.png"), QStringLiteral("score-table-message"));
    copy.keepPicture(QStringLiteral("table.png"), QStringLiteral("score-table-after-message"));
    const QString messages = readAll(root + "/messages.txt");
    ASSERT_TRUE(ran) << copy.error.toStdString() << copy.log() << "\nwindows at each message:\n" << messages.toStdString();
    const QStringList shown = messages.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(shown.isEmpty()) << "no message about the flood wave";
    for (const QString& windows : shown)
        EXPECT_TRUE(windows.split('|').contains(QStringLiteral("Scoretabel voortgang"))) << windows.toStdString();
    EXPECT_EQ(readAll(root + "/exit.txt").trimmed(), "0") << copy.log();
}
