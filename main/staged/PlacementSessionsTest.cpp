// Windows come back where they were: five sessions on one screen under
// openbox (an EWMH window manager as users' desktops run), nothing moved by
// hand, each opening the report chooser and the report viewer twice (the
// second time both are hidden windows shown again) and quitting through the
// program's close path. Every session shows the main window, the chooser and
// the viewer where the first one did, within a pixel, and a window shown
// again in a session comes back where it was: the placement a window stores
// is the one it is restored to, whatever gravity the window manager reads
// into a requested position. Skipped where the X tools, openbox or the
// built program are missing.
#include "main/testsupport/StagedCopy.h"
#include "main/testsupport/StagedPictures.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

QList<Frame> framesIn(const QString& file)
{
    QList<Frame> out;
    for (const QString& line : readAll(file).split('\n', Qt::SkipEmptyParts)) out << Frame::parse(line);
    return out;
}

// Within a pixel in each direction, the size the same.
bool near(const QRect& a, const QRect& b)
{
    return a.size() == b.size() && std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
}

} // namespace

TEST(PlacementSessions, FiveSessionsBringEveryWindowBackWhereItWas)
{
    if (const auto missing = StagedCopy::missing({"openbox", "wmctrl"})) GTEST_SKIP() << *missing;
    StagedCopy copy;
    ASSERT_TRUE(copy.prepare()) << copy.error.toStdString();
    ASSERT_TRUE(copy.runScript(QString::fromLatin1(kStagedScript) + QStringLiteral(R"SH(
main='Vlietkompas - ZRV - []'
viewer='Vlietkompas - Alternatief informatie'
open_chooser() { key_to "$main" alt+b && wait_for_menus 1 && xdotool key r r Return && wait_for_window Rapportage; }
start_window_manager openbox
for session in 1 2 3 4 5; do
  start_program
  settled_frame "$main" >> "$work/main.txt"
  open_chooser && settled_frame Rapportage >> "$work/chooser.txt"
  key_to Rapportage alt+a && wait_gone Rapportage
  open_chooser && settled_frame Rapportage >> "$work/chooser-again.txt"
  key_to Rapportage Return && settled_frame "$viewer" >> "$work/viewer.txt"
  key_to "$viewer" alt+s && wait_gone "$viewer"
  open_chooser && key_to Rapportage Return && settled_frame "$viewer" >> "$work/viewer-again.txt"
  key_to "$viewer" alt+s && wait_gone "$viewer"
  stop_program
  grep -E '"frm(Main|AltInfo)"' "$work/registry/HKEY_CURRENT_USER.reg" >> "$work/stored.txt"
done
)SH"),
                               {}, QStringLiteral("1600x1000"), 4 * StagedCopy::kScriptLimit))
        << copy.error.toStdString() << copy.log();

    for (const char* window : {"main", "chooser", "chooser-again", "viewer", "viewer-again"}) {
        SCOPED_TRACE(window);
        const QList<Frame> frames = framesIn(copy.root + "/" + window + ".txt");
        ASSERT_EQ(frames.size(), 5) << copy.log();
        for (int session = 0; session < 5; ++session) {
            EXPECT_FALSE(frames[session].rect.isNull()) << frames[session];
            EXPECT_TRUE(near(frames[session].rect, frames[0].rect))
                << "session " << session + 1 << ": " << frames[session] << "; the first: " << frames[0];
        }
    }
    // Shown again in a session, where it was the first time.
    const QList<Frame> chooser = framesIn(copy.root + "/chooser.txt"), chooserAgain = framesIn(copy.root + "/chooser-again.txt");
    const QList<Frame> viewer = framesIn(copy.root + "/viewer.txt"), viewerAgain = framesIn(copy.root + "/viewer-again.txt");
    for (int session = 0; session < 5; ++session) {
        EXPECT_EQ(chooserAgain[session].rect, chooser[session].rect)
            << "session " << session + 1 << ": " << chooser[session] << ", then " << chooserAgain[session];
        EXPECT_EQ(viewerAgain[session].rect, viewer[session].rect)
            << "session " << session + 1 << ": " << viewer[session] << ", then " << viewerAgain[session];
    }
    const QStringList stored = readAll(copy.root + "/stored.txt").split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(stored.size(), 10) << readAll(copy.root + "/stored.txt").toStdString();
    for (int i = 2; i < 10; ++i) EXPECT_EQ(stored[i], stored[i % 2]) << "the stored placement moved";
    EXPECT_EQ(readAll(copy.root + "/exit.txt").split('\n', Qt::SkipEmptyParts), QStringList(5, "0"));
}
