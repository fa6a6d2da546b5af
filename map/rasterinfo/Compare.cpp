/*
 * Subtracts one raster band or block from another, for single cells and for whole areas.
 * CompareActive decides whether a comparison applies and which band and block to read; the value
 * kernels then handle one cell, and the area routines run over a target range. Byte and integer
 * areas produce a new array of a wider type through combineNew, while single and double areas are
 * overwritten in place. A cell that is NoData on either side gives NoData.
 */
#include "map/rasterinfo/Compare.h"

#include "vb/Error.h"

namespace ovninfo {

namespace {

const QString kSourceCompare = QStringLiteral("modCompare");

// A new array over the target range, padded at the end of every row for
// align so that one row fills whole 4-byte units.
template <class R>
AreaArray<R> resultArray(const TRectLong& range, bool align)
{
    // Padding is counted in elements of the result type, not the source type: 5 columns of 16 bits
    // take 10 bytes, so one element is added to reach 12.
    const int32_t padding = align ? rowPadding(int64_t(range.xMax) - range.xMin + 1, int64_t(sizeof(R))) : 0;
    AreaArray<R> r;
    r.firstCol = range.xMin;
    r.lastCol = range.xMax + padding;
    // Rows run downwards from yMax, the top row with the smaller number, to yMin; the height is
    // therefore yMin - yMax + 1.
    r.firstRow = range.yMax;
    r.lastRow = range.yMin;
    r.cells.assign(std::size_t(r.width()) * std::size_t(int64_t(range.yMin) - range.yMax + 1), R(0));
    return r;
}

// Both inputs must cover the whole range, since at() does not check its indices. Padding elements
// lie outside the loops and keep the 0 they were created with.
template <class R, class T, class Kernel>
AreaArray<R> combineNew(const AreaArray<T>& a, const AreaArray<T>& b, const TRectLong& range, bool align, T noData,
                        int32_t option, Kernel kernel)
{
    AreaArray<R> out = resultArray<R>(range, align);
    for (int32_t r = range.yMax; r <= range.yMin; ++r)
        for (int32_t c = range.xMin; c <= range.xMax; ++c) {
            // Set before the kernel runs, so a raised error costs this one cell and not the whole
            // area.
            R v = R(noData);
            try {
                v = kernel(a.at(c, r), b.at(c, r), noData, option);
            } catch (const vb::Error&) {
                // an overflowing difference leaves NoData in its cell
            }
            out.at(c, r) = v;
        }
    return out;
}

template <class T>
void combineInPlace(AreaArray<T>& a, const AreaArray<T>& b, const TRectLong& range, T noData)
{
    for (int32_t r = range.yMax; r <= range.yMin; ++r)
        for (int32_t c = range.xMin; c <= range.xMax; ++c) {
            T& x = a.at(c, r);
            const T y = b.at(c, r);
            // NoData is tested before subtracting; otherwise a marker value would enter the
            // difference and look like data.
            x = (x == noData || y == noData) ? noData : T(x - y);
        }
}

} // namespace

// A compared band or block below 1 means the one being read: with Band() 0 and band 2, band 2 is
// compared. The outputs may already be set when the result is false because the raster has too few
// bands or blocks.
bool CompareActive(const TTopoHeaderExt& h, const CCompare* compare, int32_t band, int32_t block,
                   int32_t& compareBand, int32_t& compareBlock)
{
    if (!compare || !compare->Enabled())
        return false;
    compareBand = compare->Band() < 1 ? band : compare->Band();
    compareBlock = compare->Block() < 1 ? block : compare->Block();
    return compareBand <= h.nBands && compareBlock <= h.nBlocks;
}

int16_t CompareByteValue(uint8_t a, uint8_t b, uint8_t noData, int32_t /*option*/)
{
    if (a == noData || b == noData)
        return int16_t(noData);
    // Negative differences are refused: 10 and 3 give 7, but 3 and 10 raise overflow, which an
    // area read turns into NoData.
    if (a < b)
        vb::raise(vb::err::Overflow, kSourceCompare);
    return int16_t(a - b);
}

float CompareIntegerValue(int16_t a, int16_t b, int16_t noData, int32_t /*option*/)
{
    if (a == noData || b == noData)
        return float(noData);
    const int32_t d = int32_t(a) - int32_t(b);
    // The difference must fit 16 bits although it is returned as a float: 30000 minus -10000 is
    // 40000 and raises overflow.
    if (d < INT16_MIN || d > INT16_MAX)
        vb::raise(vb::err::Overflow, kSourceCompare);
    return float(d);
}

float CompareSingleValue(float a, float b, float noData, int32_t /*option*/)
{
    return (a == noData || b == noData) ? noData : a - b;
}

double CompareDoubleValue(double a, double b, double noData, int32_t /*option*/)
{
    return (a == noData || b == noData) ? noData : a - b;
}

AreaArray<int16_t> CompareByteArea(const AreaArray<uint8_t>& a, const AreaArray<uint8_t>& b, const TRectLong& range,
                                   bool align, uint8_t noData, int32_t option)
{
    return combineNew<int16_t>(a, b, range, align, noData, option, CompareByteValue);
}

AreaArray<float> CompareIntegerArea(const AreaArray<int16_t>& a, const AreaArray<int16_t>& b, const TRectLong& range,
                                    bool align, int16_t noData, int32_t option)
{
    return combineNew<float>(a, b, range, align, noData, option, CompareIntegerValue);
}

// The result replaces the cells of a, whose type already suits the difference; b is left
// unchanged.
void CompareSingleArea(AreaArray<float>& a, const AreaArray<float>& b, const TRectLong& range, float noData,
                       int32_t /*option*/)
{
    combineInPlace(a, b, range, noData);
}

void CompareDoubleArea(AreaArray<double>& a, const AreaArray<double>& b, const TRectLong& range, double noData,
                       int32_t /*option*/)
{
    combineInPlace(a, b, range, noData);
}

} // namespace ovninfo
