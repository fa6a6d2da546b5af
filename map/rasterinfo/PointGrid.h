#pragma once
// Two more text raster formats. A point-list grid (GRD) lists one grid
// point per line, "GRID x y value"; its geometry comes from the distinct
// coordinates. A KDH text grid has 23 header lines with Dutch keywords
// (NX, NY, X-ONDER, Y-BOVEN, X-STAP, ...) followed by the values: binary
// doubles in a .kdh file, text rows in a .txt file, the southernmost row
// first.
#include "map/contracts/Records.h"
#include "vb/Array.h"

#include <QString>

#include <cstdint>

namespace ovninfo {

// Layout "GRID", nBits 64, NoData -999; cell sizes are the smallest
// spacings of the distinct x and y texts (1 when there is none). False for
// a file that is no text or a line that does not begin with the tag.
bool ReadPointGridHeader(const QString& fileName, TTopoHeaderExt& header);

// Binary copy of a point list, as ConvertAsciiToBil: for 8, 16 and 64 bits
// the lines are taken as the cells in raster order; for 32 bits every line
// is placed in its cell by its coordinates (cells no line names hold
// NoData; points outside the grid are left out).
bool ConvertPointGridToBil(const TTopoHeaderExt& header, int32_t fileType, double& maximum, double& minimum,
                           bool& found, const QString& folder, TTopoHeaderExt& out);

// Reads the 23 header lines (Layout "KDH") and gives the 1-based position
// of the first character of line 24, where the values begin. False for a
// file whose first line does not begin with "identificatie" or that has
// fewer lines.
bool ReadKdhHeader(const QString& fileName, TTopoHeaderExt& header, int32_t& dataStart);

// Binary copy of a KDH (binary doubles) or TXT (text rows in the user's
// number format) grid, rows turned so that north comes first. dataStart 0
// is computed from the file's length and given back.
bool ConvertKdhToBil(const TTopoHeaderExt& header, int32_t fileType, double& maximum, double& minimum, bool& found,
                     const QString& folder, TTopoHeaderExt& out, int32_t& dataStart);

// Binary insertion sort of values(lower .. last) (last beyond the upper
// bound: the upper bound), ascending or descending. Without order the array
// comes back as the sorted part alone; with order the array stays and
// order(i) lists the original index of the i-th value in sorted order.
// False when last is below the lower bound.
template <class T>
bool SortValues(vb::Array<T>& values, int32_t last, bool descending, vb::Array<int32_t>* order = nullptr);

} // namespace ovninfo
