/*
 * Draws a chart of lines and points with header, legend, axes and point labels, and lets the user
 * zoom, pan, print, preview and export it. Setters store a value and request a repaint; layout and
 * automatic axis ranges are not cached but worked out when needed. layoutFor divides a given size
 * into plot and legend, and paintChart draws from that, so screen, picture files and printer share
 * one drawing path. Mouse handlers raise the program's event first and then follow the drag, which
 * ends in zoomToRect or UndoZoom.
 */
#include "forms/Chart.h"

#include "forms/CommonDialogs.h"
#include "forms/Events.h"
#include "forms/Placement.h"
#include "forms/PrintSetup.h"
#include "forms/Printers.h"
#include "vb/Error.h"
#include "vb/Locale.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStyle>
#include <QSvgGenerator>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace forms {

namespace {

// Red sits in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue. Bits above the lower
// 24 are ignored, and toBgr is the inverse apart from transparency, which it drops.
QColor bgr(int32_t v)
{
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

int32_t toBgr(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// The size is in pixels, not points, so the text keeps its proportion to the layout whatever the
// resolution of the device; render enlarges both together.
QFont chartFont(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

const QFont& headerFont()
{
    static const QFont f = chartFont(16, true);
    return f;
}

const QFont& textFont()
{
    static const QFont f = chartFont(12);
    return f;
}

// Axis labels show at most this many decimals.
constexpr int kMaxLabelDecimals = 4;

// The smallest step of 1, 2 or 5 times a power of ten that is at least
// `least` and whose multiples labels can name exactly.
double roundStepFrom(double least)
{
    // Below 0.0001 the labels would run out of decimals. The lower bound also keeps zero and
    // negative values away from the logarithm.
    least = std::max(least, std::pow(10.0, -kMaxLabelDecimals));
    const double power = std::pow(10.0, std::floor(std::log10(least)));
    // For 0.3 the power is 0.1, and 0.1 and 0.2 are too small, so the step is 0.5. For 7 even 5 is
    // too small, and the line after the loop gives 10. The slack accepts a step that rounding left
    // just under the limit.
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= least * (1.0 - 1e-9)) return m * power;
    return 10.0 * power;
}

// The decimals that name every multiple of `step` exactly (0.25 takes 2,
// 0.2 takes 1); -1 when that would take more than kMaxLabelDecimals.
int decimalsFor(double step)
{
    // Multiplies by ten until the value is whole within rounding: 0.25 becomes 2.5 and then 25,
    // which gives 2. A third is still 3333.33 after four rounds and gives -1, which makes ticks
    // choose another step.
    double scaled = step;
    for (int d = 0; d <= kMaxLabelDecimals; ++d, scaled *= 10.0)
        if (std::abs(scaled - std::round(scaled)) <= 1e-6 * scaled) return d;
    return -1;
}

QString axisLabel(double v, int decimals)
{
    // A tick computed as a tiny negative number would otherwise be labelled as minus zero.
    if (std::abs(v) < 1e-12) v = 0.0;
    QLocale locale = vb::locale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(v, 'f', decimals);
}

[[noreturn]] void badIndex(const char* what)
{
    vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("Chart"), QString::fromLatin1(what));
}

// One slot for the whole process, filled by ChartPreviewHook and read by ChartPreviewer::Execute.
ChartPreviewHook::Handler& previewHandler()
{
    static ChartPreviewHook::Handler handler;
    return handler;
}

// The preview's toolbar ends with page set-up and print: at the size Qt
// gives the window by itself (two thirds of the screen's area) they would
// stand behind the toolbar's extension button on a small screen. The window
// opens that high and wide enough for the whole toolbar, as far as the
// screen holds it, with smaller icons where the screen is too narrow for the
// usual ones.
void fitPreviewToItsToolbar(QPrintPreviewDialog& dialog)
{
    auto* toolbar = dialog.findChild<QToolBar*>();
    // It opens over the window it belongs to, on that window's screen.
    const QWidget* owner = dialog.parentWidget() && dialog.parentWidget()->isVisible() ? dialog.parentWidget() : &dialog;
    const QRect area = availableArea(owner);
    const QSize room = roomOnScreen(owner);
    if (!toolbar || area.isEmpty() || room.isEmpty()) return;
    // A function rather than a value, because the width has to be measured again after the icons
    // have been made smaller.
    const auto needed = [&] {
        const QMargins m = dialog.layout() ? dialog.layout()->contentsMargins() : QMargins();
        return toolbar->sizeHint().width() + m.left() + m.right();
    };
    if (needed() > room.width()) {
        const int small = toolbar->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, toolbar);
        toolbar->setIconSize(QSize(small, small));
    }
    // With an area 1200 wide, 1180 of room and a toolbar needing 900, two thirds is 800, so the
    // window becomes 900 wide. The room is applied last and wins over both.
    dialog.resize(std::min(std::max(area.width() * 2 / 3, needed()), room.width()),
                  std::min(area.height() * 2 / 3, room.height()));
}

} // namespace

// ---------------------------------------------------------------- series

ChartSeries::ChartSeries(Chart* owner, int32_t kind)
    : owner_(owner), kind_(kind), pointerVisible_(kind == chartPoint)
{
    // A line series starts with its markers hidden; these smaller sizes count once PointerVisible
    // is switched on.
    if (kind == chartLine) {
        pointerWidth_ = 2;
        pointerHeight_ = 2;
    }
}

void ChartSeries::changed()
{
    // Points and properties can be changed without a chart. The methods that convert between
    // pixels and values do need the owner.
    if (owner_) owner_->changed();
}

// Each generated setter stores its value unchecked and asks for a repaint. The third argument is
// the whole parameter type, so texts can be passed by reference.
#define VK_CHART_SETTER(Name, member, Type) \
    void ChartSeries::set##Name(Type v) \
    { \
        member = v; \
        changed(); \
    }
