// Helpers the importer's sources share: byte packing, the intermediate
// vector file, the runtime's whole-number conversions, companion names and
// the word splitter of the MIF reader.
#include "map/import/ImportInternal.h"
#include "map/import/ImportText.h"

#include "map/tools/Paths.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <QDir>
#include <QtEndian>

#include <charconv>
#include <cmath>
#include <cstring>

namespace ovnimport {

// Turns numbers into little-endian bytes at the end of a growing array and builds the vector
// records of the intermediate file from them. appendIntermediate and readIntermediate mirror each
// other field by field, so a change of order or width in one needs the same change in the other.
// The reader checks each length and count before using it and raises a runtime error when one does
// not fit. The remaining functions stand alone and keep no state between calls: they format
// numbers, widen extents and take names and lines apart.
void putLE16(QByteArray& b, int16_t v)
{
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
}

void putLE32(QByteArray& b, int32_t v)
{
    char raw[4];
    qToLittleEndian(v, raw);
    b.append(raw, 4);
}

// The bit pattern travels as a whole number, so the byte order is handled in one place: 1.0 is
// 3F800000 in hex and is stored as 00 00 80 3F.
void putF32(QByteArray& b, float v)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    putLE32(b, int32_t(bits));
}

void putF64(QByteArray& b, double v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    char raw[8];
    qToLittleEndian(bits, raw);
    b.append(raw, 8);
}

// Overwrites four bytes in place and does not grow the array, so at + 4 must not exceed its size.
void setLE32(QByteArray& b, qsizetype at, int32_t v) { qToLittleEndian(v, b.data() + at); }

void putPoints(QByteArray& b, const TPointDouble* points, size_t n)
{
    const qsizetype start = b.size();
    b.resize(start + qsizetype(n) * 16);
    // Taken after the resize, which may move the buffer.
    char* p = b.data() + start;
    for (size_t i = 0; i < n; ++i, p += 16) {
        uint64_t x = 0, y = 0;
        std::memcpy(&x, &points[i].X, 8);
        std::memcpy(&y, &points[i].Y, 8);
        qToLittleEndian(x, p);
        qToLittleEndian(y, p + 8);
    }
}

int16_t toInteger(double v) { return vb::CInt(v); }
int32_t toLong(double v) { return vb::CLng(v); }

uint16_t toWord(int32_t v)
{
    if (v < 0 || v > 65535) vb::raise(vb::err::Overflow);
    return uint16_t(v);
}

QString generalNumber(double value, int significantDigits)
{
    // Negative zero, infinities and NaN also give "0".
    if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
    char buf[64];
    // Up to 7 digits the value is narrowed to a Single first, so the digits are those of the
    // Single. At 15 digits the longest text is some two dozen characters, well within the buffer.
    const auto r = significantDigits <= 7
                       ? std::to_chars(buf, buf + sizeof buf, float(value), std::chars_format::general, significantDigits)
                       : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, significantDigits);
    QString text = QString::fromLatin1(buf, r.ptr - buf);
    // No 0 before the point of a value between -1 and 1; "E" for the
    // exponent.
    if (text.startsWith(QLatin1String("0."))) text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0."))) text.remove(1, 1);
    return text.replace(QChar('e'), QChar('E'));
}

void widenExtent(TRectDouble& e, const TPointDouble& p, bool first)
{
    if (first) {
        e = {p.X, p.Y, p.X, p.Y};
        return;
    }
    if (p.X < e.xMin) e.xMin = p.X;
    if (p.X > e.xMax) e.xMax = p.X;
    if (p.Y < e.yMin) e.yMin = p.Y;
    if (p.Y > e.yMax) e.yMax = p.Y;
}

double positionIn(const TextInput& in)
{
    return in.size() > 0 ? double(in.position()) / double(in.size()) : 1.0;
}

void appendIntermediate(QByteArray& out, int32_t totalPoints, const QByteArray& id, const QByteArray& name,
                        int32_t type, const std::vector<int32_t>& sections, const std::vector<TPointDouble>& points)
{
    putLE32(out, totalPoints);
    putLE16(out, int16_t(id.size()));
    out.append(id);
    putLE16(out, int16_t(name.size()));
    out.append(name);
    putLE32(out, type);
    if (type == vc_poly) {
        putLE32(out, int32_t(sections.size()));
        putMany<int32_t>(out, qsizetype(sections.size()), [&](qsizetype i) { return sections[size_t(i)]; });
    }
    // A point writes just its first pair, so points must hold at least one entry; other types need
    // |totalPoints| entries.
    putPoints(out, points.data(), type == vc_point ? 1 : size_t(std::abs(totalPoints)));
}

