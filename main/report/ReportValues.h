#pragma once
// The values of the report metadata's categories for one report: counts,
// sums, means and score means over the projects in scope, the dike figures
// of the scope, the exclusion of projects from the effects and the lines of
// the retention table.
#include "main/report/ReportScope.h"
#include "main/shell/Globals.h"

#include "vb/Array.h"

#include <QStringList>

#include <cstdint>

namespace report {

// Per-branch dike figures (km, M€), indexed by branch id.
struct DikeTables {
    vb::Array<float> UnsafeLengthLeft, UnsafeLengthRight;
    vb::Array<float> DikeCostsLeft, DikeCostsRight;
    vb::Array<float> UnstableLengthLeft, UnstableLengthRight;
    vb::Array<float> StabilisingCostsLeft, StabilisingCostsRight;
};

struct ReportValues {
    DikeTables dikes;
    // Ready RTF lines of the retention table, one per retention project in scope.
    QStringList retentionLines;
};

// Fills gvarReportData(1..n) and the projects' exclusion flags for the
// scope, and returns the dike tables and retention lines. Writes its trace
// lines to the trace log.
ReportValues CollectReportValues(const ReportScope& scope);

// Whether a project's effects were left out of the sums and means by the
// last report or score table (financing share 0 or missing, or a group
// whose effects count separately). False for a project never looked at.
bool ProjectExcluded(int32_t project);
void setProjectExcluded(int32_t project, bool excluded);
// Forgets every flag (the project list was read again; tests).
void clearProjectExclusions();

} // namespace report
