// TDL result files with their time-step and calibration companions, and
// PST result files with their description file.
#include "Fixtures.h"

#include "map/resultdata/PstData.h"
#include "map/resultdata/TdlData.h"
#include "vb/Error.h"

#include <QFile>

using namespace ovndata;
using fixtures::errorOf;
using fixtures::FixtureTest;

namespace {
// Value the fixture writer stores for series s, step t, location l.
float tdlValue(int s, int t, int l)
{
    return float(100 * s + 10 * t + l);
}
} // namespace

// Base of the TDL tests. A fixture is described in JSON, and where no values are given the
// expected number comes from tdlValue: series 3, step 1, location 1000 gives 300 + 10 + 1000 =
// 1310.
class TdlTest : public FixtureTest {
protected:
    QString tdl(const QString& name, const QString& json)
    {
        const QString p = path(name);
        fixtures::make(QStringLiteral("tdl"), p, json);
        return p;
    }
};

TEST_F(TdlTest, HeaderRecordRule)
{
    struct Case {
        int nl, ns, nt;
        int64_t locationRecordOffset; // (F - 1) R
    };
    // R is the record length, 4 * nl + 2 in these cases, and F the number of the location record,
    // counted from 1. The data follow that record directly, so for 1000 locations they start at F
    // * R = 2 * 4002 = 8004.
    const Case cases[] = {
        {1000, 3, 1, 4002}, // R = 4002, F = 2: series 1, step 1 at 8004
        {10, 5, 2, 12 * 42}, // R = 42, F = 13: the header fills records 1 to 12
        {22, 2, 2, 5 * 90},  // header area exactly 4 records: one more header record, F = 6
    };
    for (const Case& c : cases) {
        const QString p = tdl(QStringLiteral("h.tdl"), QStringLiteral("{\"nl\":%1,\"ns\":%2,\"nt\":%3}")
                                                           .arg(c.nl)
                                                           .arg(c.ns)
                                                           .arg(c.nt));
        // The raw bytes are checked before the reader is used, so a wrong fixture is not mistaken
        // for a wrong reader. Location number 1 is stored in 16 bits, low byte first.
        QFile raw(p);
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        raw.seek(c.locationRecordOffset);
        const QByteArray first = raw.read(2);
        EXPECT_EQ(first, QByteArray("\x01\x00", 2)) << c.nl; // the layout the writer used

        CTDLData d;
        ASSERT_TRUE(d.FileOpen(p)) << c.nl;
        EXPECT_EQ(d.LocationCount(), c.nl);
        EXPECT_EQ(d.LocationID(c.nl), QString::number(c.nl));
        SingleArray h;
        ASSERT_TRUE(d.GetDataHistory(c.ns, c.nl, h));
        // The last series, step and location lie at the far end of the data, where a wrong F or R
        // would show up.
        EXPECT_EQ(h(c.nt), tdlValue(c.ns, c.nt, c.nl)) << c.nl;
        SingleArray a;
        ASSERT_TRUE(d.GetDataSeries(1, a));
        EXPECT_EQ(a(1, 1), tdlValue(1, 1, 1));
        SingleArray all;
        ASSERT_TRUE(d.GetData(all));
        // As with HIS files, the whole read is indexed by location, series and step.
        EXPECT_EQ(all(c.nl, c.ns, c.nt), tdlValue(c.ns, c.nt, c.nl));
    }
}

