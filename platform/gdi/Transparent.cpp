#include "gdi/Transparent.h"

#include <algorithm>

namespace gdi {

bool TransparentBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t xSrc,
                    int32_t ySrc, int32_t wSrc, int32_t hSrc, COLORREF transparent)
{
    const QImage* source = dcImage(src);
    if (!isValidDC(dest) || !source || width < 0 || height < 0 || wSrc < 0 || hSrc < 0) return false;
    if (width == 0 || height == 0 || wSrc == 0 || hSrc == 0) return true;

    // The source block in device pixels, taken at the destination's size.
    POINT corners[2] = {{xSrc, ySrc}, {xSrc + wSrc, ySrc + hSrc}};
    LPtoDP(src, corners, 2);
    const QRect block = QRect(QPoint(corners[0].x, corners[0].y), QPoint(corners[1].x - 1, corners[1].y - 1))
                            .normalized();
    const QRgb key = toQColor(transparent).rgb() & 0xFFFFFF;
    if (!dcImage(dest)) {
        // A device without pixels to read (a printer): the source goes over
        // it with the key colour's pixels left out by their alpha, at its
        // own size, or the block's where that is smaller; the device
        // stretches it, and keeps it exactly (compressed as a photograph,
        // thin lines would take the colours beside them). Enlarged first,
        // an image made for a page would grow to the page's pixels
        // (13699 x 9583 at 1200 dots per inch on A4), gigabytes on the way
        // to the device.
        QImage masked;
        if (block.width() <= width && block.height() <= height) {
            // Copied and masked in one pass.
            masked = QImage(block.size(), QImage::Format_ARGB32);
            const QImage rgb = source->format() == QImage::Format_RGB32 || source->format() == QImage::Format_ARGB32
                                   ? *source
                                   : source->convertToFormat(QImage::Format_RGB32);
            const QRect inside = block & rgb.rect();
            masked.fill(Qt::transparent);
            for (int row = inside.top(); row <= inside.bottom(); ++row) {
                const auto* from = reinterpret_cast<const QRgb*>(rgb.constScanLine(row));
                auto* to = reinterpret_cast<QRgb*>(masked.scanLine(row - block.top()));
                for (int col = inside.left(); col <= inside.right(); ++col)
                    to[col - block.left()] = (from[col] & 0xFFFFFF) == key ? 0 : (from[col] | 0xFF000000u);
            }
        } else {
            masked = source->copy(block).convertToFormat(QImage::Format_ARGB32);
            masked = masked.scaled(std::min(width, masked.width()), std::min(height, masked.height()),
                                   Qt::IgnoreAspectRatio, Qt::FastTransformation);
            for (int row = 0; row < masked.height(); ++row) {
                auto* line = reinterpret_cast<QRgb*>(masked.scanLine(row));
                for (int col = 0; col < masked.width(); ++col)
                    if ((line[col] & 0xFFFFFF) == key) line[col] = 0;
            }
        }
        return StretchImage(dest, x, y, width, height, masked, 0, 0, masked.width(), masked.height(), SRCCOPY,
                            StretchSampling::LeadingEdge, ImageKeeping::Exactly);
    }

    QImage piece = source->copy(block).convertToFormat(QImage::Format_RGB32);
    if (piece.size() != QSize(width, height)) piece = piece.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);

    // What the destination holds there now, with the opaque source pixels
    // laid over it, goes back in one copy (so mapping and clipping of the
    // destination act as for any other copy).
    QImage result(width, height, QImage::Format_RGB32);
    result.fill(Qt::white);
    const HDC scratch = CreateImageDC(result);
    const bool read = BitBlt(scratch, 0, 0, width, height, dest, x, y, SRCCOPY);
    DeleteDC(scratch);
    if (!read) return false;
    for (int row = 0; row < height; ++row) {
        const auto* from = reinterpret_cast<const QRgb*>(piece.constScanLine(row));
        auto* to = reinterpret_cast<QRgb*>(result.scanLine(row));
        for (int col = 0; col < width; ++col)
            if ((from[col] & 0xFFFFFF) != key) to[col] = from[col];
    }
    const HDC back = CreateImageDC(result);
    const bool written = BitBlt(dest, x, y, width, height, back, 0, 0, SRCCOPY);
    DeleteDC(back);
    return written;
}

} // namespace gdi
