// Worked values of the hydraulic formulas, on small hand-made tables and on
// the demo database where a lookup needs one.
#include "HydroFixture.h"

#include "vb/Conversion.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Branches 0..last with one point each and one task of extra discharge dq.
void makeBranches(int last, float normFlow = 1000.0f, float dq = 0.0f)
{
    // The first branch number and the lower bound of the three arrays have to agree, since the
    // first record is fetched with it.
    glngFirstRiverID = 0;
    gudtRivers.ReDim(0, last);
    gudtTasks.ReDim(0, last);
    gudtRiverData.ReDim(0, last);
    for (int b = 0; b <= last; ++b) {
        RiverRecord& r = gudtRivers(b);
        r.LastRiverID = static_cast<int16_t>(last);
        r.Name = QStringLiteral("Tak %1").arg(b);
        r.NormFlow = normFlow;
        // "-1" marks a branch with nothing upstream. The other branches hang directly under branch
        // 0, so tests can set its flow apart from theirs.
        r.RIDup = b == 0 ? QStringLiteral("-1") : QStringLiteral("0");
        TaskListRecord& t = gudtTasks(b);
        // The text and area arrays get their one slot although they stay empty, so code that reads
        // slot 0 of the task finds an element.
        t.Code.ReDim(0, 0);
        t.Name.ReDim(0, 0);
        t.Description.ReDim(0, 0);
        t.DeltaQ.ReDim(0, 0);
        t.TaskArea.ReDim(0, 0);
        t.DeltaQ(0) = dq;
        t.LastTaskIndex = 0;
        t.TaskInitialised = true;
        // -1 means that the branch has no data points, and computeAll() would skip it. A test that
        // needs points sets LastIndex and dimensions the point arrays itself.
        gudtRiverData(b).LastIndex = -1;
    }
}

int32_t addProject(const QString& code, int16_t river, int16_t type, int32_t state)
{
    // An array that was never dimensioned is counted as empty. The old size is the next free index
    // because the numbering starts at 0; the returned index is what the peak formulas take as
    // their project argument.
    const int n = gudtProjects.isDimensioned() ? gudtProjects.size() : 0;
    gudtProjects.ReDimPreserve(n);
    ProjectRecord& p = gudtProjects(n);
    p.Code = code;
    p.RiverID = river;
    p.Type = type;
    p.State = state;
    return n;
}

void addRetention(const QString& code, const QString& volume, double a, double b, double c, double dQa)
{
    const int n = gudtRetention.isDimensioned() ? gudtRetention.size() : 0;
    gudtRetention.ReDimPreserve(n);
    gudtRetention(n) = RetentionRecord{code, volume, a, b, c, dQa};
    // The collection leads from a code to a position in gudtRetention, so a retention project and
    // its record must be added under the same code.
    gcolRetention.Add(static_cast<int16_t>(n), code);
}

} // namespace

// Checks the hydraulic formulas against tabulated numbers, hand-traced cases and formulas repeated
// in the test. Most cases fill the global tables through makeBranches(), addProject() and
// addRetention(), or by hand, and then call one function directly. makeBranches() has to come
// first, because it replaces the branch tables; values for a single branch are set after it.
// Refusals are read from the prompts, whose count also shows that valid input stays silent.
class OracleTest : public HydroFixture {};

TEST_F(OracleTest, MeuseWaveVolumesAtTheNominalPeak)
{
    const MeuseWave w = MeuseWaveShape(3630.0);
    const double expected[] = {0,       1.4688,  6.9858,  15.3558,  25.4808,  36.9828,  49.7718,
                               63.7848, 78.9408, 95.2218, 112.6098, 131.1498, 150.8688, 171.8208};
    // The wave rows count from 1 and the expected list from 0, hence i - 1. The volume grows from
    // 0 at the peak to 171.8208 at row 14, where the discharge has dropped to 3000.
    for (int i = 1; i <= 14; ++i) EXPECT_NEAR(w.V[i], expected[i - 1], 1e-9) << "row " << i;
    EXPECT_DOUBLE_EQ(w.Q[1], 3630.0);
    EXPECT_DOUBLE_EQ(w.Q[14], 3000.0);
}

