/*
 * Reads and writes RIFF AVI movies through little-endian byte helpers, without mapping structs
 * onto file bytes. readAvi walks the chunks, keeps the first video stream's headers and brings the
 * index into one form, with offsets counted from the 'movi' code. AviWriter takes that result in
 * append, or fresh headers in create; both write provisional headers through Impl::start,
 * writeFrame then adds chunks and index entries, and close writes the index and patches the sizes.
 * Until close commits, the new data sit in a QSaveFile, so the target path keeps its old content.
 */
#include "video/AviFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace video {

namespace {

// Appends the low byte first whatever the host's byte order, so 0x1234 becomes 34 12.
void put16(QByteArray& b, uint16_t v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

void put32(QByteArray& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}

uint16_t get16(const char* p)
{
    // Plain char may be signed; unsigned char keeps a byte such as 0xF0 from spreading its sign
    // into the higher bits.
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return uint16_t(u[0] | (u[1] << 8));
}

uint32_t get32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) | (uint32_t(u[1]) << 8) | (uint32_t(u[2]) << 16) | (uint32_t(u[3]) << 24);
}

void chunkHeader(QByteArray& b, uint32_t id, uint32_t size)
{
    put32(b, id);
    put32(b, size);
}

const uint32_t kRIFF = fourcc("RIFF");
const uint32_t kAVI = fourcc("AVI ");
const uint32_t kLIST = fourcc("LIST");
const uint32_t kHdrl = fourcc("hdrl");
const uint32_t kStrl = fourcc("strl");
const uint32_t kMovi = fourcc("movi");
const uint32_t kAvih = fourcc("avih");
const uint32_t kStrh = fourcc("strh");
const uint32_t kStrf = fourcc("strf");
const uint32_t kIdx1 = fourcc("idx1");
const uint32_t kVids = fourcc("vids");

// Chunk id of stream n's video frames: "00db" (uncompressed) or "00dc".
uint32_t frameChunkId(int stream, bool compressed)
{
    // Two decimal digits give the stream: 0 yields 00db or 00dc, 12 yields 12db or 12dc.
    const char id[5] = {char('0' + stream / 10 % 10), char('0' + stream % 10), 'd', compressed ? 'c' : 'b', '\0'};
    return fourcc(id);
}

bool isFrameOf(uint32_t ckid, int stream)
{
    // With the first character in the lowest byte, the low 16 bits hold the stream digits and the
    // high 16 bits the kind. Both kinds count as frames, whatever the stream's format says.
    const uint32_t kind = ckid >> 16;
    return (ckid & 0xFFFF) == (frameChunkId(stream, false) & 0xFFFF)
           && (kind == (fourcc("00db") >> 16) || kind == (fourcc("00dc") >> 16));
}

} // namespace

uint32_t fourcc(const char* text)
{
    uint32_t code = 0;
    bool ended = false;
    for (int i = 0; i < 4; ++i) {
        unsigned char c = 0;
        // Once the terminator is met nothing more is read, so a short text is not overrun and a
        // null one gives 0. "AVI " gives 0x20495641.
        if (!ended && text && text[i]) c = static_cast<unsigned char>(text[i]);
        else ended = true;
        code |= uint32_t(c) << (8 * i);
    }
    return code;
}

uint32_t fourcc(const QString& text)
{
    const QByteArray bytes = text.left(4).toLatin1();
    return fourcc(bytes.constData());
}

QString fourccToText(uint32_t code)
{
    QString text;
    for (int i = 0; i < 4; ++i) text.append(QChar(char16_t((code >> (8 * i)) & 0xFF)));
    return text;
}

QByteArray BitmapInfoHeader::toBytes() const
{
    // The fields go out one by one, 40 bytes in all; fromBytes reads them at the same offsets, so
    // the two must change together. Negative values pass through uint32_t and come back unchanged.
    QByteArray b;
    put32(b, biSize);
    put32(b, uint32_t(biWidth));
    put32(b, uint32_t(biHeight));
    put16(b, biPlanes);
    put16(b, biBitCount);
    put32(b, biCompression);
    put32(b, biSizeImage);
    put32(b, uint32_t(biXPelsPerMeter));
    put32(b, uint32_t(biYPelsPerMeter));
    put32(b, biClrUsed);
    put32(b, biClrImportant);
    return b;
}