VK_CHART_SETTER(Title, title_, const QString&)
VK_CHART_SETTER(Color, colour_, int32_t)
VK_CHART_SETTER(Active, active_, bool)
VK_CHART_SETTER(ShowInLegend, showInLegend_, bool)
VK_CHART_SETTER(MarksVisible, marksVisible_, bool)
VK_CHART_SETTER(MarksStyle, marksStyle_, int32_t)
VK_CHART_SETTER(MarksArrowVisible, marksArrowVisible_, bool)
VK_CHART_SETTER(MarksArrowLength, marksArrowLength_, int32_t)
VK_CHART_SETTER(LinePenStyle, penStyle_, int32_t)
VK_CHART_SETTER(LinePenWidth, penWidth_, int32_t)
VK_CHART_SETTER(PointerVisible, pointerVisible_, bool)
VK_CHART_SETTER(PointerStyle, pointerStyle_, int32_t)
VK_CHART_SETTER(PointerHorizontalSize, pointerWidth_, int32_t)
VK_CHART_SETTER(PointerVerticalSize, pointerHeight_, int32_t)
VK_CHART_SETTER(PointerPenColor, pointerPen_, int32_t)
#undef VK_CHART_SETTER

void ChartSeries::setVerticalAxis(int32_t v)
{
    // Anything other than 1 means the left axis, so the tests for 1 in the mapping and painting
    // code cover both cases.
    verticalAxis_ = v == 1 ? 1 : 0;
    changed();
}

int32_t ChartSeries::AddXY(double x, double y, const QString& label, int32_t colour)
{
    points_.push_back({x, y, label, colour, false});
    changed();
    return Count() - 1;
}

int32_t ChartSeries::AddNullXY(double x, double y, const QString& label)
{
    // A null point keeps its index and interrupts the line on both sides. Its y is left out of the
    // automatic range, but its x still widens the horizontal axis.
    points_.push_back({x, y, label, 0, true});
    changed();
    return Count() - 1;
}

const ChartPoint& ChartSeries::at(int32_t i) const
{
    if (i < 0 || i >= Count()) badIndex("point index out of range");
    return points_[static_cast<std::size_t>(i)];
}

double ChartSeries::XValue(int32_t i) const { return at(i).x; }
double ChartSeries::YValue(int32_t i) const { return at(i).y; }
int32_t ChartSeries::PointColor(int32_t i) const { return at(i).colour; }
QString ChartSeries::PointLabel(int32_t i) const { return at(i).label; }
bool ChartSeries::IsNull(int32_t i) const { return at(i).isNull; }

void ChartSeries::setYValue(int32_t i, double v)
{
    // Called for its range check alone: a bad index raises an error before the unchecked access
    // below.
    at(i);
    points_[static_cast<std::size_t>(i)].y = v;
    changed();
}

void ChartSeries::setPointColor(int32_t i, int32_t colour)
{
    at(i);
    points_[static_cast<std::size_t>(i)].colour = colour;
    changed();
}

void ChartSeries::Clear()
{
    points_.clear();
    changed();
}

double ChartSeries::XScreenToValue(int32_t px) const { return owner_->xPixelToValue(px); }

double ChartSeries::YScreenToValue(int32_t py) const
{
    // Must pick the same axis as the painting code does, or a pixel would be read on the scale of
    // the other side.
    return owner_->yPixelToValue(verticalAxis_ == 1 ? owner_->RightAxis() : owner_->LeftAxis(), py);
}

int32_t ChartSeries::CalcXPosValue(double v) const
{
    return static_cast<int32_t>(std::lround(owner_->xValueToPixel(v)));
}

int32_t ChartSeries::CalcYPosValue(double v) const
{
    return static_cast<int32_t>(
        std::lround(owner_->yValueToPixel(verticalAxis_ == 1 ? owner_->RightAxis() : owner_->LeftAxis(), v)));
}

// ---------------------------------------------------------------- axes

ChartAxis::ChartAxis(Chart* owner, bool horizontal) : owner_(owner), horizontal_(horizontal) {}

// These setters use the owner without a test, so an axis needs a chart. Setting Automatic leaves
// min_ and max_ untouched: switching it off brings back the limits stored last.
#define VK_AXIS_SETTER(Name, member, Type) \
    void ChartAxis::set##Name(Type v) \
    { \
        member = v; \
        owner_->changed(); \
    }
VK_AXIS_SETTER(Automatic, automatic_, bool)
VK_AXIS_SETTER(Increment, increment_, double)
VK_AXIS_SETTER(Inverted, inverted_, bool)
VK_AXIS_SETTER(Visible, visible_, bool)
VK_AXIS_SETTER(Title, title_, const QString&)
VK_AXIS_SETTER(LabelsValues, labelsValues_, bool)
VK_AXIS_SETTER(MinorTickCount, minorTicks_, int32_t)
#undef VK_AXIS_SETTER

double ChartAxis::Minimum() const { return automatic_ ? shownMinimum() : min_; }
double ChartAxis::Maximum() const { return automatic_ ? shownMaximum() : max_; }

void ChartAxis::setMinimum(double v)
{
    // Leaving automatic mode affects both ends, so the other end is frozen at its shown value
    // first. With data from 3 to 8, setMinimum(0) gives 0 to 8. This must happen while automatic_
    // is still true, as shownMaximum returns the stored limit afterwards.
    if (automatic_) max_ = shownMaximum();
    automatic_ = false;
    min_ = v;
    owner_->changed();
}

void ChartAxis::setMaximum(double v)
{
    if (automatic_) min_ = shownMinimum();
    automatic_ = false;
    max_ = v;
    owner_->changed();
}

namespace {

// The data range of the active series on an axis: first and last value.
std::pair<double, double> dataRange(const Chart& chart, const ChartAxis& axis, bool horizontal)
{
    double lo = 0.0, hi = 0.0;
    bool any = false;
    for (int32_t s = 0; s < chart.SeriesCount(); ++s) {
        const ChartSeries& series = chart.Series(s);
        if (!series.Active()) continue;
        // The series does not hold its axis but a number, so the axis is recognised by its
        // address. The horizontal axis is shared and takes the points of both sides.
        if (!horizontal && &axis != &(series.VerticalAxis() == 1 ? chart.RightAxis() : chart.LeftAxis())) continue;
        for (const ChartPoint& p : series.points()) {
            // A null point has no usable y, but its x still claims room on the horizontal axis.
            if (p.isNull && !horizontal) continue;
            const double v = horizontal ? p.x : p.y;
            if (!std::isfinite(v)) continue;
            if (!any || v < lo) lo = v;
            if (!any || v > hi) hi = v;
            any = true;
        }
    }
    // Without usable points the axis runs from 0 to 1. A single value is widened by one on both
    // sides, 5 to the range 4 to 6, so that the scale has a length to divide by.
    if (!any) return {0.0, 1.0};
    if (lo == hi) return {lo - 1.0, hi + 1.0};
    return {lo, hi};
}

} // namespace

