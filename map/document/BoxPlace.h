#pragma once
// Where the map's legend, title and info boxes stand. A box's Left and Top
// are the map point of its top left-hand corner, in the map's own units:
// the grid wizard's viewer stores the point a box was dropped at, and every
// view of the map, whatever its extent and size, on the screen, in a
// bitmap or on paper, shows the box at that point. A box whose Left and Top
// are both 0 (a new box's) has not been placed, and each host shows it at
// a home of its own.
#include "map/contracts/Records.h"

class CLegend;

namespace ovnMap {

// A view of the map: the map extent shown and the device rectangle that
// shows it (y grows downwards on the device, upwards on the map).
struct BoxView {
    TRectDouble shown;
    double left = 0, top = 0, width = 0, height = 0;
};

bool BoxPlaced(const CLegend& box);
// The device point of the box's top left-hand corner on the view.
TPointDouble BoxCorner(const CLegend& box, const BoxView& view);
// Places the box with its top left-hand corner at that device point.
void PlaceBox(CLegend& box, double x, double y, const BoxView& view);

} // namespace ovnMap
