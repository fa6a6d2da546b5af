#pragma once
// The visualisation window: a project area before and after its measure,
// one picture at a time, with a button that switches between them. It is
// hidden, not unloaded, when closed, and reused.
#include "forms/Form.h"

#include <QString>

class QLabel;
class QPushButton;

class frmVisualisation : public forms::Form {
public:
    explicit frmVisualisation(QWidget* parent = nullptr);

    // Loads both pictures; false (after a message) when either file is
    // missing or the loading was aborted.
    bool LoadPictures(const QString& strBefore, const QString& strAfter);
    void setProjectName(const QString& name) { projectName_ = name; }
    QString ProjectName() const { return projectName_; }

    QLabel* picBefore;
    QLabel* picAfter;
    QLabel* lblDescription;
    QLabel* lblExplanation;
    QPushButton* cmdSwitch;
    QPushButton* cmdClose;

    void cmdSwitch_Click();
    void cmdClose_Click();

protected:
    void Form_Resize() override;

private:
    QString projectName_;
};
