#pragma once
// What the harnesses of the map library share: the library's and the tools'
// message boxes answered quietly besides the forms layer's, and a map used as a map window
// uses it (drawn into a small image, selected, its legend drawn).
#include "GuiSupport.h"
#include "QuietTools.h"

#include "gdi/Gdi.h"
#include "map/document/Display.h"
#include "map/document/Map.h"
#include "map/document/MapLib.h"

#include <QImage>

namespace fuzz {

inline void mapEnvironment()
{
    guiEnvironment();
    static const bool once = [] {
        ovnMap::setMessageHandler([](const QString&, const QString&) {});
        quietToolMessages();
        return true;
    }();
    (void)once;
}

// Draws the map at its zoom extent into a small image, as a map window does.
inline void drawMap(CMap& map)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int32_t dc = gdi::CreateImageDC(image);
    guarded([&] {
        const auto z = map.ZoomExtent();
        map.Display()->SetDisplay(z->xMin(), z->yMin(), z->xMax(), z->yMax(), 0, 0, 64, 48);
        map.Display()->sethDC(dc);
        (void)map.DrawMap();
    });
    ovnMap::clearPendingError();
    gdi::DeleteDC(dc);
}

// What a map window does with a map: draw it, select at the middle of its
// view (one and all hits, with highlights), clear the selection, and draw
// every layer's legend block.
inline void useMap(CMap& map)
{
    drawMap(map);
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int32_t dc = gdi::CreateImageDC(image);
    guarded([&] {
        map.Display()->sethDC(dc);
        const auto z = map.ZoomExtent();
        const double x = (z->xMin() + z->xMax()) / 2, y = (z->yMin() + z->yMax()) / 2;
        int32_t layer = 0;
        guarded([&] { (void)map.SelectByPoint(x, y, false, 0, layer, true, true); });
        layer = 0;
        guarded([&] { (void)map.SelectByPointExt(x, y, layer); });
        guarded([&] { map.ClearSelection(); });
        for (int32_t i = 1; i <= map.Layers()->Count(); ++i)
            if (auto legend = std::dynamic_pointer_cast<ILayerLegend>(map.Layers()->Item(i))) {
                int32_t w = 0, h = 0;
                guarded([&] { (void)legend->GetLegendExtent(dc, w, h, 4); });
                guarded([&] { (void)legend->DrawLegend(dc, 0, 0, 10, 8, 2, 4); });
            }
    });
    ovnMap::clearPendingError();
    gdi::DeleteDC(dc);
}

} // namespace fuzz
