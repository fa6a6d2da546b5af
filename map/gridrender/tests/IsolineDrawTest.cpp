// Isolines: what goes to the engine (centres, values column-fastest, nodes
// without value), the levels from the limits, class pens, one-point lines,
// labels and their geometry, the engine's messages, and a drawing through
// the real engine.
#include "cmake/testmain/TestPictures.h"
#include "map/gridrender/IsolineDraw.h"
#include "map/gridrender/Isoline.h"
#include "map/gridrender/tests/RenderTestSupport.h"
#include "map/gridrender/tests/ScriptedContour.h"

#include "map/contour/tests/HeapInUse.h"

#include "forms/Prompts.h"
#include "map/objects/FontLabelSymbol.h"
#include "map/objects/LineFillBorder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ovngrid;
using rendertest::Canvas;
using rendertest::valuesOf;
using rendertest::scripted;
using rendertest::scriptedEngine;
using rendertest::ScriptedContour;

namespace {

class IsolineDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        scripted() = ScriptedContour{};
        previous = setContourEngineSource(scriptedEngine);
        prompts.acceptDefaults();
        props = std::make_shared<CDataProperties>();
        // Five classes with limits 0, 10, 20, 30, 40, 50.
        rendertest::classify(*props, {0, 10, 20, 30, 40, 50},
                             {gdi::RGB(200, 0, 0), gdi::RGB(0, 150, 0), gdi::RGB(0, 0, 200), gdi::RGB(150, 0, 150),
                              gdi::RGB(0, 150, 150)});
        // A grid of 6 x 4 cells of 10 map units, its top left at (0, 40),
        // shown at 2 pixels per unit.
        info.FirstCellX = 0;
        info.FirstCellY = 40;
        info.FirstVisibleCol = 1;
        info.LastVisibleCol = 6;
        info.FirstVisibleRow = 1;
        info.LastVisibleRow = 4;
        info.ColWidth = 10;
        info.RowWidth = 10;
        info.PixelsPerX = info.PixelsPerY = 2;
        info.ZoomWindowXMin = 0;
        info.ZoomWindowYMax = 40;
        settings.setLabelVisible(false);
    }
    void TearDown() override { setContourEngineSource(previous); }

    bool draw(Canvas& canvas)
    {
        const auto data = valuesOf<double>(1, 6, 1, 4, [](int c, int r) { return 10.0 * c + r; });
        return DrawIsolines(settings, canvas.dc, data, *props, info, 1, 6, 1, 4);
    }

    forms::PromptRecorder prompts;
    ContourEngineSource previous;
    std::shared_ptr<CDataProperties> props;
    TGridDrawInfo info;
    CIsoline settings;
};

// Rows of non-white pixels in column x.
int inkedRows(const Canvas& canvas, int x)
{
    int n = 0;
    for (int y = 0; y < canvas.image.height(); ++y)
        if (canvas.at(x, y) != 0xFFFFFF) ++n;
    return n;
}

// Pixels of a colour (0x00BBGGRR); with `within`, those near it.
int64_t pixelsOf(const Canvas& canvas, int32_t colour, int within = 0)
{
    return testsupport::pixelsOf(canvas.image, gdi::toQColor(colour).rgb(), {}, within);
}

// Label text is smoothed at its edges: near a colour is less than 60 off it
// in each of red, green and blue.
constexpr int kNear = 59;

} // namespace

