// The measures spreadsheet's grid with 400 data rows by thirty columns:
// filling and colouring every row with redraw off, and one repaint of the
// view after scrolling (what a user waits for while scrolling).
#include "forms/FlexGrid.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

void fill(forms::FlexGrid& grid)
{
    grid.setRedraw(false);
    grid.setCols(30);
    grid.setRows(406);
    grid.setFixedRows(6);
    grid.setFixedCols(7);
    for (int32_t r = 6; r < 406; ++r) {
        for (int32_t c = 0; c < 30; ++c) grid.setTextMatrix(r, c, QString::number(r * c));
        grid.setRow(r);
        grid.setCol(1);
        grid.setColSel(29);
        grid.setCellBackColor(0xA8D6FB);
    }
    grid.setRedraw(true);
}

void BM_FillAndColour(benchmark::State& state)
{
    for (auto _ : state) {
        forms::FlexGrid grid;
        grid.resize(1000, 700);
        fill(grid);
        benchmark::DoNotOptimize(grid.Rows());
    }
}
BENCHMARK(BM_FillAndColour)->Unit(benchmark::kMillisecond);

void BM_ScrollAndPaint(benchmark::State& state)
{
    forms::FlexGrid grid;
    grid.resize(1000, 700);
    fill(grid);
    QImage image(1000, 700, QImage::Format_ARGB32);
    int32_t top = 6;
    for (auto _ : state) {
        top = top >= 380 ? 6 : top + 7;
        grid.setTopRow(top);
        grid.viewport()->render(&image);
    }
}
BENCHMARK(BM_ScrollAndPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
