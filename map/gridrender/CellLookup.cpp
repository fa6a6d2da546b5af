#include "map/gridrender/CellLookup.h"

#include "map/grid/D2Grid.h"

#include <cmath>

namespace ovngrid {

namespace {

// The cell (1..count) along one axis of a point between low and high, its
// offset from the origin given, or 0 when it lies off the grid. A point on
// the far edge belongs to the last cell.
int32_t cellAlong(double value, double low, double high, double offset, double size, int32_t count)
{
    if (!(size > 0) || count < 1 || !(low <= value && value <= high)) return 0;
    const double cell = std::floor(offset / size);
    return cell < count ? int32_t(cell) + 1 : count;
}

} // namespace

bool FindCellAtPoint(double x, double y, int32_t& Col, int32_t& Row, int32_t& TileIndex, const CD2Grid& Grid)
{
    Col = Row = TileIndex = 0;
    double x0 = Grid.X0(), y0 = Grid.y0(), colWidth = Grid.ColWidth(), rowWidth = Grid.RowWidth();
    int32_t cols = Grid.Cols(), rows = Grid.Rows(), tile = 0;
    bool topDown = Grid.CornerPosition() == dgCPLeftTop;
    if (Grid.TilesCount() > 0) {
        const auto& tiles = Grid.Tiles();
        for (size_t i = 0; i < tiles.size() && tile == 0; ++i) {
            const TRectDouble& e = tiles[i].Extent;
            if (e.xMin <= x && x <= e.xMax && e.yMin <= y && y <= e.yMax) tile = int32_t(i) + 1;
        }
        if (tile == 0) return false;
        // Every tile has its origin at its top left.
        const TTopoHeader& h = tiles[size_t(tile) - 1].Header;
        x0 = h.Extent.xMin;
        y0 = h.Extent.yMax;
        colWidth = h.Xdim;
        rowWidth = h.Ydim;
        cols = h.nCols;
        rows = h.nRows;
        topDown = true;
    }
    const int32_t col = cellAlong(x, x0, x0 + cols * colWidth, x - x0, colWidth, cols);
    const int32_t row = topDown ? cellAlong(y, y0 - rows * rowWidth, y0, y0 - y, rowWidth, rows)
                                : cellAlong(y, y0, y0 + rows * rowWidth, y - y0, rowWidth, rows);
    if (col == 0 || row == 0) return false;
    Col = col;
    Row = row;
    TileIndex = tile;
    return true;
}

} // namespace ovngrid
