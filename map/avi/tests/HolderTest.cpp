// The bitmap holder: strides and sizes, sources, fixed-size resampling.
#include "map/avi/Dib.h"

#include "AviTestSupport.h"

#include "vb/Error.h"

#include <QImage>
#include <QPicture>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace ovnavi;

// Rows hold three bytes a pixel, rounded up to a multiple of four: 101 pixels are 303 bytes and
// take 304, so 10 rows need 3040. Four pixels are exactly 12 bytes and get no padding.
TEST(Holder, StrideAndImageSizeTable)
{
    struct Case {
        int w, h, stride, size;
    } cases[] = {{1, 1, 4, 4}, {101, 10, 304, 3040}, {4, 2, 12, 24}, {101, 75, 304, 22800}};
    for (const Case& c : cases) {
        CDib dib;
        QImage img(c.w, c.h, QImage::Format_RGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(dib.CreateFromPicture(img));
        EXPECT_EQ(dib.Stride(), c.stride) << c.w;
        EXPECT_EQ(dib.SizeImage(), c.size) << c.w;
        EXPECT_EQ(dib.BitmapInfo().biHeight, c.h); // positive: bottom-up rows
        EXPECT_EQ(dib.BitmapInfo().biBitCount, 24);
        EXPECT_EQ(dib.BitmapInfo().biSize, 40u);
    }
}

TEST(Holder, RowsAreBottomUpBgrWithZeroPadding)
{
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(QColor(1, 2, 3));
    img.setPixelColor(0, 0, QColor(10, 20, 30)); // top left
    CDib dib;
    ASSERT_TRUE(dib.CreateFromDC(&img));
    // Three pixels take 9 bytes, padded to 12, so the second stored row starts at offset 12.
    const uint8_t* b = dib.Bits();
    // Stored row 1 is the picture's top row; each pixel blue, green, red.
    EXPECT_EQ(b[12 + 0], 30);
    EXPECT_EQ(b[12 + 1], 20);
    EXPECT_EQ(b[12 + 2], 10);
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(b[9], 0); // padding after 3 pixels
    EXPECT_EQ(b[10], 0);
    EXPECT_EQ(b[11], 0);
}

// The fixed size is a setting of the holder, not of the picture in it: it applies to each later
// source and outlives Clear.
TEST(Holder, FixedSizeResamplesAndSurvivesClearing)
{
    CDib dib;
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::blue);
    EXPECT_TRUE(dib.SetFixedSize(true, 10, 10));
    ASSERT_TRUE(dib.CreateFromPicture(img));
    EXPECT_EQ(dib.Width(), 10);
    EXPECT_TRUE(dib.SetFixedSize(true, 7, 3));
    ASSERT_TRUE(dib.CreateFromPicture(QPixmap::fromImage(img)));
    EXPECT_EQ(dib.Width(), 7);
    EXPECT_EQ(dib.Height(), 3);
    // Seven pixels are 21 bytes, rounded up to a row of 24.
    EXPECT_EQ(dib.SizeImage(), 24 * 3);
    EXPECT_EQ(dib.Bits()[0], 255); // blue stays blue
    dib.Clear();
    EXPECT_TRUE(dib.FixedSize());
    // Off with a width of 0: later pictures keep their own size.
    EXPECT_FALSE(dib.SetFixedSize(true, 0, 5));
    ASSERT_TRUE(dib.CreateFromPicture(img));
    EXPECT_EQ(dib.Width(), 10);
}

// Row and image sizes must fit a signed 32-bit number. A width of 2^30 needs over 3 billion bytes
// a row, and 100000 squared about 30 billion in all. For 715827881 the sum is 2147483646, one
// below the limit.
TEST(Holder, AbsurdSizesAreRefused)
{
    video::BitmapInfoHeader h;
    EXPECT_FALSE(dibHeader(int64_t(1) << 30, 1, h));
    EXPECT_FALSE(dibHeader(100000, 100000, h));
    EXPECT_FALSE(dibHeader(-1, 5, h));
    EXPECT_TRUE(dibHeader(715827881, 1, h)); // width * 3 + 3 just fits
    CDib dib;
    EXPECT_FALSE(dib.SetFixedSize(true, 100000, 100000));
    // A refused size also leaves the setting off, so later pictures are not resampled to it.
    EXPECT_FALSE(dib.FixedSize());
}

TEST(Holder, SourcesThatGiveNoPicture)
{
    CDib dib;
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::green);
    ASSERT_TRUE(dib.CreateFromPicture(img));
    // Every creating member first drops what it held, also when it then fails.
    EXPECT_FALSE(dib.CreateFromWindow(nullptr));
    EXPECT_FALSE(dib.Holding());
    ASSERT_TRUE(dib.CreateFromPicture(img));
    EXPECT_FALSE(dib.CreateFromPicture(QImage()));
    EXPECT_FALSE(dib.Holding());
    // An empty recording is a valid paint device but holds no pixels to copy.
    QPicture recording;
    EXPECT_FALSE(dib.CreateFromDC(&recording));
    EXPECT_FALSE(dib.CreateFromDC(nullptr));
    try {
        dib.CreateFromFile(QStringLiteral("/nonexistent/none.bmp"));
        // Reached only if the call returns. A missing file raises error 53, unlike the sources
        // above, which return false.
        ADD_FAILURE() << "a missing file must raise";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 53);
    }
}

TEST(Holder, PictureFilesAndWindows)
{
    REQUIRE_FIXTURES();
    const QDir dir(avitest::fixtures());
    CDib dib;
    for (const char* name : {"pic64x48.bmp", "pic64x48.gif", "pic64x48.jpg"}) {
        ASSERT_TRUE(dib.CreateFromFile(dir.filePath(QLatin1String(name)))) << name;
        EXPECT_EQ(dib.Width(), 64) << name;
        EXPECT_EQ(dib.Height(), 48) << name;
    }
    // Starts as true so that the check below passes only after a false result or a caught error.
    bool icon = true;
    try {
        icon = dib.CreateFromFile(dir.filePath(QStringLiteral("pic64x48.ico")));
    } catch (const vb::Error&) {
        icon = false; // no icon reader installed: not a picture either
    }
    EXPECT_FALSE(icon);

    // The odd width makes padding matter: 304 bytes a row times 75 rows gives the 22800 checked
    // below.
    avitest::FrameWindow window(101, 75);
    ASSERT_TRUE(dib.CreateFromWindow(&window));
    EXPECT_EQ(dib.Width(), 101);
    EXPECT_EQ(dib.Height(), 75);
    ASSERT_TRUE(dib.CreateFromDC(&window));
    EXPECT_EQ(dib.SizeImage(), 22800);
}
