#pragma once
// CD2GridData: the time-dependent data set every grid layer carries. It
// reads no file itself: by the extension of the data file it attaches an
// incremental data object (CDataInc, for ".inc") or a value grid (CZData,
// for any other file: rasters, history and map result files, a MAP file
// with a "/M2B" switch) and forwards to it. What it adds: the choice of the
// data object, with the classification and isoline settings carried from
// one value-grid file to the next (not across an incremental file); the
// classification of incremental data from the file's class table and a
// legend file; the U and V flow-arrow files beside an incremental file
// (CSpriteArrows); and the data contracts (IData, ICellSeries, IDataSet,
// IDataIsoline).
//
// Loading reports its outcome through Valid and the results of LoadHeader
// and LoadData; failures while loading show message boxes, as the
// incremental file's readers do.
//
// Parent, the grid layer, is an observer pointer: the layer sets it after
// making the data set and clears it when it ends. The data object and the
// arrow drawer are owned. One thread.
//
// Drawing: incremental data redraws only the cells that changed between
// the step on screen and the target step, with the arrows over them; a
// value grid is drawn whole for the target step by the grid rendering.
#include "map/contracts/Contracts.h"
#include "map/document/DataSets.h"
#include "map/grid/AsciiGridWriter.h"
#include "map/grid/DataInc.h"
#include "map/grid/GridContracts.h"
#include "map/gridrender/Isoline.h"

#include <QString>

#include <memory>

class CDataProperties;

