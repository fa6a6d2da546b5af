// The details by category: the chapter walk, value lines with markers, the
// retention table and the companion lines, over a small metadata table.
#include "ReportFixture.h"

#include "main/report/PrintDetails.h"

using namespace report;

namespace {

// The rows load in this order and are numbered from 1. The 3.1 rows stand last, yet the walk is
// expected to print them before chapter 10, so the output follows the chapter numbers and not the
// row order or a plain text sort.
const char* const kMeta = R"sql(
CREATE TABLE "MetaSpread"("Ref_Field" TEXT, "Ref_Table" TEXT, "ColNr" INTEGER, "ParentCol" INTEGER,
  "ColWidth" SMALLINT, "Format" TEXT, "TabHdr" TEXT, "Descript" TEXT, "Unit" TEXT, "Cat" TEXT COLLATE NOCASE,
  "SIGNAL_VALUE", "Calc_Spread" TEXT, "Calc_Report" TEXT, "MinSig", "MaxSig", "BaseValue" DOUBLE);
INSERT INTO "MetaSpread" ("Format", "TabHdr", "Descript", "Unit", "Cat", "Calc_Report", "MinSig", "MaxSig") VALUES
  (NULL, NULL, 'Een', NULL, '1', 'IGNORE', NULL, NULL),
  ('0.00', NULL, 'Waarde {a}', 'm', '1.1', 'SUM', 2, 8),
  ('0.00', NULL, 'Waarde b', 'm', '1.1', 'SUM', 2, 8),
  ('0', NULL, 'Detailkop', 'ha', '1.2', '', NULL, NULL),
  ('0', NULL, 'Detail x', 'ha', '1.2.1', 'SUM', NULL, NULL),
  ('0', NULL, 'Vier delen', 'st', '1.2.1.1', 'SUM', NULL, NULL),
  ('0.0', NULL, 'Na detail', 'km', '1.3', 'SUM', NULL, NULL),
  (NULL, NULL, 'Een label', NULL, '1.4', 'LABEL', NULL, NULL),
  ('0.00', NULL, 'Financiering', '-', '1.5', 'FIN_1', NULL, NULL),
  ('0', NULL, 'Score', NULL, '1.6', 'MEANPM', NULL, NULL),
  (NULL, NULL, 'Tien', NULL, '10', 'IGNORE', NULL, NULL),
  ('0.0', 'UNSAFE_LENGTH', 'Onveilig', 'km', '10.1', 'SUM', NULL, NULL),
  ('0', 'RETENTION', 'Retentie', 'st', '10.2', 'SUM', NULL, NULL),
  ('0', NULL, 'Drie alleen', NULL, '3.1', '', NULL, NULL),
  ('0', NULL, 'Diep', 'ha', '3.1.1', 'SUM', NULL, NULL);
)sql";

} // namespace

class PrintDetailsTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        if (HasFatalFailure()) return;
        useDatabase(QString::fromLatin1(kMeta));
        // Must follow useDatabase, whose rows it loads into gudtSpreadData. The count of 15 is
        // asserted because the values below are matched to the rows by position alone.
        GetSpreadData();
        ASSERT_EQ(gudtSpreadData.UBound(), 15);
        gvarReportData.ReDim(0, 15);
        // Entry i - 1 belongs to row i: row 5 (Detail x) gets 12, row 12 (Onveilig) gets 3.5. The
        // empty strings belong to the two IGNORE headings and the label.
        const vb::Variant values[] = {QString(), 1.0, 9.0, 0.0, 12.0, 4.0, 2.25, QString(), 0.0,
                                      QStringLiteral("        +"), QString(), 3.5, 1.0, 0.0, 7.0};
        for (int i = 1; i <= 15; ++i) gvarReportData(i) = values[i - 1];
    }

    // Runs the details; returns the companion lines.
    QStringList run(bool details, bool traject = false)
    {
        const QString path = dir.filePath(QStringLiteral("companion%1.txt").arg(++runs));
        vb::Open(path, vb::OpenMode::Output, 7);
        // Emptied so that a second run in the same test does not find the text of the first.
        document.clear();
        Printdetails(document, {QStringLiteral("\\par    RET_1 line")}, traject, 7, details);
        vb::Close(7);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QString text = QString::fromLatin1(f.readAll());
        EXPECT_TRUE(text.endsWith("\r\n"));
        // Without the final line end removed, the split would yield an empty last entry and
        // whole-list comparisons would fail.
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }

    QString document;
    int runs = 0;
};

