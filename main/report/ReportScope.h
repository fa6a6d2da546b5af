#pragma once
// The scope of a report: its type, identifier, name, key and branch list,
// and which projects lie in it.
#include "main/data/ScenarioData.h"

#include <QString>

#include <cstdint>

namespace report {

// Report types.
inline constexpr int32_t ALL = 1;
inline constexpr int32_t BRANCH = 2;
inline constexpr int32_t AREA = 3;
inline constexpr int32_t TRAJECT = 4;

// Ids of combination branches lie above this one.
inline constexpr int32_t kLastSingleBranchID = 1000;

struct ReportScope {
    int32_t type = ALL;
    int32_t id = -1;
    QString name;       // branch name, area description, trajectory name, "gehele gebied"
    QString key;        // RiverID as text, AreaCode, TrajectID ("00000"), "-1"
    BranchList branches; // 1-based; empty when nothing matches
    bool traject = false;
};

// Fills name, key and branch list for the type and identifier (the caller
// has refused other types and combination branches). Areas and
// trajectories are taken by their 1-based position in the lists.
ReportScope ResolveScope(int32_t type, int32_t id);

// Whether a project counts for the scope: active, not of type 99 and
// inside the scope. A trajectory is matched by the key its position
// resolved to, so reports stay right when trajectory ids have gaps.
bool ProjectInScope(int32_t project, const ReportScope& scope);

// The highest ordinary branch id (-1 before the branches are read).
int32_t LastRiverID();

} // namespace report
