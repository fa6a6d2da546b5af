// History and map result files: header arithmetic, reference time and clock
// unit, whole records, locations, steps and the refusals of damaged files.
// Fixtures are written from the byte layout by the result data library's
// writer (skips without python3).
#include "GridTestSupport.h"

#include "forms/Prompts.h"
#include "map/grid/HisFile.h"

#include <QFile>

using namespace ovngrid;

namespace {

const QString kHisTestCrLf = QStringLiteral("\r\n");

// Fixture whose readHeader writes a result file from a JSON description, opens it and fills the
// members below. The handle stays open afterwards, so a test can go on to HisReadStep with the
// data start, record length and clock unit found in attr.
class HisFile : public gridtest::FolderTest {
protected:
    void SetUp() override
    {
        gridtest::FolderTest::SetUp();
        // A skip raised in SetUp also keeps the test body from running, so no test meets a missing
        // fixture file.
        if (!gridtest::havePython()) GTEST_SKIP() << "python3 is needed to write the result-file fixtures";
    }
    // Writes the file and reads its header.
    bool readHeader(const QString& json, const QString& type = QStringLiteral("HIS"), bool locations = false)
    {
        // A name with capitals: the messages name it as given.
        const QString file = path(QStringLiteral("R.") + type.trimmed().toLower());
        gridtest::makeResultFile(file, json);
        // One test may call this several times with the same handle, so the former file is closed
        // before the next is opened. On the first call HisClose gets a handle that was never
        // opened and has to accept it.
        HisClose(handle);
        HisOpen(file, handle);
        // The type goes in as the test gave it, blanks included; only the file name uses the
        // trimmed form.
        return HisReadHeader(file, type, handle, attr, titles, places, locations);
    }

    HisHandle handle;
    HisAttr attr;
    vb::Array<QString> titles;
    vb::Array<THisLocation> places;
    // Records the messages shown; a test queues its answer before the call that will show one.
    forms::PromptRecorder prompts;
};

} // namespace

