// The measures spreadsheet of the main window, off-screen: a whole fill of
// 400 measures with 20 metadata columns (five of them parents of detail
// rows), one switch's refresh of a row, and the "only selected" filter over
// every row.
#include "main/data/Records.h"
#include "main/data/SpreadCaptions.h"
#include "main/mainwindow/frmMain.h"
#include "main/shell/Globals.h"
#include "main/spreadsheet/Sheet.h"

#include "forms/FlexGrid.h"
#include "forms/Prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kProjects = 400;
constexpr int kColumns = 20;
constexpr int kDetails = 5;

// Tables of one branch with its measures, built once.
void buildTables()
{
    glngFirstRiverID = 2;
    // Both bounds are 2, so the array has one element, at the index that the measures' RiverID and
    // gintCurrentRiver use.
    gudtRivers.ReDim(2, 2);
    gudtRivers(2).Name = QStringLiteral("Waal");
    gudtRivers(2).LastRiverID = 2;
    gstrTypeDescriptions.ReDim(0, 10);
    for (int t = 1; t <= 10; ++t) gstrTypeDescriptions(t) = QStringLiteral("Type %1").arg(t);
    // Entries 1 to 20 are columns of their own; 21 to 25 are details with column number 0 and a
    // parent among 1 to 5. Entry 23, for example, belongs to column 3.
    const int rows = kColumns + kDetails;
    gudtSpreadData.ReDim(0, rows);
    for (int j = 1; j <= rows; ++j) {
        SpreadDataRecord& m = gudtSpreadData(j);
        const bool detail = j > kColumns;
        m.ColNr = detail ? 0 : j;
        m.ParentCol = detail ? j - kColumns : 0;
        m.ColWidth = 1000;
        // Every third entry has this format, and the same entries get the text "+" instead of a
        // number in MetaValues below. The two conditions must stay equal.
        m.Format = j % 3 == 0 ? QStringLiteral("<>") : QStringLiteral("0.00");
        m.TabHdr = QStringLiteral("Kolom|%1").arg(j);
        m.Descript = QStringLiteral("Waarde %1").arg(j);
        m.Unit = QStringLiteral("m");
        m.SIGNAL_VALUE = j % 4 == 0 ? vb::Variant(QStringLiteral("> 50")) : vb::Variant(vb::Null{});
    }
    const int last = kColumns + 11;
    gintDisplayColumn.ReDim(0, last);
    glngLogicalColumn.ReDim(0, last);
    glngColumnWidth.ReDim(0, last);
    // Display and logical order start out identical.
    for (int i = 0; i <= last; ++i) gintDisplayColumn(i) = glngLogicalColumn(i) = i;
    gudtProjects.ReDim(0, kProjects - 1);
    for (int i = 0; i < kProjects; ++i) {
        ProjectRecord& p = gudtProjects(i);
        p.Code = QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0'));
        p.Name = QStringLiteral("Maatregel %1").arg(i);
        p.RiverID = 2;
        // Measures start 0.25 apart and are 1.5 long, so neighbours overlap. The last one runs
        // from 959.75 to 961.25.
        p.BeginKm = 860.0f + i * 0.25f;
        p.EndKm = p.BeginKm + 1.5f;
        p.Side = QStringLiteral("L");
        // Gives 1 to 10, the filled range of gstrTypeDescriptions.
        p.Type = int16_t(1 + i % 10);
        p.State = i % 7 == 0 ? kStateActive : kStateInactive;
        p.NrPhotos = int16_t(i % 3);
        p.HasContour = i % 2 == 0;
        p.MetaValues.ReDim(0, rows);
        // The remainder comes before the multiplication: i = 10 and j = 20 give 200 % 97 = 6, then
        // 7.5. Values reach at most 120, so they fall on both sides of the 50 in SIGNAL_VALUE.
        for (int j = 1; j <= rows; ++j) p.MetaValues(j) = j % 3 == 0 ? vb::Variant(QStringLiteral("+")) : vb::Variant((i * j) % 97 * 1.25);
    }
}

struct Window {
    Window()
    {
        // Set before the main window is created, so that settings looked up through this variable
        // land in the temporary folder. As the first member, dir is also destroyed last, after
        // prompts and main.
        qputenv("VK_REGISTRY_DIR", (dir.path() + "/registry").toLocal8Bit());
        prompts.acceptDefaults(true);
        buildTables();
        main = MainWindow();
        main->SetDefaultColumnWidths();
        main->Load();
        main->resize(1400, 900);
        subSpreadCaptions();
        gintCurrentRiver = 2;
    }
    QTemporaryDir dir;
    forms::PromptRecorder prompts;
    std::shared_ptr<frmMain> main;
};

Window& window()
{
    // Built at the first call, not at program start, because widgets need the QApplication that
    // main() creates first. All benchmarks share this one window and the global tables.
    static Window w;
    return w;
}

void BM_FillSpreadsheet(benchmark::State& state)
{
    frmMain& main = *window().main;
    for (auto _ : state) main.FillSpreadsheet(2);
    state.counters["rows"] = main.vsFlexArray->Rows() - 6;
}
BENCHMARK(BM_FillSpreadsheet)->Unit(benchmark::kMillisecond);

void BM_RefreshOneRow(benchmark::State& state)
{
    frmMain& main = *window().main;
    // The sheet must hold the rows before single ones can be refreshed.
    main.FillSpreadsheet(2);
    int i = 0;
    for (auto _ : state) {
        // 37 and 400 have no common factor, so the steps 0, 37, 74 and so on reach every measure
        // once before repeating. Switching the state gives each refresh a real change to show.
        const int p = (i++ * 37) % kProjects;
        gudtProjects(p).State = gudtProjects(p).State == kStateActive ? kStateInactive : kStateActive;
        main.UpdateVisualStateSpreadSheet(p);
    }
}
BENCHMARK(BM_RefreshOneRow)->Unit(benchmark::kMicrosecond);

void BM_OnlySelectedFilter(benchmark::State& state)
{
    frmMain& main = *window().main;
    main.FillSpreadsheet(2);
    for (auto _ : state) {
        // The box flips on each pass, so the reported time averages switching the filter on and
        // off.
        main.chkOnlySelected->setChecked(!main.chkOnlySelected->isChecked());
        main.sheet().chkOnlySelected_Click();
    }
}
BENCHMARK(BM_OnlySelectedFilter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin when the QApplication is constructed, so this has to come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The static Window outlives main(), but widgets must be gone before app is destroyed, so its
    // reference is dropped here while app still exists.
    window().main.reset();
    releaseMainWindow();
    return 0;
}
