// The grid layer's cell finding and cell selection.
#include "map/grid/D2Grid.h"

#include "map/grid/CellShapes.h"
#include "map/gridrender/CellLookup.h"
#include "vb/Conversion.h"

namespace ovngrid {

// Runs the same lookup as FindCellExt and drops the tile index. On a tiled layer Col and Row count
// within one tile, so a caller that must know which tile needs FindCellExt.
bool CD2Grid::FindCell(double x, double y, int32_t& Col, int32_t& Row)
{
    int32_t tile = 0;
    return FindCellAtPoint(x, y, Col, Row, tile, *this);
}

bool CD2Grid::FindCellExt(double x, double y, int32_t& Col, int32_t& Row, int32_t& TileIndex)
{
    return FindCellAtPoint(x, y, Col, Row, TileIndex, *this);
}

bool CD2Grid::FindCells(int32_t ColStart, int32_t RowStart, int32_t ColEnd, int32_t RowEnd,
                        vb::Array<int32_t>& CellCols, vb::Array<int32_t>& CellRows, slOption SelectOption)
{
    // A tiled layer's own geometry is one cell over the union of its tiles, so a path through it
    // would name no cell of a tile.
    if (TilesCount() >= 1) return false;
    return CollectCells(*this, ColStart, RowStart, ColEnd, RowEnd, CellCols, CellRows, SelectOption);
}

bool CD2Grid::SelectCells(int32_t ColStart, int32_t RowStart, int32_t ColEnd, int32_t RowEnd, slOption SelectOption,
                          bool ShowSelection, int32_t hDC, int32_t hDCBuffer)
{
    // One device context is enough to go on, since InvertCells skips a handle of 0.
    if (TilesCount() >= 1 || (ShowSelection && hDC == 0 && hDCBuffer == 0)) return false;
    vb::Array<int32_t> cols, rows;
    const bool found = CollectCells(*this, ColStart, RowStart, ColEnd, RowEnd, cols, rows, SelectOption);
    if (found && ShowSelection) {
        // Each context is inverted once. Passing one handle for both would invert it twice and
        // leave no mark.
        InvertCells(hDC, cols, rows);
        InvertCells(hDCBuffer, cols, rows);
    }
    return found;
}

bool CD2Grid::SelectCellsByArray(const vb::Array<int32_t>& CellCols, const vb::Array<int32_t>& CellRows,
                                 bool ShowSelection, int32_t hDC, int32_t hDCBuffer)
{
    if (TilesCount() >= 1 || (ShowSelection && hDC == 0 && hDCBuffer == 0)) return false;
    if (ShowSelection) {
        InvertCells(hDC, CellCols, CellRows);
        InvertCells(hDCBuffer, CellCols, CellRows);
    }
    // Without ShowSelection the arrays are not looked at; True then says only that the layer is
    // untiled.
    return true;
}

void CD2Grid::InvertCells(int32_t hDC, const vb::Array<int32_t>& CellCols, const vb::Array<int32_t>& CellRows)
{
    if (hDC == 0 || !CellCols.isDimensioned()) return;
    // Both arrays are read with the same index, so CellRows must cover the bounds of CellCols. A
    // visible cell listed twice is inverted twice and ends up unmarked.
    for (int i = CellCols.LBound(); i <= CellCols.UBound(); ++i) {
        TRectLong r;
        if (CellRectangle(CellCols(i), CellRows(i), r)) InvertCellRect(hDC, r);
    }
}

bool CD2Grid::CellRectangle(int32_t Col, int32_t Row, TRectLong& Rect) const
{
    if (Col < FirstVisibleCol_ || Col > LastVisibleCol_ || Row < FirstVisibleRow_ || Row > LastVisibleRow_)
        return false;
    // Columns count from 1: with X0 100 and ColWidth 10, column 3 runs from 120 to 130.
    const double left = (Col - 1) * ColWidth_ + X0_;
    const double right = left + ColWidth_;
    // The upper and lower edge of the row: rows count down from y0 at the
    // top, or up from y0 at the bottom; either way the mark covers the cell
    // that cell finding gives for that row.
    const double top = CornerPosition_ == dgCPLeftTop ? y0_ - (Row - 1) * RowWidth_ : y0_ + Row * RowWidth_;
    // With y0 200 and RowWidth 10, row 2 spans 190 down to 180 from a top left origin, and 220
    // down to 210 from an origin at the bottom.
    const double bottom = top - RowWidth_;
    // The scale and window are the copies taken when the drawing started, so the mark falls on the
    // pixels drawn then, even if the map has set a new PixelsPerX since.
    Rect.xMin = vb::CLng((left - ZoomWindowXMin_) * ZoomPixelsPerX_);
    // Map y grows upwards and pixel rows downwards, so the distance is taken from the window's
    // upper bound: top 190 under a bound of 500 at 2 pixels per unit gives 620.
    Rect.yMin = vb::CLng((ZoomWindowYMax_ - top) * ZoomPixelsPerY_);
    Rect.xMax = vb::CLng((right - ZoomWindowXMin_) * ZoomPixelsPerX_);
    Rect.yMax = vb::CLng((ZoomWindowYMax_ - bottom) * ZoomPixelsPerY_);
    return true;
}

} // namespace ovngrid
