#pragma once
// Data attached to a layer of a map document: CDataSet wraps the layer's
// own data object through IData and remembers the layer's position and
// file; CDataSets is the map's keyed collection of them (keyed by the
// layer's key).
#include "map/contracts/Contracts.h"
#include "vb/Collection.h"

#include <memory>

class CMap;

// What a data set does to its data when it is removed: a vector layer's
// thematic data empties itself, a grid layer's time-dependent data empties
// itself and shows the grid's value data again.
class ReleasableData {
public:
    virtual ~ReleasableData() = default;
    virtual void ReleaseFromLayer() = 0;
};

class CDataSet : public IData {
public:
    static constexpr com::Guid CLSID = com::guid("{1EDB6506-A04B-11D4-932B-00600895A623}");
    static constexpr com::Guid IID = com::guid("{69DA49D6-77BB-4A9D-9B10-1D2CC5D6220D}");
    static constexpr com::Guid IID_v0 = com::guid("{2362CE02-32D2-4740-8902-9D3DB3E6812C}");
    std::vector<com::Guid> interfaceIds() const override { return com::joinIds({{IID, IID_v0}, IData::ids()}); }

    QString LayerFile() const { return LayerFile_; }
    int32_t LayerIndex() const { return LayerIndex_; }
    // The forwarding members raise mplErrDataObjIsNothing without data.
    int32_t NrOfParameters() { return data()->NrOfParameters(); }
    int32_t CurParameter() { return data()->CurParameter(); }
    void setCurParameter(int32_t v) { data()->setCurParameter(v); }
    QString Parameter(int32_t Index) { return data()->Parameter(Index); }
    void setParameter(int32_t, const QString&) {}
    int32_t NrOfTimeSteps() { return data()->NrOfTimeSteps(); }
    int32_t CurTimeStep() { return data()->CurTimeStep(); }
    void setCurTimeStep(int32_t v) { data()->setCurTimeStep(v); }
    double Time(int32_t Index) { return data()->Time(Index); }
    void setTime(int32_t, double) {}
    QString Name() { return data()->Name(); }
    void setName(const QString& v) { data()->setName(v); }
    QString TimeStr(int32_t Index) { return data()->TimeStr(Index); }
    // Draws time steps iStart..iEnd by iStep on the map's display; the data
    // receives hDcPersistent as its hDC and hDC as its second context.
    void Draw(int32_t hDC, int32_t hDcPersistent, int32_t iStart, int32_t iEnd, int32_t iStep);

    // Library-internal.
    void setLayerFile(const QString& v) { LayerFile_ = v; }
    void setLayerIndex(int32_t v) { LayerIndex_ = v; }
    bool SetData(const std::shared_ptr<IData>& Data);
    void ReleaseData();
    void setMap(CMap* map) { Map_ = map; }
    CMap* Map() const { return Map_; }
    std::shared_ptr<IData> Data() const { return Data_; }

protected:
    std::shared_ptr<IData> IData_Clone() override { return nullptr; }
    void IData_setClone(const std::shared_ptr<IData>&) override {}
    int32_t IData_DataType() override { return data()->DataType(); }
    void IData_setDataType(int32_t v) override { data()->setDataType(v); }
    int32_t IData_NrOfParameters() override { return data()->NrOfParameters(); }
    void IData_setNrOfParameters(int32_t v) override { data()->setNrOfParameters(v); }
    int32_t IData_CurParameter() override { return data()->CurParameter(); }
    void IData_setCurParameter(int32_t v) override { data()->setCurParameter(v); }
    QString IData_Parameter(int32_t i) override { return data()->Parameter(i); }
    void IData_setParameter(int32_t i, const QString& v) override { data()->setParameter(i, v); }
    int32_t IData_NrOfTimeSteps() override { return data()->NrOfTimeSteps(); }
    void IData_setNrOfTimeSteps(int32_t v) override { data()->setNrOfTimeSteps(v); }
    int32_t IData_CurTimeStep() override { return data()->CurTimeStep(); }
    void IData_setCurTimeStep(int32_t v) override { data()->setCurTimeStep(v); }
    double IData_Time(int32_t i) override { return data()->Time(i); }
    void IData_setTime(int32_t i, double v) override { data()->setTime(i, v); }
    QString IData_TimeStr(int32_t i) override { return data()->TimeStr(i); }
    void IData_setTimeStr(int32_t i, const QString& v) override { data()->setTimeStr(i, v); }
    QString IData_Name() override { return data()->Name(); }
    void IData_setName(const QString& v) override { data()->setName(v); }
    bool IData_Draw(TDevice& Dev, int32_t iStart, int32_t iEnd, int32_t iStep) override
    {
        return data()->Draw(Dev, iStart, iEnd, iStep);
    }

private:
    IData* data() const;

    std::shared_ptr<IData> Data_;
    CMap* Map_ = nullptr; // not counted; must not outlive the map
    int32_t LayerIndex_ = 0;
    QString LayerFile_;
};

class CDataSets : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{1EDB6508-A04B-11D4-932B-00600895A623}");
    static constexpr com::Guid IID = com::guid("{DE1D28F4-089D-4013-9074-26C3AAA1A74B}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    ~CDataSets() override { Map_ = nullptr; }

    // Keeps a stored data set of the same layer index (newDataSet then only
    // gets the map); otherwise stores it. Shows a message for an empty key.
    // Always false.
    bool Add(std::shared_ptr<CDataSet>& newDataSet, const QString& sKey);
    std::shared_ptr<CDataSet> Item(const QVariant& vntIndexKey) const;
    int32_t Count() const { return list_.Count(); }
    // Releases the data from its layer, then removes the data set.
    void Remove(const QVariant& vntIndex);
    std::vector<std::shared_ptr<CDataSet>> NewEnum() const;
    // Whether a data set is stored under the key.
    bool Exists(const QString& key) const { return list_.Exists(key); }

    void setMap(CMap* map) { Map_ = map; }
    CMap* Map() const { return Map_; }

private:
    vb::Collection<std::shared_ptr<CDataSet>> list_;
    CMap* Map_ = nullptr;
};
