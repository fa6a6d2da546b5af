#pragma once
// The pending-event pump and the outermost guard of event handlers.
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace forms {

// DoEvents: runs the window events that are waiting, then returns the number
// of loaded windows (Forms().Count()). A prompt nobody answered in a handler
// that ran meanwhile (tests) is thrown here.
int DoEvents();

// Receives an error that reached the outermost level of an event handler.
// The main program installs its common reporter; the default shows the
// error's number and description in a message box.
using EventErrorHandler = std::function<void(const std::exception& error, const QString& where)>;
// Installs a handler; an empty one returns to the default. Returns the previous one.
EventErrorHandler setEventErrorHandler(EventErrorHandler handler);

// Runs an event handler's body so that no error leaves it into Qt's event
// dispatch: errors go to the event error handler, the program goes on. A
// ProgramEnded (tests) is swallowed too: the recorder already holds it, and
// every modal display ends. An UnexpectedPrompt (a test that left a prompt
// unanswered) ends every modal display and is kept as the pending failure,
// which the modal Show, DoEvents or the test run's end reports.
// Returns false when the body failed.
bool runGuarded(const QString& where, const std::function<void()>& body);

// The failure kept by runGuarded for the test (null when none); taking it
// clears it. rethrowPendingFailure throws it when there is one.
std::exception_ptr takePendingFailure();
void rethrowPendingFailure();

namespace detail {
// Calls a signal handler with the signal's arguments when it takes them,
// else with none. (A function of its own, so that both calls stay
// dependent: a compiler may check a non-dependent call in the branch not
// taken.)
template <class Handler, class... Args>
void callHandler(Handler& handler, Args&&... args)
{
    if constexpr (std::is_invocable_v<Handler&, Args&&...>)
        handler(std::forward<Args>(args)...);
    else
        handler();
}
} // namespace detail

// Connects a control's signal to a handler that runs guarded under the
// handler's old name: on(cmdOK, &QPushButton::clicked, "cmdOK_Click",
// [this] { cmdOK_Click(); }). The handler may take the signal's arguments
// or none. The connection ends with the sender, or with the context object
// when one is given.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection on(Sender* sender, Signal signal, const QObject* context, const QString& where,
                           Handler handler)
{
    return QObject::connect(sender, signal, context,
                            [where, handler = std::move(handler)](auto&&... args) mutable {
                                runGuarded(where, [&] {
                                    detail::callHandler(handler, std::forward<decltype(args)>(args)...);
                                });
                            });
}

template <class Sender, class Signal, class Handler>
QMetaObject::Connection on(Sender* sender, Signal signal, const QString& where, Handler handler)
{
    return on(sender, signal, sender, where, std::move(handler));
}

} // namespace forms
