/*
 * Turns a grid into a smaller or cut-out one in three steps that share a TResamplePlan.
 * PlanResample checks the request and works out sizes, strides and offsets once; ResampleRows
 * trusts these numbers and does the reading, combining and writing; BuildResampledHeader derives
 * the matching georeference from the same plan. The plan must therefore come from a successful
 * PlanResample on the header of the file that is read. Values travel as doubles between input and
 * output type, while NoData is compared in single precision.
 */
#include "map/rasterinfo/Resample.h"

#include "map/rasterinfo/AsciiGrid.h"
#include "map/rasterinfo/BilData.h"
#include "map/rasterinfo/BinaryCopy.h"
#include "map/rasterinfo/Helpers.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <QFile>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace ovninfo {

namespace {

const QString kSourceResample = QStringLiteral("modConvert");

// One input value at p as a double.
double valueAt(const char* p, int32_t bits, bool swap)
{
    // Bytes count as unsigned (0xC8 is 200) and 16-bit values as signed. The wider types are
    // copied out with memcpy because p need not be aligned for them. The default branch reads 8
    // bytes, so callers must pass no other width than 8, 16, 32 or 64.
    switch (bits) {
    case 8:
        return double(uint8_t(*p));
    case 16: {
        int16_t v;
        std::memcpy(&v, p, 2);
        return double(swap ? SwapInteger(v) : v);
    }
    case 32: {
        float v;
        std::memcpy(&v, p, 4);
        return double(swap ? SwapSingle(v) : v);
    }
    default: {
        double v;
        std::memcpy(&v, p, 8);
        return swap ? SwapDouble(v) : v;
    }
    }
}

} // namespace

bool PlanResample(const TTopoHeaderExt& h, int32_t outCode, const TRectLong& clip, bool clipActive,
                  int32_t blockWidthToCompress, int32_t minValidCells, int32_t convertOption, TResamplePlan& plan)
{
    // The most-frequent rule counts in a table of 256 entries indexed by the cell value, which
    // fits 8-bit cells alone.
    if (convertOption == infOccurence && h.nBits != 8)
        return false;
    TResamplePlan p;
    int64_t cols = h.nCols, rows = h.nRows;
    if (clipActive) {
        p.StartCol = clip.xMin;
        p.StartRow = clip.yMin;
        if (p.StartCol >= h.nCols || p.StartRow >= h.nRows)
            return false;
        // The window's end is cut to the grid and both ends count: columns 3 to 20 of a 10-column
        // grid give 10 - 3 + 1 = 8.
        cols = int64_t(std::min(clip.xMax, h.nCols)) - p.StartCol + 1;
        rows = int64_t(std::min(clip.yMax, h.nRows)) - p.StartRow + 1;
    }
    p.Block = std::max(blockWidthToCompress, 1);
    // Without shrinking, minValidCells is ignored: a valid cell passes through and a NoData cell,
    // with a count of 0, stays NoData.
    if (p.Block == 1) {
        p.OutCols = int32_t(cols);
        p.OutRows = int32_t(rows);
        p.MinValid = 1;
    } else {
        // Cells that do not fill a whole block at the right and bottom are dropped: 8 columns in
        // blocks of 3 give 2 output columns, and the last 2 columns are not used.
        p.OutCols = int32_t(cols / p.Block);
        p.OutRows = int32_t(rows / p.Block);
        p.MinValid = minValidCells;
    }
    // This also refuses a reversed window, whose count of columns or rows came out zero or
    // negative.
    if (p.OutCols <= 0 || p.OutRows <= 0)
        return false;
    if (h.nBits != 8 && h.nBits != 16 && h.nBits != 32 && h.nBits != 64)
        return false;
    if (bytesOf(outCode) == 0)
        return false;
    p.InBits = h.nBits;
    p.RowStride = rowStride(h);
    // Band 1 of a pixel-interleaved file lies every nBands values.
    p.ValueStride = int64_t(h.nBits / 8) * (bilLayout(h) == BilLayout::BIP ? std::max(h.nBands, 1) : 1);
    p.OutCode = outCode;
    p.NoDataSingle = float(h.NoData);
    p.Swap = h.ByteOrder == QLatin1String("M");
    p.Occurrence = convertOption == infOccurence;
    try {
        p.StartOffset = CellOffset(h, p.StartCol, 1, 1);
    } catch (const vb::Error&) {
        return false;
    }
    plan = p;
    return true;
}

