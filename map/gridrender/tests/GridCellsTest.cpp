// Cell rectangles and grid lines on small images: class brushes and special
// values, cells outside the array, the skip rules and brush changes counted,
// lines on the map edges or on a raster image's pixel spacing, the
// classification snapshot, and the message of a failing classification
// shown once per drawing call.
#include "forms/Prompts.h"
#include "gdi/CallCounter.h"
#include "gdi/Gdi.h"
#include "map/gridrender/GridCells.h"
#include "map/gridrender/GridDraw.h"
#include "map/gridrender/tests/GridDrawTestSupport.h"
#include "map/objects/DataProperties.h"
#include "map/objects/DataValue.h"
#include "vb/Array.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

using namespace ovngrid;

namespace {

// A value array over columns 1..cols and rows 1..rows.
GridValues cellValuesOf(int32_t cols, int32_t rows, const std::vector<double>& v)
{
    ovninfo::AreaArray<double> a;
    a.firstCol = 1;
    a.lastCol = cols;
    a.firstRow = 1;
    a.lastRow = rows;
    a.cells = v;
    return GridValues(std::in_place, std::move(a));
}

// Classes 1 (red, up to 1), 2 (green, up to 2) and 3 (blue, up to 3).
void threeClasses(CDataProperties& p)
{
    p.setClassificationType(7);
    p.setNrOfClasses(3);
    p.setMinValue(0);
    p.setMaxValue(3);
    vb::Array<double> limits(0, 3);
    for (int32_t k = 0; k <= 3; ++k) limits(k) = k;
    p.setLimits(QVariant::fromValue(limits));
    p.setColors(QVariant::fromValue(griddrawtest::rgbClassColours()));
}

// A record of cols x rows cells of 10 from the origin (0, rows * 10) shown
// from its top-left corner at pixelsPerUnit.
TGridDrawInfo shown(int32_t cols, int32_t rows, double pixelsPerUnit)
{
    TGridDrawInfo i;
    i.Cols = cols;
    i.Rows = rows;
    i.ColWidth = i.RowWidth = 10;
    i.y0 = i.FirstCellY = i.ZoomWindowYMax = rows * 10;
    i.ZoomWindowXMax = cols * 10;
    i.PixelsPerX = i.PixelsPerY = pixelsPerUnit;
    i.FirstVisibleCol = i.FirstVisibleRow = 1;
    i.LastVisibleCol = cols;
    i.LastVisibleRow = rows;
    i.LineStyle = mplLSInvisible;
    i.FillStyle = mplFSTransparant;
    return i;
}

using griddrawtest::picture;

// Tools of a pass over the record and settings, released at the end.
struct PassTools {
    PassTools(const TGridDrawInfo& info, CDataProperties& p)
    {
        CreateDrawTools(info, 0, tools);
        CopyDataProperties(p, tools, snapshot);
    }
    ~PassTools() { ReleaseDrawTools(tools); }
    TGridDrawTools tools;
    TDataProperties snapshot;
};

class CellDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        image.fill(Qt::white);
        dc = gdi::CreateImageDC(image);
        threeClasses(properties);
    }
    void TearDown() override { gdi::DeleteDC(dc); }
    void draw(const GridValues& values, const TGridDrawInfo& info, int32_t lastCol, int32_t lastRow)
    {
        PassTools t(info, properties);
        TGridDrawArea area;
        ComputeDrawArea(info, area);
        DrawGridWithDataByProperties(dc, values, info, area, t.tools, properties, 1, lastCol, 1, lastRow);
    }
    QImage image{8, 4, QImage::Format_RGB32};
    int32_t dc = 0;
    CDataProperties properties;
};

} // namespace

TEST_F(CellDrawing, CellsTakeTheirClassBrushAndCellsBeyondTheArrayTheMissingOne)
{
    // Missing: yellow; no data below 0 transparent (the white background stays).
    properties.MissingValue()->setColor(gdi::RGB(255, 255, 0));
    properties.NoDataValue()->setEnabled(true);
    properties.NoDataValue()->setMin(-9);
    properties.NoDataValue()->setMax(-1);
    properties.NoDataValue()->setTransparent(true);
    image.fill(Qt::black);
    // 3 x 2 values; four columns drawn: the fourth lies outside the array.
    draw(cellValuesOf(3, 2, {0.5, 1.5, 2.5, -5, 3, 1}), shown(4, 2, 0.2), 4, 2);
    const std::vector<std::string> expected{"rrggbbyy", "rrggbbyy", "kkbbrryy", "kkbbrryy"};
    EXPECT_EQ(picture(image), expected);
}

