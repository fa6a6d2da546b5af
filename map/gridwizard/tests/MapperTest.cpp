// The map viewer: the zoom history and the zoom arithmetic, the gestures
// with the mouse (zoom by click and rectangle, pan, dragging legend boxes),
// the layout on resize, the layer labels, the menu, the persisted
// properties and printing into an image and a PDF.
#include "WizardTestSupport.h"

#include "forms/Printers.h"
#include "forms/Prompts.h"
#include "gdi/Gdi.h"
#include "map/document/Display.h"
#include "map/document/Map.h"
#include "map/document/tests/TestLayers.h"
#include "map/gridwizard/GrWizLib.h"
#include "map/gridwizard/Mapper.h"
#include "map/gridwizard/PictureBox.h"
#include "map/objects/Geometry.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest/QTest>

using namespace ovngrwiz;
using wizardtest::errorOf;
using wizardtest::fixture;

namespace {

// A viewer of 201 x 101 pixels on a shown host (a frame whose pixel
// distances are 200 by 100, so a view of (0, 0) - (100, 50) is shown as it
// is, not widened), with a layer spanning (0, 0) - (100, 50).
class MapViewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTestLayerKind(mplLTVectorMPL);
        madeLayers().clear();
        figuresFor().clear();
        figuresFor()["band"] = {{TestFigure::Polygon, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}, {}}};
        prompts.acceptDefaults();
        host.resize(201, 101);
        viewer = new Mapper(&host);
        viewer->setGeometry(0, 0, 201, 101);
        viewer->startFrom(forms::PropertyBag());
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        viewer->MapRedraw();
    }
    QString layerFile(const char* name)
    {
        const QString path = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".mpl"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return path;
    }
    void addBand()
    {
        ASSERT_TRUE(viewer->LayerOpenByFile({QString(), layerFile("band")}));
        auto& band = *madeLayers().back();
        band.Fill()->setStyle(mplFSSolid);
        band.Fill()->setColor(gdi::RGB(40, 120, 200));
    }
    TRectDouble zoom() const
    {
        TRectDouble z;
        viewer->GetZoomExtent(z.xMin, z.yMin, z.xMax, z.yMax);
        return z;
    }
    static void expectRect(const TRectDouble& r, double x0, double y0, double x1, double y1, const char* what)
    {
        EXPECT_NEAR(r.xMin, x0, 1e-9) << what;
        EXPECT_NEAR(r.yMin, y0, 1e-9) << what;
        EXPECT_NEAR(r.xMax, x1, 1e-9) << what;
        EXPECT_NEAR(r.yMax, y1, 1e-9) << what;
    }
    // The pointer at a pixel of the frame, wherever the picture is now.
    QPoint onPicture(QPoint framePixel) const { return viewer->pctMap->mapFrom(viewer->fraMap, framePixel); }
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(viewer->pctMap, button, {}, onPicture(at));
    }
    void moveTo(QPoint at) { QTest::mouseMove(viewer->pctMap, onPicture(at)); }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(viewer->pctMap, button, {}, onPicture(at));
    }

    forms::PromptRecorder prompts;
    QTemporaryDir temp;
    QDir folder{temp.path()};
    QWidget host;
    Mapper* viewer = nullptr;
};

