/*
 * Converts a box corner between map units and device units by linear scaling over the view, with y
 * flipped; PlaceBox applies the inverse of BoxCorner.
 */
#include "map/document/BoxPlace.h"

#include "map/document/Legend.h"

namespace ovnMap {

bool BoxPlaced(const CLegend& box) { return box.Left() != 0 || box.Top() != 0; }

TPointDouble BoxCorner(const CLegend& box, const BoxView& view)
{
    const TRectDouble& e = view.shown;
    const double across = e.xMax - e.xMin, down = e.yMax - e.yMin;
    // A flat extent would mean dividing by zero, so the view's own corner is returned.
    if (across == 0 || down == 0) return {view.left, view.top};
    return {view.left + (box.Left() - e.xMin) * view.width / across, view.top + (e.yMax - box.Top()) * view.height / down};
}

void PlaceBox(CLegend& box, double x, double y, const BoxView& view)
{
    const TRectDouble& e = view.shown;
    if (view.width == 0 || view.height == 0) return;
    box.setLeft(e.xMin + (x - view.left) * (e.xMax - e.xMin) / view.width);
    box.setTop(e.yMax - (y - view.top) * (e.yMax - e.yMin) / view.height);
}

} // namespace ovnMap
