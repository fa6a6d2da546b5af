#pragma once
// The common error reporter and the way routines use it.
#include "vb/Error.h"

#include <QString>

#include <cstdint>
#include <functional>

// Shows the error in a message box with Abort, Retry and Ignore (Ignore the
// default) and returns the button pressed (vbAbort, vbRetry, vbIgnore). For
// the error number 0 the box has only OK and the result is vbOK. Nothing is
// written to the trace log.
int32_t ReportError(int32_t number, const QString& description, const QString& routine);
int32_t ReportError(const vb::Error& error, const QString& routine);

namespace shell {

// Whether an Abort in the routine ends the program (through
// EndApplication(false)) instead of leaving the routine.
bool abortEndsProgram(const QString& routine);

// Runs one step of a routine under the reporter: an error (vb::Error or any
// other exception) is reported with the routine's name; Retry runs the step
// again, Ignore goes on (true), Abort or OK leave the routine (false) unless
// Abort ends the program. Returns true when the routine goes on.
bool runReported(const QString& routine, const std::function<void()>& step);

} // namespace shell
