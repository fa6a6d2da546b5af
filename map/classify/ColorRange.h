#pragma once
// CColorRange: the key colours of the predefined ramps, colours spread over
// class slots (linearly between two colours, or by stretching a list of key
// colours) and ramps written as palette sections.
//
// Colours are packed 32-bit values, red in the lowest byte. The slot array
// always runs from 0 to ColorCount; slot 0 is the first colour of the latest
// linear ramp and class colours are read from slots 1 to ColorCount.
#include "com/Object.h"
#include "vb/Array.h"

#include <QString>

#include <cstdint>

namespace ovnclsfy {

class CColorRange : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{5CD1D254-A047-11D4-932B-00600895A623}");
    static constexpr com::Guid IID = com::guid("{79C0B5B7-7D0E-4726-B4BB-209F2B3684F2}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    CColorRange();

    QString FileName() const { return fileName_; }
    void setFileName(const QString& v) { fileName_ = v; }
    QString PaletteName() const { return paletteName_; }
    void setPaletteName(const QString& v) { paletteName_ = v; }

    // A copy of the slot array (0 to ColorCount).
    vb::Array<int32_t> Colors() const { return slots_; }
    // Below 1: ignored. Otherwise stored and the linear ramp rebuilt.
    void setColorCount(int32_t v);
    int32_t ColorCount() const { return count_; }
    void setLastColor(int32_t v);
    int32_t LastColor() const { return last_; }
    void setFirstColor(int32_t v);
    int32_t FirstColor() const { return first_; }
    // Stretches the key colours (elements from index 1, negative entries
    // dropped) over slots 1 to ColorCount. 6 when ColorCount is above 32767
    // (slots unchanged).
    void setColors(const vb::Array<int32_t>& keys);

    // Key colours of a predefined ramp at 1..k, reversed when flipped; an
    // unknown ramp gives the red ramp.
    vb::Array<int32_t> GetColors(int32_t cRangeID, bool Flipped) const;

    // Writes the slots as section PaletteName of FileName ("[name]", then
    // "i=colour" for every slot), replacing a section of that name; false for
    // an empty name or a file that cannot be written.
    bool SavePalette() const { return SavePaletteTo(fileName_, paletteName_); }
    bool SavePaletteTo(const QString& FileName, const QString& PaletteName) const;
    // Reading palettes is not supported: always false, nothing changes.
    bool LoadPalette() { return false; }
    bool LoadPaletteFrom(const QString&, const QString&) { return false; }

private:
    void linearRamp();

    QString fileName_, paletteName_;
    int32_t first_ = 255, last_ = 99, count_ = 1;
    vb::Array<int32_t> slots_;
    vb::Array<int32_t> keys_;
};

// Packs components (each above 255 counted as 255, below 0 as 0).
int32_t packColor(int32_t red, int32_t green, int32_t blue);
inline int32_t redOf(int32_t c) { return c & 255; }
inline int32_t greenOf(int32_t c) { return (c >> 8) & 255; }
inline int32_t blueOf(int32_t c) { return (c >> 16) & 255; }

} // namespace ovnclsfy
