/*
 * Makes the legend's small bitmaps and cursors in memory, from XPM text and drawing loops, without
 * loading image files. A caller asks by name: legendBitmap parses a picture or draws a tile and
 * derives the disabled look from the enabled one, while legendCursorImage yields a picture with
 * its hot spot. legendCursor builds on that and wraps both in a QCursor. XPM text is parsed
 * through QPixmap, so a QGuiApplication must exist first. Nothing is cached; a repeated call does
 * the work again.
 */
#include "map/legend/Resources.h"

#include <QPainter>
#include <QPixmap>

#include <cstring>

namespace ovnlgnd {

namespace {

// The pictures as XPM text, in colours of the 16-colour palette; "." is the
// light grey the copy leaves out.
const char* const propertiesXpm[] = {
    "18 18 5 1", ". c #C0C0C0", "# c #000000", "w c #FFFFFF", "b c #000080", "g c #808080",
    "..................",
    "..................",
    "...###########....",
    "...#bbbbbbbbb#....",
    "...#bbbbbbbbb#g...",
    "...###########g...",
    "...#wwwwwwwww#g...",
    "...#w#w#####w#g...",
    "...#wwwwwwwww#g...",
    "...#w#w####ww#g...",
    "...#wwwwwwwww#g...",
    "...#w#w#####w#g...",
    "...#wwwwwwwww#g...",
    "...#w#w###www#g...",
    "...#wwwwwwwww#g...",
    "...###########g...",
    "....gggggggggggg..",
    "..................",
};

const char* const closeXpm[] = {
    "18 18 2 1", ". c #C0C0C0", "# c #000000",
    "..................",
    "..................",
    "..................",
    "....##......##....",
    ".....##....##.....",
    "......##..##......",
    ".......####.......",
    "........##........",
    ".......####.......",
    "......##..##......",
    ".....##....##.....",
    "....##......##....",
    "..................",
    "..................",
    "..................",
    "..................",
    "..................",
    "..................",
};

const char* const handXpm[] = {
    "16 19 3 1", ". c None", "# c #000000", "w c #FFFFFF",
    "....##..........",
    "...#ww#.........",
    "...#ww#.........",
    "...#ww#.........",
    "...#ww#.........",
    "...#ww###.......",
    "...#ww#ww###....",
    "...#ww#ww#ww##..",
    "##.#ww#ww#ww#w#.",
    "#ww#wwwwwwww#w#.",
    "#www#wwwwwwwwww#",
    ".#wwwwwwwwwwwww#",
    "..#wwwwwwwwwwww#",
    "..#wwwwwwwwwwww#",
    "...#wwwwwwwwww#.",
    "...#wwwwwwwwww#.",
    "....#wwwwwwww#..",
    "....#wwwwwwww#..",
    "....##########..",
};

// RGB32 pixels read back with alpha 0xFF, which disabledOf relies on when it compares them with
// its key. The format drops transparency, so the hand does not come through here.
QImage fromXpm(const char* const* xpm) { return QPixmap(xpm).toImage().convertToFormat(QImage::Format_RGB32); }

// The disabled look of a button: its dark parts grey with a white shade
// one pixel down and right, the rest as it was.
QImage disabledOf(const QImage& enabled)
{
    constexpr QRgb key = 0xFFC0C0C0, grey = 0xFF808080, white = 0xFFFFFFFF;
    QImage out(enabled.size(), QImage::Format_RGB32);
    out.fill(key);
    // Neighbours outside the picture count as not dark, so the caller may ask for x - 1 at column
    // 0. Navy has a qGray of 20 and is dark; 0x808080 gives exactly 128 and is not.
    auto dark = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= enabled.width() || y >= enabled.height()) return false;
        const QRgb p = enabled.pixel(x, y);
        return p != key && qGray(p) < 128;
    };
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            // Grey is tested first, so a shade does not overwrite a dark pixel. In the close
            // picture (13, 3) is dark and turns grey, and (14, 4) turns white. A pixel that is
            // neither keeps the key colour from the fill.
            if (dark(x, y)) out.setPixel(x, y, grey);
            else if (dark(x - 1, y - 1)) out.setPixel(x, y, white);
        }
    return out;
}

