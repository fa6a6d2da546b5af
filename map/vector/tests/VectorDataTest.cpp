// Thematic data of vector layers: the bindings by ID, name, numeric ID,
// position and by value with their classes, labels and colours; thematic
// drawing (a second drawing draws nothing); the legend of a thematic layer.
#include "map/classify/VariantArrays.h"
#include "map/document/Display.h"
#include "map/document/Map.h"
#include "map/mapfile/LoadData.h"
#include "map/vector/VectorData.h"
#include "map/vector/VectorFile.h"
#include "map/vector/VectorLayer.h"
#include "vb/Error.h"

#include "map/document/tests/Canvas.h"
#include "map/vector/tests/ThematicFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace thematic_fixtures;

std::vector<QString> labels(const CDataProperties& p)
{
    std::vector<QString> out;
    for (int i = 1; i <= p.NrOfClasses(); ++i) out.push_back(p.Label(i));
    return out;
}

TEST(VectorData, BindingByKeys)
{
    QTemporaryDir dir;
    // IDs 10, 9, 100, 9: three classes in numeric order.
    auto layer = load(writePoints(dir.filePath("n.mpl"), {"10", "9", "100", "9"}));
    auto data = layer->Data();
    ASSERT_TRUE(data->OpenDataByID());
    EXPECT_EQ(data->DataType(), mplDataByID);
    EXPECT_TRUE(data->Visible());
    EXPECT_EQ(labels(*data->Properties()), (std::vector<QString>{"9", "10", "100"}));
    EXPECT_EQ(mapped(*data), (std::vector<int32_t>{2, 1, 3, 1}));
    EXPECT_EQ(data->Properties()->Parameter(), "ID");
    EXPECT_EQ(data->MaxIndex(), 3);
    EXPECT_EQ(data->parameters(1), "ID");

    // Names that differ in case are one class; no name is "no name".
    auto hits = load(fixture("hits4.mpl"));
    ASSERT_TRUE(hits->Data()->OpenDataByName());
    EXPECT_EQ(labels(*hits->Data()->Properties()),
              (std::vector<QString>{"boog", "eerste", "lijn", "punt", "ring", "tweede"}));
    EXPECT_EQ(mapped(*hits->Data()), (std::vector<int32_t>{2, 6, 5, 4, 3, 1}));
    EXPECT_EQ(hits->Data()->Properties()->Parameter(), "Name");

    // Numeric IDs 1, 3, 7 by value: two classes between them.
    auto values = load(writePoints(dir.filePath("v.mpl"), {"1", "3", "7"}));
    ASSERT_TRUE(values->Data()->OpenDataByIDValue());
    EXPECT_EQ(values->Data()->DataType(), mplDataByIDValue);
    EXPECT_EQ(labels(*values->Data()->Properties()), (std::vector<QString>{"1 - 3", "3 - 7"}));
    EXPECT_DOUBLE_EQ(values->Data()->Properties()->Limit(0), 1);
    EXPECT_DOUBLE_EQ(values->Data()->Properties()->Limit(2), 7);
    auto same = load(writePoints(dir.filePath("s.mpl"), {"5", "5"}));
    ASSERT_TRUE(same->Data()->OpenDataByIDValue());
    EXPECT_EQ(labels(*same->Data()->Properties()), std::vector<QString>{"5"});
    EXPECT_DOUBLE_EQ(same->Data()->Properties()->Limit(0), 4);

    // By position: nothing for 0.
    ASSERT_FALSE(hits->Data()->OpenDataByIndex(0));
    EXPECT_EQ(hits->Data()->DataType(), mplDataByIndex);
    EXPECT_FALSE(hits->Data()->Visible());
    ASSERT_TRUE(hits->Data()->OpenDataByIndex(6));
    EXPECT_DOUBLE_EQ(hits->Data()->MaxValue(), 6);
    EXPECT_EQ(hits->Data()->parameters(1), "Index");

    // A data file that does not exist.
    try {
        hits->Data()->OpenDataByFile(dir.filePath("missing.his"));
        ADD_FAILURE();
    } catch (const vb::Error& e) {
        EXPECT_EQ(uint32_t(e.number()), 0x80040201u);
        EXPECT_TRUE(e.description().endsWith("::File not found: " + dir.filePath("missing.his")));
    }
    EXPECT_FALSE(hits->Data()->Valid());
}

