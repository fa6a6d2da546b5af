// The builder and the score-table window as a user meets them: the list of
// stored alternatives, the finished table, its CSV file and its printout.
#include "ScoreFixture.h"

#include "main/dialogs/frmEffect.h"
#include "main/score/ScoreOutput.h"
#include "main/score/frmAltScore.h"
#include "main/score/frmScoreTable.h"
#include "main/report/PrintRTF.h"
#include "main/shell/Text.h"
#include "main/testsupport/WindowChecks.h"

#include "forms/Application.h"
#include "forms/ClippedText.h"
#include "forms/CommonDialogs.h"
#include "forms/FlexGrid.h"
#include "forms/Screen.h"
#include "vb/Locale.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <set>

using namespace score;

class ScoreWindowsTest : public ScoreFixture {
protected:
    void TearDown() override
    {
        report::setPrinterFactory({});
        // Every test meets the windows afresh.
        AltScoreWindow().Unload();
        ScoreTableWindow().Unload();
        ScoreFixture::TearDown();
    }

    // Printing goes to this PDF file.
    static void printTo(const QString& pdf)
    {
        report::setPrinterFactory([pdf](bool) {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return p;
        });
    }

    // The grid of a small table: a header with a line break, a name holding
    // the separator, one with quotes, a heading and a value row.
    static void smallTable(forms::FlexGrid& g)
    {
        ResetScoreGrid(g);
        g.setCols(5);
        g.setRows(3);
        const QStringList cells = {"Aspecten", "Eenheid", "Huidige\r\nSituatie", "Alt; A", "Alt \"B\"",
                                   "Kosten", "", "", "", "",
                                   "Investering", "M€", "0", "   12,5", "    3.0"};
        for (int i = 0; i < cells.size(); ++i) g.setTextMatrix(i / 5, i % 5, cells[i]);
    }

    // The file read back by Python's csv module: rows of cells.
    std::optional<QJsonArray> parseCsv(const QString& path, const QString& separator)
    {
        const auto out = runTool(QStringLiteral("python3"),
                                 {QStringLiteral("-c"),
                                  QStringLiteral("import csv,json,sys; print(json.dumps(list(csv.reader(open(sys.argv[1], "
                                                 "newline='', encoding='cp1252'), delimiter=sys.argv[2]))))"),
                                  path, separator});
        if (!out) return std::nullopt;
        return QJsonDocument::fromJson(out->toUtf8()).array();
    }
};

