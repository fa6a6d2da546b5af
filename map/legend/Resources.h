#pragma once
// The pictures and cursors the legend library keeps: the caption buttons
// "PROPERTIES_A", "PROPERTIES_B", "CLOSE_A" and "CLOSE_B" (18 x 18, light
// grey 0xC0C0C0 where they are transparent; A enabled, B disabled), the fill
// tiles "DARKBLUE" and "DARKGREY" (4 x 4: the top row and the left column
// navy or grey, the rest white), and the cursors "CURHOTSPOT" (a pointing
// hand, hot spot 5, 1), "CURVSPLIT" (15, 15) and "CURHSPLIT" (15, 14), all
// 32 x 32 in black and white.
#include <QCursor>
#include <QImage>

namespace ovnlgnd {

// The named bitmap (RGB32); a null image for an unknown name.
QImage legendBitmap(const char* name);
// The named cursor's picture (ARGB32, transparent around it) and hot spot.
QImage legendCursorImage(const char* name, QPoint* hotSpot = nullptr);
// The named cursor; the arrow for an unknown name.
QCursor legendCursor(const char* name);

} // namespace ovnlgnd
