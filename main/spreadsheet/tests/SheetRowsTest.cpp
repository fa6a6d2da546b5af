// Filling and colouring the measures spreadsheet, and the cell details, on
// the small fixture.
#include "SheetFixture.h"

#include "forms/ProgramEnd.h"
#include "vb/Locale.h"

#include <QCheckBox>

using namespace measures;
using sheettest::kSlotActive;
using sheettest::kSlotBlocked;
using sheettest::kSlotGroup;
using sheettest::kSlotSignal;

// Fills the same sheet three times, so each fill must also clear what the one before left. The row
// count is the six heading rows plus the measures listed: 6 + 2, 6 + 3 and 6 + 0.
TEST_F(SheetFixture, RowsOfASingleBranchAndOfACombination)
{
    main->FillSpreadsheet(2);
    // A1 and E1 on branch 2; C99 (type 99) and the measures of other branches are left out.
    ASSERT_EQ(grid().Rows(), 8);
    EXPECT_EQ(rowOf("C99"), -1);
    // After a fill the current cell stands on the first measure, just below the headings.
    EXPECT_EQ(grid().Row(), 6);
    EXPECT_EQ(grid().Col(), 3);
    struct Expect {
        int32_t logical;
        const char* text;
    };
    // In the presence columns a blank leaves room for a picture and "-" means there is nothing to
    // show. The five blanks after 7.2 make room for the details marker; 12 in column 15 has no
    // details and gets none.
    const Expect a1[] = {{colState, "1"},      {colID, "0"},      {colCode, "A1"},           {colPhotos, " "},
                         {colAerial, " "},     {colVisualisation, "-"}, {colLandscape, "-"}, {colName, "Nevengeul Oost"},
                         {colRiver, "Waal"},   {colTraject, "00001"}, {colKm, "12.5-14.0 (L)"}, {colType, "Nevengeul"},
                         {12, "7.2     "},     {13, "+"},         {14, "veel"},              {15, "12"}};
    for (const auto& e : a1) EXPECT_EQ(cell(6, e.logical), QString::fromUtf8(e.text)) << "logical column " << e.logical;
    EXPECT_TRUE(hasPicture(6, colPhotos));
    EXPECT_TRUE(hasPicture(6, colAerial));
    EXPECT_FALSE(hasPicture(6, colVisualisation));
    // Alignment codes: a mask is right, "<>" centred, "<" left; signal colours.
    EXPECT_EQ(alignment(6, 13), forms::flexAlignCenterCenter);
    EXPECT_EQ(alignment(6, 14), forms::flexAlignLeftCenter);
    EXPECT_EQ(alignment(6, 15), forms::flexAlignRightCenter);
    EXPECT_EQ(alignment(6, colKm), forms::flexAlignRightCenter);
    EXPECT_EQ(foreColour(6, 12), kSlotSignal) << "7.2 > 5";
    EXPECT_EQ(foreColour(6, 13), 0) << "no condition";
    EXPECT_EQ(foreColour(6, 14), kSlotSignal) << "a text always signals";
    EXPECT_EQ(foreColour(6, 15), 0) << "an unknown operator never signals";
    // E1 has no values: empty cells.
    EXPECT_EQ(cell(7, colCode), "E1");
    EXPECT_EQ(cell(7, 13), "");
    EXPECT_EQ(cell(7, colKm), "40.0-41.5 (B)");

    // The third row is B1 from branch 3, in the middle: the members' measures form one list and
    // are not appended branch by branch.
    main->FillSpreadsheet(1001);
    ASSERT_EQ(grid().Rows(), 9) << "A1, B1 (member branch 3) and E1";
    EXPECT_EQ(cell(7, colCode), "B1");
    EXPECT_EQ(cell(7, colRiver), "IJssel") << "a member's own branch name";
    EXPECT_EQ(cell(7, colKm), "12.5 (R)") << "equal ends show one kilometre";
    EXPECT_EQ(cell(7, 12), "3.0     ");
    EXPECT_EQ(foreColour(7, 12), 0) << "3.0 is not above 5";
    EXPECT_EQ(cell(7, 14), "") << "a Null value leaves the cell empty";
    EXPECT_EQ(cell(7, colVisualisation), " ");
    EXPECT_TRUE(hasPicture(7, colLandscape));

    main->FillSpreadsheet(5);
    EXPECT_EQ(grid().Rows(), 6) << "a branch without measures keeps the headers only";
    // There is no row 6 to stand on, so the current row falls back to the top heading.
    EXPECT_EQ(grid().Row(), 0);
    // The heading "Totale|kosten" is split at the bar over rows 1 and 2; the unit goes in brackets
    // in row 5 and the column number in row 0.
    EXPECT_EQ(grid().TextMatrix(1, gintDisplayColumn(12)), "Totale");
    EXPECT_EQ(grid().TextMatrix(2, gintDisplayColumn(12)), "kosten");
    EXPECT_EQ(grid().TextMatrix(5, gintDisplayColumn(12)), QString::fromUtf8("[M\u20AC]"));
    EXPECT_EQ(grid().TextMatrix(0, gintDisplayColumn(12)), "1");
}