TEST_F(ScoreWindowsTest, CsvUsesTheLocaleSeparatorAndQuotesOnlyWhereNeeded)
{
    struct Case {
        const char* locale;
        const char* separator;
        QByteArray expected;
    } const cases[] = {
        {"nl_NL", ";",
         "Aspecten;Eenheid;Huidige Situatie;\"Alt; A\";\"Alt \"\"B\"\"\"\r\nKosten;;;;\r\n"
         "Investering;M\x80;0;   12,5;    3.0\r\n"},
        {"C", ",",
         "Aspecten,Eenheid,Huidige Situatie,Alt; A,\"Alt \"\"B\"\"\"\r\nKosten,,,,\r\n"
         "Investering,M\x80,0,\"   12,5\",    3.0\r\n"},
    };
    frmScoreTable& w = ScoreTableWindow();
    smallTable(*w.grdScoreTable);
    for (const Case& c : cases) {
        vb::LocaleScope locale{QString::fromLatin1(c.locale)};
        EXPECT_EQ(CsvSeparator(), QString::fromLatin1(c.separator));
        const QString path = dir.filePath(QStringLiteral("score-%1.csv").arg(QString::fromLatin1(c.locale)));
        forms::DialogRecorder dialogs;
        dialogs.answerFile(path);
        w.SaveScoreTable();
        ASSERT_EQ(dialogs.records().size(), 1u);
        const forms::FileDialogRequest& asked = dialogs.records().front().file;
        EXPECT_EQ(asked.fileName, QStringLiteral("scoretabel.csv"));
        EXPECT_EQ(asked.filter, QStringLiteral("CSV bestanden (*.csv)|*.csv"));
        EXPECT_EQ(readFile(path), c.expected) << c.locale;
        const auto rows = parseCsv(path, QString::fromLatin1(c.separator));
        if (!rows) continue; // no python3 here
        ASSERT_EQ(rows->size(), 3) << c.locale;
        for (int r = 0; r < 3; ++r) {
            ASSERT_EQ((*rows)[r].toArray().size(), 5) << c.locale << " row " << r;
            for (int col = 0; col < 5; ++col)
                EXPECT_EQ((*rows)[r].toArray()[col].toString(),
                          w.grdScoreTable->TextMatrix(r, col).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
        }
    }
    // Cancelling the dialog writes nothing.
    forms::DialogRecorder dialogs;
    dialogs.cancel();
    w.SaveScoreTable();
    EXPECT_EQ(prompts.count(), 0u);
}

// The save dialog proposes its file name and describes its filter in the
// user's language, as the rest of the window.
TEST_F(ScoreWindowsTest, TheSaveDialogSpeaksTheUsersLanguage)
{
    const struct Case {
        int16_t language;
        const char* fileName;
        const char* filter;
    } cases[] = {
        {1, "scoretabel.csv", "CSV bestanden (*.csv)|*.csv"},
        {2, "scoretable.csv", "CSV files (*.csv)|*.csv"},
    };
    smallTable(*ScoreTableWindow().grdScoreTable);
    for (const Case& c : cases) {
        useLanguage(c.language);
        forms::DialogRecorder dialogs;
        dialogs.cancel();
        ScoreTableWindow().SaveScoreTable();
        ASSERT_EQ(dialogs.records().size(), 1u);
        EXPECT_EQ(dialogs.records().front().file.fileName.toStdString(), c.fileName) << c.language;
        EXPECT_EQ(dialogs.records().front().file.filter.toStdString(), c.filter) << c.language;
    }
}

// The CSV dialog proposes the documents folder, also with no alternatives
// database open (the folder of none was an empty name, which opened the
// dialog in the program's own folder); then the folder of the table last
// saved while it exists, also in the next score table's window. A database
// open elsewhere changes nothing.
TEST_F(ScoreWindowsTest, SaveProposesTheDocumentsFolderThenTheFolderLastUsed)
{
    const QString start = QDir(forms::proposedFolder(QString())).absolutePath();
    ASSERT_NE(start, QDir(forms::App().Path()).absolutePath());
    const QString chosen = dir.filePath(QStringLiteral("uitvoer"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    gdbAlternatives.reset();
    forms::DialogRecorder dialogs;
    dialogs.answerFile(chosen + QStringLiteral("/score.csv")).cancel().cancel().cancel();
    smallTable(*ScoreTableWindow().grdScoreTable);
    ScoreTableWindow().SaveScoreTable();
    EXPECT_TRUE(QFile::exists(chosen + QStringLiteral("/score.csv")));
    ScoreTableWindow().Unload(); // the next table comes in a new window
    ScoreTableWindow().SaveScoreTable();
    gdbAlternatives = CreateAlternativesDatabase(dir.filePath(QStringLiteral("alts.mdb")));
    ScoreTableWindow().SaveScoreTable();
    ASSERT_TRUE(QDir(chosen).removeRecursively());
    ScoreTableWindow().SaveScoreTable();
    const auto& r = dialogs.records();
    ASSERT_EQ(r.size(), 4u);
    const auto folder = [&](size_t i) { return QDir(r[i].file.initDir).absolutePath().toStdString(); };
    EXPECT_EQ(folder(0), start.toStdString()) << "no alternatives database";
    EXPECT_EQ(folder(1), chosen.toStdString());
    EXPECT_EQ(folder(2), chosen.toStdString()) << "not the database's folder";
    EXPECT_EQ(folder(3), start.toStdString()) << "a folder that is gone: the documents folder again";
}

TEST_F(ScoreWindowsTest, PrintoutThroughPdf)
{
    const QString pdf = dir.filePath(QStringLiteral("score.pdf"));
    printTo(pdf);
    frmScoreTable& w = ScoreTableWindow();
    smallTable(*w.grdScoreTable);
    w.grdScoreTable->setTextMatrix(0, 3, QStringLiteral("Een heel erg lange naam van een alternatief"));
    w.lblHeader->setText(QStringLiteral("Score voor gehele gebied, Qmax = 16000"));
    w.PrintScoreTable();
    EXPECT_TRUE(w.cmdPrint->isEnabled());
    const auto text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!text) GTEST_SKIP() << "pdftotext is not installed";
    for (const char* expected : {"Scoretabel voor een aantal alternatieven", "Score voor gehele gebied, Qmax = 16000",
                                 "Afgedrukt op", "Legenda:", "Alternatief1: Een heel erg lange naam van een alternatief",
                                 "Alternatief2: Alt \"B\"", "Investering", "12,5"})
        EXPECT_TRUE(text->contains(QString::fromUtf8(expected))) << expected << "\n" << text->toStdString();
    // The header shows the whole name, broken between its words and inside
    // the word longer than the column's 10 characters.
    const QStringList pdfLines = text->split(QLatin1Char('\n'));
    for (const char* expected : {"Een heel", "erg lange", "naam van", "een", "alternatie", "f"}) {
        const QRegularExpression whole(QStringLiteral("(^|\\s)") + QRegularExpression::escape(QString::fromUtf8(expected))
                                       + QStringLiteral("(\\s|$)"));
        EXPECT_TRUE(std::any_of(pdfLines.begin(), pdfLines.end(),
                                [&](const QString& l) { return !l.startsWith(QStringLiteral("Alternatief1")) && l.contains(whole); }))
            << expected << "\n" << text->toStdString();
    }

    // One alternative: the other title.
    w.grdScoreTable->setCols(4);
    const auto lines = ScoreTablePrintLines(*w.grdScoreTable, QString(), QString());
    EXPECT_EQ(lines.front().text, QStringLiteral("Scoretabel voor een alternatief"));
    EXPECT_EQ(lines[5].text.left(8), QStringLiteral("Aspecten"));
    // The name takes six header lines.
    EXPECT_FALSE(lines[9].underline);
    EXPECT_TRUE(lines[10].underline);
    EXPECT_TRUE(lines[11].bold) << "a heading row: no unit";
    EXPECT_FALSE(lines[12].bold);
}

// The printed headings: whole words on as many lines as a heading takes
// (three at least, the last underlined), a word longer than the column's 10
// characters broken inside it, so that no heading widens its column; the
// column's values stand right-aligned under it. The heading is the last
// column here, so each header line ends with its part of it.
TEST_F(ScoreWindowsTest, PrintedHeadingsBreakBetweenWordsAndInsideLongOnes)
{
    const struct Case {
        const char* heading;
        std::vector<const char*> lines;
    } cases[] = {
        {"Alt; A", {"Alt; A", "", ""}},
        {"Huidige\r\nSituatie", {"Huidige", "Situatie", ""}},
        {"Een heel erg lange naam van een alternatief", {"Een heel", "erg lange", "naam van", "een", "alternatie", "f"}},
        {"Waterstandsdaling in cm", {"Waterstand", "sdaling in", "cm"}},
        {"dijkverlegging", {"dijkverleg", "ging", ""}},
        {"", {"", "", ""}},
    };
    forms::FlexGrid& g = *ScoreTableWindow().grdScoreTable;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        smallTable(g);
        g.setCols(4);
        g.setTextMatrix(0, 3, QString::fromUtf8(c.heading));
        g.setTextMatrix(2, 3, QStringLiteral("12,5"));
        const auto lines = ScoreTablePrintLines(g, QString(), QString());
        const auto count = static_cast<std::size_t>(c.lines.size());
        ASSERT_GT(lines.size(), 5 + count + 2);
        for (std::size_t i = 0; i < count; ++i) {
            const PrintLine& header = lines[5 + i];
            EXPECT_EQ(header.text.right(11).toStdString(),
                      (QStringLiteral(" ") + QString::fromUtf8(c.lines[i]).rightJustified(10)).toStdString())
                << "header line " << i;
            EXPECT_TRUE(header.bold);
            EXPECT_EQ(header.underline, i + 1 == count) << "header line " << i;
        }
        EXPECT_EQ(lines[5 + count].text.left(6), QStringLiteral("Kosten")) << "the body follows the header";
        EXPECT_EQ(lines[6 + count].text.right(11), QStringLiteral("12,5").rightJustified(11));
    }
}

namespace {

// A score table of nine alternatives as the builder fills it: labels and
// units, the base values and a column per alternative, every cell of
// figures distinct ("r<row>c<column>"), right-aligned in 10 characters.
void nineAlternatives(forms::FlexGrid& g, const QStringList& names)
{
    ResetScoreGrid(g);
    g.setCols(3 + static_cast<int32_t>(names.size()));
    g.setRows(6);
    const QStringList labels = {"Aspecten", "Waterstanden", "Waterstandsdaling t.o.v. HR'96 bij Lobith",
                                "Waterstandsdaling t.o.v. HR'96 bij Nijmegen", "Kosten", "Investering ZRV"};
    const QStringList units = {"Eenheid", "", "cm", "cm", "", "M\u20ac"};
    for (int32_t r = 0; r < g.Rows(); ++r) {
        g.setTextMatrix(r, 0, labels[r]);
        g.setTextMatrix(r, 1, units[r]);
    }
    g.setTextMatrix(0, 2, QStringLiteral("Huidige\r\nSituatie"));
    for (int32_t c = 3; c < g.Cols(); ++c) g.setTextMatrix(0, c, names[c - 3]);
    for (int32_t r : {2, 3, 5})
        for (int32_t c = 2; c < g.Cols(); ++c) g.setTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c).rightJustified(10));
}

} // namespace

