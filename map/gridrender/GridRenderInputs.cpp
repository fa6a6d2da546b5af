// The grid layer's geometry as the renderers read it.
#include "map/gridrender/GridRenderInputs.h"

#include "map/grid/D2Grid.h"

namespace ovngrid {

// Copies a grid's cell layout, pixel scales and zoom window by value, so the record does not
// follow later changes to the grid.
TGridGeometry GridGeometryOf(const CD2Grid& Grid)
{
    TGridGeometry g;
    g.Cols = Grid.Cols();
    g.Rows = Grid.Rows();
    g.X0 = Grid.X0();
    g.y0 = Grid.y0();
    g.ColWidth = Grid.ColWidth();
    // A RowWidth of 25 becomes -25 for dgCPLeftBottom and stays 25 otherwise.
    g.RowWidth = Grid.CornerPosition() == dgCPLeftBottom ? -Grid.RowWidth() : Grid.RowWidth();
    g.PixelsPerX = Grid.PixelsPerX();
    g.PixelsPerY = Grid.PixelsPerY();
    g.ZoomWindowXMin = Grid.ZoomWindowXMin();
    g.ZoomWindowXMax = Grid.ZoomWindowXMax();
    g.ZoomWindowYMin = Grid.ZoomWindowYMin();
    g.ZoomWindowYMax = Grid.ZoomWindowYMax();
    return g;
}

} // namespace ovngrid
