// Window placements under the window managers of users' desktops: openbox,
// metacity (GNOME's family) and xfwm4 (Xfce's), each an EWMH window manager
// with its own reading of a window's size and place, and twm, which knows
// nothing of EWMH: placements kept on a big screen (1600 x 1000 pixels) and
// restored on smaller ones leave the whole frame of the main window, the
// report chooser and the report viewer, the bottom border included, inside
// the screen, the same in every start, so that the status bar and the
// viewer's buttons can be reached; the main window then is an ordinary
// decorated window whose frame fills the screen (metacity took a window the
// size of the screen at its corner for a full-screen one, xfwm4 one larger
// than the screen for one to maximise); and a window the user drags past the
// screen's edge as soon as it is shown stays where it was dropped. From its
// first map on, a window stands where it settles: every frame the window
// manager gives it while it is shown lies within a pixel of that.
// Skipped where the X tools, the window manager or the built program are
// missing.
#include "main/shell/Settings.h"
#include "main/testsupport/FrameSamples.h"
#include "main/testsupport/StagedCopy.h"
#include "main/testsupport/StagedPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace testsupport;

namespace {

// Opens the report of the main window's branch: Bestand > Rapport
// bekijken/printen (the second item whose access key is R) opens the report
// chooser "Rapportage", Enter takes its proposal.
const char* const kOpenChooser = "key_to 'Vlietkompas - ZRV - []' alt+b && wait_for_menus 1 && xdotool key r r Return\n"
                                 "wait_for_window 'Rapportage'\n";
const char* const kChooserToViewer = "key_to 'Rapportage' Return\n"
                                     "wait_for_window 'Vlietkompas - Alternatief informatie'\n";

} // namespace

class PlacementOnScreen : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (const auto missing = StagedCopy::missingWindowManager(wm())) GTEST_SKIP() << *missing;
    }
    bool ewmh() const { return wm() != QLatin1String("twm"); }
    QString wm() const { return QString::fromLatin1(GetParam()); }
};

