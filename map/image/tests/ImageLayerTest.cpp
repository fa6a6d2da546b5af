// Image layers: placement without and with a world file (also against
// GDAL), extent edits, the world file written back, drawing clipped at the
// frame, the formats that need an outside decoder (with fake decoders), and
// image layers in a saved map document.
#include "gdi/Gdi.h"
#include "map/document/Map.h"
#include "map/image/ImageDecoders.h"
#include "map/image/ImageLayer.h"
#include "map/image/MrSID.h"
#include "map/mapfile/MapIO.h"
#include "vb/Error.h"

#include "map/document/tests/Canvas.h"
#include "map/shape/tests/ShapeTestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Registers the image layer kind and the map document reader and writer before each test. Each
// test has a temporary directory of its own, so files and world files left by one cannot place the
// pictures of another.
class ImageLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ovnMap::registerImageLayerKind();
        ovnMap::registerMapDocumentIO();
    }
    // Writes a plain picture of one colour and returns its path. The format is given outright, so
    // the extension in the name does not decide it.
    QString picture(const char* name, int w, int h, QColor colour = Qt::red)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }
    // Adds the file the way a map does, through its layer list, and narrows the result to an image
    // layer. A failure is only recorded here and null comes back, so callers assert on the result
    // before they use it.
    std::shared_ptr<CImageLayer> add(CMap& map, const QString& file)
    {
        auto layer = std::dynamic_pointer_cast<CImageLayer>(map.Layers()->Add(file));
        EXPECT_TRUE(layer) << map.Layers()->LastAddError().toStdString();
        return layer;
    }
    QTemporaryDir dir;
};

// Sets the sides one after another. On the full extent of an image layer these are edits that
// stretch the picture, so only the state after the last one is the placement meant.
void setExtent(CExtent& e, double x0, double y0, double x1, double y1)
{
    e.setxMin(x0), e.setyMin(y0), e.setxMax(x1), e.setyMax(y1);
}

TEST_F(ImageLayerTest, PlacedInTheViewWithoutAWorldFile)
{
    CMap map;
    setExtent(*map.ZoomExtent(), 0, 0, 1000, 500);
    const auto layer = add(map, picture("p.bmp", 100, 50));
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->LayerType(), mplLTImage);
    EXPECT_EQ(layer->Cols(), 100);
    EXPECT_EQ(layer->Rows(), 50);
    // The picture takes half the width of the view: 500 units over 100 pixels is 5 a pixel, and 50
    // rows make it 250 high. The row step is negative because rows run downwards. The upper left
    // pixel centre lies half a pixel inside the corner (250, 450), at (252.5, 447.5).
    EXPECT_EQ(layer->ColWidth(), 5);
    EXPECT_EQ(layer->RowWidth(), -5);
    EXPECT_EQ(layer->WorldInfo().xCULPixel, 252.5);
    EXPECT_EQ(layer->WorldInfo().yCULPixel, 447.5);
    const auto& e = *layer->FullExtent();
    EXPECT_EQ(e.xMin(), 250);
    EXPECT_EQ(e.xMax(), 750);
    EXPECT_EQ(e.yMin(), 200);
    EXPECT_EQ(e.yMax(), 450);
    EXPECT_FALSE(layer->WorldFileValid());

    // An all-zero view: pixels of one unit from (0, 0) downwards.
    CMap zero;
    const auto z = add(zero, picture("q.bmp", 100, 50));
    ASSERT_TRUE(z);
    EXPECT_EQ(z->FullExtent()->xMin(), 0);
    EXPECT_EQ(z->FullExtent()->xMax(), 100);
    EXPECT_EQ(z->FullExtent()->yMin(), -50);
    EXPECT_EQ(z->FullExtent()->yMax(), 0);

    // Editing the extent stretches the picture into it.
    layer->FullExtent()->setxMax(1250); // twice as wide
    // 1000 units over 100 columns is 10 a column, and the first pixel centre moves to 250 + 5. The
    // rows keep their height, so the picture may lose its proportions.
    EXPECT_EQ(layer->ColWidth(), 10);
    EXPECT_EQ(layer->RowWidth(), -5);
    EXPECT_EQ(layer->WorldInfo().xCULPixel, 255);

    // The placement is written into the world file and read back.
    ASSERT_TRUE(layer->SaveDefaults());
    // This map has an all-zero view, which by itself would place the picture at (0, 0) with pixels
    // of one unit. The extent found below can therefore only come from the world file.
    CMap again;
    const auto b = add(again, layer->Filename());
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->WorldFileValid());
    EXPECT_EQ(b->FullExtent()->xMin(), 250);
    EXPECT_EQ(b->FullExtent()->xMax(), 1250);
    EXPECT_EQ(b->FullExtent()->yMin(), 200);
    EXPECT_EQ(b->FullExtent()->yMax(), 450);
}

