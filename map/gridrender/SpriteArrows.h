#pragma once
// CSpriteArrows: the flow field of a time-dependent grid data set, drawn
// over its grid layer. For every cell with a non-zero vector (u, v) it draws
// a straight line from the cell's centre along the vector, marked at the
// centre by a filled circle or, when the circle would be smaller than two
// pixels, a single black pixel. U and V come from two incremental files (one
// per component) that store per time step only the cells whose value
// changed; the object keeps the current U and V grids in memory, moves them
// through the time steps and adds the cells that changed to the changed-cell
// list it shares with the data set, which redraws those cells (wiping the
// old arrows) and then lets this object draw their arrows again.
//
// A stored component of 0 means none; a positive stored value is a class
// number whose value the file's class table gives; a negative one is taken
// as it stands.
//
// The grid layer is an observer pointer (SetGrid) that must outlive every
// call that uses it. One thread.
#include "map/grid/DataInc.h"
#include "map/grid/GridRecords.h"
#include "vb/Array.h"

#include <QString>

#include <memory>

namespace ovngrid {

class CD2Grid;

class CSpriteArrows {
public:
    CSpriteArrows();
    ~CSpriteArrows();
    CSpriteArrows(const CSpriteArrows&) = delete;
    CSpriteArrows& operator=(const CSpriteArrows&) = delete;

    // Loads parameter UParameter of UFileName and VParameter of VFileName
    // (both text files with CR LF lines) with the grid layer of the last
    // SetGrid as their layer; true when both loaded. A failure leaves no
    // data loaded. The step state starts again from no step.
    bool LoadData(const QString& UFileName, int32_t UParameter, const QString& VFileName, int32_t VParameter);
    bool Valid() const { return Valid_; }
    void setValid(bool v) { Valid_ = v; }
    // Empties the object: not valid, no files, classes, grids or cell list,
    // no step computed.
    void Clear();
    const QString& UFileName() const { return UFileName_; }
    const QString& VFileName() const { return VFileName_; }

    // ---- library-internal ---------------------------------------------------------------
    // Attaches the grid layer (null detaches it) and caches its geometry,
    // drawing copies, visible range and unit factors.
    void SetGrid(CD2Grid* Grid);
    // Takes over the data set's changed-cell flags, list and count for the
    // next ComputeArrows (the list's upper bound is its capacity).
    void BeginValues(ChangedCellFlags&& Marks, ChangedCellList&& CellList, int32_t Count);
    // Hands the flags, the list and its count back.
    void EndValues(ChangedCellFlags& Marks, ChangedCellList& CellList, int32_t& Count);
    // Moves the U and V grids to ToStep (backwards, undoing steps, when
    // 1 < FromStep < CurrentStep; otherwise forwards, step 1 starting from
    // empty grids) and adds every cell whose vector changed to the cell list
    // (with its eight neighbours when MarkNeighbouringCells). Without lent
    // buffers the list starts empty. 91 without loaded data.
    void ComputeArrows(int32_t FromStep, int32_t ToStep, const CD2Grid* Grid, bool MarkNeighbouringCells);
    // Draws the arrows of the listed cells in the visible range of the last
    // SetGrid on hDC (white lines, black circles with a white edge) and, when
    // not 0, hDC2 (black); nothing before a step was computed or with an
    // empty list.
    void DrawArrows(int32_t hDC, int32_t hDC2);
    // SetGrid, then the arrows of every visible cell, column by column, on
    // hDC and hDC2 (when not 0); nothing before a step was computed.
    void DrawArrowsForGrid(int32_t hDC, int32_t hDC2, CD2Grid* Grid);
    // Adds the eight neighbours of a cell that lies at least two cells from
    // every edge.
    void MarkNeighbours(int32_t Col, int32_t Row);

    int32_t CurrentStep() const { return CurrentStep_; }
    int32_t Count() const { return Count_; }
    const ChangedCellList& CellList() const { return CellList_; }
    // The vector of a cell at the current step (0, 0 before a step).
    void CellVector(int32_t Col, int32_t Row, double& u, double& v) const;

private:
    struct Geometry {
        double X0 = 0, y0 = 0, ColWidth = 0, RowStep = 0, RowBase = 1;
        double WindowXMin = 0, WindowYMax = 0, PixelsPerX = 0, PixelsPerY = 0;
        int32_t Cols = 0, Rows = 0;
        int32_t FirstCol = 0, LastCol = 0, FirstRow = 0, LastRow = 0;
        double ArrowUnitFactor = 0.75, CircleUnitFactor = 0.75;
    };
    void addCell(int32_t Col, int32_t Row);
    void grow();
    void applyStep(int32_t Step, bool Forward, bool MarkNeighbouringCells);
    // Selects the pens and brush, draws, restores; cells outside the grids
    // are passed over.
    template <class Cells>
    void drawOn(int32_t hDC, int32_t hDC2, Cells&& cells);
    // Width: the line's width in the device's pixels (one screen pixel).
    void drawCell(int32_t hDC, int32_t Col, int32_t Row, int32_t Radius, int32_t Width);

    bool Valid_ = false;
    QString UFileName_, VFileName_;
    CD2Grid* Grid_ = nullptr;
    Geometry G_;
    std::shared_ptr<CDataInc> UData_, VData_;
    vb::Array<double> UClasses_, VClasses_;
    CellGrid<double> UGrid_, VGrid_;
    int32_t CurrentStep_ = 0;
    ChangedCellList CellList_;
    int32_t Count_ = 0;
    int32_t Capacity_ = CDataInc::kChangedBlock;
    ChangedCellFlags Marks_;
    bool Lent_ = false;
};

} // namespace ovngrid
