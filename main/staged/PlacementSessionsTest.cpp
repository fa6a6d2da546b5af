// Windows come back where they were, under the window managers of users'
// desktops: openbox, metacity (GNOME's family) and xfwm4 (Xfce's), each of
// which frames a window, reads a requested position and lets go of a hidden
// window its own way.
// - Five sessions on one screen, nothing moved by hand, each opening the
//   report chooser four times (three times a hidden window shown again) and
//   the report viewer twice, and quitting through the program's close path:
//   every session shows the main window, the chooser and the viewer where the
//   first one did, within a pixel, and a window shown again comes back where
//   it was (metacity lets go of a hidden window a title bar higher).
// - A main window quit maximised comes back maximised, and un-maximised goes
//   back to the user's own size and place (the window manager's maximised
//   size was kept as the normal one, or the size of a first start was
//   restored).
// - The splash window is centred on the screen by its frame.
// - From its first map on, every window stands where it settles: no frame
//   the window manager gives it while it is shown lies more than a pixel
//   off, and a main window stored maximised is maximised throughout.
// Skipped where the X tools, the window manager or the built program are
// missing.
#include "main/shell/Settings.h"
#include "main/testsupport/FrameSamples.h"
#include "main/testsupport/StagedCopy.h"
#include "main/testsupport/StagedPictures.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Within a pixel in each direction, the size the same.
bool near(const QRect& a, const QRect& b)
{
    return a.size() == b.size() && std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
}

const char* const kWindows = R"SH(
main='Vlietkompas - ZRV - []'
viewer='Vlietkompas - Alternatief informatie'
open_chooser() { key_to "$main" alt+b && wait_for_menus 1 && xdotool key r r Return && wait_for_window Rapportage; }
)SH";

} // namespace

class PlacementSessions : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (const auto missing = StagedCopy::missingWindowManager(wm())) GTEST_SKIP() << *missing;
        ASSERT_TRUE(copy.prepare()) << copy.error.toStdString();
    }
    QString wm() const { return QString::fromLatin1(GetParam()); }
    // The steps with the window manager started and the frames sampled.
    bool run(const QString& steps, int limit = StagedCopy::kScriptLimit)
    {
        return copy.runScript(QString::fromLatin1(kStagedScript) + QString::fromLatin1(kWindows)
                                  + QStringLiteral("start_window_manager %1 && start_sampler\n").arg(wm()) + steps
                                  + QStringLiteral("stop_sampler\n"),
                              {}, QStringLiteral("1600x1000"), limit);
    }
    QList<Frame> frames(const char* file) const { return framesIn(copy.root + "/" + file + ".txt"); }
    QList<Showing> sampled()
    {
        std::string unsampled;
        const QList<Showing> shown = sampledShowings(copy.root, unsampled);
        EXPECT_EQ(unsampled, "");
        return shown;
    }
    StagedCopy copy;
};

