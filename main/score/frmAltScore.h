#pragma once
// The score-table builder: the user picks stored alternatives; OK computes
// them (the current alternative comes back afterwards), writes the table's
// header and title and shows the score-table window. The window lives for
// the whole run and is hidden, not unloaded, so the list and the choice in
// it stay for the next use.
#include "main/score/ScoreData.h"

#include "forms/Form.h"

#include <cstdint>

class QLabel;
class QListWidget;
class QPushButton;

class frmAltScore : public forms::Form {
public:
    explicit frmAltScore(QWidget* parent = nullptr);

    QLabel* lblAltern;
    QListWidget* lstAltern;
    QPushButton* cmdSelect;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;

    void setReportType(int32_t type) { reportType_ = type; }
    void setAreaID(int32_t id) { areaID_ = id; }
    // False: the list is rebuilt the next time the window becomes active
    // (after an alternative was stored or deleted).
    void setListOkay(bool okay) { listOkay_ = okay; }
    bool ListOkay() const { return listOkay_; }

    // Loads the window and reads its list again where it is out of date.
    // False, once the user was told that no alternative is stored: the
    // caller then leaves the window closed.
    bool HasAlternatives();

    bool GetScoreData(int32_t reportType, int32_t areaID);
    bool InitScoreTable();

    void cmdSelect_Click();
    void cmdOK_Click();

    // The list, the choice and the score values.
    score::ScoreBuilderData data;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void fitToTexts();
    bool FillAlternativesList();
    bool GetProjectsInAlternative();
    int32_t reportType_ = 1;
    int32_t areaID_ = 0;
    bool listOkay_ = false;
};

// The program's builder window (created on first use).
frmAltScore& AltScoreWindow();

namespace score {
// The scope dialog's way in: sets the scope and shows the builder modally
// (when an alternative is stored to choose from).
void ShowScoreDialog(int32_t reportType, int32_t areaID);
// The main window's score button: the builder for a report type, the area
// of its last use kept.
void ShowScoreBuilder(int32_t reportType);
// After an alternative was stored or deleted: the list is read again.
void AlternativesChanged();
} // namespace score
