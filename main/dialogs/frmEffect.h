#pragma once
// The scope dialog of reports and score tables: the branch on screen, the
// whole region, each management area, every trajectory in turn or one
// trajectory, and whether detailed information is printed. On OK it hides
// itself and starts the report (Action 1) or the score-table builder
// (Action 2) for the chosen scope. Built once, on first use; afterwards only
// hidden, so its choices stay for the next use and for the readers of
// chkDetails.
#include "forms/Form.h"

#include <QString>

#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QWidget;

class frmEffect : public forms::Form {
public:
    explicit frmEffect(QWidget* parent = nullptr);

    QGroupBox* fraMain = nullptr;
    QWidget* picReport = nullptr;
    std::vector<QRadioButton*> optReport;
    QComboBox* cboTraject = nullptr;
    QFrame* fraLine = nullptr;
    QCheckBox* chkDetails = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // 1 report, 2 score table; another value shows a message and becomes 1.
    void setAction(int32_t action);
    int32_t Action() const { return action_; }
    // What the main window's EnableBranchReport decides: element 0 enabled
    // only for a single branch; when it is disabled while chosen, element 1
    // is chosen.
    void setBranchReportEnabled(bool enabled);

    void cmdOK_Click();
    void cmdCancel_Click();
    // The text tag of each element of optReport ("" for elements 0 and 1).
    QString Tag(int element) const;

protected:
    void Form_Load() override;
    void Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setCaptions(int32_t action);
    void layoutControls();
    void run(int32_t type, int32_t id);
    std::vector<QString> tags_;
    int32_t action_ = 1;
};

// The program's scope dialog (created and built on first use).
frmEffect& EffectWindow();
void unloadEffectWindow();
