// The chart control: pixel <-> value mapping on an inverted kilometre axis
// and on the right axis, null points, axis writes one at a time, drawing,
// axis labels, pictures and printing.
#include "cmake/testmain/ScreenOfItsOwn.h"
#include "cmake/testmain/TestPictures.h"

#include "forms/Chart.h"
#include "forms/CommonDialogs.h"
#include "forms/Prompts.h"
#include "vb/Error.h"
#include "vb/Locale.h"

#include <QApplication>
#include <QMouseEvent>
#include <QXmlStreamReader>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace forms;

namespace {

// A river-profile-like chart: km 860 .. 1000 on an inverted bottom axis,
// a line on the left axis and markers on the right axis (0 .. 1).
class ChartFixture : public ::testing::Test {
protected:
    // The ranges are set by widening first and narrowing afterwards, so that the minimum stays
    // below the maximum between the writes. On the left axis the maximum drops from 9999.9 to 3
    // while the minimum is still -9999.9, and only then does the minimum rise to -1.
    void SetUp() override
    {
        chart.resize(800, 500);
        chart.setPanelColor(0x00C0C0C0);
        chart.BottomAxis().setMinimum(0);
        chart.BottomAxis().setMaximum(1000);
        chart.BottomAxis().setMinimum(860);
        chart.BottomAxis().setInverted(true);
        chart.LeftAxis().setAutomatic(false);
        chart.LeftAxis().setMinimum(-9999.9);
        chart.LeftAxis().setMaximum(9999.9);
        chart.LeftAxis().setMaximum(3);
        chart.LeftAxis().setMinimum(-1);
        chart.RightAxis().setMinimum(-999.9);
        chart.RightAxis().setMaximum(1);
        chart.RightAxis().setMinimum(0);
        // AddSeries answers the index under which Series() finds the new series again.
        line = chart.AddSeries(chartLine);
        chart.Series(line).setColor(0x0000FF); // red
        chart.Series(line).setLinePenWidth(3);
        for (int km = 860; km <= 1000; km += 10) chart.Series(line).AddXY(km, 1.0, QString::number(km), 0x0000FF);
        markers = chart.AddSeries(chartPoint);
        // Moves the series to the right axis, whose range is 0 to 1. The line stays on the left
        // one.
        chart.Series(markers).setVerticalAxis(1);
        chart.Series(markers).setPointerStyle(chartMarkerDiamond);
        chart.Series(markers).setPointerHorizontalSize(6);
        chart.Series(markers).setPointerVerticalSize(6);
        // The marker lies exactly on the line: 0.5 is half-way up the right axis (0 to 1), and the
        // line's 1.0 is half-way up the left one (-1 to 3).
        chart.Series(markers).AddXY(930, 0.5, "A", 0xFF0000); // blue
    }

