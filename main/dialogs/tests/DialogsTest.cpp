// The scope dialog (rows, dispatch, messages, layout) and the report viewer
// (filled by a report, saving as RTF or text by the chosen file type, the
// companion copy, the minimum size and the button row).
#include "main/report/tests/ReportFixture.h"

#include "main/dialogs/frmAltInfo.h"
#include "main/dialogs/frmEffect.h"
#include "main/report/PrintRTF.h"
#include "main/report/ReportHeader.h"
#include "main/report/ShowReport.h"
#include "main/testsupport/WindowChecks.h"

#include "forms/Application.h"
#include "forms/CommonDialogs.h"
#include "forms/RichTextBox.h"
#include "forms/Printers.h"
#include "forms/Screen.h"
#include "vb/Codec.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QComboBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QTimer>
#include <QtTest/QTest>

#include <utility>

class DialogsTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        if (HasFatalFailure()) return;
        forms::Screen().setTwipsPerPixel(15, 15);
        load("ZRV");
        previousPrinter = report::setPrinterFactory([this](bool forOutput) {
            auto printer = forms::PrinterObject(forms::pdfPrinterName).createQPrinter();
            printer->setPageSize(QPageSize(QPageSize::A4));
            if (forOutput) printer->setOutputFileName(dir.filePath("print.pdf"));
            return printer;
        });
    }
    void TearDown() override
    {
        setSaveDialogHook(nullptr);
        report::setPrinterFactory(previousPrinter);
        unloadReportWindows();
        ReportFixture::TearDown();
    }

    static void choose(frmEffect& w, int element) { w.optReport[static_cast<std::size_t>(element)]->setChecked(true); }

    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    report::PrinterFactory previousPrinter;
};

