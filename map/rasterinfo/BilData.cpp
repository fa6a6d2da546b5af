#include "map/rasterinfo/BilData.h"

#include "map/rasterinfo/Helpers.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <QFile>

#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace ovninfo {

namespace {

const QString kSource = QStringLiteral("modBil");

// A data file opened for positioned reads or writes; closed when it ends.
class RawFile {
public:
    RawFile(const QString& name, bool write)
    {
        const QByteArray local = QFile::encodeName(localName(name));
        fd_ = ::open(local.constData(), (write ? O_RDWR : O_RDONLY) | O_CLOEXEC);
        if (fd_ < 0)
            vb::raise(vb::err::FileNotFound, kSource, name);
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd_);
            vb::raise(vb::err::BadFileNameOrNumber, kSource, name);
        }
        size_ = st.st_size;
    }
    ~RawFile() { ::close(fd_); }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    // Exactly n bytes at offset, or 62 when they are not all there.
    void read(int64_t offset, void* into, int64_t n) const
    {
        requireInside(offset, n);
        auto* p = static_cast<char*>(into);
        while (n > 0) {
            const ssize_t got = ::pread(fd_, p, std::size_t(n), off_t(offset));
            if (got <= 0)
                vb::raise(vb::err::InputPastEndOfFile, kSource);
            p += got;
            offset += got;
            n -= got;
        }
    }
    void write(int64_t offset, const void* from, int64_t n) const
    {
        requireInside(offset, n);
        const auto* p = static_cast<const char*>(from);
        while (n > 0) {
            const ssize_t put = ::pwrite(fd_, p, std::size_t(n), off_t(offset));
            if (put <= 0)
                vb::raise(vb::err::DeviceIOError, kSource);
            p += put;
            offset += put;
            n -= put;
        }
    }

private:
    void requireInside(int64_t offset, int64_t n) const
    {
        if (offset < 0 || n < 0 || offset > size_ || n > size_ - offset)
            vb::raise(vb::err::InputPastEndOfFile, kSource);
    }

    int fd_ = -1;
    int64_t size_ = 0;
};

// a * b + c in 64 bits; 6 on overflow.
int64_t mulAdd(int64_t a, int64_t b, int64_t c = 0)
{
    int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r) || __builtin_add_overflow(r, c, &r))
        vb::raise(vb::err::Overflow, kSource);
    return r;
}

bool bigEndian(const TTopoHeaderExt& h)
{
    return h.ByteOrder.toUpper() == QLatin1String("M");
}

template <class T>
T readValue(const RawFile& file, int64_t position, bool swap)
{
    T v;
    file.read(position, &v, sizeof v);
    if constexpr (sizeof(T) == 2)
        return swap ? SwapInteger(v) : v;
    else if constexpr (sizeof(T) == 4)
        return swap ? SwapSingle(v) : v;
    else if constexpr (sizeof(T) == 8)
        return swap ? SwapDouble(v) : v;
    else
        return v;
}

// One typed cell; 5 for a bit depth that has no type.
vb::Variant readCell(const RawFile& file, const TTopoHeaderExt& h, int64_t position)
{
    const bool swap = bigEndian(h);
    switch (h.nBits) {
    case 8:
        return vb::Variant(readValue<uint8_t>(file, position, false));
    case 16:
        return vb::Variant(readValue<int16_t>(file, position, swap));
    case 32:
        return vb::Variant(readValue<float>(file, position, swap));
    case 64:
        return vb::Variant(readValue<double>(file, position, swap));
    default:
        vb::raise(vb::err::InvalidProcedureCall, kSource, QStringLiteral("Unsupported bit depth"));
    }
}

// Text grids (layouts "ASC" and "GRID") are read through their binary
// copies; read directly as binary they would give nonsense.
bool readable(const TTopoHeaderExt& h)
{
    const QString layout = vb::Trim(h.Layout).toUpper();
    if (layout == QLatin1String("ASC") || layout == QLatin1String("GRID"))
        return false;
    return h.nBits == 8 || h.nBits == 16 || h.nBits == 32 || h.nBits == 64;
}

// First and last index of a list routine: 0 means the list's own bound.
void listRange(const vb::Array<int32_t>& columns, const vb::Array<int32_t>& rows, int32_t& first, int32_t& last)
{
    if (first == 0)
        first = columns.LBound();
    if (last == 0)
        last = rows.UBound();
}

} // namespace

BilLayout bilLayout(const TTopoHeaderExt& h)
{
    const QString layout = vb::Trim(h.Layout).toUpper();
    if (layout == QLatin1String("BIP"))
        return BilLayout::BIP;
    if (layout == QLatin1String("BSQ"))
        return BilLayout::BSQ;
    if (layout == QLatin1String("BMA"))
        return BilLayout::BMA;
    return BilLayout::BIL;
}

int64_t rowStride(const TTopoHeaderExt& h)
{
    return bilLayout(h) == BilLayout::BSQ ? h.BandRowBytes : h.TotalRowBytes;
}