TEST_F(MapViewer, TheHistoryKeepsTheLast64ZoomsAndStepsThroughThem)
{
    addBand();
    // A fresh viewer has no history: stepping does nothing.
    viewer->MapZoomPrevious();
    viewer->MapZoomNext();
    EXPECT_EQ(viewer->ZoomIndex(), 0);
    for (int i = 1; i <= 65; ++i) viewer->SetZoomExtent(i, 0, i + 100, 50);
    EXPECT_EQ(viewer->ZoomHistory().size(), 64u);
    EXPECT_EQ(viewer->ZoomIndex(), 64);
    EXPECT_EQ(viewer->ZoomHistory().front().xMin, 2); // the first zoom is gone
    for (int i = 0; i < 63; ++i) viewer->MapZoomPrevious();
    expectRect(zoom(), 2, 0, 102, 50, "the second zoom");
    viewer->MapZoomPrevious();
    EXPECT_EQ(viewer->ZoomIndex(), 1);
    expectRect(zoom(), 2, 0, 102, 50, "no step before the first");
    viewer->MapZoomNext();
    expectRect(zoom(), 3, 0, 103, 50, "next");

    // A new zoom drops what lay ahead.
    viewer->SetZoomExtent(0, 0, 10, 5);
    viewer->MapZoomNext();
    expectRect(zoom(), 0, 0, 10, 5, "nothing ahead");
    EXPECT_EQ(viewer->ZoomIndex(), 3);
    EXPECT_EQ(viewer->ZoomHistory().size(), 3u);
}

TEST_F(MapViewer, ZoomAllExtentsInOrderAndTheLimits)
{
    addBand();
    viewer->MapZoomAll();
    expectRect(zoom(), -2, -1, 102, 51, "zoom all with 2 % margins");

    viewer->SetZoomExtent(10, 20, 0, 5);
    expectRect(zoom(), 0, 5, 10, 20, "put in order");
    const TRectDouble kept = viewer->ZoomHistory().back();
    expectRect(kept, 10, 20, 0, 5, "the history keeps the extent as given");
    viewer->SetZoomExtent(0, 0, 1, 1);
    viewer->MapZoomPrevious();
    expectRect(zoom(), 0, 5, 10, 20, "stepping back shows the same view");

    viewer->SetZoomExtent(-2E8, -3E8, 5E8, 4E8);
    expectRect(zoom(), -1E8, -1E8, 1E8, 1E8, "held within 1E8");

    // An extent of no width cannot be shown and stays out of the history.
    const auto entries = viewer->ZoomHistory().size();
    prompts.clear();
    viewer->SetZoomExtent(5, 0, 5, 10);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Zoom window not valid: ")));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Zoom Map"));
    EXPECT_EQ(viewer->ZoomHistory().size(), entries);
}

