// The vector layer's data-set and style contracts.
#include "map/classify/VariantArrays.h"
#include "map/document/Map.h"
#include "map/document/MapLib.h"
#include "map/objects/ValueObject.h"
#include "map/vector/VectorLayer.h"
#include "vb/Error.h"

// Forwards the layer's data-set and style interfaces to the objects the layer holds, and gives the
// map's loading code and the document file their way to its thematic data. Calls that go through
// data() raise error 91 once that data was set to null, while methods that test Data_ themselves
// return quietly. Objects that arrive as interface pointers pass requireOwn first, because the
// setters need the library's own classes. A change of data type opens the matching data and tells
// the owning map whether thematic drawing is on.
CVectorData& CVectorLayer::data() const
{
    if (!Data_) vb::raise(vb::err::ObjectVariableNotSet);
    return *Data_;
}

mplDataOptions CVectorLayer::IDataSet_Flags()
{
    int32_t flags = mplDAllowVisible | mplDAllowChangeColors | mplDAllowEditColors | mplDAllowEditLabels;
    const auto props = data().Properties();
    // Saving is offered only when a file name and a parameter are both set; one empty string is
    // enough to leave the flag out.
    if (props && !props->FileName().isEmpty() && !props->Parameter().isEmpty()) flags |= mplDAllowSave;
    // Data by ID, by name or of no type keeps just the base flags. By-index data adds the class
    // count and limits, but neither the data options nor the classify flag.
    switch (data().DataType()) {
    case mplDataByFile:
    case mplDataByValue:
    case mplDataByIDValue:
        flags |= mplDAllowChangeNrOfClasses | mplDAllowDataOptions | mplDAllowDataClassify | mplDAllowEditLimits;
        break;
    case mplDataByIndex: flags |= mplDAllowChangeNrOfClasses | mplDAllowEditLimits; break;
    default: break;
    }
    return mplDataOptions(flags);
}

void CVectorLayer::IDataSet_setMaxValue(double) { ovnMap::raiseNotCoded(); }
void CVectorLayer::IDataSet_setMinValue(double) { ovnMap::raiseNotCoded(); }
void CVectorLayer::IDataSet_setSmooth(bool) { ovnMap::raiseNotCoded(); }

void CVectorLayer::IDataSet_setDataType(int32_t v)
{
    // Setting the present type again opens nothing, and without data the call is ignored rather
    // than raising 91.
    if (!Data_ || v == Data_->DataType()) return;
    Data_->setDataType(mplDataType(v));
    // The type is read back, so the switch follows what the data object holds and not the raw
    // number passed in.
    const mplDataType type = Data_->DataType();
    auto thematic = [&](bool on) {
        if (Map_) Map_->setDataThematic(on);
    };
    switch (type) {
    case mplDataNone: thematic(false); break;
    case mplDataByFile:
        // Valid data is only shown again. Otherwise the stored file is opened anew, and the result
        // of that decides whether the map turns thematic.
        if (Data_->Valid()) {
            thematic(true);
            Data_->setVisible(true);
        } else {
            thematic(Data_->OpenDataByFile(Data_->File()));
        }
        break;
    case mplDataByID: thematic(Data_->OpenDataByID()); break;
    case mplDataByName: thematic(Data_->OpenDataByName()); break;
    // By-index data has no source of its own here, so the layer's vector count is handed over as
    // its length.
    case mplDataByIndex: thematic(Data_->OpenDataByIndex(Vectors_->Count())); break;
    case mplDataByIDValue: thematic(Data_->OpenDataByIDValue()); break;
    default: break;
    }
    // Runs after each type, also when the opening failed or the type is mplDataNone.
    Data_->ClearDataClassified();
}

void CVectorLayer::IDataSet_setFileName(const QString& v)
{
    // The owning map loads the file onto this layer (its result is not used).
    if (!Map_) return;
    // A local copy, so Filename_ stays as it is whatever LoadData does with its argument.
    QString layerFile = Filename_;
    LoadData(*Map_, v, layerFile);
}

void CVectorLayer::IDataSet_setProperties(const std::shared_ptr<IDataProperties>& v)
{
    data().setProperties(ovnMObj::requireOwn<CDataProperties>(v));
}

void CVectorLayer::IFill_setClone(const std::shared_ptr<IFill>& v)
{
    // Copies the given fill's values into the layer's fill.
    const auto source = ovnMObj::requireOwn<CFill>(v);
    mvarFill_->setStyle(source->Style());
    mvarFill_->setColor(source->Color());
}

void CVectorLayer::ILine_setClone(const std::shared_ptr<ILine>& v)
{
    const auto source = ovnMObj::requireOwn<CLine>(v);
    // Only the three values are taken over. The layer keeps its own line object, so holders of
    // that object see the change and later edits of the source do not reach the layer.
    mvarLine_->setStyle(source->Style());
    mvarLine_->setWidth(source->Width());
    mvarLine_->setColor(source->Color());
}

void CVectorLayer::ILabel_setFont(const std::shared_ptr<IFont>& v) { Label_->setFont(ovnMObj::requireOwn<CFont>(v)); }
void CVectorLayer::ILabel_setBorder(const std::shared_ptr<IBorder>& v)
{
    Label_->setBorder(ovnMObj::requireOwn<CBorder>(v));
}
void CVectorLayer::ISymbol_setLine(const std::shared_ptr<ILine>& v) { Symbol_->setLine(ovnMObj::requireOwn<CLine>(v)); }
void CVectorLayer::ISymbol_setFill(const std::shared_ptr<IFill>& v) { Symbol_->setFill(ovnMObj::requireOwn<CFill>(v)); }

