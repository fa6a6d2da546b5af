// Data loaded onto layers: finding the layer of a data file (by name, from a
// TDL header, by the host's answer), overwrite questions, data sets, values
// from a host and the grid cell under a point. The layers are test layers
// with fake data objects.
#include "map/contracts/NullContracts.h"
#include "map/document/Map.h"
#include "map/mapfile/LoadData.h"
#include "map/objects/DataProperties.h"
#include "map/objects/DataValue.h"
#include "map/vector/VectorLayer.h"

#include "map/document/tests/TestLayers.h"
#include "map/shape/tests/ShapeTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LoadFakeData : public IDataNull {};

class LoadDataLayer : public TestLayer, public DataLoadingLayer, public CellInfoLayer {
public:
    mplLayerType kind = mplLTVectorMPL;
    QStringList loadedFiles;
    bool valid = false;
    std::shared_ptr<LoadFakeData> data = std::make_shared<LoadFakeData>();
    std::shared_ptr<CDataProperties> properties = std::make_shared<CDataProperties>();
    bool HasValidData() override { return valid; }
    bool LoadDataFile(const QString& f) override
    {
        loadedFiles << QFileInfo(f).fileName();
        return valid = true;
    }
    bool LoadDataValues(const ThematicValues& v, bool) override { return valid = !v.VectorIDs.empty(); }
    std::shared_ptr<IData> ValidData() override { return valid ? data : nullptr; }
    QString DataDescription() override { return "Waterstand"; }
    std::shared_ptr<CDataProperties> DataProperties() override { return properties; }
    bool FindCellExt(double x, double y, int32_t& col, int32_t& row, int32_t& tile) override
    {
        col = int32_t(x) + 1, row = int32_t(10 - y) + 1, tile = 1;
        return true;
    }
    int32_t GridCols() override { return 10; }
    bool CellValue(int32_t col, int32_t, int32_t, double& v) override
    {
        v = col + 1.0 / 3;
        return true;
    }

protected:
    int32_t ILayer_LayerType() override { return kind; }
};

class LoadDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (auto kind : {mplLTVectorMPL, mplLTGrid})
            ovnMap::registerLayerKind(kind, [kind](const QString& file, mplLayerType, CMap*) -> std::shared_ptr<ILayer> {
                auto layer = std::make_shared<LoadDataLayer>();
                layer->kind = kind;
                layer->setFile(file);
                layer->setName(QFileInfo(file).completeBaseName());
                layer->extent = {0, 0, 10, 10};
                layer->FullExtent()->setxMax(10);
                layer->FullExtent()->setyMax(10);
                return layer;
            });
    }
    void TearDown() override
    {
        ovnMap::unregisterLayerKind(mplLTGrid);
        ovnMap::registerVectorLayerKinds();
    }
    QString file(const QString& name, const QByteArray& bytes = "x")
    {
        const QString p = dir.filePath(name);
        shapetest::writeFile(p, bytes);
        return p;
    }
    LoadDataLayer& layer(CMap& map, int32_t i) { return dynamic_cast<LoadDataLayer&>(*map.Layers()->Item(i)); }
    QTemporaryDir dir;
};

