#include "forms/ControlEvents.h"

#include "forms/Events.h"
#include "forms/Form.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace forms {

namespace {

// Whether the focus has gone into a window of the control's own (the list
// of a combo box, which is a popup window inside it): using that list is no
// leaving of the box, and coming back from it no entering. The box then
// reads its text as changed when it is really left, so a width chosen from
// the list is taken as a typed one is.
bool focusInOwnWindow(const QWidget* control)
{
    const QWidget* now = QApplication::focusWidget();
    if (!now || now->window() == control->window()) return false;
    for (const QWidget* w = now; w; w = w->parentWidget())
        if (w == control) return true;
    return false;
}

class ControlEventFilter final : public QObject {
public:
    enum Kind { GotFocus, LostFocus, KeyPress, KeyDown };
    static constexpr const char* kName = "forms_ControlEventFilter";
    ControlEventFilter(QWidget* control, Kind kind, QString where)
        : QObject(control), kind_(kind), where_(std::move(where))
    {
        setObjectName(QLatin1String(kName));
        focused_ = control->hasFocus();
        control->installEventFilter(this);
    }
    std::function<void()> focus;
    std::function<void(int&)> keyPress;
    std::function<void(int&, int)> keyDown;

    bool isLostFocus() const { return kind_ == LostFocus; }
    bool isGotFocus() const { return kind_ == GotFocus; }
    void runFocus() { runGuarded(where_, focus); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        // A drop-down list opening keeps the focus where it is, also when
        // the list takes the focus itself; so does another window taking it
        // for a while (it comes back to the same control), but a window's
        // first activation gives it.
        case QEvent::FocusIn:
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason || focused_) break;
            focused_ = true;
            if (kind_ == GotFocus) runGuarded(where_, focus);
            break;
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || !focused_) break;
            if (focusInOwnWindow(static_cast<QWidget*>(watched))) break;
            focused_ = false;
            if (kind_ == LostFocus) runGuarded(where_, focus);
            break;
        }
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            if (kind_ == KeyPress) {
                const int ascii = vbAsciiOf(k);
                if (ascii == 0) break;
                int answer = ascii;
                runGuarded(where_, [&] { keyPress(answer); });
                if (answer == 0) return true;
            } else if (kind_ == KeyDown) {
                int code = vbKeyCodeOf(k->key());
                if (code == 0) break;
                runGuarded(where_, [&] { keyDown(code, vbShiftOf(k->modifiers())); });
                if (code == 0) return true;
            }
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Kind kind_;
    QString where_;
    bool focused_ = false;
};

} // namespace

int16_t vbShiftOf(Qt::KeyboardModifiers m)
{
    int16_t s = 0;
    if (m & Qt::ShiftModifier) s |= vbShiftMask;
    if (m & Qt::ControlModifier) s |= vbCtrlMask;
    if (m & Qt::AltModifier) s |= vbAltMask;
    return s;
}

int16_t vbButtonsOf(Qt::MouseButtons b)
{
    int16_t out = 0;
    if (b & Qt::LeftButton) out |= vbLeftButton;
    if (b & Qt::RightButton) out |= vbRightButton;
    if (b & Qt::MiddleButton) out |= vbMiddleButton;
    return out;
}

int16_t vbAsciiOf(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    default: break;
    }
    const QString t = e->text();
    if (t.isEmpty() || t.at(0).unicode() > 0x7FFF) return 0;
    return static_cast<int16_t>(t.at(0).unicode());
}

namespace {

void runFocusHandlers(QWidget* control, bool gotFocus)
{
    if (!control) return;
    QWidget* owner = control->parentWidget();
    if (owner && (qobject_cast<QComboBox*>(owner) || qobject_cast<QAbstractSpinBox*>(owner))) control = owner;
    // (Only the control's event filters carry that name.)
    const auto filters = control->findChildren<QObject*>(QLatin1String(ControlEventFilter::kName), Qt::FindDirectChildrenOnly);
    for (QObject* o : filters) {
        auto* f = static_cast<ControlEventFilter*>(o);
        if (gotFocus ? f->isGotFocus() : f->isLostFocus()) f->runFocus();
    }
}

} // namespace

void runLostFocus(QWidget* control) { runFocusHandlers(control, false); }

void runGotFocus(QWidget* control) { runFocusHandlers(control, true); }

void stopControlEvents(QWidget* container)
{
    const auto filters = container->findChildren<QObject*>(QLatin1String(ControlEventFilter::kName));
    for (QObject* f : filters) delete f;
}

namespace {

template <class Handler>
QObject* installFilter(QWidget* control, ControlEventFilter::Kind kind, const QString& where,
                       Handler ControlEventFilter::*slot, Handler handler)
{
    auto* f = new ControlEventFilter(control, kind, where);
    f->*slot = std::move(handler);
    return f;
}

} // namespace

QObject* onGotFocus(QWidget* control, const QString& where, std::function<void()> handler)
{
    return installFilter(control, ControlEventFilter::GotFocus, where, &ControlEventFilter::focus, std::move(handler));
}

QObject* onLostFocus(QWidget* control, const QString& where, std::function<void()> handler)
{
    return installFilter(control, ControlEventFilter::LostFocus, where, &ControlEventFilter::focus, std::move(handler));
}

QObject* onKeyPress(QWidget* control, const QString& where, std::function<void(int&)> handler)
{
    return installFilter(control, ControlEventFilter::KeyPress, where, &ControlEventFilter::keyPress, std::move(handler));
}

QObject* onKeyDown(QWidget* control, const QString& where, std::function<void(int&, int)> handler)
{
    return installFilter(control, ControlEventFilter::KeyDown, where, &ControlEventFilter::keyDown, std::move(handler));
}

} // namespace forms
