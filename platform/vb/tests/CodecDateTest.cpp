/*
 * Checks the mapping between Windows-1252 bytes and Unicode text, the date serials, the runtime's
 * clock and the names and separators of the user's locale. A serial is a double whose whole part
 * counts days from 1899-12-30 and whose fraction is the time of day, so moments are built by
 * adding a DateSerial and a TimeSerial. Cases that depend on the language or the current time
 * first set up a LocaleScope or ClockScope, which holds until the end of its block.
 */
#include "vb/Codec.h"
#include "vb/DateTime.h"
#include "vb/Locale.h"

#include "VbTestSupport.h"

using namespace vb;

TEST(Codec, HighRangeBothWays)
{
    const char16_t expected[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    // Entry 0 belongs to byte 0x80 and entry 31 to 0x9F. Bytes without a character of their own,
    // such as 0x81, map to the code point of the same number, so they too survive the way back.
    for (int b = 0x80; b <= 0x9F; ++b) {
        const QChar c = fromCp1252(static_cast<char>(b));
        EXPECT_EQ(c.unicode(), expected[b - 0x80]) << b;
        EXPECT_EQ(static_cast<unsigned char>(toCp1252(c)), b) << b;
    }
}

TEST(Codec, AllBytesRoundTripAndUnmappable)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = fromCp1252(all);
    // An ASSERT, because text[0xEB] below would read past the end of a shorter text.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toCp1252(text), all);
    EXPECT_EQ(text[0xEB], QChar(0x00EB));
    EXPECT_EQ(toCp1252(QStringLiteral("M\u20AC m\u00B3/s ge\u00EFnterpoleerde \u00E9\u00E9n")),
              QByteArray("M\x80 m\xB3/s ge\xEFnterpoleerde \xE9\xE9n"));
    // No byte for these: one '?' per character, also outside the basic plane.
    EXPECT_EQ(toCp1252(QStringLiteral("\u0100\u4E2D")), QByteArray("??"));
    // The four UTF-8 bytes are one character that QString stores as two UTF-16 units, yet one '?'
    // must come out. The literal is split before the b, which would otherwise be read as another
    // hex digit of the escape.
    EXPECT_EQ(toCp1252(QString::fromUtf8("a\xF0\x9F\x98\x80" "b")), QByteArray("a?b"));
}

