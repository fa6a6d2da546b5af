#pragma once
// The cells a drag from one cell of a grid layer to another selects (along
// the straight path, the whole rectangle, its border, or the two cells), and
// the inversion of a cell's pixels that shows and hides a selection.
#include "map/contracts/Records.h"
#include "map/grid/GridRecords.h"
#include "vb/Array.h"

#include <cstdint>
#include <functional>

namespace ovngrid {

class CD2Grid;

// The digital straight line from (X1, Y1) to (X2, Y2): Point is called with
// the start point and every further point up to, but not including, the end
// point, one point per step along the longer axis, in order (nothing for two
// equal points). Returns true.
bool LineDDA(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const std::function<void(int32_t, int32_t)>& Point);

// Fills CellCols and CellRows (from 1, element i of both one cell) with the
// cells between (ColStart, RowStart) and (ColEnd, RowEnd) that SelectOption
// chooses:
// - slPath: the cells of the straight line from start to end, both
//   included, each once (the larger of the column and row spans plus one);
// - slRect: every cell of the rectangle, row by row, within a row column by
//   column;
// - slBorder: the first row of the rectangle, then the first and last cell
//   of each row between, then the last row (coinciding edges list their
//   cells twice; two equal cells give one entry);
// - any other value: the start cell, then the end cell when it differs.
// False, with the arrays as they were, when a cell lies outside the layer's
// columns or rows.
bool CollectCells(const CD2Grid& Grid, int32_t ColStart, int32_t RowStart, int32_t ColEnd, int32_t RowEnd,
                  vb::Array<int32_t>& CellCols, vb::Array<int32_t>& CellRows, slOption SelectOption);

// Inverts the pixels of the rectangle (xMin left, yMin top, xMax right, yMax
// bottom, device pixels) on the device context; a rectangle of at most one
// pixel each way inverts the 2 x 2 pixels at its top left. Inverting twice
// restores the pixels.
void InvertCellRect(int32_t hDC, const TRectLong& Rect);

} // namespace ovngrid
