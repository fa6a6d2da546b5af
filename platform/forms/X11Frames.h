#pragma once
// What the X server and an EWMH window manager say about a window's frame
// asked directly: Qt's own readings follow the server's
// notifications and can lag behind it (see Placement.cpp). Every function
// answers nothing where the program does not run on X11 or the window has
// no native window.
#include <QMargins>
#include <QPoint>

#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace forms::x11 {

// The frame around the window's client area as the X server has it now: as
// an EWMH window manager declares it (_NET_FRAME_EXTENTS) once it has framed
// the window, else the window manager's window that holds the client against
// the client. Null margins: the client is not framed (yet), or the frame
// cannot be told now (the window manager is half-way through following a
// change of the window's size).
std::optional<QMargins> frameOnServer(const QWidget* window);

// The frame an EWMH window manager will draw around the window, before it
// has framed it, where it has answered: asked at the first call for each
// native window (_NET_REQUEST_FRAME_EXTENTS), the answer read by a later
// call; nothing waits for it. Nothing where the window manager does not
// offer it, has not answered yet, or is not running (_NET_SUPPORTED left
// behind by one that ended).
std::optional<QMargins> announcedFrame(const QWidget* window);

// Calls answered from the program's event loop once the window manager has
// answered the question asked for the window (announcedFrame); the program
// goes on meanwhile, and nothing is called once context is gone. False, and
// nothing called, where no answer can come: the question was not asked, no
// window manager runs, or the running one left a question unanswered
// (leftUnanswered) and has not answered one since.
bool watchAnnouncedFrame(const QWidget* window, QObject* context, std::function<void()> answered);

// The running window manager left the question asked for the window
// unanswered for long (stopped, or too busy): no answer of it is watched for
// again until it answers one.
void leftUnanswered(const QWidget* window);

// The window manager shows the window maximised (in both directions) or
// full-screen now (_NET_WM_STATE as the X server has it: Qt's own state
// follows the notification of its change, and the program's request to
// change it runs ahead of the window manager).
std::optional<bool> enlargedOnServer(const QWidget* window);

// Puts the client area of a window that is not mapped at the point (the
// program's pixels) on the X server itself, whatever Qt believes of its
// place: a window manager that let go of a hidden window moved it there in
// its own way (metacity: the client where its frame's corner was), and Qt,
// not having heard of that yet when the window is shown again, would map it
// where the window manager left it. Only for a window whose position is its
// client area's (static gravity); false where nothing was asked.
bool placeUnmappedClient(const QWidget* window, const QPoint& client);

// A mouse button is held down now, wherever the pointer is: on a window
// manager's frame too, whose presses never reach the program.
std::optional<bool> pointerButtonHeld();

} // namespace forms::x11
