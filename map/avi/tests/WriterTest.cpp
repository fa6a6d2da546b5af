// CAvi: new movies (uncompressed and compressed), sizes, sources, appending,
// checked with ffprobe, ffmpeg and the RIFF walker.
#include "map/avi/Avi.h"
#include "map/avi/Chooser.h"

#include "AviTestSupport.h"

#include "com/ClassRegistry.h"
#include "forms/Prompts.h"
#include "vb/Error.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace ovnavi;
using namespace avitest;
using videotest::decodesCleanly;
using videotest::frameHashes;
using videotest::probeStream;

namespace {

// Each test gets its own folder, removed when the test ends, so file counts in it are exact.
struct MovieTest : ::testing::Test {
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    // A movie of uncompressed frames from the window, its sources saved as BMP.
    QStringList writeRawMovie(const QString& movie, avitest::FrameWindow& window, int frames)
    {
        // The writer is local, so the movie is closed when this function returns and callers can
        // read the file at once.
        CAvi avi;
        ChooserRecorder chooser;
        chooser.acceptHandler(kFullFrames);
        // The window passed here only sets the movie's size. It is not stored as a frame: three
        // AddHwnd calls give a movie of exactly three.
        EXPECT_TRUE(avi.SetFilename(movie, nullptr, true, nullptr, nullptr, &window));
        QStringList sources;
        for (int i = 0; i < frames; ++i) {
            window.frame = i;
            EXPECT_TRUE(avi.AddHwnd(&window));
            const QString bmp = dir.filePath(QStringLiteral("source%1.bmp").arg(i));
            // Saved with 24 bits a pixel, like the movie's frames, so that hashes of the two can
            // be compared.
            window.picture().convertToFormat(QImage::Format_RGB888).save(bmp, "BMP");
            sources << bmp;
        }
        return sources;
    }
};

} // namespace

TEST_F(MovieTest, UncompressedMovieFromAWindow)
{
    avitest::FrameWindow window(101, 75);
    const QString movie = path("raw.avi");
    const QStringList sources = writeRawMovie(movie, window, 3);

    // Skipping ends the test here, but the movie has been written by then, so opening and adding
    // are checked even without the outside tools.
    if (!haveTool(QStringLiteral("ffprobe"))) GTEST_SKIP() << "ffprobe missing";
    EXPECT_EQ(probeStream(movie), QStringLiteral("rawvideo|[0][0][0][0]|101|75|bgr24|15/1|3|3"));
    // One hash for each source, in the order the frames were added, so a swapped, lost or flipped
    // frame shows up.
    QStringList expected;
    for (const QString& s : sources) expected << frameHashes(s);
    EXPECT_EQ(frameHashes(movie), expected); // same pixels, same orientation

    if (haveTool(QStringLiteral("file"))) {
        const QString kind = runTool(QStringLiteral("file"), {movie}).out;
        EXPECT_TRUE(kind.contains(QStringLiteral("AVI, 101 x 75, 15.00 fps, video: uncompressed"))) << kind.toStdString();
    }

    const QJsonObject w = walk(movie);
    if (w.isEmpty()) GTEST_SKIP() << "python3 missing";
    EXPECT_TRUE(w[QStringLiteral("riff_size_ok")].toBool());
    const QJsonObject strh = w[QStringLiteral("strh")].toObject();
    EXPECT_EQ(strh[QStringLiteral("type")].toString(), QStringLiteral("vids"));
    EXPECT_EQ(strh[QStringLiteral("scale")].toInt(), 1);
    EXPECT_EQ(strh[QStringLiteral("rate")].toInt(), 15);
    EXPECT_EQ(strh[QStringLiteral("length")].toInt(), 3);
    // The largest frame: 101 pixels are 303 bytes, padded to 304, times 75 rows.
    EXPECT_EQ(strh[QStringLiteral("buffer")].toInt(), 22800);
    EXPECT_EQ(strh[QStringLiteral("quality")].toDouble(), 4294967295.0);
    EXPECT_EQ(strh[QStringLiteral("rcFrame")].toArray(), (QJsonArray{0, 0, 101, 75}));
    const QJsonObject strf = w[QStringLiteral("strf")].toObject();
    // A positive height marks rows stored from the bottom up.
    EXPECT_EQ(strf[QStringLiteral("height")].toInt(), 75);
    EXPECT_EQ(strf[QStringLiteral("bits")].toInt(), 24);
    EXPECT_EQ(strf[QStringLiteral("compression")].toInt(), 0);
    EXPECT_EQ(strf[QStringLiteral("image_size")].toInt(), 22800);
    // The frame count stands in two headers, the stream's and the movie's, and both must be right.
    EXPECT_EQ(w[QStringLiteral("avih")].toObject()[QStringLiteral("total_frames")].toInt(), 3);
    const QJsonArray index = w[QStringLiteral("index")].toArray();
    ASSERT_EQ(index.size(), 3);
    for (const auto& e : index) {
        // "00db" marks an uncompressed picture of stream 0, and 0x10 is the key frame flag.
        // Uncompressed frames do not depend on each other, so each one carries it.
        EXPECT_EQ(e[QStringLiteral("id")].toString(), QStringLiteral("00db"));
        EXPECT_EQ(e[QStringLiteral("flags")].toInt(), 0x10);
        EXPECT_TRUE(e[QStringLiteral("offset_ok")].toBool());
    }
}

