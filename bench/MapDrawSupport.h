// What the map-drawing benchmarks share: one layer file drawn through a map
// into a 1920 x 1080 image, the whole map each iteration.
#pragma once

#include "gdi/Gdi.h"
#include "map/document/Display.h"
#include "map/document/Map.h"

#include <QImage>
#include <QString>
#include <benchmark/benchmark.h>

#include <memory>

inline void drawLayerFullHd(benchmark::State& state, const QString& layerFile)
{
    auto map = std::make_shared<CMap>();
    if (!map->Layers()->Add(layerFile)) {
        state.SkipWithError("layer not loaded");
        return;
    }
    QImage image(1920, 1080, QImage::Format_RGB32);
    const int32_t dc = gdi::CreateImageDC(image);
    map->Display()->sethDC(dc);
    map->Display()->SetDisplay(0, 0, 1000, 560, 0, 0, 1920, 1080);
    for (auto _ : state) {
        image.fill(Qt::white);
        map->DrawMap();
    }
    gdi::DeleteDC(dc);
}
