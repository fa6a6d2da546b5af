// The category values of a report over a small set of metadata rows and
// projects on the demo branches, per scope type.
#include "ReportFixture.h"

#include "main/report/ReportScope.h"
#include "main/report/ReportValues.h"

using namespace report;

namespace {

struct Row {
    const char* tab;
    const char* calc;
    const char* cat;
};

// Rows 1..17 of the fixture's metadata.
const Row kRows[] = {
    {"NR_PROJECTS_2", "", ""},     // 1
    {" OBSTRUCTIONS ", "", ""},    // 2
    {"RETENTION", "", ""},         // 3
    {"", "FIN_1", "2.4"},          // 4
    {"", "SUM", "1.1"},            // 5
    {"", "sum", "1.2"},            // 6
    {"", " SUM", "1.3"},           // 7
    {"", "MEAN", "1.4"},           // 8
    {"", "MEAN", "1.5"},           // 9: no project has a value
    {"", "MEANPM", "1.6"},         // 10
    {"", "IGNORE", "1.7"},         // 11
    {"UNSAFE_LENGTH", "SUM", "4.1"},    // 12
    {"DIKECOSTS", "MEAN", "4.2"},       // 13: MEAN without values
    {"UNSTABLE_LENGTH", "IGNORE", "4.3"}, // 14
    {"DIKECOSTS2", "SUM", "4.4"},       // 15
    {"", "SUM", ""},               // 16: no chapter, no values
    {"NR_PROJECTS_99", "", ""},    // 17: type 99 never counts
};
constexpr int kN = 17;

} // namespace

class ReportValuesTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        if (HasFatalFailure()) return;
        load("ZRV");
        gudtSpreadData.ReDim(0, kN);
        for (int i = 1; i <= kN; ++i) {
            gudtSpreadData(i).TabHdr = QString::fromLatin1(kRows[i - 1].tab);
            gudtSpreadData(i).Calc_Report = QString::fromLatin1(kRows[i - 1].calc);
            gudtSpreadData(i).Cat = QString::fromLatin1(kRows[i - 1].cat);
        }
        gvarReportData.ReDim(0, kN);
        for (int p = 0; p <= gudtProjects.UBound(); ++p) {
            gudtProjects(p).State = kStateInactive;
            gudtProjects(p).MetaValues.ReDim(1, kN);
            for (int i = 1; i <= kN; ++i) gudtProjects(p).MetaValues(i) = vb::Variant(vb::Null{});
        }
        // Two counting projects, three excluded ones (financing missing,
        // financing 0, group with separate effects) and one of type 99.
        set("WL_UV_01", {{4, 100.0}, {5, 1.5}, {6, 2.0}, {7, 7.0}, {8, 4.0}, {10, QStringLiteral("++")}, {11, 9.0}, {16, 5.0}});
        set("WL_UV_02", {{4, 50.0}, {5, 2.5}, {6, 3.0}, {8, 6.0}, {10, QStringLiteral("+")}});
        set("WL_DV_01", {{5, 100.0}, {10, QStringLiteral("--")}});
        set("RET_WL_01", {{4, 0.0}, {5, 100.0}});
        set("WL_NG_01", {{4, 100.0}, {5, 100.0}, {8, 100.0}});
        set("ST_99", {{4, 100.0}, {5, 100.0}});
        SplitTask(0);
        for (int b = glngFirstRiverID; b <= LastRiverID(); ++b)
            ComputeRiverDataResults(gudtRivers(b).TaskIndex, static_cast<int16_t>(b));
    }

    void set(const char* code, std::initializer_list<std::pair<int, vb::Variant>> values)
    {
        const int32_t p = project(code);
        ASSERT_GE(p, 0) << code;
        gudtProjects(p).State = kStateActive;
        for (const auto& [i, v] : values) gudtProjects(p).MetaValues(i) = v;
    }

    static vb::Variant v(int i) { return gvarReportData(i); }

    // The four dike totals of a scope, as UnsafeLength gives them.
    static std::array<float, 4> dikeTotals(const std::vector<int>& branches, const QString& area)
    {
        std::array<float, 4> t{};
        for (int b : branches)
            for (int16_t side : {0, 1}) {
                float a = 0, c = 0, u = 0, s = 0;
                UnsafeLength(static_cast<int16_t>(b), side, a, c, u, s, area);
                t[0] += a, t[1] += c, t[2] += u, t[3] += s;
            }
        return t;
    }
};

