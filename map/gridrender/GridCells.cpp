// Cell rectangles, grid lines, the classification snapshot with its brushes,
// and the messages of a paint.
#include "map/gridrender/GridCells.h"

#include "forms/Prompts.h"
#include "gdi/Gdi.h"
#include "map/document/Snapshots.h"
#include "map/objects/DataProperties.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <QCoreApplication>
#include <QTimer>

#include <cmath>
#include <variant>

namespace ovngrid {

namespace {

// A whole number as a pixel position: 6 (overflow) for a value that is not
// finite or does not fit. Called per cell, so kept inline.
inline int32_t pixelOf(double whole)
{
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) vb::raise(vb::err::Overflow);
    return int32_t(whole);
}

// Pixel column of a map x: rounded down after a tiny nudge, so that an edge
// that lands on a pixel boundary by arithmetic noise keeps its pixel.
int32_t cellPixelX(const TGridDrawInfo& Info, double x)
{
    return pixelOf(std::floor((x - Info.ZoomWindowXMin) * Info.PixelsPerX + 0.000001));
}

// Pixel row of a map y: rounded half to even (the default rounding mode).
int32_t cellPixelY(const TGridDrawInfo& Info, double y)
{
    return pixelOf(std::nearbyint((Info.ZoomWindowYMax - y) * Info.PixelsPerY));
}

int32_t specialBrush(const TDataValue& value, int32_t hollow)
{
    return value.Transparent ? hollow : gdi::CreateSolidBrush(value.Color);
}

template <class T>
void drawCellRectangles(int32_t hDC, const ovninfo::AreaArray<T>* values, const TGridDrawInfo& Info,
                        const TGridDrawArea& Area, const TGridDrawTools& Tools, CDataProperties& Properties,
                        int32_t FirstCol, int32_t LastCol, int32_t FirstRow, int32_t LastRow)
{
    gdi::SelectObject(hDC, Tools.LinePen);
    double y = Info.FirstCellY;
    int32_t prevY = Area.yMin, lastY = Area.yMin - 1, lastX = Area.xMin - 1;
    int32_t selected = -1;
    const auto brushOf = [&](int32_t k) {
        if (k >= 1) {
            // A class without a brush (a classification changed under the
            // drawing) is drawn as missing instead of indexing past the list.
            if (k <= Tools.ClassBrushCount) return Tools.ClassBrushes[size_t(k)];
            return Tools.MissingBrush;
        }
        if (k == -2) return Tools.ZeroBrush;
        if (k == -3) return Tools.MissingBrush;
        return Tools.NoDataBrush;
    };
    for (int32_t r = FirstRow; r <= LastRow; ++r) {
        y -= Info.RowWidth;
        const int32_t py = cellPixelY(Info, y);
        if (py == prevY && prevY == lastY) {
            prevY = py;
            continue;
        }
        lastY = prevY;
        double x = Info.FirstCellX;
        int32_t prevX = Area.xMin;
        const bool rowInArray = values && r >= values->firstRow && r <= values->lastRow;
        for (int32_t c = FirstCol; c <= LastCol; ++c) {
            x += Info.ColWidth;
            const int32_t px = cellPixelX(Info, x);
            if (px == prevX && prevX == lastX) continue;
            lastX = prevX;
            const bool inArray = rowInArray && c >= values->firstCol && c <= values->lastCol;
            const int32_t k = inArray ? Properties.GetDataClassIndex(double(values->at(c, r))) : -3;
            const int32_t brush = brushOf(k);
            if (brush != selected) {
                gdi::SelectObject(hDC, brush);
                selected = brush;
            }
            if (Info.RowWidth > 0) gdi::Rectangle(hDC, prevX, prevY, px + 1, py + 1);
            else gdi::Rectangle(hDC, prevX, prevY + 1, px + 1, py);
            prevX = px;
        }
        prevY = py;
    }
}

// A cell boundary on the device: its exact position (compared with the
// pixel of the boundary before it) and the pixel it lands on, both before
// narrowing to a device coordinate.
struct BoundaryEdge {
    double position;
    double pixel;
};

// The last of the boundaries from..count that land on pixel, given that
// boundary from does: pixels never turn back along an axis, so the run is
// found by doubling steps and then halving them.
template <class EdgeAt>
int64_t lastOnPixel(int64_t from, int64_t count, double pixel, EdgeAt& edgeAt)
{
    int64_t on = from, off = count + 1;
    for (int64_t step = 1; on + step <= count; step *= 2) {
        if (edgeAt(on + step).pixel != pixel) {
            off = on + step;
            break;
        }
        on += step;
    }
    while (off - on > 1) {
        const int64_t middle = on + (off - on) / 2;
        (edgeAt(middle).pixel == pixel ? on : off) = middle;
    }
    return on;
}

// The lines between the cells first..last of one axis, starting at pixel
// start; edgeAt(k) is the boundary after the k-th of those cells. A
// boundary draws a line on its pixel when its position differs from the
// pixel of the boundary before it (start for the first). Of a run of
// boundaries on one pixel the first thus draws, having come from another
// pixel, and the rest could only draw that line again; only a run on start
// itself draws when one of its positions is not exactly start. So each
// pixel costs a search over its run instead of a step per cell, and a grid
// of 2^31 rows on a small window costs what its pixels cost.
template <class EdgeAt, class DrawLine>
void boundaryLines(int32_t first, int32_t last, int32_t start, EdgeAt&& edgeAt, DrawLine&& drawLine)
{
    const int64_t count = int64_t(last) - first;
    for (int64_t k = 1; k <= count;) {
        const BoundaryEdge edge = edgeAt(k);
        // 6 (overflow) for a pixel off the device's range, as for any boundary.
        const int32_t pixel = vb::CLngFinite(edge.pixel);
        const int64_t end = lastOnPixel(k, count, edge.pixel, edgeAt);
        if (k > 1 || pixel != start || edge.position != start || edgeAt(end).position != start) drawLine(pixel);
        k = end + 1;
    }
}

// Boundary k on a raster image's spacing: from half a pixel before start,
// imagePixels further per boundary.
BoundaryEdge imageEdge(int32_t start, double imagePixels, int64_t k)
{
    const double pixel = vb::roundHalfEven(start - 0.5 + double(k) * imagePixels);
    return {pixel, pixel};
}

// The paint-message scope's state: one user-interface thread.
int paintScopeDepth = 0;
struct PendingPaintMessage {
    QString text, title;
    int32_t style = 0;
};
std::optional<PendingPaintMessage> pendingPaintMessage;

void showPaintMessage(const PendingPaintMessage& m)
{
    // A paint may be running further up (the map control draws from its
    // paint event): the box comes once control is back in the event loop.
    if (QCoreApplication::instance()) {
        QTimer::singleShot(0, QCoreApplication::instance(), [m] { forms::MsgBox(m.text, m.style, m.title); });
        return;
    }
    forms::MsgBox(m.text, m.style, m.title);
}

} // namespace

