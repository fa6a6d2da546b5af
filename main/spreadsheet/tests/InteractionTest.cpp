// What the user does with the spreadsheet, on the demo data in the main
// window, headless: clicks, keys and double clicks and what each one
// dispatches to, switching measures with the recomputation and the status
// bar following, the popup, the status-bar text under the pointer, the
// capture of column widths, the "only selected" filter and the reset.
#include "SheetFixture.h"

#include "main/data/DataCommon.h"
#include "main/data/ScenarioData.h"
#include "main/testsupport/StagedStart.h"
#include "main/testsupport/WindowChecks.h"

#include "forms/FlexGrid.h"
#include "forms/Placement.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <vector>

using namespace measures;

class SheetOnDemo : public StagedStart {
protected:
    void SetUp() override
    {
        StagedStart::SetUp();
        CreateAllObjects();
        prompts.acceptDefaults();
        ASSERT_TRUE(InitApplication(QString()));
        prompts.clear();
        main = MainWindow();
        measures::setSheetLink(link);
        main->Show();
        main->resize(1400, 900);
        main->selectRiverEntry(main->cboRiver->findData(2));
        main->FillSpreadsheet(2);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        closeDetails();
        measures::setSheetLink(nullptr);
        gblnMediaBusy = false;
        main.reset();
        StagedStart::TearDown();
    }
    forms::FlexGrid& grid() { return *main->vsFlexArray; }
    QString cell(int32_t row, int32_t logical) { return grid().TextMatrix(row, gintDisplayColumn(logical)); }
    int32_t rowOf(const QString& code)
    {
        for (int32_t r = 6; r < grid().Rows(); ++r)
            if (cell(r, colCode) == code) return r;
        return -1;
    }
    int32_t state(const QString& code) { return gudtProjects(GetProjectIndex(code)).State; }
    // The middle of a cell in the viewport, scrolling its column into view.
    QPoint at(int32_t row, int32_t display)
    {
        if (display >= grid().FixedCols() && grid().cellX(display) < 0) grid().setLeftCol(display);
        return {grid().cellX(display) + grid().ColWidth(display) / 30, grid().cellY(row) + 8};
    }
    void press(int32_t row, int32_t logical, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint p = at(row, gintDisplayColumn(logical));
        QTest::mousePress(grid().viewport(), button, {}, p);
        QTest::mouseRelease(grid().viewport(), button, {}, p);
        hidePopup();
    }
    void hidePopup()
    {
        if (auto* menu = main->findChild<QMenu*>(QStringLiteral("mnuPopupMenu"))) menu->hide();
    }
    void closeDetails()
    {
        for (auto* w : main->findChildren<frmDetails*>()) delete w;
    }

    std::shared_ptr<frmMain> main;
    std::shared_ptr<sheettest::RecordingLink> link = std::make_shared<sheettest::RecordingLink>();
};

