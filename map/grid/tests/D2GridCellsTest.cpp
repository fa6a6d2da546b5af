// Cell finding and cell selection of the grid layer: the edge rules for both
// origin corners, GDAL's pixel and line for interior points, overlapping
// tiles, and the inversion of selected cells on an image.
#include "ZDataTestSupport.h"

#include "gdi/Gdi.h"
#include "map/grid/D2Grid.h"

#include <QImage>
#include <QRegularExpression>

using namespace ovngrid;

namespace {

struct CellCase {
    double x, y;
    bool found;
    int32_t col, row;
};

void expectCells(CD2Grid& g, std::initializer_list<CellCase> cases)
{
    for (const CellCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        int32_t col = -1, row = -1, tile = -1;
        EXPECT_EQ(g.FindCellExt(c.x, c.y, col, row, tile), c.found);
        EXPECT_EQ(col, c.col);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(tile, 0);
        int32_t col2 = -1, row2 = -1;
        EXPECT_EQ(g.FindCell(c.x, c.y, col2, row2), c.found);
        EXPECT_EQ(col2, c.col);
    }
}

TEST(GridCells, EdgesBelongToTheNextCellAndTheOuterEdgesToTheLast)
{
    // 5 x 3 cells of 10 from (0, 100) down.
    auto top = gridtest::makeLayer(5, 3, dgCPLeftTop, 0, 100);
    expectCells(*top, {{0, 100, true, 1, 1},
                       {50, 70, true, 5, 3},
                       {10, 100, true, 2, 1},
                       {9.999, 90.001, true, 1, 1},
                       {25, 80, true, 3, 3},
                       {25, 80.5, true, 3, 2},
                       {50.001, 80, false, 0, 0},
                       {-0.001, 80, false, 0, 0},
                       {25, 100.001, false, 0, 0},
                       {25, 69.999, false, 0, 0}});
    // The same grid with its origin at the bottom left: row 1 at the bottom.
    auto bottom = gridtest::makeLayer(5, 3, dgCPLeftBottom, 0, 0);
    expectCells(*bottom, {{25, 0, true, 3, 1},
                          {25, 30, true, 3, 3},
                          {25, 10, true, 3, 2},
                          {25, 29.999, true, 3, 3},
                          {0, 0, true, 1, 1},
                          {25, -0.001, false, 0, 0},
                          {25, 30.001, false, 0, 0}});
    // A geometry without cells finds nothing.
    auto flat = gridtest::makeLayer(5, 3, dgCPLeftTop, 0, 100);
    flat->setColWidth(0);
    expectCells(*flat, {{0, 100, false, 0, 0}});
}

TEST(GridCells, InteriorPointsAgreeWithGdallocationinfo)
{
    QString reason;
    const QString fixtures = zdatatest::gdalFixtures(reason);
    if (fixtures.isEmpty()) GTEST_SKIP() << reason.toStdString();
    if (!rastertest::haveTool(rastertest::kGdalLocationInfo)) GTEST_SKIP() << "gdallocationinfo is missing";
    const QString file = fixtures + QStringLiteral("/int16.bil");
    auto g = std::make_shared<CD2Grid>();
    g->setFilename(file);
    g->LoadHeader();
    ASSERT_TRUE(g->Valid());
    const QRegularExpression location(QStringLiteral("Location: \\((\\d+)P,(\\d+)L\\)"));
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{
             {1000.5, 2039.5}, {1035, 2025}, {1059.9, 2000.1}, {1012.25, 2018.75}, {1044.4, 2033.3}}) {
        SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
        const auto out = rastertest::runTool(rastertest::kGdalLocationInfo,
                                             {QStringLiteral("-geoloc"), file, QString::number(x, 'g', 17),
                                              QString::number(y, 'g', 17)});
        ASSERT_TRUE(out);
        const auto m = location.match(*out);
        ASSERT_TRUE(m.hasMatch()) << out->toStdString();
        int32_t col = 0, row = 0;
        ASSERT_TRUE(g->FindCell(x, y, col, row));
        EXPECT_EQ(col, m.captured(1).toInt() + 1);
        EXPECT_EQ(row, m.captured(2).toInt() + 1);
    }
}

TEST(GridCells, OverlappingTilesAnswerTheFirstInListOrder)
{
    QTemporaryDir dir;
    gridtest::writeAsciiGrid(dir.filePath("a.asc"), 4, 4, 0, 0, 10);   // 0..40 x 0..40
    gridtest::writeAsciiGrid(dir.filePath("b.asc"), 4, 4, 20, 20, 5);  // 20..40 x 20..40
    gridtest::writeBytes(dir.filePath("ab.lst"), gridtest::crlf({"b.asc", "a.asc"}));
    auto g = std::make_shared<CD2Grid>();
    g->setFilename(dir.filePath("ab.lst"));
    g->LoadHeader();
    ASSERT_EQ(g->TilesCount(), 2);
    int32_t col = 0, row = 0, tile = 0;
    // In the overlap: tile 1 (b), by its own header.
    ASSERT_TRUE(g->FindCellExt(21, 39, col, row, tile));
    EXPECT_EQ(tile, 1);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 1);
    // Outside b: tile 2 (a), cells of 10 from its top left.
    ASSERT_TRUE(g->FindCellExt(5, 5, col, row, tile));
    EXPECT_EQ(tile, 2);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 4);
    EXPECT_FALSE(g->FindCellExt(50, 5, col, row, tile));
    EXPECT_EQ(tile, 0);
    // A tiled layer selects nothing.
    vb::Array<int32_t> cols(1, 1), rows(1, 1);
    cols(1) = rows(1) = 1;
    EXPECT_FALSE(g->FindCells(1, 1, 1, 1, cols, rows, slRect));
    EXPECT_FALSE(g->SelectCellsByArray(cols, rows, false));
}

