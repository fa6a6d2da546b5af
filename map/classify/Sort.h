#pragma once
// CSort: binary insertion sorts of one-dimensional arrays, in place or as an
// index order (NewOrder(k) = the index in Arr of the element that comes k-th).
// The bounds of Arr are kept. An element equal to the one right before it
// stays behind it; one that has to move goes in front of the first equal
// element its search meets. 9 for an array without elements.
#include "com/Object.h"
#include "vb/Array.h"

#include <cstdint>

namespace ovnclsfy {

class CSort : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{5CD1D258-A047-11D4-932B-00600895A623}");
    static constexpr com::Guid IID = com::guid("{EA8D13D7-4116-44A4-881C-8FB6973EF3F0}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    bool BinarySortDouble(vb::Array<double>& Arr, bool Descending) const;
    bool BinarySortInteger(vb::Array<int16_t>& Arr, bool Descending) const;
    bool BinarySortLong(vb::Array<int32_t>& Arr, bool Descending) const;
    bool BinarySortSingle(vb::Array<float>& Arr, bool Descending) const;
    bool BinarySortOrderDouble(const vb::Array<double>& Arr, bool Descending, vb::Array<int32_t>& NewOrder) const;
    bool BinarySortOrderLong(const vb::Array<int32_t>& Arr, bool Descending, vb::Array<int32_t>& NewOrder) const;
    bool BinarySortOrderSingle(const vb::Array<float>& Arr, bool Descending, vb::Array<int32_t>& NewOrder) const;
    bool BinarySortOrderInteger(const vb::Array<int16_t>& Arr, bool Descending, vb::Array<int32_t>& NewOrder) const;
};

} // namespace ovnclsfy
