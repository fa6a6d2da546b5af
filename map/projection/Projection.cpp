/*
 * Implements the parameters, the projection methods that own them and the collection of predefined
 * projections. Clones are deep, so editing a copy leaves its source alone, while setParameters
 * stores the collection it is given and shares it with the caller.
 */
#include "map/projection/Projection.h"

#include "map/projection/Defaults.h"

namespace ovnproj {

std::shared_ptr<CParameter> CParameter::Clone() const
{
    auto c = std::make_shared<CParameter>();
    c->setMax(max_);
    c->setMin(min_);
    c->setName(name_);
    c->setUnit(unit_);
    c->setValue(value_);
    return c;
}

std::vector<com::Guid> CParameter::interfaceIds() const
{
    return {IID, IParameter::IID};
}

CProjection::CProjection()
    : parameters_(std::make_shared<CParameters>())
{
}

std::shared_ptr<CProjection> CProjection::Clone() const
{
    auto c = std::make_shared<CProjection>();
    c->projectionName_ = projectionName_;
    c->id_ = id_;
    // Copied as stored rather than counted, so it can differ from the collection size if the
    // source's did.
    c->numberOfParameters_ = numberOfParameters_;
    auto params = std::make_shared<CParameters>();
    // Copies under the same keys, so lookups by name work on the copy too.
    for (int32_t i = 1; i <= parameters_->Count(); ++i)
        params->Add(parameters_->Item(i)->Clone(), parameters_->Key(i));
    c->parameters_ = params;
    return c;
}

void CProjection::setParameters(const CParametersPtr& v)
{
    if (!v) vb::raise(vb::err::ObjectVariableNotSet);
    parameters_ = v;
}

void CProjection::setID(const QString&)
{
    vb::raise(vb::err::PropertyReadOnly);
}

void CProjection::setProjectionName(const QString&)
{
    vb::raise(vb::err::PropertyReadOnly);
}

void CProjection::SetNumberOfParameters(int32_t n)
{
    // A new collection is made instead of emptying the old one, so anyone still holding the old
    // one keeps its parameters.
    numberOfParameters_ = n;
    parameters_ = std::make_shared<CParameters>();
    for (int32_t i = 1; i <= n; ++i) parameters_->Add(std::make_shared<CParameter>());
}

void CProjection::IProjection_setParameters(const com::ObjectPtr& v)
{
    // The cast gives null both for a null argument and for a foreign type, so v itself decides
    // between errors 91 and 13.
    auto params = std::dynamic_pointer_cast<CParameters>(v);
    if (!params) vb::raise(v ? vb::err::TypeMismatch : vb::err::ObjectVariableNotSet);
    parameters_ = params;
}

std::vector<com::Guid> CProjection::interfaceIds() const
{
    return {IID, IProjection::IID};
}

CProjections::CProjections()
{
    AddPredefinedProjections();
}

void CProjections::AddPredefinedProjections()
{
    for (int32_t method : {mplTransverseMercator, mplUTM, mplLambertConformalConic, mplStereographic, mplRDNAP,
                           mplLinear}) {
        auto p = std::make_shared<CProjection>();
        // DefaultProjection has to run first, because the identifier it sets becomes the key.
        DefaultProjection(*p, method);
        Add(p, p->ID());
    }
}

} // namespace ovnproj
