// The flow arrows: stepping the U and V grids forwards and back with the
// shared changed-cell list, lending that list, and drawing lines and
// markers on an image.
#include "cmake/testmain/TestPictures.h"
#include "map/grid/tests/GridTestSupport.h"

#include "forms/Prompts.h"
#include "gdi/Gdi.h"
#include "map/grid/D2Grid.h"
#include "map/gridrender/SpriteArrows.h"

#include <QImage>

#include <cmath>
#include <set>

using namespace ovngrid;

namespace {

// U and V files over 6 x 6 cells with their components in parameters 4 and
// 5: class 1 is 1, class 2 is -0.5. Five steps: U changes (3, 3), (2, 2)
// and (5, 5); V flips (4, 4) between its two classes.
QByteArray steppedArrows(const char* parameter)
{
    const bool u = QByteArray(parameter) == "4";
    QByteArray text = "MAIN DIMENSIONS A B 6 6\r\nGRID A B C 10 0 0\r\nSTART TIME T0: 2001.02.03 04:00:00\r\n"
                      "CLASSES OF INCREMENTAL FILE A B C U V\r\n0 0 0 1 1\r\n0 0 0 -0.5 -0.5\r\nENDCLASSES\r\n";
    const char* uCells[] = {"3 3 1", "3 3 2", "2 2 1", "3 3 1", "5 5 2"};
    for (int step = 1; step <= 5; ++step) {
        text += QByteArray::number(step) + " 0 " + parameter + "\r\n";
        text += u ? QByteArray(uCells[step - 1]) : "4 4 " + QByteArray::number(step % 2 + 1);
        text += "\r\n";
    }
    return text;
}

class Arrows : public gridtest::FolderTest {
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        prompts.acceptDefaults();
    }
    // A layer of 6 x 6 cells of 10 shown whole in a 60 x 60 image at
    // pixelsPerUnit.
    std::unique_ptr<CD2Grid> shownLayer(dgCornerPosition corner, double pixelsPerUnit = 1)
    {
        auto g = gridtest::makeLayer(6, 6, corner, 0, corner == dgCPLeftTop ? 60 : 0);
        g->setZoomWindowXMin(0);
        g->setZoomWindowYMax(60);
        g->setZoomPixelsPerX(pixelsPerUnit);
        g->setZoomPixelsPerY(pixelsPerUnit);
        g->setFirstVisibleCol(1);
        g->setLastVisibleCol(6);
        g->setFirstVisibleRow(1);
        g->setLastVisibleRow(6);
        return g;
    }
    // Loads U and V files onto the layer.
    void loadArrows(CSpriteArrows& arrows, CD2Grid& g, const QByteArray& u, const QByteArray& v)
    {
        gridtest::writeBytes(path("case_U.inc"), u);
        gridtest::writeBytes(path("case_V.inc"), v);
        arrows.SetGrid(&g);
        ASSERT_TRUE(arrows.LoadData(path("case_U.inc"), 4, path("case_V.inc"), 5));
    }
    std::vector<TCellRef> listed(const CSpriteArrows& a) const
    {
        return {a.CellList().begin() + 1, a.CellList().begin() + 1 + a.Count()};
    }
    forms::PromptRecorder prompts;
};

TEST_F(Arrows, SteppingForwardRebuildsAndSteppingBackUndoes)
{
    auto g = shownLayer(dgCPLeftBottom); // file rows are layer rows
    CSpriteArrows arrows;
    loadArrows(arrows, *g, steppedArrows("4"), steppedArrows("5"));
    EXPECT_EQ(arrows.CurrentStep(), 0);
    arrows.ComputeArrows(1, 5, g.get(), false);
    EXPECT_EQ(arrows.CurrentStep(), 5);
    double u = 0, v = 0;
    arrows.CellVector(3, 3, u, v);
    EXPECT_EQ(u, 1);
    arrows.CellVector(5, 5, u, v);
    EXPECT_EQ(u, -0.5);
    arrows.CellVector(4, 4, u, v);
    EXPECT_EQ(std::make_pair(u, v), std::make_pair(0.0, -0.5));

    // Back from 5 to 2: steps 5, 4 and 3 undone, each changed cell listed
    // once, in the order the records undo them.
    arrows.ComputeArrows(3, 2, g.get(), false);
    EXPECT_EQ(arrows.CurrentStep(), 2);
    EXPECT_EQ(listed(arrows), (std::vector<TCellRef>{{5, 5}, {4, 4}, {3, 3}, {2, 2}}));
    CSpriteArrows fresh;
    loadArrows(fresh, *g, steppedArrows("4"), steppedArrows("5"));
    fresh.ComputeArrows(1, 2, g.get(), false);
    for (int32_t col = 1; col <= 6; ++col)
        for (int32_t row = 1; row <= 6; ++row) {
            double a1 = 0, b1 = 0, a2 = 0, b2 = 0;
            arrows.CellVector(col, row, a1, b1);
            fresh.CellVector(col, row, a2, b2);
            EXPECT_EQ(std::make_pair(a1, b1), std::make_pair(a2, b2)) << col << "," << row;
        }
}

