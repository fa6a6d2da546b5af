#include "forms/Placement.h"

#include "forms/LastingSlot.h"
#include "forms/Screen.h"
#include "forms/X11Frames.h"
#include "vb/Error.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace forms {
namespace {

// The window system's own answers.
class WindowSystemFrames final : public FrameSource {
public:
    Framing framing(const QWidget* w) const override
    {
        if (!w || !w->isWindow()) return Framing::Never;
        // Windows, dialogs and tool windows (a small title bar) get a frame;
        // pop-ups, tool tips and windows that ask for none get none.
        const Qt::WindowType type = w->windowType();
        if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) return Framing::Never;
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
        // Under X11 the frame as the X server has it now: Qt keeps its
        // reading until the next configure notice, and a reading taken
        // before the window manager reparented the window stayed empty for
        // good where no notice followed (twm on a busy machine): the keeper
        // then took the window for one without a window manager.
        if (const auto margins = x11::frameOnServer(w)) return *margins;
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

    QMargins announced(const QWidget* w) const override
    {
        if (framing(w) != Framing::Later) return {};
        return x11::announcedFrame(w).value_or(QMargins());
    }

    bool watchAnnounced(const QWidget* w, QObject* context, std::function<void()> answered) const override
    {
        return framing(w) == Framing::Later && x11::watchAnnouncedFrame(w, context, std::move(answered));
    }

    void unanswered(const QWidget* w) const override
    {
        if (framing(w) == Framing::Later) x11::leftUnanswered(w);
    }

    bool buttonHeld() const override { return x11::pointerButtonHeld().value_or(false); }

