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

// The window's placement; a minimised window answers its state and zeros, a
// maximised one the client area it returns to (as it was before the window
// manager enlarged it, whichever of the new state and the new size the
// window manager reported first).
WindowPlacement windowPlacement(const QWidget* window);

// Gives the window the placement: first the state (error 380 for another
// value); a normal window then gets the client rectangle, no larger than
// the available area of the screen it lies most on and moved onto it with
// its whole frame, title bar and bottom border included: the window's own
// frame once it is framed, before that the frame it will likely get
// (expectedFrame); the window's frame keeper fits it again once the window
// manager has framed and placed it. A maximised window first gets the client
// rectangle it returns to when it is un-maximised, fitted the same way, so
// that the window manager keeps that and not the size the window had. A
// width or height of 0 or less keeps the window's own size.
void setWindowPlacement(QWidget* window, const WindowPlacement& placement);

// The client rectangle fitted into the area: moved (and, with shrink, made
// smaller, a pixel short of filling the area's width or height) so that it
// lies there with its frame. A rectangle too big for the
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

// A window being shown gets its whole frame onto the screen: before the
// window manager maps it by the frame it will likely get (a window manager
// may maximise a window mapped larger than the screen, or make one the size
// of the screen full-screen), and once the window manager has framed it by
// its own frame (made smaller where the screen is smaller, as a window
// manager may put a window taller than the screen with its title bar above
// it), by the rules of FrameKeeping.h. A window shown again comes back where
// it was hidden, also where the window manager moved it as it let go of it
// (metacity puts it where its frame's corner was). One keeper per window, a
// child of the window: showing the window again or restoring a placement
// uses the one it has. Nothing watches where frames are never reported.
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
    // The frame the window manager says it will draw around the window
    // before it has framed it; null where it says nothing, or has not
    // answered yet: the first call asks, the answer is read by a later one,
    // and nothing waits for it.
    virtual QMargins announced(const QWidget*) const { return {}; }
    // Calls answered from the event loop once the answer to the question
    // asked for the window is there (nothing once context is gone); false,
    // and nothing called, where no answer can come.
    virtual bool watchAnnounced(const QWidget*, QObject* context, std::function<void()> answered) const
    {
        (void)context;
        (void)answered;
        return false;
    }
    // The window manager left the question asked for the window unanswered
    // for long: no answer of it is watched for until it answers one.
    virtual void unanswered(const QWidget*) const {}
    // A mouse button is held down now, wherever the pointer is (on a window
    // manager's frame too, whose presses never reach the program).
    virtual bool buttonHeld() const { return false; }
    // The window manager shows the window maximised or full-screen now,
    // whatever the program has asked for: the frame it draws then is not
    // the one the window has as a normal window.
    virtual bool enlarged(const QWidget*) const { return false; }
};

// The frame around a window's client area once it is known, as the frame
// keeper takes it (null where the window is not framed, not yet, or while a
// reading does not fit the window's size): what the VB sizes and places of a
// form (Left, Top, Width, Height) include.
QMargins windowFrame(const QWidget* window);

// The frame a window has, or before it has one the frame it will likely
// get: the one the window manager announced for it (EWMH; asked once per
// window, its answer read later), else the one it drew or announced around a
// window of the same kind (askFrameAhead), else that of another framed
// window of the program, else the last frame the window manager drew around
// one (a window hidden since). What the VB sizes and places of a form
// (Left, Top, Width, Height) count, so that a place read and set before the
// window is framed agree, and the frame's corner stays where it was set
// once the window manager has framed it; and what a window is fitted to the
// screen by before the window manager maps it.
QMargins expectedFrame(const QWidget* window);

// Asks the window manager ahead for the frame it will draw around a window
// of a kind (its flags, a fixed size or not, its modality), through a window
// of that kind that is never shown: the answer comes while the program
// starts, so a window of that kind is placed by the frame it gets, as a
// rule before it is shown (else see centreBeforeShown). Asked once per
// kind; a later call asks nothing anew.
void askFrameAhead(Qt::WindowFlags flags, bool fixedSize, Qt::WindowModality modality);

// Centres a window about to be shown over owner by its frame
// (centreWindowFrame). Where the window manager has not answered yet what
// frame it draws around a window of its kind (the program's first window,
// shown right after the question was asked), the window is centred by a
// guess and shown for the program at once (its events, its place), but it
// goes onto the screen only once the answer comes, centred again by the
// frame it gets where the program has not placed it since. The program
// goes on meanwhile. A window manager that leaves the question unanswered
// for ten seconds gets the window as it is, and no window is kept back for
// it again until it answers.
void centreBeforeShown(QWidget* window, const QWidget* owner);

// The window, shown for the program before, is going onto the screen now
// (centreBeforeShown): its show event is not the program's.
bool puttingOnScreen(const QWidget* window);

// Positions of the top-level windows a window manager frames (windows,
// dialogs and tool windows) are always handed on as client areas, so that
// Qt asks the window manager to keep the client area where it is put
// (static gravity), and no window manager reads a stored client position as
// the corner of its frame: a window set by its frame's corner before it had
// a native window would get that reading for good, and come back a title
// bar lower at every start. A window without a frame has no corner to tell
// apart from its client area.
//
// Changes a window's flags keeping the client area where the program put
// it: a window that has a native window keeps it, its new flags told to the
// window system as they are (Qt would make it anew and put it back by its
// frame's corner); one that has none gets them as Qt sets them.
void setWindowFlagsKeepingPlace(QWidget* window, Qt::WindowFlags flags);
// Puts the outer corner of a window's frame (of a control: its corner) at
// the point, by the frame the window has, or before it is framed by the
// frame it will likely get (expectedFrame), the client area moved by what
// the real frame differs from that once the window manager has framed it.
void moveWindowFrameTo(QWidget* window, const QPoint& outer);

// Centres the window's frame on its owner's frame (the owner given, else its
// parent's window), or on the available area of its screen where it has no
// owner on the screen, by the frame it has or will likely get, its whole
// frame kept on that area: where Qt centres a dialog the program did not
// place, it guesses the frame (10 by 40 pixels where it knows none), which
// put the splash window off the screen's centre.
void centreWindowFrame(QWidget* window, const QWidget* owner = nullptr);

// Replaces the frame source for the whole process (nullptr: the window
// system's), forgetting the frames read from the one before; returns the
// previous one.
std::shared_ptr<FrameSource> setFrameSource(std::shared_ptr<FrameSource> source);

// The frame keeper's clock: milliseconds on a steady clock. Replaces it (an
// empty function: the system's) and returns the previous one.
using KeeperClock = std::function<qint64()>;
KeeperClock setKeeperClock(KeeperClock clock);

} // namespace forms
