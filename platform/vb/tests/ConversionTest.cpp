/*
 * Fixes how texts, numbers and dates turn into one another: reading, writing, rounding and Format
 * masks. Three ways of reading a number are kept apart: Val takes a numeric prefix with a point in
 * any locale, CDbl and its kin read the whole text loosely in the user's locale, and the Typed
 * functions read it strictly. Many cases are tables whose rows hold one input and the result for
 * each locale, run under a LocaleScope. Rounding depends on the route: CInt, CLng and Round take
 * halves to the even neighbour, Format takes them away from zero.
 */
#include "vb/Conversion.h"
#include "vb/Locale.h"

#include "CLibraryLocale.h"
#include "VbTestSupport.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

using namespace vb;

TEST(Val, NumericPrefixRule)
{
    // Reading stops at the first character that cannot continue the number, blanks between digits
    // are skipped, and an exponent without digits is dropped, so "1e+" is 1. Hex that fits 16 bits
    // is read as a signed Integer: &HFFFF is -1, while &H10000 is 65536. A bare & means octal: &17
    // is 8 + 7 = 15.
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"", 0},          {"abc", 0},         {"12abc", 12},     {" 1 2 3", 123},    {"\t-4.5", -4.5},
        {"1,5", 1},       {".5", 0.5},        {"-.25x", -0.25},  {"1e3", 1000},      {"2.5D2", 250},
        {"1e", 1},        {"1e+", 1},         {"+7", 7},         {"&HFF", 255},      {"&HFFFF", -1},
        {"&H10000", 65536}, {"&O17", 15},     {"&17", 15},       {"&Hxyz", 0},       {"2.0", 2},
        {"1.2.3", 1.2},   {"  version", 0},   {"-", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Val(QString::fromUtf8(c.text)), c.expected) << c.text;
    EXPECT_VB_ERROR(err::Overflow, Val(QStringLiteral("1e999")));
}

TEST(Val, IgnoresTheLocale)
{
    LocaleScope nl(QStringLiteral("nl_NL"));
    EXPECT_EQ(Val(QStringLiteral("2.5")), 2.5);
    EXPECT_EQ(Val(QStringLiteral("2,5")), 2);
}

TEST(Str, SignBlankAndNoLeadingZero)
{
    LocaleScope nl(QStringLiteral("nl_NL")); // Str never follows the locale
    // The leading blank holds the place of the sign, so positive and negative numbers take equal
    // width.
    EXPECT_EQ(Str(5), " 5");
    EXPECT_EQ(Str(-3), "-3");
    EXPECT_EQ(Str(0), " 0");
    EXPECT_EQ(Str(0.5), " .5");
    EXPECT_EQ(Str(-0.5), "-.5");
    EXPECT_EQ(Str(1234.5678), " 1234.5678");
    // 1e15 needs 16 digits, one more than the 15 a Double is written with, so it moves to the
    // exponent form.
    EXPECT_EQ(Str(1e15), " 1E+15");
    EXPECT_EQ(Str(1e-5), " 1E-05");
    EXPECT_EQ(Str(0.1f), " .1");
    EXPECT_EQ(Str(1.0 / 3.0), " .333333333333333");
    EXPECT_EQ(Str(1.0f / 3.0f), " .3333333");
    EXPECT_EQ(Str(Variant(int16_t{7})), " 7");
}

