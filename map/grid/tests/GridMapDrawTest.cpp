// A map of grid layers drawn as a user sees it: a BIL grid, a transparent
// ASCII grid over it and incremental data with flow arrows stepped through
// time, the layers' legend blocks beside the map, and the same map printed
// to PDF; a terrain drawn through the map in its classes, in relief, as
// smoothed bands and with isolines, on screen and printed. The pictures are
// kept under "pictures/" to look at.
#include "ZDataTestSupport.h"

#include "cmake/testmain/TestPictures.h"
#include "forms/Prompts.h"
#include "gdi/Gdi.h"
#include "map/document/Display.h"
#include "map/document/LoadData.h"
#include "map/document/Map.h"
#include "map/grid/D2Grid.h"
#include "map/grid/D2GridData.h"
#include "map/grid/GridLib.h"
#include "map/grid/ContourLink.h"
#include "map/grid/ZData.h"
#include "map/gridrender/Isoline.h"
#include "map/gridrender/Shade.h"
#include "map/gridrender/tests/GridDrawTestSupport.h"
#include "map/gridrender/tests/RenderTestSupport.h"
#include "map/objects/DataProperties.h"
#include "map/objects/LineFillBorder.h"

#include "map/contour/tests/HeapInUse.h"

#include <QPainter>

#include <QFileInfo>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>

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

// The first page of a PDF through pdftoppm at 40 dots per inch, kept as
// the picture `name`; a null image when pdftoppm is not installed.
QImage renderedPage(const QString& pdf, const QString& name)
{
    const QString render = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (render.isEmpty()) return {};
    const QString png = testsupport::picturePath(name);
    QProcess p;
    p.start(render, {"-png", "-r", "40", "-singlefile", pdf, png.chopped(4)}); // pdftoppm adds ".png"
    EXPECT_TRUE(p.waitForFinished(30000));
    return QImage(png);
}

