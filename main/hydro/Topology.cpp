// Upstream and downstream neighbours of a branch.
#include "main/hydro/Hydro.h"
#include "main/hydro/HydroCommon.h"
#include "main/shell/SmallRoutines.h"
#include "main/shell/Utilities.h"

using namespace hydro;

int16_t GetUpstreamBranch(int16_t b)
{
    // Ids above kFirstCombinationID get a warning and -1 before gudtRivers is indexed.
    if (b > kFirstCombinationID) {
        warnCombination(QStringLiteral("GetUpstreamBranch"));
        return -1;
    }
    const QString up = gudtRivers(b).RIDup;
    // RIDup may name one branch at most: a comma, which separates ids in RIDdown, is fatal here.
    if (!up.contains(QLatin1Char(',')))
        return riverIdFromText(up);
    fatal(tr(QStringLiteral("Ongeldige aanduiding benedenstroomse tak '%1' voor tak nr. %2"),
             {up, vb::Variant(static_cast<int32_t>(b)).toString()}));
}

std::vector<int16_t> GetDownstreamBranches(int16_t b)
{
    std::vector<int16_t> list;
    if (b > kFirstCombinationID) {
        warnCombination(QStringLiteral("GetDownstreamBranches"));
        return list;
    }
    // RIDdown may hold several ids; a refused combination has already returned the empty list.
    SplitFields(gudtRivers(b).RIDdown, QStringLiteral(","), list);
    return list;
}
