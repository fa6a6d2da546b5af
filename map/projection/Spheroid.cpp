/*
 * Keeps a spheroid's values behind an edit lock and fills a collection with ready-made spheroids
 * as it is constructed. Each value setter runs checkEditable before it assigns, so even Clone has
 * to unlock its copy before it can write to it. The collection takes its entries from
 * PredefinedSpheroidOrder, lets DefaultSpheroid fill each one and adds it under its name. Two
 * namespace-scope registrars enter both classes in the class registry during static
 * initialisation.
 */
#include "map/projection/Spheroid.h"

#include "map/projection/Defaults.h"

#include "com/ClassRegistry.h"

namespace ovnproj {

void CSpheroid::checkEditable() const
{
    if (!editable_) vb::raise(vb::err::PropertyReadOnly);
}

void CSpheroid::setScaleFactor(double v) { checkEditable(); scaleFactor_ = v; }
void CSpheroid::setRotationZ(double v) { checkEditable(); rotationZ_ = v; }
void CSpheroid::setRotationY(double v) { checkEditable(); rotationY_ = v; }
void CSpheroid::setRotationX(double v) { checkEditable(); rotationX_ = v; }
void CSpheroid::setInverseFlattening(double v) { checkEditable(); inverseFlattening_ = v; }
void CSpheroid::setSemiMajorAxis(double v) { checkEditable(); semiMajorAxis_ = v; }
void CSpheroid::setSphereName(const QString& v) { checkEditable(); sphereName_ = v; }
void CSpheroid::setTranslationX(double v) { checkEditable(); translationX_ = v; }
void CSpheroid::setTranslationY(double v) { checkEditable(); translationY_ = v; }
void CSpheroid::setTranslationZ(double v) { checkEditable(); translationZ_ = v; }

std::shared_ptr<CSpheroid> CSpheroid::Clone() const
{
    auto c = std::make_shared<CSpheroid>();
    // A new object starts locked, so without this the first setter below would raise.
    c->setEditable(true);
    c->setSphereName(sphereName_);
    c->setSemiMajorAxis(semiMajorAxis_);
    c->setInverseFlattening(inverseFlattening_);
    c->setTranslationX(translationX_);
    c->setTranslationY(translationY_);
    c->setTranslationZ(translationZ_);
    c->setRotationX(rotationX_);
    c->setRotationY(rotationY_);
    c->setRotationZ(rotationZ_);
    c->setScaleFactor(scaleFactor_);
    // The lock state goes last: copying false any earlier would make the remaining setters raise.
    // A clone of a locked spheroid is therefore locked too.
    c->setEditable(editable_);
    return c;
}

std::vector<com::Guid> CSpheroid::interfaceIds() const
{
    return {IID, ISpheroid::IID};
}

CSpheroids::CSpheroids()
{
    AddPredefinedSpheroids();
}

void CSpheroids::AddPredefinedSpheroids()
{
    for (mplSpheroid which : PredefinedSpheroidOrder) {
        auto s = std::make_shared<CSpheroid>();
        // The fill has to come before Add, because the key is the name it stores.
        DefaultSpheroid(*s, which);
        Add(s, s->SphereName());
    }
}

namespace {
const com::Registrar registerSpheroid(
    com::classEntry<CSpheroid>(CSpheroid::CLSID, QStringLiteral("ovnProj.CSpheroid")));
const com::Registrar registerSpheroids(
    com::classEntry<CSpheroids>(CSpheroids::CLSID, QStringLiteral("ovnProj.CSpheroids")));
} // namespace

} // namespace ovnproj
