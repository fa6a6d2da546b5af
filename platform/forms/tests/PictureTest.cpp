/*
 * Writes small image files into a temporary folder and loads them back through LoadPictureImage
 * and LoadPicture, checking size, colour and error numbers. A good file loads even without an
 * extension, an empty name gives a null picture, and a bad path or bad content raises a vb::Error.
 * The folder goes with its QTemporaryDir, so each load must happen while that object lives.
 */
#include "forms/Picture.h"
#include "ErrorOf.h"
#include "vb/Error.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace forms;

namespace {

int errorOf(const QString& file)
{
    return forms::test::errorOf([&] { LoadPictureImage(file); });
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // The bytes are flushed and the file closed when f goes out of scope, so a test can load it
    // straight after the call. A failed ASSERT leaves only this helper, not the calling test.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(LoadPicture, ReadsBmpJpegAndGif)
{
    QTemporaryDir dir;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 40));
    ASSERT_TRUE(image.save(dir.filePath("logo.bmp"), "BMP"));
    ASSERT_TRUE(image.save(dir.filePath("voor.jpg"), "JPEG"));
    // The smallest GIF: one pixel (Qt reads GIF but cannot write it).
    writeBytes(dir.filePath("na.gif"),
               QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c000000000100010000020244"
                                   "01003b"));
    // A picture whose name does not tell its kind.
    ASSERT_TRUE(image.save(dir.filePath("zonder_extensie"), "BMP"));

    EXPECT_EQ(LoadPictureImage(dir.filePath("logo.bmp")).size(), QSize(4, 3));
    // BMP keeps the colour exactly. JPEG is lossy, so for that file only the size is compared.
    EXPECT_EQ(LoadPictureImage(dir.filePath("logo.bmp")).pixelColor(0, 0), QColor(200, 30, 40));
    EXPECT_EQ(LoadPictureImage(dir.filePath("voor.jpg")).size(), QSize(4, 3));
    const QImage gif = LoadPictureImage(dir.filePath("na.gif"));
    EXPECT_EQ(gif.size(), QSize(1, 1));
    EXPECT_EQ(LoadPicture(dir.filePath("zonder_extensie")).size(), QSize(4, 3));
}

TEST(LoadPicture, EmptyNameClearsAndBadFilesRaise)
{
    QTemporaryDir dir;
    EXPECT_TRUE(LoadPictureImage(QString()).isNull());
    EXPECT_TRUE(LoadPicture(QString()).isNull());

    writeBytes(dir.filePath("tekst.jpg"), "dit is geen plaatje\r\n");
    writeBytes(dir.filePath("leeg.bmp"), QByteArray());
    // The first 11 bytes of the GIF that loads in the test above, so the file starts well but
    // holds no picture.
    writeBytes(dir.filePath("kapot.gif"), QByteArray::fromHex("4749463839610100010080"));

    struct Case { QString file; int error; };
    // A missing file or folder gives 53, an existing file without a readable picture 481, and a
    // folder given as the file 75.
    const Case cases[] = {
        {dir.filePath("ontbreekt.jpg"), 53},
        {dir.filePath("geen/map/foto.bmp"), 53},
        {dir.filePath("tekst.jpg"), 481},
        {dir.filePath("leeg.bmp"), 481},
        {dir.filePath("kapot.gif"), 481},
        {dir.path(), 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        EXPECT_EQ(errorOf(c.file), c.error);
        // A message made of the error names the file it is about.
        try {
            // The check above already requires an error for this file, so a load that does not
            // throw needs no check here.
            LoadPictureImage(c.file);
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.description(), vb::errorText(c.error) + QStringLiteral(": '") + c.file + QStringLiteral("'"));
        }
    }
}
