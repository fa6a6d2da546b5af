/*
 * Pins the results of the token parsers and of the CSV reader and writer, odd cases included,
 * mainly through tables of input and expected output. The lists and tables filled here count from
 * 1, so slot 0, row 0 and column 0 are fillers that the sizes include. The CSV tests put bytes
 * into a temporary folder, read them into a table and compare cells; later ones write that table
 * out and expect a second read to match. Message boxes land in MessageRecorder, while raised
 * failures are caught as vb::Error.
 */
#include "map/tools/ovnCSV_IO.h"
#include "map/tools/ovnParse.h"
#include "map/tools/Tools.h"
#include "vb/Error.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "vb/tests/QtPrint.h"

using tools::ovnCSV_IO;
using tools::ovnParse;

namespace {

// Records the library's message boxes for the lifetime of the object.
struct MessageRecorder {
    QStringList texts;
    // The handler that was active before; putting it back lets recorders nest and keeps later
    // tests unaffected.
    tools::MessageHandler previous;
    MessageRecorder()
    {
        // The lambda holds this, so the recorder must stay where it was built while it is
        // installed.
        previous = tools::setMessageHandler([this](const QString& t, int, const QString&) { texts << t; });
    }
    // Without this the library would go on calling a lambda that points to a dead object.
    ~MessageRecorder() { tools::setMessageHandler(previous); }
};

TEST(ParseString, Table)
{
    // index counts fields from 1; 0 and numbers past the end both give the last field.
    struct Case { const char* line; const char* delim; int index; const char* expected; };
    // Empty fields are not counted: "a,,b" has "b" as number 2, and "a,," falls back to "a". An
    // empty delimiter returns the whole line.
    const Case cases[] = {
        {"a,b,c", ",", 2, "b"}, {"a,b,c", ",", 3, "c"}, {"a,b,c", ",", 7, "c"}, {"a,b,c", ",", 0, "c"},
        {"a,b,c", ",", 1, "a"}, {"a,,b", ",", 2, "b"}, {"abc", ",", 1, "abc"}, {"abc", ",", 5, "abc"},
        {"", ",", 1, ""},       {",", ",", 1, ""},      {"a,", ",", 2, "a"},    {",a,b", ",", 1, "a"},
        {"a,,", ",", 2, "a"},   {"x;;y;;z", ";;", 2, "y"}, {"abc", "", 2, "abc"},
    };
    ovnParse p;
    for (const auto& c : cases)
        EXPECT_EQ(p.ParseString(c.line, c.delim, c.index), c.expected) << c.line << " #" << c.index;
}

TEST(SmartParse, Table)
{
    // count leaves out the empty entry at slot 0, so values is one longer than count.
    struct Case { const char* line; int count; QStringList values; };
    // Quotes group text and are dropped. Text that touches the outside of a quote is lost (x"a b"y
    // gives "a b"), an open quote runs to the end of the line, and an empty pair of quotes gives
    // no value.
    const Case cases[] = {
        {"a b \"c d\" e", 4, {"", "a", "b", "c d", "e"}},
        {"", 0, {""}},
        {"a  b", 2, {"", "a", "b"}},
        {"\"a b\" c", 2, {"", "a b", "c"}},
        {"x\"a b\"y c", 2, {"", "a b", "c"}},
        {"\"a b", 1, {"", "a b"}},
        {"a \"\" b", 2, {"", "a", "b"}},
        {"\"a \" b", 2, {"", "a ", "b"}}, // a delimiter at the end of a quoted value stays in it
    };
    ovnParse p;
    for (const auto& c : cases) {
        // The stale entry proves that the parser clears the list before filling it.
        QStringList values{"stale"};
        EXPECT_EQ(p.SmartParse(c.line, values), c.count) << c.line;
        EXPECT_EQ(values, c.values) << c.line;
    }
    QStringList v;
    // The gap between the two semicolons is not counted, hence 3 and not 4.
    EXPECT_EQ(p.SmartParse("1;2;;3", v, ";"), 3);
}

TEST(SmartParse, ErrorsReturnTheNegatedNumberAfterAMessage)
{
    MessageRecorder rec;
    ovnParse p;
    QStringList v;
    // The fourth argument, the quote, is empty here. The message shows the delimiter before the
    // semicolon, which explains the two blanks in the text expected below.
    EXPECT_EQ(p.SmartParse("a b", v, " ", ""), -5);
    QString many;
    // 10,001 values are more than one call accepts. The result is a negative number, so callers
    // must test the sign before using it as a count.
    for (int i = 0; i < 10001; ++i) many += QStringLiteral("x ");
    EXPECT_EQ(p.SmartParse(many, v), -9);
    // One message for each of the two failures; the assertion also guards the index below.
    ASSERT_EQ(rec.texts.size(), 2);
    EXPECT_EQ(rec.texts[0], "Error in parsing line:  ; a b");
}

TEST(SandR, Table)
{
    ovnParse p;
    EXPECT_EQ(p.SandR("aaa", "a", "b"), "bbb");
    // Inserted text is not searched again: three letters become six, where a rescan would never
    // end.
    EXPECT_EQ(p.SandR("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(p.SandR("abc", "x", "y"), "abc");
    EXPECT_EQ(p.SandR("Abc", "a", "y"), "Abc");
    EXPECT_EQ(p.SandR("abab", "ab", ""), "");
    // An empty search text leaves the input as it is.
    EXPECT_EQ(p.SandR("abc", "", "y"), "abc");
}

TEST(ParseTokenArray, Table)
{
    // until is the token number to stop at, with 0 for the whole text. When the text runs out,
    // found is one past the last token ("a b" gives 3); when until stops the walk, found is that
    // token's number (2).
    struct Case { const char* text; int16_t until; int16_t found; QStringList tokens; };
    // Either kind of quote groups blanks. A comma stays on the end of a token but is skipped at
    // the start of the text, and an open quote leaves found at 0 with no token stored.
    const Case cases[] = {
        {"a b", 0, 3, {"", "a", "b", ""}},
        {"a b", 2, 2, {"", "a", "b"}},
        {"a, b", 0, 3, {"", "a,", "b", ""}},
        {"'x y' z", 0, 3, {"", "x y", "z", ""}},
        {"\"x y\" z", 0, 3, {"", "x y", "z", ""}},
        {"", 0, 1, {"", ""}},
        {"   ", 0, 1, {"", ""}},
        {"'abc", 0, 0, {""}},
        {",a", 0, 2, {"", "a", ""}},
        {"10 255 0 0", 0, 5, {"", "10", "255", "0", "0", ""}},
    };
    ovnParse p;
    for (const auto& c : cases) {
        // Each case starts with one slot, so the parser has to grow the list itself.
        QStringList tokens{""};
        int16_t found = -1;
        EXPECT_EQ(p.ParseTokenArray(c.text, c.until, tokens, found), 0);
        EXPECT_EQ(found, c.found) << c.text;
        // Comparing just the front allows the list to be longer than the tokens found.
        EXPECT_EQ(tokens.mid(0, c.tokens.size()), c.tokens) << c.text;
    }
    // The caller's list keeps its size when it is large enough.
    QStringList big(10);
    int16_t found = 0;
    p.ParseTokenArray("a", 0, big, found);
    EXPECT_EQ(big.size(), 10);
    EXPECT_EQ(big[1], "a");

    // A colour-table line of 80 KB: one walk over it, up to the 16-bit count.
    QString line;
    for (int i = 0; i < 20000; ++i) line += QStringLiteral("12 'a' ");
    QStringList many{""};
    p.ParseTokenArray(line, 0, many, found);
    // The line holds 40,000 tokens, more than a 16-bit count can take, so the walk stops at
    // 32,767. Odd numbers are "12" and even ones "a", which gives the two values below.
    EXPECT_EQ(found, INT16_MAX);
    EXPECT_EQ(many[INT16_MAX - 1], "a");
    EXPECT_EQ(many[INT16_MAX], "12");
}

class CsvTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Stores the bytes as t.csv and returns its path. A second call replaces the file, so read one
    // input before writing the next; the file is closed on return, which flushes it for the
    // reader.
    QString write(const QByteArray& bytes)
    {
        const QString p = dir.filePath("t.csv");
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return p;
    }
};

TEST(SplitCsvLine, Table)
{
    struct Case { const char* line; QStringList fields; };
    // An empty field is dropped after a plain field ("a,,c" gives two) but kept after a quoted
    // one. A quote opens a quoted field just at the field's start: in a, "b,c" a blank comes
    // first, so the comma splits and the quotes stay.
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,,c", {"a", "c"}},
        {",a", {"a"}},
        {"a,", {"a"}},
        {"a,,", {"a"}},
        {"\"x,y\",c", {"x,y", "c"}},
        {"\"x,y\",,c", {"x,y", "", "c"}},
        {"a, \"b,c\"", {"a", " \"b", "c\""}},
        {"\"abc", {"abc"}},
        {"\"a\"\"b\",c", {"a\"b", "c"}}, // a doubled quote inside quotes is one quote
        {"\" a \",\"\"", {" a ", ""}},
        {"\"\",x", {"", "x"}},
        {"\"a\",\",b\"", {"a", ",b"}}, // a quoted field may begin with the delimiter
        {"a,\"", {"a"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        QStringList f;
        EXPECT_EQ(ovnCSV_IO::SplitCsvLine(c.line, ",", f), c.fields.size()) << c.line;
        EXPECT_EQ(f.mid(1), c.fields) << c.line;
    }
}

TEST_F(CsvTest, ReadsTablesSizedByTheWidestLine)
{
    ovnCSV_IO csv;
    tools::StringTable t;
    csv.ReadCSVFile(write("a,b,c\r\nd,e\r\n"), t);
    // Three fields plus column 0. Cells are addressed as (column, row), and the short second row
    // reads as empty in column 3.
    ASSERT_EQ(t.columns(), 4u);
    ASSERT_EQ(t.rows(), 3u);
    EXPECT_EQ(t(1, 1), "a");
    EXPECT_EQ(t(3, 1), "c");
    EXPECT_EQ(t(2, 2), "e");
    EXPECT_EQ(t(3, 2), "");

    // Cells lose blanks and one quote at each end; CR alone and LF end lines.
    csv.ReadCSVFile(write(" x ,\"y, z\"\rq, \"r,s\"\n"), t);
    ASSERT_EQ(t.columns(), 4u);
    EXPECT_EQ(t(1, 1), "x");
    EXPECT_EQ(t(2, 1), "y, z");
    // The blank before the quote keeps it from opening a quoted field, so "r,s" splits in two and
    // each half then loses its one quote.
    EXPECT_EQ(t(2, 2), "r");
    EXPECT_EQ(t(3, 2), "s");

    // Only the first line decides the columns: later fields are cut.
    csv.ReadCSVFile(write("a\r\nb,c,d\r\n"), t, 0);
    ASSERT_EQ(t.columns(), 2u);
    EXPECT_EQ(t(1, 2), "b");
}

TEST_F(CsvTest, EmptyOrMissingFileLeavesTheTable)
{
    MessageRecorder rec;
    ovnCSV_IO csv;
    tools::StringTable t(1, 1);
    // A marker in a 1 x 1 table, to show that none of the three reads touches it.
    t.set(0, 0, "keep");
    csv.ReadCSVFile(write(""), t);
    // Line ends alone count as no data, and like the empty file they give no message.
    csv.ReadCSVFile(write("\r\n\r\n"), t);
    EXPECT_TRUE(rec.texts.isEmpty());
    csv.ReadCSVFile(dir.filePath("missing.csv"), t);
    ASSERT_EQ(t.columns(), 1u);
    EXPECT_EQ(t(0, 0), "keep");
    ASSERT_EQ(rec.texts.size(), 1); // reported once, no endless messages
    EXPECT_TRUE(rec.texts[0].endsWith("in READi_CSVFile subroutine"));
    EXPECT_TRUE(rec.texts[0].startsWith("File not found"));
}

TEST_F(CsvTest, WritesQuotedCellsWithCrLf)
{
    ovnCSV_IO csv;
    tools::StringTable t(4, 3);
    t.set(1, 1, "x,y"); t.set(2, 1, "z"); t.set(3, 1, "");
    t.set(1, 2, "1");   t.set(2, 2, "ab"); t.set(3, 2, "€");
    const QString p = dir.filePath("out.csv");
    csv.WriteCSVFile(p, t);
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Just the cell with the comma gets quotes, an empty last cell leaves a trailing comma, and
    // the euro sign is one byte, as in Windows-1252. Row 0 and column 0 are not written.
    EXPECT_EQ(f.readAll(), QByteArray("\"x,y\",z,\r\n1,ab,\x80\r\n"));

    try {
        csv.WriteCSVFile(dir.filePath("no/such/dir/x.csv"), t);
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 76);
    }
    try {
        // A table without cells raises an error instead of writing an empty file.
        csv.WriteCSVFile(p, {});
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 9);
    }
}

TEST_F(CsvTest, WrittenTablesReadBackTheSame)
{
    // Cells that a plain write would shift or change: an empty first or
    // middle cell, blanks at an end, quotes, line breaks; a last column that
    // no row fills.
    const std::vector<std::vector<QString>> rows = {
        {"", "x", "y", ""},
        {" lead", "trail ", "\"q\"", "a\"\",b"},
        {"two\r\nlines", "cr\ronly", "", "lf\n"},
        {"plain", "", "", ""},
        {"", "", "", ""},
    };
    tools::StringTable t(5, rows.size() + 1);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < 4; ++c) t.set(c + 1, r + 1, rows[r][c]);
    ovnCSV_IO csv;
    const QString p = dir.filePath("round.csv");
    tools::StringTable empty(1, 1);
    // The second pass adds a fifth column of null strings. No row fills it, yet the file must
    // still carry its width, so columns() has to come back as 6.
    for (std::size_t last : {4u, 5u}) {
        tools::StringTable in(last + 1, rows.size() + 1);
        for (std::size_t r = 1; r <= rows.size(); ++r)
            for (std::size_t c = 1; c <= last; ++c) in.set(c, r, c <= 4 ? t(c, r) : QString());
        csv.WriteCSVFile(p, in);
        tools::StringTable back;
        csv.ReadCSVFile(p, back);
        // Sizes are asserted first, because the cell loops below index back by the bounds of in.
        ASSERT_EQ(back.columns(), in.columns()) << last;
        ASSERT_EQ(back.rows(), in.rows()) << last;
        for (std::size_t r = 1; r < in.rows(); ++r)
            for (std::size_t c = 1; c < in.columns(); ++c)
                EXPECT_EQ(back(c, r), in(c, r)) << "cell " << c << "," << r;
    }
    // Plain cells stay as they were written before.
    tools::StringTable plain(3, 2);
    plain.set(1, 1, "a");
    plain.set(2, 1, "b c");
    csv.WriteCSVFile(p, plain);
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("a,b c\r\n"));
}

