// The computation on the demo reference database: the split for both kinds
// of reference, the water levels with and without measures and retention,
// the IVB task and the delta tasks.
#include "HydroFixture.h"

#include "vb/DateTime.h"

#include <cmath>

namespace {

std::vector<float> values(const vb::Array<float>& a)
{
    std::vector<float> v;
    for (float x : a) v.push_back(x);
    return v;
}

} // namespace

class DemoTest : public HydroFixture {
protected:
    // HNT with the tasks of 17,000 m3/s on the Waal and the Neder-Rijn,
    // split and with the IVB task installed.
    void loadIVBCell()
    {
        load("HNT");
        gudtRivers(2).TaskIndex = taskWith(2, 1270.0f);
        gudtRivers(4).TaskIndex = taskWith(4, 422.0f);
        SplitTask(0);
        IVBmainTaskNew();
    }
};

TEST_F(DemoTest, EveryBranchComputesWithoutMessages)
{
    for (const char* ref : {"ZRV", "HNT"}) {
        load(ref);
        SplitTask(0);
        computeAll();
        EXPECT_FALSE(ends.ended());
        for (const auto& r : prompts.records()) ADD_FAILURE() << ref << ": " << r.text.toStdString();
        for (int b = 0; b <= gudtRivers(0).LastRiverID; ++b)
            for (int k = 0; k <= gudtRiverData(b).LastIndex; ++k)
                EXPECT_TRUE(std::isfinite(gudtRiverData(b).ResultingTask(k)));
        data::resetTables();
    }
}

TEST_F(DemoTest, WithoutRoomsOrMeasuresTheLevelsAreTheTask)
{
    load("HNT");
    for (int p = 0; p <= gudtProjects.UBound(); ++p) gudtProjects(p).State = kStateInactive;
    const int16_t b = 3;
    gudtRivers(b).TaskIndex = taskWith(b, 308.0f);
    ComputeRiverDataResults(gudtRivers(b).TaskIndex, b);
    const auto& task = gudtTaskData(b).Task(gudtRivers(b).TaskIndex).Values;
    double area = 0;
    for (int k = 0; k <= gudtRiverData(b).LastIndex; ++k) {
        EXPECT_EQ(gudtRiverData(b).ResultingTask(k), task(k));
        if (task(k) > 0) area += task(k) * 500.0;
    }
    EXPECT_DOUBLE_EQ(gudtRivers(b).ResultArea, area);

    // Each room switched on lowers every point by its room values.
    gblnOptionFlags = {true, false, true};
    ComputeRiverDataResults(gudtRivers(b).TaskIndex, b);
    for (int k = 0; k <= gudtRiverData(b).LastIndex; ++k)
        EXPECT_FLOAT_EQ(gudtRiverData(b).ResultingTask(k),
                        task(k) - gudtRiverData(b).Korvelin[0](k) - gudtRiverData(b).Korvelin[2](k));
}

TEST_F(DemoTest, SwitchingAMeasureOnLowersTheLevels)
{
    load("ZRV");
    const int16_t b = 2;
    const int32_t p = project("WL_DV_01");
    ASSERT_GE(p, 0);
    gudtProjects(p).State = kStateInactive;
    ComputeRiverDataResults(gudtRivers(b).TaskIndex, b);
    const auto before = values(gudtRiverData(b).ResultingTask);
    const double areaBefore = gudtRivers(b).ResultArea;

    gudtProjects(p).State = kStateActive;
    ComputeRiverDataResults(gudtRivers(b).TaskIndex, b);
    const auto after = values(gudtRiverData(b).ResultingTask);
    bool lower = false;
    for (std::size_t k = 0; k < before.size(); ++k) {
        const float effect = gudtProjectEffects(p).Branches(b).Values(static_cast<int>(k));
        EXPECT_FLOAT_EQ(after[k], before[k] - effect);
        EXPECT_LE(after[k], before[k]);
        lower = lower || after[k] < before[k];
    }
    EXPECT_TRUE(lower);
    EXPECT_LE(gudtRivers(b).ResultArea, areaBefore);

    // A project on a branch that the branch does not count leaves it alone.
    gudtRiverData(b).BranchIncluded(b) = false;
    ComputeRiverDataResults(gudtRivers(b).TaskIndex, b);
    EXPECT_EQ(values(gudtRiverData(b).ResultingTask), before);
}

