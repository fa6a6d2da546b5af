// Classifications of many classes written and read, the three ways the
// program keeps them:
// - LegendSave: a grid's legend file (".leg", also the layer's "save as
//   default") of 10,000 classes saved, after it was read from the 39 bytes
//   "[Z-Data]" + "Ranges=10000" that name that many classes.
// - LegendRead: the same file of 10,000 classes read back.
// - MapClassificationRead: the classification of a map document's grid
//   layer with 10,000 classes read from its section.
// Each writes or reads a file of about 10,000 key lines; a time that grew
// with their square (seconds where these take milliseconds) is the fault
// that these rows watch.
#include "map/mapfile/Classification.h"
#include "map/mapfile/MapFileText.h"
#include "map/objects/DataProperties.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kClasses = 10000;

const QTemporaryDir& workFolder()
{
    static const QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/vk_bench_mapfile_XXXXXX"));
    return dir;
}

QString filePath(const QString& name) { return workFolder().filePath(name); }

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) std::abort();
}

// The settings of kClasses classes, as the legend reader makes them of a
// section that only names their count.
CDataProperties& manyClasses()
{
    static CDataProperties p = [] {
        const QString seed = filePath(QStringLiteral("seed.leg"));
        writeFile(seed, "[Z-Data]\r\nRanges=" + QByteArray::number(kClasses) + "\r\n");
        CDataProperties q;
        if (!q.RetrieveFrom(seed, QStringLiteral("Z-Data")) || q.NrOfClasses() != kClasses) std::abort();
        return q;
    }();
    return p;
}

void LegendSave(benchmark::State& state)
{
    CDataProperties& p = manyClasses();
    const QString file = filePath(QStringLiteral("save.leg"));
    for (auto _ : state) {
        QFile::remove(file);
        if (!p.SaveTo(file, QStringLiteral("Z-Data"))) state.SkipWithError("the legend was not saved");
    }
    state.counters["classes"] = kClasses;
}
BENCHMARK(LegendSave)->Unit(benchmark::kMillisecond);

void LegendRead(benchmark::State& state)
{
    const QString file = filePath(QStringLiteral("read.leg"));
    if (!manyClasses().SaveTo(file, QStringLiteral("Z-Data"))) std::abort();
    for (auto _ : state) {
        CDataProperties q;
        if (!q.RetrieveFrom(file, QStringLiteral("Z-Data")) || q.NrOfClasses() != kClasses)
            state.SkipWithError("the legend was not read");
    }
    state.counters["classes"] = kClasses;
}
BENCHMARK(LegendRead)->Unit(benchmark::kMillisecond);

void MapClassificationRead(benchmark::State& state)
{
    mapfile::MapFileWriter w;
    w.line(QStringLiteral("[Layer1:Thematic]"));
    WriteClassification(w, manyClasses());
    w.blank();
    const QByteArray bytes = w.bytes();
    for (auto _ : state) {
        mapfile::MapFileReader r(bytes);
        r.FindLine(QStringLiteral("[Layer1:Thematic]"));
        CDataProperties q;
        ReadClassification(r, q);
        if (q.NrOfClasses() != kClasses) state.SkipWithError("the classification was not read");
    }
    state.counters["classes"] = kClasses;
}
BENCHMARK(MapClassificationRead)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
