// Reads of a HIS result file through the mapped-data facade: one series at
// every location, one location's history, and a mapped series. The file
// (4 parameters, 20000 locations, 100 records: 32 MB) is written once into
// the temporary folder.
#include "map/resultdata/MappedData.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

// One record takes 4 bytes of time plus P * L * 4 bytes of values, 320,004 bytes, so N records
// make up the 32 MB.
constexpr int P = 4;
constexpr int L = 20000;
constexpr int N = 100;

QByteArray fixed(const char* text, int width)
{
    // The last argument cuts longer text, so a field has exactly the given width and the fields
    // after it keep their offsets.
    return QByteArray(text).leftJustified(width, ' ', true);
}

void put32(QByteArray& b, quint32 v)
{
    char raw[4];
    qToLittleEndian(v, raw);
    b.append(raw, 4);
}

const QString& hisFile()
{
    // The initializer runs at the first call only. The benchmarks call this function ahead of
    // their loops, so writing the file isn't timed.
    static const QString path = [] {
        const QString p = QDir::temp().filePath(QStringLiteral("vk_bench_results.his"));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        QByteArray b = fixed("Benchmark", 40) + fixed("", 40) + fixed("", 40)
            + fixed("T0: 2000.01.01 00:00:00  (scu=       1s)", 40);
        put32(b, P);
        put32(b, L);
        for (int p = 0; p < P; ++p)
            b += fixed("Parameter", 20);
        for (int l = 0; l < L; ++l) {
            put32(b, quint32(l + 1));
            b += fixed("Location", 20);
        }
        f.write(b);
        QByteArray record;
        for (int t = 1; t <= N; ++t) {
            record.clear();
            // The header's unit is 1 s, so records are an hour apart: t = 1 is 3600 and the last,
            // t = 100, is 360000.
            put32(record, quint32(t * 3600));
            for (int i = 0; i < P * L; ++i) {
                // The remainder is taken first: t = 3 and i = 100 give 3 + 3 = 6.
                const float v = float(t + i % 97);
                quint32 bits;
                // Copies the float's bit pattern, so that put32 can write it in little-endian
                // order like the integers.
                std::memcpy(&bits, &v, 4);
                put32(record, bits);
            }
            f.write(record);
        }
        return p;
    }();
    return path;
}

void BM_HisSeries(benchmark::State& state)
{
    ovndata::CMappedData data;
    data.FileOpen(hisFile());
    ovndata::SingleArray out;
    for (auto _ : state) {
        data.GetDataSeries(2, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_HisSeries)->Unit(benchmark::kMillisecond);

void BM_HisHistory(benchmark::State& state)
{
    ovndata::CMappedData data;
    data.FileOpen(hisFile());
    ovndata::SingleArray out;
    for (auto _ : state) {
        data.GetDataHistory(2, L / 2, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_HisHistory)->Unit(benchmark::kMillisecond);

void BM_HisMappedSeries(benchmark::State& state)
{
    ovndata::CMappedData data;
    data.FileOpen(hisFile());
    vb::Array<QString> keys(1, L / 10);
    // The keys "10", "20" up to "20000" match location numbers written by hisFile, which run from
    // 1 to L, so each key exists in the file.
    for (int j = 1; j <= L / 10; ++j)
        keys[j] = QString::number(j * 10);
    vb::Array<int32_t> mapped;
    // Done once, outside the timing. The loop below makes the same call as BM_HisSeries, so the
    // two differ only by what this call leaves in data.
    data.GetMappedKeys(ovndata::ddMapByID, keys, mapped);
    ovndata::SingleArray out;
    for (auto _ : state) {
        data.GetDataSeries(2, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_HisMappedSeries)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
