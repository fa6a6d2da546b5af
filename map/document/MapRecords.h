#pragma once
// Private records of the map library.
#include "map/contracts/Records.h"

#include <QString>

// The in-memory header of an own vector file, one layout for both file
// generations (the wider one's fields and order). Text fields hold the
// file's characters; it owns nothing and copies by value.
struct TMPLHeader {
    QString Tag;               // 6 characters
    TRectDouble Extent;        // the file's world rectangle
    TRectLong IntExtent;       // the integer grid rectangle it maps to
    int32_t Count = 0;
    int32_t Lines = 0;
    int32_t Points = 0;
    int32_t Polygons = 0;
    int32_t MaxPoints = 0;
    QString Name;              // 32 characters
    int32_t LineStyle = 0;
    int32_t LineColor = 0;
    double LineWidth = 0;
    int32_t SymbolStyle = 0;
    double SymbolSize = 0;
    int32_t FillStyle = 0;
    int32_t FillColor = 0;
    float XScale = 0;
    float YScale = 0;
    int32_t IndexOffset = 0;
    int32_t IDOffset = 0;
    int32_t IDDataOffset = 0;
    int32_t NameTableOffset = 0;
    int32_t NameDataOffset = 0;
    int32_t CoordOffset = 0;
    int32_t Reserved = 0;
};

// One tile of a tiled layer: an absolute file name and its world rectangle.
// Tile tables are numbered from 1.
struct TTile {
    QString FileName;
    TRectDouble Extent;
};

// A layer's drawing styles, copied from its value objects.
struct TLayerStyle {
    TFill Fill;
    TLabel Label;
    TLine Line;
    TSymbol Symbol;
};
