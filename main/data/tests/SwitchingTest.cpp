// The switching rules on a small project table of their own.
#include "DataFixture.h"

#include "main/shell/TraceLog.h"

#include "vb/Conversion.h"

using vb::Variant;

namespace {

// Projects A..E; column 1 holds the total cost, column 2 the ZRV cost.
class Switching : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        gudtSpreadData.ReDim(0, 2);
        gintRunCostRow = 1;
        gintZRVCostRow = 2;
        const char* codes[] = {"A", "B", "C", "D", "E"};
        gudtProjects.ReDim(0, 4);
        for (int i = 0; i < 5; ++i) {
            ProjectRecord& p = gudtProjects(i);
            p.Code = QString::fromLatin1(codes[i]);
            p.Conflicts = std::make_shared<vb::Collection<int32_t>>();
            p.MetaValues.ReDim(0, 2);
            p.MetaValues(1) = Variant(10.0 * (i + 1));
            p.MetaValues(2) = Variant(1.0 * (i + 1));
        }
        gudtProjects(4).MetaValues(1) = Variant(vb::Null{});
        gblnWarnGroupMember = true;
    }
    // a excludes b (one way).
    static void exclude(int a, int b)
    {
        gudtProjects(a).Conflicts->Add(b, gudtProjects(b).Code);
    }
    static int32_t state(int i) { return gudtProjects(i).State; }
};

} // namespace

TEST_F(Switching, TwoBlockersCountAndNameThemselves)
{
    // A and B both exclude C, and C excludes both.
    exclude(0, 2);
    exclude(1, 2);
    exclude(2, 0);
    exclude(2, 1);
    ChangeProjectState(0);
    ChangeProjectState(1);
    EXPECT_EQ(state(2), kStateBlocked);
    EXPECT_EQ(gudtProjects(2).BlockCount, 2);

    prompts.answer(forms::vbOK).answer(forms::vbOK);
    ChangeProjectState(2);
    ASSERT_EQ(prompts.count(), 2u);
    EXPECT_EQ(prompts.records()[0].text,
              QStringLiteral("U kunt dit project (C) op dit moment niet actief maken, omdat het niet gelijktijdig met "
                             "project A kan worden uitgevoerd."));
    EXPECT_EQ(prompts.records()[1].title, QStringLiteral("Vlietkompas: elkaar uitsluitende projecten"));
    EXPECT_EQ(state(2), kStateBlocked);

    hooks->spreadsheetRows.clear();
    ChangeProjectState(0);
    EXPECT_EQ(state(2), kStateBlocked);          // still blocked by B, not refreshed
    EXPECT_EQ(gudtProjects(2).BlockCount, 1);
    EXPECT_EQ(hooks->spreadsheetRows, std::vector<int32_t>{0});
    ChangeProjectState(1);
    EXPECT_EQ(state(2), kStateInactive);
    EXPECT_EQ(gudtProjects(2).BlockCount, 0);
    EXPECT_EQ(hooks->chartBlocks.back(), 2);
    EXPECT_EQ(hooks->syncMenus, 5);
    EXPECT_EQ(hooks->retentionUpdates.size(), 4u);   // not for the refused request
}

TEST_F(Switching, CostTotalsFollowTheActiveProjects)
{
    MakeProjectActive(0);
    MakeProjectActive(2);
    EXPECT_DOUBLE_EQ(gdblTotalCost, 40.0);
    EXPECT_DOUBLE_EQ(gdblZRVCost, 4.0);
    MakeProjectActive(4);                    // a NULL total leaves the total alone
    EXPECT_DOUBLE_EQ(gdblTotalCost, 40.0);
    EXPECT_DOUBLE_EQ(gdblZRVCost, 9.0);
    MakeProjectActive(0);                    // already active: nothing
    EXPECT_DOUBLE_EQ(gdblTotalCost, 40.0);
    MakeProjectInactive(2);
    EXPECT_DOUBLE_EQ(gdblTotalCost, 10.0);
    EXPECT_TRUE(gblnAltChanged);
    gintRunCostRow = 0;                      // no cost column
    MakeProjectInactive(0);
    EXPECT_DOUBLE_EQ(gdblTotalCost, 10.0);
    EXPECT_DOUBLE_EQ(gdblZRVCost, 5.0);
}