TEST_F(MovieTest, VideoOneNeedsSidesThatAreMultiplesOfFour)
{
    const QString movie = path("msvc.avi");
    {
        CAvi avi;
        // The third argument asks for a key frame every 5 frames, which the pattern at the end of
        // the test relies on.
        ASSERT_TRUE(avi.SetCompressor(QStringLiteral("MSVC"), 12, 5, 0, -1, false));
        // 100 and 76 both divide by 4, unlike the 101 by 75 tried further down.
        QImage first(100, 76, QImage::Format_RGB32);
        first.fill(Qt::darkCyan);
        ASSERT_TRUE(avi.SetFilename(movie, nullptr, true, &first));
        // Asked for as "MSVC", the stream header gets the code in the lower-case form under which
        // the compressor is listed.
        EXPECT_EQ(avi.StreamInfo().fccHandler, video::fourcc("msvc"));
        // A still picture with a small moving square: the encoder's own key
        // frames come only from the interval.
        for (int i = 0; i < 7; ++i) {
            // The copy gets its own pixels on the first change, so the first picture stays as it
            // was for the next round.
            QImage frame = first;
            frame.fill(Qt::white);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) frame.setPixelColor(8 * i + x, 8 + y, Qt::red);
            EXPECT_TRUE(avi.AddPicture(frame));
        }
    }
    // Read only after the block above has destroyed the writer and so finished the file.
    const QByteArray written = fileBytes(movie);
    ASSERT_FALSE(written.isEmpty());

    // 101 x 75 cannot be compressed with Video 1: nothing is opened and the
    // movie already there stays as it was.
    {
        CAvi avi;
        avi.SetCompressor(QStringLiteral("MSVC"), 12, 1000, 0, -1, false);
        QImage odd(101, 75, QImage::Format_RGB32);
        odd.fill(Qt::red);
        EXPECT_FALSE(avi.SetFilename(movie, nullptr, true, &odd));
        EXPECT_FALSE(avi.Valid());
    }
    EXPECT_EQ(fileBytes(movie), written);
    // The failed opening must not leave a temporary file beside the movie either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("msvc.avi")});

    if (!haveTool(QStringLiteral("ffprobe"))) GTEST_SKIP() << "ffprobe missing";
    EXPECT_EQ(probeStream(movie), QStringLiteral("msvideo1|MSVC|100|76|rgb555le|15/1|7|7"));
    QString why;
    EXPECT_TRUE(decodesCleanly(movie, &why)) << why.toStdString();
    const QJsonObject w = walk(movie);
    if (w.isEmpty()) return;
    QString keys;
    for (const auto& e : w[QStringLiteral("index")].toArray())
        keys += e[QStringLiteral("flags")].toInt() == 0x10 ? u'K' : u'.';
    // With an interval of 5, frames 0 and 5 of the seven are key frames and the rest are not.
    EXPECT_EQ(keys, QStringLiteral("K....K."));
}