// Columns that do not fit the page's width go on the following pages, each
// starting with the row labels and units again; none is cut off or dropped
// (the printout showed 7 columns of 9, "Variant Midden" as a lone "V" at the
// edge). The legend comes once, at the end.
TEST_F(ScoreWindowsTest, ColumnsBeyondThePageWidthGoOnTheFollowingPages)
{
    const QStringList names = {"Plan A", "Plan B", "Ruimte voor de Rivier: variant met dijkverlegging Lent en kribverlaging",
                               "Variant Noord", "Variant Zuid", "Variant Oost", "Variant West", "Variant Midden",
                               "Variant Extra"};
    forms::FlexGrid& g = *ScoreTableWindow().grdScoreTable;
    nineAlternatives(g, names);
    const int L = 43; // the longest label
    for (const int pageWidth : {140, 100, 70, 30}) {
        SCOPED_TRACE(pageWidth);
        const auto lines = ScoreTablePrintLines(g, QStringLiteral("Score"), QStringLiteral("1-1-2026"), pageWidth);
        // The pages as the lines start them.
        std::vector<std::vector<QString>> pages(1);
        for (const PrintLine& l : lines) {
            if (l.newPage) pages.emplace_back();
            pages.back().push_back(l.text);
        }
        const int perPage = std::max(1, (pageWidth - L - 11) / 11);
        const int bands = (10 + perPage - 1) / perPage;
        ASSERT_EQ(pages.size(), static_cast<std::size_t>(bands));
        std::set<QString> cells;
        int legends = 0;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            bool labels = false;
            for (const QString& text : pages[p]) {
                if (text.startsWith(QStringLiteral("Waterstandsdaling t.o.v. HR'96 bij Nijmegen"))) labels = true;
                if (text.startsWith(QStringLiteral("Legenda:"))) ++legends;
                if (text.startsWith(QStringLiteral("Investering ZRV"))) {
                    EXPECT_EQ(text.mid(L, 11), QStringLiteral("         M\u20ac")) << "the units on every page";
                    if (pageWidth >= L + 22) {
                        EXPECT_LE(text.size(), pageWidth) << text.toStdString();
                    }
                }
                static const QRegularExpression cell(QStringLiteral("r\\d+c\\d+"));
                for (auto it = cell.globalMatch(text); it.hasNext();) cells.insert(it.next().captured());
            }
            EXPECT_TRUE(labels) << "page " << p << " starts with the row labels";
        }
        EXPECT_EQ(cells.size(), 3u * 10u) << "every figure is printed";
        EXPECT_EQ(legends, 1);
        for (int i = 1; i <= 9; ++i)
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                    [&](const PrintLine& l) { return l.text == QStringLiteral("Alternatief%1: %2").arg(i).arg(names[i - 1]); }),
                      1);
        // Every heading whole: each of the last alternative's words is on a
        // header line of the page that holds its column.
        for (const char* word : {"Variant", "Extra"})
            EXPECT_TRUE(std::any_of(pages.back().begin(), pages.back().end(), [&](const QString& t) { return t.endsWith(QString::fromUtf8(word)); }))
                << word;
    }

    // A table that fits prints on one page, its body in 10-character columns.
    nineAlternatives(g, {"Plan A", "Plan B"});
    const auto lines = ScoreTablePrintLines(g, QString(), QString(), 140);
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const PrintLine& l) { return l.newPage; }));
    const auto investment = std::find_if(lines.begin(), lines.end(), [](const PrintLine& l) { return l.text.startsWith("Investering ZRV"); });
    ASSERT_NE(investment, lines.end());
    EXPECT_EQ(investment->text, QStringLiteral("Investering ZRV").leftJustified(L) + QStringLiteral("         M\u20ac")
                                    + QStringLiteral("       r5c2       r5c3       r5c4"));

    // A figure longer than 10 characters widens its own column only, on
    // every row, so that it is printed whole; a page too narrow for it still
    // holds it whole on a page of its own.
    for (const QString& figure : {QStringLiteral("123456789012,5"), QStringLiteral("-98765432109876")}) {
        for (const int pageWidth : {140, 30}) {
            SCOPED_TRACE((figure + QStringLiteral(" on %1").arg(pageWidth)).toStdString());
            nineAlternatives(g, {"Plan A", "Plan B"});
            g.setTextMatrix(3, 3, figure);
            const auto wide = ScoreTablePrintLines(g, QString(), QString(), pageWidth);
            const auto anyLine = [&](const char* label, const QString& part) {
                return std::any_of(wide.begin(), wide.end(), [&](const PrintLine& l) {
                    return l.text.startsWith(QString::fromUtf8(label)) && l.text.contains(part);
                });
            };
            const int w = static_cast<int>(figure.size());
            EXPECT_TRUE(anyLine("Waterstandsdaling t.o.v. HR'96 bij Nijmegen", QLatin1Char(' ') + figure)) << "printed whole";
            EXPECT_TRUE(anyLine("Investering ZRV", QStringLiteral("r5c3").rightJustified(w + 1))) << "its column is " << w << " wide";
            EXPECT_TRUE(anyLine("Investering ZRV", QStringLiteral("r5c4").rightJustified(11))) << "the next column";
            EXPECT_FALSE(anyLine("Investering ZRV", QStringLiteral("r5c4").rightJustified(12))) << "keeps 10";
        }
    }
}

