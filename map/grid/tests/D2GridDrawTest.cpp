// Drawing a grid layer: the map's device record turned into the layer's
// scale, hidden layers and degenerate windows, tiles drawn one by one with
// the parent's shade and isoline settings, a printer-like device, the
// time-dependent data over a range of steps (the incremental cells with
// their arrows, a value grid's step) and its current step saved as an ASCII
// grid that GDAL reads north up.
#include "GridTestSupport.h"
#include "ZDataTestSupport.h"

#include "cmake/testmain/TestPictures.h"
#include "forms/Prompts.h"
#include "gdi/CallCounter.h"
#include "gdi/Gdi.h"
#include "map/grid/D2Grid.h"
#include "map/grid/D2GridData.h"
#include "map/grid/ZData.h"
#include "map/gridrender/IsolineDraw.h"
#include "map/gridrender/Isoline.h"
#include "map/gridrender/Shade.h"
#include "map/gridrender/SpriteArrows.h"
#include "map/gridrender/tests/GridDrawTestSupport.h"
#include "map/gridrender/tests/RenderTestSupport.h"
#include "map/gridrender/tests/ScriptedContour.h"
#include "map/objects/LineFillBorder.h"
#include "map/objects/DataProperties.h"
#include "map/objects/DataValue.h"

#include <QPdfWriter>

#include <algorithm>

using namespace ovngrid;
namespace {

TDevice deviceOver(int32_t hdc, int32_t w, int32_t h, TRectDouble zoom)
{
    TDevice d;
    d.hDC = hdc;
    d.Frame = TRectLong{0, 0, w - 1, h - 1};
    d.ZoomExtent = zoom;
    return d;
}

// Depth classes 30, 20, 10 on 4 x 4 cells (row 1 at the bottom): step 1
// gives (1, 1) class 1 and (2, 2) class 2, step 2 gives (1, 1) class 3.
QByteArray incDepthSteps()
{
    return gridtest::incText(4, 4, "DEPTH", {"30", "20", "10"}, {"1 0 1", "1 1 1", "2 2 2", "2 0 1", "1 1 3"});
}

// U and V of one step: a vector (1, 0) at cell (3, 3).
QByteArray incArrowSteps()
{
    return gridtest::incText(4, 4, "A B C U V", {"0 0 0 1 1", "0 0 0 -0.5 -0.5"},
                             {"1 0 4", "3 3 1", "1 0 5", "3 3 0"});
}

class LayerDrawing : public gridtest::FolderTest {
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        prompts.acceptDefaults();
    }
    // An incremental layer of 4 x 4 cells of 10 from (0, 0), shown whole on
    // 20 x 20 pixels, its data loaded and shown in red, green and blue.
    std::shared_ptr<CD2Grid> incrementalLayer(bool withArrows)
    {
        gridtest::writeBytes(path("depth_h.inc"), incDepthSteps());
        if (withArrows) {
            gridtest::writeBytes(path("depth_U.inc"), incArrowSteps());
            gridtest::writeBytes(path("depth_V.inc"), incArrowSteps());
        }
        auto g = std::shared_ptr<CD2Grid>(gridtest::makeLayer(4, 4, dgCPLeftBottom).release());
        g->setVisible(true);
        CD2GridData& d = *g->Data();
        d.setFilename(path("depth_h.inc"));
        EXPECT_TRUE(d.LoadHeader());
        EXPECT_TRUE(d.LoadData());
        d.setVisible(true);
        d.setCurTimeStep(1);
        d.Properties()->setColors(QVariant::fromValue(griddrawtest::rgbClassColours()));
        return g;
    }
    // A layer over a grid file with that file opened and shown as its value
    // grid.
    static std::unique_ptr<CD2Grid> layerShowing(const QString& file)
    {
        auto g = zdatatest::layerFor(file);
        CZData& z = *g->ZData();
        z.setFilename(file);
        z.OpenData();
        EXPECT_TRUE(z.Valid());
        z.setVisible(true);
        return g;
    }
    static void view(CD2Grid& g, double pixelsPerUnit)
    {
        griddrawtest::setZoom(g, 0, 40, 0, 40, pixelsPerUnit);
    }
    forms::PromptRecorder prompts;
};

} // namespace

