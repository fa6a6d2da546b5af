#pragma once
// The placement a window keeps between runs: its state and the rectangle of
// its client area (inside the frame) in twips, for a maximised window the
// rectangle it returns to. The client area is what Qt sets whether or not
// the window manager has framed the window yet, so a placement stored and
// restored this way comes back unchanged: a window neither grows by its
// frame nor creeps up by its title bar from run to run.
#include <QWidget>
#include <cstdint>

namespace forms {

struct WindowPlacement {
    int32_t state = 0; // vbNormal, vbMinimized, vbMaximized
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const WindowPlacement&) const = default;
};

// The window's placement; a minimised window answers its state and zeros.
WindowPlacement windowPlacement(const QWidget* window);

// Gives the window the placement: first the state (error 380 for another
// value); a normal window then gets the client rectangle, no larger than
// the available area of the screen it lies most on and moved onto it with
// its whole frame, title bar included: the window's own frame once it is
// framed, before that the frame of another framed window of the program,
// and the window is fitted again once the window manager has framed it. A
// width or height of 0 or less keeps the window's own size.
void setWindowPlacement(QWidget* window, const WindowPlacement& placement);

// The client rectangle in pixels moved (and, with shrink, shrunk) onto the
// available area of a screen: the screen holding most of it (else the
// primary one). The frame margins, when known, stay on the screen too; a
// rectangle too big to fit keeps its top left corner, and with it the
// title bar, on the screen.
QRect keptOnScreen(const QRect& client, const QMargins& frame = {}, bool shrink = true);

// A window being shown: once the window manager has framed it, its whole
// frame is fitted onto the screen, made smaller where the screen is smaller
// (the window manager may put a window taller than the screen with its title
// bar above it), and while it settles moved back when it grows past the
// screen's edge. A window already watched, or already framed (shown again),
// is left alone.
void keepFrameOnScreen(QWidget* window);

// The largest client area (pixels) a window can have with its whole frame
// on the screen it lies on (the primary one before it is shown): the
// screen's available area less the frame the window has or will get.
QSize roomOnScreen(const QWidget* window);

} // namespace forms
