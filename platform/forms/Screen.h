#pragma once
// The screen in twips (1/1440 inch; 15 twips per pixel at 96 dpi) and window
// placement in twips over QWidget: Left, Top, Width, Height, ScaleWidth,
// ScaleHeight, Move and WindowState, as the old forms measured them.
#include <QWidget>
#include <cstdint>

namespace forms {

inline constexpr int32_t twipsPerInch = 1440;

class ScreenObject {
public:
    // Twips per screen pixel: 1440 / logical dpi, whole (15 at 96 dpi).
    int32_t TwipsPerPixelX() const;
    int32_t TwipsPerPixelY() const;
    // Size of the primary screen in twips.
    int32_t Width() const;
    int32_t Height() const;
    // The application-wide mouse pointer (same as forms::MousePointer).
    int32_t MousePointer() const;
    void setMousePointer(int32_t pointer) const;

    // Fixes the twips per pixel (tests, or a screen without dpi); 0 returns to
    // the screen's own value.
    void setTwipsPerPixel(int32_t x, int32_t y);

private:
    int32_t fixedX_ = 0, fixedY_ = 0;
};

ScreenObject& Screen();

// Conversions, rounding to the nearest whole unit (halves away from zero).
int32_t pixelsToTwipsX(int32_t pixels);
int32_t pixelsToTwipsY(int32_t pixels);
int32_t twipsToPixelsX(int32_t twips);
int32_t twipsToPixelsY(int32_t twips);
double twipsToPixelsXF(double twips);
double twipsToPixelsYF(double twips);

// Window states.
enum FormWindowStateConstants : int32_t { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

// Placement of a widget in twips. For a top-level window Left, Top, Width
// and Height are those of its frame on the screen; for a control they are its
// geometry in its parent. ScaleWidth/ScaleHeight are the inner size.
int32_t Left(const QWidget* w);
int32_t Top(const QWidget* w);
int32_t Width(const QWidget* w);
int32_t Height(const QWidget* w);
int32_t ScaleWidth(const QWidget* w);
int32_t ScaleHeight(const QWidget* w);
void setLeft(QWidget* w, int32_t twips);
void setTop(QWidget* w, int32_t twips);
void setWidth(QWidget* w, int32_t twips);
void setHeight(QWidget* w, int32_t twips);
// Move(left, top, width, height); a negative width or height keeps the current one.
void Move(QWidget* w, int32_t left, int32_t top, int32_t width = -1, int32_t height = -1);

int32_t WindowState(const QWidget* w);
// vbNormal, vbMinimized or vbMaximized; another value raises error 380.
void setWindowState(QWidget* w, int32_t state);

} // namespace forms