TEST_F(LayerDrawing, TheDeviceRecordGivesTheScaleAndDegenerateWindowsFail)
{
    auto g = incrementalLayer(false);
    griddrawtest::GridCanvas c(800, 600);
    TDevice dev = deviceOver(c.hdc, 800, 600, TRectDouble{0, 0, 1000, 750});
    ILayer& layer = *g;
    EXPECT_TRUE(layer.Draw(dev, false, false));
    EXPECT_DOUBLE_EQ(g->PixelsPerX(), 0.8);
    EXPECT_DOUBLE_EQ(g->PixelsPerY(), 0.8);
    EXPECT_EQ(g->ZoomWindowXMax(), 1000);
    EXPECT_EQ(g->LastVisibleCol(), 4);

    // Hidden: true, nothing taken.
    g->setVisible(false);
    dev.ZoomExtent = TRectDouble{5, 5, 25, 25};
    EXPECT_TRUE(layer.Draw(dev, false, false));
    EXPECT_EQ(g->ZoomWindow()->xMax(), 1000);

    // A window without width: false, and no error stays behind.
    g->setVisible(true);
    dev.ZoomExtent = TRectDouble{5, 5, 5, 25};
    EXPECT_FALSE(layer.Draw(dev, false, false));
}

TEST_F(LayerDrawing, IncrementalDataRedrawsOnlyWhatChangedAndAllOfTheStepOnScreen)
{
    auto g = incrementalLayer(false);
    view(*g, 0.5); // cells of 5 pixels
    CD2GridData& d = *g->Data();
    griddrawtest::GridCanvas c(20, 20);
    g->Draw(c.hdc, 0);
    // Step 1 (the data set's step): (1, 1) red at the bottom left, (2, 2)
    // green above and right of it; cells without a class keep the white.
    auto shown = c.picture();
    EXPECT_EQ(shown[17], "rrrrr...............");
    EXPECT_EQ(shown[12], ".....ggggg..........");
    EXPECT_EQ(shown[2], "....................");

    // Step 2 after step 1: only the changed cell (1, 1) is drawn again, now
    // blue.
    {
        gdi::CallCounter counted;
        d.DrawData(c.hdc, 2, 2);
        EXPECT_EQ(counted.rectangles(), 1);
    }
    EXPECT_EQ(c.picture()[17], "bbbbb...............");
    EXPECT_EQ(c.picture()[12], ".....ggggg..........");

    // The step on screen again: every cell with a class, and only those.
    {
        gdi::CallCounter counted;
        d.DrawData(c.hdc, 2, 2);
        EXPECT_EQ(counted.rectangles(), 2);
    }

    // From step 1 again: step 1 starts from empty cells, so both cells are
    // drawn again, (1, 1) red.
    {
        gdi::CallCounter counted;
        d.DrawData(c.hdc, 1, 1);
        EXPECT_EQ(counted.rectangles(), 2);
    }
    EXPECT_EQ(c.picture()[17], "rrrrr...............");
}

TEST_F(LayerDrawing, TheArrowsShareTheChangedCellListAndAreDrawnOverTheCells)
{
    auto g = incrementalLayer(true);
    view(*g, 0.5);
    CD2GridData& d = *g->Data();
    ASSERT_TRUE(d.Arrows());
    griddrawtest::GridCanvas c(20, 20, Qt::darkGray);
    g->Draw(c.hdc, 0);
    // The multi-step pass: the depth's changed cells and the arrow's cell
    // (3, 3), which no depth step touches, are in one list.
    d.DrawData(c.hdc, 1, 2);
    const auto& list = d.IncData()->ChangedCells();
    const auto end = list.begin() + 1 + d.IncData()->ChangedCount();
    EXPECT_NE(std::find(list.begin() + 1, end, TCellRef{3, 3}), end);
    EXPECT_NE(std::find(list.begin() + 1, end, TCellRef{1, 1}), end);
    // A black centre pixel at (3, 3) and a white arrow line to the right.
    EXPECT_EQ(c.picture()[8].substr(12, 4), "k...");
    testsupport::keepPicture(c.image.scaled(160, 160), QStringLiteral("grid-bottom-left-arrows"));

    // Arrows not allowed: none computed or drawn, the cells still are.
    d.setArrowsAllowed(false);
    griddrawtest::GridCanvas plain(20, 20, Qt::darkGray);
    d.DrawData(plain.hdc, 2, 2);
    EXPECT_EQ(plain.picture()[8].substr(12, 4), "????");
}

