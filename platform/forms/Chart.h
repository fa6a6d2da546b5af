#pragma once
// The chart control: line and marker series along a horizontal value axis,
// drawn with QPainter. It offers exactly what the program's river-profile
// chart uses: series of two kinds, null points as gaps, point labels with
// connectors, marker shapes, a left, a right and a bottom axis (the bottom
// one may run inverted), a legend, header lines, panel/legend/back-wall
// colours, zooming by dragging and undoing it, pixel <-> value helpers,
// printing with a previewer and saving as a picture.
//
// Colours are 0x00BBGGRR values at every member, as elsewhere in the
// program. Series and points are numbered from 0 in the order they were
// added; removing all series starts the numbering again.
#include "vb/Event.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPrinter;
class QImage;

namespace forms {

class Chart;

// Series kinds the chart draws.
enum ChartSeriesKind : int32_t {
    chartLine = 0,   // line through the points, with point markers
    chartPoint = 4,  // point markers only
};

// Marker shapes, with the codes the program passes.
enum ChartMarkerStyle : int32_t {
    chartMarkerRectangle = 0,
    chartMarkerCircle = 1,
    chartMarkerTriangleUp = 2,
    chartMarkerTriangleDown = 3,
    chartMarkerDiamond = 7,
    chartMarkerSmallDot = 8,
};

// Line pen styles.
enum ChartPenStyle : int32_t {
    chartPenSolid = 0,
    chartPenDash = 1,
    chartPenDot = 2,
};

// Point label style: the point's own label.
inline constexpr int32_t chartMarksLabel = 2;

struct ChartPoint {
    double x = 0.0;
    double y = 0.0;
    QString label;
    int32_t colour = 0;
    bool isNull = false;
};

class ChartSeries {
public:
    ChartSeries(Chart* owner, int32_t kind);

    int32_t Kind() const { return kind_; }

    const QString& Title() const { return title_; }
    void setTitle(const QString& v);
    int32_t Color() const { return colour_; }
    void setColor(int32_t v);
    bool Active() const { return active_; }
    void setActive(bool v);
    bool ShowInLegend() const { return showInLegend_; }
    void setShowInLegend(bool v);
    // 0 left, 1 right.
    int32_t VerticalAxis() const { return verticalAxis_; }
    void setVerticalAxis(int32_t v);

    // Point labels ("marks").
    bool MarksVisible() const { return marksVisible_; }
    void setMarksVisible(bool v);
    int32_t MarksStyle() const { return marksStyle_; }
    void setMarksStyle(int32_t v);
    bool MarksArrowVisible() const { return marksArrowVisible_; }
    void setMarksArrowVisible(bool v);
    // Connector length in pixels; negative puts the label below the point.
    int32_t MarksArrowLength() const { return marksArrowLength_; }
    void setMarksArrowLength(int32_t v);

    int32_t LinePenStyle() const { return penStyle_; }
    void setLinePenStyle(int32_t v);
    int32_t LinePenWidth() const { return penWidth_; }
    void setLinePenWidth(int32_t v);

    // Point markers. The sizes are half extents in pixels: a marker of size
    // 3 by 3 covers 7 by 7 pixels around its point.
    bool PointerVisible() const { return pointerVisible_; }
    void setPointerVisible(bool v);
    int32_t PointerStyle() const { return pointerStyle_; }
    void setPointerStyle(int32_t v);
    int32_t PointerHorizontalSize() const { return pointerWidth_; }
    void setPointerHorizontalSize(int32_t v);
    int32_t PointerVerticalSize() const { return pointerHeight_; }
    void setPointerVerticalSize(int32_t v);
    int32_t PointerPenColor() const { return pointerPen_; }
    void setPointerPenColor(int32_t v);

    // Points. A point index outside 0 .. Count()-1 raises error 9.
    int32_t AddXY(double x, double y, const QString& label, int32_t colour);
    int32_t AddNullXY(double x, double y, const QString& label);
    int32_t Count() const { return static_cast<int32_t>(points_.size()); }
    double XValue(int32_t i) const;
    double YValue(int32_t i) const;
    void setYValue(int32_t i, double v);
    int32_t PointColor(int32_t i) const;
    void setPointColor(int32_t i, int32_t colour);
    QString PointLabel(int32_t i) const;
    bool IsNull(int32_t i) const;
    void Clear();

