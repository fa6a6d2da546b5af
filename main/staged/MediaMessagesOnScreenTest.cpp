// The built program under a virtual X server and a window manager, with a
// photo of random bytes: a click on WL_DV_01's "Foto(s)" cell shows its
// photo, Escape closes the viewer; a click on WL_NG_01's brings up the
// message about the unreadable photo, which names the file and is answered
// by a key pressed on it (Escape gives Afbreken, an access key its button).
// The viewer then shows no photo, neither WL_DV_01's nor another, and the
// program goes on taking input. Skipped where the X tools, the window
// manager or the built program are missing.
#include "main/testsupport/StagedCopy.h"
#include "main/testsupport/StagedPictures.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

using namespace testsupport;

namespace {

struct PhotoMessageCase {
    const char* windowManager;
    bool english;
    const char* key; // what answers the message (xdotool's names)
};

void PrintTo(const PhotoMessageCase& c, std::ostream* os)
{
    *os << c.windowManager << " " << (c.english ? "English" : "Dutch") << " " << c.key;
}

class PhotoMessageOnScreen : public ::testing::TestWithParam<PhotoMessageCase> {};

// The share of the middle of the viewer, where the photo stands, that has
// the colour most of it has: the window's own where no photo is shown.
double plainShare(const QImage& viewer)
{
    const QImage area = viewer.copy(viewer.width() / 8, viewer.height() / 5, viewer.width() * 3 / 4, viewer.height() / 2);
    QHash<QRgb, int> counts;
    int most = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) most = std::max(most, ++counts[area.pixel(x, y)]);
    return area.isNull() ? 0 : double(most) / (double(area.width()) * area.height());
}

} // namespace

TEST_P(PhotoMessageOnScreen, TheMessageTakesTheKeyAndTheViewerShowsNoOtherPhoto)
{
    const PhotoMessageCase c = GetParam();
    if (const auto missing = StagedCopy::missingWindowManager(QString::fromLatin1(c.windowManager))) GTEST_SKIP() << *missing;
    StagedCopy copy;
    ASSERT_TRUE(copy.prepare(c.english ? 2 : 0)) << copy.error.toStdString();
    const QString root = copy.root;
    ASSERT_TRUE(copyTree(QStringLiteral(VK_STAGE_DIR "/Photos"), root + "/Photos"));
    {
        QFile photo(root + "/Photos/WL_NG_01_a.jpg");
        ASSERT_TRUE(photo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QRandomGenerator random(101);
        QByteArray bytes(20000, '\0');
        for (char& b : bytes) b = char(random.bounded(256));
        photo.write(bytes);
    }

    // The "Foto(s)" cells of the third and the sixth row of the Waal, where
    // the main window shows them (in its client area). The message carries
    // the program's title alone; its text is read off its window.
    const QString photos = c.english ? QStringLiteral("Photos of") : QStringLiteral("Foto's van");
    const QString script = QString::fromLatin1(kStagedScript) + QStringLiteral(
        "main='Vlietkompas - ZRV*'\n"
        "photos=\"%2\"\n"
        "photo_cell() { xdotool mousemove --window \"$(window_id \"$main\")\" 124 \"$1\" click 1; }\n"
        "start_window_manager %1 || exit 3\n"
        "start_program\n"
        "photo_cell 205 && wait_for_window \"$photos WL_DV_01\" && wait_idle &&\n"
        "  settled_shot \"$photos WL_DV_01\" \"$work/readable.png\" &&\n"
        "  key_to \"$photos WL_DV_01\" Escape && wait_gone \"$photos WL_DV_01\" &&\n"
        "  photo_cell 253 && wait_for_window Vlietkompas && wait_idle &&\n"
        "  import -window root \"$work/message.png\" &&\n"
        "  key_to Vlietkompas %3 && wait_gone Vlietkompas 30 &&\n"
        "  wait_for_window \"$photos WL_NG_01\" && wait_idle &&\n"
        "  settled_shot \"$photos WL_NG_01\" \"$work/unreadable.png\" &&\n"
        "  key_to \"$photos WL_NG_01\" Escape && wait_gone \"$photos WL_NG_01\" &&\n"
        "  menu_keys \"$main\" %4 && wait_for_menus 1 && xdotool key Escape && wait_menus_closed\n"
        "stop_program\n")
        .arg(QString::fromLatin1(c.windowManager), photos, QString::fromLatin1(c.key),
             c.english ? QStringLiteral("alt+f") : QStringLiteral("alt+b"));
    const auto environment = c.english ? QList<QPair<QString, QString>>{{"LC_ALL", "C"}} : StagedCopy::dutchDesktop();
    const bool ran = copy.runScript(script, environment);
    const QString name = QStringLiteral("%1-%2").arg(QString::fromLatin1(c.windowManager), c.english ? "en" : "nl");
    copy.keepPicture(QStringLiteral("message.png"), QStringLiteral("photo-message-") + name);
    copy.keepPicture(QStringLiteral("unreadable.png"), QStringLiteral("photo-unreadable-") + name);
    ASSERT_TRUE(ran) << copy.error.toStdString() << copy.log();

    // WL_DV_01's photo fills its place with its colours; the photo that
    // could not be read leaves its place plain, a line of text on it.
    const QImage readable(root + "/readable.png"), unreadable(root + "/unreadable.png");
    ASSERT_FALSE(readable.isNull());
    ASSERT_FALSE(unreadable.isNull());
    EXPECT_LT(plainShare(readable), 0.5) << "WL_DV_01's photo";
    EXPECT_GT(plainShare(unreadable), 0.9) << "a photo is shown for WL_NG_01";
    EXPECT_EQ(readAll(root + "/exit.txt").trimmed(), "0") << copy.log();
}

// Each window manager once, Dutch and English; the message answered by
// Escape (Afbreken) and by the access key of Negeren or Ignore.
INSTANTIATE_TEST_SUITE_P(UnderWindowManagers, PhotoMessageOnScreen,
                         ::testing::Values(PhotoMessageCase{"openbox", false, "Escape"},
                                           PhotoMessageCase{"metacity", true, "alt+i"},
                                           PhotoMessageCase{"xfwm4", false, "alt+n"},
                                           PhotoMessageCase{"openbox", true, "Escape"}),
                         [](const ::testing::TestParamInfo<PhotoMessageCase>& info) {
                             return std::string(info.param.windowManager) + "_" + std::to_string(info.index);
                         });
