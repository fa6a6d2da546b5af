/*
 * Decodes shape files byte by byte: the index into record offsets, the main file's records into
 * types, boxes, parts and points, and the table's header as far as a length check needs it. An
 * offset from readIndex goes to a MainFile, whose readHead yields type and box; lines and polygons
 * then need readParts for their points. The record views point straight into the file's mapped or
 * loaded bytes, so they must not outlive the MainFile, while readRecord copies the data out.
 */
#include "map/shape/ShapeFile.h"

#include "map/tools/Paths.h"
#include "vb/Error.h"

#include <cstring>

#include <sys/mman.h>

namespace shapefile {

namespace {
const QString kSource = QStringLiteral("modShape");

// Does not return, so callers carry on after their check as if it had passed.
[[noreturn]] void damaged(const QString& what)
{
    vb::raise(vb::err::InputPastEndOfFile, kSource, vb::errorText(vb::err::InputPastEndOfFile) + QStringLiteral(": ") + what);
}
} // namespace

// Gives 0 when fewer than four bytes are left, so where 0 is a valid value the caller must check
// the size itself.
int32_t le32(const QByteArray& b, qsizetype at)
{
    if (at + 4 > b.size()) return 0;
    uint32_t v = 0;
    // Without the cast to uint8_t a byte from 0x80 up could be sign-extended and set all the
    // higher bits.
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(b[at + i]);
    return int32_t(v);
}

int32_t be32(const QByteArray& b, qsizetype at)
{
    if (at + 4 > b.size()) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | uint8_t(b[at + i]);
    return int32_t(v);
}

double le64f(const QByteArray& b, qsizetype at)
{
    double v = 0;
    // Copied rather than cast because the offset need not be aligned for a double; the host's own
    // byte order must be little-endian.
    if (at + 8 <= b.size()) std::memcpy(&v, b.constData() + at, 8);
    return v;
}

TRectDouble headerBox(const QByteArray& header)
{
    return {le64f(header, 36), le64f(header, 44), le64f(header, 52), le64f(header, 60)};
}

// May return fewer than kHeaderSize bytes for a short file; the length is left to the caller.
QByteArray readFileHeader(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) vb::raise(vb::err::FileNotFound, kSource, {});
    return f.read(kHeaderSize);
}

QString sibling(const QString& shapeFile, const char* extension)
{
    const QString name = tools::toSlashes(shapeFile.trimmed());
    const qsizetype slash = name.lastIndexOf(QChar('/'));
    const qsizetype dot = name.lastIndexOf(QChar('.'));
    // A dot before the last slash belongs to a folder: "a.b/roads" becomes "a.b/roads.SHX", and
    // "roads.shp" becomes "roads.SHX".
    const QString base = dot > slash ? name.left(dot) : name;
    const QString wanted = base + QChar('.') + QString::fromLatin1(extension);
    return tools::findCaseInsensitive(wanted).value_or(wanted);
}

// False means a foreign file code and leaves offsets untouched; a missing or damaged index raises
// instead.
bool readIndex(const QString& indexFile, std::vector<int64_t>& offsets)
{
    QFile f(indexFile);
    if (!f.open(QIODevice::ReadOnly)) vb::raise(vb::err::FileNotFound, kSource, {});
    const QByteArray header = f.read(kHeaderSize);
    if (header.size() < kHeaderSize) damaged(QStringLiteral("index header"));
    if (be32(header, 0) != kShapeFileCode) return false;
    // Lengths count 16-bit words: 50 for the header, 4 per entry. A length of 62 gives 3 entries;
    // an uneven 60 gives 2.5, rounded to 2.
    const double entries = (double(be32(header, 24)) - 50) / 4;
    const int64_t n = int64_t(std::nearbyint(entries)); // halves to even
    if (n < 0) damaged(QStringLiteral("index length"));
    if (kHeaderSize + n * 8 > f.size()) damaged(QStringLiteral("index shorter than its record count"));
    const QByteArray body = f.read(n * 8);
    if (body.size() < n * 8) damaged(QStringLiteral("index body"));
    offsets.resize(size_t(n));
    // Offsets are in words too, so 50 becomes byte 100. Going through uint32_t keeps values from
    // 0x80000000 up positive.
    for (int64_t i = 0; i < n; ++i) offsets[size_t(i)] = int64_t(uint32_t(be32(body, i * 8))) * 2;
    return true;
}

