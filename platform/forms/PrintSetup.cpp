/*
 * Lets the user choose a printer, paper size and orientation, and keeps the paper choice for the
 * whole process. The dialog fills itself from the current printer and the stored page setup when
 * it loads, and lists the paper sizes anew whenever another printer is picked. Nothing is stored
 * until OK, which sets the printer first and the page setup after it;
 * PrinterObject::createQPrinter reads that setup later.
 */
#include "forms/PrintSetup.h"

#include "forms/Printers.h"
#include "forms/Prompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace forms {

namespace {

std::optional<PageSetup>& pageSetupState()
{
    static std::optional<PageSetup> setup;
    return setup;
}

} // namespace

std::optional<PageSetup> chosenPageSetup() { return pageSetupState(); }
void setChosenPageSetup(std::optional<PageSetup> setup) { pageSetupState() = std::move(setup); }

QList<QPageSize> paperSizesFor(const QString& deviceName)
{
    // The PDF printer goes straight to the fixed list below. A printer the print system does not
    // know, or one that names no sizes, ends there too, so the result is never empty.
    if (deviceName != pdfPrinterName) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
        if (!info.isNull()) {
            const QList<QPageSize> sizes = info.supportedPageSizes();
            if (!sizes.isEmpty()) return sizes;
        }
    }
    return {QPageSize(QPageSize::A3), QPageSize(QPageSize::A4), QPageSize(QPageSize::A5), QPageSize(QPageSize::Letter),
            QPageSize(QPageSize::Legal)};
}