// A tile: the top row and the left column in the colour, the rest white.
QImage tile(QRgb line)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(0xFFFFFFFF);
    for (int i = 0; i < 4; ++i) {
        image.setPixel(i, 0, line);
        image.setPixel(0, i, line);
    }
    return image;
}

// The split cursors, black outlined in white: two vertical lines with an
// arrow to the left and one to the right, or two horizontal lines with
// arrows up and down.
QImage splitCursor(bool vertical)
{
    // Indexed row first, ink[y][x]. The whole shape is collected before drawing because the
    // outline pass looks at neighbours on all sides.
    bool ink[32][32] = {};
    auto mark = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < 32 && y < 32) ink[y][x] = true;
    };
    if (vertical) {
        for (int y = 7; y <= 23; ++y) {
            mark(13, y);
            mark(17, y);
        }
        for (int x = 3; x <= 11; ++x) mark(x, 15);
        for (int x = 19; x <= 27; ++x) mark(x, 15);
        // The heads widen from the tip: d = 0 marks (3, 15) alone, d = 4 marks column 7 from row
        // 11 to 19. 27 - d mirrors this about column 15, the hot spot's column.
        for (int d = 0; d <= 4; ++d)
            for (int y = 15 - d; y <= 15 + d; ++y) {
                mark(3 + d, y);
                mark(27 - d, y);
            }
    } else {
        // This shape is mirrored about row 14, midway between the lines at 12 and 16, which is why
        // its hot spot is (15, 14).
        for (int x = 7; x <= 23; ++x) {
            mark(x, 12);
            mark(x, 16);
        }
        for (int y = 2; y <= 10; ++y) mark(15, y);
        for (int y = 18; y <= 26; ++y) mark(15, y);
        for (int d = 0; d <= 4; ++d)
            for (int x = 15 - d; x <= 15 + d; ++x) {
                mark(x, 2 + d);
                mark(x, 26 - d);
            }
    }
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (ink[y][x]) {
                image.setPixel(x, y, 0xFF000000);
                continue;
            }
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < 32 && ny < 32 && ink[ny][nx]) image.setPixel(x, y, 0xFFFFFFFF);
                }
        }
    return image;
}

} // namespace

QImage legendBitmap(const char* name)
{
    const auto is = [name](const char* n) { return std::strcmp(name, n) == 0; };
    if (is("PROPERTIES_A")) return fromXpm(propertiesXpm);
    if (is("PROPERTIES_B")) return disabledOf(fromXpm(propertiesXpm));
    if (is("CLOSE_A")) return fromXpm(closeXpm);
    if (is("CLOSE_B")) return disabledOf(fromXpm(closeXpm));
    if (is("DARKBLUE")) return tile(0xFF000080);
    if (is("DARKGREY")) return tile(0xFF808080);
    return {};
}

QImage legendCursorImage(const char* name, QPoint* hotSpot)
{
    const auto is = [name](const char* n) { return std::strcmp(name, n) == 0; };
    QImage image;
    QPoint hot;
    if (is("CURHOTSPOT")) {
        image = QImage(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // The temporary painter ends with this statement, so painting is finished before the image
        // is used again.
        QPainter(&image).drawImage(0, 0, QPixmap(handXpm).toImage());
        hot = QPoint(5, 1);
    } else if (is("CURVSPLIT")) {
        image = splitCursor(true);
        hot = QPoint(15, 15);
    } else if (is("CURHSPLIT")) {
        image = splitCursor(false);
        hot = QPoint(15, 14);
    }
    // An unknown name writes (0, 0) here and returns a null image, which legendCursor answers with
    // the arrow.
    if (hotSpot) *hotSpot = hot;
    return image;
}

QCursor legendCursor(const char* name)
{
    QPoint hot;
    const QImage image = legendCursorImage(name, &hot);
    if (image.isNull()) return QCursor(Qt::ArrowCursor);
    return QCursor(QPixmap::fromImage(image), hot.x(), hot.y());
}

} // namespace ovnlgnd
