// Window placements under a window manager (twm): placements kept on a big
// screen (1600 x 1000 pixels) and restored on smaller ones leave the whole
// frame of the main window and of the report viewer, the bottom border
// included, inside the screen, so that the status bar and the viewer's
// buttons can be reached; and a window the user drags past the screen's edge
// as soon as it is shown stays where it was dropped. Skipped where the X
// tools or the built program are missing.
#include "main/shell/Settings.h"
#include "main/testsupport/StagedCopy.h"
#include "main/testsupport/StagedPictures.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Opens the report of the main window's branch: Bestand > Rapport
// bekijken/printen (the second item whose access key is R) opens the report
// chooser, Enter takes its proposal.
const char* const kOpenReport =
    "key_to 'Vlietkompas - ZRV - []' alt+b && wait_for_menus 1 && xdotool key r r Return\n"
    "key_to 'Rapportage' Return\n"
    "wait_for_window 'Vlietkompas - Alternatief informatie'\n";

void keepPicture(const StagedCopy& copy, const QString& name)
{
    const QString picture = QDir::currentPath() + u'/' + name;
    QFile::remove(picture);
    QFile::copy(copy.root + "/shot.png", picture);
}

} // namespace

class PlacementOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const auto missing = StagedCopy::missing({"twm"})) GTEST_SKIP() << *missing;
    }
};

// Stored at 1600 x 1000: the main window 1300 x 760 pixels at 251,220, the
// report viewer 650 x 640 at 940,330 (client areas, in twips). Both windows'
// least sizes fit even the smallest screen, so their whole frames must.
TEST_F(PlacementOnScreen, PlacementsFromABigScreenKeepTheWholeFrameOnASmallerOne)
{
    const QList<QPair<QString, QString>> big = {{"frmMain", "0,3765,3300,19500,11400"}, {"frmAltInfo", "0,14100,4950,9750,9600"}};
    for (const QSize screen : {QSize(1024, 768), QSize(800, 600)}) {
        const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
        SCOPED_TRACE(size.toStdString());
        StagedCopy copy;
        ASSERT_TRUE(copy.prepare()) << copy.error.toStdString();
        for (const auto& [name, placement] : big) ASSERT_TRUE(copy.storeText(RegSubKey("Windows"), name, placement));
        ASSERT_TRUE(copy.runScript(QString::fromLatin1(kStagedScript)
                                       + QStringLiteral("start_window_manager\n"
                                                        "start_program\n"
                                                        "settled_frame 'Vlietkompas - ZRV - []' >> \"$work/frames.txt\"\n")
                                       + QString::fromLatin1(kOpenReport)
                                       + QStringLiteral("settled_frame 'Vlietkompas - Alternatief informatie' >> \"$work/frames.txt\"\n"
                                                        "import -window root \"$work/shot.png\"\n"
                                                        "stop_program\n"),
                                   {}, size))
            << copy.error.toStdString() << copy.log();
        keepPicture(copy, QStringLiteral("placement-on-screen-%1.png").arg(size));
        const QStringList frames = readAll(copy.root + "/frames.txt").split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(frames.size(), 2) << copy.log();
        for (const QString& line : frames) {
            const Frame f = Frame::parse(line);
            EXPECT_TRUE(f.inside(screen)) << f << " on " << size.toStdString();
        }
        EXPECT_EQ(readAll(copy.root + "/exit.txt").trimmed().toStdString(), "0") << copy.log();
    }
}

// The report viewer dragged by its title bar past the screen's right edge as
// soon as it is on the screen: it stays where it was dropped.
TEST_F(PlacementOnScreen, AWindowDraggedPastTheEdgeIsNotMovedBack)
{
    StagedCopy copy;
    ASSERT_TRUE(copy.prepare()) << copy.error.toStdString();
    ASSERT_TRUE(copy.runScript(
        QString::fromLatin1(kStagedScript)
            + QStringLiteral(
                // twm moving the window itself, without holding the display
                // while it does (the X tools below would wait for it).
                "twm() { printf 'NoGrabServer\\nOpaqueMove\\n' >> \"$work/twmrc\"; command twm \"$@\"; }\n"
                "start_window_manager\n"
                "start_program\n")
            + QString::fromLatin1(kOpenReport)
            + QStringLiteral(
                // The button goes down on the title bar (the middle of the
                // frame's top edge, below the border); the pointer moves until
                // the frame follows it, then on to 300 pixels right and 20
                // down, where the button comes up once the frame is there.
                "viewer='Vlietkompas - Alternatief informatie'\n"
                "before=$(frame \"$viewer\"); echo \"$before\" >> \"$work/frames.txt\"\n"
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
                "import -window root \"$work/shot.png\"\n"
                "stop_program\n"),
        {}, QStringLiteral("1024x768")))
        << copy.error.toStdString() << copy.log();
    keepPicture(copy, QStringLiteral("dragged-1024x768.png"));
    const QStringList frames = readAll(copy.root + "/frames.txt").split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(frames.size(), 2) << copy.log();
    const Frame before = Frame::parse(frames[0]), after = Frame::parse(frames[1]);
    ASSERT_FALSE(before.rect.isNull()) << before;
    EXPECT_EQ(after.rect, before.rect.translated(300, 20)) << before << ", dragged, then " << after;
    EXPECT_GT(after.rect.right(), 1023) << "partly past the edge: " << after;
    EXPECT_EQ(readAll(copy.root + "/exit.txt").trimmed().toStdString(), "0") << copy.log();
}