TEST_F(CellDrawing, ColumnsOnACoveredPixelAreSkippedAndBrushesChangeOnlyWithTheClass)
{
    // Eight columns of a quarter pixel: the first cell of a pixel, and the
    // one after it, are drawn (columns 1, 4, 5 and 8).
    const TGridDrawInfo info = shown(8, 1, 0.025);
    struct Case {
        std::vector<double> values;
        int selections; // the line pen, then each brush change
    };
    for (const Case& c : {Case{{1, 1, 1, 1, 1, 1, 1, 1}, 2}, Case{{1, 1, 1, 1, 2, 2, 2, 2}, 3},
                          Case{{1, 1, 1, 2, 1, 1, 1, 2}, 5}}) {
        PassTools t(info, properties);
        TGridDrawArea area;
        ComputeDrawArea(info, area);
        gdi::CallCounter counted;
        DrawGridWithDataByProperties(dc, cellValuesOf(8, 1, c.values), info, area, t.tools, properties, 1, 8, 1, 1);
        EXPECT_EQ(counted.rectangles(), 4);
        EXPECT_EQ(counted.selections(), c.selections);
    }
    // Three rows whose lower edges (1.6, 1.8 and 2.0 pixels below the
    // window's top) round to one pixel row: the first two are drawn, the
    // third is skipped.
    TGridDrawInfo rows = shown(1, 3, 0.02);
    rows.PixelsPerX = 1;
    rows.ZoomWindowYMax = 100;
    PassTools t(rows, properties);
    TGridDrawArea area;
    ComputeDrawArea(rows, area);
    gdi::CallCounter counted;
    DrawGridWithDataByProperties(dc, cellValuesOf(1, 3, {1, 2, 3}), rows, area, t.tools, properties, 1, 1, 1, 3);
    EXPECT_EQ(counted.rectangles(), 2);
}

TEST_F(CellDrawing, LinesFollowTheMapEdgesOrAnImagesPixelSpacing)
{
    TGridDrawInfo info = shown(3, 1, 0.25); // columns of 2.5 pixels
    info.LineStyle = mplLSSolid;
    PassTools t(info, properties);
    TGridDrawArea area;
    ComputeDrawArea(info, area);
    ASSERT_EQ(area.xMax, 7);
    // The frame on pixels 0 and 7; map edges: 2.5 -> pixel 2, 5 -> pixel 5.
    DrawGridLines(dc, info, area, t.tools);
    EXPECT_EQ(picture(image)[1], "k.k..k.k");
    // Image spacing of 2.5 pixels from -0.5: 2 and 4.5 -> 4 (half to even).
    image.fill(Qt::white);
    area.ColPixels = 2.5;
    DrawGridLines(dc, info, area, t.tools);
    EXPECT_EQ(picture(image)[1], "k.k.k..k");
    // The null pen draws the outline polygon filled with the fill brush and
    // no lines.
    image.fill(Qt::white);
    info.LineStyle = mplLSInvisible;
    info.FillStyle = mplFSSolid;
    info.FillColor = gdi::RGB(0, 0, 255);
    PassTools plain(info, properties);
    ReleaseDrawTools(plain.tools);
    plain.tools.NullPen = plain.tools.LinePen = gdi::GetStockObject(gdi::NULL_PEN);
    plain.tools.FillBrush = gdi::CreateSolidBrush(info.FillColor);
    DrawGridLines(dc, info, area, plain.tools);
    EXPECT_EQ(picture(image)[1], "bbbbbbb.");
}

