#pragma once
// ActiveSplitter: lays out two or three of the host's own widgets as panes
// (a left pane, an optional right pane beside it, an optional bottom pane
// under both) with bars between them that the user drags to move the
// split. The control draws nothing: it adds its four bars to the host's
// window as named child widgets and changes the panes only through their
// position and size.
//
// Sizes are in the units of the host window: twips, or pixels when the host
// window's "ScaleMode" property is 3. Panes take positions in those units
// through a twips adapter over their pixel geometry; a negative width or
// height is refused (380), which the layouts rely on to squeeze a pane out.
// All layout arithmetic is 32-bit; property values are kept as 16-bit
// values (clamped when they are set).
#include "forms/UserControl.h"
#include "vb/Event.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace ovnlgnd {

class MouseRelay;

// The Style bits: which bars exist.
enum Style : int32_t { frstVertical = 1, frstHorizontal = 2, frstBoth = 3 };

// A bar of the splitter: a plain coloured strip with mouse events.
class SplitterBar : public QWidget {
public:
    SplitterBar(const QString& name, QWidget* parent);
    int32_t BackColor() const { return color_; }
    void setBackColor(int32_t color);
    MouseRelay* mouse;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int32_t color_ = 0;
};

class ActiveSplitter : public forms::UserControl {
    Q_OBJECT
    // The property page sets these by name with a number; they are kept as
    // 16-bit values.
    Q_PROPERTY(double SpaceOnLeft READ spaceOnLeftValue WRITE setSpaceOnLeftValue)
    Q_PROPERTY(double SpaceInCenter READ spaceInCenterValue WRITE setSpaceInCenterValue)
    Q_PROPERTY(double SpaceOnRight READ spaceOnRightValue WRITE setSpaceOnRightValue)
    Q_PROPERTY(double SpaceOnBottom READ spaceOnBottomValue WRITE setSpaceOnBottomValue)
    Q_PROPERTY(double BarWidth READ barWidthValue WRITE setBarWidthValue)
    Q_PROPERTY(double MinimumHeightTopPane READ minimumHeightTopPaneValue WRITE setMinimumHeightTopPaneValue)
    Q_PROPERTY(double MinimumHeightBottomPane READ minimumHeightBottomPaneValue WRITE setMinimumHeightBottomPaneValue)

public:
    explicit ActiveSplitter(QWidget* parent = nullptr);
    ~ActiveSplitter() override;

    // Takes the panes (the left one is required: error 0x80040000 without
    // it) and the optional container of the bars; sets Style from the panes
    // and adds the bars. The next Resize lays the panes out.
    void Initialize(QWidget* objLeft, QWidget* objRight, QWidget* objBottom, QWidget* objContainer = nullptr);
    // The first layout after Initialize, then re-layouts.
    void Resize();
    // Lets go of the panes and removes the bars; Initialize may follow.
    void Remove();
    void About();
    // The property pages a designer shows for the control.
    static QStringList PropertyPages() { return {QStringLiteral("Splitter")}; }

    int16_t SpaceOnLeft() const { return spaceOnLeft_; }
    void setSpaceOnLeft(int32_t v);
    int16_t SpaceInCenter() const { return spaceInCenter_; }
    void setSpaceInCenter(int32_t v);
    int16_t SpaceOnRight() const { return spaceOnRight_; }
    void setSpaceOnRight(int32_t v);
    int16_t SpaceOnBottom() const { return spaceOnBottom_; }
    void setSpaceOnBottom(int32_t v);
    int16_t BarWidth() const { return barWidth_; }
    void setBarWidth(int32_t v);
    int32_t Style() const { return style_; }
    void setStyle(int32_t v);
    int32_t BackColor() const { return backColor_; }
    // At run time the visible bars take the colour at once.
    void setBackColor(int32_t v);
    int16_t MinimumHeightTopPane() const { return minimumTop_; }
    void setMinimumHeightTopPane(int32_t v);
    int16_t MinimumHeightBottomPane() const { return minimumBottom_; }
    void setMinimumHeightBottomPane(int32_t v);
    // Kept in the host's property bag only.
    int16_t SpaceOnTop() const { return spaceOnTop_; }
    int16_t ReservedSpaceTop() const { return reservedTop_; }
    int16_t ReservedSpaceBottom() const { return reservedBottom_; }

    vb::Event<bool&> BeforeHorizontalResize;
    vb::Event<> AfterHorizontalResize;
    vb::Event<bool&> BeforeVerticalResize;
    vb::Event<> AfterVerticalResize;

