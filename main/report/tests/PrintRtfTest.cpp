// Page printing to PDF through the always-present PDF printer, read back
// with pdftotext: pagination, paragraph gaps, orientation, header and
// footers on every page, the left margin.
#include "ReportFixture.h"

#include "main/report/PrintRTF.h"
#include "main/report/ReportHeader.h"
#include "main/report/ShowReport.h"

#include "forms/CommonDialogs.h"
#include "forms/Printers.h"
#include "forms/RichTextBox.h"
#include "vb/DateTime.h"
#include "vb/Locale.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>

using namespace report;

namespace {

// "Regel 000" ... one paragraph per line; the lines listed in `empty` are
// empty paragraphs.
QString lines(int count, std::initializer_list<int> empty = {})
{
    // RTF counts font sizes in half points, so fs18 is 9 points, the size that ShowReport sets for
    // the body.
    QString rtf = QStringLiteral("{\\rtf1\\ansi {\\fonttbl{\\f0\\fmodern\\fcharset0\\fprq1 Courier New;}}\\f0\\fs18 ");
    for (int i = 0; i < count; ++i) {
        // The paragraph mark goes between lines and not after the last, so count lines give
        // exactly count paragraphs. An empty line keeps its mark and its number is left out: with
        // 50 empty, Regel 049 is followed by Regel 051.
        if (i > 0) rtf += QStringLiteral("\\par ");
        if (std::find(empty.begin(), empty.end(), i) == empty.end())
            rtf += QStringLiteral("Regel %1").arg(i, 3, 10, QLatin1Char('0'));
    }
    return rtf + QLatin1Char('}');
}

} // namespace

class PrintRtfTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        if (HasFatalFailure()) return;
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
        // The function reads orientation and pdf when a printer is requested, so a test may change
        // either after SetUp, as long as it does so before printing.
        previous = setPrinterFactory([this](bool forOutput) {
            auto printer = forms::PrinterObject(forms::pdfPrinterName).createQPrinter();
            printer->setPageSize(QPageSize(QPageSize::A4));
            printer->setPageOrientation(orientation);
            if (forOutput) printer->setOutputFileName(pdf);
            return printer;
        });
        // The braces are RTF syntax, so the name reaches the footer intact only if it is escaped
        // there.
        gstrAltName = QStringLiteral("Proef {A}");
        pdf = dir.filePath("out.pdf");
    }
    void TearDown() override
    {
        // Also runs when SetUp has skipped the test; previous is then still empty, which selects
        // the program's own printer.
        setPrinterFactory(previous);
        ReportFixture::TearDown();
    }

    // Prints the body; returns the text of each page.
    QStringList print(const QString& bodyRtf)
    {
        // Header and footer go in empty. The page tests still find their texts in the output, so
        // callers need not fill them.
        forms::RichTextBox header, body, footer;
        body.setTextRTF(bodyRtf);
        SetRTFTargetDevice(body, 15, 15);
        PrintRTF(header, body, footer, 15, 15, 15, 15);
        ReleasePrinterTarget(body);
        const auto text = runTool("pdftotext", {"-layout", pdf, "-"});
        EXPECT_TRUE(text.has_value());
        // pdftotext ends each page with a form feed, so the split leaves an empty piece after the
        // last page, which is dropped below.
        QStringList pages = text.value_or(QString()).split(QChar('\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
        return pages;
    }

    // The first and last "Regel" numbers of a page.
    static std::pair<int, int> span(const QString& page)
    {
        static const QRegularExpression re("Regel (\\d{3})");
        // A page without any numbered line returns -1 for both.
        int first = -1, last = -1;
        for (auto it = re.globalMatch(page); it.hasNext();) {
            const int n = it.next().captured(1).toInt();
            if (first < 0) first = n;
            last = n;
        }
        return {first, last};
    }

    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QString pdf;
    PrinterFactory previous;
};

TEST_F(PrintRtfTest, PortraitPagination)
{
    const QStringList one = print(lines(56));
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(span(one[0]), std::make_pair(0, 55));

    const QStringList pages = print(lines(200));
    ASSERT_EQ(pages.size(), 4);
    // The first page takes 57 lines, one fewer than the 58 of LinesPerPage(true); the next two
    // take 58 each (57 to 114, 115 to 172) and the last the remaining 27.
    const std::pair<int, int> want[] = {{0, 56}, {57, 114}, {115, 172}, {173, 199}};
    QString date;
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(span(pages[p]), want[p]) << "page " << p + 1;
        // Header and footer on every page, the same print time on all.
        EXPECT_TRUE(pages[p].contains("Vlietkompas 2.00.0010")) << pages[p].toStdString();
        const QRegularExpression footer(
            QStringLiteral("Afgedrukt op (\\S+ 2026-03-14 09:05)\\s+pagina\\s+%1\\s+Proef \\{A\\}").arg(p + 1));
        const auto m = footer.match(pages[p]);
        ASSERT_TRUE(m.hasMatch()) << pages[p].toStdString();
        // The day name depends on the locale, so the first page's text is taken as it comes and
        // the other pages are compared with it.
        if (p == 0) date = m.captured(1);
        EXPECT_EQ(m.captured(1), date);
    }
}