TEST_F(ImageLayerTest, BadPicturesGiveAClearError)
{
    CMap map;
    // The text begins with BM and is long enough to hold a header size, but the bytes there give
    // none of the known sizes. The check for files cut short thus leaves it alone, and the error
    // is that of the picture reader.
    ASSERT_TRUE(shapetest::writeFile(dir.filePath("broken.bmp"), "BM not really a bitmap"));
    EXPECT_FALSE(map.Layers()->Add(dir.filePath("broken.bmp")));
    EXPECT_TRUE(map.Layers()->LastAddError().contains("Picture could not be read")) << map.Layers()->LastAddError().toStdString();
    CImageLayer layer;
    layer.setFilename(dir.filePath("broken.bmp"));
    // LoadHeader answers with an error number instead of throwing, and the layer stays invalid.
    EXPECT_EQ(layer.LoadHeader(), 31037);
    EXPECT_FALSE(layer.Valid());
    // A missing tile index is no index: no error, and no layer.
    layer.setFilename(dir.filePath("tiles.imt"));
    // A result of 0 does not mean that there is something to show: Valid has to be asked as well.
    EXPECT_EQ(layer.LoadHeader(), 0);
    EXPECT_FALSE(layer.Valid());
    // Tiles count from 1, and this layer has none, so both numbers lie outside the list. The
    // answers are an empty name and an empty extent, not an error.
    EXPECT_EQ(layer.TilesFileName(0), "");
    EXPECT_EQ(layer.TilesFullExtent(1).xMax, 0);
}

// GDAL writes a picture with a world file; our extent is the one gdalinfo
// reports.
TEST_F(ImageLayerTest, WorldFilePlacementAgreesWithGdal)
{
    if (!shapetest::haveTool("gdal_translate") || !shapetest::haveTool("gdalinfo")) GTEST_SKIP() << "GDAL not installed";
    picture("src.bmp", 20, 10, Qt::blue);
    const QString out = dir.filePath("pic.bmp");
    // 200 x 100 pixels are laid over x 10 to 110 and y 50 to 100, so a pixel is 0.5 units. The
    // world file holds pixel centres, so the layer has to go back a quarter of a unit to reach the
    // corners that gdalinfo prints.
    ASSERT_FALSE(shapetest::runTool("gdal_translate", {"-q", "-of", "BMP", "-outsize", "200", "100", "-a_ullr", "10", "100",
                                                       "110", "50", "-co", "WORLDFILE=YES", dir.filePath("src.bmp"), out})
                     .isNull());
    const QString info = shapetest::runTool("gdalinfo", {out});
    // Both expressions take the first pair of numbers in brackets after the name of the corner,
    // which are its x and y.
    const auto ul = QRegularExpression("Upper Left\\s*\\(\\s*([-\\d.]+),\\s*([-\\d.]+)\\)").match(info);
    const auto lr = QRegularExpression("Lower Right\\s*\\(\\s*([-\\d.]+),\\s*([-\\d.]+)\\)").match(info);
    ASSERT_TRUE(ul.hasMatch() && lr.hasMatch()) << info.toStdString();
    CMap map;
    const auto layer = add(map, out);
    ASSERT_TRUE(layer);
    EXPECT_TRUE(layer->WorldFileValid());
    EXPECT_NEAR(layer->FullExtent()->xMin(), ul.captured(1).toDouble(), 1e-9);
    EXPECT_NEAR(layer->FullExtent()->yMax(), ul.captured(2).toDouble(), 1e-9);
    EXPECT_NEAR(layer->FullExtent()->xMax(), lr.captured(1).toDouble(), 1e-9);
    EXPECT_NEAR(layer->FullExtent()->yMin(), lr.captured(2).toDouble(), 1e-9);
    // Checked against the numbers asked for as well, so that the test does not rest on the parsed
    // output of gdalinfo alone.
    EXPECT_DOUBLE_EQ(layer->FullExtent()->xMin(), 10);
    EXPECT_DOUBLE_EQ(layer->FullExtent()->yMin(), 50);
}