TEST_F(SheetFixture, KilometresFollowTheUsersDecimalSign)
{
    struct Case {
        float begin, end;
        const char *side, *point, *comma;
    };
    const Case cases[] = {
        {12.5f, 14.0f, "L", "12.5-14.0 (L)", "12,5-14,0 (L)"},
        {12.5f, 12.5f, "R", "12.5 (R)", "12,5 (R)"},
        {12.54f, 12.46f, "B", "12.5 (B)", "12,5 (B)"}, // alike once formatted
    };
    // Whether one kilometre or a range is shown depends on the formatted texts: 12.54 and 12.46
    // both become 12.5, so they count as equal although the numbers differ.
    for (const auto& c : cases) {
        EXPECT_EQ(KmText(c.begin, c.end, c.side), c.point);
        // The Dutch locale lasts to the end of this pass of the loop, so the next case starts with
        // the decimal point again.
        vb::LocaleScope nl(QLocale(QLocale::Dutch, QLocale::Netherlands));
        EXPECT_EQ(KmText(c.begin, c.end, c.side), c.comma);
    }
}

TEST_F(SheetFixture, RowColoursByStateAndGroup)
{
    main->FillSpreadsheet(1001);
    const int32_t a1 = rowOf("A1"), b1 = rowOf("B1"), e1 = rowOf("E1");
    const int32_t last = grid().Cols() - 1;
    // B1 is active and in a group with its own colour; E1 is shut out.
    for (int32_t c : {1, 6, 7, last}) {
        // The group's own colour goes before the active colour, which B1's state alone would give.
        EXPECT_EQ(backColour(b1, c), kSlotGroup) << c;
        EXPECT_EQ(backColour(e1, c), kSlotBlocked) << c;
    }
    // A1 inactive: the fixed columns after the first in the fixed colour, the rest in slot 14 (0: default).
    EXPECT_EQ(backColour(a1, 1), grid().BackColorFixed());
    EXPECT_EQ(backColour(a1, 6), grid().BackColorFixed());
    EXPECT_EQ(backColour(a1, 7), 0);

    gudtProjects(0).State = kStateActive;
    // The argument is the measure's index in gudtProjects, not a grid row; the sheet finds the row
    // itself and renews both the state text and the colours.
    main->UpdateVisualStateSpreadSheet(0);
    EXPECT_EQ(cell(a1, colState), "2");
    EXPECT_EQ(backColour(a1, 1), kSlotActive);
    EXPECT_EQ(backColour(a1, last), kSlotActive);

    // A measure that is not listed changes nothing.
    gudtProjects(3).State = kStateActive;
    main->UpdateVisualStateSpreadSheet(3);
    EXPECT_EQ(rowOf("D1"), -1);

    // Only selected: inactive and shut-out rows go, active rows stay.
    gudtProjects(0).State = kStateInactive;
    // A1 goes back to inactive, since an active row would stay visible under the filter.
    main->UpdateVisualStateSpreadSheet(0);
    main->chkOnlySelected->setChecked(true);
    // ColourRow takes a grid row and also settles its height: 0 hides the row and 240 shows it.
    // The rows keep their numbers, so a1, b1 and e1 stay valid.
    for (int32_t r : {a1, b1, e1}) main->ColourRow(r);
    EXPECT_EQ(grid().RowHeight(a1), 0);
    EXPECT_EQ(grid().RowHeight(e1), 0);
    EXPECT_EQ(grid().RowHeight(b1), 240);
    main->chkOnlySelected->setChecked(false);
    main->ColourRow(a1);
    EXPECT_EQ(grid().RowHeight(a1), 240);

    // A presence column of 270 twips shows no picture; widening it and
    // colouring the row again brings the picture back. The current cell stays.
    glngColumnWidth(colPhotos) = 270;
    // 270 is the widest column that still drops the picture, and 271 below is the first that shows
    // it. The blank text stays in both cases.
    main->RedrawRow(a1, true);
    EXPECT_FALSE(hasPicture(a1, colPhotos));
    EXPECT_EQ(cell(a1, colPhotos), " ");
    glngColumnWidth(colPhotos) = 271;
    // The current cell is parked on another row to prove that ColourRow puts it back. Row() and
    // Col() are read before hasPicture, which moves it.
    grid().setRow(b1);
    grid().setCol(9);
    main->ColourRow(a1);
    EXPECT_EQ(grid().Row(), b1);
    EXPECT_EQ(grid().Col(), 9);
    EXPECT_TRUE(hasPicture(a1, colPhotos));

    // With false the row is hidden and its pictures are taken out, even though the column is wide
    // enough now.
    main->RedrawRow(a1, false);
    EXPECT_EQ(grid().RowHeight(a1), 0);
    EXPECT_FALSE(hasPicture(a1, colPhotos));
}

