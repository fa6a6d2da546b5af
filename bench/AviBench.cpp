// Writing 300 frames of 640 x 480 as an AVI movie: our writer (CAvi on the
// video layer) uncompressed and with Video 1 ("MSVC"), beside libavformat's
// AVI muxer writing the same frames with the same encoders.
#include "map/avi/Avi.h"
#include "map/avi/Chooser.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times two AVI writers on the same 300 frames, each uncompressed and compressed. The ten source
// pictures are built once, and both writers cycle through them with i % 10. Every iteration opens
// the movie under the same name in a temporary folder, writes the frames and closes it, so opening
// and finishing the file count in the time. Four thin wrappers choose the writer and the mode, and
// both writers report their rate in frames.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFrames = 300;

// Ten different pictures, shown in turn (a moving bar over a gradient).
const std::vector<QImage>& pictures()
{
    static const std::vector<QImage> images = [] {
        std::vector<QImage> out;
        for (int n = 0; n < 10; ++n) {
            QImage img(kWidth, kHeight, QImage::Format_RGB32);
            for (int y = 0; y < kHeight; ++y) {
                auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
                // The bar is 40 pixels wide and moves 60 to the right with each picture: n = 9
                // covers x 540 to 579, still inside 640.
                for (int x = 0; x < kWidth; ++x)
                    line[x] = qRgb(x * 255 / kWidth, y * 255 / kHeight, (x >= n * 60 && x < n * 60 + 40) ? 255 : 64);
            }
            out.push_back(img);
        }
        return out;
    }();
    return images;
}

void ourWriter(benchmark::State& state, bool compressed)
{
    QTemporaryDir dir;
    const QString movie = dir.filePath(QStringLiteral("ours.avi"));
    for (auto _ : state) {
        ovnavi::ChooserRecorder chooser;
        ovnavi::CAvi avi;
        if (compressed) {
            avi.SetCompressor(QStringLiteral("MSVC"), 12, 1000, 0, -1, false);
        } else {
            chooser.acceptHandler(ovnavi::kFullFrames);
        }
        QImage first = pictures()[0];
        if (!avi.SetFilename(movie, nullptr, true, &first)) state.SkipWithError("cannot open the movie");
        for (int i = 0; i < kFrames; ++i)
            if (!avi.AddPicture(pictures()[size_t(i % 10)])) state.SkipWithError("cannot write a frame");
        avi.SetFilename(QString(), nullptr); // closes
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void libavformatWriter(benchmark::State& state, bool compressed)
{
    QTemporaryDir dir;
    const QByteArray movie = dir.filePath(QStringLiteral("lavf.avi")).toLocal8Bit();
    av_log_set_level(AV_LOG_FATAL);
    for (auto _ : state) {
        AVFormatContext* fmt = nullptr;
        avformat_alloc_output_context2(&fmt, nullptr, "avi", movie.constData());
        const AVCodec* codec = avcodec_find_encoder_by_name(compressed ? "msvideo1" : "rawvideo");
        AVCodecContext* ctx = avcodec_alloc_context3(codec);
        const AVPixelFormat pixfmt = compressed ? AV_PIX_FMT_RGB555LE : AV_PIX_FMT_BGR24;
        ctx->width = kWidth;
        ctx->height = kHeight;
        ctx->pix_fmt = pixfmt;
        ctx->time_base = AVRational{1, 15};
        // Both key frame limits lie beyond the 300 frames, so the interval forces no key frame
        // after the first.
        ctx->gop_size = 1000;
        ctx->keyint_min = 999;
        ctx->thread_count = 1;
        if (avcodec_open2(ctx, codec, nullptr) < 0) state.SkipWithError("encoder refused");
        AVStream* st = avformat_new_stream(fmt, nullptr);
        avcodec_parameters_from_context(st->codecpar, ctx);
        // Only a hint: avformat_write_header may replace it, which is why drain rescales each
        // packet to the value it then finds in st->time_base.
        st->time_base = ctx->time_base;
        avio_open(&fmt->pb, movie.constData(), AVIO_FLAG_WRITE);
        if (avformat_write_header(fmt, nullptr) < 0) state.SkipWithError("cannot write the header");
        AVFrame* frame = av_frame_alloc();
        frame->format = pixfmt;
        frame->width = kWidth;
        frame->height = kHeight;
        av_frame_get_buffer(frame, 0);
        SwsContext* sws = sws_getContext(kWidth, kHeight, AV_PIX_FMT_BGR24, kWidth, kHeight, pixfmt, SWS_POINT,
                                         nullptr, nullptr, nullptr);
        AVPacket* pkt = av_packet_alloc();
        // Takes packets until the encoder wants another frame or, after the flush, has none left.
        // av_interleaved_write_frame takes over the packet's data and leaves pkt blank, so it can
        // be filled again without an unref.
        auto drain = [&] {
            while (avcodec_receive_packet(ctx, pkt) == 0) {
                av_packet_rescale_ts(pkt, ctx->time_base, st->time_base);
                pkt->stream_index = st->index;
                av_interleaved_write_frame(fmt, pkt);
            }
        };
        for (int i = 0; i < kFrames; ++i) {
            // BGR888 has the byte order of AV_PIX_FMT_BGR24, the source format sws was made for.
            // src only points into bgr, so bgr must live until sws_scale has read it.
            const QImage bgr = pictures()[size_t(i % 10)].convertToFormat(QImage::Format_BGR888);
            // The encoder may still hold a reference to the previous frame's buffer; this ensures
            // a buffer of the frame's own before its pixels are overwritten.
            av_frame_make_writable(frame);
            const uint8_t* src[1] = {bgr.constBits()};
            const int srcStride[1] = {int(bgr.bytesPerLine())};
            sws_scale(sws, src, srcStride, 0, kHeight, frame->data, frame->linesize);
            frame->pts = i;
            avcodec_send_frame(ctx, frame);
            drain();
        }
        // A null frame starts the flush, so packets the encoder held back are written before the
        // trailer.
        avcodec_send_frame(ctx, nullptr);
        drain();
        // The trailer is written through fmt->pb, so the file is closed only after it;
        // avformat_free_context would not close it.
        av_write_trailer(fmt);
        avio_closep(&fmt->pb);
        av_packet_free(&pkt);
        sws_freeContext(sws);
        av_frame_free(&frame);
        avcodec_free_context(&ctx);
        avformat_free_context(fmt);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_OurWriter_Uncompressed(benchmark::State& s) { ourWriter(s, false); }
void BM_Libavformat_Uncompressed(benchmark::State& s) { libavformatWriter(s, false); }
void BM_OurWriter_MSVC(benchmark::State& s) { ourWriter(s, true); }
void BM_Libavformat_MSVC(benchmark::State& s) { libavformatWriter(s, true); }

} // namespace

BENCHMARK(BM_OurWriter_Uncompressed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libavformat_Uncompressed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurWriter_MSVC)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libavformat_MSVC)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