TEST_F(MovieTest, FixedSizeAndLaterFramesResampled)
{
    REQUIRE_FIXTURES();
    const QDir fx(fixtures());
    ChooserRecorder chooser;
    // Two answers, one for each of the two movies opened below.
    chooser.acceptHandler(kFullFrames).acceptHandler(kFullFrames);

    CAvi avi;
    EXPECT_TRUE(avi.SetFixedSize(true, 320, 240));
    // With no movie open yet, the size reported is already the fixed one.
    EXPECT_EQ(avi.Width(), 320);
    EXPECT_EQ(avi.Height(), 240);
    const QString fixed = path("fixed.avi");
    // The picture file passed here opens the movie but is not added as a frame.
    ASSERT_TRUE(avi.SetFilename(fixed, nullptr, true, nullptr, nullptr, nullptr, fx.filePath(QStringLiteral("pic64x48.gif"))));
    EXPECT_TRUE(avi.AddFile(fx.filePath(QStringLiteral("pic64x48.jpg"))));
    EXPECT_TRUE(avi.AddFile(fx.filePath(QStringLiteral("frame1.bmp"))));
    EXPECT_FALSE(avi.AddFile(path("missing.bmp")));
    EXPECT_FALSE(avi.AddFile(fx.filePath(QStringLiteral("pic64x48.ico"))));
    EXPECT_TRUE(avi.Valid()); // a picture that cannot be taken leaves the movie open

    // Without the fixed size the first frame fixes the size.
    avi.setFixSize(false);
    const QString first = path("first.avi");
    ASSERT_TRUE(avi.SetFilename(first, nullptr, true, nullptr, nullptr, nullptr, fx.filePath(QStringLiteral("frame1.bmp"))));
    EXPECT_EQ(avi.Width(), 101);
    EXPECT_EQ(avi.Height(), 75);
    EXPECT_TRUE(avi.AddFile(fx.filePath(QStringLiteral("frame2.bmp"))));
    EXPECT_TRUE(avi.AddFile(fx.filePath(QStringLiteral("pic64x48.bmp"))));
    QPixmap small(30, 20);
    small.fill(Qt::yellow);
    EXPECT_TRUE(avi.AddPicture(small));
    // An empty name closes the movie and returns false, so false is no sign of failure here.
    EXPECT_TRUE(avi.SetFilename(QString(), nullptr) == false); // closes the movie
    EXPECT_FALSE(avi.Valid());

    if (!haveTool(QStringLiteral("ffprobe"))) GTEST_SKIP() << "ffprobe missing";
    // Two frames, the JPEG and the bitmap: the opening picture is not counted, and the missing
    // file and the icon added nothing.
    EXPECT_EQ(probeStream(fixed), QStringLiteral("rawvideo|[0][0][0][0]|320|240|bgr24|15/1|2|2"));
    EXPECT_EQ(probeStream(first), QStringLiteral("rawvideo|[0][0][0][0]|101|75|bgr24|15/1|3|3"));
    const QStringList hashes = frameHashes(first);
    ASSERT_EQ(hashes.size(), 3);
    // Equal hashes show that a picture of the movie's own size is stored unchanged, without
    // resampling.
    EXPECT_EQ(hashes[0], frameHashes(fx.filePath(QStringLiteral("frame2.bmp"))).value(0));
}

TEST_F(MovieTest, OpeningFailuresLoseNothing)
{
    const QString movie = path("keep.avi");
    {
        // The content is plain text and no movie, so a header written too early would change the
        // bytes compared below.
        QFile f(movie);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an old movie");
    }
    QImage first(16, 16, QImage::Format_RGB32);
    first.fill(Qt::white);
    CAvi avi;
    ChooserRecorder chooser;
    chooser.cancel();
    // No first frame; a missing first-frame file; a cancelled options dialog.
    EXPECT_FALSE(avi.SetFilename(movie, nullptr));
    EXPECT_FALSE(avi.SetFilename(movie, nullptr, true, nullptr, nullptr, nullptr, path("none.bmp")));
    EXPECT_FALSE(avi.SetFilename(movie, nullptr, true, &first));
    EXPECT_FALSE(avi.Valid());
    // A name of spaces only counts as no name, and Filename() stays empty.
    EXPECT_FALSE(avi.SetFilename(QStringLiteral("   "), nullptr, true, &first));
    EXPECT_EQ(avi.Filename(), QString());
    EXPECT_EQ(fileBytes(movie), QByteArray("an old movie"));
    // One file means that none of the failed attempts left a temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(avi.AddPicture(first)); // nothing open
}

