#pragma once
// The cell of a grid layer under a map point, as the grid rendering finds
// it for the layer's cell lookup.
#include <cstdint>

namespace ovngrid {

class CD2Grid;

// Untiled layer: its own geometry, tile index 0. Tiled layer: the first tile
// in list order whose extent holds the point (edges included), with that
// tile's own header (origin at its top left) and its index from 1. The point
// must lie on the grid, edges included; the column counts from the left
// edge, the row from y0 (downwards for a top-left origin, upwards for every
// other corner); the right and outer edges belong to the last column and
// row, inner boundaries to the next cell. False with all three 0 off the
// grid, and for a geometry without cells (a count or cell size that is not
// positive).
bool FindCellAtPoint(double x, double y, int32_t& Col, int32_t& Row, int32_t& TileIndex, const CD2Grid& Grid);

} // namespace ovngrid
