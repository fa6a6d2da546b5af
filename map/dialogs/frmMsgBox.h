#pragma once
// The file-not-found box: the message that a layer file or a data file named
// in a map cannot be found, with Browse (to pick the file's new place in the
// open-file dialog of the file's kind), Cancel (give up this file), Cancel
// All (give up every missing file) and Help.
//
// The opener sets Language, Style, Message, CaptionB and FileName, shows the
// box modally (which loads it) and reads CancelAll and NewFileName after it
// closed; they stay readable after the box unloaded itself. Browse with a
// chosen file, Cancel, Cancel All and the close box unload the box.
#include "map/dialogs/Conventions.h"

class QLabel;

namespace ovnmdlg {

class frmMsgBox : public DialogWindow {
public:
    explicit frmMsgBox(QWidget* parent = nullptr);
    ~frmMsgBox() override;

    QString FileName() const { return fileName_; }
    void setFileName(const QString& name) { fileName_ = name; }
    bool CancelAll() const { return cancelAll_; }
    // The file chosen with Browse; empty unless one was chosen.
    QString NewFileName() const { return newFileName_; }
    // The text shown; "File not found..." when it is empty as the box loads.
    QString Message() const { return message_; }
    void setMessage(const QString& text) { message_ = text; }
    // The caption; the library's title when it is empty as the box loads.
    QString CaptionB() const { return caption_; }
    void setCaptionB(const QString& text) { caption_ = text; }
    // 0 a layer file, 1 a data file: the open-file dialog of Browse.
    int32_t Style() const { return style_; }
    void setStyle(int32_t style) { style_ = style; }

    QLabel* imgIcon;
    QLabel* lblMsg;
    QPushButton* cmdHelp;
    QPushButton* cmdBrowse;
    QPushButton* cmdCancelAll;
    // Browse is the box's default button.
    void cmdOK_Click() override { cmdBrowse_Click(); }
    void cmdCancel_Click() override;
    void cmdBrowse_Click();
    void cmdCancelAll_Click();
    void cmdHelp_Click();

protected:
    void Form_Load() override;
    // The close box unloads the box with its flags as they are.
    void Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode) override;
    void Form_Unload(int16_t& Cancel) override;

private:
    bool cancelAll_ = false;
    int32_t style_ = 0;
    QString caption_, fileName_, message_, newFileName_;
};

} // namespace ovnmdlg
