#pragma once
// Layers made of many files (tiles) drawn as one: the list file (text, one
// tile name or wildcard pattern a line) and the tile index (binary: tag
// "MPT", version, the stored first-generation vector header record, count,
// then per tile a counted name and its extent as four doubles), with the
// ".txt" listing written beside an index.
//
// Names read from these files may use "\" and another letter case; they
// are resolved against the file's folder through tools::resolvePath. Every
// count read is checked against the bytes left, so a damaged index is
// refused instead of being read past its end.
#include "map/document/MapRecords.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

class CMap;

// The entries of a list file, trimmed and without a leading ".\"; 0 (and
// no names) when the file is missing, unreadable or empty.
int32_t ReadTileList(const QString& ListFile, std::vector<QString>& Names);

// The names a list file stands for: its entries taken against the list's
// folder, then the files every wildcard entry finds (in and below its
// folder), appended in the order found; the wildcard entries themselves
// stay. 0 (and no names) when the file is missing, unreadable or empty.
int32_t ExpandTileNames(const QString& ListFile, std::vector<QString>& Names);

// Expands a list file into tiles (Kind 1: own vector files, 3: images),
// raising the map's LayerLoadStart, LayerLoadProgress and LayerLoadFinish
// (Map may be null: no events). For vector tiles Header receives the
// union of their extents and the sums of their first four counts. Returns
// the number of tiles taken, 0 when none or when loading was cancelled.
int32_t ExpandTiles(CMap* Map, const QString& ListFile, int32_t Kind, std::vector<TTile>& Tiles, TMPLHeader& Header);

// Writes the tile index LayerFile's folder/base name + "." + Extension and
// its ".txt" listing; OutName gets the index's name ("" on failure).
bool WriteTileIndex(const QString& LayerFile, int32_t Count, const std::vector<TTile>& Tiles,
                    const QByteArray& HeaderRecord, const QString& Extension, QString& OutName);
// Reads a tile index: True when the file is one (a version other than 1
// gives True with neither tiles nor header); False otherwise, for an index
// without tiles and for a damaged one.
bool ReadTileIndex(const QString& FileName, std::vector<TTile>& Tiles, TMPLHeader& Header);
// The stored 104-byte first-generation header record into Header (the tag
// and the ID data offset, which the record lacks, stay as they were).
void HeaderFromMPL3Record(const QByteArray& Record, TMPLHeader& Header);
// The layer kind a list file makes, by the extension of its first line.
int32_t GetListLayerType(const QString& ListFile);
// A new, empty temporary file "<prefix>XXXX.tmp" in Folder (the system's
// temporary folder when Folder is empty or missing); False with an empty
// name, after the warning "Generating temporary file", when none can be made.
bool MakeTempFileName(QString& Name, const QString& Prefix, const QString& Folder);

namespace ovnMap {
// How an image tile finds its extent (given by the image layer code);
// without one, image list entries give no tiles.
using ImageTileExtent = std::function<bool(const QString& file, TRectDouble& extent)>;
void setImageTileExtentReader(ImageTileExtent reader);
} // namespace ovnMap
