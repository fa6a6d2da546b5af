// Shape files: header counts and extent (also against GDAL), drawing with
// holes, multipoints and labels, the hit test and the highlight.
#include "map/document/Labels.h"
#include "map/document/MapLib.h"
#include "map/shape/Dbase.h"
#include "map/document/Layers.h"
#include "map/document/Map.h"
#include "map/mapfile/MapIO.h"
#include "map/shape/Shape.h"
#include "map/vector/VectorLayer.h"
#include "vb/Error.h"

#include "map/document/tests/Canvas.h"
#include "map/shape/tests/ShapeTestSupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using namespace shapetest;
using namespace ovnMap;

namespace {

// Square 0..10 with the hole 3..6, as a polygon record.
const ShapeRec kSquareWithHole{5, {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, {{3, 3}, {6, 3}, {6, 6}, {3, 6}, {3, 3}}}};

class ShapeTest : public ::testing::Test {
protected:
    void SetUp() override { ovnMap::registerShapeLayerKind(); }
    QTemporaryDir dir;
    QString base(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(ShapeTest, HeaderCountsByType)
{
    struct Case {
        const char* name;
        int32_t type;
        std::vector<ShapeRec> recs;
        int32_t points, lines, polygons;
    } cases[] = {
        {"polygons", 5, {kSquareWithHole, {5, {{{20, 20}, {20, 30}, {30, 30}, {20, 20}}}}}, 0, 0, 2},
        {"points", 1, {{1, {{{1, 2}}}}, {1, {{{3, 4}}}}, {1, {{{5, 6}}}}}, 3, 0, 0},
        {"multipoints count as points", 18, {{8, {{{1, 2}, {3, 4}}}}}, 1, 0, 0},
        {"lines", 3, {{3, {{{0, 0}, {5, 5}}}}}, 0, 1, 0},
        {"null shapes leave the counts", 0, {{0, {}}, {0, {}}}, 7, 7, 7},
        {"no records", 5, {}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        makeShape(base(c.name), c.type, c.recs);
        TMPLHeader h;
        h.Points = h.Lines = h.Polygons = 7;
        ASSERT_TRUE(ReadSHXHeader(base(c.name) + ".shp", h)) << c.name;
        EXPECT_EQ(h.Count, int32_t(c.recs.size())) << c.name;
        EXPECT_EQ(h.Points, c.points) << c.name;
        EXPECT_EQ(h.Lines, c.lines) << c.name;
        EXPECT_EQ(h.Polygons, c.polygons) << c.name;
    }
    TMPLHeader h;
    ReadSHXHeader(base("polygons") + ".shp", h);
    EXPECT_EQ(h.Extent.xMin, 0);
    EXPECT_EQ(h.Extent.yMax, 30);
}

TEST_F(ShapeTest, DamagedFilesAreRefused)
{
    makeShape(base("p"), 5, {kSquareWithHole});
    QByteArray shp = readFile(base("p") + ".shp"), shx = readFile(base("p") + ".shx");
    // A wrong code in the main file: false, the header untouched.
    QByteArray badCode = shp;
    badCode[3] = 0;
    writeFile(base("bad") + ".shp", badCode);
    writeFile(base("bad") + ".shx", shx);
    TMPLHeader h;
    h.Count = 42;
    EXPECT_FALSE(ReadSHXHeader(base("bad") + ".shp", h));
    EXPECT_EQ(h.Count, 42);
    // An index that promises a million entries.
    QByteArray longIndex = shx;
    longIndex[24] = 0x7F;
    writeFile(base("long") + ".shp", shp);
    writeFile(base("long") + ".shx", longIndex);
    EXPECT_FALSE(ReadSHXHeader(base("long") + ".shp", h));
    // A record whose point count lies far beyond the file: drawing reports an
    // error, hit tests raise 62; nothing is read past the end.
    QByteArray hugeCount = shp;
    hugeCount[100 + 12 + 36 + 4 + 3] = 0x40; // number of points
    writeFile(base("huge") + ".shp", hugeCount);
    writeFile(base("huge") + ".shx", shx);
    Canvas c(100, 100);
    TDevice d;
    d.Aspect = 1, d.hDC = c.dc, d.Frame = {0, 0, 99, 99}, d.ViewPort = d.Frame, d.ZoomExtent = {0, 0, 10, 10};
    TLayerStyle style;
    clearPendingError();
    EXPECT_TRUE(DrawShapeFileNamed(d, base("huge") + ".shp", style, false));
    ASSERT_TRUE(pendingError());
    EXPECT_EQ(pendingError()->number(), vb::err::InputPastEndOfFile);
    clearPendingError();
    QString id, name;
    int32_t type = 0;
    TRectDouble box;
    try {
        FindShapeAtPoint(base("huge") + ".shp", 1, 1, 0.1, id, name, type, box);
        ADD_FAILURE();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::err::InputPastEndOfFile);
    }
}

// GDAL writes the files; our header agrees with what ogrinfo reports.
TEST_F(ShapeTest, HeaderAgreesWithGdal)
{
    if (!haveTool("ogr2ogr") || !haveTool("ogrinfo")) GTEST_SKIP() << "GDAL tools not installed";
    const QString json = dir.filePath("in.geojson");
    ASSERT_TRUE(writeFile(json, R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"ID":"A1"},"geometry":{"type":"Polygon","coordinates":[[[0,0],[10,0],[10,10],[0,10],[0,0]],[[3,3],[3,6],[6,6],[6,3],[3,3]]]}},
{"type":"Feature","properties":{"ID":"B2"},"geometry":{"type":"Polygon","coordinates":[[[20,-5],[25,-5],[25,2.5],[20,-5]]]}},
{"type":"Feature","properties":{"ID":"C3"},"geometry":{"type":"MultiPolygon","coordinates":[[[[40,0],[41,0],[41,1],[40,0]]],[[[42,0],[43,0],[43,1],[42,0]]]]}}]})"));
    for (const char* dim : {"XY", "XYZ"}) {
        const QString shp = dir.filePath(QStringLiteral("gdal%1.shp").arg(QString::fromLatin1(dim)));
        ASSERT_FALSE(runTool("ogr2ogr", {"-f", "ESRI Shapefile", "-dim", dim, shp, json}).isNull());
        const QString info = runTool("ogrinfo", {"-ro", "-al", "-so", shp});
        const auto count = QRegularExpression("Feature Count: (\\d+)").match(info);
        const auto extent = QRegularExpression("Extent: \\(([-\\d.]+), ([-\\d.]+)\\) - \\(([-\\d.]+), ([-\\d.]+)\\)").match(info);
        ASSERT_TRUE(count.hasMatch() && extent.hasMatch()) << info.toStdString();
        TMPLHeader h;
        ASSERT_TRUE(ReadSHXHeader(shp, h)) << dim;
        EXPECT_EQ(h.Count, count.captured(1).toInt());
        EXPECT_EQ(h.Polygons, h.Count);
        EXPECT_DOUBLE_EQ(h.Extent.xMin, extent.captured(1).toDouble());
        EXPECT_DOUBLE_EQ(h.Extent.yMin, extent.captured(2).toDouble());
        EXPECT_DOUBLE_EQ(h.Extent.xMax, extent.captured(3).toDouble());
        EXPECT_DOUBLE_EQ(h.Extent.yMax, extent.captured(4).toDouble());
        // Every feature is found by a click inside it, the hole excluded.
        QString id, name;
        int32_t type = 0;
        TRectDouble box;
        EXPECT_EQ(FindShapeAtPoint(shp, 1, 1, 0.01, id, name, type, box), 1);
        EXPECT_EQ(name, QString("A1").leftJustified(name.size()));
        EXPECT_EQ(FindShapeAtPoint(shp, 4.5, 4.5, 0.01, id, name, type, box), 0);
        EXPECT_EQ(FindShapeAtPoint(shp, 24, -4, 0.01, id, name, type, box), 2);
        EXPECT_EQ(FindShapeAtPoint(shp, 42.9, 0.1, 0.01, id, name, type, box), 3);
        EXPECT_EQ(type, std::string(dim) == "XY" ? 5 : 15);
    }
}

