#pragma once
// What the map's selection asks of a vector layer: the kind its hit tests
// and highlights take, the hit test at a map point, and the exclusive-or
// highlight of one record or of the records of one identifier (the same
// call takes it off again). The vector layer implements it; grid layers
// answer GridSelectionLayer.
#include "map/contracts/Records.h"

#include <QString>

#include <cstdint>
#include <vector>

// What one hit test found: the tile, and per hit (from 0) the record's
// position, type, identifier and name; Extent is the topmost hit's box,
// Extents every hit's.
struct SelectionHit {
    int32_t TileIndex = 0;
    std::vector<int32_t> VectorIndex{0};
    std::vector<int32_t> VectorType{0};
    std::vector<QString> VectorID{QString()}, VectorName{QString()};
    TRectDouble Extent;
    std::vector<TRectDouble> Extents;
    int32_t count = 0;
};

class VectorSelectionLayer {
public:
    virtual ~VectorSelectionLayer() = default;
    // The layer's type, but an own vector file for a foreign file that was
    // converted on load.
    virtual int32_t SelectionKind() = 0;
    // The hit at (x, y): all hits with All, else the topmost. UnitsPerPixel
    // and UnitsPerFramePixel are map units per pixel of the viewport and of
    // the frame; hDC is the map's device (for symbols sized by their font).
    virtual bool HitTestAt(double x, double y, bool All, int32_t hDC, double UnitsPerPixel, double UnitsPerFramePixel,
                           SelectionHit& Hit) = 0;
    // The highlight of one record (from 1) of a tile (0 for the layer's file).
    virtual void InvertRecord(TDevice& Device, int32_t Tile, int32_t VectorIndex, int32_t XORColor,
                              int32_t XORWeight) = 0;
    // The highlight of the records of an identifier.
    virtual void InvertByID(TDevice& Device, const QString& ID, int32_t XORColor, int32_t XORWeight) = 0;
};