TEST_F(CsvTest, WhatWasReadWritesBackTheSame)
{
    // Inputs the fuzzer found: read, written and read again, the table stays.
    const QByteArray inputs[] = {
        QByteArray("\0\0\0/b\nA\"x,\",z\r\n\0\0\0\0\0\0\0\0\0/qs\r\n\"\0\0\0/b\nA\"x,\"y,,z\r\n", 47),
    };
    ovnCSV_IO csv;
    for (const QByteArray& input : inputs) {
        // The reference is the table from the first read, not the bytes, so the copy may be quoted
        // differently.
        tools::StringTable table;
        csv.ReadCSVFile(write(input), table);
        // An empty table would let the loops below pass without comparing a cell.
        ASSERT_FALSE(table.empty());
        const QString copy = dir.filePath("copy.csv");
        csv.WriteCSVFile(copy, table);
        tools::StringTable back;
        csv.ReadCSVFile(copy, back);
        ASSERT_EQ(back.columns(), table.columns()) << input.toStdString();
        ASSERT_EQ(back.rows(), table.rows()) << input.toStdString();
        for (std::size_t r = 1; r < table.rows(); ++r)
            for (std::size_t c = 1; c < table.columns(); ++c)
                EXPECT_EQ(back(c, r), table(c, r)) << "cell " << c << "," << r;
    }
}

TEST_F(CsvTest, SparseWideFileStaysSmallAndFast)
{
    // One record of 20,000 fields after 20,000 one-field records: the table
    // is 20,001 x 40,001 cells by its bounds, but holds only what the file
    // holds (a dense table would take about 19 GB).
    QByteArray bytes;
    for (int i = 0; i < 20000; ++i) bytes += "a\n";
    for (int i = 0; i < 20000; ++i) bytes += "b,";
    bytes += "c\n";
    ovnCSV_IO csv;
    tools::StringTable t;
    csv.ReadCSVFile(write(bytes), t);
    // 20,001 fields plus column 0; the rows are 20,000 short records, the wide one and row 0.
    ASSERT_EQ(t.columns(), 20002u);
    ASSERT_EQ(t.rows(), 20002u);
    EXPECT_EQ(t(1, 1), "a");
    EXPECT_EQ(t(20001, 20001), "c");
    EXPECT_EQ(t(5, 7), "");
    QStringList fields;
    // The last 40,002 bytes are the wide record: 20,000 times "b," and then "c" with its line
    // feed.
    EXPECT_EQ(ovnCSV_IO::SplitCsvLine(QString::fromLatin1(bytes.right(40002)), ",", fields), 20001);
}

} // namespace
