#pragma once
// CVectorData: the thematic data of one vector layer. It binds a value or
// a class key to each vector of the layer's own vector file (from a result
// data file, the vectors' own IDs, names, positions or numeric IDs, or
// arrays a caller hands in), keeps the classification settings that turn
// those values into coloured, labelled classes, and remembers the class
// each vector was last drawn in, so that a redraw over time steps only
// draws the vectors whose class changed.
#include "map/contracts/Contracts.h"
#include "map/document/MapRecords.h"
#include "map/document/Snapshots.h"
#include "map/document/ThematicData.h"
#include "map/objects/DataProperties.h"
#include "map/resultdata/GenericData.h"
#include "vb/Array.h"

#include <QVariant>

#include <memory>
#include <vector>

namespace ovndata {
class CMappedData;
}
class CVectorLayer;

// The snapshot of a layer's thematic data (the layer's settings snapshot).
struct TVectorDataStore {
    QString File;
    bool Visible = false;
    double MaxValue = 0, MinValue = 0;
    int32_t DataType = 0, CurTimeStep = 1, CurParameter = 1, MaxIndex = 0;
    TDataProperties Properties;
};
void StoreVectorData(const class CVectorData& Object, TVectorDataStore& Record);
void RestoreVectorData(const TVectorDataStore& Record, class CVectorData& Object);


class CVectorData : public IData, public std::enable_shared_from_this<CVectorData> {
public:
    static constexpr com::Guid CLSID = com::guid("{1EDB6530-A04B-11D4-932B-00600895A623}");
    static constexpr com::Guid IID = com::guid("{5D0B1D6E-5B5C-4F43-9C4B-6E3C4C1F6A21}");
    std::vector<com::Guid> interfaceIds() const override
    {
        return com::joinIds({{IID}, IData::ids(), ovndata::IGenericData::ids()});
    }

    CVectorData();
    ~CVectorData() override;
    CVectorData(const CVectorData&) = delete;
    CVectorData& operator=(const CVectorData&) = delete;

