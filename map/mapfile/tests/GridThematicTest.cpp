// The grid layer's sub-sections of the map document file, on a stand-in
// grid layer: which are written and how their files are named, where a
// stored file is looked for, what a data set the reader registers and what
// it skips.
#include "map/contracts/NullContracts.h"
#include "map/document/Map.h"
#include "map/mapfile/MapIO.h"
#include "map/mapfile/Thematic.h"
#include "map/objects/DataProperties.h"

#include "map/document/tests/TestLayers.h"
#include "map/shape/tests/ShapeTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What both stand-in data objects keep.
template <class Base>
class GridThematicStandIn : public Base {
public:
    // The writer leaves out the sub-section of data that is not valid, so a test that saves has to
    // set this first.
    bool valid = false, visible = false, smooth = false;
    double transparency = 0;
    // Unlike the file field, which holds just the last name, this list shows how often the reader
    // gave a name and in what order.
    QStringList files; // every name given
    QString file;
    std::shared_ptr<CDataProperties> properties = std::make_shared<CDataProperties>();
    bool Valid() override { return valid; }
    QString Filename() override { return file; }
    void setFilename(const QString& v) override
    {
        files << v;
        file = v;
    }
    bool Visible() override { return visible; }
    void setVisible(bool v) override { visible = v; }
    bool Smoothing() override { return smooth; }
    void setSmoothing(bool v) override { smooth = v; }
    double Transparency() override { return transparency; }
    void setTransparency(double v) override { transparency = v; }
    std::shared_ptr<CDataProperties> Properties() override { return properties; }
};

class ValueGridStandIn : public GridThematicStandIn<GridValueThematic> {
public:
    // Null stands for a value grid without shading or isolines, so neither key group takes part in
    // these tests.
    std::shared_ptr<IDataShade2> Shade() override { return nullptr; }
    std::shared_ptr<IDataIsoline> Isoline() override { return nullptr; }
};

class DynamicDataStandIn : public GridThematicStandIn<GridDynamicThematic>, public IDataNull {
public:
    // Decides the outcome of both the header and the data load; set it before the document is
    // read, as loading happens during LoadMap.
    bool loads = true;
    int32_t parameter = 1, step = 1;
    // Counts calls of LoadData, the refused ones included.
    int loaded = 0;
    // Weak, because a shared pointer to itself would keep the object alive for ever. The layer
    // below fills it in right after making the object; until then AsData gives null.
    std::weak_ptr<DynamicDataStandIn> self;
    int32_t CurParameter() override { return parameter; }
    void setCurParameter(int32_t v) override { parameter = v; }
    int32_t CurTimeStep() override { return step; }
    void setCurTimeStep(int32_t v) override { step = v; }
    bool LoadHeader() override { return loads; }
    bool LoadData() override
    {
        ++loaded;
        // An assignment, not a comparison: the data becomes valid exactly when the load succeeds,
        // and that result is returned.
        return valid = loads;
    }
    std::shared_ptr<IData> AsData() override { return self.lock(); }
};

class GridStandInLayer : public TestLayer, public GridThematicHolder {
public:
    std::shared_ptr<ValueGridStandIn> value = std::make_shared<ValueGridStandIn>();
    // The object is made in a lambda so that its pointer to itself is set before anything can ask
    // for AsData.
    std::shared_ptr<DynamicDataStandIn> dynamic = [] {
        auto d = std::make_shared<DynamicDataStandIn>();
        d->self = d;
        return d;
    }();
    std::shared_ptr<GridValueThematic> ValueThematic() override { return value; }
    std::shared_ptr<GridDynamicThematic> DynamicThematic() override { return dynamic; }

protected:
    int32_t ILayer_LayerType() override { return mplLTGrid; }
};