double ChartAxis::shownMinimum() const
{
    // Automatic limits are found by going through the points on each call, so code that maps many
    // points should read them once, as paintChart does.
    return automatic_ ? dataRange(*owner_, *this, horizontal_).first : min_;
}

double ChartAxis::shownMaximum() const
{
    return automatic_ ? dataRange(*owner_, *this, horizontal_).second : max_;
}

// ---------------------------------------------------------------- chart

struct Chart::Layout {
    QRect plot;
    QRect legend;
    int headerLineHeight = 0;
    struct Entry {
        int series;
        QRect box;
        // The start of the baseline rather than the top left corner, since drawText with a point
        // expects that.
        QPoint text;
    };
    std::vector<Entry> entries;
};

Chart::Chart(QWidget* parent)
    : QWidget(parent),
      left_(this, false),
      right_(this, false),
      bottom_(this, true),
      panelColour_(toBgr(palette().color(QPalette::Button)))
{
    // Without tracking, moves would arrive only while a button is held, and OnMouseMove would stay
    // silent as the pointer hovers.
    setMouseTracking(true);
    setAcceptDrops(true);
    // paintChart fills the whole area with the panel colour, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The increments are the preferred steps; ticks takes a wider one when the labels would stand
    // too close. The axis setters call back into changed, which merely schedules a repaint and so
    // can run during construction.
    left_.setIncrement(0.2);
    right_.setIncrement(0.1);
    right_.setVisible(false);
    bottom_.setMinorTickCount(9);
    bottom_.setTitle(QStringLiteral("Rivier Kilometer"));
    left_.setTitle(QStringLiteral("MHW overschrijding [m]"));
}

Chart::~Chart() = default;

void Chart::changed()
{
    // update merges requests, so filling a series with thousands of points leads to one paint when
    // control returns to the event loop.
    update();
}

void Chart::RemoveAllSeries()
{
    // Destroys the series objects, so references obtained from Series end here.
    series_.clear();
    changed();
}

int32_t Chart::AddSeries(int32_t kind)
{
    // Series live on the heap, so a reference from Series stays valid while others are added. Any
    // kind other than chartPoint becomes a line.
    series_.push_back(std::make_unique<ChartSeries>(this, kind == chartPoint ? chartPoint : chartLine));
    changed();
    return SeriesCount() - 1;
}

ChartSeries& Chart::Series(int32_t index)
{
    if (index < 0 || index >= SeriesCount()) badIndex("series index out of range");
    return *series_[static_cast<std::size_t>(index)];
}

const ChartSeries& Chart::Series(int32_t index) const
{
    if (index < 0 || index >= SeriesCount()) badIndex("series index out of range");
    return *series_[static_cast<std::size_t>(index)];
}

void Chart::HeaderClear()
{
    header_.clear();
    changed();
}

void Chart::HeaderAdd(const QString& line)
{
    header_.append(line);
    changed();
}

QString Chart::HeaderLine(int32_t i) const
{
    if (i < 0 || i >= HeaderCount()) badIndex("header line out of range");
    return header_.at(i);
}

void Chart::setHeaderLine(int32_t i, const QString& line)
{
    if (i < 0 || i >= HeaderCount()) badIndex("header line out of range");
    header_[i] = line;
    changed();
}

void Chart::setPanelColor(int32_t v)
{
    panelColour_ = v;
    changed();
}

void Chart::setLegendColor(int32_t v)
{
    legendColour_ = v;
    changed();
}

void Chart::setBackWallColor(int32_t v)
{
    backWallColour_ = v;
    changed();
}

void Chart::setLegendVisible(bool v)
{
    legendVisible_ = v;
    changed();
}

void Chart::Repaint()
{
    // Paints before returning, unlike changed, which waits for the event loop.
    repaint();
}

void Chart::CancelMouse()
{
    // Called from an OnMouseDown handler, this stops mousePressEvent from starting a drag. Called
    // later, it ends the running drag or pan without zooming. The mark stays until the next press
    // clears it.
    pressCancelled_ = true;
    dragging_ = false;
    panning_ = false;
}

// ---- layout and mapping

