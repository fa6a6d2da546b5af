// Normal use of the demo reference database that once ran into holes in its
// data: a split whose search height falls below the zero level of the
// bifurcation, and detention lookups in the top-right cell of the HNT
// matrix.
#include "HydroFixture.h"

#include <cmath>

class DemoGapsTest : public HydroFixture {
protected:
    // Switches a set of Waal measures on that may be carried out together.
    void switchWaalMeasuresOn()
    {
        for (const char* code : {"WL_NG_01", "WL_DV_01", "WL_UV_01", "WL_KV_01", "WL_KV_02"}) {
            const int32_t p = project(code);
            ASSERT_GE(p, 0) << code;
            gudtProjects(p).State = kStateActive;
        }
    }
    void expectQuiet(const char* what)
    {
        for (const auto& r : prompts.records()) ADD_FAILURE() << what << ": " << r.text.toStdString();
        EXPECT_FALSE(ends.ended()) << what;
    }
};

// With the Waal lowered by its measures, branch 1 governs the Boven-Rijn by
// level while the Waal has the higher task: the Boven-Rijn's task then
// follows branch 1's task height. With the default tasks on the IJssel and
// the Neder-Rijn that height is the zero level of the bifurcation, never
// below it.
TEST_F(DemoGapsTest, WaalMeasuresUnderHNTSplitBelowTheZeroLevel)
{
    struct Case {
        float waal, ijssel, nederRijn;   // extra discharges of the active tasks
        bool belowZero;                  // the height searched lies below 0
    } cases[] = {{1270, 154, 211, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Waal " << c.waal << ", IJssel " << c.ijssel << ", Neder-Rijn " << c.nederRijn);
        load("HNT");
        gudtRivers(2).TaskIndex = taskWith(2, c.waal);
        gudtRivers(3).TaskIndex = taskWith(3, c.ijssel);
        gudtRivers(4).TaskIndex = taskWith(4, c.nederRijn);
        switchWaalMeasuresOn();
        const QString path = openTrace();
        ASSERT_NO_THROW(SplitTask(0));
        const QString trace = closeTrace(path);
        expectQuiet("split");

        // Branch 1 governs by level, the Waal by task height.
        const float task1 = gudtTaskData(1).Task(1).Values(0);
        const float task2 = gudtTaskData(2).Task(gudtRivers(2).TaskIndex).Values(0);
        EXPECT_LE(gudtRiverData(2).ResultingTask(0), gudtRiverData(1).ResultingTask(0));
        EXPECT_LT(task1, task2);
        EXPECT_EQ(trace.contains(QStringLiteral("   voor een te zoeken DeltaH van -")), c.belowZero);

        // On the height family a height is its own value: the Boven-Rijn's
        // task for branch 1 lies below the Waal-governed task by the
        // difference of the two task heights.
        ASSERT_EQ(gudtTasks(0).DeltaQ(0), c.waal + c.ijssel + c.nederRijn);
        for (int k = 0; k <= gudtRiverData(0).LastIndex; ++k)
            EXPECT_NEAR(gudtTaskData(0).Task(1).Values(k), gudtTaskData(0).Task(0).Values(k) - (task2 - task1), 1e-5)
                << k;

        // The water levels of every branch follow without a message.
        computeAll();
        expectQuiet("water levels");
        for (int b = 0; b <= gudtRivers(0).LastRiverID; ++b)
            for (int k = 0; k <= gudtRiverData(b).LastIndex; ++k)
                EXPECT_TRUE(std::isfinite(gudtRiverData(b).ResultingTask(k))) << b << ":" << k;
        data::resetTables();
    }
}

// The negative heights are partial tasks of their own on branches 0 and 1,
// found by the lookups and left out of the task lists.
TEST_F(DemoGapsTest, HeightFamilyReachesBelowZero)
{
    for (const char* ref : {"ZRV", "HNT"}) {
        load(ref);
        for (int16_t b : {int16_t(0), int16_t(1)}) {
            SCOPED_TRACE(testing::Message() << ref << " branch " << b);
            EXPECT_LT(GetLowTaskValue(b, QStringLiteral("DeltaH"), -0.1f), 0.0f);
            EXPECT_EQ(GetHighTaskValue(b, QStringLiteral("DeltaH"), -0.1f), 0.0f);
            const QString code = GetLowProject(b, QStringLiteral("DeltaH"), -0.1f);
            const float key = GetLowTaskValue(b, QStringLiteral("DeltaH"), -0.1f);
            const TaskProfile values = GetTaskValuesByCode(code);
            ASSERT_EQ(values.UBound(), gudtRiverData(b).LastIndex);
            for (float v : values) EXPECT_FLOAT_EQ(v, key);
            for (int t = 0; t <= gudtTasks(b).LastTaskIndex; ++t) EXPECT_NE(gudtTasks(b).Code(t), code);
            // The zero level still comes from the height-zero partial task,
            // plus the first task of discharge 0 on the branch (of any
            // reference: that lookup does not ask for one): 0.25 of "ZRV".
            EXPECT_FLOAT_EQ(GetOneBaseTaskValue(b), 0.25f);
        }
        expectQuiet(ref);
        data::resetTables();
    }
}

// Detention lookups that need the top-right row (1905, 633) of the HNT
// matrix as a corner give the same plane as the other cells, without a
// message.
TEST_F(DemoGapsTest, HNTTopRightMatrixCellServesDetention)
{
    load("HNT");
    struct Case {
        float w, n;     // asked
        float ew, en;   // where the plane is read
        const char* description;
    } cases[] = {
        // Full interpolation in the top-right cell: its centre.
        {1587.5f, 527.5f, 1587.5f, 527.5f, "ge\u00efnterpoleerde doelstelling, WL +1587.5, NR +527.5"},
        {1700.0f, 500.0f, 1700.0f, 500.0f, "ge\u00efnterpoleerde doelstelling, WL +1700.0, NR +500.0"},
        // The Neder-Rijn on its top value: along the Waal to (1905, 633).
        {1587.5f, 633.0f, 1587.5f, 633.0f, "ge\u00efnterpoleerde doelstelling, WL +1587.5, NR +633.0"},
        // The Waal on its top value: the lower-left row (1905, 422).
        {1905.0f, 527.5f, 1905.0f, 422.0f, "ge\u00efnterpoleerde doelstelling, WL +1905.0, NR +527.5"},
    };
    for (const Case& c : cases) {
        IVBTaskArray tasks;
        QString description;
        GetExactIVBTask(c.w, c.n, tasks, description, QStringLiteral("HNT"));
        EXPECT_EQ(description, QString::fromUtf8(c.description));
        for (int16_t b : {int16_t(5), int16_t(6), int16_t(7), int16_t(8), int16_t(13), int16_t(14)})
            for (int j = 0; j <= gudtRiverData(b).LastIndex; ++j)
                EXPECT_NEAR(tasks(b, j), demo::ivbTask("HNT", b, c.ew, c.en, j), 2e-5) << c.w << "," << c.n << " branch " << b;
    }
    expectQuiet("lookups");
    prompts.clear();

    // The detention effect with the largest tasks on the Waal and the
    // Neder-Rijn: the discharges reduced by retention fall in that cell.
    gudtRivers(2).TaskIndex = taskWith(2, 1905.0f);
    gudtRivers(3).TaskIndex = taskWith(3, 154.0f);
    gudtRivers(4).TaskIndex = taskWith(4, 633.0f);
    SplitTask(0);
    IVBmainTaskNew();
    EXPECT_EQ(gudtTasks(5).Code(0), QStringLiteral("taak 'IVB_HNT_W1905_N633', WL +1905.0, NR +633.0"));
    computeAll();
    const float before = gudtRiverData(5).ResultingTask(0);
    for (const char* code : {"RET_WL_01", "RET_NR_01"}) gudtProjects(project(code)).State = kStateActive;
    UpdateRetentionFactors(project("RET_WL_01"));
    ResetDistributionFactor();
    computeAll();
    expectQuiet("detention");
    EXPECT_LT(gudtRiverData(5).ResultingTask(0), before);
    EXPECT_GT(gudtProjectEffects(project("RET_NR_01")).Branches(5).Values(0), 0.0f);
}