// Under "ZRV" the partition computation sets the partition projects' states
// after every switch and books nothing; a switch by hand must book nothing
// either, or the totals keep the cost of a partition the computation turned
// off again (and add it once more at the next click). Under another
// reference the partitions are the user's, and their costs count; a change
// of reference moves the costs of the active ones in or out.
TEST_F(Switching, PartitionCostsCountOnlyWhereTheUserSwitchesThem)
{
    gudtProjects(1).Code = QStringLiteral("SCHOT_WL_IJ"); // costs 20 and 2
    struct Case {
        const char* ref;
        double total, zrv;
    };
    for (const Case& c : {Case{"ZRV", 10.0, 1.0}, Case{"HNT", 30.0, 3.0}}) {
        SCOPED_TRACE(c.ref);
        gstrRefID = QString::fromLatin1(c.ref);
        gdblTotalCost = gdblZRVCost = 0.0;
        MakeProjectActive(0);
        MakeProjectActive(1);
        EXPECT_DOUBLE_EQ(gdblTotalCost, c.total);
        EXPECT_DOUBLE_EQ(gdblZRVCost, c.zrv);
        MakeProjectInactive(1);
        MakeProjectInactive(0);
        EXPECT_DOUBLE_EQ(gdblTotalCost, 0.0);
        EXPECT_DOUBLE_EQ(gdblZRVCost, 0.0);
    }

    // A click on the partition's row under ZRV, set back by the computation
    // (which writes the state alone), twice: the totals stay as they were.
    gstrRefID = QStringLiteral("ZRV");
    for (int click = 0; click < 2; ++click) {
        ChangeProjectState(1);
        gudtProjects(1).State = kStateInactive;
    }
    EXPECT_DOUBLE_EQ(gdblTotalCost, 0.0);

    // The computation left the partition on; the user takes another
    // reference, switches it off and goes back.
    gudtProjects(1).State = kStateActive;
    gstrRefID = QStringLiteral("HNT");
    RebookPartitionCosts(QStringLiteral("ZRV"));
    EXPECT_DOUBLE_EQ(gdblTotalCost, 20.0);
    EXPECT_DOUBLE_EQ(gdblZRVCost, 2.0);
    MakeProjectInactive(1);
    EXPECT_DOUBLE_EQ(gdblTotalCost, 0.0);
    MakeProjectActive(1);
    gstrRefID = QStringLiteral("ZRV");
    RebookPartitionCosts(QStringLiteral("HNT"));
    EXPECT_DOUBLE_EQ(gdblTotalCost, 0.0);
    EXPECT_DOUBLE_EQ(gdblZRVCost, 0.0);
    RebookPartitionCosts(QStringLiteral("ZRV"));  // no change of kind: nothing
    EXPECT_DOUBLE_EQ(gdblTotalCost, 0.0);
}

TEST_F(Switching, OneSidedExclusionsNeverEndTheProgram)
{
    exclude(0, 1);   // A excludes B, B does not name A
    // B first, then A: A is refused with the exclusion message.
    MakeProjectActive(1);
    prompts.answer(forms::vbOK);
    EXPECT_FALSE(ends([] { MakeProjectActive(0); }));
    EXPECT_EQ(state(0), kStateInactive);
    EXPECT_EQ(state(1), kStateActive);
    EXPECT_TRUE(WouldHaveConflict(0));

    // A first: B is blocked; B's own request gets the general message.
    MakeProjectInactive(1);
    MakeProjectActive(0);
    EXPECT_EQ(state(1), kStateBlocked);
    prompts.answer(forms::vbOK);
    ChangeProjectState(1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("U kunt dit project (B) op dit moment niet actief maken."));

    // Switching off a project whose listed project is not blocked skips it.
    gudtProjects(1).State = kStateActive;
    gudtProjects(1).BlockCount = 0;
    EXPECT_FALSE(ends([] { MakeProjectInactive(0); }));
    EXPECT_EQ(state(1), kStateActive);
    EXPECT_FALSE(endRecorder.ended());
}