PrinterSetupDialog::PrinterSetupDialog(QWidget* parent) : Form(QStringLiteral("frmPrinterSetup"), parent)
{
    setBorderStyle(vbFixedDialog);
    setCaption(QStringLiteral("Printer setup"));
    auto* layout = new QVBoxLayout(this);

    fraPrinter = new QGroupBox(QStringLiteral("Printer"), this);
    fraPrinter->setObjectName(QStringLiteral("fraPrinter"));
    auto* printerGrid = new QGridLayout(fraPrinter);
    lblPrinter = new QLabel(QStringLiteral("&Naam:"), fraPrinter);
    lblPrinter->setObjectName(QStringLiteral("lblPrinter"));
    cboPrinter = new QComboBox(fraPrinter);
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    cboPrinter->setMinimumContentsLength(28);
    lblPrinter->setBuddy(cboPrinter);
    printerGrid->addWidget(lblPrinter, 0, 0);
    printerGrid->addWidget(cboPrinter, 0, 1);
    printerGrid->setColumnStretch(1, 1);
    layout->addWidget(fraPrinter);

    fraPaper = new QGroupBox(QStringLiteral("Papier"), this);
    fraPaper->setObjectName(QStringLiteral("fraPaper"));
    auto* paperGrid = new QGridLayout(fraPaper);
    lblSize = new QLabel(QStringLiteral("&Formaat:"), fraPaper);
    lblSize->setObjectName(QStringLiteral("lblSize"));
    cboSize = new QComboBox(fraPaper);
    cboSize->setObjectName(QStringLiteral("cboSize"));
    lblSize->setBuddy(cboSize);
    lblOrientation = new QLabel(QStringLiteral("Afdrukstand:"), fraPaper);
    lblOrientation->setObjectName(QStringLiteral("lblOrientation"));
    optPortrait = new QRadioButton(QStringLiteral("&Staand"), fraPaper);
    optPortrait->setObjectName(QStringLiteral("optPortrait"));
    optLandscape = new QRadioButton(QStringLiteral("&Liggend"), fraPaper);
    optLandscape->setObjectName(QStringLiteral("optLandscape"));
    paperGrid->addWidget(lblSize, 0, 0);
    paperGrid->addWidget(cboSize, 0, 1, 1, 2);
    paperGrid->addWidget(lblOrientation, 1, 0);
    paperGrid->addWidget(optPortrait, 1, 1);
    paperGrid->addWidget(optLandscape, 1, 2);
    paperGrid->setColumnStretch(2, 1);
    layout->addWidget(fraPaper);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Annuleren"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    setDefaultButton(cmdOK);
    setCancelButton(cmdCancel);

    on(cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
    // Cancel only hides the window: accepted_ is still false from Form_Load, and printer and page
    // setup stay as they were.
    on(cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { Hide(); });
    on(cboPrinter, &QComboBox::currentIndexChanged, QStringLiteral("cboPrinter_Click"), [this] { fillSizes(); });
}

// The lists hold names of printers and paper sizes, not texts of the
// program: they are filled after the window was translated.
void PrinterSetupDialog::Form_Load()
{
    // A dialog loaded again must not answer with the OK of an earlier showing.
    accepted_ = false;
    const QStringList names = Printers().names();
    const PrinterObject current = Printer();
    {
        // Clearing and filling the list changes its current index, which would run fillSizes in
        // between; it is called once below, when the selection is final.
        const QSignalBlocker quiet(cboPrinter);
        cboPrinter->clear();
        cboPrinter->addItems(names);
        // DeviceName() raises an error for a printer without a name, hence the isValid() test. A
        // name not in the list gives index -1, which becomes 0, the first printer; an empty list
        // stays without a selection.
        cboPrinter->setCurrentIndex(std::max(0, static_cast<int>(names.indexOf(current.isValid() ? current.DeviceName() : QString()))));
    }
    fillSizes();
    const PageSetup setup = chosenPageSetup().value_or(PageSetup{});
    (setup.orientation == QPageLayout::Landscape ? optLandscape : optPortrait)->setChecked(true);
    cmdOK->setEnabled(!names.isEmpty());
}

// Selects by the stored page setup, not by what the box showed, so a size picked but not confirmed
// with OK is dropped when the printer changes.
void PrinterSetupDialog::fillSizes()
{
    const QPageSize wanted = chosenPageSetup().value_or(PageSetup{}).pageSize;
    const QList<QPageSize> sizes = paperSizesFor(cboPrinter->currentText());
    const QSignalBlocker quiet(cboSize);
    cboSize->clear();
    int selected = -1;
    for (const QPageSize& size : sizes) {
        cboSize->addItem(size.name(), QVariant::fromValue(size));
        // A match with the wanted size wins wherever it stands, and A4 only fills in while nothing
        // is selected. With A3, A4, A5, Letter, Legal and Letter wanted, A4 sets 1 and Letter then
        // replaces it with 3; with A3 wanted, 0 is set first and A4 leaves it alone. With neither
        // in the list, the first size is taken.
        if (size.isEquivalentTo(wanted)) selected = cboSize->count() - 1;
        if (selected < 0 && size.id() == QPageSize::A4) selected = cboSize->count() - 1;
    }
    cboSize->setCurrentIndex(std::max(0, selected));
}

void PrinterSetupDialog::cmdOK_Click()
{
    if (cboPrinter->currentIndex() < 0) return;
    // Comes first because it raises an error when the printer has gone since the list was filled;
    // page setup and accepted_ are then untouched.
    setPrinter(cboPrinter->currentText());
    PageSetup setup;
    // Without a selected size the A4 default of PageSetup stands.
    if (cboSize->currentIndex() >= 0) setup.pageSize = cboSize->currentData().value<QPageSize>();
    setup.orientation = optLandscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    setChosenPageSetup(setup);
    accepted_ = true;
    Hide();
}

bool runPrinterSetup(const QString& title)
{
    PrinterSetupDialog dialog;
    dialog.Load();
    // Set after Load, so that the caller's title replaces the caption from the constructor; an
    // empty title keeps that one.
    if (!title.isEmpty()) dialog.setCaption(title);
    dialog.Show(vbModal);
    const bool accepted = dialog.Accepted();
    dialog.Unload();
    return accepted;
}

} // namespace forms
