// The drawing read of a value grid beside GDAL in the same run: a view of
// 1920 x 1080 pixels over a 10,000 x 10,000 32-bit float BIL (400 MB, sparse
// outside the rows the view shows), which shows a window of about
// 4000 x 2250 cells resampled to the view.
// - ZDataFirstRead: the first read of a freshly opened value grid (the open
//   itself, made while the layer has not drawn yet so that it reads
//   nothing, is not timed).
// - GdalWindowNearest: GDALRasterIO of the same window into a buffer of the
//   size the value grid reads into, with nearest resampling; the dataset is
//   opened and closed in each iteration, as the value grid's reader opens
//   its file for each read.
// - ZDataUnchangedRead: the next drawing of the same view, which reads
//   nothing.
// Also, without GDAL: the current step of a time-dependent data set over a
// 600 x 600 16-bit BIL saved as an ASCII grid, cell by cell
// (ExportWholeBil), and the same with the file cut after its first row
// (ExportCutBil), which stops at the first row that meets the file's end
// and says so (the message is answered by a recorder).
#include "BigFloatBil.h"
#include "GdalEachIteration.h"

#include "forms/Prompts.h"
#include "map/grid/D2Grid.h"
#include "map/grid/D2GridData.h"
#include "map/grid/ZData.h"
#include "map/objects/Geometry.h"
#include "map/rasterinfo/TopoInfo.h"

#include <benchmark/benchmark.h>
#include <gdal/gdal.h>

#include <QDir>
#include <QFile>

#include <memory>
#include <vector>

using namespace ovngrid;

