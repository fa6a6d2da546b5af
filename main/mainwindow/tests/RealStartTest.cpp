// A real start of the built program under a virtual X server, as
// scripts/run starts it: the main window appears, a screenshot can be taken,
// and the program ends through its own close path and writes back its
// settings. Skipped where the X tools or the built program are missing.
#include "main/data/ScenarioData.h"
#include "main/shell/Globals.h"
#include "main/shell/Settings.h"

#include "dao/Dao.h"
#include "forms/Prompts.h"
#include "registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

bool copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& f : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(from + "/" + f, to + "/" + f)) return false;
    return true;
}

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(RealStart, MainWindowAppearsAndEndsThroughItsClosePath)
{
    const QString xvfb = QStandardPaths::findExecutable("xvfb-run");
    const QString import = QStandardPaths::findExecutable("import");
    const QString xwininfo = QStandardPaths::findExecutable("xwininfo");
    const QString program = QStringLiteral(VK_STAGE_DIR "/bin/VlietkompasZRV_tnl");
    if (xvfb.isEmpty() || import.isEmpty() || xwininfo.isEmpty()) GTEST_SKIP() << "xvfb-run, import or xwininfo missing";
    if (!QFile::exists(program)) GTEST_SKIP() << "the program is not built";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    const QString stage = QStringLiteral(VK_STAGE_DIR);
    ASSERT_TRUE(copyTree(stage + "/bin", root + "/bin"));
    ASSERT_TRUE(copyTree(stage + "/Database", root + "/Database"));
    ASSERT_TRUE(copyTree(stage + "/map", root + "/map"));
    QFile::setPermissions(root + "/bin/VlietkompasZRV_tnl", QFile::permissions(program));

    // A user who started once before: the alternatives database exists and
    // is remembered, the disclaimer is switched off.
    const QString alternatives = root + "/xdg/Vlietkompas/AlternatievenZRV.mdb";
    QDir().mkpath(root + "/xdg/Vlietkompas");
    const QByteArray savedRegistry = qgetenv("VK_REGISTRY_DIR");
    qputenv("VK_REGISTRY_DIR", (root + "/registry").toLocal8Bit());
    reg::reload();
    {
        forms::PromptRecorder prompts;
        prompts.acceptDefaults();
        gdbReference = dao::Database::OpenDatabase(root + "/Database/ZRV_tarnel.mdb", dao::OpenOptions{true, false, false});
        gdbAlternatives = CreateAlternativesDatabase(alternatives);
        CheckAndCreateOnOff();
        gdbAlternatives.reset();
        gdbReference.reset();
    }
    ASSERT_TRUE(RegSetString(HKEY_CURRENT_USER, gstrRegKey, "UserDatabase", alternatives));
    ASSERT_TRUE(RegSetString(HKEY_CURRENT_USER, RegSubKey("Windows"), "Disclaimer", "False"));
    qputenv("VK_REGISTRY_DIR", savedRegistry);
    reg::reload();

    const QString script = QStringLiteral(
        "\"$1\" 2> \"$2/stderr.txt\" & pid=$!\n"
        "for i in $(seq 1 480); do sleep 0.5; kill -0 $pid 2>/dev/null || break; if xwininfo -root -tree | grep -q '\"Vlietkompas - '; then break; fi; done\n"
        "sleep 2\n"
        "xwininfo -root -tree > \"$2/windows.txt\"\n"
        "import -window root \"$2/shot.png\"\n"
        "kill -TERM $pid\n"
        "for i in $(seq 1 120); do sleep 0.5; kill -0 $pid 2>/dev/null || break; done\n"
        "kill -KILL $pid 2>/dev/null && echo killed > \"$2/exit.txt\"\n"
        "wait $pid; code=$?; [ -s \"$2/exit.txt\" ] || echo $code > \"$2/exit.txt\"\n");
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VK_REGISTRY_DIR", root + "/registry");
    env.insert("XDG_DATA_HOME", root + "/xdg");
    env.remove("QT_QPA_PLATFORM");
    // The X keyboard library reads a string in a way the sanitizer's strict
    // string checks report; that check is not about this program.
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":strict_string_checks=0");
    run.setProcessEnvironment(env);
    run.start(xvfb, {"-a", "-s", "-screen 0 1280x1024x24", "bash", "-c", script, "start", root + "/bin/VlietkompasZRV_tnl", root});
    ASSERT_TRUE(run.waitForFinished(600000)) << "the script did not end";

    const QString windows = readAll(root + "/windows.txt");
    EXPECT_TRUE(windows.contains("\"Vlietkompas - ZRV - []\"")) << windows.left(2000).toStdString();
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
