// Grid layers on a map: made by the layer factory, selected by a click,
// answering the cell query, taking time-dependent data through the map's
// data loading and giving it up again, and saved in and read from a map
// document with their value-grid and dynamic-data sub-sections and a
// georeference sub-section.
#include "ZDataTestSupport.h"

#include "forms/Prompts.h"
#include "map/document/Display.h"
#include "map/document/Map.h"
#include "map/document/tests/Canvas.h"
#include "map/grid/D2Grid.h"
#include "map/grid/D2GridData.h"
#include "map/grid/GridLib.h"
#include "map/grid/ZData.h"
#include "map/gridrender/Isoline.h"
#include "map/gridrender/Shade.h"
#include "map/mapfile/LoadData.h"
#include "map/objects/DataProperties.h"

using namespace ovngrid;

namespace {

// Two steps of a depth on a 4 x 3 grid (so it is a time series): the cell
// in the first column of the bottom row (file row 1) gets class 3 (2.5),
// then class 2 (1.5).
QByteArray depthSteps()
{
    return gridtest::incText(4, 3, "DEPTH", {"0.5", "1.5", "2.5"}, {"1 0 1", "1 1 3", "2 0 1", "1 1 2"});
}

class GridOnMap : public gridtest::FolderTest {
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        ovnGrid::registerGridLayerKind();
        prompts.acceptDefaults();
        // 4 x 3 cells of 10 from (0, 0); value 10 * row + column, rows from
        // the top.
        std::vector<double> values;
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 4; ++c) values.push_back(10 * r + c);
        zdatatest::writeBil(path("depth"), 4, 3, 32, values, -9999, 0, 30);
        gridtest::writeBytes(path("depth_h.inc"), depthSteps());
        map = std::make_shared<CMap>();
        map->Display()->sethDC(canvas.dc);
        // 40 x 30 map units on 200 x 150 pixels: five pixels a unit.
        map->Display()->SetDisplay(0, 0, 40, 30, 0, 0, 200, 150);
    }
    std::shared_ptr<CD2Grid> addGrid(CMap& m, const QString& file)
    {
        return std::dynamic_pointer_cast<CD2Grid>(m.Layers()->Add(file));
    }
    // The map drawn and the drawing copies a drawing of the whole map
    // leaves in the grid layer.
    void drawnWhole(CD2Grid& g)
    {
        map->DrawMap();
        g.setZoomWindowXMin(0);
        g.setZoomWindowYMax(30);
        g.setZoomPixelsPerX(5);
        g.setZoomPixelsPerY(5);
        g.setFirstVisibleCol(1);
        g.setLastVisibleCol(4);
        g.setFirstVisibleRow(1);
        g.setLastVisibleRow(3);
    }
    forms::PromptRecorder prompts;
    Canvas canvas{200, 150};
    std::shared_ptr<CMap> map;
};

TEST_F(GridOnMap, TheFactoryMakesAGridLayerWithItsValueGridShown)
{
    auto g = addGrid(*map, path("depth.bil"));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Name(), QStringLiteral("depth"));
    EXPECT_TRUE(g->Valid());
    EXPECT_TRUE(g->Visible());
    EXPECT_TRUE(g->Selectable());
    EXPECT_EQ(g->Map(), map.get());
    EXPECT_TRUE(g->ZData()->Valid());
    EXPECT_TRUE(g->ZData()->Visible());
    EXPECT_DOUBLE_EQ(g->PixelsPerX(), 1 / map->Display()->XperPixel());
    EXPECT_EQ(g->Cols(), 4);
    // Drawing a grid comes with the grid rendering's pass: nothing yet.
    TDevice dev;
    EXPECT_FALSE(static_cast<ILayer&>(*g).Draw(dev, false, false));
    // A file whose header cannot be read gives no layer.
    gridtest::writeBytes(path("bad.asc"), gridtest::crlf({"not a grid"}));
    EXPECT_FALSE(map->Layers()->Add(path("bad.asc")));
    EXPECT_EQ(prompts.last().text, QStringLiteral("Unable to read fileheader\r\n\r\nOperation cancelled."));
}