// A device of 100 x 100 pixels on the world 0..10.
struct Drawing {
    Canvas c{100, 100};
    TDevice d;
    Drawing()
    {
        d.Aspect = 1, d.hDC = c.dc, d.Frame = {0, 0, 99, 99}, d.ViewPort = d.Frame, d.ZoomExtent = {0, 0, 10, 10};
        ClearLabelEdges();
    }
    uint32_t rgb(int x, int y) const { return c.image.pixel(x, y) & 0xFFFFFF; }
};

TLayerStyle polygonStyle()
{
    TLayerStyle s;
    s.Line.Color = 0x800000;
    s.Line.Width = -1;
    s.Fill.Color = 0xC0FFC0;
    s.Fill.Style = mplFSSolid;
    s.Symbol.Style = mplSTSquare;
    s.Symbol.Size = -6;
    s.Symbol.Line.Color = 0x0000FF;
    s.Label.Font.Name = "Arial";
    s.Label.Font.Size = 8;
    s.Label.Font.Transparent = true;
    return s;
}
constexpr uint32_t kShapeWhite = 0xFFFFFF, kShapeFill = 0xC0FFC0;

TEST_F(ShapeTest, DrawsPolygonsWithHolesAndPointsByTheirFirstPoint)
{
    makeShape(base("p"), 5, {kSquareWithHole});
    Drawing dr;
    dr.d.ZoomExtent = {-5, -5, 15, 15};
    TLayerStyle style = polygonStyle();
    EXPECT_FALSE(DrawShapeFileNamed(dr.d, base("p") + ".shp", style, false));
    EXPECT_EQ(dr.rgb(30, 30), kShapeFill);  // world (1, 9)
    EXPECT_EQ(dr.rgb(47, 47), kShapeWhite); // world (4.5, 5.5): the hole
    EXPECT_EQ(dr.rgb(5, 5), kShapeWhite);

    // Multipoints: drawn whole when their first point is in view, not at all
    // otherwise. Symbols of -5 pixels; below 2 pixels a single pixel.
    makeShape(base("m"), 8, {{8, {{{1, 1}, {5, 5}}}}, {8, {{{20, 20}, {8, 8}}}}});
    Drawing m;
    TLayerStyle ms = polygonStyle();
    ms.Symbol.Size = -5;
    EXPECT_FALSE(DrawShapeFileNamed(m.d, base("m") + ".shp", ms, false));
    EXPECT_EQ(m.rgb(10, 90), kShapeFill);  // (1, 1)
    EXPECT_EQ(m.rgb(50, 50), kShapeFill);  // (5, 5)
    EXPECT_EQ(m.rgb(80, 20), kShapeWhite); // (8, 8): its record starts outside the view
    Drawing px;
    ms.Symbol.Size = -1.4;
    DrawShapeFileNamed(px.d, base("m") + ".shp", ms, false);
    EXPECT_EQ(px.rgb(10, 90), 0xFF0000u); // one pixel in the symbol's line colour (blue)
    EXPECT_EQ(px.rgb(11, 90), kShapeWhite);
}

