// The readers on small variants of the demo database: their NULL rules,
// their own messages and the cases that end the program.
#include "DataFixture.h"

#include "language/KVTlng.h"
#include "vb/Conversion.h"
#include "vb/Locale.h"

using vb::Variant;

// Runs the database readers on deliberately damaged copies of the demo data and checks which
// defects are filled in quietly, which are reported and which end the program. A test changes the
// copy, opens it, queues the user's answers in prompts and then calls the reader; the readers
// leave their results in globals such as gudtRivers, gudtRiverData and gudtProjects. The answers
// must be queued beforehand and in the order in which the messages appear. ProjectReader adds the
// longer sequence that must run before projects can be read.
TEST_F(DataFixture, ReferenceChoiceAndItsFailures)
{
    mutate(QStringLiteral("DELETE FROM \"References\" WHERE \"ID\" = 'ZRV'"));
    // Starts without a chosen reference, so the HNT expected below must have been picked by
    // GetReference itself.
    openReference(QString());
    GetReference();
    EXPECT_EQ(gstrRefID, QStringLiteral("HNT"));
    EXPECT_FALSE(hooks->referenceMenuVisible);   // nothing to choose

    freshDatabase();
    mutate(QStringLiteral("DELETE FROM \"References\""));
    openReference(QStringLiteral("OLD"));
    prompts.answer(forms::vbAbort);
    GetReference();
    EXPECT_EQ(prompts.last().text, QStringLiteral("Fout 3021 (No current record.) in routine GetReference."));
    // An empty table is reported but not fatal: after Abort the earlier choice stays in place. The
    // missing table in the next case does end the program.
    EXPECT_EQ(gstrRefID, QStringLiteral("OLD"));

    freshDatabase();
    mutate(QStringLiteral("DROP TABLE \"References\""));
    openReference();
    prompts.answer(forms::vbOK);
    EXPECT_TRUE(ends([] { GetReference(); }));
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("De tabel 'references' bestaat niet.")));
}

TEST_F(DataFixture, BranchReaderBoundsCombinationsAndGaps)
{
    // Leaves a gap at branch 4, takes the discharge rows from branch 5 and adds two combinations
    // in descending order, so the list below also shows that the reader sorts by id.
    mutate(QStringLiteral(
        "DELETE FROM \"Rivers\" WHERE \"RiverID\" NOT IN (1, 2, 3, 5);"
        "INSERT INTO \"Rivers\"(\"RiverID\", \"Name\", \"GroupNrs\") VALUES (1002, 'Beneden', '5'), (1001, 'Rijn', NULL);"
        "DELETE FROM \"NormFlows\" WHERE \"RiverID\" = 5;"));
    openReference();
    GetRiverInfo(gstrRefID);
    EXPECT_EQ(prompts.count(), 0u);   // a branch without a discharge row gets 0, quietly
    EXPECT_EQ(glngFirstRiverID, 1);
    EXPECT_EQ(gudtRivers.LBound(), 1);
    // The array is indexed by branch id, so it runs from 1 to 5 and keeps a nameless slot for the
    // absent 4. Ids above 1000 do not stretch it.
    EXPECT_EQ(gudtRivers.UBound(), 5);
    EXPECT_EQ(gudtRivers(4).LastRiverID, 5);
    EXPECT_TRUE(gudtRivers(4).Name.isEmpty());
    EXPECT_FLOAT_EQ(gudtRivers(5).NormFlow, 0.0f);
    // A combination is stored as key, name and group numbers joined by commas; NULL group numbers
    // leave the last field empty but keep its comma.
    EXPECT_EQ(gcolCombinations.Item(QStringLiteral("K1001")), QStringLiteral("K1001,Rijn,"));
    std::vector<int32_t> ids;
    for (const auto& item : hooks->riverList) ids.push_back(item.second);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 5, 1001, 1002}));
    EXPECT_EQ(gintCurrentRiver, 2);
    // This array starts at 0 although the first branch is 1, so its lower bound must not be taken
    // from gudtRivers.
    EXPECT_EQ(gudtRiverData.LBound(), 0);
    // Reading again leaves nothing of the first run.
    GetRiverInfo(gstrRefID);
    EXPECT_EQ(hooks->riverList.size(), 6u);
    EXPECT_EQ(gcolCombinations.Count(), 2);
}

