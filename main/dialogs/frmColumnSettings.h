#pragma once
// The column settings of the measures spreadsheet: the order of its columns,
// which are shown and how wide each is (in millimetres). OK writes the
// main window's column arrays and refills the spreadsheet; nothing is
// written to the registry here. The dialog is not modal; every opening
// reads the settings in force afresh.
#include "forms/Form.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace forms {
class FlexGrid;
}

// What the dialog needs of the measures spreadsheet. The program's own
// answers from the main window; tests install another.
class ColumnSpreadsheet {
public:
    virtual ~ColumnSpreadsheet() = default;
    // The number of fixed (built-in, not scrolling) grid columns.
    virtual int32_t FixedCols();
    // Header row 1..4 of a grid column: the caption lines of its column.
    virtual QString HeaderText(int32_t row, int32_t col);
    virtual void setVisible(bool visible);
    // The default width in twips of every logical column 0..n.
    virtual std::vector<int32_t> DefaultWidths(int32_t n);
    // Captions again, then the spreadsheet refilled for the branch shown.
    virtual void Refill();
};
std::shared_ptr<ColumnSpreadsheet> setColumnSpreadsheet(std::shared_ptr<ColumnSpreadsheet> spreadsheet);

// Twips and millimetres (56.7 twips a millimetre), rounded half to even.
int16_t TwipsToMm(int32_t twips);
int32_t MmToTwips(double mm);

class frmColumnSettings : public forms::Form {
public:
    explicit frmColumnSettings(QWidget* parent = nullptr);

    QLabel* lblExplain;
    forms::FlexGrid* vsfColumns;
    QLineEdit* txtEdit;
    QPushButton* cmdFirst;
    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QPushButton* cmdLast;
    QPushButton* cmdNone;
    QPushButton* cmdAll;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;

    // Starts editing the current row's width with a key code.
    void MSHFlexGridEdit(int16_t& KeyAscii);
    // A key typed on the grid: space toggles visibility, a digit or control
    // character starts an edit.
    void vsfColumns_KeyPress(int16_t& KeyAscii);

    void cmdFirst_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdLast_Click();
    void cmdAll_Click();
    void cmdNone_Click();
    void cmdOK_Click();

    int32_t TotalColumns() const { return mlngTotalColumns; }
    int32_t VisibleColumns() const { return mlngVisibleColumns; }

protected:
    void Form_Load() override;
    void Form_Resize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EnableAllNoneButtons();
    void EditBoxKeyDown(int16_t KeyCode);
    // A visible edit box writes its text into the current cell and hides.
    void storeEdit();
    void toggleVisible();
    void moveRow(int32_t target);
    QChar kind(int32_t row) const;
    void kindMessage();
    int32_t mlngTotalColumns = 0;
    int32_t mlngVisibleColumns = 0;
};

// The main window's "Kolom &Instellingen": the dialog, not modal.
void ShowColumnSettings();
