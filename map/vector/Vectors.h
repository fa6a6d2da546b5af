#pragma once
// CVectors: how many vectors a vector layer holds, by kind. The layer fills
// it when it loads its header; everyone else only reads it. The counts are
// independent: Count is what the layer stored, not the sum of the others.
#include "com/Object.h"

#include <cstdint>

class CVectors : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{1EDB6502-A04B-11D4-932B-00600895A623}");
    static constexpr com::Guid IID = com::guid("{209A3EBE-F439-4ED3-AFD6-45AF5195C279}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    int32_t Points() const { return Points_; }
    int32_t Lines() const { return Lines_; }
    int32_t Polygons() const { return Polygons_; }
    int32_t Count() const { return Count_; }

    // Library-internal.
    void setPoints(int32_t v) { Points_ = v; }
    void setLines(int32_t v) { Lines_ = v; }
    void setPolygons(int32_t v) { Polygons_ = v; }
    void setCount(int32_t v) { Count_ = v; }

private:
    int32_t Points_ = 0, Lines_ = 0, Polygons_ = 0, Count_ = 0;
};
