// HIS and MAP result files: layout arithmetic, the start time and clock
// unit of the fourth title, step dates and labels, long names, and the reads
// of CZeltoData on fixtures written by make_fixtures.py.
#include "Fixtures.h"

#include "forms/Prompts.h"
#include "map/resultdata/HisMapFormat.h"
#include "map/resultdata/ZeltoData.h"
#include "vb/DateTime.h"
#include "vb/Locale.h"
#include "vb/Error.h"

#include <QFile>

using namespace ovndata;
using fixtures::errorOf;
using fixtures::FixtureTest;

// Checks the reading of HIS and MAP files in two layers. The first tests call the hismap functions
// directly with numbers and title strings and need no files. The ZeltoTest cases have a fixture
// file written, open it with CZeltoData and compare what comes back with values computed from the
// indices. FileOpen takes in the header, the names and the number of steps; the Get calls then
// fetch values from the file on disk and set the minimum and maximum of that read. A failed open
// or read must leave the earlier state in place.
TEST(HisMapFormat, HeaderAndRecordArithmetic)
{
    // The two lengths differ by 72 bytes, 24 for each of the three locations, because a map file
    // has no location block in its header.
    EXPECT_EQ(hismap::headerLength(2, 3, false), 280);
    EXPECT_EQ(hismap::headerLength(2, 3, true), 208);
    const int64_t H = 280, R = 28;
    struct Case {
        int64_t length;
        int64_t records;
    };
    // The bytes after the header are divided by the record length and rounded to the nearest whole
    // number, a half going to the even neighbour. In the last case 15 of 28 bytes count as one
    // record; a file shorter than its header has none.
    const Case cases[] = {
        {H + 3 * R, 3},      {H + 3 * R + 1, 3}, {H + 3 * R + R / 2, 4}, // 3.5 rounds to 4
        {H + 2 * R + R / 2, 2},                                          // 2.5 rounds to 2
        {H, 0},              {H - 10, 0},        {H + R / 2 + 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hismap::recordCount(c.length, H, R), c.records) << c.length;
}

TEST(HisMapFormat, Title4StartAndClockUnit)
{
    struct Case {
        const char* title;
        int year, month, day, hour, minute;
        double second;
        int scu;
    };
    // The number after scu= is multiplied by its unit: 30m gives 30 * 60 = 1800 and 1y gives 365 *
    // 86400 = 31536000. 99999d would be 8639913600, more than 32 bits hold. A bad unit leaves the
    // date valid, but without the T0 marker neither the date nor the unit is taken.
    const Case cases[] = {
        {"T0: 1996.01.01 00:00:00  (scu=       1s)", 1996, 1, 1, 0, 0, 0, 1},
        {"T0: 2001.12.31 23:59:58  (scu=   30m)", 2001, 12, 31, 23, 59, 58, 1800},
        {"T0: 2001.02.03 04:05:06  (scu= 2h)", 2001, 2, 3, 4, 5, 6, 7200},
        {"t0: 2001.02.03 04:05:06  (scu=  1d)", 2001, 2, 3, 4, 5, 6, 86400},
        {"T0: 2001.02.03 04:05:06  (scu= 1y)", 2001, 2, 3, 4, 5, 6, 31536000},
        {"T0: 2001.02.03 04:05:06  (scu= 3600s)", 2001, 2, 3, 4, 5, 6, 3600},
        {"T0: 2001.02.03 04:05:06  no unit", 2001, 2, 3, 4, 5, 6, 1},
        {"T0: 2001.02.03 04:05:06  (scu= 12)", 2001, 2, 3, 4, 5, 6, 1}, // no unit letter
        {"Start 2001.02.03 scu= 1h", 1900, 1, 1, 0, 0, 0, 1},            // no T0 marker
        {"T0: 2001.02.03 04:05:06 (scu=9999999999s)", 2001, 2, 3, 4, 5, 6, 1}, // too large: stays 1
        {"T0: 2001.02.03 04:05:06 (scu= 99999d)", 2001, 2, 3, 4, 5, 6, 1},      // beyond 32 bits: stays 1
    };
    for (const Case& c : cases) {
        CTime t;
        hismap::resetStart(t);
        // Titles are fixed fields of 40 characters, so shorter ones are padded and longer ones
        // cut. The title with 9999999999s has 41 characters and loses its closing bracket, but
        // keeps the unit letter.
        const QString title = QString::fromLatin1(c.title).leftJustified(40, QLatin1Char(' '), true);
        hismap::applyTitle4(title, t);
        EXPECT_EQ(t.Year(), c.year) << c.title;
        EXPECT_EQ(t.Month(), c.month) << c.title;
        EXPECT_EQ(t.Day(), c.day) << c.title;
        EXPECT_EQ(t.Hour(), c.hour) << c.title;
        EXPECT_EQ(t.Minute(), c.minute) << c.title;
        EXPECT_EQ(t.Second(), c.second) << c.title;
        EXPECT_EQ(t.SCU(), c.scu) << c.title;
        EXPECT_EQ(t.TimeString(), title.trimmed()) << c.title;
        EXPECT_EQ(t.SCUType(), 0);
    }
}

TEST(HisMapFormat, StepDatesAndLabels)
{
    CTime start;
    hismap::resetStart(start);
    hismap::applyTitle4(QStringLiteral("T0: 1996.01.01 00:00:00  (scu=       1s)"), start);
    // Serial dates count days from 30 December 1899, which makes 1 January 1996 day 35065.
    EXPECT_EQ(hismap::serialOf(start), 35065.0);
    // AddSeconds moves the time it is given and also returns the new serial date, so the calls
    // work on a copy and start stays at T0.
    CTime work = start;
    const double d1 = hismap::AddSeconds(work, 3600);
    EXPECT_EQ(hismap::stepLabel(d1), QStringLiteral("01-01-1996 01:00:00"));
    EXPECT_EQ(hismap::stepLabel(hismap::serialOf(start)), QStringLiteral("01-01-1996 00:00:00"));
    for (const char* name : {"C", "nl_NL"}) {
        // The label has a fixed day-month-year form, so the date and time separators of the active
        // locale must not show up in it.
        vb::LocaleScope locale(QString::fromLatin1(name));
        EXPECT_EQ(hismap::stepLabel(35065.5), QStringLiteral("01-01-1996 12:00:00")) << name;
    }
    // Advancing carries over days and the year end.
    const double d2 = hismap::AddSeconds(work, 366 * 86400.0 - 3600 + 61);
    // work stood at 01:00 after the first call. Taking off that hour and adding 366 days, since
    // 1996 is a leap year, plus 61 seconds gives one minute and one second into 1997.
    EXPECT_EQ(hismap::stepLabel(d2), QStringLiteral("01-01-1997 00:01:01"));
    EXPECT_EQ(work.Year(), 1997);
    EXPECT_EQ(work.Minute(), 1);
    // Before 1900 the fraction counts forward from a negative day.
    CTime old;
    hismap::resetStart(old);
    old.setYear(1899);
    old.setMonth(12);
    old.setDay(29);
    // 29 December 1899 is day -1, and six hours are a quarter day. The serial is therefore -1 with
    // .25 written behind it, not -0.75.
    EXPECT_EQ(hismap::AddSeconds(old, 6 * 3600), -1.25);
}

// Base of the tests that open files. The stored values spell out their own indices, so a wrong
// offset or a swapped dimension shows in the number: 4031 is step 4, location 3, parameter 1.
class ZeltoTest : public FixtureTest {
protected:
    // P = 2, L = 3, four records at 1 to 4 hours; value = 1000 t + 10 l + p.
    QString standard(const QString& name = QStringLiteral("run.his"), const QString& extra = QString())
    {
        // extra is pasted in behind the times array, so it has to start with a comma, as in
        // ,"cut":14. A second call with the same name in one test writes to the same path.
        const QString p = path(name);
        fixtures::make(QStringLiteral("his"), p,
                       QStringLiteral("{\"P\":2,\"L\":3,\"times\":[3600,7200,10800,14400]%1}").arg(extra));
        return p;
    }
};

TEST_F(ZeltoTest, HeaderOfAHistoryFile)
{
    CZeltoData z;
    ASSERT_TRUE(z.FileOpen(standard()));
    EXPECT_TRUE(z.Valid());
    EXPECT_EQ(z.DataType(), ddhisdata);
    EXPECT_EQ(z.DataTypeText(), QStringLiteral("HIS"));
    EXPECT_EQ(z.SeriesCount(), 2);
    EXPECT_EQ(z.LocationCount(), 3);
    EXPECT_EQ(z.TimeStepCount(), 4);
    EXPECT_EQ(z.Title(1), QStringLiteral("Title one"));
    EXPECT_EQ(z.Title(3), QStringLiteral("Title three"));
    // The file holds four titles, but the fourth carries the start time and clock unit and cannot
    // be reached by number here.
    EXPECT_EQ(errorOf([&] { z.Title(4); }), 9);
    EXPECT_EQ(z.TitleCount(), 3);
    EXPECT_EQ(errorOf([&] { z.setTitleCount(4); }), 383);
    EXPECT_EQ(z.SeriesName(2), QStringLiteral("Param 2"));
    EXPECT_EQ(errorOf([&] { z.SeriesName(3); }), 9);
    EXPECT_EQ(z.LocationID(2), QStringLiteral("20"));
    EXPECT_EQ(z.LocationName(3), QStringLiteral("Loc 3"));
    EXPECT_EQ(errorOf([&] { z.LocationID(4); }), 9);
    // Index 0 is the start time T0 itself. The stored steps begin at 1, the first one 3600 seconds
    // later.
    EXPECT_EQ(z.TimeStep(0), 35065.0);
    EXPECT_EQ(z.TimeStepLabel(1), QStringLiteral("01-01-1996 01:00:00"));
    EXPECT_EQ(z.TimeStepLabel(4), QStringLiteral("01-01-1996 04:00:00"));
    EXPECT_EQ(errorOf([&] { z.TimeStep(5); }), 9);
    EXPECT_EQ(z.MissingValueRangeMin(), -999.999f);
    EXPECT_EQ(z.MissingValueRangeMax(), -999.0f);
    EXPECT_EQ(z.Description(), QString());
    EXPECT_EQ(z.StartTime()->SCU(), 1);
}

TEST_F(ZeltoTest, RecordCountFromFileLength)
{
    struct Case {
        const char* extra;
        int records;
    };
    // The file has 280 + 4 * 28 = 392 bytes before the change. 14 bytes more make 4.5 records,
    // which round to 4; 14 less make 3.5, also 4; 15 less make 97 / 28 = 3.46, so 3.
    const Case cases[] = {{",\"tail\":1", 4}, {",\"tail\":14", 4}, {",\"cut\":14", 4}, {",\"cut\":15", 3}};
    for (const Case& c : cases) {
        CZeltoData z;
        ASSERT_TRUE(z.FileOpen(standard(QStringLiteral("r.his"), QString::fromLatin1(c.extra)))) << c.extra;
        EXPECT_EQ(z.TimeStepCount(), c.records) << c.extra;
    }
}

TEST_F(ZeltoTest, SeriesHistoryAndWholeReads)
{
    CZeltoData z;
    ASSERT_TRUE(z.FileOpen(standard()));
    SingleArray a;
    ASSERT_TRUE(z.GetDataSeries(2, a));
    ASSERT_EQ(a.rank(), 2);
    EXPECT_EQ(a.UBound(1), 3);
    EXPECT_EQ(a.UBound(2), 4);
    // A series read returns location by step. For location 3 at step 4 the expected value is 4000
    // + 30 + 2 = 4032.
    for (int l = 1; l <= 3; ++l)
        for (int t = 1; t <= 4; ++t)
            EXPECT_EQ(a(l, t), 1000 * t + 10 * l + 2);

    SingleArray h;
    // The arguments are parameter, then location. With one of each chosen, the result has the
    // steps as its single dimension.
    ASSERT_TRUE(z.GetDataHistory(2, 3, h));
    ASSERT_EQ(h.rank(), 1);
    for (int t = 1; t <= 4; ++t)
        EXPECT_EQ(h(t), 1000 * t + 32);

    SingleArray all;
    ASSERT_TRUE(z.GetData(all));
    ASSERT_EQ(all.rank(), 3);
    // A whole read is indexed by location, parameter and step, which is not the order of the
    // digits in the value: (3, 1, 4) holds 4031.
    EXPECT_EQ(all(3, 1, 4), 4031);
    EXPECT_EQ(all(1, 2, 2), 2012);
    EXPECT_EQ(z.MinValue(), 1011);
    EXPECT_EQ(z.MaxValue(), 4032);

    SingleArray every;
    ASSERT_TRUE(z.GetDataSeries(0, every)); // series 0: every parameter
    EXPECT_EQ(every, all);

    SingleArray perParameter;
    // Parameter 0 asks for all parameters at one location, and the result is then indexed by
    // parameter and step.
    ASSERT_TRUE(z.GetDataHistory(0, 2, perParameter));
    EXPECT_EQ(perParameter(1, 3), 3021);
    EXPECT_EQ(perParameter(2, 3), 3022);
    // The extremes belong to the latest read. With location 2 alone they run from 1021 to 4022
    // instead of from 1011 to 4032.
    EXPECT_EQ(z.MinValue(), 1021);
    EXPECT_EQ(z.MaxValue(), 4022);
    // An unknown parameter makes a read return false, while asking for its name raises error 9.
    EXPECT_FALSE(z.GetDataSeries(3, a)); // no such parameter
}

TEST_F(ZeltoTest, MappedPlacement)
{
    CZeltoData z;
    ASSERT_TRUE(z.FileOpen(standard()));
    // The index is the location in the file and the value is its row in the result; 0 leaves the
    // location out. Here location 3 goes to row 1 and location 2 to row 2.
    KeyMap keys(1, 3);
    keys[1] = 0;
    keys[2] = 2;
    keys[3] = 1;
    SingleArray a;
    ASSERT_TRUE(z.GetDataSeriesMapped(1, 2, keys, a));
    EXPECT_EQ(a.UBound(1), 2);
    EXPECT_EQ(a(1, 1), 1031); // location 3
    EXPECT_EQ(a(2, 1), 1021); // location 2
    SingleArray all;
    ASSERT_TRUE(z.GetDataMapped(2, keys, all));
    // Row 1 is location 3, so parameter 2 at step 4 gives 4000 + 30 + 2.
    EXPECT_EQ(all(1, 2, 4), 4032);

    SingleArray untouched({{1, 1}});
    untouched(1) = 42;
    // With no active rows there is nothing to fill, and the caller's array must keep its contents.
    EXPECT_FALSE(z.GetDataSeriesMapped(1, 0, keys, untouched));
    EXPECT_EQ(untouched(1), 42);
    keys[3] = 5; // a row beyond the active count
    EXPECT_FALSE(z.GetDataSeriesMapped(1, 2, keys, a));
    // The map needs an entry for all three locations of the file; with two entries the read is
    // refused.
    KeyMap shortKeys(1, 2);
    EXPECT_FALSE(z.GetDataSeriesMapped(1, 2, shortKeys, a));
    // Afterwards the reads are unmapped again.
    ASSERT_TRUE(z.GetDataSeries(1, a));
    EXPECT_EQ(a.UBound(1), 3);
}

TEST_F(ZeltoTest, MissingValuesAndMinMax)
{
    // P = 1, L = 4, two records.
    const QString p = path(QStringLiteral("m.his"));
    // The first record has two values inside the reported missing range that are not the missing
    // value itself. They must still count towards the minimum.
    fixtures::make(QStringLiteral("his"), p,
                   QStringLiteral("{\"P\":1,\"L\":4,\"times\":[1,2],"
                                  "\"values\":[[12,-999.999,-999.5,-999],[15,20,10,-999.999]]}"));
    CZeltoData z;
    ASSERT_TRUE(z.FileOpen(p));
    SingleArray a;
    ASSERT_TRUE(z.GetDataSeries(1, a));
    EXPECT_EQ(a(2, 1), -999.999f); // returned unchanged
    EXPECT_EQ(z.MinValue(), -999.5f); // -999.5 and -999 are values
    EXPECT_EQ(z.MaxValue(), 20.0f);

    const QString q = path(QStringLiteral("pos.his"));
    fixtures::make(QStringLiteral("his"), q,
                   QStringLiteral("{\"P\":1,\"L\":2,\"times\":[1,2],\"values\":[[12,-999.999],[15,10]]}"));
    CZeltoData y;
    ASSERT_TRUE(y.FileOpen(q));
    ASSERT_TRUE(y.GetDataSeries(1, a));
    // The range starts from the data, not from 0.
    EXPECT_EQ(y.MinValue(), 10.0f);
    EXPECT_EQ(y.MaxValue(), 15.0f);

    const QString r = path(QStringLiteral("none.his"));
    fixtures::make(QStringLiteral("his"), r,
                   QStringLiteral("{\"P\":1,\"L\":2,\"times\":[1],\"values\":[[-999.999,-999.999]]}"));
    CZeltoData x;
    ASSERT_TRUE(x.FileOpen(r));
    ASSERT_TRUE(x.GetDataSeries(1, a));
    // When all values are missing there is nothing to compare, and both extremes are 0.
    EXPECT_EQ(x.MinValue(), 0.0f);
    EXPECT_EQ(x.MaxValue(), 0.0f);
}

TEST_F(ZeltoTest, SeriesDifference)
{
    const QString p = path(QStringLiteral("d.his"));
    // The values of a record go location by location, with the parameters side by side: (1, 5),
    // (2, -1) and (missing, 4).
    fixtures::make(QStringLiteral("his"), p,
                   QStringLiteral("{\"P\":2,\"L\":3,\"times\":[1],"
                                  "\"values\":[[1,5, 2,-1, -999.999,4]]}"));
    CZeltoData z;
    ASSERT_TRUE(z.FileOpen(p));
    KeyMap keys(1, 3);
    keys[1] = 1;
    keys[2] = 2;
    keys[3] = 3;
    SingleArray d;
    // The result is the second series minus the first: 5 - 1 = 4 and -1 - 2 = -3. The 3 is the
    // number of active rows.
    ASSERT_TRUE(z.GetDataSeriesMappedByFunction(1, 2, 3, keys, d, 0));
    EXPECT_EQ(d(1, 1), 4.0f);
    EXPECT_EQ(d(2, 1), -3.0f);
    EXPECT_EQ(d(3, 1), -999.999f); // a missing input gives a missing difference
    EXPECT_EQ(z.MinValue(), -3.0f);
    EXPECT_EQ(z.MaxValue(), 4.0f);
    // With -1 as the last argument the result is filled with zeros, even where an input is
    // missing, and the extremes follow it.
    ASSERT_TRUE(z.GetDataSeriesMappedByFunction(1, 2, 3, keys, d, -1));
    EXPECT_EQ(d(1, 1), 0.0f);
    EXPECT_EQ(d(3, 1), 0.0f);
    EXPECT_EQ(z.MinValue(), 0.0f);
    EXPECT_EQ(z.MaxValue(), 0.0f);
    EXPECT_FALSE(z.GetDataSeriesMappedByFunction(1, 2, 0, keys, d, 0));
}

TEST_F(ZeltoTest, MapFile)
{
    const QString p = path(QStringLiteral("run.map"));
    fixtures::make(QStringLiteral("his"), p, QStringLiteral("{\"P\":2,\"L\":6,\"map\":true,\"times\":[0,60]}"));
    CZeltoData z;
    ASSERT_TRUE(z.FileOpen(p));
    EXPECT_EQ(z.DataType(), ddMapData);
    EXPECT_EQ(z.LocationCount(), 6);
    EXPECT_EQ(z.TimeStepCount(), 2);
    // A map file stores no location numbers or names, so the sequence number serves as the
    // identifier and the name is empty. An index past the last location still raises error 9.
    EXPECT_EQ(z.LocationID(5), QStringLiteral("5"));
    EXPECT_EQ(z.LocationName(5), QString());
    EXPECT_EQ(errorOf([&] { z.LocationName(7); }), 9);
    // An identifier can be replaced in memory; the other locations keep theirs.
    z.setLocation(2, QStringLiteral("B"));
    EXPECT_EQ(z.LocationID(2), QStringLiteral("B"));
    EXPECT_EQ(z.Location(6), QStringLiteral("6"));
    SingleArray a;
    ASSERT_TRUE(z.GetDataSeries(1, a));
    EXPECT_EQ(a(5, 2), 2051);
    // The first record's time value 0 falls on T0 itself.
    EXPECT_EQ(z.TimeStep(1), z.TimeStep(0));
}

TEST_F(ZeltoTest, LongNames)
{
    const QString p = path(QStringLiteral("ln.his"));
    fixtures::make(QStringLiteral("his"), p, QStringLiteral("{\"P\":6,\"L\":2,\"times\":[1]}"));
    // Entries before a section, with index 0, with an index above the six parameters or without a
    // number are skipped. An empty value does replace the name, and of two entries with the same
    // index the later one wins. Section names match in either letter case, and both line endings
    // are accepted.
    fixtures::writeText(path(QStringLiteral("ln.hia")),
                        "1=before any section\r\n"
                        "[Long Parameters]\r\n"
                        "1=Water depth [m]\r\n"
                        "0=x\r\n7=x\r\na=x\r\n=x\r\n"
                        "3=\r\n"
                        "2= Velocity\n"
                        "2=Velocity (m/s)\r\n"
                        "[LONG LOCATIONS]\r\n"
                        "2=Lobith, Rhine km 862\r\n");
    CZeltoData z;
    ASSERT_TRUE(z.FileOpen(p));
    EXPECT_EQ(z.SeriesName(1), QStringLiteral("Water depth [m]"));
    EXPECT_EQ(z.SeriesName(2), QStringLiteral("Velocity (m/s)"));
    EXPECT_EQ(z.SeriesName(3), QString());
    EXPECT_EQ(z.SeriesName(4), QStringLiteral("Param 4"));
    EXPECT_EQ(z.LocationName(2), QStringLiteral("Lobith, Rhine km 862"));
    EXPECT_EQ(z.LocationID(2), QStringLiteral("20")); // identifiers keep the numbers
    EXPECT_EQ(z.LocationName(1), QStringLiteral("Loc 1"));

    // A name with two dots finds its own long-name file first.
    const QString q = path(QStringLiteral("run.v2.his"));
    fixtures::make(QStringLiteral("his"), q, QStringLiteral("{\"P\":1,\"L\":1,\"times\":[1]}"));
    // At first no run.v2.hia exists, so the name cut at its first dot, run.hia, is used.
    fixtures::writeText(path(QStringLiteral("run.hia")), "[long parameters]\n1=from run.hia\n");
    CZeltoData y;
    ASSERT_TRUE(y.FileOpen(q));
    EXPECT_EQ(y.SeriesName(1), QStringLiteral("from run.hia"));
    fixtures::writeText(path(QStringLiteral("run.v2.hia")), "[long parameters]\n1=from run.v2.hia\n");
    // Opening again with the same object looks for the long names afresh, and the closer match now
    // takes precedence.
    ASSERT_TRUE(y.FileOpen(q));
    EXPECT_EQ(y.SeriesName(1), QStringLiteral("from run.v2.hia"));
}

TEST_F(ZeltoTest, LongNamesOfAnotherExtensionAreRefusedWithAWarning)
{
    forms::PromptRecorder prompts;
    // The answer is queued before the call, so the warning is recorded instead of waiting for a
    // user.
    prompts.answer(forms::vbOK);
    vb::Array<QString> parameters(1, 1), locations(1, 1);
    // No x.dat is written here: the extension alone leads to the warning.
    hismap::ReadLongNames(path(QStringLiteral("x.dat")), parameters, locations);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Unexpected file format."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Loading *.hia or *.maa file"));
}

