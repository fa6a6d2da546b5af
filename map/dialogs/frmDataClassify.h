#pragma once
// The data classification window ("Data Classify"): how the values of a data
// set are divided into classes and how the classes are labelled and drawn:
// the method, the number of classes, the value range and step, the number
// format of the labels, whether values outside the range count as missing,
// whether the legend shows the parameter name, and whether classes are drawn
// by colour, by pixel size or both. It edits working copies and writes the
// classification settings only on OK, and only when something differs.
//
// The caller sets Language, calls Register, shows the window modally (which
// loads it), reads IsDirty and unloads it.
#include "map/dialogs/Conventions.h"

#include "forms/ControlArray.h"

#include <QString>

#include <cstdint>
#include <memory>

class CDataProperties;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ovnmdlg {

class CheckCaption;

class frmDataClassify : public SettingsWindow {
public:
    explicit frmDataClassify(QWidget* parent = nullptr);
    ~frmDataClassify() override;

    // Keeps the settings to edit, the range of the data (-999 for both: no
    // range known, so no Default button) and the data set's flags (only
    // mplDAllowChangeNrOfClasses is used). The text is not used. Does not
    // load the window.
    void Register(const std::shared_ptr<CDataProperties>& Data, double dMin, double dMax, int32_t flags,
                  const QString& text = {});

    forms::ControlArray<QGroupBox> fraData{QStringLiteral("fraData")};
    forms::ControlArray<QLabel> lblClassify{QStringLiteral("lblClassify")};
    QCheckBox* chkAutoClassify;
    QComboBox* cboMethod;
    QComboBox* cboFormat;
    QCheckBox* chkSeriesInLegend;
    QComboBox* cboRangeFormat;
    QLineEdit* txtSizeFirst;
    QLineEdit* txtSizeLast;
    QComboBox* cboClasses;
    QLineEdit* txtMin;
    QLineEdit* txtMax;
    QLineEdit* txtStep;
    QCheckBox* chkClassiffyAsMissing;
    CheckCaption* lblClassiffyAsMissing;
    QPushButton* cmdDefault;
    void cmdOK_Click() override;
    void cmdDefault_Click();

    // The working values (what the window shows; OK writes them).
    int32_t workingType() const { return type_; }
    int32_t workingCount() const { return count_; }
    double workingMin() const { return min_; }
    double workingMax() const { return max_; }
    double workingStep() const { return step_; }

protected:
    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;

private:
    void UpdateControls();
    void ShowValues();
    void cboMethod_Click();
    void cboFormat_Click();
    void chkSeriesInLegend_Click();
    void chkAutoClassify_Click();
    void cboClasses_Change();
    void cboClasses_Click();
    void valueGotFocus(QLineEdit* field);
    void valueLostFocus(QLineEdit* field);
    // The number OK takes from a value field: the working value when the
    // user left the text as the window showed it.
    double fieldValue(const QLineEdit* field, const QString& shown, double working) const;

    std::shared_ptr<CDataProperties> settings_;
    double dataMin_ = 0, dataMax_ = 0;
    int32_t flags_ = 0;

    int32_t type_ = 0;
    int32_t count_ = 0;
    double min_ = 0, max_ = 0, step_ = 0;
    QString valueFormat_;
    bool outOfRange_ = false;
    bool seriesInLegend_ = false;
    int32_t rangeFormat_ = 0;
    double sizeFirst_ = 0, sizeLast_ = 0;
    int32_t savedType_ = 0, savedCount_ = 0;

    // The number a value field stood for when it got the focus.
    double valueAtFocus_ = 0;
    // The texts the value fields were last given by the window.
    QString shownMin_, shownMax_, shownStep_;
    bool busy_ = false;
};

} // namespace ovnmdlg
