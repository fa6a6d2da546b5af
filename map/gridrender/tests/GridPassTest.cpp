// The grid drawing pass: the visible range and pixel block, the renderer
// rule, an empty range, the transparency merge, a layer's value grid drawn
// by the renderer its file and settings call for (cell rectangles, the
// class-colour image with hill shading, smoothed bands) with isolines over
// it, top-left and bottom-left grids, and the device state left as found.
#include "map/grid/tests/GridTestSupport.h"
#include "map/grid/tests/ZDataTestSupport.h"
#include "map/gridrender/tests/GridDrawTestSupport.h"

#include "forms/Prompts.h"
#include "gdi/CallCounter.h"
#include "gdi/Gdi.h"
#include "map/grid/D2Grid.h"
#include "map/grid/ZData.h"
#include "map/gridrender/GridCells.h"
#include "map/gridrender/GridDraw.h"
#include "map/gridrender/IsolineDraw.h"
#include "map/gridrender/Isoline.h"
#include "map/gridrender/Shade.h"
#include "map/gridrender/tests/ScriptedContour.h"
#include "map/objects/LineFillBorder.h"
#include "map/objects/DataProperties.h"
#include "map/objects/DataValue.h"
#include "vb/Array.h"

#include <QImage>

#include <limits>
#include <map>
#include <string>
#include <vector>

using namespace ovngrid;

namespace {

TGridDrawInfo record(int32_t cols, int32_t rows, double x0, double y0, double cell, double rowWidth)
{
    TGridDrawInfo i;
    i.Cols = cols;
    i.Rows = rows;
    i.X0 = x0;
    i.y0 = y0;
    i.ColWidth = cell;
    i.RowWidth = rowWidth;
    return i;
}

void window(TGridDrawInfo& i, double xMin, double xMax, double yMin, double yMax, double pixelsPerUnit)
{
    i.ZoomWindowXMin = xMin;
    i.ZoomWindowXMax = xMax;
    i.ZoomWindowYMin = yMin;
    i.ZoomWindowYMax = yMax;
    i.PixelsPerX = i.PixelsPerY = pixelsPerUnit;
}

} // namespace

TEST(GridPass, VisibleRangeKeepsAMarginOfAboutACell)
{
    struct Case {
        const char* what;
        double x0, y0, rowWidth, zx0, zx1, zy0, zy1;
        int32_t firstCol, lastCol, firstRow, lastRow;
        double firstCellX, firstCellY;
        bool visible;
    };
    // 20 x 10 cells of 10.
    const Case cases[] = {
        {"whole grid in view", 0, 100, 10, -5, 300, -5, 200, 1, 20, 1, 10, 0, 100, true},
        // 3.6 cells into the grid: column 3, whose left edge is X0 + 2 cells.
        {"origin left of the window", 0, 100, 10, 36, 100, 0, 100, 3, 11, 1, 10, 20, 100, true},
        {"window less than 2.5 cells in", 0, 100, 10, 24, 100, 0, 100, 1, 11, 1, 10, 0, 100, true},
        {"top above the window", 0, 100, 10, 0, 200, 0, 55, 1, 20, 4, 10, 0, 70, true}, // 3.5 rounds to 4
        // Rows running upward from the bottom edge y0 = 0.
        {"bottom-left grid", 0, 0, -10, 0, 200, 25, 75, 1, 20, 2, 8, 0, 10, true},
        {"grid right of the window", 500, 100, 10, 0, 100, 0, 100, 1, 0, 1, 10, 500, 100, false},
    };
    for (const auto& c : cases) {
        TGridDrawInfo i = record(20, 10, c.x0, c.y0, 10, c.rowWidth);
        window(i, c.zx0, c.zx1, c.zy0, c.zy1, 1);
        EXPECT_EQ(ComputeVisibleRange(i), c.visible) << c.what;
        if (!c.visible) continue;
        EXPECT_EQ(i.FirstVisibleCol, c.firstCol) << c.what;
        EXPECT_EQ(i.LastVisibleCol, c.lastCol) << c.what;
        EXPECT_EQ(i.FirstVisibleRow, c.firstRow) << c.what;
        EXPECT_EQ(i.LastVisibleRow, c.lastRow) << c.what;
        EXPECT_DOUBLE_EQ(i.FirstCellX, c.firstCellX) << c.what;
        EXPECT_DOUBLE_EQ(i.FirstCellY, c.firstCellY) << c.what;
    }
}

