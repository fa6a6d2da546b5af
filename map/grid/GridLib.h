#pragma once
// The grid library (ovnGrid) as a whole: its application object and the
// tools objects it shares between its routines.
#include "map/contracts/AppObject.h"

namespace tools {
class ovnFileMan;
class ovnParse;
} // namespace tools

namespace ovnGrid {

// The library's description (title "ovnGrid", product "Orvana Grid").
const ApplicationObject& App();

// The one file manager and word splitter of the library, made on first use,
// one each per thread.
tools::ovnFileMan& FileMan();
tools::ovnParse& Parser();

} // namespace ovnGrid