    // The chart's colours hold red in the lowest byte and blue in the third, the reverse of QRgb.
    // 0xFF0000 gives red 0, green 0 and blue 255.
    static QRgb rgbOf(int32_t bgr) { return qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

    Chart chart;
    int32_t line = 0;
    int32_t markers = 0;
};

} // namespace

TEST_F(ChartFixture, PixelValuePixelRoundTripsWithinOnePixel)
{
    const ChartSeries& s = chart.Series(line);
    const ChartSeries& r = chart.Series(markers);
    const QRect plot = chart.plotRect();
    // The km axis runs from right to left: the right edge is the minimum.
    EXPECT_NEAR(s.XScreenToValue(plot.left() + plot.width() - 1), 860.0, 1e-9);
    EXPECT_NEAR(s.XScreenToValue(plot.left()), 1000.0, 1e-9);
    // Ten pixels further right must read as a smaller kilometre, as the axis is inverted.
    EXPECT_GT(s.XScreenToValue(plot.left() + 10), s.XScreenToValue(plot.left() + 20));
    // A pixel turned into a value and back may shift by one through rounding to whole pixels, but
    // not by more.
    for (int px = plot.left(); px <= plot.right(); px += 7) {
        EXPECT_LE(std::abs(s.CalcXPosValue(s.XScreenToValue(px)) - px), 1) << px;
    }
    for (int py = plot.top(); py <= plot.bottom(); py += 5) {
        EXPECT_LE(std::abs(s.CalcYPosValue(s.YScreenToValue(py)) - py), 1) << py;
        EXPECT_LE(std::abs(r.CalcYPosValue(r.YScreenToValue(py)) - py), 1) << py;
    }
    // The right axis is its own: 0 at the bottom, 1 at the top.
    EXPECT_NEAR(r.YScreenToValue(plot.top()), 1.0, 1e-9);
    EXPECT_NEAR(r.YScreenToValue(plot.top() + plot.height() - 1), 0.0, 1e-9);
    // The axis spans 1 over height - 1 pixel steps, so the tolerance of 1 / height is just under
    // the value of one pixel.
    for (double v : {0.05, 0.325, 0.95}) EXPECT_NEAR(r.YScreenToValue(r.CalcYPosValue(v)), v, 1.0 / plot.height());
}

TEST_F(ChartFixture, AxisWritesEndOnTheAskedRange)
{
    struct Case {
        double wideMin, wideMax, min, max;
        bool maxFirst;
    };
    // Both orders of the narrowing writes occur. In the second case the minimum goes to 10 while
    // the maximum is still 9999.9, then the maximum comes down to 20. The axis carries its range
    // over from one case to the next, which is why each case widens it first.
    const Case cases[] = {{-9999.9, 9999.9, -2, 3, true},
                          {-9999.9, 9999.9, 10, 20, false},
                          {-999.9, 1000, 860, 1000, false},
                          {-9999.9, 9999.9, -1, 1, true}};
    for (const Case& c : cases) {
        ChartAxis& a = chart.LeftAxis();
        a.setMinimum(c.wideMin);
        a.setMaximum(c.wideMax);
        if (c.maxFirst) {
            a.setMaximum(c.max);
            a.setMinimum(c.min);
        } else {
            a.setMinimum(c.min);
            a.setMaximum(c.max);
        }
        // The comparison is exact: the axis must keep the numbers as written and not round them to
        // tidy limits.
        EXPECT_EQ(a.Minimum(), c.min);
        EXPECT_EQ(a.Maximum(), c.max);
        EXPECT_FALSE(a.Automatic());
    }
    // Automatic scaling follows the data of the series on the axis.
    chart.LeftAxis().setAutomatic(true);
    // The line's values are all 1.0, which by itself gives a range without height. The axis is
    // expected to open it by 1 on either side, to 0 and 2. The marker's 0.5 belongs to the right
    // axis.
    EXPECT_EQ(chart.LeftAxis().Minimum(), 0.0);
    EXPECT_EQ(chart.LeftAxis().Maximum(), 2.0);
}

TEST_F(ChartFixture, NullPointsSplitTheLineAndKeepNumbering)
{
    ChartSeries& s = chart.Series(chart.AddSeries(chartLine));
    EXPECT_EQ(s.AddXY(880, 2, "a", 0x00FF00), 0);
    // A null point takes an index like any other, so the point at 920 is number 2 and not 1.
    EXPECT_EQ(s.AddNullXY(900, 2, "gap"), 1);
    EXPECT_EQ(s.AddXY(920, 2, "c", 0x00FF00), 2);
    EXPECT_EQ(s.AddXY(940, 2, "d", 0x00FF00), 3);
    EXPECT_TRUE(s.IsNull(1));
    EXPECT_EQ(s.PointLabel(1), "gap");
    EXPECT_EQ(s.PointColor(1), 0);
    EXPECT_EQ(s.XValue(2), 920);
    // Four points were added, with indexes 0 to 3, so 4 is the first one out of range.
    EXPECT_THROW(s.YValue(4), vb::Error);
    EXPECT_THROW(chart.Series(99), vb::Error);

    s.setLinePenWidth(3);
    // Drawn at the chart's own size, the picture has the same pixel grid as CalcXPosValue and
    // CalcYPosValue, whose results can then serve as image coordinates.
    const QImage image = chart.toImage(chart.size());
    const int y = s.CalcYPosValue(2);
    // The kilometres probed lie midway between points: 890 and 910 on either side of the null
    // point at 900, and 930 between two real points. The height 2 keeps clear of the fixture's own
    // line at 1.0.
    auto green = [&](double km) { return image.pixel(s.CalcXPosValue(km), y) == qRgb(0, 255, 0); };
    EXPECT_FALSE(green(890)) << "a line through the gap";
    EXPECT_FALSE(green(910)) << "a line through the gap";
    EXPECT_TRUE(green(930));
    s.setYValue(3, 2.5);
    EXPECT_EQ(s.YValue(3), 2.5);
}

TEST_F(ChartFixture, RendersPanelAndSeriesColours)
{
    const QImage image = chart.toImage(chart.size());
    // This pixel lies in the corner, outside the plot, where just the panel colour is expected.
    EXPECT_EQ(image.pixel(2, 2), rgbOf(0x00C0C0C0));
    const ChartSeries& s = chart.Series(line);
    // Kilometre 905 is well away from the marker at 930, which would otherwise cover the line at
    // this height.
    EXPECT_EQ(image.pixel(s.CalcXPosValue(905), s.CalcYPosValue(1.0)), qRgb(255, 0, 0));
    const ChartSeries& r = chart.Series(markers);
    // Line and marker meet at this pixel. Blue here shows that the marker, added later, is drawn
    // over the red line.
    EXPECT_EQ(image.pixel(r.CalcXPosValue(930), r.CalcYPosValue(0.5)), qRgb(0, 0, 255));
    // An inactive series is not drawn.
    chart.Series(markers).setActive(false);
    const QImage without = chart.toImage(chart.size());
    EXPECT_NE(without.pixel(r.CalcXPosValue(930), r.CalcYPosValue(0.5)), qRgb(0, 0, 255));
    testsupport::keepPicture(image, QStringLiteral("chart-panel-and-series"));
}

TEST_F(ChartFixture, ZoomAndUndoZoom)
{
    const QRect plot = chart.plotRect();
    // Half the plot's width covers about 70 of the 140 kilometres, comfortably below the limit of
    // 100 checked next.
    chart.zoomToRect(QRect(plot.left() + plot.width() / 4, plot.top() + 10, plot.width() / 2, plot.height() / 2));
    EXPECT_TRUE(chart.zoomed());
    EXPECT_LT(chart.BottomAxis().Maximum() - chart.BottomAxis().Minimum(), 100);
    chart.UndoZoom();
    // The undo must bring back the ranges written in SetUp on both axes, not ranges computed from
    // the data.
    EXPECT_EQ(chart.BottomAxis().Minimum(), 860);
    EXPECT_EQ(chart.BottomAxis().Maximum(), 1000);
    EXPECT_EQ(chart.LeftAxis().Minimum(), -1);
    EXPECT_EQ(chart.LeftAxis().Maximum(), 3);
}

// The river-profile chart sits low in a small main window: the left axis
// title must stay whole beside the plot rather than be cut to its height.
TEST_F(ChartFixture, AVerticalAxisTitleLongerThanThePlotIsWholeOnALowChart)
{
    chart.LeftAxis().setTitle(QStringLiteral("Waterstandsdaling t.o.v. HR'96 (m)"));
    const QRgb panel = rgbOf(0x00C0C0C0);
    // Rows with ink in the title's column at the chart's left edge.
    auto inkRows = [&](const QImage& image, int& first, int& last) {
        // Both stay -1 when no row has ink, which the caller takes as a title that was not drawn.
        first = -1;
        last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 2; x < 18; ++x)
                if (image.pixel(x, y) != panel) {
                    // One pixel off the panel colour is enough for a row, so the first such row is
                    // kept and the last one moves along as the scan goes down.
                    if (first < 0) first = y;
                    last = y;
                    break;
                }
    };
    int tallFirst = 0;
    int tallLast = 0;
    inkRows(chart.toImage(chart.size()), tallFirst, tallLast);
    ASSERT_GE(tallFirst, 0) << "no title drawn";
    // The title's length is measured on the high chart, where it has room, and not computed from a
    // font, so it holds for whichever font is in use.
    const int length = tallLast - tallFirst;

