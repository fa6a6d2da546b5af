#pragma once
// Grid layers drawn with plain device primitives: one rectangle per cell in
// the brush of its class, the grid frame with the cell lines, and the flat
// snapshot of a value grid's classification with the brushes of its classes
// and special values. Pixel edges follow the drawing record: a column edge x
// lands on pixel Int((x - ZoomWindowXMin) * PixelsPerX + 0.000001), a row
// edge y on pixel (ZoomWindowYMax - y) * PixelsPerY rounded half to even.
//
// Also the paint-message scope: a message raised while a grid is painted is
// kept and shown once, after the outermost drawing call, so that a repaint
// cannot stack message boxes.
#include "map/contracts/Records.h"
#include "map/grid/GridRecords.h"
#include "map/gridrender/GridDraw.h"
#include "map/rasterinfo/BilData.h"

#include <QString>

#include <cstdint>
#include <optional>

class CDataProperties;

namespace ovngrid {

// A value array of a grid window, indexed (column, row).
using GridValues = std::optional<ovninfo::AreaData>;

// Fills Settings from Properties (classification, classes, colours, labels,
// limits, the three special values, tag, transparency, out-of-range rule)
// and makes the brushes: a solid brush per class 1..NrOfClasses, and for the
// missing, no-data and zero values the hollow brush when the value is
// transparent, else a solid brush of its colour (whether enabled or not).
// Tools.HollowBrush must be set. Errors of the settings reach the caller;
// the brushes made so far stay in Tools for ReleaseDrawTools.
void CopyDataProperties(CDataProperties& Properties, TGridDrawTools& Tools, TDataProperties& Settings);

// Draws the cells FirstCol..LastCol x FirstRow..LastRow of Data, starting at
// the record's FirstCellX/FirstCellY and stepping one ColWidth/RowWidth per
// cell, each as a rectangle from the edges of its left and upper
// neighbours to its own edges (inclusive), outlined with the line pen and
// filled with the brush of its class (a cell outside the array: the
// missing brush). A column or row that adds no pixel to the one before is
// skipped, but the first of a run is still drawn. An error (a value without
// a class, a failing classification) ends the drawing and is reported as
// "Error in DrawGridWithDataByProperties" (critical), once per drawing call.
void DrawGridWithDataByProperties(int32_t hDC, const GridValues& Data, const TGridDrawInfo& Info,
                                  const TGridDrawArea& Area, const TGridDrawTools& Tools, CDataProperties& Properties,
                                  int32_t FirstCol, int32_t LastCol, int32_t FirstRow, int32_t LastRow);

// The outline of the block, filled with the fill brush, and (unless the line
// pen is the null pen) one line along every inner row and column boundary:
// on the pixel spacing of a drawn raster image when its cells are more than
// a pixel, else on the map edges as the rectangles have them.
void DrawGridLines(int32_t hDC, const TGridDrawInfo& Info, const TGridDrawArea& Area, const TGridDrawTools& Tools);

// While one is alive, paint messages are kept (the first of them); the last
// scope to end shows it through the prompt service. Outside any scope a
// message is shown at once.
class PaintMessageScope {
public:
    PaintMessageScope();
    ~PaintMessageScope();
    PaintMessageScope(const PaintMessageScope&) = delete;
    PaintMessageScope& operator=(const PaintMessageScope&) = delete;

    // Keeps (or shows) a message box: text, MsgBox style and title.
    static void report(const QString& text, int32_t style, const QString& title);
};

} // namespace ovngrid
