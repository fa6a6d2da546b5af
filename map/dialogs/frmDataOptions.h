#pragma once
// The data options window ("Data Options"): the three special values of a
// classification (the missing value, a value range; the zero value, a band
// around zero; the no-data value), each with its colour, whether it is in
// use and drawn transparent, and its bounds. The window edits working
// records and writes all three special values back on OK.
//
// The caller sets Language and m_DataProperties, shows the window modally
// (which loads it; without settings the window refuses to load), reads
// IsDirty and unloads it.
#include "map/dialogs/Conventions.h"

#include "forms/ControlArray.h"
#include "map/contracts/Records.h"

#include <array>
#include <cstdint>
#include <memory>

class CDataProperties;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ovnmctrl {
class PictureBox;
}

namespace ovnmdlg {

class frmDataOptions : public SettingsWindow {
public:
    explicit frmDataOptions(QWidget* parent = nullptr);
    ~frmDataOptions() override;

    // The settings to edit; set by the caller before the window loads.
    std::shared_ptr<CDataProperties> m_DataProperties;

    // Index 0 the missing value, 1 the zero value, 2 the no-data value.
    forms::ControlArray<QCheckBox> chkEnabled{QStringLiteral("chkEnabled")};
    QGroupBox* fraMissVal;
    QGroupBox* fraZeroVal;
    QGroupBox* fraNoData;
    forms::ControlArray<QLabel> lblMinData{QStringLiteral("lblMinData")};
    forms::ControlArray<QLineEdit> txtMinValue{QStringLiteral("txtMinValue")};
    forms::ControlArray<QLabel> lblMaxData{QStringLiteral("lblMaxData")};
    forms::ControlArray<QLineEdit> txtMaxValue{QStringLiteral("txtMaxValue")};
    forms::ControlArray<QLabel> lblColorData{QStringLiteral("lblColorData")};
    forms::ControlArray<ovnmctrl::PictureBox> pctColor{QStringLiteral("pctColor")};
    forms::ControlArray<QCheckBox> chkTransparent{QStringLiteral("chkTransparent")};
    forms::ControlArray<QCheckBox> chkInLegend{QStringLiteral("chkInLegend")};
    QPushButton* cmdDefault;
    void cmdOK_Click() override;
    void cmdDefault_Click();
    void pctColor_Click(int index);

    // The working record of a special value.
    const TDataValue& record(int index) const { return records_[static_cast<std::size_t>(index)]; }

protected:
    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;

private:
    // Shows a record; `bounds`: its bound boxes too.
    void FillFrame(int index, bool bounds);
    void checkClicked(int index, bool TDataValue::*field, bool checked);
    void boundChanged(int index, double TDataValue::*field, const QString& text);

    std::array<TDataValue, 3> records_{};
    bool filling_ = false;
};

} // namespace ovnmdlg
