#include "forms/Placement.h"

#include "forms/Screen.h"
#include "vb/Error.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace forms {
namespace {

// The frame around the client area, known once the window is on screen and
// framed (zero before).
QMargins ownFrame(const QWidget* w)
{
    const QRect frame = w->frameGeometry();
    const QRect client = w->geometry();
    if (!w->isWindow() || frame == client) return {};
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

// The frame a window will get: its own once the window manager has framed
// it; before that (a placement restored as the window is first shown) the
// frame of another framed window of the program, which the same window
// manager drew.
QMargins expectedFrame(const QWidget* w)
{
    if (const QMargins own = ownFrame(w); !own.isNull()) return own;
    // Windows and dialogs get the same decorations; tool windows and
    // pop-ups smaller ones or none.
    const auto decorated = [](const QWidget* x) {
        return x->windowType() == Qt::Window || x->windowType() == Qt::Dialog;
    };
    if (!w->isWindow() || !decorated(w)) return {};
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == w || !other->isVisible() || !decorated(other)) continue;
        if (const QMargins frame = ownFrame(other); !frame.isNull()) return frame;
    }
    return {};
}

// Watches a window whose frame was not known when it was placed: once the
// window manager has framed it, the whole frame, title bar included, is
// moved onto the screen (a window whose title bar lies above the screen
// cannot be moved or closed with the mouse); and while the window settles
// (its own resize handler may grow it to its minimum size, the window
// manager may place the frame a moment after making it known) a window past
// the screen's edge is moved back, its size kept. Gives up after a few
// seconds, and a second after the frame is known no longer acts on a move
// alone, so it does not undo where the user drags the window.
class FrameKeeper final : public QObject {
public:
    // shrink: the first fitting may make the window smaller (a placement
    // from a bigger screen, a design bigger than a small screen); else it
    // only moves it.
    FrameKeeper(QWidget* window, bool shrink) : QObject(window), window_(window), poll_(new QTimer(this)), shrink_(shrink)
    {
        setObjectName(QStringLiteral("forms_frameKeeper"));
        window->installEventFilter(this);
        // The window manager's reparenting need not move or resize the
        // window, so no event says that the frame is known: look for it.
        connect(poll_, &QTimer::timeout, this, [this] { check(); });
        poll_->start(50);
        // A busy desktop may frame the window late: wait for the frame up
        // to half a minute, not for ever if it never comes.
        QTimer::singleShot(30000, this, [this] { deleteLater(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (watched == window_
            && (type == QEvent::Resize || (!framed_ && (type == QEvent::Move || type == QEvent::Show)))) {
            // Act after the event: Qt learns the frame from the same
            // notification that moves the window.
            QTimer::singleShot(0, this, [this] { check(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void check()
    {
        if (!window_->isVisible() || WindowState(window_) != vbNormal) return;
        const QMargins frame = ownFrame(window_);
        if (frame.isNull()) return;
        const QRect client = window_->geometry();
        // The first time the whole frame is fitted; afterwards only moved,
        // so a window whose minimum size exceeds the screen does not
        // shrink and grow again in turn.
        const QRect kept = keptOnScreen(client, frame, shrink_ && !framed_);
        if (!framed_) {
            // The window manager may still place the frame after it made it
            // known: the poll goes on a little while, moving only, and then
            // the keeper ends so later moves and resizes are the user's own.
            framed_ = true;
            QTimer::singleShot(2000, this, [this] { deleteLater(); });
        }
        if (kept != client) window_->setGeometry(kept);
    }

    QWidget* window_;
    QTimer* poll_;
    bool shrink_;
    bool framed_ = false;
};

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

QRect keptOnScreen(const QRect& client, const QMargins& frame, bool shrink)
{
    const auto screens = QGuiApplication::screens();
    if (screens.isEmpty()) return client;
    const QRect outer = client.marginsAdded(frame);
    QScreen* target = nullptr;
    qint64 best = 0;
    for (QScreen* s : screens) {
        const QRect seen = s->availableGeometry().intersected(outer);
        const qint64 area = seen.isEmpty() ? 0 : qint64(seen.width()) * seen.height();
        if (area > best) {
            best = area;
            target = s;
        }
    }
    if (!target) target = QGuiApplication::primaryScreen();
    if (!target) return client;
    const QRect avail = target->availableGeometry().marginsRemoved(frame);
    const int w = shrink ? std::clamp(client.width(), 1, std::max(1, avail.width())) : client.width();
    const int h = shrink ? std::clamp(client.height(), 1, std::max(1, avail.height())) : client.height();
    const int x = std::clamp(client.x(), avail.left(), std::max(avail.left(), avail.left() + avail.width() - w));
    const int y = std::clamp(client.y(), avail.top(), std::max(avail.top(), avail.top() + avail.height() - h));
    return QRect(x, y, w, h);
}

void keepFrameOnScreen(QWidget* window)
{
    if (!window || !window->isWindow() || (window->windowType() != Qt::Window && window->windowType() != Qt::Dialog)) return;
    if (window->findChild<QObject*>(QStringLiteral("forms_frameKeeper"), Qt::FindDirectChildrenOnly)) return;
    // A window framed already (shown again, or on a platform that frames at
    // once) stays where it is and as it is.
    if (!ownFrame(window).isNull()) return;
    new FrameKeeper(window, true); // owned by the window, ends itself
}

QSize roomOnScreen(const QWidget* window)
{
    const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    const QMargins frame = window ? expectedFrame(window) : QMargins();
    return screen->availableGeometry().marginsRemoved(frame).size();
}

void setWindowPlacement(QWidget* window, const WindowPlacement& placement)
{
    if (!window) vb::raise(vb::err::ObjectVariableNotSet);
    setWindowState(window, placement.state);
    if (WindowState(window) != vbNormal) return;
    const QSize size(placement.width > 0 ? twipsToPixelsX(placement.width) : window->width(),
                     placement.height > 0 ? twipsToPixelsY(placement.height) : window->height());
    QRect r(QPoint(twipsToPixelsX(placement.left), twipsToPixelsY(placement.top)),
            size.expandedTo(window->minimumSize()).boundedTo(window->maximumSize()));
    if (!window->isWindow()) {
        window->setGeometry(r);
        return;
    }
    const bool framed = !ownFrame(window).isNull();
    window->setGeometry(keptOnScreen(r, expectedFrame(window)));
    if (!framed) new FrameKeeper(window, true); // owned by the window, ends itself

}

} // namespace forms
