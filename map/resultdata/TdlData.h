#pragma once
// CTDLData: the reader of TDL result files (extension tdl) with their
// companions: a time-step file (.tst) naming and labelling the steps, and
// calibration data (.cal as text, else .tdk binary) that appear as series 0.
#include "map/resultdata/GenericData.h"

#include <QString>
#include <vector>

namespace ovndata {

class CTDLData : public IGenericData {
public:
    static constexpr com::Guid CLSID = com::guid("{F02A80F3-C5D6-487D-AD07-50D61A97CFE7}");
    static constexpr com::Guid IID = com::guid("{563EBBE8-D0AB-449A-8362-50589BB21AC1}");
    std::vector<com::Guid> interfaceIds() const override { return com::joinIds({{IID}, IGenericData::ids()}); }

    // Error number of a file that is not a TDL result file (0x80040202).
    static constexpr int32_t kInvalidFile = vb::vbObjectError + 0x202;

    // ---- the contract ------------------------------------------------------
    QString Description() const override { return s_.description; }
    float MaxValue() const override { return max_; }
    float MinValue() const override { return min_; }
    float MissingValueRangeMax() const override { return s_.missing; }
    float MissingValueRangeMin() const override { return s_.missing; }
    bool GetDataMapped(int32_t ActiveDataKeyCount, KeyMap& DataKeysPtr, SingleArray& Data) override;
    bool GetData(SingleArray& Data) override;
    bool GetDataSeriesMappedByFunction(int32_t iSeries1, int32_t iSeries2, int32_t ActiveDataKeyCount,
                                       KeyMap& DataKeysPtr, SingleArray& LocationData,
                                       int32_t ApplyFunction) override;
    bool GetDataSeriesMapped(int32_t iSeries, int32_t ActiveDataKeyCount, KeyMap& DataKeysPtr,
                             SingleArray& LocationData) override;
    bool GetDataSeries(int32_t iSeries, SingleArray& LocationData) override;
    bool GetDataHistory(int32_t iSeries, int32_t iLocation, SingleArray& HistoryData) override;
    void setTitle(int32_t Index, const QString& value) override;  // 383
    QString Title(int32_t Index) const override { return Index == 1 ? s_.description : QString(); }
    QString LocationID(int32_t Index) const override { return s_.locationNumbers[Index]; }
    QString LocationName(int32_t Index) const override { return s_.locationNumbers[Index]; }
    void setTitleCount(int32_t value) override;                   // 383
    int32_t TitleCount() const override { return 1; }
    int32_t LocationCount() const override { return s_.nl; }
    int32_t TimeStepCount() const override { return s_.nt; }
    double TimeStep(int32_t) const override { return 0; }
    QString TimeStepLabel(int32_t Index) const override;
    int32_t SeriesCount() const override { return s_.ns; }
    // Index below 1: the calibration description.
    QString SeriesName(int32_t Index) const override;
    bool Valid() const override { return valid_; }
    int32_t DataType() const override { return ddTdlData; }
    QString FileName() const override { return fileName_; }
    // False when the file does not exist; raises kInvalidFile for a file
    // that is not of the REAL type or holds no data, and the platform's
    // errors of a damaged time-step file.
    bool FileOpen(const QString& FileName) override;

    // ---- the reader's own members ------------------------------------------
    // The step's name; empty when there are fewer than two steps.
    QString TimeStepName(int32_t Index) const;
    float MissingValue() const { return s_.missing; }
    QString ModelName() const { return s_.modelName; }
    QString CalibrateDescription() const { return s_.calDescription; }
    bool Calibrate() const { return s_.calibrate; }

private:
    struct State {
        QString description;
        QString modelName;
        int32_t nl = 0;
        int32_t nt = 0;
        int32_t ns = 0;
        int64_t R = 0;
        int64_t F = 0;
        vb::Array<QString> seriesNames;
        vb::Array<QString> stepNames;
        vb::Array<QString> stepLabels{0, 0};
        vb::Array<QString> locationNumbers;
        float missing = -999.999f;
        // Calibration data.
        QString calFile;
        QString calDescription;
        bool calibrate = false;
        int32_t nc = 0;
        int32_t nr = 0;
        std::vector<int32_t> calLocations; // nc
        std::vector<int32_t> calSteps;     // nr
        std::vector<float> calValues;      // row r, location c at r * nc + c (0-based)
    };
    State DoOpenDataTdl(const QString& path) const;
    void readTimeSteps(const QString& path, State& s) const;
    void readCalibrationText(const QString& path, State& s) const;
    void readCalibrationBinary(const QString& path, State& s) const;
    int64_t recordOffset(int32_t series, int32_t step) const;
    void checkRecords(int64_t lastRecordStart) const;
    bool readSeries(int32_t iSeries, SingleArray& out);
    bool mapped(int32_t K, const KeyMap& keys, const SingleArray& full, SingleArray& out, bool threeD);
    void track(float v);

    State s_;
    QString fileName_;
    bool valid_ = false;
    float min_ = 0;
    float max_ = 0;
};

} // namespace ovndata
