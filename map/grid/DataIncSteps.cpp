// CDataInc: stepping through the time steps with the changed-cell list, and
// drawing the changed cells or all visible cells.
#include "gdi/Gdi.h"
#include "map/grid/D2Grid.h"
#include "map/grid/DataInc.h"
#include "map/objects/DataProperties.h"
#include "vb/Conversion.h"

#include <vector>

namespace ovngrid {

bool CDataInc::SetChangeTracking(const ChangedCellFlags& Flags, const ChangedCellList& List, int32_t Count)
{
    // Element 0 is unused, so Count must be a valid index: a list of 5001 elements holds at most
    // 5000 cells.
    if (List.empty() || Count < 0 || size_t(Count) >= List.size()) vb::raise(vb::err::SubscriptOutOfRange);
    ChangedFlags_ = Flags;
    ChangedCells_ = List;
    ChangedCount_ = Count;
    ChangedCapacity_ = int32_t(List.size()) - 1;
    KeepChanges_ = true;
    flagsMatchList_ = false; // handed in: not known to mark exactly the list
    return true;
}

bool CDataInc::GetChangeTracking(ChangedCellFlags& Flags, ChangedCellList& List, int32_t& Count) const
{
    Flags = ChangedFlags_;
    List = ChangedCells_;
    Count = ChangedCount_;
    return true;
}

// Starts an empty list. When the flags are known to mark just the listed cells, the cost follows
// the length of the last list: 40 changed cells in a grid of 1000 by 1000 take 40 resets instead
// of a million.
void CDataInc::startChangeList(int32_t cols, int32_t rows)
{
    const bool sameGrid = ChangedFlags_.isDimensioned() && ChangedFlags_.firstCol() == 1 && ChangedFlags_.lastCol() == cols
                          && ChangedFlags_.firstRow() == 1 && ChangedFlags_.lastRow() == rows;
    if (sameGrid && flagsMatchList_) {
        // A new, all-zero list and flag array, made by clearing what the
        // last list set instead of the whole grid.
        for (int32_t i = 1; i <= ChangedCount_; ++i) {
            TCellRef& cell = ChangedCells_[size_t(i)];
            // The entry tells which flag to clear, so the flag goes before the entry is emptied.
            ChangedFlags_(cell.Col, cell.Row) = 0;
            cell = {};
        }
    } else {
        ChangedFlags_.ReDim(1, cols, 1, rows);
        ChangedCells_.assign(size_t(ChangedCapacity_) + 1, TCellRef{});
    }
    ChangedCount_ = 0;
    flagsMatchList_ = true;
}

// Appends without looking at the flag; callers test it first, or the cell would stand in the list
// twice. At capacity 5000 the 5001st cell raises the capacity to 10000.
void CDataInc::addChanged(int32_t col, int32_t row)
{
    ++ChangedCount_;
    if (ChangedCount_ > ChangedCapacity_) {
        ChangedCapacity_ += kChangedBlock;
        ChangedCells_.resize(size_t(ChangedCapacity_) + 1);
    }
    ChangedCells_[size_t(ChangedCount_)] = {col, row};
    ChangedFlags_(col, row) = 1;
}

void CDataInc::MarkNeighbours(int32_t col, int32_t row)
{
    // The rings are counted on the file's grid: with 10 columns only cells in columns 3 to 8 mark
    // neighbours.
    if (col < 3 || col > Cols_ - 2 || row < 3 || row > Rows_ - 2) return;
    // Makes room for all eight at once, so addChanged does not have to grow the list inside the
    // loop. One block is enough because the count never exceeds the capacity.
    if (ChangedCapacity_ < ChangedCount_ + 8) {
        ChangedCapacity_ += kChangedBlock;
        ChangedCells_.resize(size_t(ChangedCapacity_) + 1);
    }
    const TCellRef neighbours[8] = {{col - 1, row - 1}, {col - 1, row}, {col - 1, row + 1}, {col + 1, row - 1},
                                    {col + 1, row},     {col + 1, row + 1}, {col, row - 1}, {col, row + 1}};
    for (const TCellRef& n : neighbours) {
        // The file's grid may be larger than the layer's: such neighbours
        // lie outside the flags and are passed over.
        if (!ChangedFlags_.contains(n.Col, n.Row) || ChangedFlags_(n.Col, n.Row)) continue;
        addChanged(n.Col, n.Row);
    }
}

void CDataInc::ApplySteps(int32_t FromStep, int32_t ToStep, const CD2Grid* Grid, bool WithNeighbours)
{
    if (!Grid || FromStep < 1 || ToStep < 1 || FromStep > NrOfTimeSteps_ || ToStep > NrOfTimeSteps_) return;
    const int32_t cols = Grid->Cols(), rows = Grid->Rows();
    const bool backward = FromStep >= 2 && FromStep < CurTimeStep_;
    // At step 7, FromStep 3 and ToStep 4 undo steps 7, 6 and 5. At step 4, FromStep 9 and ToStep 9
    // apply steps 5 to 9, because skipping 5 to 8 would lose their changes. FromStep 1 is never
    // backward: it rebuilds the grid from the start.
    const int32_t first = backward ? CurTimeStep_ : (FromStep <= CurTimeStep_ + 1 ? FromStep : CurTimeStep_ + 1);
    const int32_t last = backward ? ToStep + 1 : ToStep;
    // A list handed in by SetChangeTracking is extended once; the call after this one starts a new
    // list again.
    if (KeepChanges_) KeepChanges_ = false;
    else startChangeList(cols, rows);
    const int32_t direction = backward ? -1 : 1;
    for (int32_t t = first; backward ? t >= last : t <= last; t += direction) {
        if (t == 1) ValueGrid_.ReDim(1, cols, 1, rows);
        const TTimeStep& step = TimeSteps_[size_t(t)];
        for (int32_t k = 1; k <= step.RecordCount; ++k) {
            const TCellChange& r = step.Records[size_t(k)];
            const double target = backward ? r.PreviousClass : r.NewClass;
            double& cell = ValueGrid_(r.Col, r.Row);
            // A record that leaves the class as it is adds nothing to the list, so the cell is not
            // drawn again for it.
            if (cell == target) continue;
            cell = target;
            if (!ChangedFlags_(r.Col, r.Row)) addChanged(r.Col, r.Row);
            // Runs even when the cell was already listed: it may have entered as a neighbour of
            // another cell, and then its own neighbours are not marked yet.
            if (WithNeighbours) MarkNeighbours(r.Col, r.Row);
        }
        // Undoing step t leaves the grid at t - 1. The step is set inside the loop, so it follows
        // the grid after each step.
        CurTimeStep_ = backward ? t - 1 : t;
    }
}

namespace {

// The device state of one drawing call: saved states of both contexts, a
// solid brush per class, the pen, and the class whose brush is selected.
// Everything is restored and deleted when the call ends, also by an error.
class IncDrawTools {
public:
    IncDrawTools(int32_t hDC, int32_t hDCBuffer, const CDataProperties* properties, const CLine& line,
                 bool nullPenWhenInvisible)
        : hDC_(hDC), hDCBuffer_(hDCBuffer), batch_(hDC), bufferBatch_(hDCBuffer)
    {
        // Everything that can fail comes before the first object is made.
        const bool nullPen = nullPenWhenInvisible && line.Style() == mplLSInvisible;
        const int32_t penWidth = nullPen ? 0 : vb::CLngFinite(line.Width());
        const int32_t classes = properties ? properties->NrOfClasses() : 0;
        // Element 0 stays 0 because class 0 has no brush. Without properties that is the only
        // element, and useClass refuses every class.
        brushes_.assign(size_t(std::max(classes, 0)) + 1, 0);
        for (int32_t i = 1; i <= classes; ++i) brushes_[size_t(i)] = gdi::CreateSolidBrush(properties->Color(i));
        // The states are saved before anything is selected, so that restoring them brings back the
        // caller's own pen and brush.
        saved_ = gdi::SaveDC(hDC_);
        if (hDCBuffer_) savedBuffer_ = gdi::SaveDC(hDCBuffer_);
        if (nullPen) {
            // A stock object must not be deleted by us, so pen_ stays 0; hasPen then also tells
            // the drawing code that cells have no outline.
            select(gdi::GetStockObject(gdi::NULL_PEN));
        } else {
            pen_ = gdi::CreatePen(line.Style(), penWidth, line.Color());
            select(pen_);
        }
    }
    ~IncDrawTools()
    {
        // Restoring comes first because it takes our brush and pen out of the contexts; GDI
        // objects should not be deleted while still selected.
        gdi::RestoreDC(hDC_, saved_);
        if (hDCBuffer_) gdi::RestoreDC(hDCBuffer_, savedBuffer_);
        for (gdi::HGDIOBJ b : brushes_)
            if (b) gdi::DeleteObject(b);
        if (pen_) gdi::DeleteObject(pen_);
    }
    IncDrawTools(const IncDrawTools&) = delete;
    IncDrawTools& operator=(const IncDrawTools&) = delete;