TEST_F(SheetOnDemo, ClicksDispatchToSwitchMediaDetailsOrPopup)
{
    ASSERT_GE(rowOf("WL_NG_01"), 6);
    ASSERT_EQ(rowOf("ST_99"), -1) << "type 99 is never listed";
    struct Case {
        const char* what;
        const char* code; // nullptr: heading row 3
        int32_t logical;
        Qt::MouseButton button;
        bool switches;
        QStringList media;
        bool details, popup;
    };
    const Case cases[] = {
        {"left on a heading row", nullptr, colName, Qt::LeftButton, false, {}, false, true},
        {"left on a description", "WL_UV_01", colName, Qt::LeftButton, true, {}, false, false},
        {"left on a plain value", "WL_UV_01", 15, Qt::LeftButton, true, {}, false, false},
        {"left on photos", "WL_NG_01", colPhotos, Qt::LeftButton, false, {"load photos WL_NG_01", "show photos"}, false, false},
        {"left on the aerial photo", "WL_NG_01", colAerial, Qt::LeftButton, false, {"aerial WL_NG_01"}, false, false},
        {"left on the visualisation", "WL_NG_01", colVisualisation, Qt::LeftButton, false, {"visualisation WL_NG_01"}, false, false},
        {"left on the landscapes", "WL_NG_01", colLandscape, Qt::LeftButton, false, {"landscape WL_NG_01"}, false, false},
        {"left on photos of a measure without", "WL_UV_02", colPhotos, Qt::LeftButton, false, {}, false, false},
        {"left on a detail cell", "WL_UV_01", 12, Qt::LeftButton, false, {}, true, false},
        {"right on a description", "WL_UV_02", colName, Qt::RightButton, false, {}, false, true},
        {"right on a detail cell", "WL_UV_01", 12, Qt::RightButton, false, {}, true, true},
        {"right on a heading row", nullptr, 12, Qt::RightButton, false, {}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        link->calls.clear();
        closeDetails();
        const int popups = main->sheet().popupCount();
        const QString code = c.code ? QString::fromLatin1(c.code) : QStringLiteral("WL_UV_01");
        const int32_t before = state(code);
        press(c.code ? rowOf(code) : 3, c.logical, c.button);
        EXPECT_EQ(state(code) != before, c.switches);
        EXPECT_EQ(link->calls, c.media);
        EXPECT_EQ(main->findChildren<frmDetails*>().size(), c.details ? 1u : 0u);
        EXPECT_EQ(main->sheet().popupCount() - popups, c.popup ? 1 : 0);
        EXPECT_FALSE(gblnMediaBusy);
    }
    // Below the last row nothing happens, not even the popup.
    const int popups = main->sheet().popupCount();
    const int32_t last = grid().Rows() - 1;
    const QPoint below(grid().cellX(gintDisplayColumn(colName)) + 5, grid().cellY(last) + 40);
    ASSERT_LT(below.y(), grid().viewport()->height());
    QTest::mousePress(grid().viewport(), Qt::RightButton, {}, below);
    EXPECT_EQ(main->sheet().popupCount(), popups);
}

TEST_F(SheetOnDemo, PopupItemsFollowTheRowUnderThePointer)
{
    press(rowOf("WL_NG_01"), colName, Qt::RightButton);
    EXPECT_EQ(main->mstrPopupProject, "WL_NG_01");
    for (int i = 2; i <= 5; ++i) {
        EXPECT_TRUE(main->mnuPopup(i)->isVisible()) << i;
        EXPECT_TRUE(main->mnuPopup(i)->isEnabled()) << i;
    }
    EXPECT_EQ(main->mnuPopup(2)->text(), "Foto(s) van 'WL_NG_01'");
    EXPECT_EQ(main->mnuPopup(5)->text(), "Landschapsbeelden van WL_NG_01");

    // Every measure has its aerial photo; this one nothing else.
    press(rowOf("WL_UV_02"), colName, Qt::RightButton);
    for (int i = 2; i <= 5; ++i) EXPECT_EQ(main->mnuPopup(i)->isEnabled(), i == 3) << i;

    press(2, colName, Qt::RightButton);
    EXPECT_EQ(main->mstrPopupProject, "-1");
    for (int i = 2; i <= 5; ++i) EXPECT_FALSE(main->mnuPopup(i)->isVisible()) << i;
    EXPECT_EQ(main->mnuPopup(2)->text(), "Project &Info");

    // Media items act on the project of the last press on a data row.
    press(rowOf("WL_DV_01"), colName, Qt::RightButton);
    link->calls.clear();
    link->photos = 0;
    main->mnuPopup(2)->trigger();
    EXPECT_EQ(prompts.count(), 1);
    EXPECT_EQ(prompts.last().text, "Geen foto's voor project aanwezig");
    main->mnuPopup(3)->trigger();
    main->mnuPopup(5)->trigger();
    EXPECT_EQ(link->calls, (QStringList{"load photos WL_DV_01", "aerial WL_DV_01", "landscape WL_DV_01"}));
}

TEST_F(SheetOnDemo, SpaceBarAndDoubleClick)
{
    const int32_t row = rowOf("WL_NG_01");
    const int32_t before = state("WL_NG_01");
    grid().setRow(3);
    QTest::keyClick(&grid(), Qt::Key_Space);
    EXPECT_EQ(state("WL_NG_01"), before) << "a heading row switches nothing";
    grid().setRow(row);
    QTest::keyClick(&grid(), Qt::Key_Space);
    EXPECT_NE(state("WL_NG_01"), before);
    EXPECT_TRUE(grid().Redraw()) << "drawing is on again";

    // A double click on a heading row opens nothing and leaves the busy flag clear.
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, at(2, gintDisplayColumn(colAerial)));
    EXPECT_TRUE(link->calls.isEmpty());
    EXPECT_FALSE(gblnMediaBusy);
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, at(row, gintDisplayColumn(colAerial)));
    EXPECT_TRUE(link->calls.contains("aerial WL_NG_01"));
    // While a medium is being opened, further double clicks do nothing.
    link->calls.clear();
    gblnMediaBusy = true;
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, at(row, gintDisplayColumn(colAerial)));
    EXPECT_TRUE(link->calls.isEmpty());
}

