#pragma once
// A control's focus and key events as handlers of the window's code, run
// guarded (Events.h) under the handler's old name:
//   onGotFocus(txtName, "txtName_GotFocus", [this] { ... });
//   onKeyPress(txtName, "txtName_KeyPress", [](int& KeyAscii) { if (KeyAscii == 13) KeyAscii = 0; });
// GotFocus and LostFocus follow the focus between the controls of a window:
// a drop-down list opening, the box's own list taking the focus while the
// user chooses from it, or another window (a message box) taking the focus
// for a while, neither gets nor loses it.
#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>

class QKeyEvent;
class QObject;
class QWidget;

namespace forms {

QObject* onGotFocus(QWidget* control, const QString& where, std::function<void()> handler);
QObject* onLostFocus(QWidget* control, const QString& where, std::function<void()> handler);
// The character typed (KeyAscii; Enter is 13, Backspace 8); setting it to 0
// drops the key.
QObject* onKeyPress(QWidget* control, const QString& where, std::function<void(int& KeyAscii)> handler);
// The key pressed (KeyCode, the old key code: vbKeyCodeOf of Form.h) and the
// shift state (vbShiftOf); setting KeyCode to 0 drops the key.
QObject* onKeyDown(QWidget* control, const QString& where, std::function<void(int& KeyCode, int Shift)> handler);

// Runs the LostFocus handlers of a control that keeps the focus, as leaving
// it would (those of the combo box or spin box when it is the inner line
// edit): a button pressed by a key (Enter, its access key) takes the focus
// from no box, and the value typed there must be read whole before the
// button acts.
void runLostFocus(QWidget* control);
// Runs the GotFocus handlers of a control that keeps the focus, as entering
// it again would: after such a button has acted, the box starts from the
// values then in effect, as it does when the user clicks back into it.
void runGotFocus(QWidget* control);

// Removes the handlers above from every control inside the container (a
// user control does so as it is destroyed, before its controls lose the
// focus one last time).
void stopControlEvents(QWidget* container);

// The Shift argument of key and mouse events: vbShiftMask 1, vbCtrlMask 2,
// vbAltMask 4 added up.
int16_t vbShiftOf(Qt::KeyboardModifiers modifiers);
// The Button argument of mouse events: vbLeftButton 1, vbRightButton 2,
// vbMiddleButton 4 added up.
int16_t vbButtonsOf(Qt::MouseButtons buttons);
// The character a key press types, as KeyAscii (Enter 13, Escape 27,
// Backspace 8, Tab 9); 0 for a key that types none.
int16_t vbAsciiOf(const QKeyEvent* event);

} // namespace forms