TEST_F(OracleTest, MeusePeakFollowsTheRetainedVolume)
{
    makeBranches(8, 3800.0f, 0.0f);   // QTaskUpward(8) = 3800: the wave is scaled
    // The nominal wave peaks at 3630, so the discharges grow by about 1.0468: row 14 goes from
    // 3000 to about 3140.5 and row 5 from 3450 to about 3611.6.
    const double scale = 3800.0 / 3630.0;
    const MeuseWave w = MeuseWaveShape(3800.0);
    // Volumes are written with 17 digits so that the text gives back the same double. With fewer
    // digits half of 2 * V(14) could land just past the last row and turn a valid case into an
    // out-of-range one. The extra 0.01 puts the half 0.005 beyond that row.
    struct Case {
        QString volume;   // whole volume; half of it counts
        double expected;
        bool outOfRange;
    } cases[] = {
        {QStringLiteral("0"), 3800.0, false},
        {QString::number(2 * w.V[14], 'g', 17), 3000.0 * scale, false},
        {QString::number(2 * w.V[14] + 0.01, 'g', 17), 0.0, true},
        // Half of 2 * V(5) sits on row 5 exactly.
        {QString::number(2 * w.V[5], 'g', 17), 3450.0 * scale, false},
    };
    const int32_t p = addProject(QStringLiteral("RET_MA"), 8, 15, kStateActive);
    addRetention(QStringLiteral("RET_MA"), QStringLiteral("0"), 1, 2, 1, 1);
    for (const Case& c : cases) {
        gudtRetention(0).Volume = c.volume;
        // Cleared for each case, so the count below belongs to this call and a prompt of an
        // earlier case cannot hide a missing one.
        prompts.clear();
        EXPECT_NEAR(QPiekMaas(p, true), c.expected, 1e-6) << c.volume.toStdString();
        EXPECT_EQ(prompts.count(), c.outOfRange ? 1u : 0u);
        if (c.outOfRange) {
            EXPECT_EQ(prompts.last().text, QStringLiteral("Volume retentie berekening Maas buiten bereik golfvorm!"));
        }
    }
    // Between two rows the level is interpolated linearly in the volume.
    const double vr = (w.V[3] + w.V[4]) / 2;
    // vr is doubled because half of the stored volume counts. Halfway between the volumes of rows
    // 3 and 4 the result must be halfway between their discharges.
    gudtRetention(0).Volume = QString::number(2 * vr, 'g', 17);
    EXPECT_NEAR(QPiekMaas(p, true), (w.Q[3] + w.Q[4]) / 2, 1e-6);
}

TEST_F(OracleTest, RhinePeakIsTheSmallerRootOfTheRetentionRelation)
{
    makeBranches(2, 10000.0f, 500.0f);
    gudtRivers(0).NormFlow = 15000.0f;    // q0 = 15500
    gudtRivers(2).NormFlow = 9000.0f;     // q1 = 9500
    const int32_t p = addProject(QStringLiteral("RET_WL"), 2, 15, kStateActive);
    // The volume text "50" counts for half, which gives V = 25 below. The last value, dQa, does
    // not enter the expected peak.
    addRetention(QStringLiteral("RET_WL"), QStringLiteral("50"), 20.0, 220.0, 200.0, 250.0);
    const double q0 = 15500, q1 = 9500, V = 25.0;
    const double a = 20.0 / (q0 * q1), b = 220.0 / q0, c = (q1 / q0) * 200.0 - V * 1000.0 / q0;
    const double expected = (b - std::sqrt(b * b - 4 * a * c)) / (2 * a);
    // With these numbers the smaller root is about 9361, a little under the task discharge of
    // 9500. The larger one is about 95,000, so a wrong sign before the square root shows at once.
    EXPECT_NEAR(QPiekRijn(p, true), expected, 1e-9 * expected);
    // Without volume the relation gives back the branch's task discharge.
    gudtProjects(p).State = kStateInactive;
    // This holds because 20 + 200 = 220: with V = 0 the relation is then satisfied exactly by q1.
    // Other coefficients need the same balance or the expected value changes.
    EXPECT_NEAR(QPiekRijn(p, true), 9500.0, 1e-6);
}

