#pragma once
// The extent routines the map document, the layer collection, the map file
// reader and the tiled layers share.
#include "map/document/MapRecords.h"
#include "map/objects/Geometry.h"
#include "vb/Array.h"

#include <memory>

class CMap;
class CLayers;

// The map's full extent, in place: the union of its layers' full extents
// (a side of size zero widened by WidenZeroSize, so that a map of one point
// can be shown), or 0..1 in both directions without layers. Errors are
// passed over. Whether a layer gave its extent: false too when every layer
// is one whose file could not be read, which has none.
bool ReboxMap(CMap& map);
// The same for a layer collection's own extent.
bool ReboxLayers(CLayers& layers);
// Widens lo..hi when lo equals hi: by a tenth of the value on each side, or
// where that would turn it inside out (zero or negative values) by a tenth
// of the value's size or by one unit.
void WidenZeroSize(double& lo, double& hi);
// A new extent holding the union of tiles 1..upper bound (9 without tile 1).
std::shared_ptr<CExtent> GetTilesExtent(const vb::Array<TTile>& tiles);
// Whether the extents overlap (touching counts); a degenerate one never
// does. Puts b's bounds in order, and that change stays.
bool ExtentsOverlap(CExtent& a, CExtent& b);
