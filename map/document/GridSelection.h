#pragma once
// What the map's selection asks of a grid layer: the cell under a map
// point, the number of columns, the value of a cell when the grid's value
// data is valid and shown, and inverting listed cells on a device (a tiled
// grid draws nothing and answers False). The grid layer implements it.
#include "vb/Array.h"

#include <cstdint>

class GridSelectionLayer {
public:
    virtual ~GridSelectionLayer() = default;
    virtual bool FindCellExt(double x, double y, int32_t& Col, int32_t& Row, int32_t& TileIndex) = 0;
    virtual int32_t Cols() = 0;
    // False when the value data is not valid or not visible.
    virtual bool SelectionCellValue(int32_t Col, int32_t Row, int32_t TileIndex, double& Value) = 0;
    virtual bool SelectCellsByArray(const vb::Array<int32_t>& CellCols, const vb::Array<int32_t>& CellRows,
                                    bool ShowSelection, int32_t hDC, int32_t hDCBuffer) = 0;
};
