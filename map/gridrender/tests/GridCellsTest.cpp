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
