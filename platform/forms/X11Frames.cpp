#include "forms/X11Frames.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

namespace forms::x11 {
namespace {

xcb_connection_t* connection()
{
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The window's native window, where it has one.
bool native(const QWidget* w) { return w && w->windowHandle() && w->windowHandle()->handle(); }

// An atom of the connection, asked once.
class Atom {
public:
    explicit Atom(const char* name) : name_(name) {}
    xcb_atom_t of(xcb_connection_t* c)
    {
        if (for_ != c) {
            xcb_intern_atom_reply_t* reply =
                xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name_)), name_), nullptr);
            atom_ = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            free(reply);
            for_ = c;
        }
        return atom_;
    }

private:
    const char* name_;
    xcb_connection_t* for_ = nullptr;
    xcb_atom_t atom_ = XCB_ATOM_NONE;
};

Atom frameExtentsAtom("_NET_FRAME_EXTENTS");
Atom checkAtom("_NET_SUPPORTING_WM_CHECK");
Atom requestAtom("_NET_REQUEST_FRAME_EXTENTS");
Atom supportedAtom("_NET_SUPPORTED");
Atom stateAtom("_NET_WM_STATE");
Atom maximisedVertAtom("_NET_WM_STATE_MAXIMIZED_VERT");
Atom maximisedHorzAtom("_NET_WM_STATE_MAXIMIZED_HORZ");
Atom fullScreenAtom("_NET_WM_STATE_FULLSCREEN");

// Qt's pixels are device-independent; the server's are the device's.
QMargins scaled(const QWidget* w, const QMargins& m)
{
    const qreal ratio = w->devicePixelRatioF();
    if (ratio == 1.0) return m;
    return QMargins(qRound(m.left() / ratio), qRound(m.top() / ratio), qRound(m.right() / ratio), qRound(m.bottom() / ratio));
}

// _NET_FRAME_EXTENTS of the client (left, right, top, bottom), where the
// window manager set it.
std::optional<QMargins> frameExtents(xcb_connection_t* c, xcb_window_t client)
{
    const xcb_atom_t atom = frameExtentsAtom.of(c);
    if (atom == XCB_ATOM_NONE) return std::nullopt;
    xcb_get_property_reply_t* p = xcb_get_property_reply(c, xcb_get_property(c, 0, client, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<QMargins> out;
    if (p && p->type == XCB_ATOM_CARDINAL && p->format == 32 && xcb_get_property_value_length(p) == 16) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(p));
        out = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    }
    free(p);
    return out;
}

xcb_window_t rootOf(xcb_connection_t* c)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

// The window manager says it supports the atom (_NET_SUPPORTED, asked anew
// each time: a window manager may be started or replaced).
bool offers(xcb_connection_t* c, xcb_window_t root, Atom& atom)
{
    const xcb_atom_t supported = supportedAtom.of(c), request = atom.of(c);
    if (supported == XCB_ATOM_NONE || request == XCB_ATOM_NONE) return false;
    xcb_get_property_reply_t* p =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool offered = false;
    if (p && p->type == XCB_ATOM_ATOM && p->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(p));
        const int n = xcb_get_property_value_length(p) / 4;
        for (int i = 0; i < n && !offered; ++i) offered = atoms[i] == request;
    }
    free(p);
    return offered;
}

