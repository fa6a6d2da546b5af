#pragma once
// The chart scale window: whether the left axis of the river-profile chart
// has a fixed range, and that range.
#include "forms/Form.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmSetScale : public forms::Form {
public:
    explicit frmSetScale(QWidget* parent = nullptr);

    QCheckBox* chkFixedAxis;
    QLabel* lblMin;
    QLineEdit* txtMin;
    QLabel* lblMax;
    QLineEdit* txtMax;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void chkFixedAxis_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void Form_Load() override;

private:
    // The fields show the range with one decimal; a field whose text is the
    // one shown at load stands for the stored value itself, so that OK on
    // untouched fields keeps a range such as -0.25 .. 1.75 as it is.
    QString shownMin_, shownMax_;
};
