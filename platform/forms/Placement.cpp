#include "forms/Placement.h"

#include "forms/Screen.h"
#include "vb/Error.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace forms {
namespace {

// The window system's own answers.
class WindowSystemFrames final : public FrameSource {
public:
    Framing framing(const QWidget* w) const override
    {
        if (!w || !w->isWindow()) return Framing::Never;
        // Windows and dialogs get a frame; tool windows, pop-ups and windows
        // that ask for none get none.
        if (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog) return Framing::Never;
        if (w->windowFlags() & (Qt::FramelessWindowHint | Qt::BypassWindowManagerHint)) return Framing::Never;
        const QString platform = QGuiApplication::platformName();
        // The off-screen platform draws its frame as it shows a window.
        if (platform == QLatin1String("offscreen")) return Framing::AtOnce;
        // Platforms that draw straight onto a screen draw no frames.
        static const QStringList unframed = {QStringLiteral("minimal"), QStringLiteral("minimalegl"), QStringLiteral("linuxfb"),
                                             QStringLiteral("eglfs"),   QStringLiteral("vnc"),        QStringLiteral("vkkhrdisplay"),
                                             QStringLiteral("bsdfb"),   QStringLiteral("directfb"),   QStringLiteral("integrity")};
        if (unframed.contains(platform)) return Framing::Never;
        return Framing::Later;
    }

    QMargins frame(const QWidget* w) const override
    {
        if (!w->isWindow()) return {};
        if (const auto margins = x11Frame(w)) return *margins;
        // Elsewhere the platform's own reading, known as soon as it made the
        // native window where it draws the frame itself (the off-screen
        // platform); the widget's reading waits until it is shown.
        if (const QWindow* handle = w->windowHandle(); handle && handle->handle()) return handle->frameMargins();
        const QRect frame = w->frameGeometry();
        const QRect client = w->geometry();
        if (!w->isWindow() || frame == client) return {};
        return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                        frame.bottom() - client.bottom());
    }

    bool exposed(const QWidget* w) const override { return w->windowHandle() && w->windowHandle()->isExposed(); }

private:
    // Under X11 the frame as the X server has it now: as an EWMH window
    // manager declares it, else the window manager's window that holds the
    // client (the client's ancestor below the root) against the client. Qt
    // keeps its reading of the frame until the next configure notice, and a
    // reading taken before the window manager reparented the window stayed
    // empty for good where no notice followed (twm on a busy machine): the
    // keeper then took the window for one without a window manager. Null
    // margins: the client is not framed (yet), or the frame cannot be told
    // now.
    static std::optional<QMargins> x11Frame(const QWidget* w)
    {
        const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        if (!c || !w->windowHandle() || !w->windowHandle()->handle()) return std::nullopt;
        const auto client = xcb_window_t(w->winId());
        xcb_window_t top = client;
        xcb_window_t root = XCB_WINDOW_NONE;
        for (int depth = 0; depth < 32; ++depth) {
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr);
            if (!tree) return std::nullopt;
            root = tree->root;
            const xcb_window_t parent = tree->parent;
            free(tree);
            if (parent == root || parent == XCB_WINDOW_NONE) break;
            top = parent;
        }
        if (top == client) return QMargins();
        // Qt's pixels are device-independent; the server's are the device's.
        const qreal ratio = w->devicePixelRatioF();
        auto scaled = [ratio](const QMargins& m) {
            if (ratio == 1.0) return m;
            return QMargins(qRound(m.left() / ratio), qRound(m.top() / ratio), qRound(m.right() / ratio), qRound(m.bottom() / ratio));
        };
        // An EWMH window manager says what frame it draws (left, right, top,
        // bottom): taken as it is, also while the window manager is half-way
        // through resizing the frame and the client.
        if (const auto extents = frameExtents(c, client)) return scaled(*extents);
        struct Geometry {
            QRect outer;
            QSize inner; // without the border
        };
        auto geometry = [c](xcb_window_t win) -> std::optional<Geometry> {
            xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, win), nullptr);
            if (!g) return std::nullopt;
            const Geometry r{QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width), QSize(g->width, g->height)};
            free(g);
            return r;
        };
        const auto frame = geometry(top);
        const auto inner = geometry(client);
        xcb_translate_coordinates_reply_t* at =
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, client, root, 0, 0), nullptr);
        if (!frame || !inner || !at) {
            free(at);
            return std::nullopt;
        }
        const QRect onRoot(at->dst_x, at->dst_y, inner->outer.width(), inner->outer.height());
        free(at);
        // The window manager has not followed a change of the window's size
        // yet (it may resize the frame before the client, or the client
        // before the frame): the two windows tell nothing of the frame until
        // it has.
        if (inner->inner != (QSizeF(w->size()) * ratio).toSize()) return QMargins();
        const QRect& outer = frame->outer;
        return scaled(QMargins(onRoot.left() - outer.left(), onRoot.top() - outer.top(), outer.right() - onRoot.right(),
                               outer.bottom() - onRoot.bottom()));
    }

    // _NET_FRAME_EXTENTS of the client, where the window manager set it.
    static std::optional<QMargins> frameExtents(xcb_connection_t* c, xcb_window_t client)
    {
        static xcb_connection_t* atomFor = nullptr;
        static xcb_atom_t atom = XCB_ATOM_NONE;
        if (atomFor != c) {
            static const char name[] = "_NET_FRAME_EXTENTS";
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
            atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            free(reply);
            atomFor = c;
        }
        if (atom == XCB_ATOM_NONE) return std::nullopt;
        xcb_get_property_reply_t* p =
            xcb_get_property_reply(c, xcb_get_property(c, 0, client, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        std::optional<QMargins> out;
        if (p && p->type == XCB_ATOM_CARDINAL && p->format == 32 && xcb_get_property_value_length(p) == 16) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(p));
            out = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
        }
        free(p);
        return out;
    }
};

