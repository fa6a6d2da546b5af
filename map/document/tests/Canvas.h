#pragma once
// A white image with a device context on it, for the drawing tests.
#include "gdi/Gdi.h"

#include <QImage>

struct Canvas {
    QImage image;
    int32_t dc = 0;
    explicit Canvas(int w = 200, int h = 200) : image(w, h, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        dc = gdi::CreateImageDC(image);
    }
    ~Canvas() { gdi::DeleteDC(dc); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    bool inked(int x, int y) const { return (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF; }
};