    // Low enough that the plot is shorter than the title, high enough that
    // the chart is not.
    chart.resize(800, length + 16);
    // Guards the test itself: were the plot still longer than the title, the checks below would
    // pass without showing anything.
    ASSERT_LT(chart.plotRect().height(), length) << "the chart is not low enough to show the fault";
    int lowFirst = 0;
    int lowLast = 0;
    const QImage low = chart.toImage(chart.size());
    inkRows(low, lowFirst, lowLast);
    EXPECT_NEAR(lowLast - lowFirst, length, 2) << "the title is cut";
    EXPECT_GE(lowFirst, 0);
    EXPECT_LT(lowLast, low.height());
}

namespace {

// A number label as the chart's SVG picture draws it: its text, the value
// the text reads as in the user's locale, and the middle of the text.
struct DrawnNumber {
    QString text;
    double value = 0.0;
    QPointF middle;
};

// The labels of the picture that read as numbers, as drawn.
std::vector<DrawnNumber> drawnNumbers(const Chart& chart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("labels.svg"));
    // A failed export gives an empty list, which the caller's demand for at least three labels
    // turns into a failure.
    if (!chart.exportPicture(path)) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader xml(&file);
    // The transforms of the open groups, each already combined with those around it. The identity
    // at the bottom stays there, so back() is valid for text outside any group too.
    std::vector<QTransform> groups{QTransform()};
    std::vector<DrawnNumber> out;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"g") {
            groups.pop_back();
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"g") {
            QTransform t;
            const QString m = a.value(QStringLiteral("transform")).toString();
            if (m.startsWith(u"matrix(")) {
                // Drops the seven characters of "matrix(" and the closing bracket:
                // "matrix(1,0,0,1,10,20)" leaves six numbers, a shift by 10 and 20.
                const QStringList n = m.mid(7).chopped(1).split(u',');
                if (n.size() == 6)
                    t = QTransform(n[0].toDouble(), n[1].toDouble(), n[2].toDouble(), n[3].toDouble(), n[4].toDouble(),
                                   n[5].toDouble());
            }
            // With QTransform the left factor applies first, so the group's own transform comes
            // before its parents'. A group without a matrix pushes its parents' transform
            // unchanged, since its end tag pops an entry all the same.
            groups.push_back(t * groups.back());
            continue;
        }
        if (xml.name() != u"text") continue;
        QFont font(a.value(QStringLiteral("font-family")).toString());
        font.setPixelSize(a.value(QStringLiteral("font-size")).toInt());
        const QPointF baseline(a.value(QStringLiteral("x")).toDouble(), a.value(QStringLiteral("y")).toDouble());
        // Reads on past the text's end tag, so the attributes needed for the position have to be
        // taken before this.
        const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        bool number = false;
        const double value = vb::locale().toDouble(text, &number);
        // Titles and other words do not read as a number and are passed over.
        if (!number) continue;
        const QFontMetricsF fm(font);
        // The picture gives the left end of the baseline, so the middle is half the width to the
        // right and, from the top of the text, half its height down. With a width of 20, an ascent
        // of 12 and a height of 16, a baseline at (100, 50) gives (110, 46).
        const QPointF middle(baseline.x() + fm.horizontalAdvance(text) / 2.0,
                             baseline.y() - fm.ascent() + fm.height() / 2.0);
        out.push_back({text, value, groups.back().map(middle)});
    }
    return out;
}

