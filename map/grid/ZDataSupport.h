#pragma once
// Small routines the value grid's sources share (not part of the library's
// interface).
#include "map/grid/ZData.h"
#include "vb/Variant.h"

#include <QString>

namespace ovngrid::zdata {

// Trimmed and upper-cased, the form extensions, layouts and file names are
// compared in.
QString trimUpper(const QString& text);
// The upper-cased trimmed layout is one of the band-interleaved ones.
bool isBandInterleaved(const QString& layout);

// The element (Col, Row) of the values as a Double; 9 outside the array.
double valueAt(const ovninfo::AreaData& values, int32_t col, int32_t row);
// Stores a value into the element (Col, Row) in the array's own type; 9
// outside the array, 6 when the value does not fit the type.
void setValueAt(ovninfo::AreaData& values, int32_t col, int32_t row, double value);

// A value the reader answered, taken through its decimal text as the
// runtime did (a Single with its 7 digits, "." as decimal point). A value
// that is no number (Empty, text) gives NoData.
double readerValue(const vb::Variant& value, double noData);
// The same with 0 for a value that is no number (a series element).
double seriesValue(const vb::Variant& value);
// A Double through its 15-digit text and back.
double throughText(double value);

} // namespace ovngrid::zdata
