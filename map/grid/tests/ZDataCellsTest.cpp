// Cell access of value grids: single cells, tiles and lists agree with
// gdallocationinfo; result tables through their index grid (rounding half to
// even, batches of whole rows); cells that cannot be read are no data;
// writing cells.
#include "ZDataTestSupport.h"

using namespace ovngrid;
using namespace zdatatest;

namespace {

class ZDataCells : public gridtest::FolderTest {};

// Every cell of a layer as one list.
void allCells(const CD2Grid& g, vb::Array<int32_t>& cols, vb::Array<int32_t>& rows)
{
    const int32_t n = g.Cols() * g.Rows();
    cols.ReDim(1, n);
    rows.ReDim(1, n);
    for (int32_t k = 1; k <= n; ++k) {
        cols(k) = (k - 1) % g.Cols() + 1;
        rows(k) = (k - 1) / g.Cols() + 1;
    }
}

} // namespace

TEST_F(ZDataCells, CellsListsAndTilesAgreeWithGdallocationinfo)
{
    QString reason;
    const QString fixtures = gdalFixtures(reason);
    if (fixtures.isEmpty()) GTEST_SKIP() << reason.toStdString();
    if (!rastertest::haveTool(rastertest::kGdalLocationInfo)) GTEST_SKIP() << "gdallocationinfo is missing";
    for (const char* name : {"byte.bil", "int16.bil", "float32.bil", "float32.asc"}) {
        const QString file = fixtures + QLatin1Char('/') + QString::fromLatin1(name);
        auto g = layerFor(file);
        CZData& z = *g->ZData();
        z.OpenData();
        ASSERT_TRUE(z.Valid()) << name;
        if (QByteArray(name).endsWith(".asc")) {
            // An ASCII grid's cells are read through the binary copy its
            // first drawing makes.
            viewWhole(*g);
            drawRead(z);
            ASSERT_TRUE(z.ValidBinaryForAscii());
        }
        std::vector<std::pair<int, int>> at;
        for (int r = 1; r <= g->Rows(); ++r)
            for (int c = 1; c <= g->Cols(); ++c) at.emplace_back(c - 1, r - 1);
        const auto expected = rastertest::gdalValues(file, at);
        ASSERT_TRUE(expected) << name;
        vb::Array<int32_t> cols, rows;
        vb::Array<double> values;
        allCells(*g, cols, rows);
        ASSERT_TRUE(z.GetDataCells(cols, rows, values)) << name;
        for (size_t k = 0; k < at.size(); ++k) {
            const auto [c, r] = at[k];
            EXPECT_NEAR(z.GetData(c + 1, r + 1), (*expected)[k], 1e-4) << name << " cell " << c + 1 << "," << r + 1;
            EXPECT_NEAR(z.GetDataExt(c + 1, r + 1, 0), (*expected)[k], 1e-4) << name;
            EXPECT_NEAR(values(int32_t(k) + 1), (*expected)[k], 1e-4) << name;
        }
    }

    // A tiled layer: its cells are read tile by tile through GetDataExt.
    auto tiled = layerFor(fixtures + QStringLiteral("/source.asc"));
    std::vector<TGridTile> tiles;
    for (const char* name : {"tile_a.bil", "tile_b.bil"}) {
        TGridTile t;
        t.FileName = fixtures + QLatin1Char('/') + QString::fromLatin1(name);
        tiles.push_back(t);
    }
    tiled->setTiles(tiles);
    CZData& z = *tiled->ZData();
    for (int t = 1; t <= 2; ++t) {
        std::vector<std::pair<int, int>> at;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) at.emplace_back(c, r);
        const auto expected = rastertest::gdalValues(tiles[size_t(t - 1)].FileName, at);
        ASSERT_TRUE(expected);
        for (size_t k = 0; k < at.size(); ++k)
            EXPECT_NEAR(z.GetDataExt(at[k].first + 1, at[k].second + 1, t), (*expected)[k], 1e-4)
                << "tile " << t << " cell " << at[k].first + 1 << "," << at[k].second + 1;
    }
}

