#pragma once
// CShade: the hill-shade settings of one value grid: the sun position, the
// vertical scale of the terrain, the number and range of shade classes, three
// light intensities, how shading combines with the class colours, and a
// version. The value grid creates one and forwards its shade contracts
// (IDataShade, IDataShade2) to it member by member, so dialogs, the map
// document file and the drawing all see one set of values.
//
// Setters of ranged values drop a value outside the range silently (the old
// value stays); nothing here raises. MidShadeIndex shares its storage with
// AltitudeDefault (see there).
//
// Parent is the value grid the settings ask for the automatic scale factor:
// an observer pointer, cleared by that value grid when it ends, so a client
// that keeps the settings longer gets False from GetScaleFactor.
#include "com/Object.h"
#include "map/contracts/Enums.h"

#include <cstdint>
#include <vector>

class IDataShade;

namespace ovngrid {

class CShade : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{B28E6F83-CC32-11D4-938D-00600895A623}");
    static constexpr com::Guid IID = com::guid("{710F4B6D-82C7-453B-8014-80B03247CF0E}");
    // Earlier identifiers of the same interface.
    static constexpr com::Guid IID_v1 = com::guid("{B28E6F82-CC32-11D4-938D-00600895A623}");
    static constexpr com::Guid IID_v2 = com::guid("{EE2DE39E-BCE0-44EE-BC7D-176E3AC55B30}");
    std::vector<com::Guid> interfaceIds() const override { return {IID, IID_v1, IID_v2}; }

    // The version of this settings model.
    static constexpr int32_t kVersion = 20;

    int32_t FirstShadeIndex() const { return FirstShadeIndex_; }
    void setFirstShadeIndex(int32_t v) { FirstShadeIndex_ = v; }
    int32_t LastShadeIndex() const { return LastShadeIndex_; }
    void setLastShadeIndex(int32_t v) { LastShadeIndex_ = v; }
    // Shading is drawn while Enabled and InUse are both set.
    bool Enabled() const { return Enabled_; }
    void setEnabled(bool v) { Enabled_ = v; }
    bool InUse() const { return InUse_; }
    void setInUse(bool v) { InUse_ = v; }
    // The vertical scale is derived from the data instead of ScaleFactor.
    bool ScaleAutomatic() const { return ScaleAutomatic_; }
    void setScaleAutomatic(bool v) { ScaleAutomatic_ = v; }
    shCombine CombineOption() const { return CombineOption_; }
    void setCombineOption(shCombine v) { CombineOption_ = v; }
    // Sun altitude in degrees above the horizon, 0 to 90.
    int32_t Altitude() const { return Altitude_; }
    void setAltitude(int32_t v);
    // Sun azimuth in degrees, 0 to 360.
    int32_t Azimuth() const { return Azimuth_; }
    void setAzimuth(int32_t v);
    // Shade classes when the combine option is not shColorsOnly, 1 to 255.
    int32_t NrOfClasses() const { return NrOfClasses_; }
    void setNrOfClasses(int32_t v);
    // Lowest light intensity, 0 to 1.
    double MinIntensity() const { return MinIntensity_; }
    void setMinIntensity(double v);
    // Vertical scale factor and its multiplier, 0 or more.
    double ScaleFactor() const { return ScaleFactor_; }
    void setScaleFactor(double v);
    double ScaleMultiplier() const { return ScaleMultiplier_; }
    void setScaleMultiplier(double v);

    // The automatic scale factor as the parent value grid computes it
    // (IDataShade.GetScaleFactor); ScaleFactor is passed through and written
    // only on success. False without a parent. The property ScaleFactor is
    // not changed.
    bool GetScaleFactor(double& ScaleFactor);

    // The stored middle shade index while one is stored (not negative),
    // otherwise AltitudeDefault. Setting a negative value sets
    // AltitudeDefault to its absolute value, 0 sets AltitudeDefault to 0,
    // and a positive value becomes the stored index.
    int32_t MidShadeIndex() const { return MidShadeIndex_ < 0 ? AltitudeDefault_ : MidShadeIndex_; }
    void setMidShadeIndex(int32_t v);
    bool MidShadeIndexAutomatic() const { return MidShadeIndexAutomatic_; }
    void setMidShadeIndexAutomatic(bool v) { MidShadeIndexAutomatic_ = v; }
    double MaxIntensity() const { return MaxIntensity_; }
    void setMaxIntensity(double v) { MaxIntensity_ = v; }
    double MidIntensity() const { return MidIntensity_; }
    void setMidIntensity(double v) { MidIntensity_ = v; }
    int32_t OptionColorDarkening() const { return OptionColorDarkening_; }
    void setOptionColorDarkening(int32_t v) { OptionColorDarkening_ = v; }
    int32_t OptionColorLightening() const { return OptionColorLightening_; }
    void setOptionColorLightening(int32_t v) { OptionColorLightening_ = v; }
    int32_t OptionShading() const { return OptionShading_; }
    void setOptionShading(int32_t v) { OptionShading_ = v; }
    int32_t Version() const { return kVersion; }
    // The version of the settings last read from a map document.
    int32_t VersionLoaded() const { return VersionLoaded_; }
    void setVersionLoaded(int32_t v) { VersionLoaded_ = v; }
    // The reference altitude of the flat-surface shade index.
    int32_t AltitudeDefault() const { return AltitudeDefault_; }
    void setAltitudeDefault(int32_t v) { AltitudeDefault_ = v; }
    int32_t AzimuthDefault() const { return AzimuthDefault_; }
    void setAzimuthDefault(int32_t v) { AzimuthDefault_ = v; }

    // ---- library-internal ------------------------------------------------------
    IDataShade* Parent() const { return Parent_; }
    void setParent(IDataShade* v) { Parent_ = v; }

private:
    int32_t FirstShadeIndex_ = 1;
    int32_t LastShadeIndex_ = 128;
    bool Enabled_ = false;
    bool InUse_ = true;
    bool ScaleAutomatic_ = false;
    shCombine CombineOption_ = shColorsOnly;
    int32_t Altitude_ = 30;
    int32_t Azimuth_ = 315;
    int32_t NrOfClasses_ = 128;
    double MinIntensity_ = 0.5;
    double ScaleFactor_ = 0.001;
    double ScaleMultiplier_ = 1.0;
    int32_t MidShadeIndex_ = -1;
    bool MidShadeIndexAutomatic_ = false;
    double MaxIntensity_ = 1.5;
    double MidIntensity_ = 1.0;
    int32_t OptionColorDarkening_ = 0;
    int32_t OptionColorLightening_ = 0;
    int32_t OptionShading_ = 0;
    int32_t VersionLoaded_ = kVersion;
    int32_t AltitudeDefault_ = 30;
    int32_t AzimuthDefault_ = 0;
    IDataShade* Parent_ = nullptr;
};

} // namespace ovngrid
