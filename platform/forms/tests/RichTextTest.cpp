// The rich text box: reading the RTF the program writes and header files of
// other programs, plain text and positions, lines of a laid-out text, saving.
#include "forms/RichTextBox.h"
#include "forms/RichTextReader.h"
#include "vb/Error.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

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
