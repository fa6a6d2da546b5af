#pragma once
// The report viewer: the report's title header, its body and (hidden) the
// page footer, with buttons to save a copy of the companion file, save the
// body as RTF or text, print and close. One program-wide instance; closing
// discards its contents.
#include "main/report/ReportWindows.h"

#include "forms/CommonDialogs.h"
#include "forms/Form.h"

#include <QString>

#include <functional>
#include <optional>

class QPushButton;

namespace forms {
class RichTextBox;
}

// What a save dialog answers: the chosen file and the 1-based file type.
struct SaveChoice {
    QString path;
    int filterIndex = 1;
};
using SaveDialogHook = std::function<std::optional<SaveChoice>(const forms::FileDialogRequest&)>;
// Installs the save dialog the viewer asks (tests); nullptr returns to the
// program's own. Returns the previous one.
SaveDialogHook setSaveDialogHook(SaveDialogHook hook);

class frmAltInfo : public forms::Form, public report::ReportViewer {
public:
    explicit frmAltInfo(QWidget* parent = nullptr);

    forms::RichTextBox* rtxHeader = nullptr;
    forms::RichTextBox* rtxInfo = nullptr;
    forms::RichTextBox* rtxFooter = nullptr;
    QPushButton* cmdASCII = nullptr;
    QPushButton* cmdSaveToFile = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

    // The companion file of the report on display.
    void setASCIIFile(const QString& path) override { asciiFile_ = path; }
    void PrintAltInfo() override;

    void cmdASCII_Click();
    void cmdSaveToFile_Click();
    void cmdClose_Click();

    // The report writer's side.
    void setBodyFontSize(int points) override;
    void loadHeaderFile(const QString& path) override;
    void setHeaderRtf(const QString& rtf) override;
    void setBodyRtf(const QString& rtf) override;
    void setPrinterTarget() override;
    void releasePrinterTarget() override;
    void setLocked(bool locked) override;
    void showModal() override;

protected:
    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutControls();
    std::optional<SaveChoice> askSave(const QString& defaultExt, const char* title, const char* filter);
    QString asciiFile_;
};

// The program's viewer (created on first use).
frmAltInfo& AltInfoWindow();
// Discards the viewer and the scope dialog (end of the program; tests).
void unloadReportWindows();
