// A host on a real screen: a map control with the demo map opens the map
// settings through the map dialogs, hides a layer, applies and keeps a
// picture of the screen for a person to look at. The second test runs the
// first once more under a virtual X server (skipped without xvfb-run).
#include "map/mapcontrol/MapControl.h"

#include "map/controls/Properties.h"
#include "map/dialogs/frmMapSettings.h"
#include "map/dialogs/LayerTree.h"
#include "map/dialogs/tests/ModalTestSupport.h"

#include "cmake/testmain/TestPictures.h"
#include "cmake/testmain/VirtualDisplay.h"
#include "forms/ClippedText.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char* const kUnderXvfb = "VK_MAP_HOST_UNDER_XVFB";

// The whole screen as the run under the virtual X server keeps it.
QString screenPicture() { return testsupport::picturePath(QStringLiteral("map-settings-on-screen")); }

// The tree row of the layer with that name (the map item is row 0).
int rowOf(ovnmdlg::frmMapSettings& w, const QString& name)
{
    for (int i = 0; i < w.sftLayers->ItemCount(); ++i)
        if (w.sftLayers->ItemText(i) == name) return i;
    return -1;
}

} // namespace

TEST(MapHostOnScreen, TheMapSettingsHideALayerOfTheDemoMap)
{
    mapcontrol::MapControl control;
    control.resize(640, 480);
    control.show();
    QString path = QStringLiteral(VK_SOURCE_ROOT "/data/map/Vivorived.map");
    ASSERT_TRUE(control.LoadMap(path));
    const QImage before = control.image().copy();
    std::shared_ptr<ILayer> rivers;
    for (int32_t i = 1; i <= control.Layers()->Count(); ++i)
        if (control.Layers()->Item(i)->Name() == QLatin1String("Rivieren")) rivers = control.Layers()->Item(i);
    ASSERT_TRUE(rivers);

    modal_test::whileModal<ovnmdlg::frmMapSettings>([&] { control.Dialog().LayerSettings(); },
                                                    [&](ovnmdlg::frmMapSettings& w) {
                                                        w.SelectRow(rowOf(w, QStringLiteral("Rivieren")));
                                                        EXPECT_EQ(w.EditedObject(), rivers);
                                                        w.Properties1->chkInput(0)->click();
                                                        w.cmdApply_Click();
                                                        QCoreApplication::processEvents();
                                                        if (QGuiApplication::platformName() == QLatin1String("xcb"))
                                                            QGuiApplication::primaryScreen()->grabWindow(0).save(screenPicture());
                                                        else
                                                            forms::saveWindowPicture(
                                                                &w, testsupport::picturePath(QStringLiteral("map-settings-applied")));
                                                        w.cmdOK_Click();
                                                    });
    EXPECT_FALSE(rivers->Visible());
    EXPECT_NE(control.image(), before) << "the map is drawn again without the rivers";
}

TEST(MapHostOnScreen, RunsUnderAVirtualXServer)
{
    if (qEnvironmentVariableIsSet(kUnderXvfb)) GTEST_SKIP() << "already under the virtual X server";
    for (const char* tool : {"xvfb-run", "xwininfo", "openbox", "wmctrl"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    QFile::remove(screenPicture());
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QProcessEnvironment env = testsupport::environmentUnderVirtualDisplay(kUnderXvfb);
    // The first test once more, under a window manager as a user's desktop
    // has.
    const testsupport::DisplayRun run = testsupport::runUnderVirtualDisplay(
        QStringLiteral("work=$1; shift\nstart_window_manager openbox || exit 3\n\"$@\"\n"),
        {work.path(), QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=MapHostOnScreen.TheMapSettingsHideALayerOfTheDemoMap")},
        env, QStringLiteral("1024x768"), 300, true);
    const QString log = QDir(work.path()).filePath(QStringLiteral("log.txt"));
    QFile notes(log);
    const QString noted = notes.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(notes.readAll()) : QString();
    ASSERT_TRUE(run.ended) << run.error.toStdString() << "\n" << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << noted.toStdString() << run.output.toStdString();
    const QImage screen(screenPicture());
    ASSERT_FALSE(screen.isNull()) << run.output.toStdString();
    EXPECT_EQ(screen.size(), QSize(1024, 768)) << "the whole screen";
}
