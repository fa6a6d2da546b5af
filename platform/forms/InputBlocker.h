#pragma once
// Keeps the windows painting while long work runs, but lets no user input
// through: while an InputBlocker lives, the pending-event pump (DoEvents,
// the progress window) runs paints, timers and size changes, and clicks,
// keys, wheel turns and closing a window are dropped, not kept for later.
// Blockers nest.
#include <QObject>

class QWidget;

namespace forms {

class InputBlocker {
public:
    InputBlocker();
    ~InputBlocker();
    InputBlocker(const InputBlocker&) = delete;
    InputBlocker& operator=(const InputBlocker&) = delete;

    static bool active();
};

} // namespace forms