TEST(GridPass, DrawAreaIsThePixelBlockWithANegativeHeightForRowsRunningUp)
{
    TGridDrawInfo down = record(4, 3, 0, 30, 10, 10);
    window(down, 0, 40, 0, 30, 0.5);
    ASSERT_TRUE(ComputeVisibleRange(down));
    TGridDrawArea a;
    ComputeDrawArea(down, a);
    EXPECT_EQ(a.xMin, 0);
    EXPECT_EQ(a.yMin, 0);
    EXPECT_EQ(a.xMax, 20);
    EXPECT_EQ(a.yMax, 15);
    EXPECT_EQ(a.WidthPx, 21);
    EXPECT_EQ(a.HeightPx, 16);

    TGridDrawInfo up = record(4, 3, 0, 0, 10, -10);
    window(up, 0, 40, 0, 30, 0.5);
    ASSERT_TRUE(ComputeVisibleRange(up));
    ComputeDrawArea(up, a);
    EXPECT_EQ(a.yMin, 15); // the bottom edge
    EXPECT_EQ(a.yMax, 0);
    EXPECT_EQ(a.HeightPx, -14);
}

TEST(GridPass, TheRendererRule)
{
    struct Case {
        bool ascii, large, smoothing, shading;
        GridRenderer expected;
    };
    const Case cases[] = {
        {true, true, true, false, GridRenderer::SmoothedBands},
        {true, true, true, true, GridRenderer::SmoothedBands}, // shading plays no part here
        {true, false, true, false, GridRenderer::CellRectangles},
        {true, true, false, false, GridRenderer::CellRectangles},
        {false, true, true, false, GridRenderer::SmoothedBands},
        {false, true, true, true, GridRenderer::ClassImage}, // shaded grids are images
        {false, false, true, false, GridRenderer::ClassImage},
        {false, true, false, false, GridRenderer::ClassImage},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseGridRenderer(c.ascii, c.large, c.smoothing, c.shading), c.expected)
            << c.ascii << c.large << c.smoothing << c.shading;
}

TEST(GridPass, ToolsFollowTheLayersLineAndFillAndAreAllReleased)
{
    const int before = gdi::liveHandleCount();
    TGridDrawInfo i;
    i.LineStyle = mplLSSolid;
    i.LineWidth = 1.4;
    struct Case {
        int32_t fillStyle;
        bool ownBrush;
    };
    for (const Case c : {Case{mplFSSolid, true}, Case{mplFSTransparant, false}, Case{mplFSDiagonalCross, true}}) {
        i.FillStyle = c.fillStyle;
        TGridDrawTools t;
        CreateDrawTools(i, 40, t);
        EXPECT_EQ(t.FillBrush != t.HollowBrush, c.ownBrush) << c.fillStyle;
        EXPECT_NE(t.GreyBrush, 0);
        EXPECT_NE(t.LinePen, t.NullPen);
        ReleaseDrawTools(t);
        EXPECT_EQ(gdi::liveHandleCount(), before) << c.fillStyle;
    }
    TGridDrawTools t;
    CreateDrawTools(i, 0, t);
    EXPECT_EQ(t.GreyBrush, 0); // not transparent: no grey
    ReleaseDrawTools(t);
}