// 1, 2 or 5 times a power of ten.
bool roundStep(double step)
{
    // The power of ten at or below the step, which must be positive: 0.5 gives 0.1 and passes as 5
    // times that, while 2.5 gives 1 and matches nothing. The factor 10 catches a step that
    // rounding put just under a power of ten, so that the power below it was found.
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (std::abs(step - m * power) <= 1e-9 * step) return true;
    return false;
}

} // namespace

// Every value label of an axis names exactly the value at its tick: read in
// order along the axis the labels step evenly (no two alike), each sits
// where the chart puts its value, and the step is the axis's increment when
// that leaves room between the labels, else a round step above it.
TEST_F(ChartFixture, AxisLabelsNameTheValueAtTheirTick)
{
    enum Which { Left, Right, Bottom };
    struct Case {
        Which axis;
        double min, max;
        double increment; // negative: the one the chart starts with (no earlier case sets it)
        int height;
    };
    // Ranges such as 0.3 to 15.7 do not begin or end on a round value. Increments such as 0.2 over
    // 0 to 16, which asks for 81 labels, test whether the axis takes a larger step when room runs
    // out.
    const Case cases[] = {
        {Left, 0, 16, -1, 500},     {Left, 0, 16, -1, 300},    {Left, 0.3, 15.7, -1, 500},
        {Left, 0.3, 15.7, -1, 300}, {Left, -1, 1, -1, 500},    {Left, -1, 1, -1, 300},
        {Left, 0, 0.5, -1, 300},    {Left, 0, 0.5, 0, 500},    {Left, 0, 1, 0.25, 500},
        {Left, 0, 0.002, 0, 300},   {Left, -3.7, 121, 0, 500}, {Right, 0, 1, -1, 300},
        {Right, 0, 16, -1, 300},    {Bottom, 0, 16, 0.2, 500}, {Bottom, 860, 1000, 10, 500},
        {Bottom, 860, 1000, 1, 500},
    };
    for (const Case& c : cases) {
        chart.resize(800, c.height);
        ChartAxis& axis = c.axis == Left ? chart.LeftAxis() : c.axis == Right ? chart.RightAxis() : chart.BottomAxis();
        // Just the axis under test shows numbers, as drawnNumbers cannot tell which axis a label
        // belongs to.
        chart.LeftAxis().setVisible(c.axis == Left);
        chart.RightAxis().setVisible(c.axis == Right);
        chart.BottomAxis().setLabelsValues(c.axis == Bottom);
        // The range left by an earlier case may lie above the new one, so the minimum goes far
        // down before the maximum is written.
        axis.setMinimum(-99999);
        axis.setMaximum(c.max);
        axis.setMinimum(c.min);
        if (c.increment >= 0) axis.setIncrement(c.increment);
        const double increment = axis.Increment();
        const std::string what = (c.axis == Left ? "left " : c.axis == Right ? "right " : "bottom ")
                                 + std::to_string(c.min) + " .. " + std::to_string(c.max) + " by "
                                 + std::to_string(increment) + ", height " + std::to_string(c.height);

        std::vector<DrawnNumber> labels = drawnNumbers(chart);
        const bool vertical = c.axis != Bottom;
        // Puts the labels in order along the axis: upwards on a vertical one, where the pixel rows
        // count downwards, and from left to right on the bottom one.
        std::sort(labels.begin(), labels.end(), [&](const DrawnNumber& a, const DrawnNumber& b) {
            return vertical ? a.middle.y() > b.middle.y() : a.middle.x() < b.middle.x();
        });
        QStringList texts;
        for (const DrawnNumber& l : labels) texts << l.text;
        const std::string shown = what + ": " + texts.join(QStringLiteral(" ")).toStdString();
        // Three labels give two steps to compare, the fewest that can show uneven spacing.
        // Stopping here also protects the indexing below.
        ASSERT_GE(labels.size(), 3u) << shown;

        // The bottom axis is inverted, so its values fall from left to right. The step is taken
        // without its sign, while the comparison of neighbours below keeps it.
        const double step = std::abs(labels[1].value - labels[0].value);
        EXPECT_GT(step, 0.0) << shown;
        for (std::size_t i = 1; i < labels.size(); ++i)
            EXPECT_NEAR(labels[i].value - labels[i - 1].value, labels[1].value - labels[0].value, step * 1e-9)
                << shown << " at " << labels[i].text.toStdString();
        // With an increment of 0 the first half cannot hold for a positive step, so the step has
        // to be a round one.
        EXPECT_TRUE(std::abs(step - increment) <= step * 1e-9 || (roundStep(step) && step > increment))
            << shown << ": step " << step;
        const double lo = std::min(labels.front().value, labels.back().value);
        const double hi = std::max(labels.front().value, labels.back().value);
        // Less than one step may remain between the outer labels and the ends of the range. For
        // 0.3 to 15.7 in steps of 2, labels from 2 to 14 leave 1.7 at both ends, which passes.
        EXPECT_TRUE(lo >= c.min - step * 1e-9 && lo - c.min < step && hi <= c.max + step * 1e-9 && c.max - hi < step)
            << shown << ": the labels leave out part of the range";
        for (const DrawnNumber& l : labels) {
            // Labels must be whole multiples of the step. std::remainder measures to the nearest
            // multiple, so a value a hair below one gives a tiny negative number and not almost a
            // full step.
            EXPECT_NEAR(std::remainder(l.value, step), 0.0, step * 1e-9) << shown << " at " << l.text.toStdString();
            // There are two vertical axes, so the height depends on which one is asked. The x
            // mapping needs no axis.
            const double at = vertical ? chart.yValueToPixel(axis, l.value) : chart.xValueToPixel(l.value);
            EXPECT_NEAR(vertical ? l.middle.y() : l.middle.x(), at, 1.0) << shown << " at " << l.text.toStdString();
        }
        if (c.axis == Left && c.max == 16)
            testsupport::keepPicture(chart.toImage(chart.size()),
                                     QStringLiteral("chart-left-axis-labels-0-16-height-%1").arg(c.height));
    }
}

