#pragma once
// CZData: the value grid, one numeric value per cell of a grid layer, read
// from any raster the raster library reads (band-interleaved files, ASCII
// grids and their binary copies, LAN/GIS, index grids) or from a result
// table (a MAP file whose rows an index grid assigns to the cells), or
// loaded from one variable of a history or map result file.
//
// It never holds a whole raster: a drawing reads the part of the file the
// layer shows, resampled to the size it is drawn at, and an unchanged view
// reads nothing (ReadState). It takes its value range and classification
// from the caller, a legend file, a statistics file or the data, answers
// cell values one by one, by tile and in lists, cell series over the file's
// blocks (its time steps; its bands are its parameters), switches bands with
// an optional comparison band, and carries the hill-shade (CShade) and
// isoline (CIsoline) settings the grid rendering draws with.
//
// Ownership: the reader, the classification, the shade and isoline settings
// and the index data set are counted references (the last three may be
// shared with other objects of the library). Parent, the grid layer, is an
// observer pointer: the layer sets it and clears it when it ends, and must
// outlive every call that needs it. One thread.
//
// "No data" in cell answers is the file header's no-data value
// (Header().NoData), not the NoData property.
#include "map/contracts/Contracts.h"
#include "map/grid/AsciiGridWriter.h"
#include "map/grid/GridContracts.h"
#include "map/grid/GridRecords.h"
#include "map/gridrender/Isoline.h"
#include "map/rasterinfo/BilData.h"
#include "vb/Array.h"
#include "vb/Variant.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CDataProperties;

namespace ovninfo {
class CTopoInfo;
}