TEST_F(DemoTest, CombinationBranchesAreComputedMemberByMember)
{
    load("ZRV");
    ComputeRiverDataResults(0, 1001);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Waarschuwing: ComputeRiverDataResults aangeroepen met RiverID>1000 !"));
    prompts.clear();
    QStringList fields = gcolCombinations.Item(QStringLiteral("K1001")).split(QLatin1Char(','));
    ASSERT_GE(fields.size(), 3);
    for (int i = 2; i < fields.size(); ++i) {
        const auto m = static_cast<int16_t>(fields[i].toInt());
        SplitTask(m);
        ComputeRiverDataResults(gudtRivers(m).TaskIndex, m);
        EXPECT_GT(gudtRivers(m).ResultArea, 0.0) << m;
    }
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(DemoTest, BranchesZeroAndOneComputeFromTheSplitSlot)
{
    load("ZRV");
    EXPECT_THROW(ComputeRiverDataResults(1, 0), forms::ProgramEnded);
    EXPECT_EQ(prompts.last().text, QStringLiteral("ComputeRiverDataResults aangeroepen met ongeldige taak!"));
}

TEST_F(DemoTest, ZRVSplitSetsThePartitionProjectsFromTheLevels)
{
    load("ZRV");
    SplitTask(0);
    for (int16_t b : {int16_t(0), int16_t(1)})
        EXPECT_EQ(values(gudtTaskData(b).Task(1).Values), values(gudtTaskData(b).Task(0).Values));
    auto level = [](int b) { return gudtRiverData(b).ResultingTask(0); };
    const auto states = PartitionStates(level(1), level(2), level(3), level(4));
    EXPECT_EQ(gudtProjects(project("SCHOT_PK_NL")).State, states[0]);
    EXPECT_EQ(gudtProjects(project("SCHOT_PK_IJ")).State, states[1]);
    EXPECT_EQ(gudtProjects(project("SCHOT_WL_IJ")).State, states[2]);

    // Branch 0 no longer counts the downstream branch with the lower level
    // nor anything below it; on equal levels branch 1, the right one, counts.
    const bool waalGoverns = level(1) < level(2);
    const int16_t dropped = waalGoverns ? 1 : 2;
    EXPECT_FALSE(gudtRiverData(0).BranchIncluded(dropped));
    EXPECT_TRUE(gudtRiverData(0).BranchIncluded(waalGoverns ? 2 : 1));
    EXPECT_TRUE(gudtRiverData(0).BranchIncluded(0));
    if (dropped == 2) {
        EXPECT_FALSE(gudtRiverData(0).BranchIncluded(5));
        EXPECT_FALSE(gudtRiverData(0).BranchIncluded(7));
        EXPECT_FALSE(gudtRiverData(0).BranchIncluded(13));
    } else {
        EXPECT_FALSE(gudtRiverData(0).BranchIncluded(3));
        EXPECT_FALSE(gudtRiverData(0).BranchIncluded(9));
    }
}

TEST_F(DemoTest, ThePartitionsAreRedrawnAsTheSplitSetsThem)
{
    // The split sets the partitions itself; their rows and chart symbols
    // are redrawn each time, the open clickable map when it may show
    // another state.
    struct Views : data::DataHooks {
        std::vector<int32_t> rows, symbols;
        int maps = 0;
        void UpdateVisualStateSpreadSheet(int32_t p) override { rows.push_back(p); }
        void UpdateVisualStateChart(int32_t p) override { symbols.push_back(p); }
        void UpdateVisualStateClickmap() override { ++maps; }
    };
    auto views = std::make_shared<Views>();
    data::setHooks(views);
    gblnClickMapOpen = true;
    load("ZRV");
    const std::vector<int32_t> partitions = {project("SCHOT_PK_NL"), project("SCHOT_PK_IJ"), project("SCHOT_WL_IJ")};
    auto partitionStates = [&] {
        std::vector<int32_t> out;
        for (int32_t p : partitions) out.push_back(gudtProjects(p).State);
        return out;
    };
    SplitTask(0);
    const std::vector<int32_t> current = partitionStates();
    *views = Views();
    SplitTask(0); // branch 1, then branch 0
    EXPECT_EQ(views->rows, (std::vector<int32_t>{partitions[0], partitions[1], partitions[2], partitions[0], partitions[1], partitions[2]}));
    EXPECT_EQ(views->symbols, views->rows);
    EXPECT_EQ(views->maps, 0) << "nothing changed";

    // Another Neder-Rijn target moves the split: the map follows.
    gudtRivers(4).TaskIndex = 1;
    SplitTask(0);
    const std::vector<int32_t> moved = partitionStates();
    ASSERT_NE(moved, current) << "the demo's Neder-Rijn target moves a partition";
    EXPECT_EQ(views->maps, 1);

    // The states put back directly (as a score run does after it evaluated
    // a stored alternative), and the split that gives them again: the map
    // last showed the moved states, so it is recoloured.
    gudtRivers(4).TaskIndex = 0;
    for (size_t i = 0; i < partitions.size(); ++i) gudtProjects(partitions[i]).State = current[i];
    SplitTask(0);
    EXPECT_EQ(partitionStates(), current);
    EXPECT_EQ(views->maps, 2);

    // No map open: none recoloured.
    gblnClickMapOpen = false;
    gudtRivers(4).TaskIndex = 1;
    SplitTask(0);
    EXPECT_EQ(views->maps, 2);
}

TEST_F(DemoTest, CalcTaskSplitDerivesTheUpstreamTasks)
{
    load("HNT");
    gudtRivers(2).TaskIndex = taskWith(2, 1905.0f);
    gudtRivers(3).TaskIndex = taskWith(3, 308.0f);
    gudtRivers(4).TaskIndex = taskWith(4, 211.0f);
    SplitTask(0);
    EXPECT_EQ(prompts.count(), 0u);

    // HNT tasks are 0.275 m at the default discharge, in proportion to the
    // extra discharge. Branch 1 from the IJssel (right, height 0.55) and the
    // Neder-Rijn (left, 0.275): base 0.275, so DeltaH 0.275 (a height is its
    // own value) plus the discharge family at 308 + 211 = 519 (0.275 at
    // every discharge): the IJssel's height.
    EXPECT_EQ(gudtRivers(1).TaskIndex, 0);
    EXPECT_EQ(gudtTasks(1).LastTaskIndex, 0);
    EXPECT_EQ(gudtTasks(1).DeltaQ(0), 519.0f);
    EXPECT_EQ(gudtTasks(1).Name(0), QStringLiteral("berekende doelstelling uit takken 'Neder-Rijn' en 'IJssel'."));
    EXPECT_EQ(gudtTaskData(1).Task(0).Code, QStringLiteral("Computed"));
    for (int k = 0; k <= gudtRiverData(1).LastIndex; ++k)
        EXPECT_NEAR(gudtTaskData(1).Task(0).Values(k), 0.55f, 1e-5) << k;

    // Branch 0 from the Waal (left, 0.825, governs) and branch 1 (right,
    // 0.55): base 0.275 (the Waal's first task), DeltaH 0.55, DeltaQ
    // 1905 + 519 = 2424.
    EXPECT_EQ(gudtTasks(0).DeltaQ(0), 2424.0f);
    EXPECT_EQ(gudtTasks(0).Description(0), QStringLiteral("berekende doelstelling uit takken 'Waal' en 'Pannerdensch Kanaal'."));
    for (int k = 0; k <= gudtRiverData(0).LastIndex; ++k)
        EXPECT_NEAR(gudtTaskData(0).Task(0).Values(k), 0.825f, 1e-5) << k;
    // The partition projects keep their states for this reference.
    EXPECT_EQ(gudtProjects(project("SCHOT_WL_IJ")).State, kStateInactive);
}

TEST_F(DemoTest, TheDefaultTasksSplitIntoTheSameTaskAbove)
{
    // 16,000 m3/s at Lobith asks the same task of the branches above the
    // bifurcations as of the branches below them, under both references.
    for (const char* ref : {"ZRV", "HNT"}) {
        load(ref);
        SplitTask(0);
        const float task = QString::fromLatin1(ref) == QStringLiteral("HNT") ? 0.275f : 0.25f;
        for (int16_t b : {int16_t(0), int16_t(1)}) {
            EXPECT_FLOAT_EQ(gudtTasks(b).DeltaQ(0), demo::defaultExtra(b)) << ref << " " << b;
            for (int k = 0; k <= gudtRiverData(b).LastIndex; ++k)
                EXPECT_NEAR(gudtTaskData(b).Task(1).Values(k), task, 1e-5) << ref << " " << b << ":" << k;
        }
        for (int16_t b : {int16_t(2), int16_t(3), int16_t(4)})
            EXPECT_FLOAT_EQ(gudtTaskData(b).Task(0).Values(0), task) << ref << " " << b;
        EXPECT_DOUBLE_EQ(QTaskUpward(0), 16000.0);
        EXPECT_EQ(prompts.count(), 0u);
        data::resetTables();
    }
}

TEST_F(DemoTest, ASplitAboveTheLargestDischargeIsCapped)
{
    load("HNT");
    ASSERT_EQ(gsngMaxDeltaQ, 3000.0f);
    // The largest tasks of the data add up to exactly the largest discharge
    // of the Boven-Rijn's family: no message.
    for (int16_t b : {int16_t(2), int16_t(3), int16_t(4)}) gudtRivers(b).TaskIndex = taskWith(b, 3.0f * demo::defaultExtra(b));
    SplitTask(0);
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_EQ(gudtTasks(0).DeltaQ(0), 3000.0f);
    EXPECT_EQ(gudtTasks(1).DeltaQ(0), 1095.0f);
    // A Waal task beyond it is capped with a warning.
    gudtTasks(2).DeltaQ(gudtRivers(2).TaskIndex) = 2500.0f;
    SplitTask(0);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith(
        QStringLiteral("De doelstelling van de tak 'Boven-Rijn' heeft de maximale doelstellingsgrens van 3000.0 [m3/s] "
                       "overschreden!\r\n")));
    EXPECT_EQ(forms::iconOf(prompts.last().buttons), forms::vbExclamation);
    EXPECT_EQ(gudtTasks(0).DeltaQ(0), 3000.0f);
    EXPECT_EQ(gudtTasks(1).DeltaQ(0), 1095.0f);
}

