#pragma once
// Small building blocks of the dialog windows beside the property pages'
// own (map/controls/Widgets.h): a check box whose caption wraps onto a
// second line, as the old check boxes did when they were made high enough,
// and a colour box with a border.
#include <QLabel>

#include <cstdint>

class QCheckBox;
class QWidget;

namespace ovnmctrl {
class PictureBox;
}

namespace ovnmdlg {

// A colour box inside a thin border (so that a white colour shows), the
// border at the place given in twips.
ovnmctrl::PictureBox* framedColorBox(QWidget* parent, const QString& name, int32_t left, int32_t top, int32_t width,
                                     int32_t height);

// The caption of a check box that wraps its text; a click on it clicks the
// box, as a click on the old caption did.
class CheckCaption : public QLabel {
public:
    CheckCaption(QWidget* parent, const QString& name, const QString& text, QCheckBox* box);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QCheckBox* box_;
};

} // namespace ovnmdlg
