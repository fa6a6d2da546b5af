// The shape file reader on files ogr2ogr wrote: points, multipoints split
// into points, polyline parts as lines, polygon parts as sections, the Z
// types, records without geometry, IDs and names from the table; the
// attribute queries and the file summary. Geometries are checked against
// ogrinfo when GDAL is installed.
#include "ImportTestSupport.h"

#include "vb/Array.h"

#include <QTemporaryDir>

using namespace importtest;

namespace {

void expectSame(const std::vector<TPointDouble>& got, const std::vector<TPointDouble>& want, const QString& what)
{
    ASSERT_EQ(got.size(), want.size()) << what.toStdString();
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_DOUBLE_EQ(got[i].X, want[i].X) << what.toStdString() << " " << i;
        EXPECT_DOUBLE_EQ(got[i].Y, want[i].Y) << what.toStdString() << " " << i;
    }
}

// Our vectors of a file, joined per record as ogrinfo lists them.
std::vector<std::vector<TPointDouble>> perRecord(const std::vector<Vec>& v, const std::vector<size_t>& vectorsPerRecord)
{
    std::vector<std::vector<TPointDouble>> out;
    size_t at = 0;
    for (size_t n : vectorsPerRecord) {
        std::vector<TPointDouble> joined;
        for (size_t k = 0; k < n; ++k, ++at) joined.insert(joined.end(), v[at].points.begin(), v[at].points.end());
        out.push_back(joined);
    }
    return out;
}

TEST(ImportShapeTest, EveryShapeKindAsTheReaderHandsItOut)
{
    struct Case {
        const char* file;
        int32_t type;
        std::vector<QString> ids;          // per vector handed out
        std::vector<size_t> vectorsPerRecord; // of the records with geometry
        std::vector<std::vector<int32_t>> sections;
    } cases[] = {
        {"points", vc_point, {"11", "12", "13"}, {1, 1, 1}, {{1}, {1}, {1}}},
        {"multipoints", vc_point, {"21", "21", "21", "21", "22"}, {4, 1}, {{1}, {1}, {1}, {1}, {1}}},
        {"lines", vc_line, {"31", "31", "31", "33"}, {3, 1}, {{3}, {2}, {4}, {3}}},
        {"polygons", vc_poly, {"41", "43"}, {1, 1}, {{5, 4}, {5}}},
    };
    for (const Case& c : cases) {
        for (const QString& suffix : {QString(), QStringLiteral("z")}) {
            const QString name = QString::fromLatin1(c.file) + suffix;
            CImport importer;
            ASSERT_TRUE(importer.FileOpen(fixture(QStringLiteral("shp/") + name + QStringLiteral(".shp"))));
            importer.setIDAttribute(1);
            const auto v = readAll(importer);
            ASSERT_EQ(v.size(), c.ids.size()) << name.toStdString();
            for (size_t i = 0; i < v.size(); ++i) {
                EXPECT_EQ(v[i].type, c.type);
                EXPECT_EQ(v[i].id, c.ids[i]) << name.toStdString() << " " << i;
                EXPECT_EQ(v[i].sections, c.sections[i]) << name.toStdString() << " " << i;
            }
            EXPECT_DOUBLE_EQ(v.back().position, 1.0);
            if (tool("ogrinfo").isEmpty()) continue;
            const auto ogr = ogrGeometries(fixture(QStringLiteral("shp/") + name + QStringLiteral(".shp")));
            const auto ours = perRecord(v, c.vectorsPerRecord);
            ASSERT_EQ(ogr.size(), ours.size()) << name.toStdString();
            for (size_t r = 0; r < ours.size(); ++r) expectSame(ours[r], ogr[r], name);
        }
    }
    if (tool("ogrinfo").isEmpty()) GTEST_SKIP() << "ogrinfo not installed: geometries not compared with GDAL";
}

TEST(ImportShapeTest, IdentifiersNamesAndBoxes)
{
    CImport importer;
    ASSERT_TRUE(importer.FileOpen(fixture(QStringLiteral("shp/multipoints.shp"))));
    // IDAttribute 0: the record number; a name from field 2.
    importer.setNameAttribute(2);
    auto v = readAll(importer);
    ASSERT_EQ(v.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].id, QStringLiteral("1"));
        EXPECT_EQ(v[i].name, QStringLiteral("Kribben"));
        // Every point of the record carries the record's box.
        EXPECT_EQ(v[i].extent.xMin, 1);
        EXPECT_EQ(v[i].extent.xMax, 4);
    }
    EXPECT_EQ(v[4].id, QStringLiteral("2"));
    EXPECT_EQ(importer.AttributeValue(2).toString(), QStringLiteral("Boei"));
    EXPECT_FALSE(importer.AttributeValue(3).isValid());

    importer.setIDAttribute(2);
    ASSERT_TRUE(importer.FileOpen(fixture(QStringLiteral("shp/lines.shp"))));
    v = readAll(importer);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].id, QStringLiteral("Waal"));
    EXPECT_EQ(v[0].extent.xMax, 11); // the box of the whole record
    EXPECT_EQ(v[3].id, QStringLiteral("Lek"));

    // A switched-off kind hands out nothing.
    CImport noPolygons;
    noPolygons.setReturnPolygons(false);
    ASSERT_TRUE(noPolygons.FileOpen(fixture(QStringLiteral("shp/polygons.shp"))));
    EXPECT_TRUE(readAll(noPolygons).empty());
}