TEST_F(DemoTest, TheSplitTraceShowsTheBranchesFound)
{
    load("HNT");
    const QString path = openTrace();
    SplitTask(1);
    const QString trace = closeTrace(path);
    EXPECT_TRUE(trace.contains(QStringLiteral("'Schotten' berekening voor 'Pannerdensch Kanaal'\r\nHet aantal benedenstroomse "
                                              "takken is  2 \r\n")));
    EXPECT_TRUE(trace.contains(QStringLiteral("   links : 'Neder-Rijn' met actieve taakhoogte 0.275\r\n")));
    EXPECT_TRUE(trace.contains(QStringLiteral("'Echte schotten' berekening voor 'Pannerdensch Kanaal'")));
    EXPECT_TRUE(trace.contains(QStringLiteral("SELECT * FROM TaakStellingen WHERE ((RiverID=1) AND (DeltaH = 0) AND")) ||
                trace.contains(QStringLiteral("   SQL SELECT * FROM TaakStellingen WHERE ((RiverID=")));
}

TEST_F(DemoTest, TheIVBTaskComesFromTheMatrix)
{
    load("ZRV");
    gudtRivers(2).TaskIndex = taskWith(2, 1270.0f);
    gudtRivers(4).TaskIndex = taskWith(4, 422.0f);
    IVBmainTaskNew();
    EXPECT_EQ(prompts.count(), 0u);
    for (int16_t b : {int16_t(5), int16_t(6), int16_t(7), int16_t(8), int16_t(13), int16_t(14)}) {
        EXPECT_EQ(gudtRivers(b).TaskIndex, 0);
        EXPECT_EQ(gudtTasks(b).LastTaskIndex, 0);
        EXPECT_TRUE(gudtTasks(b).TaskInitialised);
        EXPECT_EQ(gudtTasks(b).Code(0), QStringLiteral("taak 'IVB_ZRV_W1270_N422', WL +1270.0, NR +422.0"));
        for (int j = 0; j <= gudtRiverData(b).LastIndex; ++j)
            EXPECT_NEAR(gudtTaskData(b).Task(0).Values(j), demo::ivbTask("ZRV", b, 1270.0f, 422.0f, j), 1e-6)
                << b << ":" << j;
    }
}

