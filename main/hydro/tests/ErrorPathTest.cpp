// Broken data and wrong calls: the messages, the ends of the program and
// the runtime errors that reach a caller's handler instead of NaN or a
// read past the end.
#include "HydroFixture.h"

#include "vb/Conversion.h"

// Drives the hydraulic lookups and computations into their failure branches and checks how the
// failure reaches the caller: as a vb::Error, as forms::ProgramEnded after a prompt, or as a
// prompt alone. Lookup cases build their own tables with smallDatabase(); the others load the demo
// data and in several cases spoil one field before the call. prompts.last() reads the newest
// prompt, so a text check has to follow directly on the call that raised it.
class ErrorPathTest : public HydroFixture {
protected:
    // A small reference database of our own with the task tables only.
    void smallDatabase(const QString& rows)
    {
        dao::OpenOptions options;
        options.create = true;
        gdbReference = dao::Database::OpenDatabase(dir.path() + "/small.mdb", options);
        // The tables are created before the rows of the caller run in the same script, so rows
        // holds complete INSERT statements. NOCASE on RefID is what lets a row stored under 'r'
        // match the reference 'R'.
        gdbReference->ExecuteScript(
            QStringLiteral("CREATE TABLE \"TaakStellingen\"(\"Code\" TEXT COLLATE NOCASE, \"RiverID\" INTEGER, \"RefID\" TEXT "
                           "COLLATE NOCASE, \"Name\" TEXT, \"Description\" TEXT, \"DeltaQ\" FLOAT, \"DeltaH\" DOUBLE, "
                           "\"TaskArea\" DOUBLE, \"Partial task\" BOOLEAN DEFAULT 0);"
                           "CREATE TABLE \"TaakstellingenData\"(\"Code\" TEXT COLLATE NOCASE, \"KmCode\" TEXT COLLATE "
                           "NOCASE, \"RivKm\" DOUBLE, \"Value\" FLOAT);") +
            rows);
        gstrRefID = QStringLiteral("R");
        glngFirstRiverID = 0;
        gudtRivers.ReDim(0, 1);
        gudtRiverData.ReDim(0, 1);
        gudtTaskData.ReDim(0, 1);
        for (int b = 0; b <= 1; ++b) {
            // Loops over the branches take their end from the record of the first branch, as
            // computeAll() does, so the field must be filled there; here both records carry it.
            gudtRivers(b).LastRiverID = 1;
            gudtRivers(b).Name = QStringLiteral("Tak %1").arg(b);
            gudtRiverData(b).LastIndex = 1;
            gudtTaskData(b).Task.ReDim(0, 1);
            gudtTaskData(b).Task(0).Values.ReDim(0, 1);
            // 0.25 exists in memory alone and not in the inserted rows, so a test that reads it
            // knows the value did not come from the database.
            gudtTaskData(b).Task(0).Values(0) = 0.25f;
        }
    }
};

TEST_F(ErrorPathTest, BaseLevelWithoutDataRowsStopsWithAClearError)
{
    // H0 gives branch 1 a partial task of height zero, but TaakstellingenData stays empty. The
    // code is therefore found and the failure comes one step later, when its first value is read.
    // Branch 0 has no such task and takes the value in memory.
    smallDatabase(QStringLiteral("INSERT INTO \"TaakStellingen\" VALUES ('H0', 1, 'R', 'h', 'h', NULL, 0, 0, -1);"));
    try {
        GetOneBaseTaskValue(1);
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), dao::err::NoCurrentRecord);
        // The code in the description tells the user which task lacks its rows; the number alone
        // would not.
        EXPECT_TRUE(e.description().contains(QStringLiteral("'H0'")));
    }
    // Without a height-zero partial task: the first value of task entry 0.
    EXPECT_FLOAT_EQ(GetOneBaseTaskValue(0), 0.25f);
    // A code without rows gives an undimensioned array here, not an error, so a caller has to test
    // isDimensioned() before it reads an element.
    EXPECT_FALSE(GetTaskValuesByCode(QStringLiteral("H0")).isDimensioned());
}

