// Thematic sub-sections of vector layers: written only for valid data with a
// file, the data file found beside the map document or the layer or named
// by the host (asked once), one data set per layer.
#include "map/contracts/NullContracts.h"
#include "map/document/Map.h"
#include "map/mapfile/MapIO.h"
#include "map/mapfile/Thematic.h"
#include "map/objects/DataProperties.h"
#include "map/vector/VectorLayer.h"

#include "map/document/tests/TestLayers.h"
#include "map/shape/tests/ShapeTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Records how the data was opened instead of opening anything. The tests compare the list in
// opened with the binding they expect from the DataType and File keys.
class FakeThematic : public VectorThematicData, public IDataNull {
public:
    bool valid = false, visible = false;
    QString file;
    int32_t type = 0, parameter = 1, step = 1;
    QStringList opened;
    std::shared_ptr<CDataProperties> properties = std::make_shared<CDataProperties>();
    bool Valid() override { return valid; }
    void setValid(bool v) override { valid = v; }
    QString File() override { return file; }
    void setFile(const QString& v) override { file = v; }
    int32_t DataType() override { return type; }
    void setDataType(int32_t v) override { type = v; }
    bool Visible() override { return visible; }
    void setVisible(bool v) override { visible = v; }
    int32_t CurParameter() override { return parameter; }
    void setCurParameter(int32_t v) override { parameter = v; }
    int32_t CurTimeStep() override { return step; }
    void setCurTimeStep(int32_t v) override { step = v; }
    std::shared_ptr<CDataProperties> Properties() override { return properties; }
    bool OpenDataByFile(const QString& f) override { return open("file " + QFileInfo(f).fileName()); }
    bool OpenDataByID() override { return open("id"); }
    bool OpenDataByName() override { return open("name"); }
    bool OpenDataByIndex(int32_t n) override { return open(QStringLiteral("index %1").arg(n)); }
    bool OpenDataByIDValue() override { return open("idvalue"); }
    // Leaves the classification alone, so the properties hold just what the map file or the test
    // put in them.
    void ResetClassification(bool, bool, bool) override {}
    std::shared_ptr<IData> AsData() override { return self.lock(); }
    // Lets AsData hand out a shared pointer to the object itself. It is weak because a shared one
    // would keep the object alive for good; until it is set, AsData returns null.
    std::weak_ptr<FakeThematic> self;

private:
    bool open(const QString& how)
    {
        opened << how;
        // Assigns and returns true: an open succeeds here whether or not a file exists, and marks
        // the data valid as a side effect.
        return valid = true;
    }
};

class MapFileThematicLayer : public TestLayer, public ThematicDataHolder {
public:
    // The data needs its own weak pointer filled right after creation, hence a lambda as
    // initialiser.
    std::shared_ptr<FakeThematic> data = [] {
        auto d = std::make_shared<FakeThematic>();
        d->self = d;
        return d;
    }();
    std::shared_ptr<VectorThematicData> ThematicData() override { return data; }
    // This number turns up as "index 12" when the data is bound by index.
    int32_t VectorCount() override { return 12; }
};

class ThematicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ovnMap::registerMapDocumentIO();
        // Replaces the factory for vector layers with one that makes the fake layer. The
        // registration is not tied to the fixture, so TearDown has to put the normal kinds back
        // for tests that follow in the same process.
        ovnMap::registerLayerKind(mplLTVectorMPL, [](const QString& file, mplLayerType, CMap*) -> std::shared_ptr<ILayer> {
            auto layer = std::make_shared<MapFileThematicLayer>();
            layer->setFile(file);
            layer->setName(QFileInfo(file).completeBaseName());
            return layer;
        });
        QDir().mkdir(dir.filePath("lagen"));
        // The fakes do not parse the content; the files exist so that the lookup can find them.
        shapetest::writeFile(dir.filePath("lagen/wegen.mpl"), "x");
        shapetest::writeFile(dir.filePath("lagen/verkeer.his"), "x");
    }
    void TearDown() override { ovnMap::registerVectorLayerKinds(); }
    // Layers count from 1. The cast to a reference throws std::bad_cast when the layer is of some
    // other class.
    MapFileThematicLayer& layer(CMap& map, int32_t i) { return dynamic_cast<MapFileThematicLayer&>(*map.Layers()->Item(i)); }
    QTemporaryDir dir;
};

