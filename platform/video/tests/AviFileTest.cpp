// The RIFF writer and reader, checked against ffprobe and ffmpeg.
#include "video/AviFile.h"

#include "OutsideTools.h"
#include "RawMovies.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace video;
using namespace videotest;


TEST(FourCC, TextAndCodeBothWays)
{
    // The first letter sits in the lowest byte: M is 0x4D, S 0x53, V 0x56 and C 0x43.
    EXPECT_EQ(fourcc("MSVC"), 0x4356534Du);
    EXPECT_EQ(fourccToText(fourcc("vids")), QStringLiteral("vids"));
    EXPECT_EQ(fourccToText(fourcc("msvc")), QStringLiteral("msvc")); // no case change
    // The modulo keeps just the bytes of 'a' and 'b', and 0xC8 becomes the fourth byte. A byte
    // above 127 must come back as the character of the same number, 200, not as a negative or
    // replaced value.
    EXPECT_EQ(fourccToText(0xC8000000u | fourcc("ab") % 0x10000u).at(3).unicode(), 200);
}

TEST(AviFile, UncompressedMovieReadsBackAndProbes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("raw.avi"));
    ASSERT_TRUE(writeRaw(path, 101, 75, 4));

    QString why;
    const auto s = readAvi(path, &why);
    ASSERT_TRUE(s) << why.toStdString();
    EXPECT_EQ(s->streamCount, 1);
    EXPECT_EQ(s->frames, 4u);
    EXPECT_EQ(s->header.dwLength, 4u);
    // A row of 101 pixels takes 303 bytes, padded to 304; 75 rows make 22800.
    EXPECT_EQ(s->header.dwSuggestedBufferSize, 22800u);
    EXPECT_EQ(s->format.biHeight, 75);
    ASSERT_EQ(s->index.size(), 4u);
    for (const IndexEntry& e : s->index) {
        // Uncompressed frames are stored under "00db"; the encoder tests expect "00dc" for
        // compressed ones.
        EXPECT_EQ(e.ckid, fourcc("00db"));
        EXPECT_EQ(e.flags, kAviIfKeyFrame);
        EXPECT_EQ(e.size, 22800u);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("raw.avi")}); // no temporary left

    // Skipping leaves the test here, so the checks that need no outside tool come first.
    if (!haveTool(QStringLiteral("ffprobe"))) GTEST_SKIP() << "ffprobe missing";
    // The first 4 is the frame count the file states, the second the number of frames ffprobe
    // actually read.
    EXPECT_EQ(probeStream(path), QStringLiteral("rawvideo|[0][0][0][0]|101|75|bgr24|15/1|4|4"));
}

TEST(AviFile, AppendKeepsOldChunksByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grow.avi"));
    ASSERT_TRUE(writeRaw(path, 16, 8, 3));
    const auto before = readAvi(path);
    ASSERT_TRUE(before);
    const QByteArray oldBytes = readAll(path);
    // The movie data starts after the four bytes of the list's code and runs up to moviEnd.
    const QByteArray oldMovi = oldBytes.mid(before->moviCodePos + 4, before->moviEnd - before->moviCodePos - 4);

    AviWriter writer;
    ASSERT_TRUE(writer.append(path, *before));
    EXPECT_EQ(writer.frames(), 3u);
    // writeRaw made pictures 0 to 2, so number 3 continues the series with a different picture.
    const QByteArray bits = rawFrame(16, 8, 3);
    ASSERT_TRUE(writer.writeFrame(bits.constData(), uint32_t(bits.size()), true));
    EXPECT_EQ(readAll(path), oldBytes); // untouched until closed
    ASSERT_TRUE(writer.close());

    const auto after = readAvi(path);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->frames, 4u);
    EXPECT_EQ(after->header.dwLength, 4u);
    // The offset is taken from the new file's own layout, so the header may change in length.
    // Comparing just the old length leaves out the appended chunk.
    EXPECT_EQ(readAll(path).mid(after->moviCodePos + 4, oldMovi.size()), oldMovi);

    if (!haveTool(QStringLiteral("ffmpeg"))) GTEST_SKIP() << "ffmpeg missing";
    QString why;
    EXPECT_TRUE(decodesCleanly(path, &why)) << why.toStdString();
    EXPECT_EQ(frameHashes(path).size(), 4);
}

