#include "forms/Form.h"

#include "forms/LastingSlot.h"

#include "forms/Application.h"
#include "forms/ControlEvents.h"
#include "forms/Events.h"
#include "forms/ListSearch.h"
#include "forms/Placement.h"
#include "forms/Screen.h"
#include "forms/Timer.h"
#include "vb/Error.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace forms {

namespace {

// "Form already displayed; can't show modally"
constexpr int32_t errAlreadyDisplayed = 400;

FormHook& loadHook()
{
    static FormHook hook;
    return hook;
}

std::shared_ptr<PlacementStore>& placementStore()
{
    static std::shared_ptr<PlacementStore> store;
    return store;
}

QPointer<QWidget>& mainWindowRef()
{
    static QPointer<QWidget> window;
    return window;
}

// The forms in a modal display, innermost last.
std::vector<QPointer<Form>>& modalForms()
{
    static std::vector<QPointer<Form>> forms;
    return forms;
}

// The form that was activated last (its Activate ran).
QPointer<Form>& lastActive()
{
    static QPointer<Form> form;
    return form;
}

Qt::WindowFlags flagsOf(int32_t style)
{
    const Qt::WindowFlags title = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    switch (style) {
    case vbBSNone: return Qt::Window | Qt::FramelessWindowHint;
    case vbFixedSingle: return Qt::Window | title | Qt::WindowMinimizeButtonHint;
    case vbFixedDialog: return Qt::Dialog | title;
    case vbFixedToolWindow:
    case vbSizableToolWindow: return Qt::Tool | title;
    default: return Qt::Window | title | Qt::WindowMinMaxButtonsHint;
    }
}

bool isFixed(int32_t style)
{
    return style == vbFixedSingle || style == vbFixedDialog || style == vbFixedToolWindow;
}

// Widgets that are inner parts of another control (the line edit of a
// combo box or spin box) belong to that control's own state.
bool innerPart(const QWidget* w)
{
    const QWidget* p = w->parentWidget();
    return p && (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p));
}

} // namespace

int16_t vbKeyCodeOf(int k)
{
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<int16_t>(k);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<int16_t>(k);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F16) return static_cast<int16_t>(112 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

// --- design-time state ------------------------------------------------------

struct Form::Design {
    struct Control {
        QPointer<QWidget> widget;
        QRect geometry;
        bool placed = false; // placed by code, not by a layout
        bool hidden = false;
        bool disabled = false;
        QString text;
        int value = 0; // check state, combo index, slider value
    };
    struct TimerState {
        QPointer<QObject> timer;
        bool enabled = false;
        int interval = 0;
    };
    QString caption;
    QSize size;
    QHash<const QObject*, int> rank;
    std::vector<Control> controls;
    std::vector<TimerState> timers;
};

void Form::takeDesign()
{
    design_ = std::make_unique<Design>();
    design_->caption = windowTitle();
    design_->size = size();
    int rank = 0;
    for (const QObject* o : findChildren<QObject*>()) design_->rank.insert(o, rank++);
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->isWindow() || innerPart(w)) continue;
        Design::Control c;
        c.widget = w;
        c.geometry = w->geometry();
        c.placed = !(w->parentWidget() && w->parentWidget()->layout());
        c.hidden = w->isHidden();
        c.disabled = w->testAttribute(Qt::WA_Disabled);
        if (auto* l = qobject_cast<QLabel*>(w)) {
            c.text = l->text();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            c.text = b->text();
            c.value = b->isCheckable() ? (b->isChecked() ? 1 : 0) : -1;
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            c.text = e->text();
        } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
            c.text = pe->toPlainText();
        } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
            c.text = te->toHtml();
        } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            c.value = cb->currentIndex();
            c.text = cb->currentText();
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            c.text = g->title();
            c.value = g->isCheckable() ? (g->isChecked() ? 1 : 0) : -1;
        } else if (auto* s = qobject_cast<QAbstractSlider*>(w)) {
            c.value = s->value();
        }
        design_->controls.push_back(std::move(c));
    }
    for (QObject* o : findChildren<QObject*>()) {
        if (auto* t = dynamic_cast<Timer*>(o))
            design_->timers.push_back({o, t->Enabled(), t->Interval()});
        else if (auto* qt = qobject_cast<QTimer*>(o); qt && qt->parent() == this)
            design_->timers.push_back({o, qt->isActive(), qt->interval()});
    }
}