TEST_F(DemoTest, IVBInterpolationCases)
{
    load("ZRV");
    struct Case {
        const char* ref;
        float w, n;          // asked
        float ew, en;        // where the plane is read
        const char* description;
    } cases[] = {
        // The centre of a cell: the mean of the lower-left and upper-right rows.
        {"ZRV", 317.5f, 105.5f, 317.5f, 105.5f, "ge\u00efnterpoleerde doelstelling, WL +317.5, NR +105.5"},
        // The Neder-Rijn on its largest grid value: linear along the Waal.
        {"ZRV", 952.5f, 633.0f, 952.5f, 633.0f, "ge\u00efnterpoleerde doelstelling, WL +952.5, NR +633.0"},
        // The Waal on its largest grid value: the lower-left row, no interpolation along the Neder-Rijn.
        {"ZRV", 1905.0f, 105.5f, 1905.0f, 0.0f, "ge\u00efnterpoleerde doelstelling, WL +1905.0, NR +105.5"},
        // Compared at one decimal: 1270.04 is the grid row.
        {"ZRV", 1270.04f, 211.0f, 1270.0f, 211.0f, "taak 'IVB_ZRV_W1270_N211', WL +1270.0, NR +211.0"},
        // An exact row at the top-right corner of the matrix.
        {"HNT", 1905.0f, 633.0f, 1905.0f, 633.0f, "taak 'IVB_HNT_W1905_N633', WL +1905.0, NR +633.0"},
        // A row kept out of the detention corners still answers exactly.
        {"HNT", 953.0f, 317.0f, 953.0f, 317.0f, "taak 'IVB_HNT_W953_N317', WL +953.0, NR +317.0"},
        // Around that row the cell of the grid rows counts.
        {"HNT", 950.0f, 300.0f, 950.0f, 300.0f, "ge\u00efnterpoleerde doelstelling, WL +950.0, NR +300.0"},
    };
    for (const Case& c : cases) {
        IVBTaskArray tasks;
        QString description;
        GetExactIVBTask(c.w, c.n, tasks, description, QString::fromLatin1(c.ref));
        EXPECT_EQ(description, QString::fromUtf8(c.description));
        for (int16_t b : {int16_t(5), int16_t(6), int16_t(8), int16_t(14)})
            for (int j = 0; j <= gudtRiverData(b).LastIndex; ++j)
                EXPECT_NEAR(tasks(b, j), demo::ivbTask(c.ref, b, c.ew, c.en, j), 2e-5)
                    << c.w << "," << c.n << " branch " << b;
        EXPECT_EQ(tasks(9, 0), 0.0f);
    }
    EXPECT_EQ(prompts.count(), 0u);

    // Above the grid: the message, zeros and the description of the failure.
    IVBTaskArray tasks;
    QString description = QStringLiteral("old");
    GetExactIVBTask(2000.0f, 100.0f, tasks, description, QStringLiteral("ZRV"));
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("Geen IVB taakcode gevonden voor de combinatie van een extra afvoer groter dan of gelijk aan 2000.0 "
                             "m3/s op de Waal en groter dan of gelijk aan 100.0 m3/s op de Neder-Rijn!"));
    EXPECT_EQ(description, QStringLiteral("taak niet te bepalen voor een extra afvoer groter dan of gelijk aan 2000.0 m3/s op de "
                                          "Waal en groter dan of gelijk aan 100.0 m3/s op de Neder-Rijn!"));
    EXPECT_EQ(tasks(5, 0), 0.0f);
}