int64_t CellOffset(const TTopoHeaderExt& h, int32_t column, int32_t band, int32_t block)
{
    const int64_t b = h.nBits / 8;
    const int64_t col = int64_t(column) - 1;
    const int64_t bnd = int64_t(band) - 1;
    const int64_t blk = int64_t(block) - 1;
    switch (bilLayout(h)) {
    case BilLayout::BIP:
        return mulAdd(blk, mulAdd(h.TotalRowBytes, h.nRows),
                      mulAdd(bnd, b, mulAdd(col, mulAdd(h.nBands, b), h.SkipBytes)));
    case BilLayout::BSQ: {
        const int64_t s = mulAdd(h.BandRowBytes, h.nRows, h.BandGapBytes);
        return mulAdd(blk, mulAdd(h.nBands, s), mulAdd(bnd, s, mulAdd(col, b, h.SkipBytes)));
    }
    case BilLayout::BMA:
        return mulAdd(blk, mulAdd(h.TotalRowBytes, h.nRows, 4),
                      mulAdd(bnd, h.BandRowBytes, mulAdd(col, b, h.SkipBytes)));
    case BilLayout::BIL:
        break;
    }
    return mulAdd(blk, mulAdd(h.TotalRowBytes, h.nRows), mulAdd(bnd, h.BandRowBytes, mulAdd(col, b, h.SkipBytes)));
}

int64_t cellPosition(const TTopoHeaderExt& h, int32_t column, int32_t row, int32_t band, int32_t block)
{
    return mulAdd(int64_t(row) - 1, rowStride(h), CellOffset(h, column, band, block));
}

bool ReadCellValue(vb::Variant& value, const TTopoHeaderExt& h, int32_t column, int32_t row, int32_t band,
                   int32_t block)
{
    try {
        if (!readable(h))
            vb::raise(vb::err::InvalidProcedureCall, kSource);
        const RawFile file(h.FileName, false);
        value = readCell(file, h, cellPosition(h, column, row, band, block));
        return true;
    } catch (const vb::Error&) {
        value = vb::Variant(h.NoData);
        return false;
    }
}

bool ReadCellSeries(vb::Array<vb::Variant>& values, int32_t& count, const TTopoHeaderExt& h, int32_t column,
                    int32_t row, int32_t band)
{
    if (band < 1 || band > h.nBands)
        return false;
    count = h.nBlocks;
    try {
        if (!readable(h) || h.nBlocks < 1)
            vb::raise(vb::err::InvalidProcedureCall, kSource);
        const RawFile file(h.FileName, false);
        vb::Array<vb::Variant> series(1, h.nBlocks);
        for (int32_t k = 1; k <= h.nBlocks; ++k)
            series[k] = readCell(file, h, cellPosition(h, column, row, band, k));
        values = std::move(series);
        return true;
    } catch (const vb::Error&) {
        values.Erase();
        return false;
    }
}

bool ReadCellValues(vb::Array<double>& values, const TTopoHeaderExt& h, const vb::Array<int32_t>& columns,
                    const vb::Array<int32_t>& rows, const vb::Array<bool>& marks, int32_t band, int32_t block,
                    int32_t first, int32_t last)
{
    try {
        if (!readable(h))
            return false;
        const RawFile file(h.FileName, false);
        listRange(columns, rows, first, last);
        for (int32_t i = first; i <= last; ++i) {
            if (marks[i])
                values[i] = readCell(file, h, cellPosition(h, columns[i], rows[i], band, block)).toDouble();
            else
                values[i] = h.NoData;
        }
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

bool WriteCellValues(const vb::Array<double>& values, const TTopoHeaderExt& h, const vb::Array<int32_t>& columns,
                     const vb::Array<int32_t>& rows, const vb::Array<bool>& marks, int32_t band, int32_t block,
                     int32_t first, int32_t last)
{
    try {
        if (!readable(h))
            return false;
        const RawFile file(h.FileName, true);
        const bool swap = bigEndian(h);
        listRange(columns, rows, first, last);
        for (int32_t i = first; i <= last; ++i) {
            if (!marks[i])
                continue;
            const int64_t position = cellPosition(h, columns[i], rows[i], band, block);
            const double v = values[i];
            switch (h.nBits) {
            case 8: {
                const double r = vb::roundHalfEven(v);
                if (!(r >= 0 && r <= 255))
                    vb::raise(vb::err::Overflow, kSource);
                const auto byte = static_cast<uint8_t>(r);
                file.write(position, &byte, 1);
                break;
            }
            case 16: {
                const int16_t x = swap ? SwapInteger(vb::CInt(v)) : vb::CInt(v);
                file.write(position, &x, 2);
                break;
            }
            case 32: {
                const float f = vb::CSng(vb::Variant(v));
                const float x = swap ? SwapSingle(f) : f;
                file.write(position, &x, 4);
                break;
            }
            default: {
                const double x = swap ? SwapDouble(v) : v;
                file.write(position, &x, 8);
                break;
            }
            }
        }
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

} // namespace ovninfo
