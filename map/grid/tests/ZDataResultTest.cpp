// Result-file values on a value grid: location k of a history or map file on
// cell ((k - 1) mod Cols + 1, (k - 1) div Cols + 1), the refusals, the legend
// section of the variable, and the default legend file.
#include "ZDataTestSupport.h"

#include "profile/Profile.h"

using namespace ovngrid;
using namespace zdatatest;

namespace {

// The 12 locations of the result file match the 4 x 3 cells of cells.asc and not the 16 cells of
// square.asc, so one file serves both the accepted and the refused requests.
class ZDataResult : public gridtest::FolderTest {
protected:
    void SetUp() override
    {
        gridtest::FolderTest::SetUp();
        // Skipping in SetUp also keeps the test body from running, so no test goes on without its
        // result file.
        if (!gridtest::havePython()) GTEST_SKIP() << "python3 is missing";
        // 2 variables at 12 locations, 2 steps; value 1000 t + 10 l + p.
        gridtest::makeResultFile(path(QStringLiteral("run.his")),
                                 QStringLiteral("{\"P\": 2, \"L\": 12, \"times\": [0, 3600]}"));
        gridtest::writeAsciiGrid(path(QStringLiteral("cells.asc")), 4, 3, 0, -30, 10);
        gridtest::writeAsciiGrid(path(QStringLiteral("square.asc")), 4, 4, 0, -40, 10);
    }
    // The layer gets only its geometry and name from the ASCII file; each test then points the
    // value grid at a result file with setFilename.
    std::unique_ptr<CD2Grid> layer(const char* file) { return layerFor(path(QString::fromLatin1(file))); }
};

} // namespace

TEST_F(ZDataResult, LocationsFillTheCellsRowByRow)
{
    auto g = layer("cells.asc");
    CZData& z = *g->ZData();
    z.setFilename(path(QStringLiteral("run.his")));
    int32_t step = 1;
    // Variable 2 at step 1 makes each expected value 1000 + 10 l + 2 for location l.
    ASSERT_TRUE(z.OpenNonGisData(2, step));
    EXPECT_TRUE(z.Valid());
    EXPECT_TRUE(z.AsciiLoaded());
    EXPECT_EQ(valueRead(z, 1, 1), 1012); // location 1
    EXPECT_EQ(valueRead(z, 4, 1), 1042); // location 4
    // With 4 columns, location 5 starts row 2: (5 - 1) mod 4 + 1 = 1 and (5 - 1) div 4 + 1 = 2.
    EXPECT_EQ(valueRead(z, 1, 2), 1052); // location 5
    EXPECT_EQ(valueRead(z, 4, 3), 1122); // location 12
    // The range covers the requested variable and step only: variable 1 would lower the minimum to
    // 1011, and step 2 would raise the maximum above 2000.
    EXPECT_EQ(z.MinValue(), 1012);
    EXPECT_EQ(z.MaxValue(), 1122);
    EXPECT_EQ(z.Properties()->Parameter(), QStringLiteral("Param 2"));
    // No legend file exists here, so the class count stays at the default of 10 while the limits
    // come from the values.
    EXPECT_EQ(z.Properties()->NrOfClasses(), 10);
    EXPECT_EQ(z.Properties()->MinValue(), 1012);
    EXPECT_TRUE(z.ClassificationFixed());
    // A drawing leaves the loaded values as they are.
    viewWhole(*g);
    // The value grid still names the history file, so a drawing that read the file again as a grid
    // would lose these values.
    drawRead(z);
    EXPECT_TRUE(z.Valid());
    EXPECT_EQ(valueRead(z, 4, 3), 1122);
}

TEST_F(ZDataResult, RequestsThatDoNotFitAreRefused)
{
    struct Case {
        const char* layer;
        int32_t var, step;
    };
    // The other cases step just outside the file: variables and steps both run from 1 to 2, so 0
    // and 3 are refused.
    const Case cases[] = {{"square.asc", 1, 1}, // 12 locations on 16 cells
                          {"cells.asc", 0, 1},  {"cells.asc", 3, 1}, {"cells.asc", 1, 0}, {"cells.asc", 1, 3}};
    // The recorder answers whatever prompt a refusal may raise, so the test does not wait for a
    // user.
    forms::PromptRecorder prompts;
    prompts.acceptDefaults();
    for (const Case& c : cases) {
        auto g = layer(c.layer);
        CZData& z = *g->ZData();
        z.setFilename(path(QStringLiteral("run.his")));
        int32_t step = c.step;
        EXPECT_FALSE(z.OpenNonGisData(c.var, step)) << c.layer << " " << c.var << " " << c.step;
        EXPECT_FALSE(z.Valid());
        // A refused result file also loses its name, unlike a file of another kind, which keeps it
        // further down.
        EXPECT_TRUE(z.Filename().isEmpty());
        EXPECT_FALSE(z.DataValues().has_value());
    }
    // A file of another kind is not touched.
    auto g = layer("cells.asc");
    CZData& z = *g->ZData();
    z.setFilename(path(QStringLiteral("cells.asc")));
    int32_t step = 1;
    EXPECT_FALSE(z.OpenNonGisData(1, step));
    EXPECT_EQ(z.Filename(), path(QStringLiteral("cells.asc")));
    // A file that cannot be opened is refused too.
    z.setFilename(path(QStringLiteral("gone.his")));
    EXPECT_FALSE(z.OpenNonGisData(1, step));
}

