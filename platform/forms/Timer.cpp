/*
 * Wraps a QTimer whose timeout raises TimerEvent through runGuarded. Both setters store their
 * value and then call update, which alone starts or stops the QTimer, so they may be called in
 * either order.
 */
#include "forms/Timer.h"

#include "forms/Events.h"
#include "vb/Error.h"

namespace forms {

Timer::Timer(QObject* parent) : QObject(parent)
{
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        runGuarded(QStringLiteral("Timer"), [this] { TimerEvent.raise(); });
    });
}

void Timer::setInterval(int32_t milliseconds)
{
    if (milliseconds < 0)
        vb::raise(vb::err::InvalidPropertyValue, QStringLiteral("Timer"));
    interval_ = milliseconds;
    update();
}

void Timer::setEnabled(bool enabled)
{
    // Setting true on a running timer also restarts its count.
    enabled_ = enabled;
    update();
}

void Timer::update()
{
    if (enabled_ && interval_ > 0)
        timer_.start(interval_); // restarts the count, as setting the interval did
    else
        timer_.stop();
}

} // namespace forms
