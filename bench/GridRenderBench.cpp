// The grid renderers beside GDAL in the same run, on one 2,000 x 2,000 grid
// of 32-bit floats (a landscape of hills and valleys):
// - HillShade: the shade levels of the whole grid (ComputeHillShade), beside
//   GDALDEMProcessing "hillshade" (the library call behind gdaldem
//   hillshade) from an in-memory dataset into an in-memory one.
// - ImageDraw: the whole grid drawn through the class-colour image (21
//   classes) into 1920 x 1080 pixels, from the full-resolution values and
//   from the values the drawing read gives when it resamples to the pixels
//   (1,921 x 1,081); beside GDAL's RasterIO of the same grid into a
//   1920 x 1080 buffer (nearest), coloured pixel by pixel through the same
//   colour table ("color-relief" with exact classes).
// - Bands and Isolines at 20 levels: the whole grid (half a pixel a cell)
//   and a view of 480 x 270 cells at 4 pixels a cell, into 1920 x 1080.
#include "map/gridrender/GridImage.h"
#include "map/gridrender/HillShade.h"
#include "map/gridrender/IsolineDraw.h"
#include "map/gridrender/Isoline.h"
#include "map/gridrender/Shade.h"
#include "map/gridrender/SmoothBands.h"

#include "gdi/Gdi.h"
#include "map/classify/VariantArrays.h"
#include "map/objects/DataProperties.h"
#include "map/objects/DataValue.h"

#include <benchmark/benchmark.h>
#include <gdal/gdal.h>
#include <gdal/gdal_utils.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace ovngrid;

namespace {

constexpr int kGridSize = 2000;
constexpr int kWidth = 1920, kHeight = 1080;
// 21 classes: 20 limits between them, the levels of the bands and isolines.
constexpr int kClasses = 21;
constexpr double kCell = 10;

double landscape(int c, int r)
{
    return 40 * std::sin(r / 170.0) * std::cos(c / 230.0) + 25 * std::sin((r + c) / 97.0)
           + 6 * std::sin(r / 13.0) * std::sin(c / 17.0) + 0.01 * c + 80;
}

ovninfo::AreaArray<float> gridOf(int cols, int rows, double (*f)(int, int))
{
    ovninfo::AreaArray<float> a;
    a.firstCol = a.firstRow = 1;
    a.lastCol = cols;
    a.lastRow = rows;
    a.cells.resize(size_t(cols) * size_t(rows));
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) a.at(c, r) = float(f(c, r));
    return a;
}

const ovninfo::AreaData& benchGrid()
{
    static const ovninfo::AreaData g = gridOf(kGridSize, kGridSize, landscape);
    return g;
}

// The grid resampled to 1921 x 1081 values, as the drawing read gives it.
const ovninfo::AreaData& resampledGrid()
{
    static const ovninfo::AreaData g = [] {
        const auto& full = std::get<ovninfo::AreaArray<float>>(benchGrid());
        ovninfo::AreaArray<float> a;
        a.firstCol = a.firstRow = 1;
        a.lastCol = kWidth + 1;
        a.lastRow = kHeight + 1;
        a.cells.resize(size_t(a.lastCol) * size_t(a.lastRow));
        for (int r = 1; r <= a.lastRow; ++r)
            for (int c = 1; c <= a.lastCol; ++c)
                a.at(c, r) = full.at(std::min(kGridSize, 1 + (c - 1) * kGridSize / kWidth),
                                     std::min(kGridSize, 1 + (r - 1) * kGridSize / kHeight));
        return ovninfo::AreaData(std::move(a));
    }();
    return g;
}

// The classes spread evenly over the grid's range, a colour ramp from blue to brown.
struct BenchClasses {
    std::shared_ptr<CDataProperties> properties = std::make_shared<CDataProperties>();
    std::vector<double> limits;
    std::vector<QRgb> colours;
    TDataProperties snapshot;
};

