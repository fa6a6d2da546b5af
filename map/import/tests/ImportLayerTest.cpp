// The importer installed for the vector layer: a map document with BNA,
// DXF, MIF and MOSS layers loads them through converted own vector files
// and draws them. The picture is kept as import_layers.png in the test's
// work folder.
#include "ImportTestSupport.h"

#include "cmake/testmain/TestPictures.h"

#include "gdi/Gdi.h"
#include "map/document/Map.h"
#include "map/mapfile/MapIO.h"
#include "map/vector/VectorLayer.h"

#include <QImage>
#include <QTemporaryDir>

using namespace importtest;

namespace {

// A MOSS file of one geographic polygon (a flag after every point) and one
// line, both in the 0..35 square of the other layers.
QByteArray mossLayer()
{
    auto header = [](const char* name, int n) {
        return QByteArray(15, ' ') + QByteArray(name).leftJustified(30, ' ') + QByteArray::number(n).rightJustified(6, ' ')
               + "\r\n";
    };
    return header("Veld", 5) + "24,2,0\r\n33,2,0\r\n33,8,0\r\n24,8,0\r\n24,2,0\r\n" + header("Pad", 2) + "24,12,0\r\n34,16,0\r\n";
}

QByteArray layerSection(int number, const QString& file, const char* fill)
{
    return "[Layer" + QByteArray::number(number) + "]\r\nPath=.\\" + file.toLatin1() + "\r\nName=" + file.toLatin1()
           + "\r\nVisible=-1\r\nSelectable=-1\r\nInLegend=-1\r\nLineStyle=0\r\nLineColor=0\r\nLineWidth=-1\r\n"
             "FillStyle=0\r\nFillColor=" + fill + "\r\n\r\n";
}

TEST(ImportLayerTest, AMapOfForeignLayersLoadsAndDraws)
{
    ovnMap::registerMapDocumentIO();
    CImport::registerImporter();
    QTemporaryDir dir;
    QDir d(dir.path());
    writeFile(d, QStringLiteral("Wegen.bna"), "\"W1\",\"Dijkweg\",-3\r\n1,30\r\n15,34\r\n30,30\r\n"
                                              "\"K1\",\"Kolk\",5\r\n14,14\r\n20,14\r\n20,20\r\n14,20\r\n14,14\r\n");
    QFile::copy(fixture(QStringLiteral("dxf/sample.dxf")), d.filePath(QStringLiteral("Tekening.DXF")));
    QFile::copy(fixture(QStringLiteral("mif/objects.mif")), d.filePath(QStringLiteral("Objecten.mif")));
    QFile::copy(fixture(QStringLiteral("mif/objects.mid")), d.filePath(QStringLiteral("Objecten.mid")));
    writeFile(d, QStringLiteral("Velden.mos"), mossLayer());
    const QByteArray map = "[Map]\r\nVersion=ovnMap 2.5.311\r\nZoomExtent=-1,-1,36,36\r\nText=Import\r\n\r\n"
                           + layerSection(1, QStringLiteral("Objecten.mif"), "90EE90")
                           + layerSection(2, QStringLiteral("Velden.mos"), "C08000")
                           + layerSection(3, QStringLiteral("Wegen.bna"), "FF8080")
                           + layerSection(4, QStringLiteral("Tekening.DXF"), "0000FF");
    const QString file = writeFile(d, QStringLiteral("Import.map"), map);

    std::vector<QString> converted;
    {
        CMap m;
        ASSERT_EQ(m.LoadMap(file), -1);
        ASSERT_EQ(m.Layers()->Count(), 4);
        for (int32_t i = 1; i <= 4; ++i) {
            const auto layer = std::dynamic_pointer_cast<CVectorLayer>(m.Layers()->Item(i));
            ASSERT_TRUE(layer) << i;
            EXPECT_EQ(layer->LayerType(), mplLTVectorGIS);
            EXPECT_TRUE(layer->Valid());
            EXPECT_TRUE(layer->ConvertedFileExists()) << i;
            converted.push_back(layer->ConvertedFilename());
        }
        QImage image(360, 360, QImage::Format_RGB32);
        image.fill(Qt::white);
        const int32_t dc = gdi::CreateImageDC(image);
        m.Display()->SetDisplay(-1, -1, 36, 36, 0, 0, 360, 360);
        m.Display()->sethDC(dc);
        EXPECT_TRUE(m.DrawMap());
        gdi::DeleteDC(dc);
        testsupport::keepPicture(image, QStringLiteral("imported-layers"));
        // Each layer's fill shows (colours are 0x00BBGGRR in the document).
        auto count = [&](QRgb colour) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == colour;
            return n;
        };
        EXPECT_GT(count(0x90EE90), 500); // the MIF region and rectangle
        EXPECT_GT(count(0x0080C0), 500); // the MOSS field
        EXPECT_GT(count(0x8080FF), 500); // the BNA pool
        EXPECT_GT(count(0xFF0000), 50);  // the DXF solid and parcels
    }
    // The converted files go with their layers.
    for (const QString& f : converted) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
}

} // namespace
