#pragma once
// What the report needs of the windows around it: the report viewer it
// fills and shows or prints, the details check box of the scope dialog, the
// visibility of the main window's morphology option and the score-table
// builder. The program's windows answer by default (the viewer frmAltInfo
// and the scope dialog frmEffect); tests install their own.
#include <QString>

#include <cstdint>
#include <memory>

namespace report {

// The report viewer as the report writer uses it.
class ReportViewer {
public:
    virtual ~ReportViewer() = default;
    virtual void setBodyFontSize(int points) = 0;
    // The header box: an RTF file, or rich text.
    virtual void loadHeaderFile(const QString& path) = 0;
    virtual void setHeaderRtf(const QString& rtf) = 0;
    virtual void setBodyRtf(const QString& rtf) = 0;
    // The body box breaks its lines as the printer will (15 mm margins).
    virtual void setPrinterTarget() = 0;
    // The boxes become read-only, so what is saved is what was written.
    virtual void setLocked(bool locked) = 0;
    virtual void setASCIIFile(const QString& path) = 0;
    // Shows the viewer modally, owned by the main window.
    virtual void showModal() = 0;
    // Prints the report without showing the viewer.
    virtual void PrintAltInfo() = 0;
    // Gives up the printer set by setPrinterTarget.
    virtual void releasePrinterTarget() {}
};

class ReportWindows {
public:
    virtual ~ReportWindows() = default;
    // chkDetails of the scope dialog is ticked (the dialog is built, ticked,
    // on first use).
    virtual bool detailsRequested();
    // Item 3 of the main window's options menu, "Effect morfologie tot 2000
    // (&BeR)", is visible.
    virtual bool morphologyOptionVisible() { return false; }
    // The viewer window (built on first use).
    virtual ReportViewer& viewer();
    // The score-table builder for a scope (the scope dialog in score mode).
    virtual void ShowScoreDialog(int32_t type, int32_t id) { (void)type, (void)id; }
};

ReportWindows& reportWindows();
// Installs windows; nullptr returns to the program's own.
void setReportWindows(std::shared_ptr<ReportWindows> windows);

} // namespace report