TEST_F(GridOnMap, AClickSelectsACellAndTheQueryGivesItsValue)
{
    auto g = addGrid(*map, path("depth.bil"));
    ASSERT_TRUE(g);
    drawnWhole(*g);
    const QImage before = canvas.image.copy();
    int32_t layer = 0;
    // (15, 25): column 2 of the top row.
    const auto record = map->SelectByPoint(15, 25, false, 0, layer, true, true);
    ASSERT_TRUE(record);
    EXPECT_EQ(layer, 1);
    EXPECT_EQ(record->VectorID(), QStringLiteral("2_1"));
    EXPECT_EQ(record->VectorIndex(), 2);
    EXPECT_EQ(record->VectorName(), QStringLiteral("Value: 12"));
    const QImage shown = canvas.image.copy();
    // The cell's 50 x 50 pixels are inverted, nothing else.
    const auto inverted = [](QRgb p) { return qRgb(255 - qRed(p), 255 - qGreen(p), 255 - qBlue(p)); };
    EXPECT_EQ(shown.pixel(75, 25), inverted(before.pixel(75, 25)));
    EXPECT_EQ(shown.pixel(49, 25), before.pixel(49, 25));
    EXPECT_EQ(shown.pixel(75, 50), before.pixel(75, 50));
    EXPECT_TRUE(map->SelectionInvert());
    EXPECT_EQ(canvas.image, before);
    EXPECT_TRUE(map->SelectionInvert());
    EXPECT_EQ(canvas.image, shown);

    int32_t index = 0, tile = -1, vector = 0, col = 0, row = 0;
    double value = 0;
    ASSERT_TRUE(GetCellInfo(*map, 35, 5, index, tile, vector, col, row, value));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(tile, 0);
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(4, 3));
    EXPECT_EQ(vector, 12);
    EXPECT_EQ(value, 34);
}

TEST_F(GridOnMap, CellNumbersBeyond32BitsAreNotHandedOut)
{
    // 100,000 x 100,000 cells of 1 from (0, 0): the cell at column 50,001 of
    // row 50,000 is number 4,999,950,001, which no 32-bit number holds. The
    // grid is whole (a grid cut short is no layer), its 10^10 bytes a file
    // with a hole that takes no room.
    gridtest::writeBytes(path("huge.hdr"), gridtest::crlf({"BYTEORDER I", "LAYOUT BIL", "NROWS 100000",
                                                            "NCOLS 100000", "NBITS 8", "ULXMAP 0.5",
                                                            "ULYMAP 99999.5", "XDIM 1", "YDIM 1", "NODATA 255"}));
    QFile data(path("huge.bil"));
    if (!data.open(QIODevice::WriteOnly) || !data.resize(qint64(100000) * 100000))
        GTEST_SKIP() << "no room for a file with a hole of 10^10 bytes here";
    data.close();
    auto g = addGrid(*map, path("huge.bil"));
    ASSERT_TRUE(g);
    map->Display()->SetDisplay(0, 0, 100000, 100000, 0, 0, 200, 200);
    int32_t layer = 0;
    EXPECT_EQ(gridtest::errorOf([&] { map->SelectByPoint(50000.5, 50000.5, false, 0, layer, true, false); }), 6);
    EXPECT_EQ(map->Selections()->Count(), 0);
    // The query still names the cell and its layer; only the number is left
    // out.
    int32_t index = 0, tile = 0, vector = -1, col = 0, row = 0;
    double value = 0;
    ASSERT_TRUE(GetCellInfo(*map, 50000.5, 50000.5, index, tile, vector, col, row, value));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(50001, 50000));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(vector, 0);
    // Near the top the numbers still fit.
    ASSERT_TRUE(GetCellInfo(*map, 7.5, 99999.5, index, tile, vector, col, row, value));
    EXPECT_EQ(vector, 8);
    const auto record = map->SelectByPoint(7.5, 99978.5, false, 0, layer, true, false);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->VectorIndex(), 2100008);
}

