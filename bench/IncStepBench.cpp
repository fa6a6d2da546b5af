// An incremental file of one million cell records (a 1,000 x 1,000 grid,
// 100 time steps of 10,000 changed cells each): reading its header and the
// records of its parameter, and stepping through every step from the first
// to the last and back one step at a time, as an animation does.
#include "map/grid/D2Grid.h"
#include "map/grid/DataInc.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>


using namespace ovngrid;

namespace {

constexpr int kCells = 1000;
constexpr int kSteps = 100;
constexpr int kPerStep = 10000;

const QString& incFile()
{
    static const QString path = [] {
        const QString name = QDir::temp().filePath(QStringLiteral("vk_bench_steps.inc"));
        QByteArray text = "INC1.0\r\nDOMAIN NUMBER\r\n1 MAIN\r\nMAIN DIMENSIONS M N 1000 1000\r\n"
                          "GRID DX DY ORIGIN 25 25 100000 400000\r\nSTART TIME T0: 2000.01.01 00:00:00\r\n"
                          "CLASSES OF INCREMENTAL FILE DEPTH\r\n";
        for (int c = 1; c <= 8; ++c) text += QByteArray::number(c * 0.25) + "\r\n";
        text += "ENDCLASSES\r\n";
        // Each step gives 10,000 different cells (ten columns that move on
        // from step to step, every row) the step's class, 1 to 8 in turn.
        for (int t = 1; t <= kSteps; ++t) {
            text += QByteArray::number(t * 0.5) + " 0 1 1\r\n";
            const QByteArray cls = QByteArray::number((t - 1) % 8 + 1);
            for (int k = 0; k < kPerStep; ++k) {
                const int col = ((k / kCells) * 97 + t * 13) % kCells + 1;
                const int row = k % kCells + 1;
                text += QByteArray::number(col) + ' ' + QByteArray::number(row) + ' ' + cls + "\r\n";
            }
        }
        QFile f(name);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return name;
    }();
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