TEST_F(ImageLayerTest, DrawingIsClippedAtTheFrame)
{
    CMap map;
    setExtent(*map.ZoomExtent(), 0, 0, 100, 100);
    const auto layer = add(map, picture("r.bmp", 40, 40));
    ASSERT_TRUE(layer);
    // The picture reaches a quarter of its width beyond the frame's left edge.
    setExtent(*layer->FullExtent(), -10, 20, 30, 60);
    // One pixel a unit, with y turned over: device y is 100 minus map y. The picture covers device
    // rows 40 to 80 and columns up to 30, cut off at column 0. The probes lie at the frame's edge,
    // just inside the right side, just outside it, and five rows off the picture.
    Canvas c(101, 101);
    TDevice d;
    d.hDC = c.dc, d.Frame = {0, 0, 100, 100}, d.ZoomExtent = {0, 0, 100, 100};
    EXPECT_TRUE(DrawPictureLayer(*layer, d));
    EXPECT_TRUE(c.inked(0, 60));
    EXPECT_TRUE(c.inked(28, 45));
    EXPECT_FALSE(c.inked(32, 45));
    EXPECT_FALSE(c.inked(10, 35)); // below the picture (map y 65)
    // A layer whose picture was never loaded draws nothing and answers False.
    CImageLayer empty;
    EXPECT_FALSE(DrawPictureLayer(empty, d));
}

// ---- outside decoders -------------------------------------------------------------------------

// A MrSID "library" over a grey or colour test image: records what it is
// asked to decode.
class FakeMrSID : public ovnImage::MrSIDDecoder {
public:
    // These defaults make the colour kind of image that DrawMrSIDImage accepts; a test changes one
    // of them to have it refused.
    int32_t width = 1000, height = 500, bands = 3, space = 1, type = 1;
    // The origin is the centre of the upper left pixel and ry is negative, so the image spans x
    // 1000 to 2000 and y 1500 to 2000.
    double x0 = 1000.5, y0 = 1999.5, rx = 1, ry = -1;
    QString openable;
    int32_t decodedW = 0, decodedH = 0;
    double decodedScale = 0;
    // Any handle but 0 would do; 0 is how a decoder tells that it cannot open the file.
    int32_t openMrSIDImageFile(const QString& f) override { return f == openable ? 7 : 0; }
    void closeImage(int32_t) override {}
    int32_t getWidth(int32_t) override { return width; }
    int32_t getHeight(int32_t) override { return height; }
    int32_t getNumBands(int32_t) override { return bands; }
    int32_t getColorSpace(int32_t) override { return space; }
    int32_t getDataType(int32_t) override { return type; }
    double getGeoXOrigin(int32_t) override { return x0; }
    double getGeoYOrigin(int32_t) override { return y0; }
    double getGeoXResolution(int32_t) override { return rx; }
    double getGeoYResolution(int32_t) override { return ry; }
    double getGeoXRotation(int32_t) override { return 0; }
    double getGeoYRotation(int32_t) override { return 0; }
    // The position asked for is ignored, since the whole area gets one colour. For a grey image
    // the second and third addresses are null together, so testing one of them is enough. The
    // three values differ, so that bands put in the wrong channel show in the pixel.
    bool decode(int32_t, double, double, int32_t w, int32_t h, double scale, uint8_t* b[3]) override
    {
        decodedW = w, decodedH = h, decodedScale = scale;
        for (int32_t i = 0; i < w * h; ++i) {
            b[0][i] = 200;
            if (b[1]) b[1][i] = 10, b[2][i] = 20;
        }
        return true;
    }
};

