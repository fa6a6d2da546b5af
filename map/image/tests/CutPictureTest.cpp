// Picture files cut short, of each format the picture layer reads: BMP by
// rows (1, 8 and 24 bits a pixel) and by run-length codes (8 and 4 bits, and
// the demo's background cut as the issue cut it), GIF, and JPEG (baseline,
// progressive, and one that lacks only its end marker). Added, each is
// refused and told in a message of its own that names it; in a map document
// it is kept as a layer that cannot be shown, with its reason, and no
// message comes while the document is read. Whole, each is added without a
// word. gdalinfo, where installed, calls the cut files corrupt and the whole
// ones not.
#include "map/document/Map.h"
#include "map/document/UnavailableLayer.h"
#include "map/image/ImageLayer.h"
#include "map/image/PictureFiles.h"
#include "map/mapfile/MapIO.h"

#include "forms/Prompts.h"
#include "map/shape/tests/ShapeTestSupport.h"

#include <QBuffer>
#include <QDataStream>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// A picture of 97 x 61 pixels with rows and columns of its own colours, so
// that a part of it missing shows.
QImage banded()
{
    QImage image(97, 61, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 2, y * 4, (x + y) % 2 ? 200 : 40));
    return image;
}

QByteArray encoded(const QImage& image, const char* format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return bytes;
}

// A bitmap of w x h pixels coded by runs, 8 or 4 bits a pixel, of 16 greys:
// row y of grey y % 16 in runs of at most 255 pixels, each row ended, then
// the bitmap ended.
QByteArray runLengthBitmap(int w, int h, bool fourBit)
{
    QByteArray runs;
    for (int y = 0; y < h; ++y) {
        const char grey = char(y % 16);
        for (int left = w; left > 0; left -= 255) {
            runs.append(char(std::min(left, 255)));
            runs.append(fourBit ? char(grey << 4 | grey) : grey);
        }
        runs.append(2, '\0');
    }
    runs.append('\0').append('\1');
    const quint32 start = 14 + 40 + 16 * 4;
    QByteArray b;
    {
        QDataStream out(&b, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData("BM", 2);
        out << quint32(start + runs.size()) << quint32(0) << start;
        out << quint32(40) << qint32(w) << qint32(h) << quint16(1) << quint16(fourBit ? 4 : 8) << quint32(fourBit ? 2 : 1)
            << quint32(runs.size()) << qint32(2835) << qint32(2835) << quint32(16) << quint32(0);
        for (int i = 0; i < 16; ++i) out << quint32(i * 17 * 0x010101);
    }
    return b + runs;
}

struct CutPicture {
    const char* what;
    const char* extension;
    std::function<QByteArray()> whole; // made in the test: the JPEG writer needs the application
    std::function<qsizetype(qsizetype)> kept;
};

void PrintTo(const CutPicture& c, std::ostream* os) { *os << c.what; }

qsizetype halfOf(qsizetype size) { return size / 2; }

const CutPicture kCutPictures[] = {
    {"BMP, 24 bits a pixel", "bmp", [] { return encoded(banded(), "BMP"); }, halfOf},
    {"BMP, 8 bits a pixel", "bmp", [] { return encoded(banded().convertToFormat(QImage::Format_Indexed8), "BMP"); }, halfOf},
    {"BMP, 1 bit a pixel, its last byte missing", "bmp",
     [] { return encoded(banded().convertToFormat(QImage::Format_Mono), "BMP"); }, [](qsizetype s) { return s - 1; }},
    {"BMP, run-length coded, 8 bits a pixel", "bmp", [] { return runLengthBitmap(600, 40, false); }, halfOf},
    {"BMP, run-length coded, 4 bits a pixel", "bmp", [] { return runLengthBitmap(600, 40, true); }, halfOf},
    {"the demo's background cut to 10,000 bytes", "bmp",
     [] { return shapetest::readFile(QStringLiteral(VK_SOURCE_ROOT "/data/map/Achtergrond.bmp")); },
     [](qsizetype) { return qsizetype(10000); }},
    {"the demo's background cut to 40,000 bytes", "bmp",
     [] { return shapetest::readFile(QStringLiteral(VK_SOURCE_ROOT "/data/map/Achtergrond.bmp")); },
     [](qsizetype) { return qsizetype(40000); }},
    {"GIF", "gif", [] { return shapetest::readFile(QStringLiteral(VK_IMAGE_FIXTURES "/picture.gif")); }, halfOf},
    {"GIF without its trailer", "gif", [] { return shapetest::readFile(QStringLiteral(VK_IMAGE_FIXTURES "/picture.gif")); },
     [](qsizetype s) { return s - 1; }},
    {"JPEG", "jpg", [] { return encoded(banded(), "JPG"); }, halfOf},
    {"JPEG, progressive", "jpg", [] { return encoded(banded(), "JPG", true); }, halfOf},
    {"JPEG without its end marker", "jpg", [] { return encoded(banded(), "JPG"); }, [](qsizetype s) { return s - 2; }},
};

class CutPictureFile : public ::testing::TestWithParam<CutPicture> {
protected:
    void SetUp() override
    {
        ovnMap::registerImageLayerKind();
        ovnMap::registerMapDocumentIO();
        ASSERT_TRUE(dir.isValid());
        whole = GetParam().whole();
        ASSERT_GT(whole.size(), 100);
        prompts.acceptDefaults();
    }
    QString write(const char* base, const QByteArray& bytes)
    {
        const QString file = dir.filePath(QString::fromLatin1(base) + '.' + QString::fromLatin1(GetParam().extension));
        EXPECT_TRUE(shapetest::writeFile(file, bytes));
        return file;
    }
    QTemporaryDir dir;
    QByteArray whole;
    forms::PromptRecorder prompts;
};

// gdalinfo's reading of every pixel: whether it calls the file damaged.
std::optional<bool> gdalCallsDamaged(const QString& file)
{
    if (!shapetest::haveTool("gdalinfo")) return std::nullopt;
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("GDAL_ERROR_ON_LIBJPEG_WARNING"), QStringLiteral("TRUE"));
    p.setProcessEnvironment(environment);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("gdalinfo"), {QStringLiteral("-checksum"), file});
    if (!p.waitForFinished(60000)) return std::nullopt;
    return QString::fromUtf8(p.readAll()).contains(QLatin1String("ERROR"));
}

} // namespace

