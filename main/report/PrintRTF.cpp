/*
 * Prints a report page by page and lets a rich text box break its lines as the printer would. Both
 * jobs take a printer from factory(), which setPrinterFactory can replace, and metrics() turns its
 * page layout into twips. SetRTFTargetDevice parks its printer in targetPrinter() until one of the
 * ReleasePrinterTarget calls, while PrintRTF uses a printer of its own for the length of the job.
 * In PrintRTF each page's end is found by counting laid-out lines, and the position that drawing
 * returns is where the next page starts.
 */
#include "main/report/PrintRTF.h"

#include "main/report/ReportHeader.h"
#include "main/report/ReportTrace.h"
#include "main/report/RtfWriters.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/Text.h"

#include "forms/CommonDialogs.h"
#include "forms/PrintSetup.h"
#include "forms/Printers.h"
#include "forms/RichTextBox.h"
#include "forms/RichTextWriter.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Locale.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace report {

using shell::TranslateStr;

namespace {

// Returns null only when output goes to PDF and the save dialog is cancelled. With `forOutput`
// false no file name is asked for, so measuring never opens a dialog.
std::unique_ptr<QPrinter> programPrinter(bool forOutput)
{
    std::unique_ptr<QPrinter> printer = forms::Printer().createQPrinter();
    // A4 unless the user chose the paper in the printer setup.
    if (!forms::chosenPageSetup()) printer->setPageSize(QPageSize(QPageSize::A4));
    // The painter's origin is then the corner of the printable area, not of the paper, which is
    // why the callers subtract the offsets from their margins.
    printer->setFullPage(false);
    if (forOutput && printer->outputFormat() == QPrinter::PdfFormat) {
        forms::FileDialogRequest request;
        request.title = TranslateStr(QStringLiteral("Afdrukken naar PDF"));
        request.filter = QStringLiteral("PDF (*.pdf)|*.pdf");
        request.defaultExt = QStringLiteral("pdf");
        request.fileName =
            gstrAltName.isEmpty() ? TranslateStr(QStringLiteral("rapport.pdf")) : gstrAltName + QStringLiteral(".pdf");
        request.initDir = forms::proposedFolderFor(QStringLiteral("pdf"));
        request.mustExist = false;
        const auto chosen = forms::ShowSave(request);
        if (!chosen) return nullptr;
        forms::rememberChosenFile(QStringLiteral("pdf"), *chosen);
        printer->setOutputFileName(*chosen);
    }
    return printer;
}

PrinterFactory& factory()
{
    static PrinterFactory f = programPrinter;
    return f;
}

// Owns the printer used for measuring; the box is given only a raw pointer to it.
std::unique_ptr<QPrinter>& targetPrinter()
{
    static std::unique_ptr<QPrinter> p;
    return p;
}

// Twips from device pixels and millimetres, whole, halves to even.
int32_t whole(double v) { return static_cast<int32_t>(std::nearbyint(v)); }
// An inch is 1440 twips or 25.4 mm: at 1200 dpi, 600 pixels are 720 twips, and toPx turns 720 back
// into 600. toPx rounds halves away from zero, unlike whole().
double pxToTwips(double px, int dpi) { return px * 1440.0 / dpi; }
double mmToTwips(double mm) { return mm * 1440.0 / 25.4; }
int toPx(double twips, int dpi) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); }

// The printer's page in twips: physical offsets of the printable area,
// paper size and printable size.
struct PageMetrics {
    int dpi = 1200;
    double offsetX = 0, offsetY = 0, pageWidth = 0, pageHeight = 0, printableWidth = 0, printableHeight = 0;
};

PageMetrics metrics(QPrinter& printer)
{
    PageMetrics m;
    m.dpi = printer.resolution();
    const QPageLayout layout = printer.pageLayout();
    // The full rectangle is the paper and the paint rectangle the part inside the layout's
    // margins. At 1200 dpi a paint area starting 200 pixels in gives an offsetX of 240 twips.
    const QRect full = layout.fullRectPixels(m.dpi);
    const QRect paint = layout.paintRectPixels(m.dpi);
    m.offsetX = pxToTwips(paint.left() - full.left(), m.dpi);
    m.offsetY = pxToTwips(paint.top() - full.top(), m.dpi);
    m.pageWidth = pxToTwips(full.width(), m.dpi);
    m.pageHeight = pxToTwips(full.height(), m.dpi);
    m.printableWidth = pxToTwips(paint.width(), m.dpi);
    m.printableHeight = pxToTwips(paint.height(), m.dpi);
    return m;
}

} // namespace

