// Tiled image layers: tile lists of pictures placed by their world files
// (also against GDAL), the load events and their Cancel, drawing only the
// tiles in view, the tile index written back and read again, damaged lists
// and indexes, decoded tiles through fake decoders, tiled layers in a map
// document, and the image layer's legend block.
#include "gdi/Gdi.h"
#include "map/document/Map.h"
#include "map/document/MapLib.h"
#include "map/document/Snapshots.h"
#include "map/image/ImageDecoders.h"
#include "map/image/ImageLayer.h"
#include "map/mapfile/MapIO.h"
#include "vb/Error.h"

#include "cmake/testmain/TestPictures.h"
#include "map/document/tests/Canvas.h"
#include "map/shape/tests/ShapeTestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

class TiledImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ovnMap::registerImageLayerKind();
        ovnMap::registerMapDocumentIO();
        root = dir.path();
        QDir(root).mkpath("tiles/sub/deep");
    }
    // A picture of w x h pixels in one colour and, unless pixel is 0, a world
    // file placing its upper-left corner at (x, y) with square pixels.
    QString tile(const QString& name, int w, int h, QColor colour, double x = 0, double y = 0, double pixel = 0)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = root + "/" + name;
        EXPECT_TRUE(image.save(path, "BMP"));
        if (pixel != 0) {
            const QByteArray world = QByteArray::number(pixel) + "\r\n0\r\n0\r\n" + QByteArray::number(-pixel) + "\r\n" +
                                     QByteArray::number(x + pixel / 2, 'g', 17) + "\r\n" +
                                     QByteArray::number(y - pixel / 2, 'g', 17) + "\r\n";
            EXPECT_TRUE(shapetest::writeFile(path.left(path.size() - 3) + "bpw", world));
        }
        return path;
    }
    QString text(const QString& name, const QByteArray& bytes)
    {
        EXPECT_TRUE(shapetest::writeFile(root + "/" + name, bytes));
        return root + "/" + name;
    }
    // Four 20 x 10 tiles of one map unit a pixel, two by two from (0, 0) to
    // (40, 20): red and green above, blue and black below.
    QString fourTiles()
    {
        tile("tiles/NW.bmp", 20, 10, Qt::red, 0, 20, 1);
        tile("tiles/ne.bmp", 20, 10, Qt::green, 20, 20, 1);
        tile("tiles/sub/sw.bmp", 20, 10, Qt::blue, 0, 10, 1);
        tile("tiles/sub/deep/se.bmp", 20, 10, Qt::black, 20, 10, 1);
        return text("tiles/all.lst", ".\\NW.bmp\r\n  ne.bmp  \r\nsub\\*\\s?.bmp\r\n");
    }
    std::shared_ptr<CImageLayer> add(CMap& map, const QString& file)
    {
        auto layer = std::dynamic_pointer_cast<CImageLayer>(map.Layers()->Add(file));
        EXPECT_TRUE(layer) << map.Layers()->LastAddError().toStdString();
        return layer;
    }
    static TDevice device(const Canvas& c, TRectDouble zoom)
    {
        TDevice d;
        d.hDC = c.dc;
        d.Frame = {0, 0, c.image.width(), c.image.height()};
        d.ZoomExtent = zoom;
        return d;
    }
    QTemporaryDir dir;
    QString root;
};

void expectRect(const TRectDouble& r, double x0, double y0, double x1, double y1)
{
    EXPECT_DOUBLE_EQ(r.xMin, x0);
    EXPECT_DOUBLE_EQ(r.yMin, y0);
    EXPECT_DOUBLE_EQ(r.xMax, x1);
    EXPECT_DOUBLE_EQ(r.yMax, y1);
}