class GridLayerPass : public gridtest::FolderTest {
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        prompts.acceptDefaults();
    }
    // A 4 x 3 ASCII grid of cells of 10 (values 10 * row + column, rows from
    // the top) opened as the layer's value grid, classes of 10 from 10 to 40
    // coloured by colours.
    std::unique_ptr<CD2Grid> asciiLayer()
    {
        gridtest::writeAsciiGrid(path("g.asc"), 4, 3, 0, 0, 10);
        return classifiedLayer(path("g.asc"), true);
    }
    // The same cells as a BIL grid of 32-bit floats, read in windows.
    std::unique_ptr<CD2Grid> bilLayer()
    {
        zdatatest::writeBil(path("g"), 4, 3, 32, {11, 12, 13, 14, 21, 22, 23, 24, 31, 32, 33, 34}, -9999, 0, 30);
        return classifiedLayer(path("g.bil"), false);
    }
    std::unique_ptr<CD2Grid> classifiedLayer(const QString& file, bool asciiWhole)
    {
        auto g = zdatatest::layerFor(file);
        CZData& z = *g->ZData();
        // Binary copies only from a size the file never reaches: an ASCII
        // grid read whole. Otherwise (a BIL) read in windows.
        if (asciiWhole) z.SetBinaryForAscii(true, 3, std::numeric_limits<int32_t>::max());
        z.setFilename(file);
        z.OpenData();
        EXPECT_TRUE(z.Valid());
        z.setVisible(true);
        // The first read settles the classification; ours replaces it.
        showWhole(*g, 0.2);
        zdatatest::drawRead(z);
        CDataProperties& p = *z.Properties();
        p.setActive(true);
        p.setClassificationType(7);
        p.setNrOfClasses(3);
        p.setMinValue(10);
        p.setMaxValue(40);
        vb::Array<double> limits(0, 3);
        for (int32_t k = 0; k <= 3; ++k) limits(k) = 10 * (k + 1);
        p.setLimits(QVariant::fromValue(limits));
        p.setColors(QVariant::fromValue(griddrawtest::rgbClassColours()));
        z.ResetReadState(); // read again with these settings
        g->setVisible(true);
        return g;
    }
    // The layer's grid file rewritten with the rows 11..14, second and
    // third, and its value grid opened again with its settings.
    CZData& reopened(CD2Grid& g, const char* second, const char* third)
    {
        gridtest::writeBytes(path("g.asc"), gridtest::crlf({"ncols 4", "nrows 3", "xllcorner 0", "yllcorner 0",
                                                             "cellsize 10", "NODATA_value -9999", "11 12 13 14",
                                                             second, third}));
        CZData& z = *g.ZData();
        z.OpenDataExt(z.Properties());
        return z;
    }
    // Shows the whole 40 x 30 grid at pixelsPerUnit.
    static void showWhole(CD2Grid& g, double pixelsPerUnit)
    {
        griddrawtest::setZoom(g, 0, 40, 0, 30, pixelsPerUnit);
        zdatatest::setView(g, 0, 40, 0, 30, pixelsPerUnit); // the copies Draw takes
    }
    forms::PromptRecorder prompts;
};

TEST_F(GridLayerPass, AnEmptyRangeDrawsAndStoresNothing)
{
    auto g = asciiLayer();
    griddrawtest::setZoom(*g, 1000, 1100, 0, 30, 0.1);
    g->setFirstVisibleCol(7);
    g->setLastVisibleRow(9);
    griddrawtest::GridCanvas c(8, 6);
    const QImage before = c.image.copy();
    const int handles = gdi::liveHandleCount();
    g->setTransparency(50);
    gdi::CallCounter calls;
    g->Draw(c.hdc, 0);
    EXPECT_TRUE(DrawGrid(c.hdc, 0, *g));
    EXPECT_EQ(calls.rectangles() + calls.selections(), 0);
    EXPECT_EQ(c.image, before);
    EXPECT_EQ(g->FirstVisibleCol(), 7);
    EXPECT_EQ(g->LastVisibleRow(), 9);
    EXPECT_EQ(gdi::liveHandleCount(), handles);
}

TEST_F(GridLayerPass, AnAsciiGridIsDrawnCellByCellInItsClassColours)
{
    auto g = asciiLayer();
    showWhole(*g, 0.2); // cells of 2 x 2 pixels
    griddrawtest::GridCanvas c(8, 6);
    const int handles = gdi::liveHandleCount();
    EXPECT_TRUE(DrawGrid(c.hdc, 0, *g));
    // Values 11..14 / 21..24 / 31..34: classes by limits 10, 20, 30, 40.
    const std::vector<std::string> expected{"rrrrrrrr", "rrrrrrrr", "gggggggg", "gggggggg", "bbbbbbbb", "bbbbbbbb"};
    EXPECT_EQ(c.picture(), expected);
    EXPECT_EQ(g->FirstVisibleCol(), 1);
    EXPECT_EQ(g->LastVisibleCol(), 4);
    EXPECT_EQ(g->LastVisibleRow(), 3);
    EXPECT_EQ(gdi::liveHandleCount(), handles);
    EXPECT_EQ(gdi::SaveDC(c.hdc), 1); // the state was restored to the bottom
}

