#include "forms/FlexGrid.h"
#include "forms/Screen.h"
#include "forms/Toolbar.h"

#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include "ErrorOf.h"

using namespace forms;
using forms::test::errorOf;

namespace {

// A grid of 2 fixed rows and 1 fixed column over the given data rows of
// (key, second) texts.
struct SortGrid : ::testing::Test {
    void SetUp() override
    {
        Screen().setTwipsPerPixel(15, 15);
        grid.setRows(2);
        grid.setCols(3);
        grid.setFixedRows(2);
        grid.setFixedCols(1);
        grid.setTextMatrix(0, 1, "head");
        grid.setTextMatrix(1, 1, "unit");
    }
    void TearDown() override { Screen().setTwipsPerPixel(0, 0); }
    void fill(const std::vector<QString>& keys)
    {
        grid.setRows(2 + int32_t(keys.size()));
        for (size_t i = 0; i < keys.size(); ++i) {
            const int32_t r = 2 + int32_t(i);
            grid.setTextMatrix(r, 1, keys[i]);
            grid.setTextMatrix(r, 2, QString::number(i)); // where the row came from
            grid.setRowHeight(r, int32_t(100 + i));       // heights travel with rows
        }
    }
    std::vector<QString> column(int32_t c) const
    {
        std::vector<QString> out;
        for (int32_t r = 2; r < grid.Rows(); ++r) out.push_back(grid.TextMatrix(r, c));
        return out;
    }
    FlexGrid grid;
};

// Rows and columns, the fixed ones among them, every column as wide, and
// the grid's size in pixels.
void shape(FlexGrid& grid, int32_t rows, int32_t cols, int32_t fixedRows, int32_t fixedCols, int32_t colTwips, QSize size)
{
    grid.setRows(rows);
    grid.setCols(cols);
    grid.setFixedRows(fixedRows);
    grid.setFixedCols(fixedCols);
    for (int32_t c = 0; c < cols; ++c) grid.setColWidth(c, colTwips);
    grid.resize(size);
}

} // namespace

TEST_F(SortGrid, SortModesMoveWholeRowsAndKeepFixedRows)
{
    struct Case {
        int16_t sort;
        std::vector<QString> expected;
    };
    // Generic: numbers by value ("9" before "10"), text without case; text
    // sorts: case-sensitive code order ("10" before "9", "B" before "a").
    const std::vector<QString> keys{"10", "9", "a", "B", "2.5"};
    const std::vector<Case> cases{
        {flexSortGenericAscending, {"2.5", "9", "10", "a", "B"}},
        {flexSortGenericDescending, {"B", "a", "10", "9", "2.5"}},
        {flexSortStringAscending, {"10", "2.5", "9", "B", "a"}},
        {flexSortStringDescending, {"a", "B", "9", "2.5", "10"}},
    };
    for (const auto& c : cases) {
        fill(keys);
        grid.setCol(1);
        grid.setSort(c.sort);
        EXPECT_EQ(column(1), c.expected) << "sort " << c.sort;
        EXPECT_EQ(grid.TextMatrix(0, 1), "head");
        EXPECT_EQ(grid.TextMatrix(1, 1), "unit");
        for (int32_t r = 2; r < grid.Rows(); ++r) {
            const int origin = grid.TextMatrix(r, 2).toInt();
            EXPECT_EQ(grid.TextMatrix(r, 1), keys[size_t(origin)]) << "the row moved whole";
            EXPECT_EQ(grid.RowHeight(r), 100 + origin) << "its height moved with it";
        }
    }
}

TEST_F(SortGrid, GenericSortIsStableAndUnknownCodesDoNothing)
{
    fill({"x", "X", "x"});
    grid.setCol(1);
    grid.setSort(flexSortGenericAscending);
    EXPECT_EQ(column(2), (std::vector<QString>{"0", "1", "2"})) << "equal keys keep their order";
    grid.setSort(5);
    EXPECT_EQ(column(2), (std::vector<QString>{"0", "1", "2"}));
}