    bool enlarged(const QWidget* w) const override
    {
        if (framing(w) != Framing::Later) return false;
        return x11::enlargedOnServer(w).value_or(false);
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

// The last frame the window manager drew around a window of the program:
// what a window is placed by before it is framed when no window of the
// program is framed then (the splash hidden before the main window is shown,
// a window manager too busy to announce the frame). Fitted to the screen
// without a frame, the main window is the size of the screen at its corner,
// which metacity takes for a full-screen window.
QMargins& lastDrawnFrame()
{
    static QMargins frame;
    return frame;
}

// What decides the frame a window manager draws around a window: its type
// and decorations, whether it can be resized (openbox draws no resize
// handle around a window of a fixed size) and whether it is modal.
struct WindowKind {
    Qt::WindowFlags flags;
    bool fixedSize = false;
    Qt::WindowModality modality = Qt::NonModal;
    bool operator==(const WindowKind&) const = default;
};

WindowKind kindOf(const QWidget* w)
{
    return {w->windowFlags(), w->minimumSize() == w->maximumSize(), w->windowModality()};
}

// The frame the window manager drew or announced last around a window of
// each kind: what a new window of that kind will get, known without asking
// the window manager again (a dialog made anew each time it opens).
std::vector<std::pair<WindowKind, QMargins>>& kindFrames()
{
    static std::vector<std::pair<WindowKind, QMargins>> frames;
    return frames;
}

// Windows never shown, one of each kind asked ahead (askFrameAhead), that
// the window manager announces its frames for.
std::vector<std::pair<WindowKind, QWidget*>>& kindProbes()
{
    return lastingSlot<std::vector<std::pair<WindowKind, QWidget*>>>();
}

void noteFrameOfKind(const QWidget* w, const QMargins& frame);

std::optional<QMargins> frameOfKind(const QWidget* w)
{
    const WindowKind kind = kindOf(w);
    for (const auto& [k, frame] : kindFrames())
        if (k == kind) return frame;
    for (const auto& [asked, probe] : kindProbes()) {
        if (kindOf(probe) != kind) continue;
        FrameView announced;
        announced.frame = frames().announced(probe);
        if (!announced.framed()) continue;
        noteFrameOfKind(w, announced.frame);
        return announced.frame;
    }
    return std::nullopt;
}

void noteFrameOfKind(const QWidget* w, const QMargins& frame)
{
    const WindowKind kind = kindOf(w);
    for (auto& [k, f] : kindFrames())
        if (k == kind) {
            f = frame;
            return;
        }
    kindFrames().emplace_back(kind, frame);
}

// A frame the window manager drew around a window of the program as a
// normal window (not maximised or full-screen, whose frames differ): the
// last one drawn, and the one of its kind.
void noteDrawnFrame(const QWidget* w, const QMargins& frame)
{
    if (frames().framing(w) != Framing::Later) return;
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    lastDrawnFrame() = frame;
    noteFrameOfKind(w, frame);
}

// The window's frame once it is known; null before, and while a reading
// does not fit (a margin below zero: the frame read before the window
// manager followed a change of the window's size).
QMargins knownFrame(const QWidget* w)
{
    FrameView v;
    v.frame = frames().frame(w);
    if (!v.framed()) return {};
    noteDrawnFrame(w, v.frame);
    return v.frame;
}

} // namespace

// The frame a window will get: its own once the window manager has framed
// it; before that (a placement restored as the window is first shown) the
// one the window manager announced for it, else the one it drew or
// announced around a window of the same kind, else the frame of another
// framed window of the program, which the same window manager drew, else the
// last frame it drew around one. Nothing here waits for the window
// manager: a window placed by a frame it does not get is put right by the
// keeper once it is framed.
QMargins expectedFrame(const QWidget* w)
{
    if (const QMargins own = knownFrame(w); !own.isNull()) return own;
    if (frames().framing(w) == Framing::Never) return {};
    FrameView announced;
    announced.frame = frames().announced(w);
    if (announced.framed()) {
        noteFrameOfKind(w, announced.frame);
        return announced.frame;
    }
    if (const auto ofKind = frameOfKind(w)) return *ofKind;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == w || !other->isVisible() || frames().framing(other) == Framing::Never) continue;
        // (Not the frame of a maximised or full-screen window: xfwm4 draws
        // no side borders around one.)
        if (other->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) continue;
        if (const QMargins frame = knownFrame(other); !frame.isNull()) return frame;
    }
    return lastDrawnFrame();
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
        rememberNormal();
    }

    void shown()
    {
        // Shown for the program, not on the screen yet (centreBeforeShown):
        // nothing for the window manager to place until it is.
        if (window_->testAttribute(Qt::WA_DontShowOnScreen)) return;
        // A window manager that let go of the hidden window may have put it
        // elsewhere: metacity puts the client where its frame's corner was,
        // a title bar higher, so a window shown again walked up at every
        // showing.
        const bool again = rules_.wasHidden();
        act(rules_.showing(window_->geometry()), false);
        fitBeforeFramed();
        // Qt may not have heard yet where the window manager put the window
        // as it let go of it, and would map it there: the place Qt shows it
        // at is told to the X server itself before the window is mapped.
        if (again && frames().framing(window_) == Framing::Later) x11::placeUnmappedClient(window_, window_->geometry().topLeft());
        last_ = view();
        // A window the program put somewhere (or one shown again, which Qt
        // shows where it was) is held to that place; one it left to the
        // window manager is placed by the window manager.
        act(rules_.shown(keeperNow(), frames().framing(window_), last_, window_->testAttribute(Qt::WA_Moved)));
        // Held at the size it is shown at: a resize handler that grows the
        // window to its least size as it is shown does so after the keeper
        // saw the resize, with no event of its own (the report viewer,
        // placed at its designed size and grown as it was shown, was asked
        // back to the smaller size once framed and grew again).
        rules_.programResized(window_->size());
    }

    // The program's placement (fitted already with the frame expected).
    void place(const QRect& client)
    {
        apply(client);
        act(rules_.placed(keeperNow(), frames().framing(window_), last_));
    }

    // The program put the frame's outer corner somewhere before the frame
    // was known: client is placed with the frame expected.
    void placeFrame(const QRect& client, const QMargins& expected, bool centred = false)
    {
        apply(client);
        act(rules_.placedFrame(keeperNow(), frames().framing(window_), last_, expected, centred));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_) return false;
        switch (event->type()) {
        case QEvent::Show:
            shown();
            break;
        case QEvent::WindowStateChange:
            if (event->spontaneous()) enlargedByWindowSystem(static_cast<const QWindowStateChangeEvent*>(event)->oldState());
            break;
        case QEvent::Hide:
            act(rules_.hidden(window_->geometry(), knownFrame(window_)));
            break;
        case QEvent::Move:
        case QEvent::Resize:
            rememberNormal();
            if (!window_->isVisible() && rules_.wasHidden()) {
                // Hidden: the window system's changes are the window
                // manager letting go of it; the program's are where it wants
                // the window when it shows it again.
                if (event->spontaneous() || !applying_) rules_.changedWhileHidden(window_->geometry(), event->spontaneous());
                break;
            }
            if (applying_) break;
            if (event->spontaneous()) {
                // From the window system: the window manager, or the user
                // through it. A move and a resize of one change come as two
                // events: they are answered together, once Qt has also
                // taken the frame from the same notification. A change
                // while the user holds a mouse button down is the user
                // dragging or resizing the window by its frame, however
                // small, and never the window manager's answer.
                if (!configurePending_) {
                    configurePending_ = true;
                    QTimer::singleShot(0, this, [this] {
                        configurePending_ = false;
                        if (frames().buttonHeld()) rules_.pressed();
                        const FrameView before = last_;
                        last_ = view();
                        // The notice of where the window manager let go of
                        // the window, come after it was shown again: no
                        // answer to where it is being put now.
                        if (rules_.letGoNotice(last_.client)) return;
                        act(rules_.configured(keeperNow(), before, last_));
                    });
                }
            } else if (event->type() == QEvent::Resize) {
                // The program itself: growing it (its resize handler keeping
                // its minimum size) or making it smaller.
                const auto* e = static_cast<const QResizeEvent*>(event);
                const FrameView v = view();
                // The size the program gave the widget, not the one the
                // native window has until it follows.
                rules_.programResized(window_->size());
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

    // The client area the window returns to from maximised or full-screen.
    std::optional<QRect> normalGeometry() const { return rules_.normalToReturnTo(window_->size()); }

    // The program restores a maximised window: the client area it returns to.
    void setNormal(const QRect& client) { rules_.normalGiven(client); }

private:
    // A normal window the window system maximises or makes full-screen: where
    // the rules take that for the window manager's own reading of a window
    // fitted to the screen, it is given back its normal state, and the
    // window manager its normal place.
    void enlargedByWindowSystem(Qt::WindowStates before)
    {
        const Qt::WindowStates enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;
        if (!(window_->windowState() & enlarged) || (before & (enlarged | Qt::WindowMinimized))) return;
        if (!rules_.enlargedWhilePlacing()) return;
        QTimer::singleShot(0, this, [this, before] {
            if (!(window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) || !rules_.placing()) return;
            window_->setWindowState(before);
        });
    }

    void rememberNormal()
    {
        if (window_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
        const QRect now = window_->geometry();
        const QRect outer = now.marginsAdded(expectedFrame(window_));
        const QRect area = availableAreaFor(outer);
        // (Within the pixel a window fitted to the screen is mapped short of
        // it.)
        rules_.normalSeen(now, !area.isEmpty() && outer.width() + 1 >= area.width() && outer.height() + 1 >= area.height());
    }

    // Before the window manager maps a window being shown, its whole frame
    // goes onto the screen by the frame it will get.
    void fitBeforeFramed()
    {
        if (frames().framing(window_) != Framing::Later || !knownFrame(window_).isNull()) return;
        if (window_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
        FrameView v;
        v.client = window_->geometry();
        v.frame = expectedFrame(window_);
        v.area = availableAreaFor(v.client.marginsAdded(v.frame));
        act(FrameKeeping::beforeMapped(v, window_->testAttribute(Qt::WA_Moved)), false);
    }

    FrameView view() const
    {
        FrameView v;
        v.client = window_->geometry();
        // The window's own size where it differs from the widget's: a window
        // manager that maps the window at the size it read before the
        // program's resize (openbox, busy) is not reported to the widget
        // when Qt heard of that size last, so the widget keeps the size it
        // asked for.
        if (const QWindow* handle = window_->windowHandle(); handle && handle->handle() && window_->isVisible())
            v.client.setSize(handle->geometry().size());
        // The frame of a window the window manager shows maximised (xfwm4
        // draws no side borders then) is not the one to place it by: not
        // known until it is a normal window again.
        if (!frames().enlarged(window_)) v.frame = frames().frame(window_);
        if (v.framed()) noteDrawnFrame(window_, v.frame);
        v.area = availableAreaFor(v.client.marginsAdded(v.framed() ? v.frame : QMargins()));
        v.exposed = frames().exposed(window_);
        return v;
    }

    // Carries out a decision of the rules (rearm: then waits for the next
    // one as the rules want).
    void act(const FrameKeeping::Decision& d, bool rearm = true)
    {
        const bool normal = !(window_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
        if ((d.act == FrameKeeping::Act::Fit || d.act == FrameKeeping::Act::Move) && normal) apply(d.target);
        if (rearm) arm();
    }


    void apply(const QRect& client)
    {
        struct Applying {
            bool& flag;
            explicit Applying(bool& f) : flag(f) { flag = true; }
            ~Applying() { flag = false; }
        } applying(applying_);
        QWindow* handle = window_->windowHandle();
        if (handle && !handle->handle()) handle = nullptr;
        window_->setGeometry(client);
        // The widget asks only for what differs from its own rectangle (a
        // move alone, or nothing): where the window holds another size (see
        // view), the widget's rectangle is asked for through the window.
        // (A hidden window takes the widget's rectangle as it is shown.)
        if (handle && window_->isVisible() && handle->geometry() != window_->geometry()) handle->setGeometry(window_->geometry());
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

const QString kOnScreenLaterName = QStringLiteral("forms_onScreenWhenFrameKnown");

// The window asked ahead of the window's kind, where there is one.
const QWidget* probeOfKind(const QWidget* window)
{
    const WindowKind kind = kindOf(window);
    for (const auto& [asked, probe] : kindProbes())
        if (kindOf(probe) == kind) return probe;
    return nullptr;
}

// A window shown for the program before the window manager answered what
// frame it draws around a window of its kind: kept off the screen until the
// answer comes, then put on it, centred again by that frame where the
// program has not placed it since. A child of the window, gone once the
// window is on the screen.
class OnScreenWhenFrameKnown final : public QObject {
public:
    // Long enough for a window manager held up for seconds: one that does
    // not answer cannot map the window either (it redirects every map), so
    // the window would not be seen sooner.
    static constexpr int kAnswerMs = 10000;

    OnScreenWhenFrameKnown(QWidget* window, const QWidget* owner)
        : QObject(window), window_(window), owner_(owner), bound_(new QTimer(this))
    {
        setObjectName(kOnScreenLaterName);
        bound_->setObjectName(QStringLiteral("forms_frameAnswerBound"));
        bound_->setSingleShot(true);
        connect(bound_, &QTimer::timeout, this, [this] { putOnScreen(false); });
    }

    // Watches for the answer for the window's kind as it is now; false where
    // none can come.
    bool watch()
    {
        probe_ = probeOfKind(window_);
        return probe_ && frames().watchAnnounced(probe_, this, [this] { answered(); });
    }

    // Kept off the screen from now on; centred at the place it has now.
    void start()
    {
        centredAt_ = window_->geometry();
        window_->setAttribute(Qt::WA_DontShowOnScreen);
        bound_->start(kAnswerMs);
    }

    bool putting() const { return putting_; }

private:
    void answered()
    {
        // Shown modally since, the window is of another kind: the answer for
        // that one is the one it is placed by.
        if (!frameOfKind(window_) && probeOfKind(window_) != probe_ && watch()) return;
        putOnScreen(true);
    }

    void putOnScreen(bool answered)
    {
        if (done_) return;
        done_ = true;
        bound_->stop();
        if (!answered && probe_) frames().unanswered(probe_);
        window_->setAttribute(Qt::WA_DontShowOnScreen, false);
        if (window_->geometry() == centredAt_) centreWindowFrame(window_, owner_);
        // Qt shows the window it already counts as shown through its native
        // window: the widget gets a second show event, as it goes onto the
        // screen.
        if (window_->isVisible() && window_->windowHandle()) {
            putting_ = true;
            window_->windowHandle()->setVisible(true);
            putting_ = false;
        }
        setObjectName(QString()); // (a window shown anew is kept back afresh)
        deleteLater();
    }

    QWidget* window_;
    QPointer<const QWidget> owner_;
    QRect centredAt_;
    QTimer* bound_;
    const QWidget* probe_ = nullptr;
    bool done_ = false;
    bool putting_ = false;
};

OnScreenWhenFrameKnown* onScreenLaterOf(const QWidget* window)
{
    return window ? window->findChild<OnScreenWhenFrameKnown*>(kOnScreenLaterName, Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

WindowPlacement windowPlacement(const QWidget* window)
{
    if (!window) vb::raise(vb::err::ObjectVariableNotSet);
    WindowPlacement p;
    p.state = WindowState(window);
    if (p.state == vbMinimized) return p;
    QRect r = window->geometry();
    if (p.state == vbMaximized) {
        const auto* keeper = window->findChild<const FrameKeeper*>(kKeeperName, Qt::FindDirectChildrenOnly);
        const auto normal = keeper ? keeper->normalGeometry() : std::nullopt;
        r = normal ? *normal : window->normalGeometry();
    }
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
    // Fitted, a window stays a pixel short of the area's right and bottom
    // edges: window managers take a window whose frame fills the width or
    // the height for one to maximise that way (xfwm4, as it maps it) or, the
    // size of the screen, for a full-screen one (metacity).
    const QRect room = shrink && avail.width() > 1 && avail.height() > 1 ? avail.adjusted(0, 0, -1, -1) : avail;
    const int w = shrink ? std::clamp(client.width(), 1, std::max(1, room.width())) : client.width();
    const int h = shrink ? std::clamp(client.height(), 1, std::max(1, room.height())) : client.height();
    const int x = std::clamp(client.x(), room.left(), std::max(room.left(), room.left() + room.width() - w));
    const int y = std::clamp(client.y(), room.top(), std::max(room.top(), room.top() + room.height() - h));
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
    // A window given its placement before it is first shown is fitted by
    // the frame the window manager announces for its native window.
    if (window->isWindow() && !window->windowHandle() && frames().framing(window) == Framing::Later) (void)window->winId();
    if (placement.state == vbMaximized && placement.width > 0 && placement.height > 0 && window->isWindow()
        && WindowState(window) != vbMaximized) {
        // The client area it returns to when the user un-maximises it: set
        // before it is maximised, so that the window manager keeps it as the
        // size to return to, not the size the window had before.
        const QSize size = QSize(twipsToPixelsX(placement.width), twipsToPixelsY(placement.height))
                               .expandedTo(window->minimumSize())
                               .boundedTo(window->maximumSize());
        const QRect normal = keptOnScreen(QRect(QPoint(twipsToPixelsX(placement.left), twipsToPixelsY(placement.top)), size),
                                          expectedFrame(window));
        if (WindowState(window) == vbMinimized) setWindowState(window, vbNormal);
        if (frames().framing(window) != Framing::Never) keeperOf(window)->setNormal(normal);
        window->setGeometry(normal);
    }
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

void centreWindowFrame(QWidget* window, const QWidget* owner)
{
    if (!window) vb::raise(vb::err::ObjectVariableNotSet);
    if (!window->isWindow()) return;
    const QMargins frame = expectedFrame(window);
    if (!owner && window->parentWidget()) owner = window->parentWidget();
    if (owner) owner = owner->window();
    QRect over;
    if (owner && owner->isVisible() && !(owner->windowState() & Qt::WindowMinimized))
        over = owner->geometry().marginsAdded(expectedFrame(owner));
    const QRect area = over.isEmpty() ? availableArea(window) : availableAreaFor(over);
    if (over.isEmpty()) over = area;
    if (over.isEmpty()) return;
    const QSize outer = window->size().grownBy(frame);
    const QPoint corner(over.left() + (over.width() - outer.width()) / 2, over.top() + (over.height() - outer.height()) / 2);
    const QRect client = fitFrame(QRect(corner + QPoint(frame.left(), frame.top()), window->size()), frame, area, false);
    // Not framed yet: centred by the frame it will likely get, and moved by
    // what its real frame differs from that once the window manager has
    // framed it (a window manager too busy to announce its frame in time).
    if (frames().framing(window) == Framing::Later && knownFrame(window).isNull())
        keeperOf(window)->placeFrame(client, frame, true);
    else
        window->setGeometry(client);
}

void centreBeforeShown(QWidget* window, const QWidget* owner)
{
    if (!window) vb::raise(vb::err::ObjectVariableNotSet);
    // Whether the window must wait off the screen for the answer is known
    // before it is centred: an answer that comes while it is centred by a
    // guess would otherwise let it go onto the screen at that guess.
    OnScreenWhenFrameKnown* later = onScreenLaterOf(window);
    if (!later && window->isWindow() && !window->isVisible() && frames().framing(window) == Framing::Later
        && knownFrame(window).isNull() && !frameOfKind(window)) {
        later = new OnScreenWhenFrameKnown(window, owner);
        if (!later->watch()) {
            delete later;
            later = nullptr;
        }
    }
    centreWindowFrame(window, owner);
    if (later && !window->isVisible()) later->start();
}

bool puttingOnScreen(const QWidget* window)
{
    const OnScreenWhenFrameKnown* later = onScreenLaterOf(window);
    return later && later->putting();
}

void askFrameAhead(Qt::WindowFlags flags, bool fixedSize, Qt::WindowModality modality)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    const WindowKind asked{flags, fixedSize, modality};
    QWidget* probe = nullptr;
    for (const auto& [kind, p] : kindProbes())
        if (kind == asked) probe = p;
    if (!probe) {
        // Never shown and never destroyed: a window of its own that only
        // carries the question (a window of the program would be asked as it
        // is made, too late to have the answer when it is shown).
        probe = new QWidget(nullptr, flags);
        if (fixedSize) probe->setFixedSize(100, 100);
        probe->setWindowModality(modality);
        kindProbes().emplace_back(asked, probe);
    }
    if (frames().framing(probe) != Framing::Later) return;
    probe->winId();
    (void)frames().announced(probe);
}

std::shared_ptr<FrameSource> setFrameSource(std::shared_ptr<FrameSource> source)
{
    // Frames read from another window system say nothing of this one's.
    lastDrawnFrame() = QMargins();
    kindFrames().clear();
    return std::exchange(installedFrameSource(), std::move(source));
}

KeeperClock setKeeperClock(KeeperClock clock)
{
    return std::exchange(installedClock(), std::move(clock));
}

} // namespace forms