TEST_F(GridOnMap, ATiledGridAnswersFromTheTileUnderThePoint)
{
    // Two tiles side by side: west (0..20) and east (20..40), 2 x 3 cells of
    // 10 each, from y 30 down; the east tile's values are 100 more.
    std::vector<double> west, east;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c) {
            west.push_back(10 * r + c);
            east.push_back(100 + 10 * r + c);
        }
    zdatatest::writeBil(path("west"), 2, 3, 32, west, -9999, 0, 30);
    zdatatest::writeBil(path("east"), 2, 3, 32, east, -9999, 20, 30);
    gridtest::writeBytes(path("both.lst"), gridtest::crlf({"west.bil", "east.bil"}));
    auto g = addGrid(*map, path("both.lst"));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->TilesCount(), 2);
    const CExtent& e = *g->FullExtent();
    EXPECT_EQ(std::vector<double>({e.xMin(), e.yMin(), e.xMax(), e.yMax()}), std::vector<double>({0, 0, 40, 30}));
    map->DrawMap();
    int32_t index = 0, tile = 0, vector = 0, col = 0, row = 0;
    double value = 0;
    ASSERT_TRUE(GetCellInfo(*map, 35, 5, index, tile, vector, col, row, value));
    EXPECT_EQ(tile, 2);
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(2, 3));
    EXPECT_EQ(value, 132);
    ASSERT_TRUE(GetCellInfo(*map, 5, 25, index, tile, vector, col, row, value));
    EXPECT_EQ(tile, 1);
    EXPECT_EQ(value, 11);
    // A click names the tile's cell and its value; a tiled layer marks
    // nothing.
    const QImage before = canvas.image.copy();
    int32_t layer = 0;
    const auto record = map->SelectByPoint(25, 15, false, 0, layer, true, true);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->VectorID(), QStringLiteral("1_2"));
    EXPECT_EQ(record->VectorName(), QStringLiteral("Value: 121"));
    EXPECT_EQ(canvas.image, before);
}

TEST_F(GridOnMap, LoadedIncrementalDataAnswersUntilItsDataSetGoes)
{
    auto g = addGrid(*map, path("depth.bil"));
    ASSERT_TRUE(g);
    drawnWhole(*g);
    QString layerFile = path("depth.bil");
    EXPECT_EQ(LoadData(*map, path("depth_h.inc"), layerFile), 1);
    ASSERT_EQ(map->DataSets()->Count(), 1);
    EXPECT_TRUE(g->Data()->Valid());
    EXPECT_TRUE(g->Data()->Visible());
    EXPECT_FALSE(g->ZData()->Visible());
    EXPECT_TRUE(map->DataThematic());

    // The query now answers from the time-dependent data: cell (1, 3) has
    // class 3, 2.5, at step 1.
    auto& inc = *g->Data()->IncData();
    inc.ApplySteps(1, 1, g.get(), false);
    int32_t index = 0, tile = 0, vector = 0, col = 0, row = 0;
    double value = 0;
    ASSERT_TRUE(GetCellInfo(*map, 5, 5, index, tile, vector, col, row, value));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(1, 3));
    EXPECT_EQ(value, 2.5);
    // And a selection record reads the cell's history.
    int32_t layer = 0;
    const auto record = map->SelectByPoint(5, 5, false, 0, layer, true, false);
    ASSERT_TRUE(record);
    QVariant history;
    ASSERT_TRUE(record->GetDataHistory(history));
    const auto values = history.value<vb::Array<double>>();
    ASSERT_EQ(values.UBound(), 2);
    EXPECT_EQ(values(1), 2.5);
    EXPECT_EQ(values(2), 1.5);

    // Removing the data set empties the data and shows the value grid.
    map->DataSets()->Remove(1);
    EXPECT_FALSE(g->Data()->Valid());
    EXPECT_TRUE(g->ZData()->Visible());
    ASSERT_TRUE(GetCellInfo(*map, 5, 5, index, tile, vector, col, row, value));
    EXPECT_EQ(value, 31);
}

