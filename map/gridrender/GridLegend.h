#pragma once
// The classification settings of a grid data set from the files that keep
// them: the settings file the classification already names, or the legend
// (".leg") or colour file (".clr") beside the data file. (The grid layer's
// legend block comes with the grid drawing.)
#include <QString>

class CDataProperties;

namespace ovngrid {

// Fills Properties from, in this order:
// 1. the settings file Properties names, when it exists: its own section
//    (Parameter), then the section "<name>.<EXT> <Parameter>" of the data
//    file (its name without folder and extension, its extension upper-cased:
//    "depth.ASC Waterdepth"); nothing else is tried;
// 2. the legend file beside the data file (same name, ".leg"), which becomes
//    Properties' FileName whether it exists or not: its own section when the
//    file exists, then the data file's section;
// 3. the colour file beside the data file (".clr") under the plain parameter
//    name; when it is read, both bounds of the no-data value become
//    NoDataValue.
// Side files are found without regard to case and keep the case they have.
// True when settings were read. A missing file is no error; errors of the
// settings object reach the caller.
bool ReadLegendFile(const QString& FileName, double NoDataValue, CDataProperties& Properties);

} // namespace ovngrid
