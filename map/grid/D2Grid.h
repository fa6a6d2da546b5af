#pragma once
// CD2Grid, the grid layer: one grid file on a map. It holds the grid's
// geometry (columns, rows, cell sizes, origin corner), its file or tile
// list, the display settings a map layer has, the drawing scale the map
// hands it and the drawing copies of the last drawing, and its two data
// sets: the value grid (ZData, CZData) and the time-dependent data (Data,
// CD2GridData), both made by the layer itself.
//
// LoadHeader reads the header of a raster, a tile list (".lst") or a tile
// index (".grt") into the geometry; the layer then answers which cell lies
// under a map point, lists cells along a path or in a rectangle, and marks
// cells by inverting their pixels. It answers the map library's layer
// contracts (ILayer, ILayerLegend, ILine, IFill, IRowColDim, IDataSets) and
// the small interfaces the map document, its selections, its data loading
// and its document file ask of a grid layer.
//
// A setter of an object stores that very object and a getter hands out the
// layer's own, so a caller that changes a returned Fill or Line changes the
// layer. The data sets and their data objects hold the layer as an observer
// pointer, which the layer clears when it ends. One thread.
//
// Drawing: ILayer.Draw turns the map's device record into the layer's
// scale and calls Draw, which hands the layer (or, for a tiled grid, one
// temporary layer per tile in view) to the grid rendering's drawing pass.
#include "com/Object.h"
#include "map/contracts/Contracts.h"
#include "map/document/GridSelection.h"
#include "map/document/LayerBase.h"
#include "map/document/LoadData.h"
#include "map/document/MapDraw.h"
#include "map/document/Selection.h"
#include "map/grid/GridRecords.h"
#include "map/mapfile/Thematic.h"
#include "map/objects/FontLabelSymbol.h"
#include "map/objects/Geometry.h"
#include "map/objects/LineFillBorder.h"
#include "vb/Array.h"
#include "vb/Event.h"
#include "vb/Variant.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class CVersion;