namespace ovngrid {

class CD2Grid;
class CShade;

// The values of a window of cells: Empty (nothing read), or a
// two-dimensional array indexed (column, row) with its own bounds, the
// element type that of the file (byte, 16-bit, Single, Double).
using ZValues = std::optional<ovninfo::AreaData>;

class CZData : public IDataSet,
               public IDataShade,
               public IData,
               public ICellSeries,
               public IsolineSettingsContract,
               public IDataShade2,
               public CellListSource,
               public CellFileSource {
public:
    static constexpr com::Guid CLSID = com::guid("{E4B5EE3C-A117-11D4-932D-00600895A623}");
    static constexpr com::Guid IID = com::guid("{0C7CC924-ACB5-4426-A8AA-5B2C467AEF29}");
    // Earlier identifiers of the same interface.
    static constexpr com::Guid IID_v1 = com::guid("{D3AFC7B1-D77F-47A8-AD74-DEF667E3E6C4}");
    static constexpr com::Guid IID_v2 = com::guid("{E20F7A2E-B650-11D4-935D-00600895A623}");
    static constexpr com::Guid IID_v3 = com::guid("{01490CF6-BA3F-11D4-9362-00600895A623}");
    static constexpr com::Guid IID_v4 = com::guid("{B28E6F84-CC32-11D4-938D-00600895A623}");
    static constexpr com::Guid IID_v5 = com::guid("{24F1D890-435A-4D8B-A8F5-5B2AF07A4F1B}");
    std::vector<com::Guid> interfaceIds() const override;

    // Flags of IDataSet: what a client may change (20349), with isolines
    // when the isoline settings allow them (24445).
    static constexpr int32_t kFlags = mplDAllowSave + mplDAllowVisible + mplDAllowSmooth + mplDAllowChangeColors
                                      + mplDAllowChangeNrOfClasses + mplDAllowDataOptions + mplDAllowDataClassify
                                      + mplDAllowEditColors + mplDAllowEditLimits + mplDAllowEditLabels
                                      + mplDAllowDataShade;

    // No file, not valid, NoData -999, range 0 to 100, ten classes of 10 from
    // 0 with the value format "0.00"; binary copies of ASCII grids on (type
    // 3, from any size); new shade settings that point back here, new isoline
    // settings, a new reader.
    CZData();
    // Clears the shade settings' link when they are still linked here.
    ~CZData() override;
    CZData(const CZData&) = delete;
    CZData& operator=(const CZData&) = delete;

    // ---- plain properties (stored without checks) ---------------------------------
    const QString& ID() const { return ID_; }
    void setID(const QString& v) { ID_ = v; }
    const QString& Name() const { return Name_; }
    void setName(const QString& v) { Name_ = v; }
    const QString& Tag() const { return Tag_; }
    void setTag(const QString& v) { Tag_ = v; }
    // The no-data value; replaced by the header's when data is read.
    double NoData() const { return NoData_; }
    void setNoData(double v) { NoData_ = v; }
    // The data range (or the classification's until the range is known).
    double MaxValue() const { return MaxValue_; }
    void setMaxValue(double v) { MaxValue_ = v; }
    double MinValue() const { return MinValue_; }
    void setMinValue(double v) { MinValue_ = v; }
    bool ShowInLegend() const { return ShowInLegend_; }
    void setShowInLegend(bool v) { ShowInLegend_ = v; }
    bool Valid() const { return Valid_; }
    void setValid(bool v) { Valid_ = v; }
    bool Smoothing() const { return Smoothing_; }
    void setSmoothing(bool v) { Smoothing_ = v; }
    double Transparency() const { return Transparency_; }
    void setTransparency(double v) { Transparency_ = v; }

    // The grid layer (not owned). Setting it takes no reference.
    CD2Grid* Parent() const { return Parent_; }
    void setParent(CD2Grid* v) { Parent_ = v; }

    // The data file. Setting trims the name and takes a "/M2B <index file>"
    // switch (any case, at the end or before a blank) off it: the index file
    // is kept (M2BFile) only for a MAP file and only when a blank follows the
    // switch. Nothing is opened or closed and Valid stays as it is.
    const QString& Filename() const { return DataFile_; }
    void setFilename(const QString& v);
    const QString& M2BFile() const { return M2BFile_; }

    // True: shown, opening the data first from the layer's file when it is
    // not valid (it then stays false when that fails). False: hidden.
    bool Visible() const { return Visible_; }
    void setVisible(bool v);

    // The classification settings themselves (never nothing: setting nothing
    // puts new default settings in place).
    std::shared_ptr<CDataProperties> Properties() const { return Properties_; }
    void setProperties(std::shared_ptr<CDataProperties> v);
    void Reclassify();

    std::shared_ptr<CShade> Shade() const { return Shade_; }
    std::shared_ptr<CIsoline> Isoline() const { return Isoline_; }

    // ---- cell access -------------------------------------------------------------
    // The value of a cell of an untiled layer (no data on a tiled one): from
    // the table row the index grid names, the ASCII grid in memory, or the
    // reader at the cell's centre. A cell the reader cannot give (outside
    // the grid, unreadable, no binary copy of an ASCII grid yet) is no data.
    double GetData(int32_t Col, int32_t Row);
    // The same for tile TileIndex (from 1) of a tiled layer, read through a
    // reader of its own; no data for a tile outside 1..TilesCount. The index
    // grid is not consulted.
    double GetDataExt(int32_t Col, int32_t Row, int32_t TileIndex);
    // The values of the cells CellCols(i), CellRows(i) into CellValues(i),
    // in one reader call. Through an index grid, cells without an index get
    // this data set's no-data value and CellValues keeps its bounds; false
    // when no cell needs a lookup.
    bool GetDataCells(vb::Array<int32_t>& CellCols, vb::Array<int32_t>& CellRows,
                      vb::Array<double>& CellValues) override;
    // Writes cell values: into the table rows the index grid names, into the
    // ASCII grid in memory (written by SaveData), or through the reader into
    // the file. Values beyond the classification's range widen it (not on
    // the reader's road). False on a tiled layer and when nothing was
    // written. A write through the reader makes the next drawing read again.
    bool SetDataCells(vb::Array<int32_t>& CellCols, vb::Array<int32_t>& CellRows, vb::Array<double>& CellValues);
    // Whether a cell read since the last call lay beyond the end of the data
    // file (or of the index grid's copy), which File then names.
    bool TakeReadPastEnd(QString& File) override;

    // ---- opening and reading -------------------------------------------------------
    // Opens the data file (the layer's when none is set) by its extension:
    // rasters ("DEM", "BIL", "BIP", "BSQ", "HDR", "ASC", "M2B", "AMC", "AMH",
    // "AMU", "AMV", "AMZ", "FLT", "LAN", "GIS"), result tables ("MAP", with
    // their index grid named after "/M2B" or beside them as ".m2b"), tile
    // lists ("LST", "GRT"); anything else (history files too) is not valid.
    // The classification comes from actDataProperties (taken as it is, not
    // copied), else a legend file, else the statistics file, else defaults.
    // DoNotReadData (when given) receives whether the values were left
    // unread. Quiet: Valid tells the outcome; errors of the reader, the
    // layer or the settings reach the caller.
    void OpenData();
    void OpenDataExt(const std::shared_ptr<CDataProperties>& actDataProperties = nullptr,
                     bool* DoNotReadData = nullptr);
    void OpenDataNoProperties(bool& DoNotReadData);
    // The reader's file type ("BIL", "ASC", ...) as the header holds it.
    QString FileType() const { return Header_.Layout; }

    // The drawing read: the window the layer's drawing copies show (see
    // SetAreaWindow), skipped when nothing changed since the last read; the
    // four arguments receive the part of the array that holds cells. Never
    // raises: a failure leaves Valid false and a reset read state.
    void ReadVisibleData(int32_t& FirstCol, int32_t& LastCol, int32_t& FirstRow, int32_t& LastRow);
    // The plain read (a whole ASCII grid, or the current window): no
    // shortcut; errors reach the caller.
    void ReadD2Data();
    // A copy of the values last read (Empty before the first read).
    ZValues GetD2Data() const { return DataValues_; }
    // The values last read, without a copy.
    const ZValues& DataValues() const { return DataValues_; }
    void setDataValues(ZValues v) { DataValues_ = std::move(v); }

    // Loads variable iVar at time step iTimeStep (both from 1) of the HIS or
    // MAP result file named as data file onto the layer's cells (location k
    // is cell ((k - 1) mod Cols + 1, (k - 1) div Cols + 1)), with its
    // classification from the legend file (section "<title>.<ext>
    // <variable>") or defaults. Refused (false, Valid false, no data file)
    // when the file's locations are not the layer's cells or the request
    // lies outside the file; another extension gives false and changes
    // nothing.
    bool OpenNonGisData(int32_t iVar, int32_t& iTimeStep);
    // Writes the classification as section "Z-Data" of the legend file
    // beside the data file (the path's case kept).
    void SaveDefaults();

    // ---- clearing, saving, binary copies -------------------------------------------
    // Not valid, not visible, no file, a new reader; the settings stay.
    void Clear();
    // Writes the values as an ASCII grid (extension "ASC" only); false when
    // not valid or not written.
    bool SaveData(const QString& FileName);
    bool UseBinaryForAscii() const { return UseBinaryForAscii_; }
    // Passes the settings to the reader; the type (1 to 4, else 3), size and
    // folder are kept only when the reader accepts them with the copies on.
    bool SetBinaryForAscii(bool UseBinaryForAscii, int32_t BinaryFileType, int32_t AsciiFileSizeForConversion,
                           const QString& PathToUse = QString());
    // Whether the reader has a usable binary copy of the ASCII grid.
    bool ValidBinaryForAscii() const;

    // ---- library-internal ---------------------------------------------------------
    void setShade(std::shared_ptr<CShade> v) { Shade_ = std::move(v); }
    void setIsoline(std::shared_ptr<CIsoline> v) { Isoline_ = std::move(v); }
    const TTopoHeaderExt& Header() const { return Header_; }
    void setHeader(const TTopoHeaderExt& v) { Header_ = v; }
    std::shared_ptr<ovninfo::CTopoInfo> TopoInfo() const { return TopoInfo_; }
    void setTopoInfo(std::shared_ptr<ovninfo::CTopoInfo> v) { TopoInfo_ = std::move(v); }
    std::shared_ptr<CZData> IndexData() const { return IndexData_; }
    const TAreaReadState& ReadState() const { return ReadState_; }
    void ResetReadState();
    // The classification is settled and not derived from the data again.
    bool ClassificationFixed() const { return ClassificationFixed_; }
    // MinValue and MaxValue hold a valid data range.
    bool RangeKnown() const { return RangeKnown_; }
    // The parameter changed since the last read.
    bool ParameterChanged() const { return ParameterChanged_; }
    bool AsciiLoaded() const { return AsciiLoaded_; }
    int32_t BinaryFileType() const { return BinaryFileType_; }
    int32_t AsciiFileSizeForConversion() const { return AsciiFileSizeForConversion_; }
    const QString& PathToUse() const { return PathToUse_; }

    // The value range of band Band of FileName (a data file, or the tiles of
    // Grid for a tile list) from the statistics files (".stx") beside it:
    // minimums and maximums that are not the no-data value, the smallest
    // minimum and largest maximum over tiles. A range with only one end found
    // gets the other end from 0 (0..max, min..0) unless that inverts it.
    // False (Minimum and Maximum untouched) when nothing was found or the
    // minimum lies above the maximum.
    bool GetBandRange(const QString& FileName, const CD2Grid* Grid, double& Minimum, double& Maximum, int32_t Band);

protected:
    // IDataSet
    mplDataOptions IDataSet_Flags() override;
    void IDataSet_setEnabled(bool) override {}
    bool IDataSet_Enabled() override { return false; }
    void IDataSet_setMaxValue(double) override {}
    double IDataSet_MaxValue() override { return MaxValue_; }
    void IDataSet_setMinValue(double) override {}
    double IDataSet_MinValue() override { return MinValue_; }
    void IDataSet_setSmooth(bool v) override { Smoothing_ = v; }
    bool IDataSet_Smooth() override { return Smoothing_; }
    void IDataSet_setCompare(bool v) override;
    bool IDataSet_Compare() override;
    void IDataSet_setVisible(bool v) override;
    bool IDataSet_Visible() override { return Visible_; }
    void IDataSet_setIsoLines(bool v) override { IsoLines_ = v; }
    bool IDataSet_IsoLines() override { return IsoLines_; }
    void IDataSet_setDataType(int32_t) override {}
    int32_t IDataSet_DataType() override { return 1; }
    void IDataSet_setFileName(const QString&) override {}
    QString IDataSet_FileName() override { return DataFile_; }
    void IDataSet_setName(const QString&) override {}
    QString IDataSet_Name() override { return QStringLiteral("ZData"); }
    bool IDataSet_Valid() override { return Valid_; }
    void IDataSet_setValid(bool) override {}
    std::shared_ptr<IDataProperties> IDataSet_Properties() override;
    void IDataSet_setProperties(const std::shared_ptr<IDataProperties>& v) override;
    void IDataSet_ResetClassification(bool, bool, bool) override {}
    void IDataSet_Reclassify() override { Reclassify(); }
    int32_t IDataSet_ParameterCount() override { return 1; }
    QString IDataSet_ParameterName(int32_t) override { return {}; }
    int32_t IDataSet_ParameterSelected() override { return 1; }
    void IDataSet_setParameterSelected(int32_t) override {}
    int32_t IDataSet_ParameterCompare() override { return 0; }
    void IDataSet_setParameterCompare(int32_t) override {}
    // Only the grid layer keeps a settings snapshot.
    bool IDataSet_Store() override { return false; }
    bool IDataSet_Restore() override { return false; }
    bool IDataSet_RemoveStore() override { return false; }

    // IData: parameters are the file's bands, time steps its blocks; the
    // current ones are the reader's area window's band and block.
    std::shared_ptr<IData> IData_Clone() override { return nullptr; }
    void IData_setClone(const std::shared_ptr<IData>&) override {}
    int32_t IData_DataType() override { return 0; }
    void IData_setDataType(int32_t) override {}
    int32_t IData_NrOfParameters() override { return Header_.nBands; }
    void IData_setNrOfParameters(int32_t) override {}
    int32_t IData_CurParameter() override;
    void IData_setCurParameter(int32_t v) override;
    QString IData_Parameter(int32_t Index) override;
    void IData_setParameter(int32_t, const QString&) override {}
    int32_t IData_NrOfTimeSteps() override { return Header_.nBlocks; }
    void IData_setNrOfTimeSteps(int32_t) override {}
    int32_t IData_CurTimeStep() override;
    void IData_setCurTimeStep(int32_t v) override;
    double IData_Time(int32_t Index) override;
    void IData_setTime(int32_t, double) override {}
    QString IData_TimeStr(int32_t Index) override;
    void IData_setTimeStr(int32_t, const QString&) override {}
    QString IData_Name() override { return {}; }
    void IData_setName(const QString&) override {}
    bool IData_Draw(TDevice&, int32_t, int32_t, int32_t) override { return false; }

    // ICellSeries
    bool ICellSeries_GetCellTimeSeriesValues(int32_t Col, int32_t Row, vb::Array<double>& Values,
                                             int32_t StartTimeStep, int32_t EndTimeStep, int32_t WithStep) override;
    bool ICellSeries_GetCellTimeSeriesCurrentDate(int32_t Col, int32_t Row, double& Value) override;
    bool ICellSeries_GetCellTimeSeriesCurrentValue(int32_t Col, int32_t Row, double& Value) override;
    bool ICellSeries_GetCellTimeSeriesDates(int32_t Col, int32_t Row, vb::Array<double>& Values,
                                            int32_t StartTimeStep, int32_t EndTimeStep, int32_t WithStep) override;
    bool ICellSeries_GetDataHistory(int32_t iSeries, int32_t CellIndex, vb::Array<double>& HistoryData) override;

    // IDataIsoline: the isoline settings'.
    CIsoline& isolineSettings() const override { return isoline(); }

    // IDataShade: the shade settings', except the scale factor, computed
    // here from the values last read.
    bool IDataShade_Enabled() override;
    void IDataShade_setEnabled(bool v) override;
    bool IDataShade_InUse() override;
    void IDataShade_setInUse(bool v) override;
    bool IDataShade_ScaleAutomatic() override;
    void IDataShade_setScaleAutomatic(bool v) override;
    shCombine IDataShade_CombineOption() override;
    void IDataShade_setCombineOption(shCombine v) override;
    int32_t IDataShade_Altitude() override;
    void IDataShade_setAltitude(int32_t v) override;
    int32_t IDataShade_FirstShadeIndex() override;
    void IDataShade_setFirstShadeIndex(int32_t v) override;
    int32_t IDataShade_LastShadeIndex() override;
    void IDataShade_setLastShadeIndex(int32_t v) override;
    int32_t IDataShade_Azimuth() override;
    void IDataShade_setAzimuth(int32_t v) override;
    int32_t IDataShade_NrOfClasses() override;
    void IDataShade_setNrOfClasses(int32_t v) override;
    double IDataShade_MinIntensity() override;
    void IDataShade_setMinIntensity(double v) override;
    double IDataShade_ScaleFactor() override;
    void IDataShade_setScaleFactor(double v) override;
    double IDataShade_ScaleMultiplier() override;
    void IDataShade_setScaleMultiplier(double v) override;
    // False unless valid with values read for drawing over at least two
    // columns and rows; otherwise twice the automatic factor of those values.
    bool IDataShade_GetScaleFactor(double& ScaleFactor) override;

    // IDataShade2: all of it the shade settings' (GetScaleFactor asks back
    // here through IDataShade).
    bool IDataShade2_Enabled() override { return IDataShade_Enabled(); }
    void IDataShade2_setEnabled(bool v) override { IDataShade_setEnabled(v); }
    bool IDataShade2_InUse() override { return IDataShade_InUse(); }
    void IDataShade2_setInUse(bool v) override { IDataShade_setInUse(v); }
    bool IDataShade2_ScaleAutomatic() override { return IDataShade_ScaleAutomatic(); }
    void IDataShade2_setScaleAutomatic(bool v) override { IDataShade_setScaleAutomatic(v); }
    shCombine IDataShade2_CombineOption() override { return IDataShade_CombineOption(); }
    void IDataShade2_setCombineOption(shCombine v) override { IDataShade_setCombineOption(v); }
    int32_t IDataShade2_Altitude() override { return IDataShade_Altitude(); }
    void IDataShade2_setAltitude(int32_t v) override { IDataShade_setAltitude(v); }
    int32_t IDataShade2_FirstShadeIndex() override { return IDataShade_FirstShadeIndex(); }
    void IDataShade2_setFirstShadeIndex(int32_t v) override { IDataShade_setFirstShadeIndex(v); }
    int32_t IDataShade2_LastShadeIndex() override { return IDataShade_LastShadeIndex(); }
    void IDataShade2_setLastShadeIndex(int32_t v) override { IDataShade_setLastShadeIndex(v); }
    int32_t IDataShade2_Azimuth() override { return IDataShade_Azimuth(); }
    void IDataShade2_setAzimuth(int32_t v) override { IDataShade_setAzimuth(v); }
    int32_t IDataShade2_NrOfClasses() override { return IDataShade_NrOfClasses(); }
    void IDataShade2_setNrOfClasses(int32_t v) override { IDataShade_setNrOfClasses(v); }
    double IDataShade2_MinIntensity() override { return IDataShade_MinIntensity(); }
    void IDataShade2_setMinIntensity(double v) override { IDataShade_setMinIntensity(v); }
    double IDataShade2_ScaleFactor() override { return IDataShade_ScaleFactor(); }
    void IDataShade2_setScaleFactor(double v) override { IDataShade_setScaleFactor(v); }
    double IDataShade2_ScaleMultiplier() override { return IDataShade_ScaleMultiplier(); }
    void IDataShade2_setScaleMultiplier(double v) override { IDataShade_setScaleMultiplier(v); }
    bool IDataShade2_GetScaleFactor(double& ScaleFactor) override;
    int32_t IDataShade2_MidShadeIndex() override;
    void IDataShade2_setMidShadeIndex(int32_t v) override;
    bool IDataShade2_MidShadeIndexAutomatic() override;
    void IDataShade2_setMidShadeIndexAutomatic(bool v) override;
    double IDataShade2_MaxIntensity() override;
    void IDataShade2_setMaxIntensity(double v) override;
    double IDataShade2_MidIntensity() override;
    void IDataShade2_setMidIntensity(double v) override;
    int32_t IDataShade2_OptionColorDarkening() override;
    void IDataShade2_setOptionColorDarkening(int32_t v) override;
    int32_t IDataShade2_OptionColorLightening() override;
    void IDataShade2_setOptionColorLightening(int32_t v) override;
    int32_t IDataShade2_OptionShading() override;
    void IDataShade2_setOptionShading(int32_t v) override;
    int32_t IDataShade2_Version() override;
    int32_t IDataShade2_VersionLoaded() override;
    void IDataShade2_setVersionLoaded(int32_t v) override;

private:
    // The objects every member needs: 91 when one is missing.
    CD2Grid& layer() const;
    CShade& shade() const;
    CIsoline& isoline() const;
    ovninfo::CTopoInfo& reader() const;

    void OpenDataByType(const std::shared_ptr<CDataProperties>& actDataProperties, bool& DoNotReadData);
    // The read of the file's current window (the whole grid for an ASCII
    // grid without binary copy), skipped for an unchanged window unless
    // readUnchanged; the range of the values read when the reader returns
    // it into high and low (else the no-data value).
    void readFileWindow(bool readUnchanged, vb::Variant& high, vb::Variant& low);
    // The classification of the first read, unless something settled it;
    // a drawing read also gives an active classification a new parameter's
    // range.
    void deriveClassification(bool drawing);
    // The layer's file and this data file differ (trimmed, any case): an
    // extra data set on the layer.
    bool isExtraDataSet() const;
    bool isWholeAscii() const;
    // The whole ASCII grid of the data file is in memory already.
    bool asciiInMemory() const;
    // A cell of an ASCII grid: no data without a usable binary copy, the
    // value in memory when no copy is used; nothing when the reader is to
    // answer from the copy.
    std::optional<double> asciiCellValue(int32_t Col, int32_t Row) const;
    double cellCentreX(int32_t Col) const;
    double cellCentreY(int32_t Row) const;
    // The no-data value of the header, through its text form and back.
    double headerNoDataText() const;

    QString FileDrive_, FilePath_, FileTitle_, FileExtension_;
    ZValues DataValues_;
    ZValues IndexValues_;
    TAreaReadState ReadState_;
    TTopoHeaderExt Header_;
    std::shared_ptr<ovninfo::CTopoInfo> TopoInfo_;
    std::shared_ptr<CZData> IndexData_;
    bool UseBinaryForAscii_ = true;
    int32_t BinaryFileType_ = 3;
    int32_t AsciiFileSizeForConversion_ = 0;
    QString PathToUse_;
    QString LoadedAsciiFile_;
    bool AsciiLoaded_ = false;
    QString DataFile_;
    QString M2BFile_;
    QString Tag_, Name_, ID_;
    bool Valid_ = false;
    bool Visible_ = false;
    bool Smoothing_ = false;
    bool ShowInLegend_ = false;
    bool IsoLines_ = false;
    double Transparency_ = 0;
    double MinValue_ = 0;
    double MaxValue_ = 100;
    double NoData_ = -999;
    bool ClassificationFixed_ = false;
    bool RangeKnown_ = false;
    bool ParameterChanged_ = false;
    std::shared_ptr<CDataProperties> Properties_;
    CD2Grid* Parent_ = nullptr;
    std::shared_ptr<CShade> Shade_;
    std::shared_ptr<CIsoline> Isoline_;
};

// Reads a list of cells of a table: CellCols(i), CellRows(i) for i from
// First to Last into CellValues(First..Last); true when read.
using CellListReader = std::function<bool(const vb::Array<int32_t>& CellCols, const vb::Array<int32_t>& CellRows,
                                          vb::Array<double>& CellValues, int32_t First, int32_t Last)>;

// The values of a result table's cells: Output gets an array of Singles over
// the bounds of Index, each cell the table's value in column 1 of the row its
// index value names (rounded half to even), cells whose index is
// IndexNoData the header's no-data value. The table is read in batches of
// whole rows, at most 50000 cells a batch (one row when a row is longer);
// cells of a batch the reader refuses keep 0. Nothing changes when the
// table's cells are not 32-bit (Header.nBits) or Index holds no array.
// With Track, Minimum and Maximum (starting at NoData) receive the range of
// the values that are not no data.
void LookupIndexedData(ZValues& Output, const ZValues& Index, const CellListReader& Reader,
                       const TTopoHeaderExt& Header, double IndexNoData, bool Track, double NoData, double& Minimum,
                       double& Maximum);

// One value into a running range: a value equal to NoDataValue is passed
// over; the first other one sets both ends (Seen); later ones move an end
// they lie beyond, compared at single precision.
void UpdateMinMax(float Value, float NoDataValue, bool& Seen, double& Low, double& High);

} // namespace ovngrid
