/*
 * Cells are gathered in a local vector and copied into the caller's arrays as the last step, so a
 * refused call leaves them untouched. The path case runs on LineDDA, which steps along the longer
 * axis and rounds the other coordinate in whole-number arithmetic. InvertCellRect stands apart
 * from this and works on device pixels alone.
 */
#include "map/grid/CellShapes.h"

#include "gdi/Gdi.h"
#include "map/grid/D2Grid.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ovngrid {

namespace {

// Rounds num / den (den > 0) to the nearest integer, halves upwards.
int32_t shapeRoundedRatio(int64_t num, int64_t den)
{
    // The result is floor((2 * num + den) / (2 * den)). C++ division cuts towards zero, so a
    // negative remainder takes one off: -7 / 4 becomes -10 / 8, quotient -1 with remainder -2,
    // hence -2.
    const int64_t twice = 2 * num + den;
    const int64_t q = twice / (2 * den);
    return int32_t((twice % (2 * den) < 0) ? q - 1 : q);
}

void shapeFill(vb::Array<int32_t>& CellCols, vb::Array<int32_t>& CellRows, const std::vector<TCellRef>& cells)
{
    CellCols.ReDim(1, int(cells.size()));
    CellRows.ReDim(1, int(cells.size()));
    for (size_t i = 0; i < cells.size(); ++i) {
        CellCols(int(i) + 1) = cells[i].Col;
        CellRows(int(i) + 1) = cells[i].Row;
    }
}

} // namespace

bool LineDDA(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const std::function<void(int32_t, int32_t)>& Point)
{
    const int64_t dx = int64_t(X2) - X1, dy = int64_t(Y2) - Y1;
    const int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
    // From (1, 1) to (5, 3) there are 4 steps: (1, 1), (2, 2), (3, 2), (4, 3). Equal points give 0
    // steps, so the division by steps is not reached.
    for (int64_t i = 0; i < steps; ++i)
        Point(X1 + shapeRoundedRatio(i * dx, steps), Y1 + shapeRoundedRatio(i * dy, steps));
    return true;
}

bool CollectCells(const CD2Grid& Grid, int32_t ColStart, int32_t RowStart, int32_t ColEnd, int32_t RowEnd,
                  vb::Array<int32_t>& CellCols, vb::Array<int32_t>& CellRows, slOption SelectOption)
{
    const int32_t cols = Grid.Cols();
    if (ColStart < 1 || ColStart > cols || ColEnd < 1 || ColEnd > cols) return false;
    const int32_t rows = Grid.Rows();
    if (RowStart < 1 || RowStart > rows || RowEnd < 1 || RowEnd > rows) return false;
    const int32_t minCol = std::min(ColStart, ColEnd), maxCol = std::max(ColStart, ColEnd);
    const int32_t minRow = std::min(RowStart, RowEnd), maxRow = std::max(RowStart, RowEnd);
    const bool same = ColStart == ColEnd && RowStart == RowEnd;
    std::vector<TCellRef> cells;
    switch (SelectOption) {
    case slPath: {
        // Room for the longest line between two cells of the layer.
        cells.reserve(size_t(std::max(cols, rows)) + 1);
        if (!same && !LineDDA(ColStart, RowStart, ColEnd, RowEnd, [&](int32_t x, int32_t y) { cells.push_back({x, y}); }))
            return false;
        // LineDDA stops before the end cell, so it is added here; for two equal cells it is the
        // single entry.
        cells.push_back({ColEnd, RowEnd});
        break;
    }
    case slRect:
        cells.reserve(size_t(maxCol - minCol + 1) * size_t(maxRow - minRow + 1));
        for (int32_t r = minRow; r <= maxRow; ++r)
            for (int32_t c = minCol; c <= maxCol; ++c) cells.push_back({c, r});
        break;
    case slBorder:
        if (same) {
            cells.push_back({ColStart, RowStart});
            break;
        }
        for (int32_t c = minCol; c <= maxCol; ++c) cells.push_back({c, minRow});
        // The corners belong to the row loops, so the sides leave out minRow and maxRow: columns
        // 2..4 and rows 1..3 give 3 + 2 + 3 = 8 cells.
        for (int32_t r = minRow + 1; r <= maxRow - 1; ++r) {
            cells.push_back({minCol, r});
            cells.push_back({maxCol, r});
        }
        for (int32_t c = minCol; c <= maxCol; ++c) cells.push_back({c, maxRow});
        break;
    default:
        cells.push_back({ColStart, RowStart});
        if (!same) cells.push_back({ColEnd, RowEnd});
        break;
    }
    shapeFill(CellCols, CellRows, cells);
    return true;
}

void InvertCellRect(int32_t hDC, const TRectLong& Rect)
{
    const int32_t w = Rect.xMax - Rect.xMin, h = Rect.yMax - Rect.yMin;
    // A cell shrunk to no pixels both ways would otherwise invert nothing, and its selection would
    // not show.
    if (w <= 1 && h <= 1)
        gdi::BitBlt(hDC, Rect.xMin, Rect.yMin, 2, 2, hDC, Rect.xMin, Rect.yMin, gdi::DSTINVERT);
    else
        gdi::BitBlt(hDC, Rect.xMin, Rect.yMin, w, h, hDC, Rect.xMin, Rect.yMin, gdi::DSTINVERT);
}

} // namespace ovngrid
