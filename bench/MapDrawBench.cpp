// A full redraw of a map document with a few layers into a 1920 x 1080
// image: 2000 floodplain polygons, 400 river lines and 300 labelled towns,
// drawn through the library's primitives (device mapping, pens and brushes,
// symbols, label placement).
#include "TestLayers.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

namespace {

// Appends to the shared figure lists under the names that the benchmark gives its .mpl files. The
// fixed seed makes each run draw the same map, so times stay comparable; an added or moved u(rng)
// call changes the figures after it.
void makeFigures()
{
    std::mt19937 rng(19);
    std::uniform_real_distribution<double> u(0, 1);
    auto& polygons = figuresFor()["floodplain"];
    for (int i = 0; i < 2000; ++i) {
        const double cx = u(rng) * 1000, cy = u(rng) * 560, r = 4 + u(rng) * 12;
        TestFigure f;
        // 1.047 is about pi/3, so six steps close a hexagon with a radius of 4 to 16 map units.
        for (int k = 0; k < 6; ++k) f.points.push_back({cx + r * std::cos(k * 1.047), cy + r * std::sin(k * 1.047)});
        polygons.push_back(f);
    }
    auto& lines = figuresFor()["river"];
    for (int i = 0; i < 400; ++i) {
        TestFigure f;
        f.kind = TestFigure::Line;
        double x = u(rng) * 1000, y = u(rng) * 560;
        for (int k = 0; k < 20; ++k) {
            f.points.push_back({x, y});
            // A random walk of at most 5 units per axis and step; nothing holds it inside the 1000
            // x 560 map.
            x += u(rng) * 10 - 5;
            y += u(rng) * 10 - 5;
        }
        lines.push_back(f);
    }
    auto& towns = figuresFor()["towns"];
    for (int i = 0; i < 300; ++i)
        towns.push_back({TestFigure::Point, {{u(rng) * 1000, u(rng) * 560}}, QString("Plaats %1").arg(i)});
    // Two points without a label on opposite corners stretch the layer's figures over the whole
    // map, wherever the random towns fall.
    towns.push_back({TestFigure::Point, {{0, 0}}, {}});
    towns.push_back({TestFigure::Point, {{1000, 560}}, {}});
}

void BM_FullRedraw1920x1080(benchmark::State& state)
{
    QTemporaryDir dir;
    registerTestLayerKind(mplLTVectorMPL);
    // makeFigures only appends, so a second call of this benchmark would otherwise draw 4000
    // polygons.
    figuresFor().clear();
    makeFigures();
    auto map = std::make_shared<CMap>();
    for (const char* name : {"floodplain", "river", "towns"}) {
        QFile f(QDir(dir.path()).filePath(QString(name) + ".mpl"));
        f.open(QIODevice::WriteOnly);
        map->Layers()->Add(f.fileName());
    }
    QImage image(1920, 1080, QImage::Format_RGB32);
    const int32_t dc = gdi::CreateImageDC(image);
    map->Display()->setAspect(1);
    // 1920/1000 = 1.92 and 1080/560 = 1.93 pixels per unit, nearly the same scale both ways.
    map->Display()->SetDisplay(0, 0, 1000, 560, 0, 0, 1920, 1080);
    map->Display()->sethDC(dc);
    for (auto _ : state) {
        // Clearing the image is part of the measured time.
        image.fill(Qt::white);
        if (!map->DrawMap()) state.SkipWithError("DrawMap failed");
        benchmark::ClobberMemory();
    }
    image.save(QDir::temp().filePath("ovnMap_bench_1920x1080.png"));
    gdi::DeleteDC(dc);
    ovnMap::unregisterLayerKind(mplLTVectorMPL);
}
BENCHMARK(BM_FullRedraw1920x1080)->Unit(benchmark::kMillisecond);

} // namespace
