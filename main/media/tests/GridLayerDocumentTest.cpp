// The program registers the grid layer kind: a map document the program
// opens may name a grid file as a layer.
#include "main/shell/Startup.h"

#include "map/document/Map.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void writeText(const QString& file, const QByteArray& text)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST(GridLayerDocument, AMapDocumentWithAGridLayerLoadsInTheProgram)
{
    // Whatever a library registered when it loaded, the program's own
    // registration is what makes the kind.
    ovnMap::unregisterLayerKind(mplLTGrid);
    shell::registerComponents();
    EXPECT_TRUE(ovnMap::layerKindAvailable(mplLTGrid));
    QTemporaryDir dir;
    writeText(dir.filePath("depth.asc"), "ncols 2\r\nnrows 2\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\n"
                                         "NODATA_value -9999\r\n1 2\r\n3 4\r\n");
    writeText(dir.filePath("grid.map"), "[Map]\r\n[Layer1]\r\nPath=depth.asc\r\nVisible=-1\r\n");
    CMap map;
    ASSERT_EQ(map.LoadMap(dir.filePath("grid.map")), -1);
    ASSERT_EQ(map.Layers()->Count(), 1);
    EXPECT_EQ(map.Layers()->Item(1)->LayerType(), mplLTGrid);
    EXPECT_EQ(map.Layers()->Item(1)->FullExtent()->xMax(), 20);
}

} // namespace