TEST_F(OracleTest, RhinePeakRaisesTheRuntimeErrorsInsteadOfNaN)
{
    makeBranches(2, 1000.0f, 0.0f);
    const int32_t p = addProject(QStringLiteral("RET"), 2, 15, kStateActive);
    // b^2 - 4ac < 0: the square root of a negative number.
    addRetention(QStringLiteral("RET"), QStringLiteral("0"), 1000.0, 1.0, 1000.0, 1.0);
    // Both discharges are 1000, so a = 0.001, b = 0.001 and c = 1000, and b^2 - 4ac is about -4.
    // std::sqrt would return NaN for that, hence the check for a raised error.
    try {
        QPiekRijn(p, true);
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::err::InvalidProcedureCall);
    }
    // A = 0 with a negative B: division by zero (0 / 0 would be overflow).
    gudtRetention(0) = RetentionRecord{QStringLiteral("RET"), QStringLiteral("0"), 0.0, -1.0, 1.0, 1.0};
    // Here b = -0.001 and the root of b^2 is 0.001, so the numerator is -0.002 over a zero
    // denominator. With B = +1 the numerator would be 0 as well and the error a different one.
    try {
        QPiekRijn(p, true);
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::err::DivisionByZero);
    }
    // Not a retention project: the untranslated message and 0.
    gudtProjects(p).Type = 2;
    // A project of the wrong type is refused by a message and a plain 0, not by an exception, so a
    // caller cannot tell the refusal from the result alone.
    EXPECT_EQ(QPiekRijn(p, true), 0.0);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Ongeldige project (geen retentiebekken) 'RET' in aanroep QPiekRijn()"));
}

TEST_F(OracleTest, InterpolationWeightsAndTheEqualKeysRefusal)
{
    vb::Array<float> low(0, 2), high(0, 2);
    for (int i = 0; i <= 2; ++i) {
        low(i) = 1.0f + i;
        high(i) = 3.0f + 2 * i;
    }
    // The key lies a quarter of the way from low to high, so low weighs 0.75 and high 0.25. Point
    // 0 becomes 0.75 * 1 + 0.25 * 3 = 1.5. The last argument is the upper index of the result.
    const auto r = IpolTaskIntoCurrentData(0.25f, 0.0f, 1.0f, low, high, 2);
    ASSERT_EQ(r.UBound(), 2);
    for (int i = 0; i <= 2; ++i) EXPECT_FLOAT_EQ(r(i), 0.75f * low(i) + 0.25f * high(i));
    // Just outside the keys the weights extrapolate; no clamping.
    const auto e = IpolTaskIntoCurrentData(1.5f, 0.0f, 1.0f, low, high, 2);
    // The weights are still 1 together: -0.5 and 1.5, which gives 4.0, above both inputs.
    EXPECT_FLOAT_EQ(e(0), -0.5f * 1.0f + 1.5f * 3.0f);
    EXPECT_EQ(prompts.count(), 0u);

    // Equal keys leave no distance to divide by. The function reports this and returns an
    // undimensioned array, which the caller must test before use.
    const auto refused = IpolTaskIntoCurrentData(0.5f, 0.5f, 0.5f, low, high, 2);
    EXPECT_FALSE(refused.isDimensioned());
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("IpolTaskIntoCurrentData: Fout! sngLow = 0.5; sngHigh = 0.5."));
    EXPECT_EQ(forms::iconOf(prompts.last().buttons), forms::vbCritical);
}