TEST_F(DialogsTest, ScopeDialogRowsFromAreasAndTrajectories)
{
    frmEffect& w = EffectWindow();
    // Two fixed rows, four areas, "Alle trajecten" and "Traject".
    ASSERT_EQ(w.optReport.size(), 8u);
    EXPECT_EQ(w.optReport[2]->text(), "Benedenrivieren");
    EXPECT_EQ(w.Tag(2), "1");
    EXPECT_EQ(w.Tag(5), "4");
    EXPECT_EQ(w.Tag(6), "TRAJ_ALL@#");
    EXPECT_EQ(w.Tag(7), "TRAJ_Z@#");
    EXPECT_EQ(w.optReport[7]->text(), "Traject");
    ASSERT_EQ(w.cboTraject->count(), 6);
    EXPECT_EQ(w.cboTraject->currentIndex(), 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(w.cboTraject->itemData(i).toInt(), i + 1);
    EXPECT_TRUE(w.optReport[0]->isChecked());
    EXPECT_TRUE(w.chkDetails->isChecked());
    EXPECT_EQ(w.Action(), 1);
    EXPECT_EQ(w.windowTitle(), "Rapportage");
    // The height follows the rows: (195 + 200) x (U + 6) + 375 + 1000 outside.
    EXPECT_EQ(forms::ScaleHeight(&w) + 375, (195 + 200) * (7 + 6) + 375 + 1000);
    w.show();
    testsupport::keepPicture(&w, QStringLiteral("frmEffect"));
    w.Hide();
}

TEST_F(DialogsTest, ScopeDialogDispatch)
{
    frmEffect& w = EffectWindow();
    w.setAction(2);
    EXPECT_EQ(w.windowTitle(), "Score tabel");
    gintCurrentRiver = 3;
    struct Case {
        int element;
        int trajectRow;
        std::vector<std::pair<int32_t, int32_t>> want;
    } cases[] = {
        {0, 0, {{2, 3}}},
        {1, 0, {{1, -1}}},
        {3, 0, {{3, 2}}},   // the second area row
        {7, 2, {{4, 3}}},   // "Traject" with the third list row
        {6, 0, {{4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}}}, // every trajectory in order
    };
    for (const Case& c : cases) {
        windows->scores.clear();
        choose(w, c.element);
        w.cboTraject->setCurrentIndex(c.trajectRow);
        w.cmdOK_Click();
        EXPECT_EQ(windows->scores, c.want) << "element " << c.element;
        EXPECT_FALSE(w.isVisible());
    }
    // Cancel keeps every choice for the next time.
    w.cmdCancel_Click();
    EXPECT_TRUE(w.optReport[6]->isChecked());
    EXPECT_EQ(prompts.count(), 0u);
}

// The keys a user reaches for: Esc cancels the scope dialog and closes the
// viewer, Enter takes the dialog's choice and closes the viewer, wherever the
// focus is in the window.
TEST_F(DialogsTest, EscAndEnterInTheScopeDialogAndTheViewer)
{
    report::setReportWindows(nullptr);
    frmAltInfo& v = AltInfoWindow();
    // The viewer is modal: the key goes to it once it is up.
    bool viewerSeen = false;
    QTimer pressInViewer;
    Qt::Key viewerKey = Qt::Key_Escape;
    pressInViewer.setInterval(10);
    bool viewerStayed = false;
    QObject::connect(&pressInViewer, &QTimer::timeout, [&] {
        if (!v.isVisible()) return;
        if (viewerSeen) { // the key did not close it: close it for the test to go on
            viewerStayed = true;
            v.cmdClose_Click();
            return;
        }
        viewerSeen = true;
        v.rtxInfo->setFocus();
        QTest::keyClick(v.rtxInfo, viewerKey);
    });
    struct Case {
        const char* name;
        Qt::Key key;
        bool reportShown;
    } cases[] = {{"Esc", Qt::Key_Escape, false}, {"Enter", Qt::Key_Return, true}, {"Enter, Esc", Qt::Key_Enter, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmEffect& w = EffectWindow();
        w.setAction(1);
        choose(w, 1);
        w.Show(forms::vbModeless);
        QCoreApplication::processEvents();
        ASSERT_TRUE(w.isVisible());
        viewerSeen = viewerStayed = false;
        viewerKey = c.key == Qt::Key_Enter ? Qt::Key_Escape : Qt::Key_Return;
        pressInViewer.start();
        w.chkDetails->setFocus();
        QTest::keyClick(w.chkDetails, c.key);
        QCoreApplication::processEvents();
        pressInViewer.stop();
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(w.optReport[1]->isChecked()) << "the choice is kept for the next time";
        EXPECT_EQ(viewerSeen, c.reportShown);
        EXPECT_FALSE(viewerStayed) << "the viewer's key did not close it";
        EXPECT_FALSE(v.isVisible());
        EXPECT_TRUE(v.rtxInfo->TextRTF().isEmpty()) << "closed, not just hidden";
    }
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(DialogsTest, ScopeDialogMessagesAndBranchRow)
{
    frmEffect& w = EffectWindow();
    w.setAction(7);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith("Onbekende actie voor gebiedsselectie."));
    EXPECT_EQ(w.Action(), 1);

    for (QRadioButton* o : w.optReport) o->setAutoExclusive(false), o->setChecked(false);
    w.cmdOK_Click();
    ASSERT_EQ(prompts.count(), 2u);
    EXPECT_EQ(prompts.last().text, "Geen rapportselectie gemaakt!");
    for (QRadioButton* o : w.optReport) o->setAutoExclusive(true);

    choose(w, 0);
    w.setBranchReportEnabled(false);
    EXPECT_FALSE(w.optReport[0]->isEnabled());
    EXPECT_TRUE(w.optReport[1]->isChecked());

    // In report mode OK starts the report with the viewer.
    w.setAction(1);
    choose(w, 1);
    w.cmdOK_Click();
    EXPECT_EQ(windows->recorder.shown, 1);
    EXPECT_TRUE(windows->recorder.companion.startsWith(";All"));
}

TEST_F(DialogsTest, ViewerFilledSavedAndCopied)
{
    report::setReportWindows(nullptr); // the program's own windows
    EffectWindow().chkDetails->setChecked(false);
    report::ShowReport(report::ALL, false, -1); // prints without showing
    frmAltInfo& v = AltInfoWindow();
    EXPECT_FALSE(v.isVisible());
    EXPECT_TRUE(v.rtxInfo->TextRTF().startsWith("{\\rtf1\\ansi "));
    EXPECT_FALSE(v.rtxInfo->TextRTF().contains("Details voor tak")); // the dialog's box was read
    EXPECT_TRUE(v.rtxInfo->Locked());
    EXPECT_TRUE(v.rtxHeader->Text().contains("Vlietkompas 2.00.0010"));
    EXPECT_TRUE(QFile::exists(dir.filePath("print.pdf")));

    // A name's ending of one of the types decides over the type chosen; the
    // header is not saved.
    std::optional<SaveChoice> answer;
    std::vector<forms::FileDialogRequest> asked;
    setSaveDialogHook([&](const forms::FileDialogRequest& r) {
        asked.push_back(r);
        return answer;
    });
    gstrAltName = QStringLiteral("Mijn alternatief");
    answer = SaveChoice{dir.filePath("a.rtf"), 2};
    v.cmdSaveToFile_Click();
    EXPECT_EQ(bytes(dir.filePath("a.rtf")), v.rtxInfo->TextRTF().toLatin1());
    EXPECT_FALSE(bytes(dir.filePath("a.rtf")).contains("Vlietkompas 2.00.0010"));
    answer = SaveChoice{dir.filePath("b.txt"), 1};
    v.cmdSaveToFile_Click();
    EXPECT_EQ(bytes(dir.filePath("b.txt")), vb::toCp1252(v.rtxInfo->Text()));
    answer = SaveChoice{QStringLiteral("   "), 1};
    v.cmdSaveToFile_Click(); // a blank name does nothing
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].fileName, "Mijn alternatief");
    EXPECT_EQ(asked[0].defaultExt, "rtf");
    EXPECT_EQ(asked[0].title, "Bewaar document");
    EXPECT_EQ(asked[0].filter, "Rich Text File (*.rtf)|*.rtf|Text File (*.txt)|*.txt");

    // The companion copy: its lines, each ended by CR LF.
    const QString companion = dir.filePath("VMR1.tmp");
    QFile f(companion);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(";All\r\nKosten;\r\nTotale kosten;164.8      \nLaatste;1\xe9");
    f.close();
    v.setASCIIFile(companion);
    answer = SaveChoice{dir.filePath("copy.csv"), 3};
    v.cmdASCII_Click();
    EXPECT_EQ(bytes(dir.filePath("copy.csv")), QByteArray(";All\r\nKosten;\r\nTotale kosten;164.8      \r\nLaatste;1\xe9\r\n"));
    EXPECT_EQ(asked.back().defaultExt, "csv");
    EXPECT_EQ(asked.back().title, "Bewaar document als CSV");
    EXPECT_EQ(prompts.count(), 0u);
}