    // The value on this series' bottom (horizontal) and own vertical axis at
    // a pixel column or row of the chart.
    double XScreenToValue(int32_t px) const;
    double YScreenToValue(int32_t py) const;
    // The pixel of a value on the same axes.
    int32_t CalcXPosValue(double v) const;
    int32_t CalcYPosValue(double v) const;

    const std::vector<ChartPoint>& points() const { return points_; }

private:
    const ChartPoint& at(int32_t i) const;
    void changed();

    Chart* owner_;
    int32_t kind_;
    QString title_;
    int32_t colour_ = 0xFF0000;
    bool active_ = true;
    bool showInLegend_ = true;
    int32_t verticalAxis_ = 0;
    bool marksVisible_ = false;
    int32_t marksStyle_ = chartMarksLabel;
    bool marksArrowVisible_ = true;
    int32_t marksArrowLength_ = 8;
    int32_t penStyle_ = chartPenSolid;
    int32_t penWidth_ = 1;
    bool pointerVisible_;
    int32_t pointerStyle_ = chartMarkerRectangle;
    int32_t pointerWidth_ = 4;
    int32_t pointerHeight_ = 4;
    int32_t pointerPen_ = 0;
    std::vector<ChartPoint> points_;
};

class ChartAxis {
public:
    explicit ChartAxis(Chart* owner, bool horizontal);

    // Automatic: the range follows the data of the series on this axis.
    // Writing the minimum or the maximum switches it off.
    bool Automatic() const { return automatic_; }
    void setAutomatic(bool v);
    // Each write is taken on its own, as it comes: the callers widen the
    // range first, so that no write puts the minimum above the maximum.
    double Minimum() const;
    void setMinimum(double v);
    double Maximum() const;
    void setMaximum(double v);
    // Label step; 0 picks one from the range.
    double Increment() const { return increment_; }
    void setIncrement(double v);
    bool Inverted() const { return inverted_; }
    void setInverted(bool v);
    bool Visible() const { return visible_; }
    void setVisible(bool v);
    const QString& Title() const { return title_; }
    void setTitle(const QString& v);
    // The label option of the axis: labels show the axis values.
    bool LabelsValues() const { return labelsValues_; }
    void setLabelsValues(bool v);
    int32_t MinorTickCount() const { return minorTicks_; }
    void setMinorTickCount(int32_t v);

    // The range in use (the data range when automatic).
    double shownMinimum() const;
    double shownMaximum() const;

private:
    friend class Chart;
    Chart* owner_;
    bool horizontal_;
    bool automatic_ = true;
    double min_ = 0.0;
    double max_ = 1.0;
    double increment_ = 0.0;
    bool inverted_ = false;
    bool visible_ = true;
    QString title_;
    bool labelsValues_ = true;
    int32_t minorTicks_ = 0;
};

// How the chart goes on paper.
struct ChartPrintSettings {
    int32_t detail = 0;            // -100 .. 100: higher prints finer (smaller text)
    bool proportional = true;      // keep the chart's shape on the page
    bool landscape = false;
    std::array<double, 4> margins{15, 15, 15, 15}; // left, top, right, bottom, % of the page
};

class Chart : public QWidget {
public:
    explicit Chart(QWidget* parent = nullptr);
    ~Chart() override;

    // ---- series
    void RemoveAllSeries();
    int32_t AddSeries(int32_t kind);
    int32_t SeriesCount() const { return static_cast<int32_t>(series_.size()); }
    // Error 9 outside 0 .. SeriesCount()-1.
    ChartSeries& Series(int32_t index);
    const ChartSeries& Series(int32_t index) const;

    // ---- axes
    ChartAxis& LeftAxis() { return left_; }
    ChartAxis& RightAxis() { return right_; }
    ChartAxis& BottomAxis() { return bottom_; }
    const ChartAxis& LeftAxis() const { return left_; }
    const ChartAxis& RightAxis() const { return right_; }
    const ChartAxis& BottomAxis() const { return bottom_; }

    // ---- header lines
    void HeaderClear();
    void HeaderAdd(const QString& line);
    int32_t HeaderCount() const { return static_cast<int32_t>(header_.size()); }
    QString HeaderLine(int32_t i) const;
    void setHeaderLine(int32_t i, const QString& line);
    const QStringList& header() const { return header_; }