    // ---- the default interface
    std::shared_ptr<CDataProperties> Properties() const { return Properties_; }
    void setProperties(const std::shared_ptr<CDataProperties>& v) { Properties_ = v; }
    int32_t MaxIndex() const { return MaxIndex_; }
    // Stores n and rebuilds the index table 0..n (entry i holds i).
    void setMaxIndex(int32_t v);
    double MaxValue() const { return DataType_ == mplDataByIndex ? MaxIndex_ : MaxValue_; }
    void setMaxValue(double v) { MaxValue_ = v; }
    double MinValue() const { return DataType_ == mplDataByIndex ? 0 : MinValue_; }
    void setMinValue(double v) { MinValue_ = v; }
    void Reclassify();
    mplDataType DataType() const { return DataType_; }
    void setDataType(mplDataType v) { DataType_ = v; }
    // The data file's description (91 without a result file).
    QString Description() const;
    bool Valid() const { return Valid_; }
    QString File() const { return File_; }
    bool Visible() const { return Visible_; }
    void setVisible(bool v);
    // Per binding kind: the values (a vb::Array<double> of one time block,
    // by location), the location of each vector in file order (a
    // vb::Array<int32_t>; 0 none) and a copy of the class cache. Both
    // variants stay empty for mplDataNone and mplDataByIDValue.
    void GetDataSeries(QVariant& Data, QVariant& IDsMapped, vb::Array<int16_t>& DataClassified) const;
    void SetDataClassified(const vb::Array<int16_t>& DataClassified) { classified_ = DataClassified; }
    void ClearDataClassified();
    // Binding by file: the values become series iSeries2 combined with
    // series iSeries1 by the reader's function code (a whole number); the
    // reader's answer. Other bindings: a message box and False.
    bool SetDataSeriesByFunction(int32_t iSeries1, int32_t iSeries2, const QVariant& ApplyFunction);
    bool OpenDataByName(const QString& LegendFile = {});
    bool OpenDataByID(const QString& LegendFile = {});
    bool OpenDataByIDValue(const QString& LegendFile = {});
    bool OpenDataByIndex(int32_t MaxIndex, const QString& LegendFile = {});
    // VcID and VcData: arrays (QVariantList or vb::Array); vLimits an array
    // (user limits) or not; vLabels an array or not; vColors an array,
    // Empty (orange ramp) or a ramp number. vLimits and vLabels receive
    // the final limits and labels.
    bool OpenDataByValue(const QVariant& VcID, const QVariant& VcData, QVariant& vLimits, QVariant& vLabels,
                         const QVariant& vColors);
    // 0x80040201 when DataFile does not exist.
    bool OpenDataByFile(const QString& DataFile, const QString& LegendFile = {});
    void ResetClassification(bool MinMax = false, bool Method = false, bool Format = false);
    int32_t TimeStepsCount() const;
    int32_t ParameterCount() const;
    QString parameters(int32_t Index) const;
    // The data file's locations and time steps (91 without a result file).
    int32_t LocationsCount() const;
    QString TimeSteps(int32_t Index) const;
    // "???" unless bound to a result file.
    QString Locations(int32_t Index) const;
    // The counts and lists are read-only: their lets raise 383.
    void setTimeStepsCount(int32_t);
    void setParameterCount(int32_t);
    void setLocationsCount(int32_t);
    void setTimeSteps(int32_t, const QString&);
    void setParameters(int32_t, const QString&);
    void setLocations(int32_t, const QString&);
    int32_t CurTimeStep() const { return CurTimeStep_; }
    // Accepted within the result file's time steps only.
    void setCurTimeStep(int32_t v);
    int32_t CurParameter() const { return CurParameter_; }
    // Within the result file's series: reads that series.
    void setCurParameter(int32_t v);
    // The values of series iSeries (0: every series) at every time step at
    // the data-file location of vector iLocation (1-based, file order);
    // in compare mode minus the reference series. False for a vector
    // without a location or without a result file; 9 for a vector index
    // outside the file's vectors.
    bool GetDataHistory(int32_t iSeries, int32_t iLocation, ovndata::SingleArray& HistoryData);
    // The object seen as a result-data source. Its slots answer nothing
    // but the description, the history of one vector and the combined
    // series; the pointer keeps this object alive.
    std::shared_ptr<ovndata::IGenericData> GenericData();

