// The printer setup: it chooses the printer and the paper for later
// printing, offers no page numbers, selection or copies, and prints nothing.
#include "forms/CommonDialogs.h"
#include "forms/PrintSetup.h"
#include "forms/Printers.h"
#include "forms/Prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// A print system with one office printer and the PDF printer, and no paper
// chosen, for one test.
class PrinterSetupTest : public ::testing::Test {
protected:
    struct Two : PrinterProvider {
        QStringList printerNames() const override { return {"Kantoor", pdfPrinterName}; }
        QString defaultPrinterName() const override { return pdfPrinterName; }
    };
    void SetUp() override
    {
        setPrinterProvider(std::make_shared<Two>());
        setChosenPageSetup(std::nullopt);
    }
    void TearDown() override
    {
        setChosenPageSetup(std::nullopt);
        setPrinterProvider(nullptr);
    }
    static int indexOfSize(QComboBox* box, QPageSize::PageSizeId id)
    {
        for (int i = 0; i < box->count(); ++i)
            if (box->itemText(i) == QPageSize(id).name()) return i;
        return -1;
    }
};

} // namespace

TEST_F(PrinterSetupTest, OkChoosesPrinterAndPaperForLaterPrinting)
{
    PrinterSetupDialog dialog;
    dialog.Load();
    EXPECT_EQ(dialog.Caption(), "Printer setup");
    EXPECT_EQ(dialog.cboPrinter->currentText(), pdfPrinterName) << "the current printer is proposed";
    EXPECT_EQ(dialog.cboPrinter->count(), 2);
    EXPECT_EQ(dialog.cboSize->currentText(), QPageSize(QPageSize::A4).name()) << "A4 until chosen";
    EXPECT_TRUE(dialog.optPortrait->isChecked());
    // Only a chooser: no pages, selection or copies to fill in.
    EXPECT_TRUE(dialog.findChildren<QSpinBox*>().isEmpty());

    dialog.cboPrinter->setCurrentIndex(0);
    const int a3 = indexOfSize(dialog.cboSize, QPageSize::A3);
    ASSERT_GE(a3, 0);
    dialog.cboSize->setCurrentIndex(a3);
    dialog.optLandscape->setChecked(true);
    dialog.cmdOK->click();
    EXPECT_TRUE(dialog.Accepted());
    EXPECT_EQ(Printer().DeviceName(), "Kantoor");
    ASSERT_TRUE(chosenPageSetup().has_value());
    EXPECT_EQ(chosenPageSetup()->pageSize.id(), QPageSize::A3);

    // Every printer made afterwards takes that paper.
    const auto printer = PrinterObject(pdfPrinterName).createQPrinter();
    EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::A3);
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);

    // Opened again, it shows the choice.
    PrinterSetupDialog again;
    again.Load();
    EXPECT_EQ(again.cboPrinter->currentText(), "Kantoor");
    EXPECT_EQ(again.cboSize->currentText(), QPageSize(QPageSize::A3).name());
    EXPECT_TRUE(again.optLandscape->isChecked());
}

TEST_F(PrinterSetupTest, CancelChangesNothing)
{
    PrinterSetupDialog dialog;
    dialog.Load();
    dialog.cboPrinter->setCurrentIndex(0);
    dialog.optLandscape->setChecked(true);
    dialog.cmdCancel->click();
    EXPECT_FALSE(dialog.Accepted());
    EXPECT_EQ(Printer().DeviceName(), pdfPrinterName);
    EXPECT_FALSE(chosenPageSetup().has_value());
    EXPECT_EQ(PrinterObject(pdfPrinterName).createQPrinter()->pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(PrinterSetupTest, TheProgramsDialogShowsTheSetupWithItsTitle)
{
    // The common dialog's printer setup is this window, modal, under the
    // caller's title.
    const bool before = setOffscreenDialogsAllowed(true);
    QString title;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<PrinterSetupDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        title = dialog->Caption();
        dialog->optLandscape->setChecked(true);
        dialog->cmdOK->click();
    });
    EXPECT_TRUE(ShowPrinter("Printerinstelling"));
    setOffscreenDialogsAllowed(before);
    EXPECT_EQ(title, "Printerinstelling");
    ASSERT_TRUE(chosenPageSetup().has_value());
    EXPECT_EQ(chosenPageSetup()->orientation, QPageLayout::Landscape);

    // Tests answer it through the dialog recorder, which keeps the title.
    DialogRecorder dialogs;
    dialogs.cancel();
    EXPECT_FALSE(ShowPrinter("Printer setup"));
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_EQ(dialogs.records()[0].kind, DialogRecorder::Printer);
    EXPECT_EQ(dialogs.records()[0].file.title, "Printer setup");
}

TEST(PrinterPaper, CommonSheetsWhenThePrintSystemNamesNone)
{
    const QList<QPageSize> sizes = paperSizesFor(pdfPrinterName);
    ASSERT_EQ(sizes.size(), 5);
    EXPECT_EQ(sizes[1].id(), QPageSize::A4);
    EXPECT_EQ(paperSizesFor("Onbekende printer").size(), 5);
}