Chart::Layout Chart::layoutFor(const QSize& size) const
{
    // Works inwards from the edges: header from the top, legend and then the horizontal axis from
    // the bottom, vertical axes from the sides. The plot gets what remains, so the order of the
    // steps decides what lies outside what.
    Layout l;
    const QFontMetrics hm(headerFont());
    const QFontMetrics tm(textFont());
    const int margin = 6;
    int top = margin;
    l.headerLineHeight = hm.height();
    if (!header_.isEmpty()) top += header_.size() * hm.height() + 4;
    int bottom = size.height() - margin;

    // Legend rows at the bottom.
    if (legendVisible_) {
        const int rowHeight = tm.height() + 4;
        const int usable = std::max(40, size.width() - 2 * margin - 8);
        // Starts with one empty row, so rows.back() is valid for the first entry.
        std::vector<std::vector<std::pair<int, int>>> rows(1); // series, width
        int rowWidth = 0;
        for (int s = 0; s < SeriesCount(); ++s) {
            const ChartSeries& series = *series_[static_cast<std::size_t>(s)];
            if (!series.Active() || !series.ShowInLegend()) continue;
            // A box of 15, a gap of 4, the title and 14 pixels up to the next entry. The text
            // offset of 19 used further down is the box plus the gap and has to change along with
            // them.
            const int w = 15 + 4 + tm.horizontalAdvance(series.Title()) + 14;
            // With 300 usable pixels and entries of 120, the third would end at 360 and starts a
            // new row. An entry wider than a whole row still gets a row of its own, without an
            // empty one before it.
            if (rowWidth > 0 && rowWidth + w > usable) {
                rows.emplace_back();
                rowWidth = 0;
            }
            rows.back().push_back({s, w});
            rowWidth += w;
        }
        // When no series is shown the legend rectangle stays null, which paintChart takes as the
        // sign to draw none, and the plot keeps the space.
        if (!rows.front().empty()) {
            const int height = static_cast<int>(rows.size()) * rowHeight + 6;
            int widest = 0;
            for (const auto& row : rows) {
                int w = 0;
                for (const auto& e : row) w += e.second;
                widest = std::max(widest, w);
            }
            widest += 8;
            l.legend = QRect((size.width() - widest) / 2, bottom - height, widest, height);
            int y = l.legend.top() + 3;
            for (const auto& row : rows) {
                int x = l.legend.left() + 4;
                for (const auto& e : row) {
                    Layout::Entry entry{e.first, QRect(x, y + (rowHeight - 8) / 2, 15, 8), QPoint(x + 19, y + tm.ascent() + 2)};
                    l.entries.push_back(entry);
                    x += e.second;
                }
                y += rowHeight;
            }
            bottom = l.legend.top() - 6;
        }
    }

    // Axes: labels and titles outside the plot.
    const int tick = 4;
    if (bottom_.Visible()) bottom -= tick + tm.height() + (bottom_.Title().isEmpty() ? 0 : tm.height() + 2);
    // Measured from a fixed sample instead of the real labels, so the plot keeps its place when
    // zooming changes the numbers.
    const int labelWidth = tm.horizontalAdvance(QStringLiteral("-9999.99"));
    int left = margin;
    if (left_.Visible()) left += labelWidth + tick + 2 + (left_.Title().isEmpty() ? 0 : tm.height() + 4);
    // Labels are centred under their ticks, so half a label is kept free for one at the right end
    // of the axis.
    int right = size.width() - margin - tm.horizontalAdvance(QStringLiteral("000.0")) / 2;
    if (right_.Visible()) right -= labelWidth + tick + 2 + (right_.Title().isEmpty() ? 0 : tm.height() + 4);
    // Half a line of text for the topmost label of a vertical axis, which is centred on the upper
    // edge of the plot.
    top += tm.height() / 2;
    // The lower bounds keep the rectangle from turning inside out in a very small window, where
    // the margins alone exceed the size.
    l.plot = QRect(QPoint(left, top), QPoint(std::max(left + 10, right), std::max(top + 10, bottom)));
    return l;
}

QRect Chart::plotRect() const
{
    return layoutFor(size()).plot;
}

namespace {

double toPixel(double v, double min, double max, double p0, double p1)
{
    // Linear mapping: 25 on a scale of 0 to 100 between pixels 10 and 210 lands on 60. Swapping p0
    // and p1 reverses the direction. A scale without length maps everything to p0 instead of
    // dividing by zero.
    if (max == min) return p0;
    return p0 + (v - min) / (max - min) * (p1 - p0);
}

double toValue(double px, double min, double max, double p0, double p1)
{
    if (p1 == p0) return min;
    return min + (px - p0) / (p1 - p0) * (max - min);
}

} // namespace

double Chart::xValueToPixel(double v) const
{
    const QRect r = plotRect();
    // The scale ends on the last pixel inside the plot, not one beyond it. xPixelToValue uses the
    // same ends, so the two undo each other.
    const double p0 = r.left(), p1 = r.left() + r.width() - 1;
    return bottom_.Inverted() ? toPixel(v, bottom_.shownMinimum(), bottom_.shownMaximum(), p1, p0)
                              : toPixel(v, bottom_.shownMinimum(), bottom_.shownMaximum(), p0, p1);
}

double Chart::xPixelToValue(double px) const
{
    const QRect r = plotRect();
    const double p0 = r.left(), p1 = r.left() + r.width() - 1;
    return bottom_.Inverted() ? toValue(px, bottom_.shownMinimum(), bottom_.shownMaximum(), p1, p0)
                              : toValue(px, bottom_.shownMinimum(), bottom_.shownMaximum(), p0, p1);
}

double Chart::yValueToPixel(const ChartAxis& axis, double v) const
{
    const QRect r = plotRect();
    // The bottom is passed as the start because pixel rows count downwards while values grow
    // upwards.
    return toPixel(v, axis.shownMinimum(), axis.shownMaximum(), r.top() + r.height() - 1, r.top());
}

double Chart::yPixelToValue(const ChartAxis& axis, double py) const
{
    const QRect r = plotRect();
    return toValue(py, axis.shownMinimum(), axis.shownMaximum(), r.top() + r.height() - 1, r.top());
}

// ---- painting