void CopyDataProperties(CDataProperties& Properties, TGridDrawTools& Tools, TDataProperties& Settings)
{
    StoreDataProperties(Properties, Settings);
    Settings.OutOfRangeAsMissing = Properties.OutOfRangeAsMissing();
    const int32_t n = Settings.NrOfClasses;
    Tools.ClassBrushCount = 0;
    Tools.ClassBrushes.assign(1, 0);
    for (int32_t k = 1; k <= n; ++k) {
        // A colour list shorter than the classes raises 9 here.
        const int32_t colour = Settings.Colors(k);
        Tools.ClassBrushes.push_back(gdi::CreateSolidBrush(colour));
        Tools.ClassBrushCount = k;
    }
    Tools.MissingBrush = specialBrush(Settings.MissingValue, Tools.HollowBrush);
    Tools.NoDataBrush = specialBrush(Settings.NoDataValue, Tools.HollowBrush);
    Tools.ZeroBrush = specialBrush(Settings.ZeroValue, Tools.HollowBrush);
}

void DrawGridWithDataByProperties(int32_t hDC, const GridValues& Data, const TGridDrawInfo& Info,
                                  const TGridDrawArea& Area, const TGridDrawTools& Tools, CDataProperties& Properties,
                                  int32_t FirstCol, int32_t LastCol, int32_t FirstRow, int32_t LastRow)
{
    try {
        gdi::PaintBatch batch(hDC);
        if (!Data) {
            drawCellRectangles<double>(hDC, nullptr, Info, Area, Tools, Properties, FirstCol, LastCol, FirstRow,
                                       LastRow);
            return;
        }
        std::visit(
            [&](const auto& values) {
                drawCellRectangles(hDC, &values, Info, Area, Tools, Properties, FirstCol, LastCol, FirstRow, LastRow);
            },
            *Data);
    } catch (const vb::Error& e) {
        // The cells drawn so far stay.
        PaintMessageScope::report(e.description(), forms::vbCritical,
                                  QStringLiteral("Error in DrawGridWithDataByProperties"));
    }
}

