// One million points from WGS84 degrees to the RD grid: the projection
// library (CMapProjection) beside PROJ's proj_trans_generic on the same
// points in the same run.
#include "map/projection/MapProjection.h"

#include <benchmark/benchmark.h>
#include <proj.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::size_t kPoints = 1'000'000;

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
    for (auto _ : state) {
        mp->ConvertPoints(sections, sectionsOut, in, out);
        benchmark::DoNotOptimize(out.data());
    }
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
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPoints; ++i) {
            x[i] = in[i].X;
            y[i] = in[i].Y;
        }
        proj_trans_generic(pj, PJ_FWD, x.data(), sizeof(double), kPoints, y.data(), sizeof(double), kPoints,
                           nullptr, 0, 0, nullptr, 0, 0);
        benchmark::DoNotOptimize(x.data());
    }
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

} // namespace

BENCHMARK(BM_OwnLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjSameDatum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjEpsg)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
