#pragma once
// The files the importer's benchmarks read, all holding the same polygons:
// circles of 400 m radius on a 1 km grid in RD coordinates, 29 points each
// (the shape file and the MIF file repeat the first point as the 30th), with
// an ID, a name and a value:
// - a shape file with its index and table (three fields);
// - a DXF drawing of closed LWPOLYLINEs on ten layers, written as OGR and
//   CAD programs write them (handles, subclass markers, three decimals);
// - a MIF file with its MID rows (three columns).
// Text files have CR LF line ends and are written a block at a time.
// importAll reads a file through CImport as every reading case does.
#include "map/import/Import.h"
#include "map/import/ImportInternal.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace importbench {

constexpr int kRing = 30; // points of a closed ring, the last repeating the first

inline double ringX(int i, int k)
{
    const double a = 2 * M_PI * (k % (kRing - 1)) / (kRing - 1);
    return 100000 + (i % 316) * 1000.0 + 500 + 400 * std::cos(-a);
}

inline double ringY(int i, int k)
{
    const double a = 2 * M_PI * (k % (kRing - 1)) / (kRing - 1);
    return 400000 + (i / 316) * 1000.0 + 500 + 400 * std::sin(-a);
}

// Appends a coordinate with three decimals, whatever the locale.
inline void appendFixed(QByteArray& b, double v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    b.append(buf, r.ptr - buf);
}

// Writes the bytes the producer appends, a block at a time.
class BlockWriter {
public:
    explicit BlockWriter(const QString& path) : file_(path)
    {
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        block_.reserve(1 << 20);
    }
    ~BlockWriter() { flush(); }
    QByteArray& block() { return block_; }
    void maybeFlush()
    {
        if (block_.size() >= (1 << 20)) flush();
    }
    void flush()
    {
        if (file_.write(block_) != block_.size()) std::abort();
        block_.resize(0); // the block keeps its memory
    }

private:
    QFile file_;
    QByteArray block_;
};

inline void be32(QByteArray& b, int32_t v)
{
    char raw[4];
    qToBigEndian(v, raw);
    b.append(raw, 4);
}

inline QString writeShape(const QString& folder, int polygons)
{
    using ovnimport::putF64;
    using ovnimport::putLE16;
    using ovnimport::putLE32;
    const int32_t content = (4 + 32 + 4 + 4 + 4 + kRing * 16) / 2; // in 16-bit words
    QByteArray shp, shx, records;
    const int32_t shpWords = 50 + polygons * (4 + content), shxWords = 50 + polygons * 4;
    auto header = [&](QByteArray& h, int32_t words) {
        be32(h, 9994);
        h.append(QByteArray(20, '\0'));
        be32(h, words);
        putLE32(h, 1000);
        putLE32(h, 5);
        for (double v : {100000.0, 400000.0, 100000.0 + 316 * 1000 + 500, 400000.0 + 316 * 1000 + 500}) putF64(h, v);
        h.append(QByteArray(32, '\0'));
    };
    header(shp, shpWords);
    header(shx, shxWords);
    shp.reserve(shpWords * 2);
    for (int i = 0; i < polygons; ++i) {
        const double cx = 100000 + (i % 316) * 1000.0 + 500, cy = 400000 + (i / 316) * 1000.0 + 500;
        be32(shx, int32_t(shp.size() / 2));
        be32(shx, content);
        be32(shp, i + 1);
        be32(shp, content);
        putLE32(shp, 5);
        for (double v : {cx - 400, cy - 400, cx + 400, cy + 400}) putF64(shp, v);
        putLE32(shp, 1);
        putLE32(shp, kRing);
        putLE32(shp, 0);
        for (int k = 0; k < kRing; ++k) {
            putF64(shp, ringX(i, k));
            putF64(shp, ringY(i, k));
        }
        records += ' ' + QByteArray::number(i + 1).rightJustified(10)
                   + QByteArray("Vak ").append(QByteArray::number(i)).leftJustified(20)
                   + QByteArray::number((i % 997) * 0.125, 'f', 3).rightJustified(12);
    }
    QByteArray dbf;
    dbf.append(char(3));
    dbf.append("\x7C\x06\x0E", 3);
    putLE32(dbf, polygons);
    putLE16(dbf, int16_t(32 + 3 * 32 + 1));
    putLE16(dbf, 1 + 10 + 20 + 12);
    dbf.append(QByteArray(20, '\0'));
    for (auto [name, type, length, decimals] : {std::tuple{"ID", 'N', 10, 0}, {"NAME", 'C', 20, 0}, {"VALUE", 'N', 12, 3}}) {
        dbf.append(QByteArray(name).leftJustified(11, '\0'));
        dbf.append(type);
        dbf.append(QByteArray(4, '\0'));
        dbf.append(char(length));
        dbf.append(char(decimals));
        dbf.append(QByteArray(14, '\0'));
    }
    dbf.append(char(0x0D));
    dbf.append(records);
    dbf.append(char(0x1A));
    const QDir d(folder);
    for (auto [ext, bytes] : {std::pair{".shp", &shp}, {".shx", &shx}, {".dbf", &dbf}}) {
        QFile f(d.filePath(QStringLiteral("polygons") + QLatin1String(ext)));
        if (!f.open(QIODevice::WriteOnly) || f.write(*bytes) != bytes->size()) std::abort();
    }
    return d.filePath(QStringLiteral("polygons.shp"));
}

