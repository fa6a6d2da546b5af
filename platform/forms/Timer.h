#pragma once
// A timer control: Interval in milliseconds, Enabled, and the Timer event
// raised on the user-interface thread. Interval 0 stops it, as before.
#include "vb/Event.h"
#include <QObject>
#include <QTimer>
#include <cstdint>

namespace forms {

class Timer : public QObject {
public:
    explicit Timer(QObject* parent = nullptr);

    int32_t Interval() const { return interval_; }
    // A negative interval raises error 380.
    void setInterval(int32_t milliseconds);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Raised every Interval milliseconds while Enabled and Interval > 0.
    vb::Event<> TimerEvent;

private:
    void update();
    QTimer timer_;
    int32_t interval_ = 0;
    bool enabled_ = true;
};

} // namespace forms
