#pragma once
// A box of the legend control (its caption, each item box, the hidden
// button holder): a widget with a persistent image that painting writes
// into and that the box shows, and a window drawing on top of it that lasts
// only until the next refresh (the hover highlight). Mouse events are
// raised as the control's handlers want them: button (1 left, 2 right,
// 4 middle), shift state and position in the box's pixels, guarded.
#include "gdi/Gdi.h"
#include "vb/Event.h"

#include <QCursor>
#include <QImage>
#include <QWidget>

#include <cstdint>

namespace ovnlgnd {

// The mouse events of the old controls (button, shift, x, y in pixels of
// the widget), raised guarded from a widget's Qt events: MouseDown,
// MouseUp and then Click for a click; the second press of a double click
// gives DblClick instead of MouseDown, and its release no Click.
class MouseRelay : public QObject {
public:
    explicit MouseRelay(QWidget* target);

    vb::Event<int16_t, int16_t, float, float> MouseDown;
    vb::Event<int16_t, int16_t, float, float> MouseMove;
    vb::Event<int16_t, int16_t, float, float> MouseUp;
    vb::Event<> Click;
    vb::Event<> DblClick;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void raise(const vb::Event<int16_t, int16_t, float, float>& event, QMouseEvent* e, const char* what);
    QWidget* target_;
    bool pressed_ = false;
    bool doubleClicked_ = false;
};

class LegendBox : public QWidget {
public:
    explicit LegendBox(const QString& name, QWidget* parent = nullptr, int index = 0);
    ~LegendBox() override;

    // The index in its control array (item boxes), 0 otherwise.
    int Index() const { return index_; }

    // The background: a colour or a system colour reference.
    int32_t BackColor() const { return backColor_; }
    // Clears the persistent image to the new colour.
    void setBackColor(int32_t color);

    // The device context of the persistent image, at the box's size (a new
    // one after the box changed size; the drawing so far is kept at the top
    // left). Text is written transparently on it.
    gdi::HDC hDC();
    // The persistent image as it is now.
    const QImage& image();
    // Clears the persistent image to the background and ends the window
    // drawing (the box shows the image at its next paint).
    void Cls();
    // Draws the persistent image again: the window drawing is gone.
    void Refresh();
    // The device context of the window itself: what is drawn there shows
    // over the image until the next refresh. Text is written on the
    // background colour.
    gdi::HDC windowDC();
    bool hasWindowDrawing() const { return windowDC_ != 0; }
    // What the box shows now: the window drawing when there is one, else
    // the persistent image.
    QImage shownImage();

    // Mouse pointers: the default, the north-south arrows, the custom one.
    enum Pointer : int32_t { vbDefault = 0, vbSizeNS = 7, vbCustom = 99 };
    int32_t MousePointer() const { return pointer_; }
    void setMousePointer(int32_t pointer);
    void setMouseIcon(const QCursor& cursor) { icon_ = cursor; }

    // The box's mouse events.
    MouseRelay* mouse;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ensureImage();
    void dropWindowDrawing();

    int index_;
    int32_t backColor_;
    QImage image_;
    gdi::HDC dc_ = 0;
    QImage window_;
    gdi::HDC windowDC_ = 0;
    int32_t pointer_ = vbDefault;
    QCursor icon_;
};

// The mouse event arguments of the old controls from a Qt event.
int16_t vbButtonOf(Qt::MouseButton button);
int16_t vbButtonsHeld(Qt::MouseButtons buttons);
int16_t vbShiftOfModifiers(Qt::KeyboardModifiers modifiers);

} // namespace ovnlgnd