TEST_F(DemoTest, NegativeDischargeWarnsAtMostOncePerInterval)
{
    load("ZRV");
    IVBTaskArray tasks;
    QString description;
    GetExactIVBTask(-10.0f, 211.0f, tasks, description, QStringLiteral("ZRV"));
    GetExactIVBTask(-10.0f, 211.0f, tasks, description, QStringLiteral("ZRV"));
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("extra debiet op de Waal kleiner is dan 0.0 m3/s")));
    EXPECT_EQ(description, QStringLiteral("taak 'IVB_ZRV_W0_N211', WL +0.0, NR +211.0"));
    // The Neder-Rijn keeps its own time stamp.
    GetExactIVBTask(0.0f, -1.0f, tasks, description, QStringLiteral("ZRV"));
    EXPECT_EQ(prompts.count(), 2u);
    {
        vb::ClockScope later(QDateTime(QDate(2026, 3, 14), QTime(9, 5, 11)));   // 4 s later
        GetExactIVBTask(-10.0f, 211.0f, tasks, description, QStringLiteral("ZRV"));
        EXPECT_EQ(prompts.count(), 2u);
    }
    vb::ClockScope later(QDateTime(QDate(2026, 3, 14), QTime(9, 5, 12)));        // 5 s later
    GetExactIVBTask(-10.0f, 211.0f, tasks, description, QStringLiteral("ZRV"));
    EXPECT_EQ(prompts.count(), 3u);
}