TEST_P(PlacementSessions, FiveSessionsBringEveryWindowBackWhereItWas)
{
    ASSERT_TRUE(run(QStringLiteral(R"SH(
for session in 1 2 3 4 5; do
  start_program
  settled_frame "$main" >> "$work/main.txt"
  open_chooser && settled_frame Rapportage >> "$work/chooser.txt"
  for again in 1 2 3; do
    key_to Rapportage alt+a && wait_gone Rapportage
    open_chooser && settled_frame Rapportage >> "$work/chooser-again.txt"
  done
  key_to Rapportage Return && settled_frame "$viewer" >> "$work/viewer.txt"
  key_to "$viewer" alt+s && wait_gone "$viewer"
  open_chooser && key_to Rapportage Return && settled_frame "$viewer" >> "$work/viewer-again.txt"
  [ $session = 5 ] && settled_shot "$viewer" "$work/viewer-again.png" && import -window root "$work/shot.png"
  key_to "$viewer" alt+s && wait_gone "$viewer"
  stop_program
  grep -E '"frm(Main|AltInfo)"' "$work/registry/HKEY_CURRENT_USER.reg" >> "$work/stored.txt"
done
)SH"),
                    5 * StagedCopy::kScriptLimit))
        << copy.error.toStdString() << copy.log();
    copy.keepPicture(QStringLiteral("shot.png"), QStringLiteral("sessions-%1-1600x1000").arg(wm()));
    // The viewer opened again is drawn and laid out: its report and its
    // buttons below it, not an empty grey window with its buttons stacked in
    // its corner.
    const QImage reopened(copy.root + "/viewer-again.png");
    ASSERT_FALSE(reopened.isNull()) << copy.log();
    const int lowerHalf = reopened.height() / 2;
    EXPECT_GT(distinctColours(reopened.copy(0, lowerHalf, reopened.width(), reopened.height() - lowerHalf), 3), 4);

    for (const char* window : {"main", "chooser", "viewer", "viewer-again"}) {
        SCOPED_TRACE(window);
        const QList<Frame> f = frames(window);
        ASSERT_EQ(f.size(), 5) << copy.log();
        for (int session = 0; session < 5; ++session) {
            EXPECT_FALSE(f[session].rect.isNull()) << f[session];
            EXPECT_TRUE(near(f[session].rect, f[0].rect)) << "session " << session + 1 << ": " << f[session] << "; the first: " << f[0];
        }
    }
    // Shown again in a session, where it was the first time.
    const QList<Frame> chooser = frames("chooser"), chooserAgain = frames("chooser-again");
    const QList<Frame> viewer = frames("viewer"), viewerAgain = frames("viewer-again");
    ASSERT_EQ(chooserAgain.size(), 15) << copy.log();
    for (int session = 0; session < 5; ++session) {
        for (int again = 0; again < 3; ++again) {
            const Frame& f = chooserAgain[session * 3 + again];
            EXPECT_TRUE(near(f.rect, chooser[session].rect))
                << "session " << session + 1 << ", shown again " << again + 1 << ": " << f << "; first " << chooser[session];
        }
        EXPECT_TRUE(near(viewerAgain[session].rect, viewer[session].rect))
            << "session " << session + 1 << ": " << viewer[session] << ", then " << viewerAgain[session];
    }
    const QStringList stored = readAll(copy.root + "/stored.txt").split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(stored.size(), 10) << readAll(copy.root + "/stored.txt").toStdString();
    for (int i = 2; i < 10; ++i) EXPECT_EQ(stored[i], stored[i % 2]) << "the stored placement moved";
    EXPECT_EQ(readAll(copy.root + "/exit.txt").split('\n', Qt::SkipEmptyParts), QStringList(5, "0"));
    const QList<Showing> shown = sampled();
    EXPECT_EQ(showingsOf(shown, "Vlietkompas - ZRV - []"), 5);
    EXPECT_EQ(showingsOf(shown, "Rapportage"), 25);
    EXPECT_EQ(showingsOf(shown, "Vlietkompas - Alternatief informatie"), 10);
    EXPECT_EQ(framesOffTheirPlace(shown).join('\n').toStdString(), "");
}