namespace {

// Holds the plot and the axis limits for the duration of one paint. The mapping methods of Chart
// would redo the layout and go through the points again for each coordinate.
struct Mapper {
    QRect plot;
    double xmin, xmax;
    bool xinv;
    double lmin, lmax, rmin, rmax;
    double px(double v) const
    {
        const double p0 = plot.left(), p1 = plot.left() + plot.width() - 1;
        return xinv ? toPixel(v, xmin, xmax, p1, p0) : toPixel(v, xmin, xmax, p0, p1);
    }
    double py(double v, bool right) const
    {
        return toPixel(v, right ? rmin : lmin, right ? rmax : lmax, plot.top() + plot.height() - 1, plot.top());
    }
};

// w and h reach from the centre to the edge, so a marker of size 2 is 4 pixels wide. The small dot
// ignores them, and an unknown style is drawn as a rectangle.
void drawMarker(QPainter& p, int style, QPointF c, double w, double h)
{
    switch (style) {
    case chartMarkerCircle:
        p.drawEllipse(c, w, h);
        break;
    case chartMarkerTriangleUp:
        p.drawPolygon(QPolygonF({QPointF(c.x(), c.y() - h), QPointF(c.x() + w, c.y() + h), QPointF(c.x() - w, c.y() + h)}));
        break;
    case chartMarkerTriangleDown:
        p.drawPolygon(QPolygonF({QPointF(c.x(), c.y() + h), QPointF(c.x() + w, c.y() - h), QPointF(c.x() - w, c.y() - h)}));
        break;
    case chartMarkerDiamond:
        p.drawPolygon(QPolygonF({QPointF(c.x(), c.y() - h), QPointF(c.x() + w, c.y()), QPointF(c.x(), c.y() + h),
                                 QPointF(c.x() - w, c.y())}));
        break;
    case chartMarkerSmallDot:
        p.drawPoint(c);
        break;
    default:
        p.drawRect(QRectF(c.x() - w, c.y() - h, 2 * w, 2 * h));
        break;
    }
}

Qt::PenStyle penStyle(int32_t style)
{
    switch (style) {
    case chartPenDash: return Qt::DashLine;
    case chartPenDot: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

// Tick values of an axis over [min, max], each a multiple of `step`, and
// the `decimals` that label every one of them exactly. The step is the
// axis's increment when its labels stand at least `spacing` pixels apart
// along `length` pixels, else the round step above it that gives them that
// room. A round step keeps every label short and exact: a step such as 1.6
// would need its labels at one decimal, or they would name values beside
// their ticks.
std::vector<double> ticks(const ChartAxis& axis, double min, double max, double length, double spacing, double& step,
                          int& decimals)
{
    std::vector<double> out;
    // Written as a negated comparison so that limits that are not numbers fail it too. The
    // caller's step and decimals are then left untouched.
    if (!(max > min) || !std::isfinite(min) || !std::isfinite(max)) return out;
    const int fit = std::max(1, static_cast<int>(length / spacing));
    step = axis.Increment();
    // For 0 to 10 over 400 pixels at a spacing of 50, 8 steps fit. An increment of 0.2 would need
    // 50, so the least step is 1.25 and roundStepFrom gives 2. An increment that is zero, negative
    // or not exact in four decimals is replaced as well.
    if (!(step > 0.0) || (max - min) / step > fit || decimalsFor(step) < 0)
        step = roundStepFrom(std::max(step, (max - min) / fit));
    decimals = std::max(0, decimalsFor(step));
    // Each tick from its own multiple: adding the step up would drift.
    const double first = std::ceil(min / step - 1e-9);
    // The fixed count ends the loop even if rounding kept the value from passing the maximum.
    for (int i = 0; i < 2000; ++i) {
        const double v = (first + i) * step;
        // The slack keeps a tick that lies on the maximum when rounding has lifted it slightly
        // above.
        if (v > max + step * 1e-9) break;
        out.push_back(v);
    }
    return out;
}

} // namespace

void Chart::paintChart(QPainter& p, const QSize& size) const
{
    const Layout l = layoutFor(size);
    const QRect& plot = l.plot;
    // Pairs with the restore at the end, so the caller gets its pen, font and transformation back.
    p.save();
    p.fillRect(QRect(QPoint(0, 0), size), bgr(panelColour_));

    // Header lines.
    p.setFont(headerFont());
    p.setPen(Qt::blue);
    for (int i = 0; i < header_.size(); ++i)
        p.drawText(QRect(0, 6 + i * l.headerLineHeight, size.width(), l.headerLineHeight), Qt::AlignCenter,
                   header_.at(i));

    // The limits are read once here and used for grid, labels and series alike, which keeps them
    // aligned with each other.
    Mapper m{plot, bottom_.shownMinimum(), bottom_.shownMaximum(), bottom_.Inverted(), left_.shownMinimum(),
             left_.shownMaximum(), right_.shownMinimum(), right_.shownMaximum()};
    p.fillRect(plot, bgr(backWallColour_));

    // Grid, axes and labels.
    p.setFont(textFont());
    const QFontMetrics tm(textFont());
    QPen gridPen(QColor(190, 190, 190), 0, Qt::DotLine);
    double xstep = 1.0;
    int xdecimals = 0;
    const std::vector<double> xticks = ticks(bottom_, m.xmin, m.xmax, plot.width(),
                                             tm.horizontalAdvance(QStringLiteral("0000.0")) + 12, xstep, xdecimals);
    double lstep = 1.0;
    int ldecimals = 0;
    const std::vector<double> lticks = ticks(left_, m.lmin, m.lmax, plot.height(), tm.height() + 4, lstep, ldecimals);
    p.setPen(gridPen);
    // The vertical grid lines are drawn even when the horizontal axis is hidden, while the
    // horizontal ones follow the visibility of the left axis. The right axis has no grid of its
    // own.
    for (double v : xticks) p.drawLine(QPointF(m.px(v), plot.top()), QPointF(m.px(v), plot.bottom()));
    if (left_.Visible())
        for (double v : lticks) p.drawLine(QPointF(plot.left(), m.py(v, false)), QPointF(plot.right(), m.py(v, false)));

    p.setPen(Qt::black);
    // An outline one pixel wide reaches one pixel past the rectangle's width and height, so both
    // are reduced to stay on the plot.
    p.drawRect(plot.adjusted(0, 0, -1, -1));
    if (bottom_.Visible()) {
        for (double v : xticks) {
            const double x = m.px(v);
            p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
            if (bottom_.LabelsValues()) {
                const QString text = axisLabel(v, xdecimals);
                p.drawText(QRectF(x - 40, plot.bottom() + 5, 80, tm.height()), Qt::AlignHCenter | Qt::AlignTop, text);
            }
        }
        // Minor ticks between the labels.
        const int minor = bottom_.MinorTickCount();
        if (minor > 0 && !xticks.empty()) {
            // Nine minor ticks divide the step into ten parts. The loop starts one step before the
            // first label to fill the stretch left of it: with step 1, first label 12 and minimum
            // 11.5, it starts at 11 and draws from 11.5 on.
            const double sub = xstep / (minor + 1);
            for (double v = xticks.front() - xstep; v <= m.xmax; v += sub)
                if (v >= m.xmin) p.drawLine(QPointF(m.px(v), plot.bottom()), QPointF(m.px(v), plot.bottom() + 2));
        }
        if (!bottom_.Title().isEmpty())
            p.drawText(QRect(plot.left(), plot.bottom() + 6 + tm.height(), plot.width(), tm.height()), Qt::AlignCenter,
                       bottom_.Title());
    }
    auto verticalAxis = [&](const ChartAxis& axis, bool right) {
        if (!axis.Visible()) return;
        double step = lstep;
        int decimals = ldecimals;
        // The left axis reuses the ticks of the grid, so its labels stand on the grid lines. The
        // right axis has its own range and computes its own.
        const std::vector<double> t =
            right ? ticks(axis, m.rmin, m.rmax, plot.height(), tm.height() + 4, step, decimals) : lticks;
        const int x = right ? plot.right() : plot.left();
        const int dir = right ? 1 : -1;
        for (double v : t) {
            const double y = m.py(v, right);
            p.drawLine(QPointF(x, y), QPointF(x + dir * 4, y));
            const QString text = axisLabel(v, decimals);
            const QRectF r = right ? QRectF(x + 6, y - tm.height() / 2.0, 80, tm.height())
                                   : QRectF(x - 86, y - tm.height() / 2.0, 80, tm.height());
            p.drawText(r, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, text);
        }
        if (!axis.Title().isEmpty()) {
            p.save();
            const double cx = right ? size.width() - 6 - tm.height() / 2.0 : 6 + tm.height() / 2.0;
            // A title longer than the plot is high takes the chart's whole
            // height beside the plot (nothing else is drawn in its column),
            // and is shortened with an ellipsis only beyond that.
            QString title = axis.Title();
            double length = plot.height();
            double cy = plot.center().y();
            if (tm.horizontalAdvance(title) > plot.height()) {
                length = std::max(plot.height(), size.height() - 4);
                cy = size.height() / 2.0;
                title = tm.elidedText(title, Qt::ElideRight, static_cast<int>(length));
            }
            // The origin moves to the middle of the title before the rotation, so a rectangle
            // centred on 0, 0 is right for both directions. Its width runs along the height of the
            // chart.
            p.translate(cx, cy);
            p.rotate(right ? 90 : -90);
            p.drawText(QRectF(-length / 2.0, -tm.height() / 2.0, length, tm.height()), Qt::AlignCenter, title);
            p.restore();
        }
    };
    verticalAxis(left_, false);
    verticalAxis(right_, true);

    // Series, clipped to the plot.
    p.save();
    // After a zoom many points lie outside the range, and the clip cuts their lines at the edge of
    // the plot.
    p.setClipRect(plot);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const auto& sp : series_) {
        const ChartSeries& s = *sp;
        if (!s.Active()) continue;
        const bool onRight = s.VerticalAxis() == 1;
        const auto& pts = s.points();
        if (s.Kind() == chartLine && s.LinePenStyle() != 5) {
            QPen pen(bgr(s.Color()), std::max(1, s.LinePenWidth()), penStyle(s.LinePenStyle()));
            // Each piece joins a point to the one before it and takes the colour of the later one.
            // With points A, B, null, C, D the pieces A to B and C to D are drawn, and the gap
            // stays open.
            for (std::size_t i = 1; i < pts.size(); ++i) {
                if (pts[i].isNull || pts[i - 1].isNull) continue;
                pen.setColor(bgr(pts[i].colour));
                p.setPen(pen);
                p.drawLine(QPointF(m.px(pts[i - 1].x), m.py(pts[i - 1].y, onRight)),
                           QPointF(m.px(pts[i].x), m.py(pts[i].y, onRight)));
            }
        }
        if (s.PointerVisible()) {
            p.setPen(QPen(bgr(s.PointerPenColor()), 1));
            for (const ChartPoint& pt : pts) {
                if (pt.isNull) continue;
                p.setBrush(bgr(pt.colour));
                drawMarker(p, s.PointerStyle(), QPointF(m.px(pt.x), m.py(pt.y, onRight)), s.PointerHorizontalSize(),
                           s.PointerVerticalSize());
            }
            p.setBrush(Qt::NoBrush);
        }
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.restore();

    // Point labels with their connectors (may reach outside the plot).
    for (const auto& sp : series_) {
        const ChartSeries& s = *sp;
        if (!s.Active() || !s.MarksVisible()) continue;
        const bool onRight = s.VerticalAxis() == 1;
        for (const ChartPoint& pt : s.points()) {
            if (pt.isNull) continue;
            const QString text = s.MarksStyle() == chartMarksLabel ? pt.label : axisLabel(pt.y, 2);
            if (text.isEmpty()) continue;
            const QPointF at(m.px(pt.x), m.py(pt.y, onRight));
            // The clip no longer applies here, so a label whose point lies outside the plot has to
            // be skipped by hand.
            if (!plot.contains(at.toPoint())) continue;
            const double len = s.MarksArrowLength();
            const QPointF end(at.x(), at.y() - len);
            if (s.MarksArrowVisible()) {
                p.setPen(QPen(Qt::white, 1));
                p.drawLine(at, end);
            }
            const int w = tm.horizontalAdvance(text) + 6;
            const int h = tm.height() + 2;
            // A positive length puts the box above the point, a negative one below. For a point at
            // y 100 and a box 16 high, length 10 covers 74 to 90 and length -10 covers 110 to 126.
            const QRectF box(end.x() - w / 2.0, len >= 0 ? end.y() - h : end.y(), w, h);
            p.setPen(Qt::gray);
            p.setBrush(QColor(255, 255, 225));
            p.drawRect(box);
            p.setBrush(Qt::NoBrush);
            p.setPen(Qt::black);
            p.drawText(box, Qt::AlignCenter, text);
        }
    }

    // Legend with a shadow of 2 pixels.
    if (!l.legend.isNull()) {
        p.fillRect(l.legend.translated(2, 2), Qt::darkGray);
        p.fillRect(l.legend, bgr(legendColour_));
        p.setPen(Qt::black);
        p.drawRect(l.legend.adjusted(0, 0, -1, -1));
        for (const auto& e : l.entries) {
            const ChartSeries& s = *series_[static_cast<std::size_t>(e.series)];
            // The legend shows the colour of the series, whereas its points and line pieces carry
            // their own colours.
            p.fillRect(e.box, bgr(s.Color()));
            p.setPen(Qt::black);
            p.drawRect(e.box.adjusted(0, 0, -1, -1));
            p.drawText(e.text, s.Title());
        }
    }
    p.restore();
}

void Chart::render(QPainter& painter, const QRect& target, const QSize& logicalSize) const
{
    painter.save();
    painter.translate(target.topLeft());
    // Lays the chart out at the logical size and stretches the result. From 900 by 560 onto 4500
    // by 2800 the factor is 5, so 12-pixel text is drawn 60 high. Different factors for width and
    // height would distort it; printOn matches the shapes first.
    painter.scale(static_cast<double>(target.width()) / std::max(1, logicalSize.width()),
                  static_cast<double>(target.height()) / std::max(1, logicalSize.height()));
    paintChart(painter, logicalSize);
    painter.restore();
}

QImage Chart::toImage(const QSize& size) const
{
    // A new image holds undefined pixels; that does no harm because paintChart begins by filling
    // the whole size.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    paintChart(p, size);
    return image;
}

void Chart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintChart(p, size());
    if (dragging_ && !pressCancelled_) {
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawRect(QRect(dragStart_, dragNow_).normalized());
    }
}

// ---- zoom

void Chart::zoomToRect(const QRect& pixels)
{
    const QRect r = pixels.normalized();
    // Saved on the first zoom only, so UndoZoom returns from several nested zooms in one step. The
    // order left, right, bottom must match the array in UndoZoom.
    if (!zoomed_) {
        unzoomed_ = {SavedRange{left_.automatic_, left_.shownMinimum(), left_.shownMaximum()},
                     SavedRange{right_.automatic_, right_.shownMinimum(), right_.shownMaximum()},
                     SavedRange{bottom_.automatic_, bottom_.shownMinimum(), bottom_.shownMaximum()}};
    }
    // All limits are read before the first axis is changed, since the conversion depends on the
    // ranges that are about to be replaced.
    const double x0 = xPixelToValue(r.left()), x1 = xPixelToValue(r.right());
    const double l0 = yPixelToValue(left_, r.bottom()), l1 = yPixelToValue(left_, r.top());
    const double r0 = yPixelToValue(right_, r.bottom()), r1 = yPixelToValue(right_, r.top());
    // Writes the fields directly because setMinimum and setMaximum would each request a repaint.
    // On an inverted axis the left pixel has the larger value, hence the sorting.
    auto set = [](ChartAxis& a, double lo, double hi) {
        a.automatic_ = false;
        a.min_ = std::min(lo, hi);
        a.max_ = std::max(lo, hi);
    };
    set(bottom_, x0, x1);
    set(left_, l0, l1);
    set(right_, r0, r1);
    zoomed_ = true;
    changed();
}

void Chart::UndoZoom()
{
    if (!zoomed_) return;
    ChartAxis* axes[] = {&left_, &right_, &bottom_};
    for (int i = 0; i < 3; ++i) {
        // An axis that was automatic becomes so again and follows data added during the zoom; its
        // restored limits then go unused.
        axes[i]->automatic_ = unzoomed_[static_cast<std::size_t>(i)].automatic;
        axes[i]->min_ = unzoomed_[static_cast<std::size_t>(i)].min;
        axes[i]->max_ = unzoomed_[static_cast<std::size_t>(i)].max;
    }
    zoomed_ = false;
    changed();
}

// ---- mouse

namespace {

int32_t buttonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int32_t shiftCode(Qt::KeyboardModifiers m)
{
    // The bits add up: Shift with Ctrl gives 3, and Shift with Alt gives 5.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

} // namespace

void Chart::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // Cleared before the event is raised, so that a CancelMouse call in the handler is still seen
    // afterwards.
    pressCancelled_ = false;
    runGuarded(QStringLiteral("Chart_MouseDown"),
               [&] { OnMouseDown.raise(buttonCode(event->button()), shiftCode(event->modifiers()), pos.x(), pos.y()); });
    if (pressCancelled_ || !plotRect().contains(pos)) return;
    // Dragging and panning begin only inside the plot. dragNow_ starts at the pressed point, as
    // panning measures its first movement from there.
    dragStart_ = dragNow_ = pos;
    dragging_ = event->button() == Qt::LeftButton;
    panning_ = event->button() == Qt::RightButton;
}

void Chart::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    runGuarded(QStringLiteral("Chart_MouseMove"),
               [&] { OnMouseMove.raise(shiftCode(event->modifiers()), pos.x(), pos.y()); });
    if (panning_) {
        // Panning moves the kilometre axis only.
        const double delta = xPixelToValue(dragNow_.x()) - xPixelToValue(pos.x());
        // Panning needs fixed limits. Zooming to the full plot keeps the visible range but turns
        // automatic mode off and saves the original, so UndoZoom takes back a pan as well.
        if (!zoomed_) zoomToRect(plotRect());
        // The value under the pointer moves along with it. On an axis of 0 to 100 over 200 pixels,
        // a move of 20 to the right gives a delta of -10 and shows -10 to 90. Storing the position
        // afterwards makes the next move count from here.
        bottom_.min_ += delta;
        bottom_.max_ += delta;
        dragNow_ = pos;
        changed();
    } else if (dragging_) {
        dragNow_ = pos;
        update();
    }
}

