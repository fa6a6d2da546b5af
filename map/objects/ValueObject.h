#pragma once
// Shared pieces of the value objects: the library's application object and
// registration, the Changed event type, and the checks applied to objects
// passed in through a contract.
#include "com/Object.h"
#include "map/contracts/AppObject.h"
#include "vb/Error.h"
#include "vb/Event.h"

#include <QString>
#include <memory>

namespace ovnMObj {

// The value-object library's application object (its version and
// description), read by CVersion and CVersionNumber.
const ApplicationObject& App();

// Registers the creatable value classes ("ovnMObj.CExtent", ...);
// idempotent. Loading the library registers them as well.
void registerClasses();

// Changed(PropertyName), raised after a setter has stored its value.
using ChangedEvent = vb::Event<const QString&>;

// An object handed in through a contract where the library needs one of its
// own classes: no object raises 91, an object of another class 13.
template <class Own, class Contract>
std::shared_ptr<Own> requireOwn(const std::shared_ptr<Contract>& object)
{
    if (!object) vb::raise(vb::err::ObjectVariableNotSet);
    auto own = std::dynamic_pointer_cast<Own>(object);
    if (!own) vb::raise(vb::err::TypeMismatch);
    return own;
}

// As requireOwn, but no object is accepted (a part set to nothing).
template <class Own, class Contract>
std::shared_ptr<Own> ownOrNothing(const std::shared_ptr<Contract>& object)
{
    if (!object) return nullptr;
    auto own = std::dynamic_pointer_cast<Own>(object);
    if (!own) vb::raise(vb::err::TypeMismatch);
    return own;
}

// A held part that must be there (cloning a part set to nothing raises 91).
template <class T>
const std::shared_ptr<T>& requirePart(const std::shared_ptr<T>& part)
{
    if (!part) vb::raise(vb::err::ObjectVariableNotSet);
    return part;
}

} // namespace ovnMObj
