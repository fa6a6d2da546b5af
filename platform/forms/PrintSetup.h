#pragma once
// The printer setup: the printer, paper size and orientation that later
// printing uses. The paper chosen here stays with the program's printer
// (Printers.h): every QPrinter made for the current printer
// (PrinterObject::createQPrinter) takes it, until another choice is made.
// The dialog is a window of its own (Dutch design texts, translated with
// the program's other windows) without page-number, selection or copies
// choices: it only chooses, it prints nothing.
#include "forms/Form.h"

#include <QPageLayout>
#include <QPageSize>

#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace forms {

struct PageSetup {
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// The paper chosen in the printer setup; nothing until the user chose one.
std::optional<PageSetup> chosenPageSetup();
void setChosenPageSetup(std::optional<PageSetup> setup);

// The paper sizes offered for a printer: those the print system names for
// it, else the common sheet sizes (A3, A4, A5, Letter, Legal).
QList<QPageSize> paperSizesFor(const QString& deviceName);

class PrinterSetupDialog : public Form {
public:
    explicit PrinterSetupDialog(QWidget* parent = nullptr);

    QGroupBox* fraPrinter;
    QLabel* lblPrinter;
    QComboBox* cboPrinter;
    QGroupBox* fraPaper;
    QLabel* lblSize;
    QComboBox* cboSize;
    QLabel* lblOrientation;
    QRadioButton* optPortrait;
    QRadioButton* optLandscape;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // True after OK: the chosen printer is the current printer and the
    // paper is the chosen page setup.
    bool Accepted() const { return accepted_; }

protected:
    void Form_Load() override;

private:
    void fillSizes();
    void cmdOK_Click();
    bool accepted_ = false;
};

// Shows the dialog modally with the title; true when the user chose OK.
bool runPrinterSetup(const QString& title);

} // namespace forms
