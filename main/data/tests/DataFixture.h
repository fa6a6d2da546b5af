#pragma once
// A fresh demo reference database per test (built from its SQL source into a
// private folder), the run-wide tables empty, prompts answered by the test,
// the program's end caught and the calls to the windows recorded.
#include "main/data/DataHooks.h"
#include "main/data/Records.h"
#include "main/data/ScenarioData.h"
#include "main/shell/Globals.h"
#include "main/testsupport/MainProgramTest.h"

#include "dao/Dao.h"
#include "forms/Application.h"
#include "forms/ProgramEnd.h"
#include "forms/Prompts.h"
#include "registry/Registry.h"
#include "vb/Files.h"
#include "vb/Locale.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// Records what the readers and rules ask of the windows around them.
class RecordingHooks : public data::DataHooks {
public:
    void SetCaption() override { ++captions; }
    void SetMenuVisibility() override { ++menuVisibility; }
    void SetOnReference() override { ++onReference; }
    void SyncMenus() override { ++syncMenus; }
    void UpdateVisualStateSpreadSheet(int32_t p) override { spreadsheetRows.push_back(p); }
    void UpdateVisualStateChart(int32_t p) override { chartBlocks.push_back(p); }
    void UpdateVisualStateClickmap() override { ++clickmap; }
    void setReferenceMenuVisible(bool visible) override { referenceMenuVisible = visible; }
    void clearRiverList() override { riverList.clear(); }
    void addRiverListItem(const QString& text, int32_t id) override { riverList.push_back({text, id}); }
    void unloadMainWindow() override { ++unloads; }
    void SetStatus(const QString& text) override { statuses << text; }
    void UpdateRetentionFactors(int32_t p) override { retentionUpdates.push_back(p); }

    int captions = 0, menuVisibility = 0, onReference = 0, syncMenus = 0, clickmap = 0, unloads = 0;
    bool referenceMenuVisible = true;
    std::vector<int32_t> spreadsheetRows, chartBlocks, retentionUpdates;
    std::vector<std::pair<QString, int32_t>> riverList;
    QStringList statuses;
};

class DataFixture : public MainProgramTest {
protected:
    void SetUp() override
    {
        MainProgramTest::SetUp();
        if (HasFatalFailure()) return;
        hooks = std::make_shared<RecordingHooks>();
        data::setHooks(hooks);
        freshDatabase();
    }

    // A new copy of the demo database, nothing read yet.
    void freshDatabase()
    {
        gdbReference.reset();
        gdbAlternatives.reset();
        data::resetTables();
        referencePath = dir.filePath(QStringLiteral("ZRV_tarnel_%1.mdb").arg(++copies));
        QFile sql(QStringLiteral(VK_SOURCE_ROOT "/data/database/reference.sql"));
        ASSERT_TRUE(sql.open(QIODevice::ReadOnly));
        source = dao::Database::OpenDatabase(referencePath, {.create = true});
        source->ExecuteScript(QString::fromUtf8(sql.readAll()));
    }

    void TearDown() override
    {
        vb::Close();
        source.reset();
        MainProgramTest::TearDown();
    }

    // Changes the demo database before the program opens it.
    void mutate(const QString& sql) { source->ExecuteScript(sql); }

    // Opens the reference database as the program does, with a reference.
    void openReference(const QString& refID = QStringLiteral("ZRV"))
    {
        gdbReference = dao::Database::OpenDatabase(referencePath, {.readOnly = true, .exclusive = true});
        gstrRefID = refID;
    }

    // An alternatives database with the groups copied from the reference.
    void openAlternatives()
    {
        gdbAlternatives = CreateAlternativesDatabase(dir.filePath(QStringLiteral("alternatives_%1.mdb").arg(copies)));
        prompts.answer(forms::vbOK);   // "... nog geen groepen definitie ..."
        CheckAndCreateOnOff();
    }

    // The start-up's reading of the general data.
    void readEverything()
    {
        GetSpreadData();
        ReadGlobalHydraulicData();
        ReadGlobalProjectRelatedData();
    }

    // Runs f and tells whether it ended the program.
    bool ends(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const forms::ProgramEnded&) {
            return true;
        }
        return false;
    }

    QStringList promptTexts() const
    {
        QStringList out;
        for (const auto& r : prompts.records()) out << r.text;
        return out;
    }

    static int32_t project(const char* code) { return GetProjectIndex(QString::fromLatin1(code)); }

    QString referencePath;
    int copies = 0;
    std::shared_ptr<dao::Database> source;
    std::shared_ptr<RecordingHooks> hooks;
    forms::ProgramEndRecorder endRecorder;
};
