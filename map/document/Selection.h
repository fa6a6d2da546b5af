#pragma once
// What the user has selected on a map: one record per selected vector or
// grid cell (CSelection) in an ordered keyed collection (CSelections) that
// the map document owns. Records and collection are made by the map's
// selection operations; hosts read, enumerate, remove and clear them.
#include "map/contracts/Contracts.h"
#include "map/objects/Geometry.h"
#include "vb/Array.h"
#include "vb/Collection.h"

#include <QVariant>
#include <memory>

// What a selection record asks of a vector layer for its points.
class VectorPointsSource {
public:
    virtual ~VectorPointsSource() = default;
    virtual bool GetVectorPoints(int32_t VectorIndex, int32_t VectorType, TRectDouble& VectorExtent,
                                 int32_t& NrOfSections, vb::Array<int32_t>& Sections, vb::Array<TPointDouble>& Pnts) = 0;
};

// What a selection record asks of a layer for data values: the layer's data
// when it is valid, the history of one location (a vb::Array in a QVariant,
// one value per time step) and one value of such a history.
class SelectionDataSource {
public:
    virtual ~SelectionDataSource() = default;
    virtual std::shared_ptr<IData> SelectionData() = 0;
    virtual bool SelectionHistory(int32_t Series, int32_t Location, QVariant& History) = 0;
    virtual QVariant SelectionValueAt(const QVariant& History, int32_t TimeStep) = 0;
};

class CSelection : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{1EDB650A-A04B-11D4-932B-00600895A623}");
    static constexpr com::Guid IID = com::guid("{32D9F49A-4CC3-485F-8059-7B393508BD92}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    ~CSelection() override { Layer_ = nullptr; }

    void setByID(bool v) { ByID_ = v; }
    bool ByID() const { return ByID_; }
    // The record's own extent object.
    std::shared_ptr<CExtent> FullExtent() const { return FullExtent_; }
    // The vector's points from its layer; false for layers that are not
    // vector layers (the arrays are then left alone).
    bool GetPoints(int32_t& NrOfSections, vb::Array<int32_t>& Sections, vb::Array<TPointDouble>& Pnts);
    // The current value (iSeries < 0: the data's current parameter) or the
    // whole history; false for any failure, never an error.
    bool GetDataValue(QVariant& DataValue, int32_t iSeries = -1);
    bool GetDataHistory(QVariant& HistoryData, int32_t iSeries = -1);
    QString VectorID() const { return VectorID_.trimmed(); }
    QString VectorName() const { return VectorName_.trimmed(); }
    int32_t VectorIndex() const { return VectorIndex_; }
    int32_t TileIndex() const { return TileIndex_; }
    int32_t LayerIndex() const { return LayerIndex_; }
    int32_t VectorType() const { return VectorType_; }

    // Library-internal setters; the layer is an observer pointer (the map
    // removes a layer's records before the layer leaves it).
    void setLayerIndex(int32_t v) { LayerIndex_ = v; }
    void setTileIndex(int32_t v) { TileIndex_ = v; }
    void setVectorIndex(int32_t v) { VectorIndex_ = v; }
    void setVectorType(int32_t v) { VectorType_ = v; }
    void setVectorID(const QString& v) { VectorID_ = v; }
    void setVectorName(const QString& v) { VectorName_ = v; }
    void setFullExtent(const std::shared_ptr<CExtent>& v) { FullExtent_ = v; }
    void setLayer(ILayer* layer) { Layer_ = layer; }
    ILayer* Layer() const { return Layer_; }

private:
    bool readData(bool currentOnly, QVariant& out, int32_t iSeries);

    int32_t LayerIndex_ = 0, TileIndex_ = 0, VectorIndex_ = 0, VectorType_ = 0;
    QString VectorName_, VectorID_;
    std::shared_ptr<CExtent> FullExtent_ = std::make_shared<CExtent>();
    bool ByID_ = false;
    ILayer* Layer_ = nullptr;
};

class CSelections : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{1EDB650C-A04B-11D4-932B-00600895A623}");
    static constexpr com::Guid IID = com::guid("{CE2D0EA4-E4A1-4DDB-85E4-5574F33DFC02}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    ~CSelections() override { Clear(); }

    // Under sKey when it is not empty (457 when taken), else without a key.
    void Add(const std::shared_ptr<CSelection>& NewSelection, const QString& sKey = {});
    // By position (9) or key (5).
    std::shared_ptr<CSelection> Item(const QVariant& vntIndexKey) const;
    int32_t Count() const { return list_.Count(); }
    void Remove(const QVariant& vntIndexKey);
    std::vector<std::shared_ptr<CSelection>> NewEnum() const;
    // Removes the records from the last to the first.
    void Clear();

private:
    vb::Collection<std::shared_ptr<CSelection>> list_;
};
