/*
 * Checks the numbered file statements down to the exact bytes: text written by Print and Write,
 * fields and lines read back, binary and record layouts, and the errors for wrong use. Most tests
 * take a number from FreeFile, open a file in the fixture's folder under it, and compare either
 * the values read or the whole file after Close. The table of open numbers outlives a test, so the
 * fixture closes what is left. Where number formatting matters for Print or Write, a LocaleScope
 * sets the locale for that test.
 */
#include "vb/Conversion.h"
#include "vb/Files.h"
#include "vb/Locale.h"

#include "VbTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace vb;

namespace {

class FilesTest : public ::testing::Test {
protected:
    // Close without a number closes whatever is open. It runs even after a failed check, and
    // before dir is destroyed, so no number leaks into the next test.
    void TearDown() override { Close(); }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Writes the bytes, opens them for Input as a new number.
    int openInput(const QByteArray& bytes, const char* name = "in.txt")
    {
        // The file is complete before it is opened, and the returned number stays open; the
        // reading tests leave closing it to TearDown.
        writeAll(path(name), bytes);
        const int n = FreeFile();
        Open(path(name), OpenMode::Input, n);
        return n;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(FilesTest, PrintZonesAndSignBlanks)
{
    // Fixes the decimal point, which Print takes from the locale.
    LocaleScope c(QLocale::c());
    const int n = FreeFile();
    Open(path("p.txt"), OpenMode::Output, n);
    Print(n, {QStringLiteral("SetGlobals()")});
    // A number gets a blank in front in place of a plus sign and one behind it, so 7 prints as " 7
    // " between the texts.
    Print(n, {"Routine ChangeProjectState(", Semicolon, 7, Semicolon, ")"});
    // A comma moves to the next zone of 14 columns: a is followed by 13 blanks and b stands in
    // column 15. The minus of -1.5 takes the place of the sign blank.
    Print(n, {"a", Comma, "b", Comma, -1.5});
    Print(n, {"x", 5, "y"}); // values next to each other join as with ';'
    Print(n);
    // A separator at the end keeps the line open, so these three calls build one line: "opened"
    // has 6 characters, the comma adds 8 blanks, and z lands in column 15.
    Print(n, {"open", Semicolon});
    Print(n, {"ed", Comma});
    Print(n, {"z"});
    // T goes to column 10. Column 3 is then already passed, so Tab(3) starts a new line and puts U
    // there.
    Print(n, {"col", Tab(10), "T", Tab(3), "U", Spc(2), "V"});
    // Fourteen characters fill the first zone exactly, so the comma skips the whole second zone
    // and next starts in column 29.
    Print(n, {"12345678901234", Comma, "next"});
    // True and Null print as words without blanks around them, and an empty Variant prints
    // nothing.
    Print(n, {true, Semicolon, Variant(Null{}), Semicolon, Variant(), Semicolon, 0.25f});
    Close(n);
    EXPECT_EQ(readAll(path("p.txt")),
              QByteArray("SetGlobals()\r\n"
                         "Routine ChangeProjectState( 7 )\r\n"
                         "a             b             -1.5 \r\n"
                         "x 5 y\r\n"
                         "\r\n"
                         "opened        z\r\n"
                         "col      T\r\n"
                         "  U  V\r\n"
                         "12345678901234              next\r\n"
                         "TrueNull 0.25 \r\n"));
}

TEST_F(FilesTest, PrintNumbersInTheUserLocaleAndCp1252)
{
    LocaleScope nl(QStringLiteral("nl_NL"));
    const int n = FreeFile();
    Open(path("p.txt"), OpenMode::Output, n);
    // The number follows the Dutch locale, 2,5 with its two blanks, and the characters outside
    // ASCII become one byte each, such as 80 hex for the euro sign.
    Print(n, {"   Q = ", Semicolon, 2.5, Semicolon, QStringLiteral("m\u00B3/s \u20AC")});
    Close(n);
    EXPECT_EQ(readAll(path("p.txt")), QByteArray("   Q =  2,5 m\xB3/s \x80\r\n"));
}

TEST_F(FilesTest, AppendKeepsWhatIsThere)
{
    writeAll(path("a.txt"), "old\r\n");
    Open(path("a.txt"), OpenMode::Append, 3);
    Print(3, {"new", Semicolon});
    Close(3);
    Open(path("a.txt"), OpenMode::Append, 3);
    // The column must be recovered from the end of the existing file: three characters follow its
    // last line end, so the comma adds 11 blanks.
    Print(3, {Comma, "zone"}); // the open line "new" counts for the zone
    Close(3);
    EXPECT_EQ(readAll(path("a.txt")), QByteArray("old\r\nnew           zone\r\n"));
}

TEST_F(FilesTest, WriteQuotesTextsAndSeparatesWithCommas)
{
    LocaleScope nl(QStringLiteral("nl_NL")); // Write # never follows the locale
    const int n = FreeFile();
    Open(path("w.txt"), OpenMode::Output, n);
    // An empty text is written as two quotes, while the empty Variant in the next call leaves
    // nothing between its commas. That keeps the two apart when read back.
    Write(n, {1000, QStringLiteral("een, twee"), QString(), QString()});
    Write(n, {-2.5, true, Variant(Null{}), Variant(), QStringLiteral("\u00EB")});
    // A date at midnight is written without its time part.
    Write(n, {DateValue{DateSerial(2026, 3, 7) + TimeSerial(1, 2, 3)}, DateValue{DateSerial(2000, 1, 2)}});
    Write(n);
    Close(n);
    EXPECT_EQ(readAll(path("w.txt")), QByteArray("1000,\"een, twee\",\"\",\"\"\r\n"
                                                 "-2.5,#TRUE#,#NULL#,,\"\xEB\"\r\n"
                                                 "#2026-03-07 01:02:03#,#2000-01-02#\r\n"
                                                 "\r\n"));
}

TEST_F(FilesTest, InputFieldsAsTheLanguageFileNeedsThem)
{
    // The calls below consume this text in order, so a read that takes too much or too little
    // shifts the ones after it.
    const int n = openInput("0,\"version\",2.0\r\n"
                            "-99999,3,\"Key\", Nederlands ,\"English, UK\"\r\n"
                            "1,\"a\",,\"c\"junk,next\n"
                            "  7  ,  spaced text  \r\n"
                            "\r\n"
                            "5\r\n"
                            "skipped line\r\n"
                            "last");
    EXPECT_EQ(InputLong(n), 0);
    EXPECT_EQ(InputText(n), "version");
    // Read as text and converted with Val, which takes a point as decimal sign whatever the
    // locale; this test sets none.
    EXPECT_EQ(Val(InputText(n)), 2.0);
    EXPECT_EQ(InputLong(n), -99999);
    EXPECT_EQ(InputLong(n), 3);
    EXPECT_EQ(InputText(n), "Key");
    EXPECT_EQ(InputText(n), "Nederlands");
    EXPECT_EQ(InputText(n), "English, UK");
    EXPECT_EQ(InputLong(n), 1);
    EXPECT_EQ(InputText(n), "a");
    EXPECT_EQ(InputText(n), "");          // empty field between commas
    EXPECT_EQ(InputText(n), "c");         // text after the closing quote dropped
    EXPECT_EQ(InputText(n), "next");      // LF alone ends the line
    // The blanks after 7 and the comma go with the number; otherwise the next read would give an
    // empty text.
    EXPECT_EQ(InputInteger(n), 7);
    EXPECT_EQ(InputText(n), "spaced text");
    EXPECT_EQ(InputText(n), "");          // an empty line is an empty text field
    EXPECT_EQ(InputLong(n), 5);           // the line end after "5" belongs to it ...
    EXPECT_EQ(LineInput(n), "skipped line"); // ... so Line Input takes the next line
    EXPECT_FALSE(Eof(n));
    // The last line has no line end, and its field is still read whole before Eof turns true.
    EXPECT_EQ(InputText(n), "last");
    EXPECT_TRUE(Eof(n));
    EXPECT_VB_ERROR(err::InputPastEndOfFile, InputText(n));
    EXPECT_VB_ERROR(err::InputPastEndOfFile, LineInput(n));
}

TEST_F(FilesTest, InputSkipsRestOfLineAfterCode)
{
    // The item pass reads a code and skips the rest of its line.
    const int n = openInput("-99998,3,\"FALSE\",\"TRUE\",\"TRUE\"\r\n2,\"x\"\r\n");
    EXPECT_EQ(InputLong(n), -99998);
    // The code ends at a comma here, so the rest of its line is still there to skip. After a code
    // alone on its line, this would take the following line.
    LineInput(n);
    EXPECT_EQ(InputLong(n), 2);
    EXPECT_EQ(InputText(n), "x");
    EXPECT_TRUE(Eof(n));
}

TEST_F(FilesTest, InputNumbersAndVariants)
{
    const int n = openInput("1.5,abc,12x, 3 4,#TRUE#,\"7\",,#NULL#,40000,2.5e1\r\n");
    EXPECT_EQ(InputNumber(n), 1.5);
    EXPECT_EQ(InputNumber(n), 0);    // no number: 0
    EXPECT_EQ(InputNumber(n), 12);   // its leading number
    EXPECT_EQ(InputNumber(n), 3);    // a blank ends a number ...
    EXPECT_EQ(InputNumber(n), 4);    // ... and the next one follows
    EXPECT_TRUE(InputBoolean(n));
    const Variant quoted = InputVariant(n);
    // The quotes decide the type: "7" stays a text although it looks like a number.
    EXPECT_EQ(quoted.type(), VarType::String);
    EXPECT_TRUE(InputVariant(n).isEmpty());
    EXPECT_TRUE(InputVariant(n).isNull());
    // 40000 is above 32767, the largest Integer, so the value becomes a Long. InputInteger has no
    // such way out and overflows below.
    EXPECT_EQ(InputVariant(n).type(), VarType::Long);
    EXPECT_EQ(InputVariant(n).toDouble(), 25);
    const int m = openInput("40000\r\n", "big.txt");
    EXPECT_VB_ERROR(err::Overflow, InputInteger(m));
}

TEST_F(FilesTest, LineInputLineEnds)
{
    // CR LF, LF and CR each end a line. The pair counts once, so the two pairs after four give one
    // empty line, not three.
    const int n = openInput("one\r\ntwo\nthree\rfour\r\n\r\nlast");
    for (const char* expected : {"one", "two", "three", "four", "", "last"})
        EXPECT_EQ(LineInput(n), QString::fromUtf8(expected));
    EXPECT_TRUE(Eof(n));
}

TEST_F(FilesTest, Cp1252Input)
{
    const int n = openInput("\"\x80 \xB3 \xEB\"\r\n");
    EXPECT_EQ(InputText(n), QStringLiteral("\u20AC \u00B3 \u00EB"));
}

TEST_F(FilesTest, NumbersAndOpenErrors)
{
    // Expects 1, so it relies on earlier tests having left no number open.
    EXPECT_EQ(FreeFile(), 1);
    Open(path("x.txt"), OpenMode::Output, 1);
    EXPECT_EQ(FreeFile(), 2);
    // With argument 1 the search starts at 256. Numbers run from 1 to 511, so 0 and 512 are
    // refused below.
    EXPECT_EQ(FreeFile(1), 256);
    EXPECT_VB_ERROR(err::FileAlreadyOpen, Open(path("y.txt"), OpenMode::Output, 1));
    EXPECT_VB_ERROR(err::FileAlreadyOpen, Open(path("x.txt"), OpenMode::Input, 2)); // being written
    EXPECT_VB_ERROR(err::FileNotFound, Open(path("missing.txt"), OpenMode::Input, 2));
    EXPECT_VB_ERROR(err::PathNotFound, Open(path("nodir/x.txt"), OpenMode::Output, 2));
    EXPECT_VB_ERROR(err::PathFileAccessError, Open(dir.path(), OpenMode::Input, 2));
    EXPECT_VB_ERROR(err::BadFileNameOrNumber, Open(QString(), OpenMode::Input, 2));
    EXPECT_VB_ERROR(err::BadFileNameOrNumber, Open(path("z.txt"), OpenMode::Output, 0));
    EXPECT_VB_ERROR(err::BadFileNameOrNumber, Open(path("z.txt"), OpenMode::Output, 512));
    EXPECT_VB_ERROR(err::BadFileNameOrNumber, Print(9, {"x"}));
    // Number 1 is open for Output, so it cannot be read; further down it is open for Input and
    // cannot be printed to.
    EXPECT_VB_ERROR(err::BadFileMode, InputText(1));
    Close(1);
    Close(1); // closing a closed number does nothing
    Open(path("x.txt"), OpenMode::Input, 1);
    EXPECT_VB_ERROR(err::BadFileMode, Print(1, {"x"}));
    Open(path("x.txt"), OpenMode::Input, 2); // reading twice is allowed
    Reset();
    EXPECT_FALSE(IsOpen(1));
    EXPECT_FALSE(IsOpen(2));
}

TEST_F(FilesTest, BinaryLayoutsAndRoundTrip)
{
    const int n = FreeFile();
    Open(path("b.bin"), OpenMode::Binary, n);
    // Positions count from 1, and 0 means go on where the last access ended.
    Put(n, 1, int16_t{-2});
    Put(n, 0, int32_t{0x01020304});
    Put(n, 0, 1.5f);
    Put(n, 0, 0.25);
    Put(n, 0, uint8_t{0xAB});
    Put(n, 0, true);
    // Padded with blanks to 5 bytes, counted after conversion, so the euro sign takes one. The
    // counted string after it gets a two-byte length first, and the plain text gets neither.
    PutFixedString(n, 0, QStringLiteral("\u20ACab"), 5);
    PutCountedString(n, 0, QStringLiteral("xyz"));
    Put(n, 0, QStringLiteral("raw"));
    // The numbers and the Boolean take 2+4+4+8+1+2 = 21 bytes, the texts 5+5+3 = 13. Seek gives
    // the next position, Loc the last one used.
    EXPECT_EQ(Seek(n), 35);
    EXPECT_EQ(Loc(n), 34);
    EXPECT_EQ(LOF(n), 34);
    Close(n);
    // Low byte first: -2 is FFFE and is stored as fe ff. True takes two bytes with all bits set.
    // The literal is split after \x80 because the letters a and b would otherwise be read as more
    // hex digits.
    const QByteArray expected = QByteArray::fromHex("feff"
                                                    "04030201"
                                                    "0000c03f"
                                                    "000000000000d03f"
                                                    "ab"
                                                    "ffff")
                                + QByteArray("\x80" "ab  ") + QByteArray::fromHex("0300") + QByteArray("xyzraw");
    EXPECT_EQ(readAll(path("b.bin")), expected);

    // Opening for Binary keeps the content, so the fields can be read back in the order they were
    // written.
    Open(path("b.bin"), OpenMode::Binary, n);
    EXPECT_EQ(GetInteger(n, 1), -2);
    EXPECT_EQ(GetLong(n), 0x01020304);
    EXPECT_EQ(GetSingle(n), 1.5f);
    EXPECT_EQ(GetDouble(n), 0.25);
    EXPECT_EQ(GetByte(n), 0xAB);
    EXPECT_TRUE(GetBoolean(n));
    EXPECT_EQ(GetFixedString(n, 0, 5), QStringLiteral("\u20ACab  "));
    EXPECT_EQ(GetCountedString(n), "xyz");
    EXPECT_EQ(GetString(n, 0, 3), "raw");
    EXPECT_FALSE(Eof(n));
    EXPECT_EQ(GetInteger(n), 0); // past the end: zero, and EOF
    EXPECT_TRUE(Eof(n));
    // The Long starts after the two bytes of the Integer. A read that succeeds clears Eof again.
    EXPECT_EQ(GetLong(n, 3), 0x01020304);
    EXPECT_FALSE(Eof(n));
    EXPECT_VB_ERROR(err::BadRecordNumber, Seek(n, 0));
    EXPECT_VB_ERROR(err::BadFileMode, InputText(n));
    // Past the end: the file grows only when written, with zeros in the gap.
    Seek(n, 41);
    EXPECT_EQ(LOF(n), 34);
    Put(n, 0, int16_t{1});
    // The Integer fills bytes 41 and 42; the gap from 35 to 40 is the six zeros read next.
    EXPECT_EQ(LOF(n), 42);
    EXPECT_EQ(GetBytes(n, 35, 6), QByteArray(6, '\0'));
    // A counted string whose count lies past the end keeps Eof set, so a
    // "until Eof" loop ends.
    EXPECT_EQ(GetCountedString(n, 43), "");
    EXPECT_TRUE(Eof(n));
}

TEST_F(FilesTest, PrintAndWriteReportAFullDisk)
{
    // This Linux device can be opened, but writing to it fails as on a full disk.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    const int n = FreeFile();
    try {
        Open(QStringLiteral("/dev/full"), OpenMode::Output, n);
    } catch (const Error&) {
        GTEST_SKIP() << "/dev/full cannot be opened for output here";
    }
    // The error must come from Print itself, not first from Close, so the text cannot just wait in
    // a buffer.
    EXPECT_VB_ERROR(err::DeviceIOError, Print(n, {"lost"}));
    EXPECT_VB_ERROR(err::DeviceIOError, Write(n, {Variant(1)}));
    // Closing reports the bytes still unwritten, and frees the number all the
    // same.
    EXPECT_VB_ERROR(err::DeviceIOError, Close(n));
    EXPECT_FALSE(IsOpen(n));
    // Taking the same number again shows that it is free; this time Close without a number has to
    // report the error.
    Open(QStringLiteral("/dev/full"), OpenMode::Output, n);
    EXPECT_VB_ERROR(err::DeviceIOError, Print(n, {"lost"}));
    EXPECT_VB_ERROR(err::DeviceIOError, Close());
    EXPECT_FALSE(IsOpen(n));
}

TEST_F(FilesTest, RandomRecords)
{
    const int n = FreeFile();
    Open(path("r.dat"), OpenMode::Random, n, 12);
    // The fields take 2+4+4 = 10 of the 12 bytes. Record 2 starts at byte 13 and may be written
    // before record 1 exists.
    Put(n, 2, RecordWriter().integer(7).fixedString(QStringLiteral("abc"), 4).single(2.5f));
    Put(n, 1, QStringLiteral("hi"));  // a variable-length string is counted in a record
    // Two whole records: the data of record 2 ends at byte 22, and the rest is filled up to 24.
    EXPECT_EQ(LOF(n), 24);
    // In Random mode Loc and Seek count records, not bytes: record 1 was last written, so 2 is
    // next.
    EXPECT_EQ(Loc(n), 1);
    EXPECT_EQ(Seek(n), 2);
    // 13 bytes do not fit a record of 12, and the write is refused.
    EXPECT_VB_ERROR(err::BadRecordLength, Put(n, 3, RecordWriter().fixedString(QString(), 13)));
    Close(n);

    Open(path("r.dat"), OpenMode::Random, n, 12);
    // The reader has no field names or types, so the calls must repeat the order and widths used
    // for writing.
    RecordReader r = GetRecord(n, 2);
    EXPECT_EQ(r.integer(), 7);
    EXPECT_EQ(r.fixedString(4), "abc ");
    EXPECT_EQ(r.single(), 2.5f);
    // With length 0 the count stored in the record decides how much is read.
    EXPECT_EQ(GetString(n, 1, 0), "hi");
    EXPECT_FALSE(Eof(n));
    // Reading a record past the end raises nothing and shows in Eof.
    GetRecord(n, 3);
    EXPECT_TRUE(Eof(n));
}

TEST_F(FilesTest, ShareModesKeepOthersOut)
{
    writeAll(path("s.dat"), "keep");
    Open(path("s.dat"), OpenMode::Binary, 1, 0, OpenAccess::ReadWrite, OpenLock::LockReadWrite);
    EXPECT_VB_ERROR(err::PermissionDenied, Open(path("s.dat"), OpenMode::Input, 2));
    EXPECT_VB_ERROR(err::PermissionDenied, Open(path("s.dat"), OpenMode::Binary, 2));
    // Within this table, writing to a file open in any way is refused first.
    EXPECT_VB_ERROR(err::FileAlreadyOpen, Open(path("s.dat"), OpenMode::Output, 2));
    EXPECT_FALSE(IsOpen(2));
    Close(1);
    // Output mode empties a file, so the refusals above must come before the file is touched.
    EXPECT_EQ(readAll(path("s.dat")), "keep");

    Open(path("s.dat"), OpenMode::Binary, 1, 0, OpenAccess::Read, OpenLock::LockWrite);
    Open(path("s.dat"), OpenMode::Input, 2); // reading is still allowed
    // The lock on number 1 forbids writing, so asking for write access fails while the Input open
    // above succeeds.
    EXPECT_VB_ERROR(err::PermissionDenied, Open(path("s.dat"), OpenMode::Random, 3, 4, OpenAccess::Write));
    Close();
    Open(path("s.dat"), OpenMode::Output, 3); // free again
    Close(3);
    EXPECT_EQ(readAll(path("s.dat")), "");
}