TEST(VectorData, BindingByValueAndThematicDrawing)
{
    auto map = std::make_shared<CMap>();
    ovnMap::registerVectorLayerKinds();
    auto layer = std::dynamic_pointer_cast<CVectorLayer>(map->Layers()->Add(fixture("hits4.mpl")));
    ASSERT_TRUE(layer);
    auto data = layer->Data();
    // Not an array: nothing bound.
    QVariant limits, labelsOut;
    EXPECT_FALSE(data->OpenDataByValue(QVariant("A"), QVariant(1.0), limits, labelsOut, QVariant()));
    EXPECT_FALSE(data->Visible());

    vb::Array<QString> ids(1, 3);
    ids(1) = "A";
    ids(2) = " r ";
    ids(3) = "a"; // the first of equal IDs wins
    vb::Array<double> values(1, 3);
    values(1) = 1;
    values(2) = 8;
    values(3) = 9;
    vb::Array<double> userLimits(0, 2);
    userLimits(0) = 0.5;
    userLimits(1) = 5;
    userLimits(2) = 10;
    vb::Array<int32_t> colors(1, 2);
    colors(1) = 0x0000FF;
    colors(2) = 0xFF0000;
    limits = ovnclsfy::toVariant(userLimits);
    ASSERT_TRUE(data->OpenDataByValue(ovnclsfy::toVariant(ids), ovnclsfy::toVariant(values), limits, labelsOut,
                                      ovnclsfy::toVariant(colors)));
    EXPECT_EQ(data->DataType(), mplDataByValue);
    EXPECT_EQ(data->Properties()->NrOfClasses(), 2);
    EXPECT_DOUBLE_EQ(data->Properties()->MinValue(), 0); // 0.5 rounded half to even
    EXPECT_DOUBLE_EQ(data->Properties()->MaxValue(), 10);
    EXPECT_EQ(mapped(*data), (std::vector<int32_t>{1, 0, 2, 0, 0, 0}));
    EXPECT_TRUE(limits.isValid());

    Canvas c(200, 200);
    map->Display()->sethDC(c.dc);
    map->Display()->SetDisplay(0, 0, 200, 200, 0, 0, 200, 200);
    map->setDataThematic(true);
    ASSERT_TRUE(map->DrawMap());
    // Square A (10..60) in class 1, the ring (120..190 x 10..80) in class 2,
    // square B without a value in the layer's own fill.
    auto at = [&](int x, int y) { return gdi::fromQColor(QColor::fromRgb(c.image.pixel(x, y))); };
    EXPECT_EQ(at(20, 180), 0x0000FF);
    EXPECT_EQ(at(125, 180), 0xFF0000);
    EXPECT_EQ(at(80, 120), layer->Fill()->Color());

    // Drawn again without a change of class: nothing is drawn.
    Canvas blank(200, 200);
    TLayerStyle style;
    GetLayerStyles(std::dynamic_pointer_cast<com::Object>(layer), style);
    TDevice device = map->Device();
    device.hDC = blank.dc;
    DrawMPLThematic(device, *layer, style, 1, false);
    EXPECT_EQ(blank.inked(20, 180), false);
    // After the cache is cleared everything is drawn again.
    data->ClearDataClassified();
    DrawMPLThematic(device, *layer, style, 1, false);
    EXPECT_TRUE(blank.inked(20, 180));

    // The legend shows the two classes under the title.
    int32_t w = 0, h = 0;
    EXPECT_EQ(layer->GetLegendExtent(c.dc, w, h, 0), 3);
}

} // namespace

namespace {

TEST(VectorData, TheLayersDataSetAndStyleContracts)
{
    auto map = std::make_shared<CMap>();
    ovnMap::registerVectorLayerKinds();
    auto layer = std::dynamic_pointer_cast<CVectorLayer>(map->Layers()->Add(fixture("hits4.mpl")));
    ASSERT_TRUE(layer);
    IDataSet& set = *layer;
    EXPECT_TRUE(set.Enabled());
    EXPECT_EQ(set.Name(), "Vector Data");
    EXPECT_TRUE(set.Smooth());
    EXPECT_EQ(set.DataType(), 0);
    // The flags by data type; the bindings name a legend file and a
    // parameter, so saving is allowed (1).
    const std::pair<int32_t, int32_t> flags[] = {{mplDataByID, 2581}, {mplDataByIndex, 2581 + 1056},
                                                 {mplDataByIDValue, 2581 + 1376}, {mplDataByName, 2581}};
    for (const auto& [type, expected] : flags) {
        set.setDataType(type);
        EXPECT_EQ(set.DataType(), type);
        EXPECT_EQ(int32_t(set.Flags()), expected) << type;
        EXPECT_TRUE(map->DataThematic()) << type;
    }
    set.setDataType(mplDataNone);
    EXPECT_FALSE(map->DataThematic());
    for (auto call : {+[](IDataSet& s) { s.setMaxValue(1); }, +[](IDataSet& s) { s.setMinValue(1); },
                      +[](IDataSet& s) { s.setSmooth(false); }}) {
        try {
            call(set);
            ADD_FAILURE();
        } catch (const vb::Error& e) {
            EXPECT_EQ(uint32_t(e.number()), 0x80040208u);
            EXPECT_TRUE(e.description().endsWith("::Implement not coded"));
        }
    }

    // The style contracts reach the layer's own objects; the fill and line
    // follow into the symbol.
    IFill& fill = *layer;
    fill.setColor(0x123456);
    EXPECT_EQ(layer->Fill()->Color(), 0x123456);
    EXPECT_EQ(layer->Symbol()->Fill()->Color(), 0x123456);
    ILine& line = *layer;
    line.setWidth(3);
    EXPECT_DOUBLE_EQ(layer->Line()->Width(), 3);
    auto copy = line.Clone();
    copy->setWidth(9);
    EXPECT_DOUBLE_EQ(layer->Line()->Width(), 3);
    ISymbol& symbol = *layer;
    layer->Label()->Font()->setSize(14);
    EXPECT_DOUBLE_EQ(symbol.Font()->Size(), 14);
    ILabel& label = *layer;
    label.setStyle(mplLBNameCenter);
    EXPECT_EQ(layer->Label()->Style(), mplLBNameCenter);
    EXPECT_TRUE(com::queryInterface(std::dynamic_pointer_cast<com::Object>(layer), IDataSet::IID));
}

} // namespace