TEST_F(MapViewer, ClicksHalveAndDoubleAndSmallDragsAreClicks)
{
    addBand();
    enum Rule { ClickIn, ClickOut, RectangleIn, SquareIn, RectangleOut };
    struct GestureCase {
        const char* what;
        int tool;
        double maxIn;
        QPoint from, to;
        Rule rule;
    };
    const GestureCase cases[] = {
        {"zoom-in click", 1, 0, {100, 50}, {100, 50}, ClickIn},
        {"zoom-out click", 2, 0, {100, 50}, {100, 50}, ClickOut},
        // 4 pixels (2 units) is under 3 % of the width: a click at the last
        // move, however far the pointer went the other way.
        {"3 % rule", 1, 0, {40, 40}, {44, 90}, ClickIn},
        {"zoom-in rectangle", 1, 0, {20, 20}, {120, 70}, RectangleIn},
        {"the other way round", 1, 0, {120, 70}, {20, 20}, RectangleIn},
        {"maximum zoom, click", 1, 80, {100, 50}, {100, 50}, SquareIn},
        {"maximum zoom, rectangle", 1, 80, {20, 20}, {120, 70}, SquareIn},
        // A quarter as wide and half as high as the view: four times the view.
        {"zoom-out rectangle", 2, 0, {50, 25}, {100, 75}, RectangleOut},
    };
    for (const GestureCase& c : cases) {
        viewer->SetZoomExtent(0, 0, 100, 50);
        viewer->setMaxZoomIn(c.maxIn);
        const auto D = viewer->Map()->Display()->ZoomExtent();
        expectRect({D->xMin(), D->yMin(), D->xMax(), D->yMax()}, 0, 0, 100, 50, "shown as given");
        // The world points of the two pixels (the picture is in the world
        // system of the view).
        const double x1 = viewer->pctMap->scaleX(c.from.x()), y1 = viewer->pctMap->scaleY(c.from.y());
        const double x2 = viewer->pctMap->scaleX(c.to.x()), y2 = viewer->pctMap->scaleY(c.to.y());
        TRectDouble e{};
        const auto around = [&](double cx, double cy, double w, double h) {
            e = {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
        };
        switch (c.rule) {
        case ClickIn: around(x2, y2, 50, 25); break;
        case ClickOut: around(x2, y2, 200, 100); break;
        case RectangleIn: e = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)}; break;
        case SquareIn:
            if (c.from == c.to)
                around(x2, y2, 80, 80);
            else
                around((x1 + x2) / 2, (y1 + y2) / 2, 80, 80);
            break;
        case RectangleOut: {
            const double f = std::max(std::fabs(100 / (x2 - x1)), std::fabs(50 / (y2 - y1)));
            EXPECT_NEAR(f, 4, 0.1) << c.what;
            // The factors are held in single precision.
            const double held = static_cast<float>(f);
            around((x1 + x2) / 2, (y1 + y2) / 2, held * 100, held * 50);
            break;
        }
        }
        if (c.tool == 1) viewer->MapZoomIn();
        if (c.tool == 2) viewer->MapZoomOut();
        EXPECT_EQ(viewer->Tool(), c.tool) << c.what;
        press(c.from);
        EXPECT_EQ(viewer->Tool(), -c.tool) << c.what;
        moveTo(c.to);
        EXPECT_TRUE(viewer->RubberBoxShown()) << c.what;
        release(c.to);
        expectRect(zoom(), e.xMin, e.yMin, e.xMax, e.yMax, c.what);
        EXPECT_EQ(viewer->Tool(), 0) << c.what;
        EXPECT_FALSE(viewer->RubberBoxShown()) << c.what;
    }
    // One-shot: a second press selects, the extent stays.
    const TRectDouble before = zoom();
    press({100, 50});
    release({100, 50});
    expectRect(zoom(), before.xMin, before.yMin, before.xMax, before.yMax, "a select click");
}

TEST_F(MapViewer, ZoomOutBeyondTheLimitShowsTheFullExtentsSize)
{
    addBand();
    viewer->MapZoomAll(); // the full extent: (0, 0) - (100, 50)
    viewer->SetZoomExtent(0, 0, 100, 50);
    viewer->setMaxZoomOut(150);
    viewer->MapZoomOut();
    const double x = viewer->pctMap->scaleX(100), y = viewer->pctMap->scaleY(50);
    press({100, 50});
    release({100, 50});
    expectRect(zoom(), x - 50, y - 25, x + 50, y + 25, "the full extent's size around the click");
}

TEST_F(MapViewer, APanMovesTheExtentOppositeToThePicture)
{
    addBand();
    viewer->SetZoomExtent(0, 0, 100, 50);
    viewer->MapMove();
    press({100, 50});
    moveTo({120, 50});
    EXPECT_EQ(viewer->pctMap->pos(), QPoint(20, 0));
    moveTo({140, 40});
    EXPECT_EQ(viewer->pctMap->pos(), QPoint(40, -10));
    release({140, 40});
    // 40 pixels right and 10 up: what lay left and lower (201 pixels show
    // 100 units across, 101 pixels 50 units up).
    const double dx = 40 * 100.0 / 201, dy = 10 * 50.0 / 101;
    expectRect(zoom(), -dx, -dy, 100 - dx, 50 - dy, "after the pan");
    EXPECT_EQ(viewer->pctMap->pos(), QPoint(0, 0));
    EXPECT_EQ(viewer->Tool(), 0);
}

