#pragma once
// CZeltoData: the reader of history (HIS) and map (MAP) result files. The
// header (titles, start time, counts, names, the date of every record) is
// read at FileOpen; values are never kept: every read passes over all
// records of the file once and picks the requested values.
#include "map/resultdata/GenericData.h"
#include "map/resultdata/HisMapFormat.h"
#include "vb/Event.h"

#include <QString>
#include <memory>

namespace ovndata {

class CZeltoData : public IGenericData {
public:
    static constexpr com::Guid CLSID = com::guid("{86B3343B-63C6-4112-A779-768B35E933A6}");
    static constexpr com::Guid IID = com::guid("{D05562ED-9DE9-4FF1-89F1-B8176730C9E7}");
    std::vector<com::Guid> interfaceIds() const override { return com::joinIds({{IID}, IGenericData::ids()}); }

    CZeltoData();

    // ---- the contract ------------------------------------------------------
    QString Description() const override { return {}; }
    float MaxValue() const override { return max_; }
    float MinValue() const override { return min_; }
    float MissingValueRangeMax() const override { return rangeHigh_; }
    float MissingValueRangeMin() const override { return rangeLow_; }
    bool GetDataMapped(int32_t ActiveDataKeyCount, KeyMap& DataKeysPtr, SingleArray& Data) override;
    bool GetData(SingleArray& Data) override;
    bool GetDataSeriesMappedByFunction(int32_t iSeries1, int32_t iSeries2, int32_t ActiveDataKeyCount,
                                       KeyMap& DataKeysPtr, SingleArray& LocationData,
                                       int32_t ApplyFunction) override;
    bool GetDataSeriesMapped(int32_t iSeries, int32_t ActiveDataKeyCount, KeyMap& DataKeysPtr,
                             SingleArray& LocationData) override;
    bool GetDataSeries(int32_t iSeries, SingleArray& LocationData) override;
    bool GetDataHistory(int32_t iSeries, int32_t iLocation, SingleArray& HistoryData) override;
    void setTitle(int32_t Index, const QString& value) override;
    QString Title(int32_t Index) const override;
    QString LocationID(int32_t Index) const override;
    QString LocationName(int32_t Index) const override;
    void setTitleCount(int32_t value) override; // 383
    int32_t TitleCount() const override { return 3; }
    int32_t LocationCount() const override { return nL_; }
    int32_t TimeStepCount() const override { return nT_; }
    double TimeStep(int32_t Index) const override;
    QString TimeStepLabel(int32_t Index) const override;
    int32_t SeriesCount() const override { return nP_; }
    QString SeriesName(int32_t Index) const override;
    bool Valid() const override { return valid_; }
    int32_t DataType() const override;
    QString FileName() const override { return fileName_; }
    bool FileOpen(const QString& FileName) override;

    // ---- the reader's own members --------------------------------------------
    float MinimumValue() const { return min_; }
    float MaximumValue() const { return max_; }
    bool UseMissingValueRange() const { return useRange_; }
    void setUseMissingValueRange(bool v) { useRange_ = v; }
    float MissingValue() const { return missing_; }
    void setMissingValue(float v) { missing_ = v; }
    std::shared_ptr<CTime> StartTime() const { return start_; }
    void setStartTime(std::shared_ptr<CTime> t) { start_ = std::move(t); }
    int32_t NrOfTitles() const { return 3; }
    void setTimeStep(int32_t Index, double value);
    int32_t NrOfParameters() const { return nP_; }
    QString Parameter(int32_t Index) const;
    void setParameter(int32_t Index, const QString& value);
    QString Location(int32_t Index) const { return LocationID(Index); }
    void setLocation(int32_t Index, const QString& value);
    int32_t NrOfTimeSteps() const { return nT_; }
    int32_t NrOfLocations() const { return nL_; }
    // "HIS" or "MAP", the extension of the opened file.
    QString DataTypeText() const { return dataTypeText_; }
    // Writing is not offered: 0x80040000 "Not implemented yet".
    [[noreturn]] void SetData(const SingleArray& Data);
    [[noreturn]] void FileSave();
    [[noreturn]] void FileSaveAs(const QString& FileName);
    [[noreturn]] void FileCreate(const QString& FileName, int32_t NrLocations, int32_t NrParameters,
                                 int32_t NrTimeSteps);

    // Raised by every data read: the byte position reached and the length.
    vb::Event<int32_t, int32_t> LoadingProgress;

private:
    struct Header;
    Header readHeader(const QString& path) const;
    bool readData(int32_t iParameter, int32_t iLocation, SingleArray& out);
    bool mappedRead(int32_t iParameter, int32_t K, const KeyMap& keys, SingleArray& out);
    bool isMissing(float v) const;
    void progress(int64_t position, int64_t length);

    bool valid_ = false;
    bool useRange_ = false;
    QString dataTypeText_;
    QString fileName_;
    int64_t firstRecord_ = 0;
    int64_t recordLength_ = 0;
    int32_t nL_ = 0;
    int32_t nT_ = 0;
    int32_t nP_ = 0;
    bool mapFile_ = false;
    float missing_ = -999.999f;
    float min_ = 0;
    float max_ = 0;
    float rangeLow_ = -999.999f;
    float rangeHigh_ = -999.0f;
    vb::Array<double> stepDates_;
    vb::Array<QString> locationIds_;   // history files only; a map file's are 1..L
    vb::Array<QString> locationNames_; // history files only
    vb::Array<QString> titles_{1, 3};
    vb::Array<QString> parameters_;
    std::shared_ptr<CTime> start_;
    // While a mapped read runs: the rows (K) and the key map.
    int32_t activeKeys_ = 0;
    KeyMap keyMap_;
};

} // namespace ovndata