TEST_F(TdlTest, HeaderFieldsAndErrors)
{
    const QString p = tdl(QStringLiteral("run.tdl"),
                          QStringLiteral("{\"type\":\"real\",\"nl\":3,\"nt\":2,\"ns\":2,\"numbers\":[1,7,65535],"
                                         "\"model\":\"SOBEK\",\"title1\":\"Rhine\",\"title2\":\"1995\"}"));
    CTDLData d;
    ASSERT_TRUE(d.FileOpen(p)); // the type compares without regard to case
    EXPECT_EQ(d.DataType(), ddTdlData);
    EXPECT_EQ(d.Description(), QStringLiteral("Rhine 1995"));
    EXPECT_EQ(d.Title(1), QStringLiteral("Rhine 1995"));
    EXPECT_EQ(d.Title(2), QString());
    EXPECT_EQ(d.TitleCount(), 1);
    EXPECT_EQ(errorOf([&] { d.setTitleCount(2); }), 383);
    EXPECT_EQ(d.ModelName(), QStringLiteral("SOBEK"));
    // 65535 fills all 16 bits of a location number and must not come back as -1. The file has no
    // location names, so the number also serves as the name.
    EXPECT_EQ(d.LocationID(3), QStringLiteral("65535"));
    EXPECT_EQ(d.LocationName(2), QStringLiteral("7"));
    EXPECT_EQ(d.SeriesName(2), QStringLiteral("Series 2"));
    EXPECT_EQ(d.MissingValue(), -999.999f);
    // This is the exact value of -999.999 in single precision, so the upper limit equals the
    // missing value itself, unlike the wider range of a HIS file.
    EXPECT_EQ(d.MissingValueRangeMax(), -999.9990234375f);
    EXPECT_FALSE(d.Calibrate());
    EXPECT_EQ(d.TimeStep(1), 0.0);
    // Without a time-step file the labels are empty; a series read names the steps.
    EXPECT_EQ(d.TimeStepLabel(2), QString());
    EXPECT_EQ(d.TimeStepName(2), QString());
    SingleArray a;
    ASSERT_TRUE(d.GetDataSeries(2, a));
    // The name made up by the series read is the step number with a leading blank.
    EXPECT_EQ(d.TimeStepName(2), QStringLiteral(" 2"));
    SingleArray h;
    // Location 0 returns false, while a location or series past the end raises error 9.
    EXPECT_FALSE(d.GetDataHistory(1, 0, h));
    EXPECT_EQ(errorOf([&] { d.GetDataHistory(1, 4, h); }), 9);
    EXPECT_EQ(errorOf([&] { d.GetDataSeries(3, a); }), 9);

    struct Bad {
        const char* json;
        const char* description;
    };
    const Bad bad[] = {
        {"{\"type\":\"REAx\",\"nl\":3,\"nt\":2,\"ns\":2}", "Invalid Tandrel file, data should be of 'REAL' type."},
        {"{\"nl\":0,\"nt\":2,\"ns\":2}", "File does not contain any data."},
        {"{\"nl\":3,\"nt\":0,\"ns\":2}", "File does not contain any data."},
    };
    for (const Bad& b : bad) {
        const QString q = tdl(QStringLiteral("bad.tdl"), QString::fromLatin1(b.json));
        try {
            CTDLData e;
            e.FileOpen(q);
            // This is reached if FileOpen does not raise. It records a failure without leaving the
            // test, so the other cases still run.
            ADD_FAILURE() << b.json;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), int32_t(0x80040202));
            EXPECT_EQ(e.source(), QStringLiteral("CTDLData::DoOpenDataTdl"));
            EXPECT_EQ(e.description(), QLatin1String(b.description));
        }
    }
    CTDLData e;
    // A missing file is the quiet case: false, with no error raised.
    EXPECT_FALSE(e.FileOpen(path(QStringLiteral("missing.tdl"))));
    EXPECT_FALSE(e.Valid());
}

TEST_F(TdlTest, TimeStepFile)
{
    const QString p = tdl(QStringLiteral("run.tdl"), QStringLiteral("{\"nl\":2,\"nt\":3,\"ns\":1,\"tst\":\"steps\"}"));
    // The header names this companion without its extension, and it is looked for beside the
    // result file. Lines starting with an asterisk are skipped, and RANGE gives the first and last
    // step that the following lines describe. In both lines the date begins at character 18; the
    // text before it is the name.
    fixtures::writeText(path(QStringLiteral("steps.tst")),
                        "* steps of the 1995 flood\r\n"
                        "*\r\n"
                        "RANGE    2   3\r\n"
                        "second step      31-01-1995 12:00\r\n"
                        "third step       01-02-1995 00:00\n");
    CTDLData d;
    ASSERT_TRUE(d.FileOpen(p));
    // Step 1 lies outside the range 2 to 3 and keeps an empty label, but is a valid index.
    EXPECT_EQ(d.TimeStepLabel(1), QString());
    EXPECT_EQ(d.TimeStepLabel(2), QStringLiteral("31-01-1995 12:00"));
    EXPECT_EQ(d.TimeStepName(3), QStringLiteral("third step"));
    EXPECT_EQ(errorOf([&] { d.TimeStepLabel(4); }), 9);

    // A range beyond the steps of the file, or shorter than its range.
    fixtures::writeText(path(QStringLiteral("steps.tst")), "RANGE    1   4\r\na\r\nb\r\nc\r\nd\r\n");
    // The file has three steps, so the fourth line of the range has no place to go and raises
    // error 9.
    EXPECT_EQ(errorOf([&] { CTDLData().FileOpen(p); }), 9);
    fixtures::writeText(path(QStringLiteral("steps.tst")), "RANGE    1   3\r\na\r\n");
    // Three lines are announced and one follows, so reading runs into the end of the file, error
    // 62.
    EXPECT_EQ(errorOf([&] { CTDLData().FileOpen(p); }), 62);
}