TEST_F(ZeltoTest, DamagedFilesFailAndKeepState)
{
    // One good file is opened first, and its three locations and four steps must survive each
    // failed open below.
    CZeltoData z;
    ASSERT_TRUE(z.FileOpen(standard()));
    struct Case {
        const char* name;
        const char* json;
    };
    // The last case loses 40 bytes from a file of 280 + 28, which leaves 268, less than the header
    // needs.
    const Case cases[] = {
        {"p0.his", "{\"P\":0,\"L\":3,\"times\":[1]}"},
        {"l0.his", "{\"P\":1,\"L\":0,\"times\":[1]}"},
        {"neg.his", "{\"P\":-5,\"L\":3,\"times\":[]}"},
        // Counts far beyond the file: the names would lie past its end.
        {"huge.his", "{\"P\":2000000000,\"L\":3,\"parameters\":[],\"numbers\":[],\"locations\":[]}"},
        {"hugemap.map", "{\"P\":1,\"L\":2000000000,\"map\":true}"},
        {"cut.his", "{\"P\":2,\"L\":3,\"times\":[1],\"cut\":40}"},
    };
    for (const Case& c : cases) {
        const QString p = path(QString::fromLatin1(c.name));
        fixtures::make(QStringLiteral("his"), p, QString::fromLatin1(c.json));
        EXPECT_FALSE(z.FileOpen(p)) << c.name;
        EXPECT_TRUE(z.Valid()) << c.name;
        EXPECT_EQ(z.LocationCount(), 3) << c.name;
        EXPECT_EQ(z.TimeStepCount(), 4) << c.name;
    }
    // Two bytes are far too few for the titles and counts of a header.
    fixtures::writeText(path(QStringLiteral("tiny.his")), "T0");
    EXPECT_FALSE(z.FileOpen(path(QStringLiteral("tiny.his"))));
    CZeltoData fresh;
    // This uses the p0.his written in the loop above. An object that has never opened a good file
    // stays invalid after a failure.
    EXPECT_FALSE(fresh.FileOpen(path(QStringLiteral("p0.his"))));
    EXPECT_FALSE(fresh.Valid());
    EXPECT_FALSE(fresh.FileOpen(path(QStringLiteral("missing.his"))));
}

