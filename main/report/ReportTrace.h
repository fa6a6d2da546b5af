#pragma once
// Lines of the report routines in the trace log (file 99): texts as they
// are, numbers in the log's print form. Nothing is written while the log is
// closed.
#include "vb/Files.h"

#include <initializer_list>

namespace report {

void trace(std::initializer_list<vb::PrintItem> items);
// An empty line.
void traceEmpty();

} // namespace report
