// The score values of stored alternatives: per row the report's category
// rules over exactly the stored projects, the score table's own departures,
// and the current alternative back as it was on every way out.
#include "ScoreFixture.h"

#include "main/report/ReportValues.h"

#include "forms/FlexGrid.h"

using namespace score;

namespace {

// Both values as the table shows them: numbers by value, texts as texts.
void expectSame(const vb::Variant& score, const vb::Variant& report, const QString& where)
{
    // Types are compared first, because a text "0" and the number 0 would look equal after
    // conversion. A failed ASSERT leaves only this helper; the calling test goes on with its next
    // row.
    ASSERT_EQ(score.isString(), report.isString()) << where.toStdString();
    if (score.isString())
        EXPECT_EQ(score.toString(), report.toString()) << where.toStdString();
    else
        EXPECT_NEAR(score.toDouble(), report.toDouble(), 1e-6) << where.toStdString();
}

// Finds a metadata row by its trimmed column header, so that the tests do not depend on row
// numbers. Returns -1 when no row matches; rows count from 1.
int32_t row(const char* tab)
{
    for (int32_t r = 1; r <= gudtSpreadData.UBound(); ++r)
        if (gudtSpreadData(r).TabHdr.trimmed() == QLatin1String(tab)) return r;
    return -1;
}

} // namespace

// Adds a second way to the expected values, through the report's own collection. The helper leaves
// project states and report values changed, so a test must compare the current alternative with
// its earlier picture before calling it.
class ScoreDataTest : public ScoreFixture {
protected:
    // The report's values for entry k opened: exactly its stored projects
    // active (under "ZRV" a stored partition passed over: the computation
    // sets the partitions), every branch recomputed, the values collected.
    void reportFor(int k, int32_t type, int32_t id)
    {
        // Everything is switched off first, so that no project left active by the current
        // alternative or by an earlier call counts.
        for (int32_t p = 0; p <= gudtProjects.UBound(); ++p) gudtProjects(p).State = kStateInactive;
        const auto& codes = data.gudtAlternatives(k).ProjectCodes;
        // Codes count from 1, projects from 0. A code that matches no project simply activates
        // nothing.
        for (int32_t j = 1; j <= codes.UBound(); ++j)
            for (int32_t p = 0; p <= gudtProjects.UBound(); ++p)
                if (gudtProjects(p).Code == codes(j) && !(gstrRefID == QLatin1String("ZRV") && isPartitionProject(codes(j))))
                    gudtProjects(p).State = kStateActive;
        // The new states reach the values only through this recomputation, so it must come before
        // the collecting.
        recompute();
        report::CollectReportValues(report::ResolveScope(type, id));
    }

    forms::FlexGrid grid;
};

// Checks one full run from several sides: the current alternative is restored, input is blocked
// during the run only, unselected entries stay at 0, and selected ones equal the report row by
// row.
TEST_F(ScoreDataTest, EachStoredAlternativeGetsTheReportValuesOfItsOwnProjects)
{
    storeThree({1, 3});
    // Taken after the alternatives are stored and before the run, as the state to which the run
    // must return.
    const CurrentPicture before = picture();
    const QString tracePath = openTrace();
    ASSERT_TRUE(GetScoreData(data, grid, report::ALL, 0, true));
    const QString log = closeTrace(tracePath);
    EXPECT_EQ(picture(), before) << "the current alternative came back";
    EXPECT_EQ(hooks->unblockedCalls, 0) << "user input was held back during the run";
    EXPECT_FALSE(forms::InputBlocker::active());
    // Three leading columns for aspect, unit and base value, plus one for each of the two selected
    // alternatives.
    EXPECT_EQ(grid.Cols(), 5);
    const int32_t m = HighestMetaRow();
    for (int32_t r = 0; r <= m; ++r) {
        // The type is checked as well, since an empty text would also convert to 0.
        EXPECT_EQ(data.mvarScore(2, r).toDouble(), 0.0) << "entry 2 is not selected";
        EXPECT_TRUE(data.mvarScore(2, r).isNumber());
    }
    EXPECT_TRUE(data.mvarScore(1, 0).isNumber() && data.mvarScore(1, 0).toDouble() == 0.0) << "row 0 keeps 0";
    for (int k : {1, 3}) {
        std::vector<vb::Variant> scores;
        // The values are collected from row 1 on, so row r is found at index r - 1 in the
        // comparison below.
        for (int32_t r = 1; r <= m; ++r) scores.push_back(data.mvarScore(k, r));
        reportFor(k, report::ALL, -1);
        for (int32_t r = 1; r <= m; ++r)
            expectSame(scores[static_cast<std::size_t>(r - 1)], gvarReportData(r),
                       QStringLiteral("entry %1 row %2 (%3)").arg(k).arg(r).arg(gudtSpreadData(r).Descript));
    }
    // The trace shows the report type and the area id as passed in, here 1 for the whole area and
    // 0.
    EXPECT_TRUE(log.contains(QStringLiteral("GetScoreData( 1 ,  0 )")));
    EXPECT_TRUE(log.contains(QStringLiteral("   Current Alternative = IJssel en Maas")));
    EXPECT_TRUE(log.contains(QStringLiteral("      Current project code = MA_UV_01")));
    EXPECT_FALSE(log.contains(QStringLiteral("GEEN_PROJECT"))) << "an unknown stored code is passed over";
    EXPECT_TRUE(log.contains(QStringLiteral("End of GetScoreData")));
}