TEST_F(HisFile, HeaderArithmeticOfHistoryAndMapFiles)
{
    ASSERT_TRUE(readHeader(QStringLiteral(R"({"P": 3, "L": 100, "map": true, "times": [0]})"), QStringLiteral(" map ")));
    // Four titles of 40 bytes, two counts of 4 and three parameter names of 20 make 228 bytes, so
    // the data starts at position 229, counted from 1.
    EXPECT_EQ(attr.DataStart, 229);
    // One time and 3 x 100 values, 4 bytes each: 301 x 4 = 1204.
    EXPECT_EQ(attr.RecordLength, 1204);
    EXPECT_EQ(attr.NrOfTimeSteps, 1);
    ASSERT_TRUE(readHeader(QStringLiteral(R"({"P": 3, "L": 100, "times": [0, 1]})")));
    // A history file also lists its locations, a 4-byte number and a 20-byte name each: 228 + 100
    // x 24 = 2628, plus 1.
    EXPECT_EQ(attr.DataStart, 2629);
    EXPECT_EQ(attr.NrOfTimeSteps, 2);
    EXPECT_EQ(attr.NrOfVar, 3);
    EXPECT_EQ(attr.NrOfLoc, 100);
    EXPECT_EQ(titles.UBound(), 3);
    // Parameter names keep their padding to 20 characters, while the file titles in attr come back
    // without trailing blanks.
    EXPECT_EQ(titles(1), QStringLiteral("Param 1").leftJustified(20, ' '));
    EXPECT_EQ(attr.Titles(2), QStringLiteral("Title two"));
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(HisFile, OnlyWholeRecordsAreTimeSteps)
{
    // Records of (2 x 3 + 1) x 4 = 28 bytes.
    ASSERT_TRUE(readHeader(QStringLiteral(R"({"P": 2, "L": 3, "times": [0, 1, 2], "cut": 42})")));
    // The cut takes bytes off the end: 3 x 28 - 42 = 42 bytes, or 1.5 records.
    EXPECT_EQ(attr.NrOfTimeSteps, 1); // 1.5 records
    ASSERT_TRUE(readHeader(QStringLiteral(R"({"P": 2, "L": 3, "times": [0, 1, 2, 3], "cut": 14})")));
    EXPECT_EQ(attr.NrOfTimeSteps, 3); // 3.5 records
    // The first index is the parameter, 1 to 2, and the second the location, 1 to 3; both bounds
    // start at 1.
    ovndata::SingleArray values({{1, 2}, {1, 3}});
    int32_t time = 0;
    ASSERT_TRUE(HisReadStep(handle, time, values, attr.SCU, attr.DataStart, attr.RecordLength, 3));
    // Step 4 exists only as half a record, so reading it runs past the end of the file. Step 0 is
    // refused with a different error, 63.
    EXPECT_EQ(gridtest::errorOf([&] { HisReadStep(handle, time, values, attr.SCU, attr.DataStart, attr.RecordLength, 4); }), 62);
    EXPECT_EQ(gridtest::errorOf([&] { HisReadStep(handle, time, values, attr.SCU, attr.DataStart, attr.RecordLength, 0); }), 63);
    ovndata::SingleArray small({{1, 2}});
    // An array with one dimension cannot take parameter and location, which gives the subscript
    // error 9.
    EXPECT_EQ(gridtest::errorOf([&] { HisReadStep(handle, time, small, attr.SCU, attr.DataStart, attr.RecordLength, 1); }), 9);
}

TEST_F(HisFile, ValuesComeVariableFastestWithTheTimeInSeconds)
{
    // The raw string needs its own delimiter j, because the title ends in a bracket and a quote,
    // which would close a plain raw string.
    ASSERT_TRUE(readHeader(QStringLiteral(
        R"j({"P": 2, "L": 3, "titles": ["a", "b", "c", "T0: 1996.01.02 03:04:05  (scu=     60s)"], "times": [10, 3000000]})j")));
    EXPECT_EQ(attr.SCU, 60);
    EXPECT_EQ(attr.T0Year, 1996);
    EXPECT_EQ(attr.T0Day, 2);
    EXPECT_EQ(attr.T0Second, 5);
    EXPECT_EQ(attr.T0Text, QStringLiteral("T0: 1996.01.02 03:04:05  (scu=     60s)"));
    ovndata::SingleArray values({{1, 2}, {1, 3}});
    int32_t time = 0;
    ASSERT_TRUE(HisReadStep(handle, time, values, attr.SCU, attr.DataStart, attr.RecordLength, 1));
    // The stored time 10 is multiplied by the clock unit: 10 x 60 = 600 seconds.
    EXPECT_EQ(time, 600);
    // 1000 t + 10 l + p for step t, location l, parameter p.
    EXPECT_EQ(values(1, 1), 1011.0f);
    EXPECT_EQ(values(2, 1), 1012.0f);
    EXPECT_EQ(values(1, 3), 1031.0f);
    // A time whose product with the clock unit does not fit keeps its value.
    ASSERT_TRUE(HisReadStep(handle, time, values, 3600, attr.DataStart, attr.RecordLength, 2));
    // 3000000 x 3600 is 10,800,000,000, above the 32-bit limit of 2,147,483,647, so the stored
    // value is returned unscaled.
    EXPECT_EQ(time, 3000000);
}

TEST_F(HisFile, ReferenceTimeAndClockUnitFromTheFourthTitle)
{
    // In the row with three leading blanks the year's place holds "0: 1", no number, so 1900
    // stays. The month's place holds "96", the tail of the year, and the hour's place holds "01",
    // the day. The clock unit is still found behind "scu=".
    struct Case {
        const char* title;
        int32_t year, month, hour, scu;
    } const cases[] = {
        {"No reference time here", 1900, 1, 0, 1},
        // Blanks before "T0": the fields are still taken at their fixed places.
        {"   T0: 1996.11.01 12:00:00  (scu=3600s)", 1900, 96, 1, 3600},
        {"t0: 2001.05.06 07:08:09  (SCU=12)", 2001, 5, 7, 1},          // no "S" after "SCU="
        {"T0: 2001.xx.06 07:08:09  (scu=       1s)", 2001, 1, 7, 1},  // a field that is no number keeps its value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // All rows share attr, so each header read has to reset it: the third row expects unit 1
        // right after the second left 3600.
        ASSERT_TRUE(readHeader(QStringLiteral(R"({"P": 1, "L": 1, "titles": ["a", "b", "c", "%1"], "times": [0]})")
                                   .arg(QString::fromLatin1(c.title))));
        EXPECT_EQ(attr.T0Year, c.year);
        EXPECT_EQ(attr.T0Month, c.month);
        EXPECT_EQ(attr.T0Hour, c.hour);
        EXPECT_EQ(attr.SCU, c.scu);
    }
}

TEST_F(HisFile, LocationsOfHistoryAndMapFiles)
{
    ASSERT_TRUE(readHeader(QStringLiteral(R"({"P": 1, "L": 2, "numbers": [17, 42], "locations": ["Lobith", "Tiel"], "times": [0]})"),
                           QStringLiteral("HIS"), true));
    ASSERT_EQ(places.UBound(), 2);
    EXPECT_EQ(places(2).ID, 42);
    EXPECT_EQ(places(2).Name, QStringLiteral("Tiel").leftJustified(20, ' '));
    ASSERT_TRUE(readHeader(QStringLiteral(R"({"P": 1, "L": 12, "map": true, "times": [0]})"), QStringLiteral("MAP"), true));
    ASSERT_EQ(places.UBound(), 12);
    // A map file stores no location list here, so the locations are numbered from 1 and named
    // after their numbers.
    EXPECT_EQ(places(12).ID, 12);
    EXPECT_EQ(places(12).Name, QStringLiteral("12").leftJustified(20, ' '));
}

TEST_F(HisFile, CountsAndDamageGiveTheirMessages)
{
    struct Case {
        const char* json;
        const char* type;
        bool locations;
        QString title, text;
    };
    const QString countTail = kHisTestCrLf + kHisTestCrLf + "Check if your data file is not" + kHisTestCrLf + "in use by another program.";
    const QString errorTail = kHisTestCrLf + kHisTestCrLf + "Check the header format of the *.his or *.map file" + kHisTestCrLf + kHisTestCrLf + "Operation cancelled.";
    const QString countTitle = QStringLiteral("Error: unexpected format in HIS file");
    const QString fileTitle = "Error: File " + path("R.his");
    // The rows with 50000000 ask for far more bytes than the file holds, which is an end-of-file
    // error. 65536 x 65536 values are 2^32 and overflow a 32-bit record length. Two counts of
    // 2147483647 give nearly 2^62 values, and four bytes each takes that past the signed 64-bit
    // range.
    const Case cases[] = {
        {R"({"P": 0, "L": 0})", "HIS", false, countTitle, "Data file does not contain" + kHisTestCrLf + "variables and locations." + countTail},
        {R"({"P": 2, "L": 0})", "HIS", false, countTitle, "Data file does not contain" + kHisTestCrLf + "locations." + countTail},
        {R"({"P": -1, "L": 5})", "HIS", false, countTitle, "Data file does not contain" + kHisTestCrLf + "variables." + countTail},
        {R"({"P": 1, "L": 1, "cut": 180})", "HIS", false, fileTitle, "Error 62: Input past end of file" + errorTail},
        // More variables than the file holds titles for: refused before anything is sized.
        {R"({"P": 50000000, "L": 1, "parameters": ["one"], "numbers": [], "locations": []})", "HIS", false, fileTitle,
         "Error 62: Input past end of file" + errorTail},
        {R"({"P": 1, "L": 50000000, "numbers": [1], "locations": ["x"]})", "HIS", true, fileTitle,
         "Error 62: Input past end of file" + errorTail},
        {R"({"P": 65536, "L": 65536, "parameters": [], "numbers": [], "locations": []})", "HIS", false, fileTitle,
         "Error 6: Overflow" + errorTail},
        // Counts whose record length does not even fit 64 bits.
        {R"({"P": 2147483647, "L": 2147483647, "parameters": [], "numbers": [], "locations": []})", "HIS", false,
         fileTitle, "Error 6: Overflow" + errorTail},
        {R"({"P": 2147483647, "L": 2147483647, "parameters": [], "map": true})", "MAP", false,
         "Error: File " + path("R.map"), "Error 6: Overflow" + errorTail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        prompts.clear();
        prompts.answer(forms::vbOK);
        EXPECT_FALSE(readHeader(QString::fromLatin1(c.json), QString::fromLatin1(c.type), c.locations));
        // Exactly one message per damaged file: a failure must not be reported a second time
        // further up.
        ASSERT_EQ(prompts.count(), 1u);
        EXPECT_EQ(prompts.last().title, c.title);
        EXPECT_EQ(prompts.last().text, c.text);
        EXPECT_EQ(prompts.last().buttons, forms::vbOKOnly | forms::vbExclamation);
    }
    // A map file that promises more locations than one record could hold.
    prompts.clear();
    prompts.answer(forms::vbOK);
    EXPECT_FALSE(readHeader(QStringLiteral(R"({"P": 1, "L": 40000000, "map": true})"), QStringLiteral("MAP"), true));
    // The record would take 40000001 x 4 = 160,000,004 bytes, which fits 32 bits, so the file's
    // length has to refuse it and not the overflow check.
    EXPECT_EQ(prompts.last().text, "Error 62: Input past end of file" + errorTail);
    // A missing file cannot be opened.
    EXPECT_EQ(gridtest::errorOf([&] { HisOpen(path("none.his"), handle); }), 53);
}