class GridThematicSections : public ::testing::Test {
protected:
    void SetUp() override
    {
        ovnMap::registerMapDocumentIO();
        ovnMap::registerLayerKind(mplLTGrid, [](const QString& file, mplLayerType, CMap*) -> std::shared_ptr<ILayer> {
            auto layer = std::make_shared<GridStandInLayer>();
            layer->setFile(file);
            return layer;
        });
        QDir().mkdir(dir.filePath("grids"));
        for (const char* name : {"grids/depth.asc", "grids/level.asc", "grids/run_h.inc", "level.asc"})
            shapetest::writeFile(dir.filePath(name), "x");
    }
    void TearDown() override { ovnMap::unregisterLayerKind(mplLTGrid); }
    // Layer numbers start at 1. The reference lives no longer than the map, so it has to be
    // fetched again after another document is loaded; a layer of another class makes the cast
    // throw.
    GridStandInLayer& grid(CMap& map, int32_t i) { return dynamic_cast<GridStandInLayer&>(*map.Layers()->Item(i)); }
    // Loads a document made of the layer section of depth.asc and the text
    // after it.
    std::shared_ptr<CMap> loaded(const QByteArray& sections)
    {
        // Each call overwrites the same document, one folder above the layer file, which keeps
        // "beside the document" and "beside the layer" apart.
        shapetest::writeFile(dir.filePath("m.map"), "[Map]\r\n\r\n[Layer1]\r\nPath=grids\\depth.asc\r\n\r\n" + sections);
        auto map = std::make_shared<CMap>();
        EXPECT_EQ(map->LoadMap(dir.filePath("m.map")), -1);
        return map;
    }
    QTemporaryDir dir;
};

TEST_F(GridThematicSections, OnlyValidDataIsWrittenTheValueGridFirst)
{
    // Each kind of data is left out once while the other is written, so neither section depends on
    // the other.
    for (const auto& [value, dynamic] : std::vector<std::pair<bool, bool>>{{true, true}, {false, true}, {true, false}}) {
        CMap map;
        ASSERT_TRUE(map.Layers()->Add(dir.filePath("grids/depth.asc")));
        auto& g = grid(map, 1);
        g.value->valid = value;
        // A leading space and other letter case must still count as the layer's own file, so the
        // section expected below has no "File=" line.
        g.value->file = QStringLiteral(" ") + dir.filePath("GRIDS/DEPTH.ASC"); // the layer's own, spelled otherwise
        // Transparency is written as a whole number, with halves going to the even neighbour: 41.5
        // becomes 42 here, and the 40.5 of the dynamic data becomes 40.
        g.value->transparency = 41.5;
        g.dynamic->valid = dynamic;
        g.dynamic->file = dir.filePath("grids/run_h.inc");
        g.dynamic->transparency = 40.5;
        g.dynamic->step = 7;
        ASSERT_TRUE(map.SaveMap(dir.filePath("out.map")));
        const QByteArray text = shapetest::readFile(dir.filePath("out.map"));
        SCOPED_TRACE(text.constData());
        EXPECT_EQ(text.contains("\r\n[Layer1:Thematic:ZData]\r\nDataType=ZDATA\r\nVisible=0\r\nSmooth=0\r\n"
                                "Transparency=42\r\n"),
                  value);
        // The name is relative to the folder of the layer file, so it is plain run_h.inc although
        // the document stands one folder higher.
        EXPECT_EQ(text.contains("\r\n[Layer1:Thematic:DynamicData]\r\nFile=\"run_h.inc\"\r\nDataType=DynamicData\r\n"
                                "Visible=0\r\nSmooth=0\r\nTransparency=40\r\nCurParameter=1\r\nCurrentStep=7\r\n"),
                  dynamic);
        if (value && dynamic) {
            EXPECT_LT(text.indexOf(":ZData]"), text.indexOf(":DynamicData]"));
        }
    }
}

TEST_F(GridThematicSections, AValueGridFileIsLookedForBesideTheDocumentFirst)
{
    // level.asc stands beside the document and beside the layer file.
    auto map = loaded("[Layer1:Thematic:ZData]\r\nFile=\"level.asc\"\r\nDataType=ZData\r\nVisible=-1\r\n"
                      "Transparency=12.5\r\n");
    auto& g = grid(*map, 1);
    // One entry means the name was set once, with the full path of the copy beside the document;
    // the one in grids was not used.
    EXPECT_EQ(g.value->files, QStringList({dir.filePath("level.asc")}));
    EXPECT_TRUE(g.value->visible);
    EXPECT_EQ(g.value->transparency, 12.5);
    EXPECT_EQ(map->DataSets()->Count(), 0); // a value grid is no data set

    // Not found anywhere: the name stays, the keys still apply. Without
    // "File=" the layer's own file.
    map = loaded("[Layer1:Thematic:ZData]\r\nFile=\"gone.asc\"\r\nDataType=ZDATA\r\nSmooth=-1\r\n\r\n"
                 "[Layer1:Thematic:ZData]\r\nDataType=ZDATA\r\n");
    // The first section adds no entry, because its file is not found; the single entry comes from
    // the second section, which names no file.
    EXPECT_EQ(grid(*map, 1).value->files, QStringList({dir.filePath("grids/depth.asc")}));
    // Smoothing comes from the first section, and the second, which lacks the key, does not reset
    // it.
    EXPECT_TRUE(grid(*map, 1).value->smooth);
}

