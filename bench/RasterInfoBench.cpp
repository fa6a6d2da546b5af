// Raster reads and a conversion beside GDAL in the same run:
// - windows of 1000 x 1000 and 500 x 500 cells of a 10,000 x 10,000 32-bit
//   float BIL (400 MB; the rows of the larger window hold data, the rest of
//   the file is sparse), with the file in the page cache and without it
//   ("uncached": the file's pages are dropped with posix_fadvise before each
//   read, outside the timing);
// - a full read of a 2,000 x 2,000 ASCII grid;
// - the block mean of a 4,000 x 4,000 float BIL (64 MB) over blocks of 4 x 4
//   cells into a 1,000 x 1,000 float BIL with its header: ConvertGridFile
//   beside gdalwarp -r average (GDALWarp) writing the same raw band (ENVI).
// Each iteration opens the file, reads and closes it, for both sides, so
// neither keeps a cache between iterations.
#include "BigFloatBil.h"
#include "GdalEachIteration.h"

#include "map/rasterinfo/AsciiGrid.h"
#include "map/rasterinfo/BilData.h"
#include "map/rasterinfo/BilHeader.h"
#include "map/rasterinfo/Convert.h"

#include <benchmark/benchmark.h>
#include <gdal/gdal.h>
#include <gdal/gdal_utils.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

using namespace ovninfo;