TEST(NumberText, GeneralAndCompactForms)
{
    LocaleScope nl(QStringLiteral("nl_NL")); // neither follows the locale
    // The two forms differ only in the 0 before the point of a plain fraction; the exponent form
    // is the same in both.
    struct Case {
        double value;
        const char* general;
        const char* compact;
    } cases[] = {
        {0.5, "0.5", ".5"},     {-0.25, "-0.25", "-.25"},    {12, "12", "12"},      {0, "0", "0"},
        {1e15, "1E+15", "1E+15"}, {-1.5e-7, "-1.5E-07", "-1.5E-07"}, {155000.25, "155000.25", "155000.25"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(generalNumberText(c.value), QString::fromUtf8(c.general));
        EXPECT_EQ(compactNumberText(c.value), QString::fromUtf8(c.compact));
    }
}

TEST(CStr, FollowsTheLocale)
{
    // The rows sit on both sides of the switch to exponent form: 15 digits are written out and
    // 1e15 is not, 0.0001 is written out and 0.00001 is not. The sum 0.1 + 0.2 is slightly above
    // 0.3 as a Double, which 15 digits hide. Thousands are never grouped here.
    struct Case {
        double value;
        const char* c;
        const char* nl;
    } cases[] = {
        {1.5, "1.5", "1,5"},
        {-0.25, "-0.25", "-0,25"},
        {1234567.0, "1234567", "1234567"},
        {123456789012345.0, "123456789012345", "123456789012345"},
        {1e15, "1E+15", "1E+15"},
        {0.0001, "0.0001", "0,0001"},
        {0.00001, "1E-05", "1E-05"},
        {1.5e-7, "1.5E-07", "1,5E-07"},
        {0.1 + 0.2, "0.3", "0,3"},
    };
    for (const Case& c : cases) {
        {
            LocaleScope l(QLocale::c());
            EXPECT_EQ(CStr(c.value), QString::fromUtf8(c.c));
        }
        {
            LocaleScope l(QStringLiteral("nl_NL"));
            EXPECT_EQ(CStr(c.value), QString::fromUtf8(c.nl));
        }
    }
    LocaleScope l(QLocale::c());
    // Widened to a Double this value would show digits beyond 0.1, so a Single must be written
    // with its own 7 digits.
    EXPECT_EQ(CStr(0.1f), "0.1");
    EXPECT_EQ(CStr(Variant(true)), "True");
    EXPECT_EQ(CStr(Variant()), "");
    EXPECT_VB_ERROR(err::InvalidUseOfNull, CStr(Variant(Null{})));
}

TEST(CIntCLng, RoundHalfToEvenAndOverflow)
{
    // Exact halves go to the even neighbour, so 1.5 and 2.5 both give 2. Rounding comes before the
    // range check: -32768.4 still fits an Integer because it rounds to -32768.
    struct Case {
        double value;
        int expected;
    } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3},
        {-32768.4, -32768}, {32767.49, 32767},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CInt(c.value), c.expected) << c.value;
        EXPECT_EQ(CLng(c.value), c.expected) << c.value;
    }
    // Just below the half, 32767.49 fitted; this rounds to 32768 and no longer does.
    EXPECT_VB_ERROR(err::Overflow, CInt(32767.5));
    EXPECT_VB_ERROR(err::Overflow, CInt(-32768.6));
    EXPECT_VB_ERROR(err::Overflow, CLng(2147483647.5));
    // NaN compares false with either limit, so a range check that only looks for values outside
    // the limits would let it through.
    EXPECT_VB_ERROR(err::Overflow, CLng(std::nan("")));
    EXPECT_EQ(CLng(-2147483648.0), INT32_MIN);
    {
        LocaleScope c(QLocale::c()); // a text is read in the user's locale
        EXPECT_EQ(CLng(Variant(QStringLiteral(" 2.5 "))), 2);
    }
    EXPECT_VB_ERROR(err::TypeMismatch, CInt(Variant(QStringLiteral("x"))));
    EXPECT_VB_ERROR(err::InvalidUseOfNull, CLng(Variant(Null{})));
    // True counts as -1 in numbers, not as the 1 that C++ would give.
    EXPECT_EQ(CInt(Variant(true)), -1);
}

