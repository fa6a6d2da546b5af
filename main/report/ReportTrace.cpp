/*
 * Passes trace output to the log channel after checking that it is open, so callers need no check.
 */
#include "main/report/ReportTrace.h"

#include "main/shell/TraceLog.h"

namespace report {

void trace(std::initializer_list<vb::PrintItem> items)
{
    if (vb::IsOpen(LOGFILE)) vb::Print(LOGFILE, items);
}

void traceEmpty()
{
    if (vb::IsOpen(LOGFILE)) vb::Print(LOGFILE);
}

} // namespace report