TEST_F(DemoTest, RetentionLowersTheLevelsAndTheIVBTask)
{
    load("HNT");
    // Tasks whose reduced discharges fall in a cell of detention rows.
    gudtRivers(2).TaskIndex = taskWith(2, 1270.0f);
    gudtRivers(4).TaskIndex = taskWith(4, 422.0f);
    SplitTask(0);
    IVBmainTaskNew();
    const int32_t p = project("RET_WL_01");
    ASSERT_GE(p, 0);
    // No retention area active: nothing to reduce, nothing booked.
    gudtProjects(p).State = kStateInactive;
    UpdateRetentionFactors(p);
    EXPECT_FALSE(ends.ended());
    EXPECT_EQ(gudtProjects(p).RetentionFactor, 0.0f);
    computeAll();
    const auto before = values(gudtRiverData(2).ResultingTask);
    const auto ivbBefore = values(gudtRiverData(5).ResultingTask);

    gudtProjects(p).State = kStateActive;
    gudtProjects(project("RET_NR_01")).State = kStateActive;
    UpdateRetentionFactors(p);
    EXPECT_GT(gudtProjects(p).RetentionFactor, 0.0f);
    ResetDistributionFactor();
    computeAll();
    const auto after = values(gudtRiverData(2).ResultingTask);
    for (std::size_t k = 0; k < before.size(); ++k) EXPECT_LE(after[k], before[k]) << k;
    EXPECT_LT(after[0], before[0]);
    // The detention lowers the IVB task: booked on branches 5 to 8 as the
    // effect of the first active upper-river retention project (by code).
    const auto ivbAfter = values(gudtRiverData(5).ResultingTask);
    EXPECT_LT(ivbAfter[0], ivbBefore[0]);
    EXPECT_GT(gudtProjectEffects(project("RET_NR_01")).Branches(5).Values(0), 0.0f);
    EXPECT_EQ(gudtProjectEffects(p).Branches(5).Values(0), 0.0f);
    for (const auto& r : prompts.records()) ADD_FAILURE() << r.text.toStdString();
    EXPECT_FALSE(ends.ended());
}

// The detention step on data that lack what it needs: a river without a
// retention area below its end, or no active upper-river retention area at
// all. Neither may end the program or raise an index error.
TEST_F(DemoTest, DetentionWithoutARetentionAreaGoesOn)
{
    loadIVBCell();
    const int32_t wl = project("RET_WL_01");
    const int32_t nr = project("RET_NR_01");
    ASSERT_GE(wl, 0);
    ASSERT_GE(nr, 0);

    // The Waal ends above its only retention area: its extra discharge is
    // not reduced.
    gudtRivers(2).EndKm = 880.0f;
    gudtProjects(nr).State = kStateActive;
    QString path = openTrace();
    ComputeIVBDetention2();
    QString trace = closeTrace(path);
    EXPECT_TRUE(trace.contains(QStringLiteral("   Geen bekken op WL, delta Q WL ret = task: 1270.0\r\n"))) << trace.toStdString();
    EXPECT_TRUE(trace.contains(QStringLiteral("   Laatste bekken op NR : RET_NR_01\r\n")));
    EXPECT_FALSE(ends.ended());

    // No upper-river retention area active while the discharges differ
    // (without the Rijnstrangen above it, the inactive area on the
    // Neder-Rijn takes the whole Rhine's peak): nothing is booked and the
    // program goes on.
    gudtProjects(nr).State = kStateInactive;
    gudtProjects(wl).State = kStateInactive;
    gudtRivers(1).RIDup = QStringLiteral("-1");
    path = openTrace();
    ComputeIVBDetention2();
    trace = closeTrace(path);
    EXPECT_FALSE(trace.contains(QStringLiteral("geen berekening, verschillen < 1 m3/s")));
    EXPECT_TRUE(trace.contains(
        QStringLiteral("   geen actief retentiebekken in het bovenrivierengebied, geen berekening\r\n")));
    for (int r = 5; r <= 8; ++r) {
        EXPECT_EQ(gudtProjectEffects(nr).Branches(r).Values(0), 0.0f) << r;
        EXPECT_EQ(gudtProjectEffects(wl).Branches(r).Values(0), 0.0f) << r;
    }
    for (const auto& r : prompts.records()) ADD_FAILURE() << r.text.toStdString();
    EXPECT_FALSE(ends.ended());
}

