#pragma once
// The pictures of the property controls, kept in the library: "CHECKED" and
// "UNCHECKED" (13 x 11, the fixed-colour mark of the classes tree),
// "RANGEUP" and "RANGEDOWN" (16 x 16, the reverse-limit-order button),
// "SAVE" (17 x 17, saving a layer's defaults), "SAVELEGEND",
// "REVERSECOLORS" and "INTERPOLATE" (16 x 16, the other buttons of the data
// page). All in 16 colours.
#include <QPixmap>

namespace ovnmctrl {

// The named picture; a null pixmap for an unknown name.
QPixmap controlPicture(const char* name);

} // namespace ovnmctrl
