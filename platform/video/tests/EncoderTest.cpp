// The encoder table on libavcodec: sizes each encoder takes or refuses, and
// movies of every available row checked by ffprobe and ffmpeg.
#include "video/AviFile.h"
#include "video/Encoder.h"

#include "OutsideTools.h"
#include "RawMovies.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace video;
using namespace videotest;

// Takes each case from code lookup through compression, writing and reading back to the outside
// tools. Cases with a size the encoder cannot take end at open, where a reason is required.
TEST(Encoders, TableRowsOpenAndDecodeInFfmpeg)
{
    // The codec and tag are what ffprobe should report, so they stay empty where open must fail.
    // Codes in mixed case also exercise the lookup without regard to case.
    struct Case {
        const char* code;
        int w, h;
        bool opens;
        const char* codec;
        const char* tag;
    } cases[] = {
        {"MSVC", 100, 76, true, "msvideo1", "MSVC"},
        {"msvc", 101, 75, false, "", ""},
        {"CRAM", 32, 16, true, "msvideo1", "CRAM"},
        {"cvid", 64, 48, true, "cinepak", "cvid"},
        {"cvid", 62, 48, false, "", ""},
        {"MJPG", 101, 75, true, "mjpeg", "MJPG"},
        {"hfyu", 40, 30, true, "huffyuv", "HFYU"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const EncoderInfo* info = findEncoder(fourcc(c.code));
        // Records the failure and goes on, so that one missing encoder does not hide the results
        // of the other rows.
        if (!info) {
            ADD_FAILURE() << c.code << " not available";
            continue;
        }
        EncoderSettings settings;
        settings.width = c.w;
        settings.height = c.h;
        settings.keyFrameEvery = 3;
        QString why;
        auto enc = Encoder::open(*info, settings, &why);
        EXPECT_EQ(enc != nullptr, c.opens) << c.code << " " << c.w << "x" << c.h << ": " << why.toStdString();
        if (!enc) {
            EXPECT_FALSE(why.isEmpty());
            continue;
        }
        RawMovie m = rawMovie(c.w, c.h, 15);
        // The handler gets the row's code while the format carries its tag, for example "msvc"
        // beside "MSVC".
        m.header.fccHandler = fourcc(info->code);
        const QString path = dir.filePath(QString::fromLatin1(c.code) + QStringLiteral(".avi"));
        AviWriter writer;
        ASSERT_TRUE(writer.create(path, m.header, enc->format(), enc->extradata()));
        std::vector<Packet> packets;
        // Must match the padded rows that rawFrame produces.
        const int stride = (c.w * 3 + 3) / 4 * 4;
        for (int i = 0; i < 7; ++i) {
            const QByteArray bits = rawFrame(c.w, c.h, i);
            ASSERT_TRUE(enc->encode(reinterpret_cast<const uint8_t*>(bits.constData()), stride, packets));
        }
        ASSERT_TRUE(enc->flush(packets));
        // The count is checked after flush because an encoder may hold frames back; each of the 7
        // frames must give one packet.
        ASSERT_EQ(packets.size(), 7u) << c.code;
        EXPECT_TRUE(packets.front().key);
        for (const Packet& p : packets) ASSERT_TRUE(writer.writeFrame(p.data.constData(), uint32_t(p.data.size()), p.key));
        ASSERT_TRUE(writer.close());
        const auto back = readAvi(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->index.front().ckid, fourcc("00dc"));

        if (!haveTool(QStringLiteral("ffprobe"))) continue;
        const QStringList probe = probeStream(path).split(u'|');
        ASSERT_GE(probe.size(), 8) << c.code;
        EXPECT_EQ(probe[0], QLatin1String(c.codec));
        EXPECT_EQ(probe[1], QLatin1String(c.tag));
        EXPECT_EQ(probe[2].toInt(), c.w);
        EXPECT_EQ(probe[3].toInt(), c.h);
        // Field 7 is the number of frames read from the stream, not the count the header states.
        EXPECT_EQ(probe[7], QStringLiteral("7"));
        EXPECT_TRUE(decodesCleanly(path, &why)) << c.code << ": " << why.toStdString();
    }
}

// The pictures hardly change, so key frames should come from the interval alone and not from a
// change of scene.
TEST(Encoders, KeyFramesFollowTheInterval)
{
    for (const char* code : {"MSVC", "cvid"}) {
    const EncoderInfo* info = findEncoder(fourcc(code));
    ASSERT_TRUE(info);
    EncoderSettings settings;
    settings.width = 16;
    settings.height = 16;
    settings.keyFrameEvery = 4;
    auto enc = Encoder::open(*info, settings);
    ASSERT_TRUE(enc);
    std::vector<Packet> packets;
    for (int i = 0; i < 9; ++i) {
        QByteArray bits = rawFrame(16, 16, 0); // a still picture with one changing pixel
        bits[0] = char(i * 20);
        // 16 pixels take 48 bytes, already a multiple of 4, so the rows have no padding.
        ASSERT_TRUE(enc->encode(reinterpret_cast<const uint8_t*>(bits.constData()), 48, packets));
    }
    ASSERT_TRUE(enc->flush(packets));
    ASSERT_EQ(packets.size(), 9u);
    QString keys;
    for (const Packet& p : packets) keys += p.key ? u'K' : u'.';
    // An interval of 4 puts key frames at 0, 4 and 8. Both codecs must agree although open gives
    // Video 1 a smaller keyint_min.
    EXPECT_EQ(keys, QStringLiteral("K...K...K")) << code;
    }
}