void Form::restoreDesign()
{
    if (!design_) return;
    setWindowTitle(design_->caption);
    const QSize before = size();
    for (const Design::Control& c : design_->controls) {
        QWidget* w = c.widget.data();
        if (!w) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->pixmap().isNull()) l->setText(c.text);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            b->setText(c.text);
            if (c.value >= 0) b->setChecked(c.value == 1);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(c.text);
        } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
            pe->setPlainText(c.text);
        } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
            te->setHtml(c.text);
        } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            if (c.value < cb->count()) cb->setCurrentIndex(c.value);
            if (cb->isEditable()) cb->setEditText(c.text);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            g->setTitle(c.text);
            if (c.value >= 0) g->setChecked(c.value == 1);
        } else if (auto* s = qobject_cast<QAbstractSlider*>(w)) {
            s->setValue(c.value);
        }
        if (c.placed) w->setGeometry(c.geometry);
        w->setHidden(c.hidden);
        w->setEnabled(!c.disabled);
    }
    // The controls back at their designed places, the window at its designed
    // size lays them out as a resize does; also where it has that size
    // already, which sends no resize: a window loaded again at the size it
    // had (the report viewer reopened at its kept placement) showed its
    // controls where they were built, stacked in its corner.
    if (!isFixed(borderStyle_) || minimumSize() != maximumSize()) resize(design_->size);
    relayoutPending_ = size() == before;
    for (const Design::TimerState& t : design_->timers) {
        if (!t.timer) continue;
        if (auto* timer = dynamic_cast<Timer*>(t.timer.data())) {
            timer->setInterval(t.interval);
            timer->setEnabled(t.enabled);
        } else if (auto* qt = qobject_cast<QTimer*>(t.timer.data())) {
            qt->setInterval(t.interval);
            if (t.enabled) qt->start();
        }
    }
}

int Form::designRank(const QObject* control) const
{
    return design_ ? design_->rank.value(control, -1) : -1;
}

namespace {

// Whether a label's text has an "&" that marks a mnemonic ("&&" is a plain "&").
bool hasMnemonic(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] != QLatin1Char('&')) return true;
        ++i;
    }
    return false;
}

} // namespace

// A label with an access key moves the focus to the control after it, as
// on the old forms: the next control in building order that takes the
// focus by Tab. Without a buddy the label would show the "&" itself.
void Form::assignLabelBuddies()
{
    const QList<QWidget*> all = findChildren<QWidget*>();
    for (qsizetype i = 0; i < all.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(all[i]);
        if (!label || label->buddy() || label->textFormat() == Qt::RichText || !hasMnemonic(label->text())) continue;
        QWidget* buddy = nullptr;
        for (qsizetype j = i + 1; j < all.size() + i && !buddy; ++j) {
            QWidget* w = all[j % all.size()];
            if (!qobject_cast<QLabel*>(w) && (w->focusPolicy() & Qt::TabFocus) && !innerPart(w)) buddy = w;
        }
        label->setBuddy(buddy ? buddy : this);
    }
}

void Form::stopTimers()
{
    for (QObject* o : findChildren<QObject*>()) {
        if (auto* t = dynamic_cast<Timer*>(o))
            t->setEnabled(false);
        else if (auto* qt = qobject_cast<QTimer*>(o))
            qt->stop();
    }
}

// --- life cycle -----------------------------------------------------------------

void askFormFramesAhead()
{
    for (int32_t style = vbFixedSingle; style <= vbSizableToolWindow; ++style) {
        const Qt::WindowFlags flags = flagsOf(style);
        askFrameAhead(flags, isFixed(style), Qt::NonModal);
        // Shown modally (Show): not to be minimised, and modal once shown.
        askFrameAhead(flags & ~Qt::WindowMinMaxButtonsHint, isFixed(style), Qt::NonModal);
        askFrameAhead(flags & ~Qt::WindowMinMaxButtonsHint, isFixed(style), Qt::ApplicationModal);
    }
}

Form::Form(const QString& name, QWidget* parent) : QDialog(parent, flagsOf(vbSizable))
{
    setObjectName(name);
    installListSearch();
}

Form::Form(QWidget* parent) : QDialog(parent, flagsOf(vbSizable)) { installListSearch(); }

