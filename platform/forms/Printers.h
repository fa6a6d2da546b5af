#pragma once
// The printers: the installed printers (Printers) and the program's current
// printer (Printer). A PDF printer is always in the list, so a machine without
// a print system still has one. Where no printer at all is known the calls
// that need one raise error 484.
#include <QString>
#include <QStringList>
#include <memory>

class QPrinter;

namespace forms {

// Device name of the printer that writes PDF files.
inline const QString pdfPrinterName = QStringLiteral("PDF");

// Where the list of printers comes from: the print system (with the PDF
// printer added) unless a test installs another.
class PrinterProvider {
public:
    virtual ~PrinterProvider() = default;
    virtual QStringList printerNames() const = 0;
    // The system default printer; empty when the system has none.
    virtual QString defaultPrinterName() const = 0;
};

// Installs a provider; nullptr returns to the print system. Resets the current
// printer to the default. Returns the previous provider.
std::shared_ptr<PrinterProvider> setPrinterProvider(std::shared_ptr<PrinterProvider> provider);

// One printer of the list.
class PrinterObject {
public:
    PrinterObject() = default;
    explicit PrinterObject(QString deviceName) : deviceName_(std::move(deviceName)) {}
    // DeviceName; error 484 for the current printer when there is none.
    QString DeviceName() const;
    bool isPdf() const { return deviceName_ == pdfPrinterName; }
    bool isValid() const { return !deviceName_.isEmpty(); }
    // A QPrinter set up for this printer (PDF output for the PDF printer; the
    // caller chooses its output file), on the paper and in the orientation
    // chosen in the printer setup when there was one (PrintSetup.h). Error
    // 484 when not a valid printer.
    std::unique_ptr<QPrinter> createQPrinter() const;

private:
    QString deviceName_;
};

class PrintersCollection {
public:
    int Count() const;
    // Item 0..Count-1; error 9 outside.
    PrinterObject Item(int index) const;
    PrinterObject operator()(int index) const { return Item(index); }
    QStringList names() const;
};

PrintersCollection Printers();

// The current printer: the system default (the PDF printer when the system
// has no default) until setPrinter chooses another one.
PrinterObject Printer();
// Set Printer = Printers(i): a name not in the list raises 484.
void setPrinter(const PrinterObject& printer);
void setPrinter(const QString& deviceName);
// The system default printer's name, or the PDF printer when the system has
// none; error 484 when the list is empty.
QString defaultPrinterName();

} // namespace forms
