// One million points from WGS84 degrees to the RD grid: the projection
// library (CMapProjection) beside PROJ's proj_trans_generic on the same
// points in the same run.
//
// The same source builds two programs: bench_projection, linked to the
// projection library and PROJ only, and bench_projection_program, linked to
// every library of the program as well (the state of the memory allocator
// differs between such processes). bench_projection runs its own cases and
// then bench_projection_program, each in a fresh process, with the same
// arguments; then bench_projection_program once more with glibc's mmap and
// trim thresholds fixed at their defaults (GLIBC_TUNABLES), as in a process
// where they never rose: there a conversion that allocates and frees large
// temporaries page-faults them in again on every call. "faults" counts the
// page faults per conversion.
#include "map/projection/MapProjection.h"

#include <benchmark/benchmark.h>
#include <proj.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPoints = 1'000'000;

long minorFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// Page faults per iteration of the timed loop.
void countFaults(benchmark::State& state, long before)
{
    if (state.iterations() > 0)
        state.counters["faults"] = double(minorFaults() - before) / double(state.iterations());
}

// Points spread over the Netherlands, longitude in X.
const std::vector<TPointDouble>& points()
{
    static const std::vector<TPointDouble> pts = [] {
        std::vector<TPointDouble> v(kPoints);
        for (std::size_t i = 0; i < kPoints; ++i) {
            const double u = static_cast<double>(i % 1000) / 999.0, w = static_cast<double>(i / 1000) / 999.0;
            v[i] = {3.3 + 3.9 * u, 50.7 + 2.9 * w};
        }
        return v;
    }();
    return pts;
}

std::shared_ptr<ovnproj::CMapProjection> wgs84ToRd()
{
    using namespace ovnproj;
    auto mp = std::make_shared<CMapProjection>();
    mp->Original()->setReferenceSpheroid(mplWGS84);
    mp->Original()->setUnitType(mplDigitalDegree);
    mp->Display()->setProjectionType(mplProjectedCoord);
    mp->Display()->setProjectionMethod(mplRDNAP);
    mp->Display()->setReferenceSpheroid(mplBessel1841);
    mp->Display()->setUnitType(mplMeter);
    return mp;
}

void BM_OwnLibrary(benchmark::State& state)
{
    const auto mp = wgs84ToRd();
    std::vector<int32_t> sections{0}, sectionsOut;
    std::vector<TPointDouble> out;
    const std::vector<TPointDouble>& in = points(); // made outside the timing
    mp->ConvertPoints(sections, sectionsOut, in, out); // the output array exists before the timing
    const long faults = minorFaults();
    for (auto _ : state) {
        mp->ConvertPoints(sections, sectionsOut, in, out);
        benchmark::DoNotOptimize(out.data());
    }
    countFaults(state, faults);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPoints));
}

// The same datum model as the library (translations only) in a PROJ string,
// or PROJ's own choice for EPSG:4326 to EPSG:28992.
void runProj(benchmark::State& state, const char* source, const char* target)
{
    PJ_CONTEXT* ctx = proj_context_create();
    PJ* raw = proj_create_crs_to_crs(ctx, source, target, nullptr);
    PJ* pj = raw ? proj_normalize_for_visualization(ctx, raw) : nullptr;
    if (!pj) {
        state.SkipWithError("PROJ could not create the transformation");
        proj_destroy(raw);
        proj_context_destroy(ctx);
        return;
    }
    std::vector<double> x(kPoints), y(kPoints);
    const std::vector<TPointDouble>& in = points();
    const long faults = minorFaults();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPoints; ++i) {
            x[i] = in[i].X;
            y[i] = in[i].Y;
        }
        proj_trans_generic(pj, PJ_FWD, x.data(), sizeof(double), kPoints, y.data(), sizeof(double), kPoints,
                           nullptr, 0, 0, nullptr, 0, 0);
        benchmark::DoNotOptimize(x.data());
    }
    countFaults(state, faults);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPoints));
    proj_destroy(pj);
    proj_destroy(raw);
    proj_context_destroy(ctx);
}

void BM_ProjSameDatum(benchmark::State& state)
{
    runProj(state, "+proj=longlat +datum=WGS84 +type=crs",
            "+proj=sterea +lat_0=52.1561605555556 +lon_0=5.38763888888889 +k=0.9999079 +x_0=155000 "
            "+y_0=463000 +ellps=bessel +towgs84=593,26,478 +units=m +type=crs");
}

void BM_ProjEpsg(benchmark::State& state)
{
    runProj(state, "EPSG:4326", "EPSG:28992");
}

BENCHMARK(BM_OwnLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjSameDatum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjEpsg)->Unit(benchmark::kMillisecond);

#ifndef VK_BENCH_PROGRAM_LIBRARIES
// The sibling program beside this one, run with the same arguments; its exit
// status.
int runSibling(std::vector<std::string> args, const char* tunables = nullptr)
{
    std::string path = args.front();
    const std::size_t slash = path.rfind('/');
    path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "bench_projection_program";
    if (access(path.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "%s not built: the case linked to every library is left out\n", path.c_str());
        return 0;
    }
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        if (tunables) setenv("GLIBC_TUNABLES", tunables, 1);
        args.front() = path;
        std::vector<char*> raw;
        for (std::string& a : args) raw.push_back(a.data());
        raw.push_back(nullptr);
        execv(path.c_str(), raw.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) < 0) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

#endif

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv, argv + argc); // before the benchmark library takes its flags out
    benchmark::Initialize(&argc, argv);
#ifdef VK_BENCH_PROGRAM_LIBRARIES
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    std::printf("In a process linked to every library of the program%s%s:\n", tunables ? ", " : "",
                tunables ? tunables : "");
#else
    std::printf("In a process linked to the projection library and PROJ only:\n");
#endif
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
#ifndef VK_BENCH_PROGRAM_LIBRARIES
    const int status = runSibling(args);
    if (status != 0) return status;
    return runSibling(args, "glibc.malloc.mmap_threshold=131072:glibc.malloc.trim_threshold=131072");
#else
    return 0;
#endif
}
