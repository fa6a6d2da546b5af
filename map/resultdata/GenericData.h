#pragma once
// IGenericData: the contract through which one open result file is listed
// and read (its series, locations, time steps and values), and the enums of
// the result data library. Series, locations, time steps and titles count
// from 1. The class itself is the do-nothing implementation: every property
// answers the empty value of its type and every method false; readers
// override what they offer.
#include "com/Object.h"
#include "map/resultdata/SingleArray.h"
#include "vb/Array.h"

#include <QString>
#include <cstdint>

namespace ovndata {

// Kind of result file.
enum ddDataType : int32_t {
    ddNone = 0,
    ddTdlData = 1,
    ddhisdata = 2,
    ddMapData = 3,
    ddPstData = 4,
    ddAccess1Data = 5,
};

// How GetMappedKeys matches a caller's keys to the file's locations.
enum ddMapStyle : int32_t {
    ddMapByID = 0,
    ddMapByName = 1,
    ddMapSequential = 2,
};

namespace ids {
inline constexpr com::Guid ddDataType = com::guid("{D6B3A617-3678-4A6F-98BF-C0846A753557}");
inline constexpr com::Guid ddMapStyle = com::guid("{A8127699-EA56-4C9A-8BCA-72371AD8D587}");
} // namespace ids

// The active-location map of the mapped reads: indexed by file location
// (1 to LocationCount), the active row of that location or 0.
using KeyMap = vb::Array<int32_t>;

class IGenericData : public virtual com::Object {
public:
    static constexpr com::Guid IID = com::guid("{50FE5925-2400-40D8-9205-361AAF28599E}");
    static constexpr com::Guid CLSID = com::guid("{1894CF2B-832A-4520-9B16-8C900E8C75F8}");
    static std::vector<com::Guid> ids() { return {IID}; }
    std::vector<com::Guid> interfaceIds() const override { return ids(); }

    // Members in slot order.
    virtual QString Description() const { return {}; }
    virtual float MaxValue() const { return 0; }
    virtual float MinValue() const { return 0; }
    virtual float MissingValueRangeMax() const { return 0; }
    virtual float MissingValueRangeMin() const { return 0; }
    virtual bool GetDataMapped(int32_t /*ActiveDataKeyCount*/, KeyMap& /*DataKeysPtr*/, SingleArray& /*Data*/)
    {
        return false;
    }
    virtual bool GetData(SingleArray& /*Data*/) { return false; }
    virtual bool GetDataSeriesMappedByFunction(int32_t /*iSeries1*/, int32_t /*iSeries2*/,
                                               int32_t /*ActiveDataKeyCount*/, KeyMap& /*DataKeysPtr*/,
                                               SingleArray& /*LocationData*/, int32_t /*ApplyFunction*/)
    {
        return false;
    }
    virtual bool GetDataSeriesMapped(int32_t /*iSeries*/, int32_t /*ActiveDataKeyCount*/, KeyMap& /*DataKeysPtr*/,
                                     SingleArray& /*LocationData*/)
    {
        return false;
    }
    virtual bool GetDataSeries(int32_t /*iSeries*/, SingleArray& /*LocationData*/) { return false; }
    virtual bool GetDataHistory(int32_t /*iSeries*/, int32_t /*iLocation*/, SingleArray& /*HistoryData*/)
    {
        return false;
    }
    virtual void setTitle(int32_t /*Index*/, const QString& /*value*/) {}
    virtual QString Title(int32_t /*Index*/) const { return {}; }
    virtual QString LocationID(int32_t /*Index*/) const { return {}; }
    virtual QString LocationName(int32_t /*Index*/) const { return {}; }
    virtual void setTitleCount(int32_t /*value*/) {}
    virtual int32_t TitleCount() const { return 0; }
    virtual int32_t LocationCount() const { return 0; }
    virtual int32_t TimeStepCount() const { return 0; }
    virtual double TimeStep(int32_t /*Index*/) const { return 0; }
    virtual QString TimeStepLabel(int32_t /*Index*/) const { return {}; }
    virtual int32_t SeriesCount() const { return 0; }
    virtual QString SeriesName(int32_t /*Index*/) const { return {}; }
    virtual bool Valid() const { return false; }
    virtual int32_t DataType() const { return ddNone; }
    virtual QString FileName() const { return {}; }
    virtual bool FileOpen(const QString& /*FileName*/) { return false; }
};

// A public value class with two Singles; nothing in the system uses it.
class CMinMax : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{55E0F160-AD94-4C13-9EA3-A128B705481C}");
    static constexpr com::Guid IID = com::guid("{DF067AEF-3701-4EB4-ABF6-33E66783AEB5}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    float Min() const { return min_; }
    void setMin(float v) { min_ = v; }
    float Max() const { return max_; }
    void setMax(float v) { max_ = v; }

private:
    float min_ = 0;
    float max_ = 0;
};

} // namespace ovndata
