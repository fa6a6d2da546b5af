// CShade: the range checks of the setters and the scale-factor query.
#include "map/gridrender/Shade.h"

#include "map/contracts/Contracts.h"

#include <cstdint>

namespace ovngrid {

void CShade::setAltitude(int32_t v)
{
    if (v >= 0 && v <= 90) Altitude_ = v;
}

void CShade::setAzimuth(int32_t v)
{
    if (v >= 0 && v <= 360) Azimuth_ = v;
}

void CShade::setNrOfClasses(int32_t v)
{
    if (v >= 1 && v <= 255) NrOfClasses_ = v;
}

// The comparisons are written so that a value that is no number fails them.
void CShade::setMinIntensity(double v)
{
    if (v >= 0 && v <= 1) MinIntensity_ = v;
}

void CShade::setScaleFactor(double v)
{
    if (v >= 0) ScaleFactor_ = v;
}

void CShade::setScaleMultiplier(double v)
{
    if (v >= 0) ScaleMultiplier_ = v;
}

void CShade::setMidShadeIndex(int32_t v)
{
    if (v > 0)
        MidShadeIndex_ = v;
    else if (v > INT32_MIN) // the one value whose absolute value a Long cannot hold is dropped
        AltitudeDefault_ = -v;
}

bool CShade::GetScaleFactor(double& ScaleFactor)
{
    // The link is cleared when the value grid ends; without one there is no
    // data to compute from.
    if (!Parent_) return false;
    return Parent_->GetScaleFactor(ScaleFactor);
}

} // namespace ovngrid
