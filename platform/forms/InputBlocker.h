#pragma once
// Keeps the windows painting while long work runs, but lets no user input
// through: while an InputBlocker lives, the pending-event pump (DoEvents,
// the progress window) runs paints, timers and size changes, and clicks,
// keys, wheel turns and closing a window are dropped, not kept for later.
// Blockers nest.
//
// A question the work itself asks must still be answered: a modal window
// shown after the innermost blocker began (a message box, an input box, a
// file dialog, a modal form) takes input as usual, and so do the windows
// that belong to it (its drop-down lists, menus and the dialogs it opens).
// Every other window stays blocked, the one the work was started from
// included.
#include <QObject>

#include <cstdint>

class QWidget;

namespace forms {

class InputBlocker {
public:
    InputBlocker();
    ~InputBlocker();
    InputBlocker(const InputBlocker&) = delete;
    InputBlocker& operator=(const InputBlocker&) = delete;

    static bool active();
    // Whether input for the object (a widget, its native window, an action
    // or shortcut of a widget) gets through now: always where no blocker
    // lives, else only for a window shown modally after the innermost
    // blocker began and the windows that belong to it.
    static bool takesInput(QObject* target);

private:
    uint64_t began_;
};

} // namespace forms
