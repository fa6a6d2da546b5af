#pragma once
// Highlights of selected vectors: the vector drawn once more over the map
// with the exclusive-or raster operation, so that a second drawing restores
// the picture. Polygons get a diagonal cross hatch (outlines only for a
// transparent fill), points a square, all in the highlight colour with the
// extra width in pixels.
// Shape-file layers are highlighted by the shape-file routines.
#include "map/contracts/Records.h"

#include <QString>

#include <vector>

class CVectorLayer;

// Vectors by their 1-based positions (Selection's first NrSelected
// entries) in the layer's own file (its converted file when that exists)
// or, for TileIndex 1..TilesCount, in that tile. Errors never leave it.
void DrawMPLSelection(TDevice& Device, CVectorLayer& Layer, int32_t TileIndex, int32_t NrSelected,
                      const std::vector<int32_t>& Selection, int32_t Color, int32_t Weight);
// Every vector of FileName whose ID equals ID (trimmed, without regard to
// case). Errors never leave it.
void DrawMPLSelectionByID(TDevice& Device, CVectorLayer& Layer, const QString& FileName, const QString& ID,
                          int32_t Color, int32_t Weight);
// Every vector with that ID in all files of a vector layer (own files, its
// tiles, or shape files through the installed routines); the result of the
// last highlight drawn, False when none was drawn.
bool DrawSelectionByID(TDevice& Device, CVectorLayer& Layer, const QString& ID, int32_t XORColor, int32_t XORWeight);