Form::~Form()
{
    if (keyPreview_ && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    Forms().unregisterWindow(this);
}

QString Form::Caption() const { return windowTitle(); }
void Form::setCaption(const QString& caption) { setWindowTitle(caption); }
QIcon Form::Icon() const { return windowIcon(); }
void Form::setIcon(const QIcon& icon) { setWindowIcon(icon); }

void Form::setBorderStyle(int32_t style)
{
    if (style < vbBSNone || style > vbSizableToolWindow)
        vb::raise(vb::err::InvalidPropertyValue, objectName());
    borderStyle_ = style;
    applyFlags();
}

void Form::applyFlags()
{
    const bool visible = isVisible();
    setWindowFlagsKeepingPlace(this, flagsOf(borderStyle_));
    if (visible) show();
}

void Form::setDefaultButton(QPushButton* button)
{
    if (defaultButton_ && defaultButton_ != button) {
        defaultButton_->setDefault(false);
        defaultButton_->setAutoDefault(false);
    }
    defaultButton_ = button;
    if (button) {
        button->setAutoDefault(true);
        button->setDefault(true);
    }
}

void Form::setKeyPreview(bool on)
{
    if (on == keyPreview_) return;
    keyPreview_ = on;
    if (!QCoreApplication::instance()) return;
    if (on)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

void Form::setCancelButton(QAbstractButton* button) { cancelButton_ = button; }

void Form::Load()
{
    if (loaded_)
        return;
    if (!design_)
        takeDesign();
    else if (wasUnloaded_)
        restoreDesign();
    loaded_ = true;
    Forms().registerWindow(this);
    try {
        if (loadHook()) loadHook()(*this);
        Form_Load();
        if (std::exchange(relayoutPending_, false)) {
            QResizeEvent relayout(size(), size());
            QCoreApplication::sendEvent(this, &relayout);
        }
    } catch (...) {
        // A load that failed leaves the form unloaded.
        loaded_ = false;
        Forms().unregisterWindow(this);
        throw;
    }
    wasUnloaded_ = false;
    placementPending_ = true;
}

void Form::Show(int32_t modal) { Show(modal, nullptr); }

void Form::Show(int32_t modal, QWidget* owner)
{
    if (modal != vbModeless && modal != vbModal)
        vb::raise(vb::err::InvalidProcedureCall, QStringLiteral("Show"));
    Load();
    if (modal != vbModal) {
        centreIfUnplaced(parentWidget());
        show();
        raise();
        activateWindow();
        return;
    }
    if (isVisible())
        vb::raise(errAlreadyDisplayed, QStringLiteral("Show"), QStringLiteral("Form already displayed; can't show modally"));
    // A modal window cannot be minimised away from the program it blocks,
    // and it stays above its owner.
    setWindowFlagsKeepingPlace(this, flagsOf(borderStyle_) & ~Qt::WindowMinMaxButtonsHint);
    QWidget* o = owner ? owner : mainWindow();
    if (o && o != this && !parentWidget()) {
        create();
        if (QWidget* top = o->window(); top->windowHandle() || top->isVisible()) {
            top->winId();
            if (windowHandle() && top->windowHandle()) windowHandle()->setTransientParent(top->windowHandle());
        }
    }
    modalForms().emplace_back(this);
    inModal_ = true;
    modalOwner_ = o && o != this ? o->window() : nullptr;
    centreIfUnplaced(modalOwner_);
    exec();
    inModal_ = false;
    modalOwner_ = nullptr;
    auto& stack = modalForms();
    stack.erase(std::remove_if(stack.begin(), stack.end(), [this](const QPointer<Form>& f) { return !f || f == this; }),
                stack.end());
    if (!isVisible()) setWindowFlagsKeepingPlace(this, flagsOf(borderStyle_));
    rethrowPendingFailure();
}

void Form::centreIfUnplaced(const QWidget* owner)
{
    if (!isWindow() || testAttribute(Qt::WA_Moved) || isVisible()) return;
    // A window of a fixed size tells the window system so before its native
    // window is made: the window manager announces the frame it will draw
    // by the size hints it has then, and draws none of its resize handles
    // around a window that cannot be resized (openbox's is a few pixels
    // high, and the window centred by the frame announced stood off centre
    // by half of it until its real frame was known).
    if (isFixed(borderStyle_)) setFixedSize(size());
    // Centred by the program before Qt's dialog centres it: Qt moves a
    // window that has no native window yet, and a window moved so is
    // placed by its frame's corner for good (the window manager reads every
    // later position so, and the splash stood a title bar low wherever the
    // window manager was too busy for the keeper to put it right).
    // Where the window manager has not yet answered what frame a window of
    // this kind gets (the splash, shown right after the question was asked
    // as the program started), the window goes onto the screen once it has.
    winId();
    centreBeforeShown(this, owner);
}

void Form::Hide() { hide(); }

bool Form::Unload(int32_t unloadMode)
{
    if (!loaded_ || unloading_)
        return true;
    unloading_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{unloading_};
    int16_t cancel = 0;
    Form_QueryUnload(cancel, unloadMode);
    if (cancel != 0)
        return false;
    Form_Unload(cancel);
    if (cancel != 0)
        return false;
    if (rememberPlacement_ && placementStore()) {
        auto store = placementStore();
        runGuarded(QStringLiteral("SaveWindowPosition"), [&] { store->save(*this); });
    }
    stopTimers();
    loaded_ = false;
    wasUnloaded_ = true;
    Forms().unregisterWindow(this);
    hide();
    if (lastActive() == this) lastActive() = nullptr;
    return true;
}

// --- events ---------------------------------------------------------------------

void Form::closeEvent(QCloseEvent* event)
{
    if (!loaded_ || unloading_) {
        event->accept();
        return;
    }
    bool unloaded = false;
    runGuarded(QStringLiteral("Form_Unload"), [&] { unloaded = Unload(vbFormControlMenu); });
    if (unloaded)
        event->accept();
    else
        event->ignore();
}

void Form::reject()
{
    if (cancelButton_ && cancelButton_->isVisible() && cancelButton_->isEnabled())
        cancelButton_->click();
}

void Form::showEvent(QShowEvent* event)
{
    // Enter presses the declared default button only.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b != defaultButton_) b->setAutoDefault(false);
    if (defaultButton_) defaultButton_->setDefault(true);
    // The text of an editable combo box is what the user typed, never a
    // list entry put in its place: Qt's inline completion offered the first
    // entry of the list, and Enter took it over the text shown (a save
    // under the name shown overwrote another stored alternative). Without
    // it, Enter passes to the default button with the text as it stands,
    // and an entry is chosen only when the text equals it.
    for (QComboBox* box : findChildren<QComboBox*>())
        if (box->isEditable() && box->completer()) box->setCompleter(nullptr);
    if (isFixed(borderStyle_)) setFixedSize(size());
    assignLabelBuddies();
    QDialog::showEvent(event);
    if (!loaded_) return;
    // Going onto the screen after it was shown for the program: placed, not
    // activated again.
    const bool ontoScreen = puttingOnScreen(this);
    // Qt centred a dialog the program did not place by a guess of its
    // frame: centred by the frame it will get instead.
    if (isWindow() && !testAttribute(Qt::WA_Moved)) centreWindowFrame(this, modalOwner_);
    if (placementPending_) {
        placementPending_ = false;
        if (rememberPlacement_ && placementStore()) {
            auto store = placementStore();
            // The store gives back the client area it kept, on a screen
            // (forms/Placement.h); the frame plays no part, so the window
            // comes back where it was whenever the window manager frames it.
            runGuarded(QStringLiteral("RestoreWindowPosition"), [&] { store->restore(*this); });
        }
    }
    keepFrameOnScreen(this);
    if (!ontoScreen) activated();
}

void Form::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // A window hidden and shown again comes back where it was, as it does
    // where the user moved it: a dialog that Qt placed itself (centred on
    // its owner) would otherwise be placed anew at every showing, a frame's
    // offset away from where it stood.
    if (isWindow() && !event->spontaneous()) setAttribute(Qt::WA_Moved);
}

void Form::activated()
{
    if (QPointer<Form> previous = lastActive(); previous && previous != this && previous->loaded_)
        runGuarded(QStringLiteral("Form_Deactivate"), [&] { previous->Form_Deactivate(); });
    lastActive() = this;
    runGuarded(QStringLiteral("Form_Activate"), [this] { Form_Activate(); });
}

void Form::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (loaded_) runGuarded(QStringLiteral("Form_Resize"), [this] { Form_Resize(); });
}

