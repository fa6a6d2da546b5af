// Raster reads beside GDAL in the same run: a 1000 x 1000 window of a
// 10,000 x 10,000 32-bit float BIL (400 MB; the window's rows hold data, the
// rest of the file is sparse) and a full read of a 2,000 x 2,000 ASCII grid.
// Each iteration opens the file, reads and closes it, for both readers, so
// neither keeps a cache between iterations.
#include "map/rasterinfo/AsciiGrid.h"
#include "map/rasterinfo/BilData.h"
#include "map/rasterinfo/BilHeader.h"

#include <benchmark/benchmark.h>
#include <gdal/gdal.h>

#include <QDir>
#include <QFile>

#include <vector>

using namespace ovninfo;

namespace {

constexpr int kBig = 10000;
constexpr int kWindow = 1000;
constexpr int kFirst = 4001; // first column and row of the window (1-based)
constexpr int kAscii = 2000;

QString tempName(const char* name)
{
    return QDir::temp().filePath(QString::fromLatin1(name));
}

const QString& bigBil()
{
    static const QString path = [] {
        const QString bil = tempName("vk_bench_raster.bil");
        QFile hdr(tempName("vk_bench_raster.hdr"));
        hdr.open(QIODevice::WriteOnly);
        hdr.write("BYTEORDER I\r\nLAYOUT BIL\r\nNROWS 10000\r\nNCOLS 10000\r\nNBANDS 1\r\nNBITS 32\r\n"
                  "PIXELTYPE FLOAT\r\nULXMAP 0.5\r\nULYMAP 9999.5\r\nXDIM 1\r\nYDIM 1\r\nNODATA -9999\r\n");
        QFile f(bil);
        f.open(QIODevice::WriteOnly);
        f.resize(qint64(kBig) * kBig * 4);
        std::vector<float> row(kBig);
        for (int r = kFirst; r < kFirst + kWindow; ++r) {
            for (int c = 0; c < kBig; ++c)
                row[std::size_t(c)] = float(r) + float(c) * 0.001f;
            f.seek(qint64(r - 1) * kBig * 4);
            f.write(reinterpret_cast<const char*>(row.data()), qint64(row.size() * 4));
        }
        return bil;
    }();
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

void OursBilWindow(benchmark::State& state)
{
    const QString bil = bigBil();
    const QString hdr = tempName("vk_bench_raster.hdr");
    for (auto _ : state) {
        TTopoHeaderExt h;
        ReadBilHeader(hdr, h, QStringLiteral("bil"));
        h.FileName = bil;
        AreaRequest q;
        q.source = TRectLong{kFirst, kFirst + kWindow - 1, kFirst + kWindow - 1, kFirst};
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
    const QByteArray bil = QFile::encodeName(bigBil());
    GDALAllRegister();
    std::vector<float> buffer(std::size_t(kWindow) * kWindow);
    for (auto _ : state) {
        GDALDatasetH ds = GDALOpen(bil.constData(), GA_ReadOnly);
        if (!ds) {
            state.SkipWithError("GDAL cannot open the file");
            break;
        }
        GDALRasterBandH band = GDALGetRasterBand(ds, 1);
        if (GDALRasterIO(band, GF_Read, kFirst - 1, kFirst - 1, kWindow, kWindow, buffer.data(), kWindow, kWindow,
                         GDT_Float32, 0, 0)
            != CE_None)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(buffer.data());
        GDALClose(ds);
    }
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
    const QByteArray asc = QFile::encodeName(asciiGrid());
    GDALAllRegister();
    std::vector<double> buffer(std::size_t(kAscii) * kAscii);
    for (auto _ : state) {
        GDALDatasetH ds = GDALOpen(asc.constData(), GA_ReadOnly);
        if (!ds) {
            state.SkipWithError("GDAL cannot open the file");
            break;
        }
        GDALRasterBandH band = GDALGetRasterBand(ds, 1);
        if (GDALRasterIO(band, GF_Read, 0, 0, kAscii, kAscii, buffer.data(), kAscii, kAscii, GDT_Float64, 0, 0)
            != CE_None)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(buffer.data());
        GDALClose(ds);
    }
}

} // namespace

BENCHMARK(OursBilWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(GdalBilWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(OursAsciiFull)->Unit(benchmark::kMillisecond);
BENCHMARK(GdalAsciiFull)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