TEST_F(OracleTest, PartitionStateTable)
{
    // In these rows two comparisons decide the outcome, l1 against l2 and l3 against l4. A tie of
    // l3 and l4 counts as l3 being higher, while a tie of l1 and l2 counts as l1 not being higher;
    // the fifth row therefore gives the states of the third.
    struct Case {
        float l1, l2, l3, l4;
        std::array<int32_t, 3> states;
    } cases[] = {
        {1.0f, 0.5f, 0.7f, 0.6f, {1, 2, 1}},
        {1.0f, 0.5f, 0.6f, 0.7f, {2, 1, 1}},
        {0.5f, 1.0f, 0.7f, 0.6f, {1, 1, 2}},
        {0.5f, 1.0f, 0.6f, 0.7f, {1, 1, 1}},
        {0.5f, 0.5f, 0.6f, 0.6f, {1, 1, 2}},   // equal levels fall under >=
        {1.0f, 0.5f, 0.6f, 0.6f, {1, 2, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(PartitionStates(c.l1, c.l2, c.l3, c.l4), c.states) << c.l1 << c.l2 << c.l3 << c.l4;
}

TEST_F(OracleTest, QueryTextsAsTheTraceShowsThem)
{
    // The task query takes its reference from this global, while the IVB query gets it as an
    // argument.
    gstrRefID = QStringLiteral("R");
    EXPECT_EQ(TaskLookupQueryText(0, QStringLiteral("DeltaH"), 0.5f, true),
              QStringLiteral("SELECT * FROM TaakStellingen WHERE ((RiverID=0) AND (DeltaH>=0.50) AND NOT IsNull(DeltaH) AND "
                             "(RefID='R')) ORDER BY DeltaH ASC;"));
    // The flag picks both the comparison and the sort direction, so that the first record is the
    // nearest one: upward with ASC, downward with DESC. Keys are written with two decimals,
    // 1234.567 as 1234.57.
    EXPECT_EQ(TaskLookupQueryText(1, QStringLiteral("DeltaQ"), 1234.567f, false),
              QStringLiteral("SELECT * FROM TaakStellingen WHERE ((RiverID=1) AND (DeltaQ<=1234.57) AND NOT IsNull(DeltaQ) AND "
                             "(RefID='R')) ORDER BY DeltaQ DESC;"));
    EXPECT_EQ(UpstreamProjectQueryText(2, 867.5f),
              QStringLiteral("SELECT Code FROM Projects WHERE ((RiverID=2) AND (Type=15) AND (End < 867.50)) ORDER BY Begin "
                             "DESC;"));
    // Discharges of the IVB matrix are written with one decimal and compared for equality, unlike
    // the two decimals of the task query.
    EXPECT_EQ(IVBExactQueryText(1000.0f, 250.0f, QStringLiteral("R")),
              QStringLiteral("SELECT * FROM IVBtakenMatrix2 WHERE ((Q_Waal =1000.0) AND (Q_nederrijn =250.0) AND "
                             "([RefID]=\"R\")) ORDER BY Q_Waal DESC, Q_nederrijn DESC;"));
    // Under a decimal-comma locale the query texts keep the point.
    vb::setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    EXPECT_EQ(UpstreamProjectQueryText(2, 867.5f),
              QStringLiteral("SELECT Code FROM Projects WHERE ((RiverID=2) AND (Type=15) AND (End < 867.50)) ORDER BY Begin "
                             "DESC;"));
}

TEST_F(OracleTest, RaiseClassLimitsBelongToTheHigherClass)
{
    gudtDikeCosts.ReDim(0, 0);
    // The four classes cost 1, 2, 3 and 4, so the cost alone shows which class was charged.
    gudtDikeCosts(0) = DikeCostRecord{0, QStringLiteral("B"), 0.0f, 10.0f, 1.0f, 2.0f, 3.0f, 4.0f};
    struct Case {
        float e;
        int cls;
    } cases[] = {{0.0001f, 1}, {0.19999f, 1}, {0.2f, 2}, {0.59999f, 2}, {0.6f, 3}, {0.99999f, 3}, {1.0f, 4}, {3.0f, 4}};
    const int16_t index = 0;
    for (const Case& c : cases) {
        float cls[4] = {0, 0, 0, 0};
        float cost = 0.5f;
        // The cost starts at 0.5 to prove that the call adds to it. A raise of 0.6 over length 2.0
        // falls in class 3 and gives 0.5 + 2 * 3 = 6.5.
        AddDikeRaisingCost(c.e, 2.0f, cls[0], cls[1], cls[2], cls[3], index, cost);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(cls[k], k + 1 == c.cls ? 2.0f : 0.0f) << c.e;
        EXPECT_FLOAT_EQ(cost, 0.5f + 2.0f * c.cls);
    }
    // A negative index adds nothing.
    float a = 0, b = 0, c = 0, d = 0, cost = 0;
    // -1 stands for no cost record. The call must return before it uses the index on
    // gudtDikeCosts.
    const int16_t none = -1;
    AddDikeRaisingCost(0.5f, 1.0f, a, b, c, d, none, cost);
    EXPECT_EQ(a + b + c + d + cost, 0.0f);
}

TEST_F(OracleTest, DikeCostIndexTakesTheFirstMatchingRecord)
{
    gudtDikeCosts.ReDim(0, 3);
    gudtDikeCosts(0) = DikeCostRecord{1, QStringLiteral("L"), 0.0f, 10.0f, 1, 1, 1, 1};
    gudtDikeCosts(1) = DikeCostRecord{2, QStringLiteral("B"), 0.0f, 5.0f, 1, 1, 1, 1};
    gudtDikeCosts(2) = DikeCostRecord{2, QStringLiteral("R"), 0.0f, 10.0f, 1, 1, 1, 1};
    gudtDikeCosts(3) = DikeCostRecord{2, QStringLiteral("L"), 5.0f, 10.0f, 1, 1, 1, 1};
    // At km 5 both record 1 (both sides, km 0 to 5) and record 2 (right side) fit, and the order
    // in the table decides. At km 7 record 1 is out of range and the side selects between 2 and 3.
    EXPECT_EQ(GetDikeCostIndex(2, 5.0f, QStringLiteral("R")), 1);    // "B" first, end km included
    EXPECT_EQ(GetDikeCostIndex(2, 7.0f, QStringLiteral("R")), 2);
    EXPECT_EQ(GetDikeCostIndex(2, 7.0f, QStringLiteral("L")), 3);
    EXPECT_EQ(GetDikeCostIndex(1, 0.0f, QStringLiteral("L")), 0);    // begin km included
    glngFirstRiverID = 0;
    // Branch 1 has a record for the left side alone, so the right side finds nothing. The program
    // ends here instead of passing on an index that fits no record.
    EXPECT_THROW(GetDikeCostIndex(1, 3.0f, QStringLiteral("R")), forms::ProgramEnded);
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("Fout bij zoeken informatie kosten dijkverhoging voor tak 1, km 3.00. Controleer de database."));
}

TEST_F(OracleTest, UnsafeLengthOfOneSide)
{
    makeBranches(0);
    RiverDataRecord& d = gudtRiverData(0);
    // The first value lies exactly on the limit and the last below it, so neither counts as
    // unsafe. The other three fall in classes 1, 2 and 4.
    const float results[] = {0.05f, 0.06f, 0.30f, 1.20f, 0.03f};
    const char* stability[] = {"I", "I", "i", "S", "I"};
    d.LastIndex = 4;
    d.RivKm.ReDim(0, 4);
    d.AreaCode.ReDim(0, 4);
    d.DikeLenL.ReDim(0, 4);
    d.DikeStabilityL.ReDim(0, 4);
    d.DikeCostStabilizingL.ReDim(0, 4);
    d.ResultingTask.ReDim(0, 4);
    for (int i = 0; i <= 4; ++i) {
        d.RivKm(i) = 1.0 + i;
        d.AreaCode(i) = i < 2 ? QStringLiteral("A") : QStringLiteral("B");
        d.DikeLenL(i) = 1000.0;
        d.DikeStabilityL(i) = QString::fromLatin1(stability[i]);
        d.DikeCostStabilizingL(i) = 0.5;
        d.ResultingTask(i) = results[i];
    }
    gudtDikeCosts.ReDim(0, 0);
    gudtDikeCosts(0) = DikeCostRecord{0, QStringLiteral("B"), 0.0f, 10.0f, 1.0f, 2.0f, 3.0f, 4.0f};

    // The -1 values would spoil the sums if the function added to its outputs instead of setting
    // them.
    float length = -1, cost = -1, instable = -1, stabilizing = -1;
    // A dike length of 1000 at a point counts as 1.0 in the results. The cost is that length times
    // the price of the class, and the stabilizing cost is 0.5 per instable unit.
    UnsafeLength(0, 0, length, cost, instable, stabilizing, QString());
    // Points 1 (class 1), 2 (class 2) and 3 (class 4) are unsafe; 0.05 is not.
    EXPECT_FLOAT_EQ(length, 3.0f);
    EXPECT_FLOAT_EQ(cost, 1.0f + 2.0f + 4.0f);
    EXPECT_FLOAT_EQ(instable, 1.0f);   // only point 1: "i" counts as stable
    EXPECT_FLOAT_EQ(stabilizing, 0.5f);

    struct OverheightHooks : hydro::HydroHooks {
        bool useDikeOverheight() const override { return true; }
    };
    // The hooks stay in force for the calls that follow in this test, so the order of the calls
    // below matters.
    hydro::setHooks(std::make_shared<OverheightHooks>());
    UnsafeLength(0, 0, length, cost, instable, stabilizing, QString());
    // Points 0 and 4 lie above 0 within the action level and are instable.
    EXPECT_FLOAT_EQ(length, 3.0f);
    EXPECT_FLOAT_EQ(instable, 3.0f);
    EXPECT_FLOAT_EQ(stabilizing, 1.5f);

    // Area A holds points 0 and 1, of which point 1 alone is unsafe. An area that occurs nowhere,
    // as in the next call, must reset the four outputs to zero.
    UnsafeLength(0, 0, length, cost, instable, stabilizing, QStringLiteral("A"));
    EXPECT_FLOAT_EQ(length, 1.0f);
    UnsafeLength(0, 0, length, cost, instable, stabilizing, QStringLiteral("none"));
    EXPECT_EQ(length + cost + instable + stabilizing, 0.0f);

    EXPECT_EQ(prompts.count(), 0u);
    UnsafeLength(0, 2, length, cost, instable, stabilizing, QString());
    EXPECT_EQ(prompts.last().text, QStringLiteral("Ongeldige rivieroever in UnsafeLength()"));
    // 7 is a marker: for a combination branch the function warns and leaves the outputs as they
    // were, while an unknown area clears them.
    length = 7;
    UnsafeLength(1001, 0, length, cost, instable, stabilizing, QString());
    EXPECT_EQ(length, 7.0f);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Waarschuwing: UnsafeLength aangeroepen met RiverID>1000 !"));
}

TEST_F(OracleTest, TopologyReadsTheBranchTexts)
{
    makeBranches(3);
    struct Case {
        QString up;
        int16_t expected;
    } ups[] = {{QString(), 0}, {QStringLiteral("-1"), -1}, {QStringLiteral(" 2 "), 2}, {QStringLiteral("2.5"), 2}};
    for (const Case& c : ups) {
        // Blanks around the number are accepted, and "2.5" must become 2, not 3. An empty text
        // gives branch 0, which differs from the -1 for no upstream branch.
        gudtRivers(1).RIDup = c.up;
        EXPECT_EQ(GetUpstreamBranch(1), c.expected) << c.up.toStdString();
    }
    gudtRivers(1).RIDdown = QStringLiteral(" 3 , 4");
    EXPECT_EQ(GetDownstreamBranches(1), (std::vector<int16_t>{3, 4}));
    gudtRivers(1).RIDdown.clear();
    EXPECT_TRUE(GetDownstreamBranches(1).empty());
    EXPECT_EQ(GetUpstreamBranch(1001), -1);
    EXPECT_TRUE(GetDownstreamBranches(1001).empty());
    // One warning for each of the two calls with 1001; the texts read before them were accepted
    // silently.
    EXPECT_EQ(prompts.count(), 2u);
    gudtRivers(1).RIDup = QStringLiteral("3,4");
    // A branch can have several branches downstream but one upstream, so a list that is valid in
    // RIDdown ends the program in RIDup.
    EXPECT_THROW(GetUpstreamBranch(1), forms::ProgramEnded);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Ongeldige aanduiding benedenstroomse tak '3,4' voor tak nr. 1"));
}

TEST_F(OracleTest, CombinationBranchesGetTheirOwnDischargeAnswers)
{
    makeBranches(1);
    // The upward functions answer -9999 and the downward ones -1, so a caller has to test for the
    // value that belongs to its direction.
    EXPECT_EQ(QTaskUpward(1001), -9999.0);
    EXPECT_EQ(QTaskDownward(1001), -1.0);
    EXPECT_EQ(QUpward(1001), -9999.0);
    EXPECT_EQ(QDownward(1001), -1.0);
    EXPECT_EQ(prompts.count(), 4u);
    // Index 1 is the second warning, so this line depends on the order of the four calls above.
    EXPECT_EQ(prompts.records()[1].text, QStringLiteral("Waarschuwing: QTaskDownward aangeroepen met RiverID>1000 !"));
}