namespace {

TEST(VectorData, TheLayerSnapshotKeepsItsThematicDataAndTheProjectionObject)
{
    auto layer = load(fixture("hits4.mpl"));
    ASSERT_TRUE(layer->Data()->OpenDataByID());
    ASSERT_TRUE(layer->Projection());
    auto other = std::make_shared<ovnproj::CMapProjection>();
    layer->setProjection(other);
    EXPECT_EQ(layer->Projection(), other);

    ILayer& l = *layer;
    l.Store();
    layer->Data()->setVisible(false);
    layer->Data()->Properties()->setParameter("changed");
    layer->Data()->setDataType(mplDataByName);
    l.Restore();
    EXPECT_TRUE(layer->Data()->Visible());
    EXPECT_EQ(layer->Data()->DataType(), mplDataByID);
    EXPECT_EQ(layer->Data()->Properties()->Parameter(), "ID");
}

} // namespace

namespace {

// A history result file: 2 parameters, 3 locations (IDs 1, 2, 3 named A, R,
// X), one record.
QString writeHis(const QString& path)
{
    const float values[3][2] = {{1, 10}, {8, 20}, {5, 30}};
    return writeResult(path, {"Waterstand", "Snelheid"}, {{1, "A"}, {2, "R"}, {3, "X"}}, {0},
                       [&](int p, int l, int) { return values[l - 1][p - 1]; });
}

TEST(VectorData, BindingAResultFile)
{
    QTemporaryDir dir;
    auto layer = load(fixture("hits4.mpl"));
    auto data = layer->Data();
    const QString his = writeHis(dir.filePath("run.his"));
    ASSERT_TRUE(data->OpenDataByFile(his));
    EXPECT_TRUE(data->Valid());
    EXPECT_TRUE(data->Visible());
    EXPECT_EQ(data->File(), his);
    EXPECT_EQ(data->DataType(), mplDataByFile);
    EXPECT_EQ(data->ParameterCount(), 2);
    EXPECT_EQ(data->Properties()->Parameter(), "Waterstand");
    EXPECT_EQ(data->Properties()->NrOfClasses(), 10);
    EXPECT_EQ(mapped(*data), (std::vector<int32_t>{1, 0, 2, 0, 0, 0}));
    // Vector A (1.0) and the ring R (8.0) fall into different classes.
    const auto classes = data->ClassesOfVectors(6, {});
    EXPECT_GT(classes[0], 0);
    EXPECT_GT(classes[2], classes[0]);
    EXPECT_EQ(classes[1], 0);

    data->setCurParameter(2);
    EXPECT_EQ(data->CurParameter(), 2);
    EXPECT_EQ(data->Properties()->Parameter(), "Snelheid");
    data->setCurParameter(3); // beyond the series: ignored
    EXPECT_EQ(data->CurParameter(), 2);
    data->setCurTimeStep(2); // one record only: ignored
    EXPECT_EQ(data->CurTimeStep(), 1);
}

} // namespace

namespace {

// Data loaded onto a layer by the map, written with the map document and
// read back with it.
TEST(VectorData, LoadedByTheMapAndKeptInTheMapDocument)
{
    QTemporaryDir dir;
    QFile::copy(fixture("hits4.mpl"), dir.filePath("hits.mpl"));
    QFile::setPermissions(dir.filePath("hits.mpl"), QFile::ReadOwner | QFile::WriteOwner);
    const QString his = writeHis(dir.filePath("run.his"));
    ovnMap::registerVectorLayerKinds();
    auto map = std::make_shared<CMap>();
    auto layer = std::dynamic_pointer_cast<CVectorLayer>(map->Layers()->Add(dir.filePath("hits.mpl")));
    ASSERT_TRUE(layer);
    QString layerFile = dir.filePath("hits.mpl");
    EXPECT_EQ(LoadData(*map, his, layerFile), 1);
    EXPECT_TRUE(layer->Data()->Valid());
    EXPECT_EQ(layer->Data()->File(), his);

    ASSERT_TRUE(map->SaveMap(dir.filePath("t.map")));
    auto again = std::make_shared<CMap>();
    ASSERT_NE(again->LoadMap(dir.filePath("t.map")), 0);
    auto read = std::dynamic_pointer_cast<CVectorLayer>(again->Layers()->Item(1));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->Data()->Valid());
    EXPECT_EQ(read->Data()->DataType(), mplDataByFile);
    EXPECT_EQ(QFileInfo(read->Data()->File()).fileName(), "run.his");
}

} // namespace
