#pragma once
// CTopoInfo: the raster information facade. It opens one grid file or a
// folder of tiles (path), describes each tile by its header record, and
// reads cells, points, block series and areas and writes cell lists
// through the band-interleaved data access; every read can be a comparison
// with another band or block (Compare). Large ASCII tiles can be served
// from temporary binary copies that last as long as the object.
//
// Tiles are numbered from 1 in the order the folder scan lists them (names
// sorted); point reads use the first tile whose extent holds the point
// (xMin <= X < xMax, yMin < Y <= yMax). Cell, point and series reads trap
// every failure and give NoData (0 for a point outside every tile) or
// false; nothing is raised and nothing is shown.
#include "com/Object.h"
#include "map/contracts/Records.h"
#include "map/rasterinfo/AreaWindow.h"
#include "map/rasterinfo/AsciiGrid.h"
#include "map/rasterinfo/BilData.h"
#include "map/rasterinfo/Compare.h"
#include "vb/Array.h"
#include "vb/Variant.h"

#include <QString>

#include <memory>
#include <vector>

namespace ovninfo {

class CTopoInfo : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{6B0E54A2-3C71-4D8E-9F25-81A7C4D2E930}");
    static constexpr com::Guid IID = com::guid("{0F4B8E61-92D3-4C5A-B7E1-3A6D2F98C154}");
    // Earlier identifiers of the same interface.
    static constexpr com::Guid IID_v1 = com::guid("{A3C5E7F9-1B2D-4E6F-8091-A2B3C4D5E6F7}");
    static constexpr com::Guid IID_v2 = com::guid("{B4D6F8A0-2C3E-4F70-91A2-B3C4D5E6F708}");
    static constexpr com::Guid IID_v3 = com::guid("{C5E7A9B1-3D4F-4081-A2B3-C4D5E6F70819}");
    std::vector<com::Guid> interfaceIds() const override { return {IID, IID_v1, IID_v2, IID_v3}; }

    CTopoInfo();
    ~CTopoInfo() override;
    CTopoInfo(const CTopoInfo&) = delete;
    CTopoInfo& operator=(const CTopoInfo&) = delete;

    // ---- tiles ----
    // A grid file ("/data/dem1.bil", "/data/g.asc") opens that one file; a
    // folder name ending in a separator ("/data/") every header tile of the
    // folder; the folder followed by ".asc" ("/data/.asc") every ASCII tile.
    // Relative names are taken against the current folder. The same name
    // again changes nothing; another file of the same folder opens that file.
    void setPath(const QString& value);
    // The folder of the open grid or tiles; empty when the file was not
    // found.
    QString path() const { return path_; }
    bool TilesActive() const { return tilesActive_; }
    int32_t tileCount() const { return tileCount_; }
    // The header record of tile index (1..tileCount()); 9 outside.
    const TTopoHeaderExt& tile(int32_t index) const { return tiles_[index]; }

    // Reads the header of any supported grid file into hInfo; hFlags is not
    // used. GetHeaderInfoExt hands hInfo to the format's reader (a failed
    // read may leave it partly filled); GetHeaderInfo changes hInfo only on
    // success.
    bool GetHeaderInfo(const QString& FileName, TTopoHeader& hInfo, int32_t hFlags = 0);
    bool GetHeaderInfoExt(const QString& FileName, TTopoHeaderExt& hInfo, int32_t hFlags = 0);

    // Whether the grid file ends before the last cell its header promises
    // (a file cut short, whose missing cells reads would give as NoData or
    // not at all). False for a whole file, for a file whose header cannot be
    // read and for a format whose length says nothing (point grids, result
    // files that grow while their model runs). An ASCII grid's values are
    // counted, so this reads it through.
    bool DataEndsEarly(const QString& FileName);

    // Places every tile of that file (name compared trimmed, without regard
    // to case) at the given extent; cell sizes follow from it. False for an
    // empty or inverted extent or a name that matches no tile.
    bool SetClientExtent(const QString& FileName, double xMin, double xMax, double yMin, double yMax);

    // ---- cells, points, series ----
    vb::Variant GetCellData(int32_t Col, int32_t Row, int32_t TileIndex);
    vb::Variant GetPointData(double X, double Y);
    bool GetCellsData(const vb::Array<int32_t>& Cols, const vb::Array<int32_t>& Rows, vb::Array<double>& Values,
                      int32_t TileIndex = 1, int32_t IndexStart = 0, int32_t IndexEnd = 0);
    bool SetCellsData(const vb::Array<int32_t>& Cols, const vb::Array<int32_t>& Rows, const vb::Array<double>& Values,
                      int32_t TileIndex = 1, int32_t IndexStart = 0, int32_t IndexEnd = 0);
    bool GetPointsData(const vb::Array<double>& X, const vb::Array<double>& Y, vb::Array<double>& Values);
    // Values(1..NrOfValues): the cell through every block of its band.
    // IgnoreCompare is accepted and has no effect.
    bool GetCellBlockSeries(int32_t Col, int32_t Row, int32_t Band, int32_t& NrOfValues, vb::Array<vb::Variant>& Values,
                            bool IgnoreCompare = true, int32_t TileIndex = 1);
    bool GetPointBlockSeries(double X, double Y, int32_t Band, int32_t& NrOfValues, vb::Array<vb::Variant>& Values,
                             bool IgnoreCompare = true);
    // Whether a cell or point read (GetCellData, GetPointData, GetCellsData,
    // GetPointsData) met a cell beyond the end of its file since the last
    // call: a file cut short, whose missing cells those reads give as NoData
    // or end at without a word. Clears the mark.
    bool TakeReadPastEndOfFile();

