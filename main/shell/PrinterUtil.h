#pragma once
// Giving the default printer back at the end of the run. The program never
// changes the system's default printer here, so there is nothing to restore;
// the entry formats are kept for the places that read or show them.
#include <QByteArray>
#include <QString>

// Makes the named printer the program's default again (nothing to do on this
// platform: the system default was never changed).
void MakeDefaultPrinter(const QString& printerName);
// Splits a printer-ports entry ("driver,port,timeout,timeout") into the
// driver and the port; a missing comma leaves them empty.
void ParsePrinterPortsEntry(const QString& entry, QString& driver, QString& port);
// The device entry: name, driver and port joined by ",".
QString DefaultPrinterDeviceEntry(const QString& printerName, const QString& driver, const QString& port);
// The text before the first zero byte of at most 512 bytes; "" when there
// is no zero byte within them.
QString AnsiPointerToText(const QByteArray& bytes);
