#pragma once
// The overview box of the clickable map (where the main map's view lies on
// the overview map) and the zoom extent of a project, as pure functions.
#include "map/contracts/Records.h"

#include <cstdint>
#include <optional>

struct ProjectRecord;

namespace media {

// The box in window twips: inner box x1..x2 by y1..y2 (y grows downward),
// clipped to the overview control; its frame is k pixels wide, so the
// outer box spans k pixels more on every side.
struct OverviewBox {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t k = 1;
    float outerLeft = 0, outerTop = 0, outerRight = 0, outerBottom = 0;
};
// main, overview: the extents the two maps show; L, T, W, H the overview
// control's place in twips; px, py twips per pixel.
OverviewBox overviewBoxOf(const TRectDouble& main, const TRectDouble& overview, float L, float T, float W, float H,
                          int32_t px, int32_t py);

// A project is in the project list when its four whole-kilometre bounds
// are above 0.
bool listedProject(const ProjectRecord& project);
// The extent (metres) the main map zooms to for a project: one kilometre
// around its bounds; none unless every bound is at least 1.
std::optional<TRectDouble> projectZoomExtent(const ProjectRecord& project);

} // namespace media
