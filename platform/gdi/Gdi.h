#pragma once
// Device contexts in the manner of the old graphics interface, drawn with
// QPainter. A device context (DC) is a 32-bit handle bound to a QImage (memory
// bitmaps, DIB sections, the off-screen buffers of widgets) or to any other
// QPaintDevice (printers, PDF writers). Pens, brushes, fonts, bitmaps and
// regions are handles too; a DC selects one of each and keeps its own state
// (mapping, colours, modes, clipping, current position) with a save stack.
//
// Colours are 0x00BBGGRR values at every interface. Coordinates passed in are
// logical units, mapped to device pixels by the DC's mapping mode. The pixel
// rules are those of the old interface: a line leaves out its last pixel,
// rectangles and ellipses leave out their right and bottom edge, a shape drawn
// without a pen is one pixel smaller still. Drawing on image devices is never
// antialiased (text follows its font's quality), so raster operations such as
// XOR act bit by bit and drawing a figure twice with XOR restores the image.
//
// Everything runs on the user-interface thread. A widget draws through an
// image DC on its off-screen buffer and shows that buffer when it paints.
#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

class QPaintDevice;

namespace gdi {

using HDC = int32_t;
using HGDIOBJ = int32_t;
using COLORREF = int32_t;

struct POINT {
    int32_t x = 0;
    int32_t y = 0;
};
struct SIZE {
    int32_t cx = 0;
    int32_t cy = 0;
};
struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Colour helpers: 0x00BBGGRR and QColor.
constexpr COLORREF RGB(int r, int g, int b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }
QColor toQColor(COLORREF c);
COLORREF fromQColor(const QColor& c);

// ---- constants ----------------------------------------------------------
enum PenStyle : int32_t { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5, PS_INSIDEFRAME = 6 };
enum HatchStyle : int32_t { HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4, HS_DIAGCROSS = 5 };
enum StockObject : int32_t { WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4, NULL_BRUSH = 5, HOLLOW_BRUSH = 5,
                             WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8, SYSTEM_FONT = 13, DEFAULT_GUI_FONT = 17 };
enum MapMode : int32_t { MM_TEXT = 1, MM_ANISOTROPIC = 8 };
enum GraphicsMode : int32_t { GM_COMPATIBLE = 1, GM_ADVANCED = 2 };
enum BkMode : int32_t { TRANSPARENT = 1, OPAQUE = 2 };
enum PolyFillMode : int32_t { ALTERNATE = 1, WINDING = 2 };
enum Rop2 : int32_t { R2_BLACK = 1, R2_NOT = 6, R2_XORPEN = 7, R2_MASKPEN = 9, R2_NOTXORPEN = 10, R2_NOP = 11, R2_MERGEPEN = 15, R2_COPYPEN = 13, R2_WHITE = 16 };
enum TextAlign : int32_t { TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24 };
enum RasterOp : uint32_t { SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
                           NOTSRCCOPY = 0x00330008, DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062 };
enum StretchMode : int32_t { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };
enum FloodFillType : int32_t { FLOODFILLBORDER = 0, FLOODFILLSURFACE = 1 };
enum RegionResult : int32_t { RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2 };
enum DeviceCap : int32_t { TECHNOLOGY = 2, HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14,
                           NUMCOLORS = 24, RASTERCAPS = 38, LOGPIXELSX = 88, LOGPIXELSY = 90, PHYSICALWIDTH = 110,
                           PHYSICALHEIGHT = 111, PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113 };
enum Technology : int32_t { DT_RASDISPLAY = 1, DT_RASPRINTER = 2 };
enum FontWeight : int32_t { FW_NORMAL = 400, FW_BOLD = 700 };
enum CharSet : int32_t { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2 };
enum FontQuality : int32_t { DEFAULT_QUALITY = 0, DRAFT_QUALITY = 1, PROOF_QUALITY = 2, NONANTIALIASED_QUALITY = 3, ANTIALIASED_QUALITY = 4 };
inline constexpr int32_t CLR_INVALID = -1;
inline constexpr int32_t GDI_ERROR = -1;

// The logical description of a font. Height < 0 is the character (em)
// height, > 0 the cell height (ascent + descent), 0 a default size; the
// angles are tenths of a degree, counter-clockwise.
struct LOGFONT {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = FW_NORMAL;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = DEFAULT_CHARSET;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = DEFAULT_QUALITY;
    uint8_t lfPitchAndFamily = 0;
    QString lfFaceName;
};

struct TEXTMETRIC {
    int32_t tmHeight = 0;
    int32_t tmAscent = 0;
    int32_t tmDescent = 0;
    int32_t tmInternalLeading = 0;
    int32_t tmExternalLeading = 0;
    int32_t tmAveCharWidth = 0;
    int32_t tmMaxCharWidth = 0;
};

struct BITMAP {
    int32_t bmWidth = 0;
    int32_t bmHeight = 0;
    int32_t bmBitsPixel = 0;
};

// ---- device contexts ----------------------------------------------------
// A DC drawing on the caller's image (kept by reference: the image must
// outlive the DC and must not be reallocated while it is bound). 96 pixels
// per inch. The image is converted to RGB32 when it has another format.
HDC CreateImageDC(QImage& image);
// The same for an image that stands for another device's pixels (a page
// drawn off-screen at a printer's resolution): the DC reports that
// resolution, so that sizes in points come out at their size on it. 0 for a
// resolution below 1.
HDC CreateImageDC(QImage& image, int32_t pixelsPerInchX, int32_t pixelsPerInchY);
// A DC on another paint device (a printer, a PDF writer); it keeps one
// painter open until DeleteDC. Raster operations other than copy draw as copy.
HDC CreatePaintDeviceDC(QPaintDevice& device);
// A memory DC with a 1 x 1 monochrome-like bitmap selected, as the old call
// gave; select a bitmap into it to draw on that bitmap.
HDC CreateCompatibleDC(HDC hdc);
bool DeleteDC(HDC hdc);
// The image a DC draws on, or null for other devices and unknown handles.
QImage* dcImage(HDC hdc);
bool isValidDC(HDC hdc);

// A paint batch on an image DC: between BeginPaintBatch and EndPaintBatch
// the figures of the DC share one painter instead of opening one each,
// which makes a pass of many small figures much faster. What is drawn is
// the same. Batches nest; the painter closes with the outermost end (and
// with DeleteDC). While a batch is open the image must not be copied by
// others (a copy would see later figures), nor reallocated. Other devices
// keep their painter open anyway and ignore batches.
bool BeginPaintBatch(HDC hdc);
bool EndPaintBatch(HDC hdc);
class PaintBatch {
public:
    explicit PaintBatch(HDC hdc) : hdc_(hdc), open_(BeginPaintBatch(hdc)) {}
    ~PaintBatch()
    {
        if (open_) EndPaintBatch(hdc_);
    }
    PaintBatch(const PaintBatch&) = delete;
    PaintBatch& operator=(const PaintBatch&) = delete;

private:
    HDC hdc_;
    bool open_;
};

// Saves the whole state; returns the new depth (0 on failure, also for a
// handle of 0, which saves nothing). RestoreDC(-1) restores the latest,
// a positive n returns to the state that save number n made.
int32_t SaveDC(HDC hdc);
bool RestoreDC(HDC hdc, int32_t nSavedDC);

int32_t GetDeviceCaps(HDC hdc, int32_t index);

// ---- objects ------------------------------------------------------------
// Width is in logical units; 0 and 1 draw one pixel wide. A dashed or dotted
// pen wider than one pixel draws solid, as the old interface did.
HGDIOBJ CreatePen(int32_t style, int32_t width, COLORREF color);
HGDIOBJ CreateSolidBrush(COLORREF color);
// An unknown hatch index gives no brush (0).
HGDIOBJ CreateHatchBrush(int32_t hatch, COLORREF color);
// A brush repeating the bitmap's pixels, anchored at the brush origin.
HGDIOBJ CreatePatternBrush(HGDIOBJ bitmap);
HGDIOBJ CreateFontIndirect(const LOGFONT& lf);
HGDIOBJ CreateFont(int32_t height, int32_t width, int32_t escapement, int32_t orientation, int32_t weight,
                   uint32_t italic, uint32_t underline, uint32_t strikeOut, uint32_t charSet, uint32_t outPrecision,
                   uint32_t clipPrecision, uint32_t quality, uint32_t pitchAndFamily, const QString& faceName);
// A bitmap of the given size (white), RGB32.
HGDIOBJ CreateCompatibleBitmap(HDC hdc, int32_t width, int32_t height);
// A bitmap holding a copy of the image (RGB32).
HGDIOBJ CreateBitmapFromImage(const QImage& image);
// The image of a bitmap handle, or null.
QImage* bitmapImage(HGDIOBJ bitmap);
HGDIOBJ CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
HGDIOBJ GetStockObject(int32_t index);
// Selects the object and returns the one it replaces (0 for a bad handle).
// Selecting a region sets the clip region (a copy) and returns SIMPLEREGION.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// Stock objects and handle 0 are never deleted (true); an object selected in
// a DC is not deleted (false).
bool DeleteObject(HGDIOBJ object);
bool GetObjectBitmap(HGDIOBJ bitmap, BITMAP& out);
bool GetObjectFont(HGDIOBJ font, LOGFONT& out);
// The number of live objects and DCs (for tests that look for leaks).
int liveHandleCount();

// ---- state --------------------------------------------------------------
int32_t SetMapMode(HDC hdc, int32_t mode);
int32_t GetMapMode(HDC hdc);
bool SetWindowExtEx(HDC hdc, int32_t x, int32_t y, SIZE* old = nullptr);
bool SetWindowOrgEx(HDC hdc, int32_t x, int32_t y, POINT* old = nullptr);
bool SetViewportExtEx(HDC hdc, int32_t x, int32_t y, SIZE* old = nullptr);
bool SetViewportOrgEx(HDC hdc, int32_t x, int32_t y, POINT* old = nullptr);
bool GetViewportOrgEx(HDC hdc, POINT* out);
// Logical to device and back, with the DC's mapping.
bool LPtoDP(HDC hdc, POINT* points, int count);
bool DPtoLP(HDC hdc, POINT* points, int count);
int32_t SetGraphicsMode(HDC hdc, int32_t mode);
int32_t SetBkMode(HDC hdc, int32_t mode);
int32_t GetBkMode(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
uint32_t SetTextAlign(HDC hdc, uint32_t align);
int32_t SetROP2(HDC hdc, int32_t rop);
int32_t GetROP2(HDC hdc);
int32_t SetPolyFillMode(HDC hdc, int32_t mode);
int32_t SetStretchBltMode(HDC hdc, int32_t mode);
bool SetBrushOrgEx(HDC hdc, int32_t x, int32_t y, POINT* old = nullptr);
// Clipping in device pixels; region 0 removes it.
int32_t SelectClipRgn(HDC hdc, HGDIOBJ region);
// The clip rectangle in device pixels (the device's bounds without clipping).
int32_t GetClipBox(HDC hdc, RECT* out);
HGDIOBJ GetCurrentObjectFont(HDC hdc);

// ---- drawing ------------------------------------------------------------
bool MoveToEx(HDC hdc, int32_t x, int32_t y, POINT* old = nullptr);
bool LineTo(HDC hdc, int32_t x, int32_t y);
bool Polyline(HDC hdc, const POINT* points, int count);
bool PolyPolyline(HDC hdc, const POINT* points, const int32_t* counts, int polylines);
bool Polygon(HDC hdc, const POINT* points, int count);
bool PolyPolygon(HDC hdc, const POINT* points, const int32_t* counts, int polygons);
bool Rectangle(HDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom);
bool RoundRect(HDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width, int32_t height);
bool Ellipse(HDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Counter-clockwise from the radial through (xs, ys) to the one through (xe, ye).
bool Arc(HDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xs, int32_t ys, int32_t xe, int32_t ye);
COLORREF SetPixel(HDC hdc, int32_t x, int32_t y, COLORREF color);
COLORREF GetPixel(HDC hdc, int32_t x, int32_t y);
// Fills with the selected brush from (x, y): up to the border of colour
// `color` (FLOODFILLBORDER) or across the area of colour `color`
// (FLOODFILLSURFACE). Image devices only.
bool ExtFloodFill(HDC hdc, int32_t x, int32_t y, COLORREF color, int32_t type);
bool FillRect(HDC hdc, const RECT& rect, HGDIOBJ brush);
// The focus rectangle: a dotted frame one pixel wide along the inside of the
// rectangle (its right and bottom edges left out), drawn by inverting every
// other pixel (those whose device x + y is even), so that drawing it a second
// time removes it. Ignores the raster operation; image devices only (false
// for others and for an empty rectangle).
bool DrawFocusRect(HDC hdc, const RECT& rect);

// ---- text ---------------------------------------------------------------
// The text is 8-bit text of the system code page on the old interface; here
// a character outside Windows-1252 is drawn and measured as "?".
bool TextOut(HDC hdc, int32_t x, int32_t y, const QString& text);
// Width (advance) and height (ascent + descent) of the text in logical units.
bool GetTextExtentPoint(HDC hdc, const QString& text, SIZE* size);
bool GetTextMetrics(HDC hdc, TEXTMETRIC* tm);

// ---- bitmaps ------------------------------------------------------------
bool BitBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t xSrc, int32_t ySrc, uint32_t rop);
bool StretchBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t xSrc, int32_t ySrc,
                int32_t wSrc, int32_t hSrc, uint32_t rop);
// Which source pixel a stretched destination pixel takes: the one under its
// leading (top-left) edge, as the bitmap stretches do, or the one under its
// centre, which spreads the source pixels evenly over the destination (an
// image of 3 pixels stretched to 4 repeats the middle one, not the first).
enum class StretchSampling { LeadingEdge, Centre };
// Copies (part of) an image stretched into the destination rectangle by the
// nearest pixel; a negative source height takes the source bottom-up, as
// with DIBs, and a negative destination size mirrors. An indexed image is
// coloured through its colour table pixel by pixel (its alpha is ignored on
// image devices; other devices draw it as Qt does, so transparent table
// entries keep what is under them there).
// How a device without pixels of its own (a printer, a PDF writer) keeps an
// image: compressed as a photograph may be (JPEG in a PDF file, whose
// colours bleed a pixel or two over thin lines), or exactly (flat colours,
// class images, keyed pictures).
enum class ImageKeeping { AsPhoto, Exactly };
bool StretchImage(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, const QImage& image, int32_t xSrc,
                  int32_t ySrc, int32_t wSrc, int32_t hSrc, uint32_t rop,
                  StretchSampling sampling = StretchSampling::LeadingEdge,
                  ImageKeeping keeping = ImageKeeping::AsPhoto);

// ---- arithmetic -----------------------------------------------------------
// a * b / c rounded half away from zero; -1 when c is 0 or the result
// overflows.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

// The QFont a logical font gives on a device of the given vertical
// resolution (pixel size from the height rules above).
QFont fontFor(const LOGFONT& lf);

} // namespace gdi