namespace {

constexpr int kSize = 10000;
// The view: map x 3000..7000 and y 4750..7000 (cells of 1 unit, the grid's
// top left at (0, 10000)) drawn at 0.48 pixels a unit: 1920 x 1080 pixels.
constexpr double kViewXMin = 3000, kViewXMax = 7000, kViewYMin = 4750, kViewYMax = 7000;
constexpr double kPixelsPerUnit = 0.48;

// The grid, written once; only the rows around the view hold data.
const QString& bigGrid()
{
    static const QString path = writeBigFloatBil("vk_bench_zdata", 2900, 5300);
    return path;
}

std::unique_ptr<CD2Grid> benchLayer()
{
    auto g = std::make_unique<CD2Grid>();
    g->setFilename(bigGrid());
    g->setCols(kSize);
    g->setRows(kSize);
    g->setColWidth(1);
    g->setRowWidth(1);
    g->setX0(0);
    g->sety0(kSize);
    g->FullExtent()->setxMin(0);
    g->FullExtent()->setxMax(kSize);
    g->FullExtent()->setyMin(0);
    g->FullExtent()->setyMax(kSize);
    g->setZoomWindowXMin(kViewXMin);
    g->setZoomWindowXMax(kViewXMax);
    g->setZoomWindowYMin(kViewYMin);
    g->setZoomWindowYMax(kViewYMax);
    g->setZoomPixelsPerX(kPixelsPerUnit);
    g->setZoomPixelsPerY(kPixelsPerUnit);
    return g;
}

// The window a drawing of the view reads: file columns and rows (from 1) and
// the size it is read into.
struct BenchWindow {
    int firstCol = 0, lastCol = 0, firstRow = 0, lastRow = 0, destCols = 0, destRows = 0;
};
const BenchWindow& viewWindow()
{
    static const BenchWindow w = [] {
        auto g = benchLayer();
        CZData& z = *g->ZData();
        z.OpenData();
        int32_t a = 0, b = 0, c = 0, d = 0;
        z.ReadVisibleData(a, b, c, d);
        const auto aw = z.TopoInfo()->AreaWindow();
        return BenchWindow{aw->FirstCol(), aw->LastCol(),         aw->FirstRow(),
                           aw->LastRow(),  aw->DestinationCols(), aw->DestinationRows()};
    }();
    return w;
}

void ZDataFirstRead(benchmark::State& state)
{
    auto g = benchLayer();
    for (auto _ : state) {
        state.PauseTiming();
        auto z = std::make_shared<CZData>();
        z->setParent(g.get());
        g->setZoomPixelsPerX(0);
        z->OpenData();
        g->setZoomPixelsPerX(kPixelsPerUnit);
        state.ResumeTiming();
        int32_t firstCol = 0, lastCol = 0, firstRow = 0, lastRow = 0;
        z->ReadVisibleData(firstCol, lastCol, firstRow, lastRow);
        if (!z->Valid()) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(z->DataValues());
        state.PauseTiming();
        z.reset();
        state.ResumeTiming();
    }
    const BenchWindow& w = viewWindow();
    state.counters["window_cols"] = w.lastCol - w.firstCol + 1;
    state.counters["window_rows"] = w.lastRow - w.firstRow + 1;
}

void GdalWindowNearest(benchmark::State& state)
{
    const BenchWindow& w = viewWindow();
    std::vector<float> buffer(std::size_t(w.destCols) * std::size_t(w.destRows));
    GDALRasterIOExtraArg extra;
    INIT_RASTERIO_EXTRA_ARG(extra);
    extra.eResampleAlg = GRIORA_NearestNeighbour;
    gdalEachIteration(state, bigGrid(), [&](GDALRasterBandH band) {
        const CPLErr e =
            GDALRasterIOEx(band, GF_Read, w.firstCol - 1, w.firstRow - 1, w.lastCol - w.firstCol + 1,
                           w.lastRow - w.firstRow + 1, buffer.data(), w.destCols, w.destRows, GDT_Float32, 0, 0, &extra);
        benchmark::DoNotOptimize(buffer.data());
        return e;
    });
    state.counters["buffer_cols"] = w.destCols;
    state.counters["buffer_rows"] = w.destRows;
}

void ZDataUnchangedRead(benchmark::State& state)
{
    auto g = benchLayer();
    CZData& z = *g->ZData();
    z.OpenData();
    int32_t firstCol = 0, lastCol = 0, firstRow = 0, lastRow = 0;
    z.ReadVisibleData(firstCol, lastCol, firstRow, lastRow);
    for (auto _ : state) {
        z.ReadVisibleData(firstCol, lastCol, firstRow, lastRow);
        benchmark::DoNotOptimize(z.DataValues());
    }
    if (!z.Valid()) state.SkipWithError("read failed");
}

// A 600 x 600 16-bit BIL of cells of 1 from (0, 0), its file holding the
// given number of rows.
QString exportBil(const char* name, int rowsInFile)
{
    constexpr int kCells = 600;
    const QString base = QDir::temp().filePath(QString::fromLatin1(name));
    QFile hdr(base + QStringLiteral(".hdr"));
    if (hdr.open(QIODevice::WriteOnly))
        hdr.write("BYTEORDER I\r\nLAYOUT BIL\r\nNROWS 600\r\nNCOLS 600\r\nNBITS 16\r\nULXMAP 0.5\r\n"
                  "ULYMAP 599.5\r\nXDIM 1\r\nYDIM 1\r\n");
    QFile bil(base + QStringLiteral(".bil"));
    if (bil.open(QIODevice::WriteOnly)) bil.write(QByteArray(2 * kCells * rowsInFile, '\x01'));
    return base + QStringLiteral(".bil");
}

void exportCurrentStep(benchmark::State& state, const QString& file, bool whole)
{
    forms::PromptRecorder prompts;
    prompts.acceptDefaults();
    auto g = std::make_unique<CD2Grid>();
    g->setFilename(file);
    g->setCols(600);
    g->setRows(600);
    g->setColWidth(1);
    g->setRowWidth(1);
    g->sety0(600);
    g->FullExtent()->setxMax(600);
    g->FullExtent()->setyMax(600);
    CD2GridData data;
    data.setParent(g.get());
    data.setFilename(file);
    if (!data.LoadHeader() || !data.LoadData()) state.SkipWithError("the data set did not load");
    const QString out = QDir::temp().filePath(QStringLiteral("vk_bench_export.asc"));
    for (auto _ : state)
        if (data.SaveData(out) != whole) state.SkipWithError(whole ? "not saved" : "saved as if whole");
    QFile::remove(out);
}

void ExportWholeBil(benchmark::State& state) { exportCurrentStep(state, exportBil("vk_bench_whole", 600), true); }

void ExportCutBil(benchmark::State& state) { exportCurrentStep(state, exportBil("vk_bench_cut", 1), false); }

} // namespace

BENCHMARK(ZDataFirstRead)->Unit(benchmark::kMillisecond);
BENCHMARK(GdalWindowNearest)->Unit(benchmark::kMillisecond);
BENCHMARK(ZDataUnchangedRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(ExportWholeBil)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportCutBil)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