TEST_F(Switching, AFailingStatementIsRetriedOrSkippedAlone)
{
    // A cost that is no number ("Inf" from a division by zero in the
    // metadata) fails its own statement only: Ignore goes on with the
    // blocking, Retry does not switch the project back.
    exclude(0, 1);
    gudtProjects(0).MetaValues(1) = Variant(QStringLiteral("Inf"));
    prompts.answer(forms::vbIgnore);
    MakeProjectActive(0);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Fout 13 (Type mismatch) in routine MakeProjectActive."));
    EXPECT_EQ(state(0), kStateActive);
    EXPECT_EQ(state(1), kStateBlocked);
    EXPECT_DOUBLE_EQ(gdblTotalCost, 0.0);
    EXPECT_DOUBLE_EQ(gdblZRVCost, 1.0);
    EXPECT_TRUE(gblnAltChanged);

    // Switching off through the user's request: a retention update that
    // fails once is retried on its own; the project is not switched back on.
    gudtProjects(0).MetaValues(1) = Variant(10.0);
    struct FixOnRetry : RecordingHooks {
        void UpdateRetentionFactors(int32_t project) override
        {
            if (failures-- > 0) vb::raise(vb::err::Overflow, QStringLiteral("test"));
            RecordingHooks::UpdateRetentionFactors(project);
        }
        int failures = 1;
    };
    auto fixing = std::make_shared<FixOnRetry>();
    data::setHooks(fixing);
    prompts.answer(forms::vbRetry);
    ChangeProjectState(0);
    ASSERT_EQ(prompts.count(), 2u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Fout 6 (Overflow) in routine ChangeProjectState."));
    EXPECT_EQ(state(0), kStateInactive);
    EXPECT_EQ(state(1), kStateInactive);
    EXPECT_EQ(fixing->retentionUpdates, std::vector<int32_t>{0});
    EXPECT_EQ(fixing->syncMenus, 1);
}

TEST_F(Switching, StatesOutsideTheRulesEndTheProgramInOrder)
{
    // A state the rules never set: the internal-error message, or the
    // impossible-situation message when it is met in an exclusion list.
    gudtProjects(0).State = 3;
    prompts.answer(forms::vbOK);
    EXPECT_TRUE(ends([] { ChangeProjectState(0); }));
    EXPECT_EQ(prompts.last().text, QStringLiteral("Interne fout: de status van project 'A' kan niet bepaald worden."));

    exclude(1, 0);
    prompts.answer(forms::vbOK);
    EXPECT_TRUE(ends([] { MakeProjectActive(1); }));
    EXPECT_EQ(prompts.last().text, QStringLiteral("Onmogelijke situatie in MakeProjectActive()!"));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Vlietkompas"));
    EXPECT_TRUE(endRecorder.ended());
}

TEST_F(Switching, GroupWarningNamesTheFirstGroup)
{
    auto group = [](int g, const char* name, std::initializer_list<const char*> codes) {
        gudtGroups[g].GroupName = QString::fromLatin1(name);
        gudtGroups[g].ProjectCodes = std::make_shared<vb::Collection<QString>>();
        for (const char* c : codes) gudtGroups[g].ProjectCodes->Add(QString::fromLatin1(c), QString::fromLatin1(c));
    };
    group(3, "Drie", {"D"});
    group(5, "Vijf", {"B", "D"});
    MakeProjectActive(3);
    prompts.answer(forms::vbOK);
    MakeProjectInactive(3);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Project D behoort tot de projecten in 'Drie'!"));
    EXPECT_EQ(state(3), kStateInactive);
    // While a whole group is switched off, no warning.
    gblnWarnGroupMember = false;
    MakeProjectActive(1);
    MakeProjectInactive(1);
    EXPECT_EQ(prompts.count(), 1u);

    // The combined state of a group.
    MakeProjectActive(3);
    EXPECT_EQ(GetListState(gudtGroups[5].ProjectCodes.get()), 0);
    EXPECT_EQ(GetListState(gudtGroups[3].ProjectCodes.get()), 1);
    MakeProjectInactive(3);
    EXPECT_EQ(GetListState(gudtGroups[5].ProjectCodes.get()), 2);
    EXPECT_EQ(GetListState(nullptr), 0);
    vb::Collection<QString> unknown;
    unknown.Add(QStringLiteral("X"), QStringLiteral("X"));
    EXPECT_EQ(GetListState(&unknown), 0);
}

TEST_F(Switching, QueriesOnProjects)
{
    EXPECT_EQ(GetProjectIndex(QStringLiteral("C")), 2);
    EXPECT_EQ(GetProjectIndex(QStringLiteral("c")), -1);
    EXPECT_EQ(GetProjectIndex(QStringLiteral(" C")), -1);
    gudtProjects(2).Contour = QStringLiteral("C_contour");
    EXPECT_TRUE(HasContour(2));
    EXPECT_FALSE(HasContour(1));

    // A request for no project writes its first trace line and nothing else.
    ChangeProjectState(-1);
    EXPECT_EQ(hooks->syncMenus, 0);

    gcolAreaCodes.Add(QStringLiteral("BER"), QStringLiteral("BER"));
    gcolAreaCodes.Add(QStringLiteral("BoR"), QStringLiteral("BoR"));
    gcolTrajects.Add(QStringLiteral("Waal"), QStringLiteral("00002"));
    ProjectRecord& a = gudtProjects(0);
    a.RiverID = 2;
    a.AreaCode = QStringLiteral("BoR");
    a.Traject = QStringLiteral("Waal");
    EXPECT_FALSE(ProjectInSelection(0, 1, 0));   // not active
    MakeProjectActive(0);
    struct Case { int32_t kind; int16_t value; bool in; };
    const Case cases[] = {{1, 0, true}, {2, 2, true}, {2, 3, false}, {3, 2, true}, {3, 1, false}, {4, 2, true}};
    for (const auto& c : cases) EXPECT_EQ(ProjectInSelection(0, c.kind, c.value), c.in) << c.kind << " " << c.value;
    EXPECT_THROW(ProjectInSelection(0, 3, 7), vb::Error);
    EXPECT_THROW(ProjectInSelection(0, 4, 9), vb::Error);
    a.Type = 99;
    EXPECT_FALSE(ProjectInSelection(0, 1, 0));
}

TEST_F(DataFixture, ProjectEffectsMatchTheRiverPoints)
{
    openReference();
    ReadGlobalHydraulicData();
    gudtProjects.ReDim(0, 0);
    gudtProjects(0).Code = QStringLiteral("WL_NG_02");
    gudtProjectEffects.ReDim(0, 0);
    GetProjectData(0, QStringLiteral("WL_NG_02"));
    const ProjectEffectRecord& e = gudtProjectEffects(0);
    ASSERT_TRUE(e.Loaded);
    EXPECT_FLOAT_EQ(e.Branches(2).Values(0), 0.083f);
    EXPECT_FLOAT_EQ(e.Branches(2).Values(1), 0.1f);
    EXPECT_FLOAT_EQ(e.Branches(3).Values(0), 0.0f);

    EXPECT_EQ(GetIndexForKm(QStringLiteral("X"), 9, QStringLiteral("K"), 1.5f, 0), 4);
    EXPECT_EQ(GetIndexForKm(QStringLiteral("X"), 2, QStringLiteral("R"), 880.009f, 1), 1);
    prompts.answer(forms::vbOK);
    EXPECT_EQ(GetIndexForKm(QStringLiteral("X"), 1001, QStringLiteral("R"), 880.0f, 0), -1);
    // A point before the start, or 0.01 km off, is not found: the program ends.
    prompts.answer(forms::vbOK);
    EXPECT_TRUE(ends([] { GetIndexForKm(QStringLiteral("X"), 2, QStringLiteral("R"), 870.0f, 1); }));
    EXPECT_EQ(prompts.last().text, QStringLiteral("GetIndexFromKm: Kilometer R870.00 in project 'X' kon niet gevonden "
                                                  "worden in kilometer array voor rivier Waal."));

    // Two rows for one point end the program as well.
    prompts.answer(forms::vbOK);
    source->Execute(QStringLiteral("INSERT INTO \"Results\" VALUES ('WL_NG_02', 2, 'ZRV', 'R', 880.0, 0.2)"));
    EXPECT_TRUE(ends([] { GetProjectData(0, QStringLiteral("WL_NG_02")); }));
}

TEST_F(Switching, TraceLinesOfASwitch)
{
    const QString log = dir.filePath(QStringLiteral("trace.log"));
    vb::Open(log, vb::OpenMode::Output, LOGFILE);
    ChangeProjectState(0);
    MakeProjectActive(0);   // already active: no closing line
    ChangeProjectState(-1);
    vb::Close(LOGFILE);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Routine ChangeProjectState( 0 )\r\n"
                                      "   Project code 'A'\r\n"
                                      "Routine MakeProjectActive( 0 )\r\n"
                                      "   Project code 'A'\r\n"
                                      "End of routine MakeProjectActive()\r\n"
                                      "End of routine ChangeProjectState()\r\n"
                                      "Routine MakeProjectActive( 0 )\r\n"
                                      "   Project code 'A'\r\n"
                                      "Routine ChangeProjectState(-1 )\r\n"));
}
