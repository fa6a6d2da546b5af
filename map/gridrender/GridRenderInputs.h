#pragma once
// What the grid renderers read of a grid layer while it is drawn: its
// geometry and the scales of the current drawing, taken once into a plain
// record so that a renderer can be called (and tested) without a layer.
#include <cstdint>

namespace ovngrid {

class CD2Grid;

// The geometry of a grid layer in one drawing. X0 and y0 are the origin
// corner, the left edge and, with a positive RowWidth, the top edge (rows
// run down from it); a negative RowWidth means rows run upward from y0, the
// bottom edge. The zoom window is the map area the device shows, the pixel
// scales its pixels per map unit.
struct TGridGeometry {
    int32_t Cols = 0;
    int32_t Rows = 0;
    double X0 = 0;
    double y0 = 0;
    double ColWidth = 0;
    double RowWidth = 0;
    double PixelsPerX = 0;
    double PixelsPerY = 0;
    double ZoomWindowXMin = 0;
    double ZoomWindowXMax = 0;
    double ZoomWindowYMin = 0;
    double ZoomWindowYMax = 0;
};

// The layer's geometry in its current drawing: its cell sizes, origin and
// counts, the pixel scales and the zoom window it cached for drawing. The
// row height is negated for a grid whose origin is its bottom-left corner,
// as the drawing record has it, so that its rows run upward.
TGridGeometry GridGeometryOf(const CD2Grid& Grid);

} // namespace ovngrid