const BenchClasses& benchClasses()
{
    static const BenchClasses k = [] {
        BenchClasses k;
        const auto& a = std::get<ovninfo::AreaArray<float>>(benchGrid());
        const auto [lo, hi] = std::minmax_element(a.cells.begin(), a.cells.end());
        vb::Array<double> L(0, kClasses);
        vb::Array<int32_t> C(1, kClasses);
        for (int i = 0; i <= kClasses; ++i) {
            L(i) = *lo + (double(*hi) - *lo) * i / kClasses;
            k.limits.push_back(L(i));
        }
        for (int i = 1; i <= kClasses; ++i) {
            const int r = 40 + 8 * i, g = 200 - 5 * i, b = 220 - 10 * i;
            C(i) = gdi::RGB(r, g, b);
            k.colours.push_back(qRgb(r, g, b));
        }
        CDataProperties& p = *k.properties;
        p.setClassificationType(7);
        p.setNrOfClasses(kClasses);
        p.setLimits(ovnclsfy::toVariant(L));
        p.setColors(ovnclsfy::toVariant(C));
        p.setMinValue(L(0));
        p.setMaxValue(L(kClasses));
        p.NoDataValue()->setEnabled(false);
        k.snapshot.ClassificationType = 7;
        k.snapshot.NrOfClasses = kClasses;
        k.snapshot.Limits = L;
        k.snapshot.Colors = C;
        k.snapshot.MinValue = L(0);
        k.snapshot.MaxValue = L(kClasses);
        k.snapshot.StepValue = (L(kClasses) - L(0)) / kClasses;
        return k;
    }();
    return k;
}

// The grid in an in-memory GDAL dataset with the same cells.
GDALDatasetH gdalGrid()
{
    static GDALDatasetH ds = [] {
        GDALAllRegister();
        GDALDatasetH d = GDALCreate(GDALGetDriverByName("MEM"), "", kGridSize, kGridSize, 1, GDT_Float32, nullptr);
        double transform[6] = {100000, kCell, 0, 400000 + kGridSize * kCell, 0, -kCell};
        GDALSetGeoTransform(d, transform);
        auto& a = const_cast<ovninfo::AreaArray<float>&>(std::get<ovninfo::AreaArray<float>>(benchGrid()));
        if (GDALRasterIO(GDALGetRasterBand(d, 1), GF_Write, 0, 0, kGridSize, kGridSize, a.cells.data(), kGridSize,
                         kGridSize, GDT_Float32, 0, 0)
            != CE_None)
            return GDALDatasetH(nullptr);
        return d;
    }();
    return ds;
}

void BM_HillShade(benchmark::State& state)
{
    CShade shade;
    shade.setEnabled(true);
    shade.setCombineOption(shShadeAndDevice);
    const BenchClasses& k = benchClasses();
    QByteArray image;
    int32_t flat = 0;
    for (auto _ : state) {
        ComputeHillShade(benchGrid(), image, 1, kGridSize, 1, kGridSize, kClasses, shade, *k.properties, true, flat);
        benchmark::DoNotOptimize(image.data());
    }
}

void BM_HillShadeGdal(benchmark::State& state)
{
    GDALDatasetH src = gdalGrid();
    if (!src) {
        state.SkipWithError("GDAL cannot hold the grid");
        return;
    }
    char* args[] = {const_cast<char*>("-of"), const_cast<char*>("MEM"), nullptr};
    GDALDEMProcessingOptions* options = GDALDEMProcessingOptionsNew(args, nullptr);
    for (auto _ : state) {
        int usageError = 0;
        GDALDatasetH out = GDALDEMProcessing("", src, "hillshade", nullptr, options, &usageError);
        if (!out) {
            state.SkipWithError("GDALDEMProcessing failed");
            break;
        }
        GDALClose(out);
    }
    GDALDEMProcessingOptionsFree(options);
}

void imageDraw(benchmark::State& state, const ovninfo::AreaData& data)
{
    const BenchClasses& k = benchClasses();
    QImage device(kWidth, kHeight, QImage::Format_RGB32);
    device.fill(Qt::white);
    const int32_t hdc = gdi::CreateImageDC(device);
    int cols = 0, rows = 0;
    std::visit(
        [&](const auto& a) {
            cols = a.lastCol;
            rows = a.lastRow;
        },
        data);
    for (auto _ : state) {
        TImageArea area{0, 0, kWidth, kHeight, 0, 0};
        DrawGridImage(hdc, data, TGridImageInputs{}, k.snapshot, area, *k.properties, 1, cols, 1, rows);
        benchmark::DoNotOptimize(device.constBits());
    }
    gdi::DeleteDC(hdc);
}

void BM_ImageDraw(benchmark::State& state) { imageDraw(state, benchGrid()); }
void BM_ImageDrawResampled(benchmark::State& state) { imageDraw(state, resampledGrid()); }

