// The runtime's conversions under the C library's locale of a Dutch desktop.
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Files.h"
#include "vb/Locale.h"

#include "CLibraryLocale.h"
#include "VbTestSupport.h"

#include <QTemporaryDir>

using namespace vb;

namespace {

// A program's Qt application takes the C library's locale from the
// environment at start; so do these tests, so that their run under
// LC_ALL=nl_NL.UTF-8 meets the C library the program meets.
const bool cLibraryLocaleFromEnvironment = std::setlocale(LC_ALL, "") != nullptr;

} // namespace

TEST(DutchCLibrary, TextsOfNumbersAndTheirReadingBack)
{
    (void)cLibraryLocaleFromEnvironment;
    // The macro both declares the scope object and may skip the test, so it must stand in the test
    // body before the first check; the former C locale returns when the object is destroyed.
    VK_WITH_DUTCH_C_LIBRARY(dutch);
    // Val and Str keep their point in any locale.
    EXPECT_EQ(Val(QStringLiteral("12.5")), 12.5);
    EXPECT_EQ(Val(QStringLiteral("0.117")), 0.117);
    EXPECT_EQ(Val(QStringLiteral("-3.25E2")), -325.0);
    EXPECT_EQ(Val(QStringLiteral("12,5")), 12.0);
    // A number too large for a Double raises an error, while one too small, as on the next line,
    // quietly becomes 0.
    EXPECT_VB_ERROR(err::Overflow, Val(QStringLiteral("1E400")));
    EXPECT_EQ(Val(QStringLiteral("1E-400")), 0.0);
    EXPECT_EQ(Str(12.5), QStringLiteral(" 12.5"));
    EXPECT_EQ(Str(0.117f), QStringLiteral(" .117"));
    EXPECT_EQ(generalNumberText(2.0 / 3.0), QStringLiteral("0.666666666666667"));
    {
        // This sets the runtime's own user locale, which is separate from the C library's: CDbl
        // and CStr follow this one.
        LocaleScope nl(QStringLiteral("nl_NL"));
        EXPECT_EQ(CDbl(Variant(QStringLiteral("12,5"))), 12.5);
        EXPECT_EQ(CDbl(Variant(QStringLiteral("1.234,5"))), 1234.5);
        EXPECT_EQ(CStr(2.5), QStringLiteral("2,5"));
        EXPECT_EQ(CStr(1e20), QStringLiteral("1E+20"));
        EXPECT_TRUE(IsNumeric(QStringLiteral("0,117")));
        EXPECT_EQ(Variant(QStringLiteral("6,3")).toDouble(), 6.3);
    }
    LocaleScope c(QLocale::c());
    EXPECT_EQ(CDbl(Variant(QStringLiteral("12.5"))), 12.5);
    EXPECT_EQ(CStr(0.1 + 0.2), QStringLiteral("0.3"));
    // Beyond the Double range IsNumeric answers false, where Val above raises Overflow.
    EXPECT_FALSE(IsNumeric(QStringLiteral("1E400")));
}

TEST(DutchCLibrary, NumberedFilesWriteAndReadTheRuntimesForms)
{
    VK_WITH_DUTCH_C_LIBRARY(dutch);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("n.txt"));
    {
        LocaleScope nl(QStringLiteral("nl_NL"));
        const int n = FreeFile();
        Open(path, OpenMode::Output, n);
        Print(n, {2.4, Semicolon, -0.5});
        Write(n, {2.4, 858.0, 1e-5});
        Close(n);
    }
    // Print follows the user's locale and puts a blank in the sign's place and one after each
    // number; Write keeps the point and separates by commas in any locale.
    EXPECT_EQ(readAll(path), QByteArray(" 2,4 -0,5 \r\n2.4,858,1E-05\r\n"));
    const int n = FreeFile();
    Open(path, OpenMode::Input, n);
    // Reads past the line made by Print, so that the numbers below come from the line made by
    // Write.
    LineInput(n);
    EXPECT_EQ(InputNumber(n), 2.4);
    EXPECT_EQ(InputNumber(n), 858.0);
    EXPECT_EQ(InputNumber(n), 1e-5);
    Close(n);
}

TEST(DutchCLibrary, DatesNameTheirDaysAndMonthsInTheUsersLanguage)
{
    VK_WITH_DUTCH_C_LIBRARY(dutch);
    const Variant monday(DateValue(DateSerial(2026, 12, 14) + TimeSerial(9, 5, 0)));
    LocaleScope nl(QStringLiteral("nl_NL"));
    EXPECT_EQ(Format(monday, QStringLiteral("Long Date")), QStringLiteral("maandag 14 december 2026"));
    EXPECT_EQ(Format(monday, QStringLiteral("ddd yyyy-mm-dd hh:nn")), QStringLiteral("ma 2026-12-14 09:05"));
    EXPECT_EQ(Format(monday, QStringLiteral("Short Date")), QStringLiteral("14-12-2026"));
    // The letters are read by their place: after yyyy they give the month 12, after hh the minutes
    // 05.
    EXPECT_EQ(Format(monday, QStringLiteral("yyyy-MM-dd hh:mm:ss")), QStringLiteral("2026-12-14 09:05:00"));
}
