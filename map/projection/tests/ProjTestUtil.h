/*
 * Builds projection settings from plain numbers and turns raised errors into values a test can
 * compare. The geographic and projected builders both end in the general one, so each call gives a
 * fresh settings object with its own state.
 */
#pragma once
// Small builders shared by the projection tests.
#include "map/projection/MapProjectionSetting.h"
#include "map/projection/ProjConstants.h"

#include "vb/Error.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace projtest {

using namespace ovnproj;

inline std::shared_ptr<CMapProjectionSetting> setting(int32_t type, int32_t method, int32_t spheroid, int32_t unit)
{
    auto s = std::make_shared<CMapProjectionSetting>();
    s->setProjectionType(type);
    s->setProjectionMethod(method);
    s->setReferenceSpheroid(spheroid);
    s->setUnitType(unit);
    return s;
}

inline std::shared_ptr<CMapProjectionSetting> geographic(int32_t spheroid = mplWGS84, int32_t unit = mplDigitalDegree)
{
    return setting(mplGeographicCoord, mplTransverseMercator, spheroid, unit);
}

inline std::shared_ptr<CMapProjectionSetting> projected(int32_t method, int32_t spheroid, int32_t unit = mplMeter)
{
    return setting(mplProjectedCoord, method, spheroid, unit);
}

inline void setParams(CMapProjectionSetting& s, std::initializer_list<double> values)
{
    int32_t pos = 1;
    // Positions start at 1 and follow the list order, so {5, 52} sets the first two parameters and
    // leaves later ones at their current values. Set the method first, since choosing it refills
    // the parameters.
    for (double v : values) s.Projection()->Parameters()->Item(pos++)->setValue(v);
}

// The error number a call raises, or 0.
inline int32_t errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

inline TPointDouble deg(double lonDeg, double latDeg)
{
    return {lonDeg * DegToRad, latDeg * DegToRad};
}

} // namespace projtest
