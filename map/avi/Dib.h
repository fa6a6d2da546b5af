#pragma once
// CDib: the writer's holder of one frame. It turns a window, a paint device,
// a picture or a picture file into a bottom-up 24-bit device-independent
// bitmap (rows of ((width * 3 + 3) div 4) * 4 bytes, the picture's last row
// first) and can resample every picture to one fixed frame size (nearest
// neighbour). The bits and the 40-byte header go to the AVI writer as they are.
#include "video/AviFile.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>

class QPaintDevice;
class QPixmap;
class QWidget;

namespace ovnavi {

// The 24-bit header of a picture of w x h; false when w or h is negative or
// the stride or image size does not fit a signed 32-bit integer.
bool dibHeader(int64_t width, int64_t height, video::BitmapInfoHeader& header);

class CDib {
public:
    CDib() = default;
    ~CDib() { Clear(); }
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    // Each creating member first discards the picture held, then answers
    // true when it holds the new one (the old "DIB handle" other than 0).
    // The window's client area, as the window draws itself.
    bool CreateFromWindow(QWidget* hWnd);
    // What a paint device holds: an image, a pixmap or a window; other
    // devices (printers, recordings) give false.
    bool CreateFromDC(QPaintDevice* hDC);
    bool CreateFromPicture(const QPixmap& hBitmap);
    bool CreateFromPicture(const QImage& hBitmap);
    // A picture file (BMP, GIF, JPEG and the other bitmap formats Qt reads).
    // An icon or a drawing (metafile, SVG) gives false; a missing file raises
    // 53 and a file that holds no picture 481.
    bool CreateFromFile(const QString& Filename);

    // Sets (true) or clears the fixed frame size. False, and the fixed size
    // off, when FixSize is false, a side is 0 or the size is absurd; the
    // fixed-size header then keeps its values.
    bool SetFixedSize(bool FixSize, int32_t width, int32_t height);
    bool FixedSize() const { return fixed_; }

    void Clear();
    bool Holding() const { return held_; }

    int32_t Width() const { return held_ ? info_.biWidth : 0; }
    int32_t Height() const { return held_ ? info_.biHeight : 0; }
    int32_t SizeImage() const { return held_ ? int32_t(info_.biSizeImage) : 0; }
    int32_t Stride() const;
    const video::BitmapInfoHeader& BitmapInfo() const { return info_; }
    const uint8_t* Bits() const { return held_ ? reinterpret_cast<const uint8_t*>(bits_.constData()) : nullptr; }
    static constexpr int32_t HeaderSize() { return 40; }
    static constexpr int16_t BitDepth() { return 24; }

private:
    bool CreateFromBitmap(const QImage& image);

    QByteArray bits_;
    video::BitmapInfoHeader info_{};
    video::BitmapInfoHeader fixedInfo_{};
    bool fixed_ = false;
    bool held_ = false;
};

} // namespace ovnavi
