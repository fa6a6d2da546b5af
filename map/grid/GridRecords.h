#pragma once
// The grid library's enums and plain records, and the two-dimensional cell
// array its data objects keep per cell.
//
// Cells are addressed by column and row, both from 1; a running cell index
// counts row by row: k = (Row - 1) * Cols + Col.
#include "map/contracts/Records.h"
#include "vb/Error.h"

#include <QString>

#include <cstdint>
#include <limits>
#include <vector>

namespace ovngrid {

// Which corner of the grid X0 and y0 denote. The grid's own routines tell
// only dgCPLeftTop (rows counted downwards from y0, the top edge) from every
// other value (rows counted upwards from y0, the bottom edge).
enum dgCornerPosition : int32_t {
    dgCPLeftTop = 0,
    dgCPLeftBottom = 1,
    dgCPRightTop = 2,
    dgCPRightBottom = 3,
};

// How the cells between two cells are selected.
enum slOption : int32_t {
    slNone = 0,   // the two cells
    slPath = 1,   // the digital straight line from one to the other
    slRect = 2,   // every cell of the rectangle they span
    slBorder = 3, // the cells on that rectangle's border
};

// A calendar date and clock time, accumulated by AddSecondsToDate.
struct TDateTimeParts {
    int32_t Year = 0;
    int32_t Month = 0;
    int32_t Day = 0;
    int32_t Hour = 0;
    int32_t Minute = 0;
    int32_t Second = 0;
};

// One cell reference of a changed-cell list.
struct TCellRef {
    int32_t Col = 0;
    int32_t Row = 0;
    friend bool operator==(const TCellRef&, const TCellRef&) = default;
};

// One record of a time step of incremental data: the cell's class from this
// step on and the class it had just before.
struct TCellChange {
    int32_t Col = 0;
    int32_t Row = 0;
    int16_t NewClass = 0;
    int16_t PreviousClass = 0;
};

// One time step of incremental data: its date and time and its records
// (1..RecordCount; element 0 unused).
struct TTimeStep {
    double Time = 0;
    std::vector<TCellChange> Records{TCellChange{}};
    int32_t RecordCount = 0;
};

// One tile of a tiled grid layer: its absolute file name, its world extent
// and its header, both as the raster library reads them.
struct TGridTile {
    QString FileName;
    TRectDouble Extent;
    TTopoHeader Header;
};

// A grid layer's drawing record: what the grid rendering reads of a layer
// to draw it, handed out as a copy by CD2Grid::DrawInfo (map units unless
// stated). FirstCellX and FirstCellY are the outer edges of the first
// visible column and row, which the rendering fills in its own copy (the
// layer leaves them 0); Spare is carried as the last record given to the
// layer left it. Cell sizes are never negative in the record.
struct TGridDrawInfo {
    double X0 = 0;
    double y0 = 0;
    double FirstCellX = 0;
    double FirstCellY = 0;
    int32_t CornerPosition = 0; // dgCornerPosition
    int32_t Cols = 0;
    int32_t Rows = 0;
    int32_t FirstVisibleCol = 0;
    int32_t LastVisibleCol = 0;
    int32_t FirstVisibleRow = 0;
    int32_t LastVisibleRow = 0;
    double ColWidth = 0;
    double RowWidth = 0;
    double PixelsPerX = 0; // pixels per map unit
    double PixelsPerY = 0;
    double ZoomWindowXMin = 0;
    double ZoomWindowXMax = 0;
    double ZoomWindowYMin = 0;
    double ZoomWindowYMax = 0;
    double Spare = 0;
    int32_t FillColor = 0; // 0x00BBGGRR
    int32_t FillStyle = 0; // mplFillStyle
    int32_t LineColor = 0;
    int32_t LineStyle = 0; // mplLineStyle
    double LineWidth = 0;
};

// The settings of a value grid's last read for drawing: the reader's
// alignment, its area window (edges in map units, the size read into, band
// and block), the part of the array that holds cells, the band or block
// comparison, and a flag that forces the next read (set when cells were
// written). The next drawing skips the read when every setting is the same
// and Changed is not set.
struct TAreaReadState {
    bool AlignToLongBoundary = false;
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
    int32_t DestinationCols = 0;
    int32_t DestinationRows = 0;
    int32_t CurrentBand = 0;
    int32_t CurrentBlock = 0;
    int32_t FirstCol = 0;
    int32_t FirstRow = 0;
    int32_t LastCol = 0;
    int32_t LastRow = 0;
    bool CompareEnabled = false;
    int32_t CompareBand = 0;
    int32_t CompareBlock = 0;
    int32_t CompareOption = 0;
    bool Changed = false;
};

// The layer's name and styles kept in a binary tile index (the fields the
// grid library reads or writes; the others are written as 0).
struct TTileIndexHeader {
    TRectSingle Extent;
    QString Name; // 16 characters, padded with blanks
    int16_t LineStyle = 0;
    int32_t LineColor = 0;
    float LineWidth = 0;
    int16_t SymbolStyle = 0;
    float SymbolSize = 0;
    int16_t FillStyle = 0;
    int32_t FillColor = 0;
};

// A value per cell, indexed (column, row) with the columns varying fastest,
// over the columns firstCol..lastCol and rows firstRow..lastRow. Access
// outside the bounds raises 9 (subscript out of range); a dimensioning of
// more than kMaxCells cells raises 7 (out of memory) instead of trying.
template <class T>
class CellGrid {
public:
    // A grid of 2^28 cells of doubles takes 2 GiB: far beyond any grid the
    // library draws.
    static constexpr int64_t kMaxCells = int64_t(1) << 28;