// Prints the map's window 0..xMax x 0..yMax onto a PDF page at 300 dots
// per inch.
void printToPdf(CMap& map, const QString& file, double xMax, double yMax)
{
    QPdfWriter pdf(file);
    pdf.setResolution(300);
    const int32_t printer = gdi::CreatePaintDeviceDC(pdf);
    double xMin = 0, yMin = 0, left = 0, top = 0, width = 1600, height = 1200;
    EXPECT_TRUE(map.PrintMap(printer, xMin, yMin, xMax, yMax, left, top, width, height));
    gdi::DeleteDC(printer);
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
    // Hills and a valley on 16 x 12 cells of 10 (0..160 x 0..120), shown at
    // 20 pixels a cell in ten height classes from water blue over greens to
    // brown; null when the layer could not be added.
    std::shared_ptr<CD2Grid> hillsInClasses()
    {
        std::vector<double> heights;
        for (int r = 1; r <= 12; ++r)
            for (int c = 1; c <= 16; ++c) {
                const double x = (c - 0.5) / 16, y = (r - 0.5) / 12;
                heights.push_back(20 + 14 * std::sin(x * 5.5) * std::cos(y * 4) + 12 * x
                                  - 8 * std::exp(-40 * (x - 0.3) * (x - 0.3)));
            }
        zdatatest::writeBil(path("hills"), 16, 12, 32, heights, -9999, 0, 120);
        map->Display()->SetDisplay(0, 0, 160, 120, 0, 0, 320, 240);
        const auto terrain = add(path("hills.bil"));
        if (!terrain) return nullptr;
        CZData& z = *terrain->ZData();
        EXPECT_TRUE(map->DrawMap()); // the first drawing settles a classification; ours replaces it
        CDataProperties& p = *z.Properties();
        p.setActive(true);
        rendertest::classify(p, {0, 6, 10, 13, 16, 19, 22, 26, 30, 36, 45},
                             {gdi::RGB(40, 90, 200), gdi::RGB(90, 150, 230), gdi::RGB(170, 215, 160),
                              gdi::RGB(140, 200, 120), gdi::RGB(110, 180, 90), gdi::RGB(80, 160, 70),
                              gdi::RGB(190, 200, 90), gdi::RGB(210, 180, 90), gdi::RGB(180, 130, 70),
                              gdi::RGB(140, 100, 60)});
        z.ResetReadState();
        return terrain;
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
        testsupport::keepPicture(canvas.image, QStringLiteral("grid-map-step%1").arg(step));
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
    testsupport::keepPicture(canvas.image, QStringLiteral("grid-map"));

    // Printed: the grid layers reach the PDF as images of the page's
    // resolution; the map's frame and layers stay where they are.
    printToPdf(*map, path("map.pdf"), 80, 60);
    ASSERT_GT(QFileInfo(path("map.pdf")).size(), 1000);
    const QImage page = renderedPage(path("map.pdf"), QStringLiteral("grid-map-pdf"));
    if (page.isNull()) GTEST_SKIP() << "pdftoppm is not installed";
    // Somewhere on the page the terrain's colours show.
    bool coloured = false;
    for (int yy = 0; yy < page.height() && !coloured; ++yy)
        for (int xx = 0; xx < page.width() && !coloured; ++xx) {
            const QColor c = page.pixelColor(xx, yy);
            coloured = c.saturation() > 60;
        }
    EXPECT_TRUE(coloured);
}

TEST_F(GridMapPicture, ATerrainInClassesReliefBandsAndIsolines)
{
    const auto terrain = hillsInClasses();
    ASSERT_TRUE(terrain);
    CZData& z = *terrain->ZData();

    // One panel a way of drawing, each a drawing of the whole map.
    const auto panel = [&](const char* name) {
        canvas.image.fill(QColor(230, 240, 250));
        EXPECT_TRUE(map->DrawMap());
        QImage shown = canvas.image.copy(0, 0, 320, 240);
        testsupport::keepPicture(shown, QStringLiteral("terrain-%1").arg(QLatin1String(name)));
        return shown;
    };
    const QImage classes = panel("classes");

    // Relief: the same grid again over the classes, its shade combined with
    // what is drawn.
    const auto relief = add(path("hills.bil"));
    ASSERT_TRUE(relief);
    relief->ZData()->Shade()->setEnabled(true);
    relief->ZData()->Shade()->setCombineOption(shShadeAndDevice);
    relief->ZData()->Shade()->setScaleFactor(0.2);
    const QImage shaded = panel("relief");
    EXPECT_NE(shaded, classes);
    // Printed, the relief has no pixels below to combine with: it is left
    // out, and the classes below show.
    printToPdf(*map, path("relief.pdf"), 160, 120);
    const QImage reliefPage = renderedPage(path("relief.pdf"), QStringLiteral("terrain-relief-pdf"));
    if (!reliefPage.isNull()) {
        EXPECT_GT(QColor(reliefPage.pixel(20, 20)).saturation(), 60);
    }
    EXPECT_FALSE(relief->DrawnForPrint());
    relief->setVisible(false);

    z.setSmoothing(true);
    const QImage bands = panel("bands");
    EXPECT_NE(bands, classes);
    // Smoothed bands have no cell corners: more class borders inside cells.
    int changes[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const QImage& im = i == 0 ? classes : bands;
        for (int y = 1; y < 240; ++y)
            for (int x = 0; x < 320; ++x) changes[i] += im.pixel(x, y) != im.pixel(x, y - 1) && y % 20 != 0;
    }
    EXPECT_GT(changes[1], changes[0]);

    // Isolines with labels over the bands, through the real engine.
    if (!ContourEngine()) GTEST_SKIP() << "the contouring engine is not beside the grid library";
    CIsoline& isolines = *z.Isoline();
    isolines.setEnabled(true);
    isolines.Line()->setColor(gdi::RGB(60, 40, 20));
    isolines.setLabelDistance(0.3);
    const QImage lines = panel("isolines");
    EXPECT_NE(lines, bands);

    // The four side by side, and the last printed.
    QImage all(640, 480, QImage::Format_RGB32);
    {
        QPainter painter(&all);
        painter.drawImage(0, 0, classes);
        painter.drawImage(320, 0, shaded);
        painter.drawImage(0, 240, bands);
        painter.drawImage(320, 240, lines);
    }
    testsupport::keepPicture(all, QStringLiteral("terrain-ways"));
    printToPdf(*map, path("terrain.pdf"), 160, 120);
    const QImage page = renderedPage(path("terrain.pdf"), QStringLiteral("terrain-pdf"));
    if (page.isNull()) GTEST_SKIP() << "pdftoppm is not installed";
    EXPECT_FALSE(page.isNull());
}

// Printed isoline labels keep their size in points. The page is an image of
// 1600 x 1200 pixels at 96 or at 300 dots per inch: at 300 the labels' ink
// covers about (300 / 96)² as many pixels as at 96 (it covered as many when
// the grid's page image claimed 96 dots per inch whatever the printer's).
TEST_F(GridMapPicture, PrintedIsolineLabelsKeepTheirSizeInPoints)
{
    if (!ContourEngine()) GTEST_SKIP() << "the contouring engine is not beside the grid library";
    const auto terrain = hillsInClasses();
    ASSERT_TRUE(terrain);
    CIsoline& isolines = *terrain->ZData()->Isoline();
    isolines.setEnabled(true);
    isolines.setLabelDistance(0.3);
    const auto printed = [&](int dotsPerInch) {
        QImage page(1600, 1200, QImage::Format_RGB32);
        page.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
        page.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
        page.fill(Qt::white);
        const int32_t printer = gdi::CreatePaintDeviceDC(page);
        EXPECT_EQ(gdi::GetDeviceCaps(printer, gdi::LOGPIXELSY), dotsPerInch);
        double xMin = 0, yMin = 0, xMax = 160, yMax = 120, left = 0, top = 0, width = 1600, height = 1200;
        EXPECT_TRUE(map->PrintMap(printer, xMin, yMin, xMax, yMax, left, top, width, height));
        gdi::DeleteDC(printer);
        return page;
    };
    // The labels' ink: what a page with labels has that one without lacks.
    const auto labelInk = [&](int dotsPerInch) {
        isolines.setLabelVisible(false);
        const QImage without = printed(dotsPerInch);
        isolines.setLabelVisible(true);
        const QImage with = printed(dotsPerInch);
        if (dotsPerInch == 300) testsupport::keepPicture(with, QStringLiteral("terrain-isolines-300dpi"));
        int n = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x) n += with.pixel(x, y) != without.pixel(x, y);
        return n;
    };
    const int at96 = labelInk(96), at300 = labelInk(300);
    ASSERT_GT(at96, 0) << "labels are printed";
    EXPECT_GT(double(at300) / at96, 6.0) << at96 << " pixels at 96 dots per inch, " << at300 << " at 300";
    EXPECT_LT(double(at300) / at96, 14.0) << at96 << " pixels at 96 dots per inch, " << at300 << " at 300";
}