TEST(DateSerials, ZeroNegativeAndFractions)
{
    EXPECT_EQ(toDate(0), QDate(1899, 12, 30));
    EXPECT_EQ(toSerial(QDate(1899, 12, 31)), 1.0);
    EXPECT_EQ(toSerial(QDate(1900, 1, 1)), 2.0);
    EXPECT_EQ(toSerial(QDate(2000, 1, 1)), 36526.0);
    // Before serial 0 the whole part counts back, the fraction forwards.
    EXPECT_EQ(toDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_EQ(toSerial(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    // The whole part is 0 here, so -0.5 means the same noon as 0.5 would.
    EXPECT_EQ(toDateTime(-0.5), QDateTime(QDate(1899, 12, 30), QTime(12, 0)));
    EXPECT_EQ(toDateTime(2.75), QDateTime(QDate(1900, 1, 1), QTime(18, 0)));
    // A time that rounds up to midnight moves to the next day.
    EXPECT_EQ(toDateTime(0.9999999999), QDateTime(QDate(1899, 12, 31), QTime(0, 0)));
    EXPECT_EQ(toDateTime(-1.9999999999), QDateTime(QDate(1899, 12, 28), QTime(0, 0)));
    EXPECT_VB_ERROR(err::Overflow, toDateTime(1e10));
}

TEST(DateSerials, DateSerialAndTimeSerialCarry)
{
    // Months and days outside their range carry into the neighbouring year or month: month 13 is
    // January of the next year, day 0 of March 2020 is 29 February, and month -11 counts back from
    // month 0, December 2019, to January 2019.
    EXPECT_EQ(toDate(DateSerial(2020, 13, 1)), QDate(2021, 1, 1));
    EXPECT_EQ(toDate(DateSerial(2020, 3, 0)), QDate(2020, 2, 29));
    EXPECT_EQ(toDate(DateSerial(2020, 0, 15)), QDate(2019, 12, 15));
    EXPECT_EQ(toDate(DateSerial(2020, -11, 1)), QDate(2019, 1, 1));
    EXPECT_EQ(toDate(DateSerial(2021, 1, 32)), QDate(2021, 2, 1));
    // Two-digit years are split between 29 and 30: 29 becomes 2029, 30 becomes 1930.
    EXPECT_EQ(toDate(DateSerial(29, 1, 1)), QDate(2029, 1, 1));
    EXPECT_EQ(toDate(DateSerial(30, 1, 1)), QDate(1930, 1, 1));
    EXPECT_VB_ERROR(err::InvalidProcedureCall, DateSerial(10000, 1, 1));
    // Arguments at the limits of int must end in this error too, not in a sum that wraps round to
    // a plausible date.
    EXPECT_VB_ERROR(err::InvalidProcedureCall, DateSerial(2000, INT32_MIN, INT32_MIN));
    EXPECT_VB_ERROR(err::InvalidProcedureCall, DateSerial(INT32_MAX, INT32_MAX, 1));
    EXPECT_EQ(TimeSerial(12, 0, 0), 0.5);
    EXPECT_EQ(TimeSerial(0, 90, 0), TimeSerial(1, 30, 0));
    // Hours past 24 are not cut off: the serial exceeds 1, so adding it to a date moves on to the
    // next day.
    EXPECT_EQ(TimeSerial(25, 0, 0), 25.0 / 24.0);
    const double s = DateSerial(2026, 3, 7) + TimeSerial(14, 5, 9);
    EXPECT_EQ(Year(s), 2026);
    EXPECT_EQ(Month(s), 3);
    EXPECT_EQ(Day(s), 7);
    EXPECT_EQ(Hour(s), 14);
    EXPECT_EQ(Minute(s), 5);
    EXPECT_EQ(Second(s), 9);
    // Weekday counts from Sunday as 1.
    EXPECT_EQ(Weekday(s), 7); // a Saturday
}

TEST(DateSerials, TextInTheUserLocale)
{
    const double s = DateSerial(2026, 3, 7);
    LocaleScope nl(QStringLiteral("nl_NL"));
    EXPECT_EQ(dateText(s), "07-03-2026");
    // The time is written only when there is one, and the date is left out when the whole part of
    // the serial is 0, as in the next check.
    EXPECT_EQ(dateText(s + TimeSerial(14, 5, 9)), "07-03-2026 14:05:09");
    EXPECT_EQ(dateText(TimeSerial(14, 5, 9)), "14:05:09");
}

TEST(Clock, InjectedAndRestored)
{
    const QDateTime at(QDate(2026, 12, 13), QTime(15, 30, 45, 250));
    {
        ClockScope fixed(at);
        // Now and Time drop the 250 milliseconds; Timer below keeps them as 45.25 seconds.
        EXPECT_EQ(Now(), DateSerial(2026, 12, 13) + TimeSerial(15, 30, 45));
        EXPECT_EQ(Date(), DateSerial(2026, 12, 13));
        EXPECT_EQ(Time(), TimeSerial(15, 30, 45));
        EXPECT_DOUBLE_EQ(Timer(), 15 * 3600 + 30 * 60 + 45.25);
        auto movable = std::make_shared<FixedClock>(at);
        // The inner scope takes over from the fixed clock. The test keeps its own pointer to the
        // clock, so it can move the time on while the scope is active: 45.25 seconds becomes
        // 46.25, which Now gives as 46.
        ClockScope inner(movable);
        movable->advanceMs(1000);
        EXPECT_EQ(Now(), DateSerial(2026, 12, 13) + TimeSerial(15, 30, 46));
    }
    // Back on the system clock.
    EXPECT_GT(Now(), DateSerial(2020, 1, 1));
}

TEST(Locale, SeparatorsAndLanguageName)
{
    {
        LocaleScope nl(QStringLiteral("nl_NL"));
        EXPECT_EQ(decimalSeparator(), ",");
        EXPECT_EQ(listSeparator(), ";");
        EXPECT_EQ(systemLanguageName(), "Nederlands");
    }
    {
        LocaleScope en(QStringLiteral("en_GB"));
        EXPECT_EQ(listSeparator(), ",");
        EXPECT_FALSE(systemLanguageName().isEmpty());
    }
    LocaleScope c(QLocale::c());
    // The C locale stands for no language, so both names are empty rather than a default.
    EXPECT_EQ(systemLanguageName(), "");
    EXPECT_EQ(systemLanguageBaseName(), "");
}

TEST(Locale, LanguageNameWithoutTerritory)
{
    const struct {
        const char* locale;
        const char* name;
    } cases[] = {{"en_US", "English"}, {"en_GB", "English"}, {"nl_BE", "Nederlands"}, {"nl_NL", "Nederlands"},
                 {"de_CH", "Deutsch"}, {"fr_CA", "français"}};
    for (const auto& c : cases) {
        LocaleScope scope(QString::fromLatin1(c.locale));
        // The names are in the language itself, so "français" has a letter outside ASCII and must
        // be read as UTF-8; the locale codes are plain Latin-1.
        EXPECT_EQ(systemLanguageBaseName(), QString::fromUtf8(c.name)) << c.locale;
    }
}