TEST_F(ChartFixture, HeaderLines)
{
    chart.HeaderClear();
    chart.HeaderAdd("Tak Waal");
    chart.HeaderAdd("two");
    chart.setHeaderLine(1, "second");
    EXPECT_EQ(chart.HeaderCount(), 2);
    EXPECT_EQ(chart.HeaderLine(1), "second");
    // Header lines are numbered from 0, so with two lines the index 2 is already past the end.
    EXPECT_THROW(chart.HeaderLine(2), vb::Error);
}

TEST_F(ChartFixture, ExportedPicturesOpen)
{
    QTemporaryDir dir;
    for (const char* ext : {"png", "jpg", "bmp"}) {
        const QString path = dir.filePath(QStringLiteral("chart.") + ext);
        ASSERT_TRUE(chart.exportPicture(path)) << ext;
        QImageReader reader(path);
        const QImage read = reader.read();
        ASSERT_FALSE(read.isNull()) << ext << ": " << reader.errorString().toStdString();
        EXPECT_EQ(read.size(), chart.size()) << ext;
    }
    const QString svg = dir.filePath("chart.svg");
    ASSERT_TRUE(chart.exportPicture(svg));
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    QString root;
    int elements = 0;
    // The first start element is the root, whose name is kept. The count goes on through the rest,
    // so that a well-formed picture with hardly anything in it fails below.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && elements++ == 0) root = xml.name().toString();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(root, "svg");
    EXPECT_GT(elements, 20);
    // The outside tool agrees on the raster files.
    const QString file = QStandardPaths::findExecutable("file");
    // The tool is optional: without it these checks are left out and the test still passes on Qt's
    // own reading.
    if (!file.isEmpty()) {
        QProcess p;
        p.start(file, {dir.filePath("chart.png"), dir.filePath("chart.bmp"), dir.filePath("chart.jpg")});
        ASSERT_TRUE(p.waitForFinished());
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(out.contains("PNG image data, 800 x 500")) << out.toStdString();
        EXPECT_TRUE(out.contains("PC bitmap")) << out.toStdString();
        EXPECT_TRUE(out.contains("JPEG image data")) << out.toStdString();
    }
    // An unknown extension or an unwritable folder writes nothing.
    EXPECT_FALSE(chart.exportPicture(dir.filePath("chart.xyz")));
    EXPECT_FALSE(QFile::exists(dir.filePath("chart.xyz")));
    EXPECT_FALSE(chart.exportPicture("/nonexistent-folder/chart.png"));
}

