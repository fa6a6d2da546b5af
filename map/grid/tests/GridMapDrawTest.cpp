// A map of grid layers drawn as a user sees it: a BIL grid, a transparent
// ASCII grid over it and incremental data with flow arrows stepped through
// time, the layers' legend blocks beside the map, and the same map printed
// to PDF. The pictures are kept under "pictures/" to look at.
#include "ZDataTestSupport.h"

#include "forms/Prompts.h"
#include "gdi/Gdi.h"
#include "map/document/Display.h"
#include "map/document/LoadData.h"
#include "map/document/Map.h"
#include "map/grid/D2Grid.h"
#include "map/grid/D2GridData.h"
#include "map/grid/GridLib.h"
#include "map/grid/ZData.h"
#include "map/gridrender/tests/GridDrawTestSupport.h"
#include "map/objects/DataProperties.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

using namespace ovngrid;

namespace {

// A spreading flood on 8 x 6 cells (row 1 at the bottom), three steps.
QByteArray floodSteps()
{
    return gridtest::incText(8, 6, "DEPTH", {"0.5", "1.5", "2.5"},
                             {"1 0 1", "1 1 1", "2 1 1", "1 2 1", "2 0 1", "1 1 2", "2 1 2", "3 1 1", "1 2 2",
                              "2 2 1", "1 3 1", "3 0 1", "1 1 3", "2 1 3", "3 1 2", "4 1 1", "2 2 2", "3 2 1",
                              "1 3 2", "2 3 1", "1 4 1"});
}

// Flow to the upper right along the flood's front: U and V in parameters 4
// and 5 (class 1 is 1, class 2 is 0.5).
QByteArray flowSteps()
{
    return gridtest::incText(8, 6, "A B C U V", {"0 0 0 1 1", "0 0 0 0.5 0.5"},
                             {"1 0 4", "2 2 1", "1 0 5", "2 2 2", "2 0 4", "3 2 1", "2 3 2", "2 0 5", "3 2 2",
                              "2 3 1", "3 0 4", "4 2 1", "3 3 1", "2 4 2", "3 0 5", "4 2 2", "3 3 1", "2 4 1"});
}

class GridMapPicture : public gridtest::FolderTest {
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        ovnGrid::registerGridLayerKind();
        prompts.acceptDefaults();
        // A terrain of 8 x 6 cells of 10 over the whole map (0..80 x 0..60).
        std::vector<double> terrain;
        for (int r = 1; r <= 6; ++r)
            for (int c = 1; c <= 8; ++c) terrain.push_back(c * 4 + (6 - r) * 3);
        zdatatest::writeBil(path("terrain"), 8, 6, 32, terrain, -9999, 0, 60);
        // A depth of 4 x 3 cells of 10 in the upper right, one cell no data.
        gridtest::writeBytes(path("depth.asc"),
                             gridtest::crlf({"ncols 4", "nrows 3", "xllcorner 40", "yllcorner 30", "cellsize 10",
                                             "NODATA_value -9999", "1 2 3 4", "2 3 -9999 5", "3 4 5 6"}));
        // The flood's own grid: 8 x 6 cells of 5 in the lower left.
        gridtest::writeAsciiGrid(path("flood.asc"), 8, 6, 0, 0, 5);
        gridtest::writeBytes(path("flood_h.inc"), floodSteps());
        gridtest::writeBytes(path("flood_U.inc"), flowSteps());
        gridtest::writeBytes(path("flood_V.inc"), flowSteps());
        map = std::make_shared<CMap>();
        map->Display()->sethDC(canvas.hdc);
        map->Display()->SetDisplay(0, 0, 80, 60, 0, 0, 320, 240);
    }
    std::shared_ptr<CD2Grid> add(const QString& file)
    {
        auto g = std::dynamic_pointer_cast<CD2Grid>(map->Layers()->Add(file));
        EXPECT_TRUE(g) << file.toStdString();
        return g;
    }
    forms::PromptRecorder prompts;
    griddrawtest::GridCanvas canvas{600, 240, QColor(230, 240, 250)};
    std::shared_ptr<CMap> map;
};

} // namespace