TEST(FlexGrid, ColourWritesFillTheSelectionAndZeroMeansDefault)
{
    FlexGrid grid;
    grid.setRows(5);
    grid.setCols(6);
    grid.setFixedRows(1);
    grid.setFixedCols(1);

    grid.setRow(2);
    grid.setCol(1);
    grid.setColSel(5);
    grid.setCellBackColor(0x0000FF);
    grid.setCellForeColor(0xFF0000);
    for (int32_t c = 1; c <= 5; ++c) {
        grid.setRow(2);
        grid.setCol(c);
        EXPECT_EQ(grid.CellBackColor(), 0x0000FF) << c;
        EXPECT_EQ(grid.CellForeColor(), 0xFF0000) << c;
    }
    for (int32_t r : {1, 3}) {
        grid.setRow(r);
        grid.setCol(3);
        EXPECT_EQ(grid.CellBackColor(), 0) << "row " << r << " is outside the selection";
    }

    // Setting Row collapses the selection: one cell is coloured.
    grid.setRow(4);
    grid.setCol(1);
    grid.setColSel(3);
    grid.setRow(4);
    EXPECT_EQ(grid.ColSel(), 3) << "setting Row leaves the column selection";
    grid.setCol(2);
    grid.setCellBackColor(0x00FF00);
    grid.setCol(1);
    EXPECT_EQ(grid.CellBackColor(), 0);
    grid.setCol(2);
    EXPECT_EQ(grid.CellBackColor(), 0x00FF00);

    // Painted: the coloured cell shows its colour, a 0 cell the default.
    Screen().setTwipsPerPixel(15, 15);
    grid.resize(600, 200);
    QImage shot = grid.viewport()->grab().toImage();
    const int y = grid.cellY(4) + 3;
    EXPECT_EQ(QColor(shot.pixel(grid.cellX(2) + 5, y)), QColor(0, 255, 0));
    EXPECT_EQ(QColor(shot.pixel(grid.cellX(3) + 5, y)), QColor(255, 255, 255));
    Screen().setTwipsPerPixel(0, 0);
}

TEST(FlexGrid, GeometryRoundTripsInTwips)
{
    Screen().setTwipsPerPixel(15, 15);
    FlexGrid grid;
    grid.setRows(10);
    grid.setCols(4);
    grid.setFixedRows(2);
    grid.setFixedCols(1);
    grid.resize(400, 400);

    grid.setColWidth(0, 1000);
    grid.setColWidth(1, 1234); // not a whole number of pixels: kept as given
    grid.setColWidth(2, 0);
    grid.setRowHeight(0, 240);
    grid.setRowHeight(1, 600);
    EXPECT_EQ(grid.ColWidth(1), 1234);
    EXPECT_EQ(grid.ColWidth(2), 0);
    EXPECT_EQ(grid.RowHeight(1), 600);
    EXPECT_EQ(grid.ColWidth(3), grid.ColWidthDefault()) << "untouched columns keep the default";
    grid.setColWidth(3, -1);
    EXPECT_EQ(grid.ColWidth(3), grid.ColWidthDefault());

    grid.setRow(3);
    grid.setCol(3);
    EXPECT_EQ(grid.CellLeft(), 1000 + 1234 + 0);
    EXPECT_EQ(grid.CellTop(), 240 + 600 + 240);
    EXPECT_EQ(grid.CellWidth(), grid.ColWidthDefault());
    EXPECT_EQ(grid.CellHeight(), 240);

    // Hit testing: the pixel centre of the cell finds it again; a hidden
    // column is never hit.
    const int x = grid.cellX(3) + 2, y = grid.cellY(3) + 2;
    EXPECT_EQ(grid.colAt(x), 3);
    EXPECT_EQ(grid.rowAt(y), 3);
    EXPECT_EQ(grid.colAt(grid.cellX(2)), 3) << "column 2 has no width";

    EXPECT_EQ(errorOf([&] { grid.setRow(10); }), 381);
    EXPECT_EQ(errorOf([&] { (void)grid.TextMatrix(0, 4); }), 381);
    Screen().setTwipsPerPixel(0, 0);
}