TEST_F(TdlTest, CalibrationDataAsSeriesZero)
{
    const QString p = tdl(QStringLiteral("run.tdl"),
                          QStringLiteral("{\"nl\":3,\"nt\":3,\"ns\":2,\"numbers\":[5,2,9]}"));
    // The calibration file shares the base name of the result file. Its location 2 is a location
    // number, not a position: in 5, 2, 9 it is the second location.
    fixtures::make(QStringLiteral("tdk"), path(QStringLiteral("run.tdk")),
                   QStringLiteral("{\"description\":\"binary\",\"nc\":1,\"nr\":1,\"missing\":-5,"
                                  "\"steps\":[1],\"locations\":[2],\"values\":[[7]]}"));
    {
        CTDLData d;
        ASSERT_TRUE(d.FileOpen(p));
        EXPECT_TRUE(d.Calibrate());
        EXPECT_EQ(d.CalibrateDescription(), QStringLiteral("binary"));
        EXPECT_EQ(d.SeriesName(0), QStringLiteral("binary"));
        EXPECT_EQ(d.MissingValue(), -5.0f);
        SingleArray a;
        ASSERT_TRUE(d.GetDataSeries(0, a));
        // The single measured value lands at the second location, step 1. The other places get the
        // calibration file's own missing value, -5.
        EXPECT_EQ(a(2, 1), 7.0f);
        EXPECT_EQ(a(1, 1), -5.0f);
    }
    // With both, only the text file is read.
    fixtures::writeText(path(QStringLiteral("run.cal")),
                        "* measured levels\r\n"
                        "  Measured at Lobith  \r\n"
                        "2, 2\r\n"
                        "-99\r\n"
                        "2 77\r\n"
                        "row1 1 1.5 8\r\n"
                        "row2 3   2.5   9\r\n");
    CTDLData d;
    ASSERT_TRUE(d.FileOpen(p));
    EXPECT_EQ(d.CalibrateDescription(), QStringLiteral("Measured at Lobith"));
    // The missing value now comes from the text file, -99 instead of the -5 of the binary one.
    EXPECT_EQ(d.MissingValueRangeMin(), -99.0f);
    SingleArray a;
    ASSERT_TRUE(d.GetDataSeries(0, a));
    // Location 77 is not in the result file, so its values 8 and 9 are dropped without an error.
    // The rows are for steps 1 and 3, which leaves step 2 missing.
    EXPECT_EQ(a(2, 1), 1.5f); // location number 2 is the file's second location
    EXPECT_EQ(a(2, 2), -99.0f);
    EXPECT_EQ(a(2, 3), 2.5f);
    EXPECT_EQ(a(1, 1), -99.0f);
    SingleArray h;
    ASSERT_TRUE(d.GetDataHistory(0, 2, h));
    EXPECT_EQ(h(3), 2.5f);
    ASSERT_TRUE(d.GetDataHistory(0, 1, h)); // no calibration location: all missing
    EXPECT_EQ(h(1), -99.0f);

    // A calibration row on a step the file does not have.
    fixtures::writeText(path(QStringLiteral("run.cal")), "d\r\n1 1 -1\r\n2\r\nr 4 1\r\n");
    CTDLData e;
    // The file has three steps and the row names step 4. Opening accepts this; the error comes
    // when series 0 is read.
    ASSERT_TRUE(e.FileOpen(p));
    EXPECT_EQ(errorOf([&] { e.GetDataSeries(0, a); }), 9);
    // Row counts the file cannot hold.
    fixtures::writeText(path(QStringLiteral("run.cal")), "d\r\n1 30000 -1\r\n2\r\nr 1 1\r\n");
    // 30000 rows are announced and one is there, so opening already fails with error 62.
    EXPECT_EQ(errorOf([&] { CTDLData().FileOpen(p); }), 62);
    // Counts and locations beyond 32 bits are an overflow (6), checked before
    // the number is converted; beyond 16 bits the counts overflow as well.
    for (const char* cal : {"d\r\n1e30 1 -1\r\n2\r\nr 1 1\r\n", "d\r\n1 -1e30 -1\r\n2\r\nr 1 1\r\n",
                            "d\r\n1 1 -1\r\n1e30\r\nr 1 1\r\n", "d\r\n40000 1 -1\r\n2\r\nr 1 1\r\n"}) {
        fixtures::writeText(path(QStringLiteral("run.cal")), cal);
        EXPECT_EQ(errorOf([&] { CTDLData().FileOpen(p); }), 6) << cal;
    }
}

