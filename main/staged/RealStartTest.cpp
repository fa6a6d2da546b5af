// A real start of the built program under a virtual X server, as
// scripts/run starts it: the main window appears, a screenshot can be taken,
// and the program ends through its own close path and writes back its
// settings. Skipped where the X tools or the built program are missing.
#include "main/testsupport/StagedCopy.h"

#include <QImage>
#include <QSet>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace testsupport;

// The built program in a copy of its folders, started under a virtual X
// server; skipped where the X tools or the built program are missing.
class RealStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        xvfb = QStandardPaths::findExecutable("xvfb-run");
        if (xvfb.isEmpty() || QStandardPaths::findExecutable("import").isEmpty()
            || QStandardPaths::findExecutable("xwininfo").isEmpty())
            GTEST_SKIP() << "xvfb-run, import or xwininfo missing";
        if (!QFile::exists(QStringLiteral(VK_STAGE_DIR "/bin/VlietkompasZRV_tnl"))) GTEST_SKIP() << "the program is not built";
        ASSERT_TRUE(copy.prepare()) << copy.error.toStdString();
        root = copy.root;
    }
    QString xvfb, root;
    StagedCopy copy;
};

TEST_F(RealStart, MainWindowAppearsAndEndsThroughItsClosePath)
{

    // On a Dutch desktop (the C library writes a decimal comma), nothing but
    // the main window is on screen once it is up: no message box, which
    // carries the program's title alone.
    const QString script = QString::fromLatin1(kStartAndWait) + QStringLiteral(
        "xwininfo -root -tree > \"$2/windows.txt\"\n"
        "for id in $(xwininfo -root -tree | grep '\"Vlietkompas\"' | awk '{print $1}'); do\n"
        "  xwininfo -id $id | grep -q IsViewable && xwininfo -id $id >> \"$2/messages.txt\"; done\n"
        "import -window root \"$2/shot.png\"\n") + QString::fromLatin1(kStopAndWait);
    ASSERT_TRUE(copy.runScript(xvfb, script, {{"LC_ALL", "nl_NL.UTF-8"}, {"LANG", "nl_NL.UTF-8"}})) << copy.error.toStdString();

    const QString windows = readAll(root + "/windows.txt");
    EXPECT_TRUE(windows.contains("\"Vlietkompas - ZRV - []\"")) << windows.left(2000).toStdString();
    EXPECT_EQ(readAll(root + "/messages.txt"), QString()) << "a message box is open after the start";
    QImage shot(root + "/shot.png");
    ASSERT_FALSE(shot.isNull()) << "no screenshot";
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7) colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 5) << "the screen shows a window";
    EXPECT_EQ(readAll(root + "/exit.txt").trimmed(), "0") << readAll(root + "/stderr.txt").right(3000).toStdString();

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
    // placement must not add to), each leaving the main window's screen
    // geometry and the stored placement.
    const bool framed = !QStandardPaths::findExecutable("twm").isEmpty();
    // The X server's own font, so the window manager needs no font package.
    QFile twmrc(root + "/twmrc");
    ASSERT_TRUE(twmrc.open(QIODevice::WriteOnly));
    twmrc.write("TitleFont \"fixed\"\nResizeFont \"fixed\"\nMenuFont \"fixed\"\nIconFont \"fixed\"\n"
                "IconManagerFont \"fixed\"\nRandomPlacement\n");
    twmrc.close();
    QString script = framed ? QStringLiteral("twm -f \"$2/twmrc\" >/dev/null 2>&1 & sleep 1\n") : QString();
    script += QStringLiteral("for run in 1 2 3 4 5; do\n") + QString::fromLatin1(kStartAndWait)
              + QStringLiteral("  { xwininfo -name 'Vlietkompas - ZRV - []' || echo missing; } | grep -E 'Absolute|Width|Height|missing'"
                               " | tr -s ' ' | tr '\\n' ' ' >> \"$2/placements.txt\"\n"
                               "  echo >> \"$2/placements.txt\"\n")
              + QString::fromLatin1(kStopAndWait)
              + QStringLiteral("  grep -i '\"frmMain\"' \"$2/registry/HKEY_CURRENT_USER.reg\" >> \"$2/stored.txt\"\n"
                               "done\n");
    ASSERT_TRUE(copy.runScript(xvfb, script)) << copy.error.toStdString();

    const QStringList placements = readAll(root + "/placements.txt").split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(placements.size(), 5) << readAll(root + "/placements.txt").toStdString() << "\nexits: "
                                    << readAll(root + "/exit.txt").toStdString() << "\n"
                                    << readAll(root + "/stderr.txt").right(3000).toStdString();
    for (const QString& p : placements) EXPECT_EQ(p, placements.front()) << "the window moved or grew between two starts";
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
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is missing";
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

    // Wait for a window whose title holds a text, then give it the keys.
    const QString script = QStringLiteral(
        "\"$1\" 2> \"$2/stderr.txt\" & pid=$!\n"
        "wait_for() { for i in $(seq 1 240); do sleep 0.5; kill -0 $pid 2>/dev/null || return 1; "
        "xwininfo -root -tree | grep -q \"$1\" && return 0; done; return 1; }\n"
        "opened() { for i in $(seq 1 40); do sleep 0.25; [ \"$(wc -l < \"$2/opened.txt\" 2>/dev/null || echo 0)\" -ge \"$1\" ] && return 0; done; }\n"
        "wait_for '\"Vlietkompas - ' && sleep 2\n"
        "xdotool key F1; opened 1 \"$2\"\n"
        "xdotool key ctrl+s; wait_for '\"Save alternative as...\"' || echo 'no save-as window' >> \"$2/opened.txt\"; sleep 1\n"
        "xdotool key F1; opened 2 \"$2\"\n"
        "xdotool key Escape; sleep 1\n") + QString::fromLatin1(kStopAndWait);
    ASSERT_TRUE(english.runScript(xvfb, script, {{"PATH", root + "/fakebin:" + qEnvironmentVariable("PATH")}}))
        << english.error.toStdString();

    const QStringList opened = readAll(root + "/opened.txt").split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(opened.size(), 2) << readAll(root + "/opened.txt").toStdString() << readAll(root + "/stderr.txt").right(3000).toStdString();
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
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is missing";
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
    // once it is on screen and drawn.
    const QString script =
        QStringLiteral("map_picture() {\n") + QString::fromLatin1(kStartAndWait)
        + QStringLiteral("xdotool key ctrl+k\n"
                         "id=\n"
                         "for i in $(seq 1 240); do sleep 0.5; kill -0 $pid 2>/dev/null || break;"
                         " id=$(xwininfo -root -tree | grep '\"Vivorived \\[' | awk '{print $1}' | head -n 1);"
                         " [ -n \"$id\" ] && xwininfo -id $id | grep -q IsViewable && break; id=; done\n"
                         "sleep 4\n"
                         "[ -n \"$id\" ] && import -window $id \"$2/$3.png\"\n")
        + QString::fromLatin1(kStopAndWait)
        + QStringLiteral("}\n"
                         "map_picture \"$1\" \"$2\" plain\n"
                         "cp \"$2/withgrid.map\" \"$2/map/Vivorived.map\"\n"
                         "map_picture \"$1\" \"$2\" grid\n");
    ASSERT_TRUE(copy.runScript(xvfb, script, {{"LC_ALL", "nl_NL.UTF-8"}, {"LANG", "nl_NL.UTF-8"}})) << copy.error.toStdString();

    const QString log = readAll(root + "/stderr.txt").right(3000);
    const QImage plain(root + "/plain.png"), grid(root + "/grid.png");
    ASSERT_FALSE(plain.isNull()) << "no map window on the demo document\n" << log.toStdString();
    ASSERT_FALSE(grid.isNull()) << "no map window on the document with a grid layer\n" << log.toStdString();
    ASSERT_EQ(plain.size(), grid.size());
    int64_t changed = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) changed += plain.pixel(x, y) != grid.pixel(x, y);
    const int64_t all = int64_t(plain.width()) * plain.height();
    // The grid covers the branches around the Pannerdensche Kop, a small
    // part of the opening view: thousands of pixels, not the whole map.
    EXPECT_GT(changed, 2000) << "the grid layer is not drawn";
    EXPECT_LT(changed, all / 4) << "the rest of the map is not drawn as before";
    EXPECT_EQ(readAll(root + "/exit.txt").split('\n', Qt::SkipEmptyParts), QStringList(2, "0")) << log.toStdString();
}

