#pragma once
// Map result files (extension MAP) read as grids: one column, a row per
// segment, a band per parameter and a block per output time. The "BMA"
// layout makes the band-interleaved reads step over the 4-byte time field
// that precedes every record.
#include "map/contracts/Records.h"

#include <QString>

namespace ovninfo {

// The missing value of result files as the grid's NoData: -999.999 as a
// single, so cells holding it compare equal whether read as single or
// widened to double.
inline constexpr double kMappedGridNoData = double(-999.999f);

// Builds the header from what the result data library reads of the file
// (counts, parameter names as band names, time steps as block values).
// Extent, cell sizes and origin keep their values: the facade's
// SetClientExtent places the grid. False, the record untouched, for a
// missing file or one the result library cannot open.
bool ReadMappedGridHeader(const QString& fileName, TTopoHeaderExt& header);

} // namespace ovninfo
