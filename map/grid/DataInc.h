#pragma once
// CDataInc: one incremental (INC) grid file in memory. The file describes a
// grid of cells over many time steps by listing, per step, only the cells
// whose class changes; a class table gives per parameter the value of each
// class (class 0: the cell has no value). The object reads the file's
// header and the records of one parameter, moves its value grid from step
// to step collecting the changed cells, draws those cells (or all visible
// cells), and answers the cell-series and data contracts.
//
// The INC text format (Windows-1252, CR LF; keywords in any case):
//
//   INC1.0                          optional: format version "1.0"; without
//                                   it the old layout "0.0"
//   DOMAIN NUMBER                   ("1.0", repeatable) followed by
//   <number> <name>                 one line: the domain's number and name
//   MAIN DIMENSIONS <labels> [<cols> <rows>]   (values on the next line
//                                   when only the labels stand here)
//   GRID <labels> [<DX> <DY> <X0> <Y0>]        ("0.0": DX X0 Y0, DY = DX)
//   START TIME T0: yyyy.mm.dd hh:mm:ss         (default 1900-01-01)
//   CLASSES OF INCREMENTAL FILE <parameter names>
//   <one value per parameter>       class line 1, 2, ... (at most 256; a
//                                   value in -999.999..-999.0 means no class)
//   ENDCLASSES
//   <col> <row> <class>             changed cell (row 0 is a block header)
//   <T> 0 <P> [<D>]                 block: hours after T0, parameter, domain
//
// The grid layer (Parent) bounds the cells and tells the row order: unless
// its corner is bottom left, file row n becomes layer row Rows - n + 1.
// Readers report their failures in message boxes (critical icon) with the
// texts of the format's readers and return false; a damaged file never
// reads past its end nor sizes anything beyond the layer's grid.
//
// Owner and layer are observer pointers the owner sets and clears; they must
// outlive every call that uses them. One thread.
#include "map/contracts/Contracts.h"
#include "map/grid/GridContracts.h"
#include "map/grid/GridRecords.h"
#include "vb/Array.h"

#include <QString>

#include <memory>
#include <vector>

class CDataProperties;

namespace ovngrid {

class CD2Grid;

// What the incremental data object needs of the data set that owns it: the
// classification whose colours draw its classes.
class DataIncOwner {
public:
    virtual ~DataIncOwner() = default;
    virtual std::shared_ptr<CDataProperties> Properties() = 0;
};

// The changed-cell list handed between the data set, this object and the
// arrow drawer: entries 1..Count of the list (element 0 unused; the list's
// upper bound is its capacity) and a flag per cell (1..Cols, 1..Rows), 1
// exactly for the cells in the list.
using ChangedCellList = std::vector<TCellRef>;
using ChangedCellFlags = CellGrid<uint8_t>;

class CDataInc : public IData, public ICellSeries, public ID2GridDimension {
public:
    // Room in the changed-cell list at first and by how much it grows.
    static constexpr int32_t kChangedBlock = 5000;

    CDataInc();
    ~CDataInc() override;
    CDataInc(const CDataInc&) = delete;
    CDataInc& operator=(const CDataInc&) = delete;
    std::vector<com::Guid> interfaceIds() const override;

    // ---- owner and layer (not owned) ------------------------------------------
    void setOwnerData(DataIncOwner* Owner) { OwnerData_ = Owner; }
    DataIncOwner* OwnerData() const { return OwnerData_; }
    void setParent(CD2Grid* Grid) { Parent_ = Grid; }
    CD2Grid* Parent() const { return Parent_; }

    // ---- file and readers --------------------------------------------------------
    // Stores the name only when the file exists; otherwise the old name stays.
    void setFilename(const QString& FileName);
    const QString& Filename() const { return Filename_; }
    // Dimensions of the layer's domain (its ID) and the legend; true when
    // both were read. 91 (shown) without a layer.
    bool LoadHeader();
    // Version, domain (Domain trimmed, any case; empty = the first domain),
    // MAIN DIMENSIONS and GRID.
    bool LoadDimensions(const QString& Domain);
    // Parameter names and the class table.
    bool LoadLegend();
    // The records of one parameter (and the layer's domain), every step in
    // memory; no step applied (CurTimeStep 0, every cell class 0). 91 without
    // a layer.
    bool LoadData(int32_t Parameter);
    // The number of records of step Index (0..NrOfTimeSteps; 9 outside).
    int32_t StepRecordCount(int32_t Index) const;
    // Empties tables, counts, flags and the file name; the owner, layer,
    // dimensions, version, domain and the change-list capacity stay.
    void Clear();

    bool Valid() const { return Valid_; }
    bool ValidHeader() const { return ValidHeader_; }
    bool ValidLegend() const { return ValidLegend_; }
    bool ValidDimension() const { return ValidDimension_; }
    const QString& FormatVersion() const { return FormatVersion_; }
    int32_t DomainNumber() const { return DomainNumber_; }
    // Whether parameter Index (1..NrOfParameters) has a class; 9 outside.
    bool ParameterHasClasses(int32_t Index) const { return ParameterHasClasses_(Index); }

    // ---- legend ----------------------------------------------------------------
    // Classes of the parameter: counted up to the first table entry in
    // -999.999 < x <= -999.0; 0 for a parameter outside the table.
    int32_t NrOfClasses(int32_t Parameter) const;
    // The class values of the parameter, 0..n: element i the value of class
    // i, element 0 a copy of element 1 (a single 0 when there is no class).
    vb::Array<double> GetParameterClasses(int32_t Parameter) const;
    // The value of class Class of the parameter; 9 outside the table.
    double ClassValue(int32_t Parameter, int32_t Class) const { return ClassTable_(Parameter, Class); }

