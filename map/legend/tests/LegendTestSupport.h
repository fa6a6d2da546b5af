#pragma once
// Helpers of the legend library's tests: the error a call raises, a record
// of events, pixel probes of images.
#include "map/legend/LegendLib.h"

#include "vb/tests/QtPrint.h"

#include <QColor>
#include <QImage>
#include <QStringList>

#include <functional>

namespace legend_test {

struct Raised {
    int32_t number = 0;
    QString source;
    QString description;
};

// The error a call raises; number 0 when it raises none.
inline Raised raisedBy(const std::function<void()>& call)
{
    try {
        call();
    } catch (const vb::Error& e) {
        return {e.number(), e.source(), e.description()};
    }
    return {};
}

inline int32_t errorOf(const std::function<void()>& call) { return raisedBy(call).number; }

// A pixel of an image as 0x00BBGGRR.
inline gdi::COLORREF pixelAt(const QImage& image, int x, int y)
{
    return gdi::fromQColor(QColor::fromRgb(image.pixel(x, y)));
}

// The bounding box of every pixel that differs from the background.
inline QRect inkedArea(const QImage& image, gdi::COLORREF background)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (pixelAt(image, x, y) != background) r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace legend_test