namespace ovngrid {

class CD2GridData;
class CZData;
struct TZDataSettings;

// Symbol styles of the grid library's type information (no grid layer
// operation reads them).
enum dgSymbolStyle : int32_t {
    dgSSquare = 0,
    dgSCircle = 1,
    dgSTriangleUp = 2,
    dgSStar = 3,
    dgSIDabove = 64,
    dgSIDaside = 65,
    dgSIDcenter = 66,
    dgSNameAbove = 67,
    dgSNameAside = 68,
    dgSNameCenter = 69,
    dgSInvisible = 70,
};

class CD2Grid : public LayerBase,
                public ILayerLegend,
                public ILine,
                public IFill,
                public IRowColDim,
                public IDataSets,
                public GridSelectionLayer,
                public CellInfoLayer,
                public DataLoadingLayer,
                public LayerStyleSource,
                public SelectionDataSource,
                public GridThematicHolder,
                public std::enable_shared_from_this<CD2Grid> {
public:
    // The documents give the class no identifiers of its own except the
    // interface the grid wizard calls (its fourth older one); the others are
    // the library's own.
    static constexpr com::Guid CLSID = com::guid("{0C4A11E7-E213-4255-8C69-B5E88CBFBD40}");
    static constexpr com::Guid IID = com::guid("{5AFC9A97-91AE-4962-B53F-DE892C8F0B7A}");
    static constexpr com::Guid IID_v0 = com::guid("{29A92B13-B69D-42C3-845B-A76EB3840B56}");
    static constexpr com::Guid IID_v1 = com::guid("{9ABD860C-A137-441E-B775-FA345A6B81DA}");
    static constexpr com::Guid IID_v2 = com::guid("{17CCA077-2CF5-40D0-8C82-A429D2BDA63C}");
    static constexpr com::Guid IID_v3 = com::guid("{FCD43D5A-A4F4-48E0-B544-C510B064FF8D}");
    static constexpr com::Guid EventIID = com::guid("{04681194-C0AB-42BA-A100-09CFE6849CA6}");
    std::vector<com::Guid> interfaceIds() const override;

    // ---- events (raised synchronously; every argument by reference) ---------------
    // Declared for the type library's clients; nothing raises the two drawing
    // events and GridSettingsCancel.
    vb::Event<int32_t& /*hDC*/, int32_t& /*Index*/, bool& /*Cancel*/, bool& /*Printing*/> GridDrawBegin;
    vb::Event<int32_t& /*hDC*/, int32_t& /*Index*/, bool& /*Cancel*/, bool& /*Printing*/> GridDrawFinished;
    // Raised by ApplySettings only.
    vb::Event<bool& /*GridNeedsRedraw*/> GridSettingsApply;
    vb::Event<> GridSettingsCancel;

    // A new layer: no cells, origin corner top left, hidden, not selectable,
    // not in the legend; both unit factors 0.75; a new empty full extent and
    // zoom window; fill colour 0 transparent; line colour 0 invisible of
    // width 1; a new font, symbol and zoom range; a version registered with
    // the grid library's description; a new time-dependent data set and a
    // new value grid, each with this layer as parent; a stored copy is
    // deleted when the layer ends.
    CD2Grid();
    // Releases the objects, clears the data sets' links to this layer and,
    // when FilenameStoredDeleteOnExit, deletes the stored copy of the grid
    // file. Never raises.
    ~CD2Grid() override;
    CD2Grid(const CD2Grid&) = delete;
    CD2Grid& operator=(const CD2Grid&) = delete;

    // ---- identity and plain properties (stored without checks) ------------------
    // Name, Visible, Selectable, InLegend, FullExtent and ZoomRange are the
    // shared layer's (LayerBase); Name is returned exactly as set.
    const QString& ID() const { return ID_; }
    void setID(const QString& v) { ID_ = v; }
    const QString& Tag() const { return Tag_; }
    void setTag(const QString& v) { Tag_ = v; }
    int32_t GridType() const { return GridType_; }
    void setGridType(int32_t v) { GridType_ = v; }
    bool Valid() const { return Valid_; }
    void setValid(bool v) { Valid_ = v; }
    // Two flags apart from InLegend.
    bool ShowInLegend() const { return ShowInLegend_; }
    void setShowInLegend(bool v) { ShowInLegend_ = v; }
    bool Changed() const { return Changed_; }
    void setChanged(bool v) { Changed_ = v; }
    bool NeedsRedraw() const { return NeedsRedraw_; }
    void setNeedsRedraw(bool v) { NeedsRedraw_ = v; }
    bool NeedsBackUp() const { return NeedsBackUp_; }
    void setNeedsBackUp(bool v) { NeedsBackUp_ = v; }
    // The layer's own transparency (ILayer.Transparency always reads -999).
    double Transparency() const { return Transparency_; }
    void setTransparency(double v) { Transparency_ = v; }
    double UnitMeter() const { return UnitMeter_; }
    void setUnitMeter(double v) { UnitMeter_ = v; }
    // A column and row kept for the caller.
    int32_t Col() const { return Col_; }
    void setCol(int32_t v) { Col_ = v; }
    int32_t Row() const { return Row_; }
    void setRow(int32_t v) { Row_ = v; }
    // Any value, stored and returned as a copy.
    vb::Variant Identifier() const { return Identifier_; }
    void setIdentifier(const vb::Variant& v) { Identifier_ = v; }
    // Length factor of flow arrows and size factor of their circles; a value
    // of 0 or less is stored as 0.75.
    double ArrowUnitFactor() const { return ArrowUnitFactor_; }
    void setArrowUnitFactor(double v) { ArrowUnitFactor_ = v > 0 ? v : 0.75; }
    double CircleUnitFactor() const { return CircleUnitFactor_; }
    void setCircleUnitFactor(double v) { CircleUnitFactor_ = v > 0 ? v : 0.75; }

    // ---- geometry (map units) ---------------------------------------------------
    int32_t Cols() const { return Cols_; }
    int32_t Cols() override { return Cols_; }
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
    // The no-data value of the grid file's header.
    double HeaderNoData() const { return HeaderNoData_; }
    void setHeaderNoData(double v) { HeaderNoData_ = v; }

    // ---- files ----------------------------------------------------------------
    // The grid file (for a tile list, the list file); setting it loads
    // nothing.
    const QString& Filename() const { return Filename_; }
    void setFilename(const QString& v) { Filename_ = v; }
    // A stored copy of the grid file and the file it was copied from.
    const QString& FileNameStored() const { return FileNameStored_; }
    const QString& FileNameOriginal() const { return FileNameOriginal_; }
    void SetFilenameStored(const QString& newFilenameStored, const QString& newFilenameOriginal);
    bool FilenameStoredDeleteOnExit() const { return FilenameStoredDeleteOnExit_; }
    void setFilenameStoredDeleteOnExit(bool v) { FilenameStoredDeleteOnExit_ = v; }
    // The tiles of a tiled grid (tile i at position i - 1); none when the
    // grid is not tiled.
    int32_t TilesCount() const { return int32_t(Tiles_.size()); }
    const std::vector<TGridTile>& Tiles() const { return Tiles_; }
    void setTiles(std::vector<TGridTile> v) { Tiles_ = std::move(v); }
    // The file of tile TileIndex (from 1); empty outside 1..TilesCount.
    QString TileFileName(int32_t TileIndex) const;

    // ---- loading and saving -------------------------------------------------------
    // Reads the header of Filename: a raster through the raster library, a
    // tile list or tile index through the tile readers. Sets the geometry,
    // FullExtent, HeaderNoData, the tiles and Valid; a header the raster
    // library refuses shows "Unable to read fileheader" (critical, titled
    // "Error: loading " and the name as given) and leaves the layer
    // invalid with its old geometry. A list of one tile is loaded as that
    // plain grid; two or more tiles make one cell over their union. Never
    // raises for a file it cannot read.
    void LoadHeader();
    // A tiled layer writes its tile index (".grt") and, when that is a new
    // file, takes it as its own (and its value grid's, when that used the
    // old one or none); both data sets then save theirs. Always false.
    bool SaveDefaults();

    // ---- data sets -----------------------------------------------------------------
    // Setting one takes that very object (its parent is not changed).
    std::shared_ptr<CZData> ZData() const { return ZData_; }
    void setZData(std::shared_ptr<CZData> v) { ZData_ = std::move(v); }
    std::shared_ptr<CD2GridData> Data() const { return Data_; }
    void setData(std::shared_ptr<CD2GridData> v) { Data_ = std::move(v); }

    // ---- value objects --------------------------------------------------------
    void setFullExtent(std::shared_ptr<CExtent> v) { FullExtent_ = std::move(v); }
    std::shared_ptr<CFill> Fill() const override { return Fill_; }
    void setFill(std::shared_ptr<CFill> v) { Fill_ = std::move(v); }
    std::shared_ptr<CLine> Line() const override { return Line_; }
    void setLine(std::shared_ptr<CLine> v) { Line_ = std::move(v); }
    std::shared_ptr<CSymbol> Symbol() const override { return Symbol_; }
    void setSymbol(std::shared_ptr<CSymbol> v) { Symbol_ = std::move(v); }
    // A grid layer has no label.
    std::shared_ptr<CLabel> Label() const override { return nullptr; }
    std::shared_ptr<CFont> Font() const { return Font_; }
    void setFont(std::shared_ptr<CFont> v) { Font_ = std::move(v); }
    std::shared_ptr<CVersion> Version() const { return Version_; }
    void setVersion(std::shared_ptr<CVersion> v) { Version_ = std::move(v); }

    // A device context handle the caller leaves for the drawing of
    // incremental data (erased cells are copied back from it); 0 = none.
    int32_t hDcBackGround() const { return hDcBackGround_; }
    void sethDcBackGround(int32_t v) { hDcBackGround_ = v; }
    // Drawn into an image for a device without pixels (a printer): shading
    // combined with what lies below has nothing to combine with there.
    bool DrawnForPrint() const { return DrawnForPrint_; }
    void setDrawnForPrint(bool v) { DrawnForPrint_ = v; }

    // ---- the current drawing ------------------------------------------------------
    // Pixels per map unit and the map window being drawn, set by the map.
    double PixelsPerX() const { return PixelsPerX_; }
    void setPixelsPerX(double v) { PixelsPerX_ = v; }
    double PixelsPerY() const { return PixelsPerY_; }
    void setPixelsPerY(double v) { PixelsPerY_ = v; }
    std::shared_ptr<CExtent> ZoomWindow() const { return ZoomWindow_; }
    void setZoomWindow(std::shared_ptr<CExtent> v) { ZoomWindow_ = std::move(v); }
    // Takes the drawing copies of the zoom window and the scale and hands the
    // layer to the grid rendering's DrawGrid; a layer of two or more tiles
    // draws every tile that overlaps the window and whose header reads
    // through one temporary layer sharing this layer's fill, line, zoom
    // window, smoothing and shade and isoline settings (a tile's data is
    // opened with this layer's classification when the value grid is
    // shown). Always false; errors reach the caller.
    bool Draw(int32_t hDC, int32_t hDCBuffer);

    // ---- cells ----------------------------------------------------------------------
    // The cell under a map point (edges included: the right and outer edge
    // belong to the last column and row, inner boundaries to the cell to the
    // right and further from the origin); for a tiled layer the first tile
    // in list order that holds the point, by its own header, and its index
    // (0 for an untiled layer). False with all three 0 off the grid.
    bool FindCell(double x, double y, int32_t& Col, int32_t& Row);
    bool FindCellExt(double x, double y, int32_t& Col, int32_t& Row, int32_t& TileIndex) override;
    // The cells between two cells that SelectOption chooses (CollectCells);
    // false, with the arrays untouched, for a tiled layer.
    bool FindCells(int32_t ColStart, int32_t RowStart, int32_t ColEnd, int32_t RowEnd, vb::Array<int32_t>& CellCols,
                   vb::Array<int32_t>& CellRows, slOption SelectOption);
    // Whether such cells exist; with ShowSelection they are inverted on hDC
    // and hDCBuffer (those not 0). False at once for a tiled layer and for
    // ShowSelection without a device context.
    bool SelectCells(int32_t ColStart, int32_t RowStart, int32_t ColEnd, int32_t RowEnd, slOption SelectOption,
                     bool ShowSelection = false, int32_t hDC = 0, int32_t hDCBuffer = 0);
    // Inverts the listed cells (CellCols(i), CellRows(i) from the lower bound
    // of CellCols) that lie in the last drawing's visible range; inverting
    // twice restores the pixels. False for a tiled layer and for
    // ShowSelection without a device context; True otherwise. 9 when
    // CellRows is shorter than CellCols.
    bool SelectCellsByArray(const vb::Array<int32_t>& CellCols, const vb::Array<int32_t>& CellRows,
                            bool ShowSelection = false, int32_t hDC = 0, int32_t hDCBuffer = 0) override;

    // ---- library-internal -----------------------------------------------------------
    // Raises GridSettingsApply with the flag, then stores what the handlers
    // left as NeedsRedraw.
    void ApplySettings(bool GridNeedsRedraw);
    // The drawing record refreshed from the layer (Spare as last stored).
    TGridDrawInfo DrawInfo();
    // Stores the record and takes the layer's geometry, styles, visible range,
    // drawing copies and spare value from it.
    void setDrawInfo(const TGridDrawInfo& Info);
    int32_t Spare() const { return Spare_; }
    double FirstVisibleX() const { return FirstVisibleX_; }
    void setFirstVisibleX(double v) { FirstVisibleX_ = v; }
    double FirstVisibleY() const { return FirstVisibleY_; }
    void setFirstVisibleY(double v) { FirstVisibleY_ = v; }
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
    // Inverts the listed cells of the visible range on hDC (nothing for 0).
    void InvertCells(int32_t hDC, const vb::Array<int32_t>& CellCols, const vb::Array<int32_t>& CellRows);
    // The pixel rectangle (left, top, right, bottom) of a cell of the visible
    // range, from the drawing copies; false outside that range.
    bool CellRectangle(int32_t Col, int32_t Row, TRectLong& Rect) const;
    // The settings snapshot ILayer.Store and Restore use: the value grid's
    // settings, Filename, fill, InLegend, line, Name, Selectable, symbol,
    // Tag, Visible and zoom range (not the time-dependent data, font,
    // geometry or scale; nothing is reloaded).
    void StoreSettings();
    void RestoreSettings();

    // ---- what the map document asks of a grid layer ---------------------------------
    // The value grid's cell value when it is valid and shown.
    bool SelectionCellValue(int32_t Col, int32_t Row, int32_t TileIndex, double& Value) override;
    int32_t GridCols() override { return Cols_; }
    // The time-dependent data's value at its current step when it is valid
    // and shown (false when it has none for the cell), else the value
    // grid's when that is valid and shown.
    bool CellValue(int32_t Col, int32_t Row, int32_t TileIndex, double& Value) override;
    bool HasValidData() override;
    // Attaches and loads the file as time-dependent data. Data of one step
    // and one parameter is emptied again (the value grid shows the file);
    // otherwise the value grid is hidden. The data is shown when it loaded.
    bool LoadDataFile(const QString& DataFile) override;
    bool LoadDataValues(const ThematicValues&, bool) override { return false; }
    std::shared_ptr<IData> ValidData() override;
    QString DataDescription() override { return {}; }
    std::shared_ptr<CDataProperties> DataProperties() override;
    // The time-dependent data when valid; a cell's history (a vb::Array of
    // doubles in the QVariant) and its value at a time step.
    std::shared_ptr<IData> SelectionData() override;
    bool SelectionHistory(int32_t Series, int32_t Location, QVariant& History) override;
    QVariant SelectionValueAt(const QVariant& History, int32_t TimeStep) override;
    std::shared_ptr<GridValueThematic> ValueThematic() override;
    std::shared_ptr<GridDynamicThematic> DynamicThematic() override;

protected:
    // ILayer (the rest is the shared layer's)
    QString ILayer_Name() override { return Name_.isEmpty() ? ID_ : Name_; }
    int32_t ILayer_LayerType() override { return 4; }
    com::ObjectPtr ILayer_Item() override;
    bool ILayer_InView(TRectDouble& ZoomExtent) override;
    // True untouched for a hidden layer; otherwise the zoom window and the
    // pixels per map unit from the device record ((frame width + 1) / window
    // width), then Draw; true, or false (error cleared) when anything
    // failed. A device without pixels of its own (a printer) gets the layer
    // drawn into an image of its frame, which is then copied onto it.
    bool ILayer_Draw(TDevice& Dev, bool Printing, bool Thematic) override;
    bool ILayer_Store() override;
    bool ILayer_Restore() override;
    bool ILayer_RemoveStore() override { return false; }
    bool ILayer_SaveDefaults() override { return SaveDefaults(); }

    // ILayerLegend: the grid rendering's legend block of this layer.
    int32_t ILayerLegend_GetLegendExtent(int32_t hDC, int32_t& Width, int32_t& Height, int32_t Options) override;
    int32_t ILayerLegend_DrawLegend(int32_t hDC, int32_t X, int32_t Y, int32_t XOffSet, int32_t yOffset,
                                    float Spacing, int32_t Options) override;

    // ILine, IFill: the layer's own line and fill objects; no clones.
    std::shared_ptr<ILine> ILine_Clone() override { return nullptr; }
    void ILine_setClone(const std::shared_ptr<ILine>&) override {}
    void ILine_setStyle(mplLineStyle v) override { Line_->setStyle(v); }
    mplLineStyle ILine_Style() override { return Line_->Style(); }
    void ILine_setWidth(double v) override { Line_->setWidth(v); }
    double ILine_Width() override { return Line_->Width(); }
    void ILine_setColor(int32_t v) override { Line_->setColor(v); }
    int32_t ILine_Color() override { return Line_->Color(); }
    std::shared_ptr<IFill> IFill_Clone() override { return nullptr; }
    void IFill_setClone(const std::shared_ptr<IFill>&) override {}
    void IFill_setStyle(mplFillStyle v) override { Fill_->setStyle(v); }
    mplFillStyle IFill_Style() override { return Fill_->Style(); }
    void IFill_setColor(int32_t v) override { Fill_->setColor(v); }
    int32_t IFill_Color() override { return Fill_->Color(); }

    // IRowColDim: RowHeight is RowWidth.
    int32_t IRowColDim_Rows() override { return Rows_; }
    void IRowColDim_setRows(int32_t v) override { Rows_ = v; }
    int32_t IRowColDim_Cols() override { return Cols_; }
    void IRowColDim_setCols(int32_t v) override { Cols_ = v; }
    double IRowColDim_RowHeight() override { return RowWidth_; }
    void IRowColDim_setRowHeight(double v) override { RowWidth_ = v; }
    double IRowColDim_ColWidth() override { return ColWidth_; }
    void IRowColDim_setColWidth(double v) override { ColWidth_ = v; }

    // IDataSets: one data set, or two when both are valid on different files.
    int32_t IDataSets_Count() override;
    std::shared_ptr<IDataSet> IDataSets_Item(int32_t Index) override;
    void IDataSets_setItem(int32_t Index, const std::shared_ptr<IDataSet>& v) override;
    void IDataSets_setSelectedIndex(int32_t v) override;
    int32_t IDataSets_SelectedIndex() override;

private:
    // Tile lists (".lst") and indexes (".grt"): true when done (a single
    // tile changes Filename and goes on as a plain grid).
    bool loadTiles(const QString& kind);
    void loadPlainHeader();
    // Draw of a layer of two or more tiles.
    void drawTiles(int32_t hDC, int32_t hDCBuffer);

    QString ID_, Tag_;
    QString FileNameStored_, FileNameOriginal_;
    bool FilenameStoredDeleteOnExit_ = true;
    bool NeedsBackUp_ = false;
    std::vector<TGridTile> Tiles_;
    int32_t Cols_ = 0, Rows_ = 0, Col_ = 0, Row_ = 0, GridType_ = 0;
    double ColWidth_ = 0, RowWidth_ = 0, X0_ = 0, y0_ = 0;
    dgCornerPosition CornerPosition_ = dgCPLeftTop;
    double HeaderNoData_ = 0;
    bool Valid_ = false, ShowInLegend_ = false, Changed_ = false, NeedsRedraw_ = false;
    double UnitMeter_ = 0;
    double ArrowUnitFactor_ = 0.75, CircleUnitFactor_ = 0.75;
    vb::Variant Identifier_;
    std::shared_ptr<CFill> Fill_;
    std::shared_ptr<CLine> Line_;
    std::shared_ptr<CSymbol> Symbol_;
    std::shared_ptr<CFont> Font_;
    std::shared_ptr<CVersion> Version_;
    int32_t hDcBackGround_ = 0;
    bool DrawnForPrint_ = false;
    double PixelsPerX_ = 0, PixelsPerY_ = 0;
    std::shared_ptr<CExtent> ZoomWindow_;
    std::shared_ptr<CD2GridData> Data_;
    std::shared_ptr<CZData> ZData_;
    double ZoomPixelsPerX_ = 0, ZoomPixelsPerY_ = 0;
    double ZoomWindowXMin_ = 0, ZoomWindowXMax_ = 0, ZoomWindowYMin_ = 0, ZoomWindowYMax_ = 0;
    int32_t FirstVisibleCol_ = 0, LastVisibleCol_ = 0, FirstVisibleRow_ = 0, LastVisibleRow_ = 0;
    double FirstVisibleX_ = 0, FirstVisibleY_ = 0;
    TGridDrawInfo DrawInfo_;
    int32_t Spare_ = 0;
    int32_t SelectedIndex_ = 0;

    struct Snapshot;
    std::shared_ptr<Snapshot> Snapshot_;
};

} // namespace ovngrid
