// The demo clickable map of the program: it loads with its four layers,
// draws the measures and the rivers, and a click in a measure's polygon
// gives its project codes (from the own vector file the map uses, and from
// the shape file of the same polygons beside it).
#include "gdi/Gdi.h"
#include "map/document/Map.h"
#include "map/image/ImageLayer.h"
#include "map/mapfile/MapIO.h"
#include "map/shape/Shape.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(map.Layers()->Item(1)->FullExtent()->xMin(), 182000); // placed by its world file
    EXPECT_EQ(map.Layers()->Item(1)->FullExtent()->yMax(), 447000);
    // The clickable map finds its project layer by the file name "projects.".
    const auto projects = map.Layers()->Item(2);
    EXPECT_EQ(projects->Name(), "Maatregelen");
    EXPECT_EQ(projects->LayerType(), mplLTVectorMPL);
    EXPECT_TRUE(QFileInfo(projects->File()).fileName().toLower().startsWith("projects."));
    EXPECT_TRUE(projects->Selectable());
    EXPECT_EQ(map.ZoomExtent()->xMin(), 182000);

    QImage image(580, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int32_t dc = gdi::CreateImageDC(image);
    map.Display()->setAspect(1);
    map.Display()->SetDisplay(map.ZoomExtent()->xMin(), map.ZoomExtent()->yMin(), map.ZoomExtent()->xMax(),
                              map.ZoomExtent()->yMax(), 0, 0, 580, 400);
    map.Display()->sethDC(dc);
    EXPECT_TRUE(map.DrawMap());
    gdi::DeleteDC(dc);
    image.save(QDir::temp().filePath("ovnMap_demo.png"));
    int measure = 0, river = 0, floodplain = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            measure += p == 0x90EE90;
            river += p == 0x0080C0;
            floodplain += p == 0xD6E8C4;
        }
    EXPECT_GT(measure, 1000); // seven polygons of some 20 to 60 pixels across
    EXPECT_GT(river, 300);
    EXPECT_GT(floodplain, 5000); // the background picture

    // A click in the Millingen polygon names its two projects.
    int32_t layerIndex = 0;
    const auto hit = map.SelectByPoint(195500, 429500, false, 0, layerIndex, true, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(layerIndex, 2);
    EXPECT_EQ(hit->VectorID(), "5");
    EXPECT_EQ(hit->VectorName(), "WL_NG_01#WL_NG_02");
    QString id, name;
    int32_t type = 0;
    TRectDouble box;
    const QString shape = QFileInfo(projects->File()).dir().filePath("Projects.shp");
    EXPECT_EQ(FindShapeAtPoint(shape, 195500, 429500, 10, id, name, type, box), 5);
    EXPECT_EQ(name.trimmed(), "WL_NG_01#WL_NG_02");
}

} // namespace