TEST_F(GridMapPicture, GridLayersOfEveryKindDrawStepThroughTimeAndPrint)
{
    const auto terrain = add(path("terrain.bil"));
    const auto depth = add(path("depth.asc"));
    const auto flood = add(path("flood.asc"));
    ASSERT_TRUE(terrain && depth && flood);
    terrain->setName(QStringLiteral("Hoogte"));
    depth->setName(QStringLiteral("Diepte"));
    flood->setName(QStringLiteral("Overstroming"));
    depth->setTransparency(40);
    depth->Line()->setStyle(mplLSSolid);
    depth->Line()->setColor(gdi::RGB(40, 40, 40));
    QString layerFile = path("flood.asc");
    ASSERT_EQ(LoadData(*map, path("flood_h.inc"), layerFile), 3); // onto the third layer
    CD2GridData& data = *flood->Data();
    ASSERT_TRUE(data.Arrows());
    data.setCurTimeStep(1);

    ASSERT_TRUE(map->DrawMap());
    const QImage stepOne = canvas.image.copy();
    // The terrain in its classes at the top left, the depth over it (a
    // no-data cell lets the terrain through), the flood's first cells at the
    // bottom left.
    EXPECT_NE(stepOne.pixel(10, 10), qRgb(230, 240, 250));
    EXPECT_NE(stepOne.pixel(170, 70), stepOne.pixel(10, 10));
    EXPECT_NE(stepOne.pixel(10, 230), stepOne.pixel(10, 130));

    // Stepping on: the changed cells and their arrows are drawn over the
    // picture on screen.
    ASSERT_EQ(map->DataSets()->Count(), 1);
    for (int32_t step = 2; step <= 3; ++step) {
        map->DataSets()->Item(1)->Draw(canvas.hdc, 0, step, step, 1);
        canvas.image.save(QStringLiteral("pictures/grid-map-step%1.png").arg(step));
    }
    EXPECT_NE(canvas.image, stepOne);

    // The legend blocks of all layers through the layer collection.
    auto& legends = dynamic_cast<ILayerLegend&>(*map->Layers());
    int32_t w = 0, h = 0;
    EXPECT_EQ(legends.GetLegendExtent(canvas.hdc, w, h, 0), 0);
    EXPECT_GT(h, 0);
    gdi::SaveDC(canvas.hdc);
    gdi::SelectClipRgn(canvas.hdc, 0);
    gdi::SetBkMode(canvas.hdc, gdi::TRANSPARENT);
    // One column a layer beside the map.
    for (int32_t i = 1; i <= map->Layers()->Count(); ++i) {
        auto block = std::dynamic_pointer_cast<ILayerLegend>(map->Layers()->Item(i));
        block->DrawLegend(canvas.hdc, 322 + 92 * (i - 1), 4, 8, 15, 2, 0);
    }
    gdi::RestoreDC(canvas.hdc, -1);
    QDir().mkpath(QStringLiteral("pictures"));
    canvas.image.save(QStringLiteral("pictures/grid-map.png"));

    // Printed: the grid layers reach the PDF as images of the page's
    // resolution; the map's frame and layers stay where they are.
    QPdfWriter pdf(path("map.pdf"));
    pdf.setResolution(300);
    const int32_t printer = gdi::CreatePaintDeviceDC(pdf);
    double xMin = 0, yMin = 0, xMax = 80, yMax = 60, left = 0, top = 0, width = 1600, height = 1200;
    EXPECT_TRUE(map->PrintMap(printer, xMin, yMin, xMax, yMax, left, top, width, height));
    gdi::DeleteDC(printer);
    ASSERT_GT(QFileInfo(path("map.pdf")).size(), 1000);
    const QString render = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (render.isEmpty()) GTEST_SKIP() << "pdftoppm is not installed";
    QProcess p;
    p.start(render, {"-png", "-r", "40", "-singlefile", path("map.pdf"), QStringLiteral("pictures/grid-map-pdf")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QImage page(QStringLiteral("pictures/grid-map-pdf.png"));
    ASSERT_FALSE(page.isNull());
    // Somewhere on the page the terrain's colours show.
    bool coloured = false;
    for (int yy = 0; yy < page.height() && !coloured; ++yy)
        for (int xx = 0; xx < page.width() && !coloured; ++xx) {
            const QColor c = page.pixelColor(xx, yy);
            coloured = c.saturation() > 60;
        }
    EXPECT_TRUE(coloured);
}
