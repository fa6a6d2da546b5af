/*
 * Finds a libavcodec encoder by four-character code and compresses bottom-up BGR frames with it.
 * Encoder::open checks the size, configures the codec and fills an Impl that encode, flush, format
 * and extradata all work on. Each encode call converts the picture into one reused frame, sends it
 * and appends the finished packets to the caller's vector. flush ends the stream and collects what
 * the codec still holds, so it must come last.
 */
#include "video/Encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <QChar>

#include <algorithm>
#include <climits>
#include <cmath>

namespace video {

const std::vector<EncoderInfo>& encoderTable()
{
    // findEncoder returns pointers into this table and an open encoder keeps the address of its
    // row, so the vector must not change once built.
    static const std::vector<EncoderInfo> table{
        {"msvc", "MSVC", "msvideo1", "rgb555le", "MS-CRAM", "Microsoft Video 1", 16, 4},
        {"cram", "CRAM", "msvideo1", "rgb555le", "MS-CRAM", "Microsoft Video 1 (CRAM)", 16, 4},
        {"cvid", "cvid", "cinepak", "rgb24", "Cinepak", "Cinepak", 24, 4},
        {"mjpg", "MJPG", "mjpeg", "yuvj420p", "MJPEG", "Motion JPEG", 24, 1},
        {"hfyu", "HFYU", "huffyuv", "rgb24", "Huffyuv", "Huffyuv lossless", 24, 1},
    };
    return table;
}

bool isAvailable(const EncoderInfo& info)
{
    return avcodec_find_encoder_by_name(info.codec) != nullptr;
}

namespace {

// Folds ASCII capitals byte by byte and leaves other bytes alone, independent of the locale:
// 0x4356534D ("MSVC") becomes 0x6376736D ("msvc").
uint32_t lowerCode(uint32_t code)
{
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        unsigned c = (code >> (8 * i)) & 0xFF;
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        out |= uint32_t(c) << (8 * i);
    }
    return out;
}

QString avError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

} // namespace

// A matching row whose encoder is missing does not end the search; later rows are still tried. The
// caller does not own the result.
const EncoderInfo* findEncoder(uint32_t code)
{
    const uint32_t wanted = lowerCode(code);
    for (const EncoderInfo& row : encoderTable())
        if ((lowerCode(fourcc(row.code)) == wanted || lowerCode(fourcc(row.tag)) == wanted) && isAvailable(row))
            return &row;
    return nullptr;
}

// Owns the libav objects below; info merely points to a table row.
struct Encoder::Impl {
    const EncoderInfo* info = nullptr;
    AVCodecContext* ctx = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* sws = nullptr;
    // Number of the next frame, in time base units of 1/rate second.
    int64_t pts = 0;
    // Fixed quantiser in lambda units, copied to each frame; -1 leaves the choice to the codec.
    int quality = -1;

    // These calls accept null, so an Impl left half filled by a failed open is released the same
    // way.
    ~Impl()
    {
        sws_freeContext(sws);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&ctx);
    }

    // Appends packets until the codec wants another frame (EAGAIN) or has been flushed (EOF); both
    // count as success. On a real error, packets already appended stay in out.
    bool drain(std::vector<Packet>& out)
    {
        for (;;) {
            const int rc = avcodec_receive_packet(ctx, packet);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
            if (rc < 0) return false;
            // The bytes are copied, because the unref below gives up the packet's buffer.
            out.push_back({QByteArray(reinterpret_cast<const char*>(packet->data), packet->size),
                           (packet->flags & AV_PKT_FLAG_KEY) != 0});
            av_packet_unref(packet);
        }
    }
};

Encoder::Encoder() : d(std::make_unique<Impl>()) {}
Encoder::~Encoder() = default;

