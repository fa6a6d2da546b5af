// The rich text box: reading the RTF the program writes and header files of
// other programs, plain text and positions, lines of a laid-out text, saving.
#include "forms/RichTextBox.h"
#include "forms/RichTextReader.h"
#include "vb/Error.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace forms;

namespace {

// The formats of the fragments of a document: "text[b,i,u,size]".
QStringList fragments(const QTextDocument& doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QFont font = f.charFormat().font();
            out << QStringLiteral("%1[%2%3%4%5]")
                       .arg(f.text())
                       .arg(font.bold() ? "b" : "")
                       .arg(font.italic() ? "i" : "")
                       .arg(font.underline() ? "u" : "")
                       .arg(font.pointSizeF());
        }
    return out;
}

} // namespace

TEST(RichTextReader, TheProgramsOwnMarkup)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf(QStringLiteral("{\\rtf1\\ansi {\\fonttbl{\\f0\\fmodern\\fcharset0\\fprq1 Courier New;}"
                                       "{\\f1\\fswiss\\fcharset0\\fprq2 Arial;}}\\f0\\fs18 \\par {\\f0\\fs26\\b Kop}"
                                       "\\par {\\ul ab}  {\\i c} d\\par {\\f0\\fs17 klein \\'e9\\'80 \\u321?x}\\par "
                                       "\\{a\\\\b\\}\\tab t}"),
                        doc));
    EXPECT_EQ(doc.blockCount(), 5);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("\nKop\nab  c d\nklein é€ Łx\n{a\\b}\tt"));
    const QStringList f = fragments(doc);
    EXPECT_TRUE(f.contains("Kop[b13]")) << f.join(' ').toStdString();
    EXPECT_TRUE(f.contains("ab[u9]"));
    EXPECT_TRUE(f.contains("c[i9]"));
    EXPECT_TRUE(f.contains(QStringLiteral("klein é€ Łx[8.5]")));
    // Font 0 is the fixed-pitch one.
    EXPECT_EQ(doc.begin().next().begin().fragment().charFormat().font().family(), "Courier New");
}

TEST(RichTextReader, ForeignHeaderFilesSkipWhatTheyDoNotShow)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                                       "{\\colortbl;\\red0\\green51\\blue102;}{\\info{\\title Geheim}{\\author X}}"
                                       "{\\*\\generator Iets;}{\\*\\unknowndest {nested} text}{\\stylesheet{\\s0 Normal;}}"
                                       "\\pard\\qc\\fs28\\b\\cf1 Titel\\b0\\par\\pard\\ql tweede\\endash regel\\par}"),
                        doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Titel\ntweede\u2013regel\n"));
    EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(doc.begin().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(doc.begin().begin().fragment().charFormat().foreground().color(), QColor(0, 51, 102));
    // The alignment of the last paragraph holds up to the closing brace.
    ASSERT_TRUE(readRtf(QStringLiteral("{\\rtf1\\ansi \\par\\qc\\b Titel}"), doc));
    EXPECT_EQ(doc.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_FALSE(readRtf(QStringLiteral("plain text"), doc));
    // A cut-off document reads as far as it goes.
    EXPECT_TRUE(readRtf(QStringLiteral("{\\rtf1 abc\\'"), doc));
    EXPECT_EQ(doc.toPlainText(), "abc");
}

TEST(RichTextBox, PlainTextPositionsLinesAndFiles)
{
    RichTextBox box;
    box.resize(400, 300);
    box.setTextRTF(QStringLiteral("{\\rtf1\\ansi \\f0\\fs18 een\\par \\par drie}"));
    EXPECT_EQ(box.Text(), "een\r\n\r\ndrie");
    // Line starts: 0, 5, 7.
    EXPECT_EQ(box.GetLineFromChar(0), 0);
    EXPECT_EQ(box.GetLineFromChar(4), 0);
    EXPECT_EQ(box.GetLineFromChar(5), 1);
    EXPECT_EQ(box.GetLineFromChar(7), 2);
    EXPECT_EQ(box.GetLineFromChar(99), 2);

    // A long paragraph wraps into several lines at a narrow target width.
    box.setTextRTF(QStringLiteral("{\\rtf1 ") + QString(200, 'x').replace(QRegularExpression("x{10}"), "xxxxxxxxx ")
                   + QStringLiteral("\\par kort}"));
    const int32_t last = box.GetLineFromChar(static_cast<int32_t>(box.Text().size()) - 1);
    EXPECT_GT(last, 1);

    QTemporaryDir dir;
    const QString rtf = QStringLiteral("{\\rtf1 caf\\'e9\\par regel}");
    box.setTextRTF(rtf);
    box.SaveFile(dir.filePath("a.rtf"), rtfRTF);
    box.SaveFile(dir.filePath("a.txt"), rtfText);
    QFile a(dir.filePath("a.rtf")), t(dir.filePath("a.txt"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && t.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), rtf.toLatin1());
    EXPECT_EQ(t.readAll(), QByteArray("caf\xe9\r\nregel"));
    RichTextBox other;
    other.LoadFile(dir.filePath("a.rtf"));
    EXPECT_EQ(other.Text(), QStringLiteral("café\r\nregel"));
    EXPECT_THROW(other.LoadFile(dir.filePath("missing.rtf")), vb::Error);
}

namespace {

// Where the lines of the box's own layout (the one on screen) begin, as
// positions of Text(), and the right edge of its widest line.
struct ScreenLines {
    std::vector<int32_t> starts;
    QStringList texts;
    double widest = 0;
};

ScreenLines screenLines(RichTextBox& box)
{
    ScreenLines out;
    QTextDocument* doc = box.document();
    int32_t offset = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        doc->documentLayout()->blockBoundingRect(b); // lays the block out
        const QTextLayout* tl = b.layout();
        if (tl->lineCount() == 0) out.starts.push_back(offset);
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            out.starts.push_back(offset + line.textStart());
            out.texts << b.text().mid(line.textStart(), line.textLength()).simplified();
            out.widest = std::max(out.widest, line.x() + line.naturalTextWidth());
        }
        offset += static_cast<int32_t>(b.text().size()) + 2;
    }
    out.texts.removeAll(QString());
    return out;
}

