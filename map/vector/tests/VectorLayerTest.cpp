// The vector layer: loading through the layer factory, its state, style
// coupling, default saving, snapshots and drawing through a map.
#include "map/document/Display.h"
#include "map/document/Map.h"
#include "map/document/Selection.h"
#include "map/document/MapLib.h"
#include "map/vector/VectorImport.h"
#include "map/vector/VectorLayer.h"
#include "vb/Error.h"

#include "cmake/testmain/TestPictures.h"
#include "map/document/tests/Canvas.h"
#include "map/vector/tests/VectorFixturePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class VectorLayerTest : public ::testing::Test {
protected:
    // Runs before each test, so registering the kinds has to bear repetition.
    void SetUp() override { ovnMap::registerVectorLayerKinds(); }
    QTemporaryDir dir;
    // Puts a writable copy of a fixture in the test's own folder, for tests that change the file.
    // The folder goes with the test object.
    QString copy(const char* name)
    {
        const QString to = dir.filePath(QString::fromLatin1(name));
        // QFile::copy does not overwrite, so an earlier copy of the same name must go first.
        QFile::remove(to);
        EXPECT_TRUE(QFile::copy(fixture(name), to));
        // QFile::copy carries the permissions over; a read-only fixture would otherwise give a
        // copy that SaveDefaults cannot write.
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
        return to;
    }
};

TEST_F(VectorLayerTest, ANewLayer)
{
    CVectorLayer layer;
    EXPECT_FALSE(layer.Valid());
    EXPECT_EQ(layer.LayerType(), mplLTNone);
    EXPECT_EQ(layer.TilesCount(), 0);
    // One sum covers the four counts, as none of them is expected below zero.
    EXPECT_EQ(layer.Vectors()->Count() + layer.Vectors()->Points() + layer.Vectors()->Lines() + layer.Vectors()->Polygons(), 0);
    EXPECT_TRUE(layer.Visible());
    EXPECT_TRUE(layer.Selectable());
    EXPECT_TRUE(layer.InLegend());
    EXPECT_EQ(layer.Name(), "");
    EXPECT_EQ(layer.Key(), "");
    // With no tiles each position is outside the list, and the answer is an empty name and a zero
    // extent, not an error.
    for (int32_t i : {0, 1, -1}) {
        EXPECT_EQ(layer.TilesFileName(i), "");
        EXPECT_EQ(layer.TilesFullExtent(i).xMax, 0);
    }
}

TEST_F(VectorLayerTest, LoadHeaderByKind)
{
    // The file itself is good; only the layer kind is wrong. Such a kind raises an error, whereas
    // a missing file makes LoadHeader return false.
    for (auto kind : {mplLTNone, mplLTImage, mplLTGrid, mplLTCollection}) {
        CVectorLayer layer;
        layer.setLayerType(kind);
        layer.setFilename(fixture("sample3.mpl"));
        try {
            layer.LoadHeader();
            // Reached only when LoadHeader returns instead of raising.
            ADD_FAILURE() << kind;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), -999);
            EXPECT_EQ(e.source(), "CVectorLayer::LoadHeader");
            EXPECT_EQ(e.description(), "Wrong FileHeader LayerType");
        }
        EXPECT_FALSE(layer.Valid());
    }
    CVectorLayer layer;
    layer.setLayerType(mplLTVectorMPL);
    layer.setFilename(fixture("sample4.mpl"));
    ASSERT_TRUE(layer.LoadHeader());
    EXPECT_EQ(layer.Name(), "Rivers");
    EXPECT_EQ(layer.Version(), "MVL4.0");
    // The three counts by kind below add up to 4; the fifth vector belongs to none of them.
    EXPECT_EQ(layer.Vectors()->Count(), 5);
    EXPECT_EQ(layer.Vectors()->Polygons(), 2);
    EXPECT_EQ(layer.Vectors()->Lines(), 1);
    EXPECT_EQ(layer.Vectors()->Points(), 1);
    EXPECT_DOUBLE_EQ(layer.FullExtent()->xMax(), 100);
    EXPECT_EQ(layer.Line()->Color(), 0x800000);
    EXPECT_EQ(layer.Fill()->Color(), 0xC0FFC0);
    EXPECT_EQ(layer.Symbol()->Style(), mplSTCircle);
    // The header's styles reach the symbol through the style coupling.
    EXPECT_EQ(layer.Symbol()->Fill()->Color(), 0xC0FFC0);
    EXPECT_EQ(layer.Symbol()->Line()->Color(), 0x800000);
}

