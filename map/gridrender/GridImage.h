#pragma once
// The raster path of the grid drawing: the visible block of a value grid
// drawn as one picture instead of one rectangle per cell. The block becomes
// an 8-bit image of palette indices (class numbers, shade levels or the raw
// bytes of an identity classification of byte data) with a 256-entry
// palette from the classification, stretched onto the device in one or two
// passes. With hill shading the image holds shade levels: coloured with the
// class colours, or drawn as grey levels that darken and lighten the pixels
// already on the device (the combine mode), or handed to the smoothed-band
// painter when smoothing is on and cells are at least two pixels. A few
// wide cells starting left of the device, or a stretch that drew nothing,
// are drawn cell by cell instead.
#include "map/contracts/Records.h"
#include "map/gridrender/GridRenderInputs.h"
#include "map/rasterinfo/BilData.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <vector>

class CDataProperties;

namespace ovngrid {

class CShade;

// The pixel rectangle of the visible block (the edges of its first and past
// its last column and row; yMin > yMax when rows run upward) and, set by
// the raster path, the pixel width of one column and height of one row of
// the image drawn.
struct TImageArea {
    int32_t xMin = 0;
    int32_t yMin = 0;
    int32_t xMax = 0;
    int32_t yMax = 0;
    double ColPixels = 0;
    double RowPixels = 0;
};

// What the raster path reads of the value grid and its layer, and the
// cell-by-cell renderer it falls back to (called with the device context to
// draw on).
struct TGridImageInputs {
    const CShade* Shade = nullptr; // the value grid's hill-shade settings
    bool Smoothing = false;        // the value grid asks for smoothed drawing
    TGridGeometry Grid;
    std::function<void(int32_t hDC)> DrawCells;
};

// Draws the block FirstCol..LastCol by FirstRow..LastRow of Data (indexed
// (column, row) with the grid's numbers) on hDC into Area, classified by
// Properties; Settings is the classification snapshot the smoothed shading
// derives its classes from. Sets Area.ColPixels and RowPixels when an image
// is drawn; the device's stretch mode is COLORONCOLOR afterwards. Any error
// ends the drawing silently (what is drawn stays); memory pictures and
// buffers are always released. The combine mode needs the device's pixels:
// on a device without them (a printer) the shade is not drawn.
void DrawGridImage(int32_t hDC, const ovninfo::AreaData& Data, const TGridImageInputs& In,
                   const TDataProperties& Settings, TImageArea& Area, CDataProperties& Properties, int32_t FirstCol,
                   int32_t LastCol, int32_t FirstRow, int32_t LastRow);

// The greys of s shade levels (element i - 1 for level i): level 1 is
// RGB(1, 1, 1) (black stays free for "no shade"), level s white, the levels
// between 1 + (i - 1) * 254 / (s - 1) accumulated and rounded half to even.
std::vector<int32_t> ShadeGreyRamp(int32_t Levels);
// The flat-surface level m in the grey scale of that ramp: below 1 is 1,
// above s (and s itself) 255, between the grey of level m.
int32_t ShadeGreyOfLevel(int32_t Mid, int32_t Levels);

// The combine mode: each pixel of Device under Shade (placed with its top
// left at Left, Top) whose shade grey g (its red byte) is not 0 is darkened
// (g below Mid) or lightened (g above Mid, each channel at most 255) by the
// intensities of Settings; g = Mid leaves it. Settings whose VersionLoaded
// is 10 or less use the older rule f = g / 255 + MinIntensity, darkening
// only.
void CombineShade(QImage& Device, const QImage& Shade, int32_t Left, int32_t Top, int32_t Mid, const CShade& Settings);

} // namespace ovngrid