TEST_F(GridThematicSections, DynamicDataIsLookedForBesideTheLayerAndRegisteredOnce)
{
    // The same section is read twice to show that loading repeats while the data set is registered
    // once.
    const QByteArray section = "[Layer1:Thematic:DynamicData]\r\nFile=\"run_h.inc\"\r\nDataType=DYNAMICDATA\r\n"
                               "Visible=-1\r\nCurParameter=2\r\nCurrentStep=3\r\n\r\n";
    auto map = loaded(section + section);
    auto& g = grid(*map, 1);
    EXPECT_EQ(g.dynamic->file, dir.filePath("grids/run_h.inc"));
    // Both sections load the data, yet the count of data sets below stays at one, since they name
    // the same file.
    EXPECT_EQ(g.dynamic->loaded, 2);
    EXPECT_TRUE(g.dynamic->visible);
    EXPECT_EQ(g.dynamic->parameter, 2);
    EXPECT_EQ(g.dynamic->step, 3);
    ASSERT_EQ(map->DataSets()->Count(), 1);
    EXPECT_EQ(map->DataSets()->Item(1)->LayerFile(), dir.filePath("grids/run_h.inc"));

    // level.asc beside the document only: the dynamic data does not look
    // there, so nothing loads and nothing is registered.
    map = loaded("[Layer1:Thematic:DynamicData]\r\nFile=\"level_x.asc\"\r\nDataType=DynamicData\r\n");
    // A file that is not found is never offered for loading, so even the call counter stays at
    // zero.
    EXPECT_EQ(grid(*map, 1).dynamic->loaded, 0);
    EXPECT_EQ(map->DataSets()->Count(), 0);

    // Data that does not load: its keys are not read.
    shapetest::writeFile(dir.filePath("grids/run_x.inc"), "x");
    shapetest::writeFile(dir.filePath("m2.map"),
                         "[Map]\r\n\r\n[Layer1]\r\nPath=grids\\depth.asc\r\n\r\n[Layer1:Thematic:DynamicData]\r\n"
                         "File=\"run_x.inc\"\r\nDataType=DynamicData\r\nCurrentStep=9\r\n");
    // Loading takes place inside LoadMap, before the test can reach the layer, so the refusal has
    // to be set in the factory. This registration stays in force for the rest of the test.
    ovnMap::registerLayerKind(mplLTGrid, [](const QString& file, mplLayerType, CMap*) -> std::shared_ptr<ILayer> {
        auto layer = std::make_shared<GridStandInLayer>();
        layer->setFile(file);
        layer->dynamic->loads = false;
        return layer;
    });
    CMap refused;
    ASSERT_EQ(refused.LoadMap(dir.filePath("m2.map")), -1);
    // The step keeps its starting value 1 instead of the stored 9.
    EXPECT_EQ(grid(refused, 1).dynamic->step, 1);
    EXPECT_EQ(refused.DataSets()->Count(), 0);

    // Another data type, or a layer position beyond the layers: skipped.
    map = loaded("[Layer1:Thematic:Other]\r\nDataType=Other\r\nFile=\"level.asc\"\r\n\r\n"
                 "[Layer5:Thematic:DynamicData]\r\nDataType=DynamicData\r\n");
    // Empty lists prove that neither data object was given a name: the unknown type fits neither,
    // and the document has one layer, so layer 5 does not exist.
    EXPECT_TRUE(grid(*map, 1).value->files.isEmpty());
    EXPECT_TRUE(grid(*map, 1).dynamic->files.isEmpty());
}

} // namespace
