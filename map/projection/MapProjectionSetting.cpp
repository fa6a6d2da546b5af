/*
 * Describes one coordinate system by its type, unit, spheroid and projection. The setters that
 * take a method or spheroid number also refill the held object with the defaults for that number,
 * while setProjection and setSpheroid exchange the object and leave the number alone. Whoever
 * needs both a number and edited values must therefore set the number first.
 */
#include "map/projection/MapProjectionSetting.h"

#include "map/projection/Defaults.h"

namespace ovnproj {

QString unitText(int32_t unitType)
{
    static const char* const texts[] = {"Meter", "Kilometer", "Mile", "Inch", "Feet", "Yard", "Nautical Mile",
                                        "Degree (dd.mmss)", "Digital Degree (dd.d)", "Radian"};
    if (unitType < 0 || unitType > 9) return {};
    return QString::fromLatin1(texts[unitType]);
}

CMapProjectionSetting::CMapProjectionSetting()
    : projection_(std::make_shared<CProjection>())
    , spheroid_(std::make_shared<CSpheroid>())
{
    // The setters below write into the projection and spheroid, so both objects are created in the
    // initializer list.
    setProjectionType(mplGeographicCoord);
    setUnitType(mplDigitalDegree);
    setReferenceSpheroid(mplWGS84);
    setProjectionMethod(mplTransverseMercator);
}

std::shared_ptr<CMapProjectionSetting> CMapProjectionSetting::Clone() const
{
    auto c = std::make_shared<CMapProjectionSetting>();
    // The method is recorded first and the projection copied afterwards, so
    // the copy keeps this setting's edited parameter values.
    c->setProjectionMethod(projectionMethod_);
    c->setProjection(projection_->Clone());
    c->setProjectionType(projectionType_);
    // As with the method, the number goes first: setting it after the spheroid would overwrite the
    // copied values with defaults.
    c->setReferenceSpheroid(referenceSpheroid_);
    c->setSpheroid(spheroid_->Clone());
    c->setUnitType(unitType_);
    return c;
}

void CMapProjectionSetting::setSpheroid(const CSpheroidPtr& v)
{
    if (!v) vb::raise(vb::err::ObjectVariableNotSet);
    spheroid_ = v;
}

void CMapProjectionSetting::setProjection(const CProjectionPtr& v)
{
    if (!v) vb::raise(vb::err::ObjectVariableNotSet);
    projection_ = v;
}

// A number outside 0 to 9 is stored, but the text stays: 12 after 0 still reads "Meter".
// SettingsEqual compares that text, not the number.
void CMapProjectionSetting::setUnitType(int32_t v)
{
    unitType_ = v;
    if (v >= 0 && v <= 9) unit_ = unitText(v);
}

void CMapProjectionSetting::setUnit(const QString&)
{
    vb::raise(vb::err::PropertyReadOnly);
}

// An unknown number is recorded while the parameters keep their values, because DefaultProjection
// then does nothing. A known one discards edited values, even when it is the current method.
void CMapProjectionSetting::setProjectionMethod(int32_t v)
{
    projectionMethod_ = v;
    DefaultProjection(*projection_, v);
}

void CMapProjectionSetting::setReferenceSpheroid(int32_t v)
{
    referenceSpheroid_ = v;
    DefaultSpheroid(*spheroid_, v);
}

namespace {
template <class C, class I>
std::shared_ptr<C> ownClass(const std::shared_ptr<I>& v)
{
    auto own = std::dynamic_pointer_cast<C>(v);
    if (!own) vb::raise(v ? vb::err::TypeMismatch : vb::err::ObjectVariableNotSet);
    return own;
}
} // namespace

void CMapProjectionSetting::IMapProjectionSetting_setSpheroid(const std::shared_ptr<ISpheroid>& v)
{
    setSpheroid(ownClass<CSpheroid>(v));
}

void CMapProjectionSetting::IMapProjectionSetting_setProjection(const std::shared_ptr<IProjection>& v)
{
    setProjection(ownClass<CProjection>(v));
}

std::vector<com::Guid> CMapProjectionSetting::interfaceIds() const
{
    return {IID, IMapProjectionSetting::IID};
}

} // namespace ovnproj