TEST_F(TiledImageTest, PictureTilesArePlacedByTheirWorldFiles)
{
    // The worked example: 200 x 100 pixels of 0.5 with the upper-left pixel's
    // centre at (10.25, 99.75) cover 10, 50 to 110, 100.
    tile("a.bmp", 200, 100, Qt::red, 10, 100, 0.5);
    TRectDouble r;
    ASSERT_TRUE(GetImageTileExtent(root + "/a.bmp", r));
    expectRect(r, 10, 50, 110, 100);
    tile("bare.bmp", 10, 10, Qt::red); // no world file: no tile
    EXPECT_FALSE(GetImageTileExtent(root + "/bare.bmp", r));

    const QString list = fourTiles();
    // Entries that give no tile: a picture without a world file, a missing
    // file, an empty line, a file that is no picture.
    text("tiles/broken.bmp", "BM not a bitmap");
    ASSERT_TRUE(QFile::copy(root + "/tiles/ne.bpw", root + "/tiles/broken.bpw"));
    tile("tiles/plain.bmp", 5, 5, Qt::yellow);
    shapetest::writeFile(list, shapetest::readFile(list) + "plain.bmp\r\nmissing.bmp\r\n\r\nbroken.bmp\r\n");

    CMap map;
    int32_t started = -1, finished = -1;
    QStringList progress;
    map.LayerLoadStart.connect([&](const QString&, int32_t n, bool&) { started = n; });
    map.LayerLoadProgress.connect([&](const QString& name, int32_t i, int32_t n, bool&) {
        progress << QStringLiteral("%1/%2 %3").arg(i).arg(n).arg(QFileInfo(name).fileName());
    });
    map.LayerLoadFinish.connect([&](const QString&, int32_t n) { finished = n; });
    const auto layer = add(map, list);
    ASSERT_TRUE(layer);
    // Seven lines and the two matches of the pattern; every entry, the
    // pattern included, raises its progress event.
    EXPECT_EQ(started, 9);
    EXPECT_EQ(progress.size(), 9);
    EXPECT_EQ(progress.first(), "1/9 NW.bmp");
    EXPECT_EQ(finished, 4);
    EXPECT_TRUE(layer->Valid());
    EXPECT_EQ(layer->ImageKind(), CImageLayer::Picture);
    ASSERT_EQ(layer->TilesCount(), 4);
    EXPECT_EQ(layer->TilesFileName(1), root + "/tiles/NW.bmp");
    EXPECT_EQ(layer->TilesFileName(2), root + "/tiles/ne.bmp");
    QStringList matched{QFileInfo(layer->TilesFileName(3)).fileName(), QFileInfo(layer->TilesFileName(4)).fileName()};
    matched.sort();
    EXPECT_EQ(matched, QStringList({"se.bmp", "sw.bmp"}));
    expectRect(layer->TilesFullExtent(1), 0, 10, 20, 20);
    expectRect(layer->TilesFullExtent(2), 20, 10, 40, 20);
    EXPECT_EQ(layer->TilesFileName(0), "");
    EXPECT_EQ(layer->TilesFileName(5), "");
    expectRect(layer->TilesFullExtent(5), 0, 0, 0, 0);
    // The union of the tiles, one "pixel" as large as the whole.
    const auto& e = *layer->FullExtent();
    expectRect({e.xMin(), e.yMin(), e.xMax(), e.yMax()}, 0, 0, 40, 20);
    EXPECT_EQ(layer->Cols(), 1);
    EXPECT_EQ(layer->Rows(), 1);
    EXPECT_EQ(layer->ColWidth(), 40);
    EXPECT_EQ(layer->RowWidth(), 20);
    // The map takes the tiles' extent.
    EXPECT_EQ(map.FullExtent()->xMax(), 40);
    // Editing a tiled layer's extent moves no tile.
    layer->FullExtent()->setxMax(80);
    EXPECT_EQ(layer->ColWidth(), 40);
    expectRect(layer->TilesFullExtent(2), 20, 10, 40, 20);
}

