/*
 * Converts between day-count serials and Qt dates and times, and answers Now, Date, Time and Timer
 * from a replaceable clock. The part functions and dateText read a serial through splitSerial,
 * which holds the range check and the rounding, so Year and Hour agree on a time that rounds up to
 * midnight. The clock is one process-wide shared pointer behind clockMutex. Now and its siblings
 * take a counted copy under the lock and ask it for the time after the lock is released.
 */
#include "vb/DateTime.h"

#include "vb/Error.h"
#include "vb/Locale.h"

#include <cmath>
#include <mutex>

namespace vb {
namespace {

constexpr qint64 kMsPerDay = 86400000;

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

std::mutex& clockMutex()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<const Clock>& currentClock()
{
    static std::shared_ptr<const Clock> c = std::make_shared<SystemClock>();
    return c;
}

struct SerialParts {
    QDate date;
    qint64 ms; // time of day
};

// Truncates towards zero to get the day and rounds the rest to the time. With whole seconds,
// 1.999999 leaves 86399.91 s, which rounds to 86400 s, so the result is day 2 (1 January 1900) at
// 00:00:00.
SerialParts splitSerial(double serial, bool roundToSeconds)
{
    // NaN and infinities must stop here, because casting them to qint64 below is undefined.
    if (!std::isfinite(serial) || std::fabs(serial) > 3.0e6)
        raise(err::Overflow);
    double whole = std::trunc(serial);
    const double frac = std::fabs(serial - whole);
    const qint64 unit = roundToSeconds ? 1000 : 1;
    qint64 ms = static_cast<qint64>(std::llround(frac * kMsPerDay / static_cast<double>(unit))) * unit;
    if (ms >= kMsPerDay) {
        // The time rounded up to midnight: the day moves on in the direction
        // the serial counts.
        ms = 0;
        whole += serial < 0 ? -1 : 1;
    }
    return {serialEpoch().addDays(static_cast<qint64>(whole)), ms};
}

} // namespace

QDate serialEpoch() { return QDate(1899, 12, 30); }

double toSerial(const QDate& date)
{
    return static_cast<double>(serialEpoch().daysTo(date));
}

double toSerial(const QTime& time)
{
    if (!time.isValid())
        return 0.0;
    return static_cast<double>(time.msecsSinceStartOfDay()) / static_cast<double>(kMsPerDay);
}

double toSerial(const QDateTime& dateTime)
{
    const double days = toSerial(dateTime.date());
    const double t = toSerial(dateTime.time());
    // Below the epoch the time is subtracted, which is what splitSerial undoes with fabs: 28
    // December 1899, 18:00 gives -2 - 0.75 = -2.75.
    return days >= 0 ? days + t : days - t;
}

QDateTime toDateTime(double serial, bool roundToSeconds)
{
    const SerialParts p = splitSerial(serial, roundToSeconds);
    return QDateTime(p.date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(p.ms)));
}

QDate toDate(double serial) { return splitSerial(serial, true).date; }

QTime toTime(double serial, bool roundToSeconds)
{
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(splitSerial(serial, roundToSeconds).ms));
}

double DateSerial(int year, int month, int day)
{
    // The century is settled before months carry, so DateSerial(99, 13, 1) is 1 January 2000.
    if (year >= 0 && year <= 29)
        year += 2000;
    else if (year >= 30 && year <= 99)
        year += 1900;
    const long long total = static_cast<long long>(year) * 12 + (static_cast<long long>(month) - 1);
    // Division rounds down, which keeps m in 1..12 for a negative total too: -1 gives y = -1 and m
    // = 12, and the range check then rejects it.
    const long long y = total >= 0 ? total / 12 : -((-total + 11) / 12);
    const int m = static_cast<int>(total - y * 12) + 1;
    if (y < 100 || y > 9999)
        raise(err::InvalidProcedureCall);
    const QDate d = QDate(static_cast<int>(y), m, 1).addDays(static_cast<qint64>(day) - 1);
    // The year is tested again because the day can carry out of range: 9999, 12, 32 lands in year
    // 10000.
    if (!d.isValid() || d.year() < 100 || d.year() > 9999)
        raise(err::InvalidProcedureCall);
    return toSerial(d);
}

double TimeSerial(int hour, int minute, int second)
{
    const long long s = static_cast<long long>(hour) * 3600 + static_cast<long long>(minute) * 60 + second;
    return static_cast<double>(s) / 86400.0;
}

QString dateText(double serial)
{
    const QDateTime dt = toDateTime(serial);
    const QLocale l = locale();
    const bool hasTime = dt.time().msecsSinceStartOfDay() != 0;
    // The whole part comes from the unrounded serial. 0.999999 rounds to midnight, so hasTime is
    // false and the date 31 December 1899 is written.
    const bool hasDate = std::trunc(serial) != 0.0 || !hasTime;
    QString out;
    if (hasDate)
        out = l.toString(dt.date(), shortDatePattern());
    if (hasTime) {
        if (!out.isEmpty())
            out += QLatin1Char(' ');
        out += l.toString(dt.time(), longTimePattern());
    }
    return out;
}

int Year(double serial) { return toDate(serial).year(); }
int Month(double serial) { return toDate(serial).month(); }
int Day(double serial) { return toDate(serial).day(); }
int Hour(double serial) { return toTime(serial).hour(); }
int Minute(double serial) { return toTime(serial).minute(); }
int Second(double serial) { return toTime(serial).second(); }
// Qt counts Monday = 1 to Sunday = 7; the remainder turns Sunday into 0 + 1 = 1 and Saturday into
// 6 + 1 = 7.
int Weekday(double serial) { return toDate(serial).dayOfWeek() % 7 + 1; }

const Clock& clock()
{
    std::lock_guard lock(clockMutex());
    return *currentClock();
}

namespace {
// A counted reference, so a clock replaced meanwhile stays alive while used.
std::shared_ptr<const Clock> clockRef()
{
    std::lock_guard lock(clockMutex());
    return currentClock();
}
} // namespace

void setClock(std::shared_ptr<const Clock> c)
{
    std::lock_guard lock(clockMutex());
    currentClock() = c ? std::move(c) : std::make_shared<SystemClock>();
}

ClockScope::ClockScope(std::shared_ptr<const Clock> c)
{
    std::lock_guard lock(clockMutex());
    // Saving and replacing happen under one lock, so no other thread can change the clock between
    // them.
    previous_ = currentClock();
    currentClock() = c ? std::move(c) : std::make_shared<SystemClock>();
}

ClockScope::ClockScope(const QDateTime& fixedAt) : ClockScope(std::make_shared<FixedClock>(fixedAt)) {}

ClockScope::~ClockScope()
{
    // Puts back what the constructor found, so nested scopes must end in reverse order; a setClock
    // made meanwhile is undone.
    std::lock_guard lock(clockMutex());
    currentClock() = previous_;
}

namespace {
QDateTime nowToSecond()
{
    // The clock is read once, so date and time belong to the same moment. Milliseconds are cut
    // off, not rounded.
    QDateTime t = clockRef()->now();
    const QTime tm = t.time();
    return QDateTime(t.date(), QTime(tm.hour(), tm.minute(), tm.second()));
}
} // namespace

double Now() { return toSerial(nowToSecond()); }
double Date() { return toSerial(clockRef()->now().date()); }
double Time() { return toSerial(nowToSecond().time()); }
double Timer()
{
    return static_cast<double>(clockRef()->now().time().msecsSinceStartOfDay()) / 1000.0;
}

} // namespace vb
