// The demo reference database read whole, as the start-up reads it.
#include "DataFixture.h"

#include "vb/Conversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <set>

using vb::Variant;

namespace {
QString text(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }

// A file the reference data name relative to the program folder, in the
// staged tree.
QString stagedFile(const QString& name)
{
    return QDir::cleanPath(QStringLiteral(VK_STAGE_DIR "/bin/") + QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
}
} // namespace

TEST_F(DataFixture, DemoDatabaseReadsWholeWithoutAMessage)
{
    openReference();
    GetReference();
    EXPECT_EQ(gstrRefID, QStringLiteral("ZRV"));
    EXPECT_EQ(gstrStudy, QStringLiteral("Ruimte voor de Rivier"));
    EXPECT_TRUE(hooks->referenceMenuVisible);   // two references to choose from
    openAlternatives();
    ASSERT_EQ(prompts.count(), 1u);
    readEverything();
    EXPECT_EQ(prompts.count(), 1u) << promptTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(endRecorder.ended());
    EXPECT_EQ(hooks->statuses.first(), QStringLiteral("Inlezen gegevens van rivieren"));
}

TEST_F(DataFixture, DemoBranchesCombinationsAndRiverData)
{
    openReference();
    GetSpreadData();
    ReadGlobalHydraulicData();
    ASSERT_EQ(prompts.count(), 0u);

    EXPECT_EQ(glngFirstRiverID, 0);
    EXPECT_EQ(gudtRivers.LBound(), 0);
    EXPECT_EQ(gudtRivers.UBound(), 14);
    EXPECT_EQ(gudtRivers(3).LastRiverID, 14);
    EXPECT_EQ(gudtRivers(11).Name, QStringLiteral("Zwarte Water"));
    EXPECT_EQ(gudtRivers(2).Name, QStringLiteral("Waal"));
    EXPECT_FLOAT_EQ(gudtRivers(0).NormFlow, 15000.0f);
    EXPECT_FLOAT_EQ(gudtRivers(8).NormFlow, 3800.0f);
    EXPECT_EQ(gudtRivers(0).RIDdown, QStringLiteral("1,2"));
    EXPECT_EQ(gintCurrentRiver, 2);
    ASSERT_EQ(gcolCombinations.Count(), 3);
    EXPECT_EQ(gcolCombinations.Item(QStringLiteral("k1001")), QStringLiteral("K1001,Rijntakken,2,3,4"));
    ASSERT_EQ(hooks->riverList.size(), 18u);
    EXPECT_EQ(hooks->riverList.front().second, 0);
    EXPECT_EQ(hooks->riverList[14].second, 14);
    EXPECT_EQ(hooks->riverList[15], std::make_pair(QStringLiteral("Rijntakken"), 1001));
    EXPECT_EQ(gudtRiverData.LBound(), 0);
    EXPECT_EQ(gudtRiverData.UBound(), 14);

    // Two kilometre systems: the one that sorts last comes first.
    const RiverDataRecord& delta = gudtRiverData(9);
    ASSERT_EQ(delta.LastIndex, 4);
    EXPECT_EQ(delta.KmCode(0), QStringLiteral("R"));
    EXPECT_DOUBLE_EQ(delta.RivKm(2), 1000.0);
    EXPECT_EQ(delta.KmCode(3), QStringLiteral("K"));
    EXPECT_DOUBLE_EQ(delta.RivKm(3), 0.5);

    // NULL rules: area from the branch, stability "O", no stabilisation cost.
    const RiverDataRecord& waal = gudtRiverData(2);
    ASSERT_EQ(waal.LastIndex, 8);
    EXPECT_EQ(waal.AreaCode(2), QStringLiteral("BoR"));
    EXPECT_EQ(waal.DikeStabilityL(2), QStringLiteral("O"));
    EXPECT_EQ(waal.DikeStabilityL(1), QStringLiteral("I"));
    EXPECT_DOUBLE_EQ(waal.DikeCostStabilizingL(0), 0.0);
    EXPECT_DOUBLE_EQ(waal.DikeCostStabilizingL(1), 1.5);
    EXPECT_FLOAT_EQ(waal.Korvelin[1](0), 0.03f);
    EXPECT_FLOAT_EQ(waal.Level(0), 15.95f);
    EXPECT_EQ(waal.DistributionFactor.LBound(), 0);
    EXPECT_EQ(waal.DistributionFactor.UBound(), 14);
    EXPECT_FLOAT_EQ(waal.DistributionFactor(14), 1.0f);
    EXPECT_TRUE(waal.BranchIncluded(0));
    EXPECT_TRUE(gudtRivers(2).DataRead);

    // The Vecht branches on kilometre systems of their own.
    EXPECT_EQ(gudtRiverData(11).LastIndex, 2);
    EXPECT_EQ(gudtRiverData(11).KmCode(0), QStringLiteral("Z"));
    EXPECT_TRUE(gudtRivers(11).DataRead);

    // Dike costs: in RiverID order, sides in capitals.
    EXPECT_EQ(gudtDikeCosts.UBound(), 16);
    EXPECT_EQ(gudtDikeCosts(2).Side, QStringLiteral("L"));
    EXPECT_EQ(gudtDikeCosts(8).Side, QStringLiteral("B"));   // stored as "b"
    EXPECT_FLOAT_EQ(gudtDikeCosts(0).Cost100plus, 6.5f);

    // Trajectories in id order, keys of five digits.
    ASSERT_EQ(gcolTrajects.Count(), 6);
    EXPECT_EQ(gcolTrajectIDs.Item(2), QStringLiteral("00002"));
    EXPECT_EQ(gcolTrajects.Item(QStringLiteral("00002")), QStringLiteral("Waal"));
}

TEST_F(DataFixture, DemoTaskListsSlotsAndCounts)
{
    openReference();
    ReadGlobalHydraulicData();
    ASSERT_EQ(prompts.count(), 0u);
    // Three tasks by ascending extra discharge; partial tasks never listed.
    const TaskListRecord& waal = gudtTasks(2);
    EXPECT_EQ(waal.LastTaskIndex, 2);
    EXPECT_TRUE(waal.TaskInitialised);
    EXPECT_FLOAT_EQ(waal.DeltaQ(0), 635.0f);
    EXPECT_EQ(waal.Code(2), QStringLiteral("ZRV_T2_Q3"));
    EXPECT_EQ(gudtRivers(2).TaskCount, 3);
    EXPECT_EQ(gudtTaskData(2).Task.UBound(), 2);
    EXPECT_FLOAT_EQ(gudtTaskData(2).Task(1).Values(3), 0.515f);

    // The top branch: one task and a slot for the computed one.
    EXPECT_EQ(gudtTasks(0).LastTaskIndex, 0);
    EXPECT_EQ(gudtTaskData(0).Task.UBound(), 1);
    EXPECT_EQ(gudtTaskData(0).Task(1).Code, QStringLiteral("to be computed"));
    EXPECT_EQ(gudtTaskData(0).LastTaskIndex, 0);
    // The largest extra discharge of the top branch counts partial tasks too.
    EXPECT_FLOAT_EQ(gsngMaxDeltaQ, 3000.0f);

    // A lower-river branch has no task of its own.
    const TaskListRecord& lek = gudtTasks(6);
    EXPECT_EQ(lek.LastTaskIndex, -1);
    EXPECT_EQ(lek.Code(0), QStringLiteral("wordt berekend"));
    EXPECT_FALSE(lek.TaskInitialised);
    EXPECT_EQ(gudtRivers(6).TaskCount, -1);
    EXPECT_EQ(gudtTaskData(6).Task(0).Code, QStringLiteral("to be computed"));
    EXPECT_EQ(gudtTaskData(6).Task(1).Values.UBound(), 3);
    // The delta branch has as many tasks as the IJssel it follows.
    EXPECT_EQ(gudtTasks(9).LastTaskIndex, gudtTasks(3).LastTaskIndex);

    // The other reference reads its own figures.
    gstrRefID = QStringLiteral("HNT");
    ReadGlobalHydraulicData();
    EXPECT_FLOAT_EQ(gudtRivers(0).NormFlow, 15000.0f);
    EXPECT_EQ(gudtTasks(2).Code(0), QStringLiteral("HNT_T2_Q1"));
    EXPECT_FLOAT_EQ(gudtRiverData(2).Level(0), 15.9f);
}

TEST_F(DataFixture, DemoProjectsMetadataAndRelatedTables)
{
    openReference();
    openAlternatives();
    readEverything();
    ASSERT_FALSE(endRecorder.ended());

    ASSERT_EQ(gudtProjects.UBound(), 36);
    EXPECT_EQ(gudtProjects(0).Code, QStringLiteral("AM_UV_01"));   // ordered by code
    const ProjectRecord& tiel = gudtProjects(project("WL_UV_02"));
    EXPECT_EQ(tiel.KmCode, QStringLiteral("R"));                   // NULL in the table
    EXPECT_EQ(tiel.Traject, QStringLiteral("Waal"));
    EXPECT_FALSE(gudtProjects(project("ST_99")).HasContour);     // a study: no area
    const ProjectRecord& ooij = gudtProjects(project("WL_NG_02"));
    EXPECT_FALSE(ooij.HasVisualisation);                           // VisNa NULL
    EXPECT_TRUE(ooij.VisVoor.isEmpty());
    EXPECT_EQ(ooij.GroupCode, QStringLiteral("WL_NG"));
    EXPECT_EQ(ooij.DefaultIn, QStringLiteral("0"));
    EXPECT_TRUE(gudtProjects(project("WL_NG_01")).HasVisualisation);
    EXPECT_TRUE(gudtProjects(project("BR_UV_01")).HasLandscape);
    EXPECT_EQ(gcolProjectGroups.Count(), 4);

    // Metadata values: straight from Projects, looked up, factored, computed.
    EXPECT_EQ(gintRunCostRow, 9);
    EXPECT_EQ(gintZRVCostRow, 12);
    EXPECT_EQ(gintPanelRow, 2);
    const ProjectRecord& lent = gudtProjects(project("WL_DV_01"));
    EXPECT_NEAR(vb::CDbl(lent.MetaValues(2)), 0.27, 1e-6);        // MaxEffect
    EXPECT_DOUBLE_EQ(vb::CDbl(lent.MetaValues(7)), 20.2);          // Investering 18 + 2 x 1.1
    EXPECT_DOUBLE_EQ(vb::CDbl(lent.MetaValues(9)), 20.2 + 0.6);    // 2.1 + 2.2
    EXPECT_DOUBLE_EQ(vb::CDbl(lent.MetaValues(12)), (20.2 + 0.6) * 0.75);
    EXPECT_TRUE(lent.MetaValues(1).isEmpty());                      // a chapter row
    const ProjectRecord& ret = gudtProjects(project("RET_WL_01"));
    EXPECT_EQ(text(ret.MetaValues(4)), QStringLiteral("50"));       // RET_VOLUME_EXCL
    EXPECT_DOUBLE_EQ(vb::CDbl(ret.MetaValues(5)), 25.0);           // RET_VOLUME_INCL
    EXPECT_EQ(text(gudtProjects(project("MA_RV_01")).MetaValues(13)), QStringLiteral("Inf"));  // cost per m, no effect

    // Areas, retention, exclusions, places, types, photos.
    EXPECT_EQ(gcolAreaCodes.Item(2), QStringLiteral("BoR"));
    EXPECT_EQ(gcolAreas.Item(QStringLiteral("mas")), QStringLiteral("Maas"));
    EXPECT_EQ(gudtRetention.UBound(), 5);
    EXPECT_EQ(GetRetentionIndex(project("RET_NR_01")), 4);
    EXPECT_DOUBLE_EQ(gudtRetention(5).dQa, 80.6);
    EXPECT_EQ(GetRetentionIndex(project("WL_NG_01")), -1);
    EXPECT_EQ(lent.Conflicts->Count(), 2);
    EXPECT_EQ(gudtProjects(project("IJ_DV_01")).Conflicts->Count(), 1);
    EXPECT_EQ(gudtProjects(project("IJ_UV_01")).Conflicts->Count(), 0);
    EXPECT_EQ(gudtCities.UBound(), 9);
    EXPECT_EQ(gudtCities(0).Name, QStringLiteral("Arnhem"));
    EXPECT_EQ(gstrTypeDescriptions.LBound(), 1);
    EXPECT_EQ(gstrTypeDescriptions.UBound(), 99);
    EXPECT_EQ(gstrTypeDescriptions(15), QStringLiteral("Retentiegebied"));
    EXPECT_TRUE(gstrTypeDescriptions(7).isEmpty());
    EXPECT_EQ(gbytTypeSymbols(4), 4);
    ASSERT_EQ(gudtPhotos.UBound(), 4);
    EXPECT_EQ(gudtPhotos(0).ProjCode, QStringLiteral("BR_UV_01"));
    EXPECT_EQ(gudtPhotos(0).Description, QStringLiteral("Verlaagde uiterwaard bij Rijnwaarden"));
    EXPECT_EQ(gudtPhotos(0).FileName, dir.path() + QStringLiteral("/../Photos/BR_UV_01_a.jpg"));
    EXPECT_DOUBLE_EQ(gudtPhotos(0).Angle, 0.0);

    // Groups: the one that is on by default switched its projects on.
    EXPECT_EQ(gudtGroups[9].GroupName, QStringLiteral("Obstakels (altijd aan)"));
    EXPECT_EQ(gudtProjects(project("BR_OB_01")).State, kStateActive);
    EXPECT_EQ(gudtProjects(project("BE_OB_01")).State, kStateActive);
    EXPECT_TRUE(gudtGroups[5].ProjectCodes->Exists(QStringLiteral("MA_RV_01")));   // quoted in the list
    EXPECT_FALSE(gudtGroups[10].ProjectCodes);
    EXPECT_TRUE(gudtGroups[3].SeparateColour);
    EXPECT_EQ(hooks->menuVisibility, 1);
    EXPECT_NEAR(gdblTotalCost, vb::CDbl(gudtProjects(project("BR_OB_01")).MetaValues(9)) +
                                   vb::CDbl(gudtProjects(project("BE_OB_01")).MetaValues(9)),
                1e-9);

    // Effects: retention projects are loaded at once, the others on use.
    const ProjectEffectRecord& effect = gudtProjectEffects(project("RET_WL_01"));
    ASSERT_TRUE(effect.Loaded);
    EXPECT_FLOAT_EQ(effect.Branches(2).Values(1), 0.045f);  // km 880, just upstream of the area
    EXPECT_FLOAT_EQ(effect.Branches(2).Values(3), 0.048f);  // km 900, below the area
    EXPECT_FLOAT_EQ(effect.Branches(0).Values(0), 0.0f);    // no rows above the Waal
    EXPECT_FLOAT_EQ(gudtProjectEffects(project("RET_BR_01")).Branches(3).Values(0), 0.076f);   // below the Boven-Rijn
    EXPECT_FLOAT_EQ(effect.Branches(11).Values(0), 0.0f);    // another river
    EXPECT_FALSE(gudtProjectEffects(project("WL_NG_01")).Loaded);
}

TEST_F(DataFixture, DikeLengthSumsAndBranchLists)
{
    openReference();
    EXPECT_DOUBLE_EQ(GetDikeLengthSum(2, QStringLiteral("L")), 90.0);
    EXPECT_DOUBLE_EQ(GetDikeLengthSum(2, QStringLiteral("R"), QStringLiteral("bor")), 70.0);   // NULL areas left out
    EXPECT_DOUBLE_EQ(GetDikeLengthSum(11, QStringLiteral("L")), 12.0);
    EXPECT_DOUBLE_EQ(GetDikeLengthSum(15, QStringLiteral("L")), 0.0);
    EXPECT_THROW(GetDikeLengthSum(2, QStringLiteral("L) OR (1=1")), vb::Error);

    BranchList all = RiversInArea(QStringLiteral("*"));
    EXPECT_EQ(all.UBound(), 15);   // every branch with an area
    BranchList upper = RiversInArea(QStringLiteral("BoR"));
    ASSERT_EQ(upper.UBound(), 5);
    EXPECT_TRUE(RiverIsInArea(4, upper));
    EXPECT_FALSE(RiverIsInArea(5, upper));
    BranchList none = RiversInArea(QStringLiteral("X\"Y"));
    EXPECT_FALSE(none.isDimensioned());
    EXPECT_FALSE(RiverIsInArea(2, none));
    BranchList waal = RiversInTraject(QStringLiteral("2"));
    ASSERT_EQ(waal.UBound(), 1);
    EXPECT_EQ(waal(1), 2);
    BranchList upperRhine = RiversInTraject(QStringLiteral("1"));   // projects on five branches
    EXPECT_EQ(upperRhine.UBound(), 5);
    EXPECT_EQ(prompts.count(), 0u);
    // A trajectory that is no number is refused, never pasted into the query.
    prompts.answer(forms::vbIgnore);
    EXPECT_FALSE(RiversInTraject(QStringLiteral("1) OR (1=1")).isDimensioned());
    EXPECT_EQ(prompts.last().text, QStringLiteral("Fout 13 (Type mismatch) in routine RiversInTraject."));
}

// Every measure of the spreadsheet can be found on the map and shown: the
// clickable map finds a polygon's measures through the "Polygons" table
// (every code a measure, every measure in a polygon), the project list and
// the zoom need the measure's bounds, and the aerial-photo window its
// contour and tiles at every scale; a measure with both visualisation
// pictures named has both files. Read from the staged data, as the program
// finds them.
TEST_F(DataFixture, EveryMeasureHasItsAreaOnTheMapAndItsMedia)
{
    const QString stage = QStringLiteral(VK_STAGE_DIR);
    if (!QFileInfo::exists(stage + "/Database/ZRV_tarnel.mdb")) GTEST_SKIP() << "the demo data are not staged in this tree";
    openReference();
    openAlternatives();
    readEverything();

    std::set<QString> onTheMap;
    auto polygons = source->OpenRecordset(QStringLiteral("Polygons"), dao::dbOpenSnapshot);
    int rows = 0;
    for (; !polygons->IsEOF(); polygons->MoveNext()) {
        ++rows;
        EXPECT_EQ(vb::CLng(polygons->Value(QStringLiteral("ID"))), rows);
        const QStringList codes = text(polygons->Value(QStringLiteral("Name"))).split(QLatin1Char('#'));
        for (const QString& code : codes) {
            EXPECT_GE(GetProjectIndex(code), 0) << code.toStdString();
            onTheMap.insert(code);
        }
    }

    // The 4-km tiles of each scale, by their centres.
    std::map<QString, std::set<std::pair<int, int>>> tiles;
    for (const char* folder : {"Air_200", "Air_100", "Air_050"})
        for (const QString& name : QDir(stage + "/Photo/" + QString::fromLatin1(folder)).entryList({QStringLiteral("4_*.jpg")})) {
            const QStringList xy = name.mid(2, name.size() - 6).split(QLatin1Char('_'));
            tiles[QString::fromLatin1(folder)].insert({xy.value(0).toInt(), xy.value(1).toInt()});
        }
    // The window's bounds: rounded, an even bound moved outward to odd.
    const auto odd = [](int v, int outward) { return v % 2 == 0 ? v + outward : v; };
    int measures = 0;
    for (int32_t p = 0; p <= gudtProjects.UBound(); ++p) {
        const ProjectRecord& m = gudtProjects(p);
        if (m.Type == 99) continue; // a study: not in the spreadsheet
        ++measures;
        SCOPED_TRACE(m.Code.toStdString());
        EXPECT_TRUE(onTheMap.count(m.Code)) << "no polygon";
        ASSERT_TRUE(m.Xmin > 0 && m.Ymin > 0 && m.Xmax > m.Xmin && m.Ymax > m.Ymin) << "no bounds";
        ASSERT_TRUE(m.HasContour);
        QFile contour(stagedFile(m.Contour));
        ASSERT_TRUE(contour.open(QIODevice::ReadOnly)) << contour.fileName().toStdString();
        EXPECT_EQ(contour.readLine().trimmed(), m.Code.toLatin1());
        // Every kilometre of the picture lies under a tile the window loads.
        const int minX = odd(m.Xmin, -1), maxX = odd(m.Xmax, 1), minY = odd(m.Ymin, -1), maxY = odd(m.Ymax, 1);
        const int top = std::min(maxY, minY + 2 * 24) + 1;
        for (const auto& [folder, centres] : tiles)
            for (int x = minX - 1; x < maxX + 1; ++x)
                for (int y = minY - 1; y < top; ++y) {
                    bool covered = false;
                    for (const auto& [cx, cy] : centres)
                        covered = covered || (cx - 2 <= x && x + 1 <= cx + 2 && cy - 2 <= y && y + 1 <= cy + 2);
                    ASSERT_TRUE(covered) << folder.toStdString() << ": no tile over km " << x << "," << y;
                }
        if (m.HasVisualisation) {
            EXPECT_TRUE(QFileInfo(stagedFile(m.VisVoor)).isFile()) << m.VisVoor.toStdString();
            EXPECT_TRUE(QFileInfo(stagedFile(m.VisNa)).isFile()) << m.VisNa.toStdString();
        }
    }
    EXPECT_EQ(measures, 36);
    EXPECT_EQ(onTheMap.size(), size_t(measures)) << "a polygon names a study";
}

// The spreadsheet shows the photo icon of a measure by its NrPhotos and the
// photo window lists the rows of "Photos" for its code: the two agree for
// every measure, every photo belongs to a measure and its file is staged
// where the window looks for it.
TEST_F(DataFixture, EveryMeasureCountsThePhotosItHas)
{
    const QString stage = QStringLiteral(VK_STAGE_DIR);
    if (!QFileInfo::exists(stage + "/Database/ZRV_tarnel.mdb")) GTEST_SKIP() << "the demo data are not staged in this tree";
    openReference();
    openAlternatives();
    readEverything();
    std::map<QString, QStringList> held;
    auto photos = source->OpenRecordset(QStringLiteral("Photos"), dao::dbOpenSnapshot);
    for (; !photos->IsEOF(); photos->MoveNext()) {
        const QString code = text(photos->Value(QStringLiteral("ProjCode")));
        const QString file = text(photos->Value(QStringLiteral("FileName")));
        EXPECT_GE(GetProjectIndex(code), 0) << "a photo of no measure: " << file.toStdString();
        held[code.toUpper()] << file;
    }
    ASSERT_FALSE(held.empty());
    for (int32_t p = 0; p <= gudtProjects.UBound(); ++p) {
        const ProjectRecord& m = gudtProjects(p);
        SCOPED_TRACE(m.Code.toStdString());
        const QStringList files = held[m.Code.toUpper()];
        EXPECT_EQ(m.NrPhotos, files.size());
        for (const QString& file : files)
            EXPECT_TRUE(QFileInfo(stagedFile(file)).isFile()) << file.toStdString();
    }
}

TEST_F(DataFixture, StagedDatabaseMatchesItsSource)
{
    const QString staged = QStringLiteral(VK_STAGE_DIR "/Database/ZRV_tarnel.mdb");
    if (!QFileInfo::exists(staged)) GTEST_SKIP() << "the demo database is not built in this tree";
    auto built = dao::Database::OpenDatabase(staged, {.readOnly = true});
    EXPECT_EQ(built->TableNames(), source->TableNames());
    for (const QString& table : source->TableNames())
        EXPECT_EQ(built->OpenRecordset(table, dao::dbOpenSnapshot)->RecordCount(),
                  source->OpenRecordset(table, dao::dbOpenSnapshot)->RecordCount())
            << table.toStdString();
}
