#pragma once
// One side of a coordinate conversion: coordinate kind, projection method
// with its parameters, spheroid with its datum shift, and unit.
#include "map/projection/ProjEnums.h"
#include "map/projection/Projection.h"
#include "map/projection/Spheroid.h"

#include "map/contracts/Contracts.h"

#include <QString>
#include <memory>

namespace ovnproj {

class CMapProjectionSetting : public IMapProjectionSetting {
public:
    static constexpr com::Guid IID = com::guid("{5B0E6C21-3F1A-4D7E-9A51-2C64B8E0A107}");
    static constexpr com::Guid CLSID = com::guid("{5B0E6C21-3F1A-4D7E-9A51-2C64B8E0A108}");

    // Geographic, decimal degrees, WGS84, Transverse Mercator.
    CMapProjectionSetting();

    // A new setting sharing no object with this one; edited parameter
    // values are kept.
    std::shared_ptr<CMapProjectionSetting> Clone() const;

    // The stored objects themselves. A null object is refused (error 91).
    void setSpheroid(const CSpheroidPtr& v);
    const CSpheroidPtr& Spheroid() const { return spheroid_; }
    void setProjection(const CProjectionPtr& v);
    const CProjectionPtr& Projection() const { return projection_; }

    // 0 to 9 also set the unit text; other values keep it.
    void setUnitType(int32_t v);
    int32_t UnitType() const { return unitType_; }
    // Read-only: the let raises 383.
    void setUnit(const QString& v);
    const QString& Unit() const { return unit_; }
    void setProjectionType(int32_t v) { projectionType_ = v; }
    int32_t ProjectionType() const { return projectionType_; }
    // 0 to 5 refill the projection object with the predefined method.
    int32_t ProjectionMethod() const { return projectionMethod_; }
    void setProjectionMethod(int32_t v);
    // 0 to 27 and 999 refill the spheroid object with the predefined values.
    int32_t ReferenceSpheroid() const { return referenceSpheroid_; }
    void setReferenceSpheroid(int32_t v);

    std::vector<com::Guid> interfaceIds() const override;

protected:
    std::shared_ptr<IMapProjectionSetting> IMapProjectionSetting_Clone() override { return Clone(); }
    void IMapProjectionSetting_setClone(const std::shared_ptr<IMapProjectionSetting>&) override {}
    // Only a spheroid or projection of this library (else 13).
    void IMapProjectionSetting_setSpheroid(const std::shared_ptr<ISpheroid>& v) override;
    std::shared_ptr<ISpheroid> IMapProjectionSetting_Spheroid() override { return spheroid_; }
    void IMapProjectionSetting_setProjection(const std::shared_ptr<IProjection>& v) override;
    std::shared_ptr<IProjection> IMapProjectionSetting_Projection() override { return projection_; }
    void IMapProjectionSetting_setUnitType(int32_t v) override { setUnitType(v); }
    int32_t IMapProjectionSetting_UnitType() override { return unitType_; }
    void IMapProjectionSetting_setUnit(const QString& v) override { setUnit(v); }
    QString IMapProjectionSetting_Unit() override { return unit_; }
    void IMapProjectionSetting_setProjectionType(int32_t v) override { setProjectionType(v); }
    int32_t IMapProjectionSetting_ProjectionType() override { return projectionType_; }
    int32_t IMapProjectionSetting_ProjectionMethod() override { return projectionMethod_; }
    void IMapProjectionSetting_setProjectionMethod(int32_t v) override { setProjectionMethod(v); }
    int32_t IMapProjectionSetting_ReferenceSpheroid() override { return referenceSpheroid_; }
    void IMapProjectionSetting_setReferenceSpheroid(int32_t v) override { setReferenceSpheroid(v); }

private:
    int32_t projectionType_ = mplGeographicCoord;
    int32_t projectionMethod_ = mplTransverseMercator;
    int32_t referenceSpheroid_ = mplWGS84;
    int32_t unitType_ = mplDigitalDegree;
    QString unit_;
    CProjectionPtr projection_;
    CSpheroidPtr spheroid_;
};

using CMapProjectionSettingPtr = std::shared_ptr<CMapProjectionSetting>;

// The unit text of an mplUnit value ("Meter" ... "Radian"); empty outside 0 to 9.
QString unitText(int32_t unitType);

} // namespace ovnproj