BitmapInfoHeader BitmapInfoHeader::fromBytes(const QByteArray& bytes)
{
    BitmapInfoHeader h;
    // Too few bytes give the default header, not an error, so a caller must check the size first,
    // as parseStrl does.
    if (bytes.size() < 40) return h;
    const char* p = bytes.constData();
    h.biSize = get32(p);
    h.biWidth = int32_t(get32(p + 4));
    h.biHeight = int32_t(get32(p + 8));
    h.biPlanes = get16(p + 12);
    h.biBitCount = get16(p + 14);
    h.biCompression = get32(p + 16);
    h.biSizeImage = get32(p + 20);
    h.biXPelsPerMeter = int32_t(get32(p + 24));
    h.biYPelsPerMeter = int32_t(get32(p + 28));
    h.biClrUsed = get32(p + 32);
    h.biClrImportant = get32(p + 36);
    return h;
}

QByteArray StreamHeader::toBytes() const
{
    // The fields take 12 + 4 + 32 + 8 = 56 bytes, the size hdrl() announces for 'strh'.
    QByteArray b;
    put32(b, fccType);
    put32(b, fccHandler);
    put32(b, dwFlags);
    put16(b, wPriority);
    put16(b, wLanguage);
    put32(b, dwInitialFrames);
    put32(b, dwScale);
    put32(b, dwRate);
    put32(b, dwStart);
    put32(b, dwLength);
    put32(b, dwSuggestedBufferSize);
    put32(b, dwQuality);
    put32(b, dwSampleSize);
    for (int16_t v : rcFrame) put16(b, uint16_t(v));
    return b;
}

StreamHeader StreamHeader::fromBytes(const QByteArray& bytes)
{
    StreamHeader h;
    if (bytes.size() < 56) return h;
    const char* p = bytes.constData();
    h.fccType = get32(p);
    h.fccHandler = get32(p + 4);
    h.dwFlags = get32(p + 8);
    h.wPriority = get16(p + 12);
    h.wLanguage = get16(p + 14);
    h.dwInitialFrames = get32(p + 16);
    h.dwScale = get32(p + 20);
    h.dwRate = get32(p + 24);
    h.dwStart = get32(p + 28);
    h.dwLength = get32(p + 32);
    h.dwSuggestedBufferSize = get32(p + 36);
    h.dwQuality = get32(p + 40);
    h.dwSampleSize = get32(p + 44);
    for (int i = 0; i < 4; ++i) h.rcFrame[i] = int16_t(get16(p + 48 + 2 * i));
    return h;
}

// ---- reader ----------------------------------------------------------------

namespace {

// Bounds-checked access to the file. The size is taken once, at construction, and the caller's
// QFile must outlive the reader.
class Reader {
public:
    explicit Reader(QFile& file) : file_(file), size_(file.size()) {}

    bool read(int64_t pos, int64_t n, QByteArray& out)
    {
        // Checking against the file size first means a huge length from a damaged header is
        // refused before a buffer of that size is made.
        if (pos < 0 || n < 0 || pos + n > size_) return false;
        if (!file_.seek(pos)) return false;
        out = file_.read(n);
        return out.size() == n;
    }
    bool read32(int64_t pos, uint32_t& v)
    {
        QByteArray b;
        if (!read(pos, 4, b)) return false;
        v = get32(b.constData());
        return true;
    }
    int64_t size() const { return size_; }

private:
    QFile& file_;
    int64_t size_;
};

struct Chunk {
    uint32_t id = 0;
    uint32_t size = 0;
    int64_t data = 0; // position of the data
    int64_t next = 0; // position of the following chunk
};

// The chunk at pos inside [.., end); false when its header or data leave the range.
bool chunkAt(Reader& r, int64_t pos, int64_t end, Chunk& c)
{
    if (pos + 8 > end) return false;
    uint32_t id = 0, size = 0;
    if (!r.read32(pos, id) || !r.read32(pos + 4, size)) return false;
    c.id = id;
    c.size = size;
    c.data = pos + 8;
    // Chunks are word-aligned: 5 bytes of data at 108 put the next chunk at 114. The size leaves
    // out the padding byte and the check below does not ask for it, so a last odd chunk may end
    // exactly at the range's end.
    c.next = c.data + int64_t(size) + (size & 1);
    return c.data + int64_t(size) <= end;
}

bool fail(QString* error, const QString& why)
{
    if (error) *error = why;
    return false;
}

} // namespace

