#pragma once
// A window with the old form life cycle: Load (once, on first use), Show
// modeless or modal, Hide keeping every control's state, and Unload with the
// QueryUnload / Unload chance to cancel. Closing through the title bar runs
// the same unload steps. A loaded form is in Forms().
//
// Every handler of the form (Form_Load excepted, whose errors go to the code
// that loads it) runs guarded: an error goes to the event error handler
// (Events.h) and the program goes on. Mouse positions are in twips.
//
// A window author writes (see docs/WINDOWS.md):
//
//     class frmExample : public forms::Form {
//     public:
//         explicit frmExample(QWidget* parent = nullptr)
//             : forms::Form(QStringLiteral("frmExample"), parent)
//         {
//             setBorderStyle(forms::vbFixedDialog);
//             cmdOK = new QPushButton(QStringLiteral("OK"), this);
//             setDefaultButton(cmdOK);
//             setCancelButton(cmdCancel);
//             forms::on(cmdOK, &QPushButton::clicked, "cmdOK_Click", [this] { cmdOK_Click(); });
//         }
//     protected:
//         void Form_Load() override { ... }
//     };
//     frmExample& w = forms::defaultInstance<frmExample>();
#include "forms/Events.h"

#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>


namespace forms {

enum FormShowConstants : int32_t { vbModeless = 0, vbModal = 1 };

// Why a form is being unloaded (QueryUnload's UnloadMode).
enum QueryUnloadConstants : int32_t {
    vbFormControlMenu = 0, // the user closed the window
    vbFormCode = 1,        // Unload in code
    vbAppWindows = 2,      // the session ends
    vbAppTaskManager = 3,
    vbFormMDIForm = 4,
    vbFormOwner = 5,
};

// The border styles of a form.
enum FormBorderStyleConstants : int32_t {
    vbBSNone = 0,
    vbFixedSingle = 1,       // fixed size, no maximise button
    vbSizable = 2,           // the default: sizeable, minimise and maximise
    vbFixedDialog = 3,       // fixed size, no minimise or maximise
    vbFixedToolWindow = 4,   // as a fixed dialog, small title
    vbSizableToolWindow = 5, // sizeable, no minimise or maximise
};

// Mouse buttons and shift keys of the mouse and key events.
enum MouseButtonConstants : int16_t { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum ShiftConstants : int16_t { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

class Form : public QDialog {
    Q_OBJECT
public:
    // The name is the window's placement and translation key (it becomes
    // the object name, e.g. "frmSetScale").
    explicit Form(const QString& name, QWidget* parent = nullptr);
    // Without a name: set one with setObjectName before the window loads.
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // The window's name (its object name).
    QString Name() const { return objectName(); }

    QString Caption() const;
    void setCaption(const QString& caption);
    QIcon Icon() const;
    void setIcon(const QIcon& icon);

    // BorderStyle: vbSizable by default. A fixed style keeps the window at
    // the size it has when it is shown; the dialog styles have no minimise
    // and maximise buttons. Another value raises 380.
    int32_t BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int32_t style);

    // KeyPreview: the form's key events see the keys typed into its
    // controls first (a handler that sets KeyAscii or KeyCode to 0 eats it).
    bool KeyPreview() const { return keyPreview_; }
    void setKeyPreview(bool on);

    // The default button (Enter presses it from anywhere in the window) and
    // the cancel button (Escape presses it). No other button reacts to
    // Enter; Space presses the button that has the focus.
    void setDefaultButton(QPushButton* button);
    void setCancelButton(QAbstractButton* button);
    QPushButton* DefaultButton() const { return defaultButton_; }
    QAbstractButton* CancelButton() const { return cancelButton_; }

    // Whether the form keeps its placement between runs through the
    // installed placement store (see setPlacementStore).
    bool RememberPlacement() const { return rememberPlacement_; }
    void setRememberPlacement(bool on) { rememberPlacement_ = on; }
    // The place of a control of the form in the order the form was built
    // (taken when it first loads); -1 for one made later or before then.
    int designRank(const QObject* control) const;

    // Whether the load hook translates this form (on by default).
    bool Translatable() const { return translatable_; }
    void setTranslatable(bool on) { translatable_ = on; }

    // Load: runs the load hook (translation) and Form_Load once and enters
    // Forms(); nothing when loaded. A form loaded again after an Unload
    // starts from its design-time values: the texts, checks, choices,
    // places, visibility and enabled state its controls had when it was
    // first loaded, and its timers as they were then.
    void Load();
    bool IsLoaded() const { return loaded_; }
    // True once the form was unloaded and not loaded again.
    bool WasUnloaded() const { return wasUnloaded_; }