// A page of A4 across at 1200 dots per inch (as the map window prints to a
// PDF file) with two grid layers: each reaches the file as one image of at
// most 300 dots per inch and 24 million pixels, masked where the layers
// below show. It used to be enlarged on the way to the page's own pixels
// (13699 x 9583, 131 million, nearly 2 GB while printing).
TEST_F(GridMapPicture, APrintedGridLayerStaysWithinTheImageBound)
{
    const auto terrain = hillsInClasses();
    ASSERT_TRUE(terrain);
    ASSERT_TRUE(add(path("depth.asc")));
    const QString file = path("bound.pdf");
    {
        QPdfWriter pdf(file);
        pdf.setResolution(1200);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        const QRect page = pdf.pageLayout().paintRectPixels(pdf.resolution());
        const int32_t printer = gdi::CreatePaintDeviceDC(pdf);
        double xMin = 0, yMin = 0, xMax = 160, yMax = 120, left = 0, top = 0;
        double width = page.width(), height = page.height();
        EXPECT_TRUE(map->PrintMap(printer, xMin, yMin, xMax, yMax, left, top, width, height));
        gdi::DeleteDC(printer);
    }
    const QString list = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    if (list.isEmpty()) GTEST_SKIP() << "pdfimages is not installed";
    QProcess p;
    p.start(list, {"-list", file});
    ASSERT_TRUE(p.waitForFinished(30000));
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    int images = 0;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 14 || f[2] != "image") continue;
        ++images;
        const double w = f[3].toDouble(), h = f[4].toDouble();
        EXPECT_LE(w * h, 24e6) << line.toStdString();
        EXPECT_LE(f[12].toDouble(), 301) << line.toStdString();
        EXPECT_GE(f[12].toDouble(), 299) << line.toStdString();
    }
    EXPECT_EQ(images, 2);
}

// The isolines of a grid layer drawn through the map keep their work
// memory (the engine's arrays and the values handed to it) with the layer:
// a repaint takes no more, and removing the layer gives it all back. It
// used to stay with the process.
TEST_F(GridMapPicture, ARemovedLayerGivesItsIsolineMemoryBack)
{
    if (!ContourEngine()) GTEST_SKIP() << "the contouring engine is not beside the grid library";
    std::vector<double> heights;
    for (int r = 1; r <= 240; ++r)
        for (int c = 1; c <= 600; ++c) heights.push_back(20 + 10 * std::sin(c / 30.0) * std::cos(r / 20.0));
    zdatatest::writeBil(path("wide"), 600, 240, 32, heights, -9999, 0, 2400);
    map->Display()->SetDisplay(0, 0, 6000, 2400, 0, 0, 600, 240);
    const size_t before = heaptest::heapInUse();
    {
        const auto layer = add(path("wide.bil"));
        ASSERT_TRUE(layer);
        layer->ZData()->Isoline()->setEnabled(true);
        layer->ZData()->Isoline()->setLabelVisible(false);
        ASSERT_TRUE(map->DrawMap());
        ASSERT_TRUE(map->DrawMap());
    }
    const size_t drawn = heaptest::heapInUse();
    // 144,000 nodes: 1.2 MB of values handed over, 1.2 MB of them and
    // 0.7 MB of validity, marks and ranks in the engine.
    EXPECT_GT(drawn, before + 2'500'000);
    ASSERT_TRUE(map->DrawMap());
    EXPECT_LT(heaptest::heapInUse(), drawn + 200'000) << "a repaint took more";
    ASSERT_TRUE(map->Layers()->Remove(1));
    EXPECT_LT(heaptest::heapInUse(), before + 200'000) << "kept after the layer went";
}
