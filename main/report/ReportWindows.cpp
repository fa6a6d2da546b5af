/*
 * Connects the report to its windows: the defaults ask the program's dialogs, while a shared slot
 * can hold a replacement that is looked up on each call.
 */
#include "main/report/ReportWindows.h"

#include "main/dialogs/frmAltInfo.h"
#include "main/dialogs/frmEffect.h"

#include <QCheckBox>

namespace report {

namespace {

std::shared_ptr<ReportWindows>& installed()
{
    static std::shared_ptr<ReportWindows> windows;
    return windows;
}

} // namespace

bool ReportWindows::detailsRequested() { return EffectWindow().chkDetails->isChecked(); }

ReportViewer& ReportWindows::viewer() { return AltInfoWindow(); }

ReportWindows& reportWindows()
{
    static ReportWindows own;
    // An installed object may be destroyed when another replaces it, so the reference should not
    // be kept across setReportWindows.
    return installed() ? *installed() : own;
}

void setReportWindows(std::shared_ptr<ReportWindows> windows) { installed() = std::move(windows); }

} // namespace report