TEST_F(DataFixture, BranchReaderMessages)
{
    // A reference without a single discharge row is fatal, whereas one branch lacking its row just
    // gets 0.
    openReference(QStringLiteral("XXX"));
    prompts.answer(forms::vbOK);
    EXPECT_TRUE(ends([] { GetRiverInfo(gstrRefID); }));
    EXPECT_EQ(prompts.last().text, QStringLiteral("De database bevat geen debiet gegevens voor referentie 'XXX'. Vervang "
                                                  "de database (%1) en start opnieuw.")
                                       .arg(referencePath));

    // A NULL name: the user ignores it and the branch stays nameless.
    freshDatabase();
    mutate(QStringLiteral("UPDATE \"Rivers\" SET \"Name\" = NULL WHERE \"RiverID\" = 3"));
    openReference();
    // Ignore resumes after the failing assignment, so the name is skipped and the reader carries
    // on to branch 4.
    prompts.answer(forms::vbIgnore);
    GetRiverInfo(gstrRefID);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Fout nummer 94 (Invalid use of Null) is opgetreden bij het lezen van de "
                                                  "rivier gegevens uit de database. Maak uw keuze."));
    EXPECT_TRUE(gudtRivers(3).Name.isEmpty());
    EXPECT_EQ(gudtRivers(4).Name, QStringLiteral("Neder-Rijn"));

    // A missing column: the main window is closed and the program ends.
    freshDatabase();
    mutate(QStringLiteral("ALTER TABLE \"Rivers\" DROP COLUMN \"AreaCode\""));
    openReference();
    prompts.answer(forms::vbOK);
    EXPECT_TRUE(ends([] { GetRiverInfo(gstrRefID); }));
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Een veld in de database kan niet gevonden worden.")));
    EXPECT_EQ(hooks->unloads, 1);
}

TEST_F(DataFixture, RiverDataNullRulesAndFatalErrors)
{
    // These two columns are optional: without them the reader stays silent and the values are 0,
    // unlike a missing column in Rivers, which ends the program.
    mutate(QStringLiteral("ALTER TABLE \"RiverData\" DROP COLUMN \"Korvelin2\";"
                          "ALTER TABLE \"RiverData\" DROP COLUMN \"Korvelin3\";"));
    openReference();
    GetRiverInfo(gstrRefID);
    GetRiverData(2);
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_FLOAT_EQ(gudtRiverData(2).Korvelin[0](0), 0.05f);
    EXPECT_FLOAT_EQ(gudtRiverData(2).Korvelin[1](4), 0.0f);
    // Read once per run: changed rows are not read again.
    const float level = gudtRiverData(2).Level(0);
    GetRiverData(2);
    EXPECT_FLOAT_EQ(gudtRiverData(2).Level(0), level);

    prompts.answer(forms::vbOK);
    // An id above 1000 is a combination, not a branch. The call is answered with a warning and the
    // program goes on.
    GetRiverData(1001);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Waarschuwing: GetRiverData aangeroepen met RiverID>1000 !"));

    // A NULL without a NULL rule is reported once and ends the program.
    freshDatabase();
    mutate(QStringLiteral("UPDATE \"RiverData\" SET \"Level\" = NULL WHERE \"RiverID\" = 3 AND \"RivKm\" = 920"));
    openReference();
    GetRiverInfo(gstrRefID);
    // Remembers the count so that the last check proves a single report; an error passed on
    // through several handlers could otherwise be shown twice.
    const size_t before = prompts.count();
    prompts.answer(forms::vbOK);
    EXPECT_TRUE(ends([] { GetRiverData(3); }));
    EXPECT_EQ(prompts.last().text, QStringLiteral("Fout 94 (Invalid use of Null) in routine GetRiverData."));
    EXPECT_EQ(prompts.count(), before + 1);
}

