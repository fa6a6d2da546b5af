// CDataInc: a cell's values over the time steps (ICellSeries).
#include "map/grid/D2Grid.h"
#include "map/grid/DataInc.h"
#include "map/grid/GridUtil.h"
#include "vb/Conversion.h"


namespace ovngrid {

namespace {

// The value a cell without a class has.
constexpr double kIncNoClassValue = -999.99;

} // namespace

// The value grid holds classes as doubles, so the class is rounded to a table index here. Class 0
// has to be answered first, since it stands for no value and not for a table entry. With
// CurParameter_ 2, class 3 gives ClassTable_(2, 3).
double CDataInc::classValueOf(double cls) const
{
    if (cls == 0) return kIncNoClassValue;
    return ClassTable_(CurParameter_, vb::CLng(cls));
}

bool CDataInc::ICellSeries_GetCellTimeSeriesValues(int32_t Col, int32_t Row, vb::Array<double>& Values,
                                                   int32_t StartTimeStep, int32_t EndTimeStep, int32_t WithStep)
{
    if (!Valid_) return false;
    const TimeStepSelection range(StartTimeStep, EndTimeStep, WithStep, NrOfTimeSteps_);
    vb::Array<double> values(0, NrOfTimeSteps_);
    // The cell's class at each visited step as the map shows it there: every
    // step from the first is replayed (the last record of a step naming the
    // cell wins), so skipped steps and a start after step 1 count too.
    double cls = 0;
    int32_t m = 0;
    // With Start 2, Step 3 and End 9 the steps 2, 5 and 8 land in elements 1, 2 and 3; the steps
    // between are replayed but not stored.
    int64_t visit = range.Start;
    for (int32_t t = 1; t <= range.End; ++t) {
        const TTimeStep& step = TimeSteps_[size_t(t)];
        for (int32_t k = 1; k <= step.RecordCount; ++k) {
            const TCellChange& r = step.Records[size_t(k)];
            if (r.Col == Col && r.Row == Row) cls = r.NewClass;
        }
        if (t == visit) {
            values(++m) = classValueOf(cls);
            visit += range.Step;
        }
    }
    // The array was sized for every step and is now cut to the m results. Values is replaced only
    // at the end, so a false return leaves the caller's array as it was.
    if (m < NrOfTimeSteps_) values.ReDimPreserve(m);
    Values = std::move(values);
    return true;
}

bool CDataInc::ICellSeries_GetCellTimeSeriesDates(int32_t, int32_t, vb::Array<double>& Values, int32_t StartTimeStep,
                                                  int32_t EndTimeStep, int32_t WithStep)
{
    if (!Valid_) return false;
    const TimeStepSelection range(StartTimeStep, EndTimeStep, WithStep, NrOfTimeSteps_);
    vb::Array<double> values(0, NrOfTimeSteps_);
    int32_t m = 0;
    // Visits the same steps as the values reader, so element i of both arrays belongs to one time
    // step.
    for (int64_t t = range.Start; t <= range.End; t += range.Step) values(++m) = TimeSteps_[size_t(t)].Time;
    if (m < NrOfTimeSteps_) values.ReDimPreserve(m);
    Values = std::move(values);
    return true;
}

bool CDataInc::ICellSeries_GetCellTimeSeriesCurrentValue(int32_t Col, int32_t Row, double& Value)
{
    if (!Valid_) return false;
    if (!Parent_) vb::raise(vb::err::ObjectVariableNotSet);
    if (Col < 1 || Col > Parent_->Cols() || Row < 1 || Row > Parent_->Rows()) return false;
    // The value grid already stands at the current step, so nothing is replayed. The bounds tested
    // above are the layer's, because ApplySteps sizes the grid from the layer it is given.
    Value = classValueOf(ValueGrid_(Col, Row));
    return true;
}

bool CDataInc::ICellSeries_GetCellTimeSeriesCurrentDate(int32_t Col, int32_t Row, double& Value)
{
    if (!Valid_) return false;
    if (!Parent_) vb::raise(vb::err::ObjectVariableNotSet);
    if (Col < 1 || Col > Parent_->Cols() || Row < 1 || Row > Parent_->Rows()) return false;
    if (CurTimeStep_ < 0 || size_t(CurTimeStep_) >= TimeSteps_.size()) vb::raise(vb::err::SubscriptOutOfRange);
    Value = TimeSteps_[size_t(CurTimeStep_)].Time;
    return true;
}

bool CDataInc::ICellSeries_GetDataHistory(int32_t iSeries, int32_t CellIndex, vb::Array<double>& HistoryData)
{
    // The records in memory belong to one parameter, so a request for another is refused.
    if (!Valid_ || iSeries != CurParameter_) return false;
    if (!Parent_) vb::raise(vb::err::ObjectVariableNotSet);
    const int32_t cols = Parent_->Cols();
    if (cols == 0) vb::raise(vb::err::DivisionByZero);
    int32_t col = 0, row = 0;
    if (!CellOfIndex(CellIndex, cols, Parent_->Rows(), col, row)) return false;
    vb::Array<double> series;
    if (!GetCellTimeSeriesValues(col, row, series, 1, 0, 1)) return false;
    HistoryData = std::move(series);
    return HistoryData.isDimensioned();
}

} // namespace ovngrid
