#include "forms/InputBlocker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace forms {

namespace {

int depth = 0;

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

class Filter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (isUserInput(event->type())) return true;
        // The title bar's close of a window the user clicks meanwhile.
        if (event->type() == QEvent::Close && event->spontaneous() && qobject_cast<QWidget*>(watched)) {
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

InputBlocker::InputBlocker()
{
    if (depth++ == 0 && QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(filter());
}

InputBlocker::~InputBlocker()
{
    if (--depth == 0 && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(filter());
}

bool InputBlocker::active() { return depth > 0; }

} // namespace forms
