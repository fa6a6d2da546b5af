// The IJssel-delta branches follow the task choice of their parent branch.
#include "main/hydro/Hydro.h"
#include "main/hydro/HydroCommon.h"
#include "main/shell/Utilities.h"

#include "vb/Conversion.h"

using namespace hydro;

// Branch 9 takes the task index of branch 3, and branches 11 and 12 take that of branch 10, but
// those two only as members of a combination. Other single branches are left alone.
void CopyTaskFrom(int16_t b)
{
    if (b == 9) {
        gudtRivers(9).TaskIndex = gudtRivers(3).TaskIndex;
        InvisibleOptReference(9);
        return;
    }
    if (b == 3) {
        gudtRivers(9).TaskIndex = gudtRivers(3).TaskIndex;
        return;
    }
    if (b <= kFirstCombinationID) return;

    // The warning does not end the routine here; the members are still handled one by one.
    warnCombination(QStringLiteral("CopyTaskFrom"));
    QStringList fields;
    const int16_t n = SplitQuoted(gcolCombinations.Item(QStringLiteral("K") + QString::number(b)), QStringLiteral(","),
                                  true, fields);
    // The member branches start at field 2.
    for (int i = 2; i <= n; ++i) {
        const int16_t m = vb::CInt(vb::Variant(fields[i]));
        if (m == 9 || m == 3)
            gudtRivers(9).TaskIndex = gudtRivers(3).TaskIndex;
        else if (m == 11 || m == 12)
            gudtRivers(m).TaskIndex = gudtRivers(10).TaskIndex;
    }
    // A combination without members has no first member to show.
    if (n >= 2) InvisibleOptReference(vb::CInt(vb::Variant(fields[2])));
}

void InvisibleOptReference(int16_t b)
{
    if (b > kFirstCombinationID) {
        warnCombination(QStringLiteral("InvisibleOptReference"));
        return;
    }
    // If the reads below fail, -1 keeps the loop from touching a button.
    int last = -1;
    int16_t current = 0;
    data::ignoringErrors([&] {
        last = gudtTasks(b).LastTaskIndex;
        current = gudtRivers(b).TaskIndex;
    });
    for (int i = 0; i <= last; ++i) {
        // Errors are passed over per button, so a missing element does not keep the later ones
        // from being hidden or chosen.
        data::ignoringErrors([&] {
            if (i == current)
                hooks().chooseOptReference(i);
            else
                hooks().hideOptReference(i);
        });
    }
}