// The same on paper: a nine-alternative table printed to PDF holds every
// figure and every heading word, on as many pages as its columns take, with
// the labels on each.
TEST_F(ScoreWindowsTest, ANineAlternativeTableOnPaperHoldsEveryFigure)
{
    const QString pdf = dir.filePath(QStringLiteral("negen.pdf"));
    printTo(pdf);
    frmScoreTable& w = ScoreTableWindow();
    const QString longWord = QStringLiteral("Dijkverleggingsalternatiefmetkribverlagingennevengeulenlangsdewaalbijlent").left(72);
    ASSERT_EQ(longWord.size(), 72);
    nineAlternatives(*w.grdScoreTable, {"Plan A", "Plan B", "Ruimte voor de Rivier: variant met dijkverlegging Lent en kribverlaging",
                                        "Variant Noord", "Variant Zuid", "Variant Oost", "Variant West", "Variant Midden",
                                        longWord});
    w.lblHeader->setText(QStringLiteral("Score voor gehele gebied"));
    w.PrintScoreTable();
    const auto text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!text) GTEST_SKIP() << "pdftotext is not installed";
    for (int32_t r : {2, 3, 5})
        for (int32_t c = 2; c < w.grdScoreTable->Cols(); ++c)
            EXPECT_TRUE(text->contains(QStringLiteral("r%1c%2").arg(r).arg(c))) << r << "," << c << "\n" << text->toStdString();
    // The 72-letter name in pieces of 10 over its column.
    for (int at = 0; at < 72; at += 10) EXPECT_TRUE(text->contains(longWord.mid(at, 10))) << at;
    const QStringList perPage = text->split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(perPage.size(), 2) << "ten columns of figures do not fit one landscape page";
    for (const QString& page : perPage) {
        if (page.contains(QStringLiteral("r2c"))) {
            EXPECT_TRUE(page.contains(QStringLiteral("Waterstandsdaling t.o.v. HR'96 bij Nijmegen"))) << page.toStdString();
        }
    }
    EXPECT_EQ(text->count(QStringLiteral("Legenda:")), 1);
}

