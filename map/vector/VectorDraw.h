#pragma once
// Drawing of one own vector file on a device: every vector whose index
// rectangle meets the view, in the layer's styles, and in a second pass
// the vectors' labels (ID or name by the label style).
#include "map/document/MapRecords.h"
#include "map/vector/VectorFile.h"

#include <functional>

// What one vector is drawn with: symbol style, symbol size in device units
// (negative, following the device's downward y axis) and colour.
struct TVectorSymbol {
    int32_t Style = 0;
    int32_t Size = 0;
    int32_t Color = 0;
    QString Text; // the character of a TrueType symbol
};

// The generations' record loops on an open file. DrawMPL3 passes over a
// damaged vector (the error stays pending) and answers True when it did so;
// DrawMVL4 lets the error reach the caller and otherwise answers False.
bool DrawMPL3(TDevice& Device, const ovnMap::MplFile& File, TLayerStyle& Style, const TMPLHeader& Header,
              bool LabelPass);
bool DrawMVL4(TDevice& Device, const ovnMap::MplFile& File, TLayerStyle& Style, const TMPLHeader& Header,
              bool LabelPass);
// Asked before each vector in view is drawn, with its 1-based position and
// type and the symbol it will be drawn with: selects the device objects
// for it (and may change the symbol's colour); False skips the vector.
using VectorStyleHook = std::function<bool(int32_t Index, int32_t VectorType, TVectorSymbol& Symbol)>;

// Dispatch on the first four characters of the tag ("MPL3", "MVL4");
// anything else draws nothing and answers False.
bool DrawMPLOpenFile(TDevice& Device, const ovnMap::MplFile& File, TLayerStyle& Style, const TMPLHeader& Header,
                     bool LabelPass, const VectorStyleHook* Hook = nullptr);

// Draws one vector of the given type (MVL4 numbering; MPL3 callers pass
// the type their word gives) from grid points, converting them to device
// pixels with ScaleX/ScaleY against Device.Window and Device.ViewPort.
// SeparateLineSections draws the sections of a line apart (the older
// generation); otherwise one line runs through all points.
void DrawMPLVector(TDevice& Device, const TVectorSymbol& Symbol, double ScaleX, double ScaleY, int32_t VectorType,
                   const std::vector<int32_t>& Sections, const std::vector<POINTAPI>& Points,
                   bool SeparateLineSections = false);
// Grid points to device pixels: rounded down, clamped to +-32766, repeated
// points dropped from the third point of a section on.
void ConvertGridPoints(const TDevice& Device, double ScaleX, double ScaleY, std::vector<int32_t>& Sections,
                       const std::vector<POINTAPI>& Points, std::vector<POINTAPI>& Out);