// Returns the first part found to end early, checking main file, index, then table. Empty means
// none was found, or that the main file cannot be opened or has another file code; an index or
// table that cannot be opened is passed over.
QString cutShortPart(const QString& shapeFile)
{
    const QString main = shapeFile.trimmed();
    QFile shp(main);
    if (!shp.open(QIODevice::ReadOnly)) return {};
    const int64_t mainSize = shp.size();
    const QByteArray mainHeader = shp.read(kHeaderSize);
    shp.close();
    // A header cut off after its file code: a shape file that ends early.
    if (mainHeader.size() < 4 || be32(mainHeader, 0) != kShapeFileCode) return {};
    if (mainHeader.size() < kHeaderSize || int64_t(uint32_t(be32(mainHeader, 24))) * 2 > mainSize) return main;

    const QString indexName = sibling(main, "SHX");
    QFile shx(indexName);
    if (shx.open(QIODevice::ReadOnly)) {
        const QByteArray index = shx.readAll();
        if (index.size() >= 4 && be32(index, 0) == kShapeFileCode) {
            const int64_t indexLength = int64_t(uint32_t(be32(index, 24))) * 2;
            if (index.size() < kHeaderSize || indexLength > index.size()) return indexName;
            // Every record the index names must lie whole in the main file.
            for (int64_t at = kHeaderSize; at + 8 <= indexLength; at += 8) {
                const int64_t offset = int64_t(uint32_t(be32(index, at))) * 2;
                const int64_t length = int64_t(uint32_t(be32(index, at + 4))) * 2;
                // The 8 bytes are the record's own header, which its length leaves out: offset
                // word 50 and length 64 need 100 + 8 + 128 = 236 bytes.
                if (offset + 8 + length > mainSize) return main;
            }
        }
    }

    const QString tableName = sibling(main, "DBF");
    QFile dbf(tableName);
    if (dbf.open(QIODevice::ReadOnly)) {
        const QByteArray head = dbf.read(32);
        if (head.size() == 32 && uint8_t(head[0]) == 3) {
            const int64_t records = uint32_t(le32(head, 4));
            const int64_t headerLength = uint8_t(head[8]) | (uint8_t(head[9]) << 8);
            const int64_t recordLength = uint8_t(head[10]) | (uint8_t(head[11]) << 8);
            // With a header of 161 bytes, 10 records of 50 need 661 bytes. An end mark after the
            // last record is not demanded.
            if (headerLength + records * recordLength > dbf.size()) return tableName;
        } else if (head.size() < 32 && !head.isEmpty() && uint8_t(head[0]) == 3) {
            return tableName;
        }
    }
    return {};
}

// The tens digit marks variants with extra Z or M values; X and Y come first in all of them, so
// one reader serves each kind.
ShapeKind kindOfType(int32_t type)
{
    switch (type) {
    case 1: case 11: case 21: return ShapeKind::Point;
    case 8: case 18: case 28: return ShapeKind::MultiPoint;
    case 3: case 13: case 23: return ShapeKind::Line;
    case 5: case 15: case 25: return ShapeKind::Polygon;
    default: return ShapeKind::None;
    }
}

MainFile::MainFile(const QString& name, bool everyRecord) : file_(name)
{
    if (!file_.open(QIODevice::ReadOnly)) vb::raise(vb::err::FileNotFound, kSource, {});
    size_ = file_.size();
    // Records are read in place from a mapping of the file where the system
    // gives one, else from the file read whole.
    if (size_ > 0) {
        // Pages are mapped as records are read, so a view that passes over
        // most records' points maps only their heads. When every record head
        // will be read, the system is told to read the file ahead.
        void* p = ::mmap(nullptr, size_t(size_), PROT_READ, MAP_PRIVATE, file_.handle(), 0);
        if (p != MAP_FAILED) {
            mapped_ = static_cast<uchar*>(p);
            if (everyRecord) ::madvise(p, size_t(size_), MADV_WILLNEED);
        }
    }
    if (mapped_) {
        data_ = mapped_;
    } else {
        whole_ = file_.readAll();
        // The bounds checks must go by the bytes really read, not by the size reported earlier.
        size_ = whole_.size();
        data_ = reinterpret_cast<const uchar*>(whole_.constData());
    }
    if (size_ < kHeaderSize) damaged(QStringLiteral("main file header"));
    header_ = QByteArray(reinterpret_cast<const char*>(data_), kHeaderSize);
}

MainFile::~MainFile()
{
    // size_ still equals the mapped length here, since only the path without a mapping changes it.
    if (mapped_) ::munmap(mapped_, size_t(size_));
}

