#pragma once
// A picture box: a small surface whose drawing is kept in its own buffer
// (its automatic redraw), with a background colour. The property pages use
// it as a colour box (the background is the colour; it takes the focus and
// shows a focus rectangle) and as the sample of a text style. Setting the
// background colour clears what was drawn, as it did on the old box.
#include "gdi/BufferDC.h"
#include "vb/Event.h"

#include <QWidget>

#include <cstdint>
#include <memory>

namespace ovnmctrl {

class PictureBox : public QWidget {
public:
    explicit PictureBox(QWidget* parent = nullptr);

    int32_t BackColor() const { return backColor_; }
    void setBackColor(int32_t color);
    bool AutoRedraw() const { return autoRedraw_; }
    void setAutoRedraw(bool on) { autoRedraw_ = on; }
    // The device context of the box's buffer (valid until the box resizes).
    gdi::HDC hDC() const { return buffer().hdc(); }
    const QImage& image() const { return buffer().image(); }
    // Clears the buffer to the background colour.
    void Cls();
    // Shows the buffer as it is now.
    void Refresh();

    // A click on the box, and a key pressed while it has the focus
    // (KeyCode, Shift as forms::onKeyDown gives them); raised guarded.
    vb::Event<> Click;
    vb::Event<int, int> KeyDown;
    // The box took another size (its drawing is kept at the top left).
    vb::Event<> Resize;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The buffer, of the box's size (also before the box was first shown,
    // when Qt has not told it its size yet).
    gdi::BufferDC& buffer() const;

    mutable std::unique_ptr<gdi::BufferDC> buffer_;
    int32_t backColor_ = 0xFFFFFF;
    bool autoRedraw_ = false;
};

} // namespace ovnmctrl