TEST(CDbl, ParsesInTheUserLocale)
{
    {
        LocaleScope l(QLocale::c());
        EXPECT_EQ(CDbl(Variant(QStringLiteral("1.5"))), 1.5);
        EXPECT_EQ(CDbl(Variant(QStringLiteral("1,234.5"))), 1234.5);
        EXPECT_EQ(CDbl(Variant(QStringLiteral(" -2e3 "))), -2000);
        EXPECT_VB_ERROR(err::TypeMismatch, CDbl(Variant(QStringLiteral("1.5x"))));
        // An empty text is no number, although an Empty Variant counts as 0.
        EXPECT_VB_ERROR(err::TypeMismatch, CDbl(Variant(QStringLiteral(""))));
    }
    LocaleScope l(QStringLiteral("nl_NL"));
    EXPECT_EQ(CDbl(Variant(QStringLiteral("1,5"))), 1.5);
    EXPECT_EQ(CDbl(Variant(QStringLiteral("1.234,5"))), 1234.5);
    EXPECT_EQ(CSng(Variant(QStringLiteral("0,1"))), 0.1f);
    // 1e300 is a valid Double but far above the largest Single, about 3.4e38.
    EXPECT_VB_ERROR(err::Overflow, CSng(Variant(1e300)));
}

TEST(IsNumeric, TextsInBothLocales)
{
    struct Case {
        const char* text;
        bool c;
        bool nl;
    } cases[] = {
        {"12", true, true},    {"1.5", true, true /* group separator */}, {"1,5", true, true},
        {" 1E3 ", true, true}, {"", false, false},  {"-", false, false},  {"abc", false, false},
        {"12a", false, false}, {"&HFF", true, true}, {"1,5x", false, false},
    };
    for (const Case& c : cases) {
        {
            LocaleScope l(QLocale::c());
            EXPECT_EQ(IsNumeric(QString::fromUtf8(c.text)), c.c) << c.text;
        }
        {
            LocaleScope l(QStringLiteral("nl_NL"));
            EXPECT_EQ(IsNumeric(QString::fromUtf8(c.text)), c.nl) << c.text;
        }
    }
    EXPECT_TRUE(IsNumeric(Variant()));
    EXPECT_FALSE(IsNumeric(Variant(Null{})));
    EXPECT_TRUE(IsNumeric(Variant(true)));
}

