/*
 * Each tool picture is painted from plain shapes in grid coordinates, once per icon size. toolIcon
 * prepares a transparent pixmap and a scaled painter, and drawToolPicture chooses the shapes,
 * leaving arrows and lenses to two helpers. Later shapes cover earlier ones, so the order of the
 * drawing calls is part of each picture. Pen and brush stay set from one shape to the next until
 * changed.
 */
#include "main/media/ClickMapIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace clickmap {

namespace {

// Drawn on a 16 by 16 grid; the painter scales to the pixmap's size.
const QColor kToolInk(40, 40, 48);

void drawToolArrow(QPainter& p, bool right, const QColor& fill)
{
    // The outline points left, with its tip at x = 2. For the right arrow each x is mirrored about
    // the middle of the grid, so the tip moves to 14.
    QPolygonF arrow{{2, 8}, {8, 2.5}, {8, 5.5}, {14, 5.5}, {14, 10.5}, {8, 10.5}, {8, 13.5}};
    if (right)
        for (QPointF& pt : arrow) pt.setX(16 - pt.x());
    p.setPen(QPen(kToolInk, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPolygon(arrow);
}

void drawToolLens(QPainter& p, int sign)
{
    // The handle goes first: its thick round cap reaches into the lens, and the filled disc then
    // covers that end.
    p.setPen(QPen(kToolInk, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14.2, 14.2));
    p.setPen(QPen(kToolInk, 1.4));
    p.setBrush(QColor(214, 236, 252));
    p.drawEllipse(QPointF(6.5, 6.5), 5, 5);
    // 0 leaves the lens empty, a negative sign gives a minus, and a positive one adds the upright
    // stroke for a plus.
    if (sign == 0) return;
    // Flat caps keep the strokes at exactly 4 to 9, centred on the lens at 6.5.
    p.setPen(QPen(QColor(0, 90, 170), 1.8, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
    if (sign > 0) p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
}

void drawToolPicture(QPainter& p, ToolPicture picture)
{
    // There is no default: a value without a case would leave the pixmap transparent. A new case
    // must set its own pen and brush, as the painter arrives with Qt's defaults.
    switch (picture) {
    case ToolPicture::Open: {
        p.setPen(QPen(QColor(150, 110, 20), 1));
        p.setBrush(QColor(240, 200, 90));
        p.drawPolygon(QPolygonF{{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {13.5, 5}, {13.5, 13.5}, {1.5, 13.5}});
        // The lighter front flap is drawn over the back of the folder, with the same outline pen.
        p.setBrush(QColor(252, 226, 130));
        p.drawPolygon(QPolygonF{{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}});
        break;
    }
    case ToolPicture::Save:
        p.setPen(QPen(QColor(20, 50, 110), 1));
        p.setBrush(QColor(50, 100, 190));
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1, 1);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 2, 8, 5));
        p.setBrush(QColor(200, 210, 225));
        p.drawRect(QRectF(4.5, 10, 7, 4.5));
        break;
    case ToolPicture::LayerProperties: {
        const QColor fills[3] = {QColor(120, 180, 90), QColor(120, 170, 230), QColor(250, 210, 90)};
        p.setPen(QPen(kToolInk, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (int k = 0; k < 3; ++k) {
            // The lowest sheet comes first, at y = 11, then 7.5 and 4, so each sheet overlaps the
            // one below. With 3 units up and down the stack fills 1 to 14.
            const double y = 11 - 3.5 * k;
            p.setBrush(fills[k]);
            p.drawPolygon(QPolygonF{{1, y}, {8, y - 3}, {15, y}, {8, y + 3}});
        }
        break;
    }
    case ToolPicture::Move: {
        // Four arrows out from the middle: the map moves under the hand.
        p.setPen(QPen(kToolInk, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
        p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
        // The heads have no outline, which would widen them. The shafts stop at 2.5 and 13.5,
        // inside the heads, so their round caps do not stick out past the tips.
        p.setPen(Qt::NoPen);
        p.setBrush(kToolInk);
        p.drawPolygon(QPolygonF{{8, 0.5}, {11, 4}, {5, 4}});
        p.drawPolygon(QPolygonF{{8, 15.5}, {11, 12}, {5, 12}});
        p.drawPolygon(QPolygonF{{0.5, 8}, {4, 5}, {4, 11}});
        p.drawPolygon(QPolygonF{{15.5, 8}, {12, 5}, {12, 11}});
        break;
    }
    case ToolPicture::ZoomIn: drawToolLens(p, 1); break;
    case ToolPicture::ZoomOut: drawToolLens(p, -1); break;
    case ToolPicture::ZoomFull: {
        // The whole map sheet with its corners marked.
        p.setPen(QPen(QColor(60, 110, 60), 1));
        p.setBrush(QColor(200, 230, 180));
        p.drawRect(QRectF(3.5, 3.5, 9, 9));
        p.setPen(QPen(QColor(0, 110, 200), 1.4));
        p.drawPolyline(QPolygonF{{3.5, 10}, {7, 8.5}, {9, 6}, {12.5, 5}});
        // Flat caps and mitred joins keep the four corner marks square.
        p.setPen(QPen(kToolInk, 1.4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF{{0.8, 4.5}, {0.8, 0.8}, {4.5, 0.8}});
        p.drawPolyline(QPolygonF{{11.5, 0.8}, {15.2, 0.8}, {15.2, 4.5}});
        p.drawPolyline(QPolygonF{{15.2, 11.5}, {15.2, 15.2}, {11.5, 15.2}});
        p.drawPolyline(QPolygonF{{4.5, 15.2}, {0.8, 15.2}, {0.8, 11.5}});
        break;
    }
    case ToolPicture::Select: {
        // The white edge keeps the dark pointer visible on a dark background.
        p.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kToolInk);
        p.drawPolygon(QPolygonF{{3.5, 1}, {3.5, 13}, {6.5, 10.2}, {8.6, 15}, {10.8, 14}, {8.7, 9.3}, {12.5, 9.3}});
        break;
    }
    case ToolPicture::PreviousView: drawToolArrow(p, false, QColor(70, 160, 70)); break;
    case ToolPicture::NextView: drawToolArrow(p, true, QColor(70, 160, 70)); break;
    case ToolPicture::Print:
        p.setPen(QPen(kToolInk, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 1.5, 8, 5));
        // The body is drawn between the two sheets: it hides the lower edge of the upper one, and
        // the lower sheet then lies over the body, as if coming out in front.
        p.setBrush(QColor(110, 115, 125));
        p.drawRoundedRect(QRectF(1.5, 6, 13, 6), 1, 1);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 10, 8, 4.5));
        p.setPen(QPen(QColor(150, 150, 150), 1));
        p.drawLine(QPointF(5.5, 12), QPointF(10.5, 12));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 220, 120));
        p.drawEllipse(QPointF(12.5, 7.8), 0.9, 0.9);
        break;
    case ToolPicture::ExportBitmap: {
        p.setPen(QPen(kToolInk, 1));
        p.setBrush(QColor(150, 200, 245));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        // Sun and hills go without an outline. The hills end at y = 13, just inside the frame's
        // lower edge at 13.5, so the frame stays visible.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 200, 40));
        p.drawEllipse(QPointF(11, 5.8), 1.6, 1.6);
        p.setBrush(QColor(70, 150, 60));
        p.drawPolygon(QPolygonF{{2, 13}, {2, 10}, {6, 6.5}, {9.5, 10}, {11, 8.8}, {14, 11.5}, {14, 13}});
        break;
    }
    }
}

} // namespace

QIcon toolIcon(ToolPicture picture)
{
    QIcon icon;
    for (const int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        // A new pixmap has undefined contents, so it must be cleared before painting.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Factors 1, 1.5 and 2. Pen widths scale along with the shapes, so the proportions stay
        // the same at each size.
        p.scale(size / 16.0, size / 16.0);
        drawToolPicture(p, picture);
        // Painting must be finished before the icon takes the pixmap, as a pixmap should not be
        // copied while a painter is active on it.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace clickmap
