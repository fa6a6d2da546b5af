#pragma once
// CMappedData: the public class through which result files are read. It
// picks a reader by the file's extension (HIS and MAP: CZeltoData, TDL:
// CTDLData), passes most questions on, and maps a caller's own keys to the
// file's locations: after GetMappedKeys the series, history and whole-file
// reads return one row per matched (active) location, in file order.
#include "map/resultdata/GenericData.h"
#include "vb/Event.h"

#include <QString>
#include <memory>

class COrder;

namespace ovndata {

class CMappedData : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{6A5267C5-CEA9-4351-AECB-FA6C378346E7}");
    static constexpr com::Guid IID = com::guid("{EF733E44-E335-4968-932E-44B9B711CBBC}");
    static constexpr com::Guid EventIID = com::guid("{DB872B22-AC87-4C55-B586-38E28B097B4C}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    CMappedData();
    ~CMappedData() override;

    // Members in slot order. Every member that asks the reader raises 91
    // while there is none.
    QString Description() const;
    ddMapStyle MapStyle() const { return mapStyle_; }
    float MinimumValue() const;
    float MaximumValue() const;
    // Matches SourceKeys (trimmed, without regard to case) to the file's
    // location identifiers, names or numbers; MappedKeys (same bounds as
    // SourceKeys) receives the active row of each key, 0 for none. True when
    // at least one location became active.
    bool GetMappedKeys(ddMapStyle MapStyle, const vb::Array<QString>& SourceKeys, vb::Array<int32_t>& MappedKeys);
    int32_t DataActiveLocationCount() const { return activeCount_; }
    float MissingValueRangeMax() const;
    float MissingValueRangeMin() const;
    void setTitleCount(int32_t value);
    int32_t TitleCount() const;
    void setTitle(int32_t Index, const QString& value);
    QString Title(int32_t Index) const;
    int32_t DataLocationCount() const;
    QString DataLocationName(int32_t Index) const;
    int32_t TimeStepCount() const;
    double TimeStep(int32_t Index) const;
    QString TimeStepLabel(int32_t Index) const;
    int32_t SeriesCount() const;
    QString SeriesName(int32_t Index) const;
    bool GetDataSeries(int32_t iSeries, SingleArray& LocationData);
    // Series iSeries2 minus series iSeries1 (zeros for ApplyFunction -1); a
    // difference with a missing value is missing.
    bool GetDataSeriesByFunction(int32_t iSeries1, int32_t iSeries2, SingleArray& LocationData,
                                 int32_t ApplyFunction);
    // iLocation is a file location without mapped keys, an active row with them.
    bool GetDataHistory(int32_t iSeries, int32_t iLocation, SingleArray& HistoryData);
    bool GetDataHistoryByFunction(int32_t iSeries1, int32_t iSeries2, int32_t iLocation, SingleArray& HistoryData,
                                  int32_t ApplyFunction);
    bool GetData(SingleArray& Data);
    ddDataType DataType() const;
    bool Valid() const;
    QString FileName() const;
    // 53 when the file does not exist; false for an extension no reader
    // takes; otherwise the reader's answer (its errors pass through).
    bool FileOpen(const QString& FileName);

    // Declared for hosts; never raised.
    vb::Event<int32_t, int32_t> LoadingProgress;

    // The reader in use (null before the first FileOpen), for tests.
    std::shared_ptr<IGenericData> reader() const { return reader_; }

private:
    IGenericData& theReader() const;
    // b - a per element into out (same shape as a), missing when either is.
    void difference(const SingleArray& a, const SingleArray& b, SingleArray& out, int32_t ApplyFunction) const;

    std::shared_ptr<IGenericData> reader_;
    std::shared_ptr<COrder> keyList_;
    ddMapStyle mapStyle_ = ddMapByID;
    vb::Array<QString> sourceKeys_;
    int32_t activeCount_ = 0;
    KeyMap locationToActive_;
    vb::Array<int32_t> activeToLocation_;
};

} // namespace ovndata
