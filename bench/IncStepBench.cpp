// An incremental file of one million cell records (a 1,000 x 1,000 grid,
// 100 time steps of 10,000 changed cells each): reading its header and the
// records of its parameter, and stepping through every step from the first
// to the last and back one step at a time, as an animation does.
#include "map/grid/D2Grid.h"
#include "map/grid/DataInc.h"

#include "IncBenchFile.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>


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

} // namespace

BENCHMARK(BM_IncRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_IncStepForwardAndBack)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