TEST_F(LayerDrawing, TheCurrentStepIsSavedNorthUpAsAnAsciiGrid)
{
    auto g = incrementalLayer(false);
    g->FullExtent()->setxMin(0);
    g->FullExtent()->setyMin(0);
    g->FullExtent()->setxMax(40);
    g->FullExtent()->setyMax(40);
    CD2GridData& d = *g->Data();
    view(*g, 0.5);
    griddrawtest::GridCanvas c(20, 20);
    g->Draw(c.hdc, 0); // step 1: (1, 1) is 30, (2, 2) 20
    EXPECT_FALSE(d.SaveData(path("depth.txt")));
    EXPECT_FALSE(QFile::exists(path("depth.txt")));
    ASSERT_TRUE(d.SaveData(path("depth.Asc")));
    const QByteArray text = gridtest::readBytes(path("depth.Asc"));
    EXPECT_TRUE(text.contains("\r\n"));
    if (!gridtest::kGdalTranslate) GTEST_SKIP() << "gdal_translate is not installed";
    // North up: the bottom-left cell (1, 1) lies at y 5, the cell (2, 2)
    // at (15, 15).
    const auto xyz = gridtest::runTool(gridtest::kGdalTranslate, {"-q", "-of", "XYZ", path("depth.Asc"), "/vsistdout/"});
    ASSERT_TRUE(xyz);
    EXPECT_TRUE(xyz->contains("5 5 30")) << xyz->toStdString();
    EXPECT_TRUE(xyz->contains("15 15 20")) << xyz->toStdString();

    d.setValid(false);
    EXPECT_FALSE(d.SaveData(path("other.asc")));
}

TEST_F(LayerDrawing, OpenDataOnlyPointsToLoadData)
{
    auto g = incrementalLayer(false);
    const auto before = prompts.count();
    g->Data()->OpenData();
    ASSERT_EQ(prompts.count(), before + 1);
    EXPECT_EQ(prompts.last().text, "This method will be removed, use LoadData instead.");
    EXPECT_EQ(prompts.last().buttons, forms::vbInformation);
}

TEST_F(LayerDrawing, ATiledLayerDrawsTheValidTilesInViewThroughOneTileLayer)
{
    // Tile 1 (0..40 x 0..30) in view; tile 2 out of view and missing (it
    // would show a message if it were read); tile 3 in view but damaged.
    gridtest::writeAsciiGrid(path("t1.asc"), 4, 3, 0, 0, 10);
    gridtest::writeBytes(path("t3.asc"), "not a grid\r\n");
    auto g = layerShowing(path("t1.asc"));
    std::vector<TGridTile> tiles(3);
    tiles[0] = TGridTile{path("t1.asc"), TRectDouble{0, 0, 40, 30}, {}};
    tiles[1] = TGridTile{path("t2.asc"), TRectDouble{500, 0, 540, 30}, {}};
    tiles[2] = TGridTile{path("t3.asc"), TRectDouble{30, 20, 70, 50}, {}};
    g->setTiles(tiles);
    g->setVisible(true);
    griddrawtest::setZoom(*g, 0, 80, 0, 60, 0.25);
    griddrawtest::GridCanvas c(20, 15);
    const auto before = prompts.count();
    EXPECT_FALSE(g->Draw(c.hdc, 0));
    // Only the damaged tile in view said so.
    EXPECT_EQ(prompts.count(), before + 1);
    // Tile 1 covers the lower left 10 x 7.5 pixels, the rest stays white.
    const auto shown = c.picture(griddrawtest::usualColours());
    EXPECT_NE(shown[14].substr(0, 10), std::string(10, '.'));
    EXPECT_EQ(shown[14].substr(11), std::string(9, '.'));
    EXPECT_EQ(shown[0], std::string(20, '.'));
}