void CVectorLayer::ISymbol_setFont(const std::shared_ptr<IFont>& v)
{
    Symbol_->setFont(ovnMObj::requireOwn<CFont>(v));
    // The label decides the size: a symbol font given with size 8 while the label has 12 ends up
    // at 12.
    Symbol_->Font()->setSize(Label_->Font()->Size());
}

std::shared_ptr<IFont> CVectorLayer::ISymbol_Font()
{
    // Repeated on reading, because the label's size may have changed since the symbol font was
    // set.
    Symbol_->Font()->setSize(Label_->Font()->Size());
    return Symbol_->Font();
}

namespace {

// The layer's thematic data as the map document file sees it.
class ThematicAdapter : public VectorThematicData {
public:
    // Shares ownership, so an adapter goes on working with its data object even after the layer
    // was given another one.
    explicit ThematicAdapter(std::shared_ptr<CVectorData> d) : d_(std::move(d)) {}
    bool Valid() override { return d_->Valid(); }
    void setValid(bool v) override { d_->setValid(v); }
    QString File() override { return d_->File(); }
    void setFile(const QString& v) override { d_->setFile(v); }
    int32_t DataType() override { return d_->DataType(); }
    // Sets the type alone; unlike IDataSet_setDataType it opens nothing and does not tell the map.
    void setDataType(int32_t v) override { d_->setDataType(mplDataType(v)); }
    bool Visible() override { return d_->Visible(); }
    void setVisible(bool v) override { d_->setVisible(v); }
    int32_t CurParameter() override { return d_->CurParameter(); }
    void setCurParameter(int32_t v) override { d_->setCurParameter(v); }
    int32_t CurTimeStep() override { return d_->CurTimeStep(); }
    void setCurTimeStep(int32_t v) override { d_->setCurTimeStep(v); }
    std::shared_ptr<CDataProperties> Properties() override { return d_->Properties(); }
    bool OpenDataByFile(const QString& file) override { return d_->OpenDataByFile(file); }
    bool OpenDataByID() override { return d_->OpenDataByID(); }
    bool OpenDataByName() override { return d_->OpenDataByName(); }
    bool OpenDataByIndex(int32_t count) override { return d_->OpenDataByIndex(count); }
    bool OpenDataByIDValue() override { return d_->OpenDataByIDValue(); }
    void ResetClassification(bool MinMax, bool Method, bool Format) override
    {
        d_->ResetClassification(MinMax, Method, Format);
    }
    std::shared_ptr<IData> AsData() override { return d_; }

private:
    std::shared_ptr<CVectorData> d_;
};

} // namespace

std::shared_ptr<VectorThematicData> CVectorLayer::ThematicData()
{
    // Each call makes a new adapter, but the state lives in the shared data, so two adapters
    // agree.
    return Data_ ? std::make_shared<ThematicAdapter>(Data_) : nullptr;
}

bool CVectorLayer::LoadDataFile(const QString& DataFile)
{
    if (!Data_) return false;
    if (Data_->Valid()) Data_->ClearData();
    return Data_->OpenDataByFile(DataFile);
}

bool CVectorLayer::LoadDataValues(const ThematicValues& Values, bool DropPresent)
{
    if (!Data_) return false;
    if (DropPresent) Data_->ClearData();
    // IDs and values are counted from 1 in these arrays: VectorIDs[0] goes to ids(1).
    vb::Array<QString> ids(1, int(Values.VectorIDs.size()));
    for (size_t i = 0; i < Values.VectorIDs.size(); ++i) ids(int(i) + 1) = Values.VectorIDs[i];
    vb::Array<double> data(1, int(Values.VectorData.size()));
    for (size_t i = 0; i < Values.VectorData.size(); ++i) data(int(i) + 1) = Values.VectorData[i];
    // A list that is empty leaves its QVariant null, which is how OpenDataByValue receives an
    // omitted argument.
    QVariant limits, labels, colors;
    if (!Values.Limits.empty()) {
        // Limits count from 0, unlike the other arrays: four limits fill l(0) to l(3).
        vb::Array<double> l(0, int(Values.Limits.size()) - 1);
        for (size_t i = 0; i < Values.Limits.size(); ++i) l(int(i)) = Values.Limits[i];
        limits = ovnclsfy::toVariant(l);
    }
    if (!Values.Labels.empty()) {
        vb::Array<QString> l(1, int(Values.Labels.size()));
        for (size_t i = 0; i < Values.Labels.size(); ++i) l(int(i) + 1) = Values.Labels[i];
        labels = ovnclsfy::toVariant(l);
    }
    if (!Values.Colors.empty()) {
        vb::Array<int32_t> c(1, int(Values.Colors.size()));
        for (size_t i = 0; i < Values.Colors.size(); ++i) c(int(i) + 1) = Values.Colors[i];
        colors = ovnclsfy::toVariant(c);
    }
    return Data_->OpenDataByValue(ovnclsfy::toVariant(ids), ovnclsfy::toVariant(data), limits, labels, colors);
}

QString CVectorLayer::DataDescription()
{
    // A vb::Error while describing gives the same empty string as a layer without data; other
    // exceptions pass through.
    try {
        return Data_ ? Data_->Description() : QString();
    } catch (const vb::Error&) {
        return {};
    }
}