TEST_F(ErrorPathTest, BaseLevelAddsTheDischargeZeroTask)
{
    // The km 2 rows of H0 go in before km 1 on purpose: in insertion order the sum would be 0.4 +
    // 0.05 = 0.45 instead of 0.35. Q0 stands under reference 'X' and is still added, so the search
    // for the discharge-zero task must not be narrowed to the current reference.
    smallDatabase(QStringLiteral(
        "INSERT INTO \"TaakStellingen\" VALUES ('H0', 1, 'R', 'h', 'h', NULL, 0, 0, -1), ('Q0', 1, 'X', 'q', 'q', 0, NULL, 0, 0);"
        "INSERT INTO \"TaakstellingenData\" VALUES ('H0', 'R', 2, 0.4), ('H0', 'R', 1, 0.3), ('Q0', 'R', 1, 0.05), "
        "('Q0', 'R', 2, 0.07);"));
    // Ordered by km: the first value of H0 is 0.3, of Q0 0.05.
    EXPECT_FLOAT_EQ(GetOneBaseTaskValue(1), 0.35f);
    EXPECT_FLOAT_EQ(GetBaseTaskValue(0, 1), 0.35f);
}

TEST_F(ErrorPathTest, AKeyOutsideTheFamilyEndsTheProgram)
{
    // The heights 0.5 and 1.0 enclose the key 0.6: the high search takes the nearest one at or
    // above it, H2, and the low search the nearest at or below it, H1.
    smallDatabase(QStringLiteral("INSERT INTO \"TaakStellingen\" VALUES ('H1', 0, 'R', 'h', 'h', NULL, 0.5, 0, -1), "
                                 "('H2', 0, 'r', 'h', 'h', NULL, 1.0, 0, -1);"));
    EXPECT_EQ(GetHighProject(0, QStringLiteral("DeltaH"), 0.6f), QStringLiteral("H2"));   // RefID without case
    EXPECT_EQ(GetLowProject(0, QStringLiteral("DeltaH"), 0.6f), QStringLiteral("H1"));
    EXPECT_EQ(GetLowTaskValue(0, QStringLiteral("DeltaH"), 0.504f), 0.5f);    // compared at two decimals
    EXPECT_EQ(GetHighTaskValue(0, QStringLiteral("DeltaH"), 0.496f), 0.5f);
    // 1.2 lies above the highest stored height, 1.0, so there is no row to return. The lookup
    // shows its message first and then ends the program, which the test sees as an exception.
    EXPECT_THROW(GetHighProject(0, QStringLiteral("DeltaH"), 1.2f), forms::ProgramEnded);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Geen hoge doelstelling voor DeltaH gevonden voor tak 'Tak 0'. De hoogte voor "
                                                  "DeltaH waarop wordt gezocht is >= 1.200."));
    EXPECT_THROW(GetLowTaskValue(0, QStringLiteral("DeltaH"), 0.1f), forms::ProgramEnded);
    EXPECT_EQ(prompts.last().text, QStringLiteral("GetLowTaskValue: Geen doelstelling voor DeltaH gevonden voor tak Tak 0"));
    // Only the two key columns can be asked for.
    EXPECT_THROW(GetHighProject(0, QStringLiteral("Code) OR (1=1"), 0.5f), vb::Error);
}

TEST_F(ErrorPathTest, AProjectOnACombinationBranchEndsTheComputation)
{
    load("ZRV");
    const int32_t p = project("WL_NG_02");
    gudtProjects(p).State = kStateActive;
    // 1001 is in the range above 1000 that stands for combination branches, which have no record
    // of their own in gudtRivers.
    gudtProjects(p).RiverID = 1001;
    // The task slot is taken from branch 2 itself and is valid, so the failure can come from the
    // project alone.
    EXPECT_THROW(ComputeRiverDataResults(gudtRivers(2).TaskIndex, 2), forms::ProgramEnded);
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("Fout in procedure ComputeRiverDataResults. De meest waarschijnlijke oorzaak is het toekennen van "
                             "projecten aan 'verzameltakken' in de database."));
}

// The detention step reports an error of its own data through its handler;
// Ignore goes on with the next step and nothing escapes to the caller.
TEST_F(ErrorPathTest, ARetentionAreaOnACombinationBranchIsReportedByTheDetentionStep)
{
    load("HNT");
    const int32_t p = project("RET_NR_01");
    gudtProjects(p).State = kStateActive;
    gudtProjects(p).RiverID = 1001;
    // The answers are queued before the call because the handler may ask more than once. An
    // unanswered prompt would get its default button, which need not be Ignore.
    for (int i = 0; i < 8; ++i) prompts.answer(forms::vbIgnore);
    EXPECT_NO_THROW(ComputeIVBDetention2());
    ASSERT_GE(prompts.count(), 1u);
    // The first prompt is checked, not the last, since the steps after Ignore may report errors
    // too. Error 9 is a subscript out of range; its description between the brackets is left out
    // of the comparison.
    EXPECT_TRUE(prompts.records().front().text.startsWith(QStringLiteral("Fout nummer 9 (")));
    EXPECT_TRUE(prompts.records().front().text.endsWith(QStringLiteral(") is opgetreden in ComputeIVBDetention2(). Maak uw keuze.")));
    EXPECT_FALSE(ends.ended());
}

