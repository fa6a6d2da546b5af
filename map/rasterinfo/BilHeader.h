#pragma once
// The text header (.hdr) of a band-interleaved raster: the keywords the
// reader takes (both the BIL family, ULXMAP/XDIM/NBITS..., and the ASCII-grid
// style of float grids, XLLCORNER/CELLSIZE/BYTEORDER LSBFIRST...), their
// defaults, the derived row sizes and extent, and the writer.
#include "map/contracts/Records.h"

#include <QString>

namespace ovninfo {

// Reads headerFile into header. dataExtension is the data file's extension
// as the caller has it ("bil", "DEM", ""); it names the world file that may
// place the grid and is handed to the definition files. False when the file
// is missing or damaged (an integer keyword that is no number, a count below
// 1 for bands or blocks, a negative row or column count, row sizes that do
// not fit 32 bits, more than 32767 tokens); fields set before the failure
// keep their new values. The bands times the blocks may not exceed the
// bytes of the data file (or of the header, when no data file is found):
// the band and block lists are sized from them.
bool ReadBilHeader(const QString& headerFile, TTopoHeaderExt& header, const QString& dataExtension);

// Writes the 15 header lines (ByteOrder ... Ydim, CR LF), and for 32- and
// 64-bit cells "PIXELTYPE FLOAT" after them, so that other readers of the
// layout take the cells for floating point. SkipBytes, the file
// name and the band and block properties are not written. Raises vb::Error
// (75, "WriteBilHeader") when the file cannot be written; an old file then
// stays as it was.
bool WriteBilHeader(const QString& headerFile, const TTopoHeaderExt& header);

// The outer edges of a grid from its upper-left cell centre, cell sizes and
// size.
void setExtentFromOrigin(TTopoHeaderExt& header);

} // namespace ovninfo
