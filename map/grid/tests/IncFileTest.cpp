// Reading incremental files: header variants, the class table, the records
// of one parameter and domain, the reference time, row order, and the exact
// messages of every failure.
#include "GridTestSupport.h"

#include "forms/Prompts.h"
#include "map/grid/DataInc.h"
#include "vb/DateTime.h"

using namespace ovngrid;

namespace {

// The macro must expand to a string literal, since QStringLiteral takes nothing else.
const QString kFixtures = QStringLiteral(VK_GRID_FIXTURES);
const QString kIncTestCrLf = QStringLiteral("\r\n");

// Fixture that ties a fresh CDataInc to a fresh layer. The layer matters to the reading: its id
// selects the domain, its size bounds the cells and its corner decides the row order. Tests call
// open, then LoadHeader and LoadData, and compare the steps through records.
class IncFile : public gridtest::FolderTest {
protected:
    // A data object on a layer of the given size and corner.
    CDataInc& open(const QString& file, int32_t cols = 4, int32_t rows = 3, dgCornerPosition corner = dgCPLeftBottom,
                   const QString& id = QStringLiteral("COARSE"))
    {
        layer = gridtest::makeLayer(cols, rows, corner, 1000, 2000, id);
        // Replaces the object of the former call, so a reference returned by an earlier open must
        // no longer be used.
        data = std::make_unique<CDataInc>();
        data->setParent(layer.get());
        // A name is taken only if the file exists, so the test has to write its file before it
        // calls open.
        data->setFilename(file);
        return *data;
    }
    // Returns the full path, so the result can be handed straight to open.
    QString write(const QString& name, const QByteArray& text)
    {
        gridtest::writeBytes(path(name), text);
        return path(name);
    }
    // The records of a step as (col, row, new, previous) tuples.
    std::vector<std::array<double, 4>> records(int32_t step) const
    {
        std::vector<std::array<double, 4>> out;
        // Records are numbered from 1 within a step. Step 0 is valid too and holds the cells
        // listed before the first time block.
        for (int32_t k = 1; k <= data->StepRecordCount(step); ++k) {
            int32_t c = 0, r = 0;
            double n = 0, p = 0;
            data->GetCellRecord(k, step, c, r, n, p);
            // Column and row are widened to double so that all four values fit one array and whole
            // steps compare with ==.
            out.push_back({double(c), double(r), n, p});
        }
        return out;
    }

    // Declared before data on purpose of order: members are destroyed in reverse, so the data
    // object goes before the layer whose raw pointer it was given.
    std::unique_ptr<CD2Grid> layer;
    std::unique_ptr<CDataInc> data;
    forms::PromptRecorder prompts;
};

using Recs = std::vector<std::array<double, 4>>;

} // namespace