TEST_F(ZDataCells, CellsThatCannotBeReadAreNoData)
{
    writeBil(path(QStringLiteral("g")), 3, 2, 32, {1, 0, 3, 4, 5, 6}, -77);
    auto g = layerFor(path(QStringLiteral("g.bil")));
    CZData& z = *g->ZData();
    z.OpenData();
    ASSERT_TRUE(z.Valid());
    EXPECT_EQ(z.GetData(2, 1), 0) << "a real 0 stays 0";
    struct Case {
        int32_t col, row, tile;
    };
    for (const Case& c : {Case{0, 1, 0}, Case{4, 1, 0}, Case{1, 3, 0}, Case{-5, -5, 0}}) {
        EXPECT_EQ(z.GetData(c.col, c.row), -77) << c.col << "," << c.row;
        EXPECT_EQ(z.GetDataExt(c.col, c.row, c.tile), -77) << c.col << "," << c.row;
    }
    // A tiled layer: GetData has no tile, GetDataExt needs one in range.
    TGridTile tile;
    tile.FileName = path(QStringLiteral("g.bil"));
    g->setTiles({tile});
    EXPECT_EQ(z.GetData(1, 1), -77);
    EXPECT_EQ(z.GetDataExt(1, 1, 0), -77);
    EXPECT_EQ(z.GetDataExt(1, 1, 2), -77);
    EXPECT_EQ(z.GetDataExt(1, 1, 1), 1);
    // Without a layer nothing can be located.
    CZData orphan;
    orphan.setHeader(z.Header());
    EXPECT_EQ(orphan.GetData(1, 1), -77);
}

TEST_F(ZDataCells, IndexValuesNameTableRowsRoundedHalfToEven)
{
    if (!gridtest::havePython()) GTEST_SKIP() << "python3 is missing";
    gridtest::makeResultFile(path(QStringLiteral("run.map")),
                             QStringLiteral("{\"P\": 1, \"L\": 4, \"map\": true, \"times\": [0],"
                                            " \"values\": [[10, 20, 30, 40]]}"));
    // 2.5 names row 2, 3.5 row 4, 1.5 row 2; -9999 is no index.
    writeBytes(path(QStringLiteral("run.m2b")), "ncols 2\r\nnrows 2\r\nxllcorner 0\r\nyllcorner -20\r\n"
                                                "cellsize 10\r\nNODATA_value -9999\r\n2.5 3.5\r\n1.5 -9999\r\n");
    writeBil(path(QStringLiteral("g")), 2, 2, 32, {0, 0, 0, 0});
    auto g = layerFor(path(QStringLiteral("g.bil")));
    CZData z;
    z.setParent(g.get());
    z.setFilename(path(QStringLiteral("run.map")));
    z.OpenData();
    ASSERT_TRUE(z.Valid());
    const double noData = z.Header().NoData;
    EXPECT_EQ(z.GetData(1, 1), noData) << "the index grid has no binary copy before a drawing";
    // The drawing read builds the values through the table (and makes the
    // index grid's binary copy).
    setView(*g, 0, 20, -20, 0, 0.1);
    drawRead(z);
    ASSERT_TRUE(z.Valid());
    EXPECT_EQ(valueRead(z, 1, 1), 20);
    EXPECT_EQ(valueRead(z, 2, 1), 40);
    EXPECT_EQ(valueRead(z, 2, 2), float(noData));
    EXPECT_EQ(z.GetData(1, 1), 20);
    EXPECT_EQ(z.GetData(2, 1), 40);
    EXPECT_EQ(z.GetData(1, 2), 20);
    EXPECT_EQ(z.GetData(2, 2), noData);

    vb::Array<int32_t> cols(1, 4), rows(1, 4);
    vb::Array<double> values(1, 4);
    allCells(*g, cols, rows);
    ASSERT_TRUE(z.GetDataCells(cols, rows, values));
    EXPECT_EQ(values(1), 20);
    EXPECT_EQ(values(2), 40);
    EXPECT_EQ(values(3), 20);
    EXPECT_EQ(values(4), float(noData));

    // Only cells without an index: nothing to look up.
    vb::Array<int32_t> oneCol(1, 1), oneRow(1, 1);
    vb::Array<double> one(1, 1);
    oneCol(1) = 2;
    oneRow(1) = 2;
    EXPECT_FALSE(z.GetDataCells(oneCol, oneRow, one));
    EXPECT_EQ(one(1), float(noData));

}

