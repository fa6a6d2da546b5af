/*
 * Moves the tiles of a grid layer between memory and the files that list them. On saving, the
 * layer's styles and extent are gathered into a header, which goes with the tile names and extents
 * to the map library's index writer. Loading runs the other way: the names come out of the index,
 * each tile's header is read afresh from its own file, and the styles are put on the layer. A text
 * list joins this path at the names and passes through the same filter for readable tiles. Saving
 * and reading an index turn a vb::Error into false or 0, while expanding a list, applying styles
 * and joining extents let it through.
 */
#include "map/grid/GridTiles.h"

#include "map/document/MapRecords.h"
#include "map/grid/D2Grid.h"
#include "map/rasterinfo/TopoInfo.h"
#include "map/vector/TileFiles.h"
#include "map/vector/VectorFile.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <cfloat>
#include <cmath>

namespace ovngrid {

namespace {

// A Double narrowed to a Single: 6 (overflow) when it does not fit.
float tileSingle(double v)
{
    // The test comes before the cast because converting a double beyond the float range is
    // undefined in C++. NaN needs the isfinite test, since its comparison with FLT_MAX is false.
    // So 1e39 raises 6, while 0.1 passes and is merely rounded.
    if (!std::isfinite(v) || std::abs(v) > double(FLT_MAX)) vb::raise(vb::err::Overflow);
    return float(v);
}

// The grid header in the index's 104-byte record, which has the layout of
// the first-generation vector header (its counts and offsets written as 0).
QByteArray tileRecordOf(const TTileIndexHeader& h)
{
    TMPLHeader m;
    // The four values are matched by position, so their order must follow the member order of the
    // target's extent.
    m.Extent = {h.Extent.xMin, h.Extent.yMin, h.Extent.xMax, h.Extent.yMax};
    m.Name = h.Name;
    m.LineStyle = h.LineStyle;
    m.LineColor = h.LineColor;
    m.LineWidth = h.LineWidth;
    m.SymbolStyle = h.SymbolStyle;
    m.SymbolSize = h.SymbolSize;
    m.FillStyle = h.FillStyle;
    m.FillColor = h.FillColor;
    return ovnMap::MakeMPL3Header(m);
}

// The way back from tileRecordOf, narrowing the library's wider fields to those of the index
// header. Both must carry the same fields for a saved style to return.
TTileIndexHeader tileHeaderOf(const TMPLHeader& m)
{
    TTileIndexHeader h;
    h.Extent = {float(m.Extent.xMin), float(m.Extent.yMin), float(m.Extent.xMax), float(m.Extent.yMax)};
    h.Name = m.Name.left(16);
    h.LineStyle = int16_t(m.LineStyle);
    h.LineColor = m.LineColor;
    h.LineWidth = float(m.LineWidth);
    h.SymbolStyle = int16_t(m.SymbolStyle);
    h.SymbolSize = float(m.SymbolSize);
    h.FillStyle = int16_t(m.FillStyle);
    h.FillColor = m.FillColor;
    return h;
}

// The tiles among the names whose headers the raster library reads.
std::vector<TGridTile> readableTiles(const std::vector<QString>& names)
{
    ovninfo::CTopoInfo info;
    std::vector<TGridTile> tiles;
    for (const QString& name : names) {
        // An entry that still holds a wildcard names no single file, so it is dropped before the
        // raster library is asked.
        if (name.isEmpty() || name.contains('*') || name.contains('?')) continue;
        TTopoHeader header;
        // A tile that cannot be read is left out without an error, and the later ones move up: of
        // three names with the second unreadable, the third ends at position 1 and becomes tile 2.
        if (info.GetHeaderInfo(name, header, 0)) tiles.push_back({name, header.Extent, header});
    }
    return tiles;
}

// Turns a missing object into error 91, which a caller can catch, instead of a null dereference.
// The returned reference shares no ownership, so the object must be kept alive elsewhere while it
// is used.
template <class T>
T& tileObject(const std::shared_ptr<T>& object)
{
    if (!object) vb::raise(vb::err::ObjectVariableNotSet);
    return *object;
}

} // namespace

bool SaveTileIndex(const QString& FileName, int32_t TileCount, const std::vector<TGridTile>& Tiles,
                   const CD2Grid& Grid, QString& IndexFile)
{
    try {
        TTileIndexHeader h;
        // Trimming first keeps leading blanks from using up the 16 places. A name of 5 characters
        // gets 11 blanks after it, and one of 20 loses its last 4.
        h.Name = Grid.Name().trimmed().left(16).leftJustified(16, QLatin1Char(' '));
        const CLine& line = tileObject(Grid.Line());
        h.LineStyle = vb::toInt16Checked(line.Style());
        h.LineColor = line.Color();
        h.LineWidth = tileSingle(line.Width());
        const CSymbol& symbol = tileObject(Grid.Symbol());
        h.SymbolStyle = vb::toInt16Checked(symbol.Style());
        h.SymbolSize = tileSingle(symbol.Size());
        const CFill& fill = tileObject(Grid.Fill());
        h.FillStyle = vb::toInt16Checked(fill.Style());
        h.FillColor = fill.Color();
        const CExtent& extent = tileObject(Grid.FullExtent());
        h.Extent.xMin = tileSingle(extent.xMin());
        h.Extent.xMax = tileSingle(extent.xMax());
        h.Extent.yMin = tileSingle(extent.yMin());
        h.Extent.yMax = tileSingle(extent.yMax());
        // Everything is gathered and range-checked before this call, so a value that does not fit
        // ends the save with no file touched. A false result and a caught error both reach the
        // clearing below.
        if (WriteGridTileIndex(FileName, TileCount, Tiles, h, QStringLiteral("grt"), IndexFile)) return true;
    } catch (const vb::Error&) {
    }
    IndexFile.clear();
    return false;
}

bool WriteGridTileIndex(const QString& FileName, int32_t TileCount, const std::vector<TGridTile>& Tiles,
                        const TTileIndexHeader& Header, const QString& Extension, QString& IndexFile)
{
    // FileName and IndexFile are both references and must not be the same string, as this would
    // empty the name before it is used.
    IndexFile.clear();
    try {
        // The count may be smaller than the array: with 5 tiles and a count of 3, positions 0 to 2
        // are written, while a count of 6 is refused.
        if (TileCount < 0 || size_t(TileCount) > Tiles.size()) return false;
        std::vector<TTile> entries;
        for (int32_t i = 0; i < TileCount; ++i) entries.push_back({Tiles[size_t(i)].FileName, Tiles[size_t(i)].Extent});
        return WriteTileIndex(FileName, TileCount, entries, tileRecordOf(Header), Extension, IndexFile);
    } catch (const vb::Error&) {
        IndexFile.clear();
        return false;
    }
}

int32_t LoadTileIndex(const QString& IndexFile, std::vector<TGridTile>& Tiles, CD2Grid& Grid)
{
    try {
        int32_t count = 0;
        TTileIndexHeader header;
        // The styles are applied only after at least one tile was read, so an unusable index
        // leaves the layer's look alone.
        if (!ReadGridTileIndex(IndexFile, count, Tiles, header) || count < 1) return 0;
        ApplyTileStyles(Grid, header);
        return count;
    } catch (const vb::Error&) {
        return 0;
    }
}

bool ReadGridTileIndex(const QString& IndexFile, int32_t& TileCount, std::vector<TGridTile>& Tiles,
                       TTileIndexHeader& Header)
{
    try {
        std::vector<TTile> entries;
        TMPLHeader record;
        // A version other than 1 reads as an index without tiles.
        if (!ReadTileIndex(IndexFile, entries, record) || entries.empty()) return false;
        std::vector<QString> names;
        for (const TTile& t : entries) names.push_back(t.FileName);
        std::vector<TGridTile> tiles = readableTiles(names);
        if (tiles.empty()) return false;
        // The caller's variables are first assigned here, after the last check that can return
        // false.
        Header = tileHeaderOf(record);
        Tiles = std::move(tiles);
        // Counts the tiles kept, not the entries of the index: 10 entries with 3 unreadable files
        // give 7.
        TileCount = int32_t(Tiles.size());
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

// Line, symbol and fill are fetched in turn, so a missing one raises 91 with those before it
// already changed.
void ApplyTileStyles(CD2Grid& Grid, const TTileIndexHeader& Header)
{
    CLine& line = tileObject(Grid.Line());
    line.setStyle(mplLineStyle(Header.LineStyle));
    line.setColor(Header.LineColor);
    line.setWidth(Header.LineWidth);
    CSymbol& symbol = tileObject(Grid.Symbol());
    symbol.setStyle(mplSymbolStyle(Header.SymbolStyle));
    symbol.setSize(Header.SymbolSize);
    CFill& fill = tileObject(Grid.Fill());
    fill.setStyle(mplFillStyle(Header.FillStyle));
    fill.setColor(Header.FillColor);
}

int32_t ExpandTileList(const QString& ListFile, std::vector<TGridTile>& Tiles)
{
    std::vector<QString> names;
    if (ExpandTileNames(ListFile, names) == 0) return 0;
    std::vector<TGridTile> tiles = readableTiles(names);
    if (tiles.empty()) return 0;
    Tiles = std::move(tiles);
    return int32_t(Tiles.size());
}

std::shared_ptr<CExtent> GetTilesExtent(const std::vector<TGridTile>& Tiles)
{
    // Must come first, because front() on an empty vector is undefined.
    if (Tiles.empty()) vb::raise(vb::err::SubscriptOutOfRange);
    auto extent = std::make_shared<CExtent>();
    // The first tile seeds the extent. Starting from zeros would draw the origin in: tiles over x
    // 100 to 200 and 200 to 300 give 100 to 300, not 0 to 300.
    const TRectDouble& first = Tiles.front().Extent;
    extent->setxMax(first.xMax);
    extent->setxMin(first.xMin);
    extent->setyMax(first.yMax);
    extent->setyMin(first.yMin);
    for (size_t i = 1; i < Tiles.size(); ++i) {
        const TRectDouble& e = Tiles[i].Extent;
        if (e.xMin < extent->xMin()) extent->setxMin(e.xMin);
        if (e.yMin < extent->yMin()) extent->setyMin(e.yMin);
        if (e.xMax > extent->xMax()) extent->setxMax(e.xMax);
        if (e.yMax > extent->yMax()) extent->setyMax(e.yMax);
    }
    return extent;
}

} // namespace ovngrid
