#pragma once
// What the HIS and MAP result files share apart from their values: the start
// record CTime with the start date-time and the clock unit read from the
// fourth title, the date-time of each record, step labels, and the long-name
// file (.hia beside a history file, .maa beside a map file).
#include "com/Object.h"
#include "vb/Array.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace ovndata {

// The start-time record: values only, stored and returned as given. Clients
// cannot create it; the reader does.
class CTime : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{7354AAA6-D64B-4F6F-8FC7-5DDC44CD800A}");
    static constexpr com::Guid IID = com::guid("{4BC9198A-B253-41D9-A440-9C1F9EEDC8C3}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    QString TimeString() const { return timeString_; }
    void setTimeString(const QString& v) { timeString_ = v; }
    int16_t SCUType() const { return scuType_; }
    void setSCUType(int16_t v) { scuType_ = v; }
    int32_t SCU() const { return scu_; }
    void setSCU(int32_t v) { scu_ = v; }
    double Second() const { return second_; }
    void setSecond(double v) { second_ = v; }
    int16_t Minute() const { return minute_; }
    void setMinute(int16_t v) { minute_ = v; }
    int16_t Hour() const { return hour_; }
    void setHour(int16_t v) { hour_ = v; }
    int16_t Day() const { return day_; }
    void setDay(int16_t v) { day_ = v; }
    int16_t Month() const { return month_; }
    void setMonth(int16_t v) { month_ = v; }
    int16_t Year() const { return year_; }
    void setYear(int16_t v) { year_ = v; }

private:
    QString timeString_;
    int16_t scuType_ = 0;
    int32_t scu_ = 0;
    double second_ = 0;
    int16_t minute_ = 0;
    int16_t hour_ = 0;
    int16_t day_ = 0;
    int16_t month_ = 0;
    int16_t year_ = 0;
};

namespace hismap {

// Sets the record to 1 January 1900 00:00:00 with one second per clock unit.
void resetStart(CTime& start);

// Applies the fourth title (the untrimmed 40-character field) to the start
// record: "T0: 1996.01.01 00:00:00  (scu=       1s)". Never fails: a title
// without the T0 marker, or items that do not read, keep what they held.
void applyTitle4(const QString& title4, CTime& start);

// Advances the working record by the given seconds and returns the new
// date serial; the record's date and time parts become those of the result
// (whole seconds).
double AddSeconds(CTime& work, double seconds);

// The date serial of the record itself (AddSeconds by 0 on a copy).
double serialOf(const CTime& start);

// "dd-mm-yyyy hh:mm:ss" with the system's time separator.
QString stepLabel(double serial);

// Byte layout.
inline constexpr int64_t kFixedHeader = 168;
int64_t headerLength(int64_t parameters, int64_t locations, bool mapFile);
// Record count for a file length: (length - H) / R rounded half to even.
int64_t recordCount(int64_t fileLength, int64_t headerLength, int64_t recordLength);

// The long-name file of a result file: its folder and the name without the
// last extension, then ".hia" (his) or ".maa" (map); when that is missing,
// the name up to its first dot with the same extension. Empty for another
// extension.
QString longNameFile(const QString& resultFile);

// Reads the long-name file into the parameter names (1 To P) and, for a
// history file, the location names (1 To L). An extension other than his
// or map shows "Unexpected file format."; an error while reading shows the
// error and keeps what was applied before it.
void ReadLongNames(const QString& resultFile, vb::Array<QString>& parameters, vb::Array<QString>& locations);

} // namespace hismap
} // namespace ovndata
