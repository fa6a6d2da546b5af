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
#include <variant>
#include <vector>

namespace ovninfo {

class CCompare;

enum class BilLayout { BIL, BIP, BSQ, BMA };

// Whether a grid or tile of that extent holds the point: the western and
// northern edges belong to it, the eastern and southern edges do not.
inline bool extentHolds(const TRectDouble& e, double x, double y)
{
    return e.xMin <= x && x < e.xMax && e.yMin < y && y <= e.yMax;
}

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
// With a comparison in force (compare enabled, CompareActive) the value is
// the difference to the compared band and block, typed as the comparison
// kernels give it (8 bits: Integer, 16 bits: Single).
// pastEnd (when given) is set when the cell lies beyond the end of the file
// (a file cut short), and left alone otherwise.
bool ReadCellValue(vb::Variant& value, const TTopoHeaderExt& header, int32_t column, int32_t row, int32_t band,
                   int32_t block, const CCompare* compare = nullptr, bool* pastEnd = nullptr);

// Whether the data file the header describes (its FileName) ends before
// the last byte of its last cell (of the last band and block): a file cut
// short. False for a whole file and for one that cannot be judged (no cell
// type for the bit depth, a text layout, a file that cannot be opened).
bool BilDataEndsEarly(const TTopoHeaderExt& header);

// The cell through all blocks: values(1..nBlocks), typed as ReadCellValue's.
// A band outside 1..nBands gives false and touches nothing; another failure
// sets count to nBlocks and leaves values not dimensioned.
// With a comparison every block is compared with the compared band of the
// same block.
bool ReadCellSeries(vb::Array<vb::Variant>& values, int32_t& count, const TTopoHeaderExt& header, int32_t column,
                    int32_t row, int32_t band, const CCompare* compare = nullptr);

// values(i) = the cell (columns(i), rows(i)) as a double for each marked i
// from first to last (0 and 0: the whole lists), NoData for each unmarked
// one. values must already cover first..last. False on a failure; entries
// filled before it keep their values. The first cell beyond the end of the
// file ends the read (false), and sets pastEnd when given.
bool ReadCellValues(vb::Array<double>& values, const TTopoHeaderExt& header, const vb::Array<int32_t>& columns,
                    const vb::Array<int32_t>& rows, const vb::Array<bool>& marks, int32_t band, int32_t block,
                    int32_t first, int32_t last, const CCompare* compare = nullptr, bool* pastEnd = nullptr);

// Writes each marked values(i) into its cell, converted to the cell type
// (8 and 16 bits rounded half to even; a value outside the type's range is
// an error). False on a failure; values written before it stay. Cells beyond
// the end of the file are refused: the file never grows.
bool WriteCellValues(const vb::Array<double>& values, const TTopoHeaderExt& header,
                     const vb::Array<int32_t>& columns, const vb::Array<int32_t>& rows,
                     const vb::Array<bool>& marks, int32_t band, int32_t block, int32_t first, int32_t last);

// A typed 2-D area: columns firstCol..lastCol (the first index, fastest in
// memory; lastCol includes the row padding) by rows firstRow..lastRow.
template <class T>
struct AreaArray {
    int32_t firstCol = 0, lastCol = -1, firstRow = 0, lastRow = -1;
    std::vector<T> cells;
    int32_t width() const { return lastCol - firstCol + 1; }
    T& at(int32_t col, int32_t row)
    {
        return cells[std::size_t(row - firstRow) * std::size_t(width()) + std::size_t(col - firstCol)];
    }
    const T& at(int32_t col, int32_t row) const
    {
        return cells[std::size_t(row - firstRow) * std::size_t(width()) + std::size_t(col - firstCol)];
    }
};
// The smallest and largest of the values added, once one was.
struct RunningRange {
    bool found = false;
    double minimum = 0;
    double maximum = 0;
    void add(double v)
    {
        if (!found) {
            minimum = maximum = v;
            found = true;
        } else if (v < minimum) {
            minimum = v;
        } else if (v > maximum) {
            maximum = v;
        }
    }
};

// Elements added at the end of a row of width elements of b bytes so that
// the row fills whole 4-byte units.
inline int32_t rowPadding(int64_t width, int64_t b)
{
    const int64_t w = width * b;
    return int32_t(((w + 3) / 4 * 4 - w) / b);
}

using AreaData = std::variant<AreaArray<uint8_t>, AreaArray<int16_t>, AreaArray<float>, AreaArray<double>>;

// Column and row ranges of an area read: xMin first column, xMax last
// column, yMax first (top) row, yMin last (bottom) row.
struct AreaRequest {
    TRectLong source;
    TRectLong target;
    bool align = false;  // pad each row to whole 4-byte units
    int32_t rowStep = 1; // used when destinationRows >= 1
    int32_t colStep = 1; // used when destinationCols >= 1
    int32_t destinationRows = 0;
    int32_t destinationCols = 0;
    int32_t band = 1;
    int32_t block = 1;
};

// Reads an area of one band and block: one positioned read of the row span
// per source row, sub-sampled by the steps (the first cell of every step,
// from the window's first column and row). Elements the read does not fill
// hold 0; cells a truncated file lacks hold NoData. With wantMinMax and
// found false on entry, minimum and maximum of the cells that differ from
// NoData (the padding does not count) are returned and found set. False
// when the file cannot be opened, the bit depth has no type, or the target
// range is empty; 6 is raised when the offsets overflow. With a comparison
// in force the compared band and block are read the same way and combined
// by the area kernels (8 bits give 16-bit cells, 16 bits float cells); the
// minimum and maximum stay those of the values read, not of the
// differences.
bool ReadArea(AreaData& area, const TTopoHeaderExt& header, const AreaRequest& request, bool wantMinMax,
              bool& found, double& minimum, double& maximum, const CCompare* compare = nullptr);

} // namespace ovninfo
