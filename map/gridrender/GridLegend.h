#pragma once
// A grid layer's block in a map legend, and the classification settings of
// a grid data set from the files that keep them: the settings file the
// classification already names, or the legend (".leg") or colour file
// (".clr") beside the data file.
//
// The block: a title line (the layer's name) after a small box filled with
// a dark-blue grid pattern; then, for every data set of the layer that is
// valid and shown, an optional line with its parameter name and one line
// per class with a box in the class colour and the class label. Texts are
// drawn in the font, colour and alignment the caller selected into the
// device; sizes are device pixels.
#include <QSize>
#include <QString>

#include <cstdint>

class CDataProperties;
class ILayer;

namespace ovngrid {

// How the legend measures its texts (width, height) and writes its title
// and parameter lines: in the device's font unless a test puts fixed metrics
// (and a record of what is written) in place. Class labels are drawn with
// their boxes by the map legend's class line.
class GridLegendText {
public:
    virtual ~GridLegendText() = default;
    virtual QSize Measure(int32_t hDC, const QString& Text) = 0;
    virtual void Write(int32_t hDC, int32_t X, int32_t Y, const QString& Text) = 0;
};
// Puts a measurer in place (null: the device's font again); returns the one
// it replaces. The caller keeps it alive while it is in place.
GridLegendText* setGridLegendText(GridLegendText* Measurer);

// The size of the block: Width the widest text, Height the texts' heights
// summed (each data set adding half the last height measured, rounded); the
// title replaces the caller's values, an empty title leaves them. Options 3
// measures the title only. The title is the layer's own name, or its file's
// name without folder and extension. Answers the number of lines counted,
// or 0 after any error (Width and Height keep what was summed before it).
int32_t GetGridLegendExtent(ILayer& Layer, int32_t hDC, int32_t& Width, int32_t& Height, int32_t Options);
// Draws the block with its top left at (X + Spacing, Y): the class lines
// from half a Spacing below the title, one yOffset apart (a parameter line
// first where the settings show the series), boxes 1.5 XOffSet wide, texts
// 2 XOffSet right of the box; the title is drawn last, with the name
// ILayer.Name gives (the identifier when the name is empty), or the file's
// name. Options 3 draws the title only. Always 0; errors reach the caller.
int32_t DrawGridLegend(ILayer& Layer, int32_t hDC, int32_t X, int32_t Y, int32_t XOffSet, int32_t yOffset,
                       float Spacing, int32_t Options);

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