std::optional<AviStream> readAvi(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("cannot open %1").arg(path));
        return std::nullopt;
    }
    Reader r(file);
    uint32_t riff = 0, riffSize = 0, form = 0;
    if (!r.read32(0, riff) || !r.read32(4, riffSize) || !r.read32(8, form) || riff != kRIFF || form != kAVI) {
        fail(error, QStringLiteral("not an AVI file"));
        return std::nullopt;
    }
    // Bytes after the RIFF chunk are ignored, and a RIFF size larger than the file is cut to what
    // is there.
    const int64_t end = std::min<int64_t>(r.size(), 8 + int64_t(riffSize));

    AviStream s;
    bool haveStream = false, haveMovi = false, haveIdx = false;
    int streams = 0;
    QByteArray idx;

    // Reads one 'strl' list. False means damage and ends the whole read; true also covers lists
    // that are passed over, such as a sound stream or a second video stream.
    auto parseStrl = [&](int64_t from, int64_t to) -> bool {
        Chunk c;
        QByteArray strh, strf;
        for (int64_t pos = from; pos + 8 <= to; pos = c.next) {
            if (!chunkAt(r, pos, to, c)) return false;
            if (c.id == kStrh && strh.isEmpty()) {
                if (c.size < 56 || !r.read(c.data, 56, strh)) return false;
            } else if (c.id == kStrf && strf.isEmpty()) {
                if (!r.read(c.data, c.size, strf)) return false;
            }
        }
        // Lists count whether video or not, because frame chunk ids carry this number: with sound
        // first, the video stream is 1 and its frames are 01db or 01dc.
        const int number = streams++;
        if (haveStream || strh.isEmpty()) return true;
        const StreamHeader h = StreamHeader::fromBytes(strh);
        if (h.fccType != kVids) return true;
        if (strf.size() < 40) return false;
        s.header = h;
        s.format = BitmapInfoHeader::fromBytes(strf);
        s.formatExtra = strf.mid(40);
        s.streamNumber = number;
        haveStream = true;
        return true;
    };

    Chunk c;
    // The first 12 bytes are 'RIFF', its size and 'AVI '. c.next lies at least 8 bytes past pos,
    // so the walk always advances.
    for (int64_t pos = 12; pos + 8 <= end; pos = c.next) {
        if (!chunkAt(r, pos, end, c)) {
            fail(error, QStringLiteral("chunk at %1 runs past the end of the file").arg(pos));
            return std::nullopt;
        }
        if (c.id == kLIST) {
            uint32_t type = 0;
            // continue still runs pos = c.next, so a list too short to hold a type is stepped
            // over.
            if (c.size < 4 || !r.read32(c.data, type)) continue;
            const int64_t listEnd = c.data + c.size;
            if (type == kHdrl) {
                Chunk h;
                for (int64_t p = c.data + 4; p + 8 <= listEnd; p = h.next) {
                    if (!chunkAt(r, p, listEnd, h)) {
                        fail(error, QStringLiteral("damaged header list"));
                        return std::nullopt;
                    }
                    uint32_t sub = 0;
                    if (h.id == kLIST && h.size >= 4 && r.read32(h.data, sub) && sub == kStrl
                        && !parseStrl(h.data + 4, h.data + h.size)) {
                        fail(error, QStringLiteral("damaged stream header"));
                        return std::nullopt;
                    }
                }
            } else if (type == kMovi && !haveMovi) {
                s.moviCodePos = c.data;
                s.moviEnd = listEnd;
                haveMovi = true;
            }
        } else if (c.id == kIdx1 && !haveIdx) {
            // Only whole 16-byte entries are read; a trailing remainder is dropped.
            if (!r.read(c.data, c.size - c.size % 16, idx)) {
                fail(error, QStringLiteral("damaged index"));
                return std::nullopt;
            }
            haveIdx = true;
        }
    }
    if (!haveStream) {
        fail(error, QStringLiteral("no video stream"));
        return std::nullopt;
    }
    if (!haveMovi) {
        fail(error, QStringLiteral("no movi list"));
        return std::nullopt;
    }
    s.streamCount = streams;

    // The index: offsets may count from the 'movi' code or from the file's start.
    auto chunkIdAt = [&](int64_t pos, uint32_t& id) { return pos >= 0 && r.read32(pos, id); };
    // The first entry decides for the whole index. With the 'movi' code at 220 and the first chunk
    // at 224, its offset is 4 in one form and 224 in the other; the form whose position holds the
    // entry's id wins, the relative one being tried first.
    if (haveIdx && idx.size() >= 16) {
        const char* p = idx.constData();
        int64_t base = s.moviCodePos;
        uint32_t id = 0;
        const uint32_t firstId = get32(p), firstOffset = get32(p + 8);
        if (!(chunkIdAt(base + firstOffset, id) && id == firstId)) {
            if (chunkIdAt(firstOffset, id) && id == firstId) base = 0;
            else {
                fail(error, QStringLiteral("index does not match the movie data"));
                return std::nullopt;
            }
        }
        s.index.reserve(size_t(idx.size() / 16));
        for (int i = 0; i + 16 <= idx.size(); i += 16) {
            IndexEntry e{get32(p + i), get32(p + i + 4), get32(p + i + 8), get32(p + i + 12)};
            const int64_t at = base + int64_t(e.offset);
            // A chunk can start no earlier than just after the 4-byte 'movi' code, and its 8-byte
            // header and data must end inside the list.
            if (at < s.moviCodePos + 4 || at + 8 + int64_t(e.size) > s.moviEnd) {
                fail(error, QStringLiteral("index entry %1 points outside the movie data").arg(i / 16));
                return std::nullopt;
            }
            // Both forms end up relative to the code, which append relies on when the movie data
            // land at another file position.
            e.offset = uint32_t(at - s.moviCodePos);
            s.index.push_back(e);
        }
    } else {
        // Without a usable index the entries are rebuilt from the chunks themselves. Uncompressed
        // frames stand alone and so are key frames; for compressed ones the chunk headers do not
        // tell, and the flag stays clear.
        Chunk m;
        const uint32_t keyFlag = s.format.biCompression == 0 ? kAviIfKeyFrame : 0;
        for (int64_t pos = s.moviCodePos + 4; pos + 8 <= s.moviEnd; pos = m.next) {
            if (!chunkAt(r, pos, s.moviEnd, m)) {
                fail(error, QStringLiteral("damaged movie data"));
                return std::nullopt;
            }
            if (m.id != kLIST) s.index.push_back({m.id, keyFlag, uint32_t(pos - s.moviCodePos), m.size});
        }
    }
    // Empty chunks count too, since a dropped frame still takes up its time in the stream.
    for (const IndexEntry& e : s.index)
        if (isFrameOf(e.ckid, s.streamNumber)) ++s.frames;
    return s;
}