// Stored at 1600 x 1000: the main window 1300 x 760 pixels at 251,220, the
// report viewer 650 x 640 at 940,330 (client areas, in twips). Both windows'
// least sizes fit even the smallest screen, so their whole frames must, and
// the main window comes back at its stored size fitted to the screen, not at
// the size it takes without a placement. Each of four starts begins from the
// same stored placements and brings every window to the same place.
TEST_P(PlacementOnScreen, PlacementsFromABigScreenKeepTheWholeFrameOnASmallerOne)
{
    const QList<QPair<QString, QString>> big = {{"frmMain", "0,3765,3300,19500,11400"}, {"frmAltInfo", "0,14100,4950,9750,9600"}};
    constexpr int kStarts = 4;
    for (const QSize screen : {QSize(1024, 768), QSize(800, 600)}) {
        const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
        SCOPED_TRACE(size.toStdString());
        StagedCopy copy;
        ASSERT_TRUE(copy.prepare()) << copy.error.toStdString();
        for (const auto& [name, placement] : big) ASSERT_TRUE(copy.storeText(RegSubKey("Windows"), name, placement));
        ASSERT_TRUE(copy.runScript(QString::fromLatin1(kStagedScript)
                                       + QStringLiteral("start_window_manager %1\n"
                                                        "start_sampler\n"
                                                        "cp -r \"$work/registry\" \"$work/registry.big\"\n"
                                                        "for start in $(seq 1 %2); do\n"
                                                        "  rm -rf \"$work/registry\"; cp -r \"$work/registry.big\" \"$work/registry\"\n"
                                                        "  start_program\n"
                                                        "  settled_frame 'Vlietkompas - ZRV - []' >> \"$work/main.txt\"\n"
                                                        "  client_area 'Vlietkompas - ZRV - []' >> \"$work/main-client.txt\"\n"
                                                        "  echo \"$(window_states 'Vlietkompas - ZRV - []' | tr '\\n' ' ')\" >> \"$work/main-states.txt\"\n")
                                             .arg(wm())
                                             .arg(kStarts)
                                       + QString::fromLatin1(kOpenChooser)
                                       + QStringLiteral("  settled_frame 'Rapportage' >> \"$work/chooser.txt\"\n")
                                       + QString::fromLatin1(kChooserToViewer)
                                       + QStringLiteral("  settled_frame 'Vlietkompas - Alternatief informatie' >> \"$work/viewer.txt\"\n"
                                                        "  [ $start = 1 ] && import -window root \"$work/shot.png\"\n"
                                                        "  stop_program\n"
                                                        "done\n"
                                                        "stop_sampler\n"),
                                   {}, size, kStarts * StagedCopy::kScriptLimit))
            << copy.error.toStdString() << copy.log();
        copy.keepPicture(QStringLiteral("shot.png"), QStringLiteral("placement-%1-%2").arg(wm(), size));
        for (const char* window : {"main", "chooser", "viewer"}) {
            SCOPED_TRACE(window);
            const QList<Frame> frames = framesIn(copy.root + "/" + window + ".txt");
            ASSERT_EQ(frames.size(), kStarts) << copy.log();
            for (const Frame& f : frames) {
                EXPECT_TRUE(f.inside(screen)) << f << " on " << size.toStdString();
                EXPECT_EQ(f.rect, frames[0].rect) << "another start: " << f << ", the first " << frames[0];
            }
        }
        const QList<Frame> main = framesIn(copy.root + "/main.txt"), client = framesIn(copy.root + "/main-client.txt");
        ASSERT_EQ(client.size(), kStarts);
        const QStringList states = readAll(copy.root + "/main-states.txt").split('\n');
        for (int start = 0; start < kStarts; ++start) {
            // Fitted a pixel short of the screen's right and bottom edges (its
            // least height may fill the smallest screen).
            const QSize fitted = main[start].rect.size();
            EXPECT_TRUE(fitted.width() == screen.width() - 1 && std::abs(fitted.height() - (screen.height() - 1)) <= 1)
                << "the stored size, fitted to the screen: " << main[start];
            // Decorated: a title bar above the client area.
            EXPECT_GT(client[start].rect.top(), main[start].rect.top()) << "frame " << main[start] << ", client " << client[start];
            if (ewmh()) {
                EXPECT_EQ(states.value(start).trimmed().toStdString(), "") << "an ordinary window, not maximised or full-screen";
            }
        }
        EXPECT_EQ(readAll(copy.root + "/exit.txt").split('\n', Qt::SkipEmptyParts), QStringList(kStarts, "0")) << copy.log();
        std::string unsampled;
        const QList<Showing> shown = sampledShowings(copy.root, unsampled);
        ASSERT_EQ(unsampled, "");
        for (const char* title : {"Vlietkompas - ZRV - []", "Rapportage", "Vlietkompas - Alternatief informatie"})
            EXPECT_EQ(showingsOf(shown, title), kStarts) << title;
        // twm says nothing of the frame it will draw, and the splash has
        // none: the main window, the first window it frames, is mapped by a
        // guess of its frame and put right once framed.
        QList<Showing> judged;
        for (const Showing& s : shown)
            if (ewmh() || s.title != QLatin1String("Vlietkompas - ZRV - []")) judged << s;
        EXPECT_EQ(framesOffTheirPlace(judged).join('\n').toStdString(), "") << "on " << size.toStdString();
    }
}

