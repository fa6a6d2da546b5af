#pragma once
// LabelProperties: the property page of a layer's labels: which text is
// written and where, the font with size, colour, effects and rotation, a
// border or halo behind the text, and a live sample. Every change is
// written at once into the label's own font and border; the texts typed
// into the font, size and angle boxes when they or the page lose the focus.
#include "map/controls/PropertyControl.h"

#include "forms/ControlArray.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <memory>

class ILabel;

namespace ovnmctrl {

class PictureBox;

class LabelProperties : public PropertyControl {
public:
    explicit LabelProperties(QWidget* parent = nullptr);
    ~LabelProperties() override;

    void RefreshContents() override { FillFromClient(); }

    QComboBox* cboLabel;
    forms::ControlArray<QCheckBox> chkLabel{QStringLiteral("chkLabel")};
    forms::ControlArray<QGroupBox> fraFont{QStringLiteral("fraFont")};
    QComboBox* cboFontName;
    QComboBox* cboFontSize;
    forms::ControlArray<QLabel> lblFonts{QStringLiteral("lblFonts")};
    forms::ControlArray<PictureBox> pctColor{QStringLiteral("pctColor")};
    forms::ControlArray<QCheckBox> chkEffects{QStringLiteral("chkEffects")};
    forms::ControlArray<QRadioButton> optBorder{QStringLiteral("optBorder")};
    forms::ControlArray<QLineEdit> txtValue{QStringLiteral("txtValue")};
    PictureBox* picSample;
    QLabel* lblNone;

    // Handlers, reachable for hosts and tests.
    void cboFontName_Click();
    void cboFontName_LostFocus();
    void cboFontSize_Click();
    void cboFontSize_LostFocus();
    void txtValue_LostFocus(int index);
    void pctColor_Choose(int index);
    // What the page does when the focus leaves it (the host's OK first).
    void focusExit();

protected:
    void InitLists() override;
    void TranslateControls() override;
    void UserControl_Resize() override;
    void UserControl_ExitFocus() override { focusExit(); }

private:
    void FillFromClient();
    void ShowLabelControls(int mode, bool enabled);
    void drawSample();
    void optBorder_Click(int index);

    std::shared_ptr<ILabel> label_;
    bool filling_ = false;
    bool listsReady_ = false;
    QString entryText_;
};

} // namespace ovnmctrl
