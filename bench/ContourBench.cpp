// Isolines of a 2,000 x 2,000 grid at 20 levels: the contouring engine
// through its exports in the isoline drawing's calling order (create, the
// owner's work area, grid, calculation, every point read back, delete),
// beside GDAL's GDALContourGenerate (the library call behind gdal_contour)
// writing into an in-memory OGR layer, in the same run. Each runs warm
// (what the last iteration freed is still the process's) and with fresh
// memory (freed memory given back to the system after every iteration, as
// it is when other work ran between two drawings). The engine runs with a
// work area kept from one iteration to the next, as a data set's isoline
// drawing keeps one ("kept" 1), and without (0): what an instance costs
// when it has to get all of its memory anew.
#include "map/contour/Contour.h"

#include <benchmark/benchmark.h>
#include <gdal/gdal.h>
#include <gdal/gdal_alg.h>
#include <gdal/ogr_api.h>

#include <malloc.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kSize = 2000;
constexpr int kLevels = 20;

struct ContourBenchGrid {
    std::vector<double> x, y, z, levels;
    std::vector<int32_t> valid;
    double lo = 0, hi = 0;
};

// A smooth landscape of hills and valleys with some roughness, nodes at cell
// centres of 10 map units; the levels spread evenly over its range.
const ContourBenchGrid& benchGrid()
{
    static const ContourBenchGrid g = [] {
        ContourBenchGrid g;
        for (int j = 0; j < kSize; ++j) g.x.push_back(100000 + 10 * (j + 0.5));
        for (int i = 0; i < kSize; ++i) g.y.push_back(400000 + 10 * (kSize - i - 0.5));
        g.z.resize(size_t(kSize) * kSize);
        g.valid.assign(g.z.size(), 1);
        g.lo = 1e300;
        g.hi = -1e300;
        for (int i = 0; i < kSize; ++i)
            for (int j = 0; j < kSize; ++j) {
                const double v = 40 * std::sin(i / 170.0) * std::cos(j / 230.0) + 25 * std::sin((i + j) / 97.0)
                                 + 6 * std::sin(i / 13.0) * std::sin(j / 17.0) + 0.01 * j;
                g.z[size_t(i) * kSize + j] = v;
                g.lo = std::min(g.lo, v);
                g.hi = std::max(g.hi, v);
            }
        for (int k = 1; k <= kLevels; ++k) g.levels.push_back(g.lo + (g.hi - g.lo) * k / (kLevels + 1) + 1e-7);
        return g;
    }();
    return g;
}

// With fresh memory: what the iteration freed goes back to the system
// before the next one, outside the timing.
void giveMemoryBack(benchmark::State& state)
{
    if (state.range(0) == 0) return;
    state.PauseTiming();
    malloc_trim(0);
    state.ResumeTiming();
}

void BM_ContourEngine(benchmark::State& state)
{
    const ContourBenchGrid& g = benchGrid();
    int64_t points = 0;
    const int32_t area = state.range(1) ? ContourWorkAreaCreate() : 0;
    for (auto _ : state) {
        ContourDelete();
        ContourCreate();
        if (area) ContourUseWorkArea(area);
        ContourSetGridEx(kSize, kSize, g.x.data(), g.y.data(), g.z.data(), g.valid.data());
        ContourCalculateIsolines(kLevels, g.levels.data());
        double sum = 0;
        points = 0;
        const int32_t isolines = ContourIsolinesCount();
        for (int32_t i = 0; i < isolines; ++i)
            for (int32_t l = 0, lines = ContourLinesCount(i); l < lines; ++l)
                for (int32_t p = 0, n = ContourPointsCount(i, l); p < n; ++p) {
                    double px = 0, py = 0;
                    ContourGetPoint(i, l, p, &px, &py);
                    sum += px + py;
                    ++points;
                }
        ContourDelete();
        benchmark::DoNotOptimize(sum);
        giveMemoryBack(state);
    }
    if (area) ContourWorkAreaDelete(area);
    state.counters["points"] = double(points);
}

void BM_GdalContourGenerate(benchmark::State& state)
{
    GDALAllRegister();
    const ContourBenchGrid& g = benchGrid();
    GDALDriverH mem = GDALGetDriverByName("MEM");
    GDALDatasetH raster = GDALCreate(mem, "", kSize, kSize, 1, GDT_Float64, nullptr);
    double transform[6] = {100000, 10, 0, 400000 + 10.0 * kSize, 0, -10};
    GDALSetGeoTransform(raster, transform);
    GDALRasterBandH band = GDALGetRasterBand(raster, 1);
    if (GDALRasterIO(band, GF_Write, 0, 0, kSize, kSize, const_cast<double*>(g.z.data()), kSize, kSize, GDT_Float64, 0, 0)
        != CE_None)
        state.SkipWithError("GDAL could not take the grid");
    OGRSFDriverH memory = OGRGetDriverByName("Memory");
    int64_t features = 0;
    for (auto _ : state) {
        OGRDataSourceH source = OGR_Dr_CreateDataSource(memory, "contours", nullptr);
        OGRLayerH layer = OGR_DS_CreateLayer(source, "contour", nullptr, wkbLineString, nullptr);
        OGRFieldDefnH id = OGR_Fld_Create("ID", OFTInteger);
        OGR_L_CreateField(layer, id, FALSE);
        OGR_Fld_Destroy(id);
        OGRFieldDefnH level = OGR_Fld_Create("level", OFTReal);
        OGR_L_CreateField(layer, level, FALSE);
        OGR_Fld_Destroy(level);
        GDALContourGenerate(band, 0, 0, kLevels, const_cast<double*>(g.levels.data()), FALSE, 0, layer, 0, 1, nullptr,
                            nullptr);
        features = OGR_L_GetFeatureCount(layer, TRUE);
        OGR_DS_Destroy(source);
        giveMemoryBack(state);
    }
    GDALClose(raster);
    state.counters["features"] = double(features);
}

} // namespace

BENCHMARK(BM_ContourEngine)
    ->ArgNames({"fresh", "kept"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_GdalContourGenerate)->ArgName("fresh")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
