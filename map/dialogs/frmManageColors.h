#pragma once
// The colour scheme window ("Color Scheme"): a list of schemes, five base
// colours with check boxes and four scheme buttons, laid out for managing
// colour schemes. Only OK and Cancel act: nothing is read from or written to
// any scheme.
//
// The caller sets Language, shows the window modally (which loads it), reads
// Canceled and unloads it.
#include "map/dialogs/Conventions.h"

#include "forms/ControlArray.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace ovnmdlg {

class frmManageColors : public DialogWindow {
public:
    explicit frmManageColors(QWidget* parent = nullptr);
    ~frmManageColors() override;

    // True after Cancel (and the close box), False after OK.
    bool Canceled() const { return canceled_; }

    QListWidget* lstScheme;
    QGroupBox* fraBasicColor;
    forms::ControlArray<QLabel> BasicColor{QStringLiteral("BasicColor")};
    forms::ControlArray<QCheckBox> CheckColor{QStringLiteral("CheckColor")};
    QPushButton* cmdNew;
    QPushButton* cmdRemove;
    QPushButton* cmdSave;
    QPushButton* cmdProperties;
    void cmdOK_Click() override;
    void cmdCancel_Click() override;

protected:
    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;

private:
    bool canceled_ = false;
};

} // namespace ovnmdlg