TEST_F(MovieTest, CompressorLookupAndTheOptionsDialog)
{
    QImage first(64, 48, QImage::Format_RGB32);
    first.fill(Qt::gray);
    // No answer is queued yet, because the first movie below must open without asking.
    ChooserRecorder chooser;
    CAvi avi;
    EXPECT_EQ(avi.CompressorHandler(), QStringLiteral("MSVC"));
    EXPECT_EQ(avi.CompressorFlags(), 12);
    EXPECT_EQ(avi.CompressorKeyFrameEvery(), 1000);
    EXPECT_EQ(avi.CompressorQuality(), -1);
    EXPECT_TRUE(avi.CompressorShowOptionDialog());

    // Upper-case code, installed under its lower-case form: no dialog.
    avi.SetCompressor(QStringLiteral("CVID"), 12, 10, 0, -1, false);
    // Opening the next movie closes this one, so cvid.avi is complete when it is probed at the
    // end.
    ASSERT_TRUE(avi.SetFilename(path("cvid.avi"), nullptr, true, &first));
    EXPECT_EQ(avi.StreamInfo().fccHandler, video::fourcc("cvid"));
    EXPECT_TRUE(avi.AddPicture(first));
    EXPECT_EQ(chooser.records().size(), 0u);

    // A code nobody has: the dialog comes even with the flag off; what it
    // chooses is stored.
    avi.SetCompressor(QStringLiteral("xyzw"), 12, 1000, 0, -1, false);
    chooser.acceptHandler(StringToFOURCC(QStringLiteral("mjpg")));
    ASSERT_TRUE(avi.SetFilename(path("mjpg.avi"), nullptr, true, &first));
    ASSERT_EQ(chooser.records().size(), 1u);
    // The unknown code is what the dialog is offered, so the user starts from the current setting.
    EXPECT_EQ(chooser.records()[0].offered.fccHandler, StringToFOURCC(QStringLiteral("xyzw")));
    EXPECT_EQ(avi.CompressorHandler(), QStringLiteral("mjpg"));
    EXPECT_TRUE(avi.AddPicture(first));

    // The flag on shows the dialog for an installed code too; cancel: false.
    avi.SetCompressor(QStringLiteral("MSVC"));
    chooser.cancel();
    EXPECT_FALSE(avi.SetFilename(path("cancel.avi"), nullptr, true, &first));
    EXPECT_FALSE(avi.Valid());
    EXPECT_FALSE(QFile::exists(path("cancel.avi")));

    QString name, description;
    EXPECT_TRUE(avi.GetCompressorName(QStringLiteral("MSVC"), name, description));
    EXPECT_EQ(description, QStringLiteral("Microsoft Video 1"));
    // Filled beforehand, so the checks below prove that a failed lookup empties both texts and
    // does not just leave them alone.
    name = description = QStringLiteral("x");
    EXPECT_FALSE(avi.GetCompressorName(QStringLiteral("abcd"), name, description));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(description.isEmpty());

    if (!haveTool(QStringLiteral("ffprobe"))) GTEST_SKIP() << "ffprobe missing";
    EXPECT_TRUE(probeStream(path("cvid.avi")).startsWith(QStringLiteral("cinepak|cvid|64|48|")));
    EXPECT_TRUE(probeStream(path("mjpg.avi")).startsWith(QStringLiteral("mjpeg|MJPG|64|48|")));
}