// ---- writer ----------------------------------------------------------------

struct AviWriter::Impl {
    // Set from start() until close() or discard(), so it doubles as the open state.
    std::unique_ptr<QSaveFile> file;
    StreamHeader header;
    BitmapInfoHeader format;
    QByteArray formatExtra;
    std::vector<IndexEntry> index;
    int stream = 0;
    uint32_t frameId = 0;
    // Position of the movi LIST header: its size field is 4 bytes further on, the 'movi' code 8.
    int64_t moviListPos = 0;
    uint32_t frames = 0;
    uint32_t maxChunk = 0;
    QString error;

    bool failWith(const QString& why)
    {
        error = why;
        return false;
    }

    // Builds the header list from the current fields. start() writes it and close() writes it
    // again over the same bytes, so its length must not change in between, or it would run into
    // the movi list. Only formatExtra affects the length, and it is left alone while a movie is
    // open.
    QByteArray hdrl() const
    {
        QByteArray strf = format.toBytes();
        strf.append(formatExtra);
        QByteArray strl;
        put32(strl, kStrl);
        chunkHeader(strl, kStrh, 56);
        strl.append(header.toBytes());
        chunkHeader(strl, kStrf, uint32_t(strf.size()));
        strl.append(strf);
        if (strf.size() & 1) strl.append('\0');

        // A zero would break the divisions below; the stream header itself keeps the values it was
        // given.
        const uint32_t scale = header.dwScale ? header.dwScale : 1;
        const uint32_t rate = header.dwRate ? header.dwRate : 1;
        QByteArray list;
        put32(list, kHdrl);
        chunkHeader(list, kAvih, 56);
        // Microseconds per frame: scale 1 and rate 15 give 66667.
        put32(list, uint32_t(std::llround(1e6 * double(scale) / double(rate))));
        // Highest data rate, computed in 64 bits and capped: a largest frame of 230400 bytes at 15
        // per second gives 3456000.
        put32(list, uint32_t(std::min<uint64_t>(uint64_t(maxChunk) * rate / scale, 0xFFFFFFFFu)));
        put32(list, 0);                         // padding granularity
        put32(list, kAvifHasIndex);
        put32(list, frames);
        put32(list, 0);                         // initial frames
        put32(list, 1);                         // streams
        put32(list, header.dwSuggestedBufferSize);
        put32(list, uint32_t(format.biWidth));
        // A negative height marks a top-down bitmap; 'avih' gets the plain number of rows.
        put32(list, uint32_t(std::abs(format.biHeight)));
        // These four bring the ten fields above to 14, which makes the announced 56 bytes.
        for (int i = 0; i < 4; ++i) put32(list, 0);
        chunkHeader(list, kLIST, uint32_t(strl.size()));
        list.append(strl);

        QByteArray out;
        chunkHeader(out, kLIST, uint32_t(list.size()));
        out.append(list);
        return out;
    }