TEST_F(Arrows, TheLentListGrowsAndComesBackWithNeighbours)
{
    auto g = shownLayer(dgCPLeftBottom);
    CSpriteArrows arrows;
    loadArrows(arrows, *g, steppedArrows("4"), steppedArrows("5"));
    // The data set's list with one cell in it already.
    ChangedCellFlags flags;
    flags.ReDim(1, 6, 1, 6);
    flags(1, 1) = 1;
    ChangedCellList list(size_t(CDataInc::kChangedBlock) + 1);
    list[1] = {1, 1};
    arrows.BeginValues(std::move(flags), std::move(list), 1);
    // Step 1 changes (3, 3), whose neighbours all lie inside, and (4, 4).
    arrows.ComputeArrows(1, 1, g.get(), true);
    ChangedCellFlags back;
    ChangedCellList backList;
    int32_t count = 0;
    arrows.EndValues(back, backList, count);
    ASSERT_GE(count, 3);
    EXPECT_EQ(backList[1], (TCellRef{1, 1}));
    EXPECT_EQ(backList[2], (TCellRef{3, 3}));
    EXPECT_EQ(backList[3], (TCellRef{2, 2})); // the first neighbour
    // (3, 3) and its eight neighbours, (4, 4) among them, and (4, 4)'s
    // neighbours that were not listed yet: every cell once.
    std::set<std::pair<int32_t, int32_t>> seen;
    for (int32_t k = 1; k <= count; ++k) {
        EXPECT_TRUE(seen.insert({backList[size_t(k)].Col, backList[size_t(k)].Row}).second);
        EXPECT_EQ(back(backList[size_t(k)].Col, backList[size_t(k)].Row), 1);
    }
    EXPECT_EQ(count, 1 + 9 + 5);

    // A cell in the second column or row has no neighbours listed.
    CSpriteArrows edge;
    edge.SetGrid(g.get());
    ChangedCellFlags marks;
    marks.ReDim(1, 6, 1, 6);
    edge.BeginValues(std::move(marks), ChangedCellList(6), 0);
    edge.MarkNeighbours(2, 3);
    edge.MarkNeighbours(3, 5);
    EXPECT_EQ(edge.Count(), 0);
    edge.MarkNeighbours(3, 3);
    EXPECT_EQ(edge.Count(), 8);
    EXPECT_GE(edge.CellList().size(), 9u); // grown by a block
}

class ArrowImage : public Arrows {
protected:
    void SetUp() override
    {
        Arrows::SetUp();
        image = QImage(60, 60, QImage::Format_RGB32);
        image.fill(QColor(128, 128, 128));
        hdc = gdi::CreateImageDC(image);
    }
    void TearDown() override { gdi::DeleteDC(hdc); }
    int count(QRgb colour) const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
        return n;
    }
    QImage image;
    int32_t hdc = 0;
};

// One step: cell (3, 3) of the file gets U class 1 (1), cell (4, 3) V class
// 1 (1).
QByteArray oneArrow(const char* parameter, const char* cell)
{
    return gridtest::incText(6, 6, "A B C U V", {"0 0 0 1 1", "0 0 0 -0.5 -0.5"},
                             {(QByteArray("1 0 ") + parameter).constData(), cell});
}

