#pragma once
// Grid file conversion: any grid this library reads (band-interleaved,
// LAN/GIS, ASCII, point-list, KDH and TXT grids, or every grid of a tile
// list) into a band-interleaved file with its header and statistics files,
// or, for band-interleaved sources, into an ASCII grid; optionally cut to a
// window of cells and shrunk by blocks (Resample.h).
//
// A destination is only replaced once its new contents are complete: the
// output is written under a unique name beside it and renamed over it at
// the end; a failed conversion leaves the old files as they were and no
// temporary file behind.
#include "com/Object.h"
#include "map/contracts/Records.h"
#include "map/rasterinfo/Resample.h"

#include <QString>

#include <cstdint>

namespace ovninfo {

class CD2File : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{3B8E1F4A-6C2D-4E9B-A7F0-5D1C2B3A4E6F}");
    static constexpr com::Guid IID = com::guid("{8C4F2A5B-7D3E-4F0C-B8A1-6E2D3C4B5F70}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    // Converts SourceFile (a grid, or a tile list with the extension "grt")
    // to DestinationFileOrPath (a file, or a folder named with a trailing
    // separator; missing folders are made). NrOfBitsOut 8, 16, 32 or 64.
    // ClipExtent counts source cells from 1 (xMin first column, yMin first
    // row, xMax last column, yMax last row); it is used when 0 < xMin < xMax
    // and 0 < yMin < yMax. The number of files converted.
    int32_t ConvertFiles(const QString& SourceFile, const QString& DestinationFileOrPath, int32_t NrOfBitsOut,
                         const TRectLong& ClipExtent, int32_t BlockWidthToCompress = 1, int32_t MinValidCells = 1,
                         bool GenerateStatistics = true, int32_t ConvertOption = infDefault) const;
};

int32_t ConvertFileOrList(const QString& SourceFile, const QString& DestinationFileOrPath, int32_t NrOfBitsOut,
                          const TRectLong& ClipExtent, int32_t BlockWidthToCompress = 1, int32_t MinValidCells = 1,
                          bool GenerateStatistics = true, int32_t ConvertOption = infDefault);

// Converts one source into OutputFile: band-interleaved data for the
// extensions "bil", "dem" and "flt" (with its .hdr and, with
// GenerateStatistics, .stx), an ASCII grid for "asc" and "m2b". Other
// destination extensions are refused.
bool ConvertGridFile(const QString& SourceFile, const QString& OutputFile, int32_t NrOfBitsOut,
                     const TRectLong& ClipExtent, int32_t BlockWidthToCompress = 1, int32_t MinValidCells = 1,
                     bool GenerateStatistics = true, int32_t ConvertOption = infDefault);

} // namespace ovninfo