    // Opens the temporary file and writes everything up to the first movie chunk. Header, format
    // and stream must be set before, since hdrl() and the frame id are made from them. On failure
    // the file member stays set, so the callers discard it.
    bool start(const QString& path)
    {
        file = std::make_unique<QSaveFile>(path);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return failWith(file->errorString());
        QByteArray head;
        // The RIFF and movi sizes stay 0 until close() knows them.
        chunkHeader(head, kRIFF, 0);
        put32(head, kAVI);
        head.append(hdrl());
        moviListPos = head.size();
        chunkHeader(head, kLIST, 0);
        put32(head, kMovi);
        if (file->write(head) != head.size()) return failWith(file->errorString());
        frameId = frameChunkId(stream, format.biCompression != 0);
        return true;
    }
};

AviWriter::AviWriter() : d(std::make_unique<Impl>()) {}

AviWriter::~AviWriter()
{
    discard();
}

bool AviWriter::create(const QString& path, const StreamHeader& header, const BitmapInfoHeader& format,
                       const QByteArray& formatExtra)
{
    discard();
    d->header = header;
    d->format = format;
    d->format.biSize = uint32_t(40 + formatExtra.size());
    d->formatExtra = formatExtra;
    d->stream = 0;
    // One writer can make several movies in turn, so the previous one's entries and counts have to
    // go.
    d->index.clear();
    d->frames = 0;
    d->maxChunk = 0;
    // discard() leaves the error text in place, so lastError() can still explain the failure.
    if (!d->start(path)) {
        discard();
        return false;
    }
    return true;
}

bool AviWriter::append(const QString& path, const AviStream& existing)
{
    discard();
    d->header = existing.header;
    d->format = existing.format;
    d->formatExtra = existing.formatExtra;
    d->stream = existing.streamNumber;
    d->index = existing.index;
    d->frames = existing.frames;
    // The old chunks are not measured; the old header's buffer size is the starting value for the
    // largest one.
    d->maxChunk = existing.header.dwSuggestedBufferSize;
    if (existing.streamCount != 1) {
        d->error = QStringLiteral("only movies with one stream can be continued");
        return false;
    }
    QFile old(path);
    if (!old.open(QIODevice::ReadOnly)) {
        d->error = old.errorString();
        return false;
    }
    // The new data go to a temporary file, so the old movie can still be read from the same path.
    // The old file closes on return, before close() replaces it.
    if (!d->start(path)) {
        discard();
        return false;
    }
    // The old movie data, byte for byte, so the index offsets stay valid.
    int64_t pos = existing.moviCodePos + 4;
    if (!old.seek(pos)) {
        d->error = old.errorString();
        discard();
        return false;
    }
    while (pos < existing.moviEnd) {
        const QByteArray block = old.read(std::min<int64_t>(existing.moviEnd - pos, 1 << 20));
        // An empty read before moviEnd would leave pos where it is and loop forever, so it ends
        // the copy as a failure.
        if (block.isEmpty() || d->file->write(block) != block.size()) {
            d->error = QStringLiteral("cannot copy the movie data");
            discard();
            return false;
        }
        pos += block.size();
    }
    // A list of odd length lacks its last padding byte; adding it puts the next chunk on an even
    // position.
    if ((existing.moviEnd - existing.moviCodePos) & 1) d->file->write("\0", 1);
    return true;
}

