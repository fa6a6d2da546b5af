#pragma once
// CD2Grid, the grid layer: one grid file on a map. This holds the fields the
// grid library's file and data routines read and write: the geometry
// (columns, rows, cell sizes, origin corner), identifier and name, the full
// extent, the file name and tiles, the styles, the background device context
// left for the drawing of incremental data, the current drawing scale and
// zoom window, the drawing copies of the last drawing (scale, zoom window and
// the visible cell range), and the value grid (ZData) the layer makes for
// itself. Loading, drawing, cell finding and the layer contracts build on
// these.
//
// A setter of an object stores that very object and a getter hands out the
// layer's own, so a caller that changes a returned Fill or Line changes the
// layer. Everything runs on the thread that created the layer.
#include "com/Object.h"
#include "map/grid/GridRecords.h"
#include "map/objects/FontLabelSymbol.h"
#include "map/objects/Geometry.h"
#include "map/objects/LineFillBorder.h"

#include <QString>

#include <memory>
#include <vector>

namespace ovngrid {

class CZData;

class CD2Grid : public virtual com::Object {
public:
    // A new layer: no cells, origin corner top left, a new empty full extent,
    // fill colour 0 transparent, line colour 0 invisible of width 1, a new
    // symbol, a new zoom window, and a new value grid whose parent is this
    // layer.
    CD2Grid();
    // The value grid forgets its parent (when it is still this layer).
    ~CD2Grid() override;
    CD2Grid(const CD2Grid&) = delete;
    CD2Grid& operator=(const CD2Grid&) = delete;

    // ---- identity and geometry (map units) ----------------------------------
    const QString& ID() const { return ID_; }
    void setID(const QString& v) { ID_ = v; }
    const QString& Name() const { return Name_; }
    void setName(const QString& v) { Name_ = v; }
    int32_t Cols() const { return Cols_; }
    void setCols(int32_t v) { Cols_ = v; }
    int32_t Rows() const { return Rows_; }
    void setRows(int32_t v) { Rows_ = v; }
    double ColWidth() const { return ColWidth_; }
    void setColWidth(double v) { ColWidth_ = v; }
    // The height of one row.
    double RowWidth() const { return RowWidth_; }
    void setRowWidth(double v) { RowWidth_ = v; }
    // The map coordinates of the origin corner.
    double X0() const { return X0_; }
    void setX0(double v) { X0_ = v; }
    double y0() const { return y0_; }
    void sety0(double v) { y0_ = v; }
    dgCornerPosition CornerPosition() const { return CornerPosition_; }
    void setCornerPosition(dgCornerPosition v) { CornerPosition_ = v; }

    // ---- files ----------------------------------------------------------------
    // The grid file (for a tile list, the list file); setting it loads
    // nothing.
    const QString& Filename() const { return Filename_; }
    void setFilename(const QString& v) { Filename_ = v; }
    // The tiles of a tiled grid (tile i at position i - 1); none when the
    // grid is not tiled.
    int32_t TilesCount() const { return int32_t(Tiles_.size()); }
    const std::vector<TGridTile>& Tiles() const { return Tiles_; }
    void setTiles(std::vector<TGridTile> v) { Tiles_ = std::move(v); }
    // The file of tile TileIndex (from 1); empty outside 1..TilesCount.
    QString TileFileName(int32_t TileIndex) const;

    // ---- the value grid ----------------------------------------------------------
    // The layer's value grid; setting one takes that very object (its parent
    // is not changed).
    std::shared_ptr<CZData> ZData() const { return ZData_; }
    void setZData(std::shared_ptr<CZData> v) { ZData_ = std::move(v); }

    // ---- value objects --------------------------------------------------------
    std::shared_ptr<CExtent> FullExtent() const { return FullExtent_; }
    void setFullExtent(std::shared_ptr<CExtent> v) { FullExtent_ = std::move(v); }
    std::shared_ptr<CFill> Fill() const { return Fill_; }
    void setFill(std::shared_ptr<CFill> v) { Fill_ = std::move(v); }
    std::shared_ptr<CLine> Line() const { return Line_; }
    void setLine(std::shared_ptr<CLine> v) { Line_ = std::move(v); }
    std::shared_ptr<CSymbol> Symbol() const { return Symbol_; }
    void setSymbol(std::shared_ptr<CSymbol> v) { Symbol_ = std::move(v); }

