// One recomputation of the alternative after a switch, on the demo
// reference database: the task split and the water levels of the branch on
// screen, for the largest single branch and for a combination branch, and
// the retention update after switching a retention area.
#include "main/data/DataCommon.h"
#include "main/data/Records.h"
#include "main/data/ScenarioData.h"
#include "main/hydro/Hydro.h"
#include "main/shell/Globals.h"

#include "dao/Dao.h"
#include "forms/Prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// Reads the demo database once for the reference.
class Demo {
public:
    explicit Demo(const QString& ref)
    {
        qputenv("VK_REGISTRY_DIR", (dir_.path() + "/registry").toLocal8Bit());
        prompts_.acceptDefaults(true);
        dao::OpenOptions options;
        options.readOnly = true;
        gdbReference = dao::Database::OpenDatabase(QStringLiteral(VK_STAGE_DIR "/Database/ZRV_tarnel.mdb"), options);
        gdbAlternatives = CreateAlternativesDatabase(dir_.path() + "/Alternatieven.mdb");
        CheckAndCreateOnOff();
        gstrRefID = ref;
        ReadGlobalHydraulicData();
        GetSpreadData();
        ReadGlobalProjectRelatedData();
        // The tasks of 17,000 m3/s at Lobith (the second of each list) on the
        // three lower Rhine branches and a few measures and retention areas
        // switched on.
        for (int16_t b : {int16_t(2), int16_t(3), int16_t(4)})
            if (gudtTasks(b).LastTaskIndex >= 1) gudtRivers(b).TaskIndex = 1;
        for (const char* code : {"WL_DV_01", "IJ_DV_01", "NR_UV_01", "RET_WL_01", "RET_NR_01"})
            gudtProjects(GetProjectIndex(QString::fromLatin1(code))).State = kStateActive;
        UpdateRetentionFactors(GetProjectIndex(QStringLiteral("RET_WL_01")));
        ResetDistributionFactor();
    }
    ~Demo()
    {
        gdbReference.reset();
        gdbAlternatives.reset();
        data::resetTables();
    }

private:
    QTemporaryDir dir_;
    forms::PromptRecorder prompts_;
};

// The largest single branch: the most kilometre points.
int16_t largestBranch()
{
    int16_t best = 0;
    for (int b = 0; b <= gudtRivers(0).LastRiverID; ++b)
        if (gudtRiverData(b).LastIndex > gudtRiverData(best).LastIndex) best = static_cast<int16_t>(b);
    return best;
}

void recompute(int16_t branch)
{
    SplitTask(branch);
    ComputeRiverDataResults(gudtRivers(branch).TaskIndex, branch);
}

void BM_RecomputeLargestBranch(benchmark::State& state, const char* ref)
{
    Demo demo{QString::fromLatin1(ref)};
    const int16_t branch = largestBranch();
    for (auto _ : state) {
        recompute(branch);
        benchmark::DoNotOptimize(gudtRiverData(branch).ResultingTask(0));
    }
}

// The Boven-Rijn: the whole split (both bifurcations, with their lookups on
// the reference database) before its own water levels.
void BM_RecomputeTopBranch(benchmark::State& state, const char* ref)
{
    Demo demo{QString::fromLatin1(ref)};
    for (auto _ : state) {
        recompute(0);
        benchmark::DoNotOptimize(gudtRiverData(0).ResultingTask(0));
    }
}

void BM_RecomputeCombination(benchmark::State& state, const char* ref)
{
    Demo demo{QString::fromLatin1(ref)};
    const QStringList fields = gcolCombinations.Item(QStringLiteral("K1001")).split(QLatin1Char(','));
    std::vector<int16_t> members;
    for (int i = 2; i < fields.size(); ++i) members.push_back(static_cast<int16_t>(fields[i].toInt()));
    for (auto _ : state) {
        for (int16_t m : members) recompute(m);
        benchmark::DoNotOptimize(gudtRivers(members.front()).ResultArea);
    }
}

// Switching a retention area: every reduction factor, the detention of the
// IVB area and the distribution factors, then the branch's water levels.
void BM_SwitchRetention(benchmark::State& state)
{
    Demo demo{QStringLiteral("HNT")};
    const int32_t p = GetProjectIndex(QStringLiteral("RET_WL_01"));
    for (auto _ : state) {
        UpdateRetentionFactors(p);
        ResetDistributionFactor();
        recompute(2);
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_RecomputeLargestBranch, ZRV, "ZRV")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecomputeLargestBranch, HNT, "HNT")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecomputeTopBranch, ZRV, "ZRV")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecomputeTopBranch, HNT, "HNT")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecomputeCombination, ZRV, "ZRV")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecomputeCombination, HNT, "HNT")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchRetention)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