TEST_F(ChartFixture, ExportDialogWritesTheChosenFile)
{
    QTemporaryDir dir;
    DialogRecorder dialogs;
    // The answers are used up in this order by the three calls below: a name with an ending, a
    // cancelled dialog, which must answer false, and a name without an ending, which becomes
    // plain.png.
    dialogs.answerFile(dir.filePath("picture.svg")).cancel().answerFile(dir.filePath("plain"));
    EXPECT_TRUE(chart.ShowExportDialog());
    EXPECT_TRUE(QFile::exists(dir.filePath("picture.svg")));
    EXPECT_FALSE(chart.ShowExportDialog());
    EXPECT_TRUE(chart.ShowExportDialog());
    EXPECT_FALSE(QImageReader(dir.filePath("plain.png")).read().isNull());
}

// The name typed and the type chosen decide the file together, by the one
// rule of the save dialogs: a name ends with an ending of the types offered,
// or it gets the chosen type's and is written in that type. "Waal versie
// 1.5" under JPEG was written as PNG data named "Waal versie 1.5.png".
TEST_F(ChartFixture, ExportDialogWritesTheTypeChosenForANameWithADot)
{
    QTemporaryDir dir;
    const struct Type {
        int index;
        const char* ending;
        const char* format; // what the file's bytes are
    } types[] = {{1, "png", "png"}, {2, "jpg", "jpeg"}, {3, "bmp", "bmp"}, {4, "svg", "svg"}};
    // SVG is recognised by its opening text, the raster formats by Qt's reader. A file that is not
    // there answers "missing", so the failed comparison says so.
    const auto formatOf = [](const QString& path) -> std::string {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return "missing";
        const QByteArray head = f.read(64);
        if (head.contains("<svg") || head.startsWith("<?xml")) return "svg";
        f.close();
        return QImageReader(path).format().toStdString();
    };
    DialogRecorder dialogs;
    for (const Type& t : types) {
        for (const char* typed : {"a", "a.5", "Waal versie 1.5", "plan.v2", "b.jpg"}) {
            SCOPED_TRACE(std::string(typed) + " as " + t.ending);
            // Each type gets its own folder, since "b.jpg" keeps its name under all four types and
            // would otherwise be written over.
            const QString folder = dir.filePath(QString::fromLatin1(t.ending));
            ASSERT_TRUE(QDir().mkpath(folder));
            dialogs.answerFile(folder + "/" + QString::fromUtf8(typed), t.index);
            EXPECT_TRUE(chart.ShowExportDialog());
            // Of the names tried, just "b.jpg" has an ending that is offered. It stays JPEG even
            // with type 4 chosen, while "a.5" with type 2 becomes "a.5.jpg".
            const bool offered = QString::fromUtf8(typed).endsWith(".jpg");
            const QString written = folder + "/" + QString::fromUtf8(typed) + (offered ? QString() : QStringLiteral(".") + t.ending);
            EXPECT_EQ(formatOf(written), offered ? "jpeg" : t.format) << written.toStdString();
        }
        // Five names must leave five files: a further one would be a stray left under another
        // name.
        EXPECT_EQ(QDir(dir.filePath(QString::fromLatin1(t.ending))).entryList(QDir::Files).size(), 5) << "one file a name";
    }
}