// Creates a new movie over an existing path and drops the writer unclosed. The old file must keep
// its bytes, and no second file may remain in the directory.
TEST(AviFile, DiscardLeavesAnExistingMovieAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.avi"));
    ASSERT_TRUE(writeRaw(path, 8, 4, 2));
    const QByteArray old = readAll(path);
    {
        // The inner block ends the writer's life before the file is checked.
        const RawMovie m = rawMovie(8, 4, 15);
        AviWriter writer;
        ASSERT_TRUE(writer.create(path, m.header, m.format));
        const QByteArray bits = rawFrame(8, 4, 9);
        ASSERT_TRUE(writer.writeFrame(bits.constData(), uint32_t(bits.size()), true));
        // destroyed without close
    }
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(AviFile, DamagedFilesAreRefusedWithoutReadingPastTheEnd)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.avi"));
    ASSERT_TRUE(writeRaw(good, 8, 4, 2));
    const QByteArray bytes = readAll(good);
    const auto s = readAvi(good);
    ASSERT_TRUE(s);
    // The search runs from the end because the index follows the movie data, where the same four
    // bytes could turn up by chance.
    const int idxPos = bytes.lastIndexOf("idx1");
    ASSERT_GT(idxPos, 0);

    // Returns a copy with a 32-bit little-endian value written at the given position; the good
    // bytes stay as they are for the next case.
    auto patched = [&](int at, uint32_t value) {
        QByteArray b = bytes;
        for (int i = 0; i < 4; ++i) b[at + i] = char((value >> (8 * i)) & 0xFF);
        return b;
    };
    // Position 16 is the size field of the first list, after "RIFF", the file size, the form type
    // and "LIST". In the index, the size is at +4 and the entries begin at +8; the offset is the
    // third 4-byte field of an entry, hence 8 + 8.
    struct Case {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"not RIFF", QByteArray("RIFX") + bytes.mid(4)},
        {"truncated in the header", bytes.left(100)},
        {"truncated in the movie data", bytes.left(int(s->moviCodePos) + 30)},
        {"header list claims 2 GB", patched(16, 0x7FFFFFF0u)},
        {"index points far away", patched(idxPos + 8 + 8, 0x40000000u)},
        {"index size beyond the file", patched(idxPos + 4, 0xFFFFFFF0u)},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("bad.avi"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.data);
        f.close();
        // A fresh string for each case shows that the reason comes from this call and not from an
        // earlier one.
        QString why;
        EXPECT_FALSE(readAvi(path, &why)) << c.name;
        EXPECT_FALSE(why.isEmpty()) << c.name;
    }
}

TEST(AviFile, WithoutIndexTheMovieDataIsWalked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("noidx.avi"));
    ASSERT_TRUE(writeRaw(path, 8, 4, 3));
    QByteArray bytes = readAll(path);
    const int idxPos = bytes.lastIndexOf("idx1");
    // Cuts the file from the index onwards, leaving the movie data as its last part.
    bytes.truncate(idxPos);
    // The RIFF size counts everything after the first 8 bytes. It is corrected so that the file is
    // merely without an index, not truncated.
    const uint32_t riffSize = uint32_t(bytes.size() - 8);
    for (int i = 0; i < 4; ++i) bytes[4 + i] = char((riffSize >> (8 * i)) & 0xFF);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    const auto s = readAvi(path);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->frames, 3u);
    ASSERT_EQ(s->index.size(), 3u);
    // There is no index to take flags from, yet the uncompressed frames must still be reported as
    // key frames.
    EXPECT_EQ(s->index[2].flags, kAviIfKeyFrame);
}

TEST(AviFile, AMovieStopsBelowTheSizeLimit)
{
    QTemporaryDir dir;
    const RawMovie m = rawMovie(8, 4, 15);
    AviWriter writer;
    ASSERT_TRUE(writer.create(dir.filePath(QStringLiteral("big.avi")), m.header, m.format));
    // These bits are 4 rows of 24 bytes, 96 in all, so a writer that trusted the huge size below
    // would read far past them.
    const QByteArray bits = rawFrame(8, 4, 0);
    // Refused before a byte is read: the size alone passes the limit.
    EXPECT_FALSE(writer.writeFrame(bits.constData(), uint32_t(maxFileSize), true));
    EXPECT_FALSE(writer.lastError().isEmpty());
    // A refused frame must not spoil the writer: the next one fits, is counted as the first, and
    // the movie closes normally.
    EXPECT_TRUE(writer.writeFrame(bits.constData(), uint32_t(bits.size()), true));
    EXPECT_EQ(writer.frames(), 1u);
    EXPECT_TRUE(writer.close());
}