TEST_F(ShapeTest, OnePointFilesAtZeroOrNegativeCoordinatesAreDrawn)
{
    for (double v : {-4.0, 0.0, 4.0}) {
        makeShape(base("one"), 1, {{1, {{{v, v}}}}});
        Drawing dr;
        dr.d.ZoomExtent = {-10, -10, 10, 10};
        TLayerStyle style = polygonStyle();
        DrawShapeFileNamed(dr.d, base("one") + ".shp", style, false);
        const int px = int(std::floor((v + 10) * 5 + 0.000001)), py = int(std::floor((10 - v) * 5 + 0.000001));
        EXPECT_EQ(dr.rgb(px, py), kShapeFill) << v;
    }
}

TEST_F(ShapeTest, AMapOfOnePointIsDrawn)
{
    // The map's layers have a zero-size extent: the full extent, and with it
    // the zoom extent, is widened around the point so that the map draws.
    ovnMap::registerMapDocumentIO();
    makeShape(base("one"), 1, {{1, {{{50, 20}}}}});
    ASSERT_TRUE(writeFile(base("one.map"), "[Map]\r\nZoomExtent=50,20,50,20\r\n\r\n[Layer1]\r\nPath=one.shp\r\n\r\n"));
    CMap map;
    ASSERT_EQ(map.LoadMap(base("one.map")), -1);
    const auto z = map.ZoomExtent();
    EXPECT_DOUBLE_EQ(z->xMin(), 45);
    EXPECT_DOUBLE_EQ(z->xMax(), 55);
    EXPECT_DOUBLE_EQ(z->yMin(), 18);
    EXPECT_DOUBLE_EQ(z->yMax(), 22);
    Canvas c(100, 100);
    map.Display()->setAspect(1);
    ASSERT_TRUE(map.Display()->SetDisplay(z->xMin(), z->yMin(), z->xMax(), z->yMax(), 0, 0, 100, 100));
    map.Display()->sethDC(c.dc);
    auto layer = std::dynamic_pointer_cast<CVectorLayer>(map.Layers()->Item(1));
    ASSERT_TRUE(layer);
    layer->Symbol()->setStyle(mplSTSquare);
    layer->Symbol()->setSize(-6);
    EXPECT_TRUE(map.DrawMap());
    int ink = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) ink += (c.image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(ink, 10);
    // Added to a map by hand, the one layer gives the zoom extent too.
    CMap added;
    ASSERT_TRUE(added.Layers()->Add(base("one.shp")));
    EXPECT_DOUBLE_EQ(added.ZoomExtent()->xMin(), 45);
    EXPECT_DOUBLE_EQ(added.FullExtent()->yMax(), 22);
}