// A Waal discharge beyond the matrix: the lookup reports that no task
// exists, and its zeros must not be booked as a detention that removes the
// whole IVB task.
TEST_F(DemoTest, DetentionIsNotBookedWhenTheMatrixHasNoTask)
{
    loadIVBCell();
    ASSERT_GT(gudtTaskData(5).Task(0).Values(0), 0.0f);
    gudtTasks(2).DeltaQ(gudtRivers(2).TaskIndex) = 5000.0f;   // beyond the matrix
    const int32_t nr = project("RET_NR_01");
    gudtProjects(nr).State = kStateActive;
    const QString path = openTrace();
    ComputeIVBDetention2();
    const QString trace = closeTrace(path);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith(
        QStringLiteral("Geen IVB taakcode gevonden voor de combinatie van een extra afvoer groter dan of gelijk aan")));
    EXPECT_TRUE(trace.contains(QStringLiteral("   geen IVB taak te bepalen, geen berekening\r\n")));
    for (int r = 5; r <= 8; ++r)
        for (int k = 0; k <= gudtRiverData(r).LastIndex; ++k)
            ASSERT_EQ(gudtProjectEffects(nr).Branches(r).Values(k), 0.0f) << r << " " << k;
    EXPECT_FALSE(ends.ended());
}

TEST_F(DemoTest, DistributionFactorsFollowTheDischargeSplit)
{
    load("HNT");
    ResetDistributionFactor();
    // Own branch and unrelated branches: 1.
    EXPECT_EQ(gudtRiverData(2).DistributionFactor(2), 1.0f);
    EXPECT_EQ(gudtRiverData(2).DistributionFactor(8), 1.0f);
    // Branch 3 lies below 1 and 0.
    auto q = [](int b) { return QTaskUpward(static_cast<int16_t>(b)); };
    auto n = [](int b) { return static_cast<double>(gudtRivers(b).NormFlow); };
    for (int up : {0, 1})
        EXPECT_FLOAT_EQ(gudtRiverData(3).DistributionFactor(up),
                        static_cast<float>((q(3) / q(up)) / (n(3) / n(up))));
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(DemoTest, TaskDischargesAndBranchEnds)
{
    load("HNT");
    // The IVB branches get their task first; the Meuse has no tasks of its
    // own in the lists.
    gudtTasks(5).TaskInitialised = false;
    EXPECT_EQ(QTaskUpward(5), static_cast<double>(gudtRivers(5).NormFlow));
    EXPECT_TRUE(gudtTasks(5).TaskInitialised);
    // No retention project upstream: the top branch's task discharge.
    for (int p = 0; p <= gudtProjects.UBound(); ++p)
        if (gudtProjects(p).Type == 15) gudtProjects(p).State = kStateInactive;
    EXPECT_DOUBLE_EQ(QUpward(11), QTaskUpward(10));
    // An inactive retention area further up (the Rijnstrangen on the
    // Boven-Rijn): its peak, the top's task discharge, scaled to the branch.
    EXPECT_NEAR(QUpward(3), QTaskUpward(3), 1e-9);
    // The Amer lies below the Meuse, whose retention area counts (inactive:
    // its peak is the Meuse task discharge), scaled to the Amer.
    EXPECT_NEAR(QUpward(14), QTaskUpward(14), 1e-9);
    EXPECT_DOUBLE_EQ(QDownward(3), QTaskUpward(3));
    // A retention project at the end of the Waal: its peak discharge.
    const int32_t ret = project("RET_WL_01");
    EXPECT_EQ(GetUpstreamProject(2, gudtRivers(2).EndKm), ret);
    EXPECT_DOUBLE_EQ(QDownward(2), QPiek(ret, false));
    EXPECT_EQ(GetUpstreamProject(2, 870.0f), -1);
    gudtRivers(3).RIDup = QStringLiteral("1,2");
    EXPECT_EQ(QUpward(3), 0.0);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Ongeldige takken bovenstrooms: '1,2' in aanroep QUpward()"));
}

TEST_F(DemoTest, AnUpwardWalkOverACycleEndsWithAMessage)
{
    load("HNT");
    for (int p = 0; p <= gudtProjects.UBound(); ++p)
        if (gudtProjects(p).Type == 15) gudtProjects(p).State = kStateInactive;
    gudtRivers(10).RIDup = QStringLiteral("11");   // 10 -> 11 -> 10 ...
    EXPECT_EQ(QUpward(12), 0.0);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Ongeldige takken bovenstrooms: '")));
    EXPECT_TRUE(prompts.last().text.endsWith(QStringLiteral("' in aanroep QUpward()")));
    gudtRivers(0).RIDup = QStringLiteral("1");   // 0 -> 1 -> 0 ...
    EXPECT_EQ(QPiek(project("RET_NR_01"), false), 0.0);
    EXPECT_TRUE(prompts.last().text.endsWith(QStringLiteral("in aanroep QPiek()")));
}

TEST_F(DemoTest, DeltaTasksFollowTheirParents)
{
    struct OptionHooks : hydro::HydroHooks {
        std::vector<QString> calls;
        void hideOptReference(int i) override { calls.push_back(QStringLiteral("hide %1").arg(i)); }
        void chooseOptReference(int i) override { calls.push_back(QStringLiteral("choose %1").arg(i)); }
    };
    auto hooks = std::make_shared<OptionHooks>();
    hydro::setHooks(hooks);
    load("ZRV");
    gudtRivers(3).TaskIndex = 2;
    CopyTaskFrom(3);
    EXPECT_EQ(gudtRivers(9).TaskIndex, 2);
    EXPECT_TRUE(hooks->calls.empty());
    gudtRivers(9).TaskIndex = 0;
    CopyTaskFrom(9);
    EXPECT_EQ(gudtRivers(9).TaskIndex, 2);
    EXPECT_EQ(hooks->calls, (std::vector<QString>{QStringLiteral("hide 0"), QStringLiteral("hide 1"),
                                                  QStringLiteral("choose 2")}));
    hooks->calls.clear();
    gudtRivers(3).TaskIndex = 1;
    CopyTaskFrom(1001);   // members 2, 3, 4
    EXPECT_EQ(prompts.last().text, QStringLiteral("Waarschuwing: CopyTaskFrom aangeroepen met RiverID>1000 !"));
    EXPECT_EQ(gudtRivers(9).TaskIndex, 1);
    // The options follow the first member, the Waal.
    const int waalTask = gudtRivers(2).TaskIndex;
    EXPECT_EQ(hooks->calls.at(static_cast<std::size_t>(waalTask)), QStringLiteral("choose %1").arg(waalTask));
    EXPECT_EQ(hooks->calls.size(), static_cast<std::size_t>(gudtTasks(2).LastTaskIndex + 1));
}

// A combination whose member list holds an empty member: the conversion of
// that member fails and the error goes to the caller, the members before it
// handled. The demo data keep such a list out of the program's river list.
TEST_F(DemoTest, ACombinationWithAnEmptyMemberRaisesToTheCaller)
{
    load("ZRV");
    gcolCombinations.Add(QStringLiteral("K1004,IJssel en delta,3,,9"), QStringLiteral("K1004"));
    gudtRivers(3).TaskIndex = 2;
    gudtRivers(9).TaskIndex = 0;
    try {
        CopyTaskFrom(1004);
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::err::TypeMismatch);
    }
    EXPECT_EQ(gudtRivers(9).TaskIndex, 2);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Waarschuwing: CopyTaskFrom aangeroepen met RiverID>1000 !"));
}

