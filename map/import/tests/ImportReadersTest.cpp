// The readers of the text formats: BNA ring splitting, MOSS sections and
// names, E00 arcs in both precisions, DXF entities and counters, MIF
// objects with their MID rows; the type filters and the visibility window.
// E00, DXF and MIF fixtures are checked against ogrinfo when GDAL is
// installed.
#include "ImportTestSupport.h"

#include <QTemporaryDir>

#include <cmath>

using namespace importtest;

namespace {

class ImportReadersTest : public ImportDirTest {};

std::vector<TPointDouble> pts(std::initializer_list<std::pair<double, double>> list)
{
    std::vector<TPointDouble> out;
    for (const auto& p : list) out.push_back({p.first, p.second});
    return out;
}

void expectPoints(const std::vector<TPointDouble>& got, const std::vector<TPointDouble>& want, const char* what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].X, want[i].X, 1e-9) << what << " point " << i;
        EXPECT_NEAR(got[i].Y, want[i].Y, 1e-9) << what << " point " << i;
    }
}

TEST_F(ImportReadersTest, BnaRecordsAndRings)
{
    const QString path = file(QStringLiteral("rings.bna"),
                              "\"P1\",\"Punt\",1\r\n3,4\r\n"
                              "\"L1\",\"Lijn\",-4\r\n0,0,1,1\r\n2,2\r\n3,3\r\n"
                              "\"R1\",\"Ring\",5\r\n0,0\r\n4,0\r\n4,4\r\n0,4\r\n0,0\r\n"
                              // A B C D A E F G E A H I J H A: three rings.
                              "\"R3\",\"Gaten\",15\r\n0,0\r\n9,0\r\n9,9\r\n0,9\r\n0,0\r\n1,1\r\n2,1\r\n2,2\r\n1,1\r\n0,0\r\n"
                              "5,5\r\n6,5\r\n6,6\r\n5,5\r\n0,0\r\n"
                              // Never back at the first point: one ring of all.
                              "\"R0\",\"Open\",3\r\n0,0\r\n1,0\r\n1,1\r\n");
    CImport importer;
    ASSERT_TRUE(importer.FileOpen(path));
    const auto v = readAll(importer);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0].type, vc_point);
    EXPECT_EQ(v[0].id, QStringLiteral("P1"));
    EXPECT_EQ(v[0].name, QStringLiteral("Punt"));
    EXPECT_EQ(v[1].type, vc_line);
    EXPECT_EQ(v[1].sections, std::vector<int32_t>{4}); // pairs across lines
    EXPECT_EQ(v[2].type, vc_poly);
    EXPECT_EQ(v[2].sections, std::vector<int32_t>{5});
    EXPECT_EQ(v[3].sections, (std::vector<int32_t>{5, 4, 4}));
    expectPoints(v[3].points,
                 pts({{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 1}, {5, 5}, {6, 5}, {6, 6}, {5, 5}}),
                 "three rings");
    EXPECT_EQ(v[3].extent.xMax, 9);
    EXPECT_EQ(v[4].sections, std::vector<int32_t>{3});
    EXPECT_DOUBLE_EQ(v[4].position, double(QFileInfo(path).size() + 1) / double(QFileInfo(path).size()));
}

TEST_F(ImportReadersTest, BnaFiltersSkipRecordsButCountThem)
{
    const QString path = file(QStringLiteral("filter.bna"), "\"A\",\"x\",1\r\n1,1\r\n\"B\",\"y\",-2\r\n0,0\r\n1,1\r\n");
    CImport importer;
    importer.setReturnPoints(false);
    importer.setIDAttribute(0); // the record number
    ASSERT_TRUE(importer.FileOpen(path));
    importer.setIDAttribute(0);
    const auto v = readAll(importer);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].id, QStringLiteral("2"));
    // A file that ends inside the text fields just ends.
    CImport cut;
    ASSERT_TRUE(cut.FileOpen(file(QStringLiteral("cut.bna"), "\"A\",\"x\",1\r\n1,1\r\n\"B\"")));
    EXPECT_EQ(readAll(cut).size(), 1u);
}

