#pragma once
// CDataRange: class limits and labels from a value range and a class count,
// by equal intervals, equal steps, or round automatic limits. Results go back
// through the reference arguments; the Boolean results carry nothing (false).
//
// Limits run 0..n (limit 0 the lower end, limit i the upper end of class i);
// labels 1..n. The equal-interval and equal-step methods write into the
// arrays as given (9 when they are too small); the automatic method sizes
// them.
#include "com/Object.h"
#include "vb/Array.h"

#include <QString>

#include <cstdint>

namespace ovnclsfy {

class CDataRange : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{5CD1D256-A047-11D4-932B-00600895A623}");
    static constexpr com::Guid IID = com::guid("{794FDEB7-5323-4CAF-85A1-D499134A9393}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    bool DataClassifyExt(int32_t& NrOfClasses, double& dMin, double& dMax, double& dStep,
                         vb::Array<double>& ClassLimit, vb::Array<QString>& ClassLabel, int32_t ClassificationType,
                         bool IntRange, const QString& sFormat) const;
    bool DataAutoClassifyExt(double& sMin, double& sMax, int32_t& Count, vb::Array<double>& ClassLimit,
                             vb::Array<QString>& ClassLabel, const QString& sFormat) const;
    bool DataAutoClassify(float& sMin, float& sMax, int32_t& Count, vb::Array<double>& ClassLimit,
                          vb::Array<QString>& ClassLabel) const;
};

// A class-label number: the value formatted with the label format (an empty
// format or "GENERAL" in any case gives the general number text), with the
// user's decimal separator.
QString formatLabelValue(double value, const QString& format);

} // namespace ovnclsfy
