// Grid layers drawn into 1920 x 1080 pixels: one time step of incremental
// data on a 1,000 x 1,000 grid in which a tenth of the cells change (the
// changed cells only), and a full draw of a 2,000 x 2,000 ASCII grid through
// a map: without a binary copy cell by cell, with one as a class-colour
// image. Also a BIL whose header declares 2^31 - 1 rows by 2^30 (or
// 2^31 - 1) columns over a data file of one byte, drawn through a map at
// its extent into 800 x 600 pixels: what the drawing reads and holds
// follows the pixels, not the header.
#include "gdi/Gdi.h"
#include "map/document/Display.h"
#include "map/document/Map.h"
#include "map/grid/D2Grid.h"
#include "map/grid/D2GridData.h"
#include "map/grid/GridLib.h"
#include "map/grid/ZData.h"
#include "map/objects/DataProperties.h"

#include "IncBenchFile.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <limits>

using namespace ovngrid;

namespace {

constexpr int kIncCells = 1000;
constexpr int kIncSteps = 20;
constexpr int kIncPerStep = kIncCells * kIncCells / 10;

// 20 steps; each gives 100,000 cells (a hundred columns) the step's class.
const QString& incFile()
{
    static const QString path = writeIncBenchFile(QStringLiteral("vk_bench_griddraw.inc"), kIncSteps, kIncPerStep, 7, "0 0");
    return path;
}

// A 2,000 x 2,000 ASCII grid of cells of 1 (a smooth surface).
const QString& asciiFile()
{
    static const QString path = [] {
        const QString name = QDir::temp().filePath(QStringLiteral("vk_bench_griddraw.asc"));
        QByteArray text = "ncols 2000\r\nnrows 2000\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\n"
                          "NODATA_value -9999\r\n";
        for (int r = 0; r < 2000; ++r) {
            for (int c = 0; c < 2000; ++c) text += QByteArray::number((r * 7 + c * 3) % 1000) + ' ';
            text += "\r\n";
        }
        QFile f(name);
        if (f.open(QIODevice::WriteOnly)) f.write(text);
        return name;
    }();
    return path;
}

void BM_IncrementalStepFullHd(benchmark::State& state)
{
    CD2Grid layer;
    layer.setCols(kIncCells);
    layer.setRows(kIncCells);
    layer.setColWidth(25);
    layer.setRowWidth(25);
    layer.setCornerPosition(dgCPLeftBottom);
    layer.setVisible(true);
    CD2GridData& data = *layer.Data();
    data.setArrowsAllowed(false);
    data.setFilename(incFile());
    if (!data.LoadHeader() || !data.LoadData()) {
        state.SkipWithError("incremental file not loaded");
        return;
    }
    data.setVisible(true);
    // The whole grid (25,000 map units) on 1920 x 1080: 1.08 pixels a cell
    // up, 1.92 across.
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int32_t dc = gdi::CreateImageDC(image);
    layer.ZoomWindow()->setxMin(0);
    layer.ZoomWindow()->setxMax(25000);
    layer.ZoomWindow()->setyMin(0);
    layer.ZoomWindow()->setyMax(25000);
    layer.setPixelsPerX(1920.0 / 25000);
    layer.setPixelsPerY(1080.0 / 25000);
    data.setCurTimeStep(1);
    layer.Draw(dc, 0);
    int32_t step = 1;
    for (auto _ : state) {
        if (step == kIncSteps) {
            state.PauseTiming();
            data.DrawData(dc, 1, 1);
            step = 1;
            state.ResumeTiming();
        }
        data.DrawData(dc, step + 1, step + 1);
        ++step;
    }
    state.counters["changed_cells"] = kIncPerStep;
    gdi::DeleteDC(dc);
}
BENCHMARK(BM_IncrementalStepFullHd)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The 2,000 x 2,000 ASCII grid as a map's grid layer drawn whole into
// 1920 x 1080 pixels, read whole (drawn one rectangle per covered pixel) or
// through its binary copy (the class-colour image of the values resampled
// to the pixels).
void drawAsciiGridThroughMap(benchmark::State& state, bool binaryCopy)
{
    ovnGrid::registerGridLayerKind();
    auto map = std::make_shared<CMap>();
    auto layer = std::dynamic_pointer_cast<CD2Grid>(map->Layers()->Add(asciiFile()));
    if (!layer) {
        state.SkipWithError("grid layer not loaded");
        return;
    }
    CZData& z = *layer->ZData();
    // Copies from any size, or from a size the file never reaches.
    z.SetBinaryForAscii(true, 3, binaryCopy ? 0 : std::numeric_limits<int32_t>::max(), QDir::tempPath());
    z.setFilename(asciiFile());
    z.OpenData();
    z.setVisible(true);
    QImage image(1920, 1080, QImage::Format_RGB32);
    const int32_t dc = gdi::CreateImageDC(image);
    map->Display()->sethDC(dc);
    map->Display()->SetDisplay(0, 0, 2000, 2000, 0, 0, 1920, 1080);
    image.fill(Qt::white);
    map->DrawMap(); // the first drawing reads the file (and makes the copy)
    if (binaryCopy && !z.ValidBinaryForAscii()) {
        gdi::DeleteDC(dc);
        state.SkipWithError("no binary copy made");
        return;
    }
    for (auto _ : state) {
        image.fill(Qt::white);
        map->DrawMap();
    }
    gdi::DeleteDC(dc);
}

void BM_AsciiGridCellsFullHd(benchmark::State& state) { drawAsciiGridThroughMap(state, false); }
BENCHMARK(BM_AsciiGridCellsFullHd)->Unit(benchmark::kMillisecond);

void BM_AsciiGridImageFullHd(benchmark::State& state) { drawAsciiGridThroughMap(state, true); }
BENCHMARK(BM_AsciiGridImageFullHd)->Unit(benchmark::kMillisecond);

void BM_HugeHeaderBilAtExtent(benchmark::State& state)
{
    ovnGrid::registerGridLayerKind();
    const QString base = QDir::temp().filePath(QStringLiteral("vk_bench_huge_header"));
    QFile hdr(base + QStringLiteral(".hdr"));
    if (hdr.open(QIODevice::WriteOnly))
        hdr.write("NROWS 2147483647\nNCOLS " + QByteArray::number(state.range(0)) + "\nNBITS 8\n");
    hdr.close();
    QFile bil(base + QStringLiteral(".bil"));
    if (bil.open(QIODevice::WriteOnly)) bil.write("\x07");
    bil.close();
    auto map = std::make_shared<CMap>();
    auto layer = std::dynamic_pointer_cast<CD2Grid>(map->Layers()->Add(base + QStringLiteral(".bil")));
    if (!layer) {
        state.SkipWithError("grid layer not loaded");
        return;
    }
    layer->ZData()->setVisible(true);
    QImage image(800, 600, QImage::Format_RGB32);
    const int32_t dc = gdi::CreateImageDC(image);
    map->Display()->sethDC(dc);
    const auto extent = layer->FullExtent();
    map->Display()->SetDisplay(extent->xMin(), extent->yMin(), extent->xMax(), extent->yMax(), 0, 0, 800, 600);
    for (auto _ : state) {
        image.fill(Qt::white);
        map->DrawMap();
    }
    gdi::DeleteDC(dc);
}
BENCHMARK(BM_HugeHeaderBilAtExtent)
    ->ArgName("columns")
    ->Arg(1073741824)
    ->Arg(2147483647)
    ->Unit(benchmark::kMillisecond);

} // namespace
