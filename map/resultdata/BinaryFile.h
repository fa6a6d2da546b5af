#pragma once
// Positioned, bounds-checked reads of a little-endian binary file. Nothing
// is ever read past the end: a read that the file cannot satisfy raises 62
// (input past end of file) instead.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>

namespace ovndata {

class BinaryFile {
public:
    BinaryFile() = default;
    // Opens the file for reading: 53 when it is missing, 75 when it cannot be
    // opened (a folder, no permission).
    explicit BinaryFile(const QString& path) { open(path); }
    void open(const QString& path);
    void close() { file_.close(); }
    bool isOpen() const { return file_.isOpen(); }

    qint64 size() const { return size_; }

    // Exactly n bytes at the 0-based offset into dst; 62 when the file does
    // not hold them.
    void read(qint64 offset, void* dst, qint64 n);
    // Up to n bytes at the offset; the count read (0 past the end).
    qint64 readSome(qint64 offset, void* dst, qint64 n);

    QByteArray bytes(qint64 offset, qint64 n);
    // n bytes of Windows-1252 text.
    QString text(qint64 offset, qint64 n);
    int16_t int16(qint64 offset);
    uint16_t uint16(qint64 offset);
    int32_t int32(qint64 offset);
    float single(qint64 offset);

private:
    QFile file_;
    qint64 size_ = 0;
};

} // namespace ovndata

namespace ovndata {
// n little-endian Singles from src into dst.
void singlesFromLittleEndian(const char* src, float* dst, std::size_t n);
} // namespace ovndata
