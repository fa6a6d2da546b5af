#pragma once
// The map document's three boxes of text as the map control draws them over
// the map: the legend (its caption over the blocks of the layers shown in
// the legend), the title and the information box, each from its settings:
// visibility, place, caption, font, text and background colours, border and
// transparency. The screen, the bitmap export and the printed page draw them
// alike: sizes are those of a screen of 96 pixels per inch, scaled to the
// device's resolution, so a box on paper is as large as on the screen.
//
// Places: a box that was placed stands with its top left-hand corner at
// the map point of its Left and Top (map/document/BoxPlace.h), kept inside
// the frame where it fits; a box that was not placed (Left and Top both 0)
// stands at its home in the map's frame, the legend the top left-hand
// corner, the title the middle of the top edge, the information box the
// bottom left-hand corner, a margin of 6 pixels from the edges.
// A box is drawn when it is visible and has something to show: a caption
// (the legend also its layers). A BackStyle of 0 fills the box with its
// background colour (any other value leaves it transparent); a BorderStyle
// other than 0 draws a border of one pixel in the text colour. The caption
// takes the box's font with its bold, italic, underline and strike-through;
// the legend's layer entries take its face and size, upright and regular.
// A layer whose legend block fails is left out of the legend; its error is
// left as the map's pending error (MapLib.h) and written to the log, once
// for as long as the layer fails with that error.
#include "gdi/Gdi.h"
#include "map/contracts/Records.h"

#include <array>
#include <cstdint>

class CMap;

namespace mapcontrol {

// The boxes' places as drawn (device pixels, right and bottom edges
// excluded): legend, title, info; an empty rectangle for a box not drawn.
using MapBoxPlaces = std::array<gdi::RECT, 3>;

// Draws the map's boxes inside frame (device pixels) on the device; shown is
// the map extent the frame shows (the map's displayed extent when not given).
MapBoxPlaces DrawMapBoxes(CMap& map, int32_t hDC, const gdi::RECT& frame, const TRectDouble* shown = nullptr);

} // namespace mapcontrol
