#pragma once
// The grid rendering's drawing pass: one draw call of a grid layer (or of the
// value grid of one time step) turned into pixels. The pass takes the
// layer's drawing record, works out which columns and rows lie in the zoom
// window and where their block lands on the device, makes the pens and
// brushes of the layer's settings, reads the visible part of the value grid,
// chooses a renderer (cell rectangles, the class-colour image with its hill
// shading, or smoothed bands), draws the grid frame and cell lines and the
// isolines when they are enabled, lets the layer's time-dependent data draw
// its current step and merges the saved background back in for a
// transparent layer. The visible cell range is written back
// into the layer, where cell marking, the incremental data and the arrows
// read it.
//
// Every pen, brush, bitmap and memory device context is made and released
// within one call, and the device state is restored on every path, also
// when an error passes through. Device contexts are handles of the drawing
// layer (`gdi`); the background merge reads pixels back, so it needs an
// image device (the grid layer draws into an image of its own on a
// printer).
#include "map/grid/GridRecords.h"

#include <cstdint>
#include <vector>

class CDataProperties;

namespace ovngrid {

class CD2Grid;
class CZData;

// The pixel rectangle of the visible block (device pixels).
struct TGridDrawArea {
    int32_t xMin = 0;     // outer edge of the first visible column
    int32_t yMin = 0;     // outer edge of the first visible row (the top, or the bottom when rows run upward)
    int32_t xMax = 0;     // far edge of the last visible column
    int32_t yMax = 0;     // far edge of the last visible row
    int32_t WidthPx = 0;  // width of the block plus one
    int32_t HeightPx = 0; // signed height plus one; negative when rows run upward
    double ColPixels = 0; // pixel width of one column of a drawn raster image (0: none drawn)
    double RowPixels = 0; // pixel height of one row of a drawn raster image
};

// The pens, brushes and buffers one pass shares between its renderers.
// Stock objects (HollowBrush, NullPen) are never deleted; a special brush
// equal to HollowBrush is the shared one.
struct TGridDrawTools {
    int32_t MaskBitmap = 0;  // the saved background of the block
    int32_t SavedBitmap = 0; // what MaskBitmap replaced in MemoryDC
    int32_t HollowBrush = 0;
    int32_t FillBrush = 0;
    int32_t GreyBrush = 0; // 0 when the layer is not transparent
    int32_t NoDataBrush = 0;
    int32_t MissingBrush = 0;
    int32_t ZeroBrush = 0;
    std::vector<int32_t> ClassBrushes{0}; // 0..ClassBrushCount, element 0 unused
    std::vector<int32_t> ExtraBrushes{0}; // stays empty
    int32_t MemoryDC = 0;
    int32_t LinePen = 0;
    int32_t NullPen = 0;
    int32_t ClassBrushCount = 0;
    int32_t ExtraBrushCount = 0;
};

// ---- the entry points -----------------------------------------------------------------

// Draws the layer's value grid, frame and cell lines and its time-dependent
// data on hDC (hDCBuffer is not used) and writes the visible cell range back
// into the layer. True when nothing of the grid lies in the zoom window or
// the layer has no cells (nothing is drawn or stored then) and when a
// drawing path completed; the
// smoothed-band renderer's own answer when that renderer drew the value
// grid. Errors of the layer, its data or the arithmetic (a zero cell size or
// scale) reach the caller, after the device state was restored and the
// tools released. A message the cell drawing raises is shown once, after
// the call.
bool DrawGrid(int32_t hDC, int32_t hDCBuffer, CD2Grid& Grid);

// Draws Data, the value grid of one time step of a time-dependent data set,
// over its parent layer; no transparency and no nested data. With
// StepChanged and a background device context in the layer, the block is
// first copied back from that context (wiping the previous step). Nothing
// at all is drawn, and the answer is false, for a hidden or invalid value
// grid; the visible range is stored at the end.
bool DrawGridData(int32_t hDC, int32_t hDCBuffer, CZData& Data, bool StepChanged);

// ---- the steps of the pass (library-internal; exposed for their tests) ----------------

// Copies the record's visible range into the layer.
void SetVisibleCells(CD2Grid& Grid, const TGridDrawInfo& Info);
// The visible columns and rows of the zoom window with a margin of about one
// cell, and the map edges of the first of them (FirstCellX, FirstCellY).
// A negative RowWidth means that rows run upward from y0. True when the
// range is not empty.
bool ComputeVisibleRange(TGridDrawInfo& Info);
// The pixel rectangle of the visible range.
void ComputeDrawArea(const TGridDrawInfo& Info, TGridDrawArea& Area);
// The line pen (style, rounded width, colour), the fill brush (solid, the
// hollow stock brush, or a hatch for styles 2 to 7), the stock objects, and
// the grey brush of the transparency merge when TransparencyPercent > 0
// (grey = percentage x 2.55, rounded). The line's width is one in screen
// pixels, made the device's (DevicePenWidth, map/document/MapDraw.h) when
// hDC is given.
void CreateDrawTools(const TGridDrawInfo& Info, double TransparencyPercent, TGridDrawTools& Tools,
                     int32_t hDC = 0);
// Keeps a copy of the device's pixels under the block in a memory bitmap.
void SaveBackground(int32_t hDC, const TGridDrawArea& Area, TGridDrawTools& Tools);
// Merges the saved background back in: per bit of every colour channel the
// background where the grey level has a 1 and the drawn layer where it has
// a 0 (grey 255 keeps only the background, 0 only the layer).
void BlendBackground(int32_t hDC, const TGridDrawArea& Area, TGridDrawTools& Tools);
// Deletes every object Tools made (not the stock ones) and the memory
// device context; leaves Tools empty. Never raises.
void ReleaseDrawTools(TGridDrawTools& Tools);

// The renderers a value grid can be drawn with, and the one rule that picks
// one: an ASCII grid without a binary copy is drawn as cell rectangles, or
// as smoothed bands when its cells are large on the device (2 pixels or
// more in either direction) and smoothing is on; any other grid as a
// class-colour image, or as smoothed bands when its cells are large,
// smoothing is on and hill shading is off.
enum class GridRenderer { CellRectangles, SmoothedBands, ClassImage };
GridRenderer ChooseGridRenderer(bool AsciiWithoutBinary, bool LargeCells, bool Smoothing, bool Shading);

} // namespace ovngrid