TEST_F(ScoreDataTest, DeparturesFromTheReport)
{
    // A dike row shows its total whatever its aggregation code.
    const int32_t unsafe = row("UNSAFE_LENGTH");
    ASSERT_GT(unsafe, 0);
    // Changed before the run, so that the score table and the report both see the same code and
    // only their rules differ.
    gudtSpreadData(unsafe).Calc_Report = QStringLiteral("IGNORE");
    storeThree({1, 2});
    ASSERT_TRUE(GetScoreData(data, grid, report::ALL, 0, false));
    // A Single shows that a real total was computed; a row left out would hold a text instead.
    EXPECT_EQ(data.mvarScore(1, unsafe).type(), vb::VarType::Single);
    reportFor(1, report::ALL, -1);
    EXPECT_EQ(gvarReportData(unsafe).toString(), QString()) << "the report obeys IGNORE";

    // An alternative without projects: under "ZRV" the split switches a
    // partition on, whose values alone count, as in the report of the
    // empty alternative; under "HNT" every sum is 0 and every mean empty.
    const std::vector<vb::Variant> empty = [&] {
        // Index r is row r here, because row 0 is copied too, unlike in the test above.
        std::vector<vb::Variant> out;
        for (int32_t r = 0; r <= HighestMetaRow(); ++r) out.push_back(data.mvarScore(2, r));
        return out;
    }();
    // Entry 2 has no stored projects, so the helper activates none. Any project found active
    // afterwards was switched on by the recomputation itself.
    reportFor(2, report::ALL, -1);
    int32_t partition = -1;
    for (const char* code : {"SCHOT_PK_NL", "SCHOT_PK_IJ", "SCHOT_WL_IJ"})
        if (gudtProjects(GetProjectIndex(QString::fromLatin1(code))).State == kStateActive) partition = GetProjectIndex(QString::fromLatin1(code));
    ASSERT_GE(partition, 0) << "the demo's split switches a partition on for the empty alternative";
    const int32_t costs = row("Totale|kosten");
    ASSERT_GT(costs, 0);
    // With the partition as the only active project, the total must equal that project's own value
    // for the row.
    EXPECT_NEAR(empty[size_t(costs)].toDouble(), gudtProjects(partition).MetaValues(costs).toDouble(), 1e-9);
    // The unsafe-length row is left out, because the IGNORE set above blanks it in the report but
    // not in the score table.
    for (int32_t r = 1; r <= HighestMetaRow(); ++r)
        if (r != unsafe) expectSame(empty[size_t(r)], gvarReportData(r), QStringLiteral("empty alternative, row %1").arg(r));

    // The same empty alternative under the other reference, where no partition supplies values and
    // the bare aggregation rules show.
    load(QStringLiteral("HNT"));
    ASSERT_TRUE(GetScoreData(data, grid, report::ALL, 0, false));
    for (int32_t r = 1; r <= HighestMetaRow(); ++r) {
        const QString calc = gudtSpreadData(r).Calc_Report.toUpper();
        const QString tab = gudtSpreadData(r).TabHdr.trimmed();
        // The dike rows are skipped since their values do not follow the aggregation code that the
        // checks below go by.
        if (tab == QLatin1String("UNSAFE_LENGTH") || tab == QLatin1String("UNSTABLE_LENGTH")
            || tab == QLatin1String("DIKECOSTS") || tab == QLatin1String("DIKECOSTS2"))
            continue;
        // A sum over no projects is the number 0, while a mean over none has no value and is shown
        // as empty text.
        if (calc == QLatin1String("SUM")) {
            EXPECT_EQ(data.mvarScore(2, r).toDouble(), 0.0) << r;
        }
        if (calc == QLatin1String("MEAN") || calc == QLatin1String("MEANPM") || calc == QLatin1String("IGNORE")) {
            EXPECT_EQ(data.mvarScore(2, r).toString(), QString()) << r;
        }
    }
    // Goes back to the first reference and stores the alternatives again, so that the last check
    // does not run on the state loaded above.
    load(QStringLiteral("ZRV"));
    storeThree({1, 2});

    // A trajectory scope: the dike rows hold the empty text.
    ASSERT_TRUE(GetScoreData(data, grid, report::TRAJECT, 2, false));
    for (const char* tab : {"UNSAFE_LENGTH", "UNSTABLE_LENGTH", "DIKECOSTS"})
        EXPECT_EQ(data.mvarScore(1, row(tab)).toString(), QString()) << tab;
}