// The window a running EWMH window manager names on the root and on
// itself (_NET_SUPPORTING_WM_CHECK); none where no such window manager runs,
// also where one that ended left its _NET_SUPPORTED behind.
xcb_window_t runningManager(xcb_connection_t* c, xcb_window_t root)
{
    const xcb_atom_t check = checkAtom.of(c);
    if (check == XCB_ATOM_NONE) return XCB_WINDOW_NONE;
    auto named = [&](xcb_window_t on) -> xcb_window_t {
        xcb_get_property_reply_t* p = xcb_get_property_reply(c, xcb_get_property(c, 0, on, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        xcb_window_t out = XCB_WINDOW_NONE;
        if (p && p->type == XCB_ATOM_WINDOW && p->format == 32 && xcb_get_property_value_length(p) == 4)
            out = *static_cast<const xcb_window_t*>(xcb_get_property_value(p));
        free(p);
        return out;
    };
    const xcb_window_t w = named(root);
    return w != XCB_WINDOW_NONE && named(w) == w ? w : xcb_window_t(XCB_WINDOW_NONE);
}

// A window manager that left a question unanswered for long (stopped, or
// too busy) is not watched for an answer again until it answers one.
xcb_window_t& unansweringManager()
{
    static xcb_window_t manager = XCB_WINDOW_NONE;
    return manager;
}

// Tells once that the window manager has set the frame it announces for the
// window (the notice of a property of a window of the program, which Qt asks
// the X server for). A child of the caller's context: gone with it.
class AnnouncementWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    AnnouncementWatch(QObject* context, xcb_window_t window, xcb_atom_t atom, std::function<void()> answered)
        : QObject(context), context_(context), window_(window), atom_(atom), answered_(std::move(answered))
    {
        qApp->installNativeEventFilter(this);
    }
    ~AnnouncementWatch() override
    {
        if (qApp) qApp->removeNativeEventFilter(this);
    }
    AnnouncementWatch(const AnnouncementWatch&) = delete;
    AnnouncementWatch& operator=(const AnnouncementWatch&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return false;
        const auto* p = static_cast<const xcb_property_notify_event_t*>(message);
        if (p->window == window_ && p->atom == atom_) answer();
        return false;
    }

    // Called after the event in hand is handled: what the caller does with
    // the answer may show windows.
    void answer()
    {
        if (!answered_) return;
        QMetaObject::invokeMethod(context_, std::exchange(answered_, {}), Qt::QueuedConnection);
        deleteLater();
    }

private:
    QObject* context_;
    xcb_window_t window_;
    xcb_atom_t atom_;
    std::function<void()> answered_;
};

// Openbox answers the question for a window it does not manage yet with a
// synthetic configure notice of the window where it read it as it was asked:
// before the program's own placement of it, which follows the question,
// reached the X server. Qt takes a synthetic notice for the window manager's
// word on where the window is and moves the widget there, hidden or not, so
// a window placed before it was shown (the report viewer, given its stored
// placement as it is loaded) was shown with the geometry its native window
// was made with, at the screen's corner. A window not mapped since its frame
// was asked is nowhere the window manager put it: such a notice is dropped.
class UnmappedNotices final : public QAbstractNativeEventFilter {
public:
    static UnmappedNotices& instance()
    {
        static UnmappedNotices* notices = [] {
            auto* n = new UnmappedNotices; // for the life of the program, as the filter list holds it
            qApp->installNativeEventFilter(n);
            return n;
        }();
        return *notices;
    }
    void asked(xcb_window_t window) { unmapped_.insert(window); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || unmapped_.empty()) return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        switch (e->response_type & ~0x80) {
        case XCB_MAP_NOTIFY:
            unmapped_.erase(reinterpret_cast<const xcb_map_notify_event_t*>(e)->window);
            return false;
        case XCB_DESTROY_NOTIFY:
            unmapped_.erase(reinterpret_cast<const xcb_destroy_notify_event_t*>(e)->window);
            return false;
        case XCB_CONFIGURE_NOTIFY:
            return (e->response_type & 0x80) && unmapped_.contains(reinterpret_cast<const xcb_configure_notify_event_t*>(e)->window);
        default:
            return false;
        }
    }

private:
    std::set<xcb_window_t> unmapped_;
};

const char* const kAskedProperty = "forms_frameAnnouncementAsked";
// The frame read last from the window tree, and the native window it was
// read of.
const char* const kLastFrame = "forms_lastFrame";
const char* const kLastFrameOf = "forms_lastFrameOf";

} // namespace

std::optional<QMargins> frameOnServer(const QWidget* w)
{
    xcb_connection_t* c = connection();
    if (!c || !native(w)) return std::nullopt;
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
    // An EWMH window manager says what frame it draws: taken as it is, also
    // while the window manager is half-way through resizing the frame and
    // the client.
    if (const auto extents = frameExtents(c, client)) return scaled(w, *extents);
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
    // yet (it may resize the frame before the client, or the client before
    // the frame): the two windows tell nothing of the frame until it has,
    // and the frame read last stands for it. Without it, a window that kept
    // its least size while its own resize was on its way counted no frame
    // and grew past the screen it had just been fitted to (twm on a busy
    // machine).
    QWindow* handle = w->windowHandle();
    if (inner->inner != (QSizeF(w->size()) * w->devicePixelRatioF()).toSize()) {
        if (handle->property(kLastFrameOf).toULongLong() == client) return handle->property(kLastFrame).value<QMargins>();
        return QMargins();
    }
    const QRect& outer = frame->outer;
    const QMargins read = scaled(w, QMargins(onRoot.left() - outer.left(), onRoot.top() - outer.top(), outer.right() - onRoot.right(),
                                             outer.bottom() - onRoot.bottom()));
    handle->setProperty(kLastFrame, QVariant::fromValue(read));
    handle->setProperty(kLastFrameOf, qulonglong(client));
    return read;
}