TEST(FlexGrid, MouseRowColAndColumnResizeInTheFixedRows)
{
    Screen().setTwipsPerPixel(15, 15);
    FlexGrid grid;
    shape(grid, 8, 4, 2, 1, 1500, {500, 300}); // columns of 100 px
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    std::vector<std::pair<float, float>> downs;
    grid.MouseDown.connect([&](int16_t button, int16_t, float x, float y) {
        EXPECT_EQ(button, 1);
        downs.emplace_back(x, y);
    });
    QWidget* vp = grid.viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(150, grid.cellY(4) + 3));
    EXPECT_EQ(grid.MouseRow(), 4);
    EXPECT_EQ(grid.MouseCol(), 1);
    EXPECT_EQ(grid.Row(), 4) << "a click on a data cell makes it current";
    EXPECT_EQ(grid.Col(), 1);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_FLOAT_EQ(downs[0].first, 150.0f * 15);

    // Dragging the border between columns 1 and 2 (x = 200) in a fixed row.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(200, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(240, 5), vp->mapToGlobal(QPointF(240, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(240, 5));
    EXPECT_EQ(grid.ColWidth(1), 1500 + 40 * 15);
    EXPECT_EQ(grid.ColWidth(2), 1500);

    // The same drag in a data row resizes nothing.
    grid.setAllowUserResizing(true);
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(340, grid.cellY(5) + 2));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(380, grid.cellY(5) + 2));
    EXPECT_EQ(grid.ColWidth(2), 1500);
    Screen().setTwipsPerPixel(0, 0);
}

// A press on a data row makes that row current whatever column it is in:
// in a frozen column (or beside the last one) the current column stays where
// it was, since a frozen cell is never current. A press on a fixed row moves
// nothing. Before, a press in a frozen column left the current row where the
// keys had put it, and the next key acted on that row instead.
TEST(FlexGrid, APressOnARowMakesItCurrentInAnyColumn)
{
    Screen().setTwipsPerPixel(15, 15);
    FlexGrid grid;
    shape(grid, 10, 5, 2, 2, 1200, {600, 300}); // columns of 80 px
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QWidget* vp = grid.viewport();

    struct Case {
        const char* what;
        int32_t row;
        int x; // pixels in the viewport
        Qt::MouseButton button;
        int32_t currentRow, currentCol;
    };
    const Case cases[] = {
        {"a scrollable cell", 5, 3 * 80 + 5, Qt::LeftButton, 5, 3},
        {"the first frozen column", 7, 5, Qt::LeftButton, 7, 3},
        {"the second frozen column", 3, 80 + 5, Qt::LeftButton, 3, 3},
        {"beside the last column", 8, 5 * 80 + 20, Qt::LeftButton, 8, 3},
        {"a fixed row", 1, 3 * 80 + 5, Qt::LeftButton, 8, 3},
        {"a fixed row's frozen cell", 0, 5, Qt::LeftButton, 8, 3},
        {"the last scrollable column", 4, 4 * 80 + 5, Qt::LeftButton, 4, 4},
        {"a frozen column with the right button", 6, 5, Qt::RightButton, 4, 4},
    };
    grid.setRow(2);
    grid.setCol(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint at(c.x, grid.cellY(c.row) + 3);
        QTest::mousePress(vp, c.button, {}, at);
        QTest::mouseRelease(vp, c.button, {}, at);
        EXPECT_EQ(grid.MouseRow(), c.row);
        EXPECT_EQ(grid.Row(), c.currentRow);
        EXPECT_EQ(grid.Col(), c.currentCol);
        EXPECT_EQ(grid.RowSel(), grid.Row());
        EXPECT_EQ(grid.ColSel(), grid.Col());
    }

    // The keys go on from the row pressed.
    const QPoint frozen(5, grid.cellY(6) + 3);
    QTest::mouseClick(vp, Qt::LeftButton, {}, frozen);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 7);
    EXPECT_EQ(grid.Col(), 4);
    Screen().setTwipsPerPixel(0, 0);
}

TEST(FlexGrid, RedrawOffPaintsNothingUntilSwitchedOn)
{
    FlexGrid grid;
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setRedraw(false);
    const int before = grid.paintCount();
    for (int32_t r = 0; r < 20; ++r) {
        grid.setRows(r + 2);
        grid.setTextMatrix(r + 1, 1, QString::number(r));
    }
    grid.viewport()->repaint();
    EXPECT_EQ(grid.paintCount(), before);
    grid.setRedraw(true);
    grid.Refresh();
    EXPECT_GT(grid.paintCount(), before);
}

TEST(FlexGrid, RedrawOffKeepsShowingTheLastPicture)
{
    // A box shown while drawing is off (a warning in the middle of a switch)
    // must leave the grid as it was behind it, not an empty area.
    FlexGrid grid;
    grid.resize(300, 200);
    grid.setRows(5);
    grid.setCols(3);
    for (int32_t r = 0; r < 5; ++r) grid.setTextMatrix(r, 1, QStringLiteral("rij %1").arg(r));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QImage before = grid.viewport()->grab().toImage();
    grid.setRedraw(false);
    grid.setTextMatrix(2, 1, QStringLiteral("veranderd"));
    grid.setColWidth(1, 3000);
    const QImage during = grid.viewport()->grab().toImage();
    EXPECT_EQ(during, before);
    grid.setRedraw(true);
    EXPECT_NE(grid.viewport()->grab().toImage(), before) << "the change shows once drawing is on again";
}

