#pragma once
// CD2Image: an 8-bit palette picture of a grid block. Its 256-entry palette
// starts with entry 0 black and transparent and entries 1 to 255 the opaque
// grey ramp RGB(i, i, i). Drawing stretches the byte image onto a device by
// the nearest pixel (each destination pixel takes the cell under its
// centre): in one copy when no entry is transparent, otherwise as a mask
// (white where transparent, AND) and a paint (the colours with transparent
// entries black, OR), so transparent pixels keep what is on the device. A
// device without pixels of its own (a printer) takes one pass whose
// transparent entries are see-through.
#include <QByteArray>

#include <array>
#include <cstdint>

namespace vb {
template <class T>
class Array;
}

namespace ovngrid {

class CD2Image {
public:
    static constexpr int32_t MaxIndex = 255;

    CD2Image();

    // Entries 1..min(NrOfColors, 255) get Colors(1).. (0x00BBGGRR); the
    // transparency flags stay.
    void SetColorRange(int32_t NrOfColors, const vb::Array<int32_t>& Colors);
    // Stretches the image onto the device rectangle (a negative size
    // mirrors). Bits holds rows of RowBytes bytes; SrcWidth and SrcHeight are
    // the image's size, a negative SrcHeight meaning that the first row of
    // Bits is the top row (a positive one, the bottom row). Sets the device's
    // stretch mode to COLORONCOLOR. Returns the number of scan lines drawn
    // (0 when nothing could be drawn).
    int32_t DrawImage(int32_t hDC, int32_t XDest, int32_t YDest, int32_t DestWidth, int32_t DestHeight, int32_t XSrc,
                      int32_t YSrc, int32_t SrcWidth, int32_t SrcHeight, const QByteArray& Bits, int32_t RowBytes);
    // Sets entry Index (0..255); false for any other index, which changes
    // nothing.
    bool SetColor(int32_t Index, int32_t Color, bool Transparent);
    // The quad of a colour: bytes blue, green, red and the colour's top byte
    // in memory order.
    static uint32_t ColorToQuad(int32_t Color);

    int32_t Color(int32_t Index) const { return Colors_[size_t(Index)]; }
    bool Transparent(int32_t Index) const { return Transparent_[size_t(Index)]; }

private:
    // PaintColors and MaskColors from the entries; true when any entry is
    // transparent.
    bool PrepareMasks();

    std::array<int32_t, 256> Colors_{};
    std::array<bool, 256> Transparent_{};
    std::array<int32_t, 256> PaintColors_{};
    std::array<int32_t, 256> MaskColors_{};
    bool HasTransparent_ = false;
};

} // namespace ovngrid
