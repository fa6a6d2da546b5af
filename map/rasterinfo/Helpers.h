#pragma once
// The raster library's shared free routines: path splitting, file tests,
// temporary files, byte-order reversal, the line tokenizer of every text
// reader, a list lookup without regard to case, and tile lists.
//
// "\" and "/" both separate folders; a name that does not exist exactly is
// looked up through the tools library's path policy (map/tools/Paths.h).
#include "vb/Array.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace ovninfo {

// Drive ("C:" or empty), folder (with a leading separator, without the
// trailing one), base name and extension: the extension follows the LAST dot
// of the file name (trimmed), unlike the result data library's rule.
bool SplitPath(const QString& full, QString& drive, QString& folder, QString& base, QString& extension);

// drive + folder + separator + name, with the separator the path used.
QString joinPath(const QString& drive, const QString& folder, const QString& name, const QString& like);

// The name to open: the name itself when it exists, else the name resolved
// by tools::resolvePath against the current folder (other letter case,
// Windows separators).
QString localName(const QString& name);

// A name taken against the current folder when it names no root or drive
// (a relative folder part would otherwise read as one below the root).
QString absoluteName(const QString& name);

// True when the file can be opened for reading (not a folder).
bool FileExists(const QString& name);

// Whether a file looks like text:
// n <= 0 gives true for an existing file; otherwise the first n bytes hold a
// carriage return, or a line feed and no NUL byte (Linux text files end their
// lines with LF alone). False for a missing or empty file.
bool IsTextFile(const QString& name, int32_t n);

// Creates a new, empty, uniquely named file (created exclusively) and gives
// its name. An existing folder is used as given (no prefix); otherwise the
// system temporary folder with the prefix cut or padded to 3 characters.
// On failure shows "Generating temporary file" with the error's text and
// returns false with an empty name.
// The file is named to the program's end (see removeTemporaryFile).
bool GetTempFile(QString& name, const QString& prefix, const QString& folder);

// The library's temporary files (placeholders, binary copies of text grids,
// the parts of a conversion) are removed by their owners on their way out,
// which an end of the program that unwinds nothing (exit() from inside Qt
// when the display goes away) never reaches: the program's end removes a
// file still named to it. keepUntilRemoved names a file made under that
// exact name; removeTemporaryFile removes it and forgets it.
void keepUntilRemoved(const QString& name);
void removeTemporaryFile(const QString& name);

int16_t SwapInteger(int16_t value);
float SwapSingle(float value);
double SwapDouble(double value);
inline uint8_t SwapByte(uint8_t value) { return value; }

// Cuts a header line into tokens 1..count of tokens (lower bound 0): blanks,
// tabs, commas and line feeds separate; a token in apostrophes or double quotes
// may hold them; a token's closing quote missing drops it. A line that ends
// normally yields one empty token after its last real token. maximum 0
// means no maximum. Always true.
bool Tokenize(const QString& line, int32_t maximum, vb::Array<QString>& tokens, int32_t& count);

// The position (1..count) of name, trimmed, in list without regard to case.
bool FindInList(const QString& name, const vb::Array<QString>& list, int32_t count, int32_t& index);

// The 104-byte header block of a tile list, kept as it is.
inline constexpr int kTileListHeaderSize = 104;

// Reads a tile list ("MPT", version 1, header block, count, entries of a
// 16-bit name length, the name and four doubles): the names of the tiles
// that exist, absolute (a leading ".\" stands for the list's folder), in
// names(1..count). False for another tag or version or a damaged list.
bool ReadTileList(const QString& listFile, int32_t& count, vb::Array<QString>& names, QByteArray& header);
// The number of existing tiles of a list (0 when it cannot be read).
int32_t CountTileListFiles(const QString& listFile, vb::Array<QString>& names);

} // namespace ovninfo
