#pragma once
// Smoothed class bands: a grid's values taken as samples at the cell
// centres, interpolated linearly between neighbouring centres (down the
// rows for each pixel row, then along the row between column centres), and
// every pixel painted in the colour of the class of its interpolated value.
// Band borders run where the interpolated surface crosses a class limit;
// special values (no data, missing) are not interpolated and keep the shape
// of their cells. Rows are painted as runs into the device's pixel buffer
// (CNumericDC) and written back once.
//
// Class numbers: 1..n the classes, 0 below class 1 and n + 1 above class n
// (painted as classes 1 and n), -1 no data, -2 zero, -3 missing.
#include "map/contracts/Records.h"
#include "map/gridrender/GridRenderInputs.h"
#include "map/rasterinfo/BilData.h"

#include <cstdint>

namespace ovngrid {

// Paints the bands of Data over the part of the grid in the zoom window.
// The value of grid column c and row r is Data's element (c - ColOffset,
// r - RowOffset); an element outside Data keeps the value read before it.
// False, with nothing drawn, when there is no Data. A window of one
// included column or row is painted flat in each cell's own class; a window
// without pixels paints nothing.
bool DrawSmoothedBands(int32_t hDC, const ovninfo::AreaData* Data, const TGridGeometry& Grid,
                       const TDataProperties& Settings, int32_t ColOffset, int32_t RowOffset);

// The class of a value against the limits L(0..n), searched from
// StartClass (0 when negative): no data -1, missing -3; equal interval and
// equal step classes computed from MinValue, MaxValue and StepValue, other
// types searched in L (ascending: L(i - 1) < v <= L(i); descending: L(i) <=
// v < L(i - 1)); finally a value in the enabled zero range is -2 unless its
// class's limit is that range's Min or Max.
int32_t ClassOfValue(double Value, const vb::Array<double>& L, int32_t n, const TDataProperties& Settings,
                     int32_t StartClass, bool Descending);

// A + (B - A) F; when A or B is a special value (enabled no data or
// missing), the nearer one without interpolation: B from F >= FEdge on.
double InterpolateValue(double A, double B, double F, double FEdge, const TDataProperties& Settings);

} // namespace ovngrid
