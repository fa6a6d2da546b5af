#pragma once
// The placement a window keeps between runs: its state and the rectangle of
// its client area (inside the frame) in twips, for a maximised window the
// rectangle it returns to. The client area is what Qt sets whether or not
// the window manager has framed the window yet, so a placement stored and
// restored this way comes back unchanged: a window neither grows by its
// frame nor creeps up by its title bar from run to run.
//
// Fitting a window to the screen goes through the helpers here alone: the
// available area of a screen (`availableArea`, `availableAreaFor`), the room
// a window has on it with its frame (`roomOnScreen`) and the fit of a client
// rectangle with its frame into an area (`fitFrame`, `keptOnScreen`).
#include "forms/FrameKeeping.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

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
// its whole frame, title bar and bottom border included: the window's own
// frame once it is framed, before that the frame of another framed window
// of the program; the window's frame keeper fits it again once the window
// manager has framed and placed it. A width or height of 0 or less keeps
// the window's own size.
void setWindowPlacement(QWidget* window, const WindowPlacement& placement);

// The client rectangle fitted into the area: moved (and, with shrink, made
// smaller) so that it lies there with its frame. A rectangle too big for the
// area (shrink off, or a frame larger than the area) keeps its top left
// corner, and with it the title bar, inside it. An empty area leaves the
// rectangle as it is.
QRect fitFrame(const QRect& client, const QMargins& frame, const QRect& area, bool shrink = true);

// The available area (without panels and docks) of the screen that holds
// most of the rectangle, else of the primary screen; empty without a screen.
QRect availableAreaFor(const QRect& outer);

// The available area of the screen the window is on (the primary screen
// before it is shown, and for no window); `otherwise` without a screen.
QRect availableArea(const QWidget* window = nullptr, const QRect& otherwise = {});

// The client rectangle in pixels fitted (fitFrame) into the available area of
// the screen holding most of it with its frame.
QRect keptOnScreen(const QRect& client, const QMargins& frame = {}, bool shrink = true);

// The largest client area (pixels) a window can have with its whole frame
// on the screen it lies on (the primary one before it is shown): the
// screen's available area less the frame the window has or will get.
QSize roomOnScreen(const QWidget* window);

// A window being shown gets its whole frame onto the screen once the window
// manager has framed it (made smaller where the screen is smaller, as a
// window manager may put a window taller than the screen with its title bar
// above it), by the rules of FrameKeeping.h. One keeper per window, a child
// of the window: showing the window again or restoring a placement uses
// the one it has. Nothing watches where frames are never reported.
void keepFrameOnScreen(QWidget* window);

// Where the frame keeper learns about frames: the window system, or a
// test's stand-in.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual Framing framing(const QWidget* window) const = 0;
    // The frame around the window's client area; null while not known.
    virtual QMargins frame(const QWidget* window) const = 0;
    // The window system shows the window.
    virtual bool exposed(const QWidget* window) const = 0;
};

// The frame around a window's client area once it is known, as the frame
// keeper takes it (null where the window is not framed, not yet, or while a
// reading does not fit the window's size): what the VB sizes and places of a
// form (Left, Top, Width, Height) include.
QMargins windowFrame(const QWidget* window);

// The frame a window has, or before it has one the frame it will likely get
// (that of another framed window of the program): what the VB places of a
// form (Left, Top) count, so that a place read and set before the window is
// framed agree, and the frame's corner stays where it was set once the
// window manager has framed it.
QMargins expectedFrame(const QWidget* window);

// Positions of top-level windows are always handed on as client areas, so
// that Qt asks the window manager to keep the client area where it is put
// (static gravity), and no window manager reads a stored client position as
// the corner of its frame: a window set by its frame's corner before it had
// a native window would get that reading for good, and come back a title
// bar lower at every start.
//
// Changes a window's flags (which makes Qt create its native window anew),
// keeping the client area where the program put it.
void setWindowFlagsKeepingPlace(QWidget* window, Qt::WindowFlags flags);
// Puts the outer corner of a window's frame (of a control: its corner) at
// the point, by the frame as windowFrame reads it.
void moveWindowFrameTo(QWidget* window, const QPoint& outer);

// Replaces the frame source for the whole process (nullptr: the window
// system's); returns the previous one.
std::shared_ptr<FrameSource> setFrameSource(std::shared_ptr<FrameSource> source);

// The frame keeper's clock: milliseconds on a steady clock. Replaces it (an
// empty function: the system's) and returns the previous one.
using KeeperClock = std::function<qint64()>;
KeeperClock setKeeperClock(KeeperClock clock);

} // namespace forms