std::optional<QMargins> announcedFrame(const QWidget* w)
{
    xcb_connection_t* c = connection();
    if (!c || !native(w)) return std::nullopt;
    const auto client = xcb_window_t(w->winId());
    if (const auto extents = frameExtents(c, client)) {
        // It answers again.
        unansweringManager() = XCB_WINDOW_NONE;
        return scaled(w, *extents);
    }
    // Asked once for each native window; the answer is a property of the
    // window, read by a later call: nothing here waits for the window
    // manager, which may be stopped or too busy to answer for seconds.
    QWindow* handle = w->windowHandle();
    if (handle->property(kAskedProperty).toULongLong() == client) return std::nullopt;
    handle->setProperty(kAskedProperty, qulonglong(client));
    const xcb_window_t root = rootOf(c);
    if (root == XCB_WINDOW_NONE) return std::nullopt;
    if (runningManager(c, root) == XCB_WINDOW_NONE || !offers(c, root, requestAtom)) return std::nullopt;
    if (qApp) UnmappedNotices::instance().asked(client);
    xcb_client_message_event_t request;
    std::memset(&request, 0, sizeof request);
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = client;
    request.type = requestAtom.of(c);
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(c);
    return std::nullopt;
}

bool watchAnnouncedFrame(const QWidget* w, QObject* context, std::function<void()> answered)
{
    xcb_connection_t* c = connection();
    if (!c || !native(w) || !qApp || !context || !answered) return false;
    const auto client = xcb_window_t(w->winId());
    const QWindow* handle = w->windowHandle();
    if (handle->property(kAskedProperty).toULongLong() != client && !frameExtents(c, client)) return false; // not asked
    const xcb_window_t root = rootOf(c);
    const xcb_window_t manager = root == XCB_WINDOW_NONE ? xcb_window_t(XCB_WINDOW_NONE) : runningManager(c, root);
    if (manager == XCB_WINDOW_NONE || unansweringManager() == manager) return false;
    auto* watch = new AnnouncementWatch(context, client, frameExtentsAtom.of(c), std::move(answered));
    // The answer may be there already, or have come before the watch.
    if (frameExtents(c, client)) watch->answer();
    return true;
}

void leftUnanswered(const QWidget* w)
{
    xcb_connection_t* c = connection();
    if (!c || !native(w)) return;
    const xcb_window_t root = rootOf(c);
    if (root != XCB_WINDOW_NONE) unansweringManager() = runningManager(c, root);
}

std::optional<bool> enlargedOnServer(const QWidget* w)
{
    xcb_connection_t* c = connection();
    if (!c || !native(w)) return std::nullopt;
    const xcb_atom_t state = stateAtom.of(c);
    if (state == XCB_ATOM_NONE) return std::nullopt;
    xcb_get_property_reply_t* p =
        xcb_get_property_reply(c, xcb_get_property(c, 0, xcb_window_t(w->winId()), state, XCB_ATOM_ATOM, 0, 64), nullptr);
    if (!p) return std::nullopt;
    bool vert = false, horz = false, full = false;
    if (p->type == XCB_ATOM_ATOM && p->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(p));
        const int n = xcb_get_property_value_length(p) / 4;
        for (int i = 0; i < n; ++i) {
            vert = vert || atoms[i] == maximisedVertAtom.of(c);
            horz = horz || atoms[i] == maximisedHorzAtom.of(c);
            full = full || atoms[i] == fullScreenAtom.of(c);
        }
    }
    free(p);
    return (vert && horz) || full;
}

bool placeUnmappedClient(const QWidget* w, const QPoint& client)
{
    xcb_connection_t* c = connection();
    if (!c || !native(w)) return false;
    const auto win = xcb_window_t(w->winId());
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, win), nullptr);
    const bool unmapped = a && a->map_state == XCB_MAP_STATE_UNMAPPED && !a->override_redirect;
    free(a);
    if (!unmapped) return false;
    // WM_NORMAL_HINTS: flags first, the window's gravity last (PWinGravity).
    constexpr uint32_t kWinGravityFlag = 1u << 9;
    xcb_get_property_reply_t* p =
        xcb_get_property_reply(c, xcb_get_property(c, 0, win, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18), nullptr);
    bool statik = false;
    if (p && p->format == 32 && xcb_get_property_value_length(p) >= 18 * 4) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(p));
        statik = (v[0] & kWinGravityFlag) && v[17] == XCB_GRAVITY_STATIC;
    }
    free(p);
    if (!statik) return false;
    const qreal ratio = w->devicePixelRatioF();
    const uint32_t values[] = {uint32_t(int32_t(qRound(client.x() * ratio))), uint32_t(int32_t(qRound(client.y() * ratio)))};
    xcb_configure_window(c, win, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(c);
    return true;
}

std::optional<bool> pointerButtonHeld()
{
    xcb_connection_t* c = connection();
    if (!c) return std::nullopt;
    const xcb_window_t root = rootOf(c);
    if (root == XCB_WINDOW_NONE) return std::nullopt;
    xcb_query_pointer_reply_t* p = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
    if (!p) return std::nullopt;
    const bool held = p->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3);
    free(p);
    return held;
}

} // namespace forms::x11