std::shared_ptr<FrameSource>& installedFrameSource()
{
    static std::shared_ptr<FrameSource> source;
    return source;
}

const FrameSource& frames()
{
    static const WindowSystemFrames windowSystem;
    if (const auto& installed = installedFrameSource()) return *installed;
    return windowSystem;
}

KeeperClock& installedClock()
{
    static KeeperClock clock;
    return clock;
}

qint64 keeperNow()
{
    if (const KeeperClock& clock = installedClock()) return clock();
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

// The window's frame once it is known; null before, and while a reading
// does not fit (a margin below zero: the frame read before the window
// manager followed a change of the window's size).
QMargins knownFrame(const QWidget* w)
{
    FrameView v;
    v.frame = frames().frame(w);
    return v.framed() ? v.frame : QMargins();
}

} // namespace

// The frame a window will get: its own once the window manager has framed
// it; before that (a placement restored as the window is first shown) the
// frame of another framed window of the program, which the same window
// manager drew.
QMargins expectedFrame(const QWidget* w)
{
    if (const QMargins own = knownFrame(w); !own.isNull()) return own;
    if (frames().framing(w) == Framing::Never) return {};
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == w || !other->isVisible() || frames().framing(other) == Framing::Never) continue;
        if (const QMargins frame = knownFrame(other); !frame.isNull()) return frame;
    }
    return {};
}

namespace {

const QString kKeeperName = QStringLiteral("forms_frameKeeper");

// Presses anywhere in the window, on its controls too, and on its frame
// where the platform reports that.
class PressWatcher final : public QObject {
public:
    PressWatcher(QObject* parent, const QWidget* window, std::function<void()> pressed)
        : QObject(parent), window_(window), pressed_(std::move(pressed))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::NonClientAreaMouseButtonPress) {
            const auto* w = qobject_cast<const QWidget*>(watched);
            if (w && w->window() == window_) pressed_();
        }
        return false;
    }

private:
    const QWidget* window_;
    std::function<void()> pressed_;
};

// The window's frame keeper: tells the rules of FrameKeeping what the window
// system reports and applies their answers. A child of the window, one per
// window; it polls only while the frame is awaited, and watches presses only
// while the window manager places the window.
class FrameKeeper final : public QObject {
public:
    explicit FrameKeeper(QWidget* window)
        : QObject(window), window_(window), timer_(new QTimer(this)),
          presses_(new PressWatcher(this, window, [this] { act(rules_.pressed()); }))
    {
        setObjectName(kKeeperName);
        timer_->setObjectName(QStringLiteral("forms_frameKeeperTimer"));
        timer_->setSingleShot(true);
        connect(timer_, &QTimer::timeout, this, [this] { act(rules_.tick(keeperNow(), view())); });
        window->installEventFilter(this);
        last_ = view();
    }

    void shown()
    {
        last_ = view();
        // A window the program put somewhere (or one shown again, which Qt
        // shows where it was) is held to that place; one it left to the
        // window manager is placed by the window manager.
        act(rules_.shown(keeperNow(), frames().framing(window_), last_, window_->testAttribute(Qt::WA_Moved)));
    }

    // The program's placement (fitted already with the frame expected).
    void place(const QRect& client)
    {
        setClient(client);
        act(rules_.placed(keeperNow(), frames().framing(window_), last_));
    }

