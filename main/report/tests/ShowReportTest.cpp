// Whole reports on the demo data: the flow, the companion file's life, the
// early stops and the reporter's answers, and golden documents checked with
// independent RTF readers.
//
// The golden files follow the demo data. After a deliberate change of the
// report or of data/database/reference.sql, regenerate them with
//   VK_UPDATE_GOLDEN=1 ctest -R vk_main_report_tests.ShowReport
// and review the difference before committing it.
#include "ReportFixture.h"

#include "main/report/ReportDocument.h"
#include "main/report/ShowReport.h"

#include "forms/RichTextBox.h"
#include "vb/FileSystem.h"

#include <QDir>
#include <QRegularExpression>

using namespace report;

namespace {

QString goldenPath(const QString& name) { return QStringLiteral(VK_SOURCE_ROOT "/main/report/tests/golden/") + name; }

// A line of columns as a reader sees it: each cell's text and where it
// ends. Cells stand at least two blanks apart; one blank stays inside.
struct Cell {
    QString text;
    qsizetype end;
};
std::vector<Cell> cellsOf(const QString& line)
{
    std::vector<Cell> cells;
    static const QRegularExpression cell(QStringLiteral("\\S+(?: \\S+)*"));
    for (auto it = cell.globalMatch(line); it.hasNext();) {
        const auto m = it.next();
        cells.push_back({m.captured(), m.capturedEnd()});
    }
    return cells;
}

// The last `n` cells of a line (the table's value columns).
std::vector<Cell> lastCells(const QString& line, std::size_t n)
{
    std::vector<Cell> cells = cellsOf(line);
    if (cells.size() > n) cells.erase(cells.begin(), cells.end() - static_cast<std::ptrdiff_t>(n));
    return cells;
}

} // namespace

class ShowReportTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        if (HasFatalFailure()) return;
        savedTmp = qgetenv("TMPDIR");
        QDir(dir.path()).mkpath("tmp");
        qputenv("TMPDIR", dir.filePath("tmp").toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("TMPDIR", savedTmp);
        ReportFixture::TearDown();
    }

    // The demo data with a named alternative, a description and a mix of
    // measures switched on.
    void loadAlternative(const QString& ref)
    {
        load(ref);
        gdatDatabase = 46000.0; // the file date of the build would change the text
        gstrAltName = QStringLiteral("Proef {1} \\ café");
        gstrAltDescription = QStringLiteral("Nevengeulen en retentie {variant B}\r\nmet \\ tekens en é");
        for (const char* code : {"WL_UV_01", "WL_NG_01", "RET_WL_01", "IJ_DV_01", "PK_NG_01", "NR_NG_01", "MA_UV_01",
                                 "RET_MA_01", "MA_RV_01", "BM_UV_01", "ST_99"}) {
            const int32_t p = project(code);
            ASSERT_GE(p, 0) << code;
            if (gudtProjects(p).State != kStateActive) ChangeProjectState(p);
        }
        prompts.clear();
    }

    QStringList tempFiles() const { return QDir(dir.filePath("tmp")).entryList(QDir::Files); }

    void checkGolden(const QString& name, const QString& rtf)
    {
        for (QChar c : rtf) ASSERT_LT(c.unicode(), 128) << "RTF holds only 7-bit characters";
        const QString path = goldenPath(name);
        if (qEnvironmentVariableIsSet("VK_UPDATE_GOLDEN")) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(rtf.toLatin1());
            return;
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing golden file " << path.toStdString();
        EXPECT_EQ(QString::fromLatin1(f.readAll()).toStdString(), rtf.toStdString()) << name.toStdString();
    }

    QString writeTemp(const QString& name, const QString& rtf)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(rtf.toLatin1());
        return path;
    }

    RecordingViewer& viewer() { return windows->recorder; }
    QByteArray savedTmp;
};

