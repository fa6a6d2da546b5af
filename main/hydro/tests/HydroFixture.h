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
