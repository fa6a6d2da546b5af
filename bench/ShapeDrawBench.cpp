// Shape files of 100,000 vertices (2,500 polygons and 2,500 lines of 20
// points each): drawn through a map into a 1920 x 1080 image, and hit tests
// at random points (each a scan of the index and the records' boxes).
#include "bench/MapDrawSupport.h"
#include "gdi/Gdi.h"
#include "map/document/Display.h"
#include "map/document/Map.h"
#include "map/shape/Shape.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

template <class T>
void le(QByteArray& b, T v)
{
    // The buffer follows T, so callers name the type to fix the field's width: le<int32_t> appends
    // 4 bytes, le<double> 8.
    char c[sizeof(T)];
    qToLittleEndian<T>(v, c);
    b.append(c, sizeof(T));
}
// The format mixes byte orders: record headers, index entries and the file length are big-endian,
// the shape contents little-endian.
void be(QByteArray& b, int32_t v)
{
    char c[4];
    qToBigEndian<int32_t>(v, c);
    b.append(c, 4);
}

// A polygon file (type 5) whose odd records are polylines (type 3), on the
// world 0..1000 x 0..560.
QString writeShapes(const QString& folder)
{
    // A fixed seed gives the same shapes in every run, which keeps timings comparable.
    std::mt19937 rng(20);
    std::uniform_real_distribution<double> u(0, 1);
    const int perVector = 20, vectors = 5000;
    QByteArray body, index;
    for (int i = 0; i < vectors; ++i) {
        std::vector<std::pair<double, double>> pts;
        const double cx = 10 + u(rng) * 980, cy = 10 + u(rng) * 540;
        if (i % 2 == 0) {
            const double r = 3 + u(rng) * 8;
            // 19 points at steps of 0.349 radians, about 20 degrees, go round almost the full
            // circle (18 * 0.349 = 6.282). The copy of the first point then closes the ring
            // exactly and brings the count to perVector.
            for (int k = 0; k < perVector - 1; ++k) pts.emplace_back(cx + r * std::cos(k * 0.349), cy + r * std::sin(k * 0.349));
            pts.push_back(pts.front());
        } else {
            double x = cx, y = cy;
            for (int k = 0; k < perVector; ++k) {
                pts.emplace_back(x, y);
                // Each step moves by -4 to 4 in both directions; the clamp keeps the line inside
                // the world given in the header.
                x = std::clamp(x + u(rng) * 8 - 4, 0.0, 1000.0);
                y = std::clamp(y + u(rng) * 8 - 4, 0.0, 560.0);
            }
        }
        // Inverted start values, so the first point replaces all four.
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (auto [x, y] : pts) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        QByteArray c;
        // The content is type, box, part count, point count, start of the only part, then the
        // points: 4 + 32 + 4 + 4 + 4 + 320 = 368 bytes.
        le<int32_t>(c, i % 2 == 0 ? 5 : 3);
        for (double v : {x0, y0, x1, y1}) le<double>(c, v);
        le<int32_t>(c, 1);
        le<int32_t>(c, perVector);
        le<int32_t>(c, 0);
        for (auto [x, y] : pts) le<double>(c, x), le<double>(c, y);
        // Offsets and lengths count 16-bit words, and the 100-byte file header is the first 50.
        // The offset must be taken before this record goes into body. A record is 8 + 368 = 376
        // bytes or 188 words, so the first two offsets are 50 and 238.
        be(index, 50 + int32_t(body.size() / 2));
        be(index, int32_t(c.size() / 2));
        be(body, i + 1);
        be(body, int32_t(c.size() / 2));
        body += c;
    }
    // The length passed in includes the header itself. For the index that is 50 + 5000 * 8 / 2 =
    // 20050 words.
    auto header = [](int32_t words) {
        QByteArray h;
        be(h, 9994);
        h.append(QByteArray(20, '\0'));
        be(h, words);
        le<int32_t>(h, 1000);
        le<int32_t>(h, 5);
        for (double v : {0.0, 0.0, 1000.0, 560.0}) le<double>(h, v);
        h.append(QByteArray(32, '\0'));
        return h;
    };
    const QString base = folder + "/bench";
    QFile shp(base + ".shp"), shx(base + ".shx");
    shp.open(QIODevice::WriteOnly);
    shp.write(header(50 + int32_t(body.size() / 2)) + body);
    shx.open(QIODevice::WriteOnly);
    shx.write(header(50 + int32_t(index.size() / 2)) + index);
    // Both QFile objects close when they go out of scope here, so the data is flushed before a
    // caller opens the files.
    return base + ".shp";
}

void BM_ShapeDraw100k(benchmark::State& state)
{
    QTemporaryDir dir;
    ovnMap::registerShapeLayerKind();
    drawLayerFullHd(state, writeShapes(dir.path()));
}
BENCHMARK(BM_ShapeDraw100k)->Unit(benchmark::kMillisecond);

void BM_ShapeHitTest(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = writeShapes(dir.path());
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> x(0, 1000), y(0, 560);
    QString id, name;
    int32_t type = 0;
    TRectDouble box;
    // Drawing the two random numbers is part of the timed work.
    for (auto _ : state) benchmark::DoNotOptimize(FindShapeAtPoint(file, x(rng), y(rng), 1, id, name, type, box));
}
BENCHMARK(BM_ShapeHitTest)->Unit(benchmark::kMillisecond);

} // namespace
