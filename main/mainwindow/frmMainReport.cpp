// The report's windows as the main window answers them: the morphology
// option of the options menu and the score-table builder; the viewer and
// the scope dialog are the program's own (main/dialogs).
#include "main/mainwindow/frmMain.h"
#include "main/shell/Startup.h"

#include "main/report/ReportWindows.h"
#include "main/score/frmAltScore.h"

#include <QAction>

namespace mainwindow {

class MainReportWindows : public report::ReportWindows {
public:
    explicit MainReportWindows(frmMain* window) : w_(window) {}
    bool morphologyOptionVisible() override { return w_->mnuOptions(3)->isVisible(); }
    // The scope dialog in score mode hands its choice to the score-table builder.
    void ShowScoreDialog(int32_t type, int32_t id) override
    {
        if (shell::RequireAlternativesDatabase()) score::ShowScoreDialog(type, id);
    }

private:
    frmMain* w_; // observer: the window uninstalls these before it goes
};

std::shared_ptr<report::ReportWindows> makeReportWindows(frmMain* window)
{
    return std::make_shared<MainReportWindows>(window);
}

} // namespace mainwindow