TEST_F(TdlTest, MappedReadsAndDifferences)
{
    const QString p = tdl(QStringLiteral("run.tdl"), QStringLiteral("{\"nl\":3,\"nt\":2,\"ns\":2}"));
    CTDLData d;
    ASSERT_TRUE(d.FileOpen(p));
    KeyMap keys(1, 3);
    // File location 3 goes to row 1 and location 1 to row 2. keys[2] is left at its default, and
    // location 2 gets no row.
    keys[1] = 2;
    keys[3] = 1;
    SingleArray a;
    ASSERT_TRUE(d.GetDataSeriesMapped(2, 2, keys, a));
    EXPECT_EQ(a(1, 2), tdlValue(2, 2, 3));
    EXPECT_EQ(a(2, 1), tdlValue(2, 1, 1));
    // The extremes cover the mapped values of this read: 211 from location 1 at step 1, and 223
    // from location 3 at step 2.
    EXPECT_EQ(d.MinValue(), tdlValue(2, 1, 1));
    EXPECT_EQ(d.MaxValue(), tdlValue(2, 2, 3));
    SingleArray all;
    ASSERT_TRUE(d.GetDataMapped(2, keys, all));
    EXPECT_EQ(all(1, 1, 2), tdlValue(1, 2, 3));

    ASSERT_TRUE(d.GetDataSeriesMappedByFunction(1, 2, 2, keys, a, 0));
    // Second series minus first: at step 1, location 3, this is 213 - 113 = 100.
    EXPECT_EQ(a(1, 1), 100.0f);
    ASSERT_TRUE(d.GetDataSeriesMappedByFunction(1, 2, 2, keys, a, -1));
    EXPECT_EQ(a(2, 2), 0.0f);
    EXPECT_EQ(d.MinValue(), 0.0f);
    EXPECT_EQ(d.MaxValue(), 0.0f);
    // No active rows: the read returns false instead of raising an error.
    EXPECT_FALSE(d.GetDataSeriesMapped(1, 0, keys, a));
    // Series 0 without calibration data.
    EXPECT_EQ(errorOf([&] { d.GetDataSeriesMapped(0, 2, keys, a); }), 9);
}

TEST_F(TdlTest, ShortFilesRaiseInsteadOfReadingPastTheEnd)
{
    // nl 3: R = 14; 3 series x 4 steps of records; the last 20 bytes cut off.
    const QString p = tdl(QStringLiteral("cut.tdl"), QStringLiteral("{\"nl\":3,\"nt\":4,\"ns\":3,\"cut\":20}"));
    CTDLData d;
    // Opening still works, because the header and the location record are whole. The missing data
    // show up when a read reaches them.
    ASSERT_TRUE(d.FileOpen(p));
    SingleArray a;
    // The cut takes the last record of 14 bytes and 6 bytes of the one before, and neither belongs
    // to series 1.
    ASSERT_TRUE(d.GetDataSeries(1, a));
    EXPECT_EQ(errorOf([&] { d.GetDataSeries(3, a); }), 62);
    EXPECT_EQ(errorOf([&] { d.GetData(a); }), 62);
    SingleArray h;
    EXPECT_EQ(errorOf([&] { d.GetDataHistory(3, 3, h); }), 62);
    // A header that stops before the location record.
    const QString q = tdl(QStringLiteral("head.tdl"), QStringLiteral("{\"nl\":3,\"nt\":4,\"ns\":3,\"cut\":190}"));
    // The 12 data records take 168 bytes and the location record 14, together 182. Cutting 190
    // therefore also removes the last 8 bytes of the header, and opening itself fails.
    EXPECT_EQ(errorOf([&] { CTDLData().FileOpen(q); }), 62);
}

// PST tests write their description file by hand. A PST value is 100 * location + 10 * step +
// series, so location and series have changed places compared with tdlValue.
class PstTest : public FixtureTest {};

