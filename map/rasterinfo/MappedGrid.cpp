/*
 * Presents a map result file as a grid record by asking the result data library for counts, names
 * and times; the cell values stay in the file. Row strides and the skip length are computed with
 * an overflow check whose error the reader turns into false. The definition files come last, after
 * names and block values are filled in.
 */
#include "map/rasterinfo/MappedGrid.h"

#include "map/rasterinfo/DefinitionFile.h"
#include "map/rasterinfo/Helpers.h"
#include "map/resultdata/MappedData.h"
#include "vb/Error.h"
#include "vb/Strings.h"

namespace ovninfo {

namespace {

// a * b + c in 32 bits; 6 on overflow.
int32_t checked(int64_t a, int64_t b, int64_t c = 0)
{
    const int64_t r = a * b + c;
    if (r < INT32_MIN || r > INT32_MAX)
        vb::raise(vb::err::Overflow, QStringLiteral("ReadMappedGridHeader"));
    return int32_t(r);
}

} // namespace

bool ReadMappedGridHeader(const QString& fileName, TTopoHeaderExt& h)
{
    if (fileName.isEmpty() || !FileExists(fileName))
        return false;
    try {
        ovndata::CMappedData data;
        if (!data.FileOpen(localName(fileName)))
            return false;
        h.nCols = 1;
        h.nRows = data.DataLocationCount();
        h.NoData = kMappedGridNoData;
        h.Layout = QStringLiteral("BMA");
        h.ByteOrder = QStringLiteral("I");
        h.nBands = data.SeriesCount();
        h.nBlocks = data.TimeStepCount();
        h.nBits = 32;
        h.FileName = fileName;
        h.BandRowBytes = checked(h.nCols, 4);
        h.TotalRowBytes = checked(h.nBands, h.BandRowBytes);
        // With 3 parameters the skip is 20 * 3 + 172 = 232 bytes, and a row takes 3 * 4 = 12.
        h.SkipBytes = checked(20, h.nBands, 172);
        h.BandGapBytes = 0;
        // Tested before the arrays are sized from 1 to these counts; the fields set above stay set
        // on this false.
        if (h.nBands < 1 || h.nBlocks < 1)
            return false;
        h.BandProperties.ReDim(1, h.nBands);
        h.BlockProperties.ReDim(1, h.nBlocks);
        for (int32_t i = 1; i <= h.nBands; ++i)
            h.BandProperties[i].Name = vb::Trim(data.SeriesName(i));
        for (int32_t j = 1; j <= h.nBlocks; ++j)
            h.BlockProperties[j].Value = data.TimeStep(j);
        ReadDefinitions(fileName, QStringLiteral("MAP"), h);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

} // namespace ovninfo