// A click on a row, in the frozen code and media columns as in every other,
// makes it the current row, so that Space and the arrow keys go on from
// there. Before, a click in a frozen column switched that row's measure and
// left the current row where the keys had put it: Space then switched a
// measure scrolled out of sight, and a save stored it so.
TEST_F(SheetOnDemo, AClickInAnyColumnMakesItsRowTheCurrentOne)
{
    main->resize(800, 600);
    QCoreApplication::processEvents();
    const auto inView = [&](int32_t row) {
        return grid().cellY(row) >= 0 && grid().cellY(row) + 8 < grid().viewport()->height();
    };
    const int32_t dv = rowOf("WL_DV_01"), uv = rowOf("WL_UV_02");
    ASSERT_GE(dv, kFirstDataRow);
    ASSERT_GT(uv, dv);

    // Down to WL_UV_02 with the keyboard, Space; scroll back up with the
    // scroll bar, click the code of WL_DV_01, and Space to undo the click.
    grid().setFocus();
    grid().setRow(kFirstDataRow);
    while (grid().Row() < uv) QTest::keyClick(&grid(), Qt::Key_Down);
    QTest::keyClick(&grid(), Qt::Key_Space);
    ASSERT_EQ(state("WL_UV_02"), kStateActive);
    grid().verticalScrollBar()->setValue(grid().verticalScrollBar()->minimum());
    QCoreApplication::processEvents();
    ASSERT_TRUE(inView(dv));
    ASSERT_FALSE(inView(uv)) << "the sheet at 800x600 shows a few rows only";
    press(dv, colCode);
    ASSERT_EQ(state("WL_DV_01"), kStateActive) << "the click switches WL_DV_01 on";
    QTest::keyClick(&grid(), Qt::Key_Space);
    EXPECT_EQ(state("WL_DV_01"), kStateInactive) << "Space switches the measure clicked";
    EXPECT_EQ(state("WL_UV_02"), kStateActive) << "and leaves the one out of sight";

    // Every column: the row clicked is the current one, Space switches its
    // measure and Down goes on to the next row.
    struct Case {
        const char* what;
        int32_t logical;
        bool clickSwitches;
    };
    const Case cases[] = {
        {"the code", colCode, true},
        {"the photos", colPhotos, false},
        {"the aerial photo", colAerial, false},
        {"the landscapes", colLandscape, false},
        {"the description", colName, true},
        {"a metadata value", 15, true},
        {"a detail cell", 12, false},
    };
    const int32_t rows[] = {rowOf("WL_NG_01"), dv, rowOf("WL_UV_01")};
    for (const Case& c : cases) {
        for (const int32_t row : rows) {
            const QString code = cell(row, colCode);
            SCOPED_TRACE(std::string(c.what) + " of " + code.toStdString());
            grid().setRow(uv);
            if (!inView(row)) grid().setTopRow(row);
            ASSERT_TRUE(inView(row));
            const int32_t before = state(code);
            press(row, c.logical);
            closeDetails();
            grid().setFocus();
            EXPECT_EQ(grid().Row(), row);
            EXPECT_GE(grid().Col(), grid().FixedCols()) << "a frozen cell is never the current one";
            EXPECT_EQ(state(code) != before, c.clickSwitches);
            const int32_t clicked = state(code);
            QTest::keyClick(&grid(), Qt::Key_Space);
            EXPECT_NE(state(code), clicked) << "Space switches the row clicked";
            EXPECT_EQ(state("WL_UV_02"), kStateActive);
            QTest::keyClick(&grid(), Qt::Key_Down);
            EXPECT_EQ(grid().Row(), row + 1);
            // Back as it was for the next case.
            if (state(code) != before) {
                grid().setRow(row);
                QTest::keyClick(&grid(), Qt::Key_Space);
            }
            ASSERT_EQ(state(code), before);
        }
    }
    gblnMediaBusy = false;
}