TEST_F(ThematicTest, SavedAndLoadedWithTheMap)
{
    CMap map;
    ASSERT_TRUE(map.Layers()->Add(dir.filePath("lagen/wegen.mpl")));
    ASSERT_TRUE(map.Layers()->Add(dir.filePath("lagen/wegen.mpl"))); // a second, without data
    auto& data = *layer(map, 1).data;
    // Visible is false in the saved object, so the true expected after loading cannot come from
    // there.
    data.valid = true, data.visible = false, data.type = mplDataByFile, data.parameter = 3, data.step = 7;
    data.file = dir.filePath("lagen/verkeer.his");
    data.properties->setNrOfClasses(2);
    data.properties->setColorScheme(9);
    const QString file = dir.filePath("kaart.map");
    ASSERT_TRUE(map.SaveMap(file));
    const QByteArray text = shapetest::readFile(file);
    // The path is written relative to the map document, with backslashes, and mplDataByFile
    // appears as 1.
    EXPECT_TRUE(text.contains("\r\n\r\n[Layer1:Thematic]\r\nFile=.\\lagen\\verkeer.his\r\nDataType=1\r\n")) << text.constData();
    EXPECT_FALSE(text.contains("[Layer2:Thematic]"));

    CMap back;
    ASSERT_EQ(back.LoadMap(file), -1);
    const auto& d = *layer(back, 1).data;
    EXPECT_EQ(d.opened, QStringList({"file verkeer.his"}));
    EXPECT_TRUE(d.visible); // a file found beside the map document shows
    EXPECT_EQ(d.parameter, 3);
    EXPECT_EQ(d.step, 7);
    EXPECT_EQ(d.properties->ColorScheme(), 9);
    EXPECT_EQ(back.DataSets()->Count(), 1);
    EXPECT_TRUE(back.DataThematic());
    // Ignored when the map asks so.
    CMap plain;
    // Has to be set before LoadMap, because the thematic sections are handled during the load.
    plain.setIgnoreDataThematic(true);
    ASSERT_EQ(plain.LoadMap(file), -1);
    EXPECT_TRUE(layer(plain, 1).data->opened.isEmpty());
}

TEST_F(ThematicTest, MissingFilesAndBindings)
{
    const QByteArray head = "[Map]\r\n\r\n[Layer1]\r\nPath=lagen\\wegen.mpl\r\n\r\n";
    // A missing file is asked for once; a declined answer leaves no data set.
    shapetest::writeFile(dir.filePath("a.map"), head + "[Layer1:Thematic]\r\nFile=weg.his\r\nDataType=1\r\n\r\n");
    CMap a;
    int asked = 0;
    // Leaving the answer argument untouched is how the host declines.
    a.LayerDataFileNotFound.connect([&](const QString& f, QString&, bool&) {
        ++asked;
        EXPECT_EQ(f, "weg.his");
    });
    // The load still gives -1, the same as with the data file present: a missing data file does
    // not fail the map.
    ASSERT_EQ(a.LoadMap(dir.filePath("a.map")), -1);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(layer(a, 1).data->valid);
    EXPECT_EQ(a.DataSets()->Count(), 0);
    // The host names another file.
    CMap b;
    b.LayerDataFileNotFound.connect([&](const QString&, QString& answer, bool&) { answer = dir.filePath("lagen/verkeer.his"); });
    ASSERT_EQ(b.LoadMap(dir.filePath("a.map")), -1);
    EXPECT_EQ(layer(b, 1).data->opened, QStringList({"file verkeer.his"}));
    // Bindings without a file: by index with the layer's vector count; a
    // name that is part of the layer's file binds by ID value.
    shapetest::writeFile(dir.filePath("c.map"), head + "[Layer1:Thematic]\r\nDataType=4\r\n\r\n[Layer1:Thematic]\r\nDataType=2\r\n");
    CMap c;
    ASSERT_EQ(c.LoadMap(dir.filePath("c.map")), -1);
    // Both sections carry the same header and are handled in file order on the one data object, so
    // type 4 and then type 2 each leave an entry in its list.
    EXPECT_EQ(layer(c, 1).data->opened, QStringList({"index 12", "id"}));
    EXPECT_EQ(c.DataSets()->Count(), 1); // one per layer
    shapetest::writeFile(dir.filePath("d.map"), head + "[Layer1:Thematic]\r\nFile=wegen\r\nDataType=1\r\nVisible=0\r\n");
    CMap d;
    ASSERT_EQ(d.LoadMap(dir.filePath("d.map")), -1);
    EXPECT_EQ(layer(d, 1).data->type, mplDataByIDValue);
    EXPECT_FALSE(layer(d, 1).data->visible);
}

} // namespace
