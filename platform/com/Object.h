#pragma once
// The component model: every component object and every contract derives
// (virtually) from com::Object. An object answers queryInterface for the
// identifiers its class lists: its default interface, the older identifiers
// of that interface (members were only ever added at the end, so one C++
// class serves them all) and the contracts it implements.
#include "com/Guid.h"

#include <memory>
#include <vector>

namespace com {

// IUnknown's identifier: every object answers it.
inline constexpr Guid IID_IUnknown = guid("{00000000-0000-0000-C000-000000000046}");

class Object {
public:
    virtual ~Object() = default;

    // Every identifier this object answers besides IUnknown.
    virtual std::vector<Guid> interfaceIds() const { return {}; }

protected:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
};

using ObjectPtr = std::shared_ptr<Object>;

bool supports(const Object& object, const Guid& iid);

// The object itself when it answers iid, otherwise null (no interface).
ObjectPtr queryInterface(const ObjectPtr& object, const Guid& iid);

// The object seen through a C++ contract or class; null when it is not one.
template <class T>
std::shared_ptr<T> queryInterface(const ObjectPtr& object)
{
    return std::dynamic_pointer_cast<T>(object);
}

// Helper for interfaceIds(): joins identifier lists.
inline std::vector<Guid> joinIds(std::initializer_list<std::vector<Guid>> lists)
{
    std::vector<Guid> out;
    for (const auto& l : lists) out.insert(out.end(), l.begin(), l.end());
    return out;
}

} // namespace com