TEST_F(VectorLayerTest, SquareSymbolOfSizeZeroBecomesTrueType)
{
    // header3.mpl has symbol style 0 and size 0.
    CVectorLayer layer;
    layer.setLayerType(mplLTVectorMPL);
    layer.setFilename(fixture("header3.mpl"));
    ASSERT_TRUE(layer.LoadHeader());
    EXPECT_EQ(layer.Symbol()->Style(), mplSTTrueType);
    // The counterpart: a square of size 3 stays a square. The file is missing, so the load fails
    // and style and size are still those set here.
    CVectorLayer sized;
    sized.Symbol()->setStyle(mplSTSquare);
    sized.Symbol()->setSize(3);
    sized.setLayerType(mplLTVectorMPL);
    sized.setFilename(fixture("missing.mpl"));
    EXPECT_FALSE(sized.LoadHeader());
    EXPECT_EQ(sized.Symbol()->Style(), mplSTSquare);
}

TEST_F(VectorLayerTest, StyleCouplingRunsOneWay)
{
    // The layer's fill, line and label font are passed on to the symbol's fill, line and font. A
    // change made on the symbol stays there, so the layer's fill keeps 0x112233 after the symbol
    // gets 0x445566.
    CVectorLayer layer;
    layer.Fill()->setColor(0x112233);
    EXPECT_EQ(layer.Symbol()->Fill()->Color(), 0x112233);
    layer.Symbol()->Fill()->setColor(0x445566);
    EXPECT_EQ(layer.Fill()->Color(), 0x112233);
    layer.Line()->setWidth(3);
    EXPECT_EQ(layer.Symbol()->Line()->Width(), 3);
    layer.Label()->Font()->setSize(17);
    EXPECT_EQ(layer.Symbol()->Font()->Size(), 17);
}

TEST_F(VectorLayerTest, SaveDefaultsWritesNameAndStyles)
{
    for (const char* name : {"sample3.mpl", "sample4.mpl"}) {
        // SaveDefaults writes into the layer's own file, so the test works on a copy and the
        // fixture stays unchanged.
        const QString file = copy(name);
        CVectorLayer layer;
        layer.setLayerType(mplLTVectorMPL);
        layer.setFilename(file);
        ASSERT_TRUE(layer.LoadHeader());
        // The blanks round the name are gone when it is read back.
        layer.setName("  Waal  ");
        layer.Line()->setColor(0x0000FF);
        layer.Fill()->setStyle(mplFillStyle(3));
        EXPECT_TRUE(layer.SaveDefaults()) << name;
        // A second layer reads the file afresh, so the values compared come from disk and not from
        // the first layer's memory.
        CVectorLayer again;
        again.setLayerType(mplLTVectorMPL);
        again.setFilename(file);
        ASSERT_TRUE(again.LoadHeader());
        EXPECT_EQ(again.Name(), "Waal");
        EXPECT_EQ(again.Line()->Color(), 0x0000FF);
        EXPECT_EQ(again.Fill()->Style(), 3);
        // Rewriting the name and styles must leave the vectors in the file as they were.
        EXPECT_EQ(again.Vectors()->Count(), layer.Vectors()->Count());
    }
    // Saving is refused for a shape layer, which here has no file name either.
    CVectorLayer shape;
    shape.setLayerType(mplLTVectorSHP);
    EXPECT_FALSE(shape.SaveDefaults());
}

TEST_F(VectorLayerTest, StoreAndRestore)
{
    auto layer = std::make_shared<CVectorLayer>();
    ILayer& asLayer = *layer;
    layer->setName("Before");
    layer->Fill()->setColor(1);
    layer->setSelectable(true);
    asLayer.Store();
    layer->setName("After");
    layer->Fill()->setColor(2);
    layer->setSelectable(false);
    // Visible was not set before Store, so the snapshot holds the default, true.
    layer->setVisible(false);
    asLayer.Restore();
    EXPECT_EQ(layer->Name(), "Before");
    EXPECT_EQ(layer->Fill()->Color(), 1);
    EXPECT_TRUE(layer->Selectable());
    EXPECT_TRUE(layer->Visible());
    // Restore does not use up the snapshot: a second call brings back the same state without
    // another Store.
    layer->setName("Again");
    asLayer.Restore();
    EXPECT_EQ(layer->Name(), "Before");
    EXPECT_EQ(asLayer.Transparency(), -999.0);
    // The first key given stays; a later one is ignored without an error.
    asLayer.setKey("one");
    asLayer.setKey("two");
    EXPECT_EQ(asLayer.Key(), "one");
}