TEST_F(ZeltoTest, ReadOfAVanishedOrShortenedFileFailsAndKeepsState)
{
    const QString p = standard();
    CZeltoData z;
    ASSERT_TRUE(z.FileOpen(p));
    SingleArray a;
    ASSERT_TRUE(z.GetDataSeries(1, a));
    const float min = z.MinValue(), max = z.MaxValue();
    const double last = z.TimeStep(4);
    std::vector<std::pair<int32_t, int32_t>> progress;
    // Connected after the first read, so the list holds progress from the failing reads alone.
    z.LoadingProgress.connect([&](int32_t at, int32_t total) { progress.emplace_back(at, total); });

    // This leaves the header and one record, while the open object still expects four steps.
    fixtures::truncateTo(p, 280 + 28);
    EXPECT_FALSE(z.GetDataSeries(1, a));
    ASSERT_FALSE(progress.empty());
    // The total is the present length of the file, 280 + 28 = 308, not the 392 bytes it had when
    // it was opened.
    EXPECT_EQ(progress.back(), std::make_pair(int32_t(308), int32_t(308)));
    QFile::remove(p);
    EXPECT_FALSE(z.GetDataSeries(1, a));
    // Neither failed read may disturb the extremes or step dates of the last good one.
    EXPECT_EQ(z.MinValue(), min);
    EXPECT_EQ(z.MaxValue(), max);
    EXPECT_EQ(z.TimeStep(4), last);
}

TEST_F(ZeltoTest, WritingIsNotOffered)
{
    CZeltoData z;
    try {
        z.FileSave();
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::vbObjectError);
        EXPECT_EQ(e.source(), QStringLiteral("CZeltoData::FileSave"));
        EXPECT_EQ(e.description(), QStringLiteral("Not implemented yet"));
    }
    EXPECT_EQ(errorOf([&] { z.FileCreate(QString(), 1, 1, 1); }), vb::vbObjectError);
    // Before a file is opened there are no locations, so index 1 is out of range, but the titles
    // already exist as empty strings.
    EXPECT_EQ(errorOf([&] { z.LocationID(1); }), 9); // before FileOpen
    EXPECT_EQ(z.Title(1), QString());
}
