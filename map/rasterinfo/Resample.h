#pragma once
// Block resampling of band-interleaved grids, the cell arithmetic of grid
// conversion: the first band of the first block of an input (BIL, BIP, BSQ,
// LAN/GIS), optionally cut to a window, optionally shrunk by combining
// square blocks of cells into one (their mean, or for 8-bit input their
// most frequent value), written as 8-, 16-, 32- or 64-bit values.
#include "map/contracts/Records.h"

#include <QString>

#include <cstdint>

class QFile;

namespace ovninfo {

// How a block of cells becomes one value.
enum infConversion : int32_t { infDefault = 0, infOccurence = 1 };

struct TResamplePlan {
    int32_t StartCol = 1; // first input column and row used, from 1
    int32_t StartRow = 1;
    int32_t OutCols = 0;
    int32_t OutRows = 0;
    int32_t Block = 1;    // side of the square of input cells of one output cell
    int32_t MinValid = 1; // fewest valid cells a block needs for a value
    int64_t RowStride = 0;
    int64_t StartOffset = 0; // of column StartCol in row 1 of band 1, block 1
    int64_t ValueStride = 0; // bytes from one column of band 1 to the next
    int32_t InBits = 0;
    int32_t OutCode = 0; // binFileType
    float NoDataSingle = 0;
    bool Swap = false;
    bool Occurrence = false;
};

// The plan for a header; false (nothing touched) for the most-frequent rule
// on input that is not 8-bit, a window that starts in or beyond the last
// column or row, an output without cells, or a bit depth without a type.
bool PlanResample(const TTopoHeaderExt& header, int32_t outCode, const TRectLong& clipExtent, bool clipActive,
                  int32_t blockWidthToCompress, int32_t minValidCells, int32_t convertOption, TResamplePlan& plan);

// Reads the input rows by their offsets and appends the output rows.
// Raises 6 for a value the output type cannot hold (NoData included), a
// most-frequent count above 255, an invalid mean or a 64-bit value beyond
// the single range; 62 when the input ends before a row it needs; 57 when
// a write fails. With generateStatistics the extremes of the values that
// blocks got are kept in minimum, maximum and found.
void ResampleRows(QFile& input, QFile& output, const TResamplePlan& plan, bool generateStatistics, double& minimum,
                  double& maximum, bool& found);

// The output's header: one band, one block, no skipped bytes, little-endian,
// the window's origin and the block's cell sizes.
TTopoHeaderExt BuildResampledHeader(const TTopoHeaderExt& input, const TResamplePlan& plan, int32_t nrOfBitsOut,
                                    const QString& outputFile);

} // namespace ovninfo
