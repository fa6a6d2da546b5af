#pragma once
// Cell access of band-interleaved data files (layouts BIL, BIP, BSQ and the
// BMA layout of map result files) as their header record describes them:
// where a cell lies, which value type each bit depth means (8 unsigned
// byte, 16 signed 16-bit integer, 32 float, 64 double), byte order "M"
// (most significant byte first), and the single, series and list reads and
// the list write of the raster facade.
//
// Every routine opens the file, reads or writes only the bytes it needs at
// their positions (no whole-file load) and closes it again. A value that
// would lie beyond the end of the file fails the routine; nothing is ever
// read past the end. Offsets are computed in 64 bits, so data files beyond
// 2 GB work; an offset that would be negative fails.
#include "map/contracts/Records.h"
#include "vb/Array.h"
#include "vb/Variant.h"

#include <cstdint>

namespace ovninfo {

enum class BilLayout { BIL, BIP, BSQ, BMA };

// Layout trimmed and in upper case; every other text is BIL.
BilLayout bilLayout(const TTopoHeaderExt& header);
// Bytes between one row and the next of one band: BandRowBytes for BSQ,
// TotalRowBytes otherwise.
int64_t rowStride(const TTopoHeaderExt& header);

// The byte offset of (column, band, block) in row 1. Raises 6 when it does
// not fit 64 bits.
int64_t CellOffset(const TTopoHeaderExt& header, int32_t column, int32_t band, int32_t block);
// The byte offset of (column, row, band, block).
int64_t cellPosition(const TTopoHeaderExt& header, int32_t column, int32_t row, int32_t band, int32_t block);

// One cell, typed by the bit depth (Byte, Integer, Single, Double). On
// failure (another bit depth, a missing file, a cell beyond the end) value
// becomes NoData as a Double and the result is false.
bool ReadCellValue(vb::Variant& value, const TTopoHeaderExt& header, int32_t column, int32_t row, int32_t band,
                   int32_t block);

// The cell through all blocks: values(1..nBlocks), typed as ReadCellValue's.
// A band outside 1..nBands gives false and touches nothing; another failure
// sets count to nBlocks and leaves values not dimensioned.
bool ReadCellSeries(vb::Array<vb::Variant>& values, int32_t& count, const TTopoHeaderExt& header, int32_t column,
                    int32_t row, int32_t band);

// values(i) = the cell (columns(i), rows(i)) as a double for each marked i
// from first to last (0 and 0: the whole lists), NoData for each unmarked
// one. values must already cover first..last. False on a failure; entries
// filled before it keep their values.
bool ReadCellValues(vb::Array<double>& values, const TTopoHeaderExt& header, const vb::Array<int32_t>& columns,
                    const vb::Array<int32_t>& rows, const vb::Array<bool>& marks, int32_t band, int32_t block,
                    int32_t first, int32_t last);

// Writes each marked values(i) into its cell, converted to the cell type
// (8 and 16 bits rounded half to even; a value outside the type's range is
// an error). False on a failure; values written before it stay. Cells beyond
// the end of the file are refused: the file never grows.
bool WriteCellValues(const vb::Array<double>& values, const TTopoHeaderExt& header,
                     const vb::Array<int32_t>& columns, const vb::Array<int32_t>& rows,
                     const vb::Array<bool>& marks, int32_t band, int32_t block, int32_t first, int32_t last);

} // namespace ovninfo
