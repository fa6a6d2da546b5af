/*
 * Builds predictable pictures and the matching AVI headers, and writes them out as whole movies.
 * writeRaw joins the two for uncompressed files, while the encoder tests take the stream header
 * from rawMovie and the format from the encoder.
 */
#pragma once
// Small uncompressed movies and frames for the writer and encoder tests.
#include "video/AviFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace videotest {

using namespace video;

// A bottom-up 24-bit picture whose every pixel depends on frame, x and y.
inline QByteArray rawFrame(int w, int h, int n)
{
    // Rows are padded to 4 bytes: 8 pixels stay at 24 bytes, 101 pixels go from 303 to 304.
    const int stride = (w * 3 + 3) / 4 * 4;
    QByteArray bits(stride * h, '\0');
    // Row 0 is the bottom one. For x 1, y 2, n 3 and c 1 the value is 7 + 26 + 87 + 50 = 170;
    // larger sums wrap at 256.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) bits[y * stride + x * 3 + c] = char((x * 7 + y * 13 + n * 29 + c * 50) & 0xFF);
    return bits;
}

struct RawMovie {
    StreamHeader header;
    BitmapInfoHeader format;
};

inline RawMovie rawMovie(int w, int h, int rate)
{
    RawMovie m;
    m.format.biWidth = w;
    m.format.biHeight = h;
    m.format.biSizeImage = uint32_t((w * 3 + 3) / 4 * 4 * h);
    m.header.fccType = fourcc("vids");
    m.header.dwRate = uint32_t(rate);
    m.header.dwSuggestedBufferSize = m.format.biSizeImage;
    m.header.rcFrame[2] = int16_t(w);
    m.header.rcFrame[3] = int16_t(h);
    return m;
}

// Pictures are numbered from first.
inline bool writeRaw(const QString& path, int w, int h, int frames, int first = 0)
{
    const RawMovie m = rawMovie(w, h, 15);
    AviWriter writer;
    if (!writer.create(path, m.header, m.format)) return false;
    for (int i = 0; i < frames; ++i) {
        const QByteArray bits = rawFrame(w, h, first + i);
        if (!writer.writeFrame(bits.constData(), uint32_t(bits.size()), true)) return false;
    }
    return writer.close();
}

// A file that cannot be opened gives the same empty array as an empty file.
inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}


} // namespace videotest