// A name typed without an ending is saved with the chosen type's ending:
// "Text File" gave name.rtf holding plain text.
TEST_F(DialogsTest, ViewerSavesAPlainNameWithTheChosenTypesEnding)
{
    frmAltInfo& v = AltInfoWindow();
    v.Load();
    v.setBodyRtf(QStringLiteral("{\\rtf1\\ansi Kosten 12}"));
    forms::DialogRecorder dialogs;
    dialogs.answerFile(dir.filePath("tekst"), 2).answerFile(dir.filePath("opmaak"), 1);
    v.cmdSaveToFile_Click();
    v.cmdSaveToFile_Click();
    EXPECT_EQ(bytes(dir.filePath("tekst.txt")), vb::toCp1252(v.rtxInfo->Text()));
    EXPECT_EQ(bytes(dir.filePath("opmaak.rtf")), v.rtxInfo->TextRTF().toLatin1());
    EXPECT_FALSE(QFile::exists(dir.filePath("tekst.rtf")));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A dot in a name makes no ending of the viewer's types: "verslag versie
// 1.5" under Text File was written without any ending. Such a name gets the
// chosen type's ending and is written in that type. A name kept with an
// ending the dialog offers is written in the type of that ending, whatever
// the type chosen: "verslag.txt" under Rich Text File held RTF code and
// "notes.rtf" under Text File plain text. Through the program's dialog and
// through the viewer's own hook alike.
TEST_F(DialogsTest, ViewerWritesTheTypeOfTheEndingTheNameKeeps)
{
    frmAltInfo& v = AltInfoWindow();
    v.Load();
    v.setBodyRtf(QStringLiteral("{\\rtf1\\ansi Kosten 12}"));
    const QByteArray rtf = v.rtxInfo->TextRTF().toLatin1(), text = vb::toCp1252(v.rtxInfo->Text());
    ASSERT_TRUE(rtf.startsWith("{\\rtf"));
    ASSERT_FALSE(text.startsWith("{\\rtf"));
    enum Kind { Rtf, Text };
    const struct Case {
        const char* typed;
        int chosen; // 1 Rich Text File, 2 Text File
        const char* written;
        Kind kind;
    } cases[] = {
        {"a", 1, "a.rtf", Rtf},
        {"a", 2, "a.txt", Text},
        {"a.5", 1, "a.5.rtf", Rtf},
        {"verslag versie 1.5", 2, "verslag versie 1.5.txt", Text},
        {"plan.v2", 1, "plan.v2.rtf", Rtf},
        {"verslag.txt", 1, "verslag.txt", Text},
        {"verslag.txt", 2, "verslag.txt", Text},
        {"notes.rtf", 2, "notes.rtf", Rtf},
        {"notes.rtf", 1, "notes.rtf", Rtf},
        {"c.RTF", 2, "c.RTF", Rtf},
        {"d.TXT", 1, "d.TXT", Text},
        {"v1.5.txt", 1, "v1.5.txt", Text},
        {".txt", 1, ".txt.rtf", Rtf},
    };
    for (const bool throughHook : {false, true}) {
        const QString folder = dir.filePath(throughHook ? "hook" : "dialog");
        ASSERT_TRUE(QDir().mkpath(folder));
        forms::DialogRecorder dialogs;
        std::optional<SaveChoice> answer;
        SaveDialogHook previous;
        if (throughHook)
            previous = setSaveDialogHook([&](const forms::FileDialogRequest&) { return std::exchange(answer, std::nullopt); });
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + " as type " + std::to_string(c.chosen) + (throughHook ? " (hook)" : ""));
            const QString typed = folder + "/" + QString::fromUtf8(c.typed);
            const QString written = folder + "/" + QString::fromUtf8(c.written);
            QFile::remove(written);
            if (throughHook)
                answer = SaveChoice{written, c.chosen}; // the hook gives the final name
            else
                dialogs.answerFile(typed, c.chosen);
            v.cmdSaveToFile_Click();
            EXPECT_EQ(bytes(written), c.kind == Rtf ? rtf : text);
        }
        if (throughHook) setSaveDialogHook(previous);
        EXPECT_EQ(dialogs.pending(), 0u);
    }
    EXPECT_EQ(prompts.count(), 0u);
}