TEST_F(IncFile, VersionOneReadsTheLayersDomainAndTheLegend)
{
    CDataInc& inc = open(kFixtures + QStringLiteral("/two_domains.inc"));
    ASSERT_TRUE(inc.LoadHeader());
    EXPECT_TRUE(inc.ValidHeader());
    EXPECT_EQ(inc.FormatVersion(), QStringLiteral("1.0"));
    // The layer's id is COARSE, and that name picks domain 1 of the two.
    EXPECT_EQ(inc.DomainNumber(), 1);
    auto& dims = static_cast<ID2GridDimension&>(inc);
    EXPECT_EQ(dims.Cols(), 4);
    EXPECT_EQ(dims.Rows(), 3);
    EXPECT_EQ(dims.ColWidth(), 100);
    EXPECT_EQ(dims.RowWidth(), 100);
    EXPECT_EQ(dims.X0(), 1000);
    EXPECT_EQ(dims.y0(), 2000);
    // The corner comes from the file and differs from the layer's, which is bottom left here.
    EXPECT_EQ(dims.CornerPosition(), dgCPLeftTop);

    // The second domain, by its name in any case; values on the next lines.
    ASSERT_TRUE(inc.LoadDimensions(QStringLiteral(" fine ")));
    EXPECT_EQ(inc.DomainNumber(), 2);
    EXPECT_EQ(dims.Cols(), 5);
    EXPECT_EQ(dims.Rows(), 4);
    EXPECT_EQ(dims.ColWidth(), 50);
    EXPECT_EQ(dims.y0(), 2050);
    // An empty name takes the first domain.
    ASSERT_TRUE(inc.LoadDimensions(QString()));
    EXPECT_EQ(inc.DomainNumber(), 1);

    auto& d = static_cast<IData&>(inc);
    // The third parameter counts although it has no classes at all.
    EXPECT_EQ(d.NrOfParameters(), 3);
    EXPECT_EQ(d.Parameter(1), QStringLiteral("H"));
    EXPECT_EQ(d.Parameter(3), QStringLiteral("#V"));
    EXPECT_FALSE(inc.ParameterHasClasses(3));
    EXPECT_EQ(inc.NrOfClasses(1), 4);
    EXPECT_EQ(inc.NrOfClasses(2), 3);
    EXPECT_EQ(inc.NrOfClasses(3), 0);
    // A parameter number past the last one gives 0 classes, not an error.
    EXPECT_EQ(inc.NrOfClasses(4), 0);
    const vb::Array<double> h = inc.GetParameterClasses(1);
    ASSERT_EQ(h.UBound(), 4);
    // The array runs from 0 to 4 for four classes; element 0 repeats the first class value, hence
    // 0.1 twice.
    EXPECT_EQ(std::vector<double>(h.begin(), h.end()), (std::vector<double>{0.1, 0.1, 0.5, 1.0, 2.0}));
    const vb::Array<double> v = inc.GetParameterClasses(3);
    EXPECT_EQ(v.LBound(), 0);
    // Without classes the array still has one element, index 0 with value 0, so callers can read
    // its bounds.
    EXPECT_EQ(v.UBound(), 0);
    EXPECT_EQ(v(0), 0);
    // The line that ends the class table and what follows it are not used.
    EXPECT_EQ(gridtest::errorOf([&] { inc.ClassValue(1, 5); }), 9);
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(IncFile, RecordsOfOneParameterAndDomainWithTheirTimes)
{
    CDataInc& inc = open(kFixtures + QStringLiteral("/two_domains.inc"));
    ASSERT_TRUE(inc.LoadHeader());
    ASSERT_TRUE(inc.LoadData(1));
    auto& d = static_cast<IData&>(inc);
    EXPECT_TRUE(inc.Valid());
    EXPECT_EQ(d.NrOfTimeSteps(), 3);
    // Loading only collects the steps; none is applied yet, so the current step is 0.
    EXPECT_EQ(d.CurTimeStep(), 0);
    EXPECT_EQ(d.CurParameter(), 1);
    // Cell lines before the first block, the blocks of domain 1, parameter
    // 1; the block of domain 2 and of parameter 2 skipped; unchanged cells
    // leave no record. The layer's corner is bottom left: rows as read.
    EXPECT_EQ(records(0), (Recs{{1, 1, 1, 0}}));
    EXPECT_EQ(records(1), (Recs{{1, 1, 2, 1}, {2, 3, 3, 0}}));
    EXPECT_EQ(records(2), (Recs{{1, 1, 3, 2}, {4, 3, 1, 0}}));
    EXPECT_EQ(records(3), (Recs{{1, 1, 0, 3}}));
    const double day = vb::DateSerial(2000, 1, 1);
    EXPECT_DOUBLE_EQ(d.Time(1), day);
    // Times are day numbers with a fraction, so 1:30 adds 1.5 / 24 = 0.0625.
    EXPECT_DOUBLE_EQ(d.Time(2), day + vb::TimeSerial(1, 30, 0));
    EXPECT_DOUBLE_EQ(d.Time(3), day + vb::TimeSerial(3, 0, 0));
    // No step applied: every cell has class 0.
    EXPECT_EQ(inc.CellClass(1, 1), 0);

    // Parameter 2 and a parameter the file does not have.
    ASSERT_TRUE(inc.LoadData(2));
    EXPECT_EQ(d.NrOfTimeSteps(), 1);
    EXPECT_EQ(records(1), (Recs{{2, 2, 2, 0}}));
    // An unknown parameter is no failure: the load succeeds with no steps, and the current
    // parameter stays at 2, the last one found.
    ASSERT_TRUE(inc.LoadData(9));
    EXPECT_EQ(d.NrOfTimeSteps(), 0);
    EXPECT_EQ(d.CurParameter(), 2);
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(IncFile, RowsAreFlippedUnlessTheLayerStartsAtTheBottom)
{
    CDataInc& inc = open(kFixtures + QStringLiteral("/two_domains.inc"), 4, 3, dgCPLeftTop);
    ASSERT_TRUE(inc.LoadHeader());
    ASSERT_TRUE(inc.LoadData(1));
    // With three rows, row r becomes 3 + 1 - r: cell (1, 1) moves to row 3 and cell (2, 3) to row
    // 1. The classes are unchanged.
    EXPECT_EQ(records(1), (Recs{{1, 3, 2, 1}, {2, 1, 3, 0}}));
    // A smaller layer bounds the cells: (4, 3) and (2, 3) lie outside 3 x 2.
    CDataInc& small = open(kFixtures + QStringLiteral("/two_domains.inc"), 3, 2, dgCPLeftBottom);
    ASSERT_TRUE(small.LoadHeader());
    ASSERT_TRUE(small.LoadData(1));
    EXPECT_EQ(records(1), (Recs{{1, 1, 2, 1}}));
    EXPECT_EQ(records(2), (Recs{{1, 1, 3, 2}}));
}

TEST_F(IncFile, OldLayoutWithCommasAndAReferenceTimeAfterBlanks)
{
    CDataInc& inc = open(kFixtures + QStringLiteral("/old_layout.inc"), 350, 398, dgCPLeftBottom, QStringLiteral("ANY"));
    ASSERT_TRUE(inc.LoadHeader());
    // A file without a version line counts as version 0.0.
    EXPECT_EQ(inc.FormatVersion(), QStringLiteral("0.0"));
    auto& dims = static_cast<ID2GridDimension&>(inc);
    EXPECT_EQ(dims.Cols(), 350);
    EXPECT_EQ(dims.Rows(), 398);
    // The old layout holds a single cell size, which serves for both column and row width.
    EXPECT_EQ(dims.ColWidth(), 25);
    EXPECT_EQ(dims.RowWidth(), 25);
    EXPECT_EQ(dims.X0(), 85000);
    EXPECT_EQ(dims.y0(), 408000);
    ASSERT_TRUE(inc.LoadData(1));
    EXPECT_EQ(records(1), (Recs{{10, 1, 1, 0}, {2, 2, 2, 0}}));
    EXPECT_EQ(records(2), (Recs{{10, 1, 2, 1}}));
    auto& d = static_cast<IData&>(inc);
    // The two steps lie two hours apart across New Year, so the date has to roll over along with
    // the time.
    EXPECT_DOUBLE_EQ(d.Time(1), vb::DateSerial(1995, 12, 31) + vb::TimeSerial(22, 0, 0));
    EXPECT_DOUBLE_EQ(d.Time(2), vb::DateSerial(1996, 1, 1));
}

TEST_F(IncFile, HeaderVariants)
{
    // Expected sizes, cell widths and corner for one way of writing the header.
    struct Case {
        const char* name;
        QByteArray text;
        int32_t cols, rows;
        double dx, dy, x0, y0;
    };
    // LoadHeader needs a class table too, so each variant gets the smallest one: one parameter
    // with one class.
    const QByteArray legend = "CLASSES OF INCREMENTAL FILE H\r\n1\r\nENDCLASSES\r\n";
    // The words after a keyword are labels first and numbers last. With version 1.0 GRID has three
    // labels and then DX, DY, X0, Y0, so "10 20 30" leaves Y0 at 0. The old layout has one size
    // and the corner: "9 8 7" gives widths 9 and 9, X0 8 and Y0 7. Where only labels follow the
    // keyword, the numbers are taken from the next line.
    const Case cases[] = {
        {"lower-case version, domain given, values on the line",
         "inc1.0\r\nDomain Number\r\n7 main\r\nmain dimensions a b 350 398\r\ngrid a b c 10 20 30 40\r\n" + legend, 350,
         398, 10, 20, 30, 40},
        {"six words after GRID: no Y0", "INC1.0\r\nDOMAIN NUMBER\r\n7 MAIN\r\nMAIN DIMENSIONS A B 2 3\r\nGRID A B C 10 20 30\r\n" + legend,
         2, 3, 10, 20, 30, 0},
        {"labels only, values on the next lines",
         "INC1.0\r\nDOMAIN NUMBER\r\n7 MAIN\r\nMAIN DIMENSIONS A B\r\n5 6\r\nGRID A B C\r\n1 2 3 4\r\n" + legend, 5, 6, 1, 2, 3, 4},
        {"GRID within a longer word", "MAIN DIMENSIONS A B 2 3\r\nGRIDDED A B 9 8 7\r\n" + legend, 2, 3, 9, 9, 8, 7},
        {"old layout, values on the next lines", "MAIN DIMENSIONS A B C\r\n7 8\r\nGRID A B C\r\n5 100 200\r\n" + legend, 7,
         8, 5, 5, 100, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The id Main has to match both "main" and "MAIN" in the version 1.0 rows. The old-layout
        // rows have no domain line and load without a match.
        CDataInc& inc = open(write(QStringLiteral("variant.inc"), c.text), 4, 3, dgCPLeftBottom, QStringLiteral("Main"));
        ASSERT_TRUE(inc.LoadHeader());
        auto& dims = static_cast<ID2GridDimension&>(inc);
        EXPECT_EQ(dims.Cols(), c.cols);
        EXPECT_EQ(dims.Rows(), c.rows);
        EXPECT_EQ(dims.ColWidth(), c.dx);
        EXPECT_EQ(dims.RowWidth(), c.dy);
        EXPECT_EQ(dims.X0(), c.x0);
        EXPECT_EQ(dims.y0(), c.y0);
    }
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(IncFile, HeaderFailuresShowTheReadersMessages)
{
    // Follows the damaged part in all rows but one, so the search for a keyword meets the class
    // table and must stop there.
    const QByteArray legend = "CLASSES OF INCREMENTAL FILE H\r\n1\r\nENDCLASSES\r\n";
    struct Case {
        const char* name;
        QByteArray text;
        QString domain;
        QString message;
    };
    // The version is the three characters right after INC, so "INC 1.0" yields " 1." and the
    // message shows two blanks. A domain name is reported in capitals, "b" as B, and an empty one
    // leaves nothing after "definition". The count 1E12 is a readable number but does not fit 32
    // bits.
    const Case cases[] = {
        {"blank in the version", "INC 1.0\r\n" + legend, {}, "Unexpected format reading *.inc file:  1." + kIncTestCrLf},
        {"version 2.0", "INC2.0\r\n" + legend, {}, "Unexpected format reading *.inc file: 2.0" + kIncTestCrLf},
        {"no domain pair", "INC1.0\r\nMAIN DIMENSIONS A B 1 1\r\n" + legend, {}, "Domain definition " + kIncTestCrLf + "not found."},
        {"domain not there", "INC1.0\r\nDOMAIN NUMBER\r\n1 A\r\n" + legend, QStringLiteral("b"),
         "Domain definition B" + kIncTestCrLf + "not found."},
        {"no MAIN DIMENSIONS", "GRID A B C 1 2 3\r\n" + legend, {}, "Start record: MAIN DIMENSIONS" + kIncTestCrLf + "not encountered."},
        {"no GRID before the classes", "MAIN DIMENSIONS A B 1 1\r\n" + legend, {}, "Start record: GRID" + kIncTestCrLf + "not encountered."},
        {"one word after MAIN DIMENSIONS", "MAIN DIMENSIONS A\r\nGRID A B C 1 2 3\r\n" + legend, {},
         "Unexpected format reading columns and" + kIncTestCrLf + "rows."},
        {"two words after GRID", "MAIN DIMENSIONS A B 1 1\r\nGRID A B\r\n" + legend, {},
         "Unexpected format reading DX, X0 and" + kIncTestCrLf + "Y0."},
        {"values line missing", "MAIN DIMENSIONS A B", {}, "Error 62: Input past end of file"},
        {"count too large", "MAIN DIMENSIONS A B 1E12 1\r\nGRID A B C 1 2 3\r\n" + legend, {}, "Error 6: Overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        prompts.answer(forms::vbOK);
        // A text without a carriage return would be turned down as not ASCII. Adding a line end
        // lets the row "values line missing" reach the end-of-file error it is meant for.
        CDataInc& inc = open(write(QStringLiteral("bad.inc"), c.text + (c.text.contains('\r') ? "" : "\r\n")));
        // Calls the dimension reader directly, because LoadHeader would take the domain from the
        // layer and not from the row.
        EXPECT_FALSE(inc.LoadDimensions(c.domain));
        // A failed read must not leave sizes that count as valid, even where some values were read
        // first.
        EXPECT_FALSE(inc.ValidDimension());
        ASSERT_EQ(prompts.count(), 1u);
        EXPECT_EQ(prompts.last().text, c.message);
        EXPECT_EQ(prompts.last().title, QStringLiteral("Error loading dimensions"));
        EXPECT_EQ(prompts.last().buttons, forms::vbOKOnly | forms::vbCritical);
    }
}

TEST_F(IncFile, ClassTableLimitsAndLegendFailures)
{
    QByteArray table = "CLASSES OF INCREMENTAL FILE H\r\n";
    for (int i = 1; i <= 256; ++i) table += QByteArray::number(i) + "\r\n";
    CDataInc& inc = open(write(QStringLiteral("256.inc"), table + "ENDCLASSES\r\n"));
    ASSERT_TRUE(inc.LoadLegend());
    // 256 classes are still accepted; one more is refused.
    EXPECT_EQ(inc.NrOfClasses(1), 256);

    struct Case {
        const char* name;
        QByteArray text;
        QString message;
    };
    // The empty message in the last row marks the text that contains the file's path; it is put
    // together in the check below.
    const Case cases[] = {
        {"257 class lines", table + "257\r\nENDCLASSES\r\n",
         "Legend contains more records than expected (256." + kIncTestCrLf + "Operation cancelled."},
        {"no class header", "ENDCLASSES\r\n", "Start record: CLASSES OF INCREMENTAL FILE" + kIncTestCrLf + "not encountered."},
        {"LF line ends", "CLASSES OF INCREMENTAL FILE H\n1\nENDCLASSES\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        prompts.answer(forms::vbOK);
        CDataInc& bad = open(write(QStringLiteral("bad.inc"), c.text));
        EXPECT_FALSE(bad.LoadLegend());
        // A failed legend leaves no parameters behind, even though the row with 257 lines had a
        // valid header.
        EXPECT_EQ(static_cast<IData&>(bad).NrOfParameters(), 0);
        ASSERT_EQ(prompts.count(), 1u);
        EXPECT_EQ(prompts.last().text,
                  c.message.isEmpty() ? "File: " + path("bad.inc") + kIncTestCrLf + "is not a valid ASCII file." : c.message);
        EXPECT_EQ(prompts.last().title, QStringLiteral("Error loading legend"));
    }
    // A blank line ends the table as well.
    CDataInc& blank = open(write(QStringLiteral("blank.inc"), "CLASSES OF INCREMENTAL FILE H U\r\n1 2\r\n\r\n3 4\r\nENDCLASSES\r\n"));
    ASSERT_TRUE(blank.LoadLegend());
    // Only "1 2" is read, one class for each of the two parameters; "3 4" comes after the blank
    // line and is ignored.
    EXPECT_EQ(blank.NrOfClasses(1), 1);
    EXPECT_EQ(blank.NrOfClasses(2), 1);
}

TEST_F(IncFile, DamagedDataSectionsFailWithTheirMessage)
{
    // A valid header for a 4 x 3 grid with classes 1 and 2, so that whatever fails must come from
    // the data after ENDCLASSES.
    const QByteArray head = "MAIN DIMENSIONS A B 4 3\r\nGRID A B C 1 2 3\r\nCLASSES OF INCREMENTAL FILE H\r\n1\r\n2\r\nENDCLASSES\r\n";
    struct Case {
        const char* name;
        QByteArray data;
        QString start, error;
    };
    // The file named as it was given, capitals and all.
    const QString tail = "Unexpected error in reading file: \"" + path("Bad.inc") + "\"" + kIncTestCrLf
                         + "Please check incremental file format" + kIncTestCrLf + kIncTestCrLf + "Error: ";
    // The errors come from converting or combining values: 40000 is above the 16-bit limit of
    // 32767, and 1e9 is a valid number but leads to a date the calendar cannot hold.
    const Case cases[] = {
        {"a word that is no number", "0 0 1\r\n1 x 1\r\n", {}, "Type mismatch"},
        {"a triple cut short", "0 0 1\r\n1 1 1\r\n2 2\r\n", {}, "Input past end of file"},
        {"a class beyond 16 bits", "0 0 1\r\n1 1 40000\r\n", {}, "Overflow"},
        {"a time beyond the calendar", "1e9 0 1\r\n1 1 1\r\n", {}, "Invalid procedure call or argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        prompts.answer(forms::vbOK);
        CDataInc& inc = open(write(QStringLiteral("Bad.inc"), head + c.data));
        // The header has to load, since the damage begins only after the class table.
        ASSERT_TRUE(inc.LoadHeader());
        EXPECT_FALSE(inc.LoadData(1));
        EXPECT_FALSE(inc.Valid());
        // Steps read before the error are dropped: the row with the short triple has a good cell
        // line first, yet no step remains.
        EXPECT_EQ(static_cast<IData&>(inc).NrOfTimeSteps(), 0);
        ASSERT_EQ(prompts.count(), 1u);
        EXPECT_EQ(prompts.last().text, tail + c.error);
        EXPECT_EQ(prompts.last().title, QStringLiteral("CDataInc: Reading incremental file"));
    }
    // Cells before the grid's first row or column, or beyond the layer, are
    // passed over; a file without ENDCLASSES is refused.
    CDataInc& inc = open(write(QStringLiteral("edge.inc"), head + "0 0 1\r\n-1 2 1\r\n2 -1 1\r\n0 2 1\r\n5 1 1\r\n1 4 1\r\n3 3 2\r\n"));
    ASSERT_TRUE(inc.LoadHeader());
    ASSERT_TRUE(inc.LoadData(1));
    // Five of the six cells fall outside columns 1 to 4 and rows 1 to 3, by a negative or zero
    // index or by being one too far. Only (3, 3) is kept, and the load still succeeds.
    EXPECT_EQ(records(1), (Recs{{3, 3, 2, 0}}));
    prompts.clear();
    prompts.answer(forms::vbOK);
    CDataInc& noEnd = open(write(QStringLiteral("Bad.inc"), "MAIN DIMENSIONS A B 4 3\r\nGRID A B C 1 2 3\r\n"));
    // LoadData looks for ENDCLASSES itself, so it fails here without a LoadHeader call before it.
    EXPECT_FALSE(noEnd.LoadData(1));
    ASSERT_EQ(prompts.count(), 1u);
    // The missing record is named first, and nothing follows the final "Error: ", because no
    // runtime error was raised.
    EXPECT_EQ(prompts.last().text, "Record: ENDCLASSES not found." + kIncTestCrLf + tail);
}

TEST_F(IncFile, LoadHeaderWithoutALayerAndNamesThatDoNotExist)
{
    prompts.answer(forms::vbOK);
    // Made without open, so no parent layer is set.
    CDataInc inc;
    inc.setFilename(kFixtures + QStringLiteral("/two_domains.inc"));
    EXPECT_FALSE(inc.LoadHeader());
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().title, QStringLiteral("CDataInc: header incremental file"));
    EXPECT_EQ(prompts.last().text, "Unexpected error in reading file: \"" + (kFixtures + "/two_domains.inc") + "\""
                                       + kIncTestCrLf + kIncTestCrLf + "Error: Object variable or With block variable not set" + kIncTestCrLf
                                       + "Please check incremental file format");
    // Without a layer LoadData raises error 91 to the caller, while LoadHeader turns the same
    // error into a message and returns false.
    EXPECT_EQ(gridtest::errorOf([&] { inc.LoadData(1); }), 91);
    // A name that does not exist is not taken.
    inc.setFilename(path("missing.inc"));
    // The former name stays in place, so a mistyped name does not lose the current file.
    EXPECT_EQ(inc.Filename(), kFixtures + QStringLiteral("/two_domains.inc"));
    inc.Clear();
    EXPECT_TRUE(inc.Filename().isEmpty());
}

TEST_F(IncFile, DamagedCopiesOfAGoodFileNeverCrash)
{
    const QByteArray good = gridtest::readBytes(kFixtures + QStringLiteral("/two_domains.inc"));
    // How many messages a damaged copy brings up depends on where it is damaged, so they are all
    // answered by default and none is counted.
    prompts.acceptDefaults();
    // Starts with an empty file and grows by five bytes, which puts the cut inside keywords,
    // numbers and line ends alike.
    for (int cut = 0; cut <= good.size(); cut += 5) {
        CDataInc& inc = open(write(QStringLiteral("cut.inc"), good.left(cut)));
        // The result is not checked, as some copies may still load; the test fails only if a call
        // crashes or lets an error escape.
        if (inc.LoadHeader()) inc.LoadData(1);
    }
    for (int at = 0; at < good.size(); at += 3) {
        QByteArray flipped = good;
        // The mask is not zero, so the byte always changes: the digit 1 (0x31) becomes k (0x6B),
        // and a carriage return (0x0D) becomes W (0x57). One byte is changed per copy.
        flipped[at] = char(flipped[at] ^ 0x5A);
        CDataInc& inc = open(write(QStringLiteral("flip.inc"), flipped));
        if (inc.LoadHeader()) inc.LoadData(1);
    }
}
