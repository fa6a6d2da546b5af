// The demo reference data as a river engineer would check them: retention
// areas that lower the levels by centimetres to decimetres without a
// warning, partitions and distribution factors that show in the levels, and
// design water levels that fall downstream and join at the bifurcations.
// With VK_PLAUSIBILITY_TABLE set, PlausibilityTest.Table prints the table
// of data/database/README.md (data/database/plausibility.py runs it).
#include "HydroFixture.h"

#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <map>

namespace {

// What the program does after a change of task or a switch: the split, the
// IVB task, the reduction factors with the detention, the distribution
// factors, then the levels of every branch.
void recompute()
{
    SplitTask(0);
    IVBmainTaskNew();
    for (int32_t p = 0; p <= gudtProjects.UBound(); ++p)
        if (gudtProjects(p).Type == 15) gudtProjects(p).RetentionFactor = static_cast<float>(fReduc(p));
    ComputeIVBDetention2();
    ResetDistributionFactor();
    SplitTask(0);
    computeAll();
}

using Levels = std::map<int, std::vector<float>>;

Levels levels()
{
    Levels l;
    for (int b = 0; b <= gudtRivers(0).LastRiverID; ++b)
        for (int k = 0; k <= gudtRiverData(b).LastIndex; ++k) l[b].push_back(gudtRiverData(b).ResultingTask(k));
    return l;
}

// The retention areas that hold less than their flood wave.
const char* const kAreas[] = {"RET_BR_01", "RET_WL_01", "RET_NR_01", "RET_MA_01"};

} // namespace

class PlausibilityTest : public HydroFixture {
protected:
    void setRetention(const char* code, int32_t state) { gudtProjects(project(code)).State = state; }
    void allRetention(int32_t state)
    {
        for (int32_t p = 0; p <= gudtProjects.UBound(); ++p)
            if (gudtProjects(p).Type == 15) gudtProjects(p).State = state;
    }
    void expectQuiet(const std::string& what)
    {
        for (const auto& r : prompts.records()) ADD_FAILURE() << what << ": " << r.text.toStdString();
        EXPECT_FALSE(ends.ended()) << what;
        prompts.clear();
    }
    // Every point of the branch lowered by at least 0 and by less than
    // 0.5 m, and one point by more than a millimetre.
    static void expectModestLowering(const std::vector<float>& before, const std::vector<float>& after,
                                     const std::string& what)
    {
        ASSERT_EQ(before.size(), after.size()) << what;
        float most = 0.0f;
        for (std::size_t k = 0; k < before.size(); ++k) {
            const float d = before[k] - after[k];
            EXPECT_GE(d, -1e-5f) << what << " point " << k;
            EXPECT_LT(d, 0.5f) << what << " point " << k;
            most = std::max(most, d);
        }
        EXPECT_GT(most, 0.001f) << what;
    }
};

TEST_F(PlausibilityTest, EveryRetentionAreaLowersItsBranchByCentimetresToDecimetres)
{
    for (const char* ref : {"ZRV", "HNT"}) {
        load(ref);
        for (const bool othersOn : {false, true}) {
            for (const char* area : kAreas) {
                const std::string what = std::string(ref) + " " + area + (othersOn ? " with the others on" : " alone");
                allRetention(kStateInactive);
                if (othersOn)
                    for (const char* other : kAreas) setRetention(other, kStateActive);
                setRetention(area, kStateInactive);
                recompute();
                expectQuiet(what + " (before)");
                const Levels before = levels();
                setRetention(area, kStateActive);
                UpdateRetentionFactors(project(area));
                recompute();
                expectQuiet(what);
                const int branch = gudtProjects(project(area)).RiverID;
                expectModestLowering(before.at(branch), levels().at(branch), what);
                // Alone, an area reduces the peak by what its data say.
                if (!othersOn && branch != 8) {
                    EXPECT_NEAR(gudtProjects(project(area)).RetentionFactor, 1.0f, 0.01f) << what;
                }
            }
        }
        data::resetTables();
    }
}