PrinterFactory setPrinterFactory(PrinterFactory f)
{
    PrinterFactory previous = factory();
    // An empty function brings programPrinter back, so factory() stays callable. The caller can
    // hand the returned function in again to undo the change.
    factory() = f ? std::move(f) : PrinterFactory(programPrinter);
    return previous;
}

int LinesPerPage(bool portrait) { return portrait ? 58 : 30; }

// Fixed words go through the translation and rtfEncode, data values through rtfEscape, so a brace
// or backslash in the alternative's name can't upset the RTF groups.
QString FooterRtf(const QString& printDate, int page, const QString& altName)
{
    return QStringLiteral("{\\rtf1\\ansi {\\fonttbl{\\f0\\fmodern\\fcharset0\\fprq1 Courier New;}"
                          "{\\f1\\fswiss\\fcharset0\\fprq2 Arial;}}\\par\\qc\\f0\\fs18 ")
        + forms::rtfEncode(TranslateStr(QStringLiteral("Afgedrukt op"))) + QLatin1Char(' ')
        + forms::rtfEscape(printDate) + QStringLiteral("\\tab \\tab ")
        + forms::rtfEncode(TranslateStr(QStringLiteral("pagina"))) + QStringLiteral("  ") + QString::number(page)
        + QStringLiteral("\\tab \\tab ") + forms::rtfEscape(altName) + QLatin1Char('}');
}

float SetRTFTargetDevice(forms::RichTextBox& box, float leftMargin, float rightMargin)
{
    std::unique_ptr<QPrinter> printer = factory()(false);
    if (!printer) vb::raise(vb::err::PrinterError);
    const PageMetrics m = metrics(*printer);
    const int32_t offset = whole(m.offsetX);
    // Margins count from the paper's edge, positions from the printable area. With an offset of
    // 240 twips and 20 mm margins on paper 210 mm wide, left is 894, right about 10532 and the
    // width 9638 twips, or 170.0 mm.
    const int32_t left = whole(mmToTwips(leftMargin) - offset);
    const int32_t right = whole(m.pageWidth - mmToTwips(rightMargin) - offset);
    const int32_t width = right - left;
    const double widthMm = width * 25.4 / 1440.0;
    trace({QStringLiteral("Printer left offset:  "), offset, QStringLiteral(" twips")});
    trace({QStringLiteral("Printer left margin:  "), left, QStringLiteral(" twips")});
    trace({QStringLiteral("Printer right offset: "), right, QStringLiteral(" twips")});
    trace({QStringLiteral("Printer line width:   "), width, QStringLiteral(" twips")});
    trace({QStringLiteral("Printer line width:   ") + vb::Format(vb::Variant(widthMm), QStringLiteral("0.0"))
           + QStringLiteral(" mm")});
    // The printer is stored before the box gets its pointer, because it has to live on after this
    // function returns.
    targetPrinter() = std::move(printer);
    box.setTargetDevice(targetPrinter().get(), width);
    return static_cast<float>(widthMm);
}

void ReleasePrinterTarget() { targetPrinter().reset(); }

void ReleasePrinterTarget(forms::RichTextBox& box)
{
    // The box must let go of the printer before the printer is destroyed.
    box.setTargetDevice(nullptr, 0);
    targetPrinter().reset();
}

