#pragma once
// The legend library's drawing routines that belong to no one control: the
// symbol painter (a CSymbol of any style into a rectangle), a device font
// from a font object, text cut with an ellipsis, the flat and raised edges
// of the boxes, the check box and scroll-arrow buttons, the transparent copy
// of the caption buttons, and opening an address through the desktop. The
// control's painting decides where things go; these routines only draw on
// the device context they are given, in pixels, and free what they create.
#include "map/legend/LegendLib.h"

#include <QString>

class QWidget;

namespace forms {
class StdFont;
}

namespace ovnlgnd {

class CSymbol;

// Draws the symbol into the rectangle: True when it was drawn without
// error. No symbol: nothing drawn, False. Every failure (an overflow of the
// coordinates, a missing part, a pen or brush that cannot be made) gives
// False after the context is put back as it was.
bool DrawSymbol(gdi::HDC hdc, const Rect& rect, const CSymbol* symbol);

// A device font from the font object for the context's resolution (the
// size rounded to whole points, halves to even), underlined when forced;
// 0 for a font without a name (or no font). A face name longer than 31
// characters raises 9. The caller selects and deletes it.
gdi::HGDIOBJ CreateFontFromObject(gdi::HDC hdc, const forms::StdFont* font, bool forceUnderline);

// Edge kinds and sides of the platform's edge drawing.
enum EdgeBits : int32_t {
    BDR_RAISEDOUTER = 1,
    BDR_SUNKENOUTER = 2,
    BDR_RAISEDINNER = 4,
    BDR_SUNKENINNER = 8,
    EDGE_PRESSED = 0x0E,
    BF_LEFT = 1,
    BF_TOP = 2,
    BF_RIGHT = 4,
    BF_BOTTOM = 8,
    BF_RECT = 15,
    BF_FLAT = 0x4000,
};

// Draws an edge on the sides of the rectangle (its right and bottom
// coordinates exclusive): the outer layer on the rectangle's border, the
// inner one inside it; raised layers light at the top and left, sunken ones
// dark there. BF_FLAT draws every layer as a one-pixel line in the button
// shadow colour.
void DrawEdge(gdi::HDC hdc, const Rect& rect, int32_t edge, int32_t sides);

// The frame of a box of the control: a flat one-pixel frame round the
// rectangle and a raised inner edge on the sides given.
void DrawControlEdge(gdi::HDC hdc, const Rect& client, int32_t sides);

// A check box button in the rectangle: ticked, or with the grey tick of a
// disabled control (three-state) when `dimmed`.
void DrawCheckBox(gdi::HDC hdc, const Rect& rect, bool checked, bool dimmed);
// A flat scroll-arrow button (up or down); pushed draws it pressed,
// inactive greys the arrow.
void DrawScrollArrow(gdi::HDC hdc, const Rect& rect, bool up, bool pushed, bool inactive);

// The transparent copy: the source block to (x, y) of the destination,
// leaving out the source pixels of the transparent colour.
bool TransBitBlt(gdi::HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, gdi::HDC src, int32_t xSrc,
                 int32_t ySrc, gdi::COLORREF transparent);

// Opens a document or address with the desktop's program ("Open") for the
// owner window; the answer of the desktop is not looked at.
void OpenDocument(QWidget* owner, const QString& address, int16_t showCommand);

// Text drawing options.
enum TextFormat : uint32_t {
    DT_TOP = 0,
    DT_LEFT = 0,
    DT_VCENTER = 0x4,
    DT_SINGLELINE = 0x20,
    DT_CALCRECT = 0x400,
    DT_MODIFYSTRING = 0x10000,
    DT_WORD_ELLIPSIS = 0x40000,
};

// Draws the text in the selected font and text colour into the rectangle,
// clipped to it, on one line at its top (centred with DT_VCENTER and
// DT_SINGLELINE). DT_WORD_ELLIPSIS cuts a text that is too wide after the
// last whole word that fits with "..." (inside the first word when none
// does); DT_MODIFYSTRING hands the cut text back. DT_CALCRECT draws
// nothing and sets the rectangle's right and bottom to the text's extent.
// Returns the text's height.
int32_t DrawTextEx(gdi::HDC hdc, QString& text, Rect& rect, uint32_t format);

// The extent of a text in the selected font.
gdi::SIZE textExtent(gdi::HDC hdc, const QString& text);

} // namespace ovnlgnd
