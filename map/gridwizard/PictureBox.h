#pragma once
// The picture boxes of the map viewer: the map picture and its legend
// boxes. A box has a persistent image (where drawings go that must survive
// a repaint) and a window image (what the screen shows; drawings that show
// at once and the inverted rubber box go there), a background colour (a
// colour value or a system colour reference), a coordinate system (pixels,
// or a user scale such as the world system of a map extent), and the
// settings a legend box copies from its legend (tag, border, colours,
// font). Its mouse events go to one handler with the pointer's place on
// the screen, so the viewer follows a gesture whichever box it started on.
#include "gdi/BufferDC.h"

#include <QCursor>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace ovngrwiz {

class PictureBox : public QWidget {
public:
    enum class MouseKind { Down, Move, Up };
    using MouseHandler = std::function<void(PictureBox* box, MouseKind kind, QMouseEvent* event)>;

    explicit PictureBox(QWidget* parent);
    ~PictureBox() override;

    // The persistent image's and the window image's device contexts (made
    // anew, cleared, when the box's size changed).
    int32_t hDC();
    int32_t windowDC();
    const QImage& image();
    const QImage& windowImage();

    bool AutoRedraw() const { return autoRedraw_; }
    void setAutoRedraw(bool on) { autoRedraw_ = on; }
    // The background colour as given (may name a system colour).
    int32_t BackColor() const { return backColor_; }
    // Sets the colour and clears the box, as a picture box did.
    void setBackColor(int32_t colour);
    int32_t ForeColor() const { return foreColor_; }
    void setForeColor(int32_t colour) { foreColor_ = colour; }
    // 0 none, 1 a one-pixel frame.
    int32_t BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int32_t style);
    QString Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    bool TabStop() const { return tabStop_; }
    void setTabStop(bool on) { tabStop_ = on; }
    // The box's font (its text is drawn with it); sizes in points.
    void setBoxFont(const QString& name, double size, bool bold, bool italic, bool underline);
    QString FontName() const { return fontName_; }
    double FontSize() const { return fontSize_; }

    // Clears both images to the background colour.
    void Cls();
    // Shows the persistent image: copies it onto the window image.
    void Refresh();

    // ---- the coordinate system
    bool isUserScale() const { return user_; }
    // left, top, right, bottom as the user scale (y may grow upwards); a
    // scale of no width or height is refused (380) and the old one kept.
    void setUserScale(float left, float top, float right, float bottom);
    void setPixelScale();
    double ScaleLeft() const { return user_ ? left_ : 0; }
    double ScaleTop() const { return user_ ? top_ : 0; }
    double ScaleWidth() const { return user_ ? width_ : width(); }
    double ScaleHeight() const { return user_ ? height_ : height(); }
    // Pixels of the box and its scale, both ways.
    double scaleX(double px) const;
    double scaleY(double py) const;
    double pixelX(double sx) const;
    double pixelY(double sy) const;

    void setMouseHandler(MouseHandler handler) { mouse_ = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ensureBuffers();
    void selectBoxFont();

    std::unique_ptr<gdi::BufferDC> persistent_, window_;
    int32_t font_ = 0;
    bool autoRedraw_ = false;
    int32_t backColor_ = 0x8000000F, foreColor_ = 0x80000012, borderStyle_ = 0;
    QString tag_;
    bool tabStop_ = false;
    QString fontName_ = QStringLiteral("Arial");
    double fontSize_ = 8;
    bool bold_ = false, italic_ = false, underline_ = false;
    bool user_ = false;
    double left_ = 0, top_ = 0, width_ = 1, height_ = 1;
    MouseHandler mouse_;
};

} // namespace ovngrwiz