    // ---- records, stepping and drawing (library-internal) ------------------------
    // Record RecordIndex (1..) of step Step (0..NrOfTimeSteps); 9 outside.
    void GetCellRecord(int32_t RecordIndex, int32_t Step, int32_t& Col, int32_t& Row, double& NewClass,
                       double& PreviousClass) const;
    // The class of a cell at the current step (9 outside the grid).
    double CellClass(int32_t Col, int32_t Row) const { return ValueGrid_(Col, Row); }

    // Takes over a changed-cell list (a copy), kept by the next ApplySteps
    // instead of starting a new one. 9 for a count outside the list.
    bool SetChangeTracking(const ChangedCellFlags& Flags, const ChangedCellList& List, int32_t Count);
    // Hands out copies of the list, its count and the flags.
    bool GetChangeTracking(ChangedCellFlags& Flags, ChangedCellList& List, int32_t& Count) const;
    int32_t ChangedCount() const { return ChangedCount_; }
    const ChangedCellList& ChangedCells() const { return ChangedCells_; }
    int32_t ChangedCapacity() const { return ChangedCapacity_; }

    // Brings the value grid to step ToStep: backward (undoing steps with the
    // previous classes) when 2 <= FromStep < CurTimeStep, otherwise forward
    // from FromStep, or from the step after the current one when FromStep
    // lies beyond it (step 1 starts from an empty grid). Every cell whose
    // class changes enters the changed-cell list once, with its eight
    // neighbours when WithNeighbours (cells in the two outer rings add none).
    // Nothing happens without a layer or for a step outside 1..NrOfTimeSteps.
    void ApplySteps(int32_t FromStep, int32_t ToStep, const CD2Grid* Grid, bool WithNeighbours);
    // Draws the visible cells of the changed-cell list on hDC and, when it is
    // not 0, hDCBuffer: a cell with a class as a rectangle in its class's
    // colour and the layer's line; a cell without a class is copied back from
    // the layer's background context (when it has one), and the edges it
    // shares with visible neighbours that have a class are drawn again.
    void DrawChangedCells(int32_t hDC, int32_t hDCBuffer, const CD2Grid* Grid);
    // Draws every visible cell that has a class; cells without one are left.
    void DrawAllCells(int32_t hDC, int32_t hDCBuffer, const CD2Grid* Grid);

protected:
    // IData
    std::shared_ptr<IData> IData_Clone() override { return nullptr; }
    void IData_setClone(const std::shared_ptr<IData>&) override {}
    int32_t IData_DataType() override { return 0; }
    void IData_setDataType(int32_t) override {}
    int32_t IData_NrOfParameters() override { return NrOfParameters_; }
    void IData_setNrOfParameters(int32_t v) override { NrOfParameters_ = v; }
    int32_t IData_CurParameter() override { return CurParameter_; }
    void IData_setCurParameter(int32_t v) override;
    QString IData_Parameter(int32_t Index) override;
    void IData_setParameter(int32_t Index, const QString& v) override;
    int32_t IData_NrOfTimeSteps() override { return NrOfTimeSteps_; }
    void IData_setNrOfTimeSteps(int32_t v) override { NrOfTimeSteps_ = v; }
    int32_t IData_CurTimeStep() override { return CurTimeStep_; }
    void IData_setCurTimeStep(int32_t v) override;
    double IData_Time(int32_t Index) override;
    void IData_setTime(int32_t Index, double v) override;
    QString IData_TimeStr(int32_t) override { return {}; }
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

    // ID2GridDimension: the file's dimensions; the corner is always top left.
    int32_t ID2GridDimension_Cols() override { return Cols_; }
    int32_t ID2GridDimension_Rows() override { return Rows_; }
    dgCornerPosition ID2GridDimension_CornerPosition() override { return dgCPLeftTop; }
    double ID2GridDimension_X0() override { return X0_; }
    double ID2GridDimension_y0() override { return y0_; }
    double ID2GridDimension_ColWidth() override { return ColWidth_; }
    double ID2GridDimension_RowWidth() override { return RowWidth_; }

private:
    bool ReadTimeBlocks(int32_t Parameter);
    double classValueOf(double cls) const;
    void startChangeList(int32_t cols, int32_t rows);
    void addChanged(int32_t col, int32_t row);
    void MarkNeighbours(int32_t col, int32_t row);
    template <class Visit>
    void drawCells(int32_t hDC, int32_t hDCBuffer, const CD2Grid& Grid, bool nullPenWhenInvisible, Visit&& visit);

    DataIncOwner* OwnerData_ = nullptr;
    CD2Grid* Parent_ = nullptr;
    int32_t Cols_ = 0, Rows_ = 0;
    double ColWidth_ = 0, RowWidth_ = 0, X0_ = 0, y0_ = 0;
    int32_t NrOfTimeSteps_ = 0, CurTimeStep_ = 0, NrOfParameters_ = 0, CurParameter_ = 0;
    vb::Array<QString> ParameterNames_;
    vb::Array<bool> ParameterHasClasses_;
    CellGrid<double> ClassTable_; // (parameter, class)
    std::vector<TTimeStep> TimeSteps_;
    QString FormatVersion_;
    int32_t DomainNumber_ = 0;
    QString Filename_;
    bool Valid_ = false, ValidDimension_ = false, ValidLegend_ = false, ValidHeader_ = false;
    CellGrid<double> ValueGrid_;
    ChangedCellList ChangedCells_;
    int32_t ChangedCount_ = 0;
    ChangedCellFlags ChangedFlags_;
    bool KeepChanges_ = false;
    int32_t ChangedCapacity_ = kChangedBlock;
    // The flags are ours and mark exactly the listed cells, so a new list
    // only has to clear those (not the whole grid).
    bool flagsMatchList_ = false;
};

} // namespace ovngrid
