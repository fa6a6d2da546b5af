#pragma once
// Writing a grid as an ASCII grid file: six header lines, then one line per
// row of values. The format the raster library (and GDAL's AAIGrid driver)
// reads:
//
//   nCols        <columns>         (each key padded with blanks to 13
//   nRows        <rows>             characters, the value from column 14)
//   xllCorner    <x of the lower-left corner>
//   yllCorner    <y of the lower-left corner>
//   CellSize     <cell size>
//   nodata_value <no-data value>
//   <value> <value> ... <value>    (each value followed by one blank)
//
// The first data line is the northernmost row. Numbers are written as the
// runtime's locale-free number text without its sign blank (".25", "-.5",
// "3", "1E+20"); every line ends with CR LF.
#include "map/grid/GridContracts.h"
#include "map/grid/GridRecords.h"
#include "vb/Array.h"

#include <QString>

#include <cstdint>

namespace ovngrid {

// A source that reads a list of cells in one call (a value grid): the
// writer reads it a row at a time. Cells are CellCols(i), CellRows(i); the
// values go to the same indexes of CellValues. True when read.
class CellListSource {
public:
    virtual ~CellListSource() = default;
    virtual bool GetDataCells(vb::Array<int32_t>& CellCols, vb::Array<int32_t>& CellRows,
                              vb::Array<double>& CellValues) = 0;
};

// A source whose cells come from a data file that may end before the last
// cell its header describes (a file cut short): its reads give the missing
// cells as no data without a word, so the writer asks it after each row.
class CellFileSource {
public:
    virtual ~CellFileSource() = default;
    // Whether a cell read since the last call lay beyond the end of the data
    // file, which File then names; clears the mark.
    virtual bool TakeReadPastEnd(QString& File) = 0;
};

// Writes Source's current values of NrOfCols x NrOfRows cells. A cell the
// source cannot give, or gives as no finite number, is written as
// NoDataValue; a source that is also a CellListSource is read a row at a
// time (a row it cannot read is all NoDataValue). RowOrigin is the layer's
// corner position: with dgCPLeftTop row 1 is the top row, otherwise row 1
// is the bottom row and the rows are written from NrOfRows down to 1.
//
// False without touching any file for an empty name, fewer than one column
// or row, a cell size that is not above 0, or cells that are not square
// (CellHeight differs from CellSize: an ASCII grid has one cell size). The
// file is written to a temporary file beside it and renamed over an old one
// when complete; on an error (a folder that does not exist, a full disk, a
// failing source) a message box titled "Saving file: <name in lower
// case>." shows "Error: <number> <description>", no new file remains, an
// old one stays, and the result is false. A source that is a
// CellFileSource and met the end of its data file ends the writing after
// that row as such an error: "Error: 62 Input past end of file: <data
// file>", once per export.
bool WriteAsciiGrid(const QString& FileName, int32_t NrOfCols, int32_t NrOfRows, double XllCorner, double YllCorner,
                    double CellSize, double NoDataValue, ICellSeries& Source, dgCornerPosition RowOrigin,
                    double CellHeight);

} // namespace ovngrid
