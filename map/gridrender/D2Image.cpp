// The palette picture of a grid block.
#include "map/gridrender/D2Image.h"

#include "gdi/Gdi.h"
#include "vb/Array.h"

#include <QImage>

#include <cstdlib>

namespace ovngrid {

namespace {

// All colour bits set: combining a pixel with this by AND leaves the pixel as it was.
constexpr int32_t kD2ImageWhite = 0xFFFFFF;

// Colours carry red in the lowest byte, so 0x0000FF becomes pure red. Without a seeThrough table
// every entry is opaque; with one, flagged entries get alpha 0.
QList<QRgb> d2ImageTable(const std::array<int32_t, 256>& colours, const std::array<bool, 256>* seeThrough)
{
    QList<QRgb> table;
    table.reserve(256);
    for (size_t i = 0; i < 256; ++i) {
        const int32_t c = colours[i];
        table.append(qRgba(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, seeThrough && (*seeThrough)[i] ? 0 : 255));
    }
    return table;
}

} // namespace

// A new palette is a grey ramp in which entry 0 is see-through.
CD2Image::CD2Image()
{
    for (int32_t i = 0; i <= MaxIndex; ++i) Colors_[size_t(i)] = gdi::RGB(i, i, i);
    Transparent_[0] = true;
}

// Colors is read from element 1 and must reach the clipped count. Entry 0 and all transparency
// flags stay as they are, and a count of zero or less changes nothing.
void CD2Image::SetColorRange(int32_t NrOfColors, const vb::Array<int32_t>& Colors)
{
    const int32_t count = std::min(NrOfColors, MaxIndex);
    for (int32_t i = 1; i <= count; ++i) Colors_[size_t(i)] = Colors(i);
}

bool CD2Image::SetColor(int32_t Index, int32_t Color, bool Transparent)
{
    if (Index < 0 || Index > MaxIndex) return false;
    Colors_[size_t(Index)] = Color;
    Transparent_[size_t(Index)] = Transparent;
    return true;
}

// Swaps the red and blue bytes and keeps green and the top byte: 0x00112233 becomes 0x00332211.
uint32_t CD2Image::ColorToQuad(int32_t Color)
{
    const auto c = uint32_t(Color);
    return ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16) | (c & 0xFF000000u);
}

// Builds the two palettes for drawing by AND, then OR. A see-through entry gives (d AND white) OR
// 0 = d, the old pixel; an opaque one gives (d AND 0) OR c = c. The flag is worked out afresh,
// since SetColor may have changed entries since the last drawing.
bool CD2Image::PrepareMasks()
{
    HasTransparent_ = false;
    for (size_t i = 0; i <= size_t(MaxIndex); ++i) {
        if (Transparent_[i]) {
            PaintColors_[i] = 0;
            MaskColors_[i] = kD2ImageWhite;
            HasTransparent_ = true;
        } else {
            PaintColors_[i] = Colors_[i];
            MaskColors_[i] = 0;
        }
    }
    return HasTransparent_;
}

// The sign of SrcHeight gives the row order: negative is top-down, positive bottom-up. A bottom-up
// block of 100 rows with YSrc 0 is read from row 100 with height -100. The sign of SrcWidth is
// ignored.
int32_t CD2Image::DrawImage(int32_t hDC, int32_t XDest, int32_t YDest, int32_t DestWidth, int32_t DestHeight,
                            int32_t XSrc, int32_t YSrc, int32_t SrcWidth, int32_t SrcHeight, const QByteArray& Bits,
                            int32_t RowBytes)
{
    gdi::SetStretchBltMode(hDC, gdi::COLORONCOLOR);
    PrepareMasks();
    const int32_t width = std::abs(SrcWidth), height = std::abs(SrcHeight);
    // Rows may be padded beyond the width but not shorter. The size is multiplied as qsizetype so
    // that a large block does not overflow 32 bits.
    if (width == 0 || height == 0 || RowBytes < width || Bits.size() < qsizetype(RowBytes) * height) return 0;
    // The bits stay the caller's; the image only looks at them.
    QImage image(reinterpret_cast<const uchar*>(Bits.constData()), width, height, RowBytes, QImage::Format_Indexed8);
    // Top-down rows are the image's own order; bottom-up rows mirror.
    const int32_t ySrc = SrcHeight < 0 ? YSrc : YSrc + height, hSrc = SrcHeight < 0 ? height : -height;
    const auto stretch = [&](uint32_t rop) {
        return gdi::StretchImage(hDC, XDest, YDest, DestWidth, DestHeight, image, XSrc, ySrc, width, hSrc, rop,
                                 gdi::StretchSampling::Centre);
    };
    // Two passes only when a transparent entry is in the picture: without
    // one, the mask clears every pixel the paint then sets, as one copy does.
    bool transparentUsed = false;
    if (HasTransparent_) {
        std::array<bool, 256> used{};
        for (int32_t y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint8_t*>(Bits.constData()) + qsizetype(y) * RowBytes;
            // Only the first width bytes of a row are pixels; padding must not count as a used
            // entry.
            for (int32_t x = 0; x < width; ++x) used[row[x]] = true;
        }
        for (size_t i = 0; i < 256 && !transparentUsed; ++i) transparentUsed = used[i] && Transparent_[i];
    }
    bool ok;
    if (!gdi::dcImage(hDC)) {
        // No pixels to combine with: see-through entries in one pass.
        image.setColorTable(d2ImageTable(Colors_, &Transparent_));
        ok = stretch(gdi::SRCCOPY);
    } else if (transparentUsed) {
        // The mask has to go first: it blackens the opaque pixels that the paint then fills. In
        // the other order it would wipe out the paint.
        image.setColorTable(d2ImageTable(MaskColors_, nullptr));
        ok = stretch(gdi::SRCAND);
        image.setColorTable(d2ImageTable(PaintColors_, nullptr));
        // The stretch stands before ok so that the paint pass runs even when the mask pass failed;
        // either failure still makes the result 0.
        ok = stretch(gdi::SRCPAINT) && ok;
    } else {
        image.setColorTable(d2ImageTable(Colors_, nullptr));
        ok = stretch(gdi::SRCCOPY);
    }
    // Success returns the number of source rows, not the height drawn.
    return ok ? height : 0;
}

} // namespace ovngrid