namespace {

// The grid lines as the drawing describes them, boundary by boundary: the
// pixels of the row lines, then of the column lines, in drawing order.
std::pair<std::vector<int>, std::vector<int>> linesByBoundary(const TGridDrawInfo& i, const TGridDrawArea& a)
{
    std::pair<std::vector<int>, std::vector<int>> lines;
    int last = a.yMin;
    double p = a.yMin - 0.5, y = i.FirstCellY;
    for (int r = i.FirstVisibleRow; r <= i.LastVisibleRow - 1; ++r) {
        if (a.RowPixels > 1) {
            p += a.RowPixels;
            const int row = int(std::nearbyint(p));
            if (row == last) continue;
            lines.first.push_back(last = row);
        } else {
            y -= i.RowWidth;
            const double q = (i.ZoomWindowYMax - y) * i.PixelsPerY;
            if (q == last) continue;
            lines.first.push_back(last = int(std::nearbyint(q)));
        }
    }
    last = a.xMin;
    p = a.xMin - 0.5;
    double x = i.FirstCellX;
    for (int c = i.FirstVisibleCol; c <= i.LastVisibleCol - 1; ++c) {
        int col = 0;
        if (a.ColPixels > 1) {
            p += a.ColPixels;
            col = int(std::nearbyint(p));
        } else {
            x += i.ColWidth;
            col = int(std::floor((x - i.ZoomWindowXMin) * i.PixelsPerX + 0.000001));
        }
        if (col == last) continue;
        lines.second.push_back(last = col);
    }
    return lines;
}

// The frame and those lines drawn, each distinct line once.
void drawLinesByBoundary(int32_t dc, const TGridDrawInfo& info, const TGridDrawArea& a, const TGridDrawTools& t)
{
    gdi::SelectObject(dc, t.LinePen);
    gdi::SelectObject(dc, t.FillBrush);
    const gdi::POINT outline[4] = {{a.xMin, a.yMin}, {a.xMax, a.yMin}, {a.xMax, a.yMax}, {a.xMin, a.yMax}};
    gdi::Polygon(dc, outline, 4);
    auto [rows, cols] = linesByBoundary(info, a);
    for (auto* lines : {&rows, &cols}) {
        std::sort(lines->begin(), lines->end());
        lines->erase(std::unique(lines->begin(), lines->end()), lines->end());
    }
    for (int r : rows) {
        const gdi::POINT pts[2] = {{a.xMin, r}, {a.xMax, r}};
        gdi::Polyline(dc, pts, 2);
    }
    for (int c : cols) {
        const gdi::POINT pts[2] = {{c, a.yMin}, {c, a.yMax}};
        gdi::Polyline(dc, pts, 2);
    }
}

} // namespace

