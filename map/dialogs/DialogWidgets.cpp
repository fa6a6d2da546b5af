/*
 * Builds a colour box nested in a frame that draws its border, and a label that passes clicks on
 * to a separate check box.
 */
#include "map/dialogs/DialogWidgets.h"

#include "map/controls/PictureBox.h"

#include "forms/Events.h"
#include "forms/Screen.h"

#include <QCheckBox>
#include <QFrame>
#include <QMouseEvent>

namespace ovnmdlg {

ovnmctrl::PictureBox* framedColorBox(QWidget* parent, const QString& name, int32_t left, int32_t top, int32_t width,
                                     int32_t height)
{
    auto* border = new QFrame(parent);
    border->setObjectName(name + QStringLiteral("_Border"));
    border->setFrameStyle(QFrame::Box | QFrame::Plain);
    border->setLineWidth(1);
    forms::Move(border, left, top, width, height);
    auto* box = new ovnmctrl::PictureBox(border);
    box->setObjectName(name);
    // Read only after Move has sized the frame, since contentsRect follows the current size: a
    // frame of 100 by 20 pixels leaves 98 by 18 at (1, 1).
    box->setGeometry(border->contentsRect());
    return box;
}

CheckCaption::CheckCaption(QWidget* parent, const QString& name, const QString& text, QCheckBox* box)
    : QLabel(text, parent), box_(box)
{
    setObjectName(name);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void CheckCaption::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A release outside the label does nothing, so dragging off it cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && box_ && box_->isEnabled())
        forms::runGuarded(objectName() + QStringLiteral("_Click"), [this] { box_->click(); });
}

} // namespace ovnmdlg
