// The demo clickable map of the program: it loads with its four layers,
// covers the view the map window opens on with rivers, floodplains and
// water, draws the measures, its overview holds that view, and a click in a measure's polygon
// gives its project codes (from the own vector file the map uses, and from
// the shape file of the same polygons beside it).
#include "cmake/testmain/TestPictures.h"
#include "gdi/Gdi.h"
#include "map/document/Map.h"
#include "map/image/ImageLayer.h"
#include "map/mapfile/MapIO.h"
#include "map/shape/Shape.h"

#include <QFileInfo>
#include <QImage>

#include <array>
#include <gtest/gtest.h>

namespace {

// The picture of the map over an extent, 580 by 400 pixels, and how many
// pixels of each colour it holds.
struct DemoPicture {
    QImage image;
    int64_t count(QRgb colour) const { return testsupport::pixelsOf(image, colour); }
};

DemoPicture drawDemo(CMap& map, double xMin, double yMin, double xMax, double yMax, const char* name)
{
    DemoPicture p{QImage(580, 400, QImage::Format_RGB32)};
    p.image.fill(Qt::white);
    const int32_t dc = gdi::CreateImageDC(p.image);
    map.Display()->setAspect(1);
    map.Display()->SetDisplay(xMin, yMin, xMax, yMax, 0, 0, 580, 400);
    map.Display()->sethDC(dc);
    EXPECT_TRUE(map.DrawMap());
    gdi::DeleteDC(dc);
    testsupport::keepPicture(p.image, QString::fromLatin1(name));
    return p;
}

// The view the program's map window opens on, and the measures' area.
constexpr double kDemoOpeningView[4] = {85000, 408000, 240000, 514000};
constexpr double kDemoMeasuresArea[4] = {182000, 427000, 211000, 447000};

TEST(DemoMap, LoadsAndDrawsTheMeasures)
{
    ovnMap::registerShapeLayerKind();
    ovnMap::registerImageLayerKind();
    ovnMap::registerMapDocumentIO();
    const QString file = QStringLiteral(VK_DEMO_MAP_DIR "/Vivorived.map");
    CMap map;
    ASSERT_EQ(map.LoadMap(file), -1);
    ASSERT_EQ(map.Layers()->Count(), 4);
    EXPECT_EQ(map.Caption(), "Vivorived");
    EXPECT_EQ(map.Layers()->Item(1)->LayerType(), mplLTImage);
    // The background, placed by its world file, reaches beyond the opening
    // view on every side.
    const auto ground = map.Layers()->Item(1)->FullExtent();
    EXPECT_EQ(ground->xMin(), 60000);
    EXPECT_EQ(ground->yMax(), 537000);
    EXPECT_LT(ground->xMin(), kDemoOpeningView[0]);
    EXPECT_LT(ground->yMin(), kDemoOpeningView[1]);
    EXPECT_GT(ground->xMax(), kDemoOpeningView[2]);
    EXPECT_GT(ground->yMax(), kDemoOpeningView[3]);
    // The clickable map finds its project layer by the file name "projects.".
    const auto projects = map.Layers()->Item(2);
    EXPECT_EQ(projects->Name(), "Maatregelen");
    EXPECT_EQ(projects->LayerType(), mplLTVectorMPL);
    EXPECT_TRUE(QFileInfo(projects->File()).fileName().toLower().startsWith("projects."));
    EXPECT_TRUE(projects->Selectable());
    // The document's zoom extent is the view the map window opens on.
    const auto zoom = map.ZoomExtent();
    EXPECT_EQ((std::array{zoom->xMin(), zoom->yMin(), zoom->xMax(), zoom->yMax()}),
              (std::array{kDemoOpeningView[0], kDemoOpeningView[1], kDemoOpeningView[2], kDemoOpeningView[3]}));

    // The opening view: rivers, floodplains, sea and lakes all over it.
    const DemoPicture whole = drawDemo(map, kDemoOpeningView[0], kDemoOpeningView[1], kDemoOpeningView[2], kDemoOpeningView[3], "demo-map-opening-view");
    EXPECT_GT(whole.count(0x0080C0), 2000); // the river axes
    EXPECT_GT(whole.count(0xD6E8C4), 3000); // floodplains on the background
    EXPECT_GT(whole.count(0xAACDEB), 10000); // sea, lakes and wide water
    int riverColumns = 0;
    for (int x = 0; x < whole.image.width(); ++x) {
        bool river = false;
        for (int y = 0; y < whole.image.height() && !river; ++y) river = (whole.image.pixel(x, y) & 0xFFFFFF) == 0x0080C0;
        riverColumns += river;
    }
    EXPECT_GT(riverColumns, 560) << "rivers from edge to edge";

    // The measures around the Pannerdensche Kop, some 20 to 60 pixels across.
    const DemoPicture measures =
        drawDemo(map, kDemoMeasuresArea[0], kDemoMeasuresArea[1], kDemoMeasuresArea[2], kDemoMeasuresArea[3], "demo-map-measures-area");
    EXPECT_GT(measures.count(0x90EE90), 1000);
    EXPECT_GT(measures.count(0x0080C0), 300);
    EXPECT_GT(measures.count(0xD6E8C4), 5000);

    // A click in the Millingen polygon names its two projects.
    int32_t layerIndex = 0;
    const auto hit = map.SelectByPoint(196000, 430400, false, 0, layerIndex, true, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(layerIndex, 2);
    EXPECT_EQ(hit->VectorID(), "5");
    EXPECT_EQ(hit->VectorName(), "WL_NG_01#WL_NG_02");
    QString id, name;
    int32_t type = 0;
    TRectDouble box;
    const QString shape = QFileInfo(projects->File()).dir().filePath("Projects.shp");
    EXPECT_EQ(FindShapeAtPoint(shape, 196000, 430400, 10, id, name, type, box), 5);
    EXPECT_EQ(name.trimmed(), "WL_NG_01#WL_NG_02");
}

// The overview map beside it shows the whole background, so the box that
// marks the main map's view lies inside it when the window opens.
TEST(DemoMap, OverviewShowsTheOpeningViewInsideIt)
{
    ovnMap::registerShapeLayerKind();
    ovnMap::registerImageLayerKind();
    ovnMap::registerMapDocumentIO();
    CMap overview;
    ASSERT_EQ(overview.LoadMap(QStringLiteral(VK_DEMO_MAP_DIR "/Vivorived.overview")), -1);
    ASSERT_EQ(overview.Layers()->Count(), 2);
    const auto full = overview.FullExtent();
    ASSERT_TRUE(full);
    const double margin = 5000;
    EXPECT_LT(full->xMin(), kDemoOpeningView[0] - margin);
    EXPECT_LT(full->yMin(), kDemoOpeningView[1] - margin);
    EXPECT_GT(full->xMax(), kDemoOpeningView[2] + margin);
    EXPECT_GT(full->yMax(), kDemoOpeningView[3] + margin);
    const auto zoom = overview.ZoomExtent();
    EXPECT_EQ((std::array{zoom->xMin(), zoom->yMin(), zoom->xMax(), zoom->yMax()}),
              (std::array{full->xMin(), full->yMin(), full->xMax(), full->yMax()}));
}

} // namespace
