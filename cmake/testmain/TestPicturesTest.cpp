// Where the tests' pictures go and how their pixels are counted.
#include "cmake/testmain/TestPictures.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The folder the test program started in (CTest's), read as the statics of
// the program are.
const QString kStart = QDir::currentPath();

// Runs the test in a fresh working folder (as the program's start moves
// into the program folder) without QT_SCALE_FACTOR; both restored
// afterwards.
class TestPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(QDir::setCurrent(work.path()));
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) scale = qgetenv("QT_SCALE_FACTOR");
        qunsetenv("QT_SCALE_FACTOR");
    }
    void TearDown() override
    {
        QDir::setCurrent(before);
        if (scale) qputenv("QT_SCALE_FACTOR", *scale);
        else qunsetenv("QT_SCALE_FACTOR");
    }

    const QString before = QDir::currentPath();
    QTemporaryDir work;
    std::optional<QByteArray> scale;
};

TEST_F(TestPictures, APictureGoesUnderPicturesWhereTheProgramStartedByWhatItShows)
{
    ASSERT_NE(QDir::currentPath(), kStart);
    const QString folder = QDir(kStart).absoluteFilePath(QStringLiteral("pictures"));
    const QString file = testsupport::picturePath(QStringLiteral("river-chart"));
    EXPECT_EQ(file, folder + QStringLiteral("/river-chart.png"));
    EXPECT_TRUE(QFileInfo(folder).isDir()) << "the folder is made";
    EXPECT_FALSE(QFileInfo::exists(QDir(work.path()).filePath(QStringLiteral("pictures")))) << "not where the tests moved to";
    EXPECT_EQ(testsupport::picturePath(QStringLiteral("river-chart.png")), file) << "no second extension";

    // A run at another scale keeps its pictures apart.
    qputenv("QT_SCALE_FACTOR", "1.5");
    EXPECT_EQ(testsupport::picturePath(QStringLiteral("river-chart")), folder + QStringLiteral("/river-chart-x1.5.png"));
    EXPECT_EQ(testsupport::picturePath(QStringLiteral("river-chart.png")), folder + QStringLiteral("/river-chart-x1.5.png"));
}

TEST_F(TestPictures, AKeptImageIsWrittenAndCanBeReadBack)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    const QString file = testsupport::keepPicture(image, QStringLiteral("small"));
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_RGB32), image);
    EXPECT_TRUE(testsupport::keepPicture(QImage(), QStringLiteral("nothing")).isEmpty()) << "a null image is no picture";
}

TEST_F(TestPictures, PixelsOfAColourInAPartOrNearIt)
{
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(qRgba(255, 255, 255, 255));
    for (int x = 0; x < 4; ++x) image.setPixel(x, 0, qRgba(200, 0, 0, 255));
    image.setPixel(9, 9, qRgba(200, 0, 0, 128)); // another alpha: still the colour
    image.setPixel(5, 5, qRgb(190, 8, 4));       // near it
    const QRgb red = qRgb(200, 0, 0);
    EXPECT_EQ(testsupport::pixelsOf(image, red), 5);
    EXPECT_EQ(testsupport::pixelsOf(image, red, QRect(0, 0, 2, 10)), 2);
    EXPECT_EQ(testsupport::pixelsOf(image, red, QRect(8, 8, 20, 20)), 1) << "a part beyond the picture is cut to it";
    EXPECT_EQ(testsupport::pixelsOf(image, red, {}, 9), 5);
    EXPECT_EQ(testsupport::pixelsOf(image, red, {}, 10), 6);
    const testsupport::PixelExtent e = testsupport::pixelExtent(image, [](QRgb p) { return qGreen(p) < 100; });
    EXPECT_EQ(e.count, 6);
    EXPECT_EQ(e.span, QRect(0, 0, 10, 10));
}

} // namespace
