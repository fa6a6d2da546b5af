// Grid layers of every raster kind and tiled grid layers, as a map loads
// them through its layer factory: the first byte chooses the kind, the rest
// is the files of one layer, cut at "@@@@". Raster kinds: the grid (an ASCII
// grid, or a header with its data file) and its legend and statistics
// files beside it. Tiled kinds: a tile list or a binary tile index and two
// ASCII grids it may name (a.asc and sub/b.asc). The layer is used as a map
// window uses it (see GridSupport.h) and saves its defaults; a tiled layer's
// defaults are its tile index and listing, and the saved index is loaded and
// used again.
#include "GridSupport.h"

#include <QDir>
#include <QFileInfo>

#include <iterator>

namespace {

struct RasterKind {
    const char* grid;   // the layer's file
    const char* second; // the data file beside a header (or nothing)
};

// The layer's file of a raster kind: header and data where the kind has
// both, the legend and statistics files in the remaining parts.
QString placeRaster(const RasterKind& kind, const std::vector<QByteArray>& parts)
{
    const QString grid = fuzz::folder().filePath(QString::fromLatin1(kind.grid));
    size_t next = 0;
    if (kind.second) {
        fuzz::writeFile(QStringLiteral("g.hdr"), parts[next++]);
        fuzz::writeFile(QString::fromLatin1(kind.second), parts[next++]);
    } else {
        fuzz::writeFile(QString::fromLatin1(kind.grid), parts[next++]);
    }
    fuzz::writeFile(QStringLiteral("g.leg"), parts[next++]);
    if (next < parts.size()) fuzz::writeFile(QStringLiteral("g.stx"), parts[next]);
    return grid;
}

void useLayerFile(const QString& file, bool tiled)
{
    CMap map;
    std::shared_ptr<ILayer> layer;
    fuzz::guarded([&] { layer = map.Layers()->Add(file); });
    ovnMap::clearPendingError();
    if (!layer) return;
    fuzz::useGridMap(map);
    const auto grid = std::dynamic_pointer_cast<ovngrid::CD2Grid>(layer);
    if (!grid) return;
    bool saved = false;
    fuzz::guarded([&] { saved = grid->SaveDefaults(); });
    ovnMap::clearPendingError();
    if (!tiled || grid->TilesCount() < 2) return;
    const QString index = QFileInfo(file).path() + QLatin1Char('/') + QFileInfo(file).completeBaseName() + ".grt";
    if (saved && QFileInfo::exists(index) && index != file) useLayerFile(index, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::gridEnvironment();
    if (size < 1) return 0;
    static const RasterKind rasters[] = {{"g.asc", nullptr}, {"g.bil", "g.bil"}, {"g.bip", "g.bip"},
                                         {"g.bsq", "g.bsq"}, {"g.flt", "g.flt"}, {"g.dem", "g.dem"},
                                         {"g.lan", nullptr},  {"g.gis", nullptr}};
    constexpr int kRasterKinds = int(std::size(rasters));
    const int kind = data[0] % (kRasterKinds + 2);
    QDir(fuzz::folder().path()).removeRecursively();
    QDir().mkpath(fuzz::folder().filePath(QStringLiteral("sub")));
    if (kind < kRasterKinds) {
        const RasterKind& r = rasters[kind];
        const auto parts = fuzz::splitParts(fuzz::bytesOf(data + 1, size - 1), r.second ? 4 : 3);
        useLayerFile(placeRaster(r, parts), false);
        return 0;
    }
    // A tile list or index and the two grids it may name.
    const auto parts = fuzz::splitParts(fuzz::bytesOf(data + 1, size - 1), 3);
    const QString list = fuzz::writeFile(kind == kRasterKinds ? QStringLiteral("t.lst") : QStringLiteral("t.grt"),
                                         parts[0]);
    fuzz::writeFile(QStringLiteral("a.asc"), parts[1]);
    fuzz::writeFile(QStringLiteral("sub/b.asc"), parts[2]);
    useLayerFile(list, true);
    return 0;
}
