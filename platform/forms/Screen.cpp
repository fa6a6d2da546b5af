#include "forms/Screen.h"

#include "forms/Placement.h"

#include "forms/Application.h"
#include "vb/Error.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace forms {

namespace {

constexpr int32_t defaultTwipsPerPixel = 15; // 96 dpi

QScreen* primary()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::primaryScreen();
}

int32_t twipsPerPixelOf(double dpi)
{
    if (!(dpi > 0.0))
        return defaultTwipsPerPixel;
    const auto t = static_cast<int32_t>(std::lround(twipsPerInch / dpi));
    return t > 0 ? t : 1;
}

int32_t roundToInt(double v) { return static_cast<int32_t>(std::lround(v)); }

} // namespace

int32_t ScreenObject::TwipsPerPixelX() const
{
    if (fixedX_ > 0)
        return fixedX_;
    QScreen* s = primary();
    return s ? twipsPerPixelOf(s->logicalDotsPerInchX()) : defaultTwipsPerPixel;
}

int32_t ScreenObject::TwipsPerPixelY() const
{
    if (fixedY_ > 0)
        return fixedY_;
    QScreen* s = primary();
    return s ? twipsPerPixelOf(s->logicalDotsPerInchY()) : defaultTwipsPerPixel;
}

int32_t ScreenObject::Width() const
{
    QScreen* s = primary();
    return s ? s->geometry().width() * TwipsPerPixelX() : 0;
}

int32_t ScreenObject::Height() const
{
    QScreen* s = primary();
    return s ? s->geometry().height() * TwipsPerPixelY() : 0;
}

int32_t ScreenObject::MousePointer() const { return forms::MousePointer(); }
void ScreenObject::setMousePointer(int32_t pointer) const { forms::setMousePointer(pointer); }

void ScreenObject::setTwipsPerPixel(int32_t x, int32_t y)
{
    fixedX_ = x > 0 ? x : 0;
    fixedY_ = y > 0 ? y : 0;
}

ScreenObject& Screen()
{
    static ScreenObject screen;
    return screen;
}

int32_t pixelsToTwipsX(int32_t pixels) { return pixels * Screen().TwipsPerPixelX(); }
int32_t pixelsToTwipsY(int32_t pixels) { return pixels * Screen().TwipsPerPixelY(); }
double twipsToPixelsXF(double twips) { return twips / Screen().TwipsPerPixelX(); }
double twipsToPixelsYF(double twips) { return twips / Screen().TwipsPerPixelY(); }
int32_t twipsToPixelsX(int32_t twips) { return roundToInt(twipsToPixelsXF(twips)); }
int32_t twipsToPixelsY(int32_t twips) { return roundToInt(twipsToPixelsYF(twips)); }

// --- placement ----------------------------------------------------------------

namespace {

// The outer rectangle: the frame for a window, the geometry for a control.
// A window's frame as the frame keeper reads it, and before the window is
// framed the frame it will likely get: Qt's own reading can lag the window
// manager, and a form that enforced its least height against a frame not
// known yet grew past the screen the keeper had fitted it to (by its client
// area alone, before it was framed).
QRect outer(const QWidget* w) { return w->isWindow() ? w->geometry().marginsAdded(expectedFrame(w)) : w->geometry(); }

// The outer corner: for a window not framed yet with the frame it will
// likely get, as moveWindowFrameTo places it.
QPoint outerCorner(const QWidget* w)
{
    if (!w->isWindow()) return w->pos();
    const QMargins frame = expectedFrame(w);
    return w->geometry().topLeft() - QPoint(frame.left(), frame.top());
}

// Sets the outer size; a window's frame is added to its inner size.
void setOuterSize(QWidget* w, int outerWidth, int outerHeight)
{
    int dw = 0, dh = 0;
    if (w->isWindow()) {
        const QMargins frame = expectedFrame(w);
        dw = frame.left() + frame.right();
        dh = frame.top() + frame.bottom();
    }
    w->resize(std::max(0, outerWidth - dw), std::max(0, outerHeight - dh));
}

QWidget* checked(QWidget* w)
{
    if (!w)
        vb::raise(vb::err::ObjectVariableNotSet);
    return w;
}

const QWidget* checked(const QWidget* w)
{
    if (!w)
        vb::raise(vb::err::ObjectVariableNotSet);
    return w;
}

} // namespace

int32_t Left(const QWidget* w) { return pixelsToTwipsX(outerCorner(checked(w)).x()); }
int32_t Top(const QWidget* w) { return pixelsToTwipsY(outerCorner(checked(w)).y()); }
int32_t Width(const QWidget* w) { return pixelsToTwipsX(outer(checked(w)).width()); }
int32_t Height(const QWidget* w) { return pixelsToTwipsY(outer(checked(w)).height()); }
int32_t ScaleWidth(const QWidget* w) { return pixelsToTwipsX(checked(w)->width()); }
int32_t ScaleHeight(const QWidget* w) { return pixelsToTwipsY(checked(w)->height()); }

void setLeft(QWidget* w, int32_t twips) { moveWindowFrameTo(checked(w), QPoint(twipsToPixelsX(twips), outerCorner(w).y())); }
void setTop(QWidget* w, int32_t twips) { moveWindowFrameTo(checked(w), QPoint(outerCorner(w).x(), twipsToPixelsY(twips))); }
void setWidth(QWidget* w, int32_t twips) { setOuterSize(checked(w), twipsToPixelsX(twips), outer(w).height()); }
void setHeight(QWidget* w, int32_t twips) { setOuterSize(checked(w), outer(w).width(), twipsToPixelsY(twips)); }

void Move(QWidget* w, int32_t left, int32_t top, int32_t width, int32_t height)
{
    moveWindowFrameTo(checked(w), QPoint(twipsToPixelsX(left), twipsToPixelsY(top)));
    if (width >= 0 || height >= 0)
        setOuterSize(w, width >= 0 ? twipsToPixelsX(width) : outer(w).width(),
                     height >= 0 ? twipsToPixelsY(height) : outer(w).height());
}

int32_t WindowState(const QWidget* w)
{
    const Qt::WindowStates s = checked(w)->windowState();
    if (s & Qt::WindowMinimized)
        return vbMinimized;
    if (s & Qt::WindowMaximized)
        return vbMaximized;
    return vbNormal;
}

void setWindowState(QWidget* w, int32_t state)
{
    checked(w);
    switch (state) {
    case vbNormal: w->setWindowState(Qt::WindowNoState); break;
    case vbMinimized: w->setWindowState(Qt::WindowMinimized); break;
    case vbMaximized: w->setWindowState(Qt::WindowMaximized); break;
    default: vb::raise(vb::err::InvalidPropertyValue);
    }
}

} // namespace forms