TEST_F(MovieTest, AppendingToOurOwnUncompressedMovie)
{
    avitest::FrameWindow window(40, 30);
    const QString movie = path("grow.avi");
    writeRawMovie(movie, window, 2);
    // Taken before appending, to compare the old chunks with those of the grown file.
    const QJsonObject before = walk(movie);

    CAvi avi;
    // The false asks to append to the existing file. No first frame is needed, since size and rate
    // come from the movie itself.
    ASSERT_TRUE(avi.SetFilename(movie, nullptr, false));
    EXPECT_EQ(avi.Width(), 40);
    EXPECT_EQ(avi.FrameRate(), 15);
    window.frame = 5;
    EXPECT_TRUE(avi.AddHwnd(&window));
    QImage other(13, 7, QImage::Format_RGB32); // resampled to the movie's size
    other.fill(Qt::magenta);
    EXPECT_TRUE(avi.AddPicture(other));
    // Closes the movie; the readers below need the finished headers and index.
    avi.SetFilename(QString(), nullptr);

    const auto stream = video::readAvi(movie);
    ASSERT_TRUE(stream);
    // Two old frames and two new ones. The count of frames found and the length in the header must
    // agree.
    EXPECT_EQ(stream->frames, 4u);
    EXPECT_EQ(stream->header.dwLength, 4u);
    if (!haveTool(QStringLiteral("ffprobe"))) GTEST_SKIP() << "ffprobe missing";
    EXPECT_EQ(probeStream(movie), QStringLiteral("rawvideo|[0][0][0][0]|40|30|bgr24|15/1|4|4"));
    const QJsonObject after = walk(movie);
    if (after.isEmpty()) return;
    const QJsonArray oldChunks = before[QStringLiteral("chunks")].toArray();
    const QJsonArray newChunks = after[QStringLiteral("chunks")].toArray();
    ASSERT_EQ(newChunks.size(), 4);
    // The old chunks must appear just as before, which shows that appending adds behind them and
    // does not move or rewrite them.
    for (int i = 0; i < oldChunks.size(); ++i) EXPECT_EQ(newChunks[i], oldChunks[i]);
    EXPECT_EQ(after[QStringLiteral("index")].toArray().size(), 4);
}

TEST_F(MovieTest, AppendingRefusesCompressedAndTopDownStreams)
{
    QImage first(16, 16, QImage::Format_RGB32);
    first.fill(Qt::gray);
    const QString compressed = path("msvc.avi");
    {
        CAvi avi;
        avi.SetCompressor(QStringLiteral("MSVC"), 12, 1000, 0, -1, false);
        ASSERT_TRUE(avi.SetFilename(compressed, nullptr, true, &first));
        ASSERT_TRUE(avi.AddPicture(first));
    }
    QStringList refused{compressed};
    // The top-down movie comes from the fixtures; without them the compressed movie is still
    // tested.
    if (!fixtures().isEmpty()) refused << QDir(fixtures()).filePath(QStringLiteral("topdown.avi"));
    for (const QString& movie : refused) {
        const QByteArray old = fileBytes(movie);
        CAvi avi;
        EXPECT_FALSE(avi.SetFilename(movie, nullptr, false)) << movie.toStdString();
        EXPECT_FALSE(avi.Valid());
        // A refused movie must keep every byte, since the file was there before the attempt.
        EXPECT_EQ(fileBytes(movie), old);
    }
}

TEST(Settings, FrameRateClampAndFixedSizeRules)
{
    QTemporaryDir dir;
    CAvi avi;
    EXPECT_EQ(avi.FrameRate(), 15);
    avi.setFrameRate(60);
    // Rates below 1 are ignored and not clamped, so the 60 set before stays.
    avi.setFrameRate(0);
    avi.setFrameRate(-3);
    EXPECT_EQ(avi.FrameRate(), 60);
    ChooserRecorder chooser;
    chooser.acceptHandler(kFullFrames);
    QImage first(8, 8, QImage::Format_RGB32);
    first.fill(Qt::black);
    ASSERT_TRUE(avi.SetFilename(dir.filePath(QStringLiteral("r.avi")), nullptr, true, &first));
    // An open movie runs at 30 at most, though the setting is 60. Closing the movie brings the 60
    // back, so the cap never overwrites the setting.
    EXPECT_EQ(avi.FrameRate(), 30);
    EXPECT_EQ(avi.StreamInfo().dwRate, 30u);
    avi.SetFilename(QString(), nullptr);
    EXPECT_EQ(avi.FrameRate(), 60);

    EXPECT_TRUE(avi.SetFixedSize(true, 320, 240));
    EXPECT_FALSE(avi.SetFixedSize(true, 0, 100)); // off, previous size kept
    EXPECT_FALSE(avi.FixSize());
    EXPECT_EQ(avi.FixedWidth(), 320);
    EXPECT_EQ(avi.FixedHeight(), 240);
    // Switching it on by itself brings back the 320 by 240 that survived the refused call.
    avi.setFixSize(true);
    EXPECT_EQ(avi.Width(), 320);
    EXPECT_FALSE(avi.SetFixedSize(true, 1 << 30, 10)); // absurd: refused
    EXPECT_FALSE(avi.FixSize());
    // The result tells whether the fixed size is now on, so false here does not mean that the size
    // was refused.
    EXPECT_FALSE(avi.SetFixedSize(false, 50, 60)); // sets the size, leaves it off
    EXPECT_EQ(avi.FixedWidth(), 50);
}

