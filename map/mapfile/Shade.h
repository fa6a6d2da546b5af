#pragma once
// The shading and isoline key groups of a value grid's thematic sub-section
// in the map document file, read and written through the settings
// contracts. Isoline colours are decimal (all other colours hexadecimal).
#include "map/mapfile/MapFileText.h"

class IDataShade2;
class IDataIsoline;

// Each key on its own: a value that cannot be read or set costs that key.
void WriteShade(mapfile::MapFileWriter& w, IDataShade2& Shade);
void ReadShade(const mapfile::MapFileReader& r, IDataShade2& Shade);
// The first failure ends the group and passes to the caller.
void WriteIsoline(mapfile::MapFileWriter& w, IDataIsoline& Isoline);
void ReadIsoline(const mapfile::MapFileReader& r, IDataIsoline& Isoline);
