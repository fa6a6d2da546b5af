#include "forms/InputBlocker.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace forms {

namespace {

// One clock for the blockers' beginnings and the modal windows' showings,
// so that "shown after the innermost blocker began" is a comparison.
uint64_t ticks = 0;
// When each living blocker began.
std::vector<uint64_t> blockers;

// The modal windows shown while blocked, with the time of their showing.
struct ShownModal {
    QPointer<QWidget> window;
    uint64_t shownAt = 0;
};
std::vector<ShownModal> shownModals;

uint64_t innermostBlocker() { return blockers.empty() ? 0 : *std::max_element(blockers.begin(), blockers.end()); }

bool isUserInput(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::DragEnter:
    case QEvent::DragMove:
        return true;
    default:
        return false;
    }
}

// The widget an event for the object goes to: the object itself, the
// window a native window shows, the widget an action or shortcut sits on.
QWidget* widgetOf(QObject* object)
{
    for (QObject* o = object; o; o = o->parent()) {
        if (auto* w = qobject_cast<QWidget*>(o)) return w;
        if (auto* window = qobject_cast<QWindow*>(o)) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->windowHandle() == window) return top;
        } else if (auto* action = qobject_cast<QAction*>(o)) {
            for (QObject* on : action->associatedObjects())
                if (auto* w = qobject_cast<QWidget*>(on)) return w;
        }
    }
    return nullptr;
}

// Whether the widget's window is a modal window shown since the innermost
// blocker began, or belongs to one: a pop-up list or menu of one of its
// controls, a dialog opened over it.
bool inAnswerableWindow(const QWidget* widget)
{
    const uint64_t since = innermostBlocker();
    for (const QWidget* window = widget ? widget->window() : nullptr; window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        for (const ShownModal& shown : shownModals)
            if (shown.window == window && shown.shownAt > since) return true;
    }
    return false;
}

void noteShowing(QObject* watched, QEvent::Type type)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !w->isWindow()) return;
    std::erase_if(shownModals, [w](const ShownModal& s) { return !s.window || s.window == w; });
    if (type == QEvent::Show && w->isModal()) shownModals.push_back({w, ++ticks});
}

class Filter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Hide) noteShowing(watched, type);
        if (isUserInput(type)) return !InputBlocker::takesInput(watched);
        // The title bar's close of a window the user clicks meanwhile.
        if (type == QEvent::Close && event->spontaneous() && qobject_cast<QWidget*>(watched)
            && !InputBlocker::takesInput(watched)) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

Filter* filter()
{
    static Filter f;
    return &f;
}

} // namespace

InputBlocker::InputBlocker() : began_(++ticks)
{
    if (blockers.empty() && QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(filter());
    blockers.push_back(began_);
}

InputBlocker::~InputBlocker()
{
    // Blockers may end in any order (the progress window's ends as it is
    // hidden): each takes its own beginning away.
    if (const auto it = std::find(blockers.begin(), blockers.end(), began_); it != blockers.end()) blockers.erase(it);
    if (!blockers.empty()) return;
    shownModals.clear();
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(filter());
}

bool InputBlocker::active() { return !blockers.empty(); }

bool InputBlocker::takesInput(QObject* target)
{
    return blockers.empty() || inAnswerableWindow(widgetOf(target));
}

} // namespace forms
