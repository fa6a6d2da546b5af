#include "main/report/ReportWindows.h"

namespace report {

namespace {

// Until the viewer window exists: keeps nothing and shows nothing.
class NoViewer : public ReportViewer {
public:
    void setBodyFontSize(int) override {}
    void loadHeaderFile(const QString&) override {}
    void setHeaderRtf(const QString&) override {}
    void setBodyRtf(const QString&) override {}
    void setPrinterTarget() override {}
    void setLocked(bool) override {}
    void setASCIIFile(const QString&) override {}
    void showModal() override {}
    void PrintAltInfo() override {}
};

std::shared_ptr<ReportWindows>& installed()
{
    static std::shared_ptr<ReportWindows> windows;
    return windows;
}

} // namespace

bool ReportWindows::detailsRequested() { return true; }

ReportViewer& ReportWindows::viewer()
{
    static NoViewer none;
    return none;
}

ReportWindows& reportWindows()
{
    static ReportWindows own;
    return installed() ? *installed() : own;
}

void setReportWindows(std::shared_ptr<ReportWindows> windows) { installed() = std::move(windows); }

} // namespace report