TEST_F(MapViewer, LegendBoxesAreDraggedAndKeptReachable)
{
    // The boxes show the legends of a document the viewer opens.
    addBand();
    viewer->SetZoomExtent(0, 0, 100, 50);
    const auto saved = viewer->Map();
    const auto setLegend = [&](int32_t index, const QString& caption, double left, double top) {
        const auto legend = saved->Legends()->Item(index);
        legend->setVisible(true);
        legend->setCaption(caption);
        legend->setLeft(left);
        legend->setTop(top);
    };
    setLegend(2, QStringLiteral("  Grids  "), 10, 40);
    setLegend(3, QStringLiteral("Info"), 90, -60); // near the right edge, far below the bottom
    setLegend(1, QStringLiteral("Legend"), -20, 80); // left of and above the view
    const QString file = folder.filePath(QStringLiteral("legends.map"));
    ASSERT_TRUE(saved->SaveMap(file));
    ASSERT_TRUE(viewer->MapOpen(file));
    expectRect(zoom(), 0, 0, 100, 50, "the saved view");
    const auto title = viewer->Map()->Legends()->Item(2);

    PictureBox* titleBox = viewer->pctLegend[1];
    ASSERT_FALSE(titleBox->isHidden());
    EXPECT_EQ(titleBox->pos(), QPoint(20, 20));
    // The caption with one blank on each side, 1.1 times the text's height.
    gdi::SIZE text;
    gdi::GetTextExtentPoint(titleBox->hDC(), QStringLiteral(" Grids "), &text);
    EXPECT_EQ(titleBox->size(), QSize(text.cx, static_cast<int>(std::nearbyint(text.cy * 1.1))));
    // Boxes keep at least a tenth of themselves and 5 pixels inside.
    PictureBox* infoBox = viewer->pctLegend[2];
    const int h = infoBox->height(), w = infoBox->width();
    EXPECT_EQ(infoBox->y(), static_cast<int>(std::nearbyint(101 - 0.1 * h - 5)));
    EXPECT_EQ(infoBox->x(), 181 + w > 201 + 0.9 * w ? static_cast<int>(std::nearbyint(201 - 0.1 * w - 5)) : 181);
    // Never over the left or top edge: 5 pixels inside.
    EXPECT_EQ(viewer->pctLegend[0]->pos(), QPoint(5, 5));

    // Drag the title box by 80 and 30 pixels: its legend takes the new
    // place in world units.
    QTest::mousePress(titleBox, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseMove(titleBox, titleBox->mapFrom(viewer->pctMap, QPoint(103, 53)));
    EXPECT_EQ(titleBox->pos(), QPoint(100, 50));
    QTest::mouseRelease(titleBox, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_DOUBLE_EQ(title->Left(), 100 * 100.0 / 201);
    EXPECT_DOUBLE_EQ(title->Top(), 50 - 50 * 50.0 / 101);

    // A pan released over a legend box still ends the pan.
    viewer->MapMove();
    press({60, 20});
    moveTo({70, 20});
    release({113, 53});
    EXPECT_EQ(viewer->Tool(), 0);
    EXPECT_EQ(viewer->pctMap->pos(), QPoint(0, 0));
    const double dx = 10 * 100.0 / 201;
    expectRect(zoom(), -dx, 0, 100 - dx, 50, "the pan took place");
}

TEST_F(MapViewer, LayersWithoutANameAreLabelledByTheirIndex)
{
    addBand();
    madeLayers().back()->setName(QString());
    viewer->SetZoomExtent(0, 0, 100, 50);
    const QImage& image = viewer->pctMap->image();
    // The label box sits on the layer's centre in the tool-tip colour.
    int32_t px = 0, py = 0;
    viewer->WorldToPixel(50, 25, px, py);
    EXPECT_EQ(QPoint(px, py), QPoint(100, 50));
    int tipPixels = 0;
    for (int y = py - 12; y <= py + 12; ++y)
        for (int x = px - 40; x <= px + 40; ++x)
            if (image.pixelColor(x, y) == QColor(255, 255, 225)) ++tipPixels;
    EXPECT_GT(tipPixels, 100);
    // The band's own colour fills the rest.
    EXPECT_EQ(image.pixelColor(10, 10), QColor(40, 120, 200));
    // Far-away points stay within 20000 pixels.
    viewer->WorldToPixel(1E9, -1E9, px, py);
    EXPECT_EQ(QPoint(px, py), QPoint(20000, 20000));
    viewer->WorldToPixel(-1E9, 1E9, px, py);
    EXPECT_EQ(QPoint(px, py), QPoint(-20000, -20000));
}

TEST_F(MapViewer, TheMenuArmsTheToolsAndAnyOtherButtonOpensIt)
{
    addBand();
    viewer->SetZoomExtent(0, 0, 100, 50);
    press({100, 50}, Qt::RightButton);
    EXPECT_TRUE(viewer->mnuMain->isVisible());
    viewer->mnuMain->hide();
    const QStringList captions = {"&Zoom In", "Zoom &Out", "&Move Map", "Zoom &All", "-", "Zoom &Layer"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(viewer->mnuPopup[i]->text(), captions[i]);
    EXPECT_TRUE(viewer->mnuPopup[4]->isSeparator());
    const int tools[] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        viewer->mnuPopup[i]->trigger();
        EXPECT_EQ(viewer->Tool(), tools[i]);
    }
    viewer->mnuPopup[3]->trigger();
    expectRect(zoom(), -2, -1, 102, 51, "Zoom All");
    viewer->mnuPopup[5]->trigger(); // nothing to choose: nothing changes
    expectRect(zoom(), -2, -1, 102, 51, "Zoom Layer");
}

TEST_F(MapViewer, MissingLayerFilesAreReportedAndEmptyNamesPassedOver)
{
    prompts.clear();
    EXPECT_FALSE(viewer->LayerOpenByFile({layerFile("ignored"), QString(), folder.filePath(QStringLiteral("gone.mpl"))}));
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Layer File \"") + folder.filePath(QStringLiteral("gone.mpl"))
                                       + QStringLiteral("\" not found"));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Layer File not found"));
    EXPECT_EQ(viewer->Map()->Layers()->Count(), 0);
}