TEST(MrSIDScale, PowersOfTwo)
{
    // The halves are the cases to watch: 0.5 goes to 1.5 and rounds to the even 2, giving 0.25,
    // while 1 goes to 0.5 and rounds to 0, giving 1. Above 1 the power at or below counts, so 1.5
    // gives 1 and 4 stays 4. Powers of two are exact in a double, so plain equality will do.
    struct {
        double m, scale;
    } cases[] = {{0.3, 0.25}, {0.5, 0.25}, {1, 1}, {0.2, 0.125}, {0.9, 0.5}, {3, 2}, {4, 4}, {1.5, 1}};
    for (const auto& c : cases) EXPECT_EQ(MrSIDDecodeScale(c.m), c.scale) << c.m;
}

TEST_F(ImageLayerTest, MrSIDThroughADecoder)
{
    const QString sid = dir.filePath("luchtfoto.sid");
    ASSERT_TRUE(shapetest::writeFile(sid, "not read by the fake"));
    // Without a decoder: a clear error, no layer.
    ovnImage::setMrSIDDecoderFactory({});
    CMap none;
    EXPECT_FALSE(none.Layers()->Add(sid));
    EXPECT_TRUE(none.Layers()->LastAddError().contains("Image format not available: MrSID"));

    auto fake = std::make_shared<FakeMrSID>();
    fake->openable = sid;
    // Each request gets the same fake, so a change made to it later in the test holds for the next
    // read or draw, and what it recorded can be looked at afterwards.
    ovnImage::setMrSIDDecoderFactory([fake] { return fake; });
    CMap map;
    const auto layer = add(map, sid);
    ASSERT_TRUE(layer);
    // Half a pixel outward from the origin (1000.5, 1999.5), then 1000 columns to the right and
    // 500 rows down.
    EXPECT_EQ(layer->FullExtent()->xMin(), 1000);
    EXPECT_EQ(layer->FullExtent()->xMax(), 2000);
    EXPECT_EQ(layer->FullExtent()->yMax(), 2000);
    EXPECT_EQ(layer->FullExtent()->yMin(), 1500);
    EXPECT_EQ(layer->RowWidth(), 1); // made positive

    // The whole 1000-pixel image in 300 pixels: decoded at 1/4, 250 wide.
    Canvas c(300, 150);
    TDevice d;
    d.hDC = c.dc, d.Frame = {0, 0, 300, 150}, d.ZoomExtent = {1000, 1500, 2000, 2000};
    EXPECT_TRUE(DrawMrSIDImage(sid, {1000, 1500, 2000, 2000}, d));
    // Both directions ask for 0.3, which becomes 1/4: 1000 x 500 pixels decode to 250 x 125. The
    // stretch then fills the 300 x 150 canvas, so its middle pixel is painted.
    EXPECT_EQ(fake->decodedScale, 0.25);
    EXPECT_EQ(fake->decodedW, 250);
    EXPECT_EQ(fake->decodedH, 125);
    EXPECT_EQ(c.image.pixel(150, 75) & 0xFFFFFF, 0xC80A14u); // bands 0, 1, 2 are red, green, blue

    // Two bands, or a file the decoder cannot open: nothing drawn.
    Canvas blank(300, 150);
    d.hDC = blank.dc;
    fake->bands = 2;
    EXPECT_FALSE(DrawMrSIDImage(sid, {1000, 1500, 2000, 2000}, d));
    // Put back, so that the next refusal can only come from the file name.
    fake->bands = 3;
    EXPECT_FALSE(DrawMrSIDImage(dir.filePath("other.sid"), {1000, 1500, 2000, 2000}, d));
    EXPECT_FALSE(blank.inked(150, 75));

    // A ".sdw" beside the image wins over the image's own georeference; one
    // whose last three values read 0 is read again line by line.
    ASSERT_TRUE(shapetest::writeFile(dir.filePath("luchtfoto.sdw"), "2\r\n0\r\n0\r\n-2\r\n500.5\r\n900.5\r\n"));
    TWorldInfo info;
    TRectDouble extent;
    int32_t rows = 0, cols = 0;
    QString message;
    ASSERT_TRUE(ReadMrSIDInfo(sid, info, extent, rows, cols, message));
    // The file gives pixels of 2 units, so the edge lies one unit left of 500.5, and 1000 columns
    // reach 2499.5. The fake's own origin of 1000.5 plays no part. The row step of -2 comes back
    // as 2.
    EXPECT_EQ(extent.xMin, 499.5);
    EXPECT_EQ(extent.xMax, 2499.5);
    EXPECT_EQ(info.yPixel, 2);
    // A semicolon does not separate fields, so the first one is "2;x", from which Val takes the
    // leading 2. The other five values keep their places.
    ASSERT_TRUE(shapetest::writeFile(dir.filePath("odd.sdw"), "2;x\n0\n0\n-2\n10\n20\n"));
    ASSERT_TRUE(ReadSdwFile(dir.filePath("odd.sdw"), info, message));
    EXPECT_EQ(info.xPixel, 2);
    EXPECT_EQ(info.yCULPixel, 20);
    EXPECT_FALSE(ReadMrSIDInfo(dir.filePath("other.sid"), info, extent, rows, cols, message));
    EXPECT_EQ(message, "file not found: " + dir.filePath("other.sid"));
    // The factory outlives the test, so it is taken away again.
    ovnImage::setMrSIDDecoderFactory({});
}

