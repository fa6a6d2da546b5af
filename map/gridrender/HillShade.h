#pragma once
// Hill shading: a window of cell values turned into a byte image of shade
// levels, lit by a sun at the azimuth and altitude of the value grid's shade
// settings. The model is a linearised Lambert reflection: the level of a
// flat surface plus the slope along the sun's horizontal direction, scaled
// by the vertical factor and the cosine of the sun's altitude and stretched
// over the levels above the flat one, rounded and clamped to 1..n. Level 0
// means no shade (a special cell, a cell without a usable neighbour along an
// axis, or row padding).
//
// The value array is indexed (column, row) with the grid's own numbers; the
// image holds the cell (c, r) at byte (r - FirstRow) * rowBytes + (c -
// FirstCol), each image row one grid row.
#include "map/rasterinfo/BilData.h"

#include <QByteArray>

#include <cstdint>

class CDataProperties;
class CDataValue;

namespace ovngrid {

class CShade;

double DegreesToRadians(double x);

// The window of cells the workers shade (inclusive, grid numbers) and the
// length of one image row in bytes (at least the window's width).
struct TShadeWindow {
    int32_t FirstCol = 0;
    int32_t LastCol = 0;
    int32_t FirstRow = 0;
    int32_t LastRow = 0;
    int32_t RowBytes = 0;
};

// What the workers compute a level from: the lowest and highest level, the
// level of a flat surface m and the slope coefficients along the columns and
// the rows.
struct TShadeFactors {
    double Lowest = 1.0;
    double Highest = 0;
    double Mid = 0;
    double Kx = 0;
    double Ky = 0;
};

// The derived factors of a set of shade settings for n levels and the
// vertical factor z: m = n sin E / sqrt 2, kx and ky = (n - m) sqrt 2 z
// cos(azimuth + 90) cos E and sin(...) cos E.
TShadeFactors ShadeFactors(int32_t Levels, double Altitude, double Azimuth, double VerticalFactor);

// Fills Image with the shade levels of the window and sets FlatIndex to the
// level of a flat surface. ColourClassCount is the number of classes of the
// grid's colour classification: the number of levels with shColorsOnly (the
// shade settings' own NrOfClasses otherwise), at most 255. Properties gives
// the no-data and missing values; PadRows pads image rows to a multiple of 4
// bytes. Raises 9 for a window that is not inside the array.
void ComputeHillShade(const ovninfo::AreaData& Values, QByteArray& Image, int32_t FirstCol, int32_t LastCol,
                      int32_t FirstRow, int32_t LastRow, int32_t ColourClassCount, const CShade& Settings,
                      const CDataProperties& Properties, bool PadRows, int32_t& FlatIndex);

// The six workers: the Double ones read every element as a double, the
// Single ones as a single (and round the special bounds to single precision
// before comparing); the NoData ones treat no-data cells as special and as
// unusable neighbours, the NoDataMissing ones also leave missing cells 0
// (the missing value is tested on the cell itself only). Image must hold
// the window's rows of RowBytes bytes.
void ShadeGrid(const ovninfo::AreaData& Values, QByteArray& Image, const TShadeWindow& Window, const TShadeFactors& F);
void ShadeGridSingle(const ovninfo::AreaData& Values, QByteArray& Image, const TShadeWindow& Window,
                     const TShadeFactors& F);
void ShadeGridNoData(const ovninfo::AreaData& Values, QByteArray& Image, const TShadeWindow& Window,
                     const TShadeFactors& F, const CDataValue& NoData);
void ShadeGridNoDataSingle(const ovninfo::AreaData& Values, QByteArray& Image, const TShadeWindow& Window,
                           const TShadeFactors& F, const CDataValue& NoData);
void ShadeGridNoDataMissing(const ovninfo::AreaData& Values, QByteArray& Image, const TShadeWindow& Window,
                            const TShadeFactors& F, const CDataValue& NoData, const CDataValue& Missing);
void ShadeGridNoDataMissingSingle(const ovninfo::AreaData& Values, QByteArray& Image, const TShadeWindow& Window,
                                  const TShadeFactors& F, const CDataValue& NoData, const CDataValue& Missing);

} // namespace ovngrid
