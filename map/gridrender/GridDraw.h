#pragma once
// The grid rendering's drawing of one grid layer, as the layer and the grid
// collection call it.
#include <cstdint>

namespace ovngrid {

class CD2Grid;

// Draws the layer's value grid and overlays from its drawing record on hDC
// (hDCBuffer: the second device context) and writes the visible cell range
// back into the layer. The drawing pass is not built yet: this draws
// nothing and answers false.
bool DrawGrid(int32_t hDC, int32_t hDCBuffer, CD2Grid& Grid);

} // namespace ovngrid
