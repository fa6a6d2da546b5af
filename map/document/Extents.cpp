/*
 * Works out the rectangle that encloses a set of layers or tiles, and tests two extents for
 * overlap. ReboxMap and ReboxLayers hand their layer list and their own extent object to rebox,
 * which changes that object in place, so holders of it see the new bounds. The union is gathered
 * in local variables and written only once it is complete, so the old bounds stay when no layer
 * gives an extent.
 */
#include "map/document/Extents.h"

#include "map/document/Layers.h"
#include "map/document/Map.h"
#include "map/document/UnavailableLayer.h"

#include <algorithm>
#include <cmath>

namespace {

// The union of the layers' extents written into target; 0..1 without layers.
// A layer whose file could not be read has no extent and is passed over.
// Whether a layer gave its extent.
bool rebox(std::vector<std::shared_ptr<ILayer>> layers, CExtent& target)
{
    // The list was passed by value, so this leaves the collection alone. A list holding only
    // unavailable layers becomes empty here and gets 0..1 as well.
    std::erase_if(layers, [](const std::shared_ptr<ILayer>& layer) { return ovnMap::isUnavailable(layer.get()); });
    bool found = false;
    ovnMap::passOver([&] {
        if (layers.empty()) {
            target.setxMin(0);
            target.setyMin(0);
            target.setxMax(1);
            target.setyMax(1);
            return;
        }
        double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
        bool first = true;
        for (const auto& layer : layers) {
            // A layer whose extent cannot be read is skipped.
            ovnMap::passOver([&] {
                auto e = layer->FullExtent();
                // A missing extent is turned into an error so that the inner passOver skips the
                // layer.
                if (!e) vb::raise(vb::err::ObjectVariableNotSet);
                if (first) {
                    xMin = e->xMin();
                    yMin = e->yMin();
                    xMax = e->xMax();
                    yMax = e->yMax();
                    // Cleared only after all four reads, so if the first layer fails halfway the
                    // next one starts the union afresh. The starting zeros thus never enter it: a
                    // single layer at 5..8 gives 5..8, not 0..8.
                    first = false;
                } else {
                    xMin = std::min(xMin, e->xMin());
                    yMin = std::min(yMin, e->yMin());
                    xMax = std::max(xMax, e->xMax());
                    yMax = std::max(yMax, e->yMax());
                }
            });
        }
        if (first) return;
        found = true;
        WidenZeroSize(xMin, xMax);
        WidenZeroSize(yMin, yMax);
        target.setxMin(xMin);
        target.setyMin(yMin);
        target.setxMax(xMax);
        target.setyMax(yMax);
    });
    return found;
}

} // namespace

void WidenZeroSize(double& lo, double& hi)
{
    if (lo != hi) return;
    const double v = lo;
    lo = v * 0.9;
    hi = v * 1.1;
    // 50 becomes 45..55 and is done. -50 comes out reversed as -45..-55, so a margin of 5 gives
    // -55..-45; 0 stays 0..0 and becomes -1..1.
    if (!(lo < hi)) {
        const double margin = v != 0 ? std::fabs(v) * 0.1 : 1.0;
        lo = v - margin;
        hi = v + margin;
    }
}

bool ReboxMap(CMap& map)
{
    return map.Layers() && map.FullExtent() && rebox(map.Layers()->NewEnum(), *map.FullExtent());
}

bool ReboxLayers(CLayers& layers)
{
    return layers.FullExtent() && rebox(layers.NewEnum(), *layers.FullExtent());
}

std::shared_ptr<CExtent> GetTilesExtent(const vb::Array<TTile>& tiles)
{
    const TTile& first = tiles(1);
    TRectDouble r = first.Extent;
    for (int i = 2; i <= tiles.UBound(); ++i) {
        const TRectDouble& e = tiles(i).Extent;
        r.xMin = std::min(r.xMin, e.xMin);
        r.yMin = std::min(r.yMin, e.yMin);
        r.xMax = std::max(r.xMax, e.xMax);
        r.yMax = std::max(r.yMax, e.yMax);
    }
    auto out = std::make_shared<CExtent>();
    out->setxMin(r.xMin);
    out->setyMin(r.yMin);
    out->setxMax(r.xMax);
    out->setyMax(r.yMax);
    return out;
}

bool ExtentsOverlap(CExtent& a, CExtent& b)
{
    // The arguments are not interchangeable: only b is put in order below, so a must arrive with
    // its minimum first.
    if (a.xMin() == a.xMax() || a.yMin() == a.yMax()) return false;
    if (b.xMin() == b.xMax() || b.yMin() == b.yMax()) return false;
    if (b.xMin() > b.xMax()) {
        const double t = b.xMin();
        b.setxMin(b.xMax());
        b.setxMax(t);
    }
    if (b.yMin() > b.yMax()) {
        const double t = b.yMin();
        b.setyMin(b.yMax());
        b.setyMax(t);
    }
    // a at 0..10 and b at 10..20 share the edge 10 and count as overlapping in that direction.
    return a.xMin() <= b.xMax() && a.yMin() <= b.yMax() && a.xMax() >= b.xMin() && a.yMax() >= b.yMin();
}