    bool hasPen() const { return pen_ != 0; }
    // Selects the brush of a class when it is not the one selected last;
    // false for a class without a brush.
    bool useClass(int32_t cls)
    {
        if (cls < 1 || size_t(cls) >= brushes_.size()) return false;
        // selected_ starts at 0, which is never a usable class, so the first call always selects.
        // After that, runs of cells with one class cost no further selection.
        if (cls != selected_) {
            select(brushes_[size_t(cls)]);
            selected_ = cls;
        }
        return true;
    }
    void rectangle(int32_t l, int32_t t, int32_t r, int32_t b) const
    {
        gdi::Rectangle(hDC_, l, t, r, b);
        if (hDCBuffer_) gdi::Rectangle(hDCBuffer_, l, t, r, b);
    }
    void copyBack(int32_t background, int32_t x, int32_t y, int32_t w, int32_t h) const
    {
        // Source and target positions are the same, so the background context must use the same
        // pixel layout as the contexts drawn on.
        gdi::BitBlt(hDC_, x, y, w, h, background, x, y, gdi::SRCCOPY);
        if (hDCBuffer_) gdi::BitBlt(hDCBuffer_, x, y, w, h, background, x, y, gdi::SRCCOPY);
    }
    void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
    {
        const gdi::POINT points[2] = {{x1, y1}, {x2, y2}};
        gdi::Polyline(hDC_, points, 2);
        if (hDCBuffer_) gdi::Polyline(hDCBuffer_, points, 2);
    }

private:
    void select(gdi::HGDIOBJ object) const
    {
        gdi::SelectObject(hDC_, object);
        if (hDCBuffer_) gdi::SelectObject(hDCBuffer_, object);
    }

