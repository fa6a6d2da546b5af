// The visible area window of a value grid's read for drawing.
#include "map/gridrender/GridWindow.h"

#include "map/grid/D2Grid.h"
#include "map/rasterinfo/TopoInfo.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <cmath>

namespace ovngrid {

namespace {

// Int of a computed cell count, as a Long (6 beyond 32 bits).
int32_t windowIntLong(double v)
{
    // Floor goes down for negative values too: -0.5 gives -1, not 0, which is why the callers
    // below cap the last column and row.
    return vb::CLngFinite(std::floor(v));
}

} // namespace

// Works in three steps: cuts the grid to the columns and rows near the view, writes that block to
// the reader's window as cell centres, then compares the resulting settings one by one with the
// previous read.
void SetAreaWindow(const CD2Grid& Grid, ovninfo::CTopoInfo& Topo, bool Smoothing, const TAreaReadState& LastRead,
                   bool& Unchanged)
{
    const auto window = Topo.AreaWindow();
    const auto extent = Topo.ValidArrayExtent();
    const auto compare = Topo.Compare();
    if (!window || !extent || !compare) vb::raise(vb::err::ObjectVariableNotSet);

    const double x0 = Grid.X0(), y0 = Grid.y0(), cw = Grid.ColWidth(), rw = Grid.RowWidth();
    const int32_t cols = Grid.Cols(), rows = Grid.Rows();
    const double xMin = Grid.ZoomWindowXMin(), xMax = Grid.ZoomWindowXMax();
    const double yMin = Grid.ZoomWindowYMin(), yMax = Grid.ZoomWindowYMax();

    // Columns: the last one that shows, and the first one or two before the
    // column holding the view's left edge.
    int32_t lastCol = cols;
    if (!(x0 + cols * cw <= xMax)) {
        // Counts back from the last column. With x0 0, ten columns of 10 and xMax 42, (90 - 42) /
        // 10 = 4.8 floors to 4 and gives column 6, one past the column holding 42. An xMax of 95
        // gives 10 + 1 = 11, hence the cap.
        lastCol = cols - windowIntLong(vb::Div(x0 + (cols - 1) * cw - xMax, cw));
        if (lastCol > cols) lastCol = cols;
    }
    int32_t firstCol = 1;
    double xLeft = x0;
    if (x0 < xMin) {
        // Rounded, not floored: for the same grid an xMin of 42 gives 3.2, so column 3 with its
        // left edge at 20; 47 gives 3.7, so column 4 at 30.
        const int32_t k = vb::CLngFinite(vb::Div(xMin - x0, cw) - 1);
        if (k > 1) {
            firstCol = k;
            xLeft = x0 + (k - 1) * cw;
        }
    }
    // Rows, downwards from the top edge.
    int32_t lastRow = rows;
    if (!(y0 - rows * rw >= yMin)) {
        // The column rule mirrored, since y falls as rows advance: with y0 100, ten rows of 10 and
        // yMin 42, (42 - 10) / 10 = 3.2 floors to 3 and gives row 7.
        lastRow = rows - windowIntLong(vb::Div(yMin - (y0 - (rows - 1) * rw), rw));
        if (lastRow > rows) lastRow = rows;
    }
    int32_t firstRow = 1;
    double yTop = y0;
    if (y0 > yMax) {
        const int32_t k = vb::CLngFinite(vb::Div(y0 - yMax, rw) - 1);
        if (k > 1) {
            firstRow = k;
            yTop = y0 - (k - 1) * rw;
        }
    }

    // One value per pixel of the block.
    const int32_t destCols =
        windowIntLong((double(lastCol) - firstCol + 1) * cw * Grid.ZoomPixelsPerX() + 1.000001);
    // Four rows of 10 units at 0.5 pixels per unit give 20 + 1.000001, so 21. The small fraction
    // keeps a product just under 20 from losing a row.
    const int32_t destRows =
        windowIntLong((double(lastRow) - firstRow + 1) * rw * Grid.ZoomPixelsPerY() + 1.000001);

    // The divisions and conversions that can raise are done by now, so an error in them leaves the
    // window and Unchanged as they were. From here the flag can only be cleared.
    Unchanged = true;
    window->setLeft(xLeft + cw / 2);
    window->setTop(yTop - rw / 2);
    // Centre to centre, so one cell less than the block's width: columns 3 to 6 of width 10 with
    // Left 25 end at 55.
    window->setRight(window->Left() + (double(lastCol) - firstCol) * cw);
    window->setBottom(window->Top() - (double(lastRow) - firstRow) * rw);
    // Smoothed bands interpolate between the file's own cells once a cell
    // covers two pixels.
    if (Smoothing && (cw * Grid.ZoomPixelsPerX() >= 2 || rw * Grid.ZoomPixelsPerY() >= 2)) {
        // One axis reaching two pixels is enough to switch both counts to the file's own cells.
        window->setDestinationCols(0);
        window->setDestinationRows(0);
    } else {
        window->setDestinationCols(destCols);
        window->setDestinationRows(destRows);
    }

    const auto differs = [&Unchanged](bool different) {
        if (different) Unchanged = false;
    };
    differs(window->Left() != LastRead.Left);
    differs(window->Top() != LastRead.Top);
    differs(window->Right() != LastRead.Right);
    differs(window->Bottom() != LastRead.Bottom);
    differs(window->DestinationCols() != LastRead.DestinationCols);
    differs(window->DestinationRows() != LastRead.DestinationRows);
    differs(window->CurrentBand() != LastRead.CurrentBand);
    differs(window->CurrentBlock() != LastRead.CurrentBlock);
    // Set before it is compared, so it counts as a difference only when the last read was not
    // aligned.
    Topo.setAlignToLongBoundary(true);
    differs(Topo.AlignToLongBoundary() != LastRead.AlignToLongBoundary);
    differs(extent->FirstCol() != LastRead.FirstCol);
    differs(extent->FirstRow() != LastRead.FirstRow);
    differs(extent->LastCol() != LastRead.LastCol);
    differs(extent->LastRow() != LastRead.LastRow);
    differs(compare->Enabled() != LastRead.CompareEnabled);
    differs(compare->Band() != LastRead.CompareBand);
    differs(compare->Block() != LastRead.CompareBlock);
    differs(compare->CompareOption() != LastRead.CompareOption);
    // Makes a repeat read necessary even when every setting above matches.
    differs(LastRead.Changed);
}

} // namespace ovngrid
