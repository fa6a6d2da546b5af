/*
 * Draws and releases the data behind a layer, and keeps a map's data sets in a keyed list.
 * CDataSet reaches its data through data(), which raises an error while none is attached.
 * CDataSets passes its map to each data set given to Add, and Draw needs that map to find the
 * display.
 */
#include "map/document/DataSets.h"

#include "map/document/Map.h"
#include "map/document/MapDraw.h"
#include "map/document/MapLib.h"
#include "vb/Conversion.h"

IData* CDataSet::data() const
{
    if (!Data_) ovnMap::raiseMapError(mplErrDataObjIsNothing, QStringLiteral("Data object is nothing"));
    return Data_.get();
}

bool CDataSet::SetData(const std::shared_ptr<IData>& Data)
{
    // Null is refused and the old data stays; ReleaseData is the way to detach it.
    if (!Data) return false;
    Data_ = Data;
    return true;
}

void CDataSet::ReleaseData()
{
    // The data cleans up while Data_ still holds it. The cast gives null when there is no data, so
    // a second call does nothing.
    if (auto* r = dynamic_cast<ReleasableData*>(Data_.get())) r->ReleaseFromLayer();
    Data_.reset();
}

void CDataSet::Draw(int32_t hDC, int32_t hDcPersistent, int32_t iStart, int32_t iEnd, int32_t iStep)
{
    if (!Map_) vb::raise(vb::err::ObjectVariableNotSet);
    auto display = Map_->Display();
    if (!display) vb::raise(vb::err::ObjectVariableNotSet);
    // The whole device of the map's display, so the data maps its drawing
    // to the frame (a zero frame would draw nothing visible).
    TDevice dev;
    DisplayToDevice(*display, dev);
    // Set after DisplayToDevice so that the caller's contexts are the ones in dev.
    dev.hDC = hDcPersistent;
    dev.hDCNonPersistent = hDC;
    data()->Draw(dev, iStart, iEnd, iStep);
}

bool CDataSets::Add(std::shared_ptr<CDataSet>& newDataSet, const QString& sKey)
{
    if (sKey.isEmpty()) ovnMap::showMessage(QStringLiteral("DataSet has no key, why is this ??????"));
    if (!newDataSet) return false;
    for (const auto& stored : NewEnum())
        if (stored->LayerIndex() == newDataSet->LayerIndex()) {
            newDataSet->setMap(Map_);
            return false;
        }
    list_.Add(newDataSet, sKey);
    newDataSet = list_.Item(list_.Count());
    newDataSet->setMap(Map_);
    return false;
}

std::shared_ptr<CDataSet> CDataSets::Item(const QVariant& v) const
{
    if (v.typeId() == QMetaType::QString) return list_.Item(v.toString());
    return list_.Item(static_cast<int>(vb::CLng(v.toDouble())));
}

void CDataSets::Remove(const QVariant& v)
{
    auto ds = Item(v);
    // Released while still in the list; ds keeps the data set alive until the method ends.
    ds->ReleaseData();
    if (v.typeId() == QMetaType::QString) list_.Remove(v.toString());
    else list_.Remove(static_cast<int>(vb::CLng(v.toDouble())));
}

std::vector<std::shared_ptr<CDataSet>> CDataSets::NewEnum() const
{
    std::vector<std::shared_ptr<CDataSet>> out;
    for (int i = 1; i <= list_.Count(); ++i) out.push_back(list_.Item(i));
    return out;
}
