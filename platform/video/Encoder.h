#pragma once
// Video compressors for the AVI writer, taken from libavcodec. A fixed table
// maps each handler code (FOURCC) to the libavcodec encoder that writes it;
// only rows whose encoder the installed libavcodec has are available.
#include "video/AviFile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace video {

// One row of the table.
struct EncoderInfo {
    const char* code;        // handler code as the compressor list reports it (lower case)
    const char* tag;         // FOURCC written as the format's biCompression
    const char* codec;       // libavcodec encoder name
    const char* pixelFormat; // the encoder's input pixel format (libav name)
    const char* name;        // short name
    const char* description; // name shown to users
    int bitCount;            // bits per pixel of the compressed format
    int sizeMultiple;        // width and height must be multiples of this (1: any)
};

// Every row, in listing order.
const std::vector<EncoderInfo>& encoderTable();
// Whether the installed libavcodec has the row's encoder.
bool isAvailable(const EncoderInfo& info);
// The available row whose code or tag equals the given code without regard
// to letter case; null when none.
const EncoderInfo* findEncoder(uint32_t code);

struct EncoderSettings {
    int width = 0;
    int height = 0;
    int rate = 15;            // frames per second
    int keyFrameEvery = 0;    // 0: only the first frame is a key frame
    int bytesPerSecond = 0;   // 0: the encoder's own rate
    int quality = -1;         // 0..10000, -1: the encoder's default
};

struct Packet {
    QByteArray data;
    bool key = false;
};

// An open encoder (one thread, time base 1/rate).
class Encoder {
public:
    // Opens the encoder for frames of the given size; null with a reason
    // when the encoder is missing or refuses the settings (sizes that are not
    // multiples of 4 for Video 1 and Cinepak).
    static std::unique_ptr<Encoder> open(const EncoderInfo& info, const EncoderSettings& settings,
                                         QString* error = nullptr);
    ~Encoder();
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // The stream format the compressed frames have ('strf'), and the codec
    // data that follows it.
    BitmapInfoHeader format() const;
    QByteArray extradata() const;

    // Compresses one bottom-up 24-bit frame (rows of `stride` bytes, the last
    // row of the picture first). Packets ready come out in `out`.
    bool encode(const uint8_t* bottomUpBgr, int stride, std::vector<Packet>& out);
    // Packets still held by the encoder.
    bool flush(std::vector<Packet>& out);

private:
    Encoder();
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace video