TEST_F(SheetOnDemo, SwitchingAMeasureRecomputesTotalsAndStatusBar)
{
    const int32_t row = rowOf("WL_DV_01");
    const int32_t p = GetProjectIndex("WL_DV_01");
    ASSERT_EQ(gudtProjects(p).State, kStateInactive);
    const double cost = gdblTotalCost;
    const double area = gudtRivers(2).ResultArea;
    const QString panel3 = main->panelText(3), panel4 = main->panelText(4);
    ASSERT_TRUE(panel4.contains(QString::fromUtf8("TotKostEx."))) << panel4.toStdString();

    grid().setRow(row);
    QTest::keyClick(&grid(), Qt::Key_Space);
    EXPECT_EQ(gudtProjects(p).State, kStateActive);
    EXPECT_EQ(cell(row, colState), "2");
    EXPECT_GT(gdblTotalCost, cost);
    EXPECT_LT(gudtRivers(2).ResultArea, area) << "a dike relocation leaves less to do";
    EXPECT_NE(main->panelText(3), panel3);
    EXPECT_NE(main->panelText(4), panel4);
    EXPECT_TRUE(main->panelText(4).contains(vb::Format(vb::Variant(gdblTotalCost), "0.0")));
    grid().setRow(row);
    grid().setCol(7);
    EXPECT_EQ(grid().CellBackColor(), glngColours[15]) << "the row is painted as active";

    // Switched off again by a left click: everything as before.
    const QPoint name = at(row, gintDisplayColumn(colName));
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, name);
    EXPECT_EQ(gudtProjects(p).State, kStateInactive);
    EXPECT_DOUBLE_EQ(gdblTotalCost, cost);
    EXPECT_EQ(main->panelText(3), panel3);
    EXPECT_EQ(main->panelText(4), panel4);
}

// Under "ZRV" the Waal's partition is the partition computation's: the
// reset leaves it, as the computation chose it, and its cost out of the
// total.
TEST_F(SheetOnDemo, ResetSwitchesOffEveryListedActiveMeasure)
{
    ASSERT_EQ(state("SCHOT_WL_IJ"), kStateActive) << "the demo's computation chooses the Waal's partition";
    const double before = gdblTotalCost;
    for (const char* code : {"WL_DV_01", "WL_UV_01"}) {
        grid().setRow(rowOf(code));
        QTest::keyClick(&grid(), Qt::Key_Space);
        ASSERT_EQ(state(code), kStateActive);
    }
    const double withTwo = gdblTotalCost;
    main->cmdResetSelection->click();
    for (int32_t r = 6; r < grid().Rows(); ++r) {
        const QString code = cell(r, colCode);
        if (isPartitionProject(code))
            EXPECT_EQ(cell(r, colState), QString::number(gudtProjects(GetProjectIndex(code)).State)) << code.toStdString();
        else
            EXPECT_NE(cell(r, colState), "2") << code.toStdString();
    }
    EXPECT_EQ(state("SCHOT_WL_IJ"), kStateActive);
    EXPECT_LT(gdblTotalCost, withTwo);
    EXPECT_DOUBLE_EQ(gdblTotalCost, before);
    EXPECT_TRUE(grid().Redraw());
    // Nothing active: nothing to recompute, and the grid draws again.
    const double none = gdblTotalCost;
    main->cmdResetSelection->click();
    EXPECT_DOUBLE_EQ(gdblTotalCost, none);
    EXPECT_TRUE(grid().Redraw());
}

TEST_F(SheetOnDemo, OnlySelectedHidesInactiveAndShutOutRows)
{
    const int32_t active = rowOf("WL_DV_01");
    grid().setRow(active);
    QTest::keyClick(&grid(), Qt::Key_Space);
    main->chkOnlySelected->click();
    for (int32_t r = 6; r < grid().Rows(); ++r)
        EXPECT_EQ(grid().RowHeight(r), cell(r, colState) == "2" ? 240 : 0) << cell(r, colCode).toStdString();
    EXPECT_TRUE(grid().isVisible());
    main->chkOnlySelected->click();
    for (int32_t r = 6; r < grid().Rows(); ++r) EXPECT_EQ(grid().RowHeight(r), 240);
}

