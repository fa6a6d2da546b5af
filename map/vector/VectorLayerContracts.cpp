// The vector layer's data-set and style contracts.
#include "map/document/Map.h"
#include "map/document/MapLib.h"
#include "map/objects/ValueObject.h"
#include "map/vector/VectorLayer.h"
#include "vb/Error.h"

namespace {

[[noreturn]] void notCoded()
{
    throw vb::Error(int32_t(mplErrImplementNotCoded), ovnMap::Title(), ovnMap::Title() + "::Implement not coded");
}

} // namespace

CVectorData& CVectorLayer::data() const
{
    if (!Data_) vb::raise(vb::err::ObjectVariableNotSet);
    return *Data_;
}

mplDataOptions CVectorLayer::IDataSet_Flags()
{
    int32_t flags = mplDAllowVisible | mplDAllowChangeColors | mplDAllowEditColors | mplDAllowEditLabels;
    const auto props = data().Properties();
    if (props && !props->FileName().isEmpty() && !props->Parameter().isEmpty()) flags |= mplDAllowSave;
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

void CVectorLayer::IDataSet_setMaxValue(double) { notCoded(); }
void CVectorLayer::IDataSet_setMinValue(double) { notCoded(); }
void CVectorLayer::IDataSet_setSmooth(bool) { notCoded(); }

void CVectorLayer::IDataSet_setDataType(int32_t v)
{
    if (!Data_ || v == Data_->DataType()) return;
    Data_->setDataType(mplDataType(v));
    const mplDataType type = Data_->DataType();
    auto thematic = [&](bool on) {
        if (Map_) Map_->setDataThematic(on);
    };
    switch (type) {
    case mplDataNone: thematic(false); break;
    case mplDataByFile:
        if (Data_->Valid()) {
            thematic(true);
            Data_->setVisible(true);
        } else {
            thematic(Data_->OpenDataByFile(Data_->File()));
        }
        break;
    case mplDataByID: thematic(Data_->OpenDataByID()); break;
    case mplDataByName: thematic(Data_->OpenDataByName()); break;
    case mplDataByIndex: thematic(Data_->OpenDataByIndex(Vectors_->Count())); break;
    case mplDataByIDValue: thematic(Data_->OpenDataByIDValue()); break;
    default: break;
    }
    Data_->ClearDataClassified();
}

void CVectorLayer::IDataSet_setFileName(const QString& v)
{
    // The data file is loaded onto this layer's data; the map draws it
    // thematically when that succeeds.
    const bool loaded = data().OpenDataByFile(v);
    if (Map_) Map_->setDataThematic(loaded);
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
    Symbol_->Font()->setSize(Label_->Font()->Size());
}

std::shared_ptr<IFont> CVectorLayer::ISymbol_Font()
{
    Symbol_->Font()->setSize(Label_->Font()->Size());
    return Symbol_->Font();
}
