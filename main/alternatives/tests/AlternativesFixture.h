#pragma once
// The program started on the demo data with its main window, for the tests
// of stored and exchanged alternatives, the menus and the media launchers;
// helpers to look at files with outside tools (sqlite3, python3).
#include "main/testsupport/StagedStart.h"
#include "vb/tests/QtPrint.h"

#include "main/data/Records.h"
#include "main/data/ScenarioData.h"
#include "main/data/frmSelectAlt.h"

#include "dao/Dao.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <functional>
#include <ostream>


class AlternativesOnDemo : public StagedStart {
protected:
    void SetUp() override
    {
        StagedStart::SetUp();
        CreateAllObjects();
        prompts.acceptDefaults();
        ASSERT_TRUE(InitApplication(QString()));
        main = MainWindow();
        // As the program starts: the first branch on screen with its chart.
        main->selectRiverEntry(main->cboRiver->findData(gintCurrentRiver));
        prompts.acceptDefaults(false);
        prompts.clear();
        ASSERT_TRUE(gdbAlternatives);
    }
    void TearDown() override
    {
        main.reset();
        StagedStart::TearDown();
    }

    static bool haveTool(const char* name) { return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty(); }

    // One query through the sqlite3 program; rows on lines, fields joined by "|".
    static QString sqlite(const QString& file, const QString& sql)
    {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {file, sql});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    QString altDb() const { return gdbAlternatives->Name(); }

    // Drives the next modal display of the open/save-as window.
    static void whenSelectAltShows(std::function<void(frmSelectAlt&)> act)
    {
        QTimer::singleShot(0, [act] { act(SelectAltWindow()); });
    }

    static int32_t project(const char* code) { return GetProjectIndex(QString::fromLatin1(code)); }
    // The states of the projects a user switches; the partitions at the
    // bifurcations (type 20) follow the targets through the task split.
    static std::vector<int32_t> states()
    {
        std::vector<int32_t> out;
        for (int32_t p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p)
            if (gudtProjects(p).Type != 20) out.push_back(gudtProjects(p).State);
        return out;
    }
    static std::vector<int16_t> targets()
    {
        std::vector<int16_t> out;
        for (int32_t r = glngFirstRiverID; r <= gudtRivers(glngFirstRiverID).LastRiverID; ++r) out.push_back(gudtRivers(r).TaskIndex);
        return out;
    }

    std::shared_ptr<frmMain> main;
};
