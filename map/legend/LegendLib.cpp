/*
 * Raises the legend's errors with one source and description layout, turns colour values into
 * plain ones, tests and builds rectangles, and trims and rounds values. The functions keep no
 * state and can be called in any order. raiseLegendError never returns, and MakeRect raises an
 * error rather than give a wrapped rectangle.
 */
#include "map/legend/LegendLib.h"

#include "map/classify/SystemColors.h"
#include "vb/Conversion.h"

#include <limits>

namespace ovnlgnd {

QString LibraryTitle() { return QStringLiteral("OrvanaActiveLegend2"); }

void raiseLegendError(int32_t number, const QString& member, const QString& message)
{
    QString description = LibraryTitle() + QStringLiteral("::") + member;
    if (!message.isEmpty()) description += QStringLiteral("\r\n") + message;
    vb::raise(number, LibraryTitle(), description);
}

gdi::COLORREF plainColor(int32_t color) { return ovnclsfy::resolveColor(color) & 0xFFFFFF; }

bool PointInRect(int32_t x, int32_t y, const Rect& r)
{
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

Rect MakeRect(int32_t left, int32_t top, int32_t width, int32_t height)
{
    // Added in 64 bits so that the range check sees the true sum: left 2147483640 and width 10
    // give 2147483650, which raises the overflow error.
    const int64_t right = int64_t(left) + width, bottom = int64_t(top) + height;
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    if (right < lo || right > hi || bottom < lo || bottom > hi) vb::raise(vb::err::Overflow);
    return Rect{left, top, static_cast<int32_t>(right), static_cast<int32_t>(bottom)};
}

int16_t HiWord(int32_t value) { return static_cast<int16_t>(static_cast<uint32_t>(value) >> 16); }

QString trimBlanks(const QString& text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' ')) ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' ')) --to;
    return text.mid(from, to - from);
}

int32_t roundPixels(double value) { return vb::CLngFinite(value); }

} // namespace ovnlgnd
