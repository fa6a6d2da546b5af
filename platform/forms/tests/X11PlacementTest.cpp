// What the user sees of a window's placement on a real X server with a real
// window manager, which the off-screen platform of the other tests never
// shows: a window hidden and shown again appears where it was hidden, never
// first where the window manager left it as it let go of it (metacity puts
// the client area where its frame's corner was, a title bar higher) to jump
// back a moment later. The last test runs the others under a virtual X
// server with each window manager of its table (skipped where a tool or a
// window manager is not installed).
#include "forms/Placement.h"
#include "forms/X11Frames.h"

#include "cmake/testmain/VirtualDisplay.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace onserver {

const char* const kOnRealServer = "VK_FORMS_PLACEMENT_UNDER_XVFB";

xcb_connection_t* connection()
{
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// A window as the X server has it now.
struct OnServer {
    QRect client;        // its client area on the screen
    bool mapped = false; // viewable
    bool framed = false; // a window manager's frame holds it
};

OnServer onServer(const QWidget& w)
{
    OnServer out;
    xcb_connection_t* c = connection();
    const auto window = xcb_window_t(w.winId());
    if (xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr)) {
        out.client.setSize(QSize(g->width, g->height));
        if (auto* at = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, g->root, 0, 0), nullptr)) {
            out.client.moveTopLeft(QPoint(at->dst_x, at->dst_y));
            free(at);
        }
        if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr)) {
            out.framed = tree->parent != tree->root;
            free(tree);
        }
        free(g);
    }
    if (auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr)) {
        out.mapped = a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
    }
    return out;
}

std::string text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// A window the frame keeper watches from its first showing, as it watches a
// form.
class KeptWindow final : public QWidget {
protected:
    void showEvent(QShowEvent* e) override
    {
        QWidget::showEvent(e);
        forms::keepFrameOnScreen(this);
    }
};

// Handles the program's events until done, at most ms milliseconds.
bool waitFor(const std::function<bool()>& done, int ms = 30000)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Mapped in its frame, and the frame keeper is done placing it.
bool settled(const QWidget& w)
{
    const OnServer now = onServer(w);
    const auto* keeper = w.findChild<QTimer*>(QStringLiteral("forms_frameKeeperTimer"));
    return now.mapped && now.framed && keeper && !keeper->isActive() && !forms::x11::frameOnServer(&w).value_or(QMargins()).isNull();
}

// Every place the user is shown the window's client area at once the window
// manager has framed it again: where the X server has it as it is mapped,
// and where the window manager says it put it (its synthetic configure
// notices, in the screen's coordinates). The notice of where the window
// manager let go of the hidden window may come only now (on a busy
// machine), before the window is framed: it shows the user nothing.
class PlacesShown final : public QAbstractNativeEventFilter {
public:
    explicit PlacesShown(const QWidget& w) : w_(w), window_(xcb_window_t(w.winId()))
    {
        xcb_connection_t* c = connection();
        if (xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window_), nullptr)) {
            root_ = g->root;
            free(g);
        }
        qApp->installNativeEventFilter(this);
    }
    ~PlacesShown() override { qApp->removeNativeEventFilter(this); }
    PlacesShown(const PlacesShown&) = delete;
    PlacesShown& operator=(const PlacesShown&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        switch (e->response_type & ~0x80) {
        case XCB_REPARENT_NOTIFY: {
            const auto* n = reinterpret_cast<const xcb_reparent_notify_event_t*>(e);
            if (n->window == window_) framed_ = n->parent != root_;
            break;
        }
        case XCB_MAP_NOTIFY:
            if (reinterpret_cast<const xcb_map_notify_event_t*>(e)->window == window_)
                places.push_back({"mapped", onServer(w_).client});
            break;
        case XCB_CONFIGURE_NOTIFY: {
            const auto* n = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
            if (framed_ && (e->response_type & 0x80) && n->window == window_)
                places.push_back({"the window manager's notice", QRect(n->x, n->y, n->width, n->height)});
            break;
        }
        default:
            break;
        }
        return false;
    }

    struct Place {
        const char* how;
        QRect client;
    };
    std::vector<Place> places;