void ResampleRows(QFile& input, QFile& output, const TResamplePlan& plan, bool generateStatistics, double& minimum,
                  double& maximum, bool& found)
{
    const int64_t span = int64_t(plan.OutCols) * plan.Block; // values of one input row
    const int64_t b = plan.InBits / 8;
    // The last value needs just its own bytes, not a full stride. With three interleaved 8-bit
    // bands and 10 columns, that is 9 * 3 + 1 = 28 bytes, so a row can end right after its last
    // band 1 value.
    const int64_t rowBytes = (span - 1) * plan.ValueStride + b;
    // The last row read must lie in the file: a header that claims more is
    // refused before anything is sized by it.
    const int64_t lastRow = int64_t(plan.StartRow) + int64_t(plan.OutRows) * plan.Block - 1;
    if ((lastRow - 1) * plan.RowStride + plan.StartOffset + rowBytes > input.size())
        vb::raise(vb::err::InputPastEndOfFile, kSourceResample);
    std::vector<char> raw(static_cast<std::size_t>(rowBytes));
    std::vector<double> block(std::size_t(span) * std::size_t(plan.Block));
    std::vector<double> out(std::size_t(plan.OutCols));
    std::vector<char> valid(std::size_t(plan.OutCols));
    const int32_t outBytes = bytesOf(plan.OutCode);
    std::vector<char> outRow(std::size_t(plan.OutCols) * std::size_t(outBytes));
    std::array<int32_t, 256> counts{};
    int32_t highestSeen = 0;
    // NoData goes out in its single-precision form, even to 64-bit output.
    const double noData = double(plan.NoDataSingle);
    // The range starts from the caller's values, so one range can be carried through several
    // calls.
    RunningRange range{found, minimum, maximum};

    for (int32_t R = 1; R <= plan.OutRows; ++R) {
        for (int32_t j = 0; j < plan.Block; ++j) {
            const int64_t r = int64_t(plan.StartRow) + int64_t(R - 1) * plan.Block + j;
            const int64_t at = (r - 1) * plan.RowStride + plan.StartOffset;
            // A row the file does not hold whole ends the conversion.
            if (!input.seek(at) || input.read(raw.data(), rowBytes) != rowBytes)
                vb::raise(vb::err::InputPastEndOfFile, kSourceResample);
            double* dst = block.data() + std::size_t(j) * std::size_t(span);
            for (int64_t i = 0; i < span; ++i)
                dst[i] = valueAt(raw.data() + i * plan.ValueStride, plan.InBits, plan.Swap);
        }
        for (int32_t C = 0; C < plan.OutCols; ++C) {
            int32_t n = 0;
            double sum = 0;
            // Clearing up to highestSeen is enough, because it is not lowered between cells and so
            // covers every counter used so far.
            if (plan.Occurrence)
                std::fill(counts.begin(), counts.begin() + highestSeen + 1, 0);
            for (int32_t j = 0; j < plan.Block; ++j) {
                const double* row = block.data() + std::size_t(j) * std::size_t(span) + std::size_t(C) * plan.Block;
                for (int32_t i = 0; i < plan.Block; ++i) {
                    const double v = row[i];
                    // Converting a finite double beyond the single range to float is undefined, so
                    // this test has to come before the NoData comparison.
                    if (plan.InBits == 64 && std::isfinite(v) && std::fabs(v) > FLT_MAX)
                        vb::raise(vb::err::Overflow, kSourceResample);
                    // Both sides are singles, so a 64-bit cell that differs from NoData only
                    // beyond single precision still counts as NoData.
                    if (float(v) == plan.NoDataSingle)
                        continue;
                    ++n;
                    if (plan.Occurrence) {
                        const int32_t k = int32_t(v);
                        highestSeen = std::max(highestSeen, k);
                        // A block of 16 by 16 equal cells reaches 256 and raises here.
                        if (++counts[std::size_t(k)] > 255)
                            vb::raise(vb::err::Overflow, kSourceResample);
                    } else {
                        sum += v;
                    }
                }
            }
            double value = noData;
            // For cells 4, 6, 8 and NoData, n is 3 and the mean is 18 / 3 = 6. With MinValid 4 the
            // same block becomes NoData.
            if (n >= plan.MinValid) {
                if (plan.Occurrence) {
                    int32_t best = 0;
                    // The strict comparison gives a tie to the smaller value: if 3 and 7 both
                    // occur twice, 3 wins.
                    for (int32_t v = 1; v <= highestSeen; ++v)
                        if (counts[std::size_t(v)] > counts[std::size_t(best)])
                            best = v;
                    value = best;
                } else {
                    value = sum / n;
                    // A block without valid cells gets here when MinValid is zero or less, and 0 /
                    // 0 is then reported as a division by zero. A NaN or infinite input cell makes
                    // the mean invalid and is reported as an overflow.
                    if (!std::isfinite(value))
                        vb::raise(n == 0 ? vb::err::DivisionByZero : vb::err::Overflow, kSourceResample);
                }
            }
            out[std::size_t(C)] = value;
            // Validity is kept apart from the value, so that NoData fill stays out of the
            // statistics while a mean that happens to equal NoData is still counted.
            valid[std::size_t(C)] = n >= plan.MinValid;
        }
        for (int32_t C = 0; C < plan.OutCols; ++C) {
            char* stored = outRow.data() + std::size_t(C) * std::size_t(outBytes);
            storeValue(out[std::size_t(C)], outBytes, stored);
            // The statistics describe the values as stored (rounded to
            // whole numbers or to single precision).
            if (generateStatistics && valid[std::size_t(C)])
                range.add(valueAt(stored, outBytes * 8, false));
        }
        if (output.write(outRow.data(), qint64(outRow.size())) != qint64(outRow.size()))
            vb::raise(vb::err::DeviceIOError, kSourceResample);
        // The range is handed back after each written row, so if a later row raises, the caller
        // holds the extremes of the rows already written.
        found = range.found;
        minimum = range.minimum;
        maximum = range.maximum;
    }
}