TEST_F(GridOnMap, AMapDocumentKeepsTheValueGridsSettingsAndTheDynamicData)
{
    auto g = addGrid(*map, path("depth.bil"));
    ASSERT_TRUE(g);
    const auto z = g->ZData();
    CShade& shade = *z->Shade();
    shade.setEnabled(true);
    shade.setAltitude(30);
    shade.setAzimuth(200);
    shade.setScaleFactor(2.5);
    shade.setCombineOption(shShadeAndColors);
    CIsoline& isoline = *z->Isoline();
    isoline.setEnabled(true);
    isoline.setStepRange(2);
    isoline.setLabelDistance(0.4);
    isoline.Line()->setColor(0x00FF00);
    z->setSmoothing(true);
    z->setTransparency(40.5);
    z->Properties()->setColorScheme(3);
    z->Properties()->setNrOfClasses(5);
    z->Properties()->Reclassify();
    QString layerFile = path("depth.bil");
    ASSERT_EQ(LoadData(*map, path("depth_h.inc"), layerFile), 1);
    g->Data()->setCurTimeStep(2);
    g->Data()->setSmoothing(true);
    g->Data()->Properties()->setLabel(2, QStringLiteral("ondiep"));
    const QString file = path("grids.map");
    ASSERT_TRUE(map->SaveMap(file));

    const QString text = QString::fromLatin1(gridtest::readBytes(file));
    EXPECT_TRUE(text.contains(QStringLiteral("[Layer1:Thematic:ZData]\r\nDataType=ZDATA\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[Layer1:Thematic:DynamicData]\r\nFile=\"depth_h.inc\"\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Transparency=40\r\n")));
    EXPECT_LT(text.indexOf(QStringLiteral(":ZData]")), text.indexOf(QStringLiteral(":DynamicData]")));

    CMap back;
    ASSERT_EQ(back.LoadMap(file), -1);
    ASSERT_EQ(back.Layers()->Count(), 1);
    const auto g2 = std::dynamic_pointer_cast<CD2Grid>(back.Layers()->Item(1));
    ASSERT_TRUE(g2);
    const auto z2 = g2->ZData();
    EXPECT_TRUE(z2->Valid());
    EXPECT_TRUE(z2->Smoothing());
    EXPECT_EQ(z2->Transparency(), 40);
    const CShade& s2 = *z2->Shade();
    EXPECT_TRUE(s2.Enabled());
    EXPECT_EQ(s2.Altitude(), 30);
    EXPECT_EQ(s2.Azimuth(), 200);
    EXPECT_EQ(s2.ScaleFactor(), 2.5);
    EXPECT_EQ(s2.CombineOption(), shShadeAndColors);
    const CIsoline& i2 = *z2->Isoline();
    EXPECT_TRUE(i2.Enabled());
    EXPECT_EQ(i2.StepRange(), 2);
    EXPECT_EQ(i2.LabelDistance(), 0.4);
    EXPECT_EQ(i2.Line()->Color(), 0x00FF00);
    EXPECT_EQ(z2->Properties()->ColorScheme(), 3);
    EXPECT_EQ(z2->Properties()->NrOfClasses(), 5);
    for (int32_t i = 0; i <= 5; ++i) EXPECT_EQ(z2->Properties()->Limit(i), z->Properties()->Limit(i)) << i;

    const auto d2 = g2->Data();
    EXPECT_TRUE(d2->Valid());
    EXPECT_EQ(d2->Filename(), path("depth_h.inc"));
    EXPECT_EQ(d2->CurTimeStep(), 2);
    EXPECT_TRUE(d2->Smoothing());
    EXPECT_TRUE(d2->Visible());
    EXPECT_EQ(d2->Properties()->Label(2), QStringLiteral("ondiep"));
    ASSERT_EQ(back.DataSets()->Count(), 1);
    EXPECT_EQ(back.DataSets()->Item(1)->LayerIndex(), 1);
    EXPECT_TRUE(back.DataThematic());
}

