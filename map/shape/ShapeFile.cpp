#include "map/shape/ShapeFile.h"

#include "map/tools/Paths.h"
#include "vb/Error.h"

#include <cstring>

namespace shapefile {

namespace {
const QString kSource = QStringLiteral("modShape");

[[noreturn]] void damaged(const QString& what)
{
    vb::raise(vb::err::InputPastEndOfFile, kSource, vb::errorText(vb::err::InputPastEndOfFile) + QStringLiteral(": ") + what);
}
} // namespace

int32_t le32(const QByteArray& b, qsizetype at)
{
    if (at + 4 > b.size()) return 0;
    uint32_t v = 0;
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
    if (at + 8 <= b.size()) std::memcpy(&v, b.constData() + at, 8);
    return v;
}

TRectDouble headerBox(const QByteArray& header)
{
    return {le64f(header, 36), le64f(header, 44), le64f(header, 52), le64f(header, 60)};
}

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
    const QString base = dot > slash ? name.left(dot) : name;
    const QString wanted = base + QChar('.') + QString::fromLatin1(extension);
    return tools::findCaseInsensitive(wanted).value_or(wanted);
}

bool readIndex(const QString& indexFile, std::vector<int64_t>& offsets)
{
    QFile f(indexFile);
    if (!f.open(QIODevice::ReadOnly)) vb::raise(vb::err::FileNotFound, kSource, {});
    const QByteArray header = f.read(kHeaderSize);
    if (header.size() < kHeaderSize) damaged(QStringLiteral("index header"));
    if (be32(header, 0) != kShapeFileCode) return false;
    const double entries = (double(be32(header, 24)) - 50) / 4;
    const int64_t n = int64_t(std::nearbyint(entries)); // halves to even
    if (n < 0) damaged(QStringLiteral("index length"));
    if (kHeaderSize + n * 8 > f.size()) damaged(QStringLiteral("index shorter than its record count"));
    const QByteArray body = f.read(n * 8);
    if (body.size() < n * 8) damaged(QStringLiteral("index body"));
    offsets.resize(size_t(n));
    for (int64_t i = 0; i < n; ++i) offsets[size_t(i)] = int64_t(uint32_t(be32(body, i * 8))) * 2;
    return true;
}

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

MainFile::MainFile(const QString& name) : file_(name)
{
    if (!file_.open(QIODevice::ReadOnly)) vb::raise(vb::err::FileNotFound, kSource, {});
    size_ = file_.size();
    // Records are read from a mapping of the file where the system gives one.
    if (size_ > 0) mapped_ = file_.map(0, size_);
    header_ = file_.read(kHeaderSize);
    if (header_.size() < kHeaderSize) damaged(QStringLiteral("main file header"));
}

QByteArray MainFile::at(int64_t offset, int64_t n)
{
    if (offset < 0 || n < 0 || offset + n > size_) damaged(QStringLiteral("record"));
    if (mapped_) return QByteArray(reinterpret_cast<const char*>(mapped_) + offset, qsizetype(n));
    if (!file_.seek(offset)) damaged(QStringLiteral("record"));
    QByteArray b = file_.read(n);
    if (b.size() < n) damaged(QStringLiteral("record"));
    return b;
}

bool MainFile::readRecord(int64_t offset, ShapeRecord& rec, const std::function<bool(const TRectDouble&)>& boxTest)
{
    const QByteArray head = at(offset, 12);
    rec.Type = le32(head, 8);
    rec.Kind = kindOfType(rec.Type);
    rec.Counts.clear();
    rec.Points.clear();
    rec.Box = {};
    const int64_t body = offset + 12;
    auto readPoints = [&](int64_t from, int64_t n) {
        const QByteArray raw = at(from, n * 16);
        rec.Points.resize(size_t(n));
        for (int64_t k = 0; k < n; ++k) rec.Points[size_t(k)] = {le64f(raw, k * 16), le64f(raw, k * 16 + 8)};
    };
    switch (rec.Kind) {
    case ShapeKind::Point: {
        readPoints(body, 1);
        const TPointDouble p = rec.Points.front();
        rec.Box = {p.X, p.Y, p.X, p.Y};
        return true;
    }
    case ShapeKind::MultiPoint: {
        const QByteArray h = at(body, 36);
        rec.Box = headerBox(QByteArray(36, '\0') + h);
        const int32_t n = le32(h, 32);
        // The count must fit what is left of the file.
        if (n < 0 || body + 36 + int64_t(n) * 16 > size_) damaged(QStringLiteral("multipoint count"));
        readPoints(body + 36, n);
        return true;
    }
    case ShapeKind::Line:
    case ShapeKind::Polygon: {
        const QByteArray h = at(body, 40);
        rec.Box = headerBox(QByteArray(36, '\0') + h);
        if (!boxTest(rec.Box)) return false;
        const int32_t parts = le32(h, 32), n = le32(h, 36);
        if (parts < 0 || n < 0 || body + 40 + int64_t(parts) * 4 + int64_t(n) * 16 > size_)
            damaged(QStringLiteral("part or point count"));
        const QByteArray starts = at(body + 40, int64_t(parts) * 4);
        rec.Counts.resize(size_t(parts));
        for (int32_t p = 0; p < parts; ++p) {
            const int32_t s = le32(starts, p * 4);
            const int32_t e = p + 1 < parts ? le32(starts, (p + 1) * 4) : n;
            if (s < 0 || e < s || e > n) damaged(QStringLiteral("part starts"));
            rec.Counts[size_t(p)] = e - s;
        }
        // Points before the first part's start belong to no part: the counts
        // only cover what follows it.
        readPoints(body + 40 + int64_t(parts) * 4, n);
        if (parts > 0) {
            const int32_t first = le32(starts, 0);
            rec.Points.erase(rec.Points.begin(), rec.Points.begin() + first);
        }
        return true;
    }
    default: return true;
    }
}

} // namespace shapefile
