// CZData: a cell's values and dates over the file's blocks (ICellSeries).
#include "map/grid/D2Grid.h"
#include "map/grid/GridUtil.h"
#include "map/grid/ZData.h"
#include "map/grid/ZDataSupport.h"
#include "map/rasterinfo/TopoInfo.h"
#include "vb/Conversion.h"

namespace ovngrid {

using namespace zdata;

namespace {

// Elements 1.. of a selection of steps (element 0 unused, 0); the array is
// sized for all steps first and shrunk to what was filled.
template <class Element>
vb::Array<double> selectedSteps(const TimeStepSelection& s, int32_t steps, Element&& element)
{
    // Element 0 is counted in the bounds but not filled, so an upper bound of steps is enough even
    // when the selection takes every step.
    vb::Array<double> out(0, steps);
    int32_t m = 0;
    // The 64-bit counter keeps t += s.Step from overflowing when End lies near the 32-bit limit.
    // With Start 2, End 9 and Step 3 it visits steps 2, 5 and 8 and puts them in elements 1, 2 and
    // 3.
    for (int64_t t = s.Start; t <= s.End; t += s.Step) out(++m) = element(int32_t(t));
    if (m < steps) out.ReDimPreserve(m);
    return out;
}

} // namespace

// The date depends on the current time step alone; Col and Row only decide whether there is an
// answer. On false, Value is left as it was.
bool CZData::ICellSeries_GetCellTimeSeriesCurrentDate(int32_t Col, int32_t Row, double& Value)
{
    if (!Valid_) return false;
    const CD2Grid& g = layer();
    if (Col < 1 || Col > g.Cols() || Row < 1 || Row > g.Rows()) return false;
    Value = IData_Time(IData_CurTimeStep());
    return true;
}

bool CZData::ICellSeries_GetCellTimeSeriesCurrentValue(int32_t Col, int32_t Row, double& Value)
{
    if (!Valid_) return false;
    const CD2Grid& g = layer();
    if (Col < 1 || Col > g.Cols() || Row < 1 || Row > g.Rows()) return false;
    Value = GetData(Col, Row);
    return true;
}

// Dates belong to the file's steps and not to a cell, so the two cell arguments are ignored. An
// empty selection still replaces Values, with element 0 alone, before the answer is false.
bool CZData::ICellSeries_GetCellTimeSeriesDates(int32_t, int32_t, vb::Array<double>& Values, int32_t StartTimeStep,
                                                int32_t EndTimeStep, int32_t WithStep)
{
    if (!Valid_) return false;
    const int32_t n = IData_NrOfTimeSteps();
    const TimeStepSelection s(StartTimeStep, EndTimeStep, WithStep, n);
    Values = selectedSteps(s, n, [this](int32_t t) { return IData_Time(t); });
    return s.Start <= s.End;
}

bool CZData::ICellSeries_GetCellTimeSeriesValues(int32_t Col, int32_t Row, vb::Array<double>& Values,
                                                 int32_t StartTimeStep, int32_t EndTimeStep, int32_t WithStep)
{
    if (!Valid_) return false;
    int32_t count = 0;
    vb::Array<vb::Variant> series;
    // Without an index grid the reader finds the block from the cell's centre point. With one, the
    // index grid's value at the cell is the block number.
    if (!IndexData_) {
        if (!reader().GetPointBlockSeries(cellCentreX(Col), cellCentreY(Row), IData_CurParameter(), count, series,
                                          true))
            return false;
    } else {
        const double index = IndexData_->GetData(Col, Row);
        // No-data in the index grid means that the cell has no block, so this must be tested
        // before the value is converted to a block number.
        if (index == IndexData_->Header().NoData) return false;
        if (!reader().GetCellBlockSeries(1, vb::CLng(index), IData_CurParameter(), count, series, true, 1))
            return false;
    }
    const int32_t n = IData_NrOfTimeSteps();
    // The selection is built from n and its steps are used directly as indexes into series, so a
    // series of another length is refused rather than read at the wrong places.
    if (count != n) return false;
    const TimeStepSelection s(StartTimeStep, EndTimeStep, WithStep, n);
    Values = selectedSteps(s, n, [&series](int32_t t) { return seriesValue(series(t)); });
    return s.Start <= s.End;
}

// Works on a flat cell index and on the parameter iSeries instead of the current one, and hands
// out the whole series without a step selection. HistoryData is replaced only on success.
bool CZData::ICellSeries_GetDataHistory(int32_t iSeries, int32_t CellIndex, vb::Array<double>& HistoryData)
{
    if (!Valid_) return false;
    const int32_t cols = layer().Cols();
    if (cols == 0) vb::raise(vb::err::DivisionByZero);
    int32_t col = 0, row = 0;
    if (!CellOfIndex(CellIndex, cols, layer().Rows(), col, row)) return false;
    int32_t count = 0;
    vb::Array<vb::Variant> series;
    bool ok = false;
    if (!IndexData_) {
        ok = reader().GetPointBlockSeries(cellCentreX(col), cellCentreY(row), iSeries, count, series, true);
    } else {
        const double index = IndexData_->GetData(col, row);
        if (index == IndexData_->Header().NoData) return false;
        ok = reader().GetCellBlockSeries(1, vb::CLng(index), iSeries, count, series, true, 1);
    }
    if (!ok) return false;
    // The series as the contract hands series out: elements 1..n, element 0
    // unused.
    vb::Array<double> history(0, series.isDimensioned() ? series.UBound() : 0);
    // An undimensioned series still succeeds, with element 0 alone. Elements that are no number
    // become 0, and numbers are taken directly, not through their text as seriesValue does.
    if (series.isDimensioned())
        for (int32_t i = series.LBound(); i <= series.UBound(); ++i)
            if (i >= 1) history(i) = series(i).isNumber() ? series(i).toDouble() : 0;
    HistoryData = std::move(history);
    return true;
}

} // namespace ovngrid
