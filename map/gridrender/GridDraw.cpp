// The grid drawing pass: visible range, pixel block, tools, renderer choice,
// frame and lines, the time-dependent data and the transparency merge.
#include "map/gridrender/GridDraw.h"

#include "gdi/Gdi.h"
#include "map/grid/D2Grid.h"
#include "map/grid/D2GridData.h"
#include "map/document/MapDraw.h"
#include "map/grid/ZData.h"
#include "map/gridrender/GridCells.h"
#include "map/gridrender/GridImage.h"
#include "map/gridrender/GridRenderInputs.h"
#include "map/gridrender/Isoline.h"
#include "map/gridrender/IsolineDraw.h"
#include "map/gridrender/Shade.h"
#include "map/gridrender/SmoothBands.h"
#include "map/objects/DataProperties.h"
#include "map/rasterinfo/AreaWindow.h"
#include "map/rasterinfo/TopoInfo.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

#include <QRect>

#include <algorithm>
#include <cmath>

namespace ovngrid {

namespace {

int32_t floorToLong(double x) { return vb::CLngFinite(std::floor(x)); }

// The saved and merged background block: the block of the pass, but only
// as far as the device has pixels (a deep zoom makes blocks far larger
// than any device).
QRect backgroundBlock(int32_t hDC, const TGridDrawArea& Area)
{
    const int32_t top = Area.HeightPx > 0 ? Area.yMin : Area.yMin + Area.HeightPx;
    QRect block(Area.xMin, top, Area.WidthPx, std::abs(Area.HeightPx));
    if (const QImage* image = gdi::dcImage(hDC)) block &= image->rect();
    return block;
}

// Restores the device state saved on entry, on every way out.
class SavedDeviceState {
public:
    explicit SavedDeviceState(int32_t hDC) : hDC_(hDC), level_(gdi::SaveDC(hDC)) {}
    ~SavedDeviceState()
    {
        if (level_ > 0) gdi::RestoreDC(hDC_, level_);
    }
    SavedDeviceState(const SavedDeviceState&) = delete;
    SavedDeviceState& operator=(const SavedDeviceState&) = delete;

private:
    int32_t hDC_;
    int32_t level_;
};

// Releases the pass's tools on every way out.
class OwnedDrawTools {
public:
    OwnedDrawTools() = default;
    ~OwnedDrawTools() { ReleaseDrawTools(tools); }
    OwnedDrawTools(const OwnedDrawTools&) = delete;
    OwnedDrawTools& operator=(const OwnedDrawTools&) = delete;
    TGridDrawTools tools;
};

// One value grid on its layer's block: what the renderers share.
struct ValueGridPass {
    int32_t hDC = 0;
    CD2Grid& grid;
    CZData& data;
    TGridDrawInfo& info;
    TGridDrawArea& area;
    TGridDrawTools& tools;
    TDataProperties& snapshot;
    int32_t firstCol = 0, lastCol = 0, firstRow = 0, lastRow = 0; // the valid part of the array read
};

// The cells of the value array drawn as rectangles: the image path's own
// fallback. An array read at the device's resolution (one element per step
// of whole cells from the read window's first cell) is drawn with cells of
// that step.
void drawArrayCells(const ValueGridPass& p, int32_t hDC)
{
    CDataProperties& properties = *p.data.Properties();
    const GridValues& values = p.data.DataValues();
    const TAreaReadState& read = p.data.ReadState();
    const auto topo = p.data.TopoInfo();
    if (read.DestinationCols < 1 && read.DestinationRows < 1) {
        // The array holds the grid's own columns and rows.
        DrawGridWithDataByProperties(hDC, values, p.info, p.area, p.tools, properties, p.info.FirstVisibleCol,
                                     p.info.LastVisibleCol, p.info.FirstVisibleRow, p.info.LastVisibleRow);
        return;
    }
    const auto window = topo ? topo->AreaWindow() : nullptr;
    if (!window) return;
    const auto step = [](int32_t first, int32_t last, int32_t destination) {
        const int32_t n = last - first + 1;
        return destination >= 1 && destination < n ? n / destination : 1;
    };
    TGridDrawInfo scaled = p.info;
    const int32_t colStep = step(window->FirstCol(), window->LastCol(), read.DestinationCols);
    const int32_t rowStep = step(window->FirstRow(), window->LastRow(), read.DestinationRows);
    scaled.FirstCellX = p.info.X0 + (window->FirstCol() - 1) * p.info.ColWidth;
    scaled.FirstCellY = p.info.y0 - (window->FirstRow() - 1) * p.info.RowWidth;
    scaled.ColWidth = p.info.ColWidth * colStep;
    scaled.RowWidth = p.info.RowWidth * rowStep;
    DrawGridWithDataByProperties(hDC, values, scaled, p.area, p.tools, properties, p.firstCol, p.lastCol, p.firstRow,
                                 p.lastRow);
}

// The window of the value array the image and the isolines take: the part
// the read filled. A value grid answered from memory (an ASCII grid read
// whole, result values loaded onto the cells) reports no part: its array
// holds the grid's own columns and rows, of which the visible ones count.
void arrayWindow(const ValueGridPass& p, int32_t& firstCol, int32_t& lastCol, int32_t& firstRow, int32_t& lastRow)
{
    if (p.firstCol >= 1 && p.lastCol >= p.firstCol && p.firstRow >= 1 && p.lastRow >= p.firstRow) {
        firstCol = p.firstCol;
        lastCol = p.lastCol;
        firstRow = p.firstRow;
        lastRow = p.lastRow;
    } else {
        firstCol = p.info.FirstVisibleCol;
        lastCol = p.info.LastVisibleCol;
        firstRow = p.info.FirstVisibleRow;
        lastRow = p.info.LastVisibleRow;
    }
}

// Smoothed bands of the value array. The arrays the bands get (an ASCII
// grid read whole, a window read cell for cell) are indexed with the grid's
// own column and row numbers, so no offset applies.
bool drawBands(const ValueGridPass& p)
{
    const GridValues& values = p.data.DataValues();
    return DrawSmoothedBands(p.hDC, values ? &*values : nullptr, GridGeometryOf(p.grid), p.snapshot, 0, 0);
}

// The class-colour image (with hill shading when it is on); the pixel size
// of one of its cells goes back into the pass's area.
void drawImage(ValueGridPass& p, int32_t firstCol, int32_t lastCol, int32_t firstRow, int32_t lastRow)
{
    const GridValues& values = p.data.DataValues();
    if (!values) return;
    // Drawn into an image for a printer, the pixels below are not there to
    // combine a shade with: combined with the image's untouched pixels it
    // would cover the layers below on the page. It is left out, as on any
    // device without pixels.
    const std::shared_ptr<CShade> shade = p.data.Shade();
    if (p.grid.DrawnForPrint() && shade && shade->Enabled() && shade->InUse()
        && shade->CombineOption() != shColorsOnly)
        return;
    TGridImageInputs in;
    in.Shade = p.data.Shade().get();
    in.Smoothing = p.data.Smoothing();
    in.Grid = GridGeometryOf(p.grid);
    in.DrawCells = [&p](int32_t hDC) { drawArrayCells(p, hDC); };
    TImageArea area;
    area.xMin = p.area.xMin;
    area.yMin = p.area.yMin;
    area.xMax = p.area.xMax;
    area.yMax = p.area.yMax;
    DrawGridImage(p.hDC, *values, in, p.snapshot, area, *p.data.Properties(), firstCol, lastCol, firstRow, lastRow);
    p.area.ColPixels = area.ColPixels;
    p.area.RowPixels = area.RowPixels;
}

// The isolines of the window, when the value grid's settings ask for them.
void drawIsolinesOf(ValueGridPass& p, int32_t firstCol, int32_t lastCol, int32_t firstRow, int32_t lastRow)
{
    const std::shared_ptr<CIsoline> isoline = p.data.Isoline();
    const GridValues& values = p.data.DataValues();
    if (!isoline || !isoline->Enabled() || !values) return;
    DrawIsolines(*isoline, p.hDC, *values, *p.data.Properties(), p.info, firstCol, lastCol, firstRow, lastRow);
}

// Draws the value grid with the chosen renderer, the grid frame and cell
// lines and the isolines over it. An ASCII grid without a binary copy gets
// no frame and lines, and no isolines over its bands. The answer is the
// pass's result: the bands' own, else true.
bool drawValueGrid(ValueGridPass& p)
{
    CZData& z = p.data;
    const bool asciiWithoutBinary =
        vb::UCase(z.FileType()) == QLatin1String("ASC") && !z.ValidBinaryForAscii();
    const double colPixels = p.grid.ColWidth() * p.grid.PixelsPerX();
    const double rowPixels = p.grid.RowWidth() * p.grid.PixelsPerY();
    const bool large = colPixels >= 2.0 || rowPixels >= 2.0;
    const bool shading = z.Shade() && z.Shade()->Enabled();
    const GridRenderer renderer = ChooseGridRenderer(asciiWithoutBinary, large, z.Smoothing(), shading);
    if (asciiWithoutBinary) {
        if (renderer == GridRenderer::SmoothedBands) return drawBands(p);
        DrawGridWithDataByProperties(p.hDC, z.DataValues(), p.info, p.area, p.tools, *z.Properties(),
                                     p.info.FirstVisibleCol, p.info.LastVisibleCol, p.info.FirstVisibleRow,
                                     p.info.LastVisibleRow);
        drawIsolinesOf(p, p.info.FirstVisibleCol, p.info.LastVisibleCol, p.info.FirstVisibleRow,
                       p.info.LastVisibleRow);
        return true;
    }
    int32_t firstCol = 0, lastCol = 0, firstRow = 0, lastRow = 0;
    arrayWindow(p, firstCol, lastCol, firstRow, lastRow);
    bool result = true;
    if (renderer == GridRenderer::SmoothedBands) result = drawBands(p);
    else drawImage(p, firstCol, lastCol, firstRow, lastRow);
    DrawGridLines(p.hDC, p.info, p.area, p.tools);
    drawIsolinesOf(p, firstCol, lastCol, firstRow, lastRow);
    return result;
}

// Steps 1 and 2 of both entry points: the record with the sign of the row
// height, and whether anything of the grid is in view. A layer without
// cells (nothing loaded, a count or cell size that is not positive) has
// nothing in view, rather than dividing by a zero cell size.
bool prepareRecord(CD2Grid& Grid, TGridDrawInfo& Info)
{
    Info = Grid.DrawInfo();
    if (Info.Cols < 1 || Info.Rows < 1 || !(Info.ColWidth > 0) || !(Info.RowWidth > 0)) return false;
    if (Info.CornerPosition == dgCPLeftBottom) Info.RowWidth = -Info.RowWidth;
    return ComputeVisibleRange(Info);
}

} // namespace

GridRenderer ChooseGridRenderer(bool AsciiWithoutBinary, bool LargeCells, bool Smoothing, bool Shading)
{
    if (AsciiWithoutBinary)
        return LargeCells && Smoothing ? GridRenderer::SmoothedBands : GridRenderer::CellRectangles;
    return LargeCells && !Shading && Smoothing ? GridRenderer::SmoothedBands : GridRenderer::ClassImage;
}

void SetVisibleCells(CD2Grid& Grid, const TGridDrawInfo& Info)
{
    Grid.setFirstVisibleCol(Info.FirstVisibleCol);
    Grid.setLastVisibleCol(Info.LastVisibleCol);
    Grid.setFirstVisibleRow(Info.FirstVisibleRow);
    Grid.setLastVisibleRow(Info.LastVisibleRow);
}

bool ComputeVisibleRange(TGridDrawInfo& Info)
{
    const double cw = Info.ColWidth, rw = Info.RowWidth;
    // Columns.
    const double right = Info.Cols * cw + Info.X0;
    if (right > Info.ZoomWindowXMax)
        Info.LastVisibleCol = std::min(
            Info.Cols, Info.Cols - floorToLong(((Info.Cols - 1) * cw + Info.X0 - Info.ZoomWindowXMax) / cw));
    else
        Info.LastVisibleCol = Info.Cols;
    Info.FirstCellX = Info.X0;
    Info.FirstVisibleCol = 1;
    if (Info.X0 < Info.ZoomWindowXMin) {
        const int32_t c = vb::CLngFinite((Info.ZoomWindowXMin - Info.X0) / cw - 1);
        if (c > 1) {
            Info.FirstVisibleCol = c;
            Info.FirstCellX = (c - 1) * cw + Info.X0;
        }
    }
    // Rows.
    Info.FirstCellY = Info.y0;
    Info.FirstVisibleRow = 1;
    if (rw > 0) {
        const double bottom = Info.y0 - Info.Rows * rw;
        if (bottom < Info.ZoomWindowYMin)
            Info.LastVisibleRow = std::min(
                Info.Rows, Info.Rows - floorToLong((Info.ZoomWindowYMin - (Info.y0 - (Info.Rows - 1) * rw)) / rw));
        else
            Info.LastVisibleRow = Info.Rows;
        if (Info.y0 > Info.ZoomWindowYMax) {
            const int32_t r = vb::CLngFinite((Info.y0 - Info.ZoomWindowYMax) / rw - 1);
            if (r > 1) {
                Info.FirstVisibleRow = r;
                Info.FirstCellY = Info.y0 - (r - 1) * rw;
            }
        }
    } else {
        const double top = Info.y0 - Info.Rows * rw;
        if (top > Info.ZoomWindowYMax)
            Info.LastVisibleRow = std::min(Info.Rows, Info.Rows - floorToLong((Info.ZoomWindowYMax - top) / rw));
        else
            Info.LastVisibleRow = Info.Rows;
        if (Info.y0 < Info.ZoomWindowYMin) {
            const int32_t r = vb::CLngFinite((Info.ZoomWindowYMin - Info.y0) / -rw);
            if (r > 1) {
                Info.FirstVisibleRow = r;
                Info.FirstCellY = Info.y0 - (r - 1) * rw;
            }
        }
    }
    return Info.LastVisibleCol >= Info.FirstVisibleCol && Info.LastVisibleRow >= Info.FirstVisibleRow;
}

void ComputeDrawArea(const TGridDrawInfo& Info, TGridDrawArea& Area)
{
    Area = TGridDrawArea{};
    const int32_t nC = Info.LastVisibleCol - Info.FirstVisibleCol + 1;
    const int32_t nR = Info.LastVisibleRow - Info.FirstVisibleRow + 1;
    Area.WidthPx = vb::CLngFinite(nC * Info.ColWidth * Info.PixelsPerX + 1);
    Area.HeightPx = vb::CLngFinite(nR * Info.RowWidth * Info.PixelsPerY + 1);
    Area.xMin = floorToLong((Info.FirstCellX - Info.ZoomWindowXMin) * Info.PixelsPerX + 0.000001);
    Area.yMin = floorToLong((Info.ZoomWindowYMax - Info.FirstCellY) * Info.PixelsPerY + 0.000001);
    Area.xMax = floorToLong((nC * Info.ColWidth + Info.FirstCellX - Info.ZoomWindowXMin) * Info.PixelsPerX + 0.000001);
    Area.yMax =
        floorToLong((Info.ZoomWindowYMax - (Info.FirstCellY - nR * Info.RowWidth)) * Info.PixelsPerY + 0.000001);
}

void CreateDrawTools(const TGridDrawInfo& Info, double TransparencyPercent, TGridDrawTools& Tools, int32_t hDC)
{
    Tools.NullPen = gdi::GetStockObject(gdi::NULL_PEN);
    Tools.HollowBrush = gdi::GetStockObject(gdi::HOLLOW_BRUSH);
    Tools.LinePen =
        gdi::CreatePen(Info.LineStyle, vb::CLngFinite(DevicePenWidth(hDC, Info.LineWidth)), Info.LineColor);
    if (Info.FillStyle == mplFSSolid) Tools.FillBrush = gdi::CreateSolidBrush(Info.FillColor);
    else if (Info.FillStyle == mplFSTransparant) Tools.FillBrush = Tools.HollowBrush;
    else Tools.FillBrush = gdi::CreateHatchBrush(Info.FillStyle - 2, Info.FillColor);
    if (TransparencyPercent > 0) {
        // Above 100 per cent is all background, not a wrapped colour.
        const int32_t g = std::clamp(vb::CLngFinite(TransparencyPercent * 2.55), 0, 255);
        Tools.GreyBrush = gdi::CreateSolidBrush(gdi::RGB(g, g, g));
    }
}

void SaveBackground(int32_t hDC, const TGridDrawArea& Area, TGridDrawTools& Tools)
{
    const QRect block = backgroundBlock(hDC, Area);
    if (block.isEmpty()) return;
    Tools.MemoryDC = gdi::CreateCompatibleDC(hDC);
    Tools.MaskBitmap = gdi::CreateCompatibleBitmap(hDC, block.width(), block.height());
    Tools.SavedBitmap = gdi::SelectObject(Tools.MemoryDC, Tools.MaskBitmap);
    gdi::BitBlt(Tools.MemoryDC, 0, 0, block.width(), block.height(), hDC, block.x(), block.y(), gdi::SRCCOPY);
}

void BlendBackground(int32_t hDC, const TGridDrawArea& Area, TGridDrawTools& Tools)
{
    if (!Tools.MemoryDC || !Tools.GreyBrush) return;
    const QRect block = backgroundBlock(hDC, Area);
    if (block.isEmpty()) return;
    // Both merges fill the whole block with the grey brush alone: an outline
    // in the current pen would merge the wrong colour into the block's edge.
    // Without a pen a rectangle leaves out one more pixel on the far sides.
    gdi::SetROP2(Tools.MemoryDC, 12); // merge not pen: background | not grey
    gdi::SelectObject(Tools.MemoryDC, Tools.NullPen);
    gdi::SelectObject(Tools.MemoryDC, Tools.GreyBrush);
    gdi::Rectangle(Tools.MemoryDC, 0, 0, block.width() + 1, block.height() + 1);
    gdi::SetROP2(hDC, gdi::R2_MERGEPEN); // layer | grey
    gdi::SelectObject(hDC, Tools.NullPen);
    gdi::SelectObject(hDC, Tools.GreyBrush);
    gdi::Rectangle(hDC, block.x(), block.y(), block.right() + 2, block.bottom() + 2);
    gdi::BitBlt(hDC, block.x(), block.y(), block.width(), block.height(), Tools.MemoryDC, 0, 0, gdi::SRCAND);
}

void ReleaseDrawTools(TGridDrawTools& Tools)
{
    const auto drop = [](int32_t& handle, int32_t keep) {
        if (handle && handle != keep) gdi::DeleteObject(handle);
        handle = 0;
    };
    if (Tools.MemoryDC) {
        const int32_t bitmap = gdi::SelectObject(Tools.MemoryDC, Tools.SavedBitmap);
        if (bitmap) gdi::DeleteObject(bitmap);
        gdi::DeleteDC(Tools.MemoryDC);
    } else if (Tools.MaskBitmap) {
        gdi::DeleteObject(Tools.MaskBitmap);
    }
    Tools.MemoryDC = Tools.MaskBitmap = Tools.SavedBitmap = 0;
    drop(Tools.LinePen, Tools.NullPen);
    drop(Tools.FillBrush, Tools.HollowBrush);
    drop(Tools.GreyBrush, 0);
    for (size_t k = 1; k < Tools.ClassBrushes.size(); ++k) drop(Tools.ClassBrushes[k], 0);
    for (size_t k = 1; k < Tools.ExtraBrushes.size(); ++k) drop(Tools.ExtraBrushes[k], 0);
    Tools.ClassBrushes.assign(1, 0);
    Tools.ExtraBrushes.assign(1, 0);
    Tools.ClassBrushCount = Tools.ExtraBrushCount = 0;
    drop(Tools.MissingBrush, Tools.HollowBrush);
    drop(Tools.NoDataBrush, Tools.HollowBrush);
    drop(Tools.ZeroBrush, Tools.HollowBrush);
    Tools.MissingBrush = Tools.NoDataBrush = Tools.ZeroBrush = 0;
}

bool DrawGrid(int32_t hDC, int32_t /*hDCBuffer*/, CD2Grid& Grid)
{
    PaintMessageScope messages;
    TGridDrawInfo info;
    if (!prepareRecord(Grid, info)) return true;

    OwnedDrawTools owned;
    TGridDrawTools& tools = owned.tools;
    SavedDeviceState state(hDC);
    TGridDrawArea area;
    TDataProperties snapshot;
    const double transparency = Grid.Transparency();
    CreateDrawTools(info, transparency, tools, hDC);
    ComputeDrawArea(info, area);
    SetVisibleCells(Grid, info);
    if (transparency > 0) SaveBackground(hDC, area, tools);

    bool result = true;
    const std::shared_ptr<CZData> z = Grid.ZData();
    if (!z || !z->Visible()) {
        DrawGridLines(hDC, info, area, tools);
    } else {
        ValueGridPass pass{hDC, Grid, *z, info, area, tools, snapshot};
        z->ReadVisibleData(pass.firstCol, pass.lastCol, pass.firstRow, pass.lastRow);
        CopyDataProperties(*z->Properties(), tools, snapshot);
        if (!z->Valid()) {
            DrawGridLines(hDC, info, area, tools);
        } else {
            result = drawValueGrid(pass);
        }
    }

    if (const auto d = Grid.Data(); d && d->Valid() && d->Visible()) {
        int32_t fromStep = d->CurTimeStep(), toStep = d->CurTimeStep(), buffer = 0;
        d->DrawData(hDC, fromStep, toStep, buffer);
    }
    if (transparency > 0) BlendBackground(hDC, area, tools);
    return result;
}

bool DrawGridData(int32_t hDC, int32_t /*hDCBuffer*/, CZData& Data, bool StepChanged)
{
    PaintMessageScope messages;
    CD2Grid* grid = Data.Parent();
    if (!grid) vb::raise(vb::err::ObjectVariableNotSet);
    TGridDrawInfo info;
    if (!prepareRecord(*grid, info)) return true;

    bool result = false;
    {
        OwnedDrawTools owned;
        TGridDrawTools& tools = owned.tools;
        SavedDeviceState state(hDC);
        TGridDrawArea area;
        TDataProperties snapshot;
        CreateDrawTools(info, 0, tools, hDC);
        ComputeDrawArea(info, area);
        if (Data.Visible()) {
            ValueGridPass pass{hDC, *grid, Data, info, area, tools, snapshot};
            Data.ReadVisibleData(pass.firstCol, pass.lastCol, pass.firstRow, pass.lastRow);
            CopyDataProperties(*Data.Properties(), tools, snapshot);
            if (Data.Valid()) {
                if (StepChanged && grid->hDcBackGround() != 0) {
                    const int32_t x = std::min(area.xMin, area.xMax), y = std::min(area.yMin, area.yMax);
                    gdi::BitBlt(hDC, x, y, std::abs(area.xMax - area.xMin) + 1, std::abs(area.yMax - area.yMin) + 1,
                                grid->hDcBackGround(), x, y, gdi::SRCCOPY);
                }
                result = drawValueGrid(pass);
            }
        }
    }
    SetVisibleCells(*grid, info);
    return result;
}

} // namespace ovngrid
