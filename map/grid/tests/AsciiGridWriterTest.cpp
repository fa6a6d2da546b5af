// The ASCII grid writer: the bytes it writes, its refusals and failures, and
// GDAL reading the grids back the right way up.
#include "GridTestSupport.h"

#include "forms/Prompts.h"
#include "map/grid/AsciiGridWriter.h"

#include <QRegularExpression>

#include <functional>
#include <map>
#include <optional>
#include <set>

using namespace ovngrid;

namespace {

// A cell series whose current values come from a function (nullopt: the
// cell cannot be given).
class FunctionSeries : public ICellSeries {
public:
    explicit FunctionSeries(std::function<std::optional<double>(int32_t, int32_t)> f) : f_(std::move(f)) {}

protected:
    // The writer needs only current values here, so the other series calls simply refuse.
    bool ICellSeries_GetCellTimeSeriesValues(int32_t, int32_t, vb::Array<double>&, int32_t, int32_t, int32_t) override
    {
        return false;
    }
    bool ICellSeries_GetCellTimeSeriesCurrentDate(int32_t, int32_t, double&) override { return false; }
    bool ICellSeries_GetCellTimeSeriesCurrentValue(int32_t c, int32_t r, double& v) override
    {
        // When the function gives nullopt, v keeps whatever the caller had in it; only the return
        // value tells that there is no value.
        const auto value = f_(c, r);
        if (value) v = *value;
        return value.has_value();
    }
    bool ICellSeries_GetCellTimeSeriesDates(int32_t, int32_t, vb::Array<double>&, int32_t, int32_t, int32_t) override
    {
        return false;
    }
    bool ICellSeries_GetDataHistory(int32_t, int32_t, vb::Array<double>&) override { return false; }

private:
    std::function<std::optional<double>(int32_t, int32_t)> f_;
};

// A source read a row at a time; the rows listed in failing cannot be read.
class RowSeries : public FunctionSeries, public CellListSource {
public:
    // The base class gets a function that refuses every cell, so any real value in the output must
    // have come through GetDataCells.
    explicit RowSeries(std::set<int32_t> failing)
        : FunctionSeries([](int32_t, int32_t) -> std::optional<double> { return std::nullopt; }), failing_(std::move(failing))
    {
    }
    // Takes each request as cells of a single row: only rows(1) is looked up among the failing
    // ones. The value names its cell, so row 3, column 2 gives 302.
    bool GetDataCells(vb::Array<int32_t>& cols, vb::Array<int32_t>& rows, vb::Array<double>& values) override
    {
        // Counted before the refusal, so that failing rows are included in the total.
        ++calls;
        if (failing_.count(rows(1))) return false;
        values.ReDim(cols.LBound(), cols.UBound());
        for (int i = cols.LBound(); i <= cols.UBound(); ++i) values(i) = rows(i) * 100 + cols(i);
        return true;
    }
    int calls = 0;

private:
    std::set<int32_t> failing_;
};

using AsciiGridWriter = gridtest::FolderTest;

} // namespace

TEST_F(AsciiGridWriter, WritesTheExampleByteForByte)
{
    // Column 2 has no value, so the one data row must show both a real number and the no-data
    // value.
    FunctionSeries source([](int32_t c, int32_t) -> std::optional<double> {
        if (c == 1) return 1.5;
        return std::nullopt;
    });
    ASSERT_TRUE(WriteAsciiGrid(path("out.asc"), 2, 1, 85000, 408000, 25, -999, source, dgCPLeftTop, 25));
    // The comparison covers the padding as well: each header value starts at the 14th character.
    // Every data value is followed by a space, also the last one before the line end.
    EXPECT_EQ(gridtest::readBytes(path("out.asc")),
              QByteArray("nCols        2\r\nnRows        1\r\nxllCorner    85000\r\nyllCorner    408000\r\n"
                         "CellSize     25\r\nnodata_value -999\r\n1.5 -999 \r\n"));
}