TEST_F(ScoreDataTest, ProjectListsOfTheChosenAlternatives)
{
    const QString tracePath = openTrace();
    // The trace is opened before this call, because the project lists are read, and logged, while
    // the alternatives are stored and chosen.
    storeThree({1, 2});
    const QString log = closeTrace(tracePath);
    // The lists count from 1, so an upper bound of 4 means four codes, and 0 means an empty list.
    EXPECT_EQ(data.gudtAlternatives(1).ProjectCodes.UBound(), 4);
    EXPECT_EQ(data.gudtAlternatives(1).ProjectCodes(1), QStringLiteral("WL_NG_01"));
    EXPECT_EQ(data.gudtAlternatives(2).ProjectCodes.UBound(), 0);
    EXPECT_EQ(data.gudtAlternatives(3).ProjectCodes.UBound(), 0) << "not chosen: no codes read";
    // The highest id among the chosen entries 1 and 2. Entry 3 lies above it, so its list stays
    // empty.
    EXPECT_TRUE(log.contains(QStringLiteral("      Maximum ID of alternatives selected =  2 ")));
    // A chosen alternative without projects is noted in the trace and is not an error.
    EXPECT_TRUE(log.contains(QStringLiteral("       Alt.ID & Name=  2 , Leeg: Geen projecten gevonden.")));
    EXPECT_TRUE(log.contains(QStringLiteral("subGetAltData: Einde lezen projecten in alternatieven")));
}

TEST_F(ScoreDataTest, RefusedScopesComputeNothing)
{
    storeThree({1});
    const CurrentPicture before = picture();
    struct Case {
        // The id 1001 is the first one above the limit named in the message, and 7 is a report
        // type that GetScoreData does not accept.
        int32_t type, id;
        const char* message;
    } const cases[] = {{report::BRANCH, 1001, "Waarschuwing: GetScoreData aangeroepen met RiverID>1000 !"},
                       {7, 0, "Fout: ongeldig type rapport (7) in GetScoreData!"}};
    const int32_t cols = grid.Cols();
    for (const Case& c : cases) {
        // Emptied for each case, so that the count of one belongs to this call alone.
        prompts.clear();
        EXPECT_FALSE(GetScoreData(data, grid, c.type, c.id, false));
        ASSERT_EQ(prompts.count(), 1u);
        EXPECT_EQ(prompts.last().text, QString::fromUtf8(c.message));
        // The unchanged column count shows that the refusal comes before the grid is widened for
        // the selected alternatives.
        EXPECT_EQ(grid.Cols(), cols) << "no columns added";
        EXPECT_EQ(picture(), before);
    }
}

// Covers the two ways a run can break off: a false return after the user aborts in the error box,
// and an exception passed on to the caller. Both must leave the current alternative as it was.
TEST_F(ScoreDataTest, CurrentAlternativeComesBackAfterAbortAndAfterAnException)
{
    storeThree({1, 3});
    const CurrentPicture before = picture();
    // Abort in the error box while the first stored alternative is in force.
    hooks->failWith = 1;
    // Default answers are switched off so that the box gets the queued Abort.
    prompts.acceptDefaults(false);
    prompts.answer(forms::vbAbort);
    EXPECT_FALSE(GetScoreData(data, grid, report::ALL, 0, false));
    // The first recorded box must be the error box, which names the routine that failed.
    EXPECT_TRUE(prompts.records().front().text.contains(QStringLiteral("GetScoreData")));
    hooks->failWith = 0;
    EXPECT_EQ(picture(), before);
    // Abort gives up this computation only; the program itself must not have been ended.
    EXPECT_FALSE(ends.ended());

    // An exception that leaves the run altogether.
    hooks->failWith = 2;
    // The exception has to reach the caller, so the restoring must happen while the stack unwinds
    // and not in code after the computation.
    EXPECT_THROW(GetScoreData(data, grid, report::ALL, 0, false), report::ReportAbandoned);
    hooks->failWith = 0;
    // The picture from the start of the test still serves, because the first, aborted run had to
    // restore the same state.
    EXPECT_EQ(picture(), before);
}

