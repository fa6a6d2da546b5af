#pragma once
// The legend control library (ovnLgnd): its title, which is the source of
// its errors; the error numbers and how they are raised; the enums of the
// library; and the small geometry helpers that the items, the painting and
// the mouse handling share. Everything of the library lives in namespace
// ovnlgnd: its symbol painter is its own, not the map library's.
#include "gdi/Gdi.h"
#include "vb/Error.h"
#include "vb/Steps.h"

#include <QString>

#include <cstdint>

namespace gdi {
// Rectangles compare by their four sides.
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
} // namespace gdi

namespace ovnlgnd {

// The library's title: the source of its errors and the start of their
// descriptions.
QString LibraryTitle();

// Error numbers (alError).
enum alError : int32_t {
    alErrorUnknown = static_cast<int32_t>(0x80040000u),
    alErrorNoTitle = static_cast<int32_t>(0x80040001u),
    alErrorNoLabelText = static_cast<int32_t>(0x80040002u),
    alErrorKeySetOnce = static_cast<int32_t>(0x80040003u),
    alErrorVMargin = static_cast<int32_t>(0x80040004u),
};

// The runtime's own numbers the controls raise at design time.
inline constexpr int32_t errPropertyReadOnly = 383;  // property is read-only
inline constexpr int32_t errSetNotPermitted = 387;   // setting not permitted

// Raises an error of the library: source the title, description the title,
// "::", the member and, when there is one, a line break (CR LF) and the
// message.
[[noreturn]] void raiseLegendError(int32_t number, const QString& member, const QString& message = {});

enum alSymbolStyle : int32_t {
    alSymbolNone = -1,
    alSymbolRectangle = 0,
    alSymbolLine = 1,
    alSymbolTrueType = 2,
    alSymbolThematicUnique = 3,
    alSymbolThematicRange = 4,
    alSymbolSmallCircle = 10,
    alSymbolCircle = 11,
    alSymbolTriangleUp = 12,
    alSymbolStar = 13,
    alSymbolFlatRectangle = 14,
    alSymbolDiamond = 15,
    alSymbolSixCorner = 16,
    alSymbolDiabolo = 17,
    alSymbolCrossSection = 18,
    alSymbolSquare = 19,
    alSymbolPicture = 20,
    alSymbolSmallSquare = 21,
    alSymbolGrid = 22,
    alSymbolImage = 23,
};

enum alFillStyle : int32_t {
    alFillSolid = 0,
    alFillTransparant = 1,
    alFillHorizontal = 2,
    alFillVertical = 3,
    alFillDiagonalUp = 4,
    alFillDiagonalDown = 5,
    alFillCross = 6,
    alFillDiagonalCross = 7,
};

// The values of the drawing layer's pen styles.
enum alLineStyle : int32_t {
    alLineSolid = 0,
    alLineDash = 1,
    alLineDot = 2,
    alLineDashDot = 3,
    alLineDashDotDot = 4,
    alLineInvisible = 5,
    alLineInsideSolid = 6,
};

// Named colours, 0x00BBGGRR; the colour properties take any colour.
enum alColor : int32_t {
    alClrBlack = 0,
    alClrRed = 255,
    alClrGreen = 65280,
    alClrBlue = 16711680,
    alClrMagenta = 16711935,
    alClrCyan = 16776960,
    alClrWhite = 16777215,
    alClrLightGray = 12632256,
    alClrDarkGray = 4210752,
    alClrGray = 8421504,
    alClrPaleYellow = 13697023,
    alClrLightYellow = 8454143,
    alClrYellow = 65535,
    alClrLimeGreen = 12639424,
    alClrTeal = 8421440,
    alClrDarkGreen = 16384,
    alClrMaroon = 128,
    alClrPurple = 8388736,
    alClrOrange = 33023,
    alClrKhaki = 7051175,
    alClrOlive = 32896,
    alClrBrown = 4210816,
    alClrNavy = 8404992,
};

enum alItemOrder : int32_t { alItemOrderNormal = 0, alItemOrderReversed = 1 };
enum alAppearance : int32_t { alAppearanceFlat = 0, alAppearance3D = 1 };
enum alBorder : int32_t { alBorderNone = 0, alBorderFixedSingle = 1 };

// System colour references the library uses as defaults.
inline constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000Fu);
inline constexpr int32_t kButtonText = static_cast<int32_t>(0x80000012u);
inline constexpr int32_t kGrayText = static_cast<int32_t>(0x80000011u);

// The plain colour of a colour or a system colour reference.
gdi::COLORREF plainColor(int32_t color);

// Rectangles: left, top, right, bottom in pixels.
using Rect = gdi::RECT;

// True when left <= x <= right and top <= y <= bottom: all four edges count
// as inside.
bool PointInRect(int32_t x, int32_t y, const Rect& r);
// (left, top, left + width, top + height); error 6 when a sum overflows.
Rect MakeRect(int32_t left, int32_t top, int32_t width, int32_t height);
// The high 16 bits of a 32-bit value, signed.
int16_t HiWord(int32_t value);

// The text without leading and trailing blanks (the runtime's Trim).
QString trimBlanks(const QString& text);

// Runs a statement whose failure is passed over, as the routines that must
// always finish do; control transfers (leaving a routine, the program's
// end) pass through.
template <class F>
void passOver(F&& statement)
{
    try {
        statement();
    } catch (const vb::ControlTransfer&) {
        throw;
    } catch (const std::exception&) {
    }
}

// The object a pointer holds; error 91 when it holds none.
template <class P>
auto& need(const P& pointer)
{
    if (!pointer) vb::raise(vb::err::ObjectVariableNotSet);
    return *pointer;
}

// Whole pixels from a fractional value: to the nearest, halves to even.
int32_t roundPixels(double value);

} // namespace ovnlgnd