TEST_F(ArrowImage, ALineOfThreeQuartersOfACellPointsAlongTheVector)
{
    auto g = shownLayer(dgCPLeftTop);
    CSpriteArrows arrows;
    // File row 4 is layer row 3 on a top-left layer.
    loadArrows(arrows, *g, oneArrow("4", "3 4 1"), oneArrow("5", "4 4 1"));
    arrows.DrawArrowsForGrid(hdc, 0, g.get()); // no step yet: nothing
    EXPECT_EQ(count(qRgb(128, 128, 128)), 3600);
    arrows.ComputeArrows(1, 1, g.get(), false);
    arrows.DrawArrowsForGrid(hdc, 0, g.get());
    // (1, 0) from the centre of cell (3, 3), pixel (25, 25): 7.5 units to
    // the right, to pixel 32 (its last pixel not drawn); a black centre.
    EXPECT_EQ(image.pixel(25, 25), qRgb(0, 0, 0));
    for (int x = 26; x <= 31; ++x) EXPECT_EQ(image.pixel(x, 25), qRgb(255, 255, 255)) << x;
    EXPECT_EQ(image.pixel(32, 25), qRgb(128, 128, 128));
    // (0, 1) from the centre of cell (4, 3), pixel (35, 25): upwards on the
    // device, to pixel row 18.
    EXPECT_EQ(image.pixel(35, 25), qRgb(0, 0, 0));
    for (int y = 19; y <= 24; ++y) EXPECT_EQ(image.pixel(35, y), qRgb(255, 255, 255)) << y;
    EXPECT_EQ(image.pixel(35, 18), qRgb(128, 128, 128));
    EXPECT_EQ(count(qRgb(255, 255, 255)), 12);
    EXPECT_EQ(count(qRgb(0, 0, 0)), 2);
}

