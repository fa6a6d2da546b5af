#pragma once
// Helpers of the renderers' tests: value arrays indexed (column, row) made
// from a function, white images with a device context, the classification
// snapshot of a classification; pictures are kept and their pixels counted
// through cmake/testmain/TestPictures.h.
#include "cmake/testmain/TestPictures.h"
#include "gdi/Gdi.h"
#include "map/classify/VariantArrays.h"
#include "map/contracts/Records.h"
#include "map/objects/DataProperties.h"
#include "map/rasterinfo/BilData.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

namespace rendertest {

// An array of columns c0..c1 by rows r0..r1 with value f(c, r).
template <class T>
ovninfo::AreaData valuesOf(int32_t c0, int32_t c1, int32_t r0, int32_t r1, const std::function<double(int, int)>& f)
{
    ovninfo::AreaArray<T> a;
    a.firstCol = c0;
    a.lastCol = c1;
    a.firstRow = r0;
    a.lastRow = r1;
    a.cells.resize(size_t(c1 - c0 + 1) * size_t(r1 - r0 + 1));
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c) a.at(c, r) = T(f(c, r));
    return a;
}

// A white RGB32 image with a device context on it.
struct Canvas {
    QImage image;
    int32_t dc = 0;
    // dpi: the resolution the device reports (96 a screen's; more for an
    // image that stands for a printed page).
    Canvas(int w, int h, QRgb fill = qRgb(255, 255, 255), int dpi = 96) : image(w, h, QImage::Format_RGB32)
    {
        image.fill(fill);
        dc = gdi::CreateImageDC(image, dpi, dpi);
    }
    ~Canvas() { gdi::DeleteDC(dc); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    // The pixel as 0x00BBGGRR.
    int32_t at(int x, int y) const
    {
        const QRgb p = image.pixel(x, y);
        return gdi::RGB(qRed(p), qGreen(p), qBlue(p));
    }
};

// A classification of n classes with limits L(0..n) and colours C(1..n).
inline void classify(CDataProperties& p, const std::vector<double>& limits, const std::vector<int32_t>& colours,
                     int32_t type = 7)
{
    const int32_t n = int32_t(colours.size());
    p.setClassificationType(type);
    p.setNrOfClasses(n);
    vb::Array<double> L(0, n);
    for (int32_t i = 0; i <= n; ++i) L(i) = limits[size_t(i)];
    vb::Array<int32_t> C(1, n);
    for (int32_t i = 1; i <= n; ++i) C(i) = colours[size_t(i - 1)];
    p.setLimits(ovnclsfy::toVariant(L));
    p.setColors(ovnclsfy::toVariant(C));
    p.setMinValue(limits.front());
    p.setMaxValue(limits.back());
}

// The snapshot the drawing pass takes of a classification.
inline TDataProperties snapshotOf(const CDataProperties& p)
{
    TDataProperties s;
    s.ClassificationType = p.ClassificationType();
    s.ClassificationFlipped = p.ClassificationFlipped();
    s.NrOfClasses = p.NrOfClasses();
    s.StepValue = p.StepValue();
    s.MaxValue = p.MaxValue();
    s.MinValue = p.MinValue();
    if (auto c = ovnclsfy::toLongArray(p.Colors())) s.Colors = *c;
    if (auto l = ovnclsfy::toDoubleArray(p.Limits())) s.Limits = *l;
    const auto special = [](const CDataValue& v) {
        TDataValue t;
        t.Enabled = v.Enabled();
        t.Color = v.Color();
        t.InLegend = v.InLegend();
        t.Max = v.Max();
        t.Min = v.Min();
        t.Transparent = v.Transparent();
        return t;
    };
    s.MissingValue = special(*p.MissingValue());
    s.NoDataValue = special(*p.NoDataValue());
    s.ZeroValue = special(*p.ZeroValue());
    s.Transparency = p.Transparency();
    s.OutOfRangeAsMissing = p.OutOfRangeAsMissing();
    return s;
}

} // namespace rendertest