// The report viewer dragged by its title bar past the screen's right edge as
// soon as it is on the screen: it stays where it was dropped.
TEST_P(PlacementOnScreen, AWindowDraggedPastTheEdgeIsNotMovedBack)
{
    StagedCopy copy;
    ASSERT_TRUE(copy.prepare()) << copy.error.toStdString();
    ASSERT_TRUE(copy.runScript(
        QString::fromLatin1(kStagedScript)
            + QStringLiteral(
                  // twm moving the window itself, without holding the display
                  // while it does (the X tools below would wait for it).
                  "twm() { printf 'NoGrabServer\\nOpaqueMove\\n' >> \"$work/twmrc\"; command twm \"$@\"; }\n"
                  "start_window_manager %1\n"
                  "start_program\n")
                  .arg(wm())
            + QString::fromLatin1(kOpenChooser)
            // What the window manager did with the frames, stamped, for a
            // failure: the viewer's first place decides whether the drag
            // passes the edge.
            + QStringLiteral("( stdbuf -oL xev -root -event substructure"
                             " | while IFS= read -r l; do [ -n \"$l\" ] && echo \"$EPOCHREALTIME $l\"; done )"
                             " > \"$work/x-events.txt\" 2>&1 & events=$!\n")
            + QString::fromLatin1(kChooserToViewer)
            + QStringLiteral(
                // The button goes down on the title bar (the middle of the
                // frame's top edge, below the border); the pointer moves until
                // the frame follows it, then on to 300 pixels right and 20
                // down, where the button comes up once the frame is there.
                "viewer='Vlietkompas - Alternatief informatie'\n"
                "before=$(settled_frame \"$viewer\"); echo \"$before\" >> \"$work/frames.txt\"\n"
                "IFS='|' read -r name x y w h <<< \"$before\"\n"
                "tx=$((x + w / 2)); ty=$((y + 8))\n"
                "xdotool mousemove --sync $tx $ty mousedown 1\n"
                "for i in $(seq 1 100); do xdotool mousemove --sync $((tx + 10 + i)) $ty;"
                " [ \"$(frame \"$viewer\")\" != \"$before\" ] && break; sleep 0.05; done\n"
                "xdotool mousemove --sync $((tx + 300)) $((ty + 20))\n"
                "for i in $(seq 1 100); do [ \"$(frame \"$viewer\" | cut -d'|' -f2,3)\" = \"$((x + 300))|$((y + 20))\" ] && break;"
                " sleep 0.05; done\n"
                "xdotool mouseup 1\n"
                "settled_frame \"$viewer\" >> \"$work/frames.txt\"\n"
                "pkill -P $events; kill $events\n"
                "import -window root \"$work/shot.png\"\n"
                "stop_program\n"),
        {}, QStringLiteral("1024x768")))
        << copy.error.toStdString() << copy.log();
    copy.keepPicture(QStringLiteral("shot.png"), QStringLiteral("dragged-%1-1024x768").arg(wm()));
    const QList<Frame> frames = framesIn(copy.root + "/frames.txt");
    ASSERT_EQ(frames.size(), 2) << copy.log();
    const Frame before = frames[0], after = frames[1];
    ASSERT_FALSE(before.rect.isNull()) << before;
    const auto events = [&] { return "\nthe window manager's frames:\n" + readAll(copy.root + "/x-events.txt").toStdString(); };
    EXPECT_EQ(after.rect, before.rect.translated(300, 20)) << before << ", dragged, then " << after << events();
    EXPECT_GT(after.rect.right(), 1023) << "partly past the edge: " << before << ", dragged, then " << after << events();
    EXPECT_EQ(readAll(copy.root + "/exit.txt").trimmed().toStdString(), "0") << copy.log();
}

