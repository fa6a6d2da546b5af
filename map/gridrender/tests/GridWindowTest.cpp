// The visible area window: which cells a view shows, the size they are read
// into, full resolution for smoothed bands, and when a read would repeat the
// previous one.
#include "map/grid/D2Grid.h"
#include "map/gridrender/GridWindow.h"
#include "map/rasterinfo/TopoInfo.h"
#include "vb/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace ovngrid;

namespace {

// 100 x 50 cells of 10 from (1000, 5000) at the top left.
std::unique_ptr<CD2Grid> windowGrid()
{
    auto p = std::make_unique<CD2Grid>();
    CD2Grid& g = *p;
    g.setCols(100);
    g.setRows(50);
    g.setColWidth(10);
    g.setRowWidth(10);
    // The grid spans x 1000 to 2000 and y 5000 down to 4500, so a view of 900 to 2100 by 4400 to
    // 5100 overhangs it by 100 on each side.
    g.setX0(1000);
    g.sety0(5000);
    return p;
}

// ppu is pixels per map unit, the same on both axes. With cells of 10, a ppu of 0.2 draws 2 pixels
// a cell.
void showView(CD2Grid& g, double xMin, double xMax, double yMin, double yMax, double ppu)
{
    g.setZoomWindowXMin(xMin);
    g.setZoomWindowXMax(xMax);
    g.setZoomWindowYMin(yMin);
    g.setZoomWindowYMax(yMax);
    g.setZoomPixelsPerX(ppu);
    g.setZoomPixelsPerY(ppu);
}

// The settings a read with the reader's current window stores.
TAreaReadState readStateOf(const ovninfo::CTopoInfo& t)
{
    // Changed is not filled in and keeps its default, so a test that needs the flag sets it on a
    // copy.
    TAreaReadState s;
    const auto w = t.AreaWindow();
    const auto e = t.ValidArrayExtent();
    const auto c = t.Compare();
    s.AlignToLongBoundary = t.AlignToLongBoundary();
    s.Left = w->Left();
    s.Top = w->Top();
    s.Right = w->Right();
    s.Bottom = w->Bottom();
    s.DestinationCols = w->DestinationCols();
    s.DestinationRows = w->DestinationRows();
    s.CurrentBand = w->CurrentBand();
    s.CurrentBlock = w->CurrentBlock();
    s.FirstCol = e->FirstCol();
    s.FirstRow = e->FirstRow();
    s.LastCol = e->LastCol();
    s.LastRow = e->LastRow();
    s.CompareEnabled = c->Enabled();
    s.CompareBand = c->Band();
    s.CompareBlock = c->Block();
    s.CompareOption = c->CompareOption();
    return s;
}

} // namespace

TEST(GridWindow, TheWindowCoversTheViewFromACellOrTwoBeforeIt)
{
    // Columns and rows count from 1, with row 1 at the top. The expected last cells stop at 100
    // and 50 where the view reaches past the grid.
    struct Case {
        double xMin, xMax, yMin, yMax, ppu;
        int32_t firstCol, lastCol, firstRow, lastRow, destCols, destRows;
    };
    // The destination size follows from the whole cells covered, not from the view. In the last
    // case columns 3 to 57 are 55 cells, or 550 units; at 0.2 that is 110 pixels, plus one gives
    // 111. Rows 3 to 31 are 290 units, 58 pixels, giving 59.
    const Case cases[] = {
        // The whole grid in view.
        {900, 2100, 4400, 5100, 0.5, 1, 100, 1, 50, 501, 251},
        // Less than 2.5 columns right of X0: still the first column.
        {1024, 2100, 4400, 5100, 0.5, 1, 100, 1, 50, 501, 251},
        // 2.5 rounds half to even (2); 3.6 - 1 rounds to 3.
        {1035, 2100, 4400, 5100, 0.5, 2, 100, 1, 50, 496, 251},
        {1036, 1555, 4700, 4964, 0.2, 3, 57, 3, 31, 111, 59},
    };
    for (const Case& c : cases) {
        auto grid = windowGrid();
        CD2Grid& g = *grid;
        showView(g, c.xMin, c.xMax, c.yMin, c.yMax, c.ppu);
        ovninfo::CTopoInfo topo;
        // Starts as true so that the check for false below proves the call wrote it.
        bool unchanged = true;
        SetAreaWindow(g, topo, false, TAreaReadState{}, unchanged);
        const auto w = topo.AreaWindow();
        // The window's edges are the centres of the outer cells, hence the half cell of 5. First
        // column 3 gives 1000 + 20 + 5 = 1025.
        EXPECT_EQ(w->Left(), 1000 + (c.firstCol - 1) * 10 + 5) << c.xMin;
        EXPECT_EQ(w->Right(), 1000 + (c.lastCol - 1) * 10 + 5) << c.xMin;
        // y falls as rows grow, so both the row offset and the half cell are subtracted: first row
        // 3 gives 4975.
        EXPECT_EQ(w->Top(), 5000 - (c.firstRow - 1) * 10 - 5) << c.xMin;
        EXPECT_EQ(w->Bottom(), 5000 - (c.lastRow - 1) * 10 - 5) << c.xMin;
        EXPECT_EQ(w->DestinationCols(), c.destCols) << c.xMin;
        EXPECT_EQ(w->DestinationRows(), c.destRows) << c.xMin;
        EXPECT_TRUE(topo.AlignToLongBoundary());
        EXPECT_FALSE(unchanged);
    }
}