// The user's main window, 1140 x 700 at 140,90, maximised by the user
// through the window manager and the program quit; started again it is
// maximised from its first map on, and un-maximised it has the user's size
// and place; maximised again and quit, the same in a start with the window
// manager held while the program shows its windows; quit un-maximised, the
// user's placement is stored.
TEST_P(PlacementSessions, AMainWindowQuitMaximisedUnmaximisesToTheUsersOwnSize)
{
    const QString user = QStringLiteral("0,2100,1350,17100,10500");
    ASSERT_TRUE(copy.storeText(RegSubKey("Windows"), "frmMain", user));
    ASSERT_TRUE(run(QStringLiteral(R"SH(
stored() { grep '"frmMain"' "$work/registry/HKEY_CURRENT_USER.reg" | cut -d'"' -f4 >> "$work/stored.txt"; }
# Waits (bounded) until the window manager has the main window in the state.
wait_state() {
  local end=$((SECONDS + window_limit))
  until [ "$(window_states "$main" | grep -c "_NET_WM_STATE_MAXIMIZED_[HV]")" = "$1" ]; do
    if [ $SECONDS -ge $end ]; then note "the main window did not come to $1 maximised states"; return 1; fi
    sleep 0.1
  done
}
# The user maximises (add) or un-maximises (remove) the main window.
maximise() {
  sample_mark let-go "$(printf '0x%x' "$(window_id "$main")")"
  wmctrl -r "$main" -b "$1",maximized_vert,maximized_horz
  wait_state "$2" && settled_frame "$main" > /dev/null
}
start_program
settled_frame "$main" > /dev/null
client_area "$main" >> "$work/client.txt"
maximise add 2
stop_program
stored
for start in plain held; do
  if [ $start = held ]; then start_program_held && wait_for_window "$main" "$start_limit" && wait_idle "$start_limit"; else start_program; fi
  wait_state 2 && settled_frame "$main" > /dev/null
  window_states "$main" | sort | tr '\n' ' ' >> "$work/states.txt"; echo >> "$work/states.txt"
  maximise remove 0
  client_area "$main" >> "$work/client.txt"
  [ $start = plain ] && maximise add 2
  stop_program
  stored
done
)SH"), 2 * StagedCopy::kScriptLimit))
        << copy.error.toStdString() << copy.log();
    // Lines of a file, as text that a failure shows.
    const auto lines = [&](const char* file) { return readAll(copy.root + "/" + file).trimmed().toStdString(); };
    EXPECT_EQ(lines("stored.txt"), "2,2100,1350,17100,10500\n2,2100,1350,17100,10500\n" + user.toStdString())
        << "quit maximised twice, then un-maximised";
    EXPECT_EQ(lines("states.txt"), "_NET_WM_STATE_MAXIMIZED_HORZ _NET_WM_STATE_MAXIMIZED_VERT \n"
                                   "_NET_WM_STATE_MAXIMIZED_HORZ _NET_WM_STATE_MAXIMIZED_VERT")
        << "started again maximised, plain and with the window manager held";
    const QList<Frame> client = frames("client");
    ASSERT_EQ(client.size(), 3) << copy.log();
    EXPECT_EQ(client[0].rect, QRect(140, 90, 1140, 700)) << client[0];
    for (int start = 1; start < 3; ++start) EXPECT_EQ(client[start].rect, client[0].rect) << "un-maximised: " << client[start];
    // The main window of the second and third starts, stored maximised.
    const QList<Showing> shown = sampled();
    EXPECT_EQ(showingsOf(shown, "Vlietkompas - ZRV - []"), 3);
    const auto storedMaximised = [](const Showing& s) { return s.title == QLatin1String("Vlietkompas - ZRV - []") && s.start > 0; };
    EXPECT_EQ(framesOffTheirPlace(shown, storedMaximised).join('\n').toStdString(), "");
}

// The splash window, shown with its disclaimer until the user presses OK, is
// centred on the screen by its frame, within a pixel.
TEST_P(PlacementSessions, TheSplashWindowIsCentredByItsFrame)
{
    ASSERT_TRUE(copy.storeText(RegSubKey("Windows"), "Disclaimer", "True"));
    ASSERT_TRUE(run(QStringLiteral(R"SH(
"$program" 2>> "$work/stderr.txt" &
pid=$!
settled_first_window "$start_limit" >> "$work/splash.txt"
xdotool windowfocus --sync "$first_window" key Return
wait_for_window "$main" && wait_idle
stop_program
)SH")))
        << copy.error.toStdString() << copy.log();
    const QList<Showing> shown = sampled();
    EXPECT_GE(showingsOf(shown, "first"), 1);
    EXPECT_EQ(framesOffTheirPlace(shown).join('\n').toStdString(), "");
    const QList<Frame> splash = frames("splash");
    ASSERT_EQ(splash.size(), 1) << copy.log();
    const QRect f = splash[0].rect;
    ASSERT_FALSE(f.isNull());
    // Twice the centres, so that half pixels count.
    EXPECT_LE(std::abs(2 * f.x() + f.width() - 1600), 2) << splash[0] << " on 1600x1000";
    EXPECT_LE(std::abs(2 * f.y() + f.height() - 1000), 2) << splash[0] << " on 1600x1000";
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, PlacementSessions, ::testing::Values("openbox", "metacity", "xfwm4"),
                         [](const auto& info) { return std::string(info.param); });