// A printer that cannot start (its file's folder is gone) is named by the
// runtime's description of the printer error, as the report viewer names it,
// not by a word of one language inside a message of the other.
TEST_F(ScoreWindowsTest, APrinterThatCannotStartIsReportedAsThePrinterError)
{
    const QString pdf = dir.filePath(QStringLiteral("gone/score.pdf"));
    printTo(pdf);
    frmScoreTable& w = ScoreTableWindow();
    smallTable(*w.grdScoreTable);
    prompts.clear();
    prompts.answer(forms::vbIgnore);
    w.PrintScoreTable();
    ASSERT_EQ(prompts.count(), 1u);
    const QString text = prompts.last().text;
    EXPECT_TRUE(text.contains(QStringLiteral("482 (Printer error)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PrintScoreTable"))) << text.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(w.cmdPrint->isEnabled());
}

TEST_F(ScoreWindowsTest, BuilderListAndSelection)
{
    frmAltScore& w = AltScoreWindow();
    prompts.clear();
    w.Load();
    EXPECT_EQ(prompts.count(), 0u) << "whoever opens the window tells the user";
    EXPECT_FALSE(w.cmdOK->isEnabled());
    EXPECT_FALSE(w.ListOkay());

    // Stored since: the list is read again when the window becomes active.
    store(QStringLiteral("Waal ruimer"), {"WL_NG_01", "WL_DV_01"});
    const int32_t second = store(QStringLiteral("IJssel"), {"IJ_DV_01"});
    store(QStringLiteral("Maas"), {"MA_UV_01"});
    prompts.clear();
    w.Show(forms::vbModeless);
    QApplication::processEvents();
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_EQ(w.lstAltern->count(), 3);
    EXPECT_TRUE(w.cmdOK->isEnabled());
    EXPECT_TRUE(w.ListOkay());

    w.cmdSelect_Click();
    EXPECT_EQ(w.lstAltern->selectedItems().size(), 3);
    EXPECT_EQ(w.cmdSelect->text(), QStringLiteral("&Selecteer niets"));
    w.cmdSelect_Click();
    EXPECT_EQ(w.lstAltern->selectedItems().size(), 0);
    EXPECT_EQ(w.cmdSelect->text(), QStringLiteral("&Selecteer alles"));

    // Nothing selected.
    prompts.clear();
    w.cmdOK_Click();
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Geen alternatieven geselecteerd."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Score tabel"));

    // A deleted alternative leaves the list once it is read again.
    gdbAlternatives->Execute(QStringLiteral("DELETE FROM \"Alternatieven\" WHERE \"AltID\" = ?"), {vb::Variant(second)});
    AlternativesChanged();
    w.Hide();
    w.Show(forms::vbModeless);
    QApplication::processEvents();
    ASSERT_EQ(w.lstAltern->count(), 2);
    EXPECT_EQ(w.lstAltern->item(1)->text(), QStringLiteral("Maas"));
    EXPECT_EQ(forms::clippedControls(&w), QStringList());
    testsupport::keepPicture(&w, QStringLiteral("frmAltScore-nl"));
    w.Hide();
}