TEST_F(DemoTest, TheSwitchingRulesReachTheRetentionUpdate)
{
    load("HNT");
    hydro::connectDataHooks();
    const int32_t p = project("RET_NR_01");
    gudtProjects(p).State = kStateActive;
    gudtProjects(p).RetentionFactor = 0.0f;
    data::hooks().UpdateRetentionFactors(p);
    EXPECT_GT(gudtProjects(p).RetentionFactor, 0.0f);
    // Hooks installed by another owner are left in place.
    struct Own : data::DataHooks {};
    data::setHooks(std::make_shared<Own>());
    hydro::connectDataHooks();
    gudtProjects(p).RetentionFactor = 0.0f;
    data::hooks().UpdateRetentionFactors(p);
    EXPECT_EQ(gudtProjects(p).RetentionFactor, 0.0f);
}

TEST_F(DemoTest, RepeatedSplitsWithRetentionStayQuiet)
{
    load("HNT");
    for (int16_t b : {int16_t(2), int16_t(3), int16_t(4)}) gudtRivers(b).TaskIndex = taskWith(b, 2.0f * demo::defaultExtra(b));
    for (const char* code : {"WL_DV_01", "IJ_DV_01", "NR_UV_01", "RET_WL_01", "RET_NR_01"})
        gudtProjects(project(code)).State = kStateActive;
    UpdateRetentionFactors(project("RET_WL_01"));
    ResetDistributionFactor();
    for (int i = 0; i < 3; ++i) {
        SplitTask(0);
        ComputeRiverDataResults(gudtRivers(0).TaskIndex, 0);
    }
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_FALSE(ends.ended());
}
