#include "forms/Placement.h"

#include "forms/Screen.h"
#include "vb/Error.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace forms {
namespace {

// The frame around the client area, known once the window is on screen and
// framed (zero before).
QMargins frameMargins(const QWidget* w)
{
    const QRect frame = w->frameGeometry();
    const QRect client = w->geometry();
    if (!w->isWindow() || frame == client) return {};
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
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

QRect keptOnScreen(const QRect& client, const QMargins& frame)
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
    const int w = std::clamp(client.width(), 1, std::max(1, avail.width()));
    const int h = std::clamp(client.height(), 1, std::max(1, avail.height()));
    const int x = std::clamp(client.x(), avail.left(), std::max(avail.left(), avail.left() + avail.width() - w));
    const int y = std::clamp(client.y(), avail.top(), std::max(avail.top(), avail.top() + avail.height() - h));
    return QRect(x, y, w, h);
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
    if (window->isWindow()) r = keptOnScreen(r, frameMargins(window));
    window->setGeometry(r);
}

} // namespace forms
