#pragma once
// A copy that leaves one colour out: pixels of the source block that have
// the transparent colour keep the destination's pixel, every other pixel is
// copied (stretched, nearest pixel, when the sizes differ). Buttons and
// icons drawn on a key colour are put on any background this way.
#include "gdi/Gdi.h"

namespace gdi {

// TransparentBlt: the block (xSrc, ySrc, wSrc, hSrc) of the source DC to the
// block (x, y, width, height) of the destination, both in logical units.
// The source must draw on an image (memory and image DCs); false otherwise,
// for an unknown handle and for a negative size. The destination's clip
// region applies. A destination without pixels of its own (a printer, a PDF
// writer) gets the source drawn over it without the transparent colour.
bool TransparentBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t xSrc,
                    int32_t ySrc, int32_t wSrc, int32_t hSrc, COLORREF transparent);

} // namespace gdi
