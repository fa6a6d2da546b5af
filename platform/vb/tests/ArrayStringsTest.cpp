/*
 * Pins the bounds rules of the runtime's arrays and the results of its text functions. The array
 * case drives one Array through a chain of resizes, so each check rests on the bounds and values
 * left by the statements before it. The text case compares literal results, with positions counted
 * from 1 and 0 meaning not found, and ends with a table for the stars of Like.
 */
#include "vb/Array.h"
#include "vb/Strings.h"

#include "VbTestSupport.h"

using namespace vb;

TEST(Array, LowerBoundsAndReDim)
{
    Array<int> a(1, 3);
    EXPECT_EQ(LBound(a), 1);
    EXPECT_EQ(UBound(a), 3);
    a(1) = 10;
    a(3) = 30;
    EXPECT_VB_ERROR(err::SubscriptOutOfRange, a(0));
    EXPECT_VB_ERROR(err::SubscriptOutOfRange, a(4));
    // Only the upper bound is passed: elements 1 and 3 keep their index and value, and the added
    // element 5 starts at 0.
    a.ReDimPreserve(5);
    EXPECT_EQ(a(1), 10);
    EXPECT_EQ(a(3), 30);
    EXPECT_EQ(a(5), 0);
    a.ReDimPreserve(1);
    EXPECT_EQ(UBound(a), 1);
    a.ReDim(-2, 2);
    EXPECT_EQ(a(-2), 0);
    a.ReDim(0, -1); // dimensioned but empty
    EXPECT_EQ(UBound(a), -1);
    // An upper bound one below the lower still gives an array without elements; one step further,
    // 0 to -2, is refused.
    EXPECT_VB_ERROR(err::SubscriptOutOfRange, a.ReDim(0, -2));
    Array<bool> flags;
    // An array that was never dimensioned has no bounds to report, unlike the empty one above,
    // which answers -1.
    EXPECT_VB_ERROR(err::SubscriptOutOfRange, flags.UBound());
    flags.ReDim(0, 2);
    flags(2) = true;
    EXPECT_TRUE(flags(2));
}

TEST(Strings, OneBasedFunctionsAndTrim)
{
    EXPECT_EQ(Trim(QStringLiteral("\t a b  ")), "\t a b"); // spaces only
    EXPECT_EQ(LTrim(QStringLiteral("  x ")), "x ");
    EXPECT_EQ(RTrim(QStringLiteral("  x ")), "  x");
    EXPECT_EQ(Mid(QStringLiteral("abcdef"), 2, 3), "bcd");
    EXPECT_EQ(Mid(QStringLiteral("abcdef"), 5), "ef");
    EXPECT_EQ(Mid(QStringLiteral("abc"), 9), "");
    EXPECT_VB_ERROR(err::InvalidProcedureCall, Mid(QStringLiteral("abc"), 0));
    EXPECT_EQ(Left(QStringLiteral("abc"), 5), "abc");
    EXPECT_EQ(Right(QStringLiteral("abc"), 2), "bc");
    EXPECT_VB_ERROR(err::InvalidProcedureCall, Left(QStringLiteral("abc"), -1));
    EXPECT_EQ(InStr(QStringLiteral("abcabc"), QStringLiteral("c")), 3);
    // The start only moves where the search begins; the result still counts from the front of the
    // text, so the second c is 6.
    EXPECT_EQ(InStr(4, QStringLiteral("abcabc"), QStringLiteral("c")), 6);
    EXPECT_EQ(InStr(QStringLiteral("abc"), QStringLiteral("B")), 0);
    EXPECT_EQ(InStr(QStringLiteral("abc"), QStringLiteral("B"), true), 2);
    // An empty search text is found at the start position itself, here 2, but an empty text to
    // search in gives 0.
    EXPECT_EQ(InStr(2, QStringLiteral("abc"), QString()), 2);
    EXPECT_EQ(InStr(QString(), QString()), 0);
    EXPECT_EQ(InStrRev(QStringLiteral("a.b.c"), QStringLiteral(".")), 4);
    // The backward search begins at position 3, so the point at 4 is passed over.
    EXPECT_EQ(InStrRev(QStringLiteral("a.b.c"), QStringLiteral("."), 3), 2);
    QString s = QStringLiteral("abcdef");
    // The text is overwritten in place and keeps its length: from position 5 only two characters
    // fit, so the Z is dropped.
    MidAssign(s, 5, QStringLiteral("XYZ"));
    EXPECT_EQ(s, "abcdXY");
    EXPECT_TRUE(Split(QString()).isEmpty());
    EXPECT_EQ(Split(QStringLiteral("a,,b"), QStringLiteral(",")).size(), 3);
    EXPECT_EQ(Chr(128), QString(QChar(0x20AC)));
    EXPECT_EQ(Asc(QString(QChar(0xB3))), 0xB3);
    EXPECT_EQ(Asc(QStringLiteral("\u20AC")), 128);
    EXPECT_VB_ERROR(err::InvalidProcedureCall, Chr(256));
    EXPECT_TRUE(Like(QStringLiteral("Kaart7.map"), QStringLiteral("K*#.map")));
    EXPECT_TRUE(Like(QStringLiteral("b"), QStringLiteral("[a-c]")));
    EXPECT_FALSE(Like(QStringLiteral("b"), QStringLiteral("[!a-c]")));
    EXPECT_FALSE(Like(QStringLiteral("ABC"), QStringLiteral("abc")));
    EXPECT_TRUE(Like(QStringLiteral("ABC"), QStringLiteral("abc"), true));
    struct {
        const char* text;
        const char* pattern;
        bool match;
    } stars[] = {
        {"", "*", true},          {"", "**", true},         {"abc", "a**c", true},
        {"abc", "*c*", true},     {"abc", "*b", false},     {"aXbXc", "a*b*c", true},
        {"abcbd", "*b?", true},   {"ab", "a*b*c", false},   {"abab", "*ab", true},
        // Many stars against a long text that does not match: answered at
        // once, not after trying every split.
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "*a*a*a*a*a*a*a*a*a*a*b", false},
    };
    for (const auto& c : stars)
        EXPECT_EQ(Like(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.match) << c.text << " " << c.pattern;
}
