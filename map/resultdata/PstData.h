#pragma once
// CPstData: the reader of PST result files: a binary data file with a text
// description file of the same name and the extension stu. The facade does
// not offer it (it does not implement IGenericData); DataType 4 names it.
#include "map/resultdata/SingleArray.h"
#include "vb/Array.h"

#include <QString>
#include <cstdint>

namespace ovndata {

class CPstData {
public:
    // True when the data file exists; raises 53 when its description file is
    // missing and 62 when that is shorter than its counts say.
    bool FileOpen(const QString& FileName);
    QString FileName() const { return fileName_; }
    QString Description() const { return description_; }
    // Name of the series last read by GetDataSeries.
    QString Parameter() const { return parameter_; }
    int16_t LocationCount() const { return nl_; }
    int16_t SeriesCount() const { return ns_; }
    int16_t TimeStepCount() const { return nt_; }
    QString SeriesName(int32_t Index) const { return seriesNames_[Index]; }
    // The name from the description file, or the location's number when it
    // has none.
    QString LocationName(int32_t Index) const;
    QString TimeStepLabel(int32_t Index) const;
    float MissingValue() const { return -999.999f; }
    bool Valid() const { return valid_; }
    bool GetDataSeries(int32_t iSeries, SingleArray& LocationData);
    bool GetDataHistory(int32_t iSeries, int32_t iLocation, SingleArray& HistoryData);
    // Not offered: false, Data unchanged.
    bool GetData(SingleArray&) { return false; }

private:
    QString fileName_;
    bool valid_ = false;
    QString description_;
    QString parameter_;
    int16_t nl_ = 0;
    int16_t ns_ = 0;
    int16_t nt_ = 0;
    int64_t R_ = 0;
    vb::Array<QString> seriesNames_;
    vb::Array<QString> stepLabels_{0, 0};
    vb::Array<QString> locationNames_{0, 0};
};

} // namespace ovndata
