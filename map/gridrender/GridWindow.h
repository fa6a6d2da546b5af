#pragma once
// The visible area window: which part of a value grid's raster file the
// current drawing shows, handed to the grid's reader as its area window, and
// whether a read with these settings would repeat the previous one.
#include "map/grid/GridRecords.h"

namespace ovninfo {
class CTopoInfo;
}

namespace ovngrid {

class CD2Grid;

// Sets Topo's area window for the part of Grid that its drawing copies
// (ZoomWindowXMin.., ZoomPixelsPerX, ZoomPixelsPerY) show: the centres of
// the first and last column and row (the window starts one or two cells
// before the cell holding the view's left or top edge), and the size to
// resample to: one value per pixel, or the file's own cells (0 x 0) when
// Smoothing is set and a cell covers 2 pixels or more. Rows of the read are
// padded to 4 bytes (AlignToLongBoundary).
//
// Unchanged becomes true only when the edges (compared exactly), the
// destination size, band and block, alignment, the reader's valid array
// extent and its comparison all equal those of LastRead and LastRead's
// Changed flag is not set.
//
// X0 and y0 are taken as the left and top edges. A zero cell size raises 11,
// a count beyond 32 bits 6; the grid and the reader must exist.
void SetAreaWindow(const CD2Grid& Grid, ovninfo::CTopoInfo& Topo, bool Smoothing, const TAreaReadState& LastRead,
                   bool& Unchanged);

} // namespace ovngrid