// Lines land where the drawing's description puts them, boundary by
// boundary, but a window full of cells smaller than a pixel costs about one
// line per pixel, not a step per cell: a header promising 2^31 rows draws
// at once.
TEST_F(CellDrawing, GridLinesCostFollowsThePixelsNotTheCells)
{
    QImage drawn(64, 48, QImage::Format_RGB32), expected(64, 48, QImage::Format_RGB32);
    const int32_t drawnDC = gdi::CreateImageDC(drawn), expectedDC = gdi::CreateImageDC(expected);
    struct Case {
        const char* what;
        int32_t cols, rows;
        double pixelsPerUnit, xShift, yShift, colPixels, rowPixels;
        bool upward;
        double rowWidth = 10;
    };
    const Case cases[] = {
        {"cells of 2.5 pixels", 5, 4, 0.25, 0, 0, 0, 0, false},
        {"cells of 0.064 pixels", 1000, 1000, 0.0064, 0, 0, 0, 0, false},
        {"cells of 0.37 pixels, shifted", 150, 120, 0.037, 3.3, 1.7, 0, 0, false},
        {"rows upward", 120, 90, 0.041, 0, 0, 0, 0, true},
        {"on an image's spacing", 20, 12, 0.3, 0, 0, 2.5, 3.5, false},
        {"a million rows and columns", 1000000, 1000000, 6.3e-6, 0.5, 0.25, 0, 0, false},
        // Rows without height: every boundary on the frame's first row, and
        // a line there only when that is not exactly where they lie.
        {"rows without height on the frame", 4, 50, 0.25, 0, 0, 0, 0, false, 0},
        {"rows without height off the frame", 4, 50, 0.25, 0, 0.2, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TGridDrawInfo info = shown(c.cols, c.rows, c.pixelsPerUnit);
        info.LineStyle = mplLSSolid;
        info.RowWidth = c.rowWidth;
        info.ZoomWindowXMin -= c.xShift;
        info.ZoomWindowYMax += c.yShift;
        if (c.upward) {
            info.RowWidth = -10;
            info.y0 = info.FirstCellY = 0;
            info.ZoomWindowYMax = c.rows * 10;
        }
        PassTools t(info, properties);
        TGridDrawArea area;
        ComputeDrawArea(info, area);
        area.ColPixels = c.colPixels;
        area.RowPixels = c.rowPixels;
        drawn.fill(Qt::white);
        expected.fill(Qt::white);
        gdi::CallCounter counted;
        DrawGridLines(drawnDC, info, area, t.tools);
        // At most a line per pixel of the block, across and down.
        ASSERT_LE(counted.polylines(), std::abs(area.yMax - area.yMin) + std::abs(area.xMax - area.xMin) + 2);
        drawLinesByBoundary(expectedDC, info, area, t.tools);
        EXPECT_EQ(picture(drawn), picture(expected));
    }

    // A header of 2147483647 x 2147483647 cells shown whole: every pixel of
    // the block gets its line.
    TGridDrawInfo info = shown(1, 1, 1);
    info.LineStyle = mplLSSolid;
    info.Cols = info.Rows = INT32_MAX;
    info.ColWidth = info.RowWidth = 1;
    info.y0 = info.ZoomWindowYMax = info.ZoomWindowXMax = INT32_MAX;
    info.PixelsPerX = info.PixelsPerY = 40.0 / INT32_MAX;
    ASSERT_TRUE(ComputeVisibleRange(info));
    EXPECT_EQ(info.LastVisibleRow, INT32_MAX);
    PassTools t(info, properties);
    TGridDrawArea area;
    ComputeDrawArea(info, area);
    drawn.fill(Qt::white);
    gdi::CallCounter counted;
    DrawGridLines(drawnDC, info, area, t.tools);
    EXPECT_LE(counted.polylines(), 2 * 41);
    const std::vector<std::string> all = picture(drawn);
    for (int y = 0; y <= 40; ++y) EXPECT_EQ(all[size_t(y)].substr(0, 41), std::string(41, 'k')) << y;
    gdi::DeleteDC(drawnDC);
    gdi::DeleteDC(expectedDC);
}

TEST_F(CellDrawing, TheSnapshotCopiesTheSettingsAndMakesOneBrushPerClassAndSpecialValue)
{
    const int handles = gdi::liveHandleCount();
    properties.ZeroValue()->setTransparent(true);
    properties.setTransparency(30);
    properties.setOutOfRangeAsMissing(true);
    TGridDrawTools tools;
    tools.HollowBrush = gdi::GetStockObject(gdi::HOLLOW_BRUSH);
    TDataProperties s;
    CopyDataProperties(properties, tools, s);
    EXPECT_EQ(s.NrOfClasses, 3);
    EXPECT_EQ(s.Colors(2), gdi::RGB(0, 255, 0));
    EXPECT_EQ(s.Limits(3), 3);
    EXPECT_EQ(s.Transparency, 30);
    EXPECT_TRUE(s.OutOfRangeAsMissing);
    EXPECT_EQ(tools.ClassBrushCount, 3);
    ASSERT_EQ(tools.ClassBrushes.size(), 4u);
    EXPECT_EQ(tools.ClassBrushes[0], 0);
    EXPECT_EQ(tools.ZeroBrush, tools.HollowBrush);
    EXPECT_NE(tools.MissingBrush, tools.HollowBrush); // opaque though disabled
    ReleaseDrawTools(tools);
    EXPECT_EQ(gdi::liveHandleCount(), handles);

    // No classes: only element 0.
    CDataProperties none;
    none.setNrOfClasses(0);
    TGridDrawTools empty;
    empty.HollowBrush = tools.HollowBrush;
    CopyDataProperties(none, empty, s);
    EXPECT_EQ(empty.ClassBrushes.size(), 1u);
    ReleaseDrawTools(empty);
}

TEST_F(CellDrawing, AFailingClassificationIsReportedOnceAfterTheDrawingCall)
{
    forms::PromptRecorder prompts;
    prompts.acceptDefaults();
    // Classes without a step cannot place a value: error 11.
    CDataProperties broken;
    broken.setNrOfClasses(2);
    broken.setColors(QVariant::fromValue(vb::Array<int32_t>(1, 2)));
    const TGridDrawInfo info = shown(4, 2, 0.2);
    {
        PaintMessageScope drawing;
        for (int i = 0; i < 2; ++i) {
            PassTools t(info, broken);
            TGridDrawArea area;
            ComputeDrawArea(info, area);
            DrawGridWithDataByProperties(dc, cellValuesOf(4, 2, {5, 6, 7, 8, 5, 6, 7, 8}), info, area, t.tools, broken, 1,
                                         4, 1, 2);
        }
        EXPECT_EQ(prompts.count(), 0u);
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().title, "Error in DrawGridWithDataByProperties");
    EXPECT_EQ(prompts.last().buttons, forms::vbCritical);
}
