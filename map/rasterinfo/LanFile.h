#pragma once
// LAN/GIS files: a 128-byte little-endian header (pixel type, bands,
// columns, rows, the upper-left cell centre and the cell sizes) followed by
// BIL data, read like any band-interleaved file.
#include "map/contracts/Records.h"

#include <QString>

namespace ovninfo {

// Fills header from the file's own header (SkipBytes 128, Layout "BIL").
// False for an empty name, a missing or short file, a band count below 1,
// negative sizes or row sizes beyond 32 bits; fields set before the failure
// keep their values. extension is handed to the definition files.
bool ReadLanHeader(const QString& fileName, TTopoHeaderExt& header, const QString& extension);

} // namespace ovninfo