TEST_F(ShapeTest, EmptyAndCutHeadersAreNoShapeFiles)
{
    // A main file of 0 to 99 bytes (a prefix of a valid header): no header
    // counts, nothing drawn, no hit, nothing read past the end.
    makeShape(base("v"), 5, {kSquareWithHole});
    const QByteArray shp = readFile(base("v") + ".shp");
    Drawing dr;
    TLayerStyle style = polygonStyle();
    for (int size : {0, 1, 3, 4, 20, 35, 36, 99}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(writeFile(base("v") + ".shp", shp.left(size)));
        TMPLHeader h;
        h.Count = 42;
        EXPECT_FALSE(ReadSHXHeader(base("v") + ".shp", h));
        EXPECT_EQ(h.Count, 42);
        clearPendingError();
        EXPECT_TRUE(DrawShapeFileNamed(dr.d, base("v") + ".shp", style, false));
        clearPendingError();
        QString id, name;
        int32_t type = 0;
        TRectDouble box;
        EXPECT_THROW(FindShapeAtPoint(base("v") + ".shp", 5, 5, 0.5, id, name, type, box), vb::Error);
    }
    EXPECT_EQ(dr.rgb(30, 30), kShapeWhite);
}

TEST_F(ShapeTest, NonFiniteCoordinatesAreGaps)
{
    // Each record drawn with a point whose X or Y is NaN or infinite (legal
    // in a shape file) looks as the same record without that point; a part
    // of such points only is left out.
    const double nan = std::nan(""), inf = HUGE_VAL;
    struct Case {
        const char* what;
        int32_t type;
        ShapeRec with, without;
    } cases[] = {
        {"line", 3, {3, {{{1, 1}, {nan, 5}, {9, 9}}}}, {3, {{{1, 1}, {9, 9}}}}},
        {"line, two parts", 3, {3, {{{1, 1}, {inf, 2}, {1, 9}}, {{nan, nan}}, {{5, 1}, {9, 5}}}},
         {3, {{{1, 1}, {1, 9}}, {{5, 1}, {9, 5}}}}},
        {"polygon", 5, {5, {{{1, 1}, {1, 9}, {5, -inf}, {9, 9}, {9, 1}, {1, 1}}}},
         {5, {{{1, 1}, {1, 9}, {9, 9}, {9, 1}, {1, 1}}}}},
        {"polygon with a hole", 5, {5, {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, {{3, 3}, {nan, 4}, {6, 3}, {6, 6}, {3, 6}, {3, 3}}}},
         kSquareWithHole},
        {"multipoint", 8, {8, {{{2, 2}, {nan, 4}, {6, 6}}}}, {8, {{{2, 2}, {6, 6}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeShape(base("with"), c.type, {c.with});
        makeShape(base("without"), c.type, {c.without});
        for (const bool labels : {false, true}) {
            Drawing a, b;
            TLayerStyle style = polygonStyle();
            style.Label.Style = mplLBIDcenter;
            clearPendingError();
            EXPECT_FALSE(DrawShapeFileNamed(a.d, base("with") + ".shp", style, labels));
            ClearLabelEdges(); // each drawing places its labels afresh
            EXPECT_FALSE(DrawShapeFileNamed(b.d, base("without") + ".shp", style, labels));
            EXPECT_EQ(a.c.image, b.c.image) << (labels ? "labels" : "shapes");
        }
    }
}

TEST_F(ShapeTest, PointsFarOutsideTheDeviceClampToItsRange)
{
    // A point whose pixel lies a billion or more beyond the frame takes
    // another way through the conversion than one a few million beyond: both
    // end at the edge of the device range, so the lines look the same.
    const struct {
        const char* what;
        TPointDouble farther, far;
    } cases[] = {
        {"east", {1e12, 5}, {1e7, 5}},
        {"west", {-1e12, 5}, {-1e7, 5}},
        {"north", {5, 1e12}, {5, 1e7}},
        {"south", {5, -1e300}, {5, -1e7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeShape(base("farther"), 3, {ShapeRec{3, {{{5, 5}, {c.farther.X, c.farther.Y}}}}});
        makeShape(base("far"), 3, {ShapeRec{3, {{{5, 5}, {c.far.X, c.far.Y}}}}});
        Drawing a, b;
        TLayerStyle style = polygonStyle();
        clearPendingError();
        EXPECT_FALSE(DrawShapeFileNamed(a.d, base("farther") + ".shp", style, false));
        EXPECT_FALSE(DrawShapeFileNamed(b.d, base("far") + ".shp", style, false));
        EXPECT_EQ(a.c.image, b.c.image);
        EXPECT_NE(a.rgb(50, 50), kShapeWhite);
    }
}

TEST_F(ShapeTest, LabelsComeFromTheTableOrRecordNumbers)
{
    makeShape(base("lab"), 5, {{5, {{{1, 1}, {1, 4}, {4, 4}, {4, 1}, {1, 1}}}}, {5, {{{6, 6}, {6, 9}, {9, 9}, {9, 6}, {6, 6}}}}});
    auto inkIn = [](const Drawing& d, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += d.rgb(x, y) != kShapeWhite;
        return n;
    };
    // Without a table: record numbers. With one: field 1 for ID styles and
    // field 2 for name styles; an empty value draws no label.
    Drawing numbers;
    TLayerStyle style = polygonStyle();
    style.Label.Style = mplLBIDcenter;
    DrawShapeFileNamed(numbers.d, base("lab") + ".shp", style, true);
    EXPECT_GT(inkIn(numbers, 10, 60, 40, 90), 0);
    ASSERT_TRUE(writeFile(base("lab") + ".dbf", makeDbf({{"ID", 'C', 4}, {"NAAM", 'C', 10}}, {{"A", ""}, {"", "Tweede"}})));
    Drawing ids;
    DrawShapeFileNamed(ids.d, base("lab") + ".shp", style, true);
    EXPECT_GT(inkIn(ids, 10, 60, 40, 90), 0);
    EXPECT_EQ(inkIn(ids, 60, 10, 90, 40), 0);
    Drawing names;
    style.Label.Style = mplLBNameCenter;
    DrawShapeFileNamed(names.d, base("lab") + ".shp", style, true);
    EXPECT_EQ(inkIn(names, 10, 60, 40, 90), 0);
    EXPECT_GT(inkIn(names, 55, 10, 95, 40), 0);
}

TEST(ShapeRoutines, LineLabelPositionAndGeometry)
{
    // Segments 3 and 4 long (squares 9 and 16): the label sits on the second
    // at sqrt(3.5) / 4 of its length. DrawLabel marks the label's box.
    Drawing dr;
    TLayerStyle style = polygonStyle();
    ClearLabelEdges();
    DrawShapeLineLabel(dr.d, style, 1, 1, {{0, 0}, {30, 0}, {30, 40}}, "x");
    ASSERT_GT(LabelEdgeCount(), 0);
    const double expectY = std::sqrt(3.5) / 4 * 40; // 18.7 -> 19, at x 30
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (int32_t i = 1; i <= LabelEdgeCount(); ++i) {
        const auto& e = LabelEdgeAt(i);
        x0 = std::min({x0, e.x1, e.x2}), x1 = std::max({x1, e.x1, e.x2});
        y0 = std::min({y0, e.y1, e.y2}), y1 = std::max({y1, e.y1, e.y2});
    }
    EXPECT_EQ((x0 + x1) / 2, 30);
    EXPECT_LE(y0, std::round(expectY));
    EXPECT_GE(y1, std::round(expectY));
    EXPECT_EQ(SwapLong(0x0000270A), 0x0A270000);
    EXPECT_TRUE(ShapeBoxesOverlap({0, 0, 1, 1}, {1, 1, 2, 2}));
    EXPECT_FALSE(ShapeBoxesOverlap({0, 0, 1, 1}, {1.1, 0, 2, 2}));
    // Distance to a line: strict, on the perpendicular and at the ends.
    const std::vector<TPointDouble> line{{0, 0}, {10, 0}};
    EXPECT_DOUBLE_EQ(SquaredDistanceToLine({5, 2}, line, 0, 2), 4);
    EXPECT_DOUBLE_EQ(SquaredDistanceToLine({-3, 4}, line, 0, 2), 25);
    EXPECT_DOUBLE_EQ(SquaredDistanceToLine({13, 4}, line, 0, 2), 25);
    EXPECT_EQ(SquaredDistanceToLine({13, 4}, line, 0, 1), 0);
    // Point in polygon: holes exclude, islands in holes include.
    const std::vector<TPointDouble> rings{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}, {2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2},
                                          {4, 4}, {4, 6}, {6, 6}, {6, 4}, {4, 4}};
    EXPECT_TRUE(PointInShapePolygon({1, 1}, rings, {5, 5, 5}));
    EXPECT_FALSE(PointInShapePolygon({3, 3}, rings, {5, 5, 5}));
    EXPECT_TRUE(PointInShapePolygon({5, 5}, rings, {5, 5, 5}));
    EXPECT_FALSE(PointInShapePolygon({11, 5}, rings, {5, 5, 5}));
}

TEST_F(ShapeTest, HitTestRules)
{
    const double t = 1;
    makeShape(base("h"), 3,
              {{1, {{{10, 10}}}},                       // 1: point
               {3, {{{20, 0}, {20, 100}}}},             // 2: line x = 20
               {5, {{{30, 0}, {30, 10}, {40, 10}, {40, 0}, {30, 0}}}},  // 3
               {5, {{{30, 0}, {30, 10}, {40, 10}, {40, 0}, {30, 0}}}},  // 4: same square
               {3, {{{50, 50}}, {{60, 0}, {60, 100}}}}, // 5: a one-point part
               {0, {}}});
    ASSERT_TRUE(writeFile(base("h") + ".dbf", makeDbf({{"ID", 'C', 5}, {"KORT", 'C', 20}, {"LANG", 'C', 40}, {"OOK", 'C', 40}},
                                                      {{"a", "b", "widest", "second"}, {"", "", "", ""}, {"", "", "", ""}, {"", "", "", ""}, {"", "", "", ""}, {"", "", "", ""}})));
    struct Case {
        double x, y;
        int32_t record;
    } cases[] = {
        {11, 11, 1},                  // the point at (X + t, Y + t): the square includes its edges
        {20 + t, 50, 0},              // a line at exactly t: strict
        {20 + 0.999 * t, 50, 2},
        {21, 1 + 50, 0},
        {35, 5, 3},                   // overlapping polygons: the earlier wins
        {50.5, 50.5, 5},              // a one-point part is at distance 0 once the box meets
        {100, 100, 0},
    };
    for (const auto& c : cases) {
        QString id = "x", name = "x";
        int32_t type = -1;
        TRectDouble box{1, 2, 3, 4};
        EXPECT_EQ(FindShapeAtPoint(base("h") + ".shp", c.x, c.y, t, id, name, type, box), c.record) << c.x << "," << c.y;
        if (c.record == 0) {
            EXPECT_EQ(id, "");
            EXPECT_EQ(type, 0);
            EXPECT_EQ(box.xMin, 1); // left as it was
        } else {
            EXPECT_EQ(id, QString::number(c.record));
        }
        if (c.record == 1) {
            EXPECT_EQ(name, QString("widest").leftJustified(40)); // the widest field, first of equals, untrimmed
            EXPECT_EQ(box.xMin, 10);
            EXPECT_EQ(box.yMax, 10);
        }
    }
}

} // namespace

namespace {

TEST_F(ShapeTest, HighlightIsUndoneByASecondOneAndFindsIDs)
{
    makeShape(base("sel"), 5,
              {{5, {{{1, 1}, {1, 4}, {4, 4}, {4, 1}, {1, 1}}}}, {5, {{{6, 6}, {6, 9}, {9, 9}, {9, 6}, {6, 6}}}},
               {5, {{{6, 1}, {6, 4}, {9, 4}, {9, 1}, {6, 1}}}}});
    ASSERT_TRUE(writeFile(base("sel") + ".dbf", makeDbf({{"ID", 'C', 6}}, {{"AB"}, {"cd"}, {"AB  "}})));
    CLayers layers;
    const auto layer = std::dynamic_pointer_cast<CVectorLayer>(layers.Add(base("sel") + ".shp"));
    ASSERT_TRUE(layer) << layers.LastAddError().toStdString();
    EXPECT_EQ(layer->Vectors()->Polygons(), 3);
    EXPECT_EQ(layer->Name(), base("sel") + ".shp");
    layer->Fill()->setColor(0xC0FFC0);
    Drawing dr;
    TLayerStyle style = polygonStyle();
    DrawShapeFileNamed(dr.d, base("sel") + ".shp", style, false);
    const QImage before = dr.c.image.copy();
    EXPECT_FALSE(DrawShapeSelection(dr.d, *layer, 0, {1, 2}, 0x00FFFF, 2));
    EXPECT_NE(dr.c.image, before);
    DrawShapeSelection(dr.d, *layer, 0, {1, 2}, 0x00FFFF, 2);
    EXPECT_EQ(dr.c.image, before);
    try {
        DrawShapeSelection(dr.d, *layer, 0, {4}, 0x00FFFF, 0);
        ADD_FAILURE();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::err::SubscriptOutOfRange);
    }
    // By ID: the first field without case or blanks; every match is lit.
    auto changedIn = [&](int x0, int y0) {
        for (int y = y0; y < y0 + 30; ++y)
            for (int x = x0; x < x0 + 30; ++x)
                if (dr.c.image.pixel(x, y) != before.pixel(x, y)) return true;
        return false;
    };
    EXPECT_FALSE(DrawShapeSelectionByID(dr.d, *layer, 0, " ab ", 0x00FFFF, 0));
    EXPECT_TRUE(changedIn(10, 60));  // record 1
    EXPECT_FALSE(changedIn(60, 10)); // record 2
    EXPECT_TRUE(changedIn(60, 60));  // record 3
    DrawShapeSelectionByID(dr.d, *layer, 0, "AB", 0x00FFFF, 0);
    EXPECT_EQ(dr.c.image, before);
    // The ID the hit test gives (the record number) finds its shape too.
    QString id, name;
    int32_t type = 0;
    TRectDouble box;
    ASSERT_EQ(FindShapeAtPoint(base("sel") + ".shp", 7, 7, 0.1, id, name, type, box), 2);
    DrawShapeSelectionByID(dr.d, *layer, 0, id, 0x00FFFF, 0);
    EXPECT_TRUE(changedIn(60, 10));
    DrawShapeSelectionByID(dr.d, *layer, 0, id, 0x00FFFF, 0);
    EXPECT_EQ(dr.c.image, before);
    // Without a table the ID is the record number.
    QFile::remove(base("sel") + ".dbf");
    DrawShapeSelectionByID(dr.d, *layer, 0, "2", 0x00FFFF, 0);
    EXPECT_TRUE(changedIn(60, 10));
    try {
        DrawShapeSelectionByID(dr.d, *layer, 0, "x", 0x00FFFF, 0);
        ADD_FAILURE();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::err::TypeMismatch);
    }
}

} // namespace

// The names of a polygon shape layer centred in its polygons: the demo's
// forty places as circles (made by ogr2ogr from the demo places, fields
// CODE and NAAM), laid over the places themselves, labelled beside their
// points. Each label is drawn unless it would cross a label drawn before it
// in the map's pass: alone, the circles' centred names and codes are drawn
// (all but those that crowd each other); over the places' labels, which
// stand where the circles' centres are, none of them is; the names beside
// the centres enclose the places' labels, cross none and are drawn.
TEST_F(ShapeTest, CentredLabelsOfPolygonsGiveWayOnlyToLabelsDrawnBefore)
{
    const QString demo = QStringLiteral(VK_SOURCE_ROOT "/data/map/Plaatsen.shp");
    const QString circles = base("PlaatsenVlak.shp");
    QProcess ogr;
    ogr.start(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"), QStringLiteral("-dialect"),
                                          QStringLiteral("SQLite"), QStringLiteral("-sql"),
                                          QStringLiteral("SELECT ST_Buffer(geometry, 2000) AS geometry, CODE, NAAM FROM Plaatsen"),
                                          circles, demo});
    if (!ogr.waitForFinished(60000) || ogr.exitCode() != 0 || !QFile::exists(circles))
        GTEST_SKIP() << "ogr2ogr (with its SQLite dialect) is not installed";

    CMap map;
    ASSERT_TRUE(map.Layers()->Add(demo));
    ASSERT_TRUE(map.Layers()->Add(circles));
    const auto places = std::dynamic_pointer_cast<CVectorLayer>(map.Layers()->Item(1));
    const auto polygons = std::dynamic_pointer_cast<CVectorLayer>(map.Layers()->Item(2));
    ASSERT_TRUE(places && polygons);
    TMPLHeader header;
    ASSERT_TRUE(ReadSHXHeader(circles, header));
    ASSERT_EQ(header.Polygons, 40);
    // As the demo document has them: symbols of 6 pixels, names in 8 points
    // (the circles' labels keep the 10 points of a new layer).
    places->Symbol()->setSize(-6);
    places->Label()->Font()->setSize(8);
    Canvas c(800, 900);
    map.Display()->sethDC(c.dc);
    ASSERT_TRUE(map.Display()->SetDisplay(75000, 310000, 255000, 515000, 0, 0, 800, 900));
    // The labels the circles place in a pass after the places' layer.
    const auto circleLabels = [&](int32_t placesStyle, int32_t circlesStyle) {
        places->Label()->setStyle(static_cast<mplLabelStyle>(placesStyle));
        polygons->Label()->setStyle(static_cast<mplLabelStyle>(circlesStyle));
        ClearLabelEdges();
        int32_t end = 1;
        map.DrawMap(1, end);
        const int32_t before = LabelEdgeCount();
        end = 2;
        map.DrawMap(2, end);
        return (LabelEdgeCount() - before) / 4;
    };
    for (const int32_t style : {mplLBIDcenter, mplLBNameCenter, mplLBNameAside}) {
        SCOPED_TRACE(style);
        EXPECT_GE(circleLabels(mplLBNone, style), 30) << "alone";
    }
    EXPECT_EQ(circleLabels(mplLBNameAside, mplLBNameCenter), 0) << "over the places' names";
    EXPECT_EQ(circleLabels(mplLBNameAside, mplLBIDcenter), 0) << "over the places' names";
    EXPECT_GE(circleLabels(mplLBNameAside, mplLBNameAside), 30) << "beside, around the places' names";
}