TEST_F(ReportValuesTest, BranchScopeFollowsEveryCategoryRule)
{
    const ReportValues values = CollectReportValues(ResolveScope(BRANCH, 2));
    EXPECT_DOUBLE_EQ(v(1).toDouble(), 2.0);  // NR_PROJECTS_2: both type-2 projects
    EXPECT_DOUBLE_EQ(v(2).toDouble(), 4.0);  // types 1..9, excluded ones too, not 15 or 99
    EXPECT_DOUBLE_EQ(v(3).toDouble(), 1.0);  // the retention area
    EXPECT_DOUBLE_EQ(v(4).toDouble(), 0.0);  // a financing row receives nothing
    EXPECT_DOUBLE_EQ(v(5).toDouble(), 4.0);  // SUM over the counting projects only
    EXPECT_DOUBLE_EQ(v(6).toDouble(), 5.0);  // lower-case sum acts
    EXPECT_DOUBLE_EQ(v(7).toDouble(), 0.0);  // " SUM" does not
    EXPECT_DOUBLE_EQ(v(8).toDouble(), 5.0);  // MEAN of 4 and 6
    EXPECT_EQ(v(9).toString(), "");          // MEAN without values
    EXPECT_EQ(v(10).toString(), "       ++"); // mean of ++ and + is 1.5
    EXPECT_EQ(v(11).toString(), "");         // IGNORE
    EXPECT_DOUBLE_EQ(v(16).toDouble(), 0.0); // no chapter: no values
    EXPECT_DOUBLE_EQ(v(17).toDouble(), 0.0);

    const auto t = dikeTotals({2}, QString());
    EXPECT_FLOAT_EQ(static_cast<float>(v(12).toDouble()), t[0]);
    EXPECT_EQ(v(13).toString(), "");        // a dike row still obeys MEAN
    EXPECT_EQ(v(14).toString(), "");        // and IGNORE
    EXPECT_FLOAT_EQ(static_cast<float>(v(15).toDouble()), t[3]);
    EXPECT_GT(t[0] + t[3], 0.0f) << "the demo branch should have unsafe or unstable dikes";
    EXPECT_FLOAT_EQ(values.dikes.UnsafeLengthLeft(2) + values.dikes.UnsafeLengthRight(2), t[0]);
    EXPECT_FLOAT_EQ(values.dikes.UnsafeLengthLeft(3), 0.0f); // other branches stay 0

    EXPECT_FALSE(ProjectExcluded(project("WL_UV_01")));
    EXPECT_FALSE(ProjectExcluded(project("WL_UV_02")));
    EXPECT_TRUE(ProjectExcluded(project("WL_DV_01")));   // financing missing
    EXPECT_TRUE(ProjectExcluded(project("RET_WL_01")));  // financing 0
    EXPECT_TRUE(ProjectExcluded(project("WL_NG_01")));   // group with separate effects

    ASSERT_EQ(values.retentionLines.size(), 1);
    EXPECT_TRUE(values.retentionLines[0].startsWith("\\par    RET_WL_01       ")) << values.retentionLines[0].toStdString();
}

TEST_F(ReportValuesTest, DikeFiguresPerScopeType)
{
    CollectReportValues(ResolveScope(TRAJECT, 2));
    EXPECT_DOUBLE_EQ(v(12).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(v(15).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(v(1).toDouble(), 2.0); // the Waal trajectory holds both

    std::vector<int> all;
    for (int b = glngFirstRiverID; b <= LastRiverID(); ++b) all.push_back(b);
    CollectReportValues(ResolveScope(ALL, -1));
    EXPECT_FLOAT_EQ(static_cast<float>(v(12).toDouble()), dikeTotals(all, QString())[0]);

    // Area "BoR" is the second area in code order; only its points count.
    const ReportScope area = ResolveScope(AREA, 2);
    ASSERT_EQ(area.key, "BoR");
    CollectReportValues(area);
    const auto inArea = dikeTotals(all, QStringLiteral("BoR"));
    EXPECT_FLOAT_EQ(static_cast<float>(v(12).toDouble()), inArea[0]);
    EXPECT_FLOAT_EQ(static_cast<float>(v(15).toDouble()), inArea[3]);
}

TEST_F(ReportValuesTest, NothingInScope)
{
    for (int p = 0; p <= gudtProjects.UBound(); ++p) gudtProjects(p).State = kStateInactive;
    const ReportValues values = CollectReportValues(ResolveScope(TRAJECT, 3));
    for (int i : {1, 2, 3, 5, 6, 16}) EXPECT_DOUBLE_EQ(v(i).toDouble(), 0.0) << i;
    for (int i : {8, 9, 10, 11}) EXPECT_EQ(v(i).toString(), "") << i;
    EXPECT_TRUE(values.retentionLines.isEmpty());
}

TEST_F(ReportValuesTest, TrajectoryPositionResolvesToItsKeyOnce)
{
    // Trajectory ids with a gap: without the first one, position 1 is the
    // Waal (id 2). Its projects are found by that key, not by "00001".
    gcolTrajects.Remove(QStringLiteral("00001"));
    gcolTrajectIDs.Remove(QStringLiteral("00001"));
    const ReportScope scope = ResolveScope(TRAJECT, 1);
    EXPECT_EQ(scope.key, "00002");
    EXPECT_EQ(scope.name, "Waal");
    EXPECT_TRUE(ProjectInScope(project("WL_UV_01"), scope));
    EXPECT_FALSE(ProjectInScope(project("ST_99"), scope));
    CollectReportValues(scope);
    EXPECT_DOUBLE_EQ(v(1).toDouble(), 2.0);
}

TEST_F(ReportValuesTest, ExclusionTraceLines)
{
    const QString path = dir.filePath("trace.txt");
    vb::Open(path, vb::OpenMode::Output, LOGFILE);
    gudtSpreadData(16).Calc_Report = QStringLiteral("FIN_1"); // a second financing row, missing for all
    CollectReportValues(ResolveScope(BRANCH, 2));
    vb::Close(LOGFILE);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromLatin1(f.readAll());
    EXPECT_EQ(log.count("     Project           = RET_WL_01 uitgesloten van effecten, financiering 0% ZRV"), 2);
    EXPECT_TRUE(log.contains("     Current gudtProjects(lngProject).RiverID       =  2 \r\n"));
    EXPECT_TRUE(log.contains("     RiverIsInArea(gudtProjects(lngProject).RiverID)= True\r\n"));
}
