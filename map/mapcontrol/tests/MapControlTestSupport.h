#pragma once
// A small own vector file (newer generation) for the map control's tests:
// squares in a world of 0..100 by 0..100 with identifiers and names,
// written from the format's byte layout (little endian, 178-byte header,
// 32-byte index entries, counted strings), independently of the library.
#include "map/mapcontrol/MapBoxes.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <vector>

namespace mapcontrol::test {

struct Square {
    int32_t x0, y0, x1, y1;
    QString id, name;
};

// A value little endian at the end of the bytes.
template <class T>
void putLE(QByteArray& b, T v)
{
    char c[sizeof(T)];
    qToLittleEndian(v, c);
    b.append(c, sizeof(T));
}
inline void put32(QByteArray& b, int32_t v) { putLE(b, v); }
inline void put16(QByteArray& b, int16_t v) { putLE(b, v); }
inline void putDouble(QByteArray& b, double v) { putLE(b, v); }
inline void putFloat(QByteArray& b, float v) { putLE(b, v); }
inline QByteArray fixed(const QString& text, int n) { return text.toLatin1().left(n).leftJustified(n, ' '); }
inline QByteArray counted(const QString& text)
{
    const QByteArray t = text.toLatin1();
    return char(t.size()) + t;
}

// Polygons of five points (closed), world units equal to grid steps.
inline bool writeSquares(const QString& path, const std::vector<Square>& squares, int32_t fillColour = 0xC0FFC0)
{
    const int32_t count = int32_t(squares.size());
    const int32_t headerSize = 178, entrySize = 32;
    const int32_t indexOff = headerSize, idOff = indexOff + count * entrySize;
    QByteArray idData, nameData, idTable, nameTable;
    const int32_t idDataOff = idOff + 4 * count;
    for (const Square& s : squares) {
        put32(idTable, idDataOff + int32_t(idData.size()));
        idData += counted(s.id);
    }
    const int32_t nameTableOff = idDataOff + int32_t(idData.size());
    const int32_t nameDataOff = nameTableOff + 4 * count;
    for (const Square& s : squares) {
        put32(nameTable, s.name.isEmpty() ? 0 : nameDataOff + int32_t(nameData.size()));
        if (!s.name.isEmpty()) nameData += counted(s.name);
    }
    const int32_t coordOff = nameDataOff + int32_t(nameData.size());
    QByteArray coords, index;
    for (const Square& s : squares) {
        const int32_t at = coordOff + int32_t(coords.size());
        const int32_t pts[5][2] = {{s.x0, s.y0}, {s.x1, s.y0}, {s.x1, s.y1}, {s.x0, s.y1}, {s.x0, s.y0}};
        for (const auto& p : pts) put32(coords, p[0]), put32(coords, p[1]);
        put32(index, s.x0), put32(index, s.y0), put32(index, s.x1), put32(index, s.y1);
        put16(index, 3), put16(index, 1);
        put32(index, 5), put32(index, at), put32(index, 0);
    }
    QByteArray head = "MVL4.0";
    for (double v : {0.0, 0.0, 100.0, 100.0}) putDouble(head, v);
    for (int32_t v : {0, 0, 100, 100}) put32(head, v);
    for (int32_t v : {count, 0, 0, count, 5}) put32(head, v);
    head += fixed(QStringLiteral("Squares"), 32);
    put32(head, 0), put32(head, 0x404040);
    putDouble(head, -1.0);
    put32(head, 1);
    putDouble(head, -6.0);
    put32(head, 0), put32(head, fillColour);
    putFloat(head, 1.0f), putFloat(head, 1.0f);
    for (int32_t v : {indexOff, idOff, idDataOff, nameTableOff, nameDataOff, coordOff, 0}) put32(head, v);
    QFile f(path);
    if (head.size() != headerSize || !f.open(QIODevice::WriteOnly)) return false;
    return f.write(head + index + idTable + idData + nameTable + nameData + coords) > 0;
}

// The map's boxes drawn alone on a white picture of that size.
inline MapBoxPlaces drawnBoxes(CMap& map, QImage& picture, QSize size = {300, 200})
{
    picture = QImage(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const int32_t dc = gdi::CreateImageDC(picture);
    const MapBoxPlaces places = DrawMapBoxes(map, dc, {0, 0, size.width(), size.height()});
    gdi::DeleteDC(dc);
    return places;
}

} // namespace mapcontrol::test
