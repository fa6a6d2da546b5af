#pragma once
// Dates as the runtime kept them: a double counting days since 30 December
// 1899 (serial 0), the fraction being the time of day. Before serial 0 the
// whole part counts days backwards while the fraction still counts the time
// forwards: -1.25 is 29 December 1899, 06:00.
//
// The clock (Now, Date, Time, Timer) goes through an injectable service so
// tests can fix the time.
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <functional>
#include <memory>

namespace vb {

// A date serial. A thin wrapper so a Variant can tell a date from a number.
struct DateValue {
    double serial = 0.0;
    constexpr DateValue() = default;
    constexpr explicit DateValue(double s) : serial(s) {}
    friend constexpr bool operator==(DateValue a, DateValue b) { return a.serial == b.serial; }
    friend constexpr auto operator<=>(DateValue a, DateValue b) { return a.serial <=> b.serial; }
};

// 1899-12-30, the date of serial 0.
QDate serialEpoch();

// Serial <-> Qt date/time (local time; the serial has no time zone). The
// time of day is rounded to the nearest millisecond, or to whole seconds
// when roundToSeconds is set (the runtime's own resolution).
double toSerial(const QDateTime& dateTime);
double toSerial(const QDate& date);
double toSerial(const QTime& time); // 0 <= result < 1
QDateTime toDateTime(double serial, bool roundToSeconds = true);
QDate toDate(double serial);
QTime toTime(double serial, bool roundToSeconds = true);

// A serial as CStr writes a date in the user's locale: the short date, the
// long time, or both separated by a blank; the date alone when the time is
// midnight, the time alone when the date part is 0.
QString dateText(double serial);

// DateSerial(year, month, day): months and days outside their range carry
// into the year and month (DateSerial(2020, 13, 1) = 2021-01-01, day 0 is the
// last day of the month before). Years 0..29 mean 2000..2029, 30..99 mean
// 1930..1999. Raises 5 outside the runtime's range (years 100..9999).
double DateSerial(int year, int month, int day);
// TimeSerial(hour, minute, second) with carry; the result may lie outside
// 0..1 when the parts carry past a day.
double TimeSerial(int hour, int minute, int second);

// Parts of a serial (Year, Month, Day, Hour, Minute, Second, Weekday with
// Sunday = 1).
int Year(double serial);
int Month(double serial);
int Day(double serial);
int Hour(double serial);
int Minute(double serial);
int Second(double serial);
int Weekday(double serial);

// The clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

// The current clock (the system clock unless replaced); the reference is
// valid until the clock is replaced.
const Clock& clock();
// Replaces the clock for the whole process; nullptr restores the system clock.
void setClock(std::shared_ptr<const Clock> clock);

// A clock that always answers the same time (can be moved by tests).
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime at) : at_(std::move(at)) {}
    QDateTime now() const override { return at_; }
    void set(QDateTime at) { at_ = std::move(at); }
    void advanceMs(qint64 ms) { at_ = at_.addMSecs(ms); }

private:
    QDateTime at_;
};

// Installs a clock for its lifetime and restores the previous one after.
class ClockScope {
public:
    explicit ClockScope(std::shared_ptr<const Clock> clock);
    // Convenience: a FixedClock at the given time.
    explicit ClockScope(const QDateTime& fixedAt);
    ~ClockScope();
    ClockScope(const ClockScope&) = delete;
    ClockScope& operator=(const ClockScope&) = delete;

private:
    std::shared_ptr<const Clock> previous_;
};

// Now: date and time as a serial. Date: today (whole serial). Time: the time
// of day (fraction). Timer: seconds since midnight, with fractions.
double Now();
double Date();
double Time();
double Timer();

} // namespace vb