TEST_F(PstTest, DescriptionStepsAndValues)
{
    const QString p = path(QStringLiteral("run.pst"));
    fixtures::make(QStringLiteral("pst"), p, QStringLiteral("{\"nl\":2,\"ns\":2,\"nt\":5}"));
    // The first line gives the number of locations and of series. The second has fields of ten
    // characters for first time, last time and interval: 0 to 24 by 6 gives 24 / 6 + 1 = 5 steps.
    // After the description and a skipped line come the time unit, the series names and the
    // location names.
    fixtures::writeText(path(QStringLiteral("run.stu")),
                        "2, 2\r\n"
                        "         0        24         6\r\n"
                        "Peak discharges\r\n"
                        "not read\r\n"
                        "h\r\n"
                        "Discharge\r\n"
                        "Level\r\n"
                        "Lobith\r\n"
                        "\r\n");
    CPstData d;
    ASSERT_TRUE(d.FileOpen(p));
    EXPECT_EQ(d.TimeStepCount(), 5);
    // Labels are built from the time and the unit, with a blank in front of the number.
    EXPECT_EQ(d.TimeStepLabel(1), QStringLiteral(" 0 (h)"));
    EXPECT_EQ(d.TimeStepLabel(5), QStringLiteral(" 24 (h)"));
    EXPECT_EQ(d.Description(), QStringLiteral("Peak discharges"));
    EXPECT_EQ(d.SeriesName(2), QStringLiteral("Level"));
    EXPECT_EQ(d.LocationName(1), QStringLiteral("Lobith"));
    EXPECT_EQ(d.LocationName(2), QStringLiteral("2")); // empty name: its number
    SingleArray a;
    ASSERT_TRUE(d.GetDataSeries(2, a));
    EXPECT_EQ(a(2, 4), 200 + 40 + 2);
    // The last series read also sets the current parameter name.
    EXPECT_EQ(d.Parameter(), QStringLiteral("Level"));
    SingleArray h;
    ASSERT_TRUE(d.GetDataHistory(1, 2, h));
    // Series 1 at location 2, step 5. Swapped arguments would give 152 instead of 251.
    EXPECT_EQ(h(5), 200 + 50 + 1);
    EXPECT_FALSE(d.GetDataHistory(0, 2, h));
    // Reading the whole file at once returns false for this format, even though the file is
    // intact.
    EXPECT_FALSE(d.GetData(a));
}

TEST_F(PstTest, OffsetsAndFailures)
{
    const QString p = path(QStringLiteral("o.pst"));
    fixtures::make(QStringLiteral("pst"), p, QStringLiteral("{\"nl\":1,\"ns\":2,\"nt\":3}"));
    // One location and two series, with blanks instead of a comma between the counts. The names A
    // and B belong to the series and L to the location; the description line is empty.
    fixtures::writeText(path(QStringLiteral("o.stu")), "1 2\n         0        12         6\n\n\nh\nA\nB\nL\n");
    QFile raw(p);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    raw.seek(22); // series 2, location 1, step 3
    const QByteArray bytes = raw.read(4);
    float stored;
    // Copying the bytes avoids reading a float from a buffer that may not be aligned for one.
    std::memcpy(&stored, bytes.constData(), 4);
    // 132 is location 1, step 3, series 2. The bytes are read without CPstData, so the position is
    // checked apart from the reader.
    EXPECT_EQ(stored, 132.0f);
    CPstData d;
    ASSERT_TRUE(d.FileOpen(p));
    EXPECT_EQ(d.Description(), QStringLiteral("o.pst")); // no description: the file's name
    SingleArray h;
    ASSERT_TRUE(d.GetDataHistory(2, 1, h));
    EXPECT_EQ(h(3), 132.0f);

    fixtures::truncateTo(p, 20);
    SingleArray a;
    // The object was opened while the file was whole; at 20 bytes it is too short for the read,
    // which raises error 59.
    EXPECT_EQ(errorOf([&] { d.GetDataSeries(1, a); }), 59);
    fixtures::writeText(path(QStringLiteral("o.stu")), "1 2\n         0        12         6\n");
    // The description file now ends after the time line, so reading on for the remaining lines
    // raises error 62.
    EXPECT_EQ(errorOf([&] { CPstData().FileOpen(p); }), 62);
    QFile::remove(path(QStringLiteral("o.stu")));
    // The result file still exists, but without its description file it cannot be opened, and
    // error 53 is raised. A missing result file, as in the next check, just returns false.
    EXPECT_EQ(errorOf([&] { CPstData().FileOpen(p); }), 53);
    EXPECT_FALSE(CPstData().FileOpen(path(QStringLiteral("none.pst"))));
}