TEST_F(ImportReadersTest, MossSectionsNamesAndGeographicFlags)
{
    auto header = [](const char* name, int n) {
        return QByteArray(15, ' ') + QByteArray(name).leftJustified(30, ' ') + QByteArray::number(n).rightJustified(6, ' ')
               + "\r\n";
    };
    const QByteArray text = header("A12 \\ Rijksweg", 4) + "100,100\r\n200,100\r\n200,200\r\n100,100\r\n"
                            + header("B7", 4) + "100,100\r\n200,100\r\n-300,300\r\n400,300\r\n"
                            // Geographic: a flag after every point, 1 starts a section.
                            + header("Geo", 4) + "5.1,52.3,0\r\n5.2,52.3,0\r\n5.3,52.4,1\r\n5.4,52.4,0\r\n"
                            + header("Lijn", 3) + "100,100\r\n150,100\r\n200,120\r\n";
    const QString path = file(QStringLiteral("roads.mos"), text);
    CImport importer;
    importer.setIDAttribute(1);
    importer.setNameAttribute(2);
    ASSERT_TRUE(importer.FileOpen(path));
    EXPECT_EQ(importer.NrOfAttributes(), 2);
    importer.setIDAttribute(1);
    importer.setNameAttribute(2);
    auto v = readAll(importer);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].id, QStringLiteral("A12"));
    EXPECT_EQ(v[0].name, QStringLiteral("Rijksweg"));
    EXPECT_EQ(v[0].type, vc_poly); // first point equals last
    EXPECT_EQ(v[1].id, QStringLiteral("B7"));
    EXPECT_EQ(v[1].name, QString()); // no backslash: no second part
    EXPECT_EQ(v[1].type, vc_poly);
    EXPECT_EQ(v[1].sections, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(v[1].points[2].X, 300); // a section start is made positive
    EXPECT_EQ(v[2].sections, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(v[3].type, vc_line);

    // Without polygons the closed record is a line; the ID of the first
    // record without a second part is the count before it.
    CImport lines;
    lines.setReturnPolygons(false);
    ASSERT_TRUE(lines.FileOpen(path));
    lines.setIDAttribute(2);
    v = readAll(lines);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].type, vc_line);
    EXPECT_EQ(v[0].id, QStringLiteral("Rijksweg"));
    EXPECT_EQ(v[1].id, QStringLiteral("3"));
}

TEST_F(ImportReadersTest, E00ArcsInBothPrecisionsAgreeWithOgrinfo)
{
    for (const char* name : {"e00/single.e00", "e00/double.e00"}) {
        CImport importer;
        importer.setReturnLines(false); // arcs are handed out all the same
        ASSERT_TRUE(importer.FileOpen(fixture(QString::fromLatin1(name))));
        const auto v = readAll(importer);
        ASSERT_FALSE(v.empty()) << name;
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(v[i].type, vc_line);
            EXPECT_EQ(v[i].id, QString::number(i + 1)); // the record counter
        }
        if (tool("ogrinfo").isEmpty()) continue;
        const auto ogr = ogrGeometries(fixture(QString::fromLatin1(name)));
        ASSERT_EQ(ogr.size(), v.size()) << name;
        for (size_t i = 0; i < v.size(); ++i) expectPoints(v[i].points, ogr[i], name);
    }
    CImport single;
    ASSERT_TRUE(single.FileOpen(fixture(QStringLiteral("e00/single.e00"))));
    const auto v = readAll(single);
    ASSERT_EQ(v.size(), 2u);
    expectPoints(v[1].points, pts({{10, 5}, {-2.5, 7.5}, {3, 4}}), "touching numbers");
    EXPECT_EQ(v[1].extent.xMin, -2.5);
    EXPECT_EQ(v[1].extent.yMax, 7.5);
}

