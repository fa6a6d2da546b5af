// The legend's layout: the caption with its header and buttons, the scroll
// area below it and the item boxes stacked in it; the scroll range and the
// scroll requests.
#include "map/legend/ActiveLegend.h"

#include "map/legend/Drawing.h"
#include "map/legend/LegendBox.h"

#include "vb/Conversion.h"

#include <QScrollBar>

#include <algorithm>

namespace ovnlgnd {

// Lists the box indices from the top of the screen down: as picItem gives them for
// alItemOrderReversed, back to front otherwise. ArrangeControls and ApplyScroll both stack by this
// list.
std::vector<int> ActiveLegend::screenOrder() const
{
    std::vector<int> order = picItem.indices();
    if (itemOrder_ != alItemOrderReversed) std::reverse(order.begin(), order.end());
    return order;
}

QScrollBar* ActiveLegend::verticalScrollBar() const { return picScroll->bar(); }

void ActiveLegend::ArrangeControls()
{
    // The former value is put back at the end instead of false, so a call made while the flag is
    // already set leaves it set for its caller.
    const bool wasScrolling = scrolling_;
    scrolling_ = true;
    int32_t width = 0, captionHeight = 22;
    passOver([&] { width = client->width(); });
    passOver([&] { captionHeight = std::max(22, picCaption->height()); });
    passOver([&] { picCaption->setGeometry(0, 0, width, captionHeight); });
    passOver([&] {
        const int32_t top = picCaption->y();
        // For a width of 200 the close button spans 179 to 198 and the properties button 158 to
        // 178, so the two share no pixel although PointInRect counts the edges as inside.
        captionButtons_[1].rect = Rect{width - 21, 2, width - 2, top + 20};
        captionButtons_[0].rect = Rect{width - 42, 2, width - 22, top + 20};
    });
    // Painting can resize the caption to fit its text, so the top of the scroll area is read from
    // the caption afterwards.
    passOver([&] { DrawHeader(); });

    int32_t y = 0, height = 0;
    passOver([&] { y = picCaption->height(); });
    passOver([&] { height = client->height() - captionHeight; });
    passOver([&] {
        if (height >= 1 && width >= 1) picScroll->setGeometry(0, y, width, height);
    });
    int32_t inner = 0;
    passOver([&] { inner = picScroll->innerWidth(); });
    y = 0;
    dragMinTop_ = 0;

    if (!runTime()) {
        // At design time only the caption shows.
        for (int index : picItem.indices()) {
            LegendBox* box = picItem(index);
            passOver([&] { box->setGeometry(0, y, inner, box->height()); });
            passOver([&] { y += box->height(); });
            passOver([&] { box->hide(); });
        }
        scrolling_ = wasScrolling;
        return;
    }

    for (int index : screenOrder()) {
        LegendBox* box = picItem(index);
        passOver([&] { box->setGeometry(0, y, inner, box->height()); });
        passOver([&] { DrawItem(index, false); });
        passOver([&] { box->Refresh(); });
        passOver([&] { y += box->height(); });
    }

    passOver([&] {
        QScrollBar* bar = picScroll->bar();
        const int outer = picScroll->height();
        if (outer < y) {
            bar->setEnabled(true);
            // With 500 pixels of boxes in an area of 300 the range is 0 to 200: at 200 the last
            // box ends at the area's bottom edge.
            bar->setRange(0, y - outer);
            bar->setPageStep(std::max(1, outer));
        } else {
            // Everything fits: nothing to scroll, the list starts at the top.
            bar->setEnabled(false);
            bar->setRange(0, 0);
        }
    });
    scrolling_ = wasScrolling;
    // The boxes follow the bar's (clamped) position, so the list and the bar
    // agree after a relayout of a scrolled list.
    passOver([&] { ApplyScroll(); });
}

void ActiveLegend::ApplyScroll()
{
    // At a bar value of 30, boxes of 50 and 40 pixels get the tops -30 and 20.
    int32_t y = -picScroll->bar()->value();
    for (int index : screenOrder()) {
        LegendBox* box = picItem(index);
        box->move(box->x(), y);
        y += box->height();
    }
}

int32_t ActiveLegend::scrollTarget(int32_t request, int32_t thumb) const
{
    const QScrollBar* bar = picScroll->bar();
    const int32_t minimum = bar->minimum(), maximum = bar->maximum(), position = bar->value();
    // A range of 0 to 200 gives pages of 40 and lines of 10. For a range of 10 the line comes to
    // 0.5, which rounds to 0 and is raised to 1, so a line request still moves the list. Results
    // may lie outside the range; setValue clamps them.
    const int32_t page = vb::CLng((maximum - minimum) / 5.0);
    int32_t line = vb::CLng((maximum - minimum) / 20.0);
    if (line == 0) line = 1;
    switch (request) {
    case 0: return position - line;
    case 1: return position + line;
    case 2: return position - page;
    case 3: return position + page;
    // Home and End: the top and the bottom of the list.
    case 6: return minimum;
    case 7: return maximum;
    case 8: return position;
    // Codes without a case give thumb when bit 1 or bit 4 is set, as 4 and 5 do, and 0 otherwise,
    // as 10 does.
    default: return (request & 5) ? thumb : 0;
    }
}

void ActiveLegend::VScroll(int32_t request, int32_t thumb)
{
    QScrollBar* bar = picScroll->bar();
    const int32_t wanted = scrollTarget(request, thumb);
    if (wanted != bar->value()) bar->setValue(wanted);
}

void ActiveLegend::DrawHeader()
{
    if (inHeaderPaint_) return;
    inHeaderPaint_ = true;
    // The destructor runs on every way out, including an exception, so the flag can't stay set and
    // block later painting. On the normal path RestoreDC has by then deselected the font, which
    // GDI needs before deleting it.
    struct Guard {
        bool& flag;
        gdi::HGDIOBJ font = 0;
        ~Guard()
        {
            if (font) gdi::DeleteObject(font);
            flag = false;
        }
    } guard{inHeaderPaint_};

    picCaption->Cls();
    gdi::HDC dc = picCaption->hDC();
    if (!header_) setHeader(std::make_shared<CHyperlink>());
    const auto header = header_.get();
    gdi::SaveDC(dc);
    guard.font = CreateFontFromObject(dc, header->Font().get(), false);
    if (guard.font) gdi::SelectObject(dc, guard.font);

    QString text = header->Text();
    if (text.isEmpty()) {
        text = QStringLiteral("Legend");
        header->setText(text);
    }
    const int32_t textHeight = textExtent(dc, text).cy;
    // The context is fetched again after the resize, so the saved state is restored on the old one
    // first and the font selected anew. A text height of 13 keeps the minimum of 22; one of 20
    // makes the caption 25 high.
    if (picCaption->height() != textHeight + 5) {
        gdi::RestoreDC(dc, -1);
        picCaption->resize(picCaption->width(), std::max(22, textHeight + 5));
        dc = picCaption->hDC();
        gdi::SaveDC(dc);
        if (guard.font) gdi::SelectObject(dc, guard.font);
    }

    int32_t color = kGrayText;
    if (isEnabled()) color = header->IsHyperLink() && header->IsVisited() ? header->VisitedColor() : header->Color();
    gdi::SetTextColor(dc, plainColor(color));

    const int32_t captionHeight = picCaption->height();
    headerRect_.left = 4;
    // Text 13 high in a caption of 22 starts at 4, as 4.5 rounds to the even number; text 20 high
    // in a caption of 25 starts at 2.
    headerRect_.top = textHeight + 5 < captionHeight ? roundPixels(captionHeight / 2.0 - textHeight / 2.0) : 2;
    headerRect_.bottom = headerRect_.top + textHeight;
    headerRect_.right = roundPixels(picCaption->width() - 4.0);

    DrawTextEx(dc, text, headerRect_, DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS | DT_MODIFYSTRING);
    gdi::TextOut(dc, headerRect_.left, headerRect_.top, text);
    // headerRect_ shrinks to the measured text because captionMouseMove uses it as the link's
    // hover area: the empty space after a short text then doesn't count as the link.
    Rect measured = headerRect_;
    DrawTextEx(dc, text, measured, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS);
    if (measured.right < headerRect_.right) headerRect_ = measured;

    for (TCaptionButton& button : captionButtons_) {
        if (!button.Visible) continue;
        const QImage& picture = !button.Enabled || !isEnabled() ? button.DisabledPicture : button.Picture;
        picHlp->resize(picture.size());
        picHlp->Cls();
        gdi::HDC holder = picHlp->hDC();
        gdi::StretchImage(holder, 0, 0, picture.width(), picture.height(), picture, 0, 0, picture.width(),
                          picture.height(), gdi::SRCCOPY);
        const int32_t shift = button.Pressed ? 1 : 0;
        TransBitBlt(dc, button.rect.left + shift, button.rect.top + shift, picHlp->width(), picHlp->height(), holder,
                    0, 0, 0xC0C0C0);
        if (button.Pressed) DrawEdge(dc, button.rect, EDGE_PRESSED, BF_RECT);
    }

    gdi::RestoreDC(dc, -1);
    DrawControlEdge(dc, Rect{0, 0, picCaption->width(), picCaption->height()}, BF_RECT);
    picCaption->Refresh();
}

int32_t ActiveLegend::MaxHeight()
{
    const int last = picItem.UBound();
    const QWidget* basis = picCaption;
    // While the box with the highest index is hidden, a caption at 0 with a height of 22 gives 26.
    if (!picItem(last)->isHidden()) basis = picItem(last);
    return roundPixels(double(basis->y()) + basis->height() + 4);
}

} // namespace ovnlgnd
