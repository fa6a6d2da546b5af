// A full redraw of the chart control with a few thousand points: target
// lines, the alternative, the dike over-heights with gaps, seven rows of
// symbols and labelled cities, drawn into an image of a main window's size.
#include "forms/Chart.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Measures how long a chart of eight lines, seven rows of symbols and one labelled series takes to
// render into an image. Filling the chart and counting its points happen once, before the timed
// loop, which only calls toImage at the chart's own size. The benchmark's argument sets the points
// per line, and main creates the QApplication before the benchmarks run.
void fill(forms::Chart& chart, int pointsPerLine)
{
    chart.resize(1200, 700);
    chart.HeaderAdd("Tak Waal");
    // Each axis gets a wide range first and is then narrowed, so its minimum stays below its
    // maximum once both are set; this one ends at 860 to 1000.
    chart.BottomAxis().setMinimum(0);
    chart.BottomAxis().setMaximum(1000);
    chart.BottomAxis().setMinimum(860);
    chart.BottomAxis().setInverted(true);
    chart.LeftAxis().setMinimum(-9999.9);
    chart.LeftAxis().setMaximum(9999.9);
    chart.LeftAxis().setMaximum(3);
    chart.LeftAxis().setMinimum(-1);
    chart.RightAxis().setMinimum(-999.9);
    chart.RightAxis().setMaximum(1);
    chart.RightAxis().setMinimum(0);
    // Spreads the points over 140 units from 860: 400 points lie 0.35 apart, the last at 999.65.
    const double step = 140.0 / pointsPerLine;
    for (int line = 0; line < 8; ++line) {
        forms::ChartSeries& s = chart.Series(chart.AddSeries(forms::chartLine));
        s.setColor(line == 5 ? 0xFF0000 : 0x0000FF);
        s.setLinePenStyle(line == 5 ? forms::chartPenSolid : forms::chartPenDot);
        s.setPointerVisible(line == 5);
        s.setLinePenWidth(line >= 6 ? 3 : 1);
        s.setTitle(QStringLiteral("Serie %1").arg(line));
        for (int i = 0; i < pointsPerLine; ++i) {
            const double km = 860 + i * step;
            const double y = 0.3 * line / 8.0 + 0.2 * std::sin(km / 7.0);
            if (line >= 6 && i % 9 == 0)
                s.AddNullXY(km, y, QString());
            else
                s.AddXY(km, y, QStringLiteral("%1").arg(km, 0, 'f', 1), s.Color());
        }
    }
    for (int row = 0; row < 7; ++row) {
        forms::ChartSeries& s = chart.Series(chart.AddSeries(forms::chartPoint));
        s.setVerticalAxis(1);
        s.setPointerStyle(row % 2 ? forms::chartMarkerDiamond : forms::chartMarkerCircle);
        for (int i = 0; i < 40; ++i) s.AddXY(862 + i * 3.4, 0.025 + 0.05 * row, QStringLiteral("P%1").arg(i), 0x00FF00);
    }
    forms::ChartSeries& cities = chart.Series(chart.AddSeries(forms::chartPoint));
    cities.setVerticalAxis(1);
    cities.setMarksVisible(true);
    cities.setMarksArrowLength(-25);
    cities.setShowInLegend(false);
    for (int i = 0; i < 6; ++i) cities.AddXY(870 + i * 22, 0.95, QStringLiteral("Stad %1").arg(i), 0x00FFFF);
}

void BM_ChartFullRedraw(benchmark::State& state)
{
    forms::Chart chart;
    fill(chart, static_cast<int>(state.range(0)));
    int points = 0;
    for (int s = 0; s < chart.SeriesCount(); ++s) points += chart.Series(s).Count();
    for (auto _ : state) {
        QImage image = chart.toImage(chart.size());
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = points;
}
BENCHMARK(BM_ChartFullRedraw)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin when QApplication is constructed, so the variable has to be
    // set before that; a value already given is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
