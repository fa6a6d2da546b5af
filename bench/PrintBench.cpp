// A map printed to a PDF file as the map window prints it (a printer of
// high resolution, 1200 dots per inch, on A4 across): a map of two small
// grid layers (ASCII grids of 140 x 100 and 300 x 220 cells with their
// class colours, one with isolines) over a layer of 2,000 polygons,
// beside the same map with the grid layers hidden. Each iteration makes the
// printer, draws the page and writes the file. The counters give the peak
// resident size of the process during the iteration (MB, the peak is reset
// before each) and the size of the file.
#include "PeakResident.h"
#include "TestLayers.h"

#include "gdi/Gdi.h"
#include "map/document/Display.h"
#include "map/document/Map.h"
#include "map/grid/D2Grid.h"
#include "map/grid/GridLib.h"
#include "map/grid/ZData.h"
#include "map/gridrender/Isoline.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include <cmath>
#include <memory>

namespace {

// An ASCII grid of cols x rows cells of 100 map units from (0, 0): a smooth
// surface with some no-data cells.
QString printGrid(const char* name, int cols, int rows)
{
    const QString file = QDir::temp().filePath(QString::fromLatin1(name));
    QByteArray text = "ncols " + QByteArray::number(cols) + "\r\nnrows " + QByteArray::number(rows)
                      + "\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize " + QByteArray::number(30000.0 / cols)
                      + "\r\nNODATA_value -9999\r\n";
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const double v = 50 + 30 * std::sin(r / 9.0) * std::cos(c / 13.0) + 0.1 * c;
            text += (c + r) % 37 == 0 ? QByteArray("-9999") : QByteArray::number(v, 'f', 2);
            text += ' ';
        }
        text += "\r\n";
    }
    QFile f(file);
    if (f.open(QIODevice::WriteOnly)) f.write(text);
    return file;
}

// A vector layer of 2,000 squares over the map's extent (the test layers of
// the map library's tests, drawn through its primitives).
QString printPolygons()
{
    registerTestLayerKind(mplLTVectorMPL);
    auto& squares = figuresFor()["vk_bench_print_polygons"];
    squares.clear();
    for (int i = 0; i < 2000; ++i) {
        const double x = (i % 50) * 600.0, y = (i / 50) * 550.0;
        squares.push_back({TestFigure::Polygon, {{x, y}, {x + 400, y}, {x + 400, y + 400}, {x, y + 400}}, {}});
    }
    const QString file = QDir::temp().filePath(QStringLiteral("vk_bench_print_polygons.mpl"));
    QFile f(file);
    if (f.open(QIODevice::WriteOnly)) f.close();
    return file;
}

void printPage(benchmark::State& state, bool withGrids)
{
    ovnGrid::registerGridLayerKind();
    auto map = std::make_shared<CMap>();
    if (!map->Layers()->Add(printPolygons())) {
        state.SkipWithError("vector layer not loaded");
        return;
    }
    for (const auto& [name, cols, rows] : {std::tuple{"vk_bench_print_a.asc", 140, 100},
                                           std::tuple{"vk_bench_print_b.asc", 300, 220}}) {
        auto grid = std::dynamic_pointer_cast<ovngrid::CD2Grid>(map->Layers()->Add(printGrid(name, cols, rows)));
        if (!grid) {
            state.SkipWithError("grid layer not loaded");
            return;
        }
        grid->setVisible(withGrids);
        if (cols == 300) grid->ZData()->Isoline()->setEnabled(true);
    }
    QImage screen(800, 600, QImage::Format_RGB32);
    const int32_t screenDc = gdi::CreateImageDC(screen);
    map->Display()->sethDC(screenDc);
    map->Display()->SetDisplay(0, 0, 30000, 22000, 0, 0, 800, 600);
    map->DrawMap(); // the grids read their values, as on screen before printing
    const QString pdf = QDir::temp().filePath(QStringLiteral("vk_bench_print.pdf"));
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeakResident();
        state.ResumeTiming();
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageOrientation(QPageLayout::Landscape);
            const int32_t hdc = gdi::CreatePaintDeviceDC(printer);
            const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
            double xMin = 0, yMin = 0, xMax = 30000, yMax = 22000, left = 0, top = 0;
            double width = page.width(), height = page.height();
            if (!map->PrintMap(hdc, xMin, yMin, xMax, yMax, left, top, width, height))
                state.SkipWithError("not printed");
            gdi::DeleteDC(hdc);
        }
        peak = std::max(peak, peakResidentKilobytes() / 1024.0);
    }
    gdi::DeleteDC(screenDc);
    state.counters["peakMB"] = peak;
    state.counters["fileKB"] = QFileInfo(pdf).size() / 1024.0;
}

void BM_PrintTwoGridLayers(benchmark::State& state) { printPage(state, true); }
void BM_PrintWithoutGrids(benchmark::State& state) { printPage(state, false); }

} // namespace

BENCHMARK(BM_PrintTwoGridLayers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintWithoutGrids)->Unit(benchmark::kMillisecond);