// With "only selected" ticked, a measure switched off leaves the sheet while
// its row stays the current one: the next Space switched it on again
// unseen, and keys moving over the hidden rows switched those. A hidden row
// switches nothing, whatever key reaches it; a shown one still switches.
TEST_F(SheetOnDemo, NoKeySwitchesAMeasureWhoseRowIsHidden)
{
    for (const char* code : {"WL_DV_01", "WL_KV_01"}) {
        grid().setRow(rowOf(code));
        QTest::keyClick(&grid(), Qt::Key_Space);
        ASSERT_EQ(state(code), kStateActive) << code;
    }
    main->chkOnlySelected->click();
    ASSERT_TRUE(main->chkOnlySelected->isChecked());
    const int32_t row = rowOf("WL_KV_01");
    ASSERT_EQ(grid().RowHeight(row), 240);
    const auto states = [] {
        std::vector<int32_t> all;
        for (int32_t p = 0; p <= gudtProjects.UBound(); ++p) all.push_back(gudtProjects(p).State);
        return all;
    };

    grid().setRow(row);
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_Space);
    EXPECT_EQ(state("WL_KV_01"), kStateInactive);
    ASSERT_EQ(grid().RowHeight(row), 0) << "the switched-off row hides";
    const std::vector<int32_t> after = states();
    const double cost = gdblTotalCost;
    QTest::keyClick(&grid(), Qt::Key_Space);
    EXPECT_EQ(state("WL_KV_01"), kStateInactive) << "the second Space switched the hidden row on again";
    EXPECT_EQ(states(), after);

    // Keys that move over the hidden rows, then Space; and Space on every
    // hidden row of the sheet.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_PageDown}) {
        QTest::keyClick(&grid(), key);
        if (grid().RowHeight(grid().Row()) > 0) continue;
        QTest::keyClick(&grid(), Qt::Key_Space);
        EXPECT_EQ(states(), after) << "row " << grid().Row();
    }
    int hidden = 0;
    for (int32_t r = kFirstDataRow; r < grid().Rows(); ++r) {
        if (grid().RowHeight(r) > 0) continue;
        ++hidden;
        grid().setRow(r);
        QTest::keyClick(&grid(), Qt::Key_Space);
        QTest::keyClick(&grid(), Qt::Key_Return);
        EXPECT_EQ(states(), after) << cell(r, colCode).toStdString();
    }
    EXPECT_GT(hidden, 1) << "rows besides the one switched off are hidden";
    EXPECT_DOUBLE_EQ(gdblTotalCost, cost);

    // A shown row still switches by Space.
    grid().setRow(rowOf("WL_DV_01"));
    QTest::keyClick(&grid(), Qt::Key_Space);
    EXPECT_EQ(state("WL_DV_01"), kStateInactive);
}

TEST_F(SheetOnDemo, PointerTextsAndCapturedWidths)
{
    const int32_t row = rowOf("WL_NG_01");
    QTest::mouseMove(grid().viewport(), at(row, gintDisplayColumn(colName)));
    EXPECT_EQ(main->panelText(1), QStringLiteral("  ") + "Groep : " + "WL_NG" + QStringLiteral("  "));
    EXPECT_TRUE(main->panelText(2).contains("MHW-winst")) << main->panelText(2).toStdString();
    const int32_t plain = rowOf("WL_DV_01");
    QTest::mouseMove(grid().viewport(), at(plain, gintDisplayColumn(colName)));
    EXPECT_EQ(main->panelText(1), "  WL_DV_01             (Dijkverlegging Lent)  ");

    // "&Verberg kolom" reaches the widths only once the pointer passes the headings.
    press(2, colTraject, Qt::RightButton);
    main->mnuPopup(6)->trigger();
    EXPECT_EQ(grid().ColWidth(gintDisplayColumn(colTraject)), 0);
    EXPECT_EQ(glngColumnWidth(colTraject), 4000);
    QTest::mouseMove(grid().viewport(), at(row, gintDisplayColumn(colName)));
    EXPECT_EQ(glngColumnWidth(colTraject), 4000);
    QTest::mouseMove(grid().viewport(), at(2, gintDisplayColumn(colName)));
    EXPECT_EQ(glngColumnWidth(colTraject), 0);
    EXPECT_EQ(main->panelText(1), "");
    EXPECT_EQ(main->panelText(2), "");

    // A hidden presence column widened again brings every row's pictures back.
    grid().setColWidth(gintDisplayColumn(colPhotos), 200);
    QTest::mouseMove(grid().viewport(), at(2, gintDisplayColumn(colName)));
    grid().setRow(row);
    grid().setCol(gintDisplayColumn(colPhotos));
    EXPECT_TRUE(grid().CellPicture().isNull());
    grid().setColWidth(gintDisplayColumn(colPhotos), 800);
    QTest::mouseMove(grid().viewport(), at(2, gintDisplayColumn(colName)));
    grid().setRow(row);
    grid().setCol(gintDisplayColumn(colPhotos));
    EXPECT_FALSE(grid().CellPicture().isNull());
}

