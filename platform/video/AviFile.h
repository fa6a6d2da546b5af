#pragma once
// AVI 1.0 movies with one video stream, in our own RIFF code: a writer for
// new movies and for movies continued from an existing file, and a reader
// that finds the first video stream, its headers and its index.
//
// Layout written: RIFF 'AVI ' { LIST 'hdrl' { 'avih', LIST 'strl' { 'strh',
// 'strf' } }, LIST 'movi' { '00db' / '00dc' chunks, word-aligned }, 'idx1' }.
// Sizes, frame counts and the suggested buffer size are patched on close.
// A movie never grows past the AVI 1.0 limit (maxFileSize).
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace video {

// FOURCC of four characters, the first in the lowest byte; no case change.
// Characters beyond the fourth are ignored; a shorter text leaves the
// remaining bytes 0, as the old multimedia helper did.
uint32_t fourcc(const char* text);
uint32_t fourcc(const QString& text);
// The four characters of a code, lowest byte first (Latin-1 single bytes).
QString fourccToText(uint32_t code);

inline constexpr uint32_t kAviIfKeyFrame = 0x10;   // idx1 flag of a key frame
inline constexpr uint32_t kAvifHasIndex = 0x10;    // avih flag: idx1 present
inline constexpr int64_t maxFileSize = int64_t(1) << 30; // AVI 1.0: stay well below 2 GiB

// The 40-byte BITMAPINFOHEADER of a stream format.
struct BitmapInfoHeader {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 24;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;

    QByteArray toBytes() const;
    static BitmapInfoHeader fromBytes(const QByteArray& bytes); // at least 40 bytes
    bool operator==(const BitmapInfoHeader&) const = default;
};

// The stream header ('strh', 56 bytes), the fields of AVISTREAMINFO that the
// file keeps.
struct StreamHeader {
    uint32_t fccType = 0;
    uint32_t fccHandler = 0;
    uint32_t dwFlags = 0;
    uint16_t wPriority = 0;
    uint16_t wLanguage = 0;
    uint32_t dwInitialFrames = 0;
    uint32_t dwScale = 1;
    uint32_t dwRate = 15;
    uint32_t dwStart = 0;
    uint32_t dwLength = 0;
    uint32_t dwSuggestedBufferSize = 0;
    uint32_t dwQuality = 0xFFFFFFFFu;
    uint32_t dwSampleSize = 0;
    int16_t rcFrame[4] = {0, 0, 0, 0}; // left, top, right, bottom

    QByteArray toBytes() const;
    static StreamHeader fromBytes(const QByteArray& bytes); // at least 56 bytes
};

// One entry of the index: chunk id, flags, offset of the chunk header from
// the 'movi' code, and the chunk's data size.
struct IndexEntry {
    uint32_t ckid = 0;
    uint32_t flags = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
};

// What the reader found of an existing movie.
struct AviStream {
    StreamHeader header;
    BitmapInfoHeader format;
    QByteArray formatExtra;            // bytes of 'strf' after the 40-byte header
    int streamNumber = 0;              // position of the first video stream
    int streamCount = 0;               // streams in the movie
    std::vector<IndexEntry> index;     // every entry of the movie, offsets relative to 'movi'
    int64_t moviCodePos = 0;           // file position of the 'movi' code
    int64_t moviEnd = 0;               // file position just past the movi list
    uint32_t frames = 0;               // index entries of the video stream
};

// Reads the first video stream of an AVI file. Nothing is allocated beyond
// what the file holds; a damaged or foreign file gives nullopt and a reason.
std::optional<AviStream> readAvi(const QString& path, QString* error = nullptr);

// Writes one movie. The data go to a temporary file in the movie's folder;
// close() renames it over the movie, so an existing movie stays untouched
// until the new one is complete, and discard() (or destruction without
// close) leaves no partial file behind.
class AviWriter {
public:
    AviWriter();
    ~AviWriter();
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    // A new movie with one video stream. formatExtra follows the 40-byte
    // header in 'strf' (codec data); biSize counts it.
    bool create(const QString& path, const StreamHeader& header, const BitmapInfoHeader& format,
                const QByteArray& formatExtra = {});
    // Continues the movie read into `existing` (a movie of one stream): its
    // movi chunks are copied byte for byte, new frames follow them.
    bool append(const QString& path, const AviStream& existing);

    // One frame of the video stream: '00db' for uncompressed formats,
    // '00dc' for compressed ones. An empty chunk is a dropped frame. Answers
    // false when the file cannot be written or would grow past maxFileSize.
    bool writeFrame(const void* data, uint32_t size, bool keyFrame);

    bool isOpen() const;
    uint32_t frames() const;                  // frames in the stream (old ones too)
    const StreamHeader& header() const;
    const BitmapInfoHeader& format() const;
    QString lastError() const;

    // Writes the index, patches the headers and renames the file over the
    // movie. False when any of that fails (the movie is then untouched).
    bool close();
    // Drops everything written.
    void discard();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace video
