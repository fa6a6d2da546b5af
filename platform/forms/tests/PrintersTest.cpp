/*
 * Checks how the printer list, the default printer and the chosen printer follow from the
 * installed PrinterProvider. The provider is shared by the whole program, so most tests put a fake
 * one in place through WithPrinters, whose lifetime bounds the change. The list is read again on
 * later calls: a chosen printer counts only while the provider still names it, and after that the
 * default applies.
 */
#include "forms/Printers.h"
#include "ErrorOf.h"
#include "vb/Error.h"

#include <QPrinter>
#include <gtest/gtest.h>

using namespace forms;
using forms::test::errorOf;

namespace {

class FakePrinters : public PrinterProvider {
public:
    FakePrinters(QStringList names, QString defaultName) : names_(std::move(names)), default_(std::move(defaultName)) {}
    QStringList printerNames() const override { return names_; }
    QString defaultPrinterName() const override { return default_; }
    // Public, so that a test can add or remove printers while the provider is installed.
    QStringList names_;
    QString default_;
};

// Installs a fake print system for one test.
struct WithPrinters {
    explicit WithPrinters(QStringList names, QString defaultName = {})
        : fake(std::make_shared<FakePrinters>(std::move(names), std::move(defaultName)))
    {
        setPrinterProvider(fake);
    }
    // Null brings back the system's own provider, not the one installed before, so two of these
    // must not be nested.
    ~WithPrinters() { setPrinterProvider(nullptr); }
    std::shared_ptr<FakePrinters> fake;
};

} // namespace

TEST(Printers, TheSystemListAlwaysHoldsThePdfPrinter)
{
    setPrinterProvider(nullptr);
    const QStringList names = Printers().names();
    EXPECT_EQ(names.count(pdfPrinterName), 1);
    EXPECT_EQ(Printers().Count(), names.size());
    // The PDF printer comes last, after the printers that the system names itself.
    EXPECT_EQ(Printers()(Printers().Count() - 1).DeviceName(), pdfPrinterName);
    // So there is always a current printer with a name.
    EXPECT_FALSE(Printer().DeviceName().isEmpty());
    EXPECT_FALSE(defaultPrinterName().isEmpty());
}

TEST(Printers, CurrentPrinterIsTheDefaultUntilChosen)
{
    WithPrinters system({QStringLiteral("Kantoor"), QStringLiteral("Plotter"), pdfPrinterName},
                        QStringLiteral("Plotter"));
    EXPECT_EQ(defaultPrinterName(), QStringLiteral("Plotter"));
    EXPECT_EQ(Printer().DeviceName(), QStringLiteral("Plotter"));

    setPrinter(Printers().Item(0));
    EXPECT_EQ(Printer().DeviceName(), QStringLiteral("Kantoor"));
    EXPECT_EQ(defaultPrinterName(), QStringLiteral("Plotter")) << "choosing a printer leaves the default";

    // A refused name raises 484 and leaves the earlier choice in place, as the next check shows.
    EXPECT_EQ(errorOf([] { setPrinter(QStringLiteral("Onbekend")); }), 484);
    EXPECT_EQ(Printer().DeviceName(), QStringLiteral("Kantoor"));

    // The chosen printer is removed from the system: back to the default.
    system.fake->names_.removeFirst();
    EXPECT_EQ(Printer().DeviceName(), QStringLiteral("Plotter"));
    // With the first name removed two printers are left, so 0 and 1 are the valid indexes and 2 is
    // just past the end.
    EXPECT_EQ(errorOf([] { Printers().Item(2); }), 9);
    EXPECT_EQ(errorOf([] { Printers().Item(-1); }), 9);
}

TEST(Printers, DefaultFallsBackToThePdfPrinter)
{
    struct Case { QStringList names; QString systemDefault; QString expected; };
    // The system's default wins when it is in the list, even if it is not first. If it is empty or
    // not listed ("weg"), the PDF printer is taken, and without a PDF printer the first name, here
    // A.
    const Case cases[] = {
        {{QStringLiteral("A"), pdfPrinterName}, QString(), pdfPrinterName},
        {{QStringLiteral("A"), pdfPrinterName}, QStringLiteral("weg"), pdfPrinterName},
        {{QStringLiteral("A"), QStringLiteral("B")}, QString(), QStringLiteral("A")},
        {{QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("B"), QStringLiteral("B")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        // Made anew in each round, so the provider of one case is gone before the next is
        // installed.
        WithPrinters system(c.names, c.systemDefault);
        EXPECT_EQ(defaultPrinterName(), c.expected);
    }
}

TEST(Printers, NoPrinterAtAllRaises484)
{
    WithPrinters none({});
    EXPECT_EQ(Printers().Count(), 0);
    // An empty list can be counted, but asking for a current or default printer raises an error
    // instead of giving an empty name.
    EXPECT_EQ(errorOf([] { Printer().DeviceName(); }), 484);
    EXPECT_EQ(errorOf([] { defaultPrinterName(); }), 484);
    EXPECT_EQ(errorOf([] { Printer().createQPrinter(); }), 484);
}

TEST(Printers, ThePdfPrinterWritesPdf)
{
    // Made directly from a name, without going through the list or changing the current printer.
    auto printer = PrinterObject(pdfPrinterName).createQPrinter();
    ASSERT_TRUE(printer);
    EXPECT_EQ(printer->outputFormat(), QPrinter::PdfFormat);
    EXPECT_TRUE(PrinterObject(pdfPrinterName).isPdf());
    EXPECT_FALSE(PrinterObject(QStringLiteral("Kantoor")).isPdf());
}
