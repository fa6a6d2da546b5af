// The time-dependent data set: attaching incremental data or value grids
// with the settings carried between them, loading incremental data with its
// classification from the class table and a legend file (its scheme, its
// colours, its labels for the same limits), the arrow files
// beside it, and its contracts.
#include "GridTestSupport.h"

#include "forms/Prompts.h"
#include "map/grid/D2Grid.h"
#include "map/grid/D2GridData.h"
#include "map/grid/ZData.h"
#include "map/gridrender/Isoline.h"
#include "map/gridrender/SpriteArrows.h"
#include "map/objects/DataProperties.h"
#include "map/objects/DataValue.h"

using namespace ovngrid;

namespace {

// Depth classes that run downwards (30, 20, 10) and a second parameter with
// two classes; two steps of the depth.
QByteArray depthFile()
{
    return gridtest::incText(4, 4, "DEPTH Q", {"30 1", "20 2", "10 -999.0"},
                             {"1 0 1", "1 1 1", "2 2 2", "2 0 1", "1 1 3", "3 0 2", "4 4 1"});
}

// An arrow file: parameters 4 and 5 with classes 1 and -0.5, one step.
QByteArray arrowFile()
{
    return gridtest::incText(4, 4, "A B C U V", {"0 0 0 1 1", "0 0 0 -0.5 -0.5"},
                             {"1 0 4", "2 2 1", "1 0 5", "2 2 2"});
}

class GridData : public gridtest::FolderTest {
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        layer = gridtest::makeLayer(4, 4, dgCPLeftTop, 0, 40);
        prompts.acceptDefaults();
    }
    CD2GridData& data() { return *layer->Data(); }
    // Attaches and loads a file; the result of LoadData.
    bool load(const QString& file)
    {
        data().setFilename(file);
        data().LoadHeader();
        return data().LoadData();
    }
    forms::PromptRecorder prompts;
    std::unique_ptr<CD2Grid> layer;
};

TEST_F(GridData, TheExtensionChoosesTheDataObject)
{
    gridtest::writeBytes(path("case.Inc"), depthFile());
    gridtest::writeAsciiGrid(path("b.asc"), 4, 4, 0, 0, 10);
    gridtest::writeAsciiGrid(path("c.asc"), 4, 4, 0, 0, 10);
    CD2GridData& d = data();

    d.setFilename(path("case.Inc"));
    EXPECT_EQ(d.DataKind(), QStringLiteral("INC"));
    EXPECT_TRUE(d.IncData());
    EXPECT_FALSE(d.ZData());
    EXPECT_TRUE(d.Isoline());
    EXPECT_FALSE(d.Valid());
    EXPECT_EQ(d.IncData()->Parent(), layer.get());

    // A value grid, then another: the settings objects go along.
    d.setFilename(path("b.asc"));
    EXPECT_EQ(d.DataKind(), QStringLiteral("ASC"));
    ASSERT_TRUE(d.ZData());
    EXPECT_FALSE(d.IncData());
    EXPECT_NE(d.ZData(), layer->ZData());
    EXPECT_EQ(d.Properties(), d.ZData()->Properties());
    const auto properties = d.Properties();
    const auto isoline = d.Isoline();
    d.setFilename(path("c.asc"));
    EXPECT_EQ(d.Properties(), properties);
    EXPECT_EQ(d.Isoline(), isoline);
    EXPECT_EQ(d.ZData()->Isoline(), isoline);
    EXPECT_EQ(d.ZData()->Parent(), layer.get());

    // An incremental file in between gives fresh settings.
    d.setFilename(path("case.Inc"));
    d.setFilename(path("b.asc"));
    EXPECT_NE(d.Properties(), properties);

    // Nothing to attach: no file, or only the switch.
    for (const QString& text : {path("gone.asc"), QStringLiteral("  /M2B ") + path("b.asc"), QString()}) {
        d.setFilename(text);
        EXPECT_EQ(d.DataKind(), QString()) << text.toStdString();
        EXPECT_FALSE(d.ZData());
        EXPECT_EQ(d.Filename(), QString());
    }
    // Nothing attached: the forwarding members have no object to ask.
    EXPECT_EQ(gridtest::errorOf([&] { d.NrOfTimeSteps(); }), 91);
    EXPECT_EQ(static_cast<IDataSet&>(d).Flags(), 8061);
}

