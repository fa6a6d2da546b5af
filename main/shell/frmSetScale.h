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
    // The texts shown at load. A field still showing its text stands for the
    // stored value itself, so that OK on untouched fields keeps the range
    // exactly, also where the shown text has fewer digits than the value.
    QString shownMin_, shownMax_;
};