// The tile extents agree with the corners gdalinfo reports for the same
// pictures and world files.
TEST_F(TiledImageTest, TileExtentsAgreeWithGdal)
{
    if (!shapetest::haveTool("gdalinfo")) GTEST_SKIP() << "GDAL not installed";
    struct {
        const char* name;
        int w, h;
        double x, y, pixel;
    } cases[] = {{"t1.bmp", 30, 20, 155000.5, 463000.25, 2.5}, {"t2.bmp", 7, 11, -12.75, 4.5, 0.125}};
    QByteArray list;
    for (const auto& c : cases) {
        tile(QString::fromLatin1(c.name), c.w, c.h, Qt::gray, c.x, c.y, c.pixel);
        list += QByteArray(c.name) + "\r\n";
    }
    CMap map;
    const auto layer = add(map, text("gdal.lst", list));
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->TilesCount(), 2);
    for (int32_t t = 1; t <= 2; ++t) {
        const QString info = shapetest::runTool("gdalinfo", {layer->TilesFileName(t)});
        const auto ul = QRegularExpression("Upper Left\\s*\\(\\s*([-\\d.]+),\\s*([-\\d.]+)\\)").match(info);
        const auto lr = QRegularExpression("Lower Right\\s*\\(\\s*([-\\d.]+),\\s*([-\\d.]+)\\)").match(info);
        ASSERT_TRUE(ul.hasMatch() && lr.hasMatch()) << info.toStdString();
        const TRectDouble r = layer->TilesFullExtent(t);
        EXPECT_NEAR(r.xMin, ul.captured(1).toDouble(), 1e-6) << t;
        EXPECT_NEAR(r.yMax, ul.captured(2).toDouble(), 1e-6) << t;
        EXPECT_NEAR(r.xMax, lr.captured(1).toDouble(), 1e-6) << t;
        EXPECT_NEAR(r.yMin, lr.captured(2).toDouble(), 1e-6) << t;
    }
}

TEST_F(TiledImageTest, CancellingTheLoadGivesNoLayer)
{
    const QString list = fourTiles();
    struct {
        const char* what;
        int cancelAtStart, cancelAtTile, finishCount;
    } cases[] = {{"at the start: no finish event", 1, 0, -1}, {"at the second tile: finished with none", 0, 2, 0}};
    for (const auto& c : cases) {
        CMap map;
        int32_t finished = -1, progressEvents = 0;
        map.LayerLoadStart.connect([&](const QString&, int32_t, bool& cancel) { cancel = c.cancelAtStart != 0; });
        map.LayerLoadProgress.connect([&](const QString&, int32_t i, int32_t, bool& cancel) {
            ++progressEvents;
            cancel = i == c.cancelAtTile;
        });
        map.LayerLoadFinish.connect([&](const QString&, int32_t n) { finished = n; });
        EXPECT_FALSE(map.Layers()->Add(list)) << c.what;
        EXPECT_EQ(finished, c.finishCount) << c.what;
        EXPECT_EQ(progressEvents, c.cancelAtTile) << c.what;
        EXPECT_EQ(map.Layers()->Count(), 0);
        EXPECT_TRUE(map.Layers()->LastAddError().contains("No image tiles could be loaded"))
            << map.Layers()->LastAddError().toStdString();
    }
}