TEST_F(IsolineDrawing, TheWindowGoesToTheEngineColumnFastest)
{
    // Columns 2..4 and rows 1..2 of a 6 x 4 array (-9999 at (3, 2) is no
    // data when it equals the no-data value's Max).
    props->NoDataValue()->setMin(-9999);
    props->NoDataValue()->setMax(-9999);
    const auto data = valuesOf<float>(1, 6, 1, 4, [](int c, int r) { return c == 3 && r == 2 ? -9999.0 : 10.0 * c + r; });
    Canvas canvas(120, 80);
    EXPECT_TRUE(DrawIsolines(settings, canvas.dc, data, *props, info, 2, 4, 1, 2));
    const ScriptedContour& s = scripted();
    ASSERT_EQ(s.cols, 3);
    ASSERT_EQ(s.rows, 2);
    // Fewer cells over the same visible area: cells of 6/3 x 10 and 4/2 x 10.
    EXPECT_EQ(s.x, (std::vector<double>{10, 30, 50}));
    EXPECT_EQ(s.y, (std::vector<double>{30, 10}));
    EXPECT_EQ(s.z, (std::vector<double>{21, 31, 41, 22, -9999, 42}));
    EXPECT_EQ(s.valid, (std::vector<int32_t>{1, 1, 1, 1, 0, 1}));
    EXPECT_EQ(s.creates, 1);
    EXPECT_EQ(s.deletes, 1);
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(IsolineDrawing, LevelsFromTheLimits)
{
    struct Case {
        std::vector<double> limits;
        int step;
        std::vector<double> levels;
        bool flipped;
    };
    const Case cases[] = {
        {{0, 10, 20, 30, 40, 50}, 1, {10, 20, 30, 40}, false},
        {{0, 10, 20, 30, 40, 50}, 2, {10, 30}, false},
        {{50, 40, 30, 20, 10, 0}, 2, {10, 30}, true}, // limits 4 and 2
        {{50, 40, 30, 20, 10, 0}, 3, {10, 40}, true},
    };
    for (const Case& c : cases) {
        vb::Array<double> L(0, 5);
        for (int i = 0; i <= 5; ++i) L(i) = c.limits[size_t(i)];
        props->setLimits(ovnclsfy::toVariant(L));
        settings.setStepRange(c.step);
        Canvas canvas(120, 80);
        draw(canvas);
        EXPECT_EQ(scripted().levels, c.levels) << c.step;
        EXPECT_EQ(props->ClassificationFlipped(), c.flipped) << c.step;
    }
    settings.setStepRange(0);
    EXPECT_EQ(settings.StepRange(), 1);
    settings.setStepRange(-3);
    EXPECT_EQ(settings.StepRange(), 1);
    // One class: no isolines, no message, the engine released.
    props->setNrOfClasses(1);
    scripted() = ScriptedContour{};
    Canvas canvas(120, 80);
    EXPECT_TRUE(draw(canvas));
    EXPECT_TRUE(scripted().levels.empty());
    EXPECT_EQ(scripted().deletes, 1);
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(IsolineDrawing, ClassPensAndOnePointLines)
{
    // Four isolines, each a horizontal line across the grid at y = 35, 25,
    // 15 and 5 (pixel rows 10, 30, 50, 70).
    for (double y : {35.0, 25.0, 15.0, 5.0}) scripted().lines.push_back({{{2, y}, {58, y}}});
    settings.setLineUseRangeWidth(true);
    Canvas wide(120, 80);
    draw(wide);
    // Classes 1..4 of n = 4 with a largest width of 10: 2, 5, 8, 10 (2.5
    // and 7.5 to even).
    const int widths[] = {2, 5, 8, 10};
    for (int i = 0; i < 4; ++i) {
        int n = 0;
        for (int y = 20 * i; y < 20 * i + 20; ++y) n += wide.at(60, y) != 0xFFFFFF;
        EXPECT_EQ(n, widths[i]) << i;
    }
    // A largest width of 1 makes no class pens: the line's own width.
    settings.setLineMaxRangeWidth(1);
    Canvas thin(120, 80);
    draw(thin);
    EXPECT_EQ(inkedRows(thin, 60), 4);
    // Class colours with the line's width.
    settings.setLineUseRangeWidth(false);
    settings.setLineUseRangeColor(true);
    Canvas coloured(120, 80);
    draw(coloured);
    EXPECT_EQ(coloured.at(60, 10), gdi::RGB(200, 0, 0));
    EXPECT_EQ(coloured.at(60, 70), gdi::RGB(150, 0, 150));
    EXPECT_EQ(inkedRows(coloured, 60), 4);

    // A line of one point is one black pixel, whatever the pen.
    scripted().lines = {{{{20.2, 20.2}}}};
    Canvas dot(120, 80);
    draw(dot);
    EXPECT_EQ(dot.at(40, 40), 0);
    EXPECT_EQ(pixelsOf(dot, 0), 1);
}

// On an image that stands for a printed page (three times a screen's
// resolution) the lines are as wide on paper as on the screen: their pixel
// widths are screen pixels. A width of 0 or 1 is one screen pixel.
TEST_F(IsolineDrawing, OnAPageImageTheLinesKeepTheirScreenWidth)
{
    // One isoline, the lowest (class 1), across the grid at pixel row 40.
    scripted().lines.push_back({{{2, 20}, {58, 20}}});
    struct Case {
        const char* what;
        double width;
        bool classWidths;
        int screen; // rows inked on the screen
    };
    for (const Case c : {Case{"width 0", 0, false, 1}, Case{"width 1", 1, false, 1}, Case{"width 2", 2, false, 2},
                         Case{"class width", 1, true, 2}}) {
        SCOPED_TRACE(c.what);
        settings.Line()->setWidth(c.width);
        settings.setLineUseRangeWidth(c.classWidths); // class 1 of 4, largest 10: 2.5, to 2
        for (const int dpi : {96, 288}) {
            Canvas canvas(120, 80, qRgb(255, 255, 255), dpi);
            draw(canvas);
            EXPECT_EQ(inkedRows(canvas, 60), c.screen * dpi / 96) << dpi;
        }
    }
}

TEST_F(IsolineDrawing, LabelsAlongTheLines)
{
    EXPECT_EQ(IsolineLevelText(2.5), "2");
    EXPECT_EQ(IsolineLevelText(3.5), "4");
    EXPECT_EQ(IsolineLevelText(-0.75), "-1");
    EXPECT_EQ(IsolineLevelText(12), "12");

    // Labels in the class colour: the spacing is 0.25 of the mean extent of
    // the window's centres ((50 + 30) / 2 = 40), 10 map units, so a line of
    // 56 map units gets a label; a line of 6 gets one only with
    // LabelAllLines.
    settings.setLabelVisible(true);
    settings.setLabelUseRangeColor(true);
    settings.Line()->setColor(gdi::RGB(0, 0, 0));
    scripted().lines = {{{{2, 30}, {58, 30}}}, {{{2, 10}, {8, 10}}}};
    Canvas long_(120, 80);
    draw(long_);
    EXPECT_GT(pixelsOf(long_, gdi::RGB(200, 0, 0), kNear), 0);
    EXPECT_EQ(pixelsOf(long_, gdi::RGB(0, 150, 0), kNear), 0);
    settings.setLabelAllLines(true);
    Canvas all(120, 80);
    draw(all);
    EXPECT_GT(pixelsOf(all, gdi::RGB(0, 150, 0), kNear), 0);
    // Labels are black without class colours; no labels with distance 0.
    settings.setLabelUseRangeColor(false);
    settings.Line()->setColor(gdi::RGB(0, 0, 255));
    Canvas black(120, 80);
    draw(black);
    EXPECT_GT(pixelsOf(black, 0, kNear), 0);
    settings.setLabelDistance(0);
    Canvas none(120, 80);
    draw(none);
    EXPECT_EQ(pixelsOf(none, 0, kNear), 0);
}

TEST(IsolineLabels, Geometry)
{
    const double pi = 4 * std::atan(1.0);
    struct Case {
        gdi::POINT a, b;
        bool leftToRight;
        double angle, t;
        gdi::POINT reference; // from (50, 50) with half height 6
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, true, 0, 0, {50, 44}},
        {{10, 0}, {0, 0}, true, 0, 0, {50, 44}},     // the same segment turned round
        {{10, 0}, {0, 0}, false, 180, 0, {50, 56}},  // upside down, below the line
        {{0, 10}, {10, 0}, true, 45, -pi / 4, {46, 46}},
        {{0, 0}, {10, 10}, true, 315, pi / 4, {54, 46}},
        {{0, 0}, {0, 10}, true, 270, pi / 2, {56, 50}},
        {{0, 10}, {0, 0}, true, 90, -pi / 2, {44, 50}},
        {{3, 3}, {3, 3}, true, 90, -pi / 2, {44, 50}},
    };
    for (const Case& c : cases) {
        const TIsolineLabelDirection d = IsolineLabelDirection(c.a, c.b, c.leftToRight);
        EXPECT_NEAR(d.Angle, c.angle, 1e-9) << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
        EXPECT_NEAR(d.T, c.t, 1e-12);
        const gdi::POINT r = IsolineLabelReference({50, 50}, d, 6);
        EXPECT_EQ(r.x, c.reference.x) << c.angle;
        EXPECT_EQ(r.y, c.reference.y) << c.angle;
    }
    CFont font;
    font.setSize(8);
    font.setName(QStringLiteral("Arial"));
    gdi::LOGFONT lf = IsolineLabelFont(font, 96, 45);
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_EQ(lf.lfEscapement, 450);
    EXPECT_EQ(lf.lfOrientation, 450);
    EXPECT_EQ(lf.lfWeight, 0);
    EXPECT_EQ(lf.lfQuality, gdi::PROOF_QUALITY);
    EXPECT_EQ(IsolineLabelFont(font, 96, 315).lfEscapement, 3150);
    font.setBold(true);
    font.setItalic(true);
    font.setName(QString(40, QLatin1Char('x')));
    lf = IsolineLabelFont(font, 96, 0);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfFaceName.size(), 31);
}

