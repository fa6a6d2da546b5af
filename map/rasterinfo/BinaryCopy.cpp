/*
 * Writes rows of doubles as a little-endian, single-band BIL raster with header and statistics
 * files beside it. A copy runs through begin, then writeRow once per row from the top, then
 * finish; begin fixes the bytes per value and the work header that the later steps rely on. Values
 * pass through track into a running range, which finish puts into the statistics. Until finish
 * succeeds the copy counts as incomplete, and the destructor removes its files.
 */
#include "map/rasterinfo/BinaryCopy.h"

#include "map/rasterinfo/AsciiGrid.h"
#include "map/rasterinfo/BilHeader.h"
#include "map/rasterinfo/Helpers.h"
#include "map/rasterinfo/StatisticsFile.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <QFile>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ovninfo {

namespace {
const QString kSourceBinaryCopy = QStringLiteral("BinaryCopy");
} // namespace

void storeValue(double value, int32_t b, char* out)
{
    switch (b) {
    case 1: {
        const double r = vb::roundHalfEven(value);
        // Written as a negated range test so that NaN, which fails both comparisons, is refused as
        // well.
        if (!(r >= 0 && r <= 255))
            vb::raise(vb::err::Overflow, kSourceBinaryCopy);
        *out = char(uint8_t(r));
        break;
    }
    case 2: {
        const int16_t v = vb::CInt(value);
        std::memcpy(out, &v, 2);
        break;
    }
    case 4: {
        const float v = vb::CSng(vb::Variant(value));
        std::memcpy(out, &v, 4);
        break;
    }
    default:
        std::memcpy(out, &value, 8);
        break;
    }
}

// The descriptor is closed first, then an unfinished copy is deleted. The placeholder goes last,
// finished or not, because it keeps the unique base name taken while the other files exist.
BinaryCopy::~BinaryCopy()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!done_)
        removeFiles();
    removeTemporaryFile(placeholder_);
}

bool BinaryCopy::begin(const TTopoHeaderExt& source, int32_t fileType, const QString& folder)
{
    bytes_ = bytesOf(fileType);
    if (bytes_ == 0)
        return false;
    // The empty file the temporary-name service makes keeps the name taken
    // until the copy is done; the copy's own files are made beside it.
    if (!GetTempFile(placeholder_, QStringLiteral("bil"), folder))
        return false;
    QString drive, dir, base, ext;
    SplitPath(placeholder_, drive, dir, base, ext);
    QString sd, sf, sourceBase, se;
    SplitPath(source.FileName, sd, sf, sourceBase, se);
    // The source's base name is appended to the unique one: placeholder abc.bil and source dem.asc
    // give abc_dem.bil, abc_dem.hdr and abc_dem.stx.
    if (!vb::Trim(source.FileName).isEmpty())
        base += QLatin1Char('_') + sourceBase;
    work_ = source;
    work_.FileName = joinPath(drive, dir, base + QStringLiteral(".bil"), placeholder_);
    headerFile_ = joinPath(drive, dir, base + QStringLiteral(".hdr"), placeholder_);
    statisticsFile_ = joinPath(drive, dir, base + QStringLiteral(".stx"), placeholder_);
    work_.Layout = QStringLiteral("BIL");
    work_.ByteOrder = QStringLiteral("I");
    work_.nBits = 8 * bytes_;
    // With one band both row sizes are equal: 100 columns of 4 bytes give 400, and nBits is 32.
    work_.BandRowBytes = work_.TotalRowBytes = int32_t(int64_t(work_.nCols) * bytes_);
    work_.BandGapBytes = 0;
    work_.SkipBytes = 0;
    work_.nBands = 1;
    if (int64_t(work_.nCols) * bytes_ > INT32_MAX)
        return false;
    const QByteArray local = QFile::encodeName(work_.FileName);
    // O_EXCL makes the open fail when the name already exists, so no other file is overwritten.
    fd_ = ::open(local.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0)
        return false;
    // The header and statistics files follow under the base the placeholder
    // holds; the copy's owner removes all three.
    for (const QString* file : {&work_.FileName, &headerFile_, &statisticsFile_})
        keepUntilRemoved(*file);
    row_.resize(std::size_t(work_.nCols) * std::size_t(bytes_));
    return true;
}

void BinaryCopy::writeRow(const double* values, int32_t count, bool trackValues)
{
    row_.resize(std::size_t(count) * std::size_t(bytes_));
    for (int32_t i = 0; i < count; ++i) {
        if (trackValues)
            track(values[i]);
        storeValue(values[i], bytes_, row_.data() + std::size_t(i) * std::size_t(bytes_));
    }
    const char* p = row_.data();
    std::size_t n = row_.size();
    // write may accept fewer bytes than asked, so the loop goes on from where it stopped until the
    // row is out.
    while (n > 0) {
        const ssize_t put = ::write(fd_, p, n);
        if (put <= 0)
            vb::raise(vb::err::DeviceIOError, kSourceBinaryCopy);
        p += put;
        n -= std::size_t(put);
    }
}

void BinaryCopy::closeData()
{
    if (fd_ >= 0 && ::close(fd_) != 0) {
        // Cleared before raising, so that the destructor does not close the same descriptor a
        // second time.
        fd_ = -1;
        vb::raise(vb::err::DeviceIOError, kSourceBinaryCopy);
    }
    fd_ = -1;
}

bool BinaryCopy::finish(double& maximum, double& minimum, bool& found, TTopoHeaderExt& out)
{
    try {
        closeData();
        if (!WriteBilHeader(headerFile_, work_))
            return false;
        // Starts from the work header, so fields the header text does not carry keep their values
        // through the reading back.
        TTopoHeaderExt back = work_;
        if (!ReadBilHeader(headerFile_, back, QStringLiteral("bil")))
            return false;
        back.FileName = work_.FileName;
        TTopoStatistics stats;
        stats.Band = 1;
        // When no value differed from NoData the range is empty, and NoData stands in for both
        // ends. Mean and deviation are not computed here and are NoData as well.
        stats.Minimum = range_.found ? range_.minimum : work_.NoData;
        stats.Maximum = range_.found ? range_.maximum : work_.NoData;
        stats.Mean = stats.StDev = work_.NoData;
        CStatisticsFile().WriteStatisticsFile(statisticsFile_, stats);
        found = range_.found;
        if (found) {
            minimum = range_.minimum;
            maximum = range_.maximum;
        }
        out = back;
        // From here on the destructor leaves the three files in place; an earlier return or error
        // leaves done_ false and they are removed.
        done_ = true;
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

void BinaryCopy::removeFiles()
{
    for (const QString* file : {&work_.FileName, &headerFile_, &statisticsFile_})
        removeTemporaryFile(*file);
}

} // namespace ovninfo