TEST_F(ZDataResult, ValuesThatAreAllNoDataLeaveTheRangeAlone)
{
    QString values = QStringLiteral("[");
    // The 24 values are 2 variables at 12 locations for one step; -999 is also the no-data value a
    // new value grid starts with.
    for (int i = 0; i < 24; ++i) values += (i ? QStringLiteral(", ") : QString()) + QStringLiteral("-999");
    values += QStringLiteral("]");
    gridtest::makeResultFile(path(QStringLiteral("empty.map")),
                             QStringLiteral("{\"P\": 2, \"L\": 12, \"map\": true, \"times\": [0], \"values\": [%1]}")
                                 .arg(values));
    auto g = layer("cells.asc");
    CZData& z = *g->ZData();
    // These limits differ from the defaults 0 and 100, so a reset to the defaults would fail the
    // test as well.
    z.setMinValue(-3);
    z.setMaxValue(33);
    z.setFilename(path(QStringLiteral("empty.map")));
    int32_t step = 1;
    // Opening succeeds although no cell holds a usable value; only the range is left untouched.
    ASSERT_TRUE(z.OpenNonGisData(1, step));
    EXPECT_EQ(z.MinValue(), -3);
    EXPECT_EQ(z.MaxValue(), 33);
}

TEST_F(ZDataResult, TheVariablesLegendSectionIsFoundWithoutRegardToCase)
{
    // Written on another system: the section in other letter case.
    CDataProperties saved;
    // Four classes up to 1200 differ from both the default of 10 classes and the data, which run
    // from 2012 to 2122 at step 2, so these settings can only come from the legend file.
    saved.setNrOfClasses(4);
    saved.setMinValue(1000);
    saved.setMaxValue(1200);
    saved.Reclassify();
    // The section is named after the result file and the variable, with a blank between them; the
    // legend file shares the base name of the result file.
    ASSERT_TRUE(saved.SaveTo(path(QStringLiteral("run.leg")), QStringLiteral("RUN.HIS param 2")));
    auto g = layer("cells.asc");
    CZData& z = *g->ZData();
    z.setFilename(path(QStringLiteral("run.his")));
    int32_t step = 2;
    ASSERT_TRUE(z.OpenNonGisData(2, step));
    EXPECT_EQ(valueRead(z, 1, 1), 2012);
    EXPECT_EQ(z.Properties()->NrOfClasses(), 4);
    EXPECT_EQ(z.Properties()->MaxValue(), 1200);

    // A section without the key ClassificationType counts as absent.
    gridtest::writeBytes(path(QStringLiteral("run.leg")), "[run.his Param 1]\r\nRanges=3\r\n");
    // A fresh value grid starts from default settings, so the 4 classes loaded above cannot leak
    // into this check.
    CZData other;
    other.setParent(g.get());
    other.setFilename(path(QStringLiteral("run.his")));
    ASSERT_TRUE(other.OpenNonGisData(1, step));
    // Had the section been used, Ranges=3 would show here; instead the classes are the default 10
    // and the minimum is the value 2000 + 10 + 1 of the data.
    EXPECT_EQ(other.Properties()->NrOfClasses(), 10);
    EXPECT_EQ(other.Properties()->MinValue(), 2011);
}

TEST_F(ZDataResult, TheDefaultLegendKeepsTheCaseOfThePath)
{
    QDir(dir.path()).mkpath(QStringLiteral("Results"));
    const QString data = path(QStringLiteral("Results/RUN.HIS"));
    QFile::copy(path(QStringLiteral("run.his")), data);
    auto g = layer("cells.asc");
    CZData& z = *g->ZData();
    z.setFilename(data);
    // Three classes differ from the default 10, so the value read back shows that these settings
    // were saved.
    z.Properties()->setNrOfClasses(3);
    z.SaveDefaults();
    // Only the extension is replaced. Where file names are case sensitive, a path put into lower
    // case would miss this folder and file.
    const QString legend = path(QStringLiteral("Results/RUN.leg"));
    ASSERT_TRUE(QFileInfo::exists(legend));
    EXPECT_EQ(profile::readValue(QStringLiteral("Z-Data"), QStringLiteral("Ranges"), QString(), legend),
              QStringLiteral("3"));
}