    // ---- library-internal
    void ClearData();
    void setLayer(CVectorLayer* layer) { Layer_ = layer; }
    CVectorLayer* Layer() const { return Layer_; }
    void setValid(bool v) { Valid_ = v; }
    void setFile(const QString& v) { File_ = v; }
    // Compare mode: the current series combined with a reference series.
    bool Compare() const { return Compare_; }
    void setCompare(bool v)
    {
        Compare_ = v;
        ParameterCompare_ = v ? CurParameter_ : 0;
    }
    int32_t ParameterCompare() const { return ParameterCompare_; }
    void setParameterCompare(int32_t v) { ParameterCompare_ = v; }
    // The class (1..n; 0 or less: none) of every vector of a file of
    // `count` vectors at time step `TimeStep` (outside the data's time
    // steps: the current one), for the thematic drawing; IDs are the
    // vectors' IDs (read only for mplDataByIDValue).
    std::vector<int32_t> ClassesOfVectors(int32_t count, const std::vector<QString>& ids, int32_t TimeStep = 0);
    const vb::Array<int16_t>& DataClassified() const { return classified_; }

protected:
    std::shared_ptr<IData> IData_Clone() override { return nullptr; }
    void IData_setClone(const std::shared_ptr<IData>&) override {}
    int32_t IData_DataType() override;
    void IData_setDataType(int32_t) override;
    int32_t IData_NrOfParameters() override { return ParameterCount(); }
    void IData_setNrOfParameters(int32_t) override;
    int32_t IData_CurParameter() override { return CurParameter_; }
    void IData_setCurParameter(int32_t v) override { setCurParameter(v); }
    QString IData_Parameter(int32_t Index) override { return parameters(Index); }
    void IData_setParameter(int32_t, const QString&) override;
    int32_t IData_NrOfTimeSteps() override { return TimeStepsCount(); }
    void IData_setNrOfTimeSteps(int32_t) override;
    int32_t IData_CurTimeStep() override { return CurTimeStep_; }
    void IData_setCurTimeStep(int32_t v) override { setCurTimeStep(v); }
    double IData_Time(int32_t Index) override;
    void IData_setTime(int32_t, double) override;
    QString IData_TimeStr(int32_t Index) override;
    void IData_setTimeStr(int32_t, const QString&) override;
    QString IData_Name() override { return File_; }
    void IData_setName(const QString&) override;
    // Draws the layer thematically at each time step iStart..iEnd (a zero
    // step draws iStart once), copying the frame to the non-persistent
    // device after each; the current time step ends at the last one drawn.
    // False.
    bool IData_Draw(TDevice& Dev, int32_t iStart, int32_t iEnd, int32_t iStep) override;

private:
    // The result-data contract's slots; everything else answers the empty
    // value of the contract's own class.
    class GenericSlots : public ovndata::IGenericData {
    public:
        explicit GenericSlots(CVectorData& owner) : owner_(owner) {}
        QString Description() const override { return owner_.Description(); }
        bool GetDataSeriesMappedByFunction(int32_t iSeries1, int32_t iSeries2, int32_t ActiveDataKeyCount,
                                           ovndata::KeyMap& DataKeysPtr, ovndata::SingleArray& LocationData,
                                           int32_t ApplyFunction) override;
        bool GetDataHistory(int32_t iSeries, int32_t iLocation, ovndata::SingleArray& HistoryData) override
        {
            return owner_.GetDataHistory(iSeries, iLocation, HistoryData);
        }

    private:
        CVectorData& owner_;
    };
    enum class KeyMode { ID, Name, IDValue };
    bool openByKey(KeyMode mode, const QString& LegendFile);
    void retrieveLegend(const QString& LegendFile, const QString& fallback);
    void spreadColors(int32_t n);
    QString layerFile() const;
    void takeSeries(const ovndata::SingleArray& series);

    QString File_;
    bool Visible_ = false, Valid_ = false;
    double MaxValue_ = 0, MinValue_ = 0;
    mplDataType DataType_ = mplDataNone;
    int32_t CurTimeStep_ = 1, CurParameter_ = 1, MaxIndex_ = 0, ParameterCompare_ = 0;
    bool Compare_ = false;
    std::vector<QString> keys_;          // mvarKeys
    std::vector<int32_t> idsMapped_;     // per vector (from 0): location, 0 none (-1 no class for keys)
    std::vector<double> data_;           // values by location, block after block
    int32_t dataLow_ = 0;                // the first location of data_
    int32_t dataBlocks_ = 1;             // time blocks in data_
    bool haveData_ = false;
    vb::Array<int16_t> classified_;      // the class cache, -9999 unclassified
    std::shared_ptr<ovndata::CMappedData> reader_;
    CVectorLayer* Layer_ = nullptr;      // the owning layer; not counted
    std::shared_ptr<CDataProperties> Properties_;
    GenericSlots generic_{*this};
};

// Draws the layer's own vector file (or the tile being drawn) with every
// vector in the colour of its class at the time step, skipping vectors
// whose class is the one they were last drawn in, and stores the classes
// drawn in the layer's data. ByIDValue classifies the vectors' numeric IDs.
bool DrawMPLThematic(TDevice& Device, CVectorLayer& Layer, TLayerStyle& Style, int32_t TimeStep, bool ByIDValue);
