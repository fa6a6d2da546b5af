// The paragraph writers, the score tally and its mean symbol, and the line
// search over a laid-out text.
#include "main/report/RtfWriters.h"
#include "main/testsupport/MainProgramTest.h"

#include "forms/RichTextWriter.h"

using namespace report;

namespace {

// The fixture adds nothing of its own. The tests that need the prompt recorder or other program
// state derive from it, while the tally test below runs as a plain TEST.
class RtfWritersTest : public MainProgramTest {};

QString row(const TableColumns& c, const QStringList& t, int indent)
{
    // The writer must append to what is already there. The leading X stands for earlier text and
    // is cut off again, so a writer that replaced the document would lose the first character of
    // its paragraph and fail the comparison.
    QString d = QStringLiteral("X");
    AddTableRow(d, c, t, indent);
    return d.mid(1);
}

QString header(const TableColumns& c, const QStringList& t, int indent)
{
    QString d;
    AddTableHeader(d, c, t, indent);
    return d;
}

} // namespace

TEST_F(RtfWritersTest, WritersAppendExactlyTheirParagraph)
{
    // The flag marks a right-aligned column, and the flag also decides which end is cut: abcdef in
    // width 4 keeps abcd, while 1234567.5 in width 6 keeps its last six characters, 4567.5. Each
    // row cell is followed by two blanks, so two empty cells give 4 + 2 + 6 + 2 = 14.
    const TableColumns two{{4, 6}, {false, true}};
    const TableColumns one{{5}, {false}};
    struct Case {
        const char* name;
        QString got;
        QString want;
    };
    // The label is trimmed and padded or cut to the width, but the value keeps its trailing blank.
    // Italic covers the indent and the label and ends before the colon.
    auto label = [](int w, const QString& l, const QString& v, int indent, bool italic) {
        QString d;
        AddLabelValue(d, w, l, v, indent, italic);
        return d;
    };
    // The two heading texts are joined without a separator, so a caller supplies the blank between
    // them itself.
    auto heading = [](bool sub, const QString& t, const QString& s) {
        QString d;
        sub ? AddSubHeading(d, t, s) : AddHeading(d, t, s);
        return d;
    };
    auto para = [](bool small, const QString& t, bool italic) {
        QString d;
        small ? AddSmallText(d, t, italic) : AddParagraph(d, t, italic);
        return d;
    };
    const Case cases[] = {
        // The example: indent 2, widths 4 and 6, "ab" and "12.5".
        {"row", row(two, {"ab", "12.5"}, 2), "\\par   ab      12.5  "},
        {"row cut", row(two, {"abcdef", "1234567.5"}, 0), "\\par abcd  4567.5  "},
        {"row empty cell", row(two, {"", ""}, 0), "\\par " + QString(14, QLatin1Char(' '))},
        {"row one column", row(one, {"x"}, 0), "\\par x      "},
        {"header", header(two, {"ab", "12.5"}, 1), "\\par  {\\ul ab      12.5}"},
        {"header one column", header(one, {"x"}, 0), "\\par {\\ul x    }"},
        {"label", label(6, "  Naam ", "waarde ", 2, false), "\\par   Naam   : waarde "},
        {"label italic", label(6, "Naam", "v", 2, true), "\\par {\\i   Naam  } : v"},
        {"label cut", label(3, "Naampje", "v", 0, false), "\\par Naa : v"},
        {"heading", heading(false, " Algemeen", " 'Waal'"), "\\par {\\f0\\fs26\\b  Algemeen 'Waal'}"},
        {"subheading", heading(true, "Debieten", ""), "\\par {\\f0\\fs22\\b Debieten}"},
        {"paragraph", para(false, "tekst", false), "\\par tekst"},
        {"paragraph italic", para(false, "tekst", true), "\\par {\\i tekst}"},
        {"small", para(true, "", false), "\\par {\\f0\\fs17 }"},
        {"small italic", para(true, "t", true), "\\par {\\f0\\fs17\\i t}"},
        // Data in columns never acts as markup; program texts keep theirs.
        {"cell escaped", row(one, {"{a\\b}"}, 0), "\\par \\{a\\\\b\\}  "},
        {"label escaped", label(4, "é{", "m³", 0, false), "\\par \\'e9\\{   : m\\'b3"},
        {"markup kept", para(false, "tellen {\\b niet} mee €", false), "\\par tellen {\\b niet} mee \\'80"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got.toStdString(), c.want.toStdString()) << c.name;
}

TEST_F(RtfWritersTest, UnequalListsRaiseASubscriptError)
{
    QString d;
    // The first call has a flag too few for its two widths, the second a text too few for its two
    // columns.
    EXPECT_THROW(AddTableRow(d, TableColumns{{3, 3}, {false}}, {"a", "b"}, 0), vb::Error);
    EXPECT_THROW(AddTableRow(d, TableColumns{{3, 3}, {false, false}}, {"a"}, 0), vb::Error);
}

TEST_F(RtfWritersTest, EncodingOfCharactersOutsideAscii)
{
    // rtfEncode leaves backslashes and braces alone, so markup survives. Characters of the
    // Windows-1252 page become two hex digits, and U+0141, which is not in it, becomes its decimal
    // number 321 with a question mark for readers that cannot show it.
    EXPECT_EQ(forms::rtfEncode(QStringLiteral("Geëxporteerde € \u0141 {\\b x}")),
              QStringLiteral("Ge\\'ebxporteerde \\'80 \\u321? {\\b x}"));
    EXPECT_EQ(forms::rtfEscape(QStringLiteral("a\\b{c}")), QStringLiteral("a\\\\b\\{c\\}"));
}

TEST(ScoreSymbols, TallyAndMean)
{
    struct Case {
        QStringList symbols;
        int32_t count;
        double total;
        const char* mean;
    };
    // The symbols count from 2 for ++ down to -2 for --, with o, O and 0 as zero. So ++ and + give
    // 3 over 2, a mean of 1.5, which is already ++. Unknown symbols change neither total nor
    // count, and blanks are not trimmed, so " +" is unknown too. A count of zero gives an empty
    // text, not a zero.
    const Case cases[] = {
        {{"++", "--"}, 2, 0.0, "        0"},
        {{"++", "+"}, 2, 3.0, "       ++"},
        {{"-"}, 1, -1.0, "        -"},
        {{}, 0, 0.0, ""},
        {{"++", "+", "o"}, 3, 3.0, "        +"},
        {{"O", "0", "o"}, 3, 0.0, "        0"},
        {{"--", "-"}, 2, -3.0, "        -"},   // -1.5 belongs to the class above
        {{"--", "--", "-"}, 3, -5.0, "       --"},
        {{" +", "+ +", "a", "", "OO", "x"}, 0, 0.0, ""},
    };
    for (const Case& c : cases) {
        vb::Variant total;
        int32_t count = 0;
        for (const QString& s : c.symbols) AddScoreSymbol(total, count, s);
        EXPECT_EQ(count, c.count) << c.symbols.join(',').toStdString();
        // The total starts Empty, and a list without a known symbol may leave it so; the check
        // reads that as 0.
        EXPECT_DOUBLE_EQ(total.isEmpty() ? 0.0 : total.toDouble(), c.total);
        EXPECT_EQ(MeanScoreSymbol(static_cast<float>(total.isEmpty() ? 0.0 : total.toDouble()), count),
                  QString::fromLatin1(c.mean));
    }
    // The bounds belong to the class above them.
    EXPECT_EQ(MeanScoreSymbol(-0.5f, 1), "        0");
    EXPECT_EQ(MeanScoreSymbol(0.5f, 1), "        +");
    EXPECT_EQ(MeanScoreSymbol(1.5f, 1), "       ++");
}

TEST_F(RtfWritersTest, LineStartSearch)
{
    // Lines of four characters each ("abc" + line end): line k starts at 4k.
    const QString text = QStringLiteral("abc\nabc\nabc\nabc\nabc\n");
    auto lineOf = [](int32_t pos) { return pos / 4; };
    EXPECT_EQ(GetCharFromLine(text, lineOf, 0, 0), -1);
    EXPECT_EQ(GetCharFromLine(text, lineOf, 0, -1), -1);
    for (int line = 1; line < 5; ++line) EXPECT_EQ(GetCharFromLine(text, lineOf, line, 0) + 1, 4 * line) << line;
    EXPECT_EQ(GetCharFromLine(text, lineOf, 3, 4) + 1, 12);
    // Beyond the last line: a position at or beyond the text's end.
    EXPECT_GE(GetCharFromLine(text, lineOf, 9, 0), text.size());
    // A start beyond the wanted line still ends.
    const int32_t r = GetCharFromLine(text, lineOf, 1, 14);
    EXPECT_GE(r, 0);
}

TEST_F(RtfWritersTest, AFailingLineQueryGoesToTheReporter)
{
    const QString text = QStringLiteral("abc\nabc\n");
    int calls = 0;
    auto failing = [&](int32_t) -> int32_t {
        ++calls;
        vb::raise(5);
    };
    // The answer is queued before the call, because the prompt comes up inside it. Abort makes the
    // search return -1.
    prompts.answer(forms::vbAbort);
    EXPECT_EQ(GetCharFromLine(text, failing, 1, 0), -1);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.contains("GetCharFromLine"));
    // Retry repeats the query.
    int n = 0;
    auto flaky = [&](int32_t pos) -> int32_t {
        // The first query fails and the later ones succeed, so the right answer, 3, shows that
        // Retry went on with the search.
        if (n++ == 0) vb::raise(5);
        return pos / 4;
    };
    prompts.answer(forms::vbRetry);
    EXPECT_EQ(GetCharFromLine(text, flaky, 1, 0) + 1, 4);
}
