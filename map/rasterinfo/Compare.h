#pragma once
// Read comparison: instead of the values of the band and block being read,
// a raster information object can return their difference to the same
// cells of another band or block of the same file (for example the change
// of a water depth between a time step and a reference step).
//
// CCompare holds the settings; CompareActive decides per read whether a
// comparison is in force; the kernels combine the value read (a) with the
// compared value (b). A cell where either equals NoData stays NoData.
#include "com/Object.h"
#include "map/contracts/Records.h"
#include "map/rasterinfo/BilData.h"

#include <cstdint>

namespace ovninfo {

class CCompare : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{5D2C7A1E-8B34-4F6A-9C0D-E1F2A3B4C5D6}");
    static constexpr com::Guid IID = com::guid("{7E3D8B2F-9C45-4A7B-8D1E-F2A3B4C5D6E7}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    // Band and block compared with; below 1 means the band or block read.
    int32_t Band() const { return band_; }
    void setBand(int32_t v) { band_ = v; }
    int32_t Block() const { return block_; }
    void setBlock(int32_t v) { block_ = v; }
    // Kept and handed to every kernel; every comparison is the difference.
    int32_t CompareOption() const { return compareOption_; }
    void setCompareOption(int32_t v) { compareOption_ = v; }
    bool Enabled() const { return enabled_; }
    void setEnabled(bool v) { enabled_ = v; }

    // The raster object that made this one: an observer pointer, cleared by
    // that object before it ends.
    void SetParent(const com::Object* parent) { parent_ = parent; }
    const com::Object* parent() const { return parent_; }

private:
    int32_t band_ = 0;
    int32_t block_ = 0;
    int32_t compareOption_ = 0;
    bool enabled_ = false;
    const com::Object* parent_ = nullptr;
};

// Whether a read of band and block is compared, and with which band and
// block. A compared band or block beyond the header's counts turns the
// comparison off for that read.
bool CompareActive(const TTopoHeaderExt& header, const CCompare* compare, int32_t band, int32_t block,
                   int32_t& compareBand, int32_t& compareBlock);

// Value kernels: a - b in the result type, NoData when either is NoData.
// The byte kernel raises 6 when a < b, the 16-bit kernel when a - b leaves
// the 16-bit range.
int16_t CompareByteValue(uint8_t a, uint8_t b, uint8_t noData, int32_t option);
float CompareIntegerValue(int16_t a, int16_t b, int16_t noData, int32_t option);
float CompareSingleValue(float a, float b, float noData, int32_t option);
double CompareDoubleValue(double a, double b, double noData, int32_t option);

// Area kernels over the target range of an area read (columns range.xMin ..
// range.xMax, rows range.yMax .. range.yMin). The byte and 16-bit kernels
// make a new array (16-bit and float) padded for align as an area read pads
// its rows; a difference that overflows leaves NoData in its cell. The
// float kernels change the first array in place.
AreaArray<int16_t> CompareByteArea(const AreaArray<uint8_t>& a, const AreaArray<uint8_t>& b, const TRectLong& range,
                                   bool align, uint8_t noData, int32_t option);
AreaArray<float> CompareIntegerArea(const AreaArray<int16_t>& a, const AreaArray<int16_t>& b, const TRectLong& range,
                                    bool align, int16_t noData, int32_t option);
void CompareSingleArea(AreaArray<float>& a, const AreaArray<float>& b, const TRectLong& range, float noData,
                       int32_t option);
void CompareDoubleArea(AreaArray<double>& a, const AreaArray<double>& b, const TRectLong& range, double noData,
                       int32_t option);

} // namespace ovninfo