// The line starts the box reports: where GetLineFromChar goes up.
std::vector<int32_t> reportedLineStarts(const RichTextBox& box)
{
    std::vector<int32_t> starts{0};
    const auto length = static_cast<int32_t>(box.Text().size());
    for (int32_t p = 1; p <= length; ++p)
        if (box.GetLineFromChar(p) != box.GetLineFromChar(p - 1)) starts.push_back(p);
    return starts;
}

// Line starts of a copy of `source` laid out on `device` (nullptr: the
// screen) at `widthPixels`, each by its own metrics.
std::vector<int> naturalStarts(const QTextDocument& source, QPaintDevice* device, double widthPixels)
{
    std::unique_ptr<QTextDocument> doc(source.clone());
    doc->setDocumentMargin(0);
    if (device) doc->documentLayout()->setPaintDevice(device);
    doc->setTextWidth(widthPixels);
    std::vector<int> starts;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        doc->documentLayout()->blockBoundingRect(b);
        for (int i = 0; i < b.layout()->lineCount(); ++i)
            starts.push_back(b.position() + b.layout()->lineAt(i).textStart());
    }
    return starts;
}

// A line width at most a hundred screen pixels below `twips` at which the
// printer's own metrics would wrap the box's text elsewhere than the
// screen's; 0 when there is none.
int32_t whereMetricsDiffer(const RichTextBox& box, QPrinter& printer, int32_t twips)
{
    const int step = 1440 / box.logicalDpiX();
    for (int32_t w = twips; w > twips - 100 * step; w -= step)
        if (naturalStarts(*box.document(), nullptr, std::lround(w * box.logicalDpiX() / 1440.0))
            != naturalStarts(*box.document(), &printer, w * printer.logicalDpiX() / 1440.0))
            return w;
    return 0;
}

std::unique_ptr<QPrinter> a4Pdf(const QString& file)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setFullPage(false);
    printer->setOutputFileName(file);
    return printer;
}

// The lines pdftotext reads from the box printed on `printer` at the line
// width; nullopt when pdftotext is not installed.
std::optional<QStringList> printedLines(RichTextBox& box, QPrinter& printer, int32_t widthTwips)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return std::nullopt;
    QPainter painter(&printer);
    const int dpi = printer.resolution();
    const QRect area(0, 0, qRound(widthTwips * dpi / 1440.0), printer.pageRect(QPrinter::DevicePixel).toRect().height());
    EXPECT_EQ(box.formatRange(painter, area, -1, -1), box.Text().size()) << "all on one page";
    painter.end();
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), printer.outputFileName(), QStringLiteral("-")});
    p.waitForFinished();
    QStringList lines;
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!l.simplified().isEmpty()) lines << l.simplified();
    return lines;
}

} // namespace