// What a user types: a decimal written with the other language's sign is no
// number (the stored-text reading makes 17 of "1.7" on a Dutch desktop); a
// number grouped as the locale groups it reads as before.
TEST(TypedNumbers, GroupSeparatorsStandInThrees)
{
    // Marks a text that the strict reading must refuse.
    const std::optional<double> none;
    // The same text can be a different number per locale: "1.234" is 1.234 where the point is the
    // decimal sign and 1234 under nl_NL, where it closes a group of three. Groups after the first
    // need exactly three digits, so "12,34,567" fails everywhere, and they may not stand in the
    // exponent, as in "2e3.000". With an exponent after the groups, "1.234e2" under nl_NL is 1234
    // times 100.
    struct Case {
        const char* text;
        std::optional<double> c, en, nl;
    } cases[] = {
        {"1.7", 1.7, 1.7, none},
        {"-0.3", -0.3, -0.3, none},
        {"1,7", none, none, 1.7},
        {"-0,3", none, none, -0.3},
        {"1.234,5", none, none, 1234.5},
        {"1,234.5", 1234.5, 1234.5, none},
        {" -2.500,75 ", none, none, -2500.75},
        {"12.345.678", none, none, 12345678},
        {"12,345,678", 12345678, 12345678, none},
        {"1.234", 1.234, 1.234, 1234},
        {"1,234", 1234, 1234, 1.234},
        {"1234,567", none, none, 1234.567},
        {"1234.567", 1234.567, 1234.567, none}, // four digits before the first group
        {"0.300", 0.3, 0.3, none},              // no grouped number starts with 0
        {"0,300", none, none, 0.3},
        {"12,34,567", none, none, none},
        {"1.23,4", none, none, none},
        {"1.", 1, 1, none},
        {".5", 0.5, 0.5, none},
        {",5", none, none, 0.5},
        {"1.234e2", 123.4, 123.4, 123400},
        {"1,234.5E2", 123450, 123450, none},
        {"2e3.000", none, none, none},
        {"1,5,0", none, none, none},
        {"12", 12, 12, 12},
        {" 1E3 ", 1000, 1000, 1000},
        {"&HFF", 255, 255, 255},
        {"1 234", none, none, none},
        {"abc", none, none, none},
        {"", none, none, none},
    };
    // Each locale name is paired with a pointer to the column that holds its results, so a further
    // locale needs a new field in Case and an entry here.
    const std::pair<const char*, std::optional<double> Case::*> locales[] = {
        {"C", &Case::c}, {"en_US", &Case::en}, {"nl_NL", &Case::nl}};
    for (const auto& [name, column] : locales) {
        LocaleScope l{QString::fromLatin1(name)};
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + " '" + c.text + "'");
            const QString text = QString::fromUtf8(c.text);
            const std::optional<double> want = c.*column;
            // No row expects -1, so a reading that reports success without storing a number is
            // noticed.
            double got = -1;
            EXPECT_EQ(parseTypedNumber(text, got), want.has_value());
            EXPECT_EQ(IsNumericTyped(text), want.has_value());
            if (want) {
                EXPECT_EQ(got, *want);
                EXPECT_EQ(CDblTyped(text), *want);
                EXPECT_EQ(CSngTyped(text), static_cast<float>(*want));
            } else {
                EXPECT_VB_ERROR(err::TypeMismatch, CDblTyped(text));
                EXPECT_VB_ERROR(err::TypeMismatch, CSngTyped(text));
                // CLngTyped is checked here only for refusal: it rounds, so its results would
                // differ from the column for values such as 1.7.
                EXPECT_VB_ERROR(err::TypeMismatch, CLngTyped(text));
            }
            // Every number the user can type reads as the stored-text reading
            // reads it.
            double stored = -1;
            // Nothing is asked of the loose reading for refused texts, since it may accept them.
            if (want) {
                EXPECT_TRUE(parseNumber(text, stored));
                EXPECT_EQ(stored, *want);
            }
        }
    }
}

TEST(TypedNumbers, WholeNumbersAndRanges)
{
    LocaleScope nl{QStringLiteral("nl_NL")};
    // The strict reading also rounds halves to even: 2,5 gives 2 and 3,5 gives 4.
    EXPECT_EQ(CLngTyped(QStringLiteral("2,5")), 2);
    EXPECT_EQ(CLngTyped(QStringLiteral("3,5")), 4);
    EXPECT_EQ(CLngTyped(QStringLiteral("1.000.000")), 1000000);
    // The text is a proper number but exceeds 2147483647, so the error is Overflow and not Type
    // mismatch.
    EXPECT_VB_ERROR(err::Overflow, CLngTyped(QStringLiteral("3e10")));
    EXPECT_VB_ERROR(err::Overflow, CSngTyped(QStringLiteral("1e300")));
    // A text beyond the Double range does not count as a number at all, so this is a mismatch,
    // whereas Val raises Overflow for the same text.
    EXPECT_VB_ERROR(err::TypeMismatch, CDblTyped(QStringLiteral("1e999")));
}

// Stored text (database values, grid files, keys) keeps the runtime's loose
// reading of group separators.
TEST(TypedNumbers, StoredTextKeepsTheLooseReading)
{
    LocaleScope nl{QStringLiteral("nl_NL")};
    // The loose reading drops group separators wherever they stand: "1.7" becomes 17 and "-0.3"
    // becomes -03, which is -3.
    EXPECT_EQ(CDbl(Variant(QStringLiteral("1.7"))), 17);
    EXPECT_EQ(CSng(Variant(QStringLiteral("-0.3"))), -3.0f);
    EXPECT_TRUE(IsNumeric(QStringLiteral("0.300")));
    LocaleScope en{QStringLiteral("en_US")};
    EXPECT_EQ(CDbl(Variant(QStringLiteral("1,7"))), 17);
}