void Chart::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (dragging_) {
        dragging_ = false;
        const QPoint d = pos - dragStart_;
        // A drag of 40 right and 30 down zooms in, while one of 20 to the left undoes the zoom.
        // Moving 3 pixels or less both ways counts as a click and changes nothing.
        if (d.x() > 3 && d.y() > 3)
            zoomToRect(QRect(dragStart_, pos));
        else if (d.x() < -3 || d.y() < -3)
            UndoZoom();
        update();
    }
    panning_ = false;
}

void Chart::dragEnterEvent(QDragEnterEvent* event)
{
    // The drag has to be accepted on entry, or no move events would follow to raise DragOver.
    event->acceptProposedAction();
}

void Chart::dragMoveEvent(QDragMoveEvent* event)
{
    const QPoint pos = event->position().toPoint();
    runGuarded(QStringLiteral("Chart_DragOver"), [&] { DragOver.raise(pos.x(), pos.y()); });
    event->acceptProposedAction();
}

// ---- printing and saving

void Chart::printOn(QPrinter& printer) const
{
    // Full page makes the painter start at the edge of the paper. The margins below are
    // percentages of the whole sheet, in the order left, top, right, bottom, and would otherwise
    // be added to the printer's own.
    printer.setFullPage(true);
    QPainter p(&printer);
    if (!p.isActive()) vb::raise(vb::err::PrinterError, QStringLiteral("Chart"));
    const QRect page = printer.pageLayout().fullRectPixels(printer.resolution());
    const auto& mg = print_.margins;
    QRect target(QPoint(page.left() + static_cast<int>(page.width() * mg[0] / 100.0),
                        page.top() + static_cast<int>(page.height() * mg[1] / 100.0)),
                 QPoint(page.right() - static_cast<int>(page.width() * mg[2] / 100.0),
                        page.bottom() - static_cast<int>(page.height() * mg[3] / 100.0)));
    // The chart keeps its on-screen look; a higher detail lays it out on a
    // larger canvas, so lines and text come out finer.
    QSize logical = size().width() >= 200 && size().height() >= 150 ? size() : QSize(900, 560);
    // Detail runs from -100 to 100 and gives factors from 0.75 to 1.25. At 100 a canvas 900 wide
    // becomes 1125 and is fitted into the same area, so texts and lines shrink in proportion.
    const double finer = 1.0 + std::clamp(print_.detail, -100, 100) / 400.0;
    logical = QSize(static_cast<int>(logical.width() * finer), static_cast<int>(logical.height() * finer));
    if (print_.proportional) {
        // The largest size of the same shape that fits the area; it is centred across the page but
        // stays at the top margin.
        const QSize fitted = logical.scaled(target.size(), Qt::KeepAspectRatio);
        target = QRect(target.left() + (target.width() - fitted.width()) / 2, target.top(), fitted.width(),
                       fitted.height());
    } else {
        // Fill the area: the canvas takes the area's shape.
        logical.setHeight(std::max(1, logical.width() * target.height() / std::max(1, target.width())));
    }
    render(p, target, logical);
}