TEST_F(PrintRtfTest, OnADutchDesktopTheFooterNamesTheDayInDutch)
{
    vb::ClockScope monday(QDateTime(QDate(2026, 12, 14), QTime(9, 5)));
    vb::LocaleScope dutch(QStringLiteral("nl_NL"));
    const QStringList pages = print(lines(3));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Afgedrukt op ma 2026-12-14 09:05"))) << pages[0].toStdString();
}

TEST_F(PrintRtfTest, AnEmptyLineEndsThePage)
{
    const QStringList pages = print(lines(130, {50}));
    ASSERT_GE(pages.size(), 2);
    // Without the empty line this page would run on to 56.
    EXPECT_EQ(span(pages[0]), std::make_pair(0, 49));
    // The second page starts after the empty line and is planned to end
    // before line 109.
    EXPECT_EQ(span(pages[1]), std::make_pair(51, 108));
}

TEST_F(PrintRtfTest, LandscapeTakesThirtyLines)
{
    // Set before print(), because the factory reads it when it makes the printer.
    orientation = QPageLayout::Landscape;
    const QStringList pages = print(lines(70));
    ASSERT_EQ(pages.size(), 3);
    // As in portrait the first page holds one line fewer: 29 lines, then the full 30, then the
    // remaining 11.
    EXPECT_EQ(span(pages[0]), std::make_pair(0, 28));
    EXPECT_EQ(span(pages[1]), std::make_pair(29, 58));
    EXPECT_EQ(span(pages[2]), std::make_pair(59, 69));
}

TEST_F(PrintRtfTest, TextStartsAtTheLeftMargin)
{
    // Only the file it leaves is needed; the page texts are ignored.
    print(lines(3));
    const auto boxes = runTool("pdftotext", {"-bbox", pdf, "-"});
    ASSERT_TRUE(boxes.has_value());
    const QRegularExpression word("<word xMin=\"([0-9.]+)\"[^>]*>Regel</word>");
    const auto m = word.match(*boxes);
    ASSERT_TRUE(m.hasMatch());
    // The margin of 15 mm is 15 / 25.4 * 72, about 42.5 points, and the position may differ by one
    // point.
    EXPECT_NEAR(m.captured(1).toDouble(), 15.0 / 25.4 * 72.0, 1.0); // points
}

TEST(PrintRtfFooter, FooterAndLines)
{
    // With no alternative name the last tab stop stays empty, but its tabs remain, so the layout
    // does not shift.
    EXPECT_EQ(FooterRtf("za 2026-03-14 09:05", 3, ""),
              "{\\rtf1\\ansi {\\fonttbl{\\f0\\fmodern\\fcharset0\\fprq1 Courier New;}{\\f1\\fswiss\\fcharset0\\fprq2 "
              "Arial;}}\\par\\qc\\f0\\fs18 Afgedrukt op za 2026-03-14 09:05\\tab \\tab pagina  3\\tab \\tab }");
    EXPECT_EQ(LinesPerPage(true), 58);
    EXPECT_EQ(LinesPerPage(false), 30);
}