void Form::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (loaded_) runGuarded(QStringLiteral("Form_Paint"), [this] { Form_Paint(); });
}

bool Form::dispatchKey(QKeyEvent* e, bool press)
{
    bool eaten = false;
    runGuarded(press ? QStringLiteral("Form_KeyDown") : QStringLiteral("Form_KeyUp"), [&] {
        int16_t code = vbKeyCodeOf(e->key());
        if (code != 0) {
            if (press)
                Form_KeyDown(code, vbShiftOf(e->modifiers()));
            else
                Form_KeyUp(code, vbShiftOf(e->modifiers()));
            eaten = code == 0;
        }
    });
    if (!press || eaten) return eaten;
    int16_t ascii = vbAsciiOf(e);
    if (ascii == 0) return false;
    runGuarded(QStringLiteral("Form_KeyPress"), [&] {
        Form_KeyPress(ascii);
        eaten = ascii == 0;
    });
    return eaten;
}

bool Form::wasPreviewed(const QEvent* event, const QObject* receiver) const
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (event != previewed_.event || key->timestamp() != previewed_.timestamp || key->key() != previewed_.key)
        return false;
    const auto* first = qobject_cast<const QWidget*>(previewed_.receiver.data());
    const auto* w = qobject_cast<const QWidget*>(receiver);
    return first && w && w != first && w->isAncestorOf(first);
}

