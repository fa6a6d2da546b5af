#include "forms/Events.h"

#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/ProgramEnd.h"
#include "forms/Prompts.h"
#include "vb/Error.h"

#include <QCoreApplication>

#include <utility>

namespace forms {

namespace {

std::exception_ptr& pending()
{
    static std::exception_ptr failure;
    return failure;
}

} // namespace

int DoEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    rethrowPendingFailure();
    return Forms().Count();
}

std::exception_ptr takePendingFailure() { return std::exchange(pending(), nullptr); }

void rethrowPendingFailure()
{
    if (auto failure = takePendingFailure())
        std::rethrow_exception(failure);
}

namespace {

// The runtime's own report of an unhandled error, when no reporter is installed.
void defaultHandler(const std::exception& error, const QString& /*where*/)
{
    QString text;
    if (const auto* e = dynamic_cast<const vb::Error*>(&error))
        text = QStringLiteral("Run-time error '%1':\n\n%2").arg(e->number()).arg(e->description());
    else
        text = QString::fromLocal8Bit(error.what());
    try {
        MsgBox(text, vbCritical);
    } catch (const UnexpectedPrompt&) {
        throw; // a test left it unanswered: it must fail
    } catch (...) {
        // A failing report must not take the event loop down.
    }
}

EventErrorHandler& handler()
{
    static EventErrorHandler h;
    return h;
}

} // namespace

EventErrorHandler setEventErrorHandler(EventErrorHandler h)
{
    auto previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

bool runGuarded(const QString& where, const std::function<void()>& body)
{
    auto keep = [] {
        if (!pending())
            pending() = std::current_exception();
        endModalForms();
    };
    auto report = [&where, &keep](const std::exception& e) {
        try {
            if (handler())
                handler()(e, where);
            else
                defaultHandler(e, where);
        } catch (const UnexpectedPrompt&) {
            keep(); // the reporter's own box, unanswered in a test
        } catch (...) {
        }
    };
    try {
        body();
        return true;
    } catch (const ProgramEnded&) {
        endModalForms();
        return false;
    } catch (const UnexpectedPrompt&) {
        // Never through Qt's event loop: the test sees it once the modal
        // display (or the event pump) it came from has returned.
        keep();
        return false;
    } catch (const std::exception& e) {
        report(e);
    } catch (...) {
        report(vb::Error(vb::err::InvalidProcedureCall, where));
    }
    return false;
}

} // namespace forms