TEST_F(AsciiGridWriter, NumbersAreTheRuntimesTexts)
{
    // The samples cover a dropped leading zero, a negative fraction, a whole number, both exponent
    // forms and NaN. The lookup uses at(), which throws for a column outside 1 to 7.
    const std::map<int32_t, double> values{{1, 0.25}, {2, -0.5}, {3, 3}, {4, 1e20}, {5, 0.00001}, {6, 123456.789},
                                           {7, std::nan("")}};
    FunctionSeries source([&](int32_t c, int32_t) -> std::optional<double> { return values.at(c); });
    ASSERT_TRUE(WriteAsciiGrid(path("n.asc"), 7, 1, -0.5, 0, 0.5, -9999, source, dgCPLeftTop, 0.5));
    const QList<QByteArray> lines = gridtest::readBytes(path("n.asc")).split('\n');
    EXPECT_EQ(lines[2], QByteArray("xllCorner    -.5\r"));
    EXPECT_EQ(lines[4], QByteArray("CellSize     .5\r"));
    // A value that is no finite number is written as the no-data value.
    EXPECT_EQ(lines[6], QByteArray(".25 -.5 3 1E+20 1E-05 123456.789 -9999 \r"));
}

TEST_F(AsciiGridWriter, BadArgumentsWriteNothingAndSayNothing)
{
    // The recorder is in place before the first call, so the count of 0 at the end covers every
    // refusal below.
    forms::PromptRecorder prompts;
    FunctionSeries source([](int32_t, int32_t) { return 1.0; });
    const QString out = path("bad.asc");
    EXPECT_FALSE(WriteAsciiGrid(QStringLiteral("  "), 2, 2, 0, 0, 1, -1, source, dgCPLeftTop, 1));
    EXPECT_FALSE(WriteAsciiGrid(out, 0, 2, 0, 0, 1, -1, source, dgCPLeftTop, 1));
    EXPECT_FALSE(WriteAsciiGrid(out, 2, 0, 0, 0, 1, -1, source, dgCPLeftTop, 1));
    // Both cell sizes are 0 here, and both are -5 in the next call, so the test for square cells
    // cannot be what refuses them.
    EXPECT_FALSE(WriteAsciiGrid(out, 2, 2, 0, 0, 0, -1, source, dgCPLeftTop, 0));
    EXPECT_FALSE(WriteAsciiGrid(out, 2, 2, 0, 0, -5, -1, source, dgCPLeftTop, -5));
    // Cells that are not square cannot be one cell size.
    EXPECT_FALSE(WriteAsciiGrid(out, 2, 2, 0, 0, 25, -1, source, dgCPLeftTop, 20));
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(AsciiGridWriter, AFailedWriteLeavesNoFileAndShowsOneMessage)
{
    forms::PromptRecorder prompts;
    // Two answers are queued, one for each of the two failing writes that follow. The later check
    // that none is pending shows that both messages came up.
    prompts.answer(forms::vbOK).answer(forms::vbOK);
    // The error comes from the centre cell of a 3 x 3 grid, so the write fails partway, with good
    // cells on all sides.
    FunctionSeries failing([](int32_t c, int32_t r) -> std::optional<double> {
        if (r == 2 && c == 2) vb::raise(vb::err::DivisionByZero);
        return 1.0;
    });
    // The mixed case of the name lets the title check show that the path is not changed in the
    // message.
    const QString out = path("Out.ASC");
    EXPECT_FALSE(WriteAsciiGrid(out, 3, 3, 0, 0, 1, -1, failing, dgCPLeftTop, 1));
    EXPECT_FALSE(QFileInfo::exists(out));
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Error: 11 Division by zero"));
    EXPECT_EQ(prompts.last().title, "Saving file: " + out + ".") << "named as given";
    EXPECT_EQ(prompts.last().buttons, forms::vbOKOnly | forms::vbExclamation);
    // A folder that does not exist.
    EXPECT_FALSE(WriteAsciiGrid(path("no/such/g.asc"), 1, 1, 0, 0, 1, -1, failing, dgCPLeftTop, 1));
    EXPECT_EQ(prompts.last().text, QStringLiteral("Error: 76 Path not found"));
    EXPECT_EQ(prompts.pending(), 0u);
    // An old file of that name stays as it was after a failure.
    gridtest::writeBytes(out, "old");
    // The earlier answers are used up, so the third failing write needs one of its own.
    prompts.answer(forms::vbOK);
    EXPECT_FALSE(WriteAsciiGrid(out, 3, 3, 0, 0, 1, -1, failing, dgCPLeftTop, 1));
    EXPECT_EQ(gridtest::readBytes(out), QByteArray("old"));
}

TEST_F(AsciiGridWriter, ValueGridsAreReadARowAtATime)
{
    // Only row 2 fails, which puts a refused row between two good ones.
    RowSeries source({2});
    ASSERT_TRUE(WriteAsciiGrid(path("rows.asc"), 3, 3, 0, 0, 1, -1, source, dgCPLeftTop, 1));
    // Three calls for nine cells: one for each row, with the refused row asked for just once.
    EXPECT_EQ(source.calls, 3);
    const QList<QByteArray> lines = gridtest::readBytes(path("rows.asc")).split('\n');
    EXPECT_EQ(lines[6], QByteArray("101 102 103 \r"));
    // A refused row does not stop the write; its cells become the no-data value -1 and row 3 still
    // follows.
    EXPECT_EQ(lines[7], QByteArray("-1 -1 -1 \r"));
    EXPECT_EQ(lines[8], QByteArray("301 302 303 \r"));
}

TEST_F(AsciiGridWriter, GdalReadsTheGridNorthUp)
{
    // A 3 x 2 grid whose row 1 is at the top, and the same cells from a
    // layer whose row 1 is at the bottom: GDAL must see the same picture.
    FunctionSeries topDown([](int32_t c, int32_t r) -> std::optional<double> { return 10.0 * r + c; });
    // The factor 3 - r swaps the two rows: row 2 gives 11 to 13 and row 1 gives 21 to 23. The
    // writer has to put row 2 first to match the top-down file.
    FunctionSeries bottomUp([](int32_t c, int32_t r) -> std::optional<double> { return 10.0 * (3 - r) + c; });
    ASSERT_TRUE(WriteAsciiGrid(path("top.asc"), 3, 2, 1000, 2000, 50, -999, topDown, dgCPLeftTop, 50));
    ASSERT_TRUE(WriteAsciiGrid(path("bottom.asc"), 3, 2, 1000, 2000, 50, -999, bottomUp, dgCPLeftBottom, 50));
    // Compared before any tool is run, so the row order is tested even where GDAL is not
    // installed.
    EXPECT_EQ(gridtest::readBytes(path("top.asc")), gridtest::readBytes(path("bottom.asc")));

    const auto info = gridtest::runTool(gridtest::kGdalInfo, {QStringLiteral("-stats"), path("bottom.asc")});
    if (!info) GTEST_SKIP() << "gdalinfo is not installed";
    EXPECT_TRUE(info->contains(QStringLiteral("Size is 3, 2")));
    // GDAL gives the top left corner while the file holds the lower left one: 2000 + 2 rows x 50 =
    // 2100.
    EXPECT_TRUE(info->contains(QStringLiteral("Origin = (1000.000000000000000,2100.000000000000000)")));
    EXPECT_TRUE(info->contains(QStringLiteral("Pixel Size = (50.000000000000000,-50.000000000000000)")));
    EXPECT_TRUE(info->contains(QStringLiteral("NoData Value=-999")));
    EXPECT_TRUE(info->contains(QStringLiteral("STATISTICS_MINIMUM=11")));
    EXPECT_TRUE(info->contains(QStringLiteral("STATISTICS_MAXIMUM=23")));
    // The XYZ format prints one line for each cell, /vsistdout/ sends it to standard output, and
    // -q keeps progress text out of it.
    const auto xyz = gridtest::runTool(gridtest::kGdalTranslate, {QStringLiteral("-q"), QStringLiteral("-of"), QStringLiteral("XYZ"),
                                                                  path("bottom.asc"), QStringLiteral("/vsistdout/")});
    ASSERT_TRUE(xyz);
    const QStringList lines = xyz->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    // The first line is the north-west cell: row 1 of the top-down source.
    EXPECT_EQ(lines[0].simplified(), QStringLiteral("1025 2075 11"));
    // XYZ gives cell centres. The last cell is column 3 of the bottom row: x = 1000 + 2.5 x 50 =
    // 1125, y = 2000 + 25 = 2025, value 10 x 2 + 3 = 23.
    EXPECT_EQ(lines[5].simplified(), QStringLiteral("1125 2025 23"));
}
