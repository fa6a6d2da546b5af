// The own-vector writers: the MPL3.0 file of a tiny input byte for byte
// (built here from the layout, field by field), the MVL4.0 offsets with the
// empty-ID byte, both read back by the library's own reader, and writers
// that fail or meet a flat extent.
#include "ImportTestSupport.h"

#include "map/vector/VectorFile.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>
#include <cstring>

using namespace importtest;

namespace {

// Little-endian field builders for the expected bytes.
struct Bytes {
    QByteArray b;
    Bytes& i16(int v)
    {
        char raw[2];
        qToLittleEndian(int16_t(v), raw);
        b.append(raw, 2);
        return *this;
    }
    Bytes& i32(int32_t v)
    {
        char raw[4];
        qToLittleEndian(v, raw);
        b.append(raw, 4);
        return *this;
    }
    Bytes& f32(float v)
    {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        return i32(int32_t(u));
    }
    Bytes& text(const QByteArray& t)
    {
        b.append(t);
        return *this;
    }
};

// Half-to-even rounding as the writers round grid positions.
int gridOf(double v) { return int(std::nearbyint(v)); }

class ImportWritersTest : public ImportDirTest {
protected:
    // Converts a BNA text and reads the header of the result.
    TMPLHeader convert(CImport& importer, const QString& name, const QByteArray& bna)
    {
        TMPLHeader h;
        QString version;
        EXPECT_TRUE(importer.FileOpen(file(name + QStringLiteral(".bna"), bna)));
        EXPECT_TRUE(importer.FileConvert(path(name + QStringLiteral(".mpl")))) << name.toStdString();
        EXPECT_TRUE(ovnMap::ReadMPLHeader(path(name + QStringLiteral(".mpl")), h, version));
        return h;
    }
};

// A polygon of two rings, a line whose middle repeats a grid point three
// times (and whose end does too) and a point: 100 wide and 50 high.
const QByteArray kTiny = "\"POLY12345X\",\"Vlak\",10\r\n0,0\r\n100,0\r\n100,50\r\n0,50\r\n0,0\r\n"
                         "10,10\r\n20,10\r\n20,20\r\n10,10\r\n0,0\r\n"
                         "\"ABC\",\"\",-8\r\n0,0\r\n50,25\r\n50.0001,25\r\n50.0002,25\r\n75,40\r\n100,50\r\n100,50\r\n100,50\r\n"
                         "\"P\",\"Punt\",1\r\n25,10\r\n";

TEST_F(ImportWritersTest, Mpl3GoldenBytes)
{
    CImport importer;
    importer.setMPLFormat(QStringLiteral("3.0"));
    ASSERT_TRUE(importer.FileOpen(file(QStringLiteral("tiny.bna"), kTiny)));
    ASSERT_TRUE(importer.FileConvert(path(QStringLiteral("tiny.mpl"))));

    // The 100 x 50 rule: the width spans -16383..16383, the height
    // integer(50 * 32766 / 100) = 16383 steps from integer(-8191.5) = -8192.
    const float sx = 32766.0f / 100.0f, sy = 16383.0f / 50.0f;
    auto gx = [&](double x) { return gridOf(x * double(sx) - 16383); };
    auto gy = [&](double y) { return gridOf(y * double(sy) - 8192); };
    Bytes e;
    e.text("MPL3.0").f32(0).f32(0).f32(100).f32(50);
    e.i16(-16383).i16(-8192).i16(16383).i16(8191);
    e.i16(3).i16(1).i16(1).i16(1).i16(9); // vectors, lines, points, polygons, largest point count
    e.text(QByteArray(16, ' '));
    e.i16(0).i32(0).f32(0).i16(0).f32(0).i16(0).i32(0xC0C0C0).f32(0).f32(0);
    const int dirAt = 110, ids = dirAt + 3 * 16, nameOffsets = ids + 3 * 8, names = nameOffsets + 3 * 4,
              data = names + 8 + 2;
    e.i32(dirAt).i32(ids).i32(nameOffsets).i32(names).i32(data).i32(0);
    ASSERT_EQ(e.b.size(), 110);
    // Directory: the polygon (type 3 + 16 for its second ring), the line
    // with two repeated points dropped, the point with no data.
    e.i16(-16383).i16(-8192).i16(16383).i16(8191).i16(19).i16(9).i32(data);
    e.i16(-16383).i16(-8192).i16(16383).i16(8191).i16(2).i16(6).i32(data + 4 + 36);
    e.i16(gx(25)).i16(gy(10)).i16(gx(25)).i16(gy(10)).i16(1).i16(1).i32(data + 4 + 36 + 24);
    e.text("POLY1234").text("ABC     ").text("P       ");
    e.i32(names).i32(0).i32(names + 5);
    e.text("\x04Vlak\x04Punt");
    ASSERT_EQ(e.b.size(), data);
    e.i16(5).i16(4);
    for (auto [x, y] : std::initializer_list<std::pair<double, double>>{
             {0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}, {10, 10}, {20, 10}, {20, 20}, {10, 10}})
        e.i16(gx(x)).i16(gy(y));
    for (auto [x, y] : std::initializer_list<std::pair<double, double>>{
             {0, 0}, {50, 25}, {75, 40}, {100, 50}, {100, 50}, {100, 50}})
        e.i16(gx(x)).i16(gy(y));
    const QByteArray got = readBytes(path(QStringLiteral("tiny.mpl")));
    EXPECT_EQ(got.toHex().toStdString(), e.b.toHex().toStdString());

    // Our own reader takes it back.
    QString version;
    TMPLHeader h;
    const auto mpl = ovnMap::OpenMPLFile(path(QStringLiteral("tiny.mpl")), version, h);
    ASSERT_TRUE(mpl);
    EXPECT_EQ(version, QStringLiteral("MPL3.0"));
    EXPECT_EQ(h.Count, 3);
    EXPECT_EQ(h.FillColor, 0xC0C0C0);
    EXPECT_EQ(ovnMap::vectorIDAt(*mpl, h, 1), QStringLiteral("POLY1234"));
    EXPECT_EQ(ovnMap::vectorNameAt(*mpl, h, 3), QStringLiteral("Punt"));
    EXPECT_EQ(ovnMap::vectorNameAt(*mpl, h, 2), QString());
    std::vector<int32_t> sections;
    std::vector<POINTAPI> points;
    ovnMap::readVectorData(*mpl, h, mpl->indexEntry(h, false, 1), sections, points);
    EXPECT_EQ(sections, (std::vector<int32_t>{5, 4}));
    EXPECT_EQ(points[6].X, gx(20));
    ovnMap::readVectorData(*mpl, h, mpl->indexEntry(h, false, 3), sections, points);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].Y, gy(10));
}