TEST(Settings, FourCCConversions)
{
    EXPECT_EQ(FourCCToText(TextToFourCC(QStringLiteral("vids"))), QStringLiteral("vids"));
    // Only the first four characters count, and the first goes into the lowest byte: M is 4D, S is
    // 53, V is 56 and C is 43.
    EXPECT_EQ(TextToFourCC(QStringLiteral("MSVC-long")), 0x4356534D);
    // The top byte C8 makes the number negative. It must come back as character 00C8, without the
    // sign spreading into the upper bits.
    EXPECT_EQ(FourCCToText(int32_t(0xC8000000u | 0x636261u)).at(3), QChar(0x00C8));
    EXPECT_EQ(FourCCToText(int32_t(0xC8000000u | 0x636261u)).left(3), QStringLiteral("abc"));
    try {
        // This conversion insists on four characters and raises error 5 for fewer, while
        // StringToFOURCC below accepts "ab" and leaves the upper two bytes zero.
        TextToFourCC(QStringLiteral("abc"));
        ADD_FAILURE() << "three characters must raise";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 5);
    }
    EXPECT_EQ(StringToFOURCC(QStringLiteral("ab")), 0x6261);
}

TEST(Settings, CompressorList)
{
    const cVideoHandlers list;
    ASSERT_GE(list.Count(), 4);
    // Items count from 1, so 0 and Count() + 1 are both out of range and raise an error, as
    // checked below.
    EXPECT_EQ(FourCCToText(list.Item(1)->FourCC()), QStringLiteral("msvc"));
    EXPECT_TRUE(list.FindByFourCC(StringToFOURCC(QStringLiteral("cvid"))));
    EXPECT_FALSE(list.FindByFourCC(StringToFOURCC(QStringLiteral("CVID")))); // codes are listed in lower case
    // Part of the name is enough here, while a search by code needs the exact code in the listed
    // case.
    EXPECT_EQ(list.FindByName(QStringLiteral("Cine"))->FourCC(), StringToFOURCC(QStringLiteral("cvid")));
    // For 24 bits a pixel the first listed compressor is taken; for 8 bits none fits and the
    // result is 0.
    EXPECT_EQ(list.LocateCompressor(24), list.Item(1)->FourCC());
    EXPECT_EQ(list.LocateCompressor(8), 0);
    EXPECT_THROW(list.Item(0), vb::Error);
    EXPECT_THROW(list.Item(list.Count() + 1), vb::Error);

    auto entry = [](const QString& name, const QString& description, int32_t code) {
        auto e = std::make_shared<cVideoHandler>();
        e->Init(name, description, code);
        return e;
    };
    // The lengths are given because the texts contain NULs, at which a plain conversion would
    // stop. The name loses its leading space and its NULs, while the description loses only the
    // NULs and keeps its trailing spaces.
    const cVideoHandlers made(std::vector<cVideoHandlerPtr>{entry(QString::fromLatin1(" abc\0\0\0", 7), QString::fromLatin1("Long name  \0\0", 13), 7),
                               entry(QString(16, QChar(0)), QStringLiteral("x"), 7)});
    EXPECT_EQ(made.Item(1)->Name(), QStringLiteral("abc"));
    EXPECT_EQ(made.Item(1)->Description(), QStringLiteral("Long name  "));
    EXPECT_EQ(made.Item(2)->Name(), QString()); // a name of NULs only is no name
    // Both entries have code 7 and the later one is found. As items count from 1, 0 is free to
    // mean not found.
    EXPECT_EQ(made.IndexOf(7), 2);
    EXPECT_EQ(made.IndexOf(8), 0);
}

TEST(Settings, ClassIsRegistered)
{
    // Must run first, since the next line creates the object by its registered name.
    registerClasses();
    auto avi = com::createObjectAs<CAvi>(QStringLiteral("ovnAvi.CAvi"));
    ASSERT_TRUE(avi);
    EXPECT_TRUE(com::supports(*avi, CAvi::IID_v1));
}
