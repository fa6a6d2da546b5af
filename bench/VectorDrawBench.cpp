// Drawing an own vector file of 100,000 vertices (2,500 polygons and 2,500
// lines of 20 points each) through a map into a 1920 x 1080 image.
#include "bench/MapDrawSupport.h"
#include "gdi/Gdi.h"
#include "map/document/Display.h"
#include "map/document/Map.h"
#include "map/vector/VectorFile.h"
#include "map/vector/VectorLayer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

// Builds a synthetic vector file in a temporary folder and times how long a map layer takes to
// draw it. The shapes are generated first, because the header needs their counts and the index
// needs each one's bounds and coordinate position. The sections are then filled in parallel
// buffers, one entry per shape, and written in the order that the header's offsets assume. The
// explicit type given to each write fixes its width in the file.
template <class T>
void put(QByteArray& b, T v)
{
    char c[sizeof(T)];
    qToLittleEndian<T>(v, c);
    b.append(c, sizeof(T));
}

// An MVL4 file on the grid +-1,000,000 of the world 0..1000 x 0..560.
QString writeFile(const QString& folder)
{
    // The fixed seed repeats the same shapes on each run, so timings stay comparable.
    std::mt19937 rng(20);
    std::uniform_real_distribution<double> u(0, 1);
    const int perVector = 20, vectors = 5000;
    std::vector<std::vector<std::pair<int32_t, int32_t>>> shapes;
    // Two grid steps per thousandth of a unit, with the world's centre at zero: x 0, 500 and 1000
    // become -1000000, 0 and 1000000.
    auto grid = [](double x, double y) { return std::pair<int32_t, int32_t>(int32_t(x * 2000) - 1000000, int32_t(y * 2000) - 560000); };
    for (int i = 0; i < vectors; ++i) {
        std::vector<std::pair<int32_t, int32_t>> pts;
        const double cx = 10 + u(rng) * 980, cy = 10 + u(rng) * 540;
        if (i % 2 == 0) {
            const double r = 3 + u(rng) * 8;
            // 19 points 0.349 radians apart make one turn (18 * 0.349 = 6.282); the exact copy of
            // the first point then closes the ring as the 20th.
            for (int k = 0; k < perVector - 1; ++k) pts.push_back(grid(cx + r * std::cos(k * 0.349), cy + r * std::sin(k * 0.349)));
            pts.push_back(pts.front());
        } else {
            double x = cx, y = cy;
            for (int k = 0; k < perVector; ++k) {
                pts.push_back(grid(x, y));
                x = std::clamp(x + u(rng) * 8 - 4, 0.0, 1000.0);
                y = std::clamp(y + u(rng) * 8 - 4, 0.0, 560.0);
            }
        }
        shapes.push_back(pts);
    }
    TMPLHeader h;
    h.Tag = "MVL4.0";
    h.Extent = {0, 0, 1000, 560};
    h.IntExtent = {-1000000, -560000, 1000000, 560000};
    h.Count = vectors;
    h.Lines = vectors / 2;
    h.Polygons = vectors / 2;
    h.MaxPoints = perVector;
    h.Name = "Bench";
    h.LineColor = 0x804000;
    h.LineWidth = -1;
    h.SymbolStyle = 1;
    h.SymbolSize = -4;
    h.FillColor = 0xC0E0C0;
    // Each offset is the previous one plus that section's size, so a changed entry size must be
    // changed here too.
    h.IndexOffset = ovnMap::kMVL4HeaderSize;
    h.IDOffset = h.IndexOffset + vectors * ovnMap::kMVL4IndexEntrySize;
    h.IDDataOffset = h.IDOffset + 4 * vectors;
    h.NameTableOffset = h.IDDataOffset + vectors; // one empty counted string each
    h.NameDataOffset = h.NameTableOffset + 4 * vectors;
    // The name section is empty, so coordinates start at the same offset.
    h.CoordOffset = h.NameDataOffset;
    QByteArray index, ids, idData, names, coords;
    for (int i = 0; i < vectors; ++i) {
        const auto& pts = shapes[size_t(i)];
        int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
        for (auto [x, y] : pts) {
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
        // The fields put into one entry total 32 bytes, which must equal kMVL4IndexEntrySize.
        for (int32_t v : {x0, y0, x1, y1}) put<int32_t>(index, v);
        // Even shapes are the polygons, as in the generating loop.
        put<int16_t>(index, i % 2 == 0 ? 3 : 2);
        put<int16_t>(index, 1);
        put<int32_t>(index, int32_t(pts.size()));
        // Taken before this shape's points are appended: at 160 bytes a shape, shape 3 starts 480
        // bytes into the coordinates.
        put<int32_t>(index, h.CoordOffset + int32_t(coords.size()));
        put<int32_t>(index, 0);
        put<int32_t>(ids, h.IDDataOffset + i);
        idData.append('\0');
        put<int32_t>(names, 0);
        for (auto [x, y] : pts) {
            put<int32_t>(coords, x);
            put<int32_t>(coords, y);
        }
    }
    const QString path = folder + "/bench.mpl";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(ovnMap::MakeMVL4Header(h) + index + ids + idData + names + coords);
    return path;
}

void BM_VectorDraw100k(benchmark::State& state)
{
    // Must outlive the drawing, since its destructor deletes the file.
    QTemporaryDir dir;
    ovnMap::registerVectorLayerKinds();
    drawLayerFullHd(state, writeFile(dir.path()));
}
BENCHMARK(BM_VectorDraw100k)->Unit(benchmark::kMillisecond);

} // namespace
