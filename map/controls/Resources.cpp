/*
 * Keeps small pictures as XPM text built into the program and turns one into a pixmap on request.
 * A table pairs each name with its text; controlPicture searches it, lets QImage parse the match
 * and converts the image. Nothing is cached, so each successful call parses the text again. The
 * light grey background is an ordinary opaque colour, so it shows as a grey patch on a surface of
 * another colour.
 */
#include "map/controls/Resources.h"

#include <QImage>

#include <cstring>

namespace ovnmctrl {

namespace {

// The pictures as XPM text: width height colours 1, the palette, the rows.
// Colours of the 16-colour palette only.

const char* const checkedXpm[] = {
    "13 11 3 1", ". c #C0C0C0", "# c #000000", "w c #FFFFFF",
    ".###########.",
    ".#wwwwwwwww#.",
    ".#wwwwwww#w#.",
    ".#wwwwww##w#.",
    ".#w#www###w#.",
    ".#w##w###ww#.",
    ".#w#####www#.",
    ".#ww###wwww#.",
    ".#www#wwwww#.",
    ".#wwwwwwwww#.",
    ".###########.",
};

// Same size and frame as the checked picture with only the tick left out, so swapping the two
// shifts nothing. The first string reads 13 wide, 11 high, 3 colours, 1 character per pixel: after
// the 3 palette entries there must be 11 rows of 13 characters.
const char* const uncheckedXpm[] = {
    "13 11 3 1", ". c #C0C0C0", "# c #000000", "w c #FFFFFF",
    ".###########.",
    ".#wwwwwwwww#.",
    ".#wwwwwwwww#.",
    ".#wwwwwwwww#.",
    ".#wwwwwwwww#.",
    ".#wwwwwwwww#.",
    ".#wwwwwwwww#.",
    ".#wwwwwwwww#.",
    ".#wwwwwwwww#.",
    ".#wwwwwwwww#.",
    ".###########.",
};

// Bars rising to the right with an arrow pointing up: the limits in
// ascending order; RANGEDOWN the same falling.
const char* const rangeUpXpm[] = {
    "16 16 4 1", ". c #C0C0C0", "# c #000000", "b c #000080", "r c #800000",
    "................",
    "..r.............",
    ".rrr............",
    "rrrrr.......bb..",
    "..r.........bb..",
    "..r.........bb..",
    "..r......bb.bb..",
    "..r......bb.bb..",
    "..r......bb.bb..",
    "..r...bb.bb.bb..",
    "..r...bb.bb.bb..",
    "..r...bb.bb.bb..",
    "..rbb.bb.bb.bb..",
    "..rbb.bb.bb.bb..",
    "..############..",
    "................",
};

// Here the bars fall to the right and the arrow stands at the right, pointing down. With 4 palette
// entries after the size string, the pixel rows begin at the sixth string.
const char* const rangeDownXpm[] = {
    "16 16 4 1", ". c #C0C0C0", "# c #000000", "b c #000080", "r c #800000",
    "................",
    "...bb...........",
    "...bb...........",
    "...bb.bb........",
    "...bb.bb........",
    "...bb.bb........",
    "...bb.bb.bb.....",
    "...bb.bb.bb.....",
    "...bb.bb.bb.....",
    "...bb.bb.bb.bb..",
    "...bb.bb.bb.bbr.",
    "...bb.bb.bb.bbr.",
    "...bb.bb.bb.bbr.",
    "..###########rrr",
    "..............r.",
    "................",
};

// A diskette.
const char* const saveXpm[] = {
    "17 17 5 1", ". c #C0C0C0", "# c #000000", "b c #000080", "w c #FFFFFF", "g c #808080",
    ".................",
    ".###############.",
    ".#b#wwwwwwwww#b#.",
    ".#b#wwwwwwwww#b#.",
    ".#b#wwwwwwwww#b#.",
    ".#b#wwwwwwwww#b#.",
    ".#b#wwwwwwwww#b#.",
    ".#bb#########bb#.",
    ".#bbbbbbbbbbbbb#.",
    ".#bbb#########b#.",
    ".#bbb#gg#wwww#b#.",
    ".#bbb#gg#wwww#b#.",
    ".#bbb#gg#wwww#b#.",
    ".#bbb#gg#wwww#b#.",
    "..##############.",
    ".................",
    ".................",
};

// A diskette with a small legend beside it: save the legend settings.
const char* const saveLegendXpm[] = {
    "16 16 7 1", ". c #C0C0C0", "# c #000000", "b c #000080", "w c #FFFFFF", "g c #808080",
    "r c #FF0000", "y c #FFFF00",
    "................",
    ".###########....",
    ".#b#wwwww#b#....",
    ".#b#wwwww#b#....",
    ".#b#wwwww#b#....",
    ".#bb#####bb#....",
    ".#bbbbbbbbb#....",
    ".#bb#####b#.....",
    ".#bb#gwww#b#rr..",
    ".#bb#gwww#b#rr..",
    "..#########.....",
    "............yy..",
    "............yy..",
    "................",
    "............bb..",
    "............bb..",
};

// Two colour ramps running opposite ways with arrows between them.
const char* const reverseColorsXpm[] = {
    "16 16 8 1", ". c #C0C0C0", "# c #000000", "r c #FF0000", "o c #800000", "y c #FFFF00",
    "g c #008000", "b c #0000FF", "n c #000080",
    "................",
    ".rrroooyyygggbb.",
    ".rrroooyyygggbb.",
    ".rrroooyyygggbb.",
    "................",
    "....#......#....",
    "...##......##...",
    "..############..",
    "...##......##...",
    "....#......#....",
    "................",
    ".bbgggyyyooorrr.",
    ".bbgggyyyooorrr.",
    ".bbgggyyyooorrr.",
    "................",
    "................",
};

// Two fixed colours with the colours between them filled in.
const char* const interpolateXpm[] = {
    "16 16 7 1", ". c #C0C0C0", "# c #000000", "r c #FF0000", "o c #800000", "m c #800080",
    "n c #000080", "b c #0000FF",
    "................",
    ".######.......##",
    ".#rrrr#.......#b",
    ".#rrrr#.......#b",
    ".#rrrr#.......#b",
    ".######.......##",
    "................",
    ".######..##..###",
    ".#rrrr#oo##mm#nb",
    ".#rrrr#oo##mm#nb",
    ".#rrrr#oo##mm#nb",
    ".######..##..###",
    "................",
    "................",
    "................",
    "................",
};

// Ties a lookup name to the first string of its XPM array. The pointer carries no length, so the
// parser relies on the counts in that first string to know how many strings follow. Whoever adds
// or removes a row or a palette entry must change the count with it, or the parser reads past the
// array or stops early.
struct Named {
    const char* name;
    const char* const* xpm;
};

// A picture can be fetched only once it has an entry here. The order matters only if a name occurs
// twice, when the first entry would win.
const Named pictures[] = {
    {"CHECKED", checkedXpm},         {"UNCHECKED", uncheckedXpm},         {"RANGEUP", rangeUpXpm},
    {"RANGEDOWN", rangeDownXpm},     {"SAVE", saveXpm},                   {"SAVELEGEND", saveLegendXpm},
    {"REVERSECOLORS", reverseColorsXpm}, {"INTERPOLATE", interpolateXpm},
};

} // namespace

// The name must not be null, since strcmp reads it. As with any QPixmap, the Qt GUI application
// object has to exist before the call.
QPixmap controlPicture(const char* name)
{
    // The whole name is compared, case included: "SAVE" is not taken for "SAVELEGEND", and "Save"
    // finds nothing.
    for (const Named& p : pictures)
        if (std::strcmp(p.name, name) == 0) return QPixmap::fromImage(QImage(p.xpm));
    return {};
}

} // namespace ovnmctrl