TEST(ImportShapeTest, AttributeValuesAllAndUnique)
{
    CImport importer;
    ASSERT_TRUE(importer.FileOpen(fixture(QStringLiteral("shp/legend.shp"))));
    ASSERT_EQ(importer.AttributeField(2), QStringLiteral("CODE"));
    int32_t n = 0;
    vb::Array<QString> values;
    ASSERT_TRUE(importer.GetAttributeValues(2, n, values, vc_All));
    EXPECT_EQ(n, 4);
    EXPECT_EQ(values.LBound(), 1);
    EXPECT_EQ(values(2), QStringLiteral("A"));
    // Unique values without regard to case, untrimmed, in first-met order.
    ASSERT_TRUE(importer.GetAttributeValues(2, n, values));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(values.UBound(), 2);
    EXPECT_EQ(values(1).trimmed(), QStringLiteral("b"));
    EXPECT_EQ(values(2).trimmed(), QStringLiteral("A"));
    EXPECT_GT(values(1).size(), 1); // the field's padding stays
    // The table stays on the last record visited.
    EXPECT_EQ(importer.AttributeValue(2).toString(), QStringLiteral("b"));
    EXPECT_FALSE(importer.GetAttributeValues(3, n, values));
    EXPECT_EQ(n, 0);
}

TEST(ImportShapeTest, SummaryOfAShapeFileComesFromItsHeaders)
{
    QTemporaryDir dir;
    QDir d(dir.path());
    // A polygon file (type 15) whose records are gone: the summary needs
    // none of them.
    QByteArray shp = readBytes(fixture(QStringLiteral("shp/polygonsz.shp")));
    ASSERT_EQ(shp[32], char(15));
    writeFile(d, QStringLiteral("head.shp"), shp.left(100));
    QFile::copy(fixture(QStringLiteral("shp/polygonsz.shx")), d.filePath(QStringLiteral("head.shx")));
    CImport importer;
    ASSERT_TRUE(importer.FileOpen(d.filePath(QStringLiteral("head.shp"))));
    EXPECT_EQ(importer.GetPolygonCount(), 3);
    EXPECT_EQ(importer.GetLineCount(), 0);
    TRectDouble e;
    ASSERT_TRUE(importer.GetFileExtent(e));
    EXPECT_EQ(e.xMin, 0);
    EXPECT_EQ(e.xMax, 25);
    // Shape type 31: no counts, still a summary.
    shp[32] = char(31);
    writeFile(d, QStringLiteral("head.shp"), shp.left(100));
    ASSERT_TRUE(importer.FileOpen(d.filePath(QStringLiteral("head.shp"))));
    EXPECT_EQ(importer.GetPointCount() + importer.GetLineCount() + importer.GetPolygonCount(), 0);
    EXPECT_TRUE(importer.GetFileExtent(e));

    // Another format is read through a second importer; a file without a
    // vector has no summary.
    ASSERT_TRUE(importer.FileOpen(writeFile(d, QStringLiteral("two.bna"), "\"a\",\"b\",1\r\n2,3\r\n\"c\",\"d\",-2\r\n0,0\r\n5,9\r\n")));
    EXPECT_EQ(importer.GetPointCount(), 1);
    EXPECT_EQ(importer.GetLineCount(), 1);
    ASSERT_TRUE(importer.GetFileExtent(e));
    EXPECT_EQ(e.yMax, 9);
    ASSERT_TRUE(importer.FileOpen(writeFile(d, QStringLiteral("empty.mif"), "Delimiter \",\"\r\nData\r\n")));
    EXPECT_EQ(importer.GetPointCount(), 0);
    EXPECT_FALSE(importer.GetFileExtent(e));
    importer.FileClose();
    EXPECT_FALSE(importer.GetFileExtent(e));
}

TEST(ImportShapeTest, AMultipointWithoutPointsIsReported)
{
    QTemporaryDir dir;
    QDir d(dir.path());
    // The second multipoint record of the fixture loses its point: count 0
    // and a record length of 20 words.
    QByteArray shp = readBytes(fixture(QStringLiteral("shp/multipoints.shp")));
    QByteArray shx = readBytes(fixture(QStringLiteral("shp/multipoints.shx")));
    const int32_t second = int32_t(uint8_t(shx[108]) << 24 | uint8_t(shx[109]) << 16 | uint8_t(shx[110]) << 8 | uint8_t(shx[111])) * 2;
    shp[second + 8 + 4 + 32] = 0;
    writeFile(d, QStringLiteral("m.shp"), shp);
    writeFile(d, QStringLiteral("m.shx"), shx);
    Watched w{{CImport::kReplyIgnore}};
    auto& [importer, replies] = w;
    ASSERT_TRUE(importer.FileOpen(d.filePath(QStringLiteral("m.shp"))));
    EXPECT_EQ(readAll(importer).size(), 4u);
    ASSERT_EQ(replies.events.size(), 1u);
    EXPECT_EQ(replies.events[0].operation, QStringLiteral("GetNextSHP"));
}

} // namespace
