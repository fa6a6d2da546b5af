#pragma once
// The pair of settings between which a map converts coordinates: Original
// (the coordinates the data are stored in) and Display (the coordinates the
// map is shown in).
#include "map/projection/AuxCalcs.h"
#include "map/projection/MapProjectionSetting.h"

#include "map/contracts/Contracts.h"

#include <memory>
#include <vector>

namespace ovnproj {

class CMapProjection : public IMapProjection {
public:
    static constexpr com::Guid IID = com::guid("{5B0E6C21-3F1A-4D7E-9A51-2C64B8E0A109}");
    static constexpr com::Guid CLSID = com::guid("{5B0E6C21-3F1A-4D7E-9A51-2C64B8E0A10A}");
    // Source of every error a conversion raises.
    static inline const QString ConvertSource = QStringLiteral("CMapProjection::ConverPoints");

    // Two new, distinct settings with their defaults.
    CMapProjection();

    // A new map projection with clones of both settings.
    std::shared_ptr<CMapProjection> Clone() const;

    // ConvertPointsExt with vector type 0, a zero extent and flag 0.
    int32_t ConvertPoints(const std::vector<int32_t>& SectionsOriginal, std::vector<int32_t>& SectionsDisplay,
                          const PointArray& PntsOriginal, PointArray& PntsDisplay);
    // Dimensions the display arrays like the original ones (all zeros), then
    // converts when the two settings differ: -1 when converted, 0 when the
    // settings are equal. Empty original arrays raise 9. Every error is
    // raised again with its number and description and the source
    // ConvertSource. VectorType, Extent and Flag are neither read nor changed.
    int32_t ConvertPointsExt(int32_t& VectorType, TRectDouble& Extent, const std::vector<int32_t>& SectionsOriginal,
                             std::vector<int32_t>& SectionsDisplay, const PointArray& PntsOriginal,
                             PointArray& PntsDisplay, int32_t& Flag);

    void setDisplay(const CMapProjectionSettingPtr& v);
    const CMapProjectionSettingPtr& Display() const { return display_; }
    void setOriginal(const CMapProjectionSettingPtr& v);
    const CMapProjectionSettingPtr& Original() const { return original_; }

    std::vector<com::Guid> interfaceIds() const override;

protected:
    // Only a setting of this library (else 13).
    void IMapProjection_setDisplay(const std::shared_ptr<IMapProjectionSetting>& v) override;
    std::shared_ptr<IMapProjectionSetting> IMapProjection_Display() override { return display_; }
    void IMapProjection_setOriginal(const std::shared_ptr<IMapProjectionSetting>& v) override;
    std::shared_ptr<IMapProjectionSetting> IMapProjection_Original() override { return original_; }
    std::shared_ptr<IMapProjection> IMapProjection_Clone() override { return Clone(); }
    void IMapProjection_setClone(const std::shared_ptr<IMapProjection>&) override {}

public:
    static bool SettingsEqual(const CMapProjectionSetting& A, const CMapProjectionSetting& B);
    static bool ProjectionsEqual(const CProjection& P, const CProjection& Q);
    static bool SpheroidsEqual(const CSpheroid& S, const CSpheroid& T);

private:
    CMapProjectionSettingPtr original_;
    CMapProjectionSettingPtr display_;
};

using CMapProjectionPtr = std::shared_ptr<CMapProjection>;

} // namespace ovnproj