// Checks the layout of the filled grid with details on: the order of headings and rows, the style
// of the headings, and which column each alternative gets.
TEST_F(ScoreDataTest, TableRowsFollowTheChapters)
{
    storeThree({1, 3});
    ASSERT_TRUE(GetScoreData(data, grid, report::BRANCH, 2, true));
    ASSERT_EQ(grid.FixedRows(), 1);
    QStringList labels;
    // Row 0 is the fixed header, so the labels start at row 1.
    for (int32_t r = 1; r < grid.Rows(); ++r) labels << grid.TextMatrix(r, 0);
    // Each chapter heading is followed by its rows. A row with details is followed by a heading of
    // its own and then by the detail rows, indented by five blanks.
    const QStringList expected = {
        "Hydraulische effecten", "Maximale waterstandsdaling", "Lengte van de maatregel", "Retentievolume",
        "Retentievolume (helft bij gelijktijdige inzet)", "Kosten", "Investeringskosten",
        "Beheer en onderhoud (contante waarde)", "Totale kosten", "Kosten voor rekening van de ZRV",
        "Totale kosten per meter waterstandsdaling", "Natuur en wonen", "Oppervlak nieuwe natuur",
        "details Oppervlak nieuwe natuur", "     Waarvan ooibos", "Aantal te slopen woningen", "Dijken",
        "Lengte onveilige dijk", "Lengte instabiele dijk", "Kosten dijkverhoging",
        "Effect retentie op de maatgevende afvoer"};
    EXPECT_EQ(labels, expected);
    // Adds 1 to turn the list index into a grid row, as the list leaves out the header. A missing
    // label gives -1 + 1 = 0, which is the header row.
    auto at = [&](const char* label) { return static_cast<int32_t>(labels.indexOf(QString::fromUtf8(label))) + 1; };
    // Headings: text in the first cell only, bold in the highlight colour;
    // detail headings italic.
    const int32_t heading = at("Kosten");
    EXPECT_EQ(grid.TextMatrix(heading, 1), QString());
    // The cell properties describe the current cell, so row and column must be set before they are
    // read.
    grid.setRow(heading), grid.setCol(0);
    EXPECT_TRUE(grid.CellFontBold());
    EXPECT_NE(grid.CellForeColor(), 0);
    // Only the row changes; the column is still 0 from above.
    grid.setRow(at("details Oppervlak nieuwe natuur"));
    EXPECT_TRUE(grid.CellFontItalic());
    EXPECT_FALSE(grid.CellFontBold());
    // Units ("-" when the metadata have none), base values, and a value per
    // selected alternative in list order.
    const int32_t costs = at("Investeringskosten");
    EXPECT_EQ(grid.TextMatrix(costs, 1), QStringLiteral("M€"));
    EXPECT_EQ(grid.TextMatrix(costs, 2), QStringLiteral("0"));
    const int32_t meta = row("Investering");
    // The expected text comes from the computed value through the table's own formatting, so the
    // check does not rest on a fixed amount.
    EXPECT_EQ(grid.TextMatrix(costs, 3), FormatNumber7(data.mvarScore(1, meta).toDouble(), QStringLiteral("0.0")));
    // Selected alternatives take the columns from 3 on without gaps: entry 1 is in column 3 and
    // entry 3 in column 4, as entry 2 is not selected.
    EXPECT_EQ(grid.TextMatrix(costs, 4), FormatNumber7(data.mvarScore(3, meta).toDouble(), QStringLiteral("0.0")));
    EXPECT_EQ(grid.Cols(), 5);

    // Without details no detail rows.
    ASSERT_TRUE(GetScoreData(data, grid, report::ALL, 0, false));
    // Detail rows are recognised by their indent of five blanks.
    for (int32_t r = 1; r < grid.Rows(); ++r) EXPECT_FALSE(grid.TextMatrix(r, 0).startsWith(QStringLiteral("     ")));
}

