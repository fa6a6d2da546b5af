#pragma once
// Helpers of the grid drawing tests: an image with a device context on it,
// its pixels as characters, and three class colours.
#include "gdi/Gdi.h"
#include "map/grid/D2Grid.h"
#include "map/objects/Geometry.h"
#include "vb/Array.h"

#include <QImage>

#include <map>
#include <string>
#include <vector>

namespace griddrawtest {

// Red, green and blue for classes 1, 2 and 3.
inline vb::Array<int32_t> rgbClassColours()
{
    vb::Array<int32_t> colours(1, 3);
    colours(1) = gdi::RGB(255, 0, 0);
    colours(2) = gdi::RGB(0, 255, 0);
    colours(3) = gdi::RGB(0, 0, 255);
    return colours;
}

// The characters of the usual colours: r g b y (yellow) . (white) k (black).
inline const std::map<QRgb, char>& usualColours()
{
    static const std::map<QRgb, char> legend{{0xFFFF0000u, 'r'}, {0xFF00FF00u, 'g'}, {0xFF0000FFu, 'b'},
                                             {0xFFFFFFFFu, '.'}, {0xFF000000u, 'k'}, {0xFFFFFF00u, 'y'}};
    return legend;
}

// One character per pixel through the legend; '?' for other colours.
inline std::vector<std::string> picture(const QImage& image, const std::map<QRgb, char>& legend = usualColours())
{
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const auto it = legend.find(image.pixel(x, y) | 0xFF000000u);
            row += it == legend.end() ? '?' : it->second;
        }
        rows.push_back(row);
    }
    return rows;
}

// The map window a layer is drawn over and its scale (pixels per unit).
inline void setZoom(ovngrid::CD2Grid& g, double xMin, double xMax, double yMin, double yMax, double pixelsPerUnit)
{
    g.ZoomWindow()->setxMin(xMin);
    g.ZoomWindow()->setxMax(xMax);
    g.ZoomWindow()->setyMin(yMin);
    g.ZoomWindow()->setyMax(yMax);
    g.setPixelsPerX(pixelsPerUnit);
    g.setPixelsPerY(pixelsPerUnit);
}

// An image of w x h pixels filled with a colour and a device context on it.
struct GridCanvas {
    // dpi: the resolution the device reports (96 a screen's; more for an
    // image that stands for a printed page).
    GridCanvas(int w, int h, QColor fill = Qt::white, int dpi = 96) : image(w, h, QImage::Format_RGB32)
    {
        image.fill(fill);
        hdc = gdi::CreateImageDC(image, dpi, dpi);
    }
    ~GridCanvas() { gdi::DeleteDC(hdc); }
    GridCanvas(const GridCanvas&) = delete;
    GridCanvas& operator=(const GridCanvas&) = delete;
    std::vector<std::string> picture(const std::map<QRgb, char>& legend = usualColours()) const
    {
        return griddrawtest::picture(image, legend);
    }
    QImage image;
    int32_t hdc = 0;
};

} // namespace griddrawtest
