// CZData: clearing, saving as an ASCII grid, binary copies of ASCII grids,
// band ranges from the statistics files, and the automatic shade scale.
#include "map/grid/AsciiGridWriter.h"
#include "map/grid/D2Grid.h"
#include "map/grid/GridLib.h"
#include "map/grid/GridUtil.h"
#include "map/grid/ZData.h"
#include "map/grid/ZDataSupport.h"
#include "map/gridrender/Lambert.h"
#include "map/objects/DataProperties.h"
#include "map/objects/Geometry.h"
#include "map/rasterinfo/StatisticsFile.h"
#include "map/rasterinfo/TopoInfo.h"
#include "map/tools/ovnFileMan.h"

namespace ovngrid {

using namespace zdata;

// Drops the file names, the values and the read state, and puts an empty reader in place of the
// old one instead of a null pointer. Properties_ and Header_ are left as they are.
void CZData::Clear()
{
    Valid_ = Visible_ = Smoothing_ = false;
    AsciiLoaded_ = false;
    LoadedAsciiFile_.clear();
    TopoInfo_ = std::make_shared<ovninfo::CTopoInfo>();
    ResetReadState();
    DataFile_.clear();
    M2BFile_.clear();
    DataValues_.reset();
}

// Writes only a valid data set, and only to a name ending in .asc in either case; otherwise it
// returns false before anything is written.
bool CZData::SaveData(const QString& FileName)
{
    if (!Valid_) return false;
    QString drive, folder, title, extension;
    ovnGrid::FileMan().AnalyseFilename(ovnGrid::FileMan().SwitchToBackSlash(FileName), drive, folder, title,
                                       extension);
    if (trimUpper(extension) != QLatin1String("ASC")) return false;
    int32_t cols = 0, rows = 0;
    double xMin = 0, yMin = 0, cellSize = 0, cellHeight = 0;
    dgCornerPosition corner = dgCPLeftTop;
    // Position and cell sizes come from the layer, not from Header_. Column width and row height
    // are passed on separately, so they may differ.
    skipStep([&] {
        const CD2Grid& g = layer();
        cols = g.Cols();
        rows = g.Rows();
        xMin = g.FullExtent()->xMin();
        yMin = g.FullExtent()->yMin();
        cellSize = g.ColWidth();
        cellHeight = g.RowWidth();
        corner = g.CornerPosition();
    });
    bool written = false;
    // The writer gets this object as its source of values. The result stays false unless the
    // writer reports success.
    skipStep([&] {
        written = WriteAsciiGrid(FileName, cols, rows, xMin, yMin, cellSize, NoData_, *this, corner, cellHeight);
    });
    return written;
}

// The settings are kept here as well as in the reader because each open makes a new reader, and
// OpenDataByType hands them to it again for an ASCII grid.
bool CZData::SetBinaryForAscii(bool UseBinaryForAscii, int32_t BinaryFileType, int32_t AsciiFileSizeForConversion,
                               const QString& PathToUse)
{
    const bool accepted =
        reader().SetBinaryForAscii(UseBinaryForAscii, BinaryFileType, AsciiFileSizeForConversion, PathToUse);
    // This takes the reader's answer, not the request, even when the reader refused.
    UseBinaryForAscii_ = reader().UseBinaryForAscii();
    if (accepted && UseBinaryForAscii_) {
        // A type outside 1 to 4 is kept as 3; for example 0 becomes 3.
        BinaryFileType_ = BinaryFileType >= 1 && BinaryFileType <= 4 ? BinaryFileType : 3;
        AsciiFileSizeForConversion_ = AsciiFileSizeForConversion;
        PathToUse_ = PathToUse;
    }
    return accepted;
}

// Minimum and Maximum are written only on success, so a caller's values survive a false result. A
// tile list without a grid finds nothing and returns false.
bool CZData::GetBandRange(const QString& FileName, const CD2Grid* Grid, double& Minimum, double& Maximum, int32_t Band)
{
    QString drive, folder, title, extension;
    ovnGrid::FileMan().AnalyseFilename(ovnGrid::FileMan().SwitchToBackSlash(FileName), drive, folder, title,
                                       extension);
    const QString type = trimUpper(extension);
    // A local reader is used, so looking at other files leaves TopoInfo_ and its header alone.
    ovninfo::CTopoInfo topo;
    const ovninfo::CStatisticsFile statistics;
    bool minFound = false, maxFound = false;
    double low = 0, high = 0;

    // The statistics of one file, when its header and its ".stx" file read.
    const auto fileRange = [&](const QString& file, double& fileNoData, TTopoStatisticsExt& s) {
        TTopoHeaderExt h;
        if (!topo.GetHeaderInfoExt(file, h, 0)) return false;
        fileNoData = h.NoData;
        const auto stx = ExistingFile(SideFile(file, QStringLiteral(".stx")));
        return stx && statistics.GetBandStatistics(*stx, s, Band);
    };
    if (type != QLatin1String("LST") && type != QLatin1String("GRT")) {
        double fileNoData = 0;
        TTopoStatisticsExt s;
        if (fileRange(FileName, fileNoData, s)) {
            // An end equal to the no-data value counts as not found, and the two ends are judged
            // separately.
            if (s.Minimum != NoData_) {
                low = s.Minimum;
                minFound = true;
            }
            if (s.Maximum != NoData_) {
                high = s.Maximum;
                maxFound = true;
            }
        }
    } else if (Grid) {
        for (int32_t i = 1; i <= Grid->TilesCount(); ++i) {
            double tileNoData = 0;
            TTopoStatisticsExt s;
            // A tile without a readable header or statistics is passed over; the range then covers
            // the remaining tiles.
            if (!fileRange(Grid->TileFileName(i), tileNoData, s)) continue;
            // Each tile is tested against its own no-data value. Tiles of 3 to 40 and -2 to 25
            // together give -2 to 40.
            if (s.Minimum != tileNoData && (!minFound || s.Minimum < low)) {
                low = s.Minimum;
                minFound = true;
            }
            if (s.Maximum != tileNoData && (!maxFound || s.Maximum > high)) {
                high = s.Maximum;
                maxFound = true;
            }
        }
    }
    if (!minFound && !maxFound) return false;
    if (minFound && maxFound) {
        // Written as a negation so that a NaN at either end is refused too.
        if (!(low <= high)) return false;
    } else if (minFound) {
        // With one end missing, the other starts at 0 and moves only if the order demands it: a
        // lone minimum of -3 gives -3 to 0, a lone minimum of 5 gives 5 to 5.
        if (high < low) high = low;
    } else if (low > high) {
        low = high;
    }
    Minimum = low;
    Maximum = high;
    return true;
}

// The window is the one ReadVisibleData recorded in ReadState_, so that read has to come first. A
// window of a single column or row gives no factor.
bool CZData::IDataShade_GetScaleFactor(double& ScaleFactor)
{
    if (!Valid_) return false;
    if (!DataValues_ || ReadState_.FirstCol == ReadState_.LastCol || ReadState_.FirstRow == ReadState_.LastRow)
        return false;
    double factor = 0;
    if (!GetAutoScaleFactor(*DataValues_, ReadState_.FirstCol, ReadState_.LastCol, ReadState_.FirstRow,
                            ReadState_.LastRow, *Properties_->NoDataValue(), factor, 0, 0, 0))
        return false;
    // The caller gets twice the automatic factor, so 0.5 becomes 1; on failure ScaleFactor is left
    // untouched.
    ScaleFactor = 2 * factor;
    return true;
}

} // namespace ovngrid