TEST_F(DataFixture, TrajectoryReaderMessages)
{
    mutate(QStringLiteral("UPDATE \"Trajecten\" SET \"Traject\" = NULL WHERE \"TrajectID\" = 3;"
                          "INSERT INTO \"Trajecten\" VALUES (123456, 'Ver weg');"));
    openReference();
    // Ignoring the NULL skips the assignment, so the name still held from the previous row is
    // stored for trajectory 3.
    prompts.answer(forms::vbIgnore);
    GetTrajects();
    ASSERT_EQ(gcolTrajects.Count(), 7);
    EXPECT_EQ(gcolTrajects.Item(QStringLiteral("00003")), QStringLiteral("Waal"));   // the name of the row before
    // Keys are padded to five digits, as in 00003, but a longer id must stay whole and not be cut
    // to fit.
    EXPECT_EQ(gcolTrajectIDs.Item(7), QStringLiteral("123456"));
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Fout nummer 94 ")));

    freshDatabase();
    mutate(QStringLiteral("ALTER TABLE \"Trajecten\" DROP COLUMN \"Traject\""));
    openReference();
    prompts.answer(forms::vbOK);
    EXPECT_TRUE(ends([] { GetTrajects(); }));
    EXPECT_TRUE(prompts.last().text.contains(referencePath));
}

TEST_F(DataFixture, TaskDataChecks)
{
    mutate(QStringLiteral(
        // ZRV_T2_Q2 lacks its last point; ZRV_T3_Q2 has a kilometre that
        // is 0.001 off and one 0.00005 off; ZRV_T4_Q2 has no rows at all.
        "DELETE FROM \"TaakstellingenData\" WHERE \"Code\" = 'ZRV_T2_Q2' AND \"RivKm\" = 950;"
        "UPDATE \"TaakstellingenData\" SET \"RivKm\" = 900.001 WHERE \"Code\" = 'ZRV_T3_Q2' AND \"RivKm\" = 900;"
        "UPDATE \"TaakstellingenData\" SET \"RivKm\" = 920.00005 WHERE \"Code\" = 'ZRV_T3_Q2' AND \"RivKm\" = 920;"
        "DELETE FROM \"TaakstellingenData\" WHERE \"Code\" = 'ZRV_T4_Q2';"
        "UPDATE \"TaakstellingenData\" SET \"KmCode\" = 'X' WHERE \"Code\" = 'ZRV_T9_Q3' AND \"RivKm\" = 996;"));
    openReference();
    // One answer for each of the four messages, in order: the point count, the kilometre question,
    // the missing results and the kilometre code. Yes belongs to the second, since No there ends
    // the program.
    prompts.answer(forms::vbOK).answer(forms::vbYes).answer(forms::vbOK).answer(forms::vbOK);
    ReadGlobalHydraulicData();
    const QStringList texts = promptTexts();
    ASSERT_EQ(texts.size(), 4) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(texts[0], QStringLiteral("Het aantal datapunten voor taak ZRV_T2_Q2 in tak Waal komt niet overeen met "
                                       "het aantal datapunten voor de betreffende rivier!"));
    // Of the two shifted kilometres the one 0.001 off is reported and the one 0.00005 off is
    // accepted, so the tolerance lies between them. Points are numbered from 0.
    EXPECT_EQ(texts[1], QStringLiteral("Doelstelling ZRV_T3_Q2 heeft op punt 1 een niet overeenkomende km (900.000 "
                                       "<> 900.001). Doorgaan?"));
    EXPECT_EQ(texts[2], QStringLiteral("Geen resultaten aanwezig voor doelstelling ZRV_T4_Q2 voor tak Neder-Rijn."));
    EXPECT_EQ(texts[3], QStringLiteral("Doelstelling ZRV_T9_Q3 heeft op punt 0 een niet overeenkomende km code (R "
                                       "<> X)"));
    EXPECT_EQ(gudtRivers(2).TaskCount, 3);
    EXPECT_FLOAT_EQ(gudtTaskData(2).Task(1).Values(8), 0.0f);   // the missing point stays 0
    EXPECT_EQ(gudtRivers(4).TaskCount, 2);

    // Numbers in messages take the user's decimal sign.
    freshDatabase();
    mutate(QStringLiteral(
        "UPDATE \"TaakstellingenData\" SET \"RivKm\" = 900.001 WHERE \"Code\" = 'ZRV_T3_Q2' AND \"RivKm\" = 900;"));
    openReference();
    vb::setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    prompts.answer(forms::vbYes);
    ReadGlobalHydraulicData();
    // The locale outlives the reader call, so it is put back; otherwise later messages would show
    // 900,000 where the tests expect 900.000.
    vb::setLocale(QLocale::c());
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("(900,000 <> 900,001)")));

    // No to the kilometre question ends the program.
    freshDatabase();
    mutate(QStringLiteral(
        "UPDATE \"TaakstellingenData\" SET \"RivKm\" = 900.001 WHERE \"Code\" = 'ZRV_T3_Q2' AND \"RivKm\" = 900;"));
    openReference();
    prompts.answer(forms::vbNo);
    EXPECT_TRUE(ends([] { ReadGlobalHydraulicData(); }));
}

