#pragma once
// Page printing of a report: the header box at the top of every page, a
// slice of the report box in the middle (a fixed number of lines per page,
// the cut moved back to just after an empty paragraph where one is near)
// and a footer with the print date, the page number and the alternative's
// name.
#include <QString>

#include <functional>
#include <memory>

class QPrinter;

namespace forms {
class RichTextBox;
}

namespace report {

// Where printers come from: the program's current printer (for the PDF
// printer the user names the file; nullptr when cancelled). `forOutput` is
// false for the printer only used to lay out lines. Tests install their own.
using PrinterFactory = std::function<std::unique_ptr<QPrinter>(bool forOutput)>;
PrinterFactory setPrinterFactory(PrinterFactory factory);

// Makes the box break its lines as the printer will between the margins
// (mm); returns the line width in mm. Keeps the printer it measured until
// ReleasePrinterTarget.
float SetRTFTargetDevice(forms::RichTextBox& box, float leftMargin, float rightMargin);
void ReleasePrinterTarget();
// The same, and the box lays out on screen again.
void ReleasePrinterTarget(forms::RichTextBox& box);

// Prints the report. Failures go to the error box of "PrintRTF()": Retry
// repeats the step, Ignore goes on, Abort cancels the print job.
void PrintRTF(forms::RichTextBox& header, forms::RichTextBox& body, forms::RichTextBox& footer, float left,
              float top, float right, float bottom);

// The page footer's RTF.
QString FooterRtf(const QString& printDate, int page, const QString& altName);
// Lines of a page: 58 in portrait, 30 otherwise.
int LinesPerPage(bool portrait);

} // namespace report
