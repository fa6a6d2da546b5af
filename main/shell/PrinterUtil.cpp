#include "main/shell/PrinterUtil.h"

#include "vb/Codec.h"

void MakeDefaultPrinter(const QString& printerName)
{
    // The program only remembered the default printer; it never changed the
    // system's choice, so there is nothing to give back.
    (void)printerName;
}

void ParsePrinterPortsEntry(const QString& entry, QString& driver, QString& port)
{
    driver.clear();
    port.clear();
    const qsizetype first = entry.indexOf(QLatin1Char(','));
    if (first < 0) return;
    driver = entry.left(first);
    const qsizetype second = entry.indexOf(QLatin1Char(','), first + 1);
    if (second < 0) return;
    port = entry.mid(first + 1, second - first - 1);
}

QString DefaultPrinterDeviceEntry(const QString& printerName, const QString& driver, const QString& port)
{
    return printerName + QLatin1Char(',') + driver + QLatin1Char(',') + port;
}

QString AnsiPointerToText(const QByteArray& bytes)
{
    const QByteArray buffer = bytes.left(512);
    const qsizetype zero = buffer.indexOf('\0');
    if (zero < 0) return {};
    return vb::fromCp1252(buffer.left(zero));
}
