#pragma once
// frmProp: the writer's properties dialog. It edits frame rate, the
// user-defined frame size and the compressor settings, and hands them back
// to the writer only when they differ from the writer's own.
#include "map/avi/Chooser.h"

#include "forms/Form.h"

#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ovnavi {

class CAvi;

class frmProp : public forms::Form {
public:
    explicit frmProp(QWidget* parent = nullptr);

    bool Cancelled() const { return cancelled_; }
    // The writer edited; held (not owned) only while the dialog is open.
    CAvi* ActiveAvi() const { return avi_; }
    void setActiveAvi(CAvi* newActiveAvi) { avi_ = newActiveAvi; }
    // The window that owns the dialog while it is shown; none for nullptr.
    QWidget* ParentHwnd() const { return parentHwnd_; }
    void setParentHwnd(QWidget* newParentHwnd) { parentHwnd_ = newParentHwnd; }
    QString UserCaption() const { return userCaption_; }
    void setUserCaption(const QString& newUserCaption) { userCaption_ = newUserCaption; }

    QGroupBox* fraCompressor;
    QPushButton* cmdCompressor;
    QCheckBox* chkShowDialog;
    QGroupBox* fraFrame;
    QLineEdit* txtFrameRate;
    QCheckBox* chkFixSize;
    QLineEdit* txtFixedWidth;
    QLineEdit* txtFixedHeight;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void cmdCompressor_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;

private:
    void ShowValues();
    void LoadFromAvi();
    void SaveToAvi();
    bool ValidateInput();
    bool ValidateNumber(QLineEdit* box);
    void SetOwner();
    void showCompressorCaption();

    CAvi* avi_ = nullptr;
    QWidget* parentHwnd_ = nullptr;
    QString userCaption_;
    bool cancelled_ = true;

    int32_t frameRate_ = 0;
    int32_t fixedHeight_ = 0;
    int32_t fixedWidth_ = 0;
    bool fixSize_ = false;
    bool showOptionDialog_ = false;
    CompressorChoice compVars_;   // handler, key frames, data rate, quality; flags carried through

    QWidget* savedOwner_ = nullptr;
    bool ownerSet_ = false;
};

} // namespace ovnavi
