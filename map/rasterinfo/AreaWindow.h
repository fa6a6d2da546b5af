#pragma once
// The rectangle a client wants read (CAreaWindow) and the part of the
// returned array that holds cells (CArrayExtent). Each raster information
// object makes one of each; clients cannot create them.
#include "com/Object.h"

#include <cstdint>

namespace ovninfo {

class CAreaWindow : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{E9A81D31-A522-40C8-ABA0-220108CD364E}");
    static constexpr com::Guid IID = com::guid("{F7B18566-7820-4C23-ACCA-556D4547B498}");
    // The earlier identifier of the same interface.
    static constexpr com::Guid IID_v1 = com::guid("{50517AF1-0B16-493C-B57F-65FB09928709}");
    std::vector<com::Guid> interfaceIds() const override { return {IID, IID_v1}; }

    // Destination size (below 1: no resampling).
    int32_t DestinationCols() const { return destinationCols_; }
    void setDestinationCols(int32_t v) { destinationCols_ = v; }
    int32_t DestinationRows() const { return destinationRows_; }
    void setDestinationRows(int32_t v) { destinationRows_ = v; }
    // The file range of the last area read or save (1-based, inclusive).
    int32_t LastRow() const { return lastRow_; }
    void setLastRow(int32_t v) { lastRow_ = v; }
    int32_t FirstRow() const { return firstRow_; }
    void setFirstRow(int32_t v) { firstRow_ = v; }
    int32_t LastCol() const { return lastCol_; }
    void setLastCol(int32_t v) { lastCol_ = v; }
    int32_t FirstCol() const { return firstCol_; }
    void setFirstCol(int32_t v) { firstCol_ = v; }
    // Edges in map units, y growing northwards (Top > Bottom).
    double Bottom() const { return bottom_; }
    void setBottom(double v) { bottom_ = v; }
    double Right() const { return right_; }
    void setRight(double v) { right_ = v; }
    double Top() const { return top_; }
    void setTop(double v) { top_ = v; }
    double Left() const { return left_; }
    void setLeft(double v) { left_ = v; }
    int32_t CurrentBand() const { return currentBand_; }
    void setCurrentBand(int32_t v) { currentBand_ = v; }
    int32_t CurrentBlock() const { return currentBlock_; }
    void setCurrentBlock(int32_t v) { currentBlock_ = v; }

    // The raster object that made the window: an observer pointer, set by
    // that object at construction and cleared by it before it ends; nothing
    // reads it through the window.
    void SetParent(const com::Object* parent) { parent_ = parent; }
    const com::Object* parent() const { return parent_; }

private:
    int32_t destinationCols_ = 0;
    int32_t destinationRows_ = 0;
    int32_t lastRow_ = 0;
    int32_t firstRow_ = 0;
    int32_t lastCol_ = 0;
    int32_t firstCol_ = 0;
    double bottom_ = 0;
    double right_ = 0;
    double top_ = 0;
    double left_ = 0;
    int32_t currentBand_ = 1;
    int32_t currentBlock_ = 1;
    const com::Object* parent_ = nullptr;
};

class CArrayExtent : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{1612168E-09CE-4DBD-B1FF-B3E8BEE8B94E}");
    static constexpr com::Guid IID = com::guid("{DA424D47-5D40-48C9-A6C1-EE33D22AE7F4}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    // Index ranges of the columns (first index) and rows (second index) of
    // the last area array that hold cells.
    int32_t LastRow() const { return lastRow_; }
    int32_t FirstRow() const { return firstRow_; }
    int32_t LastCol() const { return lastCol_; }
    int32_t FirstCol() const { return firstCol_; }

    // Set by the library's area reads.
    void setRange(int32_t firstCol, int32_t lastCol, int32_t firstRow, int32_t lastRow)
    {
        firstCol_ = firstCol;
        lastCol_ = lastCol;
        firstRow_ = firstRow;
        lastRow_ = lastRow;
    }

private:
    int32_t lastRow_ = 0;
    int32_t firstRow_ = 0;
    int32_t lastCol_ = 0;
    int32_t firstCol_ = 0;
};

} // namespace ovninfo
