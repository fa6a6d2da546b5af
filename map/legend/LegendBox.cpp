/*
 * Backs a box with an image and a device context that are made on first use and made again after a
 * size change, because each access first goes through ensureImage(). A second image, copied from
 * the first when windowDC() is called, takes its place on screen until Refresh() or Cls() drops
 * it. The relay sits in front of the widget as an event filter, turns Qt mouse events into the
 * control's events and consumes the ones it handles.
 */
#include "map/legend/LegendBox.h"

#include "map/legend/LegendLib.h"

#include "forms/Events.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace ovnlgnd {

// Other buttons give 0; raise() does not filter them, so handlers can receive a press with button
// 0.
int16_t vbButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int16_t vbButtonsHeld(Qt::MouseButtons buttons)
{
    return static_cast<int16_t>((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
                                | (buttons & Qt::MiddleButton ? 4 : 0));
}

int16_t vbShiftOfModifiers(Qt::KeyboardModifiers modifiers)
{
    return static_cast<int16_t>((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
                                | (modifiers & Qt::AltModifier ? 4 : 0));
}

LegendBox::LegendBox(const QString& name, QWidget* parent, int index)
    : QWidget(parent), index_(index), backColor_(kButtonFace)
{
    setObjectName(name);
    // Qt no longer clears the background before paintEvent, so the image drawn there has to cover
    // the box.
    setAttribute(Qt::WA_OpaquePaintEvent);
    mouse = new MouseRelay(this);
}

LegendBox::~LegendBox()
{
    // The contexts are deleted here, while the images they draw into still exist; the QImage
    // members go only after this body.
    dropWindowDrawing();
    if (dc_) gdi::DeleteDC(dc_);
}

void LegendBox::ensureImage()
{
    // A box without width or height would give a null QImage, which cannot be painted on, so each
    // side is at least one pixel.
    const QSize size(std::max(1, width()), std::max(1, height()));
    if (dc_ && image_.size() == size) return;
    QImage fresh(size, QImage::Format_RGB32);
    fresh.fill(gdi::toQColor(plainColor(backColor_)));
    // A box widened from 100 to 120 pixels keeps its 100 drawn columns and gets 20 of background
    // at the right; a narrowed one loses what falls outside.
    if (!image_.isNull()) QPainter(&fresh).drawImage(0, 0, image_);
    // After a size change a handle from an earlier hDC() call is dead, so callers fetch it again
    // rather than store it.
    if (dc_) gdi::DeleteDC(dc_);
    image_ = std::move(fresh);
    dc_ = gdi::CreateImageDC(image_);
    gdi::SetBkMode(dc_, gdi::TRANSPARENT);
}

gdi::HDC LegendBox::hDC()
{
    ensureImage();
    return dc_;
}

const QImage& LegendBox::image()
{
    ensureImage();
    return image_;
}

void LegendBox::setBackColor(int32_t color)
{
    backColor_ = color;
    Cls();
}

void LegendBox::Cls()
{
    ensureImage();
    image_.fill(gdi::toQColor(plainColor(backColor_)));
    dropWindowDrawing();
    update();
}

void LegendBox::Refresh()
{
    dropWindowDrawing();
    update();
}

void LegendBox::dropWindowDrawing()
{
    if (windowDC_) gdi::DeleteDC(windowDC_);
    windowDC_ = 0;
    window_ = QImage();
}

gdi::HDC LegendBox::windowDC()
{
    ensureImage();
    // The copy is taken once, so later drawing through hDC() stays hidden until the window drawing
    // is dropped. Repeated calls at the same size return the same context, and their drawing adds
    // up.
    if (!windowDC_ || window_.size() != image_.size()) {
        dropWindowDrawing();
        window_ = image_.copy();
        windowDC_ = gdi::CreateImageDC(window_);
        gdi::SetBkMode(windowDC_, gdi::OPAQUE);
        gdi::SetBkColor(windowDC_, plainColor(backColor_));
    }
    // Only schedules a paint, which runs back in the event loop, so what the caller draws right
    // after this call is shown.
    update();
    return windowDC_;
}

QImage LegendBox::shownImage()
{
    ensureImage();
    return windowDC_ ? window_ : image_;
}

void LegendBox::setMousePointer(int32_t pointer)
{
    pointer_ = pointer;
    switch (pointer) {
    // Takes the icon as it is now; a later setMouseIcon() shows only after the pointer is set
    // again.
    case vbCustom: setCursor(icon_); break;
    case vbSizeNS: setCursor(Qt::SizeVerCursor); break;
    default: unsetCursor(); break;
    }
}

void LegendBox::paintEvent(QPaintEvent*)
{
    ensureImage();
    QPainter(this).drawImage(0, 0, windowDC_ ? window_ : image_);
}

MouseRelay::MouseRelay(QWidget* target) : QObject(target), target_(target)
{
    // Without tracking, Qt reports moves only while a button is held, and hovering would go
    // unnoticed.
    target->setMouseTracking(true);
    target->installEventFilter(this);
}

void MouseRelay::raise(const vb::Event<int16_t, int16_t, float, float>& event, QMouseEvent* e, const char* what)
{
    // Qt names no single button for a move, so the held ones are added up: left and right together
    // give 1 + 2 = 3.
    const int16_t button = e->type() == QEvent::MouseMove ? vbButtonsHeld(e->buttons()) : vbButtonOf(e->button());
    const int16_t shift = vbShiftOfModifiers(e->modifiers());
    const auto x = static_cast<float>(e->position().x()), y = static_cast<float>(e->position().y());
    forms::runGuarded(target_->objectName() + QLatin1Char('_') + QLatin1String(what),
                      [&] { event(button, shift, x, y); });
}

bool MouseRelay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != target_) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        pressed_ = true;
        doubleClicked_ = false;
        raise(MouseDown, static_cast<QMouseEvent*>(event), "MouseDown");
        return true;
    case QEvent::MouseMove: raise(MouseMove, static_cast<QMouseEvent*>(event), "MouseMove"); return true;
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        const bool click = pressed_ && !doubleClicked_ && target_->rect().contains(e->position().toPoint());
        pressed_ = false;
        doubleClicked_ = false;
        // A MouseUp handler may delete the box and with it this relay; the pointer then reads null
        // and Click is not raised.
        QPointer<MouseRelay> alive(this);
        raise(MouseUp, e, "MouseUp");
        if (click && alive) forms::runGuarded(target_->objectName() + QStringLiteral("_Click"), [&] { Click(); });
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // The second press of a double click is the double click itself.
        pressed_ = true;
        doubleClicked_ = true;
        forms::runGuarded(target_->objectName() + QStringLiteral("_DblClick"), [&] { DblClick(); });
        return true;
    default: return false;
    }
}

} // namespace ovnlgnd