TEST_F(GridLayerPass, EachValueGridIsDrawnByTheRendererItsFileAndSettingsCallFor)
{
    // Values 11..14 / 21..24 / 31..34 in rows of 10 pixels. Cells draw the
    // class border between rows 1 and 2 at y = 10; bands run it where the
    // surface between the row centres crosses 20: for column 1 (11 over 21)
    // at y = 14, so pixel (5, 12) tells the two apart. Cell rectangles are
    // counted; the image and the bands draw none. Shading (a plane lit
    // evenly, three levels coloured by the classes) makes every cell the
    // colour of one level instead of its class.
    enum Kind { Cells, Bands, Image, Shaded };
    struct Case {
        bool bil, smoothing, shading;
        double pixelsPerUnit;
        Kind kind;
    };
    for (const Case k : {Case{false, false, false, 1, Cells}, Case{false, true, false, 1, Bands},
                         Case{false, true, false, 0.15, Cells}, // cells of 1.5 pixels: no bands
                         Case{false, true, true, 1, Bands},     // an ASCII grid without copy ignores shading
                         Case{false, false, true, 1, Cells}, Case{true, false, false, 1, Image},
                         Case{true, true, false, 1, Bands}, Case{true, true, false, 0.15, Image},
                         Case{true, false, true, 1, Shaded}, Case{true, true, true, 1, Shaded}}) {
        SCOPED_TRACE(testing::Message() << (k.bil ? "BIL" : "ASCII") << " smoothing " << k.smoothing << " shading "
                                        << k.shading << " at " << k.pixelsPerUnit);
        auto g = k.bil ? bilLayer() : asciiLayer();
        CZData& z = *g->ZData();
        z.setSmoothing(k.smoothing);
        z.Shade()->setEnabled(k.shading);
        showWhole(*g, k.pixelsPerUnit);
        griddrawtest::GridCanvas c(int(40 * k.pixelsPerUnit + 0.5), int(30 * k.pixelsPerUnit + 0.5));
        const int handles = gdi::liveHandleCount();
        gdi::CallCounter calls;
        EXPECT_TRUE(DrawGrid(c.hdc, 0, *g));
        EXPECT_EQ(calls.rectangles() > 0, k.kind == Cells);
        EXPECT_EQ(gdi::liveHandleCount(), handles);
        EXPECT_EQ(gdi::SaveDC(c.hdc), 1);
        if (k.pixelsPerUnit != 1) continue;
        const std::vector<std::string> shown = c.picture();
        switch (k.kind) {
        case Cells:
        case Image:
            EXPECT_EQ(shown[12][5], 'g');
            EXPECT_EQ(shown[5], std::string(40, 'r'));
            EXPECT_EQ(shown[25], std::string(40, 'b'));
            break;
        case Bands:
            EXPECT_EQ(shown[12][5], 'r');
            EXPECT_EQ(shown[25], std::string(40, 'b'));
            break;
        case Shaded:
            for (const std::string& row : shown) EXPECT_EQ(row, std::string(40, 'r'));
            break;
        }
    }
}

TEST_F(GridLayerPass, IsolinesAreDrawnOverTheValueGridWhenEnabled)
{
    // One isoline along y = 15 (pixel row 15) from the scripted engine, in
    // a black pen: over the cells, the image and the bands of a BIL grid and
    // over an ASCII grid's cells, never over an ASCII grid's bands. The
    // engine gets the window read: the grid's 4 x 3 cells.
    const auto previous = setContourEngineSource(rendertest::scriptedEngine);
    struct Case {
        bool bil, smoothing, drawn;
    };
    for (const Case k : {Case{true, false, true}, Case{true, true, true}, Case{false, false, true},
                         Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << (k.bil ? "BIL" : "ASCII") << " smoothing " << k.smoothing);
        rendertest::scripted() = rendertest::ScriptedContour{};
        rendertest::scripted().lines = {{{{0, 15}, {40, 15}}}};
        auto g = k.bil ? bilLayer() : asciiLayer();
        CZData& z = *g->ZData();
        z.setSmoothing(k.smoothing);
        CIsoline& isoline = *z.Isoline();
        isoline.setEnabled(true);
        isoline.setLabelVisible(false);
        isoline.Line()->setColor(0);
        isoline.Line()->setWidth(1);
        showWhole(*g, 1);
        griddrawtest::GridCanvas c(40, 30);
        EXPECT_TRUE(DrawGrid(c.hdc, 0, *g));
        EXPECT_EQ(rendertest::scripted().creates, k.drawn ? 1 : 0);
        EXPECT_EQ(c.picture()[15][20], k.drawn ? 'k' : 'g');
        EXPECT_EQ(c.picture()[5][20], 'r');
        if (!k.drawn) continue;
        EXPECT_EQ(rendertest::scripted().cols, 4);
        EXPECT_EQ(rendertest::scripted().rows, 3);
        EXPECT_EQ(rendertest::scripted().deletes, 1);
    }
    setContourEngineSource(previous);
}