TEST(IntFixHexRound, WholeParts)
{
    // Int goes down to the next whole number and Fix cuts towards zero, so they differ only for
    // negative fractions.
    EXPECT_EQ(Int(-2.5), -3);
    EXPECT_EQ(Fix(-2.5), -2);
    EXPECT_EQ(Int(2.7), 2);
    EXPECT_TRUE(Int(Variant(Null{})).isNull());
    // The result keeps the type of the operand instead of widening to Double.
    EXPECT_EQ(Int(Variant(-1.5f)).type(), VarType::Single);
    EXPECT_EQ(Hex(255), "FF");
    EXPECT_EQ(Hex(-1), "FFFFFFFF");
    // The width follows the argument's type: -1 as a 16-bit Integer gives four digits, as an int
    // above it gives eight.
    EXPECT_EQ(Hex(int16_t{-1}), "FFFF");
    EXPECT_EQ(Hex(Variant(int16_t{-2})), "FFFE");
    EXPECT_EQ(Hex(Variant(2.5)), "2");
    EXPECT_EQ(Oct(8), "10");
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(3.5), 4);
    // 1.25 is stored exactly, so this is a true half and goes to the even digit 2; Format with
    // "0.0" makes 1.3 of the same number.
    EXPECT_EQ(Round(1.25, 1), 1.2);
    EXPECT_VB_ERROR(err::InvalidProcedureCall, Round(1.0, -1));
}

TEST(CheckedArithmetic, ErrorsInsteadOfInfOrNaN)
{
    EXPECT_EQ(Div(1.0, 4.0), 0.25);
    EXPECT_VB_ERROR(err::DivisionByZero, Div(1.0, 0.0));
    // Zero by zero is an Overflow, unlike another number divided by zero.
    EXPECT_VB_ERROR(err::Overflow, Div(0.0, 0.0));
    // Both operands are finite, but the quotient would be 1e616, so the result has to be checked
    // as well as the divisor.
    EXPECT_VB_ERROR(err::Overflow, Div(1e308, 1e-308));
    EXPECT_VB_ERROR(err::DivisionByZero, Div(1.0f, 0.0f));
    EXPECT_VB_ERROR(err::InvalidProcedureCall, Sqr(-1.0));
    EXPECT_EQ(Sqr(4.0), 2.0);
    EXPECT_VB_ERROR(err::InvalidProcedureCall, Log(0.0));
    EXPECT_VB_ERROR(err::Overflow, Exp(1000.0));
    EXPECT_VB_ERROR(err::Overflow, toInt16Checked(40000));
    EXPECT_EQ(toInt32Checked(-5), -5);
}