TEST_F(SheetFixture, CellDetailsAreRecordsAndMissingParentsAreTraced)
{
    main->FillSpreadsheet(2);
    Sheet& sheet = main->sheet();
    // Each value is formatted with the mask of its own detail row, so 1.5 under "0.00" reads 1.50.
    const std::vector<DetailRecord> expected = {
        {"Beheer", QString::fromUtf8("M\u20AC"), "1.50"},
        {"Aankoop|grond", QString::fromUtf8("M\u20AC"), "2.25"},
    };
    // The arguments are the measure's index and the metadata column number: 0 is A1 and 1 is the
    // cost column, which is logical column 12 in the grid.
    EXPECT_EQ(sheet.CellDetails(0, 1), expected) << "in metadata order; a \"|\" stays inside its field";
    EXPECT_TRUE(sheet.CellDetails(0, 99).empty()) << "no column 99: its detail row is left out";
    EXPECT_EQ(sheet.CellDetails(4, 1).size(), 2u) << "Null values give records with an empty value";
    EXPECT_EQ(sheet.CellDetails(4, 1)[0].value, "");
    EXPECT_TRUE(hasPicture(6, 12)) << "the parent cell carries the marker";
    EXPECT_EQ(cell(6, 12), "7.2     ") << "five blanks once, however many records";
    EXPECT_FALSE(hasPicture(6, 13));

    // The details window: a heading row and two records, three columns.
    auto* w = new frmDetails(main.get());
    w->Load();
    subInitToolTip(*w, *w->grdDetails);
    // Unlike CellDetails, this takes a grid row: row 6 is A1 after the fill of branch 2.
    sheet.ShowCellDetails(*w, 6, 1);
    forms::FlexGrid& d = *w->grdDetails;
    EXPECT_EQ(d.TextMatrix(0, 0), "Details Totale kosten");
    EXPECT_EQ(d.TextMatrix(1, 0), "Beheer");
    EXPECT_EQ(d.TextMatrix(2, 0), "Aankoop|grond");
    EXPECT_EQ(d.TextMatrix(2, 2), "2.25");
    EXPECT_EQ(d.Cols(), 3);
    EXPECT_EQ(forms::ScaleHeight(w), 3 * d.RowHeight(0));
    // Widths are in twips and the window rounds to whole pixels; at 96 dots per inch a pixel is 15
    // twips, hence the margin.
    EXPECT_NEAR(forms::Width(w), d.ColWidth(0) + d.ColWidth(1) + d.ColWidth(2) + 100, 15) << "whole pixels";
    delete w;

    // A narrow parent column keeps the blanks but shows no marker.
    glngColumnWidth(12) = 270;
    // The new width takes effect on the next fill. This is the second fill of the test, so the
    // trace below must hold the message twice.
    main->FillSpreadsheet(2);
    EXPECT_FALSE(hasPicture(6, 12));
    EXPECT_EQ(cell(6, 12), "7.2     ");

    const QString trace = log();
    EXPECT_EQ(trace.count("FillSpreadsheet(): metadata row  6 has no parent column  99 , its details are left out"), 2)
        << "one line per fill\n"
        << trace.toStdString();
}

