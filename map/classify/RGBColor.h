#pragma once
// CRGBColor: one packed colour (red in the lowest byte) and its conversions.
// Negative numbers given to it are system colour numbers, resolved through
// the fixed system colour table.
#include "com/Object.h"

#include <QString>

#include <cstdint>

namespace ovnclsfy {

struct TRGBQuad {
    uint8_t Blue = 0, Green = 0, Red = 0, Rsvd = 0;
};
struct TRGBTriple {
    uint8_t Blue = 0, Green = 0, Red = 0;
};

// The hexadecimal colour text of the settings files: upper-case digits
// without prefix or leading zeros ("C0FFFF", "0"; a negative value as eight
// digits).
QString hexColorText(int32_t value);
// Reads such a text as a 32-bit number (an "&H" prefix and a closing "&" are
// accepted, blanks, tabs and line feeds are dropped, text after the digits
// is ignored, no digits give 0); 6 for more than 32 bits. System colours are
// not resolved.
int32_t hexColorValue(const QString& text);

class CRGBColor : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{5CD1D25A-A047-11D4-932B-00600895A623}");
    static constexpr com::Guid IID = com::guid("{4CD4AF9B-750F-40D3-82CB-64948D362AF2}");
    static constexpr com::Guid IID_TRGBQuad = com::guid("{A04981D6-585A-4D26-AD52-583A15F18331}");
    static constexpr com::Guid IID_TRGBTriple = com::guid("{D2F98687-DEEF-4E9C-B5CE-F89139C667F4}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    // Components; a component set above 255 counts as 255, below 0 as 0.
    void setBlueValue(int16_t v);
    int16_t BlueValue() const;
    void setGreenValue(int16_t v);
    int16_t GreenValue() const;
    void setRedValue(int16_t v);
    int16_t RedValue() const;
    // A negative value is a system colour number (index in its low 24 bits).
    void setValue(int32_t v);
    int32_t Value() const { return value_; }

    QString AsHexString() const;  // "FF00FF", "0"
    TRGBQuad AsRGBQuad() const;
    QString AsRGBString() const;  // "255 128 0"
    TRGBTriple AsRGBTriple() const;
    // "&H" and "&" are added when missing; text after the digits is ignored;
    // more than eight digits raise 6.
    void FromHexString(const QString& HexStr);
    // Red, green and blue separated by single blanks, each read with the
    // runtime's number reading (blanks inside a part are dropped); parts that
    // cannot be cut out stay 0. 6 when the sum does not fit 32 bits.
    void FromRGBString(const QString& RGBStr);
    // The colour the device would show; there is no device palette here, so
    // the colour itself, or -1 (all bits set) for a null device handle.
    int32_t NearestSolidColor(int32_t hDC) const;

private:
    int32_t value_ = 0;
};

} // namespace ovnclsfy