// Both saves of the viewer propose the documents folder, also with no
// alternatives database open (the folder of none was an empty name, which
// opened the dialog in the program's own folder); then the folder last
// chosen in either while it exists. A database open elsewhere changes
// nothing.
TEST_F(DialogsTest, ViewerSavesProposeTheDocumentsFolderThenTheFolderLastUsed)
{
    const QString start = QDir(forms::proposedFolder(QString())).absolutePath();
    ASSERT_NE(start, QDir(forms::App().Path()).absolutePath());
    const QString chosen = dir.filePath("uitvoer");
    ASSERT_TRUE(QDir().mkpath(chosen));
    std::vector<std::string> proposed;
    std::optional<SaveChoice> answer = SaveChoice{chosen + "/rapport.rtf", 1};
    setSaveDialogHook([&](const forms::FileDialogRequest& r) {
        proposed.push_back(QDir(r.initDir).absolutePath().toStdString());
        return std::exchange(answer, std::nullopt); // then cancelled
    });
    frmAltInfo& v = AltInfoWindow();
    v.Load();
    gdbAlternatives.reset();
    v.cmdSaveToFile_Click();
    EXPECT_TRUE(QFile::exists(chosen + "/rapport.rtf"));
    v.cmdASCII_Click();
    gdbAlternatives = CreateAlternativesDatabase(dir.filePath("alts.mdb"));
    v.cmdSaveToFile_Click();
    ASSERT_TRUE(QDir(chosen).removeRecursively());
    v.cmdASCII_Click();
    const std::vector<std::string> expected = {start.toStdString(), chosen.toStdString(), chosen.toStdString(),
                                               start.toStdString()};
    EXPECT_EQ(proposed, expected);
    EXPECT_EQ(prompts.count(), 0u);
}

