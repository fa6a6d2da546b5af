/*
 * Holds the value objects for extents, integer frames, points, zoom ranges and windows. Setters
 * store the value and then raise Changed with the property name, without comparing, ordering or
 * limiting anything. Clone builds a new object through those setters; setClone, where defined,
 * writes the fields directly and raises no event. Width and height of extent and frame are worked
 * out on each call by the two difference helpers, which raise an overflow error for a result that
 * does not fit.
 */
#include "map/objects/Geometry.h"

#include <cmath>
#include <limits>

namespace {

// Shared by extent and frame, so both report the same property names. They are built during static
// initialisation, so no other static initialiser may call these setters beforehand.
const QString kxMin = QStringLiteral("xMin");
const QString kxMax = QStringLiteral("xMax");
const QString kyMin = QStringLiteral("yMin");
const QString kyMax = QStringLiteral("yMax");

// A difference of two doubles; the runtime raised overflow rather than let
// an infinite or undefined result through.
double difference(double hi, double lo)
{
    const double d = hi - lo;
    // Two finite limits can still fail: 1e308 minus -1e308 exceeds the largest double, becomes
    // infinite and raises the error. NaN in either limit ends here as well.
    if (!std::isfinite(d)) vb::raise(vb::err::Overflow);
    return d;
}

int32_t difference(int32_t hi, int32_t lo)
{
    // Widening one operand makes the subtraction 64-bit. With 2000000000 and -2000000000 it gives
    // 4000000000, which the check below rejects; in 32 bits the overflow would be undefined before
    // any check could run.
    const int64_t d = static_cast<int64_t>(hi) - lo;
    if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
        vb::raise(vb::err::Overflow);
    return static_cast<int32_t>(d);
}

} // namespace

// ---- CExtent ------------------------------------------------------------------

std::vector<com::Guid> CExtent::interfaceIds() const { return com::joinIds({{IID}, IExtent::ids()}); }

std::shared_ptr<CExtent> CExtent::Clone() const
{
    auto copy = std::make_shared<CExtent>();
    copy->setxMax(xMax_);
    copy->setxMin(xMin_);
    copy->setyMax(yMax_);
    copy->setyMin(yMin_);
    return copy;
}

// Not an absolute value: yMax 10 and yMin 25 give -15.
double CExtent::Height() const { return difference(yMax_, yMin_); }
double CExtent::Width() const { return difference(xMax_, xMin_); }

void CExtent::setyMax(double v)
{
    yMax_ = v;
    Changed(kyMax);
}
void CExtent::setyMin(double v)
{
    yMin_ = v;
    Changed(kyMin);
}
void CExtent::setxMax(double v)
{
    xMax_ = v;
    Changed(kxMax);
}
void CExtent::setxMin(double v)
{
    xMin_ = v;
    Changed(kxMin);
}

// ---- CFrame -------------------------------------------------------------------

std::vector<com::Guid> CFrame::interfaceIds() const { return com::joinIds({{IID}, IFrame::ids()}); }

std::shared_ptr<CFrame> CFrame::Clone() const
{
    auto copy = std::make_shared<CFrame>();
    copy->setxMax(xMax_);
    copy->setxMin(xMin_);
    copy->setyMax(yMax_);
    copy->setyMin(yMin_);
    return copy;
}

int32_t CFrame::IFrame_Width() { return difference(xMax_, xMin_); }
int32_t CFrame::IFrame_Height() { return difference(yMax_, yMin_); }

void CFrame::setyMax(int32_t v)
{
    yMax_ = v;
    Changed(kyMax);
}
void CFrame::setyMin(int32_t v)
{
    yMin_ = v;
    Changed(kyMin);
}
void CFrame::setxMax(int32_t v)
{
    xMax_ = v;
    Changed(kxMax);
}
void CFrame::setxMin(int32_t v)
{
    xMin_ = v;
    Changed(kxMin);
}

// ---- CPoint -------------------------------------------------------------------

std::vector<com::Guid> CPoint::interfaceIds() const { return com::joinIds({{IID}, IPoint::ids()}); }

std::shared_ptr<CPoint> CPoint::Clone() const
{
    auto copy = std::make_shared<CPoint>();
    copy->setX(X_);
    copy->setY(Y_);
    return copy;
}

void CPoint::setX(double v)
{
    X_ = v;
    Changed(QStringLiteral("X"));
}
void CPoint::setY(double v)
{
    Y_ = v;
    Changed(QStringLiteral("Y"));
}

// ---- CZoomRange -----------------------------------------------------------------

std::vector<com::Guid> CZoomRange::interfaceIds() const { return com::joinIds({{IID}, IZoomRange::ids()}); }

std::shared_ptr<CZoomRange> CZoomRange::Clone() const
{
    auto copy = std::make_shared<CZoomRange>();
    copy->setMax(Max_);
    copy->setMin(Min_);
    return copy;
}

void CZoomRange::setClone(const std::shared_ptr<CZoomRange>& source)
{
    const auto& from = ovnMObj::requirePart(source);
    // Both limits are read before either is written, so the pair comes from one state of the
    // source even if that is this very object.
    const double max = from->Max();
    const double min = from->Min();
    Max_ = max;
    Min_ = min;
}

void CZoomRange::IZoomRange_setClone(const std::shared_ptr<IZoomRange>& source)
{
    setClone(ovnMObj::requireOwn<CZoomRange>(source));
}

void CZoomRange::setMax(double v)
{
    Max_ = v;
    Changed(QStringLiteral("Max"));
}
void CZoomRange::setMin(double v)
{
    Min_ = v;
    Changed(QStringLiteral("Min"));
}

// ---- CWindow ------------------------------------------------------------------

std::vector<com::Guid> CWindow::interfaceIds() const { return com::joinIds({{IID}, IWindow::ids()}); }

std::shared_ptr<CWindow> CWindow::Clone() const
{
    auto copy = std::make_shared<CWindow>();
    copy->setHeight(Height_);
    copy->setLeft(Left_);
    copy->setTop(Top_);
    copy->setWidth(Width_);
    copy->setWindowState(WindowState_);
    return copy;
}

void CWindow::setClone(const std::shared_ptr<CWindow>& source)
{
    // Checked before the first assignment, so a missing source leaves the window as it was.
    const auto& from = ovnMObj::requirePart(source);
    Height_ = from->Height();
    Left_ = from->Left();
    Top_ = from->Top();
    Width_ = from->Width();
    WindowState_ = from->WindowState();
}

void CWindow::IWindow_setClone(const std::shared_ptr<IWindow>& source)
{
    setClone(ovnMObj::requireOwn<CWindow>(source));
}

// Changes the stored state alone; height, width, top and left keep their values.
void CWindow::setWindowState(int32_t v)
{
    WindowState_ = v;
    Changed(QStringLiteral("WindowState"));
}
void CWindow::setHeight(float v)
{
    Height_ = v;
    Changed(QStringLiteral("Height"));
}
void CWindow::setWidth(float v)
{
    Width_ = v;
    Changed(QStringLiteral("Width"));
}
void CWindow::setTop(float v)
{
    Top_ = v;
    Changed(QStringLiteral("Top"));
}
void CWindow::setLeft(float v)
{
    Left_ = v;
    Changed(QStringLiteral("Left"));
}