    // ---- area reads (the window of the AreaWindow in one tile) ----
    std::shared_ptr<CAreaWindow> AreaWindow() const { return areaWindow_; }
    void setAreaWindow(std::shared_ptr<CAreaWindow> v) { areaWindow_ = std::move(v); }
    std::shared_ptr<CArrayExtent> ValidArrayExtent() const { return validArrayExtent_; }
    void setValidArrayExtent(std::shared_ptr<CArrayExtent> v) { validArrayExtent_ = std::move(v); }
    bool AlignToLongBoundary() const { return alignToLongBoundary_; }
    void setAlignToLongBoundary(bool v) { alignToLongBoundary_ = v; }
    bool ReturnValidMinMax() const { return returnValidMinMax_; }
    void setReturnValidMinMax(bool v) { returnValidMinMax_ = v; }

    // Reads the window of the current band and block. The window must lie
    // in one tile (all four corners by the point rule); its file columns
    // and rows go into the window, the array's index range into
    // ValidArrayExtent. mMaxValue and mMinValue (empty counts as 0) are
    // replaced by the maximum and minimum of the valid values when these
    // are known. An ASCII tile without a binary copy is read whole: the
    // array then holds columns 1..nCols by rows 1..nRows and
    // ValidArrayExtent names the window's cells in it. Failures show a
    // message titled "DoGetAreaData" and leave the arguments untouched.
    bool GetAreaData(AreaData& mAreaData, vb::Variant& mMaxValue, vb::Variant& mMinValue);
    // Reads a whole ASCII grid, independent of the tiles; false for any
    // other format.
    bool GetData(const QString& mFileName, AreaData& mData, vb::Variant& mMaxValue, vb::Variant& mMinValue);
    // Writes the window of an 8- or 16-bit tile to FileName: type 1 the
    // bytes in the tile's layout, 2 16-bit, 3 float, 4 double values row
    // after row, 5 a text line per row. Types 1 to 4 get a header file that
    // describes what was written.
    bool SaveAreaData(const QString& FileName, int32_t FileType);

    // ---- comparison ----
    std::shared_ptr<CCompare> Compare() const { return compare_; }
    void setCompare(std::shared_ptr<CCompare> v) { compare_ = std::move(v); }

    // ---- binary copies of ASCII tiles ----
    // Turns the copies on (with the value type, values outside 1..4 giving
    // 3, the smallest ASCII file to copy, and the folder for the copies;
    // empty: the system's temporary folder) or off (then only the flag
    // changes). False, changing nothing, for a folder that does not exist.
    bool SetBinaryForAscii(bool UseBinaryForAscii, int32_t BinaryFileType, int32_t AsciiFileSizeForConversion,
                           const QString& PathToUse = QString());
    bool UseBinaryForAscii() const { return useBinaryForAscii_; }
    // True when every tile has a copy whose data and header files exist.
    bool ValidBinaryForAscii() const;
    int32_t binaryFileType() const { return binaryFileType_; }
    int32_t asciiFileSizeForConversion() const { return asciiSizeThreshold_; }
    QString pathToUse() const { return pathToUse_; }

private:
    void clearTiles();
    static void removeCopyFiles(const TTopoHeaderExt& copy);
    void addTile(const TTopoHeaderExt& header);
    void openSingleFile(const QString& name, bool ascii);
    void scanTiles(bool ascii);
    // The first tile holding the point; 0 when none does.
    int32_t findTile(double x, double y) const;
    // The header to read a tile by: its binary copy when that exists.
    const TTopoHeaderExt& workingHeader(int32_t tileIndex) const;
    // Puts the window's band and block back to 1 when the header lacks them.
    void checkBandAndBlock(const TTopoHeaderExt& header);
    bool listRange(const vb::Array<int32_t>& cols, const vb::Array<int32_t>& rows, int32_t& start,
                   int32_t& end) const;
    // The window's tile (0 with a message titled title when there is none)
    // and its file cells, stored in the window.
    int32_t windowTile(const QString& title, const QString& spanMessage);
    void windowCells(const TTopoHeaderExt& h);
    bool doGetAreaData(AreaData& area, vb::Variant& maxValue, vb::Variant& minValue);
    bool doSaveAreaData(const QString& fileName, int32_t fileType);

    int32_t tileCount_ = 0;
    vb::Array<TTopoHeaderExt> tiles_;
    vb::Array<TTopoHeaderExt> binaryCopies_;
    QString path_;
    QString givenName_;
    bool tilesActive_ = false;
    bool useBinaryForAscii_ = false;
    int32_t binaryFileType_ = binBil32;
    int32_t asciiSizeThreshold_ = 0;
    QString pathToUse_;
    bool alignToLongBoundary_ = false;
    bool returnValidMinMax_ = false;
    std::shared_ptr<CAreaWindow> areaWindow_;
    std::shared_ptr<CArrayExtent> validArrayExtent_;
    std::shared_ptr<CCompare> compare_;
    bool readPastEnd_ = false;
};

} // namespace ovninfo
