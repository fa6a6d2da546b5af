/*
 * Draws texts and lines given in twips into an image that paintEvent copies to the screen. Print
 * and Line append an item to a list and draw it at once. The list allows rebuild to recreate the
 * image, with colour, background and items in that order, after a change of size, pixel ratio or
 * background.
 */
#include "forms/Canvas.h"

#include "forms/Screen.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace forms {

namespace {
QPointF pixelsOf(float x, float y)
{
    return {twipsToPixelsXF(x), twipsToPixelsYF(y)};
}
} // namespace

Canvas::Canvas(QWidget* parent) : QWidget(parent)
{
    // Qt does not erase the widget first; paintEvent must therefore cover it completely, which the
    // buffer does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Canvas::setBackground(Background paint)
{
    background_ = std::move(paint);
    rebuild();
}

void Canvas::setBackColor(const QColor& colour)
{
    backColor_ = colour;
    rebuild();
}

void Canvas::Cls()
{
    items_.clear();
    currentX_ = currentY_ = 0.0f;
    rebuild();
}

void Canvas::rebuild()
{
    const qreal ratio = devicePixelRatioF();
    // Rounded up so the last partial pixel is covered: 101 wide at ratio 1.5 gives 152. At least 1
    // keeps the image valid for a widget of size zero.
    const QSize pixels(std::max(1, int(std::ceil(width() * ratio))), std::max(1, int(std::ceil(height() * ratio))));
    buffer_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    buffer_.setDevicePixelRatio(ratio);
    buffer_.fill(backColor_);
    if (background_) {
        QPainter p(&buffer_);
        background_(p);
    }
    for (const Item& item : items_) draw(item);
    update();
}

void Canvas::draw(const Item& item)
{
    QPainter p(&buffer_);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(item.colour);
    if (item.kind == Item::Text) {
        p.setFont(item.font);
        const QFontMetricsF m(item.font, &buffer_);
        // drawText places the baseline, so the ascent is added to make the item's position the top
        // of the text.
        p.drawText(item.at + QPointF(0, m.ascent()), item.text);
    } else {
        p.drawLine(item.at, item.to);
    }
    update();
}

void Canvas::Print(const QString& text)
{
    // Font and colour are copied into the item, so changing them later does not alter earlier
    // texts on a redraw.
    Item item{Item::Text, pixelsOf(currentX_, currentY_), {}, text, font(), foreColor_};
    items_.push_back(item);
    draw(item);
    currentX_ = 0.0f;
    currentY_ += TextHeight(text);
}

void Canvas::Line(float x1, float y1, float x2, float y2, const QColor& colour)
{
    Item item{Item::LineItem, pixelsOf(x1, y1), pixelsOf(x2, y2), {}, {}, colour};
    items_.push_back(item);
    draw(item);
    currentX_ = x2;
    currentY_ = y2;
}

float Canvas::TextWidth(const QString& text) const
{
    return static_cast<float>(QFontMetricsF(font()).horizontalAdvance(text) * Screen().TwipsPerPixelX());
}

float Canvas::TextHeight(const QString& text) const
{
    // A trailing line break counts as one more line: "a\n" is two lines high.
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    return static_cast<float>(QFontMetricsF(font()).height() * lines * Screen().TwipsPerPixelY());
}

void Canvas::paintEvent(QPaintEvent*)
{
    if (buffer_.isNull() || !qFuzzyCompare(buffer_.devicePixelRatio(), devicePixelRatioF())) rebuild();
    QPainter p(this);
    p.drawImage(QPointF(0, 0), buffer_);
}

void Canvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rebuild();
}

} // namespace forms