TEST_F(ChartFixture, PreviewHookAndPrintingToPdf)
{
    QTemporaryDir dir;
    chart.HeaderClear();
    chart.HeaderAdd("Afgedrukt grafiek");
    chart.PrintSettings().landscape = true;
    chart.PrintSettings().margins = {5, 5, 5, 5};
    QString seen;
    {
        // While the hook lives, Execute() hands it the chart and title, and the test prints to a
        // file without a window that someone would have to close. The block ends its life before
        // the results are checked.
        ChartPreviewHook hook([&](Chart& c, const QString& title) {
            seen = title;
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath("chart.pdf"));
            printer.setPageOrientation(QPageLayout::Landscape);
            c.printOn(printer);
        });
        ChartPreviewer previewer;
        previewer.setChart(&chart);
        previewer.setTitle("Voorbeeld");
        previewer.Execute();
    }
    EXPECT_EQ(seen, "Voorbeeld");
    EXPECT_GT(QFileInfo(dir.filePath("chart.pdf")).size(), 1000);
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // The title and the file's size have been checked by now. What is skipped is the search for
    // the header as readable text in the PDF.
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext missing";
    QProcess p;
    p.start(pdftotext, {dir.filePath("chart.pdf"), "-"});
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains("Afgedrukt grafiek"));
}

