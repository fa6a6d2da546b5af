#include "map/gridrender/GridDraw.h"

namespace ovngrid {

bool DrawGrid(int32_t, int32_t, CD2Grid&) { return false; }

} // namespace ovngrid
