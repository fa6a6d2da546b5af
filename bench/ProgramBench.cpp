// What users wait on in the program, on the demo data in a profile that has
// started before (the alternatives database exists and holds five stored
// alternatives, the disclaimer is switched off), off-screen:
// - the start to the main window: the benchmark starts itself as a new
//   process that runs the program's start (the program's libraries, its
//   application object and Main()), which reports back once Main() has
//   shown and painted the main window;
// - the user's switch of a measure: a click on its row in the spreadsheet
//   (ChangeProjectState, RecalcAlt with the chart's series and the panels),
//   then the pending repaints of the chart, the row and the status bar; an
//   ordinary measure and a retention area of the Waal, each switched on and
//   off in turn;
// - the report of the alternative for the whole region, filled into the
//   report viewer and painted; and, on a display (xvfb-run), from the
//   chooser's OK to the viewer painted on screen, in a process of its own on
//   the X platform with the program's own viewer shown modally;
// - the score table over the five stored alternatives: computed (each
//   alternative switched on alone and recomputed, the current one restored),
//   filled and shown.
#include "main/data/Records.h"
#include "main/data/ScenarioData.h"
#include "main/dialogs/frmAltInfo.h"
#include "main/mainwindow/frmMain.h"
#include "main/report/ReportScope.h"
#include "main/report/ReportWindows.h"
#include "main/report/ShowReport.h"
#include "main/score/ScoreData.h"
#include "main/score/frmAltScore.h"
#include "main/score/frmScoreTable.h"
#include "main/shell/Globals.h"
#include "main/shell/Settings.h"
#include "main/shell/Startup.h"
#include "main/spreadsheet/Sheet.h"

#include "dao/Dao.h"
#include "forms/Application.h"
#include "forms/FlexGrid.h"
#include "forms/Prompts.h"
#include "forms/RichTextBox.h"
#include "registry/Registry.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::string gSelf; // this program, for the start case

// What the program's entry does before Main(), with the program folder of
// the demo copy.
void prepareProgram(const QString& root)
{
    auto& App = forms::App();
    App.setTitle(QStringLiteral("Vlietkompas"));
    App.setVersion(2, 0, 10);
    App.setProductName(QStringLiteral("Vlietkompas"));
    App.setCompanyName(QStringLiteral("Ferwold Labs"));
    App.setPath(root + "/bin");
    App.setCommand(QString());
    shell::registerComponents();
}