TEST_F(ErrorPathTest, AMissingTaskSlotNamesTheReference)
{
    load("ZRV");
    // Slot 7 does not exist for branch 3. The same procedure has another text for a project on a
    // combination branch, so the two causes must stay apart in its handler.
    EXPECT_THROW(ComputeRiverDataResults(7, 3), forms::ProgramEnded);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Fout in procedure ComputeRiverDataResults. De meest waarschijnlijke oorzaak "
                                                  "is het ontbreken van gegevens voor referentie 'ZRV'."));
}

TEST_F(ErrorPathTest, ThePartitionStepAcceptsOnlyTheTwoBifurcations)
{
    // The number in the message is one less than the count of branches in the text: "1" reports 0
    // and "1,2,3" reports 2. "2,1" has the right count but the wrong order, and so gets the other
    // message, without the critical icon.
    load("HNT");
    struct Case {
        QString down;
        QString message;
        int32_t buttons;
    } cases[] = {
        {QStringLiteral("2,1"), QStringLiteral("Dit kan niet (RealSchotten)"), forms::vbOKOnly},
        {QStringLiteral("1"),
         QStringLiteral("RealSchotten is aangeroepen met een ongeldig aantal vertakkingen (0) voor de rivier 'Boven-Rijn'."),
         forms::vbOKOnly | forms::vbCritical},
        {QStringLiteral("1,2,3"),
         QStringLiteral("RealSchotten is aangeroepen met een ongeldig aantal vertakkingen (2) voor de rivier 'Boven-Rijn'."),
         forms::vbOKOnly | forms::vbCritical},
    };
    for (const Case& c : cases) {
        gudtRivers(0).RIDdown = c.down;
        EXPECT_THROW(RealSchotten(0, false), forms::ProgramEnded) << c.down.toStdString();
        EXPECT_EQ(prompts.last().text, c.message);
        EXPECT_EQ(prompts.last().buttons, c.buttons);
    }
    // Without this an old prompt of the loop could still be the last one if the next call stayed
    // silent.
    prompts.clear();
    // A branch that is no bifurcation gives a warning and a normal return, unlike the broken texts
    // above, which end the program.
    RealSchotten(5, true);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Waarschuwing: RealSchotten aangeroepen met RiverID 5!"));
}

TEST_F(ErrorPathTest, ARetentionAreaWithoutStoredReductionRaisesDivisionByZero)
{
    load("HNT");
    const int32_t p = project("RET_WL_01");
    gudtProjects(p).State = kStateActive;
    // Plain floating-point division by zero yields infinity or NaN in C++, so fReduc() has to
    // raise the error itself for the handler of a caller to see it.
    gudtRetention(GetRetentionIndex(p)).dQa = 0.0;
    try {
        fReduc(p);
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::err::DivisionByZero);
    }
}

TEST_F(ErrorPathTest, IVBDescriptionsFollowTheLocaleAndQueriesDoNot)
{
    load("ZRV");
    vb::setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    // The trace is opened before the call and closed before it is read; text still in the write
    // buffer could otherwise be missing from the comparison.
    const QString path = openTrace();
    IVBTaskArray tasks;
    QString description;
    GetExactIVBTask(635.0f, 211.0f, tasks, description, QStringLiteral("ZRV"));
    const QString trace = closeTrace(path);
    EXPECT_EQ(description, QStringLiteral("taak 'IVB_ZRV_W635_N211', WL +635,0, NR +211,0"));
    EXPECT_TRUE(trace.contains(QStringLiteral("GetExactIVBTask(635,0, 211,0)\r\nGetExactIVBTask(635,0, 211,0)\r\n")));
    // The same two numbers appear with a comma in the description and with a point in the query,
    // where a decimal comma would be read as a separator.
    EXPECT_TRUE(trace.contains(QStringLiteral("   Query exact       'SELECT * FROM IVBtakenMatrix2 WHERE ((Q_Waal =635.0) AND "
                                              "(Q_nederrijn =211.0) AND ([RefID]=\"ZRV\")) ORDER BY Q_Waal DESC, Q_nederrijn "
                                              "DESC;'\r\n")));
    // Branch is the first index and point the second. For branch 5 the plane gives 0.01 + 0.00039
    // * 635 = 0.25765; its Neder-Rijn term is zero.
    EXPECT_NEAR(tasks(5, 0), demo::ivbTask("ZRV", 5, 635.0f, 211.0f, 0), 1e-6);
    EXPECT_EQ(prompts.count(), 0u);
}