void DrawGridLines(int32_t hDC, const TGridDrawInfo& Info, const TGridDrawArea& Area, const TGridDrawTools& Tools)
{
    gdi::PaintBatch batch(hDC);
    gdi::SelectObject(hDC, Tools.LinePen);
    gdi::SelectObject(hDC, Tools.FillBrush);
    const gdi::POINT outline[4] = {{Area.xMin, Area.yMin}, {Area.xMax, Area.yMin}, {Area.xMax, Area.yMax},
                                   {Area.xMin, Area.yMax}};
    gdi::Polygon(hDC, outline, 4);
    if (Tools.LinePen == Tools.NullPen) return;

    const auto line = [hDC](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        const gdi::POINT pts[2] = {{x1, y1}, {x2, y2}};
        gdi::Polyline(hDC, pts, 2);
    };
    // Row lines, then column lines: each boundary after the first to the
    // last but one visible row or column, unless it lands where the last
    // line went.
    boundaryLines(Info.FirstVisibleRow, Info.LastVisibleRow, Area.yMin,
                  [&](int64_t k) {
                      if (Area.RowPixels > 1) return imageEdge(Area.yMin, Area.RowPixels, k);
                      const double y = Info.FirstCellY - double(k) * Info.RowWidth;
                      const double q = (Info.ZoomWindowYMax - y) * Info.PixelsPerY;
                      return BoundaryEdge{q, vb::roundHalfEven(q)};
                  },
                  [&](int32_t row) { line(Area.xMin, row, Area.xMax, row); });
    boundaryLines(Info.FirstVisibleCol, Info.LastVisibleCol, Area.xMin,
                  [&](int64_t k) {
                      if (Area.ColPixels > 1) return imageEdge(Area.xMin, Area.ColPixels, k);
                      const double x = Info.FirstCellX + double(k) * Info.ColWidth;
                      const double px = std::floor((x - Info.ZoomWindowXMin) * Info.PixelsPerX + 0.000001);
                      return BoundaryEdge{px, px};
                  },
                  [&](int32_t col) { line(col, Area.yMin, col, Area.yMax); });
}

PaintMessageScope::PaintMessageScope() { ++paintScopeDepth; }

PaintMessageScope::~PaintMessageScope()
{
    if (--paintScopeDepth > 0 || !pendingPaintMessage) return;
    const PendingPaintMessage m = *pendingPaintMessage;
    pendingPaintMessage.reset();
    try {
        showPaintMessage(m);
    } catch (...) {
        // A message that cannot be shown is not worth ending a paint for.
    }
}

void PaintMessageScope::report(const QString& text, int32_t style, const QString& title)
{
    if (paintScopeDepth == 0) {
        forms::MsgBox(text, style, title);
        return;
    }
    if (!pendingPaintMessage) pendingPaintMessage = PendingPaintMessage{text, title, style};
}

} // namespace ovngrid