TEST_F(SheetOnDemo, DetailMarkerWhilePressedAndTheDetailsWindow)
{
    const int32_t row = rowOf("WL_UV_01");
    const int32_t col = gintDisplayColumn(12 + 4); // "Totale kosten", parent of two shares
    const QPoint p = at(row, col);
    QTest::mousePress(grid().viewport(), Qt::LeftButton, {}, p);
    grid().setRow(row);
    grid().setCol(col);
    EXPECT_EQ(grid().CellPicture().cacheKey(), sheetPicture(*main, imgDetailPressed).cacheKey());
    EXPECT_EQ(grid().Tag(), QStringLiteral(" %1, 5").arg(row));
    QTest::mouseRelease(grid().viewport(), Qt::LeftButton, {}, p);
    grid().setRow(row);
    grid().setCol(col);
    EXPECT_EQ(grid().CellPicture().cacheKey(), sheetPicture(*main, imgDetail).cacheKey());

    frmDetails* w = main->sheet().lastDetailsWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Caption(), "Vlietkompas - details voor project WL_UV_01");
    EXPECT_EQ(w->grdDetails->TextMatrix(0, 0), "Details Totale kosten");
    EXPECT_EQ(w->grdDetails->TextMatrix(1, 0), "Aandeel van de ZRV in de financiering");
    EXPECT_EQ(w->grdDetails->TextMatrix(2, 0), "Aandeel van de regio in de financiering");
    EXPECT_EQ(forms::ScaleHeight(w), 3 * w->grdDetails->RowHeight(0)) << "heading and two records";
    EXPECT_EQ(forms::Top(w), forms::pixelsToTwipsY(p.y()) + 1440);
    testsupport::keepPicture(w, QStringLiteral("frmDetails"));
    // Every field fits its column.
    const QFontMetrics metrics(w->font());
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c)
            EXPECT_LE(forms::pixelsToTwipsX(metrics.horizontalAdvance(w->grdDetails->TextMatrix(r, c))), w->grdDetails->ColWidth(c));
}

// The details window of a cell opened near the screen's bottom right
// corner comes, at its own size, with its whole frame onto the available
// area of the screen.
TEST_F(SheetOnDemo, DetailsWindowNearTheScreensCornerStaysOnTheAvailableArea)
{
    press(rowOf("WL_UV_01"), 12 + 4); // the grid knows the detail cell under the pointer
    closeDetails();
    const QRect area = forms::availableArea(main.get());
    main->sheet().MouseDown(1, 0, float(forms::pixelsToTwipsX(area.right())), float(forms::pixelsToTwipsY(area.bottom())));
    frmDetails* w = main->sheet().lastDetailsWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    const QRect frame = w->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
                                      << " on " << area.width() << "x" << area.height();
    EXPECT_EQ(forms::ScaleHeight(w), 3 * w->grdDetails->RowHeight(0)) << "its size kept";
}