TEST_F(SheetFixture, AFailedFillAsksAndAbortAsksAboutUnsavedChanges)
{
    // Must live for the whole test: the last step expects the end of the program as an exception,
    // not as a real exit.
    forms::ProgramEndRecorder ends;
    main->FillSpreadsheet(2);
    // A combination that is not in the list fails in the first step.
    prompts.answer(forms::vbIgnore);
    main->FillSpreadsheet(1002);
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_EQ(prompts.last().text, "Fout 5 (Invalid procedure call or argument) in routine FillSpreadsheet().");
    EXPECT_EQ(prompts.last().buttons, forms::vbAbortRetryIgnore | forms::vbCritical | forms::vbDefaultButton1);
    EXPECT_EQ(grid().Rows(), 6) << "ignored: the fill went on without members";

    // Abort with unsaved changes asks first; No keeps the program and the sheet.
    main->FillSpreadsheet(2);
    gblnAltChanged = true;
    // The answers are used in order: Abort for the error, then No for the question about unsaved
    // changes.
    prompts.answer(forms::vbAbort).answer(forms::vbNo);
    main->FillSpreadsheet(1002);
    EXPECT_EQ(prompts.last().text, "Het inrichtingsalternatief is veranderd. Wilt u echt stoppen?");
    EXPECT_EQ(grid().Rows(), 8) << "the sheet as it was";
    EXPECT_EQ(cell(6, colCode), "A1");

    // Abort without unsaved changes ends the program.
    gblnAltChanged = false;
    prompts.answer(forms::vbAbort);
    EXPECT_THROW(main->FillSpreadsheet(1002), forms::ProgramEnded);
}

TEST_F(SheetFixture, GainingTheFocusMovesOffTheUpperHeadings)
{
    struct Case {
        int16_t river;
        int32_t current, expected;
    };
    // From rows 0 and 1 the focus moves to the first measure, or to row 0 when the branch has
    // none. A lower heading such as row 3 and a measure row such as 7 stay where they are.
    const Case cases[] = {{5, 1, 0}, {2, 1, 6}, {2, 0, 6}, {2, 3, 3}, {2, 7, 7}};
    for (const auto& c : cases) {
        main->FillSpreadsheet(c.river);
        grid().setRow(c.current);
        grid().GotFocus.raise();
        EXPECT_EQ(grid().Row(), c.expected) << c.river << " " << c.current;
    }
}

TEST_F(SheetFixture, HandlersWaitForTheMetadata)
{
    main->FillSpreadsheet(2);
    // The column map is emptied after the fill, so rows are on screen but any column lookup would
    // fail. The helpers cell and rowOf can't be used from here on.
    gintDisplayColumn = vb::Array<int32_t>();
    int16_t space = 32;
    // Row 6 is A1, a row on which a key or click would normally have something to act on.
    grid().setRow(6);
    EXPECT_NO_THROW({
        grid().KeyPress.raise(space);
        grid().MouseDown.raise(1, 0, 100.0f, 100.0f);
        grid().MouseMove.raise(0, 0, 100.0f, 100.0f);
        grid().MouseUp.raise(1, 0, 100.0f, 100.0f);
        grid().DblClick.raise();
    });
    // An unchanged state shows that the handlers did nothing, and no prompt shows that none of
    // them ran into an error and reported it instead of throwing.
    EXPECT_EQ(gudtProjects(0).State, kStateInactive);
    EXPECT_EQ(prompts.count(), 0);
}