TEST_F(MapViewer, PropertiesDesignTimeRefusalsAndTheMapDocument)
{
    forms::PropertyBag bag;
    viewer->saveTo(bag);
    // Limits at their defaults are not stored (the control's colour took
    // the map picture's).
    for (const char* name : {"Enabled", "MaxZoomIn", "MaxZoomOut"}) EXPECT_FALSE(bag.contains(QString::fromLatin1(name)));
    viewer->setMaxZoomIn(12.5);
    viewer->setBackColor(0x00FF00);
    viewer->saveTo(bag);
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("MaxZoomIn")).toDouble(), 12.5);
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("BackColor")).toInt(), 0x00FF00);

    Mapper designed;
    forms::AmbientProperties design;
    design.UserMode = false;
    designed.startFrom(bag, design);
    EXPECT_EQ(designed.MaxZoomIn(), 12.5);
    EXPECT_EQ(designed.BackColor(), 0x00FF00);
    EXPECT_EQ(designed.Map(), nullptr); // no document at design time
    EXPECT_EQ(errorOf([&] { designed.setMaxZoomIn(3); }), 387);
    EXPECT_EQ(errorOf([&] { designed.setMaxZoomOut(3); }), 387);
    EXPECT_EQ(errorOf([&] { designed.setMapFileName(QStringLiteral("x.map")); }), 387);
    EXPECT_EQ(errorOf([&] { designed.setMap(std::make_shared<CMap>()); }), 383);
    EXPECT_EQ(designed.MaxZoomIn(), 12.5);
    // A viewer started as new at run time has no document yet: its layout
    // still places the picture, and the members that need one raise 91.
    Mapper fresh;
    fresh.startNew();
    fresh.resize(120, 80);
    fresh.MapRedraw();
    EXPECT_EQ(fresh.pctMap->size(), QSize(120, 80));
    double a = 0, b = 0, c = 0, d = 0;
    EXPECT_EQ(errorOf([&] { fresh.GetZoomExtent(a, b, c, d); }), 91);
    // Without a document the members that need one raise 91.
    EXPECT_EQ(errorOf([&] { designed.MapZoomAll(); }), 91);
    EXPECT_EQ(errorOf([&] { designed.SetZoomExtent(0, 0, 1, 1); }), 91);
    EXPECT_EQ(errorOf([&] { designed.MapZoomPrevious(); }), 91);
    EXPECT_EQ(errorOf([&] { designed.LayerOpenByFile({QString(), QStringLiteral("x.mpl")}); }), 91);
    int32_t px = 0, py = 0;
    EXPECT_EQ(errorOf([&] { designed.WorldToPixel(1, 1, px, py); }), 91);

    // A new document: file name from the viewer, the three legends.
    viewer->setMapFileName(QStringLiteral("wizard.map"));
    EXPECT_EQ(viewer->MapFileName(), QString()); // the open document's name
    const auto doc = std::make_shared<CMap>();
    doc->setFilename(QStringLiteral("other.map"));
    viewer->setMap(doc);
    EXPECT_EQ(viewer->MapFileName(), QStringLiteral("other.map"));
}