    // Show: loads when needed and shows. vbModal blocks until the form is
    // hidden or unloaded, with the owner (or the main window, see
    // setMainWindow) as its owner, and without minimise and maximise
    // buttons; another value than vbModeless/vbModal raises 5, a modal show
    // of a visible form 400. When a handler inside the modal display met a
    // prompt nobody answers (tests), that UnexpectedPrompt is thrown here
    // once the display has ended.
    void Show(int32_t modal = vbModeless);
    void Show(int32_t modal, QWidget* owner);
    // Hide: not visible, still loaded, state kept; ends a modal Show.
    void Hide();
    // Unload: asks Form_QueryUnload then Form_Unload (both may cancel);
    // when not cancelled the placement is saved, the form's timers stop, it
    // is hidden and leaves Forms(). Returns false when cancelled. The object
    // stays alive; a later Load runs Form_Load again from design-time values.
    bool Unload(int32_t unloadMode = vbFormCode);

protected:
    // The form's own handlers. Errors thrown by them (Form_Load's excepted)
    // go to the event error handler.
    virtual void Form_Load() {}
    virtual void Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode) { (void)Cancel; (void)UnloadMode; }
    virtual void Form_Unload(int16_t& Cancel) { (void)Cancel; }
    // Each time the form is shown, and when it becomes the active window of
    // the program again after another one was.
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    // After every size change while loaded (not while minimised: then too,
    // as before; check WindowState).
    virtual void Form_Resize() {}
    // After the form's own painting (draw on a Canvas rather than here).
    virtual void Form_Paint() {}
    // Keys: KeyCode is the old key code (vbKeyCodeOf), Shift the
    // vbShiftMask... bits; setting KeyCode / KeyAscii to 0 eats the key.
    virtual void Form_KeyDown(int16_t& KeyCode, int16_t Shift) { (void)KeyCode; (void)Shift; }
    virtual void Form_KeyUp(int16_t& KeyCode, int16_t Shift) { (void)KeyCode; (void)Shift; }
    virtual void Form_KeyPress(int16_t& KeyAscii) { (void)KeyAscii; }
    // Mouse on the form itself; X and Y in twips of the inner area.
    virtual void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y) { (void)Button; (void)Shift; (void)X; (void)Y; }
    virtual void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y) { (void)Button; (void)Shift; (void)X; (void)Y; }
    virtual void Form_MouseUp(int16_t Button, int16_t Shift, float X, float Y) { (void)Button; (void)Shift; (void)X; (void)Y; }
    virtual void Form_Click() {}
    virtual void Form_DblClick() {}

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape presses the cancel button; without one it does nothing.
    void reject() override;

private:
    struct Design;
    void applyFlags();
    void takeDesign();
    void restoreDesign();
    void stopTimers();
    bool dispatchKey(QKeyEvent* event, bool press);
    void activated();
    void assignLabelBuddies();
    void mouse(QMouseEvent* event, int kind);

    int32_t borderStyle_ = vbSizable;
    bool loaded_ = false;
    bool unloading_ = false;
    bool wasUnloaded_ = false;
    bool keyPreview_ = false;
    bool rememberPlacement_ = false;
    bool translatable_ = true;
    bool placementPending_ = false;
    bool inModal_ = false;
    QPointer<QWidget> modalOwner_; // the window a modal showing stays above
    // A window the program has not placed, about to be shown, is centred on
    // its owner or the screen by the frame it will get.
    void centreIfUnplaced(const QWidget* owner);
    bool relayoutPending_ = false; // loaded again at the size it had: lay its controls out once loaded
    // The key event last shown to the form through KeyPreview, so that it
    // is not shown again as it travels up to the form.
    struct Previewed {
        const QEvent* event = nullptr;
        quint64 timestamp = 0;
        int key = 0;
        QPointer<QObject> receiver;
    } previewed_;
    bool wasPreviewed(const QEvent* event, const QObject* receiver) const;
    QPointer<QPushButton> defaultButton_;
    QPointer<QAbstractButton> cancelButton_;
    std::unique_ptr<Design> design_;
};

// The old key code of a Qt key (letters upper case, digits, F1 = 112,
// Enter 13, Escape 27, arrows 37..40, ...); 0 for a key without one.
int16_t vbKeyCodeOf(int qtKey);

// Runs for every form as it loads, before its Form_Load; the main program
// translates the form there. Returns the previous hook.
using FormHook = std::function<void(Form&)>;
FormHook setLoadHook(FormHook hook);

// Where forms that remember their placement keep it: restore runs once the
// window is shown (and again once its frame is known), save when it
// unloads. The main program installs its registry store.
class PlacementStore {
public:
    virtual ~PlacementStore() = default;
    virtual void restore(Form& form) = 0;
    virtual void save(Form& form) = 0;
};
std::shared_ptr<PlacementStore> setPlacementStore(std::shared_ptr<PlacementStore> store);

// Asks the window manager ahead for the frames of the windows forms can be
// (each border style, shown modeless or modal), as the program starts: the
// first form of each kind is then placed by the frame it gets, as a rule
// without waiting for the window manager as it is shown.
void askFormFramesAhead();

// The program's main window: the owner of modal forms shown without one.
void setMainWindow(QWidget* window);
QWidget* mainWindow();

// Ends every modal display of a form at once (an End, or a prompt in a
// test that nobody answers).
void endModalForms();

namespace detail {
Form* findDefaultInstance(std::type_index type);
void keepDefaultInstance(std::type_index type, std::unique_ptr<Form> form);
} // namespace detail

// The default instance of a window class, as the old "frmX" reference:
// created on first use, kept until the application ends, and created anew
// (design-time state) when it was unloaded. The old instance is deleted
// once control returns to the event loop.
template <class T>
T& defaultInstance()
{
    const std::type_index type(typeid(T));
    auto* form = static_cast<T*>(detail::findDefaultInstance(type));
    if (!form || (form->WasUnloaded() && !form->IsLoaded())) {
        auto fresh = std::make_unique<T>();
        form = fresh.get();
        detail::keepDefaultInstance(type, std::move(fresh));
    }
    return *form;
}

} // namespace forms
