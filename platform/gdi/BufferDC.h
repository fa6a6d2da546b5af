#pragma once
// The off-screen buffer through which a widget draws: an RGB32 image of the
// widget's size with a device context on it. The widget draws on hdc() and
// shows image() in its paint event; resizing makes a new buffer (and a new
// device context) of the new size, filled with the background colour.
#include "gdi/Gdi.h"

#include <QImage>
#include <QSize>

namespace gdi {

class BufferDC {
public:
    explicit BufferDC(QSize size = QSize(1, 1), COLORREF background = 0xFFFFFF);
    ~BufferDC();
    BufferDC(const BufferDC&) = delete;
    BufferDC& operator=(const BufferDC&) = delete;

    HDC hdc() const { return dc_; }
    const QImage& image() const { return image_; }
    QSize size() const { return image_.size(); }
    // A new buffer when the size differs (at least 1 x 1); true when it did.
    bool resize(QSize size);
    // Fills the whole buffer with the background colour.
    void clear();

private:
    QImage image_;
    HDC dc_ = 0;
    COLORREF background_;
};

} // namespace gdi
