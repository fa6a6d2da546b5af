/*
 * Keeps an image and the device context drawing on it in step: a change of size replaces both, and
 * the image is filled before the new context is made.
 */
#include "gdi/BufferDC.h"

#include <algorithm>

namespace gdi {

BufferDC::BufferDC(QSize size, COLORREF background) : background_(background) { resize(size); }

BufferDC::~BufferDC() { DeleteDC(dc_); }

bool BufferDC::resize(QSize size)
{
    size = size.expandedTo(QSize(1, 1));
    if (dc_ && size == image_.size()) return false;
    // The context points at image_ and may have a painter open on it, so it goes before the image
    // is replaced.
    DeleteDC(dc_);
    image_ = QImage(size, QImage::Format_RGB32);
    clear();
    dc_ = CreateImageDC(image_);
    return true;
}

void BufferDC::clear() { image_.fill(toQColor(background_)); }

} // namespace gdi
