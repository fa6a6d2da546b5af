#include "map/rasterinfo/BilData.h"

#include "map/rasterinfo/Compare.h"
#include "map/rasterinfo/Helpers.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace ovninfo {

namespace {

const QString kSource = QStringLiteral("modBil");
// Bytes from one column an area read uses to the next beyond which the
// columns are read one by one instead of in one read of the row's span
// (a read from the page cache costs about what copying 8 KiB does).
constexpr int64_t kMostSpanGap = 8192;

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

    int64_t size() const { return size_; }
    // Whether the file holds the n bytes at offset.
    bool holds(int64_t offset, int64_t n) const { return offset >= 0 && n >= 0 && offset <= size_ && n <= size_ - offset; }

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
    // Asks the system to read the bytes ahead (a hint; nothing is read here).
    void willNeed(int64_t offset, int64_t n) const { ::posix_fadvise(fd_, off_t(offset), off_t(n), POSIX_FADV_WILLNEED); }
    // Up to n bytes at offset, fewer where the file ends; the count read.
    int64_t readSome(int64_t offset, void* into, int64_t n) const
    {
        if (offset < 0 || n < 0)
            vb::raise(vb::err::InputPastEndOfFile, kSource);
        if (offset >= size_)
            return 0;
        n = std::min(n, size_ - offset);
        auto* p = static_cast<char*>(into);
        int64_t done = 0;
        while (done < n) {
            const ssize_t got = ::pread(fd_, p + done, std::size_t(n - done), off_t(offset + done));
            if (got <= 0)
                break;
            done += got;
        }
        return done;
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
        if (!holds(offset, n))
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

// NoData in the cell type of a comparison; 6 when the type cannot hold it.
template <class T>
T noDataFor(double noData)
{
    if constexpr (std::is_same_v<T, uint8_t>)
        return vb::CByte(vb::Variant(noData));
    else if constexpr (std::is_same_v<T, int16_t>)
        return vb::CInt(noData);
    else
        return static_cast<T>(noData);
}

// The difference of the cells at p (read) and q (compared), typed as the
// comparison kernels give it.
vb::Variant readComparedCell(const RawFile& file, const TTopoHeaderExt& h, int64_t p, int64_t q, int32_t option)
{
    const bool swap = bigEndian(h);
    switch (h.nBits) {
    case 8:
        return vb::Variant(CompareByteValue(readValue<uint8_t>(file, p, false), readValue<uint8_t>(file, q, false),
                                            noDataFor<uint8_t>(h.NoData), option));
    case 16:
        return vb::Variant(CompareIntegerValue(readValue<int16_t>(file, p, swap), readValue<int16_t>(file, q, swap),
                                               noDataFor<int16_t>(h.NoData), option));
    case 32:
        return vb::Variant(CompareSingleValue(readValue<float>(file, p, swap), readValue<float>(file, q, swap),
                                              noDataFor<float>(h.NoData), option));
    case 64:
        return vb::Variant(CompareDoubleValue(readValue<double>(file, p, swap), readValue<double>(file, q, swap),
                                              h.NoData, option));
    default:
        vb::raise(vb::err::InvalidProcedureCall, kSource, QStringLiteral("Unsupported bit depth"));
    }
}

// Whether the file holds the cell at position (the cell's bytes by the
// header's bit depth; a depth without a type is left to the reader).
bool cellInFile(const RawFile& file, const TTopoHeaderExt& h, int64_t position)
{
    return file.holds(position, std::max<int64_t>(h.nBits / 8, 1));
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

template <class T>
T swapped(T v)
{
    if constexpr (sizeof(T) == 2)
        return SwapInteger(v);
    else if constexpr (sizeof(T) == 4)
        return SwapSingle(v);
    else if constexpr (sizeof(T) == 8)
        return SwapDouble(v);
    else
        return v;
}

// NoData in the cell type; 0 where the type cannot hold it.
template <class T>
T noDataAs(double noData)
{
    if constexpr (std::is_integral_v<T>) {
        if (!(noData >= std::numeric_limits<T>::min() && noData <= std::numeric_limits<T>::max()))
            return T(0);
        return static_cast<T>(vb::roundHalfEven(noData));
    } else {
        return static_cast<T>(noData);
    }
}

// Reads the rows of a window one after the other: count rows of `bytes`
// bytes each, `step` bytes apart. A file not yet in memory is read fastest
// in long sequential reads (the system reads ahead), while many small reads
// far apart each wait for the disk. So where the gaps between the rows are
// small, the system is asked to read whole spans of rows (about 1 MiB)
// ahead at once, and the rows are then read from memory; only the cells of
// the window are copied, so a file already in memory costs no more. Rows
// far apart are read one by one.
class RowReader {
public:
    RowReader(const RawFile& file, int64_t step, int64_t bytes, int64_t count)
        : file_(file), step_(step), bytes_(bytes), left_(count)
    {
        if (step_ > bytes_ && step_ - bytes_ <= kMostGap && step_ <= kSpanBytes)
            rowsPerSpan_ = std::max<int64_t>(1, kSpanBytes / step_);
    }
    // Up to `bytes` bytes of the next row, at offset; the count read (fewer
    // where the file ends).
    int64_t next(int64_t offset, void* into)
    {
        --left_;
        if (rowsPerSpan_ > 1 && (offset < spanStart_ || offset - spanStart_ + bytes_ > spanLength_)) {
            // A new span from this row: as many rows as fit, or as are left.
            const int64_t rows = std::min(rowsPerSpan_, left_ + 1);
            spanLength_ = (rows - 1) * step_ + bytes_;
            spanStart_ = offset;
            file_.willNeed(offset, spanLength_);
        }
        return file_.readSome(offset, into, bytes_);
    }

private:
    static constexpr int64_t kMostGap = 64 * 1024;     // bytes between rows still read along
    static constexpr int64_t kSpanBytes = 1024 * 1024; // bytes asked for at once at most
    const RawFile& file_;
    int64_t step_, bytes_, left_;
    int64_t rowsPerSpan_ = 1;
    int64_t spanStart_ = 0, spanLength_ = 0;
};

template <class T>
bool readAreaTyped(AreaArray<T>& out, const RawFile& file, const TTopoHeaderExt& h, const AreaRequest& q,
                   bool wantMinMax, bool& found, double& minimum, double& maximum)
{
    constexpr int64_t b = sizeof(T);
    const bool bip = bilLayout(h) == BilLayout::BIP;
    const TRectLong& s = q.source;
    const TRectLong& t = q.target;
    if (s.xMax < s.xMin || s.yMin < s.yMax || t.xMax < t.xMin || t.yMin < t.yMax)
        return false;
    const int32_t padding = q.align ? rowPadding(int64_t(t.xMax) - t.xMin + 1, b) : 0;
    AreaArray<T> area;
    area.firstCol = t.xMin;
    area.lastCol = t.xMax + padding;
    area.firstRow = t.yMax;
    area.lastRow = t.yMin;
    area.cells.assign(std::size_t(area.width()) * std::size_t(int64_t(t.yMin) - t.yMax + 1), T(0));

    const int64_t perCol = bip ? h.nBands : 1;
    const int64_t base = bip ? CellOffset(h, s.xMin, 1, q.block) : CellOffset(h, s.xMin, q.band, q.block);
    const int64_t stride = rowStride(h);
    const bool swap = bigEndian(h) && b > 1;
    const T missing = noDataAs<T>(h.NoData);
    const int32_t rowStep = q.destinationRows >= 1 ? std::max(q.rowStep, 1) : 1;
    const int32_t colStep = q.destinationCols >= 1 ? std::max(q.colStep, 1) : 1;
    const int64_t bandIndex = bip ? q.band - 1 : 0;

    // Only the columns that reach the target are read: every colStep-th
    // from the window's first, of those whose target column lies in the
    // target range. A header may declare a billion columns over a file of a
    // few bytes; what is read and held follows the target, not the header.
    const int64_t firstTarget = q.destinationCols >= 1 ? 1 : s.xMin;
    const int64_t kFirst = std::max<int64_t>(0, int64_t(t.xMin) - firstTarget);
    const int64_t kLast = std::min<int64_t>(int64_t(t.xMax) - firstTarget, (int64_t(s.xMax) - s.xMin) / colStep);
    const int64_t used = kLast - kFirst + 1; // columns read per row (none when below 1)
    const int64_t gap = mulAdd(mulAdd(colStep, perCol), b); // bytes from one column read to the next
    // Columns far apart are read one value at a time; near ones in one read
    // of the span from the first to the last.
    const bool sparse = used > 1 && gap > kMostSpanGap;
    const int64_t spanValues = used < 1 ? 0 : sparse ? 1 : mulAdd(mulAdd(kLast - kFirst, colStep), perCol, perCol);
    const int64_t bytes = mulAdd(spanValues, b);
    std::vector<T> buffer(std::size_t(sparse ? 1 : spanValues));
    // The byte offset of the first column read, within a row.
    const int64_t firstColumn = mulAdd(kFirst, gap, base);

    // The rows to read and where they go.
    std::vector<std::pair<int64_t, int32_t>> rows;
    int32_t destination = q.destinationRows >= 1 ? 1 : s.yMax;
    for (int64_t r = s.yMax; r <= s.yMin && destination <= t.yMin; r += rowStep, ++destination)
        if (destination >= t.yMax)
            rows.emplace_back(r, destination);
    RowReader reader(file, rows.size() > 1 ? mulAdd(rowStep, stride) : 0, bytes, int64_t(rows.size()));
    const auto put = [&](T* row, int64_t i, T v) {
        row[firstTarget + kFirst + i - area.firstCol] = v;
    };
    for (const auto& [r, targetRow] : rows) {
        if (used < 1)
            break;
        T* row = &area.at(area.firstCol, targetRow);
        const int64_t offset = mulAdd(r - 1, stride, firstColumn);
        // A row that starts beyond the end of a truncated file is not read:
        // its cells are NoData, as are the cells a short read lacks.
        int64_t i = 0;
        if (offset >= 0 && offset < file.size()) {
            if (sparse) {
                for (; i < used; ++i) {
                    const int64_t at = mulAdd(i, gap, offset + bandIndex * b);
                    T v;
                    if (file.readSome(at, &v, b) < b)
                        break;
                    put(row, i, swap ? swapped(v) : v);
                }
            } else {
                const int64_t got = reader.next(offset, buffer.data()) / b;
                for (; i < used; ++i) {
                    const int64_t at = i * colStep * perCol + bandIndex;
                    if (at >= got)
                        break;
                    const T v = buffer[std::size_t(at)];
                    put(row, i, swap ? swapped(v) : v);
                }
            }
        } else if (offset < 0) {
            vb::raise(vb::err::InputPastEndOfFile, kSource);
        }
        for (; i < used; ++i)
            put(row, i, missing);
    }

    if (wantMinMax && !found) {
        const T noData = noDataAs<T>(h.NoData);
        const bool noDataFits = !std::is_integral_v<T> || double(noData) == h.NoData;
        T lo{}, hi{};
        for (int32_t r = area.firstRow; r <= area.lastRow; ++r)
            for (int32_t c = t.xMin; c <= t.xMax; ++c) { // the padding does not count
                const T v = area.at(c, r);
                if (noDataFits && v == noData)
                    continue;
                if (!found) {
                    lo = hi = v;
                    found = true;
                } else if (v < lo) {
                    lo = v;
                } else if (v > hi) {
                    hi = v;
                }
            }
        if (found) {
            minimum = double(lo);
            maximum = double(hi);
        }
    }
    out = std::move(area);
    return true;
}

} // namespace

bool ReadArea(AreaData& area, const TTopoHeaderExt& h, const AreaRequest& request, bool wantMinMax, bool& found,
              double& minimum, double& maximum, const CCompare* compare)
{
    if (!readable(h))
        return false;
    std::optional<RawFile> file;
    try {
        file.emplace(h.FileName, false);
    } catch (const vb::Error&) {
        return false;
    }
    int32_t cBand = 0, cBlock = 0;
    const bool compared = CompareActive(h, compare, request.band, request.block, cBand, cBlock);
    AreaRequest other = request;
    other.band = cBand;
    other.block = cBlock;
    const int32_t option = compared ? compare->CompareOption() : 0;
    const TRectLong& range = request.target;
    const auto read = [&](auto cellType) {
        using T = decltype(cellType);
        AreaArray<T> a;
        if (!readAreaTyped(a, *file, h, request, wantMinMax, found, minimum, maximum))
            return false;
        if (!compared) {
            area = std::move(a);
            return true;
        }
        AreaArray<T> b;
        if (!readAreaTyped(b, *file, h, other, wantMinMax, found, minimum, maximum))
            return false;
        const T noData = noDataFor<T>(h.NoData);
        if constexpr (std::is_same_v<T, uint8_t>)
            area = CompareByteArea(a, b, range, request.align, noData, option);
        else if constexpr (std::is_same_v<T, int16_t>)
            area = CompareIntegerArea(a, b, range, request.align, noData, option);
        else if constexpr (std::is_same_v<T, float>) {
            CompareSingleArea(a, b, range, noData, option);
            area = std::move(a);
        } else {
            CompareDoubleArea(a, b, range, noData, option);
            area = std::move(a);
        }
        return true;
    };
    switch (h.nBits) {
    case 8:
        return read(uint8_t{});
    case 16:
        return read(int16_t{});
    case 32:
        return read(float{});
    default:
        return read(double{});
    }
}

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

bool BilDataEndsEarly(const TTopoHeaderExt& h)
{
    try {
        if (!readable(h) || h.nCols < 1 || h.nRows < 1 || h.nBands < 1 || h.nBlocks < 1)
            return false;
        const RawFile file(h.FileName, false);
        return !cellInFile(file, h, cellPosition(h, h.nCols, h.nRows, h.nBands, h.nBlocks));
    } catch (const vb::Error&) {
        return false;
    }
}

bool ReadCellValue(vb::Variant& value, const TTopoHeaderExt& h, int32_t column, int32_t row, int32_t band,
                   int32_t block, const CCompare* compare, bool* pastEnd)
{
    try {
        if (!readable(h))
            vb::raise(vb::err::InvalidProcedureCall, kSource);
        int32_t cBand = 0, cBlock = 0;
        const bool compared = CompareActive(h, compare, band, block, cBand, cBlock);
        const RawFile file(h.FileName, false);
        const int64_t p = cellPosition(h, column, row, band, block);
        const int64_t q = compared ? cellPosition(h, column, row, cBand, cBlock) : p;
        // A cell past the end of a cut-off file has no value; finding that
        // out costs no error (an export asks for every cell).
        if (!cellInFile(file, h, p) || !cellInFile(file, h, q)) {
            value = vb::Variant(h.NoData);
            if (pastEnd && p >= 0 && q >= 0)
                *pastEnd = true;
            return false;
        }
        value = compared ? readComparedCell(file, h, p, q, compare->CompareOption()) : readCell(file, h, p);
        return true;
    } catch (const vb::Error&) {
        value = vb::Variant(h.NoData);
        return false;
    }
}

bool ReadCellSeries(vb::Array<vb::Variant>& values, int32_t& count, const TTopoHeaderExt& h, int32_t column,
                    int32_t row, int32_t band, const CCompare* compare)
{
    if (band < 1 || band > h.nBands)
        return false;
    int32_t cBand = 0, cBlock = 0;
    const bool compared = CompareActive(h, compare, band, 1, cBand, cBlock);
    count = h.nBlocks;
    try {
        if (!readable(h) || h.nBlocks < 1)
            vb::raise(vb::err::InvalidProcedureCall, kSource);
        const RawFile file(h.FileName, false);
        vb::Array<vb::Variant> series(1, h.nBlocks);
        for (int32_t k = 1; k <= h.nBlocks; ++k) {
            const int64_t p = cellPosition(h, column, row, band, k);
            const int64_t q = compared ? cellPosition(h, column, row, cBand, k) : p;
            if (!cellInFile(file, h, p) || !cellInFile(file, h, q)) { // the file ends: so does the series
                values.Erase();
                return false;
            }
            series[k] = compared ? readComparedCell(file, h, p, q, compare->CompareOption()) : readCell(file, h, p);
        }
        values = std::move(series);
        return true;
    } catch (const vb::Error&) {
        values.Erase();
        return false;
    }
}

bool ReadCellValues(vb::Array<double>& values, const TTopoHeaderExt& h, const vb::Array<int32_t>& columns,
                    const vb::Array<int32_t>& rows, const vb::Array<bool>& marks, int32_t band, int32_t block,
                    int32_t first, int32_t last, const CCompare* compare, bool* pastEnd)
{
    try {
        if (!readable(h))
            return false;
        int32_t cBand = 0, cBlock = 0;
        const bool compared = CompareActive(h, compare, band, block, cBand, cBlock);
        const RawFile file(h.FileName, false);
        listRange(columns, rows, first, last);
        for (int32_t i = first; i <= last; ++i) {
            if (!marks[i]) {
                values[i] = h.NoData;
                continue;
            }
            const int64_t p = cellPosition(h, columns[i], rows[i], band, block);
            const int64_t q = compared ? cellPosition(h, columns[i], rows[i], cBand, cBlock) : p;
            // The first cell past the end of the file ends the read.
            if (!cellInFile(file, h, p) || !cellInFile(file, h, q)) {
                if (pastEnd && p >= 0 && q >= 0)
                    *pastEnd = true;
                return false;
            }
            values[i] = (compared ? readComparedCell(file, h, p, q, compare->CompareOption()) : readCell(file, h, p))
                            .toDouble();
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
