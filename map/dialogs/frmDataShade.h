#pragma once
// The grid shading window ("Data shade"): the hill-shading settings of a grid
// data set: the direction of the light, how shading and class colours
// combine, the shading method with its intensities and numbers of shades, and
// the height scaling, with a button that asks the data set for a scale
// factor. It works on an object answering IDataShade; one that also answers
// IDataShade2 offers the second method ("Sun and shadow") and its settings.
//
// Nothing is written before OK; OK checks every box first and then writes
// only the values that differ from the object's. The caller sets Language,
// calls Register, shows the window modally (which loads it; without a shade
// object the window refuses to load), reads IsDirty and unloads it.
#include "map/dialogs/Conventions.h"

#include "forms/ControlArray.h"

#include <cstdint>
#include <memory>

class IDataShade;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ovnmdlg {

class frmDataShade : public SettingsWindow {
public:
    explicit frmDataShade(QWidget* parent = nullptr);
    ~frmDataShade() override;

    // The object to edit (the window keeps it until it unloads).
    void Register(const std::shared_ptr<IDataShade>& shade);

    forms::ControlArray<QGroupBox> Frame1{QStringLiteral("Frame1")};
    forms::ControlArray<QLabel> Label1{QStringLiteral("Label1")};
    QLineEdit* txtAltitude;
    QLineEdit* txtAzimuth;
    QComboBox* cmbCombine;
    QComboBox* cmbShadeVersion;
    QGroupBox* fraIntensity1;
    QLabel* lblMinIntensity;
    QLineEdit* txtMinIntensity;
    QLabel* lblNrOfShades;
    QLineEdit* txtNrOfShades;
    QLabel* lblFirstShadeIndex;
    QLineEdit* txtFirstShadeIndex;
    QGroupBox* fraIntensity2;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* txtIntensityMin;
    QLineEdit* txtIntensityMid;
    QLineEdit* txtIntensityMax;
    QLineEdit* txtNrOfShades2;
    QCheckBox* chkMidIndexAutomatic;
    QLineEdit* txtAltitudeDefault;
    QCheckBox* chkScaleAutomatic;
    QLineEdit* txtScaleFactor;
    QLineEdit* txtScaleMultiplier;
    QPushButton* cmdScaleFactor;
    void cmdOK_Click() override;
    void cmdScaleFactor_Click();
    // The steps of OK: every box checked (a box in error gets the focus and
    // a box tells what is wrong), then the differing values written.
    bool CheckInput();
    bool WriteSettings();

protected:
    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;
    void Form_Resize() override;

private:
    bool ReadSettings();
    void cmbShadeVersion_Click();
    void cmbCombine_Click();
    void mirror(QLineEdit* from, QLineEdit* to);

    std::shared_ptr<IDataShade> shade_;
    bool oldContract_ = false;
    bool mirroring_ = false;
};

} // namespace ovnmdlg