void BM_ImageDrawGdal(benchmark::State& state)
{
    GDALDatasetH src = gdalGrid();
    if (!src) {
        state.SkipWithError("GDAL cannot hold the grid");
        return;
    }
    const BenchClasses& k = benchClasses();
    std::vector<float> buffer(size_t(kWidth) * kHeight);
    QImage device(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        if (GDALRasterIO(GDALGetRasterBand(src, 1), GF_Read, 0, 0, kGridSize, kGridSize, buffer.data(), kWidth,
                         kHeight, GDT_Float32, 0, 0)
            != CE_None) {
            state.SkipWithError("RasterIO failed");
            break;
        }
        // The colour of each value's class: L(i - 1) < v <= L(i).
        for (int y = 0; y < kHeight; ++y) {
            auto* line = reinterpret_cast<QRgb*>(device.scanLine(y));
            const float* v = buffer.data() + size_t(y) * kWidth;
            for (int x = 0; x < kWidth; ++x) {
                const auto it = std::lower_bound(k.limits.begin() + 1, k.limits.end() - 1, double(v[x]));
                line[x] = k.colours[size_t(it - (k.limits.begin() + 1))];
            }
        }
        benchmark::DoNotOptimize(device.constBits());
    }
}

// The whole grid (cellPixels 0) or a view of 480 x 270 cells at 4 pixels.
TGridGeometry benchGeometry(bool whole)
{
    TGridGeometry g;
    g.Cols = g.Rows = kGridSize;
    g.X0 = 100000;
    g.y0 = 400000 + kGridSize * kCell;
    g.ColWidth = g.RowWidth = kCell;
    if (whole) {
        g.ZoomWindowXMin = g.X0;
        g.ZoomWindowXMax = g.X0 + kGridSize * kCell;
        g.ZoomWindowYMax = g.y0;
        g.ZoomWindowYMin = g.y0 - kGridSize * kCell;
        g.PixelsPerX = kWidth / (kGridSize * kCell);
        g.PixelsPerY = kHeight / (kGridSize * kCell);
    } else {
        g.PixelsPerX = g.PixelsPerY = 4 / kCell;
        g.ZoomWindowXMin = g.X0 + 700 * kCell;
        g.ZoomWindowXMax = g.ZoomWindowXMin + 480 * kCell;
        g.ZoomWindowYMax = g.y0 - 800 * kCell;
        g.ZoomWindowYMin = g.ZoomWindowYMax - 270 * kCell;
    }
    return g;
}

void BM_Bands(benchmark::State& state)
{
    const TGridGeometry g = benchGeometry(state.range(0) == 0);
    const BenchClasses& k = benchClasses();
    QImage device(kWidth, kHeight, QImage::Format_RGB32);
    device.fill(Qt::white);
    const int32_t hdc = gdi::CreateImageDC(device);
    for (auto _ : state) {
        DrawSmoothedBands(hdc, &benchGrid(), g, k.snapshot, 0, 0);
        benchmark::DoNotOptimize(device.constBits());
    }
    gdi::DeleteDC(hdc);
}

void BM_Isolines(benchmark::State& state)
{
    if (!ContourEngine()) {
        state.SkipWithError("the contouring engine is not beside the grid library");
        return;
    }
    const bool whole = state.range(0) == 0;
    const TGridGeometry g = benchGeometry(whole);
    // The window the drawing hands over: the whole grid, or the visible
    // cells with a margin of one.
    const int c0 = whole ? 1 : 700, c1 = whole ? kGridSize : 1181, r0 = whole ? 1 : 800, r1 = whole ? kGridSize : 1071;
    TGridDrawInfo info;
    info.FirstCellX = g.X0 + (c0 - 1) * kCell;
    info.FirstCellY = g.y0 - (r0 - 1) * kCell;
    info.FirstVisibleCol = c0;
    info.LastVisibleCol = c1;
    info.FirstVisibleRow = r0;
    info.LastVisibleRow = r1;
    info.ColWidth = info.RowWidth = kCell;
    info.PixelsPerX = g.PixelsPerX;
    info.PixelsPerY = g.PixelsPerY;
    info.ZoomWindowXMin = g.ZoomWindowXMin;
    info.ZoomWindowYMax = g.ZoomWindowYMax;
    auto classes = benchClasses().properties->Clone();
    // The settings keep the drawing's work area from one repaint to the
    // next, as a data set's do.
    CIsoline settings;
    QImage device(kWidth, kHeight, QImage::Format_RGB32);
    device.fill(Qt::white);
    const int32_t hdc = gdi::CreateImageDC(device);
    for (auto _ : state) {
        DrawIsolines(settings, hdc, benchGrid(), *classes, info, c0, c1, r0, r1);
        benchmark::DoNotOptimize(device.constBits());
    }
    gdi::DeleteDC(hdc);
}

} // namespace

BENCHMARK(BM_HillShade)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HillShadeGdal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageDrawResampled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageDrawGdal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bands)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Isolines)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);
