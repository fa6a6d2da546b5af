/*
 * Turns a report type and identifier into a name, a key and a list of branches, and then tells
 * which projects belong to that scope. All of it reads the global branch, area, trajectory and
 * project lists, so those must be loaded first.
 */
#include "main/report/ReportScope.h"

#include "main/shell/Globals.h"
#include "main/shell/Text.h"

namespace report {

ReportScope ResolveScope(int32_t type, int32_t id)
{
    ReportScope s;
    s.type = type;
    s.id = id;
    switch (type) {
    case BRANCH:
        s.name = gudtRivers(id).Name;
        s.key = QString::number(id);
        s.branches.ReDim(1, 1);
        s.branches(1) = static_cast<int16_t>(id);
        break;
    case AREA:
        s.name = gcolAreas.Item(id);
        s.key = gcolAreaCodes.Item(id);
        s.branches = RiversInArea(s.key);
        break;
    case TRAJECT:
        s.traject = true;
        // Two lookups are chained here: the position gives the trajectory id, and that id, not the
        // position, gives the name.
        s.key = gcolTrajectIDs.Item(id);
        s.name = gcolTrajects.Item(s.key);
        s.branches = RiversInTraject(s.key);
        break;
    default:
        s.name = shell::TranslateStr(QStringLiteral("gehele gebied"));
        s.key = QStringLiteral("-1");
        s.branches = RiversInArea(QStringLiteral("*"));
        break;
    }
    return s;
}

bool ProjectInScope(int32_t project, const ReportScope& scope)
{
    if (scope.type != TRAJECT) return ProjectInSelection(project, scope.type, static_cast<int16_t>(scope.id));
    const ProjectRecord& p = gudtProjects(project);
    // Projects carry the trajectory's name, so the key is turned back into a name before
    // comparing.
    return p.State == kStateActive && p.Type != 99 && p.Traject == gcolTrajects.Item(scope.key);
}

int32_t LastRiverID()
{
    if (!gudtRivers.isDimensioned() || gudtRivers.UBound() < gudtRivers.LBound()) return -1;
    return gudtRivers(glngFirstRiverID).LastRiverID;
}

} // namespace report