// A 40 x 40 image showing a 4 x 4 grid of 10 x 10 cells at one pixel per
// map unit, the visible range columns 1..3 and rows 1..4.
class CellMarks : public ::testing::Test {
protected:
    void SetUp() override
    {
        image = QImage(40, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        hdc = gdi::CreateImageDC(image);
    }
    void TearDown() override { gdi::DeleteDC(hdc); }
    std::unique_ptr<CD2Grid> layer(dgCornerPosition corner)
    {
        auto g = gridtest::makeLayer(4, 4, corner, 0, corner == dgCPLeftTop ? 40 : 0);
        zdatatest::setView(*g, 0, 40, 0, 40, 1);
        g->setFirstVisibleCol(1);
        g->setLastVisibleCol(3);
        g->setFirstVisibleRow(1);
        g->setLastVisibleRow(4);
        return g;
    }
    // The inverted (black) pixels as rectangles of whole cells: "col,row".
    QStringList invertedCells() const
    {
        QStringList out;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                const bool all = [&] {
                    for (int y = r * 10; y < r * 10 + 10; ++y)
                        for (int x = c * 10; x < c * 10 + 10; ++x)
                            if (image.pixel(x, y) != qRgb(0, 0, 0)) return false;
                    return true;
                }();
                if (all) out << QStringLiteral("%1,%2").arg(c).arg(r);
            }
        return out;
    }
    int blackPixels() const
    {
        int n = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) n += image.pixel(x, y) == qRgb(0, 0, 0);
        return n;
    }
    QImage image;
    int32_t hdc = 0;
};

TEST_F(CellMarks, OnlyVisibleCellsAreInvertedAndASecondInversionRestores)
{
    auto g = layer(dgCPLeftTop);
    vb::Array<int32_t> cols(1, 3), rows(1, 3);
    cols(1) = 1, rows(1) = 1; // top left
    cols(2) = 3, rows(2) = 4; // bottom, third column
    cols(3) = 4, rows(3) = 2; // outside the visible columns
    EXPECT_TRUE(g->SelectCellsByArray(cols, rows, true, hdc, 0));
    // Image pixel rows run downwards: row 1 is the top band.
    EXPECT_EQ(invertedCells(), QStringList({"0,0", "2,3"}));
    EXPECT_EQ(blackPixels(), 200);
    EXPECT_TRUE(g->SelectCellsByArray(cols, rows, true, hdc, 0));
    EXPECT_EQ(blackPixels(), 0);
}

TEST_F(CellMarks, OnABottomLeftGridTheMarkCoversTheCellThatCellFindingGives)
{
    auto g = layer(dgCPLeftBottom);
    int32_t col = 0, row = 0;
    ASSERT_TRUE(g->FindCell(15, 5, col, row)); // the bottom band of the map
    EXPECT_EQ(row, 1);
    vb::Array<int32_t> cols(1, 1), rows(1, 1);
    cols(1) = col, rows(1) = row;
    EXPECT_TRUE(g->SelectCellsByArray(cols, rows, true, hdc, 0));
    EXPECT_EQ(invertedCells(), QStringList({"1,3"}));
    TRectLong r;
    ASSERT_TRUE(g->CellRectangle(2, 1, r));
    EXPECT_EQ(std::vector<int32_t>({r.xMin, r.yMin, r.xMax, r.yMax}), std::vector<int32_t>({10, 30, 20, 40}));
}

TEST_F(CellMarks, SelectionsAskForADeviceOnlyWhenTheyShow)
{
    auto g = layer(dgCPLeftTop);
    vb::Array<int32_t> cols(1, 1), rows(1, 1);
    cols(1) = rows(1) = 2;
    // Showing without a device: nothing is even looked for.
    EXPECT_FALSE(g->SelectCells(1, 1, 3, 3, slRect, true, 0, 0));
    EXPECT_FALSE(g->SelectCellsByArray(cols, rows, true, 0, 0));
    // Not showing: the answer without drawing.
    EXPECT_TRUE(g->SelectCellsByArray(cols, rows, false, hdc, 0));
    EXPECT_TRUE(g->SelectCells(1, 1, 3, 3, slRect, false, hdc, 0));
    EXPECT_FALSE(g->SelectCells(1, 1, 9, 3, slRect, false, hdc, 0));
    EXPECT_EQ(blackPixels(), 0);
    // Showing a rectangle of cells on the image: the visible ones.
    EXPECT_TRUE(g->SelectCells(2, 1, 4, 1, slRect, true, hdc, 0));
    EXPECT_EQ(invertedCells(), QStringList({"1,0", "2,0"}));
    // The cells found are handed out by FindCells.
    vb::Array<int32_t> foundCols, foundRows;
    ASSERT_TRUE(g->FindCells(1, 1, 2, 2, foundCols, foundRows, slBorder));
    EXPECT_EQ(foundCols.size(), 4);
    // A list of rows shorter than its columns is an error of the caller.
    vb::Array<int32_t> twoCols(1, 2), oneRow(1, 1);
    twoCols(1) = twoCols(2) = oneRow(1) = 1;
    EXPECT_EQ(gridtest::errorOf([&] { g->SelectCellsByArray(twoCols, oneRow, true, hdc, 0); }), 9);
}

} // namespace
