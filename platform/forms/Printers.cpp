/*
 * Answers which printers there are and which one is current, and makes QPrinter objects for them.
 * The names come from a replaceable provider, the print system by default, and are asked for anew
 * on each call, so a printer that appears or goes away is noticed. Only the name chosen with
 * setPrinter is remembered, and it counts only while the provider still lists it.
 */
#include "forms/Printers.h"

#include "forms/PrintSetup.h"

#include "vb/Error.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <optional>

namespace forms {

namespace {

// The print system's printers, with the PDF printer at the end.
class SystemPrinters final : public PrinterProvider {
public:
    QStringList printerNames() const override
    {
        QStringList names = QPrinterInfo::availablePrinterNames();
        // Should the print system list a printer of this name itself, it is taken out first, so
        // that the name occurs once and last.
        names.removeAll(pdfPrinterName);
        names.append(pdfPrinterName);
        return names;
    }
    QString defaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }
};

struct State {
    std::shared_ptr<PrinterProvider> provider;
    std::optional<QString> current; // chosen with setPrinter
};

State& state()
{
    static State s;
    return s;
}

const PrinterProvider& provider()
{
    static SystemPrinters system;
    const auto& p = state().provider;
    return p ? *p : static_cast<const PrinterProvider&>(system);
}

[[noreturn]] void noPrinter() { vb::raise(vb::err::NoPrinter, QStringLiteral("Printer")); }

} // namespace

std::shared_ptr<PrinterProvider> setPrinterProvider(std::shared_ptr<PrinterProvider> p)
{
    auto previous = std::move(state().provider);
    state().provider = std::move(p);
    // The choice was checked against the names of the provider before, so it does not carry over
    // to the new one.
    state().current.reset();
    return previous;
}

QString PrinterObject::DeviceName() const
{
    if (deviceName_.isEmpty())
        noPrinter();
    return deviceName_;
}

std::unique_ptr<QPrinter> PrinterObject::createQPrinter() const
{
    if (deviceName_.isEmpty())
        noPrinter();
    std::unique_ptr<QPrinter> printer;
    if (isPdf()) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName_);
        // A name the print system does not know still gives a QPrinter: a general one, which is
        // then given the name.
        printer = info.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                                : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        if (info.isNull())
            printer->setPrinterName(deviceName_);
    }
    // The paper chosen in the printer setup.
    if (const std::optional<PageSetup> setup = chosenPageSetup()) {
        // Until a paper has been chosen the QPrinter keeps its own page size and orientation.
        printer->setPageSize(setup->pageSize);
        printer->setPageOrientation(setup->orientation);
    }
    return printer;
}

int PrintersCollection::Count() const { return static_cast<int>(names().size()); }

PrinterObject PrintersCollection::Item(int index) const
{
    // The list is fetched once, so the range check and the access see the same names. Indexes run
    // from 0 to Count() - 1.
    const QStringList list = names();
    if (index < 0 || index >= list.size())
        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("Printers"));
    return PrinterObject(list.at(index));
}

QStringList PrintersCollection::names() const { return provider().printerNames(); }

PrintersCollection Printers() { return {}; }

QString defaultPrinterName()
{
    const QStringList names = provider().printerNames();
    if (names.isEmpty())
        noPrinter();
    const QString system = provider().defaultPrinterName();
    // The system's default counts only if the provider lists it; after that comes the PDF printer,
    // then the first name. Names A and B with a default of C therefore give A.
    if (!system.isEmpty() && names.contains(system))
        return system;
    if (names.contains(pdfPrinterName))
        return pdfPrinterName;
    return names.first();
}

// Without printers the result has no name, and its DeviceName() raises the error. A choice that is
// passed over is not cleared: it applies again once its printer is back in the list.
PrinterObject Printer()
{
    const QStringList names = provider().printerNames();
    if (names.isEmpty())
        return {};
    // A chosen printer that has gone away gives way to the default.
    if (state().current && names.contains(*state().current))
        return PrinterObject(*state().current);
    return PrinterObject(defaultPrinterName());
}

void setPrinter(const QString& deviceName)
{
    // The name must match a listed one exactly, case included. On an error the earlier choice
    // stays.
    if (deviceName.isEmpty() || !provider().printerNames().contains(deviceName))
        noPrinter();
    state().current = deviceName;
}

void setPrinter(const PrinterObject& printer) { setPrinter(printer.DeviceName()); }

} // namespace forms
