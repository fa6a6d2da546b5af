// The time-dependent data set: attaching a data file, the settings carried
// between value grids, clearing, and the data contracts.
#include "map/grid/D2GridData.h"

#include "map/grid/D2Grid.h"
#include "map/grid/GridUtil.h"
#include "map/grid/ZData.h"
#include "map/gridrender/Isoline.h"
#include "map/gridrender/SpriteArrows.h"
#include "map/objects/DataProperties.h"
#include "map/objects/FontLabelSymbol.h"
#include "map/objects/LineFillBorder.h"
#include "map/objects/ValueObject.h"

namespace ovngrid {

std::vector<com::Guid> CD2GridData::interfaceIds() const
{
    // The class's own two ids are joined with those of its four data contracts; a further contract
    // would have to be added here to be reported as well.
    return com::joinIds({{IID, IID_v0}, IData::ids(), ICellSeries::ids(), IDataSet::ids(), IDataIsoline::ids()});
}

// Settings exist from the start because setFixedLegendFile writes to them without a null check.
CD2GridData::CD2GridData() : Properties_(std::make_shared<CDataProperties>()) {}

CD2GridData::~CD2GridData()
{
    // The accessors hand out shared pointers, so a data object may outlive this one; clearing the
    // raw layer pointer first keeps it from pointing at a layer that may be gone.
    setParent(nullptr);
    ReleaseDataObjects();
    // Has to come after the release, which puts a fresh settings object in place.
    Properties_.reset();
}

void CD2GridData::setParent(CD2Grid* v)
{
    Parent_ = v;
    if (ZData_) ZData_->setParent(v);
    if (IncData_) IncData_->setParent(v);
    if (Arrows_) Arrows_->SetGrid(v);
}

// The forwarding members go through here, so using them with no file attached raises a VB error
// instead of dereferencing null.
IData& CD2GridData::source() const
{
    if (!DataSource_) vb::raise(vb::err::ObjectVariableNotSet);
    return *DataSource_;
}

ICellSeries& CD2GridData::cells() const
{
    if (!CellSource_) vb::raise(vb::err::ObjectVariableNotSet);
    return *CellSource_;
}

CIsoline& CD2GridData::isolineSettings() const
{
    if (!Isoline_) vb::raise(vb::err::ObjectVariableNotSet);
    return *Isoline_;
}

// ---- attaching a data file ----------------------------------------------------------------

void CD2GridData::setFilename(const QString& v)
{
    // State is dropped before the new name is checked, so every early exit below leaves the set
    // without file or kind. With an empty kind, incremental() is false.
    Valid_ = false;
    Filename_.clear();
    M2BArgument_.clear();
    DataKind_.clear();
    const QString text = v.trimmed();
    QString file = text;
    // For "C:\d\a b.map /M2B run.idx", p is the position of the slash, file becomes "C:\d\a b.map"
    // and the argument "run.idx". With another extension the switch is still cut off, but its
    // argument is dropped.
    const qsizetype p = text.toUpper().indexOf(QLatin1String("/M2B"));
    if (p >= 0) {
        file = text.left(p).trimmed();
        if (!file.isEmpty() && ExtensionOf(file) == QLatin1String("MAP")) {
            // Searching from p skips blanks inside the path. A switch with no blank after it
            // leaves the argument empty.
            const qsizetype blank = text.indexOf(QChar(' '), p);
            if (blank >= 0) M2BArgument_ = text.mid(blank).trimmed();
        }
    }
    const auto existing = file.isEmpty() ? std::nullopt : ExistingFile(file);
    if (!existing) {
        ReleaseDataObjects();
        return;
    }
    file = *existing;
    const QString kind = ExtensionOf(file);
    if (kind != QLatin1String("INC")) {
        // Keeps ZData_, unlike ReleaseDataObjects, because the next call reads the old value
        // grid's settings.
        ReleaseIncrementalObjects();
        CreateDataObject(kind, true);
        ZData_->setFilename(M2BArgument_.isEmpty() ? file : file + QStringLiteral(" /M2B ") + M2BArgument_);
        Filename_ = file;
        DataKind_ = kind;
        return;
    }
    // The old value grid goes too, so a value grid attached after this incremental file has no
    // earlier settings to take over.
    ReleaseDataObjects();
    CreateDataObject(kind, false);
    IncData_->setFilename(file);
    // The data object signals acceptance by storing the name, so it is read back and compared
    // exactly. The name and kind are set only after that.
    if (IncData_->Filename() == file) {
        Filename_ = file;
        DataKind_ = kind;
        return;
    }
    ReleaseDataObjects();
}

void CD2GridData::CreateDataObject(const QString& kind, bool keepSettings)
{
    if (kind.trimmed().toUpper() != QLatin1String("INC")) {
        // Holds the old value grid alive while ZData_ is replaced and its settings are handed
        // over.
        std::shared_ptr<CZData> previous = keepSettings ? ZData_ : nullptr;
        ZData_ = std::make_shared<CZData>();
        ZData_->setParent(Parent_);
        if (previous) {
            ZData_->setProperties(previous->Properties());
            ZData_->setIsoline(previous->Isoline());
            // The layer's own value grid never belongs to this data set.
            if (previous->Parent() == Parent_) previous->setParent(nullptr);
        }
        // Reading both back from the value grid replaces the settings made during the release, so
        // this set and the grid work with the same ones.
        Properties_ = ZData_->Properties();
        Isoline_ = ZData_->Isoline();
        // Both contract pointers refer to the one data object and share its ownership;
        // TakeReadPastEnd relies on this when it compares them.
        DataSource_ = ZData_;
        CellSource_ = ZData_;
        return;
    }
    IncData_ = std::make_shared<CDataInc>();
    // This is a raw back pointer, so both release methods clear it before letting go of the
    // object.
    IncData_->setOwnerData(this);
    IncData_->setParent(Parent_);
    DataSource_ = IncData_;
    CellSource_ = IncData_;
    Isoline_ = std::make_shared<CIsoline>();
}

void CD2GridData::ReleaseDataObjects()
{
    // A new object is made rather than the old one reset, so anyone still holding the previous
    // settings keeps them unchanged.
    Properties_ = std::make_shared<CDataProperties>();
    if (!FixedLegendFile_.isEmpty()) Properties_->setFileName(FixedLegendFile_);
    CellSource_.reset();
    DataSource_.reset();
    Isoline_.reset();
    // The value grid is detached only if it still belongs to this layer; one since given another
    // parent keeps it.
    if (ZData_ && ZData_->Parent() == Parent_) ZData_->setParent(nullptr);
    ZData_.reset();
    if (IncData_) IncData_->setOwnerData(nullptr);
    IncData_.reset();
    Arrows_.reset();
}

// Leaves source() and cells() raising until CreateDataObject sets the pointers again, so the two
// calls belong together.
void CD2GridData::ReleaseIncrementalObjects()
{
    // The value grid stays: a new one takes its settings over.
    Properties_ = std::make_shared<CDataProperties>();
    if (!FixedLegendFile_.isEmpty()) Properties_->setFileName(FixedLegendFile_);
    if (IncData_) IncData_->setOwnerData(nullptr);
    IncData_.reset();
    Arrows_.reset();
    CellSource_.reset();
    DataSource_.reset();
    Isoline_.reset();
}

void CD2GridData::setFixedLegendFile(const QString& v)
{
    FixedLegendFile_ = v.trimmed();
    Properties_->setFileName(FixedLegendFile_.isEmpty() ? SideFile(Filename_, QStringLiteral(".leg"))
                                                        : FixedLegendFile_);
}

void CD2GridData::Clear()
{
    Valid_ = Visible_ = Smoothing_ = false;
    // Set directly, since setCurTimeStep never stores 0.
    CurrentStep_ = 0;
    // The guard lets an empty data set be cleared: without data, IDataSet_setCompare would raise.
    if (DataSource_) {
        DataSource_->setCurParameter(0);
        IDataSet_setCompare(false);
    }
    if (ZData_) ZData_->Clear();
    if (IncData_) IncData_->Clear();
    if (Arrows_) Arrows_->Clear();
}

void CD2GridData::ReleaseFromLayer()
{
    CD2Grid* grid = Parent_;
    Clear();
    if (!grid) return;
    // This is the layer's own value grid, not this set's ZData_.
    const auto value = grid->ZData();
    if (value && value->Valid() && !value->Visible()) value->setVisible(true);
}

// ---- the attached data ---------------------------------------------------------------------

int32_t CD2GridData::NrOfParameters() { return source().NrOfParameters(); }
int32_t CD2GridData::NrOfTimeSteps() { return source().NrOfTimeSteps(); }
int32_t CD2GridData::CurParameter() { return source().CurParameter(); }
void CD2GridData::setCurParameter(int32_t v) { source().setCurParameter(v); }

void CD2GridData::setCurTimeStep(int32_t v)
{
    const int32_t steps = source().NrOfTimeSteps();
    // With 10 steps, 10 is stored while 0 or 11 gives 1; with no steps the old value stays.
    if (v >= 1 && v <= steps) CurrentStep_ = v;
    else if (steps >= 1) CurrentStep_ = 1;
}

// ---- IData ----------------------------------------------------------------------------------

QString CD2GridData::IData_Parameter(int32_t Index)
{
    IData& data = source();
    const int32_t n = data.NrOfParameters();
    // Indexes count from 1. One out of range gives an empty string and never reaches the data
    // object, but a set with no data still raises in source().
    return n > 0 && Index >= 1 && Index <= n ? data.Parameter(Index) : QString();
}

double CD2GridData::IData_Time(int32_t Index)
{
    IData& data = source();
    const int32_t n = data.NrOfTimeSteps();
    // Out of range gives 0, which the caller cannot tell from a real time of 0.
    return n > 0 && Index >= 1 && Index <= n ? data.Time(Index) : 0;
}

QString CD2GridData::IData_TimeStr(int32_t Index)
{
    IData& data = source();
    const int32_t n = data.NrOfTimeSteps();
    return n > 0 && Index >= 1 && Index <= n ? data.TimeStr(Index) : QString();
}

// ---- ICellSeries ------------------------------------------------------------------------------

bool CD2GridData::ICellSeries_GetCellTimeSeriesValues(int32_t Col, int32_t Row, vb::Array<double>& Values,
                                                      int32_t StartTimeStep, int32_t EndTimeStep, int32_t WithStep)
{
    return cells().GetCellTimeSeriesValues(Col, Row, Values, StartTimeStep, EndTimeStep, WithStep);
}

bool CD2GridData::ICellSeries_GetCellTimeSeriesCurrentDate(int32_t Col, int32_t Row, double& Value)
{
    return cells().GetCellTimeSeriesCurrentDate(Col, Row, Value);
}

bool CD2GridData::ICellSeries_GetCellTimeSeriesCurrentValue(int32_t Col, int32_t Row, double& Value)
{
    return cells().GetCellTimeSeriesCurrentValue(Col, Row, Value);
}

bool CD2GridData::ICellSeries_GetCellTimeSeriesDates(int32_t Col, int32_t Row, vb::Array<double>& Values,
                                                     int32_t StartTimeStep, int32_t EndTimeStep, int32_t WithStep)
{
    return cells().GetCellTimeSeriesDates(Col, Row, Values, StartTimeStep, EndTimeStep, WithStep);
}

bool CD2GridData::TakeReadPastEnd(QString& File)
{
    // The first test is needed because two null pointers compare equal: with nothing attached, the
    // comparison alone would pass and the call would go through null.
    return ZData_ && CellSource_ == ZData_ && ZData_->TakeReadPastEnd(File);
}

bool CD2GridData::ICellSeries_GetDataHistory(int32_t iSeries, int32_t CellIndex, vb::Array<double>& HistoryData)
{
    return cells().GetDataHistory(iSeries, CellIndex, HistoryData);
}

// ---- IDataSet ---------------------------------------------------------------------------------

mplDataOptions CD2GridData::IDataSet_Flags()
{
    // A set with no file counts as a value grid here, since only the kind "INC" selects the other
    // flags.
    return mplDataOptions(incremental() ? kIncFlags : kValueFlags);
}

double CD2GridData::IDataSet_MaxValue()
{
    // Incremental data reports a fixed range of 0 to 1000, whatever its records hold; only a value
    // grid gives its own limits.
    if (incremental()) return 1000;
    if (!ZData_) vb::raise(vb::err::ObjectVariableNotSet);
    return ZData_->MaxValue();
}

double CD2GridData::IDataSet_MinValue()
{
    if (incremental()) return 0;
    if (!ZData_) vb::raise(vb::err::ObjectVariableNotSet);
    return ZData_->MinValue();
}

void CD2GridData::IDataSet_setCompare(bool v)
{
    // Comparison exists only for value grids; for incremental data the request is ignored, which
    // lets Clear call this for either kind.
    if (incremental()) return;
    if (!ZData_) vb::raise(vb::err::ObjectVariableNotSet);
    static_cast<IDataSet&>(*ZData_).setCompare(v);
}

bool CD2GridData::IDataSet_Compare()
{
    if (incremental()) return false;
    if (!ZData_) vb::raise(vb::err::ObjectVariableNotSet);
    return static_cast<IDataSet&>(*ZData_).Compare();
}

std::shared_ptr<IDataProperties> CD2GridData::IDataSet_Properties() { return Properties_; }

void CD2GridData::IDataSet_setProperties(const std::shared_ptr<IDataProperties>& v)
{
    // The contract passes the interface type, while the rest of the class works with the concrete
    // settings class.
    Properties_ = ovnMObj::requireOwn<CDataProperties>(v);
}

} // namespace ovngrid
