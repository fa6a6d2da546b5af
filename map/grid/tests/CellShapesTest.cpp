// The cells a drag selects, and the inversion of a cell's pixels.
#include "GridTestSupport.h"

#include "gdi/Gdi.h"
#include "map/grid/CellShapes.h"

#include <QImage>

#include <utility>
#include <vector>

using namespace ovngrid;

namespace {

using Cells = std::vector<std::pair<int32_t, int32_t>>;

// Joins the two parallel arrays into one list in their own order, so a comparison also tests the
// order of the cells. The checks are EXPECT because ASSERT cannot be used in a function that
// returns a value.
Cells shapeCells(const vb::Array<int32_t>& cols, const vb::Array<int32_t>& rows)
{
    Cells out;
    EXPECT_EQ(cols.LBound(), 1);
    EXPECT_EQ(cols.UBound(), rows.UBound());
    for (int i = cols.LBound(); i <= cols.UBound(); ++i) out.emplace_back(cols(i), rows(i));
    return out;
}

} // namespace

TEST(CellShapes, CollectCellsGivesTheShapeOfEachOption)
{
    const auto grid = gridtest::makeLayer(8, 8, dgCPLeftTop);
    // On the first path the rows 1, 1.5, 2, 2.5, 3 become 1, 2, 2, 3, 3, so halves go up. A border
    // lists its top row, then the left and right cell of each row between, then its bottom row.
    // That is why a border one column wide repeats its middle cells and one a single row high
    // lists its cells twice, while a single cell comes once.
    struct Case {
        const char* name;
        int32_t c1, r1, c2, r2;
        slOption option;
        Cells expected;
    } const cases[] = {
        {"path", 1, 1, 5, 3, slPath, {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}}},
        {"vertical path upwards", 3, 7, 3, 2, slPath, {{3, 7}, {3, 6}, {3, 5}, {3, 4}, {3, 3}, {3, 2}}},
        {"path of one cell", 4, 4, 4, 4, slPath, {{4, 4}}},
        {"rectangle", 4, 2, 2, 3, slRect, {{2, 2}, {3, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}}},
        {"rectangle of one cell", 4, 4, 4, 4, slRect, {{4, 4}}},
        {"border", 1, 1, 3, 3, slBorder, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}},
        {"border one column wide", 2, 1, 2, 4, slBorder, {{2, 1}, {2, 2}, {2, 2}, {2, 3}, {2, 3}, {2, 4}}},
        {"border one row high", 1, 5, 3, 5, slBorder, {{1, 5}, {2, 5}, {3, 5}, {1, 5}, {2, 5}, {3, 5}}},
        {"border of one cell", 4, 4, 4, 4, slBorder, {{4, 4}}},
        {"none", 2, 3, 6, 1, slNone, {{2, 3}, {6, 1}}},
        {"none, one cell", 2, 3, 2, 3, slNone, {{2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vb::Array<int32_t> cols, rows;
        ASSERT_TRUE(CollectCells(*grid, c.c1, c.r1, c.c2, c.r2, cols, rows, c.option));
        EXPECT_EQ(shapeCells(cols, rows), c.expected);
    }
}

TEST(CellShapes, PathsStepAlongTheLongerAxisWithoutRepeats)
{
    const auto grid = gridtest::makeLayer(40, 25, dgCPLeftTop);
    for (const auto& [c2, r2] : std::vector<std::pair<int, int>>{{40, 25}, {1, 25}, {17, 2}, {40, 1}, {3, 20}}) {
        vb::Array<int32_t> cols, rows;
        ASSERT_TRUE(CollectCells(*grid, 7, 9, c2, r2, cols, rows, slPath));
        const Cells cells = shapeCells(cols, rows);
        // One cell for each step along the longer axis, plus the start: from (7, 9) to (40, 25)
        // that is max(33, 16) + 1 = 34.
        ASSERT_EQ(int(cells.size()), std::max(std::abs(c2 - 7), std::abs(r2 - 9)) + 1);
        EXPECT_EQ(cells.front(), std::make_pair(7, 9));
        EXPECT_EQ(cells.back(), std::make_pair(c2, r2));
        // Neighbours may differ by one in both directions, so diagonal steps are allowed, but gaps
        // and repeats are not.
        for (size_t i = 1; i < cells.size(); ++i) {
            EXPECT_LE(std::abs(cells[i].first - cells[i - 1].first), 1);
            EXPECT_LE(std::abs(cells[i].second - cells[i - 1].second), 1);
            EXPECT_NE(cells[i], cells[i - 1]);
        }
    }
}

TEST(CellShapes, CellsOutsideTheLayerLeaveTheArraysAsTheyWere)
{
    const auto grid = gridtest::makeLayer(5, 4, dgCPLeftTop);
    // The arrays start with marker values, so that a refused call which had already resized or
    // filled them would show.
    vb::Array<int32_t> cols(1, 1), rows(1, 1);
    cols(1) = 77;
    rows(1) = 88;
    // Each call breaks the 5 x 4 layer's limits in its own way and with another shape: column 6,
    // row 0 and row 5.
    EXPECT_FALSE(CollectCells(*grid, 1, 1, 6, 2, cols, rows, slRect));
    EXPECT_FALSE(CollectCells(*grid, 1, 0, 2, 2, cols, rows, slPath));
    EXPECT_FALSE(CollectCells(*grid, 1, 1, 2, 5, cols, rows, slBorder));
    EXPECT_EQ(cols(1), 77);
    EXPECT_EQ(rows(1), 88);
}

TEST(CellShapes, InvertCellRectInvertsAndTwiceRestores)
{
    QImage image(12, 12, QImage::Format_RGB32);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) image.setPixel(x, y, qRgb(x * 20, y * 20, 100));
    // A deep copy is needed because drawing through the device context changes the pixels of image
    // itself.
    const QImage before = image.copy();
    const gdi::HDC dc = gdi::CreateImageDC(image);
    ASSERT_NE(dc, 0);
    // The maxima of a rectangle are exclusive: 5 to 6 by 1 to 11 covers 1 x 10 pixels. The single
    // pixel is the exception and grows to 2 x 2.
    struct Case {
        TRectLong rect;
        QRect inverted;
    } const cases[] = {
        {{2, 3, 3, 4}, QRect(2, 3, 2, 2)},   // one pixel: a 2 x 2 square
        {{5, 1, 6, 11}, QRect(5, 1, 1, 10)}, // one by ten
        {{1, 6, 8, 9}, QRect(1, 6, 7, 3)},
    };
    for (const Case& c : cases) {
        InvertCellRect(dc, c.rect);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                // Only the colour bits are flipped; the alpha byte is set to FF, as an RGB32 image
                // reports it. The pixel at (1, 2) goes from (20, 40, 100) to (235, 215, 155).
                const QRgb expected = c.inverted.contains(x, y) ? (~before.pixel(x, y) & 0x00FFFFFF) | 0xFF000000
                                                                : before.pixel(x, y);
                ASSERT_EQ(image.pixel(x, y), expected) << x << "," << y;
            }
        // The second inversion also resets the image for the next case, whose expected pixels are
        // taken from before.
        InvertCellRect(dc, c.rect);
        ASSERT_EQ(image, before);
    }
    gdi::DeleteDC(dc);
}
