/*
 * Puts up the message boxes for refused numbers; they return nothing, so the calling check must
 * itself stop its OK.
 */
#include "map/dialogs/DialogValues.h"

#include "forms/Prompts.h"

namespace ovnmdlg {

void invalidNumber()
{
    forms::MsgBox(QStringLiteral("Valid number required."), forms::vbInformation | forms::vbOKOnly,
                  QStringLiteral("Invalid number"));
}

void invalidRange()
{
    forms::MsgBox(QStringLiteral("Number not within range."), forms::vbInformation | forms::vbOKOnly,
                  QStringLiteral("Invalid range"));
}

} // namespace ovnmdlg
