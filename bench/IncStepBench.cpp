// An incremental file of one million cell records (a 1,000 x 1,000 grid,
// 100 time steps of 10,000 changed cells each): reading its header and the
// records of its parameter, and stepping through every step from the first
// to the last and back one step at a time, as an animation does; and the
// header of a file whose class table is 3.8 MB.
#include "map/grid/D2Grid.h"
#include "map/grid/DataInc.h"

#include "IncBenchFile.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>


using namespace ovngrid;

namespace {

constexpr int kCells = 1000;
constexpr int kSteps = 100;
constexpr int kPerStep = 10000;

// Each step gives 10,000 different cells (ten columns that move on from
// step to step, every row) the step's class.
const QString& incFile()
{
    static const QString path =
        writeIncBenchFile(QStringLiteral("vk_bench_steps.inc"), kSteps, kPerStep, 97, "100000 400000");
    return path;
}

std::unique_ptr<CD2Grid> incBenchLayer()
{
    auto layer = std::make_unique<CD2Grid>();
    layer->setID(QStringLiteral("MAIN"));
    layer->setCols(kCells);
    layer->setRows(kCells);
    layer->setCornerPosition(dgCPLeftBottom);
    return layer;
}

void BM_IncRead(benchmark::State& state)
{
    const auto layer = incBenchLayer();
    int64_t records = 0;
    for (auto _ : state) {
        CDataInc data;
        data.setParent(layer.get());
        data.setFilename(incFile());
        if (!data.LoadHeader() || !data.LoadData(1)) state.SkipWithError("the file did not read");
        records = 0;
        for (int t = 0; t <= static_cast<IData&>(data).NrOfTimeSteps(); ++t) records += data.StepRecordCount(t);
    }
    state.counters["records"] = double(records);
}

void BM_IncStepForwardAndBack(benchmark::State& state)
{
    const auto layer = incBenchLayer();
    CDataInc data;
    data.setParent(layer.get());
    data.setFilename(incFile());
    if (!data.LoadHeader() || !data.LoadData(1)) state.SkipWithError("the file did not read");
    int64_t changed = 0;
    for (auto _ : state) {
        changed = 0;
        for (int t = 1; t <= kSteps; ++t) {
            data.ApplySteps(t, t, layer.get(), false);
            changed += data.ChangedCount();
        }
        for (int t = kSteps - 1; t >= 1; --t) {
            data.ApplySteps(t, t, layer.get(), false);
            changed += data.ChangedCount();
        }
    }
    state.counters["changed cells"] = double(changed);
}

// A class table of 3.8 MB: 3,000 parameters and 256 classes, the most the
// reader takes. Reading the header reads it whole.
const QString& wideClassTable()
{
    static const QString path = [] {
        const QString name = QDir::temp().filePath(QStringLiteral("vk_bench_classes.inc"));
        QByteArray text = "MAIN DIMENSIONS M N 1000 1000\r\nGRID DX X0 Y0 25 0 0\r\nCLASSES OF INCREMENTAL FILE";
        constexpr int kParameters = 3000;
        for (int p = 1; p <= kParameters; ++p) text += " P" + QByteArray::number(p);
        text += "\r\n";
        for (int c = 1; c <= 256; ++c) {
            const QByteArray value = QByteArray::number(c * 0.25) + ' ';
            text += value.repeated(kParameters) + "\r\n";
        }
        text += "ENDCLASSES\r\n";
        QFile f(name);
        if (f.open(QIODevice::WriteOnly)) f.write(text);
        return name;
    }();
    return path;
}

void BM_IncWideClassTable(benchmark::State& state)
{
    const auto layer = incBenchLayer();
    for (auto _ : state) {
        CDataInc data;
        data.setParent(layer.get());
        data.setFilename(wideClassTable());
        if (!data.LoadHeader()) state.SkipWithError("the header did not read");
        benchmark::DoNotOptimize(static_cast<IData&>(data).NrOfParameters());
    }
    state.counters["MB"] = double(QFileInfo(wideClassTable()).size()) / 1e6;
}

} // namespace

BENCHMARK(BM_IncRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_IncStepForwardAndBack)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_IncWideClassTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
