#include "map/document/Selection.h"

#include "map/document/MapLib.h"
#include "vb/Conversion.h"

bool CSelection::GetPoints(int32_t& NrOfSections, vb::Array<int32_t>& Sections, vb::Array<TPointDouble>& Pnts)
{
    if (!Layer_) return false;
    const int32_t kind = Layer_->LayerType();
    if (kind != mplLTVectorMPL && kind != mplLTVectorSHP && kind != mplLTVectorGIS) return false;
    auto* source = dynamic_cast<VectorPointsSource*>(Layer_);
    if (!source) return false;
    TRectDouble scratch;
    return source->GetVectorPoints(VectorIndex_, VectorType_, scratch, NrOfSections, Sections, Pnts);
}

bool CSelection::readData(bool currentOnly, QVariant& out, int32_t iSeries)
{
    try {
        auto* source = dynamic_cast<SelectionDataSource*>(Layer_);
        if (!source) return false;
        auto data = source->SelectionData();
        if (!data) return false;
        const int32_t series = iSeries >= 0 ? iSeries : data->CurParameter();
        QVariant history;
        const bool ok = source->SelectionHistory(series, VectorIndex_, history);
        if (currentOnly) {
            out = source->SelectionValueAt(history, data->CurTimeStep());
            return out.isValid();
        }
        out = history;
        return ok;
    } catch (const vb::Error&) {
        return false;
    }
}

bool CSelection::GetDataValue(QVariant& DataValue, int32_t iSeries) { return readData(true, DataValue, iSeries); }
bool CSelection::GetDataHistory(QVariant& HistoryData, int32_t iSeries) { return readData(false, HistoryData, iSeries); }

void CSelections::Add(const std::shared_ptr<CSelection>& NewSelection, const QString& sKey) { list_.Add(NewSelection, sKey); }

std::shared_ptr<CSelection> CSelections::Item(const QVariant& v) const
{
    if (v.typeId() == QMetaType::QString) return list_.Item(v.toString());
    return list_.Item(static_cast<int>(vb::CLng(v.toDouble())));
}

void CSelections::Remove(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) list_.Remove(v.toString());
    else list_.Remove(static_cast<int>(vb::CLng(v.toDouble())));
}

std::vector<std::shared_ptr<CSelection>> CSelections::NewEnum() const
{
    std::vector<std::shared_ptr<CSelection>> out;
    for (int i = 1; i <= list_.Count(); ++i) out.push_back(list_.Item(i));
    return out;
}

void CSelections::Clear()
{
    for (int i = list_.Count(); i >= 1; --i) list_.Remove(i);
}