TEST_F(PlausibilityTest, NoRhineMeasureMovesAMeuseLevel)
{
    // The Meuse (branch 8) has a task and discharges of its own: switching
    // any measure on a Rhine branch leaves every one of its levels as it was.
    for (const char* ref : {"ZRV", "HNT"}) {
        load(ref);
        recompute();
        const std::vector<float> before = levels().at(8);
        int tried = 0;
        for (int32_t p = 0; p <= gudtProjects.UBound(); ++p) {
            const ProjectRecord& r = gudtProjects(p);
            if (r.RiverID == 8 || r.RiverID == 14 || r.RiverID >= 10 || r.State != kStateInactive) continue;
            const std::string what = std::string(ref) + " " + r.Code.toStdString();
            gudtProjects(p).State = kStateActive;
            UpdateRetentionFactors(p);
            recompute();
            const std::vector<float> after = levels().at(8);
            for (std::size_t k = 0; k < before.size(); ++k) EXPECT_EQ(after[k], before[k]) << what << " point " << k;
            gudtProjects(p).State = kStateInactive;
            UpdateRetentionFactors(p);
            ++tried;
        }
        EXPECT_GT(tried, 10) << ref;
        prompts.clear();
        data::resetTables();
    }
}

TEST_F(PlausibilityTest, TheMeuseOverflowHoldsMoreThanTheFloodWave)
{
    load("HNT");
    allRetention(kStateInactive);
    setRetention("RET_MA_02", kStateActive);
    QPiek(project("RET_MA_02"), true);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Volume retentie berekening Maas buiten bereik golfvorm!"));
}

TEST_F(PlausibilityTest, ThePartitionExclusionChangesALevel)
{
    for (const char* ref : {"ZRV", "HNT"}) {
        load(ref);
        for (const char* code : {"IJ_DV_01", "NR_UV_01", "WL_DV_01"}) gudtProjects(project(code)).State = kStateActive;
        recompute();
        expectQuiet(ref);
        // Branches 0 and 1 leave out the branches below that do not govern:
        // counting them all changes the levels.
        for (int16_t b : {int16_t(0), int16_t(1)}) {
            const auto excluded = levels().at(b);
            for (int i = 0; i <= gudtRivers(0).LastRiverID; ++i) gudtRiverData(b).BranchIncluded(i) = true;
            ComputeRiverDataResults(0, b);
            const auto all = levels().at(b);
            bool differs = false;
            for (std::size_t k = 0; k < all.size(); ++k) differs = differs || std::fabs(all[k] - excluded[k]) > 0.001f;
            EXPECT_TRUE(differs) << ref << " branch " << b;
        }
        data::resetTables();
    }
}

TEST_F(PlausibilityTest, ThePartitionsSetUnderZRVLowerTheBovenRijn)
{
    load("ZRV");
    // The Waal asks more than the branch between the bifurcations: it
    // governs the Boven-Rijn, and its partition counts there.
    gudtRivers(2).TaskIndex = 1;
    recompute();
    expectQuiet("split");
    EXPECT_EQ(gudtProjects(project("SCHOT_WL_IJ")).State, kStateActive);
    const auto with = levels().at(0);
    int active = 0;
    for (const char* code : {"SCHOT_PK_NL", "SCHOT_PK_IJ", "SCHOT_WL_IJ"})
        if (gudtProjects(project(code)).State == kStateActive) {
            ++active;
            gudtProjects(project(code)).State = kStateInactive;
        }
    EXPECT_EQ(active, 1);
    ComputeRiverDataResults(0, 0);
    const auto without = levels().at(0);
    for (std::size_t k = 0; k < with.size(); ++k) EXPECT_LT(with[k], without[k]) << k;
    // The states follow the levels below, which the partitions leave alone:
    // splitting again gives the same states.
    std::vector<int32_t> states;
    for (int i = 0; i < 3; ++i) {
        SplitTask(0);
        states.push_back(gudtProjects(project("SCHOT_PK_IJ")).State * 100 + gudtProjects(project("SCHOT_PK_NL")).State * 10 +
                         gudtProjects(project("SCHOT_WL_IJ")).State);
    }
    EXPECT_EQ(states[0], states[1]);
    EXPECT_EQ(states[1], states[2]);
}

