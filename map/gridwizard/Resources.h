#pragma once
// The pictures and cursors of the library, made in code and known by their
// old resource names: the three pictures beside the wizard's pages
// ("START", "FINISH02", "FINISH", 130 x 274 pixels), the map viewer's tool
// cursors ("CurZoomIn", "CurZoomOut", "CurPanMap", 32 x 32 with their hot
// spots) and the small pictures of the grid-order page's buttons.
#include <QCursor>
#include <QPixmap>
#include <QString>

namespace ovngrwiz {

// A null pixmap for a name the library does not carry.
QPixmap splashPicture(const QString& name);
QCursor toolCursor(const QString& name);

enum class ButtonPicture { Up, Down, Select, ZoomAll, Pan, ZoomIn, ZoomOut };
// 17 x 17 pixels for Up and Down, 18 x 18 for the map tools.
QPixmap buttonPicture(ButtonPicture which);

} // namespace ovngrwiz
