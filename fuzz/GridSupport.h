#pragma once
// What the harnesses of the grid library share: the grid layer kind
// registered with the map's layer factory, and what a map window and its
// tools do with a map of grid layers besides drawing and clicking it: ask a
// cell's value, keep a click and read the cell's value and history, step the
// time-dependent data forward and back (each step drawn), and save the
// current values as ASCII grids.
#include "MapSupport.h"

#include "map/document/LoadData.h"
#include "map/document/Selection.h"
#include "map/grid/D2Grid.h"
#include "map/grid/D2GridData.h"
#include "map/grid/GridLib.h"
#include "map/grid/ZData.h"

#include <QVariant>

#include <algorithm>
#include <memory>
#include <vector>

namespace fuzz {

inline void gridEnvironment()
{
    mapEnvironment();
    ovnGrid::registerGridLayerKind();
}

inline std::vector<std::shared_ptr<ovngrid::CD2Grid>> gridLayers(CMap& map)
{
    std::vector<std::shared_ptr<ovngrid::CD2Grid>> grids;
    for (int32_t i = 1; i <= map.Layers()->Count(); ++i)
        if (auto g = std::dynamic_pointer_cast<ovngrid::CD2Grid>(map.Layers()->Item(i))) grids.push_back(g);
    return grids;
}

// Saving writes a line per row and a value per cell whatever the file
// holds: the harness saves only grids of a size a user would export (a
// header may promise 2^31 rows in a few bytes).
constexpr double kMostCellsSaved = 1e6;

inline void useGridMap(CMap& map)
{
    useMap(map);
    const auto z = map.ZoomExtent();
    const double xs[] = {z->xMin(), (z->xMin() + z->xMax()) / 2, z->xMax()};
    const double ys[] = {z->yMin(), (z->yMin() + z->yMax()) / 2, z->yMax()};
    for (double x : xs)
        for (double y : ys) {
            int32_t layer = 0, tile = 0, index = 0, col = 0, row = 0;
            double value = 0;
            guarded([&] { (void)GetCellInfo(map, x, y, layer, tile, index, col, row, value); });
        }
    guarded([&] {
        int32_t layer = 0;
        const auto record = map.SelectByPoint(xs[1], ys[1], false, 0, layer, true, false);
        if (!record) return;
        QVariant value, history;
        (void)record->GetDataValue(value);
        (void)record->GetDataHistory(history);
        (void)record->GetDataHistory(history, 0);
    });
    guarded([&] { map.ClearSelection(); });
    ovnMap::clearPendingError();

    const QString out = folder().filePath(QStringLiteral("out.asc"));
    for (const auto& g : gridLayers(map)) {
        const bool saveable = double(g->Cols()) * double(g->Rows()) <= kMostCellsSaved;
        if (const auto d = g->Data(); d && d->Valid()) {
            const int32_t steps = std::min(d->NrOfTimeSteps(), 4);
            for (int32_t step : {1, steps, 2, 1})
                if (step >= 1 && step <= steps) {
                    guarded([&] { d->setCurTimeStep(step); });
                    drawMap(map);
                }
            if (saveable) guarded([&] { (void)d->SaveData(out); });
        }
        if (saveable)
            if (const auto values = g->ZData()) guarded([&] { (void)values->SaveData(out); });
    }
    ovnMap::clearPendingError();
}

} // namespace fuzz
