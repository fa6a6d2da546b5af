#pragma once
// Band (.bnd) and block (.bld) definition files: optional side files that
// name the bands and blocks of a raster file and give each block a value
// (its date). Every header reader applies them after it has set the band
// and block counts.
#include "map/contracts/Records.h"

#include <QString>

namespace ovninfo {

// Sizes the band and block lists to nBands and nBlocks (a list of another
// size starts afresh), names unnamed bands "Band n" and applies the files.
// False on an error (a negative count).
bool ReadDefinitions(const QString& rasterFile, const QString& dataExtension, TTopoHeaderExt& header);

// Applies one kind of file: "BAND" (names from [Band definition]) or
// "BLOCK" (names from [Block definition], values from
// [Block DateValue definition]); any other kind does nothing.
void ReadDefinitionFile(const QString& kind, const QString& rasterFile, TTopoHeaderExt& header);

} // namespace ovninfo
