/*
 * Converts point arrays from the original setting to the display setting. ConvertPoints supplies
 * neutral arguments to ConvertPointsExt, which sizes the output, lets SettingsEqual decide whether
 * there is anything to do and hands the points to ConvertPointArray. The settings are held by
 * shared pointer, so a change made to one from outside counts at the next conversion. The
 * interface setters first narrow their argument to this library's own setting class.
 */
#include "map/projection/MapProjection.h"

#include "map/projection/Pipeline.h"

#include "com/ClassRegistry.h"

#include <algorithm>
#include <new>

namespace ovnproj {

// Both settings start with the same defaults, so a new object converts nothing and returns 0 until
// one of them is changed.
CMapProjection::CMapProjection()
    : original_(std::make_shared<CMapProjectionSetting>())
    , display_(std::make_shared<CMapProjectionSetting>())
{
}

// The settings are cloned rather than shared, so a later change of unit or method in the copy does
// not reach this object.
std::shared_ptr<CMapProjection> CMapProjection::Clone() const
{
    auto c = std::make_shared<CMapProjection>();
    c->setDisplay(display_->Clone());
    c->setOriginal(original_->Clone());
    return c;
}

// Keeps the caller's object itself, not a copy. An empty reference is refused before the
// assignment, so the old setting stays and the member can be dereferenced without a test.
void CMapProjection::setDisplay(const CMapProjectionSettingPtr& v)
{
    if (!v) vb::raise(vb::err::ObjectVariableNotSet);
    display_ = v;
}

void CMapProjection::setOriginal(const CMapProjectionSettingPtr& v)
{
    if (!v) vb::raise(vb::err::ObjectVariableNotSet);
    original_ = v;
}

int32_t CMapProjection::ConvertPoints(const std::vector<int32_t>& SectionsOriginal,
                                      std::vector<int32_t>& SectionsDisplay, const PointArray& PntsOriginal,
                                      PointArray& PntsDisplay)
{
    int32_t vectorType = 0, flag = 0;
    TRectDouble extent{0, 0, 0, 0};
    return ConvertPointsExt(vectorType, extent, SectionsOriginal, SectionsDisplay, PntsOriginal, PntsDisplay, flag);
}

int32_t CMapProjection::ConvertPointsExt(int32_t&, TRectDouble& Extent, const std::vector<int32_t>& SectionsOriginal,
                                         std::vector<int32_t>& SectionsDisplay, const PointArray& PntsOriginal,
                                         PointArray& PntsDisplay, int32_t& Flag)
{
    try {
        if (PntsOriginal.empty() || SectionsOriginal.empty()) vb::raise(vb::err::SubscriptOutOfRange);
        // A caller converting in place passes one array twice: it is not
        // cleared first (the conversion writes every point and clears what
        // a failure leaves), so no copy of the points is needed.
        const bool inPlace = &PntsOriginal == &PntsDisplay;
        if (!inPlace) PntsDisplay.assign(PntsOriginal.size(), TPointDouble{});
        SectionsDisplay.assign(SectionsOriginal.size(), 0);
        // With equal settings the display points are zeros, not a copy of the input. A caller must
        // therefore look at the return value first and, on 0, go on with its original points.
        if (SettingsEqual(*original_, *display_)) {
            // Gives the in-place call the same all-zero result as the call with two arrays, where
            // assign has already cleared the output.
            if (inPlace) std::fill(PntsDisplay.begin(), PntsDisplay.end(), TPointDouble{});
            return 0;
        }
        ConvertPointArray(*original_, *display_, Extent, SectionsOriginal, SectionsDisplay, PntsOriginal, PntsDisplay,
                          Flag);
        return -1;
    } catch (const vb::Error& e) {
        // Only the source is replaced, so callers can still tell errors apart by number. Running
        // out of memory is turned into a numbered error as well.
        throw vb::Error(e.number(), ConvertSource, e.description());
    } catch (const std::bad_alloc&) {
        throw vb::Error(vb::err::OutOfMemory, ConvertSource);
    }
}

// Values are compared exactly, without a tolerance, and the name counts too: Hayford 1919 and
// International 1930 have the same figures, yet they are unequal and a conversion between them
// runs.
bool CMapProjection::SpheroidsEqual(const CSpheroid& S, const CSpheroid& T)
{
    return S.InverseFlattening() == T.InverseFlattening() && S.SemiMajorAxis() == T.SemiMajorAxis()
        && S.TranslationX() == T.TranslationX() && S.TranslationY() == T.TranslationY()
        && S.TranslationZ() == T.TranslationZ() && S.SphereName() == T.SphereName();
}

// The counts are compared before the loop, so position i exists in both projections. Limits count
// as well as values: the same value with another Max makes the projections unequal.
bool CMapProjection::ProjectionsEqual(const CProjection& P, const CProjection& Q)
{
    if (P.ID() != Q.ID() || P.ProjectionName() != Q.ProjectionName()
        || P.NumberOfParameters() != Q.NumberOfParameters())
        return false;
    for (int32_t i = 1; i <= P.NumberOfParameters(); ++i) {
        const CParameterPtr a = P.Parameters()->Item(i), b = Q.Parameters()->Item(i);
        if (a->Max() != b->Max() || a->Min() != b->Min() || a->Value() != b->Value() || a->Name() != b->Name())
            return false;
    }
    return true;
}

bool CMapProjection::SettingsEqual(const CMapProjectionSetting& A, const CMapProjectionSetting& B)
{
    if (!A.Spheroid() || !B.Spheroid() || !A.Projection() || !B.Projection())
        vb::raise(vb::err::ObjectVariableNotSet);
    if (A.ProjectionType() != B.ProjectionType() || A.Unit() != B.Unit() || !SpheroidsEqual(*A.Spheroid(), *B.Spheroid()))
        return false;
    // The types are known to be equal here, so testing A is enough. The projection matters only
    // for projected coordinates: two geographic settings that differ just in their projection
    // parameters are equal.
    if (A.ProjectionType() == mplProjectedCoord) return ProjectionsEqual(*A.Projection(), *B.Projection());
    return true;
}

namespace {
CMapProjectionSettingPtr ownSetting(const std::shared_ptr<IMapProjectionSetting>& v)
{
    auto own = std::dynamic_pointer_cast<CMapProjectionSetting>(v);
    // The cast gives null both for an empty reference and for an object of another class; looking
    // at v again separates the two errors.
    if (!own) vb::raise(v ? vb::err::TypeMismatch : vb::err::ObjectVariableNotSet);
    return own;
}
} // namespace

void CMapProjection::IMapProjection_setDisplay(const std::shared_ptr<IMapProjectionSetting>& v)
{
    setDisplay(ownSetting(v));
}

void CMapProjection::IMapProjection_setOriginal(const std::shared_ptr<IMapProjectionSetting>& v)
{
    setOriginal(ownSetting(v));
}

std::vector<com::Guid> CMapProjection::interfaceIds() const
{
    return {IID, IMapProjection::IID};
}

namespace {
// Registration happens in the constructors of these constants, during static initialization, so no
// call is needed. The setting class is registered here too.
const com::Registrar registerMapProjection(
    com::classEntry<CMapProjection>(CMapProjection::CLSID, QStringLiteral("ovnProj.CMapProjection")));
const com::Registrar registerSetting(com::classEntry<CMapProjectionSetting>(
    CMapProjectionSetting::CLSID, QStringLiteral("ovnProj.CMapProjectionSetting")));
} // namespace

} // namespace ovnproj
