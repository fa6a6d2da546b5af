#pragma once
// The thematic sub-section of a vector layer in the map document file: the
// data file of the layer's thematic data, its binding kind, display state,
// parameter and time step, and its classification. The thematic data of a
// vector layer is reached through the interfaces of map/document/ThematicData.h,
// which the vector layer and its data object implement.
#include "map/contracts/Contracts.h"
#include "map/document/ThematicData.h"
#include "map/mapfile/MapFileText.h"

#include <QString>

#include <memory>

class CMap;
class CDataProperties;

// Writes "[Layer n:Thematic]" for a vector layer whose data is valid and
// has a file; nothing for other layers.
void WriteThematic(mapfile::MapFileWriter& w, ILayer& layer, int32_t n, const QString& mapFolder);
// Reads the sub-section at the reader's position into layer n of the map
// and registers its data set. A data file that cannot be found is reported
// once through the map's LayerDataFileNotFound.
void ReadThematic(const mapfile::MapFileReader& r, int32_t n, CMap& map, const QString& mapFolder);