TEST_F(LoadDataTest, FindsTheLayerOfADataFile)
{
    CMap map;
    map.Layers()->Add(file("Roads.mpl"));
    map.Layers()->Add(file("RIVERS.mpl"));
    // A TDL file names its layer in bytes 9 to 16.
    const QString tdl = file("A.TDL", QByteArray("12345678rivers  rest"));
    QString layerFile;
    EXPECT_EQ(LoadData(map, tdl, layerFile), 2);
    EXPECT_EQ(layer(map, 2).loadedFiles, QStringList({"A.TDL"}));
    EXPECT_EQ(map.DataSets()->Count(), 1);
    EXPECT_TRUE(map.DataThematic());
    EXPECT_EQ(map.Legends()->Item(1)->Caption(), "Waterstand");
    // Loading again asks before it replaces; a cancel keeps the data.
    int asked = 0;
    map.OverWriteData.connect([&](int32_t i, bool& cancel) {
        ++asked;
        EXPECT_EQ(i, 2);
        cancel = true;
    });
    layerFile.clear();
    EXPECT_EQ(LoadData(map, tdl, layerFile), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(layer(map, 2).loadedFiles.size(), 1);
    // A missing data file: 0, nothing asked.
    map.setDataThematic(false);
    EXPECT_EQ(LoadData(map, dir.filePath("none.his"), layerFile), 0);
    EXPECT_FALSE(map.DataThematic());
}

TEST_F(LoadDataTest, AddsTheLayerOrAsksTheHost)
{
    CMap map;
    file("roads.mpl");
    QString layerFile;
    // Not in the map but beside the data file: added, then loaded.
    EXPECT_EQ(LoadData(map, file("roads.his"), layerFile), 1);
    EXPECT_EQ(map.Layers()->Count(), 1);
    // Two layers of one name: the host is asked, with the later one offered.
    QDir().mkdir(dir.filePath("b"));
    map.Layers()->Add(file("b/roads.mpl"));
    int offered = 0, asks = 0;
    map.LoadDataOnFile.connect([&](const QString&, int32_t& index, QString&, bool& cancel) {
        ++asks;
        offered = index;
        if (asks > 1) cancel = true;
    });
    layerFile.clear();
    EXPECT_EQ(LoadData(map, file("b/roads.his"), layerFile), 2);
    EXPECT_EQ(offered, 2);
    // An answer that leads nowhere is asked again until the host cancels.
    layerFile.clear();
    EXPECT_EQ(LoadData(map, file("other.his"), layerFile), 0);
    EXPECT_EQ(asks, 2);
}

TEST_F(LoadDataTest, ValuesFromTheHost)
{
    CMap map;
    map.Layers()->Add(file("oldrivers.mpl"));
    map.Layers()->Add(file("rivers.mpl"));
    ThematicValues v{{"1", "2"}, {5, 7}, {0, 10}, {"laag"}, {255}};
    QString layerFile = "rivers"; // no such file: "rivers.mpl" is searched in the layer files
    EXPECT_EQ(LoadDataByValue(map, layerFile, v), 1); // "oldrivers.mpl" contains it and comes first
    QVariant which = QStringLiteral("  rivers ");
    EXPECT_TRUE(LoadDataByValueExt(map, which, v, QStringLiteral("-999")));
    EXPECT_EQ(which.toString(), "RIVERS");
    EXPECT_EQ(layer(map, 2).properties->NoDataValue()->Min(), -999);
    EXPECT_TRUE(layer(map, 2).properties->NoDataValue()->Enabled());
    which = 2;
    EXPECT_TRUE(LoadDataByValueExt(map, which, v, QVariantList{0, 1.5, 2.5}));
    EXPECT_EQ(layer(map, 2).properties->MissingValue()->Max(), 2.5);
    for (const QVariant& bad : {QVariant(0), QVariant(3)}) {
        which = bad;
        EXPECT_FALSE(LoadDataByValueExt(map, which, v, {}));
        EXPECT_FALSE(map.DataThematic());
    }
}

TEST_F(LoadDataTest, CellUnderAPoint)
{
    CMap map;
    int32_t layerIndex = 0, tile = 0, vector = 0, col = 0, row = 0;
    double value = 0;
    EXPECT_FALSE(GetCellInfo(map, 1, 1, layerIndex, tile, vector, col, row, value));
    EXPECT_EQ(layerIndex, -999);
    EXPECT_EQ(value, -9999);
    map.Layers()->Add(file("a.bil"));
    map.Layers()->Add(file("b.bil"));
    map.Rebox();
    map.Display()->SetDisplay(0, 0, 10, 10, 0, 0, 100, 100);
    map.Device().ZoomExtent = {0, 0, 10, 10};
    ASSERT_TRUE(GetCellInfo(map, 3.5, 7.5, layerIndex, tile, vector, col, row, value));
    EXPECT_EQ(layerIndex, 2); // the upper one answers
    EXPECT_EQ(col, 4);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(vector, 24);
    EXPECT_DOUBLE_EQ(value, 4.33333333333333);
}

} // namespace
