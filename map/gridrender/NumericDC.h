#pragma once
// CNumericDC: direct access to the pixels of a device for a painter that
// paints rows as runs of class colours. Capture copies the device's pixels
// into a 24-bit buffer (rows bottom-up, each pixel blue, green, red, rows
// padded to a multiple of 4 bytes); a pen moves along pixel rows and paints
// runs of a class's colour straight into the buffer; WriteBack writes the
// whole buffer to the device once. However many runs are painted, a pass
// costs one read and one write of the device's pixels.
//
// The palette is indexed by class number, negative numbers included; it
// grows as classes are set, and entries made by growing are opaque black. A
// device without pixels of its own (a printer) captures a black buffer of
// its size and gets back only the pixels that were painted.
#include <cstdint>
#include <vector>

namespace ovngrid {

struct TClassPixel {
    bool Transparent = false; // paint nothing
    uint8_t Blue = 0;
    uint8_t Green = 0;
    uint8_t Red = 0;
};

class CNumericDC {
public:
    CNumericDC();

    // Copies the device's pixels into a new buffer (a buffer still held is
    // released first) and puts the pen at (0, 0). A handle that is no
    // device captures nothing.
    void Capture(int32_t hDC);
    // Writes the whole buffer to the device at (0, 0) and releases it;
    // nothing without a capture.
    void WriteBack(int32_t hDC);
    // The palette entry of class Index (0x00BBGGRR colour).
    void SetClassColor(int32_t Index, int32_t Color, bool Transparent);
    // Puts the pen at (X, Y), clamped into the device.
    void MoveTo(int32_t X, int32_t Y);
    // Paints from the pen to just before column X (to the last column when X
    // lies beyond it) in the colour of class Index and leaves the pen at X
    // (clamped); a transparent class moves the pen only. Returns the pixels
    // written: 0 when X is not right of the pen (the pen stays). Raises 9
    // for a class outside the palette (the pen stays) and when nothing is
    // captured.
    int32_t PaintRunTo(int32_t X, int32_t Index);

    // ---- what tests look at --------------------------------------------------------
    bool Captured() const { return captured_; }
    int32_t RowStride() const { return RowStride_; }
    int32_t Width() const { return XMax_ + 1; }
    int32_t Height() const { return YMax_ + 1; }
    int32_t PenX() const { return PenX_; }
    int32_t PenY() const { return PenY_; }
    // The byte offset of the pen's pixel in the buffer.
    int64_t PixelOffset() const { return Pixel_; }
    int32_t LowIndex() const { return LowIndex_; }
    int32_t HighIndex() const { return HighIndex_; }
    const TClassPixel& ClassPixel(int32_t Index) const;
    const std::vector<uint8_t>& Buffer() const { return Bits_; }

private:
    // Clamps the pen into the device and recomputes its pixel's offset.
    void UpdatePixelPointer();

    std::vector<TClassPixel> Palette_;
    int32_t LowIndex_ = 0;
    int32_t HighIndex_ = 0;
    int32_t RowStride_ = 0;
    int32_t XMin_ = 0, XMax_ = -1, YMin_ = 0, YMax_ = -1;
    std::vector<uint8_t> Bits_;
    bool captured_ = false;
    // A device without pixels: which pixels were painted (1 byte each).
    bool pixelless_ = false;
    std::vector<uint8_t> painted_;
    int32_t PenX_ = 0;
    int32_t PenY_ = 0;
    int64_t Pixel_ = 0;
};

} // namespace ovngrid
