/*
 * Keeps a small drawing surface in an off-screen buffer and copies it to the widget when Qt asks
 * for a repaint. Callers draw through the buffer's device context and then call Refresh, which
 * schedules that repaint. The buffer follows the widget's size, while Cls or a new background
 * colour replaces it with an empty one. Mouse releases and key presses are passed on as guarded
 * events.
 */
#include "map/controls/PictureBox.h"

#include "forms/ControlEvents.h"
#include "forms/Events.h"
#include "forms/Form.h"
#include "map/classify/SystemColors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ovnmctrl {

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent), buffer_(std::make_unique<gdi::BufferDC>(QSize(1, 1), 0xFFFFFF))
{
    setFocusPolicy(Qt::StrongFocus);
    // The buffer's image covers the whole widget, so Qt need not erase the background before a
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setBackColor(int32_t color)
{
    backColor_ = ovnclsfy::resolveColor(color) & 0xFFFFFF;
    Cls();
}

gdi::BufferDC& PictureBox::buffer() const
{
    const QSize wanted = size().expandedTo(QSize(1, 1));
    if (buffer_->size() != wanted) {
        // The old drawing is copied unscaled to the top left: widening from 20 to 30 pixels leaves
        // the last 10 columns in backColor_.
        auto grown = std::make_unique<gdi::BufferDC>(wanted, backColor_);
        gdi::StretchImage(grown->hdc(), 0, 0, buffer_->size().width(), buffer_->size().height(), buffer_->image(), 0, 0,
                          buffer_->size().width(), buffer_->size().height(), gdi::SRCCOPY);
        buffer_ = std::move(grown);
    }
    return *buffer_;
}

void PictureBox::Cls()
{
    buffer_ = std::make_unique<gdi::BufferDC>(size().expandedTo(QSize(1, 1)), backColor_);
    update();
}

void PictureBox::Refresh() { update(); }

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, buffer().image());
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    buffer();
    forms::runGuarded(objectName() + QStringLiteral("_Resize"), [this] { Resize.raise(); });
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Dragging off the box before letting go raises no Click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        forms::runGuarded(objectName() + QStringLiteral("_Click"), [this] { Click.raise(); });
}

void PictureBox::keyPressEvent(QKeyEvent* event)
{
    const int code = forms::vbKeyCodeOf(event->key());
    if (code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int shift = forms::vbShiftOf(event->modifiers());
    // Tab moves the focus on, as it does from any control.
    if (code == 9) {
        QWidget::keyPressEvent(event);
        return;
    }
    forms::runGuarded(objectName() + QStringLiteral("_KeyDown"), [&] { KeyDown.raise(code, shift); });
}

} // namespace ovnmctrl
