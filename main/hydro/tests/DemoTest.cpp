// The computation on the demo reference database.
#include "HydroFixture.h"

class DemoTest : public HydroFixture {};

TEST_F(DemoTest, LoadsAndComputesEveryBranch)
{
    try { load("ZRV"); } catch (...) { for (const auto& r : prompts.records()) ADD_FAILURE() << r.text.toStdString(); throw; }
    ASSERT_EQ(glngFirstRiverID, 0);
    SplitTask(0);
    for (int b = 0; b <= gudtRivers(0).LastRiverID; ++b) {
        if (gudtRiverData(b).LastIndex < 0) continue;
        ComputeRiverDataResults(gudtRivers(b).TaskIndex, static_cast<int16_t>(b));
    }
    EXPECT_FALSE(ends.ended());
    for (const auto& r : prompts.records()) ADD_FAILURE() << r.text.toStdString();
}
