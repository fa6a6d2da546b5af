/*
 * Turns pictures from several sources into one padded, bottom-up 24-bit frame. The public creating
 * members reduce their source to a QImage and hand it to CreateFromBitmap, which checks the size,
 * scales to the fixed size if one is set, and fills the buffer. The header and the held mark are
 * set last, so a failed attempt leaves no frame held.
 */
#include "map/avi/Dib.h"

#include "forms/Picture.h"

#include <QImageReader>
#include <QPaintDevice>
#include <QPixmap>
#include <QWidget>

#include <cstring>
#include <limits>

namespace ovnavi {

// Sizes are worked out in 64 bits so the limit tests themselves cannot overflow for 32-bit sides.
// Rows are rounded up to 4 bytes: width 5 gives (15 + 3) / 4 * 4 = 16, and height 4 then gives 64
// bytes. On failure the caller's header is left untouched.
bool dibHeader(int64_t width, int64_t height, video::BitmapInfoHeader& header)
{
    constexpr int64_t limit = std::numeric_limits<int32_t>::max();
    if (width < 0 || height < 0 || width * 3 + 3 > limit) return false;
    const int64_t stride = (width * 3 + 3) / 4 * 4;
    if (stride * height > limit) return false;
    header = video::BitmapInfoHeader{};
    header.biWidth = int32_t(width);
    header.biHeight = int32_t(height);
    header.biSizeImage = uint32_t(stride * height);
    return true;
}

int32_t CDib::Stride() const
{
    return held_ ? (info_.biWidth * 3 + 3) / 4 * 4 : 0;
}

void CDib::Clear()
{
    // The picture is gone; its memory stays for the next frame of the same size.
    held_ = false;
}

bool CDib::CreateFromBitmap(const QImage& source)
{
    Clear();
    if (source.isNull()) return false;
    video::BitmapInfoHeader header;
    // The source's own size must pass even when the picture is about to be scaled down to the
    // fixed size.
    if (!dibHeader(source.width(), source.height(), header)) return false;
    QImage image = source;
    if (fixed_ && (header.biWidth != fixedInfo_.biWidth || header.biHeight != fixedInfo_.biHeight)) {
        image = source.scaled(fixedInfo_.biWidth, fixedInfo_.biHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (image.isNull()) return false;
        header = fixedInfo_;
    }
    const int w = header.biWidth, h = header.biHeight;
    const int stride = (w * 3 + 3) / 4 * 4;
    // The buffer is kept between frames: only its size changes.
    bits_.resize(qsizetype(header.biSizeImage));
    char* out = bits_.data();
    // BGR888 stores blue, green, red in memory, the byte order of a 24-bit DIB, so whole rows can
    // be copied.
    image = image.convertToFormat(QImage::Format_BGR888);
    if (image.isNull()) return false;
    for (int y = 0; y < h; ++y) {
        char* row = out + qsizetype(y) * stride;
        std::memcpy(row, image.constScanLine(h - 1 - y), size_t(w) * 3);
        // The padding must be cleared because the reused buffer may hold old or uninitialised
        // bytes; for width 5 this is one byte per row.
        std::memset(row + 3 * w, 0, size_t(stride - 3 * w));
    }
    info_ = header;
    held_ = true;
    return true;
}

bool CDib::CreateFromWindow(QWidget* hWnd)
{
    Clear();
    if (!hWnd) return false;
    return CreateFromBitmap(hWnd->grab().toImage());
}

bool CDib::CreateFromDC(QPaintDevice* hDC)
{
    Clear();
    if (!hDC) return false;
    // The device type decides the cast, so each static_cast matches the real class.
    switch (hDC->devType()) {
    case QInternal::Image: return CreateFromBitmap(*static_cast<QImage*>(hDC));
    case QInternal::Pixmap: return CreateFromBitmap(static_cast<QPixmap*>(hDC)->toImage());
    case QInternal::Widget: return CreateFromWindow(static_cast<QWidget*>(hDC));
    default: return false;
    }
}

bool CDib::CreateFromPicture(const QPixmap& hBitmap)
{
    return CreateFromBitmap(hBitmap.toImage());
}

bool CDib::CreateFromPicture(const QImage& hBitmap)
{
    return CreateFromBitmap(hBitmap);
}

bool CDib::CreateFromFile(const QString& Filename)
{
    Clear();
    if (!Filename.isEmpty()) {
        // Icons and drawings are pictures of the old loader too, but not bitmaps.
        const QByteArray format = QImageReader(Filename).format().toLower();
        if (format == "ico" || format == "cur" || format == "icns" || format == "svg" || format == "svgz"
            || format == "wmf" || format == "emf")
            return false;
    }
    return CreateFromBitmap(forms::LoadPictureImage(Filename));
}

bool CDib::SetFixedSize(bool FixSize, int32_t width, int32_t height)
{
    video::BitmapInfoHeader header;
    // A refused size also switches off a fixed size set earlier. The frame now held is not changed
    // either way; the setting acts on the next one created.
    if (!FixSize || width == 0 || height == 0 || !dibHeader(width, height, header)) {
        fixed_ = false;
        return false;
    }
    fixedInfo_ = header;
    fixed_ = true;
    return true;
}

} // namespace ovnavi