    CellGrid() = default;

    // ReDim (firstCol To lastCol, firstRow To lastRow), every cell T{}.
    void ReDim(int32_t firstCol, int32_t lastCol, int32_t firstRow, int32_t lastRow)
    {
        const int64_t cols = int64_t(lastCol) - firstCol + 1, rows = int64_t(lastRow) - firstRow + 1;
        if (cols < 0 || rows < 0) vb::raise(vb::err::SubscriptOutOfRange);
        if (cols * rows > kMaxCells) vb::raise(vb::err::OutOfMemory);
        firstCol_ = firstCol;
        firstRow_ = firstRow;
        cols_ = int32_t(cols);
        rows_ = int32_t(rows);
        cells_.assign(size_t(cols * rows), T{});
        dimensioned_ = true;
    }
    void Erase()
    {
        cells_ = {};
        cols_ = rows_ = firstCol_ = firstRow_ = 0;
        dimensioned_ = false;
    }
    // Every cell back to T{}, bounds kept.
    void fill(T value) { std::fill(cells_.begin(), cells_.end(), value); }

    bool isDimensioned() const { return dimensioned_; }
    int32_t firstCol() const { return firstCol_; }
    int32_t lastCol() const { return firstCol_ + cols_ - 1; }
    int32_t firstRow() const { return firstRow_; }
    int32_t lastRow() const { return firstRow_ + rows_ - 1; }
    bool contains(int32_t col, int32_t row) const
    {
        return dimensioned_ && col >= firstCol_ && col - firstCol_ < cols_ && row >= firstRow_ && row - firstRow_ < rows_;
    }

    T& operator()(int32_t col, int32_t row) { return cells_[offset(col, row)]; }
    const T& operator()(int32_t col, int32_t row) const { return cells_[offset(col, row)]; }

    friend bool operator==(const CellGrid&, const CellGrid&) = default;

private:
    size_t offset(int32_t col, int32_t row) const
    {
        if (!contains(col, row)) vb::raise(vb::err::SubscriptOutOfRange);
        return size_t(int64_t(row - firstRow_) * cols_ + (col - firstCol_));
    }

    std::vector<T> cells_;
    int32_t firstCol_ = 0, firstRow_ = 0, cols_ = 0, rows_ = 0;
    bool dimensioned_ = false;
};

} // namespace ovngrid