TEST_F(PlausibilityTest, TheDistributionFactorsChangeALevel)
{
    load("HNT");
    // A Waal task out of proportion to the split of the norm discharges.
    gudtRivers(2).TaskIndex = 2;
    allRetention(kStateInactive);
    setRetention("RET_BR_01", kStateActive);
    recompute();
    expectQuiet("split");
    const float factor = gudtRiverData(2).DistributionFactor(0);
    EXPECT_GT(std::fabs(factor - 1.0f), 0.01f);
    const auto scaled = levels().at(2);
    gudtRiverData(2).DistributionFactor(0) = 1.0f;
    ComputeRiverDataResults(gudtRivers(2).TaskIndex, 2);
    const auto plain = levels().at(2);
    bool differs = false;
    for (std::size_t k = 0; k < plain.size(); ++k) differs = differs || std::fabs(plain[k] - scaled[k]) > 0.0005f;
    EXPECT_TRUE(differs);
}

TEST_F(PlausibilityTest, DesignLevelsFallDownstreamAndJoinAtTheBifurcations)
{
    for (const char* ref : {"ZRV", "HNT"}) {
        load(ref);
        for (int b = 0; b <= gudtRivers(0).LastRiverID; ++b) {
            const RiverDataRecord& d = gudtRiverData(b);
            for (int k = 1; k <= d.LastIndex; ++k) EXPECT_LT(d.Level(k), d.Level(k - 1)) << ref << " " << b << ":" << k;
        }
        // The level at the junction, extrapolated from the last two points
        // above it and from the first two below it.
        for (int up = 0; up <= gudtRivers(0).LastRiverID; ++up) {
            const RiverDataRecord& u = gudtRiverData(up);
            if (u.LastIndex < 1) continue;
            for (const QString& text : gudtRivers(up).RIDdown.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const int down = text.toInt();
                const RiverDataRecord& w = gudtRiverData(down);
                if (down <= 0 || w.LastIndex < 1 || w.KmCode(0) != u.KmCode(u.LastIndex)) continue;
                const double km = gudtRivers(down).BeginKm;
                auto at = [km](double k1, double l1, double k2, double l2) { return l1 + (l2 - l1) * (km - k1) / (k2 - k1); };
                const int n = u.LastIndex;
                const double above = at(u.RivKm(n - 1), u.Level(n - 1), u.RivKm(n), u.Level(n));
                const double below = at(w.RivKm(0), w.Level(0), w.RivKm(1), w.Level(1));
                EXPECT_NEAR(above, below, 0.1) << ref << " " << up << " -> " << down << " at km " << km;
            }
        }
        data::resetTables();
    }
}

TEST_F(PlausibilityTest, Table)
{
    if (!qEnvironmentVariableIsSet("VK_PLAUSIBILITY_TABLE")) GTEST_SKIP() << "set VK_PLAUSIBILITY_TABLE to print the table";
    QString out;
    QTextStream s(&out);
    s << "| ref | branch | km | design level (m +NAP) | remaining task, nothing switched (m) |";
    for (const char* area : kAreas) s << " lowering by " << area << " (m) |";
    s << "\n|---|---|---|---|---|";
    for (std::size_t i = 0; i < std::size(kAreas); ++i) s << "---|";
    s << "\n";
    for (const char* ref : {"ZRV", "HNT"}) {
        load(ref);
        allRetention(kStateInactive);
        recompute();
        const Levels base = levels();
        std::vector<Levels> alone;
        for (const char* area : kAreas) {
            allRetention(kStateInactive);
            setRetention(area, kStateActive);
            recompute();
            alone.push_back(levels());
        }
        for (int b : {0, 1, 2, 3, 4, 5, 6, 7, 13, 8, 14, 9}) {
            const RiverDataRecord& d = gudtRiverData(b);
            const int last = d.LastIndex;
            for (int k : {0, last / 2, last}) {
                if (k == last / 2 && (k == 0 || k == last)) continue;
                s << "| " << ref << " | " << gudtRivers(b).Name << " | " << QString::number(d.RivKm(k), 'f', 1) << " | "
                  << QString::number(d.Level(k), 'f', 2) << " | " << QString::number(base.at(b)[k], 'f', 3) << " |";
                for (const Levels& l : alone) s << " " << QString::number(base.at(b)[k] - l.at(b)[k], 'f', 3) << " |";
                s << "\n";
            }
        }
        data::resetTables();
    }
    s.flush();
    std::printf("PLAUSIBILITY-TABLE-BEGIN\n%sPLAUSIBILITY-TABLE-END\n", out.toUtf8().constData());
    expectQuiet("table");
}