    // ---- colours
    int32_t PanelColor() const { return panelColour_; }
    void setPanelColor(int32_t v);
    int32_t LegendColor() const { return legendColour_; }
    void setLegendColor(int32_t v);
    int32_t BackWallColor() const { return backWallColour_; }
    void setBackWallColor(int32_t v);
    bool LegendVisible() const { return legendVisible_; }
    void setLegendVisible(bool v);

    // ---- zoom and drawing
    void UndoZoom();
    bool zoomed() const { return zoomed_; }
    // Zooms to a rectangle of chart pixels (what a drag does).
    void zoomToRect(const QRect& pixels);
    void Repaint();
    // Ends the chart's own handling of the mouse press being delivered (no
    // zoom rectangle follows it).
    void CancelMouse();

    // ---- pixels and values (chart pixels, the widget's own coordinates)
    QRect plotRect() const;
    double xPixelToValue(double px) const;
    double yPixelToValue(const ChartAxis& axis, double py) const;
    double xValueToPixel(double v) const;
    double yValueToPixel(const ChartAxis& axis, double v) const;

    // ---- printing and saving
    ChartPrintSettings& PrintSettings() { return print_; }
    const ChartPrintSettings& PrintSettings() const { return print_; }
    // Draws the chart into a rectangle of any paint device; the chart is
    // laid out as if it were a widget of the given logical size.
    void render(QPainter& painter, const QRect& target, const QSize& logicalSize) const;
    QImage toImage(const QSize& size) const;
    // Prints one page on the printer with the print settings.
    void printOn(QPrinter& printer) const;
    // Writes a picture; the format follows the name's extension (png, jpg,
    // jpeg, bmp, svg). False when the file cannot be written.
    bool exportPicture(const QString& path) const;
    // The export dialog: the user chooses a format and a file, the chart
    // writes it. False when cancelled or not written. The caller may give the
    // dialog's title and filter in its own language (empty: the chart's
    // Dutch texts) and the folder to propose; a folder chosen in it is
    // proposed next time.
    bool ShowExportDialog();
    bool ShowExportDialog(const QString& title, const QString& filter, const QString& initDir);
    // The folder of the last picture written through the export dialog;
    // empty before the first.
    QString LastExportFolder() const { return lastExportFolder_; }

    // ---- events (chart pixels)
    vb::Event<int32_t /*button*/, int32_t /*shift*/, int32_t /*x*/, int32_t /*y*/> OnMouseDown;
    vb::Event<int32_t /*shift*/, int32_t /*x*/, int32_t /*y*/> OnMouseMove;
    vb::Event<int32_t /*x*/, int32_t /*y*/> DragOver;

    // Called by the series and axes after a change.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;

private:
    struct Layout;
    Layout layoutFor(const QSize& size) const;
    void paintChart(QPainter& p, const QSize& size) const;

    std::vector<std::unique_ptr<ChartSeries>> series_;
    ChartAxis left_;
    ChartAxis right_;
    ChartAxis bottom_;
    QStringList header_;
    QString lastExportFolder_;
    int32_t panelColour_;
    int32_t legendColour_ = 0xFFFFFF;
    int32_t backWallColour_ = 0xFFFFFF;
    bool legendVisible_ = true;
    ChartPrintSettings print_;

    // Zoom state: the ranges before the first zoom.
    struct SavedRange {
        bool automatic;
        double min, max;
    };
    bool zoomed_ = false;
    std::array<SavedRange, 3> unzoomed_{};
    bool pressCancelled_ = false;
    bool dragging_ = false;
    bool panning_ = false;
    QPoint dragStart_;
    QPoint dragNow_;
};

// The previewer: shows a chart's page before printing it. Printing,
// page set-up and paging happen inside its window.
class ChartPreviewer {
public:
    Chart* chart() const { return chart_; }
    void setChart(Chart* chart) { chart_ = chart; }
    const QString& Title() const { return title_; }
    void setTitle(const QString& v) { title_ = v; }
    // Shows the preview modally.
    void Execute();

private:
    Chart* chart_ = nullptr;
    QString title_;
};

// Test hook: replaces the preview window. The handler gets the chart and
// the title while the preview would be open; restored on destruction.
class ChartPreviewHook {
public:
    using Handler = std::function<void(Chart&, const QString&)>;
    explicit ChartPreviewHook(Handler handler);
    ~ChartPreviewHook();
    ChartPreviewHook(const ChartPreviewHook&) = delete;
    ChartPreviewHook& operator=(const ChartPreviewHook&) = delete;

private:
    Handler previous_;
};

} // namespace forms
