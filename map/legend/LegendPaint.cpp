// Painting one item box: a measuring pass that stores the hot areas of the
// item and its classes and sets the box's height, then a painting pass that
// draws the check box, the symbol, the texts, the expander and the class
// rows, and the frame that joins the stacked boxes into one panel.
#include "map/legend/ActiveLegend.h"

#include "map/legend/Drawing.h"
#include "map/legend/LegendBox.h"

#include <algorithm>
#include <vector>

namespace ovnlgnd {

namespace {

// The colour a link's text is written in.
int32_t linkColor(const CHyperlink& link, bool enabled)
{
    // Disabled grey wins over the link's own colours. The visited colour needs both flags, so a
    // plain text marked as visited keeps its normal colour.
    if (!enabled) return plainColor(kGrayText);
    return plainColor(link.IsHyperLink() && link.IsVisited() ? link.VisitedColor() : link.Color());
}

// A symbol in its rectangle: the picture of a picture symbol, else the
// symbol painter, else (when the painter fails) a plain rectangle.
void paintSymbol(gdi::HDC dc, const Rect& rect, const CSymbol* symbol)
{
    // A picture symbol without a usable picture falls through to the symbol painter, as does a
    // null symbol. A picture is stretched to fill the rectangle, whatever its own proportions.
    if (symbol && symbol->Style() == alSymbolPicture && symbol->Picture() && !symbol->Picture()->isNull()) {
        const QImage& picture = *symbol->Picture();
        gdi::StretchImage(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, picture, 0, 0,
                          picture.width(), picture.height(), gdi::SRCCOPY);
        return;
    }
    if (!DrawSymbol(dc, rect, symbol)) gdi::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
}

// Draws a text cut at a word with an ellipsis into its rectangle, then
// writes the cut text at the rectangle's corner.
void paintText(gdi::HDC dc, QString text, const Rect& rect)
{
    // The text and this rectangle are copies, so shortening the text with DT_MODIFYSTRING leaves
    // the caller's text and layout unchanged.
    Rect r = rect;
    DrawTextEx(dc, text, r, DT_LEFT | DT_TOP | DT_WORD_ELLIPSIS | DT_MODIFYSTRING);
    gdi::TextOut(dc, rect.left, rect.top, text);
}

// The measured rectangle of a text, or the rectangle itself when the text
// is wider.
Rect measuredText(gdi::HDC dc, QString text, const Rect& rect)
{
    // DT_CALCRECT measures without drawing, in the font selected at the moment. With a right limit
    // of 180, a text ending at 120 gives an area ending at 120, while one ending at 200 gives the
    // original rectangle, so a hot area does not reach into the expander.
    Rect measured = rect;
    DrawTextEx(dc, text, measured, DT_CALCRECT | DT_LEFT | DT_TOP);
    return measured.right > rect.right ? rect : measured;
}

// The fonts one painting makes, deleted when it ends.
struct PaintFonts {
    gdi::HGDIOBJ title = 0, subTitle = 0;
    std::vector<gdi::HGDIOBJ> classes;
    // Runs when DrawItem returns, after the last RestoreDC has taken the fonts out of the device
    // context; GDI fonts should not be deleted while selected.
    ~PaintFonts()
    {
        gdi::DeleteObject(title);
        gdi::DeleteObject(subTitle);
        for (gdi::HGDIOBJ f : classes) gdi::DeleteObject(f);
    }
};

void selectIf(gdi::HDC dc, gdi::HGDIOBJ font)
{
    if (font) gdi::SelectObject(dc, font);
}

} // namespace

// Redraws one box from scratch. The index picks both the box and the item, and serves as the
// number in the default title. Nothing happens during a bulk update or while there are no items.
void ActiveLegend::DrawItem(int32_t index, bool restoreHover)
{
    if (bulkUpdate_ || !items_ || items_->Count() == 0) return;

    LegendBox* box = nullptr;
    std::shared_ptr<CLegendItem> item;
    gdi::HDC dc = 0;
    int32_t width = 0;
    bool enabled = isEnabled();
    passOver([&] { box = picItem(index); });
    passOver([&] {
        box->Cls();
        box->setBackColor(picCaption->BackColor());
        box->show();
        width = box->width();
        dc = box->hDC();
        // Paired with a RestoreDC at the early return or at the end of measuring; the painting
        // pass has a pair of its own.
        gdi::SaveDC(dc);
    });
    passOver([&] { item = items_->Item(index); });
    // Both lookups run inside passOver and can leave their pointer null. The saved state is then
    // put back before leaving.
    if (!box || !item) {
        passOver([&] { gdi::RestoreDC(dc, -1); });
        return;
    }
    const auto title = item->Title();
    const auto subTitle = item->SubTitle();
    const auto classes = item->Classes();
    PaintFonts fonts;

    // ---- measuring --------------------------------------------------------------
    const Rect check{4, 4, 17, 17};
    // An item that is not selectable gets an empty area, but the column stays reserved, so symbols
    // and titles line up across the boxes.
    passOver([&] { item->SetArea(areaCheckBox, item->Selectable() ? check : Rect{}); });
    passOver([&] { fonts.title = CreateFontFromObject(dc, need(title).Font().get(), false); });
    selectIf(dc, fonts.title);
    int32_t lineHeight = 13;
    // A font lower than 13 pixels still gets 13, which keeps the symbol from shrinking below the
    // size of the check box.
    passOver([&] { lineHeight = std::max(13, textExtent(dc, QStringLiteral("AaBbCc")).cy); });
    Rect symbol{check.right + 4, 4, 0, 0};
    // The width is fixed and only the height follows the font. With a line height of 16 the symbol
    // runs from x 21 to 40.5 and from y 4 to 21.6, before rounding.
    symbol.right = roundPixels(symbol.left + 1.5 * 13);
    symbol.bottom = roundPixels(symbol.top + 1.1 * lineHeight);
    item->SetArea(areaSymbol, symbol);
    const Rect expander = MakeRect(width - 17, 4, 13, 13);
    item->SetArea(areaExpander, expander);

    QString titleText;
    Rect titleRect{};
    int32_t bottom = 0;
    passOver([&] {
        titleText = need(title).Text();
        // The default title lives only in this local; the item's own text stays empty.
        if (titleText.isEmpty()) titleText = QStringLiteral("Layer ") + QString::number(index);
        titleRect = Rect{symbol.right + 4, 4, expander.left, 4 + textExtent(dc, titleText).cy};
        const Rect area = measuredText(dc, titleText, titleRect);
        item->SetArea(areaTitle, area);
        bottom = area.bottom;
    });
    QString subText;
    Rect subRect{};
    passOver([&] {
        subText = need(subTitle).Text();
        // Leaves just this step: no font is made, and the height stays that of the title.
        if (subText.isEmpty()) return;
        fonts.subTitle = CreateFontFromObject(dc, subTitle->Font().get(), false);
        selectIf(dc, fonts.subTitle);
        subRect = Rect{titleRect.left, titleRect.bottom, titleRect.right, titleRect.bottom + textExtent(dc, subText).cy};
        const Rect area = measuredText(dc, subText, subRect);
        item->SetArea(areaSubTitle, area);
        bottom = area.bottom;
    });

    int32_t margin = 0;
    bool joined = false;
    passOver([&] {
        margin = need(classes).VMargin();
        // A negative margin is a signal, not a distance: rows are set without a gap and the class
        // symbols are joined to each other.
        if (margin < 0) {
            margin = 0;
            joined = true;
        }
    });
    const bool showClasses = item->Expandable() && item->Expanded();
    int32_t y = bottom;
    int32_t count = 0;
    if (showClasses) {
        const int32_t blockTop = y;
        y += 2;
        count = classes->Count();
        // Sized in advance with zero handles, so a class whose font cannot be made still has a
        // slot, and selectIf then keeps the font selected before it.
        fonts.classes.assign(static_cast<std::size_t>(count), 0);
        for (int32_t i = 1; i <= count; ++i)
            passOver([&] {
                // The classes count from 1 and the fonts from 0. Writing through the reference
                // puts the handle in PaintFonts at once, so it is deleted even if a later step
                // fails.
                gdi::HGDIOBJ& font = fonts.classes[static_cast<std::size_t>(i - 1)];
                font = CreateFontFromObject(dc, need(need(classes->Item(i)).Label()).Font().get(), false);
                selectIf(dc, font);
                y += textExtent(dc, QStringLiteral("AaBbCc")).cy + margin;
            });
        item->SetArea(areaClasses, Rect{symbol.left, blockTop, expander.left, y - 2});
    }
    passOver([&] { gdi::RestoreDC(dc, -1); });
    // With a bottom of 30 and three rows of 13 plus a margin of 2, y is 30 + 2 + 45 = 77 and the
    // box becomes 81 high. Collapsed, the same item is 34 high.
    passOver([&] { box->resize(box->width(), y + 4); });

    // ---- painting ---------------------------------------------------------------
    passOver([&] {
        // The context is asked for again because the earlier handle was taken before the resize.
        dc = box->hDC();
        gdi::SaveDC(dc);
    });
    passOver([&] {
        if (item->Selectable()) DrawCheckBox(dc, check, item->Checked(), !enabled);
    });
    passOver([&] { paintSymbol(dc, symbol, item->Symbol().get()); });
    passOver([&] {
        DrawScrollArrow(dc, expander, item->Expanded(), false, !item->Expandable() || !enabled);
        DrawEdge(dc, expander, BDR_RAISEDINNER | BDR_SUNKENINNER, BF_FLAT | BF_RECT);
    });
    passOver([&] {
        // RestoreDC dropped the fonts selected while measuring, so each text selects its own
        // again.
        selectIf(dc, fonts.title);
        gdi::SetTextColor(dc, linkColor(need(title), enabled));
        paintText(dc, titleText, titleRect);
    });
    y = titleRect.bottom;
    if (!subText.isEmpty()) passOver([&] {
            selectIf(dc, fonts.subTitle);
            gdi::SetTextColor(dc, linkColor(need(subTitle), enabled));
            paintText(dc, subText, subRect);
            y = subRect.bottom;
        });
    if (showClasses) {
        Rect labelRect{symbol.right + 4, 0, expander.left, 0};
        Rect classSymbol = symbol;
        for (int32_t i = 1; i <= count; ++i)
            passOver([&] {
                const auto cls = classes->Item(i);
                const auto label = need(cls).Label();
                selectIf(dc, fonts.classes[static_cast<std::size_t>(i - 1)]);
                gdi::SetTextColor(dc, linkColor(need(label), enabled));
                QString text = label->Text();
                const int32_t rowHeight = textExtent(dc, text).cy;
                labelRect.top = y;
                labelRect.bottom = y + rowHeight;
                cls->SetArea(2, measuredText(dc, text, labelRect));
                if (text.isEmpty()) text = QStringLiteral("Class ") + QString::number(i);
                paintText(dc, text, labelRect);
                classSymbol.top = y;
                // Joined symbols get one extra pixel: a row at 40 with height 13 has its symbol
                // end at 54 while the next begins at 53, so their borders overlap.
                classSymbol.bottom = y + rowHeight + (joined ? 1 : 0);
                // Area 1 is the symbol and area 2 the label. Both are stored during painting,
                // where the row's position is worked out.
                cls->SetArea(1, classSymbol);
                paintSymbol(dc, classSymbol, cls->Symbol().get());
                y += rowHeight + margin;
            });
    }
    passOver([&] { gdi::RestoreDC(dc, -1); });

    passOver([&] {
        // The box being dragged gets no frame, as it is not part of the stack at that moment.
        if (dragging_ && dragItem_ == index) return;
        int32_t sides = BF_LEFT | BF_RIGHT;
        const int lowest = picItem.LBound(), highest = picItem.UBound();
        // Only the ends of the stack get a top or bottom edge. With indexes 1 to 3 in normal
        // order, 1 closes the bottom and 3 the top, while 2 has just its sides; reversed order
        // swaps the ends. A single box matches both tests and gets all four edges.
        if (itemOrder_ == alItemOrderReversed) {
            if (index == highest) sides |= BF_BOTTOM;
            if (index == lowest) sides |= BF_TOP;
        } else {
            if (index == lowest) sides |= BF_BOTTOM;
            if (index == highest) sides |= BF_TOP;
        }
        frameBox(box, sides);
    });
    // Comes last because the painting above has just written the texts in their normal colours
    // over any hover look.
    if (restoreHover && hoverState_ != 0) passOver([&] { UpdateHover(static_cast<int16_t>(index), true); });
}

} // namespace ovnlgnd