// Format tables run under "C" and nl_NL: the same mask, the locale's
// separators.
namespace {
// Kept outside the tests so that the same table runs with the C library's locale as found and
// again under the Dutch one.
void expectNumberMasksInBothLocales()
{
    // Halves go away from zero, so -2.5 gives -3, and 1.005 gives 1.01 although the stored double
    // lies just below it. A comma at the end of the mask divides by 1000: 1234567 becomes 1,235. A
    // second section serves negative numbers and replaces the minus sign, a third serves zero.
    // With # no digit is forced, so 1 under "0.##" keeps a bare point.
    struct Case {
        double value;
        const char* mask;
        const char* c;
        const char* nl;
    } cases[] = {
        {2.5, "0", "3", "3"},
        {-2.5, "0", "-3", "-3"},
        {-0.4, "0", "-0", "-0"},
        {1.25, "0.0", "1.3", "1,3"},
        {0.125, "0.00", "0.13", "0,13"},
        {1.005, "0.00", "1.01", "1,01"},
        {2.0, "0.000", "2.000", "2,000"},
        {-1234.5678, "0.00", "-1234.57", "-1234,57"},
        {42, "00000", "00042", "00042"},
        {123456, "00000", "123456", "123456"},
        {1234567.891, "#,##0", "1,234,568", "1.234.568"},
        {999.5, "#,##0", "1,000", "1.000"},
        {0, "#,##0", "0", "0"},
        {0.5, "#.00", ".50", ",50"},
        {1, "0.##", "1.", "1,"},
        {1.5, "0.##", "1.5", "1,5"},
        {0.256, "0%", "26%", "26%"},
        {12345, "0.000E+0", "1.235E+4", "1,235E+4"},
        {0.5, "0.0E-00", "5.0E-01", "5,0E-01"},
        {12, "00", "12", "12"},
        {7, "0000", "0007", "0007"},
        {12345, "0.00E+00", "1.23E+04", "1,23E+04"},
        {0.00012345, "0.00E+00", "1.23E-04", "1,23E-04"},
        {1234567, "#,##0,", "1,235", "1.235"},
        {5, "0.0;(0.0)", "5.0", "5,0"},
        {-5, "0.0;(0.0)", "(5.0)", "(5,0)"},
        {0, "0.0;(0.0);\"nul\"", "nul", "nul"},
        {7, "\"Q = \"0.00", "Q = 7.00", "Q = 7,00"},
        {3.14159, "Fixed", "3.14", "3,14"},
        {1234.5, "Standard", "1,234.50", "1.234,50"},
        {0.5, "Percent", "50.00%", "50,00%"},
        {1234.5, "General Number", "1234.5", "1234,5"},
        {1234.5, "Scientific", "1.23E+03", "1,23E+03"},
        {1, "Yes/No", "Yes", "Yes"},
        {0, "True/False", "False", "False"},
        // Figures of the program's files and reports.
        {858, "0.0", "858.0", "858,0"},
        {0.222, "0.000", "0.222", "0,222"},
        {2, "0.0", "2.0", "2,0"},
        {1234.5, "0.0", "1234.5", "1234,5"},
        {46.5, "0.0", "46.5", "46,5"},
        {6.35, "0.00", "6.35", "6,35"},
        {-0.0005, "0.000", "-0.001", "-0,001"},
        {1.5e-7, "0.00E+00", "1.50E-07", "1,50E-07"},
    };
    for (const Case& c : cases) {
        {
            LocaleScope l(QLocale::c());
            EXPECT_EQ(Format(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.c)) << c.value << " " << c.mask;
        }
        {
            LocaleScope l(QStringLiteral("nl_NL"));
            EXPECT_EQ(Format(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.nl)) << c.value << " " << c.mask;
        }
    }
}
} // namespace

TEST(Format, NumberMasksInBothLocales) { expectNumberMasksInBothLocales(); }

// The C library of a Dutch desktop writes a decimal comma where printf
// would write the point; Format never shows it ("8,5,8" for 858).
TEST(Format, NumberMasksUnderTheCLibraryOfADutchDesktop)
{
    // Must come before the table runs; each row then sets the runtime's own locale on top of it.
    VK_WITH_DUTCH_C_LIBRARY(dutch);
    expectNumberMasksInBothLocales();
}

TEST(Format, OtherValues)
{
    LocaleScope l(QLocale::c());
    // Null gives an empty text whatever the mask, while Empty in the next check is formatted as 0.
    EXPECT_EQ(Format(Variant(Null{}), QStringLiteral("0.00")), "");
    EXPECT_EQ(Format(Variant(), QStringLiteral("0.00")), "0.00");
    // A text that is no number passes through unchanged; one that reads as a number takes the
    // mask.
    EXPECT_EQ(Format(Variant(QStringLiteral("abc")), QStringLiteral("0.00")), "abc");
    EXPECT_EQ(Format(Variant(QStringLiteral("2.5")), QStringLiteral("0.00")), "2.50");
    EXPECT_EQ(Format(Variant(2.5), QString()), "2.5");
    EXPECT_EQ(FormatNumber(1234.567), "1,234.57");
    // A Single rounds on the digits it holds: 2.675f is 2.67499995... as a
    // double but 2.675 as a Single.
    EXPECT_EQ(Format(Variant(2.675f), QStringLiteral("0.00")), "2.68");
    EXPECT_EQ(Format(Variant(static_cast<double>(2.675f)), QStringLiteral("0.00")), "2.67");
    EXPECT_EQ(Format(Variant(1234.5f), QStringLiteral("General Number")), "1234.5");
    EXPECT_EQ(FormatNumber(1234.567, 1, false), "1234.6");
}

