/*
 * Composes dBASE tables and shapefile pairs as raw bytes, and runs external programs to capture
 * their text. The integer and double appenders grow a buffer in place, so a value's position in
 * the file follows purely from the order of calls. The table builder hands its bytes back to the
 * caller, whereas the shape builder writes both of its files itself. Input vectors are indexed
 * without bounds checks.
 */
#pragma once
// Small helpers of the shape and table tests: byte builders that follow the
// file layouts (independently of the readers) and the GDAL tools.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace shapetest {

inline void le32(QByteArray& b, int32_t v)
{
    // The unsigned cast keeps the shift well defined for negatives: -2 comes out as FE FF FF FF.
    for (int i = 0; i < 4; ++i) b.append(char((uint32_t(v) >> (8 * i)) & 0xFF));
}
inline void be32(QByteArray& b, int32_t v)
{
    for (int i = 3; i >= 0; --i) b.append(char((uint32_t(v) >> (8 * i)) & 0xFF));
}
inline void le16(QByteArray& b, int16_t v)
{
    b.append(char(uint16_t(v) & 0xFF));
    b.append(char(uint16_t(v) >> 8));
}
inline void f64(QByteArray& b, double v)
{
    // Copied in host byte order, so the result is little-endian only on a little-endian machine.
    QByteArray raw(reinterpret_cast<const char*>(&v), 8);
    b.append(raw);
}

// The length fills one descriptor byte and also sets the padded width of the value; decimals is
// only recorded and formats nothing.
struct DbfField {
    const char* name;
    char type;
    int length;
    int decimals = 0;
};

// A dBASE III table: header, descriptors, terminator, records (each value
// already padded by the caller or padded here with blanks), end-of-file byte.
inline QByteArray makeDbf(const std::vector<DbfField>& fields, const std::vector<std::vector<QByteArray>>& records,
                          bool endOfFile = true, uint8_t version = 3, const std::vector<char>& flags = {})
{
    // Starts at 1 for the flag byte before each record: fields of 10 and 5 give 16, with a header
    // of 32 + 64 + 1 = 97 bytes.
    int recordLength = 1;
    for (const auto& f : fields) recordLength += f.length;
    const int headerLength = 32 + 32 * int(fields.size()) + 1;
    QByteArray b;
    b.append(char(version));
    b.append(char(124));
    b.append(char(5));
    b.append(char(17));
    le32(b, int32_t(records.size()));
    le16(b, int16_t(headerLength));
    le16(b, int16_t(recordLength));
    b.append(QByteArray(20, '\0'));
    for (const auto& f : fields) {
        QByteArray name(f.name);
        name = name.leftJustified(11, '\0', true);
        b.append(name);
        b.append(f.type);
        b.append(QByteArray(4, '\0'));
        b.append(char(f.length));
        b.append(char(f.decimals));
        b.append(QByteArray(14, '\0'));
    }
    b.append(char(0x0D));
    for (size_t r = 0; r < records.size(); ++r) {
        // Records past the end of flags get a blank. Each record needs a value for every field;
        // longer values are cut to the width, which keeps the record length constant.
        b.append(r < flags.size() ? flags[r] : ' ');
        for (size_t i = 0; i < fields.size(); ++i)
            b.append(records[r][i].leftJustified(fields[i].length, ' ', true));
    }
    if (endOfFile) b.append(char(0x1A));
    return b;
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool haveTool(const char* tool) { return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(); }

// Runs a tool; its standard output, or a null text when it failed.
inline QString runTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    // A tool that cannot start, runs past 60 seconds, crashes or exits nonzero ends here.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    // Starting from a non-null text keeps a successful run without output distinct from a failure.
    QString out = QStringLiteral("");
    out += QString::fromUtf8(p.readAllStandardOutput());
    return out;
}

} // namespace shapetest

namespace shapetest {

using Ring = std::vector<std::pair<double, double>>;
struct ShapeRec {
    int32_t type;
    std::vector<Ring> parts; // a point or multipoint: one part with its points
};

inline void box(QByteArray& b, const std::vector<Ring>& parts)
{
    // Inverted limits let the first finite point set all four: (1,5) and (3,2) give 1, 2, 3, 5.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const auto& r : parts)
        for (const auto& p : r) {
            if (!std::isfinite(p.first) || !std::isfinite(p.second)) continue; // a gap bounds nothing
            x0 = std::min(x0, p.first), x1 = std::max(x1, p.first);
            y0 = std::min(y0, p.second), y1 = std::max(y1, p.second);
        }
    f64(b, x0), f64(b, y0), f64(b, x1), f64(b, y1);
}

// Writes base.shp and base.shx from the layout of the format (file type
// from the first record; bounding box over every point).
inline void makeShape(const QString& base, int32_t fileType, const std::vector<ShapeRec>& recs)
{
    std::vector<QByteArray> contents;
    std::vector<Ring> all;
    for (const auto& r : recs) {
        QByteArray c;
        le32(c, r.type);
        const bool point = r.type == 1 || r.type == 11 || r.type == 21;
        const bool multi = r.type == 8 || r.type == 18 || r.type == 28;
        if (point) {
            // A point has neither box nor count, and needs a first part with at least one point.
            f64(c, r.parts[0][0].first), f64(c, r.parts[0][0].second);
        } else if (multi) {
            box(c, r.parts);
            le32(c, int32_t(r.parts[0].size()));
            for (const auto& p : r.parts[0]) f64(c, p.first), f64(c, p.second);
        } else if (r.type != 0) {
            box(c, r.parts);
            int32_t n = 0;
            for (const auto& part : r.parts) n += int32_t(part.size());
            le32(c, int32_t(r.parts.size()));
            le32(c, n);
            int32_t start = 0;
            // Starts index the joined point list: parts of 5 and 4 points give 0 and 5, with n =
            // 9.
            for (const auto& part : r.parts) le32(c, start), start += int32_t(part.size());
            for (const auto& part : r.parts)
                for (const auto& p : part) f64(c, p.first), f64(c, p.second);
        }
        for (const auto& part : r.parts) all.push_back(part);
        contents.push_back(c);
    }
    auto header = [&](int32_t words) {
        QByteArray h;
        be32(h, 9994);
        h.append(QByteArray(20, '\0'));
        be32(h, words);
        le32(h, 1000);
        le32(h, fileType);
        // Without any part, box would write its inverted limits, so zeros are written instead.
        if (all.empty()) f64(h, 0), f64(h, 0), f64(h, 0), f64(h, 0);
        else box(h, all);
        h.append(QByteArray(32, '\0'));
        return h;
    };
    QByteArray body, index;
    // Offsets and lengths count 16-bit words; the 100-byte header takes 50. A point has 20 content
    // bytes, 10 words, so the next record starts at 50 + 4 + 10 = 64, the 4 being the record's
    // number and length.
    int32_t offset = 50;
    for (size_t i = 0; i < contents.size(); ++i) {
        be32(index, offset);
        be32(index, int32_t(contents[i].size() / 2));
        be32(body, int32_t(i + 1));
        be32(body, int32_t(contents[i].size() / 2));
        body.append(contents[i]);
        offset += 4 + int32_t(contents[i].size() / 2);
    }
    // The stored length includes the header itself: three index entries of 8 bytes give 50 + 12 =
    // 62.
    writeFile(base + ".shp", header(50 + int32_t(body.size() / 2)) + body);
    writeFile(base + ".shx", header(50 + int32_t(index.size() / 2)) + index);
}

} // namespace shapetest