TEST(IsolineLabels, TextCentredOnAHorizontalSegment)
{
    CIsoline settings;
    settings.Font()->setSize(10);
    Canvas canvas(80, 40);
    const std::vector<gdi::POINT> points{{10, 20}, {70, 20}};
    DrawIsolineLabel(settings, canvas.dc, QStringLiteral("88"), gdi::RGB(255, 0, 0), {40, 20}, points, true, 0);
    int top = 40, bottom = -1, left = 80, right = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            if (qRed(canvas.image.pixel(x, y)) > 128 && qGreen(canvas.image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(bottom, 0);
    // The line at y = 20 runs through the middle of the text, which is
    // centred on x = 40.
    EXPECT_LT(top, 20);
    EXPECT_GT(bottom, 20);
    EXPECT_NEAR((left + right) / 2.0, 40, 2);
    EXPECT_NEAR((top + bottom) / 2.0, 20, 3);
}

TEST_F(IsolineDrawing, EngineMessages)
{
    // A busy engine: the message once per drawing, nothing drawn.
    scripted().createAnswer = -1;
    scripted().lines = {{{{2, 30}, {58, 30}}}};
    Canvas canvas(120, 80);
    EXPECT_TRUE(draw(canvas));
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, "Can't create object Contour");
    EXPECT_EQ(scripted().deletes, 0);
    EXPECT_EQ(inkedRows(canvas, 60), 0);
    draw(canvas);
    EXPECT_EQ(prompts.count(), 2u);
    // A missing engine: said once, not at every drawing.
    setContourEngineSource([]() -> const ContourFunctions* { return nullptr; });
    draw(canvas);
    draw(canvas);
    EXPECT_EQ(prompts.count(), 3u);
    EXPECT_EQ(prompts.last().text, "Can't create object Contour");
}

TEST(IsolineEngine, DrawsThroughTheRealEngine)
{
    // A cone over 9 x 5 cells: closed rings around its top; the engine is
    // released afterwards, so the next drawing can create it again.
    setContourEngineSource(nullptr);
    const ContourFunctions* engine = ContourEngine();
    if (!engine) GTEST_SKIP() << "the contouring engine is not beside the grid library";
    auto props = std::make_shared<CDataProperties>();
    rendertest::classify(*props, {0, 2, 4, 6, 8}, {0xFF, 0xFF00, 0xFF0000, 0xFFFF});
    const auto data = valuesOf<double>(1, 9, 1, 5, [](int c, int r) { return 8 - std::hypot(c - 5.0, 1.6 * (r - 3.0)); });
    TGridDrawInfo info;
    info.FirstCellX = 0;
    info.FirstCellY = 50;
    info.FirstVisibleCol = 1;
    info.LastVisibleCol = 9;
    info.FirstVisibleRow = 1;
    info.LastVisibleRow = 5;
    info.ColWidth = info.RowWidth = 10;
    info.PixelsPerX = info.PixelsPerY = 2;
    info.ZoomWindowXMin = 0;
    info.ZoomWindowYMax = 50;
    CIsoline settings;
    settings.setLabelVisible(false);
    Canvas canvas(180, 100);
    forms::PromptRecorder prompts;
    EXPECT_TRUE(DrawIsolines(settings, canvas.dc, data, *props, info, 1, 9, 1, 5));
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_GT(pixelsOf(canvas, 0), 50);
    // The top (value 8 at the centre, pixel (90, 50)) lies inside every ring.
    EXPECT_EQ(canvas.at(90, 50), 0xFFFFFF);
    ASSERT_EQ(engine->ContourCreate(), 0);
    engine->ContourDelete();
}

// The engine's work area belongs to the settings whose isolines are drawn:
// made at their first drawing, used at every drawing, deleted when the
// settings go or their isolines are switched off.
TEST_F(IsolineDrawing, TheWorkAreaBelongsToTheSettings)
{
    Canvas canvas(120, 80);
    auto own = std::make_unique<CIsoline>();
    const auto data = valuesOf<double>(1, 6, 1, 4, [](int c, int r) { return 10.0 * c + r; });
    const auto drawOwn = [&] { DrawIsolines(*own, canvas.dc, data, *props, info, 1, 6, 1, 4); };
    drawOwn();
    drawOwn();
    const ScriptedContour& s = scripted();
    EXPECT_EQ(s.workAreasMade, 1);
    EXPECT_EQ(s.workAreaUsed, 1);
    EXPECT_EQ(s.workAreasDeleted, 0);
    // Other settings have their own.
    draw(canvas);
    EXPECT_EQ(s.workAreasMade, 2);
    EXPECT_EQ(s.workAreaUsed, 2);
    own->setEnabled(false);
    EXPECT_EQ(s.workAreasDeleted, 1);
    own->setEnabled(true);
    drawOwn();
    EXPECT_EQ(s.workAreasMade, 3);
    EXPECT_EQ(s.workAreaUsed, 3);
    own.reset();
    EXPECT_EQ(s.workAreasDeleted, 2);
}

// Through the real engine: a window of 600 x 600 cells keeps its memory
// while its settings live (a repaint takes no more), and gives it all back
// when they go.
TEST(IsolineEngine, MemoryStaysWithTheSettingsOnly)
{
    setContourEngineSource(nullptr);
    if (!ContourEngine()) GTEST_SKIP() << "the contouring engine is not beside the grid library";
    constexpr int n = 600;
    auto props = std::make_shared<CDataProperties>();
    rendertest::classify(*props, {-2, -1, 0, 1, 2}, {0xFF, 0xFF00, 0xFF0000, 0xFFFF});
    const auto data =
        valuesOf<float>(1, n, 1, n, [](int c, int r) { return float(std::sin(c / 40.0) + std::cos(r / 55.0)); });
    TGridDrawInfo info;
    info.FirstCellX = 0;
    info.FirstCellY = n;
    info.FirstVisibleCol = info.FirstVisibleRow = 1;
    info.LastVisibleCol = info.LastVisibleRow = n;
    info.ColWidth = info.RowWidth = 1;
    info.PixelsPerX = info.PixelsPerY = 0.25;
    info.ZoomWindowXMin = 0;
    info.ZoomWindowYMax = n;
    Canvas canvas(150, 150);
    forms::PromptRecorder prompts;
    // The values alone take 2.9 MB; a tenth of that is left for the
    // allocator's and the painter's own.
    constexpr size_t kSlack = 300'000;
    const size_t before = heaptest::heapInUse();
    {
        CIsoline settings;
        settings.setLabelVisible(false);
        settings.setEnabled(true);
        EXPECT_TRUE(DrawIsolines(settings, canvas.dc, data, *props, info, 1, n, 1, n));
        const size_t kept = heaptest::heapInUse();
        EXPECT_GT(kept, before + size_t(n) * n * 8);
        EXPECT_TRUE(DrawIsolines(settings, canvas.dc, data, *props, info, 1, n, 1, n));
        EXPECT_LT(heaptest::heapInUse(), kept + kSlack);
        settings.setEnabled(false);
        EXPECT_LT(heaptest::heapInUse(), before + kSlack) << "kept after the isolines were switched off";
        settings.setEnabled(true);
        EXPECT_TRUE(DrawIsolines(settings, canvas.dc, data, *props, info, 1, n, 1, n));
    }
    EXPECT_LT(heaptest::heapInUse(), before + kSlack) << "kept after the settings went";
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_GT(pixelsOf(canvas, 0), 100);
}