TEST_F(GridLayerPass, TheImageDrawsTheCellsPixelsWithoutARectangle)
{
    // Cells of 2 pixels, rows r, g, b from the top, as the cell rectangles
    // of an ASCII grid draw them.
    auto g = bilLayer();
    showWhole(*g, 0.2);
    griddrawtest::GridCanvas c(8, 6);
    gdi::CallCounter calls;
    EXPECT_TRUE(DrawGrid(c.hdc, 0, *g));
    EXPECT_EQ(calls.rectangles(), 0);
    const std::vector<std::string> expected{"rrrrrrrr", "rrrrrrrr", "gggggggg", "gggggggg", "bbbbbbbb", "bbbbbbbb"};
    EXPECT_EQ(c.picture(), expected);
}

TEST_F(GridLayerPass, SpecialValuesGetTheirOwnBrushesAndTransparentOnesKeepTheBackground)
{
    // The last row holds the file's no-data value, drawn transparent; the
    // first row is declared missing (yellow).
    auto g = asciiLayer();
    CZData& z = reopened(*g, "21 22 23 24", "-9999 -9999 -9999 -9999");
    CDataProperties& p = *z.Properties();
    p.MissingValue()->setEnabled(true);
    p.MissingValue()->setMin(11);
    p.MissingValue()->setMax(14);
    p.MissingValue()->setColor(gdi::RGB(255, 255, 0));
    p.NoDataValue()->setEnabled(true);
    p.NoDataValue()->setTransparent(true);
    z.ResetReadState();
    showWhole(*g, 0.2);
    griddrawtest::GridCanvas c(8, 6, Qt::black);
    g->Draw(c.hdc, 0);
    const std::vector<std::string> expected{"yyyyyyyy", "yyyyyyyy", "gggggggg", "gggggggg", "kkkkkkkk", "kkkkkkkk"};
    EXPECT_EQ(c.picture(), expected);
}

TEST_F(GridLayerPass, LayerTransparencyMergesTheSavedBackgroundBitByBit)
{
    // Only the layer's fill (no data shown): red over a blue background.
    auto g = asciiLayer();
    g->ZData()->setVisible(false);
    g->Fill()->setStyle(mplFSSolid);
    g->Fill()->setColor(gdi::RGB(255, 0, 0));
    griddrawtest::setZoom(*g, 0, 20, 10, 30, 0.2);
    zdatatest::setView(*g, 0, 20, 10, 30, 0.2);
    struct Case {
        double transparency;
        QRgb pixel;
    };
    // Per bit: the background where the grey (t x 2.55, rounded) has a 1,
    // the layer where it has a 0. 50 x 2.55 is just below 127.5 in binary:
    // grey 127, so bit 7 comes from the layer and bits 0 to 6 from the
    // background. Above 100 per cent: the background.
    for (const Case k : {Case{0, 0xFFFF0000u}, Case{100, 0xFF0000FFu}, Case{50, 0xFF80007Fu}, Case{250, 0xFF0000FFu}}) {
        g->setTransparency(k.transparency);
        griddrawtest::GridCanvas c(4, 4, QColor(0, 0, 255));
        DrawGrid(c.hdc, 0, *g);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                ASSERT_EQ(c.image.pixel(x, y), k.pixel) << k.transparency << " at " << x << "," << y;
    }
}