TEST_F(ImportReadersTest, DxfEntitiesCountersAndMessages)
{
    CImport importer;
    importer.setMPLFormat(QStringLiteral("4.0"));
    ASSERT_TRUE(importer.FileOpen(fixture(QStringLiteral("dxf/sample.dxf"))));
    const auto v = readAll(importer);
    struct Want {
        const char* id;
        const char* name;
        int32_t type;
        std::vector<TPointDouble> points;
    };
    const double c90 = std::cos(90 * 3.14159265358979 / 180);
    const std::vector<Want> want{
        {"Roads", "", vc_point, pts({{5, 7.5}})},
        {"Roads", "", vc_line, pts({{0, 0}, {10, 5}})},
        // (the LINE without its end gives nothing)
        {"Parcels", "", vc_poly, pts({{0, 0}, {4, 0}, {4, 3}, {0, 0}})},
        // Flag 129: bit 1 set, closed as well.
        {"Parcels", "", vc_poly, pts({{0, 0}, {4, 0}, {4, 3}, {0, 0}})},
        {"Water", "", vc_line, pts({{1, 1}, {2, 3}, {3, 2}})},
        {"Names", "Lobith", vc_point, pts({{6, 8}})},
        {"Names", "Pannerden", vc_point, pts({{7, 9}})},
        {"Fill", "", vc_poly, pts({{0, 0}, {2, 0}, {0, 2}, {2, 2}})},
        {"Curves", "", vc_arc, pts({{-1, 1}, {1, -1}, {1, 0}, {c90, 1}})},
    };
    ASSERT_EQ(v.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(v[i].id, QString::fromLatin1(want[i].id)) << i;
        EXPECT_EQ(v[i].name, QString::fromLatin1(want[i].name)) << i;
        EXPECT_EQ(v[i].type, want[i].type) << i;
        expectPoints(v[i].points, want[i].points, want[i].id);
    }
    EXPECT_EQ(v.back().extent.xMin, -1);
    EXPECT_EQ(v.back().extent.yMax, 1);
    EXPECT_EQ(importer.GetLastErrorMessage(),
              QStringLiteral(" 2 Block inserts were ignored, please 'explode' these in Autocad before exporting to DXF\r\n"
                             " 1 CIRCLE/ARC/ELLIPSE entities were ignored, feature is not supported\r\n"
                             " 1 MLINE/XLINE/SPLINE entities were ignored, feature is not supported\r\n"
                             " 1 3DFACE/3DSOLID entities were ignored, feature is not supported\r\n"));

    // The older generation has no arcs: the ARC is counted with the curves.
    CImport older;
    older.setMPLFormat(QStringLiteral("3.0"));
    older.setReturnPolygons(false);
    const auto w = readFile(older, fixture(QStringLiteral("dxf/sample.dxf")), 1, 2);
    ASSERT_EQ(w.size(), 7u);
    EXPECT_EQ(w[0].id, QStringLiteral("1")); // the entity's number in the section
    EXPECT_EQ(w[0].name, QStringLiteral("Roads"));
    EXPECT_EQ(w[2].type, vc_line); // the closed polyline as a line of 3 points
    EXPECT_EQ(w[2].points.size(), 3u);
    EXPECT_TRUE(older.GetLastErrorMessage().contains(QStringLiteral(" 2 CIRCLE/ARC/ELLIPSE")));

    if (tool("ogrinfo").isEmpty()) GTEST_SKIP() << "ogrinfo not installed";
    // GDAL reads the same file: points, lines, polylines and text agree.
    const auto ogr = ogrGeometries(fixture(QStringLiteral("dxf/sample.dxf")));
    // GDAL also reads the LINE without its end (feature 2).
    const size_t ogrIndex[] = {0, 1, 3, 4, 5, 6, 7};
    ASSERT_GE(ogr.size(), 8u);
    for (size_t i = 0; i < 7; ++i) expectPoints(v[i].points, ogr[ogrIndex[i]], v[i].id.toLatin1().constData());
}

TEST_F(ImportReadersTest, DxfSectionEndsAndDamage)
{
    const QByteArray head = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    // A section that ends with a passed-over entity ends on the same call.
    CImport importer;
    ASSERT_TRUE(importer.FileOpen(file(QStringLiteral("ins.dxf"), head + "  0\r\nINSERT\r\n  8\r\nB\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n")));
    EXPECT_TRUE(readAll(importer).empty());
    // A file cut inside the section and an LWPOLYLINE whose Y comes first
    // are reported by the reader.
    for (const QByteArray& body : {QByteArray("  0\r\nPOINT\r\n 10\r\n1\r\n"),
                                   QByteArray("  0\r\nLWPOLYLINE\r\n 20\r\n1\r\n 10\r\n2\r\n  0\r\nENDSEC\r\n")}) {
        Watched w{{0}};
        auto& [damaged, replies] = w;
        ASSERT_TRUE(damaged.FileOpen(file(QStringLiteral("cut.dxf"), head + body)));
        EXPECT_TRUE(readAll(damaged).empty());
        ASSERT_EQ(replies.events.size(), 1u);
        EXPECT_EQ(replies.events[0].operation, QStringLiteral("GetNextDXF"));
    }
}

TEST_F(ImportReadersTest, MifObjectsTakeTheirMidRows)
{
    CImport importer;
    const auto v = readFile(importer, fixture(QStringLiteral("mif/objects.mif")), 1, 2);
    // PLINE MULTIPLE 2 (two lines, one row), Line, NONE (a row, no vector),
    // Point, Region 2, Pline 3.
    ASSERT_EQ(v.size(), 6u);
    const char* ids[] = {"10", "10", "11", "13", "14", "15"};
    const char* names[] = {"Dijk", "Dijk", "Kade", "Punt", "Vlak", "Sloot"};
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].id, QString::fromLatin1(ids[i])) << i;
        EXPECT_EQ(v[i].name, QString::fromLatin1(names[i])) << i;
    }
    expectPoints(v[0].points, pts({{0, 0}, {1, 1}, {2, 0}}), "first section");
    expectPoints(v[1].points, pts({{5, 5}, {6, 6}}), "second section");
    EXPECT_EQ(v[3].type, vc_point);
    EXPECT_EQ(v[3].extent.xMin, 3.5);
    EXPECT_EQ(v[4].type, vc_poly);
    EXPECT_EQ(v[4].sections, (std::vector<int32_t>{5, 4}));
    EXPECT_EQ(v[5].sections, std::vector<int32_t>{3});
    EXPECT_GT(v.back().position, 0.9);
    EXPECT_LT(v.back().position, 1.0); // the clause lines after it are still unread

    if (tool("ogrinfo").isEmpty()) GTEST_SKIP() << "ogrinfo not installed";
    // GDAL's geometries, one per object (its null geometry has none): the
    // sections of the multi-line run together.
    const auto ogr = ogrGeometries(fixture(QStringLiteral("mif/objects.mif")));
    ASSERT_EQ(ogr.size(), 5u);
    std::vector<TPointDouble> multi = v[0].points;
    multi.insert(multi.end(), v[1].points.begin(), v[1].points.end());
    expectPoints(multi, ogr[0], "multi-line");
    for (size_t i = 2; i < v.size(); ++i) expectPoints(v[i].points, ogr[i - 1], "object");
}

