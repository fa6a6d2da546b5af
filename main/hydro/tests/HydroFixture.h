#pragma once
// A clean run for one hydraulic test: private registry and program folder,
// the run-wide tables empty, prompts answered by the test (unexpected ones
// with their default button), a caught end of the program and a fixed clock.
// load() reads the demo reference database for a reference through the
// scenario-database readers.
#include "main/data/DataCommon.h"
#include "main/data/DataHooks.h"
#include "main/data/Records.h"
#include "main/data/ScenarioData.h"
#include "main/hydro/Hydro.h"
#include "main/shell/Globals.h"
#include "main/shell/MainWindowLink.h"
#include "main/shell/TraceLog.h"
#include "main/testsupport/MainProgramTest.h"

#include "dao/Dao.h"
#include "forms/Application.h"
#include "forms/ProgramEnd.h"
#include "forms/Prompts.h"
#include "registry/Registry.h"
#include "vb/DateTime.h"
#include "vb/Files.h"
#include "vb/Locale.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

// The levels of every branch that has river data, for the tasks they now have.
inline void computeAll()
{
    for (int b = glngFirstRiverID; b <= gudtRivers(glngFirstRiverID).LastRiverID; ++b)
        if (gudtRiverData(b).LastIndex >= 0) ComputeRiverDataResults(gudtRivers(b).TaskIndex, static_cast<int16_t>(b));
}

// The task slot of a branch with the given extra discharge.
inline int16_t taskWith(int16_t b, float dq)
{
    for (int i = 0; i <= gudtTasks(b).LastTaskIndex; ++i)
        if (gudtTasks(b).DeltaQ(i) == dq) return static_cast<int16_t>(i);
    ADD_FAILURE() << "branch " << b << " has no task of " << dq;
    return 0;
}

// What the demo data hold, for expectations that follow from them.
namespace demo {

// The extra discharge of each branch's default task (16,000 m3/s at Lobith);
// the other tasks are two and three times as much.
inline float defaultExtra(int branch)
{
    switch (branch) {
    case 0: return 1000.0f;
    case 1: return 365.0f;
    case 2: return 635.0f;
    case 3: case 9: return 154.0f;
    case 4: return 211.0f;
    default: return 50.0f;
    }
}

// The IVB task value of the demo matrix at extra discharges w on the Waal
// and n on the Neder-Rijn: a plane per branch; the Meuse's is flat (no
// Rhine discharge moves it).
inline float ivbTask(const char* ref, int branch, float w, float n, int point)
{
    struct Plane {
        int branch;
        double base, aw, an, slope;
    } const planes[] = {{5, 0.01, 0.00039, 0.0, 0.005},   {6, 0.01, 0.00002, 0.0011, 0.005},
                        {7, 0.01, 0.0003, 0.0003, 0.005}, {8, 0.20, 0.0, 0.0, 0.0},
                        {13, 0.01, 0.00035, 0.0001, 0.005}, {14, 0.15, 0.0001, 0.00005, 0.0}};
    const double f = QString::fromLatin1(ref) == QStringLiteral("HNT") ? 1.1 : 1.0;
    for (const Plane& p : planes)
        if (p.branch == branch) {
            return static_cast<float>(f * (p.base + p.aw * w + p.an * n) + p.slope * point);
        }
    return 0.0f;
}

} // namespace demo

class HydroFixture : public MainProgramTest {
protected:
    void SetUp() override
    {
        MainProgramTest::SetUp();
        if (HasFatalFailure()) return;
        gdatLastIVBWarning = {2.0, 2.0, 2.0};
        prompts.acceptDefaults(true);
    }
    void TearDown() override
    {
        if (HasFailure())
            for (const auto& r : prompts.records()) std::cerr << "  prompt: " << r.text.toStdString() << "\n";
        MainProgramTest::TearDown();
    }

    static QString demoDatabase() { return QStringLiteral(VK_STAGE_DIR "/Database/ZRV_tarnel.mdb"); }

    // Reads the demo database for a reference as the start-up does.
    void load(const QString& ref)
    {
        ASSERT_TRUE(QFile::exists(demoDatabase())) << "demo database not built";
        dao::OpenOptions options;
        options.readOnly = true;
        gdbReference = dao::Database::OpenDatabase(demoDatabase(), options);
        if (!gdbAlternatives) {
            gdbAlternatives = CreateAlternativesDatabase(dir.path() + "/Alternatieven.mdb");
            CheckAndCreateOnOff();
        }
        gstrRefID = ref;
        ReadGlobalHydraulicData();
        GetSpreadData();
        ReadGlobalProjectRelatedData();
        prompts.clear();
    }

    // Opens the trace log into the test's folder; returns its path.
    QString openTrace()
    {
        const QString path = dir.path() + "/trace.txt";
        vb::Open(path, vb::OpenMode::Output, LOGFILE);
        return path;
    }
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString closeTrace(const QString& path)
    {
        vb::Close(LOGFILE);
        return QString::fromLatin1(readFile(path));
    }

    int32_t project(const char* code) { return GetProjectIndex(QString::fromLatin1(code)); }

    // The messages shown since the last clear().
    QStringList messages() const
    {
        QStringList list;
        for (const auto& r : prompts.records()) list << r.text;
        return list;
    }

    forms::ProgramEndRecorder ends;
    vb::ClockScope clock{QDateTime(QDate(2026, 3, 14), QTime(9, 5, 7))};
};
