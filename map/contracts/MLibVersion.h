#pragma once
// The interface library's own version object and its application object.
#include "com/Object.h"
#include "map/contracts/AppObject.h"

#include <cstdint>
#include <vector>

namespace ovnMLIB {

// The library's application object: its version (2.5.66) and description.
const ApplicationObject& App();

// Registers the library's creatable classes ("ovnMLIB.cMLibVersion");
// idempotent. Loading the library registers them as well.
void registerClasses();

} // namespace ovnMLIB

// Reports the interface library's version; keeps no state.
class cMLibVersion : public virtual com::Object {
public:
    static constexpr com::Guid IID = com::guid("{0DC84C08-A43B-11D4-9334-00600895A623}");
    static constexpr com::Guid CLSID = com::guid("{8B779BBB-A046-11D4-932B-00600895A623}");

    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    int16_t Major() const;
    int16_t Minor() const;
    int16_t Revision() const;
};