inline QString writeDxf(const QString& folder, int polygons)
{
    const QString path = QDir(folder).filePath(QStringLiteral("polygons.dxf"));
    BlockWriter out(path);
    QByteArray& b = out.block();
    b.append("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n  0\r\nENDSEC\r\n"
             "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n");
    for (int i = 0; i < polygons; ++i) {
        b.append("  0\r\nLWPOLYLINE\r\n  5\r\n");
        b.append(QByteArray::number(0x100 + i, 16).toUpper());
        b.append("\r\n100\r\nAcDbEntity\r\n  8\r\nPercelen ");
        b.append(char('0' + i % 10));
        b.append("\r\n100\r\nAcDbPolyline\r\n 90\r\n29\r\n 70\r\n1\r\n 43\r\n0.0\r\n");
        for (int k = 0; k < kRing - 1; ++k) {
            b.append(" 10\r\n");
            appendFixed(b, ringX(i, k));
            b.append("\r\n 20\r\n");
            appendFixed(b, ringY(i, k));
            b.append("\r\n");
        }
        out.maybeFlush();
    }
    b.append("  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    return path;
}

inline QString writeMif(const QString& folder, int polygons)
{
    const QString path = QDir(folder).filePath(QStringLiteral("polygons.mif"));
    {
        BlockWriter mid(QDir(folder).filePath(QStringLiteral("polygons.mid")));
        for (int i = 0; i < polygons; ++i) {
            QByteArray& b = mid.block();
            b.append(QByteArray::number(i + 1));
            b.append(",\"Vak ");
            b.append(QByteArray::number(i));
            b.append("\",");
            b.append(QByteArray::number((i % 997) * 0.125, 'f', 3));
            b.append("\r\n");
            mid.maybeFlush();
        }
    }
    BlockWriter out(path);
    QByteArray& b = out.block();
    b.append("Version 300\r\nCharset \"WindowsLatin1\"\r\nDelimiter \",\"\r\nCoordSys NonEarth Units \"m\" "
             "Bounds (0, 0) (1000000, 1000000)\r\nColumns 3\r\n  ID Integer\r\n  NAME Char(20)\r\n"
             "  VALUE Decimal(12,3)\r\nData\r\n\r\n");
    for (int i = 0; i < polygons; ++i) {
        b.append("Region  1\r\n  30\r\n");
        for (int k = 0; k < kRing; ++k) {
            appendFixed(b, ringX(i, k));
            b.append(' ');
            appendFixed(b, ringY(i, k));
            b.append("\r\n");
        }
        b.append("    Pen (1,2,0)\r\n    Brush (2,16777215,16777215)\r\n");
        out.maybeFlush();
    }
    return path;
}

// Every vector of the file through CImport, with the IDs from the field
// given (0: as the file opens); the vertices read, -1 when it does not open.
inline long long importAll(const QString& file, int32_t idField)
{
    CImport importer;
    if (!importer.FileOpen(file)) return -1;
    if (idField > 0) importer.setIDAttribute(idField);
    QString id, name;
    int32_t type = 0, sections = 0;
    std::vector<int32_t> counts;
    std::vector<TPointDouble> points;
    double position = 0;
    long long vertices = 0;
    while (importer.GetNextVector(id, name, type, sections, counts, points, position))
        vertices += (long long)points.size();
    return vertices;
}

} // namespace importbench
