/*
 * Moves two component grids through their stored time steps and turns a cell's pair of values into
 * a line with a marked centre. A layer must be attached through SetGrid before LoadData, which
 * returns false without one. For a step change BeginValues takes in the shared buffers,
 * ComputeArrows fills them, EndValues hands them back, and DrawArrows paints from the copy of the
 * list kept here. DrawArrowsForGrid ignores that list and walks the visible range instead. The
 * cell list counts from 1, so element 0 stays unused and Capacity_ is the list's size less one.
 */
#include "map/gridrender/SpriteArrows.h"

#include "gdi/Gdi.h"
#include "map/grid/D2Grid.h"
#include "map/document/MapDraw.h"
#include "map/grid/GridUtil.h"
#include "map/gridrender/GridDraw.h"
#include "vb/Conversion.h"

#include <algorithm>
#include <cmath>

namespace ovngrid {

namespace {

// Selects the stock pen (or, where a screen pixel is wider, a pen of that
// colour as wide as one) and the black brush, and restores the device
// context's state when the drawing ends, also when an error passes.
class ArrowDCState {
public:
    ArrowDCState(int32_t hDC, int32_t pen, int32_t colour) : hDC_(hDC)
    {
        if (hDC_ == 0) return;
        width_ = DevicePenPixels(hDC_);
        // Saved before the first selection, so that the destructor's RestoreDC brings back the
        // caller's own pen and brush.
        gdi::SaveDC(hDC_);
        if (width_ > 1) ownPen_ = gdi::CreatePen(gdi::PS_SOLID, width_, colour);
        gdi::SelectObject(hDC_, ownPen_ != 0 ? ownPen_ : gdi::GetStockObject(pen));
        gdi::SelectObject(hDC_, gdi::GetStockObject(gdi::BLACK_BRUSH));
    }
    ~ArrowDCState()
    {
        // The restore must come first: it takes the own pen out of the device context, and GDI
        // does not delete a pen that is still selected.
        if (hDC_ != 0) gdi::RestoreDC(hDC_, -1);
        if (ownPen_ != 0) gdi::DeleteObject(ownPen_);
    }
    ArrowDCState(const ArrowDCState&) = delete;
    ArrowDCState& operator=(const ArrowDCState&) = delete;
    int32_t width() const { return width_; }

private:
    int32_t hDC_;
    int32_t width_ = 1;
    int32_t ownPen_ = 0;
};

// The pixel of a map coordinate along one axis.
int32_t arrowPixel(double offset, double pixelsPerUnit) { return vb::CLng(offset * pixelsPerUnit); }

} // namespace

CSpriteArrows::CSpriteArrows() = default;

CSpriteArrows::~CSpriteArrows()
{
    Grid_ = nullptr;
    UData_.reset();
    VData_.reset();
}

bool CSpriteArrows::LoadData(const QString& UFileName, int32_t UParameter, const QString& VFileName,
                             int32_t VParameter)
{
    Valid_ = false;
    UFileName_.clear();
    VFileName_.clear();
    // A reload steps from the start again: grids of another file or
    // parameter say nothing about this one.
    UGrid_.Erase();
    VGrid_.Erase();
    CurrentStep_ = 0;
    if (!IsAsciiFile(UFileName, 2048) || !IsAsciiFile(VFileName, 2048) || !Grid_) return false;
    auto u = std::make_shared<CDataInc>(), v = std::make_shared<CDataInc>();
    u->setParent(Grid_);
    v->setParent(Grid_);
    u->setFilename(UFileName);
    v->setFilename(VFileName);
    UData_ = u;
    VData_ = v;
    // The chain stops at the first failure. The name comparisons catch a file name that the data
    // set did not keep, before anything is read from it.
    const bool loaded = u->Filename() == UFileName && v->Filename() == VFileName && u->LoadHeader() &&
                        v->LoadHeader() && u->LoadData(UParameter) && v->LoadData(VParameter);
    if (!loaded) {
        UData_.reset();
        VData_.reset();
        return false;
    }
    UClasses_ = u->GetParameterClasses(UParameter);
    VClasses_ = v->GetParameterClasses(VParameter);
    UFileName_ = UFileName;
    VFileName_ = VFileName;
    Valid_ = true;
    return true;
}

void CSpriteArrows::Clear()
{
    Valid_ = false;
    if (UData_) UData_->Clear();
    if (VData_) VData_->Clear();
    UFileName_.clear();
    VFileName_.clear();
    UClasses_.Erase();
    VClasses_.Erase();
    CellList_ = {};
    Marks_.Erase();
    UGrid_.Erase();
    VGrid_.Erase();
    Count_ = 0;
    Lent_ = false;
    CurrentStep_ = 0;
}

// A null Grid only drops the pointer; the geometry cached in G_ stays as it was. The values are
// copies, so a later zoom or scroll of the layer has no effect here until SetGrid is called again.
void CSpriteArrows::SetGrid(CD2Grid* Grid)
{
    Grid_ = Grid;
    if (!Grid) return;
    Geometry& g = G_;
    g.X0 = Grid->X0();
    g.y0 = Grid->y0();
    g.WindowXMin = Grid->ZoomWindowXMin();
    g.WindowYMax = Grid->ZoomWindowYMax();
    g.PixelsPerX = Grid->ZoomPixelsPerX();
    g.PixelsPerY = Grid->ZoomPixelsPerY();
    g.ColWidth = Grid->ColWidth();
    g.Cols = Grid->Cols();
    g.Rows = Grid->Rows();
    g.FirstCol = Grid->FirstVisibleCol();
    g.FirstRow = Grid->FirstVisibleRow();
    g.LastCol = Grid->LastVisibleCol();
    g.LastRow = Grid->LastVisibleRow();
    g.ArrowUnitFactor = Grid->ArrowUnitFactor() > 0 ? Grid->ArrowUnitFactor() : 0.75;
    g.CircleUnitFactor = Grid->CircleUnitFactor() > 0 ? Grid->CircleUnitFactor() : 0.75;
    // Rows count down from y0 at the top, or up from y0 at the bottom; in
    // both cases the arrow starts at the centre of the cell that cell
    // finding and the cell drawing give for that row.
    g.RowBase = 1;
    // The sign of RowStep carries the row direction. With rows 10 high, the centre of row 3 is y0
    // - 20 - 5 when counting down from the top, and y0 + 20 + 5 when counting up from the bottom.
    g.RowStep = Grid->CornerPosition() == dgCPLeftTop ? Grid->RowWidth() : -Grid->RowWidth();
}

void CSpriteArrows::BeginValues(ChangedCellFlags&& Marks, ChangedCellList&& CellList, int32_t Count)
{
    Marks_ = std::move(Marks);
    CellList_ = std::move(CellList);
    if (CellList_.empty()) CellList_.resize(size_t(CDataInc::kChangedBlock) + 1);
    Capacity_ = int32_t(CellList_.size()) - 1;
    // A Count equal to the capacity is a full list and is accepted; addCell grows it on the next
    // new cell.
    if (Count < 0 || Count > Capacity_) vb::raise(vb::err::SubscriptOutOfRange);
    Count_ = Count;
    Lent_ = true;
}

void CSpriteArrows::EndValues(ChangedCellFlags& Marks, ChangedCellList& CellList, int32_t& Count)
{
    // The list stays here too: the arrows of its cells are drawn after the
    // data set has redrawn the cells.
    Marks = std::move(Marks_);
    // Erased explicitly after the move, so the flags held here are in a known empty state.
    Marks_.Erase();
    CellList = CellList_;
    Count = Count_;
}

void CSpriteArrows::grow()
{
    Capacity_ += CDataInc::kChangedBlock;
    CellList_.resize(size_t(Capacity_) + 1);
}

// Appends a cell once: its flag in Marks_ keeps it from being listed again when both components
// change or when it neighbours several changed cells. The reference to the flag stays valid across
// grow, which resizes only the list.
void CSpriteArrows::addCell(int32_t Col, int32_t Row)
{
    uint8_t& mark = Marks_(Col, Row);
    if (mark != 0) return;
    ++Count_;
    if (Count_ > Capacity_) grow();
    CellList_[size_t(Count_)] = TCellRef{Col, Row};
    mark = 1;
}

void CSpriteArrows::MarkNeighbours(int32_t Col, int32_t Row)
{
    if (Col < 3 || Col > G_.Cols - 2 || Row < 3 || Row > G_.Rows - 2) return;
    if (Capacity_ < Count_ + 8) grow();
    static constexpr int32_t around[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {1, -1}, {1, 0}, {1, 1}, {0, -1}, {0, 1}};
    for (const auto& d : around) addCell(Col + d[0], Row + d[1]);
}

void CSpriteArrows::applyStep(int32_t Step, bool Forward, bool MarkNeighbouringCells)
{
    // Both grids are dimensioned together, even when one component has no records, so later checks
    // need to look at UGrid_ only.
    if (Step == 1) {
        UGrid_.ReDim(0, G_.Cols, 0, G_.Rows);
        VGrid_.ReDim(0, G_.Cols, 0, G_.Rows);
    }
    for (const auto& [data, grid] : {std::pair{UData_.get(), &UGrid_}, std::pair{VData_.get(), &VGrid_}}) {
        // A component with fewer steps has nothing more to say.
        if (Step > data->NrOfTimeSteps()) continue;
        const int32_t records = data->StepRecordCount(Step);
        for (int32_t k = 1; k <= records; ++k) {
            int32_t col = 0, row = 0;
            double newValue = 0, oldValue = 0;
            data->GetCellRecord(k, Step, col, row, newValue, oldValue);
            // A record holds the value on both sides of its step, which is what lets a step be
            // undone without replaying from the start.
            const double value = Forward ? newValue : oldValue;
            double& stored = (*grid)(col, row);
            // A record that leaves the stored value as it is marks nothing, so applying the
            // current step a second time adds no cells.
            if (stored == value) continue;
            stored = value;
            addCell(col, row);
            if (MarkNeighbouringCells) MarkNeighbours(col, row);
        }
    }
}

void CSpriteArrows::ComputeArrows(int32_t FromStep, int32_t ToStep, const CD2Grid*, bool MarkNeighbouringCells)
{
    if (!UData_ || !VData_) vb::raise(vb::err::ObjectVariableNotSet);
    // The lent state lasts for one call. Without it the flags are cleared along with the list; a
    // flag left set would keep its cell out of the new list.
    if (Lent_) {
        Lent_ = false;
    } else {
        CellList_.assign(size_t(Capacity_) + 1, TCellRef{});
        Marks_.ReDim(1, G_.Cols, 1, G_.Rows);
        Count_ = 0;
    }
    // The longer component sets the range; the shorter one keeps its last values for the remaining
    // steps.
    const int32_t steps = std::max(UData_->NrOfTimeSteps(), VData_->NrOfTimeSteps());
    ToStep = std::min(ToStep, steps);
    // Undoing runs from the newest step down, because each old value is only right once the later
    // steps are gone. At step 5, a call with FromStep 4 and ToStep 3 undoes 5 and then 4, leaving
    // CurrentStep_ at 3.
    if (1 < FromStep && FromStep < CurrentStep_) {
        for (int32_t s = CurrentStep_; s >= ToStep + 1 && s >= 1; --s) {
            applyStep(s, false, MarkNeighbouringCells);
            CurrentStep_ = s - 1;
        }
    } else {
        // Steps start from 1 (the empty grids) at the earliest, and never
        // skip a step after the current one.
        const int32_t first = std::max(1, FromStep > CurrentStep_ + 1 ? CurrentStep_ + 1 : FromStep);
        // At step 2, a call from 5 to 6 applies 3, 4, 5 and 6, since the files hold only changes
        // and a gap would lose some. CurrentStep_ is set after each step, so an error leaves it at
        // the last one completed.
        for (int32_t s = first; s <= ToStep; ++s) {
            applyStep(s, true, MarkNeighbouringCells);
            CurrentStep_ = s;
        }
    }
}

void CSpriteArrows::CellVector(int32_t Col, int32_t Row, double& u, double& v) const
{
    u = v = 0;
    if (!UGrid_.contains(Col, Row) || !VGrid_.contains(Col, Row)) return;
    const double su = UGrid_(Col, Row), sv = VGrid_(Col, Row);
    // Only positive values index the class table, so a stored 0 never reads element 0.
    u = su > 0 ? UClasses_(int32_t(su)) : su;
    v = sv > 0 ? VClasses_(int32_t(sv)) : sv;
}

void CSpriteArrows::drawCell(int32_t hDC, int32_t Col, int32_t Row, int32_t Radius, int32_t Width)
{
    double u = 0, v = 0;
    CellVector(Col, Row, u, v);
    if (u == 0 && v == 0) return;
    const Geometry& g = G_;
    const double cx = (Col - 1) * g.ColWidth + g.X0 + g.ColWidth * 0.5;
    const double cy = g.y0 - (Row - g.RowBase) * g.RowStep - g.RowStep * 0.5;
    // Map units per unit of the vector: the mean cell side times the factor. Cells of 10 by 10
    // with factor 0.75 give 7.5, so u = 2 draws 15 map units to the right.
    const double scale = (std::abs(g.RowStep) + g.ColWidth) * g.ArrowUnitFactor / 2;
    const int32_t x0 = arrowPixel(cx - g.WindowXMin, g.PixelsPerX), y0 = arrowPixel(g.WindowYMax - cy, g.PixelsPerY);
    const int32_t x1 = arrowPixel(cx + scale * u - g.WindowXMin, g.PixelsPerX);
    const int32_t y1 = arrowPixel(g.WindowYMax - (cy + scale * v), g.PixelsPerY);
    if (Radius >= 2) {
        // GDI leaves out the right and bottom edges of the box, hence the + 1: radius 2 covers x0
        // - 2 to x0 + 2. The line follows the circle so that it stays visible from the centre
        // outwards.
        gdi::Ellipse(hDC, x0 - Radius, y0 - Radius, x0 + Radius + 1, y0 + Radius + 1);
        gdi::MoveToEx(hDC, x0, y0);
        gdi::LineTo(hDC, x1, y1);
    } else {
        gdi::MoveToEx(hDC, x0, y0);
        gdi::LineTo(hDC, x1, y1);
        if (Width <= 1) {
            // Set after the line, which would otherwise paint over the black centre with its own
            // colour.
            gdi::SetPixel(hDC, x0, y0, 0);
        } else {
            // The centre as wide as the line.
            const int32_t left = x0 - Width / 2, top = y0 - Width / 2;
            gdi::FillRect(hDC, {left, top, left + Width, top + Width}, gdi::GetStockObject(gdi::BLACK_BRUSH));
        }
    }
}

template <class Cells>
void CSpriteArrows::drawOn(int32_t hDC, int32_t hDC2, Cells&& cells)
{
    const Geometry& g = G_;
    // The circle's diameter is a third of the scaled mean cell side. Cells of 10 by 10 with factor
    // 0.75 at 2 pixels per unit give 2.5, which CLng rounds to the even 2, just enough for a
    // circle. The horizontal scale serves both axes, so the circle stays round.
    const int32_t radius =
        vb::CLng((std::abs(g.RowStep) + g.ColWidth) * g.CircleUnitFactor / 2 / 3 * 0.5 * g.PixelsPerX);
    ArrowDCState first(hDC, gdi::WHITE_PEN, gdi::RGB(255, 255, 255));
    ArrowDCState second(hDC2, gdi::BLACK_PEN, 0);
    // The caller's function chooses the cells and calls back for each, so both ways of drawing
    // share one selection and restore of pens.
    cells([&](int32_t col, int32_t row) {
        if (hDC != 0) drawCell(hDC, col, row, radius, first.width());
        if (hDC2 != 0) drawCell(hDC2, col, row, radius, second.width());
    });
}

void CSpriteArrows::DrawArrows(int32_t hDC, int32_t hDC2)
{
    // Nothing to draw before the first step, or for an empty list.
    if (!UGrid_.isDimensioned() || Count_ < 1) return;
    drawOn(hDC, hDC2, [&](const auto& draw) {
        for (int32_t k = 1; k <= Count_ && size_t(k) < CellList_.size(); ++k) {
            const TCellRef c = CellList_[size_t(k)];
            // The list covers changes anywhere in the grid, so cells scrolled out of view are
            // dropped here.
            if (c.Col < G_.FirstCol || c.Col > G_.LastCol || c.Row < G_.FirstRow || c.Row > G_.LastRow) continue;
            draw(c.Col, c.Row);
        }
    });
}

void CSpriteArrows::DrawArrowsForGrid(int32_t hDC, int32_t hDC2, CD2Grid* Grid)
{
    // Runs before the check below, so the geometry is refreshed even when there is no step to draw
    // yet.
    SetGrid(Grid);
    if (!UGrid_.isDimensioned()) return;
    drawOn(hDC, hDC2, [&](const auto& draw) {
        for (int32_t col = G_.FirstCol; col <= G_.LastCol; ++col)
            for (int32_t row = G_.FirstRow; row <= G_.LastRow; ++row) draw(col, row);
    });
}

} // namespace ovngrid