TEST_F(GridData, AMapFileTakesItsIndexFileFromTheSwitch)
{
    gridtest::writeBytes(path("r.map"), "x");
    gridtest::writeAsciiGrid(path("b.asc"), 4, 4, 0, 0, 10);
    CD2GridData& d = data();
    d.setFilename(path("r.map") + QStringLiteral(" /m2b ") + path("r.his"));
    EXPECT_EQ(d.Filename(), path("r.map"));
    EXPECT_EQ(d.M2BArgument(), path("r.his"));
    ASSERT_TRUE(d.ZData());
    EXPECT_EQ(d.ZData()->Filename(), path("r.map"));
    EXPECT_EQ(d.ZData()->M2BFile(), path("r.his"));
    // Behind another extension the switch is dropped.
    d.setFilename(path("b.asc") + QStringLiteral(" /M2B x"));
    EXPECT_EQ(d.Filename(), path("b.asc"));
    EXPECT_EQ(d.M2BArgument(), QString());
}

TEST_F(GridData, IncrementalDataTakesItsClassesFromTheFileAndDefaultsOnFirstUse)
{
    gridtest::writeBytes(path("case_h.inc"), depthFile());
    CD2GridData& d = data();
    d.setFilename(path("case_h.inc"));
    // The data before its header: refused with a message.
    EXPECT_FALSE(d.LoadData());
    EXPECT_EQ(prompts.last().text, QStringLiteral("Invalid header, first load header."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Loading data"));
    EXPECT_EQ(prompts.last().buttons, forms::vbCritical);

    const auto shown = prompts.count();
    ASSERT_TRUE(d.LoadHeader());
    ASSERT_TRUE(d.LoadData()); // parameter 0 loads parameter 1
    EXPECT_EQ(prompts.count(), shown);
    EXPECT_EQ(d.CurParameter(), 1);
    const CDataProperties& s = *d.Properties();
    EXPECT_EQ(s.Parameter(), QStringLiteral("DEPTH"));
    ASSERT_EQ(s.NrOfClasses(), 3);
    // Decreasing class values: the range runs from the last to the first.
    EXPECT_EQ(s.MinValue(), 10);
    EXPECT_EQ(s.MaxValue(), 30);
    EXPECT_EQ(s.Limit(1), 30);
    EXPECT_EQ(s.Limit(3), 10);
    EXPECT_EQ(s.ClassificationType(), 7);
    EXPECT_EQ(s.ColorScheme(), 7);
    EXPECT_EQ(s.ValueFormat(), QStringLiteral("0.00"));
    EXPECT_FALSE(s.NoDataValue()->Enabled());
    EXPECT_FALSE(s.ZeroValue()->Enabled());
    EXPECT_TRUE(s.Active());
    EXPECT_EQ(s.Label(2), s.GetDefaultLabel(2));
    EXPECT_EQ(s.FileName(), path("case_h.leg"));
    EXPECT_FALSE(d.Arrows()); // no arrow files beside it

    // What the client changes stays through the next load.
    d.Properties()->setValueFormat(QStringLiteral("0.0"));
    d.Properties()->setColor(1, 0x0000FF);
    ASSERT_TRUE(d.LoadData());
    EXPECT_EQ(d.Properties()->ValueFormat(), QStringLiteral("0.0"));
    EXPECT_EQ(d.Properties()->Color(1), 0x0000FF);

    // The second parameter has two classes.
    d.setCurParameter(2);
    ASSERT_TRUE(d.LoadData());
    EXPECT_EQ(d.Properties()->NrOfClasses(), 2);
    EXPECT_EQ(d.Properties()->Parameter(), QStringLiteral("Q"));
}

TEST_F(GridData, AParameterWithoutClassesLeavesTheDataInvalidWithoutAMessage)
{
    gridtest::writeBytes(path("none.inc"), gridtest::incText(4, 4, "H", {"-999.5"}, {"1 0 1", "1 1 1"}));
    CD2GridData& d = data();
    d.setFilename(path("none.inc"));
    ASSERT_TRUE(d.LoadHeader());
    const auto shown = prompts.count();
    EXPECT_FALSE(d.LoadData());
    EXPECT_FALSE(d.Valid());
    EXPECT_EQ(prompts.count(), shown);
}

TEST_F(GridData, ALegendFileGivesColoursAndOnlyWithTheSameLimitsItsLabels)
{
    gridtest::writeBytes(path("case_h.inc"), depthFile());
    for (const bool same : {true, false}) {
        SCOPED_TRACE(same);
        CDataProperties legend;
        legend.setNrOfClasses(3);
        vb::Array<double> limits(0, 3);
        limits(0) = 30, limits(1) = 30, limits(2) = same ? 20 : 20.000001, limits(3) = 10;
        legend.setLimits(QVariant::fromValue(limits));
        legend.setClassificationType(mplCfUserDefined);
        legend.Reclassify(); // sizes the colours and labels
        ASSERT_EQ(legend.Limit(2), limits(2));
        legend.setColorScheme(mplCRUserDefined); // its own colours
        legend.setValueFormat(QStringLiteral("0"));
        for (int i = 1; i <= 3; ++i) {
            legend.setColor(i, 0x010101 * i);
            legend.setColorFixed(i, true);
            legend.setLabel(i, QStringLiteral("class %1").arg(i));
        }
        QFile::remove(path("case_h.leg"));
        ASSERT_TRUE(legend.SaveTo(path("case_h.leg"), QStringLiteral("DEPTH")));

        auto fresh = gridtest::makeLayer(4, 4, dgCPLeftTop, 0, 40);
        CD2GridData& d = *fresh->Data();
        d.setFilename(path("case_h.inc"));
        d.LoadHeader();
        ASSERT_TRUE(d.LoadData());
        const CDataProperties& s = *d.Properties();
        EXPECT_EQ(s.Color(2), 0x020202);
        EXPECT_TRUE(s.ColorFixed(2));
        EXPECT_EQ(s.ColorScheme(), mplCRUserDefined);
        EXPECT_EQ(s.ValueFormat(), QStringLiteral("0"));
        // The limits always come from the file.
        EXPECT_EQ(s.Limit(2), 20);
        EXPECT_EQ(s.Label(2) == QStringLiteral("class 2"), same);
    }
}

TEST_F(GridData, ArrowFilesAreFoundBesideANameWithAnUnderscore)
{
    const QByteArray depth = depthFile();
    gridtest::writeBytes(path("case_h.inc"), depth);
    gridtest::writeBytes(path("caseh.inc"), depth);
    gridtest::writeBytes(path("case_U.inc"), arrowFile());
    CD2GridData& d = data();

    // Only the U file: no arrows, no message.
    const auto shown = prompts.count();
    ASSERT_TRUE(load(path("case_h.inc")));
    EXPECT_FALSE(d.Arrows());
    EXPECT_EQ(prompts.count(), shown);

    // Both: parameter 4 of U and 5 of V.
    gridtest::writeBytes(path("case_V.inc"), arrowFile());
    ASSERT_TRUE(load(path("case_h.inc")));
    ASSERT_TRUE(d.Arrows());
    EXPECT_TRUE(d.Arrows()->Valid());
    EXPECT_EQ(d.Arrows()->UFileName(), path("case_U.inc"));
    EXPECT_EQ(d.Arrows()->VFileName(), path("case_V.inc"));

    // No "_" in the name: never arrows.
    ASSERT_TRUE(load(path("caseh.inc")));
    EXPECT_FALSE(d.Arrows());

    // Arrows not allowed: not looked for, and a drawer loaded before stays.
    ASSERT_TRUE(load(path("case_h.inc")));
    const auto arrows = d.Arrows();
    ASSERT_TRUE(arrows);
    d.setArrowsAllowed(false);
    gridtest::writeBytes(path("case_V.inc"), "no arrows here\r\n");
    ASSERT_TRUE(d.LoadData());
    EXPECT_EQ(d.Arrows(), arrows);

    // Both there but one does not load.
    d.setArrowsAllowed(true);
    ASSERT_TRUE(d.LoadData());
    EXPECT_FALSE(d.Arrows());
    EXPECT_EQ(prompts.last().text, QStringLiteral("Failed to load U & V"));
    EXPECT_EQ(prompts.last().buttons, forms::vbOKOnly);
}

TEST_F(GridData, TheContractsAnswerByTheKindOfData)
{
    gridtest::writeBytes(path("case_h.inc"), depthFile());
    CD2GridData& d = data();
    IDataSet& set = d;
    IData& source = d;
    ASSERT_TRUE(load(path("case_h.inc")));
    EXPECT_EQ(set.Flags(), 2581);
    EXPECT_EQ(set.Name(), QStringLiteral("Dynamic Data"));
    EXPECT_EQ(source.Name(), path("case_h.inc"));
    d.setName(QStringLiteral("Waterdiepte"));
    EXPECT_EQ(source.Name(), QStringLiteral("Waterdiepte"));
    EXPECT_EQ(set.MaxValue(), 1000);
    EXPECT_EQ(set.MinValue(), 0);
    EXPECT_FALSE(set.Compare());
    EXPECT_EQ(set.DataType(), 1);
    EXPECT_EQ(source.Parameter(0), QString());
    EXPECT_EQ(source.Parameter(3), QString());
    EXPECT_EQ(source.Parameter(2), QStringLiteral("Q"));
    EXPECT_EQ(source.Time(0), 0);
    EXPECT_FALSE(set.Store());
    TDevice dev;
    EXPECT_FALSE(source.Draw(dev, 1, 2, 1));

    // The data set's own step: inside the steps stored, else 1.
    ASSERT_EQ(source.NrOfTimeSteps(), 2);
    for (const auto& [given, stored] : std::vector<std::pair<int32_t, int32_t>>{{2, 2}, {0, 1}, {3, 1}}) {
        source.setCurTimeStep(given);
        EXPECT_EQ(source.CurTimeStep(), stored) << given;
    }
    // The cell series of the data object.
    double value = 0;
    EXPECT_TRUE(static_cast<ICellSeries&>(d).GetCellTimeSeriesCurrentValue(1, 4, value));

    d.Clear();
    EXPECT_EQ(set.DataType(), 0);
    EXPECT_EQ(source.CurTimeStep(), 0);
    EXPECT_TRUE(d.IncData()); // the object stays, emptied
    d.setFixedLegendFile(QStringLiteral("  ") + path("fixed.leg") + QStringLiteral(" "));
    EXPECT_EQ(d.FixedLegendFile(), path("fixed.leg"));
    EXPECT_EQ(d.Properties()->FileName(), path("fixed.leg"));
    d.setFixedLegendFile({});
    EXPECT_EQ(d.Properties()->FileName(), path("case_h.leg"));

    // A value grid: its range, its comparison, and the isolines it allows.
    gridtest::writeAsciiGrid(path("b.asc"), 4, 4, 0, 0, 10);
    ASSERT_TRUE(load(path("b.asc")));
    EXPECT_EQ(set.Flags(), 8061);
    EXPECT_EQ(set.MaxValue(), d.ZData()->MaxValue());
    static_cast<IDataIsoline&>(d).setStepRange(3);
    EXPECT_EQ(d.ZData()->Isoline()->StepRange(), 3);
}

TEST_F(GridData, AValueGridMustHaveOpenedBeforeItsDataLoads)
{
    gridtest::writeAsciiGrid(path("b.asc"), 4, 4, 0, 0, 10);
    CD2GridData& d = data();
    d.setFilename(path("b.asc"));
    EXPECT_FALSE(d.LoadData());
    EXPECT_EQ(prompts.last().text, QStringLiteral("Invalid header, first load header."));
    EXPECT_TRUE(d.LoadHeader());
    EXPECT_TRUE(d.LoadData());
    EXPECT_TRUE(d.Valid());
    // A file that has gone since: false without a message.
    QFile::remove(path("b.asc"));
    const auto shown = prompts.count();
    EXPECT_FALSE(d.LoadHeader());
    EXPECT_FALSE(d.LoadData());
    EXPECT_EQ(prompts.count(), shown);
}

TEST_F(GridData, RemovingTheDataSetShowsTheValueGridAgain)
{
    gridtest::writeAsciiGrid(path("depth.asc"), 4, 4, 0, 0, 10);
    gridtest::writeBytes(path("case_h.inc"), depthFile());
    auto g = std::make_shared<CD2Grid>();
    g->setFilename(path("depth.asc"));
    g->LoadHeader();
    g->ZData()->OpenData();
    g->ZData()->setVisible(true);
    // Loading time-dependent data hides the value grid and shows the data.
    EXPECT_TRUE(g->LoadDataFile(path("case_h.inc")));
    EXPECT_FALSE(g->ZData()->Visible());
    EXPECT_TRUE(g->Data()->Visible());
    static_cast<ReleasableData&>(*g->Data()).ReleaseFromLayer();
    EXPECT_FALSE(g->Data()->Valid());
    EXPECT_TRUE(g->ZData()->Visible());
    // One step of one parameter is no time series: emptied again.
    gridtest::writeBytes(path("one.inc"), gridtest::incText(4, 4, "H", {"5"}, {"1 0 1", "1 1 1"}));
    EXPECT_FALSE(g->LoadDataFile(path("one.inc")));
    EXPECT_FALSE(g->Data()->Visible());
}

} // namespace
