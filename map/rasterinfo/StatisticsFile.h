#pragma once
// The statistics file (.stx) beside a band-interleaved grid: per band a line
// with the band number, minimum, maximum and optionally mean, standard
// deviation and the limits of a linear colour stretch.
#include "com/Object.h"
#include "map/contracts/Records.h"

#include <QString>

namespace ovninfo {

class CStatisticsFile : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{B869695E-0D85-4392-B6AD-B892EE7426BB}");
    static constexpr com::Guid IID = com::guid("{9BD3A757-6082-4313-9A37-3B308D6684AA}");
    // The earlier identifier of the same interface.
    static constexpr com::Guid IID_v1 = com::guid("{8FD158F8-45FC-419A-9036-AF813EEA9654}");
    std::vector<com::Guid> interfaceIds() const override { return {IID, IID_v1}; }

    // Marks of a field that was not read.
    static constexpr double kNotRead = -9999;
    static constexpr double kNotReadExt = -999999;

    // Band 1: band, minimum, maximum (required), mean and standard deviation.
    bool GetStatisticsFile(const QString& sFile, TTopoStatistics& sInfo) const;
    // One line "band minimum maximum" (compact number text, CR LF).
    bool WriteStatisticsFile(const QString& sFile, const TTopoStatistics& sInfo) const;
    // The line of one band (a negative band is band 1), with the stretch
    // limits completed from the mean and standard deviation or the range.
    bool GetBandStatistics(const QString& sFile, TTopoStatisticsExt& sInfo, int32_t Band = 1) const;
};

} // namespace ovninfo