TEST_P(CutPictureFile, IsRefusedWhenAddedAndKeptInADocumentWithItsReason)
{
    const QString reason = QStringLiteral("The file ends early: part of its data is missing.");
    const QString wholeFile = write("heel", whole);
    const QString cutFile = write("kapot", whole.left(GetParam().kept(whole.size())));
    EXPECT_FALSE(ovnImage::PictureFileEndsEarly(wholeFile));
    EXPECT_TRUE(ovnImage::PictureFileEndsEarly(cutFile));
    if (const auto damaged = gdalCallsDamaged(wholeFile)) {
        EXPECT_FALSE(*damaged) << "gdalinfo on the whole file";
    }
    if (const auto damaged = gdalCallsDamaged(cutFile)) {
        EXPECT_TRUE(*damaged) << "gdalinfo on the cut file";
    }

    {
        CMap map;
        const auto layer = std::dynamic_pointer_cast<CImageLayer>(map.Layers()->Add(wholeFile));
        ASSERT_TRUE(layer) << map.Layers()->LastAddError().toStdString();
        EXPECT_EQ(layer->Cols(), QImage(wholeFile).width());
        EXPECT_EQ(prompts.count(), 0u) << prompts.last().text.toStdString();
        EXPECT_FALSE(map.Layers()->Add(cutFile));
        ASSERT_EQ(prompts.count(), 1u);
        EXPECT_EQ(prompts.last().text, reason + "\r\nFile: " + cutFile + "\r\n\r\nOperation cancelled.");
        EXPECT_EQ(prompts.last().title, "Error: loading " + cutFile);
        EXPECT_EQ(map.Layers()->Count(), 1);
    }

    prompts.clear();
    const QString document = dir.filePath("kaart.map");
    ASSERT_TRUE(shapetest::writeFile(document, "[Map]\r\nText=Kapot\r\n\r\n[Layer1]\r\nPath=.\\" + QFileInfo(wholeFile).fileName().toLatin1()
                                                   + "\r\nName=Heel\r\nVisible=-1\r\n\r\n[Layer2]\r\nPath=.\\"
                                                   + QFileInfo(cutFile).fileName().toLatin1()
                                                   + "\r\nName=Kapot\r\nVisible=-1\r\n\r\n"));
    CMap map;
    EXPECT_EQ(map.LoadMap(document), -1);
    EXPECT_EQ(prompts.count(), 0u) << prompts.last().text.toStdString();
    ASSERT_EQ(map.Layers()->Count(), 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<CImageLayer>(map.Layers()->Item(1)));
    const auto kept = map.UnavailableLayers();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front()->Name(), "Kapot");
    EXPECT_TRUE(kept.front()->FileExists());
    EXPECT_EQ(kept.front()->Reason(), reason);
    EXPECT_EQ(kept.front()->ReasonFile(), cutFile);
}

INSTANTIATE_TEST_SUITE_P(EachFormat, CutPictureFile, ::testing::ValuesIn(kCutPictures),
                         [](const ::testing::TestParamInfo<CutPicture>& info) { return "case" + std::to_string(info.index); });
