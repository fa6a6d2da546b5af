/*
 * Computes where the main map's view lies on the overview control, and the extent to zoom to for a
 * project. The functions keep no state.
 */
#include "main/media/OverviewBox.h"

#include "main/data/Records.h"

#include <algorithm>

namespace media {

OverviewBox overviewBoxOf(const TRectDouble& main, const TRectDouble& overview, float L, float T, float W, float H,
                          int32_t px, int32_t py)
{
    OverviewBox b;
    const float ow = float(overview.xMax - overview.xMin), oh = float(overview.yMax - overview.yMin);
    // Prevents a division by zero; the caller gets the default box, all zeros with k at 1.
    if (ow <= 0 || oh <= 0) return b;
    b.x1 = L + W * float(main.xMin - overview.xMin) / ow;
    b.x2 = L + W * float(main.xMax - overview.xMin) / ow;
    // Map y grows upward, so yMax gives the top: with T 0, H 1000, an overview from 0 to 100 and
    // yMax 75, y1 is 250.
    b.y1 = T + H - H * float(main.yMax - overview.yMin) / oh;
    b.y2 = T + H - H * float(main.yMin - overview.yMin) / oh;
    b.x1 = std::max(b.x1, L);
    b.y1 = std::max(b.y1, T);
    b.x2 = std::min(b.x2, L + W);
    b.y2 = std::min(b.y2, T + H);
    const float w = b.x2 - b.x1, h = b.y2 - b.y1;
    // Small boxes get thicker frames: at 15 twips per pixel, a side of 140 gives 4, 200 gives 2
    // and 400 gives 1.
    if (10.0f * float(px) > w || 10.0f * float(py) > h) b.k = 4;
    else if (20.0f * float(px) > w || 20.0f * float(py) > h) b.k = 2;
    else b.k = 1;
    b.outerLeft = b.x1 - float(b.k * px);
    b.outerRight = b.x2 + float(b.k * px);
    b.outerTop = b.y1 - float(b.k * py);
    b.outerBottom = b.y2 + float(b.k * py);
    return b;
}

bool listedProject(const ProjectRecord& p) { return p.Xmin > 0 && p.Xmax > 0 && p.Ymin > 0 && p.Ymax > 0; }

std::optional<TRectDouble> projectZoomExtent(const ProjectRecord& p)
{
    if (p.Xmin < 1 || p.Xmax < 1 || p.Ymin < 1 || p.Ymax < 1) return std::nullopt;
    return TRectDouble{(double(p.Xmin) - 1) * 1000, (double(p.Ymin) - 1) * 1000, (double(p.Xmax) + 1) * 1000,
                       (double(p.Ymax) + 1) * 1000};
}

} // namespace media
