/*
 * Provides a picture control with two off-screen images of its own size. Lasting drawing goes
 * through hDC() into the persistent image, and Refresh copies that to the window image, which is
 * what paintEvent shows. Drawing through windowDC() therefore lasts until the next Refresh or Cls.
 * A switchable coordinate system converts between pixels and user units, and mouse events are
 * passed on to a handler if one is set.
 */
#include "map/gridwizard/PictureBox.h"

#include "forms/Events.h"
#include "gdi/Gdi.h"
#include "map/gridwizard/GrWizLib.h"
#include "vb/Error.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace ovngrwiz {

namespace {
gdi::COLORREF pictureColour(int32_t colour) { return static_cast<gdi::COLORREF>(TranslateColor(colour)); }
} // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    // paintEvent covers the whole widget with the image, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves are reported without a pressed button too; the map viewer uses them to restore its
    // world system.
    setMouseTracking(true);
}

PictureBox::~PictureBox()
{
    // The persistent image's device context has the font selected, so it goes before the font is
    // deleted.
    persistent_.reset();
    window_.reset();
    if (font_) gdi::DeleteObject(font_);
}

void PictureBox::ensureBuffers()
{
    const QSize size(std::max(1, width()), std::max(1, height()));
    const gdi::COLORREF back = pictureColour(backColor_);
    // A change of size replaces the image with an empty one. What was drawn is lost, handles
    // fetched earlier no longer apply, and the new context needs the font selected again.
    if (!persistent_ || persistent_->size() != size) {
        persistent_ = std::make_unique<gdi::BufferDC>(size, back);
        selectBoxFont();
    }
    if (!window_ || window_->size() != size) window_ = std::make_unique<gdi::BufferDC>(size, back);
}

int32_t PictureBox::hDC()
{
    ensureBuffers();
    return persistent_->hdc();
}

int32_t PictureBox::windowDC()
{
    ensureBuffers();
    return window_->hdc();
}

const QImage& PictureBox::image()
{
    ensureBuffers();
    return persistent_->image();
}

const QImage& PictureBox::windowImage()
{
    ensureBuffers();
    return window_->image();
}

void PictureBox::setBackColor(int32_t colour)
{
    backColor_ = colour;
    // A new colour erases the drawing in both images.
    Cls();
}

void PictureBox::setBorderStyle(int32_t style)
{
    borderStyle_ = style;
    update();
}

void PictureBox::setBoxFont(const QString& name, double size, bool bold, bool italic, bool underline)
{
    fontName_ = name;
    fontSize_ = size;
    bold_ = bold;
    italic_ = italic;
    underline_ = underline;
    if (font_) {
        // The stock font takes the place of the old one first, because a selected font must not be
        // deleted.
        if (persistent_) gdi::SelectObject(persistent_->hdc(), gdi::GetStockObject(gdi::SYSTEM_FONT));
        gdi::DeleteObject(font_);
        font_ = 0;
    }
    selectBoxFont();
}

void PictureBox::selectBoxFont()
{
    // Before the first buffer exists there is nothing to select into; ensureBuffers calls this
    // again when it creates one.
    if (!persistent_) return;
    if (!font_) {
        // Points become pixels at 96 per inch, so 9 points give 12. The minus sign asks GDI for
        // the character height instead of the cell height.
        const int32_t height = -static_cast<int32_t>(std::lround(fontSize_ * 96.0 / 72.0));
        font_ = gdi::CreateFont(height, 0, 0, 0, bold_ ? gdi::FW_BOLD : gdi::FW_NORMAL, italic_, underline_, 0,
                                gdi::DEFAULT_CHARSET, 0, 0, gdi::ANTIALIASED_QUALITY, 0, fontName_);
    }
    gdi::SelectObject(persistent_->hdc(), font_);
}

void PictureBox::Cls()
{
    ensureBuffers();
    const QColor back = gdi::toQColor(pictureColour(backColor_));
    const_cast<QImage&>(persistent_->image()).fill(back);
    const_cast<QImage&>(window_->image()).fill(back);
    update();
}

void PictureBox::Refresh()
{
    ensureBuffers();
    gdi::BitBlt(window_->hdc(), 0, 0, width(), height(), persistent_->hdc(), 0, 0, gdi::SRCCOPY);
    update();
}

void PictureBox::setUserScale(float left, float top, float right, float bottom)
{
    const double w = static_cast<double>(right) - left, h = static_cast<double>(bottom) - top;
    // The check comes before the fields change, so a refused system leaves the old one in force.
    // It also protects pixelX and pixelY, which divide by these sizes. A negative height is
    // allowed and makes y grow upwards.
    if (w == 0 || h == 0 || !std::isfinite(w) || !std::isfinite(h)) vb::raise(vb::err::InvalidPropertyValue);
    user_ = true;
    left_ = left;
    top_ = top;
    width_ = w;
    height_ = h;
}

void PictureBox::setPixelScale() { user_ = false; }

// With left = 100, a width of 1000 and 500 pixels, pixel 50 becomes 200, and pixelX turns 200 back
// into 50. In pixel mode values pass through unchanged.
double PictureBox::scaleX(double px) const { return user_ ? left_ + px * width_ / std::max(1, width()) : px; }
double PictureBox::scaleY(double py) const { return user_ ? top_ + py * height_ / std::max(1, height()) : py; }
double PictureBox::pixelX(double sx) const { return user_ ? (sx - left_) * std::max(1, width()) / width_ : sx; }
double PictureBox::pixelY(double sy) const { return user_ ? (sy - top_) * std::max(1, height()) / height_ : sy; }

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, windowImage());
    if (borderStyle_ != 0) {
        painter.setPen(QPen(QColor(0, 0, 0), 1));
        painter.setBrush(Qt::NoBrush);
        // The outline of a one pixel pen falls one pixel beyond the rectangle's size, so the right
        // and bottom edges are pulled in to stay visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    // The guarded call is named after the control, for instance pctMap_MouseDown for a box whose
    // object name is pctMap.
    if (mouse_) forms::runGuarded(objectName() + QStringLiteral("_MouseDown"), [&] { mouse_(this, MouseKind::Down, event); });
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    if (mouse_) forms::runGuarded(objectName() + QStringLiteral("_MouseMove"), [&] { mouse_(this, MouseKind::Move, event); });
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (mouse_) forms::runGuarded(objectName() + QStringLiteral("_MouseUp"), [&] { mouse_(this, MouseKind::Up, event); });
}

} // namespace ovngrwiz