TEST(FlexGrid, TagPicturesAndAlignment)
{
    FlexGrid grid;
    grid.setRows(3);
    grid.setCols(3);
    grid.setTag("spreadsheet");
    EXPECT_EQ(grid.Tag(), "spreadsheet");
    grid.setRow(1);
    grid.setCol(1);
    EXPECT_EQ(grid.CellAlignment(), flexAlignGeneral);
    grid.setColAlignment(1, flexAlignRightCenter);
    EXPECT_EQ(grid.CellAlignment(), flexAlignRightCenter);
    grid.setCellAlignment(flexAlignCenterCenter);
    EXPECT_EQ(grid.CellAlignment(), flexAlignCenterCenter);

    ImageList images;
    QPixmap pm(16, 16);
    pm.fill(Qt::red);
    images.Add(QStringLiteral("rood"), QIcon(pm));
    grid.setCellPicture(images.ListImage(1));
    grid.setCellPictureAlignment(flexAlignRightCenter);
    EXPECT_FALSE(grid.CellPicture().isNull());
    EXPECT_EQ(grid.CellPictureAlignment(), flexAlignRightCenter);
    grid.setCellPicture(QPixmap());
    EXPECT_TRUE(grid.CellPicture().isNull());
    EXPECT_EQ(errorOf([&] { (void)images.ListImage(24); }), 35600);
}

// A few hundred rows by thirty columns: scrolling keeps the fixed rows and
// columns in place and shows the rows it scrolled to (the speed is measured
// by bench/FlexGridBench.cpp).
TEST(FlexGrid, LargeGridScrollsByWholeRows)
{
    FlexGrid grid;
    grid.resize(1000, 700);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setRedraw(false);
    grid.setCols(30);
    grid.setRows(406);
    grid.setFixedRows(6);
    grid.setFixedCols(7);
    for (int32_t r = 6; r < 406; ++r) {
        for (int32_t c = 0; c < 30; ++c) grid.setTextMatrix(r, c, QString::number(r * c));
        grid.setRow(r);
        grid.setCol(1);
        grid.setColSel(29);
        grid.setCellBackColor(0xA8D6FB);
    }
    grid.setRedraw(true);
    grid.setTopRow(100);
    EXPECT_EQ(grid.TopRow(), 100);
    EXPECT_EQ(grid.rowAt(grid.cellY(5) + 1), 5) << "the fixed rows stay on top";
    EXPECT_EQ(grid.rowAt(grid.cellY(100) + 1), 100);
    EXPECT_EQ(grid.cellY(50), -1) << "rows above the first in view are not shown";
    EXPECT_EQ(grid.TextMatrix(405, 29), QString::number(405 * 29));
}

// A text wider than its cell is drawn with an ellipsis at its end, never cut
// on the left: a right-aligned "882.0-886.0 (L)" must not read "82.0-886.0".
TEST(FlexGrid, TextWiderThanItsCellEndsInAnEllipsis)
{
    Screen().setTwipsPerPixel(15, 15);
    auto shot = [](const QString& text) {
        FlexGrid grid;
        grid.setRows(2);
        grid.setCols(2);
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        grid.setColWidth(1, 600);
        grid.setRow(1);
        grid.setCol(1);
        grid.setCellAlignment(flexAlignRightCenter);
        grid.setTextMatrix(1, 1, text);
        grid.resize(300, 100);
        const QRect cell(grid.cellX(1), grid.cellY(1), 40, 16);
        return grid.viewport()->grab().toImage().copy(cell);
    };
    const QString text = QStringLiteral("882.0-886.0 (L)");
    FlexGrid probe;
    const int inner = 40 - 5;
    const QString elided = QFontMetrics(probe.font()).elidedText(text, Qt::ElideRight, inner);
    ASSERT_NE(elided, text) << "the text must be too wide for the test";
    EXPECT_EQ(shot(text), shot(elided));
    EXPECT_NE(shot(text), shot(text.mid(1))) << "not cut on the left";
    Screen().setTwipsPerPixel(0, 0);
}