namespace ovngrid {

class CD2Grid;
class CSpriteArrows;
class CZData;

class CD2GridData : public IData,
                    public ICellSeries,
                    public IDataSet,
                    public IsolineSettingsContract,
                    public DataIncOwner,
                    public ReleasableData,
                    public CellFileSource {
public:
    static constexpr com::Guid CLSID = com::guid("{E4B5EE3A-A117-11D4-932D-00600895A623}");
    static constexpr com::Guid IID = com::guid("{29713456-658F-11D5-94D2-00600895A623}");
    static constexpr com::Guid IID_v0 = com::guid("{CDD812FB-2AF2-4C3B-B323-FB69EF9F80D4}");
    std::vector<com::Guid> interfaceIds() const override;

    // Flags of IDataSet: incremental data (2581) and value grids or no data
    // (8061).
    static constexpr int32_t kIncFlags = mplDAllowSave + mplDAllowVisible + mplDAllowChangeColors
                                         + mplDAllowEditColors + mplDAllowEditLabels;
    static constexpr int32_t kValueFlags = mplDAllowSave + mplDAllowVisible + mplDAllowSmooth
                                           + mplDAllowChangeColors + mplDAllowChangeNrOfClasses
                                           + mplDAllowDataOptions + mplDAllowDataClassify + mplDAllowEditColors
                                           + mplDAllowEditLimits + mplDAllowEditLabels + mplDAllowIsolines;

    // No data file, not valid, arrows allowed, new classification settings.
    CD2GridData();
    ~CD2GridData() override;
    CD2GridData(const CD2GridData&) = delete;
    CD2GridData& operator=(const CD2GridData&) = delete;

    // ---- plain properties (stored without checks) ---------------------------------
    const QString& ID() const { return ID_; }
    void setID(const QString& v) { ID_ = v; }
    const QString& Name() const { return Name_; }
    void setName(const QString& v) { Name_ = v; }
    const QString& Tag() const { return Tag_; }
    void setTag(const QString& v) { Tag_ = v; }
    double Transparency() const { return Transparency_; }
    void setTransparency(double v) { Transparency_ = v; }
    bool ShowInLegend() const { return ShowInLegend_; }
    void setShowInLegend(bool v) { ShowInLegend_ = v; }
    bool Smoothing() const { return Smoothing_; }
    void setSmoothing(bool v) { Smoothing_ = v; }
    bool Valid() const { return Valid_; }
    void setValid(bool v) { Valid_ = v; }
    bool Visible() const { return Visible_; }
    void setVisible(bool v) { Visible_ = v; }
    int32_t DataType() const { return DataType_; }
    void setDataType(int32_t v) { DataType_ = v; }
    // Arrow files are looked for when data loads (and arrows drawn).
    bool ArrowsAllowed() const { return ArrowsAllowed_; }
    void setArrowsAllowed(bool v) { ArrowsAllowed_ = v; }
    // Kept for clients; nothing reads it.
    bool ArrowsVisible() const { return ArrowsVisible_; }
    void setArrowsVisible(bool v) { ArrowsVisible_ = v; }

    // ---- the data file ------------------------------------------------------------
    // The attached file (without a "/M2B" part), "" when none.
    const QString& Filename() const { return Filename_; }
    // Attaches a data file: an existing ".inc" file (any case) to a new
    // incremental data object with new settings; any other existing file to
    // a new value grid that takes over the classification and isoline
    // settings of the value grid attached before. A MAP file may be followed
    // by "/M2B <index file>". Always clears Valid; a missing file, a text
    // with nothing before the switch, or a file the incremental data refuses
    // leaves no data attached.
    void setFilename(const QString& v);
    // A classification settings file chosen by the client (trimmed); empty:
    // the data file's own ".leg" file. Also names the settings' file.
    const QString& FixedLegendFile() const { return FixedLegendFile_; }
    void setFixedLegendFile(const QString& v);

    // ---- the attached data (91 when none is attached) --------------------------------
    int32_t NrOfParameters();
    int32_t NrOfTimeSteps();
    // The data object's current parameter (loading takes it).
    int32_t CurParameter();
    void setCurParameter(int32_t v);
    // The data set's own current step: 1..NrOfTimeSteps is stored, anything
    // else 1 when there is a step (nothing otherwise). Drawing moves the
    // data object's step, not this one.
    int32_t CurTimeStep() const { return CurrentStep_; }
    void setCurTimeStep(int32_t v);

    // The classification settings (for a value grid the value grid's own).
    std::shared_ptr<CDataProperties> Properties() override { return Properties_; }
    void setProperties(std::shared_ptr<CDataProperties> v) { Properties_ = std::move(v); }

    // ---- loading --------------------------------------------------------------------
    // A value grid opens (without classification settings); incremental data
    // reads its header. True and Valid when read; false without a message
    // for a missing file; an unexpected error shows "Unexpected error <n>:"
    // and its description ("Loading header").
    bool LoadHeader();
    // A value grid confirms it opened. Incremental data reads the records of
    // the current parameter (1 when none), takes the class values and range
    // of that parameter from the file, gives settings that are not active
    // yet the defaults (user-defined classes, blue ramp, "0.00", special
    // values off, default labels), takes colours and options (and labels,
    // when its limits are the same) from a legend file, and, when arrows are
    // allowed and the file's name has a "_", loads the arrow files
    // "<name up to the _>U.<ext>" and "...V.<ext>" (parameters 4 and 5)
    // beside it. "Invalid header, first load header." when the header was
    // not read; "Failed to load U & V" when both arrow files are there but
    // do not load. An unexpected error is shown ("Loading data") and loading
    // goes on with the next step. True when the data set is valid.
    bool LoadData();
    // Not valid, not visible, not smoothed, step 0; the data object's
    // parameter and comparison reset and its contents cleared, the arrows
    // cleared. The file, kind, data object and settings stay.
    void Clear();
    // Nothing to save for this data set.
    void SaveDefaults() {}
    // Shows "This method will be removed, use LoadData instead."; loads
    // nothing.
    void OpenData();

    // ---- drawing and saving -----------------------------------------------------------
    // Draws the data on hDC (hDCBuffer, 0 for none, is handed on to the cell
    // and arrow drawing). Incremental data: FromStep = ToStep = the step on
    // screen redraws every cell and arrow; any other range steps the data
    // (and the arrows, when allowed) to ToStep and redraws the cells that
    // changed, with the cells the arrows need, and then those arrows. A
    // value grid: nothing for ToStep outside 1..NrOfTimeSteps; otherwise its
    // step becomes ToStep and the grid rendering draws it (without hill
    // shading), wiping the old step unless the same step is drawn again.
    // Errors reach the caller.
    void DrawData(int32_t hDC, const int32_t& FromStep, const int32_t& ToStep, const int32_t& hDCBuffer = 0);
    // Writes the current step as an ASCII grid (north up, the no-data value
    // the classification's no-data minimum); false without writing for an
    // invalid data set, one without settings or layer, or a name whose
    // extension is not ".asc" (any case). The writer reports its own
    // failures.
    bool SaveData(const QString& Filename);

    // ---- library-internal -------------------------------------------------------------
    CD2Grid* Parent() const { return Parent_; }
    // Also the data objects' layer.
    void setParent(CD2Grid* v);
    // "INC" for incremental data, the upper-cased extension of any other
    // attached file, "" when none is attached.
    const QString& DataKind() const { return DataKind_; }
    const QString& M2BArgument() const { return M2BArgument_; }
    std::shared_ptr<CZData> ZData() const { return ZData_; }
    std::shared_ptr<CDataInc> IncData() const { return IncData_; }
    std::shared_ptr<CIsoline> Isoline() const { return Isoline_; }
    std::shared_ptr<CSpriteArrows> Arrows() const { return Arrows_; }

    // A removed data set empties the data and shows the layer's value grid
    // again (when it is valid).
    void ReleaseFromLayer() override;

protected:
    // IData
    std::shared_ptr<IData> IData_Clone() override { return nullptr; }
    void IData_setClone(const std::shared_ptr<IData>&) override {}
    int32_t IData_DataType() override { return 0; }
    void IData_setDataType(int32_t) override {}
    int32_t IData_NrOfParameters() override { return NrOfParameters(); }
    void IData_setNrOfParameters(int32_t) override {}
    int32_t IData_CurParameter() override { return CurParameter(); }
    void IData_setCurParameter(int32_t v) override { setCurParameter(v); }
    QString IData_Parameter(int32_t Index) override;
    void IData_setParameter(int32_t, const QString&) override {}
    int32_t IData_NrOfTimeSteps() override { return NrOfTimeSteps(); }
    void IData_setNrOfTimeSteps(int32_t) override {}
    int32_t IData_CurTimeStep() override { return CurrentStep_; }
    void IData_setCurTimeStep(int32_t v) override { setCurTimeStep(v); }
    double IData_Time(int32_t Index) override;
    void IData_setTime(int32_t, double) override {}
    QString IData_TimeStr(int32_t Index) override;
    void IData_setTimeStr(int32_t, const QString&) override {}
    QString IData_Name() override { return Name_.isEmpty() ? Filename_ : Name_; }
    void IData_setName(const QString&) override {}
    // DrawData on the device's second context, with its first one handed
    // on; iStep is not used. Always false.
    bool IData_Draw(TDevice& Dev, int32_t iStart, int32_t iEnd, int32_t iStep) override;

    // ICellSeries: the attached data object's.
    bool ICellSeries_GetCellTimeSeriesValues(int32_t Col, int32_t Row, vb::Array<double>& Values,
                                             int32_t StartTimeStep, int32_t EndTimeStep, int32_t WithStep) override;
    bool ICellSeries_GetCellTimeSeriesCurrentDate(int32_t Col, int32_t Row, double& Value) override;
    bool ICellSeries_GetCellTimeSeriesCurrentValue(int32_t Col, int32_t Row, double& Value) override;
    bool ICellSeries_GetCellTimeSeriesDates(int32_t Col, int32_t Row, vb::Array<double>& Values,
                                            int32_t StartTimeStep, int32_t EndTimeStep, int32_t WithStep) override;
    bool ICellSeries_GetDataHistory(int32_t iSeries, int32_t CellIndex, vb::Array<double>& HistoryData) override;
    // The value grid's answer when the cells are its own (incremental data
    // lies in memory).
    bool TakeReadPastEnd(QString& File) override;

    // IDataSet
    mplDataOptions IDataSet_Flags() override;
    void IDataSet_setEnabled(bool) override {}
    bool IDataSet_Enabled() override { return false; }
    void IDataSet_setMaxValue(double) override {}
    double IDataSet_MaxValue() override;
    void IDataSet_setMinValue(double) override {}
    double IDataSet_MinValue() override;
    void IDataSet_setSmooth(bool v) override { Smoothing_ = v; }
    bool IDataSet_Smooth() override { return Smoothing_; }
    void IDataSet_setCompare(bool v) override;
    bool IDataSet_Compare() override;
    void IDataSet_setVisible(bool v) override { Visible_ = v; }
    bool IDataSet_Visible() override { return Visible_; }
    void IDataSet_setIsoLines(bool) override {}
    bool IDataSet_IsoLines() override { return false; }
    void IDataSet_setDataType(int32_t) override {}
    int32_t IDataSet_DataType() override { return Valid_ ? 1 : 0; }
    void IDataSet_setFileName(const QString&) override {}
    QString IDataSet_FileName() override { return Filename_; }
    void IDataSet_setName(const QString&) override {}
    QString IDataSet_Name() override { return QStringLiteral("Dynamic Data"); }
    bool IDataSet_Valid() override { return Valid_; }
    void IDataSet_setValid(bool) override {}
    std::shared_ptr<IDataProperties> IDataSet_Properties() override;
    void IDataSet_setProperties(const std::shared_ptr<IDataProperties>& v) override;
    void IDataSet_ResetClassification(bool, bool, bool) override {}
    void IDataSet_Reclassify() override {}
    int32_t IDataSet_ParameterCount() override { return NrOfParameters(); }
    QString IDataSet_ParameterName(int32_t Index) override { return IData_Parameter(Index); }
    int32_t IDataSet_ParameterSelected() override { return CurParameter(); }
    void IDataSet_setParameterSelected(int32_t v) override { setCurParameter(v); }
    int32_t IDataSet_ParameterCompare() override { return 0; }
    void IDataSet_setParameterCompare(int32_t) override {}
    bool IDataSet_Store() override { return false; }
    bool IDataSet_Restore() override { return false; }
    bool IDataSet_RemoveStore() override { return false; }

    // IDataIsoline: the isoline settings' (the value grid's own for a value
    // grid).
    CIsoline& isolineSettings() const override;

private:
    IData& source() const;
    ICellSeries& cells() const;
    bool incremental() const { return DataKind_ == QLatin1String("INC"); }
    void CreateDataObject(const QString& kind, bool keepSettings);
    void ReleaseDataObjects();
    void ReleaseIncrementalObjects();
    // The steps of loading incremental data after its records.
    bool classifyFromFile();
    void applyFirstUseDefaults();
    void applyLegendFile();
    void loadArrows();

    QString ID_, Name_, Tag_;
    QString Filename_, M2BArgument_, DataKind_, FixedLegendFile_;
    double Transparency_ = 0;
    bool ShowInLegend_ = false, Smoothing_ = false, Valid_ = false, Visible_ = false;
    bool ArrowsAllowed_ = true, ArrowsVisible_ = false;
    int32_t DataType_ = 0;
    int32_t CurrentStep_ = 0;
    std::shared_ptr<IData> DataSource_;
    std::shared_ptr<ICellSeries> CellSource_;
    std::shared_ptr<CZData> ZData_;
    std::shared_ptr<CDataInc> IncData_;
    std::shared_ptr<CIsoline> Isoline_;
    std::shared_ptr<CSpriteArrows> Arrows_;
    std::shared_ptr<CDataProperties> Properties_;
    CD2Grid* Parent_ = nullptr;
};

} // namespace ovngrid