TEST_F(DataFixture, MaxExtraDischargeWithoutTasks)
{
    mutate(QStringLiteral("DELETE FROM \"TaakStellingen\" WHERE \"RiverID\" = 0 AND \"RefID\" = 'ZRV'"));
    openReference();
    prompts.answer(forms::vbOK);
    ReadGlobalHydraulicData();
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("Fout bij lezen uit database: kon geen maximum extra debiet voor 'Boven-Rijn' vinden."));
    // Without tasks for branch 0 the user is told, and 3000 is used so that later code still has a
    // maximum. A last index of -1 marks the empty task list.
    EXPECT_FLOAT_EQ(gsngMaxDeltaQ, 3000.0f);
    EXPECT_EQ(gudtTasks(0).LastTaskIndex, -1);

    // Only partial tasks: their largest extra discharge counts.
    freshDatabase();
    mutate(QStringLiteral("DELETE FROM \"TaakStellingen\" WHERE \"RiverID\" = 0 AND NOT \"Partial task\""));
    openReference();
    ReadGlobalHydraulicData();
    EXPECT_FLOAT_EQ(gsngMaxDeltaQ, 3000.0f);
    // The entry still to be computed has a Dutch text here and an English one in gudtTaskData, so
    // the two lists cannot be matched on Code for it.
    EXPECT_EQ(gudtTasks(0).Code(0), QStringLiteral("wordt berekend"));
    EXPECT_EQ(gudtTaskData(0).Task(0).Code, QStringLiteral("to be computed"));
}

namespace {

// Reads the hydraulic data and then the projects of a changed database.
class ProjectReader : public DataFixture {
protected:
    // Repeats the whole start-up for one change: new copy, reference database, alternatives
    // database with its groups, metadata rows, hydraulic data and finally the projects, whose
    // MetaValues are numbered by the metadata rows.
    void read(const QString& sql)
    {
        freshDatabase();
        mutate(sql);
        openReference();
        // The copy number in the file name keeps the alternatives databases of successive calls
        // apart.
        gdbAlternatives = CreateAlternativesDatabase(dir.filePath(QStringLiteral("alt_%1.mdb").arg(copies)));
        {
            // A recorder of its own takes the message about the newly made groups, so that it
            // neither uses up an answer queued by the test nor shows up among its prompts.
            forms::PromptRecorder creation;
            creation.answer(forms::vbOK);
            CheckAndCreateOnOff();
        }
        GetSpreadData();
        ReadGlobalHydraulicData();
        ReadGlobalProjectRelatedData();
    }
    // The row is the index of the metadata row; row 10 holds the first financing share in the
    // tests below.
    double value(const char* code, int row) { return vb::CDbl(gudtProjects(project(code)).MetaValues(row)); }
};

} // namespace