TEST_F(MapViewer, OpeningADocumentTellsWhetherItWasRead)
{
    addBand();
    const QString file = folder.filePath(QStringLiteral("viewer.MAP.TMP"));
    ASSERT_TRUE(viewer->Map()->SaveMap(file));
    EXPECT_TRUE(viewer->MapOpen(file));
    EXPECT_EQ(viewer->MapFileName(), QString()); // a temporary file keeps no name
    EXPECT_EQ(viewer->ZoomIndex(), 1);
    EXPECT_EQ(viewer->Tool(), 0);
    EXPECT_FALSE(viewer->MapOpen(folder.filePath(QStringLiteral("missing.map"))));
}

TEST_F(MapViewer, PrintingDrawsTheShownExtentIntoAnImageAndAPdf)
{
    addBand();
    viewer->SetZoomExtent(-100, -50, 200, 100);
    QImage page(300, 150, QImage::Format_RGB32);
    page.fill(Qt::white);
    int32_t dc = gdi::CreateImageDC(page);
    double left = 0, top = 0, width = 300, height = 150;
    viewer->MapPrint(dc, left, top, width, height);
    gdi::DeleteDC(dc);
    // The band fills the middle third of the width and of the height.
    EXPECT_EQ(page.pixelColor(150, 75), QColor(40, 120, 200));
    EXPECT_EQ(page.pixelColor(30, 75), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(150, 20), QColor(Qt::white));

    forms::setPrinter(forms::pdfPrinterName);
    auto printer = forms::Printer().createQPrinter();
    const QString pdf = folder.filePath(QStringLiteral("map.pdf"));
    printer->setOutputFileName(pdf);
    {
        int32_t pdc = gdi::CreatePaintDeviceDC(*printer);
        double l = 0, t = 0, w = 3000, h = 1500;
        viewer->MapPrint(pdc, l, t, w, h);
        gdi::DeleteDC(pdc);
    }
    ASSERT_TRUE(QFileInfo(pdf).size() > 0);
    if (!rastertest::haveTool(wizardtest::kWizardPdfToPpm)) GTEST_SKIP() << "pdftoppm not installed";
    const QString prefix = folder.filePath(QStringLiteral("page"));
    ASSERT_TRUE(wizardtest::runTool(wizardtest::kWizardPdfToPpm,
                                    {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("30"),
                                     QStringLiteral("-singlefile"), pdf, prefix}));
    QImage shown(prefix + QStringLiteral(".png"));
    ASSERT_FALSE(shown.isNull());
    int band = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixelColor(x, y) == QColor(40, 120, 200)) ++band;
    EXPECT_GT(band, 20);
}

} // namespace
