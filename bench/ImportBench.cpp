// The vector importer beside GDAL and PROJ in the same run:
// - 100,000 polygons (3 million vertices, an ID, a name and a value each)
//   read vector by vector through CImport and through OGR's feature loop,
//   from a shape file with its table, a DXF drawing of closed LWPOLYLINEs
//   (109 MB) and a MIF file with its MID rows;
// - the peak resident size of reading the DXF and MIF files, each side in a
//   process of its own (bench_import_driver, bench_import_driver_ogr, each
//   reporting its own VmHWM), and of converting the DXF file;
// - the shape file converted to MVL4.0;
// - one million points reprojected from WGS84 to RD through CProjection and
//   through proj_trans_generic directly.
// The files are written by the benchmark in the temporary folder
// (bench/ImportBenchFiles.h).
#include "bench/ImportBenchFiles.h"
#include "bench/ImportBenchOgr.h"
#include "map/import/Import.h"
#include "map/import/Reprojection.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <proj.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kPolygons = 100'000;
constexpr int kRing = importbench::kRing;

// The folder of the generated files, which lives as long as the program.
const QString& folder()
{
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

const QString& shapeFile()
{
    static const QString file = importbench::writeShape(folder(), kPolygons);
    return file;
}

const QString& dxfFile()
{
    static const QString file = importbench::writeDxf(folder(), kPolygons);
    return file;
}

const QString& mifFile()
{
    static const QString file = importbench::writeMif(folder(), kPolygons);
    return file;
}

int64_t ogrAll(const QString& file)
{
    GDALAllRegister();
    long long ids = 0;
    const int64_t vertices = importbench::ogrReadAll(QFile::encodeName(file).constData(), ids);
    benchmark::DoNotOptimize(ids);
    return vertices;
}

void readEach(benchmark::State& state, const QString& file, int64_t minimum, auto&& read)
{
    for (auto _ : state) {
        const int64_t vertices = read(file);
        if (vertices < minimum) state.SkipWithError("too few vertices read");
        benchmark::DoNotOptimize(vertices);
    }
    state.SetItemsProcessed(state.iterations() * kPolygons);
}

// The closed polylines of the DXF file have 29 vertices; CImport closes
// them, OGR may not.
constexpr int64_t kDxfVertices = int64_t(kPolygons) * (kRing - 1);
constexpr int64_t kAllVertices = int64_t(kPolygons) * kRing;

void BM_ImportReadDxf(benchmark::State& state)
{
    readEach(state, dxfFile(), kAllVertices, [](const QString& f) { return importbench::importAll(f, 0); });
}

void BM_OgrReadDxf(benchmark::State& state)
{
    readEach(state, dxfFile(), kDxfVertices, ogrAll);
}

void BM_ImportReadMif(benchmark::State& state)
{
    readEach(state, mifFile(), kAllVertices, [](const QString& f) { return importbench::importAll(f, 1); });
}

void BM_OgrReadMif(benchmark::State& state)
{
    readEach(state, mifFile(), kAllVertices, ogrAll);
}

// Runs a driver program; the peak resident size it reports in kilobytes,
// -1 when it failed.
long peakKilobytes(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(out[0]);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    long long vertices = 0;
    long kb = -1;
    if (std::sscanf(text.c_str(), "%lld %ld", &vertices, &kb) != 2) return -1;
    return kb;
}

// The peak of a driver over the iterations, as "peak_MB"; the time is the
// driver's whole run (start, loading its libraries, reading).
void peakEach(benchmark::State& state, const std::vector<std::string>& args)
{
    long peak = 0;
    for (auto _ : state) {
        const long kb = peakKilobytes(args);
        if (kb < 0) {
            state.SkipWithError("the driver failed");
            return;
        }
        peak = std::max(peak, kb);
    }
    state.counters["peak_MB"] = double(peak) / 1024.0;
}

std::string local(const QString& s) { return QFile::encodeName(s).toStdString(); }

void BM_ImportPeakReadDxf(benchmark::State& state) { peakEach(state, {VK_IMPORT_DRIVER, "read", local(dxfFile())}); }
void BM_OgrPeakReadDxf(benchmark::State& state) { peakEach(state, {VK_IMPORT_DRIVER_OGR, "read", local(dxfFile())}); }
void BM_ImportPeakReadMif(benchmark::State& state) { peakEach(state, {VK_IMPORT_DRIVER, "read", local(mifFile()), "1"}); }
void BM_OgrPeakReadMif(benchmark::State& state) { peakEach(state, {VK_IMPORT_DRIVER_OGR, "read", local(mifFile())}); }
void BM_ImportPeakConvertDxf(benchmark::State& state)
{
    peakEach(state, {VK_IMPORT_DRIVER, "convert", local(dxfFile()), local(folder() + QStringLiteral("/dxf.mpl"))});
}

void BM_ImportReadShapes(benchmark::State& state)
{
    readEach(state, shapeFile(), kAllVertices, [](const QString& f) { return importbench::importAll(f, 1); });
}

void BM_OgrReadShapes(benchmark::State& state)
{
    readEach(state, shapeFile(), kAllVertices, ogrAll);
}

void BM_ImportConvertToMvl4(benchmark::State& state)
{
    const QString file = shapeFile();
    const QString out = QFileInfo(file).absolutePath() + QStringLiteral("/converted.mpl");
    for (auto _ : state) {
        CImport importer;
        importer.FileOpen(file);
        importer.setIDAttribute(1);
        if (!importer.FileConvert(out)) state.SkipWithError("no output");
    }
    state.SetItemsProcessed(state.iterations() * kPolygons);
}

// One million points over the Netherlands (as the projection library's
// benchmark has them), longitude in X.
constexpr std::size_t kPoints = 1'000'000;
const char* const kWgs84 = "+proj=longlat +datum=WGS84";
const char* const kRd = "+proj=sterea +lat_0=52.1561605555556 +lon_0=5.38763888888889 +k=0.9999079 +x_0=155000 "
                        "+y_0=463000 +ellps=bessel +towgs84=593,26,478 +units=m";

const std::vector<TPointDouble>& lonLat()
{
    static const std::vector<TPointDouble> pts = [] {
        std::vector<TPointDouble> v(kPoints);
        for (std::size_t i = 0; i < kPoints; ++i)
            v[i] = {3.3 + 3.9 * double(i % 1000) / 999.0, 50.7 + 2.9 * double(i / 1000) / 999.0};
        return v;
    }();
    return pts;
}

void BM_CProjectionWgs84ToRd(benchmark::State& state)
{
    CProjection p;
    p.setInputProjection(QString::fromLatin1(kWgs84));
    p.setOutputProjection(QString::fromLatin1(kRd));
    // The transformation and the saving buffer are made at the first
    // Reproject and kept, as the direct case makes its transformation
    // before its loop.
    std::vector<TPointDouble> pts = lonLat();
    p.Reproject(int32_t(pts.size()), pts.data());
    for (auto _ : state) {
        pts = lonLat();
        if (!p.Reproject(int32_t(pts.size()), pts.data())) state.SkipWithError("reprojection failed");
        benchmark::DoNotOptimize(pts.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kPoints));
}

void BM_ProjTransGenericWgs84ToRd(benchmark::State& state)
{
    PJ_CONTEXT* ctx = proj_context_create();
    PJ* raw = proj_create_crs_to_crs(ctx, (std::string(kWgs84) + " +type=crs").c_str(),
                                     (std::string(kRd) + " +type=crs").c_str(), nullptr);
    PJ* pj = raw ? proj_normalize_for_visualization(ctx, raw) : nullptr;
    std::vector<TPointDouble> pts;
    for (auto _ : state) {
        pts = lonLat();
        proj_trans_generic(pj, PJ_FWD, &pts[0].X, sizeof(TPointDouble), kPoints, &pts[0].Y, sizeof(TPointDouble), kPoints,
                           nullptr, 0, 0, nullptr, 0, 0);
        benchmark::DoNotOptimize(pts.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kPoints));
    proj_destroy(pj);
    proj_destroy(raw);
    proj_context_destroy(ctx);
}

} // namespace

BENCHMARK(BM_ImportReadShapes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OgrReadShapes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportReadDxf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OgrReadDxf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportReadMif)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OgrReadMif)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPeakReadDxf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_OgrPeakReadDxf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ImportPeakReadMif)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_OgrPeakReadMif)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ImportPeakConvertDxf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ImportConvertToMvl4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CProjectionWgs84ToRd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjTransGenericWgs84ToRd)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
