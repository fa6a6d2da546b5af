// The grid layer's contracts: the settings snapshot, its data sets, and
// what the map document, its selections, its data loading and its document
// file ask of a grid layer.
#include "map/grid/D2Grid.h"

#include "map/document/Snapshots.h"
#include "map/grid/D2GridData.h"
#include "map/grid/GridSnapshots.h"
#include "map/grid/ZData.h"
#include "map/objects/DataProperties.h"
#include "map/objects/ValueObject.h"

namespace ovngrid {

// ---- the settings snapshot ---------------------------------------------------------------

struct CD2Grid::Snapshot {
    // Settings are held as records, not as pointers to the layer's fill, line or symbol, because
    // later edits of those shared objects would otherwise change the stored state too.
    TZDataSettings ZData;
    QString Filename;
    TFill Fill;
    bool InLegend = false;
    TLine Line;
    QString Name;
    bool Selectable = false;
    TSymbol Symbol;
    QString Tag;
    bool Visible = false;
    TZoomRange ZoomRange;
};

// Only one snapshot is kept, and a new store replaces it. The value grid, fill, line, symbol and
// zoom range are dereferenced unchecked, so none may be null here or in RestoreSettings.
void CD2Grid::StoreSettings()
{
    auto s = std::make_shared<Snapshot>();
    StoreZDataSettings(*ZData_, s->ZData);
    s->Filename = Filename_;
    StoreFill(*Fill_, s->Fill);
    s->InLegend = InLegend_;
    StoreLine(*Line_, s->Line);
    s->Name = Name_;
    s->Selectable = Selectable_;
    StoreGridSymbol(*Symbol_, s->Symbol);
    s->Tag = Tag_;
    s->Visible = Visible_;
    StoreZoomRange(*ZoomRange_, s->ZoomRange);
    // Replaced only after every setting is copied; an exception on the way leaves the earlier
    // snapshot in place.
    Snapshot_ = std::move(s);
}

// Writes into the layer's existing objects instead of replacing them, so holders of its Fill or
// Line see the restored values. The snapshot stays, and a second restore gives the same settings
// again.
void CD2Grid::RestoreSettings()
{
    // A restore without a store gives the empty snapshot.
    const Snapshot s = Snapshot_ ? *Snapshot_ : Snapshot{};
    RestoreZDataSettings(s.ZData, *ZData_);
    // Only the name changes back; the geometry still belongs to the header read last until
    // LoadHeader runs.
    Filename_ = s.Filename;
    RestoreFill(s.Fill, *Fill_);
    InLegend_ = s.InLegend;
    RestoreLine(s.Line, *Line_);
    Name_ = s.Name;
    Selectable_ = s.Selectable;
    RestoreGridSymbol(s.Symbol, *Symbol_);
    Tag_ = s.Tag;
    Visible_ = s.Visible;
    RestoreZoomRange(s.ZoomRange, *ZoomRange_);
}

bool CD2Grid::ILayer_Store()
{
    StoreSettings();
    return false;
}

bool CD2Grid::ILayer_Restore()
{
    RestoreSettings();
    return false;
}

// ---- IDataSets ------------------------------------------------------------------------------

namespace {

// Both data sets valid, and on one file (trimmed, any case)?
struct GridDataSets {
    bool bothValid = false, sameFile = false;
};
GridDataSets gridDataSets(const CD2GridData& data, const CZData& value)
{
    GridDataSets s;
    s.bothValid = data.Valid() && value.Valid();
    // Names are compared as text: " a.grd" and "A.GRD" count as one file, but two different paths
    // to the same file count as two. False whenever either data set is invalid.
    s.sameFile = s.bothValid && data.Filename().trimmed().toUpper() == value.Filename().trimmed().toUpper();
    return s;
}

} // namespace

// Gives 1 even when neither data set is valid; IDataSets_Item then returns null, so callers have
// to test the item.
int32_t CD2Grid::IDataSets_Count()
{
    const GridDataSets s = gridDataSets(*Data_, *ZData_);
    return s.bothValid && !s.sameFile ? 2 : 1;
}

std::shared_ptr<IDataSet> CD2Grid::IDataSets_Item(int32_t Index)
{
    const GridDataSets s = gridDataSets(*Data_, *ZData_);
    if (s.bothValid) {
        // On a shared file the time-dependent data stands for both, whatever Index is.
        if (s.sameFile) return Data_;
        if (Index == 1) return ZData_;
        if (Index == 2) return Data_;
        return nullptr;
    }
    // At most one data set is valid from here on, so Index is ignored and the valid one is
    // returned.
    if (ZData_->Valid()) return ZData_;
    if (Data_->Valid()) return Data_;
    return nullptr;
}

void CD2Grid::IDataSets_setItem(int32_t Index, const std::shared_ptr<IDataSet>& v)
{
    // Here the index names a fixed slot, whichever data sets are valid; an index other than 1 or 2
    // changes nothing.
    if (Index == 1) ZData_ = ovnMObj::requireOwn<CZData>(v);
    else if (Index == 2) Data_ = ovnMObj::requireOwn<CD2GridData>(v);
}

void CD2Grid::IDataSets_setSelectedIndex(int32_t v)
{
    // An index outside the current count is ignored and the earlier selection stays: with one data
    // set, 2 has no effect.
    if (v >= 1 && v <= IDataSets_Count()) SelectedIndex_ = v;
}

int32_t CD2Grid::IDataSets_SelectedIndex()
{
    // Turns the initial 0 into 1. A stored 2 may outlast the second data set; IDataSets_Item still
    // returns the one that remains valid.
    if (SelectedIndex_ < 1) SelectedIndex_ = 1;
    return SelectedIndex_;
}

// ---- cell values and data for the map --------------------------------------------------------

bool CD2Grid::SelectionCellValue(int32_t Col, int32_t Row, int32_t TileIndex, double& Value)
{
    // Value is left untouched on false, so callers must test the result before using it.
    if (!ZData_->Valid() || !ZData_->Visible()) return false;
    Value = ZData_->GetDataExt(Col, Row, TileIndex);
    return true;
}

bool CD2Grid::CellValue(int32_t Col, int32_t Row, int32_t TileIndex, double& Value)
{
    // Once the time-dependent data is valid and shown, its answer is final: a false from it does
    // not fall back to the value grid. TileIndex counts only for the value grid.
    if (Data_->Valid() && Data_->Visible())
        return static_cast<ICellSeries&>(*Data_).GetCellTimeSeriesCurrentValue(Col, Row, Value);
    return SelectionCellValue(Col, Row, TileIndex, Value);
}

// Looks at the time-dependent data alone; a valid value grid does not make this true.
bool CD2Grid::HasValidData() { return !Data_->Filename().isEmpty() && Data_->Valid(); }

bool CD2Grid::LoadDataFile(const QString& DataFile)
{
    CD2GridData& data = *Data_;
    data.setFilename(DataFile);
    // The results of both loading calls are not used; Valid decides afterwards.
    data.LoadHeader();
    data.LoadData();
    if (data.Valid()) {
        // One step of one parameter is no time series: the value grid shows
        // such a file.
        if (data.NrOfTimeSteps() < 2 && data.NrOfParameters() < 2) data.Clear();
        else if (ZData_->Visible()) ZData_->setVisible(false);
    }
    // Valid is read again because Clear may have run since the first test.
    const bool loaded = data.Valid();
    data.setVisible(loaded);
    return loaded;
}

std::shared_ptr<IData> CD2Grid::ValidData() { return Data_->Valid() ? Data_ : nullptr; }

// Handed out without the validity test that ValidData makes.
std::shared_ptr<CDataProperties> CD2Grid::DataProperties() { return Data_->Properties(); }

std::shared_ptr<IData> CD2Grid::SelectionData() { return Data_->Valid() ? Data_ : nullptr; }

bool CD2Grid::SelectionHistory(int32_t Series, int32_t Location, QVariant& History)
{
    vb::Array<double> values;
    static_cast<ICellSeries&>(*Data_).GetDataHistory(Series, Location, values);
    // An undimensioned array means there is no history; History then keeps its old content.
    if (!values.isDimensioned()) return false;
    History = QVariant::fromValue(values);
    return true;
}

QVariant CD2Grid::SelectionValueAt(const QVariant& History, int32_t TimeStep)
{
    if (!History.canConvert<vb::Array<double>>()) return {};
    const auto values = History.value<vb::Array<double>>();
    // TimeStep is an index within the array's own bounds. Outside them the result is an invalid
    // QVariant, not 0, so a missing value stays distinct from a real zero.
    if (!values.isDimensioned() || TimeStep < values.LBound() || TimeStep > values.UBound()) return {};
    return values(TimeStep);
}

// ---- the map document file's view of the two data sets --------------------------------------------

namespace {

// What both grid sub-sections read and write, of either data set.
template <class Base, class Data>
class GridThematicOf : public Base {
public:
    // Shares the data set, so setters act on the layer's data at once. The object is fixed at
    // creation: after setZData or setData, an adapter obtained earlier still works on the previous
    // one.
    explicit GridThematicOf(std::shared_ptr<Data> d) : d_(std::move(d)) {}
    bool Valid() override { return d_->Valid(); }
    QString Filename() override { return d_->Filename(); }
    void setFilename(const QString& v) override { d_->setFilename(v); }
    bool Visible() override { return d_->Visible(); }
    void setVisible(bool v) override { d_->setVisible(v); }
    bool Smoothing() override { return d_->Smoothing(); }
    void setSmoothing(bool v) override { d_->setSmoothing(v); }
    double Transparency() override { return d_->Transparency(); }
    void setTransparency(double v) override { d_->setTransparency(v); }
    std::shared_ptr<CDataProperties> Properties() override { return d_->Properties(); }

protected:
    std::shared_ptr<Data> d_;
};

class GridValueThematicOf : public GridThematicOf<GridValueThematic, CZData> {
public:
    using GridThematicOf::GridThematicOf;
    // The value grid answers both settings contracts itself.
    std::shared_ptr<IDataShade2> Shade() override { return d_; }
    std::shared_ptr<IDataIsoline> Isoline() override { return d_; }
};

class GridDynamicThematicOf : public GridThematicOf<GridDynamicThematic, CD2GridData> {
public:
    using GridThematicOf::GridThematicOf;
    int32_t CurParameter() override { return d_->CurParameter(); }
    void setCurParameter(int32_t v) override { d_->setCurParameter(v); }
    int32_t CurTimeStep() override { return d_->CurTimeStep(); }
    void setCurTimeStep(int32_t v) override { d_->setCurTimeStep(v); }
    bool LoadHeader() override { return d_->LoadHeader(); }
    bool LoadData() override { return d_->LoadData(); }
    // Returns the data even when it is not valid, unlike ValidData.
    std::shared_ptr<IData> AsData() override { return d_; }
};

} // namespace

// Each call makes a new adapter, so two results are different objects over the same data set.
std::shared_ptr<GridValueThematic> CD2Grid::ValueThematic() { return std::make_shared<GridValueThematicOf>(ZData_); }

std::shared_ptr<GridDynamicThematic> CD2Grid::DynamicThematic()
{
    return std::make_shared<GridDynamicThematicOf>(Data_);
}

} // namespace ovngrid
