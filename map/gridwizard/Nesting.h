#pragma once
// Which grid domains lie inside which: for every grid of a collection, the
// grids ahead of it whose area overlaps its own, and the plain-text report
// the finish page shows. A grid lies in an earlier one when a corner of its
// area, taken half a cell inside, is found in that grid (its FindCell),
// or, with no such corner, when the two full extents overlap.
#include "map/grid/D2Grids.h"

#include <QString>

#include <memory>

class CExtent;

namespace ovngrwiz {

// IntersectExtents: true when a and b overlap (touching edges or corners
// count; a rectangle of no width or height never overlaps); with fill, the
// combined bounds as the old routine wrote them go into result.
bool IntersectExtents(const CExtent* a, const CExtent* b, bool fill = false, CExtent* result = nullptr);

// ListParentDomains: appends to text one line (TAB "Is Child of domain: "
// ID CR LF) for each grid ahead of position whose area overlaps the grid at
// position, the nearest first. A probe that fails although a corner lies in
// the candidate shows "Unexpected error writing gridparent"; the candidate
// still counts.
void ListParentDomains(QString& text, int32_t position, const ovngrid::CD2Grids* grids);

// The report: for each grid from the last to the first, CR LF "Domain: " ID
// CR LF and its parent lines, or TAB "No parent domains" CR LF; "Sorry, no
// valid grids found." without grids.
QString BuildSummary(const ovngrid::CD2Grids* grids);

} // namespace ovngrwiz