// On a small screen the preview opens at a size where its toolbar shows
// every button, page set-up and print included, none behind the toolbar's
// extension button (on the smallest with smaller icons), and the window
// fits the screen.
TEST_F(ChartFixture, PreviewShowsItsWholeToolbarAtItsFirstSize)
{
    // In an ordinary run the test just passes both screen sizes to runOnScreen and ends. The
    // checks below are for a run on such a screen, whose size is compared first.
    if (!testsupport::onScreenOfItsOwn()) {
        for (const QSize screen : {QSize(800, 600), QSize(640, 480)}) testsupport::runOnScreen(screen);
        return;
    }
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(area.size(), testsupport::screenOfItsOwn());
    // As the program opens it: over the chart's window on the screen.
    chart.resize(600, 400);
    chart.show();
    QApplication::processEvents();
    chart.HeaderClear();
    chart.HeaderAdd("Voorbeeld van de grafiek");
    ChartPreviewer previewer;
    previewer.setChart(&chart);
    previewer.setTitle("Voorbeeld");
    bool seen = false;
    // Has to be queued before Execute(), which does not return while the preview is open. The
    // timer then fires inside the preview's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = true;
        // Lets the pending layout and paint events run, so that the toolbar has its final
        // arrangement when its buttons are examined.
        QApplication::processEvents();
        auto* toolbar = dialog->findChild<QToolBar*>();
        ASSERT_NE(toolbar, nullptr);
        QStringList hidden;
        for (QAction* action : toolbar->actions()) {
            // Separators and actions that are switched off have no button to show, so they do not
            // count as hidden.
            if (action->isSeparator() || !action->isVisible()) continue;
            const QWidget* button = toolbar->widgetForAction(action);
            if (!button || !button->isVisible()) hidden << (action->text().isEmpty() ? action->objectName() : action->text());
        }
        EXPECT_TRUE(hidden.isEmpty()) << hidden.join(", ").toStdString();
        // Qt's own name for the button that appears when a toolbar is too narrow for its contents.
        const auto* extension = toolbar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        EXPECT_FALSE(extension && extension->isVisible()) << "buttons behind the extension button";
        // Where it stands is the window manager's; its size fits.
        EXPECT_TRUE(dialog->frameGeometry().width() <= area.width() && dialog->frameGeometry().height() <= area.height())
            << dialog->width() << "x" << dialog->height();
        testsupport::keepPicture(dialog->grab().toImage(),
                                 QStringLiteral("ChartPreview-%1x%2").arg(area.width()).arg(area.height()));
        // Ends the preview's event loop and lets Execute() return, so it comes after everything
        // that needs the open window.
        dialog->reject();
    });
    previewer.Execute();
    // Without this a preview that was never found would pass, as the checks inside the timer would
    // not have run.
    EXPECT_TRUE(seen) << "no preview window";
}

TEST_F(ChartFixture, CancelMouseStopsTheZoomDrag)
{
    const QRect plot = chart.plotRect();
    int downs = 0;
    // The handler runs while the press is being delivered, so the drag is cancelled before the
    // move and release arrive.
    chart.OnMouseDown.connect([&](int32_t, int32_t, int32_t, int32_t) {
        ++downs;
        chart.CancelMouse();
    });
    // From near the plot's corner to its centre, a drag well inside the plot and large enough to
    // mark out an area.
    const QPoint a = plot.topLeft() + QPoint(20, 20), b = plot.center();
    QMouseEvent press(QEvent::MouseButtonPress, a, chart.mapToGlobal(a), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&chart, &press);
    QMouseEvent move(QEvent::MouseMove, b, chart.mapToGlobal(b), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&chart, &move);
    // For a release Qt lists the buttons still held afterwards, hence none, although the left one
    // caused the event.
    QMouseEvent release(QEvent::MouseButtonRelease, b, chart.mapToGlobal(b), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(&chart, &release);
    // Shows that the press did reach the handler. Otherwise an unzoomed chart could simply mean
    // that no mouse event arrived.
    EXPECT_EQ(downs, 1);
    EXPECT_FALSE(chart.zoomed());
}