// Stands in for an ECW decoder and notes the name of each viewing call in order, which lets a test
// see whether the file was touched at all. The size and georeference getters leave no trace.
class FakeEcw : public ovnImage::EcwDecoder {
public:
    double cellY = -1;
    QStringList calls;
    void OpenFile(const QString&, bool) override { calls << "open"; }
    void CloseFile(bool) override { calls << "close"; }
    int32_t Width() override { return 200; }
    int32_t Height() override { return 100; }
    int32_t BandCount() override { return 3; }
    double CellSizeX() override { return 1; }
    double CellSizeY() override { return cellY; }
    double OriginX() override { return 0; }
    double OriginY() override { return 1000; }
    void SetView(int32_t, int32_t, int32_t, double, double, double, double) override { calls << "set"; }
    void ReadView(double, double, double, double, int32_t, int32_t) override { calls << "read"; }
    void DrawView(int32_t, int32_t l, int32_t t, int32_t r, int32_t b, double, double, double, double) override
    {
        calls << QStringLiteral("draw %1 %2 %3 %4").arg(l).arg(t).arg(r).arg(b);
    }
};

TEST_F(ImageLayerTest, EcwThroughADecoder)
{
    const QString ecw = dir.filePath("kaart.ecw");
    ASSERT_TRUE(shapetest::writeFile(ecw, "x"));
    ovnImage::setEcwDecoderFactory({});
    CMap none;
    EXPECT_FALSE(none.Layers()->Add(ecw));
    EXPECT_TRUE(none.Layers()->LastAddError().contains("Image format not available: ECW"));
    // The sign of the cell height tells which way the rows run from the origin at y 1000: with -1
    // they go down to 900, with 1 up to 1100. Here the origin is the edge of the image itself, so
    // no half pixel is taken off.
    for (double cellY : {-1.0, 1.0}) {
        // Points at the newest decoder the factory made without owning it: the unique_ptr goes to
        // whoever asked, so the pointer is good only while that owner keeps the decoder.
        FakeEcw* last = nullptr;
        // The lambda refers to variables that live for one pass of the loop. Each pass sets a new
        // factory, and the last one is cleared after the loop, before anything asks for a decoder
        // again.
        ovnImage::setEcwDecoderFactory([&] {
            auto f = std::make_unique<FakeEcw>();
            f->cellY = cellY;
            last = f.get();
            return f;
        });
        CMap map;
        const auto layer = add(map, ecw);
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->FullExtent()->yMin(), cellY < 0 ? 900 : 1000);
        EXPECT_EQ(layer->FullExtent()->yMax(), cellY < 0 ? 1000 : 1100);
        // Outside the view: False without opening the file.
        TDevice d;
        d.Frame = {0, 0, 100, 50}, d.ZoomExtent = {5000, 5000, 6000, 6000};
        // Drops what was noted while the layer was read, so that the list holds the calls of the
        // drawing alone.
        last->calls.clear();
        EXPECT_FALSE(DrawEcwImage(ecw, {0, 900, 200, 1000}, d, *last));
        EXPECT_TRUE(last->calls.isEmpty());
        d.ZoomExtent = {0, 900, 200, 1000};
        EXPECT_TRUE(DrawEcwImage(ecw, {0, 900, 200, 1000}, d, *last));
        // As many calls as the fake has kinds to note: open, set, read, draw and close. The device
        // has no drawing surface, which is fine because the fake paints nothing.
        EXPECT_EQ(last->calls.size(), 5);
    }
    ovnImage::setEcwDecoderFactory({});
}

