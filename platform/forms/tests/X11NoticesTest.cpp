// What the window manager tells the program about a window it does not
// manage yet: openbox answers the question for a new window's frame with a
// synthetic configure notice of the window where it read it, before the
// program's placement of it reached the X server. A window placed before it
// is shown keeps that placement. The second test runs the first under a
// virtual X server with openbox (skipped without xvfb-run or openbox).
#include "forms/Placement.h"
#include "forms/X11Frames.h"

#include "cmake/testmain/VirtualDisplay.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <csignal>

#include <gtest/gtest.h>

namespace {

const char* const kUnderXvfb = "VK_FORMS_NOTICES_UNDER_XVFB";
// The process of the window manager the test runs under.
const char* const kManager = "VK_FORMS_NOTICES_MANAGER";

// Sees the window manager's synthetic configure notices of one window.
class SyntheticNotices final : public QAbstractNativeEventFilter {
public:
    explicit SyntheticNotices(xcb_window_t window) : window_(window) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & ~0x80) == XCB_CONFIGURE_NOTIFY && (e->response_type & 0x80)
            && reinterpret_cast<const xcb_configure_notify_event_t*>(e)->window == window_)
            ++seen;
        return false;
    }
    int seen = 0;

private:
    xcb_window_t window_;
};

} // namespace

TEST(WindowManagerNotices, APlacementGivenBeforeTheWindowIsShownOutlivesTheAnswerToItsFrame)
{
    if (!qEnvironmentVariableIsSet(kUnderXvfb)) GTEST_SKIP() << "runs under a virtual X server with openbox (the next test)";
    bool known = false;
    const pid_t manager = pid_t(qEnvironmentVariableIntValue(kManager, &known));
    ASSERT_TRUE(known && manager > 0) << "the window manager's process is not given";
    QWidget w;
    w.resize(300, 200);
    SyntheticNotices notices(xcb_window_t(w.winId()));
    qApp->installNativeEventFilter(&notices);
    // The question for the frame, and its answer waited for without
    // handling the program's events: the window manager sends its notice
    // before it sets the answer, so the notice waits in the program's queue.
    EXPECT_FALSE(forms::x11::announcedFrame(&w));
    const QDeadlineTimer answer(30000);
    while (!forms::x11::announcedFrame(&w) && !answer.hasExpired()) QThread::msleep(5);
    ASSERT_TRUE(forms::x11::announcedFrame(&w)) << "openbox did not answer the question for the frame";
    // Held stopped, the window manager cannot follow the placement with a
    // notice of its own, which would make Qt pass over the earlier one.
    ASSERT_EQ(::kill(manager, SIGSTOP), 0);
    struct Resume {
        pid_t pid;
        ~Resume() { ::kill(pid, SIGCONT); }
    } resume{manager};
    forms::setWindowPlacement(&w, {0, 3000, 2250, 6000, 4500});
    const QRect placed = w.geometry();
    ASSERT_EQ(placed.size(), QSize(400, 300));
    const QDeadlineTimer handled(30000);
    while (notices.seen == 0 && !handled.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    qApp->removeNativeEventFilter(&notices);
    ASSERT_GT(notices.seen, 0) << "openbox's notice with its answer";
    QCoreApplication::processEvents();
    EXPECT_EQ(w.geometry(), placed) << "at " << w.x() << "," << w.y() << " " << w.width() << "x" << w.height();
}

TEST(WindowManagerNotices, RunsUnderAVirtualXServerWithOpenbox)
{
    if (qEnvironmentVariableIsSet(kUnderXvfb)) GTEST_SKIP() << "already under the virtual X server";
    for (const char* tool : {"xvfb-run", "xwininfo", "openbox", "wmctrl"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QProcessEnvironment env = testsupport::environmentUnderVirtualDisplay(kUnderXvfb);
    const testsupport::DisplayRun run = testsupport::runUnderVirtualDisplay(
        QStringLiteral("work=$1; shift\nstart_window_manager openbox || exit 3\nVK_FORMS_NOTICES_MANAGER=$wm_pid \"$@\"\n"),
        {work.path(), QCoreApplication::applicationFilePath(),
         QStringLiteral("--gtest_filter=WindowManagerNotices.APlacementGivenBeforeTheWindowIsShownOutlivesTheAnswerToItsFrame")},
        env, QStringLiteral("1024x768"), 120, true);
    QFile notes(QDir(work.path()).filePath(QStringLiteral("log.txt")));
    const QString noted = notes.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(notes.readAll()) : QString();
    ASSERT_TRUE(run.ended) << run.error.toStdString() << "\n" << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << noted.toStdString() << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << run.output.toStdString();
}
