#pragma once
// A clean run for one report test (that of the hydraulic tests: private
// registry and program folder, prompts answered, a caught program end, a
// fixed clock) with the report windows replaced by recording ones.
#include "main/data/ScenarioData.h"
#include "main/hydro/Hydro.h"
#include "main/report/ReportValues.h"
#include "main/report/ReportWindows.h"
#include "main/shell/Globals.h"
#include "main/shell/TraceLog.h"
#include "main/hydro/tests/HydroFixture.h"

#include "dao/Dao.h"
#include "forms/ProgramEnd.h"
#include "language/KVTlng.h"
#include "vb/DateTime.h"
#include "vb/Error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <iostream>

// Keeps what the report hands the viewer; the companion file is read while
// the report "shows" it (it is deleted afterwards).
class RecordingViewer : public report::ReportViewer {
public:
    void setBodyFontSize(int points) override { fontSize = points; }
    void loadHeaderFile(const QString& path) override { headerFile = path; }
    void setHeaderRtf(const QString& rtf) override { header = rtf; }
    void setBodyRtf(const QString& rtf) override
    {
        if (failBody) vb::raise(5);
        body = rtf;
    }
    void setPrinterTarget() override { ++targets; }
    void setLocked(bool l) override { locked = l; }
    void setASCIIFile(const QString& path) override { asciiFile = path; }
    void showModal() override { ++shown, companion = readCompanion(); }
    void PrintAltInfo() override { ++printed, companion = readCompanion(); }
    void releasePrinterTarget() override { ++released; }

    QByteArray readCompanion() const
    {
        QFile f(asciiFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    int fontSize = 0, targets = 0, shown = 0, printed = 0, released = 0;
    bool locked = false;
    bool failBody = false;
    QString headerFile, header, body, asciiFile;
    QByteArray companion;
};

class RecordingWindows : public report::ReportWindows {
public:
    bool detailsRequested() override { return details; }
    bool morphologyOptionVisible() override { return morphology; }
    report::ReportViewer& viewer() override { return recorder; }
    void ShowScoreDialog(int32_t type, int32_t id) override { scores.push_back({type, id}); }

    bool details = true;
    bool morphology = false;
    RecordingViewer recorder;
    std::vector<std::pair<int32_t, int32_t>> scores;
};

class ReportFixture : public HydroFixture {
protected:
    void SetUp() override
    {
        HydroFixture::SetUp();
        if (HasFatalFailure()) return;
        windows = std::make_shared<RecordingWindows>();
        report::setReportWindows(windows);
        report::clearProjectExclusions();
    }
    void TearDown() override
    {
        report::setReportWindows(nullptr);
        HydroFixture::TearDown();
    }

    // The demo data as the start-up reads them, with the on/off groups.
    void load(const QString& ref)
    {
        HydroFixture::load(ref);
        if (HasFatalFailure()) return;
        for (int g = 1; g <= kGroupCount; ++g) ReadOnOffGroup(static_cast<int16_t>(g));
        prompts.clear();
    }

    // The program's language file in Dutch (1) or English (2), as the
    // language menu sets it; the run's reset puts it away.
    static void useLanguage(int16_t index, const QString& file = QStringLiteral(VK_SOURCE_ROOT "/data/Vlietkompas.lng"))
    {
        gobjLanguage = std::make_shared<KVTlng>();
        gobjLanguage->setFile(file);
        gobjLanguage->setIndex(index);
        gobjLanguage->Load();
        gintLanguage = index;
    }

    // A private database holding the given script (for the details' chapter
    // queries).
    void useDatabase(const QString& script)
    {
        gdbReference = dao::Database::OpenDatabase(dir.filePath(QStringLiteral("meta%1.mdb").arg(++databases)),
                                                   {.create = true});
        gdbReference->ExecuteScript(script);
    }

    // Runs a program on a file; the output, or nothing when it is missing.
    static std::optional<QString> runTool(const QString& program, const QStringList& args)
    {
        if (QStandardPaths::findExecutable(program).isEmpty()) return std::nullopt;
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString("<failed: ") + p.readAllStandardError() + ">";
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    std::shared_ptr<RecordingWindows> windows;
    int databases = 0;
};
