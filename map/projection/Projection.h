#pragma once
// Projection methods: a parameter, the parameter collection, a projection
// (display name, identifier, parameters) and the collection of the
// predefined projections.
#include "map/projection/KeyedList.h"

#include "map/contracts/Contracts.h"

#include <QString>
#include <memory>
#include <vector>

namespace ovnproj {

// One parameter of a projection method. Nothing is checked: a Value outside
// Min to Max is stored as given.
class CParameter : public IParameter {
public:
    static constexpr com::Guid IID = com::guid("{5B0E6C21-3F1A-4D7E-9A51-2C64B8E0A103}");

    std::shared_ptr<CParameter> Clone() const;

    const QString& Unit() const { return unit_; }
    void setUnit(const QString& v) { unit_ = v; }
    double Max() const { return max_; }
    void setMax(double v) { max_ = v; }
    double Min() const { return min_; }
    void setMin(double v) { min_ = v; }
    double Value() const { return value_; }
    void setValue(double v) { value_ = v; }
    const QString& Name() const { return name_; }
    void setName(const QString& v) { name_ = v; }

    std::vector<com::Guid> interfaceIds() const override;

protected:
    std::shared_ptr<IParameter> IParameter_Clone() override { return Clone(); }
    void IParameter_setClone(const std::shared_ptr<IParameter>&) override {}
    void IParameter_setUnit(const QString& v) override { unit_ = v; }
    QString IParameter_Unit() override { return unit_; }
    void IParameter_setMax(double v) override { max_ = v; }
    double IParameter_Max() override { return max_; }
    void IParameter_setMin(double v) override { min_ = v; }
    double IParameter_Min() override { return min_; }
    void IParameter_setValue(double v) override { value_ = v; }
    double IParameter_Value() override { return value_; }
    void IParameter_setName(const QString& v) override { name_ = v; }
    QString IParameter_Name() override { return name_; }

private:
    QString name_;
    QString unit_;
    double value_ = 0;
    double min_ = -999999.99;
    double max_ = 999999.99;
};

using CParameterPtr = std::shared_ptr<CParameter>;

class CParameters : public virtual com::Object {
public:
    static constexpr com::Guid IID = com::guid("{5B0E6C21-3F1A-4D7E-9A51-2C64B8E0A104}");

    void Add(const CParameterPtr& NewParameter, const QString& sKey = {}) { items_.add(NewParameter, sKey); }
    CParameterPtr Item(int32_t position) const { return items_.item(position); }
    CParameterPtr Item(const QString& key) const { return items_.item(key); }
    const QString& Key(int32_t position) const { return items_.key(position); }
    int32_t Count() const { return items_.count(); }
    void Remove(int32_t position) { items_.remove(position); }
    void Remove(const QString& key) { items_.remove(key); }
    std::vector<CParameterPtr> NewEnum() const { return items_.items(); }

    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

private:
    KeyedList<CParameter> items_;
};

using CParametersPtr = std::shared_ptr<CParameters>;

// A projection method. Clients cannot rename it or change its identifier
// (error 383); the builders of the predefined projections use the
// library-side SetProjectionName, SetID and SetNumberOfParameters.
class CProjection : public IProjection {
public:
    static constexpr com::Guid IID = com::guid("{5B0E6C21-3F1A-4D7E-9A51-2C64B8E0A105}");

    CProjection();

    // A new projection with the same name, identifier, number of parameters
    // and copies of the parameters.
    std::shared_ptr<CProjection> Clone() const;

    const CParametersPtr& Parameters() const { return parameters_; }
    void setParameters(const CParametersPtr& v);
    int32_t NumberOfParameters() const { return numberOfParameters_; }
    const QString& ID() const { return id_; }
    void setID(const QString& v);
    const QString& ProjectionName() const { return projectionName_; }
    void setProjectionName(const QString& v);

    // Library side.
    void SetProjectionName(const QString& v) { projectionName_ = v; }
    void SetID(const QString& v) { id_ = v; }
    // Stores n and replaces the parameters by n fresh ones without keys.
    void SetNumberOfParameters(int32_t n);

    std::vector<com::Guid> interfaceIds() const override;

protected:
    std::shared_ptr<IProjection> IProjection_Clone() override { return Clone(); }
    void IProjection_setClone(const std::shared_ptr<IProjection>&) override {}
    com::ObjectPtr IProjection_Parameters() override { return parameters_; }
    // Only a parameter collection of this library (else 13).
    void IProjection_setParameters(const com::ObjectPtr& v) override;
    void IProjection_setNumberOfParameters(int32_t v) override { SetNumberOfParameters(v); }
    int32_t IProjection_NumberOfParameters() override { return numberOfParameters_; }
    void IProjection_setID(const QString& v) override { setID(v); }
    QString IProjection_ID() override { return id_; }
    void IProjection_setProjectionName(const QString& v) override { setProjectionName(v); }
    QString IProjection_ProjectionName() override { return projectionName_; }

private:
    QString projectionName_;
    QString id_;
    int32_t numberOfParameters_ = 0;
    CParametersPtr parameters_;
};

using CProjectionPtr = std::shared_ptr<CProjection>;

// The six predefined projections in the order Transverse Mercator, UTM,
// Lambert Conformal Conic, Stereographic, RD-NAP, Linear, keyed by ID.
class CProjections : public virtual com::Object {
public:
    static constexpr com::Guid IID = com::guid("{5B0E6C21-3F1A-4D7E-9A51-2C64B8E0A106}");

    CProjections();

    // Returns the added projection.
    CProjectionPtr Add(const CProjectionPtr& NewProjection, const QString& sKey = {})
    {
        items_.add(NewProjection, sKey);
        return NewProjection;
    }
    CProjectionPtr Item(int32_t position) const { return items_.item(position); }
    CProjectionPtr Item(const QString& key) const { return items_.item(key); }
    int32_t Count() const { return items_.count(); }
    void Remove(int32_t position) { items_.remove(position); }
    void Remove(const QString& key) { items_.remove(key); }
    std::vector<CProjectionPtr> NewEnum() const { return items_.items(); }

    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

private:
    void AddPredefinedProjections();
    KeyedList<CProjection> items_;
};

} // namespace ovnproj
