#pragma once
// The grid library (ovnGrid) as a whole: its application object and the
// tools objects it shares between its routines.
#include "map/contracts/AppObject.h"

namespace tools {
class ovnFileMan;
class ovnINI;
class ovnParse;
} // namespace tools

namespace ovnGrid {

// The library's description (title "ovnGrid", product "Orvana Grid").
const ApplicationObject& App();

// Registers the creatable classes ("ovnGrid.CD2Grid", "ovnGrid.CD2Grids")
// with the class registry and the grid layer with the map library's layer
// factory (mplLTGrid); loading the library does both. Idempotent.
void registerClasses();
void registerGridLayerKind();

// The one file manager, word splitter and INI reader of the library, made
// on first use, one each per thread.
tools::ovnFileMan& FileMan();
tools::ovnParse& Parser();
tools::ovnINI& INI();

} // namespace ovnGrid