bool AviWriter::writeFrame(const void* data, uint32_t size, bool keyFrame)
{
    if (!d->file) return d->failWith(QStringLiteral("no movie open"));
    const int64_t pos = d->file->pos();
    // Room for this chunk and for the whole index that close() will write: 1001 bytes after 10
    // entries need 8 + 1001 + 1 + 16 * 11 + 8 = 1194. The limit also keeps the new offsets within
    // 32 bits.
    const int64_t needed = 8 + int64_t(size) + (size & 1) + 16 * int64_t(d->index.size() + 1) + 8;
    if (pos + needed > maxFileSize) return d->failWith(QStringLiteral("the movie would exceed the AVI size limit"));
    QByteArray head;
    chunkHeader(head, d->frameId, size);
    if (d->file->write(head) != 8 || (size && d->file->write(static_cast<const char*>(data), size) != int64_t(size))
        || ((size & 1) && d->file->write("\0", 1) != 1)) {
        d->file->seek(pos);
        return d->failWith(d->file->errorString());
    }
    // Recorded only after the chunk is completely written, so a failed write leaves index and
    // counts as they were. The first frame of a new movie gets offset 4, just behind the 'movi'
    // code.
    d->index.push_back({d->frameId, keyFrame ? kAviIfKeyFrame : 0u,
                        uint32_t(pos - (d->moviListPos + 8)), size});
    ++d->frames;
    d->maxChunk = std::max(d->maxChunk, size);
    return true;
}

bool AviWriter::isOpen() const
{
    return d->file != nullptr;
}

uint32_t AviWriter::frames() const
{
    return d->frames;
}

const StreamHeader& AviWriter::header() const
{
    return d->header;
}

const BitmapInfoHeader& AviWriter::format() const
{
    return d->format;
}

QString AviWriter::lastError() const
{
    // A later success does not clear the text, so it is only meaningful after a call has returned
    // false.
    return d->error;
}

bool AviWriter::close()
{
    if (!d->file) return false;
    QSaveFile& f = *d->file;
    const int64_t idxPos = f.pos();
    QByteArray idx;
    chunkHeader(idx, kIdx1, uint32_t(16 * d->index.size()));
    for (const IndexEntry& e : d->index) {
        put32(idx, e.ckid);
        put32(idx, e.flags);
        put32(idx, e.offset);
        put32(idx, e.size);
    }
    // Both fields must be set before hdrl() builds the final headers. In a continued movie the
    // count includes the old frames.
    d->header.dwLength = d->frames;
    d->header.dwSuggestedBufferSize = std::max(d->header.dwSuggestedBufferSize, d->maxChunk);
    const QByteArray hdrl = d->hdrl();
    QByteArray riffSize, moviSize;
    // Both sizes leave out their own 8-byte chunk header; the RIFF size covers the index, the movi
    // size stops where the index begins.
    put32(riffSize, uint32_t(idxPos + idx.size() - 8));
    put32(moviSize, uint32_t(idxPos - d->moviListPos - 8));
    // The chain stops at the first failure, so commit(), which renames the temporary file over the
    // movie, runs only once the index and all patches are written.
    const bool ok = f.write(idx) == idx.size() && f.seek(4) && f.write(riffSize) == 4 && f.seek(12)
                    && f.write(hdrl) == hdrl.size() && f.seek(d->moviListPos + 4) && f.write(moviSize) == 4
                    && f.commit();
    if (!ok) d->error = f.errorString();
    // Destroying a QSaveFile that was not committed drops its temporary file. The writer ends up
    // closed whether or not saving worked.
    d->file.reset();
    return ok;
}

// Only the file goes, if there is one: headers, index, counts and error text stay readable until
// the next create() or append().
void AviWriter::discard()
{
    if (d->file) d->file->cancelWriting();
    d->file.reset();
}

} // namespace video
