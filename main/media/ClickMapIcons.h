#pragma once
// The pictures of the clickable map window's tool row, drawn here so that
// they look the same, in full colour and sharp, whatever icon theme the
// desktop has (a theme without them left faint stand-ins).
#include <QIcon>

namespace clickmap {

enum class ToolPicture {
    Open,
    Save,
    LayerProperties,
    Move,
    ZoomIn,
    ZoomOut,
    ZoomFull,
    Select,
    PreviousView,
    NextView,
    Print,
    ExportBitmap,
};

// The picture at 16, 24 and 32 pixels.
QIcon toolIcon(ToolPicture picture);

} // namespace clickmap