const uchar* MainFile::at(int64_t offset, int64_t n) const
{
    // Subtracting instead of adding offset and n keeps a huge value from overflowing past the
    // check.
    if (offset < 0 || n < 0 || offset > size_ || n > size_ - offset) damaged(QStringLiteral("record"));
    return data_ + offset;
}

// False for null shapes and unknown types, with rec.Type still set. Lines and polygons get just
// their box here, so a caller can reject them before their points are touched.
bool MainFile::readHead(int64_t offset, RecordView& rec) const
{
    rec = RecordView{};
    // Eight bytes of record header come first, then the little-endian type.
    rec.Type = loadLe32(at(offset, 12) + 8);
    rec.Kind = kindOfType(rec.Type);
    const int64_t body = offset + 12;
    const auto box = [](const uchar* p) {
        return TRectDouble{loadLe64f(p), loadLe64f(p + 8), loadLe64f(p + 16), loadLe64f(p + 24)};
    };
    switch (rec.Kind) {
    case ShapeKind::Point: {
        rec.Points = at(body, 16);
        rec.Count = 1;
        const TPointDouble p = rec.point(0);
        rec.Box = {p.X, p.Y, p.X, p.Y};
        return true;
    }
    case ShapeKind::MultiPoint: {
        const uchar* h = at(body, 36);
        rec.Box = box(h);
        const int32_t n = loadLe32(h + 32);
        // The count must fit what is left of the file.
        if (n < 0 || body + 36 + int64_t(n) * 16 > size_) damaged(QStringLiteral("multipoint count"));
        rec.Points = data_ + body + 36;
        rec.Count = n;
        return true;
    }
    case ShapeKind::Line:
    // The box takes 32 of the 40 bytes; the other 8 are the part and point counts, checked here
    // for readParts.
    case ShapeKind::Polygon: rec.Box = box(at(body, 40)); return true;
    default: return false;
    }
}

// Call only after readHead returned true for a line or polygon at the same offset, as the counts
// are read without a check of their own.
void MainFile::readParts(int64_t offset, RecordView& rec) const
{
    const int64_t body = offset + 12;
    const uchar* h = data_ + body; // the 40 bytes readHead checked
    const int32_t parts = loadLe32(h + 32), n = loadLe32(h + 36);
    // Summed in 64 bits so that large counts cannot wrap. 2 parts and 10 points need 40 + 8 + 160
    // bytes after the type.
    if (parts < 0 || n < 0 || body + 40 + int64_t(parts) * 4 + int64_t(n) * 16 > size_)
        damaged(QStringLiteral("part or point count"));
    const uchar* starts = data_ + body + 40;
    for (int32_t p = 0; p < parts; ++p) {
        const int32_t s = loadLe32(starts + 4 * p);
        const int32_t e = p + 1 < parts ? loadLe32(starts + 4 * (p + 1)) : n;
        // Starts may repeat, giving an empty part, but never fall. Starts 0 and 4 with 10 points
        // make parts of 4 and 6.
        if (s < 0 || e < s || e > n) damaged(QStringLiteral("part starts"));
    }
    // Points before the first part's start belong to no part: the counts
    // only cover what follows it.
    rec.FirstStart = parts > 0 ? loadLe32(starts) : 0;
    rec.Starts = starts;
    rec.Parts = parts;
    // Points skips the unowned points while Starts keeps the file's numbering, so FirstStart must
    // be subtracted from a start to index Points. Starts 2 and 5 with 9 points move Points on by
    // 32 bytes and leave a Count of 7.
    rec.Points = starts + 4 * int64_t(parts) + 16 * int64_t(rec.FirstStart);
    rec.Count = n - rec.FirstStart;
}

// When the record is not kept, rec still carries type, kind and box, but its lists are empty.
// Clearing them first lets one rec be reused from record to record.
bool MainFile::readRecord(int64_t offset, ShapeRecord& rec, const std::function<bool(const TRectDouble&)>& boxTest) const
{
    RecordView v;
    const bool kept = viewRecord(offset, v, boxTest);
    rec.Type = v.Type;
    rec.Kind = v.Kind;
    rec.Box = v.Box;
    rec.Counts.clear();
    rec.Points.clear();
    if (!kept) return false;
    rec.Counts.resize(size_t(v.Parts));
    for (int32_t p = 0; p < v.Parts; ++p) rec.Counts[size_t(p)] = v.partCount(p);
    rec.Points.resize(size_t(v.Count));
    for (int32_t k = 0; k < v.Count; ++k) rec.Points[size_t(k)] = v.point(k);
    return true;
}

} // namespace shapefile