// A window manager too busy to answer while the program shows its windows:
// its own process held stopped (and seen stopped; a test that cannot stop it
// fails) from the program's first window until the program has gone idle for
// three seconds (the splash shown, hidden and shown anew modally, kept off
// the screen until the window manager answers what frame it draws), and
// again while the main window is shown. The splash, shown and then shown
// again modally, is centred by the frame it gets (it stood half a title bar
// high under metacity, a frame's corner off when metacity let go of it late,
// and at the corner of the screen or a few pixels low under openbox); the
// main window, fitted to the 800 x 600 screen from a placement kept at 1600
// x 1000, is an ordinary window whose frame fills the screen (xfwm4
// maximised it for good, metacity made it full-screen, openbox left it at
// its first size); each where it settles from its first map on.
TEST_P(PlacementOnScreen, AWindowManagerBusyAsTheProgramShowsItsWindows)
{
    // twm, going on, loses a window that was hidden and shown again while it
    // was stopped: the splash is gone from the X server, and the program
    // waits for a window no one can see.
    if (!ewmh()) GTEST_SKIP() << "twm loses a window hidden and shown again while it is stopped";
    StagedCopy copy;
    ASSERT_TRUE(copy.prepare()) << copy.error.toStdString();
    ASSERT_TRUE(copy.storeText(RegSubKey("Windows"), "frmMain", "0,3765,3300,19500,11400"));
    ASSERT_TRUE(copy.storeText(RegSubKey("Windows"), "Disclaimer", "True"));
    ASSERT_TRUE(copy.runScript(
        QString::fromLatin1(kStagedScript)
            + QStringLiteral(
                  "start_window_manager %1\n"
                  "start_sampler\n"
                  "start_program_held\n"
                  "settled_first_window \"$start_limit\" >> \"$work/splash.txt\"\n"
                  "xdotool windowfocus --sync \"$first_window\" key Return\n"
                  "busy_window_manager\n"
                  "settled_frame 'Vlietkompas - ZRV - []' >> \"$work/main.txt\"\n"
                  "client_area 'Vlietkompas - ZRV - []' >> \"$work/main-client.txt\"\n"
                  "window_states 'Vlietkompas - ZRV - []' | tr '\\n' ' ' >> \"$work/main-states.txt\"\n"
                  "import -window root \"$work/shot.png\"\n"
                  "stop_program\n"
                  "stop_sampler\n")
                  .arg(wm()),
        {}, QStringLiteral("800x600")))
        << copy.error.toStdString() << copy.log();
    copy.keepPicture(QStringLiteral("shot.png"), QStringLiteral("busy-%1-800x600").arg(wm()));
    const QList<Frame> splash = framesIn(copy.root + "/splash.txt"), main = framesIn(copy.root + "/main.txt"),
                       client = framesIn(copy.root + "/main-client.txt");
    ASSERT_EQ(splash.size(), 1) << copy.log();
    ASSERT_EQ(main.size(), 1) << copy.log();
    ASSERT_EQ(client.size(), 1) << copy.log();
    // Twice the centres, so that half pixels count.
    const QRect f = splash[0].rect;
    EXPECT_LE(std::abs(2 * f.x() + f.width() - 800), 2) << splash[0] << " on 800x600";
    EXPECT_LE(std::abs(2 * f.y() + f.height() - 600), 2) << splash[0] << " on 800x600";
    EXPECT_EQ(readAll(copy.root + "/main-states.txt").trimmed().toStdString(), "") << "an ordinary window, not maximised or full-screen";
    // Fitted a pixel short of the screen's right and bottom edges (its least
    // height may fill the screen).
    EXPECT_TRUE(main[0].rect == QRect(0, 0, 799, 599) || main[0].rect == QRect(0, 0, 799, 600)) << main[0];
    EXPECT_GT(client[0].rect.top(), main[0].rect.top()) << "decorated: frame " << main[0] << ", client " << client[0];
    EXPECT_EQ(readAll(copy.root + "/exit.txt").trimmed().toStdString(), "0") << copy.log();
    std::string unsampled;
    const QList<Showing> shown = sampledShowings(copy.root, unsampled);
    ASSERT_EQ(unsampled, "");
    EXPECT_GE(showingsOf(shown, "first"), 1);
    EXPECT_EQ(showingsOf(shown, "Vlietkompas - ZRV - []"), 1);
    EXPECT_EQ(framesOffTheirPlace(shown).join('\n').toStdString(), "");
    for (const Showing& s : shown) {
        if (s.title != QLatin1String("Vlietkompas - ZRV - []")) continue;
        for (const FrameSample& f : s.samples)
            EXPECT_FALSE(f.maximised() || f.states.contains(QStringLiteral("FULLSCREEN")))
                << "+" << f.ms - s.samples[0].ms << " ms: " << f.states.join(',').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, PlacementOnScreen, ::testing::Values("openbox", "metacity", "xfwm4", "twm"),
                         [](const auto& info) { return std::string(info.param); });
