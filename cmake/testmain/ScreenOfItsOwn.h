#pragma once
// A test on a screen of a given size: the off-screen platform's screen has
// the size its configuration file gives (800 x 800 without one), fixed when
// the program's application object starts. runOnScreen runs the current
// test once more in a child of the test program whose screen has the size
// asked for, in the program's own pixels also under QT_SCALE_FACTOR; the
// test itself checks the window there, where onScreenOfItsOwn says it runs
// in that child.
#include "VirtualDisplay.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testsupport {

inline constexpr char kScreenVariable[] = "VK_TEST_SCREEN";

// True in the child runOnScreen started.
inline bool onScreenOfItsOwn() { return qEnvironmentVariableIsSet(kScreenVariable); }

// In that child, the size of its screen asked for; invalid elsewhere.
inline QSize screenOfItsOwn()
{
    const QStringList parts = qEnvironmentVariable(kScreenVariable).split(QLatin1Char('x'));
    return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
}

// Runs the current test in a child whose off-screen screen is `screen`
// large; its failures become this test's, marked with the screen's size.
inline void runOnScreen(QSize screen)
{
    bool scaled = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&scaled);
    const QSize device = scaled && factor > 0 ? (QSizeF(screen) * factor).toSize() : screen;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    ASSERT_NE(test, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    {
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1, "height": %2, )"
                               R"("logicalDpi": 96, "dpr": 1}]})")
                    .arg(device.width())
                    .arg(device.height())
                    .toUtf8());
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QString::fromLatin1(kScreenVariable), QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
    const bool ended = child.waitForFinished(std::max(60, secondsLeftOfTestLimit()) * 1000);
    if (!ended) child.kill();
    SCOPED_TRACE(QStringLiteral("on a screen of %1 x %2").arg(screen.width()).arg(screen.height()).toStdString());
    const std::string output = child.readAll().toStdString();
    ASSERT_TRUE(ended) << "the child with a screen of its own did not end\n" << output;
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
}

} // namespace testsupport