    // The program put the frame's outer corner somewhere before the frame
    // was known: client is placed with the frame expected.
    void placeFrame(const QRect& client, const QMargins& expected)
    {
        setClient(client);
        act(rules_.placedFrame(keeperNow(), frames().framing(window_), last_, expected));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_) return false;
        switch (event->type()) {
        case QEvent::Show:
            shown();
            break;
        case QEvent::Hide:
            act(rules_.hidden());
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (applying_) break;
            if (event->spontaneous()) {
                // From the window system: the window manager, or the user
                // through it. A move and a resize of one change come as two
                // events: they are answered together, once Qt has also
                // taken the frame from the same notification.
                if (!configurePending_) {
                    configurePending_ = true;
                    QTimer::singleShot(0, this, [this] {
                        configurePending_ = false;
                        const FrameView before = last_;
                        last_ = view();
                        act(rules_.configured(keeperNow(), before, last_));
                    });
                }
            } else if (event->type() == QEvent::Resize) {
                // The program itself: growing it (its resize handler keeping
                // its minimum size) or making it smaller.
                const auto* e = static_cast<const QResizeEvent*>(event);
                const FrameView v = view();
                rules_.programSet(v.client);
                if (!configurePending_) last_ = v;
                // (The first resize of a window being shown has no old size.)
                if (e->oldSize().isValid()
                    && (e->size().width() > e->oldSize().width() || e->size().height() > e->oldSize().height())) {
                    FrameView before = v;
                    before.client.setSize(e->oldSize());
                    act(rules_.grewItself(keeperNow(), before, v));
                }
            } else {
                rules_.programSet(window_->geometry());
                if (!configurePending_) last_ = view();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    FrameView view() const
    {
        FrameView v;
        v.client = window_->geometry();
        v.frame = frames().frame(window_);
        v.area = availableAreaFor(v.client.marginsAdded(v.framed() ? v.frame : QMargins()));
        v.exposed = frames().exposed(window_);
        return v;
    }

    void act(const FrameKeeping::Decision& d)
    {
        const bool normal = !(window_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
        if ((d.act == FrameKeeping::Act::Fit || d.act == FrameKeeping::Act::Move) && normal) setClient(d.target);
        arm();
    }

    void setClient(const QRect& client)
    {
        apply(client);
        // Its resize handler may have grown it at once, to its own minimum.
        if (last_.client.width() > client.width() || last_.client.height() > client.height()) {
            FrameView before = last_;
            before.client = client;
            const auto d = rules_.grewItself(keeperNow(), before, last_);
            if (d.act == FrameKeeping::Act::Move) apply(d.target);
        }
    }

    void apply(const QRect& client)
    {
        struct Applying {
            bool& flag;
            explicit Applying(bool& f) : flag(f) { flag = true; }
            ~Applying() { flag = false; }
        } applying(applying_);
        // Qt turns a client rectangle into the position the window manager
        // expects by the frame it last read, and hands it on unchanged while
        // its reading is out of date: have it read the frame afresh.
        if (QWindow* handle = window_->windowHandle(); handle && handle->handle()) (void)handle->frameMargins();
        window_->setGeometry(client);
        last_ = view();
    }

    void arm()
    {
        const auto wake = rules_.wakeIn(keeperNow());
        if (wake && window_->isVisible())
            timer_->start(int(std::min<qint64>(*wake, FrameKeeping::kLateFrameMs)));
        else
            timer_->stop();
        const bool watch = window_->isVisible()
                           && (rules_.phase() == FrameKeeping::Phase::Waiting || rules_.phase() == FrameKeeping::Phase::Placing);
        if (watch != watchingPresses_ && qApp) {
            watchingPresses_ = watch;
            if (watch)
                qApp->installEventFilter(presses_);
            else
                qApp->removeEventFilter(presses_);
        }
    }

    QWidget* window_;
    QTimer* timer_;
    PressWatcher* presses_;
    FrameKeeping rules_;
    FrameView last_;
    bool applying_ = false;
    bool configurePending_ = false;
    bool watchingPresses_ = false;
};

FrameKeeper* keeperOf(QWidget* window)
{
    for (QObject* child : window->children())
        if (auto* keeper = dynamic_cast<FrameKeeper*>(child)) return keeper;
    return new FrameKeeper(window); // owned by the window
}

} // namespace

WindowPlacement windowPlacement(const QWidget* window)
{
    if (!window) vb::raise(vb::err::ObjectVariableNotSet);
    WindowPlacement p;
    p.state = WindowState(window);
    if (p.state == vbMinimized) return p;
    const QRect r = p.state == vbMaximized ? window->normalGeometry() : window->geometry();
    p.left = pixelsToTwipsX(r.x());
    p.top = pixelsToTwipsY(r.y());
    p.width = pixelsToTwipsX(r.width());
    p.height = pixelsToTwipsY(r.height());
    return p;
}

QRect fitFrame(const QRect& client, const QMargins& frame, const QRect& area, bool shrink)
{
    if (area.isEmpty()) return client;
    const QRect avail = area.marginsRemoved(frame);
    const int w = shrink ? std::clamp(client.width(), 1, std::max(1, avail.width())) : client.width();
    const int h = shrink ? std::clamp(client.height(), 1, std::max(1, avail.height())) : client.height();
    const int x = std::clamp(client.x(), avail.left(), std::max(avail.left(), avail.left() + avail.width() - w));
    const int y = std::clamp(client.y(), avail.top(), std::max(avail.top(), avail.top() + avail.height() - h));
    return QRect(x, y, w, h);
}

QRect availableAreaFor(const QRect& outer)
{
    QScreen* target = nullptr;
    qint64 best = 0;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect seen = s->availableGeometry().intersected(outer);
        const qint64 area = seen.isEmpty() ? 0 : qint64(seen.width()) * seen.height();
        if (area > best) {
            best = area;
            target = s;
        }
    }
    if (!target) target = QGuiApplication::primaryScreen();
    return target ? target->availableGeometry() : QRect();
}

QRect availableArea(const QWidget* window, const QRect& otherwise)
{
    const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : otherwise;
}

QRect keptOnScreen(const QRect& client, const QMargins& frame, bool shrink)
{
    return fitFrame(client, frame, availableAreaFor(client.marginsAdded(frame)), shrink);
}

QSize roomOnScreen(const QWidget* window)
{
    const QRect area = availableArea(window);
    if (area.isEmpty()) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    return area.marginsRemoved(window ? expectedFrame(window) : QMargins()).size();
}

void keepFrameOnScreen(QWidget* window)
{
    if (!window || frames().framing(window) == Framing::Never) return;
    keeperOf(window)->shown();
}

void setWindowPlacement(QWidget* window, const WindowPlacement& placement)
{
    if (!window) vb::raise(vb::err::ObjectVariableNotSet);
    setWindowState(window, placement.state);
    if (WindowState(window) != vbNormal) return;
    const QSize size(placement.width > 0 ? twipsToPixelsX(placement.width) : window->width(),
                     placement.height > 0 ? twipsToPixelsY(placement.height) : window->height());
    const QRect r(QPoint(twipsToPixelsX(placement.left), twipsToPixelsY(placement.top)),
                  size.expandedTo(window->minimumSize()).boundedTo(window->maximumSize()));
    if (!window->isWindow()) {
        window->setGeometry(r);
        return;
    }
    const QRect kept = keptOnScreen(r, expectedFrame(window));
    if (frames().framing(window) == Framing::Never) {
        window->setGeometry(kept);
        return;
    }
    keeperOf(window)->place(kept);
}

QMargins windowFrame(const QWidget* window)
{
    return window && window->isWindow() ? knownFrame(window) : QMargins();
}

void setWindowFlagsKeepingPlace(QWidget* window, Qt::WindowFlags flags)
{
    if (!window) vb::raise(vb::err::ObjectVariableNotSet);
    if (window->windowFlags() == flags) return;
    // A window that stays a window keeps its native window: its flags are
    // told to the window system as they are (Qt would otherwise make the
    // native window anew and put it back by its frame's corner).
    QWindow* handle = window->windowHandle();
    if (handle && handle->handle() && window->isWindow() && (flags & Qt::Window)) {
        window->overrideWindowFlags(flags);
        handle->setFlags(flags);
        return;
    }
    const QRect client = window->geometry();
    const bool placed = window->isWindow() && window->testAttribute(Qt::WA_Moved);
    window->setWindowFlags(flags);
    if (placed && window->isWindow()) window->setGeometry(client);
}

void moveWindowFrameTo(QWidget* window, const QPoint& outer)
{
    if (!window) vb::raise(vb::err::ObjectVariableNotSet);
    // A control, and a window the frame keeper does not watch (a tool
    // window, one without a frame), as Qt places it by its corner.
    if (!window->isWindow() || frames().framing(window) == Framing::Never) {
        window->move(outer);
        return;
    }
    if (const QMargins frame = windowFrame(window); !frame.isNull()) {
        window->setGeometry(QRect(outer + QPoint(frame.left(), frame.top()), window->size()));
        return;
    }
    // Not framed yet: placed with the frame it will likely get, and moved by
    // what its real frame differs from that once the window manager has
    // framed it.
    const QMargins expected = expectedFrame(window);
    keeperOf(window)->placeFrame(QRect(outer + QPoint(expected.left(), expected.top()), window->size()), expected);
}

std::shared_ptr<FrameSource> setFrameSource(std::shared_ptr<FrameSource> source)
{
    return std::exchange(installedFrameSource(), std::move(source));
}

KeeperClock setKeeperClock(KeeperClock clock)
{
    return std::exchange(installedClock(), std::move(clock));
}

} // namespace forms