TEST_F(PrintDetailsTest, ChapterWalkWithDetails)
{
    const QStringList lines = run(true);
    // Units and markers are absent here; they appear in the document only. The value 2.25 under
    // format 0.0 becomes 2.3, so a half rounds up, and the FIN_1 row Financiering yields no line
    // at all.
    const QStringList want = {
        "Een;",                   // the chapter row is its heading, written once
        "Waarde {a};      1.00 ", // both 1.1 rows take the chapter's first row's name
        "Waarde {a};      9.00 ",
        "details Detailkop;",
        "Detail x;     12    ",
        "Vier delen;      4    ",
        "Na detail;      2.3  ",  // no new first-level heading: "1.2" begins with "1"
        "Een label;",
        "Score;        +  ",
        "details Drie alleen;",   // only third-level rows: no first-level heading
        "Diep;      7    ",
        "Tien;",                  // chapter 10 after chapter 1 gets its own heading, once
        "Onveilig;      3.5  ",
        "Retentie;      1    ",
    };
    EXPECT_EQ(lines, want) << lines.join('|').toStdString();
    // The data text keeps its braces as text; markers and unit follow the value.
    EXPECT_TRUE(document.contains("\\par Waarde \\{a\\}" + QString(55, ' ') + " : " + QString("      1.00 ") + "m  <#")) << document.toStdString();
    // 9.00 lies above MaxSig 8 and gets >#, while the 1.00 checked before it lies below MinSig 2
    // and gets <#.
    EXPECT_TRUE(document.contains(" :       9.00 m  >#"));
    EXPECT_TRUE(document.contains("\\par {\\i details Detailkop}"));
    EXPECT_TRUE(document.contains("\\par {\\i    Detail x"));
    // The retention table follows the RETENTION row.
    EXPECT_TRUE(document.contains("\\par Delta Q per bekken: [m\\'b3/s] \\par    {\\ul Code                  max.       eff.}\\par    RET_1 line"));
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(PrintDetailsTest, WithoutDetailsAndInATrajectory)
{
    const QStringList lines = run(false, true);
    EXPECT_FALSE(lines.contains("Detail x;     12    "));
    EXPECT_TRUE(lines.contains("Vier delen;      4    ")); // fourth level regardless of the box
    EXPECT_TRUE(lines.contains("Onveilig;"));             // a dike row in a trajectory
    EXPECT_FALSE(document.contains("Delta Q"));
    // Row 12 holds 3.5, but in a trajectory the document shows this word in place of the number
    // and the companion line stops after the name.
    EXPECT_TRUE(document.contains(" : onbepaald"));
}

TEST_F(PrintDetailsTest, MarkersCompareNumbers)
{
    // Thresholds 2 and 8 on the two rows of chapter 1.1, under a decimal
    // comma: 7.5 > 7.2 must still count as greater.
    vb::LocaleScope dutch(QLocale(QLocale::Dutch, QLocale::Netherlands));
    struct Case {
        // Both limits are exclusive: exactly 2 and exactly 8 give no marker, and neither does
        // Null.
        vb::Variant value;
        const char* marker;
    } cases[] = {{1.0, " <#"}, {5.0, ""}, {9.0, " >#"}, {2.0, ""}, {8.0, ""}, {8.5, " >#"}, {vb::Null{}, ""}};
    // Changed in the loaded rows, not in the database. Row 2 keeps its limits 2 and 8 for the
    // cases, while row 3 tests 7.5 against 7.2 on each pass.
    gudtSpreadData(3).MaxSig = vb::Variant(7.2);
    for (const Case& c : cases) {
        gvarReportData(2) = c.value;
        gvarReportData(3) = vb::Variant(7.5);
        run(false);
        // Rows 2 and 3 print under the same name, and the first match is row 2. Starting the
        // second search at + 4 skips this line's own \par, so the cut ends at the next paragraph.
        const qsizetype at = document.indexOf("\\par Waarde \\{a\\}");
        const QString line = document.mid(at, document.indexOf("\\par", at + 4) - at);
        // With an empty marker the line must end right after the unit, so an unexpected marker
        // fails the case too.
        EXPECT_EQ(line.endsWith(QStringLiteral("m ") + c.marker), true) << line.toStdString();
        EXPECT_TRUE(document.contains(" m  >#")) << "7,5 above 7,2";
    }
}

TEST_F(PrintDetailsTest, AMissingFirstLevelChapterAbandonsTheReportNotTheProgram)
{
    // Deleted after SetUp has loaded the rows, so the walk still meets chapter 10 in memory while
    // its query on the database finds nothing.
    gdbReference->Execute(QStringLiteral("DELETE FROM \"MetaSpread\" WHERE \"Cat\" = '10'"));
    EXPECT_THROW(run(true), ReportAbandoned);
    // The exception left run() before its own Close, so number 7 is still open here.
    vb::Close(7);
    EXPECT_FALSE(ends.ended());
    ASSERT_GE(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith("PrintDetails: geen gegevens in database. SQL query is 'SELECT "
                                               "MetaSpread.CAT AS ID"));
    EXPECT_TRUE(prompts.last().text.contains("(MetaSpread.CAT=\"10\");'"));
}

TEST_F(PrintDetailsTest, AMissingDetailChapterShowsAQuestionMark)
{
    // Again only the database loses the row. Unlike a missing first-level chapter this does not
    // throw: a question mark takes the place of the heading, a message is shown and the walk goes
    // on.
    gdbReference->Execute(QStringLiteral("DELETE FROM \"MetaSpread\" WHERE \"Cat\" = '3.1'"));
    const QStringList lines = run(true);
    EXPECT_TRUE(lines.contains("?;"));
    EXPECT_TRUE(prompts.last().text.contains("Kan rapport categorie '3.1' niet vinden in tabel MetaSpread."));
}