TEST_F(ProjectReader, FinancingIsCorrectedOnTheFirstShare)
{
    struct Case { const char* zrv; const char* regio; bool warned; double first; };
    // The first share becomes 1 minus the other when the total is off: 0.4 + 0.5 = 0.9 turns 0.4
    // into 0.5, and NULL counts as 0, so 0.7 leaves 0.3. A total of 1.0005 is within the tolerance
    // and is left alone.
    const Case cases[] = {
        {"0.5", "0.5", false, 0.5},
        {"0.4", "0.5", true, 0.5},
        {"0.5", "0.5005", false, 0.5},
        {"NULL", "0.7", true, 0.3},
    };
    for (const auto& c : cases) {
        if (c.warned) prompts.answer(forms::vbOK);
        read(QStringLiteral("UPDATE \"ProjectCosts\" SET \"AandeelZRV\" = %1, \"AandeelRegio\" = %2 WHERE \"Code\" = 'PK_NG_01'")
                 .arg(QString::fromLatin1(c.zrv), QString::fromLatin1(c.regio)));
        // No answer may be left over, which proves that the warning really appeared in the cases
        // that expect one.
        EXPECT_EQ(prompts.pending(), 0u) << c.zrv;
        EXPECT_NEAR(value("PK_NG_01", 10), c.first, 1e-6) << c.zrv;
        if (c.warned) {
            EXPECT_EQ(prompts.last().text, QStringLiteral("Totaal financiering voor project 'PK_NG_01' week af van 100%."));
        }
    }
    // Only a row whose text is exactly "FIN_1" takes the correction; one with
    // a trailing blank is still a financing share but is not corrected.
    prompts.answer(forms::vbOK);
    read(QStringLiteral("UPDATE \"MetaSpread\" SET \"Calc_Report\" = 'FIN_1 ' WHERE \"Calc_Report\" = 'FIN_1';"
                        "UPDATE \"ProjectCosts\" SET \"AandeelZRV\" = 0.4, \"AandeelRegio\" = 0.5 WHERE \"Code\" = 'PK_NG_01'"));
    // The used answer shows that the warning still comes for 0.4 + 0.5, even though the share
    // itself stays at 0.4.
    EXPECT_EQ(prompts.pending(), 0u);
    EXPECT_NEAR(value("PK_NG_01", 10), 0.4, 1e-6);
}

TEST_F(ProjectReader, ProjectRulesAndMessages)
{
    prompts.answer(forms::vbOK);
    read(QStringLiteral("UPDATE \"Projects\" SET \"Locsymbol2\" = NULL WHERE \"Code\" = 'NR_NG_01'"));
    EXPECT_EQ(prompts.last().text, QStringLiteral("Geen km voor symbool van project 'NR_NG_01'."));
    // After the message the project still gets a kilometre, 897, instead of being left at 0.
    EXPECT_FLOAT_EQ(gudtProjects(project("NR_NG_01")).Locsymbol2, 897.0f);

    // A retention row of no project: Yes goes on, No ends the program.
    prompts.answer(forms::vbYes);
    read(QStringLiteral("INSERT INTO \"Retention\" VALUES ('GHOST', 'ZRV', '10', 20, 220, 200, 100)"));
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("De database tabel 'Retention' bevat een onbekende project 'GHOST'. Verdergaan?"));
    EXPECT_FALSE(endRecorder.ended());
    prompts.answer(forms::vbNo);
    EXPECT_TRUE(ends([&] { read(QStringLiteral("INSERT INTO \"Retention\" VALUES ('GHOST', 'ZRV', '10', 20, 220, 200, 100)")); }));

    // An exclusion naming no project: reported, the rest read.
    prompts.answer(forms::vbOK);
    read(QStringLiteral("INSERT INTO \"ShutOut\" VALUES ('IJ_NG_01', 'GHOST'), ('IJ_NG_01', 'IJ_ZB_01')"));
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("'GHOST' dat niet in de database voorkomt")));
    // The unknown project is skipped and IJ_ZB_01 is kept, so one bad row does not cost the
    // project its other exclusions.
    EXPECT_EQ(gudtProjects(project("IJ_NG_01")).Conflicts->Count(), 1);

    // The partition projects never enter an exclusion list.
    read(QStringLiteral("INSERT INTO \"ShutOut\" VALUES ('IJ_NG_01', 'SCHOT_PK_IJ')"));
    EXPECT_EQ(gudtProjects(project("IJ_NG_01")).Conflicts->Count(), 0);

    // A pair listed twice: the general message; Ignore goes on.
    prompts.answer(forms::vbIgnore);
    // The pair is in the demo data already. Error 457 is what a Visual Basic collection raises
    // when a key is added twice.
    read(QStringLiteral("INSERT INTO \"ShutOut\" VALUES ('IJ_DV_01', 'IJ_UV_01')"));
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Fout 457 (")));
    EXPECT_TRUE(prompts.last().text.endsWith(QStringLiteral("in routine ReadGlobalProjectRelatedData().")));
}

