#pragma once
// The georeference window ("Georeference"): the four sides of a layer's
// extent, typed while the extent keeps its aspect ratio: the top always
// follows from the other three and is shown with "0.0000".
//
// The caller sets Language and the four sides, shows the window modally
// (which loads it and fixes the ratio), and after it closes reads mCanceled
// and, when it is False, the sides. An extent without width or height has no
// ratio to keep: the window says so and refuses to load (mCanceled True).
#include "map/dialogs/Conventions.h"

#include "forms/ControlArray.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ovnmdlg {

class frmGeoreference : public DialogWindow {
public:
    explicit frmGeoreference(QWidget* parent = nullptr);
    ~frmGeoreference() override;

    // Read and written directly by the caller.
    bool mCanceled = false;
    double mLeft = 0;
    double mRight = 0;
    double mBottom = 0;
    double mTop = 0;
    double mRatio = 0;

    QGroupBox* Frame;
    forms::ControlArray<QLabel> lblHelp{QStringLiteral("lblHelp")};
    forms::ControlArray<QLineEdit> txtInput{QStringLiteral("txtInput")};
    QCheckBox* chkAspectRatio;
    void cmdOK_Click() override;
    void cmdCancel_Click() override;

protected:
    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;

private:
    void txtInput_GotFocus(int index);
    // Takes the side typed into the field; false (after a message, with the
    // field's text put back) when the text is no number.
    bool txtInput_LostFocus(int index);

    QString textAtFocus_;
};

} // namespace ovnmdlg
