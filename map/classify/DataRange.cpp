/*
 * Turns a value range and a class count into limits and label texts, handed back through the
 * reference arguments. DataClassifyExt works out the two fixed methods itself and passes the
 * automatic one on to DataAutoClassifyExt, which may change the ends and the count as well.
 * DataAutoClassify wraps that same routine for single-precision ends. No state is kept between
 * calls.
 */
#include "map/classify/DataRange.h"

#include "com/ClassRegistry.h"
#include "map/contracts/Enums.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"
#include "vb/Variant.h"

#include <cmath>

namespace ovnclsfy {

namespace {
const com::Registrar dataRangeRegistrar(com::classEntry<CDataRange>(CDataRange::CLSID, QStringLiteral("ovnClsfy.CDataRange")));

// Grows an array (keeping its contents and lower bound) so index upper exists.
template <class T>
void ensureUpper(vb::Array<T>& a, int lower, int upper)
{
    if (!a.isDimensioned()) a.ReDim(lower, upper);
    else if (a.UBound() < upper) a.ReDimPreserve(upper);
}
} // namespace

QString formatLabelValue(double value, const QString& format)
{
    const QString f = vb::UCase(format) == QStringLiteral("GENERAL") ? QString() : format;
    return vb::Format(vb::Variant(value), f);
}

bool CDataRange::DataClassifyExt(int32_t& n, double& dMin, double& dMax, double& dStep, vb::Array<double>& limits,
                                 vb::Array<QString>& labels, int32_t type, bool intRange, const QString& sFormat) const
{
    QString fmt = vb::UCase(sFormat) == QStringLiteral("GENERAL") ? QString() : sFormat;
    // Overrides the caller's format. Only the label text is affected; the limits keep their
    // fractions.
    if (intRange) fmt = QStringLiteral("0");
    switch (type) {
    case mplCfEqualInterval:
        // 0 to 10 in four classes gives a step of 2.5 and the limits 0, 2.5, 5, 7.5 and 10.
        dStep = n > 0 ? vb::Div(dMax - dMin, double(n)) : dMax - dMin;
        break;
    case mplCfEqualStep:
        dMax = vb::checkFinite(n * dStep + dMin);
        break;
    case mplCfEqualIntervalAutomatic:
        DataAutoClassifyExt(dMin, dMax, n, limits, labels, fmt);
        return false;
    default:
        return false;
    }
    limits(0) = dMin;
    double v = dMin;
    for (int32_t i = 1; i <= n - 1; ++i) {
        v += dStep;
        limits(i) = v;
    }
    // Set from dMax rather than the running sum, so rounding error from the repeated addition does
    // not reach the upper end.
    limits(n) = dMax;
    if (n == 1) {
        labels(1) = formatLabelValue(dMin, fmt) + QStringLiteral(" - ") + formatLabelValue(dMax, fmt);
    } else if (n > 1) {
        labels(1) = QStringLiteral(" <= ") + formatLabelValue(limits(1), fmt);
        for (int32_t i = 2; i <= n; ++i) labels(i) = QStringLiteral(" > ") + formatLabelValue(limits(i - 1), fmt);
    }
    return false;
}

bool CDataRange::DataAutoClassifyExt(double& sMin, double& sMax, int32_t& count, vb::Array<double>& limits,
                                     vb::Array<QString>& labels, const QString& fmt) const
{
    if (count < 2) return false;

    // A range too narrow to split: two classes around the one value.
    if (count * 1E-36 > std::fabs(sMax - sMin)) {
        ensureUpper(limits, 0, 2);
        ensureUpper(labels, 1, 2);
        limits(1) = sMin;
        limits(2) = sMin * 1.001;
        // The factor leaves a value of 0 unchanged, so the second limit then becomes 1 to stay
        // apart from the first.
        if (limits(2) == limits(1)) limits(2) = limits(1) + 1;
        sMax = sMin;
        count = 2;
        labels(1) = QStringLiteral("<= ") + vb::Str(limits(1));
        labels(2) = QStringLiteral(">  ") + vb::Str(limits(1));
        return false;
    }

    // Widen a range that is narrow compared with its values.
    for (int guard = 0; guard < 10000; ++guard) {
        const double step0 = std::fabs(sMax - sMin) / count;
        // Repeats while a step is below 1/100000 of the mean of the ends. The count drops to 3
        // first, then the ends move apart: 1000 and 1000.001 become about 999.95 and 1000.10.
        if (!((sMax + sMin) / 200000 > step0)) break;
        if (count > 3) {
            count = 3;
        } else {
            sMax = (sMax + sMin) * 0.50005;
            sMin = (sMax + sMin) * 0.49995;
        }
    }

    const int32_t wanted = count;
    const double lo = sMin, hi = sMax;
    double step = 0;
    for (int guard = 0; guard < 1000; ++guard) {
        // Each pass rounds the step up to 2, 2.5, 5 or 10 times a power of ten and snaps the ends
        // to multiples of it. For 15 to 111 in 5 classes, 19.2 becomes 20, but 0 to 120 then needs
        // 6 classes, so a second pass takes 24 up to 25 and ends with 0 to 125 in 5.
        step = (sMax - sMin) / wanted;
        double e = std::floor(vb::Log(std::fabs(step)) / std::log(10.0));
        const double m = std::fabs(step / std::pow(10.0, e));
        double r;
        if (m < 2) r = 2;
        else if (m < 2.5) r = 2.5;
        else if (m < 5) r = 5;
        else {
            r = 1;
            e += 1;
        }
        step = vb::checkFinite(std::pow(10.0, e) * r * (step < 0 ? -1.0 : 1.0));
        sMin = std::floor(lo / step) * step;
        sMax = (hi / step > 0) ? std::ceil(hi / step) * step : std::floor(hi / step) * step;
        count = vb::CLng(vb::roundHalfEven((sMax - sMin) / step));
        if (!((sMax - sMin) / wanted > step && count > wanted)) break;
    }
    if (count < 2) count = 2;

    ensureUpper(limits, 0, count);
    ensureUpper(labels, 1, count);
    double v = sMin;
    for (int32_t i = 1; i <= count - 1; ++i) {
        v += step;
        // Repeated addition can miss zero by a tiny remainder, which would show up in the limit
        // and its label.
        if (std::fabs(v / step) < 0.0001) v = 0;
        limits(i) = v;
    }
    limits(count) = sMax;
    labels(1) = QStringLiteral(" <= ") + formatLabelValue(limits(1), fmt);
    for (int32_t i = 2; i <= count; ++i) labels(i) = QStringLiteral(" > ") + formatLabelValue(limits(i - 1), fmt);
    // Arrays that came in longer are cut here, so their upper bound equals the returned count.
    limits.ReDimPreserve(count);
    labels.ReDimPreserve(count);
    return false;
}

bool CDataRange::DataAutoClassify(float& sMin, float& sMax, int32_t& count, vb::Array<double>& limits,
                                  vb::Array<QString>& labels) const
{
    double mn = sMin, mx = sMax;
    // The ends go through double copies and are narrowed back afterwards, while count is updated
    // directly.
    DataAutoClassifyExt(mn, mx, count, limits, labels, QStringLiteral("0.00"));
    sMin = static_cast<float>(mn);
    sMax = static_cast<float>(mx);
    return false;
}

} // namespace ovnclsfy
