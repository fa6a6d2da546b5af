/*
 * Checks how the column metadata ends up in two grids: the captions and widths of the main
 * window's grid, and the size and headers of a separate details sheet. Each test first fills the
 * global metadata and column arrays through metadata(), then calls the routine under test, which
 * takes its input from those globals, and reads the grid back. Expected sizes are in twips, so the
 * fixture pins the twips-per-pixel ratio for the length of each test.
 */
#include "main/testsupport/MainProgramTest.h"

#include "main/data/SpreadCaptions.h"
#include "main/mainwindow/frmMain.h"

#include "forms/FlexGrid.h"
#include "forms/Screen.h"

#include <QFontMetrics>
#include <QWidget>

class SpreadCaptions : public MainProgramTest {
protected:
    void SetUp() override
    {
        MainProgramTest::SetUp();
        // At 15 twips to the pixel, a row of 240 twips is exactly 16 pixels, whatever the screen.
        forms::Screen().setTwipsPerPixel(15, 15);
    }
    void TearDown() override
    {
        releaseMainWindow();
        forms::Screen().setTwipsPerPixel(0, 0);
        MainProgramTest::TearDown();
    }
    // Metadata rows 1..n with the given column numbers and parents.
    static void metadata(const std::vector<std::pair<int32_t, int32_t>>& rows)
    {
        // Element 0 exists but stays unfilled, because the metadata rows count from 1.
        gudtSpreadData.ReDim(0, int(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i) {
            auto& r = gudtSpreadData(int(i) + 1);
            r.ColNr = rows[i].first;
            r.ParentCol = rows[i].second;
            r.TabHdr = QStringLiteral("Kop|%1").arg(i + 1);
            r.Unit = QStringLiteral("m");
            r.ColWidth = 900;
        }
        // Metadata column n sits at logical column n + 11, so column 1 needs arrays up to 12;
        // without numbered columns they still reach 11.
        int32_t last = 11;
        for (const auto& [col, parent] : rows) last = std::max(last, col + 11);
        gintDisplayColumn.ReDim(0, last);
        glngLogicalColumn.ReDim(0, last);
        glngColumnWidth.ReDim(0, last);
        for (int32_t i = 0; i <= last; ++i) {
            gintDisplayColumn(i) = i;
            glngLogicalColumn(i) = i;
            // Each width differs, so a width found in the grid tells which logical column it came
            // from: 1007 can only be column 7.
            glngColumnWidth(i) = 1000 + i;
        }
    }
};

TEST_F(SpreadCaptions, HeadersAndWidthsFollowTheDisplayColumns)
{
    metadata({{1, 0}, {0, 0}});
    // Logical 7 and 12 change places on screen.
    gintDisplayColumn(7) = 12;
    gintDisplayColumn(12) = 7;
    auto main = MainWindow();
    forms::FlexGrid& grid = *main->vsFlexArray;
    grid.setCols(13);
    // Row 0 holds the column number, rows 1 to 4 the header lines and row 5 the unit.
    grid.setRows(6);
    subSpreadCaptions();

    EXPECT_EQ(grid.TextMatrix(1, 2), "Code");
    EXPECT_EQ(grid.TextMatrix(1, 12), "Omschrijving") << "the moved column takes its header along";
    EXPECT_EQ(grid.ColWidth(12), 1007) << "and its width";
    EXPECT_EQ(grid.TextMatrix(0, 7), "1") << "the metadata column's number";
    EXPECT_EQ(grid.TextMatrix(1, 7), "Kop");
    EXPECT_EQ(grid.TextMatrix(2, 7), "1");
    EXPECT_EQ(grid.TextMatrix(3, 7), "") << "one '|' gives two header lines";
    EXPECT_EQ(grid.TextMatrix(5, 7), "[m]");
    EXPECT_EQ(grid.ColWidth(7), 1012);
    EXPECT_EQ(grid.TextMatrix(1, 6), "Land-");
    EXPECT_EQ(grid.TextMatrix(4, 6), "aanwezig");
    EXPECT_EQ(grid.TextMatrix(0, 2), "") << "fixed columns show no number";
}

TEST_F(SpreadCaptions, DetailsSheetRowsAndColumnWidths)
{
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> rows;
        int32_t gridRows;
    };
    const Case cases[] = {
        {{{1, 0}, {2, 0}}, 1},                       // no parent: only the header row
        {{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 4}, {0, 4}, {0, 4}, {0, 2}}, 4},
    };
    for (const auto& c : cases) {
        metadata(c.rows);
        QWidget frmDetails;
        forms::FlexGrid grdDetails(&frmDetails);
        grdDetails.setRows(1);
        grdDetails.setCols(3);
        subInitToolTip(frmDetails, grdDetails);
        EXPECT_EQ(grdDetails.Rows(), c.gridRows);
        // The margin of 15 twips is one pixel.
        EXPECT_NEAR(forms::Height(&frmDetails), c.gridRows * 240, 15);
        EXPECT_EQ(grdDetails.TextMatrix(0, 1), "Eenheid");
        const QFontMetrics metrics(frmDetails.font());
        // "Eenheid" has seven letters, hence seven O's; measuring with the form's own font keeps
        // the expectation independent of the installed fonts.
        const double o7 = forms::pixelsToTwipsX(metrics.horizontalAdvance(QString(7, QLatin1Char('O'))));
        EXPECT_EQ(grdDetails.ColWidth(1), int32_t(std::nearbyint(1.2 * o7))) << "as wide as its header in O's";
        EXPECT_EQ(grdDetails.ColAlignment(2), forms::flexAlignRightCenter);
    }
}

TEST_F(SpreadCaptions, AParentBeyondTheMetadataIsLeftOut)
{
    // Parent 9 lies past the three metadata rows, so only the third row counts as a detail.
    metadata({{1, 0}, {0, 9}, {0, 1}});
    QWidget frmDetails;
    forms::FlexGrid grdDetails(&frmDetails);
    subInitToolTip(frmDetails, grdDetails);
    EXPECT_EQ(prompts.count(), 0);
    EXPECT_EQ(grdDetails.Rows(), 2) << "the header row and the one detail of column 1";
}
