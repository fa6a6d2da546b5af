#include "map/image/PictureFiles.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ovnImage {

namespace {

// The bytes of a picture file, read from the front; every read past the
// end is known as such.
class PictureBytes {
public:
    explicit PictureBytes(const QByteArray& bytes)
        : p_(reinterpret_cast<const uint8_t*>(bytes.constData())), n_(bytes.size())
    {
    }
    int64_t size() const { return n_; }
    bool has(int64_t at, int64_t count) const { return at >= 0 && count >= 0 && at <= n_ && count <= n_ - at; }
    uint8_t u8(int64_t at) const { return p_[at]; }
    uint16_t u16(int64_t at) const { return qFromLittleEndian<uint16_t>(p_ + at); }
    uint32_t u32(int64_t at) const { return qFromLittleEndian<uint32_t>(p_ + at); }
    int32_t i32(int64_t at) const { return qFromLittleEndian<int32_t>(p_ + at); }
    // Where the next byte of the value is, from at on; -1 when none is.
    int64_t find(uint8_t value, int64_t at) const
    {
        if (at >= n_) return -1;
        const void* hit = std::memchr(p_ + at, value, size_t(n_ - at));
        return hit ? static_cast<const uint8_t*>(hit) - p_ : -1;
    }

private:
    const uint8_t* p_;
    int64_t n_;
};

// The run-length codes of a bitmap from `at`, up to the end of the bitmap
// or of its last row: the picture ends early when the file ends first.
bool bmpRunsEndEarly(const PictureBytes& b, int64_t at, int64_t rows, bool fourBit)
{
    int64_t row = 0;
    while (true) {
        if (!b.has(at, 2)) return true;
        const uint8_t count = b.u8(at), code = b.u8(at + 1);
        at += 2;
        if (count != 0) continue; // a run of one value
        if (code == 0) {          // end of a row
            if (++row >= rows) return false;
        } else if (code == 1) {   // end of the bitmap
            return false;
        } else if (code == 2) {   // a jump right and up
            if (!b.has(at, 2)) return true;
            row += b.u8(at + 1);
            at += 2;
            if (row >= rows) return false;
        } else {                  // that many values as they are, to a word's end
            int64_t bytes = fourBit ? (code + 1) / 2 : code;
            bytes += bytes & 1;
            if (!b.has(at, bytes)) return true;
            at += bytes;
        }
    }
}

bool bmpEndsEarly(const PictureBytes& b)
{
    constexpr int64_t fileHeader = 14;
    // Without the size of its information header there is nothing to judge.
    if (!b.has(0, fileHeader + 4)) return false;
    const int64_t infoSize = b.u32(fileHeader);
    const bool core = infoSize == 12;
    if (!core && infoSize != 16 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 64 && infoSize != 108 &&
        infoSize != 124)
        return false;
    if (!b.has(0, fileHeader + infoSize)) return true;
    const int64_t width = core ? b.u16(18) : b.i32(18);
    const int64_t height = core ? b.u16(20) : b.i32(22);
    const int bits = core ? b.u16(24) : b.u16(28);
    const uint32_t compression = infoSize >= 40 ? b.u32(30) : 0;
    if (width <= 0 || height == 0 || (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return false;
    const int64_t rows = height < 0 ? -height : height;
    // The pixels start after the colour table, or further where the file
    // header says so.
    int64_t colours = bits <= 8 ? int64_t(1) << bits : 0;
    if (infoSize >= 40 && b.u32(46) != 0 && b.u32(46) < uint32_t(colours)) colours = b.u32(46);
    int64_t start = fileHeader + infoSize + (infoSize == 40 && compression == 3 ? 12 : 0) + colours * (core ? 3 : 4);
    start = std::max<int64_t>(start, b.u32(10));
    switch (compression) {
    case 0:
    case 3:
    case 6: {
        const double stride = double((width * bits + 31) / 32 * 4);
        return double(b.size()) < double(start) + stride * double(rows);
    }
    case 1: return bits == 8 && bmpRunsEndEarly(b, start, rows, false);
    case 2: return bits == 4 && bmpRunsEndEarly(b, start, rows, true);
    default: return false; // not one the picture reader reads
    }
}

// Sub-blocks from `at` up to their terminator: false when the file ends
// first; `at` then lies after the terminator.
bool gifSubBlocks(const PictureBytes& b, int64_t& at)
{
    while (true) {
        if (!b.has(at, 1)) return false;
        const uint8_t length = b.u8(at++);
        if (length == 0) return true;
        if (!b.has(at, length)) return false;
        at += length;
    }
}

// Through its blocks up to the trailer.
bool gifEndsEarly(const PictureBytes& b)
{
    if (!b.has(0, 13)) return true;
    const auto table = [](uint8_t flags) { return flags & 0x80 ? int64_t(3) << ((flags & 7) + 1) : 0; };
    int64_t at = 13 + table(b.u8(10));
    while (true) {
        if (!b.has(at, 1)) return true;
        switch (b.u8(at++)) {
        case 0x21: // an extension: its label, then its sub-blocks
            if (!b.has(at, 1)) return true;
            ++at;
            if (!gifSubBlocks(b, at)) return true;
            break;
        case 0x2C: // an image: its descriptor, colour table, code size and data
            if (!b.has(at, 9)) return true;
            at += 9 + table(b.u8(at + 8));
            if (!b.has(at, 1)) return true;
            ++at;
            if (!gifSubBlocks(b, at)) return true;
            break;
        case 0x3B: return false; // the trailer
        default: return false;   // no block of the format: the reader tells
        }
    }
}

// Up to the end-of-image marker, through every segment and every scan's
// coded data (in which a 0xFF is followed by 0 or a restart marker).
bool jpegEndsEarly(const PictureBytes& b)
{
    int64_t at = 2;
    while (true) {
        at = b.find(0xFF, at);
        if (at < 0) return true;
        while (b.has(at, 1) && b.u8(at) == 0xFF) ++at; // fill bytes
        if (!b.has(at, 1)) return true;
        const uint8_t marker = b.u8(at++);
        if (marker == 0xD9) return false;
        if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (!b.has(at, 2)) return true;
        const int64_t length = (int64_t(b.u8(at)) << 8) | b.u8(at + 1);
        if (length < 2) return false; // no segment: the reader tells
        if (!b.has(at, length)) return true;
        at += length;
        if (marker != 0xDA) continue;
        while (true) {
            at = b.find(0xFF, at);
            if (at < 0 || !b.has(at, 2)) return true;
            const uint8_t next = b.u8(at + 1);
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) at += 2;
            else break; // a marker (after fill bytes)
        }
    }
}

} // namespace

bool PictureEndsEarly(const QByteArray& bytes)
{
    const PictureBytes b(bytes);
    if (bytes.startsWith("BM")) return bmpEndsEarly(b);
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) return gifEndsEarly(b);
    if (bytes.startsWith("\xFF\xD8\xFF")) return jpegEndsEarly(b);
    return false;
}

bool PictureFileEndsEarly(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return PictureEndsEarly(f.readAll());
}

} // namespace ovnImage
