// The device pixel buffer of the band painter.
#include "map/gridrender/NumericDC.h"

#include "gdi/Gdi.h"
#include "vb/Error.h"

#include <QImage>

#include <algorithm>
#include <cstring>

namespace ovngrid {

// Holds a device's pixels in memory while runs of class colours are painted into them.
// SetClassColor fills the palette, Capture loads the buffer and resets the pen, MoveTo and
// PaintRunTo work through the byte offset in Pixel_, and WriteBack delivers the result and ends
// the capture. Every pen change must be followed by UpdatePixelPointer, because PaintRunTo writes
// at Pixel_ without recomputing it. The palette starts with one entry, class 0, to match LowIndex_
// and HighIndex_ both being 0.
CNumericDC::CNumericDC() : Palette_(1) {}

void CNumericDC::Capture(int32_t hDC)
{
    Bits_.clear();
    painted_.clear();
    captured_ = false;
    if (!gdi::isValidDC(hDC)) return;
    const QImage* image = gdi::dcImage(hDC);
    pixelless_ = image == nullptr;
    const int32_t width = image ? image->width() : std::max(0, gdi::GetDeviceCaps(hDC, gdi::HORZRES));
    const int32_t height = image ? image->height() : std::max(0, gdi::GetDeviceCaps(hDC, gdi::VERTRES));
    // Rounds the row length up to a multiple of 4: 5 pixels take 15 bytes and get (15 + 3) / 4 * 4
    // = 16.
    RowStride_ = (width * 3 + 3) / 4 * 4;
    Bits_.assign(size_t(RowStride_) * size_t(height), 0);
    if (image) {
        for (int32_t y = 0; y < height; ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(image->constScanLine(y));
            // Image row 0 is the top row and goes last in the buffer: with 4 rows it becomes
            // buffer row 3.
            uint8_t* dst = Bits_.data() + size_t(height - 1 - y) * size_t(RowStride_);
            for (int32_t x = 0; x < width; ++x, dst += 3) {
                dst[0] = uint8_t(qBlue(src[x]));
                dst[1] = uint8_t(qGreen(src[x]));
                dst[2] = uint8_t(qRed(src[x]));
            }
        }
    } else {
        // The marks run top-down, unlike Bits_, so a pixel's index is y * width + x.
        painted_.assign(size_t(width) * size_t(height), 0);
    }
    XMin_ = 0;
    XMax_ = width - 1;
    YMin_ = 0;
    YMax_ = height - 1;
    PenX_ = PenY_ = 0;
    captured_ = true;
    UpdatePixelPointer();
}

void CNumericDC::WriteBack(int32_t hDC)
{
    if (!captured_) return;
    const int32_t width = XMax_ + 1, height = YMax_ + 1;
    QImage* image = gdi::dcImage(hDC);
    // A direct copy needs an image of the size seen at Capture; otherwise the pixels go through a
    // temporary layer.
    if (image && !pixelless_ && image->width() == width && image->height() == height) {
        for (int32_t y = 0; y < height; ++y) {
            auto* dst = reinterpret_cast<QRgb*>(image->scanLine(y));
            const uint8_t* src = Bits_.data() + size_t(height - 1 - y) * size_t(RowStride_);
            for (int32_t x = 0; x < width; ++x, src += 3) dst[x] = qRgb(src[2], src[1], src[0]);
        }
    } else if (width > 0 && height > 0) {
        // Only the painted pixels go to a device without pixels of its own.
        QImage layer(width, height, QImage::Format_ARGB32);
        for (int32_t y = 0; y < height; ++y) {
            auto* dst = reinterpret_cast<QRgb*>(layer.scanLine(y));
            const uint8_t* src = Bits_.data() + size_t(height - 1 - y) * size_t(RowStride_);
            for (int32_t x = 0; x < width; ++x, src += 3) {
                const bool painted = !pixelless_ || painted_[size_t(y) * size_t(width) + size_t(x)];
                dst[x] = painted ? qRgb(src[2], src[1], src[0]) : qRgba(0, 0, 0, 0);
            }
        }
        gdi::StretchImage(hDC, 0, 0, width, height, layer, 0, 0, width, height, gdi::SRCCOPY);
    }
    Bits_ = {};
    painted_ = {};
    captured_ = false;
}

const TClassPixel& CNumericDC::ClassPixel(int32_t Index) const
{
    if (Index < LowIndex_ || Index > HighIndex_) vb::raise(vb::err::SubscriptOutOfRange);
    return Palette_[size_t(Index - LowIndex_)];
}

void CNumericDC::SetClassColor(int32_t Index, int32_t Color, bool Transparent)
{
    TClassPixel entry;
    entry.Transparent = Transparent;
    entry.Blue = uint8_t((Color >> 16) & 0xFF);
    entry.Green = uint8_t((Color >> 8) & 0xFF);
    entry.Red = uint8_t(Color & 0xFF);
    if (Index < LowIndex_) {
        // Palette_[0] must stay the entry of LowIndex_, so growing downwards shifts the others:
        // setting class -3 first inserts three entries and moves class 0 to position 3.
        Palette_.insert(Palette_.begin(), size_t(LowIndex_ - Index), TClassPixel{});
        LowIndex_ = Index;
    } else if (Index > HighIndex_) {
        Palette_.resize(size_t(Index - LowIndex_ + 1));
        HighIndex_ = Index;
    }
    Palette_[size_t(Index - LowIndex_)] = entry;
}

void CNumericDC::MoveTo(int32_t X, int32_t Y)
{
    PenX_ = X;
    PenY_ = Y;
    UpdatePixelPointer();
}

void CNumericDC::UpdatePixelPointer()
{
    // The inner max keeps clamp's bounds in order while the device is empty and XMax_ is -1.
    PenX_ = std::clamp(PenX_, XMin_, std::max(XMin_, XMax_));
    PenY_ = std::clamp(PenY_, YMin_, std::max(YMin_, YMax_));
    // With 5 by 4 pixels and a stride of 16, the pen at (2, 1) gives (3 - 1) * 16 + 3 * 2 = 38.
    Pixel_ = int64_t(YMax_ - PenY_) * RowStride_ + 3 * int64_t(PenX_);
}

int32_t CNumericDC::PaintRunTo(int32_t X, int32_t Index)
{
    if (PenX_ >= X) return 0;
    // Looked up before anything changes, so an unknown class raises with pen and buffer intact.
    const TClassPixel& entry = ClassPixel(Index);
    if (!captured_ || Bits_.empty()) vb::raise(vb::err::SubscriptOutOfRange);
    if (entry.Transparent) {
        PenX_ = X;
        UpdatePixelPointer();
        return 0;
    }
    // X is exclusive: from pen 2, X = 4 paints columns 2 and 3, while X = 9 with XMax_ 4 paints 2
    // to 4.
    const int32_t run = X > XMax_ ? XMax_ - PenX_ + 1 : X - PenX_;
    uint8_t* p = Bits_.data() + Pixel_;
    for (int32_t i = 0; i < run; ++i, p += 3) {
        p[0] = entry.Blue;
        p[1] = entry.Green;
        p[2] = entry.Red;
    }
    if (pixelless_) {
        uint8_t* mark = painted_.data() + size_t(PenY_) * size_t(XMax_ + 1) + size_t(PenX_);
        std::memset(mark, 1, size_t(run));
    }
    PenX_ = X;
    UpdatePixelPointer();
    return run;
}

} // namespace ovngrid