bool Chart::exportPicture(const QString& path) const
{
    const QString ext = QFileInfo(path).suffix().toLower();
    // A chart that is hidden or not yet laid out may be tiny; it is then exported at a fixed
    // readable size.
    const QSize logical = size().width() >= 200 && size().height() >= 150 ? size() : QSize(900, 560);
    // The data goes to a temporary file that replaces the target at commit. A failed export
    // therefore leaves an existing picture untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (ext == QLatin1String("svg")) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(logical);
        svg.setViewBox(QRect(QPoint(0, 0), logical));
        svg.setTitle(header_.isEmpty() ? QString() : header_.front());
        QPainter p;
        if (!p.begin(&svg)) return false;
        paintChart(p, logical);
        // The generator writes out its drawing when painting ends, so this has to come before the
        // commit.
        p.end();
    } else {
        const char* format = ext == QLatin1String("bmp")                                  ? "BMP"
                             : (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) ? "JPEG"
                             : ext == QLatin1String("png")                                ? "PNG"
                                                                                          : nullptr;
        // The extension alone decides the format. An unknown one is refused here, after the file
        // was opened, so the pending write is cancelled.
        if (!format || !toImage(logical).save(&file, format)) {
            file.cancelWriting();
            return false;
        }
    }
    return file.commit();
}

