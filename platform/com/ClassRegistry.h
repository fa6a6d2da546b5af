#pragma once
// Creation of component objects by class identifier or programmatic name
// ("ovnMObj.CZoomRange"), as the component runtime's registration did.
// Each component library registers its creatable classes with a
// com::Registrar at load time and also offers a register function that
// callers may run explicitly (idempotent).
#include "com/Object.h"

#include <QString>
#include <functional>
#include <optional>

namespace com {

struct ClassEntry {
    Guid clsid;
    QString progId;            // "<library>.<class>", compared without regard to case
    std::function<ObjectPtr()> create;
};

class ClassRegistry {
public:
    static ClassRegistry& instance();

    // Registers (or replaces) a class.
    void add(ClassEntry entry);
    void remove(const Guid& clsid);

    bool isRegistered(const Guid& clsid) const;
    std::optional<Guid> clsidFromProgId(const QString& progId) const;

    // Raise error 429 ("ActiveX component can't create object") when the
    // class is unknown or its factory gives nothing; a factory's own error
    // propagates unchanged.
    ObjectPtr create(const Guid& clsid) const;
    ObjectPtr create(const QString& progId) const;

private:
    ClassRegistry() = default;
    std::vector<ClassEntry> entries_;
};

ObjectPtr createObject(const Guid& clsid);
ObjectPtr createObject(const QString& progId);

// Creates and asks for T; error 13 (type mismatch) when the object is not a T.
template <class T>
std::shared_ptr<T> createObjectAs(const QString& progId);
template <class T>
std::shared_ptr<T> createObjectAs(const Guid& clsid);

struct Registrar {
    explicit Registrar(ClassEntry entry) { ClassRegistry::instance().add(std::move(entry)); }
};

// Registers T (default-constructible, held in a shared_ptr) under its class
// identifier and name.
template <class T>
ClassEntry classEntry(const Guid& clsid, const QString& progId)
{
    return ClassEntry{clsid, progId, [] { return ObjectPtr(std::make_shared<T>()); }};
}

} // namespace com

#include "vb/Error.h"

namespace com {
template <class T>
std::shared_ptr<T> createObjectAs(const QString& progId)
{
    auto typed = std::dynamic_pointer_cast<T>(createObject(progId));
    if (!typed) vb::raise(vb::err::TypeMismatch);
    return typed;
}
template <class T>
std::shared_ptr<T> createObjectAs(const Guid& clsid)
{
    auto typed = std::dynamic_pointer_cast<T>(createObject(clsid));
    if (!typed) vb::raise(vb::err::TypeMismatch);
    return typed;
}
} // namespace com