// A copy of the staged demo data in a profile that has started before.
class Profile {
public:
    Profile()
    {
        const QString stage = QStringLiteral(VK_STAGE_DIR);
        const QString root = dir_.path();
        for (const char* sub : {"bin", "Database", "map", "xdg/Vlietkompas", "registry"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        QFile::copy(stage + "/bin/Vlietkompas.lng", root + "/bin/Vlietkompas.lng");
        QFile::copy(stage + "/Database/ZRV_tarnel.mdb", root + "/Database/ZRV_tarnel.mdb");
        for (const QString& f : QDir(stage + "/map").entryList(QDir::Files))
            QFile::copy(stage + "/map/" + f, root + "/map/" + f);
        qputenv("VK_REGISTRY_DIR", (root + "/registry").toLocal8Bit());
        qputenv("XDG_DATA_HOME", (root + "/xdg").toLocal8Bit());
        reg::reload();
        const QString alternatives = root + "/xdg/Vlietkompas/AlternatievenZRV.mdb";
        {
            forms::PromptRecorder prompts;
            prompts.acceptDefaults();
            dao::OpenOptions readOnly;
            readOnly.readOnly = true;
            gdbReference = dao::Database::OpenDatabase(root + "/Database/ZRV_tarnel.mdb", readOnly);
            gdbAlternatives = CreateAlternativesDatabase(alternatives);
            CheckAndCreateOnOff();
            const char* const stored[][5] = {
                {"WL_NG_01", "WL_DV_01", "WL_UV_01", "RET_WL_01", nullptr},
                {"IJ_DV_01", "IJ_ZB_01", "MA_UV_01", "MA_RV_01", nullptr},
                {"PK_NG_01", "NR_NG_01", "BR_KV_01", nullptr, nullptr},
                {"RET_MA_01", "MA_UV_01", "BM_UV_01", nullptr, nullptr},
                {"WL_NG_01", "IJ_DV_01", "NR_NG_01", "MA_RV_01", "RET_WL_01"}};
            int n = 0;
            for (const auto& codes : stored) {
                gdbAlternatives->Execute(QStringLiteral("INSERT INTO \"Alternatieven\"(\"Alternatief\") VALUES (?)"),
                                         {vb::Variant(QStringLiteral("Alternatief %1").arg(++n))});
                auto rs = gdbAlternatives->OpenRecordset(
                    QStringLiteral("SELECT max(\"AltID\") AS \"id\" FROM \"Alternatieven\""), dao::dbOpenSnapshot);
                const int32_t id = rs->Value(QStringLiteral("id")).toLong();
                rs->Close();
                for (const char* code : codes)
                    if (code)
                        gdbAlternatives->Execute(
                            QStringLiteral("INSERT INTO \"ProjectsInAlternative\"(\"AltID\", \"ProjectCode\") VALUES (?, ?)"),
                            {vb::Variant(id), vb::Variant(QString::fromLatin1(code))});
            }
            gdbAlternatives.reset();
            gdbReference.reset();
        }
        RegSetString(HKEY_CURRENT_USER, gstrRegKey, "UserDatabase", alternatives);
        RegSetString(HKEY_CURRENT_USER, RegSubKey("Windows"), "Disclaimer", "False");
    }
    QString root() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

Profile& profile()
{
    static Profile p;
    return p;
}

// ---- the start ---------------------------------------------------------------------------------

// One start of the program in a new process; seconds until it reports the
// main window shown, or a negative value when it did not. inMain: the
// seconds the child spent in Main() (the rest is the process's start: the
// loading of the libraries and the application object).
double timedStart(double& inMain)
{
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const std::string root = profile().root().toStdString();
    const std::string notify = std::to_string(fds[1]);
    const auto begin = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        ::execl(gSelf.c_str(), gSelf.c_str(), "--vk-start-child", root.c_str(), notify.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(fds[1]);
    double reported = -1;
    const bool shown = child > 0 && ::read(fds[0], &reported, sizeof reported) == sizeof reported && reported >= 0;
    inMain = reported;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    ::close(fds[0]);
    if (child > 0) {
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    return shown ? seconds : -1;
}

void BM_StartToMainWindow(benchmark::State& state)
{
    double inMain = 0, mainTotal = 0;
    if (timedStart(inMain) < 0) { // the first start after the copy fills the caches
        state.SkipWithError("the program did not start");
        return;
    }
    for (auto _ : state) {
        const double s = timedStart(inMain);
        if (s < 0) {
            state.SkipWithError("the program did not start");
            break;
        }
        mainTotal += inMain;
        state.SetIterationTime(s);
    }
    if (state.iterations() > 0) state.counters["Main_ms"] = 1000.0 * mainTotal / double(state.iterations());
}
BENCHMARK(BM_StartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

// The child: the program's start, then a byte to the parent and away.
int startChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    prepareProgram(QString::fromLocal8Bit(argv[2]));
    const auto begin = std::chrono::steady_clock::now();
    Main();
    const double inMain = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const int fd = std::atoi(argv[3]);
    const double report = mainWindowExists() && MainWindow()->isVisible() ? inMain : -1;
    [[maybe_unused]] const auto written = ::write(fd, &report, sizeof report);
    std::fflush(nullptr);
    ::_exit(0);
}

// ---- the program in this process ---------------------------------------------------------------

// The report viewer without its modal loop: filled as always, then shown,
// painted and hidden.
class ShownViewer : public report::ReportViewer {
public:
    void setBodyFontSize(int points) override { real().setBodyFontSize(points); }
    void loadHeaderFile(const QString& path) override { real().loadHeaderFile(path); }
    void setHeaderRtf(const QString& rtf) override { real().setHeaderRtf(rtf); }
    void setBodyRtf(const QString& rtf) override { real().setBodyRtf(rtf); }
    void setPrinterTarget() override { real().setPrinterTarget(); }
    void setLocked(bool locked) override { real().setLocked(locked); }
    void setASCIIFile(const QString& path) override { real().setASCIIFile(path); }
    void showModal() override
    {
        real().Show();
        real().repaint();
        real().Hide();
    }
    void PrintAltInfo() override {}
    void releasePrinterTarget() override { real().releasePrinterTarget(); }

private:
    static frmAltInfo& real() { return AltInfoWindow(); }
};

class BenchReportWindows : public report::ReportWindows {
public:
    report::ReportViewer& viewer() override { return viewer_; }

private:
    ShownViewer viewer_;
};

// The program started once in this process, main window on screen.
struct Running {
    Running()
    {
        prompts.acceptDefaults();
        prepareProgram(profile().root());
        Main();
        main = MainWindow();
        main->resize(1400, 900);
        QCoreApplication::processEvents();
    }
    forms::FlexGrid& grid() { return *main->vsFlexArray; }
    int32_t rowOf(const QString& code)
    {
        for (int32_t r = 6; r < grid().Rows(); ++r)
            if (grid().TextMatrix(r, gintDisplayColumn(measures::colCode)) == code) return r;
        return -1;
    }
    // A left click on the measure's description.
    void click(int32_t row)
    {
        const int32_t display = gintDisplayColumn(measures::colName);
        if (grid().cellX(display) < 0) grid().setLeftCol(display);
        if (grid().cellY(row) < 0) grid().setTopRow(row);
        const QPoint p(grid().cellX(display) + grid().ColWidth(display) / 30, grid().cellY(row) + 8);
        QWidget* viewport = grid().viewport();
        const QPointF global = viewport->mapToGlobal(QPointF(p));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &release);
    }

    forms::PromptRecorder prompts;
    std::shared_ptr<frmMain> main;
};

Running& running()
{
    static Running r;
    return r;
}

void BM_UserSwitch(benchmark::State& state, const char* code)
{
    Running& r = running();
    const int32_t row = r.rowOf(QString::fromLatin1(code));
    if (row < 0) {
        state.SkipWithError("the measure is not listed");
        return;
    }
    const int32_t project = GetProjectIndex(QString::fromLatin1(code));
    int32_t switches = 0;
    for (auto _ : state) {
        const int32_t before = gudtProjects(project).State;
        r.click(row);
        QCoreApplication::processEvents(); // the repaints the switch has asked for
        if (gudtProjects(project).State != before) ++switches;
    }
    if (switches != state.iterations()) state.SkipWithError("a click did not switch the measure");
}
BENCHMARK_CAPTURE(BM_UserSwitch, measure, "WL_NG_01")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UserSwitch, retention, "RET_WL_01")->Unit(benchmark::kMillisecond);

void BM_ReportWholeRegion(benchmark::State& state)
{
    running();
    report::setReportWindows(std::make_shared<BenchReportWindows>());
    for (auto _ : state) report::ShowReport(report::ALL, true, -1);
    report::setReportWindows(nullptr);
}
BENCHMARK(BM_ReportWholeRegion)->Unit(benchmark::kMillisecond);

// ---- the report on screen ----------------------------------------------------------------------

// The viewer's text box has painted: the time is taken once that paint is
// done, and the viewer closes as the user's Sluiten does.
class PaintedViewer : public QObject {
public:
    explicit PaintedViewer(std::chrono::steady_clock::time_point& painted) : painted_(painted) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !pending_) {
            pending_ = true;
            QTimer::singleShot(0, [this] {
                painted_ = std::chrono::steady_clock::now();
                pending_ = false;
                AltInfoWindow().cmdClose_Click();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::chrono::steady_clock::time_point& painted_;
    bool pending_ = false;
};

// The child: the program's start on the display, then reports of the whole
// region as the chooser's OK starts them, each time in seconds to the pipe
// (negative when the viewer did not paint).
int reportChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    prepareProgram(QString::fromLocal8Bit(argv[2]));
    Main();
    const int fd = std::atoi(argv[3]);
    const int count = std::atoi(argv[4]);
    if (!mainWindowExists()) ::_exit(1);
    MainWindow()->resize(1400, 900);
    QCoreApplication::processEvents();
    std::chrono::steady_clock::time_point painted;
    PaintedViewer watch(painted);
    // A viewer that never paints is closed after half a minute (a failed
    // measure, not a hung benchmark).
    QTimer late;
    late.setSingleShot(true);
    QObject::connect(&late, &QTimer::timeout, [] {
        if (AltInfoWindow().isVisible()) AltInfoWindow().cmdClose_Click();
    });
    for (int i = 0; i < count; ++i) {
        AltInfoWindow().rtxInfo->viewport()->installEventFilter(&watch);
        painted = {};
        late.start(30000);
        const auto begin = std::chrono::steady_clock::now();
        report::ShowReport(report::ALL, true, -1);
        late.stop();
        const double seconds =
            painted == std::chrono::steady_clock::time_point{} ? -1 : std::chrono::duration<double>(painted - begin).count();
        [[maybe_unused]] const auto written = ::write(fd, &seconds, sizeof seconds);
        QCoreApplication::processEvents();
    }
    std::fflush(nullptr);
    ::_exit(0);
}

void BM_ReportWholeRegionOnScreen(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    const std::string root = profile().root().toStdString();
    const std::string notify = std::to_string(fds[1]);
    // One report more: the run's first, which makes the fonts and the
    // viewer, is counted apart.
    const std::string count = std::to_string(state.max_iterations + 1);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        ::execl(gSelf.c_str(), gSelf.c_str(), "--vk-report-child", root.c_str(), notify.c_str(), count.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(fds[1]);
    auto next = [&] {
        double seconds = -1;
        return ::read(fds[0], &seconds, sizeof seconds) == sizeof seconds ? seconds : -1.0;
    };
    const double first = child < 0 ? -1 : next();
    if (first < 0) {
        state.SkipWithError("the report did not show");
    } else {
        state.counters["first_ms"] = 1000.0 * first; // the run's first report: fonts and viewer made
        for (auto _ : state) {
            const double seconds = next();
            if (seconds < 0) {
                state.SkipWithError("the report did not show");
                break;
            }
            state.SetIterationTime(seconds);
        }
    }
    ::close(fds[0]);
    if (child > 0) {
        ::kill(child, SIGTERM);
        int status = 0;
        ::waitpid(child, &status, 0);
    }
}
BENCHMARK(BM_ReportWholeRegionOnScreen)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ScoreTableFiveAlternatives(benchmark::State& state)
{
    running();
    frmAltScore& builder = AltScoreWindow();
    builder.Load();
    const int32_t count = score::FillAlternatives(builder.data);
    if (count != 5) {
        state.SkipWithError("five stored alternatives expected");
        return;
    }
    int32_t largest = 0;
    for (int32_t k = 1; k <= count; ++k) {
        builder.data.gudtAlternatives(k).Selected = true;
        largest = std::max(largest, builder.data.gudtAlternatives(k).AltID);
    }
    score::ReadProjectLists(builder.data, largest);
    frmScoreTable& table = ScoreTableWindow();
    for (auto _ : state) {
        if (!builder.GetScoreData(report::ALL, 0)) {
            state.SkipWithError("no score table");
            break;
        }
        builder.InitScoreTable();
        table.Load();
        table.Show();
        table.repaint();
        table.Hide();
    }
}
BENCHMARK(BM_ScoreTableFiveAlternatives)->Unit(benchmark::kMillisecond);

} // namespace

// The off-screen platform's notes on what it cannot do (raise a window,
// size hints) say nothing about the program.
QtMessageHandler gStandardMessages = nullptr;

void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    if (gStandardMessages) gStandardMessages(type, context, text);
    else std::fprintf(stderr, "%s\n", qPrintable(text));
}

int main(int argc, char** argv)
{
    // The report on screen runs on the display it was given.
    if (argc >= 5 && std::strcmp(argv[1], "--vk-report-child") == 0) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return reportChild(argc, argv);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    gStandardMessages = qInstallMessageHandler(quietMessages);
    if (argc >= 4 && std::strcmp(argv[1], "--vk-start-child") == 0) return startChild(argc, argv);
    // The program's start in this process changes the working folder.
    gSelf = std::filesystem::absolute(argv[0]).string();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The program's windows go with the process.
    std::fflush(nullptr);
    ::_exit(0);
}