// Placements kept on a big screen, and placements edited by hand to lie off
// any screen, restored on smaller screens under a window manager: the whole
// frame of the main window and of the map window, title bar included, lies
// on the screen, so both can be moved and closed with the mouse.
TEST_F(RealStart, WindowsKeptOnABigScreenComeBackWholeOnASmallerOne)
{
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is missing";
    struct Case {
        const char* screen;
        QList<QPair<QString, QString>> placements;
    };
    // At 1600 x 1000 pixels: the main window nearly the whole screen, the
    // map window 1200 x 800 pixels.
    const QList<QPair<QString, QString>> big = {{"frmMain", "0,150,300,23400,14250"}, {"frmClickMap", "0,3000,1500,18000,12000"}};
    const QList<QPair<QString, QString>> offScreen = {{"frmMain", "0,-30000,-20000,12000,9000"}, {"frmClickMap", "0,60000,45000,9000,6000"}};
    const Case cases[] = {{"1024x768", big}, {"800x600", big}, {"800x600", offScreen}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        ++n;
        StagedCopy run;
        ASSERT_TRUE(run.prepare()) << run.error.toStdString();
        for (const auto& [name, placement] : c.placements) ASSERT_TRUE(run.storeText(RegSubKey("Windows"), name, placement));
        const QStringList size = QString::fromLatin1(c.screen).split('x');
        const int width = size[0].toInt(), height = size[1].toInt();
        const QString script = QString::fromLatin1(kWindowManager) + QString::fromLatin1(kFrameOf) + QString::fromLatin1(kStartAndWait)
                               + QStringLiteral(
                                   // The keys go to the window with the focus: the main
                                   // window is given it, and Ctrl+K asked again when a
                                   // busy machine let the first one pass.
                                   "for attempt in 1 2 3; do\n"
                                   "  xdotool search --name '^Vlietkompas - ZRV' windowfocus --sync >/dev/null 2>&1; xdotool key ctrl+k\n"
                                   "  for i in $(seq 1 40); do sleep 0.5;"
                                   " xwininfo -name 'Vivorived [Vivorived.map]' 2>/dev/null | grep -q IsViewable && break 2; done\n"
                                   "done\n"
                                   // A busy machine draws the map for a while before the
                                   // program sees its frame: wait until both frames lie
                                   // on the screen, half a minute at most.
                                   "fits() { frame \"$1\" | awk -F'|' -v W=%1 -v H=%2 '{exit !(NF == 5 && $2 >= 0 && $3 >= 0"
                                   " && $2 + $4 <= W && $3 + $5 <= H)}'; }\n"
                                   "for i in $(seq 1 60); do fits 'Vlietkompas - ZRV - []' && fits 'Vivorived [Vivorived.map]' && break;"
                                   " sleep 0.5; done\n"
                                   "sleep 1\n"
                                   "frame 'Vlietkompas - ZRV - []' >> \"$2/frames.txt\"\n"
                                   "frame 'Vivorived [Vivorived.map]' >> \"$2/frames.txt\"\n"
                                   "import -window root \"$2/shot.png\"\n")
                                   .arg(width)
                                   .arg(height)
                               + QString::fromLatin1(kStopAndWait);
        ASSERT_TRUE(run.runScript(xvfb, script, {}, QString::fromLatin1(c.screen))) << run.error.toStdString();
        const QStringList frames = readAll(run.root + "/frames.txt").split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(frames.size(), 2) << readAll(run.root + "/stderr.txt").right(3000).toStdString();
        for (const QString& line : frames) {
            const QStringList f = line.split('|');
            ASSERT_EQ(f.size(), 5) << line.toStdString();
            const int x = f[1].toInt(), y = f[2].toInt(), w = f[3].toInt(), h = f[4].toInt();
            EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= width && y + h <= height)
                << f[0].toStdString() << ": frame " << w << "x" << h << " at " << x << "," << y << " on " << c.screen;
        }
        const QString picture = QDir::currentPath() + QStringLiteral("/placement-%1-%2.png").arg(n).arg(QString::fromLatin1(c.screen));
        QFile::remove(picture);
        QFile::copy(run.root + "/shot.png", picture);
    }
}