    int32_t hDC_, hDCBuffer_;
    gdi::PaintBatch batch_, bufferBatch_;
    std::vector<gdi::HGDIOBJ> brushes_;
    gdi::HGDIOBJ pen_ = 0;
    int32_t saved_ = 0, savedBuffer_ = 0;
    int32_t selected_ = 0;
};

// Pixel positions of a cell from the layer's geometry and last drawing.
// Rows count down from y0 for a top-left grid, up from y0 otherwise; either
// way the cell lies between its upper and lower edge.
struct IncCellPixels {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class IncGeometry {
public:
    explicit IncGeometry(const CD2Grid& g)
        : topLeft_(g.CornerPosition() == dgCPLeftTop), colWidth_(g.ColWidth()), rowWidth_(g.RowWidth()), x0_(g.X0()),
          y0_(g.y0()), ppx_(g.ZoomPixelsPerX()), ppy_(g.ZoomPixelsPerY()), xMin_(g.ZoomWindowXMin()),
          yMax_(g.ZoomWindowYMax()), firstCol_(g.FirstVisibleCol()), lastCol_(g.LastVisibleCol()),
          firstRow_(g.FirstVisibleRow()), lastRow_(g.LastVisibleRow())
    {
    }
    bool visible(int32_t c, int32_t r) const { return c >= firstCol_ && c <= lastCol_ && r >= firstRow_ && r <= lastRow_; }
    // World y grows upward and pixel y downward, hence yMax_ minus the edge. With row width 10,
    // row 3 spans 80 to 70 for a top-left grid with y0 100, and 30 to 20 for a bottom-left grid
    // with y0 0. Each edge is rounded from its world position, so rounding errors do not add up
    // across the grid.
    IncCellPixels pixels(int32_t c, int32_t r) const
    {
        const double upper = topLeft_ ? y0_ - (r - 1) * rowWidth_ : y0_ + r * rowWidth_;
        const double lower = upper - rowWidth_;
        const double left = (c - 1) * colWidth_ + x0_, right = left + colWidth_;
        return {vb::CLngFinite((left - xMin_) * ppx_), vb::CLngFinite((yMax_ - upper) * ppy_),
                vb::CLngFinite((right - xMin_) * ppx_), vb::CLngFinite((yMax_ - lower) * ppy_)};
    }
    // The row above and below a cell's row.
    int32_t rowAbove(int32_t r) const { return topLeft_ ? r - 1 : r + 1; }
    int32_t rowBelow(int32_t r) const { return topLeft_ ? r + 1 : r - 1; }
    int32_t firstCol() const { return firstCol_; }
    int32_t lastCol() const { return lastCol_; }
    int32_t firstRow() const { return firstRow_; }
    int32_t lastRow() const { return lastRow_; }

private:
    bool topLeft_;
    double colWidth_, rowWidth_, x0_, y0_, ppx_, ppy_, xMin_, yMax_;
    int32_t firstCol_, lastCol_, firstRow_, lastRow_;
};

// Rounds half to even, so 2.5 gives 2 and 3.5 gives 4. The range is tested before the cast,
// because converting a double that does not fit an int32_t is undefined; such values, and NaN,
// become 0, which useClass refuses.
int32_t incClassIndex(double cls)
{
    const double rounded = vb::roundHalfEven(cls);
    return rounded >= 1 && rounded <= 2147483647.0 ? int32_t(rounded) : 0;
}

} // namespace

// Shared frame of both drawing methods, which must have checked OwnerData_ beforehand. The tools
// live on this stack frame, so the contexts are restored after visit returns or throws, and the
// local properties pointer keeps the classification alive meanwhile.
template <class Visit>
void CDataInc::drawCells(int32_t hDC, int32_t hDCBuffer, const CD2Grid& Grid, bool nullPenWhenInvisible, Visit&& visit)
{
    const auto properties = OwnerData_->Properties();
    const auto line = Grid.Line();
    if (!line) vb::raise(vb::err::ObjectVariableNotSet);
    IncDrawTools tools(hDC, hDCBuffer, properties.get(), *line, nullPenWhenInvisible);
    visit(tools, IncGeometry(Grid));
}

void CDataInc::DrawChangedCells(int32_t hDC, int32_t hDCBuffer, const CD2Grid* Grid)
{
    if (!Grid || !OwnerData_ || ChangedCount_ < 1) return;
    const int32_t background = Grid->hDcBackGround();
    drawCells(hDC, hDCBuffer, *Grid, true, [&](IncDrawTools& tools, const IncGeometry& geo) {
        // Invisible neighbours count as having no class, so no edge is redrawn for a cell that is
        // not itself on view.
        auto hasClass = [&](int32_t c, int32_t r) {
            return geo.visible(c, r) && ValueGrid_.contains(c, r) && ValueGrid_(c, r) > 0;
        };
        for (int32_t i = 1; i <= ChangedCount_; ++i) {
            const TCellRef cell = ChangedCells_[size_t(i)];
            if (!geo.visible(cell.Col, cell.Row) || !ValueGrid_.contains(cell.Col, cell.Row)) continue;
            const double cls = ValueGrid_(cell.Col, cell.Row);
            const IncCellPixels p = geo.pixels(cell.Col, cell.Row);
            if (cls > 0) {
                // GDI leaves out the right and bottom border of a rectangle, hence the + 1. With
                // left 10 and right 20 the outline runs from pixel 10 to 20, and 20 is also the
                // left edge of the next cell. With the null pen the fill ends at 19.
                if (tools.useClass(incClassIndex(cls))) tools.rectangle(p.left, p.top, p.right + 1, p.bottom + 1);
                continue;
            }
            if (!background) continue;
            if (!tools.hasPen()) {
                // Without an outline the cell covered only the pixels up to right - 1 and bottom -
                // 1, so copying more would cut into the next cells.
                tools.copyBack(background, p.left, p.top, p.right - p.left, p.bottom - p.top);
                continue;
            }
            // The outline also covered pixels right and bottom, so the copy is one pixel larger
            // each way: left 10 and right 20 give a width of 11. This wipes the borders shared
            // with neighbours, which the lines below put back.
            tools.copyBack(background, p.left, p.top, p.right - p.left + 1, p.bottom - p.top + 1);
            if (hasClass(cell.Col - 1, cell.Row)) tools.line(p.left, p.top, p.left, p.bottom + 1);
            if (hasClass(cell.Col + 1, cell.Row)) tools.line(p.right, p.top, p.right, p.bottom + 1);
            if (hasClass(cell.Col, geo.rowAbove(cell.Row))) tools.line(p.left, p.top, p.right + 1, p.top);
            if (hasClass(cell.Col, geo.rowBelow(cell.Row))) tools.line(p.left, p.bottom, p.right + 1, p.bottom);
        }
    });
}

void CDataInc::DrawAllCells(int32_t hDC, int32_t hDCBuffer, const CD2Grid* Grid)
{
    if (!Grid || !OwnerData_) return;
    // No null pen is asked for here, so the pen is made from the layer's line whatever its style.
    drawCells(hDC, hDCBuffer, *Grid, false, [&](IncDrawTools& tools, const IncGeometry& geo) {
        for (int32_t c = geo.firstCol(); c <= geo.lastCol(); ++c)
            for (int32_t r = geo.firstRow(); r <= geo.lastRow(); ++r) {
                // The visible range comes from the layer and may reach beyond the value grid; such
                // cells are passed over.
                if (!ValueGrid_.contains(c, r)) continue;
                const double cls = ValueGrid_(c, r);
                if (cls == 0 || !tools.useClass(incClassIndex(cls))) continue;
                const IncCellPixels p = geo.pixels(c, r);
                tools.rectangle(p.left, p.top, p.right + 1, p.bottom + 1);
            }
    });
}

} // namespace ovngrid