TEST_F(ShowReportTest, WholeRegionReport)
{
    loadAlternative("ZRV");
    ShowReport(ALL, true, -1);
    EXPECT_EQ(prompts.count(), 0u) << (prompts.count() ? prompts.last().text.toStdString() : "");
    RecordingViewer& v = viewer();
    EXPECT_EQ(v.shown, 1);
    EXPECT_EQ(v.printed, 0);
    EXPECT_EQ(v.fontSize, 9);
    EXPECT_TRUE(v.locked);
    EXPECT_EQ(v.targets, 1);
    EXPECT_EQ(v.released, 1);
    EXPECT_TRUE(v.header.startsWith("{\\rtf1\\ansi {\\fonttbl{\\f0\\fswiss\\fcharset0\\fprq2 Arial;}}\\par\\qc\\f0\\fs28\\b "
                                    "Vlietkompas 2.00.0010}"));
    // The companion file existed while the viewer was shown, and is gone.
    EXPECT_TRUE(v.companion.startsWith(";All\r\n")) << v.companion.constData();
    EXPECT_TRUE(v.companion.contains("Hydraulische effecten;\r\n"));
    EXPECT_FALSE(QFile::exists(v.asciiFile));
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_TRUE(QFileInfo(v.asciiFile).fileName().startsWith("VMR"));
    checkGolden("report_all.rtf", v.body);
}

TEST_F(ShowReportTest, TrajectoryReportOfTheSecondTrajectory)
{
    loadAlternative("ZRV");
    ShowReport(TRAJECT, true, 2);
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_TRUE(viewer().companion.startsWith(";Traject 'Waal'\r\n"));
    EXPECT_TRUE(viewer().body.contains("onbepaald"));
    checkGolden("report_traject2.rtf", viewer().body);
}