TEST_F(VectorLayerTest, LoadsThroughTheFactoryAndDraws)
{
    auto map = std::make_shared<CMap>();
    QString key;
    for (const char* name : {"sample3.mpl", "sample4.mpl"}) {
        // The key goes to Add by reference, so it is emptied to start each file alike.
        key.clear();
        const auto layer = map->Layers()->Add(fixture(name), key);
        ASSERT_TRUE(layer) << map->Layers()->LastAddError().toStdString();
        // Add hands out the layer interface; the cast shows that the factory built the vector
        // class for this file.
        EXPECT_TRUE(std::dynamic_pointer_cast<CVectorLayer>(layer));
        EXPECT_EQ(layer->LayerType(), mplLTVectorMPL);
    }
    // A damaged or foreign file gives no layer.
    QFile bad(dir.filePath("bad.mpl"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("MPL2.5 too old");
    bad.close();
    EXPECT_FALSE(map->Layers()->Add(dir.filePath("bad.mpl")));
    // The refused file leaves no entry behind, so the two good layers keep positions 1 and 2.
    EXPECT_EQ(map->Layers()->Count(), 2);

    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int32_t dc = gdi::CreateImageDC(image);
    map->Display()->sethDC(dc);
    // The world square from -10 to 110 leaves a margin of 10 round data that reaches 100, on a
    // picture of 400 by 300 pixels.
    map->Display()->SetDisplay(-10, -10, 110, 110, 0, 0, 400, 300);
    // Items count from 1, so this is sample4.mpl, the layer that gets the labels.
    auto second = std::dynamic_pointer_cast<CVectorLayer>(map->Layers()->Item(2));
    second->Label()->setStyle(mplLBNameCenter);
    second->Label()->Font()->setName("Arial");
    second->Label()->Font()->setSize(9);
    EXPECT_TRUE(map->DrawMap());
    gdi::DeleteDC(dc);
    testsupport::keepPicture(image, QStringLiteral("vector-layers-labelled"));
    int inked = 0;
    // The mask drops the alpha byte, so a pixel counts as inked when its colour differs from the
    // white fill.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) inked += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    // 3000 of the 120000 pixels is 2.5 percent, enough to tell real drawing from a few stray
    // pixels.
    EXPECT_GT(inked, 3000);
    // The layer kept the device it drew on.
    EXPECT_EQ(second->Device().hDC, dc);
}

TEST_F(VectorLayerTest, HidingRemovesTheLayersSelections)
{
    auto map = std::make_shared<CMap>();
    const auto a = map->Layers()->Add(fixture("sample3.mpl"));
    const auto b = map->Layers()->Add(fixture("sample4.mpl"));
    ASSERT_TRUE(a && b);
    // Layer a gets two selections with one of b between them, so removal has to find entries that
    // are not neighbours and leave b's alone.
    for (const auto& layer : {a, b, a}) {
        auto s = std::make_shared<CSelection>();
        s->setLayer(layer.get());
        map->Selections()->Add(s);
    }
    a->setVisible(true); // unchanged: nothing happens
    EXPECT_EQ(map->Selections()->Count(), 3);
    a->setVisible(false);
    // Three selections less the two of a. The assertion stops the test before Item(1) is asked of
    // an empty collection.
    ASSERT_EQ(map->Selections()->Count(), 1);
    EXPECT_EQ(map->Selections()->Item(1)->Layer(), b.get());
}

} // namespace

namespace {

// An importer that "converts" by copying an own vector file.
class CopyImporter : public VectorImporter {
public:
    // Takes the path of the file that will stand for the result of the conversion, whatever source
    // is opened later.
    explicit CopyImporter(QString from) : from_(std::move(from)) {}
    bool FileOpen(const QString& f) override
    {
        opened = f;
        return true;
    }
    // Clears the target first, since QFile::copy fails when it already exists, as a reserved
    // temporary file may.
    bool FileConvert(const QString& out) override
    {
        QFile::remove(out);
        return QFile::copy(from_, out);
    }
    bool FileClose() override { return true; }
    // Static because the importer is made by the registered factory, out of the test's reach; the
    // path it was asked to open must outlast it.
    static inline QString opened;

private:
    QString from_;
};

TEST_F(VectorLayerTest, AForeignFileLoadsThroughItsConvertedFile)
{
    const QString source = dir.filePath("roads.bna");
    QFile s(source);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    // The content does not matter to CopyImporter, which never reads the source; the file only has
    // to exist under a foreign extension.
    s.write("\"Weg\",\"1\",2\r\n0,0\r\n10,10\r\n");
    s.close();
    auto map = std::make_shared<CMap>();

    // Without an importer nothing is made and nothing is left behind.
    ovnMap::setVectorImporter(nullptr);
    {
        // The layer lives in its own block, so it is gone before an importer is set.
        CVectorLayer layer;
        layer.setLayerType(mplLTVectorGIS);
        layer.setFilename(source);
        EXPECT_FALSE(layer.LoadHeader());
        EXPECT_EQ(layer.ConvertedFilename(), "");
    }

    ovnMap::setVectorImporter([] { return std::make_unique<CopyImporter>(fixture("sample4.mpl")); });
    // Declared outside the block so that the path outlives the layer and can be checked after the
    // layer is destroyed.
    QString converted;
    {
        const auto layer = std::dynamic_pointer_cast<CVectorLayer>(map->Layers()->Add(source));
        ASSERT_TRUE(layer) << map->Layers()->LastAddError().toStdString();
        EXPECT_EQ(CopyImporter::opened, source);
        EXPECT_EQ(layer->LayerType(), mplLTVectorGIS);
        converted = layer->ConvertedFilename();
        EXPECT_TRUE(layer->ConvertedFileExists());
        EXPECT_TRUE(QFileInfo(converted).fileName().startsWith("ovn", Qt::CaseInsensitive));
        EXPECT_TRUE(converted.endsWith(".mpl"));
        // The shape defaults; the queries read the converted file.
        EXPECT_EQ(layer->Fill()->Color(), 0xFFFF);
        EXPECT_EQ(layer->Symbol()->Style(), mplSTTrueType);
        std::vector<QString> ids;
        EXPECT_TRUE(layer->GetVectorIDs(ids));
        // Five is the vector count of sample4.mpl, so the IDs come from the converted file and not
        // from the source with its single record.
        EXPECT_EQ(ids.size(), 5u);
        Canvas canvas(200, 200);
        map->Display()->sethDC(canvas.dc);
        map->Display()->SetDisplay(0, 0, 100, 100, 0, 0, 200, 200);
        // Drawn first and tested afterwards, so that the message can read the error the drawing
        // left pending.
        const bool drawn = map->DrawMap();
        EXPECT_TRUE(drawn) << (ovnMap::pendingError() ? ovnMap::pendingError()->description().toStdString() : "");
        // The display maps 100 units to 200 pixels, 2 pixels a unit, so pixel column 50 is x 25.
        EXPECT_TRUE(canvas.inked(50, 150)); // inside polygon P1
        // Takes the layer out of the map. The local pointer still holds it until the block closes,
        // and only then can its destructor delete the converted file.
        map->Layers()->Remove(1);
    }
    // The layer took its converted file with it; the source stays.
    EXPECT_FALSE(QFile::exists(converted));
    EXPECT_TRUE(QFile::exists(source));
    // The importer is global to the program; left set, it would serve the tests that run after
    // this one.
    ovnMap::setVectorImporter(nullptr);
}

// The converted file lies in the temporary folder: it goes also when the
// program ends without the layer's destructor (exit() from inside Qt when
// the display goes away).
TEST_F(VectorLayerTest, TheConvertedFileGoesWhenTheProgramEndsWithoutUnwinding)
{
    const QString source = dir.filePath("roads.bna");
    // The statement below runs in a child process, whose variables the test cannot see, so the
    // child passes the converted file's path on through this file.
    const QString named = dir.filePath("converted.txt");
    // std::exit runs the exit handlers but does not destroy the layer on the heap, so the removal
    // has to happen at program exit. Any exit status is accepted; if the child stops early at 90
    // or 91, the path was never written and the checks below fail.
    EXPECT_EXIT(
        {
            ovnMap::setVectorImporter([] { return std::make_unique<CopyImporter>(fixture("sample4.mpl")); });
            auto* layer = new CVectorLayer; // never destroyed
            layer->setLayerType(mplLTVectorGIS);
            layer->setFilename(source);
            if (!layer->LoadHeader()) std::_Exit(90);
            QFile f(named);
            if (!f.open(QIODevice::WriteOnly)) std::_Exit(91);
            f.write(QFile::encodeName(layer->ConvertedFilename()));
            f.close();
            std::exit(3);
        },
        [](int) { return true; }, "");
    QFile f(named);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString converted = QFile::decodeName(f.readAll());
    // Guards the last check: with an empty or broken path, the file would not exist either and the
    // test would pass without proof.
    ASSERT_TRUE(converted.endsWith(".mpl")) << converted.toStdString();
    EXPECT_FALSE(QFile::exists(converted));
}

} // namespace