    // A device context handle the caller leaves for the drawing of
    // incremental data (erased cells are copied back from it); 0 = none.
    int32_t hDcBackGround() const { return hDcBackGround_; }
    void sethDcBackGround(int32_t v) { hDcBackGround_ = v; }

    // ---- the current drawing ------------------------------------------------------
    // Pixels per map unit and the map window being drawn, set by the map.
    double PixelsPerX() const { return PixelsPerX_; }
    void setPixelsPerX(double v) { PixelsPerX_ = v; }
    double PixelsPerY() const { return PixelsPerY_; }
    void setPixelsPerY(double v) { PixelsPerY_ = v; }
    std::shared_ptr<CExtent> ZoomWindow() const { return ZoomWindow_; }
    void setZoomWindow(std::shared_ptr<CExtent> v) { ZoomWindow_ = std::move(v); }

    // ---- drawing copies of the last drawing (library-internal) ---------------
    // Pixels per map unit and the zoom window's bounds, taken when a drawing
    // starts; the visible cell range the drawing wrote back.
    double ZoomPixelsPerX() const { return ZoomPixelsPerX_; }
    void setZoomPixelsPerX(double v) { ZoomPixelsPerX_ = v; }
    double ZoomPixelsPerY() const { return ZoomPixelsPerY_; }
    void setZoomPixelsPerY(double v) { ZoomPixelsPerY_ = v; }
    double ZoomWindowXMin() const { return ZoomWindowXMin_; }
    void setZoomWindowXMin(double v) { ZoomWindowXMin_ = v; }
    double ZoomWindowXMax() const { return ZoomWindowXMax_; }
    void setZoomWindowXMax(double v) { ZoomWindowXMax_ = v; }
    double ZoomWindowYMin() const { return ZoomWindowYMin_; }
    void setZoomWindowYMin(double v) { ZoomWindowYMin_ = v; }
    double ZoomWindowYMax() const { return ZoomWindowYMax_; }
    void setZoomWindowYMax(double v) { ZoomWindowYMax_ = v; }
    int32_t FirstVisibleCol() const { return FirstVisibleCol_; }
    void setFirstVisibleCol(int32_t v) { FirstVisibleCol_ = v; }
    int32_t LastVisibleCol() const { return LastVisibleCol_; }
    void setLastVisibleCol(int32_t v) { LastVisibleCol_ = v; }
    int32_t FirstVisibleRow() const { return FirstVisibleRow_; }
    void setFirstVisibleRow(int32_t v) { FirstVisibleRow_ = v; }
    int32_t LastVisibleRow() const { return LastVisibleRow_; }
    void setLastVisibleRow(int32_t v) { LastVisibleRow_ = v; }

private:
    QString ID_, Name_, Filename_;
    std::vector<TGridTile> Tiles_;
    int32_t Cols_ = 0, Rows_ = 0;
    double ColWidth_ = 0, RowWidth_ = 0, X0_ = 0, y0_ = 0;
    dgCornerPosition CornerPosition_ = dgCPLeftTop;
    std::shared_ptr<CExtent> FullExtent_;
    std::shared_ptr<CFill> Fill_;
    std::shared_ptr<CLine> Line_;
    std::shared_ptr<CSymbol> Symbol_;
    int32_t hDcBackGround_ = 0;
    double PixelsPerX_ = 0, PixelsPerY_ = 0;
    std::shared_ptr<CExtent> ZoomWindow_;
    std::shared_ptr<CZData> ZData_;
    double ZoomPixelsPerX_ = 0, ZoomPixelsPerY_ = 0;
    double ZoomWindowXMin_ = 0, ZoomWindowXMax_ = 0, ZoomWindowYMin_ = 0, ZoomWindowYMax_ = 0;
    int32_t FirstVisibleCol_ = 0, LastVisibleCol_ = 0, FirstVisibleRow_ = 0, LastVisibleRow_ = 0;
};

} // namespace ovngrid
