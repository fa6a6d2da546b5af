#pragma once
// ASCII grids: optional comment lines beginning with "/", the header lines
// (NCOLS, NROWS, XLLCORNER or XLLCENTER, YLLCORNER or YLLCENTER, CELLSIZE
// and, optionally, NODATA_VALUE, in any order and case, a blank or a tab
// between key and value), then the cells row by row from the top,
// separated by blanks, tabs, commas or line ends. The header ends at the
// first line that does not begin with a keyword: the first row of cells.
#include "map/contracts/Records.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace ovninfo {

// Reads the header into header (Layout "ASC", nBits 64, FileName the file;
// NoData -9999 when the header names none). Lines with other keys change
// nothing. False for an empty name, a file that is no text (no CR or LF in
// its first 2048 bytes, or a NUL byte with only LF), a first header line
// longer than 10000 characters, a header without NCOLS, NROWS, an x and a y
// origin or CELLSIZE, or a negative size. Fields are stored as lines are
// read.
bool ReadAsciiHeader(const QString& fileName, TTopoHeaderExt& header);

// The cells of a whole grid, column fastest: value(col, row), both from 1.
struct GridValues {
    int32_t nCols = 0;
    int32_t nRows = 0;
    std::vector<double> cells;
    double& at(int32_t col, int32_t row) { return cells[std::size_t(row - 1) * std::size_t(nCols) + std::size_t(col - 1)]; }
    double at(int32_t col, int32_t row) const
    {
        return cells[std::size_t(row - 1) * std::size_t(nCols) + std::size_t(col - 1)];
    }
};

// Reads every cell of the ASCII grid the header describes (its FileName).
// The first value that differs from NoData sets maximum and minimum, later
// ones widen them; without one they keep their values. False when the file
// is missing, holds fewer numbers than cells, or text where a number is
// expected; values then holds what was read.
bool ReadAsciiGridData(const TTopoHeaderExt& header, GridValues& values, double& maximum, double& minimum);

// Whether the ASCII grid the header describes (its FileName) ends before
// its last cell: fewer than nCols x nRows values follow its header. The
// values are counted, not parsed (a quick pass over the text, which stops
// at the last cell). False for a file that cannot be read at all (its
// header read says so).
bool AsciiGridEndsEarly(const TTopoHeaderExt& header);

// Output types of binary copies.
enum binFileType : int32_t { binBil8 = 1, binBil16 = 2, binBil32 = 3, binBil64 = 4 };
// Bytes per value of a binary file type (0 for another code).
int32_t bytesOf(int32_t fileType);

// Makes a little-endian BIL copy of the ASCII grid the header describes:
// <folder>/<unique>_<ascii base>.bil with its .hdr and .stx (folder empty:
// the system's temporary folder). out becomes the header read back from the
// written .hdr. maximum, minimum and found give the extremes of the values
// that differ from NoData. False on any failure (a value the type cannot
// hold, too few numbers, a file that cannot be written); no .bil or .hdr is
// left behind then.
bool ConvertAsciiToBil(const TTopoHeaderExt& header, int32_t fileType, double& maximum, double& minimum, bool& found,
                       const QString& folder, TTopoHeaderExt& out);

// Writes band 1 of block 1 of the grid the header describes (a file the
// area reads can read) as an ASCII grid: six lower-case key lines, then one
// line per row, every value after one blank, CR LF. False when a row cannot
// be read or the file cannot be written; what was written stays.
bool WriteAsciiGrid(const QString& fileName, const TTopoHeaderExt& header);

} // namespace ovninfo