TEST_F(ImportReadersTest, MifHandMadeObjects)
{
    const QString path = file(QStringLiteral("hand.mif"),
                              "Version 300\r\nDelimiter \",\"\r\nColumns 1\r\n  NAME Char(10)\r\nData\r\n\r\n"
                              "Rect 0 0 10 5\r\n    Pen (1,2,0)\r\n"
                              "Ellipse 0 0 4 4\r\n"
                              "Text\r\n    \"Lobith\"\r\n    0 0 10 4\r\n"
                              "Pline\r\n3\r\n0 0\r\n1 1\r\n2 0\r\n"
                              "Arc 0 0 4 4\r\n 0 90\r\n"
                              "Point 1 1\r\n");
    file(QStringLiteral("hand.MID"), "\"rect\"\r\n\"ellipse\"\r\n\"text\"\r\n\"pline\"\r\n\"arc\"\r\n\"point\"\r\n");
    CImport importer;
    ASSERT_TRUE(importer.FileOpen(path));
    importer.setNameAttribute(1);
    auto v = readAll(importer);
    ASSERT_EQ(v.size(), 4u);
    expectPoints(v[0].points, pts({{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}), "rect");
    EXPECT_EQ(v[0].name, QStringLiteral("rect"));
    expectPoints(v[1].points, pts({{5, 2}}), "text");
    EXPECT_EQ(v[1].name, QStringLiteral("text")); // the row replaces the text
    EXPECT_EQ(v[2].name, QStringLiteral("pline"));
    EXPECT_EQ(v[3].name, QStringLiteral("point")); // the arc took its row

    // With NameAttribute 0 the client sees no name, also for a text.
    CImport plain;
    ASSERT_TRUE(plain.FileOpen(path));
    plain.setNameAttribute(0);
    v = readAll(plain);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[1].name, QString());
    EXPECT_EQ(v[1].id, QStringLiteral("2")); // IDs count the vectors handed out
}

TEST_F(ImportReadersTest, MifWithoutColumnsEndsItsMultiLineRun)
{
    const QString path = file(QStringLiteral("nocols.mif"),
                              "Delimiter \",\"\r\nData\r\nPLINE MULTIPLE 2\r\n  2\r\n0 0\r\n1 1\r\n  2\r\n2 2\r\n3 3\r\n"
                              "    Pen (1,2,0)\r\nPoint 5 5\r\n    Symbol (35,0,12)\r\n");
    Watched w;
    auto& [importer, replies] = w;
    ASSERT_TRUE(importer.FileOpen(path));
    const auto v = readAll(importer);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[2].type, vc_point);
    EXPECT_TRUE(replies.events.empty());
}

TEST_F(ImportReadersTest, VisibilityWindowCountsTouchingEdges)
{
    // Points at x = 0, 10, 10.000001 and 20 against the window 0..10.
    const QString path = file(QStringLiteral("edge.bna"), "\"a\",\"\",1\r\n0,0\r\n\"b\",\"\",1\r\n10,10\r\n"
                                                          "\"c\",\"\",1\r\n10.000001,5\r\n\"d\",\"\",1\r\n-0.5,-1\r\n");
    CImport importer;
    importer.setReturnOnlyVisibleVectors(true);
    importer.setVisibleExtent({0, 0, 10, 10});
    ASSERT_TRUE(importer.FileOpen(path));
    const auto v = readAll(importer);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].id, QStringLiteral("a"));
    EXPECT_EQ(v[1].id, QStringLiteral("b"));
    EXPECT_EQ(importer.GetVisibleExtent().xMax, 10);
    importer.setReturnOnlyVisibleVectors(false);
    ASSERT_TRUE(importer.FileOpen(path));
    EXPECT_EQ(readAll(importer).size(), 4u);
}

} // namespace