TTopoHeaderExt BuildResampledHeader(const TTopoHeaderExt& in, const TResamplePlan& plan, int32_t nrOfBitsOut,
                                    const QString& outputFile)
{
    TTopoHeaderExt h = in;
    h.FileName = outputFile;
    h.ByteOrder = QStringLiteral("I");
    h.Layout = QStringLiteral("BIL");
    h.nCols = plan.OutCols;
    h.nRows = plan.OutRows;
    h.nBits = nrOfBitsOut;
    h.nBands = 1;
    h.nBlocks = 1;
    h.SkipBytes = 0;
    h.BandGapBytes = 0;
    // The product is taken in 64 bits: 40,000,000 columns of 64 bits exceed 32 bits before the
    // division by 8, though the 320,000,000 bytes fit.
    h.BandRowBytes = h.TotalRowBytes = int32_t(int64_t(plan.OutCols) * nrOfBitsOut / 8);
    h.Xdim = plan.Block * in.Xdim;
    h.Ydim = plan.Block * in.Ydim;
    // With xMin 100, cells of 10, StartCol 3, blocks of 3 and 2 output columns, xMin becomes 120,
    // Xdim 30 and xMax 180. The right edge is computed from the output size, so it leaves out the
    // dropped cells.
    h.Extent.xMin = in.Extent.xMin + (plan.StartCol - 1) * in.Xdim;
    h.Extent.yMax = in.Extent.yMax - (plan.StartRow - 1) * in.Ydim;
    h.Extent.xMax = h.Extent.xMin + plan.OutCols * h.Xdim;
    h.Extent.yMin = h.Extent.yMax - plan.OutRows * h.Ydim;
    // The map origin is the centre of the upper left cell, half an output cell inside the extent:
    // 120 + 15 = 135 in that example.
    h.ULXmap = h.Extent.xMin + h.Xdim * 0.5;
    h.ULYmap = h.Extent.yMax - h.Ydim * 0.5;
    if (h.BandProperties.isDimensioned() && h.BandProperties.size() > 1)
        h.BandProperties.ReDimPreserve(h.BandProperties.LBound());
    if (h.BlockProperties.isDimensioned() && h.BlockProperties.size() > 1)
        h.BlockProperties.ReDimPreserve(h.BlockProperties.LBound());
    return h;
}

} // namespace ovninfo