namespace {

// A short read raises here, so callers may decode n bytes without checking again.
QByteArray readExactly(QIODevice& in, qint64 n)
{
    QByteArray b = in.read(n);
    if (b.size() < n) vb::raise(vb::err::InputPastEndOfFile);
    return b;
}

int32_t readLE32(QIODevice& in) { return qFromLittleEndian<int32_t>(readExactly(in, 4).constData()); }
int16_t readLE16(QIODevice& in) { return qFromLittleEndian<int16_t>(readExactly(in, 2).constData()); }

} // namespace

void readIntermediate(QIODevice& in, int64_t size, IntermediateRecord& rec)
{
    rec.TotalPoints = readLE32(in);
    const int16_t idLength = readLE16(in);
    // A negative length would pass the size test in readExactly, so it is refused here.
    if (idLength < 0) vb::raise(vb::err::SubscriptOutOfRange);
    rec.ID = readExactly(in, idLength);
    const int16_t nameLength = readLE16(in);
    if (nameLength < 0) vb::raise(vb::err::SubscriptOutOfRange);
    rec.Name = readExactly(in, nameLength);
    rec.VectorType = readLE32(in);
    // Widened before abs, because the lowest 32-bit value has no positive counterpart in 32 bits.
    const int64_t total = std::abs(int64_t(rec.TotalPoints));
    if (rec.VectorType == vc_poly) {
        const int32_t sections = readLE32(in);
        if (sections < 0 || sections > total) vb::raise(vb::err::SubscriptOutOfRange);
        const QByteArray raw = readExactly(in, qint64(sections) * 4);
        rec.Sections.resize(size_t(sections));
        int64_t sum = 0;
        for (int32_t s = 0; s < sections; ++s) {
            rec.Sections[size_t(s)] = qFromLittleEndian<int32_t>(raw.constData() + 4 * s);
            sum += rec.Sections[size_t(s)];
        }
        // With 7 points, sections of 4 and 3 pass, while 4 and 2 raise.
        if (sum != total) vb::raise(vb::err::SubscriptOutOfRange);
    } else {
        rec.Sections.assign(1, int32_t(total));
    }
    // The file is our own, written just before: a count beyond what it
    // holds is refused before anything is sized by it.
    const int64_t n = rec.VectorType == vc_point ? std::min<int64_t>(total, 1) : total;
    if (n * 16 > size - in.pos()) vb::raise(vb::err::InputPastEndOfFile);
    const QByteArray raw = readExactly(in, n * 16);
    rec.Points.resize(size_t(n));
    for (int64_t i = 0; i < n; ++i) {
        const char* p = raw.constData() + 16 * i;
        uint64_t bx = qFromLittleEndian<uint64_t>(p), by = qFromLittleEndian<uint64_t>(p + 8);
        std::memcpy(&rec.Points[size_t(i)].X, &bx, 8);
        std::memcpy(&rec.Points[size_t(i)].Y, &by, 8);
    }
}

QString companionName(const QString& file, const QString& extension)
{
    const QString name = tools::toSlashes(file);
    const qsizetype slash = name.lastIndexOf(QChar('/'));
    const qsizetype dot = name.lastIndexOf(QChar('.'));
    // A dot before the last slash belongs to a folder: "maps.v2/roads" keeps its whole name, while
    // "roads.shp" loses ".shp".
    const QString base = dot > slash ? name.left(dot) : name;
    return tools::resolvePath(base + extension, QDir::currentPath());
}

QString replaceOwnExtension(const QString& file, const QString& extension)
{
    // Other extensions stay, unlike in companionName: "a.shp" with ".HIS" becomes "a.shp.HIS".
    if (file.endsWith(QLatin1String(".mpl"), Qt::CaseInsensitive)) return file.left(file.size() - 4) + extension;
    return file + extension;
}

// A run of blanks separates like a single one, so word 2 of "  Pline   4" is "4". With n below 1
// no word matches and the result is empty.
QString GetWord(const QString& line, int n)
{
    qsizetype i = 0;
    const qsizetype size = line.size();
    for (int word = 1;; ++word) {
        while (i < size && line[i] == QChar(' ')) ++i;
        if (i >= size) return QString();
        const qsizetype start = i;
        while (i < size && line[i] != QChar(' ')) ++i;
        if (word == n) return line.mid(start, i - start);
    }
}

} // namespace ovnimport
