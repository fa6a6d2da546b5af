#pragma once
// The report of the current alternative for a scope: recomputes every
// ordinary branch, collects the category values, writes the RTF document
// and its semicolon-separated companion file, and shows the report in the
// viewer (modally) or prints it at once.
#include <cstdint>

namespace report {

// Type: 1 whole region (ID -1), 2 branch (ID the RiverID), 3 area, 4
// trajectory (ID the 1-based position in the list). A combination branch or
// an unknown type only shows a message.
void ShowReport(int32_t Type, bool ShowViewer, int32_t ID);

} // namespace report