std::unique_ptr<Encoder> Encoder::open(const EncoderInfo& info, const EncoderSettings& s, QString* error)
{
    auto failed = [&](const QString& why) -> std::unique_ptr<Encoder> {
        if (error) *error = why;
        return nullptr;
    };
    // Messages of libav go to our callers as results, not to the terminal.
    static const bool quiet = (av_log_set_level(AV_LOG_FATAL), true);
    (void)quiet;

    const AVCodec* codec = avcodec_find_encoder_by_name(info.codec);
    if (!codec) return failed(QStringLiteral("encoder %1 is not installed").arg(QLatin1String(info.codec)));
    if (s.width <= 0 || s.height <= 0) return failed(QStringLiteral("no frame size"));
    // With a multiple of 4, 100x76 passes while 101x75 fails, since 101 % 4 is 1.
    if (s.width % info.sizeMultiple || s.height % info.sizeMultiple)
        return failed(QStringLiteral("%1 needs a width and height that are multiples of %2")
                          .arg(QLatin1String(info.description))
                          .arg(info.sizeMultiple));
    const AVPixelFormat pixfmt = av_get_pix_fmt(info.pixelFormat);
    if (pixfmt == AV_PIX_FMT_NONE) return failed(QStringLiteral("unknown pixel format"));

    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<Encoder> enc(new Encoder);
    Impl& d = *enc->d;
    d.info = &info;
    d.ctx = avcodec_alloc_context3(codec);
    d.frame = av_frame_alloc();
    d.packet = av_packet_alloc();
    if (!d.ctx || !d.frame || !d.packet) return failed(QStringLiteral("out of memory"));

    // The lower bound keeps the time base denominator from being zero.
    const int rate = std::clamp(s.rate, 1, 1000);
    const int key = s.keyFrameEvery > 0 ? s.keyFrameEvery : (1 << 30);
    d.ctx->width = s.width;
    d.ctx->height = s.height;
    d.ctx->pix_fmt = pixfmt;
    d.ctx->time_base = AVRational{1, rate};
    d.ctx->framerate = AVRational{rate, 1};
    // An interval of 4 gives gop_size 4 and a keyint_min of 3 for msvideo1, 4 for the others.
    d.ctx->gop_size = key;
    // Video 1 places a key frame when more than keyint_min frames followed the last one.
    d.ctx->keyint_min = std::string_view(info.codec) == "msvideo1" ? std::max(1, key - 1) : key;
    d.ctx->thread_count = 1;
    // Packets are handed out without timestamps, so their order has to be the display order.
    d.ctx->max_b_frames = 0;
    // Widening before the multiplication avoids int overflow: 300000000 bytes are 2400000000 bits.
    if (s.bytesPerSecond > 0) d.ctx->bit_rate = int64_t(s.bytesPerSecond) * 8;
    if (s.quality >= 0 && std::string_view(info.codec) == "mjpeg") {
        // 10000 is the best quality, 0 the worst: quantiser 1 .. 31.
        const int q = 1 + int(std::lround((10000.0 - std::min(s.quality, 10000)) * 30.0 / 10000.0));
        // Quality 10000 gives q 1, 5000 gives 16 and 0 gives 31. The flag selects this fixed
        // quantiser instead of a bit rate.
        d.ctx->flags |= AV_CODEC_FLAG_QSCALE;
        d.ctx->global_quality = q * FF_QP2LAMBDA;
        d.quality = d.ctx->global_quality;
    }
    // The settings above must be in place before this call. The codec may set extradata and the
    // coded depth here, which format and extradata read later.
    int rc = avcodec_open2(d.ctx, codec, nullptr);
    if (rc < 0) return failed(QStringLiteral("%1 refuses the settings: %2").arg(QLatin1String(info.codec), avError(rc)));

    d.frame->format = pixfmt;
    d.frame->width = s.width;
    d.frame->height = s.height;
    rc = av_frame_get_buffer(d.frame, 0);
    if (rc < 0) return failed(avError(rc));
    // The context is bound to this size, so pictures passed to encode must have it too.
    d.sws = sws_getContext(s.width, s.height, AV_PIX_FMT_BGR24, s.width, s.height, pixfmt, SWS_POINT, nullptr,
                           nullptr, nullptr);
    if (!d.sws) return failed(QStringLiteral("no conversion to %1").arg(QLatin1String(info.pixelFormat)));
    return enc;
}

BitmapInfoHeader Encoder::format() const
{
    BitmapInfoHeader h;
    h.biWidth = d->ctx->width;
    h.biHeight = d->ctx->height;
    h.biBitCount = uint16_t(d->ctx->bits_per_coded_sample > 0 ? d->ctx->bits_per_coded_sample : d->info->bitCount);
    h.biCompression = fourcc(d->info->tag);
    // Rows are rounded up to 4 bytes: 101 pixels of 24 bits are 2424 bits, giving 304 bytes.
    const int64_t stride = (int64_t(h.biWidth) * h.biBitCount + 31) / 32 * 4;
    h.biSizeImage = uint32_t(std::min<int64_t>(stride * h.biHeight, UINT32_MAX));
    // The size covers the codec data as well, so extradata() has to be written right after the
    // 40-byte header.
    h.biSize = uint32_t(40 + d->ctx->extradata_size);
    return h;
}

QByteArray Encoder::extradata() const
{
    if (!d->ctx->extradata || d->ctx->extradata_size <= 0) return {};
    return QByteArray(reinterpret_cast<const char*>(d->ctx->extradata), d->ctx->extradata_size);
}

bool Encoder::encode(const uint8_t* bottomUpBgr, int stride, std::vector<Packet>& out)
{
    // The codec may still hold the buffer of an earlier frame; this call then provides a new one,
    // so that the old picture is not overwritten.
    if (!bottomUpBgr || av_frame_make_writable(d->frame) < 0) return false;
    // Starting at the last stored row with a negative stride reads the
    // picture top-down, as the encoders expect it.
    const uint8_t* src[1] = {bottomUpBgr + int64_t(stride) * (d->ctx->height - 1)};
    // For 75 rows of 304 bytes, reading starts at offset 22496 and steps back to 0.
    const int srcStride[1] = {-stride};
    sws_scale(d->sws, src, srcStride, 0, d->ctx->height, d->frame->data, d->frame->linesize);
    d->frame->pts = d->pts++;
    if (d->quality >= 0) d->frame->quality = d->quality;
    if (avcodec_send_frame(d->ctx, d->frame) < 0) return false;
    return d->drain(out);
}

// The null frame marks the end of the stream. After it the codec takes no more frames, so a later
// encode or second flush returns false.
bool Encoder::flush(std::vector<Packet>& out)
{
    if (avcodec_send_frame(d->ctx, nullptr) < 0) return false;
    return d->drain(out);
}

} // namespace video
