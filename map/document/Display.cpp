/*
 * Converts between world coordinates and device pixels by means of two rectangles, the frame in
 * pixels and the zoom extent in world units. SetDisplay writes both, then FitZoomExtent enlarges
 * the extent until its shape matches the viewport, so the extent held afterwards can be larger
 * than the one asked for. The conversions store no scale; they derive it from the rectangles at
 * each call. Pixel rows grow downward and world y upward, so the y conversions measure from the
 * extent's yMax.
 */
#include "map/document/Display.h"

#include "forms/Screen.h"
#include "map/document/Labels.h"
#include "map/document/MapLib.h"
#include "vb/Conversion.h"

#include <cmath>

CDisplay::CDisplay()
{
    const double tx = forms::Screen().TwipsPerPixelX(), ty = forms::Screen().TwipsPerPixelY();
    // A screen that reports no vertical twips is treated as having square pixels, which avoids
    // dividing by zero.
    Aspect_ = ty != 0 ? tx / ty : 1.0;
}

namespace {
// Both edges belong to the range, hence the + 1: 0..99 is 100 pixels. The 64-bit sum lets an
// overflow reach the checked conversion instead of wrapping.
int32_t pixelsAcross(int32_t lo, int32_t hi) { return vb::toInt32Checked(int64_t(hi) - lo + 1); }
int32_t toPixel(double v) { return vb::toInt32Checked(static_cast<int64_t>(std::floor(vb::checkFinite(v)))); }
} // namespace

double CDisplay::YperPixel() const
{
    const int32_t h = pixelsAcross(Frame_->yMin(), Frame_->yMax());
    if (h == 0) return 1;
    return std::fabs((ZoomExtent_->yMax() - ZoomExtent_->yMin()) / h);
}

double CDisplay::XperPixel() const
{
    const int32_t w = pixelsAcross(Frame_->xMin(), Frame_->xMax());
    if (w == 0) return 1;
    return std::fabs((ZoomExtent_->xMax() - ZoomExtent_->xMin()) / w);
}

int32_t CDisplay::XToPixel(double x) const
{
    const double s = vb::Div(double(pixelsAcross(Frame_->xMin(), Frame_->xMax())), ZoomExtent_->xMax() - ZoomExtent_->xMin());
    // The small addition keeps a product that rounding left just under a whole number from falling
    // to the pixel before. With frame 0..99 and extent 0..50 the scale is 2, so x = 10 gives pixel
    // 20.
    const double off = std::floor(vb::checkFinite((x - ZoomExtent_->xMin()) * s + 0.000001));
    return vb::toInt32Checked(int64_t(Frame_->xMin()) + toPixel(off));
}

int32_t CDisplay::YToPixel(double y) const
{
    const double s = vb::Div(double(pixelsAcross(Frame_->yMin(), Frame_->yMax())), ZoomExtent_->yMax() - ZoomExtent_->yMin());
    const double off = std::floor(vb::checkFinite((ZoomExtent_->yMax() - y) * s + 0.000001));
    return vb::toInt32Checked(int64_t(Frame_->yMin()) + toPixel(off));
}

double CDisplay::PixeltoX(int32_t pix) const
{
    const double u = vb::Div(ZoomExtent_->xMax() - ZoomExtent_->xMin(), double(pixelsAcross(Frame_->xMin(), Frame_->xMax())));
    // This is the world x of the pixel's left edge, not of its middle.
    return vb::toInt32Checked(int64_t(pix) - Frame_->xMin()) * u + ZoomExtent_->xMin();
}

double CDisplay::PixeltoY(int32_t pix) const
{
    const double u = vb::Div(ZoomExtent_->yMax() - ZoomExtent_->yMin(), double(pixelsAcross(Frame_->yMin(), Frame_->yMax())));
    return ZoomExtent_->yMax() - vb::toInt32Checked(int64_t(pix) - Frame_->yMin()) * u;
}

bool CDisplay::SetDisplay(double xMin, double yMin, double xMax, double yMax, double vpLeft, double vpTop,
                          double vpWidth, double vpHeight)
{
    // Labels placed for the previous view must not block labels in the new one.
    ovnMap::ClearLabelEdges();
    // The right edge is the last pixel inside: left 0 and width 100 give 0..99.
    const int32_t l = vb::CLng(vpLeft), r = vb::CLng(vpLeft + vpWidth - 1);
    const int32_t t = vb::CLng(vpTop), b = vb::CLng(vpTop + vpHeight - 1);
    for (const auto& f : {Frame_, Viewport_}) {
        f->setxMin(l);
        f->setxMax(r);
        f->setyMin(t);
        f->setyMax(b);
    }
    ZoomExtent_->setxMin(xMin);
    ZoomExtent_->setxMax(xMax);
    ZoomExtent_->setyMin(yMin);
    ZoomExtent_->setyMax(yMax);
    return FitZoomExtent();
}

bool CDisplay::FitZoomExtent()
{
    const auto& F = *Frame_;
    auto& Z = *ZoomExtent_;
    if (F.xMin() == F.xMax() || F.yMin() == F.yMax()) {
        Valid_ = false;
        return false;
    }
    if (Z.yMin() == Z.yMax() || Z.xMin() == Z.xMax()) {
        Valid_ = false;
        return false;
    }
    try {
        // The sign of Aspect_ has no bearing on the shape, so only its size counts. A viewport 200
        // wide and 100 high with aspect 1 gives a target of 2.
        const double target = vb::Div(std::fabs(Aspect_) * (double(Viewport_->xMax()) - Viewport_->xMin()),
                                      double(Viewport_->yMax()) - Viewport_->yMin());
        if (!IgnoreAspect_) {
            const double r = vb::Div(Z.xMax() - Z.xMin(), Z.yMax() - Z.yMin());
            if (r <= target) {
                // Too narrow: keep the height and widen about the centre. With target 2, an extent
                // of 0..10 both ways gets w = 20 and x becomes -5..15.
                const double w = vb::checkFinite((Z.yMax() - Z.yMin()) * target);
                const double c = (Z.xMin() + Z.xMax()) / 2;
                Z.setxMin(c - w / 2);
                Z.setxMax(Z.xMin() + w);
            } else {
                // Too wide: keep the width and grow the height. With target 2, an extent 40 wide
                // and 0..10 high gets h = 20 and y becomes -5..15.
                const double h = vb::Div(Z.xMax() - Z.xMin(), target);
                const double c = (Z.yMax() + Z.yMin()) / 2;
                Z.setyMin(c - h / 2);
                Z.setyMax(Z.yMin() + h);
            }
        }
    } catch (const vb::Error& e) {
        ovnMap::raiseMapError(mplErrInvalidZoomWindow, QStringLiteral("Invalid Zoom window"), &e);
    }
    Valid_ = true;
    return true;
}