// At 800 x 600 the visualisation window, whose designed minimum is 613
// pixels high, fits the screen with its frame: its buttons and its title
// bar can be reached. It is opened from the popup of WL_DV_01 (the third
// row of the Waal, where the main window shows it on that screen), its
// fifth item.
TEST_F(RealStart, TheVisualisationFitsAnEightHundredBySixHundredScreen)
{
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is missing";
    QDir stage(QStringLiteral(VK_STAGE_DIR));
    ASSERT_TRUE(copyTree(stage.filePath("Visualisaties"), root + "/Visualisaties"));
    const QString script = QString::fromLatin1(kWindowManager) + QString::fromLatin1(kFrameOf) + QString::fromLatin1(kStartAndWait)
                           + QStringLiteral(
                               "id=$(xwininfo -name 'Vlietkompas - ZRV - []' | awk '/Window id/{print $4}')\n"
                               // The pointer rests on the row, the right button goes
                               // down (the popup opens), the pointer moves onto the
                               // fifth of its seven items, where the popup shows it,
                               // and the button comes up there. The popup is the
                               // program's mapped override-redirect window larger than
                               // a tool tip. Again when a busy machine let it pass.
                               "menu_at() { for w in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do"
                               " info=$(xwininfo -id $w); echo \"$info\" | grep -q IsViewable || continue;"
                               " echo \"$info\" | grep -q 'Override Redirect State: yes' || continue;"
                               " echo \"$info\" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2}"
                               " /Height:/{h=$2} END{if (w > 100 && h > 100) {print x, y, w, h; exit 0} exit 1}' && return 0;"
                               " done; return 1; }\n"
                               "for attempt in 1 2 3; do\n"
                               "  xdotool mousemove --window $id 400 207; sleep 1; xdotool mousemove --window $id 401 207; sleep 0.5\n"
                               "  xdotool mousedown 3\n"
                               "  at=''; for i in $(seq 1 40); do sleep 0.25; at=$(menu_at) && break; done\n"
                               "  if [ -n \"$at\" ]; then read mx my mw mh <<< \"$at\";"
                               " xdotool mousemove $((mx + 30)) $((my + mh * 9 / 14)); sleep 0.3; fi\n"
                               "  xdotool mouseup 3\n"
                               "  for i in $(seq 1 30); do sleep 0.5;"
                               " xwininfo -name 'Visualisatie van WL_DV_01' 2>/dev/null | grep -q IsViewable && break 2; done\n"
                               "  xdotool key Escape\n"
                               "done\n"
                               "sleep 2\n"
                               "frame 'Visualisatie van WL_DV_01' >> \"$2/frames.txt\"\n"
                               "import -window root \"$2/shot.png\"\n")
                           + QString::fromLatin1(kStopAndWait);
    ASSERT_TRUE(copy.runScript(xvfb, script, {}, QStringLiteral("800x600"))) << copy.error.toStdString();
    QFile::remove(QDir::currentPath() + "/visualisation-800x600.png");
    QFile::copy(root + "/shot.png", QDir::currentPath() + "/visualisation-800x600.png");
    const QStringList f = readAll(root + "/frames.txt").trimmed().split('|');
    ASSERT_EQ(f.size(), 5) << f.join('|').toStdString() << readAll(root + "/stderr.txt").right(2000).toStdString();
    const int x = f[1].toInt(), y = f[2].toInt(), w = f[3].toInt(), h = f[4].toInt();
    EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= 800 && y + h <= 600) << "frame " << w << "x" << h << " at " << x << "," << y;
}