void PrintRTF(forms::RichTextBox& header, forms::RichTextBox& body, forms::RichTextBox& footer, float left,
              float top, float right, float bottom)
{
    // Taken once, so every page's footer shows the same time.
    const QString printDate =
        vb::locale().toString(vb::toDateTime(vb::Now()), QStringLiteral("ddd yyyy-MM-dd hh:mm"));
    std::unique_ptr<QPrinter> printer = factory()(true);
    if (!printer) return; // the user did not name a file
    // Declared after the printer, so on an early return the painter is destroyed first.
    QPainter painter;
    bool aborted = false;
    // Every step under the error box; Abort cancels the job.
    auto step = [&](const std::function<void()>& body) {
        // After an abort no later step runs. A step whose result is ignored, like the header
        // loading below, is therefore still caught by the next one that is checked.
        if (aborted) return false;
        if (shell::runReported(QStringLiteral("PrintRTF()"), body)) return true;
        aborted = true;
        printer->abort();
        return false;
    };

    int page = 1;
    if (!step([&] {
            if (!painter.begin(printer.get())) vb::raise(vb::err::PrinterError);
        }))
        return;
    const int lines = LinesPerPage(printer->pageLayout().orientation() == QPageLayout::Portrait);
    const PageMetrics m = metrics(*printer);
    const double offX = m.offsetX, offY = m.offsetY;
    const double leftMargin = mmToTwips(left) - offX;
    const double topMargin = mmToTwips(top) - offY;
    const double rightMargin = m.pageWidth - mmToTwips(right) - offX;
    const double bottomMargin = m.pageHeight - mmToTwips(bottom) - offY;
    const double H = bottomMargin - topMargin;
    // Edges are converted to pixels first and sizes taken as differences, so areas that share an
    // edge meet without a gap.
    auto rect = [&](double l, double t, double r, double b) {
        const int x0 = toPx(whole(l), m.dpi), y0 = toPx(whole(t), m.dpi);
        return QRect(x0, y0, toPx(whole(r), m.dpi) - x0, toPx(whole(b), m.dpi) - y0);
    };
    // The header takes the first 10% of the height, the body the next 80% and the footer the last
    // 5%. With H at 10000 twips the strip from 9000 to 9500 stays empty.
    const QRect headerArea = rect(leftMargin, topMargin, rightMargin, topMargin + 0.1 * H);
    const QRect bodyArea = rect(leftMargin, topMargin + 0.1 * H, rightMargin, topMargin + 0.9 * H);
    const QRect footerArea = rect(leftMargin, topMargin + 0.95 * H, rightMargin, bottomMargin);

    const QString text = body.Text();
    const auto length = static_cast<int32_t>(text.size());
    int32_t pageStart = -1;
    int32_t lastLine = -1;

    step([&] {
        QString path;
        if (FindHeaderFile(path))
            header.LoadFile(path);
        else
            header.setTextRTF(GeneratedHeaderRtf());
    });

    // Lines as they are laid out on this printer at the body's width; the
    // box gets its own target back however the printing ends.
    struct TargetBack {
        // Declared after the printer, so the box leaves it before it is destroyed, at each return.
        forms::RichTextBox& box;
        QPaintDevice* device;
        int32_t width;
        ~TargetBack() { box.setTargetDevice(device, width); }
    } targetBack{body, body.targetDevice(), body.targetWidthTwips()};
    // This is the width of bodyArea before its conversion to pixels, so the lines counted below
    // match those drawn.
    body.setTargetDevice(printer.get(), whole(rightMargin) - whole(leftMargin));
    const auto lineOf = [&](int32_t position) { return body.GetLineFromChar(position); };
    do {
        int32_t targetLine = lastLine + lines;
        int32_t pageEnd = 0;
        if (!step([&] {
                pageEnd = GetCharFromLine(text, lineOf, targetLine, pageStart) + 1;
                const int32_t lineEnd = pageEnd;
                // The last page is not shortened. For others, with pageStart 1000 and pageEnd
                // 3000, an empty paragraph whose four characters begin at 2946 moves the end to
                // 2950.
                if (pageEnd > pageStart && pageEnd < length) {
                    // Back to just after an empty paragraph, when one is in the page.
                    // The walk back stays within the page (the first page
                    // starts at -1, which is the text's start).
                    const int32_t floor = std::max(pageStart, 0) + 3;
                    while (pageEnd > floor && text.mid(pageEnd - 4, 4) != QLatin1String("\r\n\r\n")) --pageEnd;
                    // Reaching the floor means no empty paragraph was found, so the page keeps its
                    // full number of lines.
                    if (pageEnd <= floor)
                        pageEnd = lineEnd;
                    else
                        targetLine = body.GetLineFromChar(pageEnd);
                }
            }))
            return;
        if (!step([&] { footer.setTextRTF(FooterRtf(printDate, page, gstrAltName)); })) return;
        lastLine = targetLine;
        if (!step([&] {
                header.formatRange(painter, headerArea, 0, -1);
                pageStart = body.formatRange(painter, bodyArea, pageStart, pageEnd);
                footer.formatRange(painter, footerArea, 0, -1);
            }))
            return;
        // A new page is started only when text remains, so no blank sheet follows the last one.
        if (pageStart < length) {
            ++page;
            if (!step([&] {
                    if (!printer->newPage()) vb::raise(vb::err::PrinterError);
                }))
                return;
        }
    } while (pageStart < length);
    painter.end();
    header.releaseRanges();
    body.releaseRanges();
    footer.releaseRanges();
}

} // namespace report