// With no alternative stored, each way to the score table (the report
// chooser in score mode, the main window's score button) says so once, in
// the user's language, and opens no builder with an empty list; also when
// the builder was loaded before. Once an alternative is stored, it opens.
TEST_F(ScoreWindowsTest, WithNoStoredAlternativeOneMessageAndNoEmptyBuilder)
{
    // The report chooser hands its choice on as the main window does.
    struct Forwarding : RecordingWindows {
        void ShowScoreDialog(int32_t type, int32_t id) override { score::ShowScoreDialog(type, id); }
    };
    report::setReportWindows(std::make_shared<Forwarding>());
    const struct Way {
        const char* name;
        std::function<void()> open;
    } ways[] = {
        {"report chooser, whole area",
         [] {
             frmEffect& chooser = EffectWindow();
             chooser.setAction(2);
             chooser.Load();
             chooser.optReport[1]->setChecked(true);
             chooser.cmdOK_Click();
         }},
        {"score button", [] { ShowScoreBuilder(report::ALL); }},
    };
    const struct Language {
        int16_t index;
        const char* text;
    } languages[] = {{1, "Geen alternatieven aanwezig in de database."}, {2, "There are no alternatives in the database."}};
    prompts.acceptDefaults();
    // A builder on the screen is noted and closed at once. (An unloaded
    // builder is replaced by a new one: always the program's current one.)
    auto opened = [](const std::function<void()>& open) {
        bool shown = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (frmAltScore& w = AltScoreWindow(); w.isVisible()) shown = true, w.Hide();
        });
        watch.start(0);
        open();
        return shown;
    };
    for (const Language& language : languages) {
        useLanguage(language.index);
        for (const Way& way : ways) {
            for (const bool loadedBefore : {false, true}) {
                SCOPED_TRACE(std::string(way.name) + (loadedBefore ? ", builder loaded before" : "") + " in language "
                             + std::to_string(language.index));
                if (!loadedBefore) AltScoreWindow().Unload();
                prompts.clear();
                EXPECT_FALSE(opened(way.open)) << "an empty builder was shown";
                ASSERT_EQ(prompts.count(), 1u);
                EXPECT_EQ(prompts.last().text.toStdString(), language.text);
                EXPECT_EQ(prompts.last().title, shell::programTitle());
            }
        }
    }
    store(QStringLiteral("Waal ruimer"), {"WL_NG_01"});
    AlternativesChanged();
    for (const Way& way : ways) {
        prompts.clear();
        EXPECT_TRUE(opened(way.open)) << way.name;
        EXPECT_EQ(prompts.count(), 0u) << way.name;
        EXPECT_EQ(AltScoreWindow().lstAltern->count(), 1);
    }
    report::setReportWindows(windows);
    unloadEffectWindow();
}