TEST_F(GridOnMap, DamagedGridSubSectionsCostTheirValuesNotTheLayer)
{
    // Values that are no numbers or out of every range, and dynamic data
    // that is no incremental file or a cut-off one: the document loads with
    // its grid layer and nothing more.
    gridtest::writeBytes(path("noise_h.inc"), QByteArray("\x01\x02\xff\x00MAIN", 8));
    QByteArray cut = depthSteps();
    cut.truncate(cut.indexOf("ENDCLASSES") + 3);
    gridtest::writeBytes(path("cut_h.inc"), cut);
    for (const char* dynamicFile : {"noise_h.inc", "cut_h.inc", "depth_h.inc"}) {
        SCOPED_TRACE(dynamicFile);
        gridtest::writeBytes(
            path("damaged.map"),
            gridtest::crlf({"[Map]", "[Layer1]", "Path=depth.bil", "Visible=-1", "", "[Layer1:Thematic:ZData]",
                            "DataType=ZDATA", "Visible=maybe", "Smooth=", "Transparency=1e400",
                            "ShadeAltitude=99999999999", "ShadeAzimuth=x", "ShadeNrOfClasses=-3",
                            "ShadeScaleFactor=nan", "IsoStepRange=-7", "IsoLabelDistance=1e308",
                            "ClassificationType=abc", "Ranges=2147483647", "MinValue=--", "MaxValue=1e999",
                            "Range1=\"", "", "[Layer1:Thematic:DynamicData]",
                            (QByteArray("File=\"") + dynamicFile + "\"").constData(), "DataType=DynamicData",
                            "CurParameter=99999", "CurrentStep=-2147483648", "Transparency=zz", "Ranges=-1"}));
        CMap back;
        ASSERT_EQ(back.LoadMap(path("damaged.map")), -1);
        ASSERT_EQ(back.Layers()->Count(), 1);
        const auto g = std::dynamic_pointer_cast<CD2Grid>(back.Layers()->Item(1));
        ASSERT_TRUE(g);
        EXPECT_TRUE(g->Valid());
        EXPECT_TRUE(g->ZData()->Valid());
        const bool loads = QByteArray(dynamicFile) == "depth_h.inc";
        EXPECT_EQ(g->Data()->Valid(), loads);
        EXPECT_EQ(back.DataSets()->Count(), loads ? 1 : 0);
        if (loads) {
            EXPECT_GE(g->Data()->CurTimeStep(), 1);
            EXPECT_LE(g->Data()->CurTimeStep(), g->Data()->NrOfTimeSteps());
        }
        // And the map saves again.
        EXPECT_TRUE(back.SaveMap(path("again.map")));
    }
}

TEST_F(GridOnMap, AGeoreferenceSubSectionPlacesAGridLayer)
{
    gridtest::writeBytes(path("placed.map"),
                         gridtest::crlf({"[Map]", "[Layer1]", "Path=depth.bil", "Visible=-1", "",
                                         "[Layer1:Georeference]", "FullExtent=100,200,140,230", "NCOLS=4", "NROWS=3",
                                         "XDIM=10", "YDIM=10", "", "[Layer2]", "Path=depth.bil", "",
                                         "[Layer2:Georeference]", "FullExtent=100,200,140,230", "NCOLS=5", "NROWS=3"}));
    CMap placed;
    ASSERT_EQ(placed.LoadMap(path("placed.map")), -1);
    ASSERT_EQ(placed.Layers()->Count(), 2);
    const auto moved = placed.Layers()->Item(1)->FullExtent();
    EXPECT_EQ(std::vector<double>({moved->xMin(), moved->yMin(), moved->xMax(), moved->yMax()}),
              std::vector<double>({100, 200, 140, 230}));
    // Stored for another number of columns: stale, not applied.
    const auto kept = placed.Layers()->Item(2)->FullExtent();
    EXPECT_EQ(std::vector<double>({kept->xMin(), kept->yMin(), kept->xMax(), kept->yMax()}),
              std::vector<double>({0, 0, 40, 30}));
}

} // namespace
