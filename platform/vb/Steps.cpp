/*
 * Drives a step until it succeeds or its handler gives up on it. runStep calls the step in a loop,
 * has toError turn a failure into an Error and acts on the handler's answer. runStepOrLeave wraps
 * that loop and keeps the latest error, so that an abort can be thrown with it.
 */
#include "vb/Steps.h"

#include <new>
#include <stdexcept>

namespace vb {

Error toError(std::exception_ptr exception)
{
    // Rethrowing lets the catch clauses sort the exception by type. The clause for std::exception
    // has to follow those for its derived classes, or it would take them first.
    try {
        std::rethrow_exception(exception);
    } catch (const Error& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return Error(err::OutOfMemory);
    } catch (const std::out_of_range& e) {
        return Error(err::SubscriptOutOfRange, QString(), QString::fromLocal8Bit(e.what()));
    } catch (const std::invalid_argument& e) {
        return Error(err::InvalidProcedureCall, QString(), QString::fromLocal8Bit(e.what()));
    } catch (const std::overflow_error& e) {
        return Error(err::Overflow, QString(), QString::fromLocal8Bit(e.what()));
    } catch (const std::exception& e) {
        return Error(err::InternalError, QString(), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return Error(err::InternalError);
    }
}

StepResult runStep(const std::function<void()>& step, const StepErrorHandler& onError)
{
    for (int attempt = 1;; ++attempt) {
        std::exception_ptr failure;
        try {
            step();
            return StepResult::Done;
        } catch (const ControlTransfer&) {
            // Must stay ahead of the catch-all, which would offer the transfer to the handler as a
            // failure.
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        const Error error = toError(failure);
        // Without a handler the first failure aborts.
        const StepAnswer answer = onError ? onError(error, attempt) : StepAnswer::Abort;
        switch (answer) {
        case StepAnswer::Retry:
            // Continues the for loop, not the switch, so attempt goes up by one.
            continue;
        case StepAnswer::Ignore:
            return StepResult::Ignored;
        case StepAnswer::Abort:
            return StepResult::Aborted;
        }
    }
}

bool runStepOrLeave(const std::function<void()>& step, const StepErrorHandler& onError)
{
    Error last(0);
    const StepErrorHandler recording = [&](const Error& e, int attempt) {
        // Overwritten on each failure, so after several retries it holds the error that was
        // answered with Abort.
        last = e;
        return onError ? onError(e, attempt) : StepAnswer::Abort;
    };
    switch (runStep(step, recording)) {
    case StepResult::Done: return true;
    case StepResult::Ignored: return false;
    case StepResult::Aborted: break;
    }
    throw AbortRoutine(last);
}

} // namespace vb
