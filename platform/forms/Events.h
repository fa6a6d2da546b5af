#pragma once
// The pending-event pump and the outermost guard of event handlers.
#include <QString>
#include <exception>
#include <functional>
#include <memory>

namespace forms {

// DoEvents: runs the window events that are waiting, then returns the number
// of loaded windows (Forms().Count()).
int DoEvents();

// Receives an error that reached the outermost level of an event handler.
// The main program installs its common reporter; the default shows the
// error's number and description in a message box.
using EventErrorHandler = std::function<void(const std::exception& error, const QString& where)>;
// Installs a handler; an empty one returns to the default. Returns the previous one.
EventErrorHandler setEventErrorHandler(EventErrorHandler handler);

// Runs an event handler's body so that no error leaves it into Qt's event
// dispatch: errors go to the event error handler, the program goes on. A
// ProgramEnded (tests) is swallowed too: the recorder already holds it.
// Returns false when the body failed.
bool runGuarded(const QString& where, const std::function<void()>& body);

} // namespace forms