TEST_F(TiledImageTest, OnlyTheTilesInViewAreDrawn)
{
    const QString list = fourTiles();
    CMap map;
    const auto layer = add(map, list);
    ASSERT_TRUE(layer);
    // Tiles out of view are never opened: damaging them changes nothing.
    // Damaged: a file that is no picture, or one cut short (which the
    // picture reader alone would show with rows it made up).
    const int32_t se = QFileInfo(layer->TilesFileName(3)).fileName() == "se.bmp" ? 3 : 4;
    const QByteArray whole = shapetest::readFile(layer->TilesFileName(se));
    for (const QByteArray& damaged : {QByteArray("BM damaged"), whole.left(whole.size() / 2)}) {
        ASSERT_TRUE(shapetest::writeFile(layer->TilesFileName(se), damaged));
        {
            // Most of the upper half (a tile touching the view counts as in
            // it), 40 x 8 map units on 80 x 16 pixels.
            Canvas c(80, 16);
            TDevice d = device(c, {0, 12, 40, 20});
            EXPECT_TRUE(static_cast<ILayer&>(*layer).Draw(d, false, false));
            EXPECT_EQ(c.image.pixel(10, 10) & 0xFFFFFF, 0xFF0000u);
            EXPECT_EQ(c.image.pixel(70, 10) & 0xFFFFFF, 0x00FF00u);
        }
        {
            // The whole layer: the damaged tile fails the drawing, the tiles
            // after it in the table are drawn all the same.
            Canvas c(40, 20);
            TDevice d = device(c, {0, 0, 40, 20});
            EXPECT_FALSE(static_cast<ILayer&>(*layer).Draw(d, false, false));
            EXPECT_EQ(c.image.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
            EXPECT_EQ(c.image.pixel(35, 5) & 0xFFFFFF, 0x00FF00u);
            EXPECT_EQ(c.image.pixel(5, 15) & 0xFFFFFF, 0x0000FFu);
            EXPECT_EQ(c.image.pixel(35, 15) & 0xFFFFFF, 0xFFFFFFu); // the damaged tile: nothing
            EXPECT_EQ(c.image.pixel(35, 11) & 0xFFFFFF, 0xFFFFFFu);
        }
    }
    {
        // Zoomed in across the middle: every tile clipped at the frame.
        Canvas c(100, 100);
        TDevice d = device(c, {15, 5, 25, 15});
        QImage black(20, 10, QImage::Format_RGB32);
        black.fill(Qt::black);
        ASSERT_TRUE(black.save(layer->TilesFileName(se), "BMP"));
        EXPECT_TRUE(static_cast<ILayer&>(*layer).Draw(d, false, false));
        EXPECT_EQ(c.image.pixel(25, 25) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(c.image.pixel(75, 25) & 0xFFFFFF, 0x00FF00u);
        EXPECT_EQ(c.image.pixel(25, 75) & 0xFFFFFF, 0x0000FFu);
        EXPECT_EQ(c.image.pixel(75, 75) & 0xFFFFFF, 0x000000u);
        testsupport::keepPicture(c.image, QStringLiteral("image-tiles-zoomed-in"));
    }
    // Image tiles raise no tile drawing events of their own.
    int32_t tileEvents = 0;
    map.LayerDrawTileBegin.connect([&](int32_t, int32_t, int32_t, bool, bool&) { ++tileEvents; });
    Canvas c(40, 20);
    TDevice d = device(c, {0, 0, 40, 20});
    static_cast<ILayer&>(*layer).Draw(d, false, false);
    EXPECT_EQ(tileEvents, 0);
}

// The tile index written back holds the tiles relative to its folder, in
// their own letter case (the listing names files that exist); read again it
// gives the same layer.
TEST_F(TiledImageTest, TheTileIndexIsWrittenAndReadBack)
{
    const QString list = fourTiles();
    CMap map;
    const auto layer = add(map, list);
    ASSERT_TRUE(layer);
    layer->setName("  Luchtfoto Waal en Rijn 2024  ");
    ASSERT_TRUE(layer->SaveDefaults());
    EXPECT_EQ(layer->Filename(), root + "/tiles/all.imt");
    const QByteArray listing = shapetest::readFile(root + "/tiles/all.txt");
    EXPECT_TRUE(listing.startsWith("NW.bmp\r\nne.bmp\r\nsub/")) << listing.constData();
    const QByteArray index = shapetest::readFile(root + "/tiles/all.imt");
    ASSERT_GE(index.size(), 115);
    EXPECT_EQ(index.left(3), "MPT");
    EXPECT_EQ(qFromLittleEndian<int32_t>(index.constData() + 3), 1);
    EXPECT_EQ(index.mid(7 + 34, 16), "Luchtfoto Waal e"); // the name, cut to 16
    EXPECT_EQ(qFromLittleEndian<float>(index.constData() + 7 + 8), 40.0f); // extent xMax
    EXPECT_EQ(qFromLittleEndian<int32_t>(index.constData() + 111), 4);
    EXPECT_EQ(index.mid(115, 2 + 6), QByteArray("\x06\x00NW.bmp", 8));

    CMap again;
    const auto b = add(again, layer->Filename());
    ASSERT_TRUE(b);
    ASSERT_EQ(b->TilesCount(), 4);
    for (int32_t t = 1; t <= 4; ++t) {
        EXPECT_EQ(b->TilesFileName(t), layer->TilesFileName(t));
        EXPECT_TRUE(QFileInfo::exists(b->TilesFileName(t))) << b->TilesFileName(t).toStdString();
        expectRect(b->TilesFullExtent(t), layer->TilesFullExtent(t).xMin, layer->TilesFullExtent(t).yMin,
                   layer->TilesFullExtent(t).xMax, layer->TilesFullExtent(t).yMax);
    }
    EXPECT_EQ(b->ColWidth(), 40);
    Canvas c(40, 20);
    TDevice d = device(c, {0, 0, 40, 20});
    EXPECT_TRUE(static_cast<ILayer&>(*b).Draw(d, false, false));
    EXPECT_EQ(c.image.pixel(5, 5) & 0xFFFFFF, 0xFF0000u); // NW.bmp through "nw.bmp"
}

QByteArray index(int32_t version, int32_t count, const QByteArray& tiles)
{
    QByteArray b("mpt");
    shapetest::le32(b, version);
    b += QByteArray(104, '\0');
    shapetest::le32(b, count);
    return b + tiles;
}

QByteArray tileRecord(const QByteArray& name, int16_t length)
{
    QByteArray b;
    shapetest::le16(b, length);
    b += name;
    for (double v : {0.0, 0.0, 10.0, 10.0}) shapetest::f64(b, v);
    return b;
}

TEST_F(TiledImageTest, DamagedListsAndIndexesAreRefused)
{
    tile("one.bmp", 10, 10, Qt::red, 0, 10, 1);
    const QByteArray good = tileRecord("one.bmp", 7);
    struct {
        const char* name;
        QByteArray bytes;
        int32_t result; // of LoadHeader
    } cases[] = {
        {"good.imt", index(1, 1, good), 0},
        {"version2.imt", index(2, 1, good), 9},
        {"tag.imt", QByteArray("MPX") + index(1, 1, good).mid(3), 0},
        {"short.imt", index(1, 1, good).left(60), 0},
        {"count.imt", index(1, 1000000, good), 0},
        {"negative.imt", index(1, -1, good), 0},
        {"zero.imt", index(1, 0, {}), 0},
        {"name.imt", index(1, 1, tileRecord("one.bmp", -7)), 0},
        {"cut.imt", index(1, 1, good.left(good.size() - 3)), 0},
        {"length.imt", index(1, 1, tileRecord("one.bmp", 30000)), 0},
        {"empty.imt", {}, 0},
        {"empty.lst", {}, 0},
        {"nothing.lst", "missing.bmp\r\n\r\n*.gif\r\n", 0},
        {"binary.lst", QByteArray("\x00\xff\x10\r\x89PNG", 8), 0},
    };
    for (const auto& c : cases) {
        const QString file = text(QString::fromLatin1(c.name), c.bytes);
        CImageLayer layer;
        layer.setFilename(file);
        EXPECT_EQ(layer.LoadHeader(), c.result) << c.name;
        const bool good = QByteArray(c.name) == "good.imt";
        EXPECT_EQ(layer.Valid(), good) << c.name;
        EXPECT_EQ(layer.TilesCount(), good ? 1 : 0) << c.name;
        CMap map;
        const bool added = bool(map.Layers()->Add(file));
        EXPECT_EQ(added, good) << c.name;
        // A list whose first line names no layer kind is no layer kind.
        if (!good) {
            EXPECT_TRUE(QRegularExpression("tile|index|extension unknown").match(map.Layers()->LastAddError()).hasMatch())
                << c.name << ": " << map.Layers()->LastAddError().toStdString();
        }
    }
}

// ---- decoded tiles -----------------------------------------------------------------------------

// An ECW decoder whose images are 100 x 50 cells of 2 at an origin and
// with a cell height taken from the file's text ("x y cellY").
struct EcwCounts {
    int32_t opens = 0, closes = 0, draws = 0;
};
class TiledFakeEcw : public ovnImage::EcwDecoder {
public:
    explicit TiledFakeEcw(EcwCounts& c) : counts(c) {}
    EcwCounts& counts;
    double ox = 0, oy = 0, cellY = -2;
    void OpenFile(const QString& file, bool) override
    {
        const QList<QByteArray> v = shapetest::readFile(file).split(' ');
        if (v.size() != 3) vb::raise(vb::err::FileNotFound);
        ox = v[0].toDouble(), oy = v[1].toDouble(), cellY = v[2].toDouble();
        ++counts.opens;
    }
    void CloseFile(bool) override { ++counts.closes; }
    int32_t Width() override { return 100; }
    int32_t Height() override { return 50; }
    int32_t BandCount() override { return 3; }
    double CellSizeX() override { return 2; }
    double CellSizeY() override { return cellY; }
    double OriginX() override { return ox; }
    double OriginY() override { return oy; }
    void SetView(int32_t, int32_t, int32_t, double, double, double, double) override {}
    void ReadView(double, double, double, double, int32_t, int32_t) override {}
    void DrawView(int32_t, int32_t, int32_t, int32_t, int32_t, double, double, double, double) override { ++counts.draws; }
};

TEST_F(TiledImageTest, EcwTilesThroughADecoder)
{
    text("a.ecw", "1000 5000 -2");
    text("b.ecw", "1200 5000 -2");
    text("flat.ecw", "0 0 0"); // no georeference: no tile
    text("c.ECW", "1000 5100 2");
    tile("pic.bmp", 10, 10, Qt::red, 0, 10, 1);
    const QString list = text("ecw.lst", "a.ecw\r\nb.ecw\r\nflat.ecw\r\nc.ECW\r\npic.bmp\r\n");

    ovnImage::setEcwDecoderFactory({});
    CMap none;
    EXPECT_FALSE(none.Layers()->Add(text("only.lst", "a.ecw\r\nb.ecw\r\n")));
    EXPECT_TRUE(none.Layers()->LastAddError().contains("Image format not available: ECW"))
        << none.Layers()->LastAddError().toStdString();

    EcwCounts counts;
    ovnImage::setEcwDecoderFactory([&counts] { return std::make_unique<TiledFakeEcw>(counts); });
    CMap map;
    const auto layer = add(map, list);
    ASSERT_TRUE(layer);
    // The first tile decides: every tile is drawn as ECW (the picture too).
    EXPECT_EQ(layer->ImageKind(), CImageLayer::Ecw);
    ASSERT_EQ(layer->TilesCount(), 4);
    expectRect(layer->TilesFullExtent(1), 1000, 4900, 1200, 5000);
    expectRect(layer->TilesFullExtent(2), 1200, 4900, 1400, 5000);
    expectRect(layer->TilesFullExtent(3), 1000, 5100, 1200, 5200); // rows upwards
    EXPECT_EQ(layer->ColWidth(), 2);
    EXPECT_EQ(layer->RowWidth(), 2);
    EXPECT_EQ(counts.opens, counts.closes);
    // Tiles are clipped one by one; the layer answers for its last tile,
    // which lies outside this view.
    counts.draws = 0;
    Canvas c(100, 100);
    TDevice d = device(c, {1000, 4900, 1400, 5000});
    EXPECT_FALSE(static_cast<ILayer&>(*layer).Draw(d, false, false));
    EXPECT_EQ(counts.draws, 2);
    // Its index, read where no decoder is installed, says what is missing.
    ASSERT_TRUE(layer->SaveDefaults());
    ovnImage::setEcwDecoderFactory({});
    CImageLayer fromIndex;
    fromIndex.setFilename(layer->Filename());
    EXPECT_EQ(fromIndex.LoadHeader(), mplErrInvalidLayerType);
    EXPECT_TRUE(fromIndex.LastLoadError().contains("Image format not available: ECW"));
    EXPECT_FALSE(fromIndex.Valid());
    EXPECT_EQ(fromIndex.TilesCount(), 0);
}

class TiledFakeMrSID : public ovnImage::MrSIDDecoder {
public:
    int32_t openMrSIDImageFile(const QString& f) override { return f.endsWith("a.sid") ? 1 : f.endsWith("b.sid") ? 2 : 0; }
    void closeImage(int32_t) override {}
    int32_t getWidth(int32_t) override { return 100; }
    int32_t getHeight(int32_t) override { return 100; }
    int32_t getNumBands(int32_t) override { return 1; }
    int32_t getColorSpace(int32_t) override { return 4; }
    int32_t getDataType(int32_t) override { return 1; }
    double getGeoXOrigin(int32_t h) override { return h * 100 - 99.75; }
    double getGeoYOrigin(int32_t) override { return 99.75; }
    double getGeoXResolution(int32_t) override { return 0.5; }
    double getGeoYResolution(int32_t) override { return -0.5; }
    double getGeoXRotation(int32_t) override { return 0; }
    double getGeoYRotation(int32_t) override { return 0; }
    bool decode(int32_t, double, double, int32_t w, int32_t h, double, uint8_t* b[3]) override
    {
        std::fill(b[0], b[0] + w * h, uint8_t(90));
        return true;
    }
};

TEST_F(TiledImageTest, MrSIDTilesThroughADecoder)
{
    text("a.sid", "x");
    text("b.sid", "x");
    text("gone.sid", "x"); // the decoder cannot open it
    const QString list = text("sid.lst", "a.sid\r\ngone.sid\r\nb.sid\r\n");
    ovnImage::setMrSIDDecoderFactory({});
    CMap none;
    EXPECT_FALSE(none.Layers()->Add(list));
    EXPECT_TRUE(none.Layers()->LastAddError().contains("Image format not available: MrSID"));

    ovnImage::setMrSIDDecoderFactory([] { return std::make_shared<TiledFakeMrSID>(); });
    CMap map;
    const auto layer = add(map, list);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->ImageKind(), CImageLayer::MrSID);
    ASSERT_EQ(layer->TilesCount(), 2);
    expectRect(layer->TilesFullExtent(1), 0, 50, 50, 100);
    expectRect(layer->TilesFullExtent(2), 100, 50, 150, 100);
    EXPECT_EQ(layer->ColWidth(), 0.5);
    EXPECT_EQ(layer->RowWidth(), 0.5);
    Canvas c(150, 50);
    TDevice d = device(c, {0, 50, 150, 100});
    EXPECT_TRUE(static_cast<ILayer&>(*layer).Draw(d, false, false));
    EXPECT_EQ(c.image.pixel(25, 25) & 0xFFFFFF, 0x5A5A5Au);
    EXPECT_EQ(c.image.pixel(75, 25) & 0xFFFFFF, 0xFFFFFFu); // the gap between the tiles
    EXPECT_EQ(c.image.pixel(125, 25) & 0xFFFFFF, 0x5A5A5Au);
    ovnImage::setMrSIDDecoderFactory({});
}

// ---- map documents and legends -----------------------------------------------------------------

// A tiled layer in a map document: its list or index is the layer's path
// (relative, found again in any letter case) and its placement is kept.
TEST_F(TiledImageTest, MapDocumentsKeepTiledLayers)
{
    fourTiles();
    CMap map;
    const auto listLayer = add(map, root + "/tiles/all.lst");
    ASSERT_TRUE(listLayer);
    listLayer->setName("Tegels");
    const QString file = root + "/kaart.map";
    ASSERT_TRUE(map.SaveMap(file));
    QByteArray doc = shapetest::readFile(file);
    EXPECT_TRUE(doc.contains("Path=.\\tiles\\all.lst\r\n")) << doc.constData();
    EXPECT_TRUE(doc.contains("[Layer1:Georeference]\r\nName=Tegels\r\nFullExtent=0,0,40,20\r\nNCOLS=1\r\nNROWS=1\r\n"
                             "XDIM=40\r\nYDIM=20\r\n"))
        << doc.constData();

    // Another letter case in the document; the load events reach the host.
    ASSERT_TRUE(shapetest::writeFile(file, doc.replace("all.lst", "ALL.LST")));
    CMap back;
    int32_t finished = -1;
    back.LayerLoadFinish.connect([&](const QString&, int32_t n) { finished = n; });
    ASSERT_EQ(back.LoadMap(file), -1);
    EXPECT_EQ(finished, 4);
    const auto b = std::dynamic_pointer_cast<CImageLayer>(back.Layers()->Item(1));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->TilesCount(), 4);
    EXPECT_EQ(b->Name(), "Tegels");
    EXPECT_EQ(b->FullExtent()->xMax(), 40);
    EXPECT_EQ(b->ColWidth(), 40);

    // The stored placement does not hide tiles added to the list since.
    tile("tiles/east.bmp", 20, 10, Qt::gray, 40, 20, 1);
    shapetest::writeFile(root + "/tiles/all.lst", shapetest::readFile(root + "/tiles/all.lst") + "east.bmp\r\n");
    CMap grown;
    ASSERT_EQ(grown.LoadMap(file), -1);
    EXPECT_EQ(grown.Layers()->Item(1)->FullExtent()->xMax(), 60);
    EXPECT_EQ(grown.FullExtent()->xMax(), 60);

    // Written as an index, the layer is saved with the index as its path.
    ASSERT_TRUE(b->SaveDefaults());
    ASSERT_TRUE(back.SaveMap(file));
    EXPECT_TRUE(shapetest::readFile(file).contains("all.imt\r\n"));
    CMap fromIndex;
    ASSERT_EQ(fromIndex.LoadMap(file), -1);
    const auto i = std::dynamic_pointer_cast<CImageLayer>(fromIndex.Layers()->Item(1));
    ASSERT_TRUE(i);
    EXPECT_EQ(i->TilesCount(), 4);
    EXPECT_EQ(i->Filename().right(7).toLower(), "all.imt");
}