TEST_F(SheetOnDemo, FilledSheetShowsWholeHeadingsInBothLanguages)
{
    ASSERT_TRUE(gobjLanguage);
    for (int language : {1, 2}) {
        SCOPED_TRACE(language);
        const QString suffix = language == 1 ? QStringLiteral("nl") : QStringLiteral("en");
        gobjLanguage->SetLanguage(gobjLanguage->File(), language);
        main->SetItemsLanguage();
        main->FillSpreadsheet(1001);
        grid().setRow(rowOf("WL_DV_01"));
        QTest::keyClick(&grid(), Qt::Key_Space);
        grid().setLeftCol(7);
        QCoreApplication::processEvents();
        testsupport::keepPicture(main.get(), QStringLiteral("frmMain-spreadsheet-") + suffix);
        grid().setLeftCol(12);
        testsupport::keepPicture(&grid(), QStringLiteral("vsFlexArray-right-") + suffix);
        EXPECT_EQ(grid().TextMatrix(1, gintDisplayColumn(colPhotos)), language == 1 ? "Foto(s)" : "Photo(s)");
        // Houses to demolish: more than 10 in the signal colour.
        for (const auto& [code, colour] : {std::pair{"WL_DV_01", glngColours[18]}, std::pair{"WL_NG_01", 0}}) {
            grid().setRow(rowOf(code));
            grid().setCol(gintDisplayColumn(9 + 11));
            EXPECT_EQ(grid().CellForeColor(), colour) << code;
        }
        // No heading line is wider than its column.
        const QFontMetrics metrics(grid().font());
        for (int32_t c = 0; c < grid().Cols(); ++c) {
            const int32_t width = grid().ColWidth(c);
            if (width <= 0) continue;
            for (int32_t r = 0; r <= 5; ++r) {
                const QString text = grid().TextMatrix(r, c);
                EXPECT_LE(forms::pixelsToTwipsX(metrics.horizontalAdvance(text) + 5), width)
                    << "row " << r << " column " << c << ": " << text.toStdString();
            }
        }
        // Nor is any measure's code, kilometre text or type wider than its column.
        for (const int32_t logical : {colCode, colKm, colType}) {
            const int32_t column = gintDisplayColumn(logical);
            for (int32_t r = 6; r < grid().Rows(); ++r)
                EXPECT_LE(forms::pixelsToTwipsX(metrics.horizontalAdvance(grid().TextMatrix(r, column)) + 5),
                          grid().ColWidth(column))
                    << grid().TextMatrix(r, column).toStdString();
        }
    }
}

TEST_F(SheetOnDemo, SortingByThePopupColumn)
{
    const int32_t column = gintDisplayColumn(14); // Investering
    auto columnTexts = [&] {
        QStringList out;
        for (int32_t r = 6; r < grid().Rows(); ++r) out << grid().TextMatrix(r, column).trimmed();
        return out;
    };
    auto codes = [&] {
        QStringList out;
        for (int32_t r = 6; r < grid().Rows(); ++r) out << cell(r, colCode);
        return out;
    };
    const QStringList own = codes();
    press(3, 14, Qt::RightButton);
    EXPECT_EQ(main->sheet().popupColumn(), column);
    main->mnuPopup(0)->trigger();
    QStringList texts = columnTexts();
    ASSERT_GE(texts.size(), 3);
    for (int i = 1; i < texts.size(); ++i) EXPECT_LE(texts[i - 1].toDouble(), texts[i].toDouble()) << "by value";
    EXPECT_EQ(grid().TextMatrix(1, column), "Investering") << "headings stay";
    for (int32_t r = 6; r < grid().Rows(); ++r)
        EXPECT_EQ(gudtProjects(grid().TextMatrix(r, gintDisplayColumn(colID)).toInt()).Code, cell(r, colCode)) << "whole rows move";

    // A unit "[+/-]" sorts as text, case-sensitively: "9.5" after "23.5".
    grid().setTextMatrix(5, column, QStringLiteral("[+/-]"));
    main->mnuPopup(1)->trigger();
    texts = columnTexts();
    for (int i = 1; i < texts.size(); ++i) EXPECT_GE(texts[i - 1], texts[i]) << "as text, descending";

    main->FillSpreadsheet(2);
    EXPECT_EQ(codes(), own) << "a new fill lists the measures in their own order";
}

TEST_F(SheetOnDemo, ARowWithAnUnknownCodeChangesNothing)
{
    const int32_t row = rowOf("WL_NG_01");
    grid().setTextMatrix(row, gintDisplayColumn(colCode), QStringLiteral("ONBEKEND"));
    main->setPanelText(1, QStringLiteral("was"));
    QTest::mouseMove(grid().viewport(), at(row, gintDisplayColumn(colName)));
    EXPECT_EQ(main->panelText(1), "was") << "the status bar stays as it was";
    press(row, colName, Qt::RightButton);
    for (int i = 2; i <= 5; ++i) EXPECT_FALSE(main->mnuPopup(i)->isEnabled()) << i;
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, at(row, gintDisplayColumn(colPhotos)));
    EXPECT_TRUE(link->calls.isEmpty());
    EXPECT_FALSE(gblnMediaBusy);
}