TEST(Format, PercentBeyondTheDoubleRangeIsAnOverflow)
{
    LocaleScope l(QLocale::c());
    // A percent sign multiplies by 100 wherever it stands in the mask, and 1e310 is beyond the
    // largest Double, about 1.8e308.
    for (const char* mask : {"0%", "0.00E+00%", "#,##0.0%", "%0"})
        EXPECT_VB_ERROR(err::Overflow, Format(Variant(1e308), QString::fromLatin1(mask))) << mask;
    EXPECT_VB_ERROR(err::Overflow, Format(Variant(-1e307), QStringLiteral("0%%")));
    EXPECT_EQ(Format(Variant(0.125), QStringLiteral("0.0%")), "12.5%");
    // The largest case that still fits: 1e306 times 100 is 1e308, so the limit applies to the
    // product and not to the input.
    EXPECT_EQ(Format(Variant(1e306), QStringLiteral("0.00E+00%")), "1.00E+308%");
}

TEST(Format, DateMasks)
{
    // 2026-03-07 14:05:09
    const double serial = DateSerial(2026, 3, 7) + TimeSerial(14, 5, 9);
    // Wrapping the serial in DateValue makes the Variant a Date; a bare double would be stored as
    // a Double.
    const Variant d(DateValue{serial});
    // In these masks mm is the month, but after an hour part it means minutes: "dd-mm-yyyy" shows
    // 03 and "hh:mm" shows 05, while nn is minutes. AM/PM turns h into the 12-hour count, 14 to 2.
    // The '/' is replaced by the locale's date separator, a dash under nl_NL. A nullptr in column
    // c leaves that row unchecked under the C locale.
    struct Case {
        const char* mask;
        const char* c;
        const char* nl;
    } cases[] = {
        {"yyyy-MM-dd hh:mm:ss", "2026-03-07 14:05:09", "2026-03-07 14:05:09"},
        {"dd-mm-yyyy hh:mm:ss", "07-03-2026 14:05:09", "07-03-2026 14:05:09"},
        {"yyyy-mm-dd", "2026-03-07", "2026-03-07"},
        {"yyyy-MM-dd hh:mm", "2026-03-07 14:05", "2026-03-07 14:05"},
        {"d-m-yy", "7-3-26", "7-3-26"},
        {"hh:nn", "14:05", "14:05"},
        {"h:mm AM/PM", "2:05 PM", "2:05 PM"},
        {"Long Time", "14:05:09", "14:05:09"},
        {"Short Date", nullptr, "07-03-2026"},
        {"dd/mm/yyyy", nullptr, "07-03-2026"},
        {"mmmm", "March", "maart"},
    };
    for (const Case& c : cases) {
        if (c.c) {
            LocaleScope l(QLocale::c());
            EXPECT_EQ(Format(d, QString::fromUtf8(c.mask)), QString::fromUtf8(c.c)) << c.mask;
        }
        {
            LocaleScope l(QStringLiteral("nl_NL"));
            EXPECT_EQ(Format(d, QString::fromUtf8(c.mask)), QString::fromUtf8(c.nl)) << c.mask;
        }
    }
    {
        // The mask's ':' is the locale's time separator.
        LocaleScope fi(QStringLiteral("fi_FI"));
        EXPECT_EQ(Format(d, QStringLiteral("hh:nn")), "14.05");
    }
    // A number formatted with a date mask is a serial.
    LocaleScope l(QLocale::c());
    // The whole part 0 is 1899-12-30 and the half day is 12:00.
    EXPECT_EQ(Format(0.5, QStringLiteral("yyyy-mm-dd hh:nn")), "1899-12-30 12:00");
}