// A box that is narrower than the printed line shows the lines the printer
// makes: its own document is laid out at the printer's line width (a
// horizontal scroll bar shows the rest), and the lines it reports, those
// printed and those on screen begin at the same characters. Without a
// target it wraps at its own width again.
TEST(RichTextBox, OnScreenTheTargetedBoxBreaksItsLinesAsThePrinter)
{
    const QString fonts = QStringLiteral("{\\rtf1\\ansi {\\fonttbl{\\f0\\fmodern\\fcharset0\\fprq1 Courier New;}"
                                         "{\\f1\\fswiss\\fcharset0\\fprq2 Arial;}}");
    const QString courierLines =
        QStringLiteral("\\f0\\fs18 Toepassing van de maatregelen in het stroomgebied van de benedenrivieren "
                       "    : Ruimte voor de Rivier\\par Kosten van aanleg, beheer en onderhoud over de gehele "
                       "looptijd van het project (contante waarde) : 1.234.567 euro per jaar\\par \\par "
                       "Waterstandsdaling bij maatgevende afvoer ter plaatse van de kilometerraai 880 tot en met "
                       "kilometerraai 925 van de Waal en de Boven-Merwede : 0,27 m\\par ");
    const QString arialProse =
        QStringLiteral("\\f1\\fs18 Het zomerbed wordt over een lengte van twaalf kilometer verdiept en de "
                       "uiterwaarden worden afgegraven, zodat de rivier bij hoogwater meer ruimte krijgt en de "
                       "dijken niet verder verhoogd hoeven te worden.\\par De maatregel vermindert de kans op "
                       "overstroming van het achterland, maar vraagt om het verplaatsen van enkele woningen en "
                       "bedrijven en om nieuwe afspraken over natuurbeheer in het winterbed.\\par ");
    const struct {
        const char* name;
        QString rtf;
        int boxWidth;
        int32_t widthTwips;
        // Narrowed until the printer's glyph widths, which differ from the
        // screen's by fractions of a pixel, would wrap a line elsewhere.
        bool whereMetricsDiffer = false;
    } cases[] = {
        // A4 less 15 mm on either side, as the reports are printed.
        {"report lines in Courier New", fonts + courierLines + QLatin1Char('}'), 420, 10205},
        {"prose in Arial", fonts + arialProse + QLatin1Char('}'), 300, 10205},
        {"heading, centred and mixed fonts",
         fonts + QStringLiteral("\\f1\\fs26\\b Maatregelen in het rivierengebied van Rijn en Maas\\b0\\par ")
             + courierLines + QStringLiteral("\\qc ") + arialProse + QLatin1Char('}'),
         500, 10205},
        {"a narrower printed line", fonts + QStringLiteral("\\f1\\fs20 ") + arialProse + courierLines + QLatin1Char('}'),
         250, 5669},
        {"where screen and printer metrics differ", fonts + courierLines + arialProse + courierLines + QLatin1Char('}'),
         400, 10205, true},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox box;
        box.resize(c.boxWidth, 300);
        box.show();
        box.setTextRTF(c.rtf);
        const QString text = box.Text();
        const ScreenLines own = screenLines(box);
        ASSERT_LE(own.widest, box.viewport()->width()) << "wraps at its own width";

        const auto printer = a4Pdf(dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf")));
        const int32_t widthTwips = c.whereMetricsDiffer ? whereMetricsDiffer(box, *printer, c.widthTwips) : c.widthTwips;
        ASSERT_GT(widthTwips, 0) << "a width where the metrics wrap differently";
        box.setTargetDevice(printer.get(), widthTwips);
        QCoreApplication::processEvents();
        const ScreenLines shown = screenLines(box);
        EXPECT_EQ(box.Text(), text) << "the text itself is left alone";
        EXPECT_EQ(shown.starts, reportedLineStarts(box)) << "on screen as on the printer";
        EXPECT_LT(shown.starts.size(), own.starts.size()) << "longer lines than the box's own";
        const double linePx = widthTwips * box.logicalDpiX() / 1440.0;
        EXPECT_GT(shown.widest, box.viewport()->width());
        EXPECT_LE(shown.widest, linePx + 1);
        EXPECT_GT(box.horizontalScrollBar()->maximum(), 0) << "the rest of a line is scrolled to";
        if (const auto printed = printedLines(box, *printer, widthTwips)) {
            EXPECT_EQ(printed->join(QLatin1Char('\n')).toStdString(), shown.texts.join(QLatin1Char('\n')).toStdString())
                << "the PDF holds the lines shown";
        }

        box.setTargetDevice(nullptr, 0);
        QCoreApplication::processEvents();
        const ScreenLines again = screenLines(box);
        EXPECT_EQ(again.starts, own.starts) << "back at its own width";
        EXPECT_LE(again.widest, box.viewport()->width());
        EXPECT_EQ(box.horizontalScrollBar()->maximum(), 0);
    }
}