TEST_F(LayerDrawing, ATileIsDrawnWithTheParentsShadeAndIsolineSettings)
{
    // Two BIL tiles of 4 x 3 cells side by side, rows of values classed
    // red, green and blue. The parent's shading (a plane lit evenly: one
    // level, coloured red) and its isolines (one line along y = 15 from a
    // scripted engine, in black) show on both tiles.
    const std::vector<double> values{11, 12, 13, 14, 21, 22, 23, 24, 31, 32, 33, 34};
    zdatatest::writeBil(path("t1"), 4, 3, 32, values, -9999, 0, 30);
    zdatatest::writeBil(path("t2"), 4, 3, 32, values, -9999, 40, 30);
    auto g = layerShowing(path("t1.bil"));
    CZData& z = *g->ZData();
    CDataProperties& p = *z.Properties();
    rendertest::classify(p, {10, 20, 30, 40}, {gdi::RGB(255, 0, 0), gdi::RGB(0, 255, 0), gdi::RGB(0, 0, 255)});
    p.setActive(true);
    z.Shade()->setEnabled(true);
    CIsoline& isoline = *z.Isoline();
    isoline.setEnabled(true);
    isoline.setLabelVisible(false);
    isoline.Line()->setColor(0);
    const auto previous = setContourEngineSource(rendertest::scriptedEngine);
    rendertest::scripted() = rendertest::ScriptedContour{};
    rendertest::scripted().lines = {{{{0, 15}, {80, 15}}}};
    g->setTiles({TGridTile{path("t1.bil"), TRectDouble{0, 0, 40, 30}, {}},
                 TGridTile{path("t2.bil"), TRectDouble{40, 0, 80, 30}, {}}});
    g->setVisible(true);
    griddrawtest::setZoom(*g, 0, 80, 0, 30, 0.5);
    griddrawtest::GridCanvas c(40, 15);
    g->Draw(c.hdc, 0);
    setContourEngineSource(previous);
    EXPECT_EQ(rendertest::scripted().creates, 2);
    const auto shown = c.picture();
    EXPECT_EQ(shown[2], std::string(40, 'r'));
    EXPECT_EQ(shown[12], std::string(40, 'r'));
    EXPECT_NE(shown[7] + shown[8], std::string(80, 'r'));
}

TEST_F(LayerDrawing, OnADeviceWithoutPixelsTheLayerIsDrawnThroughAnImage)
{
    auto g = incrementalLayer(false);
    QPdfWriter pdf(path("grid.pdf"));
    pdf.setResolution(96);
    const int32_t dc = gdi::CreatePaintDeviceDC(pdf);
    ASSERT_EQ(gdi::dcImage(dc), nullptr);
    g->setTransparency(50);
    TDevice dev = deviceOver(dc, 200, 200, TRectDouble{0, 0, 40, 40});
    ILayer& layer = *g;
    EXPECT_TRUE(layer.Draw(dev, true, false));
    gdi::DeleteDC(dc);
    EXPECT_GT(QFileInfo(path("grid.pdf")).size(), 0);
    // The scale of the device stays the layer's after the drawing.
    EXPECT_DOUBLE_EQ(g->PixelsPerX(), 5);
}

TEST_F(LayerDrawing, AValueGridOverTimeIsDrawnWholeAtItsStep)
{
    // Two blocks of 4 x 3 cells of 10: values 1..12, then 1001..1012.
    std::vector<double> values;
    for (int v = 1; v <= 12; ++v) values.push_back(v);
    zdatatest::writeBil(path("levels"), 4, 3, 32, values, -9999, 0, 30, 1, 2);
    auto g = zdatatest::layerFor(path("levels.bil"));
    g->setVisible(true);
    CD2GridData& d = *g->Data();
    d.setFilename(path("levels.bil"));
    ASSERT_TRUE(d.LoadHeader());
    ASSERT_TRUE(d.LoadData());
    d.setVisible(true);
    ASSERT_EQ(d.NrOfTimeSteps(), 2);
    CZData& z = *d.ZData();
    z.Shade()->setEnabled(true);
    griddrawtest::setZoom(*g, 0, 40, 0, 30, 0.5);
    g->Draw(griddrawtest::GridCanvas(20, 15).hdc, 0); // the drawing copies

    // Steps outside 1..2 draw nothing.
    for (int32_t step : {0, 3}) {
        griddrawtest::GridCanvas c(20, 15);
        const QImage before = c.image.copy();
        d.DrawData(c.hdc, 1, step);
        EXPECT_EQ(c.image, before) << step;
    }
    // Step 2: drawn, the value grid at step 2, shading off for time steps.
    griddrawtest::GridCanvas c(20, 15);
    d.DrawData(c.hdc, 1, 2);
    EXPECT_EQ(static_cast<IData&>(z).CurTimeStep(), 2);
    EXPECT_FALSE(z.Shade()->Enabled());
    EXPECT_TRUE(z.Shade()->InUse());
    EXPECT_NE(c.image.pixel(10, 7), qRgb(255, 255, 255));

    // A hidden data set: nothing at all, not even the frame.
    g->Fill()->setStyle(mplFSSolid);
    d.setVisible(false);
    griddrawtest::GridCanvas hidden(20, 15);
    const QImage blank = hidden.image.copy();
    d.DrawData(hidden.hdc, 2, 1);
    EXPECT_EQ(hidden.image, blank);
}