bool Chart::ShowExportDialog() { return ShowExportDialog({}, {}, {}); }

bool Chart::ShowExportDialog(const QString& title, const QString& filter, const QString& initDir)
{
    FileDialogRequest request;
    request.title = title.isEmpty() ? QStringLiteral("Grafiek exporteren") : title;
    request.filter = !filter.isEmpty() ? filter
                                       : QStringLiteral("PNG-afbeelding (*.png)|*.png|JPEG-afbeelding (*.jpg)|*.jpg;*.jpeg|"
                                                        "Bitmap (*.bmp)|*.bmp|SVG-tekening (*.svg)|*.svg");
    request.initDir = initDir;
    request.defaultExt = QStringLiteral("png");
    request.mustExist = false;
    const std::optional<QString> chosen = ShowSave(request);
    // False means the user cancelled; a picture that cannot be written raises an error instead, so
    // callers can tell the two apart.
    if (!chosen || chosen->isEmpty()) return false;
    QString path = *chosen;
    static const QStringList known = {"png", "jpg", "jpeg", "bmp", "svg"};
    // A name such as "reach.v2" has an extension that exportPicture would refuse, so it becomes
    // "reach.v2.png".
    if (!known.contains(QFileInfo(path).suffix().toLower())) path += QStringLiteral(".png");
    if (exportPicture(path)) {
        lastExportFolder_ = QFileInfo(path).absolutePath();
        return true;
    }
    vb::raise(vb::err::PathFileAccessError, QStringLiteral("Chart"),
              QStringLiteral("Het bestand '%1' kan niet geschreven worden.").arg(path));
}

// ---------------------------------------------------------------- previewer

void ChartPreviewer::Execute()
{
    if (!chart_) vb::raise(vb::err::ObjectVariableNotSet, QStringLiteral("ChartPreviewer"));
    // An installed handler stands in for both printer and dialog, so nothing below runs.
    if (previewHandler()) {
        previewHandler()(*chart_, title_);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // The printer and paper of the printer setup; the chart's own settings
    // choose the orientation.
    const PrinterObject current = Printer();
    // For a PDF target or without a valid printer the name is not passed on, and the QPrinter
    // keeps its own choice.
    if (current.isValid() && !current.isPdf()) printer.setPrinterName(current.DeviceName());
    if (const std::optional<PageSetup> setup = chosenPageSetup()) printer.setPageSize(setup->pageSize);
    printer.setPageOrientation(chart_->PrintSettings().landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintPreviewDialog dialog(&printer, chart_->window());
    dialog.setWindowTitle(title_);
    fitPreviewToItsToolbar(dialog);
    Chart* chart = chart_;
    // Must be connected before exec. The dialog asks for the pages again when its settings change,
    // so printOn can run several times. The chart has to outlive the dialog, as the lambda keeps a
    // bare pointer to it.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [chart](QPrinter* target) { runGuarded(QStringLiteral("ChartPreviewer"), [&] { chart->printOn(*target); }); });
    dialog.exec();
}

// The old handler is taken out of the slot before the body fills it. Hooks therefore nest and must
// be destroyed in reverse order.
ChartPreviewHook::ChartPreviewHook(Handler handler) : previous_(std::move(previewHandler()))
{
    previewHandler() = std::move(handler);
}

ChartPreviewHook::~ChartPreviewHook()
{
    previewHandler() = std::move(previous_);
}

} // namespace forms
