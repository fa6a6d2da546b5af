// CDataInc: the object, its legend answers and the IData contract.
#include "map/grid/DataInc.h"

#include "map/grid/GridLib.h"
#include "map/tools/ovnFileMan.h"

namespace ovngrid {

namespace {

// A class table entry that stands for "no class": it ends the count of a
// parameter's classes.
bool incEndsClasses(double x)
{
    // The range is open below and closed above: -999 and -999.5 end the classes, -999.999 and
    // -998.9 count as classes.
    return x > -999.999 && x <= -999.0;
}

} // namespace

CDataInc::CDataInc() : ChangedCells_(size_t(kChangedBlock) + 1) {}

CDataInc::~CDataInc()
{
    // Clear leaves the owner and parent pointers alone, so an object that is cleared for reuse
    // keeps them; here they are dropped separately.
    Clear();
    OwnerData_ = nullptr;
    Parent_ = nullptr;
}

std::vector<com::Guid> CDataInc::interfaceIds() const
{
    return com::joinIds({IData::ids(), ICellSeries::ids(), ID2GridDimension::ids()});
}

void CDataInc::setFilename(const QString& FileName)
{
    // A name that fails the test is ignored without an error and the former name stays. Clear
    // empties the name, so set it after clearing.
    if (ovnGrid::FileMan().FileExists(FileName) == -1) Filename_ = FileName;
}

int32_t CDataInc::StepRecordCount(int32_t Index) const
{
    // The bound is the table's size, not NrOfTimeSteps_, so index 0 passes once the table has
    // entries, although IData_Time counts steps from 1.
    if (Index < 0 || size_t(Index) >= TimeSteps_.size()) vb::raise(vb::err::SubscriptOutOfRange);
    return TimeSteps_[size_t(Index)].RecordCount;
}

void CDataInc::Clear()
{
    Valid_ = ValidDimension_ = ValidLegend_ = ValidHeader_ = false;
    NrOfTimeSteps_ = CurTimeStep_ = NrOfParameters_ = CurParameter_ = 0;
    ChangedCount_ = 0;
    KeepChanges_ = false;
    Filename_.clear();
    ValueGrid_.Erase();
    TimeSteps_ = {};
    ClassTable_.Erase();
    ParameterNames_.Erase();
    ChangedFlags_.Erase();
    // ChangedCapacity_ is not reset, so the fresh list is sized for the capacity already reached,
    // plus one slot.
    ChangedCells_ = ChangedCellList(size_t(ChangedCapacity_) + 1);
    flagsMatchList_ = false;
}

int32_t CDataInc::NrOfClasses(int32_t Parameter) const
{
    // The parameter is the table's first index and the class its second. A missing table or
    // unknown parameter gives 0, which classifyFromFile treats as invalid data.
    if (!ClassTable_.isDimensioned() || Parameter < ClassTable_.firstCol() || Parameter > ClassTable_.lastCol()) return 0;
    int32_t n = 0;
    for (int32_t c = ClassTable_.firstRow(); c <= ClassTable_.lastRow(); ++c) {
        // Counting stops at the first end mark: 1, 5, 10, -999, 20 gives 3.
        if (incEndsClasses(ClassTable_(Parameter, c))) break;
        ++n;
    }
    return n;
}

vb::Array<double> CDataInc::GetParameterClasses(int32_t Parameter) const
{
    const int32_t n = NrOfClasses(Parameter);
    vb::Array<double> classes(0, n);
    for (int32_t i = 1; i <= n; ++i) classes(i) = ClassTable_(Parameter, ClassTable_.firstRow() + i - 1);
    // Slot 0 repeats the first class value, so 1, 5, 10 becomes 1, 1, 5, 10. The caller uses
    // entries 0 and n as the ends of the value range.
    if (n > 0) classes(0) = classes(1);
    return classes;
}

void CDataInc::GetCellRecord(int32_t RecordIndex, int32_t Step, int32_t& Col, int32_t& Row, double& NewClass,
                             double& PreviousClass) const
{
    if (Step < 0 || size_t(Step) >= TimeSteps_.size()) vb::raise(vb::err::SubscriptOutOfRange);
    const TTimeStep& step = TimeSteps_[size_t(Step)];
    // Records count from 1. Both checks come before the outputs are written, so an error leaves
    // the caller's variables unchanged.
    if (RecordIndex < 1 || RecordIndex > step.RecordCount) vb::raise(vb::err::SubscriptOutOfRange);
    const TCellChange& r = step.Records[size_t(RecordIndex)];
    Col = r.Col;
    Row = r.Row;
    NewClass = r.NewClass;
    PreviousClass = r.PreviousClass;
}

void CDataInc::IData_setCurParameter(int32_t v)
{
    // With 3 parameters, 7 or 0 selects 1. This stores the number and loads no values.
    if (NrOfParameters_ > 0) CurParameter_ = v >= 1 && v <= NrOfParameters_ ? v : 1;
    else CurParameter_ = 0;
}

QString CDataInc::IData_Parameter(int32_t Index)
{
    if (Index < 1 || Index > NrOfParameters_ || !ParameterNames_.isDimensioned() || Index > ParameterNames_.UBound())
        return {};
    return ParameterNames_(Index);
}

void CDataInc::IData_setParameter(int32_t Index, const QString& v)
{
    if (NrOfParameters_ > 0 && Index >= 1 && Index <= NrOfParameters_ && ParameterNames_.isDimensioned()
        && Index <= ParameterNames_.UBound())
        ParameterNames_(Index) = v;
}

void CDataInc::IData_setCurTimeStep(int32_t v)
{
    // Unlike the parameter setter, this leaves the current step as it was when there are no steps.
    if (v >= 1 && v <= NrOfTimeSteps_) CurTimeStep_ = v;
    else if (NrOfTimeSteps_ > 0) CurTimeStep_ = 1;
}

double CDataInc::IData_Time(int32_t Index)
{
    // The 0 for a bad index cannot be told from a step whose time is 0.
    if (Index < 1 || Index > NrOfTimeSteps_ || size_t(Index) >= TimeSteps_.size()) return 0;
    return TimeSteps_[size_t(Index)].Time;
}

void CDataInc::IData_setTime(int32_t Index, double v)
{
    if (Index >= 1 && Index <= NrOfTimeSteps_ && size_t(Index) < TimeSteps_.size()) TimeSteps_[size_t(Index)].Time = v;
}

} // namespace ovngrid