// On an image that stands for a printed page (three times a screen's
// resolution) the line and its black centre are three pixels wide, as one
// screen pixel is on paper.
TEST_F(ArrowImage, OnAPageImageTheLineKeepsItsScreenWidth)
{
    auto g = shownLayer(dgCPLeftTop);
    CSpriteArrows arrows;
    loadArrows(arrows, *g, oneArrow("4", "3 4 1"), oneArrow("5", "4 4 1"));
    arrows.ComputeArrows(1, 1, g.get(), false);
    gdi::DeleteDC(hdc);
    hdc = gdi::CreateImageDC(image, 288, 288);
    arrows.DrawArrowsForGrid(hdc, 0, g.get());
    // (1, 0) from pixel (25, 25): white across rows 24 to 26, grey beside.
    for (int y = 24; y <= 26; ++y) EXPECT_EQ(image.pixel(29, y), qRgb(255, 255, 255)) << y;
    EXPECT_EQ(image.pixel(29, 22), qRgb(128, 128, 128));
    EXPECT_EQ(image.pixel(29, 28), qRgb(128, 128, 128));
    // The centre is marked black over the line's width.
    for (int y = 24; y <= 26; ++y)
        for (int x = 24; x <= 26; ++x) EXPECT_EQ(image.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
}

TEST_F(ArrowImage, CirclesOnlyFromTwoPixelsOfRadius)
{
    for (const auto& [pixelsPerUnit, circle] : std::vector<std::pair<double, bool>>{{0.4, false}, {1.6, true}}) {
        SCOPED_TRACE(pixelsPerUnit);
        image.fill(QColor(128, 128, 128));
        auto g = shownLayer(dgCPLeftTop, pixelsPerUnit);
        CSpriteArrows arrows;
        loadArrows(arrows, *g, oneArrow("4", "3 4 1"), oneArrow("5", "1 1 0"));
        arrows.ComputeArrows(1, 1, g.get(), false);
        arrows.DrawArrowsForGrid(hdc, 0, g.get());
        // No circle: one black pixel at the centre; a circle: a black disc
        // (its centre covered by the white line).
        const int black = count(qRgb(0, 0, 0));
        if (circle) {
            EXPECT_GE(black, 4);
        } else {
            EXPECT_EQ(black, 1);
        }
    }
}

TEST_F(ArrowImage, ListedArrowsAreDrawnOnBothDevicesAndNothingBeforeAStep)
{
    auto g = shownLayer(dgCPLeftTop);
    CSpriteArrows arrows;
    loadArrows(arrows, *g, oneArrow("4", "3 4 1"), oneArrow("5", "1 1 0"));
    QImage second(60, 60, QImage::Format_RGB32);
    second.fill(Qt::white);
    const int32_t hdc2 = gdi::CreateImageDC(second);
    arrows.DrawArrows(hdc, hdc2); // nothing computed yet
    EXPECT_EQ(count(qRgb(128, 128, 128)), 3600);
    arrows.ComputeArrows(1, 1, g.get(), false);
    arrows.DrawArrows(hdc, hdc2);
    EXPECT_EQ(image.pixel(28, 25), qRgb(255, 255, 255));
    EXPECT_EQ(second.pixel(28, 25), qRgb(0, 0, 0)); // black on the second device
    gdi::DeleteDC(hdc2);
}

TEST_F(ArrowImage, OnABottomLeftLayerTheArrowStartsInItsOwnCell)
{
    auto g = shownLayer(dgCPLeftBottom);
    CSpriteArrows arrows;
    // Cell (3, 1): the bottom row, pixel rows 50 to 59, centre 55.
    loadArrows(arrows, *g, oneArrow("4", "3 1 1"), oneArrow("5", "1 1 0"));
    arrows.ComputeArrows(1, 1, g.get(), false);
    arrows.DrawArrowsForGrid(hdc, 0, g.get());
    EXPECT_EQ(image.pixel(25, 55), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(28, 55), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(25, 45), qRgb(128, 128, 128));
}

// A picture of a whirl over a 12 x 8 bottom-left layer at 16 pixels a cell,
// kept under "pictures/" to look at: white lines from black discs on a blue
// ground, turning anticlockwise around the middle.
TEST_F(ArrowImage, PictureOfAWhirlForTheEye)
{
    // Classes 1 to 4 hold -1, -0.5, 0.5 and 1; small components are none.
    const auto classOf = [](double x) {
        if (std::abs(x) < 0.25) return 0;
        return x < -0.75 ? 1 : x < 0 ? 2 : x < 0.75 ? 3 : 4;
    };
    QByteArray u = "MAIN DIMENSIONS A B 12 8\r\nGRID A B C 10 0 0\r\nCLASSES OF INCREMENTAL FILE A B C U V\r\n"
                   "0 0 0 -1 -1\r\n0 0 0 -0.5 -0.5\r\n0 0 0 0.5 0.5\r\n0 0 0 1 1\r\nENDCLASSES\r\n";
    QByteArray v = u;
    u += "1 0 4\r\n";
    v += "1 0 5\r\n";
    for (int row = 1; row <= 8; ++row)
        for (int col = 1; col <= 12; ++col) {
            const double dx = col - 6.5, dy = row - 4.5;
            const double r = std::hypot(dx, dy);
            const int cu = classOf(-dy / r), cv = classOf(dx / r);
            const QByteArray cell = QByteArray::number(col) + ' ' + QByteArray::number(row) + ' ';
            if (cu) u += cell + QByteArray::number(cu) + "\r\n";
            if (cv) v += cell + QByteArray::number(cv) + "\r\n";
        }
    auto g = gridtest::makeLayer(12, 8, dgCPLeftBottom, 0, 0);
    g->setZoomWindowXMin(0);
    g->setZoomWindowYMax(80);
    g->setZoomPixelsPerX(1.6);
    g->setZoomPixelsPerY(1.6);
    g->setFirstVisibleCol(1);
    g->setLastVisibleCol(12);
    g->setFirstVisibleRow(1);
    g->setLastVisibleRow(8);
    CSpriteArrows arrows;
    loadArrows(arrows, *g, u, v);
    arrows.ComputeArrows(1, 1, g.get(), false);
    gdi::DeleteDC(hdc);
    image = QImage(192, 128, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 200));
    hdc = gdi::CreateImageDC(image);
    arrows.DrawArrowsForGrid(hdc, 0, g.get());
    testsupport::keepPicture(image, QStringLiteral("arrows-whirl"));
    // Above the middle the flow runs to the left: the line leaves the disc
    // of cell (6, 8) (centre 88, 8) leftwards.
    EXPECT_EQ(image.pixel(82, 8), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(82, 12), qRgb(90, 140, 200));
}

TEST_F(Arrows, FilesThatAreNotThereOrNotTextLoadNothing)
{
    auto g = shownLayer(dgCPLeftTop);
    CSpriteArrows arrows;
    arrows.SetGrid(g.get());
    EXPECT_FALSE(arrows.LoadData(path("none_U.inc"), 4, path("none_V.inc"), 5));
    gridtest::writeBytes(path("lf_U.inc"), "MAIN DIMENSIONS A B 6 6\nGRID A B C 10 0 0\n");
    gridtest::writeBytes(path("lf_V.inc"), "MAIN DIMENSIONS A B 6 6\nGRID A B C 10 0 0\n");
    EXPECT_FALSE(arrows.LoadData(path("lf_U.inc"), 4, path("lf_V.inc"), 5));
    EXPECT_FALSE(arrows.Valid());
    EXPECT_EQ(gridtest::errorOf([&] { arrows.ComputeArrows(1, 1, g.get(), false); }), 91);
    arrows.Clear();
    EXPECT_EQ(arrows.UFileName(), QString());
}

} // namespace
