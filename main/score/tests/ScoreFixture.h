/*
 * Puts the global project and river tables in a known state before each score test, so that a test
 * can score stored alternatives and then check that the current one is unchanged. SetUp loads the
 * data, installs the hook object, switches two projects on and recomputes. The picture helper
 * reads those same globals, and two pictures are compared with ==. Tests add alternatives to the
 * database through the store helpers, one of which also fills the builder data.
 */
#pragma once
// The demo data read for the ZRV reference, an alternatives database with
// stored alternatives, a current alternative of its own, and helpers that
// take a picture of the current alternative (states, flag, water levels).
#include "main/report/tests/ReportFixture.h"

#include "main/score/ScoreData.h"
#include "main/report/PrintDetails.h"
#include "main/report/ReportScope.h"
#include "main/shell/Utilities.h"

#include "forms/InputBlocker.h"

#include <QStringList>

#include <vector>

// A computation hook that fails inside the dike figures when armed.
class FailingHooks : public hydro::HydroHooks {
public:
    bool useDikeOverheight() const override
    {
        // Stored alternatives are being evaluated: user input must be held back.
        if (!forms::InputBlocker::active()) ++unblockedCalls;
        if (failWith == 1) vb::raise(5, QStringLiteral("test"), QStringLiteral("kapot"));
        if (failWith == 2) throw report::ReportAbandoned();
        return false;
    }
    // 0 lets the computation run, 1 raises runtime error 5, 2 throws ReportAbandoned.
    int failWith = 0;
    // Mutable because the hook is const; counted before the throw, so a failing call counts too.
    mutable int unblockedCalls = 0;
};

struct CurrentPicture {
    std::vector<int32_t> states;
    std::vector<float> factors;
    std::vector<std::vector<float>> levels;
    bool changed = false;
    // Floats compare exactly, without tolerance, and a NaN would make a picture differ even from
    // itself.
    bool operator==(const CurrentPicture&) const = default;
};

class ScoreFixture : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        // A fatal assertion only leaves the function it stands in, so SetUp has to stop by itself
        // here and after load.
        if (HasFatalFailure()) return;
        load(QStringLiteral("ZRV"));
        if (HasFatalFailure()) return;
        hooks = std::make_shared<FailingHooks>();
        hydro::setHooks(hooks);
        // The user's own alternative: two projects on, unsaved changes.
        for (int32_t p = 0; p <= gudtProjects.UBound(); ++p)
            if (gudtProjects(p).State == kStateActive) gudtProjects(p).State = kStateInactive;
        // setActive only switches projects on, so the loop above first has to clear those the
        // loaded data had active.
        setActive({"BR_KV_01", "IJ_UV_01"});
        recompute();
        gblnAltChanged = true;
    }

    void setActive(const QStringList& codes)
    {
        for (const QString& code : codes) gudtProjects(GetProjectIndex(code)).State = kStateActive;
    }

    // Call this after changing a project's State: setActive alone leaves the earlier river results
    // in place.
    static void recompute()
    {
        for (int32_t p = 0; p <= gudtProjects.UBound(); ++p)
            if (gudtProjects(p).Type == 15) gudtProjects(p).RetentionFactor = static_cast<float>(fReduc(p));
        IVBmainTaskNew();
        ComputeIVBDetention2();
        ResetDistributionFactor();
        SplitTask(0);
        for (int32_t b = glngFirstRiverID; b <= report::LastRiverID(); ++b)
            ComputeRiverDataResults(gudtRivers(b).TaskIndex, static_cast<int16_t>(b));
    }

    static CurrentPicture picture()
    {
        CurrentPicture c;
        for (int32_t p = 0; p <= gudtProjects.UBound(); ++p) {
            c.states.push_back(gudtProjects(p).State);
            c.factors.push_back(gudtProjects(p).RetentionFactor);
        }
        for (int32_t b = glngFirstRiverID; b <= report::LastRiverID(); ++b) {
            // A river without results adds an empty vector, so entry i always belongs to river
            // glngFirstRiverID + i.
            std::vector<float> levels;
            if (b <= gudtRiverData.UBound() && gudtRiverData(b).ResultingTask.isDimensioned())
                for (int32_t i = gudtRiverData(b).ResultingTask.LBound(); i <= gudtRiverData(b).ResultingTask.UBound(); ++i)
                    levels.push_back(gudtRiverData(b).ResultingTask(i));
            c.levels.push_back(levels);
        }
        c.changed = gblnAltChanged;
        return c;
    }

    // Stores an alternative; returns its id.
    static int32_t store(const QString& name, const QStringList& codes)
    {
        gdbAlternatives->Execute(QStringLiteral("INSERT INTO \"Alternatieven\"(\"Alternatief\") VALUES (?)"),
                                 {vb::Variant(name)});
        // The new row is found by the highest AltID, which holds only while ids increase and
        // nothing else inserts in between.
        auto rs = gdbAlternatives->OpenRecordset(QStringLiteral("SELECT max(\"AltID\") AS \"id\" FROM \"Alternatieven\""),
                                                 dao::dbOpenSnapshot);
        const int32_t id = rs->Value(QStringLiteral("id")).toLong();
        for (const QString& code : codes)
            gdbAlternatives->Execute(
                QStringLiteral("INSERT INTO \"ProjectsInAlternative\"(\"AltID\", \"ProjectCode\") VALUES (?, ?)"),
                {vb::Variant(id), vb::Variant(code)});
        return id;
    }

    // The three stored alternatives of most tests; `selected` are 1-based
    // list entries.
    void storeThree(std::initializer_list<int> selected)
    {
        store(QStringLiteral("Waal ruimer"), {"WL_NG_01", "WL_DV_01", "WL_UV_01", "RET_WL_01"});
        store(QStringLiteral("Leeg"), {});
        store(QStringLiteral("IJssel en Maas"), {"IJ_DV_01", "IJ_ZB_01", "MA_UV_01", "MA_RV_01", "GEEN_PROJECT"});
        score::FillAlternatives(data);
        // Ends as the highest AltID among the selected entries: ids 1 and 3 give 3, an empty
        // selection gives 0.
        int32_t largest = 0;
        for (int k : selected) {
            data.gudtAlternatives(k).Selected = true;
            largest = std::max(largest, data.gudtAlternatives(k).AltID);
        }
        score::ReadProjectLists(data, largest);
    }

    std::shared_ptr<FailingHooks> hooks;
    score::ScoreBuilderData data;
};
