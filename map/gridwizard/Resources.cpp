/*
 * Paints the library's pictures and cursors with QPainter at each request, so there are no image
 * files to load and nothing is kept between calls. The public functions choose size, colours and
 * variant from a name or an enum value and leave the strokes to shared helpers for the nested
 * grids, the magnifying glass and the hand. Coordinates are fixed pixels inside each picture, so
 * changing a picture's size means changing the drawing too. The wizard frame takes the size of its
 * splash label from the pixmap returned here.
 */
#include "map/gridwizard/Resources.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace ovngrwiz {

namespace {

// Three nested grids, parent first: the wizard's own subject.
void drawNestedGrids(QPainter& p, QRect outer, const QColor& line)
{
    // The fills are translucent and each inner grid is painted over the outer ones, so the colours
    // add up towards the centre.
    const QColor fills[3] = {QColor(0, 0, 128, 70), QColor(0, 128, 0, 90), QColor(0, 128, 128, 120)};
    QRect r = outer;
    for (int level = 0; level < 3; ++level) {
        p.fillRect(r, fills[level]);
        p.setPen(QPen(line, 1));
        // The mesh gets finer with depth: 12, 8, then 4 pixels between lines.
        const int step = 12 - 4 * level;
        for (int x = r.left(); x <= r.right(); x += step) p.drawLine(x, r.top(), x, r.bottom());
        for (int y = r.top(); y <= r.bottom(); y += step) p.drawLine(r.left(), y, r.right(), y);
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so this
        // shrinks it to end on the last row and column of r.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        // Half the size, a quarter in from each edge: (13, 40, 104 x 104) becomes (39, 66, 52 x
        // 52), then (52, 79, 26 x 26).
        r = QRect(r.left() + r.width() / 4, r.top() + r.height() / 4, r.width() / 2, r.height() / 2);
    }
}

QPixmap splashPixmap(const QColor& top, const QColor& bottom, bool finish, bool finished)
{
    QPixmap pixmap(130, 274);
    QPainter p(&pixmap);
    QLinearGradient gradient(0, 0, 0, 274);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.fillRect(pixmap.rect(), gradient);
    p.setRenderHint(QPainter::Antialiasing, false);
    drawNestedGrids(p, QRect(13, 40, 104, 104), QColor(255, 255, 255, 160));
    if (finish) {
        // A tick under the grids: the order is ready.
        p.setRenderHint(QPainter::Antialiasing, true);
        // The finished flag only picks the colour of the tick: white when true, pale yellow when
        // false.
        p.setPen(QPen(finished ? QColor(255, 255, 255) : QColor(255, 255, 160), 9, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.drawPolyline(QPolygon({QPoint(38, 196), QPoint(58, 218), QPoint(96, 170)}));
    } else {
        // Arrows between the levels: parent to child.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(255, 255, 255), 4, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            // The arrows start at y 172, 200 and 228, and their tips lie 17 pixels lower, so the
            // last one ends at 245 within the 274 rows.
            const int y = 172 + 28 * i;
            p.drawLine(65, y, 65, y + 16);
            p.drawLine(57, y + 9, 65, y + 17);
            p.drawLine(73, y + 9, 65, y + 17);
        }
    }
    return pixmap;
}

QPixmap blankPicture(int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents, so it must be filled before anything is drawn on part
    // of it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void drawZoomGlass(QPainter& p, int cx, int cy, int radius, int handle, bool plus, bool minus)
{
    p.drawEllipse(QPoint(cx, cy), radius, radius);
    // Seven tenths of the radius approximates the 45-degree point of the circle, where the handle
    // starts. With centre 13, radius 9 and handle 9 it runs from (19, 19) to (28, 28).
    p.drawLine(cx + radius * 7 / 10, cy + radius * 7 / 10, cx + radius * 7 / 10 + handle, cy + radius * 7 / 10 + handle);
    const int arm = radius / 2;
    // The horizontal bar belongs to both signs, so plus alone already draws a full cross and minus
    // adds nothing to it.
    if (plus || minus) p.drawLine(cx - arm, cy, cx + arm, cy);
    if (plus) p.drawLine(cx, cy - arm, cx, cy + arm);
}

void drawPanHand(QPainter& p, double scale)
{
    // The hand spans about 1 to 24 across and 3 to 26 down before scaling. At 0.66 that reaches
    // roughly 16 by 17, which fits the 18-pixel button.
    QPainterPath hand;
    // Four fingers, a thumb and the palm of an open hand.
    for (int f = 0; f < 4; ++f) hand.addRoundedRect(QRectF(6 + 4.5 * f, 3 + (f == 0 || f == 3 ? 3 : 0), 4, 13), 2, 2);
    hand.addRoundedRect(QRectF(1, 12, 5, 9), 2, 2);
    hand.addRoundedRect(QRectF(5, 12, 19, 14), 5, 5);
    p.save();
    p.scale(scale, scale);
    // Simplifying merges the overlapping rounded boxes into one outline; otherwise their inner
    // edges would show across the palm.
    p.drawPath(hand.simplified());
    p.restore();
}

} // namespace

QPixmap splashPicture(const QString& name)
{
    if (name == QLatin1String("START")) return splashPixmap(QColor(0, 51, 128), QColor(0, 128, 160), false, false);
    if (name == QLatin1String("FINISH02")) return splashPixmap(QColor(0, 96, 48), QColor(0, 160, 128), true, false);
    if (name == QLatin1String("FINISH")) return splashPixmap(QColor(0, 96, 48), QColor(96, 160, 64), true, true);
    return {};
}

QCursor toolCursor(const QString& name)
{
    QPixmap pixmap = blankPicture(32);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (name == QLatin1String("CurPanMap")) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        drawPanHand(p, 1.0);
        // The hot spot lies on the first finger, which covers x 6 to 10 and y 6 to 19.
        return QCursor(pixmap, 7, 9);
    }
    const bool zoomIn = name == QLatin1String("CurZoomIn");
    // A name that matches none of the three tools gets the plain arrow, and the blank pixmap is
    // dropped.
    if (!zoomIn && name != QLatin1String("CurZoomOut")) return QCursor(Qt::ArrowCursor);
    // White underlay so the black glass shows on dark maps too.
    p.setPen(QPen(Qt::white, 4));
    // The four-pixel white pass under the two-pixel black one leaves a white rim of one pixel on
    // each side.
    drawZoomGlass(p, 13, 13, 9, 9, zoomIn, !zoomIn);
    p.setPen(QPen(Qt::black, 2));
    drawZoomGlass(p, 13, 13, 9, 9, zoomIn, !zoomIn);
    // The hot spot is the centre of the glass, so a click lands where the cross or bar is.
    return QCursor(pixmap, 13, 13);
}

QPixmap buttonPicture(ButtonPicture which)
{
    const bool arrow = which == ButtonPicture::Up || which == ButtonPicture::Down;
    // The odd size gives the arrows a true middle column, x = 8, about which head and shaft are
    // symmetric.
    QPixmap pixmap = blankPicture(arrow ? 17 : 18);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (which) {
    case ButtonPicture::Up:
    case ButtonPicture::Down: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0));
        const bool up = which == ButtonPicture::Up;
        const QPolygon head = up ? QPolygon({QPoint(8, 2), QPoint(15, 9), QPoint(1, 9)})
                                 : QPolygon({QPoint(8, 15), QPoint(15, 8), QPoint(1, 8)});
        p.drawPolygon(head);
        p.drawRect(up ? QRect(6, 9, 5, 6) : QRect(6, 2, 5, 6));
        break;
    }
    case ButtonPicture::Select: {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygon({QPoint(4, 1), QPoint(4, 15), QPoint(7, 12), QPoint(10, 17), QPoint(12, 16),
                                QPoint(9, 11), QPoint(13, 11)}));
        break;
    }
    case ButtonPicture::ZoomAll: {
        p.setPen(QPen(QColor(0, 0, 128), 1));
        p.setBrush(QColor(160, 200, 240));
        p.drawRect(4, 4, 10, 10);
        p.setPen(QPen(Qt::black, 1.5));
        for (const auto& c : {QPoint(1, 1), QPoint(17, 1), QPoint(1, 17), QPoint(17, 17)}) {
            // The signs turn both strokes inwards: the corner (17, 1) gets dx -1 and dy 1, so its
            // lines end at (13, 1) and (17, 5).
            const int dx = c.x() < 9 ? 1 : -1, dy = c.y() < 9 ? 1 : -1;
            p.drawLine(c, c + QPoint(4 * dx, 0));
            p.drawLine(c, c + QPoint(0, 4 * dy));
        }
        break;
    }
    case ButtonPicture::Pan: {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(255, 240, 200));
        drawPanHand(p, 0.66);
        break;
    }
    case ButtonPicture::ZoomIn:
    case ButtonPicture::ZoomOut:
        p.setPen(QPen(Qt::black, 1.6));
        drawZoomGlass(p, 7, 7, 5, 7, which == ButtonPicture::ZoomIn, true);
        break;
    }
    return pixmap;
}

} // namespace ovngrwiz
