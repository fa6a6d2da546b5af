#pragma once
// Abort/Retry/Ignore handling of a routine cut into steps.
//
// A routine whose error handler offered Abort, Retry and Ignore runs each of
// its steps through runStep. When the step raises, the handler (supplied by
// the caller, typically a prompt) is asked what to do:
//   Retry  - the step runs again from its start;
//   Ignore - the step is left as it is and the routine goes on;
//   Abort  - the routine is left.
// runStep reports Abort by its result (StepResult::Aborted) and never throws
// for the step's own errors; runStepOrLeave throws AbortRoutine instead, so a
// routine made of many steps can catch it once at its end.
//
// Any std::exception from a step is turned into a vb::Error first (see
// toError), so the handler always sees a number and a description.
#include "vb/Error.h"

#include <exception>
#include <functional>

namespace vb {

enum class StepAnswer { Abort, Retry, Ignore };
enum class StepResult { Done, Ignored, Aborted };

// The handler: receives the error of the failed step and its attempt number
// (1 for the first failure), answers what to do.
using StepErrorHandler = std::function<StepAnswer(const Error& error, int attempt)>;

// Exceptions that carry control rather than an error: leaving a routine,
// ending the program. Step handlers never report them; they pass through
// every step unchanged.
class ControlTransfer : public std::exception {
public:
    const char* what() const noexcept override { return "control transfer"; }
};

// The exception runStepOrLeave throws on Abort; carries the step's error.
class AbortRoutine : public ControlTransfer {
public:
    explicit AbortRoutine(Error error) : error_(std::move(error)) {}
    const Error& error() const noexcept { return error_; }
    const char* what() const noexcept override { return error_.what(); }

private:
    Error error_;
};

// The current exception as a vb::Error: a vb::Error as it is; std::bad_alloc
// 7; std::out_of_range 9; std::invalid_argument 5; std::overflow_error 6;
// another std::exception 51 with its text; anything else 51.
Error toError(std::exception_ptr exception);

// Runs one step with the handler deciding on failures. A ControlTransfer
// thrown inside the step (a nested routine left, the program ended) passes
// through unchanged.
StepResult runStep(const std::function<void()>& step, const StepErrorHandler& onError);

// As runStep, but Abort throws AbortRoutine; returns true when the step was
// done, false when it was ignored.
bool runStepOrLeave(const std::function<void()>& step, const StepErrorHandler& onError);

} // namespace vb