namespace {

constexpr int kBig = 10000;
constexpr int kWindow = 1000; // the rows of the largest window hold data
constexpr int kFirst = 4001;  // first column and row of the windows (1-based)
constexpr int kAscii = 2000;
constexpr int kConvert = 4000;

// Drops the file's pages from the page cache (they must be written out).
void dropFromCache(const QString& file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    if (fd < 0) return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// Before each timed read of an uncached case.
void prepare(benchmark::State& state, const QString& file)
{
    if (state.range(1) == 0) return;
    state.PauseTiming();
    dropFromCache(file);
    state.ResumeTiming();
}

QString tempName(const char* name)
{
    return QDir::temp().filePath(QString::fromLatin1(name));
}

// The header of a square float BIL of n x n cells of 1 on the world
// 0..n, NoData -9999.
void writeFloatHeader(const char* name, int n)
{
    QFile hdr(tempName(name));
    hdr.open(QIODevice::WriteOnly);
    hdr.write("BYTEORDER I\r\nLAYOUT BIL\r\nNROWS " + QByteArray::number(n) + "\r\nNCOLS " + QByteArray::number(n) +
              "\r\nNBANDS 1\r\nNBITS 32\r\nPIXELTYPE FLOAT\r\nULXMAP 0.5\r\nULYMAP " + QByteArray::number(n - 0.5) +
              "\r\nXDIM 1\r\nYDIM 1\r\nNODATA -9999\r\n");
}

const QString& bigBil()
{
    static const QString path = writeBigFloatBil("vk_bench_raster", kFirst, kFirst + kWindow - 1);
    return path;
}

const QString& asciiGrid()
{
    static const QString path = [] {
        const QString p = tempName("vk_bench_raster.asc");
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write("ncols 2000\r\nnrows 2000\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\nnodata_value -9999\r\n");
        QByteArray line;
        for (int r = 0; r < kAscii; ++r) {
            line.clear();
            for (int c = 0; c < kAscii; ++c) {
                line += ' ';
                line += QByteArray::number(double(r) * 0.5 + double(c) * 0.25 - 300, 'g', 8);
            }
            line += "\r\n";
            f.write(line);
        }
        return p;
    }();
    return path;
}

// range(0): the window's size in cells; range(1): 1 for the uncached case.
void OursBilWindow(benchmark::State& state)
{
    const QString bil = bigBil();
    const QString hdr = tempName("vk_bench_raster.hdr");
    const int window = int(state.range(0));
    for (auto _ : state) {
        prepare(state, bil);
        TTopoHeaderExt h;
        ReadBilHeader(hdr, h, QStringLiteral("bil"));
        h.FileName = bil;
        AreaRequest q;
        q.source = TRectLong{kFirst, kFirst + window - 1, kFirst + window - 1, kFirst};
        q.target = q.source;
        AreaData area;
        bool found = false;
        double lo = 0, hi = 0;
        if (!ReadArea(area, h, q, true, found, lo, hi))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(area);
    }
}

void GdalBilWindow(benchmark::State& state)
{
    const int window = int(state.range(0));
    std::vector<float> buffer(std::size_t(window) * window);
    gdalEachIteration(
        state, bigBil(),
        [&](GDALRasterBandH band) {
            const CPLErr e = GDALRasterIO(band, GF_Read, kFirst - 1, kFirst - 1, window, window, buffer.data(), window,
                                          window, GDT_Float32, 0, 0);
            benchmark::DoNotOptimize(buffer.data());
            return e;
        },
        [&] { prepare(state, bigBil()); });
}

void OursAsciiFull(benchmark::State& state)
{
    const QString asc = asciiGrid();
    for (auto _ : state) {
        TTopoHeaderExt h;
        ReadAsciiHeader(asc, h);
        GridValues values;
        double hi = 0, lo = 0;
        if (!ReadAsciiGridData(h, values, hi, lo))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(values.cells.data());
    }
}

void GdalAsciiFull(benchmark::State& state)
{
    std::vector<double> buffer(std::size_t(kAscii) * kAscii);
    gdalEachIteration(state, asciiGrid(), [&](GDALRasterBandH band) {
        const CPLErr e =
            GDALRasterIO(band, GF_Read, 0, 0, kAscii, kAscii, buffer.data(), kAscii, kAscii, GDT_Float64, 0, 0);
        benchmark::DoNotOptimize(buffer.data());
        return e;
    });
}

// A 4,000 x 4,000 float BIL with a NoData cell in every 97, and its header.
const QString& convertSource()
{
    static const QString path = [] {
        const QString bil = tempName("vk_bench_convert.bil");
        writeFloatHeader("vk_bench_convert.hdr", kConvert);
        QFile f(bil);
        f.open(QIODevice::WriteOnly);
        std::vector<float> row(kConvert);
        for (int r = 0; r < kConvert; ++r) {
            for (int c = 0; c < kConvert; ++c)
                row[std::size_t(c)] = (r * kConvert + c) % 97 == 0 ? -9999.0f : float(r) * 0.01f + float(c) * 0.002f;
            f.write(reinterpret_cast<const char*>(row.data()), qint64(row.size() * 4));
        }
        return bil;
    }();
    return path;
}

void OursBlockMean(benchmark::State& state)
{
    const QString source = convertSource();
    const QString out = tempName("vk_bench_convert_ours.bil");
    for (auto _ : state) {
        if (!ConvertGridFile(source, out, 32, TRectLong{0, 0, 0, 0}, 4, 1, true))
            state.SkipWithError("conversion failed");
    }
}

void GdalBlockMean(benchmark::State& state)
{
    const QByteArray source = QFile::encodeName(convertSource());
    const QString out = tempName("vk_bench_convert_gdal.img");
    const QByteArray outName = QFile::encodeName(out);
    GDALAllRegister();
    // ENVI: the same raw band with a text header (GDAL 3.6's warper writes
    // nothing into a new EHdr file).
    const char* arguments[] = {"-r", "average", "-ts", "1000", "1000", "-of", "ENVI", "-ot", "Float32", nullptr};
    for (auto _ : state) {
        QFile::remove(out);
        GDALWarpAppOptions* options = GDALWarpAppOptionsNew(const_cast<char**>(arguments), nullptr);
        GDALDatasetH src = GDALOpen(source.constData(), GA_ReadOnly);
        int usageError = 0;
        GDALDatasetH result = src ? GDALWarp(outName.constData(), nullptr, 1, &src, options, &usageError) : nullptr;
        GDALWarpAppOptionsFree(options);
        if (!result) {
            state.SkipWithError(src ? "gdalwarp failed" : "GDAL cannot open the file");
            GDALClose(src);
            break;
        }
        GDALClose(result);
        GDALClose(src);
    }
}

} // namespace

// Ours and GDAL's case by case, so that each pair sees the same load.
BENCHMARK(OursBilWindow)->Args({1000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(GdalBilWindow)->Args({1000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(OursBilWindow)->Args({500, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(GdalBilWindow)->Args({500, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(OursBilWindow)->Args({1000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(GdalBilWindow)->Args({1000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(OursBilWindow)->Args({500, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(GdalBilWindow)->Args({500, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(OursBlockMean)->Unit(benchmark::kMillisecond);
BENCHMARK(GdalBlockMean)->Unit(benchmark::kMillisecond);
BENCHMARK(OursAsciiFull)->Unit(benchmark::kMillisecond);
BENCHMARK(GdalAsciiFull)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