// The body is read in without laying it out at each insertion (a viewer
// that was on screen before did, which made the whole region's report seven
// times slower); the text is laid out at the box's width all the same, the
// first time and after the viewer was shown and closed.
TEST_F(DialogsTest, ViewerLaysTheReportOutAtItsWidthEachTime)
{
    report::setReportWindows(nullptr);
    frmAltInfo& v = AltInfoWindow();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        report::ShowReport(report::ALL, false, -1);
        v.show();
        QCoreApplication::processEvents();
        QTextDocument* d = v.rtxInfo->document();
        const int width = v.rtxInfo->viewport()->width();
        EXPECT_EQ(d->pageSize().width(), width);
        const QSizeF laidOut = d->documentLayout()->documentSize();
        EXPECT_LE(laidOut.width(), width + 1);
        EXPECT_GT(laidOut.height(), 10 * v.rtxInfo->viewport()->height()) << "the whole region's report runs many pages";
        v.cmdClose_Click();
    }
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(DialogsTest, ViewerLayoutAndMinimumSize)
{
    frmAltInfo& v = AltInfoWindow();
    v.Load();
    v.setHeaderRtf(report::GeneratedHeaderRtf());
    report::setReportWindows(nullptr);
    EffectWindow().chkDetails->setChecked(true);
    gstrAltName = QStringLiteral("Demo");
    report::ShowReport(report::BRANCH, false, 2);
    v.show();
    v.resize(200, 200);
    // Lengths in whole pixels: within one pixel (15 twips).
    EXPECT_GE(forms::Height(&v), 8000 - 15);
    v.resize(200, 800);
    EXPECT_GE(forms::Width(&v), 9600 - 15);
    v.resize(forms::twipsToPixelsX(12000), forms::twipsToPixelsY(10500));
    const int SW = forms::ScaleWidth(&v), SH = forms::ScaleHeight(&v);
    for (QPushButton* b : {v.cmdASCII, v.cmdSaveToFile, v.cmdPrint, v.cmdClose}) {
        EXPECT_NEAR(forms::Width(b), 1575, 15);
        EXPECT_NEAR(forms::Top(b), SH - 200 - 435, 15);
    }
    EXPECT_NEAR(forms::Left(v.cmdASCII), 200, 15);
    EXPECT_NEAR(forms::Left(v.cmdClose), SW - 1575 - 200, 15);
    EXPECT_NEAR(forms::Left(v.cmdPrint), SW - 2 * (1575 + 200), 15);
    EXPECT_NEAR(forms::Left(v.cmdSaveToFile), SW - 3 * (1575 + 200), 15);
    EXPECT_FALSE(v.rtxFooter->isVisible());
    testsupport::keepPicture(&v, QStringLiteral("frmAltInfo"));
    v.cmdClose_Click();
    EXPECT_TRUE(v.rtxInfo->TextRTF().isEmpty()); // closing discards the report
}