TEST_F(PrintRtfTest, HeaderFileLookupOrder)
{
    QString path;
    // No header file exists in the test's folder yet: the lookup returns false and leaves the path
    // empty, which is when ShowReport generates a header.
    EXPECT_FALSE(FindHeaderFile(path));
    EXPECT_TRUE(path.isEmpty());
    QFile f(dir.filePath("header200.rtf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1 kop}");
    f.close();
    EXPECT_TRUE(FindHeaderFile(path));
    EXPECT_EQ(path, dir.filePath("header200.rtf"));
    // The shipped header reads in an independent reader too.
    const auto shipped = runTool("unrtf", {"--text", QStringLiteral(VK_SOURCE_ROOT "/data/header200.rtf")});
    // An absent unrtf gives no value and the check is passed over; a unrtf that fails returns a
    // failure text, which does not contain the title and so fails the test.
    if (shipped) {
        EXPECT_TRUE(shipped->contains("Vlietkompas 2.0")) << shipped->toStdString();
    }
}

TEST_F(PrintRtfTest, TheDemoReportPrintsWithFootersOnEveryPage)
{
    load("ZRV");
    // The recording viewer only keeps the RTF body; the real printing is done by print() on the
    // next line.
    report::ShowReport(report::ALL, true, -1);
    const QStringList pages = print(windows->recorder.body);
    ASSERT_GE(pages.size(), 3);
    for (int p = 0; p < pages.size(); ++p)
        EXPECT_TRUE(pages[p].contains(QRegularExpression(QStringLiteral("pagina\\s+%1\\s").arg(p + 1)))) << p;
    EXPECT_TRUE(pages[0].contains("Algemeen"));
    EXPECT_TRUE(pages.last().contains("Aan de vlietkompas kunnen geen rechten worden ontleend."));
    // QFile::copy does not overwrite, so an existing file of that name keeps its old contents.
    if (qEnvironmentVariableIsSet("VK_KEEP_PDF")) QFile::copy(pdf, qEnvironmentVariable("VK_KEEP_PDF"));
}

TEST_F(PrintRtfTest, AbortInTheErrorBoxCancelsTheJob)
{
    pdf = dir.filePath("no/such/folder/out.pdf"); // the job cannot start
    forms::RichTextBox header, body, footer;
    body.setTextRTF(lines(5));
    // The answer is queued before the call, since the error box appears inside PrintRTF.
    prompts.answer(forms::vbAbort);
    PrintRTF(header, body, footer, 15, 15, 15, 15);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.endsWith("in routine PrintRTF().")) << prompts.last().text.toStdString();
    // The low four bits hold the button set; the mask strips the icon flags.
    EXPECT_EQ(prompts.last().buttons & 0xF, forms::vbAbortRetryIgnore);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(body.targetDevice(), nullptr); // the box does not keep the job's printer
}

// Printing to PDF asks for the file, proposing a name in the user's
// language: the English dialog proposed the Dutch "rapport.pdf".
TEST_F(PrintRtfTest, ThePdfDialogProposesANameInTheUsersLanguage)
{
    // The factory saved in SetUp stays in previous, so TearDown still restores it.
    setPrinterFactory({}); // the program's own printer
    // The selected printer is program-wide state, so it is saved here and put back at the end of
    // the test.
    const forms::PrinterObject previousPrinter = forms::Printer();
    forms::setPrinter(forms::pdfPrinterName);
    const struct Case {
        int16_t language;
        const char* altName;
        const char* title;
        const char* fileName;
    } cases[] = {
        {1, "", "Afdrukken naar PDF", "rapport.pdf"},
        {2, "", "Print to PDF", "report.pdf"},
        {2, "Proef {A}", "Print to PDF", "Proef {A}.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        useLanguage(c.language);
        gstrAltName = QString::fromUtf8(c.altName);
        forms::DialogRecorder dialogs;
        // Cancelling ends the job before a file is written; the recorder still keeps the title and
        // the proposed name.
        dialogs.cancel();
        forms::RichTextBox header, body, footer;
        body.setTextRTF(QStringLiteral("{\\rtf1 Regel}"));
        PrintRTF(header, body, footer, 15, 15, 15, 15);
        ASSERT_EQ(dialogs.records().size(), 1u);
        EXPECT_EQ(dialogs.records().front().file.title.toStdString(), c.title);
        // An empty alternative name falls back to a translated default, while a given name gets
        // .pdf appended and keeps its braces, since this is a file name and not RTF.
        EXPECT_EQ(dialogs.records().front().file.fileName.toStdString(), c.fileName);
    }
    EXPECT_FALSE(QFileInfo::exists(pdf));
    forms::setPrinter(previousPrinter);
}