TEST_F(ProjectReader, FatalProjectTables)
{
    prompts.answer(forms::vbOK);
    EXPECT_TRUE(ends([&] { read(QStringLiteral("DELETE FROM \"Projects\"")); }));
    EXPECT_EQ(prompts.last().text, QStringLiteral("Er zijn geen projecten in de database!"));

    prompts.answer(forms::vbOK);
    EXPECT_TRUE(ends([&] { read(QStringLiteral("ALTER TABLE \"Projects\" DROP COLUMN \"NrPhotos\"")); }));
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Een veld in de tabel 'projects' bestaat niet.")));

    // A trajectory that does not exist; Abort ends the program.
    prompts.answer(forms::vbAbort);
    // Trajectory 77 has no row, and looking up an unknown key in a Visual Basic collection raises
    // error 5.
    EXPECT_TRUE(ends([&] { read(QStringLiteral("UPDATE \"Projects\" SET \"TrajectID\" = 77 WHERE \"Code\" = 'WL_NG_01'")); }));
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Fout 5 (")));
}

TEST_F(DataFixture, PhotoReaderMessages)
{
    mutate(QStringLiteral("UPDATE \"Photos\" SET \"ProjCode\" = NULL WHERE \"Short\" = 'Lent'"));
    openReference();
    prompts.answer(forms::vbIgnore);
    GetPhotoData();
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("Error 94 (Invalid use of Null) in procedure GetPhotoData of Module modMain."));
    // The photo with the NULL code is kept: ignoring the error skips that one field, and the upper
    // bound of 4 still stands for five photos.
    EXPECT_EQ(gudtPhotos.UBound(), 4);
    EXPECT_TRUE(gudtPhotos(0).ProjCode.isEmpty());   // NULL sorts first
    EXPECT_EQ(gudtPhotos(0).Short, QStringLiteral("Lent"));

    freshDatabase();
    mutate(QStringLiteral("DELETE FROM \"Photos\""));
    openReference();
    GetPhotoData();
    // An empty table gives the bounds -1 to -1. That is one dummy element, so loops over the
    // photos must start at 0, not at the lower bound.
    EXPECT_EQ(gudtPhotos.LBound(), -1);
    EXPECT_EQ(gudtPhotos.UBound(), -1);
}

TEST_F(DataFixture, TasksOnABranchWithoutPoints)
{
    // The branch keeps its tasks but loses its points, so its last index becomes -1 and sizing the
    // task arrays fails with error 9.
    mutate(QStringLiteral("DELETE FROM \"RiverData\" WHERE \"RiverID\" = 3 AND \"RefID\" = 'ZRV'"));
    openReference();
    // Later steps may report errors of their own, so every prompt gets its default answer and the
    // test looks at the first text alone.
    prompts.acceptDefaults();
    ReadGlobalHydraulicData();
    ASSERT_GE(prompts.count(), 1u);
    EXPECT_EQ(prompts.records()[0].text, QStringLiteral("Fout 9 (Subscript out of range) in routine DimensionTaskArrays()."));
    EXPECT_EQ(gudtRiverData(3).LastIndex, -1);
    EXPECT_FALSE(endRecorder.ended());
}

TEST_F(DataFixture, PhotoTextsFollowTheLanguage)
{
    const QString lng = dir.filePath(QStringLiteral("photos.lng"));
    {
        QFile f(lng);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Translates two column names: one to a column that exists in the table, the other to one
        // that does not, to test both paths in the reader.
        f.write("0,\"Version\",1.5\r\n-99,3,\"Key\",\"Nederlands\",\"English\"\r\n-98,3,0,-1,-1\r\n"
                "1,\"Description\",\"\",\"DescriptionEnglish\"\r\n2,\"Short\",\"\",\"Kort\"\r\n");
    }
    gobjLanguage = std::make_shared<KVTlng>();
    gobjLanguage->setFile(lng);
    gobjLanguage->setIndex(2);
    gobjLanguage->Load();
    // Stops here if the language file was not loaded, since the checks below would then fail for a
    // reason unrelated to the photo reader.
    ASSERT_EQ(gobjLanguage->TranslateStr(QStringLiteral("Description")), QStringLiteral("DescriptionEnglish"));
    openReference();
    GetPhotoData();
    EXPECT_EQ(prompts.count(), 0u);
    // The English description column exists; a "Kort" column does not.
    EXPECT_EQ(gudtPhotos(0).Description, QString());   // no English text for this photo
    EXPECT_EQ(gudtPhotos(1).Description, QStringLiteral("Gravel extraction and nature development"));
    // With no column of the translated name, the reader falls back on the original Short column,
    // without a message.
    EXPECT_EQ(gudtPhotos(1).Short, QStringLiteral("Grensmaas"));
}
