#pragma once
// The score-table window: the finished table in a grid under its title,
// printed on the program's printer or saved as a CSV file. The builder
// fills the grid and the title and shows the window modally; the window
// never computes or changes the table.
#include "forms/ControlArray.h"
#include "forms/Form.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;

namespace forms {
class FlexGrid;
}

class frmScoreTable : public forms::Form {
public:
    explicit frmScoreTable(QWidget* parent = nullptr);

    QPushButton* cmdPrint;
    forms::FlexGrid* grdScoreTable;
    QPushButton* cmdOK;
    QLabel* lblHeader;
    QMenuBar* menuBar;
    QMenu* mnuFile;
    QAction* mnuSave;
    QAction* mnuPrint;
    QAction* mnuLine;
    QAction* mnuExit;

    void PrintScoreTable();
    // The CSV export of mnuSave.
    void SaveScoreTable();

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    QWidget* client_;
};

// The program's score-table window (created on first use).
frmScoreTable& ScoreTableWindow();