TEST_F(ShowReportTest, IndependentReadersSeeTheSections)
{
    loadAlternative("ZRV");
    ShowReport(ALL, true, -1);
    const QString rtf = writeTemp("report.rtf", viewer().body);

    const auto pandoc = runTool("pandoc", {"-f", "rtf", "-t", "plain", "--wrap=none", rtf});
    if (!pandoc) GTEST_SKIP() << "pandoc is not installed";
    const QString text = *pandoc;
    qsizetype at = -1;
    for (const char* section : {"Algemeen", "Naam inrichtingsalternatief", "Gegevens voor het gehele gebied.",
                                "Project-groep 'Nevengeulen Waal' omvat:", "Omschrijving",
                                "Resterende doelstelling per tak", "Effecten", "Hydraulische effecten", "Debieten",
                                "Details voor tak", "Legenda projecttypen", "Aan de vlietkompas kunnen geen rechten"}) {
        const qsizetype next = text.indexOf(QString::fromUtf8(section), at + 1);
        EXPECT_GT(next, at) << section << " out of order or missing";
        if (next > at) at = next;
    }
    // Data texts with braces, backslashes and accents come out as text.
    EXPECT_TRUE(text.contains(QStringLiteral("Proef {1} \\ café"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Nevengeulen en retentie {variant B}")));
    EXPECT_TRUE(text.contains(QStringLiteral("(m³/s)")));
    // The discharge table skips the branches 5, 6, 7, 13 and 14.
    const QString table = text.mid(text.indexOf("Debieten"), text.indexOf("Details voor tak") - text.indexOf("Debieten"));
    for (int b = 0; b <= LastRiverID(); ++b) {
        const QString name = gudtRivers(b).Name;
        if (name.isEmpty()) continue;
        const bool listed = table.contains(QRegularExpression("\\n\\s*" + QRegularExpression::escape(name) + "\\s"));
        EXPECT_EQ(listed, !(b == 5 || b == 6 || b == 7 || b == 13 || b == 14)) << b << " " << name.toStdString();
    }

    const auto unrtf = runTool("unrtf", {"--text", rtf});
    if (!unrtf) GTEST_SKIP() << "unrtf is not installed";
    EXPECT_TRUE(unrtf->contains("Algemeen"));
    EXPECT_TRUE(unrtf->contains("Resterende doelstelling per tak"));
    EXPECT_TRUE(unrtf->contains("Aan de vlietkompas kunnen geen rechten worden ontleend."));
}

TEST(LobithWarning, Thresholds)
{
    struct Case {
        const char* ref;
        double q;
        bool warn;
    } cases[] = {{"HNT", 18000.0, false}, {"HNT", 18000.5, false}, {"HNT", 17999.0, false}, {"HNT", 18001.5, true},
                 {"HNT", 16000.0, true},  {"ZRV", 16000.0, false},  {"hnt", 16000.0, false}};
    for (const Case& c : cases) EXPECT_EQ(LobithWarning(QString::fromLatin1(c.ref), c.q), c.warn) << c.ref << " " << c.q;
}

TEST_F(ShowReportTest, HntReportCarriesTheLobithLineWhenTheDischargeDiffers)
{
    loadAlternative("HNT");
    ShowReport(BRANCH, false, 2);
    EXPECT_EQ(viewer().printed, 1);
    EXPECT_EQ(viewer().shown, 0);
    const bool warned = viewer().body.contains("Pas op: debiet bij Lobith wijkt af van hantrop doel van 18000 m\\'b3/s !");
    EXPECT_EQ(warned, LobithWarning("HNT", QTaskUpward(0)));
    EXPECT_TRUE(viewer().companion.startsWith(";River '" + gudtRivers(2).Name.toLatin1() + "'\r\n"));
    // Only the branch's own detail block.
    EXPECT_EQ(viewer().body.count("Details voor tak"), 1);
}

TEST_F(ShowReportTest, EarlyStopsLeaveNoCompanionFile)
{
    loadAlternative("ZRV");
    ShowReport(BRANCH, true, 1001);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, "Waarschuwing: ShowReport aangeroepen met RiverID>1000 !");
    EXPECT_EQ(prompts.last().buttons, forms::vbExclamation);
    ShowReport(7, true, -1);
    ASSERT_EQ(prompts.count(), 2u);
    EXPECT_EQ(prompts.last().text, "Fout: ongeldig type rapport (7) in ShowReport!");
    EXPECT_EQ(viewer().shown, 0);
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(ShowReportTest, AbortLeavesTheReportAndCleansUp)
{
    loadAlternative("ZRV");
    viewer().failBody = true;
    prompts.answer(forms::vbAbort);
    ShowReport(ALL, true, -1);
    ASSERT_GE(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.contains("in routine ShowReport.")) << prompts.last().text.toStdString();
    EXPECT_EQ(viewer().shown, 0);
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_FALSE(ends.ended());
}

TEST_F(ShowReportTest, WithoutDetailsNoBranchBlocks)
{
    loadAlternative("ZRV");
    windows->details = false;
    windows->morphology = true;
    gblnOptionFlags[0] = true;
    ShowReport(AREA, true, 2);
    EXPECT_FALSE(viewer().body.contains("Details voor tak"));
    EXPECT_TRUE(viewer().body.contains("\\par {\\b Met} gebruik effect morfologie tot 2000 (BeR)"));
    EXPECT_TRUE(viewer().body.contains("Gegevens voor 'Bovenrivieren' en daarin gelegen projecten."));
    EXPECT_TRUE(viewer().companion.startsWith(";Area 'Bovenrivieren'\r\n"));
}

TEST_F(ShowReportTest, TheHeaderFileIsLoadedWhenPresent)
{
    loadAlternative("ZRV");
    QFile f(dir.filePath("header200.rtf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1 kop}");
    f.close();
    ShowReport(ALL, true, -1);
    EXPECT_EQ(viewer().headerFile, dir.filePath("header200.rtf"));
}

TEST_F(ShowReportTest, TraceLinesAndTheUsersDecimalSign)
{
    loadAlternative("ZRV");
    const QString path = dir.filePath("trace.txt");
    vb::Open(path, vb::OpenMode::Output, LOGFILE);
    vb::LocaleScope dutch(QLocale(QLocale::Dutch, QLocale::Netherlands));
    ShowReport(TRAJECT, true, 2);
    vb::Close(LOGFILE);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromLatin1(f.readAll());
    for (const char* line : {"\r\nShowReport\r\n", "     ID                =  2 \r\n", "     Type              = TRAJECT\r\n",
                             "     Area              = Waal\r\n", "     AreaCode          = 00002\r\n",
                             "Printdetails: Format and print the details into report\r\n", "End Printdetails.\r\n",
                             "End of ShowReport\r\n"})
        EXPECT_TRUE(log.contains(QString::fromLatin1(line))) << line;
    // Kilometres in the project table with the user's decimal sign.
    EXPECT_TRUE(viewer().body.contains("870,0-874,0 (L)")) << viewer().body.toStdString();
    // The figures in the companion file too, one number each.
    const QString companion = QString::fromLatin1(viewer().companion);
    const qsizetype at = companion.indexOf(QStringLiteral("Lengte van de maatregel;"));
    ASSERT_GE(at, 0) << companion.toStdString();
    const QString value = companion.mid(at).section(QStringLiteral("\r\n"), 0, 0).section(QLatin1Char(';'), 1).trimmed();
    EXPECT_EQ(value, QStringLiteral("6,0")) << companion.mid(at, 60).toStdString();
}

// The discharge table in the plain text of the report (as the viewer saves
// it as text, and as pandoc reads the RTF): the heading names of each of its
// four value columns read whole, upper and lower boundary apart, right above
// their numbers. In Dutch through the language file the report is the same
// document as without one. A language whose words are longer than the
// columns gets wider columns.
TEST_F(ShowReportTest, DischargeHeadingsReadWholeInEveryLanguage)
{
    const QString file = QStringLiteral(VK_SOURCE_ROOT "/data/Vlietkompas.lng");
    // The language file with long English names for the two boundaries.
    const QString longWords = dir.filePath(QStringLiteral("long.lng"));
    {
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        static const QRegularExpression bovenrand(QStringLiteral("(\"Bovenrand\",\"\",)\"[^\"]*\""));
        static const QRegularExpression benedenrand(QStringLiteral("(\"Benedenrand\",\"\",)\"[^\"]*\""));
        QString text = QString::fromLatin1(bytes);
        text.replace(bovenrand, QStringLiteral("\\1\"Upper boundary of the branch\""));
        text.replace(benedenrand, QStringLiteral("\\1\"Lower boundary of the branch\""));
        ASSERT_NE(text.toLatin1(), bytes);
        QFile out(longWords);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toLatin1());
    }
    struct Case {
        const char* name;
        int16_t language;
        QString file;
        const char* heading;
        QStringList ends;
    } const cases[] = {
        {"Dutch", 1, file, "Debieten", {"Bovenrand", "Benedenrand", "Bovenrand", "Benedenrand"}},
        {"English", 2, file, "Discharges", {"Upstream", "Downstream", "Upstream", "Downstream"}},
        {"long words", 2, longWords, "Discharges",
         {"Upper boundary of the branch", "Lower boundary of the branch", "Upper boundary of the branch",
          "Lower boundary of the branch"}},
    };
    loadAlternative("ZRV");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useLanguage(c.language, c.file);
        ShowReport(ALL, true, -1);
        const QString rtf = viewer().body;
        // In Dutch the document the program writes through its language
        // file stays as it was.
        if (c.language == 1) checkGolden("report_all_nl.rtf", rtf);

        // The four value columns: the heading rows' cells and the first
        // branch's numbers, whose right ends a column shares.
        auto check = [&](const char* reader, const QString& text, bool layoutKept) {
            SCOPED_TRACE(reader);
            QStringList lines = text.split(QRegularExpression(QStringLiteral("\\r?\\n")));
            lines.removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
            const qsizetype at = lines.indexOf(QString::fromLatin1(c.heading));
            ASSERT_GE(at, 0) << text.toStdString();
            ASSERT_GT(lines.size(), at + 4);
            std::vector<std::vector<Cell>> rows;
            for (int row = 1; row <= 4; ++row) {
                rows.push_back(lastCells(lines[at + row], 4));
                ASSERT_EQ(rows.back().size(), 4u) << lines[at + row].toStdString();
            }
            for (std::size_t k = 0; k < 4; ++k) {
                EXPECT_EQ(rows[1][k].text.toStdString(), c.ends[static_cast<qsizetype>(k)].toStdString())
                    << "column " << k + 1;
                // (pandoc indents some paragraphs by four blanks)
                if (!layoutKept) continue;
                for (std::size_t row = 0; row < 3; ++row)
                    EXPECT_EQ(rows[row][k].end, rows[3][k].end)
                        << "heading row " << row + 1 << " above the numbers of column " << k + 1;
            }
        };
        forms::RichTextBox box;
        box.setTextRTF(rtf);
        check("saved as text", box.Text(), true);
        const auto pandoc = runTool("pandoc", {"-f", "rtf", "-t", "plain", "--wrap=none", writeTemp("report.rtf", rtf)});
        if (pandoc) check("pandoc", *pandoc, false);
    }
    // A third reader sees the same words (it runs the blanks together).
    const auto unrtf = runTool("unrtf", {"--text", writeTemp("report.rtf", viewer().body)});
    if (!unrtf) GTEST_SKIP() << "unrtf is not installed";
    EXPECT_TRUE(unrtf->contains(QStringLiteral("Upper boundary of the branch Lower boundary of the branch")))
        << unrtf->toStdString();
}
