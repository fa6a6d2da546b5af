// A click that switches a polygon's measure on the clickable map, on the
// demo data: the switch, the recomputation of the branch on screen and the
// map's recolouring (every polygon's state, the values handed to the map,
// a full redraw of the demo map into 1920 x 1080 pixels).
#include "main/data/DataCommon.h"
#include "main/data/Records.h"
#include "main/data/ScenarioData.h"
#include "main/hydro/Hydro.h"
#include "main/media/frmClickMap.h"
#include "main/shell/Globals.h"

#include "dao/Dao.h"
#include "forms/Application.h"
#include "forms/Prompts.h"
#include "map/mapcontrol/MapControl.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_SwitchRecomputeAndRecolour1920x1080(benchmark::State& state)
{
    QTemporaryDir dir;
    qputenv("VK_REGISTRY_DIR", (dir.path() + "/registry").toLocal8Bit());
    forms::PromptRecorder prompts;
    prompts.acceptDefaults(true);
    forms::App().setPath(QStringLiteral(VK_STAGE_DIR "/bin"));
    dao::OpenOptions options;
    options.readOnly = true;
    gdbReference = dao::Database::OpenDatabase(QStringLiteral(VK_STAGE_DIR "/Database/ZRV_tarnel.mdb"), options);
    gdbAlternatives = CreateAlternativesDatabase(dir.path() + "/Alternatieven.mdb");
    CheckAndCreateOnOff();
    gstrRefID = QStringLiteral("ZRV");
    ReadGlobalHydraulicData();
    GetSpreadData();
    ReadGlobalProjectRelatedData();
    gintCurrentRiver = 2;

    frmClickMap window;
    window.Show();
    window.objMap->resize(1920, 1080);
    window.objMap->ZoomToExtent(182000, 427000, 211000, 447000);
    window.objMap->Redraw();
    const int32_t project = GetProjectIndex(QStringLiteral("WL_NG_01"));
    for (auto _ : state) {
        ChangeProjectState(project);
        SplitTask(gintCurrentRiver);
        ComputeRiverDataResults(gudtRivers(gintCurrentRiver).TaskIndex, gintCurrentRiver);
        window.UpdateVisualStateClickmap();
        benchmark::DoNotOptimize(window.objMap->image().constBits());
    }
    if (window.objMap->image().size() != QSize(1920, 1080)) state.SkipWithError("the map is not 1920 x 1080");
    window.Unload();
    gdbReference.reset();
    gdbAlternatives.reset();
    data::resetTables();
}
BENCHMARK(BM_SwitchRecomputeAndRecolour1920x1080)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