TEST_F(GridLayerPass, ABottomLeftLayerCoversTheRowsAboveItsOrigin)
{
    // Rows run upward from y0 = 0: the block lies above the origin, in the
    // upper half of a window from -30 to 30.
    auto g = asciiLayer();
    g->ZData()->setVisible(false);
    g->setCornerPosition(dgCPLeftBottom);
    g->sety0(0);
    g->Fill()->setStyle(mplFSSolid);
    g->Fill()->setColor(gdi::RGB(0, 0, 255));
    g->ZoomWindow()->setyMin(-30);
    g->ZoomWindow()->setyMax(30);
    griddrawtest::GridCanvas c(8, 12);
    g->Draw(c.hdc, 0);
    const std::vector<std::string> expected{"bbbbbbbb", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb",
                                            "........", "........", "........", "........", "........", "........"};
    EXPECT_EQ(c.picture(), expected);
    EXPECT_EQ(g->FirstVisibleRow(), 1);
    EXPECT_EQ(g->LastVisibleRow(), 3);
}

TEST_F(GridLayerPass, FrameAndLinesAloneWhenTheValueGridIsHidden)
{
    auto g = asciiLayer();
    g->ZData()->setVisible(false);
    g->Line()->setStyle(mplLSSolid);
    g->Line()->setColor(0);
    showWhole(*g, 0.2);
    griddrawtest::GridCanvas c(9, 7);
    DrawGrid(c.hdc, 0, *g);
    // The frame is a polygon (its last pixels left out as lines leave them),
    // the inner lines every 2 pixels.
    const std::vector<std::string> expected{"kkkkkkkkk", "k.k.k.k.k", "kkkkkkkkk", "k.k.k.k.k",
                                            "kkkkkkkkk", "k.k.k.k.k", "kkkkkkkkk"};
    EXPECT_EQ(c.picture(), expected);
}

// On an image that stands for a printed page (three times a screen's
// resolution) the cell lines are as wide on paper as on the screen.
TEST_F(GridLayerPass, OnAPageImageTheCellLinesKeepTheirScreenWidth)
{
    auto g = asciiLayer();
    g->ZData()->setVisible(false);
    g->Line()->setStyle(mplLSSolid);
    g->Line()->setColor(0);
    showWhole(*g, 1.0); // cells of 10 x 10 pixels
    for (const double width : {1.0, 2.0})
        for (const int dpi : {96, 288}) {
            g->Line()->setWidth(width);
            griddrawtest::GridCanvas c(41, 31, Qt::white, dpi);
            DrawGrid(c.hdc, 0, *g);
            // The line between the first two rows, in the middle of a cell.
            int inked = 0;
            for (int y = 4; y <= 16; ++y) inked += c.image.pixel(5, y) != qRgb(255, 255, 255);
            EXPECT_EQ(inked, int(width) * dpi / 96) << width << " at " << dpi;
        }
}

TEST_F(GridLayerPass, AChangedStepIsWipedFromTheBackgroundBeforeItIsDrawn)
{
    // The middle row holds no data, drawn transparent: what lies under it
    // after the draw shows whether the block was wiped first.
    auto g = asciiLayer();
    CZData& z = reopened(*g, "-9999 -9999 -9999 -9999", "31 32 33 34");
    z.Properties()->NoDataValue()->setEnabled(true);
    z.Properties()->NoDataValue()->setTransparent(true);
    z.ResetReadState();
    showWhole(*g, 0.2);
    g->Draw(griddrawtest::GridCanvas(8, 6).hdc, 0); // the drawing copies
    griddrawtest::GridCanvas background(8, 6, Qt::black);
    g->sethDcBackGround(background.hdc);
    struct Case {
        bool changed;
        const char* middle;
    };
    for (const Case k : {Case{false, "yyyyyyyy"}, Case{true, "kkkkkkkk"}}) {
        griddrawtest::GridCanvas c(8, 6, Qt::yellow);
        EXPECT_TRUE(DrawGridData(c.hdc, 0, z, k.changed));
        EXPECT_EQ(c.picture()[2], k.middle) << k.changed;
        EXPECT_EQ(c.picture()[0], "rrrrrrrr") << k.changed;
    }
    // A hidden value grid: nothing, and false.
    z.setVisible(false);
    griddrawtest::GridCanvas c(8, 6, Qt::yellow);
    EXPECT_FALSE(DrawGridData(c.hdc, 0, z, true));
    EXPECT_EQ(c.picture()[2], "yyyyyyyy");
}
