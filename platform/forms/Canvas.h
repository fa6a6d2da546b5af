#pragma once
// A drawing surface in twips for windows that draw (the river selection
// window, chart, legend, map): what the old forms did with AutoRedraw on.
// Drawing goes into a persistent buffer at the screen's device pixel ratio,
// so texts and lines stay sharp at 1.5x; the buffer is shown on every paint
// and kept over hiding and showing. Cls clears it to the background colour
// and background (drawn again at the current resolution).
//
// Mouse events are not handled here: they reach the window below, so a
// canvas that fills a form leaves the form's Form_Mouse... handlers working
// with the same twips.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

namespace forms {

class Canvas : public QWidget {
public:
    explicit Canvas(QWidget* parent = nullptr);

    // Paints the background in pixels of the canvas (logical pixels: 1 pixel
    // is TwipsPerPixel twips); drawn by Cls and whenever the buffer is made
    // anew (size or pixel ratio changed).
    using Background = std::function<void(QPainter&)>;
    void setBackground(Background paint);
    QColor BackColor() const { return backColor_; }
    void setBackColor(const QColor& colour);
    QColor ForeColor() const { return foreColor_; }
    void setForeColor(const QColor& colour) { foreColor_ = colour; }

    // Print position in twips (top left of the next text).
    float CurrentX() const { return currentX_; }
    void setCurrentX(float twips) { currentX_ = twips; }
    float CurrentY() const { return currentY_; }
    void setCurrentY(float twips) { currentY_ = twips; }

    // Clears everything drawn; the print position goes back to 0, 0.
    void Cls();
    // Prints a text at the print position in the canvas font and ForeColor,
    // then moves the position to the start of the next line.
    void Print(const QString& text);
    // A line between two points in twips.
    void Line(float x1, float y1, float x2, float y2, const QColor& colour);
    // Size of a text in the canvas font, in twips.
    float TextWidth(const QString& text) const;
    float TextHeight(const QString& text) const;

    // What is drawn, at the device pixel ratio (tests look at it). A window
    // moved to a screen of another ratio draws anew on its next paint.
    const QImage& buffer() const { return buffer_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Item {
        enum Kind { Text, LineItem } kind;
        QPointF at, to;
        QString text;
        QFont font;
        QColor colour;
    };
    void rebuild();
    void draw(const Item& item);

    Background background_;
    QColor backColor_ = Qt::white;
    QColor foreColor_ = Qt::black;
    float currentX_ = 0.0f, currentY_ = 0.0f;
    QImage buffer_;
    // Everything drawn since Cls, to draw again sharp when the buffer is made anew.
    std::vector<Item> items_;
};

} // namespace forms
