// The splitter's geometry: the first layout after Initialize, the
// re-layouts for each combination of panes (with the squeezed-out right
// pane remembered and given back), and the dragging of the bars with the
// drop applied to the panes.
#include "map/legend/ActiveSplitter.h"

#include "map/legend/LegendLib.h"

#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"

namespace ovnlgnd {

namespace {

// Runs a statement; a failure runs the handler and the next statement
// follows.
template <class Statement, class Handler>
void orElse(Statement&& statement, Handler&& handler)
{
    // ControlTransfer is caught first and passed on, so it does not count as a failure. An
    // exception from the handler itself goes to the caller.
    try {
        statement();
    } catch (const vb::ControlTransfer&) {
        throw;
    } catch (const std::exception&) {
        handler();
    }
}

} // namespace

// Must be called inside a catch block: the error shown comes from std::current_exception(), not
// from the argument.
void ActiveSplitter::reportFailure(const std::exception&) const
{
    const vb::Error error = vb::toError(std::current_exception());
    forms::MsgBox(error.description(), forms::vbExclamation | forms::vbOKOnly, QStringLiteral("Splitter"));
}

// The first call with a left pane goes to firstLayout, later ones to RelayoutPanes. Without a left
// pane laidOut_ stays false, so the next call tries again.
void ActiveSplitter::Resize()
{
    passOver([&] { computeSpaces(); });
    scaleMode_ = readScaleMode();
    const int32_t W = ContainerWidth(), H = ContainerHeight();
    if (laidOut_) {
        RelayoutPanes();
        return;
    }
    if (!left_) return;
    firstLayout(W, H);
}

void ActiveSplitter::firstLayout(int32_t W, int32_t H)
{
    const int32_t SL = spaceOnLeft_, SC = spaceInCenter_, SR = spaceOnRight_, BW = barWidth_;
    const int32_t S = sideSpace_, V = vertSpace_, T = topSpace_;
    // Each assignment is a step of its own: a failure is reported and the
    // next step runs.
    auto step = [this](const std::function<void()>& assignment) {
        try {
            assignment();
        } catch (const vb::ControlTransfer&) {
            throw;
        } catch (const std::exception& e) {
            reportFailure(e);
        }
    };
    // Order matters from here on: the right pane, the bottom pane and the bars are placed from the
    // left pane's size, read back after it is set.
    step([&] { setLeft(left_, SL); });
    step([&] { setTop(left_, T); });
    // The top row leaves room for the bar, the gap below it and the bottom
    // pane, as every later layout does.
    if (!bottom_) step([&] { setHeight(left_, H - V); });
    else step([&] { setHeight(left_, (double(H) - V - BW - SC) - Height(bottom_)); });
    if (right_) {
        step([&] { setTop(right_, Top(left_)); });
        step([&] { setHeight(right_, Height(left_)); });
        // With W 600, SL, SC and SR 10, a bar of 5 and a left pane of 200, the right pane starts
        // at 225 and is 365 wide, ending at 590, which is W less SR.
        step([&] { setLeft(right_, SL + Width(left_) + SC + BW); });
        step([&] { setWidth(right_, (double(W) - SC - SL) - Width(left_) - SR - BW); });
    } else {
        step([&] { setWidth(left_, W - S); });
    }
    if (bottom_) {
        if (right_) step([&] { setHeight(right_, Height(left_)); });
        step([&] { setLeft(bottom_, SL); });
        step([&] { setTop(bottom_, T + Height(left_) + SC + BW); });
        step([&] { setWidth(bottom_, W - S); });
    }
    if (style_ & frstHorizontal) {
        step([&] { setLeft(imgHSplitter_, SL); });
        step([&] { setTop(imgHSplitter_, T + Height(left_)); });
        step([&] { setWidth(imgHSplitter_, double(W) - SL - SR); });
        step([&] { setHeight(imgHSplitter_, BW); });
        step([&] { need(imgHSplitter_.data()).show(); });
    }
    if (style_ & frstVertical) {
        step([&] { setLeft(imgVSplitter_, SL + Width(left_)); });
        step([&] { setTop(imgVSplitter_, Top(left_)); });
        step([&] { setWidth(imgVSplitter_, BW); });
        step([&] { setHeight(imgVSplitter_, Height(right_)); });
        step([&] { need(imgVSplitter_.data()).show(); });
    }
    // Set even when steps were reported as failed, so the next Resize takes the re-layout path.
    laidOut_ = true;
}

// Picks the layout by which panes exist. Unlike in firstLayout, a failure that gets this far ends
// the whole pass. The layout methods take height before width, firstLayout the reverse; both are
// int32_t, so the compiler will not catch a swap.
void ActiveSplitter::RelayoutPanes()
{
    const int32_t W = ContainerWidth(), H = ContainerHeight();
    try {
        if (!bottom_) LayoutSidePanes(H, W);
        else if (!right_) LayoutTopBottomPanes(H, W);
        else LayoutThreePanes(H, W);
    } catch (const vb::ControlTransfer&) {
        throw;
    } catch (const std::exception& e) {
        reportFailure(e);
    }
}

// h is the height for the top row: the whole container without a bottom pane, otherwise what
// LayoutThreePanes has left over. The left pane keeps its width where it can, and the right pane
// takes up the difference.
void ActiveSplitter::LayoutSidePanes(int32_t h, int32_t W)
{
    const int32_t SL = spaceOnLeft_, SC = spaceInCenter_, BW = barWidth_;
    const int32_t S = sideSpace_, V = vertSpace_, C = collapsedSize_;
    try {
        setHeight(left_, h - V);
        if (!right_) {
            setWidth(left_, W - S);
            return;
        }
        setHeight(right_, Height(left_));
    } catch (const vb::ControlTransfer&) {
        throw;
    } catch (const std::exception&) {
        // If a step above throws, both panes are flattened, and the right pane and the bar are not
        // placed in this pass.
        setHeight(left_, 0);
        setHeight(right_, 0);
        return;
    }
    // A width the right pane refuses squeezes it out: it keeps the
    // collapsed size and the left pane's width is remembered.
    const auto squeezed = [&] {
        setWidth(right_, C);
        // A leftWidth_ of 0 means not squeezed. The test keeps a second failure from overwriting
        // the width that is to be restored.
        if (leftWidth_ == 0) leftWidth_ = vb::CLng(Width(left_));
    };
    if (leftWidth_ == 0) {
        // With W 600, S 20, SC 10, BW 5 and left 200, right becomes 365 and the next line gives
        // left 200 again. At W 200 right would be -35; if that is refused, right gets C, 200 is
        // remembered and left becomes 165 - C.
        orElse([&] { setWidth(right_, (double(W) - S - SC - BW) - Width(left_)); }, squeezed);
        orElse([&] { setWidth(left_, (double(W) - S) - Width(right_) - SC - BW); }, squeezed);
    } else {
        // While squeezed, the left pane fills the row. Once it exceeds the remembered width by
        // more than SC (over 210 for 200 and 10), it gets that width back and the right pane takes
        // the rest.
        orElse([&] { setWidth(left_, double(W) - S + C); }, squeezed);
        bool giveBack = false;
        orElse([&] { giveBack = Width(left_) > double(leftWidth_) + SC; }, squeezed);
        if (giveBack) {
            orElse([&] { setWidth(left_, leftWidth_); }, squeezed);
            // Cleared before the right pane is sized, so that a renewed refusal can record the
            // left width again.
            leftWidth_ = 0;
            orElse([&] { setLeft(right_, Width(left_) + SL + SC + BW); }, squeezed);
            orElse([&] { setWidth(right_, (double(W) - S - SC - BW) - Width(left_)); }, squeezed);
        }
    }
    orElse([&] { setLeft(imgVSplitter_, SL + Width(left_)); }, squeezed);
    orElse([&] { setHeight(imgVSplitter_, Height(left_)); }, squeezed);
}

void ActiveSplitter::LayoutTopBottomPanes(int32_t H, int32_t W)
{
    const int32_t SC = spaceInCenter_, BW = barWidth_, ST = spaceOnTop_, RT = reservedTop_;
    const int32_t S = sideSpace_, V = vertSpace_, T = topSpace_, C = collapsedSize_;
    setWidth(left_, W - S);
    setWidth(bottom_, Width(left_));
    // The bottom pane keeps its height and the top one absorbs the change: H 400, V 20, SC 10, BW
    // 5 and a bottom of 100 leave 265, and the bottom height computed below comes to 100 again.
    orElse([&] { setHeight(left_, (double(H) - V - SC - BW) - Height(bottom_)); }, [&] { setHeight(left_, C); });
    orElse(
        [&] {
            setTop(bottom_, Height(left_) == C ? double(ST) + RT : Height(left_) + SC + BW + T);
            setHeight(bottom_, double(H) - Height(left_) - SC - BW - V);
        },
        [&] { setHeight(bottom_, 0); });
    setTop(imgHSplitter_, T + Height(left_));
    setWidth(imgHSplitter_, Width(left_));
}

void ActiveSplitter::LayoutThreePanes(int32_t H, int32_t W)
{
    // V is not taken off here because LayoutSidePanes subtracts it. The bottom height is read now,
    // before PlaceBottomPane works it out afresh from the left pane.
    const int32_t h = vb::CLng(double(H) - Height(bottom_) - spaceInCenter_ - barWidth_);
    LayoutSidePanes(h, W);
    PlaceBottomPane(H, W);
    setTop(imgHSplitter_, topSpace_ + Height(left_));
    setWidth(imgHSplitter_, Width(bottom_));
}

void ActiveSplitter::PlaceBottomPane(int32_t H, int32_t W)
{
    const int32_t SC = spaceInCenter_, BW = barWidth_, S = sideSpace_, V = vertSpace_, T = topSpace_;
    // The three steps share one handler: a failure skips the rest, so the old width can remain
    // while the height becomes 0.
    orElse(
        [&] {
            setTop(bottom_, Height(left_) == collapsedSize_ ? double(T) : Height(left_) + SC + T + BW);
            setHeight(bottom_, double(H) - Height(left_) - SC - BW - V);
            setWidth(bottom_, W - S);
        },
        [&] { setHeight(bottom_, 0); });
}

// ---- the horizontal bar -----------------------------------------------------------------

void ActiveSplitter::startBarDrag(const vb::Event<bool&>& before, SplitterBar* feedback,
                                  const std::function<void()>& place)
{
    // The host may set cancel; dragging_ is then not set and the move and release that follow do
    // nothing. The feedback bar is placed before it is shown, and the real bar stays put until the
    // drop.
    bool cancel = false;
    before(cancel);
    if (cancel) return;
    passOver([&] { scaleMode_ = readScaleMode(); });
    passOver(place);
    passOver([&] { need(feedback).show(); });
    passOver([&] { need(feedback).raise(); });
    dragging_ = true;
}

void ActiveSplitter::horizontalBarDown()
{
    startBarDrag(BeforeHorizontalResize, picHSplitter_, [&] {
        setLeft(picHSplitter_, Left(imgHSplitter_));
        setTop(picHSplitter_, Top(imgHSplitter_));
        setWidth(picHSplitter_, Width(imgHSplitter_));
        setHeight(picHSplitter_, barWidth_);
    });
}

void ActiveSplitter::horizontalBarMove(float yTwips)
{
    if (!dragging_) return;
    const double Hc = ContainerHeight();
    float offset = yTwips;
    if (inPixels()) offset = offset / float(forms::Screen().TwipsPerPixelY());
    // The offset counts from the real bar, which does not move during the drag, so successive
    // offsets do not add up.
    const float y = float(Top(imgHSplitter_)) + offset;
    const double highest = double(reservedTop_) + minimumTop_ + spaceOnTop_;
    const double lowest = Hc - minimumBottom_ - reservedBottom_ - spaceOnBottom_;
    const double bottomEdge = Top(bottom_) + Height(bottom_);
    double top = y;
    // The upper limit is tested first. With highest 60 and lowest 310, y 30 gives 60 and y 350
    // gives 310.
    if (y < highest) top = highest;
    else if (y <= 0 || y <= topSpace_) top = topSpace_;
    else if (y > lowest) top = lowest;
    else if (y > bottomEdge) top = bottomEdge;
    setTop(picHSplitter_, top);
}

void ActiveSplitter::horizontalBarUp()
{
    // A drag whose start the host refused leaves everything as it was.
    if (!dragging_) return;
    need(picHSplitter_.data()).hide();
    // Cleared before the split is applied, so an exception there cannot leave a drag going.
    dragging_ = false;
    ApplyHorizontalSplit();
}

void ActiveSplitter::ApplyHorizontalSplit()
{
    const int32_t SC = spaceInCenter_, BW = barWidth_, T = topSpace_, V = vertSpace_;
    const double Hc = ContainerHeight();
    if (Hc - Height(picHSplitter_) < Top(picHSplitter_)) setTop(picHSplitter_, Hc - Height(picHSplitter_));
    int32_t t = vb::CLng(Top(picHSplitter_));
    // t is the bar's top, so the pane above gets t - T. With Hc 400, T 10, SC 10, BW 5, V 20 and t
    // 210, the top pane is 200 high and the bottom pane starts at 225 with a height of 165.
    if (t > T) {
        if (t > Hc - T) t = vb::CLng(Hc - T);
        setHeight(left_, t - T);
    } else {
        setHeight(left_, 0);
        t = T;
        setTop(imgHSplitter_, T);
    }
    if (right_) setHeight(right_, Height(left_));
    setTop(imgHSplitter_, t);
    if (bottom_) {
        setTop(bottom_, double(SC) + t + BW);
        const double r = Hc - Height(left_) - SC - BW - V;
        setHeight(bottom_, r < 0 ? 0 : r);
    }
    if (style_ & frstVertical) setHeight(imgVSplitter_, Height(left_));
    AfterHorizontalResize();
}

// ---- the vertical bar ---------------------------------------------------------------------

void ActiveSplitter::verticalBarDown()
{
    startBarDrag(BeforeVerticalResize, picVSplitter_, [&] {
        setLeft(picVSplitter_, Left(imgVSplitter_));
        setTop(picVSplitter_, Top(imgVSplitter_));
        setWidth(picVSplitter_, barWidth_);
        setHeight(picVSplitter_, Height(imgVSplitter_));
    });
}

void ActiveSplitter::verticalBarMove(float xTwips)
{
    if (!dragging_) return;
    const double Wc = ContainerWidth();
    float offset = xTwips;
    if (inPixels()) offset = offset / float(forms::Screen().TwipsPerPixelX());
    const double x = Left(imgVSplitter_) + offset;
    const double BW = barWidth_;
    // The bar stays one bar width inside either edge, 5 to 595 for Wc 600 and BW 5.
    setLeft(picVSplitter_, x < BW ? BW : (x > Wc - BW ? Wc - BW : x));
}

void ActiveSplitter::verticalBarUp()
{
    if (!dragging_) return;
    need(picVSplitter_.data()).hide();
    dragging_ = false;
    ApplyVerticalSplit();
}

void ActiveSplitter::ApplyVerticalSplit()
{
    const int32_t SL = spaceOnLeft_, SC = spaceInCenter_, SR = spaceOnRight_, BW = barWidth_;
    const double Wc = ContainerWidth();
    if (Left(picVSplitter_) < 0) setLeft(picVSplitter_, 0);
    const int32_t x = vb::CLng(Left(picVSplitter_));
    // Half the centre gap comes off on this side of x: with x 215, SL 10 and SC 10 the left pane
    // is 200 wide, and the bar is later set to 210, touching its edge.
    setWidth(left_, (double(x) - SL) - SC / 2.0);
    setLeft(right_, double(SC) + x + BW);
    const double d = (Wc - SL - SC - SR - BW) - Width(left_);
    setWidth(right_, d < 0 ? 0 : d);
    setLeft(imgVSplitter_, x - SC / 2.0);
    AfterVerticalResize();
}

} // namespace ovnlgnd