TEST_F(ScoreWindowsTest, TheBuilderLabelReadsWholeInALargerDesktopFont)
{
    // The designed width fits the label only in the font it was designed
    // for; a desktop with a larger or differently hinted font must not cut it.
    const QFont before = QApplication::font();
    QFont larger = before;
    larger.setPointSizeF(before.pointSizeF() * 1.3);
    QApplication::setFont(larger);
    prompts.acceptDefaults();
    {
        frmAltScore w;
        w.Show(forms::vbModeless);
        QApplication::processEvents();
        EXPECT_EQ(forms::clippedControls(&w), QStringList());
        EXPECT_LE(forms::Left(w.cmdOK) + forms::Width(w.cmdOK), forms::ScaleWidth(&w)) << "the buttons stay in the window";
        w.Hide();
    }
    QApplication::setFont(before);
}

TEST_F(ScoreWindowsTest, OkComputesAndShowsTheTable)
{
    const int32_t first = store(QStringLiteral("Waal ruimer"), {"WL_NG_01", "WL_DV_01", "WL_UV_01"});
    store(QStringLiteral("Leeg"), {});
    store(QStringLiteral("IJssel en Maas"), {"IJ_DV_01", "MA_UV_01"});
    const CurrentPicture before = picture();
    glngAltID = first;
    frmAltScore& w = AltScoreWindow();
    w.Load();
    w.lstAltern->item(0)->setSelected(true);
    w.lstAltern->item(2)->setSelected(true);
    w.setReportType(report::ALL);

    QString title;
    QStringList clipped, cut;
    int32_t cols = 0, currentWidth = -1, headerLines = 0;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        frmScoreTable& t = ScoreTableWindow();
        if (!t.isVisible()) return;
        title = t.lblHeader->text();
        cols = t.grdScoreTable->Cols();
        currentWidth = t.grdScoreTable->ColWidth(2);
        clipped = forms::clippedControls(&t);
        cut = testsupport::cutGridCells(*t.grdScoreTable);
        {
            const forms::FlexGrid& g = *t.grdScoreTable;
            const QFontMetrics fm(g.font());
            headerLines = (g.TextHeightTwips(g.TextMatrix(0, 2), g.ColWidth(2)) - forms::pixelsToTwipsY(3))
                / forms::pixelsToTwipsY(fm.height());
        }
        testsupport::keepPicture(&t, QStringLiteral("frmScoreTable-nl"));
        t.Unload();
    });
    watch.start();
    prompts.clear();
    w.cmdOK_Click();
    watch.stop();
    ASSERT_EQ(prompts.count(), 1u) << "the changed current alternative is scored as stored";
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Het huidige alternatief is veranderd")));
    EXPECT_EQ(title, QStringLiteral("Score voor gehele gebied, Qmax = 16000"));
    EXPECT_EQ(cols, 5);
    EXPECT_GE(currentWidth, 1300) << "shown, and as wide as its header lines need";
    EXPECT_EQ(clipped, QStringList());
    EXPECT_EQ(cut.join('\n').toStdString(), "") << "every header and cell reads whole";
    EXPECT_EQ(headerLines, 3) << "the current situation's header stands on its three lines";
    EXPECT_EQ(picture(), before);
    EXPECT_FALSE(w.isVisible()) << "the builder stays hidden";
}

TEST_F(ScoreWindowsTest, CombinationBranchIsRefused)
{
    store(QStringLiteral("Waal ruimer"), {"WL_NG_01"});
    frmAltScore& w = AltScoreWindow();
    w.Load();
    w.lstAltern->item(0)->setSelected(true);
    w.setReportType(report::BRANCH);
    w.setAreaID(1001);
    prompts.clear();
    w.cmdOK_Click();
    ASSERT_EQ(prompts.count(), 2u);
    EXPECT_EQ(prompts.records()[0].text, QStringLiteral("Waarschuwing: GetScoreData aangeroepen met RiverID>1000 !"));
    EXPECT_EQ(prompts.records()[1].text, QStringLiteral("Waarschuwing: ShowScore aangeroepen met RiverID>1000 !"));
    EXPECT_FALSE(ScoreTableWindow().isVisible());
    EXPECT_FALSE(w.IsLoaded());
}