TEST_F(ImportWritersTest, Mvl4OffsetsAndTheEmptyId)
{
    CImport importer; // MPLFormat never set: the newer generation
    ASSERT_TRUE(importer.FileOpen(file(QStringLiteral("ids.bna"),
                                       "\"A\",\"Een\",1\r\n0,0\r\n\"\",\"\",1\r\n100,50\r\n\"BC\",\"\",-2\r\n0,50\r\n100,0\r\n")));
    ASSERT_TRUE(importer.FileConvert(path(QStringLiteral("ids.mpl"))));
    const QByteArray b = readBytes(path(QStringLiteral("ids.mpl")));
    auto at32 = [&](int at) { return qFromLittleEndian<int32_t>(b.constData() + at); };
    auto at16 = [&](int at) { return qFromLittleEndian<int16_t>(b.constData() + at); };
    ASSERT_GE(b.size(), 178);
    EXPECT_EQ(b.left(6), QByteArray("MVL4.0"));
    // 100 x 50: the width spans -1073741822..1073741822, the height +-h.
    const int32_t h = gridOf(50.0 * 1073741822 / 100);
    EXPECT_EQ(at32(38), -1073741822);
    EXPECT_EQ(at32(42), -h);
    EXPECT_EQ(at32(46), 1073741822);
    EXPECT_EQ(at32(50), h);
    EXPECT_EQ(at32(54), 3);
    EXPECT_EQ(b.mid(74, 32), QByteArray(32, ' '));
    EXPECT_EQ(at32(138), 0xC0C0C0);
    const int n = 3, idOffsets = 178 + 32 * n, ids = idOffsets + 4 * n, nameOffsets = ids + 3 + n,
              names = nameOffsets + 4 * n, data = names + 3 + 1;
    const int expected[] = {178, idOffsets, ids, nameOffsets, names, data, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(at32(150 + 4 * i), expected[i]) << i;
    // The IDs one after the other: the empty one is a single zero byte.
    EXPECT_EQ(b.mid(ids, 6), QByteArray("\x01" "A" "\x00" "\x02" "BC", 6));
    EXPECT_EQ(at32(idOffsets + 4), ids + 2);
    EXPECT_EQ(at32(idOffsets + 8), ids + 3);
    EXPECT_EQ(at32(nameOffsets), names);
    EXPECT_EQ(at32(nameOffsets + 4), 0);
    // Directory: types, section counts, points, positions.
    EXPECT_EQ(at16(178 + 16), vc_point);
    EXPECT_EQ(at16(178 + 64 + 16), vc_line);
    EXPECT_EQ(at32(178 + 64 + 20), 2);
    EXPECT_EQ(at32(178 + 64 + 24), data); // the points store no data
    EXPECT_EQ(b.size(), data + 16);

    QString version;
    TMPLHeader hdr;
    const auto mvl = ovnMap::OpenMPLFile(path(QStringLiteral("ids.mpl")), version, hdr);
    ASSERT_TRUE(mvl);
    EXPECT_EQ(ovnMap::vectorIDAt(*mvl, hdr, 2), QString());
    EXPECT_EQ(ovnMap::vectorIDAt(*mvl, hdr, 3), QStringLiteral("BC"));
    EXPECT_EQ(ovnMap::vectorNameAt(*mvl, hdr, 1), QStringLiteral("Een"));
}

TEST_F(ImportWritersTest, ArcsKeepTheirTypeAndPolygonsTheirSections)
{
    CImport importer;
    importer.setMPLFormat(QStringLiteral("4.0"));
    ASSERT_TRUE(importer.FileOpen(fixture(QStringLiteral("dxf/sample.dxf"))));
    ASSERT_TRUE(importer.FileConvert(path(QStringLiteral("dxf.mpl"))));
    QString version;
    TMPLHeader h;
    const auto mvl = ovnMap::OpenMPLFile(path(QStringLiteral("dxf.mpl")), version, h);
    ASSERT_TRUE(mvl);
    EXPECT_EQ(mvl->indexEntry(h, true, h.Count).VectorType, vc_arc);

    CImport rings;
    ASSERT_TRUE(rings.FileOpen(file(QStringLiteral("three.bna"), "\"R\",\"\",13\r\n0,0\r\n9,0\r\n9,9\r\n0,0\r\n1,1\r\n2,1\r\n1,1\r\n0,0\r\n"
                                                                 "5,5\r\n6,5\r\n6,6\r\n5,5\r\n0,0\r\n")));
    ASSERT_TRUE(rings.FileConvert(path(QStringLiteral("three.mpl"))));
    const auto r = ovnMap::OpenMPLFile(path(QStringLiteral("three.mpl")), version, h);
    ASSERT_TRUE(r);
    const auto entry = r->indexEntry(h, true, 1);
    EXPECT_EQ(entry.VectorType, vc_poly);
    EXPECT_EQ(entry.NrOfSections, 3);
    std::vector<int32_t> sections;
    std::vector<POINTAPI> points;
    ovnMap::readVectorData(*r, h, entry, sections, points);
    EXPECT_EQ(sections, (std::vector<int32_t>{4, 3, 4}));
}

TEST_F(ImportWritersTest, AFlatExtentAtTheOriginStillConverts)
{
    for (const char* format : {"3.0", "4.0"}) {
        CImport importer;
        importer.setMPLFormat(QString::fromLatin1(format));
        const TMPLHeader h = convert(importer, QStringLiteral("origin"), "\"O\",\"\",1\r\n0,0\r\n");
        EXPECT_EQ(h.Extent.xMin, -1);
        EXPECT_EQ(h.Extent.yMax, 1);
    }
    // Flat elsewhere: a tenth of the magnitude on each side.
    CImport importer;
    const TMPLHeader h = convert(importer, QStringLiteral("flat"), "\"L\",\"\",-2\r\n-5,2\r\n-5,8\r\n");
    EXPECT_DOUBLE_EQ(h.Extent.xMin, -5.5);
    EXPECT_DOUBLE_EQ(h.Extent.xMax, -4.5);
}

TEST_F(ImportWritersTest, AFailingWriterLeavesNoFile)
{
    // An ID beyond 255 bytes fits no length byte of MVL4.0; a name beyond
    // 255 bytes none of MPL3.0.
    struct Case {
        const char* format;
        QByteArray id, name;
        int32_t number;
    } cases[] = {{"4.0", QByteArray(300, 'x'), "n", 6}, {"3.0", "id", QByteArray(300, 'n'), 5}};
    for (const Case& c : cases) {
        const QString out = path(QStringLiteral("failed.mpl"));
        file(QStringLiteral("failed.mpl"), "an older file");
        Watched w{{0}};
        auto& [importer, replies] = w;
        importer.setMPLFormat(QString::fromLatin1(c.format));
        ASSERT_TRUE(importer.FileOpen(file(QStringLiteral("long.bna"), "\"" + c.id + "\",\"" + c.name + "\",1\r\n1,2\r\n")));
        EXPECT_FALSE(importer.FileConvert(out));
        EXPECT_FALSE(QFile::exists(out)) << c.format;
        ASSERT_EQ(replies.events.size(), 1u);
        EXPECT_EQ(replies.events[0].operation, QStringLiteral("FileConvert"));
        EXPECT_EQ(replies.events[0].message, vb::errorText(c.number));
        EXPECT_EQ(importer.Filename(), QString()); // closed by the abort
    }
}

TEST_F(ImportWritersTest, FixedExtentCoversTheDataAndGrows)
{
    CImport importer;
    importer.setMPLFormat(QStringLiteral("3.0"));
    importer.setMPLFixedExtent(true);
    importer.setMPLExtent({-100, -100, 100, 100});
    importer.setxScaleMPL(2.5f);
    const TMPLHeader h = convert(importer, QStringLiteral("in"), "\"A\",\"\",-2\r\n0,0\r\n10,10\r\n");
    EXPECT_EQ(h.Extent.xMin, -100);
    EXPECT_EQ(h.Extent.yMax, 100);
    EXPECT_EQ(h.XScale, 2.5f);
    // Data beyond one side moves that side of the fixed extent for good.
    convert(importer, QStringLiteral("out"), "\"A\",\"\",-2\r\n0,0\r\n150,10\r\n");
    EXPECT_EQ(importer.MPLExtent().xMax, 150);
    EXPECT_EQ(importer.MPLExtent().xMin, -100);
}

} // namespace
