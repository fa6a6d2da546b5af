/*
 * Reads numbers, text and raw blocks from an open file by absolute position. The typed readers go
 * through read, which checks the range and hands the transfer to readSome, where the seek and the
 * file access happen. Both rely on the size that open took, so open comes first and a file that
 * grows later is still read to its old end.
 */
#include "map/resultdata/BinaryFile.h"

#include "map/resultdata/Global.h"
#include "vb/Codec.h"
#include "vb/Error.h"

#include <QFileInfo>
#include <QtEndian>
#include <cstring>

namespace ovndata {

void BinaryFile::open(const QString& path)
{
    file_.close();
    const QString name = localPath(path);
    const QFileInfo fi(name);
    if (!fi.exists())
        vb::raise(vb::err::FileNotFound);
    file_.setFileName(name);
    if (!fi.isFile() || !file_.open(QIODevice::ReadOnly))
        vb::raise(vb::err::PathFileAccessError);
    size_ = file_.size();
}

qint64 BinaryFile::readSome(qint64 offset, void* dst, qint64 n)
{
    if (!file_.isOpen())
        vb::raise(vb::err::BadFileNameOrNumber);
    if (n <= 0 || offset < 0 || offset >= size_)
        return 0;
    const qint64 want = qMin(n, size_ - offset);
    if (!file_.seek(offset))
        vb::raise(vb::err::InputPastEndOfFile);
    const qint64 got = file_.read(static_cast<char*>(dst), want);
    if (got < 0)
        vb::raise(vb::err::DeviceIOError);
    return got;
}

void BinaryFile::read(qint64 offset, void* dst, qint64 n)
{
    if (n <= 0)
        return;
    // Comparing n with size_ - offset instead of adding offset and n keeps a huge offset or length
    // from overflowing.
    if (offset < 0 || offset > size_ || n > size_ - offset)
        vb::raise(vb::err::InputPastEndOfFile);
    if (readSome(offset, dst, n) != n)
        vb::raise(vb::err::InputPastEndOfFile);
}

QByteArray BinaryFile::bytes(qint64 offset, qint64 n)
{
    // Tested before the buffer is allocated, so a wrong length from a file header raises an error
    // instead of reserving that much memory.
    if (offset < 0 || n < 0 || offset > size_ || n > size_ - offset)
        vb::raise(vb::err::InputPastEndOfFile);
    QByteArray b(static_cast<qsizetype>(n), '\0');
    read(offset, b.data(), n);
    return b;
}

QString BinaryFile::text(qint64 offset, qint64 n)
{
    return vb::fromCp1252(bytes(offset, n));
}

int16_t BinaryFile::int16(qint64 offset)
{
    uchar b[2];
    read(offset, b, 2);
    return qFromLittleEndian<qint16>(b);
}

uint16_t BinaryFile::uint16(qint64 offset)
{
    uchar b[2];
    read(offset, b, 2);
    return qFromLittleEndian<quint16>(b);
}

int32_t BinaryFile::int32(qint64 offset)
{
    uchar b[4];
    read(offset, b, 4);
    return qFromLittleEndian<qint32>(b);
}

float BinaryFile::single(qint64 offset)
{
    uchar b[4];
    read(offset, b, 4);
    const quint32 bits = qFromLittleEndian<quint32>(b);
    float f;
    // Copies the bit pattern; a cast would convert the integer's value instead.
    std::memcpy(&f, &bits, 4);
    return f;
}

} // namespace ovndata

namespace ovndata {
void singlesFromLittleEndian(const char* src, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        // Each Single takes four bytes, and src needs no alignment.
        const quint32 bits = qFromLittleEndian<quint32>(src + 4 * i);
        std::memcpy(dst + i, &bits, 4);
    }
}
} // namespace ovndata
