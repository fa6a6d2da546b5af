#pragma once
// Tiled grids: a grid layer whose file describes many grid files (tiles).
// Two forms: a tile list (".lst", text, one tile name or wildcard pattern a
// line) and a binary tile index (".grt": tag "MPT", version 1, the layer's
// extent, name and styles, then each tile's name and extent), which is
// written together with a ".txt" listing of the tile names. The index is the
// map library's tile index (map/vector/TileFiles.h) with the grid layer's
// header in its 104-byte record; the tiles' headers are read through the
// raster library, and a tile whose header cannot be read is left out.
//
// Tile arrays hold tile i (from 1) at position i - 1.
#include "map/grid/GridRecords.h"

#include <QString>

#include <memory>
#include <vector>

class CExtent;

namespace ovngrid {

class CD2Grid;

// Writes the layer's tiles, name (trimmed, 16 characters), line, symbol and
// fill styles and full extent as the tile index "<folder>/<name>.grt" of the
// layer's file, with its listing. True with IndexFile the index's name;
// False, with IndexFile empty, when a style does not fit 16 bits, a size or
// the extent does not fit a Single, or the files cannot be written (the
// index and listing then stay as they were).
bool SaveTileIndex(const QString& FileName, int32_t TileCount, const std::vector<TGridTile>& Tiles,
                   const CD2Grid& Grid, QString& IndexFile);
// Writes the index "<folder>/<name>.<Extension>" and "<folder>/<name>.txt"
// for the first TileCount tiles; each written whole to a temporary file and
// renamed over the old one. Names keep their letter case and are written
// relative to the index's folder when they lie in or below it.
bool WriteGridTileIndex(const QString& FileName, int32_t TileCount, const std::vector<TGridTile>& Tiles,
                        const TTileIndexHeader& Header, const QString& Extension, QString& IndexFile);

// Reads a tile index into Tiles and applies its styles to the layer; the
// number of tiles (0, with Tiles as they were, when the index cannot be read
// or holds no readable tile).
int32_t LoadTileIndex(const QString& IndexFile, std::vector<TGridTile>& Tiles, CD2Grid& Grid);
// Reads a tile index: the tiles whose headers the raster library reads (the
// extents stored in the index are not used) and the header. False for a file
// that is not a version 1 index, a damaged index, and an index without a
// readable tile; nothing is raised.
bool ReadGridTileIndex(const QString& IndexFile, int32_t& TileCount, std::vector<TGridTile>& Tiles,
                       TTileIndexHeader& Header);
// Line style, colour and width, symbol style and size, fill style and colour
// of the header onto the layer's objects (the name and extent are not
// applied).
void ApplyTileStyles(CD2Grid& Grid, const TTileIndexHeader& Header);

// The tiles of a tile list: every name taken against the list's folder,
// patterns with "*" and "?" expanded over the pattern's folder and all
// folders below it (symbolic links not followed, names in order), each name
// whose header the raster library reads as one tile, duplicates kept. The
// number of tiles; 0 (Tiles as they were) for a missing or empty list or no
// readable tile.
int32_t ExpandTileList(const QString& ListFile, std::vector<TGridTile>& Tiles);

// A new extent covering every tile; 9 for an empty array.
std::shared_ptr<CExtent> GetTilesExtent(const std::vector<TGridTile>& Tiles);

} // namespace ovngrid