    // ---- state (read-only, for hosts' tests) ------------------------------------
    bool LaidOut() const { return laidOut_; }
    bool Dragging() const { return dragging_; }
    // The left pane's width kept while the right pane is squeezed out.
    int32_t LeftWidth() const { return leftWidth_; }
    int32_t CollapsedSize() const { return collapsedSize_; }
    SplitterBar* bar(const QString& name) const;

    // The bars' mouse events, x and y in twips of the bar (as the bars
    // report them); public so that a host's test can drive a drag exactly.
    void horizontalBarDown();
    void horizontalBarMove(float yTwips);
    void horizontalBarUp();
    void verticalBarDown();
    void verticalBarMove(float xTwips);
    void verticalBarUp();

    // A value for a 16-bit property: rounded to whole units, halves to
    // even, clamped to the 16-bit range.
    static int16_t toInt16(double value);

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const forms::PropertyBag& bag) override;
    void UserControl_WriteProperties(forms::PropertyBag& bag) override;
    void UserControl_Resize() override;

private:
    double spaceOnLeftValue() const { return spaceOnLeft_; }
    void setSpaceOnLeftValue(double v) { setSpaceOnLeft(toInt16(v)); }
    double spaceInCenterValue() const { return spaceInCenter_; }
    void setSpaceInCenterValue(double v) { setSpaceInCenter(toInt16(v)); }
    double spaceOnRightValue() const { return spaceOnRight_; }
    void setSpaceOnRightValue(double v) { setSpaceOnRight(toInt16(v)); }
    double spaceOnBottomValue() const { return spaceOnBottom_; }
    void setSpaceOnBottomValue(double v) { setSpaceOnBottom(toInt16(v)); }
    double barWidthValue() const { return barWidth_; }
    void setBarWidthValue(double v) { setBarWidth(toInt16(v)); }
    double minimumHeightTopPaneValue() const { return minimumTop_; }
    void setMinimumHeightTopPaneValue(double v) { setMinimumHeightTopPane(toInt16(v)); }
    double minimumHeightBottomPaneValue() const { return minimumBottom_; }
    void setMinimumHeightBottomPaneValue(double v) { setMinimumHeightBottomPane(toInt16(v)); }

    // ---- units --------------------------------------------------------------------------
    bool inPixels() const { return scaleMode_ == 3; }
    int32_t readScaleMode() const;
    QWidget* container() const;
    QWidget* barParent() const;
    int32_t ContainerWidth() const;
    int32_t ContainerHeight() const;
    double Left(const QWidget* w) const;
    double Top(const QWidget* w) const;
    double Width(const QWidget* w) const;
    double Height(const QWidget* w) const;
    void setLeft(QWidget* w, double v) const;
    void setTop(QWidget* w, double v) const;
    void setWidth(QWidget* w, double v) const;
    void setHeight(QWidget* w, double v) const;
    void computeSpaces();

    // ---- layout (SplitterLayout.cpp) ---------------------------------------------------
    void firstLayout(int32_t W, int32_t H);
    void RelayoutPanes();
    void LayoutSidePanes(int32_t h, int32_t W);
    void LayoutTopBottomPanes(int32_t H, int32_t W);
    void LayoutThreePanes(int32_t H, int32_t W);
    void PlaceBottomPane(int32_t H, int32_t W);
    void ApplyHorizontalSplit();
    void ApplyVerticalSplit();
    void reportFailure(const std::exception& error) const;

    SplitterBar* addBar(const QString& name);
    // Stores a 16-bit property and marks it changed.
    void store16(int16_t& field, int32_t value, const char* name);
    // A drag's start on a visible bar: asks the host, then shows the
    // feedback bar where `place` puts it.
    void startBarDrag(const vb::Event<bool&>& before, SplitterBar* feedback, const std::function<void()>& place);

    int16_t spaceOnLeft_ = 0, spaceInCenter_ = 0, spaceOnRight_ = 0, spaceOnBottom_ = 0, spaceOnTop_ = 0;
    int16_t reservedTop_ = 0, reservedBottom_ = 0;
    int16_t barWidth_ = 60, minimumTop_ = 300, minimumBottom_ = 300;
    int32_t style_ = frstVertical;
    int32_t backColor_ = static_cast<int32_t>(0x8000000Fu);

    int32_t sideSpace_ = 0, vertSpace_ = 0, topSpace_ = 0, collapsedSize_ = 0;
    int32_t scaleMode_ = 1;
    bool laidOut_ = false;
    bool dragging_ = false;
    int32_t leftWidth_ = 0;
    QPointer<QWidget> left_, right_, bottom_, container_;
    QPointer<SplitterBar> picVSplitter_, imgVSplitter_, picHSplitter_, imgHSplitter_;
};

} // namespace ovnlgnd