TEST_F(ScoreDataTest, AFaultInTheMetadataGivesUpTheTableNotTheProgram)
{
    storeThree({1});
    const CurrentPicture before = picture();
    // The chapter of a second-level row has no row of its own.
    const int32_t r = row("Investering");
    gudtSpreadData(r).Cat = QStringLiteral("7.1");
    // The list of chapters is cut down to this one entry, so filling the table meets the missing
    // chapter at once.
    gstrHeader.ReDim(1, 1);
    gstrHeader(1) = QStringLiteral("7.1");
    // The replacement table has a row for 7.1 but none for 7, so a search for the chapter above it
    // finds no record.
    useDatabase(QStringLiteral(
        "CREATE TABLE \"MetaSpread\"(\"CAT\" TEXT, \"DESCRIPT\" TEXT, \"UNIT\" TEXT, \"FORMAT\" TEXT, \"BaseValue\" DOUBLE);"
        "INSERT INTO \"MetaSpread\" VALUES ('7.1', 'Zeven punt een', 'm', '0.0', 1);"));
    prompts.clear();
    // Called directly, without a computation before it, so the box counted below can come only
    // from filling the table.
    EXPECT_FALSE(FillScoreTable(data, grid, false));
    ASSERT_EQ(prompts.count(), 1u);
    // Only the start and the end of the message are compared; the text between the brackets is
    // left open.
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Fout 3021 (")));
    EXPECT_TRUE(prompts.last().text.endsWith(QStringLiteral(") in routine FillScoreTable.")));
    // The fault must end in a false return with the program still running.
    EXPECT_FALSE(ends.ended());
    EXPECT_EQ(picture(), before);
}

TEST_F(ScoreDataTest, HeaderWidthsAndTitles)
{
    storeThree({1, 3});
    // Changed only in the record in memory, which is where the header takes its names from.
    data.gudtAlternatives(3).Name = QStringLiteral("Een alternatief met een heel erg lange naam voor de kop");
    ASSERT_TRUE(GetScoreData(data, grid, report::ALL, 0, false));
    ASSERT_TRUE(InitScoreTable(data, grid));
    EXPECT_EQ(grid.TextMatrix(0, 0), QStringLiteral("Aspecten alternatief"));
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Eenheid"));
    EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("Huidige Situatie\r\n(ha absoluut\r\nbuitendijks BOR)"));
    EXPECT_EQ(grid.TextMatrix(0, 3), QStringLiteral("Waal ruimer"));
    EXPECT_EQ(grid.TextMatrix(0, 4), data.gudtAlternatives(3).Name);
    // Aspect, unit and base value, then 1200 for each alternative. The base values are at width 0
    // here and are opened by the builder when the title calls for them.
    const std::vector<int32_t> widths = {4000, 800, 0, 1200, 1200};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(grid.ColWidth(c), widths[static_cast<std::size_t>(c)]) << c;
    EXPECT_EQ(grid.ColAlignment(3), forms::flexAlignRightCenter);
    EXPECT_GT(grid.RowHeight(0), 600) << "a long name makes the header higher";
    data.gudtAlternatives(3).Name = QStringLiteral("Kort");
    // Writing the header a second time must bring the height back to its minimum of 600, so the
    // height is worked out anew and does not only grow.
    ASSERT_TRUE(InitScoreTable(data, grid));
    EXPECT_EQ(grid.RowHeight(0), 600);

    const double q = ScoreQmax();
    EXPECT_NEAR(q, 16000.0, 0.5) << "Lobith's design discharge";
    struct Case {
        // One case for each report type that has a title, and type 9, which has none and gives an
        // empty text. Only the whole area asks for the base-value column.
        int32_t type, id;
        const char* title;
        bool current;
    } const cases[] = {{1, 0, "Score voor gehele gebied, Qmax = 16000", true},
                       {2, 2, "Score voor tak 'Waal', Qmax = 16000", false},
                       {3, 2, "Score voor 'Bovenrivieren', Qmax = 16000", false},
                       {4, 3, "Score voor traject 'IJssel', Qmax = 16000", false},
                       {9, 0, "", false}};
    for (const Case& c : cases) {
        // The discharge is passed in as computed, allowed above to be off by up to 0.5, and the
        // title must still show it as the whole number 16000.
        const ScoreTitle t = MakeScoreTitle(c.type, c.id, q);
        EXPECT_EQ(t.text, QString::fromUtf8(c.title));
        EXPECT_EQ(t.showCurrent, c.current) << c.type;
    }
}