TEST(GridWindow, SmoothingReadsTheFilesOwnCellsFromTwoPixelsACell)
{
    auto grid = windowGrid();
    CD2Grid& g = *grid;
    ovninfo::CTopoInfo topo;
    bool unchanged = false;
    showView(g, 900, 2100, 4400, 5100, 0.19); // 1.9 pixels a cell
    SetAreaWindow(g, topo, true, TAreaReadState{}, unchanged);
    // The small excess over 1 keeps a product that lands just under a whole number from being
    // floored one too low. Here 190 pixels give 191.
    EXPECT_EQ(topo.AreaWindow()->DestinationCols(), int32_t(std::floor(1000 * 0.19 + 1.000001)));
    // Taken before the next call, which overwrites the reader's window.
    const TAreaReadState before = readStateOf(topo);
    showView(g, 900, 2100, 4400, 5100, 0.21); // 2.1 pixels a cell
    SetAreaWindow(g, topo, true, before, unchanged);
    // A destination size of 0 by 0 stands for reading the file's own cells without resampling.
    EXPECT_EQ(topo.AreaWindow()->DestinationCols(), 0);
    EXPECT_EQ(topo.AreaWindow()->DestinationRows(), 0);
    // The cells covered are the same as before; the destination size went from 191 columns to 0,
    // which is enough to need a new read.
    EXPECT_FALSE(unchanged);
    // Without smoothing one value per pixel, whatever the scale.
    SetAreaWindow(g, topo, false, before, unchanged);
    EXPECT_EQ(topo.AreaWindow()->DestinationCols(), int32_t(std::floor(1000 * 0.21 + 1.000001)));
}

TEST(GridWindow, OnlyEqualSettingsWithoutTheChangedFlagAreUnchanged)
{
    auto grid = windowGrid();
    CD2Grid& g = *grid;
    showView(g, 1036, 1555, 4700, 4964, 0.2);
    ovninfo::CTopoInfo topo;
    bool unchanged = false;
    SetAreaWindow(g, topo, false, TAreaReadState{}, unchanged);
    // The state must be taken after a call has set the window, or it would not hold the values
    // that the next call compares.
    TAreaReadState last = readStateOf(topo);
    SetAreaWindow(g, topo, false, last, unchanged);
    EXPECT_TRUE(unchanged);

    // All other settings still match, so the flag alone has to force the read.
    TAreaReadState changed = last;
    changed.Changed = true;
    SetAreaWindow(g, topo, false, changed, unchanged);
    EXPECT_FALSE(unchanged);

    topo.AreaWindow()->setCurrentBlock(2);
    SetAreaWindow(g, topo, false, last, unchanged);
    EXPECT_FALSE(unchanged);
    // Stores the new block, leaving the compare setting as the only difference in the next call.
    last = readStateOf(topo);
    topo.Compare()->setEnabled(true);
    SetAreaWindow(g, topo, false, last, unchanged);
    EXPECT_FALSE(unchanged);
    // Putting the setting back makes the call match again with the same stored state: the
    // comparison is with the state passed in, not with the preceding call.
    topo.Compare()->setEnabled(false);
    SetAreaWindow(g, topo, false, last, unchanged);
    EXPECT_TRUE(unchanged);
    // The first column moves from 3 to 4, as 4.6 - 1 rounds to 4, so the left edge goes from 1025
    // to 1035 while the scale and rows stay the same.
    showView(g, 1046, 1565, 4700, 4964, 0.2); // panned by a cell
    SetAreaWindow(g, topo, false, last, unchanged);
    EXPECT_FALSE(unchanged);
}

TEST(GridWindow, AZeroCellSizeRaisesDivisionByZero)
{
    auto grid = windowGrid();
    CD2Grid& g = *grid;
    // Only the column width is zero; the row height stays 10.
    g.setColWidth(0);
    showView(g, 1036, 1555, 4700, 4964, 0.2);
    ovninfo::CTopoInfo topo;
    bool unchanged = false;
    try {
        SetAreaWindow(g, topo, false, TAreaReadState{}, unchanged);
        // FAIL returns from the test and throws nothing, so the handler below sees only errors
        // raised by the call.
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::err::DivisionByZero);
    }
}