// An image layer in a map document: a moved picture keeps its placement in
// a georeference sub-section.
TEST_F(ImageLayerTest, MapDocumentKeepsThePlacement)
{
    CMap map;
    setExtent(*map.ZoomExtent(), 0, 0, 1000, 500);
    const auto layer = add(map, picture("bg.bmp", 100, 50));
    ASSERT_TRUE(layer);
    // 200 units over 100 columns and 100 units over 50 rows, hence XDIM 2 and YDIM -2 in the
    // document. No world file holds this placement yet, so the document has to carry it.
    setExtent(*layer->FullExtent(), 100, 100, 300, 200);
    const QString file = dir.filePath("img.map");
    ASSERT_TRUE(map.SaveMap(file));
    // Kept for the last part of the test, as the file is saved over in between.
    const QByteArray text = shapetest::readFile(file);
    EXPECT_TRUE(text.contains("[Layer1:Georeference]\r\nName=")) << text.constData();
    EXPECT_TRUE(text.contains("NCOLS=100\r\nNROWS=50\r\nXDIM=2\r\nYDIM=-2\r\n"));
    CMap back;
    // LoadMap answers -1 when the document was read.
    ASSERT_EQ(back.LoadMap(file), -1);
    const auto b = std::dynamic_pointer_cast<CImageLayer>(back.Layers()->Item(1));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->FullExtent()->xMin(), 100);
    EXPECT_EQ(b->FullExtent()->yMax(), 200);
    EXPECT_EQ(b->ColWidth(), 2);
    // Saved where the world file agrees: no sub-section.
    ASSERT_TRUE(b->SaveDefaults());
    ASSERT_TRUE(back.SaveMap(file));
    EXPECT_FALSE(shapetest::readFile(file).contains("Georeference"));
    // A stored placement for another picture size is ignored.
    ASSERT_TRUE(shapetest::writeFile(file, QByteArray(text).replace("NCOLS=100", "NCOLS=101")));
    CMap stale;
    ASSERT_EQ(stale.LoadMap(file), -1);
    EXPECT_EQ(std::dynamic_pointer_cast<CImageLayer>(stale.Layers()->Item(1))->FullExtent()->xMax(), 300); // from the world file
}

} // namespace