private:
    const QWidget& w_;
    xcb_window_t window_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    bool framed_ = false;
};

} // namespace onserver
} // namespace

// Hidden, the window is let go of by the window manager, which may put it
// elsewhere (metacity: a title bar higher); Qt has not heard of that when it
// maps the window again. Shown again, the window appears where it was
// hidden from the first moment it is on the screen, at every showing.
TEST(X11Placement, AWindowShownAgainAppearsWhereItWasHidden)
{
    using namespace onserver;
    if (!qEnvironmentVariableIsSet(kOnRealServer)) GTEST_SKIP() << "runs under a virtual X server with a window manager (the last test)";
    ASSERT_TRUE(connection()) << "not on X11";
    const QRect where(200, 150, 400, 300);
    KeptWindow w;
    w.setGeometry(where);
    w.show();
    ASSERT_TRUE(waitFor([&] { return settled(w); })) << "the window was not framed and placed";
    ASSERT_EQ(text(onServer(w).client), text(where));
    for (int showing = 1; showing <= 3; ++showing) {
        SCOPED_TRACE(showing);
        w.hide();
        ASSERT_TRUE(waitFor([&] {
            const OnServer now = onServer(w);
            return !now.mapped && !now.framed;
        })) << "the window manager did not let go of the hidden window";
        const QRect letGo = onServer(w).client;
        PlacesShown shown(w);
        w.show();
        ASSERT_TRUE(waitFor([&] { return settled(w); })) << "the window was not framed and placed again";
        ASSERT_FALSE(shown.places.empty()) << "the window was not seen mapped";
        for (const auto& [how, client] : shown.places)
            EXPECT_EQ(text(client), text(where)) << how << " (let go at " << text(letGo) << ")";
        EXPECT_EQ(text(onServer(w).client), text(where));
        EXPECT_EQ(text(w.geometry()), text(where));
    }
}

TEST(X11Placement, RunsUnderVirtualXServersWithWindowManagers)
{
    if (qEnvironmentVariableIsSet(onserver::kOnRealServer)) GTEST_SKIP() << "already under the virtual X server";
    for (const char* tool : {"xvfb-run", "xwininfo", "wmctrl"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    // The window managers under which a fault of what these tests hold
    // shows: metacity moves a window it lets go of.
    const char* const managers[] = {"metacity"};
    int ran = 0;
    for (const char* manager : managers) {
        SCOPED_TRACE(manager);
        if (QStandardPaths::findExecutable(QString::fromLatin1(manager)).isEmpty()) continue;
        ++ran;
        QTemporaryDir work;
        ASSERT_TRUE(work.isValid());
        const testsupport::DisplayRun run = testsupport::runUnderVirtualDisplay(
            QStringLiteral("work=$1; wm=$2; shift 2\nstart_window_manager \"$wm\" || exit 3\n\"$@\"\n"),
            {work.path(), QString::fromLatin1(manager), QCoreApplication::applicationFilePath(),
             QStringLiteral("--gtest_filter=X11Placement.*:-X11Placement.RunsUnderVirtualXServersWithWindowManagers")},
            testsupport::environmentUnderVirtualDisplay(onserver::kOnRealServer), QStringLiteral("1024x768"), 180, true);
        QFile notes(QDir(work.path()).filePath(QStringLiteral("log.txt")));
        const std::string noted = notes.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(notes.readAll()).toStdString() : std::string();
        ASSERT_TRUE(run.ended) << run.error.toStdString() << "\n" << noted << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << noted << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ]")) && !run.output.contains(QStringLiteral("[  SKIPPED ]")))
            << run.output.toStdString();
    }
    if (ran == 0) GTEST_SKIP() << "none of the window managers is installed";
}