void Form::keyPressEvent(QKeyEvent* event)
{
    if (loaded_ && !wasPreviewed(event, this) && dispatchKey(event, true)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form::keyReleaseEvent(QKeyEvent* event)
{
    if (loaded_ && !wasPreviewed(event, this) && dispatchKey(event, false)) {
        event->accept();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (keyPreview_ && loaded_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && !wasPreviewed(event, watched)) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w != this && isAncestorOf(w)) {
            const auto* key = static_cast<QKeyEvent*>(event);
            previewed_ = {event, key->timestamp(), key->key(), watched};
            if (dispatchKey(static_cast<QKeyEvent*>(event), event->type() == QEvent::KeyPress)) return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Form::mouse(QMouseEvent* e, int kind)
{
    const QPointF p = e->position();
    const float x = static_cast<float>(p.x() * Screen().TwipsPerPixelX());
    const float y = static_cast<float>(p.y() * Screen().TwipsPerPixelY());
    const int16_t shift = vbShiftOf(e->modifiers());
    switch (kind) {
    case 0:
        runGuarded(QStringLiteral("Form_MouseDown"), [&] { Form_MouseDown(vbButtonsOf(e->button()), shift, x, y); });
        break;
    case 1:
        runGuarded(QStringLiteral("Form_MouseMove"), [&] { Form_MouseMove(vbButtonsOf(e->buttons()), shift, x, y); });
        break;
    case 2:
        runGuarded(QStringLiteral("Form_MouseUp"), [&] { Form_MouseUp(vbButtonsOf(e->button()), shift, x, y); });
        if (rect().contains(p.toPoint())) runGuarded(QStringLiteral("Form_Click"), [this] { Form_Click(); });
        break;
    default:
        runGuarded(QStringLiteral("Form_DblClick"), [this] { Form_DblClick(); });
        break;
    }
}

void Form::mousePressEvent(QMouseEvent* event)
{
    QDialog::mousePressEvent(event);
    if (loaded_) mouse(event, 0);
}

void Form::mouseMoveEvent(QMouseEvent* event)
{
    QDialog::mouseMoveEvent(event);
    if (loaded_) mouse(event, 1);
}

void Form::mouseReleaseEvent(QMouseEvent* event)
{
    QDialog::mouseReleaseEvent(event);
    if (loaded_) mouse(event, 2);
}

void Form::mouseDoubleClickEvent(QMouseEvent* event)
{
    QDialog::mouseDoubleClickEvent(event);
    if (loaded_) mouse(event, 3);
}

void Form::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // A window in a modal display is never minimised.
    if (event->type() == QEvent::WindowStateChange && inModal_ && (windowState() & Qt::WindowMinimized))
        setWindowState(windowState() & ~Qt::WindowMinimized);
}

bool Form::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && loaded_ && isVisible() && lastActive() != this) activated();
    return QDialog::event(event);
}

// --- services -------------------------------------------------------------------

FormHook setLoadHook(FormHook hook) { return std::exchange(loadHook(), std::move(hook)); }

std::shared_ptr<PlacementStore> setPlacementStore(std::shared_ptr<PlacementStore> store)
{
    return std::exchange(placementStore(), std::move(store));
}

void setMainWindow(QWidget* window) { mainWindowRef() = window; }
QWidget* mainWindow() { return mainWindowRef().data(); }

void endModalForms()
{
    auto stack = modalForms();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (*it) (*it)->hide();
}

namespace detail {

namespace {
std::map<std::type_index, std::unique_ptr<Form>>& defaultInstances()
{
    return lastingSlot<std::map<std::type_index, std::unique_ptr<Form>>>();
}
// No window may outlive the application object.
void releaseDefaultInstances() { defaultInstances().clear(); }
} // namespace

Form* findDefaultInstance(std::type_index type)
{
    auto& all = defaultInstances();
    const auto it = all.find(type);
    return it == all.end() ? nullptr : it->second.get();
}

void keepDefaultInstance(std::type_index type, std::unique_ptr<Form> form)
{
    auto& all = defaultInstances();
    static bool routineAdded = false;
    if (!routineAdded && QCoreApplication::instance()) {
        qAddPostRoutine(releaseDefaultInstances);
        routineAdded = true;
    }
    auto& slot = all[type];
    // The old one may be running one of its own handlers right now.
    if (slot) slot.release()->deleteLater();
    slot = std::move(form);
}

} // namespace detail

} // namespace forms
