#pragma once
// The drawing primitives every vector layer draws through: the device record
// filled from a display, the mapping of a vector file's integer grid to
// pixels, a layer's styles as one record, the pens, brushes and fonts made
// from them, and the point symbols. Handles made here belong to the caller.
#include "com/Object.h"
#include "map/document/MapRecords.h"
#include "map/objects/FontLabelSymbol.h"
#include "map/objects/LineFillBorder.h"

#include <memory>

class CDisplay;

// What GetLayerStyles reads of a layer (its four style objects); a layer
// without it makes GetLayerStyles raise 438.
class LayerStyleSource {
public:
    virtual ~LayerStyleSource() = default;
    virtual std::shared_ptr<CFill> Fill() const = 0;
    virtual std::shared_ptr<CLine> Line() const = 0;
    virtual std::shared_ptr<CSymbol> Symbol() const = 0;
    virtual std::shared_ptr<CLabel> Label() const = 0;
};

// Device pixels per pixel of a screen of 96 pixels per inch: 1 on the screen
// and on ordinary images, the resolution / 96 on a printer (12.5 at 1200
// dots per inch). Sizes that styles give in pixels (negative line widths,
// symbol sizes and label heights, label borders and their offsets) are
// screen pixels and are multiplied by it, so that a printed map shows them
// at the size the screen does.
double DevicePixelScale(int32_t hDC);
// A pen width given in pixels of a screen (96 per inch) in the device's
// pixels: on a device of a higher resolution (a printed page, the image a
// page is drawn in) times DevicePixelScale, a width below one pixel counting
// as one; on a screen, an ordinary image or without a device (hDC 0) the
// width as given.
double DevicePenWidth(int32_t hDC, double Width);
// The same as the whole width of a pen, at least one pixel: an outline a
// screen pixel wide on every device by default.
int32_t DevicePenPixels(int32_t hDC, double Width = 1);
// Copies Aspect, the device contexts, Frame (also into ViewPort), Window and
// ZoomExtent of the display; hWnd, XScale and YScale stay.
void DisplayToDevice(const CDisplay& Display, TDevice& Device);
// Prepares Device.hDC for the file Header describes: false when nothing of
// it is in view. Afterwards ViewPort and Window hold the visible part in
// pixels and on the grid; a negative Aspect means the caller converts grid
// points itself with ScaleX and ScaleY (pixels per grid unit).
bool SetDrawMapping(TDevice& Device, bool WorldMapping, const TMPLHeader& Header, double& ScaleX, double& ScaleY);
// 438 when the layer does not offer its styles.
void GetLayerStyles(const com::ObjectPtr& Layer, TLayerStyle& Style);
void CreateLayerPenBrush(TDevice& Device, TLayerStyle& Style, int32_t& Pen, int32_t& Brush);
void DeleteLayerPenBrush(TLayerStyle& Style, int32_t& Pen, int32_t& Brush);
// The brush of a fill style: 0 solid, 1 the stock hollow brush, v >= 2 hatch
// v - 2 (no brush, 0, for an unknown hatch).
int32_t CreateFillBrush(int32_t FillStyle, int32_t Color);
// Makes and selects a label or symbol font; 9 for a face name longer than 32
// characters. FontHandle ends 0 when no font was made.
void CreateLabelFont(TDevice& Device, TFont& Font, double ScaleX, double ScaleY, double Size, int32_t& FontHandle);
// Makes and selects a font for text along a line; returns the font it
// replaced (0 when no font was made).
int32_t CreateRotatedFont(TDevice& Device, TFont& Font, double ScaleX, double ScaleY, double Size, int32_t& FontHandle);
// A square, circle, triangle or star centred on (X, Y); false only when an
// arithmetic error stopped the drawing.
bool DrawSymbol(int32_t hDC, int32_t SymbolStyle, int32_t X, int32_t Y, int32_t Width, int32_t Height);