TEST_F(TiledImageTest, ImageLayersDrawTheirLegendBlock)
{
    const QString list = fourTiles();
    CMap map;
    const auto layer = add(map, list);
    ASSERT_TRUE(layer);
    auto legend = std::dynamic_pointer_cast<ILayerLegend>(layer);
    ASSERT_TRUE(legend);
    // Without a name the title is the file's caption.
    Canvas c(200, 60);
    int32_t w = 0, h = 0;
    EXPECT_EQ(legend->GetLegendExtent(c.dc, w, h, 0), 1);
    gdi::SIZE caption;
    EXPECT_EQ(GetFileCaption(list), "All.lst");
    gdi::GetTextExtentPoint(c.dc, "All.lst", &caption);
    EXPECT_EQ(w, caption.cx);
    EXPECT_EQ(h, caption.cy);
    EXPECT_GT(w, 0);
    EXPECT_EQ(legend->DrawLegend(c.dc, 10, 10, 20, 12, 0, 0), 0);
    // The grey box: its top row and left column in grey, a grid of grey
    // lines every 4 pixels from the box's corner inside, white between.
    EXPECT_EQ(c.image.pixel(10, 10) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(c.image.pixel(14, 14) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(c.image.pixel(16, 16) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(c.image.pixel(39, 15) & 0xFFFFFF, 0x808080u); // right edge at 10 + 30 - 1
    EXPECT_EQ(c.image.pixel(41, 15) & 0xFFFFFF, 0xFFFFFFu);
    // The title from X + 2 XOffSet on.
    bool title = false;
    for (int x = 50; x < 200 && !title; ++x)
        for (int y = 10; y < 10 + h && !title; ++y) title = c.inked(x, y);
    EXPECT_TRUE(title);
    for (int y = 0; y < 60; ++y) EXPECT_FALSE(c.inked(45, y)) << y;
    testsupport::keepPicture(c.image, QStringLiteral("image-layer-legend"));

    // Through the map's layer collection, with a name.
    layer->setName("Luchtfoto");
    Canvas all(200, 60);
    auto layers = std::dynamic_pointer_cast<ILayerLegend>(map.Layers());
    ASSERT_TRUE(layers);
    w = h = 0;
    EXPECT_EQ(layers->GetLegendExtent(all.dc, w, h, 0), 0);
    gdi::GetTextExtentPoint(all.dc, "Luchtfoto", &caption);
    EXPECT_EQ(w, caption.cx);
    EXPECT_EQ(layers->DrawLegend(all.dc, 10, 10, 20, 12, 0, 0), 0);
    EXPECT_EQ(all.image.pixel(10, 10) & 0xFFFFFF, 0x808080u);
}

} // namespace