TEST(ZDataLookup, TheTableIsReadInBatchesOfWholeRows)
{
    // 300 columns by 500 rows of index values naming rows 1..4.
    ovninfo::AreaArray<float> index;
    index.firstCol = index.firstRow = 1;
    index.lastCol = 300;
    index.lastRow = 500;
    index.cells.resize(300 * 500);
    for (size_t i = 0; i < index.cells.size(); ++i) index.cells[i] = float(i % 4 + 1);
    index.at(7, 9) = -1; // no index
    const ZValues indexValues = ovninfo::AreaData(index);

    std::vector<int32_t> batches;
    const CellListReader table = [&](const vb::Array<int32_t>& cols, const vb::Array<int32_t>& rows,
                                     vb::Array<double>& values, int32_t first, int32_t last) {
        batches.push_back(last - first + 1);
        values.ReDim(first, last);
        for (int32_t i = first; i <= last; ++i) {
            EXPECT_EQ(cols(i), 1);
            values(i) = rows(i) * 10.0;
        }
        return batches.size() != 2; // the second batch fails
    };
    TTopoHeaderExt header;
    header.nBits = 32;
    header.NoData = -999;
    ZValues out;
    double lo = 0, hi = 0;
    LookupIndexedData(out, indexValues, table, header, -1, true, -999, lo, hi);
    ASSERT_EQ(batches.size(), 4u);
    int64_t total = 0;
    for (int32_t b : batches) {
        EXPECT_LE(b, 50000);
        total += b;
    }
    EXPECT_EQ(batches[0], 166 * 300 - 1); // 166 rows, one cell without index
    EXPECT_EQ(total, 300 * 500 - 1);
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 40);
    ASSERT_TRUE(out.has_value());
    const auto& a = std::get<ovninfo::AreaArray<float>>(*out);
    EXPECT_EQ(a.at(1, 1), 10);
    EXPECT_EQ(a.at(7, 9), -999);
    EXPECT_EQ(a.at(1, 200), 0) << "a cell of the failed batch keeps 0";
    EXPECT_EQ(a.at(300, 500), float(index.at(300, 500) * 10));

    // A table whose cells are not 32-bit leaves the values as they were.
    header.nBits = 16;
    ZValues untouched = ovninfo::AreaData(ovninfo::AreaArray<float>{});
    LookupIndexedData(untouched, indexValues, table, header, -1, true, -999, lo, hi);
    EXPECT_EQ(std::get<ovninfo::AreaArray<float>>(*untouched).cells.size(), 0u);
}

TEST(ZDataLookup, TheRunningRangePassesOverNoDataAndComparesAsSingles)
{
    bool seen = false;
    double lo = -999, hi = -999;
    UpdateMinMax(-999, -999, seen, lo, hi);
    EXPECT_FALSE(seen);
    UpdateMinMax(5, -999, seen, lo, hi);
    EXPECT_TRUE(seen);
    EXPECT_EQ(lo, 5);
    EXPECT_EQ(hi, 5);
    UpdateMinMax(2, -999, seen, lo, hi);
    UpdateMinMax(9, -999, seen, lo, hi);
    EXPECT_EQ(lo, 2);
    EXPECT_EQ(hi, 9);
}

TEST_F(ZDataCells, WritingCellsGoesToMemoryTheTableOrTheFile)
{
    // An ASCII grid held whole in memory: only the memory changes, and the
    // classification widens to take the values in.
    gridtest::writeAsciiGrid(path(QStringLiteral("a.asc")), 3, 2, 0, -20, 10);
    const QByteArray before = rastertest::readBytes(path(QStringLiteral("a.asc")));
    auto ga = layerFor(path(QStringLiteral("a.asc")));
    CZData& za = *ga->ZData();
    ASSERT_TRUE(za.SetBinaryForAscii(true, 3, 1 << 30));
    za.OpenData();
    ASSERT_TRUE(za.Valid());
    ASSERT_TRUE(za.AsciiLoaded());
    vb::Array<int32_t> cols(1, 2), rows(1, 2);
    vb::Array<double> values(1, 2);
    cols(1) = 1, rows(1) = 1, values(1) = 500;
    cols(2) = 3, rows(2) = 2, values(2) = -9999; // the no-data value widens too
    ASSERT_TRUE(za.SetDataCells(cols, rows, values));
    EXPECT_EQ(za.GetData(1, 1), 500);
    EXPECT_EQ(za.Properties()->MaxValue(), 500);
    EXPECT_EQ(za.Properties()->MinValue(), -9999);
    EXPECT_EQ(rastertest::readBytes(path(QStringLiteral("a.asc"))), before);
    EXPECT_FALSE(za.ReadState().Changed);

    // A band-interleaved file is written through the reader, and the next
    // drawing reads again.
    writeBil(path(QStringLiteral("g")), 3, 2, 32, {1, 2, 3, 4, 5, 6});
    auto g = layerFor(path(QStringLiteral("g.bil")));
    CZData& z = *g->ZData();
    z.OpenData();
    values(2) = 66;
    ASSERT_TRUE(z.SetDataCells(cols, rows, values));
    EXPECT_TRUE(z.ReadState().Changed);
    CZData other;
    other.setParent(g.get());
    other.setFilename(path(QStringLiteral("g.bil")));
    other.OpenData();
    EXPECT_EQ(other.GetData(1, 1), 500);
    EXPECT_EQ(other.GetData(3, 2), 66);

    // A tiled layer writes nothing.
    TGridTile tile;
    tile.FileName = path(QStringLiteral("g.bil"));
    g->setTiles({tile});
    values(1) = 7;
    EXPECT_FALSE(z.SetDataCells(cols, rows, values));
    g->setTiles({});
    EXPECT_EQ(z.GetData(1, 1), 500);
}
