#pragma once
// The isoline window ("Isoline properties"): how the isolines of a grid data
// set are drawn and labelled: the range step, the line's style, colour and
// width (pixels), whether lines take their class colour and a class width up
// to a maximum, and for the labels whether they show, their distance, their
// font, their colour and whether every isoline is labelled. It works on an
// object answering IDataIsoline and changes that object's own line and font
// in place; the label font is edited on a working copy until OK.
//
// OK checks every box before anything is written and then writes only the
// values that differ; the width is written only when its box was changed.
// The caller sets Language, calls Register, shows the window modally (which
// loads it), reads IsDirty and unloads it.
#include "map/dialogs/Conventions.h"

#include "forms/ControlArray.h"

#include <cstdint>
#include <memory>

class CFont;
class IDataIsoline;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ovnmctrl {
class PictureBox;
}

namespace ovnmdlg {

class frmDataIsoline : public SettingsWindow {
public:
    explicit frmDataIsoline(QWidget* parent = nullptr);
    ~frmDataIsoline() override;

    void Register(const std::shared_ptr<IDataIsoline>& isoline);
    // The label font as edited so far (none before the window filled).
    std::shared_ptr<CFont> workingFont() const { return font_; }

    QGroupBox* fraLine;
    QGroupBox* fraLabel;
    forms::ControlArray<QLabel> lblHelp{QStringLiteral("lblHelp")};
    QComboBox* cmbRangeStep;
    QComboBox* cmbLineStyle;
    ovnmctrl::PictureBox* pctColor;
    QLineEdit* txtLineWidth;
    QCheckBox* chkLineUseRangeColor;
    QCheckBox* chkLineUseRangeWidth;
    QLabel* lblLineMaxWidth;
    QLineEdit* txtLineMaxWidth;
    QCheckBox* chkLabelVisible;
    QComboBox* cmbLabelDistance;
    QPushButton* cmdFont;
    QCheckBox* chkLabelUseRangeColor;
    QCheckBox* chkLabelAllIsolines;
    void cmdOK_Click() override;
    void pctColor_Click();
    void cmdFont_Click();
    bool CheckInput();
    bool WriteSettings();

protected:
    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;

private:
    void FillLists();
    bool ReadSettings();

    std::shared_ptr<IDataIsoline> isoline_;
    std::shared_ptr<CFont> font_;
    // The width box's text as the window filled it.
    QString shownWidth_;
};

} // namespace ovnmdlg
