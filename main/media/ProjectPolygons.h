#pragma once
// The state of a project polygon of the clickable map, as pure functions.
// A polygon stands for the projects whose codes its "Name" joins with "#";
// its state combines theirs (unknown, inactive, active, active in an on/off
// group, shut out) and the display filters decide whether it is drawn.
#include "vb/Array.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace media {

// Polygon states (the classes the map colours) and the value of a polygon
// that is not drawn.
enum PolygonState : int32_t {
    psUnknown = 0,     // no code that names a project
    psInactive = 1,    // inactive projects only, none of them shut out
    psActive = 2,      // an active project, none in an on/off group
    psActiveGroup = 3, // an active project of an on/off group
    psShutOut = 4,     // no active project, an inactive one shut out by an active one
};
inline constexpr int32_t kNotDrawn = -999;

// What a polygon's state needs to know of one project.
struct ProjectFacts {
    int16_t Type = 0;
    bool Active = false;
    bool ShutOut = false;      // one of the projects it cannot coexist with is active
    bool InOnOffGroup = false; // its code is in one of the on/off groups
};
using ProjectFactsOf = std::function<ProjectFacts(int32_t position)>;

// The display filters: by state (0..4) and by project type. An index
// outside an array's bounds counts as shown.
struct DisplayFilters {
    const vb::Array<bool>& States;
    const vb::Array<bool>& Types;
    bool stateShown(int32_t state) const;
    bool typeShown(int32_t type) const;
};

// The positions of a polygon's projects ("00012#-00001": each position
// formatted "00000", -00001 for a code without a project), from its codes.
QString PolygonIndexText(const QString& codes, const std::function<int32_t(const QString&)>& positionOf);

struct PolygonStatus {
    int32_t State = psUnknown; // 0..4, or kNotDrawn
    double Value = 0;          // the state, or kNotDrawn when not drawn
};
// The state and value of a polygon from its position text; whether it is
// drawn follows the filter of its state before this update.
PolygonStatus PolygonStatusOf(const QString& indices, int32_t previousState, const DisplayFilters& filters,
                              const ProjectFactsOf& facts);
// The value handed to the map for a polygon in `state`: kNotDrawn when its
// state is filtered out or every project it names is of a hidden type (or
// it names none).
double PolygonValueOf(const QString& indices, int32_t state, const DisplayFilters& filters, const ProjectFactsOf& facts);

// The facts of a project of gudtProjects (with gudtGroups).
ProjectFacts ProgramProjectFacts(int32_t position);

} // namespace media
