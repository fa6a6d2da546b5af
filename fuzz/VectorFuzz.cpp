// Own vector files and tiled vector layers: the input is a vector file, a
// tile index and a tile list, cut at "@@@@" (the index and the list may
// name the vector file and each other). Each is read as a layer of a map and
// used as a map window uses it; the vector file is also queried and hit
// tested directly, the index and the list read on their own.
#include "MapSupport.h"

#include "map/vector/TileFiles.h"
#include "map/vector/VectorFile.h"
#include "map/vector/VectorFind.h"
#include "map/vector/VectorLayer.h"
#include "map/vector/VectorQueries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::mapEnvironment();
    ovnMap::registerVectorLayerKinds();
    const auto parts = fuzz::splitParts(fuzz::bytesOf(data, size), 3);
    const QString vector = fuzz::writeFile(QStringLiteral("v.mpl"), parts[0]);
    const QString index = fuzz::writeFile(QStringLiteral("t.mpt"), parts[1]);
    const QString list = fuzz::writeFile(QStringLiteral("l.lst"), parts[2]);

    TMPLHeader header;
    QString version;
    if (ovnMap::ReadMPLHeader(vector, header, version)) {
        const TRectDouble& e = header.Extent;
        const double x = (e.xMin + e.xMax) / 2, y = (e.yMin + e.yMax) / 2;
        fuzz::guarded([&] {
            QString id, name;
            int32_t type = 0;
            TRectDouble box;
            (void)FindMPLVector(vector, x, y, 1.0, id, name, type, box);
        });
        fuzz::guarded([&] {
            std::vector<int32_t> indices, types;
            std::vector<QString> ids, names;
            std::vector<TRectDouble> extents;
            const int32_t hits = FindMPLVectorExt(vector, x, y, 1.0, indices, ids, names, types, extents);
            fuzz::require(hits <= 0 || std::size_t(hits) <= indices.size());
        });
        fuzz::guarded([&] {
            std::vector<QString> texts;
            (void)ReadMPLVectorIDs(vector, texts);
            (void)ReadMPLVectorNames(vector, texts);
        });
        for (int32_t i = 1; i <= header.Count && i <= 16; ++i)
            fuzz::guarded([&] {
                int32_t type = 0, sections = 0;
                TRectDouble box;
                std::vector<int32_t> counts;
                std::vector<TPointDouble> points;
                (void)ReadMPLVectorPoints(vector, i, type, box, sections, counts, points);
            });
        fuzz::guarded([&] {
            std::vector<TRectDouble> extents;
            (void)ReadMPLVectorExtents(vector, {1, 2, header.Count}, extents);
        });
    }
    fuzz::guarded([&] {
        std::vector<TTile> tiles;
        TMPLHeader h;
        if (ReadTileIndex(index, tiles, h)) fuzz::require(tiles.size() < std::size_t(parts[1].size()));
    });
    fuzz::guarded([&] {
        std::vector<TTile> tiles;
        TMPLHeader h;
        (void)ExpandTiles(nullptr, list, mplLTVectorMPL, tiles, h);
        fuzz::require(h.Count >= 0 || tiles.empty());
    });
    for (const QString& file : {vector, index, list}) {
        CMap map;
        fuzz::guarded([&] {
            if (!map.Layers()->Add(file)) return;
            fuzz::useMap(map);
        });
    }
    ovnMap::clearPendingError();
    return 0;
}
